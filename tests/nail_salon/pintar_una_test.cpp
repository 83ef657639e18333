// The painting screen on the real scene: tools, the eraser toggle, strokes and their fingers,
// pieces, sliders, pinches, stamps, the wand and the hints.
#include "nail_salon/pintar_una.h"

#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using platform::Vec2;
using Testing::UiTesting::Move;
using Testing::UiTesting::Press;
using Testing::UiTesting::Release;

class PintarTest : public Testing::EscenaTest {
 protected:
  void SetUp() override {
    EmpezarPintando();
    p = AbrirUna(1);
    ASSERT_NE(p, nullptr);
  }
  // A one-finger stroke through nail fractions, one move per frame.
  void Trazo(std::vector<Vec2> fracciones, int dedo = 0) {
    Press(EnUna(fracciones.front()), dedo);
    h.Frames(1);
    for (std::size_t i = 1; i < fracciones.size(); ++i) {
      Move(EnUna(fracciones[i]), dedo);
      h.Frames(1);
    }
    Release(EnUna(fracciones.back()), dedo);
    h.Frames(1);
  }
  PintarUna* p = nullptr;
};

TEST_F(PintarTest, OpensOnPolishAndAStrokePaintsTheOpenNailWhereTheFingerWent) {
  EXPECT_EQ(juego->Actual(), UnasJuego::Pantalla::Una);
  EXPECT_EQ(p->herramienta, HerramientaPintar::Barniz);
  EXPECT_EQ(p->una, 1);
  EXPECT_FALSE(D(1).pintado);
  // Near the tip: the top of the layer, on the left.
  Trazo({{0.3f, 0.85f}, {0.35f, 0.85f}});
  EXPECT_TRUE(D(1).pintado);
  EXPECT_FALSE(D(0).pintado);
  const CapaUna& c = *D(1).pintura;
  EXPECT_GT(c.En(static_cast<int>(0.32f * 256), static_cast<int>(0.85f * 393)).a, 200);
  EXPECT_EQ(c.En(static_cast<int>(0.32f * 256), static_cast<int>(0.15f * 393)).a, 0);
  const platform::Color col = arte.barnices[0];
  EXPECT_NEAR(c.En(static_cast<int>(0.32f * 256), static_cast<int>(0.85f * 393)).r, col.r * 255, 2);
}

TEST_F(PintarTest, ChoosingTheEraserTwiceReturnsToThePreviousToolWithItsRowAndOption) {
  p->ElegirHerramienta(HerramientaPintar::Aurora);
  p->ElegirOpcion(HerramientaPintar::Aurora, 2);
  EXPECT_EQ(p->elegida[2], 2);
  p->ElegirHerramienta(HerramientaPintar::Goma);
  EXPECT_EQ(p->herramienta, HerramientaPintar::Goma);
  EXPECT_FALSE(p->opciones->object().activeSelf());
  EXPECT_FALSE(p->resalte->activeSelf());
  EXPECT_EQ(p->panelGoma->color(), (platform::Color{1, 0.93f, 0.8f, 1}));
  p->ElegirHerramienta(HerramientaPintar::Goma);
  EXPECT_EQ(p->herramienta, HerramientaPintar::Aurora);
  EXPECT_TRUE(p->opciones->object().activeSelf());
  EXPECT_TRUE(p->grupos[2]->activeSelf());
  EXPECT_FALSE(p->grupos[0]->activeSelf());
  EXPECT_EQ(p->panelGoma->color(), platform::Color::White());
  h.Advance(0.5);
  const auto ops = p->OpcionesDe(2);
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_NEAR(platform::RectOf(&ops[2]->object())->anchoredPosition().y, 28, 0.5f);
  EXPECT_NEAR(platform::RectOf(&ops[0]->object())->anchoredPosition().y, 0, 0.5f);
  EXPECT_NEAR(ops[2]->transform().localScale().x, 1.1f, 0.01f);
  EXPECT_NEAR(p->botones[2]->transform().localScale().x, 1.12f, 0.01f);
}

