/*
 * Ties JuegoHelado to the scene Escenas::Helados through the shared registration template, passing
 * Carpeta as an owned string.
 */
#include "games/dessert/registrar.h"

#include <string>

#include "games/dessert/escena_helados.h"
#include "games/dessert/juego_helado.h"
#include "games/frame/carga_juego.h"
#include "shell/core/escenas.h"

namespace Fenlora::Helados {

void Registrar() { Juegos::RegistrarJuego<JuegoHelado>(Escenas::Helados, std::string(Carpeta)); }

}  // namespace Fenlora::Helados
