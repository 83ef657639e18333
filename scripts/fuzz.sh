#!/usr/bin/env bash
# Runs the fuzz targets: scripts/fuzz.sh TARGET SECONDS, or scripts/fuzz.sh all SECONDS.
#   Targets: preferences png wav ogg pack_index data_records gpos runner_script.
# With clang and its runtime (Debian clang, libclang-rt-14-dev) they are built with libFuzzer,
# AddressSanitizer and UBSan in build/fuzz; without, as a mutation loop with the sanitizers in
# build/fuzz-loop. "all" runs FUZZ_JOBS targets at a time (default 3). Per target: the corpus
# grows in DIR/corpus/TARGET, findings land in DIR/findings/TARGET, the log in DIR/logs/TARGET.log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
all_targets=(preferences png wav ogg pack_index data_records gpos runner_script)
target="${1:?usage: scripts/fuzz.sh TARGET|all SECONDS}"
seconds="${2:?usage: scripts/fuzz.sh TARGET|all SECONDS}"
jobs="${FUZZ_JOBS:-3}"

libfuzzer=0
probe="$(mktemp -d)"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if command -v clang++ >/dev/null && clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  libfuzzer=1
fi
rm -rf "$probe"
if [ "$libfuzzer" = 1 ]; then
  dir="$root/build/fuzz"
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENLORA_FUZZ=ON \
    -DFENLORA_BENCH=OFF >/dev/null
else
  echo "clang with libFuzzer not found: using the mutation loop" >&2
  dir="$root/build/fuzz-loop"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENLORA_SANITIZE=ON -DFENLORA_BENCH=OFF >/dev/null
fi
if [ "$target" = all ]; then targets=("${all_targets[@]}"); else targets=("$target"); fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$dir" -j "${FUZZ_BUILD_JOBS:-6}" --target "${build_targets[@]}"

python3 "$root/scripts/fuzz_seeds.py" "$dir/seeds"
export SDL_AUDIODRIVER=dummy
# As in ./test: keep Mesa's software driver loaded so LeakSanitizer can name its allocations.
driver="/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/dri/swrast_dri.so"
preload=""
[ -f "$driver" ] && preload="$driver"

run_one() {
  local t="$1" max_len=65536 rc=0 leaks=1
  case "$t" in png | ogg | pack_index) max_len=262144 ;; esac
  # The booted app: Mesa's software driver holds buffers LeakSanitizer cannot trace in the middle
  # of a run, and the app's scene objects are never destroyed at a fuzzer's exit. Its leaks are
  # checked by the sanitizer test run (runner and visit tests), which shuts the engine down.
  # Each restart of the app keeps some memory (about 10 MB under the sanitizers): libFuzzer's fork
  # mode runs it in short-lived child processes so a long run stays within the memory limit.
  local extra=()
  if [ "$t" = runner_script ]; then
    leaks=0
    [ "$libfuzzer" = 1 ] && extra=(-fork=1 -ignore_ooms=0)
  fi
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/logs"
  (cd "$dir/findings/$t" && LD_PRELOAD="$preload" ASAN_OPTIONS=detect_leaks=$leaks:verify_asan_link_order=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 \
    -detect_leaks="$leaks" "${extra[@]}" -rss_limit_mb=3072 -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "$dir/seeds/$t") >"$dir/logs/$t.log" 2>&1 || rc=$?
  echo "$t: exit $rc, $(grep -Eo '(stat::number_of_executed_units: *[0-9]+|Done [0-9]+ runs)' "$dir/logs/$t.log" | tail -1)"
  return $rc
}

status=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
