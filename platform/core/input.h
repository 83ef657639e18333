// Raw input as backends deliver it, and the per-frame polling state built from it.
// Positions are screen pixels, origin at the bottom left, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// Pointer ids: touches are finger ids >= 0; the mouse is MousePointerId.
inline constexpr int MousePointerId = -1;

// Scroll is the mouse wheel: `scroll` holds its steps (x right, y up), `position` the mouse.
enum class RawInputKind { PointerDown, PointerMove, PointerUp, PointerCancel, BackKey, Scroll };

struct RawInput {
  constexpr RawInput() = default;
  constexpr RawInput(RawInputKind k, int id, Vec2 pos, Vec2 wheel = {})
      : kind(k), pointerId(id), position(pos), scroll(wheel) {}
  RawInputKind kind = RawInputKind::PointerMove;
  int pointerId = 0;  // finger id >= 0, or MousePointerId
  Vec2 position;      // screen pixels, bottom-left origin
  Vec2 scroll;        // Scroll only: wheel steps this event
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Polling view of one frame's input. Built by the engine at the input step.
class Input {
 public:
  // Backends (and the harness) queue raw events; they take effect at the next frame's input step.
  static void Push(const RawInput& e);

  // Touches in begin order. Ended and cancelled touches are listed for the frame they ended in.
  [[nodiscard]] static const std::vector<Touch>& Touches();
  [[nodiscard]] static int TouchCount();
  [[nodiscard]] static Vec2 MousePosition();
  [[nodiscard]] static bool MouseHeld();
  [[nodiscard]] static bool MousePressedThisFrame();
  [[nodiscard]] static bool MouseReleasedThisFrame();
  [[nodiscard]] static bool BackPressedThisFrame();
  // Wheel steps this frame (x right, y up).
  [[nodiscard]] static Vec2 MouseScrollDelta();
  // Events drained at this frame's input step, in arrival order (the UI event system reads them).
  [[nodiscard]] static const std::vector<RawInput>& FrameEvents();

  // Engine use: drains the queue into this frame's state.
  static void BeginFrame();
  static void Reset();
};

}  // namespace platform
