// Patch descriptor, rotated patch copy, local binary patterns, SVM
// prediction and NCC patch searches: hand-computed fixtures, the stated
// values, independent references of the formulas, C against NEON on
// awkward sizes, refusals and scratch failures, and OpenCV as a peer.
#include "common/norlakRemoteApi.h"
#include "common/norlakRuntime.h"
#include "cpu/norlakDescriptor.h"
#include "cpu/norlakHOG.h"
#include "cpu/norlakLBP.h"
#include "cpu/norlakNCCPatch.h"
#include "support/bothBindings.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/selectedMember.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> randomBytes(size_t n, uint32_t seed, uint32_t below = 256)
{
    Lcg rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng.below(below));
    return v;
}

// ---- Descriptor ------------------------------------------------------------------

using Patch17 = std::array<uint8_t, 289>;

struct DescriptorOut {
    int32_t result;
    std::array<int8_t, 36> d;
    int32_t normSq;
    bool operator==(const DescriptorOut&) const = default;
};

DescriptorOut describe(const Patch17& p)
{
    DescriptorOut o{};
    o.d.fill(int8_t{99});
    o.normSq = 12345;
    o.result = nrkDescriptor17x17u8To36s8(p.data(), o.d.data(), &o.normSq);
    return o;
}

// The weight table as the reference states it: an 8x8 quadrant, mirrored
// about the centre both ways, symmetric about its diagonal.
int documentedWeight(int r, int c)
{
    static const int quadrant[8][8] = {{4, 4, 6, 6, 8, 8, 8, 8},       {4, 9, 12, 12, 10, 10, 15, 15},
                                       {6, 12, 16, 15, 12, 12, 18, 24}, {6, 12, 15, 18, 12, 14, 21, 21},
                                       {8, 10, 12, 12, 14, 18, 18, 18}, {8, 10, 12, 14, 18, 20, 20, 20},
                                       {8, 15, 18, 21, 18, 20, 30, 30}, {8, 15, 24, 21, 18, 20, 30, 44}};
    return quadrant[std::min(r, 16 - r) - 1][std::min(c, 16 - c) - 1];
}

// The formula written out plainly: 64-bit sums, std::sqrt for the root.
DescriptorOut describeReference(const Patch17& p)
{
    auto px = [&](int r, int c) { return int32_t{p[size_t(r) * 17 + size_t(c)]}; };
    auto sat = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    std::array<int64_t, 36> raw{};
    for (int band = 0; band < 3; ++band)
        for (int j = 0; j < 15; ++j) {
            int64_t sx = 0, sy = 0, ax = 0, ay = 0;
            for (int i = 0; i < 5; ++i) {
                const int r = 1 + 5 * band + i, c = j + 1;
                const int64_t w = documentedWeight(r, c);
                const int64_t wx = w * (px(r, c + 1) - px(r, c - 1)), wy = w * (px(r + 1, c) - px(r - 1, c));
                sx = sat(sx + wx, -32768, 32767);
                sy = sat(sy + wy, -32768, 32767);
                ax = sat(ax + std::llabs(wx), 0, 65535);
                ay = sat(ay + std::llabs(wy), 0, 65535);
            }
            int64_t* d = &raw[size_t(4 * (3 * band + j / 5))];
            d[0] += sx, d[1] += sy, d[2] += ax, d[3] += ay;
        }
    uint64_t n = 0;
    for (auto& v : raw) {
        v = v >= 0 ? v / 8 : -((-v + 7) / 8); // arithmetic shift by 3
        n += uint64_t(v * v);
    }
    DescriptorOut o{};
    o.d.fill(int8_t{99});
    o.normSq = 12345;
    if (n == 0) {
        o.result = -1;
        return o;
    }
    uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    const int64_t v = std::max<int64_t>(1, int64_t(10 * root) >> 6);
    int64_t m = 1;
    for (auto& x : raw) {
        x = std::clamp(x, -v, v);
        m = std::max<int64_t>(m, std::llabs(x));
    }
    const float scale = 127.0f / float(m);
    o.normSq = 0;
    for (size_t k = 0; k < 36; ++k) {
        o.d[k] = static_cast<int8_t>(static_cast<int32_t>(float(raw[k]) * scale));
        o.normSq += o.d[k] * o.d[k];
    }
    o.result = 0;
    return o;
}

TEST(Descriptor, FlatPatchIsRefusedAndOutputsStayUnderBothBindings)
{
    Patch17 p;
    p.fill(77);
    const auto [c, v] = underBoth([&] { return describe(p); });
    DescriptorOut untouched{};
    untouched.result = -1;
    untouched.d.fill(int8_t{99});
    untouched.normSq = 12345;
    EXPECT_EQ(c, untouched);
    EXPECT_EQ(v, untouched);
}

// A vertical edge between columns 8 and 9: only the middle cell column
// sees it. Hand computation: band sums of the weights on columns 8 and 9
// are 86 and 80 (top and bottom bands) and 144 and 130 (middle band, where
// the signed 16-bit sums saturate at 32767: 144 * 255 = 36720); cell totals
// 5291, 8191 (|.|: 8733), 5291; N = 255336494, isqrt 15979, V = 2496;
// every non-zero value clips to V and maps to 127. A faint edge maps to 126.
TEST(Descriptor, VerticalEdgeHandComputedUnderBothBindings)
{
    Patch17 p;
    for (size_t r = 0; r < 17; ++r)
        for (size_t c = 0; c < 17; ++c) p[r * 17 + c] = c >= 9 ? 255 : 0;
    DescriptorOut want{};
    want.result = 0;
    for (size_t k : {4, 6, 16, 18, 28, 30}) want.d[k] = 127;
    want.normSq = 6 * 127 * 127;
    forEachBinding([&](Binding) { EXPECT_EQ(describe(p), want); });
    // The same edge two grey levels high: cells 332 >> 3 = 41 and
    // 548 >> 3 = 68, N = 15972, isqrt 126, V = 19; every value clips to
    // M = 19 and 19 * (127.0f / 19) truncates to 126, not 127.
    for (size_t r = 0; r < 17; ++r)
        for (size_t c = 0; c < 17; ++c) p[r * 17 + c] = c >= 9 ? 2 : 0;
    for (size_t k : {4, 6, 16, 18, 28, 30}) want.d[k] = 126;
    want.normSq = 6 * 126 * 126;
    forEachBinding([&](Binding) { EXPECT_EQ(describe(p), want); });
}

TEST(Descriptor, MatchesTheFormulaOnAssortedPatchesUnderBothBindings)
{
    std::vector<Patch17> patches;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Patch17 p;
        const auto bytes = randomBytes(289, seed, seed < 4 ? 256 : 3 + seed);
        std::copy(bytes.begin(), bytes.end(), p.begin());
        patches.push_back(p);
    }
    // Pairs of stripes in both directions: every gradient is +-255, the
    // magnitude sums are the largest possible.
    Patch17 stripes;
    for (size_t r = 0; r < 17; ++r)
        for (size_t c = 0; c < 17; ++c) stripes[r * 17 + c] = ((c / 2 + r / 2) % 2) ? 255 : 0;
    patches.push_back(stripes);
    // A single bright pixel: a tiny vector, V clamps at 1.
    Patch17 dot{};
    dot[8 * 17 + 8] = 1;
    patches.push_back(dot);
    for (size_t i = 0; i < patches.size(); ++i) {
        const DescriptorOut want = describeReference(patches[i]);
        const auto [c, v] = underBoth([&] { return describe(patches[i]); });
        EXPECT_EQ(c, want) << "patch " << i;
        EXPECT_EQ(v, want) << "patch " << i;
        EXPECT_EQ(want.result, 0);
    }
}

// ---- Rotated patch copy ------------------------------------------------------------

// Nearest integer; exact halves (within 1e-9, whatever the math library's
// last bit) away from zero.
long roundHalfAway(double v)
{
    const double f = std::floor(v);
    if (std::fabs(v - f - 0.5) < 1e-9) return long(v > 0 ? f + 1 : f);
    return long(std::floor(v + 0.5));
}

TEST(CopyRotated, OffsetTableIsTheRoundedRotation)
{
    for (int k = 0; k < 36; ++k) {
        const double th = k * kPi / 18.0, c = std::cos(th), s = std::sin(th);
        for (int r = 0; r < 17; ++r)
            for (int col = 0; col < 17; ++col) {
                const double x = col - 8, y = r - 8;
                const long xr = roundHalfAway(x * c - y * s), yr = roundHalfAway(x * s + y * c);
                const uint16_t want = static_cast<uint16_t>((12 + yr) * 25 + 12 + xr);
                ASSERT_EQ(nrk::rotated::kOffsets[k][r * 17 + col], want) << "orientation " << k << " (" << r << ", " << col << ")";
                // The NEON copy's look-up chunks cover region bytes 26 .. 601.
                ASSERT_GE(want, 26);
                ASSERT_LE(want, 601);
            }
    }
}

TEST(CopyRotated, QuarterTurnsAndWrappedCountsUnderBothBindings)
{
    const auto region = randomBytes(625, 3);
    auto at = [&](int r, int c) { return region[size_t(r) * 25 + size_t(c)]; };
    forEachBinding([&](Binding) {
        // 0 and 36: the centre crop; 9 (90 degrees): (x, y) -> (-y, x).
        for (int32_t nOri : {0, 36, -36, 9, -27, 45}) {
            std::array<uint8_t, 289 + 2> out;
            out.fill(0xA5);
            nrkCopyRotated17x17u8(region.data(), out.data() + 1, nOri);
            EXPECT_EQ(out[0], 0xA5);
            EXPECT_EQ(out[290], 0xA5);
            const bool turned = nOri % 36 != 0;
            for (int r = 0; r < 17; ++r)
                for (int c = 0; c < 17; ++c)
                    ASSERT_EQ(out[1 + size_t(r) * 17 + size_t(c)], turned ? at(4 + c, 20 - r) : at(r + 4, c + 4))
                        << "nOri " << nOri << " (" << r << ", " << c << ")";
        }
    });
}

TEST(CopyRotated, EveryOrientationSameUnderBothBindings)
{
    // The region ends at its heap block: a read past it is reported.
    auto region = std::make_unique<uint8_t[]>(625);
    const auto bytes = randomBytes(625, 9);
    std::copy(bytes.begin(), bytes.end(), region.get());
    for (int32_t nOri = -37; nOri <= 37; ++nOri) {
        const auto [c, v] = underBoth([&] {
            std::array<uint8_t, 289> out{};
            nrkCopyRotated17x17u8(region.get(), out.data(), nOri);
            return out;
        });
        EXPECT_EQ(c, v) << "nOri " << nOri;
    }
}

// ---- Local binary patterns ---------------------------------------------------------

TEST(LBP, NeighbourTablesAreTheRoundedCircle)
{
    for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(nrk::lbp::kIndT[n - 1], n * (n - 1) / 2);
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * kPi * i / n;
            const size_t j = size_t(n * (n - 1) / 2 + i);
            EXPECT_EQ(nrk::lbp::kCosQ[j], roundHalfAway(32767.0 * std::cos(a))) << n << " " << i;
            EXPECT_EQ(nrk::lbp::kSinQ[j], roundHalfAway(32767.0 * std::sin(a))) << n << " " << i;
        }
    }
}

TEST(LBP, ConstantImageGivesAllBitsUnderBothBindings)
{
    for (uint32_t radius : {1u, 3u})
        for (uint32_t neighbors : {1u, 3u, 5u, 8u}) {
            TypedImage<uint8_t> src(21, 13, 24);
            src.fill([](uint32_t, uint32_t) { return uint8_t{200}; });
            forEachBinding([&](Binding) {
                const uint32_t w = 21 - 2 * radius, h = 13 - 2 * radius;
                std::vector<uint8_t> dst(size_t(h) * w, 0x5A);
                ASSERT_EQ(nrkGLBPu8(src.data(), 21, 13, 24, radius, neighbors, dst.data(), w), NORLAK_SUCCESS);
                for (uint8_t code : dst) ASSERT_EQ(code, uint8_t((1u << neighbors) - 1)) << radius << " " << neighbors;
            });
        }
}

