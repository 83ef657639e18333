// Per-frame cost of many updating components, and object creation and destruction.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace {

// Minimal component whose update is a single addition, so the timings reflect the engine's own
// cost per component rather than the work inside it. One benchmark keeps a fixed population alive
// and times whole frames; the other times a full cycle of creating objects, destroying the roots
// and running a frame.
class Spinner : public platform::Component {
 public:
  float angle = 0;

 protected:
  void OnUpdate() override { angle += 1.0f; }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  platform::SetLogToStderr(false);
  platform::Engine::Start();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) platform::Object::Create("o")->AddComponent<Spinner>();
  // Absorbs the new components' first frame before timing starts.
  platform::Engine::Frame(1.0 / 60);
  for (auto _ : state) platform::Engine::Frame(1.0 / 60);
  // The inverted rate gives time per component: a 20 µs frame over 10000 components reads as 2 ns.
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  platform::Engine::Shutdown();
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
  platform::SetLogToStderr(false);
  platform::Engine::Start();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) platform::Object::Create("o")->AddComponent<Spinner>();
    for (platform::Object* o : platform::Object::Roots()) platform::Object::Destroy(o);
    // Timed with the creation and destruction, so each cycle includes the engine's frame work
    // after the Destroy calls.
    platform::Engine::Frame(1.0 / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
  platform::Engine::Shutdown();
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
