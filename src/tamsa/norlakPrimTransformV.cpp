// NEON wavelet line kernels, the NEON wavelet drivers (silent when scratch
// memory is missing), the NEON interleaver of the inverse drivers, the NEON
// 8x8 cosine transforms and the NEON Fourier transforms.
//
// The kernels compute eight coefficients (or sample pairs) of a line per
// step: deinterleaving loads split even and odd samples, sums of two
// samples are widened to 32 bits before the filter products (an int16 sum
// needs 17 bits), and the rounding shift and the saturating narrowing to
// 16 bits are those of the scalar formulas. What is left after the last whole step is
// finished by the scalar bodies the portable kernels use, so both give the
// same results. Multi-line kernels store the lines' coefficients side by
// side (line j at +j) with interleaving lane stores.
#include "common/norlakHelper.h"
#include "cpu/norlakDct.h"
#include "cpu/norlakFft.h"
#include "cpu/norlakWavelet.h"
#include "tamsa/norlakV.h"

#include <cstring>
#include <utility>

using namespace nrk::wavelet;

namespace {

template <int N, class F>
inline void forLanes(F f)
{
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (f(std::integral_constant<int, I>{}), ...);
    }(std::make_integer_sequence<int, N>{});
}

// Eight 32-bit values (two vectors).
struct Wide {
    int32x4_t lo, hi;
};

inline Wide sum(int16x8_t a, int16x8_t b)
{
    return {vaddl_s16(vget_low_s16(a), vget_low_s16(b)), vaddl_s16(vget_high_s16(a), vget_high_s16(b))};
}
inline Wide difference(int16x8_t a, int16x8_t b)
{
    return {vsubl_s16(vget_low_s16(a), vget_low_s16(b)), vsubl_s16(vget_high_s16(a), vget_high_s16(b))};
}
inline Wide times(Wide v, int32_t k) { return {vmulq_n_s32(v.lo, k), vmulq_n_s32(v.hi, k)}; }
inline Wide times(int16x8_t v, int16_t k)
{
    return {vmull_n_s16(vget_low_s16(v), k), vmull_n_s16(vget_high_s16(v), k)};
}
inline Wide plusTimes(Wide acc, int16x8_t v, int16_t k)
{
    return {vmlal_n_s16(acc.lo, vget_low_s16(v), k), vmlal_n_s16(acc.hi, vget_high_s16(v), k)};
}
inline Wide minusTimes(Wide acc, Wide v, int32_t k)
{
    return {vmlsq_n_s32(acc.lo, v.lo, k), vmlsq_n_s32(acc.hi, v.hi, k)};
}

// The scalar formulas of norlakWavelet.h on eight lanes; the Haar filters
// before their rounding shift by 15.
inline Wide haarLowV(int16x8_t a, int16x8_t b) { return times(sum(a, b), kInvSqrt2); }
inline Wide haarHighV(int16x8_t a, int16x8_t b) { return times(difference(a, b), kInvSqrt2); }
// The 5/3 filters before their rounding shift (14 low-pass, 15 high-pass).
inline Wide lowPass53Sum(int16x8_t m2, int16x8_t m1, int16x8_t c, int16x8_t p1, int16x8_t p2)
{
    return minusTimes(plusTimes(times(sum(m1, p1), kLp1), c, kLp0), sum(m2, p2), kLp2);
}
inline Wide highPass53Sum(int16x8_t m1, int16x8_t c, int16x8_t p1)
{
    return minusTimes(times(c, static_cast<int16_t>(kInvSqrt2)), sum(m1, p1), kHp1);
}

// (v + 2^(S-1)) >> S saturated to int16, as one saturating rounding narrow
// (its rounding add cannot overflow: it works on the widened value).
template <int S>
inline int16x8_t roundShift16(Wide v)
{
    return vcombine_s16(vqrshrn_n_s32(v.lo, S), vqrshrn_n_s32(v.hi, S));
}

// A Haar filter's Q15 value stored as the scalar stores: rounded and
// saturated to int16 in one narrow; uint8 clamps that again, which clamps
// the 32-bit value.
template <class Out>
inline auto narrowQ15(Wide v)
{
    if constexpr (std::is_same_v<Out, int16_t>)
        return roundShift16<15>(v);
    else
        return vqmovun_s16(roundShift16<15>(v));
}

// Eight even and eight odd samples from 16 consecutive ones.
inline int16x8x2_t loadPairs(const int16_t* p) { return vld2q_s16(p); }
inline int16x8x2_t loadPairs(const uint8_t* p)
{
    const uint8x8x2_t v = vld2_u8(p);
    return {{vreinterpretq_s16_u16(vmovl_u8(v.val[0])), vreinterpretq_s16_u16(vmovl_u8(v.val[1]))}};
}

// Lane k to element k * inc.
inline void storeStrided(int16_t* p, size_t inc, int16x8_t v)
{
    if (inc == 1) return vst1q_s16(p, v);
    forLanes<8>([&](auto i) { vst1q_lane_s16(p + i * inc, v, decltype(i)::value); });
}
inline void storeStrided(uint8_t* p, size_t inc, uint8x8_t v)
{
    if (inc == 1) return vst1_u8(p, v);
    forLanes<8>([&](auto i) { vst1_lane_u8(p + i * inc, v, decltype(i)::value); });
}

