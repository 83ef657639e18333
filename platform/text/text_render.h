// Drawing laid-out text: one distance-field shader for fill and outline, shared materials per
// outline, and the quads of a layout as renderer vertices (one command per atlas page).
#pragma once
#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"

namespace platform {

// Name of the text shader in the shader registry.
inline constexpr const char* SdfTextShaderName = "Text/Distance Field";

// The shader: fill where the distance is inside the outline, the outline colour in a band of
// `u_outlineWidth` (a fraction of the padding, 0..1) centred on it, smoothed over one screen pixel
// from the field's screen-space derivative, so edges stay crisp at every scale.
[[nodiscard]] Shader SdfTextShader();

// The shared material for an outline; texts with equal outlines share it (and batch).
// outlineWidth is clamped to [0, 1]; with 0 the colour does not matter.
[[nodiscard]] Material SdfTextMaterial(float outlineWidth = 0, Color outlineColor = Color::Black());

struct TextDrawStyle {
  Color color = Color::White();  // multiplied by each glyph's tag alpha
  float outlineWidth = 0;        // fraction of the padding, 0..1
  Color outlineColor = Color::Black();
  Vec2 offset{};    // added to every quad (the rect's bottom-left corner in the list's units)
  float scale = 1;  // layout units to list units, applied before the offset
  ClipState clip{};
};

// Quad vertices of a layout: four per drawn glyph (bottom-left, top-left, top-right, bottom-right)
// and six indices, in the order of the layout's quads. Glyphs hidden by a zero tag alpha are left out.
// `page` limits the output to one atlas page (-1: all).
void AppendTextQuads(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, const TextLayoutResult& layout,
                     const TextDrawStyle& style, int page = -1);

// Appends the layout to a draw list with the text material and the font's page textures
// (uploading their dirty regions).
void AppendText(DrawList& list, FontAsset& font, const TextLayoutResult& layout, const TextDrawStyle& style);

}  // namespace platform
