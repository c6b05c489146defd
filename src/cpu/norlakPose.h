// Robust Gauss-Newton pose refinement from 3-D to normalised 2-D
// correspondences: the steps the C and NEON members share. A member supplies
// a Lanes policy with the two kernels that run four correspondences at a
// time in vector lanes:
//   projectFour(corrs, pose, k, out)   projects listed pairs k..k+3 into
//       out.{x, y, iz, ex, ey, v}[0..3]; 1/z is the hardware reciprocal
//       estimate refined by two Newton steps, every dot product starts from
//       the translation: ((t + r0 X) + r1 Y) + r2 Z
//   accumulateFour(x, y, iz, ex, ey, v, n, scale, sums) accumulates the
//       normal equations of the first 4*floor(n/4) correspondences in four
//       lane sums per entry, and writes each entry's ((l0 + l1) + l2) + l3
// Everything else (the remaining correspondences one at a time with a true
// division and the translation added last, the robust scale, the 6x6
// Cholesky solve, the exponential map, the composition and the refinement
// loop) is this file's scalar code, so the members differ only where the
// lanes run, and there they evaluate the same per-lane expressions.
//
// Choices where the algorithm leaves the order open:
// - the squared errors join one running float sum correspondence by
//   correspondence, group lanes 0 to 3 in order;
// - a normal-equation term is (w j_i) j_j + (w j'_i) j'_j over the x and y
//   Jacobian rows j and j'; the terms with a structural zero factor (the x
//   row's fifth entry, the y row's fourth) are left out, and A34 is 0;
// - the factorisation subtracts its products one at a time, index ascending.
//
// Sound behaviour where the plain formulas fail:
// - weight 1 for a squared error of 0 within the scale (exact data has
//   sigma^2 = 0 and 0 * (1/0) is NaN); the same bits whenever 1/sigma^2 is
//   finite;
// - a correspondence whose squared error is not finite (a point in the
//   camera plane) or beyond the scale contributes +0 terms: its inputs are
//   zeroed before the products, so no 0 * infinity reaches the sums;
// - the update fails (1, nothing written) on a NaN pivot and on a
//   non-finite increment or increment pose, so no NaN pose is reported as a
//   step; with no correspondence it fails without asking for scratch;
// - the median is a linear-time selection under a total order of the float
//   bit patterns (NaN included), the value the ascending sort would put at
//   n/2;
// - pair offsets index * stride are formed in 64 bits.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::pose {

constexpr float kMinImprovement = 0.05f;
// A: the 21 upper entries row by row; then b.
constexpr int kEntries = 27;
constexpr int kB = 21;

inline const float* fromPoint(const nrkCorrespondences* c, uint32_t k)
{
    return c->from + static_cast<size_t>(c->indices[k]) * c->fromStride;
}
inline const float* toPoint(const nrkCorrespondences* c, uint32_t k)
{
    return c->to + static_cast<size_t>(c->indices[k]) * c->toStride;
}

// Destinations of one group's values, lane i at [i].
struct Out {
    float *x, *y, *iz, *ex, *ey, *v;
};

// A remaining correspondence: true division, translation last.
inline void projectOne(const float* pose, const float* P, const float* o, const Out& out, uint32_t i)
{
    const float X = P[0], Y = P[1], Z = P[2];
    const float z = ((pose[8] * X + pose[9] * Y) + pose[10] * Z) + pose[11];
    const float iz = 1.0f / z;
    const float x = (((pose[0] * X + pose[1] * Y) + pose[2] * Z) + pose[3]) * iz;
    const float y = (((pose[4] * X + pose[5] * Y) + pose[6] * Z) + pose[7]) * iz;
    const float ex = o[0] - x, ey = o[1] - y;
    out.x[i] = x;
    out.y[i] = y;
    out.iz[i] = iz;
    out.ex[i] = ex;
    out.ey[i] = ey;
    out.v[i] = ex * ex + ey * ey;
}

