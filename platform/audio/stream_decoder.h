// OGG Vorbis through libvorbisfile, and streamed clips: OGG kept compressed and decoded while it
// plays (internal to the audio module).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::Detail {

// Sane bounds for any clip: below or above them a header is damaged or hostile, and decoding
// it would cost seconds and gigabytes for nothing a child could hear.
inline constexpr int MinClipRate = 8000;
inline constexpr int MaxClipRate = 192000;
inline constexpr int MaxClipChannels = 8;
// Clips decoded at load: 10 minutes at the mix rate (about 230 MB of floats).
inline constexpr std::int64_t MaxDecodedFrames = std::int64_t{10} * 60 * 48000;

// Why a clip of this shape is refused, or an empty string when it is fine.
[[nodiscard]] std::string ClipShapeProblem(int channels, int rate);

// One OGG Vorbis stream read from bytes in memory (which must outlive it) by libvorbisfile.
class VorbisReader {
 public:
  // Null with the reason in words when the bytes are not a whole, undamaged stream. checked:
  // the bytes passed this check before (a streamed clip's voices), so the page walk is skipped.
  [[nodiscard]] static std::unique_ptr<VorbisReader> Open(std::span<const std::uint8_t> bytes, std::string* error,
                                                          bool checked = false);
  ~VorbisReader();
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;

  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] int rate() const { return rate_; }
  // Frames the stream states it holds at its own rate (its last page's position).
  [[nodiscard]] std::int64_t frames() const { return frames_; }

  // Decodes up to count frames as interleaved floats in the stream's channels. Gives the frames
  // written, 0 at the end, or -1 when the data is broken beyond the decoder's recovery.
  int Read(float* out, int count);
  // Moves to a frame; false when the stream cannot seek there. After a failed read or seek the
  // reader stays failed (reads give -1).
  bool Seek(std::int64_t frame);

 private:
  VorbisReader();
  struct State;
  std::unique_ptr<State> state_;
  int channels_ = 0;
  int rate_ = 0;
  std::int64_t frames_ = 0;
};

// The compressed stream of a streamed clip and what probing it told.
struct EncodedAudio {
  std::vector<std::uint8_t> bytes;
  int channels = 0;
  int rate = 0;
  std::int64_t frames = 0;  // at the stream's own rate
};

// Checks that bytes hold a playable OGG Vorbis stream; null with the reason otherwise.
std::shared_ptr<const EncodedAudio> ProbeOgg(std::vector<std::uint8_t> bytes, std::string* error);

// One voice's decoder. Made and destroyed on the control thread (the decoder allocates when it
// opens); Read runs on the mixing thread and works in buffers made at open.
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
  std::unique_ptr<VorbisReader> vorbis_;
  std::vector<float> window_;   // decoded stereo frames from windowStart_
  std::vector<float> decoded_;  // one decode call in the stream's own channels
  std::int64_t windowStart_ = 0;
  int windowFrames_ = 0;
};

}  // namespace platform::Detail
