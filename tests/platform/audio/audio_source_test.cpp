// Audio sources on objects, driven by the engine's fixed frame clock; every check reads the
// mixed output the frame step captured (frame 0 of the capture is clock sample 0).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/testing/harness.h"
#include "tests/platform/audio/test_clips.h"

namespace platform {
namespace {

using AudioTesting::Constant;
using AudioTesting::MakeClip;
using AudioTesting::Ramp;

// Fixture for tests that play sources and then compare the captured mix with sample numbers worked
// out by hand. One frame step mixes 800 samples at 48 kHz (90 steps give 72000), so most expected
// positions are frame counts times 800. The capture runs from clock sample 0 unless a test clears
// it, so an index into the left channel is also a clock sample.
class AudioSourceTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    InstallAudio({});
    Audio::SetCapture(true);
  }

  // Play on wake is switched off before the clip is set, so a source stays silent until the test
  // starts it. A null clip is fine for a source that only plays one-shots, since each one-shot
  // brings its own clip.
  AudioSource* NewSource(SharedClip clip, const std::string& name = "Speaker") {
    auto* s = Object::Create(name)->AddComponent<AudioSource>();
    s->SetPlayOnWake(false);
    s->SetClip(std::move(clip));
    return s;
  }

  // Left channel of everything mixed so far.
  static std::vector<float> Left() {
    const auto& c = Audio::Captured();
    // The capture is interleaved stereo: one frame step adds 1600 floats, which become 800 left
    // samples here.
    std::vector<float> out(c.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = c[2 * i];
    return out;
  }

  // The result is an index into the whole vector even when the search begins at from, so it can be
  // compared with a clock sample directly. It returns -1 when only silence follows.
  static std::int64_t FirstNonZero(const std::vector<float>& v, std::int64_t from = 0) {
    for (auto i = static_cast<std::size_t>(from); i < v.size(); ++i)
      if (v[i] != 0.0f) return static_cast<std::int64_t>(i);
    return -1;
  }

  // The last audible index, or -1 for silence or an empty vector. Adding 1 gives the length of a
  // sound that began at 0.
  static std::int64_t LastNonZero(const std::vector<float>& v) {
    // The index is unsigned, so the test comes before the decrement; a plain i >= 0 condition
    // would never fail.
    for (std::size_t i = v.size(); i-- > 0;)
      if (v[i] != 0.0f) return static_cast<std::int64_t>(i);
    return -1;
  }

  static float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v) p = std::max(p, std::abs(s));
    return p;
  }
};

TEST_F(AudioSourceTest, ClockFollowsTheFixedFrameClock) {
  h.Frames(90);
  // 90 steps of 800 samples make 72000, which is 1.5 s at 48 kHz. The capture holds two floats for
  // each of them.
  EXPECT_EQ(Audio::ClockSamples(), 72000);
  EXPECT_DOUBLE_EQ(Audio::Clock(), 1.5);
  EXPECT_EQ(Audio::Captured().size(), 2u * 72000);
  EXPECT_FALSE(Audio::UsingDevice());
  h.Restart();
  EXPECT_EQ(Audio::ClockSamples(), 0);
}

