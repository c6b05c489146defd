// One-level Haar and LeGall 5/3 wavelets: the line kernels of both kinds
// (declared here, defined in norlakPrimTransformC.cpp and
// norlakPrimTransformV.cpp), the scalar loops they share, and the eight
// two-pass drivers, written once over a set of kernels.
//
// Scaling is orthonormal-like: the low band carries sqrt(2) times the mean,
// the high band 1/sqrt(2) times the difference, so the inverse filters use
// the forward constants. Every product and sum fits 32 bits for any int16 or
// uint8 input (the largest, (2 * 32768) * 23170, is below 2^31); an int16
// result, the intermediate of a two-pass driver included, saturates to
// -32768..32767 (the 5/3 pair is the linear filter pair, which no wrap
// would keep invertible), a uint8 result is clamped.
//
// Line layouts (n samples; ceil(n/2) low, floor(n/2) high coefficients):
// - forward: low k at element k * inc, high k at (ceil(n/2) + k) * inc;
// - inverse input: interleaved, y[2k] low k, y[2k+1] high k; output sample
//   2k at element k * inc and 2k+1 at k * inc + ceil(inc/2);
// - 5/3 lines are guarded: the buffer holds two guard samples, the n
//   samples and two more; the kernels fill the guards by whole-sample
//   symmetric extension. Multi-line 5/3 kernels take line j at element
//   j * (n + 4) of the buffer.
// Increments and strides are size_t: a pair increment of twice a row
// stride does not fit 32 bits.
#pragma once

#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- Line kernels ----------------------------------------------------------
// Four-line forms: line j is read at j * stride bytes (uint8 rows), at
// (stride & ~1) bytes (int16 rows), or, for the inverse int16 Haar, at j * n
// elements, and written at output element offset +j.
#define NRK_WAVELET_KERNELS(X, S) \
    X NRK_INTERNAL_API void inrk_dwt_haar_uint8_randomwrite##S(int16_t* pOutputLowpass, const uint8_t* pInput, \
                                                                uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_dwt_haar_uint8_randomwrite_4lines##S( \
        int16_t* pOutputLowpass, const uint8_t* pInput, uint32_t length, size_t outputIncrement, size_t stride); \
    X NRK_INTERNAL_API void inrk_dwt_haar_int16_seqwrite##S(int16_t* pOutputLowpass, const int16_t* pInput, \
                                                             uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void dwt_haar_int16_randomwrite##S(int16_t* pOutputLowpass, const int16_t* pInput, \
                                                           uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void dwt_haar_int16_randomwrite_4lines##S( \
        int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, size_t outputIncrement, size_t stride); \
    X NRK_INTERNAL_API void inrk_dwt_53tab_int16_randomwrite##S(int16_t* pOutputLowpass, int16_t* pInput, \
                                                                 uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_dwt_53tab_int16_randomwrite_2lines##S(int16_t* pOutputLowpass, int16_t* pInput, \
                                                                        uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_wavelet_transform_inverse_1d_int16##S(int16_t* pOutputLowpass, int16_t* pInput, \
                                                                        uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_wavelet_transform_inverse_1d_int16_2lines##S( \
        int16_t* pOutputLowpass, int16_t* pInput, uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_wavelet_transform_inverse_1d_int16_haar##S( \
        int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_wavelet_transform_inverse_1d_int16_haar_4lines##S( \
        int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void inrk_wavelet_transform_inverse_1d_uint8_haar##S(uint8_t* pOutputLowpass, \
                                                                             const int16_t* pInput, uint32_t length); \
    X NRK_INTERNAL_API void idwt_haar_uint8_randomwrite##S(uint8_t* pOutputLowpass, const int16_t* pInput, \
                                                            uint32_t length, size_t outputIncrement); \
    X NRK_INTERNAL_API void idwt_haar_uint8_randomwrite_4lines##S( \
        uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length, size_t outputIncrement, size_t stride);

NRK_WAVELET_KERNELS(, )
NRK_WAVELET_KERNELS(, V)

// Portable int16 forward Haar for lines whose results fit int16 (the second
// pass of an 8-bit image): the saturating kernels' results without the clamp.
NRK_INTERNAL_API void inrk_dwt_haar_int16_seqwriteFit(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                                      size_t outputIncrement);
NRK_INTERNAL_API void dwt_haar_int16_randomwriteFit(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                                    size_t outputIncrement);
NRK_INTERNAL_API void dwt_haar_int16_randomwrite_4linesFit(int16_t* pOutputLowpass, const int16_t* pInput,
                                                           uint32_t length, size_t outputIncrement, size_t stride);

