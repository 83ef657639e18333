/*
 * Runs an endless squash while enabled and puts the scale taken at wake back on every enable and
 * disable, so repeated switching never adds up.
 */
#include "instruments/boton_squish.h"

namespace Fenlora::Instrumentos {

void BotonSquish::OnWake() { escalaOriginal = transform().localScale(); }

void BotonSquish::OnEnable() {
  tween.Kill();
  transform().SetLocalScale(escalaOriginal);
  const platform::Vec3 s = escalaOriginal;
  // With intensidad 0.06 a scale of 1 swings to 1.06 by 0.94.
  tween = platform::Tweens::Scale(transform(), {s.x * (1 + intensidad), s.y * (1 - intensidad), s.z}, duracion)
              .SetEase(platform::Ease::InOutSine)
              .SetLoops(-1, platform::LoopKind::Yoyo)
              .SetDelay(retraso)
              .SetRealTime();
}

void BotonSquish::OnDisable() {
  tween.Kill();
  transform().SetLocalScale(escalaOriginal);
}

}  // namespace Fenlora::Instrumentos
