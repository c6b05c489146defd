// Convex fill, point-in-polygon test and convex hull: the fill's portable
// and NEON members against each other on awkward geometries and pixel
// sizes, hand-walked fills (edge rounding, clipping at the right and
// bottom, vertices beyond 2^31 and at 2^32 - 1, wide edges), the point test's stated cases,
// the hull's stated cases and refusals, and OpenCV's fillConvexPoly,
// pointPolygonTest and convexHull as peers.
#include "common/norlakRemoteApi.h"
#include "norlak/norlak.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Poly = std::vector<uint32_t>;

// Gray w x h canvas of '.', filled with '#'.
std::vector<std::string> fillGray(const Poly& poly, uint32_t w, uint32_t h)
{
    Plane p(w, h, kPadded, 1);
    for (uint32_t y = 0; y < h; ++y) std::memset(p.row(y), '.', w);
    const uint8_t colour = '#';
    nrkFillConvexPolyu8(static_cast<uint32_t>(poly.size() / 2), poly.data(), 1, &colour, p.data(), w, h, p.stride());
    EXPECT_TRUE(p.guardsIntact()) << p.guardReport();
    std::vector<std::string> out;
    for (uint32_t y = 0; y < h; ++y) out.emplace_back(reinterpret_cast<const char*>(p.row(y)), w);
    return out;
}

TEST(FillConvexPoly, HandWalkedCases)
{
    struct Case {
        const char* name;
        Poly poly;
        uint32_t w, h;
        std::vector<std::string> want;
    };
    const uint32_t far = 0x80000000u;
    const std::vector<Case> cases = {
        {"triangle: spans rounded to the nearest column", {0, 0, 4, 0, 0, 4}, 6, 6,
         {"#####.", "####..", "###...", "##....", "#.....", "......"}},
        {"one vertex: its pixel", {2, 1}, 4, 3, {"....", "..#.", "...."}},
        {"two vertices: one segment", {0, 0, 3, 2}, 4, 3, {"#...", ".##.", "...#"}},
        {"beyond the right and bottom border", {2, 1, 10, 1, 10, 5, 2, 5}, 6, 4,
         {"......", "..####", "..####", "..####"}},
        // Coordinates are unsigned: a vertex at 2^31 lies far to the right.
        // Both sides to it are clipped at x = 5, where y = 3 - 2 (2^31 - 5) /
        // (2^31 - 1) and 3 - 2 (2^31 - 5) / (2^31 - 4) both truncate to 2:
        // (4, 1)-(5, 2) and (5, 2)-(1, 1); the row-2 span lies near x = 2^30,
        // outside the image.
        {"a vertex at 2^31: a thin triangle far to the right", {1, 1, 4, 1, far, 3}, 6, 4,
         {"......", ".####.", "....##", "......"}},
        {"entirely right of the image", {far, 0, far + 5, 0, far + 5, 3}, 4, 3, {"....", "....", "...."}},
        {"a rectangle reaching x = 2^31: filled to the right border", {1, 1, far, 1, far, 3, 1, 3}, 7, 5,
         {".......", ".######", ".######", ".######", "......."}},
        // Full-scale vertices: clipping the diagonal multiplies two
        // differences of about 2^32 (2^64, past 64 bits); it ends at (2, 2).
        {"the whole uint32 square", {0, 0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFFu}, 5, 3,
         {"#####", "#####", "#####"}},
        {"a triangle to the far corner", {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFFu}, 4, 3,
         {"#...", "##..", "###."}},
        // Exact beyond 32767 columns: the edge to (40000, 4) reaches x = 13335
        // on row 2 and comes back to 10001 on row 7; the last row ends at the
        // bottom vertex. Rows 1 and 8 are the clipped outline.
        {"a vertex at x = 40000", {2, 1, 40000, 4, 2, 8}, 20, 10,
         {"....................", "..#########.........", "..##################", "..##################",
          "..##################", "..##################", "..##################", "..##################",
          "..#########.........", "...................."}},
    };
    for (const Case& c : cases) {
        forEachBinding([&](Binding b) { EXPECT_EQ(fillGray(c.poly, c.w, c.h), c.want) << c.name << " " << nameOf(b); });
    }
}

// A right triangle whose rows are spans of every length from 1 to 70,
// starting at several byte offsets: row y is filled over x0 .. x0 + y.
TEST(FillConvexPoly, SpansOfEveryLengthFromEveryStart)
{
    constexpr uint32_t kSide = 70, kWidth = 100;
    forEachBinding([&](Binding b) {
        for (uint32_t x0 : {0u, 3u, 13u, 30u}) {
            const auto got = fillGray({x0, 0, x0 + kSide - 1, kSide - 1, x0, kSide - 1}, kWidth, kSide);
            for (uint32_t y = 0; y < kSide; ++y) {
                std::string want(kWidth, '.');
                want.replace(x0, y + 1, y + 1, '#');
                ASSERT_EQ(got[y], want) << nameOf(b) << " x0 " << x0 << " row " << y;
            }
        }
    });
}

