// The chat's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::Chat {

// Registers the scene "Chat" and the reset of the list's memory at engine start. Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Chat
