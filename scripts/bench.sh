#!/usr/bin/env bash
# Builds the benchmark program (native Release, build/bench, with OpenCV and
# libyuv as comparison peers when installed) and runs it.
# All arguments are passed to norlak_bench (Google Benchmark flags, e.g.
# --benchmark_filter=REGEX).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

JOBS="${NORLAK_JOBS:-$(nproc)}"
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi

bash scripts/setup.sh --bench

DIR=build/bench
cmake -S . -B "$DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DNORLAK_BENCH=ON -DNORLAK_TESTS=OFF -DNORLAK_SAMPLES=OFF
cmake --build "$DIR" -j "$JOBS" --target norlak_bench
exec "$DIR/bench/norlak_bench" "$@"
