// The salon's album: nail photos and their thumbnails as PNG files in the data folder, at most
// nine. Paths are data-folder names ("album-unas/foto-20261227-231500123.png"); every call checks
// them there, so nothing outside the album folder is read, written or deleted.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/device.h"
#include "platform/render/texture.h"

namespace Fenlora::Unas {

class AlbumFotos {
 public:
  static constexpr std::string_view Sufijo = "-mini.png";
  static constexpr int Maximo = 9;
  // The photo's and the thumbnail's sizes in pixels; a file larger than these is not ours.
  static constexpr int AnchoFoto = 1080, AltoFoto = 1540;
  static constexpr int AnchoMini = 240, AltoMini = 222;

  // The album folder (a data-folder name).
  [[nodiscard]] static std::string Carpeta();
  // The thumbnail's path of a photo's path (".png" replaced by Sufijo).
  [[nodiscard]] static std::string MiniDe(std::string_view ruta);
  // The photo's file name for a local time: "foto-" + "yyyyMMdd-HHmmssfff" + ".png".
  [[nodiscard]] static std::string NombreDe(const platform::LocalTime& hora);

  // The photos, newest first (byte-wise descending), thumbnails left out; empty without a folder.
  [[nodiscard]] static std::vector<std::string> Lista();
  // Writes the photo (named from Device::Now) and then its thumbnail (when given), keeps the nine
  // newest with this one among them, and returns its path; none when it could not be stored.
  [[nodiscard]] static std::optional<std::string> Guardar(std::span<const std::uint8_t> grande,
                                                          std::span<const std::uint8_t> mini);
  // Deletes a photo of the album and then its thumbnail.
  static void Borrar(std::string_view ruta);
  // Deletes the album folder with everything in it.
  static void BorrarTodo();
  // The picture of an album PNG (photo or thumbnail) as a clamped texture without mip maps; none
  // when the file is missing, is not a PNG, is larger than a photo or cannot be decoded.
  [[nodiscard]] static std::optional<platform::Texture> Cargar(std::string_view ruta);
};

}  // namespace Fenlora::Unas
