// Routines and delayed calls on the fixed frame clock.
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/routines_internal.h"
#include "platform/core/timers.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

// Adds nothing to Component; it is there to own the routines the tests start.
class Host : public Component {};

using RoutineTest = Testing::EngineTest;

// Records the frame number at the start and after each wait, so a full run leaves waits + 1
// entries. The vector is held by reference and must outlive the routine.
Routine Counter(std::vector<std::int64_t>& frames, int waits) {
  frames.push_back(Time::FrameCount());
  for (int i = 0; i < waits; ++i) {
    co_await NextFrame{};
    frames.push_back(Time::FrameCount());
  }
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
  // Moves the counter to 1 first, so the entry made inside StartRoutine is 1 and the next frame's
  // is 2. The second wait ends in the frame after that, which also ends the routine.
  h.Frames(1);
  auto* host = Object::Create("h")->AddComponent<Host>();
  std::vector<std::int64_t> frames;
  auto handle = host->StartRoutine(Counter(frames, 2));
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(handle.Running());
  h.Frames(1);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
  h.Frames(1);
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_FALSE(handle.Running());
}

Routine WaitThen(double seconds, int& resumedAt) {
  co_await WaitSeconds(seconds);
  resumedAt = static_cast<int>(Time::FrameCount());
}

TEST_F(RoutineTest, WaitsYieldAtLeastOneFrameAndSecondsCountRealTime) {
  struct Case {
    double seconds;
    int frame;
  };
  // 1/60 s steps: a 0 wait resumes next frame; 0.1 s after six more frames.
  for (Case c : {Case{0, 1}, Case{0.05, 3}, Case{0.1, 6}}) {
    // The expected frame is the absolute frame number, so each case needs the counter back at its
    // start. At 1/60 s a step, 0.05 s is 3 frames and 0.1 s is 6.
    h.Restart();
    auto* host = Object::Create("h")->AddComponent<Host>();
    int at = -1;
    host->StartRoutine(WaitThen(c.seconds, at));
    h.Frames(10);
    EXPECT_EQ(at, c.frame) << "wait " << c.seconds;
  }
}

Routine Child(int& steps) {
  ++steps;
  co_await NextFrame{};
  ++steps;
  co_await NextFrame{};
  ++steps;
}

Routine Parent(int& steps, bool& after) {
  // The child's first step runs inside the parent's own start, so steps is 1 before any frame. The
  // child's waits hold the parent here, and after is set only once the child has ended.
  co_await Child(steps);
  after = true;
}

TEST_F(RoutineTest, NestedRoutineRunsInsideParentAndStopsWithIt) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  int steps = 0;
  bool after = false;
  host->StartRoutine(Parent(steps, after));
  EXPECT_EQ(steps, 1);
  // Two frames carry the child through its two waits to step 3, and the parent goes on in the same
  // frame the child ends.
  h.Frames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(after);

  steps = 0;
  after = false;
  auto handle = host->StartRoutine(Parent(steps, after));
  // The handle is the parent's, yet the child stops too: three more frames leave steps at 1.
  host->StopRoutine(handle);
  h.Frames(3);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(after);
}

TEST_F(RoutineTest, StopsOnDeactivateAndDestroyAndRefusesInactiveOwner) {
  Object* o = Object::Create("h");
  auto* host = o->AddComponent<Host>();
  std::vector<std::int64_t> frames;
  host->StartRoutine(Counter(frames, 5));
  // Off and on again with no frame between: the routine is stopped for good, not paused, so only
  // its starting entry is left.
  o->SetActive(false);
  o->SetActive(true);
  h.Frames(3);
  EXPECT_EQ(frames.size(), 1u);

  host->StartRoutine(Counter(frames, 5));
  // The second routine added its starting entry, making 2, and destroying its owner stops it
  // there.
  Object::Destroy(o);
  h.Frames(3);
  EXPECT_EQ(frames.size(), 2u);

  Object* off = Object::Create("off");
  off->SetActive(false);
  // On an inactive owner not even the first step runs, so the size stays 2 and the handle is not
  // running.
  auto handle = off->AddComponent<Host>()->StartRoutine(Counter(frames, 1));
  EXPECT_FALSE(handle.Running());
  EXPECT_EQ(frames.size(), 2u);
}

Routine UntilFlag(bool& flag, bool& done) {
  co_await WaitUntil([&] { return flag; });
  done = true;
}

