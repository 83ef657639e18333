// Fits an instrument into the free part of its parent: the parent less the margins, turned
// elements measured with width and height swapped, never above escalaMaxima.
#pragma once
#include "platform/core/object.h"

namespace Fenlora::Instrumentos {

class AjusteAlHueco : public platform::Component {
 public:
  // Space left free inside the parent, canvas units.
  struct Margen {
    float izquierda = 118, abajo = 96, derecha = 118, arriba = 201;
  };
  Margen margen;
  float escalaMaxima = 3;

  // Scales the element to fit and centres it in the free area; returns the scale used. With an
  // empty free area or an empty element nothing changes and the current x scale is returned.
  float Ajustar();
  // The z angle folded into 0..180 degrees.
  [[nodiscard]] static float Plegar(float grados);
};

}  // namespace Fenlora::Instrumentos
