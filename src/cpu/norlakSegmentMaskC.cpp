// Drawing a contour set (outlines or filled with holes in a hole colour)
// into one-channel, interleaved RGB and planar RGB images, and the
// foreground-mask clean-up that traces a mask's outer borders and repaints
// it as the filled union of the long ones.
//
// Contours become edges with collinear points merged (a reversal along the
// line shortens the current edge, so the tips of one-pixel spurs are not
// drawn) and a closing edge when the last point touches the first. Lines
// leave out their end point; the fill is even-odd over all edges of a
// contour and its descendants, one active edge list per scan line, with x
// recomputed from the lower end each row from a single-precision slope.
//
// What the drawing does with contour sets it was not made for:
// - Only pixels inside the image are written; coordinates are carried in 64
//   bits, and lines and spans are clipped to the image before they are
//   walked (same pixels inside the image as an unclipped walk).
// - A NULL hierarchy draws nothing. Every walk along the links (the
//   top-level chain, and each contour's subtree) visits at most
//   pointBufferSize / 2 contours and only indices below that, since every
//   contour of a set holds at least one point of the buffer; a cycle in the
//   links ends there. Subtrees deeper than kMaxDepth levels are cut (a traced
//   set nests at most 126 deep).
// - A contour whose points do not lie inside pointBuffer, or that has none,
//   gives no edges.
// - The edge buffer of a top-level contour holds exactly the edges its
//   subtree can give (at most one per point); when it cannot be obtained
//   that contour is not drawn and drawing goes on with the next.
// - The slope of an active edge is computed once, flagged apart from its
//   value: a slope of exactly -1 is a slope like any other.
// - The edge sorts recurse on the smaller part and loop on the larger
//   (same order as any quicksort with the same partitions).
//
// The mask function traces with capacity for every outer border the image
// can hold (one per 2x2 block of its interior), so no blob is dropped; it
// counts its buffers in 64 bits and refuses (as a scratch refusal) what a
// 32-bit request cannot hold; it leaves the image unchanged on every
// failure, a tracing call that could not run included; and it clears only
// the pixels of each row, never the padding after them.
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakResample.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

using nrk::resample::ScratchBlock;

constexpr const char* kModule = "src/cpu/norlakSegmentMaskC";
constexpr uint32_t kMaxDepth = 1024;

void scratchRefused(int line, const char* text)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", kModule, line, text);
}

using Colour = std::array<uint8_t, 3>;

// ---- Pixel layouts ------------------------------------------------------------------

// Runs of pixels [x0, x0 + n) of one row, already inside the image.
struct Gray {
    static void put(uint8_t* row, size_t, int64_t x0, int64_t n, const Colour& c)
    {
        std::memset(row + x0, c[0], static_cast<size_t>(n));
    }
};
struct Interleaved {
    static void put(uint8_t* row, size_t, int64_t x0, int64_t n, const Colour& c)
    {
        uint8_t* p = row + 3 * x0;
        for (int64_t i = 0; i < n; ++i, p += 3) {
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
};
struct Planar {
    static void put(uint8_t* row, size_t plane, int64_t x0, int64_t n, const Colour& c)
    {
        for (size_t k = 0; k < 3; ++k) std::memset(row + k * plane + x0, c[k], static_cast<size_t>(n));
    }
};

template <class L>
struct Canvas {
    uint8_t* base;
    int64_t width, height;
    size_t pitch; // bytes from row to row
    size_t plane; // bytes from plane to plane (planar)

    // Pixels [from, to) of row y, clipped to the image.
    void span(int64_t y, int64_t from, int64_t to, const Colour& c) const
    {
        if (y < 0 || y >= height) return;
        from = std::max<int64_t>(from, 0);
        to = std::min(to, width);
        if (from < to) L::put(base + static_cast<size_t>(y) * pitch, plane, from, to - from, c);
    }
    void pixel(int64_t x, int64_t y, const Colour& c) const { span(y, x, x + 1, c); }
};

// Line from s to e without its end point (a zero-length line writes s):
// the major coordinate steps by one, the minor one is the start plus the
// double-precision slope times the step, truncated. Only steps whose major
// coordinate lies inside the image are walked.
template <class L>
void drawLine(const Canvas<L>& cv, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Colour& c)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) {
        cv.pixel(x0, y0, c);
        return;
    }
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx > ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t start = xMajor ? x0 : y0, other = xMajor ? y0 : x0;
    const int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t limit = xMajor ? cv.width : cv.height;
    const double slope = static_cast<double>(xMajor ? dy : dx) / static_cast<double>(major);
    // Steps k with 0 <= start + k * step < limit.
    int64_t kLo = 0, kHi = major - 1;
    if (step > 0) {
        kLo = std::max<int64_t>(kLo, -start);
        kHi = std::min(kHi, limit - 1 - start);
    } else {
        kLo = std::max<int64_t>(kLo, start - (limit - 1));
        kHi = std::min(kHi, start);
    }
    for (int64_t k = kLo; k <= kHi; ++k) {
        const int64_t m = start + k * step;
        const int64_t n = other + static_cast<int64_t>(static_cast<double>(k) * slope);
        if (xMajor)
            cv.pixel(m, n, c);
        else
            cv.pixel(n, m, c);
    }
}

