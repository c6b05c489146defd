// General resize (nearest neighbour, bilinear, area), the nearest-neighbour
// down-scaler and the fixed-point bilinear down-scaler: what the portable
// and NEON members share. The tables, the padded copy and the walks over
// destination rows live here once; the members differ only in the row
// kernels they pass (cpu/norlakScaleC.cpp plain loops, tamsa/norlakScaleV.cpp
// vector loops).
//
// Exactness. Source positions are formed from their indices in integers
// (see ExactSteps), never accumulated, and every float expression keeps its
// stated grouping; the kernels of both members use the same groupings, so
// their bytes agree (the area path's mixed directions excepted, see
// scaleu8AreaV). Float results are stored through byteOf, which saturates
// like the NEON narrowing chain (a plain float-to-byte conversion of 256 or
// more is undefined). Block means of the integer-ratio area path round
// half up in integers.
//
// Memory safety. Exact positions stay inside the source (the padded copy's
// one-pixel border included), the int32 tables capping an index at
// 2^31 - 1. Row offsets are 64-bit products, and a scratch size that does
// not fit the scratch service's 32-bit count is a refused request.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// The pyramid builders call the general resize directly (nearest neighbour,
// one call per level); both members are also declared by the table rows.
nrkStatus nrkScaleu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation);
nrkStatus nrkScaleu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation);

// Inner workers of the general resize (the weighted interpolator is
// exported for tests of its byte conversion). The weighted interpolator reads
// source rows yRangeTable[2i], yRangeTable[2i+1] and columns
// xRangeTable[2j], xRangeTable[2j+1] relative to src (negative indices reach
// the border of a padded copy).
#define NRK_SCALE_WORKERS(K) \
    NRK_INTERNAL_API nrkStatus scaleBy4ptWeighted##K( \
        const uint8_t* src, uint32_t srcStride, const int32_t* xRangeTable, const int32_t* yRangeTable, \
        const float* wxTable, const float* wyTable, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, \
        uint32_t dstStride, float roundDelta); \
    nrkStatus scaleu8Area##K(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                             uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
NRK_SCALE_WORKERS(C)
NRK_SCALE_WORKERS(V)
#undef NRK_SCALE_WORKERS

// Bit length of w (0 for 0) and the number of trailing zero bits of w below
// 16 (15 for 0), exported with the internal interface (the nearest-neighbour
// down-scaler no longer sizes a fixed-point ratio with them).
NRK_INTERNAL_API uint8_t nrkGetNumBits(uint16_t in_word);
NRK_INTERNAL_API uint8_t nrkGetMaxNumTrail0s(uint16_t in_word);

namespace nrk::scale {

// ---- Scratch ---------------------------------------------------------------

using Scratch = ::nrk::ScratchBlock;

inline const uint8_t* rowAt(const uint8_t* base, ptrdiff_t index, uint32_t stride)
{
    return base + index * static_cast<ptrdiff_t>(stride);
}
inline uint8_t* rowAt(uint8_t* base, size_t index, uint32_t stride) { return base + index * size_t{stride}; }

// A table index: the tables hold int32, so a source of 2^31 columns or rows
// and more is read no further than index 2^31 - 1.
inline int32_t tableIndex(int64_t i) { return static_cast<int32_t>(std::min<int64_t>(i, INT32_MAX)); }

// Float to byte: truncation toward zero, negatives and NaN to 0, 256 and
// more to 255, as the NEON conversion and saturating narrowings give.
inline uint8_t byteOf(float v)
{
    const uint32_t u = cvtF32ToU32(v);
    return static_cast<uint8_t>(u > 255 ? 255 : u);
}

// ---- Exact positions (general resize) ----------------------------------------

// The general resize's positions are ratios of whole numbers: nearest
// neighbour (2k + 1) src / (2 dst), bilinear the same less one half, the
// area edges k src / dst. Each is formed from its index in integers, as a
// floor and a remainder stepped from one index to the next: single
// precision cannot follow them (640 -> 480 puts every third nearest
// position a hair below the whole number it is, 10^5 pixels on the drift
// reaches whole pixels, and past 2^24 the sum stops).
class ExactSteps {
  public:
    // (k step + start) / den for k = 0, 1, ...; start may be negative,
    // step and den are below 2^34.
    ExactSteps(uint64_t step, int64_t start, uint64_t den)
        : den_(den), stepQ_(static_cast<int64_t>(step / den)), stepR_(step % den)
    {
        const int64_t d = static_cast<int64_t>(den);
        q_ = start >= 0 ? start / d : -((d - 1 - start) / d);
        r_ = static_cast<uint64_t>(start - q_ * d);
    }
    int64_t floor() const { return q_; }
    uint64_t remainder() const { return r_; }
    uint64_t den() const { return den_; }
    void next()
    {
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= den_) {
            r_ -= den_;
            ++q_;
        }
    }

  private:
    uint64_t den_;
    int64_t stepQ_;
    uint64_t stepR_;
    int64_t q_ = 0;
    uint64_t r_ = 0;
};

