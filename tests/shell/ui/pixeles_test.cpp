// The rounded panel and the stand-in home scene on real pixels through the headless GL backend.
#include <cstdlib>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "shell/ui/formas_una.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Color32;
using platform::Testing::Near;

class PixelesTest : public Testing::UiTest {
 protected:
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }
  static platform::PixelBuffer Dibujar() { return platform::Testing::DrawCanvases(); }
  platform::Backend* backend = nullptr;
};

TEST_F(PixelesTest, SlicedRoundedPanelHasCornersOfTheWantedRadius) {
  backend->SetScreenSize(200, 200);
  h.Frames(1);
  // A 160 x 120 panel centred at (100, 100): x 20..180, y 40..160, corners of radius 40.
  platform::Image* panel = Imagen("Panel", {100, 100}, {160, 120});
  panel->SetSprite(Unas::FormasUna::Redondo());
  panel->SetType(platform::Image::Type::Sliced);
  panel->SetPixelsPerUnitMultiplier(Unas::FormasUna::Multiplicador(40));
  platform::PixelBuffer px = Dibujar();
  constexpr Color32 Blanco{255, 255, 255, 255}, Negro{0, 0, 0, 255};
  struct Caso {
    int x, y;
    Color32 color;
  };
  for (const Caso& c : {Caso{100, 100, Blanco}, Caso{22, 100, Blanco}, Caso{100, 42, Blanco}, Caso{178, 158, Negro},
                        Caso{21, 41, Negro}, Caso{27, 47, Negro},      // outside the corner's arc
                        Caso{37, 57, Blanco},                          // inside it
                        Caso{10, 100, Negro}, Caso{100, 170, Negro}})  // outside the panel
    EXPECT_TRUE(Near(px.At(c.x, c.y), c.color, 8)) << c.x << "," << c.y;
}

}  // namespace
}  // namespace Fenlora::UI
