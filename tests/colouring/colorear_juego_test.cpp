// The colouring screens on the real scene: the picker, opening and sizing a picture, closing and
// saving it (also when the app pauses and when the save fails), the ad chance, the back ladder,
// the home button, the voices, the scroll hint and the bounce.
#include "colouring/colorear_juego.h"

#include "platform/core/input.h"
#include "shell/core/escenas.h"
#include "shell/core/idioma.h"
#include "shell/core/pantalla_carga.h"
#include "tests/colouring/juego_prueba.h"

namespace Fenlora::Colorear {
namespace {

using platform::Object;
using platform::Vec2;
using Testing::JuegoTest;
namespace UiTesting = platform::UiTesting;

// Para takes the screen's width and its safe height in canvas units, the inset under the safe area
// and the painting's width in pixels. The area is 92 narrower than the screen and 595 shorter,
// plus the inset, because it runs on to the screen's bottom: 2507 - 595 + 69 = 1981. H keeps the
// area's shape: 768 * 1981 / 1150 = 1322.96, so 1323.
TEST(MedidasLienzo, SizesForScreensWithAndWithoutInsets) {
  struct Caso {
    const char* nombre;
    float ancho, alto, inset;
    float areaAncho, areaAlto;
    int W, H;
    RectEntero cuadro;
  };
  for (const Caso& c : {
           Caso{"whole 1242 x 2688", 1242, 2688, 0, 1150, 2093, 768, 1398, {3, 209, 761, 1189}},
           Caso{"tablet 2016 wide", 2016, 2688, 0, 1924, 2093, 768, 835, {156, 124, 455, 711}},
           Caso{"phone with notch and bar", 1242, 2507, 69, 1150, 1981, 768, 1323, {42, 254, 684, 1069}},
           Caso{"safe area under 995 high", 1242, 900, 0, 1150, 400, 768, 267, {341, 133, 85, 134}},
       }) {
    SCOPED_TRACE(c.nombre);
    const MedidasLienzo m = MedidasLienzo::Para(c.ancho, c.alto, c.inset, 768);
    EXPECT_FLOAT_EQ(m.ancho, c.areaAncho);
    // The height has a floor of 400: the last case would get 900 - 595 = 305 and is raised to 400,
    // which gives 768 * 400 / 1150 = 267 rows.
    EXPECT_FLOAT_EQ(m.alto, c.areaAlto);
    EXPECT_EQ(m.W, c.W);
    EXPECT_EQ(m.H, c.H);
    // The rectangle is x, y, width, height in canvas pixels, with y counted up from the bottom.
    // The drawing is centred across and touches the canvas's top, so the free height is all below
    // it: 1398 - 1189 = 209 in the first case.
    EXPECT_EQ(m.cuadro, c.cuadro);
  }
}

TEST(ColorearJuegoNombres, PrefixRemovalIgnoresCaseAndKeyFallsBack) {
  EXPECT_EQ(ColorearJuego::SinPrefijo("PaintGame-boton-color", "paintgame-"), "boton-color");
  EXPECT_EQ(ColorearJuego::SinPrefijo("boton-color", "paintgame-"), "boton-color");
  // A name shorter than the prefix comes back whole, even when it is the prefix's own beginning.
  EXPECT_EQ(ColorearJuego::SinPrefijo("paint", "paintgame-"), "paint");
  // With no texture there is no name to take the key from, so a fixed one stands in.
  EXPECT_EQ(ColorearJuego::ClaveDibujo({}), "dibujo");
}

TEST_F(JuegoTest, PickerShowsOneCardPerPictureAndOpensTheTappedOne) {
  cartas = 3;
  Empezar();
  EXPECT_TRUE(juego->pantallaElegir->activeSelf());
  EXPECT_FALSE(juego->pantallaPintar->activeSelf());
  ASSERT_EQ(juego->tarjetas.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Never painted: the card shows the bare line art.
    EXPECT_EQ(juego->tarjetas[i].imagen->texture(), juego->dibujos[i]);
    EXPECT_FALSE(juego->tarjetas[i].mini.has_value());
  }
  // The grid: 2 columns of 555 x 693 on the whole width, first row 595 below the safe top.
  const auto carta = UiTesting::RectInCanvas(*juego->tarjetas[0].rect);
  EXPECT_NEAR(carta.size.x, 555, 0.5);
  EXPECT_NEAR(carta.size.y, 693, 0.5);
  // Canvas y grows upwards, so the card's top edge is its centre plus half its height: 2688 - 595
  // = 2093.
  EXPECT_NEAR(carta.center.y + carta.size.y / 2, 2688 - 595, 0.5);
  Abrir(1);
  EXPECT_FALSE(juego->pantallaElegir->activeSelf());
  EXPECT_TRUE(juego->pantallaPintar->activeSelf());
  // Cards count from 0 and the test pictures' names from 1, so card 1 must open the key dibujo-2.
  EXPECT_EQ(juego->lienzo->clave, "dibujo-2");
  EXPECT_EQ(juego->contornoImagen->texture(), juego->dibujos[1]);
}

// The same sizes as in the MedidasLienzo test, but reached from device pixels. The third screen is
// 1080 wide for 1242 units, a scale of 1.15: its safe height of 2180 becomes 2507 and the 60
// pixels under it become 69.
TEST_F(JuegoTest, OpeningSizesTheCanvasFromTheSafeArea) {
  struct Caso {
    const char* nombre;
    int w, h;
    platform::Rect seguro;
    Vec2 area;
    int W, H;
    RectEntero cuadro;
  };
  for (const Caso& c : {
           Caso{"no insets", 414, 896, {}, {1150, 2093}, 768, 1398, {3, 209, 761, 1189}},
           // A 4:3 screen's banner is 280 units tall: the area starts 15 units lower, below it.
           Caso{"tablet", 1536, 2048, {}, {1924, 2078}, 768, 829, {158, 124, 451, 705}},
           Caso{"notch and bar", 1080, 2340, {0, 60, 1080, 2180}, {1150, 1981}, 768, 1323, {42, 254, 684, 1069}},
       }) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    // The restart ends the scene that juego points into. The pointer is cleared so that no check
    // can use the old game before the new scene sets it.
    juego = nullptr;
    Pantalla(c.w, c.h, c.seguro);
    Empezar(false);
    Abrir(0);
    EXPECT_EQ(juego->lienzo->Ancho(), c.W);
    EXPECT_EQ(juego->lienzo->Alto(), c.H);
    EXPECT_EQ(juego->lienzo->cuadro, c.cuadro);
    const auto area = UiTesting::RectInCanvas(*juego->areaLienzo);
    EXPECT_NEAR(area.size.x, c.area.x, 0.05);
    EXPECT_NEAR(area.size.y, c.area.y, 0.05);
    // The area reaches the screen's bottom; the line art covers exactly the drawing rectangle.
    EXPECT_NEAR(area.center.y - area.size.y / 2, 0, 0.05);
    const auto arte = UiTesting::RectInCanvas(*juego->contornoRect);
    EXPECT_NEAR(arte.size.x, area.size.x * c.cuadro.width / c.W, 0.05);
    // The area starts at canvas y 0, so the line art's lower edge is just the share yMin / H of
    // the area's height: 2093 * 209 / 1398, about 313 units, in the first case.
    EXPECT_NEAR(arte.center.y - arte.size.y / 2, area.size.y * c.cuadro.yMin / c.H, 0.05);
  }
}

TEST_F(JuegoTest, ClosingAChangedPictureSavesItAndTheCardShowsTheThumbnailWithSparkles) {
  Empezar();
  Abrir(0);
  Trazo(ZonaIzquierda());
  EXPECT_TRUE(juego->lienzo->HuboCambios());
  h.PressBack();
  EXPECT_EQ(juego->dibujoAbierto, -1);
  EXPECT_TRUE(juego->pantallaElegir->activeSelf());
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/dibujo-1.png"));
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/dibujo-1-mini.png"));
  ColorearJuego::Tarjeta& t = juego->tarjetas[0];
  ASSERT_TRUE(t.mini.has_value());
  // The card must draw the thumbnail it keeps in mini, no longer the bare line art it had before
  // painting.
  EXPECT_EQ(t.imagen->texture(), *t.mini);
  EXPECT_EQ(t.mini->width(), 256);
  EXPECT_EQ(t.mini->height(), 400);
  int estrellas = 0;
  for (Object* c : t.rect->children()) estrellas += c->name() == "Estrellita";
  EXPECT_EQ(estrellas, 14);
  EXPECT_TRUE(Sonando(juego->sonidos.magia));  // waiting for its 0.15 s
  // The source is not playing yet although Sonando is already true, so Sonando counts a clip that
  // is still waiting for its delay.
  EXPECT_FALSE(juego->efectos->isPlaying());
  h.Advance(0.17);
  EXPECT_TRUE(juego->efectos->isPlaying());
  // The sparkles are gone after their two seconds.
  h.Advance(2.2);
  estrellas = 0;
  for (Object* c : t.rect->children()) estrellas += c->name() == "Estrellita";
  EXPECT_EQ(estrellas, 0);
  // Reopening shows the saved painting.
  Abrir(0);
  // A point 30 canvas pixels above the stroke's zone, which the stroke has covered. The pixel is
  // found as row * width + column, and the colour is the marker's starting red.
  const Vec2 p = ZonaIzquierda() + Vec2{0, 30};
  EXPECT_EQ(
      juego->lienzo->pixeles[static_cast<std::size_t>(p.y) * juego->lienzo->Ancho() + static_cast<std::size_t>(p.x)],
      (platform::Color32{0xED, 0x1C, 0x24, 255}));
}

TEST_F(JuegoTest, AnUnchangedPictureClosesWithoutWritingSparklesOrAdChance) {
  Empezar();
  Abrir(0);
  // Sixty frames of one second pass the forty seconds that an ad chance needs, so the only thing
  // that can hold it back is that nothing was painted.
  h.SetStep(1.0);
  h.Frames(60);
  h.SetStep(platform::Testing::Harness::DefaultStep);
  h.PressBack();
  EXPECT_FALSE(platform::DataFolder::Exists("colorear/dibujo-1.png"));
  for (Object* c : juego->tarjetas[0].rect->children()) EXPECT_NE(c->name(), "Estrellita");
  h.Advance(3);
  EXPECT_EQ(Oportunidades(), 0);
}

TEST_F(JuegoTest, AdChanceComesTwoSecondsAfterClosingAPicturePaintedForFortySeconds) {
  struct Caso {
    const char* nombre;
    double pintando;
    bool otraAbierta;
    int oportunidades;
  };
  for (const Caso& c : {Caso{"39 s", 39, false, 0}, Caso{"40 s", 40, false, 1}, Caso{"40 s, reopened", 40, true, 0}}) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    juego = nullptr;
    Empezar();
    Abrir(0);
    Trazo(ZonaIzquierda());
    // Half-second steps cover most of the wait quickly, then normal frames bring the time to
    // within one frame of the target. The last frame is left to PressBack, so the case lands on 39
    // or 40 seconds and not half a second past it.
    h.SetStep(0.5);
    const double desde = juego->abiertoDesde;
    while (platform::Time::RealTime() - desde < c.pintando - 0.5) h.Frames(1);
    h.SetStep(platform::Testing::Harness::DefaultStep);
    while (platform::Time::RealTime() - desde < c.pintando - 1.0 / 60) h.Frames(1);
    h.PressBack();
    // Opening another picture inside the wait must drop the pending chance, so that no ad comes up
    // while the child paints.
    if (c.otraAbierta) Abrir(1);
    // The two checks bracket the moment: no chance yet 2.1 seconds after closing, and exactly the
    // expected number at 2.3.
    h.Advance(2.1);
    EXPECT_EQ(Oportunidades(), 0);
    h.Advance(0.2);
    EXPECT_EQ(Oportunidades(), c.oportunidades);
  }
}

