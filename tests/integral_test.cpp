// Integral images, patch integrals, line sums and the foreground search:
// stated and hand-computed values, the definition on every small size, C
// against NEON on awkward geometries with guarded outputs, refusals of
// patches outside the image and of refused scratch memory, and OpenCV's
// integral as a peer (native build).
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakIntegral.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

using U32 = std::vector<uint32_t>;
using U64 = std::vector<uint64_t>;

// Output layouts whose strides and offsets keep 32-bit (64-bit) elements
// aligned, rotating like the source layouts.
constexpr Layout kU32Layouts[] = {kPacked, {12, 4, "padded+12 at 4"}, {20, 8, "padded+20 at 8"}};
constexpr Layout kU64Layouts[] = {kPacked, {16, 8, "padded+16 at 8"}, {24, 0, "padded+24"}};

Layout u32Layout(size_t i) { return kU32Layouts[i % 3]; }
Layout u64Layout(size_t i) { return kU64Layouts[i % 3]; }

uint32_t* u32(Plane& p) { return reinterpret_cast<uint32_t*>(p.data()); }
uint64_t* u64(Plane& p) { return reinterpret_cast<uint64_t*>(p.data()); }

// Row r of an output plane of 32-bit (64-bit) elements.
U32 u32Row(const Plane& p, size_t r)
{
    U32 v(p.rowBytes() / 4);
    std::memcpy(v.data(), p.row(r), p.rowBytes());
    return v;
}
U64 u64Row(const Plane& p, size_t r)
{
    U64 v(p.rowBytes() / 8);
    std::memcpy(v.data(), p.row(r), p.rowBytes());
    return v;
}

// The bordered integral by its definition, I[y][x] = sum of the pixels (or
// their squares) of rows y0 .. y0+y-1 and columns x0 .. x0+x-1, uint32
// wrapping; row-major, w + 1 per row.
U32 definition(const Plane& src, size_t x0, size_t y0, size_t w, size_t h, bool squares, size_t channels = 1,
               size_t channel = 0)
{
    U32 out((w + 1) * (h + 1), 0);
    for (size_t y = 1; y <= h; ++y) {
        uint32_t rowSum = 0;
        for (size_t x = 1; x <= w; ++x) {
            const uint32_t p = src.row(y0 + y - 1)[channels * (x0 + x - 1) + channel];
            rowSum += squares ? p * p : p;
            out[y * (w + 1) + x] = out[(y - 1) * (w + 1) + x] + rowSum;
        }
    }
    return out;
}

