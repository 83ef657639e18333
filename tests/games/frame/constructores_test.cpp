// The frame's builders: placement, pieces, panels, buttons and their sounds, navigation, texts,
// trays, progress bars, backgrounds, toasts, the pulse, colours and the pointer relay.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "shell/ui/boton_rebote.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/sonido_boton.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// The builders run inside the first view, whose game area is j.
class ConstructoresTest : public MaquetaTest {
 protected:
  // Each build of "inicio" stores its new game area in j. After g.Ir("inicio") the pieces made in
  // the earlier area are gone, so take nothing from before the change except through a handle that
  // knows whether its object lives.
  ConstructoresTest() {
    definir = [this](JuegoDePrueba& g) { g.Vistas["inicio"] = [this, &g](const Datos&) { j = g.Juego(); }; };
  }
  // Starts the game and runs one frame. Call it before using j, which is null until the first view
  // has been built.
  JuegoDePrueba& Juego() {
    JuegoDePrueba& g = Empezar();
    h.Frames(1);
    return g;
  }
  // Centre (design units, y down) and size of a piece placed with Colocar.
  static void Lugar(const Object* o, float x, float y, float w, float hh, float tol = 0.01f) {
    // The ASSERT below returns from this helper only; the test that called it goes on.
    const RectTransform* r = platform::RectOf(o);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->anchoredPosition().x, x, tol) << o->name();
    // Pieces hang from the top left corner with the transform's y pointing up, so a design y of
    // 200 is stored as -200 and the sign is turned back here.
    EXPECT_NEAR(-r->anchoredPosition().y, y, tol) << o->name();
    EXPECT_NEAR(r->sizeDelta().x, w, tol) << o->name();
    EXPECT_NEAR(r->sizeDelta().y, hh, tol) << o->name();
  }
  // The pulse is looked up by the address of the object it moves, the same key the tween is
  // expected to be dropped by when that object is destroyed.
  static bool Latiendo(const Object& o) { return platform::Tweens::IsTweening(&o); }
  RectTransform* j = nullptr;
};

TEST_F(ConstructoresTest, ColocarPutsTheCentreFromTheTopLeftAndPivoteKeepsThePieceInPlace) {
  JuegoDePrueba& g = Juego();
  Image* p = g.Pieza(j, "Sol", 100, 200, 300, 150);
  RectTransform& r = p->rectTransform();
  EXPECT_EQ(r.anchorMin(), (Vec2{0, 1}));
  EXPECT_EQ(r.anchorMax(), (Vec2{0, 1}));
  EXPECT_EQ(r.pivot(), (Vec2{0.5f, 0.5f}));
  Lugar(&p->object(), 100, 200, 300, 150);
  EXPECT_EQ(p->object().layer(), platform::UiLayer);
  EXPECT_FALSE(p->raycastTarget());
  EXPECT_TRUE(p->preserveAspect());
  // Position is measured at the pivot, so changing the pivot alone would shift the piece. Pivote
  // has to move the position too: at x 100 and 300 wide, the left edge is -50, and with the pivot
  // at 0 the anchored x must become -50 for the corners to stay.
  auto antes = r.GetWorldCorners();
  g.Pivote(&r, {0, 0.5f});
  auto despues = r.GetWorldCorners();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(antes[i].x, despues[i].x, 1e-3);
    EXPECT_NEAR(antes[i].y, despues[i].y, 1e-3);
  }
  // The design rectangle's centre is the screen's game-area centre: (621, 1104) on this screen,
  // 240 below the effects layer's centre.
  Image* c = g.Pieza(j, "Sol", 591, 1064, 10, 10);
  // Local answers from the centre of the effects layer with y pointing up, hence the negative y
  // for a piece lower than that centre.
  Vec2 l = g.Local(&c->rectTransform());
  EXPECT_NEAR(l.x, 0, 0.01);
  EXPECT_NEAR(l.y, -240, 0.01);
}

TEST_F(ConstructoresTest, PiecesKeepTheirPlaceWithoutArtAndPiezaATakesTheArtSize) {
  JuegoDePrueba& g = Juego();
  Image* falta = g.Pieza(j, "Luna", 50, 60, 70, 80, false);
  EXPECT_EQ(falta->object().name(), "Luna");
  EXPECT_FALSE(falta->sprite());
  // An Image without a sprite still fills its rectangle with its colour, which confetti relies on.
  // A piece without art therefore needs alpha 0, or it would show as a solid block.
  EXPECT_FLOAT_EQ(falta->color().a, 0);
  Lugar(&falta->object(), 50, 60, 70, 80);
  EXPECT_EQ(g.Pieza(j, "", 1, 1, 1, 1)->object().name(), "Pieza");
  // Art is found whatever the case of its name. "Sol" is 200 by 100, so scale 2 gives 400 by 200;
  // "Luna" has no art and counts as 300 by 300, so scale 0.5 gives 150 by 150.
  Lugar(&g.PiezaA(j, "sol", 10, 20, 2)->object(), 10, 20, 400, 200);
  Lugar(&g.PiezaA(j, "Luna", 10, 20, 0.5f)->object(), 10, 20, 150, 150);
}

