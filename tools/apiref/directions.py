"""Buffer directions: whether an entry only reads a buffer (in), may write it without using what it
held (out), or reads it and may write it (in, out), from what the shape table declares, and the
faults where the fuzz records contradict it."""
from .extents import LABEL_RE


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
