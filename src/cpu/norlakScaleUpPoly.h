// Polyphase up-scaling (planar and interleaved two-channel): the filter
// table, the Q17 set-up, the scalar filter bodies and the walk over
// destination rows, shared by the portable members (cpu/norlakScaleUpPolyC)
// and the NEON members (tamsa/norlakScaleUpPolyV), which differ only in the
// row kernels they pass.
//
// Positions are Q17 (1.0 = 0x20000). A destination row (column) at
// accumulator a is filtered with the 4-tap cubic of row
// ((a >> 12) + ((a >> 11) & 1)) & 31 over the four elements n .. n+3 of the
// edge-extended source, n = ((a >> 11) + 1) >> 6: the position rounded to
// 1/32 of a pixel, the carry moved into the index. Element k of an
// extended line is source pixel (line) k - 2, clamped to the image. The
// interleaved vertical phase is sited for chroma, about half a line above
// the planar one (equal heights filter between lines rather than copy), and
// starts below zero for enlargements beyond about 3; a negative
// accumulator takes element (a >> 17) + 1, which places those top rows one
// line lower than the accumulator says (their filter row stays the
// accumulator's fraction).
//
// Exactness. Each pass rounds s = w0*p0 + w1*p1 + w2*p2 + w3*p3 (32-bit, the
// taps sum to 512) to ((s >> 8) + 1) >> 1 and clamps to a byte; the
// vertical pass stores bytes and the horizontal pass filters those. The
// NEON kernels round with a saturating rounding narrow by 9, which is the
// same value. Shifts of negative sums go through sar32.
//
// Streaming. Destination rows are produced top to bottom; each takes its
// four source lines by pointer (lines above the image are the first line,
// lines below it the last), filters them into the one line buffer, extends
// that line's edges and filters it across. Positions only grow, so the
// source is walked once from top to bottom. This gives every destination
// row exactly as gathering blocks of 16 (interleaved 8) lines with two
// top and the computed bottom extension lines would.
//
// Memory safety. Positions live in signed 32 bits of Q17: a source of 16384
// or more pixels in either direction would overflow the set-up products and
// the accumulators and send element indices outside the line, so such
// sources are refused (nothing written, the internal-check message logged).
// The right extension of the line buffer reaches the last element the
// horizontal pass reads (the count from the last column's position alone
// can fall one element short, and is negative for enlargements beyond
// 2^17), plus slack for the vector kernels' 32-byte windows.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakScale.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::poly {

// ---- Filters ---------------------------------------------------------------------

// The cubic convolution kernel with a = -0.5 at offsets 1 + t, t, 1 - t,
// 2 - t for t = k/32, scaled by 512; every row sums to 512. Rows 17 to 31
// are rows 15 to 1 reversed.
inline constexpr int16_t polyphase_filters[32][4] = {
    {0, 512, 0, 0},       {-7, 511, 8, 0},      {-14, 507, 19, 0},    {-19, 501, 32, -2},
    {-24, 493, 46, -3},   {-28, 483, 62, -5},   {-31, 472, 78, -7},   {-34, 459, 96, -9},
    {-36, 444, 116, -12}, {-37, 428, 135, -14}, {-37, 410, 156, -17}, {-37, 391, 177, -19},
    {-37, 372, 199, -22}, {-36, 352, 221, -25}, {-35, 331, 243, -27}, {-33, 309, 265, -29},
    {-32, 288, 288, -32}, {-29, 265, 309, -33}, {-27, 243, 331, -35}, {-25, 221, 352, -36},
    {-22, 199, 372, -37}, {-19, 177, 391, -37}, {-17, 156, 410, -37}, {-14, 135, 428, -37},
    {-12, 116, 444, -36}, {-9, 96, 459, -34},   {-7, 78, 472, -31},   {-5, 62, 483, -28},
    {-3, 46, 493, -24},   {-2, 32, 501, -19},   {0, 19, 507, -14},    {0, 8, 511, -7},
};

// Sources from this size on are refused in either direction.
inline constexpr uint32_t kSourceLimit = 16384;

// Elements before the first source pixel of an extended line.
inline constexpr uint32_t kPixelsLeft = 2;

// Bytes after the extended line that the vector kernels' windows may touch.
inline constexpr uint32_t kLineSlack = 32;

inline uint32_t filterRowOf(int32_t a) { return static_cast<uint32_t>(sar32(a, 12) + (sar32(a, 11) & 1)) & 31; }
inline int32_t elementOf(int32_t a) { return sar32(sar32(a, 11) + 1, 6); }
// The vertical element, with the interleaved scaler's rule below zero.
inline int32_t verticalElementOf(int32_t a) { return a < 0 ? sar32(a, 17) + 1 : elementOf(a); }

