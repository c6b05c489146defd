// Polyphase up-scaling (planar and interleaved) and M/N box down-scaling
// (planar over its helper core, interleaved). Hand-computed fixtures and
// the stated values, per-pixel transcriptions of the formulas as
// references, C against NEON on awkward sizes and strides with guard bytes,
// the members' own refusals (oversized sources, refused or oversized
// scratch), rows beyond 4 GiB, and OpenCV's area resize as a peer of the
// planar box means.
#include "common/norlakHelper.h"
#include "cpu/norlakScaleDownMN.h"
#include "cpu/norlakScaleUpPoly.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Rows = std::vector<std::vector<uint8_t>>;

Rows payload(const Plane& p)
{
    Rows r;
    for (size_t y = 0; y < p.rows(); ++y) r.push_back(rowOf(p, y));
    return r;
}

Rows randomRows(size_t rowBytes, size_t h, uint32_t seed) { return payload(Plane(rowBytes, h, kPacked, seed)); }

Rows constantRows(size_t rowBytes, size_t h, uint8_t v) { return Rows(h, std::vector<uint8_t>(rowBytes, v)); }

// A source and what it scales to at dw x dh.
struct Fixture {
    const char* name;
    Rows src;
    uint32_t dw, dh;
    Rows expected;
};

int64_t floorDiv(int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }

using Entry = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

// One call of an entry on a padded copy of src (widths in pixels of
// `channels` bytes) into a guarded, padded destination.
Rows run(Entry entry, const Rows& src, uint32_t channels, uint32_t dw, uint32_t dh, Layout layout = kPadded)
{
    const Plane s = planeOf(src, layout);
    Plane d(size_t{dw} * channels, dh, layout, 99);
    entry(s.data(), static_cast<uint32_t>(src[0].size() / channels), static_cast<uint32_t>(src.size()), s.stride(),
          d.data(), dw, dh, d.stride());
    EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
    return payload(d);
}

Entry polyEntry(uint32_t channels) { return channels == 1 ? nrkScaleUpPolyu8 : nrkScaleUpPolyInterleaveu8; }

// ---- Polyphase: a per-pixel transcription of the formulas ----------------------------------

// The filter table as written down: rows 0 to 16, rows 17 to 31 mirrored.
const int kFilterRows[17][4] = {
    {0, 512, 0, 0},       {-7, 511, 8, 0},      {-14, 507, 19, 0},  {-19, 501, 32, -2}, {-24, 493, 46, -3},
    {-28, 483, 62, -5},   {-31, 472, 78, -7},   {-34, 459, 96, -9}, {-36, 444, 116, -12}, {-37, 428, 135, -14},
    {-37, 410, 156, -17}, {-37, 391, 177, -19}, {-37, 372, 199, -22}, {-36, 352, 221, -25}, {-35, 331, 243, -27},
    {-33, 309, 265, -29}, {-32, 288, 288, -32},
};
int tapOf(int64_t row, int j) { return row <= 16 ? kFilterRows[row][j] : kFilterRows[32 - row][3 - j]; }

int64_t rowOfPosition(int64_t a) { return (floorDiv(a, 4096) + (floorDiv(a, 2048) & 1)) & 31; }
int64_t elementOfPosition(int64_t a, bool first, bool belowZeroRule)
{
    if (first) return 0;
    if (a < 0 && belowZeroRule) return floorDiv(a, 131072) + 1;
    return floorDiv(floorDiv(a, 2048) + 1, 64);
}
int64_t rounded(int64_t s) { return std::clamp<int64_t>(floorDiv(floorDiv(s, 256) + 1, 2), 0, 255); }

Rows polyReference(const Rows& src, uint32_t channels, uint32_t dw, uint32_t dh)
{
    const int64_t w = static_cast<int64_t>(src[0].size() / channels), h = static_cast<int64_t>(src.size());
    const uint32_t hStep = (static_cast<uint32_t>(w) << 17) / dw, vStep = (static_cast<uint32_t>(h) << 17) / dh;
    const int64_t hInit = (int64_t{hStep} + 0x20000) / 2;
    const int64_t vInit = channels == 1 ? (int64_t{vStep} + 0x20000) / 2
                                        : floorDiv(int64_t{vStep} + (int64_t{vStep} + 0x20000) / 2 - 0x20800, 2);
    Rows out(dh, std::vector<uint8_t>(size_t{dw} * channels));
    std::vector<int64_t> filtered(static_cast<size_t>(w));
    for (int64_t y = 0; y < dh; ++y) {
        const int64_t ay = vInit + y * vStep;
        const int64_t ny = elementOfPosition(ay, y == 0, true), ky = rowOfPosition(ay);
        for (uint32_t c = 0; c < channels; ++c) {
            for (int64_t x = 0; x < w; ++x) {
                int64_t s = 0;
                for (int j = 0; j < 4; ++j) s += tapOf(ky, j) * src[std::clamp<int64_t>(ny - 2 + j, 0, h - 1)][x * channels + c];
                filtered[x] = rounded(s);
            }
            for (int64_t x = 0; x < dw; ++x) {
                const int64_t ax = hInit + x * hStep;
                const int64_t nx = elementOfPosition(ax, x == 0, false), kx = rowOfPosition(ax);
                int64_t s = 0;
                for (int j = 0; j < 4; ++j) s += tapOf(kx, j) * filtered[std::clamp<int64_t>(nx + j - 2, 0, w - 1)];
                out[y][x * channels + c] = static_cast<uint8_t>(rounded(s));
            }
        }
    }
    return out;
}

