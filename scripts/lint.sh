#!/usr/bin/env bash
# The style tools over the tree: the format check (scripts/format.sh --check) and clang-tidy
# (.clang-tidy: bug and performance checks, the naming rule) on every source file, with the
# compile commands of a clang configuration in build/lint. Exits non-zero on any finding.
# LINT_JOBS sets how many clang-tidy processes run side by side (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed (Debian package clang-tidy)" >&2; exit 2; }
status=0
echo "== format"
"$root/scripts/format.sh" --check || status=1
echo "== clang-tidy"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/lint" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENLORA_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t sources < <(git ls-files -- '*.cpp')
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P "${LINT_JOBS:-$(nproc)}" clang-tidy -p "$root/build/lint" --quiet 2>/dev/null || status=1
exit "$status"
