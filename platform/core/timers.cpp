/*
 * Stores delayed calls in one list, each with an absolute end time on its chosen clock. Update
 * takes the due ones out and then runs them in the order they were added, not by end time.
 */
#include "platform/core/timers.h"

#include <algorithm>
#include <vector>

#include "platform/core/object.h"

namespace platform {
namespace {
struct Timer {
  std::uint32_t id;
  double until;
  TimeKind clock;
  std::function<void()> fn;
  Ref<Object> link;
  // Tells a timer without a link from one whose linked object has died.
  bool linked;
  std::int64_t sinceFrame;
};
struct TimerState {
  std::vector<Timer> timers;
  std::uint32_t nextId = 1;
};
TimerState& S() {
  static TimerState s;
  return s;
}
}  // namespace

TimerHandle Timers::After(double seconds, std::function<void()> fn, TimeKind clock, Object* link) {
  TimerState& s = S();
  std::uint32_t id = s.nextId++;
  s.timers.push_back({id, Time::Now(clock) + seconds, clock, std::move(fn), link, link != nullptr, Time::FrameCount()});
  return {id};
}

void Timers::Cancel(TimerHandle h) {
  std::erase_if(S().timers, [&](const Timer& t) { return t.id == h.id; });
}

bool Timers::Pending(TimerHandle h) {
  return std::any_of(S().timers.begin(), S().timers.end(), [&](const Timer& t) { return t.id == h.id; });
}

void Timers::Update() {
  TimerState& s = S();
  std::int64_t frame = Time::FrameCount();
  // Collect due timers first: callbacks may add or cancel others.
  std::vector<Timer> due;
  for (auto it = s.timers.begin(); it != s.timers.end();) {
    bool dead = it->linked && !it->link.isAlive();
    if (dead) {
      it = s.timers.erase(it);
    } else if (frame > it->sinceFrame && Time::Now(it->clock) >= it->until - Time::Epsilon) {
      due.push_back(std::move(*it));
      it = s.timers.erase(it);
    } else {
      ++it;
    }
  }
  // The link is tested again because an earlier callback of this batch may have destroyed the
  // object.
  for (Timer& t : due)
    if (!t.linked || t.link.isAlive()) t.fn();
}

void Timers::Reset() { S().timers.clear(); }

}  // namespace platform
