// NEON core of the planar M/N box down-scaler (helper pointer
// ScaleDownMNu8Core_), over the walk of cpu/norlakScaleDownMN.h.
//
// Rows: the column sums of a box's rows are accumulated in registers, 64
// and then 16 columns a step, and stored into the raster once per box.
// Columns: eight destination columns a step. Boxes of at most 4 columns
// are gathered: a prefix sum of the widths places each column's first
// raster entry in a 32-entry window, and up to four lookups add the box's
// entries. Wider boxes are summed column by column. The floor of the mean
// is the high half of sum * mn_div_table[area] (16-bit partial products for
// the gathered sums, 64-bit lanes otherwise), with the reciprocals of the
// row's two box widths, and a one-pixel box keeps its sum, exactly as the
// portable core; its scalar bodies finish every row.
#include "common/norlakHelper.h"
#include "cpu/norlakScaleDownMN.h"
#include "tamsa/norlakScaleLanesV.h"

#include <algorithm>

using namespace nrk::mn;
using nrk::scale::load64;
using nrk::scale::lookup64;

namespace {

inline uint32x4_t mulHigh(uint32x4_t s, uint32x4_t r)
{
    const uint64x2_t lo = vmull_u32(vget_low_u32(s), vget_low_u32(r));
    const uint64x2_t hi = vmull_u32(vget_high_u32(s), vget_high_u32(r));
    return vcombine_u32(vshrn_n_u64(lo, 32), vshrn_n_u64(hi, 32));
}

// All-ones 32-bit lanes where the byte lanes of m are all-ones.
inline uint32x4_t wideMask(int16x4_t m) { return vreinterpretq_u32_s32(vmovl_s16(m)); }

class RowsV {
  public:
    // The box widths of the row: the vector column path needs at most two
    // widths next to each other. The counts are the walk's (columnCounts)
    // of srcWidth columns onto dstWidth <= srcWidth boxes: widths
    // floor(srcWidth / dstWidth) and, when that does not divide, its
    // ceiling (they add up to srcWidth), known without reading the counts.
    RowsV(uint32_t dstWidth, uint32_t srcWidth) : srcWidth_(srcWidth)
    {
        const uint32_t lo = dstWidth ? srcWidth / dstWidth : 0;
        const uint32_t hi = lo + (dstWidth && srcWidth % dstWidth != 0);
        eMin_ = lo;
        eMax_ = hi;
        twoWidths_ = lo >= 1 && hi - lo <= 1;
    }

    void rows(const uint8_t* src, uint32_t srcStride, size_t first, uint32_t count, uint16_t* raster,
              size_t width) const
    {
        const uint8_t* r0 = src + first * srcStride;
        size_t x = 0;
        for (; x + 64 <= width; x += 64) {
            uint16x8_t acc[8];
            const uint8x16x4_t b = load64(r0 + x);
            size_t r = 1;
            if (count >= 2) {
                // The first two rows meet in one widening add.
                const uint8x16x4_t c = load64(r0 + srcStride + x);
                for (int k = 0; k < 4; ++k) {
                    acc[2 * k] = vaddl_u8(vget_low_u8(b.val[k]), vget_low_u8(c.val[k]));
                    acc[2 * k + 1] = vaddl_high_u8(b.val[k], c.val[k]);
                }
                r = 2;
            } else {
                for (int k = 0; k < 4; ++k) {
                    acc[2 * k] = vmovl_u8(vget_low_u8(b.val[k]));
                    acc[2 * k + 1] = vmovl_high_u8(b.val[k]);
                }
            }
            for (; r < count; ++r) {
                const uint8x16x4_t c = load64(src + (first + r) * srcStride + x);
                for (int k = 0; k < 4; ++k) {
                    acc[2 * k] = vaddw_u8(acc[2 * k], vget_low_u8(c.val[k]));
                    acc[2 * k + 1] = vaddw_high_u8(acc[2 * k + 1], c.val[k]);
                }
            }
            for (int k = 0; k < 8; ++k) vst1q_u16(raster + x + 8 * k, acc[k]);
        }
        for (; x + 16 <= width; x += 16) {
            const uint8x16_t b = vld1q_u8(r0 + x);
            uint16x8_t lo = vmovl_u8(vget_low_u8(b)), hi = vmovl_u8(vget_high_u8(b));
            for (size_t r = 1; r < count; ++r) {
                const uint8x16_t c = vld1q_u8(src + (first + r) * srcStride + x);
                lo = vaddw_u8(lo, vget_low_u8(c));
                hi = vaddw_u8(hi, vget_high_u8(c));
            }
            vst1q_u16(raster + x, lo);
            vst1q_u16(raster + x + 8, hi);
        }
        copyRowFrom(r0, raster, x, width);
        for (size_t r = 1; r < count; ++r) addRowFrom(src + (first + r) * srcStride, raster, x, width);
    }

