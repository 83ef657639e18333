// The toy instruments' registration: the scene "Instrumentos" and the reset of the entrance memory.
#pragma once

namespace Fenlora::Instrumentos {

// Registers the scene and the engine-start hook (idempotent).
void Registrar();

}  // namespace Fenlora::Instrumentos
