// NEON row kernels of the smoothing walk (cpu/norlakSmoothRows.h): the
// vertical pass (column sums of 2R+1 rows), the box slide and the
// horizontal pass with its finishers, for every filter form the family
// uses. Symmetric kernels add the two taps of a weight first and multiply
// once. Lengths of at least one vector end with a last vector that ends
// exactly at the row end (it recomputes a few outputs with the same values);
// shorter rows and the box slide, which updates in place, finish with the
// scalar kernels.
#pragma once

#include "cpu/norlakSmoothRows.h"
#include "tamsa/norlakSteps3V.h"
#include "tamsa/norlakV.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace nrk::smooth::neon {

// f(integral_constant<int, 0>) .. f(integral_constant<int, N-1>), unrolled
// (forced inline, so that vectors the calls share stay in registers).
template <int N, class Fn>
[[gnu::always_inline]] inline void unroll(Fn f)
{
    [&]<int... I>(std::integer_sequence<int, I...>) __attribute__((always_inline)) {
        (f(std::integral_constant<int, I>{}), ...);
    }(std::make_integer_sequence<int, N>{});
}

constexpr bool isPowerOfTwo(int32_t k) { return k > 0 && (k & (k - 1)) == 0; }
constexpr int log2Of(int32_t k) { return k <= 1 ? 0 : 1 + log2Of(k / 2); }

// Whole steps of W from 0 while they fit, then one last step ending at n;
// with fewer than W elements, the same with a half step, else the scalar
// tail from 0. W1 is twice W2.
template <size_t W1, size_t W2, class Step1, class Step2, class Tail>
inline void overlapped(size_t n, Step1 step1, Step2 step2, Tail tail)
{
    static_assert(W1 == 2 * W2);
    if (n >= W1) {
        size_t i = 0;
        for (; i + W1 <= n; i += W1) step1(i);
        if (i < n) step1(n - W1);
    } else if (n >= W2) {
        step2(0);
        if (n > W2) step2(n - W2);
    } else {
        tail(0);
    }
}

// Bytes 0-7 and 8-15 widened to 16 bits, by interleaving with zero bytes
// (one instruction per half on both NEON and the emulation's targets).
inline uint16x8_t widenLow(uint8x16_t a) { return vreinterpretq_u16_u8(vzip1q_u8(a, vdupq_n_u8(0))); }
inline uint16x8_t widenHigh(uint8x16_t a) { return vreinterpretq_u16_u8(vzip2q_u8(a, vdupq_n_u8(0))); }

// Four signed 16-bit pixels as 32-bit patterns.
inline uint32x4_t lanes32(const int16_t* p) { return vreinterpretq_u32_s32(vmovl_s16(vld1_s16(p))); }

// Steps of 8 (two per 16) over n elements, as overlapped.
template <class Eight, class Tail>
inline void byEights(size_t n, Eight eight, Tail tail)
{
    overlapped<16, 8>(
        n,
        [&](size_t i) {
            eight(i);
            eight(i + 8);
        },
        eight, tail);
}

// ---- Weighted sums of 2R+1 vectors ------------------------------------------------

// k * x and acc + k * x for the constant weight k of tap T of kernel K, on
// 16-, 32- or 64-bit lanes. Powers of two and weights of two set bits become
// shifts and adds (64-bit lanes have no multiply; their kernels' weights
// are all of that kind).
constexpr int lowBit(int32_t k) { return log2Of(k & -k); }
constexpr bool twoBits(int32_t k) { return isPowerOfTwo(k - (k & -k)); }

inline uint16x8_t add(uint16x8_t a, uint16x8_t b) { return vaddq_u16(a, b); }
inline uint32x4_t add(uint32x4_t a, uint32x4_t b) { return vaddq_u32(a, b); }
inline uint64x2_t add(uint64x2_t a, uint64x2_t b) { return vaddq_u64(a, b); }
template <int S>
inline uint16x8_t shl(uint16x8_t x) { return vshlq_n_u16(x, S); }
template <int S>
inline uint32x4_t shl(uint32x4_t x) { return vshlq_n_u32(x, S); }
template <int S>
inline uint64x2_t shl(uint64x2_t x) { return vshlq_n_u64(x, S); }
inline uint16x8_t mul(uint16x8_t x, int32_t k) { return vmulq_n_u16(x, static_cast<uint16_t>(k)); }
inline uint32x4_t mul(uint32x4_t x, int32_t k) { return vmulq_n_u32(x, static_cast<uint32_t>(k)); }
inline uint16x8_t mla(uint16x8_t acc, uint16x8_t x, int32_t k) { return vmlaq_n_u16(acc, x, static_cast<uint16_t>(k)); }
inline uint32x4_t mla(uint32x4_t acc, uint32x4_t x, int32_t k) { return vmlaq_n_u32(acc, x, static_cast<uint32_t>(k)); }

template <class K, int T, class V>
inline V times(V x)
{
    constexpr int32_t k = K::k[T];
    if constexpr (k == 1)
        return x;
    else if constexpr (isPowerOfTwo(k))
        return shl<log2Of(k)>(x);
    else if constexpr (twoBits(k))
        return add(shl<lowBit(k)>(x), shl<log2Of(k)>(x));
    else
        return mul(x, k);
}

template <class K, int T, class V>
inline V timesAdd(V acc, V x)
{
    constexpr int32_t k = K::k[T];
    if constexpr (k == 1 || isPowerOfTwo(k) || twoBits(k))
        return add(acc, times<K, T>(x));
    else
        return mla(acc, x, k);
}

// The same on 32-bit lanes with one multiply-accumulate per weight above 1
// (fewer instructions than the shifts and adds where a weight has two set
// bits), the weight-1 pairs first.
template <class K, class At>
inline uint32x4_t weightedMla(At at)
{
    uint32x4_t s = add(at(std::integral_constant<int, 0>{}), at(std::integral_constant<int, K::N - 1>{}));
    if constexpr (K::k[0] != 1) s = mul(s, K::k[0]);
    unroll<K::R - 1>([&](auto u) {
        constexpr int T = decltype(u)::value + 1;
        const uint32x4_t pair = add(at(std::integral_constant<int, T>{}), at(std::integral_constant<int, K::N - 1 - T>{}));
        if constexpr (K::k[T] == 1)
            s = add(s, pair);
        else
            s = mla(s, pair, K::k[T]);
    });
    const uint32x4_t centre = at(std::integral_constant<int, K::R>{});
    if constexpr (K::k[K::R] == 1)
        return add(s, centre);
    else
        return mla(s, centre, K::k[K::R]);
}

