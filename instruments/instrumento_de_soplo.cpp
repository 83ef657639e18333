/*
 * Sends finger touches and song-book notes down one path, Tocar, which sounds a key through the
 * shared voices and then shows it pressed. OnWake connects both sources, and OnEnable fits the
 * instrument to its space before its entrance. OnDisable silences it and puts the keys back at
 * rest for the next opening.
 */
#include "instruments/instrumento_de_soplo.h"

#include "instruments/cancionero.h"
#include "instruments/efectos.h"
#include "instruments/toque_al_pasar.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Ref;
using platform::Tweens;

void InstrumentoDeSoplo::OnWake() {
  if (Object* o = instrumento.Get()) escalaInstrumento = o->transform().localScale();
  voces = Bocinas(object(), Voces, Prioridad, Apagado, audioFuente.Get());
  ultimoToque.assign(llaves.size(), -1);
  Ref<InstrumentoDeSoplo> yo(this);
  for (std::size_t i = 0; i < llaves.size(); ++i)
    if (platform::Image* img = llaves[i].llave.Get()) {
      const int k = static_cast<int>(i);
      img->object().GetOrAddComponent<ToqueAlPasar>()->alTocar.SubscribeForever([yo, k] {
        if (InstrumentoDeSoplo* s = yo.Get()) s->Tocar(k, SostenerToque, false);
      });
    }
  if (Cancionero* c = object().GetComponent<Cancionero>())
    c->alTocarNota = [yo](int k, float segundos) {
      InstrumentoDeSoplo* s = yo.Get();
      // The key is held for 0.7 of the note, so a note of 0.5 s begins to let go after 0.35 s,
      // before the next one is due.
      if (s && k >= 0 && k < static_cast<int>(s->llaves.size())) s->Tocar(k, SostenerCancion * segundos, true);
    };
}

void InstrumentoDeSoplo::OnEnable() {
  if (AjusteAlHueco* a = ajuste.Get()) {
    const float s = a->Ajustar();
    escalaInstrumento = {s, s, s};
  }
  if (Object* o = instrumento.Get()) Efectos::Asomar(o->transform(), escalaInstrumento);
}

void InstrumentoDeSoplo::OnDisable() {
  voces.Callar();
  for (Llave& l : llaves)
    if (platform::Image* img = l.llave.Get()) {
      // The scale tween hangs on the transform and the colour tween on the image, so both are
      // killed before the reset; a live one would overwrite it.
      Tweens::Kill(&img->transform());
      Tweens::Kill(img);
      img->transform().SetLocalScale({1, 1, 1});
      img->SetColor(platform::Color::White());
    }
  ultimoToque.assign(llaves.size(), -1);
}

void InstrumentoDeSoplo::OnDestroy() {
  if (Object* o = instrumento.Get()) Tweens::Kill(&o->transform());
  for (Llave& l : llaves)
    if (platform::Image* img = l.llave.Get()) {
      Tweens::Kill(&img->transform());
      Tweens::Kill(img);
    }
  voces.Callar();
}

void InstrumentoDeSoplo::Tocar(int i, float sostener, bool cancion) {
  if (i < 0 || i >= static_cast<int>(llaves.size())) return;
  const std::size_t k = static_cast<std::size_t>(i);
  if (ultimoToque.size() != llaves.size()) ultimoToque.assign(llaves.size(), -1);
  const double ahora = platform::Time::RealTime();
  // With a guard of 0.06 s, a touch 0.04 s after the last note is dropped without moving the
  // stored time. Song notes skip the check but still store their time, so a touch right behind one
  // can be dropped.
  if (!cancion && ultimoToque[k] >= 0 && ahora - ultimoToque[k] < repiqueMinimo) return;
  ultimoToque[k] = ahora;
  voces.Tocar(llaves[k].nota, 1, 1);
  platform::Image* img = llaves[k].llave.Get();
  if (!img) return;
  Tweens::Kill(&img->transform());
  Tweens::Kill(img);
  img->transform().SetLocalScale({escalaHundida, escalaHundida, escalaHundida});
  img->SetColor({colorHundida, colorHundida, colorHundida, 1});
  // The delay is the hold: the key stays small and dark for sostener seconds, then springs back
  // slightly past full size and settles.
  Tweens::Scale(img->transform(), 1, 0.18f).SetEase(platform::Ease::OutBack).SetDelay(sostener).SetRealTime();
  platform::UiTweens::Colour(*img, platform::Color::White(), 0.2f).SetDelay(sostener).SetRealTime();
}

}  // namespace Fenlora::Instrumentos