// Random convex polygons: points on an ellipse at increasing angles,
// some reaching out of the image.
std::vector<Poly> convexPolygons(uint32_t w, uint32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<Poly> out;
    for (int k = 0; k < 6; ++k) {
        const double cx = rng() % (w + 4) - 2.0, cy = rng() % (h + 4) - 2.0;
        const double rx = 1 + rng() % (w + 2), ry = 1 + rng() % (h + 2);
        const int n = 3 + static_cast<int>(rng() % 6);
        Poly p;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * (i + (rng() % 100) / 200.0) / n;
            const long x = std::lround(cx + rx * std::cos(a)), y = std::lround(cy + ry * std::sin(a));
            p.push_back(static_cast<uint32_t>(std::max(0L, x)));
            p.push_back(static_cast<uint32_t>(std::max(0L, y)));
        }
        out.push_back(p);
    }
    out.push_back({0, 0, w - 1, 0, w - 1, h - 1, 0, h - 1});
    out.push_back({w / 2, 0x90000000u, w, h / 2, 0, h});
    return out;
}

TEST(FillConvexPoly, SameUnderBothKinds)
{
    for (const Geometry& g : awkwardGeometries()) {
        for (uint32_t nChannel : {1u, 3u, 4u}) {
            const uint8_t colour[4] = {11, 22, 33, 44};
            for (const Poly& poly : convexPolygons(g.width, g.height, g.width * 31 + g.height)) {
                expectSameUnderBothBindings(g.name() + " channels " + std::to_string(nChannel),
                                            {{size_t{g.width} * nChannel, g.height, g.layout}},
                                            [&](std::vector<Plane>& out) {
                                                nrkFillConvexPolyu8(static_cast<uint32_t>(poly.size() / 2), poly.data(),
                                                                    nChannel, colour, out[0].data(), g.width, g.height,
                                                                    out[0].stride());
                                            });
            }
        }
    }
}

// ---- Point test ---------------------------------------------------------------------

TEST(PointPolygonTest, StatedCases)
{
    const Poly square = {0, 0, 10, 0, 10, 10, 0, 10};
    const Poly triangle = {0, 0, 10, 0, 0, 10};
    struct Case {
        const char* name;
        Poly poly;
        uint32_t px, py;
        int16_t flag;
        float distance;
    };
    const std::vector<Case> cases = {
        {"inside", square, 5, 4, 1, 4.0f},
        {"on a vertex", square, 10, 10, 0, 0.0f},
        {"on a horizontal edge", square, 5, 0, 0, 0.0f},
        {"on a slanted edge", triangle, 5, 5, 0, 0.0f},
        {"just outside", square, 12, 5, -1, -2.0f},
        {"outside a corner", square, 13, 14, -1, -5.0f},
        {"inside the triangle", triangle, 2, 3, 1, 2.0f},
        // Seven values: three vertices and no closing edge.
        {"odd count: open chain", {0, 0, 10, 0, 10, 10, 99}, 2, 5, 1, 5.0f},
        {"even count: closed", {0, 0, 10, 0, 10, 10}, 2, 5, -1, -std::sqrt(4.5f)},
        {"one vertex, the point", {3, 4}, 3, 4, 0, 0.0f},
        {"one vertex, elsewhere", {3, 4}, 3, 5, -1, -1.0f},
        // Past 32767 the products leave 32 bits; they stay exact below 2^31.
        {"side 100000, inside", {0, 0, 100000, 0, 100000, 100000, 0, 100000}, 50000, 33333, 1, 33333.0f},
        {"side 60000, outside", {0, 0, 60000, 0, 60000, 60000, 0, 60000}, 70000, 30000, -1, -10000.0f},
        // x + y = 2e9 lies 1/sqrt(2) beyond (1e9, 1e9 - 1), and passes (1e9, 1e9).
        {"2e9 triangle, by the long edge", {0, 0, 2000000000, 0, 0, 2000000000}, 1000000000, 999999999, 1,
         std::sqrt(0.5f)},
        {"2e9 triangle, on the long edge", {0, 0, 2000000000, 0, 0, 2000000000}, 1000000000, 1000000000, 0, 0.0f},
        {"side 2^31 - 1, near a corner", {0, 0, 2147483647, 0, 2147483647, 2147483647, 0, 2147483647}, 1000, 7, 1,
         7.0f},
        // Coordinates are unsigned, exact up to 2^32 - 1 (read as int32 the
        // square of side 2^31 put (5, 7) outside).
        {"side 2^31, near a corner", {0, 0, 2147483648u, 0, 2147483648u, 2147483648u, 0, 2147483648u}, 5, 7, 1, 5.0f},
        {"side 4e9, near a corner", {0, 0, 4000000000u, 0, 4000000000u, 4000000000u, 0, 4000000000u}, 5, 7, 1, 5.0f},
        {"side 4e9, outside at the far right", {0, 0, 4000000000u, 0, 4000000000u, 4000000000u, 0, 4000000000u},
         0xFFFFFFFFu, 7, -1, -294967295.0f},
        // One edge from (2^32 - 1, 0) to (0, 2^32 - 1) (five values: no
        // closing edge) and the origin on its first vertex's row, so the edge
        // counts as crossed: the squared distance's numerator, (2^32 - 1)^4,
        // is about 2^128; the distance is (2^32 - 1) / sqrt(2).
        {"a point some 3e9 from a long edge", {0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu, 1}, 0, 0, 1,
         static_cast<float>(4294967295.0 / std::sqrt(2.0))},
    };
    for (const Case& c : cases) {
        int16_t flag = 99;
        nrkPointPolygonTest(static_cast<uint32_t>(c.poly.size()), c.poly.data(), c.px, c.py, nullptr, &flag);
        EXPECT_EQ(flag, c.flag) << c.name << " without distance";
        float d = 99;
        flag = 99;
        nrkPointPolygonTest(static_cast<uint32_t>(c.poly.size()), c.poly.data(), c.px, c.py, &d, &flag);
        EXPECT_EQ(flag, c.flag) << c.name;
        EXPECT_FLOAT_EQ(d, c.distance) << c.name;
    }
    int16_t flag = 99;
    nrkPointPolygonTest(1, square.data(), 0, 0, nullptr, &flag);
    EXPECT_EQ(flag, -1) << "fewer than one vertex";
}

