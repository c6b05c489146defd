#!/usr/bin/env python3
"""Checks of tools/insncount.py's counting plugin, subtraction and pairing
(run by hand: python3 tools/insncount_test.py; the tool is not part of CI)."""
import fractions
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import insncount  # noqa: E402


GUEST = r"""
#include <pthread.h>
#include <stdlib.h>
__attribute__((noinline)) void nrkbenchCountFromHere(void) { __asm__ volatile("" ::: "memory"); }
/* Two instructions an iteration, one block each. */
static void* spin(void* n)
{
    long k = (long)n;
    if (k <= 0) return 0;
    __asm__ volatile("1: subs %0, %0, #1\n b.ne 1b" : "+r"(k) : : "cc");
    return 0;
}
int main(int argc, char** argv)
{
    (void)argc;
    long before = atol(argv[1]);
    spin((void*)before);
    if (before >= 0) nrkbenchCountFromHere();
    long n = atol(argv[2]);
    int threads = atoi(argv[3]);
    pthread_t t[16];
    for (int i = 0; i < threads; ++i) pthread_create(&t[i], 0, spin, (void*)n);
    for (int i = 0; i < threads; ++i) pthread_join(t[i], 0);
    if (threads == 0) spin((void*)n);
    return 0;
}
"""


@unittest.skipUnless(shutil.which("aarch64-linux-gnu-gcc") and shutil.which("qemu-aarch64"),
                     "needs the aarch64 cross compiler and qemu-aarch64")
