// Canny detectors. The 3x3 detectors against a model written from their
// definition (blur of three-row strips, backward differences, relative
// thresholds, suppression flags, traces started in raster order), both
// kinds, with and without gradient planes, at widths 5 and 6 (which the
// Gaussian entry refuses) and beyond; a hand-computed vertical edge; the
// nested Gaussian calls; refused scratch memory. The general detector: C
// against NEON on awkward geometries, hand-computed thresholds on step
// edges for both norms (the 7x7 one beyond int16), refusals, saturated L2
// gradients, a model on the exact derivatives, and OpenCV's Canny fed the
// same gradients or (7x7) the image.
#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/selectedMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

// int16 planes need even strides (the members round a stride down to one).
constexpr Layout kEvenPadded{14, 0, "padded+14"};

struct Img {
    uint32_t w, h;
    Bytes px;
    int at(int64_t x, int64_t y) const { return px[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; }
};

// Blobs of different contrast on a gentle ramp, plus noise: edges of every
// direction and strength.
Img scene(uint32_t w, uint32_t h, uint32_t seed, int noise = 12)
{
    Img img{w, h, Bytes(size_t{w} * h)};
    std::mt19937 random(seed);
    const int cx = static_cast<int>(random() % w), cy = static_cast<int>(random() % h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            int v = 60 + static_cast<int>(x + y);
            const int dx = static_cast<int>(x) - cx, dy = static_cast<int>(y) - cy;
            if (dx * dx + 2 * dy * dy < static_cast<int>(w * h) / 6) v += 90;
            if ((x / 5 + y / 7) % 3 == 0) v -= 40;
            v += static_cast<int>(random() % (2 * noise + 1)) - noise;
            img.px[size_t{y} * w + x] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
    return img;
}

Plane sourceOf(const Img& img, Layout layout = kPadded)
{
    std::vector<Bytes> rows;
    for (uint32_t y = 0; y < img.h; ++y)
        rows.emplace_back(img.px.begin() + size_t{y} * img.w, img.px.begin() + size_t{y + 1} * img.w);
    return planeOf(rows, layout);
}

// ---- Model of the 3x3 detectors ----------------------------------------------------------

struct Model3x3 {
    Img out;
    std::vector<int> dx, dy; // rows 2 .. h-3, columns 2 .. w-3; 0 elsewhere
};

Model3x3 model3x3(const Img& img, int low, int high)
{
    const int w = static_cast<int>(img.w), h = static_cast<int>(img.h);
    Model3x3 r{{img.w, img.h, Bytes(img.px.size(), 0)}, std::vector<int>(img.px.size()), std::vector<int>(img.px.size())};
    if (w <= 4 || h <= 4) return r;
    // Blur of row y at column x (1 <= x <= w-2): [1 2 1] x [1 2 1] / 16, truncated.
    auto blur = [&](int x, int y) {
        int s = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) s += (2 - std::abs(i)) * (2 - std::abs(j)) * img.at(x + i, y + j);
        return s >> 4;
    };
    std::vector<int> mag(img.px.size()), code(img.px.size()), flags(img.px.size());
    int maxmag = 0;
    for (int y = 2; y <= h - 3; ++y)
        for (int x = 2; x <= w - 3; ++x) {
            const int gx = blur(x, y) - blur(x - 1, y), gy = blur(x, y) - blur(x, y - 1);
            const size_t i = size_t(y) * w + x;
            r.dx[i] = gx;
            r.dy[i] = gy;
            mag[i] = gx * gx + gy * gy;
            maxmag = std::max(maxmag, mag[i]);
            code[i] = gx == 0 && gy == 0             ? 0
                      : std::abs(gx) > 2 * std::abs(gy) ? 1
                      : std::abs(gy) > 2 * std::abs(gx) ? 2
                      : (gx > 0) == (gy > 0)            ? 3
                                                        : 4;
        }
    const int lowT = (low * low * maxmag) >> 16, highT = (high * high * maxmag) >> 16;
    const int along[5] = {0, 1, w, w + 1, w - 1}, across[5] = {0, w, 1, w - 1, w + 1};
    for (int y = 2; y <= h - 3; ++y)
        for (int x = 2; x <= w - 3; ++x) {
            const size_t i = size_t(y) * w + x;
            if (!code[i]) continue;
            const int d = along[code[i]];
            const bool localMax = mag[i] >= mag[i + d] && mag[i] > mag[i - d];
            flags[i] = (localMax ? 1 : 0) | (mag[i] >= lowT ? 2 : 0) | (mag[i] >= highT ? 4 : 0);
        }
    // Traces in raster order; marked pixels end later walks.
    auto qualifies = [&](long p, long s) { return p != s && (flags[p] & 3) == 3 && r.out.px[p] != 255; };
    for (int y = 2; y <= h - 3; ++y)
        for (int x = 2; x <= w - 3; ++x) {
            const long s = long(y) * w + x;
            if ((flags[s] & 5) != 5) continue;
            const long e = across[code[s]];
            r.out.px[s] = 255;
            for (long p = s + e; qualifies(p, s); p += e) r.out.px[p] = 255;
            for (long p = s - e; qualifies(p, s); p -= e) r.out.px[p] = 255;
        }
    return r;
}

struct Run3x3 {
    Img out;
    std::vector<int16_t> yx, yy;
    bool guardsIntact;
};

// The selected 3x3 member (v3 with gradient planes when grads) on img.
Run3x3 runCanny3x3(const Img& img, int low, int high, bool grads, Layout layout = kMisaligned)
{
    const Plane src = sourceOf(img, kPadded);
    Plane dst(img.w, img.h, layout, 7);
    // One stride serves both gradient planes.
    Plane gx(2 * img.w, img.h, kEvenPadded, 8), gy(2 * img.w, img.h, kEvenPadded, 9);
    if (grads)
        MEMBER(FilterCanny3x3u8_v3)(src.data(), img.w, img.h, src.stride(), dst.data(), dst.stride(),
                                    reinterpret_cast<int16_t*>(gx.data()), reinterpret_cast<int16_t*>(gy.data()),
                                    gx.stride(), low, high);
    else
        MEMBER(FilterCanny3x3u8_v2)(src.data(), img.w, img.h, src.stride(), dst.data(), dst.stride(), low, high);
    Run3x3 r{{img.w, img.h, Bytes(img.px.size())}, {}, {}, dst.guardsIntact() && gx.guardsIntact() && gy.guardsIntact()};
    for (uint32_t y = 0; y < img.h; ++y) {
        std::memcpy(&r.out.px[size_t{y} * img.w], dst.row(y), img.w);
        if (!grads) continue;
        const int16_t* a = reinterpret_cast<const int16_t*>(gx.row(y));
        const int16_t* b = reinterpret_cast<const int16_t*>(gy.row(y));
        r.yx.insert(r.yx.end(), a, a + img.w);
        r.yy.insert(r.yy.end(), b, b + img.w);
    }
    return r;
}

} // namespace