// One, two and four neighbours sit on the pixels radius below, left, above
// and right of the centre: bit i is set exactly when that pixel is at least
// the centre, at every radius. Values 100 .. 103 make ties common; rows of
// 37 - 2 radius codes go through the NEON member's 16- and 8-pixel steps and
// its tail.
TEST(LBP, AxisNeighboursCompareWithTheirPixelsAtEveryRadiusUnderBothBindings)
{
    const uint32_t W = 37, H = 11;
    TypedImage<uint8_t> src(W, H, 41);
    Lcg rng(17);
    src.fill([&](uint32_t, uint32_t) { return uint8_t(100 + rng.below(4)); });
    for (uint32_t r = 1; r <= 3; ++r)
        for (uint32_t neighbors : {1u, 2u, 4u})
            forEachBinding([&](Binding) {
                std::vector<uint8_t> dst(size_t(H - 2 * r) * (W - 2 * r));
                ASSERT_EQ(nrkGLBPu8(src.data(), W, H, 41, r, neighbors, dst.data(), 0), NORLAK_SUCCESS);
                for (uint32_t y = r; y + r < H; ++y)
                    for (uint32_t x = r; x + r < W; ++x) {
                        const uint8_t c = src.at(x, y);
                        // Neighbour i of n at angle 2 pi i / n: below, above (n = 2);
                        // below, left, above, right (n = 4).
                        const bool below = src.at(x, y + r) >= c, left = src.at(x - r, y) >= c,
                                   above = src.at(x, y - r) >= c, right = src.at(x + r, y) >= c;
                        const uint8_t want = neighbors == 1   ? uint8_t(below)
                                             : neighbors == 2 ? uint8_t(below | above << 1)
                                                              : uint8_t(below | left << 1 | above << 2 | right << 3);
                        ASSERT_EQ(dst[size_t(y - r) * (W - 2 * r) + x - r], want)
                            << "r " << r << " n " << neighbors << " at " << x << ", " << y;
                    }
            });
}

// A flat image of 100 with a 0 between the centre and the sample below it:
// every sample lies on a pixel of 100 or blends pixels of 100 only, so all
// eight bits are set (a sample short of its pixel would blend in the 0).
TEST(LBP, SampleOnAPixelTakesThatPixelAloneUnderBothBindings)
{
    for (uint32_t r : {2u, 3u}) {
        const uint32_t side = 2 * r + 1;
        TypedImage<uint8_t> src(side, side, side);
        src.fill([&](uint32_t x, uint32_t y) { return uint8_t(x == r && y == 2 * r - 1 ? 0 : 100); });
        forEachBinding([&](Binding) {
            uint8_t code = 0x5A;
            ASSERT_EQ(nrkGLBPu8(src.data(), side, side, side, r, 8, &code, 1), NORLAK_SUCCESS);
            EXPECT_EQ(code, 0xff) << "r " << r;
        });
    }
}

// The samples at 60, 120, 240 and 300 degrees lie exactly half a row from
// the centre (the tables' halves 16383.5 round away from zero, to 16384):
// each blends two rows equally, here 90 and 110 beside the column of 100s,
// to exactly the centre's 100, which sets its bit. Had cos 120 degrees
// been taken as -16383 / 32768 (32767 cos(2 pi / 3) in double rounds so),
// the sample at 120 degrees would lean to the centre row's 90 and fall
// just short of it.
TEST(LBP, SamplesHalfARowAwayBlendTheTwoRowsEquallyUnderBothBindings)
{
    TypedImage<uint8_t> src(3, 3, 3);
    const uint8_t px[3][3] = {{110, 100, 110}, {90, 100, 90}, {110, 100, 110}};
    src.fill([&](uint32_t x, uint32_t y) { return px[y][x]; });
    for (const auto& [neighbors, want] : {std::pair{3u, 0x07}, std::pair{6u, 0x3F}})
        forEachBinding([&](Binding) {
            uint8_t code = 0x5A;
            ASSERT_EQ(nrkGLBPu8(src.data(), 3, 3, 3, 1, neighbors, &code, 1), NORLAK_SUCCESS);
            EXPECT_EQ(code, want) << neighbors << " neighbours";
        });
}

TEST(LBP, AwkwardGeometriesSameUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries())
        for (uint32_t radius : {1u, 2u, 3u, 5u}) {
            if (g.height <= 2 * radius || g.width < 2 * radius) continue;
            const uint32_t outW = g.width - 2 * radius;
            const Plane src(g.width, g.height, g.layout, 5, Plane::kSource);
            for (uint32_t neighbors : {2u, 7u, 8u})
                expectSameUnderBothBindings(
                    "nrkGLBPu8 r" + std::to_string(radius) + " n" + std::to_string(neighbors) + " " + g.name(),
                    {{outW, g.height - 2 * radius, g.layout}}, [&](std::vector<Plane>& out) {
                        EXPECT_EQ(nrkGLBPu8(src.data(), g.width, g.height, src.stride(), radius, neighbors,
                                            out[0].data(), out[0].stride()),
                                  NORLAK_SUCCESS);
                    });
        }
}

// No neighbours (only the member can be asked): the codes are zeroed, and
// only the codes, never a row's padding.
TEST(LBP, NoNeighboursZeroesTheCodesOnly)
{
    const Plane src(12, 6, kPacked, 2, Plane::kSource);
    forEachBinding([&](Binding) {
        Plane dst(8, 2, kPadded, 4);
        const uint32_t stride = dst.stride();
        EXPECT_EQ(MEMBER(GLBPu8)(src.data(), 12, 6, 12, 2, 0, dst.data(), stride), NORLAK_SUCCESS);
        for (size_t r = 0; r < 2; ++r)
            for (size_t x = 0; x < 8; ++x) EXPECT_EQ(dst.row(r)[x], 0);
        EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
    });
}

// ---- SVM prediction -------------------------------------------------------------------

struct SvmCase {
    nrkSVMKernelType type;
    uint32_t degree;
    float gamma, coef0;
};

std::vector<float> predict(const SvmCase& k, const std::vector<float>& sv, uint32_t svLen, uint32_t svNum,
                           uint32_t svStride, const std::vector<float>& coef, float rho, const std::vector<float>& vec,
                           uint32_t vecNum, uint32_t vecStride, nrkStatus* status = nullptr)
{
    std::vector<float> conf(vecNum + 1, -7.0f);
    const nrkStatus st = nrkSVMPredict2Classf32(k.type, k.degree, k.gamma, k.coef0, sv.data(), svLen, svNum, svStride,
                                                coef.data(), rho, vec.data(), vecNum, vecStride, conf.data());
    if (status) *status = st;
    else
        EXPECT_EQ(st, NORLAK_SUCCESS);
    return conf;
}

TEST(SVM, StatedValuesUnderBothBindings)
{
    const std::vector<float> sv = {1, 2, 3}, v = {4, 5, 6}, one = {1};
    forEachBinding([&](Binding) {
        // Linear, one support vector of weight 1: dot - rho = 32 - 2.
        EXPECT_EQ(predict({NORLAK_SVM_LINEAR, 0, 0, 0}, sv, 3, 1, 0, one, 2.0f, v, 1, 0)[0], 30.0f);
        // RBF against itself: exp(-0) = 1.
        EXPECT_EQ(predict({NORLAK_SVM_RBF, 0, 0.5f, 0}, sv, 3, 1, 0, one, 0.0f, sv, 1, 0)[0], 1.0f);
        // Polynomial of degree 3 with u = dot * 0.25 - 6 = 2: 8, minus rho 1.
        EXPECT_EQ(predict({NORLAK_SVM_POLY, 3, 0.25f, -6.0f}, sv, 3, 1, 0, one, 1.0f, v, 1, 0)[0], 7.0f);
        // Sigmoid far below: tanh(32 - 80) = -1 (not NaN), and tanh(0) = 0.
        EXPECT_EQ(predict({NORLAK_SVM_SIGMOID, 0, 1.0f, -80.0f}, sv, 3, 1, 0, one, 0.0f, v, 1, 0)[0], -1.0f);
        EXPECT_EQ(predict({NORLAK_SVM_SIGMOID, 0, 1.0f, -32.0f}, sv, 3, 1, 0, one, 0.0f, v, 1, 0)[0], 0.0f);
    });
}

// Degrees from 2^31 up are degrees like any other (not read as signed):
// u = dot * gamma + coef0 = -1 gives (-1)^degree, u = 1/2 gives 0.
TEST(SVM, PolynomialDegreesUpToTwoToTheThirtyTwo)
{
    const std::vector<float> sv = {1, 0, 0}, one = {1};
    const struct {
        uint32_t degree;
        float coef0, k;
    } cases[] = {{0x7FFFFFFFu, -2.0f, -1.0f}, {0x80000000u, -2.0f, 1.0f}, {0x80000001u, -2.0f, -1.0f},
                 {0xFFFFFFFFu, -2.0f, -1.0f}, {0x80000000u, -0.5f, 0.0f}, {0xFFFFFFFFu, -0.5f, 0.0f}};
    forEachBinding([&](Binding) {
        for (const auto& c : cases)
            EXPECT_EQ(predict({NORLAK_SVM_POLY, c.degree, 1.0f, c.coef0}, sv, 3, 1, 0, one, 0.0f, sv, 1, 0)[0], c.k)
                << c.degree << " coef0 " << c.coef0;
    });
}

// Independent linear and polynomial kernels from their definitions, in
// the same single-precision steps: their bits are stated.
float kernelReference(const SvmCase& k, const float* v, const float* s, uint32_t n)
{
    const float dot = nrkDotProductf32(v, s, n);
    if (k.type == NORLAK_SVM_LINEAR) return dot;
    const float u = dot * k.gamma + k.coef0;
    float r = 1.0f, p = u;
    for (uint32_t d = k.degree; d; d >>= 1) {
        if (d & 1) r *= p;
        p *= p;
    }
    return r;
}

TEST(SVM, LinearAndPolynomialKernelsMatchTheirDefinitionUnderBothBindings)
{
    const uint32_t svLen = 7, svNum = 11, vecNum = 5, svStride = 9 * 4, vecStride = 8 * 4;
    Lcg rng(4);
    auto rnd = [&] { return float(int32_t(rng.below(2001)) - 1000) / 512.0f; };
    std::vector<float> sv(svNum * 9), vec(vecNum * 8), coef(svNum);
    for (auto& x : sv) x = rnd();
    for (auto& x : vec) x = rnd();
    for (auto& x : coef) x = rnd();
    for (const SvmCase& k : {SvmCase{NORLAK_SVM_LINEAR, 0, 0, 0}, SvmCase{NORLAK_SVM_POLY, 5, 0.3f, 0.5f},
                             SvmCase{NORLAK_SVM_POLY, 33, 0.3f, 0.5f}}) {
        const auto [c, v] = underBoth([&] { return predict(k, sv, svLen, svNum, svStride, coef, 0.75f, vec, vecNum, vecStride); });
        for (uint32_t i = 0; i < vecNum; ++i) {
            float sum = 0;
            for (uint32_t s = 0; s < svNum; ++s)
                sum += coef[s] * kernelReference(k, &vec[i * 8], &sv[s * 9], svLen);
            EXPECT_EQ(bits(c[i]), bits(sum - 0.75f)) << "kernel " << k.type << " vector " << i;
            EXPECT_EQ(bits(v[i]), bits(c[i])) << "kernel " << k.type << " vector " << i;
        }
        EXPECT_EQ(c[vecNum], -7.0f);
        EXPECT_EQ(v[vecNum], -7.0f);
    }
}

// ---- RBF and sigmoid: the exponential and tanh -----------------------------------

constexpr double kU = 0x1p-24; // unit roundoff of single precision

// Kernel values of single support vectors through the decision value:
// svNum support vectors equal to sv, the coefficient 1 on support vector
// j and 0 on the others, rho 0, so that confidence = K exactly. With
// svNum 5 every lane of the NEON member (0 .. 3) and its scalar tail (4)
// gives one.
std::vector<std::vector<float>> kernelsThroughEveryLane(const SvmCase& k, const std::vector<float>& sv, uint32_t svLen,
                                                        const std::vector<float>& vec)
{
    const uint32_t svNum = 5, n = static_cast<uint32_t>(vec.size() / svLen);
    std::vector<float> svs;
    for (uint32_t s = 0; s < svNum; ++s) svs.insert(svs.end(), sv.begin(), sv.end());
    std::vector<std::vector<float>> out;
    for (uint32_t j = 0; j < svNum; ++j) {
        std::vector<float> coef(svNum, 0.0f);
        coef[j] = 1.0f;
        std::vector<float> c = predict(k, svs, svLen, svNum, 0, coef, 0.0f, vec, n, 0);
        c.pop_back();
        out.push_back(c);
    }
    return out;
}

