/*
 * Keeps a ring of audio sources: Crear fills it and rewinds the turn index, and Sonar plays on the
 * source at that index.
 */
#include "shell/ui/ronda_de_voces.h"

namespace Fenlora::UI {

void RondaDeVoces::Crear(platform::AudioSource* base, int cuantas) {
  fuentes.clear();
  siguiente = 0;
  if (!base) return;
  fuentes.push_back(base);
  for (int i = 1; i < cuantas; ++i) {
    auto* v = base->object().AddComponent<platform::AudioSource>();
    v->SetPlayOnWake(false);
    v->SetOutputGroup(base->outputGroup());
    v->SetVolume(base->volume());
    v->SetSpatialBlend(base->spatialBlend());
    fuentes.push_back(v);
  }
}

void RondaDeVoces::Sonar(const platform::SharedClip& clip, float tono, float volumen) {
  if (fuentes.empty() || !clip) return;
  platform::AudioSource* v = fuentes[static_cast<std::size_t>(siguiente) % fuentes.size()].Get();
  // The turn passes before the voice is checked, so a destroyed voice costs one silent note and
  // does not block the ring. Three voices go 0, 1, 2, 0.
  siguiente = (siguiente + 1) % static_cast<int>(fuentes.size());
  if (!v) return;
  v->SetPitch(tono);
  v->PlayOneShot(clip, volumen);
}

}  // namespace Fenlora::UI