namespace nrk::wavelet {

// ---- Filters ---------------------------------------------------------------
// Q15 1/sqrt(2) and sqrt(2); Q14 sqrt(2) x 2/8, 6/8, 1/8; Q15 1/(2 sqrt(2)).
inline constexpr int32_t kInvSqrt2 = 23170, kSqrt2 = 46340;
inline constexpr int32_t kLp1 = 5793, kLp0 = 17378, kLp2 = 2896, kHp1 = 11585;

inline int32_t haarLow(int32_t a, int32_t b) { return ((a + b) * kInvSqrt2 + 0x4000) >> 15; }
inline int32_t haarHigh(int32_t a, int32_t b) { return ((a - b) * kInvSqrt2 + 0x4000) >> 15; }
// The lone last sample of an odd line: forward scales it by sqrt(2) like
// any low coefficient, the inverse by 1/sqrt(2), so a line returns to itself.
inline int32_t loneForward(int32_t x) { return (x * kSqrt2 + 0x4000) >> 15; }
inline int32_t loneInverse(int32_t y) { return (y * kInvSqrt2 + 0x4000) >> 15; }

// 5/3 analysis low-pass (also the odd synthesis sample) centred on c, and
// high-pass (also the even synthesis sample) centred on c.
inline int32_t lowPass53(int32_t m2, int32_t m1, int32_t c, int32_t p1, int32_t p2)
{
    return ((m1 + p1) * kLp1 + c * kLp0 - (m2 + p2) * kLp2 + 8192) >> 14;
}
inline int32_t highPass53(int32_t m1, int32_t c, int32_t p1)
{
    return (c * kInvSqrt2 - (m1 + p1) * kHp1 + 0x4000) >> 15;
}

inline int16_t sat16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }
// A value known to lie in -32768..32767: sat16's result, with no clamp for
// the compiler to vectorise.
inline int16_t fitting16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }
inline uint8_t clampU8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline size_t lowCount(uint32_t n) { return (static_cast<size_t>(n) + 1) / 2; }
inline size_t pairHalf(size_t inc) { return (inc + 1) / 2; }

// Whole-sample symmetric extension of a guarded line (x = buffer + 2): the
// guards x[-2], x[-1], x[n], x[n+1], each folded until it names a sample.
inline size_t reflect(ptrdiff_t i, size_t n)
{
    if (n == 1) return 0;
    for (;;) {
        if (i < 0) i = -i;
        if (i >= static_cast<ptrdiff_t>(n)) i = 2 * static_cast<ptrdiff_t>(n - 1) - i;
        if (i >= 0 && i < static_cast<ptrdiff_t>(n)) return static_cast<size_t>(i);
    }
}
inline void fillGuards(int16_t* x, uint32_t n)
{
    if (n == 0) return;
    x[-2] = x[reflect(-2, n)];
    x[-1] = x[reflect(-1, n)];
    x[n] = x[reflect(n, n)];
    x[n + 1] = x[reflect(static_cast<ptrdiff_t>(n) + 1, n)];
}

// ---- Scalar line bodies: the C kernels, and the NEON kernels' remainders --
// Each starts at coefficient (or pair) k0.

template <class In, class Store = int16_t (*)(int32_t)>
inline void haarForwardFrom(int16_t* out, const In* x, uint32_t n, size_t inc, size_t k0, Store store = sat16)
{
    const size_t pairs = n / 2, lows = lowCount(n);
    for (size_t k = k0; k < pairs; ++k) {
        out[k * inc] = store(haarLow(x[2 * k], x[2 * k + 1]));
        out[(lows + k) * inc] = store(haarHigh(x[2 * k], x[2 * k + 1]));
    }
    if ((n & 1) && k0 <= pairs) out[pairs * inc] = store(loneForward(x[n - 1]));
}

// x points at the first sample, guards filled.
inline void forward53From(int16_t* out, const int16_t* x, uint32_t n, size_t inc, size_t k0)
{
    const size_t pairs = n / 2, lows = lowCount(n);
    // Signed sample indices: the first pair reads the guards before x.
    for (size_t k = k0; k < lows; ++k) {
        const ptrdiff_t j = 2 * static_cast<ptrdiff_t>(k);
        out[k * inc] = sat16(lowPass53(x[j - 2], x[j - 1], x[j], x[j + 1], x[j + 2]));
    }
    for (size_t k = k0; k < pairs; ++k)
        out[(lows + k) * inc] = sat16(highPass53(x[2 * k], x[2 * k + 1], x[2 * k + 2]));
}

