// The shared headless GL pixel fixture: one headless GL context per test binary, shared by every
// GL test (tests skip, with the reason, on a machine without EGL), and the helper that draws the
// canvases and reads the screen back.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/render.h"
#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"

namespace platform::Testing {

// Log lines of the backend's creation, shown when GL tests skip.
inline std::string& HeadlessCreationLog() {
  static std::string log;
  return log;
}

// NOTE: the context goes when the test program ends, before exit: torn down from a static
// destructor it would run after some of the driver's own exit handlers, and reading textures
// back then can crash inside the driver.
inline std::unique_ptr<Backend>& SharedHeadlessBackendSlot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}

struct ReleaseSharedBackendAtProgramEnd : ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest&) override { SharedHeadlessBackendSlot().reset(); }
};

inline Backend* SharedHeadlessBackend() {
  static const bool made = [] {
    const int sink =
        AddLogSink([](LogLevel, std::string_view line) { HeadlessCreationLog() += std::string(line) + "\n"; });
    SharedHeadlessBackendSlot() = CreateBackend({.headless = true, .width = 64, .height = 64});
    RemoveLogSink(sink);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseSharedBackendAtProgramEnd);  // gtest owns it
    return true;
  }();
  (void)made;
  return SharedHeadlessBackendSlot().get();
}

// Lays out every canvas, draws one frame of them on the screen and reads it back (bottom row first).
inline PixelBuffer DrawCanvases() {
  Canvas::ForceUpdateCanvases();
  Renderer::BeginFrame(Color::Black());
  Canvas::RenderAll();
  Renderer::EndFrame();
  return Renderer::ReadScreen();
}

class GlTest : public EngineTest {
 protected:
  void SetUp() override {
    backend = SharedHeadlessBackend();
    if (!backend)
      GTEST_SKIP() << "No headless GL context (EGL surfaceless) on this machine:\n" << HeadlessCreationLog();
    backend->SetScreenSize(64, 64);
    RenderTarget::ClearPool();
  }
  void TearDown() override {
    if (Renderer::InFrame()) Renderer::EndFrame();
  }

  // A solid texture of one colour.
  static Texture Solid(Color32 c, int w = 4, int h = 4, FilterMode filter = FilterMode::Point) {
    std::vector<Color32> px(static_cast<std::size_t>(w * h), c);
    return Texture::Create(w, h, px, {.filter = filter});
  }

  // A fresh folder under the system temp folder, removed with the test.
  std::filesystem::path TempDir() {
    if (tempDir_.empty()) {
      tempDir_ =
          std::filesystem::temp_directory_path() / ("fenlora_render_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
  }
  ~GlTest() override {
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
  }

  Backend* backend = nullptr;

 private:
  std::filesystem::path tempDir_;
};

inline constexpr Color32 Red{255, 0, 0, 255};
inline constexpr Color32 Green{0, 255, 0, 255};
inline constexpr Color32 Blue{0, 0, 255, 255};
inline constexpr Color32 White{255, 255, 255, 255};
inline constexpr Color32 Black{0, 0, 0, 255};

// True when a captured line of that level starts with prefix (the rest names paths and GL text).
inline bool LoggedPrefix(const Harness& h, LogLevel level, std::string_view prefix) {
  for (const LogLine& l : h.Log())
    if (l.level == level && std::string_view(l.text).starts_with(prefix)) return true;
  return false;
}

// Channel-wise comparison with a tolerance of `tol` levels.
inline ::testing::AssertionResult Near(Color32 a, Color32 b, int tol = 2) {
  auto d = [](int x, int y) { return std::abs(x - y); };
  if (d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
                                       << ") vs (" << int(b.r) << "," << int(b.g) << "," << int(b.b) << "," << int(b.a)
                                       << ")";
}

}  // namespace platform::Testing
