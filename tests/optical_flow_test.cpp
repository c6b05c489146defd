// Pyramidal Lucas-Kanade tracking (three generations, one engine) and its
// derivative kernel. A smooth texture shifted by a known sub-pixel vector is
// tracked to that vector (hand computation from the construction) and to
// cv::calcOpticalFlowPyrLK's answer; the stop and loss rules (off the image,
// flat windows, the eigenvalue and residual bounds, lighting normalisation),
// the given gradient planes, the initial estimate, the refusals, and the
// derivative kernel's C and NEON forms against a hand value.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/video/tracking.hpp>
#endif

using namespace nrktest;

namespace {

constexpr uint32_t kW = 120, kH = 96;

double texture(double x, double y)
{
    return 128.0 + 45.0 * std::sin(0.31 * x + 0.17 * y) + 35.0 * std::cos(0.23 * y - 0.13 * x) +
           20.0 * std::sin(0.47 * x) * std::cos(0.41 * y);
}

// A frame of the texture moved by (dx, dy), times gain plus offset.
std::vector<uint8_t> frame(double dx, double dy, double gain = 1.0, double offset = 0.0)
{
    std::vector<uint8_t> f(size_t{kW} * kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const double v = gain * texture(x - dx, y - dy) + offset;
            f[size_t{y} * kW + x] = static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
        }
    return f;
}

// A pyramid by 2x2 means (floor halves); level 0 is the frame itself.
struct Pyramid {
    std::vector<std::vector<uint8_t>> data;
    std::vector<nrkPyramidLevel> v1;
    std::vector<nrkPyramidLevel_v2> v2;
    Pyramid(const std::vector<uint8_t>& f, uint32_t levels)
    {
        data.push_back(f);
        uint32_t w = kW, h = kH;
        v1.push_back({data[0].data(), w, h});
        for (uint32_t l = 1; l < levels; ++l) {
            const uint32_t nw = w / 2, nh = h / 2;
            std::vector<uint8_t> d(size_t{nw} * nh);
            const auto& s = data.back();
            for (uint32_t y = 0; y < nh; ++y)
                for (uint32_t x = 0; x < nw; ++x)
                    d[size_t{y} * nw + x] = uint8_t((s[2 * y * w + 2 * x] + s[2 * y * w + 2 * x + 1] +
                                                     s[(2 * y + 1) * w + 2 * x] + s[(2 * y + 1) * w + 2 * x + 1] + 2) /
                                                    4);
            data.push_back(std::move(d));
            w = nw;
            h = nh;
        }
        for (uint32_t l = 1; l < levels; ++l)
            v1.push_back({data[l].data(), kW >> l, kH >> l});
        for (auto& l : v1) v2.push_back({l.ptr, l.width, l.height, l.width});
    }
};

const std::vector<float> kPoints = {30.0f, 30.0f, 60.5f, 48.0f, 80.0f, 40.25f, 45.0f, 70.0f, 90.0f, 65.0f};
constexpr int32_t kN = 5;

struct Result {
    std::vector<float> xy = std::vector<float>(2 * kN, -1.0f);
    std::vector<int32_t> status = std::vector<int32_t>(kN, -1);
};

Result runV1(const Pyramid& a, const Pyramid& b, int32_t levels, int32_t win, float maxResidue = 100.0f,
             float minEig = 0.0f, int32_t lighting = 0, const nrkPyramidLevel* dx = nullptr,
             const nrkPyramidLevel* dy = nullptr, const std::vector<float>& pts = kPoints)
{
    Result r;
    r.xy.assign(pts.size(), -1.0f);
    r.status.assign(pts.size() / 2, -1);
    nrkTrackLKOpticalFlowf32(a.data[0].data(), b.data[0].data(), kW, kH, a.v1.data(), b.v1.data(), dx, dy, pts.data(),
                             r.xy.data(), r.status.data(), int32_t(pts.size() / 2), win, win, 20, levels, maxResidue,
                             0.01f, minEig, lighting);
    return r;
}

TEST(LucasKanade, TracksSubPixelShifts)
{
    struct Shift {
        double dx, dy;
        int32_t levels;
    };
    for (const Shift s : {Shift{0.4, -0.3, 1}, Shift{1.7, 0.9, 2}, Shift{-3.6, 2.2, 3}}) {
        const Pyramid a(frame(0, 0), 3), b(frame(s.dx, s.dy), 3);
        const Result v1 = runV1(a, b, s.levels, 15);
        Result v2, v3;
        nrkTrackLKOpticalFlowu8_v2(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                                   kPoints.data(), v2.xy.data(), v2.status.data(), kN, 15, 15, 20, s.levels);
        ASSERT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, kW, a.v2.data(), b.v2.data(),
                                             kPoints.data(), kPoints.data(), v3.xy.data(), v3.status.data(), kN, 15,
                                             15, s.levels, NORLAK_TERM_CRITERIA_BOTH, 30, 0.01f, 0),
                  NORLAK_SUCCESS);
        // The 8-bit first version, also in place (featureXY_out = featureXY).
        Result u8, inPlace;
        inPlace.xy = kPoints;
        for (Result* r : {&u8, &inPlace})
            nrkTrackLKOpticalFlowu8(a.data[0].data(), b.data[0].data(), kW, kH, a.v1.data(), b.v1.data(), nullptr,
                                    nullptr, r == &u8 ? kPoints.data() : inPlace.xy.data(), r->xy.data(),
                                    r->status.data(), kN, 15, 15, 20, s.levels, 100.0f, 0.01f, 0.0f, 0);
        EXPECT_EQ(inPlace.xy, u8.xy);
        EXPECT_EQ(inPlace.status, u8.status);
        for (const Result* r : {&v1, static_cast<const Result*>(&v2), static_cast<const Result*>(&v3),
                                static_cast<const Result*>(&u8)})
            for (int32_t k = 0; k < kN; ++k) {
                EXPECT_EQ(r->status[k], 1) << "shift " << s.dx << " feature " << k;
                EXPECT_NEAR(r->xy[2 * k], kPoints[2 * k] + s.dx, 0.05) << "shift " << s.dx << " feature " << k;
                EXPECT_NEAR(r->xy[2 * k + 1], kPoints[2 * k + 1] + s.dy, 0.05) << "shift " << s.dx << " feature " << k;
            }
#if NORLAK_HAVE_OPENCV
        cv::setNumThreads(1);
        const cv::Mat ma(kH, kW, CV_8UC1, const_cast<uint8_t*>(a.data[0].data()));
        const cv::Mat mb(kH, kW, CV_8UC1, const_cast<uint8_t*>(b.data[0].data()));
        std::vector<cv::Point2f> p0, p1;
        for (int32_t k = 0; k < kN; ++k) p0.emplace_back(kPoints[2 * k], kPoints[2 * k + 1]);
        std::vector<uint8_t> st;
        std::vector<float> err;
        cv::calcOpticalFlowPyrLK(ma, mb, p0, p1, st, err, cv::Size(15, 15), s.levels - 1,
                                 cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.01));
        for (int32_t k = 0; k < kN; ++k) {
            EXPECT_EQ(int32_t(st[k]), v3.status[k]);
            EXPECT_NEAR(v3.xy[2 * k], p1[k].x, 0.05) << "OpenCV, shift " << s.dx << " feature " << k;
            EXPECT_NEAR(v3.xy[2 * k + 1], p1[k].y, 0.05) << "OpenCV, shift " << s.dx << " feature " << k;
        }
