/*
 * Links the phone's scene name to ConstruirEscena, the function that creates its objects.
 */
#include "phone/registrar.h"

#include <string>

#include "phone/escena_telefono.h"
#include "platform/core/scene.h"
#include "shell/core/escenas.h"

namespace Fenlora::Telefono {

void Registrar() { platform::Scenes::Register(std::string(Escenas::Telefono), ConstruirEscena); }

}  // namespace Fenlora::Telefono
