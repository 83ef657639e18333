/*
 * Steps a simulated screen and clock frame by frame, then compares the resulting positions and
 * sizes with values from closed formulas or plain arithmetic. The scroll tests share a fixture
 * with one tall content in a small view and move it by velocity, spring, pointer, wheel or code.
 * The layout tests build their own objects on a 1000 x 800 canvas. Layout and scrolling are worked
 * out while frames run, so the tests set values first, step with h.Frames, and then read.
 */
#include <cmath>

#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_testing.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform::UiTesting {
namespace {

// The view is centred on the screen, covering x 300 to 700 and y 150 to 650. The content hangs
// from its top edge, so anchored y is the distance scrolled: 0 at the top, 10000 - 500 = 9500 at
// the bottom. Values outside that range are overscroll.
class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    canvas = PixelCanvas();
    Object* view = CreateUiObject("view", &canvas->object());
    Place(view, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {400, 500});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    Object* c = CreateUiObject("content", view);
    content = &Place(c, {0, 1}, {1, 1}, {.5f, 1}, {}, {0, 10000});
    scroll->SetContent(content);
    scroll->horizontal = false;
    h.SetStep(1.0 / 60.0);
  }
  Canvas* canvas = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

// Starts mid range: even undamped, one second at 1000 units/s ends at 6000, short of 9500, so the
// elastic pull stays out of the result.
TEST_F(ScrollTest, InertiaDecaysGeometricallyLikeTheClosedForm) {
  content->SetAnchoredPosition({0, 5000});
  h.Frames(1);
  scroll->SetVelocity({0, 1000});
  const float dt = 1.0f / 60.0f, rate = scroll->decelerationRate;
  float expectPos = 5000, v = 1000;
  for (int n = 1; n <= 60; ++n) {
    h.Frames(1);
    // The velocity decays before it moves the content, so the first step already covers v0 * q *
    // dt; swapping the two lines would lose the factor q of the closed form.
    v *= std::pow(rate, dt);
    expectPos += v * dt;
  }
  // Closed form: v_n = v0 r^(n dt); position = p0 + sum of v_k dt (a geometric series).
  float q = std::pow(rate, dt);
  float closed = 5000 + 1000 * dt * q * (1 - std::pow(q, 60.0f)) / (1 - q);
  EXPECT_NEAR(expectPos, closed, 0.01f);
  EXPECT_NEAR(content->anchoredPosition().y, closed, 0.05f);
  EXPECT_NEAR(scroll->velocity().y, 1000 * std::pow(rate, 1.0f), 0.05f);
}

// From rest, a critically damped spring follows x0 (1 + wt) e^(-wt). The 0.6 tolerance leaves room
// for moving in whole frames.
TEST_F(ScrollTest, ElasticReturnFollowsACriticallyDampedSpring) {
  content->SetAnchoredPosition({0, -100});  // 100 units pulled down past the top edge
  const float omega = 2.0f / scroll->elasticity;
  for (int n = 1; n <= 18; ++n) {
    h.Frames(1);
    float t = static_cast<float>(n) / 60.0f;
    float expected = -100 * (1 + omega * t) * std::exp(-omega * t);
    EXPECT_NEAR(content->anchoredPosition().y, expected, 0.6f) << "frame " << n;
  }
  h.Frames(120);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
  EXPECT_EQ(scroll->velocity().y, 0);
}