// Lane k of line j to element k * inc + j. Two lines: the pairs as 32-bit
// lanes, one store each (a two-register lane store would need its pair
// rebuilt in adjacent registers for every lane); p + k * inc need not be
// 4-byte aligned.
template <int I>
inline void storePair(int16_t* p, int32x4_t v)
{
#if defined(__aarch64__)
    vst1q_lane_s32(reinterpret_cast<int32_t*>(p), v, I);
#else
    const int32_t pair = vgetq_lane_s32(v, I);
    std::memcpy(p, &pair, sizeof pair);
#endif
}
inline void storeLines(int16_t* p, size_t inc, int16x8x2_t v)
{
    const int32x4_t lo = vreinterpretq_s32_s16(vzip1q_s16(v.val[0], v.val[1]));
    const int32x4_t hi = vreinterpretq_s32_s16(vzip2q_s16(v.val[0], v.val[1]));
    forLanes<4>([&](auto i) { storePair<i>(p + i * inc, lo); });
    forLanes<4>([&](auto i) { storePair<i>(p + (i + 4) * inc, hi); });
}
inline void storeLines(int16_t* p, size_t inc, int16x8x4_t v)
{
    forLanes<8>([&](auto i) { vst4q_lane_s16(p + i * inc, v, decltype(i)::value); });
}
inline void storeLines(uint8_t* p, size_t inc, uint8x8x4_t v)
{
    forLanes<8>([&](auto i) { vst4_lane_u8(p + i * inc, v, decltype(i)::value); });
}

// Inverse output of one line: samples 2k and 2k+1 at k * inc and
// k * inc + ceil(inc / 2); a pair increment of 2 is a contiguous line.
inline void storeSamplePairs(int16_t* p, size_t inc, int16x8_t even, int16x8_t odd)
{
    if (inc == 2) return vst2q_s16(p, (int16x8x2_t{{even, odd}}));
    storeStrided(p, inc, even);
    storeStrided(p + pairHalf(inc), inc, odd);
}
inline void storeSamplePairs(uint8_t* p, size_t inc, uint8x8_t even, uint8x8_t odd)
{
    if (inc == 2) return vst2_u8(p, (uint8x8x2_t{{even, odd}}));
    storeStrided(p, inc, even);
    storeStrided(p + pairHalf(inc), inc, odd);
}

// ---- Forward Haar: L lines (1 or 4) of In, lineStep elements apart ---------
template <int L, class In>
void haarForwardV(int16_t* out, const In* x, size_t lineStep, uint32_t n, size_t inc)
{
    const size_t pairs = n / 2, lows = lowCount(n);
    size_t k = 0;
    for (; k + 8 <= pairs; k += 8) {
        int16x8_t lo[L], hi[L];
        for (int j = 0; j < L; ++j) {
            const int16x8x2_t v = loadPairs(x + j * lineStep + 2 * k);
            lo[j] = narrowQ15<int16_t>(haarLowV(v.val[0], v.val[1]));
            hi[j] = narrowQ15<int16_t>(haarHighV(v.val[0], v.val[1]));
        }
        if constexpr (L == 1) {
            storeStrided(out + k * inc, inc, lo[0]);
            storeStrided(out + (lows + k) * inc, inc, hi[0]);
        } else {
            storeLines(out + k * inc, inc, int16x8x4_t{{lo[0], lo[1], lo[2], lo[3]}});
            storeLines(out + (lows + k) * inc, inc, int16x8x4_t{{hi[0], hi[1], hi[2], hi[3]}});
        }
    }
    for (int j = 0; j < L; ++j) haarForwardFrom(out + j, x + j * lineStep, n, inc, k);
}

// ---- 5/3: L guarded lines (1 or 2), forward or inverse ---------------------
// A step of eight coefficients (forward) or sample pairs (inverse) reads
// x[2k-2 .. 2k+17]; 2k + 16 <= n keeps that inside the guarded line. The
// forward step writes low k and high k, (ceil(n/2) + k) * inc apart; the
// inverse step samples 2k and 2k+1, ceil(inc/2) apart.
template <int L, bool kInverse>
void guarded53V(int16_t* out, int16_t* buffer, uint32_t n, size_t inc)
{
    if (n == 0) return;
    const size_t lineStep = size_t{n} + 4;
    const size_t second = kInverse ? pairHalf(inc) : lowCount(n) * inc;
    for (int j = 0; j < L; ++j) fillGuards(buffer + j * lineStep + 2, n);
    size_t k = 0;
    for (; 2 * k + 16 <= n; k += 8) {
        int16x8_t a[L], b[L];
        for (int j = 0; j < L; ++j) {
            const int16_t* x = buffer + j * lineStep + 2 + 2 * k;
            const int16x8x2_t m = vld2q_s16(x - 2), c = vld2q_s16(x), p = vld2q_s16(x + 2);
            if constexpr (kInverse) {
                a[j] = roundShift16<15>(highPass53Sum(m.val[1], c.val[0], c.val[1]));
                b[j] = roundShift16<14>(lowPass53Sum(m.val[1], c.val[0], c.val[1], p.val[0], p.val[1]));
            } else {
                a[j] = roundShift16<14>(lowPass53Sum(m.val[0], m.val[1], c.val[0], c.val[1], p.val[0]));
                b[j] = roundShift16<15>(highPass53Sum(c.val[0], c.val[1], p.val[0]));
            }
        }
        int16_t* first = out + k * inc;
        if constexpr (L == 2) {
            storeLines(first, inc, int16x8x2_t{{a[0], a[1]}});
            storeLines(first + second, inc, int16x8x2_t{{b[0], b[1]}});
        } else if constexpr (kInverse) {
            storeSamplePairs(first, inc, a[0], b[0]);
        } else {
            storeStrided(first, inc, a[0]);
            storeStrided(first + second, inc, b[0]);
        }
    }
    for (int j = 0; j < L; ++j) {
        const int16_t* x = buffer + j * lineStep + 2;
        if constexpr (kInverse)
            inverse53From(out + j, x, n, inc, k);
        else
            forward53From(out + j, x, n, inc, k);
    }
}

