// Depth images: disparity undistortion and depth conversion, registration of
// a depth image into a colour camera, and the point cloud. The scalar pixel
// steps here are the C members and the last columns of the NEON members, so
// both kinds evaluate every float expression in one written order (no
// contraction) and agree bit for bit, except the one stated allowance: NEON
// takes the depth reciprocal of a fully valid four-pixel group from the
// reciprocal estimate and two Newton steps (dividing after all where that
// ends infinite, since the steps then return the infinity of the wrong sign).
//
// Float planes advance rows by the byte stride divided by 4, rounded down
// (the entries guarantee at least the packed row); row offsets are size_t.
//
// Choices where the design leaves room:
// - The exponential of the undistortion is the shared bit-pattern one, but
//   past an argument of about 88.7 its bit pattern runs into infinity, NaNs
//   and then negative numbers; here it stops at the largest finite float, so
//   that the correction stays monotonic and a zero distortion coefficient
//   still leaves the disparity unchanged.
// - Registration writes each accepted point at its target pixel, the depth
//   comparison acting as a depth buffer (strictly nearer wins, so a tie keeps
//   the earlier source pixel in raster order); a target no point reaches
//   holds the invalid value. A depth that is not positive (NaN included), a
//   camera-frame depth that is not positive, and a projection outside
//   (-1, width) x (-1, height) (NaN included) land nowhere; the test is made
//   in float before the truncation, so no out-of-range value is converted.
// - The float position truncated can fall on the neighbour of the pixel it
//   stands for: a quotient one ulp short of a whole number (aligned cameras,
//   where every pixel lands on itself, lost 6 to 23 % of their pixels that
//   way). A float position within tol = (width + height) 2^-18 (at most
//   1/16) of a whole number, -1 included, is settled by the position formed
//   again in double from the same float parameters (products of two floats
//   exact, so aligned cameras land exactly); one further away truncates as
//   it is. tol stands well above the float chain's rounding for positions
//   inside an image of that size.
// - The point cloud treats a NaN depth as invalid, like a depth <= 0.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakRuntime.h"
#include "common/norlakScratch.h"

#include <norlak/norlak.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::depth {

inline constexpr float kInvalid = -10000.0f;

// Largest finite float: where the undistortion's exponential stops.
inline constexpr uint32_t kExpBitsMax = 0x7F7FFFFFu;

template <class T>
inline T* rowOf(T* base, uint32_t strideBytes, uint32_t y)
{
    return base + size_t{y} * (strideBytes / sizeof(T));
}

// ---- Undistortion and depth ------------------------------------------------

struct Disparity {
    float offset, slope; // imageDistortion: exponent offset - d * slope
    float scale, bias;   // depthParam: depth = 1 / (scale * d' + bias)
    bool convert;
};

inline float boundedExp(float argument)
{
    const uint32_t b = static_cast<uint32_t>(bitsOf(nrkExp(argument)));
    return floatOfBits(b > kExpBitsMax ? kExpBitsMax : b);
}

inline float undistorted(float d, float distortion, const Disparity& p)
{
    return distortion * boundedExp(p.offset - d * p.slope) + d;
}

inline float depthOf(float undistortedDisparity, const Disparity& p)
{
    return 1.0f / (p.scale * undistortedDisparity + p.bias);
}

// Columns i0 .. n-1 of one row; a masked pixel is 0 with or without the
// conversion.
inline void disparityRowFrom(size_t i0, size_t n, const float* src, const uint8_t* mask, const float* distortion,
                             const Disparity& p, float* dst)
{
    for (size_t i = i0; i < n; ++i) {
        if (!mask[i]) {
            dst[i] = 0.0f;
            continue;
        }
        const float v = undistorted(src[i], distortion[i], p);
        dst[i] = p.convert ? depthOf(v, p) : v;
    }
}

// Row(const float* src, const uint8_t* mask, const float* distortion, const
// Disparity&, float* dst, size_t width) does one row.
template <class Row>
inline nrkStatus undistortDisparity(const float* src, uint32_t width, uint32_t height, uint32_t srcStride,
                                    const uint8_t* mask, uint32_t maskStride, const float* distortion,
                                    uint32_t distortionStride, uint32_t convertDepth, const float* imageDistortion,
                                    const float* depthParam, float* dst, uint32_t dstStride, Row row)
{
    const Disparity p{imageDistortion[0], imageDistortion[1], depthParam[0], depthParam[1], convertDepth != 0};
    for (uint32_t y = 0; y < height; ++y)
        row(rowOf(src, srcStride, y), mask + size_t{y} * maskStride, rowOf(distortion, distortionStride, y), p,
            rowOf(dst, dstStride, y), size_t{width});
    return NORLAK_SUCCESS;
}

// ---- Back-projection -------------------------------------------------------

