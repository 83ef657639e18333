// A visit to the toy instruments played through the headless runner on the real app and pack:
// the home icon, the picker, each instrument (a tap, a slide, the low mode, a song), the guitar
// (a strum, chords, two loops), back to the picker and home.
#include "app/boot.h"
#include "app/runner.h"
#include "instruments/guitarra_juguete.h"
#include "instruments/menu_instrumentos.h"
#include "instruments/piano_juguete.h"
#include "platform/audio/audio.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"

namespace Fenlora::App {
namespace {

using VisitaInstrumentosTest = platform::Testing::EngineTest;
using platform::Object;

constexpr const char* Icono = "Lienzo/Telefono/ZonaSegura/Inicio/IconoInstrumentos";
constexpr const char* Zona = "Instrumentos/Canvas/ZonaSegura/";

TEST_F(VisitaInstrumentosTest, FromTheHomeIconThroughEveryInstrumentAndBackHome) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  h.Restart();
  h.LoadScene(std::string(FirstScene));
  Runner r;
  std::string error;
  auto play = [&](const std::string& script) { ASSERT_TRUE(r.RunText(script, "visita", error)) << error; };
  // An object under the scene's safe area.
  auto buscar = [](const std::string& ruta) -> Object* {
    Object* raiz = Object::FindAnywhere("Instrumentos");
    return raiz ? raiz->Find("Canvas/ZonaSegura/" + ruta) : nullptr;
  };
  auto tap = [&](const std::string& ruta) { play("tap-object " + std::string(Zona) + ruta + "\nwait 0.3\n"); };

  play("screen 414 896\nwait 4\ntap-object " + std::string(Icono) + "\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Instrumentos");
  auto* menu = Object::FindAnywhere("Instrumentos")->GetComponent<Fenlora::Instrumentos::MenuInstrumentos>();
  ASSERT_NE(menu, nullptr);
  play("wait 1\n");

  // The piano: a tap, a slide across the keys, the low mode and a song.
  tap("Menu/Boton-piano");
  auto* piano = buscar("Pantallas/Piano")->GetComponent<Fenlora::Instrumentos::PianoJuguete>();
  ASSERT_NE(piano, nullptr);
  EXPECT_EQ(menu->abierta.Get(), &piano->object());
  tap("Pantallas/Piano/Hueco/Dibujo/Tecla-1");
  EXPECT_EQ(piano->voces[0].turno, 1);
  std::string deslizar = "press 30 500\n";
  for (int x = 40; x <= 390; x += 10) deslizar += "move " + std::to_string(x) + " 500\nframes 1\n";
  play(deslizar + "release\nwait 0.2\n");
  int sonadas = 0;
  for (const auto& v : piano->voces) sonadas += v.fuentes[0]->isPlaying() || v.fuentes[1]->isPlaying();
  EXPECT_EQ(sonadas, 8);
  tap("Pantallas/Piano/Grave");
  EXPECT_TRUE(piano->grave);
  tap("Pantallas/Piano/Canciones/Cancion-1");
  play("wait 2\n");
  play("key back\nwait 1\n");
  EXPECT_EQ(menu->abierta.Get(), nullptr);

  for (const char* ins : {"xilofono", "soplo"}) {
    tap(std::string("Menu/Boton-") + ins);
    ASSERT_NE(menu->abierta.Get(), nullptr) << ins;
    const std::string p = std::string("Pantallas/") + (std::string(ins) == "soplo" ? "Soplo" : "Xilofono");
    tap(p + "/Hueco/Dibujo/" + (std::string(ins) == "soplo" ? "Llave-3" : "Barra-3"));
    tap(p + "/Canciones/Cancion-2");
    play("wait 1.5\n");
    tap("Regresar");
    EXPECT_EQ(menu->abierta.Get(), nullptr) << ins;
  }

  // The guitar: a strum, two chords, two loops.
  tap("Menu/Boton-guitarra");
  auto* g = buscar("Pantallas/Guitarra")->GetComponent<Fenlora::Instrumentos::GuitarraJuguete>();
  ASSERT_NE(g, nullptr);
  play("wait 0.5\npress 150 640\nwait 0.05\nmove 200 640\nwait 0.05\nmove 260 640\nwait 0.05\nrelease\nwait 0.2\n");
  int cuerdas = 0;
  for (double t : g->ultimoToque) cuerdas += t >= 0;
  EXPECT_EQ(cuerdas, 6);
  tap("Pantallas/Guitarra/Acorde-1");
  tap("Pantallas/Guitarra/Acorde-3");
  EXPECT_EQ(g->vocesAcorde.turno, 2);
  tap("Pantallas/Guitarra/Percusion-tambor");
  play("wait 1.3\n");
  tap("Pantallas/Guitarra/Percusion-maracas");
  play("wait 2\n");
  EXPECT_TRUE(g->percusiones[0].prendida);
  EXPECT_TRUE(g->percusiones[1].prendida);
  EXPECT_EQ(g->percusiones[0].fuente->timeSamples(), g->percusiones[1].fuente->timeSamples());
  play("key back\nwait 1\n");
  EXPECT_FALSE(g->percusiones[0].fuente->isPlaying());

  // Home.
  play("key back\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
  platform::Resources::Reset();
}

}  // namespace
}  // namespace Fenlora::App
