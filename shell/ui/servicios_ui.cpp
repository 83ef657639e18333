/*
 * Runs the core registration first, then adds start hooks for the tap sound and the rounded
 * sprite, under the same names Registrar uses.
 */
#include "shell/ui/servicios_ui.h"

#include "platform/core/engine.h"
#include "shell/core/servicios.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::UI {

void InstalarServicios() {
  Fenlora::InstalarServicios();
  platform::Engine::AddStartHook("Fenlora.UI.SonidoBoton", [] { SonidoBoton::Reiniciar(); });
  platform::Engine::AddStartHook("Fenlora.Unas.FormasUna", [] { Unas::FormasUna::Reiniciar(); });
}

}  // namespace Fenlora::UI
