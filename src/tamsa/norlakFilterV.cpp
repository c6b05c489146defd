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

#include <type_traits>
#include <utility>

namespace {

using namespace nrk::convsep;

// The 16 operands (a op b) of a vertical term, as two 16-bit halves.
// Differences of bytes are exact in 16 bits; so are sums (at most 510).
inline void rowOperands(Op op, const uint8_t* pa, const uint8_t* pb, int16x8_t* lo, int16x8_t* hi)
{
    const uint8x16_t a = vld1q_u8(pa);
    if (op == Op::kSingle) {
        *lo = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(a)));
        *hi = vreinterpretq_s16_u16(vmovl_u8(vget_high_u8(a)));
        return;
    }
    const uint8x16_t b = vld1q_u8(pb);
    if (op == Op::kAdd) {
        *lo = vreinterpretq_s16_u16(vaddl_u8(vget_low_u8(a), vget_low_u8(b)));
        *hi = vreinterpretq_s16_u16(vaddl_u8(vget_high_u8(a), vget_high_u8(b)));
    } else {
        *lo = vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(a), vget_low_u8(b)));
        *hi = vreinterpretq_s16_u16(vsubl_u8(vget_high_u8(a), vget_high_u8(b)));
    }
}

inline void rowOperands(const RowTerm& t, size_t x, int16x8_t* lo, int16x8_t* hi)
{
    rowOperands(t.op, t.a + x, t.b + x, lo, hi);
}

