// The dessert maker's tables, step screen, step bar, drags, pouring, droplets, column and cup.
#include <cmath>

#include "tests/games/dessert/helado_test_support.h"

namespace Fenlora::Helados::Testing {
namespace {

using platform::Image;
using platform::Vec2;

// The order matters as much as the names: paso is an index into PasosId, as the step bar test
// below uses it, so moving an entry changes which view a step number stands for.
TEST(HeladoTablas, StepsFlavoursColoursAndToppingsInTheirOrder) {
  const std::vector<std::string_view> pasos(JuegoHelado::PasosId.begin(), JuegoHelado::PasosId.end());
  EXPECT_EQ(pasos, (std::vector<std::string_view>{"base", "fruta", "maquina", "molde", "congelador", "servir", "cono",
                                                  "toppings"}));
  const std::vector<std::string_view> sabores(JuegoHelado::Sabores.begin(), JuegoHelado::Sabores.end());
  EXPECT_EQ(sabores,
            (std::vector<std::string_view>{"vainilla", "fresa", "chocolate", "platano", "menta", "chicle", "uva"}));
  struct Caso {
    std::string_view sabor, hex;
  };
  for (const Caso& c :
       {Caso{"vainilla", "#F6E7B8"}, Caso{"fresa", "#F25C78"}, Caso{"chocolate", "#6B3F26"}, Caso{"platano", "#F6DD7A"},
        Caso{"menta", "#B9EBC4"}, Caso{"chicle", "#9FD8F5"}, Caso{"uva", "#A65BD6"}}) {
    const platform::Color a = JuegoHelado::ColorDe(c.sabor);
    const platform::Color b = *platform::ParseHtmlColor(c.hex);
    EXPECT_NEAR(a.r, b.r, 1e-4) << c.sabor;
    EXPECT_NEAR(a.g, b.g, 1e-4) << c.sabor;
    EXPECT_NEAR(a.b, b.b, 1e-4) << c.sabor;
  }
  // A flavour name that is not in the table gives white.
  EXPECT_EQ(JuegoHelado::ColorDe("nada"), platform::Color::White());
  // Each pair holds two sprite name endings: the first completes "topping-" and the second
  // "pieza-", as ArteDePrueba builds them.
  EXPECT_EQ(JuegoHelado::Toppings[0], (std::pair<std::string_view, std::string_view>{"galletas", "galleta"}));
  EXPECT_EQ(JuegoHelado::Toppings[5], (std::pair<std::string_view, std::string_view>{"pretzels", "pretzel"}));
  EXPECT_EQ(JuegoHelado::Toppings[6], (std::pair<std::string_view, std::string_view>{"nueces", "nuez"}));
}

// The expected counts are whole multiples of n, so the sequence of flavours stays unbroken where
// the column wraps. With 7 flavours 300 apart, 1998 units need 7 tubs, two spare make 9, and the
// next multiple of 7 is 14. No flavours gives no tubs.
TEST(HeladoTablas, ColumnCountsCoverTheirHeightAndTwoMore) {
  struct Caso {
    int n;
    float separa;
    int cuenta;
  };
  for (const Caso& c :
       {Caso{7, 300, 14}, Caso{7, 230, 14}, Caso{7, 600, 7}, Caso{3, 300, 9}, Caso{1, 2000, 3}, Caso{0, 300, 0}}) {
    EXPECT_EQ(JuegoHelado::CuentaColumna(c.n, c.separa), c.cuenta) << c.n << " x " << c.separa;
    if (c.n > 0) { EXPECT_GE(static_cast<float>(c.cuenta) * c.separa, 1998 + 2 * c.separa); }
  }
}

// Works backwards from the centre PosVerter returns: turning the mouth's offset by giro must land
// it 330 above cae. With no turn and the mouth 100 above the centre, the mouth belongs at y 570,
// so the centre is at (591, 670).
TEST(HeladoTablas, ThePourPutsTheTurnedMouthAltoAboveTheFallPoint) {
  struct Caso {
    Vec2 boca;
    float giro;
  };
  const Vec2 cae{591, 900};
  for (const Caso& c : {Caso{{0, -100}, 0}, Caso{{0, -120}, 115}, Caso{{30, -100}, 120}, Caso{{0, -80}, 80}}) {
    const Vec2 centro = JuegoHelado::PosVerter(c.boca, c.giro, cae, 330);
    // The mouth turned by giro on screen (y up: a positive turn is anticlockwise), back in design units.
    const float g = c.giro * platform::Pi / 180;
    // Design y grows downwards but the turn is computed with y upwards, so y is negated here and
    // subtracted again when the offset is added to the centre.
    const Vec2 arriba{c.boca.x, -c.boca.y};
    const Vec2 girada{arriba.x * std::cos(g) - arriba.y * std::sin(g), arriba.x * std::sin(g) + arriba.y * std::cos(g)};
    const Vec2 boca{centro.x + girada.x, centro.y - girada.y};
    EXPECT_NEAR(boca.x, cae.x, 1e-3) << c.giro;
    EXPECT_NEAR(boca.y, cae.y - 330, 1e-3) << c.giro;
  }
}

// Even scoops sit 8 left of the cone's x and odd ones 8 right, each 185 higher than the one
// before. Here scoop 0 is at (412, 1434.35) and scoop 1 at (428, 1249.35).
TEST(HeladoTablas, ScoopsStackAlternatingLeftAndRight) {
  Copa c;
  c.x = 420;
  c.arribaCono = 1500;
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = JuegoHelado::PosBola(c, i);
    EXPECT_FLOAT_EQ(p.x, 420 + (i % 2 == 0 ? -8.f : 8.f)) << i;
    EXPECT_NEAR(p.y, 1500 - 65.65f - 185.f * static_cast<float>(i), 1e-3) << i;
  }
}

class MarcoTest : public HeladoTest {};

TEST_F(MarcoTest, StartsInTheBaseStepWithAFreshState) {
  HeladoDePrueba& j = Jugar();
  EXPECT_EQ(j.VistaActual(), "base");
  EXPECT_EQ(j.paso, 0);
  EXPECT_FALSE(j.sabor);
  EXPECT_EQ(j.cono, "cono");
  EXPECT_TRUE(j.bolas.empty());
  EXPECT_TRUE(j.tops.empty());
  ASSERT_NE(j.Camara(), nullptr);
  EXPECT_EQ(j.Camara()->object().name(), "Camara");
  EXPECT_EQ(j.Camara()->sizeDelta(), (Vec2{1182, 2128}));
}

TEST_F(MarcoTest, TheLayerGrowsInAndTheNextButtonStartsDim) {
  HeladoDePrueba& j = Jugar();
  // Jugar has run only two frames, so the entrance is still under way; the later frames let it
  // settle at full size.
  EXPECT_LT(j.Camara()->localScale().x, 1.f);
  h.Frames(30);
  EXPECT_NEAR(j.Camara()->localScale().x, 1.f, 1e-3);
  auto* boton = EnVista("Siguiente")->GetComponent<Image>();
  EXPECT_NEAR(boton->color().a, 0.45f, 1e-4);
  // The scale is compared exactly because the button must not pulse until listo has been called.
  EXPECT_EQ(boton->transform().localScale().x, 1.f);
}

TEST_F(MarcoTest, TheStepBarColoursDoneCurrentAndLaterSteps) {
  HeladoDePrueba& j = Jugar();
  for (int paso : {0, 3, 7}) {
    Abrir(std::string(JuegoHelado::PasosId[static_cast<std::size_t>(paso)]), paso);
    platform::Object* barra = EnVista("Area/Juego");
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < 8; ++i) {
      platform::Object* punto = barra->Find("Paso" + std::to_string(i));
      ASSERT_NE(punto, nullptr);
      const platform::Color c = punto->GetComponent<Image>()->color();
      const char* esperado = i < paso ? "#7ED957" : i == paso ? "#FFD34D" : "#E6E0F2";
      EXPECT_EQ(platform::ToColor32(c), platform::ToColor32(*platform::ParseHtmlColor(esperado))) << paso << " " << i;
      // The eight points divide 880 units into seven gaps starting at x 150, so the last one is at
      // 1030.
      EXPECT_NEAR(JuegoHelado::P(punto->GetComponent<Image>()->rectTransform()).x, 150 + 880.f * i / 7, 1e-3);
    }
    platform::Object* avance = barra->Find("Avance");
    // The first step has no progress bar object at all, rather than one of zero width.
    if (paso == 0) {
      EXPECT_EQ(avance, nullptr);
    } else {
      ASSERT_NE(avance, nullptr);
      const float a = static_cast<float>(paso) / 7;
      auto& r = avance->GetComponent<Image>()->rectTransform();
      EXPECT_NEAR(r.sizeDelta().x, 880 * a, 1e-3);
      // The bar is placed by its centre, so half its width is added to keep the left end at 150.
      // At step 3 it is about 377.1 wide and centred near 338.6.
      EXPECT_NEAR(JuegoHelado::P(r).x, 150 + 440 * a, 1e-3);
    }
  }
  (void)j;
}

