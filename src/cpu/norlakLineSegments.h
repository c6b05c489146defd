// Line segments on one pyramid level and multiple maxima along a normal:
// the drivers shared by the portable and NEON members, which differ only in
// their row kernels (the 2x2 gradients of a row; the derivative of the
// samples and the candidate test of the maxima).
//
// Line segments: 2x2 gradients halved with an arithmetic shift (floor),
// strong pixels grown breadth first into runs of similar angle (within the
// threshold of the running mean, angles compared modulo a turn), optional
// refinement on the finer level, the least-squares line of the points'
// integer moments and end points projected onto it (from points within
// half a pixel of the line), all decided exactly, each end rounded once.
//
// Mended faults, all sizes that can outgrow 16 or 32 bits: maxLength (a
// segment's share of the index buffer, full-resolution width + height), the
// index buffer N*maxLength, minLineLength squared (256 squared is not 0) and
// the fit sums are taken in 32 or 64 bits, and a scratch block the service
// cannot express (over 32 bits) or coordinates that do not fit the 16-bit
// point buffer give NORLAK_EFAIL. A run grows to its last pixel, however
// long: the point buffer holds a point for every pixel of the working
// level, the kept runs packed in it, and the fit and ends are taken over
// all its points; in the index buffer a segment lists at most its share of
// maxLength points. A working level whose stride is below its width
// (0 included) is refused (NORLAK_EBADPARAM) like one without pixels. The
// refinement reads the fine level with its own stride and examines only
// samples whose 3x3 neighbourhood lies inside the image (a centre at
// x = w - 1 is admitted, its column w is never read). Angles were compared
// without wrapping, which split every right-hand edge (pi and -pi) where its
// lean changed sign; and a run two pixels thick with rows of equal length
// (an edge spread over two rows that runs to the border) had no point
// strictly within half a pixel of its line, so no ends, and was dropped.
// A run through the top or left border (or the right, rising to it)
// started at its seed, 4 in, although it holds points of the outermost row
// or column of gradients beyond it. The half-pixel test took the residual
// of the fitted line's normal, whose length is not 1 (down to 1 / sqrt 2
// across a diagonal), so a band up to 0.71 pixels wide passed for half a
// pixel, and near its edge the float fit's rounding decided. The ends were
// moved onto that float fit, taken from uncentred sums, which lost
// precision with the coordinates' size (ends up to 0.37 pixels off near
// (3800, 2800), some moved along the other axis); the minimum length was
// measured in float too.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakAtan2Table.h"
#include "cpu/norlakCorners.h"

#include <norlak/norlak.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace nrk::segments {

inline constexpr int32_t kPiQ = 12717;       // 4048 * pi
inline constexpr int32_t kTurnQ = 2 * kPiQ; // a whole turn: -kPiQ and kPiQ are one angle

// kLateSeed: a kept run's seed, taken, whose run may hold points before it
// in raster order.
enum : uint8_t { kWeak = 0, kTaken = 1, kStrong = 2, kLateSeed = 3 };

// Angle of a strong gradient from its quadrant and the table.
inline int16_t gradientAngle(int32_t gx, int32_t gy)
{
    const int32_t i = (gx < 0 ? -gx : gx) >> 1, j = (gy < 0 ? -gy : gy) >> 1;
    int32_t v = atan2fInt16[i][j];
    if (gx < 0) v = kPiQ - v;
    if (gy < 0) v = -v;
    return static_cast<int16_t>(v);
}

// Gradients of pixels [x0, x1) of the row r0 (r1 the next row): status,
// angle and squared magnitude. minMagSq is saturated to 32 bits.
inline void gradientRowScalar(const uint8_t* r0, const uint8_t* r1, uint32_t x0, uint32_t x1, uint32_t minMagSq,
                              uint8_t* status, int16_t* angle, uint32_t* mag)
{
    for (uint32_t x = x0; x < x1; ++x) {
        const int32_t a = r0[x], b = r0[x + 1], c = r1[x], d = r1[x + 1];
        const int32_t gx = sar32(b + d - a - c, 1), gy = sar32(c + d - a - b, 1);
        const uint32_t m = static_cast<uint32_t>(gx * gx + gy * gy);
        mag[x] = m;
        if (m < minMagSq) {
            status[x] = kWeak;
            angle[x] = 0;
        } else {
            status[x] = kStrong;
            angle[x] = gradientAngle(gx, gy);
        }
    }
}

// 3x3 Sobel gradient at (x, y); the caller keeps the neighbourhood inside.
inline void sobelAt(const uint8_t* img, size_t stride, int32_t x, int32_t y, int32_t* gx, int32_t* gy)
{
    const uint8_t* u = img + static_cast<size_t>(y - 1) * stride;
    const uint8_t* m = u + stride;
    const uint8_t* d = m + stride;
    *gx = (u[x + 1] - u[x - 1]) + 2 * (m[x + 1] - m[x - 1]) + (d[x + 1] - d[x - 1]);
    *gy = (d[x - 1] - u[x - 1]) + 2 * (d[x] - u[x]) + (d[x + 1] - u[x + 1]);
}

