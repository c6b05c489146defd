// Homography fits in double precision, the four-point perspective
// transform, the status-returning fit and the robust (RANSAC) fits. All are
// portable only; every model maps the from points to the to points with
// h8 = 1, and every failure writes nine zeros.
//
// nrkGeomHomographyFitDPf32C: the listed pairs are centred and scaled to a
// mean distance of sqrt(2) (each set separately, in double), the 8x8 normal
// equations of the direct linear transform with h8 = 1 are solved by a
// double Cholesky factorisation (a pivot at or below 1e-12 times the
// largest diagonal entry is a failure), the result is brought back to the
// caller's coordinates and divided by its h8. Fewer than four pairs, a set
// whose points coincide, a singular system or a non-finite result give
// zeros.
//
// nrkGetPerspectiveTransformf32: src1 and src2 are four (x, y) points each,
// interleaved; the result maps src1 to src2 (the warps take the inverse).
// The 8x8 system is solved in double by Gaussian elimination with partial
// pivoting; a pivot at or below 1e-12 times the largest magnitude of its
// column in the system (three collinear points, coincident points) or a
// non-finite result gives nine zeros.
//
// nrkGeomHomographyFitf32_v2: mode 0 the float fit (its fallback
// included), mode 1 the double fit, any other mode NORLAK_EBADPARAM;
// NORLAK_EFAIL with nine zeros when the fit fails (all zero or not finite).
//
// nrkGeomHomographyRobustFitf32_v2: RANSAC over the listed pairs.
// - reprojThreshold is a distance in the to coordinates; a pair is an
//   inlier of a model when the homography test passes with maxsqerr =
//   threshold^2. A threshold that is not positive (NaN included) or a mode
//   other than 0 and 1 is NORLAK_EBADPARAM.
// - Each trial draws four distinct list positions from a generator seeded
//   the same on every call (the results are repeatable), skips a sample in
//   which three source or three target points are collinear (the sine of
//   their angle at or below 1e-6, coincident points included), and solves
//   the four-point model.
// - At most 2000 trials; the count shrinks, as the best consensus grows, to
//   the number that finds an all-inlier sample with confidence 0.995.
// - The largest consensus (the first one found among equals) is refitted
//   by the mode's fit. Fewer than four inliers or a failed refit give
//   NORLAK_EFAIL and nine zeros; missing scratch NORLAK_ENORES.
// nrkGeomHomographyRobustFitf32 is the same with mode 0.
#include "common/norlakMem.h"
#include "common/norlakScratch.h"
#include "cpu/norlakAffine.h"

#include <cmath>
#include <cstring>

using namespace nrk::fit;

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

bool allFinite(const double* h, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(h[i])) return false;
    return true;
}

// h (9 doubles, h8 possibly not 1) to the caller's floats with h8 = 1;
// false, with zeros written, when that cannot be done.
bool storeNormalised(const double* h, float* H)
{
    zero9(H);
    if (!allFinite(h, 9) || h[8] == 0.0) return false;
    float out[9];
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<float>(h[i] / h[8]);
        if (!std::isfinite(out[i])) return false;
    }
    out[8] = 1.0f;
    std::memcpy(H, out, sizeof out);
    return true;
}

bool isZero9(const float* H)
{
    for (int i = 0; i < 9; ++i)
        if (H[i] != 0.0f) return false;
    return true;
}

bool validModel(float* H)
{
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(H[i])) {
            zero9(H);
            return false;
        }
    return !isZero9(H);
}

// ---- Four-point solve -------------------------------------------------------

// The 8x8 system of four pairs (x, y) -> (u, v), h8 = 1, in double.
bool fourPointHomography(const double* src, const double* dst, double* h)
{
    double A[8][9];
    for (int i = 0; i < 4; ++i) {
        const double x = src[2 * i], y = src[2 * i + 1], u = dst[2 * i], v = dst[2 * i + 1];
        const double r0[9] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
        const double r1[9] = {0, 0, 0, x, y, 1, -x * v, -y * v, v};
        std::memcpy(A[i], r0, sizeof r0);
        std::memcpy(A[i + 4], r1, sizeof r1);
    }
    double colMax[8] = {};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) colMax[c] = std::fmax(colMax[c], std::fabs(A[r][c]));
    for (int k = 0; k < 8; ++k) {
        int p = k;
        for (int r = k + 1; r < 8; ++r)
            if (std::fabs(A[r][k]) > std::fabs(A[p][k])) p = r;
        // NaN input fails here too: no comparison with it holds.
        if (!(std::fabs(A[p][k]) > 1e-12 * colMax[k])) return false;
        if (p != k)
            for (int c = 0; c < 9; ++c) std::swap(A[k][c], A[p][c]);
        for (int r = k + 1; r < 8; ++r) {
            const double f = A[r][k] / A[k][k];
            for (int c = k; c < 9; ++c) A[r][c] -= f * A[k][c];
        }
    }
    for (int k = 7; k >= 0; --k) {
        double s = A[k][8];
        for (int c = k + 1; c < 8; ++c) s -= A[k][c] * h[c];
        h[k] = s / A[k][k];
    }
    h[8] = 1.0;
    return allFinite(h, 9);
}

