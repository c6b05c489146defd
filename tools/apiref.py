#!/usr/bin/env python3
"""The generated parts of the API reference in inc/norlak/norlak.h, and their checks.

    tools/apiref.py [--statuses FILE ...] [--require-statuses] [--list]   checks (the default)
    tools/apiref.py --update      rewrites the generated parts of norlak.h in place

scripts/docs.sh runs the check (with the status records of both builds when
they exist) and `scripts/docs.sh --update` the update. Nothing here touches
the hand-written prose of a comment; the generated parts are rebuilt from any
version of the header, so prose edits and --update can be merged in either
order.

Buffer extents
--------------
The fuzz shape table (tests/fuzz/genShapes.py over the header, the entry
bodies and tests/fuzz/shapes.txt) states for every pointer of an entry the
rows and bytes the library may touch; guarded fuzzing proves it stays inside.
Each entry whose every pointer the table describes carries them in its
comment, one line per pointer, in a paragraph of its own (see direction()
for in and out):

    @par Buffers (in: only read; out: may be written; nothing else is touched)
    - `src` (in): `srcHeight` rows x `srcWidth * 3` bytes, stride `srcStride`
    - `xy` (out): `maxCorners * 2` float32_t

An image is its rows x the payload bytes of one row, then its stride (a
stride parameter, an expression, or "packed"); an array counts elements of
its type; a list of pointers counts the pointers and the elements of each.
Const pointers are `in`; others take the direction their row declares (`in`, `out`, or `in, out`
for one the call reads and may write: the block's title then says so), else `out`, and the fuzz
records must not contradict it (direction_faults()). The
paragraph stands before the first paragraph that begins "A zero", "Zero" or
"Refused", else before the line that begins "@return", else at the end. Entries with hand-written
shapes (custom= rows), or a pointer the table passes a fixed value, keep their
prose only (--list names them). A wrong table is a fuzz fault; a comment that
disagrees with the table is a docs failure.

An image whose rows advance by its stride rounded down (a `unit=` row: the entry states the
rounding) says so after its stride: "stride `srcStride` rounded down to a multiple of 4 bytes".

Refusal conditions
------------------
The conditions after the last "unless:" of a comment, up to the period that ends them, are
rendered from the entry's checks (every NRK_CHECK of its body, in order; one inside an
`if (c) { ... }` block holds unless c does not), as the caller passes the arguments:

  * the entry's locals and the one-line helpers of the entry files are read as what they stand
    for, named constants as their values, the frame's vocabulary (odd, notMultiple, whole, ...)
    spelt out, and casts as the reader knows them (`static_cast<uint32_t>(t) <= K` of a signed
    t is `t >= 0 && t <= K`);
  * tested pointers are listed as "non-null", tested sizes as "non-zero", the rest one by one;
  * a stride that NRK_STRIDE defaults before the check is stated as the caller passes it: a
    condition its default always passes reads `s == 0 || ...`, one a zero stride passes as it
    stands is kept as it is, and any other names what a zero stride stands for. Whether a
    default passes is decided on sampled values of the sizes under the entry's other checks;
  * the conditions are exact integer arithmetic. The entry computes a default in 32 bits and a
    check in the C types of its operands (typed()): where a default leaves the stride's 32 bits
    at sizes the other checks admit, `s != 0 || <its exact value fits>` is listed (and an entry
    whose check accepts the wrapped default is a fault: refuse it); a check that leaves its
    type's range is listed with the range it needs where it then always fails (`srcWidth >= 2`),
    else with the remainder it takes (`w * h % 4294967296 >= 2`). The sampled sizes include
    the edges of every such range (wrap_pools()).

The paragraph that says what a zero stride stands for ("A zero stride stands for `s` = `E`,
...") is checked against the entry's NRK_STRIDE defaults: every defaulted stride is listed, with
an expression equal to its default.

So the comment lists exactly what the entry checks; a condition the implementation adds (a
refusal of its own, after the entry's checks) is stated in the prose before "unless:". The check
fails when the list disagrees with the checks, or when an entry that checks has no "unless:".

Statuses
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

Group pages
-----------
Each @defgroup comment ends (before its "@{") with a table of the group's
entries between two HTML comments (Doxygen drops them): one row per function
family (a base name with its _vN versions collapsed), what the newest version
does (the first sentence of its @brief, whole) and the version to call: the
newest that returns nrkStatus, else the newest. Hand-written intro text goes
above the table.

Output is deterministic: the same header, table and bodies give the same text.
"""
import argparse
import pathlib
import random
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests/fuzz"))
import genShapes  # noqa: E402

HEADER = "inc/norlak/norlak.h"
WIDTH = 100  # comment lines are wrapped at this column where they can be
BUFFERS_TITLE = "@par Buffers (in: only read; out: may be written; nothing else is touched)"
# The title of a block with a buffer the call reads and may write.
BUFFERS_TITLE_INOUT = "@par Buffers (in: only read; out: may be written; in, out: also read; nothing else is touched)"
TABLE_BEGIN = "<!-- Entries of this group: generated by tools/apiref.py (scripts/docs.sh --update) -->"
TABLE_END = "<!-- end of the generated entries -->"
CHECKED_INTEGERS = {"int", "int32_t", "uint32_t"}


# ---- C expressions, printed to be read --------------------------------------------------------

ASSOCIATIVE = {"+", "*", "&&", "||", "&", "|", "^"}
BINARY = {"||": 2, "&&": 3, "|": 4, "^": 5, "&": 6, "==": 7, "!=": 7, "<": 8, "<=": 8, ">": 8, ">=": 8,
          "<<": 9, ">>": 9, "+": 10, "-": 10, "*": 11, "/": 11, "%": 11}
TOKEN_RE = re.compile(r"\s*(0[xX][0-9a-fA-F]+|\d+\.\d*(?:[eE][-+]?\d+)?|\d+[uUlL]*|[A-Za-z_]\w*(?:->[A-Za-z_]\w*)*|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%<>&|^!~?:(),])")


class Expr:
    """A parsed expression: a leaf (name or number), a call, a unary, binary or conditional operation."""

    def __init__(self, kind, op=None, args=()):
        self.kind, self.op, self.args = kind, op, list(args)


def tokens(text):
    out, pos = [], 0
    text = text.strip()
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        if not m:
            raise ValueError(f"cannot read {text!r} at {text[pos:]!r}")
        out.append(m.group(1))
        pos = m.end()
        while pos < len(text) and text[pos].isspace():
            pos += 1
    return out


def parse_expr(text):
    toks = tokens(text)
    pos = 0

    def peek():
        return toks[pos] if pos < len(toks) else None

    def take(expected=None):
        nonlocal pos
        t = peek()
        if expected is not None and t != expected:
            raise ValueError(f"expected {expected!r} in {text!r}")
        pos += 1
        return t

    def primary():
        t = take()
        if t == "(":
            e = conditional()
            take(")")
            return e
        if t in ("-", "!", "~", "+"):
            return Expr("unary", t, [primary()])
        if t is None:
            raise ValueError(f"unexpected end of {text!r}")
        if re.match(r"[A-Za-z_]", t):
            if peek() == "(":
                take("(")
                args = []
                if peek() != ")":
                    args.append(conditional())
                    while peek() == ",":
                        take(",")
                        args.append(conditional())
                take(")")
                return Expr("call", t, args)
            return Expr("name", t)
        if re.match(r"\d", t):
            return Expr("number", re.sub(r"[uUlL]+$", "", t))
        raise ValueError(f"unexpected {t!r} in {text!r}")

    def binary(level):
        left = primary()
        while peek() in BINARY and BINARY[peek()] >= level:
            op = take()
            right = binary(BINARY[op] + 1)
            left = Expr("binary", op, [left, right])
        return left

    def conditional():
        cond = binary(2)
        if peek() == "?":
            take("?")
            then = conditional()
            take(":")
            other = conditional()
            return Expr("cond", "?", [cond, then, other])
        return cond

    e = conditional()
    if pos != len(toks):
        raise ValueError(f"trailing {toks[pos:]} in {text!r}")
    return e


def simplify(e):
    """x * 1 -> x; u32(x) -> x (the entry's 32-bit product: a caller's buffer is far smaller)."""
    e.args = [simplify(a) for a in e.args]
    if e.kind == "binary" and e.op == "*":
        a, b = e.args
        if b.kind == "number" and b.op == "1":
            return a
        if a.kind == "number" and a.op == "1":
            return b
    if e.kind == "call" and e.op == "u32" and len(e.args) == 1:
        return e.args[0]
    return e


def prec(e):
    if e.kind == "cond":
        return 1
    if e.kind == "binary":
        return BINARY[e.op]
    return 20


