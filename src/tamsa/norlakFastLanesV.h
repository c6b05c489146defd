// NEON segment test and corner score of the FAST modules (FAST-9 and
// FAST-10): the 16 circle pixels of one centre in one vector; and the rows
// of corner strengths and their suppression, 16 centres a vector.
#pragma once

#include "cpu/norlakFast.h"
#include "tamsa/norlakV.h"

#include <algorithm>
#include <cstdint>

namespace nrk::fast::lanes {

template <class Off>
inline uint8x16_t circleOf(const uint8_t* p, const Off* off)
{
    uint8x16_t v = vdupq_n_u8(0);
#define NRK_CIRCLE_LANE(k) v = vld1q_lane_u8(p + off[k], v, k);
    NRK_CIRCLE_LANE(0) NRK_CIRCLE_LANE(1) NRK_CIRCLE_LANE(2) NRK_CIRCLE_LANE(3)
    NRK_CIRCLE_LANE(4) NRK_CIRCLE_LANE(5) NRK_CIRCLE_LANE(6) NRK_CIRCLE_LANE(7)
    NRK_CIRCLE_LANE(8) NRK_CIRCLE_LANE(9) NRK_CIRCLE_LANE(10) NRK_CIRCLE_LANE(11)
    NRK_CIRCLE_LANE(12) NRK_CIRCLE_LANE(13) NRK_CIRCLE_LANE(14) NRK_CIRCLE_LANE(15)
#undef NRK_CIRCLE_LANE
    return v;
}

// Rotating the circle vector by k lanes lines up the pixel k places further
// round, so an operation over runs of 2, 4 and 8 takes three rotations and
// the N-run one more: lane s then holds the result for the arc starting at
// circle pixel s.
template <int N, class Op>
inline uint8x16_t arcs(uint8x16_t v, Op op)
{
    const uint8x16_t r2 = op(v, vextq_u8(v, v, 1));
    const uint8x16_t r4 = op(r2, vextq_u8(r2, r2, 2));
    const uint8x16_t r8 = op(r4, vextq_u8(r4, r4, 4));
    if constexpr (N == 9)
        return op(r8, vextq_u8(v, v, 8));
    else
        return op(r8, vextq_u8(r2, r2, 8));
}

// The segment test with the clamped barrier b: c + b and c - b saturate, so
// no pixel is brighter than 255 or darker than 0.
template <int N>
inline bool segmentTest(const uint8_t* p, const ptrdiff_t* off, int b)
{
    const uint8x16_t v = circleOf(p, off), c = vdupq_n_u8(p[0]), barrier = vdupq_n_u8(static_cast<uint8_t>(b));
    auto both = [](uint8x16_t x, uint8x16_t y) { return vandq_u8(x, y); };
    const uint8x16_t bright = arcs<N>(vcgtq_u8(v, vqaddq_u8(c, barrier)), both);
    const uint8x16_t dark = arcs<N>(vcltq_u8(v, vqsubq_u8(c, barrier)), both);
    return vmaxvq_u8(vorrq_u8(bright, dark)) != 0;
}

template <int N>
inline int cornerScore(const uint8_t* p, const int* pixel)
{
    const uint8x16_t v = circleOf(p, pixel);
    const uint8x16_t mn = arcs<N>(v, [](uint8x16_t x, uint8x16_t y) { return vminq_u8(x, y); });
    const uint8x16_t mx = arcs<N>(v, [](uint8x16_t x, uint8x16_t y) { return vmaxq_u8(x, y); });
    const int c = p[0];
    return std::max(static_cast<int>(vmaxvq_u8(mn)) - c, c - static_cast<int>(vminvq_u8(mx))) - 1;
}

// Whether any lane is non-zero: the pairwise maximum folds the vector into
// its low 64 bits, one general-register test.
__attribute__((always_inline)) inline bool anyLane(uint8x16_t x)
{
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpmaxq_u8(x, x)), 0) != 0;
}

// The vectors block(i) of a row of count >= 16 bytes stored at out + i:
// whole blocks, then a last block ending at the row's end (it rewrites
// bytes of the block before with the same values). True when any stored
// byte is non-zero.
template <class Block>
__attribute__((always_inline)) inline bool blocksOfRow(uint8_t* out, size_t count, Block block)
{
    uint8x16_t any = vdupq_n_u8(0);
    auto put = [&](size_t i) __attribute__((always_inline)) {
        const uint8x16_t r = block(i);
        vst1q_u8(out + i, r);
        any = vorrq_u8(any, r);
    };
    const size_t last = count - 16;
    size_t i = 0;
    for (; i <= last; i += 16) put(i);
    if (i < count) put(last);
    return anyLane(any);
}

struct MinOp {
    static uint8x16_t apply(uint8x16_t x, uint8x16_t y) { return vminq_u8(x, y); }
};
struct MaxOp {
    static uint8x16_t apply(uint8x16_t x, uint8x16_t y) { return vmaxq_u8(x, y); }
};