// ---- Convex hull --------------------------------------------------------------------

struct Hull {
    uint32_t n;
    Poly values;
};

Hull hullOf(Poly poly)
{
    std::vector<uint32_t> out(poly.size() + 8, 0xABCDu), tmp(2 * poly.size() + 2, 0);
    uint32_t n = 12345;
    nrkFindConvexHull(poly.data(), static_cast<uint32_t>(poly.size()), out.data(), &n, tmp.data());
    EXPECT_LE(n, poly.size() + 2);
    for (size_t i = std::min<size_t>(n, out.size()); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xABCDu) << "written past the hull's " << n << " values";
    return {n, Poly(out.begin(), out.begin() + std::min<size_t>(n, out.size()))};
}

// ---- An independent model of the hull's rule ----

using Pt = std::pair<int64_t, int64_t>; // x, y

// Negative where a, b, c turn counter-clockwise on the screen (y down).
__int128 turnOf(Pt a, Pt b, Pt c)
{
    return static_cast<__int128>(b.first - a.first) * (c.second - a.second) -
           static_cast<__int128>(b.second - a.second) * (c.first - a.first);
}

// p on the segment [a, b] of a line through a and b.
bool within(Pt a, Pt p, Pt b)
{
    return std::min(a.first, b.first) <= p.first && p.first <= std::max(a.first, b.first) &&
           std::min(a.second, b.second) <= p.second && p.second <= std::max(a.second, b.second);
}

std::vector<Pt> pointsOf(const Poly& values)
{
    std::vector<Pt> pts;
    for (size_t i = 0; i + 1 < values.size(); i += 2) pts.emplace_back(values[i], values[i + 1]);
    return pts;
}

Poly valuesOf(const std::vector<Pt>& pts)
{
    Poly v;
    for (const Pt& p : pts) {
        v.push_back(static_cast<uint32_t>(p.first));
        v.push_back(static_cast<uint32_t>(p.second));
    }
    return v;
}

// Corners of the hull of the points by brute force: a -> b is a side when
// every point lies on its inner side or on the segment; counter-clockwise
// on the screen from the topmost (then leftmost) corner; empty when fewer
// than three.
std::vector<Pt> cornersOf(const std::vector<Pt>& all)
{
    std::set<Pt> distinct(all.begin(), all.end());
    std::map<Pt, Pt> next;
    for (const Pt& a : distinct)
        for (const Pt& b : distinct) {
            if (a == b) continue;
            bool side = true;
            for (const Pt& p : distinct) {
                const __int128 t = turnOf(a, b, p);
                if (t > 0 || (t == 0 && !within(a, p, b))) {
                    side = false;
                    break;
                }
            }
            if (side) next[a] = b;
        }
    if (next.size() < 3) return {};
    Pt first = next.begin()->first;
    for (const auto& [a, b] : next)
        if (a.second < first.second || (a.second == first.second && a.first < first.first)) first = a;
    std::vector<Pt> out{first};
    for (Pt p = next[first]; p != first; p = next[p]) out.push_back(p);
    return out;
}

