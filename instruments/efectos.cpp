/*
 * Builds the shared motions of halos and buttons from real-time tweens that act on a transform's
 * scale or z angle. Aparecer and Ocultar are a pair that also switch the halo on and off, and
 * Aparecer leads into Pulsar unless it is given another follow-up. A new motion first kills or
 * completes what is running on the same transform, except in Girar and Pulsar, which can be added
 * to others.
 */
#include "instruments/efectos.h"

namespace Fenlora::Instrumentos::Efectos {

using platform::Ease;
using platform::Object;
using platform::Ref;
using platform::Transform;
using platform::Tween;
using platform::Tweens;

Tween Girar(Transform& t, float segundos) {
  const float desde = t.localEulerAngles().z;
  // A whole turn ends at the angle it began with, so the restart shows no jump.
  return Tweens::RotateZ(t, desde - 360, segundos)
      .SetEase(Ease::Linear)
      .SetLoops(-1, platform::LoopKind::Restart)
      .SetRealTime();
}

Tween Pulsar(Transform& t, float grande, float segundos) {
  return Tweens::Scale(t, grande, segundos)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime();
}

void Aparecer(Object& halo, float grande, float pulso, std::function<void()> luego) {
  Transform& t = halo.transform();
  // Ends an Ocultar still under way, whose completion would hide the halo again.
  Tweens::Kill(&t);
  halo.SetActive(true);
  t.SetLocalScale({0, 0, 1});
  t.SetLocalEulerAngles({0, 0, 0});
  Ref<Object> ref(&halo);
  Tweens::Scale(t, 1, 0.25f)
      .SetEase(Ease::OutBack)
      .SetRealTime()
      .OnComplete([ref, grande, pulso, luego = std::move(luego)] {
        Object* o = ref.Get();
        if (!o) return;
        if (luego)
          luego();
        else
          Pulsar(o->transform(), grande, pulso);
      });
  // Turning and scaling touch different values, so they run side by side.
  Girar(t);
}

void Ocultar(Object& halo) {
  Transform& t = halo.transform();
  Tweens::Kill(&t);
  Ref<Object> ref(&halo);
  Tweens::Scale(t, 0, 0.2f).SetEase(Ease::InBack).SetRealTime().OnComplete([ref] {
    if (Object* o = ref.Get()) o->SetActive(false);
  });
}

void Rebotar(Transform& t, std::function<void()> luego) {
  Tweens::Kill(&t);
  t.SetLocalScale({1.1f, 1.1f, 1.1f});
  Tween r = Tweens::Scale(t, 1, 0.15f).SetRealTime();
  if (luego) r.OnComplete(std::move(luego));
}

void Punzar(Transform& t, float fuerza, float segundos, int vibrato) {
  // Finishing instead of killing leaves the scale at its end value, so quick taps do not punch
  // from a half-way size.
  Tweens::Complete(&t);
  Tweens::PunchScale(t, {fuerza, fuerza, 0}, segundos, {.vibrato = vibrato, .elasticity = 0.5f}).SetRealTime();
}

void Asomar(Transform& t, platform::Vec3 escala) {
  Tweens::Complete(&t);
  t.SetLocalScale(escala * 0.85f);
  Tweens::Scale(t, escala, 0.35f).SetEase(Ease::OutBack).SetRealTime();
}

}  // namespace Fenlora::Instrumentos::Efectos
