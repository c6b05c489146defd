#!/usr/bin/env python3
"""Instructions per pixel (point, call) of the benchmark pairs on aarch64,
counted under qemu-aarch64 (run through scripts/bench.sh --aarch64, which
builds the program).

    tools/insncount.py [options] [REGEX]
    tools/insncount.py --report | --check

REGEX (Python syntax, searched in the pair name without "BM_"; default: all)
selects the pairs. A pair is every benchmark registered as BM_<Pair>/C/<args>
and BM_<Pair>/NEON/<args>; its baseline and peers are BM_<Pair><Peer>/<args>
with <Peer> starting with Memcpy, OpenCV or Libyuv. Pairs and peers are
discovered from --benchmark_list_tests, so a new bench/<family>.cpp is counted
without any change here; a benchmark that fits no pair stops the tool with
its name, and one that fails to count is reported by name (exit status 1).
Two unnamed arguments are an image's width and height (counted per pixel), a
`points:N` argument N points (per point), other arguments or none one call
(per call). A pair is counted at --sizes (default 640x480) where it has that
size, else at every size it is registered at. --report and --check count at
640x480 and 320x240: a quarter of the pixels shows what a call costs beyond
its pixels (set-up per call or per row), which 640x480 alone hides.

Method. The program runs with NORLAK_BENCH_ITERATIONS=n (exactly n iterations,
nothing printed) under qemu-aarch64 with a TCG plugin, tools/insncount_plugin.c,
built here with the host C compiler on first use (into the build directory).
The plugin gives every translated block an execution callback that adds the
block's instruction count to the counter of the guest thread running it, and
a block starting in nrkbenchCountFromHere() resets all counters; at exit it
writes the sum over threads. Per-thread counters fed by callbacks stay exact
when the guest runs several threads at once (the threaded MSER kinds start
eight), where one shared inline counter would lose increments. Counting starts
when the program calls the marker, after its start-up and after Google
Benchmark has read the machine's load and frequency (figures that change
between runs, and the instructions parsing them with them). Two runs (n = 1
and 3 by default) differ by the iterations alone: set-up, the first call's
one-time work (lazy binding, CPU detection) and the exit cancel, and the
difference divided by the extra iterations is the instructions of one
operation, loop included (a few instructions). The guest runs with an empty
environment and without address randomisation. A run now and then executes
a few hundred instructions more outside the iterations (a thread that must
wait, a retried system call); --verify adds a run at n + 1, checks that every
iteration costs the same and, where not, repeats the runs and keeps each
count's smallest. Checked: the counts equal those of qemu's in_asm/exec log
(the sum of the sizes of the executed blocks, the method used before) on
BitwiseAnd, Gaussian3x3, the 422To420 memcpy and the OpenCV split, and runs at
1, 3 and 4 iterations agree. --singlestep makes every instruction its own
block (slow) as a cross-check of the block sizes.

The peers' counts do not depend on our code: they are kept in
bench/peers-aarch64.tsv (instructions per iteration, with the versions they
were measured with), measured when missing and re-measured with --peers.

Output: one line per pair and size, instructions per unit of the C kind, the
NEON kind, memcpy of the same bytes and every peer, then NEON / best peer
(memcpy is not a peer), NEON / C and NEON / memcpy. --report counts every pair
and writes docs/performance.md (per bench file a table with a row per pair
and size, geometric means, the exact NEON counts in a comment) and
docs/performance.svg (NEON / best peer of every pair at its first size,
sorted, drawn with matplotlib); --check counts every pair (or those of REGEX)
and lists the rows whose NEON count grew by more than 1 % over the page's
(exit status 1 then).
"""
import argparse
import concurrent.futures
import fractions
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PEERS_TSV = ROOT / "bench" / "peers-aarch64.tsv"
PEER_PREFIXES = ("Memcpy", "OpenCV", "Libyuv")
# Called by the benchmark program once its start-up is over (bench/benchCommon.h).
MARKER = b"nrkbenchCountFromHere"
# Packages whose builds the peers' counts depend on (with the emulator,
# which picks glibc's memcpy variant through the CPU model it presents).
VERSIONED_PACKAGES = ("qemu-user", "libc6:arm64", "libopencv-core406:arm64",
                      "libopencv-imgproc406:arm64", "libyuv0:arm64")


