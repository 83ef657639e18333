// Press squash and release bounce of a button, keeping the signs of a mirrored button's scale.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::UI {

class BotonRebote : public platform::Component, public platform::PointerDownHandler, public platform::PointerUpHandler {
 public:
  // Squash to the signs times apretado in 0.08 s (the tween library's default ease, real time).
  static constexpr float SegundosApretar = 0.08f;
  // Back to the signs in 0.25 s with out-back (real time).
  static constexpr float SegundosSoltar = 0.25f;

  // The signs of the current x and y scale (a zero axis keeps the sign seen before), and 1.
  platform::Vec3 Signo();

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

  // Scale factor while pressed.
  float apretado = 0.92f;
  // Last seen signs of x and y; the third stays 1.
  platform::Vec3 signo{1, 1, 1};

 protected:
  // Stops the tweens and puts the button at rest at once, so one hidden mid-squash comes back whole.
  void OnDisable() override;
};

}  // namespace Fenlora::UI
