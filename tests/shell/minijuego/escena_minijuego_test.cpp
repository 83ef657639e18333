// The mini-game scene controller: the back key with and without a game's veto, the settings
// window's guard, the on-screen button, changes that run or fail, and the current controller.
#include "shell/minijuego/escena_minijuego.h"

#include <functional>
#include <string>

#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/templates.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/core/pantalla_carga.h"
#include "shell/core/servicios_carga.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora {
namespace {

using platform::Object;

class EscenaMinijuegoTest : public Testing::ShellTest {
 protected:
  // Chances are counted from here: every Pausa that reaches the counter adds one.
  static constexpr int Base = -1000;

  EscenaMinijuegoTest() {
    h.Restart();
    platform::SimulatedAds::Settings ads;
    ads.delivery = platform::Delivery::Lockstep;
    ads.latency = platform::SimulatedAds::Latencies::None();
    platform::SimulatedAds::SetBaseSettings(ads);
    platform::SimulatedAds::Configure(ads);
    platform::Device::SetScreenSize(1242, 2688);
    // Scenes registered by earlier tests would linger; this suite decides whether "Main" exists.
    platform::Scenes::Reset(false);
    platform::Scenes::Register("Juego", [this] { ArmarJuego(); });
  }
  ~EscenaMinijuegoTest() override {
    platform::Templates::Unregister(UI::PantallaCarga::Plantilla);
    platform::Templates::Unregister(Config::VentanaConfiguracion::Plantilla);
    platform::SimulatedAds::SetBaseSettings({});
  }

  // "Main" counts its loads; without it a change back fails.
  void RegistrarMain() {
    platform::Scenes::Register(std::string(EscenaMinijuego::Menu), [this] {
      ++mains;
      Object::Create("Casa");
    });
  }

  // The game: the ad manager, a canvas with a back button in the top-left corner, the controller.
  void ArmarJuego() {
    AdmobManager::Place();
    platform::Canvas* c = platform::Canvas::Create({.name = "Lienzo"});
    Object* boton = platform::CreateUiObject("Volver", &c->object());
    platform::RectTransform& rt = platform::EnsureRectTransform(*boton);
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({40, -40});
    rt.SetSizeDelta({200, 200});
    boton->AddComponent<platform::Image>();
    auto* b = boton->AddComponent<platform::Button>();
    auto* e = Object::Create("Escena")->AddComponent<EscenaMinijuego>();
    e->regresar = b;
    e->AlAtras = alAtras;
    salidas = e->alSalir.Subscribe([this] { ++alSalir; });
  }

  // The game loaded and 30 s of real time gone, so that every Pausa offers a chance.
  void EmpezarJuego() {
    h.LoadScene("Juego");
    h.SetStep(1.0);
    h.Frames(31);
    h.SetStep(platform::Testing::Harness::DefaultStep);
    ShowInterstitialOnInit::TIMES = Base;
  }

  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - Base; }
  static EscenaMinijuego* Escena() { return EscenaMinijuego::Actual(); }

  void HastaQueTermine() {
    for (int i = 0; i < 600 && UI::PantallaCarga::Pasando(); ++i) h.Frames(1);
    h.Frames(2);
  }

  std::function<bool()> alAtras;
  platform::Subscription salidas;
  int mains = 0, alSalir = 0;
};

TEST_F(EscenaMinijuegoTest, BackKeyOnTwoFramesLeavesOnceWhenNoHandlerVetoes) {
  struct Caso {
    const char* nombre;
    bool conHandler;
  };
  for (const Caso& caso : {Caso{"sin handler", false}, Caso{"handler false", true}}) {
    SCOPED_TRACE(caso.nombre);
    h.Restart();
    RegistrarMain();
    int preguntas = 0;
    alAtras = caso.conHandler ? std::function<bool()>([&] { return ++preguntas, false; }) : nullptr;
    mains = alSalir = 0;
    EmpezarJuego();
    ASSERT_NE(Escena(), nullptr);
    h.PressBack();
    h.PressBack();
    EXPECT_TRUE(Escena()->saliendo);
    EXPECT_EQ(alSalir, 1);
    EXPECT_EQ(Oportunidades(), 1);
    EXPECT_TRUE(UI::PantallaCarga::Pasando());
    // While leaving, the key still reaches the handler on each press.
    EXPECT_EQ(preguntas, caso.conHandler ? 2 : 0);
    HastaQueTermine();
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(platform::Scenes::Current(), "Main");
    EXPECT_EQ(Escena(), nullptr);
  }
}

TEST_F(EscenaMinijuegoTest, WhileTheSettingsWindowExistsTheKeyIsLeftToIt) {
  RegistrarMain();
  int preguntas = 0;
  alAtras = [&] { return ++preguntas, false; };
  EmpezarJuego();
  Config::VentanaConfiguracion::Abrir();
  h.Frames(1);
  ASSERT_TRUE(Config::VentanaConfiguracion::EstaAbierta());
  h.PressBack();  // the window starts closing on this press
  ASSERT_TRUE(Config::VentanaConfiguracion::EstaAbierta());
  EXPECT_TRUE(Config::VentanaConfiguracion::Abierta()->cerrando);
  h.PressBack();  // still closing
  EXPECT_EQ(preguntas, 0);
  EXPECT_EQ(alSalir, 0);
  EXPECT_FALSE(Escena()->saliendo);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  for (int i = 0; i < 120 && Config::VentanaConfiguracion::EstaAbierta(); ++i) h.Frames(1);
  ASSERT_FALSE(Config::VentanaConfiguracion::EstaAbierta());
  h.PressBack();
  EXPECT_EQ(preguntas, 1);
  EXPECT_EQ(alSalir, 1);
}