// ---- Inverse Haar: L interleaved lines (1 or 4), lineStep apart ------------
template <class Out, int L>
void haarInverseV(Out* out, const int16_t* y, size_t lineStep, uint32_t n, size_t inc)
{
    const size_t pairs = n / 2, half = pairHalf(inc);
    size_t k = 0;
    for (; k + 8 <= pairs; k += 8) {
        decltype(narrowQ15<Out>(Wide{})) even[L], odd[L];
        for (int j = 0; j < L; ++j) {
            const int16x8x2_t v = vld2q_s16(y + j * lineStep + 2 * k);
            even[j] = narrowQ15<Out>(haarLowV(v.val[0], v.val[1]));
            odd[j] = narrowQ15<Out>(haarHighV(v.val[0], v.val[1]));
        }
        if constexpr (L == 1) {
            storeSamplePairs(out + k * inc, inc, even[0], odd[0]);
        } else {
            using Quad = std::conditional_t<std::is_same_v<Out, int16_t>, int16x8x4_t, uint8x8x4_t>;
            storeLines(out + k * inc, inc, Quad{{even[0], even[1], even[2], even[3]}});
            storeLines(out + k * inc + half, inc, Quad{{odd[0], odd[1], odd[2], odd[3]}});
        }
    }
    for (int j = 0; j < L; ++j) {
        if constexpr (std::is_same_v<Out, int16_t>)
            haarInverseFrom(out + j, y + j * lineStep, n, inc, k, sat16);
        else
            haarInverseFrom(out + j, y + j * lineStep, n, inc, k, clampU8);
    }
}

} // namespace

void inrk_dwt_haar_uint8_randomwriteV(int16_t* pOutputLowpass, const uint8_t* pInput, uint32_t length,
                                      size_t outputIncrement)
{
    haarForwardV<1>(pOutputLowpass, pInput, 0, length, outputIncrement);
}

void inrk_dwt_haar_uint8_randomwrite_4linesV(int16_t* pOutputLowpass, const uint8_t* pInput, uint32_t length,
                                             size_t outputIncrement, size_t stride)
{
    haarForwardV<4>(pOutputLowpass, pInput, stride, length, outputIncrement);
}

void inrk_dwt_haar_int16_seqwriteV(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                   size_t outputIncrement)
{
    haarForwardV<1>(pOutputLowpass, pInput, 0, length, outputIncrement);
}

void dwt_haar_int16_randomwriteV(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                 size_t outputIncrement)
{
    inrk_dwt_haar_int16_seqwriteV(pOutputLowpass, pInput, length, outputIncrement);
}

void dwt_haar_int16_randomwrite_4linesV(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                        size_t outputIncrement, size_t stride)
{
    haarForwardV<4>(pOutputLowpass, pInput, stride / 2, length, outputIncrement);
}

void inrk_dwt_53tab_int16_randomwriteV(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                       size_t outputIncrement)
{
    guarded53V<1, false>(pOutputLowpass, pInput, length, outputIncrement);
}

void inrk_dwt_53tab_int16_randomwrite_2linesV(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                              size_t outputIncrement)
{
    guarded53V<2, false>(pOutputLowpass, pInput, length, outputIncrement);
}

void inrk_wavelet_transform_inverse_1d_int16V(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                              size_t outputIncrement)
{
    guarded53V<1, true>(pOutputLowpass, pInput, length, outputIncrement);
}

void inrk_wavelet_transform_inverse_1d_int16_2linesV(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                                     size_t outputIncrement)
{
    guarded53V<2, true>(pOutputLowpass, pInput, length, outputIncrement);
}

void inrk_wavelet_transform_inverse_1d_int16_haarV(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                                   size_t outputIncrement)
{
    haarInverseV<int16_t, 1>(pOutputLowpass, pInput, 0, length, outputIncrement);
}

void inrk_wavelet_transform_inverse_1d_int16_haar_4linesV(int16_t* pOutputLowpass, const int16_t* pInput,
                                                          uint32_t length, size_t outputIncrement)
{
    haarInverseV<int16_t, 4>(pOutputLowpass, pInput, length, length, outputIncrement);
}

