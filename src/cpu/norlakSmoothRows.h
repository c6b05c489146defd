// Smoothing with separable integer kernels (binomial Gaussians and box
// means) on 8-, 16- and 32-bit images: one plane walk shared by every
// filter and by both implementation kinds, and the scalar row kernels that
// the C members use throughout and the NEON members use for what is left
// after their last whole vector.
//
// The walk goes down the image in column chunks. For every output row it
// forms the column sums of the 2R+1 source rows the kernel covers (the
// vertical pass, into a small buffer on the stack), then combines 2R+1
// neighbouring column sums per output (the horizontal pass) and finishes the
// sum into a pixel. Rows and columns outside the image are resolved by the
// call's border rule before either pass: a mapped rule points the row at an
// image row, a constant rule at a row of the constant, and the renormalising
// rule at a row of zeros while it counts the weight that stayed inside. All
// arithmetic is exact, so interior pixels equal the two-dimensional weighted
// sum divided as the filter states, whichever kind computes them.
//
// Box kernels (all weights 1) slide their column sums from one row to the
// next: the window of row y+1 holds the mapped rows of row y minus the one
// at y-R and plus the one at y+R+1, whatever the rule.
//
// A lane set may also compute whole rows at once (FusesRows: the NEON set
// for the 8-bit kernels of radius 1 and 2, box kernels included, which then
// go row by row too); the walk hands it every row whose window rows are
// image rows, the rows between the first R and the last R in one call. The
// lane set forms the border columns of such a row itself under the mapped
// and constant rules (FusedEnds); under the renormalising rule the walk
// forms them from the column sums of the row's first and last 2R columns.
#pragma once

#include "common/norlakArith.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace nrk::smooth {

// ---- Kernels ---------------------------------------------------------------

template <int Radius, int32_t... Weights>
struct Taps {
    static constexpr int R = Radius;
    static constexpr int N = 2 * Radius + 1;
    static constexpr int32_t k[N] = {Weights...};
    static constexpr uint32_t sum = (static_cast<uint32_t>(Weights) + ...);
    static constexpr bool box = ((Weights == 1) && ...);
    static_assert(sizeof...(Weights) == N);
};

using Gauss3 = Taps<1, 1, 2, 1>;
using Gauss5 = Taps<2, 1, 4, 6, 4, 1>;
// C(10, i): the binomial row whose square weighs 2^20.
using Gauss11 = Taps<5, 1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1>;
using Box3 = Taps<1, 1, 1, 1>;
using Box5 = Taps<2, 1, 1, 1, 1, 1>;
using Box11 = Taps<5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1>;

// A filter: its taps, its pixel type and the type of its column sums. Column
// sums of 8-bit images stay in 16 bits where the largest sum fits (the 3x3
// and 5x5 Gaussians, every box); 16-bit images and the 11x11 take 32 bits
// and 32-bit images 64, so that no sum can wrap, or 32 where the pixels
// keep every sum within 32 bits (the caller's bound, Members). Sums (S) are
// unsigned patterns of that width, the signed filters reading them as two's
// complement (or, by their finisher and ratio, as unsigned); 64-bit column
// sums give 64-bit window sums.
template <class TapsT, class Pixel, class ColumnSum>
struct Form {
    using T = TapsT;
    using P = Pixel;
    using A = ColumnSum;
    using S = std::conditional_t<(sizeof(ColumnSum) > 4), uint64_t, uint32_t>;
};

// Outer product of a kernel with itself, row-major: the weight of the tap a
// rows and b columns from the window's corner.
template <class K>
constexpr std::array<int32_t, K::N * K::N> outerWeights()
{
    std::array<int32_t, K::N * K::N> w{};
    for (int a = 0; a < K::N; ++a)
        for (int b = 0; b < K::N; ++b) w[a * K::N + b] = K::k[a] * K::k[b];
    return w;
}

// ---- Border rules ----------------------------------------------------------

enum class Outside : uint8_t {
    Skip,       // border pixels are not written
    Drop,       // outside taps are dropped; the sum is divided by the weight inside
    Constant,   // outside taps take a value
    Replicate,  // nearest edge pixel
    Reflect,    // mirror including the edge pixel: -1 -> 0
    Reflect101  // mirror excluding it: -1 -> 1
};

// How a renormalised sum S over the inside weight T becomes a pixel.
enum class Ratio : uint8_t {
    Trunc,            // unsigned S / T
    TruncSigned,      // signed S / T toward zero
    HalfUpRows,       // (S + T/2) / T in the border rows, S / T in the border columns
    HalfEvenSigned,   // signed S / T rounded half to even
    HalfEven          // unsigned 32-bit S / T rounded half to even
};

struct Border {
    Outside outside;
    Ratio ratio;
    int32_t value; // Constant: the outside value
};