// All rows of a bordered output plane, row-major.
U32 payload32(const Plane& p)
{
    U32 v;
    for (size_t r = 0; r < p.rows(); ++r) {
        const U32 row = u32Row(p, r);
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

Plane filled(size_t w, size_t h, uint8_t value, Layout layout = kPadded)
{
    return planeOf(std::vector<std::vector<uint8_t>>(h, std::vector<uint8_t>(w, value)), layout);
}

} // namespace

// ---- Stated values and hand-computed fixtures, under both bindings -----------

TEST(IntegralFixture, OnePixelImageGivesItsBorderedIntegral)
{
    forEachBinding([](Binding) {
        const Plane src = planeOf({{7}});
        Plane dst(8, 2, kPacked, 1);
        std::memset(dst.row(0), 0xEE, 8);
        nrkIntegrateImageu8(src.data(), 1, 1, u32(dst));
        EXPECT_EQ(u32Row(dst, 0), (U32{0, 0}));
        EXPECT_EQ(u32Row(dst, 1), (U32{0, 7}));
        EXPECT_EQ(dst.guardReport(), "");
    });
}

TEST(IntegralFixture, SixtyFourBitFormGivesInclusiveSumsAndSquares)
{
    forEachBinding([](Binding) {
        const Plane src = planeOf({{1, 2, 3}, {4, 5, 6}});
        Plane sums(12, 2, kU32Layouts[1], 2), squares(24, 2, kU64Layouts[1], 3);
        nrkIntegrateImageu8u64(src.data(), 3, 2, src.stride(), u32(sums), u64(squares), sums.stride(),
                               squares.stride());
        EXPECT_EQ(u32Row(sums, 0), (U32{1, 3, 6}));
        EXPECT_EQ(u32Row(sums, 1), (U32{5, 12, 21}));
        EXPECT_EQ(u64Row(squares, 0), (U64{1, 5, 14}));
        EXPECT_EQ(u64Row(squares, 1), (U64{17, 46, 91}));
        EXPECT_EQ(sums.guardReport(), "");
        EXPECT_EQ(squares.guardReport(), "");
    });
}

// Taller than 65536 rows, where a column's 32-bit sum of squares would wrap
// (65537 x 65025 > 2^32): the squared integral stays exact. A column of 255
// gives r x 65025 at row r - 1 (row 69999 of column 0: 4551750000); 9
// columns of varied pixels take the vector blocks too, checked against sums
// formed here in 64 bits.
TEST(IntegralFixture, SixtyFourBitFormStaysExactPast65536Rows)
{
    const uint32_t h = 70000;
    forEachBinding([&](Binding) {
        {
            const std::vector<uint8_t> white(2 * size_t{h}, 255);
            std::vector<uint32_t> sums(2 * size_t{h});
            std::vector<uint64_t> squares(2 * size_t{h});
            nrkIntegrateImageu8u64(white.data(), 2, h, 2, sums.data(), squares.data(), 8, 16);
            EXPECT_EQ(squares[2 * size_t{h} - 2], 4551750000u);
            EXPECT_EQ(squares[2 * size_t{h} - 1], 9103500000u);
            EXPECT_EQ(squares[2 * 65536 + 1], 2 * 65537 * uint64_t{65025});
        }
        const uint32_t w = 9;
        std::vector<uint8_t> src(size_t{w} * h);
        for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(200 + (i * 7919 + i / 13) % 56);
        std::vector<uint32_t> sums(size_t{w} * h);
        std::vector<uint64_t> squares(size_t{w} * h);
        nrkIntegrateImageu8u64(src.data(), w, h, 0, sums.data(), squares.data(), 0, 0);
        std::vector<uint64_t> column(w, 0);
        uint32_t wrong = 0;
        for (size_t r = 0; r < h; ++r) {
            uint64_t s2 = 0;
            for (size_t x = 0; x < w; ++x) {
                column[x] += uint64_t{src[r * w + x]} * src[r * w + x];
                s2 += column[x];
                wrong += squares[r * w + x] != s2;
            }
        }
        EXPECT_EQ(wrong, 0u);
    });
}

// N x N of 255: I[N][N] = N*N*255 and N*N*65025; every I[r][c] = r*c*255.
// Row 0 and column 0 keep what they held.
TEST(IntegralFixture, FixedPatchesOfWhiteLeaveTheBorderAlone)
{
    struct Case {
        uint32_t n;
        uint32_t sum, squares;
    };
    for (const Case& c : {Case{12, 36720, 9363600}, Case{18, 82620, 21068100}}) {
        forEachBinding([&](Binding) {
            const uint32_t side = c.n + 1;
            const Plane src = filled(c.n + 5, c.n + 3, 255);
            U32 sum(side * side, 0xDEADBEEF), sq(side * side, 0xDEADBEEF);
            (c.n == 12 ? nrkIntegratePatch12x12u8_v2 : nrkIntegratePatch18x18u8_v2)(
                src.data(), c.n + 5, c.n + 3, src.stride(), 4, 2, sum.data(), sq.data());
            EXPECT_EQ(sum[c.n * side + c.n], c.sum) << c.n;
            EXPECT_EQ(sq[c.n * side + c.n], c.squares) << c.n;
            for (uint32_t i = 0; i < side; ++i) {
                EXPECT_EQ(sum[i], 0xDEADBEEF) << c.n << " row 0 column " << i;
                EXPECT_EQ(sum[i * side], 0xDEADBEEF) << c.n << " column 0 row " << i;
                EXPECT_EQ(sq[i * side], 0xDEADBEEF) << c.n << " column 0 row " << i;
            }
            for (uint32_t r = 1; r <= c.n; ++r)
                for (uint32_t x = 1; x <= c.n; ++x) ASSERT_EQ(sum[r * side + x], r * x * 255) << c.n;
        });
    }
}

TEST(IntegralFixture, LineSumsAreExactOnEveryBlockSplit)
{
    std::vector<uint8_t> px(65535);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
    forEachBinding([&](Binding) {
        for (uint16_t n : {1, 15, 16, 17, 33, 63, 64, 65, 80, 81, 1000}) {
            uint32_t s = 0, q = 0;
            nrkIntegrateImageLineu8(px.data(), n, &s, &q);
            uint32_t es = 0, eq = 0;
            for (size_t i = 0; i < n; ++i) {
                es += px[i];
                eq += uint32_t{px[i]} * px[i];
            }
            EXPECT_EQ(s, es) << n;
            EXPECT_EQ(q, eq) << n;
        }
        // The largest count of 255: 65535 * 255 and 65535 * 65025 still fit.
        const std::vector<uint8_t> white(65535, 255);
        uint32_t s = 0, q = 0;
        nrkIntegrateImageLineu8(white.data(), 65535, &s, &q);
        EXPECT_EQ(s, 16711425u);
        EXPECT_EQ(q, 4261413375u);
        // An empty line sums to 0 and 0.
        s = q = 0xABCD;
        nrkIntegrateImageLineu8(px.data(), 0, &s, &q);
        EXPECT_EQ(s, 0u);
        EXPECT_EQ(q, 0u);

        uint16_t s16 = 0;
        nrkIntegrateImageLine64u8(white.data(), &s16, &q);
        EXPECT_EQ(s16, 16320);
        EXPECT_EQ(q, 4161600u);
    });
}

TEST(IntegralFixture, RectangleSumReadsTheFourCorners)
{
    // 3x2 image [[1,2,3],[4,5,6]].
    const U32 integral = {0, 0, 0, 0, 0, 1, 3, 6, 0, 5, 12, 21};
    EXPECT_EQ(integralRectSum(integral.data(), 4, 0, 2, 0, 1), 21u);  // whole image: I[H][W]
    EXPECT_EQ(integralRectSum(integral.data(), 4, 1, 2, 1, 1), 11u);  // 5 + 6
    EXPECT_EQ(integralRectSum(integral.data(), 4, 2, 2, 0, 1), 9u);   // 3 + 6
    EXPECT_EQ(integralRectSum(integral.data(), 4, 0, UINT32_MAX, 0, 1), 0u);  // empty at column 0
    EXPECT_EQ(integralRectSum(nullptr, 4, 0, 2, 0, 1), 0u);
}

// Y 5x3, chroma 2 pairs x 1 row: integrals 6 and 3 values wide; the chroma
// row is read from its own start (padded chroma stride, odd width).
TEST(IntegralFixture, YCbCrOddWidthGivesNarrowChromaIntegrals)
{
    forEachBinding([](Binding) {
        const Plane y = planeOf({{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}});
        const Plane c = planeOf({{10, 20, 30, 40, 99}});
        Plane iy(24, 4, kU32Layouts[1], 1), icb(12, 2, kU32Layouts[2], 2), icr(12, 2, kU32Layouts[1], 3);
        nrkIntegrateImageYCbCr420PseudoPlanaru8(y.data(), c.data(), 5, 3, y.stride(), c.stride(), u32(iy), u32(icb),
                                                u32(icr), iy.stride(), icb.stride(), icr.stride());
        EXPECT_EQ(u32Row(iy, 3), (U32{0, 6, 12, 18, 24, 30}));
        EXPECT_EQ(u32Row(icb, 0), (U32{0, 0, 0}));
        EXPECT_EQ(u32Row(icb, 1), (U32{0, 10, 40}));
        EXPECT_EQ(u32Row(icr, 1), (U32{0, 20, 60}));
        for (const Plane* p : {&iy, &icb, &icr}) EXPECT_EQ(p->guardReport(), "");
    });
}

// ---- The definition on every small size ----------------------------------------

// Heights 1 to 8 and widths 1 to 17: groups of four rows with and without a
// remainder (4k+1 puts the column sums in the last group's last row),
// widths below one block, whole blocks and blocks with a tail.
TEST(IntegralDefinition, BorderedImageOnEverySmallSize)
{
    forEachBinding([](Binding b) {
        for (uint32_t h = 1; h <= 8; ++h)
            for (uint32_t w = 1; w <= 17; ++w) {
                const Plane src(w, h, kMisaligned, 100 * h + w, Plane::kSource);
                Plane dst(4 * (w + 1), h + 1, u32Layout(w + h), 7);
                nrkIntegrateImageu8_v2(src.data(), w, h, src.stride(), u32(dst), dst.stride());
                ASSERT_EQ(payload32(dst), definition(src, 0, 0, w, h, false)) << nameOf(b) << " " << w << "x" << h;
                ASSERT_EQ(dst.guardReport(), "") << w << "x" << h;
            }
    });
}

// Several blocks of 16 columns with and without a tail, one to five rows of
// a group and several groups; white images give the largest running sums
// within a block (I[y][x] = 255 x y).
TEST(IntegralDefinition, BorderedImageAcrossBlocksAndRowGroups)
{
    forEachBinding([](Binding b) {
        for (uint32_t h : {1u, 2u, 3u, 5u, 9u, 11u})
            for (uint32_t w : {31u, 32u, 33u, 47u, 64u, 70u})
                for (bool white : {false, true}) {
                    const Plane src = white ? filled(w, h, 255, kMisaligned)
                                            : Plane(w, h, kMisaligned, 7 * h + w, Plane::kSource);
                    Plane dst(4 * (w + 1), h + 1, u32Layout(w), 3);
                    nrkIntegrateImageu8_v2(src.data(), w, h, src.stride(), u32(dst), dst.stride());
                    const U32 got = payload32(dst);
                    ASSERT_EQ(got, definition(src, 0, 0, w, h, false)) << nameOf(b) << " " << w << "x" << h;
                    if (white) {
                        ASSERT_EQ(got.back(), 255u * w * h) << nameOf(b) << " " << w << "x" << h;
                    }
                    ASSERT_EQ(dst.guardReport(), "") << w << "x" << h;
                }
    });
}

TEST(IntegralDefinition, PatchesAtEveryCornerOfTheImage)
{
    const Plane src(40, 21, kPadded, 9, Plane::kSource);
    struct Patch {
        uint32_t x, y, w, h;
    };
    const Patch patches[] = {{0, 0, 40, 21}, {0, 0, 1, 1}, {39, 20, 1, 1}, {3, 2, 17, 9},
                             {23, 12, 17, 9}, {5, 0, 8, 4}, {31, 16, 9, 5}, {0, 17, 33, 4}};
    forEachBinding([&](Binding b) {
        for (const Patch& p : patches) {
            const std::string what = std::string(nameOf(b)) + " patch " + std::to_string(p.x) + "," +
                                     std::to_string(p.y) + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
            const U32 sums = definition(src, p.x, p.y, p.w, p.h, false);
            const U32 squares = definition(src, p.x, p.y, p.w, p.h, true);
            Plane d1(4 * (p.w + 1), p.h + 1, kU32Layouts[1], 1), d2(4 * (p.w + 1), p.h + 1, kU32Layouts[2], 2);
            EXPECT_EQ(nrkIntegratePatchu8_v3(src.data(), 40, 21, src.stride(), p.x, p.y, p.w, p.h, u32(d1),
                                             d1.stride(), u32(d2), d2.stride()),
                      NORLAK_SUCCESS)
                << what;
            EXPECT_EQ(payload32(d1), sums) << what;
            EXPECT_EQ(payload32(d2), squares) << what;
            EXPECT_EQ(d1.guardReport() + d2.guardReport(), "") << what;

            // Packed outputs.
            U32 s(sums.size() + 1, 0xEEEEEEEE), q(sums.size() + 1, 0xEEEEEEEE);
            nrkIntegratePatchu8_v2(src.data(), 40, 21, src.stride(), static_cast<int32_t>(p.x),
                                   static_cast<int32_t>(p.y), p.w, p.h, s.data(), q.data());
            EXPECT_EQ(U32(s.begin(), s.end() - 1), sums) << what;
            EXPECT_EQ(U32(q.begin(), q.end() - 1), squares) << what;
            EXPECT_EQ(s.back(), 0xEEEEEEEE) << what;
            EXPECT_EQ(q.back(), 0xEEEEEEEE) << what;
        }
    });
}

// The fixed forms against the definition, rows and columns 1 on; the
// direct form with the image width as its row step gives the same tables.
TEST(IntegralDefinition, FixedPatchesAndTheirDirectForms)
{
    const Plane src(30, 27, kPacked, 11, Plane::kSource);
    for (uint32_t n : {12u, 18u}) {
        const uint32_t side = n + 1;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{30 - int(n), 27 - int(n)}, std::pair{5, 3}}) {
            const U32 sums = definition(src, x, y, n, n, false), squares = definition(src, x, y, n, n, true);
            forEachBinding([&](Binding b) {
                U32 s(side * side, 0), q(side * side, 0), ds(side * side, 0), dq(side * side, 0);
                (n == 12 ? nrkIntegratePatch12x12u8_v2 : nrkIntegratePatch18x18u8_v2)(src.data(), 30, 27, 0, x, y,
                                                                                      s.data(), q.data());
                EXPECT_EQ(s, sums) << nameOf(b) << " " << n << " at " << x << "," << y;
                EXPECT_EQ(q, squares) << nameOf(b) << " " << n << " at " << x << "," << y;
                if (b == Binding::Neon) {
                    (n == 12 ? nrkIntegratePatch12x12u8V : nrkIntegratePatch18x18u8V)(src.data(), 30, 27, x, y,
                                                                                      ds.data(), dq.data());
                    EXPECT_EQ(ds, sums) << "direct " << n;
                    EXPECT_EQ(dq, squares) << "direct " << n;
                }
            });
        }
    }
}

