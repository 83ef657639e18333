/*
 * Checks text layout by computing every expected position from the font's own advances, kerning
 * and vertical metrics and comparing it with what TextLayout returns. Font metrics are in ems, so
 * a position is a sum of ems times the font size. Coordinates start at the rect's bottom left
 * corner with y upwards. Layout keeps its result inside the TextLayout object and returns a
 * reference to it, and PreferredSize measures without such an object. The tests go from plain
 * measuring through wrapping, alignment, alpha tags, auto-size and overflow to the reuse of an
 * unchanged layout.
 */
#include "platform/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace platform {
namespace {

// Absolute tolerance in the units of the rect. It absorbs the float error of adding up many
// advances in a different order than the layout does.
constexpr float Tol = 1e-3f;

// Expected values are measured on the same font that is laid out, so the tests hold no numbers
// tied to one font file.
class TextLayoutTest : public testing::Test {
 protected:
  FontAsset& font = *DefaultFont();

  // Sum of advances and kerning of a string, in ems, as the font gives them.
  float EmWidth(std::u32string_view s) {
    float w = 0;
    // A string of n characters adds n advances and n - 1 kernings, one for each neighbouring pair.
    // An empty string gives 0.
    for (std::size_t i = 0; i < s.size(); ++i) {
      w += font.Metrics(s[i]).advance;
      if (i > 0) w += font.Kerning(font.Metrics(s[i - 1]), font.Metrics(s[i]));
    }
    return w;
  }
  float EmWidth(std::string_view utf8) {
    std::u32string s;
    // The loop has no step of its own: DecodeUtf8 moves p past the bytes it read, so a two-byte
    // letter advances it by 2.
    for (std::size_t p = 0; p < utf8.size();) s.push_back(DecodeUtf8(utf8, p));
    return EmWidth(std::u32string_view(s));
  }
  // Wrapping is off unless asked for, and the settings not named here keep their defaults.
  static TextSettings Settings(float size, TextAlignment align = {}, bool wrap = false) {
    TextSettings s;
    s.fontSize = size;
    s.alignment = align;
    s.wrap = wrap;
    return s;
  }
};

TEST_F(TextLayoutTest, PreferredWidthIsTheSumOfAdvancesAndKerning) {
  for (std::string text : {"Hola", "¿Cómo estás?", "AVATAR", "Tío “Wally” – ¡sí!…"}) {
    SCOPED_TRACE(text);
    const Vec2 size = TextLayout::PreferredSize(font, text, Settings(50));
    EXPECT_NEAR(size.x, EmWidth(text) * 50, Tol);
    // A single line is as tall as ascender minus descender. The line height counts only between
    // baselines, from the second line on.
    EXPECT_NEAR(size.y, (font.ascender() - font.descender()) * 50, Tol);
  }
  // A font that kerns: the width includes the kerning.
  std::optional<FontAsset> dejavu = FontAsset::Load({.faceFile = DefaultFont()->faceFile(1)});
  ASSERT_TRUE(dejavu);
  const float kern = dejavu->Kerning(dejavu->Metrics(U'A'), dejavu->Metrics(U'V'));
  // With a kerning of zero the check below would pass even if the layout ignored kerning, so a
  // negative value is required first.
  ASSERT_LT(kern, 0);
  const float plain = dejavu->Metrics(U'A').advance + dejavu->Metrics(U'V').advance;
  EXPECT_NEAR(TextLayout::PreferredSize(*dejavu, "AV", Settings(100)).x, (plain + kern) * 100, Tol);
}

TEST_F(TextLayoutTest, PreferredSizeWrapsWithinAGivenWidth) {
  const std::string text = "uno dos tres";
  TextSettings s = Settings(40, {}, true);
  const float lineHeight = font.lineHeight() * 40;
  // The extra unit keeps rounding from pushing "dos" to the next line. The height of 0 sets no
  // limit, as two lines still come back.
  const Vec2 wrapped = TextLayout::PreferredSize(font, text, s, {EmWidth("uno dos") * 40 + 1, 0});
  // The space at the break is not counted: the width is that of "uno dos", not of "uno dos ".
  EXPECT_NEAR(wrapped.x, EmWidth("uno dos") * 40, Tol);
  EXPECT_NEAR(wrapped.y, (font.ascender() - font.descender()) * 40 + lineHeight, Tol);
  // Without a width it stays on one line.
  EXPECT_NEAR(TextLayout::PreferredSize(font, text, s).x, EmWidth(text) * 40, Tol);
}

TEST_F(TextLayoutTest, CharacterInfoOfAKnownString) {
  TextLayout layout;
  const std::string text = "Oí, ñu";  // two-byte letters shift the byte indices
  const TextLayoutResult& r = layout.Layout(font, text, Settings(100, TextAlignment::TopLeft()), {1000, 300});
  ASSERT_EQ(r.characterCount(), 6);
  // Byte offsets in the UTF-8 source: í takes bytes 1 and 2, so the comma is at 3, and ñ takes
  // bytes 5 and 6, so u is at 7.
  const int indices[] = {0, 1, 3, 4, 5, 7};
  const char32_t codes[] = {U'O', U'í', U',', U' ', U'ñ', U'u'};
  // With top alignment the ascender touches the rect's top at y = 300, which puts the baseline one
  // ascender below it.
  const float baseline = 300 - font.ascender() * 100;
  float pen = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const CharacterInfo& c = r.characters[static_cast<std::size_t>(i)];
    // Kerning moves the pen before the character's origin is taken, and the advance moves it
    // afterwards. An origin therefore includes the kerning with the character before, and xAdvance
    // does not yet include the one with the next.
    if (i > 0) pen += font.Kerning(font.Metrics(codes[i - 1]), font.Metrics(codes[i])) * 100;
    EXPECT_EQ(c.codepoint, codes[i]);
    EXPECT_EQ(c.index, indices[i]);
    EXPECT_EQ(c.line, 0);
    EXPECT_NEAR(c.origin, pen, Tol);
    pen += font.Metrics(codes[i]).advance * 100;
    EXPECT_NEAR(c.xAdvance, pen, Tol);
    EXPECT_NEAR(c.baseline, baseline, Tol);
    EXPECT_NEAR(c.ascender, baseline + font.ascender() * 100, Tol);
    EXPECT_NEAR(c.descender, baseline + font.descender() * 100, Tol);
    EXPECT_FLOAT_EQ(c.pointSize, 100);
    EXPECT_EQ(c.visible, codes[i] != U' ');
    EXPECT_FLOAT_EQ(c.alpha, 1);
  }
  EXPECT_EQ(r.quads.size(), 5u);  // the space draws nothing
  // Bounds are the union of the ink boxes.
  EXPECT_NEAR(r.bounds.xMin(), font.Metrics(U'O').inkLeft * 100, Tol);
  // The right edge is the last letter's ink, not its advance, so the empty margin after u is left
  // out.
  EXPECT_NEAR(r.bounds.xMax(), r.characters[5].origin + font.Metrics(U'u').inkRight * 100, Tol);
  // The accent makes í the tallest ink in the string, so it alone sets the top of the bounds.
  EXPECT_NEAR(r.bounds.yMax(), baseline + font.Metrics(U'í').inkTop * 100, 0.01f);
}

