// An idle squash-and-stretch loop on a button, on real time; out of step with others by retraso.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos {

class BotonSquish : public platform::Component {
 public:
  // How much it deforms (0.06 = 6 % stretch).
  float intensidad = 0.06f;
  // Seconds of half a cycle.
  float duracion = 0.7f;
  // Seconds before the loop starts.
  float retraso = 0;
  // Its scale when it woke.
  platform::Vec3 escalaOriginal{1, 1, 1};
  // The running loop.
  platform::Tween tween;

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Fenlora::Instrumentos
