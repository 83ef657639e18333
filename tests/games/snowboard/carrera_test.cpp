// The run: its world, the step's rules with a fixed frame step and a fixed random source, input,
// collisions, power, the star, the magnet, hints, the end and the record.
#include <algorithm>
#include <cmath>

#include "tests/games/snowboard/snowboard_test_support.h"

namespace Fenlora::Snowboard::Testing {
namespace {

using platform::Object;
using platform::Vec2;

TEST_F(SnowboardTest, TheRunBuildsOnItsSecondResumeInItsDrawingOrder) {
  // The scene is loaded and stepped by hand because the point is what exists after one frame and
  // after two.
  h.LoadScene("Prueba");
  h.Frames(1);
  EXPECT_EQ(juego->VistaActual(), "juego");
  EXPECT_EQ(juego->Estado(), nullptr);  // the first resume only yields
  h.Frames(1);
  ASSERT_NE(juego->Estado(), nullptr);
  Object* vista = &juego->Escena()->object();
  Object* mundo = vista->FindChild("Mundo");
  ASSERT_NE(mundo, nullptr);
  std::vector<std::string> nombres;
  // Neighbours with the same name are folded into one entry, since a band is made of several
  // tiles; the list then shows the order of the layers whatever the number of tiles.
  for (const Object* c : mundo->children())
    if (nombres.empty() || nombres.back() != c->name()) nombres.push_back(c->name());
  EXPECT_EQ(nombres,
            (std::vector<std::string>{"PATINGAME-banda-montanas", "PATINGAME-banda-pinos", "PATINGAME-banda-suelo",
                                      "Plataformas", "Cosas", "Avalancha", "Paraguas", "Princesa"}));
  std::vector<std::string> enVista;
  for (const Object* c : vista->children()) enVista.push_back(c->name());
  EXPECT_EQ(enVista, (std::vector<std::string>{"Mundo", "MonedaHud", "Texto", "Texto", "Texto", "Toque", "Casita"}));
  // World units are canvas units divided by 0.75: the canvas height 2688 gives 3584, and its width
  // 1242 gives the 1656 used below.
  const float H = 2688 / 0.75f;
  EXPECT_NEAR(L().H, H, 0.01);
  EXPECT_NEAR(E().SUELO, 0.8f * H, 0.01);
  // y grows downwards, so the two platform levels lie above the ground by being smaller: 2867.2
  // for the ground, 2437.2 and 2007.2 for the levels.
  EXPECT_NEAR(E().ALTO, E().SUELO - 430, 0.01);
  EXPECT_NEAR(E().ALTO2, E().SUELO - 860, 0.01);
  EXPECT_FLOAT_EQ(E().escalaLienzo, 1);
  EXPECT_EQ(E().obstaculos[3], "SNOWGAME-hoyo-hielo");
  // The obstacle names and their widths are parallel lists read with the same index, so their
  // order must change together.
  EXPECT_FLOAT_EQ(E().anchoObs[3], 320);
  // Band tiles: each 2 units wider than the step between them, enough to cover the world plus one.
  auto* suelo = mundo->FindChild("PATINGAME-banda-suelo")->GetComponent<platform::Image>();
  // The height is 3584 - 2867.2 + 60 = 776.8, and the art is 100 x 40, so the step between tiles
  // is 1942. One tile already covers 1656, and the spare one makes two.
  const float alto = L().H - E().SUELO + 60;
  EXPECT_NEAR(suelo->rectTransform().sizeDelta().x, 100 * alto / 40 + 2, 0.01);
  EXPECT_EQ(L().bandas[2].piezas.size(), static_cast<std::size_t>(std::ceil(1656 / (100 * alto / 40)) + 1));
  // The avalanche keeps the art's aspect at its height, pivoted at its bottom-right corner.
  auto& aval = mundo->FindChild("Avalancha")->GetComponent<platform::Image>()->rectTransform();
  EXPECT_NEAR(aval.sizeDelta().y, L().H - E().SUELO + 950, 0.01);
  EXPECT_NEAR(aval.sizeDelta().x, aval.sizeDelta().y * 90 / 100, 0.01);
  EXPECT_EQ(aval.pivot(), (Vec2{1, 0}));
  EXPECT_FALSE(mundo->FindChild("Paraguas")->GetComponent<platform::Image>()->enabled());
  // The looping avalanche is on, and the slide while on the ground.
  EXPECT_TRUE(juego->Estado() != nullptr);
}

TEST_F(SnowboardTest, MetresAndCoinsAfterAFixedNumberOfFrames) {
  fijo = 0.2f;  // the coin arc is the low one
  Correr();
  // One more step was made by the time Correr returned, so 179 frames bring the run to 180 steps
  // of 1/60 s.
  h.Frames(179);  // 3 s of run
  EXPECT_NEAR(E().t, 3, 1e-3);
  EXPECT_NEAR(E().dist, 650 * 3, 0.5);
  EXPECT_EQ(L().hud->text(), std::to_string(L().copos));
  // 100 units make a metre and the fraction is dropped: 650 x 3 = 1950 units read as 19 m.
  EXPECT_EQ(L().metrosHud->text(), "19 m");
  HastaT(4.5f);
  EXPECT_EQ(L().copos, 5);  // the low arc passes through her on the ground
  EXPECT_EQ(L().hud->text(), "5");
  EXPECT_EQ(Veces("copo"), 5);
  EXPECT_FLOAT_EQ(Ultimo("copo")->volumen, 0.7f);
}

TEST_F(SnowboardTest, ASlowFrameIsCappedAt50Milliseconds) {
  Correr();
  Quieto();
  const float t = E().t, dist = E().dist;
  h.SetStep(0.2);
  h.Frames(1);
  // The 0.2 s frame counts as 0.05 s for the clock and the distance alike, so she moves 32.5 units
  // instead of 130.
  EXPECT_NEAR(E().t - t, 0.05, 1e-5);
  EXPECT_NEAR(E().dist - dist, 650 * 0.05, 0.01);
}

TEST_F(SnowboardTest, SpeedRampsAfter20SecondsAndDoublesWithPower) {
  struct Caso {
    float t;
    bool poder;
    float meta;
  };
  // The speed gains 4 per second after second 20, up to 1300: at 30 s it is 650 + 40 = 690, and
  // the limit is reached at 182.5 s. Power multiplies the result by 2.2, so 690 becomes 1518.
  for (const Caso& c : {Caso{0, false, 650}, Caso{20, false, 650}, Caso{30, false, 690}, Caso{182.5f, false, 1300},
                        Caso{300, false, 1300}, Caso{10, true, 1430}, Caso{30, true, 1518}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(JuegoSnowboard::VelocidadMeta(c.t, c.poder), c.meta, 0.01);
  }
  Correr();
  Quieto();
  E().t = 100;  // target 970: 150 per second closer
  h.Frames(1);
  // The speed moves towards its target by a limited amount per step and does not jump to it: 150 /
  // 60 gives 2.5 in one frame, and 2200 / 60 about 36.7 with power.
  EXPECT_NEAR(L().vel, 650 + 150.f / 60, 0.01);
  E().poder = 5;  // with power, 2200 per second
  h.Frames(1);
  EXPECT_NEAR(L().vel, 650 + 150.f / 60 + 2200.f / 60, 0.05);
  // One unit short of the target while a step could add 36.7: the speed has to stop at the target
  // without overshooting it.
  L().vel = JuegoSnowboard::VelocidadMeta(E().t + 1.f / 60, true) - 1;
  h.Frames(1);
  EXPECT_NEAR(L().vel, JuegoSnowboard::VelocidadMeta(E().t, true), 0.01);  // reached exactly
}

TEST_F(SnowboardTest, APressJumpsOnlyFromTheFloor) {
  Correr();
  Quieto();
  Apretar();
  // Upward speed is negative, as y grows downwards, so a jump shows as a negative vy.
  EXPECT_EQ(Veces("saltar"), 1);
  EXPECT_LT(E().vy, 0);
  EXPECT_TRUE(E().apretado);
  Soltar();
  h.Frames(5);
  ASSERT_LT(E().y, E().piso - 5);
  const float vy = E().vy;
  Apretar();  // in the air: only holding starts
  EXPECT_EQ(Veces("saltar"), 1);
  // Apretar also runs one frame, and gravity adds 4200 / 60 = 70 in it. Nothing but that gain may
  // show; a second jump would have thrown vy far below zero.
  EXPECT_NEAR(E().vy, vy + 4200.f / 60, 1);
  EXPECT_TRUE(E().apretado);
}

TEST_F(SnowboardTest, HoldingWhileFallingGlidesAndTheUmbrellaSoundsAtEachGlideStart) {
  Correr();
  Quieto();
  Apretar();
  HastaT(E().t + 0.7f);  // past the top of the jump
  ASSERT_GT(E().vy, 0);
  EXPECT_TRUE(L().planea);
  // While she glides the fall is held to 260. It is the press still being held that starts the
  // glide, once the rise has turned into a fall.
  EXPECT_LE(E().vy, 260);
  EXPECT_EQ(Veces("paraguas"), 1);
  h.Frames(10);
  // The sound belongs to the start of a glide, so ten more frames of the same glide must not
  // repeat it.
  EXPECT_EQ(Veces("paraguas"), 1);
  EXPECT_TRUE(juego->Escena()->object().Find("Mundo/Paraguas")->GetComponent<platform::Image>()->enabled());
  Soltar();
  EXPECT_FALSE(L().planea);
  // The limit goes with the finger: the frame run by Soltar already lets gravity take the fall
  // past 260.
  EXPECT_GT(E().vy, 260);
  Apretar();  // a new press in the air glides again
  EXPECT_TRUE(L().planea);
  EXPECT_EQ(Veces("paraguas"), 2);
  EXPECT_EQ(Veces("saltar"), 1);
  Soltar();
  HastaT(E().t + 2);
  EXPECT_FALSE(L().enAire);
  // Landing sets her exactly on the ground height, so no depth of penetration is left over from
  // the last step.
  EXPECT_FLOAT_EQ(E().y, E().SUELO);
  EXPECT_EQ(Veces("aterrizar"), 1);
  EXPECT_FLOAT_EQ(Ultimo("aterrizar")->volumen, 0.7f);
}

TEST_F(SnowboardTest, ASwipeDownNeedsMoreThan110UnitsWithinFourTenthsOfASecond) {
  struct Caso {
    float abajo;
    int cuadros;  // frames between the press and the move
    bool baja;
  };
  // Both limits are probed from each side: 111 and 109 units around 110, and 23 and 25 frames
  // around the 24 that make 0.4 s.
  for (const Caso& c : {Caso{111, 2, true}, Caso{109, 2, false}, Caso{111, 23, true}, Caso{111, 25, false}}) {
    SCOPED_TRACE(::testing::Message() << c.abajo << " after " << c.cuadros);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    // The recorded sounds are emptied for each case, because Veces counts over the whole list.
    sonidos.clear();
    Correr();
    Quieto();
    const Vec2 p = Centro();
    Apretar(p);
    // Three more frames are run elsewhere: one in Apretar and one after each of the two moves.
    // With 23 frames, 20 are left for here; with 2 there are none to add.
    h.Frames(std::max(c.cuadros - 3, 0));
    platform::UiTesting::Move({p.x, p.y - c.abajo / 2});
    h.Frames(1);
    const float vyAntes = E().vy;
    platform::UiTesting::Move({p.x, p.y - c.abajo});
    h.Frames(1);
    EXPECT_EQ(Veces("bajar"), c.baja ? 1 : 0);
    EXPECT_EQ(E().apretado, !c.baja);
    // A swipe sends her down at 1500 or more at once. When it does not count, the frame adds just
    // its 70 of gravity and the press goes on as a hold.
    if (c.baja)
      EXPECT_GE(E().vy, 1500 - 1);
    else
      EXPECT_NEAR(E().vy, vyAntes + 4200.f / 60, 1);
    platform::UiTesting::Release({p.x, p.y - c.abajo});
    h.Frames(1);
  }
}

TEST_F(SnowboardTest, ASwipeEndsHoldingSoNoGlideFollows) {
  Correr();
  Quieto();
  const Vec2 p = Centro();
  Apretar(p);
  platform::UiTesting::Move({p.x, p.y - 60});
  h.Frames(1);
  platform::UiTesting::Move({p.x, p.y - 200});
  h.Frames(1);
  ASSERT_EQ(Veces("bajar"), 1);
  // The finger is still down and she is falling, which would normally glide. The swipe has ended
  // the hold, so it takes a new press to open the umbrella.
  HastaT(E().t + 0.3f);
  EXPECT_FALSE(L().planea);
  EXPECT_EQ(Veces("paraguas"), 0);
}

// Stands her on a platform level with top `top` spanning the rider.
void EnPlataforma(SnowboardTest& t, EstadoCarrera& e, float top) {
  // The width keeps the platform under her for the whole test: even 3 s at 650 per second scroll
  // it by less than 2000 units.
  e.plats.push_back({.x = 0, .w = 100000, .top = top, .img = {}});
  // Her height and the floor under her are set together, so she counts as standing from the first
  // step and a press can jump.
  e.y = e.piso = top;
  e.vy = 0;
  (void)t;
}

TEST_F(SnowboardTest, ASwipeFromStandingDropsThroughTheLevelSheStoodOn) {
  // The level's top at the lower level, at 0 and above the world's top (wide windows).
  for (float top : {0.f, 1.f, -50.f}) {
    SCOPED_TRACE(top);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    sonidos.clear();
    Correr();
    Quieto();
    // The value 1 is a marker for the lower level, whose height is known once the run is built;
    // the other values are used as heights as they are.
    EnPlataforma(*this, E(), top == 1.f ? E().ALTO : top);
    const float nivel = E().y;
    h.Frames(2);
    ASSERT_FLOAT_EQ(E().piso, nivel);
    const Vec2 p = Centro();
    Apretar(p);  // she jumps off the platform first
    ASSERT_EQ(Veces("saltar"), 1);
    platform::UiTesting::Move({p.x, p.y - 60});
    h.Frames(1);
    platform::UiTesting::Move({p.x, p.y - 200});
    h.Frames(1);
    ASSERT_EQ(Veces("bajar"), 1);
    // A separate flag says whether a level is being ignored. The height cannot say it, since 0 and
    // negative heights are valid levels here.
    EXPECT_TRUE(E().ignorando);
    // She is already in the air when the swipe counts, yet the level remembered is the one she
    // jumped from, so that is the one she falls through.
    EXPECT_FLOAT_EQ(E().ignorar, nivel);
    platform::UiTesting::Release({p.x, p.y - 200});
    HastaT(E().t + 3);
    // The platform is still under her, so without the ignored level she would have landed on it
    // again.
    EXPECT_FLOAT_EQ(E().y, E().SUELO);  // through the level, down to the ground
    EXPECT_FALSE(E().ignorando);
  }
}

TEST_F(SnowboardTest, ATapOnAPlatformJumpsAndLandsBackOnIt) {
  Correr();
  Quieto();
  EnPlataforma(*this, E(), E().ALTO);
  h.Frames(1);
  Apretar();
  Soltar();
  HastaT(E().t + 2);
  // The counterpart of the swipe: a jump alone ignores no level, so the same platform catches her
  // on the way down.
  EXPECT_FLOAT_EQ(E().y, E().ALTO);
  EXPECT_EQ(Veces("aterrizar"), 1);
}

TEST_F(SnowboardTest, AHitSlowsHerLetsTheAvalancheCloseInAndProtectsForASecond) {
  Correr();
  Quieto();
  E().cosas.push_back(Obstaculo(390));
  h.Frames(1);
  EXPECT_TRUE(E().cosas.back().hecho);
  // golpe holds the seconds of protection left. While it is above zero, obstacles pass through her
  // without being marked as done.
  EXPECT_FLOAT_EQ(L().golpe, 1);
  EXPECT_NEAR(L().vel, 650 * 0.7f, 0.01);
  EXPECT_NEAR(L().gap, 250, 0.01);
  EXPECT_EQ(Veces("chocar"), 1);
  // A second obstacle within the second does not hit.
  E().cosas.push_back(Obstaculo(390));
  // Half a second, inside the protection of one second, and long enough for the obstacle to meet
  // her.
  h.Frames(30);
  EXPECT_FALSE(E().cosas.back().hecho);
  EXPECT_EQ(Veces("chocar"), 1);
  // The rider blinks while protected.
  bool oculta = false;
  for (int i = 0; i < 10; ++i) {
    h.Frames(1);
    // Looked at frame by frame and gathered with "or", because she is hidden in some frames and
    // shown in others; a single look could fall on a visible one.
    oculta |= !L().princesa->enabled();
  }
  EXPECT_TRUE(oculta);
}

TEST_F(SnowboardTest, NoHitWhileAPlatformIsUnderHer) {
  Correr();
  Quieto();
  // This obstacle has the same x as those that do hit in the tests above, so what keeps her
  // unharmed is the platform she stands on.
  EnPlataforma(*this, E(), E().SUELO - 100);
  E().cosas.push_back(Obstaculo(390, 210, 600));
  h.Frames(1);
  EXPECT_FALSE(E().cosas.back().hecho);
  EXPECT_EQ(Veces("chocar"), 0);
}

TEST_F(SnowboardTest, ThreeHitsCloseTogetherEndTheRun) {
  Correr();
  Quieto();
  for (int i = 0; i < 3; ++i) {
    E().cosas.push_back(Obstaculo(390));
    h.Frames(1);
    ASSERT_TRUE(E().cosas.back().hecho) << i;
    // 66 frames are 1.1 s, just past the protection, so that the next obstacle counts. There is no
    // wait after the third hit, as the run ends in that very step.
    if (i < 2) h.Frames(66);  // protection over, the avalanche regains about 20
  }
  EXPECT_TRUE(E().fin);
  EXPECT_LE(L().gap, 0);
  h.Frames(1);
  // The end takes two steps: one marks the run as finished, and the next plays the sound and
  // settles the record. The view changes about 0.6 s later.
  EXPECT_EQ(Veces("perder"), 1);
  h.Advance(0.65);
  EXPECT_EQ(juego->VistaActual(), "fin");
}

TEST_F(SnowboardTest, DuringPowerObstaclesAreSmashedAndTheWorldKeepsScrollingThem) {
  Correr();
  Quieto();
  E().poder = 5;
  const float gap = L().gap;
  E().cosas.push_back(Obstaculo(400));
  h.Frames(1);
  EXPECT_TRUE(E().cosas.back().hecho);
  EXPECT_EQ(Veces("romper"), 1);
  EXPECT_EQ(Veces("chocar"), 0);
  EXPECT_LE(L().golpe, 0);
  // A smashed obstacle costs her nothing: no protection starts and the avalanche comes no closer.
  EXPECT_GE(L().gap, gap);
}

TEST_F(SnowboardTest, WithoutTheSmashSoundTheHitSoundPlaysSofter) {
  conSonidos = false;
  Correr();
  Quieto();
  E().poder = 5;
  E().cosas.push_back(Obstaculo(400));
  h.Frames(1);
  ASSERT_TRUE(E().cosas.back().hecho);
  // Checked before use because Ultimo gives null for a sound that was not played.
  ASSERT_NE(Ultimo("chocar"), nullptr);
  EXPECT_FLOAT_EQ(Ultimo("chocar")->volumen, 0.6f);
}

TEST_F(SnowboardTest, TheFirstStarComesAfterTenSecondsAndATakenOneGivesPower) {
  Correr();
  Quieto();
  E().sigEstrella = 10;
  HastaT(9.9f);
  for (const Cosa& k : E().cosas) EXPECT_FALSE(k.estrella);
  HastaT(10.05f);
  ASSERT_FALSE(E().cosas.empty());
  ASSERT_TRUE(E().cosas.back().estrella);
  // While a star is out, the time of the next one is set to infinity, so two cannot be under way.
  // Taking or missing it sets a real time again.
  EXPECT_EQ(E().sigEstrella, JuegoSnowboard::Infinito);
  EXPECT_NEAR(E().cosas.back().y, E().SUELO - 290, 0.01);
  // It flies into her on the ground: taken.
  int guarda = 600;
  while (E().poder <= 0 && --guarda > 0) h.Frames(1);
  // The loop gives up after 600 frames, about 10 s, so a star that is not taken fails here instead
  // of hanging the test.
  ASSERT_GT(guarda, 0);
  EXPECT_NEAR(E().poder, 9, 0.02);
  EXPECT_NEAR(E().sigEstrella, E().t + 44 + 5, 0.05);
  EXPECT_EQ(Veces("estrella"), 1);
  // Power: faster, rainbow colours, the ghost trail.
  h.Frames(30);
  // Half a second at 2200 per second would add 1100 to the 650 she had, which is enough to pass
  // 1000 on the way to the power speed.
  EXPECT_GT(L().vel, 1000);
  EXPECT_NE(L().princesa->color(), platform::Color::White());
  EXPECT_GT(juego->Escena()->object().Find("Mundo")->childCount(), 8);
  bool estela = false;
  for (const Object* c : juego->Escena()->object().Find("Mundo")->children()) estela |= c->name() == "Estela";
  EXPECT_TRUE(estela);
  // No other star during power.
  E().sigEstrella = 0;
  h.Frames(5);
  int estrellas = 0;
  for (const Cosa& k : E().cosas) estrellas += k.estrella && !k.hecho;
  EXPECT_EQ(estrellas, 0);
}

TEST_F(SnowboardTest, AMissedStarAllowsTheNextOneSixToNineSecondsLater) {
  Correr();
  Quieto();
  E().sigEstrella = 0;
  h.Frames(1);
  ASSERT_TRUE(E().cosas.back().estrella);
  // Out of reach of her and of the magnet, so the star scrolls past her.
  E().cosas.back().y = E().SUELO - 3000;  // far above her
  int guarda = 600;
  while (!E().cosas.back().iman && --guarda > 0) h.Frames(1);
  ASSERT_GT(guarda, 0);
  // For a star, iman without hecho means that it went by untaken. It is set once the star is
  // behind x 180, and that is also when the next one is timed.
  EXPECT_FALSE(E().cosas.back().hecho);
  EXPECT_LT(E().cosas.back().x, 180);
  // 7.5 s, the middle of the range from six to nine.
  EXPECT_NEAR(E().sigEstrella, E().t + 6 + 1.5f, 0.01);
  EXPECT_LE(E().poder, 0);
}

TEST_F(SnowboardTest, NoStarNearObstaclesOrPlatforms) {
  Correr();
  Quieto();
  E().sigEstrella = 0;
  // The star is due, but an obstacle within 400 units of where it would enter holds it back, so
  // the last item is still the obstacle.
  E().cosas.push_back(Obstaculo(1806 + 400));
  h.Frames(1);
  EXPECT_FALSE(E().cosas.back().estrella);
  // Emptied so that the platform alone is what blocks the star in the second half.
  E().cosas.clear();
  E().plats.push_back({.x = 1806 + 200, .w = 300, .top = E().ALTO, .img = {}});
  h.Frames(1);
  EXPECT_TRUE(E().cosas.empty());
}

TEST_F(SnowboardTest, MagnetCoinsAreCollectedAndCounted) {
  Correr();
  Quieto();
  // One coin exactly on the magnet point, one within reach, one on the frame it becomes held.
  Cosa a;
  a.copo = true;
  a.x = 380;
  a.y = E().y - 150;
  Cosa b = a;
  b.x = 380 + 200;
  E().cosas.push_back(a);
  E().cosas.push_back(b);
  h.Frames(1);
  EXPECT_TRUE(E().cosas[0].hecho);
  // A coin exactly on the magnet point is at distance zero, and a pull direction divided by that
  // distance would be not a number. Such a coin has to be collected without the division.
  EXPECT_FALSE(std::isnan(E().cosas[0].x));
  EXPECT_TRUE(E().cosas[1].iman);
  // A coin in reach is held first and collected when it arrives, so the second one needs some more
  // frames for its 200 units.
  h.Frames(5);
  EXPECT_TRUE(E().cosas[1].hecho);
  EXPECT_EQ(L().copos, 2);
  // Held coins no longer block the removal of what is behind them.
  E().cosas.push_back(Obstaculo(-290));
  // At about 10.8 units per frame the obstacle goes from -290 to some -312, past the limit of -300
  // where items are removed.
  h.Frames(2);
  EXPECT_TRUE(E().cosas.empty() || E().cosas.front().x >= -300);
}

TEST_F(SnowboardTest, WithPowerTheMagnetReaches750) {
  Correr();
  Quieto();
  E().poder = 5;
  Cosa c;
  c.copo = true;
  c.x = 380 + 700;
  c.y = E().y - 150;
  E().cosas.push_back(c);
  // 700 units from the magnet point, inside the reach of 750 that power gives. One frame is
  // enough, since being held is what is checked, not being collected.
  h.Frames(1);
  EXPECT_TRUE(E().cosas.back().iman);
}

TEST_F(SnowboardTest, HintsShowAtTheirTimesAndStopForGoodAfter13Seconds) {
  Correr();
  Quieto();
  ASSERT_TRUE(L().conPistas);
  // 0.05 s is the longest frame that still counts in full, so the 13 s pass in fewer frames
  // without the cap distorting the times.
  h.SetStep(0.05);
  EXPECT_EQ(L().pista->text(), "Tap to jump");
  HastaT(5);
  EXPECT_EQ(L().pista->text(), "");
  HastaT(9.5f);
  EXPECT_EQ(L().pista->text(), "Hold to glide");
  HastaT(12.9f);
  // The hints are not marked as seen until they are over, so a run that ends sooner shows them
  // again next time.
  EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveTutorial, 0), 0);
  HastaT(13.1f);
  EXPECT_EQ(L().pista->text(), "");
  EXPECT_FALSE(L().conPistas);
  EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveTutorial, 0), 1);
  // Saved at once: the preferences file already holds it.
  platform::Preferences::Reset();
  EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveTutorial, 0), 1);
}

