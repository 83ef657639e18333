// The engine: one frame function and the hooks modules plug into it.
//
// One frame, in order (FramePhase):
//   1. MainThreadQueue  work posted from other threads (ads SDK callbacks)
//   2. Input            raw events become polling state and pointer events (press handlers
//                       run here, before any per-frame step of the same frame)
//   3. FirstFrame       OnFirstFrame of components enabled since the last frame
//   4. Update           OnUpdate
//   5. Tweens           delayed calls, then the tween manager
//   6. Routines         routines resumed (tweens first: a routine's step may overwrite a tween's)
//   7. AfterUpdate      OnAfterUpdate (layout fitters)
//   8. Layout           canvas layout and mesh rebuild
//   9. Render           draw and present; routines waiting for the end of the frame resume after it
//  10. Destroy          deferred and timed destruction
//  11. SceneSwitch      pending scene loads
// A routine that waits one frame resumes at the next frame's Routines step, after this frame's render.
#pragma once
#include <functional>
#include <string>

namespace platform {

enum class FramePhase {
  MainThreadQueue,
  Input,
  FirstFrame,
  Update,
  Tweens,
  Routines,
  AfterUpdate,
  Layout,
  Render,
  Destroy,
  SceneSwitch
};

class Engine {
 public:
  // Resets every engine service, destroys all objects, then runs the engine-start hooks.
  // Registered scenes, phase hooks and start hooks are kept.
  static void Start();
  // Destroys every object (disable and destroy hooks run).
  static void Shutdown();
  // Runs one frame of realDelta seconds; the game delta is capped at gameDeltaCap (0: none).
  static void Frame(double realDelta, float gameDeltaCap = 0);

  // A module hook for a phase; hooks of one phase run in order, then insertion order. Returns an id.
  // whileCovered: the hook belongs to a cover and also runs while the app is covered.
  static int AddPhaseHook(FramePhase phase, std::function<void()> fn, int order = 0, bool whileCovered = false);
  // Something the app cannot see through covers the screen (an interstitial ad). Until it is
  // uncovered the frame still drains the main-thread queue, reads input, lays out, renders,
  // destroys and switches scenes, but runs no first-frame, update, tween, timer, routine or
  // after-update step and no hook of the input to after-update phases (touches reach nothing
  // but whileCovered hooks). Engine::Start uncovers.
  static void SetCovered(bool covered);
  [[nodiscard]] static bool Covered();
  static void RemovePhaseHook(int id);
  // Static resets of services, run by Start (and by the harness before every test). Same name replaces.
  static void AddStartHook(std::string name, std::function<void()> fn);
  // Thread-safe: runs fn on the main thread at the next frame's first step.
  static void RunOnMainThread(std::function<void()> fn);
  [[nodiscard]] static bool InFrame();
  [[nodiscard]] static FramePhase CurrentPhase();
};

}  // namespace platform