# ---- Counting one run --------------------------------------------------------

PLUGIN_SOURCE = ROOT / "tools" / "insncount_plugin.c"


def build_plugin(build):
    """The counting plugin, compiled with the host compiler into the build
    directory when missing or older than its source."""
    lib = pathlib.Path(build).resolve() / "insncount_plugin.so"
    if not lib.exists() or lib.stat().st_mtime < PLUGIN_SOURCE.stat().st_mtime:
        cc = os.environ.get("CC") or shutil.which("cc") or shutil.which("gcc")
        if not cc:
            sys.exit("insncount: no host C compiler (cc) to build %s" % PLUGIN_SOURCE)
        tmp = lib.with_suffix(".so.tmp%d" % os.getpid())
        subprocess.run([cc, "-shared", "-fPIC", "-O2", "-o", str(tmp), str(PLUGIN_SOURCE)], check=True)
        os.replace(tmp, lib)
    return lib


def ere_escape(text):
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Counter:
    def __init__(self, bench, singlestep, plugin):
        self.plugin = str(plugin)
        self.bench = str(pathlib.Path(bench).resolve())
        if not os.path.exists(self.bench):
            sys.exit("insncount: %s not built (scripts/bench.sh --aarch64 builds it)" % self.bench)
        self.qemu = shutil.which("qemu-aarch64") or shutil.which("qemu-aarch64-static")
        if not self.qemu:
            sys.exit("insncount: qemu-aarch64 not found (scripts/setup.sh installs qemu-user)")
        self.singlestep = singlestep

    def command(self, args, env=(), qemu=()):
        # An empty environment and no address randomisation: the guest's
        # addresses (and the code paths that depend on alignment) are then
        # the same from run to run.
        return (["env", "-i"] + list(env) + ["setarch", "-R", self.qemu, "-L", "/"] + list(qemu)
                + [self.bench] + list(args))

    def list_tests(self):
        out = subprocess.run(self.command(["--benchmark_list_tests"]), check=True,
                             stdout=subprocess.PIPE, cwd="/").stdout.decode()
        return [l for l in out.splitlines() if l.startswith("BM_")]

    def run_args(self, args, label, env=()):
        """Instructions the program executes from the marker on, summed over
        all its threads."""
        with tempfile.TemporaryDirectory(prefix="insncount") as tmp:
            out = os.path.join(tmp, "count")
            qemu = (["-singlestep"] if self.singlestep else []) + \
                ["-plugin", "%s,out=%s" % (self.plugin, out)]
            guest = subprocess.run(self.command(args, env, qemu), cwd="/",
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            if guest.returncode != 0:
                raise RuntimeError("%s failed (status %d): %s" % (
                    label, guest.returncode, guest.stderr.decode().strip()))
            text = pathlib.Path(out).read_text().strip() if os.path.exists(out) else "nothing written"
        if not text.isdigit():
            raise RuntimeError("%s could not be counted: %s" % (label, text))
        return int(text)

    def run(self, name, iterations):
        """Instructions of one benchmark run for exactly `iterations` iterations."""
        return self.run_args(["--benchmark_filter=^%s(/|$)" % ere_escape(name)],
                             "%s with %d iterations" % (name, iterations),
                             ["NORLAK_BENCH_ITERATIONS=%d" % iterations])


def per_iteration(counter, name, counts, verify, pool):
    """Instructions of one iteration: difference of two runs (exact Fraction)."""
    lo, hi = counts
    runs = [lo, hi] + ([hi + 1] if verify else [])
    got = dict(zip(runs, pool.map(lambda n: counter.run(name, n), runs)))
    cost = fractions.Fraction(got[hi] - got[lo], hi - lo)
    for attempt in range(3 if verify else 0):
        if got[hi + 1] - got[hi] == cost:
            break
        # Stray instructions only ever add: the smallest count of each n
        # is the one without them.
        again = dict(zip(runs, pool.map(lambda n: counter.run(name, n), runs)))
        got = {n: min(got[n], again[n]) for n in runs}
        cost = fractions.Fraction(got[hi] - got[lo], hi - lo)
    if verify and got[hi + 1] - got[hi] != cost:
        print("insncount: %s: iteration %d costs %d, the ones before %s" % (
            name, hi + 1, got[hi + 1] - got[hi], cost), file=sys.stderr)
    return cost


# ---- Benchmarks, pairs and peers ---------------------------------------------

KINDS = ("C", "NEON")


class Size:
    """A benchmark's arguments and the unit its count is divided by: two
    unnamed numbers are an image's width and height (per pixel), a
    `points:N` argument N points (per point), anything else, or nothing, one
    call (per call)."""

    def __init__(self, args):
        self.args = tuple(args)
        named = dict(a.split(":", 1) for a in self.args if ":" in a)
        if len(self.args) == 2 and not named and all(a.isdigit() for a in self.args):
            self.unit, self.units = "pixel", int(self.args[0]) * int(self.args[1])
        elif "points" in named and named["points"].isdigit():
            self.unit, self.units = "point", int(named["points"])
        else:
            self.unit, self.units = "call", 1

    def __eq__(self, other):
        return self.args == other.args

    def __hash__(self):
        return hash(self.args)

    def __str__(self):
        if self.unit == "pixel":
            return "x".join(self.args)
        return " ".join(a.replace(":", " ") for a in self.args) or "-"


def parse_name(name):
    """("Deinterleave", "C", Size) or ("DeinterleaveOpenCV", None, Size)."""
    parts = name[len("BM_"):].split("/")
    kind = parts[1] if len(parts) > 1 and parts[1] in KINDS else None
    args = parts[2:] if kind else parts[1:]
    return parts[0], kind, Size(args)


def discover(names):
    """{pair: {"C": {Size: name}, "NEON": {...}, peer: {...}}} in listing
    order, and the benchmarks that belong to no pair (an error: the tool
    would otherwise omit them without a word)."""
    parsed = [(n, parse_name(n)) for n in names]
    pairs, stray = {}, []
    for n, (base, kind, size) in parsed:
        if kind:
            pairs.setdefault(base, {}).setdefault(kind, {})[size] = n
    for pair, kinds in pairs.items():
        for kind in KINDS:
            if kind not in kinds:
                stray += ["%s (no %s kind)" % (n, kind) for other in kinds.values() for n in other.values()]
    for n, (base, kind, size) in parsed:
        if kind:
            continue
        owners = [q for q in pairs if base.startswith(q) and base[len(q):].startswith(PEER_PREFIXES)]
        if not owners:
            stray.append(n)
            continue
        pair = max(owners, key=len)
        pairs[pair].setdefault(base[len(pair):], {})[size] = n
    return pairs, stray


def chosen_sizes(kinds, wanted):
    """The sizes a pair is counted at, in the order of `wanted`: those of
    `wanted` it is registered at, else every size it has (a pair without an
    image, or whose transform needs other sizes)."""
    own = list(kinds["C"])
    return [s for s in wanted if s in own] or own


def installed_versions():
    out = subprocess.run(["dpkg-query", "-W", "-f", "${Package}:${Architecture} ${Version}\\n"]
                         + list(VERSIONED_PACKAGES), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode()
    found = dict(l.split(" ", 1) for l in out.splitlines() if " " in l)
    return "; ".join("%s %s" % (p, found.get(p if ":" in p else p + ":amd64", "?"))
                     for p in VERSIONED_PACKAGES)


def read_peers():
    table, versions = {}, None
    if PEERS_TSV.exists():
        for line in PEERS_TSV.read_text().splitlines():
            if line.startswith("# versions: "):
                versions = line[len("# versions: "):]
            elif line and not line.startswith("#") and not line.startswith("benchmark\t"):
                name, value = line.split("\t")[:2]
                table[name] = fractions.Fraction(value)
    return table, versions


def write_peers(table, versions):
    lines = ["# Instructions per iteration of the peers' aarch64 benchmarks (bench/*.cpp),",
             "# counted under qemu-aarch64 by tools/insncount.py; re-measure with",
             "# scripts/bench.sh --aarch64 --peers. Exact integers unless a benchmark's",
             "# iterations differ (then a fraction).",
             "# versions: " + versions,
             "benchmark\tinstructions"]
    lines += ["%s\t%s" % (n, table[n]) for n in sorted(table)]
    PEERS_TSV.write_text("\n".join(lines) + "\n")


def families():
    """{pair: bench file stem}: the family a pair is reported under."""
    found = {}
    for src in sorted((ROOT / "bench").glob("*.cpp")):
        for name in re.findall(r"\bBM_(\w+)", src.read_text()):
            found.setdefault(name, src.stem)
    return found


# ---- Rows --------------------------------------------------------------------

def build_flags(build):
    """The optimisation flags the build compiled the library with."""
    cache = pathlib.Path(build) / "CMakeCache.txt"
    entries = dict(re.findall(r"^(CMAKE_[A-Z_]+):\w+=(.*)$", cache.read_text(), re.M)) if cache.exists() else {}
    kind = entries.get("CMAKE_BUILD_TYPE", "")
    flags = " ".join(f for f in (entries.get("CMAKE_CXX_FLAGS", ""),
                                 entries.get("CMAKE_CXX_FLAGS_" + kind.upper(), "")) if f)
    return "%s build, %s" % (kind or "unknown", flags or "no flags")


def make_rows(pairs, sizes_of, counts, wanted=()):
    """One row per pair and size: instructions per unit of every kind, the
    best peer (memcpy is a baseline, not a peer) and the ratios. A row is
    primary unless it repeats a pair at a later size of `wanted` (a pair
    counted at sizes of its own has primary rows only)."""
    rows = []
    for pair, kinds in pairs.items():
        peer_names = [k for k in kinds if k not in KINDS + ("Memcpy",)]
        first = sizes_of[pair][0] if sizes_of[pair] else None
        for size in sizes_of[pair]:
            value, raw = {}, {}
            for kind, by_size in kinds.items():
                name = by_size.get(size)
                if name is not None and counts.get(name) is not None:
                    raw[kind] = counts[name]
                    value[kind] = float(counts[name]) / size.units
            peers = {k: value[k] for k in peer_names if value.get(k)}
            best = min(peers, key=peers.get) if peers else None
            neon = value.get("NEON")

            def ratio(other):
                return neon / other if neon and other else None
            secondary = size != first and size in wanted
            rows.append(dict(pair=pair, size=size, primary=not secondary, c=value.get("C"), neon=neon,
                             neon_raw=raw.get("NEON"),
                             memcpy=value.get("Memcpy"), peers=[(k, value.get(k)) for k in peer_names],
                             best=best, vs_peer=ratio(peers.get(best)), vs_c=ratio(value.get("C")),
                             vs_memcpy=ratio(value.get("Memcpy"))))
    return rows


def fmt(x, digits=3):
    return "-" if x is None else "%.*f" % (digits, x)


def geomean(xs):
    xs = [x for x in xs if x]
    return math.exp(sum(math.log(x) for x in xs) / len(xs)) if xs else None


def print_rows(rows, build, tsv):
    if tsv:
        print("pair\tsize\tunit\tC\tNEON\tMemcpy\tpeers\tbest_peer\tNEON/best_peer\tNEON/C\tNEON/Memcpy")
        for r in rows:
            print("\t".join([r["pair"], str(r["size"]), r["size"].unit, fmt(r["c"], 6), fmt(r["neon"], 6),
                             fmt(r["memcpy"], 6), " ".join("%s=%s" % (k, fmt(v, 6)) for k, v in r["peers"]),
                             r["best"] or "-", fmt(r["vs_peer"]), fmt(r["vs_c"]), fmt(r["vs_memcpy"])]))
        return
    for r in rows:
        r["peer_text"] = "  ".join("%s %s" % (k, fmt(v)) for k, v in r["peers"]) or "-"
        r["ratio_text"] = fmt(r["vs_peer"]) + (" " + r["best"] if r["best"] else "")
        r["size_text"] = "%s /%s" % (r["size"], r["size"].unit)
    wp = max(len("pair"), *(len(r["pair"]) for r in rows))
    ws = max(len("size"), *(len(r["size_text"]) for r in rows))
    wq = max(len("peers"), *(len(r["peer_text"]) for r in rows))
    wr = max(len("NEON/peer"), *(len(r["ratio_text"]) for r in rows))
    print("aarch64 instructions per unit, counted under qemu-aarch64 (%s)" % build_flags(build))
    print("%-*s  %-*s  %8s  %8s  %8s  %-*s  %-*s  %6s  %6s" % (
        wp, "pair", ws, "size", "C", "NEON", "memcpy", wq, "peers", wr, "NEON/peer", "NEON/C", "/memcpy"))
    for r in rows:
        print("%-*s  %-*s  %8s  %8s  %8s  %-*s  %-*s  %6s  %6s" % (
            wp, r["pair"], ws, r["size_text"], fmt(r["c"]), fmt(r["neon"]), fmt(r["memcpy"]), wq, r["peer_text"],
            wr, r["ratio_text"], fmt(r["vs_c"]), fmt(r["vs_memcpy"])))


# ---- The performance page ----------------------------------------------------

PAGE = ROOT / "docs" / "performance.md"
# The sizes of the page: the first for the summary and the chart, the second
# a quarter of its pixels.
PAGE_SIZES = "640x480,320x240"
CHART = ROOT / "docs" / "performance.svg"
COUNTS_BEGIN, COUNTS_END = "<!-- NEON instructions per iteration", "-->"


def row_key(r):
    return "%s %s" % (r["pair"], r["size"])


def write_chart(rows, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    matplotlib.rcParams["svg.hashsalt"] = "norlak"   # the same chart, the same file
    shown = sorted((r for r in rows if r["vs_peer"] and r["primary"]), key=lambda r: r["vs_peer"])
    fig, ax = plt.subplots(figsize=(8, 1.2 + 0.16 * len(shown)))
    ys = range(len(shown))
    ax.barh(ys, [r["vs_peer"] for r in shown],
            color=["#2a7" if r["vs_peer"] <= 1 else "#c44" for r in shown])
    ax.set_yticks(list(ys), ["%s (%s)" % (row_key(r), r["best"]) for r in shown], fontsize=6)
    ax.set_xscale("log")
    ax.axvline(1.0, color="black", linewidth=1)
    ax.set_xlabel("NEON instructions / best peer's (log scale; left of 1.0 the library executes fewer)")
    ax.set_ylim(-0.7, len(shown) - 0.3)
    ax.invert_yaxis()
    fig.tight_layout()
    fig.savefig(path, format="svg", metadata={"Date": None})
    plt.close(fig)


def summary_lines(rows):
    with_peer = [r for r in rows if r["vs_peer"]]
    above = [r for r in with_peer if r["vs_peer"] > 1]
    with_c = [r for r in rows if r["vs_c"]]
    return ["NEON / best peer: geometric mean **%s** over %d pairs with a peer; %d above 1.0%s." % (
                fmt(geomean(r["vs_peer"] for r in with_peer)), len(with_peer), len(above),
                "" if not above else " (%s)" % ", ".join(row_key(r) for r in above)),
            "NEON / C: geometric mean **%s** over %d rows; %d with NEON above C%s." % (
                fmt(geomean(r["vs_c"] for r in with_c)), len(with_c), len([r for r in with_c if r["vs_c"] > 1]),
                "".join(" (%s)" % ", ".join(row_key(r) for r in with_c if r["vs_c"] > 1))
                if any(r["vs_c"] > 1 for r in with_c) else "")]


def write_page(rows, build, versions, family_of):
    primary = [r for r in rows if r["primary"]]
    small = [r for r in rows if not r["primary"]]
    main_size, small_size = PAGE_SIZES.split(",")
    out = ["# Performance on aarch64",
           "",
           "Instructions one call executes on aarch64, divided by the pair's unit (a pixel of its image,",
           "a point, or the call), for the portable C kind, the NEON kind, memcpy of the same bytes and",
           "each peer (OpenCV or libyuv computing the same thing). Counted under qemu-aarch64 by",
           "`tools/insncount.py` (its header describes the method); regenerate with",
           "",
           "    scripts/bench.sh --aarch64 --report",
           "",
           "and compare a build with this page with `scripts/bench.sh --aarch64 --check`.",
           "A count is not a time, but fewer instructions on the same work is the first measure of a",
           "NEON kernel. Library: %s. Peers: %s." % (build_flags(build), versions),
           "",
           "Image pairs are counted at %s and again at %s: with a quarter of the pixels, what a" % (
               main_size, small_size),
           "call costs beyond its pixels (set-up per call, per row) weighs four times as much per pixel,",
           "so a count per pixel that grows at the smaller size shows set-up still in the call. Pairs",
           "whose transform needs other sizes, and those without an image, keep their own.",
           "",
           "## Summary",
           "",
           "At %s, and the pairs at sizes of their own:" % main_size,
           ""] + ["- " + l for l in summary_lines(primary)] + [
           "",
           "At %s:" % small_size,
           ""] + ["- " + l for l in summary_lines(small)] + [
           "",
           "![NEON / best peer, every pair at %s or at its own sizes, sorted](performance.svg)" % main_size,
           ""]
    by_family = {}
    for r in rows:
        by_family.setdefault(family_of.get(r["pair"], "other"), []).append(r)
    for family in sorted(by_family):
        fam = by_family[family]
        out += ["## %s" % family, "",
                "| pair | size | per | C | NEON | memcpy | peers | NEON / best peer | NEON / C |",
                "| --- | --- | --- | ---: | ---: | ---: | --- | ---: | ---: |"]
        for r in fam:
            peers = ", ".join("%s %s" % (k, fmt(v)) for k, v in r["peers"]) or "-"
            out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
                r["pair"], r["size"], r["size"].unit, fmt(r["c"]), fmt(r["neon"]), fmt(r["memcpy"]), peers,
                fmt(r["vs_peer"]) + (" (%s)" % r["best"] if r["best"] else ""), fmt(r["vs_c"])))
        first = [r for r in fam if r["primary"]]
        out += ["", "Geometric means (first size): NEON / best peer %s, NEON / C %s." % (
            fmt(geomean(r["vs_peer"] for r in first)), fmt(geomean(r["vs_c"] for r in first))), ""]
    # Exact counts for --check, out of the rendered page.
    out += [COUNTS_BEGIN] + ["%s\t%s" % (row_key(r), r["neon_raw"]) for r in rows if r["neon_raw"] is not None]
    out += [COUNTS_END, ""]
    PAGE.parent.mkdir(exist_ok=True)
    PAGE.write_text("\n".join(out))
    write_chart(rows, CHART)


def read_page_counts(text):
    """{row key: NEON instructions per iteration} from a page."""
    if COUNTS_BEGIN not in text:
        return {}
    block = text.split(COUNTS_BEGIN, 1)[1].split(COUNTS_END, 1)[0]
    return {k: fractions.Fraction(v) for k, v in (l.rsplit("\t", 1) for l in block.splitlines() if "\t" in l)}


def grown(rows, before, limit=0.01):
    """Rows whose NEON count grew by more than `limit` over `before`, and
    the rows the page does not have."""
    worse, new = [], []
    for r in rows:
        old = before.get(row_key(r))
        if r["neon_raw"] is None:
            continue
        if old is None:
            new.append(row_key(r))
        elif r["neon_raw"] > old * (1 + fractions.Fraction(limit)):
            worse.append((row_key(r), float(old), float(r["neon_raw"]), float(r["neon_raw"] / old - 1)))
    return worse, new


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("regex", nargs="?", default="", help="pairs whose name matches (re.search)")
    ap.add_argument("--build", default=str(ROOT / "build" / "bench-aarch64"),
                    help="aarch64 build directory holding bench/norlak_bench")
    ap.add_argument("--sizes", default="", help="WxH list (default 640x480; --report and --check: %s)" % PAGE_SIZES)
    ap.add_argument("--peers", action="store_true", help="re-measure the selected pairs' peers")
    ap.add_argument("--iterations", default="1,3", help="the two iteration counts (default %(default)s)")
    ap.add_argument("--verify", action="store_true", help="also run one more iteration and compare")
    ap.add_argument("--singlestep", action="store_true", help="one instruction per block (cross-check)")
    ap.add_argument("--tsv", action="store_true", help="tab-separated output")
    ap.add_argument("--report", action="store_true", help="write docs/performance.md and its chart")
    ap.add_argument("--check", action="store_true",
                    help="list the pairs whose NEON count grew by more than 1%% over docs/performance.md")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("NORLAK_JOBS") or os.cpu_count()),
                    help="concurrent runs (default NORLAK_JOBS or the processor count)")
    a = ap.parse_args()

    counts = tuple(int(x) for x in a.iterations.split(","))
    if len(counts) != 2 or not 0 < counts[0] < counts[1]:
        sys.exit("insncount: --iterations takes two increasing counts, e.g. 1,3")
    if a.report and a.regex:
        sys.exit("insncount: --report covers every pair; leave out the pattern")
    sizes = a.sizes or (PAGE_SIZES if a.report or a.check else "640x480")
    wanted = [Size(s.split("x")) for s in sizes.split(",")]
    counter = Counter(pathlib.Path(a.build) / "bench" / "norlak_bench", a.singlestep, build_plugin(a.build))
    listing = counter.list_tests()
    found, stray = discover(listing)
    if stray:
        sys.exit("insncount: benchmarks that belong to no pair (name them BM_<Pair>/C|NEON/... or "
                 "BM_<Pair>Memcpy|OpenCV...|Libyuv...):\n  " + "\n  ".join(stray))
    pairs = {p: v for p, v in found.items() if re.search(a.regex, p)}
    if not pairs:
        sys.exit("insncount: no pair matches %r" % a.regex)
    sizes_of = {p: chosen_sizes(k, wanted) for p, k in pairs.items()}

    peers, versions = read_peers()
    now = installed_versions()
    if versions and versions != now and not a.peers:
        print("insncount: peers were counted with %s, installed now: %s; "
              "re-measure with --peers" % (versions, now), file=sys.stderr)

    # Every benchmark to count: our kinds always, peers when missing or asked.
    todo = []
    for pair, kinds in pairs.items():
        for kind, by_size in kinds.items():
            for size in sizes_of[pair]:
                name = by_size.get(size)
                if name and (kind in KINDS or a.peers or name not in peers):
                    todo.append(name)
    # One thread per benchmark, each running its counted runs in a pool of
    # a.jobs processes.
    failed, done = {}, []

    def count(name):
        try:
            return per_iteration(counter, name, counts, a.verify, runs)
        except RuntimeError as e:
            failed[name] = str(e)
            return None
        finally:
            done.append(name)
            if len(done) % 25 == 0 and len(todo) >= 50:
                print("insncount: %d of %d benchmarks counted" % (len(done), len(todo)), file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as runs, \
            concurrent.futures.ThreadPoolExecutor(max(1, len(todo))) as benches:
        got = dict(zip(todo, benches.map(count, todo)))

    measured_peers = {n: v for n, v in got.items() if v is not None and parse_name(n)[1] is None}
    listed = set(listing)
    if measured_peers or not listed.issuperset(peers):
        peers.update(measured_peers)
        write_peers({n: v for n, v in peers.items() if n in listed}, now if (a.peers or not versions) else versions)

    values = dict(peers)
    values.update({n: v for n, v in got.items() if v is not None})
    rows = make_rows(pairs, sizes_of, values, wanted)
    print_rows(rows, a.build, a.tsv)
    if failed:
        sys.exit("insncount: could not count:\n  " + "\n  ".join(
            "%s: %s" % (n, failed[n].splitlines()[0][:300]) for n in sorted(failed)))
    if a.report:
        write_page(rows, a.build, versions or now, families())
        print("insncount: wrote %s and %s" % (PAGE.relative_to(ROOT), CHART.relative_to(ROOT)), file=sys.stderr)
    if a.check:
        if not PAGE.exists():
            sys.exit("insncount: no %s to compare with (--report writes it)" % PAGE.relative_to(ROOT))
        worse, new = grown(rows, read_page_counts(PAGE.read_text()))
        for key in new:
            print("insncount: %s is not on the page" % key, file=sys.stderr)
        if worse:
            print("NEON count grew by more than 1%% over %s:" % PAGE.relative_to(ROOT))
            for key, old, cur, rel in worse:
                print("  %-40s %14.0f -> %14.0f  +%.2f%%" % (key, old, cur, 100 * rel))
            sys.exit(1)
        print("no NEON count grew by more than 1%% over %s" % PAGE.relative_to(ROOT))


if __name__ == "__main__":
    main()
