#!/usr/bin/env python3
"""Checks of tools/apiref.py (the package tools/apiref/): expressions as printed, line wrapping, the
status rule, the generated blocks and group tables, buffer directions, refusal conditions
(python3 tools/apiref_test.py; scripts/docs.sh runs it)."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import apiref  # noqa: E402  (the package tools/apiref/, found before tools/apiref.py)
from apiref import (checks, comments, differences, directions, expressions, extents, refusals,  # noqa: E402
                    statuses, tables)


def comment(body):
    """A header with one function under body (lines without ' * ')."""
    lines = ["/**"] + [" * " + l if l else " *" for l in body] + [" */"]
    return "\n".join(lines) + "\nNRK_API int32_t nrkThing(const uint8_t* src);\n"


class Expressions(unittest.TestCase):
    CASES = [
        ("srcWidth*3", "`srcWidth * 3`"),
        ("((srcWidth+1)/2)", "`(srcWidth + 1) / 2`"),
        ("(srcWidth*4*1)", "`srcWidth * 4`"),
        ("(36) * 1", "36"),
        ("srcWidth/2*2", "`srcWidth / 2 * 2`"),
        ("srcWidth*(a/2)", "`srcWidth * (a / 2)`"),      # integer division keeps its parentheses
        ("a-(b-c)", "`a - (b - c)`"),
        ("a+(b+c)", "`a + b + c`"),
        ("maskStride ? srcHeight : 1", "`maskStride ? srcHeight : 1`"),
        ("a == 2 || a == 3 ? h/2 : a == 7 ? h : 0", "`a == 2 || a == 3 ? h / 2 : a == 7 ? h : 0`"),
        ("(a ? b : c) * 4", "`(a ? b : c) * 4`"),
        ("u32((s ? s : w) * 4)", "`(s ? s : w) * 4`"),
        ("max2(a, min2(b, c))", "`max(a, min(b, c))`"),
        ("(1) * sizeof(nrkMoments)", "`sizeof(nrkMoments)`"),
        ("x % s != 0", "`x % s != 0`"),
        ("-(a+b)", "`-(a + b)`"),
        ("10u", "10"),
        ("corrs->numIndices*2", "`corrs->numIndices * 2`"),  # a member of a structure parameter
    ]

    def test_printed(self):
        for text, want in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(expressions.expr_text(text), want)

    def test_unreadable(self):
        for text in ("a +", "(a", "a b", "a[1]"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                expressions.parse_expr(text)
        # Printed as written, rather than not at all.
        self.assertEqual(expressions.expr_text("n *  a[1]"), "`n * a[1]`")


class Wrapping(unittest.TestCase):
    def check(self, lines):
        for i, l in enumerate(lines):
            if i:
                self.assertTrue(l.startswith("  "), l)
                self.assertIsNone(comments.LIST_MARK_RE.match(l.strip() + " "), l)
        # A code span crosses one line break at most (Doxygen ends it at a second).
        open_at = None
        for i, l in enumerate(lines):
            for _ in range(l.count("`")):
                open_at = i if open_at is None else None
            if open_at is not None:
                self.assertLess(i - open_at, 1, lines)

    def test_short_line_kept(self):
        self.assertEqual(comments.wrap("- `src` (in): 4 uint8_t"), ["- `src` (in): 4 uint8_t"])

    def test_outside_backticks_first(self):
        line = "- `segLabel` (out): `srcHeight` rows x `segLabelStride ? segLabelStride : srcWidth * 4` bytes, " \
               "stride `segLabelStride`"
        out = comments.wrap(line)
        self.assertEqual(out, ["- `segLabel` (out): `srcHeight` rows x `segLabelStride ? segLabelStride : "
                               "srcWidth * 4` bytes,", "  stride `segLabelStride`"])
        self.check(out)

    def test_long_expression(self):
        expr = " + ".join(f"(term{i} * width{i} - {i})" for i in range(20))
        out = comments.wrap(f"- `src` (in): `{expr}` uint8_t")
        self.assertEqual(" ".join(l.strip() for l in out), f"- `src` (in): `{expr}` uint8_t")
        self.check(out)
        # No continuation begins with an operator that reads as a list item.
        self.assertTrue(all(not l.strip().startswith(("+ ", "- ", "* ")) for l in out[1:]))


class Statuses(unittest.TestCase):
    STATUSES = ["NORLAK_SUCCESS", "NORLAK_EFAIL", "NORLAK_EBADPARAM", "NORLAK_ENORES"]

    def documented(self, result, ret):
        functions, _ = comments.read_header(comment(["@brief A thing.", "", ret]).replace(
            "NRK_API int32_t", f"NRK_API {result}"))
        return statuses.documented(functions[0], self.STATUSES)

    def test_status_names(self):
        kind, listed = self.documented(
            "nrkStatus", "@return NORLAK_SUCCESS; NORLAK_ENORES when memory cannot be had; NORLAK_EBADPARAM, "
                         "nothing written, unless: `mode != NORLAK_EFAIL`.")
        self.assertEqual((kind, listed), ("status", {"NORLAK_SUCCESS", "NORLAK_ENORES", "NORLAK_EBADPARAM"}))

    def test_status_without_return(self):
        functions, _ = comments.read_header(comment(["@brief A thing."]).replace("int32_t", "nrkStatus"))
        self.assertEqual(statuses.documented(functions[0], self.STATUSES), ("status", set()))

    def test_enumerated(self):
        cases = [
            ("@return 0; -1, nothing computed, unless: non-null `a`; `n > 2`.", {0, -1}),
            ("@return 0 when every pair is an inlier, -1 otherwise; -1, nothing computed, unless: `x`.", {0, -1}),
            ("@return 1 when solved; 0, x unwritten, for a zero pivot (1 of 3); -1, nothing computed, "
             "unless: non-null `A`.", {1, 0, -1}),
            ("@return 0 (found); 1 the search is too large; 5 the best window is flat.", {0, 1, 5}),
            ("@return 0.", {0}),
        ]
        for ret, want in cases:
            with self.subTest(ret=ret):
                self.assertEqual(self.documented("int32_t", ret), ("values", want))

    def test_computed(self):
        for result, ret in [("uint32_t", "@return the dot product; 0, nothing computed, unless: `a`."),
                            ("int32_t", "@return the number of iterations run (from 1); 0 for an empty window."),
                            ("float32_t", "@return 0 when found; -1.0 otherwise."),
                            ("void*", "@return the block, or NULL.")]:
            with self.subTest(ret=ret):
                self.assertEqual(self.documented(result, ret)[0], "computed")


class Blocks(unittest.TestCase):
    BLOCK = [extents.BUFFERS_TITLE, "- `src` (in): 4 uint8_t"]

    def placed(self, body):
        lines = list(body)
        comments.remove_block(lines, extents.is_buffers_block_start, comments.block_ends)
        extents.place_extents(lines, self.BLOCK)
        return lines

    def test_places_and_is_stable(self):
        cases = [
            (["@brief A.", "", "Text.", "", "A zero stride stands for x.", "@return 0."],
             ["@brief A.", "", "Text.", "", *self.BLOCK, "", "A zero stride stands for x.", "@return 0."]),
            (["@brief A.", "", "Text.", "@return 0."],
             ["@brief A.", "", "Text.", "", *self.BLOCK, "", "@return 0."]),
            (["@brief A.", "", "Refused unless: x.", "", "Zero strides y."],
             ["@brief A.", "", *self.BLOCK, "", "Refused unless: x.", "", "Zero strides y."]),
            (["@brief A.", "", "Text."], ["@brief A.", "", "Text.", "", *self.BLOCK]),
        ]
        for body, want in cases:
            with self.subTest(body=body):
                once = self.placed(body)
                self.assertEqual(once, want)
                self.assertEqual(self.placed(once), once)

    def test_old_block_replaced(self):
        body = ["@brief A.", "", extents.BUFFERS_TITLE, "- `src` (in): 3 uint8_t", "- `dst` (out): 3",
                "  uint8_t", "", "@return 0."]
        lines = list(body)
        old = comments.remove_block(lines, extents.is_buffers_block_start, comments.block_ends)
        self.assertEqual(old, body[2:6])
        self.assertEqual(lines, ["@brief A.", "", "@return 0."])


class Tables(unittest.TestCase):
    HEADER = """/**
 * @defgroup g A group
 *
 * Call the newest.
 * @{
 */
