// The salon brush: one stroke segment of 48 dabs of radius 30 texels across a 256 x 393 nail
// layer in each mode, plus the frame's upload of the changed box to the layer's texture on the
// headless GL backend; and beside it Cairo compositing the same 48 dabs (the dab profile as an
// alpha mask, OVER) into an image of the same size. Allocations are counted per segment.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/alloc_count.h"
#include "nail_salon/pincel_una.h"
#include "platform/backend/backend.h"

namespace {

using Fenlora::Unas::CapaUna;
using Fenlora::Unas::ModoPincel;
using Fenlora::Unas::PincelUna;
using platform::Color32;
using platform::Vec2;

constexpr float Radio = 30;
// Corner to corner and a little beyond: 516 texels, capped at 48 dabs.
constexpr Vec2 Desde{-0.05f, -0.05f}, Hasta{1.05f, 1.05f};

// The pack's dab: full weight to 0.42 of the side, a soft edge to 0.5.
std::vector<Color32> Perfil(int lado) {
  std::vector<Color32> px(static_cast<std::size_t>(lado * lado));
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) {
      const float d = std::hypot((x + 0.5f) / lado - 0.5f, (y + 0.5f) / lado - 0.5f);
      const float a = std::clamp((0.5f - d) / 0.08f, 0.0f, 1.0f);
      px[static_cast<std::size_t>(y) * lado + x] = {255, 255, 255, static_cast<unsigned char>(std::lround(a * 255))};
    }
  return px;
}

struct Preparado {
  std::unique_ptr<platform::Backend> backend;
  std::unique_ptr<CapaUna> capa;
};

Preparado& Brocha() {
  static Preparado p = [] {
    Preparado q;
    q.backend = platform::CreateBackend({.headless = true, .width = 64, .height = 64});
    const std::vector<Color32> perfil = Perfil(64);
    PincelUna::Iniciar(platform::Texture::Create(64, 64, perfil, {.name = "pincel"}));
    std::array<platform::Color, 12> auroras{};
    for (std::size_t i = 0; i < auroras.size(); ++i) auroras[i] = {static_cast<float>(i) / 12, 0.5f, 1, 1};
    PincelUna::PonerAuroras(auroras);
    std::vector<Color32> brillos(64 * 64);
    for (std::size_t i = 0; i < brillos.size(); ++i)
      brillos[i] = {static_cast<unsigned char>(150 + i % 100), 200, 220, 255};
    PincelUna::PonerPatron(platform::Sprite::FromTexture(platform::Texture::Create(64, 64, brillos), "brillos"));
    q.capa = PincelUna::Crear();
    PincelUna::HornearPatron();
    (void)q.capa->Textura().NativeHandle();  // on the GPU before timing
    return q;
  }();
  return p;
}

// limpia: every segment on a clean layer (the first stroke on a nail), else over the paint of the
// segments before (inside a stroke).
void Segmento(benchmark::State& state, ModoPincel modo, float alfa = 0.8f, bool limpia = false) {
  Preparado& p = Brocha();
  CapaUna* capa = p.capa.get();
  if (modo == ModoPincel::Borrar)
    PincelUna::Trazo(capa, {0.5f, 0}, {0.5f, 1}, 300, {1, 0.4f, 0.6f, 1}, -1, ModoPincel::Color);
  long long asignaciones = 0, segmentos = 0;
  for (auto _ : state) {
    // Erasing needs paint to erase: the layer is repainted outside the timing every time.
    if (modo == ModoPincel::Borrar || limpia) {
      state.PauseTiming();
      if (limpia)
        PincelUna::Limpiar(capa);
      else
        PincelUna::Trazo(capa, Desde, Hasta, Radio, {1, 0.4f, 0.6f, 1}, -1, ModoPincel::Color);
      (void)capa->Subir();
      state.ResumeTiming();
    }
    // Only the segment and its upload count, not the benchmark's own bookkeeping.
    const long long antes = gAllocations.load();
    benchmark::DoNotOptimize(PincelUna::Trazo(capa, Desde, Hasta, Radio, {0.9f, 0.3f, 0.5f, alfa}, 1, modo));
    (void)capa->Subir();
    asignaciones += gAllocations.load() - antes;
    ++segmentos;
  }
  state.counters["dabs"] = PincelUna::Puntos(Desde, Hasta, Radio);
  state.counters["allocs/segment"] =
      benchmark::Counter(static_cast<double>(asignaciones) / static_cast<double>(std::max<long long>(segmentos, 1)));
  state.counters["gl"] = p.backend ? 1 : 0;
}