// Sum over t of k[t] * at(t), pairing the taps of equal weight.
template <class K, class At>
inline auto weighted(At at)
{
    auto s = times<K, K::R>(at(std::integral_constant<int, K::R>{}));
    unroll<K::R>([&](auto t) {
        constexpr int T = decltype(t)::value;
        s = timesAdd<K, T>(s, add(at(t), at(std::integral_constant<int, K::N - 1 - T>{})));
    });
    return s;
}

// ---- Finishers on vectors of sums ----------------------------------------------
// Each equals the scalar finisher of the same name for every reachable sum.

template <class Fin>
struct Finish16; // uint16x8_t sums -> uint8x8_t

template <int K>
struct Finish16<Shr<K>> {
    static uint8x8_t apply(uint16x8_t s) { return vshrn_n_u16(s, K); }
};
template <int K>
struct Finish16<HalfUp<K>> {
    static uint8x8_t apply(uint16x8_t s) { return vrshrn_n_u16(s, K); }
};
template <int K>
struct Finish16<HalfEven<K>> {
    // Half up, then -1 (an all-ones lane) where the low K+1 bits are a tie.
    static uint8x8_t apply(uint16x8_t s)
    {
        const uint16x8_t tie =
            vceqq_u16(vandq_u16(s, vdupq_n_u16((2u << K) - 1)), vdupq_n_u16(static_cast<uint16_t>(1u << (K - 1))));
        return vmovn_u16(vaddq_u16(vrshrq_n_u16(s, K), tie));
    }
};
// (S * 2m + 2^15) >> 16 is the doubling rounding high half of S * m; the
// sums of the 3x3 and 11x11 means stay below 2^15.
template <uint32_t M>
inline uint8x8_t doublingRoundingHigh(uint16x8_t s)
{
    static_assert(M % 2 == 0);
    return vmovn_u16(vreinterpretq_u16_s16(
        vqrdmulhq_s16(vreinterpretq_s16_u16(s), vdupq_n_s16(static_cast<int16_t>(M / 2)))));
}
template <>
struct Finish16<MulShift<7282, 16>> {
    static uint8x8_t apply(uint16x8_t s) { return doublingRoundingHigh<7282>(s); }
};
template <>
struct Finish16<MulShift<542, 16>> {
    static uint8x8_t apply(uint16x8_t s) { return doublingRoundingHigh<542>(s); }
};
template <>
struct Finish16<MulShift<2621, 16>> {
    static uint8x8_t apply(uint16x8_t s)
    {
        const uint16x4_t lo = vrshrn_n_u32(vmull_n_u16(vget_low_u16(s), 2621), 16);
        const uint16x4_t hi = vrshrn_n_u32(vmull_n_u16(vget_high_u16(s), 2621), 16);
        return vmovn_u16(vcombine_u16(lo, hi));
    }
};
// The high half of S * M, then a rounding shift by the rest: equal to the
// single rounding shift because floor((floor(x) + c) / d) = floor((x + c) / d).
template <uint32_t M, int K>
inline uint8x8_t highThenRound(uint16x8_t s)
{
    const uint16x4_t lo = vshrn_n_u32(vmull_n_u16(vget_low_u16(s), static_cast<uint16_t>(M)), 16);
    const uint16x4_t hi = vshrn_n_u32(vmull_n_u16(vget_high_u16(s), static_cast<uint16_t>(M)), 16);
    return vrshrn_n_u16(vcombine_u16(lo, hi), K - 16);
}
template <>
struct Finish16<MulShift<58254, 19>> {
    static uint8x8_t apply(uint16x8_t s) { return highThenRound<58254, 19>(s); }
};
template <>
struct Finish16<MulShift<41943, 20>> {
    static uint8x8_t apply(uint16x8_t s) { return highThenRound<41943, 20>(s); }
};
template <>
struct Finish16<Saturate> {
    static uint8x8_t apply(uint16x8_t s) { return vqmovn_u16(s); }
};
// (S + 60) / 121 as ((S + 60) * 34664) >> 22, exact for every sum up to
// 121 * 255 (the product's error stays below 1/121 of a step).
template <>
struct Finish16<Nearest121> {
    static uint8x8_t apply(uint16x8_t s)
    {
        const uint16x8_t x = vaddq_u16(s, vdupq_n_u16(60));
        const uint16x4_t lo = vshrn_n_u32(vmull_n_u16(vget_low_u16(x), 34664), 16);
        const uint16x4_t hi = vshrn_n_u32(vmull_n_u16(vget_high_u16(x), 34664), 16);
        return vshrn_n_u16(vcombine_u16(lo, hi), 6);
    }
};

// uint32x4_t sums (32-bit patterns) of 16-bit images -> four pixels.
template <class Fin>
struct Finish32;

template <>
struct Finish32<FloorShr8<int16_t>> {
    static int16x4_t apply(uint32x4_t s) { return vmovn_s32(vshrq_n_s32(vreinterpretq_s32_u32(s), 8)); }
};
// The rounding shift is exact (16-bit sums stay far from 2^31); -1 where
// the low nine bits are an even tie.
inline int32x4_t halfEvenShr8(uint32x4_t s)
{
    const uint32x4_t tie = vceqq_u32(vandq_u32(s, vdupq_n_u32(0x1FF)), vdupq_n_u32(0x80));
    return vaddq_s32(vrshrq_n_s32(vreinterpretq_s32_u32(s), 8), vreinterpretq_s32_u32(tie));
}
template <>
struct Finish32<HalfEvenShr8<int16_t>> {
    static int16x4_t apply(uint32x4_t s) { return vmovn_s32(halfEvenShr8(s)); }
};

// Sums of 32-bit images whose pixels keep them within 32 bits (the caller's
// bound): read signed, the rounding shift is exact, as for the 16-bit
// images; read unsigned (up to 2^32 - 256), its unsigned form.
template <>
struct Finish32<FloorShr8<int32_t>> {
    static int32x4_t apply(uint32x4_t s) { return vshrq_n_s32(vreinterpretq_s32_u32(s), 8); }
};
template <>
struct Finish32<HalfEvenShr8<int32_t>> {
    static int32x4_t apply(uint32x4_t s) { return halfEvenShr8(s); }
};
template <>
struct Finish32<FloorShr8Unsigned<int32_t>> {
    static int32x4_t apply(uint32x4_t s) { return vreinterpretq_s32_u32(vshrq_n_u32(s, 8)); }
};
template <>
struct Finish32<HalfEvenShr8Unsigned<int32_t>> {
    static int32x4_t apply(uint32x4_t s)
    {
        const uint32x4_t tie = vceqq_u32(vandq_u32(s, vdupq_n_u32(0x1FF)), vdupq_n_u32(0x80));
        return vreinterpretq_s32_u32(vaddq_u32(vrshrq_n_u32(s, 8), tie));
    }
};