// ---- C against NEON on awkward geometries ------------------------------------------

TEST(IntegralBindings, BorderedImageAndPatch)
{
    size_t i = 0;
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(g.width, g.height, g.layout, 31 * g.width + g.height, Plane::kSource);
        const uint32_t w = g.width, h = g.height;
        expectSameUnderBothBindings("nrkIntegrateImageu8_v2 " + g.name(), {{4 * (w + 1), h + 1, u32Layout(i)}},
                                    [&](std::vector<Plane>& out) {
                                        nrkIntegrateImageu8_v2(src.data(), w, h, src.stride(), u32(out[0]),
                                                               out[0].stride());
                                    });
        // A patch reaching the right and bottom edges.
        const uint32_t px = w / 3, py = h / 3, pw = w - px, ph = h - py;
        expectSameUnderBothBindings(
            "nrkIntegratePatchu8_v3 " + g.name(),
            {{4 * (pw + 1), ph + 1, u32Layout(i + 1)}, {4 * (pw + 1), ph + 1, u32Layout(i + 2)}},
            [&](std::vector<Plane>& out) {
                EXPECT_EQ(nrkIntegratePatchu8_v3(src.data(), w, h, src.stride(), px, py, pw, ph, u32(out[0]),
                                                 out[0].stride(), u32(out[1]), out[1].stride()),
                          NORLAK_SUCCESS);
            });
        ++i;
    }
}

