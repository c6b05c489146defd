"""Sampled truth: whether a condition holds wherever others do (always), or a counterexample
(witness), over a fixed pseudo-random draw of values per name (the same text gives the same
verdicts); the values drawn include the edges where a range bound turns (wrap_pools)."""
import random
import re

from .arithmetic import range_of
from .expressions import FLIP, LIMITS, evaluate, halves, names_of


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
    scope = {"_divide": _divide, "_remainder": _remainder, "_cast": _cast, "_halves": halves, "_unknown": _unknown}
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
            return f"_halves({a[0]}, {a[1]})"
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