TEST(Canny3x3, BothKindsFollowTheModel)
{
    const std::vector<std::array<uint32_t, 2>> sizes = {{5, 5}, {6, 9}, {7, 5}, {7, 8}, {13, 11}, {26, 7}, {41, 23}};
    const std::vector<std::array<int, 2>> thresholds = {{0, 0}, {40, 90}, {64, 128}, {200, 255}};
    uint32_t seed = 3;
    for (auto [w, h] : sizes)
        for (auto [low, high] : thresholds) {
            const Img img = scene(w, h, seed++);
            const Model3x3 m = model3x3(img, low, high);
            forEachBinding([&](Binding) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " thresholds " + std::to_string(low) +
                             ", " + std::to_string(high));
                const Run3x3 plain = runCanny3x3(img, low, high, false);
                EXPECT_TRUE(plain.guardsIntact);
                EXPECT_EQ(plain.out.px, m.out.px);
                const Run3x3 withGrads = runCanny3x3(img, low, high, true);
                EXPECT_TRUE(withGrads.guardsIntact);
                EXPECT_EQ(withGrads.out.px, m.out.px);
                for (size_t i = 0; i < img.px.size(); ++i) {
                    ASSERT_EQ(withGrads.yx[i], m.dx[i]) << i;
                    ASSERT_EQ(withGrads.yy[i], m.dy[i]) << i;
                }
            });
        }
}

// With both thresholds 0 the map is the set of local maxima, each a trace
// start; a uniform image has no direction anywhere.
TEST(Canny3x3, ZeroThresholdsMarkTheLocalMaximaAndUniformImagesNothing)
{
    forEachBinding([](Binding) {
        EXPECT_EQ(runCanny3x3({7, 5, Bytes(35, 90)}, 0, 0, false).out.px, Bytes(35, 0));
        const Img img = scene(30, 14, 99);
        const Run3x3 r = runCanny3x3(img, 0, 0, false);
        EXPECT_EQ(r.out.px, model3x3(img, 0, 0).out.px);
        EXPECT_GT(std::count(r.out.px.begin(), r.out.px.end(), 255), 20);
    });
}

// A vertical step 0 | 200 between columns 5 and 6: smoothed columns 4..7
// are 0, 50, 150, 200, so dx is 50, 100, 50 at columns 5, 6, 7 and only
// column 6 is a local maximum; the trace marks it on every examined row.
TEST(Canny3x3, VerticalStepIsTracedAlongItsColumn)
{
    Img img{12, 9, Bytes(108)};
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 12; ++x) img.px[y * 12 + x] = x >= 6 ? 200 : 0;
    forEachBinding([&](Binding) {
        const Run3x3 r = runCanny3x3(img, 50, 100, true);
        for (uint32_t y = 0; y < 9; ++y)
            for (uint32_t x = 0; x < 12; ++x) {
                EXPECT_EQ(r.out.at(x, y), x == 6 && y >= 2 && y <= 6 ? 255 : 0) << x << ", " << y;
                const bool examined = x >= 2 && x <= 9 && y >= 2 && y <= 6;
                EXPECT_EQ(r.yx[y * 12 + x], !examined ? 0 : x == 6 ? 100 : (x == 5 || x == 7) ? 50 : 0);
                EXPECT_EQ(r.yy[y * 12 + x], 0);
            }
    });
}

// The thresholds compare squared magnitudes: a pixel passes t when
// m >= (t^2 M) >> 16. Steps 0 | 200 (columns 6 .. 13, falling at 14) and
// 0 | 100 (from column 18): the smoothed columns 4 .. 7 are 0, 50, 150, 200,
// so dx peaks at 100 on columns 6 and 14 (M = 10000), and 17 .. 19 are 25,
// 75, 100, so dx peaks at 50 on column 18 (m = 2500). High 128 gives
// (16384 x 10000) >> 16 = 2500 and keeps the weaker edge; 129 gives 2539 and
// drops it. Only rows 2 .. 6 are examined.
TEST(Canny3x3, ThresholdsAreSquaredFractionsOfTheLargestSquaredMagnitude)
{
    Img img{24, 9, Bytes(24 * 9)};
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 24; ++x) img.px[y * 24 + x] = x >= 6 && x < 14 ? 200 : (x >= 18 ? 100 : 0);
    const struct {
        int high;
        bool weakEdge;
    } cases[] = {{127, true}, {128, true}, {129, false}};
    forEachBinding([&](Binding) {
        for (const auto& c : cases) {
            SCOPED_TRACE("high " + std::to_string(c.high));
            const Run3x3 r = runCanny3x3(img, 0, c.high, false);
            for (uint32_t y = 0; y < 9; ++y)
                for (uint32_t x = 0; x < 24; ++x) {
                    const bool edge = y >= 2 && y <= 6 && (x == 6 || x == 14 || (x == 18 && c.weakEdge));
                    EXPECT_EQ(r.out.at(x, y), edge ? 255 : 0) << x << ", " << y;
                }
        }
    });
}