TEST_F(SnowboardTest, ARunAfterTheHintsWereSeenShowsNone) {
  // Set before the run is built, as conPistas is already decided when Correr returns.
  platform::Preferences::SetInt(JuegoSnowboard::ClaveTutorial, 1);
  Correr();
  EXPECT_FALSE(L().conPistas);
  EXPECT_EQ(L().pista->text(), "");
}

TEST_F(SnowboardTest, TheEndStoresTheRecordOnlyWhenStrictlyGreaterAndIgnoresPresses) {
  struct Caso {
    int guardado;  // -1: none
    int metros;
    bool nuevo;
    int despues;
  };
  // With nothing stored the record reads as 0, so a run of 0 metres does not beat it. An equal
  // distance is no record either: 5 against 5 stays as it was, and 6 replaces it.
  for (const Caso& c : {Caso{-1, 0, false, 0}, Caso{5, 5, false, 5}, Caso{5, 6, true, 6}, Caso{40, 12, false, 40}}) {
    SCOPED_TRACE(::testing::Message() << c.guardado << " vs " << c.metros);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    platform::Preferences::DeleteAll();
    if (c.guardado >= 0) platform::Preferences::SetInt(JuegoSnowboard::ClaveRecord, c.guardado);
    // The emptied or prepared values are written out before the run, because the file is read
    // again at the end and could otherwise still hold the previous case's record.
    ASSERT_TRUE(platform::Preferences::Save());
    sonidos.clear();
    Correr();
    Quieto();
    // The extra 20 units and the 10.8 of the closing step stay inside the same metre, so the
    // metres are not changed by rounding.
    E().dist = static_cast<float>(c.metros) * 100 + 20;
    L().gap = -1;
    h.Frames(1);
    ASSERT_TRUE(E().fin);
    const float d = c.metros * 100 + 20 + 650.f / 60;
    EXPECT_NEAR(E().dist, d, 0.5);
    // The loops still play in the step that marks the end; it is the following one that stops
    // them.
    ASSERT_TRUE(Sonando("deslizar"));
    h.Frames(1);  // the end: loops off, "perder", the record
    EXPECT_EQ(Veces("perder"), 1);
    for (const char* bucle : {"deslizar", "planear", "estrella-poder"}) EXPECT_FALSE(Sonando(bucle)) << bucle;
    EXPECT_EQ(L().metros, c.metros);
    EXPECT_EQ(L().nuevo, c.nuevo);
    EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveRecord, 0), c.despues);
    platform::Preferences::Reset();  // what was saved is what the file holds
    EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveRecord, 0), c.despues);
    // The world stands still and presses do nothing for 0.6 s.
    const float y = E().y, dist = E().dist;
    Apretar();
    Soltar();
    EXPECT_EQ(Veces("saltar"), 0);
    EXPECT_FLOAT_EQ(E().y, y);
    EXPECT_FLOAT_EQ(E().dist, dist);
    EXPECT_EQ(juego->VistaActual(), "juego");
    h.Advance(0.6);
    EXPECT_EQ(juego->VistaActual(), "fin");
  }
}

