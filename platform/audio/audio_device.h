// SDL's audio device feeding the mixer from its callback thread (internal to the audio module).
#pragma once
#include <cstdint>
#include <string>

namespace platform::Detail {

class AudioDevice {
 public:
  using RenderFn = void (*)(void* user, float* out, int frames);

  AudioDevice() = default;
  ~AudioDevice() { Close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default device as float stereo at 48 kHz (SDL converts when the hardware differs)
  // and starts calling fn from its thread. False with SDL's reason.
  [[nodiscard]] bool Open(int bufferFrames, RenderFn fn, void* user, std::string* error);
  void Close();
  [[nodiscard]] bool IsOpen() const { return id_ != 0; }
  // Frames of one buffer of the opened device (0 when closed).
  [[nodiscard]] int BufferFrames() const { return bufferFrames_; }
  // Keeps the callback out while the mixer is swapped.
  void Lock();
  void Unlock();

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t id_ = 0;
  int bufferFrames_ = 0;
  bool subsystem_ = false;
  RenderFn fn_ = nullptr;
  void* user_ = nullptr;
};

}  // namespace platform::Detail
