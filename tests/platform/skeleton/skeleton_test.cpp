// Skeleton data, timelines, world transforms and the animation track.
#include "platform/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/harness.h"
#include "tests/platform/skeleton/skeleton_test_support.h"

namespace platform::SkeletonTesting {
namespace {

// Takes a skeleton from its text record to a pose in numbers, without drawing anything. Parse
// turns a record and an atlas into data, and a Skeleton built on that data holds a pose of its own
// that can be changed. ApplyAnimation samples one clip at a given time, while an AnimationState
// keeps the time and queue itself and writes its pose through Apply. Both set local bone values,
// so UpdateWorldTransform has to run after them before world positions, corners or bounds are
// read. The expected numbers rest on the shared test record: bone 1 is the body, 10 above the
// root, and bone 2 the arm, 5 along the body; slots 0, 1 and 2 are body, arm and face.
class SkeletonTest : public Testing::EngineTest {
 protected:
  // Fills the fixture's atlas before handing its address to Parse, so the atlas lives as long as
  // the test. A second call in one test would overwrite that same atlas.
  SkeletonDataRef Data(const std::string& animations = "{}") {
    atlas = TestAtlas();
    return SkeletonData::Parse(TestRecord(animations), "prueba", &atlas);
  }
  Atlas atlas;
};

TEST_F(SkeletonTest, ReadsBonesSlotsAttachmentsAndBounds) {
  auto d = Data();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name(), "prueba");
  ASSERT_EQ(d->bones().size(), 3u);
  // A parent of -1 marks the root; other parents are indices into the same list, so the arm's 1 is
  // the body.
  EXPECT_EQ(d->bones()[0].parent, -1);
  EXPECT_EQ(d->bones()[2].parent, 1);
  ASSERT_EQ(d->slots().size(), 3u);
  EXPECT_EQ(d->slots()[2].attachments.size(), 2u);
  // Colour channels are bytes divided by 255, so half alpha is 128 / 255, about 0.502, and not
  // exactly 0.5.
  EXPECT_NEAR(d->slots()[1].color.a, 128 / 255.f, 1e-6);
  ASSERT_TRUE(d->bounds());
  EXPECT_EQ(d->bounds()->x, -10);
  EXPECT_EQ(d->bounds()->height, 20);
  EXPECT_TRUE(d->slots()[0].attachments[0].sprite);
}

TEST_F(SkeletonTest, BadRecordsLogAnErrorAndGiveNone) {
  const char* cases[] = {
      "not json",
      R"({"bones": []})",
      R"({"bones": [{"name": "a"}, {"name": "b"}]})",                           // a second root
      R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}]})",           // unknown parent
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "zz"}]})",  // unknown bone
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
      R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": 1, "bones": {"zz": {"rotate": [{"time": 0}]}}}}})",
      R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": 1, "bones": {"a": {"spin": [{"time": 0}]}}}}})",
      R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": 1, "bones": {"a": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
      R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": 1, "bones": {"a": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}}})",
      R"({"bones": [{"name": "a"}], "animations": {"m": {"duration": 1, "slots": {"zz": {"color": [{"time": 0}]}}}}})",
      R"({"bones": [{"name": "a"}], "bounds": [1, 2]})",
  };
  for (const char* text : cases) {
    // Each record must log its own error; without clearing, the message of an earlier case would
    // satisfy the check for a later one.
    h.ClearLog();
    EXPECT_FALSE(SkeletonData::Parse(text, "mala")) << text;
    EXPECT_TRUE(LoggedPart(h, LogLevel::Error, "[Esqueleto] Bad skeleton \"mala\"")) << text;
  }
}

TEST_F(SkeletonTest, AMissingImageWarnsOnceAtLoadAndDrawsNothing) {
  Atlas empty;
  // An image the atlas lacks is not a bad record: parsing still gives data, and the slot is left
  // without a sprite.
  auto d = SkeletonData::Parse(TestRecord(), "prueba", &empty);
  ASSERT_TRUE(d);
  EXPECT_TRUE(LoggedPart(h, LogLevel::Warning, "no image \"rojo\" for slot \"cuerpo\""));
  Skeleton s(d);
  Vec2 c[4];
  // The corners come back as a bool plus four points; false means the slot has nothing to draw and
  // the points should not be used.
  EXPECT_FALSE(s.AttachmentCorners(0, c));
  Rect b = s.PoseBounds();
  EXPECT_EQ(b.width, 0);
}

