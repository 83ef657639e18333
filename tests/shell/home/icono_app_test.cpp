// The home-screen icons on the real home scene: squash and bounce, the snowflake burst, the
// opening lock and the scene change 0.18 s after the tap, and a change that does not happen.
#include "shell/home/icono_app.h"

#include "platform/core/time.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/home/main_test_support.h"

namespace Fenlora::Main {
namespace {

namespace UiTesting = platform::UiTesting;
using platform::Tweens;

class IconoTest : public Testing::MainTest {
 protected:
  // Presses and releases the icon over two frames; the click lands in the second.
  void Tocar(std::string_view nombre) {
    const platform::Vec2 c = UiTesting::ScreenCenter(*Icono(nombre));
    UiTesting::Press(c);
    h.Frames(1);
    UiTesting::Release(c);
    h.Frames(1);
  }
};

TEST_F(IconoTest, PressSquashesThePictureAndReleaseBouncesIt) {
  Entrar();
  const platform::Vec2 c = UiTesting::ScreenCenter(*Icono("Unicornio"));
  UiTesting::Press(c);
  h.Advance(0.1);
  EXPECT_TRUE(App("Unicornio")->apretando);
  EXPECT_FLOAT_EQ(EscalaDibujo("Unicornio"), 0.9f);
  UiTesting::Release(c);
  h.Frames(1);
  EXPECT_FALSE(App("Unicornio")->apretando);
  h.Advance(0.1);
  EXPECT_GT(EscalaDibujo("Unicornio"), 1.0f);  // the out-back overshoot
  h.Advance(0.25);
  EXPECT_FLOAT_EQ(EscalaDibujo("Unicornio"), 1.0f);
}

TEST_F(IconoTest, DisablingMidPressOrMidBounceRestoresThePicture) {
  Entrar();
  struct Caso {
    const char* icono;
    bool soltar;  // released before disabling: the bounce is under way
  };
  for (const Caso& caso : {Caso{"Unicornio", false}, Caso{"Chat", true}}) {
    SCOPED_TRACE(caso.icono);
    App(caso.icono)->escena.clear();  // its click opens nothing, so the next icon is not locked out
    const platform::Vec2 c = UiTesting::ScreenCenter(*Icono(caso.icono));
    UiTesting::Press(c);
    h.Advance(0.1);
    if (caso.soltar) {
      UiTesting::Release(c);
      h.Frames(2);
      ASSERT_TRUE(Tweens::IsTweening(&Icono(caso.icono)->Find("Dibujo")->transform()));
    }
    ASSERT_NE(EscalaDibujo(caso.icono), 1.0f);
    App(caso.icono)->SetEnabled(false);
    EXPECT_FALSE(App(caso.icono)->apretando);
    EXPECT_FALSE(Tweens::IsTweening(&Icono(caso.icono)->Find("Dibujo")->transform()));
    EXPECT_EQ(Icono(caso.icono)->Find("Dibujo")->transform().localScale(), platform::Vec3(1, 1, 1));
    if (!caso.soltar) UiTesting::Release(c);
    h.Advance(0.4);
    EXPECT_EQ(Icono(caso.icono)->Find("Dibujo")->transform().localScale(), platform::Vec3(1, 1, 1));
  }
}

TEST_F(IconoTest, SecondaryMouseButtonNeitherSquashesNorBlocks) {
  Entrar();
  platform::Object* icono = Icono("Unicornio");
  platform::PointerEventData e;
  e.pointerId = platform::MousePointerId;
  e.button = platform::PointerButton::Right;
  e.position = UiTesting::ScreenCenter(*icono);
  ASSERT_TRUE(platform::PointerEvents::SendDown(icono, e));
  h.Advance(0.1);
  EXPECT_FALSE(App("Unicornio")->apretando);
  EXPECT_FLOAT_EQ(EscalaDibujo("Unicornio"), 1.0f);
  EXPECT_FALSE(IconoApp::Ocupado());
  platform::PointerEvents::SendUp(icono, e);
  EXPECT_FALSE(Tweens::IsTweening(&icono->Find("Dibujo")->transform()));
}

TEST_F(IconoTest, OneIconOpensItsSceneAndEveryOtherWaits) {
  Entrar();
  App("Chat")->escena = "Juego";
  Tocar("Chat");
  const double toque = platform::Time::RealTime();
  EXPECT_EQ(IconoApp::Abriendo(), App("Chat"));
  EXPECT_TRUE(IconoApp::Ocupado());
  EXPECT_EQ(Copitos(), 5);

  // While it opens: another grid icon and the music icon are ignored (no burst, no window).
  Tocar("Unas");
  platform::PointerEventData ocupado;  // a press while busy: no squash, and its release no bounce
  App("Unas")->OnPointerDown(ocupado);
  EXPECT_FALSE(App("Unas")->apretando);
  App("Unas")->OnPointerUp(ocupado);
  EXPECT_FALSE(Tweens::IsTweening(&Icono("Unas")->Find("Dibujo")->transform()));
  Tocar("Musica");
  EXPECT_EQ(Copitos(), 5);
  EXPECT_FALSE(Reproductor()->Abierta());
  EXPECT_EQ(IconoApp::Abriendo(), App("Chat"));
  EXPECT_FALSE(UI::PantallaCarga::Pasando());

  // The change starts at the first frame past 0.18 s of real time from the tap.
  while (!UI::PantallaCarga::Pasando()) {
    ASSERT_LT(platform::Time::RealTime() - toque, 0.18 + platform::Time::Epsilon);
    h.Frames(1);
  }
  EXPECT_GE(platform::Time::RealTime() - toque, 0.18 - platform::Time::Epsilon);
  EXPECT_LT(platform::Time::RealTime() - toque - h.Step(), 0.18);

  h.Advance(3);
  EXPECT_EQ(platform::Scenes::Current(), "Juego");
  EXPECT_EQ(juegos, 1);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  EXPECT_EQ(IconoApp::Abriendo(), nullptr);  // gone with the home scene
}

TEST_F(IconoTest, TapBurstsFiveFlakesThatGoAfterTheirAnimation) {
  Entrar();
  platform::Object* icono = Icono("Configuracion");  // a dock icon: 250 wide
  Tocar("Configuracion");
  ASSERT_EQ(Copitos(), 5);
  const float k = 250.0f / 290.0f;
  platform::Object* primero = nullptr;
  for (platform::Object* o : En("Telefono/Efectos")->children())
    if (o->name() == "Copito") {
      primero = o;
      break;
    }
  ASSERT_NE(primero, nullptr);
  auto& rt = platform::EnsureRectTransform(*primero);
  EXPECT_NEAR(rt.sizeDelta().x, k * 34 * 2.2f, 1e-3);
  EXPECT_FALSE(primero->GetComponent<platform::Image>()->raycastTarget());
  // The flakes start at the icon's centre and end k x their offset away from it.
  const platform::Vec2 centro = UiTesting::RectInCanvas(*icono).center;
  h.Advance(0.45);
  const platform::Vec2 fin = UiTesting::RectInCanvas(*primero).center;
  EXPECT_NEAR(fin.x - centro.x, -150 * k, 0.5);
  EXPECT_NEAR(fin.y - centro.y, 140 * k, 0.5);
  EXPECT_EQ(Copitos(), 5);
  h.Advance(0.3);
  EXPECT_EQ(Copitos(), 0);
  EXPECT_EQ(En("Telefono/Efectos")->childCount(), 0);
}

TEST_F(IconoTest, AFailedChangeReleasesTheLock) {
  Entrar();
  App("Colorear")->escena = "SinJuego";  // a game that is not built
  Tocar("Colorear");
  EXPECT_EQ(IconoApp::Abriendo(), App("Colorear"));
  // The cover grows, finds nothing to load, and uncovers the home screen again.
  h.Advance(0.3);
  EXPECT_TRUE(UI::PantallaCarga::Pasando());
  h.Advance(2);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  EXPECT_TRUE(h.Logged(platform::LogLevel::Error,
                       "[Carga] No empez\xC3\xB3 la carga de la escena \"SinJuego\": la escena no cambia."));
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  EXPECT_EQ(IconoApp::Abriendo(), nullptr);
  EXPECT_FALSE(IconoApp::Ocupado());
  // Every icon works again.
  App("Unas")->escena = "Juego";
  Tocar("Unas");
  EXPECT_EQ(IconoApp::Abriendo(), App("Unas"));
  h.Advance(3);
  EXPECT_EQ(platform::Scenes::Current(), "Juego");
}

TEST_F(IconoTest, AFailedChangeWithoutTheLoadingScreenReleasesTheLockAtOnce) {
  platform::Templates::Unregister(UI::PantallaCarga::Plantilla);
  Entrar();
  App("Colorear")->escena = "SinJuego";
  Tocar("Colorear");
  h.Advance(0.2);
  EXPECT_TRUE(
      h.Logged(platform::LogLevel::Warning,
               "[Carga] Falta PantallaCarga (Fenlora \xE2\x80\xBA Armar ventanas): cambio sin transici\xC3\xB3n."));
  EXPECT_EQ(IconoApp::Abriendo(), nullptr);
  Tocar("Configuracion");
  EXPECT_TRUE(Config::VentanaConfiguracion::EstaAbierta());
}

TEST_F(IconoTest, AnIconWithoutSceneRaisesItsTapInstead) {
  Entrar();
  int toques = 0;
  auto sub = App("Unicornio")->alTocar.Subscribe([&] { ++toques; });
  App("Unicornio")->escena.clear();
  Tocar("Unicornio");
  EXPECT_EQ(toques, 1);
  EXPECT_EQ(IconoApp::Abriendo(), nullptr);
  h.Advance(0.3);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
}

TEST_F(IconoTest, EngineStartClearsTheLock) {
  Entrar();
  App("Chat")->escena = "Juego";
  Tocar("Chat");
  ASSERT_TRUE(IconoApp::Ocupado());
  h.Restart();
  EXPECT_EQ(IconoApp::Abriendo(), nullptr);
  EXPECT_FALSE(IconosMain::YaAparecieron());
}

}  // namespace
}  // namespace Fenlora::Main
