// Contour tracing, drawing and the foreground mask: hand-traced fixtures
// (point order, labels, hierarchy per mode), the buffer and count limits,
// the handle-stride refusal, the pre-pass under both kinds, the drawing's
// stated pixels and its behaviour on broken contour sets, the mask's
// stated results, its many-blob capacity and its scratch refusals, and
// OpenCV's findContours / drawContours as peers.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakContourFix.h"
#include "norlak/norlak.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Rows = std::vector<std::vector<uint8_t>>;
using Pt = std::pair<uint32_t, uint32_t>;
using Hier = std::array<int32_t, 4>;

enum class Mode { External, List, Ccomp, Tree };
const char* nameOf(Mode m)
{
    switch (m) {
    case Mode::External: return "External";
    case Mode::List: return "List";
    case Mode::Ccomp: return "Ccomp";
    default: return "Tree";
    }
}
constexpr Mode kModes[] = {Mode::External, Mode::List, Mode::Ccomp, Mode::Tree};

// Rows from strings: '#' foreground (value 200, any non-zero), else 0.
Rows picture(const std::vector<std::string>& lines)
{
    Rows rows;
    for (const auto& l : lines) {
        std::vector<uint8_t> r;
        for (char c : l) r.push_back(c == '#' ? 200 : 0);
        rows.push_back(r);
    }
    return rows;
}

struct Traced {
    uint32_t n = 0;
    std::vector<std::vector<Pt>> contours;
    std::vector<uint32_t> holeFlag;
    std::vector<Hier> hierarchy;
};

constexpr uint32_t kUnset = 0xDEADBEEF;

// Traces a copy of rows with the entry of the mode; the labelled image is
// left in `plane`.
Traced trace(Mode mode, Plane& plane, uint32_t width, uint32_t height, uint32_t maxContours = 126,
             uint32_t pointBufferSize = 4096, void* handle = nullptr)
{
    std::vector<uint32_t> counts(maxContours + 1, kUnset), flags(maxContours + 1, kUnset);
    std::vector<uint32_t*> starts(maxContours + 1, nullptr);
    std::vector<uint32_t> buffer(pointBufferSize + 1, kUnset);
    std::vector<int32_t> hier(4 * size_t{maxContours + 1}, -7);
    auto* h = reinterpret_cast<int32_t(*)[4]>(hier.data());
    const bool own = handle == nullptr;
    if (own) handle = nrkFindContoursAllocate(plane.stride());
    Traced t;
    t.n = kUnset;
    switch (mode) {
    case Mode::External:
        nrkFindContoursExternalu8(plane.data(), width, height, plane.stride(), maxContours, &t.n, counts.data(),
                                  starts.data(), buffer.data(), pointBufferSize, h, handle);
        break;
    case Mode::List:
        nrkFindContoursListu8(plane.data(), width, height, plane.stride(), maxContours, &t.n, counts.data(),
                              starts.data(), buffer.data(), pointBufferSize, handle);
        break;
    case Mode::Ccomp:
        nrkFindContoursCcompu8(plane.data(), width, height, plane.stride(), maxContours, &t.n, flags.data(),
                               counts.data(), starts.data(), buffer.data(), pointBufferSize, h, handle);
        break;
    case Mode::Tree:
        nrkFindContoursTreeu8(plane.data(), width, height, plane.stride(), maxContours, &t.n, flags.data(),
                              counts.data(), starts.data(), buffer.data(), pointBufferSize, h, handle);
        break;
    }
    if (own) nrkFindContoursDelete(handle);
    EXPECT_EQ(buffer[pointBufferSize], kUnset) << "wrote past pointBufferSize";
    if (t.n == kUnset || t.n > maxContours) return t;
    size_t expectedOffset = 0;
    for (uint32_t i = 0; i < t.n; ++i) {
        EXPECT_EQ(starts[i], buffer.data() + expectedOffset) << "contour " << i << " does not follow the previous";
        std::vector<Pt> pts;
        for (uint32_t k = 0; k < counts[i]; ++k) pts.emplace_back(starts[i][2 * k], starts[i][2 * k + 1]);
        expectedOffset += 2 * size_t{counts[i]};
        t.contours.push_back(pts);
        t.holeFlag.push_back(flags[i]);
        t.hierarchy.push_back({h[i][0], h[i][1], h[i][2], h[i][3]});
    }
    return t;
}

Traced traceRows(Mode mode, const Rows& rows, uint32_t maxContours = 126, uint32_t pointBufferSize = 4096)
{
    Plane p = planeOf(rows, kPadded, Plane::kDestination);
    Traced t = trace(mode, p, static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size()), maxContours,
                     pointBufferSize);
    EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    return t;
}

// A 3 x 2 rectangle with corners (2, 2) and (4, 3).
const std::vector<std::string> kRectangle = {
    ".......", ".......", "..###..", "..###..", ".......", ".......",
};
// Traced by hand: down the left side, along the bottom, back along the top.
const std::vector<Pt> kRectanglePoints = {{2, 2}, {2, 3}, {3, 3}, {4, 3}, {4, 2}, {3, 2}};

// A one-pixel ring (2..8) with a one-pixel blob in its hole.
const std::vector<std::string> kRingWithBlob = {
    "...........", "...........", "..#######..", "..#.....#..", "..#.....#..", "..#..#..#..",
    "..#.....#..", "..#.....#..", "..#######..", "...........", "...........",
};

TEST(ContourTrace, RectangleIsOneOuterBorderInEveryMode)
{
    for (Mode m : kModes) {
        SCOPED_TRACE(nameOf(m));
        const Traced t = traceRows(m, picture(kRectangle));
        ASSERT_EQ(t.n, 1u);
        EXPECT_EQ(t.contours[0], kRectanglePoints);
        if (m == Mode::Ccomp || m == Mode::Tree) {
            EXPECT_EQ(t.holeFlag[0], 0u);
        }
        if (m != Mode::List) {
            EXPECT_EQ(t.hierarchy[0], (Hier{-1, -1, -1, -1}));
        }
    }
}

TEST(ContourTrace, LabelsWrittenIntoTheImage)
{
    // Rectangle: the left column keeps +2 (its east neighbour is foreground),
    // the right column gets -2 (254), interior rows untouched; the single
    // pixel gets -2 in every mode.
    Plane p = planeOf(picture(kRectangle), kPadded, Plane::kDestination);
    ASSERT_EQ(trace(Mode::Tree, p, 7, 6).n, 1u);
    EXPECT_EQ(rowOf(p, 2), (std::vector<uint8_t>{0, 0, 2, 2, 254, 0, 0}));
    EXPECT_EQ(rowOf(p, 3), (std::vector<uint8_t>{0, 0, 2, 2, 254, 0, 0}));
    for (Mode m : kModes) {
        Plane q = planeOf(picture({".....", ".....", "..#..", ".....", "....."}), kPadded, Plane::kDestination);
        const Traced t = trace(m, q, 5, 5);
        ASSERT_EQ(t.n, 1u) << nameOf(m);
        EXPECT_EQ(t.contours[0], (std::vector<Pt>{{2, 2}})) << nameOf(m);
        EXPECT_EQ(q.row(2)[2], 254) << nameOf(m);
    }
}