Routine EndOfFrameThenMark(std::vector<int>& order) {
  co_await WaitEndOfFrame{};
  order.push_back(2);
}

class Marker : public Component {
 public:
  std::vector<int>* order = nullptr;
  void OnAfterUpdate() override {
    // Writes only into an empty list, so it marks a frame once and shows whether it came before
    // the routine's 2.
    if (order && order->empty()) order->push_back(1);
  }
};

TEST_F(RoutineTest, ConditionAndEndOfFrameWaits) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  bool flag = false, done = false;
  host->StartRoutine(UntilFlag(flag, done));
  h.Frames(2);
  EXPECT_FALSE(done);
  flag = true;
  h.Frames(1);
  EXPECT_TRUE(done);

  std::vector<int> order;
  Object::Create("m")->AddComponent<Marker>()->order = &order;
  h.Frames(1);  // marker's first frame
  // Drops the 1 from the marker's first frame. If the end-of-frame wait resumed before
  // OnAfterUpdate, the marker would find the list filled and the result would be just 2.
  order.clear();
  host->StartRoutine(EndOfFrameThenMark(order));
  h.Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, DelayedCallsOnRealTimeTiedToObjectLife) {
  int calls = 0;
  Timers::After(0.1, [&] { ++calls; });
  Object* o = Object::Create("o");
  Timers::After(
      0.1, [&] { calls += 10; }, TimeKind::Real, o);
  // The second call is tied to this object and must not run, so calls ends at 1 and not 11 once
  // 0.05 + 0.06 = 0.11 s have passed.
  Object::Destroy(o);
  h.Advance(0.05);
  EXPECT_EQ(calls, 0);
  h.Advance(0.06);
  EXPECT_EQ(calls, 1);
  // A zero delay does not run on the spot: the call stays pending until the next frame.
  auto t = Timers::After(0, [&] { ++calls; });
  EXPECT_TRUE(Timers::Pending(t));
  h.Frames(1);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A routine that resets the engine from its own step (a game's "start over" button running
// Engine::Start) keeps running to its next wait on memory that is still its own, then stops;
// the routines started before and after the reset behave as usual.
Routine ResetFromInside(int& steps, bool& resumedAfterReset) {
  ++steps;
  co_await NextFrame{};
  ++steps;
  Engine::Start();
  ++steps;  // still on the stack of the reset routine: its frame must be alive
  // The reset stopped this routine, so it suspends here and the line after is never reached.
  co_await NextFrame{};
  resumedAfterReset = true;
}

TEST_F(RoutineTest, EngineStartFromInsideARoutineDoesNotFreeIt) {
  struct Case {
    bool fromFirstStep;  // the reset runs while StartRoutine runs the routine's first step
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.fromFirstStep);
    h.Restart();
    auto* host = Object::Create("h")->AddComponent<Host>();
    auto* other = Object::Create("otro")->AddComponent<Host>();
    std::vector<std::int64_t> frames;
    // A second routine that is still waiting when the reset comes, so the count of 0 below covers
    // more than the routine that called Engine::Start.
    other->StartRoutine(Counter(frames, 5));
    int steps = 0;
    bool resumed = false;
    if (c.fromFirstStep) {
      // The counter is a parameter and not a capture: the lambda object is a temporary that dies
      // with this statement, while a coroutine keeps its parameters in its own frame.
      host->StartRoutine([](int& s) -> Routine {
        ++s;
        Engine::Start();
        ++s;
        co_await NextFrame{};
        ++s;
      }(steps));
      EXPECT_EQ(steps, 2);
    } else {
      host->StartRoutine(ResetFromInside(steps, resumed));
      h.Frames(1);
      EXPECT_EQ(steps, 3);
    }
    // The reset destroyed every object and stopped every routine.
    EXPECT_TRUE(Object::Roots().empty());
    EXPECT_EQ(Detail::RoutineCount(), 0u);
    h.Frames(3);
    EXPECT_FALSE(resumed);
    EXPECT_LE(steps, 3);
    // New objects are needed because host and other went with the reset. Counter with two waits
    // gives its three entries, so routines work normally afterwards.
    auto* fresh = Object::Create("nuevo")->AddComponent<Host>();
    std::vector<std::int64_t> after;
    fresh->StartRoutine(Counter(after, 2));
    h.Frames(3);
    EXPECT_EQ(after.size(), 3u);
  }
}

}  // namespace
}  // namespace platform
