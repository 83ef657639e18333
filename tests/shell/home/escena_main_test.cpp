// The home scene as the app builds it: its pieces, the scene each icon opens, the dock's windows
// and the back key, the banner wish and the home screen's own song.
#include "shell/home/escena_main.h"

#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/home/acomodar_main.h"
#include "shell/home/copos_cayendo.h"
#include "shell/home/menu_main.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/home/main_test_support.h"

namespace Fenlora::Main {
namespace {

namespace UiTesting = platform::UiTesting;

// Each test enters the scene through Entrar. Those that need another screen set its size first, so
// that the scene is laid out for it from the start.
class EscenaTest : public Testing::MainTest {};

TEST_F(EscenaTest, BuildsWallpaperSnowIconsAndDock) {
  Entrar();
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  auto* fondo = En("Fondo")->GetComponent<FondoPantalla>();
  ASSERT_NE(fondo, nullptr);
  EXPECT_EQ(fondo->puesto.name(), platform::Resources::LoadSprite("fondos-pantalla/MAINSCENE-fondo-6-castillo").name());
  auto* nieve = En("Nieve")->GetComponent<CoposCayendo>();
  ASSERT_NE(nieve->capa.Get(), nullptr);
  // The snow has already fallen a little, so it is running by the time Entrar returns and not
  // merely built.
  EXPECT_GT(nieve->bajado, 0);
  // Grid and dock: the scene each icon opens, and its picture.
  for (const auto& tabla : {std::vector<AppDelMenu>(AppsDelMenu.begin(), AppsDelMenu.end()),
                            std::vector<AppDelMenu>(AppsDelDock.begin(), AppsDelDock.end())})
    for (const AppDelMenu& app : tabla) {
      SCOPED_TRACE(app.nombre);
      IconoApp* icono = App(app.nombre);
      ASSERT_NE(icono, nullptr);
      EXPECT_EQ(icono->Escena(), app.escena);
      EXPECT_TRUE(icono->copo);
      EXPECT_EQ(icono->capaEfectos.Get(), En("Telefono/Efectos"));
      auto* dibujo = Icono(app.nombre)->Find("Dibujo")->GetComponent<platform::Image>();
      EXPECT_EQ(dibujo->sprite().name(), app.dibujo);
      EXPECT_EQ(icono->dibujo.Get(), &dibujo->object());
    }
  // The loop takes its expected values from the tables themselves, so two entries are also checked
  // against written names.
  EXPECT_EQ(App("Telefono")->Escena(), "Telefono");
  EXPECT_EQ(App("Chat")->Escena(), "Chat");
  // The effects layer is above the phone; the music player's window above it.
  EXPECT_GT(En("Telefono/Efectos")->siblingIndex(), En("Telefono/ZonaSegura")->siblingIndex());
  EXPECT_GT(En("Telefono/ReproductorMusica")->siblingIndex(), En("Telefono/Efectos")->siblingIndex());
  EXPECT_TRUE(Anuncios::BannerQuerido());
}

TEST_F(EscenaTest, LaysOutBelowTheBannerRoomOnAPhone) {
  Entrar();
  platform::Object* inicio = En("Telefono/ZonaSegura/Inicio");
  EXPECT_FLOAT_EQ(-platform::EnsureRectTransform(*inicio).offsetMax().y, 200);
  auto* acomodar = inicio->GetComponent<AcomodarMain>();
  // The banner takes the smallest inset, 200, which leaves 2488 units. That is above the 1632
  // where shrinking begins, so the icons keep scale 1.
  EXPECT_FLOAT_EQ(acomodar->altoVisto, 2688 - 200);
  EXPECT_FLOAT_EQ(acomodar->EscalaIconos(), 1);
  // Chat's centre: 200 + 390 below the top of the 2688-unit canvas, one column left of the middle.
  const platform::Vec2 chat = UiTesting::RectInCanvas(*Icono("Chat")).center;
  EXPECT_NEAR(chat.x, 621 - 334, 0.01);
  EXPECT_NEAR(chat.y, 2688 - 590, 0.01);
  const platform::Vec2 musica = UiTesting::RectInCanvas(*Icono("Musica")).center;
  EXPECT_NEAR(musica.x, 621, 0.01);
  // The dock starts 94 units above the bottom and is 355 high, and its icons sit at half its
  // height: 94 + 177.5 = 271.5.
  EXPECT_NEAR(musica.y, 94 + 355.0 / 2, 0.01);
}

TEST_F(EscenaTest, ATabletScreenShrinksIconsAndDock) {
  platform::Device::SetScreenSize(1536, 2048);  // canvas 1242 x 1656: content 1456 high
  Entrar();
  auto* acomodar = En("Telefono/ZonaSegura/Inicio")->GetComponent<AcomodarMain>();
  // The content is 176 units short of 1632, and 176 / 369.52 is about 0.476 of the normal shrink.
  // The icons lose 0.31 of their size per whole shrink and the dock 0.18, giving about 0.852 and
  // 0.914.
  EXPECT_NEAR(acomodar->EscalaIconos(), 1 - 0.31f * (1632 - 1456) / 369.52f, 1e-4);
  EXPECT_NEAR(acomodar->EscalaDock(), 1 - 0.18f * (1632 - 1456) / 369.52f, 1e-4);
}

TEST_F(EscenaTest, ALandscapeWindowShowsThePhoneAsACentredColumn) {
  platform::Device::SetScreenSize(1920, 1080);  // canvas 2688 x 1512
  Entrar();
  const auto telefono = UiTesting::RectInCanvas(*En("Telefono"));
  // The canvas grows to 2688 units across, but the phone keeps its 1242 and is centred at 1344.
  EXPECT_NEAR(telefono.size.x, 1242, 0.01);
  EXPECT_NEAR(telefono.center.x, 2688 / 2.0, 0.01);
  // Nothing overlaps: rows apart, the last row above the dock.
  auto* acomodar = En("Telefono/ZonaSegura/Inicio")->GetComponent<AcomodarMain>();
  const float a = acomodar->EscalaIconos() * 290;
  // Icon i + 3 is the one right below icon i, so stopping at i = 5 compares each row with the next
  // and never reads past the ninth icon.
  for (int i = 0; i + 3 < 9; ++i)
    EXPECT_GE(UiTesting::RectInCanvas(*acomodar->apps[static_cast<std::size_t>(i)]).center.y -
                  UiTesting::RectInCanvas(*acomodar->apps[static_cast<std::size_t>(i) + 3]).center.y,
              a)
        << i;
  const auto dock = UiTesting::RectInCanvas(acomodar->dock->object());
  // Icon 6 opens the third row. Its lower edge, half a side below its centre, must stay above the
  // dock's upper edge.
  EXPECT_GT(UiTesting::RectInCanvas(*acomodar->apps[6]).center.y - a / 2, dock.center.y + dock.size.y / 2);
}

TEST_F(EscenaTest, AVeryShortWindowKeepsTheRowsApart) {
  platform::Device::SetScreenSize(2400, 600);  // content under 300 units high
  Entrar();
  auto* acomodar = En("Telefono/ZonaSegura/Inicio")->GetComponent<AcomodarMain>();
  // The shrink is capped at 1.5, so the icon scale stops at 1 - 0.31 * 1.5 = 0.535 however short
  // the window gets.
  EXPECT_FLOAT_EQ(acomodar->EscalaIconos(), 0.535f);
  const float a = 0.535f * 290;
  for (int i = 0; i + 3 < 9; ++i) {
    const float arriba =
        platform::EnsureRectTransform(*acomodar->apps[static_cast<std::size_t>(i)]).anchoredPosition().y;
    const float abajo =
        platform::EnsureRectTransform(*acomodar->apps[static_cast<std::size_t>(i) + 3]).anchoredPosition().y;
    // Positions are measured down from the top and are negative, so the upper row minus the lower
    // one is the step. It may not drop below 155.15 + 7 = 162.15. The distance to the dock is not
    // checked at this height.
    EXPECT_GE(arriba - abajo, a + 7 - 1e-3f) << i;
  }
}

TEST_F(EscenaTest, DockOpensTheMusicPlayerAndTheSettingsAndBackClosesThem) {
  Entrar();
  ASSERT_TRUE(UiTesting::TapObject(*Icono("Musica")));
  EXPECT_TRUE(Reproductor()->Abierta());
  // Time runs between the tap and the key, and again before the check, so neither window has to
  // open or close within a single frame.
  h.Advance(0.5);
  h.PressBack();
  h.Advance(0.5);
  EXPECT_FALSE(Reproductor()->Abierta());
  // The key press was used up by the window: it closed the player and left the scene as it was.
  EXPECT_EQ(platform::Scenes::Current(), "Main");

  ASSERT_TRUE(UiTesting::TapObject(*Icono("Configuracion")));
  EXPECT_TRUE(Config::VentanaConfiguracion::EstaAbierta());
  h.Advance(0.5);
  h.PressBack();
  h.Advance(0.5);
  EXPECT_FALSE(Config::VentanaConfiguracion::EstaAbierta());
  // With nothing open the key does nothing.
  h.PressBack();
  h.Advance(0.5);
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  // The scene's name alone would not show a change that is still under way, so that is asked for
  // as well.
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
}

TEST_F(EscenaTest, MusicComesFromThePlayer) {
  Entrar();
  platform::Object* raiz = platform::UiTesting::FindByPath("Main");
  auto* menu = raiz->GetComponent<MenuMain>();
  ASSERT_NE(menu, nullptr);
  // The scene gives the menu no song of its own. Its music source is the one on the player's
  // object, so both work on the same sound.
  EXPECT_FALSE(menu->musicaMenu);
  EXPECT_EQ(menu->reproductor.Get(), Reproductor());
  EXPECT_EQ(menu->fuenteMusica.Get(), Reproductor()->GetComponent<platform::AudioSource>());
  EXPECT_EQ(menu->musica.Get(), App("Musica"));
  EXPECT_EQ(menu->configuracion.Get(), App("Configuracion"));
}

TEST_F(EscenaTest, AnIconOpensItsGameAndTheGameComesBack) {
  Entrar();
  // The icon's target is replaced before the tap, so this follows the way an icon opens a scene
  // without depending on the scene Vestir normally names.
  App("Vestir")->escena = "Juego";
  ASSERT_TRUE(UiTesting::TapObject(*Icono("Vestir")));
  h.Advance(3);
  ASSERT_EQ(platform::Scenes::Current(), "Juego");
  UI::PantallaCarga::Cambiar("Main");
  h.Advance(3);
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  // After the round trip nothing may be left waiting or busy. Ocupado is asked of the class and
  // not of one icon, so it is checked once the scene is back.
  EXPECT_FALSE(Entrada()->esperandoArranque);
  EXPECT_FALSE(IconoApp::Ocupado());
}

// The home screen's own song, when a scene gives it one.
class CancionTest : public Testing::MainTest {
 protected:
  CancionTest() {
    // The sound is written before the pack that lists it is mounted, under the same path inside
    // the pack folder.
    Testing::EscribirWav(dir / "pack" / "audio" / "cancion.wav", 48000, 96000);  // 2 s
    MontarPaquete("{}", R"("clips": {"cancion": {"file": "audio/cancion.wav"}})");
  }
};

TEST_F(CancionTest, PlaysFromTheRememberedTimeAndStoresItWhenDestroyed) {
  platform::SharedClip cancion = platform::Resources::LoadClip("cancion");
  ASSERT_TRUE(cancion);
  Main::MusicaDelMenu::Recordar(cancion, 0.5f);
  // The clip is remembered first and then given its time, 0.75, which the menu is expected to pick
  // up below.
  Main::MusicaDelMenu::SiguioEn(0.75f);
  platform::Object* obj = platform::Object::Create("Menu");
  // The object stays inactive while it is put together, so the menu starts with its source, clip
  // and volume already set.
  obj->SetActive(false);
  auto* fuente = obj->AddComponent<platform::AudioSource>();
  // The source may not start by itself; if it plays later, the menu started it.
  fuente->SetPlayOnWake(false);
  auto* menu = obj->AddComponent<MenuMain>();
  menu->fuenteMusica = fuente;
  menu->musicaMenu = cancion;
  menu->volumenMusica = 0.4f;
  obj->SetActive(true);
  h.Frames(1);
  EXPECT_TRUE(fuente->isPlaying());
  EXPECT_TRUE(fuente->loop());
  EXPECT_FLOAT_EQ(fuente->volume(), 0.4f);
  EXPECT_FLOAT_EQ(Main::MusicaDelMenu::VolumenDelMenu(), 0.4f);
  EXPECT_EQ(MusicaGlobal::Registradas(), 1);
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), 0.75f, 1e-6);  // the same clip keeps its time
  h.Advance(0.5);
  platform::Object::Destroy(obj);
  h.Frames(1);
  // Half a second of play after 0.75 gives 1.25, well before the 2 s end, so looping does not
  // disturb the figure. The margin allows for the frames around the destruction.
  EXPECT_NEAR(Main::MusicaDelMenu::TiempoDelMenu(), 1.25f, 0.05f);
}

TEST_F(CancionTest, AStoredTimePastTheEndStartsJustBeforeIt) {
  platform::SharedClip cancion = platform::Resources::LoadClip("cancion");
  Main::MusicaDelMenu::Recordar(cancion, 0.5f);
  // 9 s lies far beyond the 2 s clip and cannot be used as a starting point.
  Main::MusicaDelMenu::SiguioEn(9);
  platform::Object* obj = platform::Object::Create("Menu");
  obj->SetActive(false);
  auto* fuente = obj->AddComponent<platform::AudioSource>();
  fuente->SetPlayOnWake(false);
  auto* menu = obj->AddComponent<MenuMain>();
  menu->fuenteMusica = fuente;
  menu->musicaMenu = cancion;
  obj->SetActive(true);
  h.Frames(1);
  // The start is held 0.05 s before the end, at 1.95. The margin of 0.03 leaves room for what the
  // single frame may already have played.
  EXPECT_NEAR(fuente->time(), 2 - 0.05, 0.03);
}

}  // namespace
}  // namespace Fenlora::Main