// Moves (x, y) to the strongest normal-aligned edge among the 2r+1 samples
// along the normal (rounded to a pixel step) centred on it.
inline nrkStatus getMaximaCoordinatesNxN(const uint8_t* img, size_t stride, int32_t w, int32_t h, int32_t r,
                                         float nx, float ny, int32_t* x, int32_t* y)
{
    if (r < 0) return NORLAK_EFAIL;
    if (*x < r || *x > w - r || *y < r || *y > h - r) return NORLAK_EBADPARAM;
    const int32_t sx = cvtRoundAwayF32ToS32(nx), sy = cvtRoundAwayF32ToS32(ny);
    const int32_t stepX = sx > 1 ? 1 : (sx < -1 ? -1 : sx), stepY = sy > 1 ? 1 : (sy < -1 ? -1 : sy);
    int64_t best = 0;
    int32_t bx = 0, by = 0;
    bool found = false;
    for (int32_t k = -r; k <= r; ++k) {
        const int32_t px = *x + k * stepX, py = *y + k * stepY;
        if (px < 1 || py < 1 || px > w - 2 || py > h - 2) continue;
        int32_t gx, gy;
        sobelAt(img, stride, px, py, &gx, &gy);
        const int64_t m = int64_t{gx} * gx + int64_t{gy} * gy;
        const float p = static_cast<float>(gx) * nx + static_cast<float>(gy) * ny;
        if (m > best && 0.6 * static_cast<double>(m) < static_cast<double>(p * p)) {
            best = m;
            bx = px;
            by = py;
            found = true;
        }
    }
    if (!found) return NORLAK_EFAIL;
    *x = bx;
    *y = by;
    return NORLAK_SUCCESS;
}

struct Point {
    uint16_t x, y;
};

// The sums of a run's n points. Coordinates are at most 65536 and n at
// most 2^32 (distinct pixels of a level of at most 65535 x 65535; refined,
// at most 2^30 points of a coarse level below 32768 x 32768), so Sx, Sy
// < 2^48 and Sxx, Syy, Sxy < 2^63.
struct Sums {
    uint64_t n, sx, sy, sxx, syy, sxy;
};

inline Sums sumsOf(const Point* p, uint32_t n)
{
    Sums s{n, 0, 0, 0, 0, 0};
    for (uint32_t k = 0; k < n; ++k) {
        const uint64_t x = p[k].x, y = p[k].y;
        s.sx += x;
        s.sy += y;
        s.sxx += x * x;
        s.syy += y * y;
        s.sxy += x * y;
    }
    return s;
}

// Signed integers modulo 2^512 in two's complement: sums and products are
// exact while they stay below 2^511 in magnitude.
struct Int512 {
    uint64_t limb[8];

    static Int512 of(__int128 v)
    {
        Int512 r;
        r.limb[0] = static_cast<uint64_t>(v);
        r.limb[1] = static_cast<uint64_t>(static_cast<unsigned __int128>(v) >> 64);
        for (int i = 2; i < 8; ++i) r.limb[i] = v < 0 ? ~uint64_t{0} : 0;
        return r;
    }
    friend Int512 operator*(const Int512& x, const Int512& y)
    {
        Int512 r{};
        for (int i = 0; i < 8; ++i) {
            uint64_t carry = 0;
            for (int j = 0; i + j < 8; ++j) {
                const unsigned __int128 t =
                    static_cast<unsigned __int128>(x.limb[i]) * y.limb[j] + r.limb[i + j] + carry;
                r.limb[i + j] = static_cast<uint64_t>(t);
                carry = static_cast<uint64_t>(t >> 64);
            }
        }
        return r;
    }
    friend Int512 operator-(const Int512& x, const Int512& y)
    {
        Int512 r;
        uint64_t borrow = 0;
        for (int i = 0; i < 8; ++i) {
            const unsigned __int128 t = static_cast<unsigned __int128>(x.limb[i]) - y.limb[i] - borrow;
            r.limb[i] = static_cast<uint64_t>(t);
            borrow = static_cast<uint64_t>(t >> 64) & 1;
        }
        return r;
    }
    friend Int512 operator+(const Int512& x, const Int512& y)
    {
        Int512 r;
        uint64_t carry = 0;
        for (int i = 0; i < 8; ++i) {
            const unsigned __int128 t = static_cast<unsigned __int128>(x.limb[i]) + y.limb[i] + carry;
            r.limb[i] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        return r;
    }
    int sign() const
    {
        if (limb[7] >> 63) return -1;
        for (uint64_t l : limb)
            if (l) return 1;
        return 0;
    }
};

// The least-squares line of a run, exactly, from its integer moments. With
// n points, sums Sx, Sy and the centred moments times n, A = n Sxx - Sx^2,
// B = n Syy - Sy^2, C = n Sxy - Sx Sy (below 2^96), the line passes through
// the mean along the larger eigenvector of [A C; C B], whose eigenvalues
// lie sqrt(D) apart, D = (A - B)^2 + 4 C^2. It is flatter than 45 degrees
// exactly when A > B, and then rises q = 2 C / (A - B + sqrt D) a column;
// otherwise it moves q = 2 C / (B - A + sqrt D) a column a row (|q| <= 1).
// With D = 0 (the points spread alike every way) any line through the mean
// is a least-squares line: the row or column through it with the smaller
// sum of distances is taken, the column on a tie, which B - A = -1 or 1
// with C = 0 describe in every formula below.
//
// The half-pixel strip: a point at u = n x - Sx, v = n y - Sy (below
// 2^48) lies d off the line with
// n^2 d^2 = (l1 (u^2 + v^2) - (A u^2 + 2 C u v + B v^2)) / sqrt(D), l1 the
// larger eigenvalue, so d < 1/2 exactly when
//   2 L < R sqrt(D),  L = (B - A)(u^2 - v^2) - 4 C u v,  R = n^2 - 2 (u^2 + v^2),
// and d = 1/2 when the two are equal. Double settles it unless the two lie
// within its error bound (2^-40 of the terms' magnitudes, where a few
// roundings make about 2^-50); then 512-bit integers do (4 L^2 and R^2 D
// stay below 2^394).
//
// An end keeps its column where the line is flatter than 45 degrees and
// lies at y = (Sy + q u) / n, else keeps its row at x = (Sx + q v) / n,
// rounded once to float. The constructor and the tests stay out of line:
// inlined into the detector they cost its growth loop more than they take.
class FittedLine {
  public:
    [[gnu::noinline]] FittedLine(const Point* p, uint32_t n, const Sums& s)
        : n_(static_cast<int64_t>(s.n)), sx_(static_cast<int64_t>(s.sx)), sy_(static_cast<int64_t>(s.sy))
    {
        const __int128 nn = n_, sx = sx_, sy = sy_;
        const __int128 A = nn * s.sxx - sx * sx, B = nn * s.syy - sy * sy;
        ba_ = B - A;
        c_ = nn * s.sxy - sx * sy;
        if (ba_ == 0 && c_ == 0) {
            // Sums of n times the distances from the column and the row
            // through the mean (below 2^81).
            __int128 toColumn = 0, toRow = 0;
            for (uint32_t k = 0; k < n; ++k) {
                const int64_t u = n_ * p[k].x - sx_, v = n_ * p[k].y - sy_;
                toColumn += u < 0 ? -u : u;
                toRow += v < 0 ? -v : v;
            }
            ba_ = toRow < toColumn ? -1 : 1;
        }
        flat_ = ba_ < 0;
        baD_ = approximate(ba_);
        cD_ = approximate(c_);
        rootD_ = std::sqrt(baD_ * baD_ + 4 * (cD_ * cD_));
        nD_ = static_cast<double>(n_);
        nnD_ = nD_ * nD_;
        q_ = 2 * cD_ / (std::fabs(baD_) + rootD_);
    }