// One strip per examined row through the public Gaussian (width 7 on);
// widths 5 and 6, which its pre-check refuses, are blurred directly.
TEST(Canny3x3, StripsGoThroughTheGaussianEntryFromWidthSeven)
{
    LogCapture log;
    for (uint32_t w : {5u, 6u, 7u, 16u}) {
        const Img img = scene(w, 9, w);
        const Plane src = sourceOf(img);
        Plane dst(w, 9, kPadded, 1);
        FakeMember gauss(nrkFuncTable.nrkFilterGaussian3x3u8_v2_);
        log.clear();
        forEachBinding([&](Binding b) {
            recordedCalls().clear();
            MEMBER(FilterCanny3x3u8_v2)(src.data(), w, 9, src.stride(), dst.data(), dst.stride(), 30, 60);
            if (w < 7) {
                EXPECT_TRUE(recordedCalls().empty());
                return;
            }
            ASSERT_EQ(recordedCalls().size(), 6u) << w; // rows 1 .. 6
            for (size_t i = 0; i < 6; ++i) {
                const auto& a = recordedCalls()[i].args;
                EXPECT_EQ(recordedCalls()[i].slot, b == Binding::C ? 0 : 1);
                EXPECT_EQ(a[0].bits, reinterpret_cast<uintptr_t>(src.row(i)));
                EXPECT_EQ(a[1].bits, w);
                EXPECT_EQ(a[2].bits, 3u);
                EXPECT_EQ(a[5].bits, w);
                EXPECT_EQ(a[6].bits, 0u);
            }
        });
        // No refusal of the Gaussian entry ("Error at ...").
        for (const std::string& m : log.messages("norlak_lib_log")) EXPECT_EQ(m.find("Error at"), std::string::npos) << w;
    }
}

// Gradient planes are written over the w columns of each row only (the
// bytes after them in a padded row stay), and not at all unless both are
// given.
TEST(Canny3x3, GradientPlanesOnlyWhenBothAreGiven)
{
    const Img img = scene(20, 10, 4);
    const Plane src = sourceOf(img);
    forEachBinding([&](Binding) {
        Plane dst(20, 10, kPadded, 1), gx(40, 10, kEvenPadded, 2);
        const Bytes before = payloadOf(gx);
        MEMBER(FilterCanny3x3u8_v3)(src.data(), 20, 10, src.stride(), dst.data(), dst.stride(),
                                    reinterpret_cast<int16_t*>(gx.data()), nullptr, gx.stride(), 30, 60);
        EXPECT_EQ(payloadOf(gx), before);
        EXPECT_EQ(payloadOf(dst), model3x3(img, 30, 60).out.px);
    });
}

// Each scratch request refused: nothing written, the failure logged, what
// was obtained released.
TEST(Canny3x3, RefusedScratchWritesNothing)
{
    const Img img = scene(16, 9, 8);
    const Plane src = sourceOf(img);
    LogCapture log;
    forEachBinding([&](Binding) {
        for (int refuse : {1, 2, 3}) {
            Plane dst(16, 9, kPadded, 1);
            const Bytes before = payloadOf(dst);
            log.clear();
            RefuseScratch scratch(refuse);
            MEMBER(FilterCanny3x3u8_v2)(src.data(), 16, 9, src.stride(), dst.data(), dst.stride(), 30, 60);
            EXPECT_EQ(payloadOf(dst), before) << refuse;
            EXPECT_EQ(scratch.released(), refuse - 1);
            EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
        }
    });
}

// ---- General detector ------------------------------------------------------------------

namespace {

struct General {
    nrkStatus status;
    Bytes map;
    std::vector<int16_t> gx, gy;
};

using Wide = std::vector<int64_t>;

// The Sobel derivatives of kernel size k (3, 5 or 7) from their definition,
// exact: the derivative (-1 0 1), (-1 -2 0 2 1) or (-1 -4 -5 0 5 4 1) along
// the axis times the binomial smoothing across it, replicated borders.
std::pair<Wide, Wide> exactSobel(const Img& img, int k)
{
    static const int derivative[3][7] = {{-1, 0, 1}, {-1, -2, 0, 2, 1}, {-1, -4, -5, 0, 5, 4, 1}};
    static const int smoothing[3][7] = {{1, 2, 1}, {1, 4, 6, 4, 1}, {1, 6, 15, 20, 15, 6, 1}};
    const int* der = derivative[k / 2 - 1];
    const int* smo = smoothing[k / 2 - 1];
    const int64_t W = img.w, H = img.h, c = k / 2;
    Wide gx(img.px.size()), gy(img.px.size());
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            int64_t a = 0, b = 0;
            for (int64_t j = 0; j < k; ++j)
                for (int64_t i = 0; i < k; ++i) {
                    const int v = img.at(std::clamp<int64_t>(x + i - c, 0, W - 1), std::clamp<int64_t>(y + j - c, 0, H - 1));
                    a += int64_t{der[i]} * smo[j] * v;
                    b += int64_t{smo[i]} * der[j] * v;
                }
            gx[size_t(y * W + x)] = a;
            gy[size_t(y * W + x)] = b;
        }
    return {gx, gy};
}

