// The app record: one data asset per build with its build settings, ad unit ids, offered
// languages and their flags, and the loading screen's default drawing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/sprite.h"

namespace Fenlora {

// The app's languages. There is no 0: a stored 0 means no choice.
enum class Lengua : std::int32_t { Espanol = 1, Ingles = 2, Portugues = 3 };

enum class Orientacion : std::int32_t { Vertical = 0, Horizontal = 1 };

// The record "ficha-de-la-app" of the resource store, a JSON object whose keys are the field
// names below; a sprite field holds a sprite path. An absent key keeps the default, a null
// text reads as empty.
class FichaApp {
 public:
  // Resource-store path of the record.
  static constexpr std::string_view Archivo = "ficha-de-la-app";
  // The ads SDK's published test app id (Android).
  static constexpr std::string_view AppIdDePrueba = "ca-app-pub-3940256099942544~3347511713";

  // The record of this run: loaded on the first call and kept; a missing record logs one error
  // and gives the defaults. The reference stays valid until the next engine start.
  [[nodiscard]] static const FichaApp& Actual();
  // Engine start: forgets the loaded record (the next Actual loads it again).
  static void Reiniciar();
  // Reads a record from its JSON text; false (record untouched) when it is not a JSON object.
  [[nodiscard]] static bool Leer(std::string_view json, FichaApp& ficha, std::string* error = nullptr);

  // Text fields trimmed of surrounding white space.
  [[nodiscard]] std::string Nombre() const { return Limpio(nombre); }
  [[nodiscard]] std::string Paquete() const { return Limpio(paquete); }
  [[nodiscard]] std::string Version() const { return Limpio(version); }
  [[nodiscard]] std::string Llave() const { return Limpio(llave); }
  [[nodiscard]] std::string Alias() const { return Limpio(alias); }
  [[nodiscard]] std::string AdmobAppId() const { return Limpio(admobAppId); }
  [[nodiscard]] std::string Banner() const { return Limpio(banner); }
  [[nodiscard]] std::string Intersticial() const { return Limpio(intersticial); }
  [[nodiscard]] std::int32_t Codigo() const { return codigo; }
  [[nodiscard]] Fenlora::Orientacion Orientacion() const { return orientacion; }
  [[nodiscard]] const platform::Sprite& DibujoCarga() const { return dibujoCarga; }

  // Whether the build offers a language; any value but Portugues and Espanol counts as English.
  [[nodiscard]] bool Usa(Fenlora::Lengua lengua) const;
  // The flag of a language by the same mapping; an empty sprite when the build has none.
  [[nodiscard]] const platform::Sprite& Bandera(Fenlora::Lengua lengua) const;

  // Leading and trailing white space removed (ASCII and Unicode blanks).
  [[nodiscard]] static std::string Limpio(std::string_view texto);

  std::string nombre = "Fenlora Base";
  std::string paquete = "com.fenlora.base";
  std::string version = "0.1";
  std::int32_t codigo = 1;
  Fenlora::Orientacion orientacion = Fenlora::Orientacion::Horizontal;
  std::string llave;
  std::string alias;
  std::string admobAppId;
  std::string banner;
  std::string intersticial;
  bool espanol = true;
  bool ingles = true;
  bool portugues = true;
  platform::Sprite banderaEspanol;
  platform::Sprite banderaIngles;
  platform::Sprite banderaPortugues;
  platform::Sprite dibujoCarga;
};

}  // namespace Fenlora
