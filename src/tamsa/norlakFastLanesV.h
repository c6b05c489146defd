// NEON segment test and corner score of the FAST modules (FAST-9 and
// FAST-10): the 16 circle pixels of one centre in one vector.
#pragma once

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

} // namespace nrk::fast::lanes
