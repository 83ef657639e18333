// Routines: C++20 coroutines owned by a component and resumed by the engine once per frame
// at the routine step. A routine runs synchronously up to its first wait; every wait yields
// at least one frame (a wait of 0 included). Awaiting another Routine runs it nested: it starts
// at once and its parent resumes when it ends; stopping the parent stops it too.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/time.h"

namespace platform {

namespace Detail {
struct RoutineTask;
enum class WaitKind { None, Frames, Seconds, Condition, EndOfFrame };
struct WaitState {
  WaitKind kind = WaitKind::None;
  TimeKind clock = TimeKind::Real;
  std::int64_t frames = 0;      // frames left
  std::int64_t sinceFrame = 0;  // frame the wait began in
  double until = 0;             // clock time to reach
  std::function<bool()> condition;
};
}  // namespace Detail

class Routine {
 public:
  struct promise_type {
    Detail::RoutineTask* task = nullptr;   // set on the outermost frame
    std::coroutine_handle<> continuation;  // parent frame when nested
    promise_type* root = this;             // outermost promise
    std::coroutine_handle<> innermost;     // the frame to resume (on the root)

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }

  // Awaiting a routine runs it nested.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

// Handle to a started routine; reads as finished once it ends or is stopped.
struct RoutineHandle {
  std::uint32_t id = 0;
  [[nodiscard]] bool Running() const;
  constexpr bool operator==(const RoutineHandle&) const = default;
};

namespace Detail {
// Records the wait on the routine's task; the engine resumes the innermost frame when it is over.
void BeginWait(std::coroutine_handle<Routine::promise_type> h, WaitState wait);

template <typename Derived>
struct WaitAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    BeginWait(h, static_cast<Derived*>(this)->State());
  }
  void await_resume() const noexcept {}
};
}  // namespace Detail

// Resumes at the next frame's routine step.
struct NextFrame : Detail::WaitAwaiter<NextFrame> {
  Detail::WaitState State() const { return {Detail::WaitKind::Frames, TimeKind::Real, 1, 0, 0, {}}; }
};
// Resumes after n frames (at least one).
struct WaitFrames : Detail::WaitAwaiter<WaitFrames> {
  explicit WaitFrames(int n) : n_(n < 1 ? 1 : n) {}
  Detail::WaitState State() const { return {Detail::WaitKind::Frames, TimeKind::Real, n_, 0, 0, {}}; }
  std::int64_t n_;
};
// Resumes at the first routine step at least `seconds` later on the clock (real by default).
struct WaitSeconds : Detail::WaitAwaiter<WaitSeconds> {
  explicit WaitSeconds(double seconds, TimeKind clock = TimeKind::Real) : s_(seconds), clock_(clock) {}
  Detail::WaitState State() const { return {Detail::WaitKind::Seconds, clock_, 0, 0, s_, {}}; }
  double s_;
  TimeKind clock_;
};
// Resumes at the first routine step (from the next frame on) where the condition holds.
struct WaitUntil : Detail::WaitAwaiter<WaitUntil> {
  explicit WaitUntil(std::function<bool()> c) : c_(std::move(c)) {}
  Detail::WaitState State() const { return {Detail::WaitKind::Condition, TimeKind::Real, 0, 0, 0, c_}; }
  std::function<bool()> c_;
};
// Resumes after this frame's render (or the next frame's, when asked after it).
struct WaitEndOfFrame : Detail::WaitAwaiter<WaitEndOfFrame> {
  Detail::WaitState State() const { return {Detail::WaitKind::EndOfFrame, TimeKind::Real, 0, 0, 0, {}}; }
};

}  // namespace platform