    void boxes(const uint16_t* raster, const uint8_t* counts, uint32_t boxHeight, uint8_t* out, size_t width) const
    {
        size_t j = 0, start = 0;
        if (twoWidths_) {
            const uint32_t tMin = mn_div_table[eMin_ * boxHeight], tMax = mn_div_table[eMax_ * boxHeight];
            const uint8x8_t eMin = vdup_n_u8(static_cast<uint8_t>(eMin_));
            // Boxes of the narrower width hold one pixel: they keep their sum.
            const bool onePixel = eMin_ * boxHeight == 1;
            switch (eMax_) {
            case 1: j = gatherBoxes<1>(raster, counts, out, width, tMin, tMax, eMin, onePixel, &start); break;
            case 2: j = gatherBoxes<2>(raster, counts, out, width, tMin, tMax, eMin, onePixel, &start); break;
            case 3: j = gatherBoxes<3>(raster, counts, out, width, tMin, tMax, eMin, onePixel, &start); break;
            case 4: j = gatherBoxes<4>(raster, counts, out, width, tMin, tMax, eMin, onePixel, &start); break;
            default: break;
            }
            const uint32x4_t rMin = vdupq_n_u32(tMin), rMax = vdupq_n_u32(tMax);
            for (; j + 8 <= width; j += 8) {
                // Wide boxes (or the last columns of narrow ones): sums per
                // column, 64-bit products.
                const uint8x8_t e = vld1_u8(counts + j);
                uint32_t s[8];
                for (size_t c = 0; c < 8; ++c) {
                    const uint32_t w = counts[j + c];
                    uint32_t v = 0;
                    for (uint32_t t = 0; t < w; ++t) v += raster[start + t];
                    start += w;
                    s[c] = v;
                }
                const uint32x4_t sLo = vld1q_u32(s), sHi = vld1q_u32(s + 4);
                const int16x8_t isMin = vmovl_s8(vreinterpret_s8_u8(vceq_u8(e, eMin)));
                const uint32x4_t qLo = mulHigh(sLo, vbslq_u32(wideMask(vget_low_s16(isMin)), rMin, rMax));
                const uint32x4_t qHi = mulHigh(sHi, vbslq_u32(wideMask(vget_high_s16(isMin)), rMin, rMax));
                uint16x8_t q = vcombine_u16(vmovn_u32(qLo), vmovn_u32(qHi));
                if (onePixel)
                    q = vbslq_u16(vreinterpretq_u16_s16(isMin), vcombine_u16(vmovn_u32(sLo), vmovn_u32(sHi)), q);
                vst1_u8(out + j, vmovn_u16(q));
            }
        }
        boxesFrom(raster, counts, boxHeight, out, j, width, start);
    }

