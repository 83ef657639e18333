/*
 * Makes the instruments scene available by name and has the entrance memory reset through an
 * engine start hook.
 */
#include "instruments/registrar.h"

#include <string>

#include "instruments/entrada_de_botones.h"
#include "instruments/escena_instrumentos.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace Fenlora::Instrumentos {

void Registrar() {
  // Guards the hook alone; the scene is registered again on every call.
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    platform::Engine::AddStartHook("instrumentos", [] { EntradaDeBotones::Reiniciar(); });
  }
  platform::Scenes::Register(std::string(NombreEscena), ConstruirEscena);
}

}  // namespace Fenlora::Instrumentos