// The table is the a = -0.5 cubic at 1/32 pixel: every row sums to 512 and
// lies within 1 of 512 times the kernel.
TEST(ScaleUpPoly, FilterTableIsTheHalfCubic)
{
    const auto cubic = [](double d) {
        d = std::abs(d);
        return d <= 1 ? 1.5 * d * d * d - 2.5 * d * d + 1 : (d < 2 ? -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2 : 0);
    };
    for (int k = 0; k < 32; ++k) {
        const double t = k / 32.0;
        const double offsets[4] = {1 + t, t, 1 - t, 2 - t};
        int sum = 0;
        for (int j = 0; j < 4; ++j) {
            sum += tapOf(k, j);
            EXPECT_NEAR(tapOf(k, j), 512 * cubic(offsets[j]), 1.0) << "row " << k << " tap " << j;
        }
        EXPECT_EQ(sum, 512) << "row " << k;
    }
}

TEST(ScaleUpPoly, StatedValues)
{
    const struct {
        const char* name;
        uint32_t channels;
        Rows src;
        uint32_t dw, dh;
        Rows expected;
    } fixtures[] = {
        // Doubling: pixel 0 is row 24 on p0, p0, p0, p1 (548*p0 - 36*p1),
        // pixel 1 row 8 from element 1 (408*p0 + 104*p1), then the mirror
        // images; ((s >> 8) + 1) >> 1.
        {"2 to 4 across", 1, {{100, 200}}, 4, 1, {{93, 120, 180, 207}}},
        // The same weights down the columns (93, 120, 180, 207 and the
        // reverse), then across each row.
        {"2x2 to 4x4",
         1,
         {{100, 200}, {200, 100}},
         4,
         4,
         {{85, 116, 184, 215}, {116, 132, 168, 184}, {184, 168, 132, 116}, {215, 184, 116, 85}}},
        // Two channels filtered apart; the second overshoots its 255 to 0
        // step: 548*255 -> 273 and -36*255 -> -18, clamped.
        {"interleaved 2 to 4", 2, {{100, 255, 200, 0}}, 4, 1, {{93, 255, 120, 203, 180, 52, 207, 0}}},
        {"equal sizes", 1, randomRows(7, 5, 3), 7, 5, randomRows(7, 5, 3)},
        // The interleaved vertical phase starts half a line up, at 0xFC00
        // for equal heights: row 16 on lines 0, 0, 0, 1 (544*r0 - 32*r1),
        // then row 16 on lines 0, 0, 1, 1 (the mean).
        {"interleaved equal sizes", 2, {{10, 200}, {40, 0}}, 1, 2, {{8, 213}, {25, 100}}},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        forEachBinding([&](Binding) { EXPECT_EQ(run(polyEntry(f.channels), f.src, f.channels, f.dw, f.dh), f.expected); });
    }
}

// Every row of taps sums to 512: a constant image stays constant.
TEST(ScaleUpPoly, ConstantImageStaysConstant)
{
    for (uint8_t v : {0, 1, 128, 254, 255})
        for (uint32_t channels : {1u, 2u})
            forEachBinding([&](Binding) {
                EXPECT_EQ(run(polyEntry(channels), constantRows(7 * channels, 5, v), channels, 37, 23, kMisaligned),
                          constantRows(37 * channels, 23, v))
                    << int(v) << " channels " << channels;
            });
}

// Ratios from identity to 1:17; the interleaved vertical phase starts
// below zero from about 1:3 on (its top rows take element 0); 640 to 641
// reads one element past what the last column's position alone would
// extend.
TEST(ScaleUpPoly, MatchesPerPixelReference)
{
    const struct {
        uint32_t w, h, dw, dh;
    } cases[] = {{2, 2, 4, 4},     {7, 5, 16, 11},   {16, 3, 17, 3},  {3, 7, 50, 61},
                 {33, 17, 100, 40}, {640, 1, 641, 2}, {1, 1, 3, 3},    {5, 9, 5, 90},
                 {20, 4, 21, 68},  {9, 2, 31, 5}};
    for (const auto& c : cases)
        for (uint32_t channels : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.dw) + "x" +
                         std::to_string(c.dh) + ", channels " + std::to_string(channels));
            const Rows src = randomRows(size_t{c.w} * channels, c.h, c.w * 31 + c.dh);
            const Rows expected = polyReference(src, channels, c.dw, c.dh);
            forEachBinding([&](Binding) { EXPECT_EQ(run(polyEntry(channels), src, channels, c.dw, c.dh), expected); });
        }
}

// ---- Polyphase: the rule as the entries' comments state it --------------------------------

