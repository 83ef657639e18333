// Tween shortcuts for UI values, over the generic tweens of platform/tween. Each tween targets
// the object it animates (rect transforms by their transform, graphics and groups by the
// component), so Tweens::Kill on that target stops it and destroying the object kills it.
#pragma once
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform::UiTweens {

// Anchored position (canvas units), whole or one axis.
Tween MoveAnchored(RectTransform& rt, Vec2 to, float duration);
Tween MoveAnchoredX(RectTransform& rt, float to, float duration);
Tween MoveAnchoredY(RectTransform& rt, float to, float duration);
// Size delta (for fixed anchors: the size).
Tween SizeDelta(RectTransform& rt, Vec2 to, float duration);
// Decaying oscillation of the anchored position around where it is.
Tween PunchAnchored(RectTransform& rt, Vec2 punch, float duration, PunchOptions options = {});
// The graphic's colour alpha, or the whole colour.
Tween Fade(Graphic& g, float alpha, float duration);
Tween Colour(Graphic& g, Color to, float duration);
// A canvas group's alpha.
Tween Fade(CanvasGroup& group, float alpha, float duration);
// An image's fill amount (0..1).
Tween FillAmount(Image& image, float to, float duration);
// A scroll view's vertical / horizontal normalised position.
Tween ScrollVertical(ScrollRect& scroll, float to, float duration);
Tween ScrollHorizontal(ScrollRect& scroll, float to, float duration);

}  // namespace platform::UiTweens
