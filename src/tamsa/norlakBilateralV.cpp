// NEON bilateral filters: the members of cpu/norlakBilateralMembers.def over
// NEON rows.
//
// Window interior: blocks of 8 adjacent pixels (from column R while the
// block's last pixel is interior) accumulate sum and wsum per lane in tap
// order; |val - centre| is exact in 16-bit lanes and the colour weights are
// fetched lane by lane (a 1 KiB table has no vector look-up). The quotient
// is sum * q, q = e * FRECPS(wsum, e) with e = FRECPE(wsum): one
// Newton-Raphson step instead of a division. The remaining interior pixels
// of the row sum their taps four at a time (lane j takes taps j, j + 4, ...,
// then the last tap is added to the combined lanes) and divide exactly. The
// border frame is the portable code. Results may therefore differ by one
// from the portable member in the interior (see cpu/norlakBilateral.h).
//
// Recursive filter: the same float operations in the same order as the
// portable member, so both give the same bytes. The row coefficients are
// formed 16 pairs at a time, the column passes run over 8 columns at a
// time and the conversion over 16 pixels; the recursion along a row stays
// sequential.
#include "cpu/norlakBilateral.h"

#include "common/norlakRemoteApi.h"
#include "tamsa/norlakV.h"

#include <norlak/norlak.h>

using namespace nrk::bilateral;

namespace {

// table[idx] for 8 byte indices, as two float vectors.
inline void lookup8(const float* table, uint8x8_t idx, float32x4_t* lo, float32x4_t* hi)
{
    uint8_t i[8];
    vst1_u8(i, idx);
    const float v[8] = {table[i[0]], table[i[1]], table[i[2]], table[i[3]],
                        table[i[4]], table[i[5]], table[i[6]], table[i[7]]};
    *lo = vld1q_f32(v);
    *hi = vld1q_f32(v + 4);
}

inline void widen8(uint8x8_t v, float32x4_t* lo, float32x4_t* hi)
{
    const uint16x8_t w = vmovl_u8(v);
    *lo = vcvtq_f32_u32(vmovl_u16(vget_low_u16(w)));
    *hi = vcvtq_f32_u32(vmovl_u16(vget_high_u16(w)));
}

// Quotient by the refined reciprocal estimate, plus 0.5, truncated; the
// low 8 bits of each lane.
inline uint16x4_t estimatedQuotient(float32x4_t sum, float32x4_t wsum)
{
    const float32x4_t e = vrecpeq_f32(wsum);
    const float32x4_t q = vmulq_f32(e, vrecpsq_f32(wsum, e));
    return vmovn_u32(vcvtq_u32_f32(vaddq_f32(vmulq_f32(sum, q), vdupq_n_f32(0.5f))));
}

// Eight interior pixels from c (every tap of each lies inside).
template <int R>
inline void block8(const uint8_t* c, const Offsets<R>& ofs, const Weights& wt, uint8_t* out)
{
    const uint8x8_t centre = vld1_u8(c);
    float32x4_t sumLo = vdupq_n_f32(0.0f), sumHi = sumLo, wLo = sumLo, wHi = sumLo;
    for (int k = 0; k < Taps<R>::N; ++k) {
        const uint8x8_t v = vld1_u8(c + ofs.at[k]);
        float32x4_t tcLo, tcHi, vLo, vHi;
        // |v - centre| fits a byte; the 16-bit difference narrowed is exact.
        lookup8(wt.color, vmovn_u16(vabdl_u8(v, centre)), &tcLo, &tcHi);
        widen8(v, &vLo, &vHi);
        const float32x4_t wkLo = vmulq_n_f32(tcLo, wt.space[k]), wkHi = vmulq_n_f32(tcHi, wt.space[k]);
        sumLo = vaddq_f32(sumLo, vmulq_f32(vLo, wkLo));
        sumHi = vaddq_f32(sumHi, vmulq_f32(vHi, wkHi));
        wLo = vaddq_f32(wLo, wkLo);
        wHi = vaddq_f32(wHi, wkHi);
    }
    const uint16x8_t q = vcombine_u16(estimatedQuotient(sumLo, wLo), estimatedQuotient(sumHi, wHi));
    vst1_u8(out, vmovn_u16(q));
}

// One interior pixel: taps in four interleaved lanes, the last tap apart.
template <int R>
inline uint8_t tailPixel(const uint8_t* c, const Offsets<R>& ofs, const Weights& wt)
{
    constexpr int M = Taps<R>::N - 1;
    static_assert(M % 4 == 0);
    const int v0 = *c;
    float32x4_t lanesW = vdupq_n_f32(0.0f), lanesS = lanesW;
    for (int g = 0; g < M; g += 4) {
        float tc[4], val[4];
        for (int j = 0; j < 4; ++j) {
            const int v = c[ofs.at[g + j]];
            tc[j] = wt.color[v > v0 ? v - v0 : v0 - v];
            val[j] = static_cast<float>(v);
        }
        const float32x4_t wk = vmulq_f32(vld1q_f32(tc), vld1q_f32(wt.space + g));
        lanesS = vaddq_f32(lanesS, vmulq_f32(vld1q_f32(val), wk));
        lanesW = vaddq_f32(lanesW, wk);
    }
    const int vM = c[ofs.at[M]];
    const float wM = wt.color[vM > v0 ? vM - v0 : v0 - vM] * wt.space[M];
    // (L0 + L2, L1 + L3)
    const float32x2_t pw = vadd_f32(vget_low_f32(lanesW), vget_high_f32(lanesW));
    const float32x2_t ps = vadd_f32(vget_low_f32(lanesS), vget_high_f32(lanesS));
    const float wsum = (wM + vget_lane_f32(pw, 0)) + vget_lane_f32(pw, 1);
    const float sum = (static_cast<float>(vM) * wM + vget_lane_f32(ps, 0)) + vget_lane_f32(ps, 1);
    return quotientRounded(sum, wsum);
}

struct NeonLanes {
    template <int R>
    static void interiorRow(const uint8_t* centre, ptrdiff_t stride, uint32_t first, uint32_t end, const Weights& wt,
                            uint8_t* out)
    {
        const Offsets<R> ofs(stride);
        uint32_t x = first;
        for (; x + 8 <= end; x += 8) block8<R>(centre + x, ofs, wt, out + x);
        for (; x < end; ++x) out[x] = tailPixel<R>(centre + x, ofs, wt);
    }

