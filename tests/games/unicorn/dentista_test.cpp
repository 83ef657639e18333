// The dentist: the close-up, its blink on the game clock, and the six steps with their edge cases:
// food bits into the bin, the wobbly tooth, paste on nine, brushing to a 0.98 mean, rinse, mirror.
#include <cmath>
#include <numeric>

#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;
using platform::Vec2;

constexpr Vec2 Bote{1040, 1000};

class DentistaTest : public UnicornioTest {
 protected:
  EstadoDentista& D() { return *juego->dentista; }
  std::shared_ptr<Herramienta> Util() { return juego->dentista->herramienta; }
  Vec2 CentroDe(const platform::Ref<Image>& r) { return JuegoUnicornio::CentroEnJ(*juego->J(), r->rectTransform()); }
  Vec2 Diente(int i) { return CentroDe(D().dientes[static_cast<std::size_t>(i)]); }
  std::vector<Vec2> PorLosDientes(int cuantos = 12) {
    std::vector<Vec2> v;
    v.reserve(static_cast<std::size_t>(cuantos));
    for (int i = 0; i < cuantos; ++i) v.push_back(Diente(i));
    return v;
  }
  // Takes every food bit to the bin, one at a time.
  void Bocados() {
    while (!D().comida.empty()) {
      const Vec2 b = CentroDe(D().comida.front());
      auto l = Linea(b, Bote);
      Frotar(Util(), l);
    }
  }
  void Esperar(int paso, double s) {
    Segundos(s);
    ASSERT_EQ(D().paso, paso);
  }
  void Sacar() {
    const Vec2 d = D().desde;
    Frotar(Util(), Linea(d, d + Vec2{0, 240}, 20));
  }
  void Cepillar() {
    std::vector<Vec2> v;
    for (int i = 0; i < 12; ++i) {
      const Vec2 c = Diente(i);
      auto ida = Vaiven(c + Vec2{-40, 0}, c + Vec2{40, 0}, 6, 20);
      v.insert(v.end(), ida.begin(), ida.end());
    }
    Frotar(Util(), v);
  }
};

TEST_F(DentistaTest, TheCloseUpHasTwelveYellowTeethFourStainsAWobblyBrownToothAndFourBits) {
  UnicornioDePrueba& g = Jugar();
  Abrir("dentista");
  ASSERT_NE(EnVista("Regresar"), nullptr);
  ASSERT_EQ(D().dientes.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const platform::Color c = D().dientes[static_cast<std::size_t>(i)]->color();
    if (i == 9)
      EXPECT_EQ(c, platform::Color(0.62f, 0.47f, 0.32f, 1));
    else
      EXPECT_EQ(c, platform::Color(1, 0.9f, 0.62f, 1));
  }
  // Upper row, tooth 0: mouth units (150, 241.1); lower row turned over.
  EXPECT_NEAR(Diente(0).x, 591 + 1.5f * (355 + 82 * -2.5f - 355), 0.01f);
  EXPECT_NEAR(Diente(0).y, 1093 + 1.5f * (206 + 0.45f * 78 - 269), 0.01f);
  EXPECT_NEAR(D().dientes[6]->rectTransform().localEulerAngles().z, 180, 1e-4f);
  EXPECT_NEAR(D().dientes[0]->rectTransform().sizeDelta().x, 117, 1e-3f);
  EXPECT_NEAR(D().dientes[7]->rectTransform().sizeDelta().x, 99, 1e-3f);
  EXPECT_EQ(D().manchas.size(), 4u);
  for (int i : {1, 4, 8, 10}) EXPECT_TRUE(D().manchas.contains(i));
  ASSERT_EQ(D().comida.size(), 4u);
  EXPECT_NEAR(CentroDe(D().comida[0]).x, Diente(2).x + 10, 0.01f);
  EXPECT_NEAR(CentroDe(D().comida[0]).y, Diente(2).y + 30, 0.01f);
  EXPECT_NEAR(CentroDe(D().comida[2]).y, Diente(7).y - 30, 0.01f);
  ASSERT_EQ(D().ojos.size(), 2u);
  EXPECT_TRUE(D().ojos[0]->sprite == g.Arte("UNICORNGAME-ojos-abiertos"));
  EXPECT_NEAR(D().ojos[0]->rectTransform().sizeDelta().x, 236 * 2.05f * 1.6f * 0.5f, 1e-3f);
  EXPECT_EQ(D().paso, 1);
}

