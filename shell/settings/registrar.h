// The settings window's registration: called once from the table in app/boot.cpp.
#pragma once

namespace Fenlora::Config {

// Registers the window template "Configuracion" and the window's engine-start reset. Call before
// Engine::Start.
void Registrar();

}  // namespace Fenlora::Config
