// Polygons: the convex fill (portable member; the geometry is shared with
// the NEON member in norlakPolygon.h), the point-in-polygon test and the
// convex hull of a point list.
//
// Integer rules kept exact:
// - Coordinates are the unsigned values they are: differences of two in 64
//   bits, products of differences in 128, so every uint32 coordinate is
//   exact.
// - Point test: the nearest squared distance is a fraction num/den
//   compared exactly (a continued-fraction walk); a squared cross product
//   (twice a triangle's area in the uint32 square, squared) fits 128 bits.
// - Hull: the turn and collinearity tests are exact products, in 64 bits
//   where every coordinate of the call lies below 2^31 (where they fit),
//   else in 128. Collinear runs of the input are pruned first (the first
//   and last vertex stay), then Melkman's deque grows in the caller's work
//   area from its middle (a step pushes at most one point each way, so it
//   stays inside). The deque's pops stop at two points.
//   Melkman's deque is the hull of a simple chain; a chain that is not (a
//   traced one-pixel line walks out and back, and the pruning drops its
//   tips) can leave one that misses points. So the deque is kept only when
//   one pass finds it a convex polygon winding once that holds every input
//   point (then it is the hull of the points, whatever the chain); else the
//   hull is taken again from the sorted points (Andrew's monotone chain),
//   corners only, from the topmost of them.
// - Whenever no hull is produced (fewer than three vertices, all points on
//   one line, a scratch request refused) the count is set to 0 and the
//   hull array is left as it was.
#include "cpu/norlakPolygon.h"
#include "cpu/norlakResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using nrk::polygon::Image;
using nrk::polygon::Point;
using nrk::polygon::WriterC;

void nrkPolyLine(nrk::polygon::Point sPt, nrk::polygon::Point ePt, uint32_t nChannel, const uint8_t* color,
                 uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);

void nrkPolyLine(Point sPt, Point ePt, uint32_t nChannel, const uint8_t* color, uint8_t* dst, uint32_t dstWidth,
                 uint32_t dstHeight, uint32_t dstStride)
{
    nrk::polygon::polyLine<WriterC>(Image{dst, dstWidth, dstHeight, dstStride, nChannel, color}, sPt, ePt);
}

void nrkFillConvexPolyu8C(uint32_t nPts, const uint32_t* polygon, uint32_t nChannel, const uint8_t* color,
                          uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    nrk::polygon::fillConvexPoly<WriterC>(nPts, polygon, Image{dst, dstWidth, dstHeight, dstStride, nChannel, color});
}

namespace {

using u128 = unsigned __int128;

// Coordinates are uint32, read as the unsigned values they are (read as
// int32, a polygon reaching past 2^31 lost hull corners and came out
// inside-out): a difference of two is exact in 64 bits, a product of two
// differences in 128. A cross product of three points of the uint32 square
// is twice a triangle's area, below 2^64 in magnitude, so its square fits
// 128 bits; a squared length is below 2^65.
int64_t diff(uint32_t a, uint32_t b) { return int64_t{a} - int64_t{b}; }
__int128 mul(int64_t a, int64_t b) { return static_cast<__int128>(a) * b; }

u128 squaredLength(int64_t dx, int64_t dy) { return static_cast<u128>(mul(dx, dx)) + static_cast<u128>(mul(dy, dy)); }

// a / b < c / d exactly, for b and d non-zero: compare the whole parts,
// then what remains, ra / b < rc / d, which is d / rc < b / ra (a
// continued-fraction walk; the numbers shrink as in Euclid's algorithm).
bool fractionLess(u128 a, u128 b, u128 c, u128 d)
{
    for (;;) {
        const u128 qa = a / b, qc = c / d;
        if (qa != qc) return qa < qc;
        const u128 ra = a % b, rc = c % d;
        if (ra == 0 || rc == 0) return ra == 0 && rc != 0;
        a = d;
        c = b;
        b = rc;
        d = ra;
    }
}

} // namespace