// The robust scale: sigma^2 and 1/sigma^2, both -1 without scratch.
struct Scale {
    float sigma2, inv;
};

inline uint32_t totalOrderKey(float f)
{
    const uint32_t u = static_cast<uint32_t>(bitsOf(f));
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

inline Scale findSigmaSquared(const float* variances, uint32_t n)
{
    const uint64_t bytes = uint64_t{n} * 4;
    auto* copy = static_cast<float*>(obtainScratch(bytes));
    if (!copy) return {-1.0f, -1.0f};
    std::memcpy(copy, variances, bytes);
    float* mid = copy + (n >> 1);
    std::nth_element(copy, mid, copy + n, [](float a, float b) { return totalOrderKey(a) < totalOrderKey(b); });
    const float m = *mid;
    loadRelaxed(nrkReleaseScratchBuffer_)(copy);
    const float dof = static_cast<float>(static_cast<int64_t>(n) + static_cast<int64_t>(n) - 6);
    const float sigma = (5.0f / dof + 1.0f) * 1.4826f * std::sqrt(m) * 4.6851f;
    const float sigma2 = sigma * sigma;
    return {sigma2, 1.0f / sigma2};
}

// Inputs of one correspondence as they enter the products: zeroed, with
// weight 0, unless its squared error is finite and within the scale.
struct Weighted {
    float x, y, iz, ex, ey, w;
};

inline Weighted weigh(float x, float y, float iz, float ex, float ey, float v, Scale s)
{
    const bool keep = v <= s.sigma2 && std::isfinite(v);
    if (!keep) return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float t = 1.0f - v * s.inv;
    return {x, y, iz, ex, ey, v == 0.0f ? 1.0f : t * t};
}

// Adds one correspondence's terms to sums[0..26] (one lane of a group, or a
// remaining correspondence).
inline void addTerms(const Weighted& c, float* sums)
{
    const float xy = c.x * c.y;
    const float jx[6] = {-xy, 1.0f + c.x * c.x, -c.y, c.iz, 0.0f, -(c.x * c.iz)};
    const float jy[6] = {-(1.0f + c.y * c.y), xy, c.x, 0.0f, c.iz, -(c.y * c.iz)};
    float wx[6], wy[6];
    for (int i = 0; i < 6; ++i) {
        wx[i] = c.w * jx[i];
        wy[i] = c.w * jy[i];
    }
    int e = 0;
    for (int i = 0; i < 6; ++i) {
        for (int j = i; j < 6; ++j, ++e) {
            float term;
            if (i == 3 && j == 4)
                continue;
            else if (i == 4 || j == 4)
                term = wy[i] * jy[j];
            else if (i == 3 || j == 3)
                term = wx[i] * jx[j];
            else
                term = wx[i] * jx[j] + wy[i] * jy[j];
            sums[e] = sums[e] + term;
        }
    }
    for (int i = 0; i < 6; ++i) {
        float term;
        if (i == 3)
            term = wx[3] * c.ex;
        else if (i == 4)
            term = wy[4] * c.ey;
        else
            term = wx[i] * c.ex + wy[i] * c.ey;
        sums[kB + i] = sums[kB + i] + term;
    }
}

// Cholesky solve of the 6x6 normal equations; false on a pivot that is not
// positive (NaN included).
inline bool solve(const float* sums, float* delta)
{
    float A[6][6];
    int e = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 6; ++j, ++e) A[i][j] = A[j][i] = sums[e];
    float L[6][6] = {}, pivot[6];
    for (int i = 0; i < 6; ++i) {
        for (int j = i; j < 6; ++j) {
            float s = A[i][j];
            for (int k = 0; k < i; ++k) s = s - L[i][k] * L[j][k];
            if (j == i) {
                if (!(s > 0.0f)) return false;
                pivot[i] = std::sqrt(s);
                L[i][i] = pivot[i];
            } else {
                L[j][i] = s / pivot[i];
            }
        }
    }
    float y[6];
    for (int i = 0; i < 6; ++i) {
        float s = sums[kB + i];
        for (int k = 0; k < i; ++k) s = s - L[i][k] * y[k];
        y[i] = s / pivot[i];
    }
    for (int i = 5; i >= 0; --i) {
        float s = y[i];
        for (int k = i + 1; k < 6; ++k) s = s - L[k][i] * delta[k];
        delta[i] = s / pivot[i];
    }
    return true;
}

