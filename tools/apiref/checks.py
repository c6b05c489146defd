"""The entries' checks as the sources have them: the NRK_CHECK expressions of an entry body, with
the if blocks they stand in (check_texts), in the reference's expression language (cpp_expr),
and what reading them needs of the sources (CheckContext: helpers, constants, members)."""
import re

import genShapes  # tests/fuzz: the package puts it on the path (__init__.py)
from .expressions import LIMITS, Expr, evaluate, names_of, parse_expr, substitute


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
