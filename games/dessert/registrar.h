// Registration of the frozen-dessert maker: its scene "Helados".
#pragma once

namespace Fenlora::Helados {

// Registers the scene "Helados" with its builder. Call once at boot.
void Registrar();

}  // namespace Fenlora::Helados
