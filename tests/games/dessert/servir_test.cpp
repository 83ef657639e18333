// Serving scoops, choosing the cone, toppings, eating and "make another".
#include "platform/ui/ui_testing.h"
#include "tests/games/dessert/helado_test_support.h"

namespace Fenlora::Helados::Testing {
namespace {

using platform::Image;
using platform::Vec2;

// Tests the later steps, where the game's own lists of scoops and toppings and its cone hold the
// ice cream, and the open view draws them in copa. Tests that need a ready ice cream fill those
// lists before calling Abrir, because the view builds its pictures from them on entry. Serving and
// toppings share one path: Fuente finds a source in the moving column, EnColumna turns its place
// into design coordinates, and SacarA drags a copy out before the column carries the source away.
class ServirTest : public HeladoTest {
 protected:
  // A source of the column named nombre well inside the visible part, waiting for the column
  // to bring one round when none is.
  Image* Fuente(std::string_view nombre) {
    platform::Object* col = Cam().object().Find("Columna");
    // At most 80 rounds of 30 frames, so a name the column never brings ends in null after 2400
    // frames and not in an endless loop.
    for (int espera = 0; espera < 80; ++espera) {
      for (platform::Object* c : col->children()) {
        if (c->name() != nombre) continue;
        auto* img = c->GetComponent<Image>();
        const float y = JuegoHelado::P(img->rectTransform()).y + 130;  // column top at 130
        // Both limits are strict and keep sources near the ends out of reach: a place of 300 in
        // the column gives 430 and is taken, 260 gives 390 and is passed over.
        if (y > 400 && y < 1800) return img;
      }
      h.Frames(30);
    }
    return nullptr;
  }
  // Shifts a place inside the column by its left edge, 1012 - 170 = 842, and its top: (170, 300)
  // becomes (1012, 430).
  Vec2 EnColumna(Image* img) { return JuegoHelado::P(img->rectTransform()) + Vec2{1012 - 170, 130}; }
  // Drags a copy out of the source and lets go at the design point a (the copy's centre).
  void SacarA(Image* fuente, Vec2 a) {
    h.SetStep(1.0 / 600);  // the column barely moves while the finger goes down
    // Read before the press, while the source is still under this point; fuente must not be null.
    const Vec2 de = EnColumna(fuente);
    Apretar(de);
    // Restored before the moves, because the step belongs to the shared harness and would
    // otherwise slow every later frame of the test.
    h.SetStep(platform::Testing::Harness::DefaultStep);
    for (int i = 1; i <= 4; ++i) {
      // Four equal moves, the last exactly on the release point. From (1012, 430) to a centre of
      // (420, 1200) the finger ends at (420, 1290), and its first stop is (864, 645).
      platform::UiTesting::Move(Pantalla(de + (a + Vec2{0, 90} - de) * (static_cast<float>(i) / 4)));
      h.Frames(1);
    }
    Soltar(a + Vec2{0, 90});
  }
  bool HayToast() { return platform::UiTesting::FindByPath("UI/Efectos/Toast") != nullptr; }
};

TEST_F(ServirTest, ScoopsStackOnTheCupUpToFiveAndASixthIsRefused) {
  HeladoDePrueba& j = Jugar();
  Abrir("servir", 5);
  EXPECT_EQ(Veces("paso"), 0);
  ASSERT_NE(Fuente("sabor-fresa"), nullptr);
  // Dropped far from the cup: it shrinks away.
  SacarA(Fuente("sabor-fresa"), {900, 1200});
  Segundos(0.3);
  EXPECT_TRUE(j.bolas.empty());
  EXPECT_EQ(Imagenes("HELADOGAME-bola-fresa").size(), 0u);
  const char* orden[] = {"sabor-fresa", "sabor-uva", "sabor-menta", "sabor-vainilla", "sabor-chicle"};
  for (int i = 0; i < 5; ++i) {
    // The cup's top is read again for each scoop, and the same drop point serves all five, however
    // high the stack already is.
    SacarA(Fuente(orden[i]), {420, j.copa->arribaCono - 100});
    Segundos(0.5);
    ASSERT_EQ(j.bolas.size(), static_cast<std::size_t>(i + 1)) << i;
  }
  EXPECT_EQ(j.bolas, (std::vector<std::string>{"fresa", "uva", "menta", "vainilla", "chicle"}));
  EXPECT_EQ(Veces("servir-bola"), 5);
  EXPECT_EQ(Veces("paso"), 1);
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = Centro(j.copa->bolas[static_cast<std::size_t>(i)].Get());
    // Even scoops lean left and odd ones right, so x runs 412, 428, 412, 428, 412.
    EXPECT_NEAR(p.x, 420 + (i % 2 ? 8 : -8), 0.5f);
    // The first centre is 65.65 above the cone's top and each further one 185 higher, which puts
    // the fifth 65.65 + 740 = 805.65 above it.
    EXPECT_NEAR(p.y, j.copa->arribaCono - 65.65f - 185.f * i, 0.5f);
  }
  // Aimed where five scoops were accepted, so only the full cup can be the reason for the refusal.
  SacarA(Fuente("sabor-uva"), {420, j.copa->arribaCono - 100});
  EXPECT_TRUE(HayToast());
  EXPECT_EQ(j.bolas.size(), 5u);
  // Coming back shows them all and counts the step as done at once.
  Abrir("servir", 5);
  EXPECT_EQ(j.copa->bolas.size(), 5u);
  EXPECT_EQ(Veces("paso"), 2);
}

TEST_F(ServirTest, ChangingTheConeKeepsScoopsAndToppings) {
  HeladoDePrueba& j = Jugar();
  j.bolas = {"fresa", "uva"};
  // The fields are scoop index, offset from that scoop's centre, piece and angle: a mora 20 to the
  // right on the upper scoop.
  j.tops = {{1, {20, 0}, "mora", 0}};
  Abrir("cono", 6);
  EXPECT_EQ(Veces("paso"), 1);  // done on entry
  const float antes = j.copa->arribaCono;
  Image* barquillo = Imagen("Elegir-barquillo");
  ASSERT_NE(barquillo, nullptr);
  const Vec2 p = Centro(barquillo);
  Apretar(p);
  Soltar(p);
  EXPECT_EQ(j.cono, "barquillo");
  EXPECT_EQ(Veces("elegir-cono"), 1);
  ASSERT_EQ(j.copa->bolas.size(), 2u);
  EXPECT_EQ(j.copa->tops[1].size(), 1u);
  EXPECT_NE(j.copa->arribaCono, antes);
  // The cones differ in height, so the scoops must be placed again from the new top and not keep
  // their old y.
  EXPECT_NEAR(Centro(j.copa->bolas[1].Get()).y, JuegoHelado::PosBola(*j.copa, 1).y, 0.5f);
  EXPECT_EQ(j.copa->cono->object().name(), "HELADOGAME-barquillo");
  h.Frames(2);
  // The new cup replaces the old one: a leftover Copa would still be drawn with its own scoops.
  EXPECT_EQ(Vivos(&Cam().object(), "Copa"), 1);
}

TEST_F(ServirTest, ToppingsGoToTheNearestScoopPulledWithin150) {
  HeladoDePrueba& j = Jugar();
  Abrir("toppings", 7);
  ASSERT_NE(Fuente("topping-moras"), nullptr);
  // No scoop: refused.
  SacarA(Fuente("topping-moras"), {420, 1300});
  Segundos(0.3);
  EXPECT_TRUE(j.tops.empty());
  j.bolas = {"fresa", "menta"};
  // Opened again so that the cup is rebuilt with the two scoops just set.
  Abrir("toppings", 7);
  EXPECT_EQ(Veces("paso"), 0);
  const Vec2 b0 = JuegoHelado::PosBola(*j.copa, 0);
  const Vec2 b1 = JuegoHelado::PosBola(*j.copa, 1);
  SacarA(Fuente("topping-moras"), b1 + Vec2{200, 0});  // 200 right of the top scoop: pulled to 150
  Segundos(0.3);
  ASSERT_EQ(j.tops.size(), 1u);
  EXPECT_EQ(j.tops[0].bola, 1);
  EXPECT_EQ(j.tops[0].pieza, "mora");
  // The offset keeps its direction and is only shortened, from (200, 0) to (150, 0).
  EXPECT_NEAR(j.tops[0].offset.x, 150, 0.5f);
  EXPECT_NEAR(j.tops[0].offset.y, 0, 0.5f);
  EXPECT_GE(j.tops[0].angulo, -35);
  EXPECT_LE(j.tops[0].angulo, 35);
  EXPECT_EQ(Veces("topping"), 1);
  EXPECT_EQ(Veces("paso"), 1);
  // About 22 from the lower scoop and about 205 from the upper one, so the lower one gets it.
  SacarA(Fuente("topping-nueces"), b0 + Vec2{10, 20});
  Segundos(0.3);
  ASSERT_EQ(j.tops.size(), 2u);
  EXPECT_EQ(j.tops[1].bola, 0);
  EXPECT_EQ(j.tops[1].pieza, "nuez");
  EXPECT_EQ(j.copa->tops[0].size(), 1u);
  // More than 260 from every scoop: refused.
  SacarA(Fuente("topping-oreo"), b0 + Vec2{-270, 0});
  Segundos(0.3);
  EXPECT_EQ(j.tops.size(), 2u);
}

TEST_F(ServirTest, EatingTakesTwoBitesAPartTopFirstThenOffersAnother) {
  HeladoDePrueba& j = Jugar();
  j.bolas = {"fresa", "uva"};
  j.tops = {{1, {0, 0}, "mora", 0}, {1, {10, 0}, "nuez", 0}, {1, {20, 0}, "oreo", 0}, {1, {30, 0}, "oreo", 0}};
  Abrir("comer", 8);
  // Two scoops and the cone, in the order they are eaten: top scoop first, cone last.
  ASSERT_EQ(j.comer->partes.size(), 3u);
  EXPECT_EQ(j.comer->partes[0].first.Get(), j.copa->bolas[1].Get());
  EXPECT_EQ(j.comer->partes[2].first.Get(), j.copa->cono.Get());
  EXPECT_NEAR(j.copa->x, 591, 1e-3);
  // A reference into partes, read again after each bite, so it relies on eaten parts staying in
  // the list.
  auto& tops = j.comer->partes[0].second;
  ASSERT_EQ(tops.size(), 4u);
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/Morder")));
  Segundos(0.3);
  EXPECT_EQ(j.comer->mordida, 1);
  // The first bite takes the toppings at even places, 0 and 2; the second takes 1 and 3 together
  // with the scoop.
  EXPECT_NEAR(tops[0]->transform().localScale().x, 0, 1e-3);
  EXPECT_NEAR(tops[1]->transform().localScale().x, 1, 1e-3);
  EXPECT_NEAR(tops[2]->transform().localScale().x, 0, 1e-3);
  EXPECT_NEAR(tops[3]->transform().localScale().x, 1, 1e-3);
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/Morder")));
  Segundos(0.3);
  EXPECT_EQ(j.comer->parte, 1);
  EXPECT_NEAR(tops[1]->transform().localScale().x, 0, 1e-3);
  EXPECT_NEAR(j.copa->bolas[1]->transform().localScale().x, 0, 1e-3);
  // Two parts are left at two bites each: 4 taps, which with the first two make the 6 counted
  // below.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/Morder")));
    Segundos(0.3);
  }
  EXPECT_TRUE(j.comer->fin);
  EXPECT_EQ(Veces("mordida"), 6);
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/Morder")));  // ignored once eaten
  EXPECT_EQ(Veces("mordida"), 6);
  Segundos(1);
  EXPECT_EQ(j.VistaActual(), "otra");
}

