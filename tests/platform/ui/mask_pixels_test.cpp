// Masks checked on real pixels through the headless GL backend.
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"

namespace platform::UiTesting {
namespace {

class MaskPixelsTest : public Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so without this check the
    // canvas would be set up although the test is being skipped.
    if (IsSkipped()) return;
    InstallUi();
    canvas = Canvas::Create({.name = "C", .scaleMode = ScaleMode::ConstantPixelSize});
  }
  // The anchors keep their defaults, so pos is an offset from the parent's centre.
  static Object* Box(const char* name, Object* parent, Vec2 pos, Vec2 size, Color color) {
    Object* o = CreateUiObject(name, parent);
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    o->AddComponent<Image>()->SetColor(color);
    return o;
  }
  PixelBuffer Draw() { return platform::Testing::DrawCanvases(); }
  Canvas* canvas = nullptr;
};

TEST_F(MaskPixelsTest, ImageMaskShowsChildrenOnlyInsideAndCanHideItself) {
  Object* mask = Box("mask", &canvas->object(), {0, 0}, {32, 32}, Color::White());
  auto* m = mask->AddComponent<Mask>();
  Box("child", mask, {0, 0}, {64, 64}, {1, 0, 0, 1});
  PixelBuffer px = Draw();
  // The mask covers 16 to 48 on both axes. The child is larger, so 8 and 60 are black because of
  // the mask alone.
  EXPECT_TRUE(Testing::Near(px.At(32, 32), Testing::Red));
  EXPECT_TRUE(Testing::Near(px.At(20, 20), Testing::Red));
  EXPECT_TRUE(Testing::Near(px.At(8, 8), Testing::Black));  // outside the mask
  EXPECT_TRUE(Testing::Near(px.At(60, 32), Testing::Black));
  m->SetShowMaskGraphic(false);
  // Blue, so that a mask graphic drawn by mistake would show against the black; with the child
  // destroyed nothing else can colour the pixel.
  mask->GetComponent<Image>()->SetColor({0, 0, 1, 1});
  Object::Destroy(mask->child(0));
  h.Frames(1);
  px = Draw();
  EXPECT_TRUE(Testing::Near(px.At(32, 32), Testing::Black));  // hidden mask graphic draws nothing
}

TEST_F(MaskPixelsTest, RectMaskClipsWithAScissor) {
  Object* clip = CreateUiObject("clip", &canvas->object());
  RectTransform& rt = EnsureRectTransform(*clip);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({16, 64});
  clip->AddComponent<RectMask2D>();
  // The child is centred on the clip at x 8 and spans -24 to 40, so x 24 would be green without
  // the clip, which ends at 16.
  Box("child", clip, {0, 0}, {64, 64}, {0, 1, 0, 1});
  PixelBuffer px = Draw();
  EXPECT_TRUE(Testing::Near(px.At(8, 32), Testing::Green));
  EXPECT_TRUE(Testing::Near(px.At(24, 32), Testing::Black));
}

}  // namespace
}  // namespace platform::UiTesting
