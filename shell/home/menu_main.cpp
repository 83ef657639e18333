/*
 * Starts the home song where it was left and hands its position back when the scene goes. The
 * position is noted after each update while the source is active, and OnDestroy passes on that
 * last note instead of asking the source. The two dock icons reach their windows through
 * subscriptions made on waking and dropped on destroy.
 */
#include "shell/home/menu_main.h"

#include <algorithm>

#include "shell/ads/anuncios.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/settings/ventana_configuracion.h"

namespace Fenlora::Main {

void MenuMain::OnWake() {
  if (IconoApp* m = musica.Get()) alMusica_ = m->alTocar.Subscribe([this] { AbrirMusica(); });
  if (IconoApp* c = configuracion.Get()) alConfiguracion_ = c->alTocar.Subscribe([this] { AbrirConfiguracion(); });
}

void MenuMain::OnFirstFrame() {
  Anuncios::Banner(true);
  platform::AudioSource* f = fuenteMusica.Get();
  if (!f) return;
  // Registered even without a song of its own, since the player may be the one using this source.
  MusicaGlobal::Registrar(f);
  if (!musicaMenu) return;
  Main::MusicaDelMenu::Recordar(musicaMenu, volumenMusica);
  f->SetClip(musicaMenu);
  f->SetLoop(true);
  f->SetVolume(volumenMusica);
  // For a 60 s clip the latest start is 59.95 s; a clip shorter than the margin starts at 0.
  const double hasta = std::max(0.0, musicaMenu->length() - MargenFinal);
  f->SetTime(std::clamp(static_cast<double>(Main::MusicaDelMenu::TiempoDelMenu()), 0.0, hasta));
  f->Play();
}

// After every update, so that a song changed during the frame is the one whose position is kept.
void MenuMain::OnAfterUpdate() { Anotar(); }

void MenuMain::Anotar() {
  const platform::AudioSource* f = fuenteMusica.Get();
  if (!f || !f->isActiveAndEnabled()) return;
  conClip_ = static_cast<bool>(f->clip());
  if (conClip_) posicion_ = f->time();
}

void MenuMain::OnDestroy() {
  if (conClip_) Main::MusicaDelMenu::SiguioEn(static_cast<float>(posicion_));
  alMusica_.Reset();
  alConfiguracion_.Reset();
}

void MenuMain::AbrirMusica() {
  if (ReproductorMusica* r = reproductor.Get()) r->Abrir();
}

void MenuMain::AbrirConfiguracion() { Config::VentanaConfiguracion::Abrir(); }

void MenuMain::Conectar(IconoApp* iconoMusica, IconoApp* iconoConfiguracion, platform::AudioSource* fuente,
                        ReproductorMusica* elReproductor) {
  musica = iconoMusica;
  configuracion = iconoConfiguracion;
  fuenteMusica = fuente;
  reproductor = elReproductor;
  // With no song here, OnFirstFrame stops after registering the source and leaves clip and
  // position alone.
  musicaMenu = nullptr;
}

}  // namespace Fenlora::Main
