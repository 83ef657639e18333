/*
 * Moves a content rect inside a view rect and reports where it stands as a 0..1 position per axis.
 * Drag and wheel handlers place the content directly, while OnAfterUpdate springs it back, glides
 * it on, or learns a velocity from the drag. Both work from viewBounds_ and contentBounds_, kept
 * in the view's local space, so UpdateBounds has to run before CalculateOffset once content or
 * view may have moved. The prev fields hold the last reported state and decide when
 * onValueChanged_ is raised.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "platform/core/time.h"
#include "platform/ui/detail/ui_internal.h"

namespace platform {

namespace {
float& Ax(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Ax(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x: at x = 1 it gives 1 / 2.715, about 0.368. It stays between 0 and 1 for x >=
  // 0, so a long frame cannot blow the step up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // A step that passed the target lands on it; output equals originalTo by then, so the velocity
  // comes out as zero.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  // Grows ever slower and stays below viewSize, which must not be zero: 100 past the edge of a 100
  // unit view gives (1 - 1 / 1.55) * 100, about 35.5.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* v = RectOf(viewport_.Get())) return *v;
  return EnsureRectTransform(object());
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content();
  if (!c) return {};
  auto corners = c->GetWorldCorners();
  Mat4 toView = viewRect().WorldToLocal();
  // Starts inverted so that the first corner sets both ends. Rotated content gets the upright box
  // around its corners.
  Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx = -mn;
  for (const Vec3& w : corners) {
    Vec3 p = toView.MultiplyPoint(w);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  return {(mn + mx) * 0.5f, mx - mn};
}

void ScrollRect::UpdateBounds() const {
  Rect vr = viewRect().rect();
  viewBounds_ = {vr.center(), vr.size()};
  contentBounds_ = ContentBounds();
  RectTransform* c = content();
  if (!c) return;
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vec2 size = contentBounds_.size, pos = contentBounds_.center, pivot = c->pivot();
  // With a view 100 high, content 60 high and pivot y 1, the centre drops by 40 * 0.5 = 20 and the
  // height becomes 100, which leaves the top edge where it was.
  Vec2 excess = viewBounds_.size - size;
  if (excess.x > 0) {
    pos.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.size.x;
  }
  if (excess.y > 0) {
    pos.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.size.y;
  }
  contentBounds_ = {pos, size};
}

// Returns the correction that closes a gap between content and view edge after a further move by
// delta. View 0..100 and content 10..210 give minOffset -10, so x is -10. Gaps within 0.001 count
// as none, which keeps rounding noise from waking the spring.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 mn = contentBounds_.min(), mx = contentBounds_.max();
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    float maxOffset = viewBounds_.max().x - mx.x, minOffset = viewBounds_.min().x - mn.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    float maxOffset = viewBounds_.max().y - mx.y, minOffset = viewBounds_.min().y - mn.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content();
  if (!c) return;
  Vec2 cur = c->anchoredPosition();
  // A locked axis keeps its present value, so drag, wheel and glide cannot move it.
  if (!horizontal) position.x = cur.x;
  if (!vertical) position.y = cur.y;
  if (!(position == cur)) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

// Unlike SetContentAnchoredPosition, this ignores the horizontal and vertical switches. held_
// covers one OnAfterUpdate, so a spot out of bounds can be pulled back by the one after it unless
// it is set again.
void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content();
  if (!c) return;
  c->SetAnchoredPosition(p);
  velocity_ = {};
  held_ = true;
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  pointerStartLocal_ = {};
  Vec2 local;
  if (RectUtility::ScreenPointToLocalPoint(viewRect(), e.position, local)) pointerStartLocal_ = local;
  contentStartPosition_ = content()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content()) return;
  Vec2 local;
  if (!RectUtility::ScreenPointToLocalPoint(viewRect(), e.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so resistance already applied
  // does not pile up.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content()->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The position sits on the edge here. With offset -100 in a 100 unit view, subtracting about
    // -35.5 leaves the content 35.5 past the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  Vec2 delta = e.scrollDelta;
  delta.y *= -1;
  if (vertical && !horizontal) {
    // A view with one free axis takes the stronger wheel direction: (3, -1) scrolls a vertical
    // view by 3.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  scrolling_ = true;
  Vec2 position = content()->anchoredPosition() + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content()->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnEnable() {
  velocity_ = {};
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::OnAfterUpdate() {
  RectTransform* c = content();
  if (!c) return;
  // At rest and nothing under the canvas moved: no bounds can have changed.
  std::uint64_t changes = Detail::UiAccess::ChangeCount(transform());
  if (!dragging_ && !held_ && !scrolling_ && velocity_ == Vec2{} && idle_ && changes != 0 && changes == seenChanges_)
    return;
  UpdateBounds();
  float dt = Time::UnscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (held_) {
    held_ = false;  // placed from code this frame: no pull, no glide
  } else if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && Ax(offset, axis) != 0) {
        float speed = Ax(velocity_, axis);
        float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
        float cur = Ax(c->anchoredPosition(), axis);
        Ax(position, axis) =
            SmoothDamp(cur, cur + Ax(offset, axis), speed, smoothTime, std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        Ax(velocity_, axis) = speed;
      } else if (inertia) {
        // At rate 0.135 and 1/60 s the factor is about 0.967: 1000 units/s becomes 967 and moves
        // the content about 16 units.
        Ax(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(Ax(velocity_, axis)) < 1) Ax(velocity_, axis) = 0;
        Ax(position, axis) += Ax(velocity_, axis) * dt;
      } else {
        Ax(velocity_, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // The earlier offset was for the unmoved content, so it is asked again for the planned move.
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    // The newest speed gets a weight of 10 * dt, about 1/6 at 60 frames per second, so one jerky
    // frame does not decide the glide.
    velocity_ = Vec2::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10));
  }
  UpdateBounds();
  idle_ = CalculateOffset({}) == Vec2{} && velocity_ == Vec2{} && !dragging_;
  // Read after this step's own moves, so that they do not count as outside changes next time.
  seenChanges_ = Detail::UiAccess::ChangeCount(transform());
  if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(c->anchoredPosition() == prevPosition_)) {
    onValueChanged_.Raise(normalizedPosition());
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  RectTransform* c = content();
  prevPosition_ = c ? c->anchoredPosition() : Vec2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
}

float ScrollRect::NormalizedAxis(int axis) const {
  UpdateBounds();
  float cs = Ax(contentBounds_.size, axis), vs = Ax(viewBounds_.size, axis);
  // UpdateBounds pads smaller content to the view size, so nothing is hidden and the division
  // below would be by zero.
  if (cs <= vs || Approximately(cs, vs))
    return Ax(viewBounds_.min(), axis) > Ax(contentBounds_.min(), axis) ? 1.f : 0.f;
  // View 0..100 over content -50..250 reads 50 / 200 = 0.25.
  return (Ax(viewBounds_.min(), axis) - Ax(contentBounds_.min(), axis)) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

// Inverse of NormalizedAxis, without clamping value. For 0.5 with view 0..100 and content
// -50..250, hidden is 200, contentMin is -100 and the content shifts by -50.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  c->Refresh();
  float hidden = Ax(contentBounds_.size, axis) - Ax(viewBounds_.size, axis);
  float contentMin = Ax(viewBounds_.min(), axis) - value * hidden;
  Vec3 lp = c->localPosition();
  float cur = axis == 0 ? lp.x : lp.y;
  float newLocal = cur + contentMin - Ax(contentBounds_.min(), axis);
  if (std::fabs(cur - newLocal) > 0.01f) {
    (axis == 0 ? lp.x : lp.y) = newLocal;
    c->SetLocalPosition(lp);
    Ax(velocity_, axis) = 0;
    UpdateBounds();
  }
}

}  // namespace platform
