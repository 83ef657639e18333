#include "platform/tween/shapes.h"

#include <algorithm>
#include <cmath>

namespace platform::Detail {
namespace {

float Length(Vec3 v) { return v.Length(); }

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float len = Length(v);
  if (len > maxLength && len > 0) return v * (maxLength / len);
  return v;
}

Vec3 Normalized(Vec3 v) {
  float len = Length(v);
  return len > 1e-5f ? v / len : Vec3{};
}

// Legs per shake or punch: vibrato per second, at least two (out and back).
int LegCount(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// Leg end times summing to duration; growing legs (slower towards the end) or equal ones.
void LegTimes(int legs, float duration, bool growing, std::vector<Segment>& out) {
  out.assign(static_cast<std::size_t>(legs), Segment{});
  double sum = 0;
  std::vector<double> lengths(static_cast<std::size_t>(legs));
  for (int i = 0; i < legs; ++i) {
    double len = growing ? double(duration) * (i + 1) / legs : double(duration) / legs;
    lengths[static_cast<std::size_t>(i)] = len;
    sum += len;
  }
  double scale = sum > 0 ? duration / sum : 0;
  double at = 0;
  for (int i = 0; i < legs; ++i) {
    at += lengths[static_cast<std::size_t>(i)] * scale;
    out[static_cast<std::size_t>(i)].end = static_cast<float>(at);
  }
  out.back().end = duration;
}

}  // namespace

void BuildPunch(Vec3 punch, float duration, PunchOptions options, std::vector<Segment>& out) {
  float elasticity = std::clamp(options.elasticity, 0.f, 1.f);
  int legs = LegCount(options.vibrato, duration);
  LegTimes(legs, duration, true, out);
  float strength = Length(punch);
  float decay = strength / static_cast<float>(legs);
  // Out along the punch, back past the start by the elasticity, shrinking each leg; home last.
  for (int i = 0; i < legs; ++i) {
    Vec3 to;
    if (i == legs - 1)
      to = {};
    else if (i == 0)
      to = punch;
    else if (i % 2 != 0)
      to = -ClampMagnitude(punch, strength * elasticity);
    else
      to = ClampMagnitude(punch, strength);
    out[static_cast<std::size_t>(i)].to = to;
    strength -= decay;
  }
}

void BuildShake(Vec3 strength, float duration, ShakeOptions options, Rng& rng, std::vector<Segment>& out) {
  int legs = LegCount(options.vibrato, duration);
  LegTimes(legs, duration, options.fadeOut, out);
  float magnitude = Length(strength);
  float decay = magnitude / static_cast<float>(legs);
  float randomness = options.randomness;
  // Each shake heads roughly opposite the last one, turned by up to `randomness` degrees in the
  // plane and out of it (around the up axis), then limited per axis by the remaining strength.
  float angle = rng.Range(0.f, 360.f);
  for (int i = 0; i < legs; ++i) {
    Vec3 to;
    if (i < legs - 1) {
      if (i > 0) angle = angle - 180.f + rng.Range(-randomness, randomness);
      float turn = rng.Range(-randomness, randomness) * Deg2Rad;
      float a = angle * Deg2Rad;
      Vec3 flat{magnitude * std::cos(a), magnitude * std::sin(a), 0};
      to = {flat.x * std::cos(turn), flat.y, -flat.x * std::sin(turn)};
      to.x = ClampMagnitude(to, std::fabs(strength.x)).x;
      to.y = ClampMagnitude(to, std::fabs(strength.y)).y;
      to.z = ClampMagnitude(to, std::fabs(strength.z)).z;
      to = Normalized(to) * magnitude;
      if (options.fadeOut) magnitude -= decay;
      strength = ClampMagnitude(strength, magnitude);
    }
    out[static_cast<std::size_t>(i)].to = to;
  }
}

}  // namespace platform::Detail
