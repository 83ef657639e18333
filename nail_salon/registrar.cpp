#include "nail_salon/registrar.h"

#include <string>

#include "nail_salon/escena_unas.h"
#include "nail_salon/pincel_una.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace Fenlora::Unas {

void Registrar() {
  platform::Scenes::Register(std::string(NombreEscena), ConstruirEscena);
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  platform::Engine::AddStartHook("unas", [] { PincelUna::Reiniciar(); });
  // The painted layers go up once per frame, after every stroke of the frame and before drawing.
  platform::Engine::AddPhaseHook(
      platform::FramePhase::Layout, [] { PincelUna::SubirCapas(); }, -100);
}

}  // namespace Fenlora::Unas
