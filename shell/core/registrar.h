// The shell core's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora {

// Registers the engine-start resets of the app record, the music switch, the loading screen and
// the menu song, and the loading screen's window template. Call before Engine::Start.
void Registrar();

}  // namespace Fenlora
