// The scene "Chat": the contact list and the conversation on one overlay canvas, filled from the
// pack's record "chat/contactos" and the chat's art and sounds, and the mini-game scene
// controller that takes the child home.
//
// Objects: "Chat" (the canvas "Canvas" with "ZonaSegura": "Lista" (ContactosChat), "Conversacion"
// (ChatEmojis, AcomodarChat), "Casa" and "Regresar"), "EscenaMinijuego", "MusicaDelMenu".
#pragma once
#include <string_view>

#include "chat/contactos_chat.h"

namespace Fenlora::Chat {

inline constexpr std::string_view DatoContactos = "chat/contactos";
inline constexpr std::string_view Atlas = "chat/atlas-chat";

// The twelve stickers of the menu (Twemoji code points, each "chat/stickers/<code>").
inline constexpr std::string_view Stickers[] = {"1f600", "1f602", "1f60d", "1f44d", "2764",  "1f44b",
                                                "1f389", "2b50",  "1f984", "1f436", "1f366", "1f308"};

// The contacts of a record {"contactos": [...]} (see assets/src/chat/contactos.json); sprites,
// sounds and characters are looked up in the pack, a missing one stays empty.
[[nodiscard]] std::vector<ContactosChat::Contacto> LeerContactos(std::string_view texto);

// Builders of a received bubble, a sent bubble and a contact row like the given one.
platform::Object* ArmarGloboRecibido(platform::Object* padre, const platform::Object& muestra);
platform::Object* ArmarGloboEnviado(platform::Object* padre, const platform::Object& muestra);
platform::Object* ArmarFilaContacto(platform::Object* padre, const platform::Object& fila);

// The scene builder: creates the scene's objects in the current scene, with the pack's contacts.
void ConstruirEscena();
// The same scene with the given contacts (only the first needs no row: the others get theirs
// from the list); returns the list.
ContactosChat* Construir(std::vector<ContactosChat::Contacto> contactos);

}  // namespace Fenlora::Chat