TEST_F(ConstructoresTest, PanelCornersAndCircles) {
  JuegoDePrueba& g = Juego();
  struct Caso {
    float radio, multiplicador;
  };
  // The rounded sprite has corners of 62 units at multiplier 1, so the multiplier is 62 / radius:
  // 31 gives 2 and 124 gives 0.5. Radius 0 cannot be divided by and keeps 1.
  for (const Caso& c : {Caso{0, 1}, Caso{62, 1}, Caso{31, 2}, Caso{124, 0.5f}}) {
    Image* p = g.Panel(j, 100, 100, 300, 200, Color{1, 0, 0, 0.5f}, c.radio);
    EXPECT_EQ(p->object().name(), "Panel");
    EXPECT_EQ(p->type(), Image::Type::Sliced);
    EXPECT_EQ(p->sprite(), Unas::FormasUna::Redondo());
    EXPECT_FLOAT_EQ(p->pixelsPerUnitMultiplier(), c.multiplicador) << c.radio;
    EXPECT_EQ(p->color(), (Color{1, 0, 0, 0.5f}));
  }
  // A circle is the same rounded sprite with a radius of half its side: 120 wide means radius 60,
  // and 62 / 60 as the multiplier.
  Image* circulo = g.Circulo(j, 300, 400, 120, Color::White());
  Lugar(&circulo->object(), 300, 400, 120, 120);
  EXPECT_FLOAT_EQ(circulo->pixelsPerUnitMultiplier(), 62.f / 60.f);
}

TEST_F(ConstructoresTest, ButtonsSoundTheTapTheirOwnSoundOrNothing) {
  // The shared tap speaker can only report that it plays if a "boton-toque" clip exists, so a real
  // sound file is written and mounted before the game starts.
  Fenlora::Testing::EscribirWav(dir / "pack" / "audio" / "toque.wav", 48000, 4800);
  MontarPaquete("{}", R"("clips": {"boton-toque": {"file": "audio/toque.wav"}})");
  JuegoDePrueba& g = Juego();
  platform::AudioSource* propia = g.object().GetComponents<platform::AudioSource>().front();
  // The four meanings of a button's sound: none given plays the shared tap, an empty name is
  // silence, a name plays the game's own clip whatever its case, and a name without a clip is
  // silence too, not a fall back to the tap.
  struct Caso {
    const char* nombre;
    std::optional<std::string> sonido;
    bool toque, propio;
  };
  for (const Caso& c :
       {Caso{"none", std::nullopt, true, false}, Caso{"empty", std::string(), false, false},
        Caso{"named", std::string("POP"), false, true}, Caso{"no clip", std::string("sin-clip"), false, false}}) {
    SCOPED_TRACE(c.nombre);
    // Both speakers are stopped first; a sound still running from the previous case would make
    // isPlaying true for the wrong reason.
    UI::SonidoBoton::Bocina().Stop();
    propia->Stop();
    int clics = 0;
    platform::Button* b = g.Boton(
        j, "Sol", 591, 1000, 400, 400, [&] { ++clics; }, c.sonido);
    h.Frames(1);
    ASSERT_TRUE(platform::UiTesting::TapObject(b->object()));
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(UI::SonidoBoton::Bocina().isPlaying(), c.toque);
    EXPECT_EQ(propia->isPlaying(), c.propio);
    // The next case builds its button at the same place, so this one is destroyed and given a
    // frame to go.
    platform::Object::Destroy(&b->object());
    h.Frames(1);
  }
}

TEST_F(ConstructoresTest, ButtonWithoutArtIsAWhiteRoundedRectangleThatStillClicks) {
  JuegoDePrueba& g = Juego();
  int clics = 0;
  platform::Button* b = g.Boton(
      j, "Luna", 591, 1000, 500, 200, [&] { ++clics; }, std::string());
  auto* img = b->GetComponent<Image>();
  EXPECT_EQ(img->sprite(), Unas::FormasUna::Redondo());
  EXPECT_EQ(img->type(), Image::Type::Sliced);
  EXPECT_EQ(img->color(), Color::White());
  EXPECT_FALSE(img->preserveAspect());
  // Pieza leaves raycasts off, but a button needs them on, with or without art: otherwise the tap
  // below would not reach it.
  EXPECT_TRUE(img->raycastTarget());
  EXPECT_NE(b->GetComponent<UI::BotonRebote>(), nullptr);
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(b->object()));
  EXPECT_EQ(clics, 1);
}