TEST(IntegralBindings, SixtyFourBitForm)
{
    size_t i = 0;
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(g.width, g.height, g.layout, 17 * g.width + g.height, Plane::kSource);
        const uint32_t w = g.width, h = g.height;
        expectSameUnderBothBindings("nrkIntegrateImageu8u64 " + g.name(),
                                    {{4 * size_t{w}, h, u32Layout(i)}, {8 * size_t{w}, h, u64Layout(i + 1)}},
                                    [&](std::vector<Plane>& out) {
                                        nrkIntegrateImageu8u64(src.data(), w, h, src.stride(), u32(out[0]),
                                                               u64(out[1]), out[0].stride(), out[1].stride());
                                    });
        ++i;
    }
}

TEST(IntegralBindings, YCbCr420)
{
    size_t i = 0;
    for (const Geometry& g : awkwardGeometries()) {
        const uint32_t w = g.width, h = g.height, w2 = w / 2, h2 = h / 2;
        const Plane y(w, h, g.layout, 5 * w + h, Plane::kSource);
        // Only the first 2*(w/2) bytes of h/2 rows are read, the last of
        // them ending the heap block; the stride covers the luma width.
        const uint32_t cStride = w + (i % 2) * 3;
        const Plane cc(2 * w2, h2 ? h2 : 1, {cStride - 2 * w2, 0, "chroma"}, 7 * w + h, Plane::kSource);
        expectSameUnderBothBindings(
            "nrkIntegrateImageYCbCr420PseudoPlanaru8 " + g.name(),
            {{4 * (w + 1), h + 1, u32Layout(i)}, {4 * (w2 + 1), h2 + 1, u32Layout(i + 1)},
             {4 * (w2 + 1), h2 + 1, u32Layout(i + 2)}},
            [&](std::vector<Plane>& out) {
                nrkIntegrateImageYCbCr420PseudoPlanaru8(y.data(), cc.data(), w, h, y.stride(), cStride, u32(out[0]),
                                                        u32(out[1]), u32(out[2]), out[0].stride(), out[1].stride(),
                                                        out[2].stride());
            });
        ++i;
    }
}

TEST(IntegralBindings, ChromaIntegralsFollowTheDefinition)
{
    const Plane y(37, 22, kPadded, 3, Plane::kSource);
    const Plane c(40, 11, kMisaligned, 4, Plane::kSource);
    forEachBinding([&](Binding b) {
        Plane iy(4 * 38, 23, kU32Layouts[1], 1), icb(4 * 19, 12, kU32Layouts[2], 2), icr(4 * 19, 12, kPacked, 3);
        nrkIntegrateImageYCbCr420PseudoPlanaru8(y.data(), c.data(), 37, 22, y.stride(), c.stride(), u32(iy),
                                                u32(icb), u32(icr), iy.stride(), icb.stride(), icr.stride());
        EXPECT_EQ(payload32(iy), definition(y, 0, 0, 37, 22, false)) << nameOf(b);
        EXPECT_EQ(payload32(icb), definition(c, 0, 0, 18, 11, false, 2, 0)) << nameOf(b);
        EXPECT_EQ(payload32(icr), definition(c, 0, 0, 18, 11, false, 2, 1)) << nameOf(b);
    });
}

