// Three-point absolute pose: the steps the C and NEON members share. The
// three world points are put in a frame (e1, e2, e3) at P0, the distances
// from the camera along the three bearings follow from the real roots of a
// quartic in v = Z/X, and each admissible root gives one pose. A member
// supplies a Lanes policy with poseFour, which turns exactly four admissible
// roots into four poses at once (the NEON member in vector lanes, the C
// member in the same per-lane expressions); fewer roots take the scalar
// path of this file. With four roots the depth X = sqrt(b2) / sqrt(den) takes
// 1/sqrt(den) as the hardware estimate refined by one Newton step,
// r0 * FRSQRTS(den * r0, r0); otherwise X = sqrt(b2 / den). The quartic's
// coefficients and roots are formed in double (see find_quartic_real_roots);
// the poses are single precision from the roots on.
//
// Sound behaviour: coincident or collinear world points (a zero |P1 - P0|,
// |P2 - P0| or |e3|) give no pose, and a pose with a non-finite entry is not
// reported.
#pragma once

#include "common/norlakArith.h"

#include <norlak/norlak.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nrk {

// Real roots of x^4 + c3 x^3 + c2 x^2 + c1 x + c0, ascending, coincident
// roots once; returns their number (0 to 4). Coefficients and roots are
// double: single-precision coefficients already move the roots of the
// nearly quadruple quartics of this problem by percents.
int find_quartic_real_roots(double c3, double c2, double c1, double c0, double* roots);

namespace p3p {

inline void sub3(const float* a, const float* b, float* r)
{
    for (int i = 0; i < 3; ++i) r[i] = a[i] - b[i];
}
inline float dot3(const float* a, const float* b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; }
inline void multScalar3(const float* a, float s, float* r)
{
    for (int i = 0; i < 3; ++i) r[i] = a[i] * s;
}
inline void cross(const float* a, const float* b, float* r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}
// r = a * b^T for 3x3 matrices given by columns: r[i][j] = sum_k a_k[i] b_k[j].
inline void multMat3x3(const float* const a[3], const float* const b[3], float* r)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[3 * i + j] = (a[0][i] * b[0][j] + a[1][i] * b[1][j]) + a[2][i] * b[2][j];
}
// a / |a|; false when the length is 0 or not finite.
inline bool normalise(const float* a, float* r)
{
    const float len = std::sqrt(dot3(a, a));
    if (!(len > 0.0f) || !std::isfinite(len)) return false;
    multScalar3(a, 1.0f / len, r);
    return true;
}

// What every solution shares.
struct Setup {
    float P0[3];
    float e[3][3];        // e1, e2, e3
    float a1, b1, a2, b2; // frame coordinates of P1 - P0 and P2 - P0 (e1, e2)
    float f[3][3];        // bearings
    float cosBeta2;       // 2 cos_beta
};

// One solution from its root pair and depth X: C_k on the bearings, the 2x2
// system a_k m1 + b_k m2 = C_k - C0 by Cramer's rule, m3 = m1 x m2,
// R = [m1 m2 m3] [e1 e2 e3]^T, t = C0 - R P0. Every lane of poseFour
// evaluates exactly these expressions.
inline void poseFromDepth(const Setup& s, float u, float v, float X, float* pose)
{
    const float Y = u * X, Z = v * X;
    float C0[3], C1[3], C2[3], D1[3], D2[3], m1[3], m2[3], m3[3];
    multScalar3(s.f[0], X, C0);
    multScalar3(s.f[1], Y, C1);
    multScalar3(s.f[2], Z, C2);
    sub3(C1, C0, D1);
    sub3(C2, C0, D2);
    const float det = s.a1 * s.b2 - s.a2 * s.b1;
    for (int i = 0; i < 3; ++i) {
        m1[i] = (D1[i] * s.b2 - D2[i] * s.b1) / det;
        m2[i] = (s.a1 * D2[i] - s.a2 * D1[i]) / det;
    }
    cross(m1, m2, m3);
    const float* M[3] = {m1, m2, m3};
    const float* F[3] = {s.e[0], s.e[1], s.e[2]};
    float R[9];
    multMat3x3(M, F, R);
    for (int i = 0; i < 3; ++i) {
        pose[4 * i + 0] = R[3 * i + 0];
        pose[4 * i + 1] = R[3 * i + 1];
        pose[4 * i + 2] = R[3 * i + 2];
        pose[4 * i + 3] = C0[i] - ((R[3 * i + 0] * s.P0[0] + R[3 * i + 1] * s.P0[1]) + R[3 * i + 2] * s.P0[2]);
    }
}

inline float depthDenominator(const Setup& s, float v) { return (v - s.cosBeta2) * v + 1.0f; }

inline bool finitePose(const float* pose)
{
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(pose[i])) return false;
    return true;
}