// Sixteen centres a vector: circle vector v[k] holds circle pixel k of
// each of 16 neighbouring centres (one unaligned load at the pixel's
// offset). Over the 16 arcs of N consecutive circle pixels, Outer of the
// arcs' Inner (Inner = min, Outer = max: the brightest arc's darkest
// pixel). Pairs pr[j] cover pixels 2j and 2j+1, q[j] four pixels from 2j,
// r[j] eight. The arcs from 2j and from 2j-1 share r[j], and Outer distributes
// over Inner, so each j takes one pair of operations beyond r[j]:
//   N = 9:  Inner(r[j], Outer(v[2j+8], v[2j-1]))
//   N = 10: Inner(r[j], Outer(pr[j+4], Inner(v[2j-1], v[2j+8])))
template <int N, class Inner, class Outer>
__attribute__((always_inline)) inline uint8x16_t arcExtreme(const uint8x16_t (&v)[16])
{
    uint8x16_t pr[8], q[8], best = v[0];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) pr[j] = Inner::apply(v[2 * j], v[2 * j + 1]);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) q[j] = Inner::apply(pr[j], pr[(j + 1) & 7]);
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) {
        const uint8x16_t r = Inner::apply(q[j], q[(j + 2) & 7]);
        const uint8x16_t before = v[(2 * j + 15) & 15], after = v[(2 * j + 8) & 15];
        const uint8x16_t ends = N == 9 ? Outer::apply(after, before)
                                       : Outer::apply(pr[(j + 4) & 7], Inner::apply(before, after));
        const uint8x16_t arc = Inner::apply(r, ends);
        best = j == 0 ? arc : Outer::apply(best, arc);
    }
    return best;
}

// Strengths (see strengthRun in cpu/norlakFast.h) of the 16 centres from
// p. A run of N >= 9 holds one pixel of every opposite pair, so a bright
// corner has each pair's maximum above hi = c + b and a dark one each
// pair's minimum below lo = c - b: tested on the vertical and horizontal
// pairs first (most blocks end there), then on all 8, per kind. Then
// d = max(brightest - c, c - darkest) saturating at 0, the pixel passes
// exactly when d > b, and its score is d - 1. A kind no lane can be is
// left out of d: for a corner the other kind's part is above b and its
// own at most b, so d is unchanged.
template <int N>
__attribute__((always_inline)) inline uint8x16_t strengthBlock(const uint8_t* p, const ptrdiff_t* off, uint8x16_t b)
{
    const uint8x16_t c = vld1q_u8(p), hi = vqaddq_u8(c, b), lo = vqsubq_u8(c, b);
    uint8x16_t v[16], bright = vdupq_n_u8(0xFF), dark = bright;
    auto pair = [&](int k) __attribute__((always_inline)) {
        v[k] = vld1q_u8(p + off[k]);
        v[k + 8] = vld1q_u8(p + off[k + 8]);
        bright = vandq_u8(bright, vcgtq_u8(vmaxq_u8(v[k], v[k + 8]), hi));
        dark = vandq_u8(dark, vcltq_u8(vminq_u8(v[k], v[k + 8]), lo));
    };
    pair(0);
    pair(4);
    if (!anyLane(vorrq_u8(bright, dark))) return vdupq_n_u8(0);
    for (int k : {2, 6, 1, 3, 5, 7}) pair(k);
    const bool anyBright = anyLane(bright), anyDark = anyLane(dark);
    if (!anyBright && !anyDark) return vdupq_n_u8(0);
    uint8x16_t d = vdupq_n_u8(0);
    if (anyBright) {
        const uint8x16_t brightest = arcExtreme<N, MinOp, MaxOp>(v);
        d = vqsubq_u8(brightest, c);
    }
    if (anyDark) {
        const uint8x16_t darkest = arcExtreme<N, MaxOp, MinOp>(v);
        d = vmaxq_u8(d, vqsubq_u8(c, darkest));
    }
    return vandq_u8(d, vcgtq_u8(d, b));
}

// The strength row in blocks; rows narrower than a block take the portable
// run. True when the row holds a corner.
template <int N>
inline bool strengthRun(const uint8_t* p, const ptrdiff_t* off, int barrier, uint8_t* str, uint8_t* work,
                        uint32_t count)
{
    if (count < 16) return fast::strengthRun<N>(p, off, barrier, str, work, count);
    // A local copy: the strength stores might alias the caller's offsets,
    // which would then be reloaded for every block.
    ptrdiff_t o[16];
    std::copy(off, off + 16, o);
    const uint8x16_t b = vdupq_n_u8(static_cast<uint8_t>(barrier));
    return blocksOfRow(str, count, [&](size_t i) __attribute__((always_inline)) {
        return strengthBlock<N>(p + i, o, b);
    });
}

} // namespace nrk::fast::lanes