// Rows 1.5 GiB apart: row 4 starts 6 GiB in. Row r holds r + 1, so
// I[y][x] = x * y (y + 1) / 2.
TEST(IntegralLargeImage, RowsBeyondFourGiB)
{
    const size_t stride = size_t{3} << 29;
    const SparseBlock block(4 * stride + 4096);
    if (!block.data()) GTEST_SKIP() << "no 6 GiB sparse mapping here";
    for (size_t r = 0; r < 5; ++r) std::memset(block.data() + r * stride, static_cast<int>(r + 1), 16);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Plane dst(4 * 17, 6, kU32Layouts[1], 1);
        nrkIntegrateImageu8_v2(block.data(), 16, 5, static_cast<uint32_t>(stride), u32(dst), dst.stride());
        for (uint32_t y = 0; y <= 5; ++y)
            for (uint32_t x = 0; x <= 16; ++x) ASSERT_EQ(u32Row(dst, y)[x], x * y * (y + 1) / 2) << x << "," << y;

        // The patch of rows 3 and 4 (values 4 and 5), columns 4..11, starts
        // 4.5 GiB in.
        U32 s(9 * 3, 0), q(9 * 3, 0);
        EXPECT_EQ(nrkIntegratePatchu8_v3(block.data(), 16, 5, static_cast<uint32_t>(stride), 4, 3, 8, 2, s.data(), 0,
                                         q.data(), 0),
                  NORLAK_SUCCESS);
        EXPECT_EQ(s.back(), 8u * (4 + 5));
        EXPECT_EQ(q.back(), 8u * (16 + 25));
    });
}

// ---- Refusals: patches outside the image, refused scratch memory -------------------

namespace {

struct PatchCase {
    const char* name;
    int64_t x, y;
    uint32_t w, h;
};

// A 20x10 image.
const PatchCase kOutside[] = {
    {"empty width", 0, 0, 0, 4},        {"empty height", 0, 0, 4, 0},      {"past the right edge", 17, 0, 4, 4},
    {"past the bottom edge", 0, 7, 4, 4}, {"negative x", -1, 0, 4, 4},     {"negative y", 0, -2, 4, 4},
    {"wider than the image", 0, 0, 21, 1}, {"x wrapping 32 bits", 0xFFFFFFF0, 0, 32, 1},
};

} // namespace

TEST(IntegralRefusal, PatchOutsideTheImageWritesNothing)
{
    const Plane src(20, 10, kPadded, 5, Plane::kSource);
    LogCapture log;
    forEachBinding([&](Binding b) {
        for (const PatchCase& c : kOutside) {
            SCOPED_TRACE(std::string(nameOf(b)) + " " + c.name);
            Plane d1(4 * 24, 12, kU32Layouts[1], 1), d2(4 * 24, 12, kU32Layouts[2], 2);
            const std::vector<uint8_t> before1 = payloadOf(d1), before2 = payloadOf(d2);
            log.clear();
            if (c.x >= 0 && c.y >= 0) {
                EXPECT_EQ(nrkIntegratePatchu8_v3(src.data(), 20, 10, src.stride(), static_cast<uint32_t>(c.x),
                                                 static_cast<uint32_t>(c.y), c.w, c.h, u32(d1), d1.stride(), u32(d2),
                                                 d2.stride()),
                          NORLAK_EBADPARAM);
            }
            if (c.x <= INT32_MAX) {
                nrkIntegratePatchu8_v2(src.data(), 20, 10, src.stride(), static_cast<int32_t>(c.x),
                                       static_cast<int32_t>(c.y), c.w, c.h, u32(d1), u32(d2));
                EXPECT_EQ(log.messages(nrk::kTagLib).size(), 1u);
            }
            EXPECT_EQ(payloadOf(d1), before1);
            EXPECT_EQ(payloadOf(d2), before2);
            EXPECT_EQ(d1.guardReport() + d2.guardReport(), "");
        }
    });
}

TEST(IntegralRefusal, FixedPatchOutsideTheImageWritesNothing)
{
    const Plane src(20, 19, kPacked, 6, Plane::kSource);
    LogCapture log;
    struct Case {
        int32_t x, y;
    };
    forEachBinding([&](Binding b) {
        for (uint32_t n : {12u, 18u})
            for (const Case& c : {Case{-1, 0}, Case{0, -1}, Case{int32_t(21 - n), 0}, Case{0, int32_t(20 - n)},
                                  Case{INT32_MAX, 0}}) {
                SCOPED_TRACE(std::string(nameOf(b)) + " " + std::to_string(n) + " at " + std::to_string(c.x) + "," +
                             std::to_string(c.y));
                U32 s(361, 0x5A5A5A5A), q(361, 0x5A5A5A5A);
                log.clear();
                (n == 12 ? nrkIntegratePatch12x12u8_v2 : nrkIntegratePatch18x18u8_v2)(src.data(), 20, 19, 20, c.x,
                                                                                      c.y, s.data(), q.data());
                if (b == Binding::Neon)
                    (n == 12 ? nrkIntegratePatch12x12u8V : nrkIntegratePatch18x18u8V)(src.data(), 20, 19, c.x, c.y,
                                                                                      s.data(), q.data());
                EXPECT_EQ(s, U32(361, 0x5A5A5A5A));
                EXPECT_EQ(q, U32(361, 0x5A5A5A5A));
                EXPECT_EQ(log.messages(nrk::kTagLib).size(), b == Binding::Neon ? 2u : 1u);
            }
    });
}

// The refusal record names the entry called: a first version runs the
// member of its second and must not be named after it.
TEST(IntegralRefusal, TheRecordNamesTheEntryCalled)
{
    static uint8_t image[83 * 61];
    static uint32_t s[19 * 19], q[19 * 19];
    const struct {
        const char* entry;
        const char* size;
        std::function<void()> call;
    } cases[] = {
        {"nrkIntegratePatchu8", "10x10", [] { nrkIntegratePatchu8(image, 83, 61, 80, 0, 10, 10, s, q); }},
        {"nrkIntegratePatchu8_v2", "10x10", [] { nrkIntegratePatchu8_v2(image, 83, 61, 0, 80, 0, 10, 10, s, q); }},
        {"nrkIntegratePatch12x12u8", "12x12", [] { nrkIntegratePatch12x12u8(image, 83, 61, 80, 0, s, q); }},
        {"nrkIntegratePatch12x12u8_v2", "12x12", [] { nrkIntegratePatch12x12u8_v2(image, 83, 61, 83, 80, 0, s, q); }},
        {"nrkIntegratePatch18x18u8", "18x18", [] { nrkIntegratePatch18x18u8(image, 83, 61, 80, 0, s, q); }},
        {"nrkIntegratePatch18x18u8_v2", "18x18", [] { nrkIntegratePatch18x18u8_v2(image, 83, 61, 0, 80, 0, s, q); }},
    };
    forEachBinding([&](Binding b) {
        for (const auto& c : cases) {
            LogCapture log;
            c.call();
            EXPECT_EQ(log.messages(nrk::kTagLib),
                      std::vector<std::string>{std::string(c.entry) + ": the " + c.size +
                                               " patch at (80, 0) does not lie inside the 83x61 image\n"})
                << nameOf(b);
        }
    });
}