// ((s >> 8) + 1) >> 1, clamped to a byte.
inline uint8_t roundTap(int32_t s)
{
    const int32_t v = sar32(sar32(s, 8) + 1, 1);
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline uint8_t filter4(const int16_t* w, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3)
{
    return roundTap(w[0] * static_cast<int32_t>(p0) + w[1] * static_cast<int32_t>(p1) +
                    w[2] * static_cast<int32_t>(p2) + w[3] * static_cast<int32_t>(p3));
}

// ---- Phases and set-up -------------------------------------------------------------

// Horizontal phase: first accumulator and step (Q17).
struct polyphase_t {
    uint32_t init;
    uint32_t step;
};

// Vertical phase; accum is the position of the last row produced.
struct polyphase_v_phase_t {
    uint32_t init;
    uint32_t step;
    uint32_t accum;
    uint32_t indexDelta;
};

struct ScalingParam {
    uint32_t pixelsLeft;
    uint32_t pixelsRight; // elements after the source pixels (see memory safety above)
    uint32_t channels;    // bytes per pixel: 1 planar, 2 interleaved
    polyphase_t hPhase;
    polyphase_v_phase_t vPhase;
    // Source and destination in bytes, zero strides replaced.
    const uint8_t* src;
    uint32_t srcWidth, srcHeight;
    size_t srcStride;
    uint8_t* dst;
    uint32_t dstWidth, dstHeight;
    size_t dstStride;
    // The line buffer holds lineElements elements of `channels` bytes, then
    // kLineSlack bytes.
    uint64_t lineBytes() const { return (uint64_t{kPixelsLeft} + srcWidth + pixelsRight) * channels + kLineSlack; }
};

// Q17 step of one direction: (src << 17) / dst, unsigned 32-bit.
inline uint32_t stepOf(uint32_t srcSize, uint32_t dstSize) { return (srcSize << 17) / dstSize; }

inline void scalingInitCommon(ScalingParam* p, const uint8_t* pSrc, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* pDst, uint32_t dstWidth, uint32_t dstHeight,
                              uint32_t dstStride, uint32_t channels)
{
    p->channels = channels;
    p->src = pSrc;
    p->srcWidth = srcWidth;
    p->srcHeight = srcHeight;
    p->srcStride = srcStride ? size_t{srcStride} : size_t{srcWidth} * channels;
    p->dst = pDst;
    p->dstWidth = dstWidth;
    p->dstHeight = dstHeight;
    p->dstStride = dstStride ? size_t{dstStride} : size_t{dstWidth} * channels;
    p->hPhase.step = stepOf(srcWidth, dstWidth);
    p->hPhase.init = (p->hPhase.step + 0x20000) >> 1;
    p->vPhase.step = stepOf(srcHeight, dstHeight);
    p->vPhase.accum = 0;
    p->vPhase.indexDelta = 0;
    p->pixelsLeft = kPixelsLeft;
    // The last element read is element n + 3 of the last column (element 3
    // for column 0); the positions stay below 2^31 for sources below the limit.
    const uint64_t lastA = uint64_t{p->hPhase.init} + uint64_t{dstWidth - 1} * p->hPhase.step;
    const int64_t lastRead = std::max<int64_t>(3, elementOf(static_cast<int32_t>(lastA)) + 3);
    p->pixelsRight = static_cast<uint32_t>(std::max<int64_t>(0, lastRead + 1 - kPixelsLeft - srcWidth));
}

// Planar set-up: both phases start half a step past half a pixel, mapping
// destination pixel centres onto source pixel centres.
inline void scalingInit(ScalingParam* p, const uint8_t* pSrc, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t srcStride, uint8_t* pDst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    scalingInitCommon(p, pSrc, srcWidth, srcHeight, srcStride, pDst, dstWidth, dstHeight, dstStride, 1);
    p->vPhase.init = (p->vPhase.step + 0x20000) >> 1;
}

// Interleaved set-up: the vertical phase moves up for chroma siting,
// (vStep + ((vStep + 0x20000) >> 1) - 0x20800) >> 1 in signed 32 bits.
inline void scalingInitInterleave(ScalingParam* p, const uint8_t* pSrc, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* pDst, uint32_t dstWidth, uint32_t dstHeight,
                                  uint32_t dstStride)
{
    scalingInitCommon(p, pSrc, srcWidth, srcHeight, srcStride, pDst, dstWidth, dstHeight, dstStride, 2);
    const uint32_t v = p->vPhase.step;
    const int32_t sum = static_cast<int32_t>(v + ((v + 0x20000) >> 1) - 0x20800);
    p->vPhase.init = static_cast<uint32_t>(sar32(sum, 1));
}

// ---- Scalar row bodies (the portable kernels; the NEON kernels' tails) ------------

// bytes[i] of the filtered line from byte `from` on.
inline void vscaleFrom(const int16_t* w, const uint8_t* l0, const uint8_t* l1, const uint8_t* l2, const uint8_t* l3,
                       uint8_t* out, size_t from, size_t bytes)
{
    for (size_t i = from; i < bytes; ++i) out[i] = filter4(w, l0[i], l1[i], l2[i], l3[i]);
}

// Destination pixels x = from .. width-1 of C channels from the extended
// line; pixel 0 takes element 0 (the same bytes as its own element, which
// is 0, or 1 with filter row 0).
template <uint32_t C>
inline void hscaleFrom(const polyphase_t& phase, uint8_t* out, size_t from, size_t width, const uint8_t* line)
{
    uint32_t a = phase.init + static_cast<uint32_t>(from) * phase.step;
    for (size_t x = from; x < width; ++x, a += phase.step) {
        const int32_t sa = static_cast<int32_t>(a);
        const int16_t* w = polyphase_filters[filterRowOf(sa)];
        const uint8_t* p = line + (x == 0 ? 0 : size_t(elementOf(sa))) * C;
        for (uint32_t c = 0; c < C; ++c) out[x * C + c] = filter4(w, p[c], p[C + c], p[2 * C + c], p[3 * C + c]);
    }
}

// ---- The walk over destination rows ------------------------------------------------

// Row kernels K:
//   vscale(phase_accum, out, bytes, l0, l1, l2, l3): the filter row of the
//     accumulator over four lines, `bytes` bytes;
//   Plan<C>: what the horizontal kernel precomputes from the columns'
//     positions, which are the same for every row: planBytes(phase, width)
//     bytes (0 for none), built once by Plan<C>(memory, phase, width);
//   hscale<C>(plan, phase, out, width, line): `width` destination pixels of
//     C channels from the extended line.
// The line buffer and the plan share one block from the scratch service;
// false when it is refused.
template <class K, uint32_t C>
bool scaleUp(const ScalingParam& p)
{
    using Plan = typename K::template Plan<C>;
    const uint64_t planBytes = Plan::planBytes(p.hPhase, p.dstWidth);
    // The plan starts at the first 16-byte boundary after the line.
    const scale::Scratch block(p.lineBytes() + (planBytes ? 15 + planBytes : 0));
    if (!block) return false;
    uint8_t* const line = block.as<uint8_t>();
    const uintptr_t lineEnd = reinterpret_cast<uintptr_t>(line) + static_cast<uintptr_t>(p.lineBytes());
    const Plan plan(line + (((lineEnd + 15) & ~uintptr_t{15}) - reinterpret_cast<uintptr_t>(line)), p.hPhase,
                    p.dstWidth);
    uint8_t* const pixels = line + size_t{kPixelsLeft} * C;
    const size_t rowBytes = size_t{p.srcWidth} * C;
    const size_t rightElements = size_t{p.pixelsRight} + kLineSlack / C;
    const int64_t lastLine = int64_t{p.srcHeight} - 1;
    uint32_t a = p.vPhase.init;
    for (size_t y = 0; y < p.dstHeight; ++y, a += p.vPhase.step) {
        const int32_t sa = static_cast<int32_t>(a);
        // The first row takes the top four lines of the extended image.
        const int64_t n = y == 0 ? 0 : verticalElementOf(sa);
        const uint8_t* l[4];
        for (int j = 0; j < 4; ++j)
            l[j] = p.src + static_cast<size_t>(std::clamp<int64_t>(n - 2 + j, 0, lastLine)) * p.srcStride;
        K::vscale(static_cast<uint32_t>(sa), pixels, rowBytes, l[0], l[1], l[2], l[3]);
        for (uint32_t c = 0; c < C; ++c) {
            for (size_t e = 0; e < kPixelsLeft; ++e) line[e * C + c] = pixels[c];
            uint8_t* right = pixels + rowBytes;
            for (size_t e = 0; e < rightElements; ++e) right[e * C + c] = pixels[rowBytes - C + c];
        }
        K::template hscale<C>(plan, p.hPhase, p.dst + y * p.dstStride, p.dstWidth, line);
    }
    return true;
}

// What the portable kernels precompute: nothing.
struct NoPlan {
    NoPlan(uint8_t*, const polyphase_t&, size_t) {}
    static uint64_t planBytes(const polyphase_t&, size_t) { return 0; }
};

// A source too large for Q17 positions: the internal-check message of the
// member's module.
inline void sourceRefused(const char* module, int line)
{
    logFormat(kLogError, kTagLib, "%s@%d: %s Assertion failed\n", module, line,
              "srcWidth < 16384 && srcHeight < 16384");
}

// The planar and interleaved members of one kind over its kernels K.
template <class K>
struct Members {
    static void planar(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const char* module, int line)
    {
        if (srcWidth >= kSourceLimit || srcHeight >= kSourceLimit) return sourceRefused(module, line);
        ScalingParam p;
        scalingInit(&p, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
        scaleUp<K, 1>(p);
    }
    static void interleaved(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                            const char* module, int line)
    {
        if (srcWidth >= kSourceLimit || srcHeight >= kSourceLimit) return sourceRefused(module, line);
        ScalingParam p;
        scalingInitInterleave(&p, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
        scaleUp<K, 2>(p);
    }
};

} // namespace nrk::poly

// The two members of one kind S (C or V) over its kernels K; a refused
// source is reported with the module's path.
#define NRK_SCALE_UP_POLY_MEMBERS(S, K, module) \
    void nrkScaleUpPolyu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                             uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride) \
    { \
        nrk::poly::Members<K>::planar(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, \
                                      module, __LINE__); \
    } \
    void nrkScaleUpPolyInterleaveu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                       uint32_t srcStride, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, \
                                       uint32_t dstStride) \
    { \
        nrk::poly::Members<K>::interleaved(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, \
                                           dstStride, module, __LINE__); \
    }
