// The canvas on screen: touches through the UI's event system, strokes ended by release, cancel,
// pause, focus loss and disabling, and the once-per-frame upload checked on real GL pixels.
#include "colouring/lienzo_pintura.h"

#include "platform/core/device.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/colouring/fixtures.h"

namespace Fenlora::Colorear {
namespace {

using platform::Color32;
using platform::Vec2;
namespace UiTesting = platform::UiTesting;

// The tests never pick a colour, so this is what a fresh LienzoPintura paints with; Blanco is what
// an unpainted pixel holds.
constexpr Color32 Rojo{237, 28, 36, 255};
constexpr Color32 Blanco{255, 255, 255, 255};

// Puts one LienzoPintura on a UI canvas with its corner away from the screen origin, so a test
// that mixes up screen points and canvas pixels fails. Touches enter as screen points through
// UiTesting; results are read from the component's pixel buffer and from the log of stroke events.
class Lienzo : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that call, so it has to be checked here before
    // anything below runs.
    if (IsSkipped()) return;
    platform::Device::SetScreenSize(1000, 800);
    // Constant pixel size keeps one canvas unit equal to one screen pixel, which the plain offset
    // of 100 used by the tests depends on.
    auto* canvas = platform::Canvas::Create({.name = "C", .scaleMode = platform::ScaleMode::ConstantPixelSize});
    platform::Object* o = platform::CreateUiObject("Pintura", &canvas->object());
    auto& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({100, 100});
    rt.SetSizeDelta({200, 100});  // canvas pixel (x, y) is under screen (100 + x, 100 + y)
    lienzo = o->AddComponent<LienzoPintura>();
    // Logs true when a stroke starts and false when it ends, so a missing or doubled end shows up
    // as a wrong sequence.
    sub = lienzo->alTrazar.Subscribe([this](bool b) { trazos.push_back(b); });
    // A vertical line at column 120 splits the canvas in two zones.
    platform::PixelBuffer arte{200, 100, std::vector<Color32>(200 * 100)};
    for (int y = 0; y < 100; ++y) arte.pixels[y * 200 + 120] = {0, 0, 0, 255};
    // Art, canvas and drawing rectangle are all 200 x 100, so column 120 of the art is also column
    // 120 of the canvas.
    lienzo->Abrir(platform::Texture::Create(arte), "", 200, 100, {0, 0, 200, 100});
    h.Frames(1);
  }
  // Row 0 is the bottom row. The width 200 is written in, so this only fits canvases opened at
  // that width, and nothing checks the range.
  Color32 Px(int x, int y) const { return lienzo->pixeles[static_cast<std::size_t>(y) * 200 + x]; }

  LienzoPintura* lienzo = nullptr;
  std::vector<bool> trazos;
  platform::Subscription sub;
};

TEST_F(Lienzo, FingerPaintsFromItsFirstMoveAndReleaseEndsTheStroke) {
  EXPECT_TRUE(lienzo->imagen);
  EXPECT_EQ(lienzo->imagen->texture(), lienzo->textura);
  // Screen (130, 150) less the corner (100, 100) is pixel (30, 50), which is already red one frame
  // later, before any move.
  UiTesting::Press({130, 150});
  h.Frames(1);
  EXPECT_EQ(Px(30, 50), Rojo);
  UiTesting::Move({133, 150});  // below the drag threshold: still a stroke segment
  h.Frames(1);
  EXPECT_FLOAT_EQ(lienzo->ultimo.x, 33.0f);
  UiTesting::Move({170, 150});
  h.Frames(1);
  EXPECT_EQ(Px(70, 50), Rojo);
  UiTesting::Release({170, 150});
  h.Frames(1);
  EXPECT_EQ(trazos, (std::vector<bool>{true, false}));
  EXPECT_FALSE(lienzo->Trazando());
}

TEST_F(Lienzo, UploadMirrorsThePixelsOncePerFrame) {
  lienzo->herramienta = Herramienta::Cubeta;
  // Press and release arrive with no frame between them, and the fill must still reach the texture
  // in the single frame that follows.
  UiTesting::Press({110, 110});
  UiTesting::Release({110, 110});
  h.Frames(1);
  EXPECT_FALSE(lienzo->sucio);
  const platform::PixelBuffer subido = lienzo->textura.ReadPixels();
  ASSERT_EQ(subido.width, 200);
  EXPECT_EQ(subido.pixels, lienzo->pixeles);
  EXPECT_EQ(subido.At(10, 10), Rojo);
  // Column 150 lies beyond the line at 120, so the fill from column 10 must not reach it.
  EXPECT_EQ(subido.At(150, 10), Blanco);
}

