// Remapping, table look-up and depth conversion: the code shared by the C
// and NEON members.
//
// Both kinds round a nearest-neighbour coordinate exactly, half up (v + 0.5
// truncated as if in double precision: 0.49999997 stays below 1, where a
// single-precision v + 0.5f would round up and pick another pixel). A
// bilinear value is rounded in double precision by the C members and blended
// with four weights in single precision by the NEON members (one level apart
// now and then). The scalar forms live here: the C members use them, the
// NEON members finish their rows with them. A NaN coordinate is outside in
// both.
//
// Map rows advance by mapStride rounded down to a whole float.
#pragma once

#include "common/norlakArith.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::remap {

inline const float* mapRow(const float* map, uint32_t y, uint32_t mapStride)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(map) + size_t{y} * (mapStride & ~3u));
}

// Offset of an outside sample in the offset tables.
inline constexpr uint64_t kOutside = ~uint64_t{0};

// Nearest neighbour: v ± 0.5 in double precision truncated, in [0, size).
// (-1, 0) truncates to 0, which an image of no columns or rows lacks.
inline bool nearestIndex(float v, uint32_t size, uint32_t& index)
{
    const double d = v;
    const double r = d >= 0.0 ? d + 0.5 : d - 0.5;
    if (!(r > -1.0 && r < static_cast<double>(size))) return false;
    index = static_cast<uint32_t>(r);
    return index < size;
}

// Byte offset of the nearest pixel of bytes-byte pixels, or kOutside.
inline uint64_t nearestOffset(float mx, float my, uint32_t w, uint32_t h, size_t stride, uint32_t bytes)
{
    uint32_t ix, iy;
    const bool inside = nearestIndex(mx, w, ix) && nearestIndex(my, h, iy);
    return inside ? uint64_t{iy} * stride + uint64_t{ix} * bytes : kOutside;
}

// Floor of a bilinear sample point; a NaN coordinate marks the pair outside
// (INT32_MIN), far from every image.
struct Corner {
    int32_t x0, y0;
    float w00, w01, w10, w11; // NEON weights
};

inline Corner cornerOf(float mx, float my)
{
    const int32_t x0 = cvtFloorF32ToS32(mx), y0 = cvtFloorF32ToS32(my);
    const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
    const float ax = (fx0 - mx) + 1.0f, bx = mx - fx0, ay = (fy0 - my) + 1.0f, by = my - fy0;
    const bool numbers = mx == mx && my == my;
    return {numbers ? x0 : INT32_MIN, numbers ? y0 : INT32_MIN, ax * ay, bx * ay, ax * by, bx * by};
}

// A size as an int32 bound (INT32_MAX above it), as the vector tests hold it.
inline int32_t bound32(uint32_t v) { return static_cast<int32_t>(std::min<uint32_t>(v, INT32_MAX)); }

// Inside the padded copy: -1 <= x0 < w, -1 <= y0 < h.
inline bool onPadded(int32_t x0, int32_t y0, uint32_t w, uint32_t h)
{
    return x0 >= -1 && x0 < bound32(w) && y0 >= -1 && y0 < bound32(h);
}

inline uint8_t roundedC(float v)
{
    const double r = v >= 0.0f ? static_cast<double>(v) + 0.5 : static_cast<double>(v) - 0.5;
    return static_cast<uint8_t>(r >= 255.0 ? 255.0 : (r > 0.0 ? r : 0.0));
}

// C single-channel bilinear on the padded copy (origin = image pixel (0, 0)).
inline uint8_t bilinearC(const uint8_t* origin, size_t stride, float mx, float my, int32_t x0, int32_t y0)
{
    const float fx = mx - static_cast<float>(x0), fy = my - static_cast<float>(y0);
    const uint8_t* p = origin + static_cast<ptrdiff_t>(y0) * static_cast<ptrdiff_t>(stride) + x0;
    const float p00 = p[0], p01 = p[1], p10 = p[stride], p11 = p[stride + 1];
    const float top = (p01 - p00) * fx + p00;
    return roundedC(((p11 - p10) * fx + p10 - top) * fy + top);
}

// NEON single-channel bilinear: the weighted sum plus 0.5, truncated.
inline uint8_t bilinearV(const uint8_t* origin, size_t stride, const Corner& c)
{
    const uint8_t* p = origin + static_cast<ptrdiff_t>(c.y0) * static_cast<ptrdiff_t>(stride) + c.x0;
    const float p00 = p[0], p01 = p[1], p10 = p[stride], p11 = p[stride + 1];
    const float v = p11 * c.w11 + (p10 * c.w10 + (p01 * c.w01 + p00 * c.w00)) + 0.5f;
    return static_cast<uint8_t>(std::min<uint32_t>(cvtF32ToU32(v), 255));
}