TEST_F(ConstructoresTest, CheckMarkAndNavigationButtons) {
  JuegoDePrueba& g = Juego();
  platform::AudioSource* propia = g.object().GetComponents<platform::AudioSource>().front();
  int listos = 0;
  platform::Button* p = g.Palomita(j, 591, 1800, 260, [&] { ++listos; });
  EXPECT_EQ(p->object().name(), "Palomita");
  Lugar(&p->object(), 591, 1800, 260, 260);
  EXPECT_TRUE(Latiendo(p->object()));
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(p->object()));
  EXPECT_EQ(listos, 1);
  EXPECT_TRUE(propia->isPlaying());  // the step sound

  struct Caso {
    const char* nombre;
    Vec2 ancla, posicion, tam;
    bool latiendo;
  };
  // Home and back take the same corner and are built together only to compare them. Back comes
  // later and covers home, which matters for the taps further down.
  platform::Button* casita = g.Casita();
  int atras = 0;
  platform::Button* regresar = g.Regresar([&] { ++atras; });
  platform::Button* siguiente = g.Siguiente(nullptr);
  // The second argument turns the pulse off; the size and place must stay those of the pulsing
  // button.
  platform::Button* quieto = g.Siguiente(nullptr, false);
  // Positions count from the anchored corner, so the next button, at the top right, has a negative
  // x to come inwards. Widths are fixed and heights follow the art: the next button's art is twice
  // as wide as tall, so 290 gives 145.
  const Caso casos[] = {{"Casita", {0, 1}, {210, -420}, {232, 232}, false},
                        {"Regresar", {0, 1}, {210, -420}, {290, 290}, false},
                        {"Siguiente", {1, 1}, {-210, -420}, {290, 145}, true},
                        {"Siguiente", {1, 1}, {-210, -420}, {290, 145}, false}};
  platform::Button* botones[] = {casita, regresar, siguiente, quieto};
  for (int i = 0; i < 4; ++i) {
    const Caso& c = casos[i];
    Object& o = botones[i]->object();
    SCOPED_TRACE(i);
    EXPECT_EQ(o.name(), c.nombre);
    // Navigation buttons hang from the view's root, not from the game area, so their corners are
    // those of the whole view.
    EXPECT_EQ(o.parent(), &g.Escena()->object());
    const RectTransform* r = platform::RectOf(&o);
    EXPECT_EQ(r->anchorMin(), c.ancla);
    EXPECT_EQ(r->anchoredPosition(), c.posicion);
    EXPECT_EQ(r->sizeDelta(), c.tam);
    EXPECT_EQ(Latiendo(o), c.latiendo);
  }
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(regresar->object()));
  EXPECT_EQ(atras, 1);
  // Without a scene controller the home button only sounds (the back button sits on it: hide that).
  regresar->object().SetActive(false);
  // Silences what the earlier taps left playing, so that the check below hears the home button
  // alone.
  propia->Stop();
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(casita->object()));
  EXPECT_TRUE(propia->isPlaying());
  EXPECT_EQ(g.VistaActual(), "inicio");
}

TEST_F(ConstructoresTest, TextIsCentredOnOneLineAndShrinksToFit) {
  JuegoDePrueba& g = Juego();
  platform::Text* t = g.Texto(j, "Hola", 591, 100, 80);
  EXPECT_EQ(t->object().name(), "Texto");
  EXPECT_EQ(t->text(), "Hola");
  // With no width given the text takes 1100, and its height is 1.6 times the font size: 80 gives
  // 128. The smallest size it may shrink to is half of the one asked for, here 40.
  Lugar(&t->object(), 591, 100, 1100, 128);
  EXPECT_TRUE(t->autoSize());
  EXPECT_FLOAT_EQ(t->minFontSize(), 40);
  EXPECT_FLOAT_EQ(t->maxFontSize(), 80);
  EXPECT_FLOAT_EQ(t->fontSize(), 80);
  EXPECT_EQ(t->alignment(), platform::TextAlignment::Center());
  EXPECT_FALSE(t->wrap());
  EXPECT_FALSE(t->raycastTarget());
  EXPECT_EQ(t->color(), JuegoMaqueta::Tinta);
  // Colour and width are optional; a colour that is given replaces the default ink.
  EXPECT_EQ(g.Texto(j, "x", 0, 0, 10, Color::White(), 300)->color(), Color::White());
}

