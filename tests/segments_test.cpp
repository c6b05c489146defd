// Line segments and multiple maxima: hand-computed step edges (a vertical
// run fitted to its mean x, its refinement on the finer level read with
// that level's stride, a derivative plateau), runs two pixels thick up to
// every border, diagonal runs from every border, lines and edges against
// their transposes, the size and count limits, the margin of the maxima,
// refused scratch, the angle table against its formula, and C against NEON
// on awkward scenes.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakAtan2Table.h"
#include "cpu/norlakLineSegments.h"
#include "support/bothBindings.h"
#include "support/scratchFault.h"
#include "support/selectedMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace nrktest;

namespace {

struct Image {
    uint32_t w, h, stride;
    std::vector<uint8_t> px;
    Image(uint32_t w_, uint32_t h_, uint32_t pad = 0, uint8_t padValue = 0)
        : w(w_), h(h_), stride(w_ + pad), px(size_t{w_ + pad} * h_, padValue)
    {
        for (uint32_t y = 0; y < h; ++y) std::memset(&px[size_t{y} * stride], 0, w);
    }
    uint8_t& at(uint32_t x, uint32_t y) { return px[size_t{y} * stride + x]; }
    nrkPyramidLevel_v2 level() { return nrkPyramidLevel_v2{px.data(), w, h, stride}; }
};

// Dark left of column edgeX, 200 from it on.
Image stepEdge(uint32_t w, uint32_t h, uint32_t edgeX, uint32_t pad = 0)
{
    Image img(w, h, pad, 255);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = edgeX; x < w; ++x) img.at(x, y) = 200;
    return img;
}

struct Result {
    nrkStatus status;
    uint32_t count;
    std::vector<nrkLineSegment> segs;
    std::vector<uint32_t> index;
};

Result detect(const nrkPyramidLevel_v2* pyr, uint32_t level, uint32_t blur, uint32_t minLen, uint32_t minMag,
              uint32_t maxNum, bool withIndex = true, float maxLineAngle = 0.9f)
{
    const size_t maxLength = size_t{pyr[0].width} + pyr[0].height;
    Result r{NORLAK_EFAIL, 777, std::vector<nrkLineSegment>(maxNum + 1), std::vector<uint32_t>(maxNum * maxLength + 1, 0xABCD)};
    std::memset(r.segs.data(), 0x5A, r.segs.size() * sizeof(nrkLineSegment));
    r.status = nrkImageDetectLineSegmentsu8(pyr, level, blur, maxLineAngle, minLen, minMag, maxNum,
                                            withIndex ? r.index.data() : nullptr, r.segs.data(), &r.count);
    EXPECT_EQ(r.index.back(), 0xABCDu) << "index buffer overrun";
    uint8_t guard[sizeof(nrkLineSegment)];
    std::memset(guard, 0x5A, sizeof guard);
    EXPECT_EQ(std::memcmp(&r.segs[maxNum], guard, sizeof guard), 0) << "segment overrun";
    return r;
}

// A vertical step at x = 20 makes the pixels of column 19 strong (gx 200,
// angle 0). The seed (19, 4) grows up to row 3 and down to row 36; the run
// starts at row 3, the first of the gradients, which seeds do not reach.
TEST(LineSegments, VerticalRunFitsItsMeanX)
{
    Image img = stepEdge(40, 40, 20, 3);
    const nrkPyramidLevel_v2 pyr[1] = {img.level()};
    forEachBinding([&](Binding) {
        const Result r = detect(pyr, 1, 0, 10, 20, 4);
        ASSERT_EQ(r.status, NORLAK_SUCCESS);
        ASSERT_EQ(r.count, 1u);
        const nrkLineSegment& s = r.segs[0];
        EXPECT_EQ(s.nPoints, 34u);
        EXPECT_EQ(s.start.x, 19.0f);
        EXPECT_EQ(s.start.y, 3.0f);
        EXPECT_EQ(s.end.x, 19.0f);
        EXPECT_EQ(s.end.y, 36.0f);
        EXPECT_EQ(s.normal[0], 1.0f);
        EXPECT_EQ(s.normal[1], 0.0f);
        EXPECT_EQ(s.sumMag, 33.0f * 40000.0f);
        EXPECT_EQ(s.pointsStartIndex, 0u);
        EXPECT_EQ(r.index[0], 40u * 4 + 19);
        EXPECT_EQ(r.index[1], 40u * 3 + 19);
        EXPECT_EQ(r.index[2], 40u * 5 + 19);
        EXPECT_EQ(r.index[33], 40u * 36 + 19);
        EXPECT_EQ(r.index[34], 0u);
        // Without an index buffer the start index is -1.
        EXPECT_EQ(detect(pyr, 1, 0, 10, 20, 4, false).segs[0].pointsStartIndex, UINT32_MAX);
        // Too short for minLineLength 33 (32^2 is not above 33^2).
        EXPECT_EQ(detect(pyr, 1, 0, 33, 20, 4).count, 0u);
        // maxLineNum 1 keeps nothing, and neither does 0: no record and no
        // index entry written (detect() checks the guard after each).
        EXPECT_EQ(detect(pyr, 1, 0, 10, 20, 1).count, 0u);
        const Result none = detect(pyr, 1, 0, 10, 20, 0);
        EXPECT_EQ(none.status, NORLAK_SUCCESS);
        EXPECT_EQ(none.count, 0u);
        // A gradient of 200 is below a minimum magnitude of 201.
        EXPECT_EQ(detect(pyr, 1, 0, 10, 201, 4).count, 0u);
    });
}

