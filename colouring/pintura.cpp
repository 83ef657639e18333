/*
 * Holds one colouring picture in memory, paints it by finger and keeps it on disk as a painting
 * and a thumbnail PNG. Opening a picture builds its zone map from the line art, then restores an
 * unsaved copy or the saved file over white paper. A press either fills a zone or starts a stroke,
 * whose drags become evenly spaced stamps confined to the starting zone. Each action opens an undo
 * step first, and rows are copied into that step just before they are overwritten. Saving works
 * through temporary files and two renames, so loading a painting or thumbnail first settles any
 * save that was cut short.
 */
#include "colouring/pintura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"

namespace Fenlora::Colorear {

using platform::PixelBuffer;
using platform::Vec2;

namespace {

// Factors that turn a pixel position into the noise input for the glitter. The arithmetic is
// unsigned 32-bit, where overflow wraps by definition; with signed integers the same products
// would be undefined.
constexpr std::uint32_t PrimoX = 374761393u, PrimoY = 668265263u, SemillaSombra = 1061223594u;

std::string MensajeSistema(int error) { return std::strerror(error); }

// Whole-file read through the one reader: a FIFO or device in the file's place is refused.
std::optional<std::vector<std::uint8_t>> LeerTodo(const std::string& ruta, std::string* error) {
  platform::FileError fallo;
  auto datos = platform::ReadFile(ruta, &fallo);
  if (!datos) *error = fallo.message;
  return datos;
}

// Writes a temporary file that nobody else made: a leftover or planted entry of that name (a
// symlink included) is unlinked, never followed, and the file is created exclusively. The bytes
// reach the disk before the caller renames the file into place.
bool EscribirTemporal(const std::string& ruta, std::span<const std::uint8_t> datos, std::string* error) {
  if (::unlink(ruta.c_str()) != 0 && errno != ENOENT) {
    *error = MensajeSistema(errno);
    return false;
  }
  const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = MensajeSistema(errno);
    return false;
  }
  std::size_t escrito = 0;
  int e = 0;
  // write may accept only part of the data, so the loop goes on from the bytes already taken. An
  // EINTR failure changes neither escrito nor e and is simply tried again; another error ends the
  // loop.
  while (escrito < datos.size() && e == 0) {
    const ssize_t n = ::write(fd, datos.data() + escrito, datos.size() - escrito);
    if (n < 0 && errno != EINTR) e = errno;
    if (n > 0) escrito += static_cast<std::size_t>(n);
  }
  if (e == 0 && ::fsync(fd) != 0) e = errno;
  // The descriptor is closed even after a failure, but a close error is reported only if nothing
  // failed earlier, so the first cause is the one the caller sees.
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) {
    *error = MensajeSistema(e);
    ::unlink(ruta.c_str());
    return false;
  }
  return true;
}

// Makes the renames in a folder durable.
void SincronizarCarpeta(const std::string& carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: by now the renames have happened, so a folder that cannot be opened does not turn
  // the save into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// True when something (a file, a link, anything) has that name; links are not followed.
bool HayEntrada(const std::string& ruta) {
  struct stat st {};
  return ::lstat(ruta.c_str(), &st) == 0;
}

// Bottom-first pixels as a top-first PNG.
std::optional<std::vector<std::uint8_t>> CodificarPng(std::span<const Pixel> px, int ancho, int alto) {
  platform::PngImage img;
  img.width = ancho;
  img.height = alto;
  // px must hold ancho x alto pixels. Whole rows are copied as bytes, which relies on Pixel being
  // four bytes in r, g, b, a order. With alto 3, canvas row 0 lands in image row 2.
  img.rgba.resize(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto) * 4);
  const std::size_t fila = static_cast<std::size_t>(ancho) * 4;
  for (int y = 0; y < alto; ++y)
    std::memcpy(img.rgba.data() + static_cast<std::size_t>(alto - 1 - y) * fila,
                px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho), fila);
  return platform::EncodePng(img);
}

// A top-first image as bottom-first pixels of ancho x alto, scaled (nearest) when its size differs.
std::vector<Pixel> APixeles(const platform::PngImage& img, int ancho, int alto) {
  std::vector<Pixel> px(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto));
  for (int y = 0; y < alto; ++y) {
    // Flips and scales in one step. With alto 4 and an image 2 rows high, canvas row 0 reads (3 *
    // 2) / 4 = row 1, the bottom one, and canvas row 3 reads row 0. At equal heights it is a plain
    // flip. The product is 64-bit so large sizes cannot overflow, and the quotient stays below the
    // image height.
    const auto fy = static_cast<std::size_t>((static_cast<std::int64_t>(alto - 1 - y) * img.height) / alto);
    for (int x = 0; x < ancho; ++x) {
      const auto fx = static_cast<std::size_t>((static_cast<std::int64_t>(x) * img.width) / ancho);
      const std::uint8_t* o = img.rgba.data() + (fy * static_cast<std::size_t>(img.width) + fx) * 4;
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho) + static_cast<std::size_t>(x)] = {o[0], o[1],
                                                                                                         o[2], o[3]};
    }
  }
  return px;
}

// Moves a file that cannot be read as a picture out of the way ("casa.png.apartado", then
// "-2", "-3"...), so that the next save does not destroy what it holds.
void Apartar(const std::string& ruta, const std::string& por) {
  std::string destino = ruta + ".apartado";
  for (int n = 2; HayEntrada(destino) && n < 1000; ++n) destino = ruta + ".apartado-" + std::to_string(n);
  // A failed rename is only logged and the file stays where it was; the caller carries on without
  // a painting either way.
  if (::rename(ruta.c_str(), destino.c_str()) != 0) {
    platform::LogWarning("[Pintar] " + ruta + " " + por + " y no se pudo apartar: " + MensajeSistema(errno));
    return;
  }
  platform::LogWarning("[Pintar] " + ruta + " " + por + "; se guardó aparte como " + destino);
}