TEST_F(ConstructoresTest, TrayPositionsAndSizesWithAndWithoutCards) {
  JuegoDePrueba& g = Juego();
  std::vector<const RectTransform*> tocados;
  auto tocar = [&](RectTransform& r) { tocados.push_back(&r); };
  {
    SCOPED_TRACE("three of 400, shrunk to 1110");
    auto botones = g.Bandeja(j, {{"Sol", 400, 300, tocar}, {"Estrella", 400, 300, tocar}, {"", 400, 300, nullptr}});
    ASSERT_EQ(botones.size(), 3u);
    // Three entries of 400 and two gaps of 26 add up to 1252, more than the 1110 a tray has for
    // them, so gaps and sizes shrink by the same k, about 0.887.
    const float k = 1110.f / 1252.f;
    // The row starts at 591 - 555 = 36. The first centre lies 200 further in and each next one 426
    // (400 + 26) after it, all times k, giving about 213, 591 and 969.
    for (int i = 0; i < 3; ++i) Lugar(&botones[i]->object(), 36 + k * (200 + 426 * i), 1940, 400 * k, 300 * k, 0.01f);
    EXPECT_EQ(botones[0]->object().name(), "Sol");
    EXPECT_EQ(botones[2]->object().name(), "Elemento");
    Object* fondo = j->object().FindChild("Bandeja");
    ASSERT_NE(fondo, nullptr);
    Lugar(fondo, 591, 1940, 1162, 320);
    EXPECT_EQ(fondo->GetComponent<Image>()->color(), (Color{1, 1, 1, 0.6f}));
    EXPECT_FLOAT_EQ(fondo->GetComponent<Image>()->pixelsPerUnitMultiplier(), 1);
    h.Frames(1);
    ASSERT_TRUE(platform::UiTesting::TapObject(botones[1]->object()));
    ASSERT_TRUE(platform::UiTesting::TapObject(botones[2]->object()));
    // The third entry has no callback: its tap is accepted and does nothing. The second one's
    // callback receives the transform of its own button, so a game can tell which piece was
    // touched.
    ASSERT_EQ(tocados.size(), 1u);
    EXPECT_EQ(tocados[0], platform::RectOf(&botones[1]->object()));
  }
  {
    SCOPED_TRACE("one of 200: no gap, not enlarged");
    auto botones = g.Bandeja(j, {{"Sol", 200, 150, nullptr}}, {.y = 1500});
    // The scale is capped at 1, so 200 stays 200 although there is room for more, and a lone entry
    // adds no gap that would push it off the centre.
    Lugar(&botones[0]->object(), 591, 1500, 200, 150);
  }
  {
    SCOPED_TRACE("cards with the second one marked, on a background of art");
    // The trays made above are still in the game area, so this one's children are counted from
    // here.
    int antes = j->object().childCount();
    auto botones = g.Bandeja(
        j, {{"Sol", 300, 300, nullptr}, {"Sol", 300, 300, nullptr}},
        {.fondoArte = "Tarjeta", .tarjetas = true, .marcado = [](int i) { return i == 1; }, .y = 1000, .hueco = 100});
    // Background, then card and button for each entry.
    ASSERT_EQ(j->object().childCount(), antes + 5);
    Object* fondo = j->object().child(antes);
    EXPECT_EQ(fondo->name(), "Bandeja");
    EXPECT_EQ(fondo->GetComponent<Image>()->sprite(), g.Arte("Tarjeta"));
    EXPECT_FALSE(fondo->GetComponent<Image>()->preserveAspect());
    // Two cards of 300 and a gap of 100 make 700, which fits without shrinking. The row starts at
    // 591 - 350 = 241, so the centres are 391 and 791.
    const float xs[] = {591 - 200, 591 + 200};
    // marcado is asked with the entry's index, counting from 0, and only the second card takes the
    // yellow.
    const Color colores[] = {Color::White(), JuegoDePrueba::Hex("#FFF3C4")};
    for (int i = 0; i < 2; ++i) {
      // The order of the children is part of the result: each card comes just before its button,
      // so the button is drawn over it. For i = 1 the card is at antes + 3 and the button at antes
      // + 4.
      Object* tarjeta = j->object().child(antes + 1 + 2 * i);
      EXPECT_EQ(tarjeta->name(), "Panel");
      Lugar(tarjeta, xs[i], 1000, 300, 300);
      EXPECT_EQ(tarjeta->GetComponent<Image>()->color(), colores[i]);
      EXPECT_FLOAT_EQ(tarjeta->GetComponent<Image>()->pixelsPerUnitMultiplier(), 62.f / 40.f);
      EXPECT_EQ(j->object().child(antes + 2 + 2 * i), &botones[i]->object());
      // On a card the button is drawn at 240 of the card's 300, leaving a rim of 30 where the
      // card's colour shows.
      Lugar(&botones[i]->object(), xs[i], 1000, 240, 240);
    }
  }
}

