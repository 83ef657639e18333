// The painting controls on the real scene: the panels' layout numbers, the rules between tools,
// colours and patterns, the rainbow tint, panel slides, undo, the trash window, the stroke and
// fill reactions and the effects.
#include "colouring/controles.h"

#include "tests/colouring/juego_prueba.h"

namespace Fenlora::Colorear {
namespace {

using platform::Color32;
using platform::Object;
using platform::Vec2;
using Testing::JuegoTest;
namespace UiTesting = platform::UiTesting;

// The starting colour, which is also entry 1 of the colour table. Alpha is 255 because the
// comparisons cover all four channels.
constexpr Color32 Rojo{0xED, 0x1C, 0x24, 255};

TEST(DisenoColores, CellsAndPatternsForTheWholeWidth) {
  // The sizes follow from the width: 1242 - 148 = 1094. Eight colour cells share it with seven
  // gaps of 12, so s = floor((1094 - 84) / 8) = 126. Five patterns share it with four gaps of 24,
  // so a = floor((1094 - 96) / 5) = 199.
  const DisenoColores d = DisenoColores::Para(1242);
  EXPECT_FLOAT_EQ(d.s, 126);
  EXPECT_FLOAT_EQ(d.a, 199);
  // The height adds up as 60 + (3 x 126 + 2 x 12) + 44 + (2 x 199 + 24) + 60 = 988.
  EXPECT_FLOAT_EQ(d.alto, 988);
  // Three rows of eight from 60 below the top, centred; two rows of five, the lower 60 above the bottom.
  EXPECT_EQ(d.Celda(0), Vec2(-483, -123));
  // Cell centres lie s + 12 = 138 apart, so the eighth is at -483 + 7 x 138 = 483. Index 23 is two
  // rows lower: -123 - 2 x 138 = -399.
  EXPECT_EQ(d.Celda(7), Vec2(483, -123));
  EXPECT_EQ(d.Celda(23), Vec2(483, -399));
  // Patterns are measured up from the bottom edge, unlike the cells. The lower row's centre is at
  // 60 + 99.5 = 159.5 and the upper one is 199 + 24 = 223 higher.
  EXPECT_EQ(d.Patron(0), Vec2(-446, 382.5f));
  EXPECT_EQ(d.Patron(9), Vec2(446, 159.5f));
  const DisenoColores estrecho = DisenoColores::Para(1000);
  EXPECT_FLOAT_EQ(estrecho.s, 96);  // floor((852 - 84) / 8)
  EXPECT_FLOAT_EQ(estrecho.a, 151);
}

TEST(Controles, ToolNamesColourTableAndAverage) {
  EXPECT_EQ(Nombre(Herramienta::Cubeta), "cubeta");
  // A value outside the enum gets the eraser's name instead of an empty string.
  EXPECT_EQ(Nombre(static_cast<Herramienta>(42)), "borrador");
  // The order table must match the enum values, so that a tool's number is also its position in
  // the table.
  for (std::size_t k = 0; k < OrdenHerramientas.size(); ++k)
    EXPECT_EQ(static_cast<std::size_t>(OrdenHerramientas[k]), k);
  // The rainbow has no colour of its own: its entry is fully transparent black, and the loop below
  // requires every other entry to be opaque.
  EXPECT_EQ(Colores[IndiceArcoiris], (Color32{0, 0, 0, 0}));
  for (std::size_t i = 0; i < Colores.size(); ++i)
    if (static_cast<int>(i) != IndiceArcoiris) { EXPECT_EQ(Colores[i].a, 255) << i; }
  // 8192 pixels: every second one is read, so only the even ones count.
  platform::PixelBuffer px{8192, 1, {}};
  // The odd pixels are white so that reading them would show: red would average (51 + 255) / 2 /
  // 255 = 0.6 instead of 51 / 255 = 0.2. The even pixels have alpha 9, yet the average must come
  // back opaque.
  for (int i = 0; i < 8192; ++i) px.pixels.push_back(i % 2 ? Color32{255, 255, 255, 0} : Color32{51, 102, 0, 9});
  const platform::Color c = Promedio(px);
  EXPECT_FLOAT_EQ(c.r, 0.2f);
  EXPECT_FLOAT_EQ(c.g, 0.4f);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_FLOAT_EQ(c.a, 1);
}

TEST(Controles, SparklePulseCountIsAlwaysOdd) {
  EXPECT_EQ(ColorearJuego::PulsosEstrella(0.6f), 1);
  EXPECT_EQ(ColorearJuego::PulsosEstrella(0.81f), 3);
  EXPECT_EQ(ColorearJuego::PulsosEstrella(1.17f), 5);
  // The shortest input here still gives one pulse, not zero.
  EXPECT_EQ(ColorearJuego::PulsosEstrella(0.3f), 1);
}

TEST_F(JuegoTest, StartsWithTheMarkerAndRedInEveryPanelPlace) {
  Empezar();
  EXPECT_EQ(juego->lienzo->herramienta, Herramienta::Plumon);
  EXPECT_EQ(juego->lienzo->relleno.color, Rojo);
  // The gap is negative, (1080 - 2160) / 6 = -180, so neighbouring pictures overlap. The marker's
  // centre is at -270, the next picture's at -45, and the last one ends exactly at 540.
  EXPECT_EQ(juego->colorElegido, 1);
  // The tool panel: the marker is twice as wide; seven pictures fill 1080 units with equal gaps.
  const float gap = (1080 - (540 + 6 * 270)) / 6.0f;
  float x = -540;
  for (std::size_t k = 0; k < 7; ++k) {
    platform::RectTransform& r = platform::EnsureRectTransform(*juego->iconosHerramienta[k]);
    const float w = k == 0 ? 540 : 270;
    EXPECT_NEAR(r.anchoredPosition().x, x + w / 2, 1e-3) << k;
    // The chosen tool stands out in two ways: it sits 30 units higher than the others and is
    // scaled by 1.08.
    EXPECT_FLOAT_EQ(r.anchoredPosition().y, k == 0 ? 70 : 40);
    EXPECT_FLOAT_EQ(r.localScale().x, k == 0 ? 1.08f : 1);
    x += w + gap;
  }
  EXPECT_EQ(juego->capasColorHerramienta.size(), 3u);
  // The tool button shows the marker 192 high, as wide as its aspect.
  EXPECT_EQ(juego->iconoHerramientaBase->rectTransform().sizeDelta(), Vec2(384, 192));
  EXPECT_TRUE(juego->iconoHerramientaColor->object().activeSelf());
  // Swatch red, layers red, marker on cell 1.
  EXPECT_EQ(platform::ToColor32(juego->muestraColor->color()), Rojo);
  EXPECT_EQ(platform::ToColor32(juego->capasColorHerramienta[0]->color()), Rojo);
  EXPECT_TRUE(juego->marcaColor->activeSelf());
  // The marker takes its place from the same layout function as the cells, so the two can't drift
  // apart when the sizes change.
  EXPECT_EQ(platform::EnsureRectTransform(*juego->marcaColor).anchoredPosition(), DisenoColores::Para(1242).Celda(1));
  EXPECT_FALSE(juego->muestraPatron->object().activeSelf());
  // Hidden panels: the tool panel at -420, the colour panel below its own height.
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*juego->panelHerramientas).anchoredPosition().y, -420);
  // The hidden position depends on the panel's height: 40 below the edge plus 988 gives -1028. A
  // taller panel has to start lower or its top would show.
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*juego->panelColores).anchoredPosition().y, -40 - 988);
}