TEST_F(SkeletonTest, CurvesAtATableOfFractions) {
  Curve linear;
  Curve stepped{Curve::Kind::Stepped};
  Curve easeIn{Curve::Kind::Bezier, 0.42f, 0, 1, 1};
  Curve straight{Curve::Kind::Bezier, 0.25f, 0.25f, 0.75f, 0.75f};
  struct Case {
    const Curve* curve;
    float p, expected;
  } cases[] = {
      {&linear, 0, 0},         {&linear, 0.25f, 0.25f}, {&linear, 1, 1},          {&stepped, 0, 0},
      {&stepped, 0.99f, 0},    {&stepped, 1, 1},        {&easeIn, 0, 0},          {&easeIn, 1, 1},
      {&straight, 0.3f, 0.3f}, {&straight, 0.8f, 0.8f}, {&easeIn, 0.5f, 0.3153f},  // CSS ease-in at its half
  };
  // The tolerance covers a numeric solution: for a Bézier, p is the x of the curve, so the
  // parameter has to be searched for before y can be read.
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Apply(c.p), c.expected, 2e-3) << c.p;
  // The sampled search of a prepared curve (as loaded) agrees with the full search.
  for (Curve c :
       {easeIn, Curve{Curve::Kind::Bezier, 0.9f, -0.5f, 0.1f, 1.6f}, Curve{Curve::Kind::Bezier, 0, 1, 0, 1}}) {
    // Prepare changes the curve it is called on, so a copy is prepared and c stays unprepared for
    // comparison. The other two curves are hard cases: one has control values outside 0 to 1, the
    // other is nearly vertical in the middle.
    Curve prepared = c;
    prepared.Prepare();
    for (int i = 0; i <= 100; ++i) EXPECT_NEAR(prepared.Apply(i / 100.f), c.Apply(i / 100.f), 2e-4) << i;
  }
  // An ease-in stays below the straight line and rises monotonically.
  float last = 0;
  // Both ends are left out, because there the curve meets the straight line and the strict
  // comparison would fail.
  for (int i = 1; i < 20; ++i) {
    float v = easeIn.Apply(i / 20.f);
    EXPECT_LT(v, i / 20.f);
    EXPECT_GE(v, last);
    last = v;
  }
}

TEST_F(SkeletonTest, RotateTimelineAtATableOfTimes) {
  auto d = Data(R"({"giro": {"duration": 2, "bones": {"cuerpo": {"rotate": [
      {"time": 0.5, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"},
      {"time": 1.5, "angle": 400, "curve": [0.25, 0.25, 0.75, 0.75]}, {"time": 2, "angle": -20}]}}}})");
  ASSERT_TRUE(d);
  const AnimationData* a = d->FindAnimation("giro");
  struct Case {
    float time, angle;
  } cases[] = {
      {0, 0},                      // before the first key: its value
      {0.5f, 0},     {0.75f, 45},  // linear between 0 and 90
      {1, 90},       {1.25f, 90},  // stepped holds
      {1.4999f, 90}, {1.5f, 400},  // angles as written, not wrapped
      {1.75f, 190},                // the straight Bézier is linear
      {2, -20},      {5, -20},     // after the last key
  };
  for (const Case& c : cases) {
    // A fresh skeleton for each time keeps a case from passing on a rotation left by the one
    // before.
    Skeleton s(d);
    ApplyAnimation(*a, c.time, s);
    // A key's curve shapes the stretch from that key to the next. At 1.75 the time is halfway from
    // 400 to -20, which gives 400 - 210 = 190; wrapping 400 to 40 first would give 10.
    EXPECT_NEAR(s.bones()[1].rotation, c.angle, 0.05) << c.time;
  }
}

TEST_F(SkeletonTest, TranslateAddsAndScaleMultipliesTheSetupValues) {
  auto d = Data(R"({"m": {"duration": 1, "bones": {"cuerpo": {
      "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": -4}],
      "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}]}}}})");
  Skeleton s(d);
  // Halfway, the keys give a translation of (5, -2) and a scale of (2, 0.75).
  ApplyAnimation(*d->FindAnimation("m"), 0.5f, s);
  EXPECT_NEAR(s.bones()[1].x, 5, 1e-5);
  EXPECT_NEAR(s.bones()[1].y, 8, 1e-5);  // setup 10, minus 2
  EXPECT_NEAR(s.bones()[1].scaleX, 2, 1e-5);
  EXPECT_NEAR(s.bones()[1].scaleY, 0.75f, 1e-5);
}

