/*
 * Keeps an object scaled uniformly to fit its parent, recomputing only when the parent's size
 * changes.
 */
#include "games/frame/escala_juego.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace Fenlora::Juegos {

void EscalaJuego::Ajustar() {
  platform::Object* padre = object().parent();
  platform::RectTransform* rect = padre ? platform::RectOf(padre) : nullptr;
  if (!rect) return;
  platform::Vec2 tam = rect->rect().size();
  if ((tam - visto).SqrLength() < 1e-10f) return;
  visto = tam;
  if (tam.x <= 0 || tam.y <= 0) return;
  // A parent of 591 x 2128 gives min(0.5, 1, 4) = 0.5.
  float k = std::min({tam.x / Diseno.x, tam.y / Diseno.y, EscalaMaxima});
  transform().SetLocalScale({k, k, 1});
}

}  // namespace Fenlora::Juegos