namespace {

int g_obtained = 0, g_released = 0, g_refuseAt = 0;

void* refusingScratch(uint32_t bytes, uint32_t alignment)
{
    if (++g_obtained == g_refuseAt) return nullptr;
    void* p = nullptr;
    return posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, bytes ? bytes : 1) == 0 ? p
                                                                                                            : nullptr;
}

void countingRelease(void* p)
{
    ++g_released;
    std::free(p);
}

// Scratch service that refuses its n-th request while alive.
class RefuseScratch {
  public:
    explicit RefuseScratch(int n) : obtain_(nrkGetScratchBufferAligned_), release_(nrkReleaseScratchBuffer_)
    {
        g_obtained = g_released = 0;
        g_refuseAt = n;
        nrkGetScratchBufferAligned_ = refusingScratch;
        nrkReleaseScratchBuffer_ = countingRelease;
    }
    ~RefuseScratch()
    {
        nrkGetScratchBufferAligned_ = obtain_;
        nrkReleaseScratchBuffer_ = release_;
    }

  private:
    pfnnrkGetScratchBufferAligned obtain_;
    pfnnrkReleaseScratchBuffer release_;
};

} // namespace

TEST(IntegralRefusal, SixtyFourBitFormReportsRefusedScratchAndReleasesWhatItGot)
{
    const Plane src(19, 9, kPadded, 8, Plane::kSource);
    LogCapture log;
    forEachBinding([&](Binding b) {
        for (int refuse : {1, 2, 0}) {
            SCOPED_TRACE(std::string(nameOf(b)) + " refusing request " + std::to_string(refuse));
            Plane sums(4 * 19, 9, kU32Layouts[1], 1), squares(8 * 19, 9, kU64Layouts[1], 2);
            const std::vector<uint8_t> before1 = payloadOf(sums), before2 = payloadOf(squares);
            log.clear();
            {
                RefuseScratch scratch(refuse);
                nrkIntegrateImageu8u64(src.data(), 19, 9, src.stride(), u32(sums), u64(squares), sums.stride(),
                                       squares.stride());
                EXPECT_EQ(g_released, refuse == 0 ? 2 : refuse - 1);
            }
            if (refuse) {
                EXPECT_EQ(payloadOf(sums), before1);
                EXPECT_EQ(payloadOf(squares), before2);
                ASSERT_EQ(log.messages(nrk::kTagLib).size(), 1u);
                EXPECT_NE(log.messages(nrk::kTagLib)[0].find("nrkIntegrateImageu8u64"), std::string::npos);
            } else {
                EXPECT_TRUE(log.messages(nrk::kTagLib).empty());
                EXPECT_EQ(u32Row(sums, 8).back(), definition(src, 0, 0, 19, 9, false).back());
            }
        }
    });
}

// ---- Foreground search -----------------------------------------------------------------

namespace {

// A YCbCr 4:2:0 frame with its bordered integrals.
struct Frame {
    uint32_t w, h;
    std::vector<uint8_t> y, c;
    U32 iy, icb, icr;

    Frame(uint32_t width, uint32_t height, uint8_t luma, uint8_t chroma)
        : w(width), h(height), y(size_t{width} * height, luma), c(size_t{width} * (height / 2), chroma)
    {
    }
    void lumaSquare(uint32_t x0, uint32_t y0, uint32_t side, uint8_t v)
    {
        for (uint32_t r = y0; r < y0 + side; ++r)
            for (uint32_t x = x0; x < x0 + side; ++x) y[size_t{r} * w + x] = v;
    }
    // Cb of chroma pairs x0..x0+side-1 of chroma rows y0..y0+side-1.
    void cbSquare(uint32_t x0, uint32_t y0, uint32_t side, uint8_t v)
    {
        for (uint32_t r = y0; r < y0 + side; ++r)
            for (uint32_t x = x0; x < x0 + side; ++x) c[size_t{r} * w + 2 * x] = v;
    }
    Frame& integrate()
    {
        iy.assign(size_t{w + 1} * (h + 1), 0);
        icb.assign(size_t{w / 2 + 1} * (h / 2 + 1), 0);
        icr = icb;
        nrkIntegrateImageYCbCr420PseudoPlanaru8(y.data(), c.data(), w, h, w, w, iy.data(), icb.data(), icr.data(),
                                                4 * (w + 1), 4 * (w / 2 + 1), 4 * (w / 2 + 1));
        return *this;
    }
};

// The mask (guarded, initially random) after a search of fg against bg.
Plane foreground(const Frame& bg, const Frame& fg, uint32_t outW, uint32_t outH, float threshold)
{
    Plane mask(outW, outH, {7, 0, "padded+7"}, 99);
    nrkFindForegroundIntegrateImageYCbCr420u32(bg.iy.data(), bg.icb.data(), bg.icr.data(), fg.iy.data(),
                                               fg.icb.data(), fg.icr.data(), bg.w, bg.h, 4 * (bg.w + 1),
                                               4 * (bg.w / 2 + 1), 4 * (bg.w / 2 + 1), mask.data(), outW, outH,
                                               mask.stride(), threshold);
    EXPECT_EQ(mask.guardReport(), "");
    return mask;
}

// A mask with 255 on cells x0..x1 x y0..y1 (inclusive) and 0 elsewhere.
std::vector<uint8_t> cells(uint32_t outW, uint32_t outH, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    std::vector<uint8_t> m(size_t{outW} * outH, 0);
    for (uint32_t r = y0; r <= y1; ++r)
        for (uint32_t x = x0; x <= x1; ++x) m[size_t{r} * outW + x] = 255;
    return m;
}

} // namespace