// The press lands at the centre of the view. The first move only starts the drag, so just the last
// 100 of the 200 px count.
TEST_F(ScrollTest, DragMovesContentWithRubberBandPastTheEdge) {
  h.Frames(1);
  UiTesting::Press({500, 400});
  h.Frames(1);
  UiTesting::Move({500, 300});  // the drag begins here: the finger's start point for the content
  h.Frames(1);
  UiTesting::Move({500, 200});
  h.Frames(1);
  EXPECT_TRUE(scroll->dragging());
  // 100 px pulled down past the top edge, held back by the rubber band.
  float expected = -ScrollRect::RubberDelta(100, 500);
  EXPECT_NEAR(content->anchoredPosition().y, expected, 1e-3f);
  UiTesting::Release({500, 200});
  h.Frames(200);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollTest, MouseWheelOverTheViewScrollsBySensitivityAndElsewhereDoesNothing) {
  content->SetAnchoredPosition({0, 5000});
  scroll->scrollSensitivity = 20;
  h.Frames(1);
  Vec2 centre = UiTesting::ScreenCenter(scroll->object());
  RawInput wheel{RawInputKind::Scroll, MousePointerId, centre};
  wheel.scroll = {0, -3};  // three steps towards the user: content moves up
  Input::Push(wheel);
  h.Frames(1);
  // -3 steps times a sensitivity of 20 move the content up 60 units: 5000 + 60.
  EXPECT_NEAR(content->anchoredPosition().y, 5060, 0.01f);
  EXPECT_EQ(Input::MouseScrollDelta(), (Vec2{0, -3}));
  wheel.position = {1, 1};  // outside the view
  Input::Push(wheel);
  h.Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 5060, 0.01f);
}

// Normalized 1 is the top and 0 the bottom, so 0 maps to the full range of 9500. The setter acts
// at once, without a frame.
TEST_F(ScrollTest, NormalizedPositionAndCodePlacementWithoutElasticPull) {
  h.Frames(1);
  scroll->SetVerticalNormalizedPosition(0);  // bottom
  EXPECT_NEAR(content->anchoredPosition().y, 9500, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
  scroll->SetContentPosition({0, -50});  // past the edge, held this frame
  h.Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, -50, 1e-4f);
  // Clamped has no spring: one frame takes the content from -50 straight to 0.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  h.Frames(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-4f);
}

// ---- layout ----

struct GroupCase {
  const char* name;
  bool vertical;
  RectOffset padding;
  float spacing;
  // Expansion along the group's own axis; the test always turns it on for the other axis.
  bool forceExpandMain;
  TextAnchor alignment;
  std::vector<Vec2> expectPositions;  // anchored positions of the three children (pivot centre)
  std::vector<Vec2> expectSizes;
};

