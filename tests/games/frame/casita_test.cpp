// The home button leaves the game through the mini-game scene controller and the covered change.
#include "platform/core/scene.h"
#include "shell/core/pantalla_carga.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

class CasitaTest : public MaquetaTest {
 protected:
  CasitaTest() {
    // A small menu scene that counts its loads, so the test can tell that two taps still lead to a
    // single scene change.
    platform::Scenes::Register(std::string(EscenaMinijuego::Menu), [this] {
      ++mains;
      platform::Object::Create("Casa");
    });
    definir = [](JuegoDePrueba& j) { j.Vistas["inicio"] = [&j](const Datos&) { j.Casita(); }; };
  }
  void ArmarEscena() override {
    // The base builds the game and the controller is added after it. Without a controller the home
    // button only sounds and never leaves.
    MaquetaTest::ArmarEscena();
    auto* e = platform::Object::Create("Escena")->AddComponent<EscenaMinijuego>();
    salidas = e->alSalir.Subscribe([this] { ++alSalir; });
  }
  platform::Subscription salidas;
  int mains = 0, alSalir = 0;
};

TEST_F(CasitaTest, HomeButtonLeavesThroughTheSceneController) {
  JuegoDePrueba& j = Empezar();
  platform::AudioSource* propia = j.object().GetComponents<platform::AudioSource>().front();
  h.Frames(1);
  ASSERT_NE(EscenaMinijuego::Actual(), nullptr);
  platform::Object* casita = EnVista("Casita");
  ASSERT_NE(casita, nullptr);
  ASSERT_TRUE(platform::UiTesting::TapObject(*casita));
  EXPECT_TRUE(propia->isPlaying());  // its own sound
  EXPECT_EQ(alSalir, 1);
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
  EXPECT_TRUE(UI::PantallaCarga::Pasando());
  // A second tap while leaving changes nothing.
  ASSERT_TRUE(platform::UiTesting::TapObject(*casita));
  EXPECT_EQ(alSalir, 1);
  // At most 600 frames, so a change that never ends fails the checks below instead of hanging the
  // run.
  for (int i = 0; i < 600 && UI::PantallaCarga::Pasando(); ++i) h.Frames(1);
  h.Frames(2);
  EXPECT_EQ(mains, 1);
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  // The game belongs to the scene that was left, so its reference must report it dead once the
  // menu has replaced it.
  EXPECT_FALSE(juego.isAlive());
  EXPECT_EQ(platform::UiTesting::FindByPath("UI"), nullptr);
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
