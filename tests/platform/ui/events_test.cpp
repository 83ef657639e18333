/*
 * Drives injected touches and mouse input through the UI event system and checks which objects are
 * told what, and in what order. Box builds an image with a Recorder, whose handlers append to a
 * shared log; the tests then act at screen points and read that log, or query the raycasts
 * directly. A frame has to run before the first input, because the EventSystem comes into being
 * during a frame. Press, Move and Release are followed by a frame before their effects are read,
 * while Tap and DragAlong are read at once.
 */
#include "platform/ui/events.h"

#include "tests/platform/ui/ui_fixture.h"

namespace platform::UiTesting {
namespace {

// Both recorder classes append here in arrival order, so one comparison checks ordering across
// several objects. It outlives each test, hence the clear in the fixture's constructor.
std::vector<std::string> gLog;

// Logs every pointer event it gets as "kind:object".
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }

 private:
  void Note(const char* kind) { gLog.push_back(std::string(kind) + ":" + object().name()); }
};

// Kept apart from Recorder, which Box adds to everything it builds: an object without drag
// handlers lets a drag pass up to a parent that has them.
class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { gLog.push_back("begin:" + object().name()); }
  void OnDrag(PointerEventData&) override { gLog.push_back("drag:" + object().name()); }
  void OnEndDrag(PointerEventData&) override { gLog.push_back("end:" + object().name()); }
};

class EventsTest : public UiTest {
 protected:
  EventsTest() {
    gLog.clear();
    canvas = PixelCanvas();
  }
  // A recorded image of 100 x 100 centred at screen point c.
  Image* Box(const std::string& name, Vec2 c, Object* parent = nullptr) {
    Object* o = CreateUiObject(name, parent ? parent : &canvas->object());
    // The anchors sit at the parent's centre, so the anchored position is the target point minus
    // that centre: {300, 400} on the canvas centred at {500, 400} becomes {-200, 0}. This relies
    // on one canvas unit being one pixel and on an unscaled, unrotated parent.
    Vec2 origin = UiTesting::ScreenCenter(parent ? *parent : canvas->object());
    Place(o, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, c - origin, {100, 100});
    o->AddComponent<Recorder>();
    return o->AddComponent<Image>();
  }
  // Ignores order and repeats; tests that care about those compare or count gLog itself.
  bool Logged(const std::string& s) const { return std::find(gLog.begin(), gLog.end(), s) != gLog.end(); }
  Canvas* canvas = nullptr;
};

TEST_F(EventsTest, TapGivesEnterBeforePressThenReleaseClickAndExit) {
  Box("a", {500, 400});
  h.Frames(1);
  UiTesting::Tap({500, 400});
  // A lifted touch no longer hovers, so exit closes the sequence; the mouse test expects
  // otherwise.
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter:a", "down:a", "up:a", "click:a", "exit:a"}));
  EXPECT_EQ(Input::TouchCount(), 1);  // the injected touch shows in polling too (ended this frame)
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
}

TEST_F(EventsTest, ReleaseGoesToThePressedObjectWhereverTheFingerLifts) {
  Box("a", {300, 400});
  Box("b", {700, 400});
  h.Frames(1);
  UiTesting::Press({300, 400});
  h.Frames(1);
  // Box a covers x 250 to 350 and b 650 to 750, so this move leaves a and lands on b. A click
  // needs press and release on the same object, so neither gets one.
  UiTesting::Move({700, 400});
  h.Frames(1);
  UiTesting::Release({700, 400});
  h.Frames(1);
  EXPECT_TRUE(Logged("up:a"));
  EXPECT_FALSE(Logged("click:a"));
  EXPECT_FALSE(Logged("up:b"));
  EXPECT_FALSE(Logged("click:b"));
  EXPECT_TRUE(Logged("enter:b"));  // hover follows the finger
}

TEST_F(EventsTest, ADragBubblesToTheEnclosingHandlerAndCancelsTheClick) {
  Image* list = Box("list", {500, 400});
  list->rectTransform().SetSizeDelta({600, 600});
  list->object().AddComponent<DragRecorder>();
  Box("button", {500, 400}, &list->object());
  h.Frames(1);
  // The list covers y 100 to 700 and the button 350 to 450, so the path never leaves the list.
  // Three moves yield two drags: the first step, 5 pixels, gives none. Once the drag begins, the
  // button gets its up early and no click follows.
  UiTesting::DragAlong({{500, 400}, {500, 405}, {500, 430}, {500, 460}});
  // The finger leaves the button (y 460) before the last drag; the list keeps the drag.
  std::vector<std::string> expected{"enter:button", "enter:list",  "down:button", "begin:list", "up:button",
                                    "drag:list",    "exit:button", "drag:list",   "end:list",   "exit:list"};
  EXPECT_EQ(gLog, expected);
}

TEST_F(EventsTest, AtMostOneDragPerPointerPerFrame) {
  Image* a = Box("a", {500, 400});
  a->object().AddComponent<DragRecorder>();
  h.Frames(1);
  UiTesting::Press({500, 400});
  h.Frames(1);
  // Five moves, x 510 to 550, arrive within one frame and merge into a single drag; the pointer
  // still ends at the last position.
  for (int i = 1; i <= 5; ++i) UiTesting::Move({500.f + 10.f * static_cast<float>(i), 400});
  h.Frames(1);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "drag:a"), 1);
  EXPECT_NEAR(EventSystem::Current()->Pointer(0)->position.x, 550, 1e-4f);
}

TEST_F(EventsTest, TransparentImagesCatchAndScaleZeroIsNotHit) {
  Box("back", {500, 400});
  Image* front = Box("front", {500, 400});
  front->SetColor(Color::Clear());
  h.Frames(1);
  UiTesting::Tap({500, 400});
  EXPECT_TRUE(Logged("click:front"));
  EXPECT_FALSE(Logged("click:back"));
  // Without this, click:front from the first tap would fail the last check.
  gLog.clear();
  front->rectTransform().SetLocalScale({0, 1, 1});
  h.Frames(1);
  UiTesting::Tap({500, 400});
  EXPECT_TRUE(Logged("click:back"));
  EXPECT_FALSE(Logged("click:front"));
}

TEST_F(EventsTest, CanvasGroupsAndRaycastFlagsHideFromHitTests) {
  Box("back", {500, 400});
  Object* group = CreateUiObject("group", &canvas->object());
  group->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Box("front", {500, 400}, group);
  h.Frames(1);
  EXPECT_EQ(EventSystem::RaycastTop({500, 400})->name(), "back");
  // No frame runs between the flag changes and the queries: a raycast sees the current flags.
  group->GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
  EXPECT_EQ(EventSystem::RaycastTop({500, 400})->name(), "front");
  group->child(0)->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastTop({500, 400})->name(), "back");
}

TEST_F(EventsTest, TopmostBySortOrderThenHierarchyAndMasksClipHits) {
  Box("first", {500, 400});
  Canvas* over = PixelCanvas(10);
  Object* o = CreateUiObject("over", &over->object());
  // Covers x 475 to 525, so x 540 misses it and hits first, which reaches 550.
  Place(o, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {50, 50});
  o->AddComponent<Image>();
  h.Frames(1);
  EXPECT_EQ(EventSystem::RaycastTop({500, 400})->name(), "over");
  EXPECT_EQ(EventSystem::RaycastTop({540, 400})->name(), "first");
  EXPECT_EQ(EventSystem::RaycastAll({500, 400}).size(), 2u);

  Object* clip = CreateUiObject("clip", &canvas->object());
  Place(clip, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, 120});
  clip->AddComponent<RectMask2D>();
  // The image covers x 100 to 200 and the clip 0 to 120: x 110 is in both, x 130 only in the
  // image.
  Box("inside", {150, 100}, clip);
  ASSERT_NE(EventSystem::RaycastTop({110, 100}), nullptr);
  EXPECT_EQ(EventSystem::RaycastTop({110, 100})->name(), "inside");
  EXPECT_EQ(EventSystem::RaycastTop({130, 100}), nullptr);  // outside the clip
}

TEST_F(EventsTest, HoverIsReEvaluatedUnderAStillFinger) {
  Image* a = Box("a", {500, 400});
  h.Frames(1);
  UiTesting::Press({500, 400});
  h.Frames(1);
  EXPECT_TRUE(Logged("enter:a"));
  // Moves the image's centre to x 800 while the finger stays at 500. The release still goes to the
  // pressed object, but it is no longer under the finger, so there is no click.
  a->rectTransform().SetAnchoredPosition({300, 0});
  h.Frames(1);
  EXPECT_TRUE(Logged("exit:a"));
  UiTesting::Release({500, 400});
  h.Frames(1);
  EXPECT_TRUE(Logged("up:a"));
  EXPECT_FALSE(Logged("click:a"));
}

TEST_F(EventsTest, MouseHasItsOwnIdAndKeepsHoverAfterRelease) {
  Box("a", {500, 400});
  h.Frames(1);
  UiTesting::Move({500, 400}, MousePointerId);
  h.Frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"enter:a"}));
  UiTesting::Tap({500, 400}, MousePointerId);
  EXPECT_TRUE(Logged("click:a"));
  EXPECT_FALSE(Logged("exit:a"));
  EXPECT_TRUE(Input::MouseReleasedThisFrame());
}

TEST_F(EventsTest, ButtonsClickWhileInteractableAndListenersCanBeRemoved) {
  Image* img = Box("b", {500, 400});
  auto* button = img->object().AddComponent<Button>();
  int clicks = 0;
  int id = button->onClick().AddListener([&] { ++clicks; });
  h.Frames(1);
  UiTesting::Tap({500, 400});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  UiTesting::Tap({500, 400});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  // A group on the button's own object disables it, although the button itself is interactable
  // again.
  img->object().AddComponent<CanvasGroup>()->SetInteractable(false);
  UiTesting::Tap({500, 400});
  EXPECT_EQ(clicks, 1);
  img->object().GetComponent<CanvasGroup>()->SetInteractable(true);
  button->onClick().RemoveListener(id);
  UiTesting::Tap({500, 400});
  EXPECT_EQ(clicks, 0 + 1);
  // The target is found by its path from the canvas down. The result is true even with no listener
  // left.
  EXPECT_TRUE(UiTesting::TapObject("Canvas0/b"));
}

TEST_F(EventsTest, EventTriggersCallDownUpAndExitListeners) {
  Image* img = Box("t", {500, 400});
  auto* trigger = img->object().AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { seen.push_back("down"); });
  trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { seen.push_back("up"); });
  trigger->AddListener(EventTriggerType::PointerExit, [&](PointerEventData&) { seen.push_back("exit"); });
  h.Frames(1);
  UiTesting::Tap({500, 400});
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "exit"}));
}

TEST_F(EventsTest, AnEventSystemIsCreatedWhenTheSceneHasNone) {
  EXPECT_EQ(EventSystem::Current(), nullptr);
  h.Frames(1);
  ASSERT_NE(EventSystem::Current(), nullptr);
  EXPECT_EQ(EventSystem::Current()->object().name(), "EventSystem");
}

TEST_F(EventsTest, RectInCanvasReadsCanvasUnits) {
  Device::SetScreenSize(1080, 1920);
  Canvas* c = Canvas::Create({.name = "Scaled"});
  Object* o = CreateUiObject("panel", &c->object());
  Place(o, {0, 1}, {0, 1}, {0, 1}, {94, -304}, {232, 232});
  // The canvas is 1242 units wide on 1080 pixels, hence 1242 x 1920 / 1080 = 2208 units high. The
  // centre is {210, 1788} in canvas units; in pixels its x would be about 183.
  auto r = UiTesting::RectInCanvas(*o);
  EXPECT_NEAR(r.center.x, 94 + 116, 1e-2f);
  EXPECT_NEAR(r.center.y, 2208 - 304 - 116, 1e-2f);
  EXPECT_NEAR(r.size.x, 232, 1e-2f);
}

}  // namespace
}  // namespace platform::UiTesting
