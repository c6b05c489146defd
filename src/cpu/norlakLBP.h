// Generalised local binary patterns: neighbour tables, bilinear taps and
// the image walk shared by the C and NEON members. The members differ only
// in their row kernel, so they agree bit for bit.
//
// Neighbour tables: for n neighbours (1 .. 8) the entries IND_T[n-1] =
// n(n-1)/2 .. +n-1 hold round(32767 cos a) and round(32767 sin a) of the
// angles a = 2 pi i / n (exact halves, as 32767 cos 60 degrees, away from
// zero, so the table is symmetric); with the row offset radius * cos and the column
// offset -radius * sin, neighbour 0 is the pixel below the centre and the
// next ones turn towards the left.
//
// Sampling: offsets radius * entry in Q15, with the entries +-32767 (cos or
// sin = +-1) taken as +-2^15: read as 32767/32768 they would leave a sample
// on the axes 1/2^15 of the radius short of its pixel, blending in the pixel
// before it. The halves (+-16384) are exact already and every other cosine
// and sine of the tables is irrational, so a whole-number offset is sampled
// exactly and every other one is unchanged. Floor and ceiling rows and
// columns, bilinear weights in Q24 (the Q30 products shifted right by 6). A
// bit is set when S + 1020 >= centre << 24: the weights fall short of 2^24 by
// at most 3, and 4 * 255 restores the equality of a sample equal to its
// centre. S stays below 2^32 (255 * 2^24 + 1020). Offsets are 64-bit, so a
// large radius cannot wrap them.
#pragma once

#include "common/norlakLog.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::lbp {

NRK_INTERNAL_API extern const int16_t kIndT[8];
NRK_INTERNAL_API extern const int16_t kCosQ[36];
NRK_INTERNAL_API extern const int16_t kSinQ[36];

struct Tap {
    int64_t rm, rp, cm, cp; // floor and ceiling offsets
    uint32_t w1, w2, w3, w4; // (rm, cm), (rm, cp), (rp, cm), (rp, cp)
};

// A table entry in Q15, +-1 exactly.
inline int64_t q15(int16_t v) { return v == 32767 ? 32768 : (v == -32767 ? -32768 : v); }

inline Tap tapOf(uint32_t radius, uint32_t neighbors, uint32_t i)
{
    const uint32_t j = static_cast<uint32_t>(kIndT[neighbors - 1]) + i;
    const int64_t r = int64_t{radius} * q15(kCosQ[j]);
    const int64_t c = -(int64_t{radius} * q15(kSinQ[j]));
    Tap t;
    t.rm = r >> 15;
    t.rp = (r + 0x7fff) >> 15;
    t.cm = c >> 15;
    t.cp = (c + 0x7fff) >> 15;
    const uint32_t fr = static_cast<uint32_t>(r & 0x7fff), fc = static_cast<uint32_t>(c & 0x7fff);
    t.w1 = ((0x8000u - fc) * (0x8000u - fr)) >> 6;
    t.w2 = (fc * (0x8000u - fr)) >> 6;
    t.w3 = ((0x8000u - fc) * fr) >> 6;
    t.w4 = (fc * fr) >> 6;
    return t;
}

// The rows of one output row: the four sample rows already moved to the
// first output pixel's sample column, the centre row at it.
struct RowTaps {
    const uint8_t *a, *b, *c, *d, *centre;
    uint32_t w1, w2, w3, w4;
    uint8_t bit;
};

inline bool isSet(const RowTaps& t, size_t x)
{
    const uint32_t s = t.w1 * t.a[x] + t.w2 * t.b[x] + t.w3 * t.c[x] + t.w4 * t.d[x];
    return s + 1020u >= uint32_t{t.centre[x]} << 24;
}

// Output pixels from .. n-1 of one row.
inline void rowC(const RowTaps& t, uint8_t* dst, size_t from, size_t n)
{
    for (size_t x = from; x < n; ++x)
        if (isSet(t, x)) dst[x] |= t.bit;
}

// The whole member through row(taps, dst, n). Only the codes are written
// (width bytes per row), never the padding of a row: the last row of the
// caller's buffer may end at its last code.
template <class Row>
inline void walk(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t radius,
                 uint32_t neighbors, uint8_t* dst, uint32_t dstStride, Row row)
{
    if (uint64_t{2} * radius >= srcHeight || uint64_t{2} * radius > srcWidth) return;
    const size_t outW = srcWidth - 2 * size_t{radius}, outH = srcHeight - 2 * size_t{radius};
    for (size_t y = 0; y < outH; ++y) std::memset(dst + y * dstStride, 0, outW);
    if (neighbors == 0 || neighbors > 8 || outW == 0) return;
    for (uint32_t i = 0; i < neighbors; ++i) {
        const Tap tap = tapOf(radius, neighbors, i);
        for (size_t y = 0; y < outH; ++y) {
            const uint8_t* centre = src + (y + radius) * srcStride + radius;
            const uint8_t* rowM = centre + tap.rm * static_cast<ptrdiff_t>(srcStride);
            const uint8_t* rowP = centre + tap.rp * static_cast<ptrdiff_t>(srcStride);
            const RowTaps t{rowM + tap.cm, rowM + tap.cp, rowP + tap.cm, rowP + tap.cp, centre,
                            tap.w1, tap.w2, tap.w3, tap.w4, static_cast<uint8_t>(1u << i)};
            row(t, dst + y * dstStride, outW);
        }
    }
}

} // namespace nrk::lbp
