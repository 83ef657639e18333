// Every ease against its closed form, written here from the textbook definitions: the in-out
// eases as the in ease on the first half and its mirror on the second.
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr double S = 1.70158;
constexpr double Pi = std::numbers::pi;

using Fn = std::function<double(double)>;

Fn Out(Fn in) {
  return [in = std::move(in)](double t) { return 1 - in(1 - t); };
}
Fn InOut(Fn in) {
  return [in = std::move(in)](double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
}
Fn Power(int k) {
  return [k](double t) { return std::pow(t, k); };
}

double BounceOut(double t) {
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

Fn BackIn(double s) {
  return [s](double t) { return t * t * ((s + 1) * t - s); };
}

// Elastic with amplitude a (>= 1) and period p, both as fractions of the duration. The out
// ease is its own decaying sine (not the mirror of the in ease unless a is 1).
Fn ElasticIn(double a, double p) {
  return [a, p](double t) {
    double shift = p / (2 * Pi) * std::asin(1 / a);
    return -a * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * Pi / p);
  };
}
Fn ElasticOut(double a, double p) {
  return [a, p](double t) {
    double shift = p / (2 * Pi) * std::asin(1 / a);
    return a * std::pow(2, -10 * t) * std::sin((t - shift) * 2 * Pi / p) + 1;
  };
}

struct EaseCase {
  const char* name;
  Ease ease;
  Fn closed;
};

std::vector<EaseCase> Cases() {
  Fn sine = [](double t) { return 1 - std::cos(t * Pi / 2); };
  Fn expo = [](double t) { return std::pow(2, 10 * (t - 1)); };
  Fn circ = [](double t) { return 1 - std::sqrt(1 - t * t); };
  Fn bounce = [](double t) { return 1 - BounceOut(1 - t); };
  return {
      {"Linear", Ease::Linear, [](double t) { return t; }},
      {"InSine", Ease::InSine, sine},
      {"OutSine", Ease::OutSine, Out(sine)},
      {"InOutSine", Ease::InOutSine, InOut(sine)},
      {"InQuad", Ease::InQuad, Power(2)},
      {"OutQuad", Ease::OutQuad, Out(Power(2))},
      {"InOutQuad", Ease::InOutQuad, InOut(Power(2))},
      {"InCubic", Ease::InCubic, Power(3)},
      {"OutCubic", Ease::OutCubic, Out(Power(3))},
      {"InOutCubic", Ease::InOutCubic, InOut(Power(3))},
      {"InQuart", Ease::InQuart, Power(4)},
      {"OutQuart", Ease::OutQuart, Out(Power(4))},
      {"InOutQuart", Ease::InOutQuart, InOut(Power(4))},
      {"InQuint", Ease::InQuint, Power(5)},
      {"OutQuint", Ease::OutQuint, Out(Power(5))},
      {"InOutQuint", Ease::InOutQuint, InOut(Power(5))},
      {"InExpo", Ease::InExpo, expo},
      {"OutExpo", Ease::OutExpo, Out(expo)},
      {"InOutExpo", Ease::InOutExpo, InOut(expo)},
      {"InCirc", Ease::InCirc, circ},
      {"OutCirc", Ease::OutCirc, Out(circ)},
      {"InOutCirc", Ease::InOutCirc, InOut(circ)},
      {"InBack", Ease::InBack, BackIn(S)},
      {"OutBack", Ease::OutBack, Out(BackIn(S))},
      {"InOutBack", Ease::InOutBack, InOut(BackIn(S * 1.525))},
      {"InElastic", Ease::InElastic, ElasticIn(S, 0.3)},
      {"OutElastic", Ease::OutElastic, ElasticOut(S, 0.3)},
      {"InBounce", Ease::InBounce, bounce},
      {"OutBounce", Ease::OutBounce, Out(bounce)},
      {"InOutBounce", Ease::InOutBounce, InOut(bounce)},
  };
}

// Inside (0, 1) against the formula; at the ends exactly 0 and 1 (expo and elastic are defined
// so there, where their formulas are a thousandth off).
TEST(Ease, EveryEaseMatchesItsClosedFormAtTablePoints) {
  const double points[] = {1e-3, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1 - 1e-3};
  for (const EaseCase& c : Cases()) {
    for (double t : points) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(t));
      EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(t)), c.closed(static_cast<float>(t)), 2e-5);
    }
    // The ends are exact, so a finished tween lands on its end value.
    EXPECT_EQ(EaseValue(c.ease, 0.f), 0.f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.f), 1.f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.f) << c.name;
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.f) << c.name;
  }
}

