// The framed games' pointer relay: press, drag and release of one finger, handed to actions.
#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::Juegos {

// A finger that slides off without dragging counts as a release; a drag keeps the press until
// the finger lifts. With sostener set the press is kept until the finger lifts or is cancelled
// whatever happens under it: a piece lifted above the finger on press may slide out from under a
// still finger (the finger then sits on its very edge, where rounding decides), and that is no
// release. The relay follows one finger at a time: while a press is under way, the other fingers'
// presses, drags and releases are ignored.
class Toque : public platform::Component,
              public platform::PointerDownHandler,
              public platform::PointerUpHandler,
              public platform::PointerExitHandler,
              public platform::DragHandler {
 public:
  using Accion = std::function<void(platform::PointerEventData&)>;

  Accion alApretar;  // press
  Accion alSoltar;   // release, or the finger left without dragging
  Accion alMover;    // drag (also without a press under way)
  // Keep the press until the finger lifts or is cancelled (set by every drag that lifts its piece).
  bool sostener = false;
  // A press is under way.
  bool abajo = false;
  // The finger of the press under way (valid while abajo).
  int dedo = 0;

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  void OnPointerExit(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;

 private:
  void Soltar(platform::PointerEventData& e);
};

}  // namespace Fenlora::Juegos
