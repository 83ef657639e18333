/*
 * Ties the dressing game's class to its scene name and pack folder, so the scene can build it.
 */
#include "games/dressup/registrar.h"

#include <string>

#include "games/dressup/escena_vestir.h"
#include "games/dressup/juego_vestir.h"
#include "games/frame/carga_juego.h"
#include "shell/core/escenas.h"

namespace Fenlora::Vestir {

void Registrar() { Juegos::RegistrarJuego<JuegoVestir>(Escenas::Vestir, std::string(Carpeta)); }

}  // namespace Fenlora::Vestir
