// Text cost: 200 labels of 20 characters laid out and turned into draw lists, the first time
// (glyphs rendered into a fresh atlas, every layout run) and in steady state (nothing changed:
// no layout, no atlas upload).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/text_layout.h"
#include "platform/text/text_render.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

constexpr int LabelCount = 200;

// Twenty characters each, mixing the accents the three languages use.
std::vector<std::string> Labels() {
  const char* words[] = {"Ñandú", "canção", "¿Dónde?", "pingüino", "Olá", "unicórnio", "¡Vamos!", "estás",
                         "maçã", "corazón", "piano", "guitarra", "teléfono", "helado", "muñeca", "estrela"};
  std::vector<std::string> out;
  for (int i = 0; i < LabelCount; ++i) {
    std::string s;
    for (int w = i; CountUtf8(s) < 20; w += 7) {
      if (!s.empty()) s += ' ';
      s += words[w % 16];
    }
    std::size_t end = 0;
    for (int n = 0; n < 20; ++n) (void)DecodeUtf8(s, end);
    out.push_back(s.substr(0, end));
  }
  return out;
}

TextSettings LabelSettings() {
  TextSettings s;
  s.fontSize = 40;
  s.alignment = TextAlignment::Center();
  s.wrap = true;
  return s;
}

// First frame: a new font (empty atlas) and new layouts, then the draw list with the page upload.
void BM_TextFirstFrame(benchmark::State& state) {
  const std::vector<std::string> labels = Labels();
  const TextSettings settings = LabelSettings();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<FontAsset> font = FontAsset::LoadDefault();
    std::vector<TextLayout> layouts(LabelCount);
    DrawList list;
    state.ResumeTiming();
    for (int i = 0; i < LabelCount; ++i) {
      const TextLayoutResult& r = layouts[static_cast<std::size_t>(i)].Layout(*font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
      AppendText(list, *font, r, {.offset = {static_cast<float>(i % 4) * 400, static_cast<float>(i / 4) * 120}});
    }
    benchmark::DoNotOptimize(list.vertices.data());
    state.counters["glyphsRendered"] = font->renderedGlyphCount();
  }
}
BENCHMARK(BM_TextFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Layout alone with a warm atlas: what a frame costs when every label's text changed.
void BM_TextRelayoutWarmAtlas(benchmark::State& state) {
  const std::vector<std::string> labels = Labels();
  const TextSettings settings = LabelSettings();
  FontAsset& font = *DefaultFont();
  std::vector<TextLayout> warm(LabelCount);
  for (int i = 0; i < LabelCount; ++i) (void)warm[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
  for (auto _ : state) {
    for (int i = 0; i < LabelCount; ++i) {
      warm[static_cast<std::size_t>(i)].Invalidate();
      benchmark::DoNotOptimize(&warm[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120}));
    }
  }
}
BENCHMARK(BM_TextRelayoutWarmAtlas)->Unit(benchmark::kMicrosecond);

// Steady state: the same inputs again; layouts and uploads must stay at zero.
void BM_TextSteadyState(benchmark::State& state) {
  const std::vector<std::string> labels = Labels();
  const TextSettings settings = LabelSettings();
  FontAsset& font = *DefaultFont();
  std::vector<TextLayout> layouts(LabelCount);
  for (int i = 0; i < LabelCount; ++i) (void)layouts[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
  (void)font.PageTexture(0);
  std::uint64_t before = 0;
  for (const TextLayout& l : layouts) before += l.layoutCount();
  const int uploads = font.textureUploadCount();
  for (auto _ : state)
    for (int i = 0; i < LabelCount; ++i)
      benchmark::DoNotOptimize(&layouts[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120}));
  std::uint64_t after = 0;
  for (const TextLayout& l : layouts) after += l.layoutCount();
  state.counters["layouts"] = static_cast<double>(after - before);
  state.counters["uploads"] = font.textureUploadCount() - uploads;
}
BENCHMARK(BM_TextSteadyState)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
