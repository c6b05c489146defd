#!/usr/bin/env bash
# Builds the API reference of the public headers with Doxygen into
# build/docs/html (open build/docs/html/index.html).
#
# Fails when a public function, type or macro has no doc comment or when
# Doxygen reports an error in a doc comment; the full warning list is
# build/docs/warnings.log.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

if ! command -v doxygen >/dev/null 2>&1; then
  bash scripts/setup.sh --docs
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
echo "docs.sh: API reference in build/docs/html/index.html ($fields struct fields described by their struct)"
