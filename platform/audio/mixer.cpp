/*
 * Mixes voices into stereo float buffers while another thread starts, steers and queries them. The
 * control side keeps its own record in slots_ and pushes Commands; Render drains them, adds up the
 * voices and advances the clock. Finished voices come back as Released entries, which Update reads
 * to free slots. The render side holds only raw clip and decoder pointers, so the control side
 * must keep the owners until the matching release arrives. Handles, voice commands and releases
 * carry a slot's generation, which tells a voice from a later one in the same slot.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Each mixer starts its generations apart so that a handle kept across an audio reset
// cannot name a voice of the new mixer.
std::atomic<std::uint32_t> nextEpoch{1};

constexpr double FixedOne = 4294967296.0;  // voice positions are 32.32 fixed point

// The high 32 bits hold the whole frame and the low 32 the fraction, so 1.5 becomes 6442450944.
// Digits finer than 2^-32 are cut off.
std::int64_t ToFixed(double samples) { return static_cast<std::int64_t>(samples * FixedOne); }
double FromFixed(std::int64_t fixed) { return static_cast<double>(fixed) / FixedOne; }

// Bounds what one Read must deliver: the frames needed grow with pitch and rate ratio, and they
// have to fit streamFrames_.
constexpr int StreamChunk = 512;  // samples mixed per decoder read

// Brings a requested position into the clip. With 48000 samples, 50000 becomes 2000 when looping
// and 48000 otherwise; negative values give 0 in both cases. The clamped end is a valid result: an
// in-memory voice placed there mixes nothing and is released.
double Place(double position, std::int64_t clipSamples, bool loop) {
  const double n = static_cast<double>(clipSamples);
  if (!(position >= 0)) return 0;  // also NaN
  if (loop && n > 0) return std::fmod(position, n);
  return std::min(position, n);
}

}  // namespace

// Later sizes are read from slots_ and groupUsed_, so those members must stay declared ahead of
// the ones built from them. 64 voices give a release queue of 64 * 4 + 16 = 272 entries.
Mixer::Mixer(const MixerConfig& config)
    : slots_(static_cast<std::size_t>(std::max(1, config.maxVoices))),
      groupUsed_(static_cast<std::size_t>(std::max(1, config.maxGroups)), false),
      commands_(static_cast<std::size_t>(std::max(16, config.commandCapacity))),
      releases_(slots_.size() * 4 + 16),
      published_(std::make_unique<Published[]>(slots_.size())),
      voices_(slots_.size()),
      groups_(groupUsed_.size()) {
  // The first mixer starts at 65536 and the second at 131072. Start increments before use, so a
  // slot would need 65536 starts to reach the next mixer's range.
  const std::uint32_t epoch = nextEpoch.fetch_add(1) << 16;
  for (Slot& s : slots_) s.generation = epoch;
  // Group 0 is taken from the outset, and CreateGroup searches from 1, so it is never handed out.
  groupUsed_[0] = true;
  groups_[0].alive = true;
  // Allocated here so that the render side can work within these buffers without growing them.
  unsent_.reserve(slots_.size() * 4);
  streamFrames_.resize(2 * Detail::StreamDecoder::MaxRead);
  held_.reserve(64);
}

Mixer::~Mixer() = default;

// ---- control side ----

Mixer::Slot* Mixer::Find(VoiceHandle v) {
  // Handles store slot + 1, which leaves index 0 for the null handle. The generation test then
  // turns away handles to a voice whose slot has since been reused.
  if (v.index == 0 || v.index > slots_.size()) return nullptr;
  Slot& s = slots_[v.index - 1];
  return s.alive && s.generation == v.generation ? &s : nullptr;
}

const Mixer::Slot* Mixer::Find(VoiceHandle v) const { return const_cast<Mixer*>(this)->Find(v); }

// Once one command is held, later ones must queue behind it even if the ring has room again.
// Otherwise a Stop could overtake the Start it belongs to.
void Mixer::Send(const Command& c) {
  if (!held_.empty() || !commands_.Push(c)) held_.push_back(c);
}

// Ends a voice for the control side at once, while the render side may still be fading it. Clip
// and decoder move to retired_ under the current generation and stay there until Update sees that
// release, so this must run before the generation is raised.
void Mixer::Retire(std::uint32_t index, Slot& slot) {
  slot.alive = false;
  slot.awaitingRelease = true;
  if (slot.clip) retired_.push_back({{index, slot.generation}, std::move(slot.clip), std::move(slot.stream)});
  slot.clip.reset();
  slot.stream.reset();
}

// Prefers an idle slot, then one still waiting for its release, and steals a live voice only when
// neither exists. Returns -1 if every live voice matters more than the new one.
int Mixer::PickSlot(int priority) {
  int reusable = -1;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (s.alive) continue;
    if (!s.awaitingRelease) return static_cast<int>(i);
    if (reusable < 0) reusable = static_cast<int>(i);  // cuts the fade of a just-stopped voice
  }
  if (reusable >= 0) return reusable;
  // A larger number means less important, and the older voice loses a tie. Among priorities 128,
  // 200, 200 with orders 5, 3, 7 the second is picked. A newcomer at 200 or below takes its slot;
  // one at 250 gets -1.
  int victim = -1;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (victim < 0 || s.priority > slots_[victim].priority ||
        (s.priority == slots_[victim].priority && s.order < slots_[victim].order))
      victim = static_cast<int>(i);
  }
  if (victim < 0 || slots_[victim].priority < priority) return -1;
  return victim;
}

VoiceHandle Mixer::Start(VoiceParams params) {
  // Collects finished voices first, so their slots can be reused before anything is stolen.
  Update();
  if (!params.clip || params.clip->samples() == 0) return {};
  // Opened per voice, since a decoder follows one playback position. Failing here leaves the slots
  // untouched.
  std::unique_ptr<Detail::StreamDecoder> stream;
  if (params.clip->streamed()) {
    stream = Detail::StreamDecoder::Open(params.clip->encoded());
    if (!stream) return {};
  }
  const int priority = std::clamp(params.priority, HighestPriority, LowestPriority);
  const int index = PickSlot(priority);
  if (index < 0) return {};
  const auto u = static_cast<std::uint32_t>(index);
  Slot& slot = slots_[u];
  if (slot.alive) {  // stolen
    Send({.op = Op::Stop, .index = u, .generation = slot.generation});
    Retire(u, slot);
  }
  // From here older handles to this slot read as dead, and a late release of the previous voice no
  // longer matches the slot.
  slot.generation++;
  slot.alive = true;
  slot.awaitingRelease = false;
  slot.paused = false;
  slot.loop = params.loop;
  slot.priority = priority;
  slot.order = nextOrder_++;
  slot.startSample = params.startSample;
  slot.clipSamples = params.clip->samples();
  slot.seekPosition = Place(params.position, slot.clipSamples, params.loop);
  // Position compares this stamp with the published one to tell whether the render side has taken
  // up the new position.
  slot.seekStamp = nextStamp_++;
  Command c{.op = Op::Start,
            .flag = params.loop,
            .index = u,
            .generation = slot.generation,
            .group = params.group,
            .value = std::max(0.0f, params.volume),
            .pitch = std::clamp(params.pitch, 0.0f, MaxPitch),
            .mute = params.mute,
            .position = slot.seekPosition,
            .stamp = slot.seekStamp,
            .sample = params.startSample,
            .endSample = params.endSample,
            .clip = params.clip.get(),
            .stream = stream.get()};
  // Moving the owners does not move the objects, so the raw pointers already in c stay valid. The
  // slot must own both before the command is sent.
  slot.clip = std::move(params.clip);
  slot.stream = std::move(stream);
  Send(c);
  return {u + 1, slot.generation};
}

void Mixer::Stop(VoiceHandle v) {
  Slot* s = Find(v);
  if (!s) return;
  // The command goes to the render side for the fade, while Retire makes the handle dead
  // immediately; further calls with it do nothing.
  Send({.op = Op::Stop, .index = v.index - 1, .generation = v.generation});
  Retire(v.index - 1, *s);
}

void Mixer::Pause(VoiceHandle v) {
  if (Slot* s = Find(v)) {
    s->paused = true;
    Send({.op = Op::Pause, .index = v.index - 1, .generation = v.generation});
  }
}

void Mixer::Resume(VoiceHandle v) {
  if (Slot* s = Find(v)) {
    s->paused = false;
    Send({.op = Op::Resume, .index = v.index - 1, .generation = v.generation});
  }
}

void Mixer::SetVolume(VoiceHandle v, float volume) {
  if (Find(v))
    Send({.op = Op::Volume, .index = v.index - 1, .generation = v.generation, .value = std::max(0.0f, volume)});
}

void Mixer::SetPitch(VoiceHandle v, float pitch) {
  if (Find(v))
    Send({.op = Op::Pitch,
          .index = v.index - 1,
          .generation = v.generation,
          .pitch = std::clamp(pitch, 0.0f, MaxPitch)});
}

void Mixer::SetLoop(VoiceHandle v, bool loop) {
  if (Slot* s = Find(v)) {
    // The slot keeps a copy because Seek needs it to choose between wrapping and clamping.
    s->loop = loop;
    Send({.op = Op::Loop, .flag = loop, .index = v.index - 1, .generation = v.generation});
  }
}

void Mixer::SetMute(VoiceHandle v, bool mute) {
  if (Find(v)) Send({.op = Op::Mute, .index = v.index - 1, .generation = v.generation, .mute = mute});
}

void Mixer::SetPriority(VoiceHandle v, int priority) {
  // No command is sent: priority matters only to PickSlot, which runs on this side.
  if (Slot* s = Find(v)) s->priority = std::clamp(priority, HighestPriority, LowestPriority);
}

void Mixer::SetGroup(VoiceHandle v, int group) {
  if (Find(v)) Send({.op = Op::Group, .index = v.index - 1, .generation = v.generation, .group = group});
}

void Mixer::Seek(VoiceHandle v, double position) {
  Slot* s = Find(v);
  if (!s) return;
  s->seekPosition = Place(position, s->clipSamples, s->loop);
  s->seekStamp = nextStamp_++;
  Send({.op = Op::Seek,
        .index = v.index - 1,
        .generation = v.generation,
        .position = s->seekPosition,
        .stamp = s->seekStamp});
}

void Mixer::SetEndSample(VoiceHandle v, std::int64_t sample) {
  if (Find(v)) Send({.op = Op::EndSample, .index = v.index - 1, .generation = v.generation, .endSample = sample});
}

// A voice that ran out on the render side still counts as alive until Update, or the next Start,
// reads its release.
bool Mixer::Alive(VoiceHandle v) const { return Find(v) != nullptr; }

bool Mixer::Paused(VoiceHandle v) const {
  const Slot* s = Find(v);
  return s && s->paused;
}

bool Mixer::Scheduled(VoiceHandle v) const {
  const Slot* s = Find(v);
  return s && s->startSample >= 0 && s->startSample > ClockSamples();
}

double Mixer::Position(VoiceHandle v) const {
  const Slot* s = Find(v);
  if (!s) return 0;
  const Published& p = published_[v.index - 1];
  // Until the render side has applied the latest start or seek, the published value belongs to an
  // earlier position, so the requested one is returned. The acquire load pairs with the release
  // store in Apply: seeing the stamp means the position stored before it is visible too.
  if (p.stamp.load(std::memory_order_acquire) < s->seekStamp) return s->seekPosition;
  return p.position.load(std::memory_order_relaxed);
}

int Mixer::AliveVoices() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.alive; }));
}

int Mixer::CreateGroup(int parent) {
  for (std::size_t i = 1; i < groupUsed_.size(); ++i) {
    if (groupUsed_[i]) continue;
    groupUsed_[i] = true;
    // An unknown or unused parent falls back to the master.
    const int p =
        parent >= 0 && static_cast<std::size_t>(parent) < groupUsed_.size() && groupUsed_[parent] ? parent : 0;
    Send({.op = Op::GroupCreate, .index = static_cast<std::uint32_t>(i), .group = p});
    return static_cast<int>(i);
  }
  return -1;
}

void Mixer::DestroyGroup(int group) {
  if (group <= 0 || static_cast<std::size_t>(group) >= groupUsed_.size() || !groupUsed_[group]) return;
  // The index can be given out again at once. Commands keep their order, so the render side
  // applies this destroy before a later create of the same index.
  groupUsed_[group] = false;
  Send({.op = Op::GroupDestroy, .index = static_cast<std::uint32_t>(group)});
}

void Mixer::SetGroupVolume(int group, float volume) {
  if (group < 0 || static_cast<std::size_t>(group) >= groupUsed_.size() || !groupUsed_[group]) return;
  Send({.op = Op::GroupVolume, .index = static_cast<std::uint32_t>(group), .value = std::max(0.0f, volume)});
}

void Mixer::SetGroupMute(int group, bool mute) {
  if (group < 0 || static_cast<std::size_t>(group) >= groupUsed_.size() || !groupUsed_[group]) return;
  Send({.op = Op::GroupMute, .index = static_cast<std::uint32_t>(group), .mute = mute});
}

void Mixer::SetMasterVolume(float volume) { Send({.op = Op::MasterVolume, .value = std::max(0.0f, volume)}); }

void Mixer::SetPaused(bool paused) { Send({.op = Op::MasterPause, .flag = paused}); }

// Where the mixer lets go of finished clips and decoders, keeping that work off the render thread.
// Releases are read before held commands are retried.
void Mixer::Update() {
  Released r;
  while (releases_.Pop(r)) {
    Slot& s = slots_[r.index];
    // A mismatch means the slot was already reused for a newer voice, which must be left alone;
    // only the retired entry below belongs to this release.
    if (s.generation == r.generation) {
      s.alive = false;
      s.awaitingRelease = false;
      s.clip.reset();
      s.stream.reset();
    }
    std::erase_if(retired_, [&](const Retired& x) { return x.id.index == r.index && x.id.generation == r.generation; });
  }
  // Sends the oldest first and stops at the first refusal, so the rest keep their order for the
  // next call.
  std::size_t sent = 0;
  while (sent < held_.size() && commands_.Push(held_[sent])) ++sent;
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(sent));
}

// ---- render side ----

void Mixer::Release(std::uint32_t index) {
  Voice& v = voices_[index];
  v.state = State::Free;
  v.data = nullptr;
  const Released r{index, v.generation};
  if (!unsent_.empty() || !releases_.Push(r)) {
    // Grows only within the reserved capacity, so the audio thread does not allocate.
    if (unsent_.size() < unsent_.capacity()) unsent_.push_back(r);
  }
}

void Mixer::FlushReleases() {
  std::size_t sent = 0;
  while (sent < unsent_.size() && releases_.Push(unsent_[sent])) ++sent;
  unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void Mixer::ApplyCommands() {
  Command c;
  while (commands_.Pop(c)) Apply(c);
}

// Group and master commands return from the first switch, as does Start, which replaces whatever
// the voice held. The rest act on an existing voice and first pass the generation check.
void Mixer::Apply(const Command& c) {
  switch (c.op) {
    case Op::GroupCreate:
      groups_[c.index] = Group{.alive = true, .mute = false, .volume = 1, .parent = c.group};
      return;
    case Op::GroupDestroy: groups_[c.index].alive = false; return;
    case Op::GroupVolume: groups_[c.index].volume = c.value; return;
    case Op::GroupMute: groups_[c.index].mute = c.mute; return;
    case Op::MasterVolume: masterVolume_ = c.value; return;
    case Op::MasterPause: paused_ = c.flag; return;
    case Op::Start: {
      Voice& v = voices_[c.index];
      // Must come before the voice is reset, because the release reports the old generation, under
      // which the old clip waits in retired_.
      if (v.state != State::Free) Release(c.index);  // cut by a newer voice in its slot
      v = Voice{};
      v.data = c.clip->data();
      v.stream = c.stream;
      v.frames = c.clip->samples();
      // A streamed clip keeps its own rate, so its length is counted in its own frames. At 44100
      // Hz the ratio is 0.91875: position 48000 in mixer samples becomes frame 44100, and pitch 1
      // steps 0.91875 frames per output sample.
      if (c.stream) {
        v.frames = c.clip->encoded()->frames;
        v.rateRatio = static_cast<double>(c.clip->encoded()->rate) / Rate;
      }
      v.position = ToFixed(c.position * v.rateRatio);
      v.step = ToFixed(c.pitch * v.rateRatio);
      v.volume = c.value;
      v.loop = c.flag;
      v.mute = c.mute;
      v.group = c.group;
      v.startSample = c.sample;
      v.endSample = c.endSample;
      v.generation = c.generation;
      v.state = State::Scheduled;
      published_[c.index].position.store(c.position, std::memory_order_relaxed);
      // Stored after the position, with release order, so a reader that sees the stamp cannot get
      // the older position.
      published_[c.index].stamp.store(c.stamp, std::memory_order_release);
      return;
    }
    default: break;
  }
  Voice& v = voices_[c.index];
  // The voice may have ended, or its slot been reused, while the command was in the queue.
  if (v.state == State::Free || v.generation != c.generation) return;
  switch (c.op) {
    case Op::Stop:
      // Nothing is sounding in these states, so there is nothing to fade.
      if (v.state == State::Scheduled || (v.paused && v.fadeLeft == 0)) {
        Release(c.index);
      } else if (v.state == State::Playing) {
        v.state = State::Stopping;
        // A voice caught in its pause fade finishes that one instead of starting over.
        if (!v.paused) v.fadeLeft = DeclickSamples;
      }
      break;
    case Op::Pause:
      if (!v.paused) {
        v.paused = true;
        v.fadeLeft = v.state == State::Playing ? DeclickSamples : 0;
      }
      break;
    case Op::Resume:
      if (v.paused && v.state != State::Stopping) {
        v.paused = false;
        // Drops what is left of the pause fade; the gain then ramps up from where it stood to the
        // target over the next buffer.
        v.fadeLeft = 0;
      }
      break;
    case Op::Volume: v.volume = c.value; break;
    case Op::Pitch: v.step = ToFixed(c.pitch * v.rateRatio); break;
    case Op::Loop: v.loop = c.flag; break;
    case Op::Mute: v.mute = c.mute; break;
    case Op::Group: v.group = c.group; break;
    case Op::Seek:
      v.position = ToFixed(c.position * v.rateRatio);
      published_[c.index].position.store(c.position, std::memory_order_relaxed);
      published_[c.index].stamp.store(c.stamp, std::memory_order_release);
      break;
    case Op::EndSample: v.endSample = c.endSample; break;
    default: break;
  }
}

// Multiplies volumes up the parent chain: a group at 0.5 inside one at 0.4 gives 0.2. A destroyed
// group ends the walk, so its voices go straight to the master. The depth limit keeps the walk
// finite whatever the parent links hold.
float Mixer::GroupGain(int group) const {
  float gain = 1;
  for (int depth = 0; depth < 16 && group > 0 && static_cast<std::size_t>(group) < groups_.size(); ++depth) {
    const Group& g = groups_[group];
    if (!g.alive) break;
    gain *= g.mute ? 0.0f : g.volume;
    group = g.parent;
  }
  return gain;
}

// Adds to out instead of overwriting it, so voices sum. Splits the span into runs where both
// interpolation neighbours exist and handles the clip's last frame on its own, which keeps bounds
// checks out of the inner loops.
bool Mixer::MixSpan(Voice& v, float* out, int count, float gain, float gainStep) {
  constexpr float FracScale = 1.0f / 4294967296.0f;
  const float* __restrict d = v.data;  // clips never alias the output
  const std::int64_t n = v.frames;
  // Start refuses clips without samples, so n is at least 1 and the modulo by end is defined.
  const std::int64_t end = n << 32;
  const std::int64_t lastPair = (n - 1) << 32;  // below it both neighbours are inside the clip
  const std::int64_t step = v.step;
  std::int64_t pos = v.position;
  int i = 0;
  while (i < count) {
    if (pos >= end) {
      if (!v.loop) break;
      pos %= end;
    }
    if (pos < lastPair) {
      // Samples until the next one would need the frame after the clip's last.
      const std::int64_t left = step > 0 ? (lastPair - pos + step - 1) / step : count;
      // The division rounds up. With 4 frames, position 1.5 and step 1, lastPair is 3 and left is
      // 2: samples at 1.5 and 2.5 are mixed here, and 3.5 falls to the last-frame case. A step of
      // 0 never advances, so it may fill the whole span.
      const int run = static_cast<int>(std::min<std::int64_t>(count - i, left));
      float* __restrict o = out + 2 * i;
      if (step == (std::int64_t{1} << 32) && (pos & 0xffffffff) == 0) {
        const float* a = d + 2 * (pos >> 32);  // pitch 1 on whole samples: no interpolation
        for (int j = 0; j < 2 * run; j += 2) {
          o[j] += a[j] * gain;
          o[j + 1] += a[j + 1] * gain;
          gain += gainStep;
        }
        pos += step * run;
      } else {
        for (int j = 0; j < run; ++j) {
          const float* a = d + 2 * (pos >> 32);
          const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * FracScale;
          o[2 * j] += (a[0] + (a[2] - a[0]) * f) * gain;
          o[2 * j + 1] += (a[1] + (a[3] - a[1]) * f) * gain;
          gain += gainStep;
          pos += step;
        }
      }
      i += run;
      continue;
    }
    // The last sample leans towards the first when looping, towards silence otherwise.
    const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * FracScale;
    const float* a = d + 2 * (n - 1);
    // With fraction 0.25 after a last value of 0.8 and a first value of 0.4, the result is 0.7
    // when looping and 0.6 when not.
    const float nl = v.loop ? d[0] : 0.0f;
    const float nr = v.loop ? d[1] : 0.0f;
    out[2 * i] += (a[0] + (nl - a[0]) * f) * gain;
    out[2 * i + 1] += (a[1] + (nr - a[1]) * f) * gain;
    gain += gainStep;
    pos += step;
    ++i;
  }
  // A pass that ends on the span's last sample wraps now, so the next pass is a whole one even
  // when the loop is switched off before it starts.
  if (v.loop && pos >= end) pos %= end;
  v.position = pos;
  return v.loop || pos < end;
}

// Counterpart of MixSpan for compressed clips: reads decoded frames chunk by chunk into
// streamFrames_, which the voices share, so its contents hold only until the next Read.
bool Mixer::MixStreamSpan(Voice& v, float* out, int count, float gain, float gainStep) {
  constexpr float FracScale = 1.0f / 4294967296.0f;
  const std::int64_t end = v.frames << 32;
  const std::int64_t step = v.step;
  std::int64_t pos = v.position;
  const float* d = streamFrames_.data();
  int i = 0;
  while (i < count) {
    if (pos >= end) {
      if (!v.loop) break;
      pos %= end;
    }
    // Decodes the frames this chunk reads, plus the one after for interpolation.
    const int c = std::min(count - i, StreamChunk);
    // Buffer offsets count from this frame. The position wraps only between chunks, so within one
    // it can pass the end; the loop flag goes to Read along with the range.
    const std::int64_t first = pos >> 32;
    // At position 10.5 with step 2 and 512 samples, the last one sits at 1032.5, so need is 1032 -
    // 10 + 2 = 1024: frames 10 to 1033.
    const int need = static_cast<int>(((pos + step * (c - 1)) >> 32) - first + 2);
    v.stream->Read(first, need, v.loop, streamFrames_.data());
    float* o = out + 2 * i;
    for (int j = 0; j < c; ++j) {
      const float* a = d + 2 * ((pos >> 32) - first);
      const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * FracScale;
      o[2 * j] += (a[0] + (a[2] - a[0]) * f) * gain;
      o[2 * j + 1] += (a[1] + (a[3] - a[1]) * f) * gain;
      gain += gainStep;
      pos += step;
    }
    i += c;
  }
  // A pass that ends on the span's last sample wraps now, so the next pass is a whole one even
  // when the loop is switched off before it starts.
  if (v.loop && pos >= end) pos %= end;
  v.position = pos;
  return v.loop || pos < end;
}

// Settles which part of the buffer the voice covers, then either runs its fade or ramps its gain
// to the target. Paths that release the voice return straight after, so it is reported once.
void Mixer::RenderVoice(std::uint32_t index, Voice& v, float* out, int frames, std::int64_t clock) {
  // Muting only brings the gain to zero; the voice is still mixed and keeps its place in the clip.
  const float target = v.mute ? 0.0f : v.volume * GroupGain(v.group) * masterVolume_;
  int offset = 0;
  if (v.state == State::Scheduled) {
    // With clock 1000 and 512 frames, a start at 1200 gives offset 200, while 1512 waits for the
    // next buffer. A start sample already past, or -1, begins at offset 0.
    if (v.paused || v.startSample >= clock + frames) return;
    offset = static_cast<int>(std::max<std::int64_t>(0, v.startSample - clock));
    v.state = State::Playing;
    v.gain = target;  // a start is exact, not faded in
  }
  int limit = frames;
  bool endsHere = false;
  // Tested before the pause branch, so a playing voice that is paused still ends on time. With
  // clock 1000, an end at 1300 leaves 300 samples to mix.
  if (v.endSample >= 0) {
    const std::int64_t e = v.endSample - clock;
    if (e <= offset) {
      Release(index);
      return;
    }
    if (e <= frames) {
      limit = static_cast<int>(e);
      endsHere = true;
    }
  }
  if (v.state == State::Stopping || v.paused) {
    if (v.fadeLeft > 0) {
      const int n = std::min(v.fadeLeft, limit - offset);
      // The slope is worked out from what remains, so a fade can span buffers. From gain 1 with 64
      // samples to go, a 48-sample buffer ends at 0.25 and the next takes the last 16 to zero.
      const float step = -v.gain / static_cast<float>(v.fadeLeft);
      const bool more = v.stream ? MixStreamSpan(v, out + 2 * offset, n, v.gain, step)
                                 : MixSpan(v, out + 2 * offset, n, v.gain, step);
      v.fadeLeft -= n;
      v.gain = v.fadeLeft == 0 ? 0.0f : v.gain + step * static_cast<float>(n);
      if (!more || (endsHere && offset + n == limit)) {
        Release(index);
        return;
      }
    }
    if (v.fadeLeft == 0 && v.state == State::Stopping) Release(index);
    return;
  }
  // At least 1 here, since offset is below frames and an end at or before offset has already
  // returned; the division below relies on it.
  const int n = limit - offset;
  const float step = (target - v.gain) / static_cast<float>(n);
  const bool more =
      v.stream ? MixStreamSpan(v, out + 2 * offset, n, v.gain, step) : MixSpan(v, out + 2 * offset, n, v.gain, step);
  // Set to the exact target so that rounding from the ramp does not build up across buffers.
  v.gain = target;
  if (!more || endsHere) Release(index);
}

void Mixer::Render(float* out, int frames) {
  FlushReleases();
  // Runs even for zero frames and while paused, so queued calls still take effect.
  ApplyCommands();
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  if (frames <= 0) return;
  if (!paused_) {
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (v.state == State::Free) continue;
      RenderVoice(i, v, out, frames, clock_);
      // Dividing by the ratio turns clip frames back into 48 kHz samples, the unit Position and
      // Seek use.
      if (v.state != State::Free)
        published_[i].position.store(FromFixed(v.position) / v.rateRatio, std::memory_order_relaxed);
    }
  }
  // Advances even under a master pause, so a voice whose start sample passes meanwhile begins with
  // the first buffer after it.
  clock_ += frames;
  publishedClock_.store(clock_, std::memory_order_release);
}

}  // namespace platform
