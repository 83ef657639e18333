// The open guitar's mix with the shipped notes: its three loops running on the audio clock (two
// audible, one silent), a six-string strum and a chord ringing, mixed in 1024-frame buffers on
// this thread. core_pct is the share of one core that one second of audio costs (100 = a whole
// core), beside BM_Mix64Voices and the SDL_mixer figure.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/resources/resources.h"

namespace {

using namespace platform;

double HiloCpu() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

SharedClip Nota(const std::string& nombre) { return Resources::LoadClip("instrumentos/sonidos/" + nombre); }

void BM_MixGuitarraAbierta(benchmark::State& state) {
  if (!Resources::MountDefault()) {
    state.SkipWithError("no asset pack");
    for (auto _ : state) {}
    return;
  }
  Mixer m;
  // The strings and the chord ring from their start again whenever they end (the clips are 2.2 and
  // 2.4 s), so every buffer mixes all ten voices.
  for (int i = 1; i <= 3; ++i)
    (void)m.Start({.clip = Nota("percusion-pista-" + std::to_string(i)),
                   .volume = i < 3 ? 0.9f : 0.0f,
                   .loop = true,
                   .priority = 0});
  for (int i = 1; i <= 6; ++i) (void)m.Start({.clip = Nota("guitarra-cuerda-" + std::to_string(i)), .loop = true});
  (void)m.Start({.clip = Nota("guitarra-acorde-1"), .loop = true, .priority = 64});
  std::vector<float> buf(2 * 1024);
  m.Render(buf.data(), 1024);
  state.counters["voices"] = m.AliveVoices();
  double segundos = 0;
  const double cpu0 = HiloCpu();
  for (auto _ : state) {
    m.Render(buf.data(), 1024);
    benchmark::DoNotOptimize(buf.data());
    segundos += 1024.0 / Mixer::Rate;
  }
  state.counters["core_pct"] = 100.0 * (HiloCpu() - cpu0) / segundos;
}
BENCHMARK(BM_MixGuitarraAbierta);

}  // namespace
