/*
 * Reports mask changes to the canvas and answers clip and hit queries. Turning either mask on or
 * off bumps the shared hierarchy stamp and marks an order change; showing or hiding the mask
 * graphic marks only geometry. Hit tests work in the rectangle's own space, so rotation is
 * respected.
 */
#include "platform/ui/mask.h"

#include <algorithm>

#include "platform/ui/detail/ui_internal.h"

namespace platform {

void Mask::SetShowMaskGraphic(bool on) {
  if (on == showMaskGraphic_) return;
  showMaskGraphic_ = on;
  Detail::MarkCanvas(transform(), Detail::ChangeGeometry);
}

bool Mask::IsRaycastLocationValid(Vec2 sp) const {
  return RectUtility::ContainsScreenPoint(EnsureRectTransform(object()), sp);
}

void Mask::OnEnable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}
void Mask::OnDisable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}

// Unlike the hit test, this can exceed the rectangle: a 100 by 100 square turned 45 degrees gives
// bounds about 141 wide.
Rect RectMask2D::WorldClipRect() const {
  auto c = EnsureRectTransform(object()).GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

bool RectMask2D::IsRaycastLocationValid(Vec2 sp) const {
  return RectUtility::ContainsScreenPoint(EnsureRectTransform(object()), sp);
}

void RectMask2D::OnEnable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}
void RectMask2D::OnDisable() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(transform(), Detail::ChangeOrder);
}

}  // namespace platform
