// Text layout: lines, alignment, wrapping, overflow, auto-size and `<alpha=#xx>` tags, giving
// glyph quads and per-character info in a rect's local space (origin at its bottom-left corner,
// y up, canvas units; one point is one canvas unit per em). The caller applies the rect's pivot.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/text/font.h"

namespace platform {

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextAlignment {
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool operator==(const TextAlignment&) const = default;

  static constexpr TextAlignment TopLeft() { return {HorizontalAlignment::Left, VerticalAlignment::Top}; }
  static constexpr TextAlignment Top() { return {HorizontalAlignment::Center, VerticalAlignment::Top}; }
  static constexpr TextAlignment TopRight() { return {HorizontalAlignment::Right, VerticalAlignment::Top}; }
  static constexpr TextAlignment Left() { return {HorizontalAlignment::Left, VerticalAlignment::Middle}; }
  static constexpr TextAlignment Center() { return {HorizontalAlignment::Center, VerticalAlignment::Middle}; }
  static constexpr TextAlignment Right() { return {HorizontalAlignment::Right, VerticalAlignment::Middle}; }
  static constexpr TextAlignment BottomLeft() { return {HorizontalAlignment::Left, VerticalAlignment::Bottom}; }
  static constexpr TextAlignment Bottom() { return {HorizontalAlignment::Center, VerticalAlignment::Bottom}; }
  static constexpr TextAlignment BottomRight() { return {HorizontalAlignment::Right, VerticalAlignment::Bottom}; }
};

// What happens to lines that do not fit the rect's height.
enum class TextOverflow {
  Overflow,  // drawn past the rect
  Truncate,  // lines past the bottom are hidden (the first line always shows)
  Ellipsis,  // as Truncate, and the last shown line ends in "…" (also cuts a long unwrapped line)
};

struct TextSettings {
  float fontSize = 36;    // points
  bool autoSize = false;  // largest size in [minFontSize, maxFontSize] that fits the rect
  float minFontSize = 18;
  float maxFontSize = 72;
  TextAlignment alignment{};
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 0;  // extra room between lines, hundredths of an em (negative tightens)
  bool richText = true;   // `<alpha=#xx>` and `</alpha>` tags; unknown tags always show as text
  bool operator==(const TextSettings&) const = default;
};

// One glyph to draw: a quad in the rect's space with its atlas coordinates.
struct GlyphQuad {
  Vec2 min{}, max{};      // bottom-left and top-right corners
  Vec2 uvMin{}, uvMax{};  // uvMin at the bottom-left corner (uvMin.y > uvMax.y: atlas rows run top-down)
  int page = 0;           // atlas page
  float alpha = 1;        // from `<alpha=#xx>`, multiplies the text's colour
  int character = 0;      // index into TextLayoutResult::characters
};

// Where one character of the text (tags removed) was placed.
struct CharacterInfo {
  char32_t codepoint = 0;
  int index = 0;  // byte offset of the character in the source text
  int line = 0;
  float origin = 0;     // x of the pen where the character starts
  float xAdvance = 0;   // x of the pen after it (a position, not a width)
  float baseline = 0;   // y of its line's baseline
  float ascender = 0;   // y of its line's ascender (baseline + font ascender at the point size)
  float descender = 0;  // y of its line's descender
  float pointSize = 0;
  float alpha = 1;
  bool visible = false;  // has a glyph to draw and was not cut by overflow (spaces are not visible)
  bool missing = false;  // no face has it; drawn as the main face's box
};

struct LineInfo {
  int firstCharacter = 0;
  int characterCount = 0;
  float x = 0;      // left edge of the line's first character
  float width = 0;  // pen advance without trailing spaces
  float baseline = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  std::vector<CharacterInfo> characters;
  std::vector<LineInfo> lines;  // only the shown lines
  float fontSize = 0;           // the size used (auto-size's pick)
  Rect bounds{};                // union of the shown glyphs' ink boxes (at the aligned pen when none)
  Vec2 textSize{};              // widest shown line and the shown block's height (ascender to descender)
  bool truncated = false;       // overflow hid characters
  [[nodiscard]] int characterCount() const { return static_cast<int>(characters.size()); }
};

// A layout with its inputs kept as a key: calling Layout with the same inputs again does no work.
class TextLayout {
 public:
  // Lays out text in a rect of rectSize units. The result lives until the next call that changes the key.
  const TextLayoutResult& Layout(FontAsset& font, std::string_view text, const TextSettings& settings, Vec2 rectSize);
  [[nodiscard]] const TextLayoutResult& result() const { return result_; }
  // Drops the key so the next Layout runs again (after a font's atlas was rebuilt, for instance).
  void Invalidate() { valid_ = false; }
  // How many layouts really ran (for tests and benchmarks).
  [[nodiscard]] std::uint64_t layoutCount() const { return layoutCount_; }

  // Size the text wants: widest line and block height. With wrapping on and within.x > 0 lines wrap at
  // within.x; auto-size text measures at the size that fits `within` when both sides are > 0, else at its maximum.
  [[nodiscard]] static Vec2 PreferredSize(FontAsset& font, std::string_view text, const TextSettings& settings,
                                          Vec2 within = {});

 private:
  std::string text_;
  TextSettings settings_;
  Vec2 rectSize_;
  std::uint64_t fontId_ = 0;
  bool valid_ = false;
  std::uint64_t layoutCount_ = 0;
  TextLayoutResult result_;
};

}  // namespace platform
