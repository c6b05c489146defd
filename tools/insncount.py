#!/usr/bin/env python3
"""Instructions per pixel of the benchmark pairs on aarch64, counted under
qemu-aarch64 (run through scripts/bench.sh --aarch64, which builds the program).

    tools/insncount.py [options] [REGEX]

REGEX (Python syntax, searched in the pair name without "BM_"; default: all)
selects the pairs. A pair is every benchmark registered as BM_<Pair>/C/<w>/<h>
and BM_<Pair>/NEON/<w>/<h>; its peers are BM_<Pair><Peer>/<w>/<h> with <Peer>
starting with Memcpy, OpenCV or Libyuv. Pairs and peers are discovered from
--benchmark_list_tests, so a new bench/<family>.cpp is counted without any
change here. The first two arguments of a benchmark are its width and height.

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

Output: one line per pair and size, instructions per pixel (of the
benchmark's width x height) of the C kind, the NEON kind, memcpy of the same
bytes and every peer, then NEON / best peer (memcpy is not a peer), NEON / C
and NEON / memcpy.
"""
import argparse
import concurrent.futures
import fractions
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

def parse_name(name):
    """("Deinterleave", "C", (640, 480)) or ("DeinterleaveOpenCV", None, (640, 480))."""
    parts = name[len("BM_"):].split("/")
    kind = parts[1] if len(parts) > 1 and parts[1] in ("C", "NEON") else None
    args = parts[2:] if kind else parts[1:]
    try:
        size = tuple(int(a) for a in args)
    except ValueError:
        return None
    return (parts[0], kind, size) if len(size) >= 2 else None


def discover(names):
    """{pair: {"C": {size: name}, "NEON": {...}, peer: {...}}} in listing order."""
    parsed = [(n, parse_name(n)) for n in names]
    pairs = {}
    for n, p in parsed:
        if p and p[1]:
            pairs.setdefault(p[0], {}).setdefault(p[1], {})[p[2]] = n
    for n, p in parsed:
        if not p or p[1]:
            continue
        owners = [q for q in pairs if p[0].startswith(q) and p[0][len(q):].startswith(PEER_PREFIXES)]
        if owners:
            pair = max(owners, key=len)
            pairs[pair].setdefault(p[0][len(pair):], {})[p[2]] = n
    return pairs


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


# ---- Report ------------------------------------------------------------------

def build_flags(build):
    """The optimisation flags the build compiled the library with."""
    cache = pathlib.Path(build) / "CMakeCache.txt"
    entries = dict(re.findall(r"^(CMAKE_[A-Z_]+):\w+=(.*)$", cache.read_text(), re.M)) if cache.exists() else {}
    kind = entries.get("CMAKE_BUILD_TYPE", "")
    flags = " ".join(f for f in (entries.get("CMAKE_CXX_FLAGS", ""),
                                 entries.get("CMAKE_CXX_FLAGS_" + kind.upper(), "")) if f)
    return "%s build, %s" % (kind or "unknown", flags or "no flags")


