// NEON run kernel of the seeded region growing (seedRunRight_): eight
// pixels a step, each unlabelled and inside the seed's window; the first
// step that is not whole, and the pixels after the last step, go through
// the portable loop, which stops at the same pixel.
#include "common/norlakHelper.h"
#include "cpu/norlakSeedGrow.h"
#include "tamsa/norlakV.h"

uint32_t seedRunRightV(const int16_t* s, uint32_t* lab, uint32_t x, uint32_t last, int32_t lo, uint32_t count,
                       uint32_t label)
{
    const int32x4_t vlo = vdupq_n_s32(lo);
    const uint32x4_t vcount = vdupq_n_u32(count), vlabel = vdupq_n_u32(label);
    while (last - x >= 8) {
        const int16x8_t v = vld1q_s16(s + x + 1);
        const uint32x4_t l0 = vld1q_u32(lab + x + 1), l1 = vld1q_u32(lab + x + 5);
        const uint32x4_t d0 = vreinterpretq_u32_s32(vsubq_s32(vmovl_s16(vget_low_s16(v)), vlo));
        const uint32x4_t d1 = vreinterpretq_u32_s32(vsubq_s32(vmovl_s16(vget_high_s16(v)), vlo));
        const uint32x4_t ok = vandq_u32(vandq_u32(vcltq_u32(d0, vcount), vceqq_u32(l0, vdupq_n_u32(0))),
                                        vandq_u32(vcltq_u32(d1, vcount), vceqq_u32(l1, vdupq_n_u32(0))));
        if (vminvq_u32(ok) == 0) break;
        vst1q_u32(lab + x + 1, vlabel);
        vst1q_u32(lab + x + 5, vlabel);
        x += 8;
    }
    return nrk::seedgrow::runRightGray(s, lab, x, last, lo, count, label);
}
