#!/usr/bin/env bash
# Builds the benchmark program and runs it.
#
#   scripts/bench.sh [Google Benchmark flags]
#       native Release build (build/bench, with OpenCV and libyuv as
#       comparison peers when installed), timed; flags such as
#       --benchmark_filter=REGEX go to norlak_bench.
#
#   scripts/bench.sh --aarch64 [REGEX] [--sizes 640x480,...] [--peers]
#                              [--verify] [--singlestep] [--tsv]
#   scripts/bench.sh --aarch64 --report | --check
#       aarch64 Release build (build/bench-aarch64, CMake's -O3, as a user
#       builds the library; peers: Debian's arm64 OpenCV and libyuv) and the
#       aarch64 instructions per pixel (point, call) of every pair whose name
#       matches REGEX, counted under qemu-aarch64 by tools/insncount.py (its
#       header describes the method); --peers re-measures the peers' counts
#       kept in bench/peers-aarch64.tsv. --report counts every pair and
#       writes docs/performance.md with its chart; --check counts every pair
#       and lists those whose NEON count grew by more than 1 % over that page.
#
# NORLAK_JOBS caps the build jobs (and the concurrent emulated runs).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

JOBS="${NORLAK_JOBS:-$(nproc)}"
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi

bash scripts/setup.sh --bench >&2

if [ "${1:-}" = --aarch64 ]; then
  shift
  DIR=build/bench-aarch64
  cmake -S . -B "$DIR" "${GEN[@]}" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DNORLAK_BENCH=ON -DNORLAK_TESTS=OFF -DNORLAK_SAMPLES=OFF -DNORLAK_WERROR=ON >&2
  cmake --build "$DIR" -j "$JOBS" --target norlak_bench >&2
  # Debian's interpreter: the chart needs its python3-matplotlib.
  PY=python3
  if [ -x /usr/bin/python3 ]; then PY=/usr/bin/python3; fi
  NORLAK_JOBS="$JOBS" exec "$PY" tools/insncount.py --build "$DIR" "$@"
fi

DIR=build/bench
cmake -S . -B "$DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DNORLAK_BENCH=ON -DNORLAK_TESTS=OFF -DNORLAK_SAMPLES=OFF -DNORLAK_WERROR=ON
cmake --build "$DIR" -j "$JOBS" --target norlak_bench
exec "$DIR/bench/norlak_bench" "$@"