def show(e):
    if e.kind in ("name", "number"):
        return e.op
    if e.kind == "call":
        name = {"min2": "min", "max2": "max"}.get(e.op, e.op)
        return f"{name}({', '.join(show(a) for a in e.args)})"
    if e.kind == "unary":
        inner = show(e.args[0])
        return e.op + (f"({inner})" if prec(e.args[0]) < 20 else inner)
    if e.kind == "cond":
        c, a, b = e.args
        cs = f"({show(c)})" if c.kind == "cond" else show(c)
        as_ = f"({show(a)})" if a.kind == "cond" else show(a)
        return f"{cs} ? {as_} : {show(b)}"
    a, b = e.args
    p = BINARY[e.op]

    def mixed(x):  # && under || keeps its parentheses, as a reader expects them
        return e.op == "||" and x.kind == "binary" and x.op == "&&"
    ls = f"({show(a)})" if prec(a) < p or mixed(a) else show(a)
    # The right operand keeps its parentheses unless it is the same associative operation.
    keep = prec(b) < p or mixed(b) or (prec(b) == p and not (b.kind == "binary" and b.op == e.op and e.op in ASSOCIATIVE))
    rs = f"({show(b)})" if keep else show(b)
    return f"{ls} {e.op} {rs}"


def expr_text(text):
    """An expression as the reference prints it: `srcWidth * 3`, or a bare number. One this
    reader does not know (the fuzz target compiles it, so it is C) is printed as written."""
    try:
        s = show(simplify(parse_expr(str(text))))
    except ValueError:
        s = " ".join(str(text).split())
    return s if re.fullmatch(r"\d+", s) else f"`{s}`"


# ---- The header's doc comments ----------------------------------------------------------------

COMMENT_RE = re.compile(r"/\*\*.*?\*/", re.S)
DECL_RE = re.compile(r"\s*NRK_API\s+([^;(]*?)\b(nrk\w+)\s*\(")


class Comment:
    """A /** ... */ block: its span in the header and its lines without the ' * ' prefix (the
    star indented as the closing one is)."""

    def __init__(self, text, start, end):
        self.start, self.end = start, end
        raw = text[start:end].split("\n")
        self.head, self.tail = raw[0], raw[-1]
        self.star = re.match(r"\s*", self.tail).group(0) + "*"
        self.lines = []
        for line in raw[1:-1]:
            if line.startswith(self.star + " "):
                self.lines.append(line[len(self.star) + 1:])
            elif line.strip() == "*":
                self.lines.append("")
            elif line.startswith(self.star):
                self.lines.append(line[len(self.star):])
            else:
                sys.exit(f"apiref: {HEADER}: a doc comment line that does not begin with {self.star!r}: {line!r}")
        self.original = self.render()

    def render(self):
        body = [f"{self.star} {l}" if l else self.star for l in self.lines]
        return "\n".join([self.head] + body + [self.tail])


class Function:
    def __init__(self, name, result, comment, group):
        self.name, self.result, self.comment, self.group = name, result, comment, group


class Group:
    def __init__(self, ident, title, comment):
        self.ident, self.title, self.comment, self.functions = ident, title, comment, []


def read_header(text):
    """The functions (with their comments) and the groups, in header order."""
    functions, groups, current = [], [], None
    for m in COMMENT_RE.finditer(text):
        if "\n" not in m.group(0):
            if "@}" in m.group(0):
                current = None
            continue
        d = DECL_RE.match(text, m.end())
        if not d and "@defgroup" not in m.group(0):
            continue  # the comment of a type, a value or a macro
        c = Comment(text, m.start(), m.end())
        g = next((re.match(r"@defgroup\s+(\w+)\s+(.*)", l) for l in c.lines if l.startswith("@defgroup")), None)
        if g:
            current = Group(g.group(1), g.group(2).strip(), c)
            groups.append(current)
            if "@{" not in c.lines:
                current = None
        elif d:
            f = Function(d.group(2), " ".join(d.group(1).split()), c, current)
            functions.append(f)
            if current:
                current.functions.append(f)
    return functions, groups


def paragraphs(lines):
    """(first, last) line indexes of each paragraph (runs of non-blank lines)."""
    out, start = [], None
    for i, l in enumerate(lines + [""]):
        if l.strip() and start is None:
            start = i
        elif not l.strip() and start is not None:
            out.append((start, i - 1))
            start = None
    return out


def brief(lines):
    """The @brief text, joined."""
    for a, b in paragraphs(lines):
        if lines[a].startswith("@brief"):
            text = " ".join(l.strip() for l in lines[a:b + 1])
            return text[len("@brief"):].strip()
    return ""


def return_text(lines):
    """The @return paragraph: up to a blank line or a line that starts with '@'."""
    for i, l in enumerate(lines):
        if l.startswith("@return"):
            out = [l[len("@return"):]]
            for k in lines[i + 1:]:
                if not k.strip() or k.lstrip().startswith("@"):
                    break
                out.append(k)
            return " ".join(" ".join(out).split())
    return None


# ---- Generated blocks: remove and insert ------------------------------------------------------

def remove_block(lines, begins, ends):
    """Drops a generated block (the lines from one for which begins() holds to the one
    ends() accepts) and the blank line before it. Returns the block's lines or None."""
    for i, l in enumerate(lines):
        if begins(l):
            j = i
            while j + 1 < len(lines) and not ends(lines, j):
                j += 1
            block = lines[i:j + 1]
            first = i - 1 if i > 0 and not lines[i - 1].strip() else i
            del lines[first:j + 1]
            return block
    return None


# A continuation line must not begin like a list item.
LIST_MARK_RE = re.compile(r"[-+*] |\d+\. ")


def wrap(line, indent="  "):
    """Splits a list line so that ' * ' + line stays within WIDTH: at the last space outside
    backticks, else (a long expression) at a space inside one, after an operator where it can
    (Doxygen joins the lines of a code span with a space)."""
    out, limit, carried = [], WIDTH - 3, False
    while len(line) > limit:
        ticks, outside, inside, after_op = 1 if carried else 0, -1, -1, -1
        for i, ch in enumerate(line[:limit + 1]):
            if ch == "`":
                ticks += 1
            elif ch == " " and i > len(indent) + 2 and not LIST_MARK_RE.match(line, i + 1):
                if ticks % 2 == 0:
                    outside = i
                elif not (carried and ticks == 1) and re.match(r"[\w(]", line[i + 1]):
                    # A code span breaks once at most: Doxygen ends one at a second line break.
                    inside = i
                    if line[i - 1] in "?:|&+-*/%=<>!":
                        after_op = i
        if after_op >= limit // 2:
            inside = after_op
        cut = outside if outside >= limit // 2 or inside < 0 else inside
        if cut < 0:
            break
        carried = (carried + line[:cut].count("`")) % 2 == 1
        out.append(line[:cut])
        line = indent + line[cut + 1:]
    return out + [line]


# ---- Buffer extents ---------------------------------------------------------------------------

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


# ---- C/NEON differences ------------------------------------------------------------------------

CNEON_TITLE = "@par C and NEON"


def bound_text(h):
    parts = []
    if "within" in h:
        parts.append(f"elements at most {h['within']} apart")
    if "relative" in h:
        parts.append(f"elements within {h['relative']} x the larger magnitude")
    if "ulps" in h:
        parts.append(f"elements at most {h['ulps']} ulp{'' if h['ulps'] == '1' else 's'} apart")
    if h.get("sorted") == "1":
        parts.append("compared as sorted values (the order may differ)")
    if "residual" in h:
        matrix, rhs, form, bound = h["residual"].split()
        parts.append(f"each solves `{matrix}` x = `{rhs}` (as passed) with a residual within {bound} x the system's "
                     f"scale (|A| |x| + |b|, max norms; least squares: of the normal equations), or NEON's within "
                     f"{residual_slack()} times C's")
    return "; ".join(parts) if parts else "no bound"


def residual_slack():
    """How many times C's residual NEON's may be (the fuzz engine's constant)."""
    text = (ROOT / "tests/fuzz/fuzzEngine.h").read_text()
    return re.search(r"constexpr double kResidualSlack = (\d+);", text).group(1)


