// Shrinking a wallpaper (1242 x 2688, the pack's own file) to the size a window draws it at:
// our area filter beside Cairo's GOOD filter (a box filter through pixman) on the same pixels.
// The counters give the largest channel difference between the two results.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/resources/resources.h"

namespace {

using namespace platform;

const PixelBuffer& Wallpaper() {
  static const PixelBuffer img = [] {
    SetLogToStderr(false);
    auto loaded =
        PixelBuffer::LoadPng(Resources::SourcePack() + "/textures/fondos-pantalla.MAINSCENE-fondo-1-rosa.png");
    if (!loaded) std::abort();
    return *loaded;
  }();
  return img;
}

// The same picture as Cairo takes it: premultiplied native-endian ARGB (opaque here).
cairo_surface_t* CairoCopy(const PixelBuffer& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      const Color32 c = img.At(x, y);
      row[x] = 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* CairoShrink(cairo_surface_t* src, int fromW, int fromH, int w, int h) {
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(out);
  cairo_scale(cr, static_cast<double>(w) / fromW, static_cast<double>(h) / fromH);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

void BM_AreaFilter(benchmark::State& state) {
  const PixelBuffer& img = Wallpaper();
  const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    PixelBuffer out = img.Downscaled(w, h);
    benchmark::DoNotOptimize(out.pixels.data());
  }
  // Beside Cairo's result: the largest difference in any channel (rows are in the same order).
  const PixelBuffer ours = img.Downscaled(w, h);
  cairo_surface_t* src = CairoCopy(img);
  cairo_surface_t* theirs = CairoShrink(src, img.width, img.height, w, h);
  const auto* data = cairo_image_surface_get_data(theirs);
  const int stride = cairo_image_surface_get_stride(theirs);
  int worst = 0;
  double total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
      const Color32 c = ours.At(x, y);
      for (const int d :
           {std::abs(c.r - static_cast<int>((p >> 16) & 255)), std::abs(c.g - static_cast<int>((p >> 8) & 255)),
            std::abs(c.b - static_cast<int>(p & 255))}) {
        worst = std::max(worst, d);
        total += d;
      }
    }
  cairo_surface_destroy(theirs);
  cairo_surface_destroy(src);
  state.counters["max_diff_vs_cairo"] = worst;
  state.counters["mean_diff_vs_cairo"] = total / (3.0 * w * h);
}

void BM_CairoGood(benchmark::State& state) {
  const PixelBuffer& img = Wallpaper();
  cairo_surface_t* src = CairoCopy(img);
  const auto w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    cairo_surface_t* out = CairoShrink(src, img.width, img.height, w, h);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(out));
    cairo_surface_destroy(out);
  }
  cairo_surface_destroy(src);
}

// 473 x 1024: the height of a 1024-pixel display; 768 x 1662: what covering that display's
// largest 3:4 screen needs, the size a window on it keeps.
BENCHMARK(BM_AreaFilter)->Args({473, 1024})->Args({768, 1662})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGood)->Args({473, 1024})->Args({768, 1662})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
