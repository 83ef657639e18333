/*
 * Turns WAV and OGG Vorbis bytes, or raw samples, into clips of interleaved float stereo at the
 * mixing rate. The format is told from the leading bytes; the decoded samples then go through
 * ToStereo and Resample, in that order, since Resample expects two channels. A streamed OGG skips
 * this path and keeps its encoded bytes in the clip. Length and shape are checked before large
 * buffers are made, and a load that fails logs a warning and returns no clip.
 */
#include "platform/audio/clip.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

#include "platform/audio/stream_decoder.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace platform {
namespace {

void Warn(const std::string& what, const std::string& where, const std::string& why) {
  LogWarning("[Audio] " + what + " '" + where + "': " + why);
}

// Keeps the first two channels of interleaved float frames; mono goes to both sides.
std::vector<float> ToStereo(std::span<const float> in, int channels) {
  // Needs channels above 0. The division drops an incomplete frame at the end, and channels past
  // the second are left out.
  const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
  std::vector<float> out(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const float* f = in.data() + i * static_cast<std::size_t>(channels);
    out[i * 2] = f[0];
    out[i * 2 + 1] = channels > 1 ? f[1] : f[0];
  }
  return out;
}

// Band-limited resampling of interleaved stereo by a windowed sinc (Blackman window, 8 zero
// crossings each side). Clips are converted once at load, so quality wins over speed here.
std::vector<float> Resample(std::vector<float> in, int fromRate) {
  if (fromRate == AudioRate || in.empty()) return in;
  constexpr int Zeros = 8;
  constexpr int Phases = 512;
  const double ratio = static_cast<double>(fromRate) / AudioRate;  // input frames per output frame
  // Going from 96000 to 48000 the ratio is 2 and the cutoff 0.5, which widens the filter to half =
  // 16 and taps = 32. Going up from 44100 the cutoff stays 1, with 16 taps.
  const double cutoff = std::min(1.0, 1.0 / ratio);                // below both Nyquist limits
  const std::int64_t inFrames = static_cast<std::int64_t>(in.size() / 2);
  // 44100 frames at 44100 Hz become 48000 frames, so the duration is kept to the nearest frame.
  const auto outFrames = static_cast<std::int64_t>(std::llround(static_cast<double>(inFrames) / ratio));
  const int half = static_cast<int>(std::ceil(Zeros / cutoff));
  const int taps = 2 * half;
  // One row of filter weights for each fractional position between two input frames. The extra row
  // is needed because rounding a fraction just under 1 gives phase 512.
  std::vector<float> table(static_cast<std::size_t>(Phases + 1) * static_cast<std::size_t>(taps));
  for (int p = 0; p <= Phases; ++p) {
    const double frac = static_cast<double>(p) / Phases;
    double sum = 0;
    for (int k = 0; k < taps; ++k) {
      const double x = static_cast<double>(k - half + 1) - frac;  // distance from the output point
      const double u = x * cutoff;
      // The sinc's limit at 0 is 1; dividing there would give NaN.
      const double sinc = u == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
      // The window reaches 0 at a distance of half, so the tap at the far edge adds nothing.
      const double w = std::abs(x) >= half ? 0.0
                                           : 0.42 + 0.5 * std::cos(std::numbers::pi * x / half) +
                                                 0.08 * std::cos(2 * std::numbers::pi * x / half);
      table[static_cast<std::size_t>(p) * taps + k] = static_cast<float>(sinc * w);
      sum += sinc * w;
    }
    // Each row is scaled to sum to 1, so a steady level passes unchanged in every phase and for
    // any cutoff.
    for (int k = 0; k < taps; ++k) table[static_cast<std::size_t>(p) * taps + k] /= static_cast<float>(sum);
  }
  std::vector<float> out(static_cast<std::size_t>(outFrames) * 2);
  for (std::int64_t i = 0; i < outFrames; ++i) {
    // From 44100 Hz, output frame 1 lies at input position 0.91875: base 0, and 0.91875 * 512 =
    // 470.4 picks row 470. Computing t from i each time keeps rounding errors from adding up over
    // a long clip.
    const double t = static_cast<double>(i) * ratio;
    const auto base = static_cast<std::int64_t>(t);
    const auto phase = static_cast<int>(std::lround((t - static_cast<double>(base)) * Phases));
    const float* h = table.data() + static_cast<std::size_t>(phase) * static_cast<std::size_t>(taps);
    float l = 0, r = 0;
    for (int k = 0; k < taps; ++k) {
      const std::int64_t j = base + k - half + 1;
      // Frames outside the clip count as silence. The weights are not rescaled for them, so the
      // first and last few frames lean towards 0.
      if (j < 0 || j >= inFrames) continue;
      l += in[static_cast<std::size_t>(2 * j)] * h[k];
      r += in[static_cast<std::size_t>(2 * j + 1)] * h[k];
    }
    out[static_cast<std::size_t>(2 * i)] = l;
    out[static_cast<std::size_t>(2 * i + 1)] = r;
  }
  return out;
}

// Raw samples of an SDL format to float, keeping channels and rate.
std::optional<std::vector<float>> ToFloat(const std::uint8_t* bytes, std::uint32_t byteCount, SDL_AudioFormat format,
                                          int channels, int rate, std::string* error) {
  if (format == AUDIO_F32SYS) {
    const auto* f = reinterpret_cast<const float*>(bytes);
    return std::vector<float>(f, f + byteCount / sizeof(float));
  }
  // SDL picks its converters at the first conversion without a lock: clips decoding on several
  // threads at once (Resources::DecodeAhead) take turns here.
  static std::mutex sdlConversion;
  // Held to the end of the function, so building the converter and running it are both covered.
  const std::lock_guard lock(sdlConversion);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, static_cast<Uint8>(channels),
                        rate) < 0) {
    *error = SDL_GetError();
    return std::nullopt;
  }
  // SDL converts in place, and the data may grow on the way. len_mult is the factor the buffer
  // needs: 8-bit samples, for one, end up four times as large.
  std::vector<std::uint8_t> work(static_cast<std::size_t>(byteCount) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(work.data(), bytes, byteCount);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(byteCount);
  if (SDL_ConvertAudio(&cvt) != 0) {
    *error = SDL_GetError();
    return std::nullopt;
  }
  const auto* f = reinterpret_cast<const float*>(work.data());
  // len_cvt is the size after conversion; the work buffer itself may be longer.
  return std::vector<float>(f, f + static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
}

// Why a clip that decodes to this many frames at its rate is refused, or an empty string.
std::string LengthProblem(std::int64_t frames, int rate) {
  // Measured at the mixing rate, since that is what the resampled clip will hold: 441000 frames at
  // 44100 Hz count as 480000.
  const double atMixRate = static_cast<double>(frames) * AudioRate / rate;
  if (atMixRate > static_cast<double>(Detail::MaxDecodedFrames)) {
    return "too long to decode at load (" + std::to_string(static_cast<std::int64_t>(atMixRate / AudioRate)) +
           " s; the limit is " + std::to_string(Detail::MaxDecodedFrames / AudioRate) + " s)";
  }
  return {};
}

// SDL allocates what a WAV's chunks declare before it reads them, so a 100-byte file can ask for
// 4 GB: every chunk must fit in the bytes there are. Gives the problem in words, or an empty string.
std::string WavChunkProblem(std::span<const std::uint8_t> bytes) {
  auto le32 = [&](std::size_t at) {
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
  };
  // Skips "RIFF", the file size and "WAVE", 4 bytes each. The caller must have checked for at
  // least 12 bytes, or the unsigned subtraction below wraps.
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const std::uint64_t size = le32(at + 4);
    // The loop condition leaves at least 8 bytes here, so the right side can't wrap. A chunk that
    // ends exactly at the end of the file passes.
    if (size > bytes.size() - at - 8) {
      return "the \"" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) + "\" chunk claims " +
             std::to_string(size) + " bytes but the file ends after " + std::to_string(bytes.size() - at - 8);
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    // The pad byte can carry at past the end: a 5-byte chunk at 12 moves it to 26, though the file
    // may stop at 25. Going on would wrap the subtraction in the loop condition.
    if (at > bytes.size()) break;
  }
  return {};
}

