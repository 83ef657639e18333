/*
 * Runs UI tweens on one object's rectangle, image and group, checking them halfway, after the end,
 * and when the object is destroyed.
 */
#include "platform/ui/ui_tweens.h"

#include "tests/platform/ui/ui_fixture.h"

namespace platform::UiTesting {
namespace {

class UiTweensTest : public UiTest {
 protected:
  UiTweensTest() { InstallTweens(); }
};

TEST_F(UiTweensTest, ShortcutsDriveRectGraphicAndGroupValues) {
  Canvas* c = PixelCanvas();
  Object* o = CreateUiObject("o", &c->object());
  RectTransform& rt = EnsureRectTransform(*o);
  auto* img = o->AddComponent<Image>();
  auto* group = o->AddComponent<CanvasGroup>();
  UiTweens::MoveAnchored(rt, {100, 50}, 0.5f).SetEase(Ease::Linear);
  UiTweens::SizeDelta(rt, {200, 200}, 0.5f).SetEase(Ease::Linear);
  UiTweens::Fade(*img, 0, 0.5f).SetEase(Ease::Linear);
  UiTweens::Fade(*group, 0.5f, 0.5f).SetEase(Ease::Linear);
  h.Advance(0.25);
  // Halfway through 0.5 s, a linear move from 0 to 100 stands at 50; the width, from 100 to 200,
  // at 150.
  EXPECT_NEAR(rt.anchoredPosition().x, 50, 1.0f);
  EXPECT_NEAR(rt.sizeDelta().x, 150, 1.0f);
  EXPECT_NEAR(img->color().a, 0.5f, 0.02f);
  h.Advance(0.5);
  EXPECT_EQ(rt.anchoredPosition(), (Vec2{100, 50}));
  EXPECT_EQ(img->color().a, 0);
  EXPECT_EQ(group->alpha(), 0.5f);
  // Lasts a full second, so two frames after the destruction it cannot have ended by itself.
  Tween move = UiTweens::MoveAnchoredX(rt, 0, 1);
  EXPECT_TRUE(Tweens::IsTweening(static_cast<const Transform*>(&rt)));
  Object::Destroy(o);
  h.Frames(2);
  EXPECT_FALSE(move.IsActive());  // destroying the object killed it
}

}  // namespace
}  // namespace platform::UiTesting
