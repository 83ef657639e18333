/*
 * Keeps a coin display current while enabled: OnEnable subscribes to balance changes and draws the
 * present balance at once, and OnDisable ends the subscription.
 */
#include "shell/core/contador_monedas.h"

#include <string>

#include "platform/tween/tween.h"
#include "shell/core/monedas.h"

namespace Fenlora {

void ContadorMonedas::OnEnable() {
  suscripcion_ = Monedas::alCambiar.Subscribe([this](int saldo) { Mostrar(saldo); });
  Mostrar(Monedas::Saldo());
}

void ContadorMonedas::OnDisable() { suscripcion_.Reset(); }

void ContadorMonedas::OnDestroy() {
  if (platform::Object* m = moneda.Get()) platform::Tweens::Kill(&m->transform());
}

void ContadorMonedas::Mostrar(int saldo) {
  std::string cifra = std::to_string(saldo);
  if (platform::Text* t = texto.Get()) t->SetText(cifra);
  if (platform::Text* s = sombra.Get()) s->SetText(cifra);
  platform::Object* m = moneda.Get();
  // Going from 10 to 15 punches the icon; 15 to 12 does not, nor does the first display, when
  // mostrado_ is -1.
  if (mostrado_ >= 0 && mostrado_ < saldo && m) {
    platform::Tweens::Complete(&m->transform());
    platform::Tweens::PunchScale(m->transform(), {0.25f, 0.25f, 0.25f}, 0.3f, {.vibrato = 6, .elasticity = 0.5f})
        .SetRealTime();
  }
  mostrado_ = saldo;
}

}  // namespace Fenlora