inline void cross(const float* a, const float* b, float* r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

// Exponential map of (omega, tau) into a 3x4 pose.
inline void compDiffPose(float* diffPose, const float* delta)
{
    const float* w = delta;
    const float* tau = delta + 3;
    const float theta = std::sqrt((w[0] * w[0] + w[1] * w[1]) + w[2] * w[2]);
    if (theta == 0.0f) {
        const float id[12] = {1, 0, 0, tau[0], 0, 1, 0, tau[1], 0, 0, 1, tau[2]};
        std::memcpy(diffPose, id, sizeof id);
        return;
    }
    float s, c;
    ::sincosf(theta / 2.0f, &s, &c);
    const float f = s / theta;
    const float qx = w[0] * f, qy = w[1] * f, qz = w[2] * f, qw = c;
    float* R = diffPose;
    R[0] = 1.0f - 2.0f * (qy * qy + qz * qz);
    R[1] = 2.0f * (qx * qy - qz * qw);
    R[2] = 2.0f * (qx * qz + qy * qw);
    R[4] = 2.0f * (qx * qy + qz * qw);
    R[5] = 1.0f - 2.0f * (qx * qx + qz * qz);
    R[6] = 2.0f * (qy * qz - qx * qw);
    R[8] = 2.0f * (qx * qz - qy * qw);
    R[9] = 2.0f * (qy * qz + qx * qw);
    R[10] = 1.0f - 2.0f * (qx * qx + qy * qy);
    float sinT, cosT;
    ::sincosf(theta, &sinT, &cosT);
    const float theta2 = theta * theta;
    const float B = (1.0f - cosT) / theta2;
    const float C = (1.0f - sinT / theta) / theta2;
    float rt[3], rrt[3];
    cross(w, tau, rt);
    cross(w, rt, rrt);
    for (int r = 0; r < 3; ++r) diffPose[4 * r + 3] = (C * rrt[r] + B * rt[r]) + tau[r];
}

inline bool allFinite(const float* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// pose <- diffPose * pose (rows as 3x4 with an implicit last row 0 0 0 1).
inline void multPose(float* pose, const float* diffPose)
{
    float old[12];
    std::memcpy(old, pose, sizeof old);
    for (int r = 0; r < 3; ++r) {
        const float* d = diffPose + 4 * r;
        for (int c = 0; c < 4; ++c) pose[4 * r + c] = (d[0] * old[c] + d[1] * old[4 + c]) + d[2] * old[8 + c];
        pose[4 * r + 3] = pose[4 * r + 3] + d[3];
    }
}

template <class Lanes>
float evaluateError(const nrkCorrespondences* corrs, const float* pose, float* projected, float* reprojErr,
                    float* invz, float* reprojVar)
{
    const uint32_t n = corrs->numIndices;
    if (n == 0) return 0.0f;
    float sum = 0.0f;
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Out out{projected + k, projected + n + k, invz + k, reprojErr + k, reprojErr + n + k, reprojVar + k};
        Lanes::projectFour(corrs, pose, k, out);
        for (int i = 0; i < 4; ++i) sum = sum + out.v[i];
    }
    const Out all{projected, projected + n, invz, reprojErr, reprojErr + n, reprojVar};
    for (; k < n; ++k) {
        projectOne(pose, fromPoint(corrs, k), toPoint(corrs, k), all, k);
        sum = sum + reprojVar[k];
    }
    return std::sqrt(sum / static_cast<float>(n));
}

template <class Lanes>
int32_t evaluateInliers(const nrkCorrespondences* corrs, const float* pose, float maxSquErr, uint16_t* inliers,
                        uint32_t* numInliers)
{
    *numInliers = 0;
    const uint32_t n = corrs->numIndices;
    int32_t result = 0;
    uint32_t count = 0;
    float x[4], y[4], iz[4], ex[4], ey[4], v[4];
    const Out out{x, y, iz, ex, ey, v};
    auto judge = [&](uint32_t k, float sq) {
        if (sq < maxSquErr)
            inliers[count++] = corrs->indices[k];
        else
            result = -1;
    };
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Lanes::projectFour(corrs, pose, k, out);
        for (uint32_t i = 0; i < 4; ++i) judge(k + i, v[i]);
    }
    for (; k < n; ++k) {
        projectOne(pose, fromPoint(corrs, k), toPoint(corrs, k), out, 0);
        judge(k, v[0]);
    }
    *numInliers = count;
    return result;
}

