/*
 * Waking looks up the scaled ancestor and its parent once; each later update derives the visible
 * half-width from them and moves the element only when that changes.
 */
#include "nail_salon/orilla.h"

#include <algorithm>

#include "platform/core/math.h"
#include "platform/ui/image.h"
#include "shell/ui/escalar_diseno.h"
#include "shell/ui/formas_una.h"

namespace Fenlora::Unas {

void AOrilla::OnWake() {
  rect_ = platform::RectOf(&object());
  // The nearest scaled ancestor wins; without one both references stay empty and updates do
  // nothing.
  for (platform::Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->object().GetComponent<UI::EscalarDiseno>()) {
      contenido_ = &t->object();
      if (platform::Transform* p = t->parent()) juego_ = &p->object();
      break;
    }
  }
}

void AOrilla::OnAfterUpdate() {
  platform::Object* contenido = contenido_.Get();
  platform::Object* juego = juego_.Get();
  if (!rect_ || !contenido || !juego) return;
  const platform::RectTransform* rc = platform::RectOf(contenido);
  const platform::RectTransform* rj = platform::RectOf(juego);
  if (!rc || !rj) return;
  // Dividing by the scale gives content units: width 1200 at scale 0.5 yields h = 1200.
  const float h = rj->rect().width / std::max(contenido->transform().localScale().x, 0.0001f) * 0.5f;
  // OnEnable's -1 never matches a real half-width, forcing placement again.
  if (platform::Approximately(h, anchoVisto_)) return;
  anchoVisto_ = h;
  const platform::Vec2 p = rect_->anchoredPosition();
  // Content wider than the view keeps its own edge.
  rect_->SetAnchoredPosition({(std::max(h, rc->rect().width * 0.5f) - margen) * static_cast<float>(lado), p.y});
}

void PanelRedondo::OnWake() {
  auto* img = GetComponent<platform::Image>();
  if (!img) return;
  img->SetSprite(FormasUna::Redondo());
  img->SetType(platform::Image::Type::Sliced);
  img->SetPixelsPerUnitMultiplier(FormasUna::Multiplicador(radio > 0 ? radio : 0));
}

}  // namespace Fenlora::Unas
