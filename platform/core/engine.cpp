#include "platform/core/engine.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/lifecycle.h"
#include "platform/core/routines_internal.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/timers.h"

namespace platform {
namespace {

struct PhaseHook {
  int id;
  FramePhase phase;
  int order;
  std::function<void()> fn;
  bool whileCovered = false;
};

struct StartHook {
  std::string name;
  std::function<void()> fn;
};

struct EngineState {
  std::vector<PhaseHook> hooks;  // sorted by phase, order, id
  std::vector<StartHook> startHooks;
  int nextHookId = 1;
  std::mutex queueMutex;
  std::vector<std::function<void()>> mainQueue;
  bool inFrame = false;
  bool covered = false;
  FramePhase phase = FramePhase::MainThreadQueue;
};

EngineState& E() {
  static EngineState e;
  return e;
}

void RunHooks(FramePhase phase) {
  EngineState& e = E();
  e.phase = phase;
  // Hooks may add hooks; iterate over a snapshot of this phase's ids.
  std::vector<std::function<void()>*> fns;
  // While something covers the app, its steps run only the hooks that belong to the cover.
  const bool held = e.covered && phase >= FramePhase::Input && phase <= FramePhase::AfterUpdate;
  for (auto& h : e.hooks)
    if (h.phase == phase && (!held || h.whileCovered)) fns.push_back(&h.fn);
  if (fns.empty()) return;
  std::vector<std::function<void()>> copy;
  copy.reserve(fns.size());
  for (auto* f : fns) copy.push_back(*f);
  for (auto& f : copy) f();
}

}  // namespace

void Engine::Start() {
  Shutdown();
  Detail::ResetRoutines();
  Timers::Reset();
  Time::Reset();
  Input::Reset();
  Scenes::Reset(true);
  Lifecycle::Reset();
  E().covered = false;
  {
    std::lock_guard lock(E().queueMutex);
    E().mainQueue.clear();
  }
  auto hooks = E().startHooks;
  for (auto& h : hooks) h.fn();
}

void Engine::Shutdown() {
  Lifecycle::DestroyAll();
  Detail::ResetRoutines();
  Timers::Reset();
}

void Engine::Frame(double realDelta, float gameDeltaCap) {
  EngineState& e = E();
  e.inFrame = true;
  Time::Advance(realDelta, gameDeltaCap);
  Detail::BeginFrameRoutines();

  e.phase = FramePhase::MainThreadQueue;
  std::vector<std::function<void()>> queue;
  {
    std::lock_guard lock(e.queueMutex);
    queue.swap(e.mainQueue);
  }
  for (auto& f : queue) f();
  RunHooks(FramePhase::MainThreadQueue);

  e.phase = FramePhase::Input;
  Input::BeginFrame();
  RunHooks(FramePhase::Input);

  // A cover (an interstitial ad on screen) holds the app: no first frames, updates, tweens,
  // delayed calls or routines; the phases' cover hooks still run.
  const bool held = e.covered;
  e.phase = FramePhase::FirstFrame;
  if (!held) Lifecycle::RunFirstFrames();
  RunHooks(FramePhase::FirstFrame);

  e.phase = FramePhase::Update;
  if (!held) Lifecycle::RunUpdates();
  RunHooks(FramePhase::Update);

  e.phase = FramePhase::Tweens;
  if (!held) Timers::Update();
  RunHooks(FramePhase::Tweens);

  e.phase = FramePhase::Routines;
  if (!held) Detail::RunRoutines();
  RunHooks(FramePhase::Routines);

  e.phase = FramePhase::AfterUpdate;
  if (!held) Lifecycle::RunAfterUpdates();
  RunHooks(FramePhase::AfterUpdate);

  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Render);
  Detail::RunEndOfFrameRoutines();

  e.phase = FramePhase::Destroy;
  if (!held) Lifecycle::ProcessTimedDestroys();
  Lifecycle::ProcessDestroys();
  RunHooks(FramePhase::Destroy);

  e.phase = FramePhase::SceneSwitch;
  Scenes::ProcessSwitch();
  RunHooks(FramePhase::SceneSwitch);
  e.inFrame = false;
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> fn, int order, bool whileCovered) {
  EngineState& e = E();
  int id = e.nextHookId++;
  e.hooks.push_back({id, phase, order, std::move(fn), whileCovered});
  std::stable_sort(e.hooks.begin(), e.hooks.end(), [](const PhaseHook& a, const PhaseHook& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.order < b.order;
  });
  return id;
}

void Engine::SetCovered(bool covered) { E().covered = covered; }
bool Engine::Covered() { return E().covered; }

void Engine::RemovePhaseHook(int id) {
  std::erase_if(E().hooks, [id](const PhaseHook& h) { return h.id == id; });
}

void Engine::AddStartHook(std::string name, std::function<void()> fn) {
  auto& hooks = E().startHooks;
  for (auto& h : hooks)
    if (h.name == name) {
      h.fn = std::move(fn);
      return;
    }
  hooks.push_back({std::move(name), std::move(fn)});
}

void Engine::RunOnMainThread(std::function<void()> fn) {
  std::lock_guard lock(E().queueMutex);
  E().mainQueue.push_back(std::move(fn));
}

bool Engine::InFrame() { return E().inFrame; }
FramePhase Engine::CurrentPhase() { return E().phase; }

}  // namespace platform