    // -1 within half a pixel of the line, 0 exactly half a pixel off, 1
    // further.
    [[gnu::noinline]] int side(const Point& p) const
    {
        const int64_t u = n_ * p.x - sx_, v = n_ * p.y - sy_;
        const double du = static_cast<double>(u), dv = static_cast<double>(v);
        const double uu = du * du, vv = dv * dv, uv = du * dv;
        const double t1 = baD_ * (uu - vv), t2 = 4 * (cD_ * uv);
        const double twoL = 2 * (t1 - t2), R = nnD_ - 2 * (uu + vv);
        const double delta = R * rootD_ - twoL;
        const double bound =
            0x1p-40 * ((nnD_ + 2 * (uu + vv)) * rootD_ + 2 * (std::fabs(baD_) * (uu + vv) + std::fabs(t2)));
        if (delta > bound) return -1;
        if (delta < -bound) return 1;
        return exactSide(u, v);
    }

    // p moved onto the line along y where it is flatter than 45 degrees,
    // else along x, rounded to float.
    [[gnu::noinline]] nrkPoint2D project(const Point& p) const
    {
        if (flat_) return nrkPoint2D{static_cast<float>(p.x), onLine(sy_, n_ * p.x - sx_)};
        return nrkPoint2D{onLine(sx_, n_ * p.y - sy_), static_cast<float>(p.y)};
    }

    // Of lo and hi, neighbouring floats from 1/4 on below 2^18, the one
    // nearer (S + q w) / n, q = 2 c / (|ba| + sqrt(ba^2 + 4 c^2)) (n,
    // |S| and |w| below 2^33, 2^49 and 2^50, |ba| and |c| below 2^96, not
    // both 0); halfway, the even one. The sign of S + q w - n m, m their
    // halfway point, times 2^30 (m 2^30 is a whole number), is that of
    // P - G sqrt(D) with G = n m 2^30 - S 2^30 and P = 2^31 c w - G |ba|
    // (P below 2^179, G below 2^82, P^2 and G^2 D below 2^360).
    [[gnu::noinline]] static float nearer(int64_t n, int64_t S, int64_t w, __int128 ba, __int128 c, float lo,
                                          float hi)
    {
        const double m = 0.5 * (static_cast<double>(lo) + static_cast<double>(hi));
        const __int128 M = static_cast<int64_t>(m * 0x1p30);
        const __int128 G = M * n - (static_cast<__int128>(S) << 30);
        const Int512 P =
            Int512::of(c) * Int512::of(static_cast<__int128>(w) << 31) - Int512::of(G) * Int512::of(ba < 0 ? -ba : ba);
        const int sG = G > 0 ? 1 : (G < 0 ? -1 : 0), sP = P.sign();
        int s; // sign of P - G sqrt(D)
        if (sG == 0)
            s = sP;
        else if (sP != sG)
            s = sP == 0 ? -sG : sP;
        else {
            const Int512 g = Int512::of(G);
            const Int512 D = Int512::of(ba) * Int512::of(ba) + Int512::of(2 * c) * Int512::of(2 * c);
            s = sP * (P * P - g * g * D).sign();
        }
        if (s != 0) return s > 0 ? hi : lo;
        uint32_t bits;
        std::memcpy(&bits, &lo, sizeof bits);
        return (bits & 1) == 0 ? lo : hi;
    }

