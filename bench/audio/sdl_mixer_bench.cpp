// SDL_mixer playing the same 64 clips (it has no pitch) on SDL's dummy driver, for comparison.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_clips.h"

namespace {

// Measures process CPU load twice on an open device, first idle and then with every channel
// looping, and reports the difference as core_pct. The clips and sleeping measurement come from
// bench_clips.h, so the figures compare with the engine's mixer.
void BM_SdlMixer64ChannelsOnDummyDevice(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, AUDIO_F32SYS, 2, 1024) != 0) {
    state.SkipWithError(SDL_GetError());
    for (auto _ : state) {}
    return;
  }
  Mix_AllocateChannels(platform::AudioBench::Voices);
  auto data = platform::AudioBench::MakeClipData();
  std::vector<Mix_Chunk*> chunks;
  const double idle = platform::AudioBench::CoreFractionWhileSleeping(0.5);
  for (int i = 0; i < platform::AudioBench::Voices; ++i) {
    auto& d = data[static_cast<std::size_t>(i)];
    // The chunk points into d without copying it, so data must outlive playback; Mix_FreeChunk
    // then frees just the chunk.
    chunks.push_back(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(d.data()), static_cast<Uint32>(d.size() * sizeof(float))));
    // 128 / 5 is 25, a gain of about 0.2, like the mixer benchmark's voices.
    Mix_VolumeChunk(chunks.back(), MIX_MAX_VOLUME / 5);
    Mix_PlayChannel(i, chunks.back(), -1);
  }
  double busy = 0;
  for (auto _ : state) {
    busy = platform::AudioBench::CoreFractionWhileSleeping(1.0);
    state.SetIterationTime(1.0);
  }
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.counters["core_pct"] = 100.0 * (busy - idle);
  state.counters["idle_device_pct"] = 100.0 * idle;
  state.SetLabel("pitch 1");
}
BENCHMARK(BM_SdlMixer64ChannelsOnDummyDevice)->UseManualTime()->Iterations(1);

}  // namespace
