#!/usr/bin/env bash
# Runs the coverage-guided fuzzer over the exported entry points.
#
#   scripts/fuzz.sh [SECONDS] [ENTRY-REGEX] [libFuzzer flags...]
#
# Builds build/fuzz with clang-14 (-fsanitize=fuzzer,address,undefined; NEON
# through SIMDe), seeds the work corpus build/fuzz/corpus with the committed
# corpus (tests/fuzz/corpus) and one generated input per selected entry, and
# runs libFuzzer for SECONDS (default 600) on NORLAK_FUZZ_JOBS workers
# (default 1). ENTRY-REGEX (extended, matched against the entry names) limits
# the run to some entries. Inputs that found a fault are written to
# build/fuzz/artifacts/; replay one with
#   build/fuzz/tests/fuzz/norlak_fuzz build/fuzz/artifacts/crash-...
# and, once the fault is fixed, keep it in tests/fuzz/corpus/ so that the
# test command replays it.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

SECONDS_TO_RUN="${1:-600}"
REGEX="${2:-}"
shift $(( $# < 2 ? $# : 2 ))
JOBS="${NORLAK_FUZZ_JOBS:-1}"
BUILD_JOBS="${NORLAK_JOBS:-$(nproc)}"

bash scripts/setup.sh --fuzz

DIR=build/fuzz
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
CC=clang-14 CXX=clang++-14 cmake -S . -B "$DIR" "${GEN[@]}" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DNORLAK_FUZZ=ON -DNORLAK_TESTS=OFF -DNORLAK_SAMPLES=OFF -DNORLAK_SANITIZE=OFF -DNORLAK_WERROR=ON >/dev/null
cmake --build "$DIR" -j "$BUILD_JOBS" --target norlak_fuzz norlak_fuzz_replay

BIN="$DIR/tests/fuzz"
mkdir -p "$DIR/corpus" "$DIR/artifacts"
export NORLAK_FUZZ_ENTRIES="$REGEX"
"$BIN/norlak_fuzz_replay" --seeds "$DIR/corpus" ${REGEX:+--filter "$REGEX"}
cp -n tests/fuzz/corpus/* "$DIR/corpus/" 2>/dev/null || true

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}"
echo "fuzz.sh: ${SECONDS_TO_RUN} s, ${JOBS} worker(s), entries: ${REGEX:-all}"
FLAGS=(-artifact_prefix="$ROOT/$DIR/artifacts/" -max_len=512 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1)
if [ "$JOBS" -le 1 ]; then
  "$BIN/norlak_fuzz" "$DIR/corpus" -max_total_time="$SECONDS_TO_RUN" "${FLAGS[@]}" "$@"
  exit
fi
# Several workers: independent libFuzzer jobs over the one corpus. A job that
# finds a fault stops with its whole report in build/fuzz/logs/fuzz-N.log and
# its input in the artifacts; the next job takes its place until the time is
# up (fork mode keeps only the first line of a report and can lose the input).
LOGS="$ROOT/$DIR/logs"
rm -rf "$LOGS" && mkdir -p "$LOGS"
set +e
(cd "$LOGS" && timeout -k 30 "$SECONDS_TO_RUN" "$ROOT/$BIN/norlak_fuzz" "$ROOT/$DIR/corpus" -jobs=100000 \
  -workers="$JOBS" -max_total_time="$SECONDS_TO_RUN" "${FLAGS[@]}" "$@" >/dev/null 2>&1)
set -e
echo "fuzz.sh: $(ls "$LOGS" | wc -l) job(s); reports:"
grep -h -E "^==[0-9]+==ERROR|runtime error|nrkfuzz: FAULT|Test unit written|^SUMMARY" "$LOGS"/*.log | sed 's/0x[0-9a-f]*/0x./g' | sort | uniq -c || true
ls "$DIR/artifacts"
