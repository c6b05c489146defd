// Cholesky and LDL solvers of small dense float systems: the steps the C
// and NEON members share. Each member supplies an Ops policy with the
// element-wise row loops (scale, subtractScaled: the same values under
// every policy) and the one sum whose order it fixes:
//   Cholesky  backSubtract(f, row, x, cnt): f minus the sum of row[l] x[l]
//             over the cnt terms right of the diagonal (back substitution)
//   LDL       forwardSubtract(y, row, z, cnt): y minus the sum of
//             row[k] z[k], k < cnt (forward substitution)
// The portable order is one running float, index ascending. A pivot that is
// not a number refuses the system like a zero or negative one: a NaN
// solution must not be reported as solved.
#pragma once

#include "cpu/norlakSVD.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nrk::solve {

struct SequentialOps : svd::ElementWise {
    static float backSubtract(float f, const float* row, const float* x, uint32_t cnt)
    {
        for (uint32_t l = 0; l < cnt; ++l) f = f - row[l] * x[l];
        return f;
    }
    static float forwardSubtract(float y, const float* row, const float* z, uint32_t cnt)
    {
        for (uint32_t k = 0; k < cnt; ++k) y = y - row[k] * z[k];
        return y;
    }
};

// A = R^T R from the diagonal and the strict upper triangle; the lower
// triangle is neither read nor written. 1 solved, 0 refused (x unwritten).
template <class Ops>
int32_t cholesky(float* A, const float* b, float* diag, uint32_t N, float* x)
{
    if (N == 0) return 1;
    const size_t n = N;
    for (size_t i = 0; i < n; ++i) {
        const float a = A[i * n + i];
        if (!(a > 0.0f)) return 0;
        diag[i] = 1.0f / std::sqrt(a);
    }
    // Some diag[j] > diag[i] * 10000 exactly when the largest exceeds the
    // smallest times 10000 (rounding is monotonic): one pass instead of N.
    float lo = diag[0], hi = diag[0];
    for (size_t i = 1; i < n; ++i) {
        lo = diag[i] < lo ? diag[i] : lo;
        hi = diag[i] > hi ? diag[i] : hi;
    }
    if (hi > lo * 10000.0f) return 0;

    for (size_t k = 0; k < n; ++k) {
        float* rk = A + k * n;
        const float p = rk[k];
        if (!(p > 0.0f)) return 0;
        const float r = 1.0f / std::sqrt(p);
        diag[k] = r;
        Ops::scale(rk + k + 1, static_cast<uint32_t>(n - k - 1), r);
        for (size_t j = k + 1; j < n; ++j) Ops::subtractScaled(A + j * n + j, rk + j, static_cast<uint32_t>(n - j), rk[j]);
    }
    // Forward substitution a row of R at a time: x[j] starts at b[j] and
    // loses A[i][j] x[i] for i = 0, 1, ... j-1 in that order, as a running
    // sum down column j would, then takes its factor.
    for (size_t j = 0; j < n; ++j) x[j] = b[j];
    for (size_t i = 0; i < n; ++i) {
        x[i] = diag[i] * x[i];
        Ops::subtractScaled(x + i + 1, A + i * n + i + 1, static_cast<uint32_t>(n - i - 1), x[i]);
    }
    for (size_t k = n; k-- > 0;) x[k] = diag[k] * Ops::backSubtract(x[k], A + k * n + k + 1, x + k + 1, static_cast<uint32_t>(n - 1 - k));
    return 1;
}

// A = L D L^T from the diagonal and the strict lower triangle; the upper
// triangle is untouched. The dot products of the factorisation go through
// the public nrkDotProductf32 (its selected kind). diag ends as D^-1 L^-1 b.
template <class Ops>
int32_t ldl(float* A, const float* b, float* diag, uint32_t N, float* x)
{
    if (N == 0) return 1;
    const size_t n = N;
    for (size_t j = 0; j < n; ++j) {
        float* rj = A + j * n;
        for (size_t k = 0; k < j; ++k) diag[k] = rj[k] * A[k * n + k];
        const float d = rj[j] - nrkDotProductf32(rj, diag, static_cast<uint32_t>(j));
        diag[j] = d;
        if (d == 0.0f || std::isnan(d)) return 0;
        rj[j] = d;
        if (j + 1 == n) break;
        const float inv = 1.0f / d;
        for (size_t i = j + 1; i < n; ++i) {
            float* ri = A + i * n;
            ri[j] = (ri[j] - nrkDotProductf32(ri, diag, static_cast<uint32_t>(j))) * inv;
        }
    }
    for (size_t i = 0; i < n; ++i) diag[i] = Ops::forwardSubtract(b[i], A + i * n, diag, static_cast<uint32_t>(i));
    for (size_t i = 0; i < n; ++i) diag[i] = diag[i] / A[i * n + i];
    for (size_t i = n; i-- > 0;) {
        float s = diag[i];
        for (size_t k = i + 1; k < n; ++k) s = s - A[k * n + i] * x[k];
        x[i] = s;
    }
    return 1;
}

} // namespace nrk::solve
