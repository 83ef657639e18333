// The music player on the committed pack: building it, a frame with the song playing and the
// window shut, a frame with the window open (progress repainted, nothing laid out again), and
// one layout of the window's content.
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
#include "shell/core/servicios_carga.h"
#include "shell/home/reproductor_musica.h"

namespace {

using Fenlora::Main::ReproductorMusica;

void Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("reproductor");
    (void)platform::Resources::Mount(FENLORA_PACK);
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
}

void Frame() { platform::Engine::Frame(1.0 / 60.0); }

ReproductorMusica* Armar() {
  platform::Canvas* c = platform::Canvas::Create({.name = "Casa"});
  ReproductorMusica* r = Fenlora::Main::ArmarReproductor(&c->object());
  Frame();
  return r;
}

// ArmarReproductor, its first frame (the song starts), then everything destroyed.
void BM_ArmarReproductor(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    platform::Canvas* c = platform::Canvas::Create({.name = "Casa"});
    Fenlora::Main::ArmarReproductor(&c->object());
    Frame();
    platform::Object::Destroy(&c->object());
    Frame();
  }
}
BENCHMARK(BM_ArmarReproductor)->Unit(benchmark::kMillisecond);

// A frame of the home screen's music with the window shut: the pass count and the song mixed.
void BM_FrameConCancion(benchmark::State& state) {
  Preparar();
  Armar();
  for (auto _ : state) Frame();
  platform::Engine::Start();
}
BENCHMARK(BM_FrameConCancion)->Unit(benchmark::kMicrosecond);

// A frame with the window open and settled.
void BM_FrameConVentana(benchmark::State& state) {
  Preparar();
  ReproductorMusica* r = Armar();
  r->Abrir();
  for (int i = 0; i < 40; ++i) Frame();
  for (auto _ : state) Frame();
  platform::Engine::Start();
}
BENCHMARK(BM_FrameConVentana)->Unit(benchmark::kMicrosecond);

// One layout of the open window's content for the panel's size (no frame).
void BM_Acomodar(benchmark::State& state) {
  Preparar();
  ReproductorMusica* r = Armar();
  r->Abrir();
  Frame();
  for (auto _ : state) r->Acomodar();
  platform::Engine::Start();
}
BENCHMARK(BM_Acomodar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
