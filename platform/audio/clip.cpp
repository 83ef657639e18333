#include "platform/audio/clip.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/core/log.h"

namespace platform {
namespace {

void Warn(const std::string& what, const std::string& where, const std::string& why) {
  LogWarning("[Audio] " + what + " '" + where + "': " + why);
}

// Keeps the first two channels of interleaved float frames; mono goes to both sides.
std::vector<float> ToStereo(std::span<const float> in, int channels) {
  const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
  std::vector<float> out(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const float* f = in.data() + i * static_cast<std::size_t>(channels);
    out[i * 2] = f[0];
    out[i * 2 + 1] = channels > 1 ? f[1] : f[0];
  }
  return out;
}

// Converts raw samples of an SDL format to float at AudioRate, keeping the channel count.
// SDL's stream resampler is band-limited, which is why it is used over our own.
std::optional<std::vector<float>> ConvertWithSdl(const void* bytes, int byteCount, SDL_AudioFormat format,
                                                  int channels, int rate, std::string* error) {
  if (format == AUDIO_F32SYS && rate == AudioRate) {
    const float* f = static_cast<const float*>(bytes);
    return std::vector<float>(f, f + byteCount / static_cast<int>(sizeof(float)));
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                               static_cast<Uint8>(channels), AudioRate);
  if (!stream) {
    *error = SDL_GetError();
    return std::nullopt;
  }
  std::vector<float> out;
  if (SDL_AudioStreamPut(stream, bytes, byteCount) != 0 || SDL_AudioStreamFlush(stream) != 0) {
    *error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return std::nullopt;
  }
  const int available = SDL_AudioStreamAvailable(stream);
  out.resize(static_cast<std::size_t>(available) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream, out.data(), available);
  SDL_FreeAudioStream(stream);
  if (got < 0) {
    *error = SDL_GetError();
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(got) / sizeof(float));
  return out;
}

std::optional<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Warn("Could not decode WAV", where, SDL_GetError());
    return std::nullopt;
  }
  std::string error;
  auto converted = ConvertWithSdl(buffer, static_cast<int>(length), spec.format, spec.channels, spec.freq, &error);
  SDL_FreeWAV(buffer);
  if (!converted) {
    Warn("Could not convert WAV", where, error);
    return std::nullopt;
  }
  return AudioClip(std::move(name), ToStereo(*converted, spec.channels));
}

std::optional<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
  if (!v) {
    Warn("Could not decode OGG Vorbis", where, "stb_vorbis error " + std::to_string(err));
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  const int channels = info.channels;
  std::vector<float> samples;
  const unsigned total = stb_vorbis_stream_length_in_samples(v);
  if (total > 0) samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
  std::vector<float> chunk(4096 * static_cast<std::size_t>(channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  stb_vorbis_close(v);
  if (channels <= 0 || samples.empty()) {
    Warn("Could not decode OGG Vorbis", where, "no audio in the stream");
    return std::nullopt;
  }
  std::string error;
  auto converted = ConvertWithSdl(samples.data(), static_cast<int>(samples.size() * sizeof(float)), AUDIO_F32SYS,
                                  channels, static_cast<int>(info.sample_rate), &error);
  if (!converted) {
    Warn("Could not convert OGG Vorbis", where, error);
    return std::nullopt;
  }
  return AudioClip(std::move(name), ToStereo(*converted, channels));
}

std::string StemOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::optional<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, std::move(name), where);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, std::move(name), where);
  Warn("Unknown audio format in", where, "neither WAV nor OGG Vorbis");
  return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoFrames)
    : name_(std::move(name)), data_(std::move(stereoFrames)) {
  if (data_.size() % 2) data_.push_back(0.0f);
}

AudioClip AudioClip::FromSamples(std::string name, std::span<const float> interleaved, int channels, int rate) {
  if (channels <= 0 || rate <= 0) return AudioClip(std::move(name), {});
  std::string error;
  auto converted = ConvertWithSdl(interleaved.data(), static_cast<int>(interleaved.size_bytes()), AUDIO_F32SYS,
                                  channels, rate, &error);
  if (!converted) {
    Warn("Could not convert samples of", name, error);
    return AudioClip(std::move(name), {});
  }
  return AudioClip(std::move(name), ToStereo(*converted, channels));
}

std::optional<AudioClip> LoadAudioClip(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Warn("Could not open audio clip", path, std::strerror(errno));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    Warn("Could not read audio clip", path, std::strerror(errno));
    return std::nullopt;
  }
  return Decode(bytes, StemOf(path), path);
}

std::optional<AudioClip> LoadAudioClipFromMemory(std::span<const std::uint8_t> bytes, std::string name) {
  std::string where = name;
  return Decode(bytes, std::move(name), where);
}

}  // namespace platform
