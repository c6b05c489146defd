#!/usr/bin/env python3
"""Checks of tools/insncount.py's trace counting, subtraction and pairing
(run by hand: python3 tools/insncount_test.py; the tool is not part of CI)."""
import fractions
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import insncount  # noqa: E402


def listing(pc, n, symbol=""):
    lines = ["----------------", "IN: " + symbol]
    lines += ["0x%010x:  d503201f  nop" % (pc + 4 * i) for i in range(n)]
    return lines + [""]


def trace(code, pc, cpu=0, symbol=""):
    return "Trace %d: 0x%x [0000000001009331/%016x/00000001/00000200] %s" % (cpu, code, pc, symbol)


START = listing(0x5500000100, 2, "nrkbenchCountFromHere") + [trace(0x7e00, 0x5500000100, symbol="nrkbenchCountFromHere")]


def count(lines):
    return insncount.count_trace(l.encode() + b"\n" for l in START + lines) - 2


class CountTrace(unittest.TestCase):
    def test_sums_the_listed_size_of_every_executed_block(self):
        log = (listing(0x5500001000, 3, "main") + [trace(0x7f00, 0x5500001000)]
               + listing(0x5500002000, 5) + [trace(0x7f80, 0x5500002000)]
               + [trace(0x7f00, 0x5500001000), trace(0x7f80, 0x5500002000), trace(0x7f00, 0x5500001000)])
        self.assertEqual(count(log), 3 + 5 + 3 + 5 + 3)

    def test_a_host_address_reused_after_a_flush_takes_the_new_size(self):
        log = (listing(0x5500001000, 3) + [trace(0x7f00, 0x5500001000)]
               + listing(0x5500003000, 7) + [trace(0x7f00, 0x5500003000), trace(0x7f00, 0x5500003000)])
        self.assertEqual(count(log), 3 + 7 + 7)

    def test_a_retranslated_listing_replaces_the_abandoned_one(self):
        log = listing(0x5500001000, 9) + listing(0x5500001000, 4) + [trace(0x7f00, 0x5500001000)]
        self.assertEqual(count(log), 4)

    def test_counts_from_the_marker_on(self):
        before = listing(0x5500001000, 3) + [trace(0x7f00, 0x5500001000)]
        after = [trace(0x7f00, 0x5500001000), trace(0x7f00, 0x5500001000)]
        lines = before + START + after
        self.assertEqual(insncount.count_trace(l.encode() + b"\n" for l in lines), 2 + 3 + 3)
        with self.assertRaises(RuntimeError):
            insncount.count_trace(l.encode() + b"\n" for l in before + after)

    def test_refuses_what_it_cannot_count_exactly(self):
        for log in (listing(0x5500001000, 2) + [trace(0x7f00, 0x5500001000), trace(0x7f00, 0x5500001000, cpu=1)],
                    [trace(0x7f00, 0x5500001000)],
                    listing(0x5500001000, 2) + [trace(0x7f00, 0x5500002000)]):
            with self.assertRaises(RuntimeError):
                count(log)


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

    def test_uneven_iterations_give_a_fraction(self):
        fake = self.Fake()
        fake.run = lambda name, n: 1000 + 25 * n + (n >= 3)
        self.assertEqual(insncount.per_iteration(fake, "BM_X/C/8/8", (1, 3), False, self.Pool()),
                         fractions.Fraction(51, 2))


class Discover(unittest.TestCase):
    def test_peers_go_to_the_longest_pair_their_name_extends(self):
        names = ["BM_Add/C/640/480", "BM_Add/NEON/640/480", "BM_AddWeighted/C/640/480",
                 "BM_AddWeighted/NEON/320/240", "BM_AddWeightedOpenCV/640/480", "BM_AddMemcpy/640/480",
                 "BM_AddLibyuvCopy/640/480/3", "BM_AddSomething/640/480", "BM_Lonely/7"]
        pairs = insncount.discover(names)
        self.assertEqual(sorted(pairs), ["Add", "AddWeighted"])
        self.assertEqual(sorted(pairs["Add"]), ["C", "LibyuvCopy", "Memcpy", "NEON"])
        self.assertEqual(pairs["Add"]["LibyuvCopy"], {(640, 480, 3): "BM_AddLibyuvCopy/640/480/3"})
        self.assertEqual(sorted(pairs["AddWeighted"]), ["C", "NEON", "OpenCV"])
        self.assertEqual(pairs["AddWeighted"]["NEON"], {(320, 240): "BM_AddWeighted/NEON/320/240"})

    def test_filter_escapes_what_extended_regexes_treat_specially(self):
        self.assertEqual(insncount.ere_escape("BM_A.b/C/1/2"), r"BM_A\.b/C/1/2")


if __name__ == "__main__":
    unittest.main()