// Level 2 works on the half-resolution level and refines every point on the
// full one, whose rows lie stride bytes apart (the padding holds 255, so a
// refinement reading rows width bytes apart lands on the wrong pixels).
TEST(LineSegments, RefinementOnTheFinerLevel)
{
    Image fine = stepEdge(80, 80, 40, 7);
    Image coarse = stepEdge(40, 40, 20, 2);
    const nrkPyramidLevel_v2 pyr[2] = {fine.level(), coarse.level()};
    forEachBinding([&](Binding) {
        const Result r = detect(pyr, 2, 0, 10, 20, 4);
        ASSERT_EQ(r.status, NORLAK_SUCCESS);
        ASSERT_EQ(r.count, 1u);
        // Sobel responses at 39 and 40 are equal; the first examined wins.
        // The run starts at coarse row 3 (2 * 3 + 1 = 7), its seed at 4.
        EXPECT_EQ(r.segs[0].start.x, 39.0f);
        EXPECT_EQ(r.segs[0].start.y, 7.0f);
        EXPECT_EQ(r.segs[0].end.x, 39.0f);
        EXPECT_EQ(r.segs[0].end.y, 73.0f);
        EXPECT_EQ(r.index[0], 80u * 9 + 39);
    });
}

// The blurred copy holds the w x h pixels packed, whatever the level's
// stride: rows 2^27 bytes apart (a copy of height x stride bytes would be
// 5 GiB, more than the scratch service can be asked for) give what rows 43
// bytes apart give, with the same scratch request.
TEST(LineSegments, BlurredCopyIsPackedWhateverTheStride)
{
    Image near = stepEdge(40, 40, 20, 3);
    const size_t stride = size_t{1} << 27;
    const SparseBlock far(39 * stride + 40);
    if (!far.data()) GTEST_SKIP() << "no sparse mapping";
    for (uint32_t y = 0; y < 40; ++y) std::memcpy(far.data() + y * stride, &near.px[size_t{y} * near.stride], 40);
    const nrkPyramidLevel_v2 nearPyr[1] = {near.level()};
    const nrkPyramidLevel_v2 farPyr[1] = {{far.data(), 40, 40, static_cast<uint32_t>(stride)}};
    forEachBinding([&](Binding) {
        std::vector<uint32_t> sizes[2];
        Result r[2];
        for (int k = 0; k < 2; ++k) {
            ScratchFault probe;
            r[k] = detect(k == 0 ? nearPyr : farPyr, 1, 1, 10, 20, 4);
            sizes[k] = probe.sizes();
        }
        ASSERT_EQ(r[0].status, NORLAK_SUCCESS);
        ASSERT_EQ(r[0].count, 1u);
        EXPECT_EQ(r[1].status, NORLAK_SUCCESS);
        EXPECT_EQ(r[1].count, r[0].count);
        EXPECT_EQ(std::memcmp(r[1].segs.data(), r[0].segs.data(), sizeof(nrkLineSegment)), 0);
        EXPECT_EQ(r[1].index, r[0].index);
        EXPECT_EQ(sizes[1], sizes[0]);
    });
}

// A run grows to its last pixel and is fitted over all its points, however
// many; in the index buffer a segment lists at most its share of width +
// height points. A band of columns 10 .. 10 + L - 1 rising 80 a row over rows
// 119 .. 121 (0 above, 240 then 0 below) makes the gradients of rows 118 ..
// 120 (gy 80, angle pi/2) one run of 3 (L - 1) points, fitted to y = 119;
// row 121 (gy -240) a run of L - 1 points. The band's end columns lean too
// far to join either. Up to 560 points (320 + 240) a run is as it always
// was; beyond, it used to stop at 560 points, the rest of the band growing
// into runs of their own.
TEST(LineSegments, LongRunIsReportedWhole)
{
    for (const uint32_t L : {150u, 291u}) {
        Image img(320, 240, 3);
        for (uint32_t x = 10; x < 10 + L; ++x)
            for (uint32_t y : {119u, 120u, 121u}) img.at(x, y) = static_cast<uint8_t>(80 * (y - 118));
        const nrkPyramidLevel_v2 pyr[1] = {img.level()};
        forEachBinding([&](Binding) {
            const Result r = detect(pyr, 1, 0, 10, 50, 8);
            ASSERT_EQ(r.status, NORLAK_SUCCESS);
            ASSERT_EQ(r.count, 2u) << L;
            const uint32_t last = 10 + L - 2; // the last column of a whole 2x2 window
            const struct {
                uint32_t nPoints;
                float y, sumMag;
            } want[2] = {{3 * (L - 1), 119, (3 * (L - 1) - 1) * 6400.0f}, {L - 1, 121, (L - 2) * 57600.0f}};
            uint32_t listed = 0;
            for (int k = 0; k < 2; ++k) {
                const nrkLineSegment& s = r.segs[k];
                EXPECT_EQ(s.nPoints, want[k].nPoints) << L << " segment " << k;
                EXPECT_EQ(s.start.x, 10.0f) << L << " segment " << k;
                EXPECT_EQ(s.end.x, static_cast<float>(last)) << L << " segment " << k;
                EXPECT_NEAR(s.start.y, want[k].y, 1e-3) << L << " segment " << k;
                EXPECT_NEAR(s.end.y, want[k].y, 1e-3) << L << " segment " << k;
                EXPECT_EQ(s.sumMag, want[k].sumMag) << L << " segment " << k;
                EXPECT_EQ(s.pointsStartIndex, listed) << L << " segment " << k;
                // Each run starts at its seed, its band's first column.
                EXPECT_EQ(r.index[listed], 320 * (k == 0 ? 118u : 121u) + 10) << L << " segment " << k;
                listed += std::min(s.nPoints, 560u);
            }
            EXPECT_EQ(r.index[listed - 1] / 320, 121u) << "the last entry is segment 1's";
            EXPECT_EQ(r.index[listed], 0u);
        });
    }
}