TEST(ContourTrace, BlobInsideARingPerMode)
{
    const Rows rows = picture(kRingWithBlob);
    const Traced ext = traceRows(Mode::External, rows);
    ASSERT_EQ(ext.n, 1u);
    EXPECT_EQ(ext.contours[0].front(), Pt(2, 2));
    EXPECT_EQ(ext.hierarchy[0], (Hier{-1, -1, -1, -1}));

    const Traced list = traceRows(Mode::List, rows);
    ASSERT_EQ(list.n, 3u);
    // Outer border from (2, 2), the hole from (2, 3) going east first, the blob.
    EXPECT_EQ(list.contours[0].size(), 24u);
    EXPECT_EQ(list.contours[1].front(), Pt(2, 3));
    EXPECT_EQ(list.contours[1][1], Pt(3, 2)) << "the hole border cuts the ring's corner";
    EXPECT_EQ(list.contours[1].size(), 20u) << "corners (8, 2), (8, 8), (2, 8) are not on the hole border";
    EXPECT_EQ(list.contours[2], (std::vector<Pt>{{5, 5}}));

    const Traced ccomp = traceRows(Mode::Ccomp, rows);
    ASSERT_EQ(ccomp.n, 3u);
    EXPECT_EQ(ccomp.holeFlag, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(ccomp.hierarchy[0], (Hier{2, -1, 1, -1}));
    EXPECT_EQ(ccomp.hierarchy[1], (Hier{-1, -1, -1, 0}));
    EXPECT_EQ(ccomp.hierarchy[2], (Hier{-1, 0, -1, -1}));

    const Traced tree = traceRows(Mode::Tree, rows);
    ASSERT_EQ(tree.n, 3u);
    EXPECT_EQ(tree.holeFlag, (std::vector<uint32_t>{0, 1, 0}));
    EXPECT_EQ(tree.hierarchy[0], (Hier{-1, -1, 1, -1}));
    EXPECT_EQ(tree.hierarchy[1], (Hier{-1, -1, 2, 0}));
    EXPECT_EQ(tree.hierarchy[2], (Hier{-1, -1, -1, 1}));
}

TEST(ContourTrace, StackedBlobsAreSiblingsInDiscoveryOrder)
{
    const Rows rows = picture({"......", ".##...", ".##...", "......", "...##.", "...##.", "......"});
    for (Mode m : {Mode::External, Mode::Ccomp, Mode::Tree}) {
        const Traced t = traceRows(m, rows);
        ASSERT_EQ(t.n, 2u) << nameOf(m);
        EXPECT_EQ(t.hierarchy[0], (Hier{1, -1, -1, -1})) << nameOf(m);
        EXPECT_EQ(t.hierarchy[1], (Hier{-1, 0, -1, -1})) << nameOf(m);
        EXPECT_EQ(t.contours[1].front(), Pt(3, 4)) << nameOf(m);
    }
}

TEST(ContourTrace, LimitsAndDegenerateImages)
{
    struct Case {
        const char* name;
        Rows rows;
        uint32_t maxContours, pointBufferSize, expected;
    };
    const Rows rect = picture(kRectangle);
    const std::vector<Case> cases = {
        {"all zero", Rows(5, std::vector<uint8_t>(6, 0)), 126, 4096, 0},
        {"two rows", Rows(2, std::vector<uint8_t>(6, 9)), 126, 4096, 0},
        {"one column", Rows(6, std::vector<uint8_t>(1, 9)), 126, 4096, 0},
        {"all foreground: the frame cuts it", Rows(5, std::vector<uint8_t>(6, 9)), 126, 4096, 1},
        {"maxNumContours 0", rect, 0, 4096, 0},
        {"pointBufferSize 2", rect, 126, 2, 0},
        // Six points need twelve values and the last pair is never filled.
        {"buffer one pair short", rect, 126, 12, 0},
        {"buffer just enough", rect, 126, 13, 1},
        {"stacked blobs, maxNumContours 1", picture({"....", ".#..", "....", ".#..", "...."}), 1, 4096, 1},
    };
    for (const Case& c : cases)
        for (Mode m : kModes) EXPECT_EQ(traceRows(m, c.rows, c.maxContours, c.pointBufferSize).n, c.expected) << c.name << " " << nameOf(m);
    // Everything on the frame is cut: the interior of a full image is one
    // border one pixel in from the edge.
    const Traced full = traceRows(Mode::List, Rows(5, std::vector<uint8_t>(6, 9)));
    ASSERT_EQ(full.n, 1u);
    for (const Pt& p : full.contours[0]) {
        EXPECT_TRUE(p.first >= 1 && p.first <= 4 && p.second >= 1 && p.second <= 3);
    }
}

TEST(ContourTrace, CutContourKeepsItsRowsButIsNotCounted)
{
    // Room for the first blob (4 points) but not the second.
    const Rows rows = picture({"......", ".##...", ".##...", "......", "...##.", "...##.", "......"});
    std::vector<uint32_t> counts(4, kUnset);
    std::vector<uint32_t*> starts(4, nullptr);
    std::vector<uint32_t> buffer(11, kUnset);
    int32_t hier[4][4];
    Plane p = planeOf(rows, kPadded, Plane::kDestination);
    void* handle = nrkFindContoursAllocate(p.stride());
    uint32_t n = kUnset;
    nrkFindContoursExternalu8(p.data(), 6, 7, p.stride(), 4, &n, counts.data(), starts.data(), buffer.data(), 10, hier,
                              handle);
    nrkFindContoursDelete(handle);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(counts[0], 4u);
    EXPECT_EQ(starts[1], buffer.data() + 8);
    EXPECT_EQ(hier[0][0], 1) << "the cut contour stays linked";
    EXPECT_EQ(buffer[8], kUnset) << "the last pair is never filled";
}

// The contour the point buffer cuts is not counted, yet a row of an earlier
// contour links to it: a link equal to the count is how the cut shows. Two
// 2x2 blobs (4 points each) and a 5x5 one-pixel ring (16 outer points) with
// its hole; every buffer holds the first contour and stops the second at its
// first point.
TEST(ContourTrace, CutContourIsNamedByALinkEqualToTheCount)
{
    struct Case {
        const char* name;
        Mode mode;
        std::vector<std::string> rows;
        uint32_t bufferSize;
        uint32_t firstValues; // the points of contour 0, two values each
        int linkField; // the field of row 0 that names contour 1
        uint32_t holeFlag; // of the cut contour (Ccomp and Tree)
    };
    const std::vector<std::string> blobs = {"......", ".##...", ".##...", "......", "...##.", "...##.", "......"};
    const std::vector<std::string> ring = {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."};
    const std::vector<Case> cases = {
        {"blobs", Mode::External, blobs, 10, 8, 0, 0},
        {"blobs", Mode::Ccomp, blobs, 10, 8, 0, 0},
        {"blobs", Mode::Tree, blobs, 10, 8, 0, 0},
        {"ring", Mode::Ccomp, ring, 34, 32, 2, 1},
        {"ring", Mode::Tree, ring, 34, 32, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + nameOf(c.mode));
        const Rows rows = picture(c.rows);
        const uint32_t w = static_cast<uint32_t>(rows[0].size()), h = static_cast<uint32_t>(rows.size());
        std::vector<uint32_t> counts(4, kUnset), flags(4, kUnset), buffer(c.bufferSize + 1, kUnset);
        std::vector<uint32_t*> starts(4, nullptr);
        int32_t hier[4][4];
        std::memset(hier, 0x7F, sizeof hier);
        Plane p = planeOf(rows, kPadded, Plane::kDestination);
        void* handle = nrkFindContoursAllocate(p.stride());
        uint32_t n = kUnset;
        if (c.mode == Mode::External)
            nrkFindContoursExternalu8(p.data(), w, h, p.stride(), 4, &n, counts.data(), starts.data(), buffer.data(),
                                      c.bufferSize, hier, handle);
        else if (c.mode == Mode::Ccomp)
            nrkFindContoursCcompu8(p.data(), w, h, p.stride(), 4, &n, flags.data(), counts.data(), starts.data(),
                                   buffer.data(), c.bufferSize, hier, handle);
        else
            nrkFindContoursTreeu8(p.data(), w, h, p.stride(), 4, &n, flags.data(), counts.data(), starts.data(),
                                  buffer.data(), c.bufferSize, hier, handle);
        nrkFindContoursDelete(handle);
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(counts[0], c.firstValues / 2);
        EXPECT_EQ(hier[0][c.linkField], 1) << "the link that shows the cut";
        EXPECT_EQ(starts[1], buffer.data() + c.firstValues);
        EXPECT_EQ(counts[1], 0u) << "stopped at its first point";
        if (c.mode != Mode::External) {
            EXPECT_EQ(flags[1], c.holeFlag);
        }
        EXPECT_EQ(hier[1][3], c.linkField == 2 ? 0 : -1) << "its own row names its parent";
        EXPECT_EQ(buffer[c.bufferSize], kUnset);
        EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    }
}

// A buffer that cuts the first contour returns what an image without
// contours returns (*numContours 0); only the cut contour's start pointer,
// set to null before the call, tells the two apart: it then holds
// pointBuffer, whatever the partial point count (0 for a buffer of 2 values
// or fewer). A finished trace leaves the entry after the last contour null.
TEST(ContourTrace, CutFirstContourIsToldFromNoContourByItsStartPointer)
{
    const std::vector<std::string> blob = {"......", ".##...", ".##...", "......"};
    const std::vector<std::string> none = {"######", "#....#", "#....#", "######"}; // the frame is cleared
    struct Case {
        const std::vector<std::string>* rows;
        uint32_t bufferSize;
        bool cut;
        uint32_t points; // of the cut contour
    };
    const Case cases[] = {{&blob, 0, true, 0},  {&blob, 2, true, 0},   {&blob, 3, true, 1},
                          {&blob, 8, true, 3},  {&blob, 9, false, 0},  {&none, 0, false, 0},
                          {&none, 4096, false, 0}};
    for (const Mode mode : kModes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(mode)) + " buffer " + std::to_string(c.bufferSize) +
                         (c.rows == &blob ? " blob" : " none"));
            const Rows rows = picture(*c.rows);
            std::vector<uint32_t> counts(3, kUnset), flags(3, kUnset), buffer(c.bufferSize + 1, kUnset);
            std::vector<uint32_t*> starts(3, nullptr);
            int32_t hier[3][4];
            Plane p = planeOf(rows, kPadded, Plane::kDestination);
            void* handle = nrkFindContoursAllocate(p.stride());
            uint32_t n = kUnset;
            switch (mode) {
            case Mode::External:
                nrkFindContoursExternalu8(p.data(), 6, 4, p.stride(), 2, &n, counts.data(), starts.data(),
                                          buffer.data(), c.bufferSize, hier, handle);
                break;
            case Mode::List:
                nrkFindContoursListu8(p.data(), 6, 4, p.stride(), 2, &n, counts.data(), starts.data(), buffer.data(),
                                      c.bufferSize, handle);
                break;
            case Mode::Ccomp:
                nrkFindContoursCcompu8(p.data(), 6, 4, p.stride(), 2, &n, flags.data(), counts.data(), starts.data(),
                                       buffer.data(), c.bufferSize, hier, handle);
                break;
            case Mode::Tree:
                nrkFindContoursTreeu8(p.data(), 6, 4, p.stride(), 2, &n, flags.data(), counts.data(), starts.data(),
                                      buffer.data(), c.bufferSize, hier, handle);
                break;
            }
            nrkFindContoursDelete(handle);
            const uint32_t found = c.cut || c.rows != &blob ? 0u : 1u;
            EXPECT_EQ(n, found);
            EXPECT_EQ(starts[found], c.cut ? buffer.data() : nullptr);
            EXPECT_EQ(counts[found], c.cut ? c.points : kUnset);
            EXPECT_EQ(buffer[c.bufferSize], kUnset);
        }
}

TEST(ContourTrace, TracingTwiceGivesTheSameContours)
{
    Plane p = planeOf(picture(kRingWithBlob), kPadded, Plane::kDestination);
    const Traced first = trace(Mode::Tree, p, 11, 11);
    const Traced second = trace(Mode::Tree, p, 11, 11);
    EXPECT_EQ(first.contours, second.contours);
    EXPECT_EQ(first.hierarchy, second.hierarchy);
}

TEST(ContourTrace, HandleForAnotherStrideIsRefused)
{
    EXPECT_EQ(nrkFindContoursAllocate(0), nullptr);
    for (Mode m : kModes) {
        Plane p = planeOf(picture(kRectangle), kPadded, Plane::kDestination);
        const std::vector<uint8_t> before = payloadOf(p);
        void* other = nrkFindContoursAllocate(p.stride() + 1);
        ASSERT_NE(other, nullptr);
        LogCapture log;
        const Traced t = trace(m, p, 7, 6, 126, 4096, other);
        nrkFindContoursDelete(other);
        EXPECT_EQ(t.n, 0u) << nameOf(m);
        EXPECT_EQ(payloadOf(p), before) << nameOf(m) << ": image untouched";
        EXPECT_FALSE(log.records().empty()) << nameOf(m);
    }
    // A zero stride means the width, and the handle for the width serves it.
    Plane p = planeOf(picture(kRectangle), kPacked, Plane::kDestination);
    void* handle = nrkFindContoursAllocate(7);
    uint32_t n = 0, counts[4];
    uint32_t* starts[4];
    uint32_t buffer[64];
    int32_t hier[4][4];
    nrkFindContoursExternalu8(p.data(), 7, 6, 0, 4, &n, counts, starts, buffer, 64, hier, handle);
    nrkFindContoursDelete(handle);
    EXPECT_EQ(n, 1u);
}

TEST(ContourTrace, PrePassUnderBothKinds)
{
    for (const Geometry& g : awkwardGeometries()) {
        Plane src(g.width, g.height, g.layout, 7 + g.width);
        // Mostly zeros and ones, some other values.
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x) src.row(y)[x] = src.row(y)[x] % 3 == 0 ? 0 : src.row(y)[x] % 5;
        expectSameUnderBothBindings("pre-pass " + g.name(), {{g.width, g.height, g.layout}}, [&](std::vector<Plane>& out) {
            for (uint32_t y = 0; y < g.height; ++y) std::memcpy(out[0].row(y), src.row(y), g.width);
            NRK_HELPER_CALL(nrkPreProcessu8_)(out[0].data(), g.width, g.height, out[0].stride());
            for (uint32_t y = 0; y < g.height; ++y)
                for (uint32_t x = 0; x < g.width; ++x) {
                    const bool frame = y == 0 || y + 1 == g.height || x == 0 || x + 1 == g.width;
                    ASSERT_EQ(out[0].row(y)[x], frame ? 0 : (src.row(y)[x] != 0)) << g.name() << " at " << x << "," << y;
                }
        });
    }
}

// ---- Drawing ----------------------------------------------------------------------

// A contour set made by hand: contours as point lists, hierarchy rows.
struct Set {
    std::vector<uint32_t> buffer;
    std::vector<uint32_t> counts;
    std::vector<const uint32_t*> starts;
    std::vector<int32_t> hier;
    std::vector<uint32_t> holes;

    Set(const std::vector<std::vector<Pt>>& contours, const std::vector<Hier>& rows, std::vector<uint32_t> holeFlags = {})
        : holes(std::move(holeFlags))
    {
        for (const auto& c : contours)
            for (const Pt& p : c) {
                buffer.push_back(p.first);
                buffer.push_back(p.second);
            }
        size_t offset = 0;
        for (const auto& c : contours) {
            counts.push_back(static_cast<uint32_t>(c.size()));
            starts.push_back(buffer.data() + offset);
            offset += 2 * c.size();
        }
        for (const Hier& r : rows) hier.insert(hier.end(), r.begin(), r.end());
    }
    int32_t (*h())[4] { return reinterpret_cast<int32_t(*)[4]>(hier.data()); }
    uint32_t size() const { return static_cast<uint32_t>(buffer.size()); }
    const uint32_t* holeFlag() const { return holes.empty() ? nullptr : holes.data(); }
};

// Gray canvas of w x h, value 0, drawn with the set.
std::vector<std::string> draw(Set& s, uint32_t w, uint32_t h, int32_t thickness, uint32_t nContours = 1,
                              bool withHierarchy = true)
{
    Plane p(w, h, kPadded, 1);
    for (uint32_t y = 0; y < h; ++y) std::memset(p.row(y), '.', w);
    nrkDrawContouru8(p.data(), w, h, p.stride(), nContours, s.holeFlag(), s.counts.data(), s.starts.data(), s.size(),
                     s.buffer.data(), withHierarchy ? s.h() : nullptr, 2, thickness, '#', 'o');
    EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    std::vector<std::string> out;
    for (uint32_t y = 0; y < h; ++y) out.emplace_back(reinterpret_cast<const char*>(p.row(y)), w);
    return out;
}