// Weights of the fraction t = t32 / 32 for the taps at i - 1 .. i + 2: 512
// times the a = -0.5 kernel at 1 + t, t, 1 - t, 2 - t (exact in double for
// these t), truncated toward zero, the nearer of the taps at i and i + 1
// taking what makes 512.
std::array<int64_t, 4> statedWeights(int64_t t32)
{
    const auto kernel = [](double d) {
        return d <= 1 ? 1.5 * d * d * d - 2.5 * d * d + 1 : (d < 2 ? -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2 : 0.0);
    };
    const double t = double(t32) / 32;
    const double d[4] = {1 + t, t, 1 - t, 2 - t};
    std::array<int64_t, 4> w;
    for (int j = 0; j < 4; ++j) w[size_t(j)] = static_cast<int64_t>(std::trunc(512 * kernel(d[j])));
    const size_t nearer = t32 <= 16 ? 1 : 2;
    w[nearer] = 512;
    for (size_t j = 0; j < 4; ++j)
        if (j != nearer) w[nearer] -= w[j];
    return w;
}

// Where destination pixel (line) j samples the source: the first of its
// four source indices and its fraction in 1/32. A = (S + 2^17) / 2 + j S,
// S = src 2^17 / dst; x = A / 2^17 - 1 rounded half up to 1/32. The
// interleaved rows start at ((S + (S + 2^17) / 2 - 2^17 - 2^11) >> 1), and
// a negative A takes lines 0, 0, 0, 1.
struct Sample {
    int64_t first, t32;
};
Sample statedSample(uint32_t src, uint32_t dst, int64_t j, bool chromaRows)
{
    const int64_t s = (int64_t{src} << 17) / dst;
    const int64_t a = (chromaRows ? floorDiv(s + (s + 0x20000) / 2 - 0x20000 - 0x800, 2) : (s + 0x20000) / 2) + j * s;
    const int64_t r = floorDiv(a + 2048, 4096); // x + 1 in 1/32
    const int64_t t32 = r - 32 * floorDiv(r, 32);
    if (a < 0) return {-2, t32}; // lines -2 .. 1, clamped: 0, 0, 0, 1
    return {floorDiv(r, 32) - 1 - 1, t32};
}

Rows statedPoly(const Rows& src, uint32_t channels, uint32_t dw, uint32_t dh)
{
    const int64_t w = int64_t(src[0].size() / channels), h = int64_t(src.size());
    auto filter = [](const std::array<int64_t, 4>& wt, auto pixel) {
        int64_t s = 0;
        for (int k = 0; k < 4; ++k) s += wt[size_t(k)] * pixel(k);
        return std::clamp<int64_t>(floorDiv(s + 256, 512), 0, 255);
    };
    Rows out(dh, std::vector<uint8_t>(size_t{dw} * channels));
    for (uint32_t y = 0; y < dh; ++y) {
        const Sample sy = statedSample(uint32_t(h), dh, y, channels == 2);
        const auto wy = statedWeights(sy.t32);
        for (uint32_t c = 0; c < channels; ++c) {
            std::vector<int64_t> column(static_cast<size_t>(w)); // the columns filtered into bytes
            for (int64_t x = 0; x < w; ++x)
                column[size_t(x)] = filter(wy, [&](int k) {
                    return int64_t{src[size_t(std::clamp<int64_t>(sy.first + k, 0, h - 1))][size_t(x * channels + c)]};
                });
            for (uint32_t x = 0; x < dw; ++x) {
                const Sample sx = statedSample(uint32_t(w), dw, x, false);
                out[y][x * channels + c] = uint8_t(filter(statedWeights(sx.t32), [&](int k) {
                    return column[size_t(std::clamp<int64_t>(sx.first + k, 0, w - 1))];
                }));
            }
        }
    }
    return out;
}

// A scene: soft shading, a sharp bright block and a dark bar (overshoot at
// both ends of the range) and a little noise.
Rows sceneRows(size_t rowBytes, size_t h, uint32_t seed)
{
    Rows r = randomRows(rowBytes, h, seed);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < rowBytes; ++x) {
            int v = int(110 + 70 * std::sin(0.35 * double(x)) * std::cos(0.2 * double(y))) + r[y][x] % 9;
            if (x > rowBytes / 3 && x < rowBytes / 2 && y > h / 4 && y < h / 2) v = 250;
            if (x % 17 == 5) v = 3;
            r[y][x] = uint8_t(std::clamp(v, 0, 255));
        }
    return r;
}

// The weights of every fraction are the library's table; planar and
// interleaved results are the stated rule's on scenes and noise, from
// identity to beyond 1:3 (where the interleaved rows start below zero).
TEST(ScaleUpPoly, FollowsTheStatedRuleUnderBothBindings)
{
    for (int64_t k = 0; k < 32; ++k) {
        const auto w = statedWeights(k);
        for (size_t j = 0; j < 4; ++j)
            EXPECT_EQ(w[j], nrk::poly::polyphase_filters[k][j]) << "row " << k << " tap " << j;
    }
    const struct {
        uint32_t w, h, dw, dh;
    } cases[] = {{64, 48, 96, 72}, {64, 48, 128, 96}, {13, 9, 40, 23},
                 {7, 5, 50, 40},   {16, 11, 16, 11},  {30, 2, 31, 9}};
    for (const auto& c : cases)
        for (uint32_t channels : {1u, 2u})
            for (bool scene : {true, false}) {
                SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.dw) + "x" +
                             std::to_string(c.dh) + ", channels " + std::to_string(channels) +
                             (scene ? ", scene" : ", noise"));
                const Rows src = scene ? sceneRows(size_t{c.w} * channels, c.h, c.w + c.dw)
                                       : randomRows(size_t{c.w} * channels, c.h, c.h + c.dh);
                const Rows expected = statedPoly(src, channels, c.dw, c.dh);
                forEachBinding([&](Binding) {
                    EXPECT_EQ(run(polyEntry(channels), src, channels, c.dw, c.dh, kMisaligned), expected);
                });
            }
}

