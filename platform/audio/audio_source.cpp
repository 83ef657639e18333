/*
 * Plays a component's sounds through mixer voices: one voice for the clip and a list of voices for
 * one-shots, held as handles while the mixer does the playing. Setters store a value and, where it
 * concerns the mixer, push it to the running voices; new voices get the stored values when they
 * start. A voice can end by itself in the mixer, so the code asks Alive instead of keeping its own
 * playing state. One paused_ flag covers the clip and the one-shots together, and startPosition_
 * counts only while the clip has no live voice.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr float MaxPitch = 3;

std::int64_t ToSample(double seconds) { return std::llround(seconds * Mixer::Rate); }

}  // namespace

AudioSource::~AudioSource() { StopAll(); }

void AudioSource::OnEnable() {
  if (playOnWake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { StopAll(); }

void AudioSource::StopAll() {
  Mixer& m = Audio::GetMixer();
  m.Stop(voice_);
  for (const OneShot& s : oneShots_) m.Stop(s.voice);
  oneShots_.clear();
  voice_ = {};
  paused_ = false;
}

// Drops the handles of one-shots that have ended. Const because isPlaying calls it, which is why
// oneShots_ is mutable.
void AudioSource::PruneOneShots() const {
  const Mixer& m = Audio::GetMixer();
  std::erase_if(oneShots_, [&](const OneShot& s) { return !m.Alive(s.voice); });
}

int AudioSource::Group() const { return output_ ? output_->MixerGroup() : MasterGroup; }

// Brings a position into the clip. With 48000 samples, 60000 becomes 12000 when looping and 48000
// otherwise; negative values, NaN and a missing or empty clip give 0.
double AudioSource::Place(double samples) const {
  const double n = clip_ ? static_cast<double>(clip_->samples()) : 0.0;
  if (!(samples > 0) || n <= 0) return 0;
  return loop_ ? std::fmod(samples, n) : std::min(samples, n);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  LogWarning(std::string("[Audio] Can not ") + what + " a disabled audio source on '" + object().Path() + "'");
  return false;
}

void AudioSource::SetClip(SharedClip clip) {
  if (clip == clip_) return;
  Audio::GetMixer().Stop(voice_);
  voice_ = {};
  clip_ = std::move(clip);
  startPosition_ = 0;
  // One-shots outlive a clip change. If some are held, the flag must stay set, or UnPause would
  // return early and never resume them.
  if (oneShots_.empty()) paused_ = false;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Mixer& m = Audio::GetMixer();
  m.SetVolume(voice_, volume_);
  // Each one-shot keeps its own scale: at scale 0.5, a source volume of 0.8 gives 0.4.
  for (const OneShot& s : oneShots_) m.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.0f, MaxPitch);
  Mixer& m = Audio::GetMixer();
  m.SetPitch(voice_, pitch_);
  for (const OneShot& s : oneShots_) m.SetPitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Audio::GetMixer().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Mixer& m = Audio::GetMixer();
  m.SetMute(voice_, mute_);
  for (const OneShot& s : oneShots_) m.SetMute(s.voice, mute_);
}

void AudioSource::SetPriority(int priority) {
  priority_ = std::clamp(priority, HighestPriority, LowestPriority);
  Mixer& m = Audio::GetMixer();
  m.SetPriority(voice_, priority_);
  for (const OneShot& s : oneShots_) m.SetPriority(s.voice, priority_);
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::SetOutputGroup(std::shared_ptr<AudioGroup> group) {
  output_ = std::move(group);
  // Read after output_ is assigned, since Group looks at output_.
  const int id = Group();
  Mixer& m = Audio::GetMixer();
  m.SetGroup(voice_, id);
  for (const OneShot& s : oneShots_) m.SetGroup(s.voice, id);
}

void AudioSource::StartClip(std::int64_t startSample) {
  Mixer& m = Audio::GetMixer();
  // A restart over a live voice begins at 0; a position set while stopped counts only without one.
  // This must be read before the Stop below ends the voice.
  const double from = m.Alive(voice_) ? 0.0 : startPosition_;
  m.Stop(voice_);
  if (clip_) Audio::NoteStart(*clip_);
  voice_ = m.Start({.clip = clip_,
                    .volume = volume_,
                    .pitch = pitch_,
                    .loop = loop_,
                    .mute = mute_,
                    .priority = priority_,
                    .group = Group(),
                    .position = from,
                    .startSample = startSample});
  // The stored position serves one start only.
  startPosition_ = 0;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  if (paused_) {
    // Asked before UnPause. A live clip voice just resumes; if only one-shots were held, they
    // resume and the clip starts anew below.
    const bool resumable = Audio::GetMixer().Alive(voice_);
    UnPause();
    if (resumable || !clip_) return;
  }
  if (!clip_) return;
  // A negative start sample means no set time. The delayed and scheduled starts clamp theirs to 0
  // or more, so they can't be mistaken for it.
  StartClip(-1);
}

void AudioSource::PlayDelayed(double seconds) {
  if (!CanPlay("play") || !clip_) return;
  UnPause();  // paused one-shots go on
  // Counted from the clock at the frame's start: at 48000 samples a second, 0.5 s adds 24000.
  StartClip(Audio::ClockSamples() + ToSample(std::max(0.0, seconds)));
}

void AudioSource::PlayScheduled(double clockSeconds) {
  if (!CanPlay("play") || !clip_) return;
  // Clears paused_ first; left set, isPlaying would report false for the new voice.
  UnPause();
  StartClip(std::max<std::int64_t>(0, ToSample(clockSeconds)));
}

void AudioSource::SetScheduledEndTime(double clockSeconds) {
  Audio::GetMixer().SetEndSample(voice_, std::max<std::int64_t>(0, ToSample(clockSeconds)));
}

void AudioSource::Pause() {
  // Ended one-shots must not count as something to pause: with nothing alive, paused_ stays false.
  PruneOneShots();
  Mixer& m = Audio::GetMixer();
  if (!m.Alive(voice_) && oneShots_.empty()) return;
  paused_ = true;
  m.Pause(voice_);
  for (const OneShot& s : oneShots_) m.Pause(s.voice);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Mixer& m = Audio::GetMixer();
  m.Resume(voice_);
  for (const OneShot& s : oneShots_) m.Resume(s.voice);
}

void AudioSource::Stop() {
  StopAll();
  startPosition_ = 0;
}

void AudioSource::PlayOneShot(SharedClip clip, float volumeScale) {
  if (!clip || !CanPlay("play a one-shot on")) return;
  PruneOneShots();
  const float scale = std::max(0.0f, volumeScale);
  // Noted before clip is moved into the voice below.
  Audio::NoteStart(*clip);
  VoiceHandle v = Audio::GetMixer().Start({.clip = std::move(clip),
                                           .volume = volume_ * scale,
                                           .pitch = pitch_,
                                           .mute = mute_,
                                           .priority = priority_,
                                           .group = Group()});
  // The mixer may give no voice, and then there is nothing to track. The scale is kept so that
  // SetVolume can work out this voice's gain again.
  if (!v.IsNull()) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  PruneOneShots();
  return Audio::GetMixer().Alive(voice_) || !oneShots_.empty();
}

double AudioSource::time() const { return static_cast<double>(timeSamples()) / Mixer::Rate; }

void AudioSource::SetTime(double seconds) { SetTimeSamples(ToSample(seconds)); }

std::int64_t AudioSource::timeSamples() const {
  const Mixer& m = Audio::GetMixer();
  // Without a live voice this is the position the next Play will start from, so a value set while
  // stopped reads back.
  const double pos = m.Alive(voice_) ? m.Position(voice_) : startPosition_;
  const auto whole = static_cast<std::int64_t>(std::floor(pos));
  // A loop reads within its clip, also at the very end of a pass.
  if (loop_ && clip_ && clip_->samples() > 0) return whole % clip_->samples();
  return whole;
}

void AudioSource::SetTimeSamples(std::int64_t samples) {
  Mixer& m = Audio::GetMixer();
  if (m.Alive(voice_))
    m.Seek(voice_, static_cast<double>(samples));
  else
    startPosition_ = Place(static_cast<double>(samples));
}

}  // namespace platform