// The set drawn by all three forms: the gray picture of draw(), after
// checking that the interleaved and planar forms (colour 10, 20, 30, hole
// colour 1, 2, 3 on 0) paint the same pixels, each channel its own value,
// and touch nothing outside their rows.
std::vector<std::string> drawForms(Set& s, uint32_t w, uint32_t h, int32_t thickness)
{
    const std::vector<std::string> gray = draw(s, w, h, thickness);
    Plane inter(3 * w, h, Layout{5, 0, "padded+5"}, 1), planar(w, 3 * h, kPadded, 1);
    for (uint32_t y = 0; y < h; ++y) std::memset(inter.row(y), 0, 3 * w);
    for (uint32_t y = 0; y < 3 * h; ++y) std::memset(planar.row(y), 0, w);
    nrkDrawContourInterleavedu8(inter.data(), w, h, inter.stride(), 1, s.holeFlag(), s.counts.data(), s.starts.data(),
                                s.size(), s.buffer.data(), s.h(), 2, thickness, 10, 20, 30, 1, 2, 3);
    nrkDrawContourPlanaru8(planar.data(), w, h, planar.stride(), 1, s.holeFlag(), s.counts.data(), s.starts.data(),
                           s.size(), s.buffer.data(), s.h(), 2, thickness, 10, 20, 30, 1, 2, 3);
    EXPECT_TRUE(inter.guardsIntact()) << inter.guardReport();
    EXPECT_TRUE(planar.guardsIntact()) << planar.guardReport();
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (uint32_t k = 0; k < 3; ++k) {
                const uint8_t v = static_cast<uint8_t>(gray[y][x] == '#' ? 10 * (k + 1) : gray[y][x] == 'o' ? k + 1 : 0);
                if (inter.row(y)[3 * x + k] != v || planar.row(k * h + y)[x] != v) {
                    ADD_FAILURE() << "three-channel forms differ from the gray one at " << x << "," << y << " channel " << k;
                    return gray;
                }
            }
    return gray;
}

TEST(ContourDraw, FilledRectangleCoversItsBorder)
{
    Set s({kRectanglePoints}, {{-1, -1, -1, -1}});
    const std::vector<std::string> whole = {".......", ".......", "..###..", "..###..", ".......", "......."};
    EXPECT_EQ(draw(s, 7, 6, 0), whole);
    // The outline is every contour pixel.
    EXPECT_EQ(draw(s, 7, 6, 1), whole);
}

TEST(ContourDraw, DiamondIsFilledToItsVertices)
{
    Set s({{{3, 1}, {2, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 4}, {5, 3}, {4, 2}}}, {{-1, -1, -1, -1}});
    EXPECT_EQ(draw(s, 7, 7, 0), (std::vector<std::string>{
                                    ".......",
                                    "...#...",
                                    "..###..",
                                    ".#####.",
                                    "..###..",
                                    "...#...",
                                    ".......",
                                }));
}

TEST(ContourDraw, OnePointOpenOutlineAndEmptyCalls)
{
    Set one({{{2, 1}}}, {{-1, -1, -1, -1}});
    EXPECT_EQ(draw(one, 4, 3, 1), (std::vector<std::string>{"....", "..#.", "...."}));
    EXPECT_EQ(draw(one, 4, 3, 0), (std::vector<std::string>{"....", "..#.", "...."}));
    // The last point is not next to the first: the outline has no closing
    // edge, and its lines leave out their end point. A fill closes it: the
    // triangle, every pixel inside or on it (row 1 from the crossing 1.5 of
    // the closing edge).
    Set open({{{0, 0}, {3, 0}, {3, 2}}}, {{-1, -1, -1, -1}});
    EXPECT_EQ(draw(open, 5, 3, 1), (std::vector<std::string>{"####.", "...#.", "....."}));
    EXPECT_EQ(draw(open, 5, 3, 0), (std::vector<std::string>{"####.", "..##.", "...#."}));
    const std::vector<std::string> blank = {".....", ".....", "....."};
    EXPECT_EQ(draw(open, 5, 3, 1, 0), blank) << "nContours 0";
    EXPECT_EQ(draw(open, 5, 3, 1, 1, false), blank) << "no hierarchy";
}

TEST(ContourDraw, RingWithAndWithoutHoleFlags)
{
    // Ring traced from kRingWithBlob without the blob: outer and hole.
    Rows rows = picture(kRingWithBlob);
    rows[5][5] = 0;
    const Traced t = traceRows(Mode::Ccomp, rows);
    ASSERT_EQ(t.n, 2u);
    Set flagged(t.contours, t.hierarchy, t.holeFlag);
    const std::vector<std::string> filled = draw(flagged, 11, 11, 0);
    // The ring in the colour, what lies inside the hole border in the hole
    // colour.
    EXPECT_EQ(filled[2], "..#######..");
    for (uint32_t y = 3; y <= 7; ++y) EXPECT_EQ(filled[y], "..#ooooo#..") << y;
    EXPECT_EQ(filled[8], "..#######..");
    Set unflagged(t.contours, t.hierarchy);
    const std::vector<std::string> noHoles = draw(unflagged, 11, 11, 0);
    EXPECT_EQ(noHoles[5], "..#.....#..") << "even-odd: the hole stays as it was";
    // A non-zero thickness still paints the hole first.
    const std::vector<std::string> outline = draw(flagged, 11, 11, 1);
    EXPECT_EQ(outline[5], "..#ooooo#..");
}

TEST(ContourDraw, BrokenSetsStayInsideTheImage)
{
    // A cycle of next links, a contour whose points leave the image, one
    // whose start pointer lies outside the buffer and a child index far out
    // of range: the drawing ends and writes only inside the image.
    Set s({{{1, 1}, {1, 2}, {2, 2}}, {{4, 0}, {40, 0}, {40, 9}, {4000000000u, 1}}, {{0, 0}}},
          {{1, -1, 999999, -1}, {0, 0, 2, -1}, {-1, -1, -1, -1}});
    s.starts[2] = s.buffer.data() + 1000;
    for (int32_t thickness : {0, 1}) {
        const std::vector<std::string> out = draw(s, 6, 4, thickness, 3);
        EXPECT_EQ(out[0], "....##") << thickness;
        EXPECT_EQ(out[1], ".#....") << thickness;
        EXPECT_EQ(out[2], ".##...") << thickness;
    }
    // Points inside the image keep their pixels when the rest is clipped.
    Set wide({{{1, 1}, {20, 1}}}, {{-1, -1, -1, -1}});
    EXPECT_EQ(draw(wide, 5, 3, 1)[1], ".####");
}

TEST(ContourDraw, ThreeChannelFormsPaintEachChannel)
{
    Set s({kRectanglePoints}, {{-1, -1, -1, -1}});
    for (int32_t thickness : {0, 1}) {
        SCOPED_TRACE(thickness);
        drawForms(s, 7, 6, thickness);
    }
}

