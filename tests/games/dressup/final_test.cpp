// The finale, the gallery and the viewer: three steps to the finale and the gallery with one save
// and one ad pause (by Continue, by the timer, and Continue just before the timer), eight and nine
// saved dolls, the gallery's cards and empty slots, the viewer's bad index, delete to the gallery
// and, for the last doll, to a bare doll on the first step.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "shell/ui/ventana_borrar.h"
#include "tests/games/dressup/vestir_test_support.h"

namespace Fenlora::Vestir::Testing {
namespace {

using platform::Object;
using platform::RectTransform;
using platform::Vec2;

class FinalTest : public VestirTest {
 protected:
  // Dresses the three steps from a fresh first step: blouse 2, hat 1 and earrings 3, bag 4.
  void TresPasos() {
    ASSERT_EQ(juego->VistaActual(), "paso");
    h.Advance(1.2);
    Prenda(2);
    h.Advance(0.7);
    Palomita(3.2);
    ASSERT_EQ(juego->paso, 1);
    Prenda(1);
    Pestana(1);
    Prenda(3);
    h.Advance(0.7);
    Palomita(3.2);
    ASSERT_EQ(juego->paso, 2);
    Prenda(4);
    h.Advance(0.7);
    Palomita(0);
    h.Advance(2.1);  // the fade's middle: the finale
    ASSERT_EQ(juego->VistaActual(), "final");
  }
  static constexpr const char* Vestida = "aretes:3,blusas:2,bolsos:4,gorros:1";
  // Accepts the open delete dialog.
  void Aceptar() {
    UI::VentanaBorrar* v = UI::VentanaBorrar::Actual();
    ASSERT_NE(v, nullptr);
    h.Frames(2);
    Object* si = v->caja()->FindChild("Aceptar");
    ASSERT_NE(si, nullptr);
    si->GetComponent<platform::Button>()->onClick().Invoke();
  }
};

TEST_F(FinalTest, ThreeStepsTheFinaleAndContinueSaveOnceAndPauseOnceThenTheGallery) {
  VestirDePrueba& j = Abrir();
  h.Advance(30);  // past the ad pacing's first half minute
  TresPasos();
  EXPECT_EQ(j.puesto, (Ropa{{"aretes", 3}, {"blusas", 2}, {"bolsos", 4}, {"gorros", 1}}));
  EXPECT_NE(Uno("Tarima"), nullptr);
  EXPECT_NE(Uno("Burbuja"), nullptr);
  EXPECT_EQ(Capa("bolsos").size(), 1u);
  h.Advance(0.4);  // hearts round the chest
  EXPECT_EQ(Todos("Corazon").size(), 6u);
  h.Advance(2.1);  // 2.5 s: the banner
  Object* cartel = Uno("Cartel");
  ASSERT_NE(cartel, nullptr);
  std::vector<std::string> textos;
  for (Object* t : Todos("Texto", cartel)) textos.push_back(t->GetComponent<platform::Text>()->text());
  EXPECT_EQ(textos, std::vector<std::string>{"Awesome!"});
  auto* letrero = Todos("Texto", cartel)[0]->GetComponent<platform::Text>();
  EXPECT_NEAR(letrero->outlineWidth(), 0.22f, 1e-6);
  EXPECT_EQ(platform::ToColor32(letrero->outlineColor()), (platform::Color32{0xA8, 0x2E, 0x6A, 255}));
  int confeti = 0;
  for (const Object* o : platform::UiTesting::FindByPath("UI/Efectos")->children()) confeti += o->name() == "Confeti";
  EXPECT_EQ(confeti, 60);
  EXPECT_EQ(Uno("Pastilla"), nullptr);
  h.Advance(1.3);  // the continue button has grown in
  Object* seguir = Uno("Pastilla");
  ASSERT_NE(seguir, nullptr);
  auto* etiqueta = Todos("Texto", seguir)[0]->GetComponent<platform::Text>();
  EXPECT_EQ(etiqueta->text(), "Continue");
  EXPECT_EQ(platform::ToColor32(etiqueta->outlineColor()), (platform::Color32{0x4A, 0x22, 0x80, 255}));
  EXPECT_EQ(Almacenado(), "<none>");
  EXPECT_EQ(Oportunidades(), 0);
  Tocar(seguir, 0.05);
  EXPECT_EQ(Almacenado(), Vestida);  // saved at once
  EXPECT_TRUE(j.Velado());
  platform::UiTesting::TapObject(*seguir);  // under the veil: nothing
  h.Advance(0.3);
  EXPECT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_TRUE(j.puesto.empty());
  EXPECT_EQ(j.paso, 0);
  EXPECT_EQ(j.cat, 0);
  h.Advance(12);  // the timer died with the finale
  EXPECT_EQ(Almacenado(), Vestida);
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_EQ(Todos("Tarjeta").size(), 1u);
  EXPECT_EQ(Todos("Nueva").size(), 1u);
  EXPECT_EQ(Todos("Hueco").size(), 7u);
}

TEST_F(FinalTest, WithoutATapTheFinaleContinuesByItselfTenSecondsAfterTheButton) {
  VestirDePrueba& j = Abrir();
  h.Advance(30);
  TresPasos();
  h.Advance(13.1);  // the button came at 3.3 s
  EXPECT_EQ(j.VistaActual(), "final");
  EXPECT_EQ(Almacenado(), "<none>");
  h.Advance(0.3);
  EXPECT_EQ(Almacenado(), Vestida);
  h.Advance(0.3);
  EXPECT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Oportunidades(), 1);
  h.Advance(11);
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_EQ(JuegoVestir::Guardadas().size(), 1u);
}

TEST_F(FinalTest, ContinueJustBeforeTheTimerActsOnce) {
  VestirDePrueba& j = Abrir();
  h.Advance(30);
  TresPasos();
  h.Advance(13.15);
  ASSERT_EQ(j.VistaActual(), "final");
  Tocar(Uno("Pastilla"), 0);  // the timer fires while the veil rises
  h.Advance(1);
  EXPECT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Almacenado(), Vestida);
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_FALSE(j.Velado());
}

