// Canvases that draw into a render target (a camera rendering into a texture), on real pixels
// through the headless GL backend.
#include "platform/testing/gl_fixture.h"
#include "platform/ui/events.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

namespace platform::UiTesting {
namespace {

int gPresses = 0;

class PressCounter : public Component, public PointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { ++gPresses; }
};

class TargetCanvasTest : public Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    InstallUi();
    gPresses = 0;
  }
  // An image of one colour placed by its centre and size, in its canvas's units.
  static Object* Box(const char* name, Object* parent, Vec2 pos, Vec2 size, Color color) {
    Object* o = CreateUiObject(name, parent);
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    o->AddComponent<Image>()->SetColor(color);
    return o;
  }
  // A screen canvas of scale 1 with a raw image over the whole 64 x 64 screen.
  RawImage* ScreenShowing(const Texture& texture) {
    Canvas* screen = Canvas::Create({.name = "Pantalla", .scaleMode = ScaleMode::ConstantPixelSize});
    Object* o = CreateUiObject("Vista", &screen->object());
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto* raw = o->AddComponent<RawImage>();
    raw->SetTexture(texture);
    return raw;
  }
};

TEST_F(TargetCanvasTest, ScaleAndSizeComeFromTheTargetNotTheScreen) {
  RenderTarget rt = RenderTarget::Create(100, 50);
  ASSERT_TRUE(rt);
  Canvas* cam = Canvas::Create({.name = "Camara", .referenceResolution = {200, 100}, .target = rt});
  Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(cam->drawsToTarget());
  EXPECT_FLOAT_EQ(cam->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(cam->size().x, 200);
  EXPECT_FLOAT_EQ(cam->size().y, 100);
  EXPECT_EQ(cam->surfaceSize(), (Vec2{100, 50}));
  // The screen (64 x 64) is not what the canvas follows.
  backend->SetScreenSize(64, 32);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(cam->size().x, 200);
}

TEST_F(TargetCanvasTest, TheTargetIsDrawnBeforeTheScreenSoARawImageShowsThisFrame) {
  RenderTarget rt = RenderTarget::Create(32, 32, {.filter = FilterMode::Point});
  ASSERT_TRUE(rt);
  // Target canvas in design units 320 x 320: its left half red, its right half clear.
  Canvas* cam = Canvas::Create({.name = "Camara", .sortOrder = 50, .referenceResolution = {320, 320}, .target = rt});
  Object* left = Box("izq", &cam->object(), {-80, 0}, {160, 320}, {1, 0, 0, 1});
  ScreenShowing(rt.texture());
  PixelBuffer px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(10, 32), Testing::Red));
  EXPECT_TRUE(Testing::Near(px.At(54, 32), Testing::Black));  // the target's clear shows the screen's black
  // The next frame: the target is cleared and redrawn, the screen follows at once.
  left->GetComponent<Image>()->SetColor({0, 1, 0, 1});
  px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(10, 32), Testing::Green));
  // Straight from the target too (bottom row first).
  PixelBuffer t = rt.ReadPixels();
  EXPECT_TRUE(Testing::Near(t.At(4, 4), Testing::Green));
  EXPECT_EQ(t.At(28, 4).a, 0);
}

TEST_F(TargetCanvasTest, ClearColourAndDisabledCanvasKeepsTheLastPicture) {
  RenderTarget rt = RenderTarget::Create(16, 16);
  ASSERT_TRUE(rt);
  Canvas* cam = Canvas::Create(
      {.name = "Camara", .scaleMode = ScaleMode::ConstantPixelSize, .target = rt, .targetClear = {0, 0, 1, 1}});
  (void)Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(rt.ReadPixels().At(8, 8), Testing::Blue));
  // Disabled: not cleared any more, the picture stays as it was.
  cam->SetEnabled(false);
  rt.Clear({1, 0, 0, 1});
  (void)Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(rt.ReadPixels().At(8, 8), Testing::Red));
  cam->SetEnabled(true);
  (void)Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(rt.ReadPixels().At(8, 8), Testing::Blue));
}

