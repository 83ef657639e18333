// Audio clips: sound decoded once at load into the mixer's format (float, stereo, 48 kHz).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

namespace Detail {
struct EncodedAudio;
}

// The mixer's format. Every clip is converted to it when it is made.
inline constexpr int AudioRate = 48000;
inline constexpr int AudioChannels = 2;

// Decoded sound: interleaved stereo float frames at AudioRate. Move-only; share it as
// SharedClip so that voices playing it keep it alive.
class AudioClip {
 public:
  // Takes interleaved stereo frames already at AudioRate.
  AudioClip(std::string name, std::vector<float> stereoFrames);
  AudioClip(AudioClip&&) noexcept = default;
  AudioClip& operator=(AudioClip&&) noexcept = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Converts interleaved samples of any channel count and rate (mono is copied to both sides;
  // beyond two channels the first two are kept; other rates are resampled).
  [[nodiscard]] static AudioClip FromSamples(std::string name, std::span<const float> interleaved, int channels,
                                             int rate);

  // Engine use: a clip that stays compressed and is decoded while it plays.
  [[nodiscard]] static AudioClip Streamed(std::string name, std::shared_ptr<const Detail::EncodedAudio> encoded);

  [[nodiscard]] const std::string& name() const { return name_; }
  // Frames (samples per channel) at AudioRate.
  [[nodiscard]] std::int64_t samples() const { return samples_; }
  // Seconds.
  [[nodiscard]] double length() const { return static_cast<double>(samples()) / AudioRate; }
  // Interleaved left/right, 2 * samples() values; null when streamed.
  [[nodiscard]] const float* data() const { return encoded_ ? nullptr : data_.data(); }
  [[nodiscard]] bool streamed() const { return encoded_ != nullptr; }
  // Engine use: the compressed stream of a streamed clip, else null.
  [[nodiscard]] const std::shared_ptr<const Detail::EncodedAudio>& encoded() const { return encoded_; }

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<float> data_;
  std::int64_t samples_ = 0;
  std::shared_ptr<const Detail::EncodedAudio> encoded_;
};

struct AudioLoadOptions {
  // OGG Vorbis only: keep the file compressed and decode while playing (long music). Costs
  // some mixing time per voice instead of about 11 MB per minute; other rates than 48 kHz are
  // then resampled by the voice's linear interpolation rather than at load.
  bool stream = false;
};

using SharedClip = std::shared_ptr<const AudioClip>;

// Wraps a clip for sharing between sources and voices.
[[nodiscard]] inline SharedClip Share(AudioClip clip) { return std::make_shared<const AudioClip>(std::move(clip)); }

// Loads a WAV or OGG Vorbis file (told apart by content); the clip is named after the file
// without its folder and extension. Failure logs "[Audio] ..." with the path and gives nullopt.
[[nodiscard]] std::optional<AudioClip> LoadAudioClip(const std::string& path, const AudioLoadOptions& options = {});
// The same from bytes in memory; name is the clip's name and appears in warnings.
[[nodiscard]] std::optional<AudioClip> LoadAudioClipFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                               const AudioLoadOptions& options = {});

}  // namespace platform
