// Linear solvers, portable members: Cholesky and LDL (steps shared with the
// NEON members in norlakSolve.h), LU with partial pivoting, and least
// squares through the public SVD.
#include "common/norlakMem.h"
#include "common/norlakScratch.h"
#include "cpu/norlakSolve.h"

#include <cmath>
#include <cstring>

int32_t nrkSolveCholeskyf32C(float32_t* A, const float32_t* b, float32_t* diag, uint32_t N, float32_t* x)
{
    return nrk::solve::cholesky<nrk::solve::SequentialOps>(A, b, diag, N, x);
}

int32_t nrkSolveLDLf32C(float32_t* A, const float32_t* b, float32_t* diag, uint32_t N, float32_t* x)
{
    return nrk::solve::ldl<nrk::solve::SequentialOps>(A, b, diag, N, x);
}

// LU with partial pivoting (the first strictly larger magnitude below the
// diagonal wins). A zero or NaN pivot refuses the system before b or x is
// touched; b is permuted during the solve and put back before success. The
// entry bounds N by 256, the range of a pivot byte.
nrkStatus nrkSolveLUf32C(float32_t* A, float32_t* b, uint32_t N, uint8_t* pivot, float32_t* x)
{
    const size_t n = N;
    for (size_t k = 0; k < n; ++k) {
        float* rk = A + k * n;
        size_t p = k;
        float max = std::fabs(rk[k]);
        for (size_t r = k + 1; r < n; ++r) {
            const float v = std::fabs(A[r * n + k]);
            if (v > max) {
                max = v;
                p = r;
            }
        }
        pivot[k] = static_cast<uint8_t>(p);
        if (p != k) {
            float* rp = A + p * n;
            for (size_t c = 0; c < n; ++c) {
                const float t = rk[c];
                rk[c] = rp[c];
                rp[c] = t;
            }
        }
        const float piv = rk[k];
        if (piv == 0.0f || std::isnan(piv)) return NORLAK_EFAIL;
        for (size_t l = k + 1; l < n; ++l) rk[l] = rk[l] / piv;
        for (size_t r = k + 1; r < n; ++r) {
            float* rr = A + r * n;
            for (size_t l = k + 1; l < n; ++l) rr[l] = rr[l] - rr[k] * rk[l];
        }
    }
    auto exchange = [&](size_t i) {
        if (pivot[i] == i) return;
        const float t = b[i];
        b[i] = b[pivot[i]];
        b[pivot[i]] = t;
    };
    for (size_t i = 0; i < n; ++i) {
        exchange(i);
        const float* ri = A + i * n;
        float y = b[i];
        for (size_t k = 0; k < i; ++k) y = y - x[k] * ri[k];
        x[i] = y / ri[i];
    }
    for (size_t i = n; i-- > 0;) {
        exchange(i);
        const float* ri = A + i * n;
        float s = x[i];
        for (size_t k = i + 1; k < n; ++k) s = s - x[k] * ri[k];
        x[i] = s;
    }
    return NORLAK_SUCCESS;
}

namespace {

void* scratch(uint64_t bytes, uint32_t alignment) { return nrk::obtainScratchAligned(bytes, alignment); }

} // namespace

// x = V diag(1/w_i) U^T b over the singular values above 1.2e-6 times their
// sum, in double as the products allow. The decomposition is the public
// nrkSVDf32, so its order and bits follow the selected kind. Missing
// scratch leaves x unwritten; every buffer obtained is released.
void nrkSolvef32C(const float32_t* A, int32_t numCols, int32_t numRows, const float32_t* b, float32_t* x)
{
    const uint64_t rows = static_cast<uint32_t>(numRows), cols = static_cast<uint32_t>(numCols);
    const uint64_t bytes[5] = {rows * cols * 4, cols * 4, cols * cols * 4, rows * cols * 4, cols * cols * 4};
    void* buffers[5];
    bool complete = true;
    for (int i = 0; i < 5; ++i) {
        buffers[i] = scratch(bytes[i], 16);
        complete = complete && buffers[i];
    }
    const auto release = nrk::loadRelaxed(nrkReleaseScratchBuffer_);
    auto releaseAll = [&] {
        for (void* p : buffers) release(p);
    };
    if (!complete) return releaseAll();

    float* U = static_cast<float*>(buffers[0]);
    float* w = static_cast<float*>(buffers[1]);
    float* Vt = static_cast<float*>(buffers[2]);
    // A decomposition the entry refuses leaves no singular value to use
    // instead of uninitialised ones.
    std::memset(w, 0, cols * sizeof(float));
    nrkSVDf32(A, static_cast<uint32_t>(rows), static_cast<uint32_t>(cols), w, U, Vt, static_cast<float*>(buffers[3]),
              static_cast<float*>(buffers[4]));

    void* extra = scratch(rows * 4, 4);
    if (!extra) return releaseAll();

    for (uint64_t c = 0; c < cols; ++c) x[c] = 0.0f;
    double sum = 0.0;
    for (uint64_t i = 0; i < cols; ++i) sum += static_cast<double>(w[i]);
    const double threshold = sum * static_cast<double>(1.2e-6f);
    for (uint64_t i = 0; i < cols; ++i) {
        const double wi = static_cast<double>(w[i]);
        if (threshold >= std::fabs(wi)) continue;
        const double inv = 1.0 / wi;
        double s = 0.0;
        for (uint64_t j = 0; j < rows; ++j) s += static_cast<double>(U[j * cols + i] * b[j]);
        s = inv * s;
        const float* vi = Vt + i * cols;
        for (uint64_t c = 0; c < cols; ++c) x[c] = static_cast<float>(static_cast<double>(vi[c]) * s + static_cast<double>(x[c]));
    }
    release(extra);
    releaseAll();
}