// ---- Double-precision fit -------------------------------------------------------

struct Normalisation {
    double cx, cy, s;
};

bool normalisation(const nrkCorrespondences* c, bool target, Normalisation& n)
{
    const uint32_t count = c->numIndices;
    double sx = 0, sy = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const Pair p = pairAt(c, k);
        sx += target ? p.u : p.x;
        sy += target ? p.v : p.y;
    }
    n.cx = sx / count;
    n.cy = sy / count;
    double dist = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const Pair p = pairAt(c, k);
        dist += std::hypot((target ? p.u : p.x) - n.cx, (target ? p.v : p.y) - n.cy);
    }
    dist /= count;
    n.s = kSqrt2 / dist;
    return std::isfinite(n.cx) && std::isfinite(n.cy) && dist > 0 && std::isfinite(n.s);
}

// Cholesky of the symmetric 8x8 A (upper triangle read), solving A h = b.
bool choleskySolve(double (&A)[8][8], double (&b)[8], double (&h)[8])
{
    double maxDiag = 0;
    for (int i = 0; i < 8; ++i) maxDiag = std::fmax(maxDiag, A[i][i]);
    double L[8][8] = {};
    for (int j = 0; j < 8; ++j) {
        double d = A[j][j];
        for (int k = 0; k < j; ++k) d -= L[j][k] * L[j][k];
        if (!(d > 1e-12 * maxDiag)) return false;
        L[j][j] = std::sqrt(d);
        for (int i = j + 1; i < 8; ++i) {
            double s = A[j][i];
            for (int k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
            L[i][j] = s / L[j][j];
        }
    }
    double y[8];
    for (int i = 0; i < 8; ++i) {
        double s = b[i];
        for (int k = 0; k < i; ++k) s -= L[i][k] * y[k];
        y[i] = s / L[i][i];
    }
    for (int i = 7; i >= 0; --i) {
        double s = y[i];
        for (int k = i + 1; k < 8; ++k) s -= L[k][i] * h[k];
        h[i] = s / L[i][i];
    }
    return true;
}

// ---- RANSAC -------------------------------------------------------------------------

constexpr uint32_t kMaxTrials = 2000;
constexpr double kConfidence = 0.995;

// A 64-bit linear congruential generator, high bits out; local to a call.
struct Generator {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 32);
    }
    // Uniform enough in [0, n) for n far below 2^32.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>((uint64_t{next()} * n) >> 32); }
};

bool collinear(const double* p, int a, int b, int c)
{
    const double dx1 = p[2 * b] - p[2 * a], dy1 = p[2 * b + 1] - p[2 * a + 1];
    const double dx2 = p[2 * c] - p[2 * a], dy2 = p[2 * c + 1] - p[2 * a + 1];
    const double cross = dx1 * dy2 - dy1 * dx2;
    // Not "!(>)": a NaN point makes the sample unusable as well.
    return !(std::fabs(cross) > 1e-6 * std::hypot(dx1, dy1) * std::hypot(dx2, dy2));
}

bool degenerate(const double* p)
{
    return collinear(p, 0, 1, 2) || collinear(p, 0, 1, 3) || collinear(p, 0, 2, 3) || collinear(p, 1, 2, 3);
}

// Trials needed to draw an all-inlier sample with the confidence, given the
// inlier share of the best consensus so far.
uint32_t trialsNeeded(uint32_t inliers, uint32_t n)
{
    const double w = static_cast<double>(inliers) / n;
    const double allIn = w * w * w * w;
    if (allIn >= 1.0) return 1;
    const double num = std::log(1.0 - kConfidence), den = std::log(1.0 - allIn);
    if (!(den < 0.0) || num / den >= kMaxTrials) return kMaxTrials;
    return static_cast<uint32_t>(std::ceil(num / den));
}

void* scratch(uint64_t bytes) { return nrk::obtainScratchAligned(bytes, 16); }

bool fitByMode(const nrkCorrespondences* c, float* H, uint32_t mode)
{
    if (mode == 0)
        nrkGeomHomographyFitf32C(c, H);
    else
        nrkGeomHomographyFitDPf32C(c, H);
    return validModel(H);
}

} // namespace