TEST_F(FinalTest, WithEightSavedTheNinthFillsTheGalleryAndATenthIsDropped) {
  std::string ocho;
  for (int i = 0; i < 8; ++i) ocho += (i ? "|" : "") + std::string("zapatos:") + std::to_string(i % 5 + 1);
  Guardar(ocho);
  VestirDePrueba& j = Abrir();
  ASSERT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Todos("Tarjeta").size(), 8u);
  EXPECT_EQ(Todos("Nueva").size(), 1u);
  EXPECT_TRUE(Todos("Hueco").empty());
  h.Advance(1);
  Tocar(Uno("Nueva"), 0.5);
  ASSERT_EQ(j.VistaActual(), "paso");
  TresPasos();
  h.Advance(3.5);
  Tocar(Uno("Pastilla"), 0.5);
  ASSERT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Almacenado(), ocho + "|" + Vestida);
  EXPECT_EQ(Todos("Tarjeta").size(), 9u);
  EXPECT_TRUE(Todos("Nueva").empty());
  // A doll finished with nine saved is not kept, and the gallery is the same.
  j.puesto = {{"alas", 1}};
  j.Ir("final");
  h.Advance(3.5);
  Tocar(Uno("Pastilla"), 0.5);
  EXPECT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Almacenado(), ocho + "|" + Vestida);
  EXPECT_TRUE(j.guardada);
  EXPECT_EQ(Todos("Tarjeta").size(), 9u);
}

TEST_F(FinalTest, TheGalleryShowsEachDollOnACardAndPopsTheSlotsInTurn) {
  Guardar("vestidos:2,gorros:1|blusas:1,faldas:3,aretes:4");
  VestirDePrueba& j = Abrir();
  EXPECT_EQ(Todos("Texto")[0]->GetComponent<platform::Text>()->text(), "My dolls");
  std::vector<Object*> cartas = Todos("Tarjeta");
  ASSERT_EQ(cartas.size(), 2u);
  Object* nueva = Uno("Nueva");
  ASSERT_NE(nueva, nullptr);
  std::vector<Object*> huecos = Todos("Hueco");
  ASSERT_EQ(huecos.size(), 6u);
  EXPECT_TRUE(Cerca(platform::RectOf(cartas[1])->anchoredPosition(), {591, -460}));
  EXPECT_TRUE(Cerca(platform::RectOf(nueva)->anchoredPosition(), {961, -460}));
  EXPECT_TRUE(Cerca(platform::RectOf(huecos[5])->anchoredPosition(), {961, -1520}));
  EXPECT_NEAR(huecos[0]->GetComponent<platform::Image>()->color().a, 0.22f, 1e-6);
  // The second doll, 430 high in its card, drawn in layer order with both earrings.
  Object* m = cartas[1]->FindChild("Muneca");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Cerca(platform::RectOf(m)->rect().size(), {430.f / 1477 * 768, 430}, 0.01f));
  EXPECT_TRUE(Cerca(platform::RectOf(m)->anchoredPosition(), {170, -(34 + 215)}, 0.01f));
  EXPECT_EQ(Dibujadas(m),
            (std::vector<std::string>{"VESTIRGAME-princesa-cuerpo", "VESTIRGAME-faldas-3", "VESTIRGAME-blusas-1",
                                      "VESTIRGAME-aretes-4", "VESTIRGAME-aretes-4"}));
  // Slot i pops after i x 0.05 + 0.05 s.
  EXPECT_EQ(cartas[0]->transform().localScale().x, 0);
  h.Advance(0.2);
  EXPECT_GT(cartas[0]->transform().localScale().x, 0);
  EXPECT_EQ(huecos[5]->transform().localScale().x, 0);
  h.Advance(0.8);
  EXPECT_NEAR(huecos[5]->transform().localScale().x, 1, 1e-4);
  // The "+" card starts a bare doll on the first step.
  j.puesto = {{"gorros", 2}};
  j.paso = 1;
  Tocar(nueva, 0.5);
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_EQ(j.paso, 0);
  EXPECT_TRUE(j.puesto.empty());
  // The home button of the gallery leaves the game.
  Guardar("gorros:1");
  j.Ir("galeria");
  h.Advance(1);
  Tocar(Nav("Casita"), 0);
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
}