// The decisions near the boundary of one support vector at 0 (coefficient
// 1, rho 0.5, gamma 1) are those of the model, exp(-x^2) - 0.5 = +0.01887,
// +0.01048, +0.00213 at x = 0.81, 0.82, 0.83 (the bit-pattern exponential
// gave -0.00096, -0.00684, -0.01279). x^2 is rounded by at most 2^-25, which
// moves exp by at most 0.52 of that; the exponential is within an ulp
// (2^-24 in [0.5, 1)), and subtracting 0.5 is exact: within 2^-23 of the
// model.
TEST(SVM, RbfDecisionsNearTheBoundaryAreTheModels)
{
    const std::vector<float> xs = {0.81f, 0.82f, 0.83f}, zero = {0.0f}, one = {1.0f};
    const double stated[3] = {0.01887, 0.01048, 0.00213};
    forEachBinding([&](Binding b) {
        std::vector<std::vector<float>> runs = kernelsThroughEveryLane({NORLAK_SVM_RBF, 0, 1.0f, 0}, zero, 1, xs);
        for (auto& r : runs)
            for (float& c : r) c -= 0.5f; // as rho 0.5 subtracts it
        runs.push_back(predict({NORLAK_SVM_RBF, 0, 1.0f, 0}, zero, 1, 1, 0, one, 0.5f, xs, 3, 0));
        for (size_t j = 0; j < runs.size(); ++j)
            for (size_t i = 0; i < 3; ++i) {
                const double model = std::exp(-double(xs[i]) * double(xs[i])) - 0.5;
                EXPECT_NEAR(runs[j][i], model, 0x1p-23) << nameOf(b) << " run " << j << " x " << xs[i];
                EXPECT_NEAR(runs[j][i], stated[i], 5e-6) << nameOf(b) << " run " << j << " x " << xs[i];
            }
    });
}

// The RBF kernel of one element x = m / 256 against 0, gamma a power of two:
// the argument -gamma x^2 is exact, so the decision is exp of it within an
// ulp, from arguments near 0 (results just below 1) through the subnormal
// results (-87.3 .. -104) to 0 beyond; an infinite element gives 0 and a
// NaN element NaN.
TEST(SVM, RbfKernelIsTheExponentialWithinAnUlp)
{
    std::vector<float> vec;
    for (uint32_t m = 1; m < 4096; m += 3) vec.push_back(float(m) / 256.0f);
    vec.push_back(INFINITY);
    vec.push_back(NAN);
    const size_t n = vec.size();
    forEachBinding([&](Binding b) {
        size_t subnormal = 0;
        for (float gamma : {0x1p-30f, 0x1p-12f, 0x1p-4f, 0.5f, 1.0f})
            for (const std::vector<float>& c : kernelsThroughEveryLane({NORLAK_SVM_RBF, 0, gamma, 0}, {0.0f}, 1, vec)) {
                for (size_t i = 0; i + 2 < n; ++i) {
                    const double e = std::exp(-double(gamma) * double(vec[i]) * double(vec[i]));
                    ASSERT_LE(std::fabs(c[i] - e), floatUlp(e))
                        << nameOf(b) << " gamma " << gamma << " x " << vec[i] << ": " << c[i] << " for " << e;
                    subnormal += e < 0x1p-126 && e > 0x1p-150;
                }
                EXPECT_EQ(c[n - 2], 0.0f) << nameOf(b);
                EXPECT_TRUE(std::isnan(c[n - 1])) << nameOf(b);
            }
        EXPECT_GT(subnormal, 100u);
    });
}

// The sigmoid kernel with sv = 1, gamma 1 and coef0 0 is tanh(x) of the
// vector's one element: within 1.5 ulp over every binade from the
// subnormals up (both signs), across the switch from the series to the
// exponential at 0.625, +-1 at the infinities and NaN for NaN.
TEST(SVM, SigmoidKernelIsTanhWithinOneAndAHalfUlp)
{
    std::vector<float> vec;
    Lcg rng(21);
    for (int e = -149; e <= 8; ++e)
        for (int k = 0; k < 6; ++k) {
            const float x = std::ldexp(1.0f + float(rng.below(1u << 23)) / 8388608.0f, e);
            vec.push_back(x);
            vec.push_back(-x);
        }
    for (float x = 0.625f, y = 0.625f; x < 0.62505f; x = std::nextafter(x, 1.0f), y = std::nextafter(y, 0.0f)) {
        vec.push_back(x);
        vec.push_back(-y);
    }
    const size_t finite = vec.size();
    for (float x : {INFINITY, -INFINITY, NAN}) vec.push_back(x);
    forEachBinding([&](Binding b) {
        for (const std::vector<float>& c : kernelsThroughEveryLane({NORLAK_SVM_SIGMOID, 0, 1.0f, 0}, {1.0f}, 1, vec)) {
            for (size_t i = 0; i < finite; ++i) {
                const double t = std::tanh(double(vec[i]));
                ASSERT_LE(std::fabs(c[i] - t), 1.5 * floatUlp(t))
                    << nameOf(b) << " x " << vec[i] << ": " << c[i] << " for " << t;
            }
            EXPECT_EQ(c[finite], 1.0f);
            EXPECT_EQ(c[finite + 1], -1.0f);
            EXPECT_TRUE(std::isnan(c[finite + 2]));
        }
    });
}

// Decision values of random models against a double-precision model of
// the definition. The bound is what the stated accuracy gives: the
// kernel's argument as single precision forms it (the RBF distance summed
// in order, terms and sum each rounded: (n + 3) u relative; the dot
// product in any order: n u of the sum of |products|; then times gamma,
// plus coef0), moved through exp (its slope is the value) or tanh (slope
// at most 1), the exponential within 1 ulp and tanh within 1.5, and the
// single-precision weighted sum (svNum u of the sum of |terms|) less rho.
// Decisions whose model value lies beyond the bound keep its sign; C and
// NEON give the same bits.
TEST(SVM, RbfAndSigmoidDecisionsAreTheModelsWithinTheStatedAccuracy)
{
    struct Shape {
        nrkSVMKernelType type;
        uint32_t svLen, svNum;
        float gamma, coef0;
    };
    const Shape shapes[] = {{NORLAK_SVM_RBF, 1, 1, 1.0f, 0},      {NORLAK_SVM_RBF, 7, 13, 0.5f, 0},
                            {NORLAK_SVM_RBF, 36, 64, 0.05f, 0},   {NORLAK_SVM_RBF, 37, 6, 2.0f, 0},
                            {NORLAK_SVM_RBF, 130, 9, 0.01f, 0},   {NORLAK_SVM_SIGMOID, 1, 3, 1.0f, 0.1f},
                            {NORLAK_SVM_SIGMOID, 36, 64, 0.05f, -0.3f}, {NORLAK_SVM_SIGMOID, 9, 7, 0.8f, 0.2f},
                            {NORLAK_SVM_SIGMOID, 130, 5, 0.02f, 0}};
    const uint32_t vecNum = 40;
    size_t decided = 0;
    for (const Shape& sh : shapes) {
        Lcg rng(sh.svLen * 131 + sh.svNum);
        auto rnd = [&](double lo, double hi) { return float(lo + (hi - lo) * rng.below(1u << 24) / 16777216.0); };
        std::vector<float> sv(size_t(sh.svLen) * sh.svNum), vec(size_t(sh.svLen) * vecNum), coef(sh.svNum);
        for (float& x : sv) x = rnd(-1, 1);
        for (float& x : coef) x = rnd(-2, 2);
        // Half the vectors lie near a support vector (kernels near 1).
        for (uint32_t i = 0; i < vecNum; ++i)
            for (uint32_t k = 0; k < sh.svLen; ++k)
                vec[size_t(i) * sh.svLen + k] =
                    i % 2 ? rnd(-1, 1) : sv[size_t(i % sh.svNum) * sh.svLen + k] + rnd(-0.05, 0.05);
        const float rho = rnd(-0.5, 0.5);
        const SvmCase k{sh.type, 0, sh.gamma, sh.coef0};
        const auto [c, v] = underBoth([&] { return predict(k, sv, sh.svLen, sh.svNum, 0, coef, rho, vec, vecNum, 0); });
        for (uint32_t i = 0; i < vecNum; ++i) {
            const float* x = &vec[size_t(i) * sh.svLen];
            double exact = 0, kernelErr = 0, terms = 0;
            for (uint32_t s = 0; s < sh.svNum; ++s) {
                const float* y = &sv[size_t(s) * sh.svLen];
                double K, err;
                if (sh.type == NORLAK_SVM_RBF) {
                    double d = 0;
                    for (uint32_t j = 0; j < sh.svLen; ++j) d += (double(x[j]) - y[j]) * (double(x[j]) - y[j]);
                    const double t = -double(sh.gamma) * d, dt = (sh.svLen + 3) * kU * std::fabs(t);
                    K = std::exp(t);
                    err = K * std::exp(dt) * (dt + 2 * kU) + 0x1p-149;
                } else {
                    double dot = 0, absDot = 0;
                    for (uint32_t j = 0; j < sh.svLen; ++j) {
                        dot += double(x[j]) * y[j];
                        absDot += std::fabs(double(x[j]) * y[j]);
                    }
                    const double u = dot * sh.gamma + sh.coef0;
                    const double du = sh.gamma * sh.svLen * kU * absDot + kU * std::fabs(dot * sh.gamma) +
                                      kU * (std::fabs(u) + sh.gamma * sh.svLen * kU * absDot);
                    K = std::tanh(u);
                    err = du + 3 * kU * (std::fabs(K) + du) + 2 * 0x1p-149;
                }
                exact += double(coef[s]) * K;
                kernelErr += std::fabs(coef[s]) * err;
                terms += std::fabs(coef[s]) * (std::fabs(K) + err);
            }
            exact -= rho;
            const double bound = 1.01 * (kernelErr + sh.svNum * kU * terms + kU * (std::fabs(exact) + kernelErr + terms));
            EXPECT_LE(std::fabs(c[i] - exact), bound) << "kernel " << sh.type << " svLen " << sh.svLen << " vector " << i;
            if (std::fabs(exact) > bound) {
                EXPECT_EQ(c[i] > 0, exact > 0) << "kernel " << sh.type << " svLen " << sh.svLen << " vector " << i;
                ++decided;
            }
            EXPECT_EQ(bits(c[i]), bits(v[i])) << "kernel " << sh.type << " svLen " << sh.svLen << " vector " << i;
        }
    }
    EXPECT_GT(decided, 300u);
}

// C against NEON, bit for bit, on counts that leave every remainder of
// four support vectors and of the 4x4 distance blocks, padded strides, and
// arguments from every regime: RBF arguments from near 0 to past the
// subnormal results, sigmoid arguments on both sides of the series' end
// and into saturation, infinite and NaN elements.
TEST(SVM, RbfAndSigmoidAreTheSameUnderBothBindingsOnAwkwardCounts)
{
    struct Case {
        uint32_t svLen, svNum, vecNum, svPad, vecPad;
    };
    const Case cases[] = {{1, 1, 3, 0, 0}, {1, 4, 5, 1, 0}, {3, 5, 4, 0, 2}, {4, 7, 2, 3, 1},
                          {5, 8, 6, 1, 1}, {17, 9, 3, 0, 5}, {33, 3, 9, 2, 0}, {36, 64, 4, 0, 0}};
    for (const Case& cs : cases) {
        const uint32_t svStride = cs.svLen + cs.svPad, vecStride = cs.svLen + cs.vecPad;
        Lcg rng(cs.svLen * 7 + cs.svNum);
        std::vector<float> sv(size_t(svStride) * cs.svNum), vec(size_t(vecStride) * cs.vecNum), coef(cs.svNum);
        for (float& x : sv) x = float(int32_t(rng.below(4001)) - 2000) / 256.0f;
        for (float& x : vec) x = float(int32_t(rng.below(4001)) - 2000) / 256.0f;
        for (float& x : coef) x = float(int32_t(rng.below(201)) - 100) / 64.0f;
        if (cs.vecNum > 3) {
            vec[vecStride] = INFINITY;
            vec[2 * size_t(vecStride)] = NAN;
        }
        for (const SvmCase& k : {SvmCase{NORLAK_SVM_RBF, 0, 1e-4f, 0}, SvmCase{NORLAK_SVM_RBF, 0, 0.02f, 0},
                                 SvmCase{NORLAK_SVM_RBF, 0, 3.0f, 0}, SvmCase{NORLAK_SVM_SIGMOID, 0, 1e-3f, 0.01f},
                                 SvmCase{NORLAK_SVM_SIGMOID, 0, 0.01f, -0.3f}, SvmCase{NORLAK_SVM_SIGMOID, 0, 0.5f, 1.0f}}) {
            const auto [c, v] = underBoth([&] {
                return predict(k, sv, cs.svLen, cs.svNum, svStride * 4, coef, 0.25f, vec, cs.vecNum, vecStride * 4);
            });
            for (uint32_t i = 0; i <= cs.vecNum; ++i)
                EXPECT_EQ(bits(c[i]), bits(v[i])) << "kernel " << k.type << " gamma " << k.gamma << " svLen " << cs.svLen
                                                  << " svNum " << cs.svNum << " vector " << i;
        }
    }
}

