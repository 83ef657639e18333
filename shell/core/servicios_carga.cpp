/*
 * Registers the loading screen's window template and supplies the builder behind it. InstalarCarga
 * only stores the builder; the art and sound are loaded when the builder runs, from the options it
 * captured. The engine-start hooks clear static state, which would otherwise outlive the objects
 * it refers to.
 */
#include "shell/core/servicios_carga.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/io/templates.h"
#include "platform/resources/resources.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/pantalla_carga.h"

namespace Fenlora {

platform::Object* ArmarPlantillaCarga(platform::Object* padre, const PlantillaCarga& plantilla) {
  platform::Object* obj = platform::CreateUiObject(std::string(UI::PantallaCarga::Plantilla), padre);
  auto* pantalla = obj->AddComponent<UI::PantallaCarga>();
  pantalla->estrellita = platform::Resources::LoadSprite("PantallaCarga/estrellita");
  pantalla->sonidoCarga = platform::Resources::LoadClip("PantallaCarga/sonido-carga");
  if (plantilla.muneco) {
    pantalla->munecoCuerpo = platform::Resources::LoadSprite("PantallaCarga/muneco-cuerpo");
    pantalla->munecoBrazo = platform::Resources::LoadSprite("PantallaCarga/muneco-brazo");
  }
  return obj;
}

void InstalarCarga(const PlantillaCarga& plantilla) {
  // Captured by value because the builder runs after this call returns, when a defaulted argument
  // no longer exists.
  platform::Templates::Register(std::string(UI::PantallaCarga::Plantilla),
                                [plantilla](platform::Object* padre) { return ArmarPlantillaCarga(padre, plantilla); });
  platform::Engine::AddStartHook("Fenlora.PantallaCarga", [] { UI::PantallaCarga::Reiniciar(); });
  platform::Engine::AddStartHook("Fenlora.MusicaDelMenu", [] { Main::MusicaDelMenu::Reiniciar(); });
}

}  // namespace Fenlora