// Beyond 2^17 times the source the horizontal step rounds to 0 and the
// last column's position falls short of the right edge: the line buffer
// must still hold every element read.
TEST(ScaleUpPoly, EnlargementsBeyondTwoToTheSeventeen)
{
    const Rows src = {{200, 10, 30}};
    const uint32_t dw = 3 * 131072 + 5;
    // Every position is 0x10000: row 16 on p0, p0, p0, p1, that is
    // 544 * 200 - 32 * 10 = 108480 -> 212.
    const Rows expected = {std::vector<uint8_t>(dw, 212)};
    EXPECT_EQ(polyReference(src, 1, dw, 1), expected);
    forEachBinding([&](Binding) { EXPECT_EQ(run(nrkScaleUpPolyu8, src, 1, dw, 1), expected); });
}

TEST(ScaleUpPoly, SameBytesUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries())
        for (uint32_t channels : {1u, 2u}) {
            const uint32_t dw = g.width * 5 / 2 + 1, dh = g.height * 3 / 2 + 1;
            const Plane src(size_t{g.width} * channels, g.height, g.layout, g.width + g.height, Plane::kSource);
            expectSameUnderBothBindings("polyphase " + g.name() + " channels " + std::to_string(channels),
                                        {{size_t{dw} * channels, dh, g.layout}}, [&](std::vector<Plane>& out) {
                                            polyEntry(channels)(src.data(), g.width, g.height, src.stride(),
                                                                out[0].data(), dw, dh, out[0].stride());
                                        });
        }
}

// Q17 positions of a source of 16384 or more pixels would overflow 32
// bits: refused with the internal-check message, nothing written.
TEST(ScaleUpPoly, SourcesFrom16384PixelsAreRefused)
{
    const std::vector<uint8_t> src(2 * 16384, 7);
    std::vector<uint8_t> dst(2 * 16384 + 64, 0xEE);
    forEachBinding([&](Binding b) {
        const std::string module = b == Binding::C ? "src/cpu/norlakScaleUpPolyC@" : "src/tamsa/norlakScaleUpPolyV@";
        for (uint32_t channels : {1u, 2u})
            for (const bool wide : {true, false}) {
                const uint32_t w = wide ? 16384 : 1, h = wide ? 1 : 16384;
                LogCapture log;
                polyEntry(channels)(src.data(), w, h, 0, dst.data(), w, h, 0);
                const std::vector<LogRecord> records = log.records();
                ASSERT_EQ(records.size(), 1u);
                EXPECT_EQ(records[0].priority, 3);
                EXPECT_EQ(records[0].tag, "norlak_lib_log");
                EXPECT_EQ(records[0].message.rfind(module, 0), 0u) << records[0].message;
                EXPECT_TRUE(records[0].message.ends_with(": srcWidth < 16384 && srcHeight < 16384 Assertion failed\n"))
                    << records[0].message;
                EXPECT_EQ(std::count(dst.begin(), dst.end(), 0xEE), static_cast<long>(dst.size()));
            }
        // One pixel less is scaled (here: copied).
        polyEntry(1)(src.data(), 16383, 1, 0, dst.data(), 16383, 1, 0);
        EXPECT_EQ(std::count(dst.begin(), dst.begin() + 16383, 7), 16383);
        std::fill(dst.begin(), dst.end(), 0xEE);
    });
}

TEST(ScaleUpPoly, RefusedLineBufferWritesNothing)
{
    const Rows src = randomRows(12, 5, 8);
    forEachBinding([&](Binding) {
        for (uint32_t channels : {1u, 2u}) {
            {
                RefuseScratch scratch(0);
                run(polyEntry(channels), src, channels, 17, 9);
                EXPECT_EQ(scratch.requests(), 1);
                EXPECT_EQ(scratch.outstanding(), 0);
            }
            RefuseScratch scratch(1);
            EXPECT_EQ(run(polyEntry(channels), src, channels, 17, 9), payload(Plane(17 * channels, 9, kPadded, 99)));
            EXPECT_EQ(scratch.outstanding(), 0);
        }
    });
}

// Three rows of 4 bytes, 2^31 + 64 bytes apart: the last lies beyond 4 GiB,
// so row offsets must be 64-bit products.
struct FarApartRows {
    static constexpr size_t stride = (size_t{1} << 31) + 64;
    const Rows src = {{1, 2, 3, 4}, {50, 60, 70, 80}, {200, 210, 220, 230}};
    const SparseBlock block{2 * stride + 64};
    FarApartRows()
    {
        if (block.data())
            for (size_t y = 0; y < 3; ++y) std::memcpy(block.data() + y * stride, src[y].data(), 4);
    }
};

