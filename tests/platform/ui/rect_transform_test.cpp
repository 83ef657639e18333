/*
 * Checks how anchors, pivot, offsets, scale and rotation turn into screen positions, and how the
 * canvas scaler sizes the canvas. Expected values are worked out by hand for a 1000 x 800 canvas
 * with y pointing up, on which one unit is one pixel. World corners are indexed 0 bottom-left, 1
 * top-left, 2 top-right. Nearly all reads follow a change with no frame between, since positions
 * and sizes must be current at once; the size-changed callback is the part that waits for a frame.
 */
#include "platform/ui/rect_transform.h"

#include "tests/platform/ui/ui_fixture.h"

namespace platform::UiTesting {
namespace {

void ExpectNear(Vec3 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

struct RectCase {
  const char* name;
  Vec2 aMin, aMax, pivot, pos, size;
  Vec2 expectBottomLeft, expectTopRight;
};

TEST_F(UiTest, RectCasesInACanvasMatchHandComputedCorners) {
  Canvas* canvas = PixelCanvas();
  // Size is added to the span of the anchors. In the stretched case the width is 1000 - 40 = 960
  // about a centre of 500 - 10 = 490, giving x 10 to 970. In the band case the anchors alone give
  // x 250 to 750, and pivot y 0 makes the height grow upward from 400.
  const RectCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {460, 395}, {560, 445}},
      {"stretched with offsets", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {10, 20}, {970, 760}},
      {"top-left pinned", {0, 1}, {0, 1}, {0, 1}, {94, -304}, {232, 232}, {94, 264}, {326, 496}},
      {"half-width band, pivot bottom-right",
       {.25f, .5f},
       {.75f, .5f},
       {1, 0},
       {0, 0},
       {0, 100},
       {250, 400},
       {750, 500}},
  };
  for (const RectCase& c : cases) {
    Object* o = CreateUiObject(c.name, &canvas->object());
    RectTransform& rt = Place(o, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    auto w = rt.GetWorldCorners();
    ExpectNear(w[0], c.expectBottomLeft, c.name);
    ExpectNear(w[2], c.expectTopRight, c.name);
  }
}

TEST_F(UiTest, OffsetsAndSizeDeltaAgree) {
  Canvas* canvas = PixelCanvas();
  RectTransform& rt = EnsureRectTransform(*CreateUiObject("r", &canvas->object()));
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({30, 40});
  rt.SetOffsetMax({-30, -520});
  // 1000 - 30 - 30 = 940 and 800 - 40 - 520 = 240; the size delta is the same figures minus the
  // full parent size.
  EXPECT_EQ(rt.rect().size(), (Vec2{940, 240}));
  EXPECT_EQ(rt.sizeDelta(), (Vec2{-60, -560}));
  EXPECT_EQ(rt.offsetMin(), (Vec2{30, 40}));
  EXPECT_EQ(rt.offsetMax(), (Vec2{-30, -520}));
  rt.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt.rect().width, 100);
  // Measured inward from the parent's top: the upper edge is 800 - 20 = 780, the lower one 780 -
  // 50 = 730.
  rt.SetInsetAndSizeFromParentEdge(RectEdge::Top, 20, 50);
  auto w = rt.GetWorldCorners();
  EXPECT_NEAR(w[1].y, 780, 1e-3f);
  EXPECT_NEAR(w[0].y, 730, 1e-3f);
}

TEST_F(UiTest, NestedScaleRotationAndMirroringCount) {
  Canvas* canvas = PixelCanvas();
  Object* p = CreateUiObject("p", &canvas->object());
  RectTransform& prt = Place(p, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {400, 200});
  prt.SetLocalScale({2, 2, 1});
  RectTransform& k = Place(CreateUiObject("k", p), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
  auto w = k.GetWorldCorners();
  // The parent's centre is {600, 400} and its doubled size 800 x 400, so its top-right corner is
  // {1000, 600}. The child hangs from that corner, its 50 units doubled to 100.
  ExpectNear(w[0], {900, 500}, "scaled parent, bottom-left");
  ExpectNear(w[2], {1000, 600}, "scaled parent, top-right");
  EXPECT_NEAR(k.lossyScale().x, 2, 1e-6f);

  prt.SetLocalScale({1, 1, 1});
  prt.SetAnchoredPosition({0, 0});
  prt.SetLocalEulerAngles({0, 0, 90});
  RectTransform& r = Place(CreateUiObject("r", p), {1, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {20, 20});
  // The child sits 200 to the right of the parent's centre; a counter-clockwise quarter turn puts
  // it 200 above {500, 400}. Mirroring below puts it 200 to the left instead.
  ExpectNear(r.position(), {500, 600}, "rotated parent");

  prt.SetLocalEulerAngles({0, 0, 0});
  prt.SetLocalScale({-1, 1, 1});
  ExpectNear(r.position(), {300, 400}, "mirrored parent");
}

TEST_F(UiTest, ReadsRightAfterAParentChangeAreCurrent) {
  Canvas* canvas = PixelCanvas();
  RectTransform& p = Place(CreateUiObject("p", &canvas->object()), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 200});
  RectTransform& k = Place(CreateUiObject("k", &p.object()), {0, 0}, {1, 1}, {.5f, .5f}, {}, {-20, -20});
  EXPECT_EQ(k.rect().size(), (Vec2{380, 180}));
  p.SetSizeDelta({600, 300});
  EXPECT_EQ(k.rect().size(), (Vec2{580, 280}));
  p.SetPivot({0, 0});  // pivot keeps the anchored position: the parent moves
  // The parent's bottom-left corner is now at {500, 400}, so the centre of its 600 x 300 rectangle
  // is {500 + 300, 400 + 150}.
  ExpectNear(k.position(), {800, 550}, "after pivot change");
  Device::SetScreenSize(2000, 800);
  ExpectNear(canvas->rectTransform().position(), {1000, 400}, "canvas follows the screen at once");
}

TEST_F(UiTest, SetParentKeepsOrDropsWorldPlacement) {
  Canvas* canvas = PixelCanvas();
  RectTransform& a = Place(CreateUiObject("a", &canvas->object()), {0, 0}, {0, 0}, {.5f, .5f}, {100, 100}, {50, 50});
  RectTransform& b = Place(CreateUiObject("b", &canvas->object()), {1, 1}, {1, 1}, {.5f, .5f}, {-100, -100}, {50, 50});
  a.SetParent(&b, true);
  ExpectNear(a.position(), {100, 100}, "kept world placement");
  // The centre of b is {900, 700}, so its bottom-left corner is {875, 675}, and 100 - 875 = -775.
  // Back under the canvas the same numbers count from {0, 0}.
  EXPECT_NEAR(a.anchoredPosition().x, -775, 1e-3f);  // from b's bottom-left anchor
  a.SetParent(&canvas->rectTransform(), false);
  EXPECT_NEAR(a.anchoredPosition().x, -775, 1e-3f);  // local values kept
  ExpectNear(a.position(), {-775, -575}, "moved with its anchor");
}

TEST_F(UiTest, ScreenPointToLocalPointInvertsTheTransform) {
  Canvas* canvas = PixelCanvas();
  RectTransform& r = Place(CreateUiObject("r", &canvas->object()), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {200, 100});
  r.SetLocalEulerAngles({0, 0, 90});
  r.SetLocalScale({2, 2, 1});
  Vec2 local;
  ASSERT_TRUE(RectUtility::ScreenPointToLocalPoint(r, {500, 600}, local));
  // The point lies 200 above the centre; undoing the quarter turn gives 200 to the right, and
  // undoing the scale gives 100, the right edge.
  EXPECT_NEAR(local.x, 100, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(RectUtility::ContainsScreenPoint(r, {500, 550}));
  EXPECT_FALSE(RectUtility::ContainsScreenPoint(r, {500, 620}));
  r.SetLocalEulerAngles({0, 0, 0});
  r.SetLocalScale({1, 1, 1});
  EXPECT_TRUE(RectUtility::ContainsScreenPoint(r, {600, 450}));  // corner: edges inclusive
  EXPECT_FALSE(RectUtility::ContainsScreenPoint(r, {600.01f, 450}));
  r.SetLocalScale({0, 1, 1});
  // A zero scale cannot be inverted, so the call reports failure instead of a point.
  EXPECT_FALSE(RectUtility::ScreenPointToLocalPoint(r, {500, 400}, local));
}

TEST_F(UiTest, SizeChangeIsAnnouncedAtTheLayoutStep) {
  Canvas* canvas = PixelCanvas();
  RectTransform& r = Place(CreateUiObject("r", &canvas->object()), {0, 0}, {1, 0}, {.5f, .5f}, {}, {0, 10});
  int calls = 0;
  auto sub = r.onSizeChanged().Subscribe([&] { ++calls; });
  h.Frames(1);
  // The first layout counts as a change; the two idle frames after it do not. The width stretches
  // with the canvas, so a wider screen triggers the second call.
  EXPECT_EQ(calls, 1);
  h.Frames(2);
  EXPECT_EQ(calls, 1);
  Device::SetScreenSize(1200, 800);
  h.Frames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(r.rect().width, 1200);
}

struct ScalerCase {
  const char* name;
  int w, h;
  ScreenMatchMode mode;
  Vec2 reference;
  Vec2 expectCanvas;
};

TEST_F(UiTest, ScalerModesOnPortraitLandscapeAndSquareScreens) {
  // Matching width fixes the canvas at 1242 wide: 1242 x 1080 / 1920 = 698.625 high. Expand takes
  // the smaller of the two ratios so that the whole reference fits: for landscape 1920 / 2688 =
  // 0.714 beats 1080 / 1242 = 0.87, and 1080 / 0.714 = 1512.
  const ScalerCase cases[] = {
      {"portrait, match width", 1080, 1920, ScreenMatchMode::MatchWidthOrHeight, {1242, 2688}, {1242, 2208}},
      {"landscape, match width", 1920, 1080, ScreenMatchMode::MatchWidthOrHeight, {1242, 2688}, {1242, 698.625f}},
      {"square, match width", 1000, 1000, ScreenMatchMode::MatchWidthOrHeight, {1242, 2688}, {1242, 1242}},
      {"landscape, fit", 1920, 1080, ScreenMatchMode::Expand, {2688, 1242}, {2688, 1512}},
      {"portrait, fit", 1080, 1920, ScreenMatchMode::Expand, {1242, 2688}, {1512, 2688}},
      {"square, fit", 1000, 1000, ScreenMatchMode::Expand, {1242, 2688}, {2688, 2688}},
  };
  for (const ScalerCase& c : cases) {
    Device::SetScreenSize(c.w, c.h);
    Canvas* canvas = Canvas::Create({.referenceResolution = c.reference, .screenMatchMode = c.mode});
    EXPECT_NEAR(canvas->size().x, c.expectCanvas.x, 0.01f) << c.name;
    EXPECT_NEAR(canvas->size().y, c.expectCanvas.y, 0.01f) << c.name;
    auto w = canvas->rectTransform().GetWorldCorners();
    // The canvas size is in reference units, but its world corners are in screen pixels.
    EXPECT_NEAR(w[2].x, static_cast<float>(c.w), 0.01f) << c.name;
    EXPECT_NEAR(w[2].y, static_cast<float>(c.h), 0.01f) << c.name;
    Object::Destroy(&canvas->object());
    h.Frames(1);
  }
}

TEST_F(UiTest, ReferenceResolutionIsChosenByOrientationAtCreation) {
  Device::SetScreenSize(1920, 1080);
  Canvas* c = Canvas::Create({.referenceResolution = {1242, 2688},
                              .landscapeReferenceResolution = Vec2{2160, 1080},
                              .screenMatchMode = ScreenMatchMode::Expand});
  EXPECT_EQ(c->object().GetComponent<CanvasScaler>()->referenceResolution, (Vec2{2160, 1080}));
  // 1920 / 2160 is the smaller ratio, so the width equals the reference. The portrait reference
  // would give about 4779 here.
  EXPECT_NEAR(c->size().x, 2160, 0.01f);
}

}  // namespace
}  // namespace platform::UiTesting
