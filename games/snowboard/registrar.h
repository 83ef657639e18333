// Registration of the snowboard game: its scene "Snowboard".
#pragma once

namespace Fenlora::Snowboard {

// Registers the scene "Snowboard" with its builder. Call once at boot.
void Registrar();

}  // namespace Fenlora::Snowboard
