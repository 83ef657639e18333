/*
 * Funnels presses and slides into Activar, which stamps the shared time before raising the event,
 * so a listener that calls back within a positive pausa is ignored.
 */
#include "shell/ui/al_tocar.h"

#include "platform/core/input.h"
#include "platform/core/time.h"

namespace Fenlora::UI {

void AlTocar::Activar() {
  if (!isActiveAndEnabled()) return;
  double ahora = platform::Time::RealTime();
  if (ahora - ultimo < pausa) return;
  ultimo = ahora;
  alTocar.Raise();
}

void AlTocar::OnPointerDown(platform::PointerEventData&) { Activar(); }

void AlTocar::OnPointerEnter(platform::PointerEventData& e) {
  if (!alDeslizar) return;
  if (e.IsTouch() || platform::Input::MouseHeld()) Activar();
}

}  // namespace Fenlora::UI
