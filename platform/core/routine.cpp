/*
 * Started coroutines are kept as tasks and resumed by frame steps until they end, are stopped or
 * lose their active owner. A wait goes through BeginWait, which records it on the root's task;
 * RunRoutines later tests it, while end-of-frame waits are left to RunEndOfFrameRoutines. Both
 * resume the innermost nested frame. BeginFrameRoutines has to run before a frame's waits begin,
 * since it clears the flag that says rendering is over. Finished tasks stay listed until the list
 * is next purged.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/routines_internal.h"

namespace platform {
namespace Detail {

struct RoutineTask {
  std::uint32_t id = 0;
  Ref<Component> owner;
  // Compared by address only, so a component's tasks can still be matched once owner resolves to
  // null.
  Component* ownerRaw = nullptr;
  std::coroutine_handle<Routine::promise_type> root;
  WaitState wait;
  bool waitBeforeRender = false;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
};

namespace {

struct Scheduler {
  // Held by pointer because promises and running steps keep a task's address while the vector
  // grows.
  std::vector<std::unique_ptr<RoutineTask>> tasks;
  std::uint32_t nextId = 1;
  bool renderDone = false;  // the current frame's render has run
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

RoutineTask* FindTask(std::uint32_t id) {
  for (auto& t : S().tasks)
    if (t->id == id) return t.get();
  return nullptr;
}

void Finish(RoutineTask* t) {
  if (t->root) {
    // Destroying the root frame also destroys any awaited Routine held in it, so nested frames go
    // too.
    t->root.destroy();
    t->root = nullptr;
  }
  t->done = true;
}

void Resume(RoutineTask* t) {
  t->wait = {};
  // While this is set, stop requests only raise a flag, since a coroutine must not be destroyed
  // while it executes; the step runs on to its next suspension and is finished below.
  t->running = true;
  std::coroutine_handle<> h = t->root.promise().innermost;
  h.resume();
  t->running = false;
  if (t->done || t->stopRequested) Finish(t);
}

void Compact() {
  std::erase_if(S().tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->done; });
}

bool WaitOver(const RoutineTask& t, std::int64_t frame) {
  const WaitState& w = t.wait;
  if (frame <= w.sinceFrame) return false;
  switch (w.kind) {
    case WaitKind::None: return true;
    // A 3-frame wait begun in frame 10 ends in frame 13.
    case WaitKind::Frames: return frame >= w.sinceFrame + w.frames;
    case WaitKind::Seconds: return Time::Now(w.clock) >= w.until - Time::Epsilon;
    case WaitKind::Condition: return !w.condition || w.condition();
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

}  // namespace

void BeginWait(std::coroutine_handle<Routine::promise_type> h, WaitState wait) {
  Routine::promise_type* root = h.promise().root;
  root->innermost = h;
  RoutineTask* t = root->task;
  wait.sinceFrame = Time::FrameCount();
  // The value arrives as a duration and becomes a deadline on the chosen clock.
  if (wait.kind == WaitKind::Seconds) wait.until = Time::Now(wait.clock) + wait.until;
  t->wait = std::move(wait);
  t->waitBeforeRender = !S().renderDone;
}

void RunRoutines() {
  Scheduler& s = S();
  std::int64_t frame = Time::FrameCount();
  std::size_t n = s.tasks.size();
  // A step may start routines (appended, not run this pass) or reset the engine (the list shrinks).
  for (std::size_t i = 0; i < n && i < s.tasks.size(); ++i) {
    RoutineTask* t = s.tasks[i].get();
    if (t->done) continue;
    Component* owner = t->owner.Get();
    // An inactive object ends its routines here for good, even those waiting for the end of the
    // frame; a disabled component on an active object keeps them.
    if (!owner || !owner->object().activeInHierarchy()) {
      Finish(t);
      continue;
    }
    if (t->wait.kind == WaitKind::EndOfFrame) continue;
    if (WaitOver(*t, frame)) Resume(t);
  }
  Compact();
}

void RunEndOfFrameRoutines() {
  Scheduler& s = S();
  // Set before resuming, so a step that waits for the end of the frame again counts as asking
  // after the render and is held until the next frame.
  s.renderDone = true;
  std::int64_t frame = Time::FrameCount();
  std::size_t n = s.tasks.size();
  for (std::size_t i = 0; i < n && i < s.tasks.size(); ++i) {
    RoutineTask* t = s.tasks[i].get();
    if (t->done || t->wait.kind != WaitKind::EndOfFrame) continue;
    if (t->wait.sinceFrame == frame && !t->waitBeforeRender) continue;
    Component* owner = t->owner.Get();
    if (!owner || !owner->object().activeInHierarchy()) {
      Finish(t);
      continue;
    }
    Resume(t);
  }
  Compact();
}

void BeginFrameRoutines() { S().renderDone = false; }

void ResetRoutines() {
  // A routine that reset the engine (Engine::Start from its own step) is still on the stack: its
  // task stays, stopped, until its step returns, and is dropped at the next compaction.
  for (auto& t : S().tasks) {
    if (t->running) {
      t->stopRequested = true;
      t->owner = nullptr;
      t->ownerRaw = nullptr;
    } else {
      Finish(t.get());
    }
  }
  std::erase_if(S().tasks, [](const std::unique_ptr<RoutineTask>& t) { return !t->running; });
  S().renderDone = false;
}

std::size_t RoutineCount() {
  std::size_t n = 0;
  for (auto& t : S().tasks)
    if (!t->done) ++n;
  return n;
}

}  // namespace Detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A nested routine hands control straight back to its parent; a root only marks its task done,
  // and Resume destroys the frame once control returns there.
  if (p.continuation) {
    p.root->innermost = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.continuation = parent;
  // With A awaiting B awaiting C, all three share A's promise as root, so a wait in C finds A's
  // task.
  child.root = parent.promise().root;
  child.root->innermost = handle_;
  return handle_;
}

bool RoutineHandle::Running() const {
  Detail::RoutineTask* t = Detail::FindTask(id);
  // False as soon as a stop is requested, even if the current step has not returned.
  return t && !t->done && !t->stopRequested;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.Valid()) return {};
  if (!object_ || !object_->activeInHierarchy() || destroyRequested_) {
    LogWarning("[Engine] Routine not started: \"" + (object_ ? object_->Path() : std::string("?")) + "\" is inactive");
    return {};
  }
  auto& s = Detail::S();
  auto task = std::make_unique<Detail::RoutineTask>();
  task->id = s.nextId++;
  task->owner = this;
  task->ownerRaw = this;
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->root.promise().innermost = task->root;
  Detail::RoutineTask* t = task.get();
  s.tasks.push_back(std::move(task));
  RoutineHandle h{t->id};
  Detail::Resume(t);
  return h;
}

void Component::StopRoutine(RoutineHandle handle) {
  Detail::RoutineTask* t = Detail::FindTask(handle.id);
  if (!t || t->done || t->ownerRaw != this) return;
  if (t->running)
    t->stopRequested = true;
  else
    Detail::Finish(t);
}

void Component::StopAllRoutines() { Lifecycle::StopRoutinesOf(this); }

void Lifecycle::StopRoutinesOf(Component* c) {
  for (auto& t : Detail::S().tasks) {
    if (t->done || t->ownerRaw != c) continue;
    if (t->running)
      t->stopRequested = true;
    else
      Detail::Finish(t.get());
  }
}

}  // namespace platform
