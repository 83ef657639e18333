/*
 * Ties the name Escenas::Colorear to ConstruirEscena, so the scene system can build the game by
 * name.
 */
#include "colouring/registrar.h"

#include <string>

#include "colouring/escena_colorear.h"
#include "platform/core/scene.h"
#include "shell/core/escenas.h"

namespace Fenlora::Colorear {

void Registrar() { platform::Scenes::Register(std::string(Escenas::Colorear), ConstruirEscena); }

}  // namespace Fenlora::Colorear
