#include "platform/core/engine.h"

#include <algorithm>
#include <memory>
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
  // Shared with the running snapshot, so a hook removed while its phase runs still runs this once.
  std::shared_ptr<std::function<void()>> fn;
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
  // Kept between frames so a warm frame allocates nothing.
  std::vector<std::function<void()>> runningQueue;
  std::vector<std::shared_ptr<std::function<void()>>> running;  // the running phases' snapshots, nested ones stacked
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
  // Hooks may add or remove hooks: run a snapshot of this phase's hooks, taken on top of the
  // snapshots of phases that are running (a hook may run a frame of its own).
  // While something covers the app, its steps run only the hooks that belong to the cover.
  const bool held = e.covered && phase >= FramePhase::Input && phase <= FramePhase::AfterUpdate;
  const std::size_t begin = e.running.size();
  for (auto& h : e.hooks)
    if (h.phase == phase && (!held || h.whileCovered)) e.running.push_back(h.fn);
  const std::size_t end = e.running.size();
  // By index: a nested phase pushes onto the same vector (the functions themselves never move).
  for (std::size_t i = begin; i < end; ++i) {
    std::function<void()>& fn = *e.running[i];
    fn();
  }
  e.running.resize(begin);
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
  // Swapped with a list kept from the last frame, so both keep their capacity.
  std::vector<std::function<void()>> queue = std::move(e.runningQueue);
  queue.clear();
  {
    std::lock_guard lock(e.queueMutex);
    queue.swap(e.mainQueue);
  }
  for (auto& f : queue) f();
  queue.clear();
  e.runningQueue = std::move(queue);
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
  e.hooks.push_back({id, phase, order, std::make_shared<std::function<void()>>(std::move(fn)), whileCovered});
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
