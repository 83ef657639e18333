/*
 * Gathers meshes, quads and nine-slices into one triangle list, with commands that each cover a
 * run of its indices. Quads and slices build small local arrays and hand them to Add, which does
 * the appending. Add lengthens the last command while the state stays the same, so drawing order
 * is kept.
 */
#include "platform/render/draw_list.h"

namespace platform {

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

void DrawList::Add(const DrawState& state, std::span<const Vertex> meshVertices,
                   std::span<const std::uint32_t> meshIndices) {
  if (meshVertices.empty() || meshIndices.empty()) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const auto first = static_cast<std::uint32_t>(indices.size());
  vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
  // Mesh indices start at 0, so they are shifted past the vertices already held: after one quad, a
  // second quad's 0, 1, 2 become 4, 5, 6.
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

void DrawList::AddSliced(const DrawState& state, const Sprite& sprite, Rect p, Edges b, Color32 color) {
  // Borders that do not fit shrink together, as the corners of a too-small panel must.
  const float sx = b.left + b.right > p.width && b.left + b.right > 0 ? p.width / (b.left + b.right) : 1.0f;
  // Borders of 30 and 30 in a height of 40 give 2/3, so each is drawn 20 high and the middle row
  // has no height.
  const float sy = b.bottom + b.top > p.height && b.bottom + b.top > 0 ? p.height / (b.bottom + b.top) : 1.0f;
  const float xs[4] = {p.xMin(), p.xMin() + b.left * sx, p.xMax() - b.right * sx, p.xMax()};
  const float ys[4] = {p.yMin(), p.yMin() + b.bottom * sy, p.yMax() - b.top * sy, p.yMax()};
  const Rect o = sprite.outerUV(), in = sprite.innerUV();
  const float us[4] = {o.xMin(), in.xMin(), in.xMax(), o.xMax()};
  const float vs[4] = {o.yMin(), in.yMin(), in.yMax(), o.yMax()};
  Vertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) v[j * 4 + i] = {{xs[i], ys[j], 0}, {us[i], vs[j]}, color};
  std::uint32_t idx[54];
  int n = 0;
  for (std::uint32_t j = 0; j < 3; ++j)
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The cell's corner at lowest x and y in the 4 x 4 grid: the centre cell (j = 1, i = 1) has
      // a = 5 and gives triangles 5, 6, 10 and 5, 10, 9.
      const std::uint32_t a = j * 4 + i;
      for (std::uint32_t k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
    }
  Add(state, v, idx);
}

}  // namespace platform
