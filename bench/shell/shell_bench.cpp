// Shell services on their hot paths: every user text goes through Idioma::T, which works the
// language out anew on each call; the music switch walks every registered source.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_setup.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/io/preferences.h"
#include "platform/ui/graphic.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_global.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/ui_vertical_gradient.h"

namespace {

void Preparar() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  Fenlora::Bench::PrepareEngine("shell");
  platform::Engine::Start();
}

void BM_IdiomaT(benchmark::State& state) {
  Preparar();
  platform::Preferences::SetInt(Fenlora::Idioma::Clave, 3);
  for (auto _ : state) benchmark::DoNotOptimize(Fenlora::Idioma::T("Jugar", "Play", "Jogar"));
}
BENCHMARK(BM_IdiomaT);

void BM_IdiomaActual(benchmark::State& state) {
  Preparar();
  for (auto _ : state) benchmark::DoNotOptimize(Fenlora::Idioma::Actual());
}
BENCHMARK(BM_IdiomaActual);

// Switching the music off and on with n registered sources (each switch saves the preferences).
void BM_MusicaApagar(benchmark::State& state) {
  Preparar();
  platform::Engine::Start();
  for (int i = 0; i < state.range(0); ++i) {
    auto* f = platform::Object::Create("musica")->AddComponent<platform::AudioSource>();
    f->SetPlayOnWake(false);
    Fenlora::MusicaGlobal::Registrar(f);
  }
  bool apagada = false;
  for (auto _ : state) {
    apagada = !apagada;
    Fenlora::MusicaGlobal::Apagar(apagada);
  }
  platform::Engine::Start();
}
BENCHMARK(BM_MusicaApagar)->Arg(1)->Arg(64);

// Making the rounded sprite (first use in a run).
void BM_Redondo(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    Fenlora::Unas::FormasUna::Reiniciar();
    benchmark::DoNotOptimize(Fenlora::Unas::FormasUna::Redondo());
  }
}
BENCHMARK(BM_Redondo);

// The gradient over a mesh of n vertices (a sliced panel has 16).
void BM_Gradiente(benchmark::State& state) {
  Preparar();
  auto* obj = platform::Object::Create("fondo");
  auto* gradiente = obj->AddComponent<Fenlora::UI::UIVerticalGradient>();
  platform::VertexHelper mesh;
  for (int i = 0; i < state.range(0); ++i)
    mesh.AddVertex({static_cast<float>(i % 7), static_cast<float>(i), 0}, {255, 255, 255, 255}, {});
  for (auto _ : state) {
    gradiente->ModifyMesh(mesh);
    benchmark::ClobberMemory();
  }
  platform::Object::Destroy(obj);
}
BENCHMARK(BM_Gradiente)->Arg(16)->Arg(4096);

}  // namespace
BENCHMARK_MAIN();
