// The shared bit-pattern exponential (nrkExp) in four lanes, bit for bit:
// the clamp at -126 is a compare and select, so a NaN argument passes it as
// in the scalar code, and the conversion is FCVTZU (saturating, NaN to 0),
// the conversion of the scalar code.
#pragma once

#include "tamsa/norlakV.h"

namespace nrk {

// The result's bit pattern.
inline uint32x4_t expBitsLanes(float32x4_t p)
{
    float32x4_t t = vmulq_f32(p, vdupq_n_f32(1.442695f));
    const float32x4_t low = vdupq_n_f32(-126.0f);
    t = vbslq_f32(vcltq_f32(t, low), low, t);
    return vcvtq_u32_f32(vmulq_f32(vaddq_f32(t, vdupq_n_f32(126.942695f)), vdupq_n_f32(8388608.0f)));
}

inline float32x4_t expLanes(float32x4_t p) { return vreinterpretq_f32_u32(expBitsLanes(p)); }

} // namespace nrk