#endif
    }
}

// Gradient planes as the float gradient pyramid writes them track alike.
TEST(LucasKanade, GivenGradientPlanes)
{
    const Pyramid a(frame(0, 0), 2), b(frame(1.2, -0.8), 2);
    std::vector<std::vector<float>> gx(2), gy(2);
    std::vector<nrkPyramidLevel> dx(2), dy(2);
    for (uint32_t l = 0; l < 2; ++l) {
        gx[l].assign(size_t(kW >> l) * (kH >> l), 0.0f);
        gy[l].assign(gx[l].size(), 0.0f);
        dx[l] = {gx[l].data(), kW >> l, kH >> l};
        dy[l] = {gy[l].data(), kW >> l, kH >> l};
    }
    ASSERT_EQ(nrkPyramidSobelGradientCreatef32(a.v1.data(), dx.data(), dy.data(), 2), 0);
    const Result r = runV1(a, b, 2, 11, 100.0f, 0.0f, 0, dx.data(), dy.data());
    for (int32_t k = 0; k < kN; ++k) {
        EXPECT_EQ(r.status[k], 1);
        EXPECT_NEAR(r.xy[2 * k], kPoints[2 * k] + 1.2, 0.05);
        EXPECT_NEAR(r.xy[2 * k + 1], kPoints[2 * k + 1] - 0.8, 0.05);
    }
    // Planes of the wrong size: refused, every feature lost.
    dx[1].width = 61;
    const Result bad = runV1(a, b, 2, 11, 100.0f, 0.0f, 0, dx.data(), dy.data());
    for (int32_t k = 0; k < kN; ++k) {
        EXPECT_EQ(bad.status[k], 0);
        EXPECT_EQ(bad.xy[2 * k], kPoints[2 * k]);
    }
}

