// NEON line segments and multiple maxima: the drivers of
// cpu/norlakLineSegments.h over NEON row kernels. Gradients, magnitudes and
// status of 16 pixels per step (the table look-up of the angles is a
// gather, done per lane, the quadrant by selects); the maxima's derivative
// and candidate flags 8 samples per step. Tails use the scalar kernels.
#include "cpu/norlakLineSegments.h"

#include "tamsa/norlakV.h"

using namespace nrk::segments;

namespace {

struct NeonLanes {
    // 8 pixels at x (reads x .. x+8 of both rows).
    static inline void gradient8(const uint8_t* r0, const uint8_t* r1, uint32_t x, uint32x4_t thr, uint8_t* status,
                                 int16_t* angle, uint32_t* mag)
    {
        const int16x8_t a = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(r0 + x)));
        const int16x8_t b = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(r0 + x + 1)));
        const int16x8_t c = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(r1 + x)));
        const int16x8_t d = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(r1 + x + 1)));
        const int16x8_t gx = vshrq_n_s16(vsubq_s16(vsubq_s16(vaddq_s16(b, d), a), c), 1);
        const int16x8_t gy = vshrq_n_s16(vsubq_s16(vsubq_s16(vaddq_s16(c, d), a), b), 1);
        const uint32x4_t mLo = vreinterpretq_u32_s32(
            vaddq_s32(vmull_s16(vget_low_s16(gx), vget_low_s16(gx)), vmull_s16(vget_low_s16(gy), vget_low_s16(gy))));
        const uint32x4_t mHi = vreinterpretq_u32_s32(vaddq_s32(vmull_s16(vget_high_s16(gx), vget_high_s16(gx)),
                                                               vmull_s16(vget_high_s16(gy), vget_high_s16(gy))));
        vst1q_u32(mag + x, mLo);
        vst1q_u32(mag + x + 4, mHi);
        const uint16x8_t strong = vcombine_u16(vmovn_u32(vcgeq_u32(mLo, thr)), vmovn_u32(vcgeq_u32(mHi, thr)));
        vst1_u8(status + x, vand_u8(vmovn_u16(strong), vdup_n_u8(kStrong)));
        // Table index (|gx| >> 1) * 128 + (|gy| >> 1), then the quadrant.
        const int16x8_t idx = vaddq_s16(vshlq_n_s16(vshrq_n_s16(vabsq_s16(gx), 1), 7), vshrq_n_s16(vabsq_s16(gy), 1));
        int16_t lanes[8], t[8];
        vst1q_s16(lanes, idx);
        const int16_t* table = &atan2fInt16[0][0];
        for (int i = 0; i < 8; ++i) t[i] = table[lanes[i]];
        int16x8_t v = vld1q_s16(t);
        const uint16x8_t gxNeg = vcltq_s16(gx, vdupq_n_s16(0));
        const uint16x8_t gyNeg = vcltq_s16(gy, vdupq_n_s16(0));
        v = vbslq_s16(gxNeg, vsubq_s16(vdupq_n_s16(kPiQ), v), v);
        v = vbslq_s16(gyNeg, vnegq_s16(v), v);
        vst1q_s16(angle + x, vreinterpretq_s16_u16(vandq_u16(vreinterpretq_u16_s16(v), strong)));
    }

    static void gradientRow(const uint8_t* r0, const uint8_t* r1, uint32_t x0, uint32_t x1, uint32_t minMagSq,
                            uint8_t* status, int16_t* angle, uint32_t* mag)
    {
        const uint32x4_t thr = vdupq_n_u32(minMagSq);
        uint32_t x = x0;
        // A vector of 16 reads up to x + 16, which is at most x1.
        for (; x + 16 <= x1; x += 16) {
            gradient8(r0, r1, x, thr, status, angle, mag);
            gradient8(r0, r1, x + 8, thr, status, angle, mag);
        }
        gradientRowScalar(r0, r1, x, x1, minMagSq, status, angle, mag);
    }

    static void derivative(const int16_t* S, int16_t* D, uint32_t k0, uint32_t k1)
    {
        uint32_t k = k0;
        for (; k + 8 <= k1; k += 8) vst1q_s16(D + k, vsubq_s16(vld1q_s16(S + k + 1), vld1q_s16(S + k - 1)));
        derivativeScalar(S, D, k, k1);
    }

    static void candidates(const int16_t* D, uint32_t k0, uint32_t k1, int32_t minGradient, uint8_t* flags)
    {
        uint32_t k = k0;
        // Derivatives are 16-bit; a threshold outside that range passes
        // everything or nothing, which the saturated one does as well.
        const int32_t g = minGradient < -32768 ? -32768 : (minGradient > 32767 ? 32767 : minGradient);
        const bool none = minGradient > 32767;
        const int16x8_t mg = vdupq_n_s16(static_cast<int16_t>(g));
        for (; !none && k + 8 <= k1; k += 8) {
            const int16x8_t d = vld1q_s16(D + k);
            uint16x8_t m = vcgeq_s16(d, mg);
            m = vandq_u16(m, vcgeq_s16(d, vld1q_s16(D + k - 1)));
            m = vandq_u16(m, vcgtq_s16(d, vld1q_s16(D + k + 1)));
            vst1_u8(flags + k, vand_u8(vmovn_u16(m), vdup_n_u8(1)));
        }
        candidatesScalar(D, k, k1, minGradient, flags);
    }
};

} // namespace

NRK_SEGMENT_MEMBERS(V, NeonLanes)