// 128x128 frames, 16x16 cells of 8x8 pixels, threshold 1: per level s the
// luma threshold is 64 s and the chroma threshold 16 s. A 32x32 square that
// differs by 200 in luma (or by 72 in Cb) over luma [48, 80) cannot be
// matched by any background block whose sum overlaps it (every background
// sum is the same), so it is left as cells 6..9 after the finer levels
// cleared the coarse blocks around it.
TEST(IntegralForeground, ADifferingSquareEndsAsItsCells)
{
    const Frame bg = Frame(128, 128, 0, 128).integrate();
    Frame luma(128, 128, 0, 128), chroma(128, 128, 0, 128);
    luma.lumaSquare(48, 48, 32, 200);
    chroma.cbSquare(24, 24, 16, 200);
    for (Frame* fg : {&luma, &chroma}) {
        fg->integrate();
        EXPECT_EQ(payloadOf(foreground(bg, *fg, 16, 16, 1.0f)), cells(16, 16, 6, 9, 6, 9));
    }
}

// Identical frames match at their own position (TC >= 1 at every level);
// content moved 4 pixels right is found by the finest level's search.
TEST(IntegralForeground, IdenticalAndSlightlyMovedFramesGiveAnEmptyMask)
{
    Frame bg(128, 128, 0, 128), moved(128, 128, 0, 128);
    for (uint32_t i = 0; i < bg.y.size(); ++i) bg.y[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    for (uint32_t i = 0; i < bg.c.size(); ++i) bg.c[i] = static_cast<uint8_t>((i * 40503u) >> 8);
    bg.integrate();
    EXPECT_EQ(payloadOf(foreground(bg, bg, 16, 16, 1.0f)), cells(16, 16, 1, 0, 1, 0));

    Frame square(128, 128, 0, 128);
    square.lumaSquare(48, 48, 32, 200);
    square.integrate();
    moved.lumaSquare(52, 48, 32, 200);
    moved.integrate();
    EXPECT_EQ(payloadOf(foreground(square, moved, 16, 16, 1.0f)), cells(16, 16, 1, 0, 1, 0));
}

// Thresholds the conversion saturates: 0, negative and NaN match nothing
// (interior cells 255, the finest level's two-cell border 0); infinity
// matches everything.
TEST(IntegralForeground, ThresholdsSaturateAsTheHardwareConverts)
{
    const Frame f = Frame(128, 128, 90, 128).integrate();
    for (float t : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(payloadOf(foreground(f, f, 16, 16, t)), cells(16, 16, 2, 13, 2, 13)) << t;
    EXPECT_EQ(payloadOf(foreground(f, f, 16, 16, std::numeric_limits<float>::infinity())),
              cells(16, 16, 1, 0, 1, 0));
}

// TY = floor(cell area x threshold x s^2) / s from the exact product: cells
// of 5x2 (area 10) in a 40x16 frame, cell (4, 4) d grey levels off in luma
// and its right neighbour far off, so the coarser levels leave (4, 4) to the
// finest, where it matches exactly when d < TY. With threshold 0.7f
// (0.699999988) TY is floor(6.99999988) = 6: a float product rounded to 7.
TEST(IntegralForeground, LevelThresholdIsTheFloorOfTheExactProduct)
{
    struct Case {
        float threshold;
        uint32_t d;
        uint8_t cell;
    };
    const Case cases[] = {{0.7f, 6, 255}, {0.7f, 5, 0},   {0.69f, 6, 255}, {0.71f, 6, 0},
                          {0.5f, 5, 255}, {0.5f, 4, 0},   {0.4f, 4, 255},  {0.4f, 3, 0}};
    const Frame bg = Frame(40, 16, 0, 128).integrate();
    for (const Case& c : cases) {
        Frame fg(40, 16, 0, 128);
        for (uint32_t i = 0; i < c.d; ++i) fg.y[(8 + i / 5) * 40 + 20 + i % 5] = 1;
        for (uint32_t r = 8; r < 10; ++r)
            for (uint32_t x = 25; x < 30; ++x) fg.y[r * 40 + x] = 255;
        const std::vector<uint8_t> mask = payloadOf(foreground(bg, fg.integrate(), 8, 8, c.threshold));
        EXPECT_EQ(mask[4 * 8 + 4], c.cell) << "threshold " << c.threshold << " d " << c.d;
        EXPECT_EQ(mask[4 * 8 + 5], 255) << "threshold " << c.threshold << " d " << c.d;
    }
}

// Every block differs. 144x144 over 18x18 cells: the 4x4-cell grid covers
// cells 0..15 only, so cells 16 and 17 stay 0; 128x24 over 16x3: the
// coarsest level does not fit and the finer ones only revisit, so the
// mask stays 0; 100x60 over 40x25 (cells of 2x2 whose grids reach past the
// mask): blocks are clipped, and the finest level's border is 0.
TEST(IntegralForeground, GridsSmallerOrLargerThanTheMask)
{
    struct Case {
        uint32_t w, h, outW, outH;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {{144, 144, 18, 18, cells(18, 18, 2, 15, 2, 15)},
                          {128, 24, 16, 3, cells(16, 3, 1, 0, 1, 0)},
                          {100, 60, 40, 25, cells(40, 25, 2, 39, 2, 24)}};
    for (const Case& c : cases) {
        const Frame bg = Frame(c.w, c.h, 0, 128).integrate();
        const Frame fg = Frame(c.w, c.h, 255, 128).integrate();
        EXPECT_EQ(payloadOf(foreground(bg, fg, c.outW, c.outH, 1.0f)), c.expected)
            << c.w << "x" << c.h << " over " << c.outW << "x" << c.outH;
    }

    // A mask larger than the frame (which the entry refuses) would make
    // cells of size 0: the member itself writes nothing.
    const Frame f = Frame(16, 16, 0, 128).integrate();
    Plane mask(17, 4, kPadded, 3);
    const std::vector<uint8_t> before = payloadOf(mask);
    nrkFuncTable.nrkFindForegroundIntegrateImageYCbCr420u32_[NRK_IMPL_C](
        f.iy.data(), f.icb.data(), f.icr.data(), f.iy.data(), f.icb.data(), f.icr.data(), 16, 16, 68, 36, 36,
        mask.data(), 17, 4, mask.stride(), 1.0f);
    EXPECT_EQ(payloadOf(mask), before);
}

// ---- OpenCV's integral as a peer ---------------------------------------------------------

#if NORLAK_HAVE_OPENCV
namespace {

cv::Mat matOf(const Plane& p, uint32_t w, uint32_t h, int type = CV_8UC1)
{
    return cv::Mat(static_cast<int>(h), static_cast<int>(w), type, const_cast<uint8_t*>(p.data()), p.stride());
}

U32 u32Of(const cv::Mat& m)
{
    U32 v;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) v.push_back(static_cast<uint32_t>(m.at<int32_t>(r, c)));
    return v;
}

U64 u64Of(const cv::Mat& m)
{
    U64 v;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) v.push_back(static_cast<uint64_t>(m.at<double>(r, c)));
    return v;
}

} // namespace

TEST(IntegralOpenCV, MatchesIntegralExactly)
{
    const uint32_t w = 101, h = 37;
    const Plane src(w, h, kPadded, 21, Plane::kSource);
    cv::Mat sum, sqsum;
    cv::integral(matOf(src, w, h), sum, sqsum, CV_32S, CV_64F);
    const cv::Rect inner(1, 1, static_cast<int>(w), static_cast<int>(h));
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Plane dst(4 * (w + 1), h + 1, kU32Layouts[1], 1);
        nrkIntegrateImageu8_v2(src.data(), w, h, src.stride(), u32(dst), dst.stride());
        EXPECT_EQ(payload32(dst), u32Of(sum));

        // The unbordered form is the (1, 1) crop.
        Plane s(4 * w, h, kPacked, 2), q(8 * w, h, kU64Layouts[2], 3);
        nrkIntegrateImageu8u64(src.data(), w, h, src.stride(), u32(s), u64(q), s.stride(), q.stride());
        EXPECT_EQ(payload32(s), u32Of(sum(inner)));
        U64 squares;
        for (size_t r = 0; r < h; ++r) {
            const U64 row = u64Row(q, r);
            squares.insert(squares.end(), row.begin(), row.end());
        }
        EXPECT_EQ(squares, u64Of(sqsum(inner)));

        // A patch: the integral of its region of interest.
        cv::Mat psum, psq;
        cv::integral(matOf(src, w, h)(cv::Rect(30, 5, 45, 29)), psum, psq, CV_32S, CV_64F);
        Plane p1(4 * 46, 30, kU32Layouts[2], 4), p2(4 * 46, 30, kPacked, 5);
        nrkIntegratePatchu8_v3(src.data(), w, h, src.stride(), 30, 5, 45, 29, u32(p1), p1.stride(), u32(p2),
                               p2.stride());
        EXPECT_EQ(payload32(p1), u32Of(psum));
        U32 sq32;
        for (uint64_t v : u64Of(psq)) sq32.push_back(static_cast<uint32_t>(v));
        EXPECT_EQ(payload32(p2), sq32);

        // 18x18: rows and columns 1 on.
        cv::Mat fsum, fsq;
        cv::integral(matOf(src, w, h)(cv::Rect(60, 11, 18, 18)), fsum, fsq, CV_32S, CV_64F);
        U32 t(19 * 19, 0), t2(19 * 19, 0);
        nrkIntegratePatch18x18u8_v2(src.data(), w, h, src.stride(), 60, 11, t.data(), t2.data());
        EXPECT_EQ(t, u32Of(fsum));
    });
}

