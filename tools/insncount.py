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
nothing printed) under `qemu-aarch64 -d in_asm,exec,nochain`: "in_asm" lists
the instructions of every translated block once, "exec" with "nochain" logs
every execution of a block, so the executed instructions are the sum of the
sizes of the executed blocks. Two runs (n = 1 and 3 by default) differ by the
iterations alone: set-up, the first call's one-time work (lazy binding, CPU
detection) and the exit cancel, and the difference divided by the extra
iterations is the instructions of one operation, loop included (a few
instructions). Counting starts when the program calls nrkbenchCountFromHere(),
after its start-up and after Google Benchmark has read the machine's load and
frequency (figures that change between runs, and the instructions parsing them
with them). The guest runs with an empty environment; repeated runs give
identical counts. --singlestep counts one instruction per block instead (the
slow, obvious method) to cross-check; --check adds a run at n + 1 to confirm
that every iteration costs the same.

The peers' counts do not depend on our code: they are kept in
bench/peers-aarch64.tsv (instructions per iteration, with the versions they
were measured with), measured when missing and re-measured with --peers.

Output: one line per pair and size, instructions per pixel (of the
benchmark's width x height) of the C kind, the NEON kind, memcpy of the same
bytes and every peer, then NEON / best peer (memcpy is not a peer), NEON / C
and NEON / memcpy. The guest must stay on one thread (refused otherwise).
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

def count_trace(lines):
    """Instructions executed from the marker on, according to an
    in_asm,exec,nochain log.

    Every "IN:" block lists a block's instructions when it is translated;
    its first execution follows at once and gives the host address of its
    code, under which later "Trace" lines find its size (an address reused
    after a flush of the code buffer is translated, and listed, anew)."""
    sizes = {}
    total = None
    listing = False
    first_pc = None
    n = 0
    for line in lines:
        if line.startswith(b"Trace "):
            listing = False
            fields = line.split()
            if fields[1] != b"0:":
                raise RuntimeError("the guest ran a second thread: its blocks interleave")
            code = fields[2]
            if first_pc is not None:
                pc = int(fields[3].strip(b"[]").split(b"/")[1], 16)
                if pc != first_pc or n == 0:
                    raise RuntimeError("block at %#x executed before being listed" % pc)
                sizes[code] = n
                first_pc = None
            if code not in sizes:
                raise RuntimeError("block at host address %s executed but never listed" % code.decode())
            if fields[-1] == MARKER:
                total = 0
            if total is not None:
                total += sizes[code]
        elif line.startswith(b"IN:"):
            listing, first_pc, n = True, None, 0
        elif listing and line.startswith(b"0x"):
            if first_pc is None:
                first_pc = int(line.split(b":", 1)[0], 16)
            n += 1
    if total is None:
        raise RuntimeError("the program never called %s" % MARKER.decode())
    return total


def ere_escape(text):
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


class Counter:
    def __init__(self, bench, singlestep):
        self.bench = str(pathlib.Path(bench).resolve())
        if not os.path.exists(self.bench):
            sys.exit("insncount: %s not built (scripts/bench.sh --aarch64 builds it)" % self.bench)
        self.qemu = shutil.which("qemu-aarch64") or shutil.which("qemu-aarch64-static")
        if not self.qemu:
            sys.exit("insncount: qemu-aarch64 not found (scripts/setup.sh installs qemu-user)")
        self.singlestep = singlestep

    def guest(self, iterations, args, **kw):
        env = ["env", "-i"] + (["NORLAK_BENCH_ITERATIONS=%d" % iterations] if iterations else [])
        return env + [self.qemu, "-L", "/"] + kw.get("qemu", []) + [self.bench] + args

    def list_tests(self):
        out = subprocess.run(self.guest(0, ["--benchmark_list_tests"]), check=True,
                             stdout=subprocess.PIPE, cwd="/").stdout.decode()
        return [l for l in out.splitlines() if l.startswith("BM_")]

    def run(self, name, iterations):
        """Instructions the whole program executes for one benchmark."""
        r, w = os.pipe()
        parser = subprocess.Popen([sys.executable, __file__, "--count-trace"], stdin=r,
                                  stdout=subprocess.PIPE)
        os.close(r)
        qemu = (["-singlestep"] if self.singlestep else []) + \
            ["-d", "in_asm,exec,nochain", "-D", "/proc/self/fd/%d" % w]
        flt = "--benchmark_filter=^%s(/|$)" % ere_escape(name)
        guest = subprocess.run(self.guest(iterations, [flt], qemu=qemu), pass_fds=(w,), cwd="/",
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(w)
        out, _ = parser.communicate()
        if guest.returncode != 0:
            raise RuntimeError("%s with %d iterations failed (status %d): %s" % (
                name, iterations, guest.returncode, guest.stderr.decode().strip()))
        if parser.returncode != 0:
            raise RuntimeError("%s: the trace could not be counted" % name)
        return int(out)


def per_iteration(counter, name, counts, check, pool):
    """Instructions of one iteration: difference of two runs (exact Fraction)."""
    lo, hi = counts
    runs = [lo, hi] + ([hi + 1] if check else [])
    got = dict(zip(runs, pool.map(lambda n: counter.run(name, n), runs)))
    cost = fractions.Fraction(got[hi] - got[lo], hi - lo)
    if check and got[hi + 1] - got[hi] != cost:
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
    ap.add_argument("--check", action="store_true", help="also run one more iteration and compare")
    ap.add_argument("--singlestep", action="store_true", help="one instruction per block (cross-check)")
    ap.add_argument("--tsv", action="store_true", help="tab-separated output")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("NORLAK_JOBS") or os.cpu_count()),
                    help="concurrent runs (default NORLAK_JOBS or the processor count)")
    a = ap.parse_args()

    counts = tuple(int(x) for x in a.iterations.split(","))
    if len(counts) != 2 or not 0 < counts[0] < counts[1]:
        sys.exit("insncount: --iterations takes two increasing counts, e.g. 1,3")
    sizes = [tuple(int(v) for v in s.split("x")) for s in a.sizes.split(",")]
    counter = Counter(pathlib.Path(a.build) / "bench" / "norlak_bench", a.singlestep)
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
            lambda n: per_iteration(counter, n, counts, a.check, runs), todo)))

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
    if sys.argv[1:] == ["--count-trace"]:
        print(count_trace(sys.stdin.buffer))
    else:
        main()
