// The headless runner: plays the real app from a plain-text script, one command a line.
// Coordinates are window pixels from the top left (as in a shot); the runner turns them into the
// engine's bottom-left convention on the app's screen.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace Fenlora::App {

class Runner {
 public:
  using Verb = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  // Limits of the script's numbers: beyond them a line is refused.
  static constexpr double MaxStep = 1.0;             // seconds a frame
  static constexpr long long MaxFrames = 1'000'000;  // frames of one line (frames, wait)
  static constexpr long long MaxFinger = 15;
  static constexpr long long MinScreenSide = 64, MaxScreenSide = 8192, MaxScreenAspect = 4;

  Runner();
  // Adds or replaces a verb.
  void AddVerb(std::string name, Verb verb);
  // Runs boot once, right before the first line that is not a setup line (data, screen, lang,
  // dpi, safe-area, seed, clock), or at the end of a script of setup lines only.
  void SetBoot(std::function<void()> boot);
  [[nodiscard]] static bool IsSetup(std::string_view verb);
  // Runs a script; on a bad line returns false with "NAME:LINE: message" in error.
  [[nodiscard]] bool RunFile(const std::string& path, std::string& error);
  [[nodiscard]] bool RunText(const std::string& text, const std::string& name, std::string& error);
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  [[nodiscard]] double Step() const { return step_; }
  void RunFrames(int n);

 private:
  void BootIfPending();

  std::function<void()> boot_;
  std::map<std::string, Verb> verbs_;
  double step_ = 1.0 / 60.0;
  bool quit_ = false;
  platform::Vec2 lastPos_[16];  // last position per finger, for release
};

// "screen W H" checked: whole numbers within the limits above.
[[nodiscard]] bool ScreenSize(const std::vector<std::string>& args, int& width, int& height, std::string& error);
// A path a verb may write: its folder exists and it is a regular file or absent (never a FIFO or
// a device, which would block or be replaced by a rename).
[[nodiscard]] bool CheckOutputPath(const std::string& path, std::string& error);
// Opens a checked output file for writing, emptied; -1 and a message in error on failure.
[[nodiscard]] int OpenOutput(const std::string& path, std::string& error);

// Top-left pixel y to the engine's bottom-left y.
[[nodiscard]] float FlipY(float y);
// A window pixel from the top left (as in a shot) to the app's screen pixels (bottom-left origin).
[[nodiscard]] platform::Vec2 FromWindow(float x, float y);
// The object tree of every loaded scene as JSON text.
[[nodiscard]] std::string DumpTree();

}  // namespace Fenlora::App