// A bright line one pixel wide spread over its neighbours as a blur
// leaves it (100 | 200 | 100 across it, 0 around) makes two runs two pixels
// thick, all of magnitude 100: before it the gradients of rows (columns)
// p - 2 and p - 1, after it those of p and p + 1. Each run is as long in
// both its rows, so it is fitted midway, at p - 1.5 and p + 0.5, every
// point exactly half a pixel off. The line's tips lean 45 and 72 degrees
// off and join neither run, so a run covers the 2x2 windows lying wholly
// on the line, within the gradients' reach [3, size - 4], and runs from the
// first of them to the last. Such runs had no end point (a point had to lie
// strictly within half a pixel of the line) and were dropped, whether the
// line ends inside or at a border; and a run from the left or top border
// started at its seed, 4 in, although its gradients reach 3.
TEST(LineSegments, RunsTwoPixelsThickAreReportedUpToTheBorder)
{
    const uint32_t W = 64, H = 48;
    struct Case {
        bool vertical;
        uint32_t at, from, to; // the line's row (column) and its extent
    };
    const Case cases[] = {
        {false, 20, 10, 40}, {false, 20, 10, 62}, {false, 20, 10, 63}, {false, 20, 0, 40}, {false, 20, 0, 63},
        {true, 30, 8, 30},   {true, 30, 8, 46},   {true, 30, 8, 47},   {true, 30, 0, 30},   {true, 30, 0, 47},
    };
    for (const Case& c : cases) {
        Image img(W, H, 3);
        for (uint32_t a = c.from; a <= c.to; ++a)
            for (uint32_t d : {0u, 1u, 2u}) {
                const uint8_t v = d == 1 ? 200 : 100;
                if (c.vertical)
                    img.at(c.at + d - 1, a) = v;
                else
                    img.at(a, c.at + d - 1) = v;
            }
        const nrkPyramidLevel_v2 pyr[1] = {img.level()};
        const uint32_t size = c.vertical ? H : W;
        const uint32_t first = std::max(c.from, 3u), last = std::min(c.to - 1, size - 4);
        const uint32_t nPoints = 2 * (last - first + 1);
        forEachBinding([&](Binding b) {
            const Result r = detect(pyr, 1, 0, 10, 20, 8);
            ASSERT_EQ(r.status, NORLAK_SUCCESS);
            ASSERT_EQ(r.count, 2u) << nameOf(b) << (c.vertical ? " column " : " row ") << c.at << " from " << c.from
                                   << " to " << c.to;
            for (uint32_t k = 0; k < 2; ++k) {
                const nrkLineSegment& s = r.segs[k];
                SCOPED_TRACE(::testing::Message() << nameOf(b) << (c.vertical ? " column " : " row ") << c.at
                                                  << " from " << c.from << " to " << c.to << " segment " << k);
                const float across = static_cast<float>(c.at) + (k == 0 ? -1.5f : 0.5f);
                const nrkPoint2D start = c.vertical ? nrkPoint2D{s.start.y, s.start.x} : s.start;
                const nrkPoint2D end = c.vertical ? nrkPoint2D{s.end.y, s.end.x} : s.end;
                EXPECT_EQ(s.nPoints, nPoints);
                EXPECT_EQ(s.sumMag, static_cast<float>(nPoints - 1) * 10000.0f);
                EXPECT_NEAR(start.y, across, 1e-3);
                EXPECT_NEAR(end.y, across, 1e-3);
                EXPECT_EQ(start.x, static_cast<float>(first));
                EXPECT_EQ(end.x, static_cast<float>(last));
            }
        });
    }
}

// A diagonal line of 255 on 0, one pixel wide, makes two runs one pixel
// thick, the 2x2 windows that hold one pixel of the line at a corner
// (magnitude 127^2 + 128^2; the windows holding two are flat, and those by
// its tips lean a quarter turn off and join neither). Seeds lie 4 in, the
// gradients reach 3: a run that leaves the seeds' reach where its seed
// lies, by the left, the top or (rising to the right) the right, grows a
// point of the outermost column or row before its seed in raster order,
// and starts there, as a run leaving by the other end ends at the last
// window. Such runs started at their seed, a pixel short. A line within
// the image starts at its seed. Expected: the windows of the line, clipped
// to [3, 60] x [3, 44]; the first seed in raster order gives segment 0.
TEST(LineSegments, DiagonalRunsStartWhereTheirGradientsStart)
{
    const uint32_t W = 64, H = 48;
    struct End {
        float x, y;
    };
    struct Case {
        const char* name;
        int32_t x0, y0, dx; // pixels (x0 + t dx, y0 + t), t = 0 .. 30
        struct {
            uint32_t nPoints;
            End start, end;
        } want[2];
    };
    const Case cases[] = {
        {"down-right from the left", 0, 10, 1, {{28, {3, 12}, {30, 39}}, {27, {3, 14}, {29, 40}}}},
        {"down-right from the top", 10, 0, 1, {{28, {12, 3}, {39, 30}}, {27, {14, 3}, {40, 29}}}},
        {"down-left from the right", 63, 10, -1, {{29, {60, 11}, {32, 39}}, {28, {60, 13}, {33, 40}}}},
        {"down-left from the top", 50, 0, -1, {{27, {45, 3}, {19, 29}}, {28, {47, 3}, {20, 30}}}},
        {"inside", 10, 10, 1, {{31, {10, 9}, {40, 39}}, {31, {9, 10}, {39, 40}}}},
    };
    for (const Case& c : cases) {
        Image img(W, H, 3);
        for (int32_t t = 0; t <= 30; ++t)
            img.at(static_cast<uint32_t>(c.x0 + t * c.dx), static_cast<uint32_t>(c.y0 + t)) = 255;
        const nrkPyramidLevel_v2 pyr[1] = {img.level()};
        forEachBinding([&](Binding b) {
            SCOPED_TRACE(::testing::Message() << nameOf(b) << " " << c.name);
            const Result r = detect(pyr, 1, 0, 10, 20, 8);
            ASSERT_EQ(r.status, NORLAK_SUCCESS);
            ASSERT_EQ(r.count, 2u);
            for (int k = 0; k < 2; ++k) {
                const nrkLineSegment& s = r.segs[k];
                EXPECT_EQ(s.nPoints, c.want[k].nPoints) << k;
                // The fit of a diagonal rounds in float: within a thousandth.
                EXPECT_NEAR(s.start.x, c.want[k].start.x, 1e-3) << k;
                EXPECT_NEAR(s.start.y, c.want[k].start.y, 1e-3) << k;
                EXPECT_NEAR(s.end.x, c.want[k].end.x, 1e-3) << k;
                EXPECT_NEAR(s.end.y, c.want[k].end.y, 1e-3) << k;
            }
        });
    }
}

