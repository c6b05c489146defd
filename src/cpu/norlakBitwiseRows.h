// Bitwise operations: the operations, the scalar row loops (the C row
// kernels and the NEON kernels' tails) and the image walks shared by the C
// and NEON members. Every output element depends only on the inputs at its
// own position, so a row may be processed in place.
#pragma once

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace nrk::bitwise {

struct Or {
    static uint8_t apply(uint8_t a, uint8_t b) { return a | b; }
};
struct And {
    static uint8_t apply(uint8_t a, uint8_t b) { return a & b; }
};
struct Xor {
    static uint8_t apply(uint8_t a, uint8_t b) { return a ^ b; }
};
// NOT takes one source.
struct Not {};

// Bytes i0 .. n-1.
template <class Op>
inline void binaryRowC(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n, size_t i0 = 0)
{
    for (size_t i = i0; i < n; ++i) d[i] = Op::apply(a[i], b[i]);
}

inline void notRowC(const uint8_t* a, uint8_t* d, size_t n, size_t i0 = 0)
{
    for (size_t i = i0; i < n; ++i) d[i] = static_cast<uint8_t>(~a[i]);
}

// Elements x0 .. w-1 of E bytes: a | b where the element's mask byte is not
// 0, else 0 (every element is written).
template <size_t E>
inline void orMaskedRowC(const uint8_t* a, const uint8_t* b, uint8_t* d, const uint8_t* mask, uint32_t w,
                         uint32_t x0 = 0)
{
    for (uint32_t x = x0; x < w; ++x) {
        const uint8_t keep = mask[x] ? 0xFF : 0x00;
        for (size_t i = size_t{x} * E; i < size_t{x + 1} * E; ++i) d[i] = (a[i] | b[i]) & keep;
    }
}

struct RowsC {
    template <class Op>
    static void binary(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n)
    {
        binaryRowC<Op>(a, b, d, n);
    }
    static void invert(const uint8_t* a, uint8_t* d, size_t n) { notRowC(a, d, n); }
    template <size_t E>
    static void orMasked(const uint8_t* a, const uint8_t* b, uint8_t* d, const uint8_t* mask, uint32_t w)
    {
        orMaskedRowC<E>(a, b, d, mask, w);
    }
};

// The OR of two images of E-byte elements sharing one stride, under an
// optional mask (a zero mask stride reads the first mask row for every row).
// Rows of 4-byte elements advance by the stride rounded down to a multiple
// of 4.
template <size_t E, class K>
inline void orImage(const void* src1, const void* src2, uint32_t w, uint32_t h, uint32_t srcStride, void* dst,
                    uint32_t dstStride, const uint8_t* mask, uint32_t maskStride)
{
    const size_t sp = E == 4 ? srcStride & ~3u : srcStride, dp = E == 4 ? dstStride & ~3u : dstStride;
    const uint8_t* a = static_cast<const uint8_t*>(src1);
    const uint8_t* b = static_cast<const uint8_t*>(src2);
    uint8_t* d = static_cast<uint8_t*>(dst);
    for (uint32_t y = 0; y < h; ++y, a += sp, b += sp, d += dp) {
        if (mask)
            K::template orMasked<E>(a, b, d, mask + size_t{y} * maskStride, w);
        else
            K::template binary<Or>(a, b, d, size_t{w} * E);
    }
}

// AND or exclusive OR of two byte images, or NOT of one (b unused), row by
// row; packed images are one long row (longer vector runs, fewer calls).
template <class Op, class K>
inline nrkStatus binaryImage(const uint8_t* a, uint32_t w, uint32_t h, uint32_t sa, const uint8_t* b, uint32_t sb,
                             uint8_t* d, uint32_t sd)
{
    size_t n = w, rows = h;
    constexpr bool unary = std::is_same_v<Op, Not>;
    if (sa == w && sd == w && (unary || sb == w)) {
        n *= h;
        rows = 1;
    }
    for (size_t y = 0; y < rows; ++y) {
        if constexpr (unary)
            K::invert(a + y * sa, d + y * sd, n);
        else
            K::template binary<Op>(a + y * sa, b + y * sb, d + y * sd, n);
    }
    return NORLAK_SUCCESS;
}

} // namespace nrk::bitwise

// Defines the five table members of suffix S (C or V) over the row kernels K.
#define NRK_BITWISE_MEMBERS(S, K) \
    void nrkBitwiseOru8##S(const uint8_t* src1, const uint8_t* src2, uint32_t w, uint32_t h, uint32_t stride, \
                           uint8_t* dst, uint32_t dstStride, uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::bitwise::orImage<1, K>(src1, src2, w, h, stride, dst, dstStride, mask, maskStride); \
    } \
    void nrkBitwiseOrs32##S(const int32_t* src1, const int32_t* src2, uint32_t w, uint32_t h, uint32_t stride, \
                            int32_t* dst, uint32_t dstStride, uint8_t* mask, uint32_t maskStride) \
    { \
        nrk::bitwise::orImage<4, K>(src1, src2, w, h, stride, dst, dstStride, mask, maskStride); \
    } \
    nrkStatus nrkBitwiseAndu8##S(const uint8_t* src1, uint32_t w, uint32_t h, uint32_t s1, const uint8_t* src2, \
                                 uint32_t s2, uint8_t* dst, uint32_t ds) \
    { \
        return nrk::bitwise::binaryImage<nrk::bitwise::And, K>(src1, w, h, s1, src2, s2, dst, ds); \
    } \
    nrkStatus nrkBitwiseXoru8##S(const uint8_t* src1, uint32_t w, uint32_t h, uint32_t s1, const uint8_t* src2, \
                                 uint32_t s2, uint8_t* dst, uint32_t ds) \
    { \
        return nrk::bitwise::binaryImage<nrk::bitwise::Xor, K>(src1, w, h, s1, src2, s2, dst, ds); \
    } \
    nrkStatus nrkBitwiseNotu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds) \
    { \
        return nrk::bitwise::binaryImage<nrk::bitwise::Not, K>(src, w, h, ss, nullptr, 0, dst, ds); \
    }
