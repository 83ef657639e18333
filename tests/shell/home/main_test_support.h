// Shared by the home screen tests: the shell with UI, tweens, pulled audio, ads, the scene change,
// the wallpapers, the settings window, the music player and the home screen's resets installed;
// the committed asset pack mounted; a portrait phone screen of the reference size; the real home
// scene registered as "Main" and a stand-in game scene "Juego".
#pragma once
#include <string>
#include <string_view>

#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/templates.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/anuncios.h"
#include "shell/core/pantalla_carga.h"
#include "shell/core/servicios_carga.h"
#include "shell/home/escena_main.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/home/icono_app.h"
#include "shell/home/iconos_main.h"
#include "shell/home/reproductor_musica.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

class MainTest : public ShellTest {
 protected:
  static constexpr int Ancho = 1242, Alto = 2688;

  MainTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    EXPECT_TRUE(platform::Resources::Mount(FENLORA_PACK));
    platform::Scenes::Register("Main", Main::ConstruirMain);
    platform::Scenes::Register("Juego", [this] {
      ++juegos;
      platform::Object::Create("Juego");
    });
  }
  ~MainTest() override { platform::Templates::Unregister(UI::PantallaCarga::Plantilla); }

  // Loads the home scene and lets the entrance finish (1.5 s: twelve icons, 0.084 s apart).
  void Entrar() {
    h.LoadScene("Main");
    h.Advance(1.5);
  }

  // An object of the home screen by its path below the canvas "Lienzo".
  static platform::Object* En(std::string_view ruta) {
    return platform::UiTesting::FindByPath("Lienzo/" + std::string(ruta));
  }
  static platform::Object* Icono(std::string_view nombre) {
    platform::Object* o = En("Telefono/ZonaSegura/Inicio/Icono" + std::string(nombre));
    return o ? o : En("Telefono/ZonaSegura/Inicio/Dock/Icono" + std::string(nombre));
  }
  static Main::IconoApp* App(std::string_view nombre) {
    platform::Object* o = Icono(nombre);
    return o ? o->GetComponent<Main::IconoApp>() : nullptr;
  }
  static Main::IconosMain* Entrada() {
    platform::Object* o = platform::UiTesting::FindByPath("Main");
    return o ? o->GetComponent<Main::IconosMain>() : nullptr;
  }
  static Main::ReproductorMusica* Reproductor() {
    platform::Object* o = En("Telefono/ReproductorMusica");
    return o ? o->GetComponent<Main::ReproductorMusica>() : nullptr;
  }
  // Live snowflakes of the icons' bursts.
  static int Copitos() {
    platform::Object* capa = En("Telefono/Efectos");
    int n = 0;
    if (capa)
      for (platform::Object* o : capa->children())
        if (o->name() == "Copito" && !o->destroyRequested()) ++n;
    return n;
  }
  // Scale x of an icon's picture.
  static float EscalaDibujo(std::string_view nombre) {
    return Icono(nombre)->Find("Dibujo")->transform().localScale().x;
  }

  int juegos = 0;
};

}  // namespace Fenlora::Testing