// Losses: a point that leaves the image, a flat window, the eigenvalue and
// residual bounds; lighting normalisation tracks a frame of other gain and
// offset.
TEST(LucasKanade, LossRulesAndLighting)
{
    const Pyramid a(frame(0, 0), 1), b(frame(2.0, 0.5), 1);
    // Off the image: (119, 50) moves to 121; (-1, 5) starts outside.
    const std::vector<float> edge = {119.0f, 50.0f, -1.0f, 5.0f, 50.0f, 50.0f};
    const Result r = runV1(a, b, 1, 9, 100.0f, 0.0f, 0, nullptr, nullptr, edge);
    EXPECT_EQ(r.status[0], 0);
    EXPECT_EQ(r.xy[0], 119.0f);
    EXPECT_EQ(r.status[1], 0);
    EXPECT_EQ(r.xy[2], -1.0f);
    EXPECT_EQ(r.status[2], 1);
    // Bounds: every feature lost under a huge eigenvalue bound or a zero
    // residual bound (the texture is quantised, no window matches exactly).
    for (const Result& lost : {runV1(a, b, 1, 9, 100.0f, 1e9f), runV1(a, b, 1, 9, 0.0f)})
        for (int32_t k = 0; k < kN; ++k) {
            EXPECT_EQ(lost.status[k], 0);
            EXPECT_EQ(lost.xy[2 * k + 1], kPoints[2 * k + 1]);
        }
    // Flat frames: singular matrix, lost under v2 as well.
    const std::vector<uint8_t> flat(size_t{kW} * kH, 90);
    const nrkPyramidLevel_v2 fl{const_cast<uint8_t*>(flat.data()), kW, kH, kW};
    Result f;
    nrkTrackLKOpticalFlowu8_v2(flat.data(), flat.data(), kW, kH, kW, &fl, &fl, kPoints.data(), f.xy.data(),
                               f.status.data(), kN, 9, 9, 10, 1);
    for (int32_t k = 0; k < kN; ++k) EXPECT_EQ(f.status[k], 0);
    // Gain 0.6, offset 40: tracked with lighting normalisation.
    const Pyramid c(frame(2.0, 0.5, 0.6, 40.0), 1);
    const Result lit = runV1(a, c, 1, 15, 0.5f, 0.0f, 1);
    for (int32_t k = 0; k < kN; ++k) {
        EXPECT_EQ(lit.status[k], 1) << k;
        EXPECT_NEAR(lit.xy[2 * k], kPoints[2 * k] + 2.0, 0.05) << k;
    }
}

// A point past the last column is lost, also past 2^24 columns, where the
// last column's index as a float rounded up: with 2^24 + 4 columns (last
// 2^24 + 3) x = 2^24 + 4 counted as inside and was tracked. The frames
// are sparse: texture only in their last 64 columns, the same in both.
TEST(LucasKanade, ThePointPastTheLastColumnIsLostPastTwoTo24Columns)
{
    const uint32_t W = (1u << 24) + 4, H = 9;
    const SparseBlock block(size_t{W} * H);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = W - 64; x < W; ++x)
            block.data()[size_t{y} * W + x] = static_cast<uint8_t>(texture(x % 4096, y));
    const nrkPyramidLevel_v2 level{block.data(), W, H, W};
    const float points[4] = {16777216.0f, 4.0f, 16777220.0f, 4.0f};
    float out[4] = {0, 0, 0, 0};
    int32_t status[2] = {-1, -1};
    nrkTrackLKOpticalFlowu8_v2(block.data(), block.data(), W, H, W, &level, &level, points, out, status, 2, 3, 3, 5,
                               1);
    EXPECT_EQ(status[0], 1);
    EXPECT_EQ(out[0], 16777216.0f);
    EXPECT_EQ(status[1], 0);
    EXPECT_EQ(out[2], 16777220.0f);
}