TEST(IntegralOpenCV, YCbCrPlanesMatchIntegralOfEachPlane)
{
    const uint32_t w = 66, h = 31;
    const Plane y(w, h, kMisaligned, 1, Plane::kSource), c(w, h / 2, kPadded, 2, Plane::kSource);
    cv::Mat sy, planes[2], scb, scr;
    cv::integral(matOf(y, w, h), sy, CV_32S);
    cv::split(matOf(c, w / 2, h / 2, CV_8UC2), planes);
    cv::integral(planes[0], scb, CV_32S);
    cv::integral(planes[1], scr, CV_32S);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Plane iy(4 * (w + 1), h + 1, kPacked, 1), icb(4 * (w / 2 + 1), h / 2 + 1, kU32Layouts[1], 2),
            icr(4 * (w / 2 + 1), h / 2 + 1, kU32Layouts[2], 3);
        nrkIntegrateImageYCbCr420PseudoPlanaru8(y.data(), c.data(), w, h, y.stride(), c.stride(), u32(iy), u32(icb),
                                                u32(icr), iy.stride(), icb.stride(), icr.stride());
        EXPECT_EQ(payload32(iy), u32Of(sy));
        EXPECT_EQ(payload32(icb), u32Of(scb));
        EXPECT_EQ(payload32(icr), u32Of(scr));
    });
}
#endif