TEST_F(UiTest, LayoutGroupsPlaceChildrenLikeTheTable) {
  // Positions count from the top left corner of a 300 x 400 parent, with y negative downwards.
  // Padded: the first centre is 20 + 25 = 45 down, the next 50 + 5 further. Centred: 400 - 150 =
  // 250 is free and half goes above, so 125 + 25 = 150. Right aligned: the last child ends at 300
  // - 10 = 290, so its centre is 265.
  const GroupCase cases[] = {
      {"vertical, padded",
       true,
       {10, 10, 20, 20},
       5,
       false,
       TextAnchor::UpperLeft,
       {{150, -45}, {150, -100}, {150, -155}},
       {{280, 50}, {280, 50}, {280, 50}}},
      {"vertical, centred",
       true,
       {},
       0,
       false,
       TextAnchor::MiddleCenter,
       {{150, -150}, {150, -200}, {150, -250}},
       {{300, 50}, {300, 50}, {300, 50}}},
      {"vertical, expanded",
       true,
       {},
       0,
       true,
       TextAnchor::UpperLeft,
       {{150, -66.6667f}, {150, -200}, {150, -333.333f}},
       {{300, 133.333f}, {300, 133.333f}, {300, 133.333f}}},
      {"horizontal, expanded",
       false,
       {},
       0,
       true,
       TextAnchor::UpperLeft,
       {{50, -200}, {150, -200}, {250, -200}},
       {{100, 400}, {100, 400}, {100, 400}}},
      {"horizontal, right aligned",
       false,
       {0, 10, 0, 0},
       10,
       false,
       TextAnchor::UpperRight,
       {{145, -200}, {205, -200}, {265, -200}},
       {{50, 400}, {50, 400}, {50, 400}}},
  };
  Canvas* canvas = PixelCanvas();
  for (const GroupCase& c : cases) {
    Object* parent = CreateUiObject(c.name, &canvas->object());
    Place(parent, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {300, 400});
    // The branches give sibling pointer types; casting one to the base gives the conditional
    // operator a common type.
    HorizontalOrVerticalLayoutGroup* g =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(parent->AddComponent<VerticalLayoutGroup>())
                   : parent->AddComponent<HorizontalLayoutGroup>();
    g->SetPadding(c.padding);
    g->SetSpacing(c.spacing);
    g->SetChildAlignment(c.alignment);
    // The arguments are width, then height, so the main axis flag goes second for a vertical group
    // and first for a horizontal one.
    g->SetChildForceExpand(c.vertical ? true : c.forceExpandMain, c.vertical ? c.forceExpandMain : true);
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
      Object* k = CreateUiObject("k" + std::to_string(i), parent);
      auto* le = k->AddComponent<LayoutElement>();
      le->SetPreferredWidth(50);
      le->SetPreferredHeight(50);
      kids.push_back(&EnsureRectTransform(*k));
    }
    h.Frames(1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(kids[i]->anchoredPosition().x, c.expectPositions[i].x, 1e-3f) << c.name << " " << i;
      EXPECT_NEAR(kids[i]->anchoredPosition().y, c.expectPositions[i].y, 1e-3f) << c.name << " " << i;
      EXPECT_NEAR(kids[i]->rect().width, c.expectSizes[i].x, 1e-3f) << c.name << " " << i;
      EXPECT_NEAR(kids[i]->rect().height, c.expectSizes[i].y, 1e-3f) << c.name << " " << i;
    }
    parent->SetActive(false);
  }
}

TEST_F(UiTest, GridWithFixedColumnsAndAContentSizeFitter) {
  Canvas* canvas = PixelCanvas();
  Object* grid = CreateUiObject("grid", &canvas->object());
  // Stretched over the canvas width with no height of its own, so the height checked below has to
  // come from the fitter.
  Place(grid, {0, 1}, {1, 1}, {.5f, 1}, {}, {0, 0});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->SetCellSize({100, 100});
  g->SetSpacing({10, 10});
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  g->SetConstraintCount(3);
  g->SetPadding({5, 5, 20, 30});
  auto* fitter = grid->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<RectTransform*> cells;
  cells.reserve(5);
  for (int i = 0; i < 5; ++i) cells.push_back(&EnsureRectTransform(*CreateUiObject("c", grid)));
  h.Frames(1);
  EXPECT_NEAR(EnsureRectTransform(*grid).rect().height, 20 + 30 + 2 * 100 + 10, 1e-3f);
  for (int i = 0; i < 5; ++i) {
    // The pitch is 100 + 10 and the centre lies half a cell in. Cell 4 is in column 1, row 1: x =
    // 5 + 110 + 50 = 165, y = -(20 + 110 + 50) = -180.
    EXPECT_NEAR(cells[i]->anchoredPosition().x, 5 + 110 * (i % 3) + 50, 1e-3f) << i;
    const int row = i / 3;
    EXPECT_NEAR(cells[i]->anchoredPosition().y, -(20 + 110 * row + 50), 1e-3f) << i;
  }
  // Inactive children take no cell: three remain, which is one row without a gap, 150 high.
  cells[4]->object().SetActive(false);
  cells[3]->object().SetActive(false);
  h.Frames(2);
  EXPECT_NEAR(EnsureRectTransform(*grid).rect().height, 20 + 30 + 100, 1e-3f);
  // Read only after the two frames above, so that the relayout they caused is not counted.
  auto runs = canvas->layoutRuns();
  h.Frames(5);
  EXPECT_EQ(canvas->layoutRuns(), runs);  // nothing changed: no layout
}

