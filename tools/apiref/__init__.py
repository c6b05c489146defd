"""The generated parts of the API reference in inc/norlak/norlak.h, and their checks.

    tools/apiref.py [--statuses FILE ...] [--require-statuses] [--list]   checks (the default)
    tools/apiref.py --update      rewrites the generated parts of norlak.h in place

scripts/docs.sh runs the check (with the status records of both builds when
they exist) and `scripts/docs.sh --update` the update. Nothing here touches
the hand-written prose of a comment; the generated parts are rebuilt from any
version of the header, so prose edits and --update can be merged in either
order.

The package, one module per concern (no module imports one listed after it):

    expressions   the C-expression reader and printer, and exact evaluation
    comments      the header's doc comments and the generated blocks in them
    extents       buffer extents (the @par Buffers block)
    differences   C/NEON differences (the @par C and NEON block)
    directions    buffer directions (in, out, in, out) and their check against the fuzz records
    arithmetic    the checks as C evaluates them (types, ranges, remainders)
    sampling      sampled truth of conditions (always, witness)
    checks        the entries' checks as the sources have them
    refusals      refusal conditions as the caller passes the arguments
    tables        the group tables
    statuses      the status records and the @return rule
    run           the run (main); tools/apiref.py and `python3 -m apiref` call it

Output is deterministic: the same header, table and bodies give the same text.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "tests/fuzz"))
