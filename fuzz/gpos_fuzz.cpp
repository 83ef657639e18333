// A font's GPOS table as the kerning reader gets it, asked for pairs drawn from the input.
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/gpos_kerning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::Detail::GposKerning kerning(std::vector<std::uint8_t>(data, data + size));
  int total = 0;
  for (std::uint32_t left = 0; left < 64; left += 17)
    for (std::uint32_t right = 0; right < 64; right += 17) total += kerning.Kerning(left, right);
  // Glyph ids taken from the table's own bytes reach the ranges it describes.
  for (std::size_t i = 0; i + 3 < size && i < 4096; i += 512) {
    total +=
        kerning.Kerning((std::uint32_t{data[i]} << 8) | data[i + 1], (std::uint32_t{data[i + 2]} << 8) | data[i + 3]);
  }
  (void)total;
  return 0;
}
