#include "nail_salon/album_fotos.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"

namespace Fenlora::Unas {

namespace {

using platform::DataFolder;

constexpr std::string_view NombreCarpeta = "album-unas";

// Only photos directly in the album folder are the album's to delete.
bool EsDelAlbum(std::string_view ruta) {
  const std::string prefijo = std::string(NombreCarpeta) + "/";
  if (!ruta.starts_with(prefijo)) return false;
  const std::string_view nombre = ruta.substr(prefijo.size());
  return nombre.find('/') == std::string_view::npos && nombre.starts_with("foto-") && nombre.ends_with(".png") &&
         !nombre.ends_with(AlbumFotos::Sufijo);
}

}  // namespace

std::string AlbumFotos::Carpeta() { return std::string(NombreCarpeta); }

std::string AlbumFotos::MiniDe(std::string_view ruta) {
  const std::size_t corte = ruta.size() >= 4 ? ruta.size() - 4 : ruta.size();
  return std::string(ruta.substr(0, corte)) + std::string(Sufijo);
}

std::string AlbumFotos::NombreDe(const platform::LocalTime& h) {
  char texto[40];
  std::snprintf(texto, sizeof texto, "foto-%04d%02d%02d-%02d%02d%02d%03d.png", h.year, h.month, h.day, h.hour, h.minute,
                h.second, h.millisecond);
  return texto;
}

std::vector<std::string> AlbumFotos::Lista() {
  std::vector<std::string> rutas;
  if (!DataFolder::Exists(Carpeta())) return rutas;
  std::string error;
  const std::vector<std::string> nombres = DataFolder::ListFiles(Carpeta(), "foto-*.png", &error);
  for (const std::string& n : nombres)
    if (!std::string_view(n).ends_with(Sufijo)) rutas.push_back(Carpeta() + "/" + n);
  // The folder prefix is shared, so ordering the names orders the full paths: byte-wise, newest first.
  std::sort(rutas.begin(), rutas.end(), std::greater<>());
  if (!error.empty()) platform::LogWarning("[Unas] No pude leer el álbum: " + error);
  return rutas;
}

std::optional<std::string> AlbumFotos::Guardar(std::span<const std::uint8_t> grande,
                                               std::span<const std::uint8_t> mini) {
  auto fallar = [](const std::string& error) -> std::optional<std::string> {
    platform::LogWarning("[Unas] No pude guardar la foto: " + error);
    return std::nullopt;
  };
  std::string error;
  if (!DataFolder::CreateFolder(Carpeta(), &error)) return fallar(error);
  const std::string ruta = Carpeta() + "/" + NombreDe(platform::Device::Now());
  // Photo first, then its thumbnail, each written whole beside its name and renamed: a kill
  // leaves no photo or a whole one (at worst without its thumbnail, a transparent card).
  if (!DataFolder::WriteFile(ruta, grande, &error)) return fallar(error);
  const std::string rutaMini = MiniDe(ruta);
  if (!mini.empty()) {
    if (!DataFolder::WriteFile(rutaMini, mini, &error)) {
      // Not reported as saved, so not left behind as a photo either.
      std::string otro;
      (void)DataFolder::DeleteFile(ruta, &otro);
      return fallar(error);
    }
  } else if (DataFolder::Exists(rutaMini)) {
    // A photo of the same millisecond replaced: its old thumbnail shows another picture.
    std::string otro;
    (void)DataFolder::DeleteFile(rutaMini, &otro);
  }
  // The nine newest remain with this one among them, also when the clock went back and its name
  // sorts below older ones: the oldest others go.
  std::vector<std::string> otras = Lista();
  std::erase(otras, ruta);
  for (std::size_t i = Maximo - 1; i < otras.size(); ++i) Borrar(otras[i]);
  if (!DataFolder::Exists(ruta)) return fallar("the photo is gone after writing it");
  return ruta;
}

void AlbumFotos::Borrar(std::string_view ruta) {
  if (!EsDelAlbum(ruta)) {
    platform::LogWarning("[Unas] No pude borrar la foto: \"" + std::string(ruta) + "\" is not a photo of the album");
    return;
  }
  std::string error;
  for (const std::string& r : {std::string(ruta), MiniDe(ruta)}) {
    if (!DataFolder::Exists(r)) continue;
    if (!DataFolder::DeleteFile(r, &error)) platform::LogWarning("[Unas] No pude borrar la foto: " + error);
  }
}

void AlbumFotos::BorrarTodo() {
  if (!DataFolder::Exists(Carpeta())) return;
  std::string error;
  if (!DataFolder::DeleteFolder(Carpeta(), &error)) platform::LogWarning("[Unas] No pude borrar el álbum: " + error);
}

std::optional<platform::Texture> AlbumFotos::Cargar(std::string_view ruta) {
  if (!DataFolder::IsValidName(ruta) || !DataFolder::Exists(ruta)) return std::nullopt;
  const std::optional<std::string> completa = DataFolder::FullPath(ruta);
  if (!completa) return std::nullopt;
  // The header first: a file larger than the album's own pictures is refused before any pixel
  // memory (or the file's bytes) is taken.
  const auto cabeza = platform::ReadFileHead(*completa, 33);
  const auto tam = cabeza ? platform::ReadPngSize(*cabeza) : std::nullopt;
  if (!tam || tam->width <= 0 || tam->height <= 0 || tam->width > AnchoFoto || tam->height > AltoFoto)
    return std::nullopt;
  const auto bytes = platform::ReadFile(*completa);
  if (!bytes) return std::nullopt;
  platform::PixelBuffer px;
  const auto hecho = platform::DecodePngInto(
      *bytes,
      [&px](int w, int h) -> std::uint8_t* {
        px.width = w;
        px.height = h;
        px.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        return reinterpret_cast<std::uint8_t*>(px.pixels.data());
      },
      {.maxWidth = AnchoFoto, .maxHeight = AltoFoto, .bottomRowFirst = true}, std::string(ruta));
  if (!hecho || px.empty()) return std::nullopt;
  platform::Texture t = platform::Texture::Create(std::move(px), {.filter = platform::FilterMode::Bilinear,
                                                                  .wrap = platform::WrapMode::Clamp,
                                                                  .mipmaps = false,
                                                                  .name = std::string(ruta)});
  if (!t) return std::nullopt;
  return t;
}

}  // namespace Fenlora::Unas