TEST_F(JuegoTest, RollerPaintsPatternsAndPlainColoursHandBackToTheMarker) {
  Empezar();
  juego->ElegirHerramienta(Herramienta::Rodillo, false);
  // The roller needs a pattern, so choosing it while a plain colour is set selects pattern 0.
  EXPECT_EQ(juego->lienzo->relleno.patronIndice, 0);
  EXPECT_TRUE(juego->lienzo->relleno.EsPatron());
  EXPECT_TRUE(juego->muestraPatron->object().activeSelf());
  EXPECT_EQ(juego->muestraPatron->texture(), juego->patrones[0]);
  EXPECT_FALSE(juego->muestraColor->object().activeSelf());
  EXPECT_FALSE(juego->marcaColor->activeSelf());
  // The chosen colour survives under the pattern; only its marker is hidden.
  EXPECT_EQ(juego->colorElegido, 1);  // kept while hidden
  // The layers show the pattern's average: blue and yellow checks.
  const platform::Color capa = juego->capasColorHerramienta[0]->color();
  EXPECT_NEAR(capa.r, 0.5f, 1e-6);
  EXPECT_NEAR(capa.b, 0.5f, 1e-6);
  // A plain colour contradicts the roller, so choosing one changes the tool as well as the fill.
  juego->ElegirColor(4, false);
  EXPECT_EQ(juego->lienzo->herramienta, Herramienta::Plumon);
  EXPECT_FALSE(juego->lienzo->relleno.EsPatron());
  // An index of -1 stands for no pattern.
  EXPECT_EQ(juego->lienzo->relleno.patronIndice, -1);
  EXPECT_EQ(juego->lienzo->relleno.color, Colores[4]);
  // A pattern keeps the current tool: the marker then paints it.
  juego->ElegirPatron(1, false);
  EXPECT_EQ(juego->lienzo->herramienta, Herramienta::Plumon);
  EXPECT_EQ(juego->lienzo->relleno.patronIndice, 1);
  // Choosing a pattern leaves the plain colour in the fill untouched beneath it.
  EXPECT_EQ(juego->lienzo->relleno.color, Colores[4]);
  // A missing pattern does nothing.
  juego->ElegirPatron(5, false);
  // The earlier pattern stays selected, so a bad index can't leave the fill without a picture.
  EXPECT_EQ(juego->lienzo->relleno.patronIndice, 1);
}