TEST_F(JuegoTest, FailedSaveIsNoSuccessAndKeepsThePaintingForTheVisit) {
  // A file where the folder should be: every save of this visit fails.
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear", std::string_view("no soy carpeta")));
  Empezar();
  Abrir(0);
  // The 45 seconds alone would earn an ad chance, so its absence below comes from the failed save
  // and not from a short visit.
  h.SetStep(1.0);
  h.Frames(45);
  h.SetStep(platform::Testing::Harness::DefaultStep);
  Trazo(ZonaIzquierda());
  // A copy, taken before closing, because the same lienzo is opened again below and its pixels are
  // replaced.
  const std::vector<platform::Color32> pintado = juego->lienzo->pixeles;
  h.PressBack();
  EXPECT_FALSE(Sonando(juego->sonidos.magia));
  for (Object* c : juego->tarjetas[0].rect->children()) EXPECT_NE(c->name(), "Estrellita");
  EXPECT_TRUE(
      platform::Testing::LoggedPrefix(h, platform::LogLevel::Warning, "[Pintar] No se pudo guardar dibujo-1: "));
  h.Advance(3);
  EXPECT_EQ(Oportunidades(), 0);
  EXPECT_FALSE(juego->tarjetas[0].mini.has_value());
  // The unsaved pixels come back when the picture opens again in this visit.
  Abrir(0);
  EXPECT_EQ(juego->lienzo->pixeles, pintado);
  EXPECT_TRUE(juego->lienzo->HuboCambios());
}