void nrkPointPolygonTestC(uint32_t nPts, const uint32_t* polygonContour, uint32_t px, uint32_t py, float* distance,
                          int16_t* resultFlag)
{
    const uint32_t k = nPts / 2;
    // Edges i -> i+1, and the closing edge last -> 0 when nPts is even.
    const uint32_t nEdges = k == 0 ? 0 : (nPts % 2 == 0 ? k : k - 1);
    uint32_t crossings = 0;
    // The nearest squared distance so far as num / den; none yet reads as
    // 2^64 - 1 (the first edge replaces it whatever its distance).
    u128 num = UINT64_MAX, den = 1;
    bool found = false;
    for (uint32_t e = 0; e < nEdges; ++e) {
        const uint32_t ip = e, ic = e + 1 == k ? 0 : e + 1;
        const uint32_t xp = polygonContour[2 * size_t{ip}], yp = polygonContour[2 * size_t{ip} + 1];
        const uint32_t xc = polygonContour[2 * size_t{ic}], yc = polygonContour[2 * size_t{ic} + 1];
        const int64_t ex = diff(xc, xp), ey = diff(yc, yp);
        const __int128 t = mul(ex, diff(py, yp)) - mul(ey, diff(px, xp));
        const bool straddles = (py < yp) != (py < yc);
        const bool toRight = (xp > xc ? xp : xc) >= px;
        if (distance) {
            const __int128 dotPrev = mul(ex, diff(px, xp)) + mul(ey, diff(py, yp));
            const __int128 dotCur = mul(ex, diff(px, xc)) + mul(ey, diff(py, yc));
            u128 cNum, cDen = 1;
            if (dotPrev > 0 && dotCur < 0) {
                const u128 m = static_cast<u128>(t < 0 ? -t : t);
                cNum = m * m;
                cDen = squaredLength(ex, ey);
            } else if (dotPrev > 0) {
                cNum = squaredLength(diff(px, xc), diff(py, yc));
            } else {
                cNum = squaredLength(diff(px, xp), diff(py, yp));
            }
            if (!found || fractionLess(cNum, cDen, num, den)) {
                found = true;
                num = cNum;
                den = cDen;
                if (num == 0) break;
            }
            if (straddles && toRight && (yc < yp ? -t : t) > 0) ++crossings;
            continue;
        }
        if (straddles && toRight) {
            if (t == 0) {
                *resultFlag = 0;
                return;
            }
            if ((yc < yp ? -t : t) > 0) ++crossings;
        } else if (py == yc && (px == xc || (py == yp && px >= (xp < xc ? xp : xc) && px <= (xp > xc ? xp : xc)))) {
            *resultFlag = 0;
            return;
        }
    }
    if (!distance) {
        *resultFlag = crossings % 2 ? 1 : -1;
        return;
    }
    // A numerator near 2^128 (a point some 2^31 from a long edge) would
    // round to an infinite float: the quotient is then taken in double.
    const bool huge = num >> 120 != 0;
    const float d = den == 0 ? 0.0f
                    : huge   ? std::sqrt(static_cast<float>(static_cast<double>(num) / static_cast<double>(den)))
                             : std::sqrt(static_cast<float>(num) / static_cast<float>(den));
    if (d == 0.0f) {
        *distance = 0.0f;
        *resultFlag = 0;
    } else if (crossings % 2) {
        *distance = d;
        *resultFlag = 1;
    } else {
        *distance = -d;
        *resultFlag = -1;
    }
}

namespace {

struct Vtx {
    uint32_t x, y;
};

// Points stored as (x, y) value pairs.
struct Points {
    const uint32_t* v;
    Vtx operator[](size_t i) const { return {v[2 * i], v[2 * i + 1]}; }
};

// Double-ended queue of points over the caller's work area: points occupy
// values [bottom, top) and grow both ways from the middle.
class PointDeque {
  public:
    PointDeque(uint32_t* buffer, size_t capacity, size_t start) : buf_(buffer), cap_(capacity), bottom_(start), top_(start) {}
    size_t size() const { return (top_ - bottom_) / 2; }
    Vtx at(size_t i) const { return {buf_[bottom_ + 2 * i], buf_[bottom_ + 2 * i + 1]}; }
    Vtx fromTop(size_t i) const { return at(size() - 1 - i); }
    bool pushBack(Vtx v)
    {
        if (top_ + 2 > cap_) return false;
        buf_[top_] = v.x;
        buf_[top_ + 1] = v.y;
        top_ += 2;
        return true;
    }
    bool pushFront(Vtx v)
    {
        if (bottom_ < 2) return false;
        bottom_ -= 2;
        buf_[bottom_] = v.x;
        buf_[bottom_ + 1] = v.y;
        return true;
    }
    void popBack() { top_ -= 2; }
    void popFront() { bottom_ += 2; }
    const uint32_t* data() const { return buf_ + bottom_; }
    size_t values() const { return top_ - bottom_; }