TEST_F(JuegoTest, RollerWithoutPatternsKeepsTheColour) {
  // The flag has to be set before Empezar, which starts the game under test.
  conPatrones = false;
  Empezar();
  juego->ElegirHerramienta(Herramienta::Rodillo, false);
  // With no pattern to fall back on, the roller stays selected and keeps the plain colour. This is
  // the one exception to the pairing of roller and pattern.
  EXPECT_EQ(juego->lienzo->herramienta, Herramienta::Rodillo);
  EXPECT_FALSE(juego->lienzo->relleno.EsPatron());
  EXPECT_EQ(juego->lienzo->relleno.color, Rojo);
}

TEST_F(JuegoTest, RainbowTintsTheToolLayersOnTheGameClockUntilAnotherChoice) {
  Empezar();
  juego->ElegirColor(IndiceArcoiris, false);
  EXPECT_TRUE(juego->lienzo->relleno.arcoiris);
  // The swatch shows the rainbow with its own sprite. Its tint must be white, because a tint
  // multiplies the sprite and any other colour would distort it.
  EXPECT_EQ(juego->muestraColor->sprite(), juego->Pieza("muestra-arcoiris"));
  EXPECT_EQ(juego->muestraColor->color(), platform::Color::White());
  // The layers get their rainbow tint frame by frame, so one frame has to run before they can be
  // compared.
  h.Frames(1);
  // A lambda and not a stored value, because the expected colour depends on the clock at the
  // moment of the check. The phase grows by 0.25 per second of game time.
  auto esperado = [] {
    return platform::FromColor32(Pintura::Arcoiris(static_cast<float>(platform::Time::GameTime() * 0.25)));
  };
  EXPECT_EQ(juego->capasColorHerramienta[1]->color(), esperado());
  EXPECT_EQ(juego->iconoHerramientaColor->color(), esperado());
  const platform::Color antes = juego->capasColorHerramienta[1]->color();
  h.Advance(1);
  EXPECT_NE(juego->capasColorHerramienta[1]->color(), antes);
  juego->ElegirColor(5, false);
  // The wait matters: a tint that was still running would have overwritten the plain colour by
  // now.
  h.Advance(1);
  EXPECT_EQ(platform::ToColor32(juego->capasColorHerramienta[1]->color()), Colores[5]);
}

