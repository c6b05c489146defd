#!/usr/bin/env bash
# Builds (on demand) and runs the sample program norlakSimpleTest.
#   scripts/sample.sh [args...]            native Release build in build/sample
#   scripts/sample.sh --aarch64 [args...]  cross build in build/aarch64, run
#                                          under qemu-aarch64
# Arguments after the optional --aarch64 are passed to the program. The
# native build has its own folder, so that a library build made by the
# install recipe (build/release, samples off) does not stand in its way; a
# build folder configured without the samples is configured again with them.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

TARGET=native
if [ "${1:-}" = "--aarch64" ]; then TARGET=aarch64; shift; fi

JOBS="$(nproc)"
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi

bash scripts/setup.sh >/dev/null

# Whether DIR must be configured: no cache yet, or one without the samples.
needs_configure() {
  [ ! -f "$1/CMakeCache.txt" ] || grep -q '^NORLAK_SAMPLES:BOOL=OFF$' "$1/CMakeCache.txt"
}

if [ "$TARGET" = native ]; then
  DIR=build/sample
  if needs_configure "$DIR"; then
    cmake -S . -B "$DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release -DNORLAK_TESTS=OFF -DNORLAK_SAMPLES=ON
  fi
  cmake --build "$DIR" -j "$JOBS" --target norlakSimpleTest
  exec "$DIR/norlakSimpleTest" "$@"
else
  # Same configuration as scripts/test.sh uses for the aarch64 build.
  DIR=build/aarch64
  if needs_configure "$DIR"; then
    cmake -S . -B "$DIR" "${GEN[@]}" -DNORLAK_SAMPLES=ON \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="-O2" \
      -DCMAKE_CXX_FLAGS_RELEASE="-O2" \
      -DCMAKE_ASM_FLAGS_RELEASE="-O2"
  fi
  cmake --build "$DIR" -j "$JOBS" --target norlakSimpleTest
  # Same emulator invocation as cmake/aarch64-linux-gnu.cmake.
  exec qemu-aarch64 -L / "$DIR/norlakSimpleTest" "$@"
fi
