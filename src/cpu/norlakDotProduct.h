// Dot products, distances and small vector operations: the summation order,
// the scalar bodies and the member frames shared by the C members
// (norlakDotProductC.cpp) and the NEON members (norlakDotProductV.cpp).
//
// Integer results are exact: 8-bit dot products, patch products and sums of
// absolute differences are sums of integers taken modulo 2^32, so every
// order of addition gives the same bits. The kernels' 32-bit sums are the
// exact sums up to 65536 products (65536 x 65025 < 2^32, 65536 x 16384 =
// 2^30); a general-length product is summed in blocks of 65536 added in 64
// bits, and its total saturated to the result type (int32 signed, uint32
// unsigned), so that a long vector never wraps into a wrong value.
//
// Float sums of n terms p(0) .. p(n-1) are added in one order for both
// kinds (the NEON lanes hold the L and M values, the C code keeps them in
// arrays); every term is rounded before it is added (no fused multiply-add):
//   L(k mod 16) += p(k) for k < 16 floor(n/16), sixteen lanes from 0;
//   M(j) = (L(j) + L(j+4)) + (L(j+8) + L(j+12)) for j < 4;
//   M(k mod 4) += p(k) for the following k < 4 floor(n/4);
//   s = (M0 + M1) + (M2 + M3);
//   q = 4 floor(n/4): if n mod 4 >= 2, s = s + (p(q) + p(q+1));
//   if n is odd, s = s + p(n-1).
// Below 16 terms this is the grouped order of the float matrix product
// (norlakMatrixSums.h); a sum of no terms is +0.
//   float dot product:        p(k) = a[k] x b[k]
//   squared distance:         p(k) = t x t, t = A(k) - B(k), where A(k) =
//                             float(a[k]) x invLenA and B(k) likewise
//   normalised 8-bit product: (float(dot) x invLengthA) x invLengthsB[k]
//   vector normalisation:     dst[k] = float(src[k]) x (invLen x reqNorm)
//   cross product:            c0 = a1 b2 - a2 b1, c1 = a2 b0 - a0 b2,
//                             c2 = a0 b1 - a1 b0 (each product rounded)
//
// Patches against image windows: the window of position (x, y) for a w x h
// patch has its top-left pixel at (x - w/2, y - h/2) (integer halves), as in
// the NCC searches: (x - 4, y - 4) for 8x8, (x - 8, y - 8) for 16x16.
// Pixels of a window that lie outside the image are those of the
// image mirrored at its edges without repeating the edge pixel
// (... c b | a b c d | c b ...), as OpenCV's default border; a single row
// or column mirrors onto itself. Every position therefore has a value,
// however far outside the image it lies.
//
// What each member computes where its entry leaves it open:
//   8x8 products: nNum positions (nX + k, nY) of rows imgW bytes apart, the
//     patch packed (8 rows of 8 bytes); an image without rows gives 0s.
//   11x12 product: one position (iX, iY), the patch packed as 11 rows of 12
//     bytes (each row four-byte aligned when the patch is), written to
//     dotProducts[0].
//   Sums of absolute differences: one uint16 per pixel of the image (at
//     most 64 x 255, or 256 x 255 for 16x16); output rows advance by whole
//     elements. The internal block forms compare two N x N blocks.
//   Distances: a null vector in a list gets NaN (there is no distance).
//   Normalisation: 36 floats per vector, packed; stopBuild (optional) is a
//     cancellation flag read before each vector; result 0 all written, 1
//     stopped.
//   Cross product: N triples a[3i..3i+2] x b[3i..3i+2]; a null a, b or c is
//     refused with NORLAK_EBADPARAM and nothing written.
#pragma once

#include "common/norlakRemoteApi.h"
#include "cpu/norlakMatrixSums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace nrk::dot {

// ---- The float summation order ---------------------------------------------------

// The pairs and the last single term after the groups of four, onto s.
template <class Term>
inline float finishTail(float s, uint32_t n, Term p)
{
    const uint32_t q = n / 4 * 4;
    if (n % 4 >= 2) s = s + (p(q) + p(q + 1));
    if (n % 2) s = s + p(n - 1);
    return s;
}

