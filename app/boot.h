// Boot: the table of scenes and the engine modules the app runs on.
#pragma once

namespace fenlora_app {

struct BootOptions {
  bool headless = false;
};

// Installs the engine modules, registers every scene ("Main" first) and the start hooks.
void Boot(const BootOptions& options);
// The first scene's name.
inline constexpr const char* FirstScene = "Main";

}  // namespace fenlora_app
