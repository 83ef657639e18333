// Keeps a panel inside the screen's safe area: its anchors follow the safe area as fractions of
// the screen, with zero offsets (exact for a full-screen canvas).
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Fenlora::UI {

class SafeAreaFitter : public platform::Component {
 public:
  struct Pantalla {
    int width = 0, height = 0;
    constexpr bool operator==(const Pantalla&) const = default;
  };

  // Anchors the object to the current safe area; nothing while the screen has no size.
  void Apply();

  // Safe area in screen pixels and screen size at the last fit.
  platform::Rect appliedArea{};
  Pantalla appliedScreen{};

 protected:
  void OnEnable() override { Apply(); }
  // Applies again when the safe area or the screen size differs from the last fit.
  void OnUpdate() override;
};

}  // namespace Fenlora::UI
