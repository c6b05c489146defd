// Perspective warps: the code shared by the C and NEON members.
//
// Sample points. Destination pixel (x, y) samples the source at (r·X, r·Y)
// with X = m0·x + m1·y + m2, Y = m3·x + m4·y + m5, W = m6·x + m7·y + m8 and
// r the reciprocal of W. Coordinates are accumulated in single precision the
// way the NEON kernels hold them: per row the three values start at
// (m2, m5, m8) and grow by (m1, m4, m7); within a row the pixels go four at
// a time, lane k starting at the row value + k·m and every group adding 4·m;
// the pixels after the last whole group continue from lane 0 of the next
// group, adding m per pixel. In the groups r is the reciprocal estimate
// refined by two Newton-Raphson steps (the step fused, the product not), in
// the tail it is 1/W by division; the nearest-neighbour path of the
// single-channel warp divides everywhere. The C members walk the same lanes
// with the scalar mirrors of the estimate instructions (norlakArith.h), so
// both give the same bits; the point of a pixel depends on whether it falls
// in a group or in the tail.
//
// Samplers. Nearest neighbour: a sample is inside when its rounded position
// (half away from zero) lies in the sampler's bounds and both coordinates
// are numbers (a NaN coordinate, W = 0 with X = 0 say, is outside
// everywhere, whatever the conversion makes of it). Bilinear: inside when
// each coordinate lies in the sampler's closed float span, which holds
// exactly the points whose taps of non-zero weight exist (NaN lies in no
// span). On the image itself that is 0 <= s <= last column (row): a point
// exactly on the last column or row needs that pixel alone, and the taps
// beyond it, of weight 0, are not read. On a padded copy the span is
// [-1, size), the padding holding the neighbours. Bilinear blends in single
// precision in a fixed order and truncates; the fractions are clamped to
// [0, 1], which changes nothing for a point inside and keeps the replicate
// rule below in range for infinite and saturated coordinates.
#pragma once

#include "common/norlakArith.h"
#include "cpu/norlakResample.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::warp {

// What a destination pixel whose sample is outside receives.
enum class Outside : uint8_t {
    kConstant,  // the border byte in every channel
    kSkip,      // nothing: the pixel is left as it was
    kReplicate, // the sample at the point clamped to the image: nearest,
                // the pixel at the clamped position; bilinear, per axis the
                // position and fraction where the floor lies in the padded
                // copy's span, else the clamped position with fraction 0
};

struct Sampler {
    const uint8_t* src; // image pixel (0, 0); inside a padded copy for the padded modes
    size_t stride;
    uint32_t cn;
    int32_t loX = 0, loY = 0; // nearest: inside when lo <= position < hi
    int32_t hiX = 0, hiY = 0;
    float minX = 0.0f, minY = 0.0f; // bilinear: inside when min <= coordinate <= max
    float maxX = 0.0f, maxY = 0.0f;
    int32_t lastX, lastY; // last column and row of the image (replicate clamp)
    bool nearest;
    bool edgeTaps; // bilinear on the image: no tap past lastX or lastY is read
    Outside outside;
    uint8_t border;
};

// Bounds as int32: a position is an int32, so a bound above INT32_MAX is
// held as INT32_MAX (reachable only by images wider than 2^31 pixels, and
// then only tightening the test).
inline int32_t bound(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); }

// The largest float not above v (0 <= v <= INT32_MAX), so that a float
// coordinate s <= v exactly when s <= floatAtMost(v); beyond 2^24 the
// nearest float can lie above v.
inline float floatAtMost(int32_t v)
{
    const float f = static_cast<float>(v);
    return static_cast<int64_t>(f) > v ? std::nextafter(f, 0.0f) : f;
}

// The largest float below v (1 <= v <= INT32_MAX).
inline float floatBelow(int32_t v)
{
    const float f = floatAtMost(v);
    return static_cast<int64_t>(f) == v ? std::nextafter(f, 0.0f) : f;
}

