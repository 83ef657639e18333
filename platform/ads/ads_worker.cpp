// The SDK's one worker thread and its queue of timed callbacks.
//
// Items are due at (published engine real time at scheduling) + latency and run in due order,
// ties in scheduling order. The worker may run an item when its due time is at most the limit:
// the published time in background delivery, plus whatever a lockstep frame or a flush releases.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <thread>

#include "platform/ads/ads_internal.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform::Detail {
namespace {

constexpr double NegInf = -std::numeric_limits<double>::infinity();
constexpr double PosInf = std::numeric_limits<double>::infinity();

struct Item {
  double due = 0;
  std::uint64_t seq = 0;
  std::function<void()> fn;
};

class Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    std::vector<Item> dropped;
    {
      std::lock_guard lock(m_);
      stop_ = true;
      dropped.swap(items_);
    }
    wake_.notify_all();
    thread_.join();
  }

  void Schedule(double latency, std::function<void()> fn) {
    {
      std::lock_guard lock(m_);
      items_.push_back({now_ + std::max(0.0, latency), nextSeq_++, std::move(fn)});
    }
    wake_.notify_all();
  }

  void Publish(double now) {
    std::unique_lock lock(m_);
    now_ = now;
    if (delivery_ == Delivery::Lockstep) {
      releasedUntil_ = now;
      wake_.notify_all();
      WaitIdle(lock);
      releasedUntil_ = NegInf;
    } else {
      wake_.notify_all();
    }
  }

  void Flush() {
    std::unique_lock lock(m_);
    releasedUntil_ = PosInf;
    wake_.notify_all();
    WaitIdle(lock);
    releasedUntil_ = NegInf;
  }

  void Reset() {
    std::vector<Item> dropped;
    {
      std::unique_lock lock(m_);
      dropped.swap(items_);
      idle_.wait(lock, [&] { return !busy_; });
      now_ = 0;
      releasedUntil_ = NegInf;
      delivered_ = 0;
    }
    // The dropped callbacks' captures are released here, unlocked.
  }

  void SetDelivery(Delivery d) {
    {
      std::lock_guard lock(m_);
      delivery_ = d;
    }
    wake_.notify_all();
  }

  int Pending() {
    std::lock_guard lock(m_);
    return static_cast<int>(items_.size());
  }
  int Delivered() {
    std::lock_guard lock(m_);
    return delivered_;
  }
  double Now() {
    std::lock_guard lock(m_);
    return now_;
  }
  [[nodiscard]] bool IsWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  [[nodiscard]] double Limit() const {
    return std::max(delivery_ == Delivery::Background ? now_ : NegInf, releasedUntil_);
  }

  // Index of the next item that may run, or -1.
  [[nodiscard]] int NextRunnable() const {
    const double limit = Limit() + Time::Epsilon;
    int best = -1;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      const Item& it = items_[static_cast<std::size_t>(i)];
      if (it.due > limit) continue;
      if (best < 0) {
        best = i;
        continue;
      }
      const Item& b = items_[static_cast<std::size_t>(best)];
      if (it.due < b.due || (it.due == b.due && it.seq < b.seq)) best = i;
    }
    return best;
  }

  void WaitIdle(std::unique_lock<std::mutex>& lock) {
    idle_.wait(lock, [&] { return !busy_ && NextRunnable() < 0; });
  }

  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || NextRunnable() >= 0; });
      if (stop_) return;
      const auto i = static_cast<std::size_t>(NextRunnable());
      std::function<void()> fn = std::move(items_[i].fn);
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      busy_ = true;
      lock.unlock();
      fn();
      fn = nullptr;  // captures die outside the lock
      lock.lock();
      busy_ = false;
      ++delivered_;
      idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_;  // to the worker
  std::condition_variable idle_;  // to threads waiting for the worker
  std::vector<Item> items_;
  std::uint64_t nextSeq_ = 0;
  double now_ = 0;
  double releasedUntil_ = NegInf;
  Delivery delivery_ = Delivery::Background;
  bool busy_ = false;
  bool stop_ = false;
  int delivered_ = 0;
  std::thread thread_;  // last: starts once every other member is ready
};

Worker& W() {
  // NOTE: callbacks log and read the SDK's state. Touching both first makes them outlive this
  // static, so the worker is joined before they go away at exit.
  static Worker& w = []() -> Worker& {
    RemoveLogSink(AddLogSink([](LogLevel, std::string_view) {}));
    (void)Ads();
    static Worker worker;
    return worker;
  }();
  return w;
}

}  // namespace

void WorkerSchedule(double latency, std::function<void()> fn) { W().Schedule(latency, std::move(fn)); }
void WorkerPublishTime(double now) { W().Publish(now); }
void WorkerSetDelivery(Delivery delivery) { W().SetDelivery(delivery); }
void WorkerFlush() { W().Flush(); }
void WorkerReset() { W().Reset(); }
int WorkerPending() { return W().Pending(); }
int WorkerDelivered() { return W().Delivered(); }
bool OnWorker() { return W().IsWorker(); }
double WorkerNow() { return W().Now(); }

}  // namespace platform::Detail
