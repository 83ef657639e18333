// The UI kit's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::UI {

// Registers the engine-start resets of the kit's shared state (the tap sound, the rounded
// sprite, the open delete dialog and its icon). Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::UI
