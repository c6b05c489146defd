// Sub-pixel corner refinement, motion history, mean shift and CamShift.
// Refinement: the stated values (flat window, one iteration when the first
// step stays within the stop distance, all iterations when it does not, the
// fallback beyond the half window, the scratch it asks for and the refusal
// when it gets none), C against NEON within the stated allowance, and
// cv::cornerSubPix on a smooth sub-pixel corner. Motion history: a hand
// table including the bounds a 32-bit difference would wrap, C against NEON
// on awkward geometries. Mean shift and CamShift: hand-computed windows,
// refusals, and cv::meanShift / cv::CamShift on blobs.
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/slotPlanes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>
#endif

using namespace nrktest;

namespace {

// ---- Images -----------------------------------------------------------------

struct Image {
    uint32_t w, h;
    std::vector<uint8_t> px;
    Image(uint32_t width, uint32_t height, uint8_t fill = 0) : w(width), h(height), px(size_t{width} * height, fill) {}
    uint8_t* data() { return px.data(); }
    uint8_t& at(uint32_t x, uint32_t y) { return px[size_t{y} * w + x]; }
};

// A bright quadrant whose corner lies at (cx, cy), edges smoothed by a
// logistic ramp: the gradient-orthogonality point is the corner itself.
Image smoothCorner(uint32_t w, uint32_t h, double cx, double cy)
{
    Image img(w, h);
    auto s = [](double t) { return 1.0 / (1.0 + std::exp(-t / 0.8)); };
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            img.at(x, y) = static_cast<uint8_t>(std::lround(30.0 + 190.0 * s(x - cx) * s(y - cy)));
    return img;
}

// The C and NEON members through their table slots.
struct Refine {
    int slot;
    template <class... A>
    nrkStatus operator()(A... a) const
    {
        slots();
        return nrkFuncTable.nrkCornerRefineSubPixu8_[slot](a...);
    }
};
const Refine kRefine[2] = {{NRK_IMPL_C}, {NRK_IMPL_Tamsa}};
const char* const kRefineName[2] = {"C", "NEON"};

// ---- Refinement ------------------------------------------------------------------

TEST(CornerRefineSubPix, FlatWindowKeepsTheInitialPoint)
{
    Image img(40, 30, 77);
    const uint32_t xy[4] = {10, 12, 0, 0};
    for (int k = 0; k < 2; ++k) {
        float out[4] = {-1, -1, -1, -1};
        ASSERT_EQ(kRefine[k](img.data(), img.w, img.h, img.w, 4, 3, 20, 0.01f, xy, 2, out), NORLAK_SUCCESS);
        EXPECT_EQ(out[0], 10.0f) << kRefineName[k];
        EXPECT_EQ(out[1], 12.0f) << kRefineName[k];
        EXPECT_EQ(out[2], 0.0f) << kRefineName[k];
        EXPECT_EQ(out[3], 0.0f) << kRefineName[k];
    }
}

// Bits of every value of a list of floats, for exact comparisons.
std::vector<uint32_t> bitsOf(const std::vector<float>& v)
{
    std::vector<uint32_t> b(v.size());
    std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
    return b;
}

// Converges onto the corner, and C and NEON agree to the bit (they add the
// window sums in one order), also at corners whose window reaches over the
// image edge (the edge repeats).
TEST(CornerRefineSubPix, FindsTheCornerAndMembersAgree)
{
    const Image img = smoothCorner(48, 40, 21.3, 17.6);
    const uint32_t xy[] = {21, 18, 22, 17, 20, 19, 1, 1, 47, 39, 21, 2};
    const uint32_t n = sizeof xy / sizeof xy[0] / 2;
    for (uint32_t bw : {2u, 3u, 5u, 6u}) {
        std::vector<float> c(2 * n), v(2 * n);
        ASSERT_EQ(kRefine[0](img.px.data(), img.w, img.h, img.w, bw, 4, 30, 1e-3f, xy, n, c.data()), NORLAK_SUCCESS);
        ASSERT_EQ(kRefine[1](img.px.data(), img.w, img.h, img.w, bw, 4, 30, 1e-3f, xy, n, v.data()), NORLAK_SUCCESS);
        EXPECT_EQ(bitsOf(c), bitsOf(v)) << "block " << bw;
        // The three starts near the corner reach one point near it (the
        // blur and the finite weighted window leave a bias of a few tenths).
        for (int p = 0; p < 3; ++p) {
            EXPECT_NEAR(c[2 * p], 21.3, 0.5) << "block " << bw;
            EXPECT_NEAR(c[2 * p + 1], 17.6, 0.5) << "block " << bw;
            EXPECT_NEAR(c[2 * p], c[0], 0.01) << "block " << bw;
            EXPECT_NEAR(c[2 * p + 1], c[1], 0.01) << "block " << bw;
        }
    }
}

// Where the refinement does not converge every iteration takes a new step
// from sums over a new patch, so a difference in the last bit of a sum grows
// with each step (the members' former orders ended up to 1.8 px apart). On
// noise, with windows taller or wider than the image (the edge repeats) and
// windows of every column count modulo 4, and with a stop distance no step
// stays within, C and NEON agree to the bit after every iteration count.
TEST(CornerRefineSubPix, MembersAgreeToTheBitWhereItDoesNotConverge)
{
    struct Case {
        uint32_t w, h, bw, bh;
    };
    // Window columns 2 * bw + 1 (odd: 1 or 3 left after the blocks of
    // four): 5, 7, 9, 11, 13, 17, 29; windows of 9 to 37 rows on images of
    // 8 to 30, and one 17 columns wide on 12.
    const Case cases[] = {{40, 30, 5, 5},  {24, 8, 3, 4},   {16, 12, 6, 7}, {64, 9, 2, 5},
                          {13, 30, 4, 18}, {33, 17, 14, 6}, {12, 9, 8, 5}};
    std::mt19937 rng(51);
    for (const Case& t : cases) {
        Image img(t.w, t.h);
        for (uint8_t& p : img.px) p = static_cast<uint8_t>(rng());
        std::vector<uint32_t> xy;
        for (uint32_t y = 0; y < t.h; y += 3)
            for (uint32_t x = 0; x < t.w; x += 4) xy.insert(xy.end(), {x, y});
        const uint32_t n = static_cast<uint32_t>(xy.size() / 2);
        for (uint32_t iters : {1u, 2u, 7u, 40u}) {
            std::vector<float> c(2 * n, -1.0f), v(2 * n, -2.0f);
            ASSERT_EQ(kRefine[0](img.data(), t.w, t.h, t.w, t.bw, t.bh, iters, 1e-6f, xy.data(), n, c.data()),
                      NORLAK_SUCCESS);
            ASSERT_EQ(kRefine[1](img.data(), t.w, t.h, t.w, t.bw, t.bh, iters, 1e-6f, xy.data(), n, v.data()),
                      NORLAK_SUCCESS);
            EXPECT_EQ(bitsOf(c), bitsOf(v)) << t.w << "x" << t.h << " block " << t.bw << "x" << t.bh << ", "
                                            << iters << " iterations";
        }
    }
}

// The scratch each member asks for, with blockWidth 3 and blockHeight 5:
// 7 and 11 weights, 77 window weights and gradients, a 9x13 patch. Refused
// scratch: NORLAK_ENORES and no output; so is a size beyond 32 bits.
TEST(CornerRefineSubPix, ScratchSizesAndRefusal)
{
    const Image img = smoothCorner(24, 24, 11.5, 11.5);
    const uint32_t xy[2] = {11, 11};
    const uint32_t expected[2] = {(7 + 11 + 3 * 77 + 9 * 13) * 4, (9 * 13 + 3 * 77) * 4};
    for (int k = 0; k < 2; ++k) {
        {
            ScratchFault probe;
            float out[2];
            ASSERT_EQ(kRefine[k](img.px.data(), 24, 24, 24, 3, 5, 5, 0.01f, xy, 1, out), NORLAK_SUCCESS);
            ASSERT_EQ(probe.sizes().size(), 1u) << kRefineName[k];
            EXPECT_EQ(probe.sizes()[0], expected[k]) << kRefineName[k];
            EXPECT_EQ(probe.outstanding(), 0);
        }
        {
            ScratchFault fault(0);
            float out[2] = {-7, -7};
            EXPECT_EQ(kRefine[k](img.px.data(), 24, 24, 24, 3, 5, 5, 0.01f, xy, 1, out), NORLAK_ENORES);
            EXPECT_EQ(out[0], -7.0f);
            EXPECT_EQ(out[1], -7.0f);
            EXPECT_EQ(fault.outstanding(), 0);
        }
        // A 20001x20001 window: (3n + ...) * 4 bytes do not fit 32 bits. The
        // member refuses before it reads a pixel.
        float out[2] = {-7, -7};
        EXPECT_EQ(kRefine[k](img.px.data(), 20004, 20004, 20004, 10000, 10000, 5, 0.01f, xy, 1, out), NORLAK_ENORES);
        EXPECT_EQ(out[0], -7.0f);
        // Half sizes whose 32-bit sides wrap (2 x 2^31 + 1 is 1): the
        // window is refused like any other too large, not refined 1 wide.
        for (uint32_t half : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFBu}) {
            EXPECT_EQ(kRefine[k](img.px.data(), 0xFFFFFFFFu, 24, 24, half, 5, 5, 0.01f, xy, 1, out), NORLAK_ENORES)
                << kRefineName[k] << " blockWidth " << half;
            EXPECT_EQ(kRefine[k](img.px.data(), 24, 0xFFFFFFFFu, 24, 5, half, 5, 0.01f, xy, 1, out), NORLAK_ENORES)
                << kRefineName[k] << " blockHeight " << half;
            EXPECT_EQ(out[0], -7.0f);
        }
    }
}

