// A coin counter placed with a scene: shows the balance on a label and its shadow, and punches
// the coin icon whenever the balance grows while it is shown.
#pragma once
#include "platform/core/object.h"
#include "platform/text/text.h"

namespace Fenlora {

class ContadorMonedas : public platform::Component {
 public:
  // Set with the scene; each may be left empty.
  platform::Ref<platform::Text> texto;
  platform::Ref<platform::Text> sombra;
  platform::Ref<platform::Object> moneda;  // the coin icon

  void Mostrar(int saldo);
  // The balance shown last; -1 before the first display.
  [[nodiscard]] int mostrado() const { return mostrado_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int mostrado_ = -1;
  platform::Subscription suscripcion_;
};

}  // namespace Fenlora
