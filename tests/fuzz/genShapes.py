#!/usr/bin/env python3
"""Generates the argument shapes of every exported entry point for the fuzz target.

    genShapes.py ROOT PREFIX       writes the C++ table as PREFIX0.cpp .. PREFIX3.cpp
    genShapes.py ROOT --list       prints the entries without a shape, and why

Other tools import it (tools/apiref.py renders the planned buffers into the
header's comments): load(ROOT) returns the entries, each with its plan().

The shape of an entry says how to draw each argument and how large a caller's
buffer must be for each pointer. It is derived from the declarations in
inc/norlak/norlak.h and the entry bodies in src/common/norlakManager*.cpp:

  * images: a pointer P with a width/height pair (P's own PWidth/PHeight, else
    those of its plane family, else the entry's first pair among srcWidth,
    width, w, imageWidth, ...) and a stride (PStride, else the family stride:
    srcStride for src*, dstStride for dst*, dxyStride for dx/dy ...). Its row
    payload is the packed row length the entry defaults the stride to (the
    NRK_STRIDE expression), else the minimum its check demands (stride >= e),
    else width x element size. Rows are the height; chroma planes of a 4:2:0
    side have (height+1)/2 rows. A plane without a stride argument is packed.
    Rows lie stride bytes apart: a zero stride stands for the entry's
    NRK_STRIDE default where it has one, else, where the entry's comment
    states a zero default ("A zero stride stands for `s` = `E`", "Zero
    strides stand for packed rows"), for the packed row, else for rows 0
    bytes apart (one row's block), so that an implementation that reads zero
    as a default of its own, below the entry and unstated, runs past the
    block.
  * scalars: widths, heights, counts and sizes are drawn small with occasional
    values near the limits of their type; strides from the packed row (0,
    packed, padded, short, odd, huge); floats, enumerations and other integers
    from their own mixes.

tests/fuzz/shapes.txt holds the hand-written rows: pointers these patterns do
not describe (arrays with their counts, transposed or resized outputs,
structures, handles, point lists) and corrections. An entry with a pointer
that neither describes has no shape: the fuzz target still checks that it
refuses invalid arguments and that it refuses everything while unbuilt, but
does not run its implementation, and lists it.
"""
import pathlib
import re
import sys

PARTS = 4

SIZES = {
    "uint8_t": 1, "int8_t": 1, "char": 1, "bool": 1, "uint16_t": 2, "int16_t": 2, "uint32_t": 4, "int32_t": 4,
    "float32_t": 4, "float": 4, "int": 4, "unsigned int": 4, "uint64_t": 8, "int64_t": 8, "size_t": 8,
    "double": 8,
}
INTEGERS = {"uint8_t", "int8_t", "uint16_t", "int16_t", "uint32_t", "int32_t", "int", "unsigned int", "uint64_t",
            "int64_t", "size_t", "char", "bool"}
FLOATS = {"float32_t", "float", "double"}

DIM_RE = re.compile(r"(Width|Height|^width$|^height$|^w$|^h$|^m$|^n$|^N$|Size$|^len$|Len$|^num|Num|Count$|count$|"
                    r"^max[A-Z]|^n[A-Z]|[Pp]ts|Level|level|^dim$|[Rr]adius|^patch[WH]$|_w$|_h$|^block[WH])")
PAIRS = [("srcWidth", "srcHeight"), ("width", "height"), ("w", "h"), ("imageWidth", "imageHeight"),
         ("src1Width", "src1Height"), ("blockWidth", "blockHeight"), ("image_w", "image_h"),
         ("depthWidth", "depthHeight"), ("edgeMapWidth", "edgeMapHeight"), ("dstWidth", "dstHeight")]
# A structure parameter's member in an expression of a hand-written shape's row: corrs->numIndices.
MEMBER_RE = re.compile(r"\b([A-Za-z_]\w*)->([A-Za-z_]\w*)\b")

# Keys of a row that state a buffer's extent (a hand-written shape must lay it out so).
EXTENT_KEYS = {"count", "rows", "bytes", "strideParam", "stride", "list"}