void inrk_wavelet_transform_inverse_1d_uint8_haarV(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length)
{
    haarInverseV<uint8_t, 1>(pOutputLowpass, pInput, 0, length, 2);
}

void idwt_haar_uint8_randomwriteV(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                  size_t outputIncrement)
{
    haarInverseV<uint8_t, 1>(pOutputLowpass, pInput, 0, length, outputIncrement);
}

void idwt_haar_uint8_randomwrite_4linesV(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                         size_t outputIncrement, size_t stride)
{
    haarInverseV<uint8_t, 4>(pOutputLowpass, pInput, stride / 2, length, outputIncrement);
}

void interleaves16V(const int16_t* first, const int16_t* second, uint32_t count, int16_t* destination)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        vst2q_s16(destination + 2 * i, (int16x8x2_t{{vld1q_s16(first + i), vld1q_s16(second + i)}}));
        vst2q_s16(destination + 2 * i + 16, (int16x8x2_t{{vld1q_s16(first + i + 8), vld1q_s16(second + i + 8)}}));
    }
    for (; i + 8 <= count; i += 8)
        vst2q_s16(destination + 2 * i, (int16x8x2_t{{vld1q_s16(first + i), vld1q_s16(second + i)}}));
    interleaveFrom(first, second, count, destination, i);
}

namespace {
const nrk::wavelet::Kernels kKernelsV = NRK_WAVELET_KERNEL_SET(V, V, false);
} // namespace

NRK_WAVELET_MEMBERS(V, kKernelsV)

// ---- 8x8 cosine transforms -------------------------------------------------
// Both kernels hold the block as eight vectors of eight 16-bit values and
// transpose it between their two passes, so each pass runs on whole
// vectors: lane k of every vector belongs to row (or column) k.

