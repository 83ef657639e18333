// A touch trigger that also fires when a pressed finger slides onto the element.
#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::UI {

class AlTocar : public platform::Component, public platform::PointerDownHandler, public platform::PointerEnterHandler {
 public:
  // Raises alTocar unless inactive or within pausa seconds (real time) of the last firing.
  void Activar();

  void OnPointerDown(platform::PointerEventData& e) override;
  // Fires only when alDeslizar is set and the pointer is a touch or the mouse button is held.
  void OnPointerEnter(platform::PointerEventData& e) override;

  // Also fire when a pressed finger slides onto the element.
  bool alDeslizar = true;
  // Seconds without a second firing: a touch delivers enter and press together.
  float pausa = 0.3f;
  // Real time of the last firing.
  double ultimo = -10;
  platform::Event<> alTocar;
};

}  // namespace Fenlora::UI