// ---- Edges ---------------------------------------------------------------------------

struct Point {
    int64_t x, y;
};
struct Edge {
    Point s, e;
};
// An edge crossing the current scan line: x on that line, the slope once known.
struct Active {
    Edge edge;
    int64_t x;
    float delta;
    bool hasDelta;
};

// (y1-y0)(x2-x0) == (y2-y0)(x1-x0) in wrapping 32-bit arithmetic.
bool collinear(const Point& a, const Point& b, const Point& p)
{
    const auto u = [](int64_t v) { return static_cast<uint32_t>(v); };
    return u(b.y - a.y) * u(p.x - a.x) == u(p.y - a.y) * u(b.x - a.x);
}

// Edges of n >= 1 points (x, y pairs) into out; at most n.
uint32_t retrieveEdges(uint32_t n, const uint32_t* pts, Edge* out)
{
    const auto at = [pts](uint32_t i) { return Point{pts[2 * size_t{i}], pts[2 * size_t{i} + 1]}; };
    const Point first = at(0);
    if (n == 1) {
        out[0] = {first, first};
        return 1;
    }
    uint32_t count = 0;
    Edge cur{first, at(1)};
    for (uint32_t i = 2; i < n; ++i) {
        const Point p = at(i);
        if (!collinear(cur.s, cur.e, p)) {
            out[count++] = cur;
            cur.s = cur.e;
        }
        cur.e = p;
    }
    out[count++] = cur;
    const Point last = at(n - 1);
    if (std::abs(last.x - first.x) <= 1 && std::abs(last.y - first.y) <= 1) out[count++] = {last, first};
    return count;
}

// Quicksort with the last element as pivot and a Lomuto partition (the
// order of equal keys is that of this exact procedure).
template <class T, class Less>
void quicksort(T* a, int64_t left, int64_t right, Less less)
{
    while (left < right) {
        const T pivot = a[right];
        int64_t i = left;
        for (int64_t j = left; j < right; ++j)
            if (less(a[j], pivot)) std::swap(a[i++], a[j]);
        std::swap(a[i], a[right]);
        if (i - left < right - i) {
            quicksort(a, left, i - 1, less);
            left = i + 1;
        } else {
            quicksort(a, i + 1, right, less);
            right = i - 1;
        }
    }
}

// Float to integer truncating toward zero, held within +-2^62 so that the
// clipping arithmetic cannot overflow.
int64_t truncated(float f)
{
    constexpr float kBound = 4611686018427387904.0f; // 2^62
    if (f >= kBound) return int64_t{1} << 62;
    if (f <= -kBound) return -(int64_t{1} << 62);
    return static_cast<int64_t>(f);
}

