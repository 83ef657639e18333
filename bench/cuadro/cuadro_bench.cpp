// A plain engine frame, as the app runs one: the home screen ("Main") settled, every step of the
// frame on the headless GL backend (input, updates, tweens, routines, layout, drawing, audio mixed
// for the frame, present), with the heap allocations of a warm frame counted. Once at rest, and
// once with a finger held on the wallpaper and moving, so the pointer dispatch runs every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/alloc_count.h"
#include "bench/bench_setup.h"
#include "platform/backend/backend.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"

namespace {

std::unique_ptr<platform::Backend>& Pantalla() {
  static std::unique_ptr<platform::Backend> backend = [] {
    Fenlora::Bench::PrepareEngine("cuadro");
    // As the app boots: the render step opens and closes the screen's frame.
    Fenlora::App::Boot({.headless = true, .mountPack = false, .drawFrames = true});
    (void)platform::Resources::Mount(FENLORA_PACK);
    return platform::CreateBackend({.headless = true, .width = 540, .height = 1170});
  }();
  return backend;
}

void Cuadros(benchmark::State& state, bool dedo) {
  auto& backend = Pantalla();
  if (!backend) return state.SkipWithError("no headless GL context");
  platform::Engine::Start();
  platform::Scenes::Load(std::string(Fenlora::App::FirstScene));
  // The entrance and the loading cover are over well before this.
  for (int i = 0; i < 300; ++i) (void)platform::RunFrame(*backend);
  const platform::Vec2 centro{270, 300};
  int k = 0;
  auto mover = [&] {
    platform::Input::Push(
        {platform::RawInputKind::PointerMove, 0, centro + platform::Vec2{(k++ % 2) ? 40.0f : -40.0f, 0}});
  };
  if (dedo) {
    platform::Input::Push({platform::RawInputKind::PointerDown, 0, centro});
    for (int i = 0; i < 60; ++i) {
      mover();
      (void)platform::RunFrame(*backend);
    }
  }
  long long asignaciones = 0;
  for (auto _ : state) {
    const long long antes = gAllocations.load();
    if (dedo) mover();
    (void)platform::RunFrame(*backend);
    asignaciones += gAllocations.load() - antes;
  }
  if (dedo) {
    platform::Input::Push({platform::RawInputKind::PointerUp, 0, centro});
    (void)platform::RunFrame(*backend);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(asignaciones) / static_cast<double>(state.iterations());
  platform::Engine::Start();
}

void BM_CuadroMain(benchmark::State& state) { Cuadros(state, false); }
void BM_CuadroMainConDedo(benchmark::State& state) { Cuadros(state, true); }
BENCHMARK(BM_CuadroMain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CuadroMainConDedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
