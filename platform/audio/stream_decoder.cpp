#include "platform/audio/stream_decoder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::Detail {
namespace {

constexpr int WindowFrames = 2 * StreamDecoder::MaxRead;
constexpr int DecodeFrames = 4096;
// Holes (lost or damaged pages) in a row before a stream counts as broken for good.
constexpr int MaxHoles = 64;

// The decoder's error codes in words.
std::string VorbisMessage(int code) {
  switch (code) {
    case OV_EREAD: return "the data could not be read";
    case OV_ENOTVORBIS: return "not an OGG Vorbis stream";
    case OV_EVERSION: return "an unsupported Vorbis version";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EFAULT: return "the decoder failed on damaged data";
    case OV_EIMPL: return "a Vorbis feature the decoder does not support";
    case OV_EINVAL: return "a damaged stream";
    case OV_EBADLINK: return "a damaged section in the stream";
    case OV_ENOSEEK: return "a stream that cannot seek";
    case OV_HOLE: return "missing or damaged pages";
    default: return "decoder error " + std::to_string(code);
  }
}

// A read position over bytes in memory, as libvorbisfile's callbacks see a file.
struct MemorySource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (m->bytes.size() - m->at) / size);
  std::memcpy(out, m->bytes.data() + m->at, items * size);
  m->at += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<ogg_int64_t>(m->at);
  else if (whence == SEEK_END)
    base = size;
  else if (whence != SEEK_SET)
    return -1;
  // Checked without overflow: offset may be anything a damaged stream leads to.
  if (offset < -base || offset > size - base) return -1;
  m->at = static_cast<std::size_t>(base + offset);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->at); }

// The largest r with r^dim <= entries: the values a lookup-1 codebook stores.
std::int64_t LookupOneValues(std::int64_t entries, std::int64_t dim) {
  std::int64_t r = 0;
  for (;; ++r) {
    std::int64_t power = 1;
    for (std::int64_t i = 0; i < dim && power <= entries; ++i) power *= r + 1;
    if (power > entries) return r;
  }
}

// libvorbis divides by a residue's codebook dimension when it decodes, and takes 0 from a
// setup header without complaint (a crash on a crafted file). Walks the setup header's codebooks
// and refuses one of no dimension. Gives the problem in words, or an empty string.
std::string SetupProblem(const ogg_packet& setup) {
  oggpack_buffer b;
  oggpack_readinit(&b, setup.packet, static_cast<int>(setup.bytes));
  if (oggpack_read(&b, 8) != 5) return "a damaged setup header";
  for (int i = 0; i < 6; ++i) oggpack_read(&b, 8);  // "vorbis"
  const long books = oggpack_read(&b, 8) + 1;
  auto bitsLeft = [&] { return static_cast<std::int64_t>(setup.bytes) * 8 - oggpack_bits(&b); };
  for (long book = 0; book < books; ++book) {
    if (oggpack_read(&b, 24) != 0x564342) return "a damaged codebook";
    const long dim = oggpack_read(&b, 16);
    const long entries = oggpack_read(&b, 24);
    if (dim <= 0 || entries <= 0) return "a codebook of no size";
    if (oggpack_read(&b, 1)) {  // ordered lengths
      oggpack_read(&b, 5);
      for (long entry = 0; entry < entries;) {
        int bits = 0;
        for (long left = entries - entry; left > 0; left >>= 1) ++bits;
        const long count = oggpack_read(&b, bits);
        if (count < 0) return "a damaged codebook";
        entry += count;
        if (entry > entries) return "a damaged codebook";
      }
    } else {
      const bool sparse = oggpack_read(&b, 1) == 1;
      for (long entry = 0; entry < entries; ++entry) {
        if (!sparse || oggpack_read(&b, 1) == 1) oggpack_read(&b, 5);
      }
    }
    const long lookup = oggpack_read(&b, 4);
    if (lookup == 1 || lookup == 2) {
      oggpack_read(&b, 32);
      oggpack_read(&b, 32);
      const long valueBits = oggpack_read(&b, 4) + 1;
      oggpack_read(&b, 1);
      const std::int64_t values = lookup == 1 ? LookupOneValues(entries, dim) : std::int64_t{entries} * dim;
      const std::int64_t skip = values * valueBits;
      if (skip > bitsLeft()) return "a damaged codebook";
      oggpack_adv(&b, static_cast<int>(skip));
    } else if (lookup != 0) {
      return "a damaged codebook";
    }
    if (bitsLeft() < 0) return "a damaged codebook";
  }
  return {};
}