// listo is never called here: a point turns green because the current step is past it, not because
// the step was completed.
TEST_F(MarcoTest, NextGoesOnBeforeTheStepIsDoneAndTheBarShowsItDone) {
  HeladoDePrueba& j = Jugar();
  h.Frames(30);
  Siguiente();
  EXPECT_EQ(j.VistaActual(), "fruta");
  EXPECT_EQ(j.paso, 1);
  auto c = EnVista("Area/Juego")->Find("Paso0")->GetComponent<Image>()->color();
  EXPECT_EQ(platform::ToColor32(c), platform::ToColor32(*platform::ParseHtmlColor("#7ED957")));
}

TEST_F(MarcoTest, NextAfterTheLastStepGoesToEating) {
  HeladoDePrueba& j = Jugar();
  Abrir("toppings", 7);
  Siguiente();
  EXPECT_EQ(j.VistaActual(), "comer");
  EXPECT_EQ(EnVista("Siguiente"), nullptr);
}

TEST_F(MarcoTest, DoneLightsTheButtonAndSoundsOnceHoweverOftenItIsCalled) {
  HeladoDePrueba& j = Jugar();
  h.Frames(30);
  // Two calls in the same frame and one in a later frame cover both ways of repeating it; the
  // sound may be counted only once.
  j.listo();
  j.listo();
  h.Frames(1);
  j.listo();
  EXPECT_EQ(Veces("paso"), 1);
  auto* boton = EnVista("Siguiente")->GetComponent<Image>();
  EXPECT_EQ(boton->color(), platform::Color::White());
  h.Frames(15);
  EXPECT_GT(boton->transform().localScale().x, 1.f);  // pulsing
  // A new step starts dim again.
  Siguiente();
  EXPECT_NEAR(EnVista("Siguiente")->GetComponent<Image>()->color().a, 0.45f, 1e-4);
}

