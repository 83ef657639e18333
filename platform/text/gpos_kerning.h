// Pair kerning read from an OpenType GPOS table (the 'kern' feature's pair adjustments).
// FreeType's FT_Get_Kerning only knows the old 'kern' table, which many current fonts
// (Andika among them) no longer carry; this reads the pair lookups directly.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::Detail {

class GposKerning {
 public:
  // Takes the raw GPOS table; an empty or malformed table kerns nothing.
  explicit GposKerning(std::vector<std::uint8_t> table = {});
  [[nodiscard]] bool Empty() const { return subtables_.empty(); }
  // Horizontal advance adjustment of the left glyph, in font units.
  [[nodiscard]] int Kerning(std::uint32_t left, std::uint32_t right) const;

 private:
  struct Subtable {
    std::uint64_t offset;  // of the PairPos subtable in the table
    int lookup;            // lookups add up; inside one lookup the first subtable that applies wins
  };
  std::vector<std::uint8_t> data_;
  std::vector<Subtable> subtables_;
};

}  // namespace platform::Detail