TEST(ScaleUpPoly, RowsBeyondFourGiB)
{
    const FarApartRows far;
    if (!far.block.data()) GTEST_SKIP() << "no sparse mapping";
    const Rows& src = far.src;
    const SparseBlock& block = far.block;
    const size_t stride = FarApartRows::stride;
    const Rows expected = polyReference(src, 2, 4, 5);
    forEachBinding([&](Binding) {
        std::vector<uint8_t> dst(40);
        nrkScaleUpPolyInterleaveu8(block.data(), 2, 3, static_cast<uint32_t>(stride), dst.data(), 4, 5, 8);
        for (size_t y = 0; y < 5; ++y)
            EXPECT_EQ(std::vector<uint8_t>(dst.begin() + 8 * y, dst.begin() + 8 * y + 8), expected[y]);
    });
    // Equal sizes copy, into rows as far apart.
    const Plane s = planeOf(src);
    forEachBinding([&](Binding) {
        std::memset(block.data(), 0, 4);
        nrkScaleUpPolyu8(s.data(), 4, 3, s.stride(), block.data(), 4, 3, static_cast<uint32_t>(stride));
        for (size_t y = 0; y < 3; ++y)
            EXPECT_EQ(std::vector<uint8_t>(block.data() + y * stride, block.data() + y * stride + 4), src[y]);
    });
}

// ---- M/N box down-scaling --------------------------------------------------------------------

// Box sizes of the walk, written out: a pixel joins the box, the
// accumulator grows by dst and the box closes once it reaches src.
std::vector<uint32_t> boxSizes(uint32_t src, uint32_t dst)
{
    std::vector<uint32_t> sizes;
    uint64_t acc = 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < src; ++i) {
        ++n;
        acc += dst;
        if (acc >= src) {
            sizes.push_back(n);
            n = 0;
            acc -= src;
        }
    }
    return sizes;
}

Rows boxReference(const Rows& src, uint32_t dw, uint32_t dh)
{
    const std::vector<uint32_t> bw = boxSizes(static_cast<uint32_t>(src[0].size()), dw);
    const std::vector<uint32_t> bh = boxSizes(static_cast<uint32_t>(src.size()), dh);
    Rows out(dh, std::vector<uint8_t>(dw));
    for (size_t i = 0, y0 = 0; i < dh; y0 += bh[i++])
        for (size_t j = 0, x0 = 0; j < dw; x0 += bw[j++]) {
            uint32_t sum = 0;
            for (size_t y = y0; y < y0 + bh[i]; ++y)
                for (size_t x = x0; x < x0 + bw[j]; ++x) sum += src[y][x];
            out[i][j] = static_cast<uint8_t>(sum / (bw[j] * bh[i]));
        }
    return out;
}

// Per channel, the ceiling of the mean of the box's pixels.
Rows interleavedReference(const Rows& src, uint32_t dw, uint32_t dh)
{
    const std::vector<uint32_t> bw = boxSizes(static_cast<uint32_t>(src[0].size() / 2), dw);
    const std::vector<uint32_t> bh = boxSizes(static_cast<uint32_t>(src.size()), dh);
    Rows out(dh, std::vector<uint8_t>(2 * size_t{dw}));
    for (size_t i = 0, y0 = 0; i < dh; y0 += bh[i++])
        for (size_t j = 0, x0 = 0; j < dw; x0 += bw[j++])
            for (size_t c = 0; c < 2; ++c) {
                uint32_t total = 0;
                for (size_t y = y0; y < y0 + bh[i]; ++y)
                    for (size_t x = x0; x < x0 + bw[j]; ++x) total += src[y][2 * x + c];
                const uint32_t n = bw[j] * bh[i];
                out[i][2 * j + c] = static_cast<uint8_t>((total + n - 1) / n);
            }
    return out;
}

TEST(ScaleDownMN, Tables)
{
    using nrk::mn::mn_div_table;
    EXPECT_EQ(mn_div_table[0], 0xFFFFFFFFu);
    EXPECT_EQ(mn_div_table[1], 0xFFFFFFFFu);
    EXPECT_EQ(mn_div_table[2], 0x80000000u);
    EXPECT_EQ(mn_div_table[3], 1431655766u);
    // The high half of sum * entry is floor(sum / n) for every sum of n
    // bytes, and for the sum plus n - 1 a ceiling adds; the error would
    // show first just below a multiple of n.
    for (uint32_t n = 2; n <= 400; ++n)
        for (uint32_t q = 1; q <= 256; ++q)
            for (uint32_t sum : {q * n - 1, q * n, q * n + n - 1}) {
                if (sum > 256 * n - 1) continue;
                ASSERT_EQ((uint64_t{sum} * mn_div_table[n]) >> 32, sum / n) << sum << " / " << n;
            }
    const uint16_t q10[17] = {1024, 1024, 512, 341, 256, 205, 171, 146, 128, 114, 102, 93, 85, 79, 73, 68, 64};
    EXPECT_TRUE(std::equal(q10, q10 + 17, nrk::mn::mn_division_table));
}

// The exact ceiling of the interleaved scaler against the Q10 formula it
// replaces: equal for n = 1, 2, 3, 4, 8, 16, otherwise within one (the
// formula is too large for 5, 6, 9, 13 and too small for the others).
TEST(ScaleDownMN, CeilingDiffersFromQ10FormulaByAtMostOne)
{
    for (uint32_t n = 1; n <= 16; ++n) {
        bool differs = false;
        for (uint32_t total = 0; total <= 255 * n; ++total) {
            const uint32_t q10 = std::min<uint32_t>(255, (total * nrk::mn::mn_division_table[n] + 1023) >> 10);
            const uint32_t ours = nrk::mn::ceilMean(total, n);
            ASSERT_EQ(ours, (total + n - 1) / n);
            ASSERT_TRUE(q10 + 1 >= ours && q10 <= ours + 1) << total << " / " << n;
            differs = differs || q10 != ours;
        }
        const bool exact = n == 1 || n == 2 || n == 3 || n == 4 || n == 8 || n == 16;
        EXPECT_EQ(differs, !exact) << n;
    }
}

