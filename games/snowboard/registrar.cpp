#include "games/snowboard/registrar.h"

#include <string>

#include "games/snowboard/escena_snowboard.h"
#include "platform/core/scene.h"
#include "shell/core/escenas.h"

namespace Fenlora::Snowboard {

void Registrar() { platform::Scenes::Register(std::string(Escenas::Snowboard), ConstruirEscena); }

}  // namespace Fenlora::Snowboard
