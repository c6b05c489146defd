"""Refusal conditions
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
"""
import re

import genShapes  # tests/fuzz: the package puts it on the path (__init__.py)
from .arithmetic import INTEGER_TYPES, INT, bounded, converted, range_bounds, remainders, typed
from .checks import Unstateable, check_texts, cpp_expr
from .comments import LIST_MARK_RE, wrap
from .expressions import LIMITS, either, ex, names_of, negate, parse_expr, show, simplify, substitute
from .sampling import always, witness, wrap_pools


# Helpers of the entry files stated by what their name says rather than by their body.
PHRASED = {"powerOfTwo": "`{0}` a power of two",
           "halvesCleanly": "`{0}` a multiple of 2^({1} - 1)",
           "inPlaceOrApart": "`{0} == {2}`, or no byte shared by the `{1}` bytes from `{0}` and the `{3}` bytes "
                             "from `{2}`"}
UNSIGNED = {"uint8_t", "uint16_t", "uint32_t", "uint64_t", "size_t", "unsigned int", "unsigned"}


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
    defaults (NRK_STRIDE): every defaulted stride is listed with what it stands for. A stride that the
    shape table marks zero= has a default applied below the entry that no comment states."""
    below = [f"a zero `{s}` stands for `{row['zero']}` below the entry (zero= in tests/fuzz/shapes.txt): "
             f"apply the default in the entry (NRK_STRIDE) and state it" for s, row in e.hand.items()
             if isinstance(row, dict) and row.get("zero")]
    if not e.defaults:
        return below
    text = " ".join(" ".join(lines).split())
    m = re.search(r"A zero stride stands for (.*?)\.(?=\s|$)", text)
    if not m:
        return below + [f"the comment does not say what a zero stride stands for (A zero stride stands for "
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
    return below + faults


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