TEST(ScaleDownMN, StatedValues)
{
    Rows nineteen(2, std::vector<uint8_t>(190));
    for (size_t x = 0; x < 190; ++x) nineteen[0][x] = nineteen[1][x] = static_cast<uint8_t>(10 * (x / 19) + 5);
    const Fixture fixtures[] = {
        {"equal sizes", randomRows(9, 4, 5), 9, 4, randomRows(9, 4, 5)},
        // Column boxes of 2 and 1: (10 + 20) / 2, then the third pixel.
        {"3 to 2", {{10, 20, 90}}, 2, 1, {{15, 90}}},
        // Boxes of 2, 2, 1 both ways; floors of 62/4, 142/4, 101/2, 4/4,
        // 12/4, 264/2, 200/2, 200/2, 100.
        {"5x5 to 3x3",
         {{10, 20, 30, 40, 50}, {11, 21, 31, 41, 51}, {0, 0, 0, 0, 255}, {1, 3, 5, 7, 9}, {100, 100, 100, 100, 100}},
         3,
         3,
         {{15, 35, 50}, {1, 3, 132}, {100, 100, 100}}},
        // 19 columns a box: each box is one value.
        {"19 to 1", nineteen, 10, 1, {{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}}},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        forEachBinding([&](Binding) { EXPECT_EQ(run(nrkScaleDownMNu8, f.src, 1, f.dw, f.dh), f.expected); });
    }
}

// The core behind the helper pointer, called directly with its raster and
// column counts: both bindings install their own kernel and agree.
TEST(ScaleDownMN, CoreThroughTheHelperPointer)
{
    EXPECT_TRUE(bindingsSwitch(ScaleDownMNu8Core_));
    // 70 columns onto 21 boxes of 3 and 4 (enough for the vector steps),
    // 7 rows onto boxes of 2, 2, 3.
    const Rows src = randomRows(70, 7, 6);
    const Plane s = planeOf(src);
    const std::vector<uint32_t> widths = boxSizes(70, 21);
    std::vector<uint8_t> counts(widths.begin(), widths.end());
    const Rows expected = boxReference(src, 21, 3);
    forEachBinding([&](Binding) {
        std::vector<uint16_t> raster(70, 0xBEEF);
        Plane d(21, 3, kPadded, 99);
        NRK_HELPER_CALL(ScaleDownMNu8Core_)(s.data(), 70, 7, s.stride(), raster.data(), d.data(), 21, 3, d.stride(), counts.data());
        EXPECT_EQ(payload(d), expected);
        EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
    });
}

// Ratios from identity to just below 20:1, boxes of one to twenty columns
// and rows.
TEST(ScaleDownMN, MatchesBoxReference)
{
    const struct {
        uint32_t w, h, dw, dh;
    } cases[] = {{50, 30, 30, 18}, {64, 20, 64, 7},  {117, 9, 40, 9},  {200, 40, 11, 3},   {39, 39, 2, 2},
                 {96, 16, 48, 8},  {133, 5, 19, 1},  {160, 3, 45, 2},  {1, 19, 1, 1},      {300, 2, 16, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        const Rows src = randomRows(c.w, c.h, c.w + c.dw);
        const Rows expected = boxReference(src, c.dw, c.dh);
        forEachBinding([&](Binding) { EXPECT_EQ(run(nrkScaleDownMNu8, src, 1, c.dw, c.dh), expected); });
        const Rows bright = constantRows(c.w, c.h, 255);
        forEachBinding([&](Binding) { EXPECT_EQ(run(nrkScaleDownMNu8, bright, 1, c.dw, c.dh), constantRows(c.dw, c.dh, 255)); });
    }
}

TEST(ScaleDownMN, SameBytesUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(g.width, g.height, g.layout, g.width * 7 + g.height, Plane::kSource);
        for (const uint32_t den : {5u, 19u}) {
            const uint32_t dw = std::max(1u, g.width * 3 / den), dh = std::max(1u, g.height * 3 / den);
            if (g.width >= 20 * dw || g.height >= 20 * dh) continue;
            expectSameUnderBothBindings("M/N " + g.name() + " to " + std::to_string(dw) + "x" + std::to_string(dh),
                                        {{dw, dh, g.layout}}, [&](std::vector<Plane>& out) {
                                            nrkScaleDownMNu8(src.data(), g.width, g.height, src.stride(), out[0].data(),
                                                             dw, dh, out[0].stride());
                                        });
        }
    }
}