void BM_SegmentoColor(benchmark::State& s) { Segmento(s, ModoPincel::Color); }
// The catalogue's polish is opaque: inside the dab's full-weight disc a texel takes the colour.
void BM_SegmentoColorOpaco(benchmark::State& s) { Segmento(s, ModoPincel::Color, 1); }
// Each dab after the first lands on the soft alpha the ones before left: the general blend.
void BM_SegmentoColorSobreLimpia(benchmark::State& s) { Segmento(s, ModoPincel::Color, 0.8f, true); }
void BM_SegmentoAurora(benchmark::State& s) { Segmento(s, ModoPincel::Aurora); }
void BM_SegmentoBrillos(benchmark::State& s) { Segmento(s, ModoPincel::Brillos); }
void BM_SegmentoBorrar(benchmark::State& s) { Segmento(s, ModoPincel::Borrar); }
BENCHMARK(BM_SegmentoColor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentoColorOpaco)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentoColorSobreLimpia)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentoAurora)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentoBrillos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentoBorrar)->Unit(benchmark::kMicrosecond);

// The two halves apart: the dabs alone, and the upload of a whole changed layer alone.
void BM_SoloDabs(benchmark::State& state) {
  Preparado& p = Brocha();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        PincelUna::Trazo(p.capa.get(), Desde, Hasta, Radio, {0.9f, 0.3f, 0.5f, 0.8f}, -1, ModoPincel::Color));
  (void)p.capa->Subir();
}
BENCHMARK(BM_SoloDabs)->Unit(benchmark::kMicrosecond);

void BM_SoloSubida(benchmark::State& state) {
  Preparado& p = Brocha();
  for (auto _ : state) {
    p.capa->Marcar(0, 0, PincelUna::Ancho - 1, PincelUna::Alto - 1);
    benchmark::DoNotOptimize(p.capa->Subir());
  }
}
BENCHMARK(BM_SoloSubida)->Unit(benchmark::kMicrosecond);

// A frame's usual box, an 80 x 80 texel square inside the layer: its rows are not whole, so they go
// through the layer's strip before the one upload.
void BM_SoloSubidaCaja(benchmark::State& state) {
  Preparado& p = Brocha();
  for (auto _ : state) {
    p.capa->Marcar(40, 100, 119, 179);
    benchmark::DoNotOptimize(p.capa->Subir());
  }
}
BENCHMARK(BM_SoloSubidaCaja)->Unit(benchmark::kMicrosecond);

// Cairo: the same 48 dabs, each the profile scaled to the dab's box as a mask, composited OVER
// in a plain colour into a 256 x 393 ARGB32 image.
void BM_SegmentoCairo(benchmark::State& state) {
  constexpr int Lado = 64;
  std::vector<unsigned char> mascara(static_cast<std::size_t>(Lado * Lado));
  const std::vector<Color32> perfil = Perfil(Lado);
  for (std::size_t i = 0; i < mascara.size(); ++i) mascara[i] = perfil[i].a;
  cairo_surface_t* m = cairo_image_surface_create_for_data(mascara.data(), CAIRO_FORMAT_A8, Lado, Lado,
                                                           cairo_format_stride_for_width(CAIRO_FORMAT_A8, Lado));
  cairo_surface_t* capa = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PincelUna::Ancho, PincelUna::Alto);
  cairo_t* cr = cairo_create(capa);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const int n = PincelUna::Puntos(Desde, Hasta, Radio);
  const double escala = 2.0 * Radio / Lado;
  for (auto _ : state) {
    cairo_set_source_rgba(cr, 0.9, 0.3, 0.5, 0.8);
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / (n - 1);
      const double cx = (Desde.x + (Hasta.x - Desde.x) * t) * PincelUna::Ancho;
      const double cy = (1 - (Desde.y + (Hasta.y - Desde.y) * t)) * PincelUna::Alto;
      cairo_save(cr);
      cairo_translate(cr, cx - Radio, cy - Radio);
      cairo_scale(cr, escala, escala);
      cairo_mask_surface(cr, m, 0, 0);
      cairo_restore(cr);
    }
    cairo_surface_flush(capa);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(capa));
  }
  state.counters["dabs"] = n;
  cairo_destroy(cr);
  cairo_surface_destroy(capa);
  cairo_surface_destroy(m);
}
BENCHMARK(BM_SegmentoCairo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
