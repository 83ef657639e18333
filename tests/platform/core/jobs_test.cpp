// Worker jobs: results come back from the workers, before the workers exist too, and a job whose
// future is dropped still runs to its end.
#include "platform/core/jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(JobsTest, ResultsComeBackBeforeAndAfterTheWorkersStart) {
  // Not started: a thread of its own.
  std::future<int> before = Jobs::Run([] { return 6 * 7; });
  EXPECT_EQ(before.get(), 42);

  Jobs::Start();
  Jobs::Start();  // once is enough
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::future<long>> results;
  results.reserve(200);
  for (long i = 0; i < 200; ++i) results.push_back(Jobs::Run([i] { return i * i; }));
  for (long i = 0; i < 200; ++i) EXPECT_EQ(results[static_cast<std::size_t>(i)].get(), i * i);
  EXPECT_NE(Jobs::Run([] { return std::this_thread::get_id(); }).get(), caller);

  // Jobs run side by side: two that each wait for the other both finish.
  std::latch both(2);
  auto a = Jobs::Run([&both] { both.arrive_and_wait(); });
  auto b = Jobs::Run([&both] { both.arrive_and_wait(); });
  EXPECT_EQ(a.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(b.wait_for(std::chrono::seconds(20)), std::future_status::ready);

  // A dropped future leaves its job running to the end.
  std::atomic<bool> ran{false};
  std::latch done(1);
  (void)Jobs::Run([&ran, &done] {
    ran = true;
    done.count_down();
  });
  done.wait();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
