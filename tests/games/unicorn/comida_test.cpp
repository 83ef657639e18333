// The food activity: feeding five foods by tap or drag, hearts kept between visits, decorating
// the cupcake, and the cake eaten in three bites.
#include <cmath>

#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;
using platform::Vec2;

// Plays the feeding, cupcake and cake views with taps and drags at fixed game coordinates, lets
// game seconds pass, then reads state, sprites and sound counts. Eating, hearts and view changes
// come with delays, so a check made too early sees the state before them. The heart counter lives
// in the game and outlasts a view: feeding fills it and the done view after the cake finds it back
// at 0. Decorations pass from cupcake to cake, but coming to the cupcake from elsewhere clears
// them.
const std::vector<std::string> Comidas = {"comida-fruta", "comida-galleta", "comida-lechuga", "manzana", "leche"};

class ComidaTest : public UnicornioTest {
 protected:
  // Counts hearts by the picture they show, not by the game's counter, so a test can tell a heart
  // earned from a heart drawn. Dead references are skipped.
  int Llenos() {
    int n = 0;
    for (const auto& r : juego->comer->corazones)
      if (r.Get() && r->sprite() == juego->Arte("UNICORNGAME-corazon-lleno")) ++n;
    return n;
  }
  // The places lie 210 apart around x 591: food 0 is at 591 - 420 = 171, food 4 at 591 + 420 =
  // 1011.
  Vec2 Casa(int i) { return {591 + 210 * (static_cast<float>(i) - 2), 1940}; }
};

TEST_F(ComidaTest, FiveFoodsTappedOrDraggedToTheMouthFillFiveHeartsAndLeadToTheCupcake) {
  UnicornioDePrueba& g = Jugar();
  Abrir("comer");
  EXPECT_EQ(Llenos(), 0);
  const Vec2 boca = g.comer->boca;
  // The figure is 792 wide here, so its left edge is at 591 - 396 = 195; the mouth lies 360 of 823
  // art units in, at 195 + 346.4 = 541.4.
  EXPECT_NEAR(boca.x, 591 - 396 + 792.f / 823 * 360, 1e-3f);
  Tocar(Casa(0));  // a tap feeds
  Segundos(0.6);
  EXPECT_EQ(Veces("comer"), 1);
  EXPECT_TRUE(g.figura->masticando);
  // The counter rises on swallowing; the heart's sound and picture are checked only after the next
  // wait.
  EXPECT_EQ(g.corazones, 1);
  Segundos(0.5);
  EXPECT_EQ(Veces("corazon"), 1);
  EXPECT_EQ(Llenos(), 1);
  // Dragged and dropped near the mouth (the food rides 80 above the finger).
  Arrastrar(Casa(1), boca + Vec2{0, 80}, 8);
  Segundos(1.2);
  EXPECT_EQ(g.corazones, 2);
  for (int i = 2; i < 5; ++i) {
    Tocar(Casa(i));
    Segundos(1.2);
  }
  EXPECT_EQ(g.corazones, 5);
  EXPECT_EQ(Llenos(), 5);
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  EXPECT_EQ(Veces("relincho"), 1);
  Segundos(1.4);
  EXPECT_EQ(g.VistaActual(), "postre");
}

TEST_F(ComidaTest, AFoodDroppedFarFromTheMouthGoesBackAndCanBeTriedAgain) {
  UnicornioDePrueba& g = Jugar();
  Abrir("comer");
  Arrastrar(Casa(4), {1000, 1500}, 6);
  EXPECT_FALSE(g.comer->comidas[4].comido);
  Segundos(0.4);
  EXPECT_NEAR(Centro(g.comer->comidas[4].img->rectTransform()).x, Casa(4).x, 0.05f);
  EXPECT_EQ(g.corazones, 0);
  Tocar(Casa(4));
  EXPECT_TRUE(g.comer->comidas[4].comido);
}

TEST_F(ComidaTest, HeartsStayBetweenVisitsAndWithFiveAlreadyTheFirstFoodLeadsOn) {
  UnicornioDePrueba& g = Jugar();
  Abrir("comer");
  Tocar(Casa(2));
  Segundos(1.2);
  Abrir("menu");
  Abrir("comer");
  EXPECT_EQ(Llenos(), 1);
  g.corazones = 5;
  Abrir("comer");
  EXPECT_EQ(Llenos(), 5);
  Tocar(Casa(0));
  Segundos(2.5);  // swallowed after 0.55 s, the heart 0.5 s later, the cupcake 1.3 s after that
  EXPECT_EQ(g.VistaActual(), "postre");
}