// The third generation: criteria, the initial estimate, refusals.
TEST(LucasKanade, ThirdGenerationCriteriaAndEstimate)
{
    const Pyramid a(frame(0, 0), 1), b(frame(1.0, 1.0), 1);
    std::vector<float> guess(kPoints);
    for (float& g : guess) g += 0.25f;
    // No iteration: the output is the estimate itself.
    Result r;
    ASSERT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                                         kPoints.data(), guess.data(), r.xy.data(), r.status.data(), kN, 9, 9, 1,
                                         NORLAK_TERM_CRITERIA_ITERATIONS, 0, 0.0f, 1),
              NORLAK_SUCCESS);
    for (int32_t k = 0; k < 2 * kN; ++k) EXPECT_EQ(r.xy[k], guess[k]);
    // Epsilon only: converges.
    ASSERT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                                         kPoints.data(), guess.data(), r.xy.data(), r.status.data(), kN, 9, 9, 1,
                                         NORLAK_TERM_CRITERIA_EPSILON, 0, 0.001f, 1),
              NORLAK_SUCCESS);
    for (int32_t k = 0; k < 2 * kN; ++k) EXPECT_NEAR(r.xy[k], kPoints[k] + 1.0f, 0.05) << k;
    // Unknown criteria and refused shapes: NORLAK_EBADPARAM, all lost.
    struct Bad {
        nrkTerminationCriteria crit;
        int32_t win, levels;
        uint32_t stride;
    };
    for (const Bad& bad : {Bad{nrkTerminationCriteria(3), 9, 1, 0}, Bad{NORLAK_TERM_CRITERIA_BOTH, 1, 1, 0},
                           Bad{NORLAK_TERM_CRITERIA_BOTH, 9, 0, 0}, Bad{NORLAK_TERM_CRITERIA_BOTH, 9, 1, kW - 1}}) {
        Result q;
        EXPECT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, bad.stride, a.v2.data(),
                                             b.v2.data(), kPoints.data(), guess.data(), q.xy.data(), q.status.data(),
                                             kN, bad.win, bad.win, bad.levels, bad.crit, 10, 0.01f, 0),
                  NORLAK_EBADPARAM);
        for (int32_t k = 0; k < kN; ++k) {
            EXPECT_EQ(q.status[k], 0);
            EXPECT_EQ(q.xy[2 * k], kPoints[2 * k]);
        }
    }
    // A negative count writes nothing.
    Result q;
    EXPECT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                                         kPoints.data(), guess.data(), q.xy.data(), q.status.data(), -1, 9, 9, 1,
                                         NORLAK_TERM_CRITERIA_BOTH, 10, 0.01f, 0),
              NORLAK_EBADPARAM);
    EXPECT_EQ(q.status[0], -1);
    // Scratch refused: NORLAK_ENORES, all lost.
    ScratchFault fault(0);
    EXPECT_EQ(nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                                         kPoints.data(), guess.data(), q.xy.data(), q.status.data(), kN, 9, 9, 1,
                                         NORLAK_TERM_CRITERIA_BOTH, 10, 0.01f, 0),
              NORLAK_ENORES);
    EXPECT_EQ(q.status[0], 0);
    EXPECT_EQ(fault.outstanding(), 0);
}

// A zero level-0 stride stands for the width (the entry defaults it): the
// frames are exact, packed allocations, so a zero stride read as rows 0
// bytes apart would track a one-row image, and one read past the frames
// would be stopped by the sanitizers. Zero and the width give the same
// bits, tracked, under C and under NEON, for the second and third
// generations.
TEST(LucasKanade, ZeroStrideIsTheWidth)
{
    const Pyramid a(frame(0, 0), 2), b(frame(1.5, -0.5), 2);
    const auto run = [&](uint32_t stride) {
        Result v2, v3;
        nrkTrackLKOpticalFlowu8_v2(a.data[0].data(), b.data[0].data(), kW, kH, stride, a.v2.data(), b.v2.data(),
                                   kPoints.data(), v2.xy.data(), v2.status.data(), kN, 11, 11, 20, 2);
        const nrkStatus s = nrkTrackLKOpticalFlowu8_v3(a.data[0].data(), b.data[0].data(), kW, kH, stride,
                                                       a.v2.data(), b.v2.data(), kPoints.data(), kPoints.data(),
                                                       v3.xy.data(), v3.status.data(), kN, 11, 11, 2,
                                                       NORLAK_TERM_CRITERIA_BOTH, 30, 0.01f, 0);
        return std::make_pair(std::make_pair(v2, v3), s);
    };
    for (const Binding binding : {Binding::C, Binding::Neon}) {
        bind(binding);
        const auto zero = run(0), packed = run(kW);
        EXPECT_EQ(zero.second, NORLAK_SUCCESS);
        const Result* z[2] = {&zero.first.first, &zero.first.second};
        const Result* p[2] = {&packed.first.first, &packed.first.second};
        for (int g = 0; g < 2; ++g)
            for (int32_t k = 0; k < kN; ++k) {
                const char* what = binding == Binding::C ? "C" : "NEON";
                EXPECT_EQ(z[g]->status[k], 1) << what << " v" << g + 2 << " feature " << k;
                EXPECT_EQ(z[g]->status[k], p[g]->status[k]) << what << " v" << g + 2 << " feature " << k;
                EXPECT_EQ(z[g]->xy[2 * k], p[g]->xy[2 * k]) << what << " v" << g + 2 << " feature " << k;
                EXPECT_EQ(z[g]->xy[2 * k + 1], p[g]->xy[2 * k + 1]) << what << " v" << g + 2 << " feature " << k;
                EXPECT_NEAR(z[g]->xy[2 * k], kPoints[2 * k] + 1.5, 0.05) << what << " v" << g + 2 << " feature " << k;
            }
    }
    bind(Binding::C);
}