#if NORLAK_HAVE_OPENCV
// cv::cornerSubPix with a zero zone of (-1, -1) and a count-only criterion
// runs exactly the given number of iterations, and falls back to the initial
// point beyond the half window as ours does. Cases: the first step stays
// within a large stop distance (one iteration); a corner 0.6 px away with a
// stop distance of 0.01 (every iteration runs: the distance is measured from
// the initial point); a corner 3.5 px away from a 7-wide window (fallback).
TEST(CornerRefineSubPix, AgreesWithOpenCV)
{
    struct Case {
        double cx, cy;
        uint32_t x0, y0, bw, bh, iters;
        float stop;
        int cvCount;
    };
    const Case cases[] = {
        {20.35, 19.8, 20, 20, 5, 5, 10, 1.0f, 1},  {20.4, 19.6, 20, 20, 5, 5, 1, 0.01f, 1},
        {20.4, 19.55, 20, 20, 4, 4, 6, 0.01f, 6}, {20.6, 20.3, 20, 20, 3, 5, 4, 0.01f, 4},
        {23.5, 20.0, 20, 20, 3, 5, 8, 0.01f, 8},
    };
    for (const Case& t : cases) {
        const Image img = smoothCorner(44, 40, t.cx, t.cy);
        cv::Mat m(int(img.h), int(img.w), CV_8UC1, const_cast<uint8_t*>(img.px.data()));
        std::vector<cv::Point2f> pts{cv::Point2f(float(t.x0), float(t.y0))};
        cv::cornerSubPix(m, pts, cv::Size(int(t.bw), int(t.bh)), cv::Size(-1, -1),
                         cv::TermCriteria(cv::TermCriteria::COUNT, t.cvCount, 0));
        const uint32_t xy[2] = {t.x0, t.y0};
        for (int k = 0; k < 2; ++k) {
            float out[2];
            ASSERT_EQ(kRefine[k](img.px.data(), img.w, img.h, img.w, t.bw, t.bh, t.iters, t.stop, xy, 1, out),
                      NORLAK_SUCCESS);
            EXPECT_NEAR(out[0], pts[0].x, 1e-3) << kRefineName[k] << " corner " << t.cx;
            EXPECT_NEAR(out[1], pts[0].y, 1e-3) << kRefineName[k] << " corner " << t.cx;
        }
    }
}
#endif