TEST_F(JuegoTest, PanelButtonsOpenOneSlideAtATime) {
  Empezar();
  // A picture must be open before the buttons of the painting screen are used; 0 is its index.
  Abrir(0);
  platform::RectTransform& colores = platform::EnsureRectTransform(*juego->panelColores);
  platform::RectTransform& herramientas = platform::EnsureRectTransform(*juego->panelHerramientas);
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Color"));
  EXPECT_TRUE(juego->coloresAbierto);
  EXPECT_TRUE(Sonando(juego->sonidos.panelAbrir));
  // The opened panel becomes the last sibling, so it is drawn over the rest of its parent's
  // children.
  EXPECT_EQ(juego->panelColores->siblingIndex(), juego->panelColores->parent()->childCount() - 1);
  h.Advance(0.25);
  // The slide in takes 0.22 seconds, so it has ended after 0.25.
  EXPECT_FLOAT_EQ(colores.anchoredPosition().y, ColorearJuego::PanelVisible);
  // The tool button closes the colour panel silently and opens the tool panel.
  h.Advance(0.5);
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Herramienta"));
  EXPECT_FALSE(juego->coloresAbierto);
  EXPECT_TRUE(juego->herramientasAbierto);
  // Switching panels is a single action for the player, so only the opening sound plays.
  EXPECT_FALSE(Sonando(juego->sonidos.panelCerrar));
  EXPECT_TRUE(Sonando(juego->sonidos.panelAbrir));
  h.Advance(0.25);
  EXPECT_FLOAT_EQ(herramientas.anchoredPosition().y, ColorearJuego::PanelVisible);
  // The height is read from the panel itself, since it changes with the width of the screen.
  EXPECT_FLOAT_EQ(colores.anchoredPosition().y, -40 - colores.rect().height);
  // Its own button again closes it.
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Herramienta"));
  EXPECT_FALSE(juego->herramientasAbierto);
  h.Advance(0.2);
  // The slide out is shorter than the slide in: it has to be over within 0.2 seconds.
  EXPECT_FLOAT_EQ(herramientas.anchoredPosition().y, -420);
}

TEST_F(JuegoTest, SlideFollowsAnOutQuadCurveOnRealTime) {
  Empezar();
  Abrir(0);
  platform::RectTransform& r = platform::EnsureRectTransform(*juego->panelHerramientas);
  // The step is half of the 0.22 second slide, so two frames cover it exactly.
  h.SetStep(0.11);
  juego->AlternarHerramientas();
  h.Frames(1);
  // Half the time: three quarters of the way.
  EXPECT_NEAR(r.anchoredPosition().y, -420 + (322 + 420) * 0.75f, 0.01);
  h.Frames(1);
  // Out-quad at half time gives 1 - 0.5 x 0.5 = 0.75, or y = -420 + 742 x 0.75 = 136.5 after the
  // first frame. The second frame must land exactly on the end value without overshooting.
  EXPECT_FLOAT_EQ(r.anchoredPosition().y, 322);
}

TEST_F(JuegoTest, ChoosingFromAPanelClosesItWithSoundAndABurst) {
  Empezar();
  Abrir(0);
  juego->AlternarColores();
  h.Advance(0.3);
  // The tap goes to the cell's place on the screen, so the panel must have finished its slide
  // first.
  ASSERT_TRUE(UiTesting::TapObject(*juego->celdasColor[13]));
  EXPECT_EQ(juego->lienzo->relleno.color, Colores[13]);
  EXPECT_FALSE(juego->coloresAbierto);
  EXPECT_TRUE(Sonando(juego->sonidos.elegirColor));
  EXPECT_TRUE(Sonando(juego->sonidos.destellos));
  EXPECT_TRUE(Sonando(juego->sonidos.panelCerrar));
  int estrellitas = 0;
  // The comparison adds 1 for each match. The stars are direct children of the canvas, not of the
  // panel, so they outlive its closing.
  for (Object* c : juego->canvas->children()) estrellitas += c->name() == "Estrellita";
  EXPECT_EQ(estrellitas, 10);
  h.Advance(0.7);
  estrellitas = 0;
  for (Object* c : juego->canvas->children()) estrellitas += c->name() == "Estrellita";
  // The stars have to remove themselves; 0.7 seconds is enough for the whole burst.
  EXPECT_EQ(estrellitas, 0);
}

TEST_F(JuegoTest, NoBurstWithoutTheParticleTexture) {
  conParticula = false;
  Empezar();
  Abrir(0);
  juego->ElegirColor(3, true);
  // A missing texture drops the burst without stopping the colour choice.
  for (Object* c : juego->canvas->children()) EXPECT_NE(c->name(), "Estrellita");
}