// One unaligned block of what the call uses: up to 31 bytes to the first
// 32-byte boundary, the column counts rounded up to 32 bytes and the 16-bit
// raster, 31 + 32 + 2 * 50 bytes here. Refused, or too large for the
// service's 32-bit count, it leaves the destination as it was and the
// entry's record (the sizes below would otherwise read and write far past
// these buffers).
TEST(ScaleDownMN, RefusedScratchWritesNothing)
{
    const Rows src = randomRows(50, 6, 2);
    const std::vector<std::string> record = {"No scratch memory @nrkScaleDownMNu8: output not written or incomplete\n"};
    forEachBinding([&](Binding) {
        {
            RefuseScratch scratch(0);
            run(nrkScaleDownMNu8, src, 1, 30, 4);
            EXPECT_EQ(scratch.sizes(), std::vector<uint32_t>{31 + 32 + 2 * 50});
            EXPECT_EQ(scratch.outstanding(), 0);
        }
        RefuseScratch scratch(1);
        LogCapture log;
        EXPECT_EQ(run(nrkScaleDownMNu8, src, 1, 30, 4), payload(Plane(30, 4, kPadded, 99)));
        EXPECT_EQ(scratch.outstanding(), 0);
        EXPECT_EQ(log.messages("norlak_lib_log"), record);
    });
    // 3 * 2^30 columns: a raster of 3 * 2^31 bytes.
    uint8_t tiny[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
    forEachBinding([&](Binding) {
        LogCapture log;
        nrkScaleDownMNu8(tiny, 3u << 30, 1, 0, out, 1u << 28, 1, 0);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 9));
        EXPECT_EQ(log.messages("norlak_lib_log"), record);
    });
}

TEST(ScaleDownMN, RowsBeyondFourGiB)
{
    const FarApartRows far;
    if (!far.block.data()) GTEST_SKIP() << "no sparse mapping";
    const SparseBlock& block = far.block;
    const size_t stride = FarApartRows::stride;
    const uint32_t s = static_cast<uint32_t>(stride);
    forEachBinding([&](Binding) {
        uint8_t planar[2] = {}, interleaved[4] = {};
        // Boxes of 2 columns and 3 rows: floors of 523/6, 607/6.
        nrkScaleDownMNu8(block.data(), 4, 3, s, planar, 2, 1, 2);
        EXPECT_EQ(std::vector<uint8_t>(planar, planar + 2), (std::vector<uint8_t>{87, 101}));
        // Two-channel pixels (1, 2) (3, 4) ...: one box of 2 x 3 pixels,
        // ceil(544 / 6), ceil(586 / 6).
        nrkScaleDownMNInterleaveu8(block.data(), 2, 3, s, interleaved, 1, 1, 2);
        EXPECT_EQ(std::vector<uint8_t>(interleaved, interleaved + 2), (std::vector<uint8_t>{91, 98}));
    });
}

// ---- Interleaved M/N ---------------------------------------------------------------------------

Rows runInterleaved(const Rows& src, uint32_t dw, uint32_t dh, Layout layout = kPadded)
{
    return run(nrkScaleDownMNInterleaveu8, src, 2, dw, dh, layout);
}

// One ceiling of the whole box's mean, exact for every count (a Q10
// reciprocal would not be), never a ceiling of row ceilings.
TEST(ScaleDownMNInterleave, CeilingOfTheMean)
{
    const Fixture fixtures[] = {
        // Five 1s give 1 (a Q10 reciprocal of 5 gave 2); (1+2+2+2+2)/5 -> 2.
        {"five across", {{1, 1, 1, 2, 1, 2, 1, 2, 1, 2}}, 1, 1, {{1, 2}}},
        {"five down", {{1, 9}, {1, 9}, {1, 9}, {1, 9}, {1, 10}}, 1, 1, {{1, 10}}},
        {"six 255s", constantRows(12, 1, 255), 1, 1, {{255, 255}}},
        {"thirteen 254s down", constantRows(2, 13, 254), 1, 1, {{254, 254}}},
        // 0, 1 over 1, 2 (first channel; the second 9, 9 over 9, 10):
        // ceil(4 / 4) = 1 and ceil(37 / 4) = 10; the ceilings of the rows'
        // ceilings gave ceil((1 + 2) / 2) = 2.
        {"2x2 mean 1", {{0, 9, 1, 9}, {1, 9, 2, 10}}, 1, 1, {{1, 10}}},
        // First channel rows 1, 2, 1 / 2, 1, 1 / 1, 0, 0: ceil(9 / 9) = 1
        // where the rows' ceilings 2, 2, 1 gave 2; second channel 1, 1, 1 /
        // 1, 0, 0 / 0, 0, 0: 1 either way.
        {"3x3", {{1, 1, 2, 1, 1, 1}, {2, 1, 1, 0, 1, 0}, {1, 0, 0, 0, 0, 0}}, 1, 1, {{1, 1}}},
        // Rows whose sums divide by the width keep the two stages' value:
        // (3 + 5) / 2 -> 4, (7 + 8) / 2 -> 8.
        {"whole rows", {{2, 6, 4, 8}, {5, 7, 5, 9}}, 1, 1, {{4, 8}}},
        // Boxes of 2 and 1 columns, 2 rows: ceil(7 / 4), ceil(5 / 2).
        {"3x2 to 2x1", {{1, 0, 2, 0, 3, 0}, {2, 0, 2, 0, 2, 1}}, 2, 1, {{2, 0, 3, 1}}},
        // 16 x 16 boxes, the largest the entry takes: 65280 in the 16-bit sums.
        {"16x16 of 255", constantRows(64, 32, 255), 2, 2, constantRows(4, 2, 255)},
        {"equal sizes", randomRows(10, 3, 6), 5, 3, randomRows(10, 3, 6)},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        forEachBinding([&](Binding) { EXPECT_EQ(runInterleaved(f.src, f.dw, f.dh), f.expected); });
    }
}