// Byte strides that are not a multiple of 4: the same values as packed rows.
TEST(SVM, OddByteStridesGiveThePackedResultsUnderBothBindings)
{
    const uint32_t svLen = 5, svNum = 6, vecNum = 3;
    Lcg rng(12);
    std::vector<float> sv(svLen * svNum), vec(svLen * vecNum), coef(svNum);
    for (auto* v : {&sv, &vec, &coef})
        for (auto& x : *v) x = float(int32_t(rng.below(201)) - 100) / 64.0f;
    auto oddRows = [&](const std::vector<float>& rows, uint32_t n, uint32_t stride) {
        std::vector<uint8_t> b(size_t(n) * stride + 4);
        for (uint32_t i = 0; i < n; ++i) std::memcpy(&b[size_t(i) * stride], &rows[size_t(i) * svLen], svLen * 4);
        return b;
    };
    const auto svOdd = oddRows(sv, svNum, 23), vecOdd = oddRows(vec, vecNum, 21);
    for (nrkSVMKernelType t : {NORLAK_SVM_LINEAR, NORLAK_SVM_RBF}) {
        const auto [c, v] = underBoth([&] {
            std::vector<float> packed(vecNum), odd(vecNum);
            EXPECT_EQ(nrkSVMPredict2Classf32(t, 0, 0.5f, 0.0f, sv.data(), svLen, svNum, 0, coef.data(), 0.1f,
                                             vec.data(), vecNum, 0, packed.data()),
                      NORLAK_SUCCESS);
            EXPECT_EQ(nrkSVMPredict2Classf32(t, 0, 0.5f, 0.0f, reinterpret_cast<const float*>(svOdd.data()), svLen,
                                             svNum, 23, coef.data(), 0.1f, reinterpret_cast<const float*>(vecOdd.data()),
                                             vecNum, 21, odd.data()),
                      NORLAK_SUCCESS);
            for (uint32_t i = 0; i < vecNum; ++i) EXPECT_EQ(bits(packed[i]), bits(odd[i])) << t << " " << i;
            return packed;
        });
        EXPECT_EQ(c, v);
    }
}

TEST(SVM, UnknownKernelAndMissingScratchEndInOrder)
{
    const std::vector<float> sv = {1, 2}, one = {1};
    forEachBinding([&](Binding) {
        nrkStatus st = NORLAK_SUCCESS;
        EXPECT_EQ(predict({nrkSVMKernelType(7), 0, 0, 0}, sv, 2, 1, 0, one, 0, sv, 1, 0, &st)[0], -7.0f);
        EXPECT_EQ(st, NORLAK_EBADPARAM);
        ScratchFault fault(0, ScratchFault::kAll);
        EXPECT_EQ(predict({NORLAK_SVM_LINEAR, 0, 0, 0}, sv, 2, 1, 0, one, 0, sv, 1, 0, &st)[0], -7.0f);
        EXPECT_EQ(st, NORLAK_ENORES);
        EXPECT_EQ(fault.outstanding(), 0);
    });
}

// ---- NCC patch searches ------------------------------------------------------------

struct NccOut {
    int32_t result;
    uint16_t x, y;
    uint32_t ncc;
    float subX, subY;
    bool operator==(const NccOut& o) const
    {
        return result == o.result && x == o.x && y == o.y && ncc == o.ncc && bits(subX) == bits(o.subX) &&
               bits(subY) == bits(o.subY);
    }
};

std::ostream& operator<<(std::ostream& os, const NccOut& o)
{
    return os << "{result " << o.result << ", (" << o.x << ", " << o.y << "), ncc " << int32_t(o.ncc) << ", sub ("
              << o.subX << ", " << o.subY << ")}";
}

struct Image8 {
    uint16_t w, h;
    std::vector<uint8_t> px;
    uint8_t* at(int x, int y) { return &px[size_t(y) * w + size_t(x)]; }
};

Image8 randomImage(uint16_t w, uint16_t h, uint32_t seed)
{
    return {w, h, randomBytes(size_t(w) * h, seed)};
}

std::array<uint8_t, 64> randomArray64(uint32_t seed, uint32_t below)
{
    const auto v = randomBytes(64, seed, below);
    std::array<uint8_t, 64> a;
    std::copy(v.begin(), v.end(), a.begin());
    return a;
}

// The 8x8 window centred at (x, y).
std::array<uint8_t, 64> windowAt(Image8& img, int x, int y)
{
    std::array<uint8_t, 64> p;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) p[size_t(r * 8 + c)] = *img.at(x - 4 + c, y - 4 + r);
    return p;
}

NccOut search8x8(bool circle, const uint8_t* patch, Image8& img, int x, int y, uint16_t size, int32_t filter = 0,
                 int32_t sub = 1)
{
    NccOut o{-9, 0xEEEE, 0xEEEE, 0xEEEEEEEE, -5.0f, -5.0f};
    o.result = (circle ? nrkNCCPatchOnCircle8x8u8_v2 : nrkNCCPatchOnSquare8x8u8_v2)(
        patch, img.px.data(), img.w, img.h, uint16_t(x), uint16_t(y), size, filter, &o.x, &o.y, &o.ncc, sub, &o.subX,
        &o.subY);
    return o;
}

TEST(NCCPatch, CircleChordsFollowTheRadius)
{
    const std::vector<int32_t> want = {1, 7, 9, 9, 9, 11, 9, 9, 9, 7, 1};
    for (int32_t dy = -5; dy <= 5; ++dy) EXPECT_EQ(1 - 2 * nrk::ncc::chordStart(5, dy), want[size_t(dy + 5)]) << dy;
    for (int32_t n = 0; n <= 9; ++n)
        for (int32_t dy = -n; dy <= n; ++dy)
            EXPECT_EQ(1 - 2 * nrk::ncc::chordStart(n, dy),
                      2 * int32_t(std::floor(std::sqrt(double(n * n - dy * dy)))) + 1);
}

TEST(NCCPatch, SizeAndBorderResultsUnderBothBindings)
{
    Image8 img = randomImage(64, 48, 1);
    const auto patch = randomBytes(64, 2);
    struct Case {
        bool circle;
        uint16_t size;
        int x, y;
        int32_t result;
    };
    const Case cases[] = {
        // Radius 6 to 9 and side 12 to 19 leave the 19x19 tables: too large,
        // before the border is looked at (not "nothing found").
        {true, 10, 32, 24, 1},  {true, 6, 32, 24, 1},   {true, 9, 32, 24, 1},   {false, 20, 32, 24, 1},
        {false, 12, 32, 24, 1}, {false, 19, 32, 24, 1}, {false, 13, 9, 24, 1},  {true, 6, 5, 5, 1},
        {true, 5, 8, 24, 2},    {true, 2, 58, 24, 2},
        {true, 2, 57, 24, 0},   {true, 2, 30, 5, 2},    {false, 11, 9, 24, 0},  {false, 11, 9, 39, 2},
        {true, 9, 10, 10, 1},   {true, 1, 5, 5, 0},     {false, 1, 59, 43, 0},  {false, 1, 60, 43, 2},
    };
    for (const Case& c : cases) {
        const auto [cr, vr] = underBoth([&] { return search8x8(c.circle, patch.data(), img, c.x, c.y, c.size); });
        const std::string what = std::string(c.circle ? "circle " : "square ") + std::to_string(c.size) + " at " +
                                 std::to_string(c.x) + ", " + std::to_string(c.y);
        if (c.result != 0) {
            EXPECT_EQ(cr.result, c.result) << what;
            EXPECT_EQ(cr.x, 0) << what;
            EXPECT_EQ(cr.ncc, 0u) << what;
        } else {
            EXPECT_TRUE(cr.result == 0 || cr.result == 3) << what;
        }
        EXPECT_EQ(cr, vr) << what;
    }
}

// A copy of an image window inside the searched area is found with the
// full score, under both bindings, for every radius and side.
TEST(NCCPatch, ExactCopiesAreFoundUnderBothBindings)
{
    Image8 img = randomImage(48, 40, 5);
    for (bool circle : {true, false})
        for (uint16_t size = 1; size <= (circle ? 5 : 11); ++size) {
            const int n = circle ? size : size / 2;
            for (auto [dx, dy] : {std::pair{0, 0}, std::pair{n, 0}, std::pair{-n, 0}, std::pair{0, -n},
                                  std::pair{n / 2, -(n + 1) / 2}}) {
                const int x = 24, y = 20;
                const auto patch = windowAt(img, x + dx, y + dy);
                const auto [c, v] = underBoth([&] { return search8x8(circle, patch.data(), img, x, y, size); });
                const std::string what = std::string(circle ? "circle " : "square ") + std::to_string(size) +
                                         " offset " + std::to_string(dx) + ", " + std::to_string(dy);
                EXPECT_EQ(c.result, 0) << what;
                EXPECT_EQ(c.x, x + dx) << what;
                EXPECT_EQ(c.y, y + dy) << what;
                EXPECT_EQ(c.ncc, 128u) << what;
                EXPECT_GT(c.subX, -1.0f);
                EXPECT_LT(c.subX, 1.0f);
                EXPECT_GT(c.subY, -1.0f);
                EXPECT_LT(c.subY, 1.0f);
                EXPECT_EQ(c, v) << what;
            }
        }
}

// A w x h block symmetric in x and y (tents on a base), so that a window
// and its mirror image score alike. The tent across the refined axis is the
// steeper: a neighbour along the axis keeps all of it, so it correlates
// positively with the block however narrow the block is.
std::vector<uint8_t> symmetricBlock(uint32_t w, uint32_t h, bool alongX)
{
    std::vector<uint8_t> b;
    const uint32_t kx = alongX ? 6 : 25, ky = alongX ? 25 : 6;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            b.push_back(uint8_t(30 + kx * std::min(c, w - 1 - c) + ky * std::min(r, h - 1 - r)));
    return b;
}

// Low noise rising along one axis: the column (row) beyond either side of a
// block differs from the other, so the block's two neighbours score apart.
Image8 rampImage(uint16_t w, uint16_t h, uint32_t seed, bool alongX)
{
    Image8 img{w, h, randomBytes(size_t(w) * h, seed, 32)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) *img.at(x, y) = uint8_t(*img.at(x, y) + 3 * (alongX ? x : y));
    return img;
}

// The image flipped left to right (or top to bottom). Searched about the
// centre (w/2, h/2) of an even image, an 8x8 window at offset d of the
// original is the mirror image of the window at offset -d of the flip.
Image8 flipped(const Image8& a, bool alongX)
{
    Image8 b = a;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            b.px[size_t(y) * a.w + size_t(x)] = a.px[alongX ? size_t(y) * a.w + size_t(a.w - 1 - x)
                                                            : size_t(a.h - 1 - y) * a.w + size_t(x)];
    return b;
}

// A symmetric patch copied at offset -(n-1) of one image and, by the flip,
// at +(n-1) of the other: both searches are refined and their offsets along
// the flipped axis are exact mirrors (the other axis alike). Offset n-1 was
// left unrefined, though both its neighbours are searched.
TEST(NCCPatch, BestOneInsideEitherEdgeIsRefinedAsItsMirror)
{
    for (bool circle : {true, false})
        for (uint16_t size : circle ? std::vector<uint16_t>{1, 2, 3, 5} : std::vector<uint16_t>{2, 3, 4, 7, 11})
            for (bool alongX : {true, false}) {
                const std::vector<uint8_t> block = symmetricBlock(8, 8, alongX);
                const int n = circle ? size : size / 2, x = 16, y = 16, d = -(n - 1);
                const int bx = x + (alongX ? d : 0), by = y + (alongX ? 0 : d);
                Image8 a = rampImage(32, 32, 40u + size, alongX);
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c) *a.at(bx - 4 + c, by - 4 + r) = block[size_t(r * 8 + c)];
                Image8 b = flipped(a, alongX);
                const auto [ca, va] = underBoth([&] { return search8x8(circle, block.data(), a, x, y, size); });
                const auto [cb, vb] = underBoth([&] { return search8x8(circle, block.data(), b, x, y, size); });
                const std::string what = std::string(circle ? "circle " : "square ") + std::to_string(size) +
                                         (alongX ? " in x" : " in y");
                EXPECT_EQ(ca, va) << what;
                EXPECT_EQ(cb, vb) << what;
                ASSERT_EQ(ca.result, 0) << what;
                ASSERT_EQ(cb.result, 0) << what;
                EXPECT_EQ(ca.x, bx) << what;
                EXPECT_EQ(ca.y, by) << what;
                EXPECT_EQ(cb.x, alongX ? x - d : x) << what;
                EXPECT_EQ(cb.y, alongX ? y : y - d) << what;
                EXPECT_EQ(ca.ncc, 128u) << what;
                EXPECT_EQ(cb.ncc, 128u) << what;
                const float along = alongX ? ca.subX : ca.subY, across = alongX ? ca.subY : ca.subX;
                EXPECT_NE(along, 0.0f) << what;
                EXPECT_EQ(alongX ? cb.subX : cb.subY, -along) << what;
                EXPECT_EQ(bits(alongX ? cb.subY : cb.subX), bits(across)) << what;
            }
}