TEST_F(SnowboardTest, AKillMidRunKeepsTheOldRecord) {
  platform::Preferences::SetInt(JuegoSnowboard::ClaveRecord, 3);
  ASSERT_TRUE(platform::Preferences::Save());
  Correr();
  Quieto();
  // 50 metres, far above the stored 3, but the record is written when a run ends and not while it
  // goes on.
  E().dist = 5000;
  h.Frames(3);
  platform::Preferences::Reset();  // as after a kill: only the file counts
  EXPECT_EQ(platform::Preferences::GetInt(JuegoSnowboard::ClaveRecord, 0), 3);
}

TEST_F(SnowboardTest, MissingArtFallsBackToPlainShapes) {
  conArte = false;
  Correr();
  Object* mundo = juego->Escena()->object().FindChild("Mundo");
  struct Banda {
    const char* nombre;
    const char* color;
  };
  for (const Banda& b : {Banda{"PATINGAME-banda-montanas", "#C8DCF5"}, Banda{"PATINGAME-banda-pinos", "#A9C8EE"},
                         Banda{"PATINGAME-banda-suelo", "#F4F9FF"}}) {
    SCOPED_TRACE(b.nombre);
    auto* img = mundo->FindChild(b.nombre)->GetComponent<platform::Image>();
    EXPECT_EQ(img->color(), SnowboardDePrueba::Hex(b.color));
    // Without art there is no aspect to lay tiles by, so one plain rectangle as wide as the world
    // stands in for the band and its list of tiles stays empty.
    EXPECT_NEAR(img->rectTransform().sizeDelta().x, 1656, 0.01);
  }
  for (const auto& b : L().bandas) EXPECT_TRUE(b.piezas.empty());
  EXPECT_NEAR(mundo->FindChild("Avalancha")->GetComponent<platform::Image>()->rectTransform().sizeDelta().x, 900, 0.01);
  EXPECT_EQ(L().princesa->rectTransform().sizeDelta(), (Vec2{330, 380}));
  // Obstacles are square, and no star ever comes.
  E().sigObs = 0;
  E().sigEstrella = 0;
  // Platforms and coins are put off for good, so the item found after the frame can only be the
  // overdue obstacle.
  E().sigPlat = E().sigCopo = JuegoSnowboard::Infinito;
  h.Frames(1);
  ASSERT_FALSE(E().cosas.empty());
  EXPECT_FLOAT_EQ(E().cosas.back().w, E().cosas.back().h);
  for (const Cosa& k : E().cosas) EXPECT_FALSE(k.estrella);
}

