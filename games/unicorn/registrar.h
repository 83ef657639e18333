// Registration of the unicorn-care game: its scene "Unicornio".
#pragma once

namespace Fenlora::Unicornio {

// Registers the scene "Unicornio" with its builder. Call once at boot.
void Registrar();

}  // namespace Fenlora::Unicornio