TEST_F(AudioSourceTest, OneShotPeakIsTheSourceVolumeTimesTheScale) {
  auto* s = NewSource(nullptr);
  s->SetVolume(0.8f);
  // 4800 steps of 0.01 rad cover 48 rad, more than seven full cycles, so some sample comes within
  // the tolerance of the sine's peak of 1. The expected peak is then 0.8 * 0.5 = 0.4.
  auto sine = MakeClip(4800, [](std::int64_t i) { return std::sin(static_cast<float>(i) * 0.01f); });
  s->PlayOneShot(sine, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  h.Frames(10);
  EXPECT_NEAR(Peak(Left()), 0.4f, 1e-4f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndFollowTheSource) {
  auto* s = NewSource(nullptr);
  auto clip = Constant(4800, 0.25f);
  s->PlayOneShot(clip);
  s->PlayOneShot(clip);
  s->SetPitch(2);  // the one-shots follow the source's pitch
  h.Frames(10);
  auto out = Left();
  // Two one-shots of 0.25 on the same source add up to 0.5, so the second did not replace the
  // first. The pitch was set before any frame was mixed, so the whole 4800 samples play in 2400.
  EXPECT_FLOAT_EQ(out[100], 0.5f);
  EXPECT_EQ(LastNonZero(out) + 1, 2400);
}

TEST_F(AudioSourceTest, PitchTwoHalvesTheLength) {
  auto* s = NewSource(Constant(4800));
  s->SetPitch(2);
  s->Play();
  h.Frames(10);
  auto out = Left();
  EXPECT_EQ(FirstNonZero(out), 0);
  // 4800 clip frames read two at a time last 2400 output samples, so the last audible index is
  // 2399.
  EXPECT_EQ(LastNonZero(out) + 1, 2400);
}

TEST_F(AudioSourceTest, LoopWrapsWithNoGap) {
  auto clip = Ramp(1000);
  auto* s = NewSource(clip);
  s->SetLoop(true);
  s->Play();
  h.Frames(6);  // 4800 samples, 4.8 passes
  auto out = Left();
  // The clip is interleaved, so frame k sits at data()[2 * k] on the left. The last output, k =
  // 4799, must be frame 799 of the fifth pass, which leaves 800 as the next frame to play.
  for (std::int64_t k = 0; k < 4800; ++k) ASSERT_FLOAT_EQ(out[k], clip->data()[2 * (k % 1000)]) << k;
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->timeSamples(), 800);  // the time wraps with the loop
}

TEST_F(AudioSourceTest, ScheduledStartLandsOnTheRequestedSample) {
  h.Frames(3);
  // The clock is a multiple of 800 at the top of each pass, so 0 and 800 start exactly on a frame
  // edge, 17 and 799 start inside a frame, and 4321 starts several frames later.
  for (std::int64_t offset : {0, 17, 799, 800, 4321}) {
    auto* s = NewSource(Constant(100));
    const std::int64_t at = Audio::ClockSamples() + 4800 + offset;
    // The sample number goes through seconds as a double and has to come back as the same sample.
    // On the first pass with offset 17 the target is 2400 + 4800 + 17 = 7217.
    s->PlayScheduled(static_cast<double>(at) / 48000.0);
    // A source that is still waiting for its scheduled start already counts as playing.
    EXPECT_TRUE(s->isPlaying());
    h.Frames(20);
    auto out = Left();
    // The capture still holds the sounds of earlier passes. Starting the search 4800 samples
    // before the target skips them, because each pass runs 16000 samples and its sound is over
    // well before that.
    EXPECT_EQ(FirstNonZero(out, at - 4800), at) << offset;
    EXPECT_EQ(LastNonZero(out), at + 99) << offset;
    Object::Destroy(&s->object());
  }
}

TEST_F(AudioSourceTest, TwoScheduledLoopsStayLockedAfterAnHour) {
  const std::int64_t n = 24000;
  std::vector<float> leftData(static_cast<std::size_t>(n) * 2);
  leftData[0] = 1.0f;  // a click on the left at the start of each half second
  std::vector<float> rightData(static_cast<std::size_t>(n) * 4);
  // Index 1 is the right sample of frame 0 and 2 * n + 1 that of frame n. This clip therefore
  // clicks every 24000 samples like the left one, but wraps only every 48000, so any drift between
  // the two loops would separate the clicks.
  rightData[1] = rightData[2 * n + 1] = 1.0f;  // the same on the right, from a clip twice as long
  auto* a = NewSource(Share(AudioClip("left", std::move(leftData))), "A");
  auto* b = NewSource(Share(AudioClip("right", std::move(rightData))), "B");
  a->SetLoop(true);
  b->SetLoop(true);
  const double start = Audio::Clock() + 0.1;
  a->PlayScheduled(start);
  b->PlayScheduled(start);
  // An hour of stereo floats would be over a gigabyte (3600 * 48000 * 2 values), so the capture
  // stays off until the last second.
  Audio::SetCapture(false);
  h.SetStep(1.0);  // big blocks keep the hour quick
  h.Frames(3600);
  // Dropping what was captured before the hour leaves just the next block in the buffer, which is
  // what the size check and the base below rely on.
  Audio::ClearCapture();
  Audio::SetCapture(true);
  h.Frames(1);
  const auto& c = Audio::Captured();
  ASSERT_EQ(c.size(), 2u * 48000);
  // The clock sample of the first captured frame. Here base is 172800000 and first is 4800, so
  // clicks fall at i = 4800 and i = 28800, the two beats counted below.
  const std::int64_t base = Audio::ClockSamples() - 48000;
  const std::int64_t first = std::llround(start * 48000);
  int beats = 0;
  for (std::int64_t i = 0; i < 48000; ++i) {
    const float expected = (base + i - first) % n == 0 ? 1.0f : 0.0f;
    ASSERT_EQ(c[2 * i], expected) << i;
    ASSERT_EQ(c[2 * i + 1], expected) << i;
    beats += expected > 0;
  }
  EXPECT_EQ(beats, 2);
  // The clip on b is twice as long, so its position is reduced to one half second before the two
  // are compared.
  EXPECT_EQ(a->timeSamples(), b->timeSamples() % n);
}

TEST_F(AudioSourceTest, MuteKeepsThePositionAdvancing) {
  auto clip = Ramp(96000);
  auto* s = NewSource(clip);
  s->Play();
  h.Frames(30);
  s->SetMute(true);
  h.Frames(60);
  EXPECT_TRUE(s->isPlaying());
  // 30 audible and 60 muted frames make 72000 samples, or 1.5 s: the muted voice is still
  // advanced, only not heard.
  EXPECT_DOUBLE_EQ(s->time(), 1.5);
  auto out = Left();
  EXPECT_EQ(LastNonZero(out), 24000 + 799);  // ramped down over one frame's buffer
  s->SetMute(false);
  h.Frames(2);
  // The first frame after unmuting ramps the level back up, so the comparison uses the first
  // sample of the second frame. The source began at clock 0, so clip frame and clock sample are
  // the same number.
  EXPECT_FLOAT_EQ(Left()[72000 + 800], clip->data()[2 * (72000 + 800)]);
}

TEST_F(AudioSourceTest, PauseAndResumeKeepThePosition) {
  auto clip = Ramp(96000);
  auto* s = NewSource(clip);
  s->Play();
  h.Frames(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The pause shows in isPlaying at once, but the mixer still needs a frame to play the short
  // fade. The position moves on by the length of that fade and is then held, hence the
  // DeclickSamples below.
  h.Frames(1);
  const std::int64_t held = s->timeSamples();
  EXPECT_EQ(held, 24000 + Mixer::DeclickSamples);
  h.Frames(30);
  EXPECT_EQ(s->timeSamples(), held);
  const std::int64_t resumedAt = Audio::ClockSamples();
  s->Play();  // resumes
  EXPECT_TRUE(s->isPlaying());
  h.Frames(2);
  // The first frame after the resume may still be fading in, so the check is made 800 samples
  // later, where the clip has also moved 800 frames past the held position.
  EXPECT_FLOAT_EQ(Left()[resumedAt + 800], clip->data()[2 * (held + 800)]);
  s->Pause();
  // Pausing and unpausing with no frame in between must also leave the source playing.
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopCancelsDelayedScheduledAndOneShots) {
  auto* delayed = NewSource(Constant(4800), "Delayed");
  auto* scheduled = NewSource(Constant(4800), "Scheduled");
  // Both starts are due at sample 24000, and the stop comes at 4800, before either. The one-shot
  // is already sounding then, so it shows that Stop also reaches sounds that are under way.
  delayed->PlayDelayed(0.5);
  scheduled->PlayScheduled(0.5);
  delayed->PlayOneShot(Constant(48000));
  h.Frames(6);
  EXPECT_TRUE(delayed->isPlaying());
  EXPECT_TRUE(scheduled->isPlaying());
  delayed->Stop();
  scheduled->Stop();
  EXPECT_FALSE(delayed->isPlaying());
  EXPECT_FALSE(scheduled->isPlaying());
  // These frames take the clock to 52800, well past sample 24000, so a start that was not
  // cancelled would be heard.
  h.Frames(60);
  EXPECT_EQ(LastNonZero(Left()), 4800 + Mixer::DeclickSamples - 1);  // the one-shot faded out, nothing started
  EXPECT_EQ(Audio::AliveVoices(), 0);
}

TEST_F(AudioSourceTest, ScheduledEndTimeCutsOnTheSample) {
  auto* s = NewSource(Constant(48000));
  s->PlayScheduled(0.01);
  s->SetScheduledEndTime(0.02);
  h.Frames(3);
  auto out = Left();
  // 0.01 s is sample 480 and 0.02 s is sample 960. The end is exclusive, so 959 is the last
  // audible sample, and the cut has no fade after it.
  EXPECT_EQ(FirstNonZero(out), 480);
  EXPECT_EQ(LastNonZero(out), 959);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeAndPause) {
  auto clip = Ramp(96000);
  auto* s = NewSource(clip);
  Audio::SetMasterVolume(0.5f);
  s->Play();
  h.Frames(1);
  // Index 200 is the left sample of clip frame 100. The master volume was set before Play, so it
  // applies from the start with no ramp.
  EXPECT_FLOAT_EQ(Left()[100], clip->data()[200] * 0.5f);
  struct Case {
    const char* what;
    std::function<void(bool)> pause;
  };
  // Pausing the listener and sending the app to the background must behave alike: positions
  // freeze, the clock runs on and the output is silent from the very next sample.
  for (const Case& c : {Case{"listener", [](bool on) { Audio::SetPaused(on); }},
                        Case{"app in the background", [](bool on) { Device::RaisePause(on); }}}) {
    c.pause(true);
    const std::int64_t at = s->timeSamples();
    const std::int64_t clock = Audio::ClockSamples();
    h.Frames(10);
    EXPECT_EQ(s->timeSamples(), at) << c.what;
    // Ten frames are 8000 samples. Scheduled times are measured on this clock, so it must not
    // stand still with the sounds.
    EXPECT_EQ(Audio::ClockSamples(), clock + 8000) << c.what;
    EXPECT_EQ(LastNonZero(Left()), clock - 1) << c.what;
    EXPECT_TRUE(s->isPlaying()) << c.what;  // the source itself is not paused
    c.pause(false);
    h.Frames(1);
    EXPECT_EQ(s->timeSamples(), at + 800) << c.what;
  }
}

TEST_F(AudioSourceTest, DelayedPlayStartsAfterTheDelay) {
  h.Frames(2);
  auto* s = NewSource(Constant(100));
  s->PlayDelayed(0.25);
  h.Frames(30);
  // Two frames put the clock at 1600, and a delay of 0.25 s adds 12000 samples, so the sound
  // starts at 13600.
  EXPECT_EQ(FirstNonZero(Left()), 1600 + 12000);
}

TEST_F(AudioSourceTest, LoopSwitchedOffEndsAfterThePass) {
  auto* s = NewSource(Constant(24000));
  s->SetLoop(true);
  s->Play();
  h.Frames(45);  // 0.75 s, in the second pass
  s->SetLoop(false);
  // 59 frames in all reach sample 47200, still inside the second pass, which ends at 48000. The
  // two frames after that take the clock past the end.
  h.Frames(14);
  EXPECT_TRUE(s->isPlaying());
  h.Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(LastNonZero(Left()), 47999);
}

TEST_F(AudioSourceTest, PassEndingOnAFrameBoundaryStillPlaysTheNextPassWhole) {
  auto* s = NewSource(Constant(800));  // one 1/60 s frame at 48 kHz
  s->SetLoop(true);
  s->Play();
  h.Frames(1);
  // The first pass ended exactly with the frame, so the second counts as begun when the loop goes
  // off. It plays in full, samples 800 to 1599, and then the source stops.
  s->SetLoop(false);
  h.Frames(3);
  EXPECT_EQ(LastNonZero(Left()), 1599);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VoicesAreStolenByPriority) {
  // Installs audio again with room for two voices, then turns the capture on again in the same
  // order as SetUp.
  InstallAudio({.maxVoices = 2});
  Audio::SetCapture(true);
  auto clip = Constant(48000, 0.25f);
  auto* music = NewSource(clip, "Music");
  auto* effect = NewSource(clip, "Effect");
  auto* voice = NewSource(clip, "Voice");
  auto* chatter = NewSource(clip, "Chatter");
  // A lower number is more important: 0 outranks 100, which outranks 200 and 256.
  music->SetPriority(0);
  effect->SetPriority(200);
  voice->SetPriority(100);
  chatter->SetPriority(256);
  music->Play();
  effect->Play();
  voice->Play();    // takes the effect's voice
  chatter->Play();  // less important than everything playing: not heard
  h.Frames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_TRUE(voice->isPlaying());
  EXPECT_FALSE(chatter->isPlaying());
  // Only music and voice are heard, 0.25 each. The effect lost its voice before any frame was
  // mixed.
  EXPECT_FLOAT_EQ(Left()[400], 0.5f);
  // Values past the end of the range are clamped, so 300 reads back as LowestPriority.
  chatter->SetPriority(300);
  EXPECT_EQ(chatter->priority(), LowestPriority);
}

TEST_F(AudioSourceTest, ATimeSetBeforePlayIsKept) {
  auto clip = Ramp(48000);
  auto* s = NewSource(clip);
  s->SetTime(0.25);
  EXPECT_DOUBLE_EQ(s->time(), 0.25);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.25);
  h.Frames(1);
  // 0.25 s is clip frame 12000, and it is heard at full level from the very first output sample.
  EXPECT_FLOAT_EQ(Left()[0], clip->data()[2 * 12000]);
  s->SetTime(0.5);  // seeking while playing
  EXPECT_DOUBLE_EQ(s->time(), 0.5);
  h.Frames(1);
  EXPECT_FLOAT_EQ(Left()[800], clip->data()[2 * 24000]);
  s->Stop();
  // Stop rewinds: the next Play would begin at the start of the clip, unlike a resume after Pause.
  EXPECT_DOUBLE_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, RoutingToAnotherSourcesGroup) {
  auto music = AudioGroup::Create("Music");
  music->SetVolume(0.5f);
  auto* model = NewSource(nullptr, "Model");
  model->SetOutputGroup(music);
  auto* s = NewSource(Constant(48000));
  // The group is taken from a source that never plays itself; only its routing is borrowed.
  s->SetOutputGroup(model->outputGroup());
  s->SetSpatialBlend(1);  // accepted; the output stays 2D
  s->Play();
  h.Frames(1);
  EXPECT_FLOAT_EQ(Left()[400], 0.5f);
  music->SetMute(true);
  h.Frames(2);
  // Sample 2000 lies in the third frame, after the mute's ramp in the second has reached zero. The
  // source goes on playing, unheard.
  EXPECT_EQ(Left()[2000], 0.0f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeChangesRampWithoutClicks) {
  auto* s = NewSource(Constant(96000));
  s->Play();
  for (int i = 0; i < 30; ++i) {  // what a volume tween does
    s->SetVolume(1.0f - static_cast<float>(i) / 30.0f);
    h.Frames(1);
  }
  auto out = Left();
  float jump = 0;
  // Each step of 1/30 is spread over 800 samples, about 0.00004 per sample. Without the ramp a
  // step would jump by 0.033 and fail the limit.
  for (std::size_t i = 1; i < out.size(); ++i) jump = std::max(jump, std::abs(out[i] - out[i - 1]));
  EXPECT_LT(jump, 1e-4f);
  s->SetVolume(2);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnWakeAndDisabling) {
  auto* o = Object::Create("Music");
  // The object is made inactive before the component is added, so the source has not yet woken
  // when Play is called. That call only logs a warning.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(Constant(48000));
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(h.Logged(LogLevel::Warning, "[Audio] Can not play a disabled audio source on 'Music'"));
  o->SetActive(true);  // plays on wake
  EXPECT_TRUE(s->isPlaying());
  h.Frames(1);
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Deactivating the object acts like Stop, not like Pause: the position goes back to the start.
  EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
  auto* s = NewSource(Constant(48000));
  // Looping rules out that the sound ended by itself, and the one-shot is far longer than the two
  // frames mixed here.
  s->SetLoop(true);
  s->Play();
  s->PlayOneShot(Constant(48000));
  h.Frames(1);
  Object::Destroy(&s->object());
  // The mixer needs one more frame to finish the voices before none are alive.
  h.Frames(1);
  EXPECT_EQ(Audio::AliveVoices(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  auto* s = NewSource(Constant(48000));
  s->Play();
  s->SetClip(Constant(100));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  h.Frames(1);
  // The old clip was replaced before any frame was mixed, so not even a fade of it is heard: the
  // output ends with the new clip's 100 samples.
  EXPECT_EQ(LastNonZero(Left()), 99);
}

// The play log names each clip as a source starts it, plays and one-shots alike, only while on.
TEST_F(AudioSourceTest, ThePlayLogNamesEveryStartedClipWhileOn) {
  AudioSource* s = NewSource(Share(AudioClip("uno", std::vector<float>(960, 0.5f))));
  s->Play();
  EXPECT_TRUE(Audio::PlayLog().empty());  // off by default
  Audio::SetPlayLog(true);
  s->Play();
  s->PlayOneShot(Share(AudioClip("dos", std::vector<float>(960, 0.5f))));
  // A null clip starts nothing and leaves no entry. The Play made before the log was on is missing
  // too, so "uno" appears once.
  s->PlayOneShot(nullptr);
  EXPECT_EQ(Audio::PlayLog(), (std::vector<std::string>{"uno", "dos"}));
  Audio::ClearPlayLog();
  EXPECT_TRUE(Audio::PlayLog().empty());
  Audio::Reset();
  s->Play();
  EXPECT_TRUE(Audio::PlayLog().empty());  // a reset switches it off
}
}  // namespace
}  // namespace platform
