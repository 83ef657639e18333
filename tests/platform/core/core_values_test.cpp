// Events, handles, colour text, the float tolerance and random ranges.
#include <limits>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

TEST(EventTest, UnsubscribingDuringRaiseIsSafeAndTakesEffect) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared before a so that a's listener can refer to it; it is filled in only after a has
  // subscribed.
  Subscription b;
  Subscription a = e.Subscribe([&](int) {
    calls.push_back("a");
    // Runs before b's turn in the same raise, so b must be skipped although it was subscribed when
    // the raise began.
    b.Reset();
  });
  b = e.Subscribe([&](int) { calls.push_back("b"); });
  Subscription c = e.Subscribe([&](int) {
    calls.push_back("c");
    c.Reset();  // itself
  });
  e.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  calls.clear();
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  {
    Subscription gone = e.Subscribe([&](int) { calls.push_back("gone"); });
  }
  // Only a is left: b and c were reset, and the last one ended with its scope.
  EXPECT_EQ(e.ListenerCount(), 1u);
}

TEST(EventTest, NestedRaisesCallTheirOwnListenersAndLateSubscribersWait) {
  Event<int> e;
  Event<> other;
  std::vector<std::string> calls;
  // Lives outside the listener that fills it; a Subscription local to that listener would
  // unsubscribe again at once.
  Subscription late;
  Subscription o = other.Subscribe([&] { calls.push_back("other"); });
  Subscription a = e.Subscribe([&](int depth) {
    calls.push_back("a" + std::to_string(depth));
    // Only the outer raise goes further, otherwise each nested raise would start another without
    // end.
    if (depth == 0) {
      late = e.Subscribe([&](int d) { calls.push_back("late" + std::to_string(d)); });
      e.Raise(1);
      other.Raise();
    }
  });
  Subscription b = e.Subscribe([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
  e.Raise(0);
  // The nested raise sees the listener added before it; the outer one does not.
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "late1", "other", "b0"}));
}

TEST(ColorTest, ParsesHtmlText) {
  struct Case {
    const char* text;
    bool ok;
    Color32 c;
  };
  // In the short forms each digit is doubled, so #0f08 reads as 00 ff 00 88 and its alpha is 136.
  // Names match in any case of "Orange" shown here, while a wrong length, a non-hex digit, empty
  // text or a missing # is refused.
  const Case cases[] = {
      {"#FFF", true, {255, 255, 255, 255}},
      {"#0f08", true, {0, 255, 0, 136}},
      {"#FF8000", true, {255, 128, 0, 255}},
      {"#ff800080", true, {255, 128, 0, 128}},
      {"red", true, {255, 0, 0, 255}},
      {"Orange", true, {255, 165, 0, 255}},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"FF0000", false, {}},
  };
  for (const Case& c : cases) {
    auto parsed = ParseHtmlColor(c.text);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(ToColor32(*parsed), c.c) << c.text; }
  }
  // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(ToHtmlRgb({1, 0.5f, 0}), "FF8000");
}

TEST(ColorTest, HsvRoundTrip) {
  EXPECT_EQ(ToColor32(HsvToRgb(0, 1, 1)), (Color32{255, 0, 0, 255}));
  // Hue runs from 0 to 1 around the circle, not in degrees, so a third of the way is green.
  EXPECT_EQ(ToColor32(HsvToRgb(1.0f / 3, 1, 1)), (Color32{0, 255, 0, 255}));
  Hsv hsv = RgbToHsv({0.2f, 0.4f, 0.8f});
  // Compared as bytes, so tiny float errors from the two conversions do not matter.
  EXPECT_EQ(ToColor32(HsvToRgb(hsv.h, hsv.s, hsv.v)), ToColor32({0.2f, 0.4f, 0.8f}));
}

TEST(MathTest, FloatToleranceIsRelativeWithATinyAbsoluteFloor) {
  // The absolute floor, eight times the smallest positive float. Half of it still counts as equal
  // to 0, while the floor itself does not, so the comparison is strict.
  float tiny = 8.0f * std::numeric_limits<float>::denorm_min();
  // Around 1000 the tolerance is near 0.001, so 0.0009 passes and 0.002 does not. Around 1 it
  // shrinks with the values, and a difference of 0.00001 is already too large.
  EXPECT_TRUE(Approximately(1000.0f, 1000.0f + 0.0009f));
  EXPECT_FALSE(Approximately(1000.0f, 1000.0f + 0.002f));
  EXPECT_TRUE(Approximately(0.0f, tiny * 0.5f));
  EXPECT_FALSE(Approximately(0.0f, tiny));
  EXPECT_FALSE(Approximately(1.0f, 1.00001f));
}

TEST(MathTest, InverseUndoesTrs) {
  // No scale factor is zero, since a matrix with one could not be inverted. The uneven scale and
  // the rotation make the order of undoing matter.
  Mat4 m = Mat4::TRS({3, -2, 1}, {0, 0, 30}, {2, 0.5f, 1});
  Vec3 p = m.Inverse().MultiplyPoint(m.MultiplyPoint({5, 7, 0}));
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 7, 1e-4);
}

TEST(RandomTest, RangesAndSeeding) {
  Random::Seed(7);
  float a = Random::Value();
  Random::Seed(7);
  // Exact equality is meant: the same seed must give the very same first value.
  EXPECT_EQ(a, Random::Value());
  Rng rng(1);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int v = rng.Range(0, 3);
    // The whole-number range leaves out its upper end, so 3 never comes; the float range below may
    // touch both ends.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = rng.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawMax |= v == 2;
  }
  // 2 is the largest value allowed, and 2000 draws without it would mean the range stops short.
  EXPECT_TRUE(sawMax);
  // An empty range gives back its bound.
  EXPECT_EQ(rng.Range(5, 5), 5);
}

}  // namespace
}  // namespace platform
