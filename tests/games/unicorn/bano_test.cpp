// The bath: the unicorn dragged into the tub, the six tools in order with their zones, loops,
// foam, rinse window, the dimmed change to the mat, towel, dryer, brush and the ending.
#include <cmath>

#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;
using platform::Vec2;

class BanoTest : public UnicornioTest {
 protected:
  EstadoBano& B() { return *juego->bano; }
  std::shared_ptr<Herramienta> Util() { return juego->bano->herramienta; }
  // Drags the unicorn from its start into the tub and lets the landing play.
  void AlaTina() {
    Arrastrar({830, 1440}, {591, 700}, 6);
    ASSERT_TRUE(B().adentro);
    Segundos(1.6);
    ASSERT_EQ(B().paso, 1);
  }
  // Rubs the current tool over the unicorn's belly and back until its step moves on.
  void FrotarHasta(int paso, Vec2 a, Vec2 b, int veces = 30) {
    Frotar(Util(), Vaiven(a, b, veces));
    Segundos(0.7);
    ASSERT_EQ(B().paso, paso);
  }
  // Rows across the dried unicorn, where the drops lie.
  static std::vector<Vec2> Barrido() {
    std::vector<Vec2> v;
    for (float y = 540; y <= 1280; y += 100) {
      auto l = Linea({360, y}, {820, y});
      v.insert(v.end(), l.begin(), l.end());
    }
    return v;
  }
  static float Alfa(const platform::Ref<Image>& r) { return r.Get() ? r->color().a : -1; }
};

TEST_F(BanoTest, TheWholeBathFromTheTubToTheDoneView) {
  UnicornioDePrueba& g = Jugar();
  Abrir("banar");
  ASSERT_TRUE(B().u.isAlive());
  EXPECT_EQ(B().lodo.size(), 6u);
  EXPECT_NEAR(Alfa(B().lodo[0]), 0.85f, 1e-5f);
  EXPECT_TRUE(g.figura->boca()->sprite() == g.Arte("UNICORNGAME-boca-o"));
  EXPECT_EQ(Alfa(B().agua), 0.f);
  // Into the tub: behind the tub's front, the water in, a smile, then the soap.
  AlaTina();
  EXPECT_EQ(&B().u->Rect().object().parent()->transform(), &B().capaUnicornio->transform());
  EXPECT_NEAR(Centro(B().u->Rect()).y, 560, 0.05f);
  EXPECT_NEAR(B().u->Rect().localScale().x, 1.1875f, 1e-4f);
  EXPECT_NEAR(Alfa(B().agua), 1, 1e-4f);
  EXPECT_TRUE(g.figura->boca()->sprite() == g.Arte("UNICORNGAME-boca-sonrisa"));
  EXPECT_EQ(Veces("regadera"), 1);
  ASSERT_TRUE(Util());

  // Soap: foam, mud fading, relaxed eyes while it is held, its loop while rubbing.
  Apretar(Util()->casa);
  EXPECT_EQ(g.figura->ojosQuieto, "cerrados");
  for (Vec2 p : Linea({350, 500}, {800, 500})) MoverA(Dedo(*Util(), p));
  EXPECT_TRUE(g.Suena("jabon"));
  EXPECT_GT(B().espuma.size(), 3u);
  EXPECT_GT(B().hecho, 0.1f);
  Soltar(Dedo(*Util(), {800, 500}));
  EXPECT_FALSE(g.Suena("jabon"));
  EXPECT_EQ(g.figura->ojosQuieto, "abiertos");
  FrotarHasta(2, {350, 700}, {820, 300});
  EXPECT_LE(B().espuma.size(), 61u);
  // Sponge: bubbles rise, and at the end the mud is gone.
  FrotarHasta(3, {350, 300}, {820, 800});
  for (const auto& l : B().lodo) EXPECT_EQ(Alfa(l), 0.f);
  // Shower: the jet shows while pressed; the foam below the tip is rinsed.
  const std::size_t espuma = B().espuma.size();
  EXPECT_EQ(B().total, static_cast<int>(espuma));
  Apretar(Util()->casa);
  Segundos(0.2);
  EXPECT_NEAR(Alfa(B().chorro), 1, 1e-4f);
  EXPECT_TRUE(g.Suena("regadera"));
  for (float y : {100.f, 400.f, 700.f})
    for (Vec2 p : Linea({250, y}, {950, y})) MoverA(Dedo(*Util(), p));
  EXPECT_TRUE(B().espuma.empty());
  Soltar(Dedo(*Util(), {950, 700}));
  // 0.55 s to put the shower away, 0.3 s pause, then the dim (0.3 s in, 0.3 s out).
  Segundos(1.2);
  Object* oscuro = B().capaEfectos->Find("Oscuro");
  ASSERT_NE(oscuro, nullptr);
  Segundos(0.5);
  EXPECT_EQ(B().paso, 4);
  EXPECT_FALSE(B().agua.isAlive());
  EXPECT_FALSE(B().frente.isAlive());
  EXPECT_EQ(B().capaUnicornio->children().front()->name(), "UNICORNGAME-tapete");
  EXPECT_NEAR(Centro(B().u->Rect()).y, 890, 0.05f);
  EXPECT_EQ(B().gotas.size(), 12u);
  EXPECT_EQ(B().total, 12);
  // Towel: every drop wiped.
  Frotar(Util(), Barrido());
  Segundos(0.7);
  EXPECT_TRUE(B().gotas.empty());
  ASSERT_EQ(B().paso, 5);
  // Dryer: its loop from the press, the unicorn shaking while it counts.
  Apretar(Util()->casa);
  EXPECT_TRUE(g.Suena("secador"));
  for (Vec2 p : Vaiven({400, 900}, {780, 900}, 40)) MoverA(Dedo(*Util(), p));
  Soltar(Dedo(*Util(), {780, 900}));  // done mid-drag: the rest of the drag and the release are ignored
  Segundos(0.7);
  EXPECT_EQ(B().paso, 6);
  EXPECT_FALSE(g.Suena("secador"));
  EXPECT_EQ(B().u->Rect().localEulerAngles().z, 0.f);
  // Brush: the mane; then the happy ending and the done view.
  Frotar(Util(), Vaiven({380, 650}, {800, 650}, 6));
  EXPECT_EQ(B().paso, 7);
  Segundos(3);
  EXPECT_EQ(Veces("relincho"), 2);  // the happy ending's, then the done view's
  EXPECT_EQ(g.VistaActual(), "listo");
  EXPECT_TRUE(g.estrellas.contains("banar"));
}

