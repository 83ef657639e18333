/*
 * Holds one static set of clocks that Advance moves on by a frame and the getters report. A new
 * time scale affects the next Advance, not the current delta.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace platform {
namespace {
struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double game = 0, real = 0;
  std::int64_t frame = 0;
};
Clock& C() {
  static Clock c;
  return c;
}
}  // namespace

float Time::DeltaTime() { return C().delta; }
double Time::GameTime() { return C().game; }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
double Time::RealTime() { return C().real; }
std::int64_t Time::FrameCount() { return C().frame; }
float Time::TimeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = std::max(0.0f, scale); }

// The cap comes before the scale: 0.5 real seconds with a cap of 0.25 and scale 3 give a game
// delta of 0.75.
void Time::Advance(double realDelta, float gameDeltaCap) {
  Clock& c = C();
  realDelta = std::max(0.0, realDelta);
  c.unscaledDelta = static_cast<float>(realDelta);
  c.real += realDelta;
  float game = static_cast<float>(realDelta);
  if (gameDeltaCap > 0) game = std::min(game, gameDeltaCap);
  c.delta = game * c.scale;
  c.game += c.delta;
  ++c.frame;
}

void Time::Reset() { C() = Clock{}; }

}  // namespace platform
