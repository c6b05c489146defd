// Matrix products and block dot products: the frame and the scalar sums
// shared by the C and NEON members.
//
// The float results depend on the order of the additions, which is fixed
// here for both kinds (the NEON lanes hold L0..L3, the C code keeps them in
// an array):
//   one output of a group of four columns, n = src1Width, q = n / 4:
//     L(k mod 4) += p(k) for k < 4q;  s = (L0 + L1) + (L2 + L3);
//     if n mod 4 >= 2: s = s + (p(4q) + p(4q+1));  if n is odd: s = s + p(n-1)
//   a column beyond the groups of four: s = 0; s = s + p(k) for k = 0 .. n-1
//   a float block: L(k mod 4) += a x b over the columns k < 4q of every row,
//     t += a x b over the others, result ((L2 + L3) + (L0 + L1)) + t
// Every product is rounded before it is added (no fused multiply-add).
// Integer sums are exact (int8 products modulo 2^32, accumulated unsigned so
// that wrapping is defined). src1Width is at most 131072, so an exact sum
// lies in -2130706432 .. 2^31: the one sum past int32, 131072 products of
// (-128) x (-128), comes out as -2^31, which no exact sum is, and is
// saturated to 2^31 - 1.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstddef>
#include <cstdint>

namespace nrk::matrix {

// ---- Scalar sums -------------------------------------------------------------

// Steps 3 and 4 of a grouped sum: the two to three products after the last
// whole group of four.
inline float groupTail(float s, const float* a, const float* t, uint32_t n)
{
    const uint32_t q4 = n / 4 * 4;
    if (n % 4 >= 2) s = s + (a[q4] * t[q4] + a[q4 + 1] * t[q4 + 1]);
    if (n % 2) s = s + a[n - 1] * t[n - 1];
    return s;
}

inline float groupedSumC(const float* a, const float* t, uint32_t n)
{
    float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t k = 0; k < n / 4 * 4; ++k) lane[k % 4] = lane[k % 4] + a[k] * t[k];
    return groupTail((lane[0] + lane[1]) + (lane[2] + lane[3]), a, t, n);
}

inline float sequentialSum(const float* a, const float* t, uint32_t n)
{
    float s = 0.0f;
    for (uint32_t k = 0; k < n; ++k) s = s + a[k] * t[k];
    return s;
}

// Sum of a[k] x t[k] for k0 <= k < n, modulo 2^32.
inline uint32_t dotBytesFrom(const int8_t* a, const int8_t* t, uint32_t k0, uint32_t n)
{
    uint32_t s = 0;
    for (uint32_t k = k0; k < n; ++k) s += static_cast<uint32_t>(int32_t{a[k]} * int32_t{t[k]});
    return s;
}

inline uint32_t dotBytesFrom(const uint8_t* a, const uint8_t* b, uint32_t k0, uint32_t n)
{
    uint32_t s = 0;
    for (uint32_t k = k0; k < n; ++k) s += uint32_t{a[k]} * uint32_t{b[k]};
    return s;
}

// Float block lanes kept in an array, and the columns after them.
struct BlockLanesC {
    float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float tail = 0.0f;

    void addRow(const float* a, const float* b, uint32_t n)
    {
        const uint32_t q4 = n / 4 * 4;
        for (uint32_t k = 0; k < q4; ++k) lane[k % 4] = lane[k % 4] + a[k] * b[k];
        addTail(a, b, q4, n);
    }
    void addTail(const float* a, const float* b, uint32_t k0, uint32_t n)
    {
        for (uint32_t k = k0; k < n; ++k) tail = tail + a[k] * b[k];
    }
    static float finish(float l0, float l1, float l2, float l3, float t) { return ((l2 + l3) + (l0 + l1)) + t; }
    float result() const { return finish(lane[0], lane[1], lane[2], lane[3], tail); }
};

struct RowsC {
    // Row i of the product: out[j] = row a against row j of the transposed
    // second operand (rows tPitch elements apart), j < w2.
    static void floatRow(const float* a, const float* t, size_t tPitch, uint32_t n, uint32_t w2, float* out)
    {
        const uint32_t grouped = w2 / 4 * 4;
        for (uint32_t j = 0; j < w2; ++j)
            out[j] = j < grouped ? groupedSumC(a, t + j * tPitch, n) : sequentialSum(a, t + j * tPitch, n);
    }
    static void byteRow(const int8_t* a, const int8_t* t, size_t tPitch, uint32_t n, uint32_t w2, int32_t* out)
    {
        for (uint32_t j = 0; j < w2; ++j) out[j] = static_cast<int32_t>(dotBytesFrom(a, t + j * tPitch, 0, n));
    }
    static uint32_t byteBlockRow(const uint8_t* a, const uint8_t* b, uint32_t n) { return dotBytesFrom(a, b, 0, n); }
    using FloatBlock = BlockLanesC;
};

// ---- Frames ---------------------------------------------------------------------