// Position of tap u along a line of n pixels under a rule; -1 when the tap
// lies outside and the rule does not map it. Mirrors are clamped into the
// line, so a line shorter than the window never maps outside it.
inline int64_t mapTap(int64_t u, int64_t n, Outside rule)
{
    if (u >= 0 && u < n) return u;
    switch (rule) {
    case Outside::Replicate:
        return u < 0 ? 0 : n - 1;
    case Outside::Reflect:
        return std::clamp<int64_t>(u < 0 ? -u - 1 : 2 * n - 1 - u, 0, n - 1);
    case Outside::Reflect101:
        return std::clamp<int64_t>(u < 0 ? -u : 2 * n - 2 - u, 0, n - 1);
    default:
        return -1;
    }
}

// Signed S / T rounded half to even (T > 0), from the floor quotient.
inline int64_t divHalfEven(int64_t s, int64_t t)
{
    int64_t q = s / t;
    int64_t r = s - q * t;
    if (r < 0) q -= 1, r += t;
    return q + ((2 * r > t || (2 * r == t && (q & 1))) ? 1 : 0);
}

template <class P>
inline P lowBits(uint32_t v)
{
    return static_cast<P>(static_cast<std::make_unsigned_t<P>>(v));
}

// S / T of a renormalised border pixel (a sum pattern S of 32 or 64 bits);
// 0 when no weight stayed inside.
template <class P, class S>
inline P renormalised(S s, uint32_t t, Ratio ratio, bool borderRow)
{
    using Signed = std::make_signed_t<S>;
    if (t == 0) return 0;
    switch (ratio) {
    case Ratio::Trunc:
        return lowBits<P>(static_cast<uint32_t>(s / t));
    case Ratio::HalfUpRows:
        return lowBits<P>(static_cast<uint32_t>(borderRow ? (s + t / 2) / t : s / t));
    case Ratio::TruncSigned:
        return lowBits<P>(static_cast<uint32_t>(static_cast<Signed>(s) / static_cast<Signed>(t)));
    case Ratio::HalfEvenSigned:
        return lowBits<P>(static_cast<uint32_t>(divHalfEven(static_cast<Signed>(s), t)));
    case Ratio::HalfEven:
        return lowBits<P>(static_cast<uint32_t>(divHalfEven(static_cast<int64_t>(static_cast<uint32_t>(s)), t)));
    }
    return 0;
}

// ---- Finishers: interior sum to pixel ---------------------------------------
// Sums arrive as 32-bit patterns (64-bit for 32-bit images); the signed
// filters read them as two's complement.

// S >> k (8-bit sums, never negative).
template <int K>
struct Shr {
    static uint8_t apply(uint32_t s) { return static_cast<uint8_t>(s >> K); }
};
// (S + 2^(k-1)) >> k.
template <int K>
struct HalfUp {
    static uint8_t apply(uint32_t s) { return static_cast<uint8_t>((s + (1u << (K - 1))) >> K); }
};
// S / 2^k rounded half to even: half up, minus one exactly at an even tie.
template <int K>
struct HalfEven {
    static uint8_t apply(uint32_t s)
    {
        const uint32_t tie = (s & ((2u << K) - 1)) == (1u << (K - 1)) ? 1u : 0u;
        return static_cast<uint8_t>(((s + (1u << (K - 1))) >> K) - tie);
    }
};
// (S * M + 2^(k-1)) >> k: the box means. 7282 / 2^16, 58254 / 2^19 and
// 41943 / 2^20 give the nearest integer to S/9 and S/25 for every reachable
// sum; 2621 / 2^16 (S/25) and 542 / 2^16 (S/121) do not, and are what the
// filters compute nevertheless.
template <uint32_t M, int K>
struct MulShift {
    static uint8_t apply(uint32_t s) { return static_cast<uint8_t>((s * M + (1u << (K - 1))) >> K); }
};
// The un-normalised box: the sum saturated to 255.
struct Saturate {
    static uint8_t apply(uint32_t s) { return static_cast<uint8_t>(std::min<uint32_t>(s, 255)); }
};
// Nearest integer to S / 121, in double precision as (unsigned)(S / 121.0 +
// 0.5); S / 121 is never a half, so this is exactly (S + 60) / 121.
struct Nearest121 {
    static uint8_t apply(uint32_t s) { return static_cast<uint8_t>(static_cast<unsigned>(s / 121.0 + 0.5)); }
};
// Signed floor shift and half to even of the 16- and 32-bit filters, of a
// 32- or 64-bit sum; the quotient of a sum of weight 256 fits the pixel.
inline int32_t sarSum(uint32_t s, uint32_t n) { return sar32(static_cast<int32_t>(s), n); }
inline int64_t sarSum(uint64_t s, uint32_t n) { return sar64(static_cast<int64_t>(s), n); }
template <class P>
struct FloorShr8 {
    template <class S>
    static P apply(S s)
    {
        return lowBits<P>(static_cast<uint32_t>(sarSum(s, 8)));
    }
};
template <class P>
struct HalfEvenShr8 {
    template <class S>
    static P apply(S s)
    {
        const auto q = sarSum(s, 8);
        const uint32_t r = static_cast<uint32_t>(s & 0xFF);
        return lowBits<P>(static_cast<uint32_t>(q + ((r > 128 || (r == 128 && (q & 1))) ? 1 : 0)));
    }
};

