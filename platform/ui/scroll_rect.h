// Scroll views: a content rect dragged inside a viewport, with elastic edges, inertia and clamping.
// Runs its movement in the after-update pass on real time (unscaled delta).
//
// Elastic: past an edge the content follows the finger with a rubber-band resistance and springs
// back by a critically damped smooth step of time constant `elasticity` seconds. Inertia: after a
// drag the velocity decays by decelerationRate per second (v *= rate^dt) and stops below 1 unit/s.
#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 1;      // units per wheel step

  [[nodiscard]] RectTransform* content() const { return RectOf(content_.Get()); }
  void SetContent(RectTransform* rt) { content_ = rt ? &rt->object() : nullptr; }
  // The viewport (default: this object's rect).
  [[nodiscard]] RectTransform& viewRect() const;
  void SetViewport(RectTransform* rt) { viewport_ = rt ? &rt->object() : nullptr; }

  [[nodiscard]] Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  [[nodiscard]] bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }

  // 0 = left / bottom, 1 = right / top; content that fits reads 0 (or 1 when it sits lower).
  [[nodiscard]] Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  [[nodiscard]] float horizontalNormalizedPosition() const;
  [[nodiscard]] float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
  // Places the content from code: stops movement and holds the spot this frame (no elastic pull).
  void SetContentPosition(Vec2 anchoredPosition);

  // Raised with the normalised position whenever the content, view or bounds change.
  Event<Vec2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  // The rubber-band offset for overStretching past an edge of a view viewSize long.
  [[nodiscard]] static float RubberDelta(float overStretching, float viewSize);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  struct Bounds {
    Vec2 center, size;
    [[nodiscard]] Vec2 min() const { return center - size * 0.5f; }
    [[nodiscard]] Vec2 max() const { return center + size * 0.5f; }
    bool operator==(const Bounds&) const = default;
  };
  void UpdateBounds() const;
  [[nodiscard]] Bounds ContentBounds() const;
  [[nodiscard]] Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedPositionAxis(float value, int axis);
  [[nodiscard]] float NormalizedAxis(int axis) const;
  void UpdatePrevData();

  Ref<Object> content_;
  Ref<Object> viewport_;
  Vec2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool held_ = false;
  bool idle_ = false;              // at rest inside its bounds at the end of the last step
  std::uint64_t seenChanges_ = 0;  // the canvas's change count then
  Vec2 pointerStartLocal_, contentStartPosition_;
  mutable Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  Vec2 prevPosition_;
  Event<Vec2> onValueChanged_;
};

// Unity-style critically damped smoothing step; velocity is updated in place.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime);

}  // namespace platform
