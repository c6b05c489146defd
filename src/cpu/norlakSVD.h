// Float singular value decomposition by one-sided (Hestenes) Jacobi
// rotations: the core that the C and NEON members share.
//
// The k = min(m, n) columns of A (its rows when m < n), each m' = max(m, n)
// long, are rotated in pairs until every pair is orthogonal to within eps;
// their lengths are the singular values, the normalised vectors one factor,
// the accumulated rotations the other.
//
// The core is written once and parameterised by an Ops policy that owns the
// order of the sums and the element-wise loops:
//   dot(a, b, n), sumSquares(a, n)      sums whose order the policy fixes
//   rotate(a, b, n, c, s)               (x, y) -> (c x + s y, c y - s x)
//   rotateNorms(a, b, n, c, s, an, bn)  the same, with the squared norms of
//                                       the new rows
//   scale(a, n, f), subtractScaled(a, b, n, d)   a *= f; a -= d b
// SequentialSums is the portable member: one running float per sum, index
// ascending. LaneSums is the order of the NEON member written out in scalar
// code (four lane sums over the whole groups of four, lane q taking the
// indices congruent to q modulo 4, combined (l0 + l1) + (l2 + l3), the rest
// added one by one), and so its bit-exact reference. The element-wise loops
// give the same values under every policy; only the sums differ. Every
// product is rounded before it is added (no fused multiply-add).
#pragma once

#include "common/norlakArith.h"
#include "common/norlakRemoteApi.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::svd {

// One unit in the last place below the float nearest to 1.2e-6.
inline float rotationEps() { return floatOfBits(0x35A10FAFu); }

inline float sequentialDot(const float* a, const float* b, uint32_t n)
{
    float s = 0.0f;
    for (uint32_t i = 0; i < n; ++i) s = s + a[i] * b[i];
    return s;
}

// Element-wise loops, shared by the scalar policies and by the NEON tails.
struct ElementWise {
    static void rotate(float* a, float* b, uint32_t n, float c, float s)
    {
        for (uint32_t i = 0; i < n; ++i) {
            const float x = a[i], y = b[i];
            a[i] = c * x + s * y;
            b[i] = c * y - s * x;
        }
    }
    static void scale(float* a, uint32_t n, float f)
    {
        for (uint32_t i = 0; i < n; ++i) a[i] = a[i] * f;
    }
    static void subtractScaled(float* a, const float* b, uint32_t n, float d)
    {
        for (uint32_t i = 0; i < n; ++i) a[i] = a[i] - d * b[i];
    }
};

struct SequentialSums : ElementWise {
    static float dot(const float* a, const float* b, uint32_t n) { return sequentialDot(a, b, n); }
    static float sumSquares(const float* a, uint32_t n) { return sequentialDot(a, a, n); }
    static void rotateNorms(float* a, float* b, uint32_t n, float c, float s, float& an, float& bn)
    {
        float sa = 0.0f, sb = 0.0f;
        for (uint32_t i = 0; i < n; ++i) {
            const float x = a[i], y = b[i];
            const float nx = c * x + s * y, ny = c * y - s * x;
            a[i] = nx;
            b[i] = ny;
            sa = sa + nx * nx;
            sb = sb + ny * ny;
        }
        an = sa;
        bn = sb;
    }
};

// The four-lane order of the NEON member, in scalar code.
struct LaneSums : ElementWise {
    static float dot(const float* a, const float* b, uint32_t n)
    {
        const uint32_t q4 = n / 4 * 4;
        float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (uint32_t i = 0; i < q4; ++i) lane[i % 4] = lane[i % 4] + a[i] * b[i];
        float s = (lane[0] + lane[1]) + (lane[2] + lane[3]);
        for (uint32_t i = q4; i < n; ++i) s = s + a[i] * b[i];
        return s;
    }
    static float sumSquares(const float* a, uint32_t n) { return dot(a, a, n); }
    static void rotateNorms(float* a, float* b, uint32_t n, float c, float s, float& an, float& bn)
    {
        rotate(a, b, n, c, s);
        an = dot(a, a, n);
        bn = dot(b, b, n);
    }
};

// gamma = hypot(x, y) as mx * sqrt((mn / mx)^2 + 1).
inline float hypotOf(float x, float y)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float mx = ax > ay ? ax : ay;
    const float mn = ax < ay ? x : y;
    const float r = mn / mx;
    return mx * std::sqrt(r * r + 1.0f);
}