// The same on sums read as unsigned 32-bit values: those of 32-bit images
// whose pixels all lie in 0 .. 2^24 - 1, which reach 2^32 - 256. The
// rounding add stays below 2^32.
template <class P>
struct FloorShr8Unsigned {
    static P apply(uint32_t s) { return lowBits<P>(s >> 8); }
};
template <class P>
struct HalfEvenShr8Unsigned {
    static P apply(uint32_t s) { return lowBits<P>(((s + 128) >> 8) - ((s & 0x1FF) == 0x080 ? 1u : 0u)); }
};

// ---- Scalar row kernels ------------------------------------------------------
// Each starts at element i0 so that a vector loop can hand over to it.

template <class F>
inline typename F::S asSum(typename F::P p)
{
    using S = typename F::S;
    return static_cast<S>(static_cast<std::make_signed_t<S>>(p));
}

// cs[i] = sum over j of k[j] * rows[j][i], i in [i0, n).
template <class F>
inline void verticalFrom(const typename F::P* const* rows, size_t i0, size_t n, typename F::A* cs)
{
    using K = typename F::T;
    using S = typename F::S;
    for (size_t i = i0; i < n; ++i) {
        S s = 0;
        for (int j = 0; j < K::N; ++j) s += static_cast<S>(K::k[j]) * asSum<F>(rows[j][i]);
        cs[i] = static_cast<typename F::A>(s);
    }
}

// Box column sums one row further down: cs[i] += enter[i] - leave[i].
template <class F>
inline void slideFrom(const typename F::P* enter, const typename F::P* leave, size_t i0, size_t n,
                      typename F::A* cs)
{
    using S = typename F::S;
    for (size_t i = i0; i < n; ++i)
        cs[i] = static_cast<typename F::A>(static_cast<S>(cs[i]) + asSum<F>(enter[i]) - asSum<F>(leave[i]));
}

// out[i] = Fin(sum over t of k[t] * cs[i + t]), i in [i0, n): cs points at
// the column sum of the first output's leftmost tap.
template <class F, class Fin>
inline void horizontalFrom(const typename F::A* cs, size_t i0, size_t n, typename F::P* out)
{
    using K = typename F::T;
    using S = typename F::S;
    for (size_t i = i0; i < n; ++i) {
        S s = 0;
        for (int t = 0; t < K::N; ++t) s += static_cast<S>(K::k[t]) * static_cast<S>(cs[i + t]);
        out[i] = Fin::apply(s);
    }
}

// The smallest and the largest of lo, hi and row[i], i in [i0, n).
inline void extremesFrom(const int32_t* row, size_t i0, size_t n, int32_t& lo, int32_t& hi)
{
    int32_t a = lo, b = hi;
    for (size_t i = i0; i < n; ++i) {
        a = std::min(a, row[i]);
        b = std::max(b, row[i]);
    }
    lo = a;
    hi = b;
}

// ---- The plane walk ------------------------------------------------------------

// Where a fused row takes the column sums beyond its ends (w >= 2R + 16,
// so that no mirror is clamped): column i - R before the row maps to column
// before[i] (< 2R) and column w + i after it to column w - 1 - after[i]
// (<= 2R), or, for -1, takes the constant column sum. Without ends (`on`
// false) a fused row writes outputs x0 .. x1-1 only.
template <int R>
struct FusedEnds {
    bool on = false;
    int8_t before[R]{};
    int8_t after[R]{};
    uint16_t constant = 0;
};

// Lane sets that compute whole output rows of a filter at once, without
// storing column sums: fusedRow takes one row's window rows, fusedRows
// `count` consecutive rows whose windows start at `top` (rows one stride
// apart); both write outputs x0 .. x1-1 (x0 >= R, x1 + R <= row length,
// x1 - x0 >= 16), or, with ends, the whole row.
template <class Lanes, class F, class Fin>
concept FusesRows = requires(const typename F::P* const* rows, const typename F::P* top, typename F::P* out,
                             const FusedEnds<F::T::R>& ends) {
    Lanes::template fusedRow<F, Fin>(rows, size_t{}, size_t{}, out, ends);
    Lanes::template fusedRows<F, Fin>(top, size_t{}, size_t{}, size_t{}, size_t{}, out, size_t{}, ends);
};

