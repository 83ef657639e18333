/*
 * Checks font loading, glyph metrics, kerning, atlas paging and JSON font records against fonts
 * installed on the machine, so Andika and DejaVu Sans have to be there. Metrics describe a
 * character in ems, while Glyph renders it into an atlas page on first request and hands back the
 * same entry afterwards. MaxInside reads that page's pixels to show that something was really
 * drawn. The failure tests collect log lines through a LogCapture guard while output to stderr is
 * switched off.
 */
#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace platform {
namespace {

// A font can be moved but not copied, and neither kind of move may throw. A new member that breaks
// one of these rules stops the build here.
static_assert(!std::is_copy_constructible_v<FontAsset>);
static_assert(std::is_nothrow_move_constructible_v<FontAsset>);
static_assert(std::is_nothrow_move_assignable_v<FontAsset>);

// Lines logged while the guard lives.
struct LogCapture {
  // Declared before id so that the vector exists when the sink is registered and outlives its
  // removal in the destructor.
  std::vector<std::string> lines;
  // The sink keeps a pointer to this guard, so the guard has to stay where it was constructed
  // until the destructor removes the sink.
  int id = AddLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  ~LogCapture() { RemoveLogSink(id); }
  [[nodiscard]] bool Has(std::string_view part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

// Largest distance value inside a glyph's cell: above 128 means some pixel is inside the outline.
int MaxInside(const FontAsset& font, const AtlasGlyph& g) {
  // The glyph needs a real page: a character without an outline has page -1, so callers check the
  // page first.
  const AtlasPage& page = font.page(g.page);
  // Texture coordinates are fractions of the page. Scaled by its size they land on whole pixels
  // except for float error, so they are rounded, not truncated: 0.25 on a 128 pixel page is column
  // 32.
  const int x0 = static_cast<int>(std::lround(g.u0 * static_cast<float>(page.width)));
  const int x1 = static_cast<int>(std::lround(g.u1 * static_cast<float>(page.width)));
  const int y0 = static_cast<int>(std::lround(g.v0 * static_cast<float>(page.height)));
  const int y1 = static_cast<int>(std::lround(g.v1 * static_cast<float>(page.height)));
  // A cell of zero width or height skips the loops and gives 0, which fails the caller's
  // threshold.
  int best = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) best = std::max<int>(best, page.pixels[static_cast<std::size_t>(y) * page.width + x]);
  return best;
}

TEST(Font, DefaultIsAndikaWithDejaVuFallback) {
  FontAsset* font = DefaultFont();
  ASSERT_NE(font, nullptr);
  // The faces are read by index below, so a wrong count has to end the test here.
  ASSERT_EQ(font->faceCount(), 2);
  EXPECT_NE(font->faceFile(0).find("Andika"), std::string::npos);
  EXPECT_NE(font->faceFile(1).find("DejaVuSans"), std::string::npos);
  EXPECT_GT(font->ascender(), 0);
  EXPECT_LT(font->descender(), 0);
  EXPECT_GE(font->lineHeight(), font->ascender() - font->descender());
}

// Every letter and mark the Spanish, English and Portuguese texts use has a real glyph
// (not the missing-glyph box) with a distance field that has an inside.
TEST(Font, EveryLetterOfTheThreeLanguagesRenders) {
  FontAsset& font = *DefaultFont();
  std::u32string chars = U"áéíóúñçãõôêüàâ¡¿ÁÉÍÓÚÑÇÃÕÔÊÜÀÂ’“”…–‘«»ºª";
  for (char32_t c = U'a'; c <= U'z'; ++c) chars.push_back(c);
  for (char32_t c = U'A'; c <= U'Z'; ++c) chars.push_back(c);
  for (char32_t c : chars) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
    const GlyphMetrics& m = font.Metrics(c);
    EXPECT_GE(m.face, 0);
    // Glyph index 0 is the missing-glyph box in a TrueType font, so any other index means the face
    // has the letter.
    EXPECT_NE(m.glyphIndex, 0u);
    EXPECT_TRUE(m.hasOutline);
    EXPECT_GT(m.advance, 0);
    const AtlasGlyph& g = font.Glyph(c);
    ASSERT_GE(g.page, 0);
    EXPECT_LT(g.left, m.inkLeft);  // the quad holds the outline plus the padding
    EXPECT_GT(g.top, m.inkTop);
    // The outline lies at 128. Asking for more than 140 keeps a cell that merely touches the edge
    // value from passing.
    EXPECT_GT(MaxInside(font, g), 140);
  }
}

TEST(Font, MissingCharactersComeFromTheFallbackOrTheBox) {
  FontAsset& font = *DefaultFont();
  EXPECT_EQ(font.Metrics(U'\u2603').face, 1);          // snowman: DejaVu only
  const GlyphMetrics& none = font.Metrics(U'\uE123');  // private use: nobody has it
  // Face -1 marks a character that no face holds. It still has an advance, so text after it does
  // not overlap the box.
  EXPECT_EQ(none.face, -1);
  EXPECT_EQ(none.glyphIndex, 0u);
  EXPECT_GT(none.advance, 0);  // drawn as the main face's box
  const GlyphMetrics& space = font.Metrics(U' ');
  EXPECT_FALSE(space.hasOutline);
  // A space takes up width but has nothing to render, so it gets no place in the atlas.
  EXPECT_EQ(font.Glyph(U' ').page, -1);
  EXPECT_FLOAT_EQ(font.Metrics(U'\u00A0').advance, space.advance);
}

TEST(Font, KerningComesFromTheFaceThatHoldsBothGlyphs) {
  std::optional<FontAsset> dejavu = FontAsset::Load({.faceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  ASSERT_TRUE(dejavu);
  // DejaVu Sans kerns A-V and T-o tighter; H-H not at all.
  EXPECT_LT(dejavu->Kerning(dejavu->Metrics(U'A'), dejavu->Metrics(U'V')), -0.03f);
  EXPECT_LT(dejavu->Kerning(dejavu->Metrics(U'T'), dejavu->Metrics(U'o')), -0.1f);
  EXPECT_FLOAT_EQ(dejavu->Kerning(dejavu->Metrics(U'H'), dejavu->Metrics(U'H')), 0);
  // Characters from different faces never kern.
  FontAsset& font = *DefaultFont();
  // The A comes from face 0 and the snowman from face 1. Glyph indices of two faces are unrelated,
  // so no pair value can apply.
  EXPECT_FLOAT_EQ(font.Kerning(font.Metrics(U'A'), font.Metrics(U'\u2603')), 0);
}

TEST(Font, FullPagesOpenNewPagesAndTrackDirtyRegions) {
  // Small pages make the alphabet overflow quickly: the 26 lowercase letters sampled at 32 pixels
  // do not fit on one page of 128 by 128.
  std::optional<FontAsset> font =
      FontAsset::Load({.faceFile = DefaultFont()->faceFile(0), .samplingSize = 32, .pageSize = 128});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pageCount(), 0);
  // Held by reference across the 25 later insertions, so that the address check at the end can
  // show that cached entries do not move.
  const AtlasGlyph& a = font->Glyph(U'a');
  ASSERT_EQ(font->pageCount(), 1);
  const AtlasRegion first = font->page(0).dirty;
  EXPECT_FALSE(first.Empty());
  // Clearing stands for an upload of the page. It empties the dirty region, and the glyphs added
  // next must raise the revision above the number saved here.
  font->ClearDirty(0);
  EXPECT_TRUE(font->page(0).dirty.Empty());
  const std::uint32_t revision = font->page(0).revision;
  for (char32_t c = U'b'; c <= U'z'; ++c) (void)font->Glyph(c);
  EXPECT_GT(font->pageCount(), 1);
  EXPECT_GT(font->page(0).revision, revision);
  // The last page was opened after the clear and has never been cleared itself, so its region
  // still covers its new glyphs.
  EXPECT_FALSE(font->page(font->pageCount() - 1).dirty.Empty());
  EXPECT_EQ(font->renderedGlyphCount(), 26);
  // Earlier glyphs keep their place when pages are added.
  EXPECT_EQ(a.page, 0);
  EXPECT_EQ(&font->Glyph(U'a'), &a);
  // The count stays at 26 because asking for the letter a again finds the cached entry.
  EXPECT_EQ(font->renderedGlyphCount(), 26);
}

TEST(Font, UnreadableFaceIsLoggedAndRefused) {
  LogCapture log;
  // Sinks still receive lines with stderr off, so the expected error reaches the guard without
  // cluttering the test output.
  SetLogToStderr(false);
  EXPECT_FALSE(FontAsset::Load({.faceFile = "/nonexistent/Nothing.ttf"}));
  EXPECT_TRUE(log.Has("[Text] Could not open font face /nonexistent/Nothing.ttf"));
  // A missing fallback is skipped.
  std::optional<FontAsset> font =
      FontAsset::Load({.faceFile = DefaultFont()->faceFile(0), .fallbackFiles = {"/nonexistent/B.ttf"}});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->faceCount(), 1);
  SetLogToStderr(true);
}

TEST(Font, FindsFamiliesThroughFontconfigOrDebianPaths) {
  std::optional<std::string> andika = FindFontFile("Andika", {});
  ASSERT_TRUE(andika);
  EXPECT_NE(andika->find("Andika"), std::string::npos);
  EXPECT_FALSE(FindFontFile("No Such Family Anywhere", {}));
  // Candidate paths are tried in order once the family lookup fails: the first file does not
  // exist, so the second is returned unchanged.
  EXPECT_EQ(FindFontFile("No Such Family Anywhere", {"/nonexistent.ttf", *andika}), andika);
}

TEST(FontRecord, LoadsTheFacesAndSettingsItNames) {
  std::optional<FontAsset> font = FontAsset::LoadFromRecord(
      R"({"family": "Andika", "fallbacks": ["DejaVu Sans", "No Such Family"], "samplingSize": 48, "padding": 6})",
      "fonts/letra");
  ASSERT_TRUE(font);
  // Two faces from three names: Andika, then DejaVu Sans, while the unknown fallback is dropped
  // without failing the load.
  EXPECT_EQ(font->faceCount(), 2);
  EXPECT_NE(font->faceFile(0).find("Andika"), std::string::npos);
  EXPECT_EQ(font->samplingSize(), 48);
  EXPECT_EQ(font->padding(), 6);
  // Without a family the file is the face.
  std::optional<FontAsset> byFile =
      FontAsset::LoadFromRecord(R"({"file": ")" + DefaultFont()->faceFile(1) + R"("})", "fonts/dejavu");
  ASSERT_TRUE(byFile);
  EXPECT_EQ(byFile->faceFile(0), DefaultFont()->faceFile(1));
  // The record gives no sampling size, so the default of 64 applies.
  EXPECT_EQ(byFile->samplingSize(), 64);
}

TEST(FontRecord, BadRecordsAreLoggedAndRefused) {
  SetLogToStderr(false);
  LogCapture log;
  EXPECT_FALSE(FontAsset::LoadFromRecord("{not json", "fonts/rota"));
  EXPECT_TRUE(log.Has("[Text] Font asset fonts/rota is not a JSON object"));
  // Both sources fail here, the unknown family and then the file that does not exist. The record
  // is valid JSON, so the message differs from the one above.
  EXPECT_FALSE(FontAsset::LoadFromRecord(R"({"family": "No Such Family", "file": "/nonexistent.ttf"})", "fonts/falta"));
  EXPECT_TRUE(log.Has("[Text] Font asset fonts/falta names no face installed here"));
  SetLogToStderr(true);
}

}  // namespace
}  // namespace platform
