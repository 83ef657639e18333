// Rect transforms: the transform of every UI object. A rectangle placed in its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an anchored position (pivot from
// the anchor reference point) and a size delta (size minus the anchors' span), all in canvas units.
//
// The local rectangle and the local position follow from these and from the parent's rectangle;
// they are recomputed on read (dirty flags and the parent's version), so a read right after any
// change, here or in an ancestor, is exact.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

class Canvas;
namespace Detail {
struct UiAccess;
}

// The layer UI objects made by CreateUiObject are put on.
inline constexpr int UiLayer = 5;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Transform {
 public:
  explicit RectTransform(Object& owner);
  ~RectTransform() override;

  [[nodiscard]] Vec2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] Vec2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] Vec2 anchoredPosition() const;
  [[nodiscard]] Vec2 sizeDelta() const { return sizeDelta_; }
  [[nodiscard]] Vec2 pivot() const { return pivot_; }
  // Setters keep the other values (anchors and pivot move the rectangle, as in every engine).
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetPivot(Vec2 v);

  // Lower-left corner relative to the lower-left anchor, and upper-right relative to the upper-right one.
  [[nodiscard]] Vec2 offsetMin() const;
  [[nodiscard]] Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space: x, y = -pivot * size (canvas units).
  [[nodiscard]] Rect rect() const;
  [[nodiscard]] Vec2 size() const { return rect().size(); }
  // Sets the size along an axis, keeping the anchors (sizeDelta absorbs the anchors' span).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, inset from it and sized along that edge's axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vec3, 4> GetLocalCorners() const;
  // World corners: for overlay canvases world units are screen pixels.
  [[nodiscard]] std::array<Vec3, 4> GetWorldCorners() const;

  // The parent's rect transform, or null.
  [[nodiscard]] RectTransform* parentRect() const;

  // Raised (during the layout step or a forced layout) after the rectangle's size changed.
  Event<>& onSizeChanged() { return onSizeChanged_; }

  // ---- Transform overrides ----
  void SetLocalPosition(Vec3 p) override;
  void SetLocalEulerAngles(Vec3 degrees) override;
  void SetLocalScale(Vec3 s) override;
  [[nodiscard]] Mat4 LocalMatrix() const override;
  void OnParentChanged() override;
  void OnChildrenChanged() override;

  // Engine use: brings rect and local position up to date; returns the rect's version.
  std::uint32_t Refresh() const;

 private:
  friend struct Detail::UiAccess;
  friend class Canvas;
  void MarkDirty(bool layout);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  Canvas* rootCanvas_ = nullptr;  // set when this is a root canvas's transform

  mutable Rect rect_;
  mutable std::uint32_t version_ = 1;  // bumps whenever rect_ changes
  mutable bool dirty_ = true;
  mutable const RectTransform* seenParent_ = nullptr;
  mutable std::uint32_t seenParentVersion_ = 0;
  mutable Vec3 written_;  // local position last written here (a different value was set from outside)
  mutable const RectTransform* parentCache_ = nullptr;  // valid while the hierarchy stamp holds
  mutable std::uint32_t parentCacheStamp_ = 0;
  Vec2 announcedSize_{-1, -1};  // size last announced by onSizeChanged
  Event<> onSizeChanged_;
};

// The object's rect transform, installing one in place of a plain transform (local values kept).
RectTransform& EnsureRectTransform(Object& obj);
// The object's rect transform, or null when it has a plain one.
[[nodiscard]] RectTransform* RectOf(const Object* obj);
// A new UI object (with a rect transform) under parent, which keeps its local values (not world placement).
Object* CreateUiObject(std::string name, Object* parent = nullptr);

// Screen <-> rectangle conversions for overlay canvases (screen pixels, bottom-left origin, y up).
namespace RectUtility {
// The point of the rect's plane under a screen point, in the rect's local space. False when the
// rect's plane is seen edge-on or its transform is singular (scale 0).
[[nodiscard]] bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
// True when the screen point falls inside the rect (edges inclusive).
[[nodiscard]] bool ContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
// The screen point of a world point (overlay canvases: world units are screen pixels).
[[nodiscard]] Vec2 WorldToScreenPoint(Vec3 world);
}  // namespace RectUtility

}  // namespace platform