// Walks every page before the decoder sees the bytes: one logical stream, pages in sequence with
// good checksums, three good Vorbis headers, nothing after the last page. libvorbisfile leaks its
// stream bookkeeping on several of its own failure paths (damaged headers, broken chains), so
// damaged data never reaches it; and a clip that is damaged anywhere is refused as a whole rather
// than played with gaps. Gives the problem in words, or an empty string.
std::string CheckPages(std::span<const std::uint8_t> bytes) {
  struct Scan {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    bool streamOpen = false;
    Scan() {
      ogg_sync_init(&sync);
      vorbis_info_init(&info);
      vorbis_comment_init(&comment);
    }
    ~Scan() {
      vorbis_comment_clear(&comment);
      vorbis_info_clear(&info);
      if (streamOpen) ogg_stream_clear(&stream);
      ogg_sync_clear(&sync);
    }
  } scan;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<long>::max())) return "too large";
  char* buffer = ogg_sync_buffer(&scan.sync, static_cast<long>(bytes.size()));
  if (!buffer) return "out of memory";
  std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&scan.sync, static_cast<long>(bytes.size()));
  ogg_page page;
  long pages = 0, serial = 0, expectedPage = 0;
  int headers = 0;
  for (int r; (r = ogg_sync_pageout(&scan.sync, &page)) != 0;) {
    const std::string at = " (page " + std::to_string(pages + 1) + ")";
    if (r < 0) return "damaged data between pages" + at;
    if (pages == 0) {
      if (!ogg_page_bos(&page)) return VorbisMessage(OV_ENOTVORBIS);
      serial = ogg_page_serialno(&page);
      expectedPage = ogg_page_pageno(&page);
      ogg_stream_init(&scan.stream, static_cast<int>(serial));
      scan.streamOpen = true;
    } else if (ogg_page_bos(&page) || ogg_page_serialno(&page) != serial) {
      return "more than one stream in the file" + at;
    }
    if (ogg_page_pageno(&page) != expectedPage) return "missing pages" + at;
    ++expectedPage;
    ++pages;
    if (headers < 3) {
      if (ogg_stream_pagein(&scan.stream, &page) != 0) return VorbisMessage(OV_EBADHEADER) + at;
      ogg_packet packet;
      for (int got; headers < 3 && (got = ogg_stream_packetout(&scan.stream, &packet)) != 0; ++headers) {
        if (got < 0 || vorbis_synthesis_headerin(&scan.info, &scan.comment, &packet) != 0) {
          return headers == 0 && pages == 1 ? VorbisMessage(OV_ENOTVORBIS) : VorbisMessage(OV_EBADHEADER) + at;
        }
        if (headers == 2) {
          if (std::string problem = SetupProblem(packet); !problem.empty()) return problem + at;
        }
      }
    }
  }
  if (pages == 0) return VorbisMessage(OV_ENOTVORBIS);
  if (headers < 3) return VorbisMessage(OV_EBADHEADER) + " (the headers are incomplete)";
  // Codebooks that do not build leave the decoder half set up, and libvorbisfile sets it up
  // again on a seek and then divides by their zero sizes: build them once here.
  vorbis_dsp_state dsp;
  if (vorbis_synthesis_init(&dsp, &scan.info) != 0) return "a damaged setup header (its codebooks do not build)";
  vorbis_dsp_clear(&dsp);
  if (scan.sync.fill > scan.sync.returned) return "the data ends inside a page (a truncated file)";
  return {};
}

}  // namespace

std::string ClipShapeProblem(int channels, int rate) {
  if (channels <= 0 || channels > MaxClipChannels) {
    return "unsupported channel count " + std::to_string(channels) + " (1 to " + std::to_string(MaxClipChannels) + ")";
  }
  if (rate < MinClipRate || rate > MaxClipRate) {
    return "unsupported rate " + std::to_string(rate) + " Hz (" + std::to_string(MinClipRate) + " to " +
           std::to_string(MaxClipRate) + ")";
  }
  return {};
}

struct VorbisReader::State {
  MemorySource source;
  OggVorbis_File file{};
  bool open = false;
  bool broken = false;  // a read or seek failed: no more calls into the decoder
  ~State() {
    if (open) ov_clear(&file);
  }
};

VorbisReader::VorbisReader() : state_(std::make_unique<State>()) {}
VorbisReader::~VorbisReader() = default;

