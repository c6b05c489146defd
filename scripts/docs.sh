#!/usr/bin/env bash
# Builds the API reference of the public headers with Doxygen into
# build/docs/html (open build/docs/html/index.html).
#
# Fails when a public function has no doc comment or when Doxygen reports an
# error in a doc comment; the full warning list is build/docs/warnings.log.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

if ! command -v doxygen >/dev/null 2>&1; then
  bash scripts/setup.sh --docs
fi

rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile

LOG=build/docs/warnings.log
# Doxygen warns once per undocumented member and once per doc-comment fault.
undocumented_functions=$(grep -c '(function) of file .* is not documented' "$LOG" || true)
doc_errors=$(grep -v 'is not documented' "$LOG" | grep -c 'warning:\|error:' || true)
other_undocumented=$(grep 'is not documented' "$LOG" | grep -vc '(function)' || true)

if [ "$undocumented_functions" != 0 ] || [ "$doc_errors" != 0 ]; then
  grep '(function) of file .* is not documented' "$LOG" | head -20 || true
  grep -v 'is not documented' "$LOG" | head -20 || true
  echo "docs.sh: FAILED: $undocumented_functions public functions without a doc comment, $doc_errors doc-comment errors (see $LOG)"
  exit 1
fi
echo "docs.sh: API reference in build/docs/html/index.html ($other_undocumented undocumented types or fields)"
