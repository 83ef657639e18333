// The current language: worked out on every read from the stored choice, the device language
// and the languages the app record offers; picks one of three texts; stores a new choice.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "shell/core/ficha_app.h"

namespace Fenlora {

class Idioma {
 public:
  // Preference key (integer): the chosen Lengua number.
  static constexpr std::string_view Clave = "idioma";

  // The current language; nothing is cached, so a Cambiar is seen by the very next read.
  [[nodiscard]] static Lengua Actual();
  // The device's language: Portuguese and Spanish as themselves, every other language English.
  [[nodiscard]] static Lengua DelTelefono();
  // The language itself when the record offers it, else English when offered, else the first offered.
  [[nodiscard]] static Lengua DeLaFicha(Lengua lengua);
  // Offered languages in the order Spanish, English, Portuguese; English alone when none is. A new list.
  [[nodiscard]] static std::vector<Lengua> Disponibles();
  [[nodiscard]] static bool EsEspanol() { return Actual() == Lengua::Espanol; }
  // The text of the current language; only an empty Portuguese text falls back (to English).
  [[nodiscard]] static std::string T(std::string_view es, std::string_view en, std::string_view pt = {});
  // Folder word of the current language ("Espanol", "Ingles", "Portugues").
  [[nodiscard]] static std::string_view Carpeta() { return CarpetaDe(Actual()); }
  [[nodiscard]] static std::string_view CarpetaDe(Lengua lengua);
  // Stores a new choice (narrowed to the record) and raises alCambiar; a choice already stored
  // and shown does nothing.
  static void Cambiar(Lengua lengua);

  // Raised by Cambiar after the new choice is stored and saved.
  inline static platform::Event<> alCambiar;
};

}  // namespace Fenlora
