// Punches, shakes and jumps: where they go and that they end exactly where they must.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tween_fixture.h"

namespace platform {
namespace {

using TweenTesting::TweenTest;

// Shared makers for punches and shakes on the fixture's Vec3. Each tween reads its start from
// box.q and writes back to it, so a test must set box.q before the tween starts.
class ShapeTest : public TweenTest {
 protected:
  Tween PunchQ(Vec3 punch, float seconds, PunchOptions o) {
    return Tweens::Punch([this] { return box.q; }, [this](Vec3 v) { box.q = v; }, punch, seconds, o);
  }
  Tween ShakeQ(float seconds, Vec3 strength, ShakeOptions o) {
    return Tweens::Shake([this] { return box.q; }, [this](Vec3 v) { box.q = v; }, seconds, strength, o);
  }
  // Samples the tween every `dt` until it ends, calling fn on each value.
  template <typename Fn>
  void Sample(Tween t, float dt, Fn&& fn) {
    // Ends only when the tween goes, so an endless or paused tween would hang here. The final
    // value is sampled too, because fn runs after the step that ends the tween.
    while (t.IsActive()) {
      Step(dt);
      fn(box.q);
    }
  }
};

TEST_F(ShapeTest, PunchEndsExactlyAtTheStartForEveryVibratoAndElasticity) {
  // Components that floats cannot hold exactly, so merely adding an offset and taking it away
  // again could miss the start by a rounding error. The check at the end is for exact equality.
  const Vec3 start{1.3f, -2.7f, 0.1f};
  for (int vibrato : {1, 2, 6, 10, 30}) {
    for (float elasticity : {0.f, 0.3f, 0.5f, 1.f, 2.f}) {
      for (float seconds : {0.2f, 0.35f, 1.f}) {
        SCOPED_TRACE(std::to_string(vibrato) + " " + std::to_string(elasticity) + " " + std::to_string(seconds));
        Tweens::Reset();
        box.q = start;
        float reach = 0;
        Tween t = PunchQ({0.25f, 0.5f, 0}, seconds, {.vibrato = vibrato, .elasticity = elasticity});
        // The punch is about 0.559 long. Samples 1/60 s apart can miss the peak, hence the loose
        // lower bound of 0.3, while the upper bound allows only for rounding.
        Sample(t, 1.f / 60, [&](Vec3 v) { reach = std::max(reach, (v - start).Length()); });
        EXPECT_EQ(box.q, start);
        EXPECT_GT(reach, 0.3f) << "it did punch";
        EXPECT_LE(reach, Vec3(0.25f, 0.5f, 0).Length() + 1e-5f);
      }
    }
  }
}

TEST_F(ShapeTest, PunchGoesOutFirstAndElasticityLimitsTheBackSwing) {
  // Vibrato 10 over 1 s: ten legs of growing length (i + 1) / 55 s; the first ends at the punch.
  PunchQ({10, 0, 0}, 1, {.vibrato = 10, .elasticity = 1}).SetEase(Ease::Linear).Goto(1.f / 55);
  EXPECT_NEAR(box.q.x, 10, 1e-3);
  // Second leg: back to minus the decayed strength (9), third out to 8.
  Tweens::Reset();
  // A punch starts from whatever box.q holds, and the previous one left it at 10.
  box.q = {};
  // Empty options must behave like vibrato 10 with elasticity 1. Legs end at 1/55, (1 + 2)/55 and
  // (1 + 2 + 3)/55 s, and each loses a tenth of the strength and changes sign: 10, -9, 8.
  Tween t = PunchQ({10, 0, 0}, 1, {}).SetEase(Ease::Linear);
  t.Goto(3.f / 55);
  EXPECT_NEAR(box.q.x, -9, 1e-3);
  t.Goto(6.f / 55);
  EXPECT_NEAR(box.q.x, 8, 1e-3);
  // Elasticity 0: it never swings past the start.
  Tweens::Reset();
  box.q = {};
  float lowest = 0;
  // Fine samples, since on linear timing the first leg lasts only 1/55 s, about four samples.
  Sample(PunchQ({10, 0, 0}, 1, {.vibrato = 10, .elasticity = 0}), 1.f / 240,
         [&](Vec3 v) { lowest = std::min(lowest, v.x); });
  EXPECT_GE(lowest, -1e-5f);
}

TEST_F(ShapeTest, ShakeEndsExactlyAtTheStartAndStaysWithinItsStrength) {
  const Vec3 start{5, 6, 7};
  for (int vibrato : {2, 10, 30}) {
    for (float randomness : {0.f, 45.f, 90.f, 180.f}) {
      for (bool fade : {true, false}) {
        for (Vec3 strength : {Vec3{14, 0, 0}, Vec3{3, 4, 0}, Vec3{0, 0, 18}}) {
          SCOPED_TRACE(std::to_string(vibrato) + " " + std::to_string(randomness) + " " + std::to_string(fade));
          Tweens::Reset();
          box.q = start;
          float reach = 0;
          // Collected in a flag, so a broken axis is reported once per combination rather than at
          // every sample.
          bool axesKept = true;
          Tween t = ShakeQ(0.5f, strength, {.vibrato = vibrato, .randomness = randomness, .fadeOut = fade});
          Sample(t, 1.f / 60, [&](Vec3 v) {
            Vec3 d = v - start;
            reach = std::max(reach, d.Length());
            for (int axis = 0; axis < 3; ++axis) {
              float s = axis == 0 ? strength.x : axis == 1 ? strength.y : strength.z;
              float o = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
              if (s == 0 && std::fabs(o) > 1e-5f) axesKept = false;
            }
          });
          EXPECT_EQ(box.q, start);
          // The bound is the length of the whole strength vector, so {3, 4, 0} may reach 5.
          EXPECT_LE(reach, strength.Length() + 1e-4f);
          // A shake out of the plane (z alone) comes only from the random turn.
          if (strength.z == 0 || randomness > 0) { EXPECT_GT(reach, 0.f); }
          EXPECT_TRUE(axesKept) << "an axis of zero strength never moves";
        }
      }
    }
  }
}

TEST_F(ShapeTest, ShakeIsRepeatableFromItsSeed) {
  // The seed is set after the reset and just before the shake is made, so no other shake draws
  // from it in between.
  auto path = [this](std::uint32_t seed) {
    Tweens::Reset();
    Tweens::SetShakeSeed(seed);
    box.q = {};
    std::vector<float> xs;
    // Packs both moving axes into one number, so a change in either shows in the comparison; z has
    // no strength and is left out.
    Sample(ShakeQ(0.5f, {3, 4, 0}, {}), 1.f / 60, [&](Vec3 v) { xs.push_back(v.x + v.y * 7); });
    return xs;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

TEST_F(ShapeTest, JumpArcsAndLandsExactly) {
  struct Case {
    int jumps;
    float at;
    Vec2 expected;
  };
  // From (0, 0) to (10, 4), power 5, linear overall ease; each arc is out-quad up and down and the
  // height difference is eased out-quad over the whole jump.
  auto outQuad = [](float t) { return EaseValue(Ease::OutQuad, t); };
  // One jump at 0.25 is halfway up its arc: 5 * 0.75 + 4 * 0.4375 = 5.5. With two jumps each arc
  // lasts 0.5, so 0.25 is the first peak, 0.5 the touchdown between them and 0.625 halfway up the
  // second.
  const Case cases[] = {
      {1, 0.25f, {2.5f, 5 * outQuad(0.5f) + 4 * outQuad(0.25f)}},
      {1, 0.5f, {5, 5 + 4 * outQuad(0.5f)}},
      {2, 0.25f, {2.5f, 5 + 4 * outQuad(0.25f)}},
      {2, 0.5f, {5, 4 * outQuad(0.5f)}},
      {2, 0.625f, {6.25f, 5 * outQuad(0.5f) + 4 * outQuad(0.625f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.jumps) + " jumps at " + std::to_string(c.at));
    Tweens::Reset();
    box.p = {};
    Tween t = Tweens::Jump([this] { return box.p; }, [this](Vec2 v) { box.p = v; }, Vec2{10, 4}, 5, c.jumps, 1)
                  .SetEase(Ease::Linear);
    // The jump lasts 1 s, so the time equals the fraction played.
    Step(c.at);
    EXPECT_NEAR(box.p.x, c.expected.x, 1e-5);
    EXPECT_NEAR(box.p.y, c.expected.y, 1e-5);
    Step(1);
    EXPECT_EQ(box.p, (Vec2{10, 4}));
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(ShapeTest, RelativeJumpAndPunchOnAFloat) {
  box.q = {1, 1, 1};
  // Relative makes the end an offset: {1, 1, 1} + {2, 0, 3} = {3, 1, 4}. The height of the three
  // arcs is gone again at landing.
  Tweens::Jump([this] { return box.q; }, [this](Vec3 v) { box.q = v; }, Vec3{2, 0, 3}, 1, 3, 0.5f).SetRelative();
  Step(0.5f);
  EXPECT_EQ(box.q, (Vec3{3, 1, 4}));
  box.v = 2;
  Tween t = Tweens::Punch([this] { return box.v; }, [this](float x) { box.v = x; }, 1.f, 0.3f, {.vibrato = 6});
  float high = 2;
  while (t.IsActive()) {
    Step(0.01f);
    high = std::max(high, box.v);
  }
  EXPECT_EQ(box.v, 2);
  // The punch aims at 3, and coarse samples need only pass half of it.
  EXPECT_GT(high, 2.5f);
}

}  // namespace
}  // namespace platform