// From the folded lanes m (after the 16-term groups, which end at k):
// the groups of four, the lanes joined, then the tail.
template <class Term>
inline float finishLanes(float m[4], uint32_t k, uint32_t n, Term p)
{
    for (const uint32_t q = n / 4 * 4; k < q; ++k) m[k % 4] = m[k % 4] + p(k);
    return finishTail((m[0] + m[1]) + (m[2] + m[3]), n, p);
}

template <class Term>
inline float orderedSumC(uint32_t n, Term p)
{
    float l[16] = {};
    const uint32_t q16 = n / 16 * 16;
    for (uint32_t k = 0; k < q16; ++k) l[k % 16] = l[k % 16] + p(k);
    float m[4];
    for (int j = 0; j < 4; ++j) m[j] = (l[j] + l[j + 4]) + (l[j + 8] + l[j + 12]);
    return finishLanes(m, q16, n, p);
}

template <class T>
inline float scaled(T v, float s)
{
    return static_cast<float>(v) * s;
}

inline float squared(float t) { return t * t; }

// ---- General-length 8-bit products ------------------------------------------------

// The exact sum of a[k] x b[k], k < n, saturated to the result's range,
// returned in its 32 bits. Every block holds at most 65536 products, whose
// 32-bit kernel sum is exact; a total that fits is the block sums' total.
template <class K, class T>
inline uint32_t saturatedDot(const T* a, const T* b, uint32_t n)
{
    constexpr uint32_t kBlock = 65536;
    using R = std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>;
    int64_t s = 0;
    for (uint32_t k = 0; k < n;) {
        const uint32_t m = std::min(n - k, kBlock);
        const uint32_t d = K::dot(a + k, b + k, m);
        s += std::is_signed_v<T> ? int64_t{static_cast<int32_t>(d)} : int64_t{d};
        k += m;
    }
    const int64_t lo = std::numeric_limits<R>::min(), hi = std::numeric_limits<R>::max();
    return static_cast<uint32_t>(static_cast<R>(std::clamp(s, lo, hi)));
}

// ---- Mirrored border -----------------------------------------------------------

// Index of coordinate p in a line of len pixels mirrored at both ends
// without repeating the edge pixel; the pattern repeats every 2 (len - 1).
inline int64_t mirror(int64_t p, int64_t len)
{
    if (len <= 1) return 0;
    const int64_t period = 2 * (len - 1);
    int64_t m = p % period;
    if (m < 0) m += period;
    return m < len ? m : period - m;
}

// ---- Window bodies ------------------------------------------------------------------

struct MulAdd {
    uint32_t operator()(uint32_t s, uint8_t p, uint8_t v) const { return s + uint32_t{p} * v; }
};
struct AbsDiffAdd {
    uint32_t operator()(uint32_t s, uint8_t p, uint8_t v) const { return s + uint32_t(p > v ? p - v : v - p); }
};

// The w x h patch (rows ps bytes apart) against the window at win (rows
// stride bytes apart), which lies inside the image.
template <class Op>
inline uint32_t windowDirect(const uint8_t* patch, size_t ps, uint32_t w, uint32_t h, const uint8_t* win,
                             size_t stride, Op op)
{
    uint32_t s = 0;
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) s = op(s, patch[r * ps + c], win[r * stride + c]);
    return s;
}

// The same for a window at (x0, y0) that may leave the width x height image
// (height at least 1); w is at most 16.
template <class Op>
inline uint32_t windowMirrored(const uint8_t* patch, size_t ps, uint32_t w, uint32_t h, const uint8_t* img,
                               uint32_t width, uint32_t height, size_t stride, int64_t x0, int64_t y0, Op op)
{
    size_t cols[16];
    for (uint32_t c = 0; c < w; ++c) cols[c] = static_cast<size_t>(mirror(x0 + c, width));
    uint32_t s = 0;
    for (uint32_t r = 0; r < h; ++r) {
        const uint8_t* row = img + static_cast<size_t>(mirror(y0 + r, height)) * stride;
        for (uint32_t c = 0; c < w; ++c) s = op(s, patch[r * ps + c], row[cols[c]]);
    }
    return s;
}

