// The headless runner's script language.
#include "app/boot.h"
#include "app/runner.h"
#include "platform/core/device.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/testing/harness.h"

namespace fenlora_app {
namespace {

using RunnerTest = platform::testing::EngineTest;

TEST_F(RunnerTest, BadLinesFailWithTheirLineNumber) {
  struct Case { const char* script; const char* error; };
  const Case cases[] = {
      {"frames 2\nbogus 1\n", "s:2: unknown command \"bogus\""},
      {"# comment\n\nscreen 100\n", "s:3: wrong number of arguments"},
      {"wait abc\n", "s:1: not a number: abc"},
      {"key home\n", "s:1: unknown key: home"},
      {"clock 2026-01-01\n", "s:1: wrong number of arguments"},
  };
  for (const Case& c : cases) {
    Runner r;
    std::string error;
    EXPECT_FALSE(r.RunText(c.script, "s", error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(RunnerTest, SetsDeviceFactsAndAdvancesTheFixedClock) {
  Runner r;
  std::string error;
  ASSERT_TRUE(r.RunText("screen 1080 1920\ndpi 440\nsafe-area 0 10 0 20\nlang pt\nstep 0.02\nwait 0.1\n"
                        "clock 2026-12-27 10:11:12.345\nquit\nframes 100\n",
                        "s", error))
      << error;
  EXPECT_EQ(platform::Device::ScreenWidth(), 1080);
  EXPECT_EQ(platform::Device::Dpi(), 440);
  EXPECT_EQ(platform::Device::SafeArea(), (platform::Rect{0, 10, 1080, 1890}));
  EXPECT_EQ(platform::Device::Language(), "pt");
  EXPECT_EQ(platform::Time::FrameCount(), 5);  // quit stops the script
  EXPECT_EQ(platform::Device::Now().millisecond, 345);
  EXPECT_TRUE(r.QuitRequested());
}

TEST_F(RunnerTest, PointerCoordinatesAreFlippedToBottomLeft) {
  platform::Device::SetScreenSize(100, 200);
  Runner r;
  std::string error;
  ASSERT_TRUE(r.RunText("press 10 20 3\n", "s", error)) << error;
  ASSERT_EQ(platform::Input::TouchCount(), 1);
  EXPECT_EQ(platform::Input::Touches()[0].fingerId, 3);
  EXPECT_EQ(platform::Input::Touches()[0].position, (platform::Vec2{10, 180}));
}

}  // namespace
}  // namespace fenlora_app

namespace fenlora_app {
namespace {

class Named : public platform::Component {};

TEST_F(RunnerTest, DumpListsObjectsWithReadableComponentTypes) {
  platform::Object* root = platform::Object::Create("Raiz");
  platform::Object::Create("Hijo", root)->AddComponent<Named>();
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"Raiz/Hijo\""), std::string::npos);
  EXPECT_NE(dump.find("fenlora_app::(anonymous namespace)::Named"), std::string::npos) << dump;
}

}  // namespace
}  // namespace fenlora_app

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace fenlora_app {
namespace {

TEST_F(RunnerTest, TapObjectClicksAButtonFoundByPathAndDumpShowsItsRect) {
  platform::Device::SetScreenSize(1242, 2688);
  platform::Canvas* canvas = platform::Canvas::Create({.name = "Lienzo"});
  platform::Object* boton = platform::CreateUiObject("Boton", &canvas->object());
  boton->AddComponent<platform::Image>();
  int clicks = 0;
  boton->AddComponent<platform::Button>()->onClick().AddListener([&] { ++clicks; });
  platform::RectOf(boton)->SetSizeDelta({200, 100});
  platform::RectOf(boton)->SetAnchoredPosition({300, 0});
  Runner r;
  std::string error;
  ASSERT_TRUE(r.RunText("frames 1\ntap-object Lienzo/Boton\n", "s", error)) << error;
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(r.RunText("tap-object Lienzo/Nada\n", "s", error));
  EXPECT_EQ(error, "s:1: no object with a rect at Lienzo/Nada");
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"center\": [\n"), std::string::npos);
  EXPECT_NE(dump.find("921"), std::string::npos) << dump;  // 621 + 300 canvas units from the left
}

}  // namespace
}  // namespace fenlora_app

#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/ui.h"

namespace fenlora_app {
namespace {

TEST_F(RunnerTest, DumpShowsASkeletonsDataAndAnimation) {
  platform::InstallUi();
  auto datos = platform::SkeletonData::Parse(
      R"({"name": "prueba", "bones": [{"name": "root"}], "animations": {"idle": {"duration": 2}}})", "prueba");
  ASSERT_TRUE(datos);
  platform::Canvas* canvas = platform::Canvas::Create({.name = "Lienzo"});
  auto* g = platform::SkeletonGraphic::Create(&canvas->object(), datos);
  ASSERT_TRUE(g->animationState()->SetAnimation("idle", true));
  g->animationState()->Update(2.5f);
  std::string dump = DumpTree();
  EXPECT_NE(dump.find("\"skeleton\": {"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"data\": \"prueba\""), std::string::npos);
  EXPECT_NE(dump.find("\"animation\": \"idle\""), std::string::npos);
  EXPECT_NE(dump.find("\"loop\": true"), std::string::npos);
  EXPECT_NE(dump.find("\"time\": 0.5"), std::string::npos);
}

}  // namespace
}  // namespace fenlora_app
