// Contour tracing: what the portable and NEON pre-pass kernels share.
//
// The pre-pass turns the caller's image into the tracer's label plane:
// every pixel 0 or 1, and a cleared one-pixel frame (rows 0 and height-1,
// columns 0 and width-1) so that the border follower never looks outside
// the image. Both kernels run the same driver; only the row binarisation
// differs, and the NEON one finishes its row with the portable kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::contour {

// Pixels become 1 where non-zero, 0 elsewhere, from column `from` on.
inline void binariseRowC(uint8_t* row, uint32_t width, uint32_t from = 0)
{
    for (uint32_t x = from; x < width; ++x) row[x] = row[x] != 0;
}

// The driver of both kernels: frame cleared, then every row of `width`
// pixels binarised by Row::binarise(row, width). Touches only the width
// bytes of each row.
template <class Row>
void prePass(uint8_t* src, uint32_t width, uint32_t height, uint32_t stride)
{
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = src + size_t{y} * stride;
        if (y == 0 || y == height - 1) {
            std::memset(row, 0, width);
            continue;
        }
        Row::binarise(row, width);
        row[0] = 0;
        row[width - 1] = 0;
    }
}

} // namespace nrk::contour

// Hierarchy updaters of the numbered tracers, called once per started
// contour before its border is followed.
void nrkUpdateHierarchyCcomp(int32_t (*hierarchy)[4], int8_t lnbd, uint32_t currContour, uint32_t isHole,
                             uint32_t* holeFlag);
void nrkUpdateHierarchyTree(int32_t (*hierarchy)[4], int8_t lnbd, uint32_t currContour, uint32_t isHole,
                            uint32_t* holeFlag);
