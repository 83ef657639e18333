// The text module: include this one header. Fonts and their atlas (font.h), layout
// (text_layout.h), drawing (text_render.h) and the Text UI graphic below.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_render.h"
#include "platform/ui/graphic.h"

namespace platform {

// A UI graphic that shows distance-field text in its rect. Layout runs only when the text, the
// font, a setting or the rect's size changed; setting an equal value costs nothing. Colour and
// alpha changes rebuild the mesh without a layout. Touch catching is off by default.
// Positions it reports (character info, bounds) are in the rect transform's local space.
class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  // Raised with the text whenever its layout changed (after the layout ran, at the canvas's
  // layout step or inside a call that needed the layout). Listeners must not destroy the text.
  [[nodiscard]] static Event<Text*>& onTextChanged();

  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // The font drawn with; DefaultFont() when none was set. The font must outlive the text.
  [[nodiscard]] FontAsset* font() const;
  void SetFont(FontAsset* font);

  [[nodiscard]] const TextSettings& settings() const { return settings_; }
  void SetSettings(const TextSettings& settings);
  [[nodiscard]] float fontSize() const { return settings_.fontSize; }
  void SetFontSize(float points);
  [[nodiscard]] bool autoSize() const { return settings_.autoSize; }
  void SetAutoSize(bool on);
  [[nodiscard]] float minFontSize() const { return settings_.minFontSize; }
  [[nodiscard]] float maxFontSize() const { return settings_.maxFontSize; }
  void SetFontSizeRange(float minPoints, float maxPoints);
  [[nodiscard]] TextAlignment alignment() const { return settings_.alignment; }
  void SetAlignment(TextAlignment alignment);
  [[nodiscard]] bool wrap() const { return settings_.wrap; }
  void SetWrap(bool on);
  [[nodiscard]] TextOverflow overflow() const { return settings_.overflow; }
  void SetOverflow(TextOverflow overflow);
  [[nodiscard]] float lineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float hundredthsOfEm);
  [[nodiscard]] bool richText() const { return settings_.richText; }
  void SetRichText(bool on);

  // Outline width as a fraction of the font's padding (0..1; 0: none) and its colour.
  [[nodiscard]] float outlineWidth() const { return outlineWidth_; }
  [[nodiscard]] Color outlineColor() const { return outlineColor_; }
  void SetOutline(float width, Color color);

  // ---- the laid-out text; each brings the layout up to date first ----
  [[nodiscard]] const TextLayoutResult& layoutResult();  // in the rect's bottom-left space
  [[nodiscard]] int characterCount();
  // Character i of the laid-out text (tags removed), in local space. Asserts i is in range.
  [[nodiscard]] CharacterInfo characterInfo(int i);
  // Union of the shown glyphs' ink boxes, in local space.
  [[nodiscard]] Rect textBounds();
  // The size the layout used (the auto-size pick when auto-sizing).
  [[nodiscard]] float renderedFontSize();

  // Size the text wants: unwrapped without a width, wrapped within `within.x` when wrapping is on.
  [[nodiscard]] Vec2 GetPreferredValues(Vec2 within = {}) const;
  // Lays out now and rebuilds the mesh (a text just set can be measured in the same frame).
  void ForceUpdate();
  // Layouts really run so far (tests and benchmarks check that an unchanged text runs none).
  [[nodiscard]] std::uint64_t layoutCount() const { return layout_.layoutCount(); }

  // ---- Graphic and layout input ----
  [[nodiscard]] Texture mainTexture() const override;
  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;

 protected:
  void OnWake() override;
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  // Runs the layout for the current rect when an input changed; raises onTextChanged when it ran.
  void UpdateLayout();
  void SettingsChanged();

  std::string text_;
  FontAsset* font_ = nullptr;
  TextSettings settings_{};
  float outlineWidth_ = 0;
  Color outlineColor_ = Color::Black();
  TextLayout layout_;
  TextLayoutResult empty_;
  bool populating_ = false;
  // Preferred sizes, cached until an input changes (layout groups ask every layout run).
  mutable float preferredWidth_ = -1;
  mutable float preferredHeight_ = -1;
  mutable float preferredHeightWidth_ = -1;  // rect width preferredHeight_ was measured at
};

}  // namespace platform
