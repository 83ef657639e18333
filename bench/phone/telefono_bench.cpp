// The phone: a 512 x 512 ring drawn per pixel at wake (only the band's spans), beside a plain loop
// over every pixel and Cairo stroking the same ring; and a frame of a call in progress on the
// headless frame clock (no GL), with the status text's layouts per frame as a counter.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/bench_setup.h"
#include "phone/escena_telefono.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

using Fenlora::Telefono::TelefonoJuego;
constexpr double Paso = 1.0 / 60.0;
constexpr int Tam = 512;
constexpr float Grosor = 14.0f / 200;  // a ring shown 200 units wide

void BM_AnilloPorBandas(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TelefonoJuego::PixelesAnillo(Tam, Grosor));
}
BENCHMARK(BM_AnilloPorBandas)->Unit(benchmark::kMicrosecond);

// The same formula over all 262,144 pixels, for comparison.
void BM_AnilloTodosLosPixeles(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<platform::Color32> px(static_cast<std::size_t>(Tam * Tam), platform::Color32{255, 255, 255, 0});
    const float c = (Tam - 1) / 2.0f, r = Tam / 2.0f - 1, t = Tam * Grosor;
    for (int y = 0; y < Tam; ++y)
      for (int x = 0; x < Tam; ++x) {
        const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
        const float a = 255 * std::clamp(r - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - (r - t) + 0.5f, 0.0f, 1.0f);
        px[static_cast<std::size_t>(y) * Tam + static_cast<std::size_t>(x)].a =
            static_cast<unsigned char>(std::nearbyint(a));
      }
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_AnilloTodosLosPixeles)->Unit(benchmark::kMicrosecond);

// Cairo strokes the same ring (antialiased) into a cleared surface of the same size.
void BM_AnilloCairo(benchmark::State& state) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Tam, Tam);
  cairo_t* cr = cairo_create(s);
  const double r = Tam / 2.0 - 1, t = Tam * Grosor;
  for (auto _ : state) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, t);
    cairo_arc(cr, Tam / 2.0, Tam / 2.0, r - t / 2, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_AnilloCairo)->Unit(benchmark::kMicrosecond);

// A frame while a contact talks: the timer, the wobble, the voice, the scene's layout.
void BM_CuadroEnLlamada(benchmark::State& state) {
  static TelefonoJuego* tel = nullptr;
  static bool hecho = false;
  if (!hecho) {
    hecho = true;
    Fenlora::Bench::PrepareEngine("phone");
    platform::Scenes::Register("Banco", [] {
      std::vector<TelefonoJuego::Contacto> contactos(8);
      for (int i = 0; i < 8; ++i) contactos[static_cast<std::size_t>(i)].nombreIngles = "Contact " + std::to_string(i);
      tel = Fenlora::Telefono::Construir(std::move(contactos));
    });
  }
  platform::Engine::Start();
  platform::Device::SetScreenSize(1242, 2688);
  platform::Scenes::Load("Banco");
  for (int i = 0; i < 3; ++i) platform::Engine::Frame(Paso);
  tel->duracionMaxima = 1e9f;
  tel->esperaEntrante = 1e9f;
  tel->LlamarContacto(1);
  for (int i = 0; i < 300 && tel->fase != TelefonoJuego::Fase::Hablando; ++i) platform::Engine::Frame(Paso);
  const std::uint64_t antes = tel->textoEstado->layoutCount();
  std::uint64_t cuadros = 0;
  for (auto _ : state) {
    platform::Engine::Frame(Paso);
    ++cuadros;
  }
  state.counters["capasEstado/cuadro"] =
      static_cast<double>(tel->textoEstado->layoutCount() - antes) / static_cast<double>(cuadros ? cuadros : 1);
}
BENCHMARK(BM_CuadroEnLlamada)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