// A 3x3 matrix applied to the homogeneous pixel (x, y, 1), one row at a
// time: (m[r][0] x + m[r][1] y) + m[r][2]. The y product is the same for a
// whole image row, so it is formed once per row (same value, same rounding).
struct Rays {
    float m[9];
    float my[3]; // m[r][1] * y of the current row

    void setRow(uint32_t y)
    {
        const float fy = static_cast<float>(y);
        for (int r = 0; r < 3; ++r) my[r] = m[3 * r + 1] * fy;
    }
    float at(int r, float fx) const { return (m[3 * r] * fx + my[r]) + m[3 * r + 2]; }
};

inline Rays raysOf(const float* k)
{
    Rays rays{};
    for (int i = 0; i < 9; ++i) rays.m[i] = k[i];
    return rays;
}

// Point cloud columns i0 .. n-1 of one row: z (K (x, y, 1)) per pixel, three
// floats each.
inline void cloudRowFrom(size_t i0, size_t n, const float* src, const Rays& k, float* dst)
{
    for (size_t i = i0; i < n; ++i) {
        const float z = src[i];
        float* out = dst + 3 * i;
        if (!(z > 0.0f)) {
            out[0] = out[1] = out[2] = kInvalid;
            continue;
        }
        const float fx = static_cast<float>(i);
        for (int r = 0; r < 3; ++r) out[r] = z * k.at(r, fx);
    }
}

template <class Row>
inline nrkStatus pointCloud(const float* src, uint32_t width, uint32_t height, uint32_t srcStride, const float* Kdinv,
                            float* dst, uint32_t dstStride, Row row)
{
    Rays k = raysOf(Kdinv);
    for (uint32_t y = 0; y < height; ++y) {
        k.setRow(y);
        row(rowOf(src, srcStride, y), k, rowOf(dst, dstStride, y), size_t{width});
    }
    return NORLAK_SUCCESS;
}

// ---- Registration ----------------------------------------------------------

