// Shared by the settings window tests: the shell with UI, tweens, audio, ads and wallpapers
// installed, the committed asset pack mounted and a portrait phone screen at canvas scale 1.
#pragma once
#include <string>

#include "platform/audio/audio.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/anuncios.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

class VentanaTest : public ShellTest {
 protected:
  static constexpr int Ancho = 1242, Alto = 2688;

  VentanaTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    EXPECT_TRUE(platform::Resources::Mount(FENLORA_PACK));
  }

  // Opens the window and runs its first frame.
  Config::VentanaConfiguracion* Abrir() {
    Config::VentanaConfiguracion::Abrir();
    h.Frames(1);
    return Config::VentanaConfiguracion::Abierta();
  }

  // An object of the open window's panel by its path below "Panel".
  static platform::Object* Del(std::string_view ruta) {
    Config::VentanaConfiguracion* v = Config::VentanaConfiguracion::Abierta();
    if (!v) return nullptr;
    platform::Object* panel = v->object().Find("Capa/ZonaSegura/Panel");
    if (!panel || ruta.empty()) return panel;
    return panel->Find(ruta);
  }
  static platform::RectTransform& R(std::string_view ruta) {
    platform::Object* o = Del(ruta);
    EXPECT_TRUE(o) << ruta;
    return platform::EnsureRectTransform(*o);
  }
  static platform::Vec2 Pos(std::string_view ruta) { return R(ruta).anchoredPosition(); }
  static platform::Vec2 Medida(std::string_view ruta) { return R(ruta).sizeDelta(); }
  static std::string Texto(std::string_view ruta) { return Del(ruta)->GetComponent<platform::Text>()->text(); }

  static int Ventanas() {
    int n = 0;
    for (platform::Object* o : platform::Object::Roots())
      if (o->name() == "Configuracion" && !o->destroyRequested()) ++n;
    return n;
  }
};

}  // namespace Fenlora::Testing
