// Object and component lifecycle: wake, enable, first frame, update, disable, destroy.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/testing/harness.h"

namespace platform {
namespace {

// Points at the running fixture's log and is null between tests. Note checks it, so a hook that
// runs outside a fixture's life writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes "<tag>:<hook>" for every hook it gets.
class Probe : public Component {
 public:
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}
  // Runs after "wake" is noted. On an active object OnWake has already run by the time
  // AddComponent returns, so a test must add the probe to an inactive object for this callback to
  // be set in time.
  std::function<void(Probe&)> onWake;
  std::function<void(Probe&)> onUpdate;
  // Updates are counted here and kept out of the journal, so the expected logs do not grow with
  // the number of frames run.
  int updates = 0;

 protected:
  void OnWake() override {
    Note("wake");
    if (onWake) onWake(*this);
  }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(tag_ + ":" + hook);
  }
  std::string tag_;
};

class LifecycleTest : public Testing::EngineTest {
 protected:
  LifecycleTest() { journal = &log; }
  // This body runs before log and the EngineTest base are destroyed, so a hook fired during the
  // base's teardown finds null and not a dead vector.
  ~LifecycleTest() override { journal = nullptr; }
  std::vector<std::string> log;
};

using V = std::vector<std::string>;

// Wake and enable run inside AddComponent, before it returns. The first-frame hook and the first
// update both belong to the next frame.
TEST_F(LifecycleTest, AddingToActiveObjectWakesAndEnablesAtOnceThenFirstFrameBeforeUpdate) {
  Object* o = Object::Create("a");
  auto* p = o->AddComponent<Probe>("a");
  EXPECT_EQ(log, (V{"a:wake", "a:enable"}));
  h.Frames(1);
  EXPECT_EQ(log, (V{"a:wake", "a:enable", "a:first"}));
  EXPECT_EQ(p->updates, 1);
}

// Probes added under an inactive root stay silent until SetActive(true), which goes parent before
// child and finishes wake and enable on one object before the next. "off" has its own inactive
// flag, so activating the root does not reach it.
TEST_F(LifecycleTest, InactiveObjectWaitsForActivationWhichWakesWholeSubtreeBeforeReturning) {
  Object* root = Object::Create("root");
  root->SetActive(false);
  Object* child = Object::Create("child", root);
  root->AddComponent<Probe>("root");
  child->AddComponent<Probe>("child");
  Object* off = Object::Create("off", root);
  off->SetActive(false);
  off->AddComponent<Probe>("off");
  EXPECT_TRUE(log.empty());
  root->SetActive(true);
  EXPECT_EQ(log, (V{"root:wake", "root:enable", "child:wake", "child:enable"}));
}

