// The snowboard game played through the headless runner on the real app: from its home icon, taps,
// a hold and a swipe in the run, the avalanche catching her, the result, Retry, and home again.
#include "app/boot.h"
#include "app/runner.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui_testing.h"

namespace fenlora_app {
namespace {

using SnowboardVisitaTest = platform::testing::EngineTest;

constexpr const char* Vista = "UI/ZonaSegura/Vista/";

TEST_F(SnowboardVisitaTest, FromTheIconThroughARunToTheResultRetryAndHome) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  h.Restart();
  h.LoadScene(FirstScene);
  Runner r;
  std::string error;
  auto play = [&](const std::string& script) {
    ASSERT_TRUE(r.RunText(script, "snowboard", error)) << error;
  };

  play("seed 5\nwait 4\ntap-object Lienzo/Telefono/ZonaSegura/Inicio/IconoSnowboard\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Snowboard");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo/Princesa"), nullptr);

  // A tap, a hold through the fall, and a swipe down.
  play("tap 621 1500\nwait 0.5\npress 621 1500\nwait 1.2\nrelease\nwait 1\n"
       "press 621 1500\nframes 2\nmove 621 1400\nframes 1\nmove 621 1200\nframes 1\nrelease\n");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo"), nullptr);

  // Left alone, she runs into obstacles until the avalanche catches her.
  for (int i = 0; i < 30 && !platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"); ++i)
    play("wait 5\n");
  ASSERT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"), nullptr);
  EXPECT_GT(platform::Preferences::GetInt("snowboard-record", 0), 0);

  play("wait 1\ntap-object " + std::string(Vista) + "Area/Juego/Panel/Reintentar\nwait 1\n");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo/Princesa"), nullptr);
  EXPECT_EQ(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"), nullptr);

  play("tap-object " + std::string(Vista) + "Casita\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  platform::Resources::Reset();
}

}  // namespace
}  // namespace fenlora_app