void nrkGeomHomographyFitDPf32C(const nrkCorrespondences* corrs, float32_t* homography)
{
    zero9(homography);
    const uint32_t count = corrs->numIndices;
    Normalisation ns, nt;
    if (count < 4 || !normalisation(corrs, false, ns) || !normalisation(corrs, true, nt)) return;
    double A[8][8] = {}, b[8] = {};
    for (uint32_t k = 0; k < count; ++k) {
        const Pair p = pairAt(corrs, k);
        const double x = (p.x - ns.cx) * ns.s, y = (p.y - ns.cy) * ns.s;
        const double u = (p.u - nt.cx) * nt.s, v = (p.v - nt.cy) * nt.s;
        const double r0[8] = {x, y, 1, 0, 0, 0, -u * x, -u * y};
        const double r1[8] = {0, 0, 0, x, y, 1, -v * x, -v * y};
        for (int i = 0; i < 8; ++i) {
            for (int j = i; j < 8; ++j) A[i][j] += r0[i] * r0[j] + r1[i] * r1[j];
            b[i] += r0[i] * u + r1[i] * v;
        }
    }
    double g[8];
    if (!choleskySolve(A, b, g)) return;
    // H = Tt^-1 G Ts with Ts = [s 0 -s cx; 0 s -s cy; 0 0 1].
    const double G[9] = {g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], 1.0};
    double GT[9];
    for (int r = 0; r < 3; ++r) {
        GT[r * 3 + 0] = G[r * 3 + 0] * ns.s;
        GT[r * 3 + 1] = G[r * 3 + 1] * ns.s;
        GT[r * 3 + 2] = G[r * 3 + 2] - G[r * 3 + 0] * ns.s * ns.cx - G[r * 3 + 1] * ns.s * ns.cy;
    }
    double h[9];
    for (int c = 0; c < 3; ++c) {
        h[0 + c] = GT[0 + c] / nt.s + nt.cx * GT[6 + c];
        h[3 + c] = GT[3 + c] / nt.s + nt.cy * GT[6 + c];
        h[6 + c] = GT[6 + c];
    }
    storeNormalised(h, homography);
}

void nrkGetPerspectiveTransformf32C(const float32_t* src1, const float32_t* src2, float32_t* transformCoefficient)
{
    double s[8], d[8], h[9];
    for (int i = 0; i < 8; ++i) {
        s[i] = src1[i];
        d[i] = src2[i];
    }
    if (!fourPointHomography(s, d, h)) {
        zero9(transformCoefficient);
        return;
    }
    storeNormalised(h, transformCoefficient);
}

nrkStatus nrkGeomHomographyFitf32_v2C(const nrkCorrespondences* corr, float32_t* homography, uint32_t mode)
{
    if (mode > 1) return NORLAK_EBADPARAM;
    return fitByMode(corr, homography, mode) ? NORLAK_SUCCESS : NORLAK_EFAIL;
}

nrkStatus nrkGeomHomographyRobustFitf32_v2C(const nrkCorrespondences* corr, float32_t* homography,
                                            float32_t reprojThreshold, uint32_t mode)
{
    const uint32_t n = corr->numIndices;
    if (!(reprojThreshold > 0.0f) || mode > 1 || n < 4) return NORLAK_EBADPARAM;
    zero9(homography);
    const auto release = nrk::loadRelaxed(nrkReleaseScratchBuffer_);
    uint16_t* best = static_cast<uint16_t*>(scratch(uint64_t{n} * 2));
    uint16_t* trial = static_cast<uint16_t*>(scratch(uint64_t{n} * 2));
    if (!best || !trial) {
        release(best);
        release(trial);
        return NORLAK_ENORES;
    }
    const float maxsqerr = reprojThreshold * reprojThreshold;
    Generator gen;
    uint32_t bestCount = 0, needed = kMaxTrials;
    for (uint32_t t = 0; t < needed; ++t) {
        uint32_t pos[4];
        for (int i = 0; i < 4; ++i) {
            bool fresh;
            do {
                pos[i] = gen.below(n);
                fresh = true;
                for (int j = 0; j < i; ++j) fresh = fresh && pos[j] != pos[i];
            } while (!fresh);
        }
        double s[8], d[8], h[9];
        for (int i = 0; i < 4; ++i) {
            const Pair p = pairAt(corr, pos[i]);
            s[2 * i] = p.x;
            s[2 * i + 1] = p.y;
            d[2 * i] = p.u;
            d[2 * i + 1] = p.v;
        }
        float model[9];
        if (degenerate(s) || degenerate(d) || !fourPointHomography(s, d, h) || !storeNormalised(h, model)) continue;
        int32_t count = 0;
        nrkGeomHomographyEvaluatef32C(corr, model, maxsqerr, trial, &count);
        if (static_cast<uint32_t>(count) > bestCount) {
            bestCount = static_cast<uint32_t>(count);
            std::swap(best, trial);
            const uint32_t more = trialsNeeded(bestCount, n);
            needed = t + 1 > more ? t + 1 : more;
            if (needed > kMaxTrials) needed = kMaxTrials;
        }
    }
    bool fitted = false;
    if (bestCount >= 4) {
        nrkCorrespondences consensus = *corr;
        consensus.indices = best;
        consensus.numIndices = bestCount;
        fitted = fitByMode(&consensus, homography, mode);
    }
    release(best);
    release(trial);
    return fitted ? NORLAK_SUCCESS : NORLAK_EFAIL;
}

nrkStatus nrkGeomHomographyRobustFitf32C(const nrkCorrespondences* corr, float32_t* homography,
                                         float32_t reprojThreshold)
{
    return nrkGeomHomographyRobustFitf32_v2C(corr, homography, reprojThreshold, 0);
}
