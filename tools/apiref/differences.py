"""C/NEON differences: the paragraph that states where an entry's C and NEON members may give
other bits (the shape table's differs= rows), with the bound the fuzz engine holds them to."""
import re

from . import ROOT
from .comments import wrap
from .expressions import expr_text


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