inline void swapRows(float* a, float* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        const float t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

// The rows that the completion of row i is made orthogonal to: every row
// before it, and the later rows of non-zero singular values. The NEON
// member keeps the column order, so a zero singular value can come before
// non-zero ones; the portable member sorts those first and has none after
// it.
struct FinishedRows {
    const float* W;
    uint32_t n, i;
    uint32_t end() const { return i > n ? i : n; }
    bool operator()(uint32_t j) const { return j < i || (j < n && W[j] > 0.0f); }
};

// Gram-Schmidt twice against the finished rows (sums one element at a time
// under every policy), each step rescaled by the sum of magnitudes of the
// remainder t (by 0 when t is 0); returns the norm of the result in the
// policy's order. With noiseFloor, a step whose t is no more than rounding
// noise (t <= m 2^-19: the remainder of a row of L1 norm 1) returns 0 at
// once: rescaled, that noise would come back as a unit vector in the span
// of the finished rows (an all-zero 3x3 matrix would get three equal left
// vectors).
template <class Ops>
inline float orthogonalised(float* At, size_t astep, const FinishedRows& finished, uint32_t m, bool noiseFloor)
{
    float* row = At + finished.i * astep;
    const float floor = noiseFloor ? static_cast<float>(m) * 0x1p-19f : -1.0f;
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t j = 0; j < finished.end(); ++j) {
            if (!finished(j)) continue;
            const float* other = At + j * astep;
            Ops::subtractScaled(row, other, m, sequentialDot(row, other, m));
            float t = 0.0f;
            for (uint32_t c = 0; c < m; ++c) t = t + std::fabs(row[c]);
            if (t <= floor) return 0.0f;
            Ops::scale(row, m, t == 0.0f ? 0.0f : 1.0f / t);
        }
    return std::sqrt(Ops::sumSquares(row, m));
}

// A unit vector orthogonal to the finished rows: the constant vector first.
// When that lies in their span (two or more zero singular values, an
// all-zero matrix) its remainder is 0 or rounding noise. The unit vector e_c
// with the least weight sum over the finished rows j of At[j][c]^2 (the
// first of equal ones) takes its place: as those r rows are orthonormal its
// remainder keeps a squared norm of at least (m - r) / m. If even that
// remainder is 0 (rows that are not finite) the row stays 0.
template <class Ops>
inline void completeRow(float* At, size_t astep, const float* W, uint32_t n, uint32_t i, uint32_t m)
{
    const FinishedRows finished{W, n, i};
    float* row = At + i * astep;
    const float fill = static_cast<float>(1.0 / m);
    for (uint32_t c = 0; c < m; ++c) row[c] = fill;
    float sd = orthogonalised<Ops>(At, astep, finished, m, true);
    if (sd == 0.0f) {
        uint32_t best = 0;
        float least = 0.0f;
        for (uint32_t c = 0; c < m; ++c) {
            float weight = 0.0f;
            for (uint32_t j = 0; j < finished.end(); ++j)
                if (finished(j)) weight = weight + At[j * astep + c] * At[j * astep + c];
            if (c == 0 || weight < least) {
                least = weight;
                best = c;
            }
        }
        std::memset(row, 0, size_t{m} * sizeof(float));
        row[best] = 1.0f;
        sd = orthogonalised<Ops>(At, astep, finished, m, false);
    }
    if (sd != 0.0f) Ops::scale(row, m, 1.0f / sd);
}

// At: n rows of m (pitch astep), W: n values, V: n rows of n (pitch vstep)
// or null; n1 rows of At are finished as left vectors (at most astep rows).
template <class Ops>
void jacobi(float* At, size_t astep, float* W, float* V, size_t vstep, uint32_t m, uint32_t n, uint32_t n1, bool sort)
{
    const float eps = rotationEps();
    for (uint32_t i = 0; i < n; ++i) {
        W[i] = Ops::sumSquares(At + i * astep, m);
        if (V) {
            float* v = V + i * vstep;
            std::memset(v, 0, size_t{n} * sizeof(float));
            v[i] = 1.0f;
        }
    }

    // Up to 30 sweeps whatever the size: a sweep with no rotation ends the
    // loop, so the cap only stops matrices that have not converged. Small
    // ones need more sweeps than they have columns (a 3x3 matrix can still
    // be 2e-2 from orthogonal after 3).
    const uint32_t maxIter = 30;
    for (uint32_t iter = 0; iter < maxIter; ++iter) {
        bool changed = false;
        for (uint32_t i = 0; i + 1 < n; ++i)
            for (uint32_t j = i + 1; j < n; ++j) {
                float* Ai = At + i * astep;
                float* Aj = At + j * astep;
                const float a = W[i], b = W[j];
                float p = Ops::dot(Ai, Aj, m);
                // NaN compares false and rotates.
                if (std::fabs(p) <= std::sqrt(a * b) * eps) continue;

                p = p + p;
                const float beta = a - b;
                const float gamma = hypotOf(p, beta);
                float c, s, delta;
                if (beta < 0.0f) {
                    delta = ((b - a) + gamma) * 0.5f;
                    s = std::sqrt(delta / gamma);
                    c = p / ((s * gamma) * 2.0f);
                } else {
                    c = std::sqrt((beta + gamma) / (gamma + gamma));
                    s = p / ((c * gamma) * 2.0f);
                    delta = static_cast<float>((static_cast<double>(p * p) * 0.5) / static_cast<double>(beta + gamma));
                }
                if (iter % 2) {
                    Ops::rotate(Ai, Aj, m, c, s);
                    W[i] = a + delta;
                    W[j] = W[j] - delta;
                } else {
                    Ops::rotateNorms(Ai, Aj, m, c, s, W[i], W[j]);
                }
                if (V) Ops::rotate(V + i * vstep, V + j * vstep, n, c, s);
                changed = true;
            }
        if (!changed) break;
    }

    for (uint32_t i = 0; i < n; ++i) W[i] = std::sqrt(Ops::sumSquares(At + i * astep, m));

    if (sort)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            uint32_t j = i;
            for (uint32_t t = i + 1; t < n; ++t)
                if (W[t] > W[j]) j = t;
            if (j == i) continue;
            const float t = W[i];
            W[i] = W[j];
            W[j] = t;
            if (V) {
                swapRows(At + i * astep, At + j * astep, m);
                swapRows(V + i * vstep, V + j * vstep, n);
            }
        }

    if (!V) return;
    for (uint32_t i = 0; i < n1 && i < n; ++i)
        if (W[i] != 0.0f) Ops::scale(At + i * astep, m, 1.0f / W[i]);
    for (uint32_t i = 0; i < n1; ++i)
        if (i >= n || W[i] == 0.0f) completeRow<Ops>(At, astep, W, n, i, m);
}

