// The mixer on its own: voices, the clock, scheduling, ramps, stealing and groups.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

#include "tests/platform/audio/test_clips.h"

namespace platform {
namespace {

using AudioTesting::Constant;
using AudioTesting::MakeClip;
using AudioTesting::Ramp;

// Renders frames in blocks of blockSize and returns the left channel.
std::vector<float> RenderLeft(Mixer& m, std::int64_t frames, int blockSize = 512) {
  // The block size matters to the callers, because volume and mute changes ramp over one Render
  // call. 1000 frames in blocks of 512 are rendered as 512 and then 488.
  std::vector<float> left;
  std::vector<float> buf(static_cast<std::size_t>(blockSize) * 2);
  for (std::int64_t done = 0; done < frames;) {
    const int n = static_cast<int>(std::min<std::int64_t>(blockSize, frames - done));
    m.Render(buf.data(), n);
    for (int i = 0; i < n; ++i) left.push_back(buf[2 * i]);
    done += n;
  }
  // Update runs once, after the last block; the tests read Alive and AliveVoices after it to see
  // which voices have ended.
  m.Update();
  return left;
}

// Counts from the start of this render, not from the mixer's clock. Returns -1 for silence.
std::int64_t FirstNonZero(const std::vector<float>& v) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] != 0.0f) return static_cast<std::int64_t>(i);
  return -1;
}

// Counts down from the end and gives -1 for silence or an empty vector.
std::int64_t LastNonZero(const std::vector<float>& v) {
  for (std::size_t i = v.size(); i-- > 0;)
    if (v[i] != 0.0f) return static_cast<std::int64_t>(i);
  return -1;
}

TEST(Mixer, IsNotCopyableAndClipsAreMoveOnly) {
  // These are checked at compile time; the test has nothing to run.
  static_assert(!std::is_copy_constructible_v<Mixer>);
  static_assert(!std::is_copy_constructible_v<AudioClip>);
  static_assert(std::is_nothrow_move_constructible_v<AudioClip>);
}

TEST(Mixer, ClockCountsMixedSamples) {
  Mixer m;
  std::vector<float> buf(2 * 1000);
  m.Render(buf.data(), 1000);
  m.Render(buf.data(), 500);
  // The clock counts frames, not floats: 1000 + 500, although the first call filled 2000 values.
  EXPECT_EQ(m.ClockSamples(), 1500);
  EXPECT_DOUBLE_EQ(m.ClockSeconds(), 1500.0 / 48000.0);
}

TEST(Mixer, OneShotPeakIsItsVolume) {
  Mixer m;
  // 4800 steps of 0.05 rad make 240 rad, about 38 cycles, so some sample falls very near the peak
  // of 1 and the output peak is the voice's volume.
  auto clip = MakeClip(4800, [](std::int64_t i) { return std::sin(static_cast<float>(i) * 0.05f); });
  VoiceHandle v = m.Start({.clip = clip, .volume = 0.35f});
  ASSERT_FALSE(v.IsNull());
  auto out = RenderLeft(m, 9600);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.35f, 1e-4f);
  EXPECT_FALSE(m.Alive(v));  // ended and taken back
}

TEST(Mixer, PitchScalesTheLength) {
  struct Case {
    float pitch;
    std::int64_t frames;
  };
  // The length is the clip's 4800 frames divided by the pitch, so 2.4 gives 2000. Blocks of 700
  // divide none of the lengths, so each end falls inside a block.
  for (Case c : {Case{1.0f, 4800}, Case{2.0f, 2400}, Case{0.5f, 9600}, Case{2.4f, 2000}}) {
    Mixer m;
    (void)m.Start({.clip = Constant(4800), .pitch = c.pitch});
    auto out = RenderLeft(m, 12000, 700);
    EXPECT_EQ(FirstNonZero(out), 0) << c.pitch;
    EXPECT_EQ(LastNonZero(out) + 1, c.frames) << c.pitch;
  }
}