// 0 with the increment pose in diffPose; 1 (diffPose untouched) when the
// normal equations cannot be solved.
template <class Lanes>
int32_t update(const float* projected, const float* reprojErr, const float* invz, const float* reprojVar, uint32_t n,
               float* diffPose)
{
    if (n == 0) return 1;
    const Scale scale = findSigmaSquared(reprojVar, n);
    float sums[kEntries];
    Lanes::accumulateFour(projected, projected + n, invz, reprojErr, reprojErr + n, reprojVar, n, scale, sums);
    for (uint32_t k = n & ~3u; k < n; ++k)
        addTerms(weigh(projected[k], projected[n + k], invz[k], reprojErr[k], reprojErr[n + k], reprojVar[k], scale),
                 sums);
    float delta[6], d[12];
    if (!solve(sums, delta) || !allFinite(delta, 6)) return 1;
    compDiffPose(d, delta);
    if (!allFinite(d, 12)) return 1;
    std::memcpy(diffPose, d, sizeof d);
    return 0;
}

template <class Lanes>
int32_t optimizeStep(const float* projected, const float* reprojErr, const float* invz, const float* reprojVar,
                     uint32_t n, float* pose)
{
    float d[12];
    if (update<Lanes>(projected, reprojErr, invz, reprojVar, n, d) != 0) return 1;
    multPose(pose, d);
    return 0;
}

template <class Lanes>
float refine(const nrkCorrespondences* corrs, int16_t minIterations, int16_t maxIterations, const float* initpose,
             float* refinedpose)
{
    const uint32_t n = corrs->numIndices;
    if (n <= 5) return -1.0f;
    const uint64_t bytes = uint64_t{n} * 24;
    auto* buf = static_cast<float*>(obtainScratch(bytes));
    if (!buf) return -1.0f;
    float* projected = buf;
    float* invz = projected + size_t{2} * n;
    float* reprojErr = invz + n;
    float* reprojVar = reprojErr + size_t{2} * n;

    float bestPose[12];
    std::memcpy(bestPose, initpose, sizeof bestPose);
    std::memcpy(refinedpose, bestPose, sizeof bestPose);
    float best = evaluateError<Lanes>(corrs, refinedpose, projected, reprojErr, invz, reprojVar);
    float previous = best;
    for (int32_t it = 1; it <= maxIterations; ++it) {
        if (optimizeStep<Lanes>(projected, reprojErr, invz, reprojVar, n, refinedpose) != 0) break;
        const float e = evaluateError<Lanes>(corrs, refinedpose, projected, reprojErr, invz, reprojVar);
        if (e < best) {
            std::memcpy(bestPose, refinedpose, sizeof bestPose);
            best = e;
        }
        if (it >= minIterations && 1.0f - e / previous <= kMinImprovement) break;
        previous = e;
    }
    std::memcpy(refinedpose, bestPose, sizeof bestPose);
    loadRelaxed(nrkReleaseScratchBuffer_)(buf);
    return best;
}