// Melkman's deque as the comment states it: interior vertices collinear
// with their input neighbours pruned, then the deque from the first three.
std::vector<Pt> melkmanOf(const std::vector<Pt>& in)
{
    std::vector<Pt> pruned;
    for (size_t i = 0; i < in.size(); ++i)
        if (i == 0 || i + 1 == in.size() || turnOf(in[i - 1], in[i], in[i + 1]) != 0) pruned.push_back(in[i]);
    if (pruned.size() < 3) return {};
    const Pt a = pruned[0], b = pruned[1], c = pruned[2];
    std::deque<Pt> d = turnOf(a, b, c) < 0 ? std::deque<Pt>{c, a, b, c} : std::deque<Pt>{c, b, a, c};
    for (size_t i = 3; i < pruned.size(); ++i) {
        const Pt q = pruned[i];
        if (turnOf(q, d[0], d[1]) < 0 && turnOf(d[d.size() - 2], d.back(), q) < 0) continue;
        while (d.size() > 2 && turnOf(d[d.size() - 2], d.back(), q) >= 0) d.pop_back();
        d.push_back(q);
        while (d.size() > 2 && turnOf(q, d[0], d[1]) >= 0) d.pop_front();
        d.push_front(q);
    }
    return {d.begin(), d.end()};
}

// Whether a deque (first point repeated) lists the corners, in their order
// from any of them, with perhaps a first point inside a side.
bool listsCorners(std::vector<Pt> dq, const std::vector<Pt>& corners)
{
    if (corners.empty() || dq.size() < 4 || dq.front() != dq.back()) return false;
    dq.pop_back();
    const size_t n = dq.size();
    if (std::find(corners.begin(), corners.end(), dq[0]) == corners.end()) {
        const Pt a = dq[n - 1], b = dq[0], c = dq[1];
        if (turnOf(a, b, c) != 0 || !within(a, b, c) || b == a || b == c) return false;
        dq.erase(dq.begin());
    }
    if (dq.size() != corners.size()) return false;
    const size_t k = static_cast<size_t>(std::find(corners.begin(), corners.end(), dq[0]) - corners.begin());
    for (size_t i = 0; i < dq.size(); ++i)
        if (k == corners.size() || dq[i] != corners[(k + i) % corners.size()]) return false;
    return true;
}

// The rule: Melkman's deque where it is the hull of the points, else the
// corners from the topmost, the first repeated; no hull under three corners.
Poly modelHull(const Poly& values)
{
    const std::vector<Pt> pts = pointsOf(values);
    std::vector<Pt> corners = cornersOf(pts);
    const std::vector<Pt> dq = melkmanOf(pts);
    if (listsCorners(dq, corners)) return valuesOf(dq);
    if (corners.empty()) return {};
    corners.push_back(corners[0]);
    return valuesOf(corners);
}

// The first contour nrkFindContoursExternalu8 traces in a picture ('#'
// foreground).
Poly tracedContour(const std::vector<std::string>& picture)
{
    const uint32_t w = static_cast<uint32_t>(picture[0].size()), h = static_cast<uint32_t>(picture.size());
    std::vector<uint8_t> img;
    for (const std::string& row : picture)
        for (char c : row) img.push_back(c == '#' ? 255 : 0);
    void* handle = nrkFindContoursAllocate(w);
    uint32_t n = 0, counts[4] = {};
    uint32_t* starts[4] = {};
    int32_t hierarchy[4][4];
    std::vector<uint32_t> buffer(8 * size_t{w} * h);
    nrkFindContoursExternalu8(img.data(), w, h, w, 4, &n, counts, starts, buffer.data(),
                              static_cast<uint32_t>(buffer.size()), hierarchy, handle);
    nrkFindContoursDelete(handle);
    if (n == 0) return {};
    return Poly(starts[0], starts[0] + 2 * size_t{counts[0]});
}

