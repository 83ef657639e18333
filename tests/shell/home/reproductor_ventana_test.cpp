// The music player's window with the real pack: its layout numbers, opening and closing, the
// buttons acting on press, the progress bar and texts, and a look at it on headless GL pixels.
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/anuncios.h"
#include "shell/core/idioma.h"
#include "shell/home/espacio_banner.h"
#include "tests/shell/home/reproductor_test_support.h"

namespace Fenlora::Main {
namespace {

namespace fs = std::filesystem;
using platform::Vec2;

// Fixture over the base's "Main" and "Juego" scenes, fed by the real pack instead of the small
// song packs of Paquete. Many tests call Abrir first, then read the layout by object path through
// Pos and Tam, or the player's own fields through R(). R() looks the player up again on each call,
// so it follows a scene load or a restart inside one test.
class VentanaReproductorTest : public Testing::ReproductorTest {
 protected:
  // The base constructor has already restarted the shell and registered the scenes, so the pack is
  // mounted on top of that fresh state.
  VentanaReproductorTest() { EXPECT_TRUE(platform::Resources::Mount(FENLORA_PACK)); }

  // "Main" on a screen of this height, the window opened and its opening finished.
  void Abrir(int alto = Alto, bool banner = true, int ancho = Ancho) {
    // The size goes in before "Main" is built. The banner is turned off after the scene has loaded
    // but before the window opens, so the opening lays out with the full height. The 0.4 s outlast
    // the opening animation, whose scale would otherwise still be moving.
    platform::Device::SetScreenSize(ancho, alto);
    EntrarAMain();
    if (!banner) Anuncios::Banner(false);
    R()->Abrir();
    h.Advance(0.4);
  }

