/*
 * Drives the UI by pushing raw pointer input and stepping the engine, and reads rects back in
 * pixels or canvas units. The single-event calls just queue input, while the gesture helpers run a
 * frame after each stage so that the UI sees the stages apart. Object taps go from a path to an
 * object, to its rect centre, to Tap.
 */
#include "platform/ui/ui_testing.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace platform::UiTesting {

namespace {
void Push(RawInputKind kind, Vec2 p, int id) { Input::Push({kind, id, p}); }
void Frames(int n, double step) {
  for (int i = 0; i < n; ++i) Engine::Frame(step, 0);
}
// The walk goes on to the root and later finds overwrite earlier ones, so nested canvases yield
// the outermost active one.
Canvas* CanvasOf(const Object& obj) {
  Canvas* found = nullptr;
  for (const Object* o = &obj; o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) found = c;
  return found;
}
}  // namespace

void Press(Vec2 s, int id) { Push(RawInputKind::PointerDown, s, id); }
void Move(Vec2 s, int id) { Push(RawInputKind::PointerMove, s, id); }
void Release(Vec2 s, int id) { Push(RawInputKind::PointerUp, s, id); }
void Cancel(Vec2 s, int id) { Push(RawInputKind::PointerCancel, s, id); }

void Tap(Vec2 s, int id, int holdFrames, double step) {
  Press(s, id);
  // At least one frame separates press and release, even for holdFrames of 0.
  Frames(std::max(1, holdFrames), step);
  Release(s, id);
  Frames(1, step);
}

void DragAlong(const std::vector<Vec2>& path, int id, double step) {
  if (path.empty()) return;
  Press(path.front(), id);
  Frames(1, step);
  // A path of one point skips this loop and acts as a tap.
  for (std::size_t i = 1; i < path.size(); ++i) {
    Move(path[i], id);
    Frames(1, step);
  }
  Release(path.back(), id);
  Frames(1, step);
}

void TwoFingers(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1, int steps, double step) {
  Press(a0, 0);
  Press(b0, 1);
  Frames(1, step);
  for (int i = 1; i <= steps; ++i) {
    // Reaches exactly 1 on the last step; with 10 steps, step 3 gives 0.3. With steps of 0 or less
    // the fingers lift at the end points without moving.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Move(Vec2::LerpUnclamped(a0, a1, t), 0);
    Move(Vec2::LerpUnclamped(b0, b1, t), 1);
    Frames(1, step);
  }
  Release(a1, 0);
  Release(b1, 1);
  Frames(1, step);
}

Vec2 CanvasToScreen(const Canvas& canvas, Vec2 p) { return p * canvas.scaleFactor(); }
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 s) { return s / canvas.scaleFactor(); }

Object* FindByPath(std::string_view path) {
  std::string_view first = path.substr(0, path.find('/'));
  for (Object* r : Object::Roots()) {
    if (r->name() != first) continue;
    if (first.size() == path.size()) return r;
    // Several roots may share a name, so a miss here moves on to the next one.
    if (Object* o = r->Find(path.substr(first.size() + 1))) return o;
  }
  return nullptr;
}

Vec2 ScreenCenter(const Object& obj) {
  RectTransform* rt = RectOf(&obj);
  if (!rt) return obj.transform().position().xy();
  auto c = rt->GetWorldCorners();
  return ((c[0] + c[2]) * 0.5f).xy();
}

bool TapObject(const Object& obj, int id, double step) {
  if (!RectOf(&obj)) return false;
  Tap(ScreenCenter(obj), id, 1, step);
  // True means the tap was sent, not that something reacted to it.
  return true;
}

bool TapObject(std::string_view path, int id, double step) {
  Object* o = FindByPath(path);
  return o && TapObject(*o, id, step);
}

CanvasRect RectInCanvas(const Object& obj) {
  CanvasRect out;
  RectTransform* rt = RectOf(&obj);
  if (!rt) return out;
  Canvas* canvas = CanvasOf(obj);
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  out.worldCorners = rt->GetWorldCorners();
  Vec3 c = (out.worldCorners[0] + out.worldCorners[2]) * 0.5f;
  out.center = c.xy() / scale;
  // Edge lengths from corner 0 to its two neighbours, so a rotated rect keeps its own width and
  // height.
  out.size = {Vec3(out.worldCorners[3] - out.worldCorners[0]).Length() / scale,
              Vec3(out.worldCorners[1] - out.worldCorners[0]).Length() / scale};
  return out;
}

}  // namespace platform::UiTesting
