// A text that holds its three languages, shows the current one and repaints on a language change.
#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/text/text.h"

namespace Fenlora::UI {

class TextoTraducido : public platform::Component {
 public:
  using Requires = platform::RequiredComponents<platform::Text>;

  // The current language's text: Idioma::T(es, en, pt).
  [[nodiscard]] std::string Texto() const;
  // Writes Texto into the text component, finding it on this object the first time.
  // NOTE: set in code after the component is enabled, the texts show at the next Pintar.
  void Pintar();

  std::string es, en, pt;
  // The text component written to; found on the same object at the first paint when not set.
  platform::Ref<platform::Text> texto;

 protected:
  // Subscribes Pintar to Idioma::alCambiar and paints at once.
  void OnEnable() override;
  void OnDisable() override { suscripcion.Reset(); }

 private:
  platform::Subscription suscripcion;
};

}  // namespace Fenlora::UI