  private:
    // v within two roundings (the exact conversion is a library call that
    // costs more than the rest of the test).
    static double approximate(__int128 v)
    {
        const unsigned __int128 m = v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
        const double hi = static_cast<double>(static_cast<uint64_t>(m >> 64));
        const double d = hi * 0x1p64 + static_cast<double>(static_cast<uint64_t>(m));
        return v < 0 ? -d : d;
    }

    // (S + q w) / n rounded to the nearest float (ties to even), S the sum
    // of the coordinate that moves and w = n times the one kept less its
    // sum. In double it lies within a dozen roundings of its terms,
    // 2^-49 (|S| + |q w|) / n, so at most 2^-29; where a halfway point
    // between two floats lies within 2^-46 (|S| + |q w|) / n of it, the
    // exact sign decides. Below 1/2 the result lies outside every image
    // and is left as double rounds it.
    float onLine(int64_t S, int64_t w) const
    {
        const double t = q_ * static_cast<double>(w), s = static_cast<double>(S);
        const double c = (s + t) / nD_;
        const double e = 0x1p-46 * (std::fabs(s) + std::fabs(t)) / nD_;
        const float lo = static_cast<float>(c - e), hi = static_cast<float>(c + e);
        if (lo == hi || c < 0.5) return static_cast<float>(c);
        return nearer(n_, S, w, ba_, c_, lo, hi);
    }

    // The sign of 2 L - R sqrt(D), exactly: near the strip's edge only.
    [[gnu::noinline]] int exactSide(int64_t u, int64_t v) const
    {
        const __int128 U = u, V = v;
        const Int512 twoLx = Int512::of(2 * ba_) * Int512::of(U * U - V * V) - Int512::of(8 * c_) * Int512::of(U * V);
        const __int128 Rx = static_cast<__int128>(n_) * n_ - 2 * (U * U + V * V);
        const int sL = twoLx.sign(), sR = Rx > 0 ? 1 : (Rx < 0 ? -1 : 0);
        int s; // sign of R sqrt(D) - 2 L
        if (sR >= 0 && sL < 0)
            s = 1;
        else if (sR <= 0 && sL > 0)
            s = -1;
        else if (sR == 0)
            s = 0;
        else {
            const Int512 r = Int512::of(Rx);
            const Int512 D = Int512::of(ba_) * Int512::of(ba_) + Int512::of(2 * c_) * Int512::of(2 * c_);
            const int cmp = (r * r * D - twoLx * twoLx).sign(); // R^2 D - 4 L^2
            s = sR > 0 ? cmp : -cmp;
        }
        return -s;
    }