// Two uint64x2_t sums (64-bit patterns of a weight-256 window) -> four
// 32-bit pixels; the quotients fit 32 bits, so the narrowing shifts keep
// them whole.
template <class Fin>
struct Finish64;

template <>
struct Finish64<FloorShr8<int32_t>> {
    static int32x4_t apply(uint64x2_t lo, uint64x2_t hi)
    {
        return vcombine_s32(vshrn_n_s64(vreinterpretq_s64_u64(lo), 8), vshrn_n_s64(vreinterpretq_s64_u64(hi), 8));
    }
};
// Rounded half up, then -1 where the low nine bits are an even tie.
template <>
struct Finish64<HalfEvenShr8<int32_t>> {
    static int32x4_t apply(uint64x2_t lo, uint64x2_t hi)
    {
        const uint64x2_t low9 = vdupq_n_u64(0x1FF), half = vdupq_n_u64(0x80);
        const int32x4_t up =
            vcombine_s32(vrshrn_n_s64(vreinterpretq_s64_u64(lo), 8), vrshrn_n_s64(vreinterpretq_s64_u64(hi), 8));
        const uint32x4_t tie =
            vcombine_u32(vmovn_u64(vceqq_u64(vandq_u64(lo, low9), half)), vmovn_u64(vceqq_u64(vandq_u64(hi, low9), half)));
        return vaddq_s32(up, vreinterpretq_s32_u32(tie));
    }
};

// ---- 3x3 median on byte lanes ------------------------------------------------------

inline uint8x16_t lower(uint8x16_t a, uint8x16_t b) { return vminq_u8(a, b); }
inline uint8x8_t lower(uint8x8_t a, uint8x8_t b) { return vmin_u8(a, b); }
inline uint8x16_t upper(uint8x16_t a, uint8x16_t b) { return vmaxq_u8(a, b); }
inline uint8x8_t upper(uint8x8_t a, uint8x8_t b) { return vmax_u8(a, b); }

template <class V>
inline V middle(V a, V b, V c)
{
    return upper(lower(a, b), lower(upper(a, b), c));
}

// A column of three values sorted by three compare-exchanges: maximum,
// middle, minimum.
template <class V>
struct Sorted3 {
    V hi, mid, lo;
};
template <class V>
inline Sorted3<V> sort3(V p, V q, V s)
{
    const V top = upper(p, q), bottom = lower(p, q), m = lower(top, s);
    return {upper(top, s), upper(bottom, m), lower(bottom, m)};
}

// The median of three column-sorted neighbour columns: the middle of the
// smallest maximum, the middle median and the largest minimum.
template <class V>
inline V medianOfColumns(const V (&hi)[3], const V (&mid)[3], const V (&lo)[3])
{
    return middle(lower(lower(hi[0], hi[1]), hi[2]), middle(mid[0], mid[1], mid[2]),
                  upper(upper(lo[0], lo[1]), lo[2]));
}

// ---- Float box passes ------------------------------------------------------------------
// The steps of the scalar running sums (cpu/norlakSmoothRows.h) in float64x2
// lanes, operation for operation, so both forms give the same bits.

// Q double vectors taking the same running-sum steps (2Q columns).
template <int Q>
struct DoubleQuads {
    struct V {
        float64x2_t q[Q];
    };
    static V zero()
    {
        V x;
        for (int i = 0; i < Q; ++i) x.q[i] = vdupq_n_f64(0.0);
        return x;
    }
    static V add(V x, const V& y)
    {
        for (int i = 0; i < Q; ++i) x.q[i] = vaddq_f64(x.q[i], y.q[i]);
        return x;
    }
    static V sub(V x, const V& y)
    {
        for (int i = 0; i < Q; ++i) x.q[i] = vsubq_f64(x.q[i], y.q[i]);
        return x;
    }
    static V load(const double* p)
    {
        V x;
        for (int i = 0; i < Q; ++i) x.q[i] = vld1q_f64(p + 2 * i);
        return x;
    }
    // Each sum divided by nn, rounded to float.
    static void storeMeans(float* p, float64x2_t nn, const V& x)
    {
        if constexpr (Q == 1) {
            vst1_f32(p, vcvt_f32_f64(vdivq_f64(x.q[0], nn)));
        } else {
            for (int i = 0; i < Q; i += 2)
                vst1q_f32(p + 2 * i, vcvt_high_f32_f64(vcvt_f32_f64(vdivq_f64(x.q[i], nn)), vdivq_f64(x.q[i + 1], nn)));
        }
    }
};

template <int Q>
inline void boxFloatColumnsQ(const double* tmp, size_t w, size_t h, size_t x, size_t a, size_t b, double nn,
                             float* dst, size_t dstStride)
{
    using L = DoubleQuads<Q>;
    const float64x2_t d = vdupq_n_f64(nn);
    runningSum<L>(h, a, b, [&](size_t y) { return L::load(tmp + y * w + x); },
                  [&](size_t y, const typename L::V& s) { L::storeMeans(dst + y * dstStride + x, d, s); });
}

// The entering minus the leaving tap of columns x .. x + 3 of one row, in
// double: columns x, x + 1 and x + 2, x + 3.
struct TapDiffs {
    float64x2_t lo, hi;
};
inline TapDiffs tapDiffs(const float* enter, const float* leave)
{
    const float32x4_t e = vld1q_f32(enter), l = vld1q_f32(leave);
    return {vsubq_f64(vcvt_f64_f32(vget_low_f32(e)), vcvt_f64_f32(vget_low_f32(l))),
            vsubq_f64(vcvt_high_f64_f32(e), vcvt_high_f64_f32(l))};
}

