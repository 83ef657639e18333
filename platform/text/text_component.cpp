/*
 * Holds a string, a font and settings, lays them out on demand and turns the result into a mesh. A
 * real change of text, font or settings goes through SettingsChanged, which drops the measured
 * preferred sizes and marks vertices and layout dirty. The work itself waits until a getter,
 * ForceUpdate or OnPopulateMesh calls UpdateLayout. The layout compares its inputs, so repeated
 * calls cost little, and a run that really happened raises onTextChanged. The outline is separate:
 * it lives in the material and leaves the layout alone.
 */
#include <algorithm>

#include "platform/core/log.h"
#include "platform/text/text.h"

namespace platform {

Text::Text() { SetRaycastTarget(false); }
Text::~Text() = default;

Event<Text*>& Text::onTextChanged() {
  static Event<Text*> event;
  return event;
}

void Text::OnWake() { SetMaterial(SdfTextMaterial(outlineWidth_, outlineColor_)); }

FontAsset* Text::font() const { return font_ ? font_ : DefaultFont(); }

void Text::SettingsChanged() {
  // Negative means not measured; preferredWidth and preferredHeight measure again when they see
  // it.
  preferredWidth_ = preferredHeight_ = -1;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  SettingsChanged();
}

void Text::SetFont(FontAsset* font) {
  if (font == font_) return;
  font_ = font;
  SettingsChanged();
}

void Text::SetSettings(const TextSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  SettingsChanged();
}

void Text::SetFontSize(float points) {
  // Edit a copy and hand it to SetSettings, whose equality test skips the relayout when the value
  // is unchanged. The setters below work the same way.
  TextSettings s = settings_;
  s.fontSize = points;
  SetSettings(s);
}

void Text::SetAutoSize(bool on) {
  TextSettings s = settings_;
  s.autoSize = on;
  SetSettings(s);
}

void Text::SetFontSizeRange(float minPoints, float maxPoints) {
  TextSettings s = settings_;
  s.minFontSize = minPoints;
  s.maxFontSize = maxPoints;
  SetSettings(s);
}

void Text::SetAlignment(TextAlignment alignment) {
  TextSettings s = settings_;
  s.alignment = alignment;
  SetSettings(s);
}

void Text::SetWrap(bool on) {
  TextSettings s = settings_;
  s.wrap = on;
  SetSettings(s);
}

void Text::SetOverflow(TextOverflow overflow) {
  TextSettings s = settings_;
  s.overflow = overflow;
  SetSettings(s);
}

void Text::SetLineSpacing(float hundredthsOfEm) {
  TextSettings s = settings_;
  s.lineSpacing = hundredthsOfEm;
  SetSettings(s);
}

void Text::SetRichText(bool on) {
  TextSettings s = settings_;
  s.richText = on;
  SetSettings(s);
}

void Text::SetOutline(float width, Color color) {
  // Clamp before comparing, so asking for 1.5 when the width is already 1 counts as no change.
  width = std::clamp(width, 0.0f, 1.0f);
  if (width == outlineWidth_ && color == outlineColor_) return;
  outlineWidth_ = width;
  outlineColor_ = color;
  SetMaterial(SdfTextMaterial(outlineWidth_, outlineColor_));
}

void Text::UpdateLayout() {
  FontAsset* f = font();
  if (!f) return;
  // Layout returns the same result object whether it ran or not, so the counter tells the two
  // cases apart.
  const std::uint64_t before = layout_.layoutCount();
  (void)layout_.Layout(*f, text_, settings_, rectTransform().rect().size());
  if (layout_.layoutCount() != before) {
    if (!populating_) SetVerticesDirty();  // the mesh being built already shows it
    onTextChanged().Raise(this);
  }
}

const TextLayoutResult& Text::layoutResult() {
  UpdateLayout();
  // layout_ may still hold the result for an earlier font, so without a font the empty one is
  // returned.
  return font() ? layout_.result() : empty_;
}

int Text::characterCount() { return layoutResult().characterCount(); }

CharacterInfo Text::characterInfo(int i) {
  const TextLayoutResult& r = layoutResult();
  PLATFORM_ASSERT(i >= 0 && i < r.characterCount(), "Text::characterInfo: index out of range");
  if (i < 0 || i >= r.characterCount()) return {};
  CharacterInfo c = r.characters[static_cast<std::size_t>(i)];
  // Layout coordinates start at the rect's bottom-left corner; adding the rect's minimum applies
  // the pivot. With a minimum x of -50, an origin of 10 becomes -40.
  const Vec2 o = rectTransform().rect().min();
  c.origin += o.x;
  c.xAdvance += o.x;
  c.baseline += o.y;
  c.ascender += o.y;
  c.descender += o.y;
  return c;
}

Rect Text::textBounds() {
  Rect b = layoutResult().bounds;
  const Vec2 o = rectTransform().rect().min();
  b.x += o.x;
  b.y += o.y;
  return b;
}

float Text::renderedFontSize() { return layoutResult().fontSize; }

Vec2 Text::GetPreferredValues(Vec2 within) const {
  FontAsset* f = font();
  return f ? TextLayout::PreferredSize(*f, text_, settings_, within) : Vec2{};
}

float Text::preferredWidth() const {
  if (preferredWidth_ < 0) preferredWidth_ = GetPreferredValues().x;
  return preferredWidth_;
}

float Text::preferredHeight() const {
  // Wrapped text is as tall as it is at its current width.
  const float width = settings_.wrap ? rectTransform().rect().width : 0;
  // The cached height holds for one wrap width, so a resized rect measures again though no setting
  // changed.
  if (preferredHeight_ < 0 || width != preferredHeightWidth_) {
    preferredHeight_ = GetPreferredValues({width, 0}).y;
    preferredHeightWidth_ = width;
  }
  return preferredHeight_;
}

void Text::ForceUpdate() {
  UpdateLayout();
  RebuildMesh();
}

Texture Text::mainTexture() const {
  FontAsset* f = font();
  return f && f->pageCount() > 0 ? f->PageTexture(0) : Texture{};
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  populating_ = true;
  UpdateLayout();
  populating_ = false;
  FontAsset* f = font();
  if (!f) return;
  const TextLayoutResult& r = layout_.result();
  if (r.quads.empty()) return;
  int maxPage = 0;
  for (const GlyphQuad& q : r.quads) maxPage = std::max(maxPage, q.page);
  TextDrawStyle style;
  style.color = color();
  style.offset = rectTransform().rect().min();
  // One section per atlas page, as each has its own texture. When page 0 is the only one used, -1
  // turns off the page filter in AppendTextQuads.
  for (int page = 0; page <= maxPage && page < f->pageCount(); ++page) {
    vh.BeginSection(f->PageTexture(page));
    AppendTextQuads(vh.vertices(), vh.indices(), r, style, maxPage == 0 ? -1 : page);
  }
}

}  // namespace platform