// Bilinear on the image itself: 0 <= sx <= w - 1, 0 <= sy <= h - 1. The
// floor then lies in [0, w - 1], and on w - 1 only with fraction 0. The span
// stops below INT32_MAX, where the floor would saturate; in an image wider
// than that the right tap of a point there still lies inside it.
inline Sampler bilinearOnSource(const uint8_t* src, size_t stride, uint32_t w, uint32_t h, uint32_t cn,
                                Outside outside, uint8_t border)
{
    const int32_t lastX = bound(int64_t{w} - 1), lastY = bound(int64_t{h} - 1);
    return {.src = src, .stride = stride, .cn = cn, .minX = 0.0f, .minY = 0.0f, .maxX = floatAtMost(lastX),
            .maxY = floatAtMost(lastY), .lastX = lastX, .lastY = lastY, .nearest = false, .edgeTaps = true,
            .outside = outside, .border = border};
}

// Bilinear on a padded copy: -1 <= sx < w, -1 <= sy < h (floor in [-1, w)).
inline Sampler bilinearOnPadded(const resample::PaddedCopy& padded, uint32_t w, uint32_t h, uint32_t cn,
                                Outside outside, uint8_t border)
{
    return {.src = padded.origin(), .stride = padded.stride(), .cn = cn, .minX = -1.0f, .minY = -1.0f,
            .maxX = floatBelow(bound(w)), .maxY = floatBelow(bound(h)), .lastX = bound(int64_t{w} - 1),
            .lastY = bound(int64_t{h} - 1), .nearest = false, .edgeTaps = false, .outside = outside,
            .border = border};
}

// Nearest neighbour: ix in [0, w), iy in [0, h).
inline Sampler nearestSampler(const uint8_t* src, size_t stride, uint32_t w, uint32_t h, uint32_t cn, Outside outside,
                              uint8_t border)
{
    return {.src = src, .stride = stride, .cn = cn, .loX = 0, .loY = 0, .hiX = bound(w), .hiY = bound(h),
            .lastX = bound(int64_t{w} - 1), .lastY = bound(int64_t{h} - 1), .nearest = true, .edgeTaps = false,
            .outside = outside, .border = border};
}

// Whether a bilinear coordinate lies in the span (false for NaN).
inline bool inSpan(float v, float lo, float hi) { return v >= lo && v <= hi; }

// ---- Scalar forms: the C members and the NEON tails ----------------------

// v + 0.5 (v - 0.5 below 0) in single precision, truncated.
inline int32_t roundHalfAway(float v) { return cvtF32ToS32(v >= 0.0f ? v + 0.5f : v - 0.5f); }

