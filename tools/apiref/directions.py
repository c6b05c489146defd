"""Buffer directions: whether an entry only reads a buffer (in), may write it without using what it
held (out), or reads it and may write it (in, out). The shape table declares them from the code
(direction=); the fuzz records only check them, so the rendered reference does not depend on
which calls a run happened to make. A record is evidence of a read or a write, never of their
absence: a longer run can add reads and writes, and a declaration it does not contradict stands."""

DECLARED = {"in": "in", "out": "out", "inout": "in, out"}


def direction(e, p):
    """in: the library only reads the buffer; out: it may write it and does not use what it held;
    in, out: it reads it and may write it. Const pointers are in; any other takes the direction its
    row declares (direction=in|out|inout: what the code does), else out."""
    if p.const:
        return "in"
    return DECLARED.get(e.hand.get(p.name, {}).get("direction"), "out")


def direction_faults(e, writes):
    """Where the fuzz records contradict a buffer's declared direction: calls wrote a buffer declared
    only read, read one declared or left out (its contents on entry unused), or changed one declared
    read and put back. A declared read or write the records never saw is no fault (the run drew no
    call that shows it)."""
    faults = []
    for p in e.params:
        if p.const or not (p.ptr or p.array > 1):
            continue
        row = e.hand.get(p.name, {})
        declared = row.get("direction")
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
        elif declared == "inout" and row.get("restored") == "1" and written:
            faults.append(f"the shape table declares `{p.name}` read and put back (direction=inout restored=1), "
                          f"but the fuzz records saw calls change it ({written} of {given})")
    return faults
