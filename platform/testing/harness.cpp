/*
 * Gives each test a freshly started engine with its own temporary storage and a captured log, and
 * drives it frame by frame with a fixed step. The scene and back-key helpers queue their request
 * and then run one frame, so its effect can be checked on return.
 */
#include "platform/testing/harness.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace platform::Testing {

Harness::Harness() {
  SetLogToStderr(false);
  sink_ = AddLogSink([this](LogLevel level, std::string_view line) {
    std::lock_guard lock(logMutex_);
    log_.push_back({level, std::string(line)});
  });
  // The process id and this counter keep harnesses apart, within one program and across parallel
  // ones.
  static std::atomic<int> counter{0};
  namespace fs = std::filesystem;
  fs::path dir =
      fs::temp_directory_path() / ("fenlora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  temp_ = dir.string();
  Preferences::Reset();
  Preferences::SetFile((dir / "preferences.json").string());
  DataFolder::SetRoot((dir / "data").string());
  Device::Reset();
  // The engine modules every test may rely on, as the app installs them (headless: pulled audio).
  InstallTweens();
  InstallAudio({});
  InstallUi();
  Engine::Start();
}

Harness::~Harness() {
  // The sink outlives the shutdown, so its log lines are still captured, and goes before the
  // members it writes to.
  Engine::Shutdown();
  RemoveLogSink(sink_);
  Preferences::Reset();
  std::error_code ec;
  std::filesystem::remove_all(temp_, ec);
}

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::Frame(step_, 0);
}

void Harness::Advance(double seconds) {
  // Rounds up, but forgives tiny division errors: at 1/60 a step, 0.1 s gives 6 frames and 0.11 s
  // gives 7. Zero still runs one.
  int n = static_cast<int>(seconds / step_ + 0.999999);
  Frames(n < 1 ? 1 : n);
}

void Harness::LoadScene(const std::string& name) {
  Scenes::Load(name);
  Frames(1);
}

void Harness::PressBack() {
  Input::Push({RawInputKind::BackKey, 0, {}});
  Frames(1);
}

void Harness::Restart() { Engine::Start(); }

bool Harness::Logged(std::string_view text) const {
  std::lock_guard lock(logMutex_);
  for (const auto& l : log_)
    if (l.text == text) return true;
  return false;
}

bool Harness::Logged(LogLevel level, std::string_view text) const {
  std::lock_guard lock(logMutex_);
  for (const auto& l : log_)
    if (l.level == level && l.text == text) return true;
  return false;
}

}  // namespace platform::Testing