// Horizontal pass of four rows: the head of every row (first window and
// positions up to a) and its tail run the scalar steps; the positions
// between, where a tap enters and one leaves, go four columns at a time
// with the sums of the rows as lanes (rows 0 and 1 in one vector, rows 2
// and 3 in the other), each lane adding its difference as the scalar sum
// does.
inline void boxFloatRows4(const float* src, size_t srcStep, size_t w, size_t a, size_t b, double* tmp)
{
    const float* row[4] = {src, src + srcStep, src + 2 * srcStep, src + 3 * srcStep};
    double* out[4] = {tmp, tmp + w, tmp + 2 * w, tmp + 3 * w};
    const size_t x0 = std::min(a + 1, w);
    for (int r = 0; r < 4; ++r) boxFloatRowHead(row[r], w, a, b, x0, out[r]);
    size_t x = x0;
    if (x + 4 + b <= w) {
        float64x2_t s01 = vcombine_f64(vld1_f64(out[0] + x - 1), vld1_f64(out[1] + x - 1));
        float64x2_t s23 = vcombine_f64(vld1_f64(out[2] + x - 1), vld1_f64(out[3] + x - 1));
        for (; x + 4 + b <= w; x += 4) {
            const size_t e = x + b, l = x - a - 1;
            const TapDiffs d0 = tapDiffs(row[0] + e, row[0] + l), d1 = tapDiffs(row[1] + e, row[1] + l);
            const TapDiffs d2 = tapDiffs(row[2] + e, row[2] + l), d3 = tapDiffs(row[3] + e, row[3] + l);
            // Column c of rows 0, 1 and of rows 2, 3, each running on.
            const float64x2_t p0 = s01 = vaddq_f64(s01, vzip1q_f64(d0.lo, d1.lo));
            const float64x2_t p1 = s01 = vaddq_f64(s01, vzip2q_f64(d0.lo, d1.lo));
            const float64x2_t p2 = s01 = vaddq_f64(s01, vzip1q_f64(d0.hi, d1.hi));
            const float64x2_t p3 = s01 = vaddq_f64(s01, vzip2q_f64(d0.hi, d1.hi));
            const float64x2_t q0 = s23 = vaddq_f64(s23, vzip1q_f64(d2.lo, d3.lo));
            const float64x2_t q1 = s23 = vaddq_f64(s23, vzip2q_f64(d2.lo, d3.lo));
            const float64x2_t q2 = s23 = vaddq_f64(s23, vzip1q_f64(d2.hi, d3.hi));
            const float64x2_t q3 = s23 = vaddq_f64(s23, vzip2q_f64(d2.hi, d3.hi));
            vst1q_f64(out[0] + x, vzip1q_f64(p0, p1));
            vst1q_f64(out[0] + x + 2, vzip1q_f64(p2, p3));
            vst1q_f64(out[1] + x, vzip2q_f64(p0, p1));
            vst1q_f64(out[1] + x + 2, vzip2q_f64(p2, p3));
            vst1q_f64(out[2] + x, vzip1q_f64(q0, q1));
            vst1q_f64(out[2] + x + 2, vzip1q_f64(q2, q3));
            vst1q_f64(out[3] + x, vzip2q_f64(q0, q1));
            vst1q_f64(out[3] + x + 2, vzip2q_f64(q2, q3));
        }
    }
    if (x < w)
        for (int r = 0; r < 4; ++r) boxFloatRowTail(row[r], w, a, b, x, out[r]);
}

// ---- Fused rows ------------------------------------------------------------------
// Rows of the 8-bit kernels of radius 1 and 2 whose first weight is 1: the
// column sums of 16 columns stay in registers and the horizontal taps come
// from them by lane extraction, so no column sum is stored. Everything here
// is forced inline: GCC otherwise calls the 5-row sums out of line and
// passes them back through memory on every step.

template <class K>
struct FusedWalk {
    static constexpr int R = K::R, N = K::N;
    struct Sums {
        uint16x8_t lo, hi;
    };
    // Lookups of two tables, the sums of 8 columns and the constant column
    // sum in every lane: the columns before the row from its first 8
    // columns, the columns after it from its last 8.
    struct Ends {
        uint8x16_t before, after;
        uint16x8_t constant;
    };

    static Ends endsOf(const FusedEnds<R>& e)
    {
        // 16-bit lane i of a lookup takes lane `from` of the table pair
        // (from 8 on: the constant).
        uint8_t before[16], after[16];
        auto put = [](uint8_t* bytes, int i, int from) {
            bytes[2 * i] = static_cast<uint8_t>(2 * from);
            bytes[2 * i + 1] = static_cast<uint8_t>(2 * from + 1);
        };
        for (int i = 0; i < 8; ++i) {
            put(before, i, i >= R ? i - R : e.before[i] < 0 ? 8 : e.before[i]);
            put(after, i, i < R ? 8 - R + i : i >= 2 * R ? 0 : e.after[i - R] < 0 ? 8 : 7 - e.after[i - R]);
        }
        return {vld1q_u8(before), vld1q_u8(after), vdupq_n_u16(e.constant)};
    }
    [[gnu::always_inline]] static uint16x8_t lookup(uint16x8_t sums, uint8x16_t index, const Ends& e)
    {
        const uint8x16x2_t table = {{vreinterpretq_u8_u16(sums), vreinterpretq_u8_u16(e.constant)}};
        return vreinterpretq_u16_u8(vqtbl2q_u8(table, index));
    }

    // acc + k * v, an add where the weight is 1.
    [[gnu::always_inline]] static uint16x8_t mulAdd(uint16x8_t acc, uint16x8_t v, int32_t k)
    {
        return k == 1 ? vaddq_u16(acc, v) : vmlaq_n_u16(acc, v, static_cast<uint16_t>(k));
    }

    // Column sums of 16 columns of the window rows v[0] .. v[N-1]: the rows
    // of one weight added widening, the centre row multiplied-accumulated
    // widening.
    [[gnu::always_inline]] static Sums columnSums(const uint8x16_t* v)
    {
        uint16x8_t lo = vaddl_u8(vget_low_u8(v[0]), vget_low_u8(v[N - 1]));
        uint16x8_t hi = vaddl_high_u8(v[0], v[N - 1]);
        unroll<R - 1>([&](auto t) __attribute__((always_inline)) {
            constexpr int T = decltype(t)::value + 1;
            lo = mulAdd(lo, vaddl_u8(vget_low_u8(v[T]), vget_low_u8(v[N - 1 - T])), K::k[T]);
            hi = mulAdd(hi, vaddl_high_u8(v[T], v[N - 1 - T]), K::k[T]);
        });
        if constexpr (K::k[R] == 1) {
            lo = vaddw_u8(lo, vget_low_u8(v[R]));
            hi = vaddw_high_u8(hi, v[R]);
        } else {
            const uint8x16_t weight = vdupq_n_u8(static_cast<uint8_t>(K::k[R]));
            lo = vmlal_u8(lo, vget_low_u8(v[R]), vget_low_u8(weight));
            hi = vmlal_high_u8(hi, v[R], weight);
        }
        return Sums{lo, hi};
    }

    // Columns c .. c+15 of Rows output rows; rows[r .. r+N-1] is the window
    // of row r, so neighbouring rows share N-1 loads.
    template <int Rows>
    using Block = std::array<Sums, Rows>;
    template <int Rows>
    [[gnu::always_inline]] static Block<Rows> sums(const uint8_t* const* rows, size_t c)
    {
        uint8x16_t v[N + Rows - 1];
        unroll<N + Rows - 1>([&](auto j) __attribute__((always_inline)) { v[j] = vld1q_u8(rows[j] + c); });
        Block<Rows> b;
        unroll<Rows>([&](auto r) __attribute__((always_inline)) { b[r] = columnSums(v + r); });
        return b;
    }

