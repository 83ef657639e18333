// PNG bytes as the pack's textures and the saved paintings reach the decoder.
#include "fuzz/fuzz_support.h"
#include "platform/io/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  const std::span<const std::uint8_t> bytes(data, size);
  (void)platform::ReadPngSize(bytes);
  if (auto image = platform::DecodePng(bytes, {.maxWidth = 2048, .maxHeight = 2048})) platform::FlipRows(*image);
  return 0;
}