TEST(NCCPatch, RandomSearchesSameUnderBothBindings)
{
    Image8 img = randomImage(40, 36, 8);
    for (uint32_t seed = 0; seed < 6; ++seed) {
        const auto patch = randomBytes(64, 100 + seed);
        for (bool circle : {true, false})
            for (uint16_t size : {1, 2, 3, 4, 5, 8, 11})
                for (int32_t filter : {0, 1, 40000}) {
                    if (circle && size > 5) continue;
                    const auto [c, v] =
                        underBoth([&] { return search8x8(circle, patch.data(), img, 17 + int(seed), 15 + int(seed), size, filter); });
                    EXPECT_EQ(c, v) << (circle ? "circle " : "square ") << size << " seed " << seed << " filter " << filter;
                }
    }
}

// The results of a flat patch or image and of the variance filter: a
// constant patch or image finds nothing without the filter (3, bestNCC 0),
// the image with it too; the patch's variance below the filter gives 4 with
// the position cleared, the best window's at or below it 5 with the position
// kept. The one competing window holds a single 16 where the patch holds a
// single 255: Vw = 256 - 256 / 64 = 252, Vp = 65025 - 65025 / 64 = 64009.
TEST(NCCPatch, FlatPatchesWindowsAndTheFilterUnderBothBindings)
{
    Image8 noise = randomImage(32, 32, 3);
    Image8 grey{32, 32, std::vector<uint8_t>(32 * 32, 50)};
    Image8 spot{32, 32, std::vector<uint8_t>(32 * 32, 0)};
    *spot.at(18 - 4 + 5, 15 - 4 + 2) = 16; // in the window centred at (18, 15)
    std::array<uint8_t, 64> flat, zeros{}, bright{};
    flat.fill(9);
    bright[2 * 8 + 5] = 255;
    const auto textured = randomBytes(64, 4);
    struct Case {
        const char* what;
        const uint8_t* patch;
        Image8* img;
        int32_t filter;
        int32_t result;
        uint16_t x, y;
        int32_t ncc;
    };
    const Case cases[] = {
        {"constant patch", flat.data(), &noise, 0, 3, 0, 0, 0},
        {"zero patch", zeros.data(), &noise, 0, 3, 0, 0, 0},
        {"constant patch, filter 1", flat.data(), &noise, 1, 4, 0, 0, -127},
        {"constant image", textured.data(), &grey, 0, 3, 0, 0, 0},
        {"constant image, filter 1", textured.data(), &grey, 1, 3, 0, 0, 0},
        {"spot", bright.data(), &spot, 0, 0, 18, 15, 128},
        {"spot, filter below Vw", bright.data(), &spot, 251, 0, 18, 15, 128},
        {"spot, filter at Vw", bright.data(), &spot, 252, 5, 18, 15, -127},
        {"spot, filter at Vp", bright.data(), &spot, 64009, 5, 18, 15, -127},
        {"spot, filter above Vp", bright.data(), &spot, 64010, 4, 0, 0, -127},
    };
    for (const Case& c : cases)
        for (bool circle : {true, false}) {
            const auto [cr, vr] =
                underBoth([&] { return search8x8(circle, c.patch, *c.img, 16, 16, circle ? 3 : 6, c.filter); });
            const std::string what = std::string(c.what) + (circle ? " (circle)" : " (square)");
            EXPECT_EQ(cr.result, c.result) << what;
            EXPECT_EQ(cr.x, c.x) << what;
            EXPECT_EQ(cr.y, c.y) << what;
            EXPECT_EQ(int32_t(cr.ncc), c.ncc) << what;
            EXPECT_EQ(cr, vr) << what;
        }
}

// The search as its comment states it, from the exact sums: Nc, Vw and Vp
// are the covariance and the two variances over the 64 pixel pairs rounded
// up to integers (64 C = 64 dot - sum patchSum, exact); windows with C > 0
// compete, the highest Nc^2 / Vw winning (float products, the first of
// exact ties), scored 128 Nc / sqrt(Vw Vp) in float rounded half away from
// zero. Also what the highest exact NCC is and where, and the widest
// distances of the unrounded score from 128 NCC beyond the stated bounds.
struct StatedSearch {
    NccOut out;
    int bestExactX = -1, bestExactY = -1;
    double beyondBound = 0; // how far any score lies outside its stated bounds
};

StatedSearch statedSearch(bool circle, const uint8_t* patch, Image8& img, int cx, int cy, int n)
{
    StatedSearch r{{3, 0, 0, 0, 0.0f, 0.0f}};
    int64_t ps = 0, ps2 = 0;
    for (size_t k = 0; k < 64; ++k) ps += patch[k], ps2 += patch[k] * patch[k];
    auto up = [](int64_t sixtyFourths) { return (sixtyFourths + 63) / 64; };
    const int64_t vp = up(64 * ps2 - ps * ps);
    const double vpExact = double(64 * ps2 - ps * ps) / 64;
    bool found = false;
    float bestNn = 0, bestVw = 0;
    int64_t bestNc = 0, bestVwInt = 0;
    double bestExact = 0;
    for (int dy = -n; dy <= n; ++dy)
        for (int dx = -n; dx <= n; ++dx) {
            if (circle && dx * dx + dy * dy > n * n) continue;
            const auto w = windowAt(img, cx + dx, cy + dy);
            int64_t s = 0, s2 = 0, dot = 0;
            for (size_t k = 0; k < 64; ++k) s += w[k], s2 += w[k] * w[k], dot += int64_t(w[k]) * patch[k];
            const int64_t c64 = 64 * dot - s * ps;
            if (c64 <= 0) continue;
            const int64_t nc = up(c64), vw = up(64 * s2 - s * s);
            const double vwExact = double(64 * s2 - s * s) / 64;
            const double exact = 128.0 * (double(c64) / 64) / std::sqrt(vwExact * vpExact);
            const double unrounded = 128.0 * double(nc) / std::sqrt(double(vw) * double(vp));
            const double above = 128.0 / std::sqrt(vwExact * vpExact);
            const double below = 128.0 * (1 / (vwExact + 1) + 1 / (vpExact + 1));
            r.beyondBound = std::max({r.beyondBound, unrounded - exact - above, exact - unrounded - below});
            if (r.bestExactX < 0 || exact > bestExact)
                bestExact = exact, r.bestExactX = cx + dx, r.bestExactY = cy + dy;
            const float nn = float(nc) * float(nc);
            if (found && !(nn * bestVw > float(vw) * bestNn)) continue;
            found = true;
            bestNn = nn, bestVw = float(vw), bestNc = nc, bestVwInt = vw;
            r.out.x = uint16_t(cx + dx), r.out.y = uint16_t(cy + dy);
        }
    if (found) {
        const float score = (float(bestNc) * 128.0f) / std::sqrt(float(bestVwInt) * float(vp));
        r.out.result = 0;
        r.out.ncc = uint32_t(std::min(128, int32_t(score + 0.5f)));
    }
    return r;
}

// Nearly flat and textured images and patches (cut from the image, some
// with noise, and random ones): every search gives the stated position and
// score, each competing window's score lies within its stated distance of
// 128 NCC, and some searches end elsewhere than at the highest NCC.
TEST(NCCPatch, ScoresAreTheRoundedUpSumsUnderBothBindings)
{
    const Image8 images[] = {{40, 36, randomBytes(40 * 36, 31, 3)},
                             {40, 36, randomBytes(40 * 36, 32, 12)},
                             randomImage(40, 36, 33)};
    int elsewhere = 0, searches = 0;
    for (uint32_t i = 0; i < std::size(images); ++i) {
        Image8 img = images[i];
        Lcg rng(70 + i);
        for (int k = 0; k < 40; ++k) {
            const bool circle = k % 2 == 0;
            const int n = 1 + int(rng.below(5));
            const int cx = 9 + int(rng.below(22)), cy = 9 + int(rng.below(18));
            std::array<uint8_t, 64> patch = windowAt(img, cx + int(rng.below(7)) - 3, cy + int(rng.below(7)) - 3);
            const int noise = k % 4 < 2 ? 0 : int(rng.below(6));
            for (auto& b : patch) b = uint8_t(std::clamp(int(b) + int(rng.below(2 * noise + 1)) - noise, 0, 255));
            if (k % 8 == 7) patch = randomArray64(100 + k, 1 + rng.below(255));
            const StatedSearch want = statedSearch(circle, patch.data(), img, cx, cy, n);
            const auto [c, v] = underBoth([&] {
                NccOut o = search8x8(circle, patch.data(), img, cx, cy, uint16_t(circle ? n : 2 * n), 0, 0);
                o.subX = o.subY = 0.0f; // not asked for
                return o;
            });
            const std::string what = "image " + std::to_string(i) + " search " + std::to_string(k);
            EXPECT_EQ(c, want.out) << what;
            EXPECT_EQ(c, v) << what;
            EXPECT_LE(want.beyondBound, 1e-9) << what;
            ++searches;
            if (want.out.result == 0 && (want.out.x != want.bestExactX || want.out.y != want.bestExactY)) ++elsewhere;
        }
    }
    EXPECT_GT(elsewhere, 0) << "of " << searches;
}

// The only positive numerator is exactly 1 (patch and image each hold one 1
// on zeros): it is found, not taken for "nothing found".
TEST(NCCPatch, NumeratorOfOneIsFoundUnderBothBindings)
{
    std::array<uint8_t, 64> patch{};
    patch[2 * 8 + 5] = 1;
    Image8 img{32, 32, std::vector<uint8_t>(32 * 32, 0)};
    *img.at(18 - 4 + 5, 15 - 4 + 2) = 1; // the window centred at (18, 15)
    forEachBinding([&](Binding) {
        const NccOut o = search8x8(true, patch.data(), img, 16, 16, 3, 0, 0);
        EXPECT_EQ(o.result, 0);
        EXPECT_EQ(o.x, 18);
        EXPECT_EQ(o.y, 15);
        EXPECT_EQ(o.ncc, 128u);
    });
}

TEST(NCCPatch, RefusedScratchEndsInOrder)
{
    Image8 img = randomImage(32, 32, 6);
    const auto patch = randomBytes(64, 7);
    bind(Binding::C);
    for (bool circle : {true, false}) {
        LogCapture log;
        ScratchFault fault(0, ScratchFault::kAll);
        const NccOut o = search8x8(circle, patch.data(), img, 16, 16, 3);
        EXPECT_EQ(o.result, -1);
        EXPECT_EQ(o.x, 0);
        EXPECT_EQ(o.y, 0);
        EXPECT_EQ(o.ncc, 0u);
        EXPECT_EQ(fault.outstanding(), 0);
        const std::string want = std::string("src/cpu/norlakNCCPatchC@") + (circle ? "196" : "418") +
                                 ": sumTbl Assertion failed\n";
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{want});
    }
}

