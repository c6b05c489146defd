#!/usr/bin/env python3
"""Lists the entry points whose table function has no C implementation yet.

Such an entry refuses every call (NORLAK_EUNSUPPORTED, its failure value, or a
log line for void entries). Used to keep the README's list current:
    tools/unavailable.py            # one name per line
    tools/unavailable.py --count    # counts only
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
rows = {}
for line in (root / "inc/norlak/norlakFunctions.def").read_text().splitlines():
    m = re.match(r"NRK_FN\((\w+),\s*\w+,\s*\w+,\s*\w+,\s*(\w*)\s*,\s*(\w*)\s*\)", line)
    if m:
        rows[m.group(1)] = (m.group(2), m.group(3))

entry_re = re.compile(r"^(?:[\w\*\s]+?)\b(nrk\w+)\s*\(", re.M)
call_re = re.compile(r"NRK_CALL(?:_NO_RETRY)?\(\s*(\w+)")
entries = {}
for source in sorted((root / "src/common").glob("norlakManager*.cpp")):
    text = source.read_text()
    starts = [(m.start(), m.group(1)) for m in entry_re.finditer(text) if "{" in text[m.end():text.find(";", m.end()) + 1] or True]
    for i, (pos, name) in enumerate(starts):
        end = starts[i + 1][0] if i + 1 < len(starts) else len(text)
        body = text[pos:end]
        calls = call_re.findall(body)
        if calls and "{" in body:
            entries[name] = calls

missing = sorted(n for n, members in entries.items() if all(not rows.get(m, ("", ""))[0] for m in members))
if "--count" in sys.argv:
    print(f"{len(entries)} entry points, {len(entries) - len(missing)} available, {len(missing)} not yet available")
else:
    print("\n".join(missing))
