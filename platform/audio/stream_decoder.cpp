#include "platform/audio/stream_decoder.h"

#include <algorithm>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform::detail {
namespace {

constexpr int WindowFrames = 2 * StreamDecoder::MaxRead;
constexpr int DecodeFrames = 4096;

}  // namespace

std::shared_ptr<const EncodedAudio> ProbeOgg(std::vector<std::uint8_t> bytes, std::string* error) {
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
  if (!v) {
    *error = "stb_vorbis error " + std::to_string(err);
    return nullptr;
  }
  auto audio = std::make_shared<EncodedAudio>();
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  audio->channels = info.channels;
  audio->rate = static_cast<int>(info.sample_rate);
  audio->frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (audio->channels <= 0 || audio->frames <= 0) {
    *error = "no audio in the stream";
    return nullptr;
  }
  if (audio->rate < 8000 || audio->rate > 192000) {
    *error = "unsupported rate " + std::to_string(audio->rate);
    return nullptr;
  }
  audio->bytes = std::move(bytes);
  return audio;
}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(std::shared_ptr<const EncodedAudio> audio) {
  if (!audio) return nullptr;
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(audio->bytes.data(), static_cast<int>(audio->bytes.size()), &err, nullptr);
  if (!v) return nullptr;
  std::unique_ptr<StreamDecoder> d(new StreamDecoder);
  d->audio_ = std::move(audio);
  d->vorbis_ = v;
  d->window_.resize(2 * WindowFrames);
  d->decoded_.resize(static_cast<std::size_t>(DecodeFrames) * static_cast<std::size_t>(d->audio_->channels));
  return d;
}

StreamDecoder::~StreamDecoder() {
  if (vorbis_) stb_vorbis_close(vorbis_);
}

void StreamDecoder::Seek(std::int64_t frame) {
  if (frame == 0)
    stb_vorbis_seek_start(vorbis_);
  else
    stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame));
  windowStart_ = frame;
  windowFrames_ = 0;
}

void StreamDecoder::Copy(std::int64_t frame, int count, float* out) {
  while (count > 0) {
    if (frame < windowStart_ || frame > windowStart_ + windowFrames_) Seek(frame);
    if (frame > windowStart_) {  // frames before the request are never read again
      const int drop = static_cast<int>(frame - windowStart_);
      std::memmove(window_.data(), window_.data() + 2 * drop, sizeof(float) * 2 * static_cast<std::size_t>(windowFrames_ - drop));
      windowFrames_ -= drop;
      windowStart_ = frame;
    }
    const int channels = audio_->channels;
    while (windowFrames_ < count && windowFrames_ < WindowFrames) {
      const int want = std::min(DecodeFrames, WindowFrames - windowFrames_);
      const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels, decoded_.data(), want * channels);
      if (got <= 0) break;
      float* w = window_.data() + 2 * windowFrames_;
      for (int i = 0; i < got; ++i) {
        const float* f = decoded_.data() + static_cast<std::ptrdiff_t>(i) * channels;
        w[2 * i] = f[0];
        w[2 * i + 1] = channels > 1 ? f[1] : f[0];
      }
      windowFrames_ += got;
    }
    const int take = std::min(count, windowFrames_);
    if (take <= 0) {  // the stream ended before its stated length
      std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(count), 0.0f);
      return;
    }
    std::memcpy(out, window_.data(), sizeof(float) * 2 * static_cast<std::size_t>(take));
    out += 2 * take;
    frame += take;
    count -= take;
  }
}

void StreamDecoder::Read(std::int64_t first, int count, bool loop, float* out) {
  const std::int64_t n = audio_->frames;
  count = std::min(count, MaxRead);
  int done = 0;
  while (done < count) {
    std::int64_t frame = first + done;
    if (loop) frame %= n;
    if (frame >= n) {
      std::fill(out + 2 * done, out + 2 * count, 0.0f);
      return;
    }
    const int part = static_cast<int>(std::min<std::int64_t>(count - done, n - frame));
    Copy(frame, part, out + 2 * done);
    done += part;
  }
}

}  // namespace platform::detail
