// NEON block kernels of the helper table: a 16-pixel row a vector. The
// row sums pair-add into 16-bit lanes (at most 32 x 255 each); the
// zero-mean SAD widens a - b to 16 bits, takes the mean difference off and
// accumulates |.| in 16-bit lanes (at most 32 x 510 each). The means round
// as the C kernels do (cpu/norlakBlockFlowC.cpp).
#include "common/norlakHelper.h"
#include "tamsa/norlakV.h"

namespace {

uint16x8_t blockRowSums(const uint8_t* src, uint32_t stride)
{
    uint16x8_t acc = vdupq_n_u16(0);
    for (uint32_t y = 0; y < 16; ++y) acc = vpadalq_u8(acc, vld1q_u8(src + size_t{y} * stride));
    return acc;
}

} // namespace

uint32_t calculateBlockSum16x16V(const uint8_t* src, uint32_t stride)
{
    return vaddlvq_u16(blockRowSums(src, stride));
}

uint32_t calculateBlockSAD_ZeroMean16x16V(const uint8_t* a, const uint8_t* b, uint32_t stride)
{
    const uint32_t sumA = vaddlvq_u16(blockRowSums(a, stride)), sumB = vaddlvq_u16(blockRowSums(b, stride));
    const int16x8_t d = vdupq_n_s16(static_cast<int16_t>(int32_t((sumA + 128) >> 8) - int32_t((sumB + 128) >> 8)));
    uint16x8_t acc = vdupq_n_u16(0);
    for (uint32_t y = 0; y < 16; ++y) {
        const uint8x16_t va = vld1q_u8(a + size_t{y} * stride), vb = vld1q_u8(b + size_t{y} * stride);
        const int16x8_t lo = vsubq_s16(vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(va), vget_low_u8(vb))), d);
        const int16x8_t hi = vsubq_s16(vreinterpretq_s16_u16(vsubl_high_u8(va, vb)), d);
        acc = vaddq_u16(acc, vreinterpretq_u16_s16(vabsq_s16(lo)));
        acc = vaddq_u16(acc, vreinterpretq_u16_s16(vabsq_s16(hi)));
    }
    return vaddlvq_u16(acc);
}
