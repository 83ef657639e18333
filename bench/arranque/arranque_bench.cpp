// The whole app process, as a child starts it: from exec to the first frame that shows "Main"
// drawn (the app logs "[App] First frame drawn: Main" once the driver has drawn it; the child's
// stderr is read as it comes), and out again (`fenlora --headless --frames 2`). Also the headless
// memory over long runs of the home screen, which must stay flat.
//
// Times are wall clock per process (median of the repetitions); "first_frame_ms" is exec to that
// line, "exit_ms" exec to the process's end, "peak_MB" the child's peak resident memory, "cpu_ms"
// its processor time (steadier than wall time on a busy machine).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr std::string_view FirstFrameLine = "[App] First frame drawn: Main";

struct Run {
  double seconds = 0;
  double firstFrameSeconds = -1;  // when the first-frame line came; -1: it never did
  double cpuSeconds = 0;          // user and system time of the app and its driver threads
  double peakMb = 0;
  bool ok = false;
};

// FENLORA_BENCH_APP runs another build of the app (an older one, to compare).
std::string AppPath() {
  const char* other = std::getenv("FENLORA_BENCH_APP");
  return other && *other ? other : FENLORA_APP;
}

// Runs the app with these arguments, its output thrown away but for the first-frame line; wall
// time and peak memory.
Run RunApp(const std::vector<std::string>& args) {
  std::vector<std::string> all{AppPath()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(all.size() + 1);
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  Run r;
  if (pipe(err) != 0) return r;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, err[1], 2);
  posix_spawn_file_actions_addclose(&files, err[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
  close(err[1]);
  if (spawned) {
    // Lines as they come: the moment the first-frame line arrives is the figure.
    std::string pending;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) {
      if (r.firstFrameSeconds >= 0) continue;
      pending.append(buf, static_cast<std::size_t>(n));
      if (pending.find(FirstFrameLine) != std::string::npos)
        r.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      else if (const auto nl = pending.rfind('\n'); nl != std::string::npos)
        pending.erase(0, nl + 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
      r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(err[0]);
  posix_spawn_file_actions_destroy(&files);
  return r;
}

// firstFrame: the iteration's time is exec to the first-frame line, else to the process's end.
void Measure(benchmark::State& state, const std::vector<std::string>& args, bool firstFrame) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Run last;
  double cpu = 0, whole = 0;
  for (auto _ : state) {
    last = RunApp(args);
    if (!last.ok) {
      state.SkipWithError("the app failed (is there an EGL device and an asset pack?)");
      return;
    }
    if (firstFrame && last.firstFrameSeconds < 0) {
      state.SkipWithError("the app never logged its first drawn frame");
      return;
    }
    state.SetIterationTime(firstFrame ? last.firstFrameSeconds : last.seconds);
    cpu += last.cpuSeconds;
    whole += last.seconds;
  }
  state.counters["peak_MB"] = last.peakMb;
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  if (firstFrame) state.counters["exit_ms"] = benchmark::Counter(whole * 1000, benchmark::Counter::kAvgIterations);
}

// Exec to the first drawn frame of "Main" (exit_ms: and out again).
void BM_FirstFrameOfMain(benchmark::State& state) { Measure(state, {"--headless", "--frames", "2"}, true); }

// The home screen for n frames: peak memory at 500, 5,000 and 20,000 frames should be alike.
void BM_HomeScreenFrames(benchmark::State& state) {
  Measure(state, {"--headless", "--frames", std::to_string(state.range(0))}, false);
}

BENCHMARK(BM_FirstFrameOfMain)->UseManualTime()->Iterations(1)->Repetitions(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeScreenFrames)->Arg(500)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HomeScreenFrames)
    ->Name("BM_HomeScreenFrames_Long")
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
