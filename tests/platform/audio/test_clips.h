// Clips made in code for the audio tests.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/clip.h"

namespace platform::AudioTesting {

// A clip whose frame i holds f(i) on both sides.
inline SharedClip MakeClip(std::int64_t frames, const std::function<float(std::int64_t)>& f) {
  std::vector<float> data(static_cast<std::size_t>(frames) * 2);
  for (std::int64_t i = 0; i < frames; ++i) data[2 * i] = data[2 * i + 1] = f(i);
  return Share(AudioClip("test", std::move(data)));
}

inline SharedClip Constant(std::int64_t frames, float value = 1) {
  return MakeClip(frames, [value](std::int64_t) { return value; });
}

// Values that tell every frame apart: frame i holds (i + 1) / frames.
inline SharedClip Ramp(std::int64_t frames) {
  return MakeClip(frames, [frames](std::int64_t i) { return static_cast<float>(i + 1) / static_cast<float>(frames); });
}

}  // namespace platform::AudioTesting
