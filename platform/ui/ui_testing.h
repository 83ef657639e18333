// Test and headless-runner helpers for UI: pointer input at screen or canvas points and rect reads
// in canvas units. Input pushed here takes effect at the next frame's input step, exactly like a
// backend's; the helpers that step frames run Engine::Frame with a fixed step.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/ui/canvas.h"

namespace platform::UiTesting {

inline constexpr double DefaultStep = 1.0 / 60.0;

// Raw pointer events (screen pixels, bottom-left origin); no frame is run.
void Press(Vec2 screen, int pointerId = 0);
void Move(Vec2 screen, int pointerId = 0);
void Release(Vec2 screen, int pointerId = 0);
void Cancel(Vec2 screen, int pointerId = 0);

// Press, run holdFrames frames, release, run one frame.
void Tap(Vec2 screen, int pointerId = 0, int holdFrames = 1, double step = DefaultStep);
// Press at path[0], one move per frame through the rest, release at the end (one frame each).
void DragAlong(const std::vector<Vec2>& path, int pointerId = 0, double step = DefaultStep);
// Two fingers (ids 0 and 1) from a0/b0 to a1/b1 in `steps` frames, then lifted.
void TwoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, int steps = 10, double step = DefaultStep);

// Canvas units (from the canvas's bottom-left corner) <-> screen pixels.
[[nodiscard]] Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint);
[[nodiscard]] Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screen);

// A root object's path ("Root/Child/Grandchild"), or null.
[[nodiscard]] Object* FindByPath(std::string_view path);
// Taps the centre of the object's rect; false when it is not found or has no rect.
bool TapObject(std::string_view path, int pointerId = 0, double step = DefaultStep);
bool TapObject(const Object& obj, int pointerId = 0, double step = DefaultStep);

// An object's rect in its root canvas's units: centre from the canvas's bottom-left corner, size
// (the world size over the canvas scale) and the four world corners (screen pixels).
struct CanvasRect {
  Vec2 center;
  Vec2 size;
  std::array<Vec3, 4> worldCorners;
};
[[nodiscard]] CanvasRect RectInCanvas(const Object& obj);
// The centre of an object's rect in screen pixels.
[[nodiscard]] Vec2 ScreenCenter(const Object& obj);

}  // namespace platform::UiTesting
