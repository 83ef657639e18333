// A whole visit played through the headless runner on the real app: the home screen opens the
// colouring game from its icon, the back key brings the child home, and an icon whose game is
// not there yet leaves the home screen working.
#include "app/boot.h"
#include "app/runner.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"

namespace fenlora_app {
namespace {

using VisitaTest = platform::testing::EngineTest;

constexpr const char* Iconos = "Lienzo/Telefono/ZonaSegura/Inicio/";

TEST_F(VisitaTest, IconOpensColouringBackKeyComesHomeAndAMissingGameKeepsTheIconsAlive) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  h.Restart();
  h.LoadScene(std::string(FirstScene));
  Runner r;
  std::string error;
  auto play = [&](const std::string& script) {
    ASSERT_TRUE(r.RunText(script, "visita", error)) << error;
  };

  play("wait 4\ntap-object " + std::string(Iconos) + "IconoColorear\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Colorear");

  play("key back\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");

  play("wait 1\ntap-object " + std::string(Iconos) + "IconoUnicornio\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  EXPECT_TRUE(h.Logged(platform::LogLevel::Error,
                       "[Carga] No empezó la carga de la escena \"Unicornio\": la escena no cambia."));

  play("tap-object " + std::string(Iconos) + "IconoColorear\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Colorear");
  platform::Resources::Reset();
}

}  // namespace
}  // namespace fenlora_app