TEST_F(FinalTest, TheViewerShowsTheSavedDollAndLeavesTheDollBeingDressedEmpty) {
  Guardar("vestidos:2,gorros:1|blusas:1,alas:5");
  VestirDePrueba& j = Abrir();
  h.Advance(1);
  Tocar(Todos("Tarjeta")[1], 0.5);
  ASSERT_EQ(j.VistaActual(), "ver");
  EXPECT_TRUE(j.puesto.empty());
  EXPECT_EQ(Dibujadas(),
            (std::vector<std::string>{"VESTIRGAME-alas-5", "VESTIRGAME-princesa-cuerpo", "VESTIRGAME-blusas-1"}));
  EXPECT_NE(Uno("Tarima"), nullptr);
  EXPECT_NE(Uno("Borrar"), nullptr);
  h.Advance(0.15);  // 0.3 s into the view: the hop and the sparkles
  EXPECT_EQ(Todos("Destello").size(), 1u);
  h.Advance(0.5);  // the veil is gone
  // Back through a fade to the gallery, and a new doll starts bare.
  Tocar(Nav("Regresar"), 0.5);
  EXPECT_EQ(j.VistaActual(), "galeria");
  h.Advance(1);
  Tocar(Uno("Nueva"), 0.5);
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_TRUE(Capa("blusas").empty());
  EXPECT_TRUE(Capa("alas").empty());
}

TEST_F(FinalTest, AnIndexThatIsNotThereGoesStraightToTheGallery) {
  Guardar("gorros:1");
  VestirDePrueba& j = Abrir();
  for (int i : {1, -1, 7}) {
    j.Ir("ver", j.D("i", i));
    EXPECT_EQ(j.VistaActual(), "galeria") << i;
  }
  j.Ir("ver", {});  // no index: the first doll
  EXPECT_EQ(j.VistaActual(), "ver");
}

TEST_F(FinalTest, DeletingADollReturnsToTheGalleryAndTheLastOneToABareFirstStep) {
  Guardar("vestidos:2|blusas:1|gorros:3");
  VestirDePrueba& j = Abrir();
  j.Ir("ver", j.D("i", 1));
  h.Advance(0.5);
  Tocar(Uno("Borrar"), 0.1);
  ASSERT_TRUE(UI::VentanaBorrar::Abierta());
  Aceptar();
  EXPECT_EQ(Almacenado(), "vestidos:2|gorros:3");
  h.Advance(0.5);
  EXPECT_EQ(j.VistaActual(), "galeria");
  EXPECT_EQ(Todos("Tarjeta").size(), 2u);

  // A delete whose doll is already gone saves nothing and still goes back.
  j.Ir("ver", j.D("i", 1));
  h.Advance(0.5);
  Tocar(Uno("Borrar"), 0.1);
  Guardar("gorros:3");
  Aceptar();
  EXPECT_EQ(Almacenado(), "gorros:3");
  h.Advance(0.5);
  EXPECT_EQ(j.VistaActual(), "galeria");

  // The last doll: a bare doll on the first step.
  j.Ir("ver", j.D("i", 0));
  h.Advance(2);
  Tocar(Uno("Borrar"), 0.1);
  Aceptar();
  EXPECT_EQ(Almacenado(), "");
  h.Advance(0.5);
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_EQ(j.paso, 0);
  EXPECT_TRUE(j.puesto.empty());
  EXPECT_EQ(Dibujadas(), std::vector<std::string>{"VESTIRGAME-princesa-cuerpo"});
  // Back from here leaves the game: no doll is saved.
  h.Advance(1.5);
  Tocar(Nav("Regresar"), 0);
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
}

}  // namespace
}  // namespace Fenlora::Vestir::Testing
