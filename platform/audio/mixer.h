// The mixer: voices playing clips into float stereo at 48 kHz, output groups, and the audio
// clock (samples mixed so far over the rate). It knows nothing of objects or frames.
//
// Two sides, each used by one thread (the same one in tests and headless runs):
//   control  Start/Stop/Set*/queries and Update: the main thread. Calls never block; changes
//            travel to the mixing side through a lock-free queue and apply at the start of
//            the next Render, so a burst of calls lands in the same sample.
//   render   Render: the audio callback on a device, or the frame step when pulled.
// Voices are reached by generational handles that read as dead once the voice has ended,
// was stopped or was stolen.
// NOTE: positions are 32.32 fixed point, so clips may be at most 2^31 samples (12 hours) long.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/spsc_queue.h"
#include "platform/audio/stream_decoder.h"

namespace platform {

struct VoiceHandle {
  std::uint32_t index = 0;  // slot + 1; 0 is never a voice
  std::uint32_t generation = 0;
  constexpr bool operator==(const VoiceHandle&) const = default;
  [[nodiscard]] constexpr bool IsNull() const { return index == 0; }
};

// Voice priorities: 0 is the most important, 256 the least (the usual engine convention).
inline constexpr int HighestPriority = 0;
inline constexpr int LowestPriority = 256;
inline constexpr int DefaultPriority = 128;

// Output group 0 is the master; others come from Mixer::CreateGroup.
inline constexpr int MasterGroup = 0;

struct VoiceParams {
  SharedClip clip;
  float volume = 1;  // linear gain
  float pitch = 1;   // playback speed factor (resampled, linear interpolation); 0 freezes
  bool loop = false;
  bool mute = false;  // silent, still advancing
  int priority = DefaultPriority;
  int group = MasterGroup;
  double position = 0;            // start position in clip samples
  std::int64_t startSample = -1;  // clock sample to start on; -1: the start of the next buffer
  std::int64_t endSample = -1;    // clock sample to stop on; -1: none
};

struct MixerConfig {
  int maxVoices = 64;          // voices sounding at once; beyond it the least important is stolen
  int maxGroups = 64;          // output groups including the master
  int commandCapacity = 4096;  // calls queued between two buffers before they are held back
};

class Mixer {
 public:
  static constexpr int Rate = AudioRate;
  // Stop and pause fade out over this many samples instead of cutting (no click).
  static constexpr int DeclickSamples = 64;
  static constexpr float MaxPitch = 4;

  explicit Mixer(const MixerConfig& config = {});
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // ---- control side ----

  // Starts (or schedules) a voice. When every voice is taken the least important one at or
  // below this priority is stolen; when all are more important the handle is null.
  [[nodiscard]] VoiceHandle Start(VoiceParams params);
  // Fades the voice out and ends it; a scheduled voice never starts. Dead handles are ignored.
  void Stop(VoiceHandle v);
  // Holds the position (after a short fade); Resume continues from it.
  void Pause(VoiceHandle v);
  void Resume(VoiceHandle v);
  void SetVolume(VoiceHandle v, float volume);
  void SetPitch(VoiceHandle v, float pitch);
  // Switching looping off mid-pass makes the current pass the last.
  void SetLoop(VoiceHandle v, bool loop);
  void SetMute(VoiceHandle v, bool mute);
  void SetPriority(VoiceHandle v, int priority);
  void SetGroup(VoiceHandle v, int group);
  // Moves to a clip position in samples: wrapped when looping, clamped to the clip otherwise.
  void Seek(VoiceHandle v, double position);
  // Ends the voice exactly at a clock sample (-1: never).
  void SetEndSample(VoiceHandle v, std::int64_t sample);

  // True while scheduled, playing or paused.
  [[nodiscard]] bool Alive(VoiceHandle v) const;
  [[nodiscard]] bool Paused(VoiceHandle v) const;
  // Waiting for its scheduled sample.
  [[nodiscard]] bool Scheduled(VoiceHandle v) const;
  // Clip position in samples as of the last buffer (or the last Seek); 0 for dead voices.
  [[nodiscard]] double Position(VoiceHandle v) const;
  [[nodiscard]] int AliveVoices() const;
  [[nodiscard]] int maxVoices() const { return static_cast<int>(slots_.size()); }

  // A group whose output goes to parent (master by default). -1 when none is left.
  [[nodiscard]] int CreateGroup(int parent = MasterGroup);
  // Its voices then go to the master.
  void DestroyGroup(int group);
  void SetGroupVolume(int group, float volume);
  void SetGroupMute(int group, bool mute);
  void SetMasterVolume(float volume);
  // While paused the output is silent and no voice advances; the clock goes on.
  void SetPaused(bool paused);

  // Samples mixed since the mixer was made; safe from any thread.
  [[nodiscard]] std::int64_t ClockSamples() const { return publishedClock_.load(std::memory_order_acquire); }
  [[nodiscard]] double ClockSeconds() const { return static_cast<double>(ClockSamples()) / Rate; }

