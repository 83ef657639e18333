// Eases: the closed forms every tween maps its normalised time through, and keyframe curves.
#pragma once
#include <vector>

namespace platform {

// The standard eases. Out-quad is the default of every tween; sequences default to linear.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Overshoot of the back eases and amplitude of the elastic ones when none is given.
inline constexpr float DefaultOvershoot = 1.70158f;
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased value of normalised time t in [0, 1]; exactly 0 at t <= 0 and 1 at t >= 1.
// overshootOrAmplitude: back overshoot, or elastic amplitude (below 1 counts as 1).
// period: elastic period in seconds of a tween lasting `duration` seconds (0: 0.3 of the
// duration for in and out, 0.45 for in-out).
[[nodiscard]] float EaseValue(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0,
                              float duration = 1);

// A point of a keyframe curve; tangents are slopes (value per unit of time).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A cubic Hermite curve through keyframes sorted by time, held constant outside them.
// As an ease it is sampled over [0, time of the last key].
class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<Keyframe> keys);
  // Straight from (0, 0) to (1, 1).
  [[nodiscard]] static EaseCurve Linear();
  [[nodiscard]] float Evaluate(float time) const;
  [[nodiscard]] float EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