IMAGE_NAME_RE = re.compile(r"^(src|dst|mask|dx|dy|gradients|tmp|image|integral|out|in|edgeMap|depth|fgMask|bgMask|"
                           r"segLabel|bg|fg)", re.I)


class Param:
    def __init__(self, text):
        text = " ".join(text.replace("NRK_RESTRICT", "").split())
        m = re.match(r"^(.*?)\(\s*\*\s*(\w+)\s*\)\s*\[(\d+)\]$", text)
        if m:  # int32_t (*hierarchy)[4]
            self.name, self.base, self.ptr, self.const = m.group(2), m.group(1).strip(), 1, False
            self.decl = text
            self.array = int(m.group(3))
            return
        self.array = 1
        m = re.match(r"^(.*?)(\w+)$", text)
        self.name = m.group(2)
        t = m.group(1).strip()
        self.ptr = t.count("*")
        t = t.replace("*", " ")
        words = t.split()
        self.const = bool(words) and words[0] == "const" and self.ptr > 0
        self.base = " ".join(w for w in words if w != "const")
        self.decl = text

    @property
    def elem(self):
        return SIZES.get(self.base, 0) * self.array

    def ctype(self):
        """The parameter's type, as it can be spelt in a declaration."""
        if self.array > 1:
            return f"{self.base} (*)[{self.array}]"
        t = self.base
        if self.ptr:
            t = ("const " if self.const else "") + t + "*" * self.ptr
        return t


def parse_header(root):
    text = (root / "inc/norlak/norlak.h").read_text()
    out = []
    for m in re.finditer(r"NRK_API\s+([^;(]*?)\b(nrk\w+)\s*\(([^;]*?)\)\s*;", text, re.S):
        result, name, params = " ".join(m.group(1).split()), m.group(2), m.group(3).strip()
        plist = [] if params in ("", "void") else [Param(p) for p in split_params(params)]
        out.append((name, result, plist))
    return out


# What a comment states a zero stride stands for (the sentences tools/apiref.py reads too).
ZERO_STANDS_RE = re.compile(r"A zero stride stands for (.*?)\.(?=\s|$)")
ZERO_PACKED_RE = re.compile(r"(?:A zero stride stands|Zero strides stand) for (?:packed rows|srcWidth and that padded "
                            r"row)|Zero strides pass to the \w+, which takes the packed rows|Zero strides are packed "
                            r"rows")


def parse_zero_defaults(root):
    """Per entry, the strides its comment says a zero stands for: {stride: expression}, the expression
    None for the packed row; '*' for every stride of the entry."""
    text = (root / "inc/norlak/norlak.h").read_text()
    out = {}
    for m in re.finditer(r"/\*\*((?:(?!\*/).)*)\*/\s*NRK_API\s+[^;(]*?\b(nrk\w+)\s*\(", text, re.S):
        comment = " ".join(re.sub(r"^\s*\*\s?", "", line) for line in m.group(1).splitlines())
        comment = " ".join(comment.split())
        stated = {}
        z = ZERO_STANDS_RE.search(comment)
        if z:
            # `a` = `E`, and chains of strides that share one: `a` = `b` = `E`.
            for names, expr, number in re.findall(r"((?:`\w+` = )+)(?:`([^`]*)`|(\d+))", z.group(1)):
                for name in re.findall(r"`(\w+)`", names):
                    stated[name] = expr or number
        if ZERO_PACKED_RE.search(comment):
            stated["*"] = None
        if stated:
            out[m.group(2)] = stated
    return out


def split_params(text):
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return [p.strip() for p in parts]


def expand_macros(text):
    """Expands the function-like macros that define entry points."""
    for m in list(re.finditer(r"^#define (\w+)\(([^)]*)\)((?:.*\\\n)*.*)$", text, re.M)):
        name, args, body = m.group(1), [a.strip() for a in m.group(2).split(",")], m.group(3)
        if "nrk" not in body:
            continue
        body = body.replace("\\\n", "\n")
        text = text.replace(m.group(0), "")
        for inv in re.finditer(rf"^{name}\(([^)]*)\)\s*;?\s*$", text, re.M):
            vals = [v.strip() for v in inv.group(1).split(",")]
            b = body
            for a, v in zip(args, vals):
                b = re.sub(rf"\s*##\s*{a}\s*##\s*", v, b)
                b = re.sub(rf"\s*##\s*{a}\b", v, b)
                b = re.sub(rf"\b{a}\s*##\s*", v, b)
                b = re.sub(rf"\b{a}\b", v, b)
            text += "\n" + b + "\n"
    return text