// Reads a saved painting into bottom-first pixels of ancho x alto. One of another size is scaled
// to the canvas (the zones come from the line art, not from the file); a file that is not a
// readable PNG is moved aside.
std::optional<std::vector<Pixel>> LeerPintura(const std::string& nombre, int ancho, int alto) {
  if (ancho <= 0 || alto <= 0) return std::nullopt;
  if (!platform::DataFolder::IsValidName(nombre) || !platform::DataFolder::Exists(nombre)) return std::nullopt;
  const std::string ruta = platform::DataFolder::FullPath(nombre).value_or(nombre);
  std::string error;
  auto datos = LeerTodo(ruta, &error);
  // A file that could not be read at all is left in place, unlike one whose contents are not a
  // picture: the cause may lie outside the file.
  if (!datos) {
    platform::LogWarning("[Pintar] No se pudo leer " + ruta + ": " + error);
    return std::nullopt;
  }
  const auto tam = platform::ReadPngSize(*datos);
  if (!tam) {
    Apartar(ruta, "no es un PNG");
    return std::nullopt;
  }
  auto img = platform::DecodePng(*datos, {}, ruta);
  if (!img || img->empty()) {
    Apartar(ruta, "es un PNG dañado");
    return std::nullopt;
  }
  if (img->width != ancho || img->height != alto)
    platform::LogInfo("[Pintar] " + ruta + " mide " + std::to_string(img->width) + "x" + std::to_string(img->height) +
                      "; se escaló al lienzo de " + std::to_string(ancho) + "x" + std::to_string(alto));
  return APixeles(*img, ancho, alto);
}

// Reads a PNG of exactly ancho x alto into bottom-first pixels. The header is checked before any
// decoding, so a file of another size costs no decode.
std::optional<std::vector<Pixel>> LeerPngDeTamano(const std::string& nombre, int ancho, int alto,
                                                  const std::string& aviso) {
  if (!platform::DataFolder::IsValidName(nombre) || !platform::DataFolder::Exists(nombre)) return std::nullopt;
  const std::string ruta = platform::DataFolder::FullPath(nombre).value_or(nombre);
  // Only a regular file is read: a FIFO or device in its place is refused and left alone.
  platform::FileError error;
  auto datos = platform::ReadFile(ruta, &error);
  if (!datos) {
    platform::LogWarning(aviso + ruta + ": " + error.message);
    return std::nullopt;
  }
  const auto tam = platform::ReadPngSize(*datos);
  // A missing header or another size gives nullopt without a log line, and the file is not moved
  // aside.
  if (!tam || tam->width != ancho || tam->height != alto) return std::nullopt;
  auto img = platform::DecodePng(*datos, {.maxWidth = ancho, .maxHeight = alto}, ruta);
  // The decoded size is checked as well as the header, so APixeles copies one to one here and
  // never scales.
  if (!img || img->width != ancho || img->height != alto) return std::nullopt;
  return APixeles(*img, ancho, alto);
}

// RepararCarpeta spells this suffix out in its own literals and file pattern, so a change here
// must be made there too.
constexpr std::string_view SufijoTemporal = ".nuevo";

}  // namespace

// Base radius of each tool. The switch has no default label, so the compiler can warn when a new
// tool is left out; the final return covers a value outside the enum.
float RadioDe(Herramienta h) {
  switch (h) {
    case Herramienta::Plumon: return 15;
    case Herramienta::Brillantina: return 18;
    case Herramienta::Rodillo: return 34;
    case Herramienta::Pincel: return 30;
    case Herramienta::Cubeta: return 15;
    case Herramienta::Crayon: return 16;
    case Herramienta::Borrador: return 26;
  }
  return 15;
}

// Gives all three tips ladoPunta x ladoPunta weights from the start. Estampar indexes whichever
// tip it uses by ladoPunta, so the side and the three tables must always change together.
Pintura::Pintura() {
  puntaDura = PuntaCirculo(ladoPunta);
  puntaSuave = puntaDura;
  puntaCrayon = puntaDura;
}

// ---- pixel rules ----

float Pintura::Ruido(std::uint32_t h) {
  // Mixes the bits, then folds the upper 16 onto the lower 16. Both halves are at most 65535, so
  // the result lies in 0..1 inclusive, and the same input always gives the same value.
  const std::uint32_t u = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((u & 65535u) ^ (u >> 16)) / 65535.0f;
}

// Moves a towards b by the weight w, which must not be negative. The result is opaque, except that
// w of 1 or more returns b unchanged, its alpha included.
Pixel Pintura::Mezclar(Pixel a, Pixel b, float w) {
  if (w >= 1.0f) return b;
  auto canal = [w](unsigned char x, unsigned char y) {
    // The subtraction is done in int, so a darker target gives a negative step. The result is
    // truncated: 200 towards 100 at 0.5 gives 150, while 250 towards 255 at 0.16 gives 250.8 and
    // stays at 250.
    return static_cast<unsigned char>(static_cast<float>(x) + static_cast<float>(y - x) * w);
  };
  return {canal(a.r, b.r), canal(a.g, b.g), canal(a.b, b.b), 255};
}

// f must lie in 0..1, since the product is cast back to a byte without clamping; Estampar passes
// 0.78 to 1.
Pixel Pintura::Oscurecer(Pixel c, float f) {
  auto canal = [f](unsigned char x) { return static_cast<unsigned char>(static_cast<float>(x) * f); };
  return {canal(c.r), canal(c.g), canal(c.b), 255};
}