TEST_F(SkeletonTest, WorldTransformsGoParentsFirst) {
  auto d = Data();
  Skeleton s(d);
  s.bones()[1].rotation = 90;
  s.bones()[1].scaleX = 2;
  // The edits above touch local values only; the arm's world position follows once this has
  // carried the body's turn and scale down to it.
  s.UpdateWorldTransform();
  const BonePose& arm = s.bones()[2];
  // The arm sits 5 along the body's x axis: turned to +y and doubled.
  EXPECT_NEAR(arm.worldX, 0, 1e-4);
  // The body stands at y 10 and the arm's offset of 5 is doubled to 10, hence 20.
  EXPECT_NEAR(arm.worldY, 20, 1e-4);
  EXPECT_NEAR(arm.WorldRotation(), 90, 1e-3);
  Vec2 c[4];
  ASSERT_TRUE(s.AttachmentCorners(1, c));
  // The arm's quad (10 x 4, centred 5 along it) is stretched twice along the body's x axis, now up.
  EXPECT_NEAR(c[0].x, 2, 1e-4);
  // Corner 0 starts at (0, -2) from the arm bone and turns to (2, 0), so it lands at (2, 20).
  // Corner 2 starts at (10, 2), stretches to (20, 2), turns to (-2, 20) and lands at (-2, 40).
  EXPECT_NEAR(c[0].y, 20, 1e-4);
  EXPECT_NEAR(c[2].x, -2, 1e-4);
  EXPECT_NEAR(c[2].y, 40, 1e-4);
}

TEST_F(SkeletonTest, AttachmentAndColourKeys) {
  auto d = Data(R"({"m": {"duration": 1, "slots": {
      "cara": {"attachment": [{"time": 0, "name": "cara"}, {"time": 0.5, "name": "cara-b"}, {"time": 0.8, "name": null}]},
      "cuerpo": {"color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "0000ffff"}]}}}})");
  ASSERT_TRUE(d);
  const AnimationData* a = d->FindAnimation("m");
  struct Case {
    float time;
    int attachment;
    float red, alpha;
  } cases[] = {{0, 0, 1, 0}, {0.49f, 0, 0.51f, 0.49f}, {0.5f, 1, 0.5f, 0.5f}, {0.8f, -1, 0.2f, 0.8f}, {1, -1, 0, 1}};
  for (const Case& c : cases) {
    Skeleton s(d);
    ApplyAnimation(*a, c.time, s);
    // The attachment is an index into the slot's list, with -1 for none. It switches exactly at a
    // key's time and is never blended, while the colour below mixes all the way: at 0.49 red is
    // still 0.51.
    EXPECT_EQ(s.slots()[2].attachment, c.attachment) << c.time;
    EXPECT_NEAR(s.slots()[0].color.r, c.red, 1e-5) << c.time;
    EXPECT_NEAR(s.slots()[0].color.a, c.alpha, 1e-5) << c.time;
  }
}

// The two clips turn different bones, so a rotation left over from one shows up while the other
// plays. Both turn 100 degrees a second, which makes angles easy to read back as times.
const char* const TrackAnimations = R"({
    "uno": {"duration": 1, "bones": {"cuerpo": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}}},
    "dos": {"duration": 0.5, "bones": {"brazo": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 50}]}}}})";

TEST_F(SkeletonTest, SetReplacesAtOnceAndLoopingWraps) {
  auto d = Data(TrackAnimations);
  AnimationState st(d);
  Skeleton s(d);
  st.Apply(s);
  EXPECT_EQ(s.bones()[1].rotation, 0);  // no animation: the setup pose
  ASSERT_TRUE(st.SetAnimation("uno", true));
  st.Update(1.25f);
  EXPECT_NEAR(st.AnimationTime(), 0.25f, 1e-5);
  st.Apply(s);
  EXPECT_NEAR(s.bones()[1].rotation, 25, 1e-3);
  ASSERT_TRUE(st.SetAnimation("dos", false));
  EXPECT_EQ(st.currentName(), "dos");
  // The new clip is still at time 0 here, so a zero on the body can only come from Apply starting
  // from the setup pose.
  st.Apply(s);
  EXPECT_EQ(s.bones()[1].rotation, 0);  // no cross-fade: "uno" left nothing behind
  st.Update(2);
  st.Apply(s);
  EXPECT_TRUE(st.Finished());
  EXPECT_NEAR(s.bones()[2].rotation, 50, 1e-3);  // a finished one-shot holds its last pose
  st.Clear();
  st.Apply(s);
  EXPECT_EQ(s.bones()[2].rotation, 0);
}

