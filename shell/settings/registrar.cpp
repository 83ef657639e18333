/*
 * Stores the window's builder under the name that Abrir later looks up, and has Reiniciar run as
 * an engine start hook.
 */
#include "shell/settings/registrar.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/io/templates.h"
#include "shell/settings/ventana_configuracion.h"

namespace Fenlora::Config {

void Registrar() {
  platform::Templates::Register(std::string(VentanaConfiguracion::Plantilla), ConstruirPlantilla);
  platform::Engine::AddStartHook("Fenlora.Config.VentanaConfiguracion", [] { VentanaConfiguracion::Reiniciar(); });
}

}  // namespace Fenlora::Config
