/*
 * Binds the chat's scene name to ConstruirEscena and hooks the list's Reiniciar to engine start,
 * both as functions the engine calls later.
 */
#include "chat/registrar.h"

#include <string>

#include "chat/contactos_chat.h"
#include "chat/escena_chat.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "shell/core/escenas.h"

namespace Fenlora::Chat {

void Registrar() {
  platform::Engine::AddStartHook("ContactosChat", ContactosChat::Reiniciar);
  platform::Scenes::Register(std::string(Escenas::Chat), ConstruirEscena);
}

}  // namespace Fenlora::Chat
