// The mixer's cost as the fraction of one core per second of audio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "bench_clips.h"
#include "platform/audio/audio.h"

namespace {

using namespace platform;

std::vector<SharedClip> Clips() {
  std::vector<SharedClip> clips;
  for (auto& d : AudioBench::MakeClipData()) clips.push_back(Share(AudioClip("bench", std::move(d))));
  return clips;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void StartVoices(Mixer& m, const std::vector<SharedClip>& clips, bool randomPitch) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pitch(0.5f, 2.4f);
  for (const auto& c : clips)
    (void)m.Start({.clip = c, .volume = 0.2f, .pitch = randomPitch ? pitch(rng) : 1.0f, .loop = true});
}

// 64 looping voices mixed in 1024-frame buffers on this thread. core_pct is the share of one
// core that one second of audio costs (100 = a whole core).
void BM_Mix64Voices(benchmark::State& state) {
  const bool randomPitch = state.range(0) != 0;
  auto clips = Clips();
  Mixer m({.maxVoices = AudioBench::Voices});
  StartVoices(m, clips, randomPitch);
  std::vector<float> buf(2 * 1024);
  double audioSeconds = 0;
  const double cpu0 = ThreadCpuSeconds();
  for (auto _ : state) {
    m.Render(buf.data(), 1024);
    benchmark::DoNotOptimize(buf.data());
    audioSeconds += 1024.0 / Mixer::Rate;
  }
  state.counters["core_pct"] = 100.0 * (ThreadCpuSeconds() - cpu0) / audioSeconds;
  state.SetLabel(randomPitch ? "random pitch 0.5-2.4" : "pitch 1");
}
BENCHMARK(BM_Mix64Voices)->Arg(1)->Arg(0);

// The same voices through the engine's device path (SDL's dummy driver, callback thread).
void BM_Mix64VoicesOnDummyDevice(benchmark::State& state) {
  const bool randomPitch = state.range(0) != 0;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  InstallAudio({.output = AudioOutput::Device, .deviceBufferSamples = 1024});
  if (!Audio::UsingDevice()) {
    state.SkipWithError("no dummy audio driver");
    for (auto _ : state) {}
    return;
  }
  auto clips = Clips();
  const double idle = AudioBench::CoreFractionWhileSleeping(0.5);
  StartVoices(Audio::GetMixer(), clips, randomPitch);
  double busy = 0;
  for (auto _ : state) {
    busy = AudioBench::CoreFractionWhileSleeping(1.0);
    state.SetIterationTime(1.0);
  }
  InstallAudio({});
  state.counters["core_pct"] = 100.0 * (busy - idle);
  state.counters["idle_device_pct"] = 100.0 * idle;
  state.SetLabel(randomPitch ? "random pitch 0.5-2.4" : "pitch 1");
}
BENCHMARK(BM_Mix64VoicesOnDummyDevice)->Arg(1)->Arg(0)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