// dst = src1 x src2 through the transposed second operand T, src2Width
// packed rows of src1Width elements (row j holds column j of src2); false
// (nothing written) when T is not obtained. T is sized by what it holds, not
// by src1's stride, which may be far longer than its rows. Strides are
// bytes, applied in whole elements.
template <class T, class R, class Transpose, class Row>
inline bool multiply(const T* src1, uint32_t w1, uint32_t h1, uint32_t s1, const T* src2, uint32_t w2, uint32_t s2,
                     R* dst, uint32_t ds, Transpose transpose, Row row)
{
    // w1 elements fit the stride of src1 (the entries check it): a 32-bit pitch.
    const uint32_t tPitch = w1 * static_cast<uint32_t>(sizeof(T));
    T* t = static_cast<T*>(obtainScratchAligned(uint64_t{tPitch} * w2, 16));
    if (!t) return false;
    transpose(src2, w2, w1, s2, t, tPitch);
    const size_t p1 = s1 / sizeof(T), pd = ds / sizeof(R);
    for (uint32_t i = 0; i < h1; ++i) row(src1 + i * p1, t, w1, w1, w2, dst + i * pd);
    releaseScratch(t);
    return true;
}

// Row kernel R of the int8 product with its one unrepresentable sum
// saturated (see the top of this file).
template <class R>
inline void saturatedByteRow(const int8_t* a, const int8_t* t, size_t tPitch, uint32_t n, uint32_t w2, int32_t* out)
{
    R::byteRow(a, t, tPitch, n, w2, out);
    for (uint32_t j = 0; j < w2; ++j)
        if (out[j] == INT32_MIN) out[j] = INT32_MAX;
}

inline void noStorage() { logFormat(kLogError, kTagLib, "%s\n", "NULL storage pointer"); }

template <class K>
inline uint32_t blockDotBytes(const uint8_t* a, uint32_t w, uint32_t h, uint32_t sa, const uint8_t* b, uint32_t sb)
{
    uint32_t s = 0;
    for (uint32_t y = 0; y < h; ++y) s += K::byteBlockRow(a + size_t{y} * sa, b + size_t{y} * sb, w);
    return s;
}

template <class K>
inline float blockDotFloats(const float* a, uint32_t w, uint32_t h, uint32_t sa, const float* b, uint32_t sb)
{
    typename K::FloatBlock lanes;
    for (uint32_t y = 0; y < h; ++y) lanes.addRow(a + size_t{y} * (sa / 4), b + size_t{y} * (sb / 4), w);
    return lanes.result();
}

} // namespace nrk::matrix

// Defines the five table members of suffix S (C or V) over the row kernels
// K and the transposes of the same suffix.
#define NRK_MATRIX_MEMBERS(S, K) \
    void nrkMatrixMultiplys8s32##S(const int8_t* src1, uint32_t w1, uint32_t h1, uint32_t s1, const int8_t* src2, \
                                   uint32_t w2, uint32_t s2, int32_t* dst, uint32_t ds) \
    { \
        auto transpose = [](const int8_t* s, uint32_t w, uint32_t h, uint32_t ss, int8_t* d, uint32_t dd) { \
            nrkTransposeu8##S(reinterpret_cast<const uint8_t*>(s), w, h, ss, reinterpret_cast<uint8_t*>(d), dd); \
        }; \
        if (!nrk::matrix::multiply(src1, w1, h1, s1, src2, w2, s2, dst, ds, transpose, \
                                   nrk::matrix::saturatedByteRow<K>)) \
            nrk::matrix::noStorage(); \
    } \
    void nrkMatrixMultiplyf32##S(const float32_t* src1, uint32_t w1, uint32_t h1, uint32_t s1, const float32_t* src2, \
                                 uint32_t w2, uint32_t s2, float32_t* dst, uint32_t ds) \
    { \
        if (!nrk::matrix::multiply(src1, w1, h1, s1, src2, w2, s2, dst, ds, nrkTransposef32##S, K::floatRow)) \
            nrk::matrix::noStorage(); \
    } \
    nrkStatus nrkMatrixMultiplyf32_v2##S(const float32_t* src1, uint32_t w1, uint32_t h1, uint32_t s1, \
                                         const float32_t* src2, uint32_t w2, uint32_t s2, float32_t* dst, uint32_t ds) \
    { \
        return nrk::matrix::multiply(src1, w1, h1, s1, src2, w2, s2, dst, ds, nrkTransposef32##S, K::floatRow) \
                   ? NORLAK_SUCCESS \
                   : NORLAK_ENORES; \
    } \
    uint32_t nrkBlockDotProductu8##S(const uint8_t* src1, uint32_t w, uint32_t h, uint32_t s1, const uint8_t* src2, \
                                     uint32_t s2) \
    { \
        return nrk::matrix::blockDotBytes<K>(src1, w, h, s1, src2, s2); \
    } \
    float32_t nrkBlockDotProductf32##S(const float32_t* src1, uint32_t w, uint32_t h, uint32_t s1, \
                                       const float32_t* src2, uint32_t s2) \
    { \
        return nrk::matrix::blockDotFloats<K>(src1, w, h, s1, src2, s2); \
    }