// RGBA bilinear, C rule: each neighbour inside the image adds weight × byte
// to every channel in the order (x0, y0), (x0 + 1, y0), (x0, y0 + 1),
// (x0 + 1, y0 + 1); missing neighbours add nothing and the weights are not
// renormalised; each channel is rounded half away from zero in double
// precision.
inline void rgbaBlendC(const uint8_t* src, size_t stride, uint32_t w, uint32_t h, const Corner& c, uint8_t* out)
{
    float acc[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float weights[4] = {c.w00, c.w01, c.w10, c.w11};
    for (int n = 0; n < 4; ++n) {
        const int64_t col = int64_t{c.x0} + (n & 1), row = int64_t{c.y0} + (n >> 1);
        if (col < 0 || col >= int64_t{w} || row < 0 || row >= int64_t{h}) continue;
        const uint8_t* p = src + static_cast<size_t>(row) * stride + 4 * static_cast<size_t>(col);
        for (int k = 0; k < 4; ++k) acc[k] += weights[n] * static_cast<float>(p[k]);
    }
    for (int k = 0; k < 4; ++k) out[k] = roundedC(acc[k]);
}

// The fast path of the NEON member: all four neighbours inside.
inline bool rgbaAllInside(const Corner& c, uint32_t w, uint32_t h)
{
    return c.x0 >= 0 && int64_t{c.x0} < int64_t{w} - 1 && c.y0 >= 0 && int64_t{c.y0} < int64_t{h} - 1;
}

// ---- Table look-up and depth conversion ---------------------------------------------

inline void lookupRowFrom(const uint8_t* src, const uint8_t* lut, uint8_t* dst, uint32_t from, uint32_t width)
{
    for (uint32_t x = from; x < width; ++x) dst[x] = lut[src[x]];
}

// 16-bit rows are read and written bytewise: a caller's odd stride leaves
// them unaligned.
inline void widenRowFrom(const uint8_t* src, uint8_t* dst, uint32_t shift, uint32_t from, uint32_t width)
{
    for (uint32_t x = from; x < width; ++x) {
        const int16_t v = static_cast<int16_t>(std::min<uint32_t>(uint32_t{src[x]} << shift, 32767));
        std::memcpy(dst + 2 * size_t{x}, &v, 2);
    }
}

inline void narrowRowFrom(const uint8_t* src, uint8_t* dst, uint32_t shift, bool saturate, uint32_t from,
                          uint32_t width)
{
    for (uint32_t x = from; x < width; ++x) {
        int16_t v;
        std::memcpy(&v, src + 2 * size_t{x}, 2);
        const int32_t a = sar32(v, shift);
        dst[x] = static_cast<uint8_t>(saturate ? std::clamp(a, 0, 255) : a & 0xFF);
    }
}

// The image walks, over a row kernel of the kind.
template <class Row>
void eachRow(const uint8_t* src, uint32_t height, size_t srcStride, uint8_t* dst, size_t dstStride, Row row)
{
    for (uint32_t y = 0; y < height; ++y) row(src + size_t{y} * srcStride, dst + size_t{y} * dstStride);
}

} // namespace nrk::remap

// The look-up and depth members of one kind (suffix S) over its row kernels
// lookupRow##S(src, lut, dst, width), widenRow##S(src, dst, shift, width) and
// narrowRow##S(src, dst, shift, saturate, width).
#define NRK_LOOKUP_DEPTH_MEMBERS(S) \
    nrkStatus nrkTableLookupu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                  const uint8_t* lut, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::remap::eachRow(src, srcHeight, srcStride, dst, dstStride, \
                            [&](const uint8_t* s, uint8_t* d) { lookupRow##S(s, lut, d, srcWidth); }); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkConvertDepthu8s16##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                      uint8_t shift, int16_t* dst, uint32_t dstStride) \
    { \
        nrk::remap::eachRow(src, srcHeight, srcStride, reinterpret_cast<uint8_t*>(dst), dstStride, \
                            [&](const uint8_t* s, uint8_t* d) { widenRow##S(s, d, shift, srcWidth); }); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkConvertDepths16u8##S(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                      uint8_t shift, nrkConvertPolicy policy, uint8_t* dst, uint32_t dstStride) \
    { \
        if (policy != NORLAK_CONVERT_POLICY_WRAP && policy != NORLAK_CONVERT_POLICY_SATURATE) return NORLAK_EBADPARAM; \
        nrk::remap::eachRow(reinterpret_cast<const uint8_t*>(src), srcHeight, srcStride, dst, dstStride, \
                            [&](const uint8_t* s, uint8_t* d) { \
                                narrowRow##S(s, d, shift, policy == NORLAK_CONVERT_POLICY_SATURATE, srcWidth); \
                            }); \
        return NORLAK_SUCCESS; \
    } \
    static_assert(true)