    // Outputs x .. x+15 of one row from the sums of columns x-R .. x-R+15
    // (cur) and, in the first 2R lanes of next, the columns after them.
    template <class Fin>
    [[gnu::always_inline]] static uint8x16_t outputs(const Sums& cur, uint16x8_t next)
    {
        auto half = [](uint16x8_t a, uint16x8_t b) __attribute__((always_inline)) {
            auto at = [&](auto t) __attribute__((always_inline)) {
                constexpr int T = decltype(t)::value;
                if constexpr (T == 0)
                    return a;
                else
                    return vextq_u16(a, b, T);
            };
            uint16x8_t s = vaddq_u16(at(std::integral_constant<int, 0>{}), at(std::integral_constant<int, 2 * R>{}));
            unroll<R - 1>([&](auto t) __attribute__((always_inline)) {
                constexpr int T = decltype(t)::value + 1;
                s = mulAdd(s, vaddq_u16(at(std::integral_constant<int, T>{}), at(std::integral_constant<int, 2 * R - T>{})),
                           K::k[T]);
            });
            return Finish16<Fin>::apply(mulAdd(s, at(std::integral_constant<int, R>{}), K::k[R]));
        };
        return vcombine_u8(half(cur.lo, cur.hi), half(cur.hi, next));
    }

    // Outputs x0 .. x1-1 of Rows rows into outs[r] (x0 >= R, x1 - x0 >= 16,
    // columns x0-R .. x1+R-1 readable), or with ends the whole row (x0 = 0,
    // x1 = the row length >= 16 + 2R), its first and last 16 outputs from
    // the column sums that the lookups form beyond its ends.
    template <class Fin, int Rows>
    [[gnu::always_inline]] static void walk(const uint8_t* const* rows, size_t x0, size_t x1, uint8_t* const* outs,
                                            const Ends* ends)
    {
        using B = Block<Rows>;
        using Next = std::array<uint16x8_t, Rows>;
        auto emit = [&](size_t x, const B& cur, const Next& next) __attribute__((always_inline)) {
            unroll<Rows>([&](auto r) __attribute__((always_inline)) {
                vst1q_u8(outs[r] + x, outputs<Fin>(cur[r], next[r]));
            });
        };
        auto lows = [](const B& b) __attribute__((always_inline)) {
            Next n;
            unroll<Rows>([&](auto r) __attribute__((always_inline)) { n[r] = b[r].lo; });
            return n;
        };
        // The 2R columns after a step at p from the last lanes of the block
        // at p + R, which ends with them.
        auto after = [](const B& b) __attribute__((always_inline)) {
            Next n;
            unroll<Rows>([&](auto r) __attribute__((always_inline)) { n[r] = vextq_u16(b[r].hi, b[r].hi, 8 - 2 * R); });
            return n;
        };
        size_t x = x0, end = x1;
        bool fresh = true; // cur holds the block of the step at x
        // Steps of the loop below: from x to `last` the next block, columns
        // x-R+16 .. x-R+31, is readable and x + 16 <= end.
        bool steps;
        size_t last;
        B cur = sums<Rows>(rows, ends ? 0 : x0 - R);
        if (ends) {
            // The last 16 outputs are left to the final step, whose block
            // the loop leaves in cur when it ends there.
            end = x1 - 16;
            unroll<Rows>([&](auto r) __attribute__((always_inline)) {
                cur[r] = Sums{lookup(cur[r].lo, ends->before, *ends), vextq_u16(cur[r].lo, cur[r].hi, 8 - R)};
            });
            if (end < 16) {
                emit(0, cur, after(sums<Rows>(rows, R)));
                x = 16;
                fresh = false;
            }
            steps = end >= 16;
            last = end - 16;
        } else {
            // The next block must end by column end + R - 1.
            steps = end + 2 * R >= 32;
            last = end + 2 * R - 32;
        }
        // Two steps a turn, so that the blocks take turns in the same
        // registers without copies.
        if (steps) {
            for (; x + 16 <= last; x += 32) {
                const B next = sums<Rows>(rows, x - R + 16);
                emit(x, cur, lows(next));
                cur = sums<Rows>(rows, x - R + 32);
                emit(x + 16, next, lows(cur));
            }
            if (x <= last) {
                const B next = sums<Rows>(rows, x - R + 16);
                emit(x, cur, lows(next));
                cur = next;
                x += 16;
            }
        }
        // The rest in steps whose 2R sums after their block come from the
        // block ending at the step's column p+16+R, the last step ending at
        // end (a step may rewrite outputs with the same values).
        for (; x < end; x += 16, fresh = false) {
            const size_t p = std::max<size_t>(std::min(x, end - 16), R);
            emit(p, fresh && p == x ? cur : sums<Rows>(rows, p - R), after(sums<Rows>(rows, p + R)));
        }
        if (ends) {
            const B final = sums<Rows>(rows, end);
            Next beyond;
            unroll<Rows>([&](auto r) __attribute__((always_inline)) { beyond[r] = lookup(final[r].hi, ends->after, *ends); });
            emit(end, fresh && x == end ? cur : sums<Rows>(rows, end - R), beyond);
        }
    }
};

// ---- The lane set of the walk ---------------------------------------------------

