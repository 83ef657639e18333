// The home screen on the committed pack (headless, no GL): building the scene, a frame of the
// settled screen (snow falling, icons breathing), a frame of the entrance, the snow layer's
// rebuild and the layout for a new height.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_setup.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/anuncios.h"
#include "shell/core/servicios_carga.h"
#include "shell/home/acomodar_main.h"
#include "shell/home/copos_cayendo.h"
#include "shell/home/escena_main.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/home/reproductor_musica.h"

namespace {

void Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("home");
    (void)platform::Resources::Mount(FENLORA_PACK);
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
}

void Frame() { platform::Engine::Frame(1.0 / 60.0); }

// Loading the home scene: building every object, waking it and its first frame.
void BM_ConstruirMain(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    platform::Scenes::Load("Main");
    Frame();
    Frame();
  }
  platform::Engine::Start();
}
BENCHMARK(BM_ConstruirMain)->Unit(benchmark::kMillisecond);

// A frame of the settled home screen: the snow layer moves, so its canvas re-batches every frame.
void BM_FrameMain(benchmark::State& state) {
  Preparar();
  platform::Scenes::Load("Main");
  for (int i = 0; i < 120; ++i) Frame();
  for (auto _ : state) Frame();
  platform::Engine::Start();
}
BENCHMARK(BM_FrameMain)->Unit(benchmark::kMicrosecond);

// The snow layer built again for a 1242 x 2688 rectangle (144 flakes).
void BM_ArmarCopos(benchmark::State& state) {
  Preparar();
  platform::Scenes::Load("Main");
  Frame();
  auto* nieve = platform::UiTesting::FindByPath("Lienzo/Nieve")->GetComponent<Fenlora::Main::CoposCayendo>();
  for (auto _ : state) {
    nieve->Armar();
    Frame();
  }
  platform::Engine::Start();
}
BENCHMARK(BM_ArmarCopos)->Unit(benchmark::kMicrosecond);

// The layout of the twelve icons, the dock and the frost.
void BM_Acomodar(benchmark::State& state) {
  Preparar();
  platform::Scenes::Load("Main");
  Frame();
  auto* acomodar =
      platform::UiTesting::FindByPath("Lienzo/Telefono/ZonaSegura/Inicio")->GetComponent<Fenlora::Main::AcomodarMain>();
  float alto = 1000;
  for (auto _ : state) {
    alto = alto > 2300 ? 1000 : alto + 10;
    const float c = Fenlora::Main::AcomodarMain::Encoger(alto);
    acomodar->Acomodar(1 - 0.31f * c, 1 - 0.18f * c, alto);
  }
  platform::Engine::Start();
}
BENCHMARK(BM_Acomodar)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
