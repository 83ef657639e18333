// The phone's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::Telefono {

// Registers the scene "Telefono". Call before Engine::Start.
void Registrar();

}  // namespace Fenlora::Telefono