def differences(e):
    """The generated paragraph of an entry's stated C/NEON differences (the differs= rows), or None."""
    rows = [(p.name, e.hand[p.name]) for p in e.params if "differs" in e.hand.get(p.name, {})]
    whole = e.hand.get("*", {}).get("differs")
    if not rows and not whole:
        return None
    when = e.hand.get("*", {}).get("differsWhen")
    head = (f"C and NEON give the same bits, except {'when ' + expr_text(when) + ', in' if when else 'in'}"
            f"{' every output and the result' if whole and not rows else ''}:")
    lines = [CNEON_TITLE] + wrap(head, indent="")
    if whole and not rows:
        lines.extend(wrap(f"- {whole} (no bound)."))
    # Outputs that differ alike share a line.
    alike = {}
    for name, h in rows:
        alike.setdefault((h["differs"], bound_text(h)), []).append(name)
    for (why, bound), names in alike.items():
        lines.extend(wrap(f"- {', '.join(f'`{n}`' for n in names)}: {why}; {bound}."))
    return lines


def is_cneon_block_start(line):
    return line == CNEON_TITLE


def is_buffers_block_start(line):
    return line.startswith("@par Buffers")


def block_ends(lines, j):
    """A generated block runs to the next blank line or line that starts with '@'."""
    nxt = lines[j + 1] if j + 1 < len(lines) else ""
    return not nxt.strip() or nxt.startswith("@")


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


# ---- Refusal conditions -----------------------------------------------------------------------

class Unstateable(Exception):
    """A check the reference cannot state as the caller passes the arguments."""


def cpp_expr(text, typed=False):
    """The C++ of a check in the reference's expression language: casts become calls
    (cast_uint32_t(x)), brace conversions (kept as casts when typed) and literal suffixes go,
    sizeof of a known type is its size."""
    text = re.sub(r"static_cast<\s*(\w+)\s*>\s*\(", r"cast_\1(", text)
    text = re.sub(r"\(signed\)\s*(\w+)", r"cast_int32_t(\1)", text)
    text = re.sub(r"\b(u?int\d+_t)\{([^{}]*)\}", r"cast_\1(\2)" if typed else r"(\2)", text)
    text = re.sub(r"sizeof\s*\((\w+)\)", lambda m: (f"cast_uint64_t({genShapes.SIZES[m.group(1)]})" if typed else
                                                    str(genShapes.SIZES[m.group(1)])) if m.group(1) in genShapes.SIZES
                  else m.group(0), text)
    text = re.sub(r"\b(\d+\.\d*)[fF]\b", r"\1", text)
    text = re.sub(r"\b(\d+)[uU][lL]*\b", r"\1", text)
    text = re.sub(r"\bstd::(min|max)\b", r"\1", text)
    text = re.sub(r"\bnullptr\b", "NULL", text)
    return " ".join(text.split())


def ex(kind, op=None, args=()):
    return Expr(kind, op, args)


def substitute(e, values):
    if e.kind == "name" and e.op in values:
        return values[e.op]
    return ex(e.kind, e.op, [substitute(a, values) for a in e.args])


def names_of(e):
    out = {e.op} if e.kind == "name" else set()
    for a in e.args:
        out |= names_of(a)
    return out


def either(parts, op):
    out = parts[0]
    for p in parts[1:]:
        out = ex("binary", op, [out, p])
    return out


FLIP = {"==": "!=", "!=": "==", "<": ">=", ">=": "<", ">": "<=", "<=": ">"}


def negate(e):
    if e.kind == "unary" and e.op == "!":
        return e.args[0]
    if e.kind == "binary" and e.op in FLIP:
        return ex("binary", FLIP[e.op], e.args)
    if e.kind == "binary" and e.op in ("&&", "||"):
        return ex("binary", "||" if e.op == "&&" else "&&", [negate(a) for a in e.args])
    return ex("binary", "==", [e, ex("number", "0")])


class CheckContext:
    """What rendering an entry's checks needs to know of the sources: the one-line helpers of the
    entry files (inlined where they are called), the named constants (stated as their values) and
    which structure members are pointers."""

    def __init__(self, root, header_text):
        self.helpers, self.typed_helpers = {}, {}
        for src in sorted((root / "src/common").glob("norlakManager*.cpp")):
            for m in re.finditer(r"^(?:inline\s+)?(bool|u?int\d+_t|int)\s+(\w+)\(([^)]*)\)\s*\{\s*return\s+([^;]*);\s*\}",
                                 src.read_text(), re.M | re.S):
                decls = [p.strip() for p in m.group(3).split(",") if p.strip()]
                params = [re.split(r"[\s*&]+", p)[-1] for p in decls]
                self.helpers[m.group(2)] = (params, parse_expr(cpp_expr(m.group(4))))
                # The same as C evaluates it: arguments converted to the parameters' types, the
                # result to the helper's.
                types = [re.sub(r"\s+\w+$", "", p) for p in decls]
                self.typed_helpers[m.group(2)] = (params, types, m.group(1), parse_expr(cpp_expr(m.group(4), True)))
        raw = {}
        for src in sorted((root / "src").rglob("*")):
            if src.suffix in (".h", ".cpp"):
                for m in re.finditer(r"constexpr\s+(?:static\s+)?(?:u?int\d+_t|int|unsigned|size_t)\s+(k\w+)\s*=\s*([^;{]+);",
                                     src.read_text()):
                    raw.setdefault(m.group(1), m.group(2).strip())
        self.constants = {}
        for name in raw:
            try:
                self.constants[name] = self.constant(name, raw, 0)
            except (ValueError, KeyError, RecursionError):
                pass
        # Enumerators have their values (the conditions compare arguments with them).
        for m in re.finditer(r"typedef enum[^{]*\{([^}]*)\}", header_text):
            value = -1
            for item in re.sub(r"/\*.*?\*/|//[^\n]*", "", m.group(1)).split(","):
                d = re.match(r"\s*(\w+)\s*(?:=\s*(.+?))?\s*$", item)
                if not d:
                    continue
                try:
                    value = int(d.group(2), 0) if d.group(2) else value + 1
                except ValueError:
                    continue
                LIMITS.setdefault(d.group(1), value)
        self.members = {}
        for m in re.finditer(r"typedef struct\s*\w*\s*\{(.*?)\}\s*(\w+);", header_text, re.S):
            for decl in re.sub(r"/\*.*?\*/|//[^\n]*", "", m.group(1)).split(";"):
                d = re.match(r"\s*(.*?)(\w+)\s*(\[[^\]]*\])?\s*$", decl)
                if d and d.group(2):
                    self.members.setdefault(d.group(2), "*" in d.group(1))

    def constant(self, name, raw, depth):
        e = parse_expr(cpp_expr(raw[name]))
        values = {n: Expr("number", str(self.constant(n, raw, depth + 1))) for n in names_of(e) if n in raw}
        return evaluate(substitute(e, values), {})


def evaluate(e, env):
    """The value of an expression over the named values, in unbounded integers (or floats)."""
    k = e.kind
    if k == "number":
        return float(e.op) if re.search(r"[.eE]", e.op) and not e.op.startswith("0x") else int(e.op, 0)
    if k == "name":
        if e.op in env:
            return env[e.op]
        if e.op in LIMITS:
            return LIMITS[e.op]
        raise KeyError(e.op)
    if k == "unary":
        v = evaluate(e.args[0], env)
        return {"-": -v, "+": v, "!": int(not v), "~": ~v}[e.op]
    if k == "cond":
        return evaluate(e.args[1], env) if evaluate(e.args[0], env) else evaluate(e.args[2], env)
    if k == "call":
        a = [evaluate(x, env) for x in e.args]
        if e.op in ("min", "min2"):
            return min(a)
        if e.op in ("max", "max2"):
            return max(a)
        if e.op == "powerOfTwo":
            return int(a[0] > 0 and a[0] & (a[0] - 1) == 0)
        if e.op == "halvesCleanly":
            return int(a[0] % (1 << ((a[1] - 1) % 32)) == 0)
        m = re.fullmatch(r"cast_(u?)int(\d+)_t|cast_(int|unsigned)", e.op)
        if m:
            signed = m.group(3) == "int" or (m.group(3) is None and not m.group(1))
            bits = int(m.group(2) or 32)
            v = int(a[0]) % (1 << bits)
            return v - (1 << bits) if signed and v >= 1 << (bits - 1) else v
        raise KeyError(e.op)
    a, b = evaluate(e.args[0], env), evaluate(e.args[1], env)
    if e.op in ("/", "%"):
        if not b:
            raise ZeroDivisionError
        q = abs(a) // abs(b) if isinstance(a, int) and isinstance(b, int) else a / b
        if isinstance(q, int) and (a < 0) != (b < 0):
            q = -q
        return q if e.op == "/" else a - q * b
    return {"+": lambda: a + b, "-": lambda: a - b, "*": lambda: a * b, "<<": lambda: a << b, ">>": lambda: a >> b,
            "<": lambda: int(a < b), "<=": lambda: int(a <= b), ">": lambda: int(a > b), ">=": lambda: int(a >= b),
            "==": lambda: int(a == b), "!=": lambda: int(a != b), "&&": lambda: int(bool(a) and bool(b)),
            "||": lambda: int(bool(a) or bool(b)), "&": lambda: a & b, "|": lambda: a | b,
            "^": lambda: a ^ b}[e.op]()


