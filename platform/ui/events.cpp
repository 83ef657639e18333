/*
 * Turns the frame's raw pointer and scroll input into handler calls on UI objects. Process applies
 * each event to a per-pointer record: Hover raycasts and sends exit and enter, Press stores which
 * objects take the press and a possible drag, and Drag and Release work from those stored choices.
 * Calls go through Execute, which reaches the handlers of one object, often after HandlerObject
 * has found the nearest object upward that has one. Handlers may change the scene between steps,
 * so the records hold Refs that are read again after calls.
 */
#include "platform/ui/events.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"

namespace platform {

namespace {

// Enabled systems in the order they were enabled. Current takes the first active one, so a system
// that is disabled and enabled again goes to the back.
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}

template <typename H>
bool IsHandler(const std::unique_ptr<Component>& c) {
  return dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && c->isAlive();
}

template <typename H>
bool HasHandler(const Object* target) {
  if (!target || !target->isAlive() || !target->activeInHierarchy()) return false;
  return std::ranges::any_of(target->components(), IsHandler<H>);
}

// Lists of handlers kept between events, one per nesting level (a handler may send events of its
// own), so dispatching allocates nothing once warm.
struct HandlerLists {
  std::vector<std::vector<Ref<Component>>> lists;
  // Index of the first free list. A handler running from lists[0] that sends an event of its own
  // fills lists[1], leaving the list its caller is still walking untouched.
  std::size_t depth = 0;
};
HandlerLists& Lists() {
  static HandlerLists l;  // main thread only
  return l;
}

// Sends to every active, enabled handler of H on target, collected first so handlers may change
// the object; false when there was none.
template <typename H>
bool Execute(Object* target, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  // Also covers a null, dead or inactive target, so callers can pass the result of Ref::Get
  // without checking it.
  if (!HasHandler<H>(target)) return false;
  HandlerLists& l = Lists();
  if (l.lists.size() <= l.depth) l.lists.emplace_back();
  const std::size_t level = l.depth++;
  // Refs instead of raw pointers: a component that an earlier handler destroyed or disabled is
  // skipped when its turn comes.
  std::vector<Ref<Component>>& handlers = l.lists[level];
  handlers.clear();
  for (const auto& c : target->components())
    if (IsHandler<H>(c)) handlers.emplace_back(c.get());
  // By index: a nested event may grow the outer vector of lists.
  for (std::size_t i = 0; i < l.lists[level].size(); ++i)
    if (Component* c = l.lists[level][i].Get(); c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*fn)(e);
  l.lists[level].clear();
  --l.depth;
  return true;
}

// The search starts at from itself and goes up through the parents; a null from gives null.
template <typename H>
Object* HandlerObject(Object* from) {
  for (Object* o = from; o; o = o->parent())
    if (HasHandler<H>(o)) return o;
  return nullptr;
}

// Only the nearest object with a handler gets the event; it does not travel on to further
// ancestors.
template <typename H>
Object* ExecuteHierarchy(Object* from, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
  Object* target = HandlerObject<H>(from);
  if (target) Execute<H>(target, e, fn);
  return target;
}

// Walks from the graphic up to the top of the hierarchy; one refusal is enough to reject the
// point. A group with ignoreParentGroups still has its own blocksRaycasts checked, then switches
// off the groups met after it. Masks are checked all the way up regardless.
bool PassesFilters(const Graphic& g, Vec2 sp) {
  bool ignoreParentGroups = false;
  for (const Object* o = &g.object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
        if (!ignoreParentGroups) {
          if (!group->blocksRaycasts()) return false;
          if (group->ignoreParentGroups()) ignoreParentGroups = true;
        }
      } else if (auto* m = dynamic_cast<Mask*>(c.get())) {
        if (!m->IsRaycastLocationValid(sp)) return false;
      } else if (auto* rm = dynamic_cast<RectMask2D*>(c.get())) {
        if (!rm->IsRaycastLocationValid(sp)) return false;
      }
    }
  }
  return true;
}

// Tries a, then each of its parents, until b is a child of one. Null means nothing is shared,
// which makes the loops in Hover run to the top of the hierarchy.
Object* CommonRoot(Object* a, Object* b) {
  if (!a || !b) return nullptr;
  for (Object* x = a; x; x = x->parent())
    if (b->IsChildOf(x)) return x;
  return nullptr;
}

}  // namespace