// Fully bright hue for position t, repeating every 1.0. For t = 0.25, h6 is 1.5, so sector 1 with
// f = 0.5: red is q = 0.575, green 1 and blue p = 0.15, which gives the bytes 146, 255 and 38.
Pixel Pintura::Arcoiris(float t) {
  const float h = t - std::floor(t);
  constexpr float s = 0.85f, v = 1.0f;
  const float h6 = h * 6.0f;
  // A tiny negative t can round h up to exactly 1, making h6 equal to 6. The cap keeps that in
  // sector 5 with f = 1, where the colour meets the start of sector 0.
  const int sector = std::min(static_cast<int>(std::floor(h6)), 5);
  const float f = h6 - static_cast<float>(sector);
  // p is the lowest channel level, q falls from v to p across a sector and u rises from p to v.
  // Each sector keeps one channel at v and one at p and moves the third, so neighbouring sectors
  // join without a jump.
  const float p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
  float r = v, g = u, b = p;
  switch (sector) {
    case 0:
      r = v;
      g = u;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = u;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = u;
      g = p;
      b = v;
      break;
    default:
      r = v;
      g = p;
      b = q;
      break;
  }
  auto canal = [](float c) { return static_cast<unsigned char>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
  return {canal(r), canal(g), canal(b), 255};
}

// Weights of an n x n disc: 1 inside, fading to 0 over the outer 1.5 cells. With n = 64 the centre
// is 32; cell (63, 32) has its middle about 31.5 away, so its weight is about 0.5 / 1.5 = 0.33. An
// n of zero or less gives an empty table.
std::vector<float> Pintura::PuntaCirculo(int n) {
  std::vector<float> w(static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(std::max(n, 0)));
  const float c = static_cast<float>(n) / 2;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float dx = static_cast<float>(j) + 0.5f - c, dy = static_cast<float>(i) + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      w[static_cast<std::size_t>(i) * n + j] = std::clamp((c - d) / 1.5f, 0.0f, 1.0f);
    }
  return w;
}