def parse_bodies(root):
    bodies = {}
    entry_re = re.compile(r"^(?:[\w\*\s]+?)\b(nrk\w+)\s*\(", re.M)
    for source in sorted((root / "src/common").glob("norlakManager*.cpp")):
        text = expand_macros(source.read_text())
        starts = [(m.start(), m.group(1)) for m in entry_re.finditer(text)]
        for i, (pos, name) in enumerate(starts):
            end = starts[i + 1][0] if i + 1 < len(starts) else len(text)
            body = text[pos:end]
            if "{" in body and "NRK_FRAME" in body:
                bodies[name] = body
    return bodies


def balanced(text, start):
    """The text from start (just after an opening parenthesis) to its closing one."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[start:i]
    return text[start:]


def parse_hand(root):
    """tests/fuzz/shapes.txt: 'entry  param[,param]  key=value ...' rows."""
    rows = {}
    for n, line in enumerate((root / "tests/fuzz/shapes.txt").read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        m = re.match(r"^(\S+)\s+(\S+)\s*(.*)$", line)
        if not m:
            sys.exit(f"shapes.txt:{n}: expected 'entry params key=value...'")
        attrs = {}
        for kv in re.finditer(r'(\w+)=("[^"]*"|\S+)', m.group(3)):
            attrs[kv.group(1)] = kv.group(2).strip('"')
        for entry in m.group(1).split(","):
            for p in m.group(2).split(","):
                rows.setdefault(entry, {}).setdefault(p, {}).update(attrs)
    return rows


def operand(text, start):
    """The operand that starts at text[start]: up to && or || or an unmatched ')'."""
    depth, i = 0, start
    while i < len(text):
        ch = text[i]
        if ch == "(":
            depth += 1
        elif ch == ")":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and text[i:i + 2] in ("&&", "||"):
            break
        i += 1
    return text[start:i].strip()


# Names of <cstdint> an entry's expressions may use besides its parameters.
LIMIT_NAMES = {"UINT32_MAX", "INT32_MAX", "UINT16_MAX", "INT16_MAX"}


def idents(expr):
    """The names an expression rests on (the limits of <cstdint> aside)."""
    return set(re.findall(r"\b[A-Za-z_]\w*\b", expr)) - LIMIT_NAMES


def wide(expr, names):
    """The expression evaluated in 128-bit integers over the named arguments."""
    return re.sub(r"\b[A-Za-z_]\w*\b", lambda m: f"Z({m.group(0)})" if m.group(0) in names else m.group(0), expr)


def family(name):
    """src1 -> src, dstY -> dst, dx -> dxy (family strides), ..."""
    m = re.match(r"^(src|dst)", name)
    if m:
        return m.group(1)
    if name in ("dx", "dy"):
        return "dxy"
    if name.startswith("grad") or name in ("gx", "gy"):
        return "grad"
    return name


class Entry:
    def __init__(self, name, result, params, body, hand, zero=None):
        self.name, self.result, self.params, self.body = name, result, params, body
        # What the comment states a zero stride stands for where the entry does not default it.
        self.zero = zero or {}
        self.hand = hand.get(name, {})
        self.names = {p.name for p in params}
        self.problems = []
        self._plan = None
        self.members = []
        if body:
            for a, b in re.findall(r"NRK_CALL(?:_NO_RETRY|_UNTRACED)?\(\s*(\w+)|nrkFuncTable\.nrk(\w+)_", body):
                if (a or b) not in self.members:
                    self.members.append(a or b)
        m = re.search(r"NRK_FRAME(?:_FIXED)?\(\s*[\w:]+\s*,", body or "")
        self.failure = balanced(body, m.end()).strip() if m else None
        self.defaults = {}
        for sm in re.finditer(r"NRK_STRIDE\(\s*(\w+)\s*,", body or ""):
            if sm.group(1) not in self.defaults:
                self.defaults[sm.group(1)] = balanced(body, sm.end()).strip()
        self.checks = " ".join(balanced(body, m.end()) for m in re.finditer(r"NRK_CHECK\w*\(", body or ""))
        self.checks = re.sub(r"sizeof\((\w+)\)", lambda m: str(SIZES.get(m.group(1), m.group(0))), self.checks)
        # whole(image, stride) asks for whole elements, not for a stride of at least the row.
        self.checks = re.sub(r"\bwhole\([^()]*\)", "1", self.checks)

    def zero_stands(self, stride, row_bytes):
        """What a zero stride stands for, as the shape lays its rows out: the entry's NRK_STRIDE default,
        else the packed row where its comment states a zero default, else None: rows 0 bytes apart."""
        dflt = self.defaults.get(stride)
        if dflt and idents(dflt) <= self.names:
            return dflt
        if stride in self.zero or "*" in self.zero:
            # Stated in prose: laid out packed (the row the table states), as the fuzzer always has; a
            # stated value below the row (odd-width chroma that leaves a sample out) is not a row of its own.
            return row_bytes
        # A default applied below the entry that the comment does not state yet (zero= on the stride's
        # row): a fault on record, laid out as the implementation reads it until the entry states it.
        return self.hand.get(stride, {}).get("zero")

    def unit(self, p):
        """Bytes the rows of p's image advance by, rounded down to (unit=): 0 where they lie exactly
        stride bytes apart; unit=elem (on the pointer or on *) is the element size of p's image."""
        h = self.hand.get(p.name, {})
        v = h.get("unit")
        if v is None:
            plan = self.plan().get(p.name)
            if plan and plan[0] == "buffer" and plan[4] and p.elem > 1:
                v = self.hand.get("*", {}).get("unit")
        if v is None:
            return 0
        return p.elem if v == "elem" else int(v, 0)

    def attr(self, pname, key):
        for k in (pname, "*"):
            v = self.hand.get(k, {}).get(key)
            if v is not None:
                return v
        return None

    def dims_for(self, p):
        for w, h in [(p.name + "Width", p.name + "Height"), (family(p.name) + "Width", family(p.name) + "Height")] + PAIRS:
            if w in self.names and h in self.names:
                return w, h
        return None

    def stride_for(self, p):
        fam = family(p.name)
        for s in (p.name + "Stride", fam + "Stride", "stride" if fam == "src" else ""):
            if s and s in self.names:
                return s
        if p.name in ("dx", "dy") and "dxyStride" in self.names:
            return "dxyStride"
        return None

    def packed_row(self, stride, width, p):
        if stride and stride in self.defaults and idents(self.defaults[stride]) <= self.names:
            return self.defaults[stride]
        if stride:
            m = re.search(rf"\b{stride}\s*>=", self.checks)
            rhs = operand(self.checks, m.end()) if m else ""
            if rhs and idents(rhs) <= self.names and re.search(r"Width|width|\bw\b", rhs):
                return rhs
        return f"{width} * {p.elem}"

    def side_layout(self, p):
        """4:2:0 chroma planes have half as many rows."""
        parts = re.split(r"To(?=[A-Z])|to(?=[A-Z])", self.name)
        side = parts[0] if p.name.startswith("src") or len(parts) == 1 else parts[-1]
        return "420" if "420" in side else ""

    def plan(self):
        """Per parameter: ('scalar', kind), ('buffer', rows, rowBytes, stride-expr, stride-param, checked,
        hand row), ('list', count, elements), ('value', expr), ('handle', kind) or ('unknown',);
        planned once (the problems it finds are noted once)."""
        if self._plan is None:
            self._plan = self._make_plan()
        return self._plan

    def _make_plan(self):
        plan = {}
        custom = self.attr("*", "custom")
        skip = self.attr("*", "skip")
        if skip:
            self.problems.append(skip)
        for p in self.params:
            h = self.hand.get(p.name, {})
            if "untabulated" in h:
                if not (p.ptr or p.array > 1) or not custom:
                    sys.exit(f"shapes.txt: {self.name} {p.name}: untabulated= is for pointers of hand-written shapes")
                plan[p.name] = ("untabulated", h["untabulated"])
                continue
            if custom and (p.ptr or p.array > 1) and not EXTENT_KEYS & set(h):
                # Laid out by the hand-written shape alone.
                plan[p.name] = ("custom",)
                continue
            if "value" in h:
                plan[p.name] = ("value", h["value"])
                continue
            if p.ptr == 0 and p.array == 1:
                if "likely" in h:
                    plan[p.name] = ("scalar", "likely", [int(v, 0) for v in h["likely"].split(",")])
                    continue
                kind = h.get("draw")
                if not kind:
                    if p.base in FLOATS:
                        kind = "real"
                    elif p.base in INTEGERS:
                        kind = "stride" if p.name.endswith("Stride") or p.name == "stride" else (
                            "dim" if DIM_RE.search(p.name) else "integer")
                    elif p.base.startswith("nrk") and not p.base in ("nrkTermCriteria",):
                        kind = "enumeration"
                    else:
                        kind = "raw"
                plan[p.name] = ("scalar", kind)
                continue
            if h.get("handle"):
                plan[p.name] = ("handle", h["handle"])
                continue
            if "list" in h:
                if p.ptr != 2 or not (p.elem or p.base not in SIZES):
                    self.problems.append(f"{p.name}: list= needs a pointer to pointers, not {p.ctype()}")
                    plan[p.name] = ("unknown",)
                else:
                    plan[p.name] = ("list", h.get("count", "1"), h["list"])
                continue
            if "count" in h:
                # A structure counts its own size (sizeof in the generated code).
                elem = h.get("elem", p.elem or (f"sizeof({p.base})" if p.ptr == 1 and p.base not in SIZES
                                                  and p.base != "void" else 0))
                if not elem or p.ptr > 1:
                    if "elem" not in h:
                        self.problems.append(f"{p.name}: no element size for {p.ctype()}")
                plan[p.name] = ("buffer", "1", f"({h['count']}) * {elem or 1}", None, None, False, h)
                continue
            dims = self.dims_for(p)
            stride = h.get("strideParam", self.stride_for(p))
            if stride == "none":
                stride = None
            image_like = stride is not None or (dims and IMAGE_NAME_RE.match(p.name))
            if not (image_like and dims and p.elem and p.ptr == 1) and not ("rows" in h and "bytes" in h):
                why = "no element size" if not p.elem or p.ptr > 1 else "no count"
                self.problems.append(f"{p.name}: {why} for {p.ctype()}")
                plan[p.name] = ("unknown",)
                continue
            width, height = dims if dims else ("0", "0")
            rows = h.get("rows") or (f"({height} + 1) / 2" if re.search(r"(C|Cb|Cr)$", p.name) and
                                     self.side_layout(p) == "420" else height)
            row_bytes = h.get("bytes") or self.packed_row(stride, width, p)
            if "checked" in h:
                checked = h["checked"] != "0"
            else:
                checked = bool(stride) and re.search(rf"\b{stride}\b", self.checks) is not None
            plan[p.name] = ("buffer", rows, row_bytes, h.get("stride"), stride, checked, h)
        for key in [k for k in self.hand if k not in self.names and k != "*"]:
            sys.exit(f"shapes.txt: {self.name} has no parameter {key}")
        return plan