// s - floor(s), clamped to [0, 1] (NaN to 0).
inline float clampedFraction(float s, int32_t floorOfS)
{
    const float f = s - static_cast<float>(floorOfS);
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

// top = (p01 - p00)·fx + p00, bottom likewise, (bottom - top)·fy + top,
// truncated; the result lies between the smallest and largest tap.
inline uint8_t blend(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, float fx, float fy)
{
    const float top = (static_cast<float>(p01) - static_cast<float>(p00)) * fx + static_cast<float>(p00);
    const float bottom = (static_cast<float>(p11) - static_cast<float>(p10)) * fx + static_cast<float>(p10);
    return static_cast<uint8_t>(cvtF32ToS32((bottom - top) * fy + top));
}

inline int32_t clampTo(int32_t v, int32_t last) { return v < 0 ? 0 : (v > last ? last : v); }

// One destination pixel (cn bytes at out) from the sample point (sx, sy).
inline void samplePixel(const Sampler& s, float sx, float sy, uint8_t* out)
{
    if (s.nearest) {
        const bool numbers = sx == sx && sy == sy;
        int32_t ix = roundHalfAway(sx), iy = roundHalfAway(sy);
        const bool inside = numbers && ix >= s.loX && ix < s.hiX && iy >= s.loY && iy < s.hiY;
        if (!inside) {
            if (s.outside == Outside::kSkip) return;
            if (s.outside == Outside::kConstant) {
                std::memset(out, s.border, s.cn);
                return;
            }
            ix = clampTo(ix, s.lastX);
            iy = clampTo(iy, s.lastY);
        }
        std::memcpy(out, s.src + static_cast<size_t>(iy) * s.stride + static_cast<size_t>(ix) * s.cn, s.cn);
        return;
    }
    const bool spanX = inSpan(sx, s.minX, s.maxX), spanY = inSpan(sy, s.minY, s.maxY);
    int32_t x0, y0;
    float fx, fy;
    if (spanX && spanY) {
        // In the spans the floors are numbers well inside int32.
        x0 = static_cast<int32_t>(std::floor(sx));
        y0 = static_cast<int32_t>(std::floor(sy));
        fx = clampedFraction(sx, x0);
        fy = clampedFraction(sy, y0);
    } else {
        if (s.outside == Outside::kSkip) return;
        if (s.outside == Outside::kConstant) {
            std::memset(out, s.border, s.cn);
            return;
        }
        // An axis whose point lies in the span keeps its blend (the padded
        // copy replicates the edge beside it); beyond, both taps of that
        // axis are the edge pixel.
        x0 = cvtFloorF32ToS32(sx);
        y0 = cvtFloorF32ToS32(sy);
        fx = spanX ? clampedFraction(sx, x0) : 0.0f;
        fy = spanY ? clampedFraction(sy, y0) : 0.0f;
        if (!spanX) x0 = clampTo(x0, s.lastX);
        if (!spanY) y0 = clampTo(y0, s.lastY);
    }
    // On the image a point on the last column (row) has fraction 0 there:
    // the tap beyond would weigh nothing and is not read.
    size_t right = s.cn, below = s.stride;
    if (s.edgeTaps) {
        if (x0 == s.lastX) right = 0;
        if (y0 == s.lastY) below = 0;
    }
    const uint8_t* p = s.src + static_cast<ptrdiff_t>(y0) * static_cast<ptrdiff_t>(s.stride) +
                       static_cast<ptrdiff_t>(x0) * static_cast<ptrdiff_t>(s.cn);
    for (uint32_t c = 0; c < s.cn; ++c, ++p)
        out[c] = blend(p[0], p[right], p[below], p[below + right], fx, fy);
}

// The refined reciprocal of the four-pixel groups.
inline float refinedReciprocal(float w)
{
    float r = recipEstimate(w);
    r = recipStep(w, r) * r;
    return recipStep(w, r) * r;
}

// Destination planes sharing one sample point per pixel (the two-plane warp
// has two, every other warp one).
template <size_t P>
struct Targets {
    Sampler sampler[P];
    uint8_t* dst[P];
    size_t dstStride[P];
};

// Row and group values of the walk.
struct Matrix {
    float m[9];
    explicit Matrix(const float* matrix) { std::memcpy(m, matrix, sizeof m); }
};

// The scalar tail of a row: pixels x .. width - 1 from (tx, ty, tw), adding
// (m0, m3, m6) per pixel, r = 1/W.
template <size_t P>
inline void tailOfRow(const Matrix& M, const Targets<P>& t, uint8_t* const (&row)[P], uint32_t x, uint32_t width,
                      float tx, float ty, float tw)
{
    for (; x < width; ++x) {
        const float r = 1.0f / tw;
        const float sx = r * tx, sy = r * ty;
        for (size_t p = 0; p < P; ++p) samplePixel(t.sampler[p], sx, sy, row[p] + size_t{x} * t.sampler[p].cn);
        tx += M.m[0];
        ty += M.m[3];
        tw += M.m[6];
    }
}

// The image walk: row values, then Groups::row for the four-pixel groups of
// each row (returning the first pixel it left and lane 0 of the next group),
// then the scalar tail.
template <class Groups, size_t P>
inline void walk(const Matrix& M, const Targets<P>& t, uint32_t width, uint32_t height, bool estimate)
{
    float rowX = M.m[2], rowY = M.m[5], rowW = M.m[8];
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row[P];
        for (size_t p = 0; p < P; ++p) row[p] = t.dst[p] + size_t{y} * t.dstStride[p];
        float tx, ty, tw;
        const uint32_t x = Groups::row(M, t, row, width, rowX, rowY, rowW, estimate, tx, ty, tw);
        tailOfRow(M, t, row, x, width, tx, ty, tw);
        rowX += M.m[1];
        rowY += M.m[4];
        rowW += M.m[7];
    }
}

// ---- The members' rules, over a group engine -------------------------------

