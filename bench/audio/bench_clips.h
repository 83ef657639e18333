// The clips and the device-measuring loop shared by the mixer benchmarks.
#pragma once
#include <time.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace platform::AudioBench {

inline constexpr int Voices = 64;

// Interleaved stereo float clips of 1 to 3 seconds at 48 kHz: a tone with a little noise each.
inline std::vector<std::vector<float>> MakeClipData() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  std::vector<std::vector<float>> clips;
  for (int c = 0; c < Voices; ++c) {
    const int frames = 48000 + 1500 * c;
    std::vector<float> d(static_cast<std::size_t>(frames) * 2);
    const float hz = 110.0f + 20.0f * static_cast<float>(c);
    for (int i = 0; i < frames; ++i) {
      const float s = 0.2f * std::sin(6.2831853f * hz * static_cast<float>(i) / 48000.0f);
      d[2 * i] = s + noise(rng);
      d[2 * i + 1] = s + noise(rng);
    }
    clips.push_back(std::move(d));
  }
  return clips;
}

inline double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Fraction of one core the process uses while the calling thread sleeps for `seconds`
// (what a device's callback thread costs).
inline double CoreFractionWhileSleeping(double seconds) {
  const double cpu0 = ProcessCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return (ProcessCpuSeconds() - cpu0) / wall;
}

}  // namespace platform::AudioBench
