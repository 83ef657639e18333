// The unicorn game's menu, done view, stars and the operations every activity shares: the happy
// reaction, the gauge, the care tools (held through the frame's held-piece rule) and particles.
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// Plays the game in a loaded scene through simulated touches and counted frames, then checks the
// views, faces, sounds, positions and sizes that result. Jugar has to come first, since it seeds
// the random numbers, loads the scene and returns the game that the other helpers work on. Touches
// are given in design points, with y growing downwards, and Pantalla turns them into screen
// pixels. Time moves only when frames are run, and Segundos counts 60 of them to the second. EnJ
// and EnVista search the view shown at that moment, so an object is looked up again after a change
// of view.
class JuegoTest : public UnicornioTest {};

TEST_F(JuegoTest, TheMenuShowsTheUnicornOnItsRugAndFourCardsGrowingOneAfterAnother) {
  UnicornioDePrueba& g = Jugar();
  EXPECT_EQ(g.VistaActual(), "menu");
  ASSERT_NE(EnVista("Casita"), nullptr);
  ASSERT_NE(EnJ("UNICORNGAME-tapete-unicornio"), nullptr);
  ASSERT_TRUE(g.figura.isAlive());
  EXPECT_NEAR(g.figura->Rect().sizeDelta().x, 720, 1e-3f);
  const std::vector<std::string> ids = {"banar", "comer", "vestir", "dentista"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Object* c = EnJ("Tarjeta-" + ids[i]);
    ASSERT_NE(c, nullptr);
    const Vec2 p = Centro(*platform::RectOf(c));
    // The cards fill a grid of two columns and two rows in the order of ids: index 3, dentista, is
    // odd and not below 2, so it sits at (866, 1770).
    EXPECT_EQ(p, (Vec2{i % 2 == 0 ? 316.f : 866.f, i < 2 ? 1210.f : 1770.f}));
    ASSERT_NE(c->Find("UNICORNGAME-dibujo-" + ids[i]), nullptr);
  }
  // 0.1 s in: the first card is growing, the last has not started (its delay is 0.24 s).
  g.Ir("menu");
  h.Frames(6);
  EXPECT_GT(EnJ("Tarjeta-banar")->transform().localScale().x, 0.f);
  EXPECT_EQ(EnJ("Tarjeta-dentista")->transform().localScale().x, 0.f);
  Segundos(0.7);
  for (const std::string& id : ids) EXPECT_NEAR(EnJ("Tarjeta-" + id)->transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(JuegoTest, ACardOpensItsActivityAfterAFifthOfASecondAndASecondTapInThatTimeIsLost) {
  UnicornioDePrueba& g = Jugar();
  Segundos(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnJ("Tarjeta-vestir")));
  EXPECT_EQ(g.VistaActual(), "menu");
  // This tap lands while the first card's opening is still pending, so it must be dropped rather
  // than replace vestir.
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnJ("Tarjeta-comer")));
  Segundos(0.2);
  EXPECT_EQ(g.VistaActual(), "vestir");
  // The extra half second is longer than the opening delay, so a second tap that had been queued
  // instead of dropped would show up here as comer.
  Segundos(0.5);
  EXPECT_EQ(g.VistaActual(), "vestir");
}

TEST_F(JuegoTest, FinishingAnActivityAddsOneStarToItsCardEvenWhenFinishedAgain) {
  UnicornioDePrueba& g = Jugar();
  // The activity is finished twice, with a return to the menu each time, so the card is rebuilt
  // from a set that has been given the same name twice.
  for (int vez = 0; vez < 2; ++vez) {
    g.Terminar("dentista");
    EXPECT_EQ(g.VistaActual(), "listo");
    Abrir("menu");
  }
  EXPECT_EQ(g.estrellas, (std::set<std::string>{"dentista"}));
  Object* c = EnJ("Tarjeta-dentista");
  int estrellas = 0;
  // The stars are counted by walking the children because Find would only tell that at least one
  // is there.
  for (Object* hijo : c->children())
    if (hijo->name() == "UNICORNGAME-estrella-chica") ++estrellas;
  EXPECT_EQ(estrellas, 1);
  EXPECT_EQ(EnJ("Tarjeta-banar")->Find("UNICORNGAME-estrella-chica"), nullptr);
}

TEST_F(JuegoTest, TheDoneViewCelebratesAHappyUnicornThatNeighsOnlyWhenTouchedAndLeadsToTheMenu) {
  UnicornioDePrueba& g = Jugar();
  // Sounds from loading the scene are dropped, so the counts below start with the done view.
  sonidos.clear();
  g.Terminar("banar");
  EXPECT_EQ(Veces("relincho"), 1);  // the view's own neigh on arrival
  ASSERT_TRUE(g.figura.isAlive());
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  // The done view has neither the back nor the home button, which leaves Siguiente as the way out
  // used below.
  EXPECT_EQ(EnVista("Regresar"), nullptr);
  EXPECT_EQ(EnVista("Casita"), nullptr);
  int estrellas = 0;
  for (Object* c : g.J()->object().children())
    if (c->name() == "UNICORNGAME-estrella-grande") ++estrellas;
  EXPECT_EQ(estrellas, 3);
  Segundos(1.2);
  EXPECT_EQ(g.figura->ojosQuieto, "abiertos");
  Tocar({591, 1420});
  EXPECT_EQ(Veces("relincho"), 2);
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  Siguiente();
  EXPECT_EQ(g.VistaActual(), "menu");
}