namespace {

inline void transpose8x8(int16x8_t m[8])
{
    int16x8_t t[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = vtrn1q_s16(m[i], m[i + 1]);
        t[i + 1] = vtrn2q_s16(m[i], m[i + 1]);
    }
    int32x4_t u[8];
    for (int i = 0; i < 8; i += 4)
        for (int j = 0; j < 2; ++j) {
            u[i + j] = vtrn1q_s32(vreinterpretq_s32_s16(t[i + j]), vreinterpretq_s32_s16(t[i + j + 2]));
            u[i + j + 2] = vtrn2q_s32(vreinterpretq_s32_s16(t[i + j]), vreinterpretq_s32_s16(t[i + j + 2]));
        }
    for (int i = 0; i < 4; ++i) {
        m[i] = vreinterpretq_s16_s64(vtrn1q_s64(vreinterpretq_s64_s32(u[i]), vreinterpretq_s64_s32(u[i + 4])));
        m[i + 4] = vreinterpretq_s16_s64(vtrn2q_s64(vreinterpretq_s64_s32(u[i]), vreinterpretq_s64_s32(u[i + 4])));
    }
}

// The forward matrix: A[v][i] = round(16384 C(v) cos((2i + 1) v pi / 16)),
// taken through the even/odd split (sums x_i + x_(7-i) against the even
// rows, differences against the odd rows); every product and sum is exact
// in 32 bits, so the split gives the full product.
constexpr int16_t kA0 = 11585, kA1 = 16069, kA2 = 15137, kA3 = 13623, kA5 = 9102, kA6 = 6270, kA7 = 3196;

// (a ka + b kb + c kc + d kd) >> kShift, exact in 32 bits, kept as 16 bits.
template <int kShift>
inline int16x8_t dot4(int16x8_t a, int16_t ka, int16x8_t b, int16_t kb, int16x8_t c, int16_t kc, int16x8_t d,
                      int16_t kd)
{
    int32x4_t lo = vmull_n_s16(vget_low_s16(a), ka), hi = vmull_n_s16(vget_high_s16(a), ka);
    lo = vmlal_n_s16(lo, vget_low_s16(b), kb);
    hi = vmlal_n_s16(hi, vget_high_s16(b), kb);
    lo = vmlal_n_s16(lo, vget_low_s16(c), kc);
    hi = vmlal_n_s16(hi, vget_high_s16(c), kc);
    lo = vmlal_n_s16(lo, vget_low_s16(d), kd);
    hi = vmlal_n_s16(hi, vget_high_s16(d), kd);
    // Truncating shifts: no rounding constant in either pass.
    if constexpr (kShift <= 16)
        return vcombine_s16(vshrn_n_s32(lo, kShift), vshrn_n_s32(hi, kShift));
    else
        return vcombine_s16(vmovn_s32(vshrq_n_s32(lo, kShift)), vmovn_s32(vshrq_n_s32(hi, kShift)));
}

// out[v] = (sum over i of A[v][i] x[i]) >> kShift for eight lanes at once.
template <int kShift>
inline void forwardPass(const int16x8_t x[8], int16x8_t out[8])
{
    int16x8_t s[4], d[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = vaddq_s16(x[i], x[7 - i]);
        d[i] = vsubq_s16(x[i], x[7 - i]);
    }
    out[0] = dot4<kShift>(s[0], kA0, s[1], kA0, s[2], kA0, s[3], kA0);
    out[4] = dot4<kShift>(s[0], kA0, s[1], -kA0, s[2], -kA0, s[3], kA0);
    out[2] = dot4<kShift>(s[0], kA2, s[1], kA6, s[2], -kA6, s[3], -kA2);
    out[6] = dot4<kShift>(s[0], kA6, s[1], -kA2, s[2], kA2, s[3], -kA6);
    out[1] = dot4<kShift>(d[0], kA1, d[1], kA3, d[2], kA5, d[3], kA7);
    out[3] = dot4<kShift>(d[0], kA3, d[1], -kA7, d[2], -kA1, d[3], -kA5);
    out[5] = dot4<kShift>(d[0], kA5, d[1], -kA1, d[2], kA7, d[3], kA3);
    out[7] = dot4<kShift>(d[0], kA7, d[1], -kA5, d[2], kA3, d[3], -kA1);
}

// Inverse: Q15 rounding, saturating multiplies and 16-bit saturating (or,
// where marked, wrapping) sums; tangent constants times 32768.
constexpr int16_t kC4 = 23170, kT1 = 6518, kT2 = 13573, kT3 = 21895;

inline int16x8_t rmul(int16x8_t a, int16_t k) { return vqrdmulhq_n_s16(a, k); }

inline void inversePass(const int16x8_t p[8], int16x8_t y[8])
{
    const int16x8_t tp17 = vqaddq_s16(p[1], rmul(p[7], kT1)), tm17 = vqsubq_s16(rmul(p[1], kT1), p[7]);
    const int16x8_t tp35 = vaddq_s16(p[3], rmul(p[5], kT3)), tm35 = vaddq_s16(p[5], rmul(p[3], -kT3));
    const int16x8_t b0 = vqaddq_s16(tp17, tp35), d = vqsubq_s16(tp17, tp35);
    const int16x8_t b3 = vqaddq_s16(tm17, tm35), e = vqsubq_s16(tm17, tm35);
    const int16x8_t b1 = rmul(vqaddq_s16(e, d), kC4), b2 = rmul(vqsubq_s16(d, e), kC4);
    const int16x8_t tp04 = vqaddq_s16(p[4], p[0]), tm04 = vqsubq_s16(p[0], p[4]);
    const int16x8_t tp26 = vqaddq_s16(p[2], rmul(p[6], kT2)), tm26 = vqsubq_s16(rmul(p[2], kT2), p[6]);
    const int16x8_t a0 = vqaddq_s16(tp04, tp26), a3 = vqsubq_s16(tp04, tp26);
    const int16x8_t a1 = vqaddq_s16(tm04, tm26), a2 = vqsubq_s16(tm04, tm26);
    y[0] = vqaddq_s16(a0, b0);
    y[7] = vqsubq_s16(a0, b0);
    y[1] = vqaddq_s16(a1, b1);
    y[6] = vqsubq_s16(a1, b1);
    y[2] = vqaddq_s16(a2, b2);
    y[5] = vqsubq_s16(a2, b2);
    y[3] = vqaddq_s16(a3, b3);
    y[4] = vqsubq_s16(a3, b3);
}

// Prescale rows: round(16384 k_u k_v), k_0 = k_4 = 1, k_n = k_(8-n) =
// sqrt(2) cos(n pi / 16); rows 4, 7, 5, 6 repeat rows 0, 1, 3, 2.
constexpr int16_t kPrescale[4][8] = {
    {16384, 22725, 21407, 19266, 16384, 19266, 21407, 22725},
    {22725, 31521, 29692, 26722, 22725, 26722, 29692, 31521},
    {21407, 29692, 27969, 25172, 21407, 25172, 27969, 29692},
    {19266, 26722, 25172, 22654, 19266, 22654, 25172, 26722},
};
constexpr int kPrescaleRow[8] = {0, 1, 2, 3, 0, 3, 2, 1};

// The level 128 (shifted by 6) with the rounding half, alternating by
// column so that ties go down in even columns and up in odd ones.
constexpr int16_t kLevel[8] = {8223, 8224, 8223, 8224, 8223, 8224, 8223, 8224};

// Coefficient rows as bytes: they may start at any address.
inline int16x8_t loadRow16(const int16_t* row)
{
    return vreinterpretq_s16_u8(vld1q_u8(reinterpret_cast<const uint8_t*>(row)));
}
inline void storeRow16(int16_t* row, int16x8_t v)
{
    vst1q_u8(reinterpret_cast<uint8_t*>(row), vreinterpretq_u8_s16(v));
}

} // namespace

void dct_fdct_8x8_u8V(const uint8_t* pixelPtr, int16_t* coeffPtr, size_t srcStride, size_t dstStride)
{
    int16x8_t m[8], r[8];
    for (int y = 0; y < 8; ++y) m[y] = vreinterpretq_s16_u16(vmovl_u8(vld1_u8(pixelPtr + y * srcStride)));
    transpose8x8(m); // m[i]: pixel column i, lanes = rows
    forwardPass<12>(m, r);
    transpose8x8(r); // r[y]: row y of the row results, lanes = frequencies v
    forwardPass<18>(r, m);
    m[0] = vsubq_s16(m[0], vsetq_lane_s16(1024, vdupq_n_s16(0), 0));
    for (int u = 0; u < 8; ++u) storeRow16(nrk::dct::coefficientsAt(coeffPtr, u * dstStride), m[u]);
}

