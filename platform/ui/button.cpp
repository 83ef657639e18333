/*
 * Tracks press and hover state from pointer events, turns left clicks into listener calls, and
 * sends trigger events to listeners registered by type. A press on a Selectable is recorded even
 * while it is not interactable; Button checks interactability only when the click arrives.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas.h"

namespace platform {

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableOf(object());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerButton::Left) pressed_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerButton::Left) pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }
void Selectable::OnDisable() { pressed_ = hovered_ = false; }

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  onClick_.Invoke();
}

int EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  int id = nextId_++;
  entries_.push_back({id, type, std::move(fn)});
  return id;
}

void EventTrigger::RemoveListener(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}
void EventTrigger::RemoveAllListeners() { entries_.clear(); }

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
  // Iterates a copy, so a callback may add or remove listeners; one removed midway is still called
  // this time.
  auto copy = entries_;
  for (auto& entry : copy)
    if (entry.type == type) entry.fn(e);
}

}  // namespace platform
