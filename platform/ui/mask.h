// Masks: clip the drawing and the hit tests of a subtree.
// Mask uses the graphic on its object as a stencil (children show only where it is drawn, alpha > 0);
// RectMask2D clips to its rectangle with a scissor (no graphic needed, cheaper, axis-aligned).
#pragma once
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Mask : public Component {
 public:
  // false: the mask graphic only shapes the stencil and is not seen.
  [[nodiscard]] bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on);
  // Hit tests of the subtree pass only inside the mask's rectangle (screen pixels).
  [[nodiscard]] bool IsRaycastLocationValid(Vec2 screenPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool showMaskGraphic_ = true;
};

class RectMask2D : public Component {
 public:
  // The clip rectangle in world units (screen pixels): the bounds of the rectangle's world corners.
  [[nodiscard]] Rect WorldClipRect() const;
  [[nodiscard]] bool IsRaycastLocationValid(Vec2 screenPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
