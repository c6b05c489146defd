// Block-matching optical flow of 16x16 blocks (portable in every slot).
//
// Blocks sit at the grid points k*shiftSize of the region: rows
// roiTop/shiftSize .. ceil(roiBottom/shiftSize) - 1 and the columns alike (the
// entry's block measure counts the same points), in raster order; a block is
// matched only when it lies in the image, so the caller's arrays need room
// for at most that many blocks. Each block of src1 is compared with the
// blocks of src2 at offsets -searchWidth/2 .. searchWidth/2 (columns) and
// -searchHeight/2 .. searchHeight/2 (rows) in steps of searchStep (0 counts
// as 1) around the zero vector, or around the block's previous vector
// (mvX, mvY on input, same block order) with usePrevious. Cost: the sum of
// absolute differences; the centre is tried first, then the offsets in
// raster order, and a candidate replaces the best only when it costs
// strictly less; candidates whose block leaves src2 are skipped (when none
// is left, the zero vector is taken). Per matched block: locX, locY (its
// top-left corner), mvX, mvY (the displacement as int32); numMv counts
// them. Result 0, or -1 (nothing written) for shiftSize 0, an empty region
// or a stride below the width. The search loops are clamped to the offsets
// that keep the block inside src2, so huge search sizes cost no more than
// the image.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

uint32_t sad16x16(const uint8_t* a, const uint8_t* b, uint32_t stride)
{
    uint32_t s = 0;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            s += static_cast<uint32_t>(std::abs(int32_t{a[size_t{y} * stride + x]} - int32_t{b[size_t{y} * stride + x]}));
    return s;
}

// First value of -half + t*step (t >= 0) at or above lo.
int64_t firstOnGrid(int64_t half, int64_t step, int64_t lo)
{
    if (lo <= -half) return -half;
    return -half + (lo + half + step - 1) / step * step;
}

} // namespace

// Block kernels of the helper table. Both blocks of the zero-mean SAD share
// one stride. Each mean is its sum over 256 rounded half up to an integer,
// (sum + 128) >> 8, so the cost stays an exact integer: the sum of
// |a - b - (meanA - meanB)|, at most 256 x 510.
uint32_t calculateBlockSum16x16C(const uint8_t* src, uint32_t stride)
{
    uint32_t s = 0;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) s += src[size_t{y} * stride + x];
    return s;
}

uint32_t calculateBlockSAD_ZeroMean16x16C(const uint8_t* a, const uint8_t* b, uint32_t stride)
{
    const int32_t d = int32_t((calculateBlockSum16x16C(a, stride) + 128) >> 8) -
                      int32_t((calculateBlockSum16x16C(b, stride) + 128) >> 8);
    uint32_t s = 0;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            s += static_cast<uint32_t>(
                std::abs(int32_t{a[size_t{y} * stride + x]} - int32_t{b[size_t{y} * stride + x]} - d));
    return s;
}

int32_t nrkTrackBMOpticalFlow16x16u8C(const uint8_t* src1, const uint8_t* src2, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint32_t roiLeft, uint32_t roiTop, uint32_t roiRight,
                                      uint32_t roiBottom, uint32_t shiftSize, uint32_t searchWidth,
                                      uint32_t searchHeight, uint32_t searchStep, uint32_t usePrevious,
                                      uint32_t* numMv, uint32_t* locX, uint32_t* locY, uint32_t* mvX, uint32_t* mvY)
{
    if (!shiftSize || roiRight <= roiLeft || roiBottom <= roiTop || srcStride < srcWidth) return -1;
    const int64_t step = searchStep ? searchStep : 1;
    const int64_t hx = searchWidth / 2, hy = searchHeight / 2;
    const int64_t W = srcWidth, H = srcHeight;
    const uint64_t row0 = roiTop / shiftSize, row1 = roiBottom / shiftSize + (roiBottom % shiftSize != 0);
    const uint64_t col0 = roiLeft / shiftSize, col1 = roiRight / shiftSize + (roiRight % shiftSize != 0);
    uint32_t count = 0;
    for (uint64_t r = row0; r < row1; ++r) {
        const int64_t y = int64_t(r * shiftSize);
        if (y + 16 > H) break;
        for (uint64_t c = col0; c < col1; ++c) {
            const int64_t x = int64_t(c * shiftSize);
            if (x + 16 > W) break;
            const uint8_t* block = src1 + size_t(y) * srcStride + size_t(x);
            const int64_t cx = usePrevious ? int64_t(int32_t(mvX[count])) : 0;
            const int64_t cy = usePrevious ? int64_t(int32_t(mvY[count])) : 0;
            auto fits = [&](int64_t dx, int64_t dy) {
                return x + dx >= 0 && x + dx + 16 <= W && y + dy >= 0 && y + dy + 16 <= H;
            };
            auto cost = [&](int64_t dx, int64_t dy) {
                return sad16x16(block, src2 + size_t(y + dy) * srcStride + size_t(x + dx), srcStride);
            };
            int64_t bx = 0, by = 0;
            uint32_t best = UINT32_MAX;
            bool found = false;
            if (fits(cx, cy)) {
                bx = cx;
                by = cy;
                best = cost(cx, cy);
                found = true;
            }
            // Offsets (relative to the centre) that keep the block in src2.
            const int64_t oyLast = std::min(hy, H - 16 - y - cy), oxLast = std::min(hx, W - 16 - x - cx);
            for (int64_t oy = firstOnGrid(hy, step, -y - cy); oy <= oyLast; oy += step)
                for (int64_t ox = firstOnGrid(hx, step, -x - cx); ox <= oxLast; ox += step) {
                    const uint32_t k = cost(cx + ox, cy + oy);
                    if (!found || k < best) {
                        best = k;
                        bx = cx + ox;
                        by = cy + oy;
                        found = true;
                    }
                }
            if (!found) bx = by = 0;
            locX[count] = uint32_t(x);
            locY[count] = uint32_t(y);
            mvX[count] = uint32_t(int32_t(bx));
            mvY[count] = uint32_t(int32_t(by));
            ++count;
        }
    }
    *numMv = count;
    return 0;
}
