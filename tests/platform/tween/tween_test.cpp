/*
 * Exercises single tweens: values and easing, delays, loops, control through handles and by
 * target, and changes made from inside callbacks. Each test sets a start value, builds a tween
 * that reads and writes it through lambdas, moves the clock with Step or with separate real and
 * game times, then checks the value, the callback log and whether the handle is still active.
 * Table-driven tests reset the manager and the value for each case, so that no earlier tween keeps
 * writing. Many lambdas capture locals by reference, so those locals must live as long as their
 * tweens are stepped.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "tween_fixture.h"

namespace platform {
namespace {

using TweenTesting::Box;
using TweenTesting::TweenTest;
using Strings = std::vector<std::string>;

// The expected values use the library's own curve, so these tests check that a tween applies the
// ease, not the shape of the curve.
float OutQuad(float t) { return EaseValue(Ease::OutQuad, t); }

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
  box.v = 1;
  Tween t = FloatTo(10.3f, 1);
  Record(t);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(box.v, 1) << "nothing moves before the first step";
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, 1 + 9.3f * OutQuad(0.25f));
  Step(0.25f, 3);
  // Compared exactly: 1 + 9.3 in floats may not give 10.3, so the last write must be the end value
  // itself.
  EXPECT_EQ(box.v, 10.3f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(log, (Strings{"start", "update", "update", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, EveryValueKindInterpolatesPerChannel) {
  box.p = {0, 10};
  box.q = {1, 2, 3};
  box.c = {0, 0, 0, 1};
  Tweens::To([this] { return box.p; }, [this](Vec2 v) { box.p = v; }, Vec2{10, 0}, 1).SetEase(Ease::Linear);
  Tweens::To([this] { return box.q; }, [this](Vec3 v) { box.q = v; }, Vec3{3, 2, 1}, 1).SetEase(Ease::Linear);
  Tweens::To([this] { return box.c; }, [this](Color v) { box.c = v; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_EQ(box.p, (Vec2{5, 5}));
  EXPECT_EQ(box.q, (Vec3{2, 2, 2}));
  EXPECT_EQ(box.c, (Color{0.5f, 0.25f, 0, 0.5f}));
  Step(0.5f);
  EXPECT_EQ(box.c, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenTest, AlphaTweenLeavesTheOtherChannels) {
  box.c = {0.2f, 0.4f, 0.6f, 1};
  Tweens::ToAlpha([this] { return box.c; }, [this](Color v) { box.c = v; }, 0, 1).SetEase(Ease::Linear);
  Step(0.25f);
  box.c.r = 0.9f;  // someone else changes the colour meanwhile
  Step(0.25f);
  // Red keeps the outside change because the tween takes the current colour at each step and
  // replaces only its alpha, here halfway from 1 to 0.
  EXPECT_EQ(box.c, (Color{0.9f, 0.4f, 0.6f, 0.5f}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Tween t = FloatTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Record(t);
  Step(0.25f);
  EXPECT_TRUE(log.empty());
  box.v = 2;
  Step(0.5f);  // 0.25 s of delay left, then 0.25 s of play
  EXPECT_FLOAT_EQ(box.v, 2 + 8 * 0.25f);
  EXPECT_EQ(log, (Strings{"start", "update"}));
  // Elapsed leaves out the delay: 0.75 s have passed, but only 0.25 of them count. Delay still
  // returns the full length that was set.
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
}

TEST_F(TweenTest, FromValuesAreWrittenAtOnceBeforeTheDelay) {
  struct Case {
    const char* name;
    float current;
    float expectedAtOnce;
    float expectedEnd;
    std::function<void(Tween&)> setup;
  };
  // The tween aims at 10 and the current value is 3. A given from value replaces the start, or is
  // added to the current one when relative (3 + 5 = 8). Without a value the ends swap: it starts
  // at 10 and runs to 3, or starts at 3 + 10 = 13 when relative.
  const Case cases[] = {
      {"explicit", 3, 5, 10, [](Tween& t) { t.From(5.f); }},
      {"relative explicit", 3, 8, 10, [](Tween& t) { t.From(5.f, true); }},
      {"swap", 3, 10, 3, [](Tween& t) { t.From(); }},
      {"swap relative", 3, 13, 3, [](Tween& t) { t.SetRelative().From(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweens::Reset();
    box.v = c.current;
    Tween t = FloatTo(10, 1).SetDelay(2).SetEase(Ease::Linear);
    c.setup(t);
    EXPECT_FLOAT_EQ(box.v, c.expectedAtOnce);
    Step(1);
    EXPECT_FLOAT_EQ(box.v, c.expectedAtOnce) << "held during the delay";
    // Uses up the last second of the delay and half of the play time, so the linear value is the
    // mean of both ends, such as 8 for 13 to 3.
    Step(1.5f);
    EXPECT_FLOAT_EQ(box.v, (c.expectedAtOnce + c.expectedEnd) / 2);
    Step(1);
    EXPECT_FLOAT_EQ(box.v, c.expectedEnd);
  }
}

TEST_F(TweenTest, RelativeEndAndUnwrappedAngles) {
  box.v = 2;
  FloatTo(5, 1).SetRelative();
  Step(1);
  EXPECT_FLOAT_EQ(box.v, 7);
  // An angle goes to 540 the long way: one and a half turns, no shortest path.
  box.v = 0;
  FloatTo(540, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 270);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 540);
}

TEST_F(TweenTest, LoopKindsSteppedWithAFixedClock) {
  struct Case {
    LoopKind kind;
    std::vector<float> expected;  // after each 0.25 s step, three loops of 0 -> 10 in 1 s
  };
  // Four steps make a loop. A step that lands on a loop's border shows the end of that loop, not
  // the start of the next: Restart gives 10 at 1 s, not 0. Incremental carries on from each end,
  // so its third loop runs from 20 to 30.
  const Case cases[] = {
      {LoopKind::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}},
      {LoopKind::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
      {LoopKind::Incremental, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Tweens::Reset();
    log.clear();
    box.v = 0;
    Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(3, c.kind);
    t.OnStepComplete([this] { log.push_back("step"); }).OnComplete([this] { log.push_back("complete"); });
    for (float e : c.expected) {
      Step(0.25f);
      EXPECT_NEAR(box.v, e, 1e-5);
    }
    EXPECT_FALSE(t.IsActive());
    // Each loop's end reports a step, the last one included, and completion follows once.
    EXPECT_EQ(log, (Strings{"step", "step", "step", "complete"}));
  }
}

TEST_F(TweenTest, IncrementalRelativeTurnsAddTheChangeEachLoop) {
  box.v = 30;
  Tween t = FloatTo(90, 1).SetRelative().SetLoops(3, LoopKind::Incremental).SetEase(Ease::Linear);
  Step(1.5f);
  // The first loop has added its full 90 and the second half of its own.
  EXPECT_FLOAT_EQ(box.v, 30 + 90 + 45);
  Step(1.5f);
  EXPECT_FLOAT_EQ(box.v, 300);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsInTimeAndEvenCountsEndAtTheStart) {
  Tween t = FloatTo(10, 1).SetLoops(2, LoopKind::Yoyo);
  Step(1.25f);
  // A quarter of the way back reads the ease at 0.75, which gives 9.375. Easing the return as a
  // new movement would give 5.625 instead.
  EXPECT_FLOAT_EQ(box.v, 10 * OutQuad(0.75f));
  EXPECT_EQ(t.CompletedLoops(), 1);
  // Within a loop the elapsed time counts forward from the loop's start, even while the value runs
  // backwards.
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  Step(1);
  EXPECT_EQ(box.v, 0);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndOneBigStepFiresEveryLoop) {
  Tween t = FloatTo(10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopKind::Yoyo);
  int steps = 0;
  t.OnStepComplete([&] { ++steps; });
  EXPECT_FLOAT_EQ(t.Duration(), -1);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  // Loop 20, counting from 0, is even and so plays forward, which puts the half loop at 5.
  Step(10.25f);  // 20 loops and a half
  EXPECT_EQ(steps, 20);
  EXPECT_FLOAT_EQ(box.v, 5);
  t.Complete();
  EXPECT_TRUE(t.IsActive()) << "an endless tween cannot complete";
  // Asking for completion does not save an endless tween: it is killed where it stands, without a
  // jump to an end.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(box.v, 5);
}

TEST_F(TweenTest, KillNeverCompletesAndCompleteJumpsToTheEnd) {
  struct Case {
    const char* name;
    float before;  // seconds played first
    std::function<void(Tween&)> act;
    Strings expected;
    float value;
  };
  // The two yoyo loops end at the start value, so completing gives 0, not 10. It reports a step
  // for both loops even from the middle of the first, and from the delay it starts the tween
  // first. A kill in the delay logs nothing but the kill.
  const Case cases[] = {
      {"kill while playing", 0.5f, [](Tween& t) { t.Kill(); }, {"start", "update", "kill"}, 10 * OutQuad(0.5f)},
      {"kill in the delay", 0, [](Tween& t) { t.Kill(); }, {"kill"}, 0},
      {"kill with complete",
       0.5f,
       [](Tween& t) { t.Kill(true); },
       {"start", "update", "update", "step", "step", "complete", "kill"},
       0},
      {"complete",
       0.5f,
       [](Tween& t) { t.Complete(); },
       {"start", "update", "update", "step", "step", "complete", "kill"},
       0},
      {"complete in the delay",
       0,
       [](Tween& t) { t.Complete(); },
       {"start", "update", "step", "step", "complete", "kill"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tweens::Reset();
    log.clear();
    box.v = 0;
    // Cases with no play time get a delay of 1 s, and no step is made, so the action hits a tween
    // that has not started.
    Tween t = FloatTo(10, 1).SetLoops(2, LoopKind::Yoyo).SetDelay(c.before > 0 ? 0 : 1);
    Record(t);
    if (c.before > 0) Step(c.before);
    c.act(t);
    EXPECT_EQ(log, c.expected);
    EXPECT_FLOAT_EQ(box.v, c.value);
    EXPECT_FALSE(t.IsActive());
    Step(1);
    EXPECT_EQ(log, c.expected) << "nothing more after it went";
  }
}

TEST_F(TweenTest, RealAndGameTimeAreChosenPerTween) {
  Box other;
  Tween game = FloatTo(10, 1).SetEase(Ease::Linear);
  Tween real =
      Tweens::To([&] { return other.v; }, [&](float x) { other.v = x; }, 10.f, 1).SetEase(Ease::Linear).SetRealTime();
  // The first argument is the real step and the second the game step. A tween follows the game
  // clock unless it asks for real time, so the same 10 in 1 s gives 1.25 on one and 5 on the
  // other.
  Tweens::Update(0.5f, 0.125f);  // time scale 1/4
  EXPECT_FLOAT_EQ(box.v, 1.25f);
  EXPECT_FLOAT_EQ(other.v, 5);
  Tweens::Update(0.5f, 0);  // time scale 0
  EXPECT_FLOAT_EQ(box.v, 1.25f);
  EXPECT_FALSE(real.IsActive());
  EXPECT_TRUE(game.IsActive());
}

TEST_F(TweenTest, HandlesReadDeadAfterKillEvenWhenTheSlotIsReused) {
  Tween old = FloatTo(10, 1);
  old.Kill();
  // A kill makes the handle dead at once, but the slot is only given back during the next update.
  Step(0.1f);  // frees the slot
  Tween fresh = FloatTo(20, 1);
  EXPECT_EQ(fresh.id().index, old.id().index) << "pooled slot reused";
  EXPECT_FALSE(old.IsActive());
  // The old handle holds the same index as the new tween, so these calls would hit the new one if
  // the index were all that was compared.
  old.Kill();
  old.Pause();
  EXPECT_FLOAT_EQ(old.Elapsed(), 0);
  EXPECT_TRUE(fresh.isPlaying());
  EXPECT_FALSE(Tween().IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // Sequences have the same kind of handle; a sequence handle converts to a tween handle.
  static_assert(std::is_trivially_copyable_v<Tween> && std::is_trivially_copyable_v<Sequence>);
  Sequence s = Tweens::NewSequence();
  // The copy refers to the same sequence, so killing through one handle ends both.
  Tween asTween = s;
  EXPECT_TRUE(asTween.IsActive());
  s.Kill();
  EXPECT_FALSE(asTween.IsActive());
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, PausePlayGotoAndRestart) {
  Tween t = FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  int starts = 0;
  t.OnStart([&] { ++starts; });
  Step(0.75f);
  EXPECT_FLOAT_EQ(box.v, 2.5f);
  t.Pause();
  EXPECT_FALSE(t.isPlaying());
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, 2.5f);
  t.Play();
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, 5);
  // Jumps to 0.75 s of play time, not counting the delay.
  t.Goto(0.75f);
  EXPECT_FLOAT_EQ(box.v, 7.5f);
  EXPECT_FALSE(t.isPlaying()) << "Goto pauses unless told to play";
  t.Restart();
  EXPECT_FLOAT_EQ(box.v, 0) << "values rewound";
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, 0) << "the delay runs again";
  // The last 0.25 s of the delay, then a quarter of the tween.
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 2.5f);
  EXPECT_EQ(starts, 1) << "OnStart fires once";
  // False skips the delay, so the whole half second is play time.
  t.Restart(false);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 5);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
}

TEST_F(TweenTest, VirtualTweensHandTheirValueOnAndRewindPauses) {
  std::vector<float> seen;
  Tween t = Tweens::Virtual(10, 20, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Step(0.25f, 2);
  EXPECT_EQ(seen, (std::vector<float>{12.5f, 15}));
  // Rewinding hands the start value to the callback, which makes the third entry. The step after
  // it adds none.
  t.Rewind();
  EXPECT_EQ(seen.back(), 10);
  Step(0.25f);
  EXPECT_EQ(seen.size(), 3u) << "paused after a rewind";
  t.Play();
  Step(0.75f);
  EXPECT_EQ(seen.back(), 17.5f);
}

TEST_F(TweenTest, WithoutAutoKillAFinishedTweenStaysAndReplays) {
  Tween t = FloatTo(10, 1).SetAutoKill(false).SetEase(Ease::Linear);
  int completes = 0;
  t.OnComplete([&] { ++completes; });
  Step(1);
  // A finished tween that is not killed keeps its handle valid but no longer plays, and a restart
  // lets it complete a second time.
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.isPlaying());
  t.Restart();
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 5);
  Step(0.5f);
  EXPECT_EQ(completes, 2);
}

// Die ends the handles as a dying owner would, while the object's memory stays valid, so a test
// can still read v afterwards and see whether anything wrote to it.
struct Thing : HandleOwner {
  float v = 0;
  void Die() { KillHandles(); }
};

TEST_F(TweenTest, ControlByTarget) {
  Thing a, b;
  int key = 0;
  auto tweenOf = [](Thing& t) {
    return Tweens::To([&t] { return t.v; }, [&t](float x) { t.v = x; }, 10.f, 1).SetTarget(&t);
  };
  Tween a1 = tweenOf(a);
  Tween a2 = tweenOf(a).SetLoops(-1);
  Tween b1 = tweenOf(b);
  // A plain address works as a target too. The cast picks the untyped form, which needs no owner
  // object.
  Tween keyed = FloatTo(10, 1).SetTarget(static_cast<const void*>(&key));
  EXPECT_TRUE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Pause(&a), 2);
  Step(0.5f);
  EXPECT_EQ(a.v, 0);
  EXPECT_GT(b.v, 0);
  EXPECT_EQ(Tweens::Play(&a), 2);
  // Returns how many tweens the call reached, not how many completed: the endless one is counted
  // but stays, so the kill below finds one.
  EXPECT_EQ(Tweens::Complete(&a), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_TRUE(a2.IsActive()) << "the endless one cannot complete";
  EXPECT_EQ(Tweens::Kill(&a), 1);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_EQ(Tweens::Kill(static_cast<const void*>(&key), true), 1);
  EXPECT_FLOAT_EQ(box.v, 10);
  EXPECT_FALSE(keyed.IsActive());
  EXPECT_TRUE(b1.IsActive());
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ByTargetCallsMayNestFromCallbacks) {
  int keys[4] = {};
  int kills = 0;
  // Killing the tweens of key i kills those of key i + 1 from their OnKill, and so on.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      FloatTo(1, 1).SetTarget(static_cast<const void*>(&keys[i])).OnKill([&keys, &kills, i] {
        ++kills;
        if (i < 3) Tweens::Kill(static_cast<const void*>(&keys[i + 1]));
      });
  // The outer call counts only its own three, while the callbacks count all 4 * 3 = 12.
  EXPECT_EQ(Tweens::Kill(static_cast<const void*>(&keys[0])), 3);
  EXPECT_EQ(kills, 12);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ADestroyedTargetIsNeverWrittenAgain) {
  Thing a;
  Tween t = Tweens::To([&a] { return a.v; }, [&a](float x) { a.v = x; }, 10.f, 1).SetTarget(&a);
  bool killed = false;
  t.OnKill([&] { killed = true; });
  Step(0.25f);
  float seen = a.v;
  // From here the tween must not write through its reference to the object, and its OnKill still
  // has to run.
  a.Die();
  Step(0.25f);
  EXPECT_EQ(a.v, seen);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillCreateAndReplaceDuringTheStep) {
  Tween self = FloatTo(10, 1);
  // Kills the tween whose callback is running, so the step must cope with it being gone when the
  // callback returns.
  self.OnUpdate([&] { self.Kill(); });
  Box other;
  Tween made;
  Tween maker = Tweens::DelayedCall(
      0.25f,
      [&] {
        // Created during the step: moves from the next step on.
        made = Tweens::To([&] { return other.v; }, [&](float x) { other.v = x; }, 10.f, 1).SetEase(Ease::Linear);
        // If the pool moves its storage as it grows, a reference to a tween held across a callback
        // would dangle.
        for (int i = 0; i < 300; ++i) FloatTo(0, 5);  // grows the pool mid-step
      },
      TimeKind::Game);
  int updates = 0;
  Tween replacing = FloatTo(1, 1);
  replacing.OnUpdate([&] {
    ++updates;
    // Replaces the callback while it runs. The new one takes over from the next step: 1 after the
    // first step, 101 after the second. Running it at once as well would give 201.
    replacing.OnUpdate([&] { updates += 100; });
  });
  Tween completing = FloatTo(3, 1);
  int completes = 0;
  // Completing from its own update must report completion once, not again when the step reaches
  // its normal end.
  completing.OnUpdate([&] { completing.Complete(); }).OnComplete([&] { ++completes; });
  Step(0.25f);
  EXPECT_FALSE(completing.IsActive());
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(maker.IsActive());
  EXPECT_TRUE(made.IsActive());
  EXPECT_EQ(other.v, 0);
  Step(0.25f);
  EXPECT_FLOAT_EQ(other.v, 2.5f);
  EXPECT_EQ(updates, 101);
}

TEST_F(TweenTest, CustomEasesAsFunctionAndKeyframes) {
  // At half time the cube is 0.125, so the value is 1.25.
  FloatTo(10, 1).SetEase([](float t) { return t * t * t; });
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 1.25f);
  Tweens::Reset();
  box.v = 0;
  // A curve over two seconds of curve time is sampled over the whole tween.
  FloatTo(10, 1).SetEase(EaseCurve({{0, 0, 0, 0}, {2, 1, 0, 0}}));
  // A quarter of the tween reads the curve at 0.5 of its 2 s. With flat tangents that is 3t² - 2t³
  // at t = 0.25, so the value is 1.5625.
  Step(0.25f);
  EXPECT_NEAR(box.v, 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5);
}

TEST_F(TweenTest, DelayedCallsRunOnRealTimeAndObeyKillAndComplete) {
  int calls = 0;
  int key = 0;
  Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
  Tweens::DelayedCall(0.5f, [&] { calls += 10; }).SetTarget(static_cast<const void*>(&key));
  Tween later = Tweens::DelayedCall(5, [&] { calls += 100; });
  // The game step is 0 throughout, so only a call on the real clock can come due.
  Tweens::Update(0.25f, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(call.Duration(), 0.5f);
  Tweens::Kill(static_cast<const void*>(&key));
  Tweens::Update(0.25f, 0);
  // The killed call would have added 10, so 1 shows that it never ran.
  EXPECT_EQ(calls, 1);
  // Completing a delayed call runs it now instead of dropping it.
  later.Complete();
  EXPECT_EQ(calls, 101);
}

TEST_F(TweenTest, ZeroDurationFinishesAtTheFirstStep) {
  // A length of zero overrides the endless count: the tween plays a single loop and completes,
  // even on a step of 0 s.
  Tween t = FloatTo(10, 0).SetLoops(-1);
  Record(t);
  Step(0);
  EXPECT_EQ(box.v, 10);
  EXPECT_EQ(log, (Strings{"start", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, LargeCapturesStillWork) {
  struct Big {
    double pad[20] = {};
  } big;
  big.pad[19] = 3;
  // Each lambda carries twenty doubles by value, a large capture for a stored callable. The terms
  // that read them add nothing (pad[0] is 0 and pad[19] is multiplied by 0), so the end is still
  // exactly 4.
  Tween t = Tweens::To([this, big] { return box.v + static_cast<float>(big.pad[0]); },
                       [this, big](float x) { box.v = x + static_cast<float>(big.pad[19]) * 0; }, 4.f, 1);
  Step(1);
  EXPECT_EQ(box.v, 4);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace platform
