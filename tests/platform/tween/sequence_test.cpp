/*
 * Plays sequences on a hand-driven clock and compares the written values and the order of logged
 * names with timelines worked out on paper. Tweens are built first as ordinary ones, then handed
 * to a sequence, which from there decides when they play. Values land in the fixture's box and
 * names in its log; where one test plays several sequences, a reset between them removes the
 * earlier ones. Expected numbers depend on the running total of the steps, so changing one step
 * shifts every later expectation in that test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tween_fixture.h"

namespace platform {
namespace {

using TweenTesting::Box;
using TweenTesting::TweenTest;
using Strings = std::vector<std::string>;

class SequenceTest : public TweenTest {
 protected:
  // Linear easing keeps the arithmetic simple: half the time gives half the change.
  Tween Linear(float end, float seconds) { return FloatTo(end, seconds).SetEase(Ease::Linear); }
  // The name is copied into the callback because it runs during a later step, when a temporary
  // argument is gone. The fixture is held by pointer, so callbacks must not outlive it; TearDown
  // resets the manager first.
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
};

TEST_F(SequenceTest, AppendedChildrenReadTheirStartWhenReached) {
  Sequence s = Tweens::NewSequence();
  s.Append(Linear(10, 1)).Append(Linear(20, 1));
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 5);
  box.v = 8;  // the second child starts from whatever is there when the sequence reaches it
  // The first child has half a second left, so its final 10 overwrites the 8. The second child
  // then starts from 10, and halfway to 20 is 15.
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 10);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 15);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 20);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OverlappingChildrenUpdateInInsertionOrderSoTheLastWriterWins) {
  struct Case {
    bool shortFirst;
    std::vector<float> expected;  // after each 0.5 s step
  };
  // Long: 0 -> 10 over [0, 2]. Short: inserted at 0.5, -> 100 over [0.5, 1.5], starting from
  // what the long one wrote at 0.5 when it updates first.
  const Case cases[] = {
      {false, {2.5f, 51.25f, 100, 10}},
      {true, {2.5f, 5, 7.5f, 10}},
  };
  // With the long child first, the short one starts from 2.5, so at 1 s it writes 2.5 + 97.5 / 2 =
  // 51.25 over the long one's 5. In the other order the 5 is written last and stays. At 2 s the
  // short child is over and the long one alone writes 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortFirst);
    Tweens::Reset();
    box.v = 0;
    Sequence s = Tweens::NewSequence();
    if (c.shortFirst)
      s.Insert(0.5f, Linear(100, 1)).Insert(0, Linear(10, 2));
    else
      s.Insert(0, Linear(10, 2)).Insert(0.5f, Linear(100, 1));
    for (float e : c.expected) {
      Step(0.5f);
      EXPECT_FLOAT_EQ(box.v, e);
    }
  }
}

TEST_F(SequenceTest, TimelineOfIntervalsCallbacksJoinAndPrepend) {
  Box other;
  // Join starts together with the last appended item, here the interval, so before the prepends
  // the joined tween runs over [1, 2] and pushes c1 to 2. The prepends then add 0.75, giving 2.75
  // in all.
  Sequence s = Tweens::NewSequence();
  s.AppendCallback(Mark("c0"))  // 0
      .Append(Linear(10, 1))    // [0, 1]
      .AppendInterval(0.5f)     // [1, 1.5]
      .Join(Tweens::To([&] { return other.v; }, [&](float x) { other.v = x; }, 4.f, 1).SetEase(Ease::Linear))
      .AppendCallback(Mark("c1"))  // 2
      .InsertCallback(0.75f, Mark("c075"))
      .Prepend(Linear(-10, 0.5f))  // everything else 0.5 later
      .PrependInterval(0.25f)      // and 0.25 more
      .PrependCallback(Mark("first"));
  // first 0, prepended [0.25, 0.75], c0 0.75, appended [0.75, 1.75], c075 1.5, joined [1.75, 2.75], c1 2.75.
  EXPECT_FLOAT_EQ(s.Duration(), 2.75f);
  Step(0.25f);
  EXPECT_EQ(log, (Strings{"first"}));
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, -5);
  Step(0.25f);
  EXPECT_EQ(log, (Strings{"first", "c0"}));
  EXPECT_FLOAT_EQ(box.v, -10) << "the appended child starts from what the prepended one left";
  // Now at 1.25 s, halfway through the appended child, which runs from -10 to 10.
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 0);
  EXPECT_EQ(log, (Strings{"first", "c0"}));
  Step(0.25f);
  EXPECT_FLOAT_EQ(box.v, 5);
  EXPECT_EQ(log, (Strings{"first", "c0", "c075"}));
  // At 2.25 s the joined tween is halfway to 4, while the appended child ended at 1.75 s and holds
  // 10.
  Step(0.75f);
  EXPECT_FLOAT_EQ(other.v, 2);
  EXPECT_FLOAT_EQ(box.v, 10);
  Step(0.5f);
  EXPECT_FLOAT_EQ(other.v, 4);
  EXPECT_EQ(log, (Strings{"first", "c0", "c075", "c1"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayAndChildCallbacks) {
  Sequence s = Tweens::NewSequence();
  Tween a = Linear(10, 1);
  Record(a, "a.");
  Record(s, "s.");
  s.Append(a).SetDelay(0.5f);
  Step(0.25f);
  EXPECT_TRUE(log.empty());
  // Of the 0.75 s passed, 0.5 went to the delay, which leaves a quarter of the child.
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 2.5f);
  EXPECT_EQ(log, (Strings{"s.start", "a.start", "a.update", "s.update"}));
  log.clear();
  Step(1);
  // The child reports its step and completion before the sequence does, but its kill waits until
  // the sequence has completed.
  EXPECT_EQ(log, (Strings{"a.update", "a.step", "a.complete", "s.update", "s.step", "s.complete", "a.kill", "s.kill"}));
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRefireCallbacks) {
  Sequence s = Tweens::NewSequence();
  s.AppendCallback(Mark("begin")).Append(Linear(10, 1)).SetLoops(3);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 5);
  // This step crosses the loop border: the child is rewound to 0 and played for 0.25 s, and the
  // callback at time 0 fires again.
  Step(0.75f);  // 1.25: second loop, a quarter in
  EXPECT_FLOAT_EQ(box.v, 2.5f);
  Step(2);
  EXPECT_FLOAT_EQ(box.v, 10);
  EXPECT_EQ(log, (Strings{"begin", "begin", "begin"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Box other;
  Sequence s = Tweens::NewSequence();
  s.Append(Linear(10, 1))
      .Append(Tweens::To([&] { return other.v; }, [&](float x) { other.v = x; }, 4.f, 1).SetEase(Ease::Linear))
      .SetLoops(2, LoopKind::Yoyo);
  Step(2);
  EXPECT_FLOAT_EQ(box.v, 10);
  EXPECT_FLOAT_EQ(other.v, 4);
  // At 2.5 s the way back has undone half of the second child, and the first is still untouched at
  // its end. At 3.5 s the second is back at 0 and the first is halfway.
  Step(0.5f);
  EXPECT_FLOAT_EQ(other.v, 2);
  EXPECT_FLOAT_EQ(box.v, 10);
  Step(1);
  EXPECT_FLOAT_EQ(other.v, 0);
  EXPECT_FLOAT_EQ(box.v, 5);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillAndCompleteReachTheChildren) {
  Sequence s = Tweens::NewSequence();
  Tween a = Linear(10, 1);
  Record(a, "a.");
  s.Append(a).AppendCallback(Mark("cb"));
  s.OnComplete(Mark("s.complete")).OnKill(Mark("s.kill"));
  Step(0.5f);
  // Completing plays the rest of the timeline, so the child's remaining callbacks and the later
  // "cb" fire before the sequence's own completion.
  s.Complete();
  EXPECT_FLOAT_EQ(box.v, 10);
  EXPECT_EQ(log, (Strings{"a.start", "a.update", "a.update", "a.step", "a.complete", "cb", "s.complete", "a.kill",
                          "s.kill"}));
  EXPECT_FALSE(a.IsActive());

  Tweens::Reset();
  log.clear();
  Sequence k = Tweens::NewSequence();
  Tween b = Linear(10, 1);
  Record(b, "b.");
  k.Append(b).OnComplete(Mark("k.complete")).OnKill(Mark("k.kill"));
  Step(0.5f);
  // A plain kill skips the rest: neither completion is logged, and the child goes before its
  // sequence.
  k.Kill();
  EXPECT_EQ(log, (Strings{"b.start", "b.update", "b.kill", "k.kill"}));
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
  Sequence s = Tweens::NewSequence();
  Tween a = Linear(10, 1).SetTarget(static_cast<const void*>(&box));
  s.Append(a);
  a.Pause();
  a.Kill();
  EXPECT_TRUE(a.IsActive()) << "control of a child warns and does nothing";
  EXPECT_EQ(Tweens::Kill(static_cast<const void*>(&box)), 0) << "by-target reaches only top-level tweens";
  // The one counted is the sequence; its child is not counted separately.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 5);
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(SequenceTest, NestedSequencesAndEasedTimeline) {
  Sequence inner = Tweens::NewSequence();
  inner.AppendInterval(0.5f).Append(Linear(10, 1));
  Sequence outer = Tweens::NewSequence();
  // The ease bends the sequence's clock, not the child's own ease. Without it, 1.5 s would put the
  // innermost child halfway, at 5 instead of 1.25.
  outer.AppendInterval(0.5f).Append(inner).SetEase(Ease::InQuad);
  EXPECT_FLOAT_EQ(outer.Duration(), 2);
  Step(1.5f);  // timeline at 2 * InQuad(0.75) = 1.125: inner at 0.625, its child at 0.125
  EXPECT_FLOAT_EQ(box.v, 1.25f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(box.v, 10);
}

TEST_F(SequenceTest, FromChildrenWriteAtOnceAndRestartReplaysTheTimeline) {
  box.v = 1;
  Sequence s = Tweens::NewSequence();
  s.AppendCallback(Mark("begin")).AppendInterval(0.5f).Append(Linear(10, 1).From(4.f)).SetDelay(1);
  EXPECT_FLOAT_EQ(box.v, 4) << "the child's from value is written when it is made";
  Step(2);  // delay, interval, then half the child
  EXPECT_FLOAT_EQ(box.v, 7);
  s.Restart();
  EXPECT_FLOAT_EQ(box.v, 4) << "rewound to the child's start";
  // The delay runs again: 1 s of delay, then 0.25 s of the interval, so the child has not begun.
  Step(1.25f);
  EXPECT_FLOAT_EQ(box.v, 4);
  EXPECT_EQ(log, (Strings{"begin", "begin"}));
  // Goto counts from the end of the delay, so 1.5 is the interval plus the whole child.
  s.Goto(1.5f, true);
  EXPECT_FLOAT_EQ(box.v, 10);
  EXPECT_FALSE(s.IsActive()) << "a Goto to the end completes it";
}

// The fixture's assert handler only records messages, so the test goes on after each misuse and
// counts them.
TEST_F(SequenceTest, MisuseAsserts) {
  Sequence s = Tweens::NewSequence();
  Tween a = Linear(10, 1);
  s.Append(a);
  Sequence other = Tweens::NewSequence();
  other.Append(a);
  EXPECT_EQ(asserts.size(), 1u);
  s.Append(s);
  EXPECT_EQ(asserts.size(), 2u);
  // Any step is enough to start the sequence, and from then on its list of children is closed.
  Step(0.1f);
  s.Append(Linear(1, 1));
  EXPECT_EQ(asserts.size(), 3u) << "a started sequence takes no more children";
  Sequence fresh = Tweens::NewSequence();
  fresh.Append(Linear(1, 1).SetLoops(-1));
  EXPECT_FLOAT_EQ(fresh.Duration(), 1) << "an endless child plays once";
}

}  // namespace
}  // namespace platform
