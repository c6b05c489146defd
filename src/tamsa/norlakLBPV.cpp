// NEON generalised local binary patterns: the walk of cpu/norlakLBP.h with a
// row kernel that samples 16 pixels at a time (then 8, then single pixels
// through the C kernel). The four taps widen to 32-bit lanes, the weighted
// sum and the Q24 comparison are those of the C kernel, lane by lane.
#include "cpu/norlakLBP.h"
#include "common/norlakRemoteApi.h"
#include "tamsa/norlakV.h"

using nrk::lbp::RowTaps;

namespace {

// Vectors of the four weights (the _n multiply forms have no exact
// replacement in the portability header).
struct Weights {
    uint32x4_t w1, w2, w3, w4;
};

// Bits of four pixels (u16 lanes of the taps, low or high half) as 32-bit masks.
inline uint32x4_t quarter(const Weights& w, uint16x4_t a, uint16x4_t b, uint16x4_t c, uint16x4_t d, uint16x4_t ctr)
{
    uint32x4_t s = vmulq_u32(vmovl_u16(a), w.w1);
    s = vmlaq_u32(s, vmovl_u16(b), w.w2);
    s = vmlaq_u32(s, vmovl_u16(c), w.w3);
    s = vmlaq_u32(s, vmovl_u16(d), w.w4);
    return vcgeq_u32(vaddq_u32(s, vdupq_n_u32(1020)), vshlq_n_u32(vmovl_u16(ctr), 24));
}

// Masks of eight pixels.
inline uint8x8_t eight(const Weights& w, uint8x8_t a, uint8x8_t b, uint8x8_t c, uint8x8_t d, uint8x8_t ctr)
{
    const uint16x8_t a16 = vmovl_u8(a), b16 = vmovl_u8(b), c16 = vmovl_u8(c), d16 = vmovl_u8(d),
                     t16 = vmovl_u8(ctr);
    const uint32x4_t lo = quarter(w, vget_low_u16(a16), vget_low_u16(b16), vget_low_u16(c16), vget_low_u16(d16),
                                  vget_low_u16(t16));
    const uint32x4_t hi = quarter(w, vget_high_u16(a16), vget_high_u16(b16), vget_high_u16(c16),
                                  vget_high_u16(d16), vget_high_u16(t16));
    return vmovn_u16(vcombine_u16(vmovn_u32(lo), vmovn_u32(hi)));
}

void rowV(const RowTaps& t, uint8_t* dst, size_t n)
{
    const Weights w{vdupq_n_u32(t.w1), vdupq_n_u32(t.w2), vdupq_n_u32(t.w3), vdupq_n_u32(t.w4)};
    size_t x = 0;
    const uint8x16_t bit16 = vdupq_n_u8(t.bit);
    for (; x + 16 <= n; x += 16) {
        const uint8x16_t a = vld1q_u8(t.a + x), b = vld1q_u8(t.b + x), c = vld1q_u8(t.c + x),
                         d = vld1q_u8(t.d + x), ctr = vld1q_u8(t.centre + x);
        const uint8x16_t m = vcombine_u8(
            eight(w, vget_low_u8(a), vget_low_u8(b), vget_low_u8(c), vget_low_u8(d), vget_low_u8(ctr)),
            eight(w, vget_high_u8(a), vget_high_u8(b), vget_high_u8(c), vget_high_u8(d), vget_high_u8(ctr)));
        vst1q_u8(dst + x, vorrq_u8(vld1q_u8(dst + x), vandq_u8(m, bit16)));
    }
    if (x + 8 <= n) {
        const uint8x8_t m = eight(w, vld1_u8(t.a + x), vld1_u8(t.b + x), vld1_u8(t.c + x), vld1_u8(t.d + x),
                                  vld1_u8(t.centre + x));
        vst1_u8(dst + x, vorr_u8(vld1_u8(dst + x), vand_u8(m, vget_low_u8(bit16))));
        x += 8;
    }
    nrk::lbp::rowC(t, dst, x, n);
}

} // namespace

nrkStatus nrkGLBPu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t radius,
                     uint32_t neighbors, uint8_t* dst, uint32_t dstStride)
{
    nrk::lbp::walk(src, srcWidth, srcHeight, srcStride, radius, neighbors, dst, dstStride, rowV);
    return NORLAK_SUCCESS;
}