#if NORLAK_HAVE_OPENCV
// TM_CCOEFF_NORMED over the searched window: the same best position among
// the positions with a positive numerator, and the score within one of
// round(128 * score).
TEST(NCCPatch, AgreesWithOpenCvMatchTemplate)
{
    cv::setNumThreads(1);
    for (uint32_t seed = 0; seed < 8; ++seed) {
        Image8 img = randomImage(40, 40, 50 + seed);
        // Smooth the image a little so that scores spread.
        const auto patch = windowAt(img, 20 + int(seed % 3) - 1, 20 - int(seed % 2));
        std::array<uint8_t, 64> noisy = patch;
        Lcg rng(seed);
        for (auto& b : noisy) b = uint8_t(std::clamp(int(b) + int(rng.below(81)) - 40, 0, 255));
        for (bool circle : {true, false}) {
            const int n = 5;
            const uint16_t size = circle ? 5 : 11;
            const cv::Mat image(40, 40, CV_8U, img.px.data()), templ(8, 8, CV_8U, noisy.data());
            cv::Mat scores;
            cv::matchTemplate(image, templ, scores, cv::TM_CCOEFF_NORMED);
            int ps = 0;
            for (uint8_t b : noisy) ps += b;
            float best = -2.0f;
            int bx = -1, by = -1;
            for (int dy = -n; dy <= n; ++dy)
                for (int dx = -n; dx <= n; ++dx) {
                    if (circle && dx * dx + dy * dy > n * n) continue;
                    const int x = 20 + dx, y = 20 + dy;
                    const auto win = windowAt(img, x, y);
                    int64_t dot = 0, sum = 0;
                    for (size_t k = 0; k < 64; ++k) dot += int64_t(win[k]) * noisy[k], sum += win[k];
                    if (dot - (sum * ps) / 64 <= 0) continue;
                    const float sc = scores.at<float>(y - 4, x - 4);
                    if (sc > best) best = sc, bx = x, by = y;
                }
            const NccOut o = search8x8(circle, noisy.data(), img, 20, 20, size);
            ASSERT_EQ(o.result, 0) << seed;
            EXPECT_EQ(o.x, bx) << seed << (circle ? " circle" : " square");
            EXPECT_EQ(o.y, by) << seed << (circle ? " circle" : " square");
            EXPECT_NEAR(double(int32_t(o.ncc)), std::round(128.0 * best), 1.0) << seed;
        }
    }
}
#endif

// ---- Rectangle search --------------------------------------------------------------

struct RectOut {
    nrkStatus status;
    std::vector<uint32_t> x, y, ncc;
    std::vector<float> subX, subY;
    bool operator==(const RectOut& o) const
    {
        auto fb = [](const std::vector<float>& v) {
            std::vector<uint32_t> b;
            for (float f : v) b.push_back(bits(f));
            return b;
        };
        return status == o.status && x == o.x && y == o.y && ncc == o.ncc && fb(subX) == fb(o.subX) &&
               fb(subY) == fb(o.subY);
    }
};

RectOut searchRect(const std::vector<uint8_t>& patches, uint32_t pw, uint32_t ph, const Plane& src, uint32_t w,
                   uint32_t h, const std::vector<uint32_t>& cx, const std::vector<uint32_t>& cy, uint32_t sw,
                   uint32_t sh, int32_t filter, int32_t sub = 1)
{
    const size_t n = cx.size();
    RectOut o{NORLAK_EFAIL, std::vector<uint32_t>(n, 0xDDDD), std::vector<uint32_t>(n, 0xDDDD),
              std::vector<uint32_t>(n, 0xDDDD), std::vector<float>(n, -3.0f), std::vector<float>(n, -3.0f)};
    o.status = nrkNCCPatchesOnRectu8(patches.data(), pw, ph, src.data(), w, h, src.stride(), cx.data(), cy.data(), sw,
                                     sh, filter, o.x.data(), o.y.data(), o.ncc.data(), sub, o.subX.data(),
                                     o.subY.data(), uint32_t(n));
    return o;
}

std::vector<uint8_t> windowOf(const Plane& src, uint32_t x, uint32_t y, uint32_t pw, uint32_t ph)
{
    std::vector<uint8_t> p;
    for (uint32_t r = 0; r < ph; ++r)
        for (uint32_t c = 0; c < pw; ++c) p.push_back(src.row(y - ph / 2 + r)[x - pw / 2 + c]);
    return p;
}

TEST(NCCPatchesOnRect, ExactCopiesAreFoundUnderBothBindings)
{
    const uint32_t W = 61, H = 47;
    const Plane src(W, H, kPadded, 21, Plane::kSource);
    struct Case {
        uint32_t pw, ph, sw, sh;
        int dx, dy;
    };
    // An even search side searches one column (row) more: +sw/2 is reached.
    for (const Case& c : {Case{5, 7, 6, 5, 3, -2}, Case{16, 16, 9, 9, -4, 4}, Case{3, 4, 1, 1, 0, 0},
                          Case{8, 3, 10, 2, 5, 1}}) {
        std::vector<uint8_t> patches;
        const std::vector<uint32_t> cx = {30, 26}, cy = {23, 21};
        for (size_t i = 0; i < 2; ++i) {
            const auto p = windowOf(src, uint32_t(int(cx[i]) + c.dx), uint32_t(int(cy[i]) + c.dy), c.pw, c.ph);
            patches.insert(patches.end(), p.begin(), p.end());
        }
        const auto [co, vo] = underBoth([&] { return searchRect(patches, c.pw, c.ph, src, W, H, cx, cy, c.sw, c.sh, 1); });
        EXPECT_EQ(co.status, NORLAK_SUCCESS) << c.pw << "x" << c.ph;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(co.x[i], cx[i] + c.dx) << c.pw << "x" << c.ph;
            EXPECT_EQ(co.y[i], cy[i] + c.dy) << c.pw << "x" << c.ph;
            EXPECT_EQ(co.ncc[i], 128u) << c.pw << "x" << c.ph;
        }
        EXPECT_EQ(co, vo) << c.pw << "x" << c.ph;
    }
}

// The rectangle search's mirror cases: a symmetric patch at offset
// -(n-1) and, in the flipped image, +(n-1) along either axis, for odd and
// even patch sides. The image is 2 cx + (pw & 1) wide (likewise in y), so
// the flip maps the window at offset d to the one at -d.
TEST(NCCPatchesOnRect, BestOneInsideEitherEdgeIsRefinedAsItsMirror)
{
    struct Case {
        uint32_t pw, ph, sw, sh;
    };
    for (const Case& k : {Case{5, 7, 6, 5}, Case{8, 8, 9, 9}, Case{3, 4, 10, 2}, Case{16, 3, 4, 7}})
        for (bool alongX : {true, false}) {
            const uint32_t cx = 16, cy = 14, W = 2 * cx + (k.pw & 1), H = 2 * cy + (k.ph & 1);
            const int nW = int(k.sw / 2), nH = int(k.sh / 2);
            const int dx = alongX ? -(nW - 1) : 0, dy = alongX ? 0 : -(nH - 1);
            const std::vector<uint8_t> patch = symmetricBlock(k.pw, k.ph, alongX);
            Image8 a = rampImage(uint16_t(W), uint16_t(H), 60 + k.pw + k.sw, alongX);
            const int left = int(cx) + dx - int(k.pw / 2), top = int(cy) + dy - int(k.ph / 2);
            for (uint32_t r = 0; r < k.ph; ++r)
                for (uint32_t c = 0; c < k.pw; ++c) *a.at(left + int(c), top + int(r)) = patch[r * k.pw + c];
            Image8 b = flipped(a, alongX);
            std::vector<RectOut> outs;
            for (const Image8* img : {&a, &b}) {
                Plane src(W, H, kPacked, 1, Plane::kSource);
                for (uint32_t r = 0; r < H; ++r) std::memcpy(src.row(r), &img->px[size_t(r) * W], W);
                const auto [c, v] =
                    underBoth([&] { return searchRect(patch, k.pw, k.ph, src, W, H, {cx}, {cy}, k.sw, k.sh, 0); });
                EXPECT_EQ(c, v) << k.pw << "x" << k.ph << (alongX ? " in x" : " in y");
                outs.push_back(c);
            }
            const std::string what = std::to_string(k.pw) + "x" + std::to_string(k.ph) + " searching " +
                                     std::to_string(k.sw) + "x" + std::to_string(k.sh) + (alongX ? " in x" : " in y");
            ASSERT_EQ(outs[0].status, NORLAK_SUCCESS) << what;
            ASSERT_EQ(outs[1].status, NORLAK_SUCCESS) << what;
            EXPECT_EQ(outs[0].x[0], cx + dx) << what;
            EXPECT_EQ(outs[0].y[0], cy + dy) << what;
            EXPECT_EQ(outs[1].x[0], cx - dx) << what;
            EXPECT_EQ(outs[1].y[0], cy - dy) << what;
            EXPECT_EQ(outs[0].ncc[0], 128u) << what;
            EXPECT_EQ(outs[1].ncc[0], 128u) << what;
            const auto& alongA = alongX ? outs[0].subX : outs[0].subY;
            const auto& alongB = alongX ? outs[1].subX : outs[1].subY;
            const auto& acrossA = alongX ? outs[0].subY : outs[0].subX;
            const auto& acrossB = alongX ? outs[1].subY : outs[1].subX;
            EXPECT_NE(alongA[0], 0.0f) << what;
            EXPECT_EQ(alongB[0], -alongA[0]) << what;
            EXPECT_EQ(bits(acrossB[0]), bits(acrossA[0])) << what;
        }
}

TEST(NCCPatchesOnRect, BordersFlatPatchesAndScratchEndInOrder)
{
    const uint32_t W = 40, H = 30;
    const Plane src(W, H, kPacked, 22, Plane::kSource);
    const auto patches = randomBytes(3 * 25, 23);
    forEachBinding([&](Binding) {
        // The second centre is too near the left border: the first is
        // cleared, the third untouched.
        RectOut o = searchRect(patches, 5, 5, src, W, H, {20, 3, 20}, {15, 15, 15}, 5, 3, 0);
        EXPECT_EQ(o.status, NORLAK_EBADPARAM);
        EXPECT_EQ(o.x, (std::vector<uint32_t>{0, 0, 0xDDDD}));
        // A search wider than the image (the area's extent passes the
        // width) is refused, not wrapped into a pass.
        o = searchRect(patches, 5, 5, src, W, H, {50}, {15}, 90, 3, 0);
        EXPECT_EQ(o.status, NORLAK_EBADPARAM);
        // A constant 1x167 patch of 225 is flat whatever the float mean
        // gives: the variance filter refuses it.
        std::vector<uint8_t> flat(167, 225);
        const Plane tall(9, 200, kPacked, 24, Plane::kSource);
        o = searchRect(flat, 1, 167, tall, 9, 200, {4}, {100}, 3, 3, 1);
        EXPECT_EQ(o.status, NORLAK_EBADPARAM);
        EXPECT_EQ(int32_t(o.ncc[0]), -127);
        // Without the filter a flat patch correlates with nothing.
        o = searchRect(flat, 1, 167, tall, 9, 200, {4}, {100}, 3, 3, 0);
        EXPECT_EQ(o.status, NORLAK_EFAIL);
        ScratchFault fault(0, ScratchFault::kAll);
        o = searchRect(patches, 5, 5, src, W, H, {20}, {15}, 5, 3, 0);
        EXPECT_EQ(o.status, NORLAK_ENORES);
        EXPECT_EQ(fault.outstanding(), 0);
    });
}

// Only positive numerators compete, the mean taken as in the 8x8 searches
// (an integer quotient, the area for 64). A patch that varies along its
// rows against an image that varies only down its columns has a numerator
// of exactly 0 at every window: nothing is found. A float 1/area below the
// true one (areas 25, 49, 100) made it 1, and the first window was "found"
// with score 0.
TEST(NCCPatchesOnRect, WindowsOfNoCorrelationDoNotCompete)
{
    const uint32_t W = 48, H = 40;
    Plane src(W, H, kPacked, 1, Plane::kSource);
    for (uint32_t r = 0; r < H; ++r) std::memset(src.row(r), int(r * 37 % 251), W);
    for (auto [pw, ph] : {std::pair{5u, 5u}, std::pair{7u, 7u}, std::pair{10u, 10u}, std::pair{3u, 7u}}) {
        std::vector<uint8_t> patch(size_t(pw) * ph);
        for (size_t i = 0; i < patch.size(); ++i) patch[i] = uint8_t(i % pw * 50 + 3);
        const auto [c, v] = underBoth([&] { return searchRect(patch, pw, ph, src, W, H, {24}, {20}, 7, 5, 0); });
        EXPECT_EQ(c.status, NORLAK_EFAIL) << pw << "x" << ph << ": found (" << c.x[0] << ", " << c.y[0] << ")";
        EXPECT_EQ(c, v) << pw << "x" << ph;
    }
}

