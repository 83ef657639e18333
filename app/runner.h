// The headless runner: plays the real app from a plain-text script, one command a line.
// Coordinates are screen pixels from the top left; the runner turns them into the engine's
// bottom-left convention.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace fenlora_app {

class Runner {
 public:
  using Verb = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  Runner();
  // Adds or replaces a verb.
  void AddVerb(std::string name, Verb verb);
  // Runs a script; on a bad line returns false with "NAME:LINE: message" in error.
  [[nodiscard]] bool RunFile(const std::string& path, std::string& error);
  [[nodiscard]] bool RunText(const std::string& text, const std::string& name, std::string& error);
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  [[nodiscard]] double Step() const { return step_; }
  void RunFrames(int n);

 private:
  std::map<std::string, Verb> verbs_;
  double step_ = 1.0 / 60.0;
  bool quit_ = false;
  platform::Vec2 lastPos_[16];  // last position per finger, for release
};

// Top-left pixel y to the engine's bottom-left y.
[[nodiscard]] float FlipY(float y);
// The object tree of every loaded scene as JSON text.
[[nodiscard]] std::string DumpTree();

}  // namespace fenlora_app
