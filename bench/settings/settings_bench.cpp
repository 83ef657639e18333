// The settings window on the committed pack: opening it (everything is built in code, thumbnails
// loaded), a frame while it stands open, and the thumbnail atlas's load and release.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_setup.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/preferences.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/ads/anuncios.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/settings/ventana_configuracion.h"

namespace {

using Fenlora::Config::VentanaConfiguracion;

void Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("settings");
    (void)platform::Resources::Mount(FENLORA_PACK);
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
}

void Frame() { platform::Engine::Frame(1.0 / 60.0); }

// Abrir and its first frame, then the window destroyed (the thumbnails stay cached by the store
// only while the window holds them, so every iteration decodes the atlas again).
void BM_AbrirVentana(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    VentanaConfiguracion::Abrir();
    Frame();
    platform::Object::Destroy(&VentanaConfiguracion::Abierta()->object());
    Frame();
  }
}
BENCHMARK(BM_AbrirVentana)->Unit(benchmark::kMillisecond);

// A frame with the window open and settled: nothing to lay out again.
void BM_FrameConVentana(benchmark::State& state) {
  Preparar();
  VentanaConfiguracion::Abrir();
  for (int i = 0; i < 40; ++i) Frame();
  for (auto _ : state) Frame();
  platform::Engine::Start();
}
BENCHMARK(BM_FrameConVentana)->Unit(benchmark::kMicrosecond);

void BM_CargarYDescargarMiniaturas(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fenlora::Main::FondoPantalla::CargarMiniaturas());
    Fenlora::Main::FondoPantalla::DescargarMiniaturas();
  }
}
BENCHMARK(BM_CargarYDescargarMiniaturas)->Unit(benchmark::kMillisecond);

void BM_NumeroDeMiniatura(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Fenlora::Main::FondoPantalla::NumeroDeMiniatura("fondo-miniatura-0004"));
}
BENCHMARK(BM_NumeroDeMiniatura);

}  // namespace

BENCHMARK_MAIN();