// The in-out elastic is built from its own wave over the whole duration (period 0.45).
TEST(Ease, InOutElasticMatchesItsClosedForm) {
  const double a = S, p = 0.45, shift = p / (2 * Pi) * std::asin(1 / a);
  for (double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9}) {
    double u = 2 * t - 1;
    double wave = std::sin((u - shift) * 2 * Pi / p);
    double expected = u < 0 ? -0.5 * a * std::pow(2, 10 * u) * wave : 0.5 * a * std::pow(2, -10 * u) * wave + 1;
    EXPECT_NEAR(EaseValue(Ease::InOutElastic, static_cast<float>(t)), expected, 2e-5) << t;
  }
}

// Back eases dip (in) or overshoot (out) by the overshoot; extreme at t = 2s / (3(s + 1)).
TEST(Ease, BackOvershootPeaksWhereTheClosedFormSays) {
  for (double s : {S, 2.0, 0.5}) {
    double tMin = 2 * s / (3 * (s + 1));
    double dip = BackIn(s)(tMin);
    EXPECT_NEAR(EaseValue(Ease::InBack, static_cast<float>(tMin), static_cast<float>(s)), dip, 2e-5);
    EXPECT_NEAR(EaseValue(Ease::OutBack, static_cast<float>(1 - tMin), static_cast<float>(s)), 1 - dip, 2e-5);
    for (double d : {-0.02, 0.02}) {
      EXPECT_GT(EaseValue(Ease::InBack, static_cast<float>(tMin + d), static_cast<float>(s)), dip) << s;
      EXPECT_LT(EaseValue(Ease::OutBack, static_cast<float>(1 - tMin + d), static_cast<float>(s)), 1 - dip) << s;
    }
  }
  // The default overshoot of 1.70158 overshoots by 10 percent.
  EXPECT_NEAR(EaseValue(Ease::OutBack, static_cast<float>(1 - 2 * S / (3 * (S + 1)))), 1.1, 1e-3);
}

TEST(Ease, ElasticTakesAmplitudeAndPeriodInSeconds) {
  // Amplitude 2, period 0.5 s of a 2 s tween: the wave's period is a quarter of the duration.
  for (double t : {0.1, 0.3, 0.5, 0.7}) {
    EXPECT_NEAR(EaseValue(Ease::OutElastic, static_cast<float>(t), 2.f, 0.5f, 2.f), ElasticOut(2, 0.25)(t), 2e-5);
  }
  // Amplitudes below 1 count as 1 (shift of a quarter period).
  for (double t : {0.2, 0.6}) {
    double p = 0.3, e = -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * Pi / p);
    EXPECT_NEAR(EaseValue(Ease::InElastic, static_cast<float>(t), 0.5f), e, 2e-5);
  }
}

TEST(Ease, KeyframeCurveIsHermiteAndClampedOutside) {
  EaseCurve linear = EaseCurve::Linear();
  for (float t : {0.f, 0.3f, 0.5f, 1.f}) EXPECT_NEAR(linear.Evaluate(t), t, 1e-6);
  // Flat tangents give the smoothstep 3u^2 - 2u^3.
  EaseCurve smooth({{2, 10, 0, 0}, {0, 0, 0, 0}});  // out of order on purpose
  EXPECT_FLOAT_EQ(smooth.EndTime(), 2.f);
  for (float t : {0.5f, 1.f, 1.5f}) {
    float u = t / 2;
    EXPECT_NEAR(smooth.Evaluate(t), 10 * (3 * u * u - 2 * u * u * u), 1e-5);
  }
  EXPECT_FLOAT_EQ(smooth.Evaluate(-1), 0.f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(3), 10.f);
  EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.5f), 0.f);
}

}  // namespace
}  // namespace platform