TEST_F(TextLayoutTest, QuadsCoverTheDistanceFieldAroundThePen) {
  TextLayout layout;
  const TextLayoutResult& r = layout.Layout(font, "H", Settings(64, TextAlignment::BottomLeft()), {500, 500});
  ASSERT_EQ(r.quads.size(), 1u);
  const AtlasGlyph& g = font.Glyph(U'H');
  // With bottom alignment the descender rests on y = 0. The descender is negative, so its negation
  // lifts the baseline by that much.
  const float baseline = -font.descender() * 64;
  EXPECT_NEAR(r.quads[0].min.x, g.left * 64, Tol);
  EXPECT_NEAR(r.quads[0].max.y, baseline + g.top * 64, Tol);
  // The padding puts the quad's edge 8 pixels (at 64 px per em) outside the ink.
  EXPECT_NEAR(font.Metrics(U'H').inkLeft * 64 - r.quads[0].min.x, 8, 1.0f);
  // The v values are swapped on purpose: the quad's minimum is its lower corner, and the glyph's
  // lower edge is v1, since v grows downwards through the glyph.
  EXPECT_EQ(r.quads[0].uvMin, Vec2(g.u0, g.v1));
  EXPECT_EQ(r.quads[0].uvMax, Vec2(g.u1, g.v0));
}

// Lines break at spaces and sit one line height apart; each alignment places them as computed.
TEST_F(TextLayoutTest, WrappingAndAlignmentPlaceLines) {
  const std::string text = "uno dos tres cuatro";
  const float size = 40;
  // Room for "uno dos" and two units more, but not for "tres" after it. "tres cuatro" is too wide
  // as well, so the text falls into three lines.
  const Vec2 rect{EmWidth("uno dos") * size + 2, 400};
  const float asc = font.ascender() * size, desc = font.descender() * size, adv = font.lineHeight() * size;
  const float widths[] = {EmWidth("uno dos") * size, EmWidth("tres") * size, EmWidth("cuatro") * size};
  // Height of the three lines: one ascender to descender span plus two steps between baselines.
  const float block = asc - desc + 2 * adv;
  struct Case {
    TextAlignment align;
    float firstBaseline;
  };
  // Each first baseline lies one ascender below the top of the block. That top is rect.y for top
  // alignment, block for bottom alignment and halfway between them for centre: a block of 160 in a
  // rect of 400 would have its top at 280, leaving 120 above and below.
  const Case cases[] = {
      {TextAlignment::TopLeft(), rect.y - asc},
      {TextAlignment::Top(), rect.y - asc},
      {TextAlignment::TopRight(), rect.y - asc},
      {TextAlignment::Center(), 0.5f * (rect.y + block) - asc},
      {TextAlignment::BottomRight(), block - asc},
      {{HorizontalAlignment::Justified, VerticalAlignment::Bottom}, block - asc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    TextLayout layout;
    const TextLayoutResult& r = layout.Layout(font, text, Settings(size, c.align, true), rect);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].characterCount, 8);  // "uno dos " keeps its trailing space
    for (int i = 0; i < 3; ++i) {
      const LineInfo& line = r.lines[static_cast<std::size_t>(i)];
      EXPECT_NEAR(line.baseline, c.firstBaseline - static_cast<float>(i) * adv, Tol);
      // Left and justified lines start at 0. The other two use widths without the trailing space,
      // so right-aligned text ends exactly at the rect's edge even though the line holds that
      // space.
      float expectedX = 0;
      if (c.align.horizontal == HorizontalAlignment::Center) expectedX = 0.5f * (rect.x - widths[i]);
      if (c.align.horizontal == HorizontalAlignment::Right) expectedX = rect.x - widths[i];
      EXPECT_NEAR(line.x, expectedX, Tol);
      EXPECT_NEAR(r.characters[static_cast<std::size_t>(line.firstCharacter)].origin, expectedX, Tol);
      EXPECT_NEAR(r.characters[static_cast<std::size_t>(line.firstCharacter)].baseline, line.baseline, Tol);
    }
    // Index 6 is the last letter of "uno dos", counting the space at 3. The stretch has to end
    // there and not at the trailing space at 7.
    if (c.align.horizontal == HorizontalAlignment::Justified) {
      // The first line is stretched across the rect at its space; the last line stays left.
      EXPECT_NEAR(r.characters[6].xAdvance, rect.x, Tol);  // the 's' of "dos"
      EXPECT_NEAR(r.lines[2].width, widths[2], Tol);
    }
  }
}

TEST_F(TextLayoutTest, LineFeedsSpacingAndLongWords) {
  TextLayout layout;
  TextSettings s = Settings(30);
  // Line spacing is in hundredths of an em: 50 at size 30 adds 15 units to each step between
  // baselines.
  s.lineSpacing = 50;  // half an em more
  const TextLayoutResult& r = layout.Layout(font, "a\n\nb\n", s, {500, 500});
  // Three line feeds make four lines: "a", an empty one, "b" and another empty one after the final
  // feed.
  ASSERT_EQ(r.lines.size(), 4u);
  const float adv = (font.lineHeight() + 0.5f) * 30;
  EXPECT_NEAR(r.lines[0].baseline - r.lines[2].baseline, 2 * adv, Tol);
  // Line feeds take places in the character list too, so b has index 3 after a and two feeds.
  EXPECT_EQ(r.characters[3].line, 2);  // 'b'
  // A word longer than the width breaks between letters.
  TextLayout word;
  // Wide enough for three letters with a little slack. Seven letters without a space then split
  // into 3, 3 and 1.
  const float w = EmWidth("abc") * 30 + 0.5f;
  const TextLayoutResult& broken = word.Layout(font, "abcdefg", Settings(30, {}, true), {w, 500});
  ASSERT_EQ(broken.lines.size(), 3u);
  EXPECT_EQ(broken.lines[0].characterCount, 3);
  EXPECT_EQ(broken.lines[2].characterCount, 1);
}