TEST_F(ComidaTest, DecoratingReplacesTheIcingAddsToppingsAndShowsNextWithTwo) {
  UnicornioDePrueba& g = Jugar();
  g.chispas = true;
  Abrir("postre");  // from elsewhere: the decorations are cleared
  EXPECT_FALSE(g.chispas);
  EXPECT_EQ(EnVista("Siguiente"), nullptr);
  TocarObjeto("UNICORNGAME-glaseado-rosa");
  EXPECT_EQ(g.glaseado, "rosa");
  EXPECT_EQ(Veces("corazon"), 1);
  EXPECT_EQ(EnVista("Siguiente"), nullptr);
  TocarObjeto("UNICORNGAME-glaseado-azul");
  EXPECT_EQ(g.glaseado, "azul");
  // The blue icing took the pink one's place, so this is still one decoration; the candle is the
  // second and brings the button.
  EXPECT_EQ(EnVista("Siguiente"), nullptr);
  TocarObjeto("UNICORNGAME-vela");
  ASSERT_NE(EnVista("Siguiente"), nullptr);
  Object* vela = EnJ("Pastelito/UNICORNGAME-vela");
  ASSERT_NE(vela, nullptr);
  EXPECT_NEAR(Centro(*platform::RectOf(vela)).x, 300 * 1.15f, 1e-3f);
  TocarObjeto("UNICORNGAME-fresa-chica");
  // The candle makes room: alone it stands at 300 x 1.15 = 345, beside the strawberry at 442.75.
  // It is looked up again so the check does not rely on the earlier object still being there.
  vela = EnJ("Pastelito/UNICORNGAME-vela");
  EXPECT_NEAR(Centro(*platform::RectOf(vela)).x, 385 * 1.15f, 1e-3f);
  // The strawberry is drawn above the candle.
  const auto& capas = EnJ("Pastelito")->children();
  EXPECT_EQ(capas.back()->name(), "UNICORNGAME-fresa-chica");
  // A topping tapped again changes nothing.
  TocarObjeto("UNICORNGAME-vela");
  EXPECT_TRUE(g.vela && g.fresa);
  Siguiente();
  EXPECT_EQ(g.VistaActual(), "pastel");
  EXPECT_EQ(g.glaseado, "azul");  // the cake shows the decorations
  EXPECT_NE(EnJ("Pastelito/UNICORNGAME-glaseado-azul"), nullptr);
}

TEST_F(ComidaTest, TheCakeIsEatenInThreeBitesWhileExtraTapsAreIgnored) {
  UnicornioDePrueba& g = Jugar();
  // Starts at five so the later checks can tell that the hearts last through the eating and are
  // emptied by the done view.
  g.corazones = 5;
  Abrir("pastel");
  EXPECT_EQ(EnVista("Regresar"), nullptr);
  Object* pastel = EnJ("Pastelito");
  const Vec2 casa{591, 1640};
  Tocar(casa);
  EXPECT_TRUE(g.pastel->ocupado);
  Segundos(0.2);
  Tocar(casa);  // during the bite
  // 0.45 s after the first tap exactly one bite has counted, so the tap at 0.2 s was dropped, not
  // queued.
  Segundos(0.25);
  EXPECT_EQ(g.pastel->mordidas, 1);
  EXPECT_NEAR(pastel->transform().localScale().x, 0.72f, 1e-4f);
  EXPECT_EQ(Veces("comer"), 1);
  Segundos(1);
  EXPECT_FALSE(g.pastel->ocupado);
  Tocar(casa);
  Segundos(1.5);
  EXPECT_EQ(g.pastel->mordidas, 2);
  Tocar(casa);
  Segundos(0.45);
  EXPECT_EQ(g.pastel->mordidas, 3);
  Tocar(casa);  // a fourth tap
  Segundos(0.3);
  EXPECT_NEAR(pastel->transform().localScale().x, 0, 1e-4f);
  Segundos(0.8);
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  EXPECT_EQ(g.corazones, 5);
  Segundos(1.35);
  EXPECT_EQ(g.VistaActual(), "listo");
  EXPECT_EQ(g.corazones, 0);
  EXPECT_EQ(Veces("comer"), 3);
  EXPECT_TRUE(g.estrellas.contains("comer"));
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
