/*
 * Owns one SDL audio device and passes each of its buffer requests on to a render function. Open
 * starts from a closed state and Close undoes whatever Open got done, so a failed or repeated Open
 * leaves no device or subsystem reference behind.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include "platform/audio/clip.h"

namespace platform::Detail {

bool AudioDevice::Open(int bufferFrames, RenderFn fn, void* user, std::string* error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  // Set before the device opens, because Callback reads both from SDL's thread.
  fn_ = fn;
  user_ = user;
  SDL_AudioSpec want{};
  want.freq = AudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioChannels;
  want.samples = static_cast<Uint16>(bufferFrames > 0 && bufferFrames <= 32768 ? bufferFrames : 1024);
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id_ == 0) {
    *error = SDL_GetError();
    Close();
    return false;
  }
  bufferFrames_ = have.samples;
  // SDL opens devices paused, so the callback starts running here, once bufferFrames_ is set.
  SDL_PauseAudioDevice(id_, 0);
  return true;
}

void AudioDevice::Close() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
  id_ = 0;
  bufferFrames_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void AudioDevice::Lock() {
  if (id_ != 0) SDL_LockAudioDevice(id_);
}

void AudioDevice::Unlock() {
  if (id_ != 0) SDL_UnlockAudioDevice(id_);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  // SDL counts bytes: 8192 bytes of float stereo are 1024 frames.
  d->fn_(d->user_, reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * AudioChannels));
}

}  // namespace platform::Detail