// Rd2c Kdinv, each element summed over k = 0, 1, 2 in that order.
inline Rays rotatedRays(const float* R, const float* Kdinv)
{
    Rays rk{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rk.m[3 * r + c] =
                (R[3 * r] * Kdinv[c] + R[3 * r + 1] * Kdinv[3 + c]) + R[3 * r + 2] * Kdinv[6 + c];
    return rk;
}

// Exclusive upper bound of an accepted projection: below 2^31, so the
// truncation is in range (the target is then compared with the image size
// as an integer). The lower one is -1 - tol: a position at -1 or just
// below it is settled in double.
inline constexpr float kProjectionHigh = 2147483648.0f;

// The distance from a whole number below which the float position is
// settled in double (see the top of this file).
inline float nearWholeTolerance(uint32_t width, uint32_t height)
{
    const float tol = static_cast<float>((uint64_t{width} + height) * 0x1p-18);
    return tol < 0x1p-4f ? tol : 0x1p-4f;
}

inline bool nearWhole(float u, float tol) { return std::fabs(u - std::nearbyint(u)) <= tol; }

struct Registration {
    Rays rk;
    float kc[9];
    float t[3];
    uint32_t width, height;
    float* dst;
    uint32_t dstStride;
    uint8_t* visited; // width x height, row-major
    float low, tol;   // -1 - tol; nearWholeTolerance
    uint32_t y;       // the current source row

    // The depth buffer: an unvisited target takes the point, a visited one
    // only a strictly nearer point.
    void land(float Z, int32_t tx, int32_t ty) const
    {
        landAt(Z, static_cast<uint32_t>(tx), static_cast<uint32_t>(ty));
    }
    void landAt(float Z, uint32_t ux, uint32_t uy) const
    {
        if (ux >= width || uy >= height) return;
        uint8_t& seen = visited[size_t{uy} * width + ux];
        float& out = rowOf(dst, dstStride, uy)[ux];
        if (!seen || Z < out) {
            out = Z;
            seen = 1;
        }
    }

    // An accepted point of depth z at column i of the current row whose
    // float position lies near a whole number: its target from the position
    // in double (each step as the float one, products exact), its depth Z
    // the float one.
    void landExact(float Z, float z, size_t i) const
    {
        const double fx = static_cast<double>(i), fy = static_cast<double>(y);
        double P[3];
        for (int r = 0; r < 3; ++r) {
            const double ray = (static_cast<double>(rk.m[3 * r]) * fx + static_cast<double>(rk.m[3 * r + 1]) * fy) +
                               static_cast<double>(rk.m[3 * r + 2]);
            P[r] = static_cast<double>(z) * ray + static_cast<double>(t[r]);
        }
        double p[3];
        for (int r = 0; r < 3; ++r)
            p[r] = (static_cast<double>(kc[3 * r]) * P[0] + static_cast<double>(kc[3 * r + 1]) * P[1]) +
                   static_cast<double>(kc[3 * r + 2]) * P[2];
        const double u = p[0] / p[2], v = p[1] / p[2];
        // Inside (-1, width) x (-1, height) the truncations are in range.
        if (!(u > -1.0 && u < static_cast<double>(width) && v > -1.0 && v < static_cast<double>(height))) return;
        landAt(Z, static_cast<uint32_t>(u), static_cast<uint32_t>(v));
    }

    // Columns i0 .. n-1 of the current source row, in raster order.
    void rowFrom(size_t i0, size_t n, const float* src) const
    {
        for (size_t i = i0; i < n; ++i) {
            const float z = src[i];
            if (!(z > 0.0f)) continue;
            const float fx = static_cast<float>(i);
            float P[3];
            for (int r = 0; r < 3; ++r) P[r] = z * rk.at(r, fx) + t[r];
            if (!(P[2] > 0.0f)) continue;
            float p[3];
            for (int r = 0; r < 3; ++r) p[r] = (kc[3 * r] * P[0] + kc[3 * r + 1] * P[1]) + kc[3 * r + 2] * P[2];
            const float u = p[0] / p[2], v = p[1] / p[2];
            if (!(u > low && u < kProjectionHigh && v > low && v < kProjectionHigh)) continue;
            if (nearWhole(u, tol) || nearWhole(v, tol))
                landExact(P[2], z, i);
            else
                land(P[2], cvtF32ToS32(u), cvtF32ToS32(v));
        }
    }
};

// Row(const Registration&, const float* srcRow, size_t width) projects and
// lands one source row (rk holds the row's y products); Fill(float* row,
// size_t width) writes the invalid value over one destination row. The visit
// map is counted in 64 bits; nothing is written when it cannot be had.
template <class Row, class Fill>
inline nrkStatus registerDepth(const float* src, uint32_t width, uint32_t height, uint32_t srcStride,
                               const float* Kdinv, const float* Kc, const float* Rd2c, const float* Td2c, float* dst,
                               uint32_t dstStride, Row row, Fill fill)
{
    const uint64_t cells = uint64_t{width} * height;
    ScratchBlock visited(cells, 16);
    if (!visited) return NORLAK_ENORES;
    std::memset(visited.get(), 0, static_cast<size_t>(cells));
    const float tol = nearWholeTolerance(width, height);
    Registration reg{rotatedRays(Rd2c, Kdinv), {}, {Td2c[0], Td2c[1], Td2c[2]}, width, height, dst, dstStride,
                     visited.get(), -1.0f - tol, tol, 0};
    for (int i = 0; i < 9; ++i) reg.kc[i] = Kc[i];
    for (uint32_t y = 0; y < height; ++y) fill(rowOf(dst, dstStride, y), size_t{width});
    for (uint32_t y = 0; y < height; ++y) {
        reg.rk.setRow(y);
        reg.y = y;
        row(reg, rowOf(src, srcStride, y), size_t{width});
    }
    return NORLAK_SUCCESS;
}

} // namespace nrk::depth

// The three members of one kind S from its row steps: disparityRow (as
// undistortDisparity's Row), registerRow and fillRow (as registerDepth's),
// cloudRow (as pointCloud's).
#define NRK_DEPTH_IMAGE_MEMBERS(S, disparityRow, registerRow, fillRow, cloudRow) \
    nrkStatus nrkUndistortDisparityConvertDepthf32##S( \
        const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const uint8_t* mask, \
        uint32_t maskStride, const float32_t* pixelDistortion, uint32_t pixelDistortionStride, uint32_t convertDepth, \
        const float32_t* imageDistortion, const float32_t* depthParam, float32_t* dst, uint32_t dstStride) \
    { \
        return nrk::depth::undistortDisparity(src, srcWidth, srcHeight, srcStride, mask, maskStride, pixelDistortion, \
                                              pixelDistortionStride, convertDepth, imageDistortion, depthParam, dst, \
                                              dstStride, disparityRow); \
    } \
    nrkStatus nrkRegisterDepthImagef32##S(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                          uint32_t srcStride, const float32_t* Kdinv, const float32_t* Kc, \
                                          const float32_t* Rd2c, const float32_t* Td2c, float32_t* dst, \
                                          uint32_t dstStride) \
    { \
        return nrk::depth::registerDepth(src, srcWidth, srcHeight, srcStride, Kdinv, Kc, Rd2c, Td2c, dst, dstStride, \
                                         registerRow, fillRow); \
    } \
    nrkStatus nrkConvertDepthImageToPointCloudf32##S(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                                     uint32_t srcStride, const float32_t* Kdinv, float32_t* dst, \
                                                     uint32_t dstStride) \
    { \
        return nrk::depth::pointCloud(src, srcWidth, srcHeight, srcStride, Kdinv, dst, dstStride, cloudRow); \
    }
