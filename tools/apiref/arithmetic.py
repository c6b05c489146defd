"""The checks as C evaluates them: typed() reads an expression in the C types of its operands,
range_bounds() gives the conditions under which C's value is the exact one, remainders() states
a wrapping operation as the remainder it takes."""
import re

from .expressions import FLIP, LIMITS, ex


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
