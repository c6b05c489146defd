// Two-class SVM prediction: the driver and scalar kernel values shared by
// the C and NEON members. The members differ in how they fill one row of
// kernel values (one vector against every support vector); the row and the
// weighted sum are then the same, so C and NEON agree bit for bit.
//
// Dot products go through the public nrkDotProductf32 (its summation order
// is that of the selected dot-product member); the RBF distance is summed in
// index order. The RBF and sigmoid kernels take their exponential and
// hyperbolic tangent from expOf and tanhOf below, accurate to about an ulp:
// a decision value is a sum of many kernels, and one built on the fast
// bit-pattern exponential (a few per cent off) changed sign near the
// boundary. The NEON member evaluates the same operations in the same order
// in its lanes (tamsa/norlakSVMPredictV.cpp).
#pragma once

#include "common/norlakArith.h"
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

// ---- Exponential and hyperbolic tangent ------------------------------------------

// exp(x) for every float x: x is clamped to [-104, 89] (compare and select,
// so a NaN passes and comes out NaN; exp(-104) lies below half the least
// subnormal and exp(89) above the largest float, so the clamps change no
// result); n = x log2(e) rounded to nearest through the 1.5 * 2^23 shift,
// whose bit pattern also gives n as an integer; r = x - n ln2 in two steps
// (n * kLn2Hi is exact, |r| <= 0.35); exp(r) = 1 + r + r^2 P(r) (degree 5);
// then times 2^n as 2^(n >> 1) * 2^(n - (n >> 1)), both normal, so the only
// rounding is the last product's, gradual into the subnormals and to
// infinity above the largest float. Within 1 ulp: at most 0.99 ulp over
// every float argument, measured against the double exponential.
struct ExpConstants {
    static constexpr float kMax = 89.0f, kMin = -104.0f;
    static constexpr float kLog2e = 1.44269504f, kShift = 12582912.0f;
    static constexpr float kLn2Hi = 0.693359375f, kLn2Lo = -2.12194440e-4f;
    static constexpr float kP[6] = {1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f,
                                    4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f};
};

inline float expOf(float x)
{
    using C = ExpConstants;
    x = x > C::kMax ? C::kMax : x;
    x = x < C::kMin ? C::kMin : x;
    const float t = x * C::kLog2e + C::kShift;
    const float n = t - C::kShift;
    const int32_t ni = static_cast<int32_t>(static_cast<uint32_t>(bitsOf(t)) - static_cast<uint32_t>(bitsOf(C::kShift)));
    float r = x - n * C::kLn2Hi;
    r = r - n * C::kLn2Lo;
    const float z = r * r;
    float p = C::kP[0];
    for (int i = 1; i < 6; ++i) p = p * r + C::kP[i];
    p = p * z + r + 1.0f;
    const int32_t n1 = ni >> 1, n2 = ni - n1;
    return p * floatOfBits(static_cast<uint32_t>(n1 + 127) << 23) * floatOfBits(static_cast<uint32_t>(n2 + 127) << 23);
}

// tanh(u) of |u| with u's sign (odd by construction): below 0.625 the odd
// series a + a^3 Q(a^2) (degree 4 in a^2; exact for subnormal a), from
// there 1 - 2 / (exp(2a) + 1), where the quotient is at most 0.45 and no
// digits cancel; +-1 at the infinities, NaN for NaN.
// Within 1.5 ulp: at most 1.33 ulp over every float argument, measured
// against the double tanh.
struct TanhConstants {
    static constexpr float kSeriesEnd = 0.625f;
    static constexpr float kQ[5] = {-5.70498872745e-3f, 2.06390887954e-2f, -5.37397155531e-2f, 1.33314422036e-1f,
                                    -3.33332819422e-1f};
};

inline float tanhOf(float u)
{
    using C = TanhConstants;
    const uint32_t sign = static_cast<uint32_t>(bitsOf(u)) & 0x80000000u;
    const float a = floatOfBits(static_cast<uint32_t>(bitsOf(u)) & 0x7FFFFFFFu);
    float y;
    if (a < C::kSeriesEnd) {
        const float z = a * a;
        float q = C::kQ[0];
        for (int i = 1; i < 5; ++i) q = q * z + C::kQ[i];
        y = q * z * a + a;
    } else {
        y = 1.0f - 2.0f / (expOf(a + a) + 1.0f);
    }
    return floatOfBits(static_cast<uint32_t>(bitsOf(y)) | sign);
}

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
        case NORLAK_SVM_RBF: k[s] = expOf(-(m.gamma * squaredDistance(v, sv, m.svLen))); break;
        default: k[s] = tanhOf(nrkDotProductf32(v, sv, m.svLen) * m.gamma + m.coef0); break;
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