TEST_F(JuegoTest, EveryTapOnTheMenuUnicornSchedulesItsOwnReturnToTheRestingFace) {
  UnicornioDePrueba& g = Jugar();
  Segundos(1);
  Tocar({591, 460});
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  // If the second tap restarted the wait instead of adding its own, the face would still be happy
  // at the check, only 0.5 s after that tap.
  Segundos(0.6);
  Tocar({591, 460});
  Segundos(0.5);  // 1.1 s after the first tap: the face comes back, the second tap's return is still to come
  EXPECT_EQ(g.figura->ojosQuieto, "abiertos");
  EXPECT_EQ(Veces("relincho"), 2);
}

TEST_F(JuegoTest, TheGaugeClampsIgnoresTheValueShownAndGrowsInAFifthOfASecond) {
  Jugar();
  auto barra = juego->Barrita(juego->J());
  Object* lleno = juego->J()->object().Find("Barrita/Lleno");
  ASSERT_NE(lleno, nullptr);
  RectTransform* r = platform::RectOf(lleno);
  EXPECT_EQ(r->sizeDelta().y, 0.f);
  // A value above 1 counts as 1, so the fill reaches its full height of 680 and not 1.7 times
  // that.
  barra(1.7f);
  Segundos(0.25);
  EXPECT_NEAR(r->sizeDelta().y, 680, 1e-3f);
  barra(0.5f);
  Segundos(0.1);
  const float aMedias = r->sizeDelta().y;
  barra(0.5f);  // the same value again: the running tween goes on
  // This makes 0.25 s since 0.5 was first set but only 0.15 s since it was repeated. A tween
  // restarted by the repeat would need 0.2 s and would not have reached 340 yet.
  Segundos(0.15);
  EXPECT_GT(r->sizeDelta().y, 340.f - 1e-3f);
  EXPECT_LT(aMedias, 680.f);
  EXPECT_NEAR(r->sizeDelta().y, 340, 1e-3f);
  barra(-1);
  Segundos(0.25);
  EXPECT_NEAR(r->sizeDelta().y, 0, 1e-3f);
}

TEST_F(JuegoTest, AToolPopsInPulsesFollowsTheFinger110AboveAndFliesHomeWhenLetGo) {
  Jugar();
  // The last argument is the tip's offset from the picture's centre, and the callbacks below
  // report the tip, not the finger.
  auto t = juego->SacarHerramienta(juego->J(), "toalla", 220, {10, -20});
  Image* img = t->img.Get();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->transform().localScale().x, 0.f);
  EXPECT_NEAR(img->rectTransform().sizeDelta().x, 200, 1e-3f);  // 100 x 110 picture at 220 tall
  Segundos(0.5);
  EXPECT_NEAR(Centro(img->rectTransform()).x, 591, 1e-3f);
  std::vector<Vec2> soltadas, frotes;
  int agarres = 0;
  t->alAgarrar = [&] { ++agarres; };
  t->alFrotar = [&](Vec2 p, float) { frotes.push_back(p); };
  t->alSoltar = [&](Vec2 p) { soltadas.push_back(p); };
  Apretar({591, 1935});
  EXPECT_TRUE(t->agarrada);
  EXPECT_EQ(agarres, 1);
  EXPECT_NEAR(Centro(img->rectTransform()).y, 1935 - 110, 0.05f);
  MoverA({600, 1500});
  // Only the move counts as rubbing, since the press alone adds no entry. With the finger at (600,
  // 1500) the centre is at (600, 1390) and the tip at (610, 1370).
  ASSERT_EQ(frotes.size(), 1u);
  EXPECT_NEAR(frotes[0].x, 610, 0.05f);
  EXPECT_NEAR(frotes[0].y, 1500 - 110 - 20, 0.05f);
  Soltar({600, 1500});
  ASSERT_EQ(soltadas.size(), 1u);
  EXPECT_FALSE(t->agarrada);
  Segundos(0.4);
  EXPECT_NEAR(Centro(img->rectTransform()).x, 591, 0.05f);
  EXPECT_NEAR(Centro(img->rectTransform()).y, 1935, 0.05f);
  // A release without any drag reports the press position plus the tip.
  Tocar({591, 1935});
  ASSERT_EQ(soltadas.size(), 2u);
  EXPECT_NEAR(soltadas[1].x, 601, 0.05f);
  EXPECT_NEAR(soltadas[1].y, 1935 - 110 - 20, 0.05f);
}

