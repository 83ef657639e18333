// What a component tells the layout system about the size it wants (images, texts, layout groups,
// layout elements). A negative value means "no opinion"; among the components of one object the
// highest layoutPriority with an opinion wins, and within one priority the largest value.
#pragma once

namespace platform {

class LayoutInput {
 public:
  virtual ~LayoutInput() = default;
  // Called before the width values are read; then, after widths are set, before the heights.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  [[nodiscard]] virtual float minWidth() const { return -1; }
  [[nodiscard]] virtual float preferredWidth() const { return -1; }
  [[nodiscard]] virtual float flexibleWidth() const { return -1; }
  [[nodiscard]] virtual float minHeight() const { return -1; }
  [[nodiscard]] virtual float preferredHeight() const { return -1; }
  [[nodiscard]] virtual float flexibleHeight() const { return -1; }
  [[nodiscard]] virtual int layoutPriority() const { return 0; }
};

}  // namespace platform