TEST_F(Lienzo, TouchJustOutsidePaintsAtTheEdgeFarOutsideIsIgnored) {
  Vec2 p;
  EXPECT_TRUE(lienzo->APixel({95, 150}, p));  // 2.5 % outside on the left
  EXPECT_EQ(p.x, 0.0f);
  // 11 pixels out is 5.5 % of the width and is refused, while 4 % is accepted below, so the limit
  // lies between the two.
  EXPECT_FALSE(lienzo->APixel({89, 150}, p));
  EXPECT_TRUE(lienzo->APixel({100 + 200 * 1.04f, 100 + 100 * 1.04f}, p));
  // The far edge clamps to 199.98 rather than 200, so truncating it gives column 199, still inside
  // the row.
  EXPECT_FLOAT_EQ(p.x, 0.9999f * 200);
  UiTesting::Press({110, 150});
  h.Frames(1);
  UiTesting::Move({400, 150});  // far out: ignored, the stroke keeps its last point
  h.Frames(1);
  EXPECT_FLOAT_EQ(lienzo->ultimo.x, 10.0f);
  EXPECT_TRUE(lienzo->Trazando());
  UiTesting::Release({400, 150});
  h.Frames(1);
  EXPECT_FALSE(lienzo->Trazando());
}

TEST_F(Lienzo, StrokeStaysInItsZoneAndASecondFingerIsIgnored) {
  // That is about 8.9 pixels: pressed at column 115 the brush would reach past 123, so only the
  // zone limit keeps columns 121 and up white.
  lienzo->herramienta = Herramienta::Rodillo;  // radius 34 x 200 / 768
  UiTesting::Press({215, 150}, 0);
  h.Frames(1);
  // The second finger lands at column 180, in the right zone, so any paint from it would show in
  // the white check below.
  UiTesting::Press({280, 150}, 1);
  h.Frames(1);
  UiTesting::Move({290, 160}, 1);
  h.Frames(1);
  UiTesting::Release({290, 160}, 1);
  h.Frames(1);
  EXPECT_TRUE(lienzo->Trazando());
  EXPECT_EQ(Px(110, 50), Rojo);
  EXPECT_EQ(Px(120, 50), Rojo);  // the line belongs to the left zone
  for (int y = 0; y < 100; ++y)
    for (int x = 121; x < 200; ++x) ASSERT_EQ(Px(x, y), Blanco);
  UiTesting::Release({215, 150}, 0);
  h.Frames(1);
  EXPECT_EQ(trazos, (std::vector<bool>{true, false}));
}

// A lost release never blocks painting.
TEST_F(Lienzo, CancelPauseFocusLossAndDisablingEndTheStroke) {
  UiTesting::Press({130, 150});
  h.Frames(1);
  UiTesting::Cancel({130, 150});
  h.Frames(1);
  EXPECT_FALSE(lienzo->Trazando());
  int n = 0;
  // Disabling must stay last, since the component is not enabled again for another round.
  for (const auto& fin : std::vector<std::function<void()>>{[] { platform::Device::RaisePause(true); },
                                                            [] { platform::Device::RaiseFocus(false); },
                                                            [this] { lienzo->SetEnabled(false); }}) {
    UiTesting::Press({130 + 10.0f * n, 150}, 2 + n);
    h.Frames(1);
    ASSERT_TRUE(lienzo->Trazando()) << n;
    fin();
    // Checked with no frame in between: each of these must end the stroke at once.
    EXPECT_FALSE(lienzo->Trazando()) << n;
    platform::Device::RaisePause(false);
    platform::Device::RaiseFocus(true);
    // The late release clears the pointer before the next round and must not log a second false.
    UiTesting::Release({130 + 10.0f * n, 150}, 2 + n);
    h.Frames(1);
    ++n;
  }
  // Four pairs: the cancel, then pause, focus loss and disabling.
  EXPECT_EQ(trazos, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(Lienzo, ThumbnailLoadsAsATextureAndDestroyReleasesTheCanvasTexture) {
  lienzo->Abrir(platform::Texture::Create(Testing::Arte({"#."})), "nube", 200, 100, {0, 0, 200, 100});
  lienzo->Presionar({50, 50}, 0);
  lienzo->Soltar(0);
  ASSERT_TRUE(lienzo->Guardar());
  auto mini = LienzoPintura::CargarMiniatura("nube");
  ASSERT_TRUE(mini);
  // The thumbnail is 256 x 400 although the canvas here is 200 x 100, so its size does not follow
  // the canvas.
  EXPECT_EQ(mini->width(), 256);
  EXPECT_EQ(mini->height(), 400);
  EXPECT_FALSE(LienzoPintura::CargarMiniatura("otra"));
  // This handle is taken before the component is destroyed, so the texture's state can still be
  // asked for afterwards.
  platform::Texture t = lienzo->textura;
  platform::Object::Destroy(&lienzo->object());
  h.Frames(1);
  EXPECT_TRUE(t.released());
}

}  // namespace
}  // namespace Fenlora::Colorear
