// Affine and homography fitting: the steps the portable and NEON members
// share.
// - Pairs are read through the index list; index times stride is formed in
//   size_t, so no list entry can wrap the offset.
// - Sums whose order the NEON members fix (four lanes over the whole groups
//   of four listed pairs, lane q taking list positions q mod 4, combined as
//   (l0 + l1) + (l2 + l3), then the remaining pairs one at a time) are
//   written here once as laneSums, the scalar form of that order. The
//   portable homography members use it, so they equal the NEON ones bit for
//   bit; the portable affine fit keeps its own running sums.
// - The homography fit's normal equations, its float Cholesky solve with the
//   conditioning guard, and the inlier tests' group (vector) and tail forms.
#pragma once

#include "common/norlakRemoteApi.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// The double-precision homography fit: the float fit's fallback and the fit
// of mode 1. Writes all nine entries (h8 = 1), or nine zeros on failure.
void nrkGeomHomographyFitDPf32C(const nrkCorrespondences* corrs, float32_t* homography);

namespace nrk::fit {

struct Pair {
    float x, y, u, v;
};

inline Pair pairAt(const nrkCorrespondences* c, uint32_t k)
{
    const size_t i = c->indices[k];
    const float* f = c->from + i * size_t{c->fromStride};
    const float* t = c->to + i * size_t{c->toStride};
    return {f[0], f[1], t[0], t[1]};
}

inline void zero9(float* m)
{
    for (int i = 0; i < 9; ++i) m[i] = 0.0f;
}

// S sums in the four-lane order, scalar. terms(pair, t) writes the S terms of
// one pair.
template <int S, class Terms>
void laneSums(const nrkCorrespondences* c, Terms terms, float* sums)
{
    const uint32_t n = c->numIndices, q4 = n & ~3u;
    float lanes[4][S] = {};
    float t[S];
    for (uint32_t k = 0; k < q4; ++k) {
        terms(pairAt(c, k), t);
        for (int s = 0; s < S; ++s) lanes[k & 3][s] = lanes[k & 3][s] + t[s];
    }
    for (int s = 0; s < S; ++s) sums[s] = (lanes[0][s] + lanes[1][s]) + (lanes[2][s] + lanes[3][s]);
    for (uint32_t k = q4; k < n; ++k) {
        terms(pairAt(c, k), t);
        for (int s = 0; s < S; ++s) sums[s] = sums[s] + t[s];
    }
}

// ---- Homography fit ----------------------------------------------------------

// The 24 sums of the normal equations, each over positive terms:
//   0 x*x  1 x*y  2 x  3 y*y  4 y
//   5 x*ux  6 y*ux  7 ux  8 x*vx  9 y*vx  10 vx        (ux = u*x, vx = v*x)
//   11 x*uy 12 y*uy 13 uy 14 x*vy 15 y*vy 16 vy        (uy = u*y, vy = v*y)
//   17 ux*ux + vx*vx  18 ux*uy + vx*vy  19 uy*uy + vy*vy
//   20 u  21 v  22 u*ux + v*vx  23 u*uy + v*vy
inline constexpr int kHomographySums = 24;

inline void homographyTerms(const Pair& p, float* t)
{
    const float ux = p.u * p.x, uy = p.u * p.y, vx = p.v * p.x, vy = p.v * p.y;
    t[0] = p.x * p.x;
    t[1] = p.x * p.y;
    t[2] = p.x;
    t[3] = p.y * p.y;
    t[4] = p.y;
    t[5] = p.x * ux;
    t[6] = p.y * ux;
    t[7] = ux;
    t[8] = p.x * vx;
    t[9] = p.y * vx;
    t[10] = vx;
    t[11] = p.x * uy;
    t[12] = p.y * uy;
    t[13] = uy;
    t[14] = p.x * vy;
    t[15] = p.y * vy;
    t[16] = vy;
    t[17] = ux * ux + vx * vx;
    t[18] = ux * uy + vx * vy;
    t[19] = uy * uy + vy * vy;
    t[20] = p.u;
    t[21] = p.v;
    t[22] = p.u * ux + p.v * vx;
    t[23] = p.u * uy + p.v * vy;
}

// Cholesky of the 8x8 normal matrix (upper triangle) with divisions by the
// pivot roots. Refused (false) for a pivot that is not positive (NaN
// included) and when the reciprocal roots of the diagonal differ by more
// than a factor 10000: the float solve would not be trustworthy.
inline bool solveDP(float (&A)[8][8], const float (&rhs)[8], float (&h)[8])
{
    float g[8], s[8];
    for (int i = 0; i < 8; ++i) {
        if (!(A[i][i] > 0.0f)) return false;
        g[i] = 1.0f / std::sqrt(A[i][i]);
    }
    for (int i = 0; i < 8; ++i) {
        const float t = g[i] * 10000.0f;
        for (int j = 0; j < 8; ++j)
            if (g[j] > t) return false;
    }
    for (int k = 0; k < 8; ++k) {
        const float p = A[k][k];
        if (!(p > 0.0f)) return false;
        s[k] = std::sqrt(p);
        for (int l = k + 1; l < 8; ++l) A[k][l] = A[k][l] / s[k];
        for (int j = k + 1; j < 8; ++j)
            for (int l = j; l < 8; ++l) A[j][l] = A[j][l] - A[k][l] * A[k][j];
    }
    h[0] = rhs[0] / s[0];
    for (int k = 1; k < 8; ++k) {
        float f = rhs[k];
        for (int i = 0; i < k; ++i) f = f - A[i][k] * h[i];
        h[k] = f / s[k];
    }
    h[7] = h[7] / s[7];
    for (int i = 6; i >= 0; --i) {
        float f = h[i];
        for (int l = i + 1; l < 8; ++l) f = f - A[i][l] * h[l];
        h[i] = f / s[i];
    }
    return true;
}

// From the 24 sums to the homography: the float solve, or the
// double-precision fit when that refuses.
inline void finishHomographyFit(const float* S, const nrkCorrespondences* c, float* H)
{
    const float n = static_cast<float>(c->numIndices);
    float A[8][8] = {};
    A[0][0] = A[3][3] = S[0];
    A[0][1] = A[3][4] = S[1];
    A[0][2] = A[3][5] = S[2];
    A[1][1] = A[4][4] = S[3];
    A[1][2] = A[4][5] = S[4];
    A[2][2] = A[5][5] = n;
    for (int r = 0; r < 6; ++r) {
        A[r][6] = -S[5 + r];
        A[r][7] = -S[11 + r];
    }
    A[6][6] = S[17];
    A[6][7] = S[18];
    A[7][7] = S[19];
    const float rhs[8] = {S[7], S[13], S[20], S[10], S[16], S[21], -S[22], -S[23]};
    float h[8];
    if (!solveDP(A, rhs, h)) {
        nrkGeomHomographyFitDPf32C(c, H);
        return;
    }
    for (int i = 0; i < 8; ++i) H[i] = h[i];
    H[8] = 1.0f;
}

// ---- Inlier tests ---------------------------------------------------------------

// Squared reprojection error scaled by W^2, in the order of the vector
// groups: X = (h2 + h0 x) + h1 y, ...; inlier when (W W) maxsqerr > err.
inline bool homographyGroupInlier(const float* h, const Pair& p, float maxsqerr, float& err)
{
    const float X = (h[2] + h[0] * p.x) + h[1] * p.y;
    const float Y = (h[5] + h[3] * p.x) + h[4] * p.y;
    const float W = (h[8] + h[6] * p.x) + h[7] * p.y;
    const float dx = X - W * p.u, dy = Y - W * p.v;
    err = dx * dx + dy * dy;
    return (W * W) * maxsqerr > err;
}

// The tail order: X = (h0 x + h1 y) + h2, ...; inlier when err < (W maxsqerr) W.
inline bool homographyTailInlier(const float* h, const Pair& p, float maxsqerr, float& err)
{
    const float W = (h[6] * p.x + h[7] * p.y) + h[8];
    const float X = (h[0] * p.x + h[1] * p.y) + h[2];
    const float Y = (h[3] * p.x + h[4] * p.y) + h[5];
    const float dx = X - W * p.u, dy = Y - W * p.v;
    err = dx * dx + dy * dy;
    return err < (W * maxsqerr) * W;
}

// The affine test in the portable order; the NEON groups add c first.
inline bool affineInlier(const float* a, const Pair& p, float maxsqerr)
{
    const float dx = ((a[0] * p.x + a[1] * p.y) + a[2]) - p.u;
    const float dy = ((a[3] * p.x + a[4] * p.y) + a[5]) - p.v;
    return dx * dx + dy * dy < maxsqerr;
}
inline bool affineGroupInlier(const float* a, const Pair& p, float maxsqerr)
{
    const float dx = ((a[2] + a[0] * p.x) + a[1] * p.y) - p.u;
    const float dy = ((a[5] + a[3] * p.x) + a[4] * p.y) - p.v;
    return dx * dx + dy * dy < maxsqerr;
}

// Lists inliers by pair index from list position k on; errs (may be null)
// receives the error of each listed inlier. count is carried unsigned so
// that no list length can overflow it.
template <class Test>
void listInliers(const nrkCorrespondences* c, uint32_t k, uint32_t end, Test test, uint16_t* inliers, float* errs,
                 uint32_t& count, bool& allIn)
{
    for (; k < end; ++k) {
        float err = 0.0f;
        if (test(pairAt(c, k), err)) {
            inliers[count] = c->indices[k];
            if (errs) errs[count] = err;
            ++count;
        } else {
            allIn = false;
        }
    }
}

// ---- Hartley normalisation ------------------------------------------------------

// The centroid sums: four lanes over the whole groups of four points when
// there are more than seven, else one running sum each.
inline void centroidSums(const float* x, const float* y, int32_t count, float& sx, float& sy)
{
    int32_t k = 0;
    sx = 0.0f;
    sy = 0.0f;
    if (count > 7) {
        float lx[4] = {}, ly[4] = {};
        for (const int32_t q4 = count & ~3; k < q4; k += 4)
            for (int q = 0; q < 4; ++q) {
                lx[q] = lx[q] + x[k + q];
                ly[q] = ly[q] + y[k + q];
            }
        sx = (lx[0] + lx[1]) + (lx[2] + lx[3]);
        sy = (ly[0] + ly[1]) + (ly[2] + ly[3]);
    }
    for (; k < count; ++k) {
        sx = sx + x[k];
        sy = sy + y[k];
    }
}

// Centres points k .. end-1 and adds their distances to the running sum in
// point order.
inline float centreRange(float* x, float* y, int32_t k, int32_t end, float cx, float cy, float distSum)
{
    for (; k < end; ++k) {
        x[k] = x[k] - cx;
        y[k] = y[k] - cy;
        distSum = distSum + std::sqrt(x[k] * x[k] + y[k] * y[k]);
    }
    return distSum;
}

// Writes the five entries of T and returns the scale that brings the mean
// distance to the root of 2 (the float nearest to it).
inline float normaliseTransform(float* T, int32_t count, float cx, float cy, float distSum)
{
    const float scale = 1.4142135f / (distSum / static_cast<float>(count));
    T[0] = scale;
    T[2] = -(scale * cx);
    T[4] = scale;
    T[5] = -(scale * cy);
    T[8] = 1.0f;
    return scale;
}

inline void scaleRange(float* x, float* y, int32_t k, int32_t end, float scale)
{
    for (; k < end; ++k) {
        x[k] = x[k] * scale;
        y[k] = y[k] * scale;
    }
}

} // namespace nrk::fit
