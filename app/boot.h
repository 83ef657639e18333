// Boot: the table of scenes and the engine modules the app runs on.
#pragma once

namespace fenlora_app {

struct BootOptions {
  bool headless = false;
};

// Installs the engine modules, mounts the asset pack, registers every scene ("Main" first)
// and the engine-start hooks of the app's services.
void Boot(const BootOptions& options);
// The first scene's name.
inline constexpr const char* FirstScene = "Main";

}  // namespace fenlora_app
