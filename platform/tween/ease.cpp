/*
 * Maps normalised time to an eased value, either through a closed formula per ease or through a
 * keyframe curve. EaseValue settles the ends itself and passes just the times strictly between 0
 * and 1 to the formulas, so these need not hit 0 and 1 exactly. A curve sorts its keys once on
 * construction, and its evaluation relies on that order.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double HalfPi = 0.5 * std::numbers::pi;

// Four parabolas of equal steepness k. The later three are centred on their own middle and raised
// so that neighbours meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1 and the second
// 0.25 + 0.75 = 1.
double OutBounce(double t) {
  constexpr double k = 7.5625, d = 2.75;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return k * t * t + 0.984375;
}

// Elastic phase shift: with an amplitude below 1 the curve would not reach 1, so it is raised to 1.
void ElasticShape(double& amplitude, double period, double& shift) {
  if (amplitude < 1) {
    amplitude = 1;
    shift = period / 4;
  } else {
    // This shift makes the out curve begin at 0: at t = 0 the sine is -1 / amplitude, so amplitude
    // times sine plus 1 is 0.
    shift = period / TwoPi * std::asin(1 / amplitude);
  }
}

// s is the overshoot for the back eases and the amplitude for the elastic ones. t and s are
// copies, so the cases rescale them freely.
double Evaluate(Ease ease, double t, double s, double period, double duration) {
  switch (ease) {
    case Ease::Linear: return t;
    // The sines run in float: the app's most common eases, and float is exact enough here.
    case Ease::InSine: return 1.f - std::cos(static_cast<float>(t) * static_cast<float>(HalfPi));
    case Ease::OutSine: return std::sin(static_cast<float>(t) * static_cast<float>(HalfPi));
    case Ease::InOutSine: return -0.5f * (std::cos(std::numbers::pi_v<float> * static_cast<float>(t)) - 1.f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad:
      // The in-out cases stretch t to 0..2 and join two half-height curves at 1. For t = 0.75 this
      // gives 1.5, then 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
      t *= 2;
      if (t < 1) return 0.5 * t * t;
      t -= 1;
      return -0.5 * (t * (t - 2) - 1);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1; return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t;
      t -= 2;
      return 0.5 * (t * t * t + 2);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t * t;
      t -= 2;
      return -0.5 * (t * t * t * t - 2);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5 * t * t * t * t * t;
      t -= 2;
      return 0.5 * (t * t * t * t * t + 2);
    case Ease::InExpo: return std::pow(2.0, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      t *= 2;
      if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
      return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));
    case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
    case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5 * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic: {
      double p = period > 0 ? period : duration * 0.3, a = s, shift;
      ElasticShape(a, p, shift);
      t -= 1;
      return -(a * std::pow(2.0, 10 * t) * std::sin((t * duration - shift) * TwoPi / p));
    }
    case Ease::OutElastic: {
      double p = period > 0 ? period : duration * 0.3, a = s, shift;
      ElasticShape(a, p, shift);
      return a * std::pow(2.0, -10 * t) * std::sin((t * duration - shift) * TwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      double p = period > 0 ? period : duration * 0.45, a = s, shift;
      ElasticShape(a, p, shift);
      t = t * 2 - 1;
      double wave = std::sin((t * duration - shift) * TwoPi / p);
      if (t < 0) return -0.5 * (a * std::pow(2.0, 10 * t) * wave);
      return a * std::pow(2.0, -10 * t) * wave * 0.5 + 1;
    }
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack:
      s *= 1.525;
      t *= 2;
      if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
      t -= 2;
      return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5) return 0.5 * (1 - OutBounce(1 - 2 * t));
      return 0.5 * OutBounce(2 * t - 1) + 0.5;
  }
  // Reached just for a value outside the enumerators, which then eases linearly.
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period, float duration) {
  if (!(t > 0)) return 0.f;  // also NaN
  if (t >= 1) return 1.f;
  // With no period given, the elastic cases derive one from the duration and divide by it, so a
  // duration of zero must not get through.
  double d = duration > 0 ? duration : 1.0;
  return static_cast<float>(Evaluate(ease, t, overshootOrAmplitude, period, d));
}

EaseCurve::EaseCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys of equal time in the order given, which lets two of them form a step.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Linear() { return EaseCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

float EaseCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than time. The two checks above rule out both ends of the list, so
  // it and the key before it exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  float u = (time - k0.time) / dt;
  float u2 = u * u, u3 = u2 * u;
  // Hermite weights over u in 0..1. Tangents are slopes per unit of time, so they are multiplied
  // by dt to fit u. With keys (0, 0) and (1, 1) and slopes 1, u = 0.5 gives 0.125 + 0.5 - 0.125 =
  // 0.5.
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform
