// The press squash and release bounce, on plain and mirrored buttons, and the rest scale
// restored when the button is hidden mid-squash.
#include "shell/ui/boton_rebote.h"

#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Vec3;
namespace UiTesting = platform::UiTesting;

// Checks the scale animation of a button: a press shrinks each axis to 0.92 and a release springs
// it back to 1, with each axis keeping its sign so that mirrored buttons stay mirrored. The tests
// build a button at a given scale, press at its centre on the screen, let the clock run past the
// animation, then compare. Hiding the button halfway must restore its rest scale at once, and a
// press must win over other animations on the same button.
class BotonReboteTest : public Testing::UiTest {
 protected:
  BotonRebote* Boton(Vec3 escala) {
    platform::Image* img = Imagen("Boton", {500, 1000}, {200, 100});
    // Set before the component is added, so that the mirrored scale is already there when the
    // component first looks at it.
    img->transform().SetLocalScale(escala);
    return img->object().AddComponent<BotonRebote>();
  }
};

void ExpectScale(Vec3 a, Vec3 b) {
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_FLOAT_EQ(a.z, b.z);
}

TEST_F(BotonReboteTest, SquashesAndSpringsBackKeepingTheSigns) {
  struct Caso {
    Vec3 inicial, apretada, suelta;
  };
  // Only signs survive a press: a button starting at (-2, 2, 1) shrinks to (-0.92, 0.92, 0.92) and
  // then rests at (-1, 1, 1).
  const Caso casos[] = {
      {{1, 1, 1}, {0.92f, 0.92f, 0.92f}, {1, 1, 1}},    {{-1, 1, 1}, {-0.92f, 0.92f, 0.92f}, {-1, 1, 1}},
      {{1, -1, 1}, {0.92f, -0.92f, 0.92f}, {1, -1, 1}}, {{-1, -1, 1}, {-0.92f, -0.92f, 0.92f}, {-1, -1, 1}},
      {{-2, 2, 1}, {-0.92f, 0.92f, 0.92f}, {-1, 1, 1}},  // the rest is the signs, not the old size
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(::testing::Message() << c.inicial.x << "," << c.inicial.y);
    BotonRebote* boton = Boton(c.inicial);
    platform::Vec2 centro = UiTesting::ScreenCenter(boton->object());
    UiTesting::Press(centro);
    // One frame handles the press and must already show movement; advancing by the full duration
    // after it then guarantees the end of the squash.
    h.Frames(1);
    EXPECT_LT(std::fabs(boton->transform().localScale().x), std::fabs(c.inicial.x));  // moving
    h.Advance(BotonRebote::SegundosApretar);
    ExpectScale(boton->transform().localScale(), c.apretada);
    UiTesting::Release(centro);
    h.Frames(1);
    h.Advance(BotonRebote::SegundosSoltar);
    ExpectScale(boton->transform().localScale(), c.suelta);
    boton->object().SetActive(false);  // out of the way of the next case
    h.Frames(1);
  }
}

TEST_F(BotonReboteTest, ReleaseBouncesPastRestWithOutBack) {
  BotonRebote* boton = Boton({1, 1, 1});
  platform::Vec2 centro = UiTesting::ScreenCenter(boton->object());
  UiTesting::Press(centro);
  h.Advance(0.1);
  UiTesting::Release(centro);
  // The end value alone cannot show a bounce, so the largest scale of all the frames is kept. The
  // 20 frames must also be enough for the button to settle at 1.
  float mayor = 0;
  for (int i = 0; i < 20; ++i) {
    h.Frames(1);
    mayor = std::max(mayor, boton->transform().localScale().x);
  }
  EXPECT_GT(mayor, 1.0f);
  EXPECT_FLOAT_EQ(boton->transform().localScale().x, 1.0f);
}

TEST_F(BotonReboteTest, ZeroScaleAxisKeepsTheSignSeenBefore) {
  BotonRebote* boton = Boton({-1, 1, 1});
  ExpectScale(boton->Signo(), {-1, 1, 1});
  // Zero has no sign, so x keeps its earlier -1 and y its 1. The next scale has no zero axis, so
  // all the signs are read anew and the sizes are dropped.
  boton->transform().SetLocalScale({0, 0, 1});
  ExpectScale(boton->Signo(), {-1, 1, 1});
  boton->transform().SetLocalScale({3, -0.5f, 7});
  ExpectScale(boton->Signo(), {1, -1, 1});
}

TEST_F(BotonReboteTest, HiddenMidSquashComesBackAtRest) {
  for (Vec3 inicial : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}}) {
    BotonRebote* boton = Boton(inicial);
    UiTesting::Press(UiTesting::ScreenCenter(boton->object()));
    h.Frames(2);
    ASSERT_LT(std::fabs(boton->transform().localScale().x), 1.0f);
    // No frame runs before the checks below, so the rest scale has to come back as part of the
    // deactivation itself.
    boton->object().SetActive(false);
    ExpectScale(boton->transform().localScale(), inicial);  // at once
    EXPECT_FALSE(platform::Tweens::IsTweening(&boton->transform()));
    // An animation still running would go on changing the hidden button's scale during this time.
    h.Advance(0.3);
    ExpectScale(boton->transform().localScale(), inicial);
    boton->object().SetActive(true);
    ExpectScale(boton->transform().localScale(), inicial);
    // Lifts the finger that is still down from the start of the case, so the next case begins with
    // a fresh press.
    UiTesting::Release(UiTesting::ScreenCenter(boton->object()));
    h.Frames(1);
    boton->object().SetActive(false);  // out of the way of the next case
    h.Frames(1);
  }
}

TEST_F(BotonReboteTest, PressStopsOtherTweensOnTheButton) {
  BotonRebote* boton = Boton({1, 1, 1});
  // An endless pulse, as buttons that invite a tap have.
  platform::Tweens::Scale(boton->transform(), 1.1f, 0.5f).SetLoops(-1, platform::LoopKind::Yoyo).SetRealTime();
  h.Advance(0.2);
  UiTesting::Press(UiTesting::ScreenCenter(boton->object()));
  // Long enough that a surviving pulse would have pulled the scale away from the squashed value.
  h.Advance(0.5);
  ExpectScale(boton->transform().localScale(), {0.92f, 0.92f, 0.92f});
}

}  // namespace
}  // namespace Fenlora::UI