TEST_F(TextLayoutTest, AlphaTagsHideGlyphsWithoutChangingLayout) {
  // Two objects are needed because each holds its own latest result, and both results are compared
  // below.
  TextLayout plain, tagged;
  const TextSettings s = Settings(60, TextAlignment::Center(), true);
  // The rect is about as wide as the first eleven characters, so the text has to break inside the
  // word, close to where the tag stands. A tag that took up width would shift that break.
  const Vec2 rect{EmWidth("Esperando..") * 60, 300};
  const TextLayoutResult a = plain.Layout(font, "Esperando...WW", s, rect);
  const TextLayoutResult& b = tagged.Layout(font, "Esperando..<alpha=#00>.WW", s, rect);
  ASSERT_EQ(a.characterCount(), b.characterCount());
  ASSERT_EQ(a.quads.size(), b.quads.size());
  EXPECT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.characters.size(); ++i) {
    EXPECT_FLOAT_EQ(a.characters[i].origin, b.characters[i].origin);
    EXPECT_FLOAT_EQ(a.characters[i].baseline, b.characters[i].baseline);
    // A hidden character still counts as visible here and keeps its quad. Only the alpha says that
    // it should not show.
    EXPECT_EQ(a.characters[i].visible, b.characters[i].visible);
    // "Esperando.." has eleven characters, so indices 0 to 10 come before the tag and stay opaque.
    EXPECT_FLOAT_EQ(b.characters[i].alpha, i < 11 ? 1.0f : 0.0f);
  }
  for (std::size_t i = 0; i < a.quads.size(); ++i) {
    EXPECT_EQ(a.quads[i].min, b.quads[i].min);
    // Quads are matched through their character index, since characters such as spaces have no
    // quad and the two lists can differ in length.
    EXPECT_FLOAT_EQ(b.quads[i].alpha, b.quads[i].character < 11 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(a.bounds, b.bounds);
  // The byte index still points into the tagged source.
  EXPECT_EQ(b.characters[11].index, 22);
}

TEST_F(TextLayoutTest, TagsParseOrShowAsText) {
  struct Case {
    std::string text;
    std::u32string shown;
    float lastAlpha;
  };
  // An alpha tag needs exactly the form shown with two hex digits, in either letter case, and the
  // closing tag returns to full opacity. A tag that is unknown or malformed stays in the text
  // character by character, so no text is lost.
  const Case cases[] = {
      {"a<alpha=#80>b", U"ab", 128.f / 255.f},
      {"a<ALPHA=#ff>b", U"ab", 1},
      {"<alpha=#00>a</alpha>b", U"ab", 1},
      {"a<b>c", U"a<b>c", 1},  // unknown tags show
      {"a<alpha=#zz>b", U"a<alpha=#zz>b", 1},
      {"a<alpha=#0>b", U"a<alpha=#0>b", 1},
      {"2 < 3", U"2 < 3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout layout;
    const TextLayoutResult& r = layout.Layout(font, c.text, Settings(20), {1000, 100});
    std::u32string shown;
    for (const CharacterInfo& info : r.characters) shown.push_back(info.codepoint);
    EXPECT_EQ(shown, c.shown);
    EXPECT_NEAR(r.characters.back().alpha, c.lastAlpha, 1e-6f);
  }
  // With rich text off every tag is text.
  TextLayout layout;
  TextSettings s = Settings(20);
  s.richText = false;
  // The tag's eleven characters and the x.
  EXPECT_EQ(layout.Layout(font, "<alpha=#00>x", s, {1000, 100}).characterCount(), 12);
}

// Auto-size picks the largest size that fits, found on measured advances.
TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
  // Height of one line at size 1. Dividing the rect's height by it gives the largest size that
  // fits vertically.
  const float lineEm = font.ascender() - font.descender();
  struct Case {
    std::string text;
    Vec2 rect;
    float min, max;
  };
  const Case cases[] = {
      {"Cargando", {800, 110}, 36, 72},                                      // height-bound
      {"Cargando", {300, 200}, 20, 112},                                     // width-bound
      {"Hola", {2000, 2000}, 10, 90},                                        // plenty of room: the maximum
      {"Una frase bastante larga para una sola línea", {200, 100}, 30, 80},  // nothing fits: the minimum
      {"¿Jugamos?", {640, 96}, 24, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The 50 has no influence once auto-size is on: the expected size comes from the rect and the
    // two limits alone.
    TextSettings s = Settings(50);
    s.autoSize = true;
    s.minFontSize = c.min;
    s.maxFontSize = c.max;
    TextLayout layout;
    const TextLayoutResult& r = layout.Layout(font, c.text, s, c.rect);
    // Width and height grow in proportion to the size, so the tighter ratio wins: a text 5 ems
    // wide in a rect 300 wide allows at most 60. The clamp comes last, so the minimum holds even
    // when the text then sticks out.
    const float expected = std::clamp(std::min(c.rect.x / EmWidth(c.text), c.rect.y / lineEm), c.min, c.max);
    EXPECT_NEAR(r.fontSize, expected, 0.01f);
    // The search may stop up to 0.01 short of the ideal size but has to stay under it, because a
    // larger size would overflow the rect.
    EXPECT_LE(r.fontSize, expected + 1e-3f);
    EXPECT_FLOAT_EQ(r.characters.front().pointSize, r.fontSize);
  }
}

TEST_F(TextLayoutTest, AutoSizeWithWrappingFitsEveryLine) {
  const std::string text = "El unicornio quiere un pastel de fresa";
  TextSettings s = Settings(50, {}, true);
  s.autoSize = true;
  s.minFontSize = 10;
  s.maxFontSize = 200;
  const Vec2 rect{500, 300};
  TextLayout layout;
  const TextLayoutResult& r = layout.Layout(font, text, s, rect);
  // The size must lie strictly between the limits, otherwise the limit and not the rect would have
  // decided it and the checks below would show nothing.
  ASSERT_GT(r.fontSize, 10);
  ASSERT_LT(r.fontSize, 200);
  EXPECT_LE(r.textSize.x, rect.x + 0.01f);
  EXPECT_LE(r.textSize.y, rect.y + 0.01f);
  // A little larger no longer fits.
  TextSettings bigger = Settings(r.fontSize + 0.05f, {}, true);
  // Measured in the same width with wrapping on, since a slightly larger size can overflow either
  // by needing one more line or by a word that becomes too wide.
  const Vec2 need = TextLayout::PreferredSize(font, text, bigger, {rect.x, 0});
  EXPECT_TRUE(need.y > rect.y || need.x > rect.x);
}

TEST_F(TextLayoutTest, OverflowTruncatesOrEndsInAnEllipsis) {
  const std::string text = "uno\ndos\ntres";
  const float size = 40;
  // Height of exactly two lines. The third would need one more line height, far more than the
  // single unit of slack given below.
  const float twoLines = (font.ascender() - font.descender() + font.lineHeight()) * size;
  for (TextOverflow mode : {TextOverflow::Overflow, TextOverflow::Truncate, TextOverflow::Ellipsis}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TextSettings s = Settings(size);
    s.overflow = mode;
    TextLayout layout;
    const TextLayoutResult& r = layout.Layout(font, text, s, {400, twoLines + 1});
    const bool cut = mode != TextOverflow::Overflow;
    EXPECT_EQ(r.lines.size(), cut ? 2u : 3u);
    EXPECT_EQ(r.truncated, cut);
    // Cut characters stay in the list and are only marked as not visible, so the last entry is the
    // s of "tres" in all three modes.
    EXPECT_EQ(r.characters.back().visible, !cut);  // the 's' of "tres"
    // Line feeds draw nothing, so "uno" and "dos" give 6 quads and "tres" adds 4 for a total of
    // 10. The ellipsis mode draws 6 letters and one "…", which makes 7.
    const std::size_t letters = 3 + 3 + (cut ? 0 : 4);
    EXPECT_EQ(r.quads.size(), letters + (mode == TextOverflow::Ellipsis ? 1 : 0));
  }
  // An unwrapped line that is too long ends in "…" inside the rect.
  TextSettings s = Settings(size);
  s.overflow = TextOverflow::Ellipsis;
  TextLayout layout;
  // Four letters fill the whole width, so the ellipsis needs some of that room and fewer than four
  // can remain if it has any width.
  const float width = EmWidth("abcd") * size;
  const TextLayoutResult& r = layout.Layout(font, "abcdefghij", s, {width, 200});
  EXPECT_TRUE(r.truncated);
  EXPECT_LE(r.lines[0].width, width + Tol);
  EXPECT_FALSE(r.characters[9].visible);
  EXPECT_TRUE(r.characters[0].visible);
}

TEST_F(TextLayoutTest, MissingCharactersShowTheBox) {
  TextLayout layout;
  // The three bytes encode U+E123, a private use character that no face holds. The literal is
  // split because a b directly after \xA3 would be read as another hex digit.
  const TextLayoutResult& r = layout.Layout(font,
                                            "a\xEE\x84\xA3"
                                            "b",
                                            Settings(20), {500, 100});
  ASSERT_EQ(r.characterCount(), 3);
  EXPECT_TRUE(r.characters[1].missing);
  EXPECT_FALSE(r.characters[0].missing);
  // The missing character is drawn as a box and so has a quad like the two letters.
  EXPECT_EQ(r.quads.size(), 3u);
}

TEST_F(TextLayoutTest, IdenticalInputsDoNoWork) {
  TextLayout layout;
  const TextSettings s = Settings(40, TextAlignment::Center(), true);
  const TextLayoutResult* first = &layout.Layout(font, "¡Hola, niños!", s, {600, 200});
  EXPECT_EQ(layout.layoutCount(), 1u);
  const int rendered = font.renderedGlyphCount();
  // The new string has equal content at another address, so the comparison has to be by content.
  // An equal result address alone would not prove that no work was done, hence the counters below.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(&layout.Layout(font, std::string("¡Hola, niños!"), s, {600, 200}), first);
  EXPECT_EQ(layout.layoutCount(), 1u);
  EXPECT_EQ(font.renderedGlyphCount(), rendered);
  // Any change of input lays out again.
  (void)layout.Layout(font, "¡Hola, niñas!", s, {600, 200});
  EXPECT_EQ(layout.layoutCount(), 2u);
  (void)layout.Layout(font, "¡Hola, niñas!", s, {601, 200});
  // A single unit of rect width is enough, even if no line would break differently.
  EXPECT_EQ(layout.layoutCount(), 3u);
  TextSettings other = s;
  other.lineSpacing = 10;
  (void)layout.Layout(font, "¡Hola, niñas!", other, {601, 200});
  EXPECT_EQ(layout.layoutCount(), 4u);
  // Drops the stored result, so the next call lays out again although its inputs are the same as
  // before.
  layout.Invalidate();
  (void)layout.Layout(font, "¡Hola, niñas!", other, {601, 200});
  EXPECT_EQ(layout.layoutCount(), 5u);
}

TEST_F(TextLayoutTest, EmptyTextHasOneEmptyLine) {
  TextLayout layout;
  const TextLayoutResult& r = layout.Layout(font, "", Settings(40, TextAlignment::Center()), {200, 100});
  EXPECT_EQ(r.characterCount(), 0);
  // Empty text still has one line, so code that reads the first line needs no special case,
  // whereas code that reads the first character does.
  EXPECT_EQ(r.lines.size(), 1u);
  EXPECT_TRUE(r.quads.empty());
  // Nothing is drawn, but the empty bounds still follow the alignment: a line of width 0 centred
  // in 200 lies at 100.
  EXPECT_NEAR(r.bounds.x, 100, Tol);
  EXPECT_NEAR(TextLayout::PreferredSize(font, "", Settings(40)).x, 0, Tol);
}

}  // namespace
}  // namespace platform
