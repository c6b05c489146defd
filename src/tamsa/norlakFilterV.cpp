// NEON separable convolution engine: the walk of cpu/norlakConvSep.h over
// NEON row kernels. The vertical kernels widen 16 source bytes per step and
// multiply-accumulate every tap in registers (16-bit lanes, or 32-bit lanes
// on the 32-bit path); the horizontal kernels take 16 (wrapping) or 8
// (saturating) results per step from unaligned loads of the intermediate
// row. The columns after the last whole step go through the scalar kernels,
// so no kernel reads or writes past its row. All lane arithmetic wraps, as
// the scalar kernels' does, so both give the same bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakConvSep.h"
#include "tamsa/norlakV.h"

namespace {

using namespace nrk::convsep;

// The 16 operands (a op b) of a vertical term at x, as two 16-bit halves.
// Differences of bytes are exact in 16 bits; so are sums (at most 510).
inline void rowOperands(const RowTerm& t, size_t x, int16x8_t* lo, int16x8_t* hi)
{
    const uint8x16_t a = vld1q_u8(t.a + x);
    if (t.op == Op::kSingle) {
        *lo = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(a)));
        *hi = vreinterpretq_s16_u16(vmovl_u8(vget_high_u8(a)));
        return;
    }
    const uint8x16_t b = vld1q_u8(t.b + x);
    if (t.op == Op::kAdd) {
        *lo = vreinterpretq_s16_u16(vaddl_u8(vget_low_u8(a), vget_low_u8(b)));
        *hi = vreinterpretq_s16_u16(vaddl_u8(vget_high_u8(a), vget_high_u8(b)));
    } else {
        *lo = vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(a), vget_low_u8(b)));
        *hi = vreinterpretq_s16_u16(vsubl_u8(vget_high_u8(a), vget_high_u8(b)));
    }
}

// (a op b) of a horizontal term at x over 16-bit values, wrapping.
inline int16x8_t columnOperand16(const ColumnTerm& t, const int16_t* p)
{
    const int16x8_t a = vld1q_s16(p + t.a);
    if (t.op == Op::kSingle) return a;
    const int16x8_t b = vld1q_s16(p + t.b);
    return t.op == Op::kAdd ? vaddq_s16(a, b) : vsubq_s16(a, b);
}

// acc + coef * (a op b) over 32-bit lanes from 16-bit values: the operands
// widened exactly, the products and the sum wrapping at 32 bits.
inline void accumulate32From16(const ColumnTerm& t, const int16_t* p, int32x4_t* lo, int32x4_t* hi)
{
    const int16x8_t a = vld1q_s16(p + t.a);
    if (t.op == Op::kSingle) {
        *lo = vmlal_n_s16(*lo, vget_low_s16(a), t.coef);
        *hi = vmlal_n_s16(*hi, vget_high_s16(a), t.coef);
        return;
    }
    const int16x8_t b = vld1q_s16(p + t.b);
    const int32x4_t vlo = t.op == Op::kAdd ? vaddl_s16(vget_low_s16(a), vget_low_s16(b))
                                           : vsubl_s16(vget_low_s16(a), vget_low_s16(b));
    const int32x4_t vhi = t.op == Op::kAdd ? vaddl_s16(vget_high_s16(a), vget_high_s16(b))
                                           : vsubl_s16(vget_high_s16(a), vget_high_s16(b));
    *lo = vmlaq_n_s32(*lo, vlo, t.coef);
    *hi = vmlaq_n_s32(*hi, vhi, t.coef);
}

// The same over 32-bit values: operands and products wrap at 32 bits.
inline void accumulate32From32(const ColumnTerm& t, const int32_t* p, int32x4_t* lo, int32x4_t* hi)
{
    const int32x4_t a0 = vld1q_s32(p + t.a), a1 = vld1q_s32(p + t.a + 4);
    int32x4_t v0 = a0, v1 = a1;
    if (t.op != Op::kSingle) {
        const int32x4_t b0 = vld1q_s32(p + t.b), b1 = vld1q_s32(p + t.b + 4);
        v0 = t.op == Op::kAdd ? vaddq_s32(a0, b0) : vsubq_s32(a0, b0);
        v1 = t.op == Op::kAdd ? vaddq_s32(a1, b1) : vsubq_s32(a1, b1);
    }
    *lo = vmlaq_n_s32(*lo, v0, t.coef);
    *hi = vmlaq_n_s32(*hi, v1, t.coef);
}

inline void accumulate32(const ColumnTerm& t, const int16_t* p, int32x4_t* lo, int32x4_t* hi)
{
    accumulate32From16(t, p, lo, hi);
}
inline void accumulate32(const ColumnTerm& t, const int32_t* p, int32x4_t* lo, int32x4_t* hi)
{
    accumulate32From32(t, p, lo, hi);
}

