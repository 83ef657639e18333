// OGG Vorbis clips, decoded at load and streamed (probe, reads, a seek and a loop).
#include <ogg/ogg.h>

#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audio/clip.h"
#include "platform/audio/stream_decoder.h"

namespace {

// Mutations almost always break a page's checksum, which stops the input at the page walk; the
// copy with every checksum set again carries damaged headers and audio packets to the decoder,
// as a crafted file would.
std::vector<std::uint8_t> WithChecksums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> d(data, data + size);
  std::size_t at = 0;
  while (at + 27 <= d.size()) {
    if (std::memcmp(d.data() + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const std::size_t segments = d[at + 26];
    if (at + 27 + segments > d.size()) break;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += d[at + 27 + i];
    const std::size_t header = 27 + segments;
    if (at + header + body > d.size()) break;
    ogg_page page{d.data() + at, static_cast<long>(header), d.data() + at + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
  return d;
}

void Decode(std::span<const std::uint8_t> bytes) {
  (void)platform::LoadAudioClipFromMemory(bytes, "fuzz");
  auto streamed = platform::LoadAudioClipFromMemory(bytes, "fuzz", {.stream = true});
  if (streamed && streamed->encoded()) {
    if (auto decoder = platform::Detail::StreamDecoder::Open(streamed->encoded())) {
      std::vector<float> out(2 * 4096);
      const std::int64_t frames = streamed->encoded()->frames;
      decoder->Read(0, 4096, false, out.data());
      decoder->Read(frames / 2, 4096, false, out.data());
      decoder->Read(frames - 100, 4096, true, out.data());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  Decode({data, size});
  const std::vector<std::uint8_t> fixed = WithChecksums(data, size);
  Decode(fixed);
  return 0;
}
