/*
 * Filters pointer events down to one finger: a press latches its id, and other fingers' events are
 * dropped until Soltar clears it.
 */
#include "games/frame/toque.h"

namespace Fenlora::Juegos {

void Toque::OnPointerDown(platform::PointerEventData& e) {
  if (abajo && e.pointerId != dedo) return;  // a second finger does not restart the first one's hold
  abajo = true;
  dedo = e.pointerId;
  if (alApretar) alApretar(e);
}

void Toque::OnPointerUp(platform::PointerEventData& e) {
  if (abajo && e.pointerId == dedo) Soltar(e);
}

void Toque::OnPointerExit(platform::PointerEventData& e) {
  if (abajo && e.pointerId == dedo && !e.dragging && !sostener) Soltar(e);
}

void Toque::OnDrag(platform::PointerEventData& e) {
  if (abajo && e.pointerId != dedo) return;
  if (alMover) alMover(e);
}

void Toque::Soltar(platform::PointerEventData& e) {
  // Cleared before the callback, so the lift that follows an exit finds no press to release.
  abajo = false;
  if (alSoltar) alSoltar(e);
}

}  // namespace Fenlora::Juegos
