// Lane helpers shared by the NEON resizing and resampling modules.
#pragma once

#include "tamsa/norlakV.h"

namespace nrk::scale {

using nrk::v::load64;
using nrk::v::store64;

// Bytes of a 64-byte window at the offsets, 0 for offsets of 64 and more
// (TBL with four registers; gathers that widen as they pick use 0xFF for
// the high bytes of their lanes). The emulation off aarch64 tests every
// lane with a branch, which costs more than the rest of a gather kernel;
// indexing the stored window gives the same bytes.
inline uint8x16_t lookup64(const uint8x16x4_t& window, uint8x16_t offsets)
{
#if defined(__aarch64__)
    return vqtbl4q_u8(window, offsets);
#else
    uint8_t bytes[64], at[16], out[16];
    for (int k = 0; k < 4; ++k) vst1q_u8(bytes + 16 * k, window.val[k]);
    vst1q_u8(at, offsets);
    for (int k = 0; k < 16; ++k) out[k] = at[k] < 64 ? bytes[at[k]] : 0;
    return vld1q_u8(out);
#endif
}

} // namespace nrk::scale

namespace nrk::scale {

// Means of the 2x2 blocks of rows r0 and r1 for 32 destination pixels a
// step, then 16: pairwise widening adds of r0, accumulated with those of r1
// (block sums at most 1020), narrowed by a shift by 2, rounding or
// truncating. Returns the first destination pixel left.
template <bool Round>
inline size_t halveRows(const uint8_t* r0, const uint8_t* r1, uint8_t* out, size_t n)
{
    const auto narrow = [](uint16x8_t lo, uint16x8_t hi) {
        if constexpr (Round)
            return vcombine_u8(vrshrn_n_u16(lo, 2), vrshrn_n_u16(hi, 2));
        else
            return vcombine_u8(vshrn_n_u16(lo, 2), vshrn_n_u16(hi, 2));
    };
    const size_t steps = n / 32;
    for (const uint8_t* const end = r0 + 64 * steps; r0 != end; r0 += 64, r1 += 64, out += 32) {
        const uint8x16x4_t a = load64(r0), b = load64(r1);
        uint16x8_t s[4];
        for (int k = 0; k < 4; ++k) s[k] = vpadalq_u8(vpaddlq_u8(a.val[k]), b.val[k]);
        vst1q_u8(out, narrow(s[0], s[1]));
        vst1q_u8(out + 16, narrow(s[2], s[3]));
    }
    if (n % 32 < 16) return 32 * steps;
    const uint16x8_t lo = vpadalq_u8(vpaddlq_u8(vld1q_u8(r0)), vld1q_u8(r1));
    const uint16x8_t hi = vpadalq_u8(vpaddlq_u8(vld1q_u8(r0 + 16)), vld1q_u8(r1 + 16));
    vst1q_u8(out, narrow(lo, hi));
    return 32 * steps + 16;
}

// The taps of four bilinear lanes, laid out as four bytes each of the
// top-left, top-right, bottom-left and bottom-right neighbours, widened to
// float: val[0] p00, val[1] p01, val[2] p10, val[3] p11.
inline float32x4x4_t widenTaps(const uint8_t (&taps)[16])
{
    const uint8x16_t t = vld1q_u8(taps);
    const uint16x8_t upper = vmovl_u8(vget_low_u8(t)), lower = vmovl_u8(vget_high_u8(t));
    return {{vcvtq_f32_u32(vmovl_u16(vget_low_u16(upper))), vcvtq_f32_u32(vmovl_u16(vget_high_u16(upper))),
             vcvtq_f32_u32(vmovl_u16(vget_low_u16(lower))), vcvtq_f32_u32(vmovl_u16(vget_high_u16(lower)))}};
}

} // namespace nrk::scale