TEST(ConvexHull, StatedCases)
{
    EXPECT_EQ(hullOf({0, 0, 4, 0, 0, 4}).values, (Poly{0, 4, 4, 0, 0, 0, 0, 4})) << "triangle: third vertex at both ends";
    // A rectangle as traced: its corners, the last contour point at both ends.
    EXPECT_EQ(hullOf({2, 2, 2, 3, 3, 3, 4, 3, 4, 2, 3, 2}).values, (Poly{3, 2, 2, 2, 2, 3, 4, 3, 4, 2, 3, 2}));
    EXPECT_EQ(hullOf({0, 0, 1, 1, 2, 2, 3, 3}).n, 0u) << "all on one line";
    EXPECT_EQ(hullOf({0, 0, 1, 1}).n, 0u) << "two vertices";
    // The last vertex inside the hull of the earlier ones.
    const Hull inner = hullOf({0, 0, 0, 4, 4, 4, 4, 0, 2, 2});
    ASSERT_EQ(inner.n, 10u);
    using Corners = std::set<std::pair<uint32_t, uint32_t>>;
    Corners got;
    for (int i = 0; i < 4; ++i) got.insert({inner.values[2 * i], inner.values[2 * i + 1]});
    EXPECT_EQ(got, (Corners{{0, 0}, {0, 4}, {4, 4}, {4, 0}}));
    // The same past 32767, where 32-bit products would wrap, and past 2^31,
    // where int32 differences would (a side of 3e9 lost two corners).
    for (const uint32_t side : {60000u, 2147483647u, 3000000000u, 0xFFFFFFFFu}) {
        const Hull big = hullOf({0, 0, 0, side, side, side, side, 0, side / 2, 1});
        ASSERT_EQ(big.n, 10u) << side;
        Corners corners;
        for (int i = 0; i < 4; ++i) corners.insert({big.values[2 * i], big.values[2 * i + 1]});
        EXPECT_EQ(corners, (Corners{{0, 0}, {0, side}, {side, side}, {side, 0}})) << side;
        EXPECT_EQ(big.values[0], big.values[8]) << side;
        EXPECT_EQ(big.values[1], big.values[9]) << side;
    }
}

// Traced contours that walk out and back along one-pixel lines (the
// deque misses points of such chains): the hull of their points, corners
// only, from the topmost, hand-computed; the model agrees.
TEST(ConvexHull, TracedLinesGiveTheHullOfTheirPoints)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        Poly want; // empty: no hull
    };
    const std::vector<Case> cases = {
        {"one-pixel L of 7 pixels", {"......", ".####.", ".#....", ".#....", ".#....", "......"}, {1, 1, 1, 4, 4, 1, 1, 1}},
        // Traced as the diamond of its tips, a simple chain: the deque, from
        // the last point.
        {"cross of 5", {".....", "..#..", ".###.", "..#..", "....."}, {3, 2, 2, 1, 1, 2, 2, 3, 3, 2}},
        {"cross with arms of 2", {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."},
         {3, 1, 1, 3, 3, 5, 5, 3, 3, 1}},
        {"T", {".......", ".#####.", "...#...", "...#...", "...#...", "......."}, {1, 1, 3, 4, 5, 1, 1, 1}},
        {"V", {".......", ".#...#.", "..#.#..", "...#...", "......."}, {1, 1, 3, 3, 5, 1, 1, 1}},
        {"square with a one-pixel tail", {".......", ".###...", ".###...", ".#####.", "......."},
         {1, 1, 1, 3, 5, 3, 3, 1, 1, 1}},
        {"horizontal line", {"......", ".####.", "......"}, {}},
        {"diagonal line", {".....", ".#...", "..#..", "...#.", "....."}, {}},
        {"vertical line", {"...", ".#.", ".#.", ".#.", "..."}, {}},
        {"single pixel", {"...", ".#.", "..."}, {}},
        {"two pixels in a row", {"....", ".##.", "...."}, {}},
        {"two pixels on a diagonal", {"....", ".#..", "..#.", "...."}, {}},
    };
    for (const Case& c : cases) {
        const Poly contour = tracedContour(c.picture);
        ASSERT_FALSE(contour.empty()) << c.name;
        const Hull got = hullOf(contour);
        EXPECT_EQ(got.values, c.want) << c.name;
        EXPECT_EQ(got.n, c.want.size()) << c.name;
        EXPECT_EQ(got.values, modelHull(contour)) << c.name;
    }
}

