// The game frame on the headless frame clock (no GL: layout, meshes and tweens, not drawing): a
// view change into a view of about forty pieces, one frame with confetti and snowflakes flying,
// and loading a game's tables from the shipped pack, cold (files decoded) and cached.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_setup.h"
#include "games/frame/carga_juego.h"
#include "games/frame/juego_maqueta.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace {

constexpr double Paso = 1.0 / 60.0;

class JuegoBanco : public Fenlora::Juegos::JuegoMaqueta {
 public:
  using JuegoMaqueta::Confeti;
  using JuegoMaqueta::Copitos;
  using JuegoMaqueta::Ir;

 protected:
  void Definir() override {
    Vistas["muestra"] = [this](const Fenlora::Juegos::Datos&) {
      FondoDegradado({Hex("#BDE7FF"), Hex("#E9DCFF"), Hex("#FFD6EC")});
      Casita();
      Siguiente(nullptr);
      platform::RectTransform* j = Juego();
      Texto(j, "Hola", 591, 40, 110);
      for (int i = 0; i < 12; ++i) Panel(j, 100 + 90 * i, 300, 80, 80, Hex("#FF8FB6"), 20);
      for (int i = 0; i < 8; ++i) Boton(j, "", 120 + 130 * i, 700, 120, 120, nullptr);
      Progreso(j, 591, 1000, 1000)(0.5f);
      Bandeja(j, {{"", 300, 300, nullptr}, {"", 300, 300, nullptr}, {"", 300, 300, nullptr}}, {.tarjetas = true});
    };
    Vistas["vacia"] = [](const Fenlora::Juegos::Datos&) {};
  }
  [[nodiscard]] std::string VistaInicial() const override { return "vacia"; }
};

JuegoBanco* Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("maqueta");
    platform::Scenes::Register("Banco", [] { platform::Object::Create("Juego")->AddComponent<JuegoBanco>(); });
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  platform::Engine::Frame(Paso);
  platform::Engine::Frame(Paso);
  return platform::Object::FindAnywhere("Juego")->GetComponent<JuegoBanco>();
}

// Ir into the sampler view and the frame that lays it out (the old view goes at that frame's end).
void BM_IrYPrimerFrame(benchmark::State& state) {
  JuegoBanco* juego = Preparar();
  for (auto _ : state) {
    juego->Ir("muestra");
    platform::Engine::Frame(Paso);
  }
}
BENCHMARK(BM_IrYPrimerFrame)->Unit(benchmark::kMicrosecond);

// One frame with 60 pieces of confetti and 8 snowflakes in flight over the sampler view.
void BM_FrameConEfectos(benchmark::State& state) {
  JuegoBanco* juego = Preparar();
  juego->Ir("muestra");
  platform::Engine::Frame(Paso);
  platform::RectTransform* j = juego->Escena();
  platform::Object* efectos = juego->Raiz()->object().FindChild("Efectos");
  for (auto _ : state) {
    if (efectos->childCount() == 0) {  // every effect removed itself: a new burst
      state.PauseTiming();
      juego->Confeti(60);
      juego->Copitos(j, 8);
      state.ResumeTiming();
    }
    platform::Engine::Frame(Paso);
  }
}
BENCHMARK(BM_FrameConEfectos)->Unit(benchmark::kMicrosecond);

// The loader over the shipped pack's shared set; state.range(0) 1 empties the resource cache
// first, so every PNG and clip is read and decoded again.
void BM_CargarDelPaquete(benchmark::State& state) {
  JuegoBanco* juego = Preparar();
  platform::Resources::MountDefault();
  const bool frio = state.range(0) != 0;
  for (auto _ : state) {
    if (frio) {
      state.PauseTiming();
      platform::Resources::UnloadAll();
      state.ResumeTiming();
    }
    juego->arte.clear();
    juego->nombresSonidos.clear();
    juego->sonidos.clear();
    Fenlora::Juegos::CargarDelPaquete(*juego, Fenlora::Juegos::Comun::Atlas);
    benchmark::DoNotOptimize(juego->arte.data());
  }
}
BENCHMARK(BM_CargarDelPaquete)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