// Whether a line runs down or across, its runs are the same: the detector
// on an image and on its transpose gives the same segments, x and y
// swapped. A gradient along -x has the angle pi or -pi as it leans down or
// up, so a right-hand edge used to split wherever its lean changed sign
// (its transpose, at -pi/2, did not): the right edge of a blurred
// vertical line lost the pixels by its tips and, where its columns then
// held as many points, its end points; a dark-right step whose bright side
// darkens by 10 halfway down fell in two at the change.
TEST(LineSegments, OrientationsAgree)
{
    const uint32_t W = 80, H = 60;
    struct Scene {
        const char* name;
        uint32_t from, to; // the rows of the line or edge
        uint32_t blur;
        float maxLineAngle;
        uint32_t count;
    };
    // A line of 255 on column 40, blurred, as a user would meet it; the
    // step: 200 left of column 40 (190 from row 30 on), 0 from it on.
    const Scene scenes[] = {
        {"line", 10, 56, 1, 0.95f, 2}, {"line", 10, 57, 1, 0.95f, 2}, {"line", 10, 58, 1, 0.95f, 2},
        {"line", 10, 59, 1, 0.95f, 2}, {"line", 0, 59, 1, 0.95f, 2},  {"step", 0, 59, 0, 0.9f, 1},
    };
    for (const Scene& sc : scenes) {
        Image down(W, H, 2), across(H, W, 5);
        for (uint32_t y = sc.from; y <= sc.to; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                uint8_t v = 0;
                if (sc.name[0] == 'l')
                    v = x == 40 ? 255 : 0;
                else if (x < 40)
                    v = y < 30 ? 200 : 190;
                down.at(x, y) = v;
                across.at(y, x) = v;
            }
        const nrkPyramidLevel_v2 pyrDown[1] = {down.level()}, pyrAcross[1] = {across.level()};
        forEachBinding([&](Binding b) {
            const Result d = detect(pyrDown, 1, sc.blur, 10, 20, 8, true, sc.maxLineAngle);
            const Result a = detect(pyrAcross, 1, sc.blur, 10, 20, 8, true, sc.maxLineAngle);
            SCOPED_TRACE(::testing::Message() << nameOf(b) << " " << sc.name << " rows " << sc.from << " to " << sc.to);
            ASSERT_EQ(d.count, sc.count);
            ASSERT_EQ(a.count, sc.count);
            for (uint32_t k = 0; k < sc.count; ++k) {
                const nrkLineSegment &s = d.segs[k], &t = a.segs[k];
                EXPECT_EQ(s.nPoints, t.nPoints) << k;
                EXPECT_EQ(s.sumMag, t.sumMag) << k;
                // The fit rounds differently both ways (its float
                // covariance cancels): ends within a thousandth or two.
                EXPECT_NEAR(s.start.x, t.start.y, 2e-3) << k;
                EXPECT_NEAR(s.start.y, t.start.x, 2e-3) << k;
                EXPECT_NEAR(s.end.x, t.end.y, 2e-3) << k;
                EXPECT_NEAR(s.end.y, t.end.x, 2e-3) << k;
                // The edges: the line's two sides about 39.5 +- 1 (the
                // gradient of column x lies between x and x + 1; a tip
                // inside the image leans the fit by a few hundredths),
                // the step's one column at 39.
                const float at = sc.name[0] == 'l' ? (k == 0 ? 38.5f : 40.5f) : 39.0f;
                EXPECT_NEAR(s.start.x, at, 0.05) << k;
                EXPECT_NEAR(s.end.x, at, 0.05) << k;
                // Down to the last row of gradients, or the last whole
                // window on the line.
                EXPECT_EQ(s.end.y, static_cast<float>(std::min(sc.to - 1, H - 4))) << k;
            }
        });
    }
}

