// Streamed OGG clips play exactly what the same file decoded at load plays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/mixer.h"
#include "tests/platform/audio/ogg_encoder.h"

namespace platform {
namespace {

// Sums two sines whose amplitudes add up to 0.5, the peak the rate test expects back. The sample
// count is rate times seconds, so 48000 at 0.6 s makes 28800 samples.
std::vector<std::uint8_t> Song(int rate, double seconds) {
  std::vector<float> s(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    s[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 330 * t) +
           0.2f * std::sin(2 * std::numbers::pi_v<float> * 1250 * t);
  }
  return AudioTesting::EncodeOgg(s, rate);
}

struct Play {
  float pitch = 1;
  bool loop = false;
  // Negative means no seek.
  double seek = -1;  // samples, after the first buffer
};

// Renders interleaved stereo through a fresh mixer, so no state passes between runs. frames must
// be at least 1000, because the first render writes that many whatever was asked.
std::vector<float> Mix(const SharedClip& clip, Play p, int frames) {
  Mixer m;
  VoiceHandle v = m.Start({.clip = clip, .pitch = p.pitch, .loop = p.loop});
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  const int first = 1000;
  m.Render(out.data(), first);
  if (p.seek >= 0) m.Seek(v, p.seek);
  // The chunk size does not divide the rest: 96000 frames leave 95000 after the first buffer,
  // which is 122 chunks of 777 and a last one of 206.
  for (int done = first; done < frames; done += 777) m.Render(out.data() + 2 * done, std::min(777, frames - done));
  return out;
}

TEST(StreamedClip, PlaysLikeTheDecodedClip) {
  const auto bytes = Song(48000, 0.6);
  ASSERT_FALSE(bytes.empty());
  auto decoded = LoadAudioClipFromMemory(bytes, "song");
  auto streamed = LoadAudioClipFromMemory(bytes, "song", {.stream = true});
  ASSERT_TRUE(decoded && streamed);
  EXPECT_FALSE(decoded->streamed());
  EXPECT_TRUE(streamed->streamed());
  EXPECT_EQ(streamed->data(), nullptr);
  EXPECT_EQ(streamed->samples(), decoded->samples());
  auto a = Share(std::move(*decoded));
  auto b = Share(std::move(*streamed));
  // 96000 frames outlast the 28800-sample clip in each case, so looped plays wrap several times
  // and the others run into silence. The seek to 20000.5 lands between two samples.
  for (Play p : {Play{}, Play{.loop = true}, Play{.pitch = 1.7f, .loop = true}, Play{.pitch = 0.6f},
                 Play{.loop = true, .seek = 20000.5}, Play{.seek = 3000}}) {
    const auto x = Mix(a, p, 96000);
    const auto y = Mix(b, p, 96000);
    for (std::size_t i = 0; i < x.size(); ++i)
      ASSERT_NEAR(x[i], y[i], 1e-6f) << "pitch " << p.pitch << " loop " << p.loop << " seek " << p.seek << " at " << i;
  }
}

TEST(StreamedClip, OtherRatesPlayAtTheRightSpeed) {
  auto clip = LoadAudioClipFromMemory(Song(44100, 0.5), "song", {.stream = true});
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.5, 0.001);
  auto shared = Share(std::move(*clip));
  Mixer m;
  VoiceHandle v = m.Start({.clip = shared});
  std::vector<float> out(2 * 48000);
  m.Render(out.data(), 12000);
  EXPECT_NEAR(m.Position(v), 12000.0, 1.0);  // positions read in mixed samples
  // This overwrites out from its start, so out[2 * i] is now the left side of frame 12000 + i of
  // the whole play.
  m.Render(out.data(), 48000);
  m.Update();
  EXPECT_FALSE(m.Alive(v));
  std::int64_t last = -1;
  float peak = 0;
  for (int i = 0; i < 48000; ++i)
    if (out[2 * i] != 0.0f) last = i, peak = std::max(peak, std::abs(out[2 * i]));
  // 22050 samples at 44100 Hz last 0.5 s, which is 24000 mixed frames. Had nothing sounded, last
  // would stay -1 and the sum of 11999 would fail here.
  EXPECT_NEAR(static_cast<double>(last + 12000), 24000.0, 2.0);
  EXPECT_NEAR(peak, 0.5f, 0.06f);
}

}  // namespace
}  // namespace platform