class Plugin(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = pathlib.Path(cls.tmp.name)
        (d / "guest.c").write_text(GUEST)
        subprocess.run(["aarch64-linux-gnu-gcc", "-O1", "-o", str(d / "guest"), str(d / "guest.c"), "-lpthread"],
                       check=True)
        cls.counter = insncount.Counter(d / "guest", False, insncount.build_plugin(d))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def count(self, before, n, threads):
        return self.counter.run_args(["%d" % before, "%d" % n, "%d" % threads], "guest")

    def test_counts_every_executed_instruction_from_the_marker_on(self):
        self.assertEqual(self.count(0, 5000, 0) - self.count(0, 1000, 0), 2 * 4000)
        self.assertEqual(self.count(100000, 1000, 0), self.count(0, 1000, 0))

    def test_sums_the_threads_without_losing_increments(self):
        # Thread start and join cost a little more or less from run to run
        # (the joining thread may or may not have to wait).
        grown = self.count(0, 400000, 8) - self.count(0, 100000, 8)
        self.assertAlmostEqual(grown / (2 * 8 * 300000), 1, delta=1e-4)

    def test_a_program_that_never_reaches_the_marker_is_an_error(self):
        with self.assertRaisesRegex(RuntimeError, "no-marker"):
            self.count(-1, 1000, 0)


class PerIteration(unittest.TestCase):
    class Fake:
        """Start-up 1000, first iteration 70 more (one-time work), then 25 each."""
        def run(self, name, n):
            return 1000 + 70 + 25 * n

    class Pool:
        def map(self, f, xs):
            return [f(x) for x in xs]

    def test_difference_of_two_runs_removes_start_up_and_first_call(self):
        self.assertEqual(insncount.per_iteration(self.Fake(), "BM_X/C/8/8", (1, 3), False, self.Pool()), 25)
        self.assertEqual(insncount.per_iteration(self.Fake(), "BM_X/C/8/8", (2, 5), True, self.Pool()), 25)

    def test_verifying_retries_runs_that_picked_up_stray_instructions(self):
        fake = self.Fake()
        calls = []

        def noisy(name, n):
            calls.append(n)
            return 1070 + 25 * n + (300 if len(calls) == 2 else 0)
        fake.run = noisy
        self.assertEqual(insncount.per_iteration(fake, "BM_X/C/8/8", (1, 3), True, self.Pool()), 25)
        self.assertEqual(len(calls), 6)

    def test_uneven_iterations_give_a_fraction(self):
        fake = self.Fake()
        fake.run = lambda name, n: 1000 + 25 * n + (n >= 3)
        self.assertEqual(insncount.per_iteration(fake, "BM_X/C/8/8", (1, 3), False, self.Pool()),
                         fractions.Fraction(51, 2))


class Discover(unittest.TestCase):
    def test_peers_go_to_the_longest_pair_their_name_extends(self):
        names = ["BM_Add/C/640/480", "BM_Add/NEON/640/480", "BM_AddWeighted/C/640/480",
                 "BM_AddWeighted/NEON/320/240", "BM_AddWeightedOpenCV/640/480", "BM_AddMemcpy/640/480",
                 "BM_AddLibyuvCopy/640/480/3"]
        pairs, stray = insncount.discover(names)
        self.assertEqual(stray, [])
        self.assertEqual(sorted(pairs), ["Add", "AddWeighted"])
        self.assertEqual(sorted(pairs["Add"]), ["C", "LibyuvCopy", "Memcpy", "NEON"])
        self.assertEqual(pairs["Add"]["LibyuvCopy"], {insncount.Size(["640", "480", "3"]): "BM_AddLibyuvCopy/640/480/3"})
        self.assertEqual(sorted(pairs["AddWeighted"]), ["C", "NEON", "OpenCV"])
        self.assertEqual(pairs["AddWeighted"]["NEON"], {insncount.Size(["320", "240"]): "BM_AddWeighted/NEON/320/240"})

    def test_what_fits_no_pair_is_named_not_dropped(self):
        names = ["BM_Add/C/8/8", "BM_Add/NEON/8/8", "BM_AddSomething/8/8", "BM_Lonely/7", "BM_Half/C/8/8",
                 "BM_ScaleOpenCV/8/8"]
        _, stray = insncount.discover(names)
        self.assertEqual(sorted(stray), ["BM_AddSomething/8/8", "BM_Half/C/8/8 (no NEON kind)", "BM_Lonely/7",
                                         "BM_ScaleOpenCV/8/8"])

    def test_each_pair_is_counted_in_its_own_unit(self):
        for args, unit, units, text in (
                (["640", "480"], "pixel", 640 * 480, "640x480"),
                (["points:500"], "point", 500, "points 500"),
                (["rows:8", "cols:16"], "call", 1, "rows 8 cols 16"),
                ([], "call", 1, "-"),
                (["640", "480", "3"], "call", 1, "640 480 3")):
            size = insncount.Size(args)
            self.assertEqual((size.unit, size.units, str(size)), (unit, units, text), args)

    def test_the_default_size_else_every_size_the_pair_has(self):
        image = {"C": {insncount.Size(["640", "480"]): "a", insncount.Size(["320", "240"]): "b"}}
        matrix = {"C": {insncount.Size(["rows:8", "cols:8"]): "c", insncount.Size(["rows:200", "cols:16"]): "d"}}
        wanted = [insncount.Size(["640", "480"])]
        self.assertEqual(insncount.chosen_sizes(image, wanted), [insncount.Size(["640", "480"])])
        self.assertEqual(insncount.chosen_sizes(matrix, wanted), list(matrix["C"]))

    def test_filter_escapes_what_extended_regexes_treat_specially(self):
        self.assertEqual(insncount.ere_escape("BM_A.b/C/1/2"), r"BM_A\.b/C/1/2")


class Rows(unittest.TestCase):
    PAIRS = {"Add": {"C": {insncount.Size(["10", "10"]): "c"}, "NEON": {insncount.Size(["10", "10"]): "n"},
                     "Memcpy": {insncount.Size(["10", "10"]): "m"},
                     "OpenCV": {insncount.Size(["10", "10"]): "o"}, "LibyuvX": {insncount.Size(["10", "10"]): "y"}}}

    def rows(self, counts):
        return insncount.make_rows(self.PAIRS, {"Add": [insncount.Size(["10", "10"])]}, counts)

    def test_ratios_against_the_best_peer_and_c_per_unit(self):
        r, = self.rows({"c": 400, "n": 100, "m": 50, "o": 200, "y": 125})
        self.assertEqual((r["c"], r["neon"], r["memcpy"]), (4.0, 1.0, 0.5))
        self.assertEqual((r["best"], r["vs_peer"], r["vs_c"]), ("LibyuvX", 0.8, 0.25))

    def test_check_lists_growth_beyond_one_percent_and_rows_the_page_lacks(self):
        rows = self.rows({"c": 400, "n": 1011, "m": 50, "o": 200, "y": 125})
        page = "text\n%s\nAdd 10x10\t1000\n%s\n" % (insncount.COUNTS_BEGIN, insncount.COUNTS_END)
        before = insncount.read_page_counts(page)
        self.assertEqual(before, {"Add 10x10": 1000})
        worse, new = insncount.grown(rows, before)
        self.assertEqual([w[0] for w in worse], ["Add 10x10"])
        self.assertEqual(insncount.grown(self.rows({"n": 1010}), before), ([], []))
        self.assertEqual(insncount.grown(rows, {}), ([], ["Add 10x10"]))

    def test_geometric_mean(self):
        self.assertAlmostEqual(insncount.geomean([0.5, 2.0, 4.0, None]), 4 ** (1 / 3))  # (0.5 * 2 * 4) ** (1/3)
        self.assertIsNone(insncount.geomean([]))


if __name__ == "__main__":
    unittest.main()
