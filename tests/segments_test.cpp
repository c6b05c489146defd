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
                EXPECT_EQ(s.start.y, want[k].y) << L << " segment " << k;
                EXPECT_EQ(s.end.y, want[k].y) << L << " segment " << k;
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
                EXPECT_EQ(start.y, across);
                EXPECT_EQ(end.y, across);
                EXPECT_EQ(start.x, static_cast<float>(first));
                EXPECT_EQ(end.x, static_cast<float>(last));
            }
        });
    }
}

// The index buffer lists a segment's points in the order its run grew, the
// order the ends are read in: the seed, then breadth first, each point
// adding its new neighbours in the raster order of its 3 x 3 neighbourhood.
// A band two points thick (the runs of the line at row 20 above) tells that
// order from a raster or a column order: seed (10, 18) adds (11, 18), (10,
// 19), (11, 19); (11, 18) adds (12, 18), (12, 19); (10, 19) and (11, 19) add
// nothing new; then each column's pair in turn. Refined on the finer level,
// each point keeps its coarse point's place: the column of the step at x =
// 20 grows from its seed (19, 4) to (19, 3), the outermost row of gradients,
// which adds nothing, then down from (19, 5), and lies at 2 y + 1 refined.
TEST(LineSegments, IndexBufferListsPointsInGrowthOrder)
{
    Image band(64, 48, 3);
    for (uint32_t x = 10; x <= 40; ++x)
        for (uint32_t d : {0u, 1u, 2u}) band.at(x, 19 + d) = d == 1 ? 200 : 100;
    const nrkPyramidLevel_v2 bandPyr[1] = {band.level()};
    Image fine = stepEdge(80, 80, 40, 7), coarse = stepEdge(40, 40, 20, 2);
    const nrkPyramidLevel_v2 refinedPyr[2] = {fine.level(), coarse.level()};
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        const Result r = detect(bandPyr, 1, 0, 10, 20, 8);
        ASSERT_EQ(r.status, NORLAK_SUCCESS);
        ASSERT_EQ(r.count, 2u);
        for (uint32_t s = 0; s < 2; ++s) {
            const uint32_t row = s == 0 ? 18 : 20; // the band's upper row
            std::vector<uint32_t> want;
            auto add = [&](uint32_t x, uint32_t y) { want.push_back(64 * y + x); };
            add(10, row);
            add(11, row);
            add(10, row + 1);
            add(11, row + 1);
            for (uint32_t x = 12; x <= 39; ++x) {
                add(x, row);
                add(x, row + 1);
            }
            const nrkLineSegment& seg = r.segs[s];
            ASSERT_EQ(seg.nPoints, want.size()) << "segment " << s;
            EXPECT_EQ(std::vector<uint32_t>(r.index.begin() + seg.pointsStartIndex,
                                            r.index.begin() + seg.pointsStartIndex + seg.nPoints),
                      want)
                << "segment " << s;
        }
        const Result refined = detect(refinedPyr, 2, 0, 10, 20, 4);
        ASSERT_EQ(refined.status, NORLAK_SUCCESS);
        ASSERT_EQ(refined.count, 1u);
        ASSERT_EQ(refined.segs[0].nPoints, 34u);
        std::vector<uint32_t> want = {80 * 9 + 39, 80 * 7 + 39};
        for (uint32_t y = 5; y <= 36; ++y) want.push_back(80 * (2 * y + 1) + 39);
        EXPECT_EQ(std::vector<uint32_t>(refined.index.begin(), refined.index.begin() + 34), want);
    });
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
                // Every point lies on the line: the ends are points.
                EXPECT_EQ(s.start.x, c.want[k].start.x) << k;
                EXPECT_EQ(s.start.y, c.want[k].start.y) << k;
                EXPECT_EQ(s.end.x, c.want[k].end.x) << k;
                EXPECT_EQ(s.end.y, c.want[k].end.y) << k;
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
                // The transposed line, rounded alike (steeper than 45
                // degrees both ways round).
                EXPECT_EQ(s.start.x, t.start.y) << k;
                EXPECT_EQ(s.start.y, t.start.x) << k;
                EXPECT_EQ(s.end.x, t.end.y) << k;
                EXPECT_EQ(s.end.y, t.end.x) << k;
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
// as the index buffer lists them (the order it grew); their centred moments
// times n, A, B and C, from whole-number sums (exact here in long double);
// the least-squares line through the mean at the angle atan2(2 C, A - B) / 2
// (where A = B and C = 0, the row or column through the mean whose points
// lie nearer in sum, the column on a tie); the first and last points within
// half a pixel of it (exactly half where none lies nearer; ties closer than
// 1e-12 do not occur in the scenes below); each moved onto the line along
// y where it is flatter than 45 degrees (A > B), else along x, and rounded
// to float.
struct StatedEnd {
    bool found;
    bool alongY;        // y moves (the column is kept)
    uint32_t x, y;      // the point
    long double moved;  // the moved coordinate on the line
    long double off;    // the point's distance from the line
};