TEST(Mixer, PitchInterpolatesLinearly) {
  Mixer m;
  auto clip = MakeClip(100, [](std::int64_t i) { return static_cast<float>(i) / 100.0f; });
  (void)m.Start({.clip = clip, .pitch = 0.5f});
  auto out = RenderLeft(m, 100);
  // At pitch 0.5 output i reads clip position i / 2. Output 3 lies halfway between frames 1 and 2,
  // so it is the mean of 0.01 and 0.02, or 0.015.
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(out[i], static_cast<float>(i) * 0.5f / 100.0f, 1e-6f) << i;
}

TEST(Mixer, LoopWrapsSampleExactly) {
  const std::int64_t n = 1000;
  auto clip = Ramp(n);
  Mixer m;
  VoiceHandle v = m.Start({.clip = clip, .loop = true});
  auto out = RenderLeft(m, 3500, 333);  // blocks that do not divide the clip
  for (std::int64_t k = 0; k < 3500; ++k) ASSERT_FLOAT_EQ(out[k], clip->data()[2 * (k % n)]) << k;
  EXPECT_TRUE(m.Alive(v));
  // 3500 frames are three and a half passes, and the position is counted within the current pass.
  EXPECT_DOUBLE_EQ(m.Position(v), 500.0);
}

TEST(Mixer, ScheduledStartLandsOnTheSample) {
  // The offsets sit on and around the edge of a 512-frame block, where an error of one sample
  // would show.
  for (std::int64_t at : {0, 1, 511, 512, 1234, 5000}) {
    Mixer m;
    std::vector<float> buf(2 * 100);
    m.Render(buf.data(), 100);  // the clock is not at zero when scheduling
    // startSample is an absolute clock sample, so the 100 already mixed are added. The rendered
    // output starts at clock 100, so the sound appears at index at.
    VoiceHandle v = m.Start({.clip = Constant(50), .startSample = 100 + at});
    // A voice that is due right now is not scheduled, it simply plays.
    EXPECT_EQ(m.Scheduled(v), at > 0);
    auto out = RenderLeft(m, at + 200, 512);
    EXPECT_EQ(FirstNonZero(out), at) << at;
    EXPECT_EQ(LastNonZero(out), at + 49) << at;
  }
}

TEST(Mixer, MuteKeepsThePositionAdvancing) {
  auto clip = Ramp(48000);
  Mixer m;
  VoiceHandle v = m.Start({.clip = clip, .mute = true});
  auto silent = RenderLeft(m, 10000);
  EXPECT_EQ(LastNonZero(silent), -1);
  EXPECT_DOUBLE_EQ(m.Position(v), 10000.0);
  m.SetMute(v, false);
  // Rendered as a single block, so the ramp is 1000 samples long and its last gain is 999 / 1000,
  // the factor expected below.
  auto out = RenderLeft(m, 1000, 1000);
  // Ramps up over the buffer from the clip's frame 10000 on.
  EXPECT_NEAR(out[999], clip->data()[2 * 10999] * (1.0f - 1.0f / 1000.0f), 1e-5f);
  auto after = RenderLeft(m, 10);
  EXPECT_FLOAT_EQ(after[0], clip->data()[2 * 11000]);
}

TEST(Mixer, PauseHoldsThePositionAndResumeContinues) {
  auto clip = Ramp(48000);
  Mixer m;
  VoiceHandle v = m.Start({.clip = clip});
  (void)RenderLeft(m, 5000);
  m.Pause(v);
  // The pause takes effect with a short fade. The clip keeps moving during it, so the held
  // position is the fade's length past 5000.
  auto fade = RenderLeft(m, 1000);
  const double held = m.Position(v);
  EXPECT_DOUBLE_EQ(held, 5000.0 + Mixer::DeclickSamples);
  EXPECT_EQ(LastNonZero(fade), Mixer::DeclickSamples - 1);  // faded, then silent
  EXPECT_TRUE(m.Paused(v));
  EXPECT_TRUE(m.Alive(v));
  (void)RenderLeft(m, 20000);
  EXPECT_DOUBLE_EQ(m.Position(v), held);
  m.Resume(v);
  (void)RenderLeft(m, 512, 512);
  auto out = RenderLeft(m, 1);
  EXPECT_FLOAT_EQ(out[0], clip->data()[2 * (static_cast<std::int64_t>(held) + 512)]);
}

