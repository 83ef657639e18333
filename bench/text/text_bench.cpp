// Text cost: 200 labels of 20 characters laid out and turned into draw lists, the first time
// (glyphs rendered into a fresh atlas, every layout run) and in steady state (nothing changed:
// no layout, no atlas upload).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "platform/text/text.h"
#include "platform/text/utf8.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

constexpr int LabelCount = 200;

// Twenty characters each, mixing the accents the three languages use.
std::vector<std::string> Labels() {
  const char* words[] = {"Ñandú", "canção",  "¿Dónde?", "pingüino", "Olá",      "unicórnio", "¡Vamos!", "estás",
                         "maçã",  "corazón", "piano",   "guitarra", "teléfono", "helado",    "muñeca",  "estrela"};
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
      const TextLayoutResult& r =
          layouts[static_cast<std::size_t>(i)].Layout(*font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
      const int row = i / 4;
      AppendText(list, *font, r, {.offset = {static_cast<float>(i % 4) * 400, static_cast<float>(row) * 120}});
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
  for (int i = 0; i < LabelCount; ++i)
    (void)warm[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
  for (auto _ : state) {
    for (int i = 0; i < LabelCount; ++i) {
      warm[static_cast<std::size_t>(i)].Invalidate();
      benchmark::DoNotOptimize(
          &warm[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120}));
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
  for (int i = 0; i < LabelCount; ++i)
    (void)layouts[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)], settings, {400, 120});
  (void)font.PageTexture(0);
  std::uint64_t before = 0;
  for (const TextLayout& l : layouts) before += l.layoutCount();
  const int uploads = font.textureUploadCount();
  for (auto _ : state)
    for (int i = 0; i < LabelCount; ++i)
      benchmark::DoNotOptimize(&layouts[static_cast<std::size_t>(i)].Layout(font, labels[static_cast<std::size_t>(i)],
                                                                            settings, {400, 120}));
  std::uint64_t after = 0;
  for (const TextLayout& l : layouts) after += l.layoutCount();
  state.counters["layouts"] = static_cast<double>(after - before);
  state.counters["uploads"] = font.textureUploadCount() - uploads;
}
BENCHMARK(BM_TextSteadyState)->Unit(benchmark::kMicrosecond);

// ---- the Text graphic in a canvas, through real frames on the headless GL context ----

Backend* Headless() {
  static std::unique_ptr<Backend> backend = [] {
    SetLogToStderr(false);
    auto b = CreateBackend({.headless = true, .width = 1080, .height = 2340});
    InstallUi();
    Engine::AddPhaseHook(
        FramePhase::Render,
        [] {
          if (Renderer::Attached()) Renderer::BeginFrame(Color::Black());
        },
        -1000);
    Engine::AddPhaseHook(
        FramePhase::Render,
        [] {
          if (Renderer::InFrame()) Renderer::EndFrame();
        },
        900);
    return b;
  }();
  return backend.get();
}

// 200 labels in a canvas, each 400 x 120 in a grid.
std::vector<Text*> MakeLabels(FontAsset* font) {
  const std::vector<std::string> labels = Labels();
  Canvas* canvas = Canvas::Create({.name = "Labels", .scaleMode = ScaleMode::ConstantPixelSize});
  std::vector<Text*> out;
  for (int i = 0; i < LabelCount; ++i) {
    Object* o = CreateUiObject("Label", &canvas->object());
    RectTransform& rt = EnsureRectTransform(*o);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    const int row = i / 4;
    rt.SetAnchoredPosition({static_cast<float>(i % 4) * 260, static_cast<float>(row) * 45});
    rt.SetSizeDelta({260, 45});
    Text* t = o->AddComponent<Text>();
    t->SetFont(font);
    t->SetSettings({.fontSize = 24, .alignment = TextAlignment::Center(), .wrap = false});
    t->SetOutline(0.2f, Color::Black());
    t->SetText(labels[static_cast<std::size_t>(i)]);
    out.push_back(t);
  }
  return out;
}

// The first frame: a fresh font, every label laid out, its glyphs rendered and uploaded, meshes
// built, the canvas batched and drawn.
void BM_UiTextFirstFrame(benchmark::State& state) {
  if (!Headless()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Start();
    std::optional<FontAsset> font = FontAsset::LoadDefault();
    std::vector<Text*> texts = MakeLabels(&*font);
    state.ResumeTiming();
    Engine::Frame(1.0 / 60);
    state.PauseTiming();
    state.counters["drawCalls"] = Renderer::LastFrameStats().drawCalls;
    Engine::Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UiTextFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Steady frames: nothing changed, so no layout, no mesh build and no atlas upload (counted).
void BM_UiTextSteadyFrame(benchmark::State& state) {
  if (!Headless()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Engine::Start();
  FontAsset* font = DefaultFont();
  std::vector<Text*> texts = MakeLabels(font);
  Engine::Frame(1.0 / 60);
  Engine::Frame(1.0 / 60);
  auto totals = [&] {
    std::uint64_t layouts = 0, builds = 0;
    for (Text* t : texts) layouts += t->layoutCount(), builds += t->meshBuildCount();
    return std::pair{layouts, builds};
  };
  const auto before = totals();
  const int uploads = font->textureUploadCount();
  for (auto _ : state) Engine::Frame(1.0 / 60);
  const auto after = totals();
  state.counters["layouts"] = static_cast<double>(after.first - before.first);
  state.counters["meshBuilds"] = static_cast<double>(after.second - before.second);
  state.counters["uploads"] = font->textureUploadCount() - uploads;
  state.counters["drawCalls"] = Renderer::LastFrameStats().drawCalls;
  Engine::Shutdown();
}
BENCHMARK(BM_UiTextSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