// The ends of the fused rows of a w-wide image (w >= 2R + 16) under a
// border rule: on for the mapped and constant rules.
template <class F>
inline FusedEnds<F::T::R> fusedEnds(size_t w, const Border& border)
{
    constexpr size_t R = F::T::R;
    FusedEnds<F::T::R> ends;
    if (border.outside == Outside::Skip || border.outside == Outside::Drop) return ends;
    ends.on = true;
    if (border.outside == Outside::Constant)
        ends.constant = static_cast<uint16_t>(asSum<F>(static_cast<typename F::P>(border.value)) * F::T::sum);
    for (size_t i = 0; i < R; ++i) {
        const int64_t before = mapTap(static_cast<int64_t>(i) - static_cast<int64_t>(R), w, border.outside);
        const int64_t after = mapTap(static_cast<int64_t>(w + i), w, border.outside);
        ends.before[i] = static_cast<int8_t>(before);
        ends.after[i] = static_cast<int8_t>(after < 0 ? -1 : static_cast<int64_t>(w) - 1 - after);
    }
    return ends;
}

// Output columns per chunk: the column sums of one chunk and its 2R halo
// columns live on the stack.
inline constexpr size_t kChunk = 1024;

// Filters src (w x h pixels, strides in elements) into dst. Interior pixels
// (whole window inside) are always written; border pixels by the rule, or
// not at all under Outside::Skip. Nothing outside the w x h area of either
// image is read or written, whatever the size.
template <class F, class Fin, class Lanes>
void filterPlane(const typename F::P* src, uint32_t w, uint32_t h, size_t srcStride, typename F::P* dst,
                 size_t dstStride, const Border& border)
{
    using K = typename F::T;
    using P = typename F::P;
    using A = typename F::A;
    using S = typename F::S;
    constexpr size_t R = K::R, N = K::N;
    const bool ring = border.outside != Outside::Skip;
    const bool drop = border.outside == Outside::Drop;
    if (w == 0 || h == 0) return;
    if (!ring && (w <= 2 * R || h <= 2 * R)) return;

    const size_t xBegin = ring ? 0 : R, xEnd = ring ? w : w - R;
    const size_t yBegin = ring ? 0 : R, yEnd = ring ? h : h - R;
    // Outside rows read this row: the constant, or zeros when dropped.
    P fill[kChunk + 2 * R];
    std::fill(std::begin(fill), std::end(fill),
              border.outside == Outside::Constant ? static_cast<P>(border.value) : P{0});
    const S constantColumn =
        border.outside == Outside::Constant ? asSum<F>(static_cast<P>(border.value)) * K::sum : 0;

    // The taps of the border columns (the R first and R last, fewer when
    // the image is narrower) resolved once: mapped column or -1, and the
    // weight that stays inside.
    const size_t rightStart = std::max<size_t>(R, w > R ? w - R : 0);
    int64_t columnTap[2 * R][N];
    uint32_t columnInside[2 * R];
    auto borderColumn = [&](size_t x) { return x < R ? x : R + (x - rightStart); };
    for (size_t x = 0; x < w; x = x + 1 == R && rightStart > R ? rightStart : x + 1) {
        const size_t c = borderColumn(x);
        columnInside[c] = 0;
        for (size_t t = 0; t < N; ++t) {
            columnTap[c][t] = mapTap(static_cast<int64_t>(x + t) - static_cast<int64_t>(R), w, border.outside);
            if (columnTap[c][t] >= 0) columnInside[c] += static_cast<uint32_t>(K::k[t]);
        }
    }

    auto sourceRow = [&](int64_t v, size_t u0) -> const P* {
        v = mapTap(v, h, border.outside);
        return v < 0 ? fill : src + static_cast<size_t>(v) * srcStride + u0;
    };

    // Output row y, columns [cx0, cx1), from its column sums cs (columns
    // from u0 on), which the caller has formed.
    auto outputs = [&](size_t y, size_t cx0, size_t cx1, size_t u0, const A* cs) {
        P* out = dst + y * dstStride;
        const bool borderRow = y < R || y + R >= h;
        // Weight of the rows that lie inside (renormalising rule).
        uint32_t rowsInside = K::sum;
        if (borderRow && drop) {
            rowsInside = 0;
            for (size_t j = 0; j < N; ++j)
                if (y + j >= R && y + j - R < h) rowsInside += static_cast<uint32_t>(K::k[j]);
        }
        auto finish = [&](S s, uint32_t inside) {
            return drop ? renormalised<P>(s, rowsInside * inside, border.ratio, borderRow) : Fin::apply(s);
        };
        auto borderPixel = [&](size_t x) {
            const size_t c = borderColumn(x);
            S s = 0;
            for (size_t t = 0; t < N; ++t) {
                const int64_t u = columnTap[c][t];
                s += static_cast<S>(K::k[t]) * (u >= 0 ? static_cast<S>(cs[static_cast<size_t>(u) - u0]) : constantColumn);
            }
            out[x] = finish(s, columnInside[c]);
        };
        const size_t left = std::min(cx1, std::max(cx0, R));
        const size_t right = std::max(left, std::min(cx1, rightStart));
        for (size_t x = cx0; x < left; ++x) borderPixel(x);
        if (left < right) {
            // The renormalised border rows divide by their own weight; every
            // other row finishes like the interior.
            if (borderRow && drop) {
                for (size_t x = left; x < right; ++x) {
                    S s = 0;
                    for (size_t t = 0; t < N; ++t) s += static_cast<S>(K::k[t]) * static_cast<S>(cs[x - R + t - u0]);
                    out[x] = finish(s, K::sum);
                }
            } else {
                Lanes::template horizontal<F, Fin>(cs + (left - R - u0), right - left, out + left);
            }
        }
        for (size_t x = right; x < cx1; ++x) borderPixel(x);
    };

    A cs[kChunk + 2 * R];
    auto chunkOf = [&](size_t cx0, size_t& cx1, size_t& u0, size_t& span) {
        cx1 = std::min(xEnd, cx0 + kChunk);
        u0 = cx0 > R ? cx0 - R : 0;
        span = std::min<size_t>(w, cx1 + R) - u0;
    };
    auto columnSums = [&](size_t y, size_t u0, size_t span) {
        const P* rows[N];
        for (size_t j = 0; j < N; ++j) rows[j] = sourceRow(static_cast<int64_t>(y + j) - static_cast<int64_t>(R), u0);
        Lanes::template vertical<F>(rows, span, cs);
    };

    // Rows whose window rows all lie in the image (mapped rows count) and
    // that are not renormalised row by row go through the fused kernels
    // (w >= 2R + 16), which form the border columns under the mapped and
    // constant rules themselves; under the renormalising rule they come from
    // the column sums of the first and last 2R columns. The rows between
    // the first R and the last R go at once (interiorFused), their
    // renormalised border columns row by row. wholeRow takes one row (only
    // its border columns when the interior is done); false leaves it to the
    // chunks.
    auto wholeRow = [&](size_t y, bool interiorDone) -> bool {
        if constexpr (FusesRows<Lanes, F, Fin>) {
            const bool borderRow = y < R || y + R >= h;
            if ((borderRow && drop) || w < 2 * R + 16) return false;
            const P* rows[N];
            const P* tail[N];
            for (size_t j = 0; j < N; ++j) {
                const int64_t v = mapTap(static_cast<int64_t>(y + j) - static_cast<int64_t>(R), h, border.outside);
                if (v < 0) return false;
                rows[j] = src + static_cast<size_t>(v) * srcStride;
                tail[j] = rows[j] + (w - 2 * R);
            }
            const auto ends = fusedEnds<F>(w, border);
            if (ring && !ends.on) {
                // Every tap of a border column lies in the first or the
                // last 2R columns (w >= 2R + 16).
                A left[2 * R], right[2 * R];
                verticalFrom<F>(rows, 0, 2 * R, left);
                verticalFrom<F>(tail, 0, 2 * R, right);
                outputs(y, 0, R, 0, left);
                outputs(y, w - R, w, w - 2 * R, right);
            }
            if (!interiorDone)
                Lanes::template fusedRow<F, Fin>(rows, ends.on ? 0 : R, ends.on ? w : w - R, dst + y * dstStride,
                                                 ends);
            return true;
        } else {
            (void)y, (void)interiorDone;
            return false;
        }
    };
    const bool interiorFused = [&] {
        if constexpr (FusesRows<Lanes, F, Fin>) {
            if (w < 2 * R + 16 || h <= 2 * R) return false;
            const auto ends = fusedEnds<F>(w, border);
            Lanes::template fusedRows<F, Fin>(src, srcStride, h - 2 * R, ends.on ? 0 : R, ends.on ? w : w - R,
                                              dst + R * dstStride, dstStride, ends);
            return true;
        } else {
            return false;
        }
    }();

    if constexpr (K::box && !FusesRows<Lanes, F, Fin>) {
        // Down each chunk, sliding its column sums from row to row.
        for (size_t cx0 = xBegin, cx1, u0, span; cx0 < xEnd; cx0 = cx1) {
            chunkOf(cx0, cx1, u0, span);
            columnSums(yBegin, u0, span);
            for (size_t y = yBegin; y < yEnd; ++y) {
                if (y != yBegin) {
                    const int64_t enter = static_cast<int64_t>(y + R), leave = static_cast<int64_t>(y) - R - 1;
                    Lanes::template slide<F>(sourceRow(enter, u0), sourceRow(leave, u0), span, cs);
                }
                outputs(y, cx0, cx1, u0, cs);
            }
        }
    } else {
        // Row by row: the rows of one window stay in cache for the next.
        for (size_t y = yBegin; y < yEnd; ++y) {
            if (interiorFused && y >= R && y + R < h) {
                // Renormalised border columns are left to the row.
                if (drop) wholeRow(y, true);
                continue;
            }
            if (wholeRow(y, false)) continue;
            for (size_t cx0 = xBegin, cx1, u0, span; cx0 < xEnd; cx0 = cx1) {
                chunkOf(cx0, cx1, u0, span);
                columnSums(y, u0, span);
                outputs(y, cx0, cx1, u0, cs);
            }
        }
    }
}