// The positions first .. first + count - 1 (one row) whose windows of
// width w lie inside columns 0 .. width - 1: indices [begin, end).
struct Run {
    uint32_t begin = 0, end = 0;
};
inline Run insideRun(int64_t first, uint64_t count, uint32_t w, uint32_t width)
{
    const int64_t lo = w / 2, hi = int64_t{width} - w + w / 2;
    const int64_t b = std::max<int64_t>(lo - first, 0);
    const int64_t e = std::min<int64_t>(hi - first + 1, static_cast<int64_t>(count));
    if (hi < lo || e <= b) return {};
    return {static_cast<uint32_t>(b), static_cast<uint32_t>(e)};
}

// ---- Scalar kernels: the C members, and the tails of the NEON ones -------------

struct ScalarKernels {
    template <class T>
    static uint32_t dot(const T* a, const T* b, uint32_t n)
    {
        return nrk::matrix::dotBytesFrom(a, b, 0, n);
    }
    template <class T>
    static void dot4(const T* a, const T* const b[4], uint32_t n, uint32_t out[4])
    {
        for (int i = 0; i < 4; ++i) out[i] = dot(a, b[i], n);
    }
    template <class T>
    static void scale4(const uint32_t dots[4], float invA, const float* invB, float* out)
    {
        for (int i = 0; i < 4; ++i) {
            const float d = std::is_signed_v<T> ? static_cast<float>(static_cast<int32_t>(dots[i]))
                                                : static_cast<float>(dots[i]);
            out[i] = (d * invA) * invB[i];
        }
    }
    static float dotF32(const float* a, const float* b, uint32_t n)
    {
        return orderedSumC(n, [=](uint32_t k) { return a[k] * b[k]; });
    }
    template <class T>
    static void scaleVector(const T* a, float s, uint32_t n, float* out)
    {
        for (uint32_t k = 0; k < n; ++k) out[k] = scaled(a[k], s);
    }
    template <class T>
    static float ssd(const T* a, float ia, const T* b, float ib, uint32_t n)
    {
        return orderedSumC(n, [=](uint32_t k) { return squared(scaled(a[k], ia) - scaled(b[k], ib)); });
    }
    template <class T>
    static float ssdPrescaled(const float* aS, const T* b, float ib, uint32_t n)
    {
        return orderedSumC(n, [=](uint32_t k) { return squared(aS[k] - scaled(b[k], ib)); });
    }
    static void dot8x8Row(const uint8_t* patch, const uint8_t* win, size_t stride, uint32_t count, int32_t* out)
    {
        for (uint32_t j = 0; j < count; ++j)
            out[j] = static_cast<int32_t>(windowDirect(patch, 8, 8, 8, win + j, stride, MulAdd{}));
    }
    static uint32_t dot11x12(const uint8_t* patch, const uint8_t* win, size_t stride)
    {
        return windowDirect(patch, 12, 12, 11, win, stride, MulAdd{});
    }
    template <uint32_t N>
    static uint16_t sad(const uint8_t* a, size_t as, const uint8_t* b, size_t bs)
    {
        return static_cast<uint16_t>(windowDirect(a, as, N, N, b, bs, AbsDiffAdd{}));
    }
    template <uint32_t N>
    static void sadRow(const uint8_t* patch, size_t ps, const uint8_t* win, size_t stride, uint32_t count,
                       uint16_t* out)
    {
        for (uint32_t j = 0; j < count; ++j) out[j] = sad<N>(patch, ps, win + j, stride);
    }
    // Each triple is read whole before it is written, so c may be a or b.
    static void cross(const float* a, const float* b, float* c, size_t from, size_t n)
    {
        for (size_t i = from; i < n; ++i) {
            const float a0 = a[3 * i], a1 = a[3 * i + 1], a2 = a[3 * i + 2];
            const float b0 = b[3 * i], b1 = b[3 * i + 1], b2 = b[3 * i + 2];
            c[3 * i] = a1 * b2 - a2 * b1;
            c[3 * i + 1] = a2 * b0 - a0 * b2;
            c[3 * i + 2] = a0 * b1 - a1 * b0;
        }
    }
};

// ---- Member frames ---------------------------------------------------------------

template <class K, class T, class R, uint32_t N>
inline void dot4(const T* A, const T* B, const T* C, const T* D, const T* E, R* out)
{
    const T* b[4] = {B, C, D, E};
    uint32_t r[4];
    K::dot4(A, b, N, r);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<R>(r[i]);
}