// The four-lane kernels as scalar code: the C members' lanes.
struct ScalarLanes {
    static void projectFour(const nrkCorrespondences* corrs, const float* pose, uint32_t k, const Out& out)
    {
        for (uint32_t i = 0; i < 4; ++i) {
            const float* P = fromPoint(corrs, k + i);
            const float* o = toPoint(corrs, k + i);
            const float X = P[0], Y = P[1], Z = P[2];
            const float z = ((pose[11] + pose[8] * X) + pose[9] * Y) + pose[10] * Z;
            float r = recipEstimate(z);
            r = recipStep(z, r) * r;
            r = recipStep(z, r) * r;
            const float x = (((pose[3] + pose[0] * X) + pose[1] * Y) + pose[2] * Z) * r;
            const float y = (((pose[7] + pose[4] * X) + pose[5] * Y) + pose[6] * Z) * r;
            const float ex = o[0] - x, ey = o[1] - y;
            out.x[i] = x;
            out.y[i] = y;
            out.iz[i] = r;
            out.ex[i] = ex;
            out.ey[i] = ey;
            out.v[i] = ex * ex + ey * ey;
        }
    }

    static void accumulateFour(const float* x, const float* y, const float* iz, const float* ex, const float* ey,
                               const float* v, uint32_t n, Scale s, float* sums)
    {
        float lanes[4][kEntries] = {};
        for (uint32_t k = 0; k + 4 <= n; k += 4)
            for (uint32_t i = 0; i < 4; ++i)
                addTerms(weigh(x[k + i], y[k + i], iz[k + i], ex[k + i], ey[k + i], v[k + i], s), lanes[i]);
        for (int e = 0; e < kEntries; ++e) sums[e] = ((lanes[0][e] + lanes[1][e]) + lanes[2][e]) + lanes[3][e];
    }
};

} // namespace nrk::pose

// The five table members of one kind over its Lanes policy (suffix C or V).
// stopCriteria is not read: the refinement stops on a relative improvement
// of at most 5 %.
#define NRK_POSE_MEMBERS(S, Lanes) \
    float32_t nrkGeomPoseEvaluateErrorf32##S(const nrkCorrespondences* corrs, const float32_t* pose, \
                                             float32_t* projected, float32_t* reprojErr, float32_t* invz, \
                                             float32_t* reprojVariance) \
    { \
        return nrk::pose::evaluateError<Lanes>(corrs, pose, projected, reprojErr, invz, reprojVariance); \
    } \
    int32_t nrkGeomPoseEvaluatef32##S(const nrkCorrespondences* corrs, const float32_t* pose, float32_t maxSquErr, \
                                      uint16_t* inliers, uint32_t* numInliers) \
    { \
        return nrk::pose::evaluateInliers<Lanes>(corrs, pose, maxSquErr, inliers, numInliers); \
    } \
    int32_t nrkGeomPoseUpdatef32##S(const float32_t* projected, const float32_t* reprojErr, const float32_t* invz, \
                                    const float32_t* reprojVariance, uint32_t numpts, float32_t* diffPose) \
    { \
        return nrk::pose::update<Lanes>(projected, reprojErr, invz, reprojVariance, numpts, diffPose); \
    } \
    int32_t nrkGeomPoseOptimizeGNf32##S(const float32_t* projected, const float32_t* reprojErr, \
                                        const float32_t* invz, const float32_t* reprojVariance, uint32_t numpts, \
                                        float32_t* pose) \
    { \
        return nrk::pose::optimizeStep<Lanes>(projected, reprojErr, invz, reprojVariance, numpts, pose); \
    } \
    float32_t nrkGeomPoseRefineGNf32##S(const nrkCorrespondences* corrs, int16_t minIterations, \
                                        int16_t maxIterations, float32_t, float32_t* initpose, \
                                        float32_t* refinedpose) \
    { \
        return nrk::pose::refine<Lanes>(corrs, minIterations, maxIterations, initpose, refinedpose); \
    } \
    static_assert(true)
