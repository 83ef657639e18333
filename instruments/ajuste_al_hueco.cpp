/*
 * Scales an element evenly so that it fits the free rectangle of its parent, then moves it to that
 * rectangle's centre.
 */
#include "instruments/ajuste_al_hueco.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace Fenlora::Instrumentos {

float AjusteAlHueco::Plegar(float grados) {
  float a = std::fmod(grados, 360.0f);
  // fmod keeps the sign, so -90 becomes 270 here and folds to 90 below.
  if (a < 0) a += 360;
  // A tiny negative angle plus 360 can round to exactly 360.
  if (a >= 360) a = 0;
  return a > 180 ? 360 - a : a;
}

float AjusteAlHueco::Ajustar() {
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  const float actual = rt.localScale().x;
  platform::RectTransform* padre = rt.parentRect();
  if (!padre) return actual;
  const platform::Vec2 p = padre->size();
  const float W = p.x - margen.izquierda - margen.derecha;
  const float H = p.y - margen.abajo - margen.arriba;
  const platform::Vec2 propio = rt.size();
  if (W <= 0 || H <= 0 || propio.x <= 0 || propio.y <= 0) return actual;
  const float angulo = Plegar(rt.localEulerAngles().z);
  const bool girado = angulo > 45 && angulo < 135;
  const float ancho = girado ? propio.y : propio.x;
  const float alto = girado ? propio.x : propio.y;
  const float s = std::min({W / ancho, H / alto, escalaMaxima});
  rt.SetLocalScale({s, s, 1});
  // Half the difference of opposite margins: 96 below and 201 above move the element by -52.5.
  rt.SetAnchoredPosition({(margen.izquierda - margen.derecha) / 2, (margen.abajo - margen.arriba) / 2});
  return s;
}

}  // namespace Fenlora::Instrumentos
