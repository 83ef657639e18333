/*
 * Keeps a table of scene builders and at most one waiting switch. Load and LoadAsync just record
 * the wanted name and the frame number from which it may happen; ProcessSwitch compares that
 * number with Time::FrameCount() and, once it is reached, tears down the old scene, runs the
 * builder and raises the loaded event. A newer request overwrites an older one, because both kinds
 * share the same fields of one static state.
 */
#include "platform/core/scene.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {
struct SceneState {
  std::map<std::string, SceneBuilder, std::less<>> registry;
  std::map<std::string, std::function<void()>, std::less<>> prefetches;
  std::string current;
  bool building = false;
  bool pending = false;
  std::string pendingName;
  std::int64_t switchFrame = 0;
  std::shared_ptr<SceneLoad> pendingAsync;
  Event<const std::string&> loaded;
};
SceneState& S() {
  static SceneState s;
  return s;
}
}  // namespace

void Scenes::Register(std::string name, SceneBuilder builder) { S().registry[std::move(name)] = std::move(builder); }

void Scenes::SetPrefetch(std::string name, std::function<void()> prefetch) {
  S().prefetches[std::move(name)] = std::move(prefetch);
}

void Scenes::Prefetch(std::string_view name) {
  SceneState& s = S();
  if (auto it = s.prefetches.find(name); it != s.prefetches.end() && it->second) it->second();
}

bool Scenes::IsRegistered(std::string_view name) { return S().registry.find(name) != S().registry.end(); }

std::vector<std::string> Scenes::Registered() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : S().registry) names.push_back(name);
  return names;
}

bool Scenes::Load(std::string_view name) {
  if (!IsRegistered(name)) {
    LogError("[Scenes] Cannot load unknown scene \"" + std::string(name) + "\"");
    return false;
  }
  SceneState& s = S();
  // The holder of a replaced async load learns of it through this flag; dropping the handle keeps
  // ProcessSwitch from marking it done later.
  if (s.pendingAsync) s.pendingAsync->failed = true;
  s.pendingAsync.reset();
  s.pending = true;
  s.pendingName = std::string(name);
  // Asked during frame 10 this gives 10; asked after frame 10 has ended it gives 11, the number
  // the next Advance will set.
  s.switchFrame = Time::FrameCount() + (Engine::InFrame() ? 0 : 1);
  return true;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view name) {
  if (!IsRegistered(name)) {
    LogError("[Scenes] Cannot load unknown scene \"" + std::string(name) + "\"");
    return nullptr;
  }
  SceneState& s = S();
  if (s.pendingAsync) s.pendingAsync->failed = true;
  auto op = std::make_shared<SceneLoad>();
  op->name = std::string(name);
  s.pending = true;
  s.pendingName = op->name;
  s.pendingAsync = op;
  // Asked between frames, the request belongs to the next frame.
  s.switchFrame = Time::FrameCount() + (Engine::InFrame() ? 1 : 2);
  return op;
}

const std::string& Scenes::Current() { return S().current; }
Event<const std::string&>& Scenes::onLoaded() { return S().loaded; }
bool Scenes::Building() { return S().building; }

void Scenes::ProcessSwitch() {
  SceneState& s = S();
  if (!s.pending) return;
  if (Time::FrameCount() < s.switchFrame) {
    if (s.pendingAsync) s.pendingAsync->progress = 0.5f;
    return;
  }
  // The request is copied out and cleared before destroy hooks and the builder run, so a Load made
  // by one of them stays pending for a later call.
  std::string name = s.pendingName;
  auto op = s.pendingAsync;
  s.pending = false;
  s.pendingAsync.reset();

  // The old scene goes first, destroy hooks included, before anything of the new one exists.
  Lifecycle::DestroySceneRoots(Lifecycle::CurrentSceneId());
  Lifecycle::ProcessDestroys();

  Lifecycle::SetCurrentSceneId(Lifecycle::CurrentSceneId() + 1);
  s.current = name;
  // A copy, so a builder that registers its own name again does not replace the function being
  // run. The lookup relies on Load having checked the name, and on Reset dropping the request
  // whenever it clears the registry.
  auto builder = s.registry.find(name)->second;
  s.building = true;
  builder();
  s.building = false;
  Lifecycle::ReleaseHeldWakes();
  if (op) {
    op->progress = 1;
    op->done = true;
  }
  s.loaded.Raise(name);
}

// Subscribers of the loaded event stay; switchFrame and pendingName may keep old values, since
// they are read just while pending is set.
void Scenes::Reset(bool keepRegistry) {
  SceneState& s = S();
  if (!keepRegistry) {
    s.registry.clear();
    s.prefetches.clear();
  }
  s.current.clear();
  s.building = false;
  s.pending = false;
  s.pendingAsync.reset();
}

}  // namespace platform
