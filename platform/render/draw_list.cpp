#include "platform/render/draw_list.h"

namespace platform {

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

void DrawList::Add(const DrawState& state, std::span<const Vertex> meshVertices, std::span<const std::uint32_t> meshIndices) {
  if (meshVertices.empty() || meshIndices.empty()) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const auto first = static_cast<std::uint32_t>(indices.size());
  vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
  for (std::uint32_t i : meshIndices) indices.push_back(base + i);
  const auto count = static_cast<std::uint32_t>(meshIndices.size());
  if (!commands.empty() && commands.back().state == state &&
      commands.back().firstIndex + commands.back().indexCount == first) {
    commands.back().indexCount += count;
    return;
  }
  commands.push_back({state, first, count});
}

void DrawList::AddQuad(const DrawState& state, Rect p, Rect uv, Color32 color) {
  const Vertex v[4] = {{{p.xMin(), p.yMin(), 0}, {uv.xMin(), uv.yMin()}, color},
                       {{p.xMax(), p.yMin(), 0}, {uv.xMax(), uv.yMin()}, color},
                       {{p.xMax(), p.yMax(), 0}, {uv.xMax(), uv.yMax()}, color},
                       {{p.xMin(), p.yMax(), 0}, {uv.xMin(), uv.yMax()}, color}};
  static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Add(state, v, idx);
}

}  // namespace platform