TEST_F(PintarTest, AStrokeStartingJustOutsidePaintsAndOneWhollyBeyondDoesNot) {
  // Wholly beyond a quarter of the nail: nothing, and the design stays empty.
  Trazo({{0.5f, 1.3f}, {0.6f, 1.32f}, {0.7f, 1.35f}});
  EXPECT_FALSE(D(1).HayAlgo());
  // Inside the margin but beside the layer: no dab reaches a texel, so still nothing.
  Trazo({{-0.24f, 0.5f}, {-0.24f, 0.55f}, {-0.24f, 0.6f}});
  EXPECT_FALSE(D(1).pintado);
  EXPECT_FALSE(juego->mano->PuedeSeguir());
  // Starting a little outside and coming in paints.
  Trazo({{-0.2f, 0.5f}, {0.0f, 0.5f}, {0.2f, 0.5f}});
  EXPECT_TRUE(D(1).pintado);
}

TEST_F(PintarTest, AStrokeBelongsToTheFingerThatPressedTheNail) {
  Press(EnUna({0.2f, 0.2f}), 0);
  h.Frames(1);
  // A second finger presses and moves elsewhere: no line from the first finger, no new stroke.
  Press(EnUna({0.8f, 0.8f}), 1);
  h.Frames(1);
  Move(EnUna({0.8f, 0.7f}), 1);
  h.Frames(1);
  const CapaUna& c = *D(1).pintura;
  EXPECT_EQ(c.En(static_cast<int>(0.5f * 256), static_cast<int>(0.5f * 393)).a, 0);
  EXPECT_EQ(c.En(static_cast<int>(0.8f * 256), static_cast<int>(0.75f * 393)).a, 0);
  EXPECT_EQ(p->DedoTrazo(), 0);
  // The first finger goes on drawing its own line.
  Move(EnUna({0.2f, 0.4f}), 0);
  h.Frames(1);
  EXPECT_GT(c.En(static_cast<int>(0.2f * 256), static_cast<int>(0.3f * 393)).a, 200);
  Release(EnUna({0.2f, 0.4f}), 0);
  Release(EnUna({0.8f, 0.7f}), 1);
  h.Frames(1);
  EXPECT_FALSE(p->pintando);
}

TEST_F(PintarTest, TheEraserClearsPaintButKeepsTheNailMarkedAndRemovesATappedPiece) {
  Trazo({{0.5f, 0.5f}, {0.5f, 0.5f}});
  ASSERT_TRUE(D(1).pintado);
  p->ElegirHerramienta(HerramientaPintar::Goma);
  Trazo({{0.5f, 0.4f}, {0.5f, 0.6f}});
  EXPECT_EQ(D(1).pintura->En(128, 196), CapaUna::Vacio);
  EXPECT_TRUE(D(1).pintado);
  // With the eraser on, a tap on a sticker removes it and a drag does nothing.
  p->ElegirHerramienta(HerramientaPintar::Stickers);
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  p->ElegirOpcion(HerramientaPintar::Stickers, 1);
  ASSERT_EQ(D(1).pegotes.size(), 2u);
  p->ElegirHerramienta(HerramientaPintar::Goma);
  platform::PointerEventData e;
  e.position = EnUna({0.9f, 0.9f});
  p->ArrastrarPegote(0, 1, e);
  EXPECT_EQ(D(1).pegotes[0].pos, (Vec2{0, 0}));
  h.Frames(2);
  ASSERT_TRUE(Testing::UiTesting::TapObject(p->grande->Imagenes()[1]->object()));
  ASSERT_EQ(D(1).pegotes.size(), 1u);
  EXPECT_EQ(D(1).pegotes[0].pieza, 0);
}