// y points at the first interleaved value, guards filled. A line of one
// value has no high band: its sample is the low coefficient over sqrt(2).
inline void inverse53From(int16_t* out, const int16_t* y, uint32_t n, size_t inc, size_t k0)
{
    const size_t pairs = n / 2, half = pairHalf(inc);
    if (n == 1) {
        if (k0 == 0) out[0] = sat16(loneInverse(y[0]));
        return;
    }
    for (size_t k = k0; k < pairs; ++k) {
        const ptrdiff_t j = 2 * static_cast<ptrdiff_t>(k);
        out[k * inc] = sat16(highPass53(y[j - 1], y[j], y[j + 1]));
        out[k * inc + half] = sat16(lowPass53(y[j - 1], y[j], y[j + 1], y[j + 2], y[j + 3]));
    }
    if ((n & 1) && k0 <= pairs) out[pairs * inc] = sat16(highPass53(y[n - 2], y[n - 1], y[n]));
}

template <class Out, class Store>
inline void haarInverseFrom(Out* out, const int16_t* y, uint32_t n, size_t inc, size_t k0, Store store)
{
    const size_t pairs = n / 2, half = pairHalf(inc);
    for (size_t k = k0; k < pairs; ++k) {
        out[k * inc] = store(haarLow(y[2 * k], y[2 * k + 1]));
        out[k * inc + half] = store(haarHigh(y[2 * k], y[2 * k + 1]));
    }
    if ((n & 1) && k0 <= pairs) out[pairs * inc] = store(loneInverse(y[n - 1]));
}

// destination[2i] = first[i], destination[2i+1] = second[i], i0 <= i < count.
inline void interleaveFrom(const int16_t* first, const int16_t* second, size_t count, int16_t* destination, size_t i0)
{
    for (size_t i = i0; i < count; ++i) {
        destination[2 * i] = first[i];
        destination[2 * i + 1] = second[i];
    }
}

// ---- Drivers ---------------------------------------------------------------

// The kernels one driver family calls (the C set or the NEON set).
struct Kernels {
    decltype(&inrk_dwt_haar_uint8_randomwrite) haarU8;
    decltype(&inrk_dwt_haar_uint8_randomwrite_4lines) haarU8x4;
    // The int16 forward Haar runs only on the first pass of an 8-bit image
    // (|v| <= 361), whose results fit int16 (|v| <= 511): the portable set
    // takes the kernels without the clamp, the NEON set its saturating ones,
    // whose narrowing saturates at no cost.
    decltype(&inrk_dwt_haar_int16_seqwrite) haarSeq;
    decltype(&dwt_haar_int16_randomwrite) haarS16;
    decltype(&dwt_haar_int16_randomwrite_4lines) haarS16x4;
    decltype(&inrk_dwt_53tab_int16_randomwrite) fwd53;
    decltype(&inrk_dwt_53tab_int16_randomwrite_2lines) fwd53x2;
    decltype(&inrk_wavelet_transform_inverse_1d_int16) inv53;
    decltype(&inrk_wavelet_transform_inverse_1d_int16_2lines) inv53x2;
    decltype(&inrk_wavelet_transform_inverse_1d_int16_haar) invHaar;
    decltype(&inrk_wavelet_transform_inverse_1d_int16_haar_4lines) invHaarx4;
    decltype(&inrk_wavelet_transform_inverse_1d_uint8_haar) invHaarU8Line;
    decltype(&idwt_haar_uint8_randomwrite) invHaarU8;
    decltype(&idwt_haar_uint8_randomwrite_4lines) invHaarU8x4;
    // Scratch refusals: the portable drivers log them in the portable
    // module's words; the NEON drivers leave them to the entry frame's
    // record.
    bool logMissingScratch;
};

