"""The generated parts of the API reference in inc/norlak/norlak.h, and their checks.

The run: every function's generated paragraphs rebuilt in its comment and compared with what the
comment has (or written back, --update), the group tables, then the statuses."""
import argparse
import pathlib
import re

import genShapes  # tests/fuzz: the package puts it on the path (__init__.py)
from . import ROOT
from .checks import CheckContext, Unstateable, check_texts
from .comments import HEADER, block_ends, read_header, remove_block
from .differences import differences, is_cneon_block_start
from .directions import direction, direction_faults
from .extents import extents, is_buffers_block_start, place_extents, untabulated_block
from .refusals import place_refusal, refusal_list, refusal_text, zero_stride_faults
from .statuses import documented, read_records
from .tables import TABLE_BEGIN, group_table, place_table, table_ends


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--update", action="store_true", help="rewrite the generated parts of the header")
    ap.add_argument("--statuses", action="append", default=[], help="a results file of norlak_fuzz_replay")
    ap.add_argument("--require-statuses", action="store_true", help="fail without results files")
    ap.add_argument("--list", action="store_true", help="list the entries the checks do not cover")
    ap.add_argument("--root", default=str(ROOT), help=argparse.SUPPRESS)
    args = ap.parse_args()
    root = pathlib.Path(args.root)
    path = root / HEADER
    text = path.read_text()
    functions, groups = read_header(text)
    entries = {e.name: e for e in genShapes.load(root)}
    statuses = re.findall(r"\b(NORLAK_[A-Z0-9_]+)\s*=", re.search(
        r"typedef enum[^{]*\{([^}]*)\}\s*nrkStatus;", text).group(1))
    statuses = [s for s in statuses if not s.endswith("_")]

    paths = [p for p in args.statuses if pathlib.Path(p).exists()]
    seen, writes = read_records(paths)
    declared = {n: plist for n, _, plist in genShapes.parse_header(root)}
    ctx = CheckContext(root, text)

    failures, covered, uncovered, table_faults = [], [], [], []
    for f in functions:
        e = entries.get(f.name)
        lines = f.comment.lines
        old = remove_block(lines, is_buffers_block_start, block_ends)
        old_cneon = remove_block(lines, is_cneon_block_start, block_ends)
        problems = []
        if e:
            block, why, problems = extents(e, lambda p: direction(e, p))
            problems = problems + direction_faults(e, writes)
        elif any(p.ptr or p.array > 1 for p in declared.get(f.name, [])):
            block, why = untabulated_block(), None
        else:
            block, why = None, "no pointer"
        cneon = differences(e) if e else None
        generated = (block or []) + ([""] if block and cneon else []) + (cneon or [])
        if block:
            covered.append(f.name)
        else:
            uncovered.append((f.name, why))
            if why != "no pointer":
                table_faults.append(f"{f.name}: no buffer extents, and no line saying why ({why}): give each "
                                    f"pointer a row in tests/fuzz/shapes.txt (untabulated=\"why\" where none can "
                                    f"state it)")
        table_faults.extend(f"{f.name}: {pr}" for pr in problems)
        if generated:
            place_extents(lines, generated)
        if e:
            table_faults.extend(f"{f.name}: {z}" for z in zero_stride_faults(e, ctx, lines))
        refusal_fault = None
        if e and check_texts(e.body or ""):
            try:
                conditions = refusal_text(e, ctx)
            except (Unstateable, ValueError) as why:
                table_faults.append(f"{f.name}: its checks cannot be stated as the caller passes the arguments: {why}")
                conditions = None
            if conditions is not None:
                before = list(lines)
                if not place_refusal(lines, conditions):
                    table_faults.append(f"{f.name}: the entry refuses calls, but its comment has no \"unless:\" to "
                                        f"list the conditions after (give it the refusal sentence of its kind)")
                elif lines != before:
                    have = refusal_list(before)
                    if have != refusal_list(lines):
                        refusal_fault = (f"{f.name}: the refusal conditions disagree with the entry's checks: the "
                                         f"comment has {have!r}, the checks give {conditions!r}")
        if f.comment.render() == f.comment.original:
            continue
        if refusal_fault:
            failures.append(refusal_fault)
            continue
        new_block = generated[:len(block)] if block else None
        if block is None and old is not None:
            failures.append(f"{f.name}: buffer extents where the shape table describes none ({why})")
        elif block is not None and old is None:
            failures.append(f"{f.name}: the buffer extents are missing")
        elif block is not None and old != new_block:
            have, want = next(((o, n) for o, n in zip(old + [""] * len(block), block + [""] * len(old)) if o != n))
            failures.append(f"{f.name}: the buffer extents disagree with the shape table and the fuzz records: the "
                            f"comment has {have.strip()!r}, the table gives {want.strip()!r}")
        elif cneon != old_cneon:
            failures.append(f"{f.name}: the stated C/NEON differences are " +
                            ("missing" if old_cneon is None else "not in the comment's words: none stated"
                             if cneon is None else "stale") + " (the shape table's differs= rows)")
        else:
            failures.append(f"{f.name}: the generated paragraphs are not where --update puts them")

    failures = table_faults + failures
    for g in groups:
        lines = g.comment.lines
        old = remove_block(lines, lambda l: l == TABLE_BEGIN, table_ends)
        table = group_table(g)
        place_table(lines, table)
        if g.comment.render() != g.comment.original:
            failures.append(f"group {g.ident}: the table of entries is " +
                            ("missing" if old is None else "stale" if old != table else "not where --update puts it"))

    if args.update:
        changed = [c for c in [f.comment for f in functions] + [g.comment for g in groups]
                   if c.render() != c.original]
        out, last = [], 0
        for c in sorted(changed, key=lambda c: c.start):
            out.append(text[last:c.start])
            out.append(c.render())
            last = c.end
        out.append(text[last:])
        if changed:
            path.write_text("".join(out))
        print(f"apiref: {len(changed)} comments rewritten in {HEADER}" if changed else f"apiref: {HEADER} is current")
        failures = list(table_faults)  # what no rewrite mends

    # Statuses.
    if args.require_statuses and (not paths or len(paths) < len(args.statuses)):
        missing = [p for p in args.statuses if p not in paths] or ["(none given)"]
        failures.append("status records missing: " + ", ".join(missing) + " (run the fuzz regression)")
    checked, unchecked = [], []
    for f in functions:
        if f.result == "void":
            continue
        kind, listed = documented(f, statuses)
        if kind == "computed":
            unchecked.append((f.name, listed))
            continue
        checked.append(f.name)
        bad = []
        for value, ways in sorted(seen.get(f.name, {}).items()):
            calls = ", ".join(f"{w} {n}" for w, n in sorted(ways.items()))
            if value == "...":
                bad.append(f"more distinct results than the records list ({calls})")
            elif not {"C", "NEON", "refused"} & set(ways):
                continue  # refused as unbuilt: stated once for every entry
            elif kind == "status" and value not in listed:
                bad.append(f"{value} ({calls})")
            elif kind == "values" and (not re.fullmatch(r"[-+]?\d+", value) or int(value) not in listed):
                bad.append(f"{value} ({calls})")
        if bad:
            failures.append(f"{f.name}: returns {'; '.join(bad)}: not listed in its @return")

    for line in failures:
        print(f"apiref: {line}")
    n_status = sum(1 for f in functions if f.name in checked and f.result == "nrkStatus")
    statuses_line = (f"statuses of {len(checked)} functions checked ({n_status} nrkStatus, "
                     f"{len(checked) - n_status} enumerated integer results) against {len(paths)} status "
                     f"record{'s' if len(paths) != 1 else ''}, and buffer directions against what they saw "
                     f"written" if paths else
                     f"statuses and buffer directions NOT checked: no status records (the fuzz regression "
                     f"writes them: build/<build>/tests/fuzz/statuses0.txt, statuses1.txt)")
    print(f"apiref: buffer extents for {len(covered)} of {len(functions)} functions "
          f"({len(uncovered)} without: --list names them); {statuses_line}; "
          f"{len(unchecked)} with other results unchecked; {len(groups)} group tables")
    if args.list:
        for name, why in uncovered:
            print(f"  no extents: {name}: {why}")
        for name, why in unchecked:
            print(f"  statuses unchecked: {name}: {why}")
    if failures:
        print(f"apiref: FAILED: {len(failures)} disagreement{'s' if len(failures) != 1 else ''}" +
              ("" if args.update else "; `scripts/docs.sh --update` regenerates the generated parts"))
        return 1
    return 0