namespace PointerEvents {
// These three reach handlers on t itself only, with no search through its parents.
bool SendDown(Object* t, PointerEventData& e) {
  return Execute<PointerDownHandler>(t, e, &PointerDownHandler::OnPointerDown);
}
bool SendUp(Object* t, PointerEventData& e) { return Execute<PointerUpHandler>(t, e, &PointerUpHandler::OnPointerUp); }
bool SendClick(Object* t, PointerEventData& e) {
  return Execute<PointerClickHandler>(t, e, &PointerClickHandler::OnPointerClick);
}
}  // namespace PointerEvents

EventSystem::~EventSystem() { std::erase(Systems(), this); }

EventSystem* EventSystem::Current() {
  for (EventSystem* s : Systems())
    if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

EventSystem* EventSystem::EnsureExists() {
  // A disabled system does not count as current, so a new one is created beside it.
  if (EventSystem* s = Current()) return s;
  Object* o = Object::Create("EventSystem");
  return o->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
  if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Systems(), this);
  // Presses, drags and hovers in progress are dropped without up, end-drag or exit calls.
  pointers_.clear();
}

namespace {

// Every graphic under the screen point into out (when given), topmost first; the topmost's object.
Object* Raycast(Vec2 sp, std::vector<RaycastResult>* out) {
  // The canvases are copied (updating a canvas's order may run layout, which may enable or
  // disable canvases) into a list kept between calls; a nested raycast takes its own.
  static std::vector<Canvas*> kept;  // main thread only
  // Set while the outermost raycast walks kept. A nested call sees it and fills own, and only the
  // outermost call clears it.
  static bool busy = false;
  std::vector<Canvas*> own;
  std::vector<Canvas*>& canvases = busy ? own : kept;
  const bool outer = !busy;
  busy = true;
  Canvas::RootCanvases(canvases);
  Object* top = nullptr;
  // Canvases come sorted by ascending sort order and graphics bottom first, so both are walked
  // backwards to meet the topmost first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    if (canvas->drawsToTarget()) continue;  // drawn off screen: nothing of it is under a finger
    bool hasRaycaster = false;
    for (const auto& c : canvas->object().components())
      if (auto* r = dynamic_cast<GraphicRaycaster*>(c.get()); r && r->isAlive() && r->isActiveAndEnabled())
        hasRaycaster = true;
    if (!hasRaycaster) continue;
    const auto& graphics = canvas->graphicsInOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget() || graphic->depth() < 0) continue;
      if (!RectUtility::ContainsScreenPoint(graphic->rectTransform(), sp)) continue;
      if (!graphic->IsRaycastLocationValid(sp) || !PassesFilters(*graphic, sp)) continue;
      if (!top) top = &graphic->object();
      if (!out) break;
      out->push_back({&graphic->object(), graphic, canvas, canvas->sortOrder(), graphic->depth()});
    }
    // The break above leaves only this canvas's graphics; without this one, lower canvases would
    // still be searched after the top hit is known.
    if (top && !out) break;
  }
  if (outer) busy = false;
  return top;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 sp) {
  std::vector<RaycastResult> out;
  (void)Raycast(sp, &out);
  return out;
}

Object* EventSystem::RaycastTop(Vec2 sp) { return Raycast(sp, nullptr); }

// The record goes away when a lifted touch is dropped at the end of Process or the system is
// disabled, so the pointer must not be kept.
const PointerEventData* EventSystem::Pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverObject(int id) const {
  const PointerEventData* p = Pointer(id);
  return p && p->pointerEnter.Get() != nullptr;
}

