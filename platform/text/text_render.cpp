/*
 * Draws laid-out text from distance-field atlas pages. SdfTextMaterial hands out a cached material
 * per outline, built on the shared SdfTextShader, and AppendTextQuads turns layout quads into
 * coloured vertices and indices. AppendText joins the two: it gathers the quads of one page at a
 * time and adds them to the draw list with that page's texture. The shader and materials are
 * function statics, made on first use and kept for the rest of the run.
 */
#include "platform/text/text_render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace {

// The distance field holds 0.5 on the outline and changes by 0.5 over the padding. fwidth gives
// how much it changes across one screen pixel, so smoothing by it keeps a one-pixel edge whatever
// the glyph's size on screen.
const char* const SdfFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform float u_alphaClip;
uniform float u_outlineWidth;
uniform vec4 u_outlineColor;
out vec4 fragColor;
void main() {
  float d = texture(u_mainTex, v_uv).a;
  float aa = max(fwidth(d) * 0.75, 1.0 / 255.0);
  float half_band = clamp(u_outlineWidth, 0.0, 1.0) * 0.25;
  float fill = smoothstep(0.5 + half_band - aa, 0.5 + half_band + aa, d);
  float cover = smoothstep(0.5 - half_band - aa, 0.5 - half_band + aa, d);
  vec4 outline = vec4(u_outlineColor.rgb, u_outlineColor.a * v_color.a);
  vec4 c = half_band > 0.0 ? mix(outline, v_color, fill) : v_color;
  c.a *= half_band > 0.0 ? cover : fill;
  if (c.a <= u_alphaClip) discard;
  fragColor = c;
}
)";

// Packs the colour as red, green, blue, alpha from the high byte down, so opaque red is
// 0xFF0000FF. Colours that convert to the same bytes share a key.
std::uint32_t Key(Color c) {
  const Color32 k = ToColor32(c);
  return (std::uint32_t{k.r} << 24) | (std::uint32_t{k.g} << 16) | (std::uint32_t{k.b} << 8) | k.a;
}

}  // namespace

Shader SdfTextShader() {
  // The initialiser runs once, so a failed compile is logged once and the fallback stays in use.
  static const Shader shader = [] {
    std::optional<Shader> s = Shader::Create(SdfTextShaderName, {{Shader::StandardVertexSource(), SdfFragment}});
    if (!s) {
      LogError("[Text] The distance-field text shader does not compile; texts draw with the sprite shader");
      return Shader::DefaultSprite();
    }
    return *s;
  }();
  return shader;
}

Material SdfTextMaterial(float outlineWidth, Color outlineColor) {
  // Few distinct outlines exist in an app; keep each one's material for the run so texts batch.
  static std::map<std::pair<int, std::uint32_t>, Material> materials;
  outlineWidth = std::clamp(outlineWidth, 0.0f, 1.0f);
  // Rounding to steps of 1/10000 gives an exact map key: 0.25 becomes 2500. A width that rounds to
  // 0 means no outline.
  const int widthKey = static_cast<int>(std::lround(outlineWidth * 10000.0f));
  // Without an outline the colour has no effect, so such texts share one material whatever colour
  // they ask for.
  const std::uint32_t colorKey = widthKey > 0 ? Key(outlineColor) : 0;
  auto it = materials.find({widthKey, colorKey});
  if (it != materials.end()) return it->second;
  Material m = Material::Create(SdfTextShader(), "text outline " + std::to_string(widthKey));
  m.SetFloat("u_outlineWidth", static_cast<float>(widthKey) / 10000.0f);
  m.SetColor("u_outlineColor", widthKey > 0 ? outlineColor : Color::Clear());
  materials.emplace(std::make_pair(widthKey, colorKey), m);
  return m;
}

void AppendTextQuads(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, const TextLayoutResult& layout,
                     const TextDrawStyle& style, int page) {
  const Color base = style.color;
  for (const GlyphQuad& q : layout.quads) {
    // A negative page accepts quads from all pages. Fully transparent ones add no geometry.
    if (q.alpha <= 0 || (page >= 0 && q.page != page)) continue;
    const Color32 c = ToColor32(base.WithAlpha(base.a * q.alpha));
    const Vec2 a = q.min * style.scale + style.offset, b = q.max * style.scale + style.offset;
    // Indices count from the vertices already present, so several calls can append to the same
    // buffers.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{a.x, a.y, 0}, {q.uvMin.x, q.uvMin.y}, c});
    vertices.push_back({{a.x, b.y, 0}, {q.uvMin.x, q.uvMax.y}, c});
    vertices.push_back({{b.x, b.y, 0}, {q.uvMax.x, q.uvMax.y}, c});
    vertices.push_back({{b.x, a.y, 0}, {q.uvMax.x, q.uvMin.y}, c});
    // Two triangles sharing the diagonal from bottom-left to top-right; a second quad gets 4, 5, 6
    // and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
  }
}

void AppendText(DrawList& list, FontAsset& font, const TextLayoutResult& layout, const TextDrawStyle& style) {
  if (layout.quads.empty()) return;
  int maxPage = 0;
  for (const GlyphQuad& q : layout.quads) maxPage = std::max(maxPage, q.page);
  thread_local std::vector<Vertex> vertices;
  thread_local std::vector<std::uint32_t> indices;
  DrawState state;
  state.material = SdfTextMaterial(style.outlineWidth, style.outlineColor);
  state.blend = BlendMode::Alpha;
  state.clip = style.clip;
  for (int page = 0; page <= maxPage && page < font.pageCount(); ++page) {
    vertices.clear();
    indices.clear();
    AppendTextQuads(vertices, indices, layout, style, maxPage == 0 ? -1 : page);
    // A page may have no visible quads, for instance when only pages 0 and 2 are used.
    if (indices.empty()) continue;
    state.texture = font.PageTexture(page);
    list.Add(state, vertices, indices);
  }
}

}  // namespace platform