// Takes the tip weights from the image's alpha alone, one nearest sample per cell. It needs a
// non-empty image and n of at least 1, which Puntas ensures before calling.
std::vector<float> Pintura::LeerPunta(const PixelBuffer& img, int n) {
  std::vector<float> w(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const int iw = img.width, ih = img.height;
  for (int i = 0; i < n; ++i) {
    // Samples at the middle of the cell: with n = 4 and an image 8 rows high, cell 0 reads row 1
    // and cell 3 reads row 7. The min guards against float rounding reaching ih.
    const int fila = std::min(
        ih - 1, static_cast<int>((static_cast<float>(i) + 0.5f) * static_cast<float>(ih) / static_cast<float>(n)));
    for (int j = 0; j < n; ++j) {
      const int col = std::min(
          iw - 1, static_cast<int>((static_cast<float>(j) + 0.5f) * static_cast<float>(iw) / static_cast<float>(n)));
      w[static_cast<std::size_t>(i) * n + j] =
          static_cast<float>(
              img.pixels[static_cast<std::size_t>(fila) * static_cast<std::size_t>(iw) + static_cast<std::size_t>(col)]
                  .a) /
          255.0f;
    }
  }
  return w;
}

// Tiles the pattern from the canvas origin, so separate strokes and fills line up. At a scale of 2
// with a pattern 16 wide, x = 35 gives 17 % 16 = column 1. Estampar and Rellenar repeat this
// arithmetic with the columns worked out beforehand, so all of them must change together. The
// pattern sides must be above zero.
Pixel Pintura::ColorPatron(int x, int y) const {
  const float e = Escala();
  const int col = static_cast<int>(static_cast<float>(x) / e) % relleno.patronAncho;
  const int fila = static_cast<int>(static_cast<float>(y) / e) % relleno.patronAlto;
  Pixel c = relleno.patron[static_cast<std::size_t>(fila) * static_cast<std::size_t>(relleno.patronAncho) +
                           static_cast<std::size_t>(col)];
  if (c.a == 255) return c;
  // Patterns are drawn opaque: a see-through pattern pixel shows as if laid over the paper.
  return Mezclar(Blanco, Pixel{c.r, c.g, c.b, 255}, static_cast<float>(c.a) / 255.0f);
}

// ---- tips and opening ----

void Pintura::Puntas(const PixelBuffer* suave, const PixelBuffer* crayon, int lado) {
  // One side serves the three tips, since Estampar works out a single row and column for whichever
  // tip is in use. A null or empty image falls back to the hard disc.
  ladoPunta = std::max(lado, 1);
  puntaDura = PuntaCirculo(ladoPunta);
  puntaSuave = suave && !suave->empty() ? LeerPunta(*suave, ladoPunta) : puntaDura;
  puntaCrayon = crayon && !crayon->empty() ? LeerPunta(*crayon, ladoPunta) : puntaDura;
}

// Replaces the whole picture state. The size, the line art and cuadro must be set before the map
// is built from them, and the paper laid before a saved painting is loaded over it.
void Pintura::Abrir(PixelBuffer dibujo, std::string claveDibujo, int ancho, int alto, RectEntero dondeDibujo) {
  // An unusable key is kept and only warned about: the picture can still be painted, but
  // CargarGuardado skips it and Guardar fails on it.
  if (!ClaveValida(claveDibujo) && !claveDibujo.empty())
    platform::LogWarning("[Pintar] Clave de dibujo no válida, no se guardará: " + claveDibujo);
  cuadro = dondeDibujo;
  clave = std::move(claveDibujo);
  ancho_ = std::max(ancho, 0);
  alto_ = std::max(alto, 0);
  // A line art with fewer pixels than its stated size is dropped as a whole, so that Miniatura can
  // index contorno by contornoAncho and contornoAlto without further checks.
  const bool contornoCompleto = !dibujo.empty() && dibujo.pixels.size() >= static_cast<std::size_t>(dibujo.width) *
                                                                               static_cast<std::size_t>(dibujo.height);
  contorno = contornoCompleto ? std::move(dibujo.pixels) : std::vector<Pixel>{};
  contornoAncho = contornoCompleto ? dibujo.width : 0;
  contornoAlto = contornoCompleto ? dibujo.height : 0;
  mapa = MapaZonas::Desde(contorno, contornoAncho, contornoAlto, ancho_, alto_, cuadro);
  if (puntaDura.empty()) Puntas(nullptr, nullptr, LadoPuntaPorDefecto);
  pixeles.assign(static_cast<std::size_t>(ancho_) * static_cast<std::size_t>(alto_), Blanco);
  huboCambios_ = false;
  // An unsaved painting wins over the file on disk, but only at the same canvas size, as its
  // pixels are taken over without scaling. The entry stays in sinGuardar_ until a save succeeds.
  auto pendiente = sinGuardar_.find(clave);
  if (pendiente != sinGuardar_.end() && pendiente->second.ancho == ancho_ && pendiente->second.alto == alto_) {
    // A failed save of this visit: the unsaved painting comes back, still to be saved.
    pixeles = pendiente->second.pixeles;
    huboCambios_ = true;
  } else {
    CargarGuardado();
  }
  // Old undo steps hold rows of the previous picture, possibly of another size, so they must not
  // outlive it. Their buffers are offered for reuse, and GuardarParaDeshacer checks the capacity
  // before using one.
  for (auto& b : deshacer) Liberar(std::move(b));
  deshacer.clear();
  sucio = true;
  filaSuciaMin = 0;
  filaSuciaMax = std::numeric_limits<int>::max();
  // A finger still down from the previous picture has no effect here: Arrastrar and Soltar ignore
  // it until a new press.
  dedo = NingunDedo;
  zonaTrazo = -1;
  alCambiarDeshacer.Raise();
}

// Returns false and leaves pixeles as it is when there is nothing usable to load. Reparar runs
// first so that leftovers of an interrupted save are settled before the painting is read.
bool Pintura::CargarGuardado() {
  if (!ClaveValida(clave)) return false;
  Reparar(clave);
  auto px = LeerPintura(RutaPintura(clave), ancho_, alto_);
  if (!px) return false;
  pixeles = std::move(*px);
  return true;
}

// ---- strokes ----

bool Pintura::Presionar(Vec2 p, std::int32_t idDedo, Vec2 pantalla) {
  // One finger at a time: while a stroke is running, a second press is refused, even with the
  // bucket.
  if (!mapa || dedo != NingunDedo) return false;
  const int z = mapa->ZonaEn(static_cast<int>(p.x), static_cast<int>(p.y));
  if (z < 0) return false;
  // A fill is complete at the press. It sets no dedo, so later drags and the release of this
  // finger are ignored and alTrazar is not raised.
  if (herramienta == Herramienta::Cubeta) {
    Rellenar(z);
    alRellenar.Raise(pantalla);
    return true;
  }
  // The undo step must exist before the first stamp, because Preservar writes into the newest
  // step; without a new one the stroke would merge into the previous action. zonaTrazo must also
  // be set before Estampar, which paints only there. The stamp at p makes a mere tap leave a dot.
  GuardarParaDeshacer();
  recorrido = 0;
  dedo = idDedo;
  zonaTrazo = z;
  ultimo = p;
  Estampar(p.x, p.y);
  alTrazar.Raise(true);
  return true;
}

void Pintura::Arrastrar(Vec2 p, std::int32_t idDedo) {
  if (dedo == NingunDedo || idDedo != dedo) return;
  Linea(p);
}

void Pintura::Soltar(std::int32_t idDedo) {
  if (dedo == NingunDedo || idDedo != dedo) return;
  TerminarTrazo();
}

// Harmless to call with no stroke running. The state is cleared before the event goes out, so a
// listener already sees the stroke as finished.
void Pintura::TerminarTrazo() {
  if (dedo == NingunDedo) return;
  dedo = NingunDedo;
  zonaTrazo = -1;
  alTrazar.Raise(false);
}

// Stamps along the segment from the last point to p, excluding the start, which has already been
// stamped.
void Pintura::Linea(Vec2 p) {
  const float r = RadioActual();
  // Stamp spacing is a share of the radius, closer for the brush because its stamps are faint and
  // must overlap, and at least one pixel. For a radius of 34 it is 9.52, so a drag of 20 makes
  // ceil(2.1) = 3 stamps about 6.7 apart.
  const float s = std::max(1.0f, r * (herramienta == Herramienta::Pincel ? 0.18f : 0.28f));
  const Vec2 delta = p - ultimo;
  const float d = delta.Length();
  // Too short: the last point stays, so slow drags still paint once they add up to half a step.
  if (d < s / 2) return;
  const int n = static_cast<int>(std::ceil(d / s));
  for (int k = 1; k <= n; ++k) {
    // Advanced before each stamp, so the rainbow colour follows the length of the path and not the
    // number of drag events.
    recorrido += d / static_cast<float>(n);
    const Vec2 q = ultimo + delta * (static_cast<float>(k) / static_cast<float>(n));
    Estampar(q.x, q.y);
  }
  ultimo = p;
}

// Blends one tip, centred on (cx, cy), into the pixels of zonaTrazo. Pixel centres are expressed
// in radii, so -1..1 spans the tip in both directions.
void Pintura::Estampar(float cx, float cy) {
  if (!mapa || pixeles.empty()) return;
  const float r = RadioActual();
  // Written as a negation so that a NaN radius is refused too, before it is used as a divisor.
  if (!(r > 0)) return;
  const bool pincel = herramienta == Herramienta::Pincel;
  const std::vector<float>& punta =
      pincel ? puntaSuave : (herramienta == Herramienta::Crayon ? puntaCrayon : puntaDura);
  // A single brush stamp covers at most 16 percent; overlapping stamps build the colour up. The
  // other tools lay the full tip weight at once.
  const float factor = pincel ? 0.16f : 1.0f;
  const bool borrador = herramienta == Herramienta::Borrador;
  const bool brillo = herramienta == Herramienta::Brillantina;
  const bool patron = relleno.EsPatron() && !borrador;
  // One rainbow cycle takes 260 canvas pixels of path, times the scale: after 130 at scale 1, t is
  // 0.5. The colour is fixed for the whole stamp, and the eraser or a pattern replaces it below.
  const Pixel colorTrazo = relleno.arcoiris ? Arcoiris(recorrido / (Escala() * 260.0f)) : relleno.color;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - r)));
  const int y1 = std::min(alto_ - 1, static_cast<int>(std::ceil(cy + r)));
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - r)));
  const int x1 = std::min(ancho_ - 1, static_cast<int>(std::ceil(cx + r)));
  // The stamp's box missed the canvas. Leaving here also keeps the column count below from
  // wrapping around.
  if (x1 < x0 || y1 < y0) return;
  const int lado = ladoPunta;
  const float ladoF = static_cast<float>(lado);
  const auto columnas = static_cast<std::size_t>(x1) - static_cast<std::size_t>(x0) + 1;  // x0 <= x1, both >= 0
  // Per-column values are worked out once for all rows. The buffers are members so that their
  // memory is reused from stamp to stamp.
  dx2_.resize(columnas);
  columnaPunta_.resize(columnas);
  if (patron) columnaPatron_.resize(columnas);
  const float e = Escala();
  for (int x = x0; x <= x1; ++x) {
    const float dx = (static_cast<float>(x) + 0.5f - cx) / r;
    const std::size_t k = static_cast<std::size_t>(x - x0);
    dx2_[k] = dx * dx;
    // Turns -1..1 into a tip column: with a side of 64, dx = 0 gives 32 and dx = 1 gives 64, which
    // is clamped to 63.
    columnaPunta_[k] = std::clamp(static_cast<int>((dx * 0.5f + 0.5f) * ladoF), 0, lado - 1);
    if (patron) columnaPatron_[k] = static_cast<int>(static_cast<float>(x) / e) % relleno.patronAncho;
  }
  // Must come before the first write, or the undo step would keep rows that are already painted.
  // Whole rows are kept, even if only part of them changes.
  Preservar(y0, y1);
  const std::int32_t* zona = mapa->zona.data();
  const std::int32_t z = zonaTrazo;
  for (int y = y0; y <= y1; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f - cy) / r;
    const float dy2 = dy * dy;
    const int filaPunta = std::clamp(static_cast<int>((dy * 0.5f + 0.5f) * ladoF), 0, lado - 1);
    const float* pesos = punta.data() + static_cast<std::size_t>(filaPunta) * static_cast<std::size_t>(lado);
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho_);
    const Pixel* filaPatron = nullptr;
    if (patron) {
      const int fp = static_cast<int>(static_cast<float>(y) / e) % relleno.patronAlto;
      filaPatron = relleno.patron.data() + static_cast<std::size_t>(fp) * static_cast<std::size_t>(relleno.patronAncho);
    }
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = base + static_cast<std::size_t>(x);
      // Line pixels also carry a zone, so the colour runs in under the lines and leaves no gap
      // beside them.
      if (zona[i] != z) continue;
      const std::size_t k = static_cast<std::size_t>(x - x0);
      // Cuts the tip to a circle, so weights in the corners of an image tip are not painted.
      if (dx2_[k] + dy2 > 1.0f) continue;
      const float w = factor * pesos[columnaPunta_[k]];
      // Such a weight would move a channel by about one step of 255 at most.
      if (w <= 0.004f) continue;
      Pixel c = colorTrazo;
      if (borrador) {
        c = Blanco;
      } else if (patron) {
        c = filaPatron[columnaPatron_[k]];
        if (c.a != 255) c = Mezclar(Blanco, Pixel{c.r, c.g, c.b, 255}, static_cast<float>(c.a) / 255.0f);
      }
      if (brillo) {
        // The noise depends only on the pixel position, so overlapping stamps sparkle at the same
        // places. A value above 0.93 becomes white; the others darken the colour to between 0.78
        // and 1 times its level, using a second noise value offset by the seed.
        const std::uint32_t h = static_cast<std::uint32_t>(x) * PrimoX + static_cast<std::uint32_t>(y) * PrimoY;
        c = Ruido(h) > 0.93f ? Blanco : Oscurecer(c, 0.78f + 0.22f * Ruido(h + SemillaSombra));
      }
      pixeles[i] = Mezclar(pixeles[i], c, w);
    }
  }
  MarcarCambio(y0, y1);
}

