/*
 * Ties the kit's Reiniciar functions to engine start, so static references and cached assets from
 * an earlier run are dropped when the engine starts again.
 */
#include "shell/ui/registrar.h"

#include "platform/core/engine.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/sonido_boton.h"
#include "shell/ui/ventana_borrar.h"

namespace Fenlora::UI {

void Registrar() {
  platform::Engine::AddStartHook("Fenlora.UI.SonidoBoton", [] { SonidoBoton::Reiniciar(); });
  platform::Engine::AddStartHook("Fenlora.Unas.FormasUna", [] { Unas::FormasUna::Reiniciar(); });
  platform::Engine::AddStartHook("Fenlora.UI.VentanaBorrar", [] { VentanaBorrar::Reiniciar(); });
}

}  // namespace Fenlora::UI