/**
 * @brief Smooths an image (3x3): the first version.
 */
NRK_API void nrkSmoothu8(const uint8_t* src);
/**
 * @brief Smooths an image with a border rule, in place.
 */
NRK_API nrkStatus nrkSmoothu8_v2(const uint8_t* src);
/**
 * @brief Smooths faster.
 */
NRK_API void nrkSmoothu8_v3(const uint8_t* src);
/**
 * @brief Absolute |a - b| of two images.
 */
NRK_API void nrkAbsDiffu8_v2(const uint8_t* src);
/** @} */
"""

    def test_families(self):
        _, groups = comments.read_header(self.HEADER)
        rows = tables.group_table(groups[0])
        self.assertEqual(rows[1:-1], [
            "| Entry | What it does | Call |", "|---|---|---|",
            # The newest that returns nrkStatus, not the newest, described
            # and named in the description.
            "| nrkSmoothu8() (_v2, _v3) | _v2: Smooths an image with a border rule, in place | nrkSmoothu8_v2() |",
            "| nrkAbsDiffu8_v2() | Absolute \\|a - b\\| of two images | nrkAbsDiffu8_v2() |"])

    def test_table_after_intro_and_stable(self):
        _, groups = comments.read_header(self.HEADER)
        lines = groups[0].comment.lines
        table = tables.group_table(groups[0])
        tables.place_table(lines, table)
        self.assertEqual(lines[:4], ["@defgroup g A group", "", "Call the newest.", ""])
        self.assertEqual(lines[4:-1], table)
        self.assertEqual(lines[-1], "@{")
        again = list(lines)
        comments.remove_block(again, lambda l: l == tables.TABLE_BEGIN, tables.table_ends)
        tables.place_table(again, table)
        self.assertEqual(again, lines)

    def test_what_is_the_first_sentence_whole(self):
        cases = [
            ("Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:0, chroma from the "
             "top-left pixel of every block. Odd sizes round up.",
             "Converts RGB888 (3 bytes a pixel, R first) pixels to planar YCbCr 4:2:0, chroma from the "
             "top-left pixel of every block"),
            # Decimal points and abbreviations inside the sentence do not end it.
            ("Scales by 0.5 (e.g. 640 to 320) rounding half up.", "Scales by 0.5 (e.g. 640 to 320) rounding half up"),
            ("Ends with a `code` span. `Then` more.", "Ends with a `code` span"),
        ]
        for brief, want in cases:
            with self.subTest(brief=brief):
                _, groups = comments.read_header(self.HEADER.replace("Smooths faster.", brief))
                self.assertEqual(tables.what(groups[0].functions[2]), want)


def entry(decl, rows="", body="NRK_FRAME(X);"):
    """A shape-table entry of one declaration ("void nrkX(const uint8_t* src, ...)"), hand rows and
    an entry body."""
    import genShapes
    m = __import__("re").match(r"(\w+)\s+(nrk\w+)\((.*)\)$", decl)
    params = [genShapes.Param(p) for p in genShapes.split_params(m.group(3))]
    hand = {}
    for line in rows.strip().splitlines():
        name, pnames, attrs = (line.split(None, 2) + [""])[:3]
        for pn in pnames.split(","):
            for kv in __import__("re").finditer(r'(\w+)=("[^"]*"|\S+)', attrs):
                hand.setdefault(pn, {})[kv.group(1)] = kv.group(2).strip('"')
    return genShapes.Entry(m.group(2), m.group(1), params, body, {m.group(2): hand})


class Differences(unittest.TestCase):
    DECL = "void nrkX(const float32_t* a, float32_t* x, float32_t* y, uint32_t* i, uint32_t N)"

    def test_outputs_alike_share_a_line_with_their_bound(self):
        e = entry(self.DECL, """
            nrkX x,y differs="sums in another order" relative=1e-3
            nrkX i differs="ties keep another index"
            nrkX * differsWhen="N > 2"
        """)
        self.assertEqual(differences.differences(e), [
            differences.CNEON_TITLE, "C and NEON give the same bits, except when `N > 2`, in:",
            "- `x`, `y`: sums in another order; elements within 1e-3 x the larger magnitude.",
            "- `i`: ties keep another index; no bound."])

    def test_whole_call_and_none(self):
        e = entry(self.DECL, 'nrkX * differs="the test adds in another order"')
        self.assertEqual(differences.differences(e)[1:], [
            "C and NEON give the same bits, except in every output and the result:",
            "- the test adds in another order (no bound)."])
        self.assertIsNone(differences.differences(entry(self.DECL, "nrkX x count=N")))

    def test_residual_bound_names_the_system(self):
        e = entry("void nrkS(const float32_t* A, const float32_t* b, float32_t* x, uint32_t N)",
                  'nrkS x differs="sums differ" residual="A b lower 1e-3"')
        self.assertIn("each solves `A` x = `b`", " ".join(differences.differences(e)))


class Extents(unittest.TestCase):
    DECL = "void nrkX(const uint8_t* src, uint8_t* dst, uint8_t* mask, uint32_t srcWidth, uint32_t srcHeight, uint32_t n)"
    ROWS = """
        nrkX src,dst count=n
        nrkX mask count=n*2
    """

    def test_directions_declared_and_checked_against_the_records(self):
        e = entry(self.DECL, self.ROWS + "nrkX mask direction=in\n")
        p = {q.name: q for q in e.params}
        # (given, written, read)
        writes = {("nrkX", "dst"): (9, 9, 0), ("nrkX", "mask"): (9, 0, 3)}
        self.assertEqual(directions.direction(e, p["src"]), "in")       # const
        self.assertEqual(directions.direction(e, p["dst"]), "out")      # undeclared
        self.assertEqual(directions.direction(e, p["mask"]), "in")      # declared
        self.assertEqual(directions.direction_faults(e, writes), [])
        # What the records saw against what the table declares, one row per case. A record shows a
        # read or a write; a declared one the records never saw is no fault (a short run).
        cases = [
            # (declaration of dst, (given, written, read), fault expected)
            ("", (9, 9, 0), None),
            ("", (9, 0, 2), "declare what the code does"),             # read: undeclared is not enough
            ("", (9, 4, 2), "declare what the code does"),
            ("direction=in", (9, 1, 3), "declares `dst` only read"),
            ("direction=in", (9, 0, 3), None),
            ("direction=in", (0, 0, 0), None),
            ("direction=out", (9, 9, 1), "direction=inout"),
            ("direction=out", (9, 9, 0), None),
            ("direction=inout", (10, 0, 2), None),                     # never seen written
            ("direction=inout", (10, 3, 0), None),                     # never seen read
            ("direction=inout", (0, 0, 0), None),                      # no record at all
            ("direction=inout", (10, 3, 2), None),
            ("direction=sideways", (10, 3, 2), "none of in, out, inout"),
            # Written and put back within the call: never seen changed.
            ("direction=inout restored=1", (10, 0, 2), None),
            ("direction=inout restored=1", (10, 1, 2), "calls change it"),
            ("direction=inout restored=1", (10, 0, 0), None),
        ]
        labels = {"": "out", "direction=in": "in", "direction=out": "out", "direction=inout": "in, out",
                  "direction=inout restored=1": "in, out"}
        for row, seen, fault in cases:
            with self.subTest(row=row, seen=seen):
                d = entry(self.DECL, self.ROWS + (f"nrkX dst {row}\n" if row else ""))
                q = {r.name: r for r in d.params}
                faults = directions.direction_faults(d, {("nrkX", "dst"): seen})
                if fault:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(fault, faults[0])
                else:
                    self.assertEqual(faults, [])
                if row in labels:
                    # The label is the declaration's, whatever the records saw.
                    self.assertEqual(directions.direction(d, q["dst"]), labels[row])
        # A run that records more reads of a declared in, out buffer never contradicts it.
        inout = entry(self.DECL, self.ROWS + "nrkX dst direction=inout\n")
        for seen in [(10, 0, 0), (10, 5, 0), (10, 0, 4), (1000, 900, 124)]:
            self.assertEqual(directions.direction_faults(inout, {("nrkX", "dst"): seen}), [])
        lines, why, problems = extents.extents(e, lambda r: directions.direction(e, r))
        self.assertEqual((why, problems), (None, []))
        self.assertEqual(lines, [extents.BUFFERS_TITLE, "- `src` (in): `n` uint8_t", "- `dst` (out): `n` uint8_t",
                                 "- `mask` (in): `n * 2` uint8_t"])
        # A buffer read and written: labelled so, and the block's title says what that means.
        both = entry(self.DECL, self.ROWS + "nrkX dst direction=inout\n")
        lines, _, _ = extents.extents(both, lambda r: directions.direction(both, r))
        self.assertEqual(lines[0], extents.BUFFERS_TITLE_INOUT)
        self.assertEqual(lines[2], "- `dst` (in, out): `n` uint8_t")
        self.assertEqual([extents.LABEL_RE.match(l).group(2) for l in lines[1:]], ["in", "in, out", "out"])

    def test_arrays_of_pointers_and_bytes(self):
        e = entry("void nrkY(void** handle, uint32_t** starts, void* work, uint32_t n)", """
            nrkY handle count=1 elem=8
            nrkY starts count=n elem=8
            nrkY work count=n*4
        """)
        lines, _, _ = extents.extents(e, lambda q: "out")
        self.assertEqual(lines[1:], ["- `handle` (out): 1 void*", "- `starts` (out): `n` uint32_t*",
                                     "- `work` (out): `n * 4` bytes"])

    def test_an_extent_over_a_pinned_value_is_refused(self):
        e = entry(self.DECL, self.ROWS + "nrkX n value=1\n")
        _, _, problems = extents.extents(e, lambda q: "in")
        self.assertEqual(len(problems), 3)
        self.assertIn("rests on `n`, which the shape table pins", problems[0])

    def test_records_of_writes(self):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("# comment\nnrkX NORLAK_SUCCESS C=3 NEON=2\nnrkX @dst given=5 written=4 read=1\n")
        seen, writes = statuses.read_records([f.name, f.name])
        pathlib.Path(f.name).unlink()
        self.assertEqual(seen, {"nrkX": {"NORLAK_SUCCESS": {"C": 6, "NEON": 4}}})
        self.assertEqual(writes, {("nrkX", "dst"): (10, 8, 2)})


class Refusals(unittest.TestCase):
    """The conditions of a refusal, rendered from the entry's checks as the caller passes the
    arguments."""
    DECL = ("void nrkX(const float32_t* src, float32_t* dst, uint32_t srcWidth, uint32_t srcHeight, "
            "uint32_t srcStride, uint32_t dstStride, nrkBorderType borderType, uint32_t threshold)")
    CTX = None

    @classmethod
    def setUpClass(cls):
        cls.CTX = checks.CheckContext(apiref.ROOT, "typedef enum { NORLAK_BORDER_REPLICATE = 2 } nrkBorderType;")

    def conditions(self, body):
        return refusals.refusal_text(entry(self.DECL, body="{\n" + body + "\n}"), self.CTX)

    def test_cases(self):
        cases = [
            # A zero stride stands for its default, which passes: zero is accepted.
            # ... except at widths where it leaves the stride's 32 bits: there zero is refused.
            ("NRK_STRIDE(srcStride, srcWidth * 4);\nNRK_FRAME(X);\n"
             "NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * sizeof(float32_t));",
             "non-null `src`, `dst`; non-zero `srcWidth`, `srcHeight`; `srcStride == 0 || srcStride >= srcWidth * 4`; "
             "`srcStride != 0 || srcWidth * 4 <= 4294967295`"),
            # Without a default, zero is refused as written.
            ("NRK_FRAME(X);\nNRK_CHECK(src && srcStride >= srcWidth);", "non-null `src`; `srcStride >= srcWidth`"),
            # Whole elements of the image's own type; zero (a packed row) is a whole number.
            ("NRK_STRIDE(srcStride, srcWidth * 4);\nNRK_FRAME(X);\n"
             "NRK_CHECK_WIDE((srcWidth), srcStride >= srcWidth * 4 && whole(src, srcStride));",
             "`srcStride == 0 || srcStride >= srcWidth * 4`; `srcStride != 0 || srcWidth * 4 <= 4294967295`; "
             "`srcStride % 4 == 0`"),
            # A non-zero stride whose zero stands for the width: refused only when both are zero...
            ("NRK_STRIDE(srcStride, srcWidth);\nNRK_FRAME(X);\nNRK_CHECK(src && srcStride);",
             "non-null `src`; `srcStride != 0 || srcWidth != 0`"),
            # ... and not at all when the width must be non-zero anyway.
            ("NRK_STRIDE(srcStride, srcWidth);\nNRK_FRAME(X);\nNRK_CHECK(src && srcWidth && srcStride);",
             "non-null `src`; non-zero `srcWidth`"),
            # A default shorter than the check asks for: stated with what zero stands for.
            ("NRK_STRIDE(srcStride, srcWidth);\nNRK_FRAME(X);\n"
             "NRK_CHECK_WIDE((srcWidth), srcStride >= (srcWidth + 1) / 2 * 2);",
             "`srcStride >= (srcWidth + 1) / 2 * 2` (a zero `srcStride` stands for `srcWidth`)"),
            # A check inside an if block holds unless its condition does not.
            ("NRK_FRAME(X);\nNRK_CHECK(src && dst);\nif (src == dst) {\n    NRK_CHECK(srcStride == dstStride);\n}",
             "non-null `src`, `dst`; `src != dst || srcStride == dstStride`"),
            # Casts as the reader knows them; the frame's vocabulary spelt out.
            ("NRK_FRAME(X);\nNRK_CHECK(static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REPLICATE && "
             "(signed)threshold >= 0 && !odd(srcWidth, srcHeight));",
             "`borderType >= 0 && borderType <= NORLAK_BORDER_REPLICATE`; `threshold <= INT32_MAX`; "
             "`srcWidth % 2 == 0`; `srcHeight % 2 == 0`"),
            # A local is read as what it stands for.
            ("const uint64_t row = uint64_t{srcWidth} * 4;\nNRK_FRAME(X);\nNRK_CHECK(dstStride >= row);",
             "`dstStride >= srcWidth * 4`"),
        ]
        for body, want in cases:
            with self.subTest(body=body):
                self.assertEqual(self.conditions(body), want)

    def test_defaults_and_checks_that_leave_32_bits(self):
        """The list in exact arithmetic against the entry's own 32-bit arithmetic, at the sizes where
        a product leaves 32 bits: each case gives the rendering and (sizes, stride, whether the entry
        accepts: worked out by hand from the C types) on both sides of the edge."""
        srcWidth4 = ("NRK_STRIDE(srcStride, srcWidth * 4);\nNRK_FRAME(X);\n"
                     "NRK_CHECK_WIDE((srcWidth), srcWidth && srcStride >= srcWidth * 4);")
        cases = [
            # srcWidth * 4 is 2^32 at 0x40000000: the default wraps to 0, which the 64-bit check refuses.
            (srcWidth4, "non-zero `srcWidth`; `srcStride == 0 || srcStride >= srcWidth * 4`; "
                        "`srcStride != 0 || srcWidth * 4 <= 4294967295`",
             [({"srcWidth": 0x3FFFFFFF, "srcStride": 0}, True), ({"srcWidth": 0x40000000, "srcStride": 0}, False),
              ({"srcWidth": 0x40000001, "srcStride": 0}, False),
              ({"srcWidth": 0x40000000, "srcStride": 0xFFFFFFFF}, False),
              ({"srcWidth": 0x3FFFFFFF, "srcStride": 0xFFFFFFFC}, True)]),
            # (srcWidth + 1) / 2 wraps before the division: at 0xFFFFFFFF the default is 0, not 2^31.
            ("NRK_STRIDE(dstStride, (srcWidth + 1) / 2);\nNRK_FRAME(X);\n"
             "NRK_CHECK_WIDE((srcWidth), dstStride >= (srcWidth + 1) / 2);",
             "`dstStride == 0 || dstStride >= (srcWidth + 1) / 2`; `dstStride != 0 || srcWidth + 1 <= 4294967295`",
             [({"srcWidth": 0xFFFFFFFE, "dstStride": 0}, True), ({"srcWidth": 0xFFFFFFFF, "dstStride": 0}, False),
              ({"srcWidth": 0xFFFFFFFF, "dstStride": 0x80000000}, True)]),
            # A 32-bit product in the check: its remainder.
            ("NRK_FRAME(X);\nNRK_CHECK(srcWidth * srcHeight >= 2);", "`srcWidth * srcHeight % 4294967296 >= 2`",
             [({"srcWidth": 0x10000, "srcHeight": 0x10000}, False), ({"srcWidth": 0x10001, "srcHeight": 0x10000}, True),
              ({"srcWidth": 1, "srcHeight": 2}, True), ({"srcWidth": 1, "srcHeight": 1}, False)]),
            # A 64-bit difference below zero never passes: the range is stated apart.
            ("NRK_FRAME(X);\nNRK_CHECK_WIDE((srcWidth), srcWidth && dstStride >= (srcWidth - 2) * 4);",
             "non-zero `srcWidth`; `srcWidth >= 2`; `dstStride >= (srcWidth - 2) * 4`",
             [({"srcWidth": 1, "dstStride": 100}, False), ({"srcWidth": 2, "dstStride": 0}, True),
              ({"srcWidth": 3, "dstStride": 3}, False)]),
        ]
        for body, want, edges in cases:
            with self.subTest(body=body):
                got = self.conditions(body)
                self.assertEqual(got, want)
                conditions = [expressions.parse_expr(c.strip("`")) for c in got.replace("non-zero `srcWidth`", "`srcWidth != 0`")
                              .split("; ")]
                for env, accepted in edges:
                    with self.subTest(env=env):
                        self.assertEqual(all(expressions.evaluate(c, env) for c in conditions), accepted)

    def test_an_accepted_wrapped_default_is_a_fault(self):
        # srcWidth * 4 wraps to a whole number of elements, which is all the check asks.
        body = "NRK_STRIDE(srcStride, srcWidth * 4);\nNRK_FRAME(X);\nNRK_CHECK(src && whole(src, srcStride));"
        with self.assertRaises(checks.Unstateable) as caught:
            self.conditions(body)
        self.assertIn("a zero `srcStride` stands for `srcWidth * 4`, which leaves 32 bits", str(caught.exception))

    def test_zero_strides_checked_against_the_defaults(self):
        e = entry(self.DECL, body="{\nNRK_STRIDE(srcStride, srcWidth * 4);\nNRK_FRAME(X);\n}")
        says = lambda text: refusals.zero_stride_faults(e, self.CTX, ["@brief A.", "", text])
        self.assertEqual(says("A zero stride stands for `srcStride` = `4 * srcWidth` bytes."), [])
        self.assertEqual(len(says("A zero stride stands for `srcStride` = `srcWidth * 2` bytes.")), 1)
        self.assertEqual(len(says("A zero stride stands for `dstStride` = `srcWidth * 4` bytes.")), 1)
        self.assertEqual(len(says("Nothing about strides.")), 1)

    def test_placed_after_the_last_unless(self):
        lines = ["@brief A.", "", "@return NORLAK_SUCCESS; 0 unless: `a`; NORLAK_EBADPARAM, nothing written, unless:",
                 "  non-null `src`; `srcStride >= srcWidth`. Then more prose", "  that stays.", "",
                 "Next paragraph."]
        self.assertTrue(refusals.place_refusal(lines, "non-null `src`, `dst`"))
        self.assertEqual(lines, ["@brief A.", "", "@return NORLAK_SUCCESS; 0 unless: `a`; NORLAK_EBADPARAM, nothing "
                                 "written, unless: non-null `src`,", "  `dst`. Then more prose that stays.", "",
                                 "Next paragraph."])
        self.assertEqual(refusals.refusal_list(lines), "non-null `src`, `dst`")
        again = list(lines)
        refusals.place_refusal(again, "non-null `src`, `dst`")
        self.assertEqual(again, lines)
        self.assertFalse(refusals.place_refusal(["@brief A."], "x"))


if __name__ == "__main__":
    unittest.main()
