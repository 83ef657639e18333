// WAV clips: every input is made to start as a RIFF/WAVE file so the WAV path is the one tried.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audio/clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fenlora::Fuzz::QuietLogs();
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    static const std::uint8_t head[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    bytes.insert(bytes.begin(), head, head + 12);
  }
  if (auto clip = platform::LoadAudioClipFromMemory(bytes, "fuzz")) {
    float sum = 0;
    for (std::int64_t i = 0; i < clip->samples(); i += 97) sum += clip->data()[2 * i];
    (void)sum;
  }
  return 0;
}
