// Log sinks: removing one waits for a call of it that another thread is running.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace platform {
namespace {

// A sink owner like the test harness's: its sink writes into the owner, which goes away as soon
// as RemoveLogSink returns.
struct Owner {
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  int lines = 0;
};

TEST(LogSinks, RemovingASinkWaitsForItsRunningCall) {
  SetLogToStderr(false);
  for (int round = 0; round < 20; ++round) {
    auto owner = std::make_unique<Owner>();
    Owner* o = owner.get();
    const int id = AddLogSink([o](LogLevel, std::string_view) {
      o->entered = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++o->lines;  // writes into the owner after a while
      o->finished = true;
    });
    std::thread worker([] { LogInfo("[Prueba] from a worker"); });
    while (!o->entered) std::this_thread::yield();
    RemoveLogSink(id);
    // The call that was running has ended: the owner may go now.
    EXPECT_TRUE(o->finished.load()) << "round " << round;
    owner.reset();
    worker.join();
    LogInfo("[Prueba] after the removal");  // reaches no removed sink
  }
}

TEST(LogSinks, ASinkMayRemoveItselfOrLogFromItsOwnCall) {
  SetLogToStderr(false);
  int calls = 0;
  int id = 0;
  id = AddLogSink([&](LogLevel, std::string_view line) {
    ++calls;
    if (line == "[Prueba] quitar") RemoveLogSink(id);  // must not wait for itself
    if (line == "[Prueba] eco") LogInfo("[Prueba] dentro");
  });
  LogInfo("[Prueba] eco");
  EXPECT_EQ(calls, 2);
  LogInfo("[Prueba] quitar");
  LogInfo("[Prueba] nada");
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace platform
