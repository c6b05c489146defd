// Portable moments-in-tile kernels behind the helper pointers
// nrkMomentsInTileu8_, nrkMomentsInTiles32_ and nrkMomentsInTilef32_
// (cpu/norlakMoments.h gives the arithmetic). The float kernel keeps four
// lane sums per row sum so that it adds in the NEON kernel's order.
#include "common/norlakHelper.h"
#include "cpu/norlakMoments.h"

using namespace nrk::moments;

// Each row is summed in a single call over all its columns; momentsInTile starts every row with
// fresh sums and weights them by powers of y. The false argument converts the sums as unsigned, so
// one with its top bit set stays positive. tileMom needs room for ten floats, which are
// overwritten, not added to.
void nrkMomentsInTileu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         float32_t* tileMom)
{
    momentsInTile<uint8_t, IntRowSums, false>(src, srcWidth, srcHeight, srcStride, tileMom,
                                              [&](const uint8_t* row, IntRowSums& s) { addColumns(row, 0, srcWidth, s); });
}

void nrkMomentsInTiles32C(const int32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t* tileMom)
{
    // Sums are held modulo 2^32 and read back as signed: a row sum of -5 is stored as 4294967291
    // and becomes -5.0f.
    momentsInTile<int32_t, IntRowSums, true>(src, srcWidth, srcHeight, srcStride, tileMom,
                                             [&](const int32_t* row, IntRowSums& s) { addColumns(row, 0, srcWidth, s); });
}

void nrkMomentsInTilef32C(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t* tileMom)
{
    momentsInTile<float, FloatRowSums, true>(src, srcWidth, srcHeight, srcStride, tileMom,
                                             [&](const float* row, FloatRowSums& s) {
                                                 // First index is the power of x, second the column
                                                 // modulo 4; zeroed again for every row.
                                                 float lane[4][4] = {};
                                                 uint32_t x = 0;
                                                 // Subtracting cannot wrap, since x never passes
                                                 // srcWidth, whereas x + 4 could near 2^32. Width 10
                                                 // takes blocks at 0 and 4 and leaves x = 8.
                                                 for (; srcWidth - x >= 4; x += 4)
                                                     for (uint32_t j = 0; j < 4; ++j) {
                                                         const float v = row[x + j];
                                                         const float xf = static_cast<float>(x + j), x2 = xf * xf,
                                                                     x3 = x2 * xf;
                                                         lane[0][j] += v;
                                                         lane[1][j] += xf * v;
                                                         lane[2][j] += x2 * v;
                                                         lane[3][j] += x3 * v;
                                                     }
                                                 auto join = [](const float* l) { return (l[0] + l[1]) + (l[2] + l[3]); };
                                                 s = {join(lane[0]), join(lane[1]), join(lane[2]), join(lane[3])};
                                                 // Must follow the join, which overwrites s. With
                                                 // width 10 this adds columns 8 and 9; below width 4
                                                 // it does the whole row.
                                                 addColumns(row, x, srcWidth, s);
                                             });
}
