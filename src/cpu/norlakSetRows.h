// Element setting: the pieces shared by the C and NEON members. A pixel is
// P bytes (1, 3 or 4 channels of 1- or 4-byte elements), its value the
// channel values laid out in memory order; float values are set by their bit
// patterns, so any float (a NaN with its payload, -0.0) is stored exactly.
// The scalar loops are the C row kernels and the NEON kernels' tails.
#pragma once

#include "common/norlakArith.h"

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::set {

// The P bytes of one pixel from its channel values (all of one type).
template <size_t P>
struct Pattern {
    uint8_t bytes[P];
};

template <class T, class... V>
inline Pattern<sizeof(T) * sizeof...(V)> patternOf(V... values)
{
    Pattern<sizeof(T) * sizeof...(V)> p;
    size_t at = 0;
    auto put = [&](T v) {
        std::memcpy(p.bytes + at, &v, sizeof v);
        at += sizeof v;
    };
    (put(static_cast<T>(values)), ...);
    return p;
}

// Pixels x0 .. w-1 of a row, every one, or those whose mask byte is not 0.
template <size_t P>
inline void fillRowC(uint8_t* d, uint32_t w, const Pattern<P>& pat, uint32_t x0 = 0)
{
    if constexpr (P == 1) {
        if (x0 < w) std::memset(d + x0, pat.bytes[0], w - x0);
    } else {
        for (uint32_t x = x0; x < w; ++x) std::memcpy(d + size_t{x} * P, pat.bytes, P);
    }
}

template <size_t P>
inline void fillMaskedRowC(uint8_t* d, uint32_t w, const Pattern<P>& pat, const uint8_t* mask, uint32_t x0 = 0)
{
    for (uint32_t x = x0; x < w; ++x)
        if (mask[x]) std::memcpy(d + size_t{x} * P, pat.bytes, P);
}

struct RowsC {
    template <size_t P>
    static void fill(uint8_t* d, uint32_t w, const Pattern<P>& pat)
    {
        fillRowC(d, w, pat);
    }
    template <size_t P>
    static void fillMasked(uint8_t* d, uint32_t w, const Pattern<P>& pat, const uint8_t* mask)
    {
        fillMaskedRowC(d, w, pat, mask);
    }
};

// The image walk. A zero stride is the packed row (taken in 64 bits: W x 16
// does not fit 32); rows of 4-byte elements advance by the stride rounded
// down to a multiple of 4. A zero mask stride reads the mask's first row for
// every row. Bytes between rows are never written.
template <size_t E, class K, size_t P>
inline void setElements(void* dst, uint32_t w, uint32_t h, uint32_t stride, const Pattern<P>& pat,
                        const uint8_t* mask, uint32_t maskStride)
{
    size_t pitch = stride ? stride : size_t{w} * P;
    if constexpr (E == 4) pitch &= ~size_t{3};
    uint8_t* row = static_cast<uint8_t*>(dst);
    for (uint32_t y = 0; y < h; ++y, row += pitch) {
        if (mask)
            K::fillMasked(row, w, pat, mask + size_t{y} * maskStride);
        else
            K::fill(row, w, pat);
    }
}

} // namespace nrk::set

// Defines the nine table members of suffix S (C or V) over the row kernels
// K; the float members hand their bit patterns to the int32 members.
#define NRK_SET_MEMBERS(S, K) \
    void nrkSetElementsu8##S(uint8_t* dst, uint32_t w, uint32_t h, uint32_t stride, uint8_t value, \
                             const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<1, K>(dst, w, h, stride, nrk::set::patternOf<uint8_t>(value), mask, maskStride); \
    } \
    void nrkSetElementss32##S(int32_t* dst, uint32_t w, uint32_t h, uint32_t stride, int32_t value, \
                              const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<4, K>(dst, w, h, stride, nrk::set::patternOf<int32_t>(value), mask, maskStride); \
    } \
    void nrkSetElementsc4u8##S(uint8_t* dst, uint32_t w, uint32_t h, uint32_t stride, uint8_t v1, uint8_t v2, \
                               uint8_t v3, uint8_t v4, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<1, K>(dst, w, h, stride, nrk::set::patternOf<uint8_t>(v1, v2, v3, v4), mask, \
                                    maskStride); \
    } \
    void nrkSetElementsc4s32##S(int32_t* dst, uint32_t w, uint32_t h, uint32_t stride, int32_t v1, int32_t v2, \
                                int32_t v3, int32_t v4, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<4, K>(dst, w, h, stride, nrk::set::patternOf<int32_t>(v1, v2, v3, v4), mask, \
                                    maskStride); \
    } \
    void nrkSetElementsc3u8##S(uint8_t* dst, uint32_t w, uint32_t h, uint32_t stride, uint8_t v1, uint8_t v2, \
                               uint8_t v3, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<1, K>(dst, w, h, stride, nrk::set::patternOf<uint8_t>(v1, v2, v3), mask, maskStride); \
    } \
    void nrkSetElementsc3s32##S(int32_t* dst, uint32_t w, uint32_t h, uint32_t stride, int32_t v1, int32_t v2, \
                                int32_t v3, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::set::setElements<4, K>(dst, w, h, stride, nrk::set::patternOf<int32_t>(v1, v2, v3), mask, maskStride); \
    } \
    void nrkSetElementsf32##S(float32_t* dst, uint32_t w, uint32_t h, uint32_t stride, float32_t value, \
                              const uint8_t* mask, uint32_t maskStride) \
    { \
        nrkSetElementss32##S(reinterpret_cast<int32_t*>(dst), w, h, stride, nrk::bitsOf(value), mask, maskStride); \
    } \
    void nrkSetElementsc4f32##S(float32_t* dst, uint32_t w, uint32_t h, uint32_t stride, float32_t v1, \
                                float32_t v2, float32_t v3, float32_t v4, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrkSetElementsc4s32##S(reinterpret_cast<int32_t*>(dst), w, h, stride, nrk::bitsOf(v1), nrk::bitsOf(v2), \
                               nrk::bitsOf(v3), nrk::bitsOf(v4), mask, maskStride); \
    } \
    void nrkSetElementsc3f32##S(float32_t* dst, uint32_t w, uint32_t h, uint32_t stride, float32_t v1, \
                                float32_t v2, float32_t v3, const uint8_t* mask, uint32_t maskStride) \
    { \
        nrkSetElementsc3s32##S(reinterpret_cast<int32_t*>(dst), w, h, stride, nrk::bitsOf(v1), nrk::bitsOf(v2), \
                               nrk::bitsOf(v3), mask, maskStride); \
    }
