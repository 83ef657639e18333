#include "shell/minijuego/escena_minijuego.h"

#include <string>

#include "platform/core/input.h"
#include "platform/ui/rect_transform.h"
#include "shell/ads/anuncios.h"
#include "shell/core/pantalla_carga.h"
#include "shell/settings/ventana_configuracion.h"

namespace Fenlora {

EscenaMinijuego* EscenaMinijuego::Crear(platform::Button* regresar) {
  platform::Object* o = platform::Object::Create("EscenaMinijuego");
  o->SetActive(false);
  auto* e = o->AddComponent<EscenaMinijuego>();
  e->regresar = regresar;
  o->SetActive(true);
  return e;
}

void EscenaMinijuego::OnWake() {
  actual = this;  // the newest controller wins
  if (platform::Button* b = regresar.Get()) {
    // The on-screen button leaves at once: it never asks AlAtras.
    platform::Ref<EscenaMinijuego> yo(this);
    clic_ = b->onClick().AddListener([yo] {
      if (EscenaMinijuego* e = yo.Get()) e->Regresar();
    });
  }
  // A change that did not happen (the load could not start or broke off) must not leave the
  // scene stuck in "leaving", or neither the button nor the back key would work again.
  fallo_ = UI::PantallaCarga::alFallar.Subscribe([this](const std::string& escena) {
    if (saliendo && escena == Menu) saliendo = false;
  });
}

void EscenaMinijuego::OnFirstFrame() { Anuncios::Banner(true); }

void EscenaMinijuego::OnUpdate() {
  if (!platform::Input::BackPressedThisFrame()) return;
  // The settings window closes itself on this same key, also while it is closing.
  if (Config::VentanaConfiguracion::EstaAbierta()) return;
  if (AlAtras && AlAtras()) return;
  Regresar();
}

void EscenaMinijuego::Regresar() {
  if (saliendo || UI::PantallaCarga::Pasando()) return;
  saliendo = true;
  alSalir.Raise();
  Anuncios::Pausa();
  platform::Button* b = regresar.Get();
  UI::PantallaCarga::Cambiar(Menu, {}, b ? platform::RectOf(&b->object()) : nullptr);
}

void EscenaMinijuego::OnDestroy() {
  if (actual == platform::Ref<EscenaMinijuego>(this)) actual.Reset();
  if (platform::Button* b = regresar.Get()) b->onClick().RemoveListener(clic_);
  fallo_.Reset();
}

}  // namespace Fenlora
