// Keeps the top of the home screen's content free for the ad banner: the rectangle's top offset
// follows the banner's real height on the device, in the canvas units of the root canvas.
// Recomputed only when the screen's pixel size changes or the component is enabled again.
#pragma once
#include "platform/core/object.h"
#include "shell/core/diseno.h"

namespace Fenlora::Main {

// Needs a rect transform (installed when it wakes).
class EspacioBanner : public platform::Component {
 public:
  static constexpr float ArribaDiseno = 200;                // the least top inset, canvas units
  static constexpr float Aire = 10;                         // air below the banner
  static constexpr float AltoBannerDp = 50;                 // banner height, device-independent pixels
  static constexpr float AnchoEditorDp = 360;               // screen width in dp assumed when nothing better is known
  static constexpr float AnchoSinLienzo = UI::AnchoDiseno;  // canvas width when no canvas is above

  // Recomputes and applies the top inset now.
  void Recalcular();
  // Sets the top offset to -arriba (keeping the horizontal one), unless already within tolerance.
  void Poner(float arriba);
  // The banner's height in canvas units for a canvas anchoCanvas units wide (0 without a screen).
  [[nodiscard]] static float AltoBanner(float anchoCanvas);
  // The inset for a banner of that height: 200, or the banner plus 10 when that is more.
  [[nodiscard]] static float ArribaPara(float altoBanner);

  // The screen size in pixels last seen; -1 at first.
  int anchoVisto = -1;
  int altoVisto = -1;

 protected:
  void OnWake() override;
  void OnEnable() override { anchoVisto = -1; }
  void OnAfterUpdate() override;
};

}  // namespace Fenlora::Main
