/*
 * Ties the scene Escenas::Snowboard to the JuegoSnowboard class and its pack folder through the
 * frame's game loader.
 */
#include "games/snowboard/registrar.h"

#include <string>

#include "games/frame/carga_juego.h"
#include "games/snowboard/escena_snowboard.h"
#include "games/snowboard/juego_snowboard.h"
#include "shell/core/escenas.h"

namespace Fenlora::Snowboard {

void Registrar() { Juegos::RegistrarJuego<JuegoSnowboard>(Escenas::Snowboard, std::string(Carpeta)); }

}  // namespace Fenlora::Snowboard
