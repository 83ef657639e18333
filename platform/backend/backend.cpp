/*
 * Steps the main loop through whichever backend the config selects, and works out an opening
 * window size by arithmetic alone, without touching any backend.
 */
#include "platform/backend/backend.h"

#include <cmath>

#include "platform/backend/backend_factories.h"
#include "platform/core/engine.h"

namespace platform {

bool RunFrame(Backend& backend, float gameDeltaCap) {
  backend.PumpEvents();
  // Tested after the drain, so a close request among this turn's events ends it before a frame
  // runs.
  if (backend.QuitRequested()) return false;
  if (backend.Asleep()) {
    backend.WaitEvents(AsleepWaitSeconds);
    return false;
  }
  Engine::Frame(backend.NextDelta(), gameDeltaCap);
  backend.Present();
  return true;
}

WindowSize FitWindow(int shapeWidth, int shapeHeight, int usableWidth, int usableHeight) {
  if (shapeWidth <= 0 || shapeHeight <= 0) return {std::max(1, shapeWidth), std::max(1, shapeHeight)};
  if (usableWidth <= 0 || usableHeight <= 0) return {shapeWidth, shapeHeight};
  constexpr double Share = 0.9;  // leaves room for the title bar and a margin
  const double aspect = static_cast<double>(shapeWidth) / static_cast<double>(shapeHeight);
  double h = std::floor(usableHeight * Share);
  double w = std::round(h * aspect);
  // Height sets the size first; if the width then overflows, width sets it instead: 1600x900 in
  // 1000x1000 starts as 1600x900 and becomes 900x506.
  if (w > std::floor(usableWidth * Share)) {
    w = std::floor(usableWidth * Share);
    h = std::round(w / aspect);
  }
  // A very thin shape can round to 0 on one side, hence the floor of 1.
  return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

std::unique_ptr<Backend> CreateBackend(const BackendConfig& config) {
  return config.headless ? Detail::CreateHeadlessBackend(config) : Detail::CreateSdlBackend(config);
}

}  // namespace platform
