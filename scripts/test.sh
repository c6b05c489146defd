#!/usr/bin/env bash
# Builds and tests both builds, then the ThreadSanitizer lane; exits non-zero
# on any failure.
#   1. native x86_64 (build/native): -O1 -g, ASan + UBSan, NEON through SIMDe
#   2. aarch64 cross (build/aarch64): -O2 -g1, tests run under qemu-aarch64,
#      Debian packages checked with lintian
#   3. ThreadSanitizer (build/tsan): native x86, -O1 -g -fsanitize=thread on
#      library and tests, running the tests of the library's threaded code
#      (the MSER detector) and of mode calls beside entry calls natively
#   4. the API reference (scripts/docs.sh --require-statuses): no undocumented
#      public declaration, and every comment agrees with the fuzz shape table,
#      the statuses both builds' fuzz regressions saw and the group tables
#   5. the library for aarch64 at -O0, where a NEON lane argument must be a
#      constant without inlining's help: build/aarch64-O0 with the GCC cross
#      compiler (the library alone) and build/aarch64-clang with clang 14:
#      the library and the fuzz replay under UndefinedBehaviorSanitizer in
#      trap mode (NORLAK_UBSAN_TRAP), then the committed fuzz corpus replayed
#      under qemu-aarch64; clang's checks see what GCC's in lane 1 do not (a
#      pointer formed before a row by an unsigned column, p[x - 3] at x = 0,
#      wraps the address). Both run in the background beside 1-4, one
#      compile job each at low priority (beyond NORLAK_JOBS, the jobs of
#      every other build), each into its own log (build/aarch64-O0.log,
#      build/aarch64-clang.log).
# Every build treats a warning in any target's sources (library, tests,
# sample, fuzz replay) as an error (NORLAK_WERROR). This is what .ci/run runs.
#
#   scripts/test.sh --tsan   the ThreadSanitizer lane alone.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

JOBS="${NORLAK_JOBS:-$(nproc)}"
START=$SECONDS

bash scripts/setup.sh

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"

TSAN=0
if [ "${1:-}" = "--tsan" ]; then TSAN=1; fi

GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi

declare -A RESULT
FAILED=0

# configure DIR CMAKE_ARGS...
configure() {
  local dir="$1"; shift
  # Reuse a build dir only if it was made with the same generator.
  if [ -f "$dir/CMakeCache.txt" ] && [ "${#GEN[@]}" -gt 0 ] \
     && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" "${GEN[@]}" "$@"
}

# run_build NAME DIR CMAKE_ARGS...
run_build() {
  local name="$1" dir="$2"; shift 2
  local t0=$SECONDS
  echo
  echo "=== [$name] configure + build ($dir, $JOBS jobs)"
  if ! configure "$dir" "$@"; then
    RESULT[$name]="FAILED (configure)"; FAILED=1; return 0
  fi
  if ! cmake --build "$dir" -j "$JOBS"; then
    RESULT[$name]="FAILED (build)"; FAILED=1; return 0
  fi
  echo
  echo "=== [$name] test"
  if ! (cd "$dir" && ctest --output-on-failure -j "$JOBS"); then
    RESULT[$name]="FAILED (tests)"; FAILED=1; return 0
  fi
  RESULT[$name]="ok ($((SECONDS - t0)) s)"
}

# The ThreadSanitizer lane: only the test binary, only the threaded tests.
run_tsan() {
  local t0=$SECONDS
  echo
  echo "=== [tsan] configure + build (build/tsan, $JOBS jobs)"
  if ! configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
       -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DNORLAK_TSAN=ON -DNORLAK_WERROR=ON; then
    RESULT[tsan]="FAILED (configure)"; FAILED=1; return 0
  fi
  if ! cmake --build build/tsan -j "$JOBS" --target norlak_tests; then
    RESULT[tsan]="FAILED (build)"; FAILED=1; return 0
  fi
  echo
  echo "=== [tsan] test"
  # halt_on_error: a race fails the lane; second_deadlock_stack for reports.
  if ! TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}" \
       build/tsan/tests/norlak_tests --gtest_filter='Mser*:ModeThreads*'; then
    RESULT[tsan]="FAILED (tests)"; FAILED=1; return 0
  fi
  RESULT[tsan]="ok ($((SECONDS - t0)) s)"
}

