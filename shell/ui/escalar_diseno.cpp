/*
 * Ajustar records the parent's size with each fit, and OnAfterUpdate compares against that record
 * to refit only on a change.
 */
#include "shell/ui/escalar_diseno.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {

void EscalarDiseno::Ajustar() {
  platform::RectTransform* padre = platform::RectOf(object().parent());
  if (!padre) return;
  // Stored before the area check, so an empty parent is not retried until its size changes.
  tamanoPadre = padre->rect().size();
  if (tamanoPadre.x <= 0 || tamanoPadre.y <= 0) return;
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta(tamanoDiseno);
  rt.SetAnchoredPosition({0, 0});
  // A design axis without length does not constrain (no division by zero, no mirrored scale).
  float escala = escalaMaxima;
  if (tamanoDiseno.x > 0) escala = std::min(escala, tamanoPadre.x / tamanoDiseno.x);
  if (tamanoDiseno.y > 0) escala = std::min(escala, tamanoPadre.y / tamanoDiseno.y);
  rt.SetLocalScale({escala, escala, 1});
}

void EscalarDiseno::OnAfterUpdate() {
  platform::RectTransform* padre = platform::RectOf(object().parent());
  if (!padre) return;
  if ((padre->rect().size() - tamanoPadre).SqrLength() >= 1e-10f) Ajustar();
}

}  // namespace Fenlora::UI
