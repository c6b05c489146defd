// Edge pixels on a grid (nrkImageDetectEdgePixelsu8). No part of the design
// fixes this function beyond its entry; it picks at most one edge pixel per
// grid cell, the usual way of spreading gradient samples over an image:
//
// - gxgy holds interleaved (gx, gy) int16 pairs and mag one uint32 magnitude
//   per pixel; both point at the region's first pixel and both have
//   4 bytes per pixel, so their rows are the same gradStride bytes apart
//   (rounded down to a multiple of 4). The region is width x height pixels
//   at (topLeftX, topLeftY) of the image; only its pixels are read.
// - An edge pixel has mag > threshold, compared exactly (in double, which
//   holds every uint32 and float), and is a local maximum of mag
//   along its gradient, as in the general Canny detector: the direction is
//   horizontal, vertical or one of the diagonals by the Q15 tangents of
//   22.5 and 67.5 degrees, and mag must exceed the neighbour behind and
//   reach the one ahead (horizontal, vertical) or exceed both (diagonals).
//   Neighbours outside the region count as magnitude 0.
// - The region is cut into gridSize x gridSize cells from its top-left
//   corner (the last cells of a row or column may be smaller; gridSize 0 is
//   taken as 1). Cells are visited in raster order; from each, the edge
//   pixel of largest magnitude (the first in raster order on ties) is
//   reported as the image coordinates x, y (topLeftX + column, topLeftY +
//   row, 32-bit), two uint32 per pixel in coordEdgePixels, until
//   nEdgePixelsMax pixels are found. *nEdgePixels receives the count.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCanny.h"

#include <norlak/norlak.h>

namespace {

struct Region {
    const int16_t* gxgy;
    const uint32_t* mag;
    size_t step; // elements of 4 bytes per row
    uint32_t w, h;

    uint32_t magAt(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return mag[static_cast<size_t>(y) * step + static_cast<size_t>(x)];
    }
    bool isEdge(uint32_t x, uint32_t y, float threshold) const
    {
        const uint32_t m = magAt(x, y);
        if (!(static_cast<double>(m) > static_cast<double>(threshold))) return false;
        const int16_t* g = gxgy + 2 * (size_t{y} * step + x);
        const int32_t gx = g[0], gy = g[1];
        const uint32_t ax = static_cast<uint32_t>(gx < 0 ? -gx : gx), ay = static_cast<uint32_t>(gy < 0 ? -gy : gy);
        const uint32_t y15 = ay << 15;
        const int64_t X = x, Y = y;
        if (y15 < ax * nrk::canny::kTan22p5) return m > magAt(X - 1, Y) && m >= magAt(X + 1, Y);
        if (y15 > ax * nrk::canny::kTan67p5) return m > magAt(X, Y - 1) && m >= magAt(X, Y + 1);
        if ((gx ^ gy) < 0) return m > magAt(X + 1, Y - 1) && m > magAt(X - 1, Y + 1);
        return m > magAt(X - 1, Y - 1) && m > magAt(X + 1, Y + 1);
    }
};

} // namespace

void nrkImageDetectEdgePixelsu8C(const int16_t* gxgy, const uint32_t* mag, uint32_t gradStride, uint32_t topLeftX,
                                 uint32_t topLeftY, uint32_t width, uint32_t height, uint32_t gridSize,
                                 float32_t threshold, uint32_t nEdgePixelsMax, uint32_t* nEdgePixels,
                                 uint32_t* coordEdgePixels)
{
    const Region r{gxgy, mag, gradStride / 4, width, height};
    const uint32_t cell = gridSize ? gridSize : 1;
    uint32_t count = 0;
    // An empty region has no cells: no walk over billions of empty rows.
    if (width == 0 || height == 0) {
        *nEdgePixels = 0;
        return;
    }
    for (uint32_t cy = 0; cy < height && count < nEdgePixelsMax; cy += std::min(cell, height - cy))
        for (uint32_t cx = 0; cx < width && count < nEdgePixelsMax; cx += std::min(cell, width - cx)) {
            const uint32_t yEnd = cy + std::min(cell, height - cy), xEnd = cx + std::min(cell, width - cx);
            bool found = false;
            uint32_t best = 0, bx = 0, by = 0;
            for (uint32_t y = cy; y < yEnd; ++y)
                for (uint32_t x = cx; x < xEnd; ++x)
                    if (r.isEdge(x, y, threshold) && (!found || r.magAt(x, y) > best)) {
                        found = true;
                        best = r.magAt(x, y);
                        bx = x;
                        by = y;
                    }
            if (!found) continue;
            coordEdgePixels[2 * size_t{count}] = topLeftX + bx;
            coordEdgePixels[2 * size_t{count} + 1] = topLeftY + by;
            ++count;
        }
    *nEdgePixels = count;
}