TEST_F(JuegoTest, PausingSavesTheOpenPictureAndKeepsItOpen) {
  Empezar();
  Abrir(0);
  Trazo(ZonaIzquierda());
  platform::Device::RaisePause(true);
  // No frame runs between the pause and this check: the save has to finish inside the pause event,
  // as the system may not give the app another frame.
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/dibujo-1.png"));
  EXPECT_FALSE(juego->lienzo->HuboCambios());
  platform::Device::RaisePause(false);
  h.Frames(1);
  EXPECT_EQ(juego->dibujoAbierto, 0);
  // Closing now writes nothing new: nothing changed since the pause.
  ASSERT_TRUE(platform::DataFolder::DeleteFile("colorear/dibujo-1.png"));
  // The file was deleted just before, so a needless second save would show up as the file being
  // back.
  h.PressBack();
  EXPECT_FALSE(platform::DataFolder::Exists("colorear/dibujo-1.png"));
}

TEST_F(JuegoTest, StrokeEndsOnCancelFocusLossAndPause) {
  Empezar();
  Abrir(0);
  struct Caso {
    const char* nombre;
    std::function<void()> cortar;
  };
  const Vec2 a = PantallaDePixel(ZonaIzquierda());
  for (const Caso& c :
       {Caso{"cancel", [&] { UiTesting::Cancel(a); }}, Caso{"focus", [] { platform::Device::RaiseFocus(false); }},
        Caso{"pause", [] { platform::Device::RaisePause(true); }}}) {
    SCOPED_TRACE(c.nombre);
    UiTesting::Press(a);
    h.Frames(1);
    // Without a running stroke the checks after the cut would pass for nothing, so this one stops
    // the test.
    ASSERT_TRUE(juego->lienzo->Trazando());
    EXPECT_EQ(juego->trazo->clip(), juego->sonidos.plumon);
    EXPECT_TRUE(juego->trazo->isPlaying());
    c.cortar();
    h.Frames(1);
    EXPECT_FALSE(juego->lienzo->Trazando());
    EXPECT_FALSE(juego->trazo->isPlaying());
    // Both states are restored whichever one the case changed, and the finger is lifted, so that
    // the next case starts with the app active and a fresh press.
    platform::Device::RaiseFocus(true);
    platform::Device::RaisePause(false);
    UiTesting::Release(a);
    h.Frames(1);
  }
  // Painting goes on: a new finger starts a new stroke.
  UiTesting::Press(a, 3);
  h.Frames(1);
  EXPECT_TRUE(juego->lienzo->Trazando());
  UiTesting::Release(a, 3);
  h.Frames(1);
}

