// The two fitters: a fixed design size scaled into its parent, and a panel kept to the safe area.
#include "platform/core/device.h"
#include "shell/ui/escalar_diseno.h"
#include "shell/ui/safe_area_fitter.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

// Tries two components on live UI objects: one scales a fixed 892 by 1841 panel into its parent,
// the other turns the device's safe area into anchors. The tests build an object, add the
// component, then compare its transform and the sizes the component recorded. The table tests read
// the result straight after AddComponent, so the first fit must not need a frame; the tests of
// later changes run frames to let the component notice them. A parent or screen without area must
// leave the panel as it was.
class EscalarDisenoTest : public Testing::UiTest {
 protected:
  // A parent of the given size and, under it, a design panel that starts at scale 0.7.
  EscalarDiseno* Panel(Vec2 padre) {
    platform::Object* p = platform::CreateUiObject("Padre", &lienzo->object());
    platform::EnsureRectTransform(*p).SetSizeDelta(padre);
    platform::Object* obj = platform::CreateUiObject("Diseno", p);
    auto& rt = platform::EnsureRectTransform(*obj);
    // The 0.7 scale, corner anchors and offset position are all values that a fit overwrites. That
    // is how the cases that must leave the panel alone can be told from those that fitted. They
    // are set before the component is added, because the fit happens at that moment.
    rt.SetLocalScale({0.7f, 0.7f, 1});
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({30, 40});
    return obj->AddComponent<EscalarDiseno>();
  }
};

TEST_F(EscalarDisenoTest, FitsTheDesignIntoTheParentWithACap) {
  struct Caso {
    Vec2 padre;
    float escala;  // negative: untouched
  };
  // The expected scale is the smaller of width / 892 and height / 1841, held to at most 3. For
  // 1784 by 1841 the ratios are 2 and 1, so 1 wins; for 4000 by 10000 they are about 4.48 and
  // 5.43, so the cap applies. 2676 by 5523 reaches exactly 3 on both axes, the edge of the cap.
  const Caso casos[] = {
      {{1784, 1841}, 1},                        // height decides
      {{892, 1841}, 1},   {{446, 3000}, 0.5f},  // width decides
      {{4000, 10000}, 3},                       // capped, not 4.48
      {{2676, 5523}, 3},  {{0, 1841}, -1},      // no area: left alone
      {{892, 0}, -1},     {{-10, 100}, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.padre.x << "x" << c.padre.y);
    EscalarDiseno* panel = Panel(c.padre);
    RectTransform& rt = *platform::RectOf(&panel->object());
    EXPECT_FLOAT_EQ(panel->tamanoPadre.x, c.padre.x);  // recorded even when it cannot fit
    if (c.escala < 0) {
      EXPECT_FLOAT_EQ(rt.localScale().x, 0.7f);
      EXPECT_EQ(rt.anchoredPosition(), (Vec2{30, 40}));
    } else {
      EXPECT_FLOAT_EQ(rt.localScale().x, c.escala);
      EXPECT_FLOAT_EQ(rt.localScale().y, c.escala);
      EXPECT_FLOAT_EQ(rt.localScale().z, 1);
      EXPECT_EQ(rt.anchorMin(), (Vec2{0.5f, 0.5f}));
      EXPECT_EQ(rt.anchorMax(), (Vec2{0.5f, 0.5f}));
      EXPECT_EQ(rt.pivot(), (Vec2{0.5f, 0.5f}));
      // The size stays at the design's own measure, since the fit works through the scale alone
      // and layout inside the panel keeps its units.
      EXPECT_EQ(rt.sizeDelta(), (Vec2{892, 1841}));
      EXPECT_EQ(rt.anchoredPosition(), (Vec2{0, 0}));
    }
    // Destroying the parent takes the panel with it, and the frame lets the removal finish before
    // the next case builds a new pair.
    platform::Object::Destroy(panel->object().parent());
    h.Frames(1);
  }
}

TEST_F(EscalarDisenoTest, RefitsOnlyAfterTheParentSizeChanges) {
  EscalarDiseno* panel = Panel({892, 1841});
  RectTransform& rt = *platform::RectOf(&panel->object());
  h.Frames(2);
  // 0.25 is a scale that no fit here would produce, so a component that refitted on each frame
  // would overwrite it and be caught.
  rt.SetLocalScale({0.25f, 0.25f, 1});  // someone else's scale stays while the parent holds still
  h.Frames(2);
  EXPECT_FLOAT_EQ(rt.localScale().x, 0.25f);
  // The ratios become 1784 / 892 = 2 and 920.5 / 1841 = 0.5, so this time the height decides.
  platform::RectOf(panel->object().parent())->SetSizeDelta({1784, 920.5f});
  h.Frames(1);
  EXPECT_FLOAT_EQ(rt.localScale().x, 0.5f);
  EXPECT_EQ(panel->tamanoPadre, (Vec2{1784, 920.5f}));
}

TEST_F(EscalarDisenoTest, ParentThatIsNoRectangleLeavesThePanel) {
  // Both objects are made with the plain Create, not CreateUiObject, so the parent has a transform
  // but no rectangle to measure.
  platform::Object* plano = platform::Object::Create("Plano");
  platform::Object* obj = platform::Object::Create("Diseno", plano);
  obj->transform().SetLocalScale({0.7f, 0.7f, 1});
  obj->AddComponent<EscalarDiseno>();
  h.Frames(1);
  EXPECT_FLOAT_EQ(obj->transform().localScale().x, 0.7f);
}