// num / den rounded once to single precision (num, den below 2^53). The
// double quotient is rounded, and rounding it again to float can differ
// from rounding the exact quotient only where it lands on a midpoint of
// two floats; there the exact quotient decides.
inline float roundedRatio(uint64_t num, uint64_t den)
{
    const double q = static_cast<double>(num) / static_cast<double>(den);
    const float f = static_cast<float>(q);
    uint64_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    constexpr uint64_t kBelowFloat = (uint64_t{1} << 29) - 1; // the 29 bits a float drops
    if ((bits & kBelowFloat) != (uint64_t{1} << 28) || q == 0.0) return f;
    // q = m 2^e with m odd below 2^25: compare num with m den 2^e.
    int e;
    const double m = std::ldexp(std::frexp(q, &e), 25);
    e -= 25;
    const unsigned __int128 mid = static_cast<unsigned __int128>(static_cast<uint64_t>(m)) * den;
    const unsigned __int128 n = static_cast<unsigned __int128>(num);
    const bool above = e >= 0 ? n > (mid << e) : (n << -e) > mid;
    const bool below = e >= 0 ? n < (mid << e) : (n << -e) < mid;
    const float lo = static_cast<double>(f) < q ? f : std::nextafter(f, 0.0f);
    const float hi = static_cast<double>(f) > q ? f : std::nextafter(f, INFINITY);
    return above ? hi : below ? lo : f;
}

// Bilinear weights are the fraction of the position and one less it. Below
// this whole part the position rounded once to single precision keeps its
// fraction finely enough (2^-12 or finer), and the tables take it as the
// float formulas of the resize always did: every table entry whose
// accumulated position was the rounded exact one stays bit for bit. From it
// on the fraction is rounded to 16 bits instead, which keeps 1 - fraction
// exact and an 8-bit pixel times a weight exact, as the float position's
// fraction did (so a uniform image stays uniform).
constexpr int64_t kFloatPositions = 4096;
constexpr int kFractionBits = 16;

// A position as its whole part and its fraction in single precision.
struct Position {
    int64_t whole;
    float fraction;
};

// The position floor + rem / den rounded to 2^-16, the carry of a fraction
// rounding to 1 taken into the whole part.
inline Position fineFraction(int64_t floor, uint64_t rem, uint64_t den)
{
    const uint64_t m = ((rem << (kFractionBits + 1)) + den) / (2 * den);
    if (m >> kFractionBits) return {floor + 1, 0.0f};
    return {floor, std::ldexp(static_cast<float>(m), -kFractionBits)};
}

// Source index sequence of the nearest-neighbour path: floor((2k + 1) src /
// (2 dst)), below src.
class NearestAxis {
  public:
    NearestAxis(uint32_t srcSize, uint32_t dstSize) : steps_(2 * uint64_t{srcSize}, srcSize, 2 * uint64_t{dstSize}) {}
    uint32_t next()
    {
        const uint32_t i = static_cast<uint32_t>(steps_.floor());
        steps_.next();
        return i;
    }

  private:
    ExactSteps steps_;
};

// ---- Interpolation tables ----------------------------------------------------

// One scratch block of (dstWidth + dstHeight) * 16 bytes: wx, wy (float
// pairs), then xRange, yRange (int32 pairs).
struct Tables {
    explicit Tables(uint32_t dstWidth, uint32_t dstHeight) : block((uint64_t{dstWidth} + dstHeight) * 16, 16)
    {
        if (!block) return;
        wx = block.as<float>();
        wy = wx + 2 * size_t{dstWidth};
        xRange = reinterpret_cast<int32_t*>(wy + 2 * size_t{dstHeight});
        yRange = xRange + 2 * size_t{dstWidth};
    }
    Scratch block;
    float* wx = nullptr;
    float* wy = nullptr;
    int32_t* xRange = nullptr;
    int32_t* yRange = nullptr;
};

// Bilinear axis: f = (2k + 1) src / (2 dst), p = f - 0.5, i0 = floor(p),
// weights 1 - frac(p) and frac(p). Below kFloatPositions as the float
// formulas give them from f rounded once (((0.5 - f) + i0) + 1 and p - i0),
// beyond from the exact remainder. Indices stay in [-1, srcSize], the padded
// copy's extent. The positions grow with k, so the float ones come first,
// in a loop of their own: there p lies in [-0.5, 4096), where the plain
// conversion is defined and no index needs the table's cap.
inline void bilinearAxis(uint32_t srcSize, uint32_t dstSize, int32_t* range, float* w)
{
    ExactSteps f(2 * uint64_t{srcSize}, srcSize, 2 * uint64_t{dstSize});
    size_t i = 0;
    for (; i < dstSize && f.floor() < kFloatPositions; ++i, f.next()) {
        const float ff = roundedRatio(static_cast<uint64_t>(f.floor()) * f.den() + f.remainder(), f.den());
        const float p = ff - 0.5f;
        const int32_t t = static_cast<int32_t>(p);
        const int32_t i0 = p < static_cast<float>(t) ? t - 1 : t;
        const float fi0 = static_cast<float>(i0);
        w[2 * i] = ((0.5f - ff) + fi0) + 1.0f;
        w[2 * i + 1] = p - fi0;
        range[2 * i] = i0;
        range[2 * i + 1] = i0 + 1;
    }
    const uint64_t half = dstSize; // one half in units of 1 / den
    for (; i < dstSize; ++i, f.next()) {
        const bool up = f.remainder() >= half;
        const Position p =
            fineFraction(f.floor() - (up ? 0 : 1), up ? f.remainder() - half : f.remainder() + half, f.den());
        w[2 * i] = 1.0f - p.fraction;
        w[2 * i + 1] = p.fraction;
        range[2 * i] = tableIndex(p.whole);
        range[2 * i + 1] = tableIndex(p.whole + 1);
    }
}

