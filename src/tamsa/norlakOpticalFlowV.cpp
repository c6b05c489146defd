// NEON derivative kernel of the Lucas-Kanade tracker (calcIxIy_32f_): four
// columns a vector, the (ix, iy) pairs stored interleaved by one two-register
// store; the columns after the last whole vector go through the portable
// expression (cpu/norlakOpticalFlow.h), which the vector lanes evaluate in
// the same order. The mismatch sums of a Gauss-Newton step (lkMismatch_)
// keep their pair in two lanes.
#include "common/norlakHelper.h"
#include "cpu/norlakOpticalFlow.h"
#include "tamsa/norlakV.h"

void calcIxIy_32fV(const float32_t* src, float32_t* ix, float32_t* iy, float32_t* ixiy, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    const uint32_t w = static_cast<uint32_t>(width);
    const size_t ps = size_t{w} + 2;
    const float32x4_t two = vdupq_n_f32(2.0f), eighth = vdupq_n_f32(0.125f);
    for (uint32_t r = 0; r < static_cast<uint32_t>(height); ++r) {
        const float* r0 = src + size_t{r} * ps;
        const float* r1 = r0 + ps;
        const float* r2 = r1 + ps;
        const size_t o = size_t{r} * w;
        uint32_t x = 0;
        for (; x + 4 <= w; x += 4) {
            // Columns x .. x+3 of the output are patch columns x+1 .. x+4.
            const float32x4_t a0 = vld1q_f32(r0 + x), b0 = vld1q_f32(r0 + x + 1), c0 = vld1q_f32(r0 + x + 2);
            const float32x4_t a1 = vld1q_f32(r1 + x), c1 = vld1q_f32(r1 + x + 2);
            const float32x4_t a2 = vld1q_f32(r2 + x), b2 = vld1q_f32(r2 + x + 1), c2 = vld1q_f32(r2 + x + 2);
            const float32x4_t gx = vmulq_f32(
                vaddq_f32(vaddq_f32(vsubq_f32(c0, a0), vmulq_f32(two, vsubq_f32(c1, a1))), vsubq_f32(c2, a2)), eighth);
            const float32x4_t gy = vmulq_f32(
                vaddq_f32(vaddq_f32(vsubq_f32(a2, a0), vmulq_f32(two, vsubq_f32(b2, b0))), vsubq_f32(c2, c0)), eighth);
            vst1q_f32(ix + o + x, gx);
            vst1q_f32(iy + o + x, gy);
            float32x4x2_t pair;
            pair.val[0] = gx;
            pair.val[1] = gy;
            vst2q_f32(ixiy + 2 * (o + x), pair);
        }
        nrk::flow::ixIyRange(src, ix, iy, ixiy, w, r, x, w);
    }
}

void lkMismatchV(const float32_t* iw, const float32_t* jw, const float32_t* ixiy, uint32_t n, float32_t* b)
{
    // (b1, b2) in one pair of lanes: each pixel's (ix, iy) times its
    // mismatch, added in window order as the portable loop does.
    float32x2_t acc = vld1_f32(b);
    uint32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const float32x4_t e = vsubq_f32(vld1q_f32(iw + k), vld1q_f32(jw + k));
        const float* g = ixiy + 2 * size_t{k};
        acc = vadd_f32(acc, vmul_laneq_f32(vld1_f32(g), e, 0));
        acc = vadd_f32(acc, vmul_laneq_f32(vld1_f32(g + 2), e, 1));
        acc = vadd_f32(acc, vmul_laneq_f32(vld1_f32(g + 4), e, 2));
        acc = vadd_f32(acc, vmul_laneq_f32(vld1_f32(g + 6), e, 3));
    }
    vst1_f32(b, acc);
    nrk::flow::mismatchRange(iw, jw, ixiy, k, n, b);
}