// ---- Motion history ------------------------------------------------------------------

// dst = timeStamp where the silhouette is set; else 0 where dst is older than
// timeStamp - maxHistory (taken in 64 bits), else unchanged.
TEST(MotionHistory, HandTable)
{
    struct Case {
        int32_t ts, maxHistory;
        uint8_t src;
        int32_t dst, expected;
    };
    const Case cases[] = {
        {100, 10, 1, 5, 100},           {100, 10, 0, 89, 0},          {100, 10, 0, 90, 90},
        {100, 10, 0, 95, 95},           {100, 10, 255, -3, 100},      {100, 10, 0, 120, 120},
        // timeStamp - maxHistory below INT32_MIN: nothing is older.
        {INT32_MIN + 5, 10, 0, INT32_MIN, INT32_MIN},
        // above INT32_MAX: everything not set is older.
        {INT32_MAX, -10, 0, INT32_MAX, 0}, {INT32_MAX - 1, -5, 0, 7, 0},
        {0, INT32_MIN, 0, INT32_MAX, 0},
    };
    for (const Case& t : cases) {
        // 21 pixels: one full vector step and a tail, the case in every lane.
        std::vector<uint8_t> src(21, t.src);
        forEachBinding([&](Binding b) {
            std::vector<int32_t> dst(21, t.dst);
            nrkUpdateMotionHistoryu8s32(src.data(), 21, 1, 0, dst.data(), 0, t.ts, t.maxHistory);
            for (int32_t v : dst) ASSERT_EQ(v, t.expected) << nameOf(b) << " ts " << t.ts << " dst " << t.dst;
        });
    }
    // No columns and billions of rows: nothing to update, at once (the
    // stride defaults to the empty row, so every row starts at the pointer).
    for (const uint32_t rows : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::vector<uint8_t> src(1, 1);
        forEachBinding([&](Binding b) {
            std::vector<int32_t> dst(1, 7);
            nrkUpdateMotionHistoryu8s32(src.data(), 0, rows, 0, dst.data(), 0, 100, 10);
            EXPECT_EQ(dst[0], 7) << nameOf(b) << " rows " << rows;
        });
    }
}