TEST_F(MarcoTest, AMissingSpriteIsATransparentPieceOfTheUsualSize) {
  // This has to be set before Jugar, because ArmarEscena reads it while the scene is being built.
  conArte = false;
  HeladoDePrueba& j = Jugar();
  h.Frames(30);
  Image* tazon = Imagen("HELADOGAME-tazon");
  ASSERT_NE(tazon, nullptr);
  EXPECT_NEAR(tazon->rectTransform().sizeDelta().x, 300 * 1.35f * 1.1f, 1e-2);
  EXPECT_EQ(tazon->color().a, 0.f);
  (void)j;
}

TEST_F(MarcoTest, ARejectedDragFliesHomeInAThirdOfASecond) {
  HeladoDePrueba& j = Jugar();
  Abrir("fruta", 1);
  Image* fresa = Imagen("HELADOGAME-fresa");
  ASSERT_NE(fresa, nullptr);
  const Vec2 casa = Centro(fresa);
  Apretar(casa);
  EXPECT_NEAR(Centro(fresa).y, casa.y - 60, 2);  // lifted 60 above the finger
  platform::UiTesting::Move(Pantalla({300, 300}));
  h.Frames(1);
  EXPECT_NEAR(Centro(fresa).x, 300, 2);
  EXPECT_NEAR(Centro(fresa).y, 240, 2);
  Soltar({300, 300});  // far from the board
  // Soltar has already run one frame, so the piece is on its way but must not have jumped home.
  // The 19 frames that follow complete 20, a third of a second at 60 a second.
  EXPECT_GT((Centro(fresa) - casa).Length(), 10);
  Segundos(0.32);
  EXPECT_NEAR(Centro(fresa).x, casa.x, 0.5f);
  EXPECT_NEAR(Centro(fresa).y, casa.y, 0.5f);
  (void)j;
}

