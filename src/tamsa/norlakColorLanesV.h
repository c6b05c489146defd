// NEON lanes of the packed pixel formats of norlakColorRows.h: 16 pixels
// loaded into one byte lane per pixel and channel (structured loads for the
// byte formats, field extraction for the 5-6-5 words) and stored back, with
// the same expansion and truncation as the scalar rules.
#pragma once

#include "cpu/norlakColorRows.h"
#include "tamsa/norlakV.h"

#include <cstddef>
#include <cstdint>

namespace nrk::color::lanes {

inline constexpr size_t kStep = 16;

// 16 pixels, lane k of each channel holding pixel k.
struct Px16 {
    uint8x16_t r, g, b, a;
};

inline uint8x16_t reverse16(uint8x16_t v)
{
    const uint8x16_t halves = vrev64q_u8(v);
    return vextq_u8(halves, halves, 8);
}

// Pixel k moved to lane 15-k.
inline Px16 reversed(const Px16& p) { return {reverse16(p.r), reverse16(p.g), reverse16(p.b), reverse16(p.a)}; }

// Runs step(k) for k = 0, 16, ... while 16 pixels of the n remain; returns
// the first pixel left for the scalar tail.
template <class Step>
inline size_t whole16(size_t n, Step step)
{
    size_t k = 0;
    for (; k + kStep <= n; k += kStep) step(k);
    return k;
}

template <class F>
struct Lanes;

template <bool RedFirst, bool Alpha>
struct Lanes<Bytes<RedFirst, Alpha>> {
    static Px16 load(const uint8_t* p)
    {
        if constexpr (Alpha) {
            const uint8x16x4_t v = vld4q_u8(p);
            return RedFirst ? Px16{v.val[0], v.val[1], v.val[2], v.val[3]} : Px16{v.val[2], v.val[1], v.val[0], v.val[3]};
        } else {
            const uint8x16x3_t v = vld3q_u8(p);
            const uint8x16_t opaque = vdupq_n_u8(255);
            return RedFirst ? Px16{v.val[0], v.val[1], v.val[2], opaque} : Px16{v.val[2], v.val[1], v.val[0], opaque};
        }
    }
    static void store(uint8_t* p, const Px16& c)
    {
        const uint8x16_t first = RedFirst ? c.r : c.b, third = RedFirst ? c.b : c.r;
        if constexpr (Alpha) {
            const uint8x16x4_t v = {{first, c.g, third, c.a}};
            vst4q_u8(p, v);
        } else {
            const uint8x16x3_t v = {{first, c.g, third}};
            vst3q_u8(p, v);
        }
    }
};

template <bool RedLow>
struct Lanes<Word565<RedLow>> {
    // Fields of 8 words at their byte positions: the low field << 3 is the
    // low byte of w << 3, G << 2 the low byte of w >> 3 with bits 0-1
    // cleared, the high field << 3 the high byte with bits 0-2 cleared.
    static Px16 load(const uint8_t* p)
    {
        const uint16x8_t w0 = vreinterpretq_u16_u8(vld1q_u8(p)), w1 = vreinterpretq_u16_u8(vld1q_u8(p + 16));
        const uint8x16_t low = vcombine_u8(vmovn_u16(vshlq_n_u16(w0, 3)), vmovn_u16(vshlq_n_u16(w1, 3)));
        const uint8x16_t g = vandq_u8(vcombine_u8(vshrn_n_u16(w0, 3), vshrn_n_u16(w1, 3)), vdupq_n_u8(0xFC));
        const uint8x16_t high = vandq_u8(vcombine_u8(vshrn_n_u16(w0, 8), vshrn_n_u16(w1, 8)), vdupq_n_u8(0xF8));
        const uint8x16_t opaque = vdupq_n_u8(255);
        return RedLow ? Px16{low, g, high, opaque} : Px16{high, g, low, opaque};
    }
    // high >> 3 in bits 11-15, then G >> 2 and low >> 3 shifted in below it.
    // (Widen, then shift by 8: the same SHLL by the lane width, which the
    // emulation's range check refuses under clang.)
    static uint16x8_t top(uint8x8_t v) { return vshlq_n_u16(vmovl_u8(v), 8); }
    static uint16x8_t pack(uint8x8_t low, uint8x8_t g, uint8x8_t high)
    {
        return vsriq_n_u16(vsriq_n_u16(top(high), top(g), 5), top(low), 11);
    }
    static void store(uint8_t* p, const Px16& c)
    {
        const uint8x16_t low = RedLow ? c.r : c.b, high = RedLow ? c.b : c.r;
        vst1q_u8(p, vreinterpretq_u8_u16(pack(vget_low_u8(low), vget_low_u8(c.g), vget_low_u8(high))));
        vst1q_u8(p + 16, vreinterpretq_u8_u16(pack(vget_high_u8(low), vget_high_u8(c.g), vget_high_u8(high))));
    }
};

} // namespace nrk::color::lanes
