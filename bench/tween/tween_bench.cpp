// Cost of the tween step with many running tweens, and heap allocations per frame (counted by
// replacing the global operator new of this binary): the steady state must not allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/alloc_count.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace {

using namespace platform;

constexpr float Frame = 1.0f / 60.0f;

// Runs the timed frames and reports ns per tween per frame and allocations per frame.
void RunFrames(benchmark::State& state, int tweens) {
  for (int i = 0; i < 10; ++i) Tweens::Update(Frame, Frame);  // every tween started
  long long before = gAllocations.load();
  for (auto _ : state) Tweens::Update(Frame, Frame);
  long long allocations = gAllocations.load() - before;
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["tweens"] = tweens;
}

// Endless yoyo float tweens on plain values (the manager's own cost).
void BM_FloatTweens(benchmark::State& state) {
  Tweens::Reset();
  int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10.f, 0.5f + 0.001f * static_cast<float>(i % 100))
        .SetLoops(-1, LoopKind::Yoyo)
        .SetEase(Ease::InOutSine);
  }
  RunFrames(state, n);
  Tweens::Reset();
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Transform tweens on live objects: move, scale and z rotation, with an object link each.
void BM_TransformTweens(benchmark::State& state) {
  Engine::Start();
  InstallTweens();
  int n = static_cast<int>(state.range(0));
  std::vector<Object*> objects;
  for (int i = 0; i < n / 2; ++i) {
    Object* o = Object::Create("o");
    objects.push_back(o);
    Tweens::MoveLocal(o->transform(), {100, 50, 0}, 1).SetLoops(-1, LoopKind::Yoyo).SetLink(o).SetRealTime();
    Tweens::RotateZ(o->transform(), 360, 2).SetLoops(-1, LoopKind::Incremental).SetLink(o).SetEase(Ease::Linear);
  }
  RunFrames(state, n);
  Engine::Shutdown();
}
BENCHMARK(BM_TransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Punches and shakes replaying forever (their legs are searched each frame).
void BM_PunchAndShake(benchmark::State& state) {
  Tweens::Reset();
  int n = static_cast<int>(state.range(0));
  std::vector<Vec3> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vec3* v = &values[static_cast<std::size_t>(i)];
    auto get = [v] { return *v; };
    auto set = [v](Vec3 x) { *v = x; };
    if (i % 2 == 0)
      Tweens::Punch(get, set, Vec3{0.2f, 0.2f, 0}, 0.5f, {.vibrato = 10}).SetLoops(-1);
    else
      Tweens::Shake(get, set, 0.5f, Vec3{10, 10, 0}, {.vibrato = 20}).SetLoops(-1);
  }
  RunFrames(state, n);
  Tweens::Reset();
}
BENCHMARK(BM_PunchAndShake)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Sequences of four children each (two overlapping, an interval and a callback), looping.
void BM_Sequences(benchmark::State& state) {
  Tweens::Reset();
  int n = static_cast<int>(state.range(0));
  int sequences = n / 4;
  std::vector<Vec2> values(static_cast<std::size_t>(sequences));
  int calls = 0;
  for (int i = 0; i < sequences; ++i) {
    Vec2* v = &values[static_cast<std::size_t>(i)];
    auto get = [v] { return *v; };
    auto set = [v](Vec2 x) { *v = x; };
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::To(get, set, Vec2{10, 0}, 0.4f))
        .Join(Tweens::To(get, set, Vec2{0, 10}, 0.3f).SetRelative())
        .Append(Tweens::To(get, set, Vec2{-10, 5}, 0.5f).SetEase(Ease::OutBack))
        .AppendInterval(0.1f)
        .Append(Tweens::To(get, set, Vec2{}, 0.2f))
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
  }
  RunFrames(state, n);
  benchmark::DoNotOptimize(calls);
  Tweens::Reset();
}
BENCHMARK(BM_Sequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