// The callback switches the object off between its wake and its enable. The enable is then
// skipped, and the child, whose parent is inactive again, never wakes. The two frames show that
// nothing was merely postponed.
TEST_F(LifecycleTest, DeactivatedDuringOwnWakeGetsNoEnableNoFirstFrameAndChildrenWait) {
  Object* root = Object::Create("root");
  root->SetActive(false);
  auto* p = root->AddComponent<Probe>("root");
  p->onWake = [](Probe& self) { self.object().SetActive(false); };
  Object::Create("child", root)->AddComponent<Probe>("child");
  root->SetActive(true);
  h.Frames(2);
  EXPECT_EQ(log, (V{"root:wake"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAtOnceAndStopsUpdatesComponentStillUsable) {
  Object* o = Object::Create("a");
  auto* p = o->AddComponent<Probe>("a");
  h.Frames(1);
  // The disable hook runs inside this call. The three frames that follow leave updates at 1.
  o->SetActive(false);
  EXPECT_EQ(log.back(), "a:disable");
  h.Frames(3);
  EXPECT_EQ(p->updates, 1);
  p->SetEnabled(false);  // works on a component of an inactive object
  EXPECT_FALSE(p->enabled());
  // Set back before activation: the component needs both its own flag and an active object to be
  // updated. The next frame brings updates to 2, while "a:first" stays at one because the
  // first-frame hook is not repeated.
  p->SetEnabled(true);
  o->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(p->updates, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:first"), 1);
}

// Destroy kills the Refs at once, for the child and its component as well as for the root, but the
// objects stay in place until the frame ends. That is why the raw root and child pointers can
// still be used before h.Frames(1).
TEST_F(LifecycleTest, DestroyIsDeferredFindableByNameHandlesDeadAtOnce) {
  Object* root = Object::Create("root");
  Object* child = Object::Create("child", root);
  child->AddComponent<Probe>("child");
  Ref<Object> ref = child;
  Ref<Probe> pref = child->GetComponent<Probe>();
  Object::Destroy(root);
  EXPECT_FALSE(ref.isAlive());
  EXPECT_FALSE(pref.isAlive());
  EXPECT_EQ(root->FindChild("child"), child);  // still there until the end of the frame
  Object::Destroy(root);                       // idempotent
  h.Frames(1);
  // There is no "child:first", since the destroy was asked for before any frame ran, and the
  // second Destroy call adds no second pair of hooks.
  EXPECT_EQ(log, (V{"child:wake", "child:enable", "child:disable", "child:destroy"}));
  EXPECT_TRUE(Object::Roots().empty());
}

TEST_F(LifecycleTest, DestroyHooksRunChildrenFirst) {
  Object* root = Object::Create("root");
  root->AddComponent<Probe>("root");
  Object::Create("child", root)->AddComponent<Probe>("child");
  h.Frames(1);
  // Drops the wake, enable and first-frame entries so that only the teardown is compared. Disables
  // go parent first, destroys go child first, and all disables come before the first destroy.
  log.clear();
  Object::Destroy(root);
  h.Frames(1);
  EXPECT_EQ(log, (V{"root:disable", "child:disable", "child:destroy", "root:destroy"}));
}

TEST_F(LifecycleTest, TimedDestroyRunsOnGameTime) {
  Object* o = Object::Create("a");
  Ref<Object> ref = o;
  Object::Destroy(o, 0.5f);
  // 0.45 s is short of the 0.5 s delay, and 0.45 + 0.1 = 0.55 s is past it. The margin on both
  // sides keeps the result from hanging on the exact frame where the delay ends.
  h.Advance(0.45);
  EXPECT_TRUE(ref.isAlive());
  h.Advance(0.1);
  EXPECT_FALSE(ref.isAlive());
}

struct Needed : Component {};
// AddComponent<Needs> reads the Requires alias and puts a Needed on the same object, so the caller
// adds one component and gets two.
struct Needs : Component {
  using Requires = RequiredComponents<Needed>;
};

TEST_F(LifecycleTest, RequiredComponentIsAddedWithItsOwner) {
  Object* o = Object::Create("a");
  o->AddComponent<Needs>();
  EXPECT_NE(o->GetComponent<Needed>(), nullptr);
  EXPECT_EQ(o->GetComponents<Needed>().size(), 1u);
}

TEST_F(LifecycleTest, HierarchyQueries) {
  Object* root = Object::Create("root");
  Object* a = Object::Create("a", root);
  Object* b = Object::Create("b", root);
  Object* c = Object::Create("c", a);
  // Find takes a path relative to the object it is called on and leaves that object's name out,
  // while Path starts at the root and includes it.
  EXPECT_EQ(root->Find("a/c"), c);
  EXPECT_EQ(root->Find("b/c"), nullptr);
  EXPECT_EQ(c->Path(), "root/a/c");
  // The children were a, b. Moving b to the front gives b, a, so a's index goes from 0 to 1.
  b->SetAsFirstSibling();
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(a->siblingIndex(), 1);
  // Reparenting moves c out of a, so "b/c", which gave null above, now resolves.
  c->SetParent(b);
  EXPECT_EQ(root->Find("b/c"), c);
  // Switched off before the probe is added, so the probe never wakes. The flag passed to
  // GetComponentsInChildren then decides whether it is found.
  a->SetActive(false);
  a->AddComponent<Probe>("a");
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(false).size(), 0u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);  // inactive and not woken included
}

// Scene building holds wakes back until every object exists, then the loaded event, then first frames.
TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeLoadedEventAndFirstFrames) {
  // Register only stores the builder; it runs when the scene is loaded.
  Scenes::Register("One", [] {
    Object::Create("x")->AddComponent<Probe>("x");
    Object::Create("y")->AddComponent<Probe>("y");
  });
  Scenes::Register("Two", [] { Object::Create("z")->AddComponent<Probe>("z"); });
  // The event writes into the same log as the probes, so one comparison fixes the order between
  // hooks and event.
  auto sub = Scenes::onLoaded().Subscribe([this](const std::string& n) { log.push_back("loaded:" + n); });
  h.LoadScene("One");
  EXPECT_EQ(log, (V{"x:wake", "x:enable", "y:wake", "y:enable", "loaded:One"}));
  h.Frames(1);
  EXPECT_EQ(log.back(), "y:first");
  log.clear();
  h.LoadScene("Two");
  // The old scene is one batch: every disable, then every destroy, before the new scene exists.
  EXPECT_EQ(log, (V{"x:disable", "y:disable", "x:destroy", "y:destroy", "z:wake", "z:enable", "loaded:Two"}));
  EXPECT_EQ(Scenes::Current(), "Two");
}

// Wakes follow the tree depth first: a whole root subtree, down to the grandchild, comes before
// the next root. "off" is inactive when the held-back wakes run, so it is passed over.
TEST_F(LifecycleTest, NestedSceneObjectsWakeInSceneOrder) {
  Scenes::Register("Nested", [] {
    Object* root = Object::Create("root");
    root->AddComponent<Probe>("root");
    Object* child = Object::Create("child", root);
    child->AddComponent<Probe>("child");
    Object::Create("grandchild", child)->AddComponent<Probe>("grandchild");
    Object* off = Object::Create("off", root);
    off->SetActive(false);
    off->AddComponent<Probe>("off");
    Object::Create("second")->AddComponent<Probe>("second");
  });
  h.LoadScene("Nested");
  EXPECT_EQ(log, (V{"root:wake", "root:enable", "child:wake", "child:enable", "grandchild:wake", "grandchild:enable",
                    "second:wake", "second:enable"}));
  h.Frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "grandchild:first"), 1);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneChangesAndUnknownSceneFails) {
  Scenes::Register("A", [] {
    Object::KeepAcrossScenes(Object::Create("kept"));
    Object::Create("gone");
  });
  Scenes::Register("B", [] {});
  h.LoadScene("A");
  h.LoadScene("B");
  EXPECT_NE(Object::FindAnywhere("kept"), nullptr);
  EXPECT_EQ(Object::FindAnywhere("gone"), nullptr);
  // A failed load returns false and logs an error. The frame that follows shows that no switch was
  // left pending and B stays current.
  EXPECT_FALSE(Scenes::Load("Nope"));
  EXPECT_TRUE(h.Logged(LogLevel::Error, "[Scenes] Cannot load unknown scene \"Nope\""));
  h.Frames(1);
  EXPECT_EQ(Scenes::Current(), "B");
}