// Area coverage axis: destination pixel i covers the source from edge
// i src / dst to edge (i + 1) src / dst; its first and last source index
// (the edges' floors) and the covered parts scaled by dst/src, which are
// the remainders over src: (dst - r_i) / src and r_(i+1) / src, each
// rounded once to single precision (exact wherever the part is, as the
// halves and quarters of simple ratios are). Rows (bottomRule) move a
// bottom row of weight 0 (an edge on a whole pixel) up by one. Indices
// stay in [0, srcSize-1].
inline void coverageAxis(uint32_t srcSize, uint32_t dstSize, bool bottomRule, int32_t* range, float* w)
{
    const float scale = static_cast<float>(dstSize) / static_cast<float>(srcSize);
    const float enclosed = std::min(scale, 1.0f);
    const int64_t last = int64_t{srcSize} - 1;
    ExactSteps edge(srcSize, 0, dstSize);
    for (size_t i = 0; i < dstSize; ++i) {
        const int32_t left = tableIndex(edge.floor());
        range[2 * i] = left;
        w[2 * i] = roundedRatio(dstSize - edge.remainder(), srcSize);
        edge.next();
        // Every edge but the last lies inside the source.
        const int64_t right = tableIndex(edge.floor());
        range[2 * i + 1] = static_cast<int32_t>(right);
        if (left == right) {
            w[2 * i] = w[2 * i + 1] = 0.5f;
        } else {
            w[2 * i + 1] = roundedRatio(edge.remainder(), srcSize);
            if (bottomRule && edge.remainder() == 0) {
                range[2 * i + 1] = static_cast<int32_t>(right - 1);
                w[2 * i + 1] = scale;
                if (range[2 * i + 1] == left) w[2 * i] = w[2 * i + 1] = 0.5f;
            }
        }
    }
    const size_t e = 2 * (size_t{dstSize} - 1);
    if (range[e + 1] > last) {
        range[e + 1] = static_cast<int32_t>(last);
        w[e + 1] = enclosed;
    }
    if (range[e] == range[e + 1]) w[e] = w[e + 1] = 0.5f;
}

// Smallest and largest entry of an index table: the reach of the row
// kernels, who know no image size (vector kernels read whole windows and
// keep them inside this reach).
struct Reach {
    int64_t lo, hi;
};
template <class I>
inline Reach reachOf(const I* table, size_t n)
{
    Reach r{INT64_MAX, INT64_MIN};
    for (size_t i = 0; i < n; ++i) {
        r.lo = std::min<int64_t>(r.lo, table[i]);
        r.hi = std::max<int64_t>(r.hi, table[i]);
    }
    return r;
}

// What portable kernels precompute for their gathers: nothing.
struct NoPlan {
    template <class... A>
    explicit NoPlan(A&&...)
    {
    }
    static constexpr uint64_t planBytes(uint64_t) { return 0; }
};

// ---- Two-by-two weighted interpolation ---------------------------------------

// Row kernels K:
//   horizontal(row, xRange, wx, out, n, plan): out[j] = row[L]*wL + row[R]*wR,
//     plan a K::Plan built once from the column and weight tables in
//     K::planBytes(n) bytes after the row buffer (what the vector kernel
//     precomputes for its gathers)
//   vertical(top, bottom, wT, wB, roundDelta, dst, n): byteOf((wT*t + wB*b) + rd)
//   single(h, roundDelta, dst, n): byteOf(h + rd)
//   horizontalRows(rows, outs, count, xRange, wx, n, plan), optional: the
//     horizontal values of 1 to 3 rows in one pass
// The row cache computes each source row's horizontal values once for the
// destination rows that use it. Where the kernels take several rows a pass,
// the two rows of a destination row are computed together, with the row
// the next destination row adds below them when there is one (kept in a
// third buffer until then).
template <class K>
nrkStatus weighted(const uint8_t* src, uint32_t srcStride, const int32_t* xRange, const int32_t* yRange,
                   const float* wx, const float* wy, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight,
                   uint32_t dstStride, float roundDelta)
{
    constexpr bool severalRows = requires { &K::horizontalRows; };
    constexpr size_t kBuffers = severalRows ? 3 : 2;
    Scratch rowBuffer(uint64_t{dstWidth} * 4 * kBuffers + K::planBytes(dstWidth), 16);
    if (!rowBuffer) return NORLAK_ENORES;
    float* top = rowBuffer.as<float>();
    float* bottom = top + dstWidth;
    float* ahead = bottom + dstWidth; // the third buffer, if any
    const typename K::Plan plan(top + kBuffers * dstWidth, xRange, wx, dstWidth,
                                reachOf(xRange, 2 * size_t{dstWidth}));
    int64_t aheadRow = INT64_MIN; // the source row whose values ahead holds
    int32_t prevT = 0, prevB = 0;
    for (size_t iy = 0; iy < dstHeight; ++iy) {
        const int32_t t = yRange[2 * iy], b = yRange[2 * iy + 1];
        const float wT = wy[2 * iy], wB = wy[2 * iy + 1];
        uint8_t* out = rowAt(dst, iy, dstStride);
        const uint8_t* rowB = rowAt(src, b, srcStride);
        if (iy > 0 && t == prevT && b == prevB) {
            if (t == b)
                std::memcpy(out, out - dstStride, dstWidth);
            else
                K::vertical(top, bottom, wT, wB, roundDelta, out, dstWidth);
        } else if (iy > 0 && t == prevB) {
            std::swap(top, bottom);
            if (b == aheadRow)
                std::swap(bottom, ahead);
            else
                K::horizontal(rowB, xRange, wx, bottom, dstWidth, plan);
            aheadRow = INT64_MIN;
            K::vertical(top, bottom, wT, wB, roundDelta, out, dstWidth);
        } else if (t == b) {
            K::horizontal(rowB, xRange, wx, bottom, dstWidth, plan);
            K::single(bottom, roundDelta, out, dstWidth);
        } else {
            const uint8_t* rowT = rowAt(src, t, srcStride);
            if constexpr (severalRows) {
                const bool next = iy + 1 < dstHeight && yRange[2 * iy + 2] == b && yRange[2 * iy + 3] != b;
                const int32_t n = next ? yRange[2 * iy + 3] : 0;
                const uint8_t* rows[3] = {rowT, rowB, rowAt(src, n, srcStride)};
                float* const outs[3] = {top, bottom, ahead};
                K::horizontalRows(rows, outs, next ? 3 : 2, xRange, wx, dstWidth, plan);
                aheadRow = next ? n : INT64_MIN;
            } else {
                K::horizontal(rowT, xRange, wx, top, dstWidth, plan);
                K::horizontal(rowB, xRange, wx, bottom, dstWidth, plan);
            }
            K::vertical(top, bottom, wT, wB, roundDelta, out, dstWidth);
        }
        prevT = t;
        prevB = b;
    }
    return NORLAK_SUCCESS;
}

