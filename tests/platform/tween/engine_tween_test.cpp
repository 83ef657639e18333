// The manager inside the engine frame: installed hooks, objects, links and transforms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"

namespace platform {
namespace {

class TweenEngineTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    InstallTweens();
    // A second registration would step tweens twice a frame, and the 2.5 expected after one frame
    // below would come out as 5.
    InstallTweens();  // idempotent: still one step per frame
    Tweens::Reset();
    // At a quarter second per frame, a linear one-second tween covers a quarter of its range each
    // frame; the expected values below rest on this.
    h.SetStep(0.25);
  }
  void TearDown() override { Time::SetTimeScale(1); }

  // Getter and setter both use the fixture's value, so a test that watches two tweens side by side
  // needs its own floats.
  Tween ValueTo(float end, float seconds) {
    return Tweens::To([this] { return value; }, [this](float x) { value = x; }, end, seconds).SetEase(Ease::Linear);
  }

  float value = 0;
};

// Runs a function at its object's update step.
class Updater : public Component {
 public:
  explicit Updater(std::function<void()> fn) : fn_(std::move(fn)) {}

 protected:
  void OnUpdate() override { fn_(); }

 private:
  std::function<void()> fn_;
};

TEST_F(TweenEngineTest, StepsOnceAFrameAtTheTweensPhase) {
  Object* o = Object::Create("o");
  Tweens::MoveLocal(o->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
  h.Frames(1);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2.5f);
  // Made during an update: moves in that same frame, after the update.
  Object* maker = Object::Create("maker");
  bool made = false;
  maker->AddComponent<Updater>([&] {
    if (!made) ValueTo(1, 1);
    made = true;
  });
  // The new tween gets this frame's whole step, 0.25 of the way to 1. If tweens stepped before
  // updates, value would still be 0.
  h.Frames(1);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenEngineTest, RealTimeIgnoresTheTimeScale) {
  Object* o = Object::Create("o");
  Tween spin = Tweens::RotateZ(o->transform(), 540, 1).SetEase(Ease::Linear).SetRealTime();
  Tween grow = Tweens::Scale(o->transform(), 2, 1).SetEase(Ease::Linear);
  Time::SetTimeScale(0.5f);
  // Two frames are 0.5 s of real time but 0.25 s of scaled time, so spin is halfway to 540 while
  // grow has gone a quarter of the way from 1 to 2.
  h.Frames(2);
  EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, 270);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.25f);
  h.Frames(2);
  EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, 540) << "one and a half turns, not wrapped";
  EXPECT_FALSE(spin.IsActive());
  EXPECT_TRUE(grow.IsActive());
}

TEST_F(TweenEngineTest, DestroyingALinkedObjectKillsItsTweensAtOnceInTheSameFrame) {
  Object* parent = Object::Create("parent");
  Object* child = Object::Create("child", parent);
  std::vector<std::string> kills;
  Tween linked = ValueTo(10, 1).SetLink(child).OnKill([&] { kills.push_back("linked"); });
  Tween moving = Tweens::MoveLocal(child->transform(), {5, 0, 0}, 1).OnKill([&] { kills.push_back("target"); });
  // Its 0.1 s delay is shorter than the 0.25 s frame, so "called" would show up in kills if the
  // call outlived its parent.
  Tween call = Tweens::DelayedCall(0.1f, [&] { kills.push_back("called"); }).SetLink(parent);
  Updater* part = child->AddComponent<Updater>([] {});
  // Tied to the component rather than the object, so it checks that destroying the parent reaches
  // the child's components too.
  Tween ofPart = ValueTo(10, 1).SetTarget(part).OnKill([&] { kills.push_back("component"); });
  // The long delay keeps this unlinked tween from writing value during the frame, which would
  // spoil the check that value stays 0.
  Tween other = ValueTo(10, 1).SetDelay(5);
  // Starts as a phase other than the expected one, so the check fails if the killer's update never
  // runs.
  FramePhase killedIn = FramePhase::Render;
  Object* killer = Object::Create("killer");
  killer->AddComponent<Updater>([&] {
    if (!parent->isAlive()) return;
    Object::Destroy(parent);
    // Read straight after Destroy, and the four checks below run inside the same callback, so the
    // kills cannot have waited for a later phase.
    killedIn = Engine::CurrentPhase();
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(ofPart.IsActive());
  });
  h.Frames(1);
  EXPECT_EQ(killedIn, FramePhase::Update);
  EXPECT_EQ(kills, (std::vector<std::string>{"linked", "target", "component"}));
  EXPECT_EQ(value, 0) << "never written after the destroy";
  EXPECT_TRUE(other.IsActive());
  Tweens::KillLinked(nullptr);
}

TEST_F(TweenEngineTest, LinkBehavioursWhileInactive) {
  Object* o = Object::Create("o");
  float paused = 0, running = 0;
  Tweens::To([&] { return paused; }, [&](float x) { paused = x; }, 1.f, 1)
      .SetEase(Ease::Linear)
      .SetLink(o, LinkBehaviour::PauseWhileInactive);
  Tweens::To([&] { return running; }, [&](float x) { running = x; }, 1.f, 1).SetEase(Ease::Linear).SetLink(o);
  Tween k = ValueTo(1, 1).SetLink(o, LinkBehaviour::KillOnDisable);
  h.Frames(1);
  o->SetActive(false);
  h.Frames(2);
  // Frozen at its first frame's 0.25 while running took three steps to 0.75; once active again it
  // resumes from there and reaches 0.5, with no jump for the missed time.
  EXPECT_FLOAT_EQ(paused, 0.25f);
  EXPECT_FLOAT_EQ(running, 0.75f) << "kill-on-destroy links keep running while inactive";
  EXPECT_FALSE(k.IsActive());
  o->SetActive(true);
  h.Frames(1);
  EXPECT_FLOAT_EQ(paused, 0.5f);
}

TEST_F(TweenEngineTest, TransformShortcutsEndWhereTheyMust) {
  Object* parent = Object::Create("parent");
  parent->transform().SetLocalPosition({100, 0, 0});
  Object* o = Object::Create("o", parent);
  Transform& t = o->transform();
  t.SetLocalScale({2, 2, 2});
  Tweens::PunchScale(t, {0.2f, 0.2f, 0}, 0.35f, {.vibrato = 6, .elasticity = 0.5f});
  Tweens::ShakeRotation(t, 0.5f, {0, 0, 18});
  Tweens::JumpWorld(t, {110, 20, 0}, 30, 2, 0.75f);
  // Four frames make one second, longer than each of the three durations, so punch and shake must
  // have returned to their starting values and the jump must have landed.
  h.Frames(4);
  EXPECT_EQ(t.localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(t.localEulerAngles(), (Vec3{0, 0, 0}));
  // World space: the parent sits at x 100, so the object's local x ends near 10.
  EXPECT_NEAR(t.position().x, 110, 1e-4);
  EXPECT_NEAR(t.position().y, 20, 1e-4);
  EXPECT_FALSE(Tweens::IsTweening(&t));
  Tweens::Scale(t, 1, 1);
  // The tween was made on the transform, yet asking by its object finds it as well.
  EXPECT_TRUE(Tweens::IsTweening(o));
  // No frame runs after the Scale call, so the final scale comes from Complete alone, which
  // returns how many tweens it finished.
  EXPECT_EQ(Tweens::Complete(&t), 1);
  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenEngineTest, EngineStartDropsEveryTweenSilently) {
  bool fired = false;
  ValueTo(1, 1).OnKill([&] { fired = true; });
  // Unlike the kills in the destroy test, a restart must empty the manager without calling OnKill.
  h.Restart();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace platform