TEST_F(LifecycleTest, APrefetchRunsOnlyWhenAskedAndSwitchesNothing) {
  int prefetched = 0;
  Scenes::Register("A", [] { Object::Create("a"); });
  Scenes::Register("B", [] {});
  Scenes::SetPrefetch("A", [&] { ++prefetched; });
  // Asking for a prefetch that was never set, or for an unknown scene, does nothing and leaves the
  // counter at 0.
  Scenes::Prefetch("B");     // none set
  Scenes::Prefetch("Nope");  // unknown
  EXPECT_EQ(prefetched, 0);
  // The callback runs inside this call, with no frame needed.
  Scenes::Prefetch("A");
  EXPECT_EQ(prefetched, 1);
  h.Frames(1);
  EXPECT_EQ(Object::FindAnywhere("a"), nullptr);  // a prefetch builds and switches nothing
  h.LoadScene("A");
  EXPECT_EQ(prefetched, 1);  // nor does a load run it: the builder loads what it uses
  EXPECT_NE(Object::FindAnywhere("a"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadBuildsOverFollowingFrames) {
  Scenes::Register("A", [] { Object::Create("a"); });
  // The returned operation is not done after one frame and is done after the second. An unknown
  // name gives null straight away instead of an operation that fails later.
  auto op = Scenes::LoadAsync("A");
  ASSERT_TRUE(op);
  h.Frames(1);
  EXPECT_FALSE(op->done);
  h.Frames(1);
  EXPECT_TRUE(op->done);
  EXPECT_EQ(Scenes::Current(), "A");
  EXPECT_EQ(Scenes::LoadAsync("Nope"), nullptr);

  Scenes::Register("B", [] {});
  auto first = Scenes::LoadAsync("A");
  // A second request before the first has finished replaces it: the first ends as failed and never
  // as done, and only B completes.
  auto second = Scenes::LoadAsync("B");
  h.Frames(2);
  EXPECT_TRUE(first->failed);
  EXPECT_FALSE(first->done);
  EXPECT_TRUE(second->done);
  EXPECT_FALSE(second->failed);
}

TEST_F(LifecycleTest, DestroyRequestedEventFiresAtOnceForTheSubtree) {
  Object* root = Object::Create("root");
  Object::Create("child", root);
  std::vector<std::string> heard;
  auto sub = Object::onDestroyRequested().Subscribe([&](Object* o) { heard.push_back(o->name()); });
  // No frame runs before the check, so the event must fire inside Destroy, once per object and
  // parent first.
  Object::Destroy(root);
  EXPECT_EQ(heard, (V{"root", "child"}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A phase's hooks run from the list as it was when the phase began: a hook added then waits for
// the next frame, one removed then still runs this once, and a frame run from inside a hook runs
// its own phases whole.
TEST_F(LifecycleTest, PhaseHooksRunFromTheListAsThePhaseBegan) {
  int added = 0, removedRuns = 0, nested = 0, outer = 0;
  // The first hook reads both ids by reference when it runs, so removable can be assigned after
  // that hook is registered.
  int addedId = 0, removable = 0;
  const int first = Engine::AddPhaseHook(FramePhase::AfterUpdate, [&] {
    ++outer;
    // Only the first run changes the list; otherwise each frame would register one more hook.
    if (outer == 1) {
      addedId = Engine::AddPhaseHook(
          FramePhase::AfterUpdate, [&] { ++added; }, 5);
      Engine::RemovePhaseHook(removable);
    }
  });
  removable = Engine::AddPhaseHook(
      FramePhase::AfterUpdate, [&] { ++removedRuns; }, 1);
  const int inner = Engine::AddPhaseHook(FramePhase::Destroy, [&] {
    // The counter goes up before the nested frame starts, so the inner run of this hook sees 1 and
    // does not start another frame.
    if (nested++ == 0) Engine::Frame(1.0 / 60);
  });
  // In this frame's AfterUpdate, outer becomes 1 and the removed hook still runs. Its Destroy
  // phase starts the nested frame, where outer becomes 2 and added becomes 1. The second
  // Engine::Frame below then takes added to 2.
  Engine::Frame(1.0 / 60);
  EXPECT_EQ(removedRuns, 1);  // removed during its phase, it still ran this frame
  EXPECT_EQ(added, 1);        // added during the phase: not in it, but in the nested frame's
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(nested, 2);
  Engine::Frame(1.0 / 60);
  EXPECT_EQ(removedRuns, 1);
  EXPECT_EQ(added, 2);
  // The hooks hold references to this test's locals, so they are taken out before those go. The
  // one in removable was already removed by the first hook.
  for (int id : {first, addedId, inner}) Engine::RemovePhaseHook(id);
}

}  // namespace
}  // namespace platform