  private:
    uint32_t* buf_;
    size_t cap_, bottom_, top_;
};

// A side's direction lies in the upper half turn [0, pi) of the plane's own
// axes. Turning counter-clockwise on the screen, a polygon's sides leave
// that half once a round.
bool upperHalf(Vtx a, Vtx b) { return b.y > a.y || (b.y == a.y && b.x > a.x); }

// The hull in products of type W, which hold every turn exactly: a turn is
// a difference of two products of coordinate differences, below 2^63 in
// magnitude for coordinates below 2^31 (int64_t), below 2^65 for any
// (__int128). Both give the same results.
template <class W>
struct Hull {
    // Twice the signed area of (a, b, c): negative where a, b, c turn
    // counter-clockwise on the screen, 0 on one line.
    static W turn(Vtx a, Vtx b, Vtx c)
    {
        return W{diff(b.x, a.x)} * W{diff(c.y, a.y)} - W{diff(b.y, a.y)} * W{diff(c.x, a.x)};
    }
    static bool counterClockwise(Vtx a, Vtx b, Vtx c) { return turn(a, b, c) < 0; }

    // Melkman's deque over the pruned chain (p >= 3 points), in the work area.
    static PointDeque melkman(const Vtx* pruned, uint32_t p, uint32_t* tmpBuff, uint32_t nPtsContour)
    {
        PointDeque dq(tmpBuff, 2 * size_t{nPtsContour}, size_t{nPtsContour} - 2);
        const Vtx a = pruned[0], b = pruned[1], c = pruned[2];
        const bool ccw = counterClockwise(a, b, c);
        dq.pushBack(c);
        dq.pushBack(ccw ? a : b);
        dq.pushBack(ccw ? b : a);
        dq.pushBack(c);
        for (uint32_t i = 3; i < p; ++i) {
            const Vtx q = pruned[i];
            if (counterClockwise(q, dq.at(0), dq.at(1)) && counterClockwise(dq.fromTop(1), dq.fromTop(0), q)) continue;
            while (dq.size() > 2 && !counterClockwise(dq.fromTop(1), dq.fromTop(0), q)) dq.popBack();
            if (!dq.pushBack(q)) break;
            while (dq.size() > 2 && !counterClockwise(q, dq.at(0), dq.at(1))) dq.popFront();
            if (!dq.pushFront(q)) break;
        }
        return dq;
    }

    // Whether the closed polygon v[0 .. h-1] (first vertex not repeated) is
    // convex and winds once counter-clockwise on the screen: every vertex a
    // strict turn, except v[0], which may lie inside the side from v[h-1]
    // to v[1] (where Melkman's deque starts and ends).
    static bool convexOnce(Points v, size_t h)
    {
        if (h < 3) return false;
        size_t leaves = 0;
        for (size_t i = 0; i < h; ++i) {
            const Vtx a = v[i == 0 ? h - 1 : i - 1], b = v[i], c = v[i + 1 == h ? 0 : i + 1];
            const W t = turn(a, b, c);
            if (t > 0) return false;
            if (t == 0) {
                // On one line: only v[0], strictly between its neighbours.
                const W along = W{diff(b.x, a.x)} * W{diff(c.x, b.x)} + W{diff(b.y, a.y)} * W{diff(c.y, b.y)};
                if (i != 0 || along <= 0) return false;
            }
            leaves += upperHalf(a, b) && !upperHalf(b, c);
        }
        return leaves == 1;
    }

