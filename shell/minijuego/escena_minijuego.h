// The controller of a mini-game scene, one per game scene: the scene's only way back to "Main".
// It wires the on-screen back button, watches the back key (a game may veto it to step back
// inside its own screens), tells the game that the scene is being left, offers an interstitial
// chance and starts the covered change to the home scene. It asks for the banner on its first
// frame. The home scene has none.
#pragma once
#include <functional>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "shell/core/escenas.h"

namespace Fenlora {

class EscenaMinijuego : public platform::Component {
 public:
  // The home scene that Regresar loads.
  static constexpr std::string_view Menu = Escenas::Main;

  // The on-screen back button (top left of the game's screen), set before the component wakes;
  // the disc of the transition grows from it. Optional.
  platform::Ref<platform::Button> regresar;
  // True once Regresar started leaving the scene (read-only to callers). It goes back to false
  // only when the change to "Main" did not happen, so the scene can be left again.
  bool saliendo = false;
  // The game's back-key handler: true when it handled the key itself (closed a panel, went back
  // a step), false when the scene may be left. A game that sets it clears it when its controller
  // goes, and only while the slot still holds its own handler.
  std::function<bool()> AlAtras;
  // Raised once, when the scene starts being left (before the interstitial chance).
  platform::Event<> alSalir;

  // A scene's controller on an object of its own named "EscenaMinijuego", with regresar (may be
  // null) set before it wakes.
  static EscenaMinijuego* Crear(platform::Button* regresar = nullptr);

  // The controller of the current scene; null in the home scene and once it was destroyed.
  [[nodiscard]] static EscenaMinijuego* Actual() { return actual.Get(); }

  // Leaves for "Main" behind the loading screen: ignored while leaving or while a scene change
  // runs; otherwise marks leaving, raises alSalir, offers an ad chance and starts the change.
  void Regresar();

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  int clic_ = 0;  // listener id on regresar
  platform::Subscription fallo_;

  inline static platform::Ref<EscenaMinijuego> actual;
};

}  // namespace Fenlora
