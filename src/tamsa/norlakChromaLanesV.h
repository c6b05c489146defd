// Lane sets for the chroma row kernels: the same kernel body is written
// once as a template and instantiated for whole 16-byte vectors (Q) and for
// one 8-byte step over what remains (D); the last few elements go to the
// scalar loops of cpu/norlakChromaRows.h. W is the number of byte lanes.
#pragma once

#include "tamsa/norlakV.h"

#include <cstddef>
#include <cstdint>

namespace nrk::chroma::lanes {

struct Q {
    static constexpr size_t W = 16;
    using T = uint8x16_t;

    static T load(const uint8_t* p) { return vld1q_u8(p); }
    static void store(uint8_t* p, T v) { vst1q_u8(p, v); }
    static uint8x16x2_t load2(const uint8_t* p) { return vld2q_u8(p); }
    static uint8x16x4_t load4(const uint8_t* p) { return vld4q_u8(p); }
    static void store2(uint8_t* p, T a, T b)
    {
        const uint8x16x2_t v = {{a, b}};
        vst2q_u8(p, v);
    }
    static void store4(uint8_t* p, T a, T b, T c, T d)
    {
        const uint8x16x4_t v = {{a, b, c, d}};
        vst4q_u8(p, v);
    }
    // Even bytes of the 2W bytes at p.
    static T evenBytes(const uint8_t* p) { return vuzp1q_u8(vld1q_u8(p), vld1q_u8(p + W)); }
    // Even 2-byte pairs of the 2W bytes at p.
    static T evenPairs(const uint8_t* p)
    {
        return vreinterpretq_u8_u16(
            vuzp1q_u16(vreinterpretq_u16_u8(vld1q_u8(p)), vreinterpretq_u16_u8(vld1q_u8(p + W))));
    }
    // (3 * n + f + 2) >> 2: widen, multiply-add, rounding narrow.
    static T near3(T n, T f)
    {
        const uint8x8_t three = vdup_n_u8(3);
        const uint16x8_t lo = vmlal_u8(vmovl_u8(vget_low_u8(f)), vget_low_u8(n), three);
        const uint16x8_t hi = vmlal_u8(vmovl_u8(vget_high_u8(f)), vget_high_u8(n), three);
        return vcombine_u8(vrshrn_n_u16(lo, 2), vrshrn_n_u16(hi, 2));
    }
    // (9 * n0 + 3 * f0 + 3 * n1 + f1 + 8) >> 4 as (3 * v0 + v1 + 8) >> 4 with
    // v = 3 * n + f; at most 16 * 255, so 16-bit lanes do not overflow.
    static T near9(T n0, T f0, T n1, T f1)
    {
        const uint8x8_t three = vdup_n_u8(3);
        const uint16x8_t v0lo = vmlal_u8(vmovl_u8(vget_low_u8(f0)), vget_low_u8(n0), three);
        const uint16x8_t v0hi = vmlal_u8(vmovl_u8(vget_high_u8(f0)), vget_high_u8(n0), three);
        const uint16x8_t v1lo = vmlal_u8(vmovl_u8(vget_low_u8(f1)), vget_low_u8(n1), three);
        const uint16x8_t v1hi = vmlal_u8(vmovl_u8(vget_high_u8(f1)), vget_high_u8(n1), three);
        return vcombine_u8(vrshrn_n_u16(vmlaq_n_u16(v1lo, v0lo, 3), 4), vrshrn_n_u16(vmlaq_n_u16(v1hi, v0hi, 3), 4));
    }
};

struct D {
    static constexpr size_t W = 8;
    using T = uint8x8_t;

    static T load(const uint8_t* p) { return vld1_u8(p); }
    static void store(uint8_t* p, T v) { vst1_u8(p, v); }
    static uint8x8x2_t load2(const uint8_t* p) { return vld2_u8(p); }
    static uint8x8x4_t load4(const uint8_t* p) { return vld4_u8(p); }
    static void store2(uint8_t* p, T a, T b)
    {
        const uint8x8x2_t v = {{a, b}};
        vst2_u8(p, v);
    }
    static void store4(uint8_t* p, T a, T b, T c, T d)
    {
        const uint8x8x4_t v = {{a, b, c, d}};
        vst4_u8(p, v);
    }
    static T evenBytes(const uint8_t* p) { return vuzp1_u8(vld1_u8(p), vld1_u8(p + W)); }
    static T evenPairs(const uint8_t* p)
    {
        return vreinterpret_u8_u16(vuzp1_u16(vreinterpret_u16_u8(vld1_u8(p)), vreinterpret_u16_u8(vld1_u8(p + W))));
    }
    static T near3(T n, T f) { return vrshrn_n_u16(vmlal_u8(vmovl_u8(f), n, vdup_n_u8(3)), 2); }
    static T near9(T n0, T f0, T n1, T f1)
    {
        const uint8x8_t three = vdup_n_u8(3);
        const uint16x8_t v0 = vmlal_u8(vmovl_u8(f0), n0, three);
        const uint16x8_t v1 = vmlal_u8(vmovl_u8(f1), n1, three);
        return vrshrn_n_u16(vmlaq_n_u16(v1, v0, 3), 4);
    }
};

// Runs step(k) for k = k0, k0 + W, ... while the W elements at k and the
// extra elements that the step reads past them (lookahead) are inside the
// row of n elements; returns the first element not done.
template <class V, class Step>
inline size_t whole(size_t k0, size_t n, size_t lookahead, Step step)
{
    size_t k = k0;
    for (; k + V::W + lookahead <= n; k += V::W) step(k);
    return k;
}

// Whole 16-lane vectors, four at a time while they last (more loads in
// flight for the memory-bound kernels), then at most one 8-lane step;
// returns where the scalar tail starts.
template <class Body>
inline size_t vectorised(size_t n, size_t lookahead, Body body)
{
    size_t k = 0;
    for (; k + 4 * Q::W + lookahead <= n; k += 4 * Q::W) {
        body(Q{}, k);
        body(Q{}, k + Q::W);
        body(Q{}, k + 2 * Q::W);
        body(Q{}, k + 3 * Q::W);
    }
    k = whole<Q>(k, n, lookahead, [&](size_t i) { body(Q{}, i); });
    return whole<D>(k, n, lookahead, [&](size_t i) { body(D{}, i); });
}

} // namespace nrk::chroma::lanes
