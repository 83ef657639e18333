// A round-robin pool of voices: quick notes of one clip overlap on their own sources instead of
// cutting each other. The home entrance's notes use it; so can any screen that plays runs of notes.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/ref.h"

namespace Fenlora::UI {

class RondaDeVoces {
 public:
  // The pool: base as the first voice and cuantas - 1 new sources on base's object, with its
  // output group, volume and spatial blend. Empty without base. Replaces an earlier pool.
  void Crear(platform::AudioSource* base, int cuantas);
  // Plays clip once on the next voice at pitch tono and volume volumen; nothing without voices or
  // clip, and a voice that is gone is skipped over silently.
  void Sonar(const platform::SharedClip& clip, float tono, float volumen);

  // The voices in turn order (read-only to callers).
  std::vector<platform::Ref<platform::AudioSource>> fuentes;
  int siguiente = 0;  // index of the next voice
};

}  // namespace Fenlora::UI