TEST_F(ServirTest, WithNoScoopOnlyTheConeIsEaten) {
  HeladoDePrueba& j = Jugar();
  Abrir("comer", 8);
  ASSERT_EQ(j.comer->partes.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/Morder")));
    Segundos(0.3);
  }
  Segundos(1);
  EXPECT_EQ(j.VistaActual(), "otra");
}

TEST_F(ServirTest, MakeAnotherResetsEverythingAndStartsOver) {
  HeladoDePrueba& j = Jugar();
  // Every value differs from that of a new game, so a field the reset forgot would show.
  j.sabor = "uva";
  j.cono = "vasito";
  j.bolas = {"uva"};
  j.tops = {{0, {0, 0}, "mora", 0}};
  Abrir("otra", 8);
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Area/Juego/HacerOtro")));
  h.Frames(2);
  EXPECT_EQ(j.VistaActual(), "base");
  EXPECT_EQ(j.paso, 0);
  // The flavour goes back to having no value at all, while the cone returns to a real default,
  // "cono".
  EXPECT_FALSE(j.sabor);
  EXPECT_EQ(j.cono, "cono");
  EXPECT_TRUE(j.bolas.empty());
  EXPECT_TRUE(j.tops.empty());
  EXPECT_EQ(EnVista("Area/Juego")->Find("Avance"), nullptr);
}

}  // namespace
}  // namespace Fenlora::Helados::Testing
