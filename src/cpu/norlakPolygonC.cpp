// Polygons: the convex fill (portable member; the geometry is shared with
// the NEON member in norlakPolygon.h), the point-in-polygon test and the
// convex hull of a simple polygon by Melkman's deque.
//
// Integer rules kept exact:
// - Point test: coordinate differences and cross products are 32-bit
//   modular values read as int32, as are the dot products; the nearest
//   squared distance is a fraction num/den compared by cross
//   multiplication, each product saturating at the largest 64-bit value
//   (so an overflowing product never wins). Squared distances to a vertex
//   are summed in 64 bits.
// - Hull: the turn and collinearity tests are 32-bit modular products read
//   as int32. Collinear runs of the input are pruned first (the first and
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

// Coordinates are uint32; a difference of two (taken modulo 2^32) is read
// as int32, so it is exact while both lie below 2^31, and coordinates
// stored as two's complement work alike. Products of differences are exact
// in 64 bits; a difference of two products too (below 2^63 in magnitude), a
// sum needs 128.
int64_t asSigned(uint32_t d) { return static_cast<int32_t>(d); }
int64_t mul(uint32_t a, uint32_t b) { return asSigned(a) * asSigned(b); }

uint64_t squaredLength(uint32_t dx, uint32_t dy)
{
    return static_cast<uint64_t>(mul(dx, dx)) + static_cast<uint64_t>(mul(dy, dy));
}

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
    // 2^64 - 1, beyond any distance of coordinates below 2^31.
    u128 num = UINT64_MAX, den = 1;
    for (uint32_t e = 0; e < nEdges; ++e) {
        const uint32_t ip = e, ic = e + 1 == k ? 0 : e + 1;
        const uint32_t xp = polygonContour[2 * size_t{ip}], yp = polygonContour[2 * size_t{ip} + 1];
        const uint32_t xc = polygonContour[2 * size_t{ic}], yc = polygonContour[2 * size_t{ic} + 1];
        const uint32_t ex = xc - xp, ey = yc - yp;
        const int64_t t = mul(ex, py - yp) - mul(ey, px - xp);
        const bool straddles = (py < yp) != (py < yc);
        const bool toRight = (xp > xc ? xp : xc) >= px;
        if (distance) {
            const __int128 dotPrev = __int128{mul(ex, px - xp)} + mul(ey, py - yp);
            const __int128 dotCur = __int128{mul(ex, px - xc)} + mul(ey, py - yc);
            u128 cNum, cDen = 1;
            if (dotPrev > 0 && dotCur < 0) {
                const u128 m = static_cast<uint64_t>(t < 0 ? -t : t);
                cNum = m * m;
                cDen = squaredLength(ex, ey);
            } else if (dotPrev > 0) {
                cNum = squaredLength(px - xc, py - yc);
            } else {
                cNum = squaredLength(px - xp, py - yp);
            }
            if (fractionLess(cNum, cDen, num, den)) {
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
    const float d = den == 0 ? 0.0f : std::sqrt(static_cast<float>(num) / static_cast<float>(den));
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

// (bx-ax)(cy-by) < (by-ay)(cx-bx), differences read as int32, products exact.
bool v_cross_sgn(Vtx a, Vtx b, Vtx c) { return mul(b.x - a.x, c.y - b.y) < mul(b.y - a.y, c.x - b.x); }

bool v_collinear(Vtx a, Vtx b, Vtx c) { return mul(b.y - a.y, c.x - b.x) == mul(b.x - a.x, c.y - b.y); }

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