std::pair<StatedEnd, StatedEnd> statedEnds(const uint32_t* index, uint32_t n, uint32_t width)
{
    std::vector<int64_t> x(n), y(n);
    int64_t sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (uint32_t k = 0; k < n; ++k) {
        x[k] = index[k] % width;
        y[k] = index[k] / width;
        sx += x[k];
        sy += y[k];
        sxx += x[k] * x[k];
        syy += y[k] * y[k];
        sxy += x[k] * y[k];
    }
    const long double N = n;
    const long double A = N * sxx - static_cast<long double>(sx) * sx, B = N * syy - static_cast<long double>(sy) * sy;
    const long double C = N * sxy - static_cast<long double>(sx) * sy;
    const long double mx = static_cast<long double>(sx) / N, my = static_cast<long double>(sy) / N;
    long double dx, dy; // the line's direction
    if (A == B && C == 0) {
        long double toColumn = 0, toRow = 0;
        for (uint32_t k = 0; k < n; ++k) {
            toColumn += std::fabs(x[k] - mx);
            toRow += std::fabs(y[k] - my);
        }
        dx = toRow < toColumn ? 1 : 0;
        dy = 1 - dx;
    } else {
        const long double theta = 0.5L * std::atan2(2 * C, A - B);
        dx = std::cos(theta);
        dy = std::sin(theta);
    }
    const bool alongY = A > B || (A == B && C == 0 && dx == 1);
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
        if (k == n) return StatedEnd{false, alongY, 0, 0, 0, 9};
        const long double moved = alongY ? my + (x[k] - mx) * dy / dx : mx + (y[k] - my) * dx / dy;
        return StatedEnd{true, alongY, static_cast<uint32_t>(x[k]), static_cast<uint32_t>(y[k]), moved, off[k]};
    };
    return {onto(first), onto(last)};
}

// Whether f is v rounded to float (to nearest, ties to even), allowing the
// other neighbour where v lies within the model's own error (far below
// 1e-12) of a halfway point.
bool roundsTo(float f, long double v)
{
    const float r = static_cast<float>(v);
    if (f == r) return true;
    const long double halfway = (static_cast<long double>(f) + r) / 2;
    return std::nextafter(r, f) == f && std::fabs(v - halfway) < 1e-12L;
}

