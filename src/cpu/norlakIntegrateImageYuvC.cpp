// Integral images of YCbCr 4:2:0 pseudo-planar frames, the rectangle sum
// that reads them, and the foreground search that compares a frame's
// integrals with a background's.
#include "common/norlakArith.h"
#include "cpu/norlakIntegral.h"

#include <cmath>
#include <cstring>

using namespace nrk::integral;

uint32_t integralRectSum(const uint32_t* integral, uint32_t stride, uint32_t x1, uint32_t x2, uint32_t y1, uint32_t y2)
{
    if (!integral) return 0;
    // x2 + 1 and y2 + 1 in 32 bits: an empty rectangle (x2 = x1 - 1) wraps
    // to x1 even at x1 = 0. Element offsets in 64 bits.
    const size_t top = size_t{y1} * stride, bottom = size_t{y2 + 1u} * stride;
    const size_t left = x1, right = x2 + 1u;
    return integral[bottom + right] + integral[top + left] - integral[bottom + left] - integral[top + right];
}

// Luma: a bordered integral of srcWidth x srcHeight. Chroma: one pair per
// 2x2 luma block, floor(srcWidth/2) x floor(srcHeight/2) pairs, each
// channel its own bordered integral; chroma row k starts k * srcCStride
// bytes after srcC.
void nrkIntegrateImageYCbCr420PseudoPlanaru8C(const uint8_t* srcY, const uint8_t* srcC, uint32_t srcWidth,
                                              uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride,
                                              uint32_t* integralY, uint32_t* integralCb, uint32_t* integralCr,
                                              uint32_t integralYStride, uint32_t integralCbStride,
                                              uint32_t integralCrStride)
{
    borderedC<Pixels>(srcY, srcYStride, srcWidth, srcHeight, Outputs<1>{{integralY}, {integralYStride / 4u}});
    borderedC<Pairs>(srcC, srcCStride, srcWidth / 2, srcHeight / 2,
                     Outputs<2>{{integralCb, integralCr}, {integralCbStride / 4u, integralCrStride / 4u}});
}

// ---- Foreground search -----------------------------------------------------------
//
// Coarse to fine over blocks of 4x4, 2x2 and 1x1 mask cells: a block of the
// current frame matches when some background block near it (on a short
// diagonal zigzag) has luma and chroma sums within the thresholds. An
// unmatched block marks its cells 255; a finer level revisits only cells a
// coarser level marked.
//
// Sizes that are not multiples of the mask give block grids reaching past
// the mask: such blocks are clipped to the mask's cells, and a block whose
// first cell lies outside it is dropped. The integrals are read only inside
// their (srcWidth+1) x (srcHeight+1) and (srcWidth/2+1) x (srcHeight/2+1)
// values.
namespace {

struct Planes {
    const uint32_t* y;
    const uint32_t* cb;
    const uint32_t* cr;
};

struct Search {
    Planes bg, fg;
    uint32_t width, height, yStride, cbStride, crStride;
    uint32_t bw, bh;    // block size in luma pixels
    uint32_t ty, tc;    // luma and chroma thresholds of the level

    uint32_t lumaSum(const uint32_t* plane, uint32_t x, uint32_t y) const
    {
        return integralRectSum(plane, yStride, x, x + bw - 1, y, y + bh - 1);
    }
    uint32_t chromaSum(const uint32_t* plane, uint32_t stride, uint32_t x, uint32_t y) const
    {
        return integralRectSum(plane, stride, x / 2, x / 2 + bw / 2 - 1, y / 2, y / 2 + bh / 2 - 1);
    }
    // |a - b| of the sums taken as signed 32-bit values, as an unsigned
    // magnitude (2^31 for the most negative difference).
    static uint32_t distance(uint32_t a, uint32_t b)
    {
        const int32_t d = static_cast<int32_t>(a - b);
        return d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d);
    }
    bool validX(int64_t x) const { return x >= 0 && x <= int64_t{width} - bw; }
    bool validY(int64_t y) const { return y >= 0 && y <= int64_t{height} - bh; }

    // The background block at (x, y) against the current block's sums;
    // chroma only once luma passes, Cr only once Cb passes.
    bool matches(int64_t x, int64_t y, uint32_t fY, uint32_t fCb, uint32_t fCr) const
    {
        const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
        return distance(fY, lumaSum(bg.y, ux, uy)) < ty && distance(fCb, chromaSum(bg.cb, cbStride, ux, uy)) < tc &&
               distance(fCr, chromaSum(bg.cr, crStride, ux, uy)) < tc;
    }

    // Up to seven legs; leg j takes j steps of P = +s (odd j) or -s (even
    // j), 4P across and P down per step, and tests two rows at each column.
    // The block's own position comes up on the second leg.
    bool searchNear(uint32_t x1, uint32_t y1, int64_t s, uint32_t fY, uint32_t fCb, uint32_t fCr) const
    {
        int64_t x = x1, y = y1, y2 = y1;
        for (int j = 1; j <= 7; ++j) {
            const int64_t p = (j & 1) ? s : -s;
            y = y2;
            y2 = y + p;
            x += 4 * p;
            for (int step = 1;; ++step) {
                if (validX(x)) {
                    if (validY(y) && matches(x, y, fY, fCb, fCr)) return true;
                    if (validY(y2) && matches(x, y2, fY, fCb, fCr)) return true;
                }
                if (step == j) break;
                x += 4 * p;
                y += p;
                y2 += p;
            }
        }
        return false;
    }
};