std::optional<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  if (std::string problem = WavChunkProblem(bytes); !problem.empty()) {
    Warn("Could not decode WAV", where, problem);
    return std::nullopt;
  }
  // SDL takes the size as an int, so it is capped before the cast to keep it from turning
  // negative.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw itself, also on failure, so no path here has to.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Warn("Could not decode WAV", where, SDL_GetError());
    return std::nullopt;
  }
  std::string problem = Detail::ClipShapeProblem(spec.channels, spec.freq);
  const int frameBytes = spec.channels * static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8);
  // 16-bit stereo has 4 bytes to a frame, so 192000 bytes are 48000 frames. Checked before
  // conversion, which would make several larger copies. The length is judged only when channels
  // and rate were accepted, because it divides by the rate.
  if (problem.empty() && frameBytes > 0) problem = LengthProblem(length / frameBytes, spec.freq);
  if (!problem.empty()) {
    SDL_FreeWAV(buffer);
    Warn("Could not decode WAV", where, problem);
    return std::nullopt;
  }
  // An empty data chunk is a clip of no length (SDL gives no buffer for it).
  if (length == 0 || !buffer) {
    // Every way out after a successful load has to give SDL's buffer back.
    SDL_FreeWAV(buffer);
    return AudioClip(std::move(name), {});
  }
  std::string error;
  auto converted = ToFloat(buffer, length, spec.format, spec.channels, spec.freq, &error);
  // ToFloat returned its own copy, so SDL's buffer can go before the result is looked at.
  SDL_FreeWAV(buffer);
  if (!converted) {
    Warn("Could not convert WAV", where, error);
    return std::nullopt;
  }
  return AudioClip(std::move(name), Resample(ToStereo(*converted, spec.channels), spec.freq));
}

