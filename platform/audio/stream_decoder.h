// Streamed clips: OGG Vorbis kept compressed and decoded while it plays (internal to the audio module).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace platform::detail {

// The compressed stream of a streamed clip and what probing it told.
struct EncodedAudio {
  std::vector<std::uint8_t> bytes;
  int channels = 0;
  int rate = 0;
  std::int64_t frames = 0;  // at the stream's own rate
};

// Checks that bytes hold a playable OGG Vorbis stream; null with the reason otherwise.
std::shared_ptr<const EncodedAudio> ProbeOgg(std::vector<std::uint8_t> bytes, std::string* error);

// One voice's decoder. Made and destroyed on the control thread (stb_vorbis allocates when it
// opens); Read runs on the mixing thread and does not allocate.
class StreamDecoder {
 public:
  // Frames one Read may ask for.
  static constexpr int MaxRead = 12288;

  [[nodiscard]] static std::unique_ptr<StreamDecoder> Open(std::shared_ptr<const EncodedAudio> audio);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // Writes count stereo frames from frame first (at the stream's rate) into out. Past the end
  // frames are silence, or start over when looping (first may then lie beyond the end).
  void Read(std::int64_t first, int count, bool loop, float* out);

 private:
  StreamDecoder() = default;
  void Copy(std::int64_t frame, int count, float* out);
  void Seek(std::int64_t frame);

  std::shared_ptr<const EncodedAudio> audio_;
  stb_vorbis* vorbis_ = nullptr;
  std::vector<float> window_;  // decoded stereo frames from windowStart_
  std::vector<float> decoded_;  // one decode call in the stream's own channels
  std::int64_t windowStart_ = 0;
  int windowFrames_ = 0;
};

}  // namespace platform::detail
