// Bounding rectangle of (x, y) uint32 points: the extent the portable and
// NEON members share, and the stored rectangle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nrk::bounds {

struct Extent {
    uint32_t minX = UINT32_MAX, minY = UINT32_MAX, maxX = 0, maxY = 0;
};

inline void extendRange(const uint32_t* xy, size_t k, size_t n, Extent& e)
{
    for (; k < n; ++k) {
        const uint32_t x = xy[2 * k], y = xy[2 * k + 1];
        e.minX = x < e.minX ? x : e.minX;
        e.maxX = x > e.maxX ? x : e.maxX;
        e.minY = y < e.minY ? y : e.minY;
        e.maxY = y > e.maxY ? y : e.maxY;
    }
}

// Inclusive extent: width = maxX - minX + 1, which saturates at 2^32 - 1
// when the points span the whole range. No point: an all-zero rectangle.
inline void storeRect(const Extent& e, uint32_t numPoints, uint32_t* x, uint32_t* y, uint32_t* w, uint32_t* h)
{
    if (numPoints == 0) {
        *x = *y = *w = *h = 0;
        return;
    }
    const uint32_t dx = e.maxX - e.minX, dy = e.maxY - e.minY;
    *x = e.minX;
    *y = e.minY;
    *w = dx == UINT32_MAX ? dx : dx + 1;
    *h = dy == UINT32_MAX ? dy : dy + 1;
}

} // namespace nrk::bounds
