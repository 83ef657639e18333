/*
 * Builds tweens from a getter, a setter and an end value, all working through the public accessors
 * of the UI object. The lambdas hold a plain pointer to that object and do not keep it alive, so
 * each tween is also tied to it with SetTarget. Changes made through the setters therefore follow
 * the same path as direct calls.
 */
#include "platform/ui/ui_tweens.h"

namespace platform::UiTweens {

// The reference is turned into a pointer so that the lambdas copy an address and do not refer to a
// parameter that ends with this call.
Tween MoveAnchored(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* r = &rt;
  return Tweens::To([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, duration)
      .SetTarget(static_cast<const Transform*>(r));
}

Tween MoveAnchoredX(RectTransform& rt, float to, float duration) {
  RectTransform* r = &rt;
  return Tweens::To([r] { return r->anchoredPosition().x; },
                    [r](float x) {
                      // Reads y afresh at each write, so a MoveAnchoredY tween can run on the same
                      // rect without being overwritten.
                      r->SetAnchoredPosition({x, r->anchoredPosition().y});
                    },
                    to, duration)
      .SetTarget(static_cast<const Transform*>(r));
}

Tween MoveAnchoredY(RectTransform& rt, float to, float duration) {
  RectTransform* r = &rt;
  return Tweens::To([r] { return r->anchoredPosition().y; },
                    [r](float y) {
                      r->SetAnchoredPosition({r->anchoredPosition().x, y});
                    },
                    to, duration)
      .SetTarget(static_cast<const Transform*>(r));
}

Tween SizeDelta(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* r = &rt;
  return Tweens::To([r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, duration)
      .SetTarget(static_cast<const Transform*>(r));
}

Tween PunchAnchored(RectTransform& rt, Vec2 punch, float duration, PunchOptions options) {
  RectTransform* r = &rt;
  return Tweens::Punch([r] { return r->anchoredPosition(); }, [r](Vec2 v) { r->SetAnchoredPosition(v); }, punch,
                       duration, options)
      .SetTarget(static_cast<const Transform*>(r));
}

// Works through the whole colour, so running it together with Colour on one graphic makes both
// write the same value.
Tween Fade(Graphic& g, float alpha, float duration) {
  Graphic* p = &g;
  return Tweens::ToAlpha([p] { return p->color(); }, [p](Color c) { p->SetColor(c); }, alpha, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

Tween Colour(Graphic& g, Color to, float duration) {
  Graphic* p = &g;
  return Tweens::To([p] { return p->color(); }, [p](Color c) { p->SetColor(c); }, to, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* p = &group;
  return Tweens::To([p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, alpha, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

Tween FillAmount(Image& image, float to, float duration) {
  Image* p = &image;
  return Tweens::To([p] { return p->fillAmount(); }, [p](float a) { p->SetFillAmount(a); }, to, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

// Both lambdas measure the bounds again, so the position stays relative to the content's current
// size. A write that moves the content by more than 0.01 units also clears its vertical velocity,
// which ends a glide on that axis.
Tween ScrollVertical(ScrollRect& scroll, float to, float duration) {
  ScrollRect* p = &scroll;
  return Tweens::To([p] { return p->verticalNormalizedPosition(); },
                    [p](float v) { p->SetVerticalNormalizedPosition(v); }, to, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

Tween ScrollHorizontal(ScrollRect& scroll, float to, float duration) {
  ScrollRect* p = &scroll;
  return Tweens::To([p] { return p->horizontalNormalizedPosition(); },
                    [p](float v) { p->SetHorizontalNormalizedPosition(v); }, to, duration)
      .SetTarget(static_cast<const HandleOwner*>(p));
}

}  // namespace platform::UiTweens