TEST_F(PintarTest, TheThirteenthStickerDropsTheFirstAndIsSelectedWithBothSliders) {
  p->ElegirHerramienta(HerramientaPintar::Stickers);
  for (int i = 0; i < 12; ++i) p->ElegirOpcion(HerramientaPintar::Stickers, i % 8);
  ASSERT_EQ(D(1).pegotes.size(), 12u);
  EXPECT_EQ(D(1).pegotes[0].pieza, 0);
  p->ElegirOpcion(HerramientaPintar::Gemas, 5);  // a gem: index after the eight stickers
  ASSERT_EQ(D(1).pegotes.size(), 12u);
  EXPECT_EQ(D(1).pegotes[0].pieza, 1);
  EXPECT_EQ(D(1).pegotes.back().pieza, 8 + 5);
  EXPECT_EQ(p->seleccion, 11);
  EXPECT_TRUE(p->Hay());
  EXPECT_NEAR(p->sliderTamano->Valor, 1.0f / 3, 1e-3);
  EXPECT_NEAR(p->sliderGiro->Valor, 0.5f, 1e-6);
  EXPECT_TRUE(p->sliderTamano->object().activeSelf());
  EXPECT_TRUE(p->botonOk->object().activeSelf());
  for (const auto& o : p->ocultables) EXPECT_FALSE(o->activeSelf());
  // The sliders set the piece's size and angle.
  p->sliderTamano->alCambiar.Raise(1);
  p->sliderGiro->alCambiar.Raise(0.75f);
  EXPECT_FLOAT_EQ(D(1).pegotes.back().escala, 2.2f);
  EXPECT_FLOAT_EQ(D(1).pegotes.back().giro, 90);
  // The tick drops the selection.
  ASSERT_TRUE(Testing::UiTesting::TapObject(p->botonOk->object()));
  EXPECT_FALSE(p->Hay());
  EXPECT_FALSE(p->sliderTamano->object().activeSelf());
  for (const auto& o : p->ocultables) EXPECT_TRUE(o->activeSelf());
}

TEST_F(PintarTest, APressOnTheNailWithAStickerSelectedPaintsNothingAndLiftingDropsTheSelection) {
  p->ElegirHerramienta(HerramientaPintar::Stickers);
  p->ElegirOpcion(HerramientaPintar::Stickers, 3);
  p->ElegirHerramienta(HerramientaPintar::Barniz);  // choosing a tool drops the selection...
  EXPECT_FALSE(p->Hay());
  p->Seleccionar(0);
  D(1).pegotes[0].pos = {0.3f, 0.3f};
  D(1).Cambio();
  Trazo({{0.2f, 0.2f}, {0.25f, 0.3f}});
  EXPECT_FALSE(D(1).pintado);
  h.Frames(1);
  EXPECT_FALSE(p->Hay());
}

TEST_F(PintarTest, DraggingAPieceMovesItWithinItsLimits) {
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  h.Frames(2);
  const Vec2 desde = Centro(p->grande->Imagenes()[0]->object());
  Testing::UiTesting::DragAlong({desde, desde + Vec2{20, 0}, EnUna({0.7f, 0.5f}), EnUna({2.0f, 0.5f})});
  EXPECT_FLOAT_EQ(D(1).pegotes[0].pos.x, 0.4f);
  EXPECT_NEAR(D(1).pegotes[0].pos.y, 0, 0.02f);
}

TEST_F(PintarTest, APinchIsLimitedAndItsAngleWraps) {
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  D(1).pegotes[0].escala = 1.5f;
  D(1).pegotes[0].giro = 170;
  const Vec2 c = EnUna({0.5f, 0.5f});
  // Doubling the distance: 3.0 is capped at 2.2.
  Press(c + Vec2{-30, 0}, 0);
  Press(c + Vec2{30, 0}, 1);
  h.Frames(1);
  Move(c + Vec2{-60, 0}, 0);
  Move(c + Vec2{60, 0}, 1);
  h.Frames(1);
  EXPECT_TRUE(p->pellizco);
  EXPECT_FLOAT_EQ(D(1).pegotes[0].escala, 2.2f);
  EXPECT_NEAR(D(1).pegotes[0].giro, 170, 1e-3);
  // Turning the fingers by 200 degrees clockwise: 170 - 200 = -30.
  const float a = -200 * 3.14159265f / 180;
  Move(c - Vec2{std::cos(a), std::sin(a)} * 60, 0);
  Move(c + Vec2{std::cos(a), std::sin(a)} * 60, 1);
  h.Frames(1);
  EXPECT_NEAR(D(1).pegotes[0].giro, -30, 0.05f);
  EXPECT_NEAR(p->sliderGiro->Valor, (-30 + 180) / 360.0f, 1e-3);
  Release(c, 0);
  Release(c, 1);
  h.Frames(1);
  EXPECT_FALSE(p->pellizco);
}