std::vector<int16_t> saturated(const Wide& v)
{
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int16_t>(std::clamp<int64_t>(v[i], -32768, 32767));
    return out;
}

General runGeneral(const Img& img, uint8_t k, int32_t lo, int32_t hi, nrkNormType norm, Layout layout = kPadded)
{
    const Plane src = sourceOf(img, layout);
    Plane dst(img.w, img.h, layout, 5), gx(2 * img.w, img.h, kEvenPadded, 6), gy(2 * img.w, img.h, kEvenPadded, 7);
    General g;
    g.status = MEMBER(FilterCannyu8)(src.data(), img.w, img.h, src.stride(), k, lo, hi, norm, dst.data(),
                                     dst.stride(), reinterpret_cast<int16_t*>(gx.data()),
                                     reinterpret_cast<int16_t*>(gy.data()), gx.stride());
    EXPECT_EQ(dst.guardReport() + gx.guardReport() + gy.guardReport(), "");
    g.map = payloadOf(dst);
    for (uint32_t y = 0; y < img.h; ++y) {
        const int16_t* a = reinterpret_cast<const int16_t*>(gx.row(y));
        const int16_t* b = reinterpret_cast<const int16_t*>(gy.row(y));
        g.gx.insert(g.gx.end(), a, a + img.w);
        g.gy.insert(g.gy.end(), b, b + img.w);
    }
    return g;
}

} // namespace

TEST(CannyGeneral, CAndNeonGiveTheSameBytes)
{
    for (const Geometry& g : awkwardGeometries()) {
        if (g.width < 3 || g.height < 3) continue;
        const Plane src(g.width, g.height, g.layout, g.width * 3 + g.height, Plane::kSource);
        // The last pair lies beyond int16 magnitudes, for the 7x7 kernel's.
        struct Case {
            uint8_t k;
            int32_t lo, hi;
        };
        for (const Case& c : {Case{3, 60, 200}, Case{5, 900, 4000}, Case{7, 900, 4000}, Case{7, 70000, 150000}})
            for (nrkNormType norm : {NORLAK_NORM_L1, NORLAK_NORM_L2}) {
                const uint8_t k = c.k;
                const int32_t lo = c.lo, hi = c.hi;
                expectSameUnderBothBindings(
                    "canny k" + std::to_string(k) + " " + std::to_string(hi) + " norm " + std::to_string(norm) + " " +
                        g.name(),
                    {{g.width, g.height, g.layout}, {2 * g.width, g.height, kEvenPadded}, {2 * g.width, g.height, kEvenPadded}},
                    [&](std::vector<Plane>& out) {
                        EXPECT_EQ(MEMBER(FilterCannyu8)(src.data(), g.width, g.height, src.stride(), k, lo, hi, norm,
                                                        out[0].data(), out[0].stride(),
                                                        reinterpret_cast<int16_t*>(out[1].data()),
                                                        reinterpret_cast<int16_t*>(out[2].data()), out[1].stride()),
                                  NORLAK_SUCCESS);
                    });
            }
    }
}