TEST(Mixer, StopCancelsScheduledVoicesAndFadesPlayingOnes) {
  Mixer m;
  VoiceHandle later = m.Start({.clip = Constant(1000), .startSample = 2000});
  VoiceHandle now = m.Start({.clip = Constant(48000)});
  (void)RenderLeft(m, 1000);
  // The first voice is still 1000 samples from its start and is dropped without a sound. The
  // second is already playing and fades out, yet both handles are dead at once.
  m.Stop(later);
  m.Stop(now);
  EXPECT_FALSE(m.Alive(later));
  EXPECT_FALSE(m.Alive(now));
  auto out = RenderLeft(m, 4000);
  EXPECT_EQ(LastNonZero(out), Mixer::DeclickSamples - 1);
  // Strictly falling, so the fade has no steps or plateaus.
  for (int i = 1; i < Mixer::DeclickSamples; ++i) EXPECT_LT(out[i], out[i - 1]);
  EXPECT_EQ(m.AliveVoices(), 0);
}

TEST(Mixer, LoopSwitchedOffEndsAfterThePass) {
  const std::int64_t n = 1000;
  Mixer m;
  VoiceHandle v = m.Start({.clip = Constant(n), .loop = true});
  (void)RenderLeft(m, 1500);
  m.SetLoop(v, false);
  auto out = RenderLeft(m, 2000);
  EXPECT_EQ(LastNonZero(out), 499);  // the pass that was playing ends at 2000
  EXPECT_FALSE(m.Alive(v));
}

TEST(Mixer, EndSampleCutsExactly) {
  Mixer m;
  VoiceHandle v = m.Start({.clip = Constant(48000), .startSample = 100});
  // The end is an absolute clock sample and exclusive: 699 is the last one heard. With blocks of
  // 256, both the start and the end fall inside a block.
  m.SetEndSample(v, 700);
  auto out = RenderLeft(m, 2000, 256);
  EXPECT_EQ(FirstNonZero(out), 100);
  EXPECT_EQ(LastNonZero(out), 699);
  EXPECT_FALSE(m.Alive(v));
}

TEST(Mixer, VolumeChangesRampOverTheBuffer) {
  Mixer m;
  VoiceHandle v = m.Start({.clip = Constant(48000)});
  (void)RenderLeft(m, 100);
  m.SetVolume(v, 0.0f);
  // One block of 800 falls from 1 by 1/800 per sample. The first sample keeps the old volume and
  // the last is 1/800, so the new volume is only reached in the next block.
  auto out = RenderLeft(m, 800, 800);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  for (int i = 1; i < 800; ++i) ASSERT_NEAR(out[i - 1] - out[i], 1.0f / 800.0f, 1e-5f) << i;
  auto after = RenderLeft(m, 10);
  EXPECT_EQ(LastNonZero(after), -1);
}

TEST(Mixer, StealsTheLeastImportantVoice) {
  Mixer m({.maxVoices = 2});
  auto clip = Constant(48000);
  VoiceHandle a = m.Start({.clip = clip, .priority = 10});
  VoiceHandle b = m.Start({.clip = clip, .priority = 200});
  VoiceHandle c = m.Start({.clip = clip, .priority = 100});  // takes b's voice
  EXPECT_FALSE(c.IsNull());
  EXPECT_TRUE(m.Alive(a));
  EXPECT_FALSE(m.Alive(b));
  VoiceHandle d = m.Start({.clip = clip, .priority = 250});  // less important than every voice
  EXPECT_TRUE(d.IsNull());
  // A new voice wins a tie against one of the same priority, so c goes and a, which is more
  // important, stays.
  VoiceHandle e = m.Start({.clip = clip, .priority = 100});  // equals c: the older goes
  EXPECT_FALSE(e.IsNull());
  EXPECT_FALSE(m.Alive(c));
  EXPECT_TRUE(m.Alive(a));
  auto out = RenderLeft(m, 1000);
  // Constant clips here are 1.0, and two of them give 2.0: the mix is not limited to 1.
  EXPECT_FLOAT_EQ(out[500], 2.0f);  // a and e
}

