// Engine audio: sources as components, output groups, the audio clock and the mixing step.
//
// The mixer (mixer.h) runs in SDL's audio callback when a device is open; otherwise (headless,
// or no device) the engine mixes exactly the samples of each frame at the render step, so the
// audio clock follows the frame clock and tests can read what was mixed.
// NOTE: a sound asked for during a frame is heard from the start of that frame's mix, which is
// why the clock read during a frame is the time at the frame's start.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/object.h"

namespace platform {

enum class AudioOutput {
  Pulled,  // mixed by the engine at each frame's render step (headless)
  Device,  // SDL's audio callback; falls back to Pulled when no device opens
};

struct AudioConfig {
  AudioOutput output = AudioOutput::Pulled;
  int maxVoices = 64;              // voices sounding at once before priorities steal
  int deviceBufferSamples = 1024;  // frames per SDL callback
};

// Installs the audio service: its frame step, its engine-start reset and its pause listener. Idempotent; a call
// with another configuration reopens the output. Also resets the audio state at once.
void InstallAudio(const AudioConfig& config = {});

class Audio {
 public:
  // The audio clock: seconds mixed since the last reset (double precision).
  [[nodiscard]] static double Clock();
  [[nodiscard]] static std::int64_t ClockSamples();
  // Seconds between mixing a sample and hearing it: a device mixes ahead by its buffers; the
  // pulled output has none unless a test simulates one.
  [[nodiscard]] static double OutputLatency();
  // The audio clock as heard now: Clock() less the output latency.
  [[nodiscard]] static double HeardClock() { return Clock() - OutputLatency(); }
  // Tests: the pulled output reports this latency (seconds; 0 again at the next reset).
  static void SimulateOutputLatency(double seconds);
  [[nodiscard]] static float MasterVolume();
  static void SetMasterVolume(float volume);
  // Silences every source and holds their positions (the clock goes on). The app's pause
  // notification (Device::onPause) does the same while the app is in the background.
  [[nodiscard]] static bool Paused();
  static void SetPaused(bool paused);
  // True when SDL's callback mixes into a real device.
  [[nodiscard]] static bool UsingDevice();
  // Keeps what the frame step mixes (pulled output only), interleaved stereo.
  static void SetCapture(bool on);
  [[nodiscard]] static const std::vector<float>& Captured();
  static void ClearCapture();
  // Keeps the name of every clip a source starts (each play and one-shot), so tests can tell
  // which sounds a game made. Off after every reset.
  static void SetPlayLog(bool on);
  [[nodiscard]] static const std::vector<std::string>& PlayLog();
  static void ClearPlayLog();
  // Engine use: a source started clip.
  static void NoteStart(const AudioClip& clip);
  // Voices scheduled, playing or paused.
  [[nodiscard]] static int AliveVoices();
  // Engine use: the mixer of the running service (installs the default one when none is).
  [[nodiscard]] static Mixer& GetMixer();
  // Engine use: stops everything and restarts the clock at 0 (the engine-start hook).
  static void Reset();
  // Engine use: the frame step (mixes when pulled, takes back finished voices).
  static void Step();
};

// An output group: a volume and a mute over every source routed to it, feeding its parent
// (the master when none). Shared: sources keep the groups they output to alive.
class AudioGroup {
 public:
  [[nodiscard]] static std::shared_ptr<AudioGroup> Create(std::string name,
                                                          std::shared_ptr<AudioGroup> parent = nullptr);
  ~AudioGroup();
  AudioGroup(const AudioGroup&) = delete;
  AudioGroup& operator=(const AudioGroup&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const std::shared_ptr<AudioGroup>& parent() const { return parent_; }
  [[nodiscard]] float volume() const { return volume_; }
  void SetVolume(float volume);
  [[nodiscard]] bool muted() const { return muted_; }
  void SetMute(bool mute);
  // Engine use: the group's id in the running mixer (made again after an audio reset).
  [[nodiscard]] int MixerGroup();

 private:
  AudioGroup(std::string name, std::shared_ptr<AudioGroup> parent);
  std::string name_;
  std::shared_ptr<AudioGroup> parent_;
  float volume_ = 1;
  bool muted_ = false;
  int id_ = MasterGroup;
  std::uint64_t epoch_ = 0;
};

// Plays clips on its object; any number per object. Output is 2D.
// Play, PlayDelayed and PlayScheduled drive one voice (the clip); PlayOneShot adds overlapping
// voices that follow the source's volume, pitch, mute and group. Disabling the source stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  [[nodiscard]] const SharedClip& clip() const { return clip_; }
  // Another clip stops what the source was playing of the old one (not its one-shots).
  void SetClip(SharedClip clip);
  // Linear gain, 0 to 1. Changes ramp over the next mix buffer; tweens drive this pair.
  [[nodiscard]] float volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback speed, 0 to 3 (0.5 is an octave down).
  [[nodiscard]] float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // Switching it off while playing makes the current pass the last.
  [[nodiscard]] bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Silent while playback keeps advancing.
  [[nodiscard]] bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip whenever the source is enabled (default true).
  [[nodiscard]] bool playOnWake() const { return playOnWake_; }
  void SetPlayOnWake(bool on) { playOnWake_ = on; }
  // 0 is the most important, 256 the least; when voices run out the least important is stolen.
  [[nodiscard]] int priority() const { return priority_; }
  void SetPriority(int priority);
  // 0 (2D) to 1 (3D): kept for callers, all output is 2D.
  [[nodiscard]] float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  // Null outputs to the master. Copy another source's group to route to it.
  [[nodiscard]] const std::shared_ptr<AudioGroup>& outputGroup() const { return output_; }
  void SetOutputGroup(std::shared_ptr<AudioGroup> group);

  // Plays the clip from the start, from a position set while stopped, or resumes after Pause.
  void Play();
  // Plays after seconds of audio time.
  void PlayDelayed(double seconds);
  // Plays when the audio clock reaches clockSeconds, on that exact sample.
  void PlayScheduled(double clockSeconds);
  // Ends the clip's playback exactly at an audio clock time.
  void SetScheduledEndTime(double clockSeconds);
  // Holds the clip and the one-shots where they are.
  void Pause();
  void UnPause();
  // Ends the clip and every one-shot, cancels delayed and scheduled starts, rewinds to 0.
  void Stop();
  // Plays clip once over whatever sounds, at volume() * volumeScale.
  void PlayOneShot(SharedClip clip, float volumeScale = 1);

  // True from Play until the clip (and every one-shot) ends; false while paused. Also true
  // while a delayed or scheduled start waits.
  [[nodiscard]] bool isPlaying() const;
  // Play position of the clip in seconds; within the clip when looping.
  [[nodiscard]] double time() const;
  void SetTime(double seconds);
  [[nodiscard]] std::int64_t timeSamples() const;
  void SetTimeSamples(std::int64_t samples);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceHandle voice;
    float scale = 1;
  };
  void StartClip(std::int64_t startSample);
  void StopAll();
  void PruneOneShots() const;
  [[nodiscard]] bool CanPlay(const char* what) const;
  [[nodiscard]] int Group() const;
  [[nodiscard]] double Place(double samples) const;

  SharedClip clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnWake_ = true;
  bool paused_ = false;
  int priority_ = DefaultPriority;
  float spatialBlend_ = 0;
  std::shared_ptr<AudioGroup> output_;
  VoiceHandle voice_;
  mutable std::vector<OneShot> oneShots_;
  double startPosition_ = 0;  // samples; where the next Play starts when stopped
};

}  // namespace platform
