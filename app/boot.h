// Boot: the table of engine installs and of the app's registrations, shared by the app, the
// tests and the benchmarks.
#pragma once
#include <string_view>

#include "shell/core/escenas.h"

namespace Fenlora::App {

struct BootOptions {
  bool headless = false;
  // Mounts the default asset pack (tests mount the pack they need themselves).
  bool mountPack = true;
  // Opens and closes the screen's frame around the canvases at every frame's render step (tests
  // that read pixels draw the frame they read themselves).
  bool drawFrames = true;
};

// Installs the engine modules, mounts the asset pack, then calls every subsystem's and game's
// Registrar ("Main" first). Call before Engine::Start; calling it again changes nothing.
void Boot(const BootOptions& options);

// What tests and benchmarks boot: the same table, headless (pulled audio; ad callbacks handed
// over at frame starts), no asset pack mounted and no frame drawn by the render step. The caller
// then starts the engine (the harness's Restart).
void BootForTests();

// The first scene's name.
inline constexpr std::string_view FirstScene = Fenlora::Escenas::Main;

}  // namespace Fenlora::App
