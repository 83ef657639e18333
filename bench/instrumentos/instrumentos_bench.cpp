// The toy instruments on the headless frame clock (no GL: input, tweens, routines, layout, meshes
// and the pulled mix of the frame's 800 samples, not drawing), with the shipped art and notes: one
// frame of each instrument while it plays, a finger sliding or strumming and the song book or the
// loops running.
#include <benchmark/benchmark.h>

#include "bench/bench_setup.h"
#include "instruments/cancionero.h"
#include "instruments/guitarra_juguete.h"
#include "instruments/menu_instrumentos.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/ui/rect_transform.h"

namespace {

using Fenlora::Instrumentos::MenuInstrumentos;
using platform::Object;
constexpr double Paso = 1.0 / 60.0;

MenuInstrumentos* menu = nullptr;

void Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("instrumentos");  // the boot table registers the scene
    (void)platform::Resources::MountDefault();
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Instrumentos");
  for (int i = 0; i < 90; ++i) platform::Engine::Frame(Paso);
  menu = Object::FindAnywhere("Instrumentos")->GetComponent<MenuInstrumentos>();
}

// A finger sweeping back and forth across the open instrument's middle, one move per frame.
void Tocando(benchmark::State& state, int instrumento, bool cancion) {
  Preparar();
  menu->Abrir(instrumento);
  Object* pantalla = menu->abierta.Get();
  if (cancion)
    if (auto* libro = pantalla->GetComponent<Fenlora::Instrumentos::Cancionero>()) libro->Prender(0);
  if (auto* g = pantalla->GetComponent<Fenlora::Instrumentos::GuitarraJuguete>()) {
    g->Percutir(0);
    g->Percutir(1);
  }
  for (int i = 0; i < 30; ++i) platform::Engine::Frame(Paso);
  // The finger sweeps the keys (the wind instrument's run up and down) or the strumming zone.
  Object* blanco = pantalla->Find("Hueco/Dibujo/Rasgueo");
  if (!blanco) blanco = pantalla->Find("Hueco/Dibujo");
  const auto c = platform::EnsureRectTransform(*blanco).GetWorldCorners();
  const bool vertical = pantalla->name() == "Soplo";
  const platform::Vec2 centro{(c[0].x + c[2].x) / 2,
                              (c[0].y + c[2].y) / 2 - (vertical ? 0 : (c[2].y - c[0].y) * 0.15f)};
  const float alcance = 0.4f * (vertical ? c[2].y - c[0].y : c[2].x - c[0].x);
  platform::Vec2 p = centro;
  platform::Input::Push({platform::RawInputKind::PointerDown, 0, p});
  platform::Engine::Frame(Paso);
  float d = 0, paso = 15;
  for (auto _ : state) {
    d += paso;
    if (d > alcance || d < -alcance) paso = -paso;
    p = vertical ? platform::Vec2{centro.x, centro.y + d} : platform::Vec2{centro.x + d, centro.y};
    platform::Input::Push({platform::RawInputKind::PointerMove, 0, p});
    platform::Engine::Frame(Paso);
  }
  platform::Input::Push({platform::RawInputKind::PointerUp, 0, p});
  platform::Engine::Frame(Paso);
  menu->Regresar();
}

void BM_CuadroPiano(benchmark::State& state) { Tocando(state, 0, true); }
void BM_CuadroXilofono(benchmark::State& state) { Tocando(state, 1, true); }
void BM_CuadroSoplo(benchmark::State& state) { Tocando(state, 2, true); }
// The guitar strumming with two loops on (all three running).
void BM_CuadroGuitarra(benchmark::State& state) { Tocando(state, 3, false); }
BENCHMARK(BM_CuadroPiano)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CuadroXilofono)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CuadroSoplo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CuadroGuitarra)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