TEST_F(BanoTest, TheUnicornGoesInFromAnywhereHighUpAndBackFromLowDown) {
  UnicornioDePrueba& g = Jugar();
  Abrir("banar");
  Arrastrar({830, 1440}, {1000, 1600}, 6);  // far and low: back to its place
  EXPECT_FALSE(B().adentro);
  Segundos(0.4);
  EXPECT_NEAR(Centro(B().u->Rect()).x, 830, 0.05f);
  EXPECT_NEAR(B().u->Rect().localScale().x, 1, 1e-4f);
  Arrastrar({830, 1440}, {1100, 990}, 6);  // far from the tub but above 1000
  EXPECT_TRUE(B().adentro);
  EXPECT_EQ(B().dedo.Get(), nullptr);
  (void)g;
}

TEST_F(BanoTest, SoapOutsideTheUnicornMakesNoFoamNoProgressAndNoSound) {
  UnicornioDePrueba& g = Jugar();
  Abrir("banar");
  AlaTina();
  // The unicorn spans about 306..876 across; the soap's tip stays right of 1000.
  Apretar(Util()->casa);
  for (Vec2 p : Linea(Util()->casa, {1150, 1935})) MoverA(p);
  for (Vec2 p : Vaiven({1150, 1935}, {1150, 600}, 4)) MoverA(p);
  EXPECT_EQ(B().espuma.size(), 0u);
  EXPECT_EQ(B().hecho, 0.f);
  EXPECT_FALSE(g.Suena("jabon"));
  Soltar(Util()->casa);
}

TEST_F(BanoTest, FoamStopsAt61BlobsWhileTheRubbingGoesOn) {
  Jugar();
  Abrir("banar");
  AlaTina();
  FrotarHasta(2, {350, 700}, {820, 300});
  ASSERT_LT(B().espuma.size(), 61u);
  // The sponge adds a blob every 80 units: 1800 units bring more than enough, short of done.
  Frotar(Util(), Vaiven({350, 500}, {800, 500}, 4), false);
  const float hecho = B().hecho;
  ASSERT_LT(hecho, 1.f);
  EXPECT_EQ(B().espuma.size(), 61u);
  for (Vec2 p : Linea({350, 700}, {500, 700})) MoverA(Dedo(*Util(), p));
  EXPECT_EQ(B().espuma.size(), 61u);
  EXPECT_GT(B().hecho, hecho);
  Soltar(Util()->casa);
}

