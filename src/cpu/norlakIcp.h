// Point-to-plane ICP residuals against a 16-bit depth image (millimetres):
// the parts the C and NEON members share.
//
// Order of the float operations (both members, so that they agree bit for
// bit):
//   P = ((t + col0 * px) + col1 * py) + col2 * pz, with iota = 1 / Pz divided;
//   u = (cx + (Px * iota) * fx) + 0.5 and likewise v, truncated;
//   d = depth * 0.001f;
//   L = (((u - cx) * (1/fx)) * d, ((v - cy) * (1/fy)) * d, d), A = L - P;
//   |A|^2 = (Ax * Ax + Ay * Ay) + Az * Az;
//   N = R * n = (col0 * nx + col1 * ny) + col2 * nz;
//   error = (Ax * Nx + Ay * Ny) + Az * Nz.
//
// A point is outside (sqDists = threshold + 1, its error and Jacobian left as
// they are) when Pz is not positive or NaN, when u or v before truncation is
// negative or NaN (truncation would make such a point match column or row 0,
// while overflows to the right and the bottom are outside), when the pixel
// lies beyond the image, and when the measured depth is 0.
#pragma once

#include "common/norlakArith.h"

#include <cstddef>
#include <cstdint>

namespace nrk::icp {

// The pose and the camera held for the whole pass.
struct Setup {
    float R[3][3];
    float t[3];
    float fx, fy, cx, cy, ifx, ify;
    float threshold, outside;
    const uint8_t* depth;
    size_t rowBytes;
    uint32_t width, height;
};

inline Setup makeSetup(const uint16_t* depthData, uint32_t depthWidth, uint32_t depthHeight, uint32_t depthStride,
                       const float* pose, const float* camera, float sqDistThreshold)
{
    Setup s{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) s.R[r][c] = pose[4 * r + c];
        s.t[r] = pose[4 * r + 3];
    }
    s.fx = camera[0];
    s.fy = camera[1];
    s.cx = camera[2];
    s.cy = camera[3];
    s.ifx = camera[4];
    s.ify = camera[5];
    s.threshold = sqDistThreshold;
    s.outside = sqDistThreshold + 1.0f;
    s.depth = reinterpret_cast<const uint8_t*>(depthData);
    // Rows advance by the stride rounded down to whole pixels.
    s.rowBytes = depthStride & ~1u;
    s.width = depthWidth;
    s.height = depthHeight;
    return s;
}

inline uint16_t depthAt(const Setup& s, uint32_t u, uint32_t v)
{
    return reinterpret_cast<const uint16_t*>(s.depth + size_t{v} * s.rowBytes)[u];
}

// Point i of refPointsNormals (six floats: point, normal).
inline void residualOne(const Setup& s, const float* pn, float* sqDist, float* error, float* jac)
{
    const float px = pn[0], py = pn[1], pz = pn[2];
    float P[3];
    for (int r = 0; r < 3; ++r) P[r] = ((s.t[r] + s.R[r][0] * px) + s.R[r][1] * py) + s.R[r][2] * pz;
    if (!(P[2] > 0.0f)) {
        *sqDist = s.outside;
        return;
    }
    const float iota = 1.0f / P[2];
    const float uf = (s.cx + (P[0] * iota) * s.fx) + 0.5f;
    const float vf = (s.cy + (P[1] * iota) * s.fy) + 0.5f;
    // Also false for NaN.
    if (!(uf >= 0.0f && vf >= 0.0f)) {
        *sqDist = s.outside;
        return;
    }
    const uint32_t u = cvtF32ToU32(uf), v = cvtF32ToU32(vf);
    if (u >= s.width || v >= s.height) {
        *sqDist = s.outside;
        return;
    }
    const float d = static_cast<float>(depthAt(s, u, v)) * 0.001f;
    if (!(d > 0.0f)) {
        *sqDist = s.outside;
        return;
    }
    const float A[3] = {((static_cast<float>(u) - s.cx) * s.ifx) * d - P[0],
                        ((static_cast<float>(v) - s.cy) * s.ify) * d - P[1], d - P[2]};
    const float sq = (A[0] * A[0] + A[1] * A[1]) + A[2] * A[2];
    *sqDist = sq;
    if (!(sq < s.threshold)) {
        for (int k = 0; k < 6; ++k) jac[k] = 0.0f;
        *error = 0.0f;
        return;
    }
    const float nx = pn[3], ny = pn[4], nz = pn[5];
    float N[3];
    for (int r = 0; r < 3; ++r) N[r] = (s.R[r][0] * nx + s.R[r][1] * ny) + s.R[r][2] * nz;
    jac[0] = N[0];
    jac[1] = N[1];
    jac[2] = N[2];
    jac[3] = P[1] * N[2] - P[2] * N[1];
    jac[4] = P[2] * N[0] - N[2] * P[0];
    jac[5] = N[1] * P[0] - P[1] * N[0];
    *error = (A[0] * N[0] + A[1] * N[1]) + A[2] * N[2];
}

// Points first..numPoints-1, one at a time.
inline void residualsScalar(const Setup& s, const float* refPointsNormals, uint32_t first, uint32_t numPoints,
                            float* sqDists, float* errors, float* jacobian)
{
    for (uint32_t i = first; i < numPoints; ++i)
        residualOne(s, refPointsNormals + size_t{6} * i, sqDists + i, errors + i, jacobian + size_t{6} * i);
}

} // namespace nrk::icp