TEST_F(JuegoTest, PuttingAToolAwayRunsItsFollowUpOnceAndAFingerStillOnItMovesNothing) {
  Jugar();
  auto t = juego->SacarHerramienta(juego->J(), "jabon", 300, {0, 0});
  Segundos(0.5);
  int despues = 0, frotes = 0;
  t->alFrotar = [&](Vec2, float) { ++frotes; };
  Apretar({591, 1935});
  juego->Guardar(t, [&] { ++despues; });
  // The second follow-up adds 10 so that the total tells which of them ran: 1 for the first alone,
  // 10 for the second alone, 11 for both.
  juego->Guardar(t, [&] { despues += 10; });
  EXPECT_TRUE(t->lista);
  EXPECT_FALSE(t->agarrada);
  MoverA({500, 1200});
  EXPECT_EQ(frotes, 0);
  Soltar({500, 1200});
  Segundos(0.7);
  EXPECT_EQ(despues, 1);
  // The shared pointer still keeps the tool's record, but its picture is gone from the scene, so
  // img has to be checked before use.
  EXPECT_FALSE(t->img.isAlive());
}

struct Pantallazo {
  int w, h;
};

// The mend: a 220-tall tool lifted 110 above the finger puts the finger on its very bottom edge;
// held still it stays held on every screen until the finger lifts or is cancelled.
TEST_F(JuegoTest, EveryToolHeldStillStaysHeldOnSeveralScreens) {
  // The shapes run from 4:3 to taller than 2:1, so the same design point falls on different pixels
  // and the edge case is tried with different roundings.
  const std::vector<Pantallazo> pantallas = {{1242, 2688}, {1080, 1920}, {750, 1334},  {828, 1792},
                                             {1170, 2532}, {1284, 2778}, {1536, 2048}, {720, 1280}};
  struct Util {
    const char* arte;
    float alto;
  };
  // Taller tools leave more room under the finger: at 300 the bottom edge is 150 below the centre,
  // 40 past the finger, while at 220 nothing is left.
  const std::vector<Util> utiles = {{"jabon", 300},           {"esponja", 230},      {"regadera", 230}, {"toalla", 220},
                                    {"secador", 250},         {"cepillo-pelo", 260}, {"pinzas", 240},   {"pasta", 230},
                                    {"cepillo-dientes", 250}, {"vaso-agua", 220},    {"espejito", 260}};
  for (const Pantallazo& p : pantallas) {
    // The size is set before Jugar so that the scene is loaded and laid out for this screen.
    platform::Device::SetScreenSize(p.w, p.h);
    Jugar();
    for (const Util& u : utiles) {
      SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h) + " " + u.arte);
      for (bool cancelar : {false, true}) {
        auto t = juego->SacarHerramienta(juego->J(), u.arte, u.alto, {0, 0});
        Segundos(0.4);
        int soltadas = 0;
        t->alSoltar = [&](Vec2) { ++soltadas; };
        const Vec2 dedo = Pantalla({591, 1935});
        platform::UiTesting::Press(dedo);
        // Ten frames pass without any move, so a tool that loses its hold merely by being lifted
        // away from a resting finger is caught here.
        h.Frames(10);
        EXPECT_TRUE(t->agarrada);
        EXPECT_EQ(soltadas, 0);
        if (cancelar)
          platform::UiTesting::Cancel(dedo);
        else
          platform::UiTesting::Release(dedo);
        h.Frames(1);
        EXPECT_FALSE(t->agarrada);
        // A cancelled touch must report the drop just as a lift does, and exactly once.
        EXPECT_EQ(soltadas, 1);
        juego->Guardar(t, nullptr);
        // The wait lets the put-away tool disappear before the next one comes out at the same home
        // point.
        Segundos(0.7);
      }
    }
  }
}

TEST_F(JuegoTest, AParticleGrowsMovesTurnsFadesAndGoes) {
  Jugar();
  RectTransform* j = juego->J();
  const std::size_t antes = j->object().children().size();
  juego->Particula(j, "destello-1", {300, 400}, 100, {0, -60}, 1, 90);
  // The newest child is last in the list, so this is the particle just made.
  Object* o = j->object().children().back();
  ASSERT_EQ(o->name(), "UNICORNGAME-destello-1");
  EXPECT_NEAR(o->transform().localScale().x, 0.3f, 1e-5f);
  Segundos(0.5);
  EXPECT_NEAR(o->transform().localScale().x, 1, 1e-4f);
  auto* img = o->GetComponent<Image>();
  EXPECT_NEAR(img->color().a, 1, 1e-4f);
  // At 0.8 s of its one-second life the particle is fading, though it was still opaque at 0.5 s.
  Segundos(0.3);
  EXPECT_LT(img->color().a, 1.f);
  Segundos(0.3);
  // By 1.1 s the particle has been removed, so the check compares the number of children and no
  // longer touches o or img.
  EXPECT_EQ(j->object().children().size(), antes);
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
