// Raw moments up to order 3 of a tile (m00, m10, m01, m20, m11, m02, m30,
// m21, m12, m03): the per-row accumulation and the scalar row sums shared
// by the portable kernels and by the NEON kernels, which finish the columns
// after their last whole vector with these loops.
//
// Integer tiles: the row sums S0..S3 (sums of v, x v, x^2 v, x^3 v) and the
// products with y, y^2, y^3 are unsigned 32-bit and wrap for large tiles
// (no term of an 8-bit tile up to 32 x 32 does); each term is converted to
// float (as unsigned for 8-bit tiles, as signed for 32-bit ones) and added
// to its accumulator, row by row.
//
// Float tiles: every product is rounded as written, x^2 = x x and x^3 =
// x^2 x in float; each row sum is four lane sums over the whole 4-column
// blocks, lane j taking columns j, j + 4, ..., joined as (l0 + l1) +
// (l2 + l3), then the remaining columns one by one. The NEON kernel adds in
// exactly this order, so both give the same bits.
#pragma once

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace nrk::moments {

enum { kM00, kM10, kM01, kM20, kM11, kM02, kM30, kM21, kM12, kM03, kCount };

struct IntRowSums {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
};

struct FloatRowSums {
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
};

// Element value as an unsigned 32-bit term (int32 in two's complement).
inline uint32_t term(uint8_t v) { return v; }
inline uint32_t term(int32_t v) { return static_cast<uint32_t>(v); }

template <class T>
inline void addColumns(const T* row, uint32_t from, uint32_t to, IntRowSums& s)
{
    for (uint32_t x = from; x < to; ++x) {
        const uint32_t v = term(row[x]), x2 = x * x, x3 = x2 * x;
        s.s0 += v;
        s.s1 += x * v;
        s.s2 += x2 * v;
        s.s3 += x3 * v;
    }
}

inline void addColumns(const float* row, uint32_t from, uint32_t to, FloatRowSums& s)
{
    for (uint32_t x = from; x < to; ++x) {
        const float v = row[x], xf = static_cast<float>(x), x2 = xf * xf, x3 = x2 * xf;
        s.s0 += v;
        s.s1 += xf * v;
        s.s2 += x2 * v;
        s.s3 += x3 * v;
    }
}

template <bool Signed>
inline float toFloat(uint32_t t)
{
    return Signed ? static_cast<float>(static_cast<int32_t>(t)) : static_cast<float>(t);
}

template <bool Signed>
inline void addRow(float* m, uint32_t y, const IntRowSums& s)
{
    const uint32_t y2 = y * y, y3 = y2 * y;
    m[kM00] += toFloat<Signed>(s.s0);
    m[kM10] += toFloat<Signed>(s.s1);
    m[kM01] += toFloat<Signed>(y * s.s0);
    m[kM20] += toFloat<Signed>(s.s2);
    m[kM11] += toFloat<Signed>(y * s.s1);
    m[kM02] += toFloat<Signed>(y2 * s.s0);
    m[kM30] += toFloat<Signed>(s.s3);
    m[kM21] += toFloat<Signed>(y * s.s2);
    m[kM12] += toFloat<Signed>(y2 * s.s1);
    m[kM03] += toFloat<Signed>(y3 * s.s0);
}

inline void addRow(float* m, uint32_t y, const FloatRowSums& s)
{
    const float yf = static_cast<float>(y), y2 = yf * yf, y3 = y2 * yf;
    m[kM00] += s.s0;
    m[kM10] += s.s1;
    m[kM01] += yf * s.s0;
    m[kM20] += s.s2;
    m[kM11] += yf * s.s1;
    m[kM02] += y2 * s.s0;
    m[kM30] += s.s3;
    m[kM21] += yf * s.s2;
    m[kM12] += y2 * s.s1;
    m[kM03] += y3 * s.s0;
}

// Runs rowSums(row, sums) on every row and accumulates the moments into
// tileMom; rows are strideBytes apart. Zero width or height gives zeros.
template <class T, class Sums, bool Signed, class RowSums>
inline void momentsInTile(const T* src, uint32_t width, uint32_t height, uint32_t strideBytes, float* tileMom,
                          RowSums&& rowSums)
{
    float m[kCount] = {};
    if (width != 0) {
        const size_t step = strideBytes / sizeof(T);
        for (uint32_t y = 0; y < height; ++y) {
            Sums s;
            rowSums(src + y * step, s);
            if constexpr (std::is_same_v<Sums, FloatRowSums>)
                addRow(m, y, s);
            else
                addRow<Signed>(m, y, s);
        }
    }
    for (int k = 0; k < kCount; ++k) tileMom[k] = m[k];
}

} // namespace nrk::moments
