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
      return {file.begin() + static_cast<std::ptrdiff_t>(offset),
              file.begin() + static_cast<std::ptrdiff_t>(offset + length)};
    }
  }
  return {};
}

TEST(GposKerning, AgreesWithTheKernTableOfTheSameFont) {
  const std::string path = DefaultFont()->faceFile(1);  // DejaVu Sans carries both tables
  const Detail::GposKerning gpos(ReadTable(path, "GPOS"));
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
  EXPECT_TRUE(Detail::GposKerning().Empty());
  EXPECT_TRUE(Detail::GposKerning(std::vector<std::uint8_t>{0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Empty());
  // A real table cut short still answers (zero past the cut) without reading out of bounds.
  std::vector<std::uint8_t> table = ReadTable(DefaultFont()->faceFile(1), "GPOS");
  table.resize(table.size() / 3);
  const Detail::GposKerning cut(std::move(table));
  for (std::uint32_t g = 0; g < 300; ++g) (void)cut.Kerning(g, g + 1);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A 400-byte GPOS table built by hand: one 'kern' feature, one lookup of one class-based pair
// subtable. put16 and put32 write big-endian fields at an offset.
struct CraftedTable {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(400);
  void put16(std::size_t at, std::uint32_t v) {
    bytes[at] = static_cast<std::uint8_t>(v >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(v);
  }
  void put32(std::size_t at, std::uint32_t v) {
    put16(at, v >> 16);
    put16(at + 2, v & 0xFFFF);
  }
  // Glyph 5 against glyph 9 picks the value record (c1 * count2 + c2), 2 bytes each.
  CraftedTable(std::uint32_t c1, std::uint32_t c2, std::uint32_t count1, std::uint32_t count2, std::int16_t value) {
    put32(0, 0x00010000);  // version 1.0
    put16(6, 10);          // feature list
    put16(8, 30);          // lookup list
    put16(10, 1);          // one feature record
    put32(12, ('k' << 24) | ('e' << 16) | ('r' << 8) | 'n');
    put16(16, 8);   // the feature at 10 + 8
    put16(18, 0);   // params
    put16(20, 1);   // one lookup
    put16(22, 0);   // lookup 0
    put16(30, 1);   // one lookup
    put16(32, 4);   // at 34
    put16(34, 2);   // pair adjustment
    put16(38, 1);   // one subtable
    put16(40, 15);  // at 49: odd, so the record offset can land on 2^32 - 1
    const std::size_t sub = 49;
    put16(sub, 2);        // class pair format
    put16(sub + 2, 40);   // coverage
    put16(sub + 4, 4);    // value format 1: x advance
    put16(sub + 6, 0);    // value format 2: none
    put16(sub + 8, 50);   // class def 1
    put16(sub + 10, 60);  // class def 2
    put16(sub + 12, count1);
    put16(sub + 14, count2);
    put16(sub + 40, 1);  // coverage format 1, one glyph: 5
    put16(sub + 42, 1);
    put16(sub + 44, 5);
    put16(sub + 50, 1);  // class def format 1: glyph 5 is class c1
    put16(sub + 52, 5);
    put16(sub + 54, 1);
    put16(sub + 56, c1);
    put16(sub + 60, 1);  // glyph 9 is class c2
    put16(sub + 62, 9);
    put16(sub + 64, 1);
    put16(sub + 66, c2);
    const std::size_t record = sub + 16 + (std::size_t{c1} * count2 + c2) * 2;
    if (record + 2 <= bytes.size()) put16(record, static_cast<std::uint16_t>(value));
  }
};

TEST(GposKerning, ReadsAHandMadeTable) {
  const CraftedTable t(1, 2, 2, 3, -40);
  const Detail::GposKerning gpos(t.bytes);
  ASSERT_FALSE(gpos.Empty());
  EXPECT_EQ(gpos.Kerning(5, 9), -40);
  EXPECT_EQ(gpos.Kerning(9, 5), 0);
}

// Class indices whose record lies 4 GB past the subtable: in 32 bits the offset wrapped to
// 2^32 - 1, passed the bounds check and read far outside the table. Now it kerns nothing.
TEST(GposKerning, OffsetsThatWrapIn32BitsReadNothing) {
  const std::uint64_t target = (std::uint64_t{1} << 32) - 1;  // where the record would start
  const std::uint64_t k = (target - 49 - 16) / 2;
  const auto c1 = static_cast<std::uint32_t>(k / 65535), c2 = static_cast<std::uint32_t>(k % 65535);
  ASSERT_LT(c1, 65535u);
  const CraftedTable t(c1, c2, 65535, 65535, 0);
  const Detail::GposKerning gpos(t.bytes);
  EXPECT_EQ(gpos.Kerning(5, 9), 0);
  // Extension subtables with a 32-bit offset past the end, and counts that run off the table.
  CraftedTable e(1, 2, 2, 3, -40);
  e.put16(34, 9);                // extension lookup
  e.put16(49 + 2, 2);            // of pair subtables
  e.put32(49 + 4, 0xFFFFFFF0u);  // far past the end
  const Detail::GposKerning extension(e.bytes);
  EXPECT_EQ(extension.Kerning(5, 9), 0);
  CraftedTable many(1, 2, 2, 3, -40);
  many.put16(10, 65535);  // feature records beyond the table read as nothing
  many.put16(20, 65535);
  EXPECT_EQ(Detail::GposKerning(many.bytes).Kerning(5, 9), -40);
}

}  // namespace
}  // namespace platform