def residual_literal(e, a):
    """residual="MATRIX RHS FORM BOUND" (FORM full, upper or lower): the system an output solves."""
    if "residual" not in a:
        return "{}"
    parts = a["residual"].split()
    if len(parts) != 4 or parts[2] not in ("full", "upper", "lower") or not {parts[0], parts[1]} <= e.names:
        sys.exit(f"shapes.txt: {e.name}: residual= takes 'MATRIX RHS full|upper|lower BOUND' over its parameters")
    form = {"full": "kFull", "upper": "kUpper", "lower": "kLower"}[parts[2]]
    return (f"{{nrkfuzz::Residual::{form}, {cpp_literal(parts[0])}, {cpp_literal(parts[1])}, "
            f"{float(parts[3])!r}}}")


def extent_functions(e):
    """(buffer, function) of the buffers a hand-written shape must lay out as the table states."""
    if not e.hand.get("*", {}).get("custom"):
        return []
    return [(p.name, f"ex_{e.name}_{p.name}") for p in e.params if e.plan().get(p.name, ("",))[0] == "buffer"]


def emit_extents(e, w):
    """One function per tabulated buffer of a hand-written shape: its rows, row bytes and stride from
    the arguments the shape drew under the parameters' names."""
    plan = e.plan()
    for name, fn in extent_functions(e):
        _, rows, row_bytes, stride_expr, stride, _checked, h = plan[name]
        if stride:
            # Zero stands for the entry's default, the packed row where the comment states one, else for
            # rows 0 bytes apart.
            zero = e.zero_stands(stride, row_bytes)
            eff = f"({stride} ? Z({stride}) : Z({zero}))" if zero else f"Z({stride})"
        elif stride_expr:
            eff = stride_expr
        else:
            eff = row_bytes
        # A member of a structure parameter (corrs->numIndices) is the argument the shape drew under
        # that name; it reads as a variable named after both.
        members = {}

        def member(m):
            if m.group(1) not in e.names:
                return m.group(0)
            var = f"{m.group(1)}_{m.group(2)}_"
            members[var] = m.group(0)
            return var
        rows, row_bytes, eff = (MEMBER_RE.sub(member, str(x)) for x in (rows, row_bytes, eff))
        used = sorted(set().union(*(idents(x) for x in (rows, row_bytes, eff))) & (e.names | set(members)))
        # Trailing underscores: no parameter is so named.
        w(f"static bool {fn}([[maybe_unused]] const nrkfuzz::Run& run_, nrkfuzz::Z& rows_, nrkfuzz::Z& rowBytes_, "
          f"nrkfuzz::Z& stride_, [[maybe_unused]] std::string& missing_)\n{{\n"
          "    using nrkfuzz::Z;\n    using nrkfuzz::u32;\n    using nrkfuzz::max2;\n    using nrkfuzz::min2;\n    using nrkfuzz::sortSteps;\n")
        for n in used:
            drawn = cpp_literal(members.get(n, n))
            w(f"    Z {n} = 0;\n    if (!run_.arg({drawn}, {n})) {{\n        missing_ = {drawn};\n"
              f"        return false;\n    }}\n")
        w(f"    rows_ = {rows};\n    rowBytes_ = {row_bytes};\n    stride_ = {eff};\n    return true;\n}}\n\n")