// Scalar kernel bodies from element `from` on: the portable kernels and the
// NEON kernels' tails.
inline void horizontalFrom(const uint8_t* row, const int32_t* xRange, const float* wx, float* out, size_t from,
                           size_t n)
{
    for (size_t j = from; j < n; ++j)
        out[j] = static_cast<float>(row[xRange[2 * j]]) * wx[2 * j] +
                 static_cast<float>(row[xRange[2 * j + 1]]) * wx[2 * j + 1];
}
inline void verticalFrom(const float* top, const float* bottom, float wT, float wB, float roundDelta, uint8_t* dst,
                         size_t from, size_t n)
{
    for (size_t j = from; j < n; ++j) dst[j] = byteOf((wT * top[j] + wB * bottom[j]) + roundDelta);
}
inline void singleFrom(const float* h, float roundDelta, uint8_t* dst, size_t from, size_t n)
{
    for (size_t j = from; j < n; ++j) dst[j] = byteOf(h[j] + roundDelta);
}

// ---- Bilinear path ------------------------------------------------------------

// The padded copy: one border pixel on each side, replicated or filled with
// the border value (0 for an undefined border).
inline void fillPadded(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* pad,
                       nrkBorderType borderType, uint8_t borderValue)
{
    const size_t ps = size_t{srcWidth} + 2;
    const bool replicate = borderType == NORLAK_BORDER_REPLICATE;
    const uint8_t fill = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    for (size_t y = 0; y < srcHeight; ++y) {
        const uint8_t* s = rowAt(src, y, srcStride);
        uint8_t* p = pad + (y + 1) * ps;
        std::memcpy(p + 1, s, srcWidth);
        p[0] = replicate ? s[0] : fill;
        p[srcWidth + 1] = replicate ? s[srcWidth - 1] : fill;
    }
    if (replicate) {
        std::memcpy(pad, pad + ps, ps);
        std::memcpy(pad + (size_t{srcHeight} + 1) * ps, pad + size_t{srcHeight} * ps, ps);
    } else {
        std::memset(pad, fill, ps);
        std::memset(pad + (size_t{srcHeight} + 1) * ps, fill, ps);
    }
}

using WeightedFn = nrkStatus (*)(const uint8_t*, uint32_t, const int32_t*, const int32_t*, const float*, const float*,
                                 uint8_t*, uint32_t, uint32_t, uint32_t, float);
// A path over the whole image: src, srcWidth, srcHeight, srcStride, dst,
// dstWidth, dstHeight, dstStride.
using PathFn = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t, uint32_t, uint32_t);

inline nrkStatus bilinear(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                          uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkBorderType borderType,
                          uint8_t borderValue, WeightedFn weighted)
{
    const Tables t(dstWidth, dstHeight);
    if (!t.block) return NORLAK_ENORES;
    bilinearAxis(srcHeight, dstHeight, t.yRange, t.wy);
    bilinearAxis(srcWidth, dstWidth, t.xRange, t.wx);
    if (t.xRange[0] >= 0 && t.xRange[2 * size_t{dstWidth} - 1] < int64_t{srcWidth} && t.yRange[0] >= 0 &&
        t.yRange[2 * size_t{dstHeight} - 1] < int64_t{srcHeight})
        return weighted(src, srcStride, t.xRange, t.yRange, t.wx, t.wy, dst, dstWidth, dstHeight, dstStride, 0.0f);
    const uint64_t padStride = uint64_t{srcWidth} + 2;
    const Scratch pad(padStride * (uint64_t{srcHeight} + 2), 16);
    if (!pad || padStride > UINT32_MAX) return NORLAK_ENORES;
    fillPadded(src, srcWidth, srcHeight, srcStride, pad.as<uint8_t>(), borderType, borderValue);
    return weighted(pad.as<uint8_t>() + padStride + 1, static_cast<uint32_t>(padStride), t.xRange, t.yRange, t.wx, t.wy,
                    dst, dstWidth, dstHeight, dstStride, 0.0f);
}

// ---- Area path ----------------------------------------------------------------

// Integer ratios: every size divides the other in both directions.
struct Packed {
    uint32_t srcRowStep, srcColStep, dstRowStep, dstColStep;
};
inline bool packedRatios(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight, Packed* p)
{
    if (!((srcHeight % dstHeight == 0 || dstHeight % srcHeight == 0) &&
          (srcWidth % dstWidth == 0 || dstWidth % srcWidth == 0)))
        return false;
    *p = {srcHeight / dstHeight, srcWidth / dstWidth, dstHeight / srcHeight, dstWidth / srcWidth};
    return true;
}