// Refusals of the first generations: a mis-sized level, a negative
// (int32) width through the first entry, a window below 3.
TEST(LucasKanade, FirstGenerationRefusals)
{
    Pyramid a(frame(0, 0), 2), b(frame(1, 0), 2);
    Result r;
    nrkTrackLKOpticalFlowu8(a.data[0].data(), b.data[0].data(), -5, int32_t(kH), a.v1.data(), b.v1.data(), nullptr,
                            nullptr, kPoints.data(), r.xy.data(), r.status.data(), kN, 9, 9, 10, 1, 100.0f, 0.01f,
                            0.0f, 0);
    for (int32_t k = 0; k < kN; ++k) EXPECT_EQ(r.status[k], 0);
    a.v2[1].width = 58;
    b.v2[1].width = 58;
    Result q;
    nrkTrackLKOpticalFlowu8_v2(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                               kPoints.data(), q.xy.data(), q.status.data(), kN, 9, 9, 10, 2);
    for (int32_t k = 0; k < kN; ++k) EXPECT_EQ(q.status[k], 0);
    a.v2[1].width = 60;
    b.v2[1].width = 60;
    Result w;
    nrkTrackLKOpticalFlowu8_v2(a.data[0].data(), b.data[0].data(), kW, kH, 0, a.v2.data(), b.v2.data(),
                               kPoints.data(), w.xy.data(), w.status.data(), kN, 1, 9, 10, 2);
    for (int32_t k = 0; k < kN; ++k) EXPECT_EQ(w.status[k], 0);
}

// Derivatives of a patch: the hand value of one pixel, C and NEON kernels
// identical on widths around the vector size.
TEST(LucasKanade, DerivativeKernel)
{
    // Patch 3x3 around one pixel: rows {0,1,2},{3,4,5},{6,7,9}.
    const float p[9] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
    float ix, iy, ixiy[2];
    bind(Binding::C);
    NRK_HELPER_CALL(calcIxIy_32f_)(p, &ix, &iy, ixiy, 1, 1);
    // ix = ((2-0) + 2(5-3) + (9-6)) / 8 = 9/8; iy = ((6-0) + 2(7-1) + (9-2)) / 8 = 25/8.
    EXPECT_EQ(ix, 1.125f);
    EXPECT_EQ(iy, 3.125f);
    EXPECT_EQ(ixiy[0], 1.125f);
    EXPECT_EQ(ixiy[1], 3.125f);
    EXPECT_TRUE(bindingsSwitch(calcIxIy_32f_));
    for (int32_t w : {1, 3, 4, 5, 8, 11}) {
        for (int32_t h : {1, 2, 3}) {
            std::vector<float> src(size_t(w + 2) * (h + 2));
            for (size_t i = 0; i < src.size(); ++i) src[i] = float((i * 37) % 101) * 0.7f - 20.0f;
            std::vector<float> c(size_t(4) * w * h + 1, -9.0f), v(c);
            bind(Binding::C);
            NRK_HELPER_CALL(calcIxIy_32f_)(src.data(), c.data(), c.data() + w * h, c.data() + 2 * w * h, w, h);
            bind(Binding::Neon);
            NRK_HELPER_CALL(calcIxIy_32f_)(src.data(), v.data(), v.data() + w * h, v.data() + 2 * w * h, w, h);
            bind(Binding::C);
            EXPECT_EQ(0, std::memcmp(c.data(), v.data(), c.size() * sizeof(float))) << w << "x" << h;
            EXPECT_EQ(c.back(), -9.0f);
        }
    }
}

// The mismatch sums of a step: a hand value, and the C and NEON kernels
// bit-identical on lengths around the vector size (window-order float sums).
TEST(LucasKanade, MismatchKernel)
{
    const float iw[3] = {5, 1, 2}, jw[3] = {4, 3, 2}, ixiy[6] = {1, 2, 3, 4, 100, 100};
    float b[2] = {0, 0};
    bind(Binding::C);
    NRK_HELPER_CALL(lkMismatch_)(iw, jw, ixiy, 3, b);
    // (5-4)(1, 2) + (1-3)(3, 4) + 0 (100, 100) = (-5, -6).
    EXPECT_EQ(b[0], -5.0f);
    EXPECT_EQ(b[1], -6.0f);
    EXPECT_TRUE(bindingsSwitch(lkMismatch_));
    for (uint32_t n : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 225u}) {
        std::vector<float> a(n), j(n), g(2 * size_t{n});
        for (uint32_t k = 0; k < n; ++k) {
            a[k] = float((k * 53) % 97) * 0.37f;
            j[k] = float((k * 29) % 89) * 0.41f;
            g[2 * k] = float((k * 31) % 83) * 0.13f - 5.0f;
            g[2 * k + 1] = float((k * 17) % 71) * -0.29f + 3.0f;
        }
        float c[2] = {0.5f, -0.25f}, v[2] = {0.5f, -0.25f};
        bind(Binding::C);
        NRK_HELPER_CALL(lkMismatch_)(a.data(), j.data(), g.data(), n, c);
        bind(Binding::Neon);
        NRK_HELPER_CALL(lkMismatch_)(a.data(), j.data(), g.data(), n, v);
        bind(Binding::C);
        EXPECT_EQ(0, std::memcmp(c, v, sizeof c)) << n;
    }
}