# Helpers of the entry files stated by what their name says rather than by their body.
PHRASED = {"powerOfTwo": "`{0}` a power of two",
           "halvesCleanly": "`{0} % (1 << (({1} - 1) % 32)) == 0`"}
UNSIGNED = {"uint8_t", "uint16_t", "uint32_t", "uint64_t", "size_t", "unsigned int", "unsigned"}

LIMITS = {"INT32_MAX": 2**31 - 1, "UINT32_MAX": 2**32 - 1, "INT16_MAX": 2**15 - 1, "UINT16_MAX": 2**16 - 1,
          "NULL": 0}
SAMPLES = [0, 1, 2, 3, 4, 5, 7, 8, 16, 33, 100, 640, 1001]


def witness(claim, given, names, fixed, tries=4000, pools=None):
    """An assignment of the names (fixed ones aside, each drawn from its pool or SAMPLES) under
    which every given condition holds and the claim does not; None when no such one was drawn."""
    found = sample(claim, given, names, fixed, tries, pools)
    return found if isinstance(found, dict) else None


def always(claim, given, names, fixed, tries=4000, pools=None):
    """Whether claim holds in every sampled assignment of the names (fixed ones aside) under which
    every given condition holds; None when too few assignments satisfy them to tell."""
    found = sample(claim, given, names, fixed, tries, pools)
    return False if isinstance(found, dict) else found


def sample(claim, given, names, fixed, tries, pools):
    """A dict of values under which the given conditions hold and the claim does not, True when
    enough such draws found none, None when too few draws satisfied the conditions or the claim
    cannot be evaluated."""
    # Only the conditions that share a name with the claim (or with those) bear on it.
    related, pending = names_of(claim), list(given)
    grew = True
    while grew:
        grew = False
        for g in list(pending):
            if names_of(g) & related:
                related |= names_of(g)
                pending.remove(g)
                grew = True
    given = [g for g in given if g not in pending]
    names = sorted(n for n in names if n in related and n not in LIMITS and n not in fixed)
    pools = pools or {}
    key = tuple((n, tuple(pools.get(n, SAMPLES))) for n in names)
    rows = ROWS.get((key, tries))
    if rows is None:
        rows = ROWS[(key, tries)] = list(zip(*(column(pool, i, tries) for i, (_, pool) in enumerate(key)))) \
            if key else [()] * tries
    slot = {n: f"v{i}" for i, n in enumerate(names)}

    def var(n):
        if n in slot:
            return slot[n]
        if n in fixed:
            return repr(fixed[n])
        if n in LIMITS:
            return repr(LIMITS[n])
        return f"_unknown({n!r})"
    errors = "(KeyError, ZeroDivisionError, TypeError, ValueError)"
    lines = ["def run(rows):", "    seen = 0", "    for row in rows:"]
    if names:
        lines.append(f"        {', '.join(slot[n] for n in names)}, = row")
    for g in given:
        lines += ["        try:", f"            if not ({python_of(g, var)}):", "                continue",
                  f"        except {errors}:", "            pass"]
    lines += ["        seen += 1", "        try:", f"            if not ({python_of(claim, var)}):",
              "                return row", f"        except {errors}:", "            return None",
              "    return True if seen >= 50 else None"]
    scope = {"_divide": _divide, "_remainder": _remainder, "_cast": _cast, "_unknown": _unknown}
    exec("\n".join(lines), scope)
    found = scope["run"](rows)
    return {**dict(zip(names, found)), **fixed} if isinstance(found, tuple) else found


# The draws of sampling: one fixed pseudo-random sequence (the same text gives the same verdicts),
# and the rows of values drawn from it, per list of names and pools.
_DRAWS_RANDOM = random.Random(7)
DRAWS = [_DRAWS_RANDOM.getrandbits(31) for _ in range(40009)]
ROWS, COLUMNS = {}, {}


def column(pool, i, tries):
    """The values the i-th name of a draw takes in turn."""
    key = (pool, i, tries)
    if key not in COLUMNS:
        n = len(pool)
        COLUMNS[key] = [pool[d % n] for d in DRAWS[i * tries % len(DRAWS):][:tries]] if i * tries % len(DRAWS) + \
            tries <= len(DRAWS) else [pool[DRAWS[(i * tries + t) % len(DRAWS)] % n] for t in range(tries)]
    return COLUMNS[key]


def _divide(a, b):
    if not b:
        raise ZeroDivisionError
    if isinstance(a, int) and isinstance(b, int):
        q = abs(a) // abs(b)
        return -q if (a < 0) != (b < 0) else q
    return a / b


def _remainder(a, b):
    return a - _divide(a, b) * b


def _cast(v, bits, signed):
    v = int(v) % (1 << bits)
    return v - (1 << bits) if signed and v >= 1 << (bits - 1) else v


def _unknown(name):
    raise KeyError(name)


def python_of(e, var):
    """Python source that evaluates e as evaluate() does, var(name) the source of each name's value."""
    k = e.kind
    if k == "number":
        return repr(float(e.op) if re.search(r"[.eE]", e.op) and not e.op.startswith("0x") else int(e.op, 0))
    if k == "name":
        return var(e.op)
    a = [python_of(x, var) for x in e.args]
    if k == "unary":
        return {"-": f"(-{a[0]})", "+": f"(+{a[0]})", "!": f"(0 if {a[0]} else 1)", "~": f"(~{a[0]})"}[e.op]
    if k == "cond":
        return f"({a[1]} if {a[0]} else {a[2]})"
    if k == "call":
        if e.op in ("min", "min2", "max", "max2"):
            return f"{e.op[:3]}({', '.join(a)})"
        if e.op == "powerOfTwo":
            return f"(lambda v: int(v > 0 and v & (v - 1) == 0))({a[0]})"
        if e.op == "halvesCleanly":
            return f"int({a[0]} % (1 << (({a[1]} - 1) % 32)) == 0)"
        m = re.fullmatch(r"cast_(u?)int(\d+)_t|cast_(int|unsigned)", e.op)
        if m:
            signed = m.group(3) == "int" or (m.group(3) is None and not m.group(1))
            return f"_cast({a[0]}, {int(m.group(2) or 32)}, {signed})"
        return f"_unknown({e.op!r})"
    x, y = a
    if e.op == "/":
        return f"_divide({x}, {y})"
    if e.op == "%":
        return f"_remainder({x}, {y})"
    if e.op in ("&&", "||"):
        return f"(1 if ({x}) {'and' if e.op == '&&' else 'or'} ({y}) else 0)"
    if e.op in FLIP:
        return f"(1 if {x} {e.op} {y} else 0)"
    return f"({x} {e.op} {y})"


