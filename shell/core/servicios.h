// Engine-start resets of the shell's core services.
#pragma once

namespace Fenlora {

// Registers the static resets of the core services (FichaApp, MusicaGlobal) as engine-start
// hooks. Idempotent; call once at boot, before Engine::Start.
void InstalarServicios();

}  // namespace Fenlora