// Pixel (x, y) of an interleaved image starts y * stride + 3 * x bytes in,
// whatever the stride; the padding after a row's 3 * width bytes (guarded
// here) is never written.
TEST(ContourDraw, InterleavedRowsLieExactlyAStrideApart)
{
    // A 3 x 2 rectangle with corners (1, 1) and (3, 2), traced as the
    // finders list it, in a 5 x 4 image: 15 bytes a row.
    Set s({{{1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {2, 1}}}, {{-1, -1, -1, -1}});
    const uint32_t w = 5, h = 4;
    const std::vector<std::string> filled = {".....", ".###.", ".###.", "....."};
    const std::vector<std::string> outlined = filled;
    for (uint32_t pad : {1u, 2u}) {
        for (int32_t thickness : {0, 1}) {
            Plane inter(3 * w, h, Layout{pad, 0, "padded"}, 1);
            ASSERT_EQ(inter.stride(), 15 + pad);
            for (uint32_t y = 0; y < h; ++y) std::memset(inter.row(y), 0, 3 * w);
            nrkDrawContourInterleavedu8(inter.data(), w, h, inter.stride(), 1, nullptr, s.counts.data(), s.starts.data(),
                                        s.size(), s.buffer.data(), s.h(), 2, thickness, 10, 20, 30, 1, 2, 3);
            EXPECT_TRUE(inter.guardsIntact()) << "stride " << inter.stride() << ": " << inter.guardReport();
            const auto& want = thickness ? outlined : filled;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    for (uint32_t c = 0; c < 3; ++c)
                        EXPECT_EQ(inter.row(y)[3 * x + c], want[y][x] == '#' ? 10 * (c + 1) : 0)
                            << "stride " << inter.stride() << " thickness " << thickness << " at " << x << "," << y
                            << " channel " << c;
        }
    }
}

// An outline covers every point of a traced contour, where its border
// turns back along a one-pixel line and around a hole, whose outline the
// hole's fill has reordered; fills keep their pixels. Each picture is
// traced (two-level), then drawn outlined with its hole flags on '.': the
// '#' pixels are exactly the traced points, the hole ('o') is painted in
// the hole colour.
TEST(ContourDraw, OutlineCoversEveryTracedPoint)
{
    const std::vector<std::vector<std::string>> pictures = {
        {".........", ".#######.", "........."},
        {"...", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", "..."},
        {"..........", ".###......", ".######...", ".###...#..", "........#.", ".........."},
        {
            "...........",
            ".#########.",
            ".#########.",
            ".#########.",
            ".###ooo###.",
            ".###ooo###.",
            ".###ooo###.",
            ".#########.",
            ".#########.",
            ".#########.",
            "...........",
        },
    };
    for (const auto& pic : pictures) {
        const uint32_t w = static_cast<uint32_t>(pic[0].size()), h = static_cast<uint32_t>(pic.size());
        const Traced t = traceRows(Mode::Ccomp, picture(pic));
        ASSERT_GE(t.n, 1u);
        Set s(t.contours, t.hierarchy, t.holeFlag);
        const std::vector<std::string> out = draw(s, w, h, 1, t.n);
        std::vector<std::string> want = pic;
        for (auto& row : want)
            for (char& c : row) c = c == '#' ? '.' : c;
        for (const auto& c : t.contours)
            for (const Pt& p : c) want[p.second][p.first] = '#';
        EXPECT_EQ(out, want) << pic[1];
    }
    // The horizontal line fills whole: the spur's far end lies on an edge.
    const Traced line = traceRows(Mode::Ccomp, picture(pictures[0]));
    Set s(line.contours, line.hierarchy, line.holeFlag);
    EXPECT_EQ(draw(s, 9, 3, 0)[1], ".#######.");
}

// Each row's crossing is exact: a slanted edge from (1, 1) to (1 + K, 1 + m K),
// the line x = 1 + (y - 1) / m, closed by (0, 0) and the far corners
// (0, 1 + m K) and (1 + K, 1 + m K). Wherever the far vertex lies, the fill
// of a 64 x 48 image is pixel 0 of row 0 and, on row y >= 1, the pixels
// up to the crossing: x <= 1 + (y - 1) / m (whole crossings included, which
// a single-precision slope landed a pixel short of, near vertex or far).
// With m = 3 and K = 16 that is 440 pixels. All three forms.
TEST(ContourDraw, SlantedEdgeCrossesEveryRowExactly)
{
    const uint32_t w = 64, h = 48;
    struct Case {
        uint32_t m, K;
    };
    const Case cases[] = {
        {3, 16}, {3, 16000000}, {3, 1431655764}, // far vertex row 4,294,967,293
        {7, 7},  {7, 613566756},                 // the same far row
    };
    for (const Case& c : cases) {
        const uint32_t X = 1 + c.K, Y = 1 + c.m * c.K;
        Set s({{{0, 0}, {0, Y}, {X, Y}, {1, 1}}}, {{-1, -1, -1, -1}});
        std::vector<std::string> want(h, std::string(w, '.'));
        want[0][0] = '#';
        uint32_t count = 1;
        for (uint32_t y = 1; y < h; ++y) {
            const uint32_t n = 2 + (y - 1) / c.m;
            want[y].replace(0, n, n, '#');
            count += n;
        }
        if (c.m == 3) {
            ASSERT_EQ(count, 440u);
        }
        EXPECT_EQ(drawForms(s, w, h, 0), want) << "m " << c.m << " K " << c.K;
    }
}

// A fill closes every contour, so a contour of two points fills as the
// segment between them: the pixels on it, wherever its far end lies. A,
// the closed block of rows 0 to 10, holds two such children: B from (40, 2)
// down to (40 + K, 2 + 2 K), the line x = 40 + (y - 2) / 2, whose pixels
// are those of its even rows, and the column C of x = 3 from row 12 to 40.
TEST(ContourDraw, TwoPointContoursFillAsTheirSegments)
{
    const uint32_t w = 64, h = 48;
    for (const uint32_t K : {20u, 2147483646u}) {
        Set s({{{0, 0}, {0, 10}, {30, 10}, {30, 0}, {1, 0}}, {{40, 2}, {40 + K, 2 + 2 * K}}, {{3, 12}, {3, 40}}},
              {{-1, -1, 1, -1}, {2, -1, -1, 0}, {-1, 1, -1, 0}});
        const std::vector<std::string> out = draw(s, w, h, 0);
        const uint64_t bEnd = 2 + 2 * uint64_t{K};
        for (uint32_t y = 0; y < h; ++y) {
            std::string want(w, '.');
            if (y <= 10) want.replace(0, 31, 31, '#');
            if (y >= 2 && y <= bEnd && y % 2 == 0) want[40 + (y - 2) / 2] = '#';
            if (y >= 12 && y <= 40) want[3] = '#';
            EXPECT_EQ(out[y], want) << "K " << K << " row " << y;
        }
    }
}

// A contour typed as its vertices (its last point not next to its first,
// as a vertex list or OpenCV's CHAIN_APPROX_SIMPLE contours end) fills as
// its polygon: the square of corners (2, 2) and (12, 12), 121 pixels. As a
// hole, it is filled closed in the hole colour under outlines too (the
// first rule: rows 2 to 5 from x = 2 up to 6, left out, row 6 from 3 to
// 6), while its outline stays open: the left side x = 2 keeps the hole
// colour below its first point, and its last point is drawn. Filled, the
// hole colour stays strictly inside it. All three forms, C and NEON.
TEST(ContourDraw, VertexListsFillClosedAndOutlineOpen)
{
    Set square({{{2, 2}, {12, 2}, {12, 12}, {2, 12}}}, {{-1, -1, -1, -1}});
    std::vector<std::string> filled(15, std::string(15, '.'));
    for (uint32_t y = 2; y <= 12; ++y) filled[y].replace(2, 11, 11, '#');
    Set holed({{{0, 0}, {0, 8}, {8, 8}, {8, 0}, {1, 0}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}},
              {{-1, -1, 1, -1}, {-1, -1, -1, 0}}, {0, 1});
    forEachBinding([&](Binding b) {
        EXPECT_EQ(drawForms(square, 15, 15, 0), filled) << nameOf(b);
        EXPECT_EQ(drawForms(holed, 9, 9, 1), (std::vector<std::string>{
                                                  "#########",
                                                  "#.......#",
                                                  "#.#####.#",
                                                  "#.oooo#.#",
                                                  "#.oooo#.#",
                                                  "#.oooo#.#",
                                                  "#.#####.#",
                                                  "#.......#",
                                                  "#########",
                                              }))
            << nameOf(b);
        EXPECT_EQ(drawForms(holed, 9, 9, 0), (std::vector<std::string>{
                                                  "#########",
                                                  "#########",
                                                  "#########",
                                                  "###ooo###",
                                                  "###ooo###",
                                                  "###ooo###",
                                                  "#########",
                                                  "#########",
                                                  "#########",
                                              }))
            << nameOf(b);
    });
    // The outline of the open square: three sides, each without its end.
    std::vector<std::string> outline(15, std::string(15, '.'));
    outline[2].replace(2, 10, 10, '#');
    for (uint32_t y = 2; y <= 11; ++y) outline[y][12] = '#';
    outline[12].replace(3, 10, 10, '#');
    EXPECT_EQ(draw(square, 15, 15, 1), outline);
}

// A set fills and outlines as its picture whatever the order of its
// top-level chain: an island (4, 4) inside the hole of a ring, listed
// before the ring (as OpenCV's RETR_CCOMP lists such an outer border) or
// after it, keeps the colour; the hole's other pixels take the hole colour.
TEST(ContourDraw, IslandListedBeforeTheRingAroundItKeepsItsColour)
{
    const std::vector<Pt> island = {{4, 4}}, outer = {{1, 1}, {1, 7}, {7, 7}, {7, 1}, {2, 1}},
                          hole = {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 3}};
    Set first({island, outer, hole}, {{1, -1, -1, -1}, {-1, 0, 2, -1}, {-1, -1, -1, 1}}, {0, 0, 1});
    Set last({outer, hole, island}, {{2, -1, 1, -1}, {-1, -1, -1, 0}, {-1, 0, -1, -1}}, {0, 1, 0});
    const std::vector<std::string> want = {
        ".........", ".#######.", ".#######.", ".##ooo##.", ".##o#o##.",
        ".##ooo##.", ".#######.", ".#######.", ".........",
    };
    forEachBinding([&](Binding b) {
        for (Set* s : {&first, &last})
            for (int32_t thickness : {0, 1})
                EXPECT_EQ(drawForms(*s, 9, 9, thickness), want)
                    << (s == &first ? "island first" : "island last") << ", thickness " << thickness << ", " << nameOf(b);
    });
}

// Each scratch request of a drawing refused in turn: a refusal that leaves
// the drawing incomplete leaves one record (in the drawing's words), one asked
// only for speed (nested holes filled together) leaves the drawing whole and
// no record. Nested flagged holes, filled and outlined, and an island
// listed before the ring around it.
TEST(ContourDraw, RefusedScratchIsRecordedExactlyWhenTheDrawingIsIncomplete)
{
    Set nested({{{0, 0}, {11, 0}, {11, 11}, {0, 11}, {0, 1}},
                {{2, 2}, {9, 2}, {9, 9}, {2, 9}, {2, 3}},
                {{4, 4}, {7, 4}, {7, 7}, {4, 7}, {4, 5}}},
               {{-1, -1, 1, -1}, {-1, -1, 2, 0}, {-1, -1, -1, 1}}, {0, 1, 1});
    Set island({{{4, 4}}, {{1, 1}, {1, 7}, {7, 7}, {7, 1}, {2, 1}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 3}}},
               {{1, -1, -1, -1}, {-1, 0, 2, -1}, {-1, -1, -1, 1}}, {0, 0, 1});
    const struct {
        const char* name;
        Set& set;
        uint32_t w, h;
        int32_t thickness;
        bool forSpeed; // some request asks only for speed
    } cases[] = {{"nested holes filled", nested, 12, 12, 0, true},
                 {"nested holes outlined", nested, 12, 12, 1, true},
                 {"island first filled", island, 9, 9, 0, false},
                 {"island first outlined", island, 9, 9, 1, false}};
    forEachBinding([&](Binding b) {
        for (const auto& c : cases) {
            int requests = 0;
            std::vector<std::string> whole;
            {
                ScratchFault probe;
                whole = draw(c.set, c.w, c.h, c.thickness);
                requests = probe.requests();
            }
            int incomplete = 0;
            for (int i = 0; i < requests; ++i) {
                LogCapture log;
                ScratchFault fault(i);
                const bool complete = draw(c.set, c.w, c.h, c.thickness) == whole;
                incomplete += !complete;
                EXPECT_EQ(log.messages("norlak_lib_log").size(), complete ? 0u : 1u)
                    << c.name << ", request " << i << ", " << nameOf(b);
                EXPECT_EQ(fault.outstanding(), 0);
            }
            EXPECT_GT(incomplete, 0) << c.name;
            EXPECT_EQ(incomplete < requests, c.forSpeed) << c.name << ": requests asked for speed alone";
        }
    });
}

// A traced set fills as the picture it was traced from: every foreground
// pixel in the colour ('#'), the background that hole borders enclose in
// the hole colour ('o'), the rest untouched. Foreground on the image's
// one-pixel frame ('+') is cleared by the tracer, so it is not drawn. Both
// nesting modes, all three forms, C and NEON.
TEST(ContourDraw, TracedSetFillsAsItsPicture)
{
    struct Case {
        const char* name;
        std::vector<std::string> pic;
    };
    const Case cases[] = {
        {"12 x 10 blob with a 4 x 4 hole",
         {
             "..................",
             "..................",
             "....############..",
             "....############..",
             "....############..",
             "....####oooo####..",
             "....####oooo####..",
             "....####oooo####..",
             "....####oooo####..",
             "....############..",
             "....############..",
             "....############..",
             "..................",
             "..................",
         }},
        {"rings nested in holes, down to a one-row hole",
         {
             "...............",
             ".#############.",
             ".#ooooooooooo#.",
             ".#o#########o#.",
             ".#o#ooooooo#o#.",
             ".#o#o#####o#o#.",
             ".#o#o#ooo#o#o#.",
             ".#o#o#####o#o#.",
             ".#o#ooooooo#o#.",
             ".#o#########o#.",
             ".#ooooooooooo#.",
             ".#############.",
             "...............",
         }},
        {"one-pixel shapes: lines, a plus, a lone pixel, a diagonal ring",
         {
             "..............",
             ".#.....#......",
             "..#...###.....",
             "...#...#......",
             "....#.........",
             "..........###.",
             ".######.......",
             "......#...#...",
             "......#..#o#..",
             "..#.......#...",
             "..............",
         }},
        {"diagonal one-pixel ring",
         {
             "...........",
             ".....#.....",
             "....#o#....",
             "...#ooo#...",
             "..#ooooo#..",
             "...#ooo#...",
             "....#o#....",
             ".....#.....",
             "...........",
         }},
        {"spurs into a hole and out of a blob",
         {
             ".............",
             ".#########...",
             ".#ooooooo#...",
             ".#ooo#ooo###.",
             ".#ooo#ooo#...",
             ".#########...",
             "......#......",
             "......#......",
             ".............",
         }},
        {"blobs reaching into the frame",
         {
             "++++++........",
             "+#####......#+",
             "+#oo##.....##+",
             "+#####....###+",
             "..........###+",
             "...........##+",
             "+++++++++++++.",
         }},
    };
    for (const Case& c : cases) {
        const uint32_t w = static_cast<uint32_t>(c.pic[0].size()), h = static_cast<uint32_t>(c.pic.size());
        Rows rows(h, std::vector<uint8_t>(w, 0));
        std::vector<std::string> want = c.pic;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                rows[y][x] = c.pic[y][x] == '#' || c.pic[y][x] == '+' ? 200 : 0;
                if (want[y][x] == '+') want[y][x] = '.';
            }
        for (Mode mode : {Mode::Ccomp, Mode::Tree}) {
            const Traced t = traceRows(mode, rows);
            ASSERT_GT(t.n, 0u) << c.name;
            Set s(t.contours, t.hierarchy, t.holeFlag);
            forEachBinding([&](Binding) { EXPECT_EQ(drawForms(s, w, h, 0), want) << c.name << ", " << nameOf(mode); });
        }
    }
}

// Pixel (x, y) inside or on the closed polygon: on a side, or crossed by an
// odd number of sides right of it on its row (a side counting on the rows
// from its upper end to the one above its lower end). Exact for any 32-bit
// vertex.
// Whether (x, y) lies on a side of the closed polygon.
bool onSide(const std::vector<Pt>& poly, int64_t x, int64_t y)
{
    using Wide = __int128;
    for (size_t i = 0; i < poly.size(); ++i) {
        const int64_t ax = poly[i].first, ay = poly[i].second;
        const int64_t bx = poly[(i + 1) % poly.size()].first, by = poly[(i + 1) % poly.size()].second;
        if (Wide{bx - ax} * (y - ay) == Wide{by - ay} * (x - ax) && std::min(ax, bx) <= x && x <= std::max(ax, bx) &&
            std::min(ay, by) <= y && y <= std::max(ay, by))
            return true;
    }
    return false;
}

bool insideOrOn(const std::vector<Pt>& poly, int64_t x, int64_t y)
{
    using Wide = __int128;
    if (onSide(poly, x, y)) return true;
    bool inside = false;
    for (size_t i = 0; i < poly.size(); ++i) {
        int64_t ax = poly[i].first, ay = poly[i].second;
        int64_t bx = poly[(i + 1) % poly.size()].first, by = poly[(i + 1) % poly.size()].second;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        if (y >= ay && y < by && Wide{bx} * (by - ay) - Wide{by - y} * (bx - ax) > Wide{x} * (by - ay)) inside = !inside;
    }
    return inside;
}