def fmt(x, digits=3):
    return "-" if x is None else "%.*f" % (digits, x)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("regex", nargs="?", default="", help="pairs whose name matches (re.search)")
    ap.add_argument("--build", default=str(ROOT / "build" / "bench-aarch64"),
                    help="aarch64 build directory holding bench/norlak_bench")
    ap.add_argument("--sizes", default="640x480,320x240", help="WxH list (default %(default)s)")
    ap.add_argument("--peers", action="store_true", help="re-measure the selected pairs' peers")
    ap.add_argument("--iterations", default="1,3", help="the two iteration counts (default %(default)s)")
    ap.add_argument("--verify", action="store_true", help="also run one more iteration and compare")
    ap.add_argument("--singlestep", action="store_true", help="one instruction per block (cross-check)")
    ap.add_argument("--tsv", action="store_true", help="tab-separated output")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("NORLAK_JOBS") or os.cpu_count()),
                    help="concurrent runs (default NORLAK_JOBS or the processor count)")
    a = ap.parse_args()

    counts = tuple(int(x) for x in a.iterations.split(","))
    if len(counts) != 2 or not 0 < counts[0] < counts[1]:
        sys.exit("insncount: --iterations takes two increasing counts, e.g. 1,3")
    sizes = [tuple(int(v) for v in s.split("x")) for s in a.sizes.split(",")]
    counter = Counter(pathlib.Path(a.build) / "bench" / "norlak_bench", a.singlestep, build_plugin(a.build))
    pairs = {p: v for p, v in discover(counter.list_tests()).items() if re.search(a.regex, p)}
    if not pairs:
        sys.exit("insncount: no pair matches %r" % a.regex)

    peers, versions = read_peers()
    now = installed_versions()
    if versions and versions != now and not a.peers:
        print("insncount: peers were counted with %s, installed now: %s; "
              "re-measure with --peers" % (versions, now), file=sys.stderr)

    # Every benchmark to count: our kinds always, peers when missing or asked.
    todo = []
    for pair, kinds in pairs.items():
        for kind, by_size in kinds.items():
            for size in sizes:
                name = next((n for s, n in by_size.items() if s[:2] == size), None)
                if name and (kind in ("C", "NEON") or a.peers or name not in peers):
                    todo.append(name)
    # One thread per benchmark, each running its counted runs in a pool of
    # a.jobs processes (a run is qemu plus its trace reader).
    with concurrent.futures.ThreadPoolExecutor(max(1, a.jobs)) as runs, \
            concurrent.futures.ThreadPoolExecutor(max(1, len(todo))) as benches:
        got = dict(zip(todo, benches.map(
            lambda n: per_iteration(counter, n, counts, a.verify, runs), todo)))

    measured_peers = {n: v for n, v in got.items() if parse_name(n)[1] is None}
    if measured_peers:
        peers.update(measured_peers)
        write_peers(peers, now if (a.peers or not versions) else versions)

    rows = []
    for pair, kinds in pairs.items():
        peer_names = [k for k in kinds if k not in ("C", "NEON", "Memcpy")]
        for size in sizes:
            pixels = size[0] * size[1]
            value = {}
            for kind in kinds:
                name = next((n for s, n in kinds[kind].items() if s[:2] == size), None)
                v = got.get(name, peers.get(name)) if name else None
                value[kind] = None if v is None else float(v) / pixels
            if all(v is None for v in value.values()):
                continue
            real = {k: value[k] for k in peer_names if value[k]}
            best = min(real, key=real.get) if real else None
            neon = value.get("NEON")

            def ratio(other):
                return neon / other if neon and other else None
            rows.append(dict(pair=pair, size="%dx%d" % size, c=value.get("C"), neon=neon,
                             memcpy=value.get("Memcpy"), peers=[(k, value[k]) for k in peer_names],
                             best=best, vs_peer=ratio(real.get(best)), vs_c=ratio(value.get("C")),
                             vs_memcpy=ratio(value.get("Memcpy"))))

    if a.tsv:
        print("pair\tsize\tC\tNEON\tMemcpy\tpeers\tbest_peer\tNEON/best_peer\tNEON/C\tNEON/Memcpy")
        for r in rows:
            print("\t".join([r["pair"], r["size"], fmt(r["c"], 6), fmt(r["neon"], 6), fmt(r["memcpy"], 6),
                             " ".join("%s=%s" % (k, fmt(v, 6)) for k, v in r["peers"]),
                             r["best"] or "-", fmt(r["vs_peer"]), fmt(r["vs_c"]), fmt(r["vs_memcpy"])]))
        return
    for r in rows:
        r["peer_text"] = "  ".join("%s %s" % (k, fmt(v)) for k, v in r["peers"]) or "-"
        r["ratio_text"] = fmt(r["vs_peer"]) + (" " + r["best"] if r["best"] else "")
    wp = max(len("pair"), *(len(r["pair"]) for r in rows))
    wq = max(len("peers"), *(len(r["peer_text"]) for r in rows))
    wr = max(len("NEON/peer"), *(len(r["ratio_text"]) for r in rows))
    print("aarch64 instructions per pixel, counted under qemu-aarch64 (%s)" % build_flags(a.build))
    print("%-*s  %-9s  %6s  %6s  %6s  %-*s  %-*s  %6s  %6s" % (
        wp, "pair", "size", "C", "NEON", "memcpy", wq, "peers", wr, "NEON/peer", "NEON/C", "/memcpy"))
    for r in rows:
        print("%-*s  %-9s  %6s  %6s  %6s  %-*s  %-*s  %6s  %6s" % (
            wp, r["pair"], r["size"], fmt(r["c"]), fmt(r["neon"]), fmt(r["memcpy"]), wq, r["peer_text"],
            wr, r["ratio_text"], fmt(r["vs_c"]), fmt(r["vs_memcpy"])))

if __name__ == "__main__":
    main()
