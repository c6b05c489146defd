// NEON two-class SVM prediction: kernel values of four support vectors at a
// time, one per lane. The RBF distance takes the four vectors' elements in
// 4x4 blocks, transposed so that each lane adds its own squared differences
// in index order, as the C member does; the dot products come from the same
// public entry as in C, and the polynomial, exponential and tanh steps are
// the C steps (cpu/norlakSVM.h) lane by lane, in the same order (the clamps
// and the tanh's choice of formula are compare-and-select, so a NaN takes
// the path it takes in C). The remaining support vectors and the weighted
// sums are those of the C member.
#include "cpu/norlakSVM.h"
#include "tamsa/norlakV.h"

namespace {

using nrk::svm::Model;

inline float32x4_t squaredDistances4(const float* v, const float* const* s, uint32_t n)
{
    float32x4_t acc = vdupq_n_f32(0.0f);
    auto step = [&](float32x4_t col, float x) {
        const float32x4_t d = vsubq_f32(vdupq_n_f32(x), col);
        acc = vaddq_f32(acc, vmulq_f32(d, d));
    };
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const float32x4x2_t t01 = vtrnq_f32(vld1q_f32(s[0] + k), vld1q_f32(s[1] + k));
        const float32x4x2_t t23 = vtrnq_f32(vld1q_f32(s[2] + k), vld1q_f32(s[3] + k));
        step(vcombine_f32(vget_low_f32(t01.val[0]), vget_low_f32(t23.val[0])), v[k]);
        step(vcombine_f32(vget_low_f32(t01.val[1]), vget_low_f32(t23.val[1])), v[k + 1]);
        step(vcombine_f32(vget_high_f32(t01.val[0]), vget_high_f32(t23.val[0])), v[k + 2]);
        step(vcombine_f32(vget_high_f32(t01.val[1]), vget_high_f32(t23.val[1])), v[k + 3]);
    }
    for (; k < n; ++k) {
        float32x4_t col = vdupq_n_f32(0.0f);
        col = vld1q_lane_f32(s[0] + k, col, 0);
        col = vld1q_lane_f32(s[1] + k, col, 1);
        col = vld1q_lane_f32(s[2] + k, col, 2);
        col = vld1q_lane_f32(s[3] + k, col, 3);
        step(col, v[k]);
    }
    return acc;
}

// nrk::svm::expOf in four lanes.
inline float32x4_t expOf4(float32x4_t x)
{
    using C = nrk::svm::ExpConstants;
    const float32x4_t hi = vdupq_n_f32(C::kMax), lo = vdupq_n_f32(C::kMin), shift = vdupq_n_f32(C::kShift);
    x = vbslq_f32(vcgtq_f32(x, hi), hi, x);
    x = vbslq_f32(vcltq_f32(x, lo), lo, x);
    const float32x4_t t = vaddq_f32(vmulq_n_f32(x, C::kLog2e), shift);
    const float32x4_t n = vsubq_f32(t, shift);
    const int32x4_t ni = vsubq_s32(vreinterpretq_s32_f32(t), vreinterpretq_s32_f32(shift));
    float32x4_t r = vsubq_f32(x, vmulq_n_f32(n, C::kLn2Hi));
    r = vsubq_f32(r, vmulq_n_f32(n, C::kLn2Lo));
    const float32x4_t z = vmulq_f32(r, r);
    float32x4_t p = vdupq_n_f32(C::kP[0]);
    for (int i = 1; i < 6; ++i) p = vaddq_f32(vmulq_f32(p, r), vdupq_n_f32(C::kP[i]));
    p = vaddq_f32(vaddq_f32(vmulq_f32(p, z), r), vdupq_n_f32(1.0f));
    const int32x4_t n1 = vshrq_n_s32(ni, 1), n2 = vsubq_s32(ni, n1), bias = vdupq_n_s32(127);
    const auto power = [&](int32x4_t e) {
        return vreinterpretq_f32_u32(vshlq_n_u32(vreinterpretq_u32_s32(vaddq_s32(e, bias)), 23));
    };
    return vmulq_f32(vmulq_f32(p, power(n1)), power(n2));
}

// nrk::svm::tanhOf in four lanes: both formulas, one chosen per lane.
inline float32x4_t tanhOf4(float32x4_t u)
{
    using C = nrk::svm::TanhConstants;
    const uint32x4_t signBit = vdupq_n_u32(0x80000000u), bits = vreinterpretq_u32_f32(u);
    const float32x4_t a = vreinterpretq_f32_u32(vbicq_u32(bits, signBit));
    const float32x4_t z = vmulq_f32(a, a);
    float32x4_t q = vdupq_n_f32(C::kQ[0]);
    for (int i = 1; i < 5; ++i) q = vaddq_f32(vmulq_f32(q, z), vdupq_n_f32(C::kQ[i]));
    const float32x4_t series = vaddq_f32(vmulq_f32(vmulq_f32(q, z), a), a);
    const float32x4_t one = vdupq_n_f32(1.0f);
    const float32x4_t far = vsubq_f32(one, vdivq_f32(vdupq_n_f32(2.0f), vaddq_f32(expOf4(vaddq_f32(a, a)), one)));
    const float32x4_t y = vbslq_f32(vcltq_f32(a, vdupq_n_f32(C::kSeriesEnd)), series, far);
    return vreinterpretq_f32_u32(vorrq_u32(vreinterpretq_u32_f32(y), vandq_u32(bits, signBit)));
}

inline float32x4_t power4(float32x4_t u, uint32_t degree)
{
    float32x4_t result = vdupq_n_f32(1.0f);
    for (uint32_t d = degree; d; d >>= 1) {
        if (d & 1u) result = vmulq_f32(result, u);
        u = vmulq_f32(u, u);
    }
    return result;
}

void kernelRowV(const Model& m, const float* v, float* k)
{
    uint32_t s = 0;
    for (; s + 4 <= m.svNum; s += 4) {
        const float* sv[4];
        for (uint32_t j = 0; j < 4; ++j) sv[j] = nrk::svm::rowAt(m.sv, m.svStride, s + j);
        float32x4_t out;
        if (m.kernelType == NORLAK_SVM_RBF) {
            out = expOf4(vnegq_f32(vmulq_n_f32(squaredDistances4(v, sv, m.svLen), m.gamma)));
        } else {
            float dots[4];
            for (uint32_t j = 0; j < 4; ++j) dots[j] = nrkDotProductf32(v, sv[j], m.svLen);
            out = vld1q_f32(dots);
            if (m.kernelType != NORLAK_SVM_LINEAR) {
                const float32x4_t u = vaddq_f32(vmulq_n_f32(out, m.gamma), vdupq_n_f32(m.coef0));
                if (m.kernelType == NORLAK_SVM_POLY) {
                    out = power4(u, m.degree);
                } else {
                    out = tanhOf4(u);
                }
            }
        }
        vst1q_f32(k + s, out);
    }
    nrk::svm::kernelRowC(m, v, k, s);
}

} // namespace

nrkStatus nrkSVMPredict2Classf32V(nrkSVMKernelType kernelType, uint32_t degree, float32_t gamma, float32_t coef0,
                                  const float32_t* sv, uint32_t svLen, uint32_t svNum, uint32_t svStride,
                                  const float32_t* svCoef, float32_t rho, const float32_t* vec, uint32_t vecNum,
                                  uint32_t vecStride, float32_t* confidence)
{
    const Model m{kernelType, degree, gamma, coef0, sv, svLen, svNum, svStride};
    return nrk::svm::predict(m, svCoef, rho, vec, vecNum, vecStride, confidence, kernelRowV);
}