// The gradient matrix sums: a hand value, and the C and NEON kernels
// bit-identical on lengths around the four-pixel step (window-order sums).
TEST(LucasKanade, GradientMatrixKernel)
{
    // (1, 2), (3, -4), (0.5, 0.25), (2, 1), (0, 0): xx 1 + 9 + 0.25 + 4,
    // xy 2 - 12 + 0.125 + 2, yy 4 + 16 + 0.0625 + 1.
    const float ixiy[10] = {1, 2, 3, -4, 0.5f, 0.25f, 2, 1, 0, 0};
    forEachBinding([&](Binding) {
        float g[3] = {9, 9, 9};
        NRK_HELPER_CALL(lkGradientMatrix_)(ixiy, 5, g);
        EXPECT_EQ(g[0], 14.25f);
        EXPECT_EQ(g[1], -7.875f);
        EXPECT_EQ(g[2], 21.0625f);
    });
    EXPECT_TRUE(bindingsSwitch(lkGradientMatrix_));
    for (uint32_t n : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 225u}) {
        std::vector<float> d(2 * size_t{n});
        for (size_t k = 0; k < d.size(); ++k) d[k] = float((k * 31) % 83) * 0.13f - 5.0f;
        float c[3] = {1, 1, 1}, v[3] = {2, 2, 2};
        bind(Binding::C);
        NRK_HELPER_CALL(lkGradientMatrix_)(d.data(), n, c);
        bind(Binding::Neon);
        NRK_HELPER_CALL(lkGradientMatrix_)(d.data(), n, v);
        bind(Binding::C);
        EXPECT_EQ(0, std::memcmp(c, v, sizeof c)) << n;
    }
}

// The bilinear window kernel: a hand value, and the C and NEON kernels
// bit-identical on window widths around the 4- and 8-column blocks, source
// rows of exactly the window's taps (a source ends where its heap block
// ends, so a read past the last tap is reported) and guarded outputs.
TEST(LucasKanade, BilinearWindowKernel)
{
    // a = 0.25, b = 0.5: 10*0.375 + 20*0.125 + 30*0.375 + 40*0.125 = 22.5.
    const uint8_t px[4] = {10, 20, 30, 40};
    const float w[4] = {0.375f, 0.125f, 0.375f, 0.125f};
    forEachBinding([&](Binding) {
        float out = 0;
        NRK_HELPER_CALL(lkBilinearWindow_)(px, 2, &out, 1, 1, w);
        EXPECT_EQ(out, 22.5f);
    });
    EXPECT_TRUE(bindingsSwitch(lkBilinearWindow_));
    const float a = 0.3717f, b = 0.8123f;
    const float wt[4] = {(1.0f - a) * (1.0f - b), a * (1.0f - b), (1.0f - a) * b, a * b};
    const Layout layouts[] = {kPacked, kPadded, kMisaligned};
    uint32_t seed = 7;
    for (uint32_t pw : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 11u, 15u, 16u, 17u, 23u, 33u})
        for (uint32_t ph : {1u, 2u, 5u, 17u}) {
            const Layout& layout = layouts[(pw + ph) % 3];
            const Plane src(pw + 1, ph + 1, layout, ++seed, Plane::kSource);
            const std::string context = std::to_string(pw) + "x" + std::to_string(ph) + " " + layout.name;
            expectSameUnderBothBindings(context, {{size_t{pw} * 4, ph, kPacked}}, [&](std::vector<Plane>& out) {
                NRK_HELPER_CALL(lkBilinearWindow_)(src.data(), src.stride(), reinterpret_cast<float*>(out[0].data()),
                                                   pw, ph, wt);
            });
            // One interior value against the definition.
            std::vector<float> o(size_t{pw} * ph);
            NRK_HELPER_CALL(lkBilinearWindow_)(src.data(), src.stride(), o.data(), pw, ph, wt);
            const uint32_t i = pw / 2, j = ph / 2;
            const double want = src.row(j)[i] * double(wt[0]) + src.row(j)[i + 1] * double(wt[1]) +
                                src.row(j + 1)[i] * double(wt[2]) + src.row(j + 1)[i + 1] * double(wt[3]);
            EXPECT_NEAR(o[size_t{j} * pw + i], want, 1e-3) << context;
        }
}

} // namespace

// ---- Block matching ----------------------------------------------------------------------

