// The salon's photo: the finished hand rendered into a texture, flashed, and saved to the album
// as an upright PNG with its thumbnail.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/render_target.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace Fenlora::Unas {

// The capture's two PNGs, rows top first (upright on disk).
struct FotoCodificada {
  std::vector<std::uint8_t> grande;
  std::vector<std::uint8_t> mini;  // empty when the thumbnail could not be made
};

// Where the thumbnail samples the photo: texture coordinates scaled and offset (from the bottom
// left), the region 0.149..0.8545 across and 0.253..0.711 up, the hand.
inline constexpr platform::Vec2 EscalaMini{0.7055f, 0.458f};
inline constexpr platform::Vec2 DesplazaMini{0.149f, 0.253f};

// Reads the photo target back and encodes it, then copies its hand region into a temporary
// 240 x 222 target, reads and encodes that. Read-back rows run bottom first, so both are flipped.
// None when the photo cannot be read or encoded; the render target in use is left as it was.
[[nodiscard]] std::optional<FotoCodificada> CodificarFoto(const platform::RenderTarget& textura);

// The photo screen: a camera canvas renders the composition (the designs on a photo hand over a
// random gradient, twinkling sparkles) into a render texture shown on screen; a capture hides the
// sparkles, flashes, reads the texture back and stores photo and thumbnail in the album.
class FotoUnas : public platform::Component {
 public:
  static constexpr int Ancho = 1080, Alto = 1540;

  // Set with the scene (the builder does it).
  std::function<void()> fotoGuardada;    // the salon's FotoGuardada
  std::function<void()> otraVez;         // the salon's OtraVez
  std::function<void()> abrirAlbum;      // the salon's AbrirAlbum
  std::function<void()> mostrarDisenos;  // each photo nail view shows the design of its index
  platform::Ref<platform::Canvas> camara;
  platform::Ref<platform::RawImage> vista;
  platform::Ref<platform::RawImage> fondoFoto;
  std::vector<platform::Ref<platform::Object>> brillitos;
  platform::Ref<platform::Image> flash;
  platform::Ref<platform::Button> botonOtraVez;
  platform::Ref<platform::Button> botonAlbum;
  // The photo hand's five nail places (in nail order), for the nail views of the designs.
  std::vector<platform::Ref<platform::Object>> lugaresUnas;

  platform::RenderTarget textura;

  // Shows the composition; with tomar, starts a capture (a running one is stopped first).
  void Abrir(bool tomar);
  // Stops a running capture and the sparkles, disables the camera.
  void Cerrar();
  [[nodiscard]] bool Tomando() const { return toma_.Running(); }
  void Animar();
  void DetenerAnimacion();

 protected:
  void OnWake() override;
  void OnDestroy() override;

 private:
  platform::Routine Tomar();
  void MostrarBrillitos(bool si);
  platform::RoutineHandle toma_{};
};

// A nail's place on the hand picture: centre (from the picture's centre, y up), scale, rotation.
struct LugarFoto {
  platform::Vec2 pos{};
  float escala = 1;
  float giro = 0;
};

struct ArteFoto {
  platform::Sprite mano;  // the photo hand (none: no hand drawn)
  platform::Vec2 tamMano{720, 1120};
  std::vector<LugarFoto> lugares;           // its five nail places
  std::vector<platform::Sprite> destellos;  // sparkle pictures, used in turn
  platform::Sprite botonAlbum, botonOtraVez;
};

// The photo hand's place in the photo: its nails fall in the thumbnail's region.
inline constexpr platform::Vec2 PosManoFoto{0, -190};
inline constexpr platform::Vec2 TamUnaVista{202, 310};

// Builds the photo screen under pantalla (a stretched panel: the photo on screen, the flash, the
// buttons) and its camera, a root canvas drawing into the photo's texture. The camera is the
// screen's own: it goes when the screen goes.
FotoUnas* ConstruirFoto(platform::Object* pantalla, const ArteFoto& arte);

}  // namespace Fenlora::Unas
