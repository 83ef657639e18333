/*
 * Plays notes on a ring of audio sources that belong to another object, held here as Refs. Each
 * note takes the voice at turno and moves turno on, and the voice that comes next begins to fade.
 * Fades are tweens that target their source, so a voice's tweens are killed before it is reused,
 * faded again or silenced.
 */
#include "instruments/bocinas.h"

#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos {

using platform::AudioSource;
using platform::Ref;

Bocinas::Bocinas(platform::Object& dueno, int cuantas, int prioridad, float apagado_, const AudioSource* modelo)
    : apagado(apagado_) {
  for (int i = 0; i < cuantas; ++i) {
    AudioSource* a = dueno.AddComponent<AudioSource>();
    a->SetPlayOnWake(false);
    a->SetPriority(prioridad);
    a->SetSpatialBlend(0);
    if (modelo) a->SetOutputGroup(modelo->outputGroup());
    fuentes.emplace_back(a);
  }
}

void Bocinas::Desvanecer(AudioSource& fuente, float segundos) {
  // The tween holds a Ref, so a source destroyed in mid-fade is skipped.
  Ref<AudioSource> f(&fuente);
  platform::Tweens::To([f] { return f ? f->volume() : 0.0f; },
                       [f](float v) {
                         if (AudioSource* a = f.Get()) a->SetVolume(v);
                       },
                       0.0f, segundos)
      .SetEase(platform::Ease::Linear)
      .SetRealTime()
      .SetTarget(&fuente)
      .OnComplete([f] {
        if (AudioSource* a = f.Get()) a->Stop();
      });
}

void Bocinas::Tocar(const platform::SharedClip& clip, float volumen, float tono) {
  if (!clip || fuentes.empty()) return;
  const int n = static_cast<int>(fuentes.size());
  // turno is public and may be out of range for the pool.
  if (turno < 0 || turno >= n) turno = 0;
  if (AudioSource* a = fuentes[static_cast<std::size_t>(turno)].Get()) {
    // A fade left running would lower the new note's volume and stop it at its end.
    platform::Tweens::Kill(a);
    a->Stop();
    a->SetClip(clip);
    a->SetVolume(volumen);
    a->SetPitch(tono);
    a->Play();
  }
  turno = (turno + 1) % n;
  // With a single voice the next one is the note just started, which must not fade.
  if (n > 1)
    if (AudioSource* siguiente = fuentes[static_cast<std::size_t>(turno)].Get())
      if (siguiente->isPlaying()) {
        platform::Tweens::Kill(siguiente);
        Desvanecer(*siguiente, apagado);
      }
}

void Bocinas::Apagar(float segundos) {
  for (const Ref<AudioSource>& f : fuentes)
    if (AudioSource* a = f.Get())
      if (a->isPlaying()) {
        platform::Tweens::Kill(a);
        Desvanecer(*a, segundos);
      }
}

void Bocinas::Callar() {
  for (const Ref<AudioSource>& f : fuentes)
    if (AudioSource* a = f.Get()) {
      platform::Tweens::Kill(a);
      a->Stop();
    }
}

}  // namespace Fenlora::Instrumentos
