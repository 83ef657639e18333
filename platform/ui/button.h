// Buttons and event triggers: click listeners added and removed in code.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/events.h"

namespace platform {

// A list of listeners called in the order added. Ids stay valid until removed.
template <typename... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;
  int AddListener(Fn fn) {
    int id = nextId_++;
    entries_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  [[nodiscard]] std::size_t listenerCount() const { return entries_.size(); }
  // Calls a copy of the list, so listeners may add or remove listeners.
  void Invoke(Args... args) const {
    auto copy = entries_;
    for (auto& e : copy) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

// Something that can be switched to not interactable (also by a canvas group above it).
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  [[nodiscard]] bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, active, and no canvas group above forbids it.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool isPressed() const { return pressed_; }
  [[nodiscard]] bool isHovered() const { return hovered_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  // Raised on a click of the primary button while interactable.
  [[nodiscard]] ListenerList<>& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& e) override;

 private:
  ListenerList<> onClick_;
};

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

// Calls listeners for pointer events on its object. It handles enter, exit, down, up and click only,
// so drags still reach an enclosing scroll view.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
 public:
  int AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);
  void RemoveListener(int id);
  void RemoveAllListeners();

  void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }

 private:
  void Raise(EventTriggerType type, PointerEventData& e);
  struct Entry {
    int id;
    EventTriggerType type;
    std::function<void(PointerEventData&)> fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace platform