// Scratch buffers of one call, released on every path. A request whose size
// does not fit the service's 32-bit count is missing memory.
class Scratch {
  public:
    explicit Scratch(const Kernels& k) : kernels_(k) {}
    ~Scratch()
    {
        for (void* p : held_)
            if (p) loadRelaxed(nrkReleaseScratchBuffer_)(p);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // line: where the portable module reports the buffer.
    template <class T>
    T* get(uint64_t bytes, int line, const char* name)
    {
        void* p = obtainScratch(bytes);
        if (!p && kernels_.logMissingScratch)
            logFormat(kLogError, kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakPrimTransformC", line, name);
        held_[count_++] = p;
        return static_cast<T*>(p);
    }

  private:
    const Kernels& kernels_;
    void* held_[2] = {nullptr, nullptr};
    int count_ = 0;
};

// Source rows and destinations as the drivers see them: int16 rows are a
// whole number of elements apart (the stride rounded down to even bytes).
inline size_t elements(uint32_t strideBytes) { return strideBytes / 2; }

// Copies n int16 samples behind the two leading guards of a line buffer.
inline void toGuardedLine(int16_t* line, const int16_t* row, uint32_t n)
{
    std::memcpy(line + 2, row, static_cast<size_t>(n) * sizeof(int16_t));
}

// Interleaves a coefficient line (ceil(n/2) low, then floor(n/2) high) into
// y through interleaves16_ (read on each use); the odd line's last low
// coefficient follows. Nothing past the line's n values is read.
inline void interleaveLine(const int16_t* row, uint32_t n, int16_t* y)
{
    const size_t lows = lowCount(n);
    NRK_HELPER_CALL(interleaves16_)(row, row + lows, n / 2, y);
    if (n & 1) y[n - 1] = row[lows - 1];
}

// The eight drivers. Zero strides are the packed rows; the entries have
// checked pointers, sizes and stride minimums. Where a pass has a
// multi-line kernel it takes full groups first and the rest one line at a
// time; the results are those of the single-line kernels. A missing
// scratch buffer leaves the destination unwritten.

inline uint64_t maxSide(uint32_t w, uint32_t h) { return std::max(w, h); }
// Two guarded int16 lines, and four plain ones.
inline uint64_t guardedLineBytes(uint32_t w, uint32_t h) { return (maxSide(w, h) + 4) * 4; }
inline uint64_t fourLineBytes(uint32_t w, uint32_t h) { return maxSide(w, h) * 8; }

// Passes: `count` lines of n values, line i at rows + i * rowStep, each
// transformed down column i of out (increment inc, a pair increment for
// the inverse kernels). line is the line buffer.
inline void forward53Lines(const Kernels& K, int16_t* line, const int16_t* rows, size_t rowStep, size_t count,
                           uint32_t n, int16_t* out, size_t inc)
{
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        toGuardedLine(line, rows + i * rowStep, n);
        toGuardedLine(line + n + 4, rows + (i + 1) * rowStep, n);
        K.fwd53x2(out + i, line, n, inc);
    }
    for (; i < count; ++i) {
        toGuardedLine(line, rows + i * rowStep, n);
        K.fwd53(out + i, line, n, inc);
    }
}

inline void inverse53Lines(const Kernels& K, int16_t* line, const int16_t* rows, size_t rowStep, size_t count,
                           uint32_t n, int16_t* out, size_t inc)
{
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        interleaveLine(rows + i * rowStep, n, line + 2);
        interleaveLine(rows + (i + 1) * rowStep, n, line + n + 4 + 2);
        K.inv53x2(out + i, line, n, inc);
    }
    for (; i < count; ++i) {
        interleaveLine(rows + i * rowStep, n, line + 2);
        K.inv53(out + i, line, n, inc);
    }
}

// The int16 inverse Haar pass; the four interleaved lines lie n apart.
inline void inverseHaarLines(const Kernels& K, int16_t* line, const int16_t* rows, size_t rowStep, size_t count,
                             uint32_t n, int16_t* out, size_t inc)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        for (size_t j = 0; j < 4; ++j) interleaveLine(rows + (i + j) * rowStep, n, line + j * n);
        K.invHaarx4(out + i, line, n, inc);
    }
    for (; i < count; ++i) {
        interleaveLine(rows + i * rowStep, n, line);
        K.invHaar(out + i, line, n, inc);
    }
}