// Even-odd scan-line fill of n edges, reordered in place (upper end first,
// sorted by it); activeLine is the line reported when the active list
// cannot be obtained.
template <class L>
void fillEdges(const Canvas<L>& cv, Edge* edges, uint32_t n, const Colour& c, int activeLine)
{
    if (n < 2) return;
    int64_t yEnd = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (edges[i].s.y > edges[i].e.y) std::swap(edges[i].s, edges[i].e);
        yEnd = std::max(yEnd, edges[i].e.y);
    }
    quicksort(edges, 0, int64_t{n} - 1, [](const Edge& a, const Edge& b) { return a.s.y < b.s.y; });
    ScratchBlock block;
    if (!block.obtainUnaligned(uint64_t{n} * sizeof(Active))) {
        scratchRefused(activeLine, "activeEdges");
        return;
    }
    Active* active = block.as<Active>();
    uint32_t nActive = 0, next = 0;
    // Rows below the image write nothing and change nothing above them.
    yEnd = std::min(yEnd, cv.height - 1);
    for (int64_t y = edges[0].s.y; y <= yEnd; ++y) {
        for (; next < n && edges[next].s.y <= y; ++next) active[nActive++] = {edges[next], edges[next].s.x, 0.0f, false};
        for (uint32_t i = 0; i < nActive;) {
            Active& a = active[i];
            if (a.edge.e.y != y) {
                ++i;
                continue;
            }
            if (a.edge.s.y == y) drawLine(cv, a.x, y, a.edge.e.x, y, c);
            a = active[--nActive];
        }
        quicksort(active, 0, int64_t{nActive} - 1, [](const Active& a, const Active& b) { return a.x < b.x; });
        for (uint32_t i = 0; i + 1 < nActive; i += 2) {
            const int64_t from = active[i].x, to = active[i + 1].x;
            cv.span(y, from, std::max(to, from + 1), c);
            for (uint32_t k = i; k < i + 2; ++k) {
                Active& a = active[k];
                if (!a.hasDelta) {
                    a.delta = static_cast<float>(a.edge.e.x - a.x) / static_cast<float>(a.edge.e.y - a.edge.s.y);
                    a.hasDelta = true;
                }
                a.x = truncated(static_cast<float>(a.edge.e.x) -
                                static_cast<float>(a.edge.e.y - y - 1) * a.delta);
            }
        }
    }
}

template <class L>
void drawEdges(const Canvas<L>& cv, const Edge* edges, uint32_t n, const Colour& c)
{
    for (uint32_t i = 0; i < n; ++i) drawLine(cv, edges[i].s.x, edges[i].s.y, edges[i].e.x, edges[i].e.y, c);
}

// ---- Contour sets --------------------------------------------------------------------

struct ContourSet {
    const uint32_t* holeFlag;
    const uint32_t* numContourPoints;
    const uint32_t** contourStartPoints;
    uint32_t pointBufferSize;
    const uint32_t* pointBuffer;
    int32_t (*hierarchy)[4];

    // Contours of a consistent set number at most pointBufferSize / 2.
    uint32_t limit() const { return pointBufferSize / 2; }
    bool indexed(int32_t i) const { return i >= 0 && static_cast<uint32_t>(i) < limit(); }

    // The points of contour i when they lie inside the buffer, else none.
    uint32_t pointsOf(int32_t i, const uint32_t*& pts) const
    {
        pts = contourStartPoints[i];
        const uint32_t n = numContourPoints[i];
        const uintptr_t offset = reinterpret_cast<uintptr_t>(pts) - reinterpret_cast<uintptr_t>(pointBuffer);
        if (n == 0 || offset % sizeof(uint32_t) != 0) return 0;
        const uint64_t first = offset / sizeof(uint32_t);
        if (first >= pointBufferSize || 2 * uint64_t{n} > pointBufferSize - first) return 0;
        return n;
    }

    // Visits contour `top` and, depth first, its descendants (children of a
    // contour are its first child and that child's next links), as
    // visit(index, level); at most limit() visits.
    template <class Visit>
    void walkSubtree(int32_t top, Visit visit) const
    {
        std::array<int32_t, kMaxDepth> resume; // where each open level goes on
        uint32_t depth = 0, budget = limit();
        int32_t cur = top;
        for (;;) {
            if (indexed(cur) && contourStartPoints[cur] != nullptr && budget > 0) {
                --budget;
                visit(cur, depth);
                const int32_t sibling = depth == 0 ? -1 : hierarchy[cur][0];
                if (depth < kMaxDepth) {
                    resume[depth++] = sibling;
                    cur = hierarchy[cur][2];
                } else {
                    cur = sibling;
                }
                continue;
            }
            if (depth == 0) return;
            cur = resume[--depth];
        }
    }
};