// Overwrites the zone with the current fill instead of blending, as a single undo step. With
// indexed stretches it visits only those; otherwise it scans the zone's rows for matching ids.
// Both ways must give the same colours.
void Pintura::Rellenar(int z) {
  if (!mapa) return;
  GuardarParaDeshacer();
  const std::int32_t* zona = mapa->zona.data();
  const bool patron = relleno.EsPatron();
  const float e = Escala();
  if (patron) {
    columnaPatron_.resize(static_cast<std::size_t>(ancho_));
    for (int x = 0; x < ancho_; ++x)
      columnaPatron_[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<float>(x) / e) % relleno.patronAncho;
  }
  // Only the zone's own rows can change; the scan order within them is the index order.
  const auto [desde, hasta] = mapa->FilasDe(z);
  Preservar(desde, hasta);
  // The stretches hold plain pixel indices, which are right only while the map's width and height
  // equal the canvas's.
  if (mapa->Indexada() && mapa->ancho == ancho_ && mapa->alto == alto_) {
    // The zone's stretches only: no zone ids are read.
    int filaColor = -1;
    Pixel c{};
    for (const MapaZonas::Tramo& t : mapa->TramosDe(z)) {
      // A stretch stays within one row, so its first index gives the row for all of it: with a
      // width of 100, index 250 is row 2, column 50.
      const int y = t.inicio / ancho_;
      Pixel* pf = pixeles.data() + t.inicio;
      if (patron) {
        const int x0 = t.inicio - y * ancho_;
        const int fp = static_cast<int>(static_cast<float>(y) / e) % relleno.patronAlto;
        const Pixel* filaPatron =
            relleno.patron.data() + static_cast<std::size_t>(fp) * static_cast<std::size_t>(relleno.patronAncho);
        for (int k = 0; k < t.largo; ++k) {
          Pixel p = filaPatron[columnaPatron_[static_cast<std::size_t>(x0) + static_cast<std::size_t>(k)]];
          if (p.a != 255) p = Mezclar(Blanco, Pixel{p.r, p.g, p.b, 255}, static_cast<float>(p.a) / 255.0f);
          pf[k] = p;
        }
        continue;
      }
      // A row cut into several stretches works out its colour once; -1 matches no row, so the
      // first stretch always sets it.
      if (y != filaColor) {
        filaColor = y;
        // The rainbow runs up the canvas, one and a half cycles from bottom to top, so zones at
        // the same height get the same hue.
        c = relleno.arcoiris ? Arcoiris(static_cast<float>(y) / static_cast<float>(alto_) * 1.5f) : relleno.color;
      }
      std::fill_n(pf, t.largo, c);
    }
    MarcarCambio(std::max(desde, 0), std::min(hasta, alto_ - 1));
    return;
  }
  for (int y = std::max(desde, 0); y <= std::min(hasta, alto_ - 1); ++y) {
    const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho_);
    const std::int32_t* zf = zona + base;
    Pixel* pf = pixeles.data() + base;
    if (patron) {
      const int fp = static_cast<int>(static_cast<float>(y) / e) % relleno.patronAlto;
      const Pixel* filaPatron =
          relleno.patron.data() + static_cast<std::size_t>(fp) * static_cast<std::size_t>(relleno.patronAncho);
      for (int x = 0; x < ancho_; ++x) {
        if (zf[x] != z) continue;
        Pixel c = filaPatron[columnaPatron_[static_cast<std::size_t>(x)]];
        if (c.a != 255) c = Mezclar(Blanco, Pixel{c.r, c.g, c.b, 255}, static_cast<float>(c.a) / 255.0f);
        pf[x] = c;
      }
      continue;
    }
    const Pixel c =
        relleno.arcoiris ? Arcoiris(static_cast<float>(y) / static_cast<float>(alto_) * 1.5f) : relleno.color;
    // Four pixels at a time: a compare and a masked blend, no branch per pixel.
    using V4 = std::int32_t __attribute__((vector_size(16)));
    std::int32_t c32;
    std::memcpy(&c32, &c, 4);
    const V4 vc = {c32, c32, c32, c32}, vz = {z, z, z, z};
    int x = 0;
    for (; x + 4 <= ancho_; x += 4) {
      V4 zonas, px;
      std::memcpy(&zonas, zf + x, 16);
      // Each lane becomes all ones where the id equals z and zero elsewhere. For ids 5, 7, 7, 5
      // and z = 7, only the two middle pixels take the colour below; the others are written back
      // as they were.
      const V4 m = zonas == vz;
      std::uint64_t alguno[2];
      std::memcpy(alguno, &m, 16);
      // With no pixel of the zone in the group, nothing is loaded or written.
      if (!(alguno[0] | alguno[1])) continue;
      std::memcpy(&px, static_cast<const void*>(pf + x), 16);
      px = (px & ~m) | (vc & m);
      std::memcpy(static_cast<void*>(pf + x), &px, 16);
    }
    // The last pixels of a width that is not a multiple of four: at 1022, x = 1020 and 1021.
    for (; x < ancho_; ++x)
      if (zf[x] == z) pf[x] = c;
  }
  MarcarCambio(std::max(desde, 0), std::min(hasta, alto_ - 1));
}