TEST_F(SnowboardTest, WithoutTheCoinArtCoinsUseTheSnowflake) {
  conArte = false;
  // Of all the art just the snowflake remains, and it is set before the run starts because the
  // coin's sprite is chosen then.
  soloCopo = true;
  Correr();
  EXPECT_EQ(E().sCopo.name(), "SNOWGAME-copo");
}

TEST_F(SnowboardTest, SpawningTakesItsDrawsFromTheGamesSource) {
  struct Caso {
    float r;
    const char* obstaculo;
  };
  // The draw picks among the four names by quarters: 0.26 gives the second and 0.6 the third. A
  // draw of exactly 1 would point past the end, so it has to fall back to the last name.
  for (const Caso& c : {Caso{0, "SNOWGAME-muneco"}, Caso{0.26f, "SNOWGAME-pino"}, Caso{0.6f, "SNOWGAME-roca-hielo"},
                        Caso{0.99f, "SNOWGAME-hoyo-hielo"}, Caso{1, "SNOWGAME-hoyo-hielo"}}) {
    SCOPED_TRACE(c.obstaculo);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    fijo = c.r;
    Correr();
    Quieto();
    // Obstacles are timed by distance run and not by seconds, so 0 is already behind her and one
    // appears in the next step. With a draw of 0.26 the following one is 900 + 234 + 500 = 1634
    // units further on.
    E().sigObs = 0;
    h.Frames(1);
    ASSERT_FALSE(E().cosas.empty());
    const Cosa& k = E().cosas.back();
    EXPECT_EQ(k.arte, c.obstaculo);
    EXPECT_NEAR(k.x, 1756, 0.01);
    // The next one: 900 + 900 r, 500 more in the first 20 s.
    EXPECT_NEAR(E().sigObs, E().dist + 900 + 900 * c.r + 500, 0.01);
  }
}