// Exits and enters only the part of the hierarchy that differs. Moving from A/B/C to A/B/D finds B
// as the common root, so C gets exit and D gets enter, while A and B stay hovered.
void EventSystem::Hover(PointerEventData& p) {
  Object* target = RaycastTop(p.position);
  p.currentHit = target;
  Object* current = p.pointerEnter.Get();
  if (!target || !current) {
    // With no target, or when the entered object is gone, everything still listed is exited. The
    // list is copied and cleared first, so handlers already see it empty.
    auto hovered = p.hovered;
    p.hovered.clear();
    for (auto& h : hovered) Execute<PointerExitHandler>(h.Get(), p, &PointerExitHandler::OnPointerExit);
    if (!target) {
      p.pointerEnter.Reset();
      return;
    }
  }
  current = p.pointerEnter.Get();
  if (current == target) return;
  Object* root = CommonRoot(current, target);
  for (Object* o = current; o && o != root; o = o->parent()) {
    std::erase_if(p.hovered, [o](const Ref<Object>& r) { return r == o; });
    Execute<PointerExitHandler>(o, p, &PointerExitHandler::OnPointerExit);
  }
  p.pointerEnter = target;
  for (Object* o = target; o && o != root; o = o->parent()) {
    Execute<PointerEnterHandler>(o, p, &PointerEnterHandler::OnPointerEnter);
    p.hovered.emplace_back(o);
  }
}