TEST(MotionHistory, SameUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        std::vector<std::vector<uint8_t>> rows(g.height, std::vector<uint8_t>(g.width));
        std::mt19937 rng(g.width * 31 + g.height);
        for (auto& r : rows)
            for (auto& v : r) v = (rng() % 3 == 0) ? uint8_t(rng()) : 0;
        const Plane src = planeOf(rows, g.layout);
        // Stamps stay on element boundaries (the member steps them as int32).
        const Layout stamps = (g.layout.misalign % 4 || g.layout.pad % 4) ? kPaddedF32 : g.layout;
        expectSameUnderBothBindings("motion history " + g.name(), {{4 * size_t{g.width}, g.height, stamps}},
                                    [&](std::vector<Plane>& out) {
                                        nrkUpdateMotionHistoryu8s32(src.data(), g.width, g.height, src.stride(),
                                                                    reinterpret_cast<int32_t*>(out[0].data()),
                                                                    out[0].stride(), 1000, 1000);
                                    });
    }
}

// ---- Mean shift and CamShift ------------------------------------------------------------------

// A block of mass to the right of the window: the window moves by the
// rounded centroid offset each iteration until it sits on the block.
TEST(MeanShift, HandComputedWindows)
{
    // 30x20 image, block of value 1 at x 14..17, y 6..9 (centre 16, 8).
    Image img(30, 20);
    for (uint32_t y = 6; y < 10; ++y)
        for (uint32_t x = 14; x < 18; ++x) img.at(x, y) = 1;
    // Window (10, 4) 8x8 covers the block: centroid in the window (6, 4),
    // half size 4: shift (2, 0) -> (12, 4); centroid (4, 4): shift 0, stop.
    nrkRectangleInt win{10, 4, 8, 8};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 30, 20, 0, &win, {10, 1.0f}), 2u);
    EXPECT_EQ(win.x, 12);
    EXPECT_EQ(win.y, 4);
    EXPECT_EQ(win.width, 8u);
    EXPECT_EQ(win.height, 8u);
    // One iteration allowed: stops after the first shift.
    win = {10, 4, 8, 8};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 30, 20, 0, &win, {1, 1.0f}), 1u);
    EXPECT_EQ(win.x, 12);
    // Empty window: no mass, one iteration, window unchanged.
    win = {0, 0, 5, 5};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 30, 20, 0, &win, {10, 1.0f}), 1u);
    EXPECT_EQ(win.x, 0);
    EXPECT_EQ(win.width, 5u);
    // A window hanging over the edge is clipped first; one off the image
    // restarts at the centre as 1x1.
    win = {-100, -100, 10, 10};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 30, 20, 0, &win, {1, 1.0f}), 1u);
    EXPECT_EQ(win.x, 15);
    EXPECT_EQ(win.y, 10);
    EXPECT_EQ(win.width, 1u);
    // The same image as 32-bit and float mass.
    std::vector<int32_t> s32(img.px.begin(), img.px.end());
    std::vector<float> f32(img.px.begin(), img.px.end());
    win = {10, 4, 8, 8};
    EXPECT_EQ(nrkMeanShifts32(s32.data(), 30, 20, 0, &win, {10, 1.0f}), 2u);
    EXPECT_EQ(win.x, 12);
    win = {10, 4, 8, 8};
    EXPECT_EQ(nrkMeanShiftf32(f32.data(), 30, 20, 0, &win, {10, 1.0f}), 2u);
    EXPECT_EQ(win.x, 12);
}

