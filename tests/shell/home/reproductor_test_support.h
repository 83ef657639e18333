// Shared by the music player tests: the shell with UI, tweens, pulled audio, the scene change and
// the player installed; a portrait screen of the reference size; the scenes "Main" (a canvas with
// the player built by ArmarReproductor) and "Juego" (a game carrying the menu song).
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/io/templates.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/core/pantalla_carga.h"
#include "shell/core/servicios_carga.h"
#include "shell/home/reproductor_musica.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {

class ReproductorTest : public ShellTest {
 protected:
  static constexpr int Ancho = 1242, Alto = 2688;

  ReproductorTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    platform::Scenes::Register("Main", [] {
      platform::Canvas* c = platform::Canvas::Create({.name = "Casa"});
      Main::ArmarReproductor(&c->object());
    });
    platform::Scenes::Register("Juego", [] { Main::MusicaDelMenu::Poner(platform::Object::Create("Juego")); });
  }
  ~ReproductorTest() override { platform::Templates::Unregister(UI::PantallaCarga::Plantilla); }

  struct Pista {
    const char* nombre;
    double segundos;
    int vueltas = 1;
  };

  // Writes and mounts a pack with these songs as WAV clips "prueba/<nombre>" in the record
  // "reproductor/canciones" (no art).
  void Paquete(const std::vector<Pista>& pistas) {
    fs::path pack = dir / "pack";
    std::string clips, canciones;
    for (const Pista& p : pistas) {
      EscribirWav(pack / "audio" / (std::string(p.nombre) + ".wav"), 48000,
                  static_cast<int>(std::lround(p.segundos * 48000)));
      if (!clips.empty()) clips += ", ";
      clips += "\"prueba/" + std::string(p.nombre) + "\": {\"file\": \"audio/" + p.nombre + ".wav\"}";
      if (!canciones.empty()) canciones += ", ";
      canciones += "{\"clip\": \"prueba/" + std::string(p.nombre) + "\", \"nombreEspanol\": \"" + p.nombre +
                   " es\", \"nombreIngles\": \"" + p.nombre +
                   " en\", \"nombrePortugues\": \"\", \"vueltas\": " + std::to_string(p.vueltas) + "}";
    }
    EscribirTexto(pack / "data" / "canciones.json", "{\"volumen\": 0.4, \"canciones\": [" + canciones + "]}");
    EscribirTexto(pack / "index.json",
                  "{\"version\": 1, \"clips\": {" + clips +
                      "}, \"data\": {\"reproductor/canciones\": {\"file\": \"data/canciones.json\"}}}");
    EXPECT_TRUE(platform::Resources::Mount(pack.string()));
  }

  // "Main" loaded and its first frame run (the player started its song).
  void EntrarAMain() {
    h.LoadScene("Main");
    h.Frames(1);
  }

  [[nodiscard]] static Main::ReproductorMusica* R() {
    platform::Object* o = platform::Object::FindAnywhere("ReproductorMusica");
    return o ? o->GetComponent<Main::ReproductorMusica>() : nullptr;
  }
  [[nodiscard]] static platform::AudioSource* Fuente() { return R()->GetComponent<platform::AudioSource>(); }
  [[nodiscard]] static const platform::SharedClip& Clip(int i) {
    return R()->canciones[static_cast<std::size_t>(i)].clip;
  }
};

}  // namespace Fenlora::Testing
