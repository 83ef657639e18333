// Internal: the keyframes of punches and shakes, as offsets from the start value.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"

namespace platform::Detail {

// One leg of a punch or shake: eased from the previous leg's offset to `to`, ending at `end`
// seconds into the loop. The last leg always ends at a zero offset.
struct Segment {
  float end = 0;
  Vec3 to;
};

void BuildPunch(Vec3 punch, float duration, PunchOptions options, std::vector<Segment>& out);
void BuildShake(Vec3 strength, float duration, ShakeOptions options, Rng& rng, std::vector<Segment>& out);

}  // namespace platform::Detail
