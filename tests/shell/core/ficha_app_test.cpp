// The app record: loading from the resource store, trimmed texts, the language and flag mapping,
// and the defaults with one error line when the record is missing.
#include "shell/core/ficha_app.h"

#include <algorithm>

#include "tests/shell/shell_test_support.h"

namespace Fenlora {
namespace {

using platform::LogLevel;
using Testing::ShellTest;

// Checks how FichaApp turns the mounted record into values: Actual loads it on the first read and
// keeps it until the engine restarts, so a pack has to be mounted before that read. The accessors
// trim texts while the fields keep them raw. Absent keys, an absent record and an unreadable one
// all give the defaults, and the last two log an error, this line being the one for an absent
// record. The last two tests use no fixture and call the trimming and the language mapping
// directly.
constexpr const char* ErrorSinFicha =
    "[Ficha] No está ficha-de-la-app: se usan los valores de la base. Ábrela con Fenlora › Ficha de la app.";

// Counts whole-line matches at any level, so a repeated error shows up as 2.
int Lineas(const platform::Testing::Harness& h, std::string_view texto) {
  const auto log = h.Log();
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& l) { return l.text == texto; }));
}

class FichaAppTest : public ShellTest {};

TEST_F(FichaAppTest, MissingRecordLogsOnceAndGivesTheDefaults) {
  const FichaApp& ficha = FichaApp::Actual();
  EXPECT_EQ(&FichaApp::Actual(), &ficha);  // kept: the second read loads nothing
  // Two reads have happened by now, so one line means the second did not try the load again.
  EXPECT_EQ(Lineas(h, ErrorSinFicha), 1);
  EXPECT_TRUE(h.Logged(LogLevel::Error, ErrorSinFicha));
  EXPECT_EQ(h.Log().size(), 1u);  // no warning of the store besides it

  EXPECT_EQ(ficha.Nombre(), "Fenlora Base");
  EXPECT_FALSE(ficha.Paquete().empty());
  EXPECT_EQ(ficha.Version(), "0.1");
  EXPECT_EQ(ficha.Codigo(), 1);
  EXPECT_EQ(ficha.Orientacion(), Orientacion::Horizontal);
  EXPECT_EQ(ficha.Llave(), "");
  EXPECT_EQ(ficha.Alias(), "");
  EXPECT_EQ(ficha.AdmobAppId(), "");
  EXPECT_EQ(ficha.Banner(), "");
  EXPECT_EQ(ficha.Intersticial(), "");
  for (Lengua l : {Lengua::Espanol, Lengua::Ingles, Lengua::Portugues}) {
    EXPECT_TRUE(ficha.Usa(l));
    EXPECT_FALSE(ficha.Bandera(l));
  }
  EXPECT_FALSE(ficha.DibujoCarga());
}

TEST_F(FichaAppTest, EngineStartForgetsTheRecordOfThePreviousRun) {
  (void)FichaApp::Actual();
  MontarPaquete(R"({"nombre": "Segunda"})");
  EXPECT_EQ(FichaApp::Actual().Nombre(), "Fenlora Base");  // kept for the rest of the run
  h.Restart();
  EXPECT_EQ(FichaApp::Actual().Nombre(), "Segunda");
}

TEST_F(FichaAppTest, RecordFieldsAreReadWithTextsTrimmed) {
  // In a raw literal the backslashes reach the JSON parser, which turns the escapes into tabs,
  // line ends and Unicode blanks. The record covers a null text, a flag with no sprite and two
  // fields naming the same one.
  MontarPaquete(R"({
    "nombre": "  Mi App\t", "paquete": "com.ejemplo.app", "version": "2.3 ", "codigo": 7,
    "orientacion": 0, "llave": null, "alias": " clave ",
    "admobAppId": "\u00a0ca-app-pub-1~2\u3000", "banner": " ca-app-pub-1/3 \n", "intersticial": "ca-app-pub-1/4",
    "espanol": false, "ingles": true, "portugues": true,
    "banderaEspanol": "banderas/es", "banderaIngles": "banderas/no-esta", "dibujoCarga": "banderas/es"
  })");
  const FichaApp& ficha = FichaApp::Actual();
  EXPECT_EQ(ficha.Nombre(), "Mi App");
  EXPECT_EQ(ficha.nombre, "  Mi App\t");  // the field itself keeps what the record holds
  EXPECT_EQ(ficha.Paquete(), "com.ejemplo.app");
  EXPECT_EQ(ficha.Version(), "2.3");
  EXPECT_EQ(ficha.Codigo(), 7);
  EXPECT_EQ(ficha.Orientacion(), Orientacion::Vertical);
  EXPECT_EQ(ficha.Llave(), "");  // a null text reads as empty
  EXPECT_EQ(ficha.Alias(), "clave");
  EXPECT_EQ(ficha.AdmobAppId(), "ca-app-pub-1~2");
  EXPECT_EQ(ficha.Banner(), "ca-app-pub-1/3");
  EXPECT_EQ(ficha.Intersticial(), "ca-app-pub-1/4");
  EXPECT_FALSE(ficha.Usa(Lengua::Espanol));
  EXPECT_TRUE(ficha.Usa(Lengua::Ingles));
  EXPECT_TRUE(ficha.Bandera(Lengua::Espanol));
  EXPECT_EQ(ficha.Bandera(Lengua::Espanol).rect(), (platform::Rect{0, 0, 4, 4}));
  EXPECT_FALSE(ficha.Bandera(Lengua::Ingles));  // a missing sprite leaves the field empty
  EXPECT_FALSE(ficha.Bandera(Lengua::Portugues));
  EXPECT_EQ(ficha.DibujoCarga(), ficha.Bandera(Lengua::Espanol));
  // A sprite that is not found must not be reported as a missing record.
  EXPECT_FALSE(h.Logged(LogLevel::Error, ErrorSinFicha));
}