// Chains that are not simple, near and far from the origin: the model's
// hull, bits and order (the deque where it is the hull, else the corners
// from the topmost).
TEST(ConvexHull, AnyPointListAgainstTheModel)
{
    const uint32_t far = 0xFFFFFFFFu;
    // Out and back along two sides of a square of side 2^32 - 1.
    EXPECT_EQ(hullOf({0, 0, far, 0, 0, 0, 0, far, 0, 0}).values, (Poly{0, 0, 0, far, far, 0, 0, 0}));
    // Duplicates of a point, and a list that visits the corners twice.
    EXPECT_EQ(hullOf({5, 5, 5, 5, 5, 5, 5, 5}).n, 0u);
    EXPECT_EQ(hullOf({0, 0, 4, 4, 0, 4, 4, 0, 0, 0, 4, 4, 0, 4, 4, 0}).values, (Poly{0, 0, 0, 4, 4, 4, 4, 0, 0, 0}));
    std::mt19937 rng(17);
    for (int k = 0; k < 600; ++k) {
        // Small boxes make duplicates and collinear runs common; the last
        // range reaches 2^32 - 1.
        const uint32_t range = k % 4 == 0 ? 4 : k % 4 == 1 ? 20 : k % 4 == 2 ? 1000 : far;
        const uint32_t base = k % 4 == 3 ? 0 : (k % 8 == 2 ? 0xFFFFF000u : 0);
        const size_t n = 3 + rng() % 30;
        Poly poly;
        for (size_t i = 0; i < 2 * n; ++i)
            poly.push_back(base + static_cast<uint32_t>(range == far ? rng() : rng() % (range + 1)));
        const Hull got = hullOf(poly);
        const Poly want = modelHull(poly);
        EXPECT_EQ(got.values, want) << "list " << k;
        EXPECT_EQ(got.n, want.size()) << "list " << k;
    }
}

// Simple chains (polygons star-shaped around a point inside them that no
// two vertices share a ray with) keep Melkman's deque, bits and order, and the deque is
// their hull.
TEST(ConvexHull, SimpleChainsKeepTheDeque)
{
    std::mt19937 rng(23);
    int checked = 0;
    for (int k = 0; k < 300; ++k) {
        const int64_t span = k % 2 ? 40 : 4000000000;
        const Pt centre{span / 2, span / 2 + 1};
        std::vector<Pt> pts;
        const size_t n = 3 + rng() % 40;
        for (size_t i = 0; i < n; ++i) {
            const Pt p{static_cast<int64_t>(rng() % static_cast<uint64_t>(span)),
                       static_cast<int64_t>(rng() % static_cast<uint64_t>(span))};
            bool shared = p == centre;
            for (const Pt& q : pts) {
                const Pt u{p.first - centre.first, p.second - centre.second};
                const Pt v{q.first - centre.first, q.second - centre.second};
                shared = shared || (static_cast<__int128>(u.first) * v.second == static_cast<__int128>(u.second) * v.first &&
                                    static_cast<__int128>(u.first) * v.first + static_cast<__int128>(u.second) * v.second > 0);
            }
            if (!shared) pts.push_back(p);
        }
        // Sorted by angle around the centre, exactly: half turn, then turn.
        const auto half = [&](const Pt& p) { return p.second < centre.second || (p.second == centre.second && p.first < centre.first); };
        std::sort(pts.begin(), pts.end(), [&](const Pt& a, const Pt& b) {
            if (half(a) != half(b)) return half(a) < half(b);
            return turnOf(centre, a, b) > 0;
        });
        // Each triangle (centre, vertex, next vertex) turns one way: the
        // centre sees every side, so no two sides cross.
        bool star = pts.size() >= 3;
        for (size_t i = 0; i < pts.size(); ++i) star = star && turnOf(centre, pts[i], pts[(i + 1) % pts.size()]) > 0;
        if (!star) continue;
        // Start anywhere along the outline.
        std::rotate(pts.begin(), pts.begin() + static_cast<ptrdiff_t>(rng() % pts.size()), pts.end());
        const Poly poly = valuesOf(pts);
        const std::vector<Pt> dq = melkmanOf(pts);
        const std::vector<Pt> corners = cornersOf(pts);
        if (corners.empty()) continue;
        ASSERT_TRUE(listsCorners(dq, corners)) << "polygon " << k << ": the deque of a simple chain is its hull";
        EXPECT_EQ(hullOf(poly).values, valuesOf(dq)) << "polygon " << k;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

TEST(ConvexHull, RefusedScratchGivesNoHull)
{
    for (int i = 0; i < 2; ++i) {
        ScratchFault fault(i);
        Poly poly = {0, 0, 4, 0, 0, 4};
        std::vector<uint32_t> out(8, 7), tmp(12, 0);
        uint32_t n = 99;
        nrkFindConvexHull(poly.data(), 6, out.data(), &n, tmp.data());
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(out, std::vector<uint32_t>(8, 7));
        EXPECT_EQ(fault.outstanding(), 0);
    }
}

#if NORLAK_HAVE_OPENCV

TEST(FillConvexPolyOpenCV, SameInsideTheImage)
{
    std::mt19937 rng(5);
    for (uint32_t nChannel : {1u, 3u}) {
        for (int k = 0; k < 40; ++k) {
            const uint32_t w = 20 + rng() % 60, h = 10 + rng() % 40;
            // Convex polygon well inside the image.
            const int n = 3 + static_cast<int>(rng() % 7);
            const double cx = w / 2.0, cy = h / 2.0, rx = 1 + rng() % (w / 2 - 1), ry = 1 + rng() % (h / 2 - 1);
            Poly poly;
            std::vector<cv::Point> pts;
            for (int i = 0; i < n; ++i) {
                const double a = 2 * M_PI * (i + (rng() % 100) / 200.0) / n;
                const int x = static_cast<int>(std::lround(cx + rx * std::cos(a)));
                const int y = static_cast<int>(std::lround(cy + ry * std::sin(a)));
                poly.push_back(static_cast<uint32_t>(x));
                poly.push_back(static_cast<uint32_t>(y));
                pts.emplace_back(x, y);
            }
            const uint8_t colour[3] = {200, 100, 50};
            cv::Mat want = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), nChannel == 1 ? CV_8UC1 : CV_8UC3);
            cv::fillConvexPoly(want, pts, nChannel == 1 ? cv::Scalar(200) : cv::Scalar(200, 100, 50), cv::LINE_8, 0);
            forEachBinding([&](Binding b) {
                cv::Mat got = cv::Mat::zeros(want.size(), want.type());
                nrkFillConvexPolyu8(static_cast<uint32_t>(n), poly.data(), nChannel, colour, got.data, w, h,
                                    static_cast<uint32_t>(got.step));
                ASSERT_EQ(cv::countNonZero(got.reshape(1) != want.reshape(1)), 0)
                    << "polygon " << k << " channels " << nChannel << " " << nameOf(b);
            });
        }
    }
}

