// Two-class SVM prediction: the driver and scalar kernel values shared by
// the C and NEON members. The members differ in how they fill one row of
// kernel values (one vector against every support vector); the row and the
// weighted sum are then the same, so C and NEON agree bit for bit.
//
// Dot products go through the public nrkDotProductf32 (its summation order
// is that of the selected dot-product member); the RBF distance is summed in
// index order. The bit-pattern exponential overflows to infinity past an
// argument of about 88.7, which made the sigmoid (1 - e) / (e + 1) NaN for
// dot * gamma + coef0 below -44: its argument is clamped at 88, where the
// quotient is already -1.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakRuntime.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::svm {

struct Model {
    nrkSVMKernelType kernelType;
    uint32_t degree;
    float gamma, coef0;
    const float* sv;
    uint32_t svLen, svNum, svStride;
};

inline const float* rowAt(const float* base, uint32_t stride, uint32_t i)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t{i} * stride);
}

inline constexpr float kSigmoidArgMax = 88.0f;

// u^degree by binary exponentiation from the least significant bit, over
// every bit of the unsigned degree (at most 32 steps).
inline float power(float u, uint32_t degree)
{
    float result = 1.0f;
    for (uint32_t d = degree; d; d >>= 1) {
        if (d & 1u) result = result * u;
        u = u * u;
    }
    return result;
}

inline float sigmoidOf(float dot, float gamma, float coef0)
{
    float arg = (dot * gamma + coef0) * -2.0f;
    if (arg > kSigmoidArgMax) arg = kSigmoidArgMax;
    const float e = nrkExp(arg);
    return (1.0f - e) / (e + 1.0f);
}

inline float squaredDistance(const float* v, const float* s, uint32_t n)
{
    float d = 0.0f;
    for (uint32_t k = 0; k < n; ++k) {
        const float t = v[k] - s[k];
        d = d + t * t;
    }
    return d;
}

// Kernel values of support vectors from .. svNum-1 against v.
inline void kernelRowC(const Model& m, const float* v, float* k, uint32_t from)
{
    for (uint32_t s = from; s < m.svNum; ++s) {
        const float* sv = rowAt(m.sv, m.svStride, s);
        switch (m.kernelType) {
        case NORLAK_SVM_LINEAR: k[s] = nrkDotProductf32(v, sv, m.svLen); break;
        case NORLAK_SVM_POLY: k[s] = power(nrkDotProductf32(v, sv, m.svLen) * m.gamma + m.coef0, m.degree); break;
        case NORLAK_SVM_RBF: k[s] = nrkExp(-(m.gamma * squaredDistance(v, sv, m.svLen))); break;
        default: k[s] = sigmoidOf(nrkDotProductf32(v, sv, m.svLen), m.gamma, m.coef0); break;
        }
    }
}

// The member: one row of svNum kernel values at a time (scratch, aligned
// 16, its byte count checked in 64 bits), then the weighted sums. Byte
// strides that are not a multiple of 4 would leave the rows' floats
// misaligned: such rows are first copied into packed scratch rows.
template <class KernelRow>
inline nrkStatus predict(Model m, const float* svCoef, float rho, const float* vec, uint32_t vecNum,
                         uint32_t vecStride, float* confidence, KernelRow kernelRow)
{
    if (m.kernelType != NORLAK_SVM_LINEAR && m.kernelType != NORLAK_SVM_POLY && m.kernelType != NORLAK_SVM_RBF &&
        m.kernelType != NORLAK_SVM_SIGMOID)
        return NORLAK_EBADPARAM;
    const bool packSv = m.svStride % sizeof(float) != 0, packVec = vecStride % sizeof(float) != 0;
    const uint64_t words =
        uint64_t{m.svNum} + (packSv ? uint64_t{m.svNum} * m.svLen : 0) + (packVec ? uint64_t{m.svLen} : 0);
    auto* k = static_cast<float*>(obtainScratchAligned(scratchProduct(words, sizeof(float)), 16));
    if (!k) return NORLAK_ENORES;
    float* svRows = k + m.svNum;
    float* vecRow = svRows + (packSv ? size_t{m.svNum} * m.svLen : 0);
    const size_t rowBytes = size_t{m.svLen} * sizeof(float);
    if (packSv) {
        for (uint32_t s = 0; s < m.svNum; ++s)
            std::memcpy(svRows + size_t{s} * m.svLen, reinterpret_cast<const uint8_t*>(m.sv) + size_t{s} * m.svStride,
                        rowBytes);
        m.sv = svRows;
        m.svStride = static_cast<uint32_t>(rowBytes);
    }
    for (uint32_t i = 0; i < vecNum; ++i) {
        const float* v = vecRow;
        if (packVec)
            std::memcpy(vecRow, reinterpret_cast<const uint8_t*>(vec) + size_t{i} * vecStride, rowBytes);
        else
            v = rowAt(vec, vecStride, i);
        kernelRow(m, v, k);
        float sum = 0.0f;
        for (uint32_t s = 0; s < m.svNum; ++s) sum = sum + svCoef[s] * k[s];
        confidence[i] = sum - rho;
    }
    loadRelaxed(nrkReleaseScratchBuffer_)(k);
    return NORLAK_SUCCESS;
}

} // namespace nrk::svm