// Each press of the back key undoes one layer only, from the innermost outwards: trash window,
// colour panel, picture, scene. The checks on dibujoAbierto after the first two presses show that
// the picture under them stays open.
TEST_F(JuegoTest, BackKeyStepsBackThroughTrashPanelPictureAndScene) {
  Empezar();
  Abrir(0);
  juego->AbrirBasura();
  juego->AlternarColores();  // ignored while the window is open
  EXPECT_FALSE(juego->coloresAbierto);
  h.Frames(1);
  h.PressBack();
  EXPECT_FALSE(juego->VentanaAbierta());
  EXPECT_FALSE(Sonando(juego->sonidos.cancelar));  // closed without sound
  EXPECT_EQ(juego->dibujoAbierto, 0);
  ASSERT_TRUE(Tocar("Pintar/ZonaSegura/Color"));
  EXPECT_TRUE(juego->coloresAbierto);
  h.PressBack();
  EXPECT_FALSE(juego->coloresAbierto);
  EXPECT_TRUE(Sonando(juego->sonidos.panelCerrar));
  EXPECT_EQ(juego->dibujoAbierto, 0);
  h.PressBack();
  EXPECT_EQ(juego->dibujoAbierto, -1);
  EXPECT_FALSE(EscenaMinijuego::Actual()->saliendo);
  h.PressBack();
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
  // The change may still be behind the loading screen or already done, depending on how many
  // frames it took, so either state counts as leaving.
  EXPECT_TRUE(UI::PantallaCarga::Pasando() || platform::Scenes::Current() == "Main");
}

