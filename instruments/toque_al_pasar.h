// A key's touch trigger: fires when pressed, and when a pressed finger (or the held mouse button)
// slides onto it, at most once per press and frame, so a child can play keys by sliding across them.
#pragma once
#include <cstdint>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace Fenlora::Instrumentos {

class ToqueAlPasar : public platform::Component,
                     public platform::PointerDownHandler,
                     public platform::PointerEnterHandler {
 public:
  // Fire only on a press, not when a finger slides in.
  bool soloAlPresionar = false;
  // Raised when the key is played.
  platform::Event<> alTocar;
  // Frame number of the last firing (-1: never).
  std::int64_t ultimoCuadro = -1;

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerEnter(platform::PointerEventData& e) override;
};

}  // namespace Fenlora::Instrumentos
