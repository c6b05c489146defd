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
//   holds the invalid value. A depth that is not positive (NaN included) or
//   is infinite lands nowhere.
// - Which pixel a point lands on is decided by its exact position, the real
//   number the float inputs give (the float quotient one ulp short of a
//   whole number truncated to the neighbour: aligned cameras lost 6 to 23 %
//   of their pixels that way), raised to the next whole number where it lies
//   below it by no more than the inputs' rounding can move it (a float
//   inverse of the colour intrinsics put aligned cameras' positions 1e-8 to
//   1e-5 below their own pixels). The float chain's truncation stands
//   wherever a per-call bound on its error and on that allowance shows the
//   exact position in the same unit interval and short of the allowance (for
//   near points, a wider bound from their depth on); the other points are
//   settled in double and, where that cannot tell, in exact fixed point
//   (norlakDepthPosition.h). A coordinate whose exact position is the same
//   at every depth and affine in the pixel (aligned cameras) takes its
//   target from that affine value in whole numbers, for every pixel,
//   whatever the float position. Acceptance follows the exact values too
//   (camera depth > 0, the position, raised, in (-1, width) x (-1, height));
//   the depth kept is the float Pz (where it lost the sign the exact one
//   has, the exact one rounded). A calibration that is not finite has no
//   exact position: the float chain decides.
// - The point cloud treats a NaN depth as invalid, like a depth <= 0.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakRuntime.h"
#include "common/norlakScratch.h"
#include "cpu/norlakDepthPosition.h"

#include <norlak/norlak.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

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

// Exclusive bound of a float position truncated as it is: below 2^31, so
// the conversion is in range (the target is then compared with the image
// size as an integer).
inline constexpr float kProjectionHigh = 2147483648.0f;

// Distance from the float position to the nearest whole number (exact:
// the difference of a float and its rounding is a float), whatever the
// rounding mode (FRINTA).
inline float offWhole(float u) { return std::fabs(u - std::round(u)); }

// The depth buffer: an unvisited target takes the point, a visited one only
// a strictly nearer point. The row loops hold it in locals, out of reach of
// their own stores, so that its fields stay in registers.
struct DepthBuffer {
    float* dst;
    size_t rowFloats; // dstStride / 4
    uint8_t* visited; // width x height, row-major
    size_t width;

    void land(float Z, uint32_t ux, uint32_t uy) const
    {
        uint8_t& seen = visited[uy * width + ux];
        float& out = dst[uy * rowFloats + ux];
        if (!seen || Z < out) {
            out = Z;
            seen = 1;
        }
    }
};

// The depth buffer of one call and the row being registered, as the
// settling of a point takes it (by value: its address never leaves the
// caller).
struct Landing {
    uint32_t width, height;
    float* dst;
    uint32_t dstStride;
    uint8_t* visited;
    const ExactChain* chain; // null: a calibration that is not finite
    uint32_t y;              // the current source row

    DepthBuffer buffer() const { return {dst, dstStride / 4, visited, width}; }
};

// A point of depth z > 0 at column i of the current row that the fast test
// and its tier leave open (float depth Z, float position (u, v), a
// coordinate of an affine axis unused): it lands where its exact position
// puts it, with the float depth (or, where the float depth lost its sign,
// the exact one rounded). Under a calibration that is not finite no exact
// position exists; the float one decides.
[[gnu::noinline]] inline void settle(const Landing to, float Z, float z, float u, float v, size_t i)
{
    int64_t tx, ty;
    if (!to.chain) {
        if (!(Z > 0.0f && u > -1.0f && u < kProjectionHigh && v > -1.0f && v < kProjectionHigh)) return;
        tx = static_cast<int32_t>(u);
        ty = static_cast<int32_t>(v);
        if (tx >= to.width || ty >= to.height) return;
    } else {
        if (!(z < std::numeric_limits<float>::infinity())) return;
        ExactPoint point(*to.chain, z, i, to.y);
        if (point.depthSign() <= 0) return;
        const float cap = to.chain->allowanceCap(z);
        tx = point.target(0, to.width, cap);
        if (tx < 0) return;
        ty = point.target(1, to.height, cap);
        if (ty < 0) return;
        if (!(Z > 0.0f)) Z = point.depthFloat();
    }
    to.buffer().land(Z, static_cast<uint32_t>(tx), static_cast<uint32_t>(ty));
}

// A point nearer than zMin (float depth positive) meets the float chain's
// test with its tier's window.
template <bool exactU, bool exactV>
inline bool nearPasses(const NearTiers& near, float z, float u, float v)
{
    const float window = near.windowAt(z);
    const bool uClear = exactU || offWhole(u) > window, vClear = exactV || offWhole(v) > window;
    return uClear & vClear;
}

// How a call finds its targets: the float chain's truncation for both
// coordinates, or the exact affine target for either or both (the row loops
// are instantiated for each).
enum class Axes { kFloat, kExactU, kExactV, kExact };

