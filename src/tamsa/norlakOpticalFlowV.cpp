// NEON derivative kernel of the Lucas-Kanade tracker (calcIxIy_32f_): four
// columns a vector, the (ix, iy) pairs stored interleaved by one two-register
// store; the columns after the last whole vector go through the portable
// expression (cpu/norlakOpticalFlow.h), which the vector lanes evaluate in
// the same order.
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
