// Fits a panel of a fixed design size into its parent: centred, scaled uniformly to fit, capped.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Fenlora::UI {

class EscalarDiseno : public platform::Component {
 public:
  // Centres the object in its parent rectangle at the design size and scales it by the smallest
  // of the width ratio, the height ratio and escalaMaxima. Nothing without a parent rectangle or
  // while the parent has no area.
  void Ajustar();

  // Design size in canvas units.
  platform::Vec2 tamanoDiseno{892, 1841};
  float escalaMaxima = 3;
  // Parent size seen at the last fit.
  platform::Vec2 tamanoPadre{};

 protected:
  void OnEnable() override { Ajustar(); }
  // Fits again once the parent's size changed since the last fit.
  void OnAfterUpdate() override;
};

}  // namespace Fenlora::UI
