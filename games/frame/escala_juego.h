// Fits the design rectangle of a framed game (1182 x 2128 design units) into its parent area.
#pragma once
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace Fenlora::Juegos {

class EscalaJuego : public platform::Component {
 public:
  static constexpr platform::Vec2 Diseno{1182, 2128};
  static constexpr float EscalaMaxima = 4;

  // When the parent rectangle's size changed since the last fit: scales the object uniformly by
  // the smallest of the width ratio, the height ratio and 4. Nothing without a parent rectangle
  // or while the parent has no area.
  void Ajustar();

  // The parent size seen at the last fit.
  platform::Vec2 visto{};

 protected:
  // Also fitted as soon as it is made, so a builder reads the right placement at once.
  void OnEnable() override { Ajustar(); }
  void OnFirstFrame() override { Ajustar(); }
  void OnAfterUpdate() override { Ajustar(); }
};

}  // namespace Fenlora::Juegos
