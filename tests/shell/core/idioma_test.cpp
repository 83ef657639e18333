// The current language from the record, the device and the stored choice; text picking;
// storing a new choice.
#include "shell/core/idioma.h"

#include <optional>

#include "platform/io/preferences.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora {
namespace {

using platform::Preferences;
using Testing::ShellTest;

constexpr Lengua Es = Lengua::Espanol, En = Lengua::Ingles, Pt = Lengua::Portugues;

class IdiomaTest : public ShellTest {};

struct CasoActual {
  bool es, en, pt;              // languages of the record
  const char* telefono;         // device language code
  std::optional<int> guardado;  // stored "idioma"
  Lengua esperado;
};

TEST_F(IdiomaTest, ActualCombinesRecordDeviceAndStoredChoice) {
  const CasoActual casos[] = {
      {true, true, true, "fr", std::nullopt, En},     // any other device language is English
      {false, true, true, "es", std::nullopt, En},    // Spanish not offered: English
      {false, false, true, "de", std::nullopt, Pt},   // neither the device's nor English: the first offered
      {false, false, false, "es", std::nullopt, En},  // nothing offered: English alone
      {true, true, true, "es", std::nullopt, Es},
      {true, true, true, "pt", std::nullopt, Pt},
      {true, true, true, "es", 0, Es},  // 0 and 7 count as no choice: the device decides
      {true, true, true, "pt", 7, Pt},
      {true, true, true, "en", -3, En},
      {true, true, true, "en", 1, Es},  // a stored choice beats the device
      {true, true, true, "es", 3, Pt},
      {true, true, false, "en", 3, En},  // a stored choice no longer offered is narrowed
      {true, false, false, "en", 2, Es},
      {false, true, true, "PT", std::nullopt, Pt},  // the code is read ignoring case
  };
  for (const CasoActual& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.es << c.en << c.pt << " " << c.telefono << " "
                                      << (c.guardado ? std::to_string(*c.guardado) : "-"));
    h.Restart();
    platform::Resources::Reset();
    MontarLenguas(c.es, c.en, c.pt);
    Preferences::DeleteAll();
    if (c.guardado) Preferences::SetInt(Idioma::Clave, *c.guardado);
    platform::Device::SetLanguage(c.telefono);
    EXPECT_EQ(Idioma::Actual(), c.esperado);
    EXPECT_EQ(Idioma::EsEspanol(), c.esperado == Es);
    // Reading never rewrites the stored value.
    if (c.guardado)
      EXPECT_EQ(Preferences::GetInt(Idioma::Clave, -100), *c.guardado);
    else
      EXPECT_FALSE(Preferences::HasKey(Idioma::Clave));
  }
}

TEST_F(IdiomaTest, StoredTextCountsAsNoChoice) {
  Preferences::SetString(Idioma::Clave, "es");
  platform::Device::SetLanguage("pt");
  EXPECT_EQ(Idioma::Actual(), Pt);
}

TEST_F(IdiomaTest, DisponiblesKeepsTheFixedOrder) {
  struct Caso {
    bool es, en, pt;
    std::vector<Lengua> lista;
  };
  const Caso casos[] = {{true, true, true, {Es, En, Pt}},
                        {false, true, true, {En, Pt}},
                        {true, false, true, {Es, Pt}},
                        {false, false, true, {Pt}},
                        {false, false, false, {En}}};
  for (const Caso& c : casos) {
    h.Restart();
    platform::Resources::Reset();
    MontarLenguas(c.es, c.en, c.pt);
    EXPECT_EQ(Idioma::Disponibles(), c.lista);
  }
}

TEST_F(IdiomaTest, DeLaFichaNarrowsToTheRecord) {
  MontarLenguas(false, false, true);
  EXPECT_EQ(Idioma::DeLaFicha(Es), Pt);
  EXPECT_EQ(Idioma::DeLaFicha(En), Pt);
  EXPECT_EQ(Idioma::DeLaFicha(Pt), Pt);
  EXPECT_EQ(Idioma::DeLaFicha(static_cast<Lengua>(9)), Pt);
}

