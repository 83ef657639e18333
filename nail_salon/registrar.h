// The nail salon's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::Unas {

// Registers the salon's engine-start reset and the layer upload of every frame, and the scene
// "Unas" with its builder. Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Unas
