// The colouring screens on the headless frame clock (no GL: layout, meshes, pixels and files, not
// drawing), at the default canvas of 768 x 1398: opening a picture (sizing, zone map, load), one
// frame of a stroke being drawn, and closing a changed picture (painting and thumbnail saved).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/bench_setup.h"
#include "colouring/colorear_juego.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/data_folder.h"
#include "platform/io/preferences.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace {

using Fenlora::Colorear::ColorearJuego;
// Simulated seconds handed to every Engine::Frame call here, so animation advances by the same
// amount however long a frame really takes.
constexpr double Paso = 1.0 / 60.0;

// Rings and bars with soft edges, like a scanned colouring page (512 x 800).
platform::Texture Arte() {
  const int w = 512, h = 800;
  std::vector<platform::Color32> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      // d is the distance to the nearest outline: a ring of radius 179.2 around the centre, then a
      // ring of radius 76.8 around (153.6, 560), then a full-width bar at y = 200.
      float d = std::fabs(std::hypot(fx - w * 0.5f, fy - h * 0.5f) - w * 0.35f);
      d = std::min(d, std::fabs(std::hypot(fx - w * 0.3f, fy - h * 0.7f) - w * 0.15f));
      d = std::min(d, std::fabs(fy - h * 0.25f));
      // Opaque up to 2 pixels from an outline's centre line, gone at 3: a distance of 2.5 gives
      // 0.5, stored as alpha 127.
      const float a = std::clamp(3.0f - d, 0.0f, 1.0f);
      px[static_cast<std::size_t>(y) * w + x] = {0, 0, 0, static_cast<unsigned char>(a * 255)};
    }
  return platform::Texture::Create(w, h, px, {.name = "anillos"});
}

ColorearJuego* juego = nullptr;

// Registers the scene once per process, but starts the engine and loads the scene on every call.
// The scene's lambda reassigns juego, so a pointer kept from an earlier load must not be reused.
void Preparar() {
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("colorear");
    platform::Scenes::Register("Colorear", [] {
      platform::Object* o = platform::Object::Create("Colorear");
      // Kept inactive until dibujos holds the page, so the component never becomes active with an
      // empty list; AbrirDibujo(0) relies on that entry.
      o->SetActive(false);
      juego = o->AddComponent<ColorearJuego>();
      juego->dibujos.push_back(Arte());
      o->SetActive(true);
    });
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Colorear");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(Paso);
}

void BM_AbrirDibujo(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    juego->AbrirDibujo(0);
    // Closing is needed before the next opening but is left out of the time.
    state.PauseTiming();
    juego->CerrarDibujo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AbrirDibujo)->Unit(benchmark::kMillisecond);

void BM_CuadroTrazando(benchmark::State& state) {
  Preparar();
  juego->AbrirDibujo(0);
  platform::Engine::Frame(Paso);
  const platform::Rect r = [] {
    auto c = platform::EnsureRectTransform(juego->lienzo->object()).GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, enough to rebuild the canvas rectangle for pointer
    // positions.
    return platform::Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
  }();
  platform::Vec2 p{r.x + r.width * 0.2f, r.y + r.height * 0.5f};
  platform::Input::Push({platform::RawInputKind::PointerDown, 0, p});
  platform::Engine::Frame(Paso);
  float paso = 6;
  for (auto _ : state) {
    p.x += paso;
    // The finger sweeps between 20% and 80% of the canvas width, turning back one step after
    // crossing either limit, so the stroke never leaves the canvas however many iterations run.
    if (p.x > r.x + r.width * 0.8f || p.x < r.x + r.width * 0.2f) paso = -paso;
    platform::Input::Push({platform::RawInputKind::PointerMove, 0, p});
    platform::Engine::Frame(Paso);
  }
  platform::Input::Push({platform::RawInputKind::PointerUp, 0, p});
  platform::Engine::Frame(Paso);
  juego->CerrarDibujo();
}
BENCHMARK(BM_CuadroTrazando)->Unit(benchmark::kMicrosecond);

void BM_CerrarDibujoCambiado(benchmark::State& state) {
  Preparar();
  for (auto _ : state) {
    state.PauseTiming();
    juego->AbrirDibujo(0);
    // Changes the freshly opened picture outside the timing, so each timed close has something to
    // save.
    juego->lienzo->Borrar();
    state.ResumeTiming();
    juego->CerrarDibujo();
  }
}
BENCHMARK(BM_CerrarDibujoCambiado)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
