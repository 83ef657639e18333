/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and local
 * position, on demand. Setters first call Refresh, then store the new value, set the dirty flag
 * and mark the canvas; the next read calls Refresh again, which updates the ancestors before this
 * rect. Children are not told of a change: they notice that the parent's version differs from the
 * one they last saw. Parent lookups are cached against one hierarchy stamp shared by all rect
 * transforms.
 */
#include "platform/ui/rect_transform.h"

#include <memory>

#include "platform/ui/canvas.h"
#include "platform/ui/detail/ui_internal.h"

namespace platform {

namespace Detail {

// Starts at 1 so that a new rect transform, whose cached stamp is 0, looks up its parent on first
// use.
std::uint32_t& HierarchyStamp() {
  static std::uint32_t stamp = 1;
  return stamp;
}

Canvas* UiAccess::DrivingCanvas(const RectTransform& rt) { return rt.rootCanvas_; }

bool& MarksSuppressed() {
  static bool suppressed = false;
  return suppressed;
}

// Marks only the nearest canvas-driving rect transform, starting with t itself and stepping over
// plain transforms. While marks are suppressed they are dropped, not queued.
void MarkCanvas(const Transform& t, int changes) {
  if (MarksSuppressed()) return;
  for (const Transform* p = &t; p; p = p->parent()) {
    auto* rt = dynamic_cast<const RectTransform*>(p);
    if (!rt) continue;
    if (Canvas* c = UiAccess::DrivingCanvas(*rt)) {
      UiAccess::Mark(*c, changes);
      return;
    }
  }
}

}  // namespace Detail

namespace {
Vec2 LerpV(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform::RectTransform(Object& owner) : Transform(owner) {}

// Makes cached parent pointers stale, so no child keeps using one to this object.
RectTransform::~RectTransform() { ++Detail::HierarchyStamp(); }

RectTransform* RectTransform::parentRect() const {
  // Reparenting and transform replacement bump the hierarchy stamp, so the cast is done once.
  if (parentCacheStamp_ != Detail::HierarchyStamp()) {
    Transform* p = parent();
    parentCache_ = p ? dynamic_cast<RectTransform*>(p) : nullptr;
    parentCacheStamp_ = Detail::HierarchyStamp();
  }
  return const_cast<RectTransform*>(parentCache_);
}

std::uint32_t RectTransform::Refresh() const {
  // Comes before the dirty check so that a change it makes to this rect is picked up in the same
  // call.
  if (rootCanvas_) Detail::UiAccess::ApplyScreen(*rootCanvas_);
  const RectTransform* p = parentRect();
  Rect pr;
  std::uint32_t pv = 0;
  if (p) {
    pv = p->Refresh();
    pr = p->rect_;
  }
  // A mismatch means the local position was written without going through this class.
  bool external = !(localPosition_ == written_);
  if (!dirty_ && !external && p == seenParent_ && pv == seenParentVersion_) return version_;

  Vec2 anchorRef = pr.min() + Vec2::Scale(LerpV(anchorMin_, anchorMax_, pivot_), pr.size());
  if (external) {
    // Someone wrote the local position directly (install, copy): it becomes the anchored position.
    auto* self = const_cast<RectTransform*>(this);
    self->anchoredPosition_ = localPosition_.xy() - anchorRef;
  }
  // With a parent 200 wide, anchors 0 to 1 and a size delta of -20, the width is 180; pivot 0.5
  // then puts x at -90.
  Vec2 size = Vec2::Scale(anchorMax_ - anchorMin_, pr.size()) + sizeDelta_;
  Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  if (!(r == rect_)) {
    rect_ = r;
    // Bumped for a changed rectangle only, so moving a parent does not make its children
    // recompute: their local values depend on its rect, not its position.
    ++version_;
  }
  Vec2 lp = anchorRef + anchoredPosition_;
  auto* self = const_cast<RectTransform*>(this);
  self->localPosition_ = Vec3(lp, localPosition_.z);
  // Without this record the next call would take the position just computed for an outside write.
  written_ = localPosition_;
  dirty_ = false;
  seenParent_ = p;
  seenParentVersion_ = pv;
  return version_;
}

void RectTransform::MarkDirty(bool layout) {
  dirty_ = true;
  Detail::MarkCanvas(*this, layout ? Detail::ChangeLayout : Detail::ChangeGeometry);
}

Vec2 RectTransform::anchoredPosition() const {
  Refresh();
  return anchoredPosition_;
}

// Refreshing first converts a directly written local position using the old anchors; after the
// change it would be measured from the wrong reference point. The other setters rely on the same
// order.
void RectTransform::SetAnchorMin(Vec2 v) {
  Refresh();
  if (anchorMin_ == v) return;
  anchorMin_ = v;
  MarkDirty(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Refresh();
  if (anchorMax_ == v) return;
  anchorMax_ = v;
  MarkDirty(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Refresh();
  if (anchoredPosition_ == v) return;
  anchoredPosition_ = v;
  MarkDirty(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Refresh();
  if (sizeDelta_ == v) return;
  sizeDelta_ = v;
  MarkDirty(true);
}

void RectTransform::SetPivot(Vec2 v) {
  Refresh();
  if (pivot_ == v) return;
  pivot_ = v;
  MarkDirty(true);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0, going from -50 to -30 gives size delta 80 and position 10, so offsetMax
// stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - offsetMin();
  SetSizeDelta(sizeDelta_ - offset);
  SetAnchoredPosition(anchoredPosition_ + Vec2::Scale(offset, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  SetSizeDelta(sizeDelta_ + offset);
  SetAnchoredPosition(anchoredPosition_ + Vec2::Scale(offset, pivot_));
}

Rect RectTransform::rect() const {
  Refresh();
  return rect_;
}

// With a parent 200 wide and anchors 0.25 to 0.75, the span is 100, so size 150 stores a size
// delta of 50. Without a parent rect the size delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  RectTransform* p = parentRect();
  Vec2 parentSize = p ? p->rect().size() : Vec2{};
  Vec2 sd = sizeDelta_;
  if (axis == Axis::Horizontal)
    sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchorValue = end ? 1.f : 0.f;
  Vec2 amin = anchorMin_, amax = anchorMax_;
  (axis == 0 ? amin.x : amin.y) = anchorValue;
  (axis == 0 ? amax.x : amax.y) = anchorValue;
  // Both anchors on one edge leave no span along this axis, so the size delta set below equals the
  // size.
  SetAnchors(amin, amax);
  Vec2 sd = sizeDelta_;
  (axis == 0 ? sd.x : sd.y) = size;
  SetSizeDelta(sd);
  Vec2 ap = anchoredPosition();
  float piv = axis == 0 ? pivot_.x : pivot_.y;
  // Positions count up and to the right, so insets from the top or right are negative: inset 10,
  // size 30 and pivot 0.5 give -25 there, and 25 from the left or bottom.
  float v = end ? -inset - size * (1 - piv) : inset + size * piv;
  (axis == 0 ? ap.x : ap.y) = v;
  SetAnchoredPosition(ap);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
          Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  Mat4 m = LocalToWorld();
  for (auto& p : c) p = m.MultiplyPoint(p);
  return c;
}

void RectTransform::SetLocalPosition(Vec3 p) {
  const RectTransform* parent = parentRect();
  Rect pr = parent ? parent->rect() : Rect{};
  Refresh();
  Vec2 anchorRef = pr.min() + Vec2::Scale(LerpV(anchorMin_, anchorMax_, pivot_), pr.size());
  Vec2 ap = p.xy() - anchorRef;
  if (ap == anchoredPosition_ && p.z == localPosition_.z) return;
  anchoredPosition_ = ap;
  localPosition_.z = p.z;
  // Keeps the new z from looking like an outside write, which would make Refresh rebuild the
  // anchored position from the old x and y.
  written_.z = p.z;
  MarkDirty(false);
}

// Rotation and scale do not enter the rectangle or the local position, so the dirty flag stays
// untouched here and in SetLocalScale.
void RectTransform::SetLocalEulerAngles(Vec3 degrees) {
  if (degrees == localEuler_) return;
  Transform::SetLocalEulerAngles(degrees);
  Detail::MarkCanvas(*this, Detail::ChangeGeometry);
}

void RectTransform::SetLocalScale(Vec3 s) {
  if (s == localScale_) return;
  Transform::SetLocalScale(s);
  Detail::MarkCanvas(*this, Detail::ChangeGeometry);
}

Mat4 RectTransform::LocalMatrix() const {
  Refresh();
  return Transform::LocalMatrix();
}

void RectTransform::OnParentChanged() {
  dirty_ = true;
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(*this, Detail::ChangeOrder);
}

void RectTransform::OnChildrenChanged() {
  ++Detail::HierarchyStamp();
  Detail::MarkCanvas(*this, Detail::ChangeOrder);
}

// May replace the object's transform, so fetch transform() again after the call instead of keeping
// an earlier reference.
RectTransform& EnsureRectTransform(Object& obj) {
  if (RectTransform* r = RectOf(&obj)) return *r;
  obj.ReplaceTransform(std::make_unique<RectTransform>(obj));
  return static_cast<RectTransform&>(obj.transform());
}

RectTransform* RectOf(const Object* obj) { return obj ? dynamic_cast<RectTransform*>(&obj->transform()) : nullptr; }

Object* CreateUiObject(std::string name, Object* parent) {
  Object* o = Object::Create(std::move(name), parent);
  o->SetLayer(UiLayer);
  EnsureRectTransform(*o);
  return o;
}

namespace RectUtility {

bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) {
  Mat4 m = rect.LocalToWorld();
  if (!m.IsInvertible()) return false;
  Mat4 inv = m.Inverse();
  // Carries the screen point and the world z direction into local space, then follows that line to
  // local z = 0. With o.z = 6 and d.z = 2, t is -3; negative values are fine because the line runs
  // both ways. On failure localPoint is left as it was.
  Vec3 o = inv.MultiplyPoint({screenPoint, 0});
  Vec3 d = inv.MultiplyVector({0, 0, 1});
  if (std::fabs(d.z) < 1e-12f) return false;
  float t = -o.z / d.z;
  localPoint = {o.x + d.x * t, o.y + d.y * t};
  return true;
}

bool ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  Vec2 local;
  if (!ScreenPointToLocalPoint(rect, screenPoint, local)) return false;
  return rect.rect().Contains(local);
}

Vec2 WorldToScreenPoint(Vec3 world) { return world.xy(); }

}  // namespace RectUtility

}  // namespace platform
