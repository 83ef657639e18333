// The covered scene change on the headless frame clock (no GL: layout, meshes and tweens, not
// drawing): a whole change, and one frame while the cover with the drawing or the doll shows.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_setup.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/io/templates.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/pantalla_carga.h"
#include "shell/core/servicios_carga.h"

namespace {

constexpr double Paso = 1.0 / 60.0;

void Preparar(bool muneco) {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("carga");
    const std::filesystem::path pack = platform::Resources::SourcePack();
    (void)platform::Resources::Mount(pack.string());
    platform::Scenes::Register("A", [] { platform::Object::Create("A"); });
    platform::Scenes::Register("B", [] { platform::Object::Create("B"); });
  }
  Fenlora::InstalarCarga({.muneco = muneco});
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("A");
  platform::Engine::Frame(Paso);
}

// From Cambiar to the transition object's end, with a load of one frame (about 117 frames).
void BM_CambioCompleto(benchmark::State& state) {
  Preparar(false);
  int frames = 0;
  bool a = true;
  for (auto _ : state) {
    Fenlora::UI::PantallaCarga::Cambiar(a ? "B" : "A");
    a = !a;
    while (Fenlora::UI::PantallaCarga::Pasando()) {
      platform::Engine::Frame(Paso);
      ++frames;
    }
    platform::Engine::Frame(Paso);
    ++frames;
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CambioCompleto)->Unit(benchmark::kMillisecond);

// One frame while the cover shows its content (stars, hopping drawing, caption counter; or the
// bobbing doll with its hopping points), the minimum stretched so the cover stays.
void BM_FrameCubierto(benchmark::State& state) {
  const bool muneco = state.range(0) != 0;
  Preparar(muneco);
  platform::Templates::Register(std::string(Fenlora::UI::PantallaCarga::Plantilla), [muneco](platform::Object* padre) {
    platform::Object* o = Fenlora::ArmarPlantillaCarga(padre, {.muneco = muneco});
    o->GetComponent<Fenlora::UI::PantallaCarga>()->minimo = 1e9f;
    return o;
  });
  Fenlora::UI::PantallaCarga::Cambiar("B");
  for (int i = 0; i < 60; ++i) platform::Engine::Frame(Paso);
  for (auto _ : state) platform::Engine::Frame(Paso);
  state.SetLabel(muneco ? "doll" : "drawing");
  platform::Engine::Start();
}
BENCHMARK(BM_FrameCubierto)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The carried song's per-frame step while it fades.
void BM_MusicaDelMenuFrame(benchmark::State& state) {
  Preparar(false);
  Fenlora::Main::MusicaDelMenu::Recordar(
      platform::Share(platform::AudioClip("tono", std::vector<float>(2 * platform::AudioRate * 4, 0.1f))), 1);
  Fenlora::Main::MusicaDelMenu* m = Fenlora::Main::MusicaDelMenu::Poner(platform::Object::Create("Juego"));
  platform::Engine::Frame(Paso);
  float parte = 0;
  for (auto _ : state) {
    m->Volumen(parte, 0.4f);
    parte = 1 - parte;
    platform::Engine::Frame(Paso);
  }
  platform::Engine::Start();
}
BENCHMARK(BM_MusicaDelMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
