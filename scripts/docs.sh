#!/usr/bin/env bash
# Builds the API reference of the public headers with Doxygen into
# build/docs/html (open build/docs/html/index.html).
#
#   scripts/docs.sh                     check, then build the reference
#   scripts/docs.sh --update            first regenerate the generated parts of
#                                       inc/norlak/norlak.h (tools/apiref.py --update)
#   scripts/docs.sh --require-statuses  fail when the fuzz regression's status
#                                       records of either build are missing
#                                       (scripts/test.sh, after both builds)
#
# Fails when a comment disagrees with what the machine knows (tools/apiref.py:
# buffer extents against the fuzz shape table, the statuses the fuzz
# regression saw against each @return, the group tables against the header),
# when a public function, type or macro has no doc comment, or when Doxygen
# reports an error in a doc comment; the full warning list is
# build/docs/warnings.log.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

UPDATE=0
REQUIRE=0
for arg in "$@"; do
  case "$arg" in
    --update) UPDATE=1 ;;
    --require-statuses) REQUIRE=1 ;;
    *) echo "docs.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

if ! command -v doxygen >/dev/null 2>&1; then
  bash scripts/setup.sh --docs
fi

# The generated parts of the reference (seconds). The status records are the
# results, and the buffers written and read, that the fuzz regression shards
# of each build saw (norlak_fuzz_replay --statuses); they are used when
# present (an update without them keeps the buffers' in and out as the
# comments have them) and required with --require-statuses.
RECORDS=()
for build in native aarch64; do
  for shard in 0 1; do
    f="build/$build/tests/fuzz/statuses$shard.txt"
    if [ -f "$f" ] || [ "$REQUIRE" = 1 ]; then RECORDS+=(--statuses "$f"); fi
  done
done
if [ "$UPDATE" = 1 ]; then
  python3 tools/apiref.py --update "${RECORDS[@]}"
fi
APIREF_OK=1
if [ "$REQUIRE" = 1 ]; then RECORDS+=(--require-statuses); fi
python3 tools/apiref.py "${RECORDS[@]}" || APIREF_OK=0
# The tool's own checks (a fraction of a second); their report only on failure.
if ! python3 tools/apiref_test.py >/dev/null 2>&1; then
  python3 tools/apiref_test.py || true
  APIREF_OK=0
fi

rm -rf build/docs
mkdir -p build/docs
# The version shown is the project's (CMakeLists.txt).
version=$(sed -n 's/^project(Norlak VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
{ cat docs/Doxyfile; echo "PROJECT_NUMBER = $version"; } | doxygen -

LOG=build/docs/warnings.log
# Doxygen warns once per undocumented member and once per doc-comment fault.
# Struct fields are described in their struct's comment, so an undocumented
# field is counted but not fatal; every other public declaration is.
undocumented=$(grep 'is not documented' "$LOG" | grep -v '(variable)' || true)
doc_errors=$(grep -v 'is not documented' "$LOG" | grep 'warning:\|error:' || true)
fields=$(grep -c '(variable) of .* is not documented' "$LOG" || true)

if [ -n "$undocumented" ] || [ -n "$doc_errors" ]; then
  printf '%s\n' "$undocumented" "$doc_errors" | grep . | head -20
  echo "docs.sh: FAILED: $(printf '%s' "$undocumented" | grep -c . || true) public declarations without a doc comment, $(printf '%s' "$doc_errors" | grep -c . || true) doc-comment errors (see $LOG)"
  exit 1
fi
if [ "$APIREF_OK" = 0 ]; then
  echo "docs.sh: FAILED: tools/apiref.py: comments disagree with the shape table, the status records or the group tables, or its checks failed (above)"
  exit 1
fi
echo "docs.sh: API reference in build/docs/html/index.html ($fields struct fields described by their struct)"