    // Inside-or-on tests against a convex polygon u[0 .. k-1] (k >= 3,
    // every vertex a strict turn, counter-clockwise on the screen), as the
    // triangles (u[0], u[j], u[j+1]) of its fan. Consecutive points of a
    // traced contour are neighbours: the triangle of the point before is
    // tried first, then the one next to it on the side the point lies, with
    // their sides taken from u[0] once.
    class Convex {
      public:
        Convex(Points u, size_t k) : u_(u), k_(k), o_(u[0]) { select(1); }

        bool holds(Vtx p)
        {
            const W px{diff(p.x, o_.x)}, py{diff(p.y, o_.y)};
            // turn(o, a, p) and turn(o, b, p) of the triangle (o, a, b).
            W ta = ax_ * py - ay_ * px, tb = bx_ * py - by_ * px;
            if (!inCorner(ta, tb)) {
                if (tb <= 0 && j_ + 2 < k_) {
                    select(j_ + 1);
                    ta = tb;
                    tb = bx_ * py - by_ * px;
                } else if (ta > 0 && j_ > 1) {
                    select(j_ - 1);
                    tb = ta;
                    ta = ax_ * py - ay_ * px;
                }
                if (!inCorner(ta, tb)) {
                    // Outside the corner at u[0], or in its fan: the last ray
                    // the point lies on or beyond (all rays from u[0] turn one
                    // way inside the corner).
                    if (turn(o_, u_[1], p) > 0 || turn(u_[k_ - 1], o_, p) > 0) return false;
                    size_t lo = 1, hi = k_;
                    while (hi - lo > 1) {
                        const size_t mid = lo + (hi - lo) / 2;
                        if (turn(o_, u_[mid], p) <= 0)
                            lo = mid;
                        else
                            hi = mid;
                    }
                    select(lo == k_ - 1 ? k_ - 2 : lo);
                }
            }
            // Then the point lies inside or on the polygon when it lies on
            // the inner side of a -> b, or on it.
            return ex_ * (py - ay_) - ey_ * (px - ax_) <= 0;
        }

      private:
        // The triangle (u[0], u[j], u[j+1]): a and b from u[0], and the
        // side from a to b.
        void select(size_t j)
        {
            j_ = j;
            const Vtx a = u_[j], b = u_[j + 1];
            ax_ = W{diff(a.x, o_.x)};
            ay_ = W{diff(a.y, o_.y)};
            bx_ = W{diff(b.x, o_.x)};
            by_ = W{diff(b.y, o_.y)};
            ex_ = W{diff(b.x, a.x)};
            ey_ = W{diff(b.y, a.y)};
        }
        // The point lies in the triangle's corner at u[0]: on or beyond the
        // ray to a, before the ray to b (on it too for the last triangle).
        bool inCorner(W ta, W tb) const { return ta <= 0 && (tb > 0 || (tb == 0 && j_ + 2 == k_)); }

        Points u_;
        size_t k_;
        Vtx o_;
        size_t j_ = 1;
        W ax_{}, ay_{}, bx_{}, by_{}, ex_{}, ey_{};
    };

    // Whether the deque's polygon (first point repeated at the end) is the
    // hull of the m input points: convex, winding once, holding every point.
    static bool isHullOf(const PointDeque& dq, Points in, uint32_t m)
    {
        const size_t n = dq.size();
        const Points v{dq.data()};
        if (n < 4 || v[0].x != v[n - 1].x || v[0].y != v[n - 1].y) return false;
        const size_t h = n - 1;
        if (!convexOnce(v, h)) return false;
        // A start vertex inside a side is no corner: the fan runs over the
        // others.
        const bool between = turn(v[h - 1], v[0], v[1]) == 0;
        Convex hull(between ? Points{dq.data() + 2} : v, between ? h - 1 : h);
        for (uint32_t i = 0; i < m; ++i)
            if (!hull.holds(in[i])) return false;
        return true;
    }