// floor(area x threshold x s^2), exactly, saturated as the hardware's float
// conversion saturates: 0 for a threshold at or below 0 or NaN, UINT32_MAX
// from 2^32 on. threshold is m 2^e with an integer m below 2^24, so the
// product is an integer area m s^2 < 2^92 scaled by a power of two.
uint32_t levelThreshold(uint64_t area, float threshold, uint32_t s)
{
    if (!(threshold > 0.0f)) return 0;
    if (std::isinf(threshold)) return UINT32_MAX;
    const nrk::FloatParts p = nrk::floatParts(threshold);
    const auto m = static_cast<uint64_t>(p.m);
    const int e = p.e;
    const unsigned __int128 x = static_cast<unsigned __int128>(area) * m * (uint64_t{s} * s);
    // x >= 2^23 for a normal threshold; any left shift past 8 reaches 2^32.
    if (e > 8) return UINT32_MAX;
    const unsigned __int128 t = e >= 0 ? x << e : (-e >= 128 ? 0 : x >> -e);
    return t > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(t);
}

} // namespace

void nrkFindForegroundIntegrateImageYCbCr420u32C(const uint32_t* bgIntegralY, const uint32_t* bgIntegralCb,
                                                 const uint32_t* bgIntegralCr, const uint32_t* fgIntegralY,
                                                 const uint32_t* fgIntegralCb, const uint32_t* fgIntegralCr,
                                                 uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                 uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* outputMask,
                                                 uint32_t outputWidth, uint32_t outputHeight,
                                                 uint32_t outputMaskStride, float32_t threshold)
{
    if (!outputMask) nrk::internalAssertFailed("src/cpu/norlakIntegrateImageYuvC", 207, "outputMask");
    // The entry keeps the mask within the frame; a zero cell would divide by
    // zero below.
    if (outputWidth == 0 || outputHeight == 0 || outputWidth > srcWidth || outputHeight > srcHeight) return;
    for (size_t r = 0; r < outputHeight; ++r) std::memset(outputMask + r * outputMaskStride, 0, outputWidth);

    const uint32_t cellW = srcWidth / outputWidth, cellH = srcHeight / outputHeight;
    Search search{{bgIntegralY, bgIntegralCb, bgIntegralCr},
                  {fgIntegralY, fgIntegralCb, fgIntegralCr},
                  srcWidth,
                  srcHeight,
                  srcYStride / 4u,
                  srcCbStride / 4u,
                  srcCrStride / 4u,
                  0,
                  0,
                  0,
                  0};
    const uint64_t area = uint64_t{cellW} * cellH;
    uint8_t* const mask = outputMask;
    auto cell = [&](size_t cx, size_t cy) -> uint8_t& { return mask[cy * outputMaskStride + cx]; };

    for (uint32_t s = 4; s >= 1; s /= 2) {
        // Cells of a block are s x s; in 64 bits a huge cell cannot wrap.
        const uint64_t bw = uint64_t{cellW} * s, bh = uint64_t{cellH} * s;
        if (srcHeight < bh) continue;
        search.bw = static_cast<uint32_t>(bw);
        search.bh = static_cast<uint32_t>(bh);
        // 0 matches nothing.
        const uint32_t t = levelThreshold(area, threshold, s);
        search.ty = t / s;
        search.tc = search.ty >> 2;
        const uint64_t nbx = srcWidth / bw, nby = srcHeight / bh;
        for (uint64_t r = 0; r < nby; ++r) {
            const uint64_t cy0 = r * s;
            if (cy0 >= outputHeight) break;
            for (uint64_t c = 0; c < nbx; ++c) {
                const uint64_t cx0 = c * s;
                if (cx0 >= outputWidth) break;
                if (s < 4 && cell(cx0, cy0) == 0) continue;
                const uint32_t x1 = static_cast<uint32_t>(c * bw), y1 = static_cast<uint32_t>(r * bh);
                const uint32_t fY = search.lumaSum(fgIntegralY, x1, y1);
                const uint32_t fCb = search.chromaSum(fgIntegralCb, search.cbStride, x1, y1);
                const uint32_t fCr = search.chromaSum(fgIntegralCr, search.crStride, x1, y1);
                const bool border = s == 1 && (r < 2 || r + 2 >= nby || c < 2 || c + 2 >= nbx);
                const bool matched = border || search.searchNear(x1, y1, s, fY, fCb, fCr);
                if (matched && s == 4) continue;
                const uint8_t value = matched ? 0 : 255;
                for (uint64_t cy = cy0; cy < cy0 + s && cy < outputHeight; ++cy)
                    for (uint64_t cx = cx0; cx < cx0 + s && cx < outputWidth; ++cx) cell(cx, cy) = value;
            }
        }
    }
}