// Forward Haar, transposed: W rows of H coefficients.
inline void haarTransposeForward(const Kernels& K, const uint8_t* src, uint32_t W, uint32_t H, uint32_t srcStride,
                                 int16_t* dst, uint32_t dstStride)
{
    const size_t ss = srcStride ? srcStride : W, S = elements(dstStride ? dstStride : 2 * H);
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(2 * uint64_t{H}, 2105, "pLineBuf");
    if (!line) return;
    size_t y = 0;
    for (; y + 4 <= H; y += 4) K.haarU8x4(dst + y, src + y * ss, W, S, ss);
    for (; y < H; ++y) K.haarU8(dst + y, src + y * ss, W, S);
    for (size_t k = 0; k < W; ++k) {
        std::memcpy(line, dst + k * S, size_t{H} * sizeof(int16_t));
        K.haarSeq(dst + k * S, line, H, 1);
    }
}

// Forward 5/3, transposed.
inline void transform53TransposeForward(const Kernels& K, const int16_t* src, uint32_t W, uint32_t H,
                                        uint32_t srcStride, int16_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * W), S = elements(dstStride ? dstStride : 2 * H);
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(guardedLineBytes(W, H), 2215, "pLineBuf");
    if (!line) return;
    forward53Lines(K, line, src, ss, H, W, dst, S);
    for (size_t k = 0; k < W; ++k) {
        toGuardedLine(line, dst + k * S, H);
        K.fwd53(dst + k * S, line, H, 1);
    }
}

// Inverse 5/3 of the transposed layout: srcHeight rows of srcWidth
// coefficients in, srcWidth rows of srcHeight samples out.
inline void transform53TransposeInverse(const Kernels& K, const int16_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, int16_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * srcWidth);
    const size_t S = elements(dstStride ? dstStride : 2 * srcHeight);
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(guardedLineBytes(srcWidth, srcHeight), 2327, "pLineBuf");
    if (!line) return;
    inverse53Lines(K, line, src, ss, srcHeight, srcWidth, dst, 2 * S);
    for (size_t j = 0; j < srcWidth; ++j) {
        interleaveLine(dst + j * S, srcHeight, line + 2);
        K.inv53(dst + j * S, line, srcHeight, 2);
    }
}

// Inverse Haar of the transposed layout into pixels. The intermediate
// holds srcWidth rows of srcHeight samples (the stride of the pixels has
// no bearing on it).
inline void haarTransposeInverse(const Kernels& K, const int16_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint8_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * srcWidth), D = dstStride ? dstStride : srcHeight;
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(fourLineBytes(srcWidth, srcHeight), 2449, "pLineBuf");
    if (!line) return;
    int16_t* inter = scratch.get<int16_t>(uint64_t{srcWidth} * srcHeight * 2, 2455, "pIntermediateBuf");
    if (!inter) return;
    inverseHaarLines(K, line, src, ss, srcHeight, srcWidth, inter, 2 * size_t{srcHeight});
    for (size_t j = 0; j < srcWidth; ++j) {
        interleaveLine(inter + j * srcHeight, srcHeight, line);
        K.invHaarU8Line(dst + j * D, line, srcHeight);
    }
}

// Forward Haar, natural quadrants; the intermediate holds W rows of H.
inline void haarForward(const Kernels& K, const uint8_t* src, uint32_t W, uint32_t H, uint32_t srcStride,
                        int16_t* dst, uint32_t dstStride)
{
    const size_t ss = srcStride ? srcStride : W, S = elements(dstStride ? dstStride : 2 * W);
    Scratch scratch(K);
    int16_t* inter = scratch.get<int16_t>(uint64_t{W} * H * 2, 2592, "pIntermediateBuf");
    if (!inter) return;
    size_t y = 0;
    for (; y + 4 <= H; y += 4) K.haarU8x4(inter + y, src + y * ss, W, H, ss);
    for (; y < H; ++y) K.haarU8(inter + y, src + y * ss, W, H);
    size_t k = 0;
    for (; k + 4 <= W; k += 4) K.haarS16x4(dst + k, inter + k * H, H, S, 2 * size_t{H});
    for (; k < W; ++k) K.haarS16(dst + k, inter + k * H, H, S);
}

// Forward 5/3, natural quadrants.
inline void transform53Forward(const Kernels& K, const int16_t* src, uint32_t W, uint32_t H, uint32_t srcStride,
                               int16_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * W), S = elements(dstStride ? dstStride : 2 * W);
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(guardedLineBytes(W, H), 2729, "pLineBuf");
    if (!line) return;
    int16_t* inter = scratch.get<int16_t>(uint64_t{W} * H * 2, 2735, "pIntermediateBuf");
    if (!inter) return;
    forward53Lines(K, line, src, ss, H, W, inter, H);
    forward53Lines(K, line, inter, H, W, H, dst, S);
}