// 32-bit mass whose centre lies exactly on the window's middle less half a
// pixel on both axes: every row and column of the 1000x1000 window equals
// its mirror, so the centre is (499.5, 499.5) and the shift -0.5 rounds to
// 0 (ties to even). Sums of values near 2^31 pass 2^53, where double sums
// moved 8 of 20 such windows. Values of either sign, and a window whose
// mass is negative, keep the tie.
TEST(MeanShift, ThirtyTwoBitMassOnAHalfPixelStays)
{
    struct Case {
        uint32_t seed;
        int32_t lo;
        uint32_t span;
    };
    const Case cases[] = {{1, 0, 0x7FFFFFFF}, {2, 0x40000000, 0x3FFFFFFF}, {3, -0x40000000, 0xFFFFFFFF},
                          {4, INT32_MIN, 0x40000000}};
    const uint32_t W = 1200, H = 1200;
    for (const Case& c : cases) {
        std::mt19937 r(c.seed);
        std::vector<int32_t> row(1000), column(1000);
        for (uint32_t i = 0; i < 500; ++i) {
            row[i] = row[999 - i] = static_cast<int32_t>(int64_t{c.lo} + r() % (uint64_t{c.span} + 1) / 2);
            column[i] = column[999 - i] = 1 + static_cast<int32_t>(r() % 2);
        }
        std::vector<int32_t> img(size_t{W} * H, 0);
        for (uint32_t y = 0; y < 1000; ++y)
            for (uint32_t x = 0; x < 1000; ++x) img[size_t{y + 100} * W + x + 100] = row[y] / 2 * column[x];
        nrkRectangleInt win{100, 100, 1000, 1000};
        EXPECT_EQ(nrkMeanShifts32(img.data(), W, H, 0, &win, {3, 0.0f}), 3u) << c.seed;
        EXPECT_EQ(win.x, 100) << c.seed;
        EXPECT_EQ(win.y, 100) << c.seed;
    }
}

// The stop on the shift, round(epsilon^2), on the block of HandComputedWindows:
// the window's first shift is (2, 0), squared 4, its second (0, 0). A
// threshold above 4 stops after the first step; one of 1 to 4 after the
// second; 0 never on the shift, and the window that no longer moves ends the
// loop as all 10 iterations would. Negative epsilons stop as their
// magnitudes, infinite ones on every shift, a NaN as 0. 2.13^2 = 4.54 rounds
// up to 5 and 2.1^2 = 4.41 down to 4. A count of 2^31 - 1 ends as soon as the
// window stands still, reporting them all. Every entry, under both bindings.
TEST(MeanShift, StopsBelowTheRoundedSquareOfEpsilon)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float eps;
        uint32_t iterations;
        int32_t maxIter = 10;
    } cases[] = {{5.0f, 1},   {-5.0f, 1},  {1e30f, 1}, {-1e30f, 1}, {inf, 1},    {-inf, 1},  {2.13f, 1},
                 {-2.13f, 1}, {2.1f, 2},   {-2.1f, 2}, {2.0f, 2},   {1.0f, 2},   {-1.0f, 2}, {0.5f, 10},
                 {0.0f, 10},  {-0.0f, 10}, {nan, 10},  {-nan, 10},  {1e-30f, 10}, {nan, INT32_MAX, INT32_MAX},
                 {-5.0f, 1, INT32_MAX}};
    Image img(30, 20);
    for (uint32_t y = 6; y < 10; ++y)
        for (uint32_t x = 14; x < 18; ++x) img.at(x, y) = 1;
    const std::vector<int32_t> s32(img.px.begin(), img.px.end());
    const std::vector<float> f32(img.px.begin(), img.px.end());
    for (const auto& c : cases)
        for (int entry = 0; entry < 6; ++entry) {
            const auto [cRun, vRun] = underBoth([&] {
                nrkRectangleInt w{10, 4, 8, 8};
                nrkBox2D box{};
                const nrkTermCriteria crit{c.maxIter, c.eps};
                const uint32_t n = entry == 0   ? nrkMeanShiftu8(img.data(), 30, 20, 0, &w, crit)
                                   : entry == 1 ? nrkMeanShifts32(s32.data(), 30, 20, 0, &w, crit)
                                   : entry == 2 ? nrkMeanShiftf32(f32.data(), 30, 20, 0, &w, crit)
                                   : entry == 3 ? nrkConAdaTracku8(img.data(), 30, 20, 0, &w, crit, &box)
                                   : entry == 4 ? nrkConAdaTracks32(s32.data(), 30, 20, 0, &w, crit, &box)
                                                : nrkConAdaTrackf32(f32.data(), 30, 20, 0, &w, crit, &box);
                return std::make_tuple(n, w.x, w.y, box.x, box.y);
            });
            EXPECT_EQ(std::get<0>(cRun), c.iterations) << "epsilon " << c.eps << ", entry " << entry;
            if (entry < 3) {
                EXPECT_EQ(std::get<1>(cRun), 12) << "epsilon " << c.eps << ", entry " << entry;
                EXPECT_EQ(std::get<2>(cRun), 4) << "epsilon " << c.eps << ", entry " << entry;
            }
            EXPECT_EQ(cRun, vRun) << "epsilon " << c.eps << ", entry " << entry;
        }
}