TEST_F(JuegoTest, HomeButtonLeavesOnceAndThenCardsAreIgnored) {
  Empezar();
  juego->AbrirBasura();  // not reachable from the picker, but it must block the button
  // Called directly, since the window would also cover the button from a tap: the refusal must be
  // in Casa itself.
  juego->Casa();
  EXPECT_FALSE(juego->saliendo);
  juego->CerrarBasura(false);
  ASSERT_TRUE(Tocar("Elegir/ZonaSegura/Casa"));
  EXPECT_TRUE(juego->saliendo);
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
  EXPECT_EQ(Oportunidades(), 1);  // the scene controller's chance on leaving
  // The picker is still there while the scene changes, so a late tap must not open a picture that
  // is about to be torn down.
  juego->TocarTarjeta(0);
  EXPECT_EQ(juego->dibujoAbierto, -1);
}

TEST_F(JuegoTest, AFailedChangeHomeLetsTheChildPlayAndLeaveAgain) {
  platform::Scenes::Reset(false);  // no "Main": the change cannot start
  platform::Scenes::Register(std::string(Escenas::Colorear), [this] { Armar(); });
  Empezar();
  ASSERT_TRUE(Tocar("Elegir/ZonaSegura/Casa"));
  // The limit of 300 frames makes a loading screen that never ends fail the next steps instead of
  // hanging the test.
  for (int i = 0; i < 300 && UI::PantallaCarga::Pasando(); ++i) h.Frames(1);
  // The flag must be cleared after the failed change. Left set, it would make every later card tap
  // be ignored, as in the test above, and the child would be stuck on the picker.
  EXPECT_FALSE(juego->saliendo);
  Abrir(0);
}

TEST_F(JuegoTest, VoicePromptsFollowTheLanguageAndFallBackToEnglish) {
  struct Caso {
    const char* idioma;
    bool espanol;  // else English (Portuguese has no choose prompt in this data)
  };
  for (const Caso& c : {Caso{"es", true}, Caso{"pt", false}, Caso{"en", false}}) {
    SCOPED_TRACE(c.idioma);
    h.Restart();
    juego = nullptr;
    // Set before the scene loads, because the choose prompt starts by itself, between 0.5 and 0.65
    // seconds after loading.
    platform::Device::SetLanguage(c.idioma);
    h.LoadScene(std::string(Escenas::Colorear));
    h.Advance(0.5);
    EXPECT_FALSE(juego->voz->isPlaying());
    h.Advance(0.15);
    EXPECT_TRUE(juego->voz->isPlaying());
    EXPECT_EQ(juego->voz->clip(), c.espanol ? juego->sonidos.vozElegirEs : juego->sonidos.vozElegirEn);
  }
  // Opening a picture prompts to paint 0.3 s later, in Portuguese when that clip exists.
  platform::Device::SetLanguage("pt");
  // The scene was loaded in English and is not loaded again, so this clip shows that the prompt
  // follows the language in force when the picture opens.
  Abrir(0);
  h.Advance(0.35);
  EXPECT_EQ(juego->voz->clip(), juego->sonidos.vozPintarPt);
}

TEST_F(JuegoTest, ScrollHintShowsTheBottomAndComesBack) {
  cartas = 12;
  h.LoadScene(std::string(Escenas::Colorear));
  h.Frames(1);  // first frame: laid out, the hint waits for the next frame
  platform::RectTransform& contenido = *juego->scrollElegir->content();
  const float inicio = contenido.anchoredPosition().y;
  const float sobra = contenido.rect().height - juego->scrollElegir->viewRect().rect().height;
  ASSERT_GT(sobra, 40);
  // The way down takes longer the more there is to scroll, within limits: 1300 units take 0.5
  // seconds, anything up to 1170 takes 0.45 and from 2340 on it takes 0.9.
  const float bajada = std::clamp(sobra / 2600, 0.45f, 0.9f);
  float mayor = inicio;
  const double desde = platform::Time::RealTime();
  // The extreme is tracked on every frame, as the list stays at the bottom only briefly and a
  // single look could miss it.
  while (platform::Time::RealTime() - desde < bajada + 0.1) {
    h.Frames(1);
    mayor = std::max(mayor, contenido.anchoredPosition().y);
  }
  // The content's y grows as it moves up, so the bottom is in view when it has moved by the whole
  // overflow.
  EXPECT_NEAR(mayor, inicio + sobra, 0.01);
  float menor = mayor;
  while (platform::Time::RealTime() - desde < bajada * 1.8 + 0.5) {
    h.Frames(1);
    menor = std::min(menor, contenido.anchoredPosition().y);
  }
  EXPECT_LT(menor, inicio);  // the out-back curve passes the start
  h.Frames(2);
  EXPECT_FLOAT_EQ(contenido.anchoredPosition().y, inicio);
}

