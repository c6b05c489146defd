// Motion-history update, NEON member: sixteen pixels a step (one byte vector
// of silhouette, four vectors of stamps), the portable row kernel after the
// last whole step (cpu/norlakMotionHistory.h).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMotionHistory.h"
#include "tamsa/norlakV.h"

#include <cstddef>

namespace {

inline int32x4_t updateLanes(int32x4_t d, uint32x4_t set, int32x4_t stamp, int32x4_t last, uint32x4_t any)
{
    const uint32x4_t old = vandq_u32(vcleq_s32(d, last), any);
    return vbslq_s32(set, stamp, vbicq_s32(d, vreinterpretq_s32_u32(old)));
}

void updateRowV(const uint8_t* src, int32_t* dst, uint32_t n, int32_t timeStamp, nrk::motion::Bound b)
{
    const int32x4_t stamp = vdupq_n_s32(timeStamp), last = vdupq_n_s32(b.last);
    const uint32x4_t any = vdupq_n_u32(b.any ? ~0u : 0u);
    uint32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // Silhouette bytes to lane masks (0 or all ones), widened by sign extension.
        const int8x16_t set8 = vreinterpretq_s8_u8(vtstq_u8(vld1q_u8(src + i), vld1q_u8(src + i)));
        const int16x8_t lo16 = vmovl_s8(vget_low_s8(set8)), hi16 = vmovl_s8(vget_high_s8(set8));
        const uint32x4_t s0 = vreinterpretq_u32_s32(vmovl_s16(vget_low_s16(lo16)));
        const uint32x4_t s1 = vreinterpretq_u32_s32(vmovl_s16(vget_high_s16(lo16)));
        const uint32x4_t s2 = vreinterpretq_u32_s32(vmovl_s16(vget_low_s16(hi16)));
        const uint32x4_t s3 = vreinterpretq_u32_s32(vmovl_s16(vget_high_s16(hi16)));
        int32_t* d = dst + i;
        vst1q_s32(d, updateLanes(vld1q_s32(d), s0, stamp, last, any));
        vst1q_s32(d + 4, updateLanes(vld1q_s32(d + 4), s1, stamp, last, any));
        vst1q_s32(d + 8, updateLanes(vld1q_s32(d + 8), s2, stamp, last, any));
        vst1q_s32(d + 12, updateLanes(vld1q_s32(d + 12), s3, stamp, last, any));
    }
    nrk::motion::updateRowC(src + i, dst + i, n - i, timeStamp, b);
}

} // namespace

void nrkUpdateMotionHistoryu8s32V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  int32_t* dst, uint32_t dstStride, int32_t timeStamp, int32_t maxHistory)
{
    const nrk::motion::Bound b = nrk::motion::Bound::of(timeStamp, maxHistory);
    // An image without columns has nothing to update: no walk over its empty rows.
    for (uint32_t y = 0; srcWidth != 0 && y < srcHeight; ++y)
        updateRowV(src + size_t{y} * srcStride,
                   dst + size_t{y} * (dstStride / 4), srcWidth,
                   timeStamp, b);
}