  // Paths start below the player's own object, so "Ventana/Panel" is its window's panel.
  static platform::RectTransform& Rt(std::string_view ruta) {
    platform::Object* o = R()->object().Find(ruta);
    EXPECT_NE(o, nullptr) << ruta;
    return platform::EnsureRectTransform(*o);
  }
  // The position is relative to the object's anchor. For the column inside Contenido, x counts
  // from the middle and y from the top, so y is negative going down; for the rail's children x
  // counts from its left end.
  static Vec2 Pos(std::string_view ruta) { return Rt(ruta).anchoredPosition(); }
  static Vec2 Tam(std::string_view ruta) { return Rt(ruta).sizeDelta(); }
  static std::string Texto(const platform::Ref<platform::Text>& t) { return t->text(); }
};

// Ends in a slash so that a control's name can be appended directly. The tests copy it into a
// std::string first, because two character pointers cannot be added.
constexpr const char* C = "Ventana/Panel/Contenido/";

// Compares each axis on its own, so a failure tells which one is off; 0.01 units leave room for
// float rounding.
void CercaV(Vec2 a, Vec2 b, const char* que) {
  EXPECT_NEAR(a.x, b.x, 0.01) << que;
  EXPECT_NEAR(a.y, b.y, 0.01) << que;
}

TEST_F(VentanaReproductorTest, FullHeightLayoutShrinksTheCoverToFitItsColumn) {
  Abrir();
  // Panel 1202 x 1700; k 1; the cover 860 would reach under the close button and overflow by
  // 235, so it is 625 with the top margin 60, and the six gaps are 47.5.
  CercaV(Tam("Ventana/Panel"), {1202, 1700}, "panel");
  CercaV(Pos("Ventana/Panel"), {0, 0}, "panel position");
  EXPECT_FLOAT_EQ(Rt("Ventana/Panel/Contenido").localScale().x, 1);
  CercaV(Tam("Ventana/Panel/Contenido"), {1202, 1700}, "content");
  const std::string c = C;
  // The fixed rows take 150 + 120 + 70 + 330 = 670. Of the 1700 less two margins of 60, 1580
  // remain, and 1580 - 670 - 625 = 285 is six gaps of 47.5. The cover's centre is then 60 + 47.5 +
  // 312.5 = 420 down.
  CercaV(Tam(c + "Portada"), {625, 625}, "cover");
  CercaV(Pos(c + "Portada"), {0, -420}, "cover");
  // Name and shuffle share one row as wide as the rail: the name spans -400 to 226 and the button
  // 250 to 400, with 24 between them.
  CercaV(Tam(c + "Nombre"), {626, 150}, "name");
  CercaV(Pos(c + "Nombre"), {-87, -855}, "name");
  CercaV(Tam(c + "Aleatorio"), {150, 150}, "shuffle");
  CercaV(Pos(c + "Aleatorio"), {325, -855}, "shuffle");
  CercaV(Tam(c + "Riel"), {800, 46}, "rail");
  // The rail is 46 high but sits in the middle of a row of 120, which starts at 977.5 and so has
  // its centre at 1037.5.
  CercaV(Pos(c + "Riel"), {0, -1037.5f}, "rail");
  // The times sit closer to the rail than the other rows do: half a gap, 23.75, below its row. The
  // row ends at 1097.5, and 1097.5 + 23.75 + 35 = 1156.25.
  CercaV(Pos(c + "TiempoActual"), {-250, -1156.25f}, "elapsed");
  CercaV(Pos(c + "TiempoTotal"), {250, -1156.25f}, "total");
  CercaV(Tam(c + "TiempoTotal"), {300, 70}, "total");
  // The half gap saved above the times is added here: 1191.25 + 71.25 + 165 = 1427.5. The six gaps
  // still add up, and the last one ends at the bottom margin.
  CercaV(Pos(c + "Anterior"), {-300, -1427.5f}, "previous");
  CercaV(Pos(c + "Play"), {0, -1427.5f}, "play");
  CercaV(Tam(c + "Play"), {330, 330}, "play");
  CercaV(Pos(c + "Siguiente"), {300, -1427.5f}, "next");
  CercaV(Tam("Ventana/Panel/Cerrar"), {167, 167}, "close");
}

TEST_F(VentanaReproductorTest, ShortPanelScalesTheColumnDownToTheLeastGaps) {
  Abrir(1240, /*banner=*/false);
  // Panel 1202 x 1200: the cover is at its least, 420, and k = 1080 / 1234 leaves gaps of 24.
  const float k = 1080.f / 1234.f;
  CercaV(Tam("Ventana/Panel"), {1202, 1200}, "panel");
  EXPECT_NEAR(Rt("Ventana/Panel/Contenido").localScale().x, k, 1e-5);
  // The content is made larger by 1 / k so that, once scaled, it covers the panel exactly: about
  // 1373 x 0.875 gives 1202 again.
  CercaV(Tam("Ventana/Panel/Contenido"), {1202 / k, 1200 / k}, "content");
  const std::string c = C;
  CercaV(Tam(c + "Portada"), {420, 420}, "cover");
  // The margin is divided by k because it must measure 60 after scaling, while the gaps of 24 and
  // the row heights shrink with the content.
  EXPECT_NEAR(Pos(c + "Portada").y, -(60 / k + 24 + 210), 0.01);
  // Walks down the column to the middle of the play button. The 12 and 36 are the half gap above
  // the times and the one and a half gaps below them.
  EXPECT_NEAR(Pos(c + "Play").y, -(60 / k + 24 + 420 + 24 + 150 + 24 + 120 + 12 + 70 + 36 + 165), 0.01);
}

TEST_F(VentanaReproductorTest, NoControlUnderTheBannerOnAnyScreenShape) {
  struct Caso {
    int ancho, alto;
  };
  // A phone, a 4:3 tablet, a short screen and the screen a landscape window gets.
  for (const Caso c : {Caso{1242, 2688}, Caso{1536, 2048}, Caso{1242, 1240}, Caso{540, 720}}) {
    SCOPED_TRACE(std::to_string(c.ancho) + "x" + std::to_string(c.alto));
    Abrir(c.alto, true, c.ancho);
    h.Frames(2);
    platform::Canvas* lienzo = R()->object().GetComponentInParent<platform::Canvas>();
    ASSERT_NE(lienzo, nullptr);
    // Sizes come from the root canvas, since its units differ from screen pixels on some of these
    // shapes and the control rectangles are in canvas units.
    const float canvasAlto = lienzo->rootCanvas()->size().y;
    const float banner = EspacioBanner::AltoBanner(lienzo->rootCanvas()->size().x);
    for (const char* control :
         {"Ventana/Panel/Cerrar", "Ventana/Panel/Contenido/Aleatorio", "Ventana/Panel/Contenido/Play"}) {
      const auto r = platform::UiTesting::RectInCanvas(*R()->object().Find(control));
      // Canvas y grows upward and the banner lies along the top, so a control's upper edge must
      // stay below the canvas height less the banner, and its lower edge must not drop under 0.
      EXPECT_LE(r.center.y + r.size.y / 2, canvasAlto - banner) << control;
      EXPECT_GE(r.center.y - r.size.y / 2, 0) << control;
    }
    // Each shape starts from a fresh shell, so neither the open window nor the banner state
    // carries over. The pack is mounted again for the next case.
    h.Restart();
    EXPECT_TRUE(platform::Resources::Mount(FENLORA_PACK));
  }
}

// Both heights leave less than the two margins of 60 need, so the space for the column is not
// positive and a scale worked out from it would be zero or negative. Dividing the margins by that
// would give infinite or flipped positions, so the scale must stay 1.
TEST_F(VentanaReproductorTest, PanelTooSmallForAnyScaleLeavesTheContentAlone) {
  for (int alto : {100, 30}) {
    SCOPED_TRACE(alto);
    h.Restart();
    EXPECT_TRUE(platform::Resources::Mount(FENLORA_PACK));
    Abrir(alto);
    ASSERT_TRUE(R()->Abierta());
    const platform::Vec3 escala = Rt("Ventana/Panel/Contenido").localScale();
    EXPECT_FLOAT_EQ(escala.x, 1);
    EXPECT_FLOAT_EQ(escala.y, 1);
    const Vec2 p = Pos(std::string(C) + "Play");
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    h.Frames(3);  // laid out again every frame without harm
  }
}

TEST_F(VentanaReproductorTest, OpensWithItsFacesAndClosesOnTheBackKey) {
  platform::Device::SetScreenSize(Ancho, Alto);
  EntrarAMain();
  EXPECT_FALSE(R()->ventana->activeSelf());
  R()->Abrir();
  EXPECT_TRUE(R()->Abierta());
  EXPECT_TRUE(R()->ventana->activeSelf());
  // Read before a frame has run: Abrir itself sets the starting scale, so the panel does not flash
  // at full size.
  EXPECT_NEAR(Rt("Ventana/Panel").localScale().x, 0.85f, 1e-4);
  h.Advance(0.4);
  EXPECT_FLOAT_EQ(Rt("Ventana/Panel").localScale().x, 1);
  EXPECT_NEAR(R()->fondo->color().a, 0.6f, 1e-4);
  // The face shows what a press will do, so it is the pause picture while music plays.
  EXPECT_EQ(R()->botonPlay->normal, R()->pausa);  // music is on
  EXPECT_FALSE(R()->botonPlay->presionado);
  EXPECT_EQ(R()->botonAleatorio->normal, R()->aleatorioApagado);
  EXPECT_EQ(Texto(R()->nombre), "Twinkle, Twinkle, Little Star");
  // The window stays open here: a language change must rewrite the song name at once, without
  // reopening.
  Idioma::Cambiar(Lengua::Espanol);
  EXPECT_EQ(Texto(R()->nombre), "Estrellita, ¿dónde estás?");

  h.PressBack();
  EXPECT_TRUE(R()->cerrando);
  // The window counts as open until its closing animation ends, which is why cerrando is a
  // separate flag and the second back key must find it set.
  EXPECT_TRUE(R()->Abierta());
  h.PressBack();  // ignored while closing
  h.Advance(0.3);
  EXPECT_FALSE(R()->Abierta());
  EXPECT_FALSE(R()->cerrando);
  EXPECT_FALSE(R()->ventana->activeSelf());
  h.PressBack();  // closed: nothing
  EXPECT_FALSE(R()->Abierta());
}

TEST_F(VentanaReproductorTest, CannotOpenWhileTheLoadingScreenRuns) {
  EntrarAMain();
  // The scene change is under way but "Main" still exists, so the player can be asked to open; it
  // must refuse and leave the window inactive.
  UI::PantallaCarga::Cambiar("Juego");
  ASSERT_TRUE(UI::PantallaCarga::Pasando());
  R()->Abrir();
  EXPECT_FALSE(R()->Abierta());
  EXPECT_FALSE(R()->ventana->activeSelf());
}

TEST_F(VentanaReproductorTest, ButtonsActOnPressWithTheirPressedFace) {
  Abrir();
  BotonMusica* siguiente = R()->botonSiguiente.Get();
  const Vec2 punto = platform::UiTesting::ScreenCenter(siguiente->object());
  // Finger 3 becomes the button's owner until its own release. Presses and releases reach the
  // button when the next frame runs, hence a frame after each.
  platform::UiTesting::Press(punto, 3);
  h.Frames(1);
  EXPECT_EQ(R()->actual, 1);  // on press, not on release
  EXPECT_TRUE(siguiente->abajo);
  EXPECT_EQ(siguiente->dedo, 3);
  EXPECT_EQ(siguiente->GetComponent<platform::Image>()->sprite(), siguiente->presionado);
  h.Advance(0.1);
  EXPECT_NEAR(siguiente->transform().localScale().x, BotonMusica::EscalaApretado, 1e-4);
  platform::UiTesting::Press(punto, 4);  // a second finger neither presses nor releases it
  h.Frames(1);
  platform::UiTesting::Release(punto, 4);
  h.Frames(1);
  EXPECT_EQ(R()->actual, 1);
  EXPECT_TRUE(siguiente->abajo);
  platform::UiTesting::Release(punto, 3);
  h.Frames(1);
  EXPECT_FALSE(siguiente->abajo);
  EXPECT_EQ(siguiente->dedo, BotonMusica::SinDedo);
  EXPECT_EQ(siguiente->GetComponent<platform::Image>()->sprite(), siguiente->normal);
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(siguiente->transform().localScale().x, 1);

  ASSERT_TRUE(platform::UiTesting::TapObject(R()->botonPlay->object()));
  EXPECT_TRUE(MusicaGlobal::Apagada());
  // With the music now off, the button offers play instead of pause.
  EXPECT_EQ(R()->botonPlay->normal, R()->play);
  ASSERT_TRUE(platform::UiTesting::TapObject(R()->botonAleatorio->object()));
  EXPECT_TRUE(R()->aleatorio);
  EXPECT_EQ(R()->botonAleatorio->normal, R()->aleatorioPrendido);
  ASSERT_TRUE(platform::UiTesting::TapObject(R()->botonCerrar->object()));
  EXPECT_TRUE(R()->cerrando);
}

TEST_F(VentanaReproductorTest, ButtonSizeFollowsItsFacesAndWidth) {
  // Faces of 200 x 100 and 300 x 150 pixels at 100 pixels per unit: that many canvas units.
  auto cara = [](int w, int h) {
    // The pixel contents do not matter here; only the width and height of the faces enter the
    // measures.
    platform::PixelBuffer px{w, h, std::vector<platform::Color32>(static_cast<std::size_t>(w * h))};
    return platform::Sprite::FromTexture(platform::Texture::Create(px), "cara");
  };
  const platform::Sprite normal = cara(200, 100), presionado = cara(300, 150);
  struct Caso {
    const char* nombre;
    bool conCara;
    float ancho;
    Vec2 medida, apretado;
  };
  const Caso casos[] = {
      // Without a face the button keeps its rectangle, here stretched 10 in from a 400 x 300 parent.
      {"sin cara", false, 0, {380, 280}, {380, 280}},
      {"tamano propio", true, 0, {200, 100}, {300, 150}},
      {"ancho 50", true, 50, {50, 25}, {75, 37.5f}},
  };
  platform::Canvas* lienzo = platform::Canvas::Create({.name = "Prueba"});
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    platform::Object* padre = platform::CreateUiObject("Padre", &lienzo->object());
    platform::EnsureRectTransform(*padre).SetSizeDelta({400, 300});
    platform::Object* o = platform::CreateUiObject("Boton", padre);
    platform::RectTransform& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({10, 10});
    rt.SetOffsetMax({-10, -10});
    auto* b = o->AddComponent<BotonMusica>();
    b->ancho = c.ancho;
    if (c.conCara) {
      // Anchors joined in one point stop the parent from stretching the button, so the size set
      // from the face is its real size.
      rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      b->Poner(normal, presionado);
    }
    CercaV(b->Medida(), c.medida, "measure");
    CercaV(rt.rect().size(), c.medida, "released size");
    const Vec2 punto = platform::UiTesting::ScreenCenter(*o);
    platform::UiTesting::Press(punto, 1);
    h.Frames(1);
    ASSERT_TRUE(b->abajo);
    CercaV(rt.rect().size(), c.apretado, "pressed size");
    // The measure is that of the released face, so a layout that reads it does not shift while a
    // finger is down.
    CercaV(b->Medida(), c.medida, "measure while pressed");
    platform::UiTesting::Release(punto, 1);
    h.Frames(1);
    // Destroying the parent takes the button with it. The frame lets that finish before the next
    // case puts a button in the same place.
    platform::Object::Destroy(padre);
    h.Frames(1);
  }
}

TEST_F(VentanaReproductorTest, ProgressBarAndTimesFollowThePlayPosition) {
  Abrir();
  const double largo = Fuente()->clip()->length();
  EXPECT_EQ(Texto(R()->tiempoTotal), ReproductorMusica::Reloj(largo));
  h.Advance(2.1);
  const double t = Fuente()->time();
  const auto f = static_cast<float>(t / largo);
  EXPECT_EQ(Texto(R()->tiempoActual), "0:02");
  const std::string c = C;
  // The fill starts 9 in from the rail's left end and grows over 782 units; the knob rides 800.
  const Vec2 relleno = Tam(c + "Riel/Relleno");
  // The fill never gets narrower than 28, which it reaches when f is under about 0.036; some 2.5 s
  // into a song, that holds for one longer than about 70 s. The tolerance of 2 allows for the bar
  // and the clock being read at slightly different moments.
  EXPECT_NEAR(relleno.x, std::max(28.f, f * 782), 2);
  // The position is the fill's centre, so it moves by half the width to keep the left end at 9: a
  // width of 28 puts it at 23.
  EXPECT_NEAR(Pos(c + "Riel/Relleno").x, 9 + relleno.x / 2, 0.01);
  EXPECT_NEAR(Pos(c + "Riel/Perilla").x, f * 800, 2);
}

TEST_F(VentanaReproductorTest, ChangingSongWhileOpenFadesTheCoverIn) {
  Abrir();
  R()->Siguiente();
  h.Frames(1);
  // One frame into the change the new cover is still faint and small; the 0.3 s below are enough
  // for it to settle.
  EXPECT_LT(R()->portada->color().a, 0.5f);
  EXPECT_LT(R()->portada->transform().localScale().x, 1);
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(R()->portada->color().a, 1);
  EXPECT_FLOAT_EQ(R()->portada->transform().localScale().x, 1);
  EXPECT_EQ(R()->portada->sprite(), R()->canciones[1].portada);
  EXPECT_EQ(Texto(R()->nombre), "Are You Sleeping, Brother John?");
}

TEST_F(VentanaReproductorTest, OpenWindowOnHeadlessPixels) {
  platform::Backend* backend = platform::Testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  // The drawing surface and the device's screen are sized separately and must agree. Half the
  // reference size makes one pixel two canvas units.
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  // "Main" with a white wallpaper under the player, to see the backdrop darken it.
  platform::Scenes::Register("Main", [] {
    // Replaces the base's "Main". The wallpaper is created before the player, so it is drawn
    // behind the window.
    platform::Canvas* c = platform::Canvas::Create({.name = "Casa"});
    platform::Object* fondo = platform::CreateUiObject("Papel", &c->object());
    platform::RectTransform& rt = platform::EnsureRectTransform(*fondo);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    fondo->AddComponent<platform::Image>();
    ArmarReproductor(&c->object());
  });
  EntrarAMain();
  R()->Abrir();
  h.Advance(1.0);
  (void)platform::Testing::DrawCanvases();
  const fs::path carpeta = fs::temp_directory_path() / "fenlora-reproductor";
  fs::create_directories(carpeta);
  // The picture is kept for looking at by eye; the test itself checks just that it was written.
  EXPECT_TRUE(platform::Renderer::Screenshot((carpeta / "abierto.png").string()));
  platform::PixelBuffer px = platform::Renderer::ReadScreen();
  // Outside the panel (its top is 494 units below the canvas top, 247 pixels) the white is dimmed to 40 %.
  EXPECT_TRUE(platform::Testing::Near(px.At(310, 1344 - 80), {102, 102, 102, 255}, 4));
  EXPECT_TRUE(platform::Testing::Near(px.At(310, 40), {102, 102, 102, 255}, 4));
}

TEST_F(VentanaReproductorTest, ItsAtlasDecodesWhenTheWindowFirstShows) {
  platform::Backend* backend = platform::Testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  EntrarAMain();
  // The texture is taken from the play face, which stays reachable while the window is closed, so
  // its state can be read without drawing it.
  const platform::Texture atlas = R()->play.texture();
  ASSERT_TRUE(atlas);
  for (int i = 0; i < 3; ++i) {
    h.Frames(1);
    (void)platform::Testing::DrawCanvases();
  }
  EXPECT_FALSE(atlas.decoded());  // the closed window drew nothing of it

  // Opening is the sole change from the frames above, so the decoding that follows comes from the
  // window being drawn.
  R()->Abrir();
  h.Advance(1.0);
  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(atlas.decoded());
  // The panel's pale face is drawn beside the buttons, with nothing missing on the way.
  const platform::Color32 panel = px.At(40, 672);
  // The sample is at half height, 40 pixels or 80 units from the left. The panel starts at 20
  // units and the column of controls at 221, so the point falls on bare panel.
  EXPECT_GT(panel.r, 200) << int(panel.r) << " " << int(panel.g) << " " << int(panel.b);
  EXPECT_GT(panel.b, 200);
  for (const platform::Testing::LogLine& l : h.Log()) {
    EXPECT_EQ(l.text.find("[Recursos] Missing"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("Cannot read PNG"), std::string::npos) << l.text;
  }
}

}  // namespace
}  // namespace Fenlora::Main
