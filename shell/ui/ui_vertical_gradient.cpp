/*
 * Recolours a graphic's vertices by height: one pass finds the lowest and highest, a second blends
 * the two colours between them.
 */
#include "shell/ui/ui_vertical_gradient.h"

#include <algorithm>

namespace Fenlora::UI {

void UIVerticalGradient::SetTop(platform::Color c) {
  top = c;
  SetGraphicDirty();
}

void UIVerticalGradient::SetBottom(platform::Color c) {
  bottom = c;
  SetGraphicDirty();
}

void UIVerticalGradient::ModifyMesh(platform::VertexHelper& mesh) {
  auto& vertices = mesh.vertices();
  if (!isActiveAndEnabled() || vertices.empty()) return;
  float bajo = vertices.front().position.y, alto = bajo;
  for (const auto& v : vertices) {
    bajo = std::min(bajo, v.position.y);
    alto = std::max(alto, v.position.y);
  }
  // The floor avoids dividing by zero on a flat mesh, whose vertices then all take the bottom
  // colour.
  float tramo = std::max(alto - bajo, 0.0001f);
  for (auto& v : vertices) {
    // With heights from -100 to 100, a vertex at 50 gets 0.75, three quarters of the way to the
    // top colour.
    float t = platform::Clamp01((v.position.y - bajo) / tramo);
    platform::Color c = bottom + (top - bottom) * t;
    platform::Color propio = platform::FromColor32(v.color);
    v.color = platform::ToColor32(c * propio);
  }
}

}  // namespace Fenlora::UI
