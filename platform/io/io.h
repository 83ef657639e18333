// The storage and device-independent I/O module: one include for all of it, and its engine hook.
#pragma once
#include "platform/io/asset_pack.h"
#include "platform/io/data_folder.h"
#include "platform/io/json.h"
#include "platform/io/png.h"
#include "platform/io/preferences.h"
#include "platform/io/templates.h"

namespace platform {

// Registers the module's engine-start hook: every Engine::Start (and so every harness restart)
// forgets the in-memory preferences, which are read again from their file on next use, as after
// a relaunch of the app. Mounted packs, templates and folder roots are kept. Safe to call again.
void InstallIo();

}  // namespace platform