TEST_F(EscenaMinijuegoTest, HandlerThatHandlesTheKeyKeepsTheSceneButTheButtonStillLeaves) {
  RegistrarMain();
  int preguntas = 0;
  alAtras = [&] { return ++preguntas, true; };
  EmpezarJuego();
  h.PressBack();
  EXPECT_EQ(preguntas, 1);
  EXPECT_EQ(alSalir, 0);
  EXPECT_EQ(Oportunidades(), 0);
  EXPECT_FALSE(Escena()->saliendo);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  ASSERT_TRUE(platform::UiTesting::TapObject("Lienzo/Volver"));
  EXPECT_EQ(preguntas, 1);  // the button never asks
  EXPECT_EQ(alSalir, 1);
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_TRUE(UI::PantallaCarga::Pasando());
  HastaQueTermine();
  EXPECT_EQ(mains, 1);
}

TEST_F(EscenaMinijuegoTest, TransitionStartsFromTheBackButtonOrTheCentre) {
  RegistrarMain();
  EmpezarJuego();
  Escena()->Regresar();
  h.Frames(3);  // the overlay is built and the disc starts growing
  Object* disco = Object::FindAnywhere("PantallaCarga")->Find("Circulo");
  ASSERT_NE(disco, nullptr);
  // The back button's centre: 140 units right of the left edge and 140 below the top.
  platform::Vec2 c = platform::UiTesting::ScreenCenter(*disco);
  EXPECT_NEAR(c.x, 140, 1);
  EXPECT_NEAR(c.y, 2688 - 140, 1);
}

TEST_F(EscenaMinijuegoTest, RegresarWhileAnotherChangeRunsDoesNothingAndWorksLater) {
  RegistrarMain();
  EmpezarJuego();
  // A change to a scene that does not exist: the cover comes and goes, the scene stays.
  UI::PantallaCarga::Cambiar("NoExiste");
  ASSERT_TRUE(UI::PantallaCarga::Pasando());
  Escena()->Regresar();
  h.PressBack();
  EXPECT_FALSE(Escena()->saliendo);
  EXPECT_EQ(alSalir, 0);
  EXPECT_EQ(Oportunidades(), 0);
  HastaQueTermine();
  ASSERT_NE(Escena(), nullptr);
  h.PressBack();
  EXPECT_EQ(alSalir, 1);
  HastaQueTermine();
  EXPECT_EQ(mains, 1);
}

TEST_F(EscenaMinijuegoTest, ChangeThatDoesNotHappenResetsTheLeavingMark) {
  struct Caso {
    const char* nombre;
    bool conPlantilla;
  };
  for (const Caso& caso : {Caso{"behind the cover", true}, Caso{"without the template", false}}) {
    SCOPED_TRACE(caso.nombre);
    h.Restart();
    if (!caso.conPlantilla) platform::Templates::Unregister(UI::PantallaCarga::Plantilla);
    alSalir = 0;
    EmpezarJuego();  // "Main" is not registered: the load cannot start
    h.PressBack();
    EXPECT_EQ(alSalir, 1);
    HastaQueTermine();
    ASSERT_NE(Escena(), nullptr);
    EXPECT_FALSE(Escena()->saliendo);
    h.PressBack();
    EXPECT_EQ(alSalir, 2);
    HastaQueTermine();
    ASSERT_TRUE(platform::UiTesting::TapObject("Lienzo/Volver"));
    HastaQueTermine();
    EXPECT_EQ(alSalir, 3);
    EXPECT_EQ(Oportunidades(), 3);
  }
}

TEST_F(EscenaMinijuegoTest, FirstFrameAsksForTheBanner) {
  RegistrarMain();
  h.LoadScene("Juego");
  Anuncios::Banner(false);
  auto* e = Object::Create("Otra")->AddComponent<EscenaMinijuego>();
  EXPECT_FALSE(Anuncios::BannerQuerido());
  h.Frames(1);
  EXPECT_TRUE(Anuncios::BannerQuerido());
  EXPECT_EQ(EscenaMinijuego::Actual(), e);
}

TEST_F(EscenaMinijuegoTest, DestroyingAnOlderControllerKeepsTheNewerOneCurrent) {
  auto* viejo = Object::Create("Viejo")->AddComponent<EscenaMinijuego>();
  EXPECT_EQ(EscenaMinijuego::Actual(), viejo);
  auto* nuevo = Object::Create("Nuevo")->AddComponent<EscenaMinijuego>();
  EXPECT_EQ(EscenaMinijuego::Actual(), nuevo);
  Object::Destroy(&viejo->object());
  h.Frames(1);
  EXPECT_EQ(EscenaMinijuego::Actual(), nuevo);
  Object::Destroy(&nuevo->object());
  h.Frames(1);
  EXPECT_EQ(EscenaMinijuego::Actual(), nullptr);
}

}  // namespace
}  // namespace Fenlora