template <class K, class T, uint32_t N>
inline void dotNorm4(const T* A, float invA, const T* B0, const T* B1, const T* B2, const T* B3, const float* invB,
                     float* out)
{
    const T* b[4] = {B0, B1, B2, B3};
    uint32_t r[4];
    K::dot4(A, b, N, r);
    K::template scale4<T>(r, invA, invB, out);
}

// nNum products of the 8x8 patch along row nY from column nX on. An image
// without rows has no pixel to mirror: every product is 0.
template <class K>
inline void dot8x8(const uint8_t* ptch, const uint8_t* img, uint16_t imgW, uint16_t imgH, int32_t nX, int32_t nY,
                   uint32_t nNum, int32_t* out)
{
    if (imgH == 0) {
        std::fill(out, out + nNum, 0);
        return;
    }
    const int64_t y0 = int64_t{nY} - 4;
    Run run;
    if (y0 >= 0 && y0 + 8 <= imgH) run = insideRun(nX, nNum, 8, imgW);
    auto mirrored = [&](uint32_t k) {
        return static_cast<int32_t>(
            windowMirrored(ptch, 8, 8, 8, img, imgW, imgH, imgW, int64_t{nX} + k - 4, y0, MulAdd{}));
    };
    for (uint32_t k = 0; k < run.begin; ++k) out[k] = mirrored(k);
    if (run.end > run.begin)
        K::dot8x8Row(ptch, img + static_cast<size_t>(y0) * imgW + static_cast<size_t>(int64_t{nX} + run.begin - 4),
                     imgW, run.end - run.begin, out + run.begin);
    for (uint32_t k = std::max(run.begin, run.end); k < nNum; ++k) out[k] = mirrored(k);
}

// One product: the patch of 11 rows of 12 bytes (packed) against the window
// centred at (iX, iY), top-left (iX - 6, iY - 5).
template <class K>
inline void dot11x12(const uint8_t* ptch, const uint8_t* img, uint16_t imgW, uint16_t imgH, int32_t iX, int32_t iY,
                     int32_t* out)
{
    if (imgH == 0) {
        out[0] = 0;
        return;
    }
    const int64_t x0 = int64_t{iX} - 6, y0 = int64_t{iY} - 5;
    if (x0 >= 0 && x0 + 12 <= imgW && y0 >= 0 && y0 + 11 <= imgH)
        out[0] = static_cast<int32_t>(K::dot11x12(ptch, img + static_cast<size_t>(y0) * imgW + x0, imgW));
    else
        out[0] = static_cast<int32_t>(windowMirrored(ptch, 12, 12, 11, img, imgW, imgH, imgW, x0, y0, MulAdd{}));
}

// The sum of absolute differences of the N x N patch and the window of
// every pixel; output rows advance by whole elements.
template <class K, uint32_t N>
inline void sadMap(const uint8_t* patch, uint32_t ps, const uint8_t* src, uint32_t width, uint32_t height,
                   uint32_t stride, uint16_t* dst, uint32_t dstStride)
{
    for (uint32_t y = 0; y < height; ++y) {
        uint16_t* out = dst + size_t{y} * (dstStride / 2);
        const int64_t y0 = int64_t{y} - N / 2;
        Run run;
        if (y0 >= 0 && y0 + N <= height) run = insideRun(0, width, N, width);
        auto mirrored = [&](uint32_t x) {
            return static_cast<uint16_t>(
                windowMirrored(patch, ps, N, N, src, width, height, stride, int64_t{x} - N / 2, y0, AbsDiffAdd{}));
        };
        for (uint32_t x = 0; x < run.begin; ++x) out[x] = mirrored(x);
        if (run.end > run.begin)
            K::template sadRow<N>(patch, ps, src + static_cast<size_t>(y0) * stride + (run.begin - N / 2), stride,
                                  run.end - run.begin, out + run.begin);
        for (uint32_t x = std::max(run.begin, run.end); x < width; ++x) out[x] = mirrored(x);
    }
}

// A vector missing from a list has no distance: NaN.
template <class K, class T>
inline void ssdList(const T* a, float ia, uint32_t n, const T* const* b, const float* ib, uint32_t numB, float* out)
{
    for (uint32_t k = 0; k < numB; ++k)
        out[k] = b[k] ? K::ssd(a, ia, b[k], ib[k], n) : std::numeric_limits<float>::quiet_NaN();
}