std::optional<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  std::string error;
  auto reader = Detail::VorbisReader::Open(bytes, &error);
  // Refuses by the stated length first, before any audio is decoded.
  if (reader) error = LengthProblem(reader->frames(), reader->rate());
  if (!reader || !error.empty()) {
    Warn("Could not decode OGG Vorbis", where, error);
    return std::nullopt;
  }
  const int channels = reader->channels();
  // The stated length is only a hint: a damaged stream may hold more, so the bound holds while decoding too.
  const std::int64_t limit = Detail::MaxDecodedFrames * reader->rate() / AudioRate + 1;
  std::vector<float> samples;
  // Bounded by limit, so a false length in the stream can't reserve more than the longest clip
  // allowed.
  samples.reserve(static_cast<std::size_t>(std::min(reader->frames(), limit)) * static_cast<std::size_t>(channels));
  std::vector<float> chunk(4096 * static_cast<std::size_t>(channels));
  std::int64_t frames = 0;
  for (;;) {
    // Read gives the number of frames, not samples: 0 at the end, negative on damage. A stream
    // damaged part way is refused whole; what was decoded so far is dropped.
    const int got = reader->Read(chunk.data(), 4096);
    if (got < 0) {
      Warn("Could not decode OGG Vorbis", where, "the stream is damaged after " + std::to_string(frames) + " frames");
      return std::nullopt;
    }
    if (got == 0) break;
    frames += got;
    // Checked before the chunk is appended, so samples never grows past the limit.
    if (frames > limit) {
      Warn("Could not decode OGG Vorbis", where, LengthProblem(frames, reader->rate()));
      return std::nullopt;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * channels);
  }
  if (samples.empty()) {
    Warn("Could not decode OGG Vorbis", where, "no audio in the stream");
    return std::nullopt;
  }
  return AudioClip(std::move(name), Resample(ToStereo(samples, channels), reader->rate()));
}

// The file name without folder and last extension: "sfx/hit.01.ogg" gives "hit.01". A name whose
// only dot comes first, such as ".ogg", stays whole.
std::string StemOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::optional<AudioClip> StreamOgg(std::span<const std::uint8_t> bytes, std::string name, const std::string& where) {
  std::string error;
  // Copies the bytes, because the clip goes on using them after the caller's buffer may be gone.
  auto encoded = Detail::ProbeOgg(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error);
  if (!encoded) {
    Warn("Could not decode OGG Vorbis", where, error);
    return std::nullopt;
  }
  return AudioClip::Streamed(std::move(name), std::move(encoded));
}

bool IsOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Goes by content, not by file extension. The stream option applies to OGG only; a WAV asked to
// stream is decoded whole. The size checks come first so that short input is never read past its
// end.
std::optional<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, const std::string& where,
                                const AudioLoadOptions& options) {
  if (options.stream && IsOgg(bytes)) return StreamOgg(bytes, std::move(name), where);
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return DecodeWav(bytes, std::move(name), where);
  if (IsOgg(bytes)) return DecodeOgg(bytes, std::move(name), where);
  Warn("Unknown audio format in", where, "neither WAV nor OGG Vorbis");
  return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoFrames)
    : name_(std::move(name)), data_(std::move(stereoFrames)) {
  // An odd count would leave the last frame without its right side, so that side is filled with
  // silence.
  if (data_.size() % 2) data_.push_back(0.0f);
  samples_ = static_cast<std::int64_t>(data_.size() / 2);
}

// Makes a clip that holds encoded bytes and no samples; a null encoded gives an empty clip.
AudioClip AudioClip::Streamed(std::string name, std::shared_ptr<const Detail::EncodedAudio> encoded) {
  AudioClip c;
  c.name_ = std::move(name);
  if (encoded) {
    // Length at the mixing rate, so it matches what a decoded clip reports: 22050 frames at 22050
    // Hz give 48000. Read before encoded is moved away.
    c.samples_ = std::llround(static_cast<double>(encoded->frames) * AudioRate / encoded->rate);
    c.encoded_ = std::move(encoded);
  }
  return c;
}

AudioClip AudioClip::FromSamples(std::string name, std::span<const float> interleaved, int channels, int rate) {
  // ToStereo and Resample divide by these values, so bad ones give an empty clip instead.
  if (channels <= 0 || rate <= 0) return AudioClip(std::move(name), {});
  return AudioClip(std::move(name), Resample(ToStereo(interleaved, channels), rate));
}

std::optional<AudioClip> LoadAudioClip(const std::string& path, const AudioLoadOptions& options) {
  FileError error;
  auto bytes = ReadFile(path, &error);
  if (!bytes) {
    Warn("Could not open audio clip", path, error.message);
    return std::nullopt;
  }
  return Decode(*bytes, StemOf(path), path, options);
}

std::optional<AudioClip> LoadAudioClipFromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                 const AudioLoadOptions& options) {
  // A copy for the warnings, since name itself is moved into the clip.
  std::string where = name;
  return Decode(bytes, std::move(name), where, options);
}

}  // namespace platform