TEST(FillConvexPolyOpenCV, EdgesWiderThan16384Columns)
{
    const uint32_t w = 20000, h = 4;
    const Poly poly = {0, 0, 19999, 3, 0, 3};
    cv::Mat want = cv::Mat::zeros(static_cast<int>(h), static_cast<int>(w), CV_8U);
    cv::fillConvexPoly(want, std::vector<cv::Point>{{0, 0}, {19999, 3}, {0, 3}}, cv::Scalar(1), cv::LINE_8, 0);
    forEachBinding([&](Binding b) {
        cv::Mat got = cv::Mat::zeros(want.size(), want.type());
        const uint8_t one = 1;
        nrkFillConvexPolyu8(3, poly.data(), 1, &one, got.data, w, h, w);
        EXPECT_EQ(cv::countNonZero(got != want), 0) << nameOf(b);
    });
}

TEST(PointPolygonTestOpenCV, SignsAndDistances)
{
    std::mt19937 rng(8);
    for (int k = 0; k < 20; ++k) {
        const int n = 3 + static_cast<int>(rng() % 8);
        Poly poly;
        std::vector<cv::Point> pts;
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(rng() % 60), y = static_cast<int>(rng() % 60);
            poly.push_back(static_cast<uint32_t>(x));
            poly.push_back(static_cast<uint32_t>(y));
            pts.emplace_back(x, y);
        }
        for (int j = 0; j < 40; ++j) {
            const int px = static_cast<int>(rng() % 70), py = static_cast<int>(rng() % 70);
            const double want = cv::pointPolygonTest(pts, cv::Point2f(static_cast<float>(px), static_cast<float>(py)), true);
            const double sign = cv::pointPolygonTest(pts, cv::Point2f(static_cast<float>(px), static_cast<float>(py)), false);
            int16_t flag = 9;
            float d = 0;
            nrkPointPolygonTest(static_cast<uint32_t>(poly.size()), poly.data(), static_cast<uint32_t>(px),
                                static_cast<uint32_t>(py), nullptr, &flag);
            EXPECT_EQ(flag, static_cast<int>(sign)) << k << " " << px << "," << py;
            nrkPointPolygonTest(static_cast<uint32_t>(poly.size()), poly.data(), static_cast<uint32_t>(px),
                                static_cast<uint32_t>(py), &d, &flag);
            EXPECT_NEAR(d, want, 1e-5 * std::max(1.0, std::fabs(want))) << k << " " << px << "," << py;
        }
    }
}

// Hull vertices without the repeated end and without collinear ones.
std::set<std::pair<int, int>> corners(std::vector<cv::Point> h)
{
    std::set<std::pair<int, int>> out;
    const size_t n = h.size();
    for (size_t i = 0; i < n; ++i) {
        const cv::Point a = h[(i + n - 1) % n], b = h[i], c = h[(i + 1) % n];
        if ((b - a).cross(c - b) != 0) out.insert({b.x, b.y});
    }
    return out;
}