TEST_F(PintarTest, APinchBelongsToItsTwoFingersAndRestartsWithoutAJump) {
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  const Vec2 c = EnUna({0.5f, 0.5f});
  Press(c + Vec2{-40, 0}, 0);
  Press(c + Vec2{40, 0}, 1);
  h.Frames(1);
  Move(c + Vec2{-50, 0}, 0);
  Move(c + Vec2{50, 0}, 1);
  h.Frames(1);
  const float antes = D(1).pegotes[0].escala;
  EXPECT_NEAR(antes, 1.25f, 1e-3);
  // Finger 0 lifts and a third finger lands far away: the pair changes, the size stays.
  Release(c + Vec2{-50, 0}, 0);
  Press(c + Vec2{-200, 0}, 2);
  h.Frames(1);
  EXPECT_NEAR(D(1).pegotes[0].escala, antes, 1e-4);
  // From there the new pair scales from the current size.
  Move(c + Vec2{100, 0}, 1);
  h.Frames(1);
  EXPECT_NEAR(D(1).pegotes[0].escala, antes * 300 / 250, 1e-3);
  Release(c, 1);
  Release(c, 2);
  h.Frames(1);
}

TEST_F(PintarTest, TappingTheCurrentStampRemovesItAndAnotherReplacesIt) {
  p->ElegirHerramienta(HerramientaPintar::Sellos);
  p->ElegirOpcion(HerramientaPintar::Sellos, 1);
  EXPECT_EQ(D(1).sello, 1);
  EXPECT_EQ(D(1).selloAlfa, 1);
  EXPECT_TRUE(D(1).HayAlgo());
  EXPECT_TRUE(p->grande->sello->enabled());
  p->ElegirOpcion(HerramientaPintar::Sellos, 1);
  EXPECT_EQ(D(1).sello, -1);
  EXPECT_EQ(D(1).selloAlfa, 0);
  EXPECT_FALSE(p->grande->sello->enabled());
  p->ElegirOpcion(HerramientaPintar::Sellos, 2);
  p->ElegirOpcion(HerramientaPintar::Sellos, 3);
  EXPECT_EQ(D(1).sello, 3);
  EXPECT_EQ(p->elegida[3], 3);
}

TEST_F(PintarTest, TheWandGivesTheOtherNailsIndependentCopiesAndSparkles) {
  Trazo({{0.5f, 0.5f}, {0.5f, 0.6f}});
  p->ElegirOpcion(HerramientaPintar::Sellos, 0);
  p->ElegirOpcion(HerramientaPintar::Stickers, 2);
  const std::vector<platform::Color32> antes = D(1).pintura->pixeles;
  // The wand hides with the tools while a piece is selected: the tick first.
  EXPECT_FALSE(p->botonVarita->object().activeInHierarchy());
  ASSERT_TRUE(Testing::UiTesting::TapObject(p->botonOk->object()));
  ASSERT_TRUE(Testing::UiTesting::TapObject(p->botonVarita->object()));
  EXPECT_FALSE(p->Hay());
  EXPECT_EQ(D(1).pintura->pixeles, antes);
  for (int i : {0, 2, 3, 4}) {
    EXPECT_TRUE(D(i).pintado) << i;
    EXPECT_EQ(D(i).sello, 0);
    ASSERT_EQ(D(i).pegotes.size(), 1u);
    EXPECT_EQ(D(i).pintura->pixeles, antes);
  }
  D(3).pegotes[0].pos = {0.2f, 0.1f};
  EXPECT_EQ(D(1).pegotes[0].pos, (Vec2{0, 0}));
  EXPECT_EQ(D(4).pegotes[0].pos, (Vec2{0, 0}));
  int destellos = 0;
  for (platform::Object* o : p->efectos->children()) destellos += o->name() == "destello";
  EXPECT_EQ(destellos, 8);
  h.Advance(1.0);
  destellos = 0;
  for (platform::Object* o : p->efectos->children()) destellos += o->name() == "destello";
  EXPECT_EQ(destellos, 0);
}

