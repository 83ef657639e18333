#include "shell/core/registrar.h"

#include "platform/core/engine.h"
#include "shell/core/ficha_app.h"
#include "shell/core/musica_global.h"
#include "shell/core/servicios_carga.h"

namespace Fenlora {

void Registrar() {
  // Idioma keeps no state besides its event, whose listeners go with their components.
  platform::Engine::AddStartHook("Fenlora.FichaApp", [] { FichaApp::Reiniciar(); });
  platform::Engine::AddStartHook("Fenlora.MusicaGlobal", [] { MusicaGlobal::Reiniciar(); });
  InstalarCarga();
}

}  // namespace Fenlora