TEST(ConvexHullOpenCV, SameCornersOnTracedContours)
{
    std::mt19937 rng(3);
    cv::Mat img = cv::Mat::zeros(60, 80, CV_8U);
    for (int k = 0; k < 12; ++k)
        cv::ellipse(img, cv::Point(5 + rng() % 70, 5 + rng() % 50), cv::Size(1 + rng() % 12, 1 + rng() % 9),
                    rng() % 180, 0, 360, cv::Scalar(255), cv::FILLED);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(img, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    ASSERT_GT(contours.size(), 3u);
    for (const auto& c : contours) {
        if (c.size() < 3) continue;
        Poly poly;
        for (const cv::Point& p : c) {
            poly.push_back(static_cast<uint32_t>(p.x));
            poly.push_back(static_cast<uint32_t>(p.y));
        }
        const Hull ours = hullOf(poly);
        std::vector<cv::Point> want;
        cv::convexHull(c, want);
        if (corners(want).size() < 3) continue;
        ASSERT_GE(ours.n, 8u);
        EXPECT_EQ(ours.values[0], ours.values[ours.n - 2]);
        EXPECT_EQ(ours.values[1], ours.values[ours.n - 1]);
        std::vector<cv::Point> got;
        for (uint32_t i = 0; i + 2 < ours.n; i += 2)
            got.emplace_back(static_cast<int>(ours.values[i]), static_cast<int>(ours.values[i + 1]));
        EXPECT_EQ(corners(got), corners(want)) << "contour of " << c.size() << " points";
    }
}

// Any list of points, and every contour the tracers return for sparse
// pixels and one-pixel strokes (chains that walk back over themselves):
// the corners cv::convexHull finds, and the model's bits.
TEST(ConvexHullOpenCV, SameCornersOnAnyPointList)
{
    std::mt19937 rng(29);
    const auto check = [](const Poly& poly, const std::string& what) {
        std::vector<cv::Point> pts;
        for (size_t i = 0; i + 1 < poly.size(); i += 2)
            pts.emplace_back(static_cast<int>(poly[i]), static_cast<int>(poly[i + 1]));
        std::vector<cv::Point> want;
        cv::convexHull(pts, want);
        const Hull ours = hullOf(poly);
        EXPECT_EQ(ours.values, modelHull(poly)) << what;
        if (corners(want).size() < 3) {
            EXPECT_EQ(ours.n, 0u) << what;
            return;
        }
        ASSERT_GE(ours.n, 8u) << what;
        std::vector<cv::Point> got;
        for (uint32_t i = 0; i + 2 < ours.n; i += 2)
            got.emplace_back(static_cast<int>(ours.values[i]), static_cast<int>(ours.values[i + 1]));
        EXPECT_EQ(corners(got), corners(want)) << what;
    };
    for (int k = 0; k < 300; ++k) {
        Poly poly;
        const uint32_t range = k % 3 == 0 ? 6 : 200;
        for (size_t i = 0, n = 3 + rng() % 40; i < 2 * n; ++i) poly.push_back(static_cast<uint32_t>(rng() % range));
        check(poly, "list " + std::to_string(k));
    }
    for (int k = 0; k < 40; ++k) {
        cv::Mat img = cv::Mat::zeros(40, 50, CV_8U);
        if (k % 2) {
            for (int i = 0; i < 60; ++i) img.at<uint8_t>(1 + static_cast<int>(rng() % 38), 1 + static_cast<int>(rng() % 48)) = 255;
        } else {
            for (int i = 0; i < 4; ++i)
                cv::line(img, cv::Point(1 + rng() % 48, 1 + rng() % 38), cv::Point(1 + rng() % 48, 1 + rng() % 38),
                         cv::Scalar(255), 1, i % 2 ? cv::LINE_8 : cv::LINE_4);
        }
        void* handle = nrkFindContoursAllocate(50);
        uint32_t n = 0;
        std::vector<uint32_t> counts(126);
        std::vector<uint32_t*> starts(126);
        std::vector<uint32_t> buffer(8 * 50 * 40);
        nrkFindContoursListu8(img.data, 50, 40, 50, 126, &n, counts.data(), starts.data(), buffer.data(),
                              static_cast<uint32_t>(buffer.size()), handle);
        nrkFindContoursDelete(handle);
        ASSERT_GT(n, 0u);
        for (uint32_t i = 0; i < n; ++i)
            check(Poly(starts[i], starts[i] + 2 * size_t{counts[i]}), "picture " + std::to_string(k) + " contour " + std::to_string(i));
    }
}

#endif

} // namespace
