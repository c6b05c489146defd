"""Buffer extents
--------------
The fuzz shape table (tests/fuzz/genShapes.py over the header, the entry
bodies and tests/fuzz/shapes.txt) states for every pointer of an entry the
rows and bytes the library may touch; guarded fuzzing proves it stays inside.
Each entry whose every pointer the table describes carries them in its
comment, one line per pointer, in a paragraph of its own (see directions.py
for in and out):

    @par Buffers (in: only read; out: may be written; nothing else is touched)
    - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
    - `xy` (out): `maxCorners * 2` float32_t

An image is its rows x the payload bytes of one row, then its stride (a
stride parameter, an expression, or "packed"); an array counts elements of
its type; a list of pointers counts the pointers and the elements of each.
Const pointers are `in`; others take the direction their row declares (`in`, `out`, or `in, out`
for one the call reads and may write: the block's title then says so), else `out`, and the fuzz
records must not contradict it (directions.py). The
paragraph stands before the first paragraph that begins "A zero", "Zero" or
"Refused", else before the line that begins "@return", else at the end. Entries with hand-written
shapes (custom= rows), or a pointer the table passes a fixed value, keep their
prose only (--list names them). A wrong table is a fuzz fault; a comment that
disagrees with the table is a docs failure.

An image whose rows advance by its stride rounded down (a `unit=` row: the entry states the
rounding) says so after its stride: "stride `srcStride` rounded down to a multiple of 4 bytes".
"""
import re

import genShapes  # tests/fuzz: the package puts it on the path (__init__.py)
from .comments import paragraphs, wrap
from .expressions import expr_text

BUFFERS_TITLE = "@par Buffers (in: only read; out: may be written; nothing else is touched)"
# The title of a block with a buffer the call reads and may write.
BUFFERS_TITLE_INOUT = "@par Buffers (in: only read; out: may be written; in, out: also read; nothing else is touched)"
# A buffer's line in the block: its name and direction.
LABEL_RE = re.compile(r"^- `(\w+)` \((in|out|in, out)\)")


def type_name(p):
    return p.base if p.array == 1 else f"{p.base}[{p.array}]"


def buffer_line(e, p, k, direction):
    """The extents of one pointer as a list line (with the row's note=), or None when the table
    does not describe it."""
    line = extent_line(e, p, k, direction)
    h = e.hand.get(p.name, {})
    notes = [h["note"]] if "note" in h else []
    if h.get("direction") == "inout" and h.get("restored") == "1":
        notes.append("written during the call and put back")
    return "; ".join([line] + notes) if line else line


def extent_line(e, p, k, direction):
    if k[0] == "untabulated":
        return f"- `{p.name}` ({direction}): not tabulated: {k[1]}"
    if k[0] == "list":
        _, count, elems = k
        inner = "in" if p.const else "out"
        return (f"- `{p.name}` (in): {expr_text(count)} pointers, each to {expr_text(elems)} "
                f"{p.base} ({inner})")
    if k[0] != "buffer":
        return None
    _, rows, row_bytes, stride_expr, stride, _checked, h = k
    align = f", aligned to {h['align']} bytes" if "align" in h else ""
    if "count" in h:
        count, elem = expr_text(h["count"]), expr_text(h.get("elem", 1))
        if p.ptr > 1:  # an array of pointers
            what = f"{count} {p.base}{'*' * (p.ptr - 1)}"
        elif ("elem" in h or p.base == "void") and elem == "1":
            what = f"{count} byte{'' if count == '1' else 's'}"
        elif "elem" in h or p.base == "void":
            what = f"{count} elements of {elem} bytes"
        else:
            what = f"{count} {type_name(p)}"
        return f"- `{p.name}` ({direction}): {what}{align}"
    r = expr_text(rows)
    b = expr_text(row_bytes)
    unit = e.unit(p)
    if stride:
        step = f", stride `{stride}`" + (f" rounded down to a multiple of {unit} bytes" if unit > 1 else "")
    elif stride_expr:
        step = f", stride {expr_text(stride_expr)}"
    elif r == "1":
        step = ""
    else:
        step = ", packed"
    rows_text = "1 row" if r == "1" else f"{r} rows"
    return f"- `{p.name}` ({direction}): {rows_text} x {b} bytes{step}{align}"


def pinned_names(e):
    """The parameters the shape table passes a fixed value (value=) instead of drawing them."""
    return {n for n, h in e.hand.items() if n != "*" and "value" in h}


def line_names(e, k):
    """The parameters a planned pointer's extent is written over."""
    if k[0] == "buffer":
        _, rows, row_bytes, stride_expr, stride, _checked, h = k
        texts = [rows, row_bytes, stride_expr or "", stride or "", h.get("count", "")]
    elif k[0] == "list":
        texts = [k[1], k[2]]
    else:
        return set()
    return set().union(*(genShapes.idents(str(t)) for t in texts)) & e.names


def extents(e, directions):
    """(lines, None, problems) for an entry whose every pointer the table describes (or says why it
    cannot), (None, why, problems) for one it does not. Problems are faults of the table itself: an
    extent written over a value the table pins for the fuzzer."""
    if e.attr("*", "skip"):
        return None, f"no shape: {e.attr('*', 'skip')}", []
    plan = e.plan()
    out, problems, pinned = [], [], pinned_names(e)
    custom = e.attr("*", "custom")
    for p in e.params:
        if not (p.ptr or p.array > 1):
            continue
        k = plan.get(p.name, ("custom",))
        line = buffer_line(e, p, k, directions(p))
        if line is None:
            if k[0] == "value":
                why = "a fixed value in the shape table"
            elif k[0] == "custom":
                why = f"laid out by the hand-written shape {custom} with no row in the shape table"
            else:
                why = f"{k[0]} in the shape table"
            return None, f"{p.name}: {why}", problems
        for n in sorted(line_names(e, k) & pinned):
            problems.append(f"the extent of `{p.name}` rests on `{n}`, which the shape table pins for the "
                            f"fuzzer (value={e.hand[n]['value']}); draw it (likely=, draw=) instead")
        out.extend(wrap(line))
    if not out:
        return None, "no pointer", problems
    inout = any(LABEL_RE.match(l) and LABEL_RE.match(l).group(2) == "in, out" for l in out)
    return [BUFFERS_TITLE_INOUT if inout else BUFFERS_TITLE] + out, None, problems


def untabulated_block():
    """The block of an entry outside the shape table that has pointers."""
    return [BUFFERS_TITLE] + wrap("- not tabulated: a runtime entry the fuzzer does not call; the description "
                                  "above states what it reads and writes")


def is_buffers_block_start(line):
    return line.startswith("@par Buffers")


ANCHOR_RE = re.compile(r"^(A zero\b|Zero\b|Refused\b)")


def place_extents(lines, block):
    """Inserts the block before the stride or refusal paragraph, else before @return, else at the end."""
    at = None
    for a, _ in paragraphs(lines):
        if ANCHOR_RE.match(lines[a]):
            at = a
            break
    if at is None:
        at = next((i for i, l in enumerate(lines) if l.startswith("@return")), None)
    if at is None:
        while lines and not lines[-1].strip():
            lines.pop()
        lines.extend([""] + block)
        return
    new = ([] if at > 0 and not lines[at - 1].strip() else [""]) + block + [""]
    lines[at:at] = new
