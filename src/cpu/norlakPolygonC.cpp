// Polygons: the convex fill (portable member; the geometry is shared with
// the NEON member in norlakPolygon.h), the point-in-polygon test and the
// convex hull of a simple polygon by Melkman's deque.
//
// Integer rules kept exact:
// - Coordinates are the unsigned values they are: differences of two in 64
//   bits, products of differences in 128, so every uint32 coordinate is
//   exact.
// - Point test: the nearest squared distance is a fraction num/den
//   compared exactly (a continued-fraction walk); a squared cross product
//   (twice a triangle's area in the uint32 square, squared) fits 128 bits.
// - Hull: the turn and collinearity tests are exact products. Collinear
//   runs of the input are pruned first (the first and
//   last vertex stay), then Melkman's deque grows in the caller's work area
//   from its middle. The deque's pops stop at two points and its pushes at
//   the work area's ends, which only an input that is not a simple polygon
//   could reach; its result is then whatever hull the deque holds.
// - Whenever no hull is produced (fewer than three vertices, fewer than
//   three after pruning, a scratch request refused) the count is set to 0
//   and the hull array is left as it was.
#include "cpu/norlakPolygon.h"
#include "cpu/norlakResample.h"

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

// (bx-ax)(cy-by) < (by-ay)(cx-bx), exact.
bool v_cross_sgn(Vtx a, Vtx b, Vtx c)
{
    return mul(diff(b.x, a.x), diff(c.y, b.y)) < mul(diff(b.y, a.y), diff(c.x, b.x));
}

bool v_collinear(Vtx a, Vtx b, Vtx c)
{
    return mul(diff(b.y, a.y), diff(c.x, b.x)) == mul(diff(b.x, a.x), diff(c.y, b.y));
}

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

} // namespace

void nrkFindConvexHullC(uint32_t* polygonContour, uint32_t nPtsContour, uint32_t* convexHull, uint32_t* nPtsHull,
                        uint32_t* tmpBuff)
{
    *nPtsHull = 0;
    if (nPtsContour < 6) return;
    const uint32_t m = nPtsContour / 2;
    nrk::resample::ScratchBlock prunedBlock, mapBlock;
    if (!prunedBlock.obtainUnaligned(uint64_t{nPtsContour} * 4) || !mapBlock.obtainUnaligned(uint64_t{m} * 4)) return;
    auto* pruned = prunedBlock.as<Vtx>();
    auto* dropped = mapBlock.as<uint32_t>();
    std::memset(dropped, 0, size_t{m} * 4);
    const auto in = [polygonContour](uint32_t i) {
        return Vtx{polygonContour[2 * size_t{i}], polygonContour[2 * size_t{i} + 1]};
    };
    for (uint32_t i = 1; i + 1 < m; ++i) dropped[i] = v_collinear(in(i - 1), in(i), in(i + 1));
    uint32_t p = 0;
    for (uint32_t i = 0; i < m; ++i)
        if (!dropped[i]) pruned[p++] = in(i);
    if (p < 3) return;

    PointDeque dq(tmpBuff, 2 * size_t{nPtsContour}, size_t{nPtsContour} - 2);
    const Vtx a = pruned[0], b = pruned[1], c = pruned[2];
    const bool ccw = v_cross_sgn(a, b, c);
    dq.pushBack(c);
    dq.pushBack(ccw ? a : b);
    dq.pushBack(ccw ? b : a);
    dq.pushBack(c);
    for (uint32_t i = 3; i < p; ++i) {
        const Vtx q = pruned[i];
        if (v_cross_sgn(q, dq.at(0), dq.at(1)) && v_cross_sgn(dq.fromTop(1), dq.fromTop(0), q)) continue;
        while (dq.size() > 2 && !v_cross_sgn(dq.fromTop(1), dq.fromTop(0), q)) dq.popBack();
        if (!dq.pushBack(q)) break;
        while (dq.size() > 2 && !v_cross_sgn(q, dq.at(0), dq.at(1))) dq.popFront();
        if (!dq.pushFront(q)) break;
    }
    std::memcpy(convexHull, dq.data(), dq.values() * sizeof(uint32_t));
    *nPtsHull = static_cast<uint32_t>(dq.values());
}