namespace {

struct Vectors {
    uint32_t n = 0;
    std::vector<uint32_t> lx = std::vector<uint32_t>(64, 0xEEEEEEEE), ly = lx, mx = lx, my = lx;
};

// Brute force from the definition: every offset of the full search range
// around the centre, in raster order after the centre, strict improvement.
Vectors bruteForce(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t w, uint32_t h,
                   uint32_t shift, uint32_t l, uint32_t t, uint32_t r, uint32_t btm, int64_t sw, int64_t sh,
                   int64_t step, const Vectors* prev)
{
    Vectors v;
    for (uint32_t y = (t / shift) * shift; y < btm; y += shift)
        for (uint32_t x = (l / shift) * shift; x < r; x += shift) {
            if (x + 16 > w || y + 16 > h) continue;
            const int64_t cx = prev ? int32_t(prev->mx[v.n]) : 0, cy = prev ? int32_t(prev->my[v.n]) : 0;
            auto cost = [&](int64_t dx, int64_t dy) -> int64_t {
                if (int64_t(x) + dx < 0 || int64_t(x) + dx + 16 > w || int64_t(y) + dy < 0 || int64_t(y) + dy + 16 > h)
                    return -1;
                int64_t s = 0;
                for (int64_t j = 0; j < 16; ++j)
                    for (int64_t i = 0; i < 16; ++i)
                        s += std::abs(int(a[(y + j) * w + x + i]) - int(b[(y + dy + j) * w + x + dx + i]));
                return s;
            };
            int64_t best = cost(cx, cy), bx = cx, by = cy;
            if (best < 0) bx = by = 0;
            for (int64_t oy = -(sh / 2); oy <= sh / 2; oy += step)
                for (int64_t ox = -(sw / 2); ox <= sw / 2; ox += step) {
                    const int64_t k = cost(cx + ox, cy + oy);
                    if (k >= 0 && (best < 0 || k < best)) {
                        best = k;
                        bx = cx + ox;
                        by = cy + oy;
                    }
                }
            v.lx[v.n] = x;
            v.ly[v.n] = y;
            v.mx[v.n] = uint32_t(int32_t(bx));
            v.my[v.n] = uint32_t(int32_t(by));
            ++v.n;
        }
    return v;
}

TEST(BlockFlow, AgreesWithBruteForce)
{
    const std::vector<uint8_t> a = frame(0, 0), b = frame(3, -2);
    struct Case {
        uint32_t l, t, r, btm, shift, sw, sh, step;
    };
    for (const Case& c : {Case{0, 0, 120, 96, 16, 8, 8, 1}, Case{10, 7, 100, 70, 20, 12, 6, 2},
                          Case{0, 0, 64, 64, 32, 0, 0, 0}, Case{50, 40, 120, 96, 24, 200, 200, 5}}) {
        Vectors got;
        ASSERT_EQ(nrkTrackBMOpticalFlow16x16u8(a.data(), b.data(), kW, kH, kW, c.l, c.t, c.r, c.btm, c.shift, c.sw,
                                               c.sh, c.step, 0, &got.n, got.lx.data(), got.ly.data(), got.mx.data(),
                                               got.my.data()),
                  0);
        const Vectors want = bruteForce(a, b, kW, kH, c.shift, c.l, c.t, c.r, c.btm, c.sw, c.sh, c.step ? c.step : 1,
                                        nullptr);
        ASSERT_EQ(got.n, want.n);
        EXPECT_EQ(got.lx, want.lx);
        EXPECT_EQ(got.ly, want.ly);
        EXPECT_EQ(got.mx, want.mx);
        EXPECT_EQ(got.my, want.my);
        // Around the previous vectors, searched again.
        Vectors again = got;
        ASSERT_EQ(nrkTrackBMOpticalFlow16x16u8(a.data(), b.data(), kW, kH, kW, c.l, c.t, c.r, c.btm, c.shift, 4, 4, 1,
                                               1, &again.n, again.lx.data(), again.ly.data(), again.mx.data(),
                                               again.my.data()),
                  0);
        const Vectors want2 = bruteForce(a, b, kW, kH, c.shift, c.l, c.t, c.r, c.btm, 4, 4, 1, &got);
        EXPECT_EQ(again.mx, want2.mx);
        EXPECT_EQ(again.my, want2.my);
    }
    // Interior blocks of a wide search find the true shift (3, -2).
    Vectors v;
    ASSERT_EQ(nrkTrackBMOpticalFlow16x16u8(a.data(), b.data(), kW, kH, kW, 32, 32, 80, 60, 16, 10, 10, 1, 0, &v.n,
                                           v.lx.data(), v.ly.data(), v.mx.data(), v.my.data()),
              0);
    ASSERT_GT(v.n, 0u);
    for (uint32_t k = 0; k < v.n; ++k) {
        EXPECT_EQ(int32_t(v.mx[k]), 3);
        EXPECT_EQ(int32_t(v.my[k]), -2);
    }
}

// The block kernels of the helper table: hand values (the means round half
// up to integers), then C against NEON on blocks inside padded rows.
TEST(BlockFlow, BlockSumAndZeroMeanSad)
{
    struct Fixture {
        const char* name;
        uint8_t (*a)(uint32_t x, uint32_t y);
        uint8_t (*b)(uint32_t x, uint32_t y);
        uint32_t sumA, sad;
    };
    const Fixture fixtures[] = {
        // a = 0..255 (mean 127.5 -> 128), b = 10: sum |v - 128| over v = 0..255.
        {"ramp-flat", [](uint32_t x, uint32_t y) { return uint8_t(x + 16 * y); },
         [](uint32_t, uint32_t) { return uint8_t(10); }, 32640, 8256 + 8128},
        // b = a + 50: equal after removing the means.
        {"shifted", [](uint32_t x, uint32_t y) { return uint8_t((x + 16 * y) / 2); },
         [](uint32_t x, uint32_t y) { return uint8_t((x + 16 * y) / 2 + 50); }, 16256, 0},
        // Sum 128: mean 0.5 rounds to 1, so the zeros cost 1 each and the 128 costs 127.
        {"half", [](uint32_t x, uint32_t y) { return uint8_t(x == 5 && y == 9 ? 128 : 0); },
         [](uint32_t, uint32_t) { return uint8_t(0); }, 128, 255 + 127},
        // Sum 127: mean rounds to 0.
        {"below-half", [](uint32_t x, uint32_t y) { return uint8_t(x == 15 && y == 15 ? 127 : 0); },
         [](uint32_t, uint32_t) { return uint8_t(0); }, 127, 127},
    };
    constexpr uint32_t kStride = 37;
    for (const Fixture& f : fixtures) {
        std::vector<uint8_t> a(16 * kStride, 0xEE), b(a);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                a[y * kStride + x] = f.a(x, y);
                b[y * kStride + x] = f.b(x, y);
            }
        forEachBinding([&](Binding binding) {
            EXPECT_EQ(NRK_HELPER_CALL(calculateBlockSum16x16_)(a.data(), kStride), f.sumA) << f.name << nameOf(binding);
            EXPECT_EQ(NRK_HELPER_CALL(calculateBlockSAD_ZeroMean16x16_)(a.data(), b.data(), kStride), f.sad)
                << f.name << nameOf(binding);
            EXPECT_EQ(NRK_HELPER_CALL(calculateBlockSAD_ZeroMean16x16_)(b.data(), a.data(), kStride), f.sad)
                << f.name << nameOf(binding);
        });
    }
    EXPECT_TRUE(bindingsSwitch(calculateBlockSum16x16_));
    EXPECT_TRUE(bindingsSwitch(calculateBlockSAD_ZeroMean16x16_));
    // Extremes (0 against 255 pixels) and pseudo-random blocks at odd offsets.
    std::vector<uint8_t> img(size_t{40} * 53);
    uint32_t seed = 12345;
    for (uint8_t& p : img) {
        seed = seed * 1103515245u + 12345u;
        p = (seed >> 16) & 1 ? uint8_t(seed >> 24) : uint8_t((seed >> 20) & 1 ? 255 : 0);
    }
    for (uint32_t off : {0u, 1u, 7u, 20u, 53u + 3u, 2 * 53u + 37u}) {
        const uint8_t* a = img.data() + off;
        const uint8_t* b = img.data() + 40 + 5 * 53 - off % 7;
        bind(Binding::C);
        const uint32_t sumC = NRK_HELPER_CALL(calculateBlockSum16x16_)(a, 53);
        const uint32_t sadC = NRK_HELPER_CALL(calculateBlockSAD_ZeroMean16x16_)(a, b, 53);
        bind(Binding::Neon);
        EXPECT_EQ(NRK_HELPER_CALL(calculateBlockSum16x16_)(a, 53), sumC) << off;
        EXPECT_EQ(NRK_HELPER_CALL(calculateBlockSAD_ZeroMean16x16_)(a, b, 53), sadC) << off;
        bind(Binding::C);
    }
}