TEST(Mixer, GroupsScaleTheirVoicesAndNest) {
  Mixer m;
  const int music = m.CreateGroup();
  const int quiet = m.CreateGroup(music);
  ASSERT_GT(music, 0);
  ASSERT_GT(quiet, 0);
  m.SetGroupVolume(music, 0.5f);
  m.SetGroupVolume(quiet, 0.5f);
  (void)m.Start({.clip = Constant(48000), .group = quiet});
  // The volumes multiply up the chain: 0.5 for the inner group times 0.5 for its parent.
  EXPECT_FLOAT_EQ(RenderLeft(m, 10)[5], 0.25f);
  m.SetGroupMute(music, true);
  (void)RenderLeft(m, 512);
  EXPECT_FLOAT_EQ(RenderLeft(m, 10)[5], 0.0f);
  m.DestroyGroup(quiet);  // its voices go to the master
  (void)RenderLeft(m, 512);
  // The voice goes to the master and not to the parent group, so neither the mute nor the volume
  // of music applies to it any more.
  EXPECT_FLOAT_EQ(RenderLeft(m, 10)[5], 1.0f);
}

TEST(Mixer, SeekWrapsOnALoopAndReadsBackAtOnce) {
  Mixer m;
  VoiceHandle loop = m.Start({.clip = Constant(1000), .loop = true});
  VoiceHandle once = m.Start({.clip = Constant(1000)});
  // 2250 wraps to 250 on the looping clip. The other voice stops at the clip's end, 1000, and ends
  // with the next render. Both positions are right before anything is rendered.
  m.Seek(loop, 2250);
  m.Seek(once, 2250);
  EXPECT_DOUBLE_EQ(m.Position(loop), 250.0);
  EXPECT_DOUBLE_EQ(m.Position(once), 1000.0);
  (void)RenderLeft(m, 100);
  EXPECT_DOUBLE_EQ(m.Position(loop), 350.0);
  EXPECT_FALSE(m.Alive(once));
}

TEST(Mixer, CallsBeyondTheQueueAreHeldNotLost) {
  Mixer m({.commandCapacity = 16});
  auto clip = Constant(48000);
  std::vector<VoiceHandle> voices;
  voices.reserve(40);
  // 40 starts against a queue of 16 leave commands held back, yet each call still returns a
  // handle.
  for (int i = 0; i < 40; ++i) voices.push_back(m.Start({.clip = clip, .volume = 0.01f}));
  EXPECT_TRUE(m.HasHeldCommands());
  while (m.HasHeldCommands()) {
    m.ApplyCommands();
    m.Update();
  }
  // All 40 voices are heard: 40 * 0.01 = 0.4. A lost start would lower the sum.
  EXPECT_FLOAT_EQ(RenderLeft(m, 10)[5], 0.4f);
}

TEST(Mixer, DeadHandlesAreIgnored) {
  Mixer m;
  VoiceHandle v = m.Start({.clip = Constant(10)});
  (void)RenderLeft(m, 100);
  EXPECT_FALSE(m.Alive(v));
  // Calls on a voice that has ended do nothing, and its position reads as 0.
  m.SetVolume(v, 1);
  m.Stop(v);
  EXPECT_DOUBLE_EQ(m.Position(v), 0.0);
  EXPECT_TRUE(m.Start({.clip = nullptr}).IsNull());
  Mixer other;  // handles of one mixer never name voices of another
  // The voice is alive in m, so only the handle's link to its own mixer can make the other one say
  // no.
  EXPECT_FALSE(other.Alive(m.Start({.clip = Constant(10)})));
}

}  // namespace
}  // namespace platform