TEST_F(PintarTest, HintsDragOverTheNailTapTheFirstStickerAndNearTheBottomWithASelection) {
  ManitaGuia* m = juego->manita.Get();
  ASSERT_NE(m, nullptr);
  p->Pista(m);
  EXPECT_TRUE(m->Visible());
  const Vec2 inicio = Centro(m->object());
  EXPECT_NEAR(inicio.x, EnUna({0.25f, 0.8f}).x, 1);
  EXPECT_NEAR(inicio.y, EnUna({0.25f, 0.8f}).y, 1);
  // The drag demonstrates three times, then hides itself.
  h.Advance(3 * (0.9 + 0.25 + 0.01 + 0.15) - 0.1);
  EXPECT_TRUE(m->Visible());
  h.Advance(0.2);
  EXPECT_FALSE(m->Visible());
  p->ElegirHerramienta(HerramientaPintar::Stickers);
  h.Advance(0.5);
  p->Pista(m);
  const auto ops = p->OpcionesDe(4);
  ASSERT_FALSE(ops.empty());
  EXPECT_NEAR(Centro(m->object()).x, Centro(ops[0]->object()).x, 1);
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  p->Pista(m);
  EXPECT_NEAR(Centro(m->object()).y, EnUna({0.5f, 0.05f}).y, 1);
}

}  // namespace
}  // namespace Fenlora::Unas

namespace Fenlora::Unas {
namespace {

TEST_F(PintarTest, TheSlidersFollowTheFingerAlongTheirRail) {
  p->ElegirOpcion(HerramientaPintar::Stickers, 0);
  h.Advance(1.5);  // the pop and the knob's nudge are over
  SliderUna* s = p->sliderTamano.Get();
  const platform::RectTransform* rt = platform::RectOf(&s->object());
  const platform::Rect r = rt->rect();
  const float medio = platform::RectOf(s->perilla.Get())->rect().height / 2;
  const auto punto = [&](float y) {
    const platform::Vec3 w = rt->TransformPoint({0, y, 0});
    return Vec2{w.x, w.y};
  };
  // To the top of the rail and beyond: the largest size; to the bottom: the smallest.
  Testing::UiTesting::DragAlong({punto(0), punto(r.yMax() - medio), punto(r.yMax() + 100)});
  EXPECT_FLOAT_EQ(s->Valor, 1);
  EXPECT_FLOAT_EQ(D(1).pegotes[0].escala, PintarUna::EscalaMaxima);
  EXPECT_NEAR(platform::RectOf(s->perilla.Get())->anchoredPosition().y, r.yMax() - medio, 0.5f);
  Testing::UiTesting::DragAlong({punto(0), punto(r.y + medio)});
  EXPECT_NEAR(D(1).pegotes[0].escala, PintarUna::EscalaMinima, 1e-3);
  // The angle slider at its middle: no turn.
  SliderUna* g = p->sliderGiro.Get();
  const platform::RectTransform* rg = platform::RectOf(&g->object());
  const platform::Vec3 c = rg->TransformPoint({0, rg->rect().center().y, 0});
  Testing::UiTesting::Tap({c.x, c.y});
  EXPECT_NEAR(D(1).pegotes[0].giro, 0, 0.5f);
}

TEST_F(PintarTest, AViewOutlivesNoDesignAndADesignOutlivesNoView) {
  // A view keeps its design alive; destroying the view first leaves the design without listeners.
  Diseno propio = std::make_shared<DisenoUna>();
  VistaUna* v = p->grande.Get();
  v->Iniciar(propio);
  EXPECT_EQ(propio->alCambiar.ListenerCount(), 1u);
  propio.reset();
  ASSERT_NE(v->DisenoMostrado(), nullptr);
  v->DisenoMostrado()->pintado = true;
  v->DisenoMostrado()->Cambio();
  EXPECT_TRUE(v->pintura->enabled());
  Diseno otro = v->DisenoMostrado();
  platform::Object::Destroy(platform::Object::FindAnywhere("EscenaMinijuego"));
  platform::Object::Destroy(raiz);
  h.Frames(1);
  EXPECT_EQ(otro->alCambiar.ListenerCount(), 0u);
  otro->Cambio();  // nobody listens: nothing happens
  otro->Reiniciar();
}

}  // namespace
}  // namespace Fenlora::Unas