// The mean of n bytes summing to sum, rounded half up: (2 sum + n) / (2 n).
inline uint8_t meanOf(uint64_t sum, uint64_t n) { return static_cast<uint8_t>((2 * sum + n) / (2 * n)); }

// The same in single precision, trunc(sum * (1/n) + 0.5): where the float
// 1/n falls short a mean of exactly k + 0.5 comes out k (110 bytes of mean
// 15.5 give 15), and where it lies above, a mean a hair below k + 0.5 can
// come out k + 1 for large n.
inline float reciprocal(uint64_t n) { return 1.0f / static_cast<float>(n); }
inline uint8_t floatMeanOf(uint64_t sum, float recip) { return byteOf(static_cast<float>(sum) * recip + 0.5f); }

// Whether the float mean of n bytes is the mean rounded half up for every
// sum 0 .. 255 n. The float mean is monotonic in the sum (its sums below
// 2^24 convert exactly), so it is right everywhere when it is right on both
// sides of every rounding boundary, the sums just below and from
// (2k - 1) n / 2: 510 sums, checked once per call.
inline bool floatMeansExact(uint64_t n)
{
    if (255 * n >= (uint64_t{1} << 24)) return false;
    const float recip = reciprocal(n);
    for (uint64_t k = 1; k <= 255; ++k) {
        const uint64_t from = ((2 * k - 1) * n + 1) / 2; // the smallest sum of mean k
        if (floatMeanOf(from, recip) != k || floatMeanOf(from - 1, recip) != k - 1) return false;
    }
    return true;
}

// Integer sums of one destination pixel of the coverage method: the pixels
// strictly between columns L and R in rows T and B, columns L and R over the
// rows strictly between T and B, and the pixels strictly inside both ranges.
struct CoverageSums {
    uint64_t midT, midB, colL, colR, inner;
};

// Sums of single source columns over the rows strictly between T and B, for
// one destination row. Along the row the edge columns never decrease and
// neighbours share them, so the last two sums serve every pixel: each column
// is walked once per destination row, not once per destination pixel (an
// enlarged width over many reduced rows would otherwise walk all those rows
// for every one of its pixels).
class EdgeColumnSums {
  public:
    EdgeColumnSums(const uint8_t* src, uint32_t srcStride, int32_t t, int32_t b)
        : src_(src), stride_(srcStride), t_(t), b_(b)
    {
    }
    uint64_t operator()(int32_t c)
    {
        if (c == col_[0]) return sum_[0];
        if (c == col_[1]) return sum_[1];
        const int k = col_[0] < col_[1] ? 0 : 1;  // the smaller column is not asked for again
        uint64_t s = 0;
        for (int64_t y = int64_t{t_} + 1; y < b_; ++y) s += rowAt(src_, y, stride_)[c];
        col_[k] = c;
        sum_[k] = s;
        return s;
    }

  private:
    const uint8_t* src_;
    uint32_t stride_;
    int32_t t_, b_;
    int64_t col_[2] = {-1, -1};
    uint64_t sum_[2] = {0, 0};
};

inline CoverageSums directSums(const uint8_t* rowT, const uint8_t* rowB, const uint8_t* src, uint32_t srcStride,
                               int32_t t, int32_t b, int32_t l, int32_t r, EdgeColumnSums& columns)
{
    CoverageSums s{0, 0, 0, 0, 0};
    for (int64_t c = int64_t{l} + 1; c < r; ++c) {
        s.midT += rowT[c];
        s.midB += rowB[c];
    }
    s.colL = columns(l);
    s.colR = columns(r);
    // Rows are walked only when a column lies strictly between L and R: an
    // enlarged width has none, and walking every reduced row for each of its
    // pixels would cost its width times the source height.
    if (int64_t{r} - l > 1)
        for (int64_t y = int64_t{t} + 1; y < b; ++y) {
            const uint8_t* row = rowAt(src, y, srcStride);
            for (int64_t c = int64_t{l} + 1; c < r; ++c) s.inner += row[c];
        }
    return s;
}

// Coverage weights of one destination row, and the sums and corner pixels of
// one destination pixel, converted to float, in scalars or in lanes.
template <class V>
struct CoverageRow {
    V wT, wB, e, f, g, half;
};
template <class V>
struct CoveragePixel {
    V tl, tr, bl, br, midT, midB, colL, colR, inner, wL, wR;
};

// The operations a formula needs, so that it is written once for scalars
// (ScalarOps) and for NEON lanes (the NEON member's LaneOps).
struct ScalarOps {
    using V = float;
    static float add(float a, float b) { return a + b; }
    static float mul(float a, float b) { return a * b; }
    static float dup(float v) { return v; }
};

// Both directions reduced: the one grouping of both members.
template <class O, class V = typename O::V>
inline V coverageBoth(const CoverageRow<V>& r, const CoveragePixel<V>& p)
{
    const auto add = O::add;
    const auto mul = O::mul;
    const V top = add(mul(p.tr, mul(r.wT, p.wR)), add(mul(mul(r.wT, p.midT), r.e), mul(p.tl, mul(r.wT, p.wL))));
    const V mid = add(add(mul(add(mul(p.wL, p.colL), mul(p.wR, p.colR)), r.f), mul(r.g, p.inner)), top);
    const V acc = add(mul(p.bl, mul(r.wB, p.wL)), mid);
    return add(add(mul(p.br, mul(r.wB, p.wR)), add(mul(mul(r.wB, p.midB), r.e), acc)), r.half);
}

