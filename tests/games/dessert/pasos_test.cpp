// The preparation steps: base, fruit, machine, mould and freezer.
#include "platform/ui/ui_testing.h"
#include "tests/games/dessert/helado_test_support.h"

namespace Fenlora::Helados::Testing {
namespace {

using platform::Image;
using platform::Vec2;

// Plays the steps before serving with simulated presses, drags and time, then checks both the
// pictures and the state the game keeps. Each test starts its own game with Jugar, and those after
// the first jump to their step with Abrir, so no test relies on an earlier one. A gesture only
// starts an action: the wait after it lets the pour, flight or cut run before anything is read.
// Design y grows downwards, and the "paso" count shows that a step was finished exactly once.
class PasosTest : public HeladoTest {
 protected:
  void Tocar(Image* img) {
    // The centre is read once, so press and release hit the same point even if the press sets the
    // picture moving.
    const Vec2 p = Centro(img);
    Apretar(p);
    Soltar(p);
  }
  bool HayToast() { return platform::UiTesting::FindByPath("UI/Efectos/Toast") != nullptr; }
};

TEST_F(PasosTest, BaseThreePoursBringTheMixerAndAFingerAnywhereMixes) {
  HeladoDePrueba& j = Jugar();
  h.Frames(30);
  for (const char* n : {"azucar", "leche", "crema"}) {
    Image* i = Imagen(std::string("HELADOGAME-") + n);
    ASSERT_NE(i, nullptr) << n;
    Tocar(i);
    // A second press on another ingredient while this one pours is ignored.
    if (std::string(n) == "azucar") {
      Tocar(Imagen("HELADOGAME-leche"));
      EXPECT_TRUE(Imagen("HELADOGAME-leche")->raycastTarget());
    }
    Segundos(2.8);
    EXPECT_EQ(Veces(n), 1) << n;
  }
  EXPECT_EQ(j.base->echados, 3);
  ASSERT_NE(j.base->bat.Get(), nullptr);
  // The mixer is there after the third pour, but the camera needs this extra time to close in to
  // 1.22.
  Segundos(0.7);
  EXPECT_NEAR(j.Camara()->localScale().x, 1.22f, 1e-3);
  // A finger held far from the mixer mixes.
  platform::UiTesting::Press(Pantalla({100, 300}));
  Segundos(1.0);
  EXPECT_NEAR(j.base->batido, 0.35f, 0.02f);
  EXPECT_EQ(Veces("paso"), 0);
  platform::UiTesting::Release(Pantalla({100, 300}));
  Segundos(0.5);
  EXPECT_NEAR(j.base->batido, 0.35f, 0.02f);  // no finger, no progress
  platform::UiTesting::Press(Pantalla({100, 300}));
  // At about 0.35 a second, the first second and these 2.1 give 3.1 x 0.35 = 1.085, just past the
  // 1 that ends the step.
  Segundos(2.1);
  platform::UiTesting::Release(Pantalla({100, 300}));
  h.Frames(1);
  EXPECT_GE(j.base->batido, 1.f);
  EXPECT_EQ(Veces("paso"), 1);
  Segundos(0.6);
  EXPECT_NEAR(j.Camara()->localScale().x, 1.f, 1e-3);
}

TEST_F(PasosTest, FruitDropsCutsAndBowls) {
  HeladoDePrueba& j = Jugar();
  Abrir("fruta", 1);
  auto frutas = j.fruta->frutas;
  Image* fresa = frutas[0].Get();
  Image* platano = frutas[1].Get();
  const Vec2 casa = Centro(fresa);
  // Outside the 480 x 320 box around the board: home.
  Arrastrar(casa + Vec2{0, 60}, {591, 1150 - 330 + 60});
  Segundos(0.4);
  EXPECT_EQ(j.fruta->enTabla.Get(), nullptr);
  EXPECT_NEAR(Centro(fresa).y, casa.y, 0.5f);
  // On the board.
  Arrastrar(casa + Vec2{0, 60}, {591, 1150 + 60});
  Segundos(0.4);
  ASSERT_EQ(j.fruta->enTabla.Get(), fresa);
  // The fruit settles at the board's own place: dropped at x 591, it ends at 540.
  EXPECT_NEAR(Centro(fresa).x, 540, 0.5f);
  EXPECT_EQ(Veces("elegir-cono"), 1);
  // Another fruit while one lies on the board: home.
  const Vec2 casa2 = Centro(platano);
  Arrastrar(casa2 + Vec2{0, 60}, {591, 1150 + 60});
  Segundos(0.4);
  EXPECT_NEAR(Centro(platano).y, casa2.y, 0.5f);
  // Four cuts; presses while the knife moves and a fifth are ignored.
  Image* tabla = Imagen("HELADOGAME-tabla");
  for (int c = 1; c <= 4; ++c) {
    Tocar(tabla);
    Tocar(tabla);  // while moving
    Segundos(0.5);
    EXPECT_EQ(j.fruta->cortes, c);
    // Each cut takes a quarter of the whole fruit, not of what is left: 0.75, 0.5, 0.25, then 0.
    EXPECT_NEAR(fresa->fillAmount(), 1 - c / 4.f, 1e-4);
  }
  Tocar(tabla);
  EXPECT_FALSE(j.fruta->cortando);
  EXPECT_EQ(Veces("cortar-fruta"), 4);
  Segundos(0.8);
  EXPECT_EQ(j.fruta->hechas, 1);
  EXPECT_FALSE(fresa->object().activeSelf());
  EXPECT_NE(Imagen("HELADOGAME-tazon-fresa"), nullptr);
  EXPECT_EQ(Imagenes("Pedazo").size(), 0u);
  // The other two fruits finish the step.
  for (int f = 1; f <= 2; ++f) {
    Image* fr = frutas[static_cast<std::size_t>(f)].Get();
    Arrastrar(Centro(fr) + Vec2{0, 60}, {591, 1150 + 60});
    Segundos(0.4);
    for (int c = 0; c < 4; ++c) {
      Tocar(tabla);
      Segundos(0.5);
    }
    // The cut fruit has to leave for its bowl first, because an occupied board sends the next
    // fruit home.
    Segundos(0.5);
  }
  EXPECT_EQ(j.fruta->hechas, 3);
  Segundos(0.6);
  EXPECT_EQ(Veces("paso"), 1);
}

TEST_F(PasosTest, MachineNeedsAFlavourThenCranksForAThirdOfTenSeconds) {
  HeladoDePrueba& j = Jugar();
  Abrir("maquina", 2);
  Image* cuerpo = j.maquina->maq.cuerpo.Get();
  EXPECT_NEAR(Centro(cuerpo).y, 1000, 0.5f);
  Tocar(cuerpo);
  EXPECT_TRUE(HayToast());
  EXPECT_FALSE(j.maquina->apretado);
  Segundos(1.8);
  Image* fresa = j.maquina->imgs[1].Get();
  Tocar(fresa);
  Segundos(2.6);
  EXPECT_EQ(j.sabor, "fresa");
  EXPECT_NE(EnVista("Area/Juego/Camara/Progreso"), nullptr);
  // A second flavour before cranking replaces it.
  Image* uva = j.maquina->imgs[2].Get();  // chocolate tub
  Tocar(uva);
  Segundos(2.6);
  EXPECT_EQ(j.sabor, "chocolate");
  // Holding the machine's body cranks.
  const Vec2 p = Centro(cuerpo) + Vec2{0, 150};
  Apretar(p);
  Segundos(1);
  EXPECT_TRUE(j.maquina->girando);
  // No pours once the crank turns (a second finger on a tub).
  const Vec2 tub = Centro(j.maquina->imgs[0].Get());
  // Pointer 1 is a second finger, so the first stays down and the crank keeps turning. The frame
  // after each call lets the press and the release be handled separately.
  platform::UiTesting::Press(Pantalla(tub), 1);
  h.Frames(1);
  platform::UiTesting::Release(Pantalla(tub), 1);
  h.Frames(1);
  EXPECT_FALSE(j.maquina->ocupado);
  // With the second before it and the two frames between, the crank is held a little over 3.4 s,
  // more than the 10 / 3 = 3.33 s needed.
  Segundos(2.4);
  Soltar(p);
  EXPECT_GE(j.maquina->avance, 1.f);
  EXPECT_EQ(Veces("paso"), 1);
  EXPECT_GE(Veces("manivela"), 6);
  // Once the step is done the tubs have slid out past the left edge.
  EXPECT_LT(Centro(j.maquina->imgs[0].Get()).x, -300);
}

TEST_F(PasosTest, MouldWithoutFlavourUsesVanillaAndFillsOnPress) {
  HeladoDePrueba& j = Jugar();
  Abrir("molde", 3);
  // No flavour was picked in this game, so the step falls back to vanilla and not to an empty
  // name.
  EXPECT_EQ(j.molde->s, "vainilla");
  EXPECT_NEAR(Centro(j.molde->molde.Get()).x, 440, 0.5f);
  Image* lleno = j.molde->lleno.Get();
  EXPECT_EQ(lleno->object().name(), "HELADOGAME-sabor-vainilla");
  // The filled picture exists from the start, fully transparent; filling only raises its alpha to
  // 1.
  EXPECT_EQ(lleno->color().a, 0.f);
  // One short press is enough here, unlike the crank: pouring and turning over then run by
  // themselves within the 4 s.
  Tocar(j.molde->maq.cuerpo.Get());
  Segundos(4);
  EXPECT_TRUE(j.molde->volteada);
  EXPECT_EQ(Veces("vaciar-molde"), 1);
  EXPECT_NEAR(lleno->color().a, 1.f, 1e-3);
  EXPECT_EQ(Veces("paso"), 1);
}

TEST_F(PasosTest, FreezerTakesTheTubOverItAndCools) {
  HeladoDePrueba& j = Jugar();
  // Set before the step opens, since the tub is built from the flavour on entry.
  j.sabor = "uva";
  Abrir("congelador", 4);
  Image* mio = j.congelador->mio.Get();
  EXPECT_EQ(mio->object().name(), "HELADOGAME-sabor-uva");
  EXPECT_EQ(j.congelador->adentro.size(), 5u);
  const Vec2 casa = Centro(mio);
  // The highest centre that still counts: the freezer is centred on 1000, so its top is half its
  // height above that, and 80 more are allowed. A height of 600 would give 1000 - 300 - 80 = 620,
  // and the two drops would end at 615 and 625.
  const float fuera = 1000 - 0.5f * j.congelador->cs.y - 80;
  // Just beyond 80 above: home.
  Arrastrar(casa + Vec2{0, 60}, {485, fuera - 5 + 60});
  Segundos(0.4);
  EXPECT_NEAR(Centro(mio).y, casa.y, 0.5f);
  // Within 80 above the open freezer: in.
  Arrastrar(casa + Vec2{0, 60}, {485, fuera + 5 + 60});
  Segundos(0.4);
  EXPECT_EQ(j.congelador->adentro.size(), 6u);
  // The tub moves to the free place among the five already inside, wherever it was let go.
  EXPECT_NEAR(Centro(mio).x, j.congelador->libre.x, 0.5f);
  EXPECT_EQ(Veces("congelador"), 1);
  EXPECT_FALSE(j.congelador->abierto->object().activeSelf());
  EXPECT_NE(j.congelador->cerrado.Get(), nullptr);
  Segundos(1);
  EXPECT_EQ(Veces("frio"), 1);
  // Closing the freezer does not finish the step: cooling is still running about 1.4 s after the
  // drop and is over 3 s later.
  EXPECT_EQ(Veces("paso"), 0);
  Segundos(3);
  EXPECT_EQ(Veces("paso"), 1);
  EXPECT_NEAR(Centro(j.congelador->flecha.Get()).y, 1000 - 0.4f * j.congelador->tm.y, 0.5f);
}

}  // namespace
}  // namespace Fenlora::Helados::Testing