TEST_F(ConstructoresTest, ProgressBarWidthsAreClamped) {
  JuegoDePrueba& g = Juego();
  // Progreso hands back the function that sets the fill. A game may keep it longer than the view,
  // so it has to notice by itself that the bar has gone, which the last call of this test tries.
  auto poner = g.Progreso(j, 591, 300, 600);
  Object* barra = j->object().FindChild("Progreso");
  ASSERT_NE(barra, nullptr);
  Lugar(barra, 591, 300, 600, 50);
  EXPECT_EQ(barra->GetComponent<Image>()->color(), (Color{1, 1, 1, 0.85f}));
  ASSERT_EQ(barra->childCount(), 1);
  RectTransform* relleno = platform::RectOf(barra->child(0));
  // With the pivot at the left end a change of width extends the fill to the right only. The -25
  // is half the bar's height of 50.
  EXPECT_EQ(relleno->pivot(), (Vec2{0, 0.5f}));
  EXPECT_EQ(relleno->anchoredPosition(), (Vec2{0, -25}));
  EXPECT_EQ(barra->child(0)->GetComponent<Image>()->color(), JuegoDePrueba::Hex("#FF6B9D"));
  struct Caso {
    float v, ancho;
  };
  // Above zero the width is 50 + v * 550, never less than the bar is high: 0.01 gives 55.5 and 0.5
  // gives 325. Zero or less gives no fill at all, and anything over 1 stays at 600.
  for (const Caso& c :
       {Caso{-0.2f, 0}, Caso{0, 0}, Caso{0.01f, 55.5f}, Caso{0.5f, 325}, Caso{1, 600}, Caso{1.5f, 600}}) {
    poner(c.v);
    EXPECT_NEAR(relleno->sizeDelta().x, c.ancho, 1e-3) << c.v;
    EXPECT_FLOAT_EQ(relleno->sizeDelta().y, 50);
    // It grows from the bar's left edge.
    EXPECT_NEAR(relleno->GetWorldCorners()[0].x, platform::RectOf(barra)->GetWorldCorners()[0].x, 1e-3);
  }
  g.Ir("inicio");
  h.Frames(1);
  poner(0.5f);  // the bar is gone: nothing happens
}

TEST_F(ConstructoresTest, HexReadsHtmlColoursAndGivesWhiteOtherwise) {
  struct Caso {
    const char* texto;
    Color color;
  };
  // The short form doubles each digit, so "#f00" is "#FF0000". Eight digits end with the alpha,
  // where 80 is 128 of 255. Two digits are neither form, so "#12" is white like any text that is
  // not a colour.
  for (const Caso& c : {Caso{"#FF6B9D", {1, 107 / 255.f, 157 / 255.f, 1}}, Caso{"#f00", {1, 0, 0, 1}},
                        Caso{"#00FF0080", {0, 1, 0, 128 / 255.f}}, Caso{"black", {0, 0, 0, 1}},
                        Caso{"no es color", Color::White()}, Caso{"", Color::White()}, Caso{"#12", Color::White()}}) {
    Color v = JuegoDePrueba::Hex(c.texto);
    EXPECT_NEAR(v.r, c.color.r, 1e-3) << c.texto;
    EXPECT_NEAR(v.g, c.color.g, 1e-3) << c.texto;
    EXPECT_NEAR(v.b, c.color.b, 1e-3) << c.texto;
    EXPECT_NEAR(v.a, c.color.a, 1e-3) << c.texto;
  }
}