struct Registration {
    Rays rk;
    float kc[9];
    float t[3];
    FastTest fast;
    const NearTiers* near; // the call's, outside any row loop's copy
    AffineAxes axes;
    Axes kind;
    int64_t rowStart[2]; // N of column 0 on the current row, for the affine axes
    Landing to;

    void setRow(uint32_t y)
    {
        rk.setRow(y);
        to.y = y;
        for (int r = 0; r < 2; ++r) rowStart[r] = axes.axis[r].on ? axes.axis[r].rowStart(y) : 0;
    }

    // Columns i0 .. n-1 of the current source row, in raster order.
    template <Axes kKind>
    void rowFrom(size_t i0, size_t n, const float* src) const
    {
        constexpr bool exactU = kKind == Axes::kExactU || kKind == Axes::kExact;
        constexpr bool exactV = kKind == Axes::kExactV || kKind == Axes::kExact;
        const DepthBuffer buffer = to.buffer();
        const uint32_t width = to.width, height = to.height;
        const AffineAxis& ax = axes.axis[0];
        const AffineAxis& ay = axes.axis[1];
        for (size_t i = i0; i < n; ++i) {
            const float z = src[i];
            if (!(z > 0.0f)) continue;
            const float fx = static_cast<float>(i);
            float P[3];
            for (int r = 0; r < 3; ++r) P[r] = z * rk.at(r, fx) + t[r];
            float u = std::numeric_limits<float>::quiet_NaN(), v = u;
            bool passes;
            if constexpr (exactU && exactV) {
                // Both targets exact: the float depth has only to be positive.
                passes = (z < std::numeric_limits<float>::infinity()) & (P[2] > 0.0f);
            } else {
                float p[3];
                for (int r = 0; r < 3; ++r)
                    p[r] = (kc[3 * r] * P[0] + kc[3 * r + 1] * P[1]) + kc[3 * r + 2] * P[2];
                if constexpr (!exactU) u = p[0] / p[2];
                if constexpr (!exactV) v = p[1] / p[2];
                // The fast test (a NaN fails it); the conditions are combined
                // without branches.
                const bool uClear = exactU || offWhole(u) > fast.window;
                const bool vClear = exactV || offWhole(v) > fast.window;
                passes = (z >= fast.zMin) & uClear & vClear;
            }
            // A nearer point meets the test with its tier's window (the
            // float depth is then positive).
            if (!passes && !(z < fast.zMin && P[2] > 0.0f && nearPasses<exactU, exactV>(*near, z, u, v))) {
                settle(to, P[2], z, u, v, i);
                continue;
            }
            // Here P[2] > 0 and neither float position is near a whole number.
            bool inRange = true;
            if constexpr (!exactU) inRange = (u > -1.0f) & (u < kProjectionHigh);
            if constexpr (!exactV) inRange = inRange & (v > -1.0f) & (v < kProjectionHigh);
            if (!inRange) continue;
            uint32_t ux, uy;
            if constexpr (exactU)
                ux = ax.target(ax.at(rowStart[0], i));
            else
                ux = static_cast<uint32_t>(static_cast<int32_t>(u));
            if constexpr (exactV)
                uy = ay.target(ay.at(rowStart[1], i));
            else
                uy = static_cast<uint32_t>(static_cast<int32_t>(v));
            if ((ux < width) & (uy < height)) buffer.land(P[2], ux, uy);
        }
    }

    void rowFrom(size_t i0, size_t n, const float* src) const
    {
        switch (kind) {
        case Axes::kFloat: return rowFrom<Axes::kFloat>(i0, n, src);
        case Axes::kExactU: return rowFrom<Axes::kExactU>(i0, n, src);
        case Axes::kExactV: return rowFrom<Axes::kExactV>(i0, n, src);
        case Axes::kExact: return rowFrom<Axes::kExact>(i0, n, src);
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
    const bool finite = allFinite(Kdinv, 9) && allFinite(Kc, 9) && allFinite(Rd2c, 9) && allFinite(Td2c, 3);
    ExactChain chain(Kdinv, Kc, Rd2c, Td2c, width, height);
    if (finite) chain.fast = fastTest(Kdinv, Kc, Rd2c, Td2c, chain, width, height, chain.near);
    Registration reg{rotatedRays(Rd2c, Kdinv),
                     {},
                     {Td2c[0], Td2c[1], Td2c[2]},
                     chain.fast,
                     &chain.near,
                     {},
                     Axes::kFloat,
                     {0, 0},
                     {width, height, dst, dstStride, visited.get(), finite ? &chain : nullptr, 0}};
    if (finite) {
        reg.axes = affineAxes(chain, width, height);
        const bool u = reg.axes.axis[0].on, v = reg.axes.axis[1].on;
        reg.kind = u ? (v ? Axes::kExact : Axes::kExactU) : (v ? Axes::kExactV : Axes::kFloat);
    }
    for (int i = 0; i < 9; ++i) reg.kc[i] = Kc[i];
    for (uint32_t y = 0; y < height; ++y) fill(rowOf(dst, dstStride, y), size_t{width});
    for (uint32_t y = 0; y < height; ++y) {
        reg.setRow(y);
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
