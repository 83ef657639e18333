/*
 * Sends touches and song notes alike into Golpear, which checks the guard, sounds the bar and then
 * shakes it. Voices, strike times and bars share one index, set up together in OnWake. Closing the
 * instrument silences it, levels the bars and forgets the strike times.
 */
#include "instruments/xilofono_juguete.h"

#include "instruments/cancionero.h"
#include "instruments/efectos.h"
#include "instruments/toque_al_pasar.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Ref;
using platform::Tweens;

void XilofonoJuguete::OnWake() {
  if (Object* x = xilofono.Get()) escalaXilofono = x->transform().localScale();
  voces.clear();
  // Each bar gets its own voices, so a run across the bars lets the earlier ones ring on.
  for (std::size_t i = 0; i < barras.size(); ++i)
    voces.emplace_back(object(), VocesPorBarra, Prioridad, Apagado, audioFuente.Get());
  ultimoGolpe.assign(barras.size(), -1);
  Ref<XilofonoJuguete> yo(this);
  for (std::size_t i = 0; i < barras.size(); ++i)
    if (Object* b = barras[i].barra.Get()) {
      const int k = static_cast<int>(i);
      b->GetOrAddComponent<ToqueAlPasar>()->alTocar.SubscribeForever([yo, k] {
        if (XilofonoJuguete* x = yo.Get()) x->Golpear(k);
      });
    }
  // A song note is a strike like a touch: the same guard, and its length is not used.
  if (Cancionero* c = object().GetComponent<Cancionero>())
    c->alTocarNota = [yo](int k, float) {
      XilofonoJuguete* x = yo.Get();
      if (x && k >= 0 && k < static_cast<int>(x->barras.size())) x->Golpear(k);
    };
}

void XilofonoJuguete::OnEnable() {
  if (Object* x = xilofono.Get()) Efectos::Asomar(x->transform(), escalaXilofono);
}

void XilofonoJuguete::OnDisable() {
  for (Bocinas& b : voces) b.Callar();
  for (Barra& b : barras)
    if (Object* o = b.barra.Get()) {
      // One kill on the transform covers both punches; the bar may be caught mid-shake, so scale
      // and angle are then set back by hand.
      Tweens::Kill(&o->transform());
      o->transform().SetLocalScale({1, 1, 1});
      o->transform().SetLocalEulerAngles({0, 0, 0});
    }
  ultimoGolpe.assign(barras.size(), -1);
}

void XilofonoJuguete::OnDestroy() {
  if (Object* x = xilofono.Get()) Tweens::Kill(&x->transform());
  for (Barra& b : barras)
    if (Object* o = b.barra.Get()) Tweens::Kill(&o->transform());
  for (Bocinas& b : voces) b.Callar();
}

void XilofonoJuguete::Golpear(int i) {
  if (i < 0 || i >= static_cast<int>(barras.size()) || i >= static_cast<int>(voces.size())) return;
  const std::size_t k = static_cast<std::size_t>(i);
  if (ultimoGolpe.size() != barras.size()) ultimoGolpe.assign(barras.size(), -1);
  const double ahora = platform::Time::RealTime();
  // With a guard of 0.045 s, a second strike after 0.03 s is ignored and one after 0.05 s sounds.
  // Ignored strikes do not restart the wait, and -1 lets the first one through.
  if (ultimoGolpe[k] >= 0 && ahora - ultimoGolpe[k] < repiqueMinimo) return;
  ultimoGolpe[k] = ahora;
  voces[k].Tocar(barras[k].nota, 1, 1);
  Object* o = barras[k].barra.Get();
  if (!o) return;
  platform::Transform& t = o->transform();
  Tweens::Kill(&t);
  // Back to rest before the new punches, which work as offsets from the current pose; starting
  // mid-shake would leave the bar bent.
  t.SetLocalScale({1, 1, 1});
  t.SetLocalEulerAngles({0, 0, 0});
  // The bar widens by up to about 0.14 while flattening by about 0.08, then swings back to its
  // resting size.
  Tweens::PunchScale(t, {0.14f, -0.08f, 0}, 0.3f, {.vibrato = 6, .elasticity = 0.5f}).SetRealTime();
  Tweens::PunchRotation(t, {0, 0, 3}, 0.35f, {.vibrato = 8, .elasticity = 0.5f}).SetRealTime();
}

}  // namespace Fenlora::Instrumentos