template <class Lanes>
void estimate(const nrkCorrespondences* corrs, float* poseOut, int32_t* numPoses)
{
    *numPoses = 0;
    const float* P[3];
    float x[3], y[3];
    for (uint32_t k = 0; k < 3; ++k) {
        P[k] = corrs->from + static_cast<size_t>(k) * corrs->fromStride;
        const float* o = corrs->to + static_cast<size_t>(k) * corrs->toStride;
        x[k] = o[0];
        y[k] = o[1];
    }
    Setup s;
    for (int i = 0; i < 3; ++i) s.P0[i] = P[0][i];
    float d1[3], d2[3], u2[3], e3raw[3], e2raw[3];
    sub3(P[1], P[0], d1);
    sub3(P[2], P[0], d2);
    if (!normalise(d1, s.e[0]) || !normalise(d2, u2)) return;
    cross(s.e[0], u2, e3raw);
    if (!normalise(e3raw, s.e[2])) return;
    cross(s.e[2], s.e[0], e2raw);
    if (!normalise(e2raw, s.e[1])) return;
    s.a1 = dot3(d1, s.e[0]);
    s.b1 = dot3(d1, s.e[1]);
    s.a2 = dot3(d2, s.e[0]);
    s.b2 = dot3(d2, s.e[1]);

    const float ix1 = x[1] - x[0], iy1 = y[1] - y[0], ix2 = x[2] - x[0], iy2 = y[2] - y[0];
    const float area = ix1 * iy2 - iy1 * ix2;
    if (area * area < 1e-10f) return;

    // Squared side lengths opposite P0, P1 and P2, the bearings' cosines and
    // the quartic in double: with nearly equal depths the quartic is close
    // to a multiple of (v - 1)^4, and single precision would lose its roots.
    const double da = double(s.a1) - s.a2, db = double(s.b1) - s.b2;
    const double a2 = da * da + db * db;
    const double b2 = double(s.a2) * s.a2 + double(s.b2) * s.b2;
    const double c2 = double(s.a1) * s.a1 + double(s.b1) * s.b1;
    double fd[3][3];
    for (int k = 0; k < 3; ++k) {
        const double inv = 1.0 / std::sqrt((double(x[k]) * x[k] + double(y[k]) * y[k]) + 1.0);
        fd[k][0] = x[k] * inv;
        fd[k][1] = y[k] * inv;
        fd[k][2] = inv;
        for (int j = 0; j < 3; ++j) s.f[k][j] = static_cast<float>(fd[k][j]);
    }
    auto dotd = [](const double* a, const double* b) { return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2]; };
    const double cosA = dotd(fd[1], fd[2]), cosB = dotd(fd[0], fd[2]), cosG = dotd(fd[0], fd[1]);
    const double amcdb = (a2 - c2) / b2, apcdb = (a2 + c2) / b2;
    const double c2b2 = c2 / b2, a2b2 = a2 / b2;
    const double cosA2 = cosA * cosA, cosB2 = cosB * cosB, cosG2 = cosG * cosG;
    const double am1 = amcdb - 1.0, ap1 = amcdb + 1.0;

    const double q4 = am1 * am1 - (4.0 * c2b2) * cosA2;
    if (q4 == 0.0 || !std::isfinite(q4)) return;
    const double q3 = 4.0 * (((1.0 - amcdb) * amcdb * cosB + (apcdb - 1.0) * cosA * cosG) +
                             (2.0 * c2b2) * cosA2 * cosB);
    const double q2 = 2.0 * (((((2.0 * cosB2 + 1.0) * (amcdb * amcdb) - 1.0) + (2.0 * ((b2 - c2) / b2)) * cosA2) -
                              (4.0 * apcdb) * cosA * cosB * cosG) +
                             (2.0 * ((b2 - a2) / b2)) * cosG2);
    const double q1 = 4.0 * (((2.0 * a2b2) * cosG2 * cosB - amcdb * ap1 * cosB) + (apcdb - 1.0) * cosA * cosG);
    const double q0 = ap1 * ap1 - (4.0 * a2b2) * cosG2;
    const double inv4 = 1.0 / q4;
    double roots[4];
    const int nRoots = find_quartic_real_roots(q3 * inv4, q2 * inv4, q1 * inv4, q0 * inv4, roots);

    float us[4], vs[4];
    int kept = 0;
    for (int i = 0; i < nRoots; ++i) {
        const double v = roots[i];
        const double u = ((am1 * (v * v) - ((2.0 * amcdb) * cosB) * v) + 1.0 + amcdb) / (2.0 * (cosG - v * cosA));
        if (u > 0.0 && kept < 4) {
            us[kept] = static_cast<float>(u);
            vs[kept] = static_cast<float>(v);
            ++kept;
        }
    }
    if (kept == 0) return;
    s.cosBeta2 = static_cast<float>(2.0 * cosB);
    const float b2f = static_cast<float>(b2);
    const float sqrtB2 = std::sqrt(b2f);

    float poses[4][12];
    if (kept == 4) {
        Lanes::poseFour(s, sqrtB2, us, vs, poses);
    } else {
        for (int i = 0; i < kept; ++i)
            poseFromDepth(s, us[i], vs[i], std::sqrt(b2f / depthDenominator(s, vs[i])), poses[i]);
    }
    int32_t count = 0;
    for (int i = 0; i < kept; ++i) {
        if (!finitePose(poses[i])) continue;
        for (int j = 0; j < 12; ++j) poseOut[12 * count + j] = poses[i][j];
        ++count;
    }
    *numPoses = count;
}

// The four-root lanes as scalar code.
struct ScalarLanes {
    static void poseFour(const Setup& s, float sqrtB2, const float* us, const float* vs, float (*poses)[12])
    {
        for (int i = 0; i < 4; ++i) {
            const float den = depthDenominator(s, vs[i]);
            const float r0 = rsqrtEstimate(den);
            const float r = r0 * rsqrtStep(den * r0, r0);
            poseFromDepth(s, us[i], vs[i], sqrtB2 * r, poses[i]);
        }
    }
};

} // namespace p3p
} // namespace nrk