// The stated ends, modelled independently of the detector: the run's points
// as the index buffer lists them (the order it grew), their least-squares
// line in long double (through the mean, along the eigenvector of the
// larger eigenvalue of the scatter), the first and last points within half
// a pixel of it (exactly half where none lies nearer; ties closer than
// 1e-12 do not occur in the scenes below), each moved onto the line along y
// where the line is flatter than 45 degrees, along x where it is steeper.
// The detector decides that on its float fit, which lies within 1e-4
// radians of the line here: within 1e-3 of 45 degrees either axis passes.
struct StatedEnd {
    nrkPoint2D alongY, alongX; // moved along y (keeping the column), along x
    bool alongYOnly, alongXOnly;
    long double off; // the point's distance from the line
};

std::pair<StatedEnd, StatedEnd> statedEnds(const uint32_t* index, uint32_t n, uint32_t width)
{
    std::vector<long double> x(n), y(n);
    long double mx = 0, my = 0;
    for (uint32_t k = 0; k < n; ++k) {
        x[k] = index[k] % width;
        y[k] = index[k] / width;
        mx += x[k] / n;
        my += y[k] / n;
    }
    long double cxx = 0, cyy = 0, cxy = 0;
    for (uint32_t k = 0; k < n; ++k) {
        cxx += (x[k] - mx) * (x[k] - mx);
        cyy += (y[k] - my) * (y[k] - my);
        cxy += (x[k] - mx) * (y[k] - my);
    }
    const long double theta = 0.5L * std::atan2(2 * cxy, cxx - cyy); // the line's direction
    const long double dx = std::cos(theta), dy = std::sin(theta);
    const long double tilt = std::atan2(std::fabs(dy), std::fabs(dx)), quarter = std::atan2(1.0L, 1.0L);
    std::vector<long double> off(n);
    for (uint32_t k = 0; k < n; ++k) off[k] = std::fabs(-dy * (x[k] - mx) + dx * (y[k] - my));
    uint32_t first = n, last = n;
    for (const long double limit : {0.5L - 1e-12L, 0.5L + 1e-12L}) {
        for (uint32_t k = 0; k < n; ++k)
            if (off[k] < limit) {
                if (first == n) first = k;
                last = k;
            }
        if (first != n) break;
    }
    auto onto = [&](uint32_t k) {
        if (k == n) return StatedEnd{{-1, -1}, {-1, -1}, true, false, 9};
        return StatedEnd{{static_cast<float>(x[k]), static_cast<float>(my + (x[k] - mx) * dy / dx)},
                         {static_cast<float>(mx + (y[k] - my) * dx / dy), static_cast<float>(y[k])},
                         tilt < quarter - 1e-3L, tilt > quarter + 1e-3L, off[k]};
    };
    return {onto(first), onto(last)};
}

