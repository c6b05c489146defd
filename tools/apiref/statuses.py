"""Statuses
--------
`norlak_fuzz_replay --statuses FILE` (the fuzz regression shards of both
builds) records every result each entry returned: calls run under C and
NEON, and calls its check refused. Refusals of an unbuilt implementation are
not checked (the file comment of norlak.h states them for every entry). The
results are checked against the entry's @return paragraph by this rule:

  * The @return paragraph is the text from "@return" up to the next blank
    comment line or line that starts with "@". Its text from the first
    "unless:" on (the conditions of the refusal) is dropped.
  * nrkStatus results: the paragraph lists a status when it names it (its
    enumerator as a word, e.g. NORLAK_ENORES). Every status seen must be
    listed. An entry without @return lists none.
  * int, int32_t and uint32_t results: the paragraph splits at ";" into
    clauses, and each clause at ", " into parts (both outside parentheses
    and backticks). A part lists a value when it starts with an integer literal
    (decimal, optionally signed) followed by its end, a space, ",", "(" or a
    period that is not a decimal point.
    The results are enumerated when the first part of the paragraph lists a
    value ("0; -1 when ...", "1 when solved; 0, x unwritten, ..."), and then
    every value seen must be listed. Otherwise the result is computed ("the
    dot product; -1, nothing computed, unless: ...") and not checked; nor is
    an integer entry without @return.
  * float, pointer and void results are not checked.
"""
import pathlib
import re
import sys

from .comments import return_text

CHECKED_INTEGERS = {"int", "int32_t", "uint32_t"}


def read_records(paths):
    """({entry: {value: {way: calls}}}, {(entry, buffer): (given, written)}) from the files
    norlak_fuzz_replay --statuses wrote."""
    seen, writes = {}, {}
    for path in paths:
        for n, line in enumerate(pathlib.Path(path).read_text().splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) < 3:
                sys.exit(f"{path}:{n}: expected 'entry value way=calls ...'")
            counts = dict(kv.partition("=")[::2] for kv in parts[2:])
            if parts[1].startswith("@"):
                key = (parts[0], parts[1][1:])
                was = writes.get(key, (0, 0, 0))
                writes[key] = tuple(n + int(counts.get(k, 0)) for n, k in zip(was, ("given", "written", "read")))
                continue
            ways = seen.setdefault(parts[0], {}).setdefault(parts[1], {})
            for k, v in counts.items():
                ways[k] = ways.get(k, 0) + int(v)
    return seen, writes


def split_outside(text, sep):
    parts, depth, ticks, cur, i = [], 0, 0, "", 0
    while i < len(text):
        ch = text[i]
        if ch == "`":
            ticks += 1
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth = max(0, depth - 1)
        if text.startswith(sep, i) and depth == 0 and ticks % 2 == 0:
            parts.append(cur)
            cur, i = "", i + len(sep)
            continue
        cur += ch
        i += 1
    parts.append(cur)
    return [p.strip() for p in parts]


VALUE_RE = re.compile(r"^([-+]?\d+)(?=$|[\s,(]|\.(?!\d))")


def documented(f, statuses):
    """('status', set) or ('values', set) the @return lists; ('computed', why) when not checked."""
    text = return_text(f.comment.lines)
    if f.result == "nrkStatus":
        if text is None:
            return "status", set()
        text = text.split("unless:", 1)[0]
        return "status", {s for s in statuses if re.search(rf"\b{s}\b", text)}
    if f.result not in CHECKED_INTEGERS:
        return "computed", f"{f.result} result"
    if text is None:
        return "computed", "no @return"
    text = text.split("unless:", 1)[0]
    listed, first = set(), None
    for clause in split_outside(text, ";"):
        for part in split_outside(clause, ", "):
            m = VALUE_RE.match(part)
            if first is None:
                first = bool(m)
            if m:
                listed.add(int(m.group(1)))
    if not first:
        return "computed", "a computed result"
    return "values", listed