    int64_t n_, sx_, sy_;
    __int128 ba_, c_;
    bool flat_;
    double baD_, cD_, rootD_, nD_, nnD_, q_;
};

// Point p moved onto the least-squares line (see FittedLine) when it lies
// within half a pixel of it (exactly half a pixel only when halfIncluded)
// and the end lies inside [1, W0-1] x [1, H0-1].
inline bool endPoint(const FittedLine& line, const Point& p, uint32_t W0, uint32_t H0, bool halfIncluded,
                     nrkPoint2D* out)
{
    const int side = line.side(p);
    if (!(side < 0 || (halfIncluded && side == 0))) return false;
    const nrkPoint2D e = line.project(p);
    if (!(e.x >= 1 && e.x <= static_cast<float>(W0) - 1 && e.y >= 1 && e.y <= static_cast<float>(H0) - 1))
        return false;
    *out = e;
    return true;
}

// The squared distance between two ends times 2^46, exactly: ends lie in
// [1, 65535], where floats are whole multiples of 2^-23, so a difference
// times 2^23 is a whole number below 2^39.
inline int64_t scaledDifference(float a, float b)
{
    return static_cast<int64_t>((static_cast<double>(a) - static_cast<double>(b)) * 0x1p23);
}
inline __int128 scaledDistanceSq(const nrkPoint2D& a, const nrkPoint2D& b)
{
    const __int128 dx = scaledDifference(a.x, b.x), dy = scaledDifference(a.y, b.y);
    return dx * dx + dy * dy;
}

// The ends of a run of n >= 2 points, moved onto its least-squares line,
// all exactly (see FittedLine); false where the run has none or they lie
// less than minLength apart (minLengthSq its square). They come from the
// first and last points strictly within half a pixel of the line. Where
// none is, they come from points exactly half a pixel off: a run of two
// equally long rows (or columns) is fitted midway between them, as an edge
// spread over two rows is once it runs to the border, where the gradients
// stop at the same column in both rows. The start is sought first among
// the seed and the points before it in raster order (precedesSeed[k] for
// k >= 1, null where there are none). Out of line: inlined, its wide
// integers cost the detector's seed scan a register.
[[gnu::noinline]] inline bool fittedEnds(const Point* pts, uint32_t n, const uint8_t* precedesSeed, uint32_t W0,
                                         uint32_t H0, uint64_t minLengthSq, nrkPoint2D* start, nrkPoint2D* end)
{
    const FittedLine line(pts, n, sumsOf(pts, n));
    uint32_t ks = 0, ke = 0;
    bool haveStart = false, haveEnd = false;
    for (int pass = 0; pass < 2 && !haveStart; ++pass) {
        const bool halfIncluded = pass == 1;
        for (uint32_t k = n - 1; k >= 1 && !haveEnd; --k)
            if (endPoint(line, pts[k], W0, H0, halfIncluded, end)) {
                haveEnd = true;
                ke = k;
            }
        __int128 farthest = -1;
        for (uint32_t k = 0; k < (precedesSeed ? n : 1); ++k) {
            nrkPoint2D p;
            if ((k > 0 && !precedesSeed[k]) || !endPoint(line, pts[k], W0, H0, halfIncluded, &p)) continue;
            const __int128 d = haveEnd ? scaledDistanceSq(p, *end) : 0;
            if (d > farthest) {
                farthest = d;
                *start = p;
                ks = k;
                haveStart = true;
            }
        }
        for (uint32_t k = 1; k < n && !haveStart; ++k)
            if (endPoint(line, pts[k], W0, H0, halfIncluded, start)) {
                haveStart = true;
                ks = k;
            }
    }
    return haveStart && haveEnd && ks != ke &&
           scaledDistanceSq(*start, *end) >= static_cast<__int128>(minLengthSq) << 46;
}

using corners::ScratchBlock;

inline uint64_t roundUp16(uint64_t v) { return (v + 15) & ~uint64_t{15}; }

// Lanes: static void gradientRow(r0, r1, x0, x1, minMagSq, status, angle,
// mag), computing exactly gradientRowScalar.
template <class Lanes>
nrkStatus detectLineSegments(const nrkPyramidLevel_v2* srcPyr, uint32_t pyrLevel, uint32_t doBlurImage,
                             float maxLineAngle, uint32_t minLineLength, uint32_t minMagnitude, uint32_t maxLineNum,
                             uint32_t* indexBuffer, nrkLineSegment* lineSegments, uint32_t* numLineSegments)
{
    const nrkPyramidLevel_v2& level = pyrLevel < 2 ? srcPyr[0] : srcPyr[1];
    const uint32_t w = level.width, h = level.height, stride = level.stride;
    const uint32_t W0 = srcPyr[0].width, H0 = srcPyr[0].height;
    const uint64_t P = uint64_t{w} * h;
    const uint64_t maxLength = uint64_t{W0} + H0;
    const uint64_t N = maxLineNum;
    const uint64_t offAngle = roundUp16(P);
    const uint64_t offMag = offAngle + roundUp16(2 * P);
    // The points of the kept runs, packed, and of the run growing behind
    // them: each pixel joins one run at most, so P points hold them all.
    const uint64_t offPoints = offMag + roundUp16(4 * P);
    const uint64_t offSegs = offPoints + roundUp16(4 * P);
    const uint64_t offBlur = offSegs + roundUp16(N * sizeof(nrkLineSegment));
    // The blurred copy is packed: rows w apart, whatever the level's stride.
    const uint64_t total = offBlur + (doBlurImage == 1 ? P : 0);
    // A level without pixels cannot be read (the entry tests only srcPyr).
    if (!level.ptr || (pyrLevel > 1 && !srcPyr[0].ptr)) return NORLAK_EBADPARAM;
    // Nor one whose rows overlap (the blur would read a zero stride as
    // packed rows).
    if (stride < w) return NORLAK_EBADPARAM;
    // The 16-bit point buffer holds coordinates of both levels.
    if (w > 65535 || h > 65535 || W0 > 65535 || H0 > 65535) return NORLAK_EFAIL;
    if (pyrLevel > 1 && (w > 32767 || h > 32767)) return NORLAK_EFAIL; // refined points are 2x+1
    const ScratchBlock block(total, ScratchBlock::kAligned16);
    uint8_t* base = block.as<uint8_t>();
    if (!base) return NORLAK_EFAIL;
    std::memset(base, 0, static_cast<size_t>(total));
    uint8_t* status = base;
    int16_t* angle = reinterpret_cast<int16_t*>(base + offAngle);
    uint32_t* mag = reinterpret_cast<uint32_t*>(base + offMag);
    Point* points = reinterpret_cast<Point*>(base + offPoints);
    nrkLineSegment* segs = reinterpret_cast<nrkLineSegment*>(base + offSegs);
    const uint64_t indexEntries = N * maxLength;

    if (w <= 8 || h <= 8) {
        if (indexBuffer) std::memset(indexBuffer, 0, static_cast<size_t>(indexEntries) * sizeof(uint32_t));
        *numLineSegments = 0;
        return NORLAK_SUCCESS;
    }
    const uint8_t* img = static_cast<const uint8_t*>(level.ptr);
    size_t imgStride = stride;
    if (doBlurImage == 1) {
        uint8_t* blurred = base + offBlur;
        nrkFilterGaussian3x3u8_v3(img, w, h, stride, blurred, w, NORLAK_BORDER_UNDEFINED, 0);
        img = blurred;
        imgStride = w;
    }

    const uint64_t minMagSq64 = uint64_t{minMagnitude} * minMagnitude;
    const uint32_t minMagSq = minMagSq64 > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(minMagSq64);
    for (uint32_t y = 3; y + 4 <= h; ++y) {
        const size_t o = size_t{y} * w;
        Lanes::gradientRow(img + size_t{y} * imgStride, img + size_t{y + 1} * imgStride, 3, w - 3, minMagSq, status + o,
                           angle + o, mag + o);
    }
    // A magnitude of exactly 2^32 - 1 cannot occur (at most 2 * 255^2), so
    // a saturated threshold leaves every pixel weak as the 64-bit one would.

    const int64_t angleThreshold =
        static_cast<int64_t>(static_cast<double>(std::acos(maxLineAngle) * 4048.0f) + 0.5);
    const uint64_t minLineLengthSqr = uint64_t{minLineLength} * minLineLength;

    uint32_t kept = 0;
    uint64_t pointsUsed = 0; // points of the kept runs
    for (uint32_t sy = 4; maxLineNum >= 2 && sy + 5 <= h; ++sy)
        for (uint32_t sx = 4; sx + 5 <= w && kept < maxLineNum - 1; ++sx) {
            const size_t si = size_t{sy} * w + sx;
            if (status[si] != kStrong) continue;
            nrkLineSegment& seg = segs[kept];
            Point* pts = points + pointsUsed;
            // followEdge
            seg.start = seg.end = nrkPoint2D{0, 0};
            seg.sumMag = 0;
            uint64_t n = 1;
            pts[0] = Point{static_cast<uint16_t>(sx), static_cast<uint16_t>(sy)};
            status[si] = kTaken;
            // Seeds lie 4 pixels in, the gradients reach 3; no pixel within
            // the seeds' reach comes before the seed in raster order (it
            // would have been a seed itself), and the outermost pixels grow
            // no further. So the points of a run before its seed lie in row
            // 3 when the seed lies in row 4, in column 3 at the seed's row or
            // the row above when it lies in column 4, and otherwise are only
            // (3, sy), joined from (4, sy + 1), and (w - 4, sy - 1), joined
            // from (w - 5, sy). Whether the run takes these two is seen from
            // their status before and after it grows.
            const size_t left = size_t{sy} * w + 3, right = size_t{sy - 1} * w + w - 4;
            const bool leftFree = status[left] == kStrong, rightFree = status[right] == kStrong;
            int64_t sumAngle = angle[si];
            float sumMag = 0;
            static const int kNx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
            static const int kNy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
            for (uint64_t q = 0; q < n; ++q) {
                const int32_t px = pts[q].x, py = pts[q].y;
                if (!(px > 3 && px < static_cast<int32_t>(w) - 4 && py > 3 && py < static_cast<int32_t>(h) - 4))
                    continue;
                for (int k = 0; k < 8; ++k) {
                    const size_t ni = size_t(py + kNy[k]) * w + size_t(px + kNx[k]);
                    if (status[ni] != kStrong) continue;
                    int64_t t = angle[ni];
                    const int64_t nn = static_cast<int64_t>(n);
                    int64_t dev = nn * t - sumAngle;
                    // pi and -pi are one direction (a gradient along -x,
                    // a right-hand edge): the neighbour's angle is taken
                    // a turn off where that brings it within half a turn
                    // of the mean, so a run across the seam grows as a run
                    // in any other direction does. Elsewhere t is itself.
                    if (dev > nn * kPiQ) {
                        t -= kTurnQ;
                        dev -= nn * kTurnQ;
                    } else if (dev < -nn * kPiQ) {
                        t += kTurnQ;
                        dev += nn * kTurnQ;
                    }
                    if ((dev < 0 ? -dev : dev) > angleThreshold * nn) continue;
                    status[ni] = kTaken;
                    pts[n] = Point{static_cast<uint16_t>(px + kNx[k]), static_cast<uint16_t>(py + kNy[k])};
                    sumMag += static_cast<float>(mag[ni]);
                    ++n;
                    sumAngle += t;
                    // The mean is kept within [-pi, pi] (the sum moved
                    // by a turn a point), so one turn above suffices.
                    const int64_t half = static_cast<int64_t>(n) * kPiQ;
                    if (sumAngle > half)
                        sumAngle -= 2 * half;
                    else if (sumAngle < -half)
                        sumAngle += 2 * half;
                }
            }
            const int64_t dx = int64_t{pts[n - 1].x} - pts[0].x, dy = int64_t{pts[n - 1].y} - pts[0].y;
            const uint64_t sq = static_cast<uint64_t>(dx * dx + dy * dy);
            const float seedAngle = static_cast<float>(angle[si]) / 4048.0f;
            seg.normal[0] = std::cos(seedAngle);
            seg.normal[1] = std::sin(seedAngle);
            seg.nPoints = static_cast<uint32_t>(n);
            seg.sumMag = sumMag;
            if (minLineLengthSqr < sq) {
                // Until the fit: where its points start (below P < 2^32).
                seg.pointsStartIndex = static_cast<uint32_t>(pointsUsed);
                pointsUsed += n;
                ++kept;
                if (sy == 4 || sx == 4 || (leftFree && status[left] != kStrong) ||
                    (rightFree && status[right] != kStrong))
                    status[si] = kLateSeed;
            }
        }

    uint32_t detected = 0;
    uint64_t running = 0;
    // Every run has grown: the angle array's bytes now mark, for the run
    // being fitted, the points that come before its seed in raster order (a
    // run holds at most P points).
    uint8_t* precedesSeed = reinterpret_cast<uint8_t*>(angle);
    if (indexBuffer) std::memset(indexBuffer, 0, static_cast<size_t>(indexEntries) * sizeof(uint32_t));
    for (uint32_t s = 0; s < kept; ++s) {
        nrkLineSegment& seg = segs[s];
        Point* pts = points + seg.pointsStartIndex;
        const uint32_t n = seg.nPoints;
        // A run that leaves the seeds' reach by the top or a side, where
        // its seed lies, holds points of the outermost row or column of
        // gradients that come before the seed in raster order. Such a run
        // starts at the one of them or the seed that lies farthest from its
        // end. Only a late seed's run can hold such points.
        const uint32_t x0 = pts[0].x, y0 = pts[0].y;
        bool anyPrecedes = false;
        if (status[size_t{y0} * w + x0] == kLateSeed)
            for (uint32_t k = 1; k < n; ++k) {
                const bool before = pts[k].y < y0 || (pts[k].y == y0 && pts[k].x < x0);
                precedesSeed[k] = before;
                anyPrecedes = anyPrecedes || before;
            }
        if (pyrLevel > 1) {
            uint32_t ok = 0;
            for (uint32_t k = 0; k < n; ++k) {
                int32_t x = 2 * pts[k].x + 1, y = 2 * pts[k].y + 1;
                if (getMaximaCoordinatesNxN(static_cast<const uint8_t*>(srcPyr[0].ptr), srcPyr[0].stride, static_cast<int32_t>(W0),
                                            static_cast<int32_t>(H0), 1, seg.normal[0], seg.normal[1], &x,
                                            &y) == NORLAK_SUCCESS)
                    ++ok;
                // Within [0, W0 + 1]: the doubled coarse point may lie past
                // the fine level, still inside 16 bits.
                pts[k] = Point{static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
            }
            if (5 * uint64_t{ok} < n) {
                seg.nPoints = 0;
                continue;
            }
        }
        if (n <= 1) {
            seg.nPoints = 0;
            continue;
        }
        if (!fittedEnds(pts, n, anyPrecedes ? precedesSeed : nullptr, W0, H0, minLineLengthSqr, &seg.start,
                        &seg.end)) {
            seg.nPoints = 0;
            continue;
        }
        if (indexBuffer) {
            // A segment's share of the index buffer is maxLength entries:
            // a longer run lists its first maxLength points.
            const uint32_t listed = n < maxLength ? n : static_cast<uint32_t>(maxLength);
            seg.pointsStartIndex = static_cast<uint32_t>(running);
            for (uint32_t k = 0; k < listed; ++k) indexBuffer[running + k] = W0 * pts[k].y + pts[k].x;
            running += listed;
        } else {
            seg.pointsStartIndex = UINT32_MAX;
        }
        lineSegments[detected++] = seg;
    }
    *numLineSegments = detected;
    return NORLAK_SUCCESS;
}

// Derivative of the samples: D[k] = S[k+1] - S[k-1] inside, the ends
// copied from their neighbours; D[k] for k in [k0, k1).
inline void derivativeScalar(const int16_t* S, int16_t* D, uint32_t k0, uint32_t k1)
{
    for (uint32_t k = k0; k < k1; ++k) D[k] = static_cast<int16_t>(S[k + 1] - S[k - 1]);
}

// Candidate flags of k in [k0, k1): a local maximum of the derivative
// (>= to the left, > to the right) of at least minGradient.
inline void candidatesScalar(const int16_t* D, uint32_t k0, uint32_t k1, int32_t minGradient, uint8_t* flags)
{
    for (uint32_t k = k0; k < k1; ++k)
        flags[k] = D[k] >= minGradient && D[k] >= D[k - 1] && D[k] > D[k + 1];
}

// ---- Exact positions on the sampled line ------------------------------------------
// Sample k lies at pos + j normal, j = k - maxDistance, and is rounded to the
// pixel floor(pos + 0.5 + j normal). Each position is formed from j (a float
// position stepped 2 maxDistance times drifts by whole pixels), exactly:
// the terms are doubles without rounding, and an estimate that lies near a
// whole number is settled by the exact sign of the sum.

// j n as two doubles without rounding, for |j| <= 2^33: j split at 2^20
// leaves 13 + 24 and 20 + 24 significant bits.
struct Product {
    double hi, lo;
};
inline Product productOf(int64_t j, float n)
{
    const int64_t l = j % (int64_t{1} << 20);
    return {static_cast<double>(j - l) * n, static_cast<double>(l) * n};
}

// floor(p + 0.5 + j n) for finite p and j n below 2^33 in magnitude. The
// double estimate is within 2^-16 of the sum, so its floor holds unless it
// lies that close to a whole number w; then the sign of the sum less w
// decides.
inline int64_t roundedPosition(float p, float n, int64_t j)
{
    const Product t = productOf(j, n);
    const double r = ((static_cast<double>(p) + 0.5) + t.hi) + t.lo, w = std::nearbyint(r);
    if (std::fabs(r - w) > 0x1p-16) return static_cast<int64_t>(std::floor(r));
    const double exact[5] = {p, 0.5, t.hi, t.lo, -w};
    return static_cast<int64_t>(w) - (signOfSum(exact) < 0 ? 1 : 0);
}

// Whether the end p + j n of one axis lies within [M + 2, size - M - 2].
inline bool endInside(float p, float n, int64_t j, uint32_t size, uint32_t M)
{
    const Product t = productOf(j, n);
    const double margin = static_cast<double>(M) + 2.0;
    const double low[4] = {p, t.hi, t.lo, -margin};
    const double high[4] = {static_cast<double>(size) - margin, -static_cast<double>(p), -t.hi, -t.lo};
    return signOfSum(low) >= 0 && signOfSum(high) >= 0;
}

// Lanes: static void derivative(S, D, k0, k1) and static void candidates(D,
// k0, k1, minGradient, flags), computing exactly the scalar forms above.
template <class Lanes>
nrkStatus findMultipleMaxima(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             const float* pos, const float* normal, uint32_t maxDistance, uint32_t maxNumMaxima,
                             int32_t minGradient, float maxAngleDiff, float* maxima, uint32_t* numMaxima)
{
    const float px = pos[0], py = pos[1], nx = normal[0], ny = normal[1];
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(nx) || !std::isfinite(ny)) return NORLAK_EFAIL;
    const int64_t M = maxDistance;
    for (const int64_t j : {-M, M})
        if (!endInside(px, nx, j, srcWidth, maxDistance) || !endInside(py, ny, j, srcHeight, maxDistance))
            return NORLAK_EFAIL;
    *numMaxima = 0;
    // count = 2M + 1 samples, as many derivatives, one flag byte each.
    const uint64_t count = 2 * uint64_t{maxDistance} + 1;
    const uint64_t offD = roundUp16(2 * count);
    const uint64_t offFlags = offD + roundUp16(2 * count);
    const ScratchBlock block(offFlags + count, ScratchBlock::kAligned16);
    uint8_t* base = block.as<uint8_t>();
    if (!base) return NORLAK_EFAIL;
    int16_t* S = reinterpret_cast<int16_t*>(base);
    int16_t* D = reinterpret_cast<int16_t*>(base + offD);
    uint8_t* flags = base + offFlags;
    // Every sample lies between the checked ends, so at least 2 pixels
    // inside; the clamp only keeps that evident.
    auto pixel = [&](uint64_t k, int32_t* sx, int32_t* sy) {
        const int64_t j = static_cast<int64_t>(k) - M;
        const int64_t ix = roundedPosition(px, nx, j), iy = roundedPosition(py, ny, j);
        const int64_t mx = int64_t{srcWidth} - 2, my = int64_t{srcHeight} - 2;
        *sx = static_cast<int32_t>(ix < 1 ? 1 : (ix > mx ? mx : ix));
        *sy = static_cast<int32_t>(iy < 1 ? 1 : (iy > my ? my : iy));
    };
    for (uint64_t k = 0; k < count; ++k) {
        int32_t sx, sy;
        pixel(k, &sx, &sy);
        const uint8_t* c = src + size_t(sy) * srcStride + size_t(sx);
        const int32_t s = c[-1] + c[1] + c[0] + c[-static_cast<ptrdiff_t>(srcStride)] + c[srcStride];
        S[k] = static_cast<int16_t>(s >> 2);
    }
    const uint32_t last = static_cast<uint32_t>(count - 1); // 2M
    Lanes::derivative(S, D, 1, last);
    D[0] = D[1];
    D[last] = D[last - 1];
    Lanes::candidates(D, 1, last, minGradient, flags);
    uint32_t found = 0;
    for (uint32_t k = 1; k < last && found < maxNumMaxima; ++k) {
        if (flags[k]) {
            int32_t sx, sy, gx, gy;
            pixel(k, &sx, &sy);
            sobelAt(src, srcStride, sx, sy, &gx, &gy);
            const int32_t G = gx * gx + gy * gy;
            if (G != 0) {
                const float p = static_cast<float>(gx) * nx + static_cast<float>(gy) * ny;
                if (!(p * p / static_cast<float>(G) < maxAngleDiff))
                    maxima[found++] = static_cast<float>(static_cast<int64_t>(k) - M);
            }
        }
    }
    *numMaxima = found;
    return NORLAK_SUCCESS;
}

} // namespace nrk::segments