// Whether p is the stated end e (within a few thousandths: the fit rounds
// in float).
::testing::AssertionResult isStatedEnd(const nrkPoint2D& p, const StatedEnd& e)
{
    auto near = [&](const nrkPoint2D& q) { return std::fabs(p.x - q.x) <= 4e-3 && std::fabs(p.y - q.y) <= 4e-3; };
    if ((!e.alongXOnly && near(e.alongY)) || (!e.alongYOnly && near(e.alongX))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") where the point " << e.off
                                         << " off gives (" << e.alongY.x << ", " << e.alongY.y << ") or ("
                                         << e.alongX.x << ", " << e.alongX.y << ")"
                                         << (e.alongYOnly ? ", the first" : e.alongXOnly ? ", the second" : "");
}

// Straight lines and edges at angles all round, soft as a lens leaves
// them, against the model above. The half-pixel test measured the residual
// of a normal shorter than a unit (by up to 1 / sqrt 2 at 45 degrees), so a
// band up to 0.71 pixels wide was taken for half a pixel and runs across
// the diagonals ended on points 0.5 to 0.7 off their line; and where a
// point lay within about 1e-4 of half a pixel, the float fit's rounding
// decided. Runs touching the border rows and columns of the gradients are
// left out (their start follows the border rule).
TEST(LineSegments, EndsFollowTheStatedRule)
{
    const uint32_t W = 120, H = 100;
    const double pi = 3.14159265358979323846;
    uint32_t checked = 0;
    for (const double degrees : {3.0, 17.0, 29.0, 38.0, 43.0, 47.5, 56.0, 63.0, 77.0, 88.0, 101.0, 124.0, 133.0,
                                 139.0, 152.0, 171.0}) {
        for (const bool edge : {false, true}) {
            // A line 1.2 pixels wide (or an edge) through (60.3, 50.2),
            // 70 pixels long, with a one-pixel linear ramp either side.
            Image img(W, H, 3);
            const double ux = std::cos(degrees * pi / 180), uy = std::sin(degrees * pi / 180);
            for (uint32_t py = 0; py < H; ++py)
                for (uint32_t px = 0; px < W; ++px) {
                    const double rx = px - 60.3, ry = py - 50.2;
                    const double along = rx * ux + ry * uy, across = -rx * uy + ry * ux;
                    if (std::fabs(along) > 35) continue;
                    const double t = edge ? std::clamp(across + 0.5, 0.0, 1.0)
                                          : std::clamp(1.6 - std::fabs(across), 0.0, 1.0);
                    img.at(px, py) = static_cast<uint8_t>(30 + std::lround(170 * t));
                }
            const nrkPyramidLevel_v2 pyr[1] = {img.level()};
            forEachBinding([&](Binding b) {
                const Result r = detect(pyr, 1, 0, 10, 20, 16, true, 0.95f);
                ASSERT_EQ(r.status, NORLAK_SUCCESS);
                for (uint32_t s = 0; s < r.count; ++s) {
                    const nrkLineSegment& seg = r.segs[s];
                    ASSERT_LE(seg.nPoints, W + H);
                    const uint32_t* index = &r.index[seg.pointsStartIndex];
                    bool border = false;
                    for (uint32_t k = 0; k < seg.nPoints; ++k) {
                        const uint32_t x = index[k] % W, y = index[k] / W;
                        border = border || x <= 3 || y <= 3 || x >= W - 4 || y >= H - 4;
                    }
                    if (border) continue;
                    SCOPED_TRACE(::testing::Message() << nameOf(b) << " " << degrees << " degrees "
                                                      << (edge ? "edge" : "line") << " segment " << s);
                    const auto [start, end] = statedEnds(index, seg.nPoints, W);
                    EXPECT_TRUE(isStatedEnd(seg.start, start)) << "start";
                    EXPECT_TRUE(isStatedEnd(seg.end, end)) << "end";
                    ++checked;
                }
            });
        }
    }
    EXPECT_GT(checked, 80u) << "the scenes should hold segments";
}

// The half-pixel test on hand-made runs whose points lie exactly half a
// pixel off their least-squares line, where no rounding may decide. Two
// strands along (4, 3), five points each: (0, 0) + k (4, 3), k = 0 .. 4, and
// (1, 2) + k (4, 3), k = -1, 0, 1, 3, 5; along the line the first lie at
// 0, 5, .. 20, the second at -3, 2, 7, 17, 27 (the same mean, 10), across
// it at 0 and 1: no covariance, so the line runs midway, every point 1/2
// off. Two rows of five likewise; rows of seven and five centred on one
// column put the line at y = 5/12, the rows 5/12 and 7/12 off. Each set
// also near the far corner of the largest level.
TEST(LineSegments, HalfPixelTestIsExact)
{
    using nrk::segments::Point;
    struct Set {
        const char* name;
        std::vector<std::pair<int, int>> pts;
        std::vector<int> want; // -1 within, 0 exactly half, 1 beyond
    };
    const std::vector<Set> sets = {
        {"strands along (4, 3)",
         {{0, 0}, {4, 3}, {8, 6}, {12, 9}, {16, 12}, {-3, -1}, {1, 2}, {5, 5}, {13, 11}, {21, 17}},
         std::vector<int>(10, 0)},
        {"two rows of five", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
         std::vector<int>(10, 0)},
        {"rows of seven and five",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
         {-1, -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1}},
    };
    for (const Set& set : sets)
        for (const int at : {10, 65000}) {
            std::vector<Point> pts;
            for (const auto& [x, y] : set.pts)
                pts.push_back(Point{static_cast<uint16_t>(x + at), static_cast<uint16_t>(y + at)});
            const uint32_t n = static_cast<uint32_t>(pts.size());
            const nrk::segments::Sums sums = nrk::segments::sumsOf(pts.data(), n);
            const nrk::segments::Strip strip(sums, nrk::segments::fitLine(pts.data(), n, sums));
            for (uint32_t k = 0; k < n; ++k)
                EXPECT_EQ(strip.side(pts[k]), set.want[k]) << set.name << " at " << at << " point " << k;
        }
}

TEST(LineSegments, LimitsAndRefusals)
{
    // A grid of bars: many segments, at most maxLineNum - 1 kept.
    Image img(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) img.at(x, y) = ((x / 8) % 2 == 0) != ((y / 24) % 2 == 0) ? 180 : 20;
    const nrkPyramidLevel_v2 pyr[1] = {img.level()};
    EXPECT_GT(detect(pyr, 1, 0, 4, 20, 40).count, 4u);
    EXPECT_EQ(detect(pyr, 1, 0, 4, 20, 5).count, 4u);

    // 8 rows or columns: nothing, index buffer cleared.
    for (const auto& wh : {std::pair<uint32_t, uint32_t>{8, 30}, {30, 8}}) {
        Image small = stepEdge(wh.first, wh.second, 4);
        const nrkPyramidLevel_v2 p[1] = {small.level()};
        const Result r = detect(p, 1, 1, 2, 2, 3);
        EXPECT_EQ(r.status, NORLAK_SUCCESS);
        EXPECT_EQ(r.count, 0u);
        for (size_t i = 0; i + 1 < r.index.size(); ++i) ASSERT_EQ(r.index[i], 0u);
    }

    // No scratch block: NORLAK_EFAIL, nothing held.
    {
        ScratchFault fault(0);
        Image e = stepEdge(40, 40, 20);
        const nrkPyramidLevel_v2 p[1] = {e.level()};
        const nrkStatus st = MEMBER(ImageDetectLineSegmentsu8)(p, 1, 0, 0.9f, 10, 20, 4, nullptr, nullptr, nullptr);
        EXPECT_EQ(st, NORLAK_EFAIL);
        EXPECT_EQ(fault.outstanding(), 0);
    }
    // A level without pixels.
    {
        const nrkPyramidLevel_v2 p[2] = {{nullptr, 40, 40, 40}, {nullptr, 20, 20, 20}};
        uint32_t n = 5;
        nrkLineSegment seg;
        EXPECT_EQ(nrkImageDetectLineSegmentsu8(p, 1, 0, 0.9f, 10, 20, 4, nullptr, &seg, &n), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkImageDetectLineSegmentsu8(p, 2, 0, 0.9f, 10, 20, 4, nullptr, &seg, &n), NORLAK_EBADPARAM);
    }
    // A working level whose rows overlap (stride below its width, 0
    // included) is refused before anything is written, blurred or not;
    // level 0 of a refined call keeps its own stride.
    {
        Image e = stepEdge(40, 40, 20);
        for (const uint32_t stride : {0u, 39u})
            for (const uint32_t blur : {0u, 1u}) {
                const nrkPyramidLevel_v2 p[1] = {{e.px.data(), 40, 40, stride}};
                uint32_t n = 5;
                nrkLineSegment seg{};
                std::vector<uint32_t> index(4 * 80, 7);
                EXPECT_EQ(nrkImageDetectLineSegmentsu8(p, 1, blur, 0.9f, 10, 20, 4, index.data(), &seg, &n),
                          NORLAK_EBADPARAM)
                    << stride << " blur " << blur;
                EXPECT_EQ(n, 5u);
                EXPECT_EQ(index, std::vector<uint32_t>(4 * 80, 7));
            }
    }
    // A point area the scratch service cannot express.
    {
        Image e = stepEdge(40, 40, 20);
        const nrkPyramidLevel_v2 p[1] = {e.level()};
        uint32_t n = 5;
        nrkLineSegment seg;
        EXPECT_EQ(MEMBER(ImageDetectLineSegmentsu8)(p, 1, 0, 0.9f, 10, 20, 0x40000000u, nullptr, &seg, &n),
                  NORLAK_EFAIL);
    }
}

TEST(LineSegments, SameUnderBothKinds)
{
    std::mt19937 r(9);
    uint32_t total = 0;
    for (const auto& wh : {std::pair<uint32_t, uint32_t>{37, 29}, {64, 48}, {17, 90}}) {
        for (uint32_t level : {1u, 2u}) {
            const uint32_t w = wh.first, h = wh.second;
            Image fine(2 * w, 2 * h, 5);
            Image coarse(w, h, 3);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const bool on = (x * 3 + y * 2) % 23 < 11 || (x > w / 2 && y % 17 < 6);
                    coarse.at(x, y) = static_cast<uint8_t>((on ? 170 : 40) + r() % 9);
                }
            for (uint32_t y = 0; y < 2 * h; ++y)
                for (uint32_t x = 0; x < 2 * w; ++x) fine.at(x, y) = coarse.at(x / 2, y / 2);
            const nrkPyramidLevel_v2 pyr[2] = {fine.level(), coarse.level()};
            for (uint32_t blur : {0u, 1u}) {
                const auto both = underBoth([&] { return detect(pyr, level, blur, 3, 6, 30); });
                ASSERT_EQ(both.first.status, both.second.status);
                ASSERT_EQ(both.first.count, both.second.count) << w << "x" << h << " level " << level;
                EXPECT_EQ(std::memcmp(both.first.segs.data(), both.second.segs.data(),
                                      both.first.count * sizeof(nrkLineSegment)),
                          0);
                EXPECT_EQ(both.first.index, both.second.index);
                total += both.first.count;
            }
        }
    }
    EXPECT_GT(total, 10u) << "the scenes should hold segments";
}