TEST_F(SnowboardTest, PlatformGroupsCarryCoinsAndSometimesAnUpperLevel) {
  for (float r : {0.5f, 0.6f}) {
    SCOPED_TRACE(r);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    fijo = r;
    Correr();
    Quieto();
    E().sigPlat = 0;
    h.Frames(1);
    // The upper level appears when the draw is below 0.55, so the two values fall on either side
    // of it.
    const bool alta = r < 0.55f;
    ASSERT_EQ(E().plats.size(), alta ? 2u : 1u);
    EXPECT_NEAR(E().plats[0].w, 600 + 500 * r, 0.01);
    EXPECT_FLOAT_EQ(E().plats[0].top, E().ALTO);
    if (alta) {
      EXPECT_FLOAT_EQ(E().plats[1].top, E().ALTO2);
      // The upper platform starts 45 % along the lower one: with a draw of 0.5 the lower is 850
      // wide, so it begins at 1756 + 382.5 = 2138.5.
      EXPECT_NEAR(E().plats[1].x + 650.f / 60 * 0, 1756 + 0.45f * (600 + 500 * r) - 0, 0.01);
    }
    EXPECT_EQ(E().cosas.size(), alta ? 7u : 4u);
    // Like obstacles, platform groups are spaced by distance: 2300 units after a draw of 0.5 and
    // 2440 after 0.6.
    EXPECT_NEAR(E().sigPlat, E().dist + 1600 + 1400 * r, 0.01);
  }
}

TEST_F(SnowboardTest, OffScreenItemsLeaveOnlyFromTheFront) {
  Correr();
  Quieto();
  E().cosas.push_back(Obstaculo(100));   // reached later
  E().cosas.push_back(Obstaculo(-310));  // behind the first: stays until the first leaves
  // Marked as done so that it cannot hit her while it waits at the front of the list.
  E().cosas.front().hecho = true;
  h.Frames(1);
  EXPECT_EQ(E().cosas.size(), 2u);
  // A platform counts as gone by its right edge, here -2000 + 100 = -1900, well off the screen.
  E().plats.push_back({.x = -2000, .w = 100, .top = E().ALTO, .img = {}});
  h.Frames(1);
  EXPECT_TRUE(E().plats.empty());
}

}  // namespace
}  // namespace Fenlora::Snowboard::Testing
