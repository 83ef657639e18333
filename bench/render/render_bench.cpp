// Frame cost of 2,000 sprites from 4 textures on the headless backend (Mesa llvmpipe).
// "CPU" is the main thread's time: building and batching the quads and handing them to GL
// (rasterising runs on the driver's own threads). The counters give draw calls per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/render/render.h"

namespace {

using namespace platform;

constexpr int SpriteCount = 2000;
constexpr int TextureCount = 4;

struct Scene {
  std::unique_ptr<Backend> backend;
  std::vector<Texture> textures;
};

Scene& SharedScene() {
  static Scene scene = [] {
    Scene s;
    s.backend = CreateBackend({.headless = true, .width = 540, .height = 1170});
    for (int t = 0; t < TextureCount; ++t) {
      std::vector<Color32> px(64 * 64, Color32{static_cast<unsigned char>(60 * t), 128, 200, 255});
      s.textures.push_back(Texture::Create(64, 64, px));
    }
    return s;
  }();
  return scene;
}

// Which texture sprite i uses: runs of `run` sprites share one (run 1 changes at every sprite).
int TextureOf(int i, int run) {
  if (run >= SpriteCount / TextureCount) return i * TextureCount / SpriteCount;  // sorted by texture
  return (i / run) % TextureCount;
}

void SpritesFrame(benchmark::State& state, bool viaDrawList) {
  Scene& scene = SharedScene();
  if (!scene.backend) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int run = static_cast<int>(state.range(0));
  std::vector<DrawState> states;
  for (const Texture& t : scene.textures) states.push_back({.texture = t});
  DrawList list;
  float phase = 0;
  for (auto _ : state) {
    phase += 1;
    Renderer::BeginFrame(Color::Black());
    if (viaDrawList) list.Clear();
    for (int i = 0; i < SpriteCount; ++i) {
      const float x = static_cast<float>((i * 37) % 508) + phase * 0.01f;
      const float y = static_cast<float>((i * 53) % 1138);
      const Rect r{x, y, 32, 32};
      const DrawState& st = states[static_cast<std::size_t>(TextureOf(i, run))];
      if (viaDrawList)
        list.AddQuad(st, r);
      else
        Renderer::DrawQuad(st, r);
    }
    if (viaDrawList) Renderer::Submit(list);
    Renderer::EndFrame();
    scene.backend->Present();
  }
  const RenderStats st = Renderer::LastFrameStats();
  state.counters["drawCalls"] = st.drawCalls;
  state.counters["sprites"] = SpriteCount;
  state.counters["textures"] = TextureCount;
}

// Only the renderer's own CPU work: building the list and batching it (GL excluded by pausing
// the timer around the frame's begin and end, where the driver does its work).
void BM_SpritesBatchingOnly(benchmark::State& state) {
  Scene& scene = SharedScene();
  if (!scene.backend) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int run = static_cast<int>(state.range(0));
  std::vector<DrawState> states;
  for (const Texture& t : scene.textures) states.push_back({.texture = t});
  DrawList list;
  for (auto _ : state) {
    state.PauseTiming();
    Renderer::BeginFrame(Color::Black());
    state.ResumeTiming();
    list.Clear();
    for (int i = 0; i < SpriteCount; ++i) {
      const Rect r{static_cast<float>((i * 37) % 508), static_cast<float>((i * 53) % 1138), 32, 32};
      list.AddQuad(states[static_cast<std::size_t>(TextureOf(i, run))], r);
    }
    Renderer::Submit(list);
    state.PauseTiming();
    Renderer::EndFrame();
    scene.backend->Present();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = Renderer::LastFrameStats().drawCalls;
  state.counters["batches"] = static_cast<double>(list.commands.size());
}

void BM_SpritesImmediate(benchmark::State& state) { SpritesFrame(state, false); }
void BM_SpritesDrawList(benchmark::State& state) { SpritesFrame(state, true); }

// Arg: sprites per run of one texture (500 = sorted by texture; 1 = a texture change at every sprite).
// Fixed iterations: the untimed GL part dominates the wall time.
BENCHMARK(BM_SpritesBatchingOnly)->Arg(500)->Arg(50)->Arg(1)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesImmediate)->Arg(500)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesDrawList)->Arg(500)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