// ---- undo and clear ----

Instantanea Pintura::BufferLibre() {
  if (libres_.empty()) return {};
  Instantanea b = std::move(libres_.back());
  libres_.pop_back();
  return b;
}

void Pintura::Liberar(Instantanea&& b) {
  // At most two spare buffers are kept. One that is not taken stays with the caller and is
  // released there.
  if (libres_.size() < 2 && b.capacidad > 0) libres_.push_back(std::move(b));
}

void Pintura::Preservar(int y0, int y1) {
  if (deshacer.empty()) return;
  Instantanea& s = deshacer.back();
  const auto w = static_cast<std::size_t>(ancho_);
  const int hasta = std::min(y1, alto_ - 1);
  // Runs of rows not kept yet go over in one copy each.
  for (int y = std::max(y0, 0); y <= hasta;) {
    // A row is kept once per step, as it was before the action. Copying it again on a later stamp
    // of the same stroke would store half-painted pixels.
    if (s.guardada[static_cast<std::size_t>(y)]) {
      ++y;
      continue;
    }
    // For rows 3 to 8 with row 5 already kept, this copies 3 to 4, skips 5, then copies 6 to 8,
    // adding 2 and 3 to filasGuardadas. Rows keep their canvas offset in the buffer, so Deshacer
    // can copy them straight back.
    int fin = y;
    while (fin <= hasta && !s.guardada[static_cast<std::size_t>(fin)]) s.guardada[static_cast<std::size_t>(fin++)] = 1;
    s.filasGuardadas += fin - y;
    std::memcpy(static_cast<void*>(s.filas.get() + static_cast<std::size_t>(y) * w * sizeof(Pixel)),
                static_cast<const void*>(pixeles.data() + static_cast<std::size_t>(y) * w),
                static_cast<std::size_t>(fin - y) * w * sizeof(Pixel));
    y = fin;
  }
}

void Pintura::GuardarParaDeshacer() {
  // At the limit the oldest step is given up, and its buffer usually serves the new one.
  while (deshacer.size() >= static_cast<std::size_t>(MaxDeshacer)) {
    Liberar(std::move(deshacer.front()));
    deshacer.erase(deshacer.begin());
  }
  Instantanea paso = BufferLibre();
  if (paso.capacidad < pixeles.size()) {
    // The memory is left uninitialised: a row is read back only if its guardada flag is set, and
    // Preservar sets the flag together with the copy.
    paso.filas = std::make_unique_for_overwrite<std::uint8_t[]>(pixeles.size() * sizeof(Pixel));
    paso.capacidad = pixeles.size();
  }
  // A reused step still carries the flags of its former action. Left standing, they would stop
  // Preservar from copying those rows, and an undo would bring back old contents.
  paso.guardada.assign(static_cast<std::size_t>(alto_), 0);
  paso.filasGuardadas = 0;
  deshacer.push_back(std::move(paso));
  // Raised when the first step appears, the moment undoing becomes possible, and not for each
  // further step.
  if (deshacer.size() == 1) alCambiarDeshacer.Raise();
}