// ---- 3x3 median ----------------------------------------------------------------

// A window p[row][column]; columns sorted descending: p[0] >= p[1] >= p[2].
using Window3 = uint8_t[3][3];

inline void sortColumn(Window3 p, int n)
{
    auto exchange = [&](int a, int b) {
        const uint8_t x = p[a][n], y = p[b][n];
        p[a][n] = std::max(x, y);
        p[b][n] = std::min(x, y);
    };
    exchange(0, 1);
    exchange(0, 2);
    exchange(1, 2);
}

inline uint8_t middleOf(uint8_t a, uint8_t b, uint8_t c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Median of a column-sorted window: the middle of the smallest column
// maximum, the middle column median and the largest column minimum.
inline uint8_t medianOfSorted(const Window3 p)
{
    const uint8_t a = std::min({p[0][0], p[0][1], p[0][2]});
    const uint8_t b = middleOf(p[1][0], p[1][1], p[1][2]);
    const uint8_t c = std::max({p[2][0], p[2][1], p[2][2]});
    return middleOf(a, b, c);
}

// Interior medians of a row in two passes: every column of three rows
// sorted once into maxima, middles and minima, then each output merges
// three neighbouring sorted columns.
inline void sortColumnsFrom(const uint8_t* a, const uint8_t* b, const uint8_t* c, size_t i0, size_t n,
                            uint8_t* __restrict hi, uint8_t* __restrict mid, uint8_t* __restrict lo)
{
    for (size_t i = i0; i < n; ++i) {
        const uint8_t x = a[i], y = b[i], z = c[i];
        const uint8_t top = std::max(x, y), bottom = std::min(x, y), m = std::min(top, z);
        hi[i] = std::max(top, z);
        mid[i] = std::max(bottom, m);
        lo[i] = std::min(bottom, m);
    }
}

// out[i] from the sorted columns i, i+1, i+2.
inline void mergeColumnsFrom(const uint8_t* hi, const uint8_t* mid, const uint8_t* lo, size_t i0, size_t n,
                             uint8_t* __restrict out)
{
    for (size_t i = i0; i < n; ++i)
        out[i] = middleOf(std::min(std::min(hi[i], hi[i + 1]), hi[i + 2]), middleOf(mid[i], mid[i + 1], mid[i + 2]),
                          std::max(std::max(lo[i], lo[i + 1]), lo[i + 2]));
}

// Medians of outputs x0 .. x1-1 of one row (1 <= x0, x1 + 1 <= row length)
// from the rows above and below, in spans whose sorted columns live on the
// stack.
template <class Lanes>
inline void medianRow(const uint8_t* above, const uint8_t* row, const uint8_t* below, size_t x0, size_t x1,
                      uint8_t* out)
{
    constexpr size_t kSpan = 512;
    if constexpr (requires { Lanes::medianRun(above, row, below, x0, x1, out); })
        x0 = Lanes::medianRun(above, row, below, x0, x1, out);
    uint8_t hi[kSpan + 2], mid[kSpan + 2], lo[kSpan + 2];
    for (size_t c0 = x0, c1; c0 < x1; c0 = c1) {
        c1 = std::min(x1, c0 + kSpan);
        const size_t u = c0 - 1;
        Lanes::sortColumns(above + u, row + u, below + u, c1 - c0 + 2, hi, mid, lo);
        Lanes::mergeColumns(hi, mid, lo, c1 - c0, out + c0);
    }
}

// The median of the 3x3 window of (x, y) with outside positions taking the
// clamped pixel (Replicate) or the value (Constant).
inline uint8_t medianWithOutside(const uint8_t* src, uint32_t w, uint32_t h, size_t srcStride, size_t x, size_t y,
                                 Outside rule, uint8_t value)
{
    Window3 p;
    for (int r = 0; r < 3; ++r) {
        const int64_t v = static_cast<int64_t>(y) + r - 1;
        const bool rowInside = v >= 0 && v < h;
        const uint8_t* line = src + static_cast<size_t>(std::clamp<int64_t>(v, 0, h - 1)) * srcStride;
        for (int c = 0; c < 3; ++c) {
            const int64_t u = static_cast<int64_t>(x) + c - 1;
            const bool inside = rowInside && u >= 0 && u < w;
            p[r][c] = (!inside && rule == Outside::Constant) ? value
                                                              : line[static_cast<size_t>(std::clamp<int64_t>(u, 0, w - 1))];
        }
    }
    for (int c = 0; c < 3; ++c) sortColumn(p, c);
    return medianOfSorted(p);
}

// ---- Float box sums --------------------------------------------------------------
// One line of n values summed over the window [i - a, i + b], taps outside
// the line dropped, as a running sum in double whose order of operations is
// fixed: the first window left to right from 0, then per position the
// entering tap is added and the leaving one subtracted (as their difference
// when both exist). The sums of float values stay exact in double while
// the nonzero |values| lie within about 2^29 / N^2 of each other (the exact
// rule is in nrkBoxFilterNxNf32's comment), so a large value leaving the
// window takes no small ones with it. An infinity or NaN would stay in the
// sum after it left (inf - inf is NaN), so rows holding one are summed
// again with those values as 0 and their kinds in a map (below). L is the
// lane set of the sums (one double, or a block of columns that all take the
// same steps); in(i) reads position i as L::V, put(i, s) takes the sum of
// position i.

struct DoubleLane {
    using V = double;
    static V zero() { return 0.0; }
    static V add(V x, V y) { return x + y; }
    static V sub(V x, V y) { return x - y; }
};

// Positions [i0, i1) of a line of n from the running sum s of position
// i0 - 1; returns the sum of position i1 - 1.
template <class L, class Get, class Put>
inline typename L::V runningSumSpan(size_t i0, size_t i1, typename L::V s, size_t n, size_t a, size_t b, Get in,
                                    Put put)
{
    for (size_t i = i0; i < i1; ++i) {
        const bool enters = i + b <= n - 1, leaves = i >= a + 1;
        if (enters && leaves)
            s = L::add(s, L::sub(in(i + b), in(i - a - 1)));
        else if (enters)
            s = L::add(s, in(i + b));
        else if (leaves)
            s = L::sub(s, in(i - a - 1));
        put(i, s);
    }
    return s;
}

// The sum of the first window, [0, b] inside the line.
template <class L, class Get>
inline typename L::V firstWindow(size_t n, size_t b, Get in)
{
    typename L::V s = L::zero();
    for (size_t i = 0; i <= b && i < n; ++i) s = L::add(s, in(i));
    return s;
}

template <class L, class Get, class Put>
inline void runningSum(size_t n, size_t a, size_t b, Get in, Put put)
{
    const typename L::V s = firstWindow<L>(n, b, in);
    put(0, s);
    runningSumSpan<L>(1, n, s, n, a, b, in, put);
}

// Horizontal pass of positions [0, i1) of one row into tmp (doubles).
inline void boxFloatRowHead(const float* src, size_t w, size_t a, size_t b, size_t i1, double* tmp)
{
    auto in = [&](size_t i) { return static_cast<double>(src[i]); };
    auto put = [&](size_t i, double s) { tmp[i] = s; };
    const double s = firstWindow<DoubleLane>(w, b, in);
    put(0, s);
    runningSumSpan<DoubleLane>(1, i1, s, w, a, b, in, put);
}

// Positions [i0, w) of one row, i0 >= 1, from the sum in tmp[i0 - 1].
inline void boxFloatRowTail(const float* src, size_t w, size_t a, size_t b, size_t i0, double* tmp)
{
    runningSumSpan<DoubleLane>(
        i0, w, tmp[i0 - 1], w, a, b, [&](size_t i) { return static_cast<double>(src[i]); },
        [&](size_t i, double s) { tmp[i] = s; });
}

// The kinds of value the finite running sums leave out, as bits of a map.
enum NonFinite : uint8_t { kPlusInf = 1, kMinusInf = 2, kNaN = 4 };

inline uint8_t nonFiniteKind(float v)
{
    return std::isnan(v) ? kNaN : std::isinf(v) ? (v > 0 ? kPlusInf : kMinusInf) : 0;
}

// Horizontal pass of a row holding an infinity or NaN: those values count
// as 0 in the sums (the same steps as a row with 0 there) and their kinds
// go to kinds[0 .. w-1].
inline void boxFloatRowFinitePart(const float* src, size_t w, size_t a, size_t b, double* tmp, uint8_t* kinds)
{
    for (size_t i = 0; i < w; ++i) kinds[i] = nonFiniteKind(src[i]);
    runningSum<DoubleLane>(
        w, a, b, [&](size_t i) { return kinds[i] ? 0.0 : static_cast<double>(src[i]); },
        [&](size_t i, double s) { tmp[i] = s; });
}

// The OR of the kinds over each window [i - a, i + b] of a line of n
// (clipped to the line), from the last position that held each kind. In
// place: kind(j) is read, once, before put(i, m) writes any i <= j.
template <class Kind, class Put>
inline void windowKinds(size_t n, size_t a, size_t b, Kind kind, Put put)
{
    size_t seen[3] = {0, 0, 0}; // 1 + the last position holding bit k, 0 for none
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        for (const size_t end = std::min(n - 1, i + b); next <= end; ++next) {
            const uint8_t k = kind(next);
            for (int bit = 0; bit < 3; ++bit)
                if (k >> bit & 1) seen[bit] = next + 1;
        }
        uint8_t m = 0;
        for (int bit = 0; bit < 3; ++bit)
            if (seen[bit] != 0 && seen[bit] - 1 + a >= i) m = static_cast<uint8_t>(m | 1 << bit);
        put(i, m);
    }
}