// Holes paint their union in the hole colour, nested ones filled together
// with their spans merged line by line, siblings one by one: holes that
// overlap, a hole inside a hole, one running past the image's right edge,
// one past its bottom, a slanted one after lines no hole crosses (its first
// line starts its scan), one wholly below the image. Filled, every pixel on
// a side and every one strictly inside an odd number of contours takes the
// colour, what else lies inside or on a hole the hole colour. Outlined
// (the rectangles alone), every border takes the colour, what lies strictly
// inside a hole the hole colour.
TEST(ContourDraw, OverlappingAndNestedHolesFillAsTheirUnion)
{
    const auto box = [](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
        return std::vector<Pt>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0 + 1}};
    };
    // T, then its holes A, B (over A), D (past the right edge), G (slanted,
    // below lines no hole crosses), F (past the bottom), E (below the
    // image), and C, a hole of A.
    const std::vector<std::vector<Pt>> all = {
        box(1, 1, 22, 40), box(3, 2, 10, 8),   box(7, 4, 15, 10), box(17, 2, 35, 6),
        {{8, 13}, {12, 15}, {8, 17}, {4, 15}, {7, 13}}, box(17, 20, 21, 30), box(12, 30, 14, 32), box(4, 3, 6, 6)};
    const std::vector<Hier> links = {{-1, -1, 1, -1}, {2, -1, 7, 0}, {3, 1, -1, 0}, {4, 2, -1, 0},
                                     {5, 3, -1, 0},   {6, 4, -1, 0}, {-1, 5, -1, 0}, {-1, -1, -1, 1}};
    const uint32_t w = 28, h = 24;
    for (const bool slanted : {true, false}) {
        std::vector<std::vector<Pt>> contours = all;
        std::vector<Hier> rows = links;
        if (!slanted) {
            // G taken out of its chain (its points kept, unlinked).
            rows[3][0] = 5;
            rows[5][1] = 3;
        }
        Set s(contours, rows, {0, 1, 1, 1, 1, 1, 1, 1});
        std::vector<std::string> want(h, std::string(w, '.'));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                bool side = false, inHole = false, strictlyInHole = false;
                int inside = 0;
                for (size_t i = 0; i < contours.size(); ++i) {
                    if (!slanted && i == 4) continue;
                    const bool on = onSide(contours[i], x, y), in = insideOrOn(contours[i], x, y);
                    side = side || on;
                    inside += in && !on;
                    inHole = inHole || (i > 0 && in);
                    strictlyInHole = strictlyInHole || (i > 0 && in && !on);
                }
                if (slanted)
                    want[y][x] = side || inside % 2 ? '#' : inHole ? 'o' : '.';
                else
                    want[y][x] = side ? '#' : strictlyInHole ? 'o' : '.';
            }
        forEachBinding([&](Binding b) { EXPECT_EQ(drawForms(s, w, h, slanted ? 0 : 1), want) << nameOf(b); });
    }
}

// A vertex far outside the image (any 32-bit coordinate) crosses the rows
// as a near one does. Each far contour has a near twin of the same shape
// within the image (the sides running to the far vertices are vertical or
// horizontal); both fill and outline alike. The first case drew column 29
// short from row 4 on: the 32-bit products of the collinearity test
// wrapped and merged the far corner's two sides into one slanted edge.
TEST(ContourDraw, FarVerticesDrawAsNearOnes)
{
    const uint32_t w = 64, h = 48;
    struct Case {
        std::vector<std::vector<Pt>> far, near;
        std::vector<Hier> hier;
        std::vector<uint32_t> holes;
    };
    const auto one = [](std::vector<Pt> far, std::vector<Pt> near) {
        return Case{{std::move(far)}, {std::move(near)}, {{-1, -1, -1, -1}}, {}};
    };
    const uint32_t F = 2147483651u; // 2^31 + 3
    const Case cases[] = {
        one({{0, 0}, {0, F}, {30, F}, {30, 3}, {1, 1}}, {{0, 0}, {0, 63}, {30, 63}, {30, 3}, {1, 1}}),
        one({{0, 0}, {0, 2147483648u}, {30, 2147483648u}, {30, 3}, {1, 1}}, {{0, 0}, {0, 63}, {30, 63}, {30, 3}, {1, 1}}),
        one({{0, 0}, {0, 4294967295u}, {30, 4294967295u}, {30, 3}, {1, 1}}, {{0, 0}, {0, 63}, {30, 63}, {30, 3}, {1, 1}}),
        one({{2, 2}, {4294967294u, 2}, {4294967294u, 20}, {10, 20}, {3, 3}}, {{2, 2}, {70, 2}, {70, 20}, {10, 20}, {3, 3}}),
        one({{5, 5}, {5, F}, {2147483650u, F}, {2147483650u, 5}, {6, 5}}, {{5, 5}, {5, 50}, {70, 50}, {70, 5}, {6, 5}}),
        // A far outer border around a near hole.
        Case{{{{0, 0}, {0, F}, {40, F}, {40, 0}, {1, 0}}, {{10, 10}, {10, 20}, {20, 20}, {20, 10}, {11, 10}}},
             {{{0, 0}, {0, 60}, {40, 60}, {40, 0}, {1, 0}}, {{10, 10}, {10, 20}, {20, 20}, {20, 10}, {11, 10}}},
             {{-1, -1, 1, -1}, {-1, -1, -1, 0}},
             {0, 1}},
    };
    for (const Case& c : cases) {
        Set far(c.far, c.hier, c.holes), near(c.near, c.hier, c.holes);
        forEachBinding([&](Binding) {
            for (int32_t thickness : {0, 1})
                EXPECT_EQ(drawForms(far, w, h, thickness), drawForms(near, w, h, thickness))
                    << c.far[0][1].second << " thickness " << thickness;
        });
    }
    // The issue's case: every pixel of the near twin inside or on it.
    Set s(cases[0].near, cases[0].hier);
    const std::vector<std::string> out = draw(s, w, h, 0);
    uint32_t count = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            count += out[y][x] == '#';
            EXPECT_EQ(out[y][x] == '#', insideOrOn(cases[0].far[0], x, y)) << x << "," << y;
        }
    EXPECT_EQ(count, 1414u); // rows 0 to 2: 1, 2 and 31 pixels, then 31 a row
}

// Random closed polygons with vertices near the image or far from it (2^31
// from the one before, where 32-bit products wrap, or anywhere) fill exactly the
// pixels inside or on them. Each vertex moves on from the one before in x,
// in y or in both, so that sides running to far vertices are often
// vertical or horizontal.
TEST(ContourDraw, RandomFarPolygonsFillInsideOrOn)
{
    const uint32_t w = 40, h = 30;
    std::mt19937 rng(79);
    // Near, or 2^31 away from the coordinate before (a product with an even
    // difference wraps to 0 in 32 bits), the largest, or anywhere.
    const auto coordinate = [&](uint32_t nearRange, uint32_t before) -> uint32_t {
        switch (rng() % 6) {
        case 0: return before ^ 0x80000000u;
        case 1: return 4294967295u - rng() % 4;
        case 2: return static_cast<uint32_t>(rng());
        default: return rng() % nearRange;
        }
    };
    int failed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<Pt> poly{{rng() % w, rng() % h}};
        const uint32_t n = 3 + rng() % 4;
        for (uint32_t i = 1; i < n; ++i) {
            const uint32_t move = rng() % 3;
            const Pt before = poly.back();
            poly.emplace_back(move != 1 ? coordinate(w + 8, before.first) : before.first,
                              move != 0 ? coordinate(h + 8, before.second) : before.second);
        }
        // Closed: the last point next to the first.
        const auto nextTo = [&](uint32_t v) { return v + (v < UINT32_MAX ? rng() % 2 : 0); };
        poly.emplace_back(nextTo(poly[0].first), nextTo(poly[0].second));
        Set s({poly}, {{-1, -1, -1, -1}});
        std::vector<std::string> want(h, std::string(w, '.'));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (insideOrOn(poly, x, y)) want[y][x] = '#';
        std::string name;
        for (const Pt& p : poly) name += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ") ";
        forEachBinding([&](Binding b) {
            if (draw(s, w, h, 0) != want && failed++ == 0) ADD_FAILURE() << "first one under " << nameOf(b) << ": " << name;
        });
    }
    EXPECT_EQ(failed, 0) << "fills that differ from the polygon";
}

// A comb: T teeth of columns 4i .. 4i+2 hanging from row 0 to row R - 1,
// on a spine of rows R - 1 and R; 2T sides cross every row above R - 1,
// their order the same on each. Filled, the teeth and the spine; as a
// hole under outlines, the first rule's spans (4i to 4i+2, the right end
// left out) and the spine's, with the outline over them.
TEST(ContourDraw, CombOfManyTeeth)
{
    const uint32_t T = 64, R = 20, w = 4 * T + 3, h = R + 3;
    std::vector<Pt> comb;
    for (uint32_t i = 0; i < T; ++i) {
        comb.emplace_back(4 * i, 0);
        comb.emplace_back(4 * i + 2, 0);
        comb.emplace_back(4 * i + 2, R - 1);
        comb.emplace_back(4 * i + 4, R - 1);
    }
    comb.emplace_back(4 * T, R);
    comb.emplace_back(0, R);
    comb.emplace_back(0, 1);
    std::vector<std::string> filled(h, std::string(w, '.')), hole = filled;
    for (uint32_t y = 0; y + 1 < R; ++y)
        for (uint32_t i = 0; i < T; ++i) {
            filled[y].replace(4 * i, 3, 3, '#');
            hole[y][4 * i] = hole[y][4 * i + 2] = '#';
            hole[y][4 * i + 1] = y == 0 ? '#' : 'o';
        }
    for (uint32_t y : {R - 1, R}) filled[y].replace(0, 4 * T + 1, 4 * T + 1, '#');
    hole[R - 1].replace(0, 4 * T + 1, 4 * T + 1, '#');
    for (uint32_t i = 0; i < T; ++i) hole[R - 1][4 * i + 1] = 'o';
    hole[R].replace(0, 4 * T + 1, 4 * T + 1, '#');
    Set s({comb}, {{-1, -1, -1, -1}});
    Set flagged({comb}, {{-1, -1, -1, -1}}, {1});
    forEachBinding([&](Binding b) {
        EXPECT_EQ(drawForms(s, w, h, 0), filled) << nameOf(b);
        EXPECT_EQ(drawForms(flagged, w, h, 1), hole) << nameOf(b);
    });
}

// Polygons of many vertices crossing themselves: many crossings a row, in
// an order that changes from row to row (sides cross, and many start on
// one row), ties among them; the fill is every pixel inside or on the
// polygon by the even-odd rule.
TEST(ContourDraw, ManyCrossingsInAnyOrderFillInsideOrOn)
{
    const uint32_t w = 48, h = 32;
    std::mt19937 rng(83);
    int failed = 0;
    for (int trial = 0; trial < 120; ++trial) {
        std::vector<Pt> poly;
        const uint32_t n = 10 + rng() % 70;
        for (uint32_t i = 0; i < n; ++i) {
            // Now and then on a few rows only, so that many sides start
            // together, or on a few columns, so that crossings tie.
            const uint32_t x = trial % 3 == 1 ? 4 * (rng() % 12) : rng() % (w + 4);
            const uint32_t y = trial % 3 == 2 ? 8 * (rng() % 5) : rng() % (h + 4);
            poly.emplace_back(x, y);
        }
        poly.push_back(poly[0]);
        Set s({poly}, {{-1, -1, -1, -1}});
        std::vector<std::string> want(h, std::string(w, '.'));
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (insideOrOn(poly, x, y)) want[y][x] = '#';
        if (drawForms(s, w, h, 0) != want && failed++ == 0) ADD_FAILURE() << "first one: polygon " << trial;
    }
    EXPECT_EQ(failed, 0) << "fills that differ from the polygon";
}

// ---- Fixed-point twin of the drawing --------------------------------------------------