// The sweeps form products of two squared column norms (the skip test's
// a b, the rotation's (2p)^2), each up to (m' x^2)^2 for the largest |entry|
// x. Where that bound, with a margin of 8 for the sums around it, leaves the
// normal float range (x above about 1.5e9 or below about 2e-10 for a 3x3
// matrix), the test can overflow to infinity and never rotate, or underflow
// and lose the matrix. Such a matrix is decomposed scaled by 2^e, e bringing
// x to [1, 2), and w is scaled back: a power of two changes no rounding in
// the normal range, so the factors are those of the scaled matrix and the
// singular values its own times 2^-e. Returns e, 0 when no scaling is
// needed (an all-zero matrix, or one with an infinity or NaN). The largest
// magnitude is found on the bit patterns (an integer maximum, which
// vectorises; a NaN's pattern is above every other).
inline int rangeExponent(const float* A, size_t count, uint32_t mp)
{
    uint32_t top = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t b;
        std::memcpy(&b, A + i, sizeof b);
        b &= 0x7FFFFFFFu;
        top = b > top ? b : top;
    }
    if (top == 0 || top >= 0x7F800000u) return 0;
    const float x = floatOfBits(top);
    const double norm2 = static_cast<double>(x) * x * mp;
    const double product = norm2 * norm2;
    if (8.0 * product <= 0x1.fffffep127 && product >= 0x1p-126) return 0;
    int e = 0;
    std::frexp(x, &e);
    return 1 - e;
}

// The whole decomposition: working matrix, core, output. sort: the portable
// member orders the singular values, the NEON member keeps the column
// order. computeFullUV completes U (m > n) or Vt (m < n) to a square
// orthonormal basis under both members (tmpU then holds m'^2 floats).
// Always NORLAK_SUCCESS.
template <class Ops>
nrkStatus decompose(const float* A, uint32_t m, uint32_t n, float* w, float* U, float* Vt, float* tmpU, float* tmpV,
                    uint32_t computeFullUV, bool sort)
{
    const bool transposeFlag = m < n;
    const uint32_t k = transposeFlag ? m : n;
    const uint32_t mp = transposeFlag ? n : m;
    const uint32_t urows = computeFullUV ? mp : k;
    float* At = tmpU;
    if (transposeFlag) {
        std::memcpy(At, A, size_t{m} * n * sizeof(float));
    } else {
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t c = 0; c < m; ++c) At[size_t{i} * m + c] = A[size_t{c} * n + i];
    }
    const int e = rangeExponent(A, size_t{m} * n, mp);
    if (e)
        for (size_t i = 0; i < size_t{m} * n; ++i) At[i] = std::ldexp(At[i], e);
    jacobi<Ops>(At, mp, w, tmpV, k, mp, k, tmpV ? urows : 0, sort);
    if (e)
        for (uint32_t i = 0; i < k; ++i) w[i] = std::ldexp(w[i], -e);

    // U and Vt need the rotations: without tmpV only w is produced.
    if (!U || !Vt || !tmpV) return NORLAK_SUCCESS;
    if (!transposeFlag) {
        for (uint32_t r = 0; r < m; ++r)
            for (uint32_t c = 0; c < urows; ++c) U[size_t{r} * urows + c] = At[size_t{c} * mp + r];
        std::memcpy(Vt, tmpV, size_t{k} * k * sizeof(float));
    } else {
        for (uint32_t r = 0; r < k; ++r)
            for (uint32_t c = 0; c < k; ++c) U[size_t{r} * k + c] = tmpV[size_t{c} * k + r];
        std::memcpy(Vt, At, size_t{urows} * n * sizeof(float));
    }
    return NORLAK_SUCCESS;
}

} // namespace nrk::svd