# A lane in the background at -O0, one compile job at low priority, so that
# it mostly takes what the lanes above leave idle (configure steps, links,
# serial tests) and adds one process to their NORLAK_JOBS:
#   start_compile NAME DIR library CMAKE_ARGS...   the library target alone
#   start_compile NAME DIR replay CMAKE_ARGS...    the library and the fuzz
#     replay, then the committed corpus replayed under qemu-aarch64
declare -A PIDS
start_compile() {
  local name="$1" dir="$2" what="$3"; shift 3
  local targets=(--target norlakopt) tests=OFF
  if [ "$what" = replay ]; then targets+=(--target norlak_fuzz_replay); tests=ON; fi
  mkdir -p build
  (
    renice -n 10 -p "$BASHPID" >/dev/null 2>&1 || true
    t0=$SECONDS
    echo "=== [$name] configure + build of the $what ($dir, 1 job)"
    if ! configure "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O0" \
         -DCMAKE_CXX_FLAGS_DEBUG="-O0" -DCMAKE_ASM_FLAGS_DEBUG="-O0" \
         -DNORLAK_TESTS="$tests" -DNORLAK_SAMPLES=OFF -DNORLAK_WERROR=ON "$@"; then
      echo "FAILED (configure)"; exit 1
    fi
    if ! cmake --build "$dir" -j 1 "${targets[@]}"; then
      echo "FAILED (build)"; exit 1
    fi
    if [ "$what" = replay ]; then
      echo "=== [$name] the fuzz corpus replayed"
      # A trapped check ends the replay with the input, the call and the check.
      if ! qemu-aarch64 -L / "$dir/tests/fuzz/norlak_fuzz_replay" tests/fuzz/corpus; then
        echo "FAILED (corpus replay)"; exit 1
      fi
    fi
    echo "ok ($((SECONDS - t0)) s)"
  ) >"build/$name.log" 2>&1 &
  PIDS[$name]=$!
}

# Waits for a compile-only lane; its result is the last line of its log.
finish_compile() {
  local name="$1" t0=$SECONDS
  echo
  echo "=== [$name] waiting (log: build/$name.log)"
  if wait "${PIDS[$name]}"; then
    RESULT[$name]="$(tail -n 1 "build/$name.log")"
  else
    RESULT[$name]="$(tail -n 1 "build/$name.log"), see build/$name.log"
    FAILED=1
    tail -n 40 "build/$name.log"
  fi
  echo "[$name] ${RESULT[$name]}, waited $((SECONDS - t0)) s"
}

if [ "$TSAN" = 1 ]; then
  run_tsan
  echo "test.sh --tsan: ${RESULT[tsan]}"
  [ "$FAILED" = 0 ] || exit 1
  exit 0
fi

start_compile aarch64-O0 build/aarch64-O0 library \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake"
start_compile aarch64-clang build/aarch64-clang replay \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu-clang.cmake" -DNORLAK_UBSAN_TRAP=ON

run_build native build/native \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DNORLAK_SANITIZE=ON \
  -DNORLAK_WERROR=ON

# -g1 (line tables; no change to the code): the debug symbols package that
# the debian_packages test builds and lintian checks has debug information.
run_build aarch64 build/aarch64 \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -g1" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g1" \
  -DCMAKE_ASM_FLAGS_RELEASE="-O2" \
  -DNORLAK_WERROR=ON

run_tsan

# The API reference: every public declaration documented, the comments in
# agreement with the shape table and the statuses the fuzz regressions of
# both builds just recorded (seconds).
echo
echo "=== [docs] API reference"
if bash scripts/docs.sh --require-statuses; then RESULT[docs]="ok"; else RESULT[docs]="FAILED"; FAILED=1; fi

finish_compile aarch64-O0
finish_compile aarch64-clang

echo
echo "=== summary ($((SECONDS - START)) s total)"
echo "native  x86_64 (ASan+UBSan, SIMDe): ${RESULT[native]}"
echo "aarch64 (cross, qemu-aarch64):      ${RESULT[aarch64]}"
echo "tsan    x86_64 (threaded tests):    ${RESULT[tsan]}"
echo "docs    API reference (Doxygen):     ${RESULT[docs]}"
echo "aarch64 -O0 library, GCC:           ${RESULT[aarch64-O0]}"
echo "aarch64 -O0 clang 14, UBSan corpus:  ${RESULT[aarch64-clang]}"
if [ "$FAILED" != 0 ]; then
  echo "test.sh: FAILED"
  exit 1
fi
echo "test.sh: all builds and tests passed"