TEST_F(MarcoTest, TheColumnScrollsUpAndWrapsAtItsTotal) {
  HeladoDePrueba& j = Jugar();
  Abrir("servir", 5);
  platform::Object* col = Cam().object().Find("Columna");
  ASSERT_NE(col, nullptr);
  std::vector<Image*> tinas;
  for (platform::Object* c : col->children()) tinas.push_back(c->GetComponent<Image>());
  // Seven flavours 300 apart give 14 tubs, so the list appears twice and the column's total is
  // 4200.
  ASSERT_EQ(tinas.size(), 14u);
  EXPECT_EQ(tinas[0]->object().name(), "sabor-vainilla");
  EXPECT_EQ(tinas[7]->object().name(), "sabor-vainilla");
  EXPECT_EQ(tinas[13]->object().name(), "sabor-uva");
  const float y0 = Centro(tinas[0]).y;
  // Half-second frames make the distances easy to follow: 70 units a second is 35 per frame.
  h.SetStep(0.5);
  h.Frames(1);
  EXPECT_NEAR(Centro(tinas[0]).y, y0 - 35, 0.5f);
  // 300 units at 70 per second later the first tub has wrapped to the bottom.
  h.Frames(8);
  float y = Centro(tinas[0]).y;
  EXPECT_GT(y, 3000);
  // Nine frames are 4.5 seconds, or 315 units up, so the tub ends 3885 below its start after
  // wrapping. Adding 8400 keeps both arguments of fmod positive, since it would otherwise return a
  // negative remainder.
  EXPECT_NEAR(std::fmod(y - y0 + 4200 * 2, 4200.f), std::fmod(-70 * 4.5f + 4200 * 2, 4200.f), 1);
  (void)j;
}

TEST_F(MarcoTest, TheCupSkipsToppingsOfMissingScoops) {
  HeladoDePrueba& j = Jugar();
  j.bolas = {"fresa", "uva"};
  // Each entry gives the scoop's index, an offset from its centre, the piece and its angle. With
  // two scoops, indices 2 and -1 have no scoop; both carry "oreo", so finding no such piece proves
  // they were dropped. The state is set before Abrir because opening the view builds the cup from
  // it.
  j.tops = {{0, {10, 0}, "mora", 5}, {1, {0, 0}, "nuez", 0}, {2, {0, 0}, "oreo", 0}, {-1, {0, 0}, "oreo", 0}};
  Abrir("cono", 6);
  ASSERT_NE(j.copa, nullptr);
  ASSERT_EQ(j.copa->bolas.size(), 2u);
  EXPECT_EQ(j.copa->tops[0].size(), 1u);
  EXPECT_EQ(j.copa->tops[1].size(), 1u);
  platform::Object* capa = j.copa->raiz.Get();
  EXPECT_EQ(Imagenes("HELADOGAME-pieza-oreo", capa).size(), 0u);
  Image* mora = Imagen("HELADOGAME-pieza-mora", capa);
  ASSERT_NE(mora, nullptr);
  // Scoop 0 is 8 left of the cup's x of 400, so the offset of 10 puts this piece at 402.
  EXPECT_NEAR(Centro(mora).x, JuegoHelado::PosBola(*j.copa, 0).x + 10, 1e-3);
  EXPECT_NEAR(mora->transform().localEulerAngles().z, 5, 1e-3);
  EXPECT_NEAR(j.copa->x, 400, 1e-3);
}