TEST(LineSegments, AngleTableIsItsFormula)
{
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j < 128; ++j) {
            const int expect = (i == 0 && j == 0) ? 0 : static_cast<int>(std::floor(4048 * std::atan2(j, i) + 0.5));
            ASSERT_EQ(nrk::segments::atan2fInt16[i][j], expect) << i << "," << j;
        }
}

struct Maxima {
    nrkStatus status;
    std::vector<float> at;
};

Maxima maximaOf(const Image& img, float px, float py, float nx, float ny, uint32_t M, uint32_t maxNum, int32_t minGrad,
                float maxAngle)
{
    const float pos[2] = {px, py}, normal[2] = {nx, ny};
    std::vector<float> out(maxNum + 1, -99.0f);
    uint32_t n = 1234;
    const nrkStatus st =
        nrkFindMultipleMaximau8(img.px.data(), img.w, img.h, img.stride, pos, normal, M, maxNum, minGrad, maxAngle,
                                out.data(), &n);
    EXPECT_EQ(out[maxNum], -99.0f);
    if (st != NORLAK_SUCCESS) return {st, {}};
    out.resize(n);
    return {st, out};
}

// Samples across the step (0 | 200) at x = 20 along +x from x = 15: 0, 0,
// 0, 0, 50, 200, 250, ...; derivatives 0, 0, 0, 50, 200, 200, 50, 0: a
// plateau whose last sample (k = 5, offset 0) is the maximum; the Sobel
// gradient there is along x.
TEST(MultipleMaxima, StepEdgeAndMargin)
{
    Image img = stepEdge(40, 20, 20, 3);
    forEachBinding([&](Binding) {
        Maxima m = maximaOf(img, 20, 10, 1, 0, 5, 4, 10, 0.5f);
        ASSERT_EQ(m.status, NORLAK_SUCCESS);
        EXPECT_EQ(m.at, std::vector<float>{0.0f});
        // Against the gradient: the derivative falls, no maximum.
        EXPECT_TRUE(maximaOf(img, 20, 10, -1, 0, 5, 4, 10, 0.5f).at.empty());
        // Above the largest derivative: nothing.
        EXPECT_TRUE(maximaOf(img, 20, 10, 1, 0, 5, 4, 201, 0.5f).at.empty());
        EXPECT_EQ(maximaOf(img, 20, 10, 1, 0, 5, 4, 200, 0.5f).at, std::vector<float>{0.0f});
        // The margin M + 2: y = 13 touches it, 14 is past it; likewise x.
        EXPECT_EQ(maximaOf(img, 20, 13, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_SUCCESS);
        EXPECT_EQ(maximaOf(img, 20, 14, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_EFAIL);
        EXPECT_EQ(maximaOf(img, 20, 7, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_SUCCESS);
        EXPECT_EQ(maximaOf(img, 20, 6, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_EFAIL);
        EXPECT_EQ(maximaOf(img, 12, 10, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_SUCCESS);
        EXPECT_EQ(maximaOf(img, 11, 10, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_EFAIL);
    });
    ScratchFault fault(0);
    EXPECT_EQ(maximaOf(img, 20, 10, 1, 0, 5, 4, 10, 0.5f).status, NORLAK_EFAIL);
    EXPECT_EQ(fault.outstanding(), 0);
}

TEST(MultipleMaxima, SameUnderBothKinds)
{
    std::mt19937 r(3);
    Image img(97, 83, 11);
    for (uint32_t y = 0; y < img.h; ++y)
        for (uint32_t x = 0; x < img.w; ++x)
            img.at(x, y) = static_cast<uint8_t>(((x / 7 + y / 5) % 3) * 80 + r() % 30);
    for (int t = 0; t < 40; ++t) {
        const float a = static_cast<float>(r() % 628) / 100.0f;
        const uint32_t M = 1 + r() % 30;
        const float px = 35 + static_cast<float>(r() % 25), py = 35 + static_cast<float>(r() % 12);
        const uint32_t maxNum = 1 + t % 6;
        const int32_t minGrad = -5 + t % 20;
        const auto fixed = underBoth([&] {
            const Maxima m = maximaOf(img, px, py, std::cos(a), std::sin(a), M, maxNum, minGrad, 0.3f);
            return std::make_pair(m.status, m.at);
        });
        EXPECT_EQ(fixed.first, fixed.second) << t;
    }
}


// The stated samples, modelled exactly: sample k at pos + (k - M) normal
// (products and sums of these sizes are exact in long double), rounded to
// the pixel floor(v + 0.5); S, D, the candidates and the Sobel test as
// stated, maxAngleDiff 0 (every non-zero gradient passes).
std::vector<float> statedMaxima(const Image& img, float px, float py, float nx, float ny, uint32_t M, int32_t minGrad)
{
    const uint32_t count = 2 * M + 1;
    auto at = [&](int64_t x, int64_t y) { return int32_t{img.px[size_t(y) * img.stride + size_t(x)]}; };
    auto sample = [&](uint32_t k, int64_t* x, int64_t* y) {
        const long double j = static_cast<long double>(k) - M;
        *x = static_cast<int64_t>(std::floor(static_cast<long double>(px) + j * nx + 0.5L));
        *y = static_cast<int64_t>(std::floor(static_cast<long double>(py) + j * ny + 0.5L));
    };
    std::vector<int32_t> S(count), D(count);
    for (uint32_t k = 0; k < count; ++k) {
        int64_t x, y;
        sample(k, &x, &y);
        S[k] = (at(x, y) + at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) >> 2;
    }
    for (uint32_t k = 1; k + 1 < count; ++k) D[k] = S[k + 1] - S[k - 1];
    D[0] = D[1];
    D[count - 1] = D[count - 2];
    std::vector<float> out;
    for (uint32_t k = 1; k + 1 < count; ++k) {
        if (!(D[k] >= minGrad && D[k] >= D[k - 1] && D[k] > D[k + 1])) continue;
        int64_t x, y;
        sample(k, &x, &y);
        const int32_t gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                           2 * at(x - 1, y) - at(x - 1, y + 1);
        const int32_t gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                           2 * at(x, y - 1) - at(x + 1, y - 1);
        if (gx != 0 || gy != 0) out.push_back(static_cast<float>(int64_t{k} - M));
    }
    return out;
}

// Each sample's position comes from its index: a float position stepped
// 2M times drifted by whole pixels (stripes of 1 to 4 columns: 66 of 176
// calls of M = 300 listed other offsets). A normal of 2^-30 from a half
// pixel puts the samples before pos on column 20 and the rest on 21, where
// the step lies: one maximum at offset 0.
TEST(MultipleMaxima, SamplesLieWhereTheirIndexPutsThem)
{
    struct Case {
        float px, py, nx, ny;
        uint32_t M;
    };
    const Case cases[] = {{420.14801f, 304, 0.362460017f, 0, 300}, {623.513f, 304, 1.0496099f, 0, 300},
                          {551.25f, 304, 0.71f, 0.001f, 300},       {99.4410019f, 54, 0.812819958f, 0, 50},
                          {700.5f, 304, 0.5f, 0, 300},              {20.5f, 10, 0x1p-30f, 0, 5}};
    Image stripes(1264, 608);
    std::mt19937 r(7);
    for (uint32_t x = 0, v = 0; x < stripes.w; v ^= 200)
        for (uint32_t n = 1 + r() % 4; n > 0 && x < stripes.w; --n, ++x)
            for (uint32_t y = 0; y < stripes.h; ++y) stripes.at(x, y) = static_cast<uint8_t>(v);
    const Image step = stepEdge(40, 20, 21);
    forEachBinding([&](Binding b) {
        for (const Case& c : cases) {
            const Image& img = c.M == 5 ? step : stripes;
            const Maxima m = maximaOf(img, c.px, c.py, c.nx, c.ny, c.M, 2 * c.M + 1, 1, 0.0f);
            ASSERT_EQ(m.status, NORLAK_SUCCESS) << nameOf(b) << " pos " << c.px;
            EXPECT_EQ(m.at, statedMaxima(img, c.px, c.py, c.nx, c.ny, c.M, 1)) << nameOf(b) << " pos " << c.px;
        }
        EXPECT_EQ(maximaOf(step, 20.5f, 10, 0x1p-30f, 0, 5, 11, 1, 0.0f).at, std::vector<float>{0.0f});
    });
}


} // namespace