// Ties keep the centre (a flat pair of frames gives zero vectors); refusals
// write nothing.
TEST(BlockFlow, TiesAndRefusals)
{
    const std::vector<uint8_t> flat(size_t{kW} * kH, 50);
    Vectors v;
    ASSERT_EQ(nrkTrackBMOpticalFlow16x16u8(flat.data(), flat.data(), kW, kH, kW, 0, 0, 40, 40, 16, 8, 8, 1, 0, &v.n,
                                           v.lx.data(), v.ly.data(), v.mx.data(), v.my.data()),
              0);
    EXPECT_EQ(v.n, 9u);
    for (uint32_t k = 0; k < v.n; ++k) EXPECT_EQ(v.mx[k] | v.my[k], 0u);
    struct Bad {
        uint32_t stride, l, t, r, btm, shift;
    };
    for (const Bad& b : {Bad{kW, 0, 0, 40, 40, 0}, Bad{kW, 40, 0, 40, 40, 16}, Bad{kW, 0, 40, 40, 40, 16},
                         Bad{kW - 1, 0, 0, 40, 40, 16}}) {
        Vectors q;
        EXPECT_EQ(nrkTrackBMOpticalFlow16x16u8(flat.data(), flat.data(), kW, kH, b.stride, b.l, b.t, b.r, b.btm,
                                               b.shift, 8, 8, 1, 0, &q.n, q.lx.data(), q.ly.data(), q.mx.data(),
                                               q.my.data()),
                  -1);
        EXPECT_EQ(q.n, 0u);
        EXPECT_EQ(q.lx[0], 0xEEEEEEEEu);
    }
}

} // namespace
