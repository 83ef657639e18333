// Makes any button open the settings window.
#pragma once
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace Fenlora::Config {

class BotonConfiguracion : public platform::Component {
 public:
  using Requires = platform::RequiredComponents<platform::Button>;

 protected:
  // Adds VentanaConfiguracion::Abrir to its button's clicks.
  void OnWake() override;
};

}  // namespace Fenlora::Config