TEST(ScaleDownMNInterleave, MatchesCeilingReference)
{
    const struct {
        uint32_t w, h, dw, dh;
        Layout layout;
    } cases[] = {{30, 20, 18, 12, kPadded}, {33, 17, 5, 9, kMisaligned}, {64, 48, 4, 3, kPacked},
                 {7, 31, 7, 2, kPadded},    {100, 5, 13, 1, kMisaligned}, {1, 16, 1, 1, kPacked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        const Rows src = randomRows(2 * size_t{c.w}, c.h, c.h * 3 + c.dw);
        const Rows expected = interleavedReference(src, c.dw, c.dh);
        forEachBinding([&](Binding) { EXPECT_EQ(runInterleaved(src, c.dw, c.dh, c.layout), expected); });
    }
}

// The accumulator line (dstWidth * 4 bytes: two 16-bit box sums a pixel),
// refused, leaves the destination as it was and the entry's record: the
// entry has no status to report the refusal through.
TEST(ScaleDownMNInterleave, RefusedScratchWritesNothing)
{
    const Rows src = randomRows(40, 8, 3);
    {
        RefuseScratch scratch(0);
        LogCapture log;
        runInterleaved(src, 12, 5);
        EXPECT_EQ(scratch.sizes(), (std::vector<uint32_t>{48}));
        EXPECT_EQ(scratch.outstanding(), 0);
        EXPECT_TRUE(log.records().empty());
    }
    RefuseScratch scratch(1);
    LogCapture log;
    EXPECT_EQ(runInterleaved(src, 12, 5), payload(Plane(24, 5, kPadded, 99)));
    EXPECT_EQ(scratch.outstanding(), 0);
    EXPECT_EQ(log.messages("norlak_lib_log"),
              std::vector<std::string>{"No scratch memory @nrkScaleDownMNInterleaveu8: output not written or "
                                       "incomplete\n"});
}

// Destination rows 2^31 and 2^32 - 1 bytes apart (strides the entry
// accepts) ask for no more scratch than packed rows and get the same
// bytes: the scratch follows dstWidth, never the stride. 20x2 to 15x1 is
// the call that asked for 4 GiB; two destination rows show the stride.
TEST(ScaleDownMNInterleave, DestinationRowsFarApart)
{
    for (const uint32_t stride : {0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(stride);
        const SparseBlock block(size_t{stride} + 64);
        if (!block.data()) GTEST_SKIP() << "no sparse mapping";
        for (const auto& c : {std::array<uint32_t, 4>{20, 2, 15, 1}, std::array<uint32_t, 4>{7, 5, 4, 2}}) {
            const Rows src = randomRows(2 * size_t{c[0]}, c[1], c[0] + c[2]);
            const Rows expected = interleavedReference(src, c[2], c[3]);
            const Plane s = planeOf(src);
            uint8_t* dst = block.data();
            for (uint32_t y = 0; y < c[3]; ++y) std::memset(dst + size_t{y} * stride, 0xA5, 2 * size_t{c[2]} + 2);
            ScratchFault probe;
            LogCapture log;
            nrkScaleDownMNInterleaveu8(s.data(), c[0], c[1], s.stride(), dst, c[2], c[3], stride);
            EXPECT_EQ(probe.sizes(), (std::vector<uint32_t>{4 * c[2]}));
            EXPECT_EQ(probe.outstanding(), 0);
            EXPECT_TRUE(log.records().empty());
            for (uint32_t y = 0; y < c[3]; ++y) {
                const uint8_t* row = dst + size_t{y} * stride;
                EXPECT_EQ(std::vector<uint8_t>(row, row + 2 * size_t{c[2]}), expected[y]) << "row " << y;
                EXPECT_EQ(row[2 * c[2]], 0xA5) << "row " << y;
                EXPECT_EQ(row[2 * c[2] + 1], 0xA5) << "row " << y;
            }
        }
    }
}

// ---- Peer ------------------------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

// At integer ratios OpenCV's area resize is the rounded mean; ours floors.
TEST(ScalePeerMN, IntegerRatiosAgainstOpenCVArea)
{
    const struct {
        int w, h, fx, fy;
    } cases[] = {{64, 48, 2, 2}, {63, 45, 3, 5}, {76, 38, 19, 19}, {40, 40, 4, 1}};
    for (const auto& c : cases) {
        const Rows src = randomRows(c.w, c.h, c.fx * 10 + c.fy);
        cv::Mat in(c.h, c.w, CV_8UC1), out;
        for (int y = 0; y < c.h; ++y) std::memcpy(in.ptr(y), src[y].data(), c.w);
        cv::resize(in, out, cv::Size(c.w / c.fx, c.h / c.fy), 0, 0, cv::INTER_AREA);
        const Rows ours = run(nrkScaleDownMNu8, src, 1, c.w / c.fx, c.h / c.fy);
        for (int y = 0; y < out.rows; ++y)
            for (int x = 0; x < out.cols; ++x) {
                const int d = out.at<uint8_t>(y, x) - ours[y][x];
                EXPECT_TRUE(d == 0 || d == 1) << c.fx << "x" << c.fy << " at " << x << "," << y;
            }
    }
}

#endif

} // namespace
