/*
 * Registers the example's scene by handing its name and pack folder to the frame's loader.
 */
#include "tests/games/ejemplo/registrar.h"

#include "games/frame/carga_juego.h"
#include "tests/games/ejemplo/juego_ejemplo.h"

namespace Fenlora::Ejemplo {

void Registrar() { Juegos::RegistrarJuego<JuegoEjemplo>(NombreEscena, std::string(Carpeta)); }

}  // namespace Fenlora::Ejemplo
