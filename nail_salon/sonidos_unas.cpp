/*
 * Plays sounds by name on audio sources added to the component's own object. The static calls go
 * through the instance registered on waking and do nothing when there is none. One-shots take a
 * fixed ring of sources in turn, while a looping name gets a source of its own at its first
 * request. Each loop request stores its time, and the frame update stops a loop whose last request
 * is too old.
 */
#include "nail_salon/sonidos_unas.h"

#include <algorithm>

#include "platform/core/time.h"

namespace Fenlora::Unas {

void SonidosUnas::OnWake() {
  actual = platform::Ref<SonidosUnas>(this);
  const std::size_t n = std::min(nombres.size(), clips.size());
  // Null clips and unpaired names are skipped; of two equal names the later clip wins.
  for (std::size_t i = 0; i < n; ++i)
    if (clips[i]) porNombre_.insert_or_assign(nombres[i], clips[i]);
  for (auto& b : bocinas_) {
    b = object().AddComponent<platform::AudioSource>();
    b->SetPlayOnWake(false);
    b->SetSpatialBlend(0);
  }
}

void SonidosUnas::Tocar(std::string_view nombre, float volumen, float tono, bool repetido) {
  if (SonidosUnas* s = Actual()) s->Sonar(nombre, volumen, tono, repetido);
}

void SonidosUnas::Continuo(std::string_view nombre, float volumen) {
  if (SonidosUnas* s = Actual()) s->SonarContinuo(nombre, volumen);
}

void SonidosUnas::Sonar(std::string_view nombre, float volumen, float tono, bool repetido) {
  auto it = porNombre_.find(nombre);
  if (it == porNombre_.end()) return;
  if (repetido) {
    const double ahora = platform::Time::RealTime();
    auto u = ultimo_.find(nombre);
    // With separacion at 0.18, a repeat 0.10 s after the last play is dropped without moving the
    // stored time, so steady requests still sound.
    if (u != ultimo_.end() && ahora - u->second < separacion) return;
    if (u == ultimo_.end())
      ultimo_.emplace(std::string(nombre), ahora);
    else
      u->second = ahora;
  }
  platform::AudioSource* b = bocinas_[static_cast<std::size_t>(turno_)];
  if (!b) return;
  b->SetPitch(tono);
  b->PlayOneShot(it->second, volumen);
  // Advances only after a real play, so a source gets a new pitch only once the other five have
  // played.
  turno_ = (turno_ + 1) % Bocinas;
}

void SonidosUnas::SonarContinuo(std::string_view nombre, float volumen) {
  auto it = porNombre_.find(nombre);
  if (it == porNombre_.end()) return;
  auto c = continuos_.find(nombre);
  if (c == continuos_.end()) {
    auto* f = object().AddComponent<platform::AudioSource>();
    f->SetPlayOnWake(false);
    f->SetSpatialBlend(0);
    f->SetLoop(true);
    f->SetClip(it->second);
    c = continuos_.emplace(std::string(nombre), f).first;
  }
  c->second->SetVolume(volumen);
  if (!c->second->isPlaying()) c->second->Play();
  pedido_.insert_or_assign(std::string(nombre), platform::Time::RealTime());
}

platform::AudioSource* SonidosUnas::ContinuoDe(std::string_view nombre) const {
  auto c = continuos_.find(nombre);
  return c == continuos_.end() ? nullptr : c->second;
}

void SonidosUnas::OnUpdate() {
  const double ahora = platform::Time::RealTime();
  for (auto& [nombre, fuente] : continuos_) {
    if (!fuente->isPlaying()) continue;
    auto p = pedido_.find(nombre);
    // At 60 frames a second this is about nine frames without a request. The source stays in the
    // map for the next one.
    if (p == pedido_.end() || ahora - p->second > CallarDespues) fuente->Stop();
  }
}

void SonidosUnas::OnDisable() {
  for (auto& [nombre, fuente] : continuos_) fuente->Stop();
}

void SonidosUnas::OnDestroy() {
  // A newer player may have registered itself since; then it stays the current one.
  if (actual == this) actual = {};
}

}  // namespace Fenlora::Unas
