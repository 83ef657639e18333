#include "platform/core/jobs.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

struct Pool {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> workers;
};

// Never destroyed: workers wait for jobs until the process ends, and a job still running at exit
// must not find its pool gone.
Pool& P() {
  static auto* pool = new Pool();
  return *pool;
}

void Work(Pool& p) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(p.mutex);
      p.wake.wait(lock, [&p] { return !p.queue.empty(); });
      job = std::move(p.queue.front());
      p.queue.pop_front();
    }
    job();
  }
}

}  // namespace

void Jobs::Start() {
  Pool& p = P();
  const std::lock_guard lock(p.mutex);
  if (!p.workers.empty()) return;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int n = std::clamp(cores - 2, 2, 8);
  for (int i = 0; i < n; ++i) {
    p.workers.emplace_back(Work, std::ref(p));
    p.workers.back().detach();
  }
}

bool Jobs::Started() {
  Pool& p = P();
  const std::lock_guard lock(p.mutex);
  return !p.workers.empty();
}

void Jobs::Post(std::function<void()> job) {
  Pool& p = P();
  {
    const std::lock_guard lock(p.mutex);
    p.queue.push_back(std::move(job));
  }
  p.wake.notify_one();
}

}  // namespace platform