// Saturating horizontal pass: 8 results per step from 32-bit sums,
// narrowed with saturation.
template <class I>
void horizontalSaturate(const ColumnTerm* t, uint32_t n, const I* row, int16_t* dst, size_t x0, size_t x1)
{
    size_t x = x0;
    for (; x + 8 <= x1; x += 8) {
        int32x4_t lo = vdupq_n_s32(0), hi = vdupq_n_s32(0);
        for (uint32_t j = 0; j < n; ++j) accumulate32(t[j], row + x, &lo, &hi);
        vst1q_s16(dst + x, vcombine_s16(vqmovn_s32(lo), vqmovn_s32(hi)));
    }
    horizontalFrom<I, true>(t, n, row, dst, x, x1);
}

struct NeonKernels {
    static void vertical16(const RowTerm* t, uint32_t n, uint32_t base, int16_t* out, size_t x0, size_t x1)
    {
        const int16x8_t start = vdupq_n_s16(wrap16(base));
        size_t x = x0;
        for (; x + 16 <= x1; x += 16) {
            int16x8_t lo = start, hi = start;
            for (uint32_t j = 0; j < n; ++j) {
                int16x8_t vlo, vhi;
                rowOperands(t[j], x, &vlo, &vhi);
                lo = vmlaq_n_s16(lo, vlo, t[j].coef);
                hi = vmlaq_n_s16(hi, vhi, t[j].coef);
            }
            vst1q_s16(out + x, lo);
            vst1q_s16(out + x + 8, hi);
        }
        verticalFrom<int16_t>(t, n, base, out, x, x1);
    }

    static void vertical32(const RowTerm* t, uint32_t n, uint32_t base, int32_t* out, size_t x0, size_t x1)
    {
        const int32x4_t start = vdupq_n_s32(static_cast<int32_t>(base));
        size_t x = x0;
        for (; x + 16 <= x1; x += 16) {
            int32x4_t a0 = start, a1 = start, a2 = start, a3 = start;
            for (uint32_t j = 0; j < n; ++j) {
                int16x8_t vlo, vhi;
                rowOperands(t[j], x, &vlo, &vhi);
                a0 = vmlal_n_s16(a0, vget_low_s16(vlo), t[j].coef);
                a1 = vmlal_n_s16(a1, vget_high_s16(vlo), t[j].coef);
                a2 = vmlal_n_s16(a2, vget_low_s16(vhi), t[j].coef);
                a3 = vmlal_n_s16(a3, vget_high_s16(vhi), t[j].coef);
            }
            vst1q_s32(out + x, a0);
            vst1q_s32(out + x + 4, a1);
            vst1q_s32(out + x + 8, a2);
            vst1q_s32(out + x + 12, a3);
        }
        verticalFrom<int32_t>(t, n, base, out, x, x1);
    }

    static void horizontal16Wrap(const ColumnTerm* t, uint32_t n, const int16_t* row, int16_t* dst, size_t x0,
                                 size_t x1)
    {
        size_t x = x0;
        for (; x + 16 <= x1; x += 16) {
            int16x8_t lo = vdupq_n_s16(0), hi = vdupq_n_s16(0);
            for (uint32_t j = 0; j < n; ++j) {
                lo = vmlaq_n_s16(lo, columnOperand16(t[j], row + x), t[j].coef);
                hi = vmlaq_n_s16(hi, columnOperand16(t[j], row + x + 8), t[j].coef);
            }
            vst1q_s16(dst + x, lo);
            vst1q_s16(dst + x + 8, hi);
        }
        horizontalFrom<int16_t, false>(t, n, row, dst, x, x1);
    }

    static void horizontal16Saturate(const ColumnTerm* t, uint32_t n, const int16_t* row, int16_t* dst, size_t x0,
                                     size_t x1)
    {
        horizontalSaturate(t, n, row, dst, x0, x1);
    }

    static void horizontal32Saturate(const ColumnTerm* t, uint32_t n, const int32_t* row, int16_t* dst, size_t x0,
                                     size_t x1)
    {
        horizontalSaturate(t, n, row, dst, x0, x1);
    }
};

} // namespace

nrkStatus nrkFilterConvSepMxNs16V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  const int16_t* xKnl, uint32_t xKnlSize, nrkKernelSymmetry xKnlSymm,
                                  const int16_t* yKnl, uint32_t yKnlSize, nrkKernelSymmetry yKnlSymm, int16_t* dst,
                                  uint32_t dstStride, nrkBorderType borderType, uint8_t borderConst,
                                  nrkFilterRegion filterRegion)
{
    return convolve<NeonKernels>({src, srcWidth, srcHeight, srcStride, xKnl, xKnlSize, xKnlSymm, yKnl, yKnlSize,
                                  yKnlSymm, dst, dstStride, borderType, borderConst, filterRegion});
}
