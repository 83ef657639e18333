/*
 * Reads the app record from the resource store and keeps it for the run. Actual loads the text and
 * Leer fills the fields through small helpers that leave a field alone when its key is absent.
 * Text fields are stored as written and trimmed by Limpio when asked for, while sprite paths are
 * trimmed before loading.
 */
#include "shell/core/ficha_app.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"

namespace Fenlora {
namespace {

// The one record of the run (the record's static `actual`).
std::unique_ptr<FichaApp>& actual() {
  // A function-local static is built on first use, so the record does not depend on the order in
  // which other statics start.
  static std::unique_ptr<FichaApp> ficha;
  return ficha;
}

// Length of the UTF-8 blank starting at s[i] (0 when none). Covers what a text editor or a
// copied ad id may carry: ASCII blanks, NEL, no-break and the other Unicode spaces.
std::size_t BlancoEn(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // Gives 0 beyond the end of the text instead of reading there.
  auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF)) return 3;
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
  return 0;
}

// Length of the UTF-8 blank that ends at s[end - 1] (0 when none).
std::size_t BlancoAntes(std::string_view s, std::size_t end) {
  // Tries each length and accepts only a blank that fills it exactly. For text ending in C2 A0, n
  // = 1 sees A0 alone and finds nothing; n = 2 finds the no-break space.
  for (std::size_t n = 1; n <= 3 && n <= end; ++n)
    if (BlancoEn(s, end - n) == n) return n;
  return 0;
}

// A value that is neither text nor null, such as a number, leaves the field as it was.
void LeerTexto(const platform::Json& j, std::string_view clave, std::string& campo) {
  if (!j.Has(clave)) return;
  platform::Json v = j.Get(clave);
  if (v.IsNull())
    campo.clear();
  else if (v.type() == platform::Json::Type::String)
    campo = v.AsString();
}

void LeerBool(const platform::Json& j, std::string_view clave, bool& campo) {
  if (j.Has(clave)) campo = j.Get(clave).AsBool(campo);
}

void LeerDibujo(const platform::Json& j, std::string_view clave, platform::Sprite& campo) {
  if (!j.Has(clave)) return;
  std::string ruta = FichaApp::Limpio(j.GetString(clave));
  // A missing sprite is reported by the resource store and leaves the field empty.
  campo = ruta.empty() ? platform::Sprite{} : platform::Resources::LoadSprite(ruta);
}

}  // namespace

// Moves b forward over leading blanks and e back over trailing ones, each by the blank's byte
// length: " ab " ends with b = 1 and e = 3, which gives "ab".
std::string FichaApp::Limpio(std::string_view texto) {
  std::size_t b = 0, e = texto.size();
  while (b < e) {
    std::size_t n = BlancoEn(texto, b);
    if (n == 0) break;
    b += n;
  }
  while (e > b) {
    std::size_t n = BlancoAntes(texto, e);
    // Also stops where a blank would reach back before b, so e never drops below b.
    if (n == 0 || e - n < b) break;
    e -= n;
  }
  return std::string(texto.substr(b, e - b));
}

bool FichaApp::Leer(std::string_view json, FichaApp& ficha, std::string* error) {
  auto j = platform::ParseJson(json, error);
  if (!j || !j->IsObject()) {
    // Text that parses but holds, say, an array gets its message here; when parsing fails, error
    // stays as ParseJson left it.
    if (j && error) *error = "not a JSON object";
    return false;
  }
  LeerTexto(*j, "nombre", ficha.nombre);
  LeerTexto(*j, "paquete", ficha.paquete);
  LeerTexto(*j, "version", ficha.version);
  if (j->Has("codigo")) ficha.codigo = j->GetInt("codigo", ficha.codigo);
  if (j->Has("orientacion")) {
    platform::Json o = j->Get("orientacion");
    std::string nombre = o.AsString();
    // The field may be a number or a name. The fallback of -1 keeps a name from counting as 0,
    // which would mean Vertical; an unknown value changes nothing.
    int valor = o.AsInt(-1);
    if (valor == 0 || nombre == "Vertical")
      ficha.orientacion = Fenlora::Orientacion::Vertical;
    else if (valor == 1 || nombre == "Horizontal")
      ficha.orientacion = Fenlora::Orientacion::Horizontal;
  }
  LeerTexto(*j, "llave", ficha.llave);
  LeerTexto(*j, "alias", ficha.alias);
  LeerTexto(*j, "admobAppId", ficha.admobAppId);
  LeerTexto(*j, "banner", ficha.banner);
  LeerTexto(*j, "intersticial", ficha.intersticial);
  LeerBool(*j, "espanol", ficha.espanol);
  LeerBool(*j, "ingles", ficha.ingles);
  LeerBool(*j, "portugues", ficha.portugues);
  LeerDibujo(*j, "banderaEspanol", ficha.banderaEspanol);
  LeerDibujo(*j, "banderaIngles", ficha.banderaIngles);
  LeerDibujo(*j, "banderaPortugues", ficha.banderaPortugues);
  LeerDibujo(*j, "dibujoCarga", ficha.dibujoCarga);
  return true;
}

const FichaApp& FichaApp::Actual() {
  auto& ficha = actual();
  if (ficha) return *ficha;
  // The defaults are stored before loading, so the failure paths below can return a valid record.
  // Later calls return it too, without a second try or a second error.
  ficha = std::make_unique<FichaApp>();
  std::string ruta(Archivo);
  // Exists first: the store would add a warning of its own for a missing record.
  std::optional<std::string> texto;
  if (platform::Resources::Exists(ruta)) texto = platform::Resources::LoadData(ruta);
  if (!texto) {
    platform::LogError("[Ficha] No está " + ruta +
                       ": se usan los valores de la base. Ábrela con Fenlora › Ficha de la app.");
    return *ficha;
  }
  std::string error;
  // Read into a separate record, so the kept one changes only after Leer succeeds.
  FichaApp leida;
  if (!Leer(*texto, leida, &error)) {
    platform::LogError("[Ficha] No se puede leer " + ruta + " (" + error + "): se usan los valores de la base.");
    return *ficha;
  }
  *ficha = std::move(leida);
  return *ficha;
}

// Destroys the record, so a reference obtained from Actual must not be used after this.
void FichaApp::Reiniciar() { actual().reset(); }

bool FichaApp::Usa(Fenlora::Lengua lengua) const {
  if (lengua == Lengua::Portugues) return portugues;
  if (lengua == Lengua::Espanol) return espanol;
  return ingles;
}

// The result refers into this record and lasts only as long as it does.
const platform::Sprite& FichaApp::Bandera(Fenlora::Lengua lengua) const {
  if (lengua == Lengua::Portugues) return banderaPortugues;
  if (lengua == Lengua::Espanol) return banderaEspanol;
  return banderaIngles;
}

}  // namespace Fenlora
