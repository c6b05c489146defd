// Pose refinement and three-point pose, portable members. The refinement
// members run the shared steps of norlakPose.h with the four-lane kernels
// written as scalar code (ScalarLanes), so they give the NEON members' bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakPose.h"
#include "cpu/norlakThreePoint.h"

#include <algorithm>
#include <cmath>

NRK_POSE_MEMBERS(C, nrk::pose::ScalarLanes);

void nrkGeom3PointPoseEstimatef32C(const nrkCorrespondences* corrs, float32_t* pose, int32_t* numPoses)
{
    nrk::p3p::estimate<nrk::p3p::ScalarLanes>(corrs, pose, numPoses);
}

// ---- Quartic ------------------------------------------------------------------

namespace {

double quartic(const double* c, double x) { return (((x + c[3]) * x + c[2]) * x + c[1]) * x + c[0]; }
double quarticSlope(const double* c, double x) { return ((4.0 * x + 3.0 * c[3]) * x + 2.0 * c[2]) * x + c[1]; }

// The largest real root of m^3 + A m^2 + B m + C, polished by Newton steps.
double largestCubicRoot(double A, double B, double C)
{
    const double P = B - A * A / 3.0;
    const double Q = (2.0 * A * A * A) / 27.0 - (A * B) / 3.0 + C;
    const double disc = (Q * Q) / 4.0 + (P * P * P) / 27.0;
    double t;
    if (disc > 0.0) {
        const double sq = std::sqrt(disc);
        t = std::cbrt(-Q / 2.0 + sq) + std::cbrt(-Q / 2.0 - sq);
    } else if (P == 0.0) {
        t = std::cbrt(-Q);
    } else {
        const double rho = std::sqrt(-P / 3.0);
        const double c = std::clamp(-Q / (2.0 * rho * rho * rho), -1.0, 1.0);
        t = 2.0 * rho * std::cos(std::acos(c) / 3.0);
    }
    double m = t - A / 3.0;
    for (int i = 0; i < 2; ++i) {
        const double f = ((m + A) * m + B) * m + C;
        const double fp = (3.0 * m + 2.0 * A) * m + B;
        if (fp == 0.0) break;
        m -= f / fp;
    }
    return m;
}

// Real roots of y^2 + B y + C appended to ys; a discriminant a little below
// 0 is rounding of a double root.
void quadraticRoots(double B, double C, double* ys, int* n)
{
    double disc = B * B - 4.0 * C;
    if (disc < 0.0) {
        if (disc < -1e-12 * std::max({1.0, B * B, std::fabs(4.0 * C)})) return;
        disc = 0.0;
    }
    const double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
    ys[(*n)++] = q;
    ys[(*n)++] = q != 0.0 ? C / q : 0.0;
}

} // namespace

// Closed form in double (Ferrari, through the resolvent cubic of the
// depressed quartic y^4 + p y^2 + q y + r), each root polished by two Newton
// steps on the original quartic.
int nrk::find_quartic_real_roots(double c3, double c2, double c1, double c0, double* roots)
{
    const double c[4] = {c0, c1, c2, c3};
    for (double v : c)
        if (!std::isfinite(v)) return 0;
    const double a = c[3], b = c[2], cc = c[1], d = c[0];
    const double a2 = a * a;
    const double p = b - 3.0 * a2 / 8.0;
    const double q = cc - a * b / 2.0 + a2 * a / 8.0;
    const double r = d - a * cc / 4.0 + a2 * b / 16.0 - 3.0 * a2 * a2 / 256.0;
    double ys[4];
    int n = 0;
    double m = 0.0;
    const bool biquadratic = std::fabs(q) < 1e-12 * std::max({1.0, std::fabs(p), std::fabs(r)}) ||
                             !((m = largestCubicRoot(p, p * p / 4.0 - r, -q * q / 8.0)) > 0.0);
    if (biquadratic) {
        double zs[4];
        int nz = 0;
        quadraticRoots(p, r, zs, &nz);
        for (int i = 0; i < nz; ++i) {
            if (zs[i] < 0.0) continue;
            const double y = std::sqrt(zs[i]);
            ys[n++] = y;
            ys[n++] = -y;
        }
    } else {
        const double s = std::sqrt(2.0 * m);
        const double k = s * q / (4.0 * m);
        quadraticRoots(-s, p / 2.0 + m + k, ys, &n);
        quadraticRoots(s, p / 2.0 + m - k, ys, &n);
    }
    // At most four roots (two from each quadratic), kept in ascending order
    // as they come. A root that is not finite is dropped here: it has no
    // place in the order.
    double xs[4];
    int nx = 0;
    for (int i = 0; i < n; ++i) {
        double x = ys[i] - a / 4.0;
        for (int step = 0; step < 2; ++step) {
            const double slope = quarticSlope(c, x);
            if (slope == 0.0) break;
            const double next = x - quartic(c, x) / slope;
            if (!std::isfinite(next)) break;
            x = next;
        }
        if (!std::isfinite(x)) continue;
        int j = nx++;
        for (; j > 0 && x < xs[j - 1]; --j) xs[j] = xs[j - 1];
        xs[j] = x;
    }
    int count = 0;
    for (int i = 0; i < nx; ++i) {
        if (count > 0 && std::fabs(xs[i] - roots[count - 1]) <= 1e-9 * std::max(1.0, std::fabs(xs[i]))) continue;
        roots[count++] = xs[i];
    }
    return count;
}
