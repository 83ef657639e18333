/*
 * Gives the engine a named start hook that resets the preferences.
 */
#include "platform/io/io.h"

#include "platform/core/engine.h"

namespace platform {

void InstallIo() {
  Engine::AddStartHook("preferences", [] { Preferences::Reset(); });
}

}  // namespace platform
