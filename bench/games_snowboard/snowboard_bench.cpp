// The snowboard run on the headless frame clock (no GL: the step, tweens, layout and meshes, not
// drawing): a frame at its busiest, and the allocations of the run's own step on quiet frames
// (counted only while the frame's routines run: the run is the scene's only routine).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_count.h"
#include "bench/bench_setup.h"
#include "games/snowboard/juego_snowboard.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"

namespace {

using Fenlora::Snowboard::JuegoSnowboard;

// Allocations made between the end of a frame's tween step and the first routine-phase hook, that
// is while the frame's routines run (the run is the scene's only routine).
long long gAlEmpezar = 0;
std::atomic<long long> gEnRutinas{0};
constexpr double Paso = 1.0 / 60.0;

platform::Sprite SpriteDe(std::string nombre, int w, int h) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), platform::Color32{220, 230, 255, 255});
  platform::Texture tex = platform::Texture::Create(w, h, px, {.name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

JuegoSnowboard* Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("snowboard");
    platform::Scenes::Register("Banco", [] {
      platform::Object* o = platform::Object::Create("Snowboard");
      o->SetActive(false);
      auto* j = o->AddComponent<JuegoSnowboard>();
      for (const char* n :
           {"SNOWGAME-muneco", "SNOWGAME-pino", "SNOWGAME-roca-hielo", "SNOWGAME-hoyo-hielo", "SNOWGAME-avalancha",
            "SNOWGAME-paraguas", "SNOWGAME-princesa", "SNOWGAME-princesa-saltando", "SNOWGAME-moneda",
            "SNOWGAME-estrella", "SNOWGAME-plataforma", "PATINGAME-banda-montanas", "PATINGAME-banda-pinos",
            "PATINGAME-banda-suelo", "MAINSCENE-copo"})
        j->arte.push_back(SpriteDe(n, 64, 64));
      j->SembrarAzar(1);
      o->SetActive(true);
    });
    platform::Scenes::Register("Vacia", [] {});
    platform::Engine::AddPhaseHook(
        platform::FramePhase::Tweens, [] { gAlEmpezar = gAllocations.load(); }, 1 << 30);
    platform::Engine::AddPhaseHook(
        platform::FramePhase::Routines, [] { gEnRutinas += gAllocations.load() - gAlEmpezar; }, -(1 << 30));
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(Paso);
  return platform::Object::FindAnywhere("Snowboard")->GetComponent<JuegoSnowboard>();
}

// Keeps the run at its busiest: power (ghost trail, 750 magnet), a platform group, a coin arc
// and obstacles always on screen. Spawning when something is missing is part of the frame.
void Llenar(JuegoSnowboard& j) {
  Fenlora::Snowboard::EstadoCarrera& e = *j.Estado();
  e.t = 15;  // the speed stays at 650 (1430 with power)
  if (e.poder < 2) e.poder = 9;
  j.Locales()->gap = 420;
  if (e.plats.empty()) e.sigPlat = 0;
  int monedas = 0, obstaculos = 0;
  for (const auto& k : e.cosas) {
    if (k.hecho || k.x < 0) continue;
    monedas += k.copo;
    obstaculos += !k.copo && !k.estrella;
  }
  if (monedas < 5) e.sigCopo = 0;
  if (obstaculos < 2) e.sigObs = 0;
}

void BM_FrameDeCarreraLlena(benchmark::State& state) {
  JuegoSnowboard* j = Preparar();
  for (int i = 0; i < 30; ++i) {
    Llenar(*j);
    platform::Engine::Frame(Paso);
  }
  for (auto _ : state) {
    Llenar(*j);
    platform::Engine::Frame(Paso);
  }
  state.counters["cosas"] = static_cast<double>(j->Estado()->cosas.size());
  state.counters["plataformas"] = static_cast<double>(j->Estado()->plats.size());
}
BENCHMARK(BM_FrameDeCarreraLlena)->Unit(benchmark::kMicrosecond);

// Allocations per frame of the counting window itself (the engine's own hook bookkeeping), in
// a scene without routines.
double AsignacionesSinRutinas() {
  Preparar();
  platform::Engine::Start();
  platform::Scenes::Load("Vacia");
  for (int i = 0; i < 5; ++i) platform::Engine::Frame(Paso);
  const long long antes = gEnRutinas.load();
  for (int i = 0; i < 100; ++i) platform::Engine::Frame(Paso);
  return static_cast<double>(gEnRutinas.load() - antes) / 100;
}

// Quiet frames: nothing spawns, no power. The counter is the run's step's allocations per frame
// (those of the engine's window around it taken off).
void BM_PasoSinNacer(benchmark::State& state) {
  const double base = AsignacionesSinRutinas();
  JuegoSnowboard* j = Preparar();
  auto& e = *j->Estado();
  e.sigObs = e.sigPlat = e.sigCopo = e.sigEstrella = JuegoSnowboard::Infinito;
  for (int i = 0; i < 10; ++i) platform::Engine::Frame(Paso);
  const long long antes = gEnRutinas.load();
  long long cuadros = 0;
  for (auto _ : state) {
    j->Locales()->gap = 420;
    platform::Engine::Frame(Paso);
    ++cuadros;
  }
  state.counters["asignaciones/cuadro"] =
      static_cast<double>(gEnRutinas.load() - antes) / static_cast<double>(cuadros ? cuadros : 1) - base;
}
BENCHMARK(BM_PasoSinNacer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
