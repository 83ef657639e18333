// Shared by the snowboard tests: the game in a scene "Prueba" with art and sounds made in code (or
// none), a fixed random source, the named sounds it plays recorded, and helpers to drive a run.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "games/snowboard/juego_snowboard.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Snowboard::Testing {

using Juegos::Testing::ClipDe;
using Juegos::Testing::SpriteDe;

// The game with its view change and view data opened up.
class SnowboardDePrueba : public JuegoSnowboard {
 public:
  using JuegoSnowboard::Bucle;
  using JuegoSnowboard::D;
  using JuegoSnowboard::Hex;
  using JuegoSnowboard::Ir;
};

struct Sonido {
  std::string nombre;
  float volumen;
};

class SnowboardTest : public Juegos::Testing::MaquetaTest {
 protected:
  static constexpr int BaseOportunidades = -1000;

  void ArmarEscena() override {
    AdmobManager::Place();
    platform::Object* o = platform::Object::Create("Snowboard");
    o->SetActive(false);
    auto* j = o->AddComponent<SnowboardDePrueba>();
    if (conArte) {
      const platform::Color32 c{200, 220, 255, 255};
      j->arte = {SpriteDe("SNOWGAME-muneco", 42, 60, c),        SpriteDe("SNOWGAME-pino", 40, 70, c),
                 SpriteDe("SNOWGAME-roca-hielo", 44, 30, c),    SpriteDe("SNOWGAME-hoyo-hielo", 64, 16, c),
                 SpriteDe("SNOWGAME-avalancha", 90, 100, c),    SpriteDe("SNOWGAME-paraguas", 60, 57, c),
                 SpriteDe("SNOWGAME-princesa", 66, 76, c),      SpriteDe("SNOWGAME-princesa-saltando", 66, 80, c),
                 SpriteDe("SNOWGAME-moneda", 40, 40, c),        SpriteDe("SNOWGAME-estrella", 40, 40, c),
                 SpriteDe("SNOWGAME-plataforma", 40, 26, c),    SpriteDe("PATINGAME-banda-montanas", 100, 50, c),
                 SpriteDe("PATINGAME-banda-pinos", 100, 42, c), SpriteDe("PATINGAME-banda-suelo", 100, 40, c),
                 SpriteDe("MAINSCENE-copo", 40, 44, c)};
    } else if (soloCopo) {
      j->arte = {SpriteDe("SNOWGAME-copo", 40, 40, {255, 255, 255, 255})};
    }
    for (const char* n : {"deslizar", "planear", "avalancha", "estrella-poder", "saltar", "bajar", "paraguas",
                          "aterrizar", "copo", "estrella", "romper", "chocar", "perder", "record"})
      if (conSonidos) {
        j->nombresSonidos.emplace_back(n);
        j->sonidos.push_back(ClipDe(n, 0.4));
      }
    j->casita = SpriteDe("casita", 100, 100, {255, 255, 255, 255});
    j->sonidoFestejo = ClipDe("festejo");
    j->musica = musica;
    if (fijo >= 0) {
      j->azar = [v = fijo] { return v; };
    } else {
      j->SembrarAzar(7);
    }
    j->alSonar = [this](std::string_view n, float v) { sonidos.push_back({std::string(n), v}); };
    juego = j;
    platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    o->SetActive(true);
  }

  // Loads the scene, opens "juego" and builds the run (its second resume), which runs one step.
  SnowboardDePrueba& Correr() {
    h.LoadScene("Prueba");
    h.Frames(2);
    EXPECT_NE(juego->Estado(), nullptr);
    return *juego;
  }
  // 31 s pass first so that a pause offers an ad chance; chances are counted from here.
  void TreintaSegundos() {
    h.SetStep(1.0);
    h.Frames(31);
    h.SetStep(platform::Testing::Harness::DefaultStep);
  }
  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }

  EstadoCarrera& E() { return *juego->Estado(); }
  LocalesCarrera& L() { return *juego->Locales(); }
  // No more spawning: obstacles, platforms, coins and the star wait for ever.
  void Quieto() { E().sigObs = E().sigPlat = E().sigCopo = E().sigEstrella = JuegoSnowboard::Infinito; }
  int Veces(std::string_view nombre) const {
    int n = 0;
    for (const Sonido& s : sonidos)
      if (s.nombre == nombre) ++n;
    return n;
  }
  const Sonido* Ultimo(std::string_view nombre) const {
    for (auto it = sonidos.rbegin(); it != sonidos.rend(); ++it)
      if (it->nombre == nombre) return &*it;
    return nullptr;
  }
  // Whether the looping sound of that name plays (its source holds the clip named after it).
  bool Sonando(std::string_view nombre) const {
    for (platform::AudioSource* s : juego->object().GetComponents<platform::AudioSource>())
      if (s->loop() && s->clip() && s->clip()->name() == nombre && s->isPlaying()) return true;
    return false;
  }
  // A screen point over the touch layer (the middle of the screen).
  static platform::Vec2 Centro() { return {621, 1344}; }
  void Apretar(platform::Vec2 p = Centro()) {
    platform::UiTesting::Press(p);
    h.Frames(1);
  }
  void Soltar(platform::Vec2 p = Centro()) {
    platform::UiTesting::Release(p);
    h.Frames(1);
  }
  // Frames until the run time passes t (the step's delta is capped, so frames of 0.05 s at most).
  void HastaT(float t) {
    int guarda = 100000;
    while (juego->Estado() && E().t < t && --guarda > 0) h.Frames(1);
  }
  // An obstacle record at x standing on the ground (no image).
  Cosa Obstaculo(float x, float w = 210, float alto = 300) {
    Cosa k;
    k.x = x;
    k.y = E().SUELO;
    k.w = w;
    k.h = alto;
    k.arte = "SNOWGAME-muneco";
    return k;
  }
  // The texts under an object, in order.
  static std::vector<std::string> Textos(const platform::Object* o) {
    std::vector<std::string> out;
    for (const platform::Object* c : o->children())
      if (auto* t = c->GetComponent<platform::Text>()) out.push_back(t->text());
    return out;
  }

  bool conArte = true, soloCopo = false, conSonidos = true;
  float fijo = 0.5f;  // the random source's fixed value; negative: a seeded generator
  std::vector<Sonido> sonidos;
  platform::Ref<SnowboardDePrueba> juego;
};

}  // namespace Fenlora::Snowboard::Testing
