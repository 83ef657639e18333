// Shared by the UI kit tests: the shell fixture with the UI, tweens and audio installed, a
// 1000 x 2000 screen and one overlay canvas at scale 1 (canvas units are screen pixels).
#pragma once
#include "platform/audio/audio.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

class UiTest : public ShellTest {
 protected:
  static constexpr int Ancho = 1000, Alto = 2000;

  UiTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    lienzo = platform::Canvas::Create({.name = "Lienzo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  }

  // A touch-catching image of size at a centre position (canvas units from the bottom left).
  platform::Image* Imagen(const char* nombre, platform::Vec2 centro, platform::Vec2 tamano,
                          platform::Object* padre = nullptr) {
    platform::Object* obj = platform::CreateUiObject(nombre, padre ? padre : &lienzo->object());
    auto& rt = platform::EnsureRectTransform(*obj);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta(tamano);
    rt.SetAnchoredPosition(centro);
    return obj->AddComponent<platform::Image>();
  }

  platform::Canvas* lienzo = nullptr;
};

}  // namespace Fenlora::Testing