TEST_F(JuegoTest, StrokeWithAPanelOpenClosesItAndPaintsWithItsLoop) {
  Empezar();
  Abrir(0);
  juego->AlternarHerramientas();
  h.Advance(0.3);
  const Vec2 p = ZonaIzquierda();
  // The point is chosen in picture pixels and converted to the screen, so the same spot can be
  // pressed and then read back from the canvas.
  const Vec2 a = PantallaDePixel(p);
  UiTesting::Press(a);
  h.Frames(1);
  // The press does two jobs at once: it closes the panel and also starts the stroke, so the first
  // touch isn't lost.
  EXPECT_FALSE(juego->herramientasAbierto);
  EXPECT_TRUE(Sonando(juego->sonidos.panelCerrar));
  EXPECT_EQ(juego->trazo->clip(), juego->sonidos.plumon);
  EXPECT_TRUE(juego->trazo->isPlaying());
  EXPECT_TRUE(juego->trazo->loop());
  // Pixels are stored row by row, so the index is y times the width plus x, with both coordinates
  // cut to whole numbers first.
  EXPECT_EQ(
      juego->lienzo->pixeles[static_cast<std::size_t>(p.y) * juego->lienzo->Ancho() + static_cast<std::size_t>(p.x)],
      Rojo);
  UiTesting::Release(a);
  h.Frames(1);
  // The loop has no end of its own, so the release has to stop it.
  EXPECT_FALSE(juego->trazo->isPlaying());
  // The loop by fill and tool: rainbow, rainbow eraser, a tool without a clip, the bucket.
  struct Caso {
    const char* nombre;
    int color;
    Herramienta herramienta;
    // A pointer to a member lets the table name a clip without needing the game object. Null means
    // that the stroke is silent.
    platform::SharedClip Sonidos::*clip;
  };
  // The eraser's own loop wins over the rainbow's, while a marker with the rainbow fill uses the
  // rainbow loop.
  for (const Caso& c : {Caso{"rainbow marker", IndiceArcoiris, Herramienta::Plumon, &Sonidos::arcoiris},
                        Caso{"rainbow eraser", IndiceArcoiris, Herramienta::Borrador, &Sonidos::borrador},
                        Caso{"crayon without clip", 2, Herramienta::Crayon, nullptr},
                        Caso{"bucket", 2, Herramienta::Cubeta, nullptr}}) {
    SCOPED_TRACE(c.nombre);
    // Clears the clip left by the previous case, which could otherwise pass for this case's result
    // or make a silent tool look as if it had one.
    juego->trazo->SetClip(nullptr);
    // The tool is chosen after the colour because choosing a colour may change the tool, as it
    // does with the roller.
    juego->ElegirColor(c.color, false);
    juego->ElegirHerramienta(c.herramienta, false);
    UiTesting::Press(a);
    h.Frames(1);
    EXPECT_EQ(juego->trazo->clip(), c.clip ? juego->sonidos.*c.clip : nullptr);
    UiTesting::Release(a);
    h.Frames(1);
  }
}

TEST_F(JuegoTest, BucketFillPlaysItsSoundAndBurstsAtTheTouch) {
  Empezar();
  Abrir(0);
  juego->ElegirHerramienta(Herramienta::Cubeta, false);
  const Vec2 a = PantallaDePixel(ZonaIzquierda());
  UiTesting::Tap(a);
  EXPECT_TRUE(Sonando(juego->sonidos.cubeta));
  std::vector<Object*> estrellitas;
  for (Object* c : juego->canvas->children())
    if (c->name() == "Estrellita") estrellitas.push_back(c);
  // This must stop the test on failure, because the next step reads the first element.
  ASSERT_EQ(estrellitas.size(), 10u);
  // They start at the touch (two frames of flight away at most).
  const Vec2 c = UiTesting::ScreenCenter(*estrellitas[0]);
  // The limit works out as 2 x 520 / 60 / 3 + 1, about 6.8 on the screen.
  EXPECT_LT(Vec2::Distance(c, a), 2 * 520.0f / 60 / 3 + 1);
}

TEST_F(JuegoTest, UndoButtonDimsAndLightsWithTheUndoList) {
  Empezar();
  Abrir(0);
  EXPECT_EQ(juego->botonDeshacerImg->sprite(), juego->Pieza("boton-deshacer-apagado"));
  Trazo(ZonaIzquierda());
  EXPECT_EQ(juego->botonDeshacerImg->sprite(), juego->Pieza("boton-deshacer"));
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Deshacer"));
  EXPECT_TRUE(Sonando(juego->sonidos.deshacer));
  // One stroke makes one undo step, so a single undo empties the list and the button goes dim
  // again.
  EXPECT_EQ(juego->botonDeshacerImg->sprite(), juego->Pieza("boton-deshacer-apagado"));
  // Gives the first undo sound time to end; otherwise the check after the second tap would still
  // hear it.
  h.Advance(0.5);
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Deshacer"));  // nothing to undo: it only bounces
  EXPECT_FALSE(Sonando(juego->sonidos.deshacer));
}

