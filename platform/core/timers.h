// Delayed calls: run a function after some seconds of real or game time, optionally tied to an
// object's life (cancelled when it is destroyed). Run at the engine's tween step; at least one frame later.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/time.h"

namespace platform {

class Object;

struct TimerHandle {
  std::uint32_t id = 0;
  constexpr bool operator==(const TimerHandle&) const = default;
};

class Timers {
 public:
  static TimerHandle After(double seconds, std::function<void()> fn, TimeKind clock = TimeKind::Real,
                           Object* link = nullptr);
  static void Cancel(TimerHandle h);
  [[nodiscard]] static bool Pending(TimerHandle h);
  static void Update();  // engine use
  static void Reset();
};

}  // namespace platform