// Inverse 5/3, natural quadrants.
inline void transform53Inverse(const Kernels& K, const int16_t* src, uint32_t W, uint32_t H, uint32_t srcStride,
                               int16_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * W), S = elements(dstStride ? dstStride : 2 * W);
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(guardedLineBytes(W, H), 2882, "pLineBuf");
    if (!line) return;
    int16_t* inter = scratch.get<int16_t>(uint64_t{W} * H * 2, 2888, "pIntermediateBuf");
    if (!inter) return;
    inverse53Lines(K, line, src, ss, H, W, inter, 2 * size_t{H});
    inverse53Lines(K, line, inter, H, W, H, dst, 2 * S);
}

// Inverse Haar, natural quadrants, into pixels.
inline void haarInverse(const Kernels& K, const int16_t* src, uint32_t W, uint32_t H, uint32_t srcStride,
                        uint8_t* dst, uint32_t dstStride)
{
    const size_t ss = elements(srcStride ? srcStride : 2 * W), D = dstStride ? dstStride : W;
    Scratch scratch(K);
    int16_t* line = scratch.get<int16_t>(fourLineBytes(W, H), 3044, "pLineBuf");
    if (!line) return;
    int16_t* inter = scratch.get<int16_t>(uint64_t{W} * H * 2, 3050, "pIntermediateBuf");
    if (!inter) return;
    inverseHaarLines(K, line, src, ss, H, W, inter, 2 * size_t{H});
    size_t k = 0;
    for (; k + 4 <= W; k += 4) {
        for (size_t j = 0; j < 4; ++j) interleaveLine(inter + (k + j) * H, H, line + j * H);
        K.invHaarU8x4(dst + k, line, H, 2 * D, 2 * size_t{H});
    }
    for (; k < W; ++k) {
        interleaveLine(inter + k * H, H, line);
        K.invHaarU8(dst + k, line, H, 2 * D);
    }
}

} // namespace nrk::wavelet

// The eight table members of one kind (suffix S) over its kernel set.
#define NRK_WAVELET_MEMBER(name, S, driver, Src, Dst, kernels) \
    void name##S(const Src* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, Dst* dst, \
                 uint32_t dstStride) \
    { \
        nrk::wavelet::driver(kernels, src, srcWidth, srcHeight, srcStride, dst, dstStride); \
    }
#define NRK_WAVELET_MEMBERS(S, kernels) \
    NRK_WAVELET_MEMBER(nrkDWTHaarTransposeu8, S, haarTransposeForward, uint8_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkDWT53TabTransposes16, S, transform53TransposeForward, int16_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkIDWT53TabTransposes16, S, transform53TransposeInverse, int16_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkIDWTHaarTransposes16, S, haarTransposeInverse, int16_t, uint8_t, kernels) \
    NRK_WAVELET_MEMBER(nrkDWTHaaru8, S, haarForward, uint8_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkDWT53Tabs16, S, transform53Forward, int16_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkIDWT53Tabs16, S, transform53Inverse, int16_t, int16_t, kernels) \
    NRK_WAVELET_MEMBER(nrkIDWTHaars16, S, haarInverse, int16_t, uint8_t, kernels)

// The kernel set of one kind, in the order of Kernels; F names the int16
// forward Haar kernels.
#define NRK_WAVELET_KERNEL_SET(S, F, logs) \
    nrk::wavelet::Kernels \
    { \
        inrk_dwt_haar_uint8_randomwrite##S, inrk_dwt_haar_uint8_randomwrite_4lines##S, \
            inrk_dwt_haar_int16_seqwrite##F, dwt_haar_int16_randomwrite##F, dwt_haar_int16_randomwrite_4lines##F, \
            inrk_dwt_53tab_int16_randomwrite##S, inrk_dwt_53tab_int16_randomwrite_2lines##S, \
            inrk_wavelet_transform_inverse_1d_int16##S, inrk_wavelet_transform_inverse_1d_int16_2lines##S, \
            inrk_wavelet_transform_inverse_1d_int16_haar##S, inrk_wavelet_transform_inverse_1d_int16_haar_4lines##S, \
            inrk_wavelet_transform_inverse_1d_uint8_haar##S, idwt_haar_uint8_randomwrite##S, \
            idwt_haar_uint8_randomwrite_4lines##S, logs \
    }