TEST_F(IdiomaTest, DeLaFichaNeverAnswersAValueOutsideTheLanguages) {
  EXPECT_EQ(Idioma::DeLaFicha(static_cast<Lengua>(0)), En);
  EXPECT_EQ(Idioma::DeLaFicha(static_cast<Lengua>(7)), En);
}

TEST_F(IdiomaTest, TPicksTheCurrentTextAndOnlyPortugueseFallsBack) {
  struct Caso {
    const char* telefono;
    const char *es, *en;
    std::optional<const char*> pt;
    const char* esperado;
  };
  const Caso casos[] = {
      {"pt", "hola", "hello", "olá", "olá"},
      {"pt", "hola", "hello", "", "hello"},            // empty Portuguese: English
      {"pt", "hola", "hello", std::nullopt, "hello"},  // two texts only: English for Portuguese
      {"es", "", "hello", "olá", ""},                  // empty Spanish stays empty
      {"es", "hola", "hello", std::nullopt, "hola"},
      {"en", "hola", "", "olá", ""},  // empty English stays empty
      {"fr", "hola", "hello", "olá", "hello"},
  };
  for (const Caso& c : casos) {
    platform::Device::SetLanguage(c.telefono);
    std::string texto = c.pt ? Idioma::T(c.es, c.en, *c.pt) : Idioma::T(c.es, c.en);
    EXPECT_EQ(texto, c.esperado) << c.telefono << " " << c.es << "/" << c.en;
  }
}

TEST_F(IdiomaTest, CarpetaDeGivesTheFolderWord) {
  struct Caso {
    int valor;
    const char* carpeta;
  };
  for (const Caso& c :
       {Caso{1, "Espanol"}, Caso{2, "Ingles"}, Caso{3, "Portugues"}, Caso{0, "Ingles"}, Caso{7, "Ingles"}})
    EXPECT_EQ(Idioma::CarpetaDe(static_cast<Lengua>(c.valor)), c.carpeta) << c.valor;
  platform::Device::SetLanguage("pt");
  EXPECT_EQ(Idioma::Carpeta(), "Portugues");
}

TEST_F(IdiomaTest, CambiarStoresSavesAndRaisesOnlyOnARealChange) {
  platform::Device::SetLanguage("en");
  int avisos = 0;
  platform::Subscription sub = Idioma::alCambiar.Subscribe([&] { ++avisos; });

  Idioma::Cambiar(Es);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(Idioma::Actual(), Es);  // seen by the very next read
  EXPECT_EQ(Idioma::T("hola", "hello"), "hola");
  Preferences::Reset();  // as after a restart: the value was saved at once
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 1);

  // The same language again: no store, no save, no event. An unsaved marker shows no save ran.
  Preferences::SetInt("marca", 5);
  Idioma::Cambiar(Es);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(ArchivoPreferencias().find("marca"), std::string::npos);

  Idioma::Cambiar(Pt);
  EXPECT_EQ(avisos, 2);
  EXPECT_EQ(Idioma::Actual(), Pt);
}

TEST_F(IdiomaTest, FirstChoiceEqualToTheDeviceLanguageIsStillStored) {
  platform::Device::SetLanguage("es");
  int avisos = 0;
  platform::Subscription sub = Idioma::alCambiar.Subscribe([&] { ++avisos; });
  ASSERT_EQ(Idioma::Actual(), Es);
  Idioma::Cambiar(Es);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 1);
  platform::Device::SetLanguage("en");
  EXPECT_EQ(Idioma::Actual(), Es);
}

TEST_F(IdiomaTest, CambiarNarrowsToTheRecord) {
  MontarLenguas(true, true, false);
  Idioma::Cambiar(Pt);
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 2);
  Idioma::Cambiar(static_cast<Lengua>(9));  // outside the languages: English, already stored
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 2);
  Idioma::Cambiar(Es);
  Idioma::Cambiar(static_cast<Lengua>(0));
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 2);
}

TEST_F(IdiomaTest, CambiarWithoutListenersStillStores) {
  Idioma::Cambiar(Pt);
  EXPECT_EQ(Preferences::GetInt(Idioma::Clave), 3);
}

}  // namespace
}  // namespace Fenlora
