// Automatic layout: layout groups place and size their children; fitters size their own rect.
//
// A canvas runs its layout at the layout step when something under it changed: every group and
// fitter of the canvas, parents before children, first along x then along y. Fitters also run in
// the after-update pass and apply a new size only when it differs beyond the float tolerance.
// Sizes a layout sets are ordinary rect values (anchors at the parent's top-left for group children).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/layout_input.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  [[nodiscard]] constexpr float horizontal() const { return left + right; }
  [[nodiscard]] constexpr float vertical() const { return top + bottom; }
  constexpr bool operator==(const RectOffset&) const = default;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Overrides the sizes an object reports to its layout group (priority 1 beats images and texts).
class LayoutElement : public Component, public LayoutInput {
 public:
  [[nodiscard]] bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  // -1: no opinion.
  void SetMinWidth(float v);
  void SetMinHeight(float v);
  void SetPreferredWidth(float v);
  void SetPreferredHeight(float v);
  void SetFlexibleWidth(float v);
  void SetFlexibleHeight(float v);
  void SetLayoutPriority(int p);

  [[nodiscard]] float minWidth() const override { return minWidth_; }
  [[nodiscard]] float minHeight() const override { return minHeight_; }
  [[nodiscard]] float preferredWidth() const override { return preferredWidth_; }
  [[nodiscard]] float preferredHeight() const override { return preferredHeight_; }
  [[nodiscard]] float flexibleWidth() const override { return flexibleWidth_; }
  [[nodiscard]] float flexibleHeight() const override { return flexibleHeight_; }
  [[nodiscard]] int layoutPriority() const override { return priority_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1,
        flexibleHeight_ = -1;
  int priority_ = 1;
};

// The sizes an object reports, combined over its layout inputs (canvas units).
namespace LayoutUtility {
[[nodiscard]] float GetMinSize(const RectTransform& rect, Axis axis);
[[nodiscard]] float GetPreferredSize(const RectTransform& rect, Axis axis);  // at least the min size
[[nodiscard]] float GetFlexibleSize(const RectTransform& rect, Axis axis);
[[nodiscard]] inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, Axis::Horizontal); }
[[nodiscard]] inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, Axis::Vertical); }
}  // namespace LayoutUtility

// Runs the layout of rect's canvas now (groups and fitters), then re-batches it.
void ForceLayoutNow(RectTransform& rect);

class LayoutGroup : public Component, public LayoutInput {
 public:
  [[nodiscard]] const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p);
  [[nodiscard]] TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a);

  // Lays the children out along one axis (the layout step calls these).
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  [[nodiscard]] float minWidth() const override { return totalMin_[0]; }
  [[nodiscard]] float preferredWidth() const override { return totalPreferred_[0]; }
  [[nodiscard]] float flexibleWidth() const override { return totalFlexible_[0]; }
  [[nodiscard]] float minHeight() const override { return totalMin_[1]; }
  [[nodiscard]] float preferredHeight() const override { return totalPreferred_[1]; }
  [[nodiscard]] float flexibleHeight() const override { return totalFlexible_[1]; }

  // The children laid out: active, with a rect transform, not ignoring layout, in sibling order.
  [[nodiscard]] const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetDirty();

 protected:
  virtual void CalcInput(int axis) = 0;
  void CollectChildren();
  RectTransform& rectTransform() const { return EnsureRectTransform(object()); }
  [[nodiscard]] float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  [[nodiscard]] float GetAlignmentOnAxis(int axis) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // Anchors the child at the parent's top-left and places it pos from the start edge (x from the left,
  // y from the top); the size overload also sets its size along the axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;

 private:
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
  std::uint64_t calcPass_[2] = {0, 0};
  std::uint64_t childSignature_ = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  [[nodiscard]] float spacing() const { return spacing_; }
  void SetSpacing(float s);
  [[nodiscard]] bool childForceExpandWidth() const { return forceExpand_[0]; }
  [[nodiscard]] bool childForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpand(bool width, bool height);
  [[nodiscard]] bool childControlWidth() const { return control_[0]; }
  [[nodiscard]] bool childControlHeight() const { return control_[1]; }
  void SetChildControlSize(bool width, bool height);
  [[nodiscard]] bool childScaleWidth() const { return scale_[0]; }
  [[nodiscard]] bool childScaleHeight() const { return scale_[1]; }
  void SetChildScale(bool width, bool height);
  [[nodiscard]] bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on);

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
  float spacing_ = 0;
  bool forceExpand_[2] = {true, true};
  bool control_[2] = {true, true};
  bool scale_[2] = {false, false};
  bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }

 protected:
  void CalcInput(int axis) override { CalcAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }

 protected:
  void CalcInput(int axis) override { CalcAlongAxis(axis, true); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  [[nodiscard]] Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 s);
  [[nodiscard]] Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 s);
  [[nodiscard]] Corner startCorner() const { return startCorner_; }
  void SetStartCorner(Corner c);
  [[nodiscard]] StartAxis startAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis a);
  [[nodiscard]] Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c);
  [[nodiscard]] int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n);

  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 protected:
  void CalcInput(int axis) override;

 private:
  void SetCellsAlongAxis(int axis);
  Vec2 cellSize_{100, 100};
  Vec2 spacing_;
  Corner startCorner_ = Corner::UpperLeft;
  StartAxis startAxis_ = StartAxis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

// Sizes its own rect to its min or preferred size (of the layout inputs on the same object).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  [[nodiscard]] FitMode horizontalFit() const { return fit_[0]; }
  [[nodiscard]] FitMode verticalFit() const { return fit_[1]; }
  void SetHorizontalFit(FitMode m);
  void SetVerticalFit(FitMode m);

  // Applies the fit along one axis when it differs beyond the float tolerance.
  void SetLayoutHorizontal() { Fit(0); }
  void SetLayoutVertical() { Fit(1); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  void Fit(int axis);
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  bool fitted_ = false;
};

// Keeps its rect at an aspect ratio (width / height).
class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  [[nodiscard]] AspectMode aspectMode() const { return mode_; }
  void SetAspectMode(AspectMode m);
  [[nodiscard]] float aspectRatio() const { return ratio_; }
  void SetAspectRatio(float r);
  // Applies the mode now.
  void UpdateRect();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  AspectMode mode_ = AspectMode::None;
  float ratio_ = 1;
  Vec2 seenParent_{-1, -1}, seenSize_{-1, -1};
  bool dirty_ = true;
};

}  // namespace platform