class SafeAreaFitterTest : public Testing::UiTest {};

TEST_F(SafeAreaFitterTest, AnchorsFollowTheSafeArea) {
  struct Caso {
    int w, h;
    Rect area;  // empty: the whole screen
    Vec2 min, max;
  };
  // Each anchor is an edge of the area divided by the screen size. An area from y = 100 with
  // height 1800 on a screen 2000 tall gives 100 / 2000 = 0.05 and 1900 / 2000 = 0.95. The
  // landscape case does the same on x: 80 / 2000 = 0.04 and 1920 / 2000 = 0.96.
  const Caso casos[] = {
      {1000, 2000, {}, {0, 0}, {1, 1}},
      {1000, 2000, {0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
      {1000, 2000, {0, 0, 1000, 1880}, {0, 0}, {1, 0.94f}},
      {2000, 1000, {80, 0, 1840, 1000}, {0.04f, 0}, {0.96f, 1}},
      {1242, 2688, {0, 102, 1242, 2454}, {0, 102.f / 2688}, {1, 2556.f / 2688}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.area.y);
    platform::Device::SetScreenSize(c.w, c.h);
    platform::Device::SetSafeArea(c.area);
    h.Frames(1);  // the canvas follows the screen
    platform::Object* obj = platform::CreateUiObject("ZonaSegura", &lienzo->object());
    auto* fitter = obj->AddComponent<SafeAreaFitter>();
    RectTransform& rt = *platform::RectOf(obj);
    EXPECT_NEAR(rt.anchorMin().x, c.min.x, 1e-6);
    EXPECT_NEAR(rt.anchorMin().y, c.min.y, 1e-6);
    EXPECT_NEAR(rt.anchorMax().x, c.max.x, 1e-6);
    EXPECT_NEAR(rt.anchorMax().y, c.max.y, 1e-6);
    // The anchors carry the whole area, so the offsets must be zero; any remainder would push the
    // panel's edges past the safe area or short of it.
    EXPECT_EQ(rt.offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{0, 0}));
    // Compared with what the device reports and not with the case's own area, because an empty
    // area there stands for the whole screen.
    EXPECT_EQ(fitter->appliedArea, platform::Device::SafeArea());
    EXPECT_EQ(fitter->appliedScreen, (SafeAreaFitter::Pantalla{c.w, c.h}));
    // On the full-screen canvas the panel covers exactly the safe area, in pixels.
    h.Frames(1);
    // Corners 0 and 2 are diagonal opposites, the lowest and highest x and y, so these two are
    // enough to fix the rectangle.
    auto esquinas = rt.GetWorldCorners();
    Rect area = platform::Device::SafeArea();
    EXPECT_NEAR(esquinas[0].x, area.x, 1e-2);
    EXPECT_NEAR(esquinas[0].y, area.y, 1e-2);
    EXPECT_NEAR(esquinas[2].x, area.xMax(), 1e-2);
    EXPECT_NEAR(esquinas[2].y, area.yMax(), 1e-2);
    platform::Object::Destroy(obj);
    h.Frames(1);
  }
}

TEST_F(SafeAreaFitterTest, FollowsChangesOfTheSafeAreaAndTheScreen) {
  platform::Object* obj = platform::CreateUiObject("ZonaSegura", &lienzo->object());
  obj->AddComponent<SafeAreaFitter>();
  RectTransform& rt = *platform::RectOf(obj);
  // The expected values rest on a starting screen 2000 tall: 200 / 2000 = 0.1 and 1800 / 2000 =
  // 0.9.
  platform::Device::SetSafeArea({0, 200, 1000, 1600});
  h.Frames(1);
  EXPECT_NEAR(rt.anchorMin().y, 0.1f, 1e-6);
  EXPECT_NEAR(rt.anchorMax().y, 0.9f, 1e-6);
  // Only the screen changes here, so watching the area alone would miss it. The new anchors are
  // 200 / 4000 = 0.05 and, on x, 1000 / 2000 = 0.5.
  platform::Device::SetScreenSize(2000, 4000);  // same safe area in pixels, larger screen
  h.Frames(1);
  EXPECT_NEAR(rt.anchorMin().y, 0.05f, 1e-6);
  EXPECT_NEAR(rt.anchorMax().x, 0.5f, 1e-6);
}

TEST_F(SafeAreaFitterTest, ScreenWithoutSizeLeavesThePanel) {
  // The screen is emptied before the component exists, so neither the first fit nor the explicit
  // Apply has a size to divide by. Both must leave the anchors set below.
  platform::Device::SetScreenSize(0, 0);
  platform::Object* obj = platform::CreateUiObject("ZonaSegura", &lienzo->object());
  RectTransform& rt = platform::EnsureRectTransform(*obj);
  rt.SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
  auto* fitter = obj->AddComponent<SafeAreaFitter>();
  fitter->Apply();
  EXPECT_EQ(rt.anchorMin(), (Vec2{0.2f, 0.2f}));
  EXPECT_EQ(fitter->appliedScreen, (SafeAreaFitter::Pantalla{0, 0}));
}

}  // namespace
}  // namespace Fenlora::UI