TEST_F(BanoTest, AShowerWithNoFoamLeftEndsOnItsFirstDragAndRinsesOnlyBelowItsTip) {
  Jugar();
  Abrir("banar");
  AlaTina();
  FrotarHasta(2, {350, 700}, {820, 300});
  FrotarHasta(3, {350, 300}, {820, 800});
  // Only the blobs from 60 above the tip to 380 below it, within 150 sideways, are rinsed.
  Apretar(Util()->casa);
  const Vec2 punta{591, 300};
  MoverA(Dedo(*Util(), punta));
  for (const auto& r : B().espuma) {
    Image* e = r.Get();
    ASSERT_NE(e, nullptr);
    const Vec2 c = JuegoUnicornio::CentroEnJ(*juego->J(), e->rectTransform());
    EXPECT_FALSE(std::abs(c.x - punta.x) < 150 && c.y > punta.y - 60 && c.y < punta.y + 380);
  }
  Soltar(Dedo(*Util(), punta));
  for (const auto& r : B().espuma)
    if (Image* e = r.Get()) Object::Destroy(&e->object());
  h.Frames(1);
  Frotar(Util(), {{100, 100}, {110, 100}});
  Segundos(0.7);
  EXPECT_TRUE(B().espuma.empty());
  Segundos(1.5);
  EXPECT_EQ(B().paso, 4);
}

TEST_F(BanoTest, TheTowelSoundsOnlyWhenMovingOverTheUnicornAndTheBrushCountsOnlyOnTheMane) {
  UnicornioDePrueba& g = Jugar();
  Abrir("banar");
  AlaTina();
  FrotarHasta(2, {350, 700}, {820, 300});
  FrotarHasta(3, {350, 300}, {820, 800});
  auto ducha = Util();
  Apretar(ducha->casa);
  for (float y : {100.f, 400.f, 700.f})
    for (Vec2 p : Linea({250, y}, {950, y})) MoverA(Dedo(*ducha, p));
  Soltar(Dedo(*ducha, {950, 700}));
  Segundos(1.8);
  ASSERT_EQ(B().paso, 4);
  // Towel: still over the unicorn is silent; moving over it sounds; moving away from it is silent.
  Apretar(Util()->casa);
  MoverA(Dedo(*Util(), {591, 1000}));
  MoverA(Dedo(*Util(), {592, 1000}));
  EXPECT_FALSE(g.Suena("toalla"));
  MoverA(Dedo(*Util(), {620, 1000}));
  EXPECT_TRUE(g.Suena("toalla"));
  MoverA(Dedo(*Util(), {1150, 200}));
  EXPECT_FALSE(g.Suena("toalla"));
  Soltar(Dedo(*Util(), {1150, 200}));
  // Skip to the brush by wiping and drying.
  Frotar(Util(), Barrido());
  Segundos(0.7);
  ASSERT_EQ(B().paso, 5);
  // Away from the unicorn the dryer sounds but does not count.
  Apretar(Util()->casa);
  for (Vec2 p : Linea(Util()->casa, {1150, 1935})) MoverA(p);
  for (Vec2 p : Vaiven({1150, 1935}, {1150, 600}, 2)) MoverA(p);
  EXPECT_TRUE(g.Suena("secador"));
  EXPECT_EQ(B().hecho, 0.f);
  Soltar(Util()->casa);
  FrotarHasta(6, {400, 900}, {780, 900}, 40);
  // The brush over the legs (below the top 45 %) counts nothing.
  Frotar(Util(), Vaiven({380, 1150}, {800, 1150}, 4));
  EXPECT_EQ(B().hecho, 0.f);
  Frotar(Util(), Vaiven({380, 650}, {800, 650}, 3));
  EXPECT_GT(B().hecho, 0.f);
}

TEST_F(BanoTest, LeavingHalfwaySilencesTheLoopsAndCancelsTheSteps) {
  UnicornioDePrueba& g = Jugar();
  Abrir("banar");
  AlaTina();
  Apretar(Util()->casa);
  for (Vec2 p : Linea({350, 500}, {800, 500})) MoverA(Dedo(*Util(), p));
  ASSERT_TRUE(g.Suena("jabon"));
  ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Regresar"), 1));
  h.Frames(2);
  EXPECT_EQ(g.VistaActual(), "menu");
  EXPECT_FALSE(g.Suena("jabon"));
  platform::UiTesting::Release(Pantalla({591, 1000}));
  Segundos(2);
  EXPECT_EQ(g.VistaActual(), "menu");
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