// Bilinear on a padded copy whose border is borderValue (kConstant) or the
// replicated edge (kReplicate).
template <class Groups>
nrkStatus warpPadded(const Matrix& M, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint32_t cn, Outside outside, uint8_t borderValue, uint8_t* dst, uint32_t dstWidth,
                     uint32_t dstHeight, uint32_t dstStride)
{
    resample::PaddedCopy padded;
    if (!padded.build(src, srcWidth, srcHeight, srcStride, cn,
                      outside == Outside::kConstant ? resample::PaddedCopy::kConstant
                                                    : resample::PaddedCopy::kReplicate,
                      borderValue))
        return NORLAK_ENORES;
    const Targets<1> t{{bilinearOnPadded(padded, srcWidth, srcHeight, cn, outside, borderValue)}, {dst}, {dstStride}};
    walk<Groups>(M, t, dstWidth, dstHeight, true);
    return NORLAK_SUCCESS;
}

template <class Groups>
nrkStatus warpSingle(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                     uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float* matrix,
                     nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    const Matrix M(matrix);
    const uint8_t outVal = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    const bool replicate = borderType == NORLAK_BORDER_REPLICATE;
    const Outside outside = replicate ? Outside::kReplicate : Outside::kConstant;
    if (interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR) {
        const Targets<1> t{{nearestSampler(src, srcStride, srcWidth, srcHeight, 1, outside, outVal)}, {dst}, {dstStride}};
        walk<Groups>(M, t, dstWidth, dstHeight, false);
        return NORLAK_SUCCESS;
    }
    // Every other interpolation is bilinear; constant and replicated
    // borders pad, as in the channel warp.
    if (borderType == NORLAK_BORDER_CONSTANT || replicate)
        return warpPadded<Groups>(M, src, srcWidth, srcHeight, srcStride, 1, outside, borderValue, dst, dstWidth,
                                  dstHeight, dstStride);
    const Targets<1> t{
        {bilinearOnSource(src, srcStride, srcWidth, srcHeight, 1, Outside::kConstant, 0)}, {dst}, {dstStride}};
    walk<Groups>(M, t, dstWidth, dstHeight, true);
    return NORLAK_SUCCESS;
}

template <class Groups>
nrkStatus warpChannels(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t cn,
                       uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float* matrix,
                       nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    const Matrix M(matrix);
    const Outside outside = borderType == NORLAK_BORDER_CONSTANT  ? Outside::kConstant
                            : borderType == NORLAK_BORDER_REPLICATE ? Outside::kReplicate
                                                                    : Outside::kSkip;
    if (interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR) {
        const Targets<1> t{
            {nearestSampler(src, srcStride, srcWidth, srcHeight, cn, outside, borderValue)}, {dst}, {dstStride}};
        walk<Groups>(M, t, dstWidth, dstHeight, true);
        return NORLAK_SUCCESS;
    }
    if (interpolation != NORLAK_INTERPOLATION_TYPE_BILINEAR && interpolation != NORLAK_INTERPOLATION_TYPE_AREA)
        return NORLAK_EFAIL;
    if (outside == Outside::kSkip) {
        const Targets<1> t{
            {bilinearOnSource(src, srcStride, srcWidth, srcHeight, cn, outside, borderValue)}, {dst}, {dstStride}};
        walk<Groups>(M, t, dstWidth, dstHeight, true);
        return NORLAK_SUCCESS;
    }
    return warpPadded<Groups>(M, src, srcWidth, srcHeight, srcStride, cn, outside, borderValue, dst, dstWidth,
                              dstHeight, dstStride);
}

// Bilinear on the image, 0 outside, in every plane (three-channel and
// two-plane warps).
template <class Groups, size_t P>
void warpPlanes(const uint8_t* const (&src)[P], uint32_t srcWidth, uint32_t srcHeight, const size_t (&srcStride)[P],
                uint32_t cn, uint8_t* const (&dst)[P], uint32_t dstWidth, uint32_t dstHeight,
                const size_t (&dstStride)[P], const float* matrix)
{
    Targets<P> t;
    for (size_t p = 0; p < P; ++p) {
        t.sampler[p] = bilinearOnSource(src[p], srcStride[p], srcWidth, srcHeight, cn, Outside::kConstant, 0);
        t.dst[p] = dst[p];
        t.dstStride[p] = dstStride[p];
    }
    walk<Groups>(Matrix(matrix), t, dstWidth, dstHeight, true);
}

} // namespace nrk::warp