std::unique_ptr<VorbisReader> VorbisReader::Open(std::span<const std::uint8_t> bytes, std::string* error,
                                                 bool checked) {
  if (!checked) {
    if (std::string problem = CheckPages(bytes); !problem.empty()) {
      *error = problem;
      return nullptr;
    }
  }
  std::unique_ptr<VorbisReader> r(new VorbisReader);
  State& s = *r->state_;
  s.source.bytes = bytes;
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  // On failure the decoder clears the file itself.
  if (const int code = ov_open_callbacks(&s.source, &s.file, nullptr, 0, callbacks); code != 0) {
    *error = VorbisMessage(code);
    return nullptr;
  }
  s.open = true;
  const vorbis_info* info = ov_info(&s.file, 0);
  if (!info) {
    *error = VorbisMessage(OV_EBADHEADER);
    return nullptr;
  }
  const int rate = static_cast<int>(std::clamp<long>(info->rate, 0, MaxClipRate + 1));
  if (std::string problem = ClipShapeProblem(info->channels, rate); !problem.empty()) {
    *error = problem;
    return nullptr;
  }
  r->channels_ = info->channels;
  r->rate_ = rate;
  // Chained streams play as one only when every link has the same shape.
  for (long link = 1; link < ov_streams(&s.file); ++link) {
    const vorbis_info* other = ov_info(&s.file, static_cast<int>(link));
    if (!other || other->channels != info->channels || other->rate != info->rate) {
      *error = "sections of different formats in one stream";
      return nullptr;
    }
  }
  const ogg_int64_t total = ov_pcm_total(&s.file, -1);
  if (total <= 0) {
    *error = "no audio in the stream";
    return nullptr;
  }
  r->frames_ = total;
  return r;
}

int VorbisReader::Read(float* out, int count) {
  State& s = *state_;
  if (s.broken) return -1;
  for (int holes = 0; holes < MaxHoles;) {
    float** pcm = nullptr;
    int link = 0;
    const long got = ov_read_float(&s.file, &pcm, count, &link);
    if (got == OV_HOLE) {
      ++holes;
      continue;
    }
    if (got < 0) break;
    if (got == 0) return 0;
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = pcm[c][i];
    return static_cast<int>(got);
  }
  // The decoder is not asked again: after a failed set-up it may be left in a state it
  // cannot decode from safely.
  s.broken = true;
  return -1;
}

bool VorbisReader::Seek(std::int64_t frame) {
  State& s = *state_;
  if (s.broken || ov_pcm_seek(&s.file, frame) != 0) {
    s.broken = true;
    return false;
  }
  return true;
}

std::shared_ptr<const EncodedAudio> ProbeOgg(std::vector<std::uint8_t> bytes, std::string* error) {
  auto reader = VorbisReader::Open(bytes, error);
  if (!reader) return nullptr;
  auto audio = std::make_shared<EncodedAudio>();
  audio->channels = reader->channels();
  audio->rate = reader->rate();
  audio->frames = reader->frames();
  reader.reset();
  audio->bytes = std::move(bytes);
  return audio;
}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(std::shared_ptr<const EncodedAudio> audio) {
  if (!audio) return nullptr;
  std::string error;
  auto reader = VorbisReader::Open(audio->bytes, &error, /*checked=*/true);
  if (!reader) return nullptr;
  std::unique_ptr<StreamDecoder> d(new StreamDecoder);
  d->audio_ = std::move(audio);
  d->vorbis_ = std::move(reader);
  d->window_.resize(2 * WindowFrames);
  d->decoded_.resize(static_cast<std::size_t>(DecodeFrames) * static_cast<std::size_t>(d->audio_->channels));
  return d;
}

StreamDecoder::~StreamDecoder() = default;

void StreamDecoder::Seek(std::int64_t frame) {
  vorbis_->Seek(frame);
  windowStart_ = frame;
  windowFrames_ = 0;
}

void StreamDecoder::Copy(std::int64_t frame, int count, float* out) {
  while (count > 0) {
    if (frame < windowStart_ || frame > windowStart_ + windowFrames_) Seek(frame);
    if (frame > windowStart_) {  // frames before the request are never read again
      const int drop = static_cast<int>(frame - windowStart_);
      std::memmove(window_.data(), window_.data() + 2 * drop,
                   sizeof(float) * 2 * static_cast<std::size_t>(windowFrames_ - drop));
      windowFrames_ -= drop;
      windowStart_ = frame;
    }
    const int channels = audio_->channels;
    while (windowFrames_ < count && windowFrames_ < WindowFrames) {
      const int want = std::min(DecodeFrames, WindowFrames - windowFrames_);
      const int got = vorbis_->Read(decoded_.data(), want);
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

}  // namespace platform::Detail
