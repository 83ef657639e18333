// The example game's registration. A real game's Registrar is one line of the table in
// app/boot.cpp; the example's test calls it itself, since the example has no home icon.
#pragma once

namespace Fenlora::Ejemplo {

// Registers the scene "Ejemplo": the game filled from its pack folder, with the scene controller.
void Registrar();

}  // namespace Fenlora::Ejemplo
