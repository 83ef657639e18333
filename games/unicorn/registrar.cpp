/*
 * Binds the game class to the scene key and passes its asset folder as an owned string to the
 * registration template.
 */
#include "games/unicorn/registrar.h"

#include <string>

#include "games/frame/carga_juego.h"
#include "games/unicorn/escena_unicornio.h"
#include "games/unicorn/juego_unicornio.h"
#include "shell/core/escenas.h"

namespace Fenlora::Unicornio {

void Registrar() { Juegos::RegistrarJuego<JuegoUnicornio>(Escenas::Unicornio, std::string(Carpeta)); }

}  // namespace Fenlora::Unicornio
