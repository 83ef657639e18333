// A pool of voices on one object that plays notes in rotation, so a fast repeat does not cut the
// ringing note short: with n voices a note rings until n - 1 further notes have started, then
// fades over `apagado` seconds (real time) instead of being cut.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Fenlora::Instrumentos {

class Bocinas {
 public:
  Bocinas() = default;
  // cuantas sources on dueno: not playing on wake, priority prioridad (0 most important, 256
  // least), 2D, routed to modelo's output group when there is a modelo.
  Bocinas(platform::Object& dueno, int cuantas, int prioridad, float apagado,
          const platform::AudioSource* modelo = nullptr);

  // Plays clip at volumen (0..1) and pitch tono on the voice at turno; the voice the next note
  // will take starts fading when the pool has more than one. Nothing without a clip.
  void Tocar(const platform::SharedClip& clip, float volumen, float tono);
  // Every playing voice fades to 0 over segundos and stops.
  void Apagar(float segundos);
  // Every voice stops at once, fades included.
  void Callar();

  std::vector<platform::Ref<platform::AudioSource>> fuentes;
  float apagado = 0;
  int turno = 0;

 private:
  static void Desvanecer(platform::AudioSource& fuente, float segundos);
};

}  // namespace Fenlora::Instrumentos