def wrap_pools(bounds, types):
    """Values to draw, per size, that reach the edges of the given range bounds: SAMPLES, the
    edges of the size's type, and the sizes on both sides of where each bound turns (found by
    bisection with the other sizes small)."""
    pools = {}
    for b in bounds:
        for n in sorted(names_of(b)):
            t = types.get(n)
            if not t:
                continue
            low, high = max(range_of(t)[0], 0), range_of(t)[1]
            pool = pools.setdefault(n, {high, high - 1, high // 2, high // 2 + 1, high // 4 + 1})
            others = sorted(names_of(b) - {n})
            for small in (1, 2, 3, 8):
                env = {o: small for o in others}

                def at(v):
                    return holds(b, {**env, n: v}, None)
                lo, hi = low, high
                if at(lo) is None or at(hi) is None or at(lo) == at(hi):
                    continue
                while hi - lo > 1:
                    mid = (lo + hi) // 2
                    if at(mid) == at(lo):
                        lo = mid
                    else:
                        hi = mid
                pool |= {v for v in (lo - 1, lo, hi, hi + 1) if low <= v <= high}
    # The ordinary sizes stay the most drawn: the other conditions must hold often enough.
    return {n: sorted(p - set(SAMPLES)) + SAMPLES * 3 for n, p in pools.items()}


def holds(e, env, unknown):
    """Whether a condition holds; unknown when it cannot be evaluated (a name without a value)."""
    try:
        return bool(evaluate(e, env))
    except (KeyError, ZeroDivisionError, TypeError, ValueError):
        return unknown


def guards(body, at):
    """The conditions of the if blocks the text at body[at] lies in."""
    stack, i = [], 0
    while i < at:
        m = re.compile(r"\bif\s*\(|[{}]").search(body, i, at)
        if not m:
            break
        if m.group(0) == "{":
            stack.append(None)
            i = m.end()
        elif m.group(0) == "}":
            if stack:
                stack.pop()
            i = m.end()
        else:
            cond = genShapes.balanced(body, m.end())
            j = m.end() + len(cond) + 1
            k = re.compile(r"\s*\{").match(body, j)
            if k:
                stack.append(cond)
                i = k.end()
            else:
                i = j
    return [c for c in stack if c]


def check_texts(body):
    """The expressions of an entry's checks (NRK_CHECK, _WIDE, _TEXT), with where each stands and
    the sizes it takes as 64-bit values (_WIDE); a check inside an if block holds unless the
    block's condition does not."""
    out = []
    for m in re.finditer(r"NRK_CHECK(\w*)\(", body):
        inner = genShapes.balanced(body, m.end())
        kind = m.group(1)
        widened = set()
        if kind in ("_WIDE", "_WIDE_TEXT"):
            if kind == "_WIDE_TEXT":
                inner = inner.split(",", 1)[1]
            names = inner[inner.index("(") + 1:inner.index(")")]
            widened = {n.strip() for n in names.split(",") if n.strip()}
            inner = inner[inner.index(")") + 1:].lstrip().lstrip(",")
        elif kind == "_TEXT":
            inner = ",".join(genShapes.split_params(inner)[1:])
        conds = guards(body, m.start())
        if conds:
            inner = f"!({' && '.join(f'({c})' for c in conds)}) || ({inner})"
        out.append((m.start(), inner, widened))
    return out


# ---- The checks as C evaluates them -----------------------------------------------------------
# The lists state the conditions in exact integer arithmetic. The entries compute a stride's
# default in the stride's 32 bits and a check in the C types of its operands (the sizes a _WIDE
# check names in 64 bits). typed() rewrites an expression so that its exact evaluation is C's:
# every integer operation converted to the type C gives it (a cast_ node where the value may
# leave that type's range).

INTEGER_TYPES = {"bool": (32, True), "char": (8, True), "int8_t": (8, True), "uint8_t": (8, False),
                 "int16_t": (16, True), "uint16_t": (16, False), "int": (32, True), "int32_t": (32, True),
                 "unsigned": (32, False), "unsigned int": (32, False), "uint32_t": (32, False),
                 "int64_t": (64, True), "uint64_t": (64, False), "size_t": (64, False), "uintptr_t": (64, False)}
INT = (32, True)
RING = {"+", "-", "*", "<<"}


def promoted(t):
    return t if t is None or t[0] >= 32 else INT


def common(a, b):
    """The usual arithmetic conversions of two promoted integer types (None: not an integer)."""
    if a is None or b is None:
        return None
    a, b = promoted(a), promoted(b)
    if a == b:
        return a
    if a[1] == b[1]:
        return max(a, b)
    signed, unsigned = (a, b) if a[1] else (b, a)
    if unsigned[0] >= signed[0]:
        return unsigned
    return signed


def cast_name(t):
    return f"cast_{'' if t[1] else 'u'}int{t[0]}_t"


def converted(e, t, source=None):
    """e (of the source type, where known) as a value of type t: a conversion node unless it
    is one already or every value of the source type is one of t."""
    if t is None or (e.kind == "call" and e.op == cast_name(t)):
        return e
    if source is not None and range_of(t)[0] <= range_of(source)[0] and range_of(source)[1] <= range_of(t)[1]:
        return e
    if e.kind == "number" and not re.search(r"[.eE]", e.op) and range_of(t)[0] <= int(e.op, 0) <= range_of(t)[1]:
        return e
    return ex("call", cast_name(t), [e])


def literal_type(text):
    """int, then (hexadecimal) unsigned int, then the 64-bit types, as C types a literal."""
    v, hexadecimal = int(text, 0), text.lower().startswith("0x")
    for t in ((32, True), (32, False), (64, True), (64, False)):
        if (t[1] or hexadecimal or t[0] == 64) and v <= range_of(t)[1]:
            return t
    return (64, False)


def typed(e, types):
    """(tree, type): e as C evaluates it over names of the given integer types (name -> (bits,
    signed)); type None for a value that is not an integer (a pointer, a float)."""
    k = e.kind
    if k == "number":
        if re.search(r"[.eE]", e.op) and not e.op.lower().startswith("0x"):
            return e, None
        return e, literal_type(e.op)
    if k == "name":
        if e.op in types:
            return e, types[e.op]
        if e.op in LIMITS and e.op != "NULL":
            return e, literal_type(str(LIMITS[e.op]))
        return e, None
    args = [typed(a, types) for a in e.args]
    if k == "call":
        m = re.fullmatch(r"cast_(u?int\d+_t|int|unsigned)", e.op)
        if m:
            t = INTEGER_TYPES.get(m.group(1))
            return (converted(args[0][0], t, args[0][1]) if t else args[0][0]), t
        if e.op in ("min", "max", "min2", "max2") and len(args) == 2:
            t = common(args[0][1], args[1][1])
            return ex("call", e.op, [converted(a, t, ta) for a, ta in args]), t
        return ex("call", e.op, [a for a, _ in args]), INT
    if k == "unary":
        (a, t), = args
        if e.op == "!":
            return ex("unary", "!", [a]), INT
        pt = promoted(t)
        node = ex("unary", e.op, [converted(a, pt, t)])
        return (converted(node, pt) if e.op == "-" else node), pt
    if k == "cond":
        (c, _), (a, ta), (b, tb) = args
        t = common(ta, tb)
        return ex("cond", "?", [c, converted(a, t, ta), converted(b, t, tb)]), t
    (a, ta), (b, tb) = args
    if e.op in ("&&", "||"):
        return ex("binary", e.op, [a, b]), INT
    if e.op in ("<<", ">>"):
        t = promoted(ta)
        node = ex("binary", e.op, [converted(a, t, ta), b])
        return (converted(node, t) if t and e.op == "<<" else node), t
    t = common(ta, tb)
    node = ex("binary", e.op, [converted(a, t, ta), converted(b, t, tb)])
    if e.op in FLIP:
        return node, INT
    # Only sums, differences and products leave the range of their type.
    return (converted(node, t) if t and e.op in RING else node), t


def remainders(e):
    """A typed tree read in exact arithmetic with each conversion that may change a value (an
    unsigned operation) written as the remainder it takes."""
    if e.kind == "call" and re.fullmatch(r"cast_u?int\d+_t", e.op):
        m = re.fullmatch(r"cast_(u?)int(\d+)_t", e.op)
        inner = e.args[0]
        value = ex(inner.kind, inner.op, [remainders(a) for a in inner.args])
        if m.group(1) and inner.kind in ("binary", "unary") and inner.op in RING:
            return ex("binary", "%", [value, ex("number", str(1 << int(m.group(2))))])
        return value
    return ex(e.kind, e.op, [remainders(a) for a in e.args])


def bounded(b):
    """A range bound read simply: x * k >= 0 (k > 0) is x >= 0, a - b >= 0 is a >= b."""
    if b.kind == "binary" and b.op == ">=" and b.args[1].kind == "number" and b.args[1].op == "0":
        x = b.args[0]
        while x.kind == "binary" and x.op == "*" and x.args[1].kind == "number" and int(x.args[1].op) > 0:
            x = x.args[0]
        if x.kind == "binary" and x.op == "-":
            return ex("binary", ">=", x.args)
        return ex("binary", ">=", [x, b.args[1]])
    return b


def range_of(t):
    return (-(1 << (t[0] - 1)), (1 << (t[0] - 1)) - 1) if t[1] else (0, (1 << t[0]) - 1)


def exact(e):
    """A typed tree read in exact arithmetic again: its conversions dropped."""
    if e.kind == "call" and re.fullmatch(r"cast_u?int\d+_t", e.op):
        return exact(e.args[0])
    return ex(e.kind, e.op, [exact(a) for a in e.args])


def range_bounds(e, parent_ring=None):
    """The conditions, in exact arithmetic, under which C's value of the typed tree e is the
    exact one: each integer operation whose exact value may leave its type's range stays in
    it. Sums, differences and products of one type wrap alike wherever the wrapping happens,
    so only the outermost of such a chain is bounded."""
    out = []
    if e.kind == "call" and re.fullmatch(r"cast_u?int\d+_t", e.op):
        m = re.fullmatch(r"cast_(u?)int(\d+)_t", e.op)
        t = (int(m.group(2)), not m.group(1))
        inner = e.args[0]
        ring = inner.kind in ("binary", "unary") and inner.op in RING | {"-"}
        if not (ring and parent_ring == t):
            low, high = range_of(t)
            value = exact(inner)
            out.append(ex("binary", ">=", [value, ex("number", str(low))]))
            out.append(ex("binary", "<=", [value, ex("number", str(high))]))
        for a in inner.args:
            out.extend(range_bounds(a, t if ring else None))
        return out
    for a in e.args:
        out.extend(range_bounds(a, None))
    return out


class Conditions:
    """The refusal conditions of one entry, as the caller passes its arguments."""

    def __init__(self, e, ctx):
        self.e, self.ctx = e, ctx
        self.params = {p.name: p for p in e.params}

    def prepare(self, text, at, typed=False):
        """A check (or a stride default) with the entry's locals and one-line helpers inlined;
        typed: with the conversions C makes (locals and helper arguments to their declared
        types, the frame's vocabulary to its own), for typed()."""
        expr = parse_expr(cpp_expr(text, typed))
        for _ in range(4):
            locs = {}
            for m in re.finditer(r"const\s+(u?int\d+_t|auto|bool|size_t)\s+(\w+)\s*=\s*([^;]+);", self.e.body[:at]):
                value = parse_expr(cpp_expr(m.group(3), typed))
                locs[m.group(2)] = ex("call", f"cast_{m.group(1)}", [value]) if typed and m.group(1) in INTEGER_TYPES \
                    and m.group(1) != "bool" else value
            expr = substitute(expr, locs)
        return self.inline(expr, 0, typed)

    def inline(self, e, depth=0, typed=False):
        e = ex(e.kind, e.op, [self.inline(a, depth, typed) for a in e.args])
        if e.kind == "call" and e.op in self.ctx.helpers and e.op not in PHRASED and depth < 6:
            if typed:
                params, types, result, body = self.ctx.typed_helpers[e.op]
                if len(params) == len(e.args):
                    args = [ex("call", f"cast_{t}", [a]) if t in INTEGER_TYPES and t != "bool" else a
                            for t, a in zip(types, e.args)]
                    value = self.inline(substitute(body, dict(zip(params, args))), depth + 1, typed)
                    return ex("call", f"cast_{result}", [value]) if result != "bool" else value
            else:
                params, body = self.ctx.helpers[e.op]
                if len(params) == len(e.args):
                    return self.inline(substitute(body, dict(zip(params, e.args))), depth + 1)
        if e.kind == "call" and e.op in ("odd", "notMultiple", "anyNull", "mul32", "whole"):
            a = e.args
            # valueOf(): a size as its 32 bits (the frame's vocabulary takes sizes so).
            v = (lambda x: ex("call", "cast_uint32_t", [x]) if self.sized(x) else x) if typed else (lambda x: x)
            if e.op == "odd":
                return either([ex("binary", "!=", [ex("binary", "%", [v(x), ex("number", "2")]), ex("number", "0")])
                               for x in a], "||")
            if e.op == "notMultiple":
                return either([ex("binary", "!=", [ex("binary", "%", [v(x), a[0]]), ex("number", "0")])
                               for x in a[1:]], "||")
            if e.op == "anyNull":
                return either([ex("binary", "==", [x, ex("name", "NULL")]) for x in a], "||")
            if e.op == "mul32":
                return either([v(x) for x in a], "*")
            p = self.params.get(a[0].op) if a[0].kind == "name" else None
            size = p.elem if p and p.ptr == 1 else 0
            if not size:
                raise Unstateable(f"whole() of {show(a[0])}, which is not an image pointer of the entry")
            if size == 1:
                return ex("number", "1")
            return ex("binary", "==", [ex("binary", "%", [a[1], ex("number", str(size))]), ex("number", "0")])
        if e.kind == "name" and e.op in self.ctx.constants:
            return ex("number", str(self.ctx.constants[e.op]))
        if e.kind == "unary" and e.op == "!":
            return negate(e.args[0])
        return e

    def sized(self, e):
        """Whether e is not a pointer (the frame's vocabulary reads its 32 bits)."""
        return self.pointer(e) is None and not (e.kind == "name" and e.op in self.params and
                                                (self.params[e.op].ptr or self.params[e.op].array > 1))

    def types(self, widened=()):
        """The C types of the entry's integer parameters (those a _WIDE check names: 64 bits)."""
        out = {}
        for p in self.e.params:
            if p.ptr or p.array > 1:
                continue
            t = INTEGER_TYPES.get(p.base, INT if p.base.startswith("nrk") and p.base not in genShapes.SIZES and
                                  p.base != "nrkTermCriteria" else None)
            if t:
                out[p.name] = (64, False) if p.name in widened else t
        return out

    def conjuncts(self, e):
        if e.kind == "binary" and e.op == "&&":
            return self.conjuncts(e.args[0]) + self.conjuncts(e.args[1])
        if e.kind == "number" and e.op == "1":
            return []
        return [e]

    def pointer(self, e):
        """The pointer a conjunct tests for non-null, or None."""
        if e.kind == "binary" and e.op == "!=" and e.args[1].kind == "name" and e.args[1].op == "NULL":
            e = e.args[0]
        if e.kind != "name":
            return None
        if "->" in e.op:
            return e.op if self.ctx.members.get(e.op.split("->")[-1]) else None
        p = self.params.get(e.op)
        return e.op if p and (p.ptr or p.array > 1) else None

    def readable(self, e):
        """Casts and clamps as the reader knows them."""
        return self.spelled(self.rewritten(e))

    def unsigned(self, e, bits=64):
        """Whether e is an unsigned parameter of at most the given width."""
        p = self.params.get(e.op) if e.kind == "name" else None
        return bool(p) and not p.ptr and p.base in UNSIGNED and genShapes.SIZES.get(p.base, 8) * 8 <= bits

    def rewritten(self, e):
        if e.kind == "cond":
            c, a, b = e.args
            if c.kind == "binary" and c.op in ("<", ">") and a.kind == "number" and show(c.args[1]) == show(a) and \
                    show(c.args[0]) == show(b):
                return ex("call", "max" if c.op == "<" else "min", [self.rewritten(b), a])
        if e.kind == "call" and e.op in ("cast_uint32_t", "cast_uint64_t") and \
                self.unsigned(e.args[0], 32 if e.op == "cast_uint32_t" else 64):
            return self.rewritten(e.args[0])  # a conversion that changes no value
        if e.kind == "call" and e.op in ("cast_uint64_t", "cast_int64_t") and not (
                e.args[0].kind == "name" and e.args[0].op in self.params and not self.unsigned(e.args[0])):
            return self.rewritten(e.args[0])  # widened so that the product cannot wrap: read it as it stands
        if e.kind == "binary" and e.op in ("<=", "<", ">=") and e.args[0].kind == "call" and e.args[0].args:
            cast, bound = e.args
            arg = cast.args[0]
            if cast.op == "cast_uint32_t" and arg.kind == "name" and not self.unsigned(arg) and e.op in ("<=", "<"):
                return ex("binary", "&&", [ex("binary", ">=", [arg, ex("number", "0")]), ex("binary", e.op, [arg, bound])])
            if cast.op == "cast_int32_t" and e.op == ">=" and show(bound) == "0":
                if self.unsigned(arg, 32):
                    return ex("binary", "<=", [arg, ex("name", "INT32_MAX")])
                if arg.kind == "name" and arg.op in self.params:
                    return ex("binary", ">=", [arg, bound])
        if e.kind == "binary" and e.op in ("<=", "<") and e.args[0].kind == "binary" and e.args[0].op == "-":
            cast, low = e.args[0].args
            bound = e.args[1]
            if cast.kind == "call" and cast.op == "cast_uint32_t" and low.kind == "number" and bound.kind == "number":
                arg, lo, hi = cast.args[0], int(low.op), int(bound.op) - (1 if e.op == "<" else 0)
                return ex("binary", "&&", [ex("binary", ">=", [arg, ex("number", str(lo))]),
                                           ex("binary", "<=", [arg, ex("number", str(lo + hi))])])
        return ex(e.kind, e.op, [self.rewritten(a) for a in e.args])

    def spelled(self, e):
        e = ex(e.kind, e.op, [self.spelled(a) for a in e.args])
        if e.kind == "call" and e.op.startswith("cast_"):
            return ex("call", f"static_cast<{e.op[5:]}>", e.args)
        return e

    def items(self):
        """(non-null pointers, non-zero sizes, other conditions) as the caller passes them."""
        checks = check_texts(self.e.body or "")
        whole, whole_c = [], []
        for at, text, widened in checks:
            plain = self.conjuncts(self.prepare(text, at))
            wide = {w: ex("call", "cast_uint64_t", [ex("name", w)]) for w in widened}
            as_c = [typed(substitute(c, wide), self.types())[0]
                    for c in self.conjuncts(self.prepare(text, at, typed=True))]
            whole.extend(plain)
            whole_c.extend(as_c if len(as_c) == len(plain) else plain)
        defaults, defaults_c = {}, {}
        for s, d in self.e.defaults.items():
            at = self.e.body.index(f"NRK_STRIDE({s}")
            # A default may rest on a stride defaulted before it.
            defaults[s] = substitute(self.prepare(d, at), {r: ex("cond", "?", [ex("name", r), ex("name", r), v])
                                                           for r, v in defaults.items()})
            # As the entry computes it: in C's types, stored into the stride.
            value, _ = typed(self.prepare(d, at, typed=True), self.types())
            value = substitute(value, {r: ex("cond", "?", [ex("name", r), ex("name", r), v])
                                       for r, v in defaults_c.items()})
            defaults_c[s] = converted(value, self.types().get(s, (32, False)))
        # Checks C evaluates otherwise than their exact reading: stated as they evaluate.
        evaluated = [([], c) if self.pointer(c) else
                     self.as_evaluated(c, whole_c[i], [g for j, g in enumerate(whole) if j != i], defaults)
                     for i, c in enumerate(whole)]
        ranges = [b for bounds, _ in evaluated for b in bounds]
        wraps = {s: self.wrapping(s, defaults, defaults_c, whole + ranges, whole_c) for s in defaults}
        nonnull, nonzero, conds = [], [], []

        def add(lst, item):
            if item not in lst:
                lst.append(item)
        for i, c in enumerate(whole):
            ptr = self.pointer(c)
            if ptr:
                add(nonnull, f"`{ptr}`")
                continue
            bounds, c = evaluated[i]
            for b in bounds:
                add(conds, f"`{show(simplify(self.readable(bounded(b))))}`")
            if c.kind == "call" and c.op in PHRASED:
                add(conds, PHRASED[c.op].format(*(show(simplify(self.readable(a))) for a in c.args)))
                continue
            strides = sorted(names_of(c) & set(defaults))
            if not strides:
                if c.kind == "name" and (c.op in self.params or "->" in c.op):
                    add(nonzero, f"`{c.op}`")
                else:
                    add(conds, f"`{show(simplify(self.readable(c)))}`")
                continue
            text = self.caller_form(c, strides, [g for j, g in enumerate(whole) if j != i], defaults, wraps)
            if text:
                add(conds, text)
            # A zero stride whose default leaves 32 bits is refused: stated once, after the
            # first condition on the stride.
            for s in strides:
                if wraps[s]:
                    add(conds, f"`{s} != 0 || {show(simplify(self.readable(either([bounded(b) for b in wraps[s]], '&&'))))}`")
        return nonnull, nonzero, conds

    def as_evaluated(self, c, c_typed, others, defaults):
        """A check as the caller reads it where C's evaluation of it differs from the exact one
        (an operation that leaves its type's range): ([the ranges stated apart], c) when the
        check fails wherever such an operation leaves its range, else ([], c with the wrapping
        stated as a remainder)."""
        bounds = range_bounds(c_typed)
        if not bounds:
            return [], c
        given = [o for o in others if not self.pointer(o)]
        names = set().union(names_of(c), names_of(c_typed), *(names_of(o) for o in given))
        fixed = {**self.pointer_values(names), **{s: 1 for s in defaults}}
        names = {n for n in names - set(fixed) if "->" not in n}
        pools = wrap_pools(bounds, self.types())
        kept = [b for b in bounds if always(b, given, names, fixed, pools=pools) is not True]
        if not kept:
            return [], c
        truth = lambda e: ex("binary", "!=", [e, ex("number", "0")])  # noqa: E731
        same = ex("binary", "==", [truth(self.rewritten(c)), truth(c_typed)])
        if not witness(same, given, names, fixed, pools=pools):
            return [], c
        if not witness(ex("unary", "!", [c_typed]), [negate(either(kept, "&&"))] + given, names, fixed, pools=pools):
            return kept, c
        return [], remainders(c_typed)

    def wrapping(self, s, defaults, defaults_c, whole, whole_c):
        """The conditions (exact arithmetic) under which the default of stride s is what it
        stands for, where the entry's other conditions leave widths at which it would leave
        the stride's 32 bits: [] when none. Such a zero stride must be refused: an entry whose
        check accepts it at such widths is a fault (the stride would step over less than the
        row it stands for)."""
        bounds = range_bounds(defaults_c[s])
        if not bounds:
            return []
        fixed = self.pointer_values(set().union(*(names_of(c) for c in whole)))
        plain = [c for c in whole if not names_of(c) & set(defaults) and not self.pointer(c)]
        names = set().union(*(names_of(b) for b in bounds), *(names_of(c) for c in plain)) - set(fixed)
        pools = wrap_pools(bounds, self.types())
        kept = []
        for b in bounds:
            if always(b, plain, names, {**fixed, s: 0}, pools=pools) is not True:
                kept.append(b)
        if not kept:
            return []
        # The entry as it evaluates its checks: strides defaulted in 32 bits.
        effective = {r: ex("cond", "?", [ex("name", r), ex("name", r), v]) for r, v in defaults_c.items()}
        accepted = either([substitute(c, effective) for c in whole_c], "&&")
        names |= set().union(*(names_of(c) for c in whole_c)) - set(fixed) - {s}
        names = {n for n in names if "->" not in n}
        found = witness(ex("unary", "!", [accepted]), [negate(either(kept, "&&"))], names, {**fixed, s: 0},
                        pools=pools)
        if found:
            at = ", ".join(f"{n}={v}" for n, v in sorted(found.items()) if n in self.params and n not in fixed)
            raise Unstateable(f"a zero `{s}` stands for `{show(simplify(defaults[s]))}`, which leaves 32 bits at "
                              f"sizes the check accepts ({at}): refuse such a call")
        return kept

    def pointer_values(self, names):
        """Pointers: non-null and distinct (no call passes one buffer for two)."""
        return {n: 0x1000 * (i + 1) for i, n in enumerate(sorted(
            n for n in names if n in self.params and (self.params[n].ptr or self.params[n].array > 1) or "->" in n))}

    def caller_form(self, c, strides, others, defaults, wraps):
        """A condition on a defaulted stride as the caller passes it (a zero stride stands for its
        default when the entry checks it), or None when every stride passes it. Sizes at which a
        default leaves 32 bits are stated apart (wraps) and left out here."""
        names = set().union(names_of(c), *(names_of(o) for o in others), *(names_of(defaults[s]) for s in strides))
        fixed = self.pointer_values(set().union(names_of(c), *(names_of(o) for o in others)))
        for n in list(names):
            if n in self.params and (self.params[n].ptr or self.params[n].array > 1):
                names.discard(n)
        names -= set(fixed)
        # The others as the entry evaluates them: its strides already defaulted.
        effective = {s: ex("cond", "?", [ex("name", s), ex("name", s), defaults[s]]) for s in defaults}
        given = [substitute(o, effective) for o in others] + [either(wraps[s], "&&") for s in strides if wraps[s]]
        pools = wrap_pools([b for s in strides for b in wraps[s]], self.types())
        shown = show(simplify(self.readable(c)))
        if len(strides) == 1:
            s = strides[0]
            at_default = substitute(c, {s: defaults[s]})
            zero = {s: 0}
            passes = always(at_default, given, names - {s}, {**fixed, **zero}, pools=pools)
            if always(c, [], names - {s}, {**fixed, **zero}) and passes:
                return f"`{shown}`"  # holds for a zero stride as written
            if c.kind == "name" and c.op == s:  # a non-zero stride: zero stands for the default
                return None if passes else f"`{s} != 0 || {show(simplify(defaults[s]))} != 0`"
            if passes:
                return f"`{s} == 0 || {shown}`"
        defaulted = ", ".join(f"a zero `{s}` stands for `{show(simplify(defaults[s]))}`" for s in strides)
        return f"`{shown}` ({defaulted})"


def zero_stride_faults(e, ctx, lines):
    """What the comment's "A zero stride stands for" paragraph gets wrong of the entry's stride
    defaults (NRK_STRIDE): every defaulted stride is listed with what it stands for."""
    if not e.defaults:
        return []
    text = " ".join(" ".join(lines).split())
    m = re.search(r"A zero stride stands for (.*?)\.(?=\s|$)", text)
    if not m:
        return [f"the comment does not say what a zero stride stands for (A zero stride stands for "
                f"{', '.join(f'`{s}` = ...' for s in e.defaults)})"]
    listed = {s: a or b for s, a, b in re.findall(r"`(\w+)` = (?:`([^`]*)`|(\d+))", m.group(1))}
    conditions = Conditions(e, ctx)
    faults = []
    for s, d in e.defaults.items():
        if s not in listed:
            faults.append(f"a zero `{s}` stands for `{d}`, which the comment does not say")
            continue
        try:
            want = conditions.prepare(d, e.body.index(f"NRK_STRIDE({s}"))
            have = conditions.inline(parse_expr(cpp_expr(listed[s])))
        except (ValueError, Unstateable):
            faults.append(f"cannot read what the comment says a zero `{s}` stands for: {listed[s]!r}")
            continue
        names = sorted((names_of(want) | names_of(have)) - set(LIMITS))
        same = always(ex("binary", "==", [have, want]), [], names, {})
        if same is False:
            faults.append(f"the comment says a zero `{s}` stands for `{listed[s]}`, the entry defaults it to `{d}`")
    return faults


def refusal_text(e, ctx):
    """The conditions of the entry's refusal, as its comment lists them after "unless:"."""
    nonnull, nonzero, conds = Conditions(e, ctx).items()
    parts = []
    if nonnull:
        parts.append("non-null " + ", ".join(nonnull))
    if nonzero:
        parts.append("non-zero " + ", ".join(nonzero))
    return "; ".join(parts + conds)


def list_end(text, start):
    """Where the list of conditions that starts at text[start] ends: at its first period outside
    backticks and parentheses that ends a sentence."""
    ticks, depth = 0, 0
    for i in range(start, len(text)):
        ch = text[i]
        if ch == "`":
            ticks += 1
        elif ticks % 2 == 0 and ch == "(":
            depth += 1
        elif ticks % 2 == 0 and ch == ")":
            depth = max(0, depth - 1)
        elif ch == "." and ticks % 2 == 0 and depth == 0 and (i + 1 == len(text) or text[i + 1] in " \n"):
            return i
    return len(text)


def refusal_list(lines):
    """The conditions after the comment's last "unless:", joined (None without one)."""
    text = " ".join(" ".join(lines).split())
    at = text.rfind("unless:")
    if at < 0:
        return None
    start = at + len("unless:")
    return text[start:list_end(text, start)].strip()


def place_refusal(lines, conditions):
    """Puts the conditions after the comment's last "unless:", re-wrapping the rest of its
    paragraph. Returns False when the comment has no "unless:"."""
    at = max((i for i, l in enumerate(lines) if "unless:" in l), default=None)
    if at is None:
        return False
    end = at
    while end + 1 < len(lines) and lines[end + 1].strip() and not lines[end + 1].lstrip().startswith("@") and \
            not LIST_MARK_RE.match(lines[end + 1]):
        end += 1
    start = at
    while start > 0 and lines[start - 1].strip() and not lines[start].lstrip().startswith("@") and \
            not LIST_MARK_RE.match(lines[start]):
        start -= 1
    indent = "  " if lines[start].startswith("@") else re.match(r"\s*", lines[at]).group(0)
    head = lines[at][:lines[at].rindex("unless:") + len("unless:")]
    tail = " ".join([lines[at][len(head):]] + [l.strip() for l in lines[at + 1:end + 1]])
    tail = tail.strip()
    rest = tail[list_end(tail, 0):]
    text = f"{head} {conditions}{rest}"
    lines[at:end + 1] = wrap(text, indent=indent)
    return True


# ---- Group tables -----------------------------------------------------------------------------

def version(name):
    m = re.match(r"^(.*)_v(\d+)$", name)
    return (m.group(1), int(m.group(2))) if m else (name, 1)


# A sentence ends at a period followed by a space and a capital, a backtick or the end.
SENTENCE_END_RE = re.compile(r"\.(?=\s+[A-Z`@]|\s*$)")


def what(f):
    """The first sentence of the @brief, whole, without its period."""
    text = " ".join(brief(f.comment.lines).split())
    m = SENTENCE_END_RE.search(text)
    return (text[:m.start()] if m else text).replace("|", "\\|")


def group_table(group):
    families, order = {}, []
    for f in group.functions:
        base, _ = version(f.name)
        if base not in families:
            families[base] = []
            order.append(base)
        families[base].append(f)
    rows = [TABLE_BEGIN, "| Entry | What it does | Call |", "|---|---|---|"]
    for base in order:
        members = sorted(families[base], key=lambda f: version(f.name)[1])
        newest = members[-1]
        status = [f for f in members if f.result == "nrkStatus"]
        call = status[-1] if status else newest
        first = members[0]
        others = [f"_v{version(f.name)[1]}" for f in members[1:]]
        name = first.name + "()" + (f" ({', '.join(others)})" if others else "")
        rows.append(f"| {name} | {what(newest)} | {call.name}() |")
    rows.append(TABLE_END)
    return rows


def table_ends(lines, j):
    return lines[j] == TABLE_END


def place_table(lines, block):
    at = next((i for i, l in enumerate(lines) if l.strip() == "@{"), len(lines))
    while at > 0 and not lines[at - 1].strip():
        at -= 1
        del lines[at]
    lines[at:at] = [""] + block


# ---- Statuses ---------------------------------------------------------------------------------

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


LABEL_RE = re.compile(r"^- `(\w+)` \((in|out|in, out)\)")
DECLARED = {"in": "in", "out": "out", "inout": "in, out"}


def old_labels(block):
    return {m.group(1): m.group(2) for m in (LABEL_RE.match(l) for l in block or []) if m}


def direction(e, p, writes, labels):
    """in: the library only reads the buffer; out: it may write it and does not use what it held;
    in, out: it reads it and may write it. Const pointers are in; any other takes the direction its
    row declares (direction=in|out|inout: what the code does, which the fuzz records must not
    contradict, see direction_faults), else out: one the records saw read must declare it. Without
    records, an undeclared buffer keeps the label its comment has."""
    if p.const:
        return "in"
    declared = e.hand.get(p.name, {}).get("direction")
    if declared in DECLARED:
        return DECLARED[declared]
    if writes is None:
        return labels.get(p.name, "out")
    _, written, read = writes.get((e.name, p.name), (0, 0, 0))
    return ("in, out" if written else "in") if read else "out"


def direction_faults(e, writes):
    """Where the fuzz records contradict a buffer's direction: a buffer declared only read that
    calls wrote, one declared out (its contents on entry unused) or left undeclared that calls read,
    one declared in, out that the records never saw both read and written."""
    faults = []
    for p in e.params:
        if p.const or not (p.ptr or p.array > 1):
            continue
        declared = e.hand.get(p.name, {}).get("direction")
        if declared is not None and declared not in DECLARED:
            faults.append(f"`{p.name}`: direction={declared} is none of in, out, inout")
            continue
        given, written, read = writes.get((e.name, p.name), (0, 0, 0))
        if declared == "in" and written:
            faults.append(f"the shape table declares `{p.name}` only read (direction=in), but the fuzz records saw "
                          f"calls write it ({written} of {given})")
        elif declared == "out" and read:
            faults.append(f"the shape table declares `{p.name}` an output whose contents on entry go unused "
                          f"(direction=out), but the fuzz records saw calls read them ({read} of {given}): "
                          f"direction=inout")
        elif declared is None and read:
            faults.append(f"the fuzz records saw calls read `{p.name}` ({read} of {given}) and "
                          f"{'write it (' + str(written) + ')' if written else 'none write it'}: declare what the "
                          f"code does in the shape table (direction=inout where it reads and may write it, "
                          f"direction=in where it only reads it)")
        elif declared == "inout" and e.hand.get(p.name, {}).get("restored") == "1":
            if written or not read:
                faults.append(f"the shape table declares `{p.name}` read and put back (direction=inout restored=1), "
                              f"but the fuzz records saw {given} calls "
                              f"{'change it' if written else 'never read it'}")
        elif declared == "inout" and not (read and written):
            faults.append(f"the shape table declares `{p.name}` read and written (direction=inout), but the fuzz "
                          f"records saw {given} calls {'read' if read else 'write' if written else 'neither read nor write'}"
                          f" it{' and none write it' if read else ' and none read it' if written else ''}: let the "
                          f"shape draw calls that do both")
    return faults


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


# ---- The run ----------------------------------------------------------------------------------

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
        labels = old_labels(old)
        problems = []
        if e:
            block, why, problems = extents(e, lambda p: direction(e, p, writes if paths else None, labels))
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


if __name__ == "__main__":
    sys.exit(main())
