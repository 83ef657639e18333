#include "shell/core/idioma.h"

#include "platform/core/device.h"
#include "platform/io/preferences.h"

namespace Fenlora {
namespace {

bool Definida(int valor) { return valor >= 1 && valor <= 3; }

bool Empieza(std::string_view codigo, std::string_view prefijo) {
  if (codigo.size() < prefijo.size()) return false;
  for (std::size_t i = 0; i < prefijo.size(); ++i) {
    char c = codigo[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefijo[i]) return false;
  }
  return true;
}

}  // namespace

Lengua Idioma::Actual() {
  if (!platform::Preferences::HasKey(Clave)) return DeLaFicha(DelTelefono());
  // A text under the key reads as 0, which counts as no choice like any number outside 1 to 3.
  int guardada = platform::Preferences::GetInt(Clave, 0);
  if (Definida(guardada)) return DeLaFicha(static_cast<Lengua>(guardada));
  return DeLaFicha(DelTelefono());
}

Lengua Idioma::DelTelefono() {
  std::string codigo = platform::Device::Language();
  if (Empieza(codigo, "pt")) return Lengua::Portugues;
  if (Empieza(codigo, "es")) return Lengua::Espanol;
  return Lengua::Ingles;
}

Lengua Idioma::DeLaFicha(Lengua lengua) {
  // A value outside the enumeration is read as English, as FichaApp::Usa does, so that the
  // answer is always a defined language.
  if (!Definida(static_cast<int>(lengua))) lengua = Lengua::Ingles;
  const FichaApp& ficha = FichaApp::Actual();
  if (ficha.Usa(lengua)) return lengua;
  if (ficha.ingles) return Lengua::Ingles;
  return Disponibles().front();
}

std::vector<Lengua> Idioma::Disponibles() {
  const FichaApp& ficha = FichaApp::Actual();
  std::vector<Lengua> lista;
  if (ficha.espanol) lista.push_back(Lengua::Espanol);
  if (ficha.ingles) lista.push_back(Lengua::Ingles);
  if (ficha.portugues) lista.push_back(Lengua::Portugues);
  if (lista.empty()) lista.push_back(Lengua::Ingles);
  return lista;
}

std::string Idioma::T(std::string_view es, std::string_view en, std::string_view pt) {
  Lengua actual = Actual();
  if (actual == Lengua::Espanol) return std::string(es);
  if (actual == Lengua::Portugues && !pt.empty()) return std::string(pt);
  return std::string(en);
}

std::string_view Idioma::CarpetaDe(Lengua lengua) {
  if (lengua == Lengua::Espanol) return "Espanol";
  if (lengua == Lengua::Portugues) return "Portugues";
  return "Ingles";
}

void Idioma::Cambiar(Lengua lengua) {
  Lengua elegida = DeLaFicha(lengua);
  if (platform::Preferences::HasKey(Clave) && elegida == Actual()) return;
  platform::Preferences::SetInt(Clave, static_cast<int>(elegida));
  // A failed save is logged by the preferences; the choice still holds for this run.
  (void)platform::Preferences::Save();
  if (alCambiar.ListenerCount() > 0) alCambiar.Raise();
}

}  // namespace Fenlora
