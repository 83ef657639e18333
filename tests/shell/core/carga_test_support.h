// Shared by the loading-screen tests: the shell fixture with the UI, tweens, audio and the
// scene change installed, a portrait screen of exactly the reference size (one canvas unit per
// pixel), and two registered scenes: "Main" with a button and a corner element, and "Juego".
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/templates.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/pantalla_carga.h"
#include "shell/core/servicios_carga.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

// The committed asset pack of the source tree.
inline std::filesystem::path PaqueteDelRepo() { return platform::Resources::SourcePack(); }

class CargaTest : public ShellTest {
 protected:
  static constexpr int Ancho = 1242, Alto = 2688;

  CargaTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    platform::Scenes::Register("Main", [this] { ArmarMain(); });
    platform::Scenes::Register("Juego", [this] {
      ++juegos;
      platform::Object::Create("Juego");
    });
    platform::Scenes::Register("Otra", [this] {
      ++otras;
      platform::Object::Create("Otra");
    });
  }
  ~CargaTest() override { platform::Templates::Unregister(UI::PantallaCarga::Plantilla); }

  // The old scene: a full-screen blue background, a 200 x 200 button in the middle and a
  // 100 x 100 element in the bottom-left corner, on a canvas of one unit per pixel.
  void ArmarMain() {
    platform::Canvas* c =
        platform::Canvas::Create({.name = "Viejo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
    platform::Object* fondo = platform::CreateUiObject("Fondo", &c->object());
    platform::RectTransform& rf = platform::EnsureRectTransform(*fondo);
    rf.SetAnchors({0, 0}, {1, 1});
    rf.SetOffsetMin({0, 0});
    rf.SetOffsetMax({0, 0});
    fondo->AddComponent<platform::Image>()->SetColor({0.2f, 0.4f, 0.9f, 1});
    platform::Object* boton = platform::CreateUiObject("Boton", &c->object());
    platform::EnsureRectTransform(*boton).SetSizeDelta({200, 200});
    boton->AddComponent<platform::Image>();
    boton->AddComponent<platform::Button>()->onClick().AddListener([this] { ++clics; });
    platform::Object* esquina = platform::CreateUiObject("Esquina", &c->object());
    platform::RectTransform& re = platform::EnsureRectTransform(*esquina);
    re.SetAnchors({0, 0}, {0, 0});
    re.SetPivot({0, 0});
    re.SetAnchoredPosition({0, 0});
    re.SetSizeDelta({100, 100});
    esquina->AddComponent<platform::Image>();
  }

  // Runs frames until cond holds (checked after each frame); the number of frames, or -1.
  int FramesHasta(const std::function<bool()>& cond, int maximo = 1200) {
    for (int n = 1; n <= maximo; ++n) {
      h.Frames(1);
      if (cond()) return n;
    }
    return -1;
  }

  [[nodiscard]] static platform::Object* Pantalla() { return platform::Object::FindAnywhere("PantallaCarga"); }
  [[nodiscard]] static platform::Object* Parte(std::string_view camino) {
    platform::Object* p = Pantalla();
    return p ? p->Find(camino) : nullptr;
  }
  [[nodiscard]] static platform::RectTransform& Rt(std::string_view camino) {
    platform::Object* o = Parte(camino);
    EXPECT_NE(o, nullptr) << camino;
    return platform::EnsureRectTransform(*o);
  }
  // The cover is complete: the content shows and the load has started.
  [[nodiscard]] static bool Cubierto() {
    platform::Object* c = Parte("Contenido");
    return c && c->activeSelf();
  }

  int juegos = 0, otras = 0, clics = 0;
};

}  // namespace Fenlora::Testing
