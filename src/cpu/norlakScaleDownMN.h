// M/N box down-scaling: the reciprocal tables, the Bresenham walk that forms
// the boxes, and the walk of the planar core over destination rows, shared
// by the portable core and member (cpu/norlakScaleDownMNC) and the NEON core
// (tamsa/norlakScaleDownMNV), which differ only in their row kernels.
//
// Boxes. For each source column (row) in order an accumulator grows by the
// destination size and the pixel joins the current box; when the
// accumulator reaches the source size the box closes and loses the source
// size. With dst <= src every box has at least one pixel and exactly dst
// boxes are formed, of floor(src/dst) or ceil(src/dst) pixels.
//
// Exactness. The planar mean is floor(sum / area), computed as
// (sum * mn_div_table[area]) >> 32 in 64 bits: with entry ceil(2^32 / n)
// that is the floor for every sum a box of n <= 400 pixels can have. A
// one-pixel box is the pixel itself (entry 1 would give the pixel minus
// one). The raster of column sums is 16-bit: boxes are at most 20 rows high.
#pragma once

#include "common/norlakRemoteApi.h"

#include <cstddef>
#include <cstdint>

namespace nrk::mn {

// ---- Tables ------------------------------------------------------------------------

struct DivTable {
    uint32_t v[401];
};
constexpr DivTable makeDivTable()
{
    DivTable t{};
    t.v[0] = t.v[1] = 0xFFFFFFFFu;
    for (uint64_t n = 2; n <= 400; ++n) t.v[n] = static_cast<uint32_t>(((uint64_t{1} << 32) + n - 1) / n);
    return t;
}
inline constexpr DivTable kDivTable = makeDivTable();
// Reciprocals of box areas 0..400: entry n = ceil(2^32 / n) from 2 on.
inline constexpr const uint32_t (&mn_div_table)[401] = kDivTable.v;

// Q10 reciprocals round(1024 / n) of pixel counts 0..16 (entry 0 = 1024).
inline constexpr uint16_t mn_division_table[17] = {1024, 1024, 512, 341, 256, 205, 171, 146, 128,
                                                   114,  102,  93,  85,  79,  73,  68,  64};

// floor(sum / area) for a box of `area` pixels (1..400) whose pixels are bytes.
inline uint32_t floorMean(uint32_t sum, uint32_t area)
{
    return area == 1 ? sum : static_cast<uint32_t>((uint64_t{sum} * mn_div_table[area]) >> 32);
}

// ceil(total / n) for a total of n bytes (n = 1..400): floor((total + n - 1) / n)
// (total + n - 1 stays below 256 n, inside what the reciprocal holds exact).
inline uint32_t ceilMean(uint32_t total, uint32_t n) { return floorMean(total + n - 1, n); }

// ---- The walk -----------------------------------------------------------------------

// Box widths of the walk over srcSize columns onto 1 <= dstSize <= srcSize
// boxes (at most 20 each), formed a box at a time: box j closes at the
// first column x with (x + 1) * dstSize >= (j + 1) * srcSize, so its width
// is ceil((j + 1) * src / dst) - ceil(j * src / dst), floor(src / dst) or
// one more, as the remainder b = ceil(j * src / dst) * dst - j * src (below
// dst) says. The last box closes at the last column.
class BoxWidths {
  public:
    BoxWidths(uint32_t srcSize, uint32_t dstSize) : q_(srcSize / dstSize), r_(srcSize % dstSize), dst_(dstSize) {}
    // The width of the next box.
    uint32_t next()
    {
        const bool wider = r_ > b_;
        if (wider)
            b_ += dst_ - r_;
        else
            b_ -= r_;
        return q_ + wider;
    }

  private:
    uint32_t q_, r_, dst_, b_ = 0;
};

// The widths of all dstSize boxes, one byte each.
inline void columnCounts(uint32_t srcSize, uint32_t dstSize, uint8_t* counts)
{
    BoxWidths widths(srcSize, dstSize);
    for (size_t j = 0; j < dstSize; ++j) counts[j] = static_cast<uint8_t>(widths.next());
}

// Scalar bodies from column `from` on: the portable kernels, and the NEON
// kernels' tails.
inline void copyRowFrom(const uint8_t* row, uint16_t* raster, size_t from, size_t n)
{
    for (size_t x = from; x < n; ++x) raster[x] = row[x];
}
inline void addRowFrom(const uint8_t* row, uint16_t* raster, size_t from, size_t n)
{
    for (size_t x = from; x < n; ++x) raster[x] = static_cast<uint16_t>(raster[x] + row[x]);
}
// Destination columns from `from` on, whose first box starts at raster
// column `start`; returns the raster column after the last box.
inline size_t boxesFrom(const uint16_t* raster, const uint8_t* counts, uint32_t boxHeight, uint8_t* out, size_t from,
                        size_t n, size_t start)
{
    for (size_t j = from; j < n; ++j) {
        const uint32_t e = counts[j];
        uint32_t sum = 0;
        for (uint32_t t = 0; t < e; ++t) sum += raster[start + t];
        start += e;
        out[j] = static_cast<uint8_t>(floorMean(sum, e * boxHeight));
    }
    return start;
}

// The planar core with the row kernels of k:
//   rows(src, srcStride, first, count, raster, width): the column sums of
//     `count` (>= 1) source rows from row `first` into the raster;
//   boxes(raster, counts, boxHeight, out, width): one destination row.
// Box heights come from the walk over rows, its accumulator carried from
// one destination row to the next; every source row is read once.
template <class K>
void core(const K& k, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* raster,
          uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const uint8_t* counts)
{
    uint64_t acc = 0;
    size_t row = 0;
    for (size_t i = 0; i < dstHeight && row < srcHeight; ++i) {
        uint32_t boxHeight = 0;
        do {
            ++boxHeight;
            acc += dstHeight;
        } while (acc < srcHeight && row + boxHeight < srcHeight);
        acc -= acc >= srcHeight ? srcHeight : acc;
        k.rows(src, srcStride, row, boxHeight, raster, srcWidth);
        row += boxHeight;
        k.boxes(raster, counts, boxHeight, dst + i * size_t{dstStride}, dstWidth);
    }
}

} // namespace nrk::mn
