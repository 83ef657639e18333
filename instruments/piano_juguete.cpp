/*
 * Plays keys from touches and from the song book, giving each key its own set of voices at the
 * same index in voces. Sound and pressed look are separate steps, Sonar and Hundir, so a song can
 * choose its own hold while TocarTecla joins them for touches. The grave flag is shared by both
 * sources and read at the moment a note starts. Opening and closing the piano both return it to
 * normal pitch.
 */
#include "instruments/piano_juguete.h"

#include "instruments/cancionero.h"
#include "instruments/efectos.h"
#include "instruments/toque_al_pasar.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Ref;
using platform::Tweens;

void PianoJuguete::OnWake() {
  if (Object* p = piano.Get()) escalaPiano = p->transform().localScale();
  voces.clear();
  // Voices are built per key, so striking one key cannot cut off the ringing of another. The list
  // is cleared first to keep its indices in step with teclas.
  for (std::size_t i = 0; i < teclas.size(); ++i)
    voces.emplace_back(object(), VocesPorTecla, Prioridad, Apagado, audioFuente.Get());
  Ref<PianoJuguete> yo(this);
  for (std::size_t i = 0; i < teclas.size(); ++i)
    if (platform::Image* img = teclas[i].tecla.Get()) {
      const int k = static_cast<int>(i);
      img->object().GetOrAddComponent<ToqueAlPasar>()->alTocar.SubscribeForever([yo, k] {
        if (PianoJuguete* p = yo.Get()) p->TocarTecla(k);
      });
    }
  if (Cancionero* c = object().GetComponent<Cancionero>())
    c->alTocarNota = [yo](int k, float segundos) {
      PianoJuguete* p = yo.Get();
      if (!p || k < 0 || k >= static_cast<int>(p->teclas.size())) return;
      p->Sonar(k);
      p->Hundir(k, SostenerCancion * segundos);
    };
  if (Object* b = botonGrave.Get()) {
    auto* t = b->GetOrAddComponent<ToqueAlPasar>();
    // Without this, a finger sliding from the keys over the button would flip the mode by
    // accident.
    t->soloAlPresionar = true;
    t->alTocar.SubscribeForever([yo] {
      if (PianoJuguete* p = yo.Get()) p->CambiarGrave();
    });
  }
}

void PianoJuguete::OnEnable() {
  if (AjusteAlHueco* a = ajuste.Get()) {
    const float s = a->Ajustar();
    escalaPiano = {s, s, s};
  }
  if (Object* p = piano.Get()) Efectos::Asomar(p->transform(), escalaPiano);
  // Each opening starts at normal pitch, with the halo hidden to match.
  grave = false;
  if (platform::Image* e = estelaGrave.Get()) e->object().SetActive(false);
}

void PianoJuguete::OnDisable() {
  for (Bocinas& b : voces) b.Callar();
  for (Tecla& t : teclas)
    if (platform::Image* img = t.tecla.Get()) Soltar(*img);
  grave = false;
  if (platform::Image* e = estelaGrave.Get()) {
    Tweens::Kill(&e->transform());
    e->object().SetActive(false);
  }
}

void PianoJuguete::OnDestroy() {
  if (Object* p = piano.Get()) Tweens::Kill(&p->transform());
  for (Tecla& t : teclas)
    if (platform::Image* img = t.tecla.Get()) {
      Tweens::Kill(&img->transform());
      Tweens::Kill(img);
    }
  if (Object* b = botonGrave.Get()) Tweens::Kill(&b->transform());
  if (platform::Image* e = estelaGrave.Get()) Tweens::Kill(&e->transform());
  for (Bocinas& b : voces) b.Callar();
}

void PianoJuguete::Sonar(int i) {
  // voces is sized in OnWake, so keys added to teclas later have no voices and are refused here.
  if (i < 0 || i >= static_cast<int>(teclas.size()) || i >= static_cast<int>(voces.size())) return;
  voces[static_cast<std::size_t>(i)].Tocar(teclas[static_cast<std::size_t>(i)].nota, 1, grave ? TonoGrave : 1);
}

void PianoJuguete::Soltar(platform::Image& tecla) {
  Tweens::Kill(&tecla.transform());
  Tweens::Kill(&tecla);
  tecla.transform().SetLocalScale({1, 1, 1});
  tecla.SetColor(platform::Color::White());
}

void PianoJuguete::Hundir(int i, float sostener) {
  if (i < 0 || i >= static_cast<int>(teclas.size())) return;
  platform::Image* img = teclas[static_cast<std::size_t>(i)].tecla.Get();
  if (!img) return;
  // An earlier press may still have its release waiting on a delay; left alive, it would lift the
  // key in the middle of this press.
  Tweens::Kill(&img->transform());
  Tweens::Kill(img);
  img->transform().SetLocalScale({1, 0.95f, 1});
  img->SetColor({colorHundida, colorHundida, colorHundida, 1});
  // For a touch, the hold is 0.12 s, so the key is back at full height after 0.27 s and white
  // again after 0.32 s.
  Tweens::Scale(img->transform(), 1, 0.15f).SetDelay(sostener).SetRealTime();
  platform::UiTweens::Colour(*img, platform::Color::White(), 0.2f).SetDelay(sostener).SetRealTime();
}

void PianoJuguete::TocarTecla(int i) {
  Sonar(i);
  Hundir(i, SostenerToque);
}

void PianoJuguete::CambiarGrave() {
  grave = !grave;
  if (Object* b = botonGrave.Get()) Efectos::Punzar(b->transform(), 0.12f, 0.3f);
  platform::Image* e = estelaGrave.Get();
  if (!e) return;
  // Stops the halo's running tween before either branch, so quick toggles do not leave two
  // animations pulling on it.
  Tweens::Kill(&e->transform());
  if (grave)
    Efectos::Aparecer(e->object(), 1.1f, 0.6f);
  else
    Efectos::Ocultar(e->object());
}

}  // namespace Fenlora::Instrumentos