// (a op b) of a horizontal term over 16-bit values, wrapping.
inline int16x8_t columnOperand16(Op op, const int16_t* pa, const int16_t* pb)
{
    const int16x8_t a = vld1q_s16(pa);
    if (op == Op::kSingle) return a;
    const int16x8_t b = vld1q_s16(pb);
    return op == Op::kAdd ? vaddq_s16(a, b) : vsubq_s16(a, b);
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

// ---- Fixed term shapes ---------------------------------------------------
// The kernel forms of the usual sizes have at most four terms of one shape:
// symmetric (a centre term, then sums), antisymmetric (differences only) or
// general (single rows). For those the kernels keep the row pointers and
// coefficients in registers and unroll the terms, with no branch per term;
// any other list takes the generic loops. Both give the same sums.

template <uint32_t N, Op First, Op Rest>
struct Shape {
    static constexpr uint32_t n = N;
    static constexpr Op op(uint32_t j) { return j == 0 ? First : Rest; }
};

template <uint32_t N, class F>
inline void unrolled(F f)
{
    [&]<uint32_t... J>(std::integer_sequence<uint32_t, J...>) {
        (f(std::integral_constant<uint32_t, J>{}), ...);
    }(std::make_integer_sequence<uint32_t, N>{});
}

// Calls run(Shape{}) when the terms have a fixed shape; false otherwise.
template <class T, class Run>
inline bool fixedShape(const T* t, uint32_t n, Run run)
{
    if (n == 0 || n > 4) return false;
    const Op first = t[0].op;
    const Op rest = n > 1 ? t[1].op : (first == Op::kSingle ? Op::kAdd : first);
    for (uint32_t j = 2; j < n; ++j)
        if (t[j].op != rest) return false;
    auto go = [&]<Op F, Op R>() {
        switch (n) {
        case 1: run(Shape<1, F, R>{}); break;
        case 2: run(Shape<2, F, R>{}); break;
        case 3: run(Shape<3, F, R>{}); break;
        default: run(Shape<4, F, R>{}); break;
        }
    };
    if (first == Op::kSingle && rest == Op::kAdd)
        go.template operator()<Op::kSingle, Op::kAdd>();
    else if (first == Op::kSub && rest == Op::kSub)
        go.template operator()<Op::kSub, Op::kSub>();
    else if (first == Op::kSingle && rest == Op::kSingle)
        go.template operator()<Op::kSingle, Op::kSingle>();
    else
        return false;
    return true;
}

// The terms of a fixed shape copied to locals, where the stores of the
// kernel cannot reach them (no reload per step).
template <class S, class P>
struct Local {
    P a[S::n], b[S::n];
    int16_t c[S::n];
    template <class T>
    explicit Local(const T* t)
    {
        for (uint32_t j = 0; j < S::n; ++j) a[j] = t[j].a, b[j] = t[j].b, c[j] = t[j].coef;
    }
};

template <class S>
size_t vertical16Fixed(S, const RowTerm* t, uint32_t base, int16_t* out, size_t x, size_t x1)
{
    const Local<S, const uint8_t*> k(t);
    const int16x8_t start = vdupq_n_s16(wrap16(base));
    for (; x + 16 <= x1; x += 16) {
        int16x8_t lo = start, hi = start;
        unrolled<S::n>([&](auto j) {
            int16x8_t vlo, vhi;
            rowOperands(S::op(j), k.a[j] + x, k.b[j] + x, &vlo, &vhi);
            lo = vmlaq_n_s16(lo, vlo, k.c[j]);
            hi = vmlaq_n_s16(hi, vhi, k.c[j]);
        });
        vst1q_s16(out + x, lo);
        vst1q_s16(out + x + 8, hi);
    }
    return x;
}

template <class S>
size_t horizontal16WrapFixed(S, const ColumnTerm* t, const int16_t* row, int16_t* dst, size_t x, size_t x1)
{
    const Local<S, ptrdiff_t> k(t);
    for (; x + 16 <= x1; x += 16) {
        int16x8_t lo = vdupq_n_s16(0), hi = vdupq_n_s16(0);
        const int16_t* p = row + x;
        unrolled<S::n>([&](auto j) {
            lo = vmlaq_n_s16(lo, columnOperand16(S::op(j), p + k.a[j], p + k.b[j]), k.c[j]);
            hi = vmlaq_n_s16(hi, columnOperand16(S::op(j), p + k.a[j] + 8, p + k.b[j] + 8), k.c[j]);
        });
        vst1q_s16(dst + x, lo);
        vst1q_s16(dst + x + 8, hi);
    }
    return x;
}

template <class S>
size_t horizontal16SaturateFixed(S, const ColumnTerm* t, const int16_t* row, int16_t* dst, size_t x, size_t x1)
{
    const Local<S, ptrdiff_t> k(t);
    for (; x + 8 <= x1; x += 8) {
        int32x4_t lo = vdupq_n_s32(0), hi = vdupq_n_s32(0);
        const int16_t* p = row + x;
        unrolled<S::n>([&](auto j) {
            const int16x8_t va = vld1q_s16(p + k.a[j]);
            if constexpr (S::op(j) == Op::kSingle) {
                lo = vmlal_n_s16(lo, vget_low_s16(va), k.c[j]);
                hi = vmlal_n_s16(hi, vget_high_s16(va), k.c[j]);
            } else {
                const int16x8_t vb = vld1q_s16(p + k.b[j]);
                const bool add = S::op(j) == Op::kAdd;
                const int32x4_t sl = add ? vaddl_s16(vget_low_s16(va), vget_low_s16(vb))
                                         : vsubl_s16(vget_low_s16(va), vget_low_s16(vb));
                const int32x4_t sh = add ? vaddl_s16(vget_high_s16(va), vget_high_s16(vb))
                                         : vsubl_s16(vget_high_s16(va), vget_high_s16(vb));
                lo = vmlaq_n_s32(lo, sl, k.c[j]);
                hi = vmlaq_n_s32(hi, sh, k.c[j]);
            }
        });
        vst1q_s16(dst + x, vcombine_s16(vqmovn_s32(lo), vqmovn_s32(hi)));
    }
    return x;
}

struct NeonKernels {
    static void vertical16(const RowTerm* t, uint32_t n, uint32_t base, int16_t* out, size_t x0, size_t x1)
    {
        size_t x = x0;
        if (!fixedShape(t, n, [&](auto shape) { x = vertical16Fixed(shape, t, base, out, x0, x1); })) {
            const int16x8_t start = vdupq_n_s16(wrap16(base));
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
        if (!fixedShape(t, n, [&](auto shape) { x = horizontal16WrapFixed(shape, t, row, dst, x0, x1); })) {
            for (; x + 16 <= x1; x += 16) {
                int16x8_t lo = vdupq_n_s16(0), hi = vdupq_n_s16(0);
                for (uint32_t j = 0; j < n; ++j) {
                    const int16_t* p = row + x;
                    lo = vmlaq_n_s16(lo, columnOperand16(t[j].op, p + t[j].a, p + t[j].b), t[j].coef);
                    hi = vmlaq_n_s16(hi, columnOperand16(t[j].op, p + t[j].a + 8, p + t[j].b + 8), t[j].coef);
                }
                vst1q_s16(dst + x, lo);
                vst1q_s16(dst + x + 8, hi);
            }
        }
        horizontalFrom<int16_t, false>(t, n, row, dst, x, x1);
    }

    static void horizontal16Saturate(const ColumnTerm* t, uint32_t n, const int16_t* row, int16_t* dst, size_t x0,
                                     size_t x1)
    {
        size_t x = x0;
        if (fixedShape(t, n, [&](auto shape) { x = horizontal16SaturateFixed(shape, t, row, dst, x0, x1); }))
            horizontalFrom<int16_t, true>(t, n, row, dst, x, x1);
        else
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
