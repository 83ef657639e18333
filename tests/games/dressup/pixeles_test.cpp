// The dress-up screens on real pixels through the headless GL backend (621 x 1344): the stripes
// over the background, the zoomed step clipped to the design rectangle, and the white veil.
#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/games/dressup/vestir_test_support.h"

namespace Fenlora::Vestir::Testing {
namespace {

using platform::Color32;
using platform::Testing::Near;

constexpr int AltoVentana = 1344;
const Color32 Piel{255, 220, 196, 255};  // the test body's colour

class PixelesTest : public VestirTest {
 protected:
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
    backend->SetScreenSize(621, AltoVentana);
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }
  // The pixel at (x, y) from the window's top-left.
  static Color32 En(const platform::PixelBuffer& px, int x, int y) { return px.At(x, AltoVentana - 1 - y); }
  static int Brillo(Color32 c) { return c.r + c.g + c.b; }

  platform::Backend* backend = nullptr;
};

TEST_F(PixelesTest, StripesSeventyUnitsWideLightenEveryOtherBandOfTheGradient) {
  Abrir();
  h.Advance(1.5);
  const platform::PixelBuffer px = platform::Testing::DrawCanvases();
  // 70 canvas units are 35 window pixels: bands start at 0, 35, 70, ...; the left margin is clear.
  for (int y : {700, 900}) {
    SCOPED_TRACE(y);
    const Color32 claro = En(px, 17, y), oscuro = En(px, 52, y), otra = En(px, 87, y);
    EXPECT_GT(Brillo(claro), Brillo(oscuro) + 15);
    EXPECT_TRUE(Near(claro, otra, 3));
    EXPECT_TRUE(Near(En(px, 45, y), oscuro, 3));
  }
  // The top of the gradient is lighter than its bottom.
  EXPECT_GT(Brillo(En(px, 52, 150)), Brillo(En(px, 52, 1300)));
}

TEST_F(PixelesTest, TheZoomedStepShowsTheDollOnlyInsideTheDesignRectangle) {
  VestirDePrueba& j = Abrir();
  h.Advance(1.5);
  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_FALSE(Near(En(px, 5, 700), Piel, 10));  // the full doll is well inside
  j.paso = 1;
  j.Ir("paso");
  h.Advance(1.5);
  px = platform::Testing::DrawCanvases();
  // The zoomed body art is wider than the design rectangle: clipped at its left edge (15 px in).
  EXPECT_TRUE(Near(En(px, 25, 700), Piel, 10));
  EXPECT_FALSE(Near(En(px, 5, 700), Piel, 10));
  EXPECT_FALSE(Near(En(px, 610, 700), Piel, 10));
}

TEST_F(PixelesTest, TheVeilCoversTheWholeScreenWhiteAtItsMiddle) {
  VestirDePrueba& j = Abrir();
  h.Advance(1.5);
  j.Fundido(nullptr);
  h.Advance(0.32);
  const platform::PixelBuffer px = platform::Testing::DrawCanvases();
  for (auto [x, y] : {std::pair{5, 5}, std::pair{310, 700}, std::pair{600, 1300}})
    EXPECT_TRUE(Near(En(px, x, y), Color32{255, 255, 255, 255}, 4)) << x << "," << y;
}

}  // namespace
}  // namespace Fenlora::Vestir::Testing