TEST_F(TargetCanvasTest, MasksUseTheTargetsOwnStencil) {
  RenderTarget rt = RenderTarget::Create(32, 32, {.filter = FilterMode::Point});
  ASSERT_TRUE(rt);
  Canvas* cam = Canvas::Create({.name = "Camara", .scaleMode = ScaleMode::ConstantPixelSize, .target = rt});
  Object* mask = Box("mascara", &cam->object(), {0, 0}, {16, 16}, Color::White());
  mask->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Box("hijo", mask, {0, 0}, {32, 32}, {1, 0, 0, 1});
  // A masked screen canvas in the same frame: each keeps to its own stencil.
  Canvas* screen = Canvas::Create({.name = "Pantalla", .scaleMode = ScaleMode::ConstantPixelSize});
  Object* smask = Box("mascara", &screen->object(), {-16, 0}, {32, 64}, Color::White());
  smask->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Box("hijo", smask, {0, 0}, {64, 64}, {0, 1, 0, 1});
  PixelBuffer px = Testing::DrawCanvases();
  PixelBuffer t = rt.ReadPixels();
  EXPECT_TRUE(Testing::Near(t.At(16, 16), Testing::Red));
  EXPECT_TRUE(Testing::Near(t.At(10, 10), Testing::Red));
  EXPECT_EQ(t.At(4, 4).a, 0);  // outside the target's mask
  EXPECT_EQ(t.At(28, 28).a, 0);
  EXPECT_TRUE(Testing::Near(px.At(8, 32), Testing::Green));
  EXPECT_TRUE(Testing::Near(px.At(48, 32), Testing::Black));
}

TEST_F(TargetCanvasTest, TakesNoTouchesEvenAboveTheScreen) {
  RenderTarget rt = RenderTarget::Create(64, 64);
  ASSERT_TRUE(rt);
  Canvas* screen = Canvas::Create({.name = "Pantalla", .scaleMode = ScaleMode::ConstantPixelSize});
  Box("abajo", &screen->object(), {0, 0}, {64, 64}, Color::White())->AddComponent<PressCounter>();
  Canvas* cam =
      Canvas::Create({.name = "Camara", .sortOrder = 100, .scaleMode = ScaleMode::ConstantPixelSize, .target = rt});
  Box("arriba", &cam->object(), {0, 0}, {64, 64}, Color::White())->AddComponent<PressCounter>();
  h.Frames(1);
  UiTesting::Tap({32, 32});
  EXPECT_EQ(gPresses, 1);  // only the screen's image
  ASSERT_EQ(EventSystem::Current()->RaycastAll({32, 32}).size(), 1u);
  EXPECT_EQ(EventSystem::Current()->RaycastAll({32, 32})[0].object->name(), "abajo");
}

TEST_F(TargetCanvasTest, AReleasedTargetDrawsNothingAnywhere) {
  RenderTarget rt = RenderTarget::Create(16, 16);
  ASSERT_TRUE(rt);
  Canvas* cam = Canvas::Create({.name = "Camara", .scaleMode = ScaleMode::ConstantPixelSize, .target = rt});
  Box("todo", &cam->object(), {0, 0}, {200, 200}, {1, 0, 0, 1});
  RenderTarget handle = rt;
  handle.Release();
  PixelBuffer px = Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(px.At(32, 32), Testing::Black));  // not drawn on the screen instead
  // A new target brings it back.
  RenderTarget other = RenderTarget::Create(16, 16);
  ASSERT_TRUE(other);
  cam->SetTarget(other);
  (void)Testing::DrawCanvases();
  EXPECT_TRUE(Testing::Near(other.ReadPixels().At(8, 8), Testing::Red));
}

}  // namespace
}  // namespace platform::UiTesting