// The two members of a module: suffix S (C or V) over lane set L.
#define NRK_SEGMENT_MEMBERS(S, L) \
    nrkStatus nrkImageDetectLineSegmentsu8##S(const nrkPyramidLevel_v2* srcPyr, uint32_t pyrLevel, \
                                              uint32_t doBlurImage, float32_t maxLineAngle, uint32_t minLineLength, \
                                              uint32_t minMagnitude, uint32_t maxLineNum, uint32_t* indexBuffer, \
                                              nrkLineSegment* lineSegments, uint32_t* numLineSegments) \
    { \
        return nrk::segments::detectLineSegments<L>(srcPyr, pyrLevel, doBlurImage, maxLineAngle, minLineLength, \
                                                    minMagnitude, maxLineNum, indexBuffer, lineSegments, \
                                                    numLineSegments); \
    } \
    nrkStatus nrkFindMultipleMaximau8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                         uint32_t srcStride, const float32_t* pos, const float32_t* normal, \
                                         uint32_t maxDistance, uint32_t maxNumMaxima, int32_t minGradient, \
                                         float32_t maxAngleDiff, float32_t* maxima, uint32_t* numMaxima) \
    { \
        return nrk::segments::findMultipleMaxima<L>(src, srcWidth, srcHeight, srcStride, pos, normal, maxDistance, \
                                                    maxNumMaxima, minGradient, maxAngleDiff, maxima, numMaxima); \
    }
