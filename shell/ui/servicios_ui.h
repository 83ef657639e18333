// Engine-start resets of the shell: the core services and the UI kit's shared state.
#pragma once

namespace Fenlora::UI {

// Registers every engine-start reset of the shell (also Fenlora::InstalarServicios). Idempotent;
// call once at boot, before Engine::Start.
void InstalarServicios();

}  // namespace Fenlora::UI