// Two cards fill one row and leave nothing to scroll. In the other case the finger is down before
// the scene loads, so the hint must notice a touch it never saw begin.
TEST_F(JuegoTest, ScrollHintIsSkippedWithFewCardsOrAFingerDown) {
  struct Caso {
    const char* nombre;
    int cartas;
    bool dedo;
  };
  for (const Caso& c : {Caso{"two cards", 2, false}, Caso{"finger down", 12, true}}) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    juego = nullptr;
    cartas = c.cartas;
    if (c.dedo) UiTesting::Press({5, 5}, 7);
    h.LoadScene(std::string(Escenas::Colorear));
    const float inicio = juego->scrollElegir->content()->anchoredPosition().y;
    for (int i = 0; i < 90; ++i) {
      h.Frames(1);
      // Checked on each frame, because the hint ends where it began and a check at the end alone
      // would not see it run.
      EXPECT_FLOAT_EQ(juego->scrollElegir->content()->anchoredPosition().y, inicio);
    }
    if (c.dedo) UiTesting::Release({5, 5}, 7);
    h.Frames(1);
  }
}

TEST_F(JuegoTest, BounceSquashesToEightyEightHundredthsAndEndsAtOne) {
  Empezar();
  platform::RectTransform& r = platform::EnsureRectTransform(*juego->tarjetas[0].rect);
  // Starting from 1.5 shows that the bounce sets absolute scales: one relative to the start would
  // reach 1.5 * 0.88 = 1.32 and end at 1.5.
  r.SetLocalScale({1.5f, 1.5f, 1});
  ColorearJuego::Rebote(r);
  h.SetStep(0.11);
  h.Frames(1);
  EXPECT_NEAR(r.localScale().x, 0.88f, 1e-4);
  h.Frames(2);
  EXPECT_FLOAT_EQ(r.localScale().x, 1.0f);
}

TEST_F(JuegoTest, SceneBuiltFromAnEmptyPackRunsWithPlainShapes) {
  platform::Scenes::Register(std::string(Escenas::Colorear), [] {
    AdmobManager::Place();
    ConstruirEscena();
  });
  h.LoadScene(std::string(Escenas::Colorear));
  h.Frames(3);
  // This scene is built without the fixture's own builder, so the game is looked up in the scene
  // instead of being taken from juego.
  auto* j = platform::UiTesting::FindByPath("Colorear")->GetComponent<ColorearJuego>();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->tarjetas.size(), DibujosPorDefecto.size());
  j->TocarTarjeta(0);  // no line art: it does not open
  EXPECT_EQ(j->dibujoAbierto, -1);
  // With no picture, panel or window open there is no step to go back, and Atras says so by
  // returning false.
  EXPECT_FALSE(j->Atras());
}

TEST_F(JuegoTest, LineArtCoveringTheWholeDrawingStillPaintsTheMarginZone) {
  Empezar();
  // Swapped before opening, because Abrir takes the line art and the key from this texture. All 64
  // texels are opaque, so the drawing has no free cell and only the canvas around it can take
  // paint.
  juego->dibujos[0] =
      platform::Texture::Create(8, 8, std::vector<platform::Color32>(64, {0, 0, 0, 255}), {.name = "lleno"});
  Abrir(0);
  Trazo(ZonaIzquierda());
  EXPECT_TRUE(juego->lienzo->HuboCambios());
  h.PressBack();
  // The key comes from the texture's name, so the painting is saved as lleno and not as dibujo-1.
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/lleno.png"));
}

}  // namespace
}  // namespace Fenlora::Colorear
