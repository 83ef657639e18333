// The scene "Telefono": the keypad and contacts screens under a tab bar, and the call screen over
// them, on one overlay canvas filled from the pack's record "telefono/contactos" and the phone's
// art and sounds; the mini-game scene controller that takes the child home.
//
// Objects: "Telefono" (the canvas "Canvas" with "ZonaSegura" holding "Pantallas" (TelefonoJuego,
// AcomodarTelefono): "Teclado", "Contactos", "Pestanas", "Casa" and "Llamada"), "EscenaMinijuego".
#pragma once
#include <string_view>
#include <vector>

#include "phone/telefono_juego.h"

namespace Fenlora::Telefono {

inline constexpr std::string_view DatoContactos = "telefono/contactos";

// The twelve keys in keypad order, and the pack name of each one's face and tone.
inline constexpr std::string_view Teclas[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
[[nodiscard]] std::string NombreTecla(std::string_view valor);  // "0".."9", "asterisco", "numeral"

// The contacts of a record {"contactos": [...]} (see assets/src/telefono/contactos.json); photos,
// clips and characters are looked up in the pack, a missing one stays empty.
[[nodiscard]] std::vector<TelefonoJuego::Contacto> LeerContactos(std::string_view texto);

// Builders of a contact row, a round button and a label like the given ones (their look and
// children, never their listeners, photo or character).
platform::Object* ArmarRenglonComo(platform::Object* padre, const platform::Object& renglon);
platform::Object* ArmarBotonComo(platform::Object* padre, const platform::Object& boton);
platform::Object* ArmarEtiquetaComo(platform::Object* padre, const platform::Object& etiqueta);

// The scene builder: creates the scene's objects in the current scene, with the pack's contacts.
void ConstruirEscena();
// The same scene with the given contacts (only the first gets a row here: the others get copies
// when the controller wakes); returns the controller.
TelefonoJuego* Construir(std::vector<TelefonoJuego::Contacto> contactos);

}  // namespace Fenlora::Telefono
