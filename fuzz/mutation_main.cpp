// A small mutation loop standing in for libFuzzer where clang is not there:
//   fuzz_NAME [-max_total_time=S] [-runs=N] [-seed=N] CORPUS_DIR_OR_FILE...
// Seeds are read from the folders and files given, then mutated (bit flips, byte changes,
// inserted and removed runs, copies within the input, splices of two seeds) and fed to the
// target until the time or the run count is spent. A sanitizer report ends the process; the
// input that caused it is written to ./crash-input first.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Being weak, this is null when the target does not define it, so main tests it before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// The sanitizer runtime's own name, present only in sanitized builds.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(  // NOLINT(bugprone-reserved-identifier)
    void (*callback)());

namespace {

// The input now being run. It lives at file scope because SaveCurrent, called from a signal or the
// sanitizer's callback, gets no arguments.
std::vector<std::uint8_t> current;

void SaveCurrent() {
  if (FILE* f = std::fopen("crash-input", "wb")) {
    std::fwrite(current.data(), 1, current.size(), f);
    std::fclose(f);
  }
}

// Putting the default action back before raising again lets the process die of the original
// signal, so its exit status still shows the crash.
void OnFatalSignal(int sig) {
  SaveCurrent();
  signal(sig, SIG_DFL);
  raise(sig);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Applies one to four random steps to d. A step that needs bytes does nothing on an input too
// short for it, and the size cap comes once at the end, so d may pass maxSize in between.
void Mutate(std::vector<std::uint8_t>& d, const std::vector<std::vector<std::uint8_t>>& seeds, std::mt19937_64& rng,
            std::size_t maxSize) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    switch (rng() % 7) {
      case 0:
        if (!d.empty()) d[pick(d.size())] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!d.empty()) d[pick(d.size())] = static_cast<std::uint8_t>(rng());
        break;
      case 2: {  // interesting values: 0, 0xFF, 0x7F, 0x80
        static const std::uint8_t special[] = {0, 0xFF, 0x7F, 0x80, 1};
        if (!d.empty()) d[pick(d.size())] = special[rng() % sizeof special];
        break;
      }
      case 3: {
        // The + 1 lets the run also land after the last byte, which is how an empty input can
        // grow.
        const std::size_t at = pick(d.size() + 1), n = 1 + pick(16);
        std::vector<std::uint8_t> run(n);
        for (auto& b : run) b = static_cast<std::uint8_t>(rng());
        d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      case 4:
        if (!d.empty()) {
          // The length is cut to what follows at: with 10 bytes and at = 7, at most 3 are removed.
          const std::size_t at = pick(d.size()), n = std::min(d.size() - at, 1 + pick(64));
          d.erase(d.begin() + static_cast<std::ptrdiff_t>(at), d.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 5:
        if (d.size() > 2) {
          const std::size_t from = pick(d.size()), n = std::min(d.size() - from, 1 + pick(32)), to = pick(d.size());
          // The run is copied out first, since a vector cannot insert a range of its own elements.
          std::vector<std::uint8_t> run(d.begin() + static_cast<std::ptrdiff_t>(from),
                                        d.begin() + static_cast<std::ptrdiff_t>(from + n));
          d.insert(d.begin() + static_cast<std::ptrdiff_t>(to), run.begin(), run.end());
        }
        break;
      case 6:
        if (!seeds.empty()) {
          const auto& other = seeds[pick(seeds.size())];
          // Keeps the first cut bytes and appends the other seed's tail: cut 4, with from 6 in an
          // 8-byte seed, gives 6 bytes.
          const std::size_t cut = pick(d.size() + 1), from = pick(other.size() + 1);
          d.resize(cut);
          d.insert(d.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        }
        break;
    }
  }
  if (d.size() > maxSize) d.resize(maxSize);
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  double seconds = 60;
  long long runs = -1;
  std::uint64_t seed = 1;
  // Caps mutated inputs only; seeds first run at their full size.
  std::size_t maxSize = 1 << 20;
  std::vector<std::vector<std::uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // rfind with position 0 can match only at the start, so this is a prefix test; the substr
    // offset is the prefix's length.
    if (a.rfind("-max_total_time=", 0) == 0)
      seconds = std::stod(a.substr(16));
    else if (a.rfind("-runs=", 0) == 0)
      runs = std::stoll(a.substr(6));
    else if (a.rfind("-seed=", 0) == 0)
      seed = std::stoull(a.substr(6));
    else if (a.rfind("-max_len=", 0) == 0)
      maxSize = std::stoull(a.substr(9));
    else if (a.rfind('-', 0) == 0)
      continue;  // libFuzzer flags this loop does not know
    else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(a))
        if (e.is_regular_file()) seeds.push_back(ReadAll(e.path()));
    } else if (std::filesystem::is_regular_file(a)) {
      seeds.push_back(ReadAll(a));
    }
  }
  // One empty seed keeps the modulo by seeds.size() below from dividing by zero.
  if (seeds.empty()) seeds.push_back({});
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SaveCurrent);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, OnFatalSignal);

  std::mt19937_64 rng(seed);
  const auto start = std::chrono::steady_clock::now();
  long long done = 0;
  for (const auto& s : seeds) {  // every seed as it is first
    current = s;
    LLVMFuzzerTestOneInput(current.data(), current.size());
    ++done;
  }
  // The count goes on from the seeds: -runs=100 with 30 seeds leaves 70 mutated runs. The time
  // limit holds as well, whichever is reached first.
  for (;; ++done) {
    if (runs >= 0 && done >= runs) break;
    // The clock is read only when done is a multiple of 64, so the run may go somewhat past its
    // time.
    if ((done & 63) == 0) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (elapsed >= seconds) break;
    }
    // Each round starts from an unmodified seed, so mutations do not pile up from one run to the
    // next.
    current = seeds[static_cast<std::size_t>(rng() % seeds.size())];
    Mutate(current, seeds, rng, maxSize);
    LLVMFuzzerTestOneInput(current.data(), current.size());
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Done %lld runs in %.0f second(s) (mutation loop, %zu seeds)\n", done, elapsed, seeds.size());
  return 0;
}
