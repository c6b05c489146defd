#!/usr/bin/env python3
"""Lists the entry points whose table function has no C implementation yet.

Such an entry refuses every call (NORLAK_EUNSUPPORTED, its failure value, or a
log line for void entries). Used to keep the README's list current:
    tools/unavailable.py            # one name per line
    tools/unavailable.py --count    # counts only
    tools/unavailable.py --markdown # the README's list, by family
    tools/unavailable.py --readme   # rewrites that list and its count in README.md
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
call_re = re.compile(r"NRK_CALL(?:_NO_RETRY)?\(\s*(\w+)|nrkFuncTable\.nrk(\w+)_")
entries = {}
family_of = {}
for source in sorted((root / "src/common").glob("norlakManager*.cpp")):
    text = source.read_text()
    starts = [(m.start(), m.group(1)) for m in entry_re.finditer(text)]
    for i, (pos, name) in enumerate(starts):
        end = starts[i + 1][0] if i + 1 < len(starts) else len(text)
        body = text[pos:end]
        calls = [a or b for a, b in call_re.findall(body)]
        if calls and "{" in body:
            entries[name] = calls
            family_of[name] = source.stem.replace("norlakManager", "")

missing = sorted(n for n, members in entries.items() if all(not rows.get(m, ("", ""))[0] for m in members))
families = {"Arith": "arithmetic, logic, transposes, flips, rotations", "Chroma": "chroma resampling, interleaving, channels",
            "Color": "colour conversion", "DotStats": "dot products, distances, clustering, statistics, integral images",
            "Edges": "edges, gradients, thresholds, features, matching", "Filter": "filtering and frequency transforms",
            "GeomSeg": "geometry, camera models, linear algebra, segmentation, contours", "Scale": "scaling, pyramids, warping, remapping"}
def markdown():
    lines = []
    for fam in sorted(set(family_of.values())):
        names = [n for n in missing if family_of[n] == fam]
        if names:
            lines.append(f"- {families.get(fam, fam)} ({len(names)}): " + ", ".join(f"`{n}`" for n in names))
    return "\n".join(lines)


def count():
    return (f"{len(entries)} entry points call a table function: {len(entries) - len(missing)} available, "
            f"{len(missing)} not yet available")


if "--readme" in sys.argv:
    readme = root / "README.md"
    text = readme.read_text()
    start, end = "<!-- unavailable:start -->", "<!-- unavailable:end -->"
    i, j = text.index(start) + len(start), text.index(end)
    readme.write_text(text[:i] + "\n" + count() + ".\n\n" + markdown() + "\n" + text[j:])
elif "--markdown" in sys.argv:
    print(markdown())
elif "--count" in sys.argv:
    print(count())
else:
    print("\n".join(missing))
