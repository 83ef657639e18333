// The colouring game's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::Colorear {

// Registers the scene "Colorear" with its builder. Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Colorear
