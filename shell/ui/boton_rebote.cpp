/*
 * Each handler kills the transform's running tweens before setting a new target, so two never
 * fight over the scale. Targets come from Signo, not from the current size, so interrupted presses
 * cannot accumulate.
 */
#include "shell/ui/boton_rebote.h"

#include "platform/tween/tween.h"

namespace Fenlora::UI {

platform::Vec3 BotonRebote::Signo() {
  platform::Vec3 escala = transform().localScale();
  // With signo.x at -1, a scale of 0 still yields -1.
  if (escala.x != 0) signo.x = escala.x >= 0 ? 1.f : -1.f;
  if (escala.y != 0) signo.y = escala.y >= 0 ? 1.f : -1.f;
  signo.z = 1;
  return signo;
}

void BotonRebote::OnPointerDown(platform::PointerEventData&) {
  platform::Tweens::Kill(&transform());
  platform::Tweens::Scale(transform(), Signo() * apretado, SegundosApretar).SetRealTime();
}

void BotonRebote::OnPointerUp(platform::PointerEventData&) {
  platform::Tweens::Kill(&transform());
  platform::Tweens::Scale(transform(), Signo(), SegundosSoltar).SetEase(platform::Ease::OutBack).SetRealTime();
}

void BotonRebote::OnDisable() {
  platform::Tweens::Kill(&transform());
  transform().SetLocalScale(Signo());
}

}  // namespace Fenlora::UI