// Copies the rows kept by the newest step back over the canvas and drops that step; there is no
// redo.
void Pintura::Deshacer() {
  if (deshacer.empty()) return;
  Instantanea paso = std::move(deshacer.back());
  deshacer.pop_back();
  const auto w = static_cast<std::size_t>(ancho_);
  // Starts as an empty range, and stays so when the action kept no rows. Otherwise it grows to
  // span the first to the last restored row, including untouched rows in between.
  int y0 = alto_, y1 = -1;
  for (int y = 0; y < alto_ && paso.filasGuardadas > 0;) {
    if (!paso.guardada[static_cast<std::size_t>(y)]) {
      ++y;
      continue;
    }
    int fin = y;
    while (fin < alto_ && paso.guardada[static_cast<std::size_t>(fin)]) ++fin;
    std::memcpy(static_cast<void*>(pixeles.data() + static_cast<std::size_t>(y) * w),
                static_cast<const void*>(paso.filas.get() + static_cast<std::size_t>(y) * w * sizeof(Pixel)),
                static_cast<std::size_t>(fin - y) * w * sizeof(Pixel));
    y0 = std::min(y0, y);
    y1 = fin - 1;
    y = fin;
  }
  Liberar(std::move(paso));
  MarcarCambio(y0, y1);
  alCambiarDeshacer.Raise();
}

// Clearing can be undone like any other action, which is why every row is kept before the paper is
// laid.
void Pintura::Borrar() {
  GuardarParaDeshacer();
  Preservar(0, alto_ - 1);
  static_assert(Blanco == Pixel{255, 255, 255, 255}, "paper is every byte 255");
  std::memset(static_cast<void*>(pixeles.data()), 0xFF, pixeles.size() * sizeof(Pixel));
  MarcarCambio();
  alCambiarDeshacer.Raise();
}

// ---- files ----

std::string Pintura::RutaPintura(std::string_view c) { return Carpeta() + "/" + std::string(c) + ".png"; }
std::string Pintura::RutaMini(std::string_view c) { return Carpeta() + "/" + std::string(c) + "-mini.png"; }

// Keys become file names inside the folder, so separators, a colon, a NUL and two dots in a row
// are refused, the dots even in the middle, as in "a..b". The explicit length 4 is needed because
// the literal contains a NUL that would otherwise end it.
bool Pintura::ClaveValida(std::string_view c) {
  if (c.empty() || c == ".") return false;
  if (c.find_first_of(std::string_view("/\\\0:", 4)) != std::string_view::npos) return false;
  return c.find("..") == std::string_view::npos;
}

// Shrinks the part of the canvas under cuadro, with the line art laid over it, by nearest
// sampling; canvas margins outside cuadro are left out. With an empty canvas the pixels come back
// as initialised.
PixelBuffer Pintura::Miniatura(int anchoMini, int altoMini) const {
  PixelBuffer mini;
  mini.width = std::max(anchoMini, 0);
  mini.height = std::max(altoMini, 0);
  mini.pixels.resize(static_cast<std::size_t>(mini.width) * static_cast<std::size_t>(mini.height));
  if (mini.empty() || pixeles.empty()) return mini;
  const bool hayContorno = contornoAncho > 0 && contornoAlto > 0;
  std::vector<int> colLienzo(static_cast<std::size_t>(mini.width)), colContorno(static_cast<std::size_t>(mini.width));
  for (int x = 0; x < mini.width; ++x) {
    const float fx = static_cast<float>(x) + 0.5f;
    colContorno[static_cast<std::size_t>(x)] = std::min(
        contornoAncho - 1, static_cast<int>(fx * static_cast<float>(contornoAncho) / static_cast<float>(anchoMini)));
    // With cuadro starting at 100 and 800 wide, and a thumbnail 200 wide, column 0 reads 100 +
    // int(0.5 * 4) = canvas column 102. The clamp covers a cuadro that reaches beyond the canvas.
    colLienzo[static_cast<std::size_t>(x)] = std::clamp(
        cuadro.xMin + static_cast<int>(fx * static_cast<float>(cuadro.width) / static_cast<float>(anchoMini)), 0,
        ancho_ - 1);
  }
  for (int y = 0; y < mini.height; ++y) {
    const float fy = static_cast<float>(y) + 0.5f;
    const int filaContorno = std::min(
        contornoAlto - 1, static_cast<int>(fy * static_cast<float>(contornoAlto) / static_cast<float>(altoMini)));
    const int filaLienzo = std::clamp(
        cuadro.yMin + static_cast<int>(fy * static_cast<float>(cuadro.height) / static_cast<float>(altoMini)), 0,
        alto_ - 1);
    for (int x = 0; x < mini.width; ++x) {
      const Pixel lienzo = pixeles[static_cast<std::size_t>(filaLienzo) * static_cast<std::size_t>(ancho_) +
                                   static_cast<std::size_t>(colLienzo[static_cast<std::size_t>(x)])];
      // Without line art the blend mixes the canvas pixel with itself at k = 0. The column table
      // then holds -1, which is not read.
      Pixel linea = lienzo;
      float k = 0;
      if (hayContorno) {
        linea = contorno[static_cast<std::size_t>(filaContorno) * static_cast<std::size_t>(contornoAncho) +
                         static_cast<std::size_t>(colContorno[static_cast<std::size_t>(x)])];
        k = static_cast<float>(linea.a) / 255.0f;
      }
      auto canal = [k](unsigned char c, unsigned char l) {
        return static_cast<unsigned char>(static_cast<float>(c) + (static_cast<float>(l) - static_cast<float>(c)) * k);
      };
      mini.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(mini.width) + static_cast<std::size_t>(x)] = {
          canal(lienzo.r, linea.r), canal(lienzo.g, linea.g), canal(lienzo.b, linea.b), 255};
    }
  }
  return mini;
}