// The mean of a window whose kinds are m (nonzero), as the window's exact
// sum gives it: NaN (the default quiet NaN) for a NaN or both infinities,
// else the infinity.
inline float nonFiniteMean(uint8_t m)
{
    if ((m & kNaN) || m == (kPlusInf | kMinusInf)) return std::numeric_limits<float>::quiet_NaN();
    return m == kPlusInf ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// Vertical pass of one column of tmp (h rows of w sums) into dst: each sum
// divided by nn in double, then rounded to float.
inline void boxFloatColumn(const double* tmp, size_t w, size_t h, size_t x, size_t a, size_t b, double nn,
                           float* dst, size_t dstStride)
{
    runningSum<DoubleLane>(h, a, b, [&](size_t y) { return tmp[y * w + x]; },
                           [&](size_t y, double s) { dst[y * dstStride + x] = static_cast<float>(s / nn); });
}

// A block of C columns taking the same steps, so that the vertical pass
// reads tmp row by row.
template <size_t C>
struct DoubleBlock {
    struct V {
        double v[C];
    };
    static V zero() { return V{}; }
    static V add(V x, const V& y)
    {
        for (size_t c = 0; c < C; ++c) x.v[c] = x.v[c] + y.v[c];
        return x;
    }
    static V sub(V x, const V& y)
    {
        for (size_t c = 0; c < C; ++c) x.v[c] = x.v[c] - y.v[c];
        return x;
    }
    static V load(const double* p)
    {
        V x;
        for (size_t c = 0; c < C; ++c) x.v[c] = p[c];
        return x;
    }
};

// ---- The scalar lane set ------------------------------------------------------------

struct ScalarLanes {
    template <class F>
    static void vertical(const typename F::P* const* rows, size_t n, typename F::A* cs)
    {
        verticalFrom<F>(rows, 0, n, cs);
    }
    template <class F>
    static void slide(const typename F::P* enter, const typename F::P* leave, size_t n, typename F::A* cs)
    {
        slideFrom<F>(enter, leave, 0, n, cs);
    }
    template <class F, class Fin>
    static void horizontal(const typename F::A* cs, size_t n, typename F::P* out)
    {
        horizontalFrom<F, Fin>(cs, 0, n, out);
    }
    static void extremes(const int32_t* row, size_t n, int32_t& lo, int32_t& hi) { extremesFrom(row, 0, n, lo, hi); }
    static void sortColumns(const uint8_t* a, const uint8_t* b, const uint8_t* c, size_t n, uint8_t* hi, uint8_t* mid,
                            uint8_t* lo)
    {
        sortColumnsFrom(a, b, c, 0, n, hi, mid, lo);
    }
    static void mergeColumns(const uint8_t* hi, const uint8_t* mid, const uint8_t* lo, size_t n, uint8_t* out)
    {
        mergeColumnsFrom(hi, mid, lo, 0, n, out);
    }
    static void boxFloatRows(const float* src, size_t srcStep, size_t w, size_t h, size_t a, size_t b, double* tmp)
    {
        for (size_t y = 0; y < h; ++y) boxFloatRowHead(src + y * srcStep, w, a, b, w, tmp + y * w);
    }
    static void boxFloatColumns(const double* tmp, size_t w, size_t h, size_t a, size_t b, double nn, float* dst,
                                size_t dstStride)
    {
        using L = DoubleBlock<16>;
        size_t x = 0;
        for (; x + 16 <= w; x += 16)
            runningSum<L>(h, a, b, [&](size_t y) { return L::load(tmp + y * w + x); },
                          [&](size_t y, const L::V& s) {
                              for (size_t c = 0; c < 16; ++c)
                                  dst[y * dstStride + x + c] = static_cast<float>(s.v[c] / nn);
                          });
        for (; x < w; ++x) boxFloatColumn(tmp, w, h, x, a, b, nn, dst, dstStride);
    }
};

} // namespace nrk::smooth