// Contour 0 and its descendants drawn by the fixed-point twin: holes filled
// in 'o' as they are met, then the edges outlined or filled in '#'.
std::vector<std::string> drawFix(Set& s, uint32_t w, uint32_t h, int32_t thickness)
{
    Plane p(w, h, kPadded, 1);
    for (uint32_t y = 0; y < h; ++y) std::memset(p.row(y), '.', w);
    std::vector<INRK_Edges_Fix> edges(s.size() / 2);
    const uint32_t n = inrkRetrieveAllEdgesFix(p.data(), w, h, p.stride(), 0, 0, s.size(), s.buffer.data(),
                                               s.holeFlag(), s.counts.data(), s.starts.data(), s.h(), edges.data(), 'o');
    if (thickness)
        inrkDrawEgdeBufferFix(p.data(), w, h, p.stride(), edges.data(), n, thickness, '#');
    else
        inrkFillEgdeBufferFix(p.data(), w, h, p.stride(), edges.data(), n, thickness, '#');
    EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    std::vector<std::string> out;
    for (uint32_t y = 0; y < h; ++y) out.emplace_back(reinterpret_cast<const char*>(p.row(y)), w);
    return out;
}

const std::vector<Pt> kDiamondPoints = {{3, 1}, {2, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 4}, {5, 3}, {4, 2}};

// The first fill rule, which the twin keeps, over closed polygons without
// spurs, painted in c: on row y every side with upper end <= y < lower end
// crosses at its exact x; the crossings pair up in order, and a pair paints
// from the left one truncated up to the right one truncated, which is left
// out (one pixel when both truncate alike); a horizontal side paints from
// its first point toward its second, which is left out (a lone point's
// side paints the point).
void paintFirstRule(std::vector<std::string>& img, const std::vector<std::vector<Pt>>& polygons, char c)
{
    const int64_t w = static_cast<int64_t>(img[0].size());
    for (int64_t y = 0; y < static_cast<int64_t>(img.size()); ++y) {
        std::vector<std::pair<int64_t, int64_t>> crossings; // numerator, height
        for (const auto& poly : polygons)
            for (size_t i = 0; i < poly.size(); ++i) {
                Pt a = poly[i], b = poly[(i + 1) % poly.size()];
                if (a.second == b.second) {
                    if (a.second != y) continue;
                    const int64_t step = b.first > a.first ? 1 : -1;
                    img[y][a.first] = c; // a lone point's side is that pixel
                    for (int64_t x = a.first; x != static_cast<int64_t>(b.first); x += step) img[y][x] = c;
                    continue;
                }
                if (a.second > b.second) std::swap(a, b);
                if (y < a.second || y >= b.second) continue;
                const int64_t hgt = int64_t{b.second} - a.second;
                crossings.push_back({int64_t{b.first} * hgt - (int64_t{b.second} - y) * (int64_t{b.first} - a.first), hgt});
            }
        std::vector<int64_t> xs;
        for (const auto& [num, hgt] : crossings) xs.push_back(num / hgt); // numerators are not negative here
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int64_t x = xs[i]; x < std::max(xs[i + 1], xs[i] + 1) && x < w; ++x) img[y][x] = c;
    }
}

// Where no position along an edge or line is a whole number short of its
// ends (axis-aligned sides; slopes of fifths), fixed and float slopes
// truncate alike: the twin paints the float drawing's outlines and the
// first rule's fills, holes (in their own first-rule fill) and islands
// included.
TEST(ContourDrawFix, PaintsTheFloatPixelsWhereNoPositionIsWhole)
{
    const Traced ring = traceRows(Mode::Tree, picture(kRingWithBlob));
    ASSERT_EQ(ring.n, 3u);
    struct Shape {
        const char* name;
        Set set;
        uint32_t w, h;
    };
    Shape shapes[] = {
        {"rectangle", Set({kRectanglePoints}, {{-1, -1, -1, -1}}), 7, 6},
        {"ring, hole and island", Set(ring.contours, ring.hierarchy, ring.holeFlag), 11, 11},
        {"pentagon", Set({{{4, 0}, {9, 4}, {6, 9}, {1, 6}, {3, 1}}}, {{-1, -1, -1, -1}}), 11, 11},
    };
    for (Shape& sh : shapes) {
        EXPECT_EQ(drawFix(sh.set, sh.w, sh.h, 1), draw(sh.set, sh.w, sh.h, 1)) << sh.name;
        std::vector<std::vector<Pt>> all, holes;
        for (size_t i = 0; i < sh.set.counts.size(); ++i) {
            std::vector<Pt> poly;
            for (uint32_t k = 0; k < sh.set.counts[i]; ++k) poly.emplace_back(sh.set.starts[i][2 * k], sh.set.starts[i][2 * k + 1]);
            all.push_back(poly);
            if (sh.set.holeFlag() && sh.set.holes[i]) holes.push_back(poly);
        }
        std::vector<std::string> want(sh.h, std::string(sh.w, '.'));
        paintFirstRule(want, holes, 'o');
        paintFirstRule(want, all, '#');
        EXPECT_EQ(drawFix(sh.set, sh.w, sh.h, 0), want) << sh.name;
    }
    // The records: collinear points merged, the closing edge, slopes unknown.
    INRK_Edges_Fix edges[8];
    std::vector<uint32_t> pts;
    for (const Pt& p : kDiamondPoints) pts.insert(pts.end(), {p.first, p.second});
    ASSERT_EQ(inrkRetrieveEdgesFix(8, pts.data(), edges), 5u);
    const int32_t want[5][4] = {{3, 1, 1, 3}, {1, 3, 3, 5}, {3, 5, 5, 3}, {5, 3, 4, 2}, {4, 2, 3, 1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ((std::array<int32_t, 4>{edges[i].s.x, edges[i].s.y, edges[i].e.x, edges[i].e.y}),
                  (std::array<int32_t, 4>{want[i][0], want[i][1], want[i][2], want[i][3]}))
            << i;
        EXPECT_EQ(edges[i].delta, -1) << i;
    }
    inrkQuicksortEdgesFix(edges, 0, 4, edgeCompareYFix);
    for (int i = 0; i < 4; ++i) EXPECT_LE(edges[i].s.y, edges[i + 1].s.y);
}

// The Newton reciprocal of a power of two converges from below, so slopes
// of 1 and 1/2 come out a hair short: a position that is a whole number
// truncates one pixel toward the start of a line, and a fill edge running
// down to the left lands one pixel left. The diamond's exact first-rule
// pixels are "..##..." on rows 2 and 4 and ".####.." on row 3.
TEST(ContourDrawFix, WholePositionsOnShortSlopesLandOnePixelOver)
{
    Set diamond({kDiamondPoints}, {{-1, -1, -1, -1}});
    // Rows 2 and 4: the left edge (3,1)-(1,3) at x 1, the right edge
    // (5,3)-(3,5) at x 3 on row 4 (float: 2 and 4).
    EXPECT_EQ(drawFix(diamond, 7, 7, 0), (std::vector<std::string>{
                                             ".......",
                                             "...#...",
                                             ".###...",
                                             ".####..",
                                             "..#....",
                                             ".......",
                                             ".......",
                                         }));
    // Each diagonal's second pixel stays in its first one's column (float:
    // (2,2), (2,4), (4,4)).
    EXPECT_EQ(drawFix(diamond, 7, 7, 1), (std::vector<std::string>{
                                             ".......",
                                             "...#...",
                                             "...##..",
                                             ".#...#.",
                                             ".#.#...",
                                             "...#...",
                                             ".......",
                                         }));
    // Slope 1/2 from (0, 0): y = trunc(k/2) falls short at k = 2 (float: row 1).
    Plane p(5, 3, kPadded, 1);
    for (uint32_t y = 0; y < 3; ++y) std::memset(p.row(y), '.', 5);
    inrkDrawLineFix(p.data(), 5, 3, p.stride(), {0, 0}, {4, 2}, 1, '#');
    inrkDrawLineFix(p.data(), 5, 3, p.stride(), {4, 2}, {4, 2}, 1, '#');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.row(0)), 5), "###..");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.row(1)), 5), "...#.");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.row(2)), 5), "....#") << "a zero-length line";
    EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
}

// The twin's sort gives the order of the quicksort that defines it (the
// order of equal keys decides the crossing an open chain leaves unpaired
// on a line): Lomuto's partition of
// left .. right around the last record (those less than it move to the
// front in scan order, it follows them), each part sorted so. Lists as the
// fills hand them on: in order but for the places an ending edge's removal
// gave the last one, for a tail of new edges, for neighbours that crossed;
// and any order, few keys or many, descending, all equal. A sub-range of a
// longer array is sorted, nothing around it moved.
void lomutoSort(std::vector<INRK_Edges_Fix>& a, int64_t left, int64_t right, bool byX)
{
    if (left >= right) return;
    const auto key = [byX](const INRK_Edges_Fix& e) { return byX ? e.s.x : e.s.y; };
    const auto at = [&a](int64_t k) -> INRK_Edges_Fix& { return a[static_cast<size_t>(k)]; };
    const INRK_Edges_Fix pivot = at(right);
    int64_t i = left;
    for (int64_t j = left; j < right; ++j)
        if (key(at(j)) < key(pivot)) std::swap(at(i++), at(j));
    std::swap(at(i), at(right));
    lomutoSort(a, left, i - 1, byX);
    lomutoSort(a, i + 1, right, byX);
}

TEST(ContourDrawFix, SortGivesTheQuicksortsOrderOfEqualKeys)
{
    std::mt19937 rng(61);
    struct Lists {
        const char* name;
        std::function<std::vector<int32_t>(uint32_t)> keys;
    };
    const auto inOrder = [&](uint32_t n, uint32_t range) {
        std::vector<int32_t> k(n);
        for (auto& v : k) v = static_cast<int32_t>(rng() % range);
        std::sort(k.begin(), k.end());
        return k;
    };
    const Lists lists[] = {
        {"ending edges' places taken by the last",
         [&](uint32_t n) {
             std::vector<int32_t> k = inOrder(n + 4, n / 4 + 1);
             for (int e = 0; e < 3 && k.size() > 1; ++e) {
                 const size_t at = rng() % k.size();
                 k[at] = k.back();
                 k.pop_back();
             }
             return k;
         }},
        {"a tail of new edges", [&](uint32_t n) {
             std::vector<int32_t> k = inOrder(n, n / 3 + 1);
             for (uint32_t t = rng() % 4; t > 0; --t) k.push_back(static_cast<int32_t>(rng() % (n / 3 + 1)));
             return k;
         }},
        {"neighbours crossed", [&](uint32_t n) {
             std::vector<int32_t> k = inOrder(n, n / 2 + 1);
             for (int c = 0; c < 3 && n > 1; ++c) {
                 const size_t at = rng() % (n - 1);
                 std::swap(k[at], k[at + 1]);
             }
             return k;
         }},
        {"few keys", [&](uint32_t n) {
             std::vector<int32_t> k(n);
             for (auto& v : k) v = static_cast<int32_t>(rng() % 4);
             return k;
         }},
        {"many keys", [&](uint32_t n) {
             std::vector<int32_t> k(n);
             for (auto& v : k) v = static_cast<int32_t>(rng() % (4 * n));
             return k;
         }},
        {"descending", [&](uint32_t n) {
             std::vector<int32_t> k = inOrder(n, n / 2 + 1);
             std::reverse(k.begin(), k.end());
             return k;
         }},
        {"all equal", [&](uint32_t n) { return std::vector<int32_t>(n, 7); }},
    };
    for (const Lists& l : lists)
        for (uint32_t n : {2u, 3u, 17u, 64u, 300u})
            for (int trial = 0; trial < 20; ++trial)
                for (bool byX : {false, true}) {
                    const std::vector<int32_t> keys = l.keys(n);
                    const size_t before = rng() % 3, after = rng() % 3;
                    std::vector<INRK_Edges_Fix> edges(before + keys.size() + after);
                    for (size_t i = 0; i < edges.size(); ++i) {
                        // The key, and the record's place as its name.
                        const int32_t key = i >= before && i - before < keys.size() ? keys[i - before] : -1;
                        edges[i] = byX ? INRK_Edges_Fix{{key, static_cast<int32_t>(i)}, {0, 0}, -1, 0}
                                       : INRK_Edges_Fix{{static_cast<int32_t>(i), key}, {0, 0}, -1, 0};
                    }
                    std::vector<INRK_Edges_Fix> want = edges;
                    const auto left = static_cast<int32_t>(before);
                    const auto right = static_cast<int32_t>(before + keys.size()) - 1;
                    lomutoSort(want, left, right, byX);
                    inrkQuicksortEdgesFix(edges.data(), left, right, byX ? edgeCompareXFix : edgeCompareYFix);
                    const auto name = [byX](const INRK_Edges_Fix& e) { return byX ? e.s.y : e.s.x; };
                    bool same = true;
                    for (size_t i = 0; i < edges.size(); ++i) same = same && name(edges[i]) == name(want[i]);
                    if (!same) {
                        ADD_FAILURE() << l.name << ", " << n << " keys by " << (byX ? "x" : "y") << ", trial " << trial;
                        return;
                    }
                }
}