void dct_idct_8x8_s16V(const int16_t* coeffPtr, uint8_t* pixelPtr, size_t srcStride, size_t dstStride)
{
    int16x8_t p[8], y[8];
    for (int u = 0; u < 8; ++u)
        p[u] = vqrdmulhq_s16(vqshlq_s16(loadRow16(nrk::dct::coefficientsAt(coeffPtr, u * srcStride)), vdupq_n_s16(4)),
                             vld1q_s16(kPrescale[kPrescaleRow[u]]));
    transpose8x8(p); // p[k]: coefficient column k, lanes = rows u
    inversePass(p, y);
    transpose8x8(y); // y[u]: row u of the first pass, lanes = columns n
    y[0] = vaddq_s16(y[0], vld1q_s16(kLevel));
    inversePass(y, p);
    for (int m = 0; m < 8; ++m) vst1_u8(pixelPtr + m * dstStride, vqshrun_n_s16(p[m], 6));
}

void nrkDCTu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* dst,
               uint32_t dstStride)
{
    nrk::dct::forwardBlocks<dct_fdct_8x8_u8V>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkIDCTs16V(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                 uint32_t dstStride)
{
    nrk::dct::inverseBlocks<dct_idct_8x8_s16V>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---- Fourier transforms ----------------------------------------------------
// The drivers and the core of norlakFft.h run on four lines at once: a part
// is a vector of four Word32, lane j belonging to row (or column) j of the
// group, so every butterfly, twiddle product and halving is one vector
// operation for four transforms, with the scalar rounding in every lane
// (the Q15 product is the saturating rounding doubling multiply by the
// twiddle shifted up 16 bits). Rows are moved into lanes and back with
// zips and transposes; lines left over run through the scalar operations
// (the inverse's in 64 bits).

namespace {

using nrk::fft::CWord2x32;
using nrk::fft::ScalarOps;

inline int32x4_t loadS32(const uint8_t* p) { return vreinterpretq_s32_u8(vld1q_u8(p)); }
inline void storeS32(uint8_t* p, int32x4_t v) { vst1q_u8(p, vreinterpretq_u8_s32(v)); }
inline float32x4_t loadF32(const uint8_t* p) { return vreinterpretq_f32_u8(vld1q_u8(p)); }
inline void storeF32(uint8_t* p, float32x4_t v) { vst1q_u8(p, vreinterpretq_u8_f32(v)); }

inline int32x4_t trn64(int32x4_t a, int32x4_t b, bool second)
{
    const int64x2_t x = vreinterpretq_s64_s32(a), y = vreinterpretq_s64_s32(b);
    return vreinterpretq_s32_s64(second ? vtrn2q_s64(x, y) : vtrn1q_s64(x, y));
}

// Lane j of result i = lane i of input j.
inline void transpose4x4(int32x4_t v[4])
{
    const int32x4_t a = vtrn1q_s32(v[0], v[1]), b = vtrn2q_s32(v[0], v[1]);
    const int32x4_t c = vtrn1q_s32(v[2], v[3]), d = vtrn2q_s32(v[2], v[3]);
    v[0] = trn64(a, c, false);
    v[1] = trn64(b, d, false);
    v[2] = trn64(a, c, true);
    v[3] = trn64(b, d, true);
}

inline float32x4_t reversed(float32x4_t v)
{
    const float32x4_t r = vrev64q_f32(v);
    return vextq_f32(r, r, 2);
}

struct VecOps {
    static constexpr size_t kLanes = 4;
    using Part = int32x4_t;
    struct Complex {
        int32x4_t re, im;
    };

    // Saturating where the scalar operations wrap: equal where nothing
    // reaches the edge (always, in the forward transform), and an inverse
    // lane that reaches it shows in its results (see inverseFft).
    static Part zero() { return vdupq_n_s32(0); }
    static Part add(Part a, Part b) { return vqaddq_s32(a, b); }
    static Part sub(Part a, Part b) { return vqsubq_s32(a, b); }
    static Part L_negate(Part a) { return vqnegq_s32(a); }
    static Part conjugated(Part a) { return vqnegq_s32(a); }
    // floor((a b + 2^14) / 2^15) = (2 a (b 2^16) + 2^31) >> 32, saturated.
    static Part P(Part a, Word16 b) { return vqrdmulhq_n_s32(a, static_cast<int32_t>(b) * 65536); }
    // h: the floor of the halved sum plus one where it is odd and the sum's
    // lowest bit is set (a tie).
    static Part tieBit(Part a, Part b, Part half)
    {
        return vandq_s32(vandq_s32(veorq_s32(a, b), half), vdupq_n_s32(1));
    }
    static Part halfSum(Part a, Part b)
    {
        const Part h = vhaddq_s32(a, b);
        return vqaddq_s32(h, tieBit(a, b, h));
    }
    static Part halfDiff(Part a, Part b)
    {
        const Part h = vhsubq_s32(a, b);
        return vqaddq_s32(h, tieBit(a, b, h));
    }
    static Part halfDiffClamped(Part a, Part b)
    {
        const Part h = vhsubq_s32(a, b);
        return vqaddq_s32(h, tieBit(a, b, h));
    }
    static Part roundShift(Part v, uint32_t n) { return vrshlq_s32(v, vdupq_n_s32(-static_cast<int32_t>(n))); }
    static float32x4_t toFloat(Part v) { return vcvtq_f32_s32(v); }
    static float32x4_t times(float32x4_t f, float scale) { return vmulq_n_f32(f, scale); }
    static Part toInt(float32x4_t f) { return vcvtq_s32_f32(f); }
    static Part shiftLeft(Part v, uint32_t n) { return vqshlq_s32(v, vdupq_n_s32(static_cast<int32_t>(n))); }
    // |re| + |im| in every lane (a part -2^31 counts as 2^31 - 1), the
    // inverse's check; the largest of them.
    using Magnitude = uint32x4_t;
    static Magnitude noMagnitude() { return vdupq_n_u32(0); }
    static Magnitude larger(Magnitude m, const Complex& v)
    {
        return vmaxq_u32(m, vaddq_u32(vreinterpretq_u32_s32(vqabsq_s32(v.re)), vreinterpretq_u32_s32(vqabsq_s32(v.im))));
    }
    static uint32_t largest(Magnitude m) { return vmaxvq_u32(m); }
    template <class Out>
    static Part saturate(Part v)
    {
        const bool u8 = std::is_same_v<Out, uint8_t>;
        return vmaxq_s32(vminq_s32(v, vdupq_n_s32(u8 ? 255 : 32767)), vdupq_n_s32(u8 ? 0 : -32768));
    }

    // Pairs k of the four rows (even sample in re, odd in im), shifted.
    template <class In>
    static void packPairs(const uint8_t* const* rows, size_t pairs, uint32_t shift, Complex* out)
    {
        const int32x4_t s = vdupq_n_s32(static_cast<int32_t>(shift));
        size_t k = 0;
        for (; k + 8 <= pairs; k += 8) {
            int16x8_t even[4], odd[4];
            for (int r = 0; r < 4; ++r) {
                if constexpr (std::is_same_v<In, uint8_t>) {
                    const uint8x8x2_t v = vld2_u8(rows[r] + 2 * k);
                    even[r] = vreinterpretq_s16_u16(vmovl_u8(v.val[0]));
                    odd[r] = vreinterpretq_s16_u16(vmovl_u8(v.val[1]));
                } else {
                    const int16x8_t a = vreinterpretq_s16_u8(vld1q_u8(rows[r] + 4 * k));
                    const int16x8_t b = vreinterpretq_s16_u8(vld1q_u8(rows[r] + 4 * k + 16));
                    even[r] = vuzp1q_s16(a, b);
                    odd[r] = vuzp2q_s16(a, b);
                }
            }
            const auto lanes = [&](const int16x8_t v[4], int32x4_t* pairsOut) {
                const int16x8_t lo01 = vzip1q_s16(v[0], v[1]), lo23 = vzip1q_s16(v[2], v[3]);
                const int16x8_t hi01 = vzip2q_s16(v[0], v[1]), hi23 = vzip2q_s16(v[2], v[3]);
                const int16x8_t q[4] = {
                    vreinterpretq_s16_s32(vzip1q_s32(vreinterpretq_s32_s16(lo01), vreinterpretq_s32_s16(lo23))),
                    vreinterpretq_s16_s32(vzip2q_s32(vreinterpretq_s32_s16(lo01), vreinterpretq_s32_s16(lo23))),
                    vreinterpretq_s16_s32(vzip1q_s32(vreinterpretq_s32_s16(hi01), vreinterpretq_s32_s16(hi23))),
                    vreinterpretq_s16_s32(vzip2q_s32(vreinterpretq_s32_s16(hi01), vreinterpretq_s32_s16(hi23)))};
                for (int i = 0; i < 4; ++i) {
                    pairsOut[2 * i] = vshlq_s32(vmovl_s16(vget_low_s16(q[i])), s);
                    pairsOut[2 * i + 1] = vshlq_s32(vmovl_s16(vget_high_s16(q[i])), s);
                }
            };
            int32x4_t re[8], im[8];
            lanes(even, re);
            lanes(odd, im);
            for (int i = 0; i < 8; ++i) out[k + i] = {re[i], im[i]};
        }
        for (; k < pairs; ++k) {
            int32_t re[4], im[4];
            for (int r = 0; r < 4; ++r) {
                re[r] = nrk::shl32(ScalarOps::at<In>(rows[r], 2 * k), shift);
                im[r] = nrk::shl32(ScalarOps::at<In>(rows[r], 2 * k + 1), shift);
            }
            out[k] = {vld1q_s32(re), vld1q_s32(im)};
        }
    }
    template <class In>
    static void packFirst(const uint8_t* const* rows, uint32_t shift, Complex* out)
    {
        int32_t re[4];
        for (int r = 0; r < 4; ++r) re[r] = nrk::shl32(ScalarOps::at<In>(rows[r], 0), shift);
        out[0] = {vld1q_s32(re), zero()};
    }

    // Value k of row j (lane j) to bytes 8k .. 8k+7 of row j; the largest
    // magnitude stored.
    static uint32_t storeInts(const Complex* v, size_t n, uint8_t* const* rows)
    {
        Magnitude m = noMagnitude();
        size_t k = 0;
        for (; k + 2 <= n; k += 2) {
            m = larger(larger(m, v[k]), v[k + 1]);
            const int32x4_t a = vzip1q_s32(v[k].re, v[k].im), b = vzip2q_s32(v[k].re, v[k].im);
            const int32x4_t c = vzip1q_s32(v[k + 1].re, v[k + 1].im), d = vzip2q_s32(v[k + 1].re, v[k + 1].im);
            storeS32(rows[0] + 8 * k, trn64(a, c, false));
            storeS32(rows[1] + 8 * k, trn64(a, c, true));
            storeS32(rows[2] + 8 * k, trn64(b, d, false));
            storeS32(rows[3] + 8 * k, trn64(b, d, true));
        }
        for (; k < n; ++k) {
            m = larger(m, v[k]);
            int32_t re[4], im[4];
            vst1q_s32(re, v[k].re);
            vst1q_s32(im, v[k].im);
            for (int r = 0; r < 4; ++r) {
                const int32_t pair[2] = {re[r], im[r]};
                std::memcpy(rows[r] + 8 * k, pair, sizeof pair);
            }
        }
        return largest(m);
    }
    // Columns col .. col+3 of count rows of CWord2x32, lane j = column col+j.
    static void loadColumn(const uint8_t* base, size_t pitch, size_t count, size_t col, Complex* out)
    {
        for (size_t y = 0; y < count; ++y) {
            const uint8_t* p = base + y * pitch + 8 * col;
            const int32x4_t a = loadS32(p), b = loadS32(p + 16);
            out[y] = {vuzp1q_s32(a, b), vuzp2q_s32(a, b)};
        }
    }
    template <class Conv>
    static void storeFloats(uint8_t* at, Complex v, const Conv& conv)
    {
        const float32x4_t re = conv(v.re), im = conv(v.im);
        storeF32(at, vzip1q_f32(re, im));
        storeF32(at + 16, vzip2q_f32(re, im));
    }
    static void mirrorColumns(uint8_t* base, size_t pitch, uint32_t H, uint32_t W, size_t col)
    {
        if (col == 0) {
            for (size_t j = 1; j < kLanes; ++j) ScalarOps::mirrorColumns(base, pitch, H, W, j);
            return;
        }
        // Columns col .. col+3 lie inside (0, W/2): they land, reversed, on
        // W-col-3 .. W-col.
        for (size_t m = 0; m < H; ++m) {
            const uint8_t* p = base + m * pitch + 8 * col;
            const float32x4_t a = loadF32(p), b = loadF32(p + 16);
            const float32x4_t re = reversed(vuzp1q_f32(a, b)), im = vnegq_f32(reversed(vuzp2q_f32(a, b)));
            uint8_t* q = base + ((H - m) % H) * pitch + 8 * (W - col - 3);
            storeF32(q, vzip1q_f32(re, im));
            storeF32(q + 16, vzip2q_f32(re, im));
        }
    }
    // Complex values k of the four float rows, converted, parts swapped.
    template <class Conv>
    static void loadSpectrum(const uint8_t* const* rows, size_t n, const Conv& conv, Complex* out)
    {
        size_t k = 0;
        for (; k + 2 <= n; k += 2) {
            int32x4_t v[4];
            for (int r = 0; r < 4; ++r) v[r] = conv(loadF32(rows[r] + 8 * k));
            transpose4x4(v); // re k, im k, re k+1, im k+1 of the four rows
            out[k] = {v[1], v[0]};
            out[k + 1] = {v[3], v[2]};
        }
        for (; k < n; ++k) {
            float re[4], im[4];
            for (int r = 0; r < 4; ++r) {
                re[r] = ScalarOps::at<float>(rows[r], 2 * k);
                im[r] = ScalarOps::at<float>(rows[r], 2 * k + 1);
            }
            out[k] = {conv(vld1q_f32(im)), conv(vld1q_f32(re))};
        }
    }
    // Four samples (columns col .. col+3) of one row.
    template <class Out, class Sat>
    static void storeSamples(uint8_t* row, size_t col, Part v, const Sat& sat)
    {
        const int16x4_t s = vmovn_s32(sat(v));
        if constexpr (std::is_same_v<Out, uint8_t>) {
            const uint8x8_t b = vmovn_u16(vreinterpretq_u16_s16(vcombine_s16(s, s)));
            const uint32_t bytes = vget_lane_u32(vreinterpret_u32_u8(b), 0);
            std::memcpy(row + col, &bytes, 4);
        } else {
            vst1_u8(row + 2 * col, vreinterpret_u8_s16(s));
        }
    }
};

} // namespace

nrkStatus nrkFFTu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dst,
                    uint32_t dstStride)
{
    return nrk::fft::forwardFft<uint8_t, 23, VecOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkFFTs16V(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dst,
                     uint32_t dstStride)
{
    return nrk::fft::forwardFft<int16_t, 15, VecOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkIFFTf32V(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstStride)
{
    return nrk::fft::inverseFft<uint8_t, 23, VecOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkIFFTf32s16V(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         int16_t* dst, uint32_t dstStride)
{
    return nrk::fft::inverseFft<int16_t, 15, VecOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}