TEST_F(DentistaTest, AllSixStepsToTheDoneView) {
  UnicornioDePrueba& g = Jugar();
  Abrir("dentista");
  // 1: the bits into the bin; the bin pops up with the first one.
  const Vec2 b = CentroDe(D().comida.front());
  Apretar(Util()->casa);
  for (Vec2 p : Linea(Util()->casa, Dedo(*Util(), b))) MoverA(p);
  EXPECT_TRUE(D().llevado.isAlive());
  EXPECT_EQ(D().comida.size(), 3u);
  EXPECT_TRUE(D().boteVisible);
  EXPECT_EQ(Veces("dentista-limpiar"), 1);
  for (Vec2 p : Linea(b, Bote)) MoverA(Dedo(*Util(), p));
  EXPECT_FALSE(D().llevado.isAlive());
  Soltar(Dedo(*Util(), Bote));
  Segundos(0.6);
  EXPECT_FALSE(D().boteVisible);
  Bocados();
  EXPECT_EQ(D().ojosQuieto, "felices");
  Esperar(2, 0.9);
  // 2: the wobbly tooth comes out past 220 and a new dirty one grows in its place.
  Image* flojo = D().dientes[9].Get();
  Sacar();
  EXPECT_TRUE(D().fuera);
  EXPECT_NE(D().dientes[9].Get(), flojo);
  EXPECT_EQ(D().dientes[9]->color(), platform::Color(1, 0.9f, 0.62f, 1));
  Esperar(3, 1.6);
  EXPECT_FALSE(D().manchas.contains(9));
  // 3: paste on nine teeth.
  Frotar(Util(), PorLosDientes());
  EXPECT_GE(D().pasta.size(), 9u);
  Esperar(4, 0.7);
  // 4: brushing every tooth white.
  Cepillar();
  EXPECT_GE(std::accumulate(D().limpio.begin(), D().limpio.end(), 0.f) / 12, 0.98f);
  for (const auto& t : D().dientes) EXPECT_EQ(t->color(), platform::Color::White());
  EXPECT_FALSE(g.Suena("dentista-limpiar"));
  Esperar(5, 0.7);
  // 5: rinse the paste away.
  std::vector<Vec2> blobs;
  for (const auto& [i, r] : D().pasta) blobs.push_back(CentroDe(r));
  std::vector<Vec2> camino;
  for (Vec2 p : blobs) {
    auto l = Linea(camino.empty() ? blobs.front() : camino.back(), p);
    camino.insert(camino.end(), l.begin(), l.end());
  }
  Frotar(Util(), camino);
  EXPECT_TRUE(D().pasta.empty());
  Esperar(6, 0.7);
  // 6: ten teeth sparkle.
  Frotar(Util(), PorLosDientes());
  EXPECT_GE(D().brillan.size(), 10u);
  Segundos(0.6);
  EXPECT_EQ(D().ojosQuieto, "felices");
  Segundos(1.5);
  EXPECT_EQ(g.VistaActual(), "listo");
  EXPECT_TRUE(g.estrellas.contains("dentista"));
}

TEST_F(DentistaTest, ABitLetGoAwayFromTheBinStaysAndCanBePickedAgainOneAtATime) {
  Jugar();
  Abrir("dentista");
  const Vec2 b = CentroDe(D().comida.front());
  // Within 90 of a bit it is picked; it follows the tip, and no other bit is taken along.
  Frotar(Util(), Linea(b, {300, 1600}), false);
  const platform::Ref<Image> bit = D().llevado;
  ASSERT_TRUE(bit.isAlive());
  EXPECT_EQ(D().comida.size(), 3u);
  Soltar(Dedo(*Util(), {300, 1600}));
  EXPECT_FALSE(D().llevado.isAlive());
  ASSERT_EQ(D().comida.size(), 4u);
  EXPECT_TRUE(D().comida.back() == bit);
  EXPECT_NEAR(CentroDe(bit).x, 300, 0.05f);
  EXPECT_NEAR(CentroDe(bit).y, 1600, 0.05f);
  Segundos(0.3);
  EXPECT_FALSE(D().boteVisible);
  // Not within 90: nothing is picked.
  Frotar(Util(), {{300 + 95, 1600}});
  EXPECT_FALSE(D().llevado.isAlive());
  // From where it lies it goes to the bin.
  Frotar(Util(), Linea({300, 1600}, Bote));
  EXPECT_EQ(D().comida.size(), 3u);
}

