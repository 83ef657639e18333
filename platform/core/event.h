// Events with RAII subscriptions. Raising works on a copy of the listener list, so a
// listener may subscribe or unsubscribe (itself or others) while the event is raised;
// a listener removed during a raise is not called afterwards in that raise.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Unsubscribes when destroyed or reset. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  [[nodiscard]] bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The listener stays until the returned subscription is destroyed.
  [[nodiscard]] Subscription Subscribe(Listener fn) {
    auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
    state_->entries.push_back(entry);
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weak, weakEntry] {
      auto s = weak.lock();
      auto e = weakEntry.lock();
      if (!s || !e) return;
      e->live = false;
      std::erase(s->entries, e);
    });
  }

  // Adds a listener that lives as long as the event (for static services' own wiring).
  void SubscribeForever(Listener fn) { state_->entries.push_back(std::make_shared<Entry>(Entry{std::move(fn), true})); }

  void Raise(Args... args) const {
    // The copy goes on a list kept per thread, nested raises stacked above it, so raising
    // allocates nothing once warm.
    thread_local std::vector<std::shared_ptr<Entry>> snapshots;
    const std::size_t begin = snapshots.size();
    snapshots.insert(snapshots.end(), state_->entries.begin(), state_->entries.end());
    const std::size_t end = snapshots.size();
    struct Pop {
      std::size_t to;
      ~Pop() { snapshots.resize(to); }
    } pop{begin};
    // By index: a nested raise may grow the list (the entries themselves never move).
    for (std::size_t i = begin; i < end; ++i)
      if (Entry& e = *snapshots[i]; e.live) e.fn(args...);
  }

  [[nodiscard]] std::size_t ListenerCount() const { return state_->entries.size(); }
  void Clear() {
    for (auto& e : state_->entries) e->live = false;
    state_->entries.clear();
  }

 private:
  struct Entry {
    Listener fn;
    bool live;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform
