// Shared set-up of the UI tests: a restarted engine, the UI hooks, a known screen.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

namespace platform::UiTesting {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    InstallUi();
    Device::SetScreenSize(1000, 800);
  }
  // A canvas of scale 1: canvas units are screen pixels, 1000 x 800.
  Canvas* PixelCanvas(int sortOrder = 0) {
    return Canvas::Create({.name = "Canvas" + std::to_string(sortOrder),
                           .sortOrder = sortOrder,
                           .scaleMode = ScaleMode::ConstantPixelSize});
  }
  // A UI object placed by anchors, pivot, position and size.
  static RectTransform& Place(Object* o, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchors(aMin, aMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return rt;
  }
  Testing::Harness h;
};

}  // namespace platform::UiTesting
