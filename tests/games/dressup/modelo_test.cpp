// The dress-up model: the saved-doll text read on a table of cases and written back, the doll's
// place full size and zoomed, the layers' positions and sizes, and the dressing rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/games/dressup/vestir_test_support.h"

namespace Fenlora::Vestir::Testing {
namespace {

using platform::Vec2;

struct CasoTexto {
  const char* texto;
  std::vector<Ropa> munecas;
};

TEST(GuardadasTest, ReadsTheStoredTextByItsRules) {
  const std::vector<CasoTexto> casos = {
      {"", {}},
      {"blusas:2,faldas:1,gorros:3,aretes:1,bolsos:4|vestidos:5,aretes:2,collares:1,alas:3,zapatos:2",
       {{{"blusas", 2}, {"faldas", 1}, {"gorros", 3}, {"aretes", 1}, {"bolsos", 4}},
        {{"vestidos", 5}, {"aretes", 2}, {"collares", 1}, {"alas", 3}, {"zapatos", 2}}}},
      // the reader does not apply the dressing rule
      {"blusas:1,vestidos:2", {{{"blusas", 1}, {"vestidos", 2}}}},
      // bad pairs are dropped, the rest kept
      {"blusas:7", {{}}},
      {"blusas", {{}}},
      {"blusas:x:1", {{}}},
      {"sombreros:1", {{}}},
      {"blusas:", {{}}},
      {":1", {{}}},
      {"blusas:2x,faldas:2.0,gorros:0x1,alas:1e0", {{}}},
      {"blusas:0,blusas:-1,faldas:6", {{}}},
      {" blusas:1,Blusas:1", {{}}},  // the category as written
      // sign and white space around the number
      {"blusas:+2", {{{"blusas", 2}}}},
      {"blusas: 3 ,faldas:\t4\n", {{{"blusas", 3}, {"faldas", 4}}}},
      {"blusas:+ 2,faldas:--1,gorros:-+1,alas: ", {{}}},
      {"blusas:0002", {{{"blusas", 2}}}},
      // past an int, or leading digits that overflow
      {"blusas:2147483648,faldas:99999999999999999999999,gorros:-2147483649", {{}}},
      // a later pair of a category wins
      {"blusas:1,faldas:2,blusas:3", {{{"blusas", 3}, {"faldas", 2}}}},
      {"blusas:1,blusas:9", {{{"blusas", 1}}}},
      // every piece is a doll, an empty one too
      {"gorros:1|", {{{"gorros", 1}}, {}}},
      {"|", {{}, {}}},
      {",,|gorros:2,,", {{}, {{"gorros", 2}}}},
  };
  for (const CasoTexto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(JuegoVestir::Leer(c.texto), c.munecas);
  }
}

TEST(GuardadasTest, ReadingStopsAtNineDolls) {
  std::string texto;
  for (int i = 0; i < 12; ++i) texto += (i ? "|" : "") + std::string("gorros:") + std::to_string(i % 5 + 1);
  const std::vector<Ropa> munecas = JuegoVestir::Leer(texto);
  ASSERT_EQ(munecas.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(munecas[static_cast<std::size_t>(i)].at("gorros"), i % 5 + 1);
}

TEST(GuardadasTest, EveryGarmentHasAnEntryAndEarringsArePairs) {
  EXPECT_EQ(JuegoVestir::Prendas.size(), 45u);
  for (std::string_view c : Categorias) EXPECT_EQ(JuegoVestir::CuantasPrendas(c), 5) << c;
  EXPECT_EQ(JuegoVestir::CuantasPrendas("sombreros"), 0);
  const Prenda& a = JuegoVestir::Prendas.at("aretes-2");
  EXPECT_EQ(JuegoVestir::LugaresDe(a), (std::vector<Vec2>{{292, 228}, {472, 228}}));
  EXPECT_EQ(a.ancho, 34);
  EXPECT_EQ(JuegoVestir::LugaresDe(JuegoVestir::Prendas.at("gorros-5")), (std::vector<Vec2>{{382, -6}}));
  EXPECT_EQ(JuegoVestir::Prendas.at("zapatos-3").arriba, 1295);
  EXPECT_EQ(JuegoVestir::Prendas.at("bolsos-3").x, 722);
}

class GuardarTest : public VestirTest {};

TEST_F(GuardarTest, WritesTheListAndSavesAtOnceSoARestartReadsItBack) {
  const std::vector<Ropa> lista = {{{"blusas", 2}, {"faldas", 1}, {"aretes", 5}}, {}, {{"alas", 3}}};
  JuegoVestir::Guardar(lista);
  EXPECT_EQ(Almacenado(), "aretes:5,blusas:2,faldas:1||alas:3");
  platform::Preferences::Reset();  // as after a restart: the file holds the list
  EXPECT_EQ(JuegoVestir::Guardadas(), lista);
  JuegoVestir::Guardar({});
  platform::Preferences::Reset();
  EXPECT_EQ(Almacenado(), "");
  EXPECT_TRUE(JuegoVestir::Guardadas().empty());
}

TEST_F(GuardarTest, TwelveStoredDollsAreWrittenBackAsNine) {
  std::string texto;
  for (int i = 0; i < 12; ++i) texto += (i ? "|" : "") + std::string("zapatos:1");
  Guardar(texto);
  JuegoVestir::Guardar(JuegoVestir::Guardadas());
  EXPECT_EQ(JuegoVestir::Guardadas().size(), 9u);
  const std::string escrito = Almacenado();
  EXPECT_EQ(std::count(escrito.begin(), escrito.end(), '|'), 8);
}

TEST(MedidaTest, PlacesTheDollFullSizeAndZoomedOnTheFace) {
  const Lugar a = JuegoVestir::Medida(false);
  EXPECT_NEAR(a.k, 1430.f / 1477, 1e-6);
  EXPECT_NEAR(a.izq, 219.22f, 0.01);
  EXPECT_NEAR(a.arriba, 40, 1e-4);
  EXPECT_NEAR(a.arriba + 1477 * a.k, 1470, 1e-3);  // feet on the line
  EXPECT_NEAR(a.izq + 768 * a.k / 2, 591, 1e-3);
  const Lugar z = JuegoVestir::Medida(true);
  EXPECT_NEAR(z.k, 2600.f / 1477, 1e-6);
  EXPECT_NEAR(z.izq, -84.96f, 0.01);
  EXPECT_NEAR(z.arriba, 295.13f, 0.01);
  EXPECT_NEAR(z.arriba + 230 * z.k, 700, 1e-3);  // the face point's height
}

}  // namespace
}  // namespace Fenlora::Vestir::Testing
