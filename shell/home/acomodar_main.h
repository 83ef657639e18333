// The home screen's layout for the height of its rectangle: the grid of nine icons, the dock with
// its three icons and the frost at the bottom, shrinking icons and dock on short (tablet-like)
// screens. Canvas units throughout. Recomputed only when the height changes.
#pragma once
#include <array>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Main {

// Needs a rect transform (installed when it wakes).
class AcomodarMain : public platform::Component {
 public:
  // Design sizes, canvas units.
  static constexpr float Icono = 290;            // grid icon side at scale 1
  static constexpr float Fila0 = 390;            // top to the first row's centre at scale 1
  static constexpr float PasoX = 334;            // between grid columns (never scaled)
  static constexpr float PasoY = 380;            // between grid rows at scale 1 (the most)
  static constexpr float BajoSinAnuncios = 196;  // least room above the first row's top
  static constexpr float AireSinAnuncios = 30;   // extra air above the first row's top
  static constexpr float Holgura = 14;           // slack per row in the height that fits everything
  static constexpr float AireDock = 40;          // between the grid and the dock
  static constexpr float DockAncho = 966;
  static constexpr float DockAlto = 355;
  static constexpr float DockAbajo = 94;  // dock's distance from the bottom at scale 1
  static constexpr float IconoDock = 250;
  static constexpr float PasoDock = 320;
  static constexpr float AltoDiseno = 2340;   // the height used when none is given
  static constexpr float EscarchaX = 158.5f;  // frost's x from the bottom-left corner
  static constexpr float EscarchaSube = 520;  // frost's rise per unit of dock scale
  static constexpr float EscarchaAjuste = 55.5f;
  static constexpr float IconoTablet = 0.69f;
  static constexpr float DockTablet = 0.82f;
  // Lleno(1, 1) and Lleno(1, 1) - Lleno(IconoTablet, DockTablet).
  static constexpr float AltoLleno = 1632;
  static constexpr float RangoTablet = 369.52f;
  static constexpr float EncogerMaximo = 1.5f;

  // Shrink amount for a height: (1632 - h) / 369.52 clamped to [0, 1.5].
  [[nodiscard]] static float Encoger(float alto);
  // The height that fits everything at icon scale s and dock scale d.
  [[nodiscard]] static float Lleno(float s, float d);
  // Distance from the top to the first row's centre at icon scale s.
  [[nodiscard]] static float PrimerRenglon(float s);
  // Vertical step between grid rows for scales s, d and height h (<= 0: AltoDiseno). Never below
  // the icon side plus half the slack, so short or landscape windows keep the rows apart.
  [[nodiscard]] static float PasoFilas(float s, float d, float alto);

  // Lays everything out at icon scale s, dock scale d for height alto.
  void Acomodar(float s, float d, float alto);
  // Wiring for the scene builder.
  void Conectar(const std::array<platform::Ref<platform::Object>, 9>& iconos, platform::Ref<platform::Image> fondoDock,
                const std::array<platform::Ref<platform::Object>, 3>& iconosDock,
                platform::Ref<platform::Object> escarcha);

  [[nodiscard]] float EscalaIconos() const { return escalaIconos; }
  [[nodiscard]] float EscalaDock() const { return escalaDock; }

  // Set with the scene: grid icons row by row (chat, nail salon, unicorn first), the dock's
  // picture, the dock icons (phone, music, settings) and the frost. Empty slots are skipped.
  std::array<platform::Ref<platform::Object>, 9> apps;
  platform::Ref<platform::Image> dock;
  std::array<platform::Ref<platform::Object>, 3> appsDock;
  platform::Ref<platform::Object> escarchaAbajo;
  // The height last laid out; -1 at first and whenever enabled.
  float altoVisto = -1;

 protected:
  void OnWake() override;
  void OnEnable() override { altoVisto = -1; }
  void OnAfterUpdate() override;

 private:
  float escalaIconos = 1;
  float escalaDock = 1;
};

}  // namespace Fenlora::Main