TEST_F(SkeletonTest, QueuedAnimationsStartAtTheEndWithTheOvershoot) {
  auto d = Data(TrackAnimations);
  struct Case {
    bool loopFirst;
    float before, step;  // time before queuing, then one step
    float expectedTime;  // of the queued one ("" means still the first)
    bool switched;
  } cases[] = {
      {false, 0.5f, 0.6f, 0.1f, true},  // a one-shot ends at 1: 0.1 over
      {false, 0.5f, 0.4f, 0, false},    // not yet
      {true, 2.5f, 0.4f, 0, false},     // a looping pass ends at 3
      {true, 2.5f, 0.7f, 0.2f, true},   // ... 0.2 over
      {false, 3, 0.25f, 0.25f, true},   // an already finished one-shot hands on at once
  };
  for (const Case& c : cases) {
    AnimationState st(d);
    st.SetAnimation("uno", c.loopFirst);
    st.Update(c.before);
    ASSERT_TRUE(st.AddAnimation("dos", false));
    EXPECT_EQ(st.queued(), 1);
    // Only the part of this step beyond the end is handed on. In the last case the one-shot had
    // been over for 2 seconds before queuing, yet the queued clip gets just the step's 0.25.
    st.Update(c.step);
    EXPECT_EQ(st.currentName() == "dos", c.switched) << c.before << " " << c.step;
    if (c.switched) { EXPECT_NEAR(st.current().time, c.expectedTime, 1e-5); }
  }
  // Queuing on an empty track starts at once; an overshoot beyond a queued one-shot chains on.
  AnimationState st(d);
  st.AddAnimation("dos", false);
  EXPECT_EQ(st.currentName(), "dos");
  st.AddAnimation("uno", false);
  st.AddAnimation("dos", true);
  st.Update(1.7f);  // 0.5 of "dos", 1 of "uno", then 0.2 of the looping "dos"
  EXPECT_EQ(st.currentName(), "dos");
  EXPECT_TRUE(st.current().loop);
  EXPECT_NEAR(st.current().time, 0.2f, 1e-5);
  // Set empties the queue.
  st.AddAnimation("uno", false);
  st.SetAnimation("uno", true);
  EXPECT_EQ(st.queued(), 0);
}

TEST_F(SkeletonTest, UnknownNamesWarnAndChangeNothing) {
  auto d = Data(TrackAnimations);
  AnimationState st(d);
  st.SetAnimation("uno", true);
  st.Update(0.3f);
  EXPECT_FALSE(st.SetAnimation("bailar", false));
  EXPECT_FALSE(st.AddAnimation("bailar", false));
  EXPECT_TRUE(LoggedPart(h, LogLevel::Warning, "[Esqueleto] \"prueba\" has no animation \"bailar\""));
  EXPECT_EQ(st.currentName(), "uno");
  // The refused call must not restart the clip either: its time stays at 0.3.
  EXPECT_NEAR(st.current().time, 0.3f, 1e-6);
  EXPECT_EQ(st.queued(), 0);
}

TEST_F(SkeletonTest, PoseBoundsFollowTheAnimation) {
  auto d = Data(
      R"({"sube": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 100}]}}}})");
  AnimationState st(d);
  Skeleton s(d);
  st.Apply(s);
  // PoseBounds works from world transforms, so this has to follow Apply each time the pose
  // changes; otherwise the bounds would describe the earlier pose.
  s.UpdateWorldTransform();
  Rect b = s.PoseBounds();
  // Body 20 x 20 centred at (0, 10); the arm reaches x = 15.
  EXPECT_NEAR(b.x, -10, 1e-4);
  EXPECT_NEAR(b.y, 0, 1e-4);
  EXPECT_NEAR(b.width, 25, 1e-4);
  EXPECT_NEAR(b.height, 20, 1e-4);
  st.SetAnimation("sube", false);
  st.Update(1);
  st.Apply(s);
  s.UpdateWorldTransform();
  // Raising the root by 100 carries its children along, so the lower edge goes from 0 to 100.
  EXPECT_NEAR(s.PoseBounds().y, 100, 1e-3);
}

}  // namespace
}  // namespace platform::SkeletonTesting
