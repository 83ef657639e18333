// The device path: SDL's dummy driver calls the mixer from its own thread in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

SharedClip Constant(std::int64_t frames, float value = 0.1f) {
  return Share(AudioClip("tone", std::vector<float>(static_cast<std::size_t>(frames) * 2, value)));
}

class AudioDeviceTest : public Testing::EngineTest {
 protected:
  void TearDown() override {
    InstallAudio({});  // back to the pulled path for the other tests
    ::unsetenv("SDL_AUDIODRIVER");
  }
};

TEST_F(AudioDeviceTest, MixesOnTheCallbackThread) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  InstallAudio({.output = AudioOutput::Device, .deviceBufferSamples = 256});
  if (!Audio::UsingDevice()) GTEST_SKIP() << "SDL has no dummy audio driver";
  auto* s = Object::Create("Speaker")->AddComponent<AudioSource>();
  s->SetClip(Constant(2400));  // 50 ms
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Calls from this thread while the callback mixes: one-shots, volume and pitch changes, stops.
  for (int i = 0; i < 200; ++i) {
    s->PlayOneShot(Constant(480), 0.5f);
    s->SetVolume(static_cast<float>(i % 10) / 10.0f);
    s->SetPitch(0.5f + static_cast<float>(i % 5) * 0.4f);
    if (i % 50 == 49) s->Stop();
    h.Frames(1);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  s->Play();
  while ((s->isPlaying() || Audio::Clock() < 0.2) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    h.Frames(1);
  }
  EXPECT_FALSE(s->isPlaying());  // a 50 ms clip at pitch 2.1 or less ended in real time
  EXPECT_GE(Audio::Clock(), 0.2);
  EXPECT_TRUE(Audio::Captured().empty());  // the device took the output
}

TEST_F(AudioDeviceTest, WithoutADeviceMixesPulledAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  InstallAudio({.output = AudioOutput::Device});
  EXPECT_FALSE(Audio::UsingDevice());
  InstallAudio({});
  InstallAudio({.output = AudioOutput::Device});
  int told = 0;
  for (const auto& line : h.Log())
    if (line.level == LogLevel::Warning && line.text.starts_with("[Audio] No audio device (") &&
        line.text.ends_with("); mixing without output"))
      ++told;
  EXPECT_EQ(told, 1);
  h.Frames(60);
  EXPECT_DOUBLE_EQ(Audio::Clock(), 1.0);
}

TEST_F(AudioDeviceTest, ADeviceReportsItsBuffersAsOutputLatencyThePulledOutputNone) {
  InstallAudio({});
  EXPECT_EQ(Audio::OutputLatency(), 0);
  Audio::SimulateOutputLatency(0.125);
  EXPECT_DOUBLE_EQ(Audio::OutputLatency(), 0.125);
  h.Frames(30);
  EXPECT_DOUBLE_EQ(Audio::HeardClock(), Audio::Clock() - 0.125);
  Audio::SimulateOutputLatency(-1);
  EXPECT_EQ(Audio::OutputLatency(), 0);
  Audio::SimulateOutputLatency(0.2);
  h.Restart();  // every engine start forgets a simulated latency
  EXPECT_EQ(Audio::OutputLatency(), 0);

  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  InstallAudio({.output = AudioOutput::Device, .deviceBufferSamples = 512});
  if (!Audio::UsingDevice()) GTEST_SKIP() << "SDL has no dummy audio driver";
  // What the callback mixes is heard about two buffers later.
  EXPECT_GT(Audio::OutputLatency(), 0);
  EXPECT_LE(Audio::OutputLatency(), 2.0 * 4096 / 48000);
}

}  // namespace
}  // namespace platform
