#include "shell/home/registrar.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "shell/ads/admob_manager.h"
#include "shell/core/escenas.h"
#include "shell/home/escena_main.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/home/icono_app.h"
#include "shell/home/iconos_main.h"
#include "shell/home/reproductor_musica.h"

namespace Fenlora::Main {

void Registrar() {
  platform::Engine::AddStartHook("Fenlora.Main.FondoPantalla", [] {
    FondoPantalla::Reiniciar();
    FondoPantalla::DarselosAConfiguracion();
  });
  platform::Engine::AddStartHook("Fenlora.Main.ReproductorMusica", [] { ReproductorMusica::Reiniciar(); });
  // No icon is opening, the entrance has not played.
  platform::Engine::AddStartHook("Fenlora.Main.Iconos", [] {
    IconoApp::Reiniciar();
    IconosMain::Reiniciar();
  });
  platform::Scenes::Register(std::string(Escenas::Main), [] {
    ConstruirMain();
    // The ad manager is placed with the first scene and keeps itself across scene changes.
    AdmobManager::Place();
  });
  platform::Scenes::SetPrefetch(std::string(Escenas::Main), AdelantarMain);
}

}  // namespace Fenlora::Main