TEST_F(ConstructoresTest, BackgroundsReplaceEachOtherAndTheGradientHasItsRows) {
  JuegoDePrueba& g = Juego();
  Object* capa = platform::UiTesting::FindByPath("UI/Fondo");
  auto* base = capa->GetComponent<Image>();
  const Color rojo{1, 0, 0, 1}, verde{0, 1, 0, 1}, azul{0, 0, 1, 1};

  g.FondoDegradado({rojo, azul});
  ASSERT_EQ(Vivos(capa, "Degradado"), 1);
  // The layer's own colour becomes the gradient's last one, so whatever lies behind the gradient
  // matches its bottom.
  EXPECT_EQ(base->color(), azul);
  auto* raw = capa->FindChild("Degradado")->GetComponent<platform::RawImage>();
  platform::PixelBuffer px = raw->texture().ReadPixels();
  ASSERT_EQ(px.width, 1);
  ASSERT_EQ(px.height, 64);
  EXPECT_EQ(raw->texture().filter(), platform::FilterMode::Bilinear);
  EXPECT_EQ(raw->texture().wrap(), platform::WrapMode::Clamp);
  EXPECT_EQ(px.At(0, 63), (platform::Color32{255, 0, 0, 255}));  // top: the first colour
  EXPECT_EQ(px.At(0, 0), (platform::Color32{0, 0, 255, 255}));   // bottom: the last
  // Row 0 is the bottom and 63 the top, so red grows as row / 63: row 42 is two thirds of the way
  // up and has a red of 170.
  EXPECT_EQ(px.At(0, 42).r, platform::ToColor32({42 / 63.f, 0, 0, 1}).r);

  g.FondoDegradado({rojo, verde, azul});
  // A replaced background may stay in the list of children until the frame ends, so live ones are
  // counted, and the newest is taken from the back.
  EXPECT_EQ(Vivos(capa, "Degradado"), 1);
  px = capa->children().back()->GetComponent<platform::RawImage>()->texture().ReadPixels();
  // Row 21 sits a third of the way from the middle colour to the last.
  platform::Color32 fila = px.At(0, 21);
  // Counted from the top, row 21 is at 42 / 63, two thirds. Three colours make two spans, and 2 *
  // 2/3 = 1.33: the first span is done and a third of the second.
  EXPECT_EQ(fila, platform::ToColor32(Color::LerpUnclamped(verde, azul, 1.f / 3.f)));
  EXPECT_EQ(px.At(0, 63), (platform::Color32{255, 0, 0, 255}));

  g.FondoDegradado({});  // the plain background, not a crash
  // All children less the dead ones, since no frame has run to remove those: no live background
  // may be left.
  EXPECT_EQ(capa->childCount() - static_cast<int>(std::count_if(capa->children().begin(), capa->children().end(),
                                                                [](Object* o) { return !o->isAlive(); })),
            0);
  EXPECT_EQ(base->color(), JuegoMaqueta::ColorFondo);

  g.Fondo("Sol", verde);
  ASSERT_EQ(Vivos(capa, "Arte"), 1);
  EXPECT_EQ(base->color(), verde);
  auto* ajuste = capa->children().back()->GetComponent<platform::AspectRatioFitter>();
  ASSERT_NE(ajuste, nullptr);
  // The art covers the whole layer and is cropped where its shape differs, instead of leaving
  // bands. Its ratio, 200 by 100, is the 2 checked below.
  EXPECT_EQ(ajuste->aspectMode(), platform::AspectRatioFitter::AspectMode::EnvelopeParent);
  EXPECT_FLOAT_EQ(ajuste->aspectRatio(), 2);

  g.FondoMosaico("Ladrillo", rojo, 80);
  EXPECT_EQ(Vivos(capa, "Arte"), 0);
  ASSERT_EQ(Vivos(capa, "Mosaico"), 1);
  auto* mosaico = capa->children().back()->GetComponent<Image>();
  EXPECT_EQ(mosaico->type(), Image::Type::Tiled);
  // The brick is 20 units wide and asked for at 80, so a multiplier of 0.25 draws each tile four
  // times larger.
  EXPECT_FLOAT_EQ(mosaico->pixelsPerUnitMultiplier(), 20.f / 80.f);
  EXPECT_EQ(base->color(), rojo);
  // Backgrounds stay across views.
  g.Ir("inicio");
  h.Frames(1);
  // A frame has run, so the plain child count can be used: the replaced backgrounds are gone and
  // the view change left the last one alone.
  EXPECT_EQ(capa->childCount(), 1);
  EXPECT_EQ(capa->child(0)->name(), "Mosaico");
}