def cpp_literal(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def emit(entries, out, part):
    w = out.write
    w("// Generated by tests/fuzz/genShapes.py from inc/norlak/norlak.h, the entry\n"
      "// bodies and tests/fuzz/shapes.txt. Do not edit.\n"
      '#include "fuzzEngine.h"\n\n#include <iterator>\n\n')
    for e in entries:
        custom = e.hand.get("*", {}).get("custom")
        if custom:  # a hand-written shape (pyramidShapes.cpp), checked against the rows it has
            w(f"namespace nrkfuzz {{\nOutcome {custom}(Run& run);\n}}\n"
              f"static nrkfuzz::Outcome fz_{e.name}(nrkfuzz::Run& run) {{ return nrkfuzz::{custom}(run); }}\n\n")
            emit_extents(e, w)
            continue
        plan = e.plan()
        names = e.names
        w(f"static nrkfuzz::Outcome fz_{e.name}(nrkfuzz::Run& run)\n{{\n")
        w("    using nrkfuzz::Z;\n    using nrkfuzz::u32;\n    using nrkfuzz::max2;\n    using nrkfuzz::min2;\n    using nrkfuzz::sortSteps;\n"
          "    using nrkfuzz::rowsWithin;\n")
        # Scalars first (widths, counts, values), then strides from the packed rows.
        for p in e.params:
            k = plan[p.name]
            if k[0] == "scalar" and k[1] == "likely":
                w(f"    {p.ctype()} {p.name} = run.likely<{p.ctype()}>({cpp_literal(p.name)}, "
                  f"{{{', '.join(str(v) for v in k[2])}}});\n")
            elif k[0] == "scalar" and k[1] != "stride":
                w(f"    {p.ctype()} {p.name} = run.{k[1]}<{p.ctype()}>({cpp_literal(p.name)});\n")
            elif k[0] == "value" and not p.ptr:
                w(f"    {p.ctype()} {p.name} = run.fixed<{p.ctype()}>({cpp_literal(p.name)}, {k[1]});\n")
        for p in e.params:
            k = plan[p.name]
            if k[0] == "scalar" and k[1] == "stride":
                packed = "0"
                for q in e.params:
                    kq = plan[q.name]
                    if kq[0] == "buffer" and kq[4] == p.name:
                        packed = wide(kq[2], names)
                        if re.search(rf"\bZ\({p.name}\)", packed):
                            # A row that depends on its own stride: the row at the default,
                            # the stride a parameter of its own (as a constant it would make
                            # comparisons the compiler knows the outcome of).
                            packed = "[&](Z stride_) { return Z(" + re.sub(rf"\bZ\({p.name}\)", "stride_", packed) + \
                                     "); }(0)"
                        elem = q.elem
                        break
                else:
                    elem = 1
                    if p.name in e.defaults and idents(e.defaults[p.name]) <= names:
                        packed = wide(e.defaults[p.name], names)
                w(f"    {p.ctype()} {p.name} = run.stride<{p.ctype()}>({cpp_literal(p.name)}, {packed}, {elem});\n")
        # The strides as the entry defaults them, in its order and 32-bit
        # arithmetic (a default may use a stride defaulted before it).
        defaulted = {}
        for sname, dflt in e.defaults.items():
            if sname in names and idents(dflt) <= names:
                t = next(q.ctype() for q in e.params if q.name == sname)
                expr = re.sub(r"\b\w+\b", lambda m: defaulted.get(m.group(0), m.group(0)), dflt)
                w(f"    [[maybe_unused]] const {t} def_{sname} = {sname} ? {sname} : static_cast<{t}>({expr});\n")
                defaulted[sname] = f"def_{sname}"
        work = e.hand.get("*", {}).get("work")
        if work:
            # A float argument stays a float (rowsWithin takes it): a non-finite one has no integer value.
            whole = {p.name for p in e.params if p.ptr or p.base not in FLOATS}
            w(f"    run.work({wide(work, whole)});\n")
        when = e.hand.get("*", {}).get("differsWhen")
        if when:
            w(f"    run.differsWhen(({wide(when, names)}) != 0);\n")
        for p in e.params:
            k = plan[p.name]
            if k[0] == "buffer":
                _, rows, row_bytes, stride_expr, stride, checked, h = k
                if stride:
                    # A stride the entry does not default stands, at zero, for what
                    # the comment states, else for rows 0 bytes apart: an
                    # implementation that reads zero as a default of its own (one
                    # the comment does not state) runs past the block.
                    zero = e.zero_stands(stride, row_bytes)
                    if stride in defaulted:
                        eff = f"Z({defaulted[stride]})"
                    elif zero:
                        eff = f"({stride} ? Z({stride}) : Z({wide(zero, names)}))"
                    else:
                        eff = f"Z({stride})"
                elif stride_expr:
                    eff = wide(stride_expr, names)
                else:
                    eff = wide(row_bytes, names)
                w(f"    auto* {p.name} = run.buffer<{p.ctype()}>({cpp_literal(p.name)}, {wide(rows, names)}, "
                  f"{wide(row_bytes, names)}, {eff}, {'true' if checked else 'false'}, {h.get('align', 0)}, "
                  f"{wide(h['values'], names) if 'values' in h else -1}, {e.unit(p)});\n")
            elif k[0] == "list":
                pointee = p.ctype()[:-1]  # the type of one element of the array
                w(f"    auto* {p.name} = run.pointers<{pointee}>({cpp_literal(p.name)}, {wide(k[1], names)}, "
                  f"{wide(k[2], names)});\n")
            elif k[0] == "value" and p.ptr:
                w(f"    nrkfuzz::Type<{p.ctype()}> {p.name} = {k[1]};\n")
            elif k[0] == "handle":
                w(f"    {p.ctype()} {p.name} = run.handle<{p.ctype()}>({cpp_literal(p.name)}, {cpp_literal(k[1])});\n")
            elif k[0] == "unknown":
                w(f"    auto* {p.name} = run.unknown<{p.ctype()}>({cpp_literal(p.name)});\n")
        args = ", ".join(p.name for p in e.params)
        release = e.hand.get("*", {}).get("release")
        if release:  # an object the call creates is released at once
            w(f"    return run.call([&] {{\n        auto made = {e.name}({args});\n"
              f"        if (made) {release}(made);\n        return made;\n    }});\n}}\n\n")
        else:
            w(f"    return run.call([&] {{ return {e.name}({args}); }});\n}}\n\n")

    w("static const nrkfuzz::Entry kEntries[] = {\n")
    for e in entries:
        members = ", ".join(f"nrkfuzz::member(nrkFuncTable.nrk{m}_)" for m in e.members)
        if e.result == "void":
            failure = "nrkfuzz::Result::none()"
        else:
            failure = f"nrkfuzz::Result::of<{e.result}>({e.failure or '{}'})"
        problems = "; ".join(e.problems)
        allow = e.hand.get("*", {}).get("differs", "")
        outputs = [p for p, a in e.hand.items() if p != "*" and "differs" in a]
        if outputs:
            allow = e.hand[outputs[0]]["differs"]
        # Bounds of stated differences: within=, relative=, ulps=, sorted=1.
        bounds = []
        for o in outputs:
            a = e.hand[o]
            if any(k in a for k in ("within", "relative", "ulps", "sorted", "residual")):
                bounds.append(f"{{{cpp_literal(o)}, {float(a.get('within', 0))!r}, {float(a.get('relative', 0))!r}, "
                              f"{int(a.get('ulps', 0))}u, {'true' if a.get('sorted') == '1' else 'false'}, "
                              f"{residual_literal(e, a)}}}")
        extents = ", ".join(f"{{{cpp_literal(n)}, &{fn}}}" for n, fn in extent_functions(e))
        w(f"    {{{cpp_literal(e.name)}, &fz_{e.name}, {{{members}}}, {failure}, "
          f"{cpp_literal(problems)}, {cpp_literal(allow)}, {cpp_literal(' '.join(outputs))}, "
          f"{{{', '.join(bounds)}}}, {{{extents}}}}},\n")
    w("};\n\n")
    w(f"namespace nrkfuzz {{\nstd::vector<Entry> shapesPart{part}()\n{{\n"
      "    return std::vector<Entry>(std::begin(kEntries), std::end(kEntries));\n}\n}\n")


def load(root):
    """The entries with a body (declaration order) and the hand rows, from the tree at root."""
    root = pathlib.Path(root)
    hand = parse_hand(root)
    bodies = parse_bodies(root)
    zero = parse_zero_defaults(root)
    entries = [Entry(n, r, p, bodies.get(n), hand, zero.get(n)) for n, r, p in parse_header(root) if n in bodies]
    known = {e.name for e in entries}
    for name in hand:
        if name not in known:
            sys.exit(f"shapes.txt: no entry point {name}")
    return entries


def main():
    entries = load(sys.argv[1])
    if sys.argv[2] == "--list":
        for e in entries:
            e.plan()
            if e.problems:
                print(f"{e.name}: {'; '.join(e.problems)}")
        return
    # PARTS sources compiled apart (the table is large), in entry order.
    import io
    for part in range(PARTS):
        out = pathlib.Path(f"{sys.argv[2]}{part}.cpp")
        buf = io.StringIO()
        emit(entries[part * len(entries) // PARTS:(part + 1) * len(entries) // PARTS], buf, part)
        if not out.exists() or out.read_text() != buf.getvalue():
            out.write_text(buf.getvalue())


if __name__ == "__main__":
    main()
