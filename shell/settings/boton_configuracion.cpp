/*
 * A click on the button found at wake opens the settings window; without a button nothing is
 * hooked.
 */
#include "shell/settings/boton_configuracion.h"

#include "shell/settings/ventana_configuracion.h"

namespace Fenlora::Config {

void BotonConfiguracion::OnWake() {
  if (auto* boton = GetComponent<platform::Button>())
    boton->onClick().AddListener([] { VentanaConfiguracion::Abrir(); });
}

}  // namespace Fenlora::Config