struct NeonLanes {
    // cs[i] = sum over j of k[j] * rows[j][i].
    template <class F>
    static void vertical(const typename F::P* const* rows, size_t n, typename F::A* cs)
    {
        using K = typename F::T;
        using P = typename F::P;
        using A = typename F::A;
        if constexpr (std::is_same_v<P, uint8_t> && std::is_same_v<A, uint16_t>) {
            // The two rows of a weight add widening into 16 bits; 16
            // columns per step from whole 16-byte rows.
            auto sixteen = [&](size_t i) {
                const uint8x16_t c = vld1q_u8(rows[K::R] + i);
                uint16x8_t lo = times<K, K::R>(widenLow(c));
                uint16x8_t hi = times<K, K::R>(widenHigh(c));
                unroll<K::R>([&](auto t) {
                    constexpr int T = decltype(t)::value;
                    const uint8x16_t a = vld1q_u8(rows[T] + i), b = vld1q_u8(rows[K::N - 1 - T] + i);
                    lo = timesAdd<K, T>(lo, vaddq_u16(widenLow(a), widenLow(b)));
                    hi = timesAdd<K, T>(hi, vaddq_u16(widenHigh(a), widenHigh(b)));
                });
                vst1q_u16(cs + i, lo);
                vst1q_u16(cs + i + 8, hi);
            };
            auto eight = [&](size_t i) {
                uint16x8_t s = times<K, K::R>(vmovl_u8(vld1_u8(rows[K::R] + i)));
                unroll<K::R>([&](auto t) {
                    constexpr int T = decltype(t)::value;
                    s = timesAdd<K, T>(s, vaddl_u8(vld1_u8(rows[T] + i), vld1_u8(rows[K::N - 1 - T] + i)));
                });
                vst1q_u16(cs + i, s);
            };
            overlapped<16, 8>(n, sixteen, eight, [&](size_t i) { verticalFrom<F>(rows, i, n, cs); });
        } else if constexpr (std::is_same_v<P, uint8_t>) {
            // 32-bit column sums of 8-bit rows: the two rows of a weight add
            // in 16 bits (at most 510), then multiply-accumulate widening.
            byEights(
                n,
                [&](size_t i) {
                    const uint16x8_t c = vmovl_u8(vld1_u8(rows[K::R] + i));
                    uint32x4_t lo = vmull_n_u16(vget_low_u16(c), static_cast<uint16_t>(K::k[K::R]));
                    uint32x4_t hi = vmull_n_u16(vget_high_u16(c), static_cast<uint16_t>(K::k[K::R]));
                    unroll<K::R>([&](auto t) {
                        constexpr int T = decltype(t)::value;
                        const uint16x8_t pair = vaddl_u8(vld1_u8(rows[T] + i), vld1_u8(rows[K::N - 1 - T] + i));
                        lo = vmlal_n_u16(lo, vget_low_u16(pair), static_cast<uint16_t>(K::k[T]));
                        hi = vmlal_n_u16(hi, vget_high_u16(pair), static_cast<uint16_t>(K::k[T]));
                    });
                    vst1q_u32(cs + i, lo);
                    vst1q_u32(cs + i + 4, hi);
                },
                [&](size_t i) { verticalFrom<F>(rows, i, n, cs); });
        } else if constexpr (sizeof(A) == 8) {
            // 32-bit rows, 64-bit column sums: widening adds (weight 1) and
            // multiply-accumulates, two columns per half vector.
            static_assert(std::is_same_v<P, int32_t>);
            auto four = [&](size_t i) {
                const int32x4_t c = vld1q_s32(rows[K::R] + i);
                int64x2_t lo = vmull_n_s32(vget_low_s32(c), K::k[K::R]);
                int64x2_t hi = vmull_n_s32(vget_high_s32(c), K::k[K::R]);
                unroll<K::N>([&](auto j) {
                    constexpr int J = decltype(j)::value;
                    if constexpr (J != K::R) {
                        const int32x4_t r = vld1q_s32(rows[J] + i);
                        if constexpr (K::k[J] == 1) {
                            lo = vaddw_s32(lo, vget_low_s32(r));
                            hi = vaddw_s32(hi, vget_high_s32(r));
                        } else {
                            lo = vmlal_n_s32(lo, vget_low_s32(r), K::k[J]);
                            hi = vmlal_n_s32(hi, vget_high_s32(r), K::k[J]);
                        }
                    }
                });
                vst1q_u64(cs + i, vreinterpretq_u64_s64(lo));
                vst1q_u64(cs + i + 2, vreinterpretq_u64_s64(hi));
            };
            overlapped<8, 4>(
                n,
                [&](size_t i) {
                    four(i);
                    four(i + 4);
                },
                four, [&](size_t i) { verticalFrom<F>(rows, i, n, cs); });
        } else if constexpr (std::is_same_v<P, int32_t>) {
            // 32-bit rows, 32-bit column sums: four columns per vector.
            auto four = [&](size_t i) {
                vst1q_u32(cs + i, weightedMla<K>([&](auto j) {
                              return vreinterpretq_u32_s32(vld1q_s32(rows[decltype(j)::value] + i));
                          }));
            };
            overlapped<8, 4>(
                n,
                [&](size_t i) {
                    four(i);
                    four(i + 4);
                },
                four, [&](size_t i) { verticalFrom<F>(rows, i, n, cs); });
        } else {
            // 16-bit rows: 32-bit lanes, four columns per vector.
            auto four = [&](size_t i) {
                vst1q_u32(cs + i, weighted<K>([&](auto j) { return lanes32(rows[decltype(j)::value] + i); }));
            };
            overlapped<8, 4>(
                n,
                [&](size_t i) {
                    four(i);
                    four(i + 4);
                },
                four, [&](size_t i) { verticalFrom<F>(rows, i, n, cs); });
        }
    }

    // The smallest and the largest of lo, hi and the n elements of row:
    // sixteen a step.
    static void extremes(const int32_t* row, size_t n, int32_t& lo, int32_t& hi)
    {
        size_t i = 0;
        if (n >= 16) {
            int32x4_t a = vdupq_n_s32(lo), b = vdupq_n_s32(hi);
            for (; i + 16 <= n; i += 16) {
                const int32x4_t v0 = vld1q_s32(row + i), v1 = vld1q_s32(row + i + 4), v2 = vld1q_s32(row + i + 8),
                                v3 = vld1q_s32(row + i + 12);
                a = vminq_s32(a, vminq_s32(vminq_s32(v0, v1), vminq_s32(v2, v3)));
                b = vmaxq_s32(b, vmaxq_s32(vmaxq_s32(v0, v1), vmaxq_s32(v2, v3)));
            }
            lo = vminvq_s32(a);
            hi = vmaxvq_s32(b);
        }
        extremesFrom(row, i, n, lo, hi);
    }