// False means either nothing to save or a failed save; only a failure logs and stores a copy of
// the pixels in sinGuardar_, from which Abrir restores them.
bool Pintura::Guardar() {
  if (!huboCambios_ || clave.empty()) return false;
  std::string error;
  auto fallar = [&](const std::string& mensaje) {
    platform::LogWarning("[Pintar] No se pudo guardar " + clave + ": " + mensaje);
    sinGuardar_[clave] = SinGuardar{ancho_, alto_, pixeles};
    return false;
  };
  if (!ClaveValida(clave)) return fallar("la clave no sirve como nombre de archivo");
  const std::string nombrePintura = RutaPintura(clave), nombreMini = RutaMini(clave);
  const auto rutaCarpeta = platform::DataFolder::FullPath(Carpeta());
  const auto rutaPintura = platform::DataFolder::FullPath(nombrePintura);
  const auto rutaMini = platform::DataFolder::FullPath(nombreMini);
  if (!rutaCarpeta || !rutaPintura || !rutaMini) return fallar("ruta fuera de la carpeta de datos");
  std::error_code ec;
  std::filesystem::create_directories(*rutaCarpeta, ec);
  if (ec) return fallar(ec.message());
  // Both images are encoded before any file of this save is written, so an encoding failure leaves
  // the stored pair as it was.
  auto png = CodificarPng(pixeles, ancho_, alto_);
  if (!png) return fallar("no se pudo codificar la pintura");
  const PixelBuffer mini = Miniatura(AnchoMini, AltoMini);
  auto pngMini = CodificarPng(mini.pixels, mini.width, mini.height);
  if (!pngMini) return fallar("no se pudo codificar la miniatura");
  // Both files are written and flushed beside their final names, then renamed painting first.
  // A kill before the first rename leaves the old pair; a kill between the renames leaves a
  // complete thumbnail temporary that Reparar moves into place.
  Reparar(clave);
  // The temporaries lie in the same folder as their targets, since rename cannot move a file
  // across file systems. The painting's is written first, so a thumbnail temporary standing alone
  // tells Reparar that the first rename was done.
  const std::string tmpPintura = *rutaPintura + std::string(SufijoTemporal);
  const std::string tmpMini = *rutaMini + std::string(SufijoTemporal);
  if (!EscribirTemporal(tmpPintura, *png, &error)) return fallar(error);
  if (!EscribirTemporal(tmpMini, *pngMini, &error)) {
    ::unlink(tmpPintura.c_str());
    return fallar(error);
  }
  if (::rename(tmpPintura.c_str(), rutaPintura->c_str()) != 0) {
    error = MensajeSistema(errno);  // before the cleanup can overwrite errno
    ::unlink(tmpPintura.c_str());
    ::unlink(tmpMini.c_str());
    return fallar(error);
  }
  if (::rename(tmpMini.c_str(), rutaMini->c_str()) != 0) {
    error = MensajeSistema(errno);
    ::unlink(tmpMini.c_str());
    // The painting is already in place at this point, so its rename is still made durable although
    // the save counts as failed.
    SincronizarCarpeta(*rutaCarpeta);
    return fallar(error);
  }
  SincronizarCarpeta(*rutaCarpeta);
  // Only a complete pair clears the changed flag and drops the copy kept from an earlier failure.
  huboCambios_ = false;
  sinGuardar_.erase(clave);
  return true;
}

// Settles an interrupted save first, so the thumbnail matches the painting, then accepts only a
// file of exactly the thumbnail size.
std::optional<PixelBuffer> Pintura::LeerMiniatura(std::string_view claveDibujo) {
  if (!ClaveValida(claveDibujo)) return std::nullopt;
  Reparar(claveDibujo);
  auto px = LeerPngDeTamano(RutaMini(claveDibujo), AnchoMini, AltoMini, "[Pintar] No se pudo leer la miniatura ");
  if (!px) return std::nullopt;
  return PixelBuffer{AnchoMini, AltoMini, std::move(*px)};
}

void Pintura::Reparar(std::string_view claveDibujo) {
  if (!ClaveValida(claveDibujo)) return;
  const auto carpeta = platform::DataFolder::FullPath(Carpeta());
  if (!carpeta) return;
  const std::string base = *carpeta + "/" + std::string(claveDibujo);
  const std::string pintura = base + ".png", mini = base + "-mini.png";
  const std::string tmpPintura = pintura + std::string(SufijoTemporal), tmpMini = mini + std::string(SufijoTemporal);
  const bool hayPintura = HayEntrada(tmpPintura), hayMini = HayEntrada(tmpMini);
  // The usual case: no leftovers, at the cost of two lookups.
  if (!hayPintura && !hayMini) return;
  if (hayPintura) {
    // Stopped before the first rename: the old pair is whole, the new one may not be.
    ::unlink(tmpPintura.c_str());
    ::unlink(tmpMini.c_str());
    platform::LogInfo("[Pintar] Se descartó un guardado sin terminar de " + std::string(claveDibujo));
  } else {
    // Stopped between the renames: the painting is new, its thumbnail waits beside it. It was
    // flushed before the first rename, but is checked all the same before it replaces the old one.
    struct stat st {};
    std::string error;
    std::optional<std::vector<std::uint8_t>> datos;
    // Only a regular file is opened; a link or other entry under that name leaves datos empty and
    // ends in the discarding branch.
    if (::lstat(tmpMini.c_str(), &st) == 0 && S_ISREG(st.st_mode)) datos = LeerTodo(tmpMini, &error);
    const auto tam = datos ? platform::ReadPngSize(*datos) : std::nullopt;
    // The rename is the last condition, so it runs only on a thumbnail of the right size, and a
    // failed rename is handled like a bad file.
    if (tam && tam->width == AnchoMini && tam->height == AltoMini && ::rename(tmpMini.c_str(), mini.c_str()) == 0) {
      platform::LogInfo("[Pintar] Se completó el guardado de " + std::string(claveDibujo));
    } else {
      ::unlink(tmpMini.c_str());
      // The old thumbnail shows another painting: without it the card shows the line art.
      ::unlink(mini.c_str());
      platform::LogWarning("[Pintar] Se descartó una miniatura sin terminar de " + std::string(claveDibujo));
    }
  }
  SincronizarCarpeta(*carpeta);
}

// Settles every interrupted save in the folder. When both temporaries of a picture are listed,
// they lead to the same key, and the second call finds nothing left to do.
void Pintura::RepararCarpeta() {
  constexpr std::string_view Pintura = ".png.nuevo", Mini = "-mini.png.nuevo";
  for (const std::string& nombre : platform::DataFolder::ListFiles(Carpeta(), "*.png.nuevo")) {
    std::string_view c(nombre);
    // The longer ending is tested first, because a thumbnail's name also ends in the painting's
    // suffix: "casa-mini.png.nuevo" must give "casa", not "casa-mini".
    c.remove_suffix(c.ends_with(Mini) ? Mini.size() : Pintura.size());
    Reparar(c);
  }
}

}  // namespace Fenlora::Colorear
