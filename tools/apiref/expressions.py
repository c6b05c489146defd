"""C expressions, printed to be read: the reader of the expressions that the shape table and the
entries' checks are written in (parse_expr), their printing (show, expr_text), operations on
their trees and their value in unbounded integers (evaluate)."""
import re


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


# Named values an expression may use (CheckContext adds the header's enumerators).
LIMITS = {"INT32_MAX": 2**31 - 1, "UINT32_MAX": 2**32 - 1, "INT16_MAX": 2**15 - 1, "UINT16_MAX": 2**16 - 1,
          "NULL": 0}


def halves(size, levels):
    """The entries' halvesCleanly: size a multiple of 2^(levels - 1), the count as the unsigned
    subtraction gives it (from 32 on only 0 is one)."""
    n = (levels - 1) % (1 << 32)
    return int(size % (1 << n) == 0 if n < 32 else size == 0)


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
            return halves(a[0], a[1])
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
