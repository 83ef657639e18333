// UI canvas costs: a screen of 500 elements (a scrolling list of 250 sliced cards, each with a
// stretched strip) rebuilt after a resize, and the frame cost of the same screen left unchanged.
#include <benchmark/benchmark.h>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace {

using namespace platform;

// Handles into the live canvas, filled by Build and used only until Engine::Shutdown. The images
// alternate: card i sits at index 2i and its strip at 2i + 1, 500 in all; the view's own
// background image is left out, so it is not counted.
struct Screen {
  Canvas* canvas = nullptr;
  std::vector<Image*> images;
};

// Leaves the engine running, so each benchmark ends with Engine::Shutdown. The closing frame puts
// the first layout and mesh builds before any baseline a caller takes.
Screen Build() {
  SetLogToStderr(false);
  Device::SetScreenSize(1080, 1920);
  Engine::Start();
  InstallUi();
  Screen s;
  s.canvas = Canvas::Create({.name = "Bench", .scaleMode = ScaleMode::ConstantPixelSize});
  std::vector<Color32> px(64 * 64, Color32{255, 255, 255, 255});
  Sprite card = Sprite::Create({.texture = Texture::Create(64, 64, px), .border = {20, 20, 20, 20}});
  Object* view = CreateUiObject("view", &s.canvas->object());
  RectTransform& vr = EnsureRectTransform(*view);
  // Full-stretch anchors with a zero size delta tie the view's width to the canvas, which is how a
  // new screen width reaches the cards.
  vr.SetAnchors({0, 0}, {1, 1});
  vr.SetSizeDelta({0, 0});
  view->AddComponent<Image>()->SetColor(Color::Clear());
  view->AddComponent<RectMask2D>();
  Object* content = CreateUiObject("content", view);
  RectTransform& cr = EnsureRectTransform(*content);
  cr.SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, the content grows downwards when the fitter sets its height:
  // 250 * 120 + 249 * 20 + 60 = 35040.
  cr.SetPivot({0.5f, 1});
  cr.SetSizeDelta({0, 0});
  auto* list = content->AddComponent<VerticalLayoutGroup>();
  list->SetPadding({30, 30, 30, 30});
  list->SetSpacing(20);
  // The list drives width but not height: a card's 100 becomes 1080 - 60 = 1020 on the starting
  // screen, while its 120 stays.
  list->SetChildControlSize(true, false);
  list->SetChildForceExpand(true, false);
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetContent(&cr);
  scroll->horizontal = false;
  for (int i = 0; i < 250; ++i) {
    Object* c = CreateUiObject("card", content);
    EnsureRectTransform(*c).SetSizeDelta({100, 120});
    auto* img = c->AddComponent<Image>();
    img->SetSprite(card);
    img->SetType(Image::Type::Sliced);
    c->AddComponent<Button>();
    s.images.push_back(img);
    Object* strip = CreateUiObject("strip", c);
    RectTransform& sr = EnsureRectTransform(*strip);
    sr.SetAnchors({0, 0}, {1, 0.2f});
    // On a 1020 x 120 card the strip comes out 1020 - 40 = 980 wide and 0.2 * 120 = 24 high.
    sr.SetSizeDelta({-40, 0});
    auto* simg = strip->AddComponent<Image>();
    simg->SetRaycastTarget(false);
    s.images.push_back(simg);
  }
  Engine::Frame(1.0 / 60.0);
  return s;
}

// A running total since creation, so callers subtract an earlier reading.
std::uint64_t Builds(const Screen& s) {
  std::uint64_t n = 0;
  for (const Image* i : s.images) n += i->meshBuildCount();
  return n;
}

// Alternating screen widths: every iteration relayouts the list and rebuilds all 500 meshes.
void BM_ResizeRelayoutAndRebuild500(benchmark::State& state) {
  Screen s = Build();
  bool wide = false;
  std::uint64_t before = Builds(s);
  for (auto _ : state) {
    // Build leaves the width at 1080, so the first pass switches to 1242 and no pass repeats the
    // previous size.
    wide = !wide;
    Device::SetScreenSize(wide ? 1242 : 1080, 1920);
    s.canvas->UpdateNow();
    benchmark::DoNotOptimize(s.canvas->drawList().vertices.data());
  }
  state.counters["meshBuilds/iter"] =
      benchmark::Counter(static_cast<double>(Builds(s) - before), benchmark::Counter::kAvgIterations);
  state.counters["vertices"] = static_cast<double>(s.canvas->drawList().vertices.size());
  Engine::Shutdown();
}
BENCHMARK(BM_ResizeRelayoutAndRebuild500)->Unit(benchmark::kMicrosecond);

// Whole engine frames over the unchanged screen: the goal is that nothing is rebuilt.
void BM_UnchangedScreenFrame(benchmark::State& state) {
  Screen s = Build();
  Engine::Frame(1.0 / 60.0);
  std::uint64_t before = Builds(s);
  std::uint64_t layouts = s.canvas->layoutRuns(), batches = s.canvas->batchBuilds();
  for (auto _ : state) Engine::Frame(1.0 / 60.0);
  // Totals over the whole run, not per frame, so a single rebuild shows.
  state.counters["meshBuilds"] = static_cast<double>(Builds(s) - before);
  state.counters["layoutRuns"] = static_cast<double>(s.canvas->layoutRuns() - layouts);
  state.counters["batchBuilds"] = static_cast<double>(s.canvas->batchBuilds() - batches);
  Engine::Shutdown();
}
BENCHMARK(BM_UnchangedScreenFrame)->Unit(benchmark::kMicrosecond);

// One card moved per frame (a tween): one re-batch, no mesh rebuild, no layout.
void BM_OneElementMovedFrame(benchmark::State& state) {
  Screen s = Build();
  // Index 1 is the first card's strip; its parent has no layout group to override the position.
  RectTransform& strip = s.images[1]->rectTransform();
  float x = 0;
  for (auto _ : state) {
    // Runs 1 to 11, then 0, so the position differs every frame.
    x = x > 10 ? 0 : x + 1;
    strip.SetAnchoredPosition({x, 0});
    Engine::Frame(1.0 / 60.0);
  }
  Engine::Shutdown();
}
BENCHMARK(BM_OneElementMovedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
