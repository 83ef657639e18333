#include "instruments/toque_al_pasar.h"

#include "platform/core/input.h"
#include "platform/core/time.h"

namespace Fenlora::Instrumentos {

void ToqueAlPasar::OnPointerEnter(platform::PointerEventData& e) {
  if (soloAlPresionar) return;
  // A touch is always pressed; the mouse only while its main button is held.
  if (!e.IsTouch() && !platform::Input::MouseHeld()) return;
  ultimoCuadro = platform::Time::FrameCount();
  alTocar.Raise();
}

void ToqueAlPasar::OnPointerDown(platform::PointerEventData&) {
  // A new touch enters before it presses: the key already sounded in this frame.
  if (ultimoCuadro == platform::Time::FrameCount()) return;
  ultimoCuadro = platform::Time::FrameCount();
  alTocar.Raise();
}

}  // namespace Fenlora::Instrumentos
