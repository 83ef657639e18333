// The GPOS pair reader against FreeType's reading of the old kern table of the same font.
#include "platform/text/gpos_kerning.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/text/font.h"

namespace platform {
namespace {

// One table of a TrueType file, found through the file's table directory.
std::vector<std::uint8_t> ReadTable(const std::string& path, const char tag[4]) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u16 = [&](std::size_t at) { return (std::uint32_t{file[at]} << 8) | file[at + 1]; };
  auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
  if (file.size() < 12) return {};
  for (std::uint32_t i = 0, n = u16(4); i < n; ++i) {
    const std::size_t rec = 12 + i * 16;
    if (std::equal(tag, tag + 4, file.begin() + static_cast<std::ptrdiff_t>(rec))) {
      const std::size_t offset = u32(rec + 8), length = u32(rec + 12);
      return {file.begin() + static_cast<std::ptrdiff_t>(offset), file.begin() + static_cast<std::ptrdiff_t>(offset + length)};
    }
  }
  return {};
}

TEST(GposKerning, AgreesWithTheKernTableOfTheSameFont) {
  const std::string path = DefaultFont()->faceFile(1);  // DejaVu Sans carries both tables
  const detail::GposKerning gpos(ReadTable(path, "GPOS"));
  ASSERT_FALSE(gpos.Empty());
  std::optional<FontAsset> font = FontAsset::Load({.faceFile = path});
  ASSERT_TRUE(font);
  const std::u32string letters = U"AVTo yLPWaYFr.,";
  int kerned = 0;
  for (char32_t a : letters)
    for (char32_t b : letters) {
      const GlyphMetrics& l = font->Metrics(a);
      const GlyphMetrics& r = font->Metrics(b);
      const float fromGpos = static_cast<float>(gpos.Kerning(l.glyphIndex, r.glyphIndex)) / 2048.0f;
      EXPECT_FLOAT_EQ(fromGpos, font->Kerning(l, r)) << static_cast<char>(a) << static_cast<char>(b);
      kerned += fromGpos != 0 ? 1 : 0;
    }
  EXPECT_GT(kerned, 20);
}

TEST(GposKerning, BrokenTablesKernNothing) {
  EXPECT_TRUE(detail::GposKerning().Empty());
  EXPECT_TRUE(detail::GposKerning(std::vector<std::uint8_t>{0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Empty());
  // A real table cut short still answers (zero past the cut) without reading out of bounds.
  std::vector<std::uint8_t> table = ReadTable(DefaultFont()->faceFile(1), "GPOS");
  table.resize(table.size() / 3);
  const detail::GposKerning cut(std::move(table));
  for (std::uint32_t g = 0; g < 300; ++g) (void)cut.Kerning(g, g + 1);
}

}  // namespace
}  // namespace platform