void EventSystem::Press(PointerEventData& p) {
  p.pressed = true;
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  // Reset before the potential-drag call below: a handler that clears it there lets the drag begin
  // on the first move, whatever the distance.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  Hover(p);  // enter before press
  Object* hit = p.currentHit.Get();
  // The object that handles down owns the press even if it has no click handler. If a child
  // handles only down and its parent handles click, the child is stored and Release sends no click
  // to the parent.
  Object* pressed = ExecuteHierarchy<PointerDownHandler>(hit, p, &PointerDownHandler::OnPointerDown);
  if (!pressed) pressed = HandlerObject<PointerClickHandler>(hit);
  double now = Time::RealTime();
  if (pressed && p.lastPress == pressed) {
    // The time runs from press to press. Presses on one object at 1.0, 1.2 and 1.6 seconds count
    // 1, 2 and 1, because the last gap of 0.4 is not under 0.3.
    p.clickCount = now - p.clickTime < 0.3 ? p.clickCount + 1 : 1;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = pressed;
  p.lastPress = pressed;
  p.rawPointerPress = hit;
  p.pointerDrag = HandlerObject<DragHandler>(hit);
  if (Object* d = p.pointerDrag.Get())
    Execute<InitializePotentialDragHandler>(d, p, &InitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& p, bool cancelled) {
  Object* hit = RaycastTop(p.position);
  p.currentHit = hit;
  Object* pressed = p.pointerPress.Get();
  Execute<PointerUpHandler>(pressed, p, &PointerUpHandler::OnPointerUp);
  Object* clickTarget = HandlerObject<PointerClickHandler>(hit);
  // A click needs the release to resolve to the same object as the press. A drag whose handler is
  // the pressed object itself leaves eligibleForClick set, so letting go over that object clicks
  // it and sends no drop.
  if (!cancelled && pressed && pressed == clickTarget && p.eligibleForClick) {
    Execute<PointerClickHandler>(pressed, p, &PointerClickHandler::OnPointerClick);
  } else if (p.pointerDrag.Get() && p.dragging) {
    ExecuteHierarchy<DropHandler>(hit, p, &DropHandler::OnDrop);
  }
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  // Sent after up and drop, with dragging and pointerDrag still set so the handler can read them;
  // they are cleared afterwards.
  if (Object* d = p.pointerDrag.Get(); d && p.dragging) Execute<EndDragHandler>(d, p, &EndDragHandler::OnEndDrag);
  p.dragging = false;
  p.pointerDrag.Reset();
  p.pressed = false;
}

void EventSystem::Drag(PointerEventData& p) {
  Object* d = p.pointerDrag.Get();
  if (!p.pressed || !p.IsPointerMoving() || !d) return;
  // Squared lengths are compared, which avoids a root. With a threshold of 10, a press at (100,
  // 100) and a pointer at (106, 108) give 36 + 64 = 100, which just starts the drag. The first
  // OnDrag follows in the same call.
  if (!p.dragging &&
      (!p.useDragThreshold || (p.pressPosition - p.position).SqrLength() >= dragThreshold * dragThreshold)) {
    Execute<BeginDragHandler>(d, p, &BeginDragHandler::OnBeginDrag);
    p.dragging = true;
  }
  if (!p.dragging) return;
  // The drag takes the press away from a different object, such as a button inside a draggable
  // list: the button gets up now and no click on release.
  if (Object* pressed = p.pointerPress.Get(); pressed != d) {
    Execute<PointerUpHandler>(pressed, p, &PointerUpHandler::OnPointerUp);
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
  }
  if (Object* dd = p.pointerDrag.Get()) Execute<DragHandler>(dd, p, &DragHandler::OnDrag);
}

void EventSystem::Process() {
  // Which pointers moved this frame: a few pointers at most, in a list kept between frames.
  pending_.clear();
  // Finds or adds the pointer's flag. The reference points into pending_, which may grow on the
  // next call, so it is used at once.
  auto moved = [this](int id) -> bool& {
    for (auto& [pointer, m] : pending_)
      if (pointer == id) return m;
    return pending_.emplace_back(id, false).second;
  };
  for (const RawInput& e : Input::FrameEvents()) {
    if (e.kind == RawInputKind::BackKey) continue;
    if (e.kind == RawInputKind::Scroll) {
      // The wheel goes to the nearest scroll handler under the mouse.
      PointerEventData& m = pointers_[MousePointerId];
      m.pointerId = MousePointerId;
      m.position = e.position;
      m.scrollDelta = e.scroll;
      ExecuteHierarchy<ScrollHandler>(RaycastTop(m.position), m, &ScrollHandler::OnScroll);
      m.scrollDelta = {};
      continue;
    }
    // Until the first mouse pointer event, the mouse is left out of the hover pass below, even if
    // scrolling has already created its record.
    if (e.pointerId == MousePointerId) mouseSeen_ = true;
    PointerEventData& p = pointers_[e.pointerId];
    p.pointerId = e.pointerId;
    switch (e.kind) {
      case RawInputKind::PointerDown:
        if (p.pressed) break;
        if (p.IsTouch()) p.delta = {};
        p.position = e.position;
        Press(p);
        // Movement from before the press must not count towards a drag.
        moved(e.pointerId) = false;
        break;
      case RawInputKind::PointerMove:
        // Added before position is overwritten. Moves of (3, 0) and (2, 0) in one frame become a
        // single drag with delta (5, 0).
        p.delta += e.position - p.position;
        p.position = e.position;
        moved(e.pointerId) = true;
        break;
      case RawInputKind::PointerUp:
      case RawInputKind::PointerCancel:
        if (!p.pressed) {
          p.position = e.position;
          break;
        }
        if (!(e.position == p.position)) {
          p.delta += e.position - p.position;
          p.position = e.position;
          moved(e.pointerId) = true;
        }
        // Movement still waiting for the end-of-frame pass is delivered now, so the last drag
        // comes before the release. Clearing the flag and delta afterwards keeps it from being
        // sent twice.
        if (moved(e.pointerId)) {
          Hover(p);
          Drag(p);
        }
        moved(e.pointerId) = false;
        p.delta = {};
        Release(p, e.kind == RawInputKind::PointerCancel);
        if (p.IsTouch()) {
          // A lifted touch leaves everything it hovered.
          auto hovered = p.hovered;
          p.hovered.clear();
          p.pointerEnter.Reset();
          for (auto& h : hovered) Execute<PointerExitHandler>(h.Get(), p, &PointerExitHandler::OnPointerExit);
        }
        break;
      case RawInputKind::BackKey:
      case RawInputKind::Scroll: break;
    }
  }
  // Every active pointer: hover again (things may have moved under it), then at most one drag.
  ids_.clear();
  // The ids are copied and looked up again because handlers run during the loop and may change
  // pointers_; OnDisable, for one, empties it.
  for (auto& [id, p] : pointers_) ids_.push_back(id);
  for (int id : ids_) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) continue;
    PointerEventData& p = it->second;
    bool active = p.IsTouch() ? p.pressed : mouseSeen_;
    if (!active) continue;
    Hover(p);
    if (moved(id)) Drag(p);
    p.delta = {};
  }
  // Lifted touches are forgotten, while the mouse record stays and carries its hover and click
  // count into later frames.
  std::erase_if(pointers_, [](const auto& kv) { return kv.second.IsTouch() && !kv.second.pressed; });
}

}  // namespace platform
