/*
 * Turns the device's safe area into anchors. Apply stores the area and screen size it used, and
 * OnUpdate compares them with the current ones each time, so the layout is written again only
 * after a real change.
 */
#include "shell/ui/safe_area_fitter.h"

#include "platform/core/device.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {
namespace {

bool Igual(const platform::Rect& a, const platform::Rect& b) {
  return platform::Approximately(a.x, b.x) && platform::Approximately(a.y, b.y) &&
         platform::Approximately(a.width, b.width) && platform::Approximately(a.height, b.height);
}

}  // namespace

void SafeAreaFitter::Apply() {
  int w = platform::Device::ScreenWidth(), h = platform::Device::ScreenHeight();
  // Avoids dividing by zero. Nothing is recorded here, so OnUpdate fits the panel once the screen
  // gets a size.
  if (w <= 0 || h <= 0) return;
  platform::Rect area = platform::Device::SafeArea();
  appliedArea = area;
  appliedScreen = {w, h};
  auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  // On a 1000 by 2000 screen, an area at y 100 with height 1800 gives vertical anchors 0.05 and
  // 0.95.
  rt.SetAnchors({area.x / fw, area.y / fh}, {(area.x + area.width) / fw, (area.y + area.height) / fh});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

void SafeAreaFitter::OnUpdate() {
  Pantalla pantalla{platform::Device::ScreenWidth(), platform::Device::ScreenHeight()};
  if (!(pantalla == appliedScreen) || !Igual(platform::Device::SafeArea(), appliedArea)) Apply();
}

}  // namespace Fenlora::UI