    // The hull of the m points by Andrew's monotone chain: its corners
    // (strict turns, duplicates and points inside sides dropped),
    // counter-clockwise on the screen from the topmost (then leftmost) one,
    // that one repeated at the end, into convexHull; the number of values,
    // or 0 when fewer than three corners exist. sorted holds m points, work
    // 2m.
    static uint32_t monotoneHull(Points in, uint32_t m, Vtx* sorted, uint32_t* work, uint32_t* convexHull)
    {
        for (uint32_t i = 0; i < m; ++i) sorted[i] = in[i];
        std::sort(sorted, sorted + m, [](Vtx a, Vtx b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        size_t k = 0;
        const auto at = [work](size_t i) { return Vtx{work[2 * i], work[2 * i + 1]}; };
        const auto push = [work, &k](Vtx v) {
            work[2 * k] = v.x;
            work[2 * k + 1] = v.y;
            ++k;
        };
        // Left to right along the bottom of the screen, then back along the
        // top.
        for (uint32_t i = 0; i < m; ++i) {
            while (k >= 2 && !counterClockwise(at(k - 2), at(k - 1), sorted[i])) --k;
            push(sorted[i]);
        }
        const size_t lower = k + 1;
        for (uint32_t i = m - 1; i-- > 0;) {
            while (k >= lower && !counterClockwise(at(k - 2), at(k - 1), sorted[i])) --k;
            push(sorted[i]);
        }
        // work[k - 1] is work[0] again.
        const size_t h = k - 1;
        if (h < 3) return 0;
        size_t first = 0;
        for (size_t i = 1; i < h; ++i) {
            const Vtx a = at(i), b = at(first);
            if (a.y < b.y || (a.y == b.y && a.x < b.x)) first = i;
        }
        for (size_t i = 0; i <= h; ++i) {
            const Vtx v = at((first + i) % h);
            convexHull[2 * i] = v.x;
            convexHull[2 * i + 1] = v.y;
        }
        return static_cast<uint32_t>(2 * (h + 1));
    }

    // The hull of m >= 3 points; pruned holds m points, the collinearity
    // map m flags.
    static uint32_t of(Points in, uint32_t m, uint32_t nPtsContour, Vtx* pruned, uint32_t* dropped,
                       uint32_t* convexHull, uint32_t* tmpBuff)
    {
        std::memset(dropped, 0, size_t{m} * 4);
        for (uint32_t i = 1; i + 1 < m; ++i) dropped[i] = turn(in[i - 1], in[i], in[i + 1]) == 0;
        uint32_t p = 0;
        for (uint32_t i = 0; i < m; ++i)
            if (!dropped[i]) pruned[p++] = in[i];
        if (p >= 3) {
            const PointDeque dq = melkman(pruned, p, tmpBuff, nPtsContour);
            if (isHullOf(dq, in, m)) {
                std::memcpy(convexHull, dq.data(), dq.values() * sizeof(uint32_t));
                return static_cast<uint32_t>(dq.values());
            }
        }
        // The pruned points are no longer needed: their block sorts the
        // points.
        return monotoneHull(in, m, pruned, tmpBuff, convexHull);
    }
};

} // namespace

void nrkFindConvexHullC(uint32_t* polygonContour, uint32_t nPtsContour, uint32_t* convexHull, uint32_t* nPtsHull,
                        uint32_t* tmpBuff)
{
    *nPtsHull = 0;
    if (nPtsContour < 6) return;
    const uint32_t m = nPtsContour / 2;
    nrk::resample::ScratchBlock prunedBlock, mapBlock;
    if (!prunedBlock.obtainUnaligned(uint64_t{nPtsContour} * 4) || !mapBlock.obtainUnaligned(uint64_t{m} * 4)) return;
    uint32_t any = 0;
    for (uint32_t i = 0; i < 2 * m; ++i) any |= polygonContour[i];
    const Points in{polygonContour};
    *nPtsHull = any < 0x80000000u ? Hull<int64_t>::of(in, m, nPtsContour, prunedBlock.as<Vtx>(), mapBlock.as<uint32_t>(),
                                                      convexHull, tmpBuff)
                                  : Hull<__int128>::of(in, m, nPtsContour, prunedBlock.as<Vtx>(),
                                                       mapBlock.as<uint32_t>(), convexHull, tmpBuff);
}