TEST_F(ConstructoresTest, ToastLivesItsSecondsAcrossViews) {
  JuegoDePrueba& g = Juego();
  g.Toast("Hola", 1);
  Object* efectos = platform::UiTesting::FindByPath("UI/Efectos");
  Object* toast = efectos->FindChild("Toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(platform::RectOf(toast)->sizeDelta(), (Vec2{1000, 160}));
  auto* texto = toast->FindChild("Texto")->GetComponent<platform::Text>();
  EXPECT_EQ(texto->text(), "Hola");
  EXPECT_EQ(texto->color(), Color::White());
  // The text's centre is that of the 1000 by 160 toast. Its width of 940 leaves 30 at each side,
  // and the height is again 1.6 times the font size, here 56.
  Lugar(&texto->object(), 500, 80, 940, 56 * 1.6f);
  // The toast hangs from the effects layer, which a view change does not empty. It is still there
  // after 0.8 seconds and gone by 1.2, either side of the 1 second asked for.
  g.Ir("inicio");
  h.Advance(0.8);
  EXPECT_EQ(efectos->childCount(), 1);
  h.Advance(0.4);
  EXPECT_EQ(efectos->childCount(), 0);
}

TEST_F(ConstructoresTest, SnowflakesBurstFromThePieceAndRemoveThemselves) {
  JuegoDePrueba& g = Juego();
  Image* p = g.Pieza(j, "Sol", 591, 1064, 100, 100);
  Object* efectos = platform::UiTesting::FindByPath("UI/Efectos");
  g.Copitos(&p->rectTransform(), 0);
  EXPECT_EQ(efectos->childCount(), 0);
  g.Copitos(&p->rectTransform(), 6);
  ASSERT_EQ(efectos->childCount(), 6);
  // Taken before the view changes: the piece is destroyed with its view, and the distances below
  // still need its centre.
  Vec2 c = g.Local(&p->rectTransform());
  for (Object* f : efectos->children()) {
    EXPECT_EQ(f->name(), "Copito");
    EXPECT_EQ(f->GetComponent<Image>()->sprite(), g.Arte("MAINSCENE-copo"));
    EXPECT_EQ(platform::RectOf(f)->sizeDelta(), (Vec2{80, 87}));
    EXPECT_EQ(platform::RectOf(f)->anchoredPosition(), c);
  }
  g.Ir("inicio");  // effects outlive the view
  // Late in the flight all six flakes still live and have nearly reached their distance; by 0.75
  // seconds in total they have removed themselves.
  h.Advance(0.55);
  ASSERT_EQ(efectos->childCount(), 6);
  // A 100-wide piece reaches the minimum of 160 units.
  for (Object* f : efectos->children()) EXPECT_NEAR((platform::RectOf(f)->anchoredPosition() - c).Length(), 160, 4);
  h.Advance(0.2);
  EXPECT_EQ(efectos->childCount(), 0);
}

TEST_F(ConstructoresTest, ConfettiFallsInItsColoursPlaysTheCelebrationAndGoes) {
  JuegoDePrueba& g = Juego();
  platform::AudioSource* propia = g.object().GetComponents<platform::AudioSource>().front();
  Object* efectos = platform::UiTesting::FindByPath("UI/Efectos");
  // Zero pieces still play the celebration sound, so a game can ask for the sound without the
  // paper.
  g.Confeti(0);
  EXPECT_EQ(efectos->childCount(), 0);
  EXPECT_TRUE(propia->isPlaying());
  g.Confeti(12);
  ASSERT_EQ(efectos->childCount(), 12);
  const char* colores[] = {"#FF8FB6", "#8FD0FF", "#FFD34D", "#B6A2FF", "#8AF0E4"};
  for (int i = 0; i < 12; ++i) {
    Object* p = efectos->child(i);
    EXPECT_EQ(p->name(), "Confeti");
    auto* img = p->GetComponent<Image>();
    EXPECT_FALSE(img->sprite());
    // Colours go round in order, so piece 7 has the colour at index 2. They are compared as 8-bit
    // values, which keeps float rounding out of the check.
    EXPECT_EQ(platform::ToColor32(img->color()), platform::ToColor32(JuegoDePrueba::Hex(colores[i % 5])));
    RectTransform* r = platform::RectOf(p);
    EXPECT_EQ(r->sizeDelta(), (Vec2{24, 36}));
    // With y up, each piece starts between 60 and 360 above its anchor, so they come down spread
    // out and not in one row.
    EXPECT_GE(r->anchoredPosition().y, 60);
    EXPECT_LE(r->anchoredPosition().y, 360);
  }
  // At 1.5 seconds the paper is still falling; by 2.7 every piece has removed itself without help
  // from the game.
  h.Advance(1.5);
  EXPECT_EQ(efectos->childCount(), 12);
  h.Advance(1.2);
  EXPECT_EQ(efectos->childCount(), 0);
}

TEST_F(ConstructoresTest, PulseLoopsUntilItsObjectGoes) {
  JuegoDePrueba& g = Juego();
  Image* p = g.Pieza(j, "Sol", 100, 100, 100, 100);
  g.Latir(p);
  // One beat lasts a second: the scale is at its peak of 1.1 halfway and back at 1 at the end,
  // where the loop starts again.
  h.Advance(0.5);
  EXPECT_NEAR(p->transform().localScale().x, 1.1f, 0.01f);
  h.Advance(0.5);
  EXPECT_NEAR(p->transform().localScale().x, 1.0f, 0.01f);
  EXPECT_TRUE(Latiendo(p->object()));
  Object::Destroy(&p->object());
  // Checked with no frame in between: the loop has no end of its own, so destroying the object
  // must stop it at once, before it could write to a transform that is gone.
  EXPECT_FALSE(platform::Tweens::IsTweening(&p->object()));
}

// ---- the pointer relay ----

TEST_F(ConstructoresTest, RelayReportsPressDragAndReleaseOfOneFinger) {
  JuegoDePrueba& g = Juego();
  Image* p = g.Pieza(j, "Sol", 591, 1064, 400, 400, false);
  Toque* t = g.Tocable(p);
  EXPECT_TRUE(p->raycastTarget());
  std::vector<std::string> visto;
  t->alApretar = [&](platform::PointerEventData& e) { visto.push_back("apretar" + std::to_string(e.pointerId)); };
  t->alSoltar = [&](platform::PointerEventData& e) { visto.push_back("soltar" + std::to_string(e.pointerId)); };
  t->alMover = [&](platform::PointerEventData& e) { visto.push_back("mover" + std::to_string(e.pointerId)); };

  // A release without a press raises nothing; nor does an exit.
  platform::PointerEventData e;
  t->OnPointerUp(e);
  t->OnPointerExit(e);
  EXPECT_TRUE(visto.empty());
  // A drag runs whatever the press says.
  t->OnDrag(e);
  EXPECT_EQ(visto, (std::vector<std::string>{"mover0"}));
  visto.clear();

  // From here real touches are sent, so the piece needs a frame before it can be found under the
  // finger.
  h.Frames(1);
  Vec2 c = platform::UiTesting::ScreenCenter(p->object());
  platform::UiTesting::Tap(c);
  EXPECT_EQ(visto, (std::vector<std::string>{"apretar0", "soltar0"}));
  EXPECT_FALSE(t->abajo);
  visto.clear();

  // A drag keeps the press while the finger leaves; the lift ends it.
  platform::UiTesting::DragAlong({c, c + Vec2{100, 0}, c + Vec2{300, 0}, c + Vec2{600, 0}});
  ASSERT_GE(visto.size(), 3u);
  EXPECT_EQ(visto.front(), "apretar0");
  EXPECT_EQ(visto.back(), "soltar0");
  EXPECT_EQ(std::count(visto.begin(), visto.end(), "soltar0"), 1);
  visto.clear();

  // A finger that slides off without a drag gesture counts as a release; one that drags does not.
  platform::PointerEventData dedo;
  t->OnPointerDown(dedo);
  dedo.dragging = true;
  t->OnPointerExit(dedo);
  EXPECT_TRUE(t->abajo);
  dedo.dragging = false;
  // This exit ends the hold by itself and clears abajo, so a lift that came later would be a
  // release without a press and raise nothing.
  t->OnPointerExit(dedo);
  EXPECT_FALSE(t->abajo);
  EXPECT_EQ(visto, (std::vector<std::string>{"apretar0", "soltar0"}));
}

TEST_F(ConstructoresTest, SecondFingerNeitherRestartsNorEndsTheFirstOnesHold) {
  JuegoDePrueba& g = Juego();
  Image* p = g.Pieza(j, "Sol", 591, 1064, 600, 600, false);
  Toque* t = g.Tocable(p);
  std::vector<std::string> visto;
  t->alApretar = [&](platform::PointerEventData& e) { visto.push_back("apretar" + std::to_string(e.pointerId)); };
  t->alSoltar = [&](platform::PointerEventData& e) { visto.push_back("soltar" + std::to_string(e.pointerId)); };
  t->alMover = [&](platform::PointerEventData& e) { visto.push_back("mover" + std::to_string(e.pointerId)); };
  h.Frames(1);
  Vec2 c = platform::UiTesting::ScreenCenter(p->object());
  // Finger 0 takes the hold and the relay remembers it in dedo. Until it lifts, the press, move
  // and release of finger 1 are dropped by comparing ids; otherwise its lift would end a hold that
  // is still going on.
  platform::UiTesting::Press(c, 0);
  h.Frames(1);
  platform::UiTesting::Press(c + Vec2{20, 0}, 1);
  h.Frames(1);
  platform::UiTesting::Move(c + Vec2{80, 0}, 1);
  h.Frames(1);
  platform::UiTesting::Release(c + Vec2{80, 0}, 1);
  h.Frames(1);
  EXPECT_EQ(visto, (std::vector<std::string>{"apretar0"}));
  EXPECT_TRUE(t->abajo);
  EXPECT_EQ(t->dedo, 0);
  // The first finger's move still gets through after the other one has come and gone. It stays
  // inside the piece, which reaches 300 from its centre, so the release comes from the lift and
  // not from an exit.
  platform::UiTesting::Move(c + Vec2{60, 0}, 0);
  h.Frames(1);
  platform::UiTesting::Release(c + Vec2{60, 0}, 0);
  h.Frames(1);
  EXPECT_EQ(visto, (std::vector<std::string>{"apretar0", "mover0", "soltar0"}));
  EXPECT_FALSE(t->abajo);
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
