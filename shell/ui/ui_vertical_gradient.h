// A two-colour vertical gradient over a graphic's mesh: top colour at the highest vertex,
// bottom colour at the lowest, tinted by each vertex's own colour.
#pragma once
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace Fenlora::UI {

class UIVerticalGradient : public platform::MeshEffect {
 public:
  [[nodiscard]] platform::Color Top() const { return top; }
  [[nodiscard]] platform::Color Bottom() const { return bottom; }
  // Writing a colour rebuilds the graphic's mesh at the next layout step.
  void SetTop(platform::Color c);
  void SetBottom(platform::Color c);

  void ModifyMesh(platform::VertexHelper& mesh) override;

  // #00B0FF and #00ECFF. Set with the scene before the effect is enabled, else use the setters.
  platform::Color top{0, 176.f / 255.f, 1, 1};
  platform::Color bottom{0, 236.f / 255.f, 1, 1};
};

}  // namespace Fenlora::UI
