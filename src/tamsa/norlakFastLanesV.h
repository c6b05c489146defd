// NEON corner score of the FAST modules (FAST-9 and FAST-10).
#pragma once

#include "tamsa/norlakV.h"

#include <algorithm>
#include <cstdint>

namespace nrk::fast::lanes {

// The 16 circle pixels in one vector; rotating it by k lanes lines up the
// pixel k places further round, so minima (maxima) of runs of 2, 4 and 8
// come from three rotations and the N-run from one more: lane s then holds
// the minimum (maximum) of the arc starting at circle pixel s.
template <int N>
inline int cornerScore(const uint8_t* p, const int* pixel)
{
    uint8_t ring[16];
    for (int k = 0; k < 16; ++k) ring[k] = p[pixel[k]];
    const uint8x16_t v = vld1q_u8(ring);
    const uint8x16_t mn2 = vminq_u8(v, vextq_u8(v, v, 1)), mx2 = vmaxq_u8(v, vextq_u8(v, v, 1));
    const uint8x16_t mn4 = vminq_u8(mn2, vextq_u8(mn2, mn2, 2)), mx4 = vmaxq_u8(mx2, vextq_u8(mx2, mx2, 2));
    const uint8x16_t mn8 = vminq_u8(mn4, vextq_u8(mn4, mn4, 4)), mx8 = vmaxq_u8(mx4, vextq_u8(mx4, mx4, 4));
    uint8x16_t mn, mx;
    if constexpr (N == 9) {
        mn = vminq_u8(mn8, vextq_u8(v, v, 8));
        mx = vmaxq_u8(mx8, vextq_u8(v, v, 8));
    } else {
        mn = vminq_u8(mn8, vextq_u8(mn2, mn2, 8));
        mx = vmaxq_u8(mx8, vextq_u8(mx2, mx2, 8));
    }
    const int c = p[0];
    return std::max(static_cast<int>(vmaxvq_u8(mn)) - c, c - static_cast<int>(vminvq_u8(mx))) - 1;
}

} // namespace nrk::fast::lanes