// Vertical steps, every row alike (gy = 0). A step of 5 after column 5 of
// 12: the 3x3 Sobel gives gx = 20 at columns 5 and 6, 0 elsewhere. A step
// from 0 to 255 after column 7 of 20: the 7x7 gx = 64 * 255 * (1, 5, 10,
// 10, 5, 1) at columns 5 .. 10, a plateau of 163200 at columns 7 and 8,
// which the plane holds saturated (32767 at columns 6 .. 9). The
// suppression keeps the first pixel of a plateau (it beats its left
// neighbour and ties its right one): column 5, and column 7 on the true
// 7x7 gradients (on the saturated ones column 6 would be). The magnitude,
// 20 or 163200 (L1), 400 or 163200^2 (L2), is compared with the
// thresholds as given or squared, strictly; a negative threshold lies
// below every magnitude.
TEST(CannyGeneral, ThresholdsOnStepEdges)
{
    struct Step {
        uint8_t k;
        uint32_t w, h, from;
        uint8_t left, right;
        uint32_t edgeColumn;
        std::vector<int16_t> gx; // of every row
    };
    const Step steps[] = {{3, 12, 7, 6, 100, 105, 5, {0, 0, 0, 0, 0, 20, 20, 0, 0, 0, 0, 0}},
                          {7, 20, 9, 8, 0, 255, 7, {0, 0, 0, 0, 0, 16320, 32767, 32767, 32767, 32767, 16320,
                                                    0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    struct Case {
        uint8_t k;
        nrkNormType norm;
        int32_t lo, hi;
        bool edge;
    };
    const Case cases[] = {{3, NORLAK_NORM_L1, 10, 19, true},          {3, NORLAK_NORM_L1, 10, 20, false},
                          {3, NORLAK_NORM_L1, 20, 20, false},         {3, NORLAK_NORM_L2, 10, 19, true},
                          {3, NORLAK_NORM_L2, 10, 20, false},         {3, NORLAK_NORM_L2, -10, -19, true},
                          {3, NORLAK_NORM_L2, -30, -19, true},        {3, NORLAK_NORM_L2, -30, 20, false},
                          {3, NORLAK_NORM_L1, -30, 19, true},         {7, NORLAK_NORM_L1, 100, 1000, true},
                          {7, NORLAK_NORM_L1, 70000, 163199, true},   {7, NORLAK_NORM_L1, 70000, 163200, false},
                          {7, NORLAK_NORM_L1, 163200, 163200, false}, {7, NORLAK_NORM_L2, 100, 1000, true},
                          {7, NORLAK_NORM_L2, 50000, 163199, true},   {7, NORLAK_NORM_L2, 50000, 163200, false},
                          {7, NORLAK_NORM_L2, 163200, 163200, false}};
    for (const Step& st : steps) {
        Img img{st.w, st.h, Bytes(size_t{st.w} * st.h)};
        for (uint32_t y = 0; y < st.h; ++y)
            for (uint32_t x = 0; x < st.w; ++x) img.px[y * st.w + x] = x >= st.from ? st.right : st.left;
        forEachBinding([&](Binding b) {
            for (const Case& c : cases) {
                if (c.k != st.k) continue;
                const General g = runGeneral(img, c.k, c.lo, c.hi, c.norm);
                ASSERT_EQ(g.status, NORLAK_SUCCESS);
                for (uint32_t y = 0; y < st.h; ++y)
                    for (uint32_t x = 0; x < st.w; ++x) {
                        const size_t i = size_t{y} * st.w + x;
                        const std::string at = "k " + std::to_string(c.k) + " norm " + std::to_string(c.norm) +
                                               " " + std::to_string(c.lo) + ", " + std::to_string(c.hi) + " at " +
                                               std::to_string(x) + ", " + std::to_string(y) + " under " + nameOf(b);
                        EXPECT_EQ(g.gx[i], st.gx[x]) << at;
                        EXPECT_EQ(g.gy[i], 0) << at;
                        EXPECT_EQ(g.map[i], c.edge && x == st.edgeColumn ? 255 : 0) << at;
                    }
            }
        });
    }
}

// A kernel size other than 3, 5 or 7 writes nothing; refused scratch
// memory leaves dst alone and releases what was obtained.
TEST(CannyGeneral, RefusalsWriteNothingToTheMap)
{
    const Img img = scene(21, 9, 12);
    const Plane src = sourceOf(img);
    forEachBinding([&](Binding) {
        Plane dst(21, 9, kPadded, 1), gx(42, 9, kEvenPadded, 2), gy(42, 9, kEvenPadded, 3);
        const Bytes before = payloadOf(dst), gxBefore = payloadOf(gx);
        auto call = [&](uint8_t k) {
            return MEMBER(FilterCannyu8)(src.data(), 21, 9, src.stride(), k, 10, 50, NORLAK_NORM_L1, dst.data(),
                                         dst.stride(), reinterpret_cast<int16_t*>(gx.data()),
                                         reinterpret_cast<int16_t*>(gy.data()), gx.stride());
        };
        for (uint8_t k : {0, 1, 4, 9}) {
            EXPECT_EQ(call(k), NORLAK_EBADPARAM) << int{k};
            EXPECT_EQ(payloadOf(dst), before);
            EXPECT_EQ(payloadOf(gx), gxBefore);
        }
        int requests;
        {
            RefuseScratch none(0);
            EXPECT_EQ(call(3), NORLAK_SUCCESS);
            requests = none.requests();
            EXPECT_EQ(none.released(), requests);
        }
        // The detector's own three requests are the last three (kernel 3)
        // or the only ones (kernel 7, whose planes are then written by the
        // 7x7 Sobel filter): the planes are written, dst is not.
        for (uint8_t k : {3, 7}) {
            const int ownFirst = k == 3 ? requests - 2 : 1;
            for (int refuse = ownFirst; refuse <= ownFirst + 2; ++refuse) {
                Plane out(21, 9, kPadded, 1), ox(42, 9, kEvenPadded, 2), oy(42, 9, kEvenPadded, 3);
                const Bytes outBefore = payloadOf(out);
                RefuseScratch scratch(refuse);
                EXPECT_EQ(MEMBER(FilterCannyu8)(src.data(), 21, 9, src.stride(), k, 10, 50, NORLAK_NORM_L1,
                                                out.data(), out.stride(), reinterpret_cast<int16_t*>(ox.data()),
                                                reinterpret_cast<int16_t*>(oy.data()), ox.stride()),
                          NORLAK_ENORES)
                    << int{k} << " " << refuse;
                EXPECT_EQ(payloadOf(out), outBefore);
                EXPECT_EQ(scratch.released(), scratch.obtained());
                const auto [ex, ey] = exactSobel(img, k);
                std::vector<int16_t> planeX, planeY;
                for (uint32_t y = 0; y < 9; ++y) {
                    const auto* a = reinterpret_cast<const int16_t*>(ox.row(y));
                    const auto* b = reinterpret_cast<const int16_t*>(oy.row(y));
                    planeX.insert(planeX.end(), a, a + 21);
                    planeY.insert(planeY.end(), b, b + 21);
                }
                EXPECT_EQ(planeX, saturated(ex)) << int{k} << " " << refuse;
                EXPECT_EQ(planeY, saturated(ey)) << int{k} << " " << refuse;
            }
        }
    });
}

// A bright quadrant: the 7x7 Sobel planes saturate both gradients to
// -32768 near its corner, where even the saturated gx^2 + gy^2 = 2^31
// leaves a signed 32-bit value. Those pixels are strong edges by
// magnitude, the same under both kinds.
TEST(CannyGeneral, SaturatedGradientsUnderL2)
{
    Img img{24, 20, Bytes(480, 0)};
    for (uint32_t y = 0; y < 10; ++y)
        for (uint32_t x = 0; x < 12; ++x) img.px[y * 24 + x] = 255;
    General g[2];
    forEachBinding([&](Binding b) { g[b == Binding::Neon] = runGeneral(img, 7, 1000, 30000, NORLAK_NORM_L2); });
    bool saturated = false;
    for (size_t i = 0; i < 480; ++i) saturated |= g[0].gx[i] == -32768 && g[0].gy[i] == -32768;
    EXPECT_TRUE(saturated);
    EXPECT_EQ(g[0].map, g[1].map);
    EXPECT_GT(std::count(g[0].map.begin(), g[0].map.end(), 255), 10);
}

namespace {

// The general detector from its definition on given gradients, every
// magnitude and threshold in 64 bits: a pixel is no edge when m <= low, a
// strong one when it survives the suppression and m > high (L2: m = gx^2 +
// gy^2 against the squared thresholds, a negative one below every m); the
// hysteresis spreads from the strong pixels through 8-connected weak ones.
Bytes generalModel(const Wide& gx, const Wide& gy, uint32_t w, uint32_t h, int64_t lo, int64_t hi, nrkNormType norm)
{
    const auto W = static_cast<int64_t>(w), H = static_cast<int64_t>(h);
    auto grad = [&](const Wide& p, int64_t x, int64_t y) { return p[size_t(y * W + x)]; };
    auto mag = [&](int64_t x, int64_t y) -> int64_t {
        if (x < 0 || y < 0 || x >= W || y >= H) return 0;
        const int64_t a = grad(gx, x, y), b = grad(gy, x, y);
        return norm == NORLAK_NORM_L2 ? a * a + b * b : std::abs(a) + std::abs(b);
    };
    auto bound = [&](int64_t t) { return t < 0 ? int64_t{-1} : norm == NORLAK_NORM_L2 ? t * t : t; };
    const int64_t low = bound(lo), high = bound(hi);
    std::vector<int> kind(size_t(W * H), 0); // 0 none, 1 weak, 2 strong
    std::vector<int64_t> todo;
    for (int64_t y = 0; y < H; ++y)
        for (int64_t x = 0; x < W; ++x) {
            const int64_t m = mag(x, y), ax = std::abs(grad(gx, x, y)), ay = std::abs(grad(gy, x, y));
            if (m <= low) continue;
            bool keep;
            if (ay * 32768 < ax * 13573)
                keep = m > mag(x - 1, y) && m >= mag(x + 1, y);
            else if (ay * 32768 > ax * 79109)
                keep = m > mag(x, y - 1) && m >= mag(x, y + 1);
            else if (grad(gx, x, y) * grad(gy, x, y) < 0)
                keep = m > mag(x + 1, y - 1) && m > mag(x - 1, y + 1);
            else
                keep = m > mag(x - 1, y - 1) && m > mag(x + 1, y + 1);
            if (!keep) continue;
            kind[size_t(y * W + x)] = m > high ? 2 : 1;
            if (m > high) todo.push_back(y * W + x);
        }
    while (!todo.empty()) {
        const int64_t p = todo.back(), px = p % W, py = p / W;
        todo.pop_back();
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                const int64_t x = px + dx, y = py + dy;
                if (x < 0 || y < 0 || x >= W || y >= H || kind[size_t(y * W + x)] != 1) continue;
                kind[size_t(y * W + x)] = 2;
                todo.push_back(y * W + x);
            }
    }
    Bytes out(kind.size());
    for (size_t i = 0; i < kind.size(); ++i) out[i] = kind[i] == 2 ? 255 : 0;
    return out;
}

// 96 x 96: a disc of 255, a ramp, a diagonal step and stripes, one to a
// quadrant; the 7x7 Sobel saturates on the disc and the stripes.
Img fourQuadrants()
{
    Img img{96, 96, Bytes(96 * 96)};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            int v;
            if (x < 48 && y < 48)
                v = (x - 24) * (x - 24) + (y - 24) * (y - 24) < 18 * 18 ? 255 : 0;
            else if (y < 48)
                v = (x - 48) * 5;
            else if (x < 48)
                v = x + 48 > y + 8 ? 200 : 30;
            else
                v = (x / 4) % 2 ? 255 : 0;
            img.px[size_t(y) * 96 + size_t(x)] = static_cast<uint8_t>(v);
        }
    return img;
}

} // namespace

// The detector follows the model on the exact derivatives and writes them
// saturated to int16. Thresholds are compared with the magnitude as given,
// whatever their size or sign: the 7x7 Sobel of 8-bit input reaches 163200,
// so L1 magnitudes up to 326400 and L2 ones up to 2 * 163200^2, beyond
// 32767 and 32767^2; a negative threshold lies below every magnitude. The
// small scenes put every pixel within reach of the replicated borders.
TEST(CannyGeneral, ThresholdsOfAnySizeAndSignFollowTheModel)
{
    const Img images[] = {fourQuadrants(), scene(3, 3, 4, 120), scene(5, 4, 5, 120), scene(13, 9, 6, 120),
                          scene(37, 11, 7, 120)};
    struct Case {
        uint8_t k;
        nrkNormType norm;
        int32_t lo, hi;
        bool edges; // on the four quadrants; false: the high threshold lies above every magnitude
    };
    const Case cases[] = {
        {7, NORLAK_NORM_L1, 20000, 40000, true},
        {7, NORLAK_NORM_L1, 30000, 65535, true},
        {7, NORLAK_NORM_L1, 65537, 65537, true},
        {7, NORLAK_NORM_L1, 100000, 200000, true},
        {7, NORLAK_NORM_L1, 326400, 326400, false}, // 2 * 640 * 255, the largest L1 magnitude
        {7, NORLAK_NORM_L1, INT32_MIN, INT32_MAX, false},
        {7, NORLAK_NORM_L2, 20000, 46340, true},
        {7, NORLAK_NORM_L2, 46341, 46341, true},
        {7, NORLAK_NORM_L2, 100000, 150000, true},
        {7, NORLAK_NORM_L2, 230800, 230800, false}, // 230800^2 > 2 * 163200^2
        {7, NORLAK_NORM_L2, 1000, 30000, true},
        {5, NORLAK_NORM_L2, -1, 12000, true},
        {5, NORLAK_NORM_L1, 3000, 8000, true},
        {3, NORLAK_NORM_L1, -50000, 100, true},
        {3, NORLAK_NORM_L2, INT32_MIN, -1, true},
        {3, NORLAK_NORM_L1, 0, 0, true},
        {3, NORLAK_NORM_L1, 60, 200, true},
    };
    for (const Img& img : images)
        for (uint8_t k : {3, 5, 7}) {
            const auto [ex, ey] = exactSobel(img, k);
            for (const Case& c : cases) {
                if (c.k != k) continue;
                forEachBinding([&](Binding b) {
                    const General g = runGeneral(img, c.k, c.lo, c.hi, c.norm);
                    ASSERT_EQ(g.status, NORLAK_SUCCESS);
                    const std::string what = std::to_string(img.w) + "x" + std::to_string(img.h) + " k " +
                                             std::to_string(c.k) + " norm " + std::to_string(c.norm) + " " +
                                             std::to_string(c.lo) + ", " + std::to_string(c.hi) + " under " +
                                             nameOf(b);
                    EXPECT_EQ(g.gx, saturated(ex)) << what;
                    EXPECT_EQ(g.gy, saturated(ey)) << what;
                    EXPECT_EQ(g.map, generalModel(ex, ey, img.w, img.h, c.lo, c.hi, c.norm)) << what;
                    if (img.w == 96) {
                        EXPECT_EQ(std::count(g.map.begin(), g.map.end(), 255) > 0, c.edges) << what;
                    }
                });
            }
        }
}

#if NORLAK_HAVE_OPENCV
// OpenCV's Canny on the same gradients: the same suppression (Q15 tangents,
// ties), the same squared thresholds for L2 and the same hysteresis.
TEST(CannyGeneral, AgreesWithOpenCVOnTheSameGradients)
{
    // OpenCV forms |gx| * tan(67.5) in a signed int, which overflows from
    // |gx| = 27146 on; the 7x7 case takes a low-contrast copy of the scene
    // (steps of at most 32 give |gx| <= 640 * 32).
    const Img img = scene(71, 45, 21, 6);
    Img faint = img;
    for (uint8_t& p : faint.px) p = static_cast<uint8_t>(100 + p / 8);
    struct Case {
        uint8_t k;
        int32_t lo, hi;
    };
    for (const Case& c : {Case{3, 40, 120}, Case{5, 400, 1500}, Case{7, 700, 2500}})
        for (nrkNormType norm : {NORLAK_NORM_L1, NORLAK_NORM_L2})
            forEachBinding([&, &img = c.k == 7 ? faint : img](Binding) {
                const General g = runGeneral(img, c.k, c.lo, c.hi, norm);
                ASSERT_EQ(g.status, NORLAK_SUCCESS);
                cv::Mat dx(45, 71, CV_16SC1, const_cast<int16_t*>(g.gx.data()));
                cv::Mat dy(45, 71, CV_16SC1, const_cast<int16_t*>(g.gy.data()));
                cv::Mat edges;
                cv::Canny(dx, dy, edges, c.lo, c.hi, norm == NORLAK_NORM_L2);
                const cv::Mat ours(45, 71, CV_8UC1, const_cast<uint8_t*>(g.map.data()));
                EXPECT_EQ(cv::countNonZero(edges != ours), 0) << "k " << int{c.k} << " norm " << norm;
                EXPECT_GT(cv::countNonZero(ours), 30);
            });
}

// OpenCV's Canny on the image with aperture 7 forms the derivatives without
// clipping: the same edges on a scene whose 7x7 gradients leave int16.
TEST(CannyGeneral, SevenBySevenAgreesWithOpenCVOnTheImage)
{
    const Img img = scene(83, 47, 23, 40);
    struct Case {
        int32_t lo, hi;
    };
    for (const Case& c : {Case{20000, 60000}, Case{50000, 90000}})
        for (nrkNormType norm : {NORLAK_NORM_L1, NORLAK_NORM_L2})
            forEachBinding([&](Binding) {
                const General g = runGeneral(img, 7, c.lo, c.hi, norm);
                ASSERT_EQ(g.status, NORLAK_SUCCESS);
                EXPECT_GT(std::count(g.gx.begin(), g.gx.end(), 32767), 100);
                const cv::Mat in(47, 83, CV_8UC1, const_cast<uint8_t*>(img.px.data()));
                cv::Mat edges;
                cv::Canny(in, edges, c.lo, c.hi, 7, norm == NORLAK_NORM_L2);
                const cv::Mat ours(47, 83, CV_8UC1, const_cast<uint8_t*>(g.map.data()));
                EXPECT_EQ(cv::countNonZero(edges != ours), 0) << c.lo << ", " << c.hi << " norm " << norm;
                EXPECT_GT(cv::countNonZero(ours), 30);
            });
}
#endif

// ---- Edge pixels on a grid --------------------------------------------------------------

// An 8 x 6 region at (10, 20) in cells of 4: the strongest local maximum
// above the threshold per cell, in cell order. Magnitudes rows are 11
// elements apart and end at the region's last pixel, so a read outside the
// region would leave the blocks.
TEST(EdgePixels, StrongestLocalMaximumPerCell)
{
    const uint32_t stride = 11, w = 8, h = 6;
    const size_t n = (h - 1) * stride + w;
    std::vector<uint32_t> mag(n, 0);
    std::vector<int16_t> grad(2 * n, 0);
    auto set = [&](uint32_t x, uint32_t y, uint32_t m, int16_t gx, int16_t gy) {
        mag[y * stride + x] = m;
        grad[2 * (y * stride + x)] = gx;
        grad[2 * (y * stride + x) + 1] = gy;
    };
    set(1, 1, 50, 10, 0);  // cell 0: edge, weaker
    set(2, 2, 80, 10, 0);  // cell 0: the strongest
    set(5, 1, 100, 10, 0); // cell 1: below its right neighbour
    set(6, 1, 120, 10, 0); // cell 1: first of the two strongest
    set(4, 3, 120, 0, 9);  // cell 1: as strong, later
    set(0, 5, 30, 10, 0);  // cell 2: under the threshold
    set(7, 5, 60, 5, 5);   // cell 3: ties its up-left neighbour
    set(6, 4, 60, 0, 0);   // cell 3: no gradient, ties its down-right one
    set(5, 4, 45, 0, -7);  // cell 3: vertical maximum
    std::vector<uint32_t> coords(8, 0xDEADBEEF);
    uint32_t count = 99;
    nrkImageDetectEdgePixelsu8(grad.data(), mag.data(), stride * 4, 10, 20, w, h, 4, 40.0f, 4, &count, coords.data());
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(coords, (std::vector<uint32_t>{12, 22, 16, 21, 15, 24, 0xDEADBEEF, 0xDEADBEEF}));
    nrkImageDetectEdgePixelsu8(grad.data(), mag.data(), stride * 4, 10, 20, w, h, 4, 40.0f, 1, &count, coords.data());
    EXPECT_EQ(count, 1u);
    // Cells of one pixel: every edge pixel, raster order.
    nrkImageDetectEdgePixelsu8(grad.data(), mag.data(), stride * 4, 0, 0, w, h, 0, 40.0f, 4, &count, coords.data());
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(coords, (std::vector<uint32_t>{1, 1, 6, 1, 2, 2, 4, 3}));
    // Magnitudes past 2^24 against the threshold exactly: each pair is one
    // above a float, which single precision would round onto it.
    struct Exact {
        uint32_t m;
        float threshold;
        bool listed;
    };
    const Exact exact[] = {{16777217u, 16777216.0f, true},      {16777216u, 16777216.0f, false},
                           {2147483649u, 2147483648.0f, true},  {2147483648u, 2147483648.0f, false},
                           {4294967100u, 4294967040.0f, true},  {4294967040u, 4294967040.0f, false},
                           {4294967295u, 4294967296.0f, false}, {16777215u, 16777214.0f, true}};
    for (const Exact& e : exact) {
        const uint32_t m1[1] = {e.m};
        const int16_t g1[2] = {10, 0};
        uint32_t xy[2] = {0, 0};
        count = 99;
        nrkImageDetectEdgePixelsu8(g1, m1, 4, 3, 4, 1, 1, 1, e.threshold, 1, &count, xy);
        EXPECT_EQ(count, e.listed ? 1u : 0u) << e.m << " against " << e.threshold;
    }

    // An empty region (no columns, any number of rows; no rows, any number
    // of columns) reports nothing and writes no coordinate.
    coords.assign(8, 0xDEADBEEF);
    for (const auto& [rw, rh] : {std::pair<uint32_t, uint32_t>{0, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0}}) {
        count = 99;
        nrkImageDetectEdgePixelsu8(grad.data(), mag.data(), 0, 0, 0, rw, rh, 0, 0.0f, 4, &count, coords.data());
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(coords, std::vector<uint32_t>(8, 0xDEADBEEF));
    }
}

// Coordinates are uint32: a region may reach column and row 2^32 - 1 but
// not pass them (its pixels would be reported at wrapped coordinates).
// One edge pixel at the region's (0, 0) of a 2 x 2 block.
TEST(EdgePixels, RegionsEndingAtTheLastCoordinate)
{
    const uint32_t mag[4] = {100, 0, 0, 0};
    const int16_t grad[8] = {10, 0, 0, 0, 0, 0, 0, 0};
    constexpr uint32_t kLast = 0xFFFFFFFFu;
    const struct {
        uint32_t x, y, w, h;
        bool accepted;
    } cases[] = {
        {kLast - 1, 0, 2, 1, true}, {kLast, kLast, 1, 1, true}, {7, kLast - 1, 2, 2, true}, {kLast, 0, 2, 1, false},
        {0, kLast, 1, 2, false},    {kLast - 1, 5, 3, 2, false}, {kLast, 0, 0, 2, true},
    };
    for (const auto& c : cases) {
        uint32_t xy[2] = {0xDEADBEEF, 0xDEADBEEF}, count = 99;
        LogCapture log;
        nrkImageDetectEdgePixelsu8(grad, mag, 8, c.x, c.y, c.w, c.h, 0, 50.0f, 1, &count, xy);
        const bool listed = c.accepted && c.w > 0;
        EXPECT_EQ(count, c.accepted ? (listed ? 1u : 0u) : 99u) << c.x << ", " << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(xy[0], listed ? c.x : 0xDEADBEEF);
        EXPECT_EQ(xy[1], listed ? c.y : 0xDEADBEEF);
        EXPECT_EQ(log.messages("norlak_lib_log").size(), c.accepted ? 0u : 1u);
    }
}