    // Box column sums one row down (8-bit rows, 16-bit sums).
    template <class F>
    static void slide(const typename F::P* enter, const typename F::P* leave, size_t n, typename F::A* cs)
    {
        static_assert(std::is_same_v<typename F::P, uint8_t> && std::is_same_v<typename F::A, uint16_t>);
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            // Widening adds and subtracts: one instruction per half and row.
            const uint8x16_t in = vld1q_u8(enter + i), out = vld1q_u8(leave + i);
            vst1q_u16(cs + i, vsubw_u8(vaddw_u8(vld1q_u16(cs + i), vget_low_u8(in)), vget_low_u8(out)));
            vst1q_u16(cs + i + 8, vsubw_high_u8(vaddw_high_u8(vld1q_u16(cs + i + 8), in), out));
        }
        slideFrom<F>(enter, leave, i, n, cs);
    }

    // out[i] = Fin(sum over t of k[t] * cs[i + t]).
    template <class F, class Fin>
    static void horizontal(const typename F::A* cs, size_t n, typename F::P* out)
    {
        using K = typename F::T;
        using P = typename F::P;
        using A = typename F::A;
        auto tail = [&](size_t i) { horizontalFrom<F, Fin>(cs, i, n, out); };
        if constexpr (std::is_same_v<A, uint16_t> && K::box && K::N >= 5) {
            // Wide boxes: running sums of the column sums along the row, so
            // that a window is the difference of two; modulo 2^16, which is
            // exact because every window sum fits 16 bits.
            uint16_t running[kChunk + 2 * K::R + 1];
            const size_t m = n + K::N - 1;
            const uint16x8_t zero = vdupq_n_u16(0);
            uint16x8_t carry = zero;
            running[0] = 0;
            size_t k = 0;
            for (; k + 8 <= m; k += 8) {
                uint16x8_t x = vld1q_u16(cs + k);
                x = vaddq_u16(x, vextq_u16(zero, x, 7));
                x = vaddq_u16(x, vextq_u16(zero, x, 6));
                x = vaddq_u16(vaddq_u16(x, vextq_u16(zero, x, 4)), carry);
                vst1q_u16(running + k + 1, x);
                carry = vdupq_laneq_u16(x, 7);
            }
            for (; k < m; ++k) running[k + 1] = static_cast<uint16_t>(running[k] + cs[k]);
            auto sum8 = [&](size_t i) {
                return Finish16<Fin>::apply(vsubq_u16(vld1q_u16(running + i + K::N), vld1q_u16(running + i)));
            };
            overlapped<16, 8>(
                n, [&](size_t i) { vst1q_u8(out + i, vcombine_u8(sum8(i), sum8(i + 8))); },
                [&](size_t i) { vst1_u8(out + i, sum8(i)); }, tail);
        } else if constexpr (std::is_same_v<A, uint16_t>) {
            auto sum8 = [&](size_t i) {
                return Finish16<Fin>::apply(weighted<K>([&](auto t) { return vld1q_u16(cs + i + decltype(t)::value); }));
            };
            overlapped<16, 8>(
                n, [&](size_t i) { vst1q_u8(out + i, vcombine_u8(sum8(i), sum8(i + 8))); },
                [&](size_t i) { vst1_u8(out + i, sum8(i)); }, tail);
        } else if constexpr (sizeof(A) == 8) {
            // 64-bit sums, two per vector.
            auto sum2 = [&](size_t i) {
                return weighted<K>([&](auto t) { return vld1q_u64(cs + i + decltype(t)::value); });
            };
            auto four = [&](size_t i) { vst1q_s32(out + i, Finish64<Fin>::apply(sum2(i), sum2(i + 2))); };
            overlapped<8, 4>(
                n,
                [&](size_t i) {
                    four(i);
                    four(i + 4);
                },
                four, tail);
        } else {
            auto sum4 = [&](size_t i) {
                return weighted<K>([&](auto t) { return vld1q_u32(cs + i + decltype(t)::value); });
            };
            if constexpr (std::is_same_v<P, uint8_t>) {
                static_assert(std::is_same_v<Fin, Shr<20>>);
                // >> 12 into 16 bits, then >> 8 into 8 bits: S >> 20.
                auto eight = [&](size_t i) {
                    return vshrn_n_u16(vcombine_u16(vshrn_n_u32(sum4(i), 12), vshrn_n_u32(sum4(i + 4), 12)), 8);
                };
                overlapped<16, 8>(
                    n, [&](size_t i) { vst1q_u8(out + i, vcombine_u8(eight(i), eight(i + 8))); },
                    [&](size_t i) { vst1_u8(out + i, eight(i)); }, tail);
            } else if constexpr (std::is_same_v<P, int32_t>) {
                auto four = [&](size_t i) {
                    vst1q_s32(out + i, Finish32<Fin>::apply(weightedMla<K>([&](auto t) {
                                  return vld1q_u32(cs + i + decltype(t)::value);
                              })));
                };
                overlapped<8, 4>(
                    n,
                    [&](size_t i) {
                        four(i);
                        four(i + 4);
                    },
                    four, tail);
            } else {
                static_assert(std::is_same_v<P, int16_t>);
                overlapped<8, 4>(
                    n,
                    [&](size_t i) {
                        vst1q_s16(out + i, vcombine_s16(Finish32<Fin>::apply(sum4(i)), Finish32<Fin>::apply(sum4(i + 4))));
                    },
                    [&](size_t i) { vst1_s16(out + i, Finish32<Fin>::apply(sum4(i))); }, tail);
            }
        }
    }

    // ---- Whole rows (8-bit, 16-bit sums, radius 1 or 2) ----
    // The walk of the fused rows (cpu/norlakSmoothRows.h).
    template <class F, class Fin>
        requires(std::is_same_v<typename F::P, uint8_t> && std::is_same_v<typename F::A, uint16_t> &&
                 F::T::R <= 2 && F::T::k[0] == 1)
    [[gnu::noinline]] static void fusedRow(const uint8_t* const* rowsAt, size_t x0, size_t x1, uint8_t* out,
                                           const FusedEnds<F::T::R>& ends)
    {
        using W = FusedWalk<typename F::T>;
        const uint8_t* rows[F::T::N];
        for (int j = 0; j < F::T::N; ++j) rows[j] = rowsAt[j];
        uint8_t* const outs[1] = {out};
        const typename W::Ends e = W::endsOf(ends);
        W::template walk<Fin, 1>(rows, x0, x1, outs, ends.on ? &e : nullptr);
    }
    // Several rows a step, whose window rows are loaded once: 4 of radius
    // 1, 3 of radius 2, the most that keep every vector of a step in
    // registers; the rows left over one at a time.
    template <class F, class Fin>
        requires(std::is_same_v<typename F::P, uint8_t> && std::is_same_v<typename F::A, uint16_t> &&
                 F::T::R <= 2 && F::T::k[0] == 1)
    [[gnu::noinline]] static void fusedRows(const uint8_t* top, size_t stride, size_t count, size_t x0, size_t x1,
                                            uint8_t* out, size_t outStride, const FusedEnds<F::T::R>& ends)
    {
        using W = FusedWalk<typename F::T>;
        constexpr int N = F::T::N;
        const typename W::Ends e = W::endsOf(ends);
        const typename W::Ends* at = ends.on ? &e : nullptr;
        constexpr int S = F::T::R == 1 ? 4 : 3;
        for (; count >= S; count -= S, top += S * stride, out += S * outStride) {
            const uint8_t* rows[N + S - 1];
            for (int j = 0; j < N + S - 1; ++j) rows[j] = top + j * stride;
            uint8_t* outs[S];
            for (int r = 0; r < S; ++r) outs[r] = out + r * outStride;
            W::template walk<Fin, S>(rows, x0, x1, outs, at);
        }
        for (; count; --count, top += stride, out += outStride) {
            const uint8_t* rows[N];
            for (int j = 0; j < N; ++j) rows[j] = top + j * stride;
            uint8_t* const outs[1] = {out};
            W::template walk<Fin, 1>(rows, x0, x1, outs, at);
        }
    }

    // 3x3 medians of outputs x0 .. x1-1 of one row (x0 >= 1, x1 + 1 <= row
    // length): each column sorted once per block of 16, the neighbour
    // columns taken from the sorted blocks by lane extraction; whole runs
    // of 16 only, the last one ending at x1. Returns the first output not
    // done (x0 for runs under 16).
    static size_t medianRun(const uint8_t* a, const uint8_t* b, const uint8_t* c, size_t x0, size_t x1,
                            uint8_t* out)
    {
        if (x1 < x0 + 16) return x0;
        using S = Sorted3<uint8x16_t>;
        auto block = [&](size_t i) { return sort3(vld1q_u8(a + i), vld1q_u8(b + i), vld1q_u8(c + i)); };
        // Outputs x .. x+15 from the sorted columns x-1 .. x+14 (cur) and
        // the two after them in the first lanes of next.
        auto emit = [&](size_t x, const S& cur, const S& next) {
            const uint8x16_t h[3] = {cur.hi, vextq_u8(cur.hi, next.hi, 1), vextq_u8(cur.hi, next.hi, 2)};
            const uint8x16_t m[3] = {cur.mid, vextq_u8(cur.mid, next.mid, 1), vextq_u8(cur.mid, next.mid, 2)};
            const uint8x16_t l[3] = {cur.lo, vextq_u8(cur.lo, next.lo, 1), vextq_u8(cur.lo, next.lo, 2)};
            vst1q_u8(out + x, medianOfColumns(h, m, l));
        };
        ::nrk::neon::stepsOf16(
            x0, x1, block,
            [](const S& v) {
                return S{vextq_u8(v.hi, v.hi, 14), vextq_u8(v.mid, v.mid, 14), vextq_u8(v.lo, v.lo, 14)};
            },
            emit);
        return x1;
    }

    // The two passes of the 3x3 median (cpu/norlakSmoothRows.h).
    static void sortColumns(const uint8_t* a, const uint8_t* b, const uint8_t* c, size_t n, uint8_t* hi, uint8_t* mid,
                            uint8_t* lo)
    {
        auto sortAt = [&](auto load, auto store, size_t i) {
            const auto col = sort3(load(a + i), load(b + i), load(c + i));
            store(hi + i, col.hi);
            store(mid + i, col.mid);
            store(lo + i, col.lo);
        };
        overlapped<16, 8>(
            n,
            [&](size_t i) {
                sortAt([](const uint8_t* p) { return vld1q_u8(p); }, [](uint8_t* p, uint8x16_t v) { vst1q_u8(p, v); }, i);
            },
            [&](size_t i) {
                sortAt([](const uint8_t* p) { return vld1_u8(p); }, [](uint8_t* p, uint8x8_t v) { vst1_u8(p, v); }, i);
            },
            [&](size_t i) { sortColumnsFrom(a, b, c, i, n, hi, mid, lo); });
    }
    static void mergeColumns(const uint8_t* hi, const uint8_t* mid, const uint8_t* lo, size_t n, uint8_t* out)
    {
        auto mergeAt = [&](auto load, size_t i) {
            using V = decltype(load(hi));
            const V h[3] = {load(hi + i), load(hi + i + 1), load(hi + i + 2)};
            const V m[3] = {load(mid + i), load(mid + i + 1), load(mid + i + 2)};
            const V l[3] = {load(lo + i), load(lo + i + 1), load(lo + i + 2)};
            return medianOfColumns(h, m, l);
        };
        overlapped<16, 8>(
            n, [&](size_t i) { vst1q_u8(out + i, mergeAt([](const uint8_t* p) { return vld1q_u8(p); }, i)); },
            [&](size_t i) { vst1_u8(out + i, mergeAt([](const uint8_t* p) { return vld1_u8(p); }, i)); },
            [&](size_t i) { mergeColumnsFrom(hi, mid, lo, i, n, out); });
    }

    // Rows four at a time, the rest one by one with the scalar steps.
    static void boxFloatRows(const float* src, size_t srcStep, size_t w, size_t h, size_t a, size_t b, double* tmp)
    {
        size_t y = 0;
        for (; y + 4 <= h; y += 4) boxFloatRows4(src + y * srcStep, srcStep, w, a, b, tmp + y * w);
        for (; y < h; ++y) boxFloatRowHead(src + y * srcStep, w, a, b, w, tmp + y * w);
    }

    // Columns 16, 8, 4 and 2 at a time, the rest one by one, each with the
    // steps of the scalar column.
    static void boxFloatColumns(const double* tmp, size_t w, size_t h, size_t a, size_t b, double nn, float* dst,
                                size_t dstStride)
    {
        size_t x = 0;
        for (; x + 16 <= w; x += 16) boxFloatColumnsQ<8>(tmp, w, h, x, a, b, nn, dst, dstStride);
        if (x + 8 <= w) boxFloatColumnsQ<4>(tmp, w, h, x, a, b, nn, dst, dstStride), x += 8;
        if (x + 4 <= w) boxFloatColumnsQ<2>(tmp, w, h, x, a, b, nn, dst, dstStride), x += 4;
        if (x + 2 <= w) boxFloatColumnsQ<1>(tmp, w, h, x, a, b, nn, dst, dstStride), x += 2;
        for (; x < w; ++x) boxFloatColumn(tmp, w, h, x, a, b, nn, dst, dstStride);
    }
};

} // namespace nrk::smooth::neon

// The rows of one NEON module in cpu/norlakSmoothMembers.def as NEON
// members: #define NRK_SMOOTH_MEMBER(...) NRK_SMOOTH_NEON_ROW(Blur, __VA_ARGS__)
// (or Box) before including the list, with M = Members<neon::NeonLanes>.
#define NRK_SMOOTH_NEON_ROW(want, module, result, c, v, params, body) \
    NRK_SMOOTH_NEON_IF_##want##_##module(result v params { return body; })
#define NRK_SMOOTH_NEON_IF_Blur_Blur(...) __VA_ARGS__
#define NRK_SMOOTH_NEON_IF_Box_Box(...) __VA_ARGS__
#define NRK_SMOOTH_NEON_IF_Blur_Box(...)
#define NRK_SMOOTH_NEON_IF_Box_Blur(...)
