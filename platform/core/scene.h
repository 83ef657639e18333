// Scenes are registered by name with a builder: the function that creates the scene's objects
// and sets their fields. While a builder runs, wakes wait; when it returns every new object wakes
// in scene order, then onLoaded is raised, and only then (next frame) do first-frame hooks run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace platform {

using SceneBuilder = std::function<void()>;

// An asynchronous load: done turns true on the frame the new scene was built; failed turns true
// when another load replaced it before that (it then never finishes).
struct SceneLoad {
  std::string name;
  bool done = false;
  bool failed = false;
  float progress = 0;
};

class Scenes {
 public:
  static void Register(std::string name, SceneBuilder builder);
  // What a scene's first frame will show, started ahead: a function that begins loading it
  // (decoding on worker threads, Resources::DecodeAhead), so a start or a switch overlaps it with
  // other work. It must not build objects; the builder still loads everything it uses.
  static void SetPrefetch(std::string name, std::function<void()> prefetch);
  // Runs the scene's prefetch, if it has one (nothing otherwise, and for unknown names).
  static void Prefetch(std::string_view name);
  [[nodiscard]] static bool IsRegistered(std::string_view name);
  // Every registered name, sorted.
  [[nodiscard]] static std::vector<std::string> Registered();
  // Switches at the end of this frame. Unknown names log an error and return false.
  static bool Load(std::string_view name);
  // Builds over the following frames: the switch happens at the end of the next frame.
  // Unknown names log an error and return null; the current scene keeps running.
  static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
  [[nodiscard]] static const std::string& Current();
  // Raised with the scene's name after its objects woke and before any of their first frames.
  static Event<const std::string&>& onLoaded();
  // True while a builder runs (wakes are held back).
  [[nodiscard]] static bool Building();

  // Engine use.
  static void ProcessSwitch();
  static void Reset(bool keepRegistry);
};

}  // namespace platform
