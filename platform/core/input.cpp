/*
 * Turns raw input events, which may arrive from another thread, into state the app can poll for
 * one frame at a time. Events wait in a queue until BeginFrame takes the whole batch, ages the
 * state left by the frame before and replays the batch in arrival order. The polling getters then
 * return that result unchanged until the next BeginFrame or Reset. They take no lock, so they
 * belong on the thread that runs BeginFrame.
 */
#include "platform/core/input.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

struct InputState {
  std::mutex mutex;  // backends may push from an event thread
  std::vector<RawInput> queue;
  std::vector<RawInput> frameEvents;
  std::vector<Touch> touches;
  Vec2 mouse;
  bool mouseHeld = false, mouseDown = false, mouseUp = false, back = false;
  Vec2 scroll;
};

InputState& S() {
  static InputState s;
  return s;
}

}  // namespace

void Input::Push(const RawInput& e) {
  std::lock_guard lock(S().mutex);
  S().queue.push_back(e);
}

const std::vector<Touch>& Input::Touches() { return S().touches; }
int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
Vec2 Input::MousePosition() { return S().mouse; }
bool Input::MouseHeld() { return S().mouseHeld; }
bool Input::MousePressedThisFrame() { return S().mouseDown; }
bool Input::MouseReleasedThisFrame() { return S().mouseUp; }
bool Input::BackPressedThisFrame() { return S().back; }
Vec2 Input::MouseScrollDelta() { return S().scroll; }
const std::vector<RawInput>& Input::FrameEvents() { return S().frameEvents; }

void Input::BeginFrame() {
  InputState& s = S();
  {
    std::lock_guard lock(s.mutex);
    // The swap keeps the lock short and lets both lists reuse their capacity. Events pushed after
    // it wait for the next frame.
    s.frameEvents.swap(s.queue);
    s.queue.clear();
  }
  // Touches that ended last frame leave; the rest turn stationary until moved.
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Only the one-frame flags are cleared; mouseHeld and the mouse position carry over.
  s.mouseDown = s.mouseUp = s.back = false;
  s.scroll = {};
  for (const RawInput& e : s.frameEvents) {
    if (e.kind == RawInputKind::BackKey) {
      s.back = true;
      continue;
    }
    if (e.kind == RawInputKind::Scroll) {
      s.scroll += e.scroll;
      continue;
    }
    // The mouse never enters the touch list. A press and release in one batch leave mouseDown and
    // mouseUp both true and mouseHeld false.
    if (e.pointerId == MousePointerId) {
      s.mouse = e.position;
      if (e.kind == RawInputKind::PointerDown) {
        s.mouseHeld = true;
        s.mouseDown = true;
      }
      if (e.kind == RawInputKind::PointerUp || e.kind == RawInputKind::PointerCancel) {
        if (s.mouseHeld) s.mouseUp = true;
        s.mouseHeld = false;
      }
      continue;
    }
    auto it =
        std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.kind) {
      case RawInputKind::PointerDown:
        if (it == s.touches.end()) s.touches.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
        break;
      case RawInputKind::PointerMove:
        if (it != s.touches.end() && it->phase != TouchPhase::Ended) {
          // Steps add up over the frame: from x = 10, moves to 14 and then 20 give 4 + 6 = 10. The
          // delta must be taken before position is overwritten.
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // A touch that moves in its first frame still reports Began.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        break;
      case RawInputKind::PointerUp:
      case RawInputKind::PointerCancel:
        if (it != s.touches.end()) {
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          it->phase = e.kind == RawInputKind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
      case RawInputKind::BackKey:
      case RawInputKind::Scroll: break;
    }
  }
}

void Input::Reset() {
  InputState& s = S();
  // A backend may be pushing during the reset, so the queue is cleared under its lock.
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  s.frameEvents.clear();
  s.touches.clear();
  s.mouse = {};
  s.mouseHeld = s.mouseDown = s.mouseUp = s.back = false;
  s.scroll = {};
}

}  // namespace platform
