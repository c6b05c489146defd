// Fixed-ratio down-scalers (halving, quartering, 3 to 2, integer-factor box):
// the row walks and the scalar row bodies that the portable members run
// whole and the NEON members run after their last whole vector. Every
// result truncates; block sums of the NEON kernels fit unsigned 16-bit lanes
// (at most 4*255, 16*255, 16*255 and 255*255).
#pragma once

#include "common/norlakRemoteApi.h"

#include <cstddef>
#include <cstdint>

namespace nrk::primscale {

inline const uint8_t* rowOf(const uint8_t* base, size_t index, uint32_t stride)
{
    return base + index * size_t{stride};
}
inline uint8_t* rowOf(uint8_t* base, size_t index, uint32_t stride) { return base + index * size_t{stride}; }

// ---- Scalar row bodies, from destination pixel `from` to n ----------------------

inline void halveFrom(const uint8_t* r0, const uint8_t* r1, uint8_t* out, size_t from, size_t n)
{
    for (size_t x = from; x < n; ++x)
        out[x] = static_cast<uint8_t>((r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1]) >> 2);
}

inline void quarterFrom(const uint8_t* const rows[4], uint8_t* out, size_t from, size_t n)
{
    for (size_t x = from; x < n; ++x) {
        uint32_t s = 0;
        for (int r = 0; r < 4; ++r)
            for (size_t c = 0; c < 4; ++c) s += rows[r][4 * x + c];
        out[x] = static_cast<uint8_t>(s >> 4);
    }
}

// 3x3 blocks to 2x2 with the weights 9, 3, 3, 1 of the nearest corner.
inline void threeToTwoFrom(const uint8_t* in0, const uint8_t* in1, const uint8_t* in2, uint8_t* out0, uint8_t* out1,
                           size_t from, size_t blocks)
{
    for (size_t k = from; k < blocks; ++k) {
        const uint8_t* a = in0 + 3 * k;
        const uint8_t* b = in1 + 3 * k;
        const uint8_t* c = in2 + 3 * k;
        const uint32_t centre = b[1];
        out0[2 * k] = static_cast<uint8_t>((9 * a[0] + 3 * (a[1] + b[0]) + centre) >> 4);
        out0[2 * k + 1] = static_cast<uint8_t>((9 * a[2] + 3 * (a[1] + b[2]) + centre) >> 4);
        out1[2 * k] = static_cast<uint8_t>((9 * c[0] + 3 * (b[0] + c[1]) + centre) >> 4);
        out1[2 * k + 1] = static_cast<uint8_t>((9 * c[2] + 3 * (c[1] + b[2]) + centre) >> 4);
    }
}

// Floor means of fx x fy blocks whose top rows start at `top`.
inline void boxFrom(const uint8_t* src, uint32_t srcStride, size_t top, uint32_t fx, uint32_t fy, uint8_t* out,
                    size_t from, size_t n)
{
    const uint64_t area = uint64_t{fx} * fy;
    for (size_t x = from; x < n; ++x) {
        uint64_t s = 0;
        for (size_t r = 0; r < fy; ++r) {
            const uint8_t* p = rowOf(src, top + r, srcStride) + x * fx;
            for (size_t c = 0; c < fx; ++c) s += p[c];
        }
        out[x] = static_cast<uint8_t>(s / area);
    }
}

// ---- Walks over destination rows with the member's row kernels K --------------

template <class K>
int32_t halve(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
              uint32_t dstStride)
{
    for (size_t y = 0; y < srcHeight / 2; ++y)
        K::halveRow(rowOf(src, 2 * y, srcStride), rowOf(src, 2 * y + 1, srcStride), rowOf(dst, y, dstStride),
                    srcWidth / 2);
    return 0;
}

template <class K>
int32_t quarter(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                uint32_t dstStride)
{
    if (srcWidth % 4 != 0 || srcHeight % 4 != 0) return 1;
    for (size_t y = 0; y < srcHeight / 4; ++y) {
        const uint8_t* const rows[4] = {rowOf(src, 4 * y, srcStride), rowOf(src, 4 * y + 1, srcStride),
                                        rowOf(src, 4 * y + 2, srcStride), rowOf(src, 4 * y + 3, srcStride)};
        K::quarterRow(rows, rowOf(dst, y, dstStride), srcWidth / 4);
    }
    return 0;
}

// Zero strides mean packed rows; columns and rows past the last whole block
// are not read.
template <class K>
int32_t threeToTwo(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                   uint32_t dstStride)
{
    if (srcStride == 0) srcStride = srcWidth;
    if (dstStride == 0) dstStride = (srcWidth / 3) * 2;
    if (srcWidth < 3 || srcHeight < 3) return 1;
    for (size_t r = 0; r < srcHeight / 3; ++r)
        K::threeToTwoRows(rowOf(src, 3 * r, srcStride), rowOf(src, 3 * r + 1, srcStride),
                          rowOf(src, 3 * r + 2, srcStride), rowOf(dst, 2 * r, dstStride),
                          rowOf(dst, 2 * r + 1, dstStride), srcWidth / 3);
    return 0;
}

} // namespace nrk::primscale

// The halving, quartering and 3-to-2 members of one kind over its row
// kernels K (the member names differ between the kinds).
#define NRK_FIXED_RATIO_MEMBERS(halveName, quarterName, threeToTwoName, K) \
    int32_t halveName(const uint8_t* imgSrc, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                      uint8_t* imgDst, uint32_t dstStride) \
    { \
        return nrk::primscale::halve<K>(imgSrc, srcWidth, srcHeight, srcStride, imgDst, dstStride); \
    } \
    int32_t quarterName(const uint8_t* imgSrc, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                        uint8_t* imgDst, uint32_t dstStride) \
    { \
        return nrk::primscale::quarter<K>(imgSrc, srcWidth, srcHeight, srcStride, imgDst, dstStride); \
    } \
    int32_t threeToTwoName(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                           uint8_t* dst, uint32_t dstStride) \
    { \
        return nrk::primscale::threeToTwo<K>(src, srcWidth, srcHeight, srcStride, dst, dstStride); \
    }