TEST_F(DentistaTest, TheWobblyToothMustBeGrippedNearItsPlaceAndGoesBackWhenLetGoEarly) {
  Jugar();
  Abrir("dentista");
  Bocados();
  Esperar(2, 0.9);
  const Vec2 d = D().desde;
  Frotar(Util(), Linea(d + Vec2{90, 0}, d + Vec2{90, 200}));  // 90 away: no grip
  EXPECT_FALSE(D().fuera);
  EXPECT_NEAR(CentroDe(D().dientes[9]).y, d.y, 0.05f);
  Frotar(Util(), Linea(d, d + Vec2{0, 200}), false);  // gripped, 200 out
  EXPECT_TRUE(D().agarrado);
  EXPECT_NEAR(CentroDe(D().dientes[9]).y, d.y + 200, 0.05f);
  Soltar(Dedo(*Util(), d + Vec2{0, 200}));
  Segundos(0.3);
  EXPECT_FALSE(D().fuera);
  EXPECT_NEAR(CentroDe(D().dientes[9]).y, d.y, 0.05f);
  Sacar();
  EXPECT_TRUE(D().fuera);
}

TEST_F(DentistaTest, PasteSkipsPastedTeethAndAStillBrushCleansNothingSilently) {
  UnicornioDePrueba& g = Jugar();
  Abrir("dentista");
  Bocados();
  Esperar(2, 0.9);
  Sacar();
  Esperar(3, 1.6);
  Frotar(Util(), {Diente(0)});
  const std::size_t puestas = D().pasta.size();
  const int sonidosAntes = Veces("burbujas");
  EXPECT_EQ(static_cast<int>(puestas), sonidosAntes);
  EXPECT_TRUE(D().pasta.contains(0));
  Frotar(Util(), {Diente(0), Diente(0)});  // the same way again: every tooth on it already has paste
  EXPECT_EQ(D().pasta.size(), puestas);
  EXPECT_EQ(Veces("burbujas"), sonidosAntes);
  Frotar(Util(), PorLosDientes(10));
  Esperar(4, 0.7);
  // A brush held still over a tooth: events of d <= 1 keep the loop off.
  Apretar(Util()->casa);
  for (Vec2 p : Linea(Util()->casa, Dedo(*Util(), Diente(2)))) MoverA(p);
  const float antes = D().limpio[2];
  MoverA(Dedo(*Util(), Diente(2) + Vec2{0.5f, 0}));
  EXPECT_FALSE(g.Suena("dentista-limpiar"));
  EXPECT_NEAR(D().limpio[2], antes + 0.5f / 350, 1e-4f);
  MoverA(Dedo(*Util(), Diente(2) + Vec2{20, 0}));
  EXPECT_TRUE(g.Suena("dentista-limpiar"));
  Soltar(Dedo(*Util(), Diente(2)));
  EXPECT_FALSE(g.Suena("dentista-limpiar"));
  // The stain fades with the cleaning.
  EXPECT_NEAR(D().manchas.at(1)->color().a, 1 - D().limpio[1], 1e-4f);
}

TEST_F(DentistaTest, TheBlinkRunsOnTheGameClockAndEndsWithTheView) {
  UnicornioDePrueba& g = Jugar();
  Abrir("dentista");
  const platform::Sprite cerrados = g.Arte("UNICORNGAME-ojos-cerrados");
  auto parpadea = [&](double segundos) {
    for (int i = 0; i < static_cast<int>(segundos * 60); ++i) {
      h.Frames(1);
      if (D().ojos[0]->sprite == cerrados) return true;
    }
    return false;
  };
  EXPECT_TRUE(parpadea(5));
  Segundos(0.2);  // open again
  platform::Time::SetTimeScale(0);
  h.Frames(10);
  EXPECT_FALSE(parpadea(6));
  platform::Time::SetTimeScale(1);
  Abrir("menu");
  EXPECT_EQ(g.VistaActual(), "menu");
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
