/*
 * Binds the scene id BolasDeNieve to the game class JuegoBolaDeNieve, passing Carpeta along as a
 * string of its own.
 */
#include "games/squishies/registrar.h"

#include <string>

#include "games/frame/carga_juego.h"
#include "games/squishies/escena_bolas_de_nieve.h"
#include "games/squishies/juego_bola_de_nieve.h"
#include "shell/core/escenas.h"

namespace Fenlora::BolasDeNieve {

void Registrar() { Juegos::RegistrarJuego<JuegoBolaDeNieve>(Escenas::BolasDeNieve, std::string(Carpeta)); }

}  // namespace Fenlora::BolasDeNieve