TEST(NCCPatchesOnRect, RandomSearchesSameUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        if (g.width < 40 || g.height < 17) continue;
        const Plane src(g.width, g.height, g.layout, 31, Plane::kSource);
        for (auto [pw, ph] : {std::pair{7u, 5u}, std::pair{16u, 4u}, std::pair{2u, 9u}}) {
            const auto patches = randomBytes(size_t(3) * pw * ph, pw * 7 + ph);
            const std::vector<uint32_t> cx = {g.width / 2, g.width / 2 - 2, g.width / 2 + 3}, cy = {8, 8, 8};
            const auto [c, v] = underBoth([&] { return searchRect(patches, pw, ph, src, g.width, g.height, cx, cy, 9, 4, 0); });
            EXPECT_EQ(c, v) << g.name() << " " << pw << "x" << ph;
        }
    }
}

#if NORLAK_HAVE_OPENCV
// The rectangle search against TM_CCOEFF_NORMED: the same best position
// among the positions with a positive covariance, the score within one.
TEST(NCCPatchesOnRect, AgreesWithOpenCvMatchTemplate)
{
    cv::setNumThreads(1);
    const uint32_t W = 48, H = 40;
    const Plane src(W, H, kPacked, 61, Plane::kSource);
    const cv::Mat image(int(H), int(W), CV_8U, const_cast<uint8_t*>(src.data()));
    for (auto [pw, ph] : {std::pair{16u, 16u}, std::pair{7u, 10u}}) {
        for (uint32_t seed = 0; seed < 4; ++seed) {
            const uint32_t cx = 24, cy = 20;
            auto patch = windowOf(src, cx + seed % 3 - 1, cy + seed % 2, pw, ph);
            Lcg rng(seed + 70);
            for (auto& b : patch) b = uint8_t(std::clamp(int(b) + int(rng.below(61)) - 30, 0, 255));
            const cv::Mat templ(int(ph), int(pw), CV_8U, patch.data());
            cv::Mat scores;
            cv::matchTemplate(image, templ, scores, cv::TM_CCOEFF_NORMED);
            int64_t ps = 0;
            for (uint8_t b : patch) ps += b;
            float best = -2.0f;
            uint32_t bx = 0, by = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const uint32_t x = cx + dx, y = cy + dy;
                    const auto win = windowOf(src, x, y, pw, ph);
                    int64_t dot = 0, sum = 0;
                    for (size_t k = 0; k < win.size(); ++k) dot += int64_t(win[k]) * patch[k], sum += win[k];
                    if (dot * int64_t(pw * ph) - sum * ps <= 0) continue;
                    const float sc = scores.at<float>(int(y - ph / 2), int(x - pw / 2));
                    if (sc > best) best = sc, bx = x, by = y;
                }
            const RectOut o = searchRect(patch, pw, ph, src, W, H, {cx}, {cy}, 9, 9, 0);
            ASSERT_EQ(o.status, NORLAK_SUCCESS);
            EXPECT_EQ(o.x[0], bx) << pw << "x" << ph << " seed " << seed;
            EXPECT_EQ(o.y[0], by) << pw << "x" << ph << " seed " << seed;
            EXPECT_NEAR(double(int32_t(o.ncc[0])), std::round(128.0 * best), 1.0) << pw << "x" << ph;
        }
    }
}
#endif

TEST(NCCPatchesOnRect, InnerKernelsAreExactUnderBothBindings)
{
    for (uint32_t length : {0u, 1u, 15u, 16u, 17u, 64u, 100u, 256u, 1000u}) {
        auto px = std::make_unique<uint8_t[]>(length + 1);
        const auto b = randomBytes(length, length + 3);
        std::copy(b.begin(), b.end(), px.get());
        uint32_t s = 0, q = 0;
        for (uint8_t p : b) s += p, q += uint32_t(p) * p;
        const auto [c, v] = underBoth([&] {
            uint16_t sum = 1;
            uint32_t sum2 = 1;
            NRK_HELPER_CALL(integrateImageLine_)(px.get(), length, &sum, &sum2);
            return std::pair{sum, sum2};
        });
        EXPECT_EQ(c, (std::pair{uint16_t(s), q})) << length;
        EXPECT_EQ(v, c) << length;
    }
    const Plane img(70, 21, kMisaligned, 41, Plane::kSource);
    for (auto [pw, ph, nX, nNum] : {std::array{8u, 8u, 4u, 62u}, std::array{5u, 3u, 2u, 17u}, std::array{16u, 16u, 8u, 55u},
                                    std::array{1u, 1u, 0u, 70u}, std::array{13u, 7u, 6u, 7u}}) {
        const auto patch = randomBytes(size_t(pw) * ph, pw + ph);
        const uint32_t nY = 10;
        std::vector<uint32_t> want(nNum);
        for (uint32_t k = 0; k < nNum; ++k)
            for (uint32_t y = 0; y < ph; ++y)
                for (uint32_t x = 0; x < pw; ++x)
                    want[k] += uint32_t(patch[y * pw + x]) * img.row(nY - ph / 2 + y)[nX - pw / 2 + k + x];
        const auto [c, v] = underBoth([&] {
            std::vector<uint32_t> out(nNum + 1, 7);
            NRK_HELPER_CALL(dotProductN_)(patch.data(), pw, ph, img.data(), img.stride(), nX, nY, nNum, out.data());
            return out;
        });
        want.push_back(7);
        EXPECT_EQ(c, want) << pw << "x" << ph;
        EXPECT_EQ(v, want) << pw << "x" << ph;
    }
}

// ---- HOG (internal table functions) -------------------------------------------------

struct Gradients {
    uint32_t w, h;
    std::vector<uint16_t> strength, orientation; // packed
};

Gradients randomGradients(uint32_t w, uint32_t h, uint32_t seed, uint32_t maxDegree)
{
    Gradients g{w, h, std::vector<uint16_t>(size_t(w) * h), std::vector<uint16_t>(size_t(w) * h)};
    Lcg rng(seed);
    for (auto& s : g.strength) s = uint16_t(rng.below(1024));
    for (auto& o : g.orientation) o = uint16_t(rng.below(maxDegree));
    return g;
}

struct HogCall {
    uint32_t cell, block, step, bins;
    nrkHOGNormMethod method;
};

// Slot 0 or 1 of the extraction member; the output has flen values and a
// guard value after them.
std::pair<nrkStatus, std::vector<uint16_t>> extractHog(int slot, const Gradients& g, const HogCall& c, uint32_t flen)
{
    void* handle = nullptr;
    uint32_t len = 0;
    EXPECT_EQ(nrkInternalFuncTable.nrkHOGInit_[0](g.w, g.h, c.cell, c.block, c.step, c.bins, c.method, &len, &handle),
              NORLAK_SUCCESS);
    std::vector<uint16_t> out(size_t(flen) + 1, 0xBEEF);
    const nrkStatus st = nrkInternalFuncTable.nrkExtractHOGu16_[slot](
        g.strength.data(), g.w, g.h, 2 * g.w, g.orientation.data(), 2 * g.w, c.cell, c.block, c.step, c.bins, c.method,
        out.data(), flen, handle);
    nrkInternalFuncTable.nrkHOGDeInit_[0](handle);
    EXPECT_EQ(out[flen], 0xBEEF);
    out.pop_back();
    return {st, out};
}

uint32_t hogLength(const Gradients& g, const HogCall& c)
{
    void* handle = nullptr;
    uint32_t len = 0;
    EXPECT_EQ(nrkInternalFuncTable.nrkHOGInit_[0](g.w, g.h, c.cell, c.block, c.step, c.bins, c.method, &len, &handle),
              NORLAK_SUCCESS);
    nrkInternalFuncTable.nrkHOGDeInit_[0](handle);
    return len;
}

class HOG : public ::testing::Test {
  protected:
    // Slot 1 holds the NEON member once a NEON mode has been selected.
    void SetUp() override
    {
        bind(Binding::Neon);
        bind(Binding::C);
    }
};

TEST_F(HOG, NineBinTablesGiveTheStatedShares)
{
    nrk::hog::Handle handle{};
    const nrk::hog::Tables t = nrk::hog::binTables(9, &handle);
    EXPECT_EQ(handle.nrk_hog_initialized, 1);
    EXPECT_EQ(handle.binSize_initialized, 9u);
    for (int a = 0; a <= 10; ++a) EXPECT_EQ(t.index0[a] * 100 + t.weight0[a], 32) << a;
    EXPECT_EQ(t.index0[30] * 100 + t.weight0[30], 132);
    for (int a = 171; a <= 179; ++a) EXPECT_EQ(t.index0[a] * 100 + t.weight0[a], 832) << a;
    // Between centres the shares follow the distance to the two centres (20
    // degrees apart), rounded: 45 degrees is 15 from bin 1 and 5 from bin 2.
    EXPECT_EQ(t.index0[45], 2);
    EXPECT_EQ(t.index1[45], 1);
    EXPECT_EQ(t.weight1[45], 8); // 32 * 5 / 20
    EXPECT_EQ(t.weight0[44] + t.weight1[44], 32);
    EXPECT_EQ(t.weight1[44], 10); // round(32 * 6 / 20) = round(9.6)
    uint8_t *i0 = nullptr, *i1 = nullptr, *w0 = nullptr, *w1 = nullptr;
    EXPECT_EQ(nrk::hog::preComputeLUT(9, &i0, &i1, &w0, &w1, &handle), 0);
    EXPECT_EQ(i0, t.index0);
    EXPECT_EQ(w1, t.weight1);
    // A computed table truncates: 7 bins of 26 degrees, centres at 13 + 26 k.
    const nrk::hog::Tables t7 = nrk::hog::binTables(7, &handle);
    EXPECT_EQ(handle.binSize_initialized, 7u);
    for (int a = 0; a < 180; ++a) {
        const int own = a / 26, r = a - own * 26, nb = r > 13 ? own + 1 : own - 1;
        ASSERT_EQ(t7.index0[a], own) << a;
        if (nb < 0 || nb > 6) {
            ASSERT_EQ(t7.weight0[a], 32) << a;
            continue;
        }
        const int dOwn = std::abs(r - 13), dNb = std::abs(a - nb * 26 - 13);
        ASSERT_EQ(t7.index1[a], nb) << a;
        ASSERT_EQ(t7.weight1[a], dOwn + dNb ? 32 * dOwn / (dOwn + dNb) : 0) << a;
        ASSERT_EQ(t7.weight0[a] + t7.weight1[a], 32) << a;
    }
}

// One 2x2 cell of strength 16 at 30 degrees: bin 1 holds 32 * 16 * 4 = 2048
// (fast path: >> 4 = 128, energy 16384, factor 65024, value 127; slow path:
// norm 2048, value 127), everything else 0; 200 degrees counts as 179.
TEST_F(HOG, SingleCellHandComputedOnBothSlotsAndPaths)
{
    Gradients g{2, 2, std::vector<uint16_t>(4, 16), std::vector<uint16_t>(4, 30)};
    for (int slot : {0, 1})
        for (uint32_t step : {2u, 3u})
            for (nrkHOGNormMethod m : {NORLAK_HOG_NORM_REGULAR, NORLAK_HOG_NORM_RENORMALIZATION}) {
                const auto [st, out] = extractHog(slot, g, {2, 2, step, 9, m}, 9);
                EXPECT_EQ(st, NORLAK_SUCCESS);
                EXPECT_EQ(out, (std::vector<uint16_t>{0, 127, 0, 0, 0, 0, 0, 0, 0})) << slot << " " << step;
            }
    Gradients at200{2, 2, std::vector<uint16_t>(4, 16), std::vector<uint16_t>(4, 200)};
    Gradients at179{2, 2, std::vector<uint16_t>(4, 16), std::vector<uint16_t>(4, 179)};
    for (int slot : {0, 1}) {
        const auto a = extractHog(slot, at200, {2, 2, 2, 9, NORLAK_HOG_NORM_REGULAR}, 9).second;
        EXPECT_EQ(a, extractHog(slot, at179, {2, 2, 2, 9, NORLAK_HOG_NORM_REGULAR}, 9).second);
        EXPECT_EQ(a[8], 127);
    }
    // An empty block scales by 0 (no 127 / sqrt(0)).
    Gradients dark{4, 4, std::vector<uint16_t>(16, 0), std::vector<uint16_t>(16, 30)};
    for (int slot : {0, 1})
        EXPECT_EQ(extractHog(slot, dark, {2, 4, 2, 9, NORLAK_HOG_NORM_REGULAR}, 36).second, std::vector<uint16_t>(36, 0));
}