// The 36-element forms scale A once; the terms are the same values.
template <class K>
inline void ssd36(const int8_t* A, float ia, const int8_t* const* b, const float* ib, uint32_t numB, float* out)
{
    float aS[36];
    K::scaleVector(A, ia, 36, aS);
    for (uint32_t k = 0; k < numB; ++k)
        out[k] = b[k] ? K::ssdPrescaled(aS, b[k], ib[k], 36) : std::numeric_limits<float>::quiet_NaN();
}

// stopBuild, when given, is a cancellation flag another thread may raise:
// it is read before each vector. 0: all vectors written; 1: stopped, the
// vectors before the stop written and the others untouched.
template <class K>
inline int32_t normalize36(const int8_t* src, uint32_t srcStride, const float* invLen, uint32_t numVecs,
                           float reqNorm, float* dst, int32_t* stopBuild)
{
    for (uint32_t v = 0; v < numVecs; ++v) {
        if (stopBuild && __atomic_load_n(stopBuild, __ATOMIC_RELAXED) != 0) return 1;
        K::scaleVector(src + size_t{v} * srcStride, invLen[v] * reqNorm, 36, dst + size_t{v} * 36);
    }
    return 0;
}

template <class K>
inline nrkStatus cross(const float* a, const float* b, float* c, uint32_t n)
{
    if (!a || !b || !c) return NORLAK_EBADPARAM;
    K::cross(a, b, c, 0, n);
    return NORLAK_SUCCESS;
}

} // namespace nrk::dot

// Defines the table and internal members of suffix S over the kernels K.
#define NRK_DOT_FIXED(S, K, n) \
    int32_t nrkDotProduct##n##x1s8##S(const int8_t* a, const int8_t* b) \
    { \
        return static_cast<int32_t>(K::dot(a, b, n)); \
    } \
    void nrkDotProduct##n##x4s8##S(const int8_t* A, const int8_t* B, const int8_t* C, const int8_t* D, \
                                   const int8_t* E, int32_t* out) \
    { \
        nrk::dot::dot4<K, int8_t, int32_t, n>(A, B, C, D, E, out); \
    } \
    void nrkDotProduct##n##x4u8##S(const uint8_t* A, const uint8_t* B, const uint8_t* C, const uint8_t* D, \
                                   const uint8_t* E, uint32_t* out) \
    { \
        nrk::dot::dot4<K, uint8_t, uint32_t, n>(A, B, C, D, E, out); \
    } \
    void nrkDotProductNorm##n##x4s8##S(const int8_t* A, float invA, const int8_t* B0, const int8_t* B1, \
                                       const int8_t* B2, const int8_t* B3, float* invB, float* out) \
    { \
        nrk::dot::dotNorm4<K, int8_t, n>(A, invA, B0, B1, B2, B3, invB, out); \
    } \
    void nrkDotProductNorm##n##x4u8##S(const uint8_t* A, float invA, const uint8_t* B0, const uint8_t* B1, \
                                       const uint8_t* B2, const uint8_t* B3, float* invB, float* out) \
    { \
        nrk::dot::dotNorm4<K, uint8_t, n>(A, invA, B0, B1, B2, B3, invB, out); \
    }

