/*
 * Owns the single Mixer and decides who pulls samples from it: an open audio device through its
 * callback, or Audio::Step, which without a device mixes as much as real time has advanced.
 * InstallAudio registers the engine hooks once, then Audio::Reset builds the mixer before
 * OpenOutput lets a device call into it. Each reset bumps an epoch, and an AudioGroup whose own
 * epoch is behind creates its mixer group again the next time its id is needed. All of it shares
 * the one Service returned by S().
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {

constexpr int PulledChunk = 4096;  // frames mixed per Render call on the pulled path

struct Service {
  AudioConfig config;
  bool installed = false;
  int hook = 0;
  // Used by the device's callback, so it is replaced either under the device lock or while the
  // device is closed.
  std::unique_ptr<Mixer> mixer;
  Detail::AudioDevice device;
  bool usingDevice = false;
  bool toldNoDevice = false;
  std::uint64_t epoch = 1;  // bumped on every reset; groups re-create themselves
  float masterVolume = 1;
  bool paused = false;
  // Kept apart from paused, so coming back to the foreground does not undo a pause the app asked
  // for.
  bool systemPaused = false;  // the app is in the background
  bool capture = false;
  std::vector<float> captured;
  bool playLog = false;
  std::vector<std::string> played;
  std::vector<float> scratch;
  double baseRealTime = 0;  // real time of the last reset
  double lastRealTime = 0;
  std::int64_t pulled = 0;  // samples mixed since baseRealTime
  double simulatedLatency = 0;
};

// Never destroyed: the device thread and static groups may outlive any destruction order.
Service& S() {
  static Service* s = new Service;
  return *s;
}

void RenderFromDevice(void* user, float* out, int frames) { static_cast<Service*>(user)->mixer->Render(out, frames); }

// At least one voice: a configured 0 or -3 becomes 1.
MixerConfig MixerConfigOf(const AudioConfig& c) { return {.maxVoices = std::max(1, c.maxVoices)}; }

void OpenOutput(Service& s) {
  s.device.Close();
  s.usingDevice = false;
  if (s.config.output != AudioOutput::Device) return;
  std::string error;
  if (s.device.Open(s.config.deviceBufferSamples, &RenderFromDevice, &s, &error)) {
    s.usingDevice = true;
    return;
  }
  // A missing device is not fatal: usingDevice stays false and Step does the mixing. The warning
  // comes once until the next engine start clears the flag.
  if (!s.toldNoDevice) LogWarning("[Audio] No audio device (" + error + "); mixing without output");
  s.toldNoDevice = true;
}

}  // namespace

void InstallAudio(const AudioConfig& config) {
  Service& s = S();
  const bool same = s.installed && s.config.output == config.output && s.config.maxVoices == config.maxVoices &&
                    s.config.deviceBufferSamples == config.deviceBufferSamples;
  // Asking again for the same set-up leaves playing sounds alone; a changed one goes on to rebuild
  // the mixer and cut them off.
  if (same) return;
  if (!s.installed) {
    s.installed = true;
    Engine::AddStartHook("audio", [] {
      S().toldNoDevice = false;  // once per run of the engine
      Audio::Reset();
    });
    // After drawing: every sound asked for during the frame goes into this frame's mix.
    s.hook = Engine::AddPhaseHook(
        FramePhase::Render, [] { Audio::Step(); }, 1000);
    // As on phones, nothing sounds while the app is in the background.
    Device::onPause().SubscribeForever([](bool paused) {
      S().systemPaused = paused;
      Audio::GetMixer().SetPaused(S().paused || paused);
    });
  }
  // The order matters: the device is closed before the mixer it renders from goes away, the config
  // is stored before Reset sizes the new mixer from it, and the output opens last because its
  // callback needs a mixer.
  s.device.Close();
  s.config = config;
  s.mixer.reset();
  Audio::Reset();
  OpenOutput(s);
}

// ---- Audio ----

Mixer& Audio::GetMixer() {
  Service& s = S();
  // The first use of audio installs it with the config held so far.
  if (!s.mixer) InstallAudio(s.config);
  return *s.mixer;
}

void Audio::Reset() {
  Service& s = S();
  auto fresh = std::make_unique<Mixer>(MixerConfigOf(s.config));
  // The lock keeps the device callback from rendering while the pointers are swapped; the slower
  // work of building and freeing a mixer stays outside it.
  s.device.Lock();
  s.mixer.swap(fresh);
  s.device.Unlock();
  fresh.reset();  // the old mixer, outside the lock
  s.epoch++;
  s.masterVolume = 1;
  s.paused = false;
  // Asked afresh, so a reset made while the app is in the background stays silent.
  s.systemPaused = Device::Paused();
  s.mixer->SetPaused(s.systemPaused);
  s.capture = false;
  s.captured.clear();
  s.playLog = false;
  s.played.clear();
  s.baseRealTime = s.lastRealTime = Time::RealTime();
  s.pulled = 0;
  s.simulatedLatency = 0;
}

void Audio::Step() {
  Service& s = S();
  if (!s.mixer) return;
  Mixer& m = *s.mixer;
  m.Update();
  if (!s.usingDevice) {
    while (m.HasHeldCommands()) {  // more calls this frame than the queue holds
      m.ApplyCommands();
      m.Update();
    }
    const double now = Time::RealTime();
    // Moves the base to one frame before now, so this step mixes one frame's worth: with now and
    // the frame time both 0.02 s the base becomes 0 and the target a fiftieth of Rate.
    if (now < s.lastRealTime) {  // the clock was restarted under us
      s.baseRealTime = now - Time::UnscaledDeltaTime();
      s.pulled = 0;
    }
    s.lastRealTime = now;
    // Derived from the whole time since the base and not from the frame time, so rounding does not
    // add up over many frames.
    const std::int64_t target = std::llround((now - s.baseRealTime) * Mixer::Rate);
    std::int64_t frames = std::max<std::int64_t>(0, target - s.pulled);
    s.pulled += frames;
    s.scratch.resize(2 * PulledChunk);
    while (frames > 0) {
      // Splits a long frame to fit the scratch buffer: 10000 frames are mixed as 4096, 4096 and
      // 1808. Each frame takes two floats, hence the factor 2 in the sizes.
      const int n = static_cast<int>(std::min<std::int64_t>(frames, PulledChunk));
      m.Render(s.scratch.data(), n);
      if (s.capture) s.captured.insert(s.captured.end(), s.scratch.begin(), s.scratch.begin() + 2 * n);
      frames -= n;
    }
  }
  m.Update();
}

double Audio::Clock() { return GetMixer().ClockSeconds(); }
std::int64_t Audio::ClockSamples() { return GetMixer().ClockSamples(); }

double Audio::OutputLatency() {
  Service& s = S();
  // SDL asks for the next buffer while the one it holds still plays: what the callback mixes is
  // heard about two buffers later.
  if (s.usingDevice) return 2.0 * s.device.BufferFrames() / Mixer::Rate;
  return s.simulatedLatency;
}

// Negative values and NaN both fail the comparison and become 0. The value counts just while no
// device is open.
void Audio::SimulateOutputLatency(double seconds) { S().simulatedLatency = seconds > 0 ? seconds : 0; }
float Audio::MasterVolume() { return S().masterVolume; }

void Audio::SetMasterVolume(float volume) {
  S().masterVolume = std::clamp(volume, 0.0f, 1.0f);
  GetMixer().SetMasterVolume(S().masterVolume);
}

bool Audio::Paused() { return S().paused; }

void Audio::SetPaused(bool paused) {
  // Stores the app's wish alone. SetPaused(false) in the background makes Paused() false, but the
  // mixer stays paused until the app returns.
  S().paused = paused;
  GetMixer().SetPaused(paused || S().systemPaused);
}

bool Audio::UsingDevice() { return S().usingDevice; }
// Samples are recorded by the mixing loop in Step, so nothing is captured while a device is open.
void Audio::SetCapture(bool on) { S().capture = on; }
const std::vector<float>& Audio::Captured() { return S().captured; }
void Audio::ClearCapture() { S().captured.clear(); }
void Audio::SetPlayLog(bool on) { S().playLog = on; }
const std::vector<std::string>& Audio::PlayLog() { return S().played; }
void Audio::ClearPlayLog() { S().played.clear(); }
void Audio::NoteStart(const AudioClip& clip) {
  Service& s = S();
  if (s.playLog) s.played.push_back(clip.name());
}

int Audio::AliveVoices() {
  Mixer& m = GetMixer();
  m.Update();
  return m.AliveVoices();
}

// ---- AudioGroup ----

AudioGroup::AudioGroup(std::string name, std::shared_ptr<AudioGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

std::shared_ptr<AudioGroup> AudioGroup::Create(std::string name, std::shared_ptr<AudioGroup> parent) {
  std::shared_ptr<AudioGroup> g(new AudioGroup(std::move(name), std::move(parent)));
  (void)g->MixerGroup();
  return g;
}

AudioGroup::~AudioGroup() {
  Service& s = S();
  // An id from an earlier epoch belongs to a mixer that is gone, and the same number may now be
  // another group's. A group that fell back to the master must not destroy it.
  if (s.mixer && epoch_ == s.epoch && id_ != MasterGroup) s.mixer->DestroyGroup(id_);
}

int AudioGroup::MixerGroup() {
  Service& s = S();
  // Fetched before the epochs are compared, because the first use installs audio and thereby bumps
  // the epoch.
  Mixer& m = Audio::GetMixer();
  if (epoch_ == s.epoch) return id_;
  // Parents come first: after a reset, asking for a child's id re-creates its outdated ancestors
  // from the top down.
  const int parent = parent_ ? parent_->MixerGroup() : MasterGroup;
  // Recorded before the attempt, so a group that gets no slot warns once and stays on the master
  // until the next reset.
  epoch_ = s.epoch;
  id_ = m.CreateGroup(parent);
  if (id_ < 0) {
    LogWarning("[Audio] No output group left for '" + name_ + "'; it plays to the master");
    id_ = MasterGroup;
    return id_;
  }
  // A new mixer group does not know this group's settings, so the stored volume and mute are
  // applied again.
  m.SetGroupVolume(id_, volume_);
  m.SetGroupMute(id_, muted_);
  return id_;
}

void AudioGroup::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  const int id = MixerGroup();
  // A group that fell back to the master keeps its volume to itself; passing it on would change
  // every other sound too.
  if (id != MasterGroup) Audio::GetMixer().SetGroupVolume(id, volume_);
}

void AudioGroup::SetMute(bool mute) {
  muted_ = mute;
  const int id = MixerGroup();
  if (id != MasterGroup) Audio::GetMixer().SetGroupMute(id, muted_);
}

}  // namespace platform