    // ---- Recursive filter rows ----
    static void rowCoefficients(const uint8_t* S, size_t n, float alpha, const float* range, float* a)
    {
        size_t x = 0;
        for (; x + 17 <= n; x += 16) {
            const uint8x16_t d = vabdq_u8(vld1q_u8(S + x + 1), vld1q_u8(S + x));
            float32x4_t r0, r1, r2, r3;
            lookup8(range, vget_low_u8(d), &r0, &r1);
            lookup8(range, vget_high_u8(d), &r2, &r3);
            vst1q_f32(a + x, vmulq_n_f32(r0, alpha));
            vst1q_f32(a + x + 4, vmulq_n_f32(r1, alpha));
            vst1q_f32(a + x + 8, vmulq_n_f32(r2, alpha));
            vst1q_f32(a + x + 12, vmulq_n_f32(r3, alpha));
        }
        RecursiveScalar::rowCoefficients(S, n, alpha, range, a, x);
    }

    // Coefficients of 8 columns from the source rows S and T.
    static void columnCoefficients(const uint8_t* S, const uint8_t* T, float alpha, const float* range,
                                   float32x4_t* lo, float32x4_t* hi)
    {
        lookup8(range, vabd_u8(vld1_u8(S), vld1_u8(T)), lo, hi);
        *lo = vmulq_n_f32(*lo, alpha);
        *hi = vmulq_n_f32(*hi, alpha);
    }
    static float32x4_t step4(float32x4_t a, float32x4_t input, float32x4_t previous)
    {
        return vaddq_f32(vmulq_f32(vsubq_f32(vdupq_n_f32(1.0f), a), input), vmulq_f32(a, previous));
    }
    static float32x4_t halfSum(float32x4_t a, float32x4_t b) { return vmulq_n_f32(vaddq_f32(a, b), 0.5f); }