// The window's centre is (x + width / 2, y + height / 2) with pixel i of
// the window at i, and the moved window is clamped back inside the image,
// keeping its size. One iteration on 8x8 images holding 100 in one column
// (or row), every pixel type: mass at offset 3 of a 4-wide window moves it
// by 1 (a centre at x + (width - 1) / 2 would give round(1.5) = 2); shifts
// that would leave the image stop at its edge.
TEST(MeanShift, CentreAtHalfTheSizeAndClampedInsideTheImage)
{
    struct Case {
        const char* name;
        bool row;      // the line of 100s is a row (else a column)
        uint32_t line; // its index
        nrkRectangleInt start, end;
    };
    const Case cases[] = {
        {"column 0: shift (-2, 0) clamped to 0", false, 0, {0, 2, 4, 4}, {0, 2, 4, 4}},
        {"column 5: shift (1, 0)", false, 5, {2, 2, 4, 4}, {3, 2, 4, 4}},
        {"column 6, 5 wide: shift (round(1.5), 0) = (2, 0) clamped to 1", false, 6, {2, 2, 5, 4}, {3, 2, 5, 4}},
        {"row 1, 5 high: shift (0, round(-2.5)) = (0, -2) clamped to -1", true, 1, {1, 1, 3, 5}, {1, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        Image img(8, 8);
        for (uint32_t k = 0; k < 8; ++k) (c.row ? img.at(k, c.line) : img.at(c.line, k)) = 100;
        const std::vector<int32_t> s32(img.px.begin(), img.px.end());
        const std::vector<float> f32(img.px.begin(), img.px.end());
        for (int type = 0; type < 3; ++type) {
            const auto [cRun, vRun] = underBoth([&] {
                nrkRectangleInt w = c.start;
                const uint32_t n = type == 0   ? nrkMeanShiftu8(img.data(), 8, 8, 0, &w, {1, 0.0f})
                                   : type == 1 ? nrkMeanShifts32(s32.data(), 8, 8, 0, &w, {1, 0.0f})
                                               : nrkMeanShiftf32(f32.data(), 8, 8, 0, &w, {1, 0.0f});
                return std::make_tuple(n, w.x, w.y, w.width, w.height);
            });
            EXPECT_EQ(cRun, std::make_tuple(1u, c.end.x, c.end.y, c.end.width, c.end.height))
                << c.name << ", type " << type;
            EXPECT_EQ(cRun, vRun) << c.name << ", type " << type;
        }
    }
}

TEST(MeanShift, RefusesEmptyWindowsAndImages)
{
    Image img(8, 8, 1);
    nrkRectangleInt win{1, 1, 0, 3};
    nrkBox2D box{9, 9, 9, 9, 9};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 8, 8, 0, &win, {5, 1.0f}), 0u);
    EXPECT_EQ(nrkConAdaTracku8(img.data(), 8, 8, 0, &win, {5, 1.0f}, &box), 0u);
    win = {1, 1, 3, 3};
    EXPECT_EQ(nrkMeanShiftu8(img.data(), 0, 8, 0, &win, {5, 1.0f}), 0u);
    EXPECT_EQ(win.width, 3u);
    EXPECT_EQ(box.x, 9);
}