// ---- Foreground mask ----------------------------------------------------------------

TEST(ContourMask, StatedResults)
{
    // A blob with a one-pixel hole comes out whole, its hole filled; a
    // short border is dropped by perimScale.
    const Rows rows = picture({
        "..........",
        ".####.....",
        ".#.##.....",
        ".####.....",
        "..........",
        "......##..",
        "..........",
    });
    Plane p = planeOf(rows, kPadded, Plane::kDestination);
    nrkSegmentFGMasku8(p.data(), 10, 7, p.stride(), 0, 3);
    EXPECT_TRUE(p.guardsIntact());
    const std::vector<std::vector<uint8_t>> want = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},         {0, 255, 255, 255, 255, 0, 0, 0, 0, 0},
        {0, 255, 255, 255, 255, 0, 0, 0, 0, 0}, {0, 255, 255, 255, 255, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (uint32_t y = 0; y < 7; ++y) EXPECT_EQ(rowOf(p, y), want[y]) << "row " << y;

    Plane q = planeOf(rows, kPadded, Plane::kDestination);
    nrkSegmentFGMasku8(q.data(), 10, 7, q.stride(), 0, 0);
    EXPECT_EQ(rowOf(q, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 255, 255, 0, 0})) << "perimScale 0 keeps every border";
    Plane r = planeOf(rows, kPadded, Plane::kDestination);
    nrkSegmentFGMasku8(r.data(), 10, 7, r.stride(), 0, 1000);
    EXPECT_EQ(payloadOf(r), std::vector<uint8_t>(70, 0));
}

// Every pixel of a kept blob comes back, with all its border encloses
// (holes, and a blob inside a hole whatever its length); the one-pixel
// frame is cleared; borders shorter than perimScale points go, with what
// they enclose. Padding after the rows is not touched.
TEST(ContourMask, KeptBlobsComeBackWhole)
{
    const std::vector<std::string> mask = {
        "................",
        ".#.......######.",
        ".........#....#.",
        ".#######.#.##.#.",
        ".........#....#.",
        ".........######.",
        "..#####.........",
        "..#####.........",
        "..#####.....##.#",
        "..#####.........",
        "###.............",
    };
    // A lone pixel (1 point), the line (12), the ring (20) with a 2-pixel
    // island, the 5 x 4 block (14), a 2-pixel blob (2); a pixel in the
    // right frame column and three in the bottom row.
    const std::vector<std::string> all = {
        "................",
        ".#.......######.",
        ".........######.",
        ".#######.######.",
        ".........######.",
        ".........######.",
        "..#####.........",
        "..#####.........",
        "..#####.....##..",
        "..#####.........",
        "................",
    };
    std::vector<std::string> long3 = all;
    long3[1][1] = '.';
    long3[8][12] = long3[8][13] = '.';
    // A ring of 20 points around a 3-pixel line of 4: kept, the ring comes
    // back filled, the short line in it included; dropped, both go.
    const std::vector<std::string> nested = {
        "...........", ".#######...", ".#.....#...", ".#.###.#...", ".#.....#...", ".#######...", "...........",
    };
    const std::vector<std::string> none(7, "...........");
    struct Case {
        const std::vector<std::string>* in;
        uint32_t perimScale;
        const std::vector<std::string>* want;
    };
    std::vector<std::string> nestedAll = nested;
    for (uint32_t y = 2; y <= 4; ++y) nestedAll[y].replace(2, 5, "#####");
    const Case cases[] = {{&mask, 0, &all}, {&mask, 3, &long3}, {&nested, 20, &nestedAll}, {&nested, 21, &none}};
    for (const Case& c : cases) {
        const uint32_t w = static_cast<uint32_t>((*c.in)[0].size()), h = static_cast<uint32_t>(c.in->size());
        Plane p = planeOf(picture(*c.in), kPadded, Plane::kDestination);
        nrkSegmentFGMasku8(p.data(), w, h, p.stride(), 0, c.perimScale);
        EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
        for (uint32_t y = 0; y < h; ++y) {
            std::vector<uint8_t> want(w);
            for (uint32_t x = 0; x < w; ++x) want[x] = (*c.want)[y][x] == '#' ? 255 : 0;
            EXPECT_EQ(rowOf(p, y), want) << "perimScale " << c.perimScale << " row " << y;
        }
    }
}

TEST(ContourMask, KeepsEveryBlobBeyond126)
{
    // 2 x 2 blobs on a 3-pixel pitch: 15 x 15 = 225 of them, each given
    // back whole.
    const uint32_t w = 47, h = 47;
    Rows rows(h, std::vector<uint8_t>(w, 0));
    for (uint32_t by = 0; by < 15; ++by)
        for (uint32_t bx = 0; bx < 15; ++bx)
            for (uint32_t k = 0; k < 4; ++k) rows[1 + 3 * by + k / 2][1 + 3 * bx + k % 2] = 1;
    Plane p = planeOf(rows, kPadded, Plane::kDestination);
    nrkSegmentFGMasku8(p.data(), w, h, p.stride(), 0, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const bool blob = x >= 1 && y >= 1 && (x - 1) % 3 < 2 && (y - 1) % 3 < 2 && (x - 1) / 3 < 15 && (y - 1) / 3 < 15;
            ASSERT_EQ(p.row(y)[x], blob ? 255 : 0) << x << "," << y;
        }
}

TEST(ContourMask, RefusedScratchLeavesTheImageUnchanged)
{
    const Rows rows = picture(kRingWithBlob);
    int requests = 0;
    {
        ScratchFault probe;
        Plane p = planeOf(rows, kPadded, Plane::kDestination);
        nrkSegmentFGMasku8(p.data(), 11, 11, p.stride(), 0, 0);
        requests = probe.requests();
        EXPECT_EQ(probe.outstanding(), 0);
    }
    // The small blocks, the point buffer and the floods' work list, all
    // asked for before the image is touched.
    ASSERT_GE(requests, 5);
    for (int i = 0; i < requests; ++i) {
        ScratchFault fault(i);
        LogCapture log;
        Plane p = planeOf(rows, kPadded, Plane::kDestination);
        const std::vector<uint8_t> before = payloadOf(p);
        nrkSegmentFGMasku8(p.data(), 11, 11, p.stride(), 0, 0);
        EXPECT_EQ(payloadOf(p), before) << "request " << i;
        EXPECT_EQ(fault.outstanding(), 0) << "request " << i;
    }
}

#if NORLAK_HAVE_OPENCV

// Random blobs with holes and islands, frame zeroed.
Rows randomBlobs(uint32_t w, uint32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    Rows rows(h, std::vector<uint8_t>(w, 0));
    for (int k = 0; k < 14; ++k) {
        const int cx = static_cast<int>(rng() % w), cy = static_cast<int>(rng() % h), r = 1 + static_cast<int>(rng() % 6);
        const uint8_t v = (k % 3 == 2) ? 0 : 1;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (x > 0 && y > 0 && x + 1 < static_cast<int>(w) && y + 1 < static_cast<int>(h) &&
                    (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    rows[y][x] = v;
    }
    for (int k = 0; k < 30; ++k) rows[1 + rng() % (h - 2)][1 + rng() % (w - 2)] = 1;
    return rows;
}

TEST(ContourTraceOpenCV, PointListsAndRelationsMatch)
{
    const std::pair<Mode, int> modes[] = {{Mode::External, cv::RETR_EXTERNAL},
                                          {Mode::List, cv::RETR_LIST},
                                          {Mode::Ccomp, cv::RETR_CCOMP},
                                          {Mode::Tree, cv::RETR_TREE}};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const uint32_t w = 41, h = 33;
        const Rows rows = randomBlobs(w, h, seed);
        for (auto [mode, cvMode] : modes) {
            SCOPED_TRACE(std::string(nameOf(mode)) + " seed " + std::to_string(seed));
            const Traced t = traceRows(mode, rows);
            cv::Mat img(static_cast<int>(h), static_cast<int>(w), CV_8U);
            for (uint32_t y = 0; y < h; ++y) std::memcpy(img.ptr(static_cast<int>(y)), rows[y].data(), w);
            std::vector<std::vector<cv::Point>> cvContours;
            std::vector<cv::Vec4i> cvHier;
            cv::findContours(img, cvContours, cvHier, cvMode, cv::CHAIN_APPROX_NONE);
            ASSERT_EQ(t.n, cvContours.size());
            // Match by start point; then the point lists are the same.
            std::map<Pt, int> cvIndex;
            for (size_t i = 0; i < cvContours.size(); ++i)
                cvIndex[{static_cast<uint32_t>(cvContours[i][0].x), static_cast<uint32_t>(cvContours[i][0].y)}] = static_cast<int>(i);
            std::vector<int> toCv(t.n);
            for (uint32_t i = 0; i < t.n; ++i) {
                const auto it = cvIndex.find(t.contours[i][0]);
                ASSERT_NE(it, cvIndex.end()) << "contour " << i;
                toCv[i] = it->second;
                const auto& c = cvContours[it->second];
                ASSERT_EQ(t.contours[i].size(), c.size()) << "contour " << i;
                for (size_t k = 0; k < c.size(); ++k)
                    ASSERT_EQ(t.contours[i][k], Pt(static_cast<uint32_t>(c[k].x), static_cast<uint32_t>(c[k].y))) << "contour " << i << " point " << k;
            }
            if (mode == Mode::List || mode == Mode::External) continue;
            // Parents and first-child sets as relations.
            for (uint32_t i = 0; i < t.n; ++i) {
                const int parent = t.hierarchy[i][3];
                const int cvParent = cvHier[toCv[i]][3];
                EXPECT_EQ(parent < 0 ? -1 : toCv[parent], cvParent) << "parent of " << i;
                EXPECT_EQ(t.holeFlag[i] != 0, parent >= 0 && (mode == Mode::Ccomp || t.holeFlag[parent] == 0)) << i;
            }
        }
    }
}

// The mask against OpenCV's outermost borders of at least perimScale
// points drawn filled (border pixels included).
TEST(ContourMaskOpenCV, FilledOuterBordersOfRandomMasks)
{
    const uint32_t w = 41, h = 33;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Rows rows = randomBlobs(w, h, seed);
        // Speckle: lone pixels, short lines and spurs among the blobs.
        std::mt19937 rng(seed);
        for (int k = 0; k < 120; ++k) rows[1 + rng() % (h - 2)][1 + rng() % (w - 2)] = 1;
        cv::Mat img(static_cast<int>(h), static_cast<int>(w), CV_8U);
        for (uint32_t y = 0; y < h; ++y) std::memcpy(img.ptr(static_cast<int>(y)), rows[y].data(), w);
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(img, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        for (uint32_t perimScale : {0u, 9u}) {
            cv::Mat want = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), CV_8U);
            for (size_t i = 0; i < contours.size(); ++i)
                if (contours[i].size() >= perimScale)
                    cv::drawContours(want, contours, static_cast<int>(i), cv::Scalar(255), cv::FILLED, cv::LINE_8);
            Plane p = planeOf(rows, kPadded, Plane::kDestination);
            nrkSegmentFGMasku8(p.data(), w, h, p.stride(), 0, perimScale);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(p.row(y)[x], want.at<uint8_t>(static_cast<int>(y), static_cast<int>(x)))
                        << "seed " << seed << " perimScale " << perimScale << " at " << x << "," << y;
        }
    }
}

