// The home scene's controller: it asks for the banner, plays the home screen's own song when the
// scene gives it one, and opens the music player and the settings window from their dock icons.
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "shell/home/icono_app.h"
#include "shell/home/reproductor_musica.h"

namespace Fenlora::Main {

class MenuMain : public platform::Component {
 public:
  // The home screen's song never starts closer than this to the clip's end (seconds).
  static constexpr double MargenFinal = 0.05;

  // Opens the music player's window when there is a player.
  void AbrirMusica();
  // Opens the settings window.
  void AbrirConfiguracion();
  // Wiring for the scene builder: the dock's music and settings icons, the music source and the
  // player. Clears musicaMenu, so the music comes from the player.
  void Conectar(IconoApp* iconoMusica, IconoApp* iconoConfiguracion, platform::AudioSource* fuente,
                ReproductorMusica* elReproductor);

  // Set with the scene.
  platform::Ref<IconoApp> musica;
  platform::Ref<IconoApp> configuracion;
  platform::Ref<ReproductorMusica> reproductor;
  platform::Ref<platform::AudioSource> fuenteMusica;  // the home screen's music source (none: no music)
  platform::SharedClip musicaMenu;                    // the home screen's own song; none: no song of its own
  float volumenMusica = 0.5f;                         // 0..1

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnAfterUpdate() override;
  void OnDestroy() override;

 private:
  void Anotar();

  platform::Subscription alMusica_, alConfiguracion_;
  // The source's position as last read: it rewinds when disabled, before this component's destroy.
  double posicion_ = 0;
  bool conClip_ = false;
};

}  // namespace Fenlora::Main
