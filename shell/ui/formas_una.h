// The shared rounded sprite made in code: a 128 x 128 white disc with 9-slice borders of 62,
// drawn sliced so that any rectangle gets round corners.
#pragma once
#include <string_view>

#include "platform/render/sprite.h"

namespace Fenlora::Unas {

class FormasUna {
 public:
  static constexpr int Lado = 128;    // texture side, pixels
  static constexpr float Borde = 62;  // 9-slice border on every side, pixels
  static constexpr std::string_view Nombre = "redondo-unas";

  // The rounded sprite, made on first use and kept for the run.
  [[nodiscard]] static const platform::Sprite& Redondo();
  // Pixels-per-unit multiplier of a sliced image for corners of radio canvas units: 62 / radio,
  // and 1 (corners of 62) for a radius of 0 or less.
  [[nodiscard]] static float Multiplicador(float radio) { return radio > 0 ? Borde / radio : 1.f; }
  // Engine start: forgets the sprite.
  static void Reiniciar() { redondo = {}; }

 private:
  inline static platform::Sprite redondo;
};

}  // namespace Fenlora::Unas