  // Takes back finished voices and sends calls held back by a full queue. Call once a frame.
  void Update();
  // True while calls wait for room in the queue.
  [[nodiscard]] bool HasHeldCommands() const { return !held_.empty(); }

  // ---- render side ----

  // Mixes frames stereo frames into out (overwritten, interleaved) and advances the clock.
  void Render(float* out, int frames);
  // Applies queued calls without mixing (used to drain held calls on the pulled path).
  void ApplyCommands();

 private:
  enum class Op : std::uint8_t {
    Start,
    Stop,
    Pause,
    Resume,
    Volume,
    Pitch,
    Loop,
    Mute,
    Group,
    Seek,
    EndSample,
    GroupCreate,
    GroupDestroy,
    GroupVolume,
    GroupMute,
    MasterVolume,
    MasterPause
  };
  struct Command {
    Op op = Op::Stop;
    bool flag = false;
    std::uint32_t index = 0;  // slot, or group
    std::uint32_t generation = 0;
    int group = 0;
    float value = 0;
    float pitch = 1;
    bool mute = false;
    double position = 0;
    std::uint64_t stamp = 0;
    std::int64_t sample = -1;
    std::int64_t endSample = -1;
    const AudioClip* clip = nullptr;
    Detail::StreamDecoder* stream = nullptr;
  };
  struct Released {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
  };
  // Main-thread view of a voice slot.
  struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool paused = false;
    bool loop = false;
    bool awaitingRelease = false;  // the mixing side may still read its last clip
    int priority = DefaultPriority;
    std::uint64_t order = 0;  // start order, for stealing among equals
    std::int64_t startSample = -1;
    std::int64_t clipSamples = 0;
    SharedClip clip;
    std::unique_ptr<Detail::StreamDecoder> stream;
    double seekPosition = 0;
    std::uint64_t seekStamp = 0;
  };
  struct Retired {
    Released id;
    SharedClip clip;
    std::unique_ptr<Detail::StreamDecoder> stream;
  };
  // Mixing-side voice.
  enum class State : std::uint8_t { Free, Scheduled, Playing, Stopping };
  struct Voice {
    const float* data = nullptr;
    Detail::StreamDecoder* stream = nullptr;  // instead of data for streamed clips
    double rateRatio = 1;                     // clip frames per mixed sample at pitch 1
    std::int64_t frames = 0;                  // of the clip, at its own rate
    std::int64_t position = 0;                // 32.32 fixed point: exact steps, no drift between equal voices
    std::int64_t step = std::int64_t{1} << 32;
    float volume = 1;
    float gain = 0;  // total gain reached at the end of the last buffer
    bool loop = false;
    bool mute = false;
    bool paused = false;
    int group = 0;
    int fadeLeft = 0;  // samples of the stop or pause fade still to go
    std::int64_t startSample = -1;
    std::int64_t endSample = -1;
    std::uint32_t generation = 0;
    State state = State::Free;
  };
  struct Published {
    std::atomic<double> position{0};
    std::atomic<std::uint64_t> stamp{0};
  };
  struct Group {
    bool alive = false;
    bool mute = false;
    float volume = 1;
    int parent = 0;
  };

  [[nodiscard]] Slot* Find(VoiceHandle v);
  [[nodiscard]] const Slot* Find(VoiceHandle v) const;
  void Send(const Command& c);
  void Retire(std::uint32_t index, Slot& slot);
  int PickSlot(int priority);

  void Apply(const Command& c);
  void Release(std::uint32_t index);
  void FlushReleases();
  [[nodiscard]] float GroupGain(int group) const;
  // Mixes count frames of a voice from its position with a gain ramp; false when the clip ran out.
  bool MixSpan(Voice& v, float* out, int count, float gain, float gainStep);
  bool MixStreamSpan(Voice& v, float* out, int count, float gain, float gainStep);
  void RenderVoice(std::uint32_t index, Voice& v, float* out, int frames, std::int64_t clock);

  // control side
  std::vector<Slot> slots_;
  std::vector<Retired> retired_;
  std::vector<Command> held_;
  std::vector<bool> groupUsed_;
  std::uint64_t nextOrder_ = 1;
  std::uint64_t nextStamp_ = 1;
  // shared
  Detail::SpscQueue<Command> commands_;
  Detail::SpscQueue<Released> releases_;
  std::unique_ptr<Published[]> published_;
  std::atomic<std::int64_t> publishedClock_{0};
  // render side
  std::vector<Voice> voices_;
  std::vector<Group> groups_;
  std::vector<Released> unsent_;
  std::vector<float> streamFrames_;
  std::int64_t clock_ = 0;
  float masterVolume_ = 1;
  bool paused_ = false;
};

}  // namespace platform
