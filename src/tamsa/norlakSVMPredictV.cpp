// NEON two-class SVM prediction: kernel values of four support vectors at a
// time, one per lane. The RBF distance takes the four vectors' elements in
// 4x4 blocks, transposed so that each lane adds its own squared differences
// in index order, as the C member does; the dot products come from the same
// public entry as in C, and the polynomial, exponential and sigmoid steps
// are the C steps lane by lane (the clamps are compare-and-select, so a NaN
// passes through exactly as in C). The remaining support vectors and the
// weighted sums are those of the C member.
#include "cpu/norlakSVM.h"
#include "tamsa/norlakExpLanesV.h"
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
            out = nrk::expLanes(vnegq_f32(vmulq_n_f32(squaredDistances4(v, sv, m.svLen), m.gamma)));
        } else {
            float dots[4];
            for (uint32_t j = 0; j < 4; ++j) dots[j] = nrkDotProductf32(v, sv[j], m.svLen);
            out = vld1q_f32(dots);
            if (m.kernelType != NORLAK_SVM_LINEAR) {
                const float32x4_t u = vaddq_f32(vmulq_n_f32(out, m.gamma), vdupq_n_f32(m.coef0));
                if (m.kernelType == NORLAK_SVM_POLY) {
                    out = power4(u, m.degree);
                } else {
                    float32x4_t arg = vmulq_f32(u, vdupq_n_f32(-2.0f));
                    const float32x4_t top = vdupq_n_f32(nrk::svm::kSigmoidArgMax);
                    arg = vbslq_f32(vcgtq_f32(arg, top), top, arg);
                    const float32x4_t e = nrk::expLanes(arg);
                    const float32x4_t one = vdupq_n_f32(1.0f);
                    out = vdivq_f32(vsubq_f32(one, e), vaddq_f32(e, one));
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