TEST_F(JuegoTest, TrashWindowClearsAsAnUndoableStepAndAnimatesTheCan) {
  Empezar();
  Abrir(0);
  Trazo(ZonaIzquierda());
  // A full copy, because clearing the page overwrites the canvas's pixels and undo is compared
  // with this state.
  const std::vector<Color32> pintado = juego->lienzo->pixeles;
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Basura"));
  ASSERT_TRUE(juego->VentanaAbierta());
  EXPECT_TRUE(Sonando(juego->sonidos.basuraAbrir));
  Object* caja = juego->ventanaBasura->FindChild("Caja");
  // The box has begun to grow but hasn't reached its full size.
  EXPECT_LT(caja->transform().localScale().x, 1.0f);
  // The dim layer takes every touch: the back arrow under it does nothing.
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Regresar"));
  EXPECT_EQ(juego->dibujoAbierto, 0);
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(caja->transform().localScale().x, 1.0f);
  // The angle is read with its sign, so an open lid is below -30 and a closed one is 0.
  const float giro = juego->tapaBasura->transform().localEulerAngles().z;
  EXPECT_LT(giro, -30);  // the lid is open
  ASSERT_TRUE(Tocar("Ventanas/VentanaBasura/Caja/Aceptar"));
  EXPECT_FALSE(juego->VentanaAbierta());
  EXPECT_TRUE(Sonando(juego->sonidos.papel));
  // The lid goes back to zero at once on closing, so the next opening starts from a shut can.
  EXPECT_FLOAT_EQ(juego->tapaBasura->transform().localEulerAngles().z, 0);
  // ASSERT stops at the first wrong pixel instead of reporting one failure for each.
  for (const Color32& c : juego->lienzo->pixeles) ASSERT_EQ(c, Pintura::Blanco);
  h.Advance(0.3);
  EXPECT_TRUE(Sonando(juego->sonidos.barrido));
  juego->Deshacer();
  // Clearing counts as one step, so a single undo brings the whole page back.
  EXPECT_EQ(juego->lienzo->pixeles, pintado);
  // Cancel closes with its sound and keeps the page.
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Basura"));
  ASSERT_TRUE(Tocar("Ventanas/VentanaBasura/Caja/Cancelar"));
  EXPECT_FALSE(juego->VentanaAbierta());
  EXPECT_TRUE(Sonando(juego->sonidos.cancelar));
  EXPECT_EQ(juego->lienzo->pixeles, pintado);
}

TEST_F(JuegoTest, ColourPanelFollowsTheSafeAreaWidthAtEveryOpening) {
  // The canvas keeps a height of 2688, so its width is 1536 x 2688 / 2048 = 2016.
  Pantalla(1536, 2048);  // a canvas 2016 wide
  Empezar(false);
  // Until a picture is opened, the cells still have the size for a width of 1242. This shows that
  // the later size comes from the opening.
  EXPECT_FLOAT_EQ(juego->celdasColor[0]->GetComponent<platform::Image>()->rectTransform().sizeDelta().x, 126);
  Abrir(0);
  // For this width, s = floor((1868 - 84) / 8) = 223 and a = floor((1868 - 96) / 5) = 354.
  const DisenoColores d = DisenoColores::Para(2016);
  // Index 9 is the second cell of the second row, so a mistake in either direction would show.
  platform::RectTransform& celda = platform::EnsureRectTransform(*juego->celdasColor[9]);
  EXPECT_EQ(celda.sizeDelta(), Vec2(d.s, d.s));
  EXPECT_EQ(celda.anchoredPosition(), d.Celda(9));
  EXPECT_EQ(platform::EnsureRectTransform(*juego->marcosPatron[1]).anchoredPosition(), d.Patron(1));
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*juego->panelColores).anchoredPosition().y, -40 - d.alto);
  EXPECT_NEAR(UiTesting::RectInCanvas(*juego->panelColores).size.x, 2016 - 60, 0.01);
}

}  // namespace
}  // namespace Fenlora::Colorear
