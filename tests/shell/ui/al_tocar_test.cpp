// The touch trigger: press, a finger sliding in, the mouse, and the debounce that merges the
// enter and press of one touch.
#include "shell/ui/al_tocar.h"

#include "platform/core/time.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Vec2;
namespace UiTesting = platform::UiTesting;

// Sends simulated finger and mouse events to a touch trigger on an image and counts its firings
// through a subscription. The tests put an event in, run a frame so that it is handled, then read
// the counter. Time is part of the rule: a firing too soon after the last one is swallowed, so
// tests that fire repeatedly let the clock run on between rounds. The last test calls the trigger
// directly to check when it refuses.
class AlTocarTest : public Testing::UiTest {
 protected:
  AlTocarTest() {
    disparador = Imagen("Tecla", {500, 1000}, {200, 200})->object().AddComponent<AlTocar>();
    sub = disparador->alTocar.Subscribe([this] { ++veces; });
  }
  // Runs whole frames until the real-time clock reaches t. The tiny margin keeps rounding in the
  // summed frame times from costing one frame too many.
  void EsperarHasta(double t) {
    while (platform::Time::RealTime() + 1e-9 < t) h.Frames(1);
  }

  static constexpr Vec2 Dentro{500, 1000}, Fuera{100, 100};
  AlTocar* disparador = nullptr;
  int veces = 0;
  // The callback writes to a field of the fixture, so the subscription is held beside that
  // counter.
  platform::Subscription sub;
};

TEST_F(AlTocarTest, TwoTapsCloserThanThePauseFireOnce) {
  struct Caso {
    double separacion;
    int veces;
  };
  // The gap is measured from press to press. 0.2 s still merges the two taps and 0.35 s no longer
  // does, so the pause lies between them.
  for (const Caso& c : {Caso{0.2, 1}, Caso{0.35, 2}, Caso{0.05, 1}, Caso{1.0, 2}}) {
    veces = 0;
    // A quiet second first, or the previous case's last firing could swallow this case's first
    // tap.
    EsperarHasta(platform::Time::RealTime() + 1);
    double inicio = platform::Time::RealTime();
    UiTesting::Press(Dentro);  // enter and press arrive together: one firing
    h.Frames(1);
    UiTesting::Release(Dentro);
    h.Frames(1);
    EsperarHasta(inicio + c.separacion);
    UiTesting::Press(Dentro);
    h.Frames(1);
    UiTesting::Release(Dentro);
    h.Frames(1);
    EXPECT_EQ(veces, c.veces) << c.separacion;
  }
}

TEST_F(AlTocarTest, FingerSlidingInFiresOnlyWithAlDeslizar) {
  for (bool deslizar : {true, false}) {
    veces = 0;
    disparador->alDeslizar = deslizar;
    // The path starts outside, enters, and ends on a second point inside, so moving on within the
    // image must not fire again.
    UiTesting::DragAlong({Fuera, {300, 500}, Dentro, {520, 1010}});
    EXPECT_EQ(veces, deslizar ? 1 : 0) << deslizar;
    h.Advance(1);
  }
}

TEST_F(AlTocarTest, MouseEnteringFiresOnlyWithTheButtonHeld) {
  UiTesting::Move(Fuera, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Move(Dentro, platform::MousePointerId);
  h.Frames(1);
  EXPECT_EQ(veces, 0);
  UiTesting::Move(Fuera, platform::MousePointerId);
  h.Frames(1);
  // The press lands outside and fires nothing by itself; it only makes the next entry count.
  UiTesting::Press(Fuera, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Move(Dentro, platform::MousePointerId);
  h.Frames(1);
  EXPECT_EQ(veces, 1);
  UiTesting::Release(Dentro, platform::MousePointerId);
  h.Frames(1);
}

TEST_F(AlTocarTest, MouseClickFiresOnce) {
  UiTesting::Move(Dentro, platform::MousePointerId);
  h.Frames(1);
  UiTesting::Tap(Dentro, platform::MousePointerId);
  EXPECT_EQ(veces, 1);
}

TEST_F(AlTocarTest, ActivarIsIgnoredWhileDisabledOrInactive) {
  // Each condition is tried alone: first a disabled component on an active object, then an enabled
  // one on an inactive object.
  disparador->SetEnabled(false);
  disparador->Activar();
  disparador->SetEnabled(true);
  disparador->object().SetActive(false);
  disparador->Activar();
  EXPECT_EQ(veces, 0);
  EXPECT_EQ(disparador->ultimo, -10);  // an ignored call leaves the clock of the last firing
  disparador->object().SetActive(true);
  disparador->Activar();
  EXPECT_EQ(veces, 1);
  EXPECT_DOUBLE_EQ(disparador->ultimo, platform::Time::RealTime());
}

}  // namespace
}  // namespace Fenlora::UI