// What a coverage row needs: the tables, the direction and the weights.
struct CoverageJob {
    const uint8_t* src;
    uint32_t srcWidth, srcStride;
    const Tables* t;
    uint8_t* dst;
    uint32_t dstWidth, dstHeight, dstStride;
    bool reduceX, reduceY;
    float e, f, g;
};

// The coverage method: the tables, then either the weighted interpolator
// (enlarging both ways) or the member's coverage rows. A row of the
// horizontally reduced, vertically enlarged case whose source rows repeat
// is a copy of the row before.
template <class K>
nrkStatus coverage(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                   uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    const Tables t(dstWidth, dstHeight);
    if (!t.block) return NORLAK_ENORES;
    coverageAxis(srcWidth, dstWidth, false, t.xRange, t.wx);
    coverageAxis(srcHeight, dstHeight, true, t.yRange, t.wy);
    // The direction from the sizes themselves (their float ratio is 1 for
    // sizes past 2^24 one apart).
    const bool reduceX = srcWidth > dstWidth, reduceY = srcHeight > dstHeight;
    if (!reduceX && !reduceY)
        return K::weighted(src, srcStride, t.xRange, t.yRange, t.wx, t.wy, dst, dstWidth, dstHeight, dstStride, 0.5f);
    const float e = std::min(static_cast<float>(dstWidth) / static_cast<float>(srcWidth), 1.0f);
    const float f = std::min(static_cast<float>(dstHeight) / static_cast<float>(srcHeight), 1.0f);
    const CoverageJob job{src, srcWidth, srcStride, &t, dst, dstWidth, dstHeight, dstStride, reduceX, reduceY,
                          e,   f,        e * f};
    return K::coverageRows(job);
}

// Whether destination row iy repeats the source rows of the row before and
// may be copied (horizontally reduced, vertically enlarged only).
inline bool repeatsRowBefore(const CoverageJob& j, size_t iy)
{
    return j.reduceX && !j.reduceY && iy > 0 && j.t->yRange[2 * iy] == j.t->yRange[2 * iy - 2] &&
           j.t->yRange[2 * iy + 1] == j.t->yRange[2 * iy - 1];
}

// The inputs of destination pixel ix, converted to float.
inline CoveragePixel<float> coverageInputs(const CoverageJob& j, const uint8_t* rowT, const uint8_t* rowB,
                                           const CoverageSums& s, size_t ix)
{
    const int32_t left = j.t->xRange[2 * ix], right = j.t->xRange[2 * ix + 1];
    return {static_cast<float>(rowT[left]),
            static_cast<float>(rowT[right]),
            static_cast<float>(rowB[left]),
            static_cast<float>(rowB[right]),
            static_cast<float>(s.midT),
            static_cast<float>(s.midB),
            static_cast<float>(s.colL),
            static_cast<float>(s.colR),
            static_cast<float>(s.inner),
            j.t->wx[2 * ix],
            j.t->wx[2 * ix + 1]};
}

// The rows of the coverage method: row(iy, out, top, bottom, rowT, rowB)
// computes one destination row, unless it repeats the row before.
template <class Row>
nrkStatus coverageWalk(const CoverageJob& j, Row&& row)
{
    for (size_t iy = 0; iy < j.dstHeight; ++iy) {
        uint8_t* out = rowAt(j.dst, iy, j.dstStride);
        if (repeatsRowBefore(j, iy)) {
            std::memcpy(out, out - j.dstStride, j.dstWidth);
            continue;
        }
        const int32_t top = j.t->yRange[2 * iy], bottom = j.t->yRange[2 * iy + 1];
        row(iy, out, top, bottom, rowAt(j.src, top, j.srcStride), rowAt(j.src, bottom, j.srcStride));
    }
    return NORLAK_SUCCESS;
}

template <class O, class V = typename O::V>
inline CoverageRow<V> coverageRowOf(const CoverageJob& j, size_t iy)
{
    return {O::dup(j.t->wy[2 * iy]), O::dup(j.t->wy[2 * iy + 1]), O::dup(j.e), O::dup(j.f), O::dup(j.g), O::dup(0.5f)};
}