// The eight members of one kind (suffix S), over its group engine: the
// earlier versions call the later ones of the same kind with the added
// arguments filled in.
#define NRK_WARP_PERSPECTIVE_MEMBERS(S, Groups) \
    nrkStatus nrkWarpPerspectiveu8_v4##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                         uint32_t srcStride, \
                                         uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                                         float* projectionMatrix, nrkInterpolationType interpolation, \
                                         nrkBorderType borderType, uint8_t borderValue) \
    { \
        return nrk::warp::warpSingle<Groups>(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, \
                                             projectionMatrix, interpolation, borderType, borderValue); \
    } \
    nrkStatus nrkWarpPerspectiveu8_v3##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                         uint32_t srcStride, \
                                         uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                                         float* projectionMatrix, nrkInterpolationType interpolation) \
    { \
        return nrkWarpPerspectiveu8_v4##S(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, \
                                          projectionMatrix, interpolation, NORLAK_BORDER_UNDEFINED, 0); \
    } \
    void nrkWarpPerspectiveu8_v2##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                    uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                                    float32_t* proj) \
    { \
        nrkWarpPerspectiveu8_v3##S(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, proj, \
                                   NORLAK_INTERPOLATION_TYPE_BILINEAR); \
    } \
    void nrkWarpPerspectiveu8##S(const uint8_t* src, uint32_t srcwidth, uint32_t srcheight, uint8_t* dst, \
                                 uint32_t dstwidth, uint32_t dstheight, float32_t* proj) \
    { \
        nrkWarpPerspectiveu8_v2##S(src, srcwidth, srcheight, srcwidth, dst, dstwidth, dstheight, dstwidth, proj); \
    } \
    nrkStatus nrkWarpPerspectiveu8_v5##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                         uint32_t srcStride, \
                                         uint32_t cn, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, \
                                         uint32_t dstStride, float* projectionMatrix, \
                                         nrkInterpolationType interpolation, nrkBorderType borderType, \
                                         uint8_t borderValue) \
    { \
        return nrk::warp::warpChannels<Groups>(src, srcWidth, srcHeight, srcStride, cn, dst, dstWidth, dstHeight, \
                                               dstStride, projectionMatrix, interpolation, borderType, borderValue); \
    } \
    void nrk3ChannelWarpPerspectiveu8_v2##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                            uint32_t srcStride, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, \
                                            uint32_t dstStride, float32_t* proj) \
    { \
        nrk::warp::warpPlanes<Groups, 1>({src}, srcWidth, srcHeight, {size_t{srcStride}}, 3, {dst}, dstWidth, \
                                         dstHeight, {size_t{dstStride}}, proj); \
    } \
    void nrk3ChannelWarpPerspectiveu8##S(const uint8_t* src, uint32_t srcwidth, uint32_t srcheight, uint8_t* dst, \
                                         uint32_t dstwidth, uint32_t dstheight, float32_t* proj) \
    { \
        nrk::warp::warpPlanes<Groups, 1>({src}, srcwidth, srcheight, {size_t{3} * srcwidth}, 3, {dst}, dstwidth, \
                                         dstheight, {size_t{3} * dstwidth}, proj); \
    } \
    nrkStatus nrk2PlaneWarpPerspectiveu8##S(const uint8_t* src1, const uint8_t* src2, uint32_t srcWidth, \
                                            uint32_t srcHeight, uint32_t src1Stride, uint32_t src2Stride, \
                                            uint8_t* dst1, uint8_t* dst2, uint32_t dstWidth, uint32_t dstHeight, \
                                            uint32_t dst1Stride, uint32_t dst2Stride, float32_t* warpmatrix) \
    { \
        nrk::warp::warpPlanes<Groups, 2>({src1, src2}, srcWidth, srcHeight, {size_t{src1Stride}, size_t{src2Stride}}, \
                                         1, {dst1, dst2}, dstWidth, dstHeight, \
                                         {size_t{dst1Stride}, size_t{dst2Stride}}, warpmatrix); \
        return NORLAK_SUCCESS; \
    } \
    static_assert(true)