// An 8x8 cell of strength 1: columns 0-3 at 25 degrees (shares 24 to bin
// 1 and 8 to bin 0), columns 4-7 at 400 (taken as 179: all 32 to bin 8).
// Bins >> 4: 16, 48, 64; energy 6656; factor int(127 / sqrt(6656) * 65536)
// = 102018; values (102018 * bin) >> 16 = 24, 74, 99.
TEST_F(HOG, EightPixelRowsOfAFastPathCellHandComputed)
{
    Gradients g{8, 8, std::vector<uint16_t>(64, 1), std::vector<uint16_t>(64)};
    for (size_t i = 0; i < 64; ++i) g.orientation[i] = i % 8 < 4 ? 25 : 400;
    for (int slot : {0, 1}) {
        const auto [st, out] = extractHog(slot, g, {8, 8, 8, 9, NORLAK_HOG_NORM_REGULAR}, 9);
        EXPECT_EQ(st, NORLAK_SUCCESS);
        EXPECT_EQ(out, (std::vector<uint16_t>{24, 74, 0, 0, 0, 0, 0, 0, 99})) << slot;
    }
}

// The fast path over full-range strengths and orientations, on cells of
// whole and partial eight-pixel rows, bin counts whose bins fit four bits
// or not: the slots agree exactly.
TEST_F(HOG, FastPathCellRowsAndBinCountsAcrossSlots)
{
    Gradients g{53, 41, std::vector<uint16_t>(53 * 41), std::vector<uint16_t>(53 * 41)};
    Lcg rng(11);
    for (auto& s : g.strength) s = uint16_t(rng.below(65536));
    for (auto& o : g.orientation) o = uint16_t(rng.below(2) ? rng.below(180) : rng.below(65536));
    for (const HogCall& c : {HogCall{8, 16, 8, 9, NORLAK_HOG_NORM_REGULAR}, HogCall{9, 18, 9, 5, NORLAK_HOG_NORM_REGULAR},
                             HogCall{12, 24, 12, 16, NORLAK_HOG_NORM_RENORMALIZATION},
                             HogCall{16, 32, 16, 3, NORLAK_HOG_NORM_REGULAR}, HogCall{8, 8, 8, 17, NORLAK_HOG_NORM_REGULAR}}) {
        const uint32_t len = hogLength(g, c);
        const auto [sc, oc] = extractHog(0, g, c, len);
        const auto [sv, ov] = extractHog(1, g, c, len);
        EXPECT_EQ(sc, NORLAK_SUCCESS);
        EXPECT_EQ(sv, NORLAK_SUCCESS);
        EXPECT_EQ(oc, ov) << "cell " << c.cell << " bins " << c.bins;
    }
}

TEST_F(HOG, RegularPathsAcrossSlots)
{
    const Gradients g = randomGradients(37, 29, 7, 240);
    for (const HogCall& c : {HogCall{8, 16, 8, 9, NORLAK_HOG_NORM_REGULAR}, HogCall{4, 12, 4, 7, NORLAK_HOG_NORM_RENORMALIZATION},
                             HogCall{6, 12, 5, 9, NORLAK_HOG_NORM_REGULAR}, HogCall{5, 10, 7, 6, NORLAK_HOG_NORM_RENORMALIZATION},
                             HogCall{3, 3, 3, 18, NORLAK_HOG_NORM_REGULAR}}) {
        const uint32_t len = hogLength(g, c);
        const uint32_t cells = c.block / c.cell, nBx = (37 - c.block) / c.step + 1, nBy = (29 - c.block) / c.step + 1;
        ASSERT_EQ(len, cells * cells * c.bins * nBx * nBy);
        const auto [sc, oc] = extractHog(0, g, c, len);
        const auto [sv, ov] = extractHog(1, g, c, len);
        ASSERT_EQ(sc, NORLAK_SUCCESS);
        ASSERT_EQ(sv, NORLAK_SUCCESS);
        const bool fast = c.step % c.cell == 0;
        for (size_t k = 0; k < len; ++k) {
            if (fast) {
                ASSERT_EQ(oc[k], ov[k]) << "cell " << c.cell << " value " << k;
            } else {
                ASSERT_LE(std::abs(int(oc[k]) - int(ov[k])), 1) << "cell " << c.cell << " value " << k;
            }
            if (c.method == NORLAK_HOG_NORM_RENORMALIZATION) {
                ASSERT_LE(oc[k], 127);
            }
        }
        // Blocks of different content give different runs.
        const size_t block = size_t(cells) * cells * c.bins;
        EXPECT_NE(std::vector<uint16_t>(oc.begin(), oc.begin() + long(block)),
                  std::vector<uint16_t>(oc.begin() + long(block), oc.begin() + long(2 * block)));
    }
}

TEST_F(HOG, RefusalsLeaveTheOutputAlone)
{
    const Gradients g = randomGradients(16, 16, 3, 180);
    for (int slot : {0, 1}) {
        for (const HogCall& c : {HogCall{0, 8, 8, 9, NORLAK_HOG_NORM_REGULAR}, HogCall{8, 8, 0, 9, NORLAK_HOG_NORM_REGULAR},
                                 HogCall{8, 4, 4, 9, NORLAK_HOG_NORM_REGULAR}, HogCall{8, 32, 8, 9, NORLAK_HOG_NORM_REGULAR},
                                 HogCall{8, 8, 8, 0, NORLAK_HOG_NORM_REGULAR}, HogCall{0, 8, 8, 9, NORLAK_HOG_NORM_FHOG},
                                 HogCall{8, 8, 8, 9, nrkHOGNormMethod(3)}}) {
            const auto [st, out] = extractHog(slot, g, c, 64);
            EXPECT_EQ(st, NORLAK_EBADPARAM) << slot << " " << c.cell << " " << c.block << " " << c.step;
            EXPECT_EQ(out, std::vector<uint16_t>(64, 0xBEEF));
        }
        // A descriptor longer than flen.
        const auto [st, out] = extractHog(slot, g, {8, 8, 8, 9, NORLAK_HOG_NORM_REGULAR}, 35);
        EXPECT_EQ(st, NORLAK_EBADPARAM);
        EXPECT_EQ(out, std::vector<uint16_t>(35, 0xBEEF));
        const auto [sf, of] = extractHog(slot, g, {4, 0, 0, 9, NORLAK_HOG_NORM_FHOG}, 31);
        EXPECT_EQ(sf, NORLAK_EBADPARAM);
        // No handle for the regular paths; no scratch.
        std::vector<uint16_t> v(36);
        EXPECT_EQ(nrkInternalFuncTable.nrkExtractHOGu16_[slot](g.strength.data(), 16, 16, 32, g.orientation.data(), 32,
                                                              8, 8, 8, 9, NORLAK_HOG_NORM_REGULAR, v.data(), 36, nullptr),
                  NORLAK_ENORES);
        void* handle = nullptr;
        uint32_t len = 0;
        ASSERT_EQ(nrkInternalFuncTable.nrkHOGInit_[0](16, 16, 8, 8, 8, 9, NORLAK_HOG_NORM_REGULAR, &len, &handle),
                  NORLAK_SUCCESS);
        for (auto [step, m] : {std::pair{8u, NORLAK_HOG_NORM_REGULAR}, std::pair{3u, NORLAK_HOG_NORM_REGULAR},
                               std::pair{8u, NORLAK_HOG_NORM_FHOG}}) {
            std::vector<uint16_t> big(1000);
            ScratchFault fault(0, ScratchFault::kAll);
            EXPECT_EQ(nrkInternalFuncTable.nrkExtractHOGu16_[slot](g.strength.data(), 16, 16, 32, g.orientation.data(),
                                                                  32, 4, 8, step, 9, m, big.data(), 1000, handle),
                      NORLAK_ENORES);
            EXPECT_EQ(fault.outstanding(), 0);
        }
        nrkInternalFuncTable.nrkHOGDeInit_[0](handle);
    }
    ScratchFault fault(0, ScratchFault::kAll);
    void* handle = reinterpret_cast<void*>(1);
    uint32_t len = 0;
    EXPECT_EQ(nrkInternalFuncTable.nrkHOGInit_[0](16, 16, 8, 8, 8, 9, NORLAK_HOG_NORM_REGULAR, &len, &handle),
              NORLAK_ENORES);
    EXPECT_EQ(handle, reinterpret_cast<void*>(1));
    EXPECT_EQ(len, 36u);
}

TEST_F(HOG, FhogAcrossSlotsAndItsStatedPlanes)
{
    for (uint32_t cell : {4u, 3u, 5u}) {
        const Gradients g = randomGradients(29, 23, cell, 360);
        const HogCall c{cell, 0, 0, 9, NORLAK_HOG_NORM_FHOG};
        const uint32_t nx = uint32_t(std::lround(29.0 / cell)), ny = uint32_t(std::lround(23.0 / cell));
        const uint32_t T = (nx - 2) * (ny - 2), len = hogLength(g, c);
        ASSERT_EQ(len, 32 * T);
        const auto [sc, oc] = extractHog(0, g, c, len);
        const auto [sv, ov] = extractHog(1, g, c, len);
        ASSERT_EQ(sc, NORLAK_SUCCESS);
        ASSERT_EQ(sv, NORLAK_SUCCESS);
        for (uint32_t p = 0; p < 32; ++p)
            for (uint32_t i = 0; i < T; ++i) {
                const size_t k = size_t(p) * T + i;
                if (p >= 18 && p < 27) {
                    ASSERT_LE(std::abs(int(oc[k]) - int(ov[k])), 1) << "plane " << p << " cell " << i;
                } else {
                    ASSERT_EQ(oc[k], ov[k]) << "plane " << p << " cell " << i;
                }
                if (p == 31) {
                    ASSERT_EQ(oc[k], 0);
                }
            }
        uint32_t nonZero = 0;
        for (uint16_t v : oc) nonZero += v != 0;
        EXPECT_GT(nonZero, 20 * T);
    }
}

TEST_F(HOG, FhogOrientationsWrapAndCentresKeepTheirWeight)
{
    // Orientations of 350 and more round to bin 2 * binSize, which is bin
    // 0; 360 + a is a.
    Gradients a = randomGradients(24, 24, 5, 1), b = a, c = a;
    for (size_t k = 0; k < a.orientation.size(); ++k) {
        a.orientation[k] = 0;
        b.orientation[k] = uint16_t(k % 2 ? 352 : 359);
        c.orientation[k] = 360;
    }
    const HogCall call{4, 0, 0, 9, NORLAK_HOG_NORM_FHOG};
    for (int slot : {0, 1}) {
        const auto want = extractHog(slot, a, call, 512).second;
        EXPECT_EQ(extractHog(slot, b, call, 512).second, want) << slot;
        EXPECT_EQ(extractHog(slot, c, call, 512).second, want) << slot;
    }
    // Odd cells of 3: the pixel (4, 4) lies on the centre of cell (1, 1) and
    // gives it its whole strength.
    Gradients dot{15, 15, std::vector<uint16_t>(225, 0), std::vector<uint16_t>(225, 20)};
    dot.strength[4 * 15 + 4] = 4000;
    for (int slot : {0, 1}) {
        const auto [st, out] = extractHog(slot, dot, {3, 0, 0, 9, NORLAK_HOG_NORM_FHOG}, 32 * 9);
        EXPECT_EQ(st, NORLAK_SUCCESS);
        // Plane 1 (20 degrees, contrast-sensitive bin 1) of inner cell (1, 1), index 0.
        EXPECT_GT(out[1 * 9 + 0], 0) << slot;
    }
}

TEST_F(HOG, BlockNormalisersMatchTheirDefinition)
{
    std::vector<float> e(7 * 5);
    for (size_t k = 0; k < e.size(); ++k) e[k] = float(k % 11) * 0.37f;
    std::vector<float> nc(7 * 5, -1.0f), nv(7 * 5, -1.0f);
    HogFeature32dimCalculateNormf32(e.data(), 6, 5, 7, nc.data(), 7, 1e-4f);
    HogFeature32dimCalculateNormf32V(e.data(), 6, 5, 7, nv.data(), 7, 1e-4f);
    for (size_t y = 0; y < 5; ++y)
        for (size_t x = 0; x < 7; ++x) {
            const size_t k = y * 7 + x;
            const float want = y < 4 && x < 5 ? 1.0f / std::sqrt(e[k] + e[k + 1] + e[k + 7] + e[k + 8] + 1e-4f) : -1.0f;
            EXPECT_EQ(bits(nc[k]), bits(want)) << x << ", " << y;
            EXPECT_EQ(bits(nv[k]), bits(want)) << x << ", " << y;
        }
}

} // namespace
