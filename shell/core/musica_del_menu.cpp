#include "shell/core/musica_del_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "shell/core/musica_global.h"

namespace Fenlora::Main {

void MusicaDelMenu::Recordar(platform::SharedClip cancion, float volumen) {
  if (cancion != cancionDelMenu) tiempoDelMenu = 0;
  cancionDelMenu = std::move(cancion);
  volumenDelMenu = volumen;
}

void MusicaDelMenu::SiguioEn(float tiempo) { tiempoDelMenu = tiempo; }

MusicaDelMenu* MusicaDelMenu::Poner(platform::Object* donde) {
  if (!donde) return nullptr;
  return donde->GetOrAddComponent<MusicaDelMenu>();
}

void MusicaDelMenu::Reiniciar() {
  cancionDelMenu = nullptr;
  tiempoDelMenu = 0;
  volumenDelMenu = 1;
}

void MusicaDelMenu::Pausar() {
  if (platform::AudioSource* f = fuente.Get()) {
    Anotar();
    f->Pause();
  }
}

void MusicaDelMenu::Seguir() {
  if (platform::AudioSource* f = fuente.Get()) f->UnPause();
}

void MusicaDelMenu::Volumen(float parte, float segundos) {
  factor = platform::Clamp01(parte);
  if (segundos > 0) {
    const platform::AudioSource* f = fuente.Get();
    const float actual = f ? f->volume() : 0.f;
    rapidez = std::max(0.01f, std::fabs(volumenDelMenu * factor - actual) / segundos);
  } else {
    rapidez = 1000;
  }
}

void MusicaDelMenu::OnFirstFrame() {
  if (!cancionDelMenu) return;
  platform::AudioSource* f = object().AddComponent<platform::AudioSource>();
  f->SetPlayOnWake(false);
  f->SetLoop(true);
  f->SetClip(cancionDelMenu);
  f->SetVolume(factor * volumenDelMenu);
  MusicaGlobal::Registrar(f);
  const double hasta = std::max(0.0, cancionDelMenu->length() - MargenFinal);
  posicion = std::min(static_cast<double>(tiempoDelMenu), hasta);
  f->SetTime(posicion);
  f->Play();
  fuente = f;
  propia = f;
}

void MusicaDelMenu::OnUpdate() {
  platform::AudioSource* f = fuente.Get();
  if (!f) return;
  Anotar();
  const float objetivo = volumenDelMenu * factor;
  if (platform::Approximately(f->volume(), objetivo)) return;
  f->SetVolume(platform::MoveTowards(f->volume(), objetivo, rapidez * platform::Time::UnscaledDeltaTime()));
}

// NOTE: a source that is disabled rewinds to 0, so the position is read while it still plays:
// every frame, and here, which runs before the source's own disable when the object goes.
void MusicaDelMenu::OnDisable() { Anotar(); }

void MusicaDelMenu::OnDestroy() {
  if (Propia()) SiguioEn(static_cast<float>(posicion));
}

void MusicaDelMenu::Anotar() {
  const platform::AudioSource* f = Propia();
  if (f && f->enabled() && f->clip()) posicion = f->time();
}

// The source while it is still one of this object's components (a source removed on its own
// leaves the list at once).
platform::AudioSource* MusicaDelMenu::Propia() const {
  if (!propia) return nullptr;
  for (const auto& c : object().components())
    if (c.get() == propia) return propia;
  return nullptr;
}

}  // namespace Fenlora::Main