// Whether p is the stated end e, to the last bit.
::testing::AssertionResult isStatedEnd(const nrkPoint2D& p, const StatedEnd& e)
{
    if (e.found) {
        const float kept = e.alongY ? p.x : p.y, moves = e.alongY ? p.y : p.x;
        if (kept == static_cast<float>(e.alongY ? e.x : e.y) && roundsTo(moves, e.moved))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ") where the point (" << e.x << ", "
                                         << e.y << "), " << static_cast<double>(e.off) << " off, gives "
                                         << (e.alongY ? "y = " : "x = ")
                                         << ::testing::PrintToString(static_cast<double>(e.moved))
                                         << (e.found ? "" : " (no point found)");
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

// Where a run lies does not change its ends: a fit from uncentred float
// sums loses its precision to the coordinates' size, and left these ends
// up to 0.006 off their line near (200, 200) of a 4000 x 3000 frame and up
// to 0.37 off near (3800, 2800), four of them moved along the other axis.
// Bars 1.2 pixels wide and soft edges of a plate, 30 pixels long, at
// angles all round, each in a 64 x 64 patch on 30: near (200, 200) and
// near (3800, 2800) of 4000 x 3000, and up to column (row) 65490 of a
// level 65535 wide (tall). Every end of every
// patch is the model's to the last bit, and a patch's segments are those
// of its twin near (200, 200), moved by the whole offset: ends the same to
// the rounding of each.
TEST(LineSegments, EndsDoNotDependOnWhereTheRunLies)
{
    const double pi = 3.14159265358979323846;
    const double angles[] = {3, 17, 29, 38, 43, 45, 47.5, 56, 63, 77, 88, 101, 124, 133, 139, 171};
    const uint32_t kinds = 2, patches = 2 * std::size(angles), P = 64, gap = 70;
    struct Placed {
        uint32_t x, y; // the patch's corner
    };
    auto draw = [&](Image& img, uint32_t patch, Placed at) {
        const double deg = angles[patch / kinds];
        const bool edge = patch % kinds == 1;
        const double ux = std::cos(deg * pi / 180), uy = std::sin(deg * pi / 180);
        for (uint32_t py = 0; py < P; ++py)
            for (uint32_t px = 0; px < P; ++px) {
                const double rx = px - 30.3, ry = py - 30.2;
                const double along = rx * ux + ry * uy, across = -rx * uy + ry * ux;
                double t = 0;
                if (std::fabs(along) <= 15)
                    t = edge ? (across <= 6 ? std::clamp(across + 0.5, 0.0, 1.0) : 0)
                             : std::clamp(1.6 - std::fabs(across), 0.0, 1.0);
                img.at(at.x + px, at.y + py) = static_cast<uint8_t>(30 + std::lround(170 * t));
            }
    };
    struct Scene {
        const char* name;
        uint32_t w, h;
        std::vector<Placed> at; // each patch's corner
    };
    std::vector<Scene> scenes = {{"near (200, 200)", 4000, 3000, {}},
                                 {"near (3800, 2800)", 4000, 3000, {}},
                                 {"wide", 65535, 84, {}},
                                 {"tall", 84, 65535, {}}};
    for (uint32_t p = 0; p < patches; ++p) {
        const uint32_t i = p % 8, j = p / 8; // 8 x 4 blocks; rows of 32 at the far columns (rows)
        scenes[0].at.push_back({200 + gap * i, 200 + gap * j});
        scenes[1].at.push_back({3800 - gap * (7 - i), 2800 - gap * (3 - j)});
        scenes[2].at.push_back({65490 - P - gap * p, 10});
        scenes[3].at.push_back({10, 65490 - P - gap * p});
    }
    // Both blocks share one frame; the twins of the first lie in it.
    std::vector<std::vector<nrkLineSegment>> twin(patches);
    uint32_t checked = 0;
    for (const uint32_t frame : {0u, 2u, 3u}) {
        const Scene& sc = scenes[frame];
        Image img(sc.w, sc.h, 0, 30);
        std::fill(img.px.begin(), img.px.end(), uint8_t{30});
        const std::vector<uint32_t> blocks = frame == 0 ? std::vector<uint32_t>{0, 1} : std::vector<uint32_t>{frame};
        for (const uint32_t b : blocks)
            for (uint32_t p = 0; p < patches; ++p) draw(img, p, scenes[b].at[p]);
        const nrkPyramidLevel_v2 pyr[1] = {img.level()};
        forEachBinding([&](Binding binding) {
            const Result r = detect(pyr, 1, 0, 10, 20, 160, true, 0.95f);
            ASSERT_EQ(r.status, NORLAK_SUCCESS);
            for (const uint32_t b : blocks)
                for (uint32_t p = 0; p < patches; ++p) {
                    const Placed at = scenes[b].at[p];
                    std::vector<nrkLineSegment> found;
                    for (uint32_t s = 0; s < r.count; ++s) {
                        const nrkLineSegment& seg = r.segs[s];
                        const uint32_t* index = &r.index[seg.pointsStartIndex];
                        const uint32_t x = index[0] % sc.w, y = index[0] / sc.w;
                        if (x < at.x || y < at.y || x >= at.x + P || y >= at.y + P) continue;
                        SCOPED_TRACE(::testing::Message() << nameOf(binding) << " " << scenes[b].name << ", "
                                                          << angles[p / kinds] << " degrees "
                                                          << (p % kinds ? "edge" : "bar") << ", segment "
                                                          << found.size());
                        ASSERT_LE(seg.nPoints, sc.w + sc.h);
                        const auto [start, end] = statedEnds(index, seg.nPoints, sc.w);
                        EXPECT_TRUE(isStatedEnd(seg.start, start)) << "start";
                        EXPECT_TRUE(isStatedEnd(seg.end, end)) << "end";
                        found.push_back(seg);
                        ++checked;
                    }
                    SCOPED_TRACE(::testing::Message() << nameOf(binding) << " " << scenes[b].name << ", "
                                                      << angles[p / kinds] << " degrees "
                                                      << (p % kinds ? "edge" : "bar"));
                    if (b == 0) {
                        EXPECT_FALSE(found.empty());
                        twin[p] = found;
                        continue;
                    }
                    ASSERT_EQ(found.size(), twin[p].size());
                    const Placed ref = scenes[0].at[p];
                    // Each coordinate moved by the offset, to half a unit
                    // in the last place of either rounding.
                    auto same = [](float a, uint32_t aAt, float b, uint32_t bAt) {
                        const double ulps =
                            (std::nextafter(a, INFINITY) - a) / 2 + (std::nextafter(b, INFINITY) - b) / 2;
                        return std::fabs((double{a} - aAt) - (double{b} - bAt)) <= ulps;
                    };
                    for (size_t k = 0; k < found.size(); ++k) {
                        const nrkLineSegment &s = found[k], &t = twin[p][k];
                        EXPECT_EQ(s.nPoints, t.nPoints) << k;
                        EXPECT_EQ(s.sumMag, t.sumMag) << k;
                        EXPECT_EQ(s.normal[0], t.normal[0]) << k;
                        EXPECT_EQ(s.normal[1], t.normal[1]) << k;
                        EXPECT_TRUE(same(s.start.x, at.x, t.start.x, ref.x) &&
                                    same(s.start.y, at.y, t.start.y, ref.y) && same(s.end.x, at.x, t.end.x, ref.x) &&
                                    same(s.end.y, at.y, t.end.y, ref.y))
                            << k << ": (" << s.start.x << ", " << s.start.y << ") - (" << s.end.x << ", " << s.end.y
                            << ") at (" << at.x << ", " << at.y << ") against (" << t.start.x << ", " << t.start.y
                            << ") - (" << t.end.x << ", " << t.end.y << ") at (" << ref.x << ", " << ref.y << ")";
                    }
                }
        });
    }
    EXPECT_GT(checked, 8 * patches) << "the scenes should hold segments";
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
            const nrk::segments::FittedLine line(pts.data(), n, sums);
            for (uint32_t k = 0; k < n; ++k)
                EXPECT_EQ(line.side(pts[k]), set.want[k]) << set.name << " at " << at << " point " << k;
        }
}

// The exact pieces on hand-made inputs. The choice between two floats
// against an exact rational model: where D = (B - A)^2 + 4 C^2 is a
// square (B - A = +-k (u^2 - v^2), C = +-k u v, sqrt D = k (u^2 + v^2)),
// (S + q w) / n is the fraction (S (|B - A| + sqrt D) + 2 C w) /
// (n (|B - A| + sqrt D)), compared with the halfway point of each pair
// of floats around it in 128-bit integers; halfway points themselves (a
// fraction with a power of two below) go to the even float. Then whole
// runs: rows whose mean lies halfway between two floats, and runs that
// spread alike every way, where the row or column through the mean with
// the smaller sum of distances is the line (the column on a tie). Last,
// two ends 1004 apart to float rounding (1003.999997): too short for a
// minLineLength of 1004.
TEST(LineSegments, ExactLinePieces)
{
    using nrk::segments::FittedLine;
    using nrk::segments::Point;
    std::mt19937_64 r(11);
    uint32_t ties = 0;
    for (int t = 0; t < 4000; ++t) {
        const bool tie = t % 4 == 0;
        const int64_t k = 1 + static_cast<int64_t>(r() % 4096);
        int64_t u = static_cast<int64_t>(r() % 1024), v = static_cast<int64_t>(r() % 1024);
        if (tie) v = t % 8 == 0 ? 0 : u; // C = 0 or B = A: q = 0 or +-1, (S + q w) / 1024
        if (u == 0 && v == 0) u = 1;
        const __int128 ba = (r() % 2 ? 1 : -1) * k * (u * u - v * v), c = (r() % 2 ? 1 : -1) * k * u * v;
        const __int128 p = ba < 0 ? -ba : ba, root = k * (u * u + v * v);
        const int64_t n = tie ? 1024 : 1 + static_cast<int64_t>(r() % 65536);
        int64_t S = static_cast<int64_t>(r() % static_cast<uint64_t>(60000 * n));
        int64_t w = static_cast<int64_t>(r() % static_cast<uint64_t>(120000 * n)) - 60000 * n;
        if (tie) {
            // (S + w) / 1024 or S / 1024 halfway between two floats near y.
            const float y = static_cast<float>(1 + r() % 60000);
            const double half = 0.5 * (static_cast<double>(std::nextafter(y, INFINITY)) - y);
            const int64_t target = static_cast<int64_t>((y + half) * 1024);
            S = target - (c > 0 ? w : c < 0 ? -w : 0);
        }
        const __int128 num = S * (p + root) + 2 * c * w, den = n * (p + root);
        const long double y = static_cast<long double>(num) / static_cast<long double>(den);
        if (!(y >= 0.5L && y < 131072)) continue;
        const float f = static_cast<float>(y);
        for (const auto& [lo, hi] :
             {std::pair{std::nextafter(f, 0.0f), f}, std::pair{f, std::nextafter(f, INFINITY)}}) {
            const long double m = (static_cast<long double>(lo) + hi) / 2;
            const __int128 M = static_cast<__int128>(m * 0x1p30L);
            const __int128 diff = num * (__int128{1} << 30) - M * den; // sign of y - m
            const float want = diff > 0 ? hi : diff < 0 ? lo : (bits(lo) % 2 == 0 ? lo : hi);
            ties += diff == 0;
            ASSERT_EQ(bits(FittedLine::nearer(n, S, w, ba, c, lo, hi)), bits(want))
                << "case " << t << ": (" << static_cast<double>(y) << ") between " << lo << " and " << hi;
        }
    }
    EXPECT_GT(ties, 500u);

    struct Run {
        const char* name;
        uint16_t x0, y0;                      // the origin
        std::vector<std::pair<int, int>> pts; // from it
        std::pair<int, int> point;            // its end, projected
        nrkPoint2D want;
        int side;
    };
    auto row = [](int from, int to, int y) {
        std::vector<std::pair<int, int>> v;
        for (int x = from; x <= to; ++x) v.push_back({x, y});
        return v;
    };
    auto with = [](std::vector<std::pair<int, int>> v, std::initializer_list<std::pair<int, int>> more) {
        v.insert(v.end(), more);
        return v;
    };
    const std::vector<Run> runs = {
        // Floats from 32768 on lie 2^-8 apart: 40000 + 1/512 lies halfway
        // between 40000 and 40000 + 2^-8 (odd), 40000 + 3/512 between
        // 40000 + 2^-8 (odd) and 40000 + 2^-7 (even).
        {"mean 40000 + 1/512", 100, 40000, with(row(0, 510, 0), {{255, 1}}), {0, 0}, {100, 40000}, -1},
        {"mean 40000 + 3/512", 100, 40000, with(row(0, 508, 0), {{253, 1}, {254, 1}, {255, 1}}), {508, 0},
         {608, 40000 + 0x1p-7f}, -1},
        // A = B, C = 0: equally near rows and columns, so the column
        // through the mean, every point half a pixel off it.
        {"square", 1000, 2000, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 1}, {1000.5f, 2001}, 0},
        // Points 2 off the mean along one axis and 1 off along the other
        // (four times as many): the axis they lie nearer to in sum.
        {"rows nearer", 1000, 2000,
         {{0, -2}, {0, 2}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}},
         {1, 0}, {1001, 2000}, -1},
        {"columns nearer", 1000, 2000,
         {{-2, 0}, {2, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}},
         {0, 1}, {1000, 2001}, -1},
    };
    for (const Run& run : runs) {
        std::vector<Point> pts;
        for (const auto& [x, y] : run.pts)
            pts.push_back(Point{static_cast<uint16_t>(run.x0 + x), static_cast<uint16_t>(run.y0 + y)});
        const uint32_t n = static_cast<uint32_t>(pts.size());
        const FittedLine line(pts.data(), n, nrk::segments::sumsOf(pts.data(), n));
        const Point end{static_cast<uint16_t>(run.x0 + run.point.first),
                        static_cast<uint16_t>(run.y0 + run.point.second)};
        const nrkPoint2D got = line.project(end);
        EXPECT_EQ(bits(got.x), bits(run.want.x)) << run.name << ": " << got.x;
        EXPECT_EQ(bits(got.y), bits(run.want.y)) << run.name << ": " << got.y;
        EXPECT_EQ(line.side(end), run.side) << run.name;
    }

    const nrkPoint2D a{22.823972702026367f, 36.35546112060547f}, b{734.823974609375f, 744.2198486328125f};
    // 712.0000019073486^2 + 707.864387512207^2 = 1004^2 - 0.0062 (the sum
    // in float rounds to 1004^2).
    EXPECT_LT(nrk::segments::scaledDistanceSq(a, b), static_cast<__int128>(1004 * 1004) << 46);
    EXPECT_GT(nrk::segments::scaledDistanceSq(a, b), static_cast<__int128>(1003 * 1003) << 46);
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