TEST_F(FichaAppTest, AbsentKeysKeepTheDefaults) {
  // One unrelated key makes the record valid, so the defaults below come from the absent keys and
  // not from a failed load.
  MontarPaquete(R"({"banner": "x"})");
  const FichaApp& ficha = FichaApp::Actual();
  EXPECT_EQ(ficha.Nombre(), "Fenlora Base");
  EXPECT_EQ(ficha.Version(), "0.1");
  EXPECT_EQ(ficha.Orientacion(), Orientacion::Horizontal);
  EXPECT_TRUE(ficha.Usa(Lengua::Portugues));
}

TEST_F(FichaAppTest, UnreadableRecordLogsAndGivesTheDefaults) {
  MontarPaquete("{ not json");
  EXPECT_EQ(FichaApp::Actual().Nombre(), "Fenlora Base");
  ASSERT_FALSE(h.Log().empty());
  EXPECT_EQ(h.Log().back().level, LogLevel::Error);
  // rfind with position 0 tests the prefix alone, leaving the rest of the message free.
  EXPECT_EQ(h.Log().back().text.rfind("[Ficha] No se puede leer ficha-de-la-app", 0), 0u);
}

TEST(FichaAppLimpio, TrimsAsciiAndUnicodeBlanksOnly) {
  struct Caso {
    const char* entrada;
    const char* salida;
  };
  // Blanks go from both ends and stay inside, as in " a b " giving "a b". Blanks and letters of
  // several bytes are treated as whole characters, so accented letters keep all their bytes. In a
  // new row, a hex escape takes in every hex digit after it, so a text starting with a to f would
  // need a split literal.
  for (const Caso& c : std::vector<Caso>{{"", ""},
                                         {"   ", ""},
                                         {" a b ", "a b"},
                                         {"\r\n\tid\v\f", "id"},
                                         {"\xC2\xA0id\xE2\x80\xAF", "id"},
                                         {"\xE3\x80\x80\xE2\x80\x8A", ""},
                                         {"ñ", "ñ"},
                                         {" \xC3\xA1 ", "\xC3\xA1"}}) {
    EXPECT_EQ(FichaApp::Limpio(c.entrada), c.salida) << '"' << c.entrada << '"';
  }
}

TEST(FichaAppLenguas, UsaAndBanderaMapEveryOtherValueToEnglish) {
  FichaApp ficha;
  ficha.espanol = true;
  // English is the one turned off, so a value that falls back to it reads false and stands out
  // from Spanish and Portuguese: 7 gives false and "en".
  ficha.ingles = false;
  ficha.portugues = true;
  platform::Texture tex = platform::Texture::Create(1, 1, {});
  ficha.banderaEspanol = platform::Sprite::FromTexture(tex, "es");
  ficha.banderaIngles = platform::Sprite::FromTexture(tex, "en");
  ficha.banderaPortugues = platform::Sprite::FromTexture(tex, "pt");
  struct Caso {
    int valor;
    bool usa;
    const char* bandera;
  };
  for (const Caso& c : std::vector<Caso>{
           {1, true, "es"}, {2, false, "en"}, {3, true, "pt"}, {0, false, "en"}, {7, false, "en"}, {-1, false, "en"}}) {
    auto l = static_cast<Lengua>(c.valor);
    EXPECT_EQ(ficha.Usa(l), c.usa) << c.valor;
    EXPECT_EQ(ficha.Bandera(l).name(), c.bandera) << c.valor;
  }
}

}  // namespace
}  // namespace Fenlora
