// The headless harness used by tests and the headless runner: a fixed frame clock, a captured
// log, and the engine restarted (engine-start hooks run again) for every test.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace platform::Testing {

struct LogLine {
  LogLevel level;
  std::string text;
};

class Harness {
 public:
  static constexpr double DefaultStep = 1.0 / 60.0;

  // Restarts the engine and starts capturing the log.
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void SetStep(double seconds) { step_ = seconds; }
  [[nodiscard]] double Step() const { return step_; }
  // Runs n frames of the fixed step.
  void Frames(int n = 1);
  // Runs frames until at least `seconds` of real time passed.
  void Advance(double seconds);
  // Loads a scene now and runs the frame that switches to it.
  void LoadScene(const std::string& name);
  // Queues the back key for the next frame and runs it.
  void PressBack();
  // Restarts the engine (start hooks run again).
  void Restart();

  // A fresh folder per harness holding the preferences file and the data folder.
  [[nodiscard]] const std::string& TempFolder() const { return temp_; }

  // A copy: worker threads may add lines meanwhile.
  [[nodiscard]] std::vector<LogLine> Log() const {
    std::lock_guard lock(logMutex_);
    return log_;
  }
  [[nodiscard]] bool Logged(std::string_view text) const;
  [[nodiscard]] bool Logged(LogLevel level, std::string_view text) const;
  void ClearLog() {
    std::lock_guard lock(logMutex_);
    log_.clear();
  }

 private:
  double step_ = DefaultStep;
  std::string temp_;
  int sink_ = 0;
  std::vector<LogLine> log_;
  mutable std::mutex logMutex_;  // SDK worker threads may log
};

// A gtest fixture owning a Harness.
class EngineTest : public ::testing::Test {
 protected:
  Harness h;
};

}  // namespace platform::Testing
