// Pointer events: hit tests of canvas graphics and the press, release, enter, exit, click and drag
// events that touches (finger ids >= 0) and the mouse (MousePointerId) produce on UI objects.
//
// Rules (the event system applies them at the input step, after the polling state is built):
// - Hit tests take active, enabled, touch-catching graphics of canvases with a GraphicRaycaster;
//   topmost by canvas sort order, then by draw order; the rect test goes through the inverse
//   transform (rotation and scale count, edges inclusive, scale 0 is never hit); alpha is ignored;
//   masks and rect masks above the graphic must contain the point; a canvas group that does not
//   block raycasts hides its subtree.
// - Press, release, click and drag events go to every handler component on the target object; the
//   target is the nearest object, from the hit object up, that has a handler of that kind.
//   Enter and exit go to every object entered or left (the hit object and its ancestors).
// - A new touch gets enter before press in the same frame. Release goes to the pressed object
//   wherever the finger lifts; click follows when the finger lifts over the pressed object and no
//   drag took the press. Hover is re-evaluated every frame for every active pointer, so a moving
//   element can produce an exit under a still finger; a lifted touch exits everything it hovered.
// - Drag begins once the pointer is DragThreshold pixels from where it pressed (at most one drag
//   event per pointer per frame). When the drag target is not the pressed object (a button inside
//   a scroll view), the pressed object gets its release at once and loses its click.
#pragma once
#include <map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {

class Graphic;
class Canvas;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer's state, handed to every handler. Positions are screen pixels (bottom-left origin).
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;  // every touch is the primary button
  Vec2 position;
  Vec2 delta;  // since the last frame
  Vec2 pressPosition;
  Vec2 scrollDelta;
  bool pressed = false;  // the finger is down / the mouse button held
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  Ref<Object> pointerEnter;  // hovered object (the hit object)
  Ref<Object> pointerPress;  // object that took the press (down or click handler)
  Ref<Object> lastPress;
  Ref<Object> rawPointerPress;  // hit object at the press
  Ref<Object> pointerDrag;      // nearest drag handler from the pressed hit
  Ref<Object> currentHit;       // hit object at the current position
  std::vector<Ref<Object>> hovered;

  [[nodiscard]] bool IsTouch() const { return pointerId >= 0; }
  [[nodiscard]] bool IsPointerMoving() const { return delta.SqrLength() > 0; }
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

struct RaycastResult {
  Object* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  int sortOrder = 0;
  int depth = 0;
};

class EventSystem : public Component {
 public:
  // Pixels a pointer must move from its press before a drag begins.
  static constexpr float DefaultDragThreshold = 10;
  float dragThreshold = DefaultDragThreshold;

  ~EventSystem() override;

  // The active event system (the first enabled one), or null.
  [[nodiscard]] static EventSystem* Current();
  // The current one, creating "EventSystem" in the current scene when there is none.
  static EventSystem* EnsureExists();

  // Every graphic under the screen point, topmost first.
  [[nodiscard]] static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // The topmost hit object, or null.
  [[nodiscard]] static Object* RaycastTop(Vec2 screenPoint);

  // The state of a pointer seen by this system (null when unknown or lifted).
  [[nodiscard]] const PointerEventData* Pointer(int pointerId) const;
  // True when the pointer hovers a UI object.
  [[nodiscard]] bool IsPointerOverObject(int pointerId = MousePointerId) const;

  // Engine use: turns this frame's raw input into events (the input step).
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(PointerEventData& p);
  void Release(PointerEventData& p, bool cancelled);
  void Hover(PointerEventData& p);
  void Drag(PointerEventData& p);
  std::map<int, PointerEventData> pointers_;
  // Process's lists, kept between frames so a warm frame allocates nothing.
  std::vector<std::pair<int, bool>> pending_;  // pointer id, moved this frame
  std::vector<int> ids_;
  bool mouseSeen_ = false;
};

// Sends an event kind to every handler on one object (active and enabled only); false when none.
namespace PointerEvents {
bool SendDown(Object* target, PointerEventData& e);
bool SendUp(Object* target, PointerEventData& e);
bool SendClick(Object* target, PointerEventData& e);
}  // namespace PointerEvents

}  // namespace platform
