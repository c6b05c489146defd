// NEON core of the planar M/N box down-scaler (helper pointer
// ScaleDownMNu8Core_), over the walk of cpu/norlakScaleDownMN.h.
//
// Rows: the column sums of a box's rows are accumulated in registers, 64
// and then 16 columns a step, and stored into the raster once per box.
// Columns: eight destination columns a step. Their box widths (a prefix sum
// of the counts) place each column's first raster entry in a 32-entry
// window, from which up to four lookups gather and add the box's entries
// (boxes of at most 4 columns; wider boxes are summed per column). The
// floor of the mean is the high half of sum * mn_div_table[area] in 64-bit
// lanes, with the two reciprocals of the row's two box widths, and a
// one-pixel box keeps its sum, exactly as the portable core; its scalar
// bodies finish every row.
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
    // widths next to each other (the walk gives floor and ceil of the ratio).
    RowsV(const uint8_t* counts, uint32_t dstWidth, uint32_t srcWidth) : srcWidth_(srcWidth)
    {
        uint32_t lo = 255, hi = 0;
        for (size_t j = 0; j < dstWidth; ++j) {
            lo = std::min<uint32_t>(lo, counts[j]);
            hi = std::max<uint32_t>(hi, counts[j]);
        }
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
            for (int k = 0; k < 4; ++k) {
                acc[2 * k] = vmovl_u8(vget_low_u8(b.val[k]));
                acc[2 * k + 1] = vmovl_u8(vget_high_u8(b.val[k]));
            }
            for (size_t r = 1; r < count; ++r) {
                const uint8x16x4_t c = load64(src + (first + r) * srcStride + x);
                for (int k = 0; k < 4; ++k) {
                    acc[2 * k] = vaddw_u8(acc[2 * k], vget_low_u8(c.val[k]));
                    acc[2 * k + 1] = vaddw_u8(acc[2 * k + 1], vget_high_u8(c.val[k]));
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
            const uint32x4_t rMin = vdupq_n_u32(mn_div_table[eMin_ * boxHeight]);
            const uint32x4_t rMax = vdupq_n_u32(mn_div_table[eMax_ * boxHeight]);
            const uint8x8_t eMin = vdup_n_u8(static_cast<uint8_t>(eMin_));
            const uint8x8_t height = vdup_n_u8(static_cast<uint8_t>(boxHeight));
            const uint8x8_t zero = vdup_n_u8(0);
            const bool gather = eMax_ <= 4;
            for (; j + 8 <= width; j += 8) {
                const uint8x8_t e = vld1_u8(counts + j);
                uint32x4_t sLo, sHi;
                if (gather && start + 32 <= srcWidth_) {
                    // Inclusive prefix sum of the widths (at most 32), then
                    // each column's first entry in the window.
                    uint8x8_t incl = vadd_u8(e, vext_u8(zero, e, 7));
                    incl = vadd_u8(incl, vext_u8(zero, incl, 6));
                    incl = vadd_u8(incl, vext_u8(zero, incl, 4));
                    const uint8x8_t first = vsub_u8(incl, e);
                    const uint8x16x4_t window = load64(reinterpret_cast<const uint8_t*>(raster + start));
                    uint16x8_t sum = vdupq_n_u16(0);
                    for (uint32_t t = 0; t < eMax_; ++t) {
                        // Entry first + t (at most 31) as two byte offsets;
                        // lanes whose box is narrower than t + 1 add 0.
                        const uint8x8_t at = vshl_n_u8(vadd_u8(first, vdup_n_u8(static_cast<uint8_t>(t))), 1);
                        const uint8x8x2_t bytes = vzip_u8(at, vadd_u8(at, vdup_n_u8(1)));
                        const uint8x8_t in = vcgt_u8(e, vdup_n_u8(static_cast<uint8_t>(t)));
                        const uint8x8x2_t keep = vzip_u8(in, in);
                        const uint8x16_t got = lookup64(window, vcombine_u8(bytes.val[0], bytes.val[1]));
                        sum = vaddq_u16(sum,
                                        vreinterpretq_u16_u8(vandq_u8(got, vcombine_u8(keep.val[0], keep.val[1]))));
                    }
                    sLo = vmovl_u16(vget_low_u16(sum));
                    sHi = vmovl_u16(vget_high_u16(sum));
                    start += vget_lane_u8(incl, 7);
                } else {
                    uint32_t s[8];
                    for (size_t c = 0; c < 8; ++c) {
                        const uint32_t w = counts[j + c];
                        uint32_t v = 0;
                        for (uint32_t t = 0; t < w; ++t) v += raster[start + t];
                        start += w;
                        s[c] = v;
                    }
                    sLo = vld1q_u32(s);
                    sHi = vld1q_u32(s + 4);
                }
                const int16x8_t isMin = vmovl_s8(vreinterpret_s8_u8(vceq_u8(e, eMin)));
                const uint32x4_t qLo = mulHigh(sLo, vbslq_u32(wideMask(vget_low_s16(isMin)), rMin, rMax));
                const uint32x4_t qHi = mulHigh(sHi, vbslq_u32(wideMask(vget_high_s16(isMin)), rMin, rMax));
                const uint16x8_t quotient = vcombine_u16(vmovn_u32(qLo), vmovn_u32(qHi));
                const uint16x8_t sums = vcombine_u16(vmovn_u32(sLo), vmovn_u32(sHi));
                const uint16x8_t onePixel = vceqq_u16(vmull_u8(e, height), vdupq_n_u16(1));
                vst1_u8(out + j, vmovn_u16(vbslq_u16(onePixel, sums, quotient)));
            }
        }
        boxesFrom(raster, counts, boxHeight, out, j, width, start);
    }

  private:
    uint32_t srcWidth_;
    uint32_t eMin_ = 0, eMax_ = 0;
    bool twoWidths_ = false;
};

} // namespace

void ScaleDownMNu8CoreV(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint16_t* raster, uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                        uint8_t* horiz_input_pixels, uint8_t)
{
    core(RowsV(horiz_input_pixels, dstWidth, srcWidth), src, srcWidth, srcHeight, srcStride, raster, dst, dstWidth,
         dstHeight, dstStride, horiz_input_pixels);
}