    static void verticalCausal(const uint8_t* S, const uint8_t* Sa, size_t n, float alpha, const float* range,
                               const float* X, const float* Ya, float* Y)
    {
        size_t x = 0;
        for (; x + 8 <= n; x += 8) {
            float32x4_t a[2];
            columnCoefficients(S + x, Sa + x, alpha, range, &a[0], &a[1]);
            for (int i = 0; i < 2; ++i)
                vst1q_f32(Y + x + 4 * i, step4(a[i], vld1q_f32(X + x + 4 * i), vld1q_f32(Ya + x + 4 * i)));
        }
        RecursiveScalar::verticalCausal(S, Sa, n, alpha, range, X, Ya, Y, x);
    }
    static void verticalAnti(const uint8_t* S, const uint8_t* Sb, size_t n, float alpha, const float* range,
                             const float* X, const float* P, float* Q, float* Y)
    {
        size_t x = 0;
        for (; x + 8 <= n; x += 8) {
            float32x4_t a[2];
            columnCoefficients(S + x, Sb + x, alpha, range, &a[0], &a[1]);
            for (int i = 0; i < 2; ++i) {
                const size_t o = x + 4 * i;
                const float32x4_t q = step4(a[i], vld1q_f32(X + o), vld1q_f32(P + o));
                vst1q_f32(Q + o, q);
                vst1q_f32(Y + o, halfSum(q, vld1q_f32(Y + o)));
            }
        }
        RecursiveScalar::verticalAnti(S, Sb, n, alpha, range, X, P, Q, Y, x);
    }
    static void average(float* Y, const float* P, size_t n)
    {
        size_t x = 0;
        for (; x + 4 <= n; x += 4) vst1q_f32(Y + x, halfSum(vld1q_f32(Y + x), vld1q_f32(P + x)));
        RecursiveScalar::average(Y, P, n, x);
    }
    // Values lie in [0, 255.5]: the saturating narrowings change nothing.
    static void output(const float* Y, size_t n, uint8_t* D)
    {
        const float32x4_t half = vdupq_n_f32(0.5f);
        auto four = [&](size_t o) { return vqmovn_u32(vcvtq_u32_f32(vaddq_f32(vld1q_f32(Y + o), half))); };
        size_t x = 0;
        for (; x + 16 <= n; x += 16) {
            const uint8x8_t lo = vqmovn_u16(vcombine_u16(four(x), four(x + 4)));
            const uint8x8_t hi = vqmovn_u16(vcombine_u16(four(x + 8), four(x + 12)));
            vst1q_u8(D + x, vcombine_u8(lo, hi));
        }
        if (x + 8 <= n) {
            vst1_u8(D + x, vqmovn_u16(vcombine_u16(four(x), four(x + 4))));
            x += 8;
        }
        RecursiveScalar::output(Y, n, D, x);
    }
};

using M = Members<NeonLanes>;

} // namespace

#define NRK_BILATERAL_FIRST_5x5 nrkBilateralFilter5x5u8
#define NRK_BILATERAL_FIRST_7x7 nrkBilateralFilter7x7u8
#define NRK_BILATERAL_FIRST_9x9 nrkBilateralFilter9x9u8
#define NRK_BILATERAL_FIRST(size) NRK_BILATERAL_FIRST_##size
#define NRK_BILATERAL_MEMBER(result, c, v, params, body) \
    result v params { return body; }
#include "cpu/norlakBilateralMembers.def"
#undef NRK_BILATERAL_MEMBER
#undef NRK_BILATERAL_FIRST
#undef NRK_BILATERAL_FIRST_5x5
#undef NRK_BILATERAL_FIRST_7x7
#undef NRK_BILATERAL_FIRST_9x9