// Collects the edges of contour `top` and its descendants into edges (holes
// filled in the hole colour as they are met); returns their number.
template <class L>
uint32_t collectEdges(const Canvas<L>& cv, const ContourSet& set, int32_t top, Edge* edges, const Colour& holeColour,
                      int activeLine)
{
    uint32_t count = 0;
    set.walkSubtree(top, [&](int32_t i, uint32_t) {
        const uint32_t* pts;
        const uint32_t n = set.pointsOf(i, pts);
        if (n == 0) return;
        const uint32_t made = retrieveEdges(n, pts, edges + count);
        if (set.holeFlag && set.holeFlag[i]) fillEdges(cv, edges + count, made, holeColour, activeLine);
        count += made;
    });
    return count;
}

template <class L>
void drawContours(const Canvas<L>& cv, uint32_t nContours, const ContourSet& set, int32_t thickness,
                  const Colour& colour, const Colour& holeColour, int activeLine)
{
    if (nContours == 0 || set.hierarchy == nullptr) return;
    uint32_t budget = set.limit();
    for (int32_t top = 0; set.indexed(top) && budget > 0; top = set.hierarchy[top][0], --budget) {
        // One edge at most per point of every contour of the subtree.
        uint64_t points = 0;
        set.walkSubtree(top, [&](int32_t i, uint32_t) {
            const uint32_t* pts;
            points += set.pointsOf(i, pts);
        });
        if (points == 0) continue;
        ScratchBlock block;
        if (!block.obtainUnaligned(points * sizeof(Edge))) {
            scratchRefused(__LINE__, "edgeBuffer");
            continue;
        }
        Edge* edges = block.as<Edge>();
        const uint32_t n = collectEdges(cv, set, top, edges, holeColour, activeLine);
        if (thickness != 0)
            drawEdges(cv, edges, n, colour);
        else
            fillEdges(cv, edges, n, colour, activeLine);
    }
}

} // namespace

void nrkDrawContouru8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t nContours,
                       const uint32_t* holeFlag, const uint32_t* numContourPoints,
                       const uint32_t** contourStartPoints, uint32_t pointBufferSize, const uint32_t* pointBuffer,
                       int32_t (*hierarchy)[4], uint32_t, int32_t thickness, uint8_t color, uint8_t hole_color)
{
    const Canvas<Gray> cv{src, srcWidth, srcHeight, srcStride, 0};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {color, color, color}, {hole_color, hole_color, hole_color}, 592);
}

// Rows are 3 x (srcStride / 3) bytes apart.
void nrkDrawContourInterleavedu8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t nContours, const uint32_t* holeFlag, const uint32_t* numContourPoints,
                                  const uint32_t** contourStartPoints, uint32_t pointBufferSize,
                                  const uint32_t* pointBuffer, int32_t (*hierarchy)[4], uint32_t, int32_t thickness,
                                  uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR,
                                  uint8_t hole_colorG, uint8_t hole_colorB)
{
    const Canvas<Interleaved> cv{src, srcWidth, srcHeight, size_t{srcStride / 3} * 3, 0};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {colorR, colorG, colorB}, {hole_colorR, hole_colorG, hole_colorB},
                 848);
}

// Planes R, G, B of srcHeight rows each, one after the other.
void nrkDrawContourPlanaru8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t nContours, const uint32_t* holeFlag, const uint32_t* numContourPoints,
                             const uint32_t** contourStartPoints, uint32_t pointBufferSize,
                             const uint32_t* pointBuffer, int32_t (*hierarchy)[4], uint32_t, int32_t thickness,
                             uint8_t colorR, uint8_t colorG, uint8_t colorB, uint8_t hole_colorR, uint8_t hole_colorG,
                             uint8_t hole_colorB)
{
    const Canvas<Planar> cv{src, srcWidth, srcHeight, srcStride, size_t{srcHeight} * srcStride};
    const ContourSet set{holeFlag, numContourPoints, contourStartPoints, pointBufferSize, pointBuffer, hierarchy};
    drawContours(cv, nContours, set, thickness, {colorR, colorG, colorB}, {hole_colorR, hole_colorG, hole_colorB},
                 957);
}

// ---- Foreground mask -----------------------------------------------------------------

namespace {

// Outer borders of distinct 8-connected blobs cannot share a 2x2 block of
// the image's interior.
uint64_t maxOuterBorders(uint32_t w, uint32_t h)
{
    if (w <= 2 || h <= 2) return 1;
    return (uint64_t{w - 2} + 1) / 2 * ((uint64_t{h - 2} + 1) / 2);
}

} // namespace