TEST_F(UiTest, AspectRatioFitterModes) {
  Canvas* canvas = PixelCanvas();  // 1000 x 800
  struct Case {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vec2 expect;
  } cases[] = {
      {AspectRatioFitter::AspectMode::EnvelopeParent, 2, {1600, 800}},
      {AspectRatioFitter::AspectMode::FitInParent, 2, {1000, 500}},
      {AspectRatioFitter::AspectMode::WidthControlsHeight, 1.5f, {300, 200}},
      {AspectRatioFitter::AspectMode::HeightControlsWidth, 0.5f, {100, 200}},
  };
  // Enveloping 1000 x 800 at ratio 2: a width of 1000 gives a height of only 500, so the height of
  // 800 leads and the width becomes 1600. Fitting takes the other choice, 1000 x 500. The last two
  // modes keep one side of the 300 x 200 start size: 300 / 1.5 = 200 and 200 * 0.5 = 100.
  for (const Case& c : cases) {
    Object* o = CreateUiObject("f", &canvas->object());
    Place(o, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {300, 200});
    auto* f = o->AddComponent<AspectRatioFitter>();
    f->SetAspectMode(c.mode);
    f->SetAspectRatio(c.ratio);
    h.Frames(1);
    EXPECT_NEAR(EnsureRectTransform(*o).rect().width, c.expect.x, 1e-3f);
    EXPECT_NEAR(EnsureRectTransform(*o).rect().height, c.expect.y, 1e-3f);
  }
}

}  // namespace
}  // namespace platform::UiTesting

namespace platform::UiTesting {
namespace {

TEST_F(ScrollTest, ADragStartedOnAButtonScrollsAndCancelsTheClick) {
  Object* b = CreateUiObject("button", &content->object());
  Place(b, {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -1150}, {200, 200});  // screen y 500..300 at the start
  b->AddComponent<Image>();
  int clicks = 0;
  b->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
  // The view's top is at screen y 650, so the content's top is now at 1650 and the button's at
  // 1650 - 1150 = 500.
  content->SetAnchoredPosition({0, 1000});
  // With inertia on, the release speed could carry the content past the 1080 checked below.
  scroll->inertia = false;
  h.Frames(1);
  // If the press missed the button, the zero clicks below would prove nothing.
  ASSERT_EQ(EventSystem::RaycastTop({500, 400}), b);
  UiTesting::DragAlong({{500, 400}, {500, 420}, {500, 460}, {500, 500}});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(content->anchoredPosition().y, 1080, 1e-3f);  // the 80 px after the drag began
  UiTesting::Tap(UiTesting::ScreenCenter(*b));
  EXPECT_EQ(clicks, 1);  // a plain tap still clicks
}

}  // namespace
}  // namespace platform::UiTesting

namespace platform::UiTesting {
namespace {

TEST_F(ScrollTest, ContentShrunkByItsLayoutSpringsBackIntoBounds) {
  auto* list = content->object().AddComponent<VerticalLayoutGroup>();
  // The group sets the widths while the rows keep their own height of 1000, so ten rows make
  // 10000.
  list->SetChildControlSize(true, false);
  content->object().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<Object*> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(CreateUiObject("row", &content->object()));
    EnsureRectTransform(*rows.back()).SetSizeDelta({0, 1000});
  }
  h.Frames(2);
  ASSERT_NEAR(content->rect().height, 10000, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0);
  h.Frames(10);
  ASSERT_NEAR(content->anchoredPosition().y, 9500, 1e-2f);
  // One row is left, so the scroll range shrinks to 1000 - 500 = 500 and the content at 9500 has
  // to come back to that new bottom.
  for (int i = 1; i < 10; ++i) Object::Destroy(rows[static_cast<std::size_t>(i)]);
  h.Frames(120);
  EXPECT_NEAR(content->rect().height, 1000, 1e-3f);
  EXPECT_NEAR(content->anchoredPosition().y, 500, 0.01f);
}

}  // namespace
}  // namespace platform::UiTesting