#define NRK_DOT_MEMBERS(S, K) \
    NRK_DOT_FIXED(S, K, 36) \
    NRK_DOT_FIXED(S, K, 64) \
    NRK_DOT_FIXED(S, K, 128) \
    int32_t nrkDotProduct36x1u8##S(const uint8_t* a, const uint8_t* b) \
    { \
        return static_cast<int32_t>(K::dot(a, b, 36)); \
    } \
    uint32_t nrkDotProduct64x1u8##S(const uint8_t* a, const uint8_t* b) { return K::dot(a, b, 64); } \
    uint32_t nrkDotProduct128x1u8##S(const uint8_t* a, const uint8_t* b) { return K::dot(a, b, 128); } \
    int32_t nrkDotProducts8##S(const int8_t* a, const int8_t* b, uint32_t n) \
    { \
        return static_cast<int32_t>(nrk::dot::saturatedDot<K>(a, b, n)); \
    } \
    int32_t nrkDotProductu8##S(const uint8_t* a, const uint8_t* b, uint32_t n) \
    { \
        return static_cast<int32_t>(nrk::dot::saturatedDot<K>(a, b, n)); \
    } \
    float32_t nrkDotProductf32##S(const float32_t* a, const float32_t* b, uint32_t n) { return K::dotF32(a, b, n); } \
    void nrkDotProduct8x8u8##S(const uint8_t* ptch, const uint8_t* img, uint16_t imgW, uint16_t imgH, int32_t nX, \
                               int32_t nY, uint32_t nNum, int32_t* out) \
    { \
        nrk::dot::dot8x8<K>(ptch, img, imgW, imgH, nX, nY, nNum, out); \
    } \
    void nrkDotProduct11x12u8##S(const uint8_t* ptch, const uint8_t* img, uint16_t imgW, uint16_t imgH, int32_t iX, \
                                 int32_t iY, int32_t* out) \
    { \
        nrk::dot::dot11x12<K>(ptch, img, imgW, imgH, iX, iY, out); \
    } \
    nrkStatus nrkCrossProduct3x1f32##S(const float32_t* a, const float32_t* b, float32_t* c, uint32_t n) \
    { \
        return nrk::dot::cross<K>(a, b, c, n); \
    } \
    void nrkSumOfAbsoluteDiffs8x8u8_v2##S(const uint8_t* patch, uint32_t ps, const uint8_t* src, uint32_t w, \
                                          uint32_t h, uint32_t s, uint16_t* dst, uint32_t ds) \
    { \
        nrk::dot::sadMap<K, 8>(patch, ps, src, w, h, s, dst, ds); \
    } \
    void nrkSumOfAbsoluteDiffs16x16u8##S(const uint8_t* patch, uint32_t ps, const uint8_t* src, uint32_t w, \
                                         uint32_t h, uint32_t s, uint16_t* dst, uint32_t ds) \
    { \
        nrk::dot::sadMap<K, 16>(patch, ps, src, w, h, s, dst, ds); \
    } \
    uint16_t nrkSumOfAbsoluteDiff8x8u8##S(const uint8_t* a, uint32_t as, const uint8_t* b, uint32_t bs) \
    { \
        return K::template sad<8>(a, as, b, bs); \
    } \
    uint16_t nrkSumOfAbsoluteDiff16x16u8##S(const uint8_t* a, uint32_t as, const uint8_t* b, uint32_t bs) \
    { \
        return K::template sad<16>(a, as, b, bs); \
    } \
    void nrkSumOfSquaredDiffs36x4s8##S(const int8_t* A, float ia, const int8_t* B, const int8_t* C, const int8_t* D, \
                                       const int8_t* E, const float* ib, float* out) \
    { \
        const int8_t* b[4] = {B, C, D, E}; \
        nrk::dot::ssd36<K>(A, ia, b, ib, 4, out); \
    } \
    void nrkSumOfSquaredDiffs36xNs8##S(const int8_t* A, float ia, const int8_t* const* B, const float* ib, \
                                       uint32_t numB, float* out) \
    { \
        nrk::dot::ssd36<K>(A, ia, B, ib, numB, out); \
    } \
    void nrkSumOfSquaredDiffsu8##S(const uint8_t* a, float ia, uint32_t n, const uint8_t* const* b, const float* ib, \
                                   uint32_t numB, float* out) \
    { \
        nrk::dot::ssdList<K>(a, ia, n, b, ib, numB, out); \
    } \
    void nrkSumOfSquaredDiffss8##S(const int8_t* a, float ia, uint32_t n, const int8_t* const* b, const float* ib, \
                                   uint32_t numB, float* out) \
    { \
        nrk::dot::ssdList<K>(a, ia, n, b, ib, numB, out); \
    } \
    void nrkSumOfSquaredDiffsf32##S(const float* a, float ia, uint32_t n, const float* const* b, const float* ib, \
                                    uint32_t numB, float* out) \
    { \
        nrk::dot::ssdList<K>(a, ia, n, b, ib, numB, out); \
    } \
    int32_t nrkVecNormalize36s8f32##S(const int8_t* src, uint32_t srcStride, const float* invLen, uint32_t numVecs, \
                                      float reqNorm, float* dst, int32_t* stopBuild) \
    { \
        return nrk::dot::normalize36<K>(src, srcStride, invLen, numVecs, reqNorm, dst, stopBuild); \
    }