// A coins-like scene: bright discs with darker flecks on a textured
// background, thresholded at 110: ragged blobs with holes, islands in them,
// specks and one-pixel spurs.
Rows coinsLike(uint32_t w, uint32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<int> grey(size_t{w} * h);
    for (int& v : grey) v = 60 + static_cast<int>(rng() % 40);
    for (int k = 0; k < 9; ++k) {
        const int cx = 8 + static_cast<int>(rng() % (w - 16)), cy = 8 + static_cast<int>(rng() % (h - 16));
        const int r = 4 + static_cast<int>(rng() % 9);
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (x >= 0 && y >= 0 && x < static_cast<int>(w) && y < static_cast<int>(h) &&
                    (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    grey[size_t(y) * w + x] = rng() % 19 == 0 ? 90 : 130 + static_cast<int>(rng() % 90);
    }
    for (int k = 0; k < 25; ++k) grey[rng() % grey.size()] = 200;
    Rows rows(h, std::vector<uint8_t>(w));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) rows[y][x] = grey[size_t{y} * w + x] > 110;
    return rows;
}

// A traced set (both nesting modes) drawn filled with its hierarchy paints
// in the colour exactly what cv::drawContours(FILLED, LINE_8) paints with
// the same contours and hierarchy, and in the hole colour exactly the
// other pixels strictly inside a hole border (cv::pointPolygonTest). Random
// blobs with holes, islands and specks, coins-like scenes, and hand sets
// with points on every edge of the image. C and NEON.
TEST(ContourDrawOpenCV, FilledTracedSetsMatchDrawContours)
{
    struct Scene {
        std::string name;
        Rows rows;
    };
    std::vector<Scene> scenes;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Rows rows = randomBlobs(41, 33, seed);
        std::mt19937 rng(seed);
        for (int k = 0; k < 60; ++k) rows[1 + rng() % 31][1 + rng() % 39] = 1;
        scenes.push_back({"blobs " + std::to_string(seed), rows});
    }
    for (uint32_t seed = 1; seed <= 3; ++seed) scenes.push_back({"coins-like " + std::to_string(seed), coinsLike(96, 72, seed)});
    const auto check = [](const std::string& name, uint32_t w, uint32_t h, const std::vector<std::vector<Pt>>& contours,
                          const std::vector<Hier>& hierarchy, const std::vector<uint32_t>& holeFlag) -> uint32_t {
        std::vector<std::vector<cv::Point>> cvContours;
        for (const auto& c : contours) {
            cvContours.emplace_back();
            for (const Pt& p : c) cvContours.back().emplace_back(static_cast<int>(p.first), static_cast<int>(p.second));
        }
        std::vector<cv::Vec4i> cvHier;
        for (const Hier& r : hierarchy) cvHier.emplace_back(r[0], r[1], r[2], r[3]);
        cv::Mat filled = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), CV_8U);
        cv::drawContours(filled, cvContours, -1, cv::Scalar(1), cv::FILLED, cv::LINE_8, cvHier);
        std::vector<std::string> want(h, std::string(w, '.'));
        uint32_t nFilled = 0, nHole = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const cv::Point2f p(static_cast<float>(x), static_cast<float>(y));
                if (filled.at<uint8_t>(static_cast<int>(y), static_cast<int>(x))) {
                    want[y][x] = '#';
                    ++nFilled;
                    continue;
                }
                for (size_t i = 0; i < contours.size(); ++i)
                    if (holeFlag[i] && cv::pointPolygonTest(cvContours[i], p, false) > 0) {
                        want[y][x] = 'o';
                        ++nHole;
                        break;
                    }
            }
        EXPECT_GT(nFilled, 0u) << name;
        Set s(contours, hierarchy, holeFlag);
        forEachBinding([&](Binding) {
            const std::vector<std::string> ours = drawForms(s, w, h, 0);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(ours[y][x], want[y][x]) << name << " at " << x << "," << y;
        });
        return nHole;
    };
    uint32_t holePixels = 0;
    for (const Scene& sc : scenes) {
        const uint32_t w = static_cast<uint32_t>(sc.rows[0].size()), h = static_cast<uint32_t>(sc.rows.size());
        for (Mode mode : {Mode::Ccomp, Mode::Tree}) {
            const Traced t = traceRows(mode, sc.rows, 126, 16384);
            ASSERT_GT(t.n, 1u) << sc.name;
            ASSERT_LT(t.n, 126u) << sc.name << ": a set cut by the count";
            holePixels += check(sc.name + ", " + nameOf(mode), w, h, t.contours, t.hierarchy, t.holeFlag);
        }
    }
    EXPECT_GT(holePixels, 0u) << "no scene had a hole";
    // Points on the image's first and last rows and columns (sides at
    // multiples of 45 degrees, where OpenCV's lines are the points on
    // them): the frame with a hole inside it, a hexagon on every edge.
    const uint32_t w = 12, h = 9;
    check("frame", w, h, {{{0, 0}, {0, 8}, {11, 8}, {11, 0}, {1, 0}}, {{1, 1}, {1, 7}, {10, 7}, {10, 1}, {2, 1}}},
          {{-1, -1, 1, -1}, {-1, -1, -1, 0}}, {0, 1});
    check("hexagon", w, h, {{{0, 4}, {4, 0}, {11, 0}, {11, 8}, {8, 8}, {4, 4}, {1, 4}}}, {{-1, -1, -1, -1}}, {0});
}

// Sets made by OpenCV's findContours (RETR_CCOMP and RETR_TREE, every
// point or corners only), holes flagged by depth, fill as the binary image
// they were traced from: foreground in the colour, background that no path
// of 4-neighbours joins to the frame in the hole colour, the rest
// untouched. RETR_CCOMP lists an outer border inside a hole on the top
// level, often before the border around the hole; corners-only contours
// end on a corner, not next to their first point. Outlined, every point of
// a contour of every point takes the colour. Coins-like scenes and targets
// (rings around rings around dots), all three forms, C and NEON.
TEST(ContourDrawOpenCV, PeerSetsFillAsTheirPicture)
{
    struct Scene {
        std::string name;
        Rows rows;
    };
    std::vector<Scene> scenes;
    for (uint32_t seed = 1; seed <= 4; ++seed) scenes.push_back({"coins-like " + std::to_string(seed), coinsLike(96, 72, seed)});
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        std::mt19937 rng(seed);
        Rows rows(64, std::vector<uint8_t>(80, 0));
        for (int k = 0; k < 4; ++k) {
            const int cx = 14 + static_cast<int>(rng() % 52), cy = 14 + static_cast<int>(rng() % 36);
            const int rings = 1 + static_cast<int>(rng() % 4);
            for (int y = 1; y < 63; ++y)
                for (int x = 1; x < 79; ++x) {
                    const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    for (int r = 0; r < rings; ++r)
                        if (d <= (3 * r + 1) * (3 * r + 1) && d > (3 * r) * (3 * r) - (r == 0)) rows[y][x] = 1;
                }
        }
        scenes.push_back({"targets " + std::to_string(seed), rows});
    }
    uint32_t islandsFirst = 0, openContours = 0;
    for (Scene& sc : scenes) {
        const uint32_t w = static_cast<uint32_t>(sc.rows[0].size()), h = static_cast<uint32_t>(sc.rows.size());
        for (uint32_t x = 0; x < w; ++x) sc.rows[0][x] = sc.rows[h - 1][x] = 0;
        for (uint32_t y = 0; y < h; ++y) sc.rows[y][0] = sc.rows[y][w - 1] = 0;
        // The picture: background joined to the frame stays '.'.
        std::vector<std::string> want(h, std::string(w, 'o'));
        std::vector<std::pair<uint32_t, uint32_t>> stack;
        const auto reach = [&](uint32_t x, uint32_t y) {
            if (x < w && y < h && !sc.rows[y][x] && want[y][x] == 'o') {
                want[y][x] = '.';
                stack.emplace_back(x, y);
            }
        };
        for (uint32_t x = 0; x < w; ++x) reach(x, 0);
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
        }
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (sc.rows[y][x]) want[y][x] = '#';
        cv::Mat img(static_cast<int>(h), static_cast<int>(w), CV_8U);
        for (uint32_t y = 0; y < h; ++y) std::memcpy(img.ptr(static_cast<int>(y)), sc.rows[y].data(), w);
        for (const auto& [mode, modeName] : {std::pair{cv::RETR_CCOMP, "RETR_CCOMP"}, {cv::RETR_TREE, "RETR_TREE"}})
            for (const auto& [approx, approxName] :
                 {std::pair{cv::CHAIN_APPROX_NONE, "every point"}, {cv::CHAIN_APPROX_SIMPLE, "corners only"}}) {
                std::vector<std::vector<cv::Point>> cvContours;
                std::vector<cv::Vec4i> cvHier;
                cv::findContours(img, cvContours, cvHier, mode, approx);
                ASSERT_GT(cvContours.size(), 1u) << sc.name;
                std::vector<std::vector<Pt>> contours;
                std::vector<Hier> hier;
                std::vector<uint32_t> holeFlag;
                for (size_t i = 0; i < cvContours.size(); ++i) {
                    contours.emplace_back();
                    for (const cv::Point& p : cvContours[i]) contours.back().emplace_back(p.x, p.y);
                    const Pt a = contours.back().front(), b = contours.back().back();
                    openContours += std::max(a.first, b.first) - std::min(a.first, b.first) > 1 ||
                                    std::max(a.second, b.second) - std::min(a.second, b.second) > 1;
                    hier.push_back({cvHier[i][0], cvHier[i][1], cvHier[i][2], cvHier[i][3]});
                    uint32_t depth = 0;
                    for (int p = cvHier[i][3]; p >= 0; p = cvHier[p][3]) ++depth;
                    holeFlag.push_back(depth % 2);
                }
                // A top-level contour inside a hole whose outer border the
                // chain lists after it.
                std::vector<int> place(cvContours.size(), -1);
                int listed = 0;
                for (int top = 0; top >= 0; top = cvHier[top][0]) place[top] = listed++;
                for (int top = 0; top >= 0; top = cvHier[top][0])
                    for (size_t j = 0; j < cvContours.size(); ++j)
                        if (holeFlag[j] && place[cvHier[j][3]] > place[top] &&
                            cv::pointPolygonTest(cvContours[j], cvContours[top][0], false) > 0)
                            ++islandsFirst;
                Set s(contours, hier, holeFlag);
                const std::string name = sc.name + ", " + modeName + ", " + approxName;
                forEachBinding([&](Binding b) {
                    EXPECT_EQ(drawForms(s, w, h, 0), want) << name << ", " << nameOf(b);
                    if (approx != cv::CHAIN_APPROX_NONE) return;
                    const std::vector<std::string> outline = draw(s, w, h, 1);
                    for (const auto& c : contours)
                        for (const Pt& p : c)
                            ASSERT_EQ(outline[p.second][p.first], '#') << name << " at " << p.first << "," << p.second;
                });
            }
    }
    EXPECT_GT(islandsFirst, 0u) << "no scene listed an island before the ring around it";
    EXPECT_GT(openContours, 0u) << "no corners-only contour ended away from its first point";
}

TEST(ContourDrawOpenCV, OutlineOfTracedContours)
{
    const uint32_t w = 41, h = 33;
    const Rows rows = randomBlobs(w, h, 9);
    const Traced t = traceRows(Mode::Tree, rows);
    ASSERT_GT(t.n, 2u);
    // Draw each contour alone (its own top-level row) and compare with
    // OpenCV's one-pixel outline of the same points.
    for (uint32_t i = 0; i < t.n; ++i) {
        const auto& pts = t.contours[i];
        // Closed and spur-free: no point listed twice.
        std::map<Pt, int> seen;
        bool spur = false;
        for (const Pt& p : pts) spur |= seen[p]++ > 0;
        if (spur) continue;
        Set s({pts}, {{-1, -1, -1, -1}});
        const std::vector<std::string> ours = draw(s, w, h, 1);
        cv::Mat img = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), CV_8U);
        std::vector<std::vector<cv::Point>> one(1);
        for (const Pt& p : pts) one[0].emplace_back(static_cast<int>(p.first), static_cast<int>(p.second));
        cv::drawContours(img, one, 0, cv::Scalar(1), 1, cv::LINE_8);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(ours[y][x] == '#', img.at<uint8_t>(static_cast<int>(y), static_cast<int>(x)) == 1) << "contour " << i << " at " << x << "," << y;
    }
}

#endif

} // namespace