  private:
    // Boxes of at most T <= 4 columns, eight destination columns a step, in
    // rows of at least 32 columns; returns the next column and moves *start
    // past the boxes done. The 32-entry window starts at the first box, or
    // ends at the row end where the row has fewer than 32 entries left (the
    // eight boxes lie inside the row, so inside the window either way):
    // every group of the row is gathered, none left to the column path.
    // Sums stay below 2^16 (4 columns of at most 20 rows), so
    // floor(sum / area) = (sum * t) >> 32 splits into 16-bit products:
    // (sum * tHigh + ((sum * tLow) >> 16)) >> 16.
    template <uint32_t T>
    size_t gatherBoxes(const uint16_t* raster, const uint8_t* counts, uint8_t* out, size_t width, uint32_t tMin,
                       uint32_t tMax, uint8x8_t eMin, bool onePixel, size_t* start) const
    {
        const uint16x8_t hiMin = vdupq_n_u16(static_cast<uint16_t>(tMin >> 16));
        const uint16x8_t hiMax = vdupq_n_u16(static_cast<uint16_t>(tMax >> 16));
        const uint16x8_t loMin = vdupq_n_u16(static_cast<uint16_t>(tMin));
        const uint16x8_t loMax = vdupq_n_u16(static_cast<uint16_t>(tMax));
        const uint8x8_t zero = vdup_n_u8(0);
        size_t j = 0, at = *start;
        if (srcWidth_ < 32) return j;
        // One group of eight columns over the window from raster entry
        // `base` (at - 31 <= base <= at).
        auto group = [&](size_t base) {
            const uint8x8_t e = vld1_u8(counts + j);
            // Inclusive prefix sum of the widths (at most 32); each column's
            // first entry in the window as the byte pair 2k, 2k + 1 of a
            // 16-bit lane.
            uint8x8_t incl = vadd_u8(e, vext_u8(zero, e, 7));
            incl = vadd_u8(incl, vext_u8(zero, incl, 6));
            incl = vadd_u8(incl, vext_u8(zero, incl, 4));
            const uint16_t shift = static_cast<uint16_t>(at - base);
            const uint16x8_t first = vmovl_u8(vsub_u8(incl, e));
            const uint16x8_t firstBytes =
                vmlaq_n_u16(vdupq_n_u16(static_cast<uint16_t>(0x0100 + 0x0202 * shift)), first, 0x0202);
            const uint16x8_t width16 = vmovl_u8(e);
            const uint8x16x4_t window = load64(reinterpret_cast<const uint8_t*>(raster + base));
            uint16x8_t sum = vdupq_n_u16(0);
            for (uint32_t t = 0; t < T; ++t) {
                // Entry first + t; lanes whose box is narrower add 0.
                const uint16x8_t bytes = vaddq_u16(firstBytes, vdupq_n_u16(static_cast<uint16_t>(0x0202 * t)));
                const uint16x8_t in = vcgtq_u16(width16, vdupq_n_u16(static_cast<uint16_t>(t)));
                const uint16x8_t got = vreinterpretq_u16_u8(lookup64(window, vreinterpretq_u8_u16(bytes)));
                sum = vaddq_u16(sum, vandq_u16(got, in));
            }
            at += vget_lane_u8(incl, 7);
            const uint16x8_t isMin = vreinterpretq_u16_s16(vmovl_s8(vreinterpret_s8_u8(vceq_u8(e, eMin))));
            const uint16x8_t hi = vbslq_u16(isMin, hiMin, hiMax), lo = vbslq_u16(isMin, loMin, loMax);
            uint32x4_t pLo = vshrq_n_u32(vmull_u16(vget_low_u16(sum), vget_low_u16(lo)), 16);
            uint32x4_t pHi = vshrq_n_u32(vmull_u16(vget_high_u16(sum), vget_high_u16(lo)), 16);
            pLo = vmlal_u16(pLo, vget_low_u16(sum), vget_low_u16(hi));
            pHi = vmlal_u16(pHi, vget_high_u16(sum), vget_high_u16(hi));
            uint16x8_t q = vcombine_u16(vshrn_n_u32(pLo, 16), vshrn_n_u32(pHi, 16));
            if (onePixel) q = vbslq_u16(isMin, sum, q);
            vst1_u8(out + j, vmovn_u16(q));
        };
        // The window from the first box while the row has 32 entries left;
        // then the last 32 entries of the row.
        const size_t lastWindow = srcWidth_ - 32;
        for (; j + 8 <= width && at <= lastWindow; j += 8) group(at);
        for (; j + 8 <= width; j += 8) group(lastWindow);
        *start = at;
        return j;
    }

    uint32_t srcWidth_;
    uint32_t eMin_ = 0, eMax_ = 0;
    bool twoWidths_ = false;
};

} // namespace

void ScaleDownMNu8CoreV(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint16_t* raster, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                        uint8_t* horiz_input_pixels)
{
    core(RowsV(dstWidth, srcWidth), src, srcWidth, srcHeight, srcStride, raster, dst, dstWidth,
         dstHeight, dstStride, horiz_input_pixels);
}