TEST_F(MarcoTest, TheConeSitsOnItsStandAndAMissingConeCountsAs398High) {
  HeladoDePrueba& j = Jugar();
  Abrir("servir", 5);
  const float hs = 120 * 1.35f;
  const float hc = 398 * 1.35f;
  // The cone's centre is 40% of the stand's height and 12% of its own above 1830: 1830 - 64.8 -
  // 64.476 = 1700.724. Its top is half a cone higher, at about 1432.07.
  const float y = 1830 - 0.4f * hs - hc * 0.12f;
  EXPECT_NEAR(Centro(j.copa->cono.Get()).y, y, 1e-2);
  EXPECT_NEAR(j.copa->arribaCono, y - hc / 2, 1e-2);
  conArte = false;
  h.LoadScene("Prueba");
  h.Frames(2);
  Abrir("servir", 5);
  // Without art the stand takes the usual 300 height, while the cone keeps 398. The cup is read
  // through juego because loading the scene again makes a new game, and j still refers to the
  // first one.
  const float hs2 = 300 * 1.35f;
  EXPECT_NEAR(juego->copa->arribaCono, 1830 - 0.4f * hs2 - hc * 0.12f - hc / 2, 1e-2);
}

TEST_F(MarcoTest, PouringTiltsStreamsAndSendsTheContainerAway) {
  HeladoDePrueba& j = Jugar();
  Image* azucar = Imagen("HELADOGAME-azucar");
  ASSERT_NE(azucar, nullptr);
  h.Frames(30);
  Apretar(Centro(azucar));
  Soltar(Centro(azucar));
  // Pressing and lifting in place is enough to start the pour, and from then on the container no
  // longer takes touches.
  EXPECT_FALSE(azucar->raycastTarget());
  Segundos(0.8);  // moved and turned
  EXPECT_NEAR(azucar->transform().localEulerAngles().z, 115, 0.5f);
  Image* chorro = Imagen("Chorro");
  ASSERT_NE(chorro, nullptr);
  EXPECT_EQ(Veces("azucar"), 1);
  EXPECT_NEAR(chorro->rectTransform().sizeDelta().x, 34, 1e-3);
  EXPECT_NEAR(chorro->rectTransform().sizeDelta().y, 330, 1e-3);
  // The ingredient is counted while the stream is still running, whereas ocupado is checked only
  // after the container has gone.
  EXPECT_EQ(j.base->echados, 1);
  Segundos(1.2 + 0.25 + 0.5);
  EXPECT_EQ(Imagen("Chorro"), nullptr);
  EXPECT_FALSE(azucar->object().activeSelf());
  EXPECT_FALSE(j.base->ocupado);
}

TEST_F(MarcoTest, DropletsFlyFallFadeAndGo) {
  HeladoDePrueba& j = Jugar();
  h.Frames(30);
  Image* g = j.Gota(&Cam(), {591, 1000}, platform::Color::White());
  const float d = g->rectTransform().sizeDelta().x;
  EXPECT_GE(d, 22);
  EXPECT_LE(d, 40);
  h.SetStep(0.25);
  h.Frames(1);
  // Smaller y is higher: after a quarter second the droplet is more than 119 above its start, and
  // by half a second it has fallen to 60 below it. At one second it is gone.
  EXPECT_LT(Centro(g).y, 1000 - 119);
  h.Frames(1);
  EXPECT_NEAR(Centro(g).y, 1060, 1);
  h.Frames(2);
  EXPECT_EQ(Imagen("Gota"), nullptr);
}

}  // namespace
}  // namespace Fenlora::Helados::Testing