// Area: the integer method where every size divides the other (the member
// may decline it, K::packed false, and take the coverage method instead),
// the coverage method otherwise.
template <class K>
nrkStatus area(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
               uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    Packed p;
    if (packedRatios(srcWidth, srcHeight, dstWidth, dstHeight, &p) &&
        K::packed(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, p))
        return NORLAK_SUCCESS;
    return coverage<K>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// The general resize: the interpolation chooses the path; exact halving in
// both directions takes the area path, whose 2x2 means round.
template <class K>
nrkStatus resize(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                 uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, nrkInterpolationType interpolation,
                 nrkBorderType borderType, uint8_t borderValue)
{
    switch (interpolation) {
    case NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR:
        return K::nearest(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
    case NORLAK_INTERPOLATION_TYPE_BILINEAR:
        if (uint64_t{srcWidth} == 2 * uint64_t{dstWidth} && uint64_t{srcHeight} == 2 * uint64_t{dstHeight})
            return area<K>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
        return bilinear(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, borderType,
                        borderValue, K::weighted);
    case NORLAK_INTERPOLATION_TYPE_AREA:
        return area<K>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
    default: return NORLAK_EBADPARAM;
    }
}

// ---- Nearest neighbour (down-scaler) ---------------------------------------------

// Destination index j takes source index floor(j src / dst), stepped
// exactly (ExactSteps) from one index to the next, as the general resize
// forms its positions: a fixed-point ratio rounded to nearest can land
// below src / dst, and 640 -> 320 then reads columns 0, 1, 3, 5, ... The
// index lies below src for every j < dst; no clamp is needed.
inline void nearestDownIndices(uint32_t srcSize, uint32_t dstSize, uint16_t* index, size_t from = 0)
{
    ExactSteps x(srcSize, static_cast<int64_t>(uint64_t{srcSize} * from), dstSize);
    for (size_t j = from; j < dstSize; ++j, x.next()) index[j] = static_cast<uint16_t>(x.floor());
}

// Row kernels K: indices(src, dst, cols) fills the column table of dst
// entries; gather(row, cols, dst, n, plan), plan a K::Plan of the table (in
// K::planBytes(n) bytes after it). Zero strides mean packed rows. Sizes are
// 16-bit (the column table's entries): 65536 or more returns 1. The column
// table of a destination of 161 or more columns comes from the scratch
// service; without it the scaler prints its line and returns 1.
template <class K>
int32_t nearestDown(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                    uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    if (srcWidth > 0xFFFF || srcHeight > 0xFFFF || dstWidth > 0xFFFF || dstHeight > 0xFFFF) return 1;
    if (srcWidth == dstWidth && srcHeight == dstHeight) {
        for (size_t y = 0; y < dstHeight; ++y)
            std::memcpy(rowAt(dst, y, dstStride), rowAt(src, y, srcStride), dstWidth);
        return 0;
    }
    constexpr uint32_t kOnStack = 160;
    alignas(16) uint8_t onStack[2 * kOnStack + K::planBytes(kOnStack)];
    const Scratch table = dstWidth > kOnStack ? Scratch(2 * uint64_t{dstWidth} + K::planBytes(dstWidth)) : Scratch();
    uint8_t* memory = dstWidth > kOnStack ? table.as<uint8_t>() : onStack;
    if (!memory) {
        std::puts("Error - no enough memory");
        return 1;
    }
    uint16_t* cols = reinterpret_cast<uint16_t*>(memory);
    K::indices(srcWidth, dstWidth, cols);
    const typename K::Plan plan(memory + 2 * size_t{dstWidth}, cols, dstWidth, srcWidth);
    ExactSteps rows(srcHeight, 0, dstHeight);
    int64_t prev = -1;
    for (uint32_t i = 0; i < dstHeight; ++i, rows.next()) {
        const int64_t y = rows.floor();
        uint8_t* out = rowAt(dst, i, dstStride);
        if (y == prev)
            std::memcpy(out, out - dstStride, dstWidth);
        else
            K::gather(rowAt(src, y, srcStride), cols, out, dstWidth, plan);
        prev = y;
    }
    return 0;
}

// ---- Fixed-point bilinear (down-scaler) ----------------------------------------

// The scratch block: xDim, yDim, bufX (pairs), bufY (pairs), then two row
// buffers of dstWidth rounded up to 16 int32, then what the member's kernels
// precompute (K::bilinearPlanBytes).
struct BilinearTables {
    BilinearTables(uint32_t dstWidth, uint32_t dstHeight, uint64_t extra)
        : block(((2 * uint64_t{dstWidth} + 30) >> 5) * 128 + (3 * uint64_t{dstWidth} + 3 * uint64_t{dstHeight}) * 4 +
                    extra,
                16)
    {
        if (!block) return;
        xDim = block.as<int32_t>();
        yDim = xDim + dstWidth;
        bufX = yDim + dstHeight;
        bufY = bufX + 2 * size_t{dstWidth};
        row0 = bufY + 2 * size_t{dstHeight};
        row1 = row0 + ((size_t{dstWidth} + 15) & ~size_t{15});
        more = row1 + ((size_t{dstWidth} + 15) & ~size_t{15});
    }
    Scratch block;
    int32_t *xDim = nullptr, *yDim = nullptr, *bufX = nullptr, *bufY = nullptr, *row0 = nullptr, *row1 = nullptr;
    int32_t* more = nullptr;
};

// One axis of the bilinear down-scaler: destination index j samples
// position ((2j + 1) src - dst) / (2 dst), clamped to [0, src - 1]; the
// source index is its floor, the 11-bit weights 2048 (1 - frac) and
// 2048 frac each rounded half up, all from the exact floor and remainder (a
// single-precision position strays by whole pixels past 2^24, and its
// fraction by weight units long before).
inline void bilinearDownAxis(uint32_t srcSize, uint32_t dstSize, int32_t* index, int32_t* weights)
{
    ExactSteps p(2 * uint64_t{srcSize}, int64_t{srcSize} - int64_t{dstSize}, 2 * uint64_t{dstSize});
    const int64_t last = int64_t{srcSize} - 1;
    const uint64_t den = p.den();
    // The positions grow with j: those clamped to the first pixel, those
    // inside, those clamped to the last, each run in a loop of its own.
    const auto clamped = [&](size_t j, int64_t at) {
        index[j] = static_cast<int32_t>(at);
        weights[2 * j] = 2048;
        weights[2 * j + 1] = 0;
    };
    size_t j = 0;
    for (; j < dstSize && p.floor() < 0; ++j, p.next()) clamped(j, 0);
    for (; j < dstSize && p.floor() < last; ++j, p.next()) {
        const uint64_t r = p.remainder();
        index[j] = static_cast<int32_t>(p.floor());
        weights[2 * j] = static_cast<int32_t>(((den - r) * 4096 + den) / (2 * den));
        weights[2 * j + 1] = static_cast<int32_t>((r * 4096 + den) / (2 * den));
    }
    for (; j < dstSize; ++j) clamped(j, last);
}

// r(j) = left*src(x) + right*src(x+1); the right pixel of a column whose
// right weight is 0 is not read (it lies past the row at fx = srcWidth-1).
inline void hScaleFrom(const uint8_t* row, const int32_t* xDim, const int32_t* bufX, int32_t* out, size_t from,
                       size_t n)
{
    for (size_t j = from; j < n; ++j) {
        const int32_t right = bufX[2 * j + 1];
        out[j] = bufX[2 * j] * row[xDim[j]] + (right ? right * row[xDim[j] + 1] : 0);
    }
}

// (upper*r0 + lower*r1 + 2^21) >> 22; weights of at most 2049 keep it in 0..255.
inline void vScaleFrom(const int32_t* r0, const int32_t* r1, int32_t upper, int32_t lower, uint8_t* dst, size_t from,
                       size_t n)
{
    for (size_t j = from; j < n; ++j) {
        const int32_t v = sar32(upper * r0[j] + lower * r1[j] + (1 << 21), 22);
        dst[j] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
}

// Row kernels K: hScale(row, xDim, bufX, out, n, plan), plan a
// K::BilinearPlan of the column and weight tables (in
// K::bilinearPlanBytes(n) bytes); vScale(r0, r1, upper, lower, dst, n). The
// two row buffers keep the last two interpolated source rows: each source
// row is interpolated once per run of destination rows that use it. Returns
// false when the scratch block is refused.
template <class K>
bool bilinearDown(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                  uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    BilinearTables t(dstWidth, dstHeight, K::bilinearPlanBytes(dstWidth));
    if (!t.block) return false;
    bilinearDownAxis(srcWidth, dstWidth, t.xDim, t.bufX);
    const typename K::BilinearPlan plan(t.more, t.xDim, t.bufX, dstWidth, srcWidth);
    bilinearDownAxis(srcHeight, dstHeight, t.yDim, t.bufY);
    int32_t* r0 = t.row0;
    int32_t* r1 = t.row1;
    int64_t held0 = -1, held1 = -1;
    for (size_t i = 0; i < dstHeight; ++i) {
        const int64_t y0 = t.yDim[i];
        const int64_t y1 = std::min<int64_t>(y0 + 1, int64_t{srcHeight} - 1);
        if (y0 == held1 && y0 != held0) {
            std::swap(r0, r1);
            held0 = held1;
            held1 = -1;
        }
        if (held0 != y0) {
            K::hScale(rowAt(src, y0, srcStride), t.xDim, t.bufX, r0, dstWidth, plan);
            held0 = y0;
        }
        const int32_t* lowerRow = r0;
        if (y1 != y0) {
            if (held1 != y1) {
                K::hScale(rowAt(src, y1, srcStride), t.xDim, t.bufX, r1, dstWidth, plan);
                held1 = y1;
            }
            lowerRow = r1;
        }
        K::vScale(r0, lowerRow, t.bufY[2 * i], t.bufY[2 * i + 1], rowAt(dst, i, dstStride), dstWidth);
    }
    return true;
}

// The bilinear down-scaler's report of a refused scratch block, whatever
// the logging switch: the module's path and line and "buffer".
inline void bilinearBufferRefused(const char* module, int line)
{
    logFormat(kLogError, kTagLib, "%s@%d: %s Assertion failed\n", module, line, "buffer");
}

} // namespace nrk::scale

// Paths of the general resize.
nrkStatus scaleu8NearestNeighborC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
nrkStatus scaleu8NearestNeighborV(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride);
// The portable integer-ratio area method; the NEON member's as well where
// its 32-bit block sums could overflow.
void scaleu8AreaPackedC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                        uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const nrk::scale::Packed& p);

// The members of one kind S (C or V) over its resize kernels R and
// down-scaler kernels D; the bilinear down-scaler reports a refused block
// with its module's path and line.
#define NRK_SCALE_MEMBERS(S, R, D, module, line) \
    nrkStatus scaleBy4ptWeighted##S(const uint8_t* src, uint32_t srcStride, const int32_t* xRangeTable, \
                                    const int32_t* yRangeTable, const float* wxTable, const float* wyTable, \
                                    uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                                    float roundDelta) \
    { \
        return nrk::scale::weighted<R>(src, srcStride, xRangeTable, yRangeTable, wxTable, wyTable, dst, dstWidth, \
                                       dstHeight, dstStride, roundDelta); \
    } \
    nrkStatus scaleu8Area##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                             uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride) \
    { \
        return nrk::scale::area<R>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride); \
    } \
    nrkStatus nrkScaleu8_v2##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                               uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                               nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue) \
    { \
        return nrk::scale::resize<R>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, \
                                     interpolation, borderType, borderValue); \
    } \
    nrkStatus nrkScaleu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                            uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                            nrkInterpolationType interpolation) \
    { \
        return nrkScaleu8_v2##S(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, \
                                interpolation, NORLAK_BORDER_UNDEFINED, 0); \
    } \
    int32_t nrkScaleDownNNu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride) \
    { \
        return nrk::scale::nearestDown<D>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride); \
    } \
    void nrkScaleDownBLu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                             uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride) \
    { \
        if (!nrk::scale::bilinearDown<D>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride)) \
            nrk::scale::bilinearBufferRefused(module, line); \
    }