void nrkSegmentFGMasku8C(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t,
                         uint32_t perimScale)
{
    const uint64_t capacity = maxOuterBorders(srcWidth, srcHeight);
    ScratchBlock counts, starts, newCounts, newStarts, hier, newHier;
    const bool small = counts.obtainUnaligned(capacity * sizeof(uint32_t)) &
                       starts.obtainUnaligned(capacity * sizeof(uint32_t*)) &
                       newCounts.obtainUnaligned(capacity * sizeof(uint32_t)) &
                       newStarts.obtainUnaligned(capacity * sizeof(uint32_t*)) &
                       hier.obtainUnaligned(capacity * 4 * sizeof(int32_t)) &
                       newHier.obtainUnaligned(capacity * 4 * sizeof(int32_t));
    if (!small || capacity > UINT32_MAX) {
        scratchRefused(1636, "numContourPoints && contourStartPoints && newNumContourPoints && newContourStartPoints "
                             "&& hierarchy && newHierarchy");
        return;
    }
    std::memset(counts.as(), 0, capacity * sizeof(uint32_t));
    std::memset(starts.as(), 0, capacity * sizeof(uint32_t*));
    std::memset(newCounts.as(), 0, capacity * sizeof(uint32_t));
    std::memset(newStarts.as(), 0, capacity * sizeof(uint32_t*));
    std::memset(hier.as(), 0, capacity * 4 * sizeof(int32_t));
    std::memset(newHier.as(), 0, capacity * 4 * sizeof(int32_t));

    // Up to four visits of every pixel.
    const uint64_t values = uint64_t{srcWidth} * srcHeight * 8;
    ScratchBlock pointBlock, newPointBlock;
    if (values > UINT32_MAX || !pointBlock.obtainUnaligned(values * sizeof(uint32_t))) {
        scratchRefused(1652, "pointBuffer");
        return;
    }
    void* handle = nrkFindContoursAllocate(srcStride);
    if (!newPointBlock.obtainUnaligned(values * sizeof(uint32_t))) {
        scratchRefused(1661, "newPointBuffer");
        if (handle) nrkFindContoursDelete(handle);
        return;
    }

    const uint32_t pointBufferSize = static_cast<uint32_t>(values);
    auto* traced = hier.as<int32_t[4]>();
    auto* kept = newHier.as<int32_t[4]>();
    // Left as it is by a tracing call that did not run.
    constexpr uint32_t kNotTraced = UINT32_MAX;
    uint32_t numContours = kNotTraced;
    nrkFindContoursExternalu8(src, srcWidth, srcHeight, srcStride, static_cast<uint32_t>(capacity), &numContours,
                              counts.as<uint32_t>(), starts.as<uint32_t*>(), pointBlock.as<uint32_t>(),
                              pointBufferSize, traced, handle);
    if (numContours != kNotTraced) {
        uint32_t* newPoints = newPointBlock.as<uint32_t>();
        uint32_t* keptCounts = newCounts.as<uint32_t>();
        const uint32_t** keptStarts = newStarts.as<const uint32_t*>();
        uint32_t nKept = 0;
        size_t used = 0;
        int32_t cur = 0;
        for (uint32_t steps = 0; cur >= 0 && static_cast<uint32_t>(cur) < numContours && steps < numContours;
             ++steps, cur = traced[cur][0]) {
            const uint32_t n = counts.as<uint32_t>()[cur];
            if (n < perimScale) continue;
            std::memcpy(newPoints + used, starts.as<uint32_t*>()[cur], 2 * size_t{n} * sizeof(uint32_t));
            keptCounts[nKept] = n;
            keptStarts[nKept] = newPoints + used;
            kept[nKept][0] = -1;
            kept[nKept][1] = nKept == 0 ? -1 : static_cast<int32_t>(nKept - 1);
            kept[nKept][2] = -1;
            kept[nKept][3] = -1;
            if (nKept > 0) kept[nKept - 1][0] = static_cast<int32_t>(nKept);
            ++nKept;
            used += 2 * size_t{n};
        }
        for (uint32_t y = 0; y < srcHeight; ++y) std::memset(src + size_t{y} * srcStride, 0, srcWidth);
        nrkDrawContouru8C(src, srcWidth, srcHeight, srcStride, nKept, nullptr, keptCounts, keptStarts,
                          pointBufferSize, newPoints, kept, 2, 0, 255, 0);
    }
    nrkFindContoursDelete(handle);
}
