// Worker threads made once, at the start, for work handed off the main thread (decoding ahead).
// Made early on purpose: a thread made while the GL driver loads waits for the dynamic loader's
// lock, which the driver's load holds for tens of milliseconds.
#pragma once
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace platform {

class Jobs {
 public:
  // Makes the workers (at least two; a few fewer than the cores) if they are not made yet. The
  // app calls it first thing; without it, Run makes a thread per job.
  static void Start();
  // Runs fn on a worker, in the order asked; the future gives its result. A future dropped
  // without waiting leaves the job to finish on its own, so whoever owns what the job touches
  // waits for it first. Before Start, a thread of its own runs it (std::async).
  template <class Fn>
  static std::future<std::invoke_result_t<Fn>> Run(Fn fn) {
    using Result = std::invoke_result_t<Fn>;
    if (!Started()) return std::async(std::launch::async, std::move(fn));
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(fn));
    std::future<Result> result = task->get_future();
    Post([task] { (*task)(); });
    return result;
  }

 private:
  [[nodiscard]] static bool Started();
  static void Post(std::function<void()> job);
};

}  // namespace platform