#if NORLAK_HAVE_OPENCV
// Elliptic blobs of mass, tilted, on noise; windows started off the blob.
// OpenCV's windows are exact; the box may differ only where a centre lands
// on a half (not in these cases). OpenCV counts iterations from 0.
TEST(MeanShift, AgreesWithOpenCV)
{
    cv::setNumThreads(1);
    struct Case {
        int cx, cy, ax, ay;
        double angle;
        int wx, wy, ww, wh, iters;
        float eps;
    };
    const Case cases[] = {{60, 40, 14, 6, 30, 40, 25, 20, 20, 10, 1.0f},
                          {30, 50, 5, 12, 100, 20, 30, 16, 16, 10, 0.5f},
                          {90, 20, 9, 9, 0, 70, 0, 30, 30, 3, 1.0f},
                          {10, 10, 20, 4, 150, 0, 0, 12, 40, 20, 2.0f}};
    for (const Case& t : cases) {
        cv::Mat img(70, 120, CV_8UC1);
        cv::randu(img, 0, 20);
        cv::ellipse(img, cv::Point(t.cx, t.cy), cv::Size(t.ax, t.ay), t.angle, 0, 360, cv::Scalar(220), -1);
        cv::GaussianBlur(img, img, cv::Size(5, 5), 1.5);
        cv::Mat s32, f32;
        img.convertTo(s32, CV_32S);
        img.convertTo(f32, CV_32F);
        const cv::TermCriteria crit(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, t.iters, t.eps);
        cv::Rect cvWin(t.wx, t.wy, t.ww, t.wh);
        const int cvIters = cv::meanShift(img, cvWin, crit);
        cv::Rect cvCam(t.wx, t.wy, t.ww, t.wh);
        const cv::RotatedRect rr = cv::CamShift(img, cvCam, crit);
        for (int type = 0; type < 3; ++type) {
            const void* p = type == 0 ? (const void*)img.data : type == 1 ? (const void*)s32.data : (const void*)f32.data;
            nrkRectangleInt w{t.wx, t.wy, uint32_t(t.ww), uint32_t(t.wh)};
            const uint32_t n = type == 0 ? nrkMeanShiftu8((const uint8_t*)p, 120, 70, 0, &w, {t.iters, t.eps})
                               : type == 1 ? nrkMeanShifts32((const int32_t*)p, 120, 70, 0, &w, {t.iters, t.eps})
                                           : nrkMeanShiftf32((const float*)p, 120, 70, 0, &w, {t.iters, t.eps});
            EXPECT_EQ(n, uint32_t(std::min(cvIters + 1, t.iters))) << "type " << type;
            EXPECT_EQ(w.x, cvWin.x) << "type " << type;
            EXPECT_EQ(w.y, cvWin.y) << "type " << type;
            EXPECT_EQ(int(w.width), cvWin.width);
            EXPECT_EQ(int(w.height), cvWin.height);

            nrkRectangleInt c{t.wx, t.wy, uint32_t(t.ww), uint32_t(t.wh)};
            nrkBox2D box{};
            const uint32_t m = type == 0 ? nrkConAdaTracku8((const uint8_t*)p, 120, 70, 0, &c, {t.iters, t.eps}, &box)
                               : type == 1 ? nrkConAdaTracks32((const int32_t*)p, 120, 70, 0, &c, {t.iters, t.eps}, &box)
                                           : nrkConAdaTrackf32((const float*)p, 120, 70, 0, &c, {t.iters, t.eps}, &box);
            EXPECT_EQ(m, n);
            EXPECT_EQ(c.x, cvCam.x) << "type " << type;
            EXPECT_EQ(c.y, cvCam.y) << "type " << type;
            EXPECT_EQ(int(c.width), cvCam.width) << "type " << type;
            EXPECT_EQ(int(c.height), cvCam.height) << "type " << type;
            EXPECT_EQ(box.x, cvRound(rr.center.x)) << "type " << type;
            EXPECT_EQ(box.y, cvRound(rr.center.y)) << "type " << type;
            EXPECT_EQ(box.columns, cvRound(rr.size.width)) << "type " << type;
            EXPECT_EQ(box.rows, cvRound(rr.size.height)) << "type " << type;
            EXPECT_EQ(box.orientation, cvRound(rr.angle)) << "type " << type;
        }
    }
}
#endif

} // namespace
