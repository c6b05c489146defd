// Bilateral filters of 8-bit images: the window filters (disk windows of
// radius 2, 3 and 4 in three versions) and the recursive filter. The
// members are written once here over a lane set L; the portable module
// (cpu/norlakBilateralC.cpp) runs them on scalar rows, the NEON module
// (tamsa/norlakBilateralV.cpp) on NEON rows.
//
// Window filters. Each output pixel is sum / wsum over the taps of the
// disk, sum and wsum single-precision sums in tap order (row-major), the
// weight of a tap the product of a colour weight (by |val - centre|) and a
// space weight (by the tap's place); a tap outside the image counts as a
// pixel of value 0 (weight, no contribution). The quotient plus 0.5 is
// truncated. The border frame (pixels within R of an edge) is computed this
// way, with an exact division, by both kinds. The interior differs by kind:
// - portable: the same formula;
// - NEON: blocks of 8 pixels take the quotient as sum * q with q one
//   Newton-Raphson step from the hardware reciprocal estimate,
//   q = e * FRECPS(wsum, e), e = FRECPE(wsum); the pixels after the last
//   block sum their taps in four interleaved lanes (lane j: taps j, j + 4,
//   ...) and combine them as ((w_last + (L0 + L2)) + (L1 + L3)), then
//   divide exactly.
// So C and NEON may differ by one in the interior, where the quotient plus
// 0.5 lies within a few ulps of an integer.
//
// L provides
//   template <int R> static void interiorRow(const uint8_t* centre, ptrdiff_t stride, uint32_t first,
//                                            uint32_t end, const Weights& wt, uint8_t* out);
//     pixels first .. end - 1 of one interior row (centre points at column 0
//     of the source row, out at column 0 of the destination row);
//   the rows of the recursive filter (see Recursive below).
#pragma once

#include <norlak/norlak.h>

#include "common/norlakArith.h"
#include "common/norlakMem.h"
#include "common/norlakRuntime.h"
#include "common/norlakScratch.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nrk::bilateral {

// ---- Tap sets --------------------------------------------------------------------
// Offsets (dy, dx) with dy^2 + dx^2 <= R^2, dy ascending, then dx ascending.
constexpr int tapCount(int r)
{
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) n += dy * dy + dx * dx <= r * r;
    return n;
}

template <int R>
struct Taps {
    static constexpr int N = tapCount(R);
    std::array<int8_t, N> dy{}, dx{};
    std::array<int32_t, N> rad{}; // dy^2 + dx^2
    constexpr Taps()
    {
        int k = 0;
        for (int y = -R; y <= R; ++y)
            for (int x = -R; x <= R; ++x)
                if (y * y + x * x <= R * R) {
                    dy[k] = static_cast<int8_t>(y);
                    dx[k] = static_cast<int8_t>(x);
                    rad[k] = y * y + x * x;
                    ++k;
                }
    }
};
template <int R>
inline constexpr Taps<R> taps{};

static_assert(Taps<2>::N == 13 && Taps<3>::N == 29 && Taps<4>::N == 49);

// Byte offsets of the taps from the centre pixel for one source stride.
template <int R>
struct Offsets {
    std::array<ptrdiff_t, Taps<R>::N> at;
    explicit Offsets(ptrdiff_t stride)
    {
        for (int k = 0; k < Taps<R>::N; ++k) at[k] = taps<R>.dy[k] * stride + taps<R>.dx[k];
    }
};

// ---- Weights -----------------------------------------------------------------------
// Fixed tables (exp rounded to 6 decimals): colour sigma 50, space sigma
// 1, 1.5 and 2 in tap order. Defined in the portable module.
extern const float colorWeight[256];
extern const float spaceWeight55[13];
extern const float spaceWeight77[29];
extern const float spaceWeight99[49];

struct Weights {
    const float* color; // 256 entries, by |val - centre|
    const float* space; // N entries, tap order
};

template <int R>
constexpr float defaultSigmaSpace()
{
    return R == 2 ? 1.0f : R == 3 ? 1.5f : 2.0f;
}

template <int R>
inline Weights fixedWeights()
{
    if constexpr (R == 2)
        return {colorWeight, spaceWeight55};
    else if constexpr (R == 3)
        return {colorWeight, spaceWeight77};
    else
        return {colorWeight, spaceWeight99};
}

// Exact float comparison with the defaults, as the tables were made for.
template <int R>
inline bool defaultSigmas(float sigmaColor, float sigmaSpace)
{
    return sigmaColor == 50.0f && sigmaSpace == defaultSigmaSpace<R>();
}

// Weights for other sigmas, from the fast exponential: colour
// nrkExp(d^2 * c), space nrkExp(rad * s), c = -0.5 / sigmaColor^2 and
// s = -0.5 / sigmaSpace^2 in single precision. A sigma so small that c or
// s is not finite (its square underflows) would make 0 * infinity of the
// centre weight: build() refuses it.
template <int R>
struct CallWeights {
    std::array<float, 256> color;
    std::array<float, Taps<R>::N> space;
    bool build(float sigmaColor, float sigmaSpace)
    {
        const float c = -0.5f / (sigmaColor * sigmaColor);
        const float s = -0.5f / (sigmaSpace * sigmaSpace);
        if (!std::isfinite(c) || !std::isfinite(s)) return false;
        for (int d = 0; d < 256; ++d) color[d] = nrkExp(static_cast<float>(d * d) * c);
        for (int k = 0; k < Taps<R>::N; ++k) space[k] = nrkExp(static_cast<float>(taps<R>.rad[k]) * s);
        return true;
    }
    Weights weights() const { return {color.data(), space.data()}; }
};

// ---- One pixel ---------------------------------------------------------------------
// The quotient lies in [0, 255] (within rounding), so this is rounding half
// up; the low 8 bits are kept as the hardware conversion leaves them.
inline uint8_t quotientRounded(float sum, float wsum)
{
    return static_cast<uint8_t>(cvtF32ToU32(sum / wsum + 0.5f));
}

// A pixel whose taps all lie inside: sums in tap order, exact division.
template <int R>
inline uint8_t innerPixel(const uint8_t* c, const Offsets<R>& ofs, const Weights& wt)
{
    const int v0 = *c;
    float sum = 0.0f, wsum = 0.0f;
    for (int k = 0; k < Taps<R>::N; ++k) {
        const int v = c[ofs.at[k]];
        const float wk = wt.color[v > v0 ? v - v0 : v0 - v] * wt.space[k];
        sum = sum + static_cast<float>(v) * wk;
        wsum = wsum + wk;
    }
    return quotientRounded(sum, wsum);
}

// Any pixel: taps outside the image add Ts[k] * Tc[centre] to wsum only.
template <int R>
inline uint8_t anyPixel(const uint8_t* src, uint32_t w, uint32_t h, size_t stride, uint32_t x, uint32_t y,
                        const Weights& wt)
{
    const uint8_t* c = src + y * stride + x;
    const int v0 = *c;
    float sum = 0.0f, wsum = 0.0f;
    for (int k = 0; k < Taps<R>::N; ++k) {
        const int64_t yy = int64_t{y} + taps<R>.dy[k], xx = int64_t{x} + taps<R>.dx[k];
        if (yy < 0 || yy >= h || xx < 0 || xx >= w) {
            wsum = wsum + wt.space[k] * wt.color[v0];
            continue;
        }
        const int v = src[static_cast<size_t>(yy) * stride + static_cast<size_t>(xx)];
        const float wk = wt.color[v > v0 ? v - v0 : v0 - v] * wt.space[k];
        sum = sum + static_cast<float>(v) * wk;
        wsum = wsum + wk;
    }
    return quotientRounded(sum, wsum);
}

// ---- Recursive filter ----------------------------------------------------------------
// Range weight by |difference|: nrkExp(-d / (sigmaColor * 255)), and the
// coefficient of a pass nrkExp(-1.4142 / (length * sigmaSpace)). Every step
// of a pass is p = (1 - a) * input + a * p with a = alpha * range[d], d taken
// between source pixels. L provides, each over n elements:
//   rowCoefficients(S, n, alpha, range, a): a[x] = alpha * range[|S[x+1] - S[x]|], x < n - 1;
//   verticalCausal(S, Sabove, n, alpha, range, X, Yabove, Y);
//   verticalAnti(S, Sbelow, n, alpha, range, X, P, Q, Y): Q = step from P, Y = (Q + Y) * 0.5;
//   average(Y, P, n): Y = (Y + P) * 0.5;
//   output(Y, n, D): D = trunc(Y + 0.5).
struct Recursive {
    std::array<float, 256> range;
    float alphaRow, alphaColumn;
    Recursive(uint32_t w, uint32_t h, float sigmaColor, float sigmaSpace)
    {
        const float inv = 1.0f / (sigmaColor * 255.0f);
        for (int d = 0; d < 256; ++d) range[d] = nrkExp(static_cast<float>(-d) * inv);
        alphaRow = nrkExp(-1.4142f / (static_cast<float>(w) * sigmaSpace));
        alphaColumn = nrkExp(-1.4142f / (static_cast<float>(h) * sigmaSpace));
    }
};

inline float absDiffWeight(float alpha, const float* range, uint8_t a, uint8_t b)
{
    return alpha * range[a > b ? a - b : b - a];
}
inline float step(float a, float input, float previous) { return (1.0f - a) * input + a * previous; }

// One row of the horizontal pass, given the coefficients of its pairs.
inline void horizontalRow(const uint8_t* S, uint32_t w, const float* coef, float* X)
{
    float p = static_cast<float>(S[0]);
    X[0] = p;
    for (uint32_t x = 1; x < w; ++x) {
        p = step(coef[x - 1], static_cast<float>(S[x]), p);
        X[x] = p;
    }
    X[w - 1] = (static_cast<float>(S[w - 1]) + X[w - 1]) * 0.5f;
    float q = static_cast<float>(S[w - 1]);
    for (uint32_t x = w - 1; x-- > 0;) {
        q = step(coef[x], static_cast<float>(S[x]), q);
        X[x] = (q + X[x]) * 0.5f;
    }
}

// ---- Members -------------------------------------------------------------------------
template <class L>
struct Members {
    // The interior through the lane set, the border frame pixel by pixel.
    template <int R>
    static void filter(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstStride, const Weights& wt, bool border)
    {
        const bool interior = w > 2 * R && h > 2 * R;
        if (interior)
            for (size_t y = R; y < h - R; ++y)
                L::template interiorRow<R>(src + y * srcStride, srcStride, R, w - R, wt, dst + y * dstStride);
        if (!border) return;
        for (size_t y = 0; y < h; ++y) {
            uint8_t* out = dst + y * dstStride;
            const bool frameRow = !interior || y < R || y >= h - R;
            const uint32_t gapFrom = frameRow ? w : R, gapTo = frameRow ? w : w - R;
            for (uint32_t x = 0; x < w; ++x) {
                if (x == gapFrom) x = gapTo;
                if (x < w) out[x] = anyPixel<R>(src, w, h, srcStride, x, static_cast<uint32_t>(y), wt);
            }
        }
    }

    template <int R>
    static void v1(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, uint32_t dstStride)
    {
        filter<R>(src, w, h, srcStride, dst, dstStride, fixedWeights<R>(), true);
    }

    // Default sigmas go to the first version (the call given, which is the
    // public entry or the portable member); the rows of dst must not overlap,
    // which the entries of versions 2 and 3 do not ask.
    template <int R, class First>
    static nrkStatus v2(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                        uint32_t dstStride, float sigmaColor, float sigmaSpace, First first)
    {
        if (dstStride < w) return NORLAK_EBADPARAM;
        if (defaultSigmas<R>(sigmaColor, sigmaSpace)) {
            first(src, w, h, srcStride, dst, dstStride);
            return NORLAK_SUCCESS;
        }
        CallWeights<R> call;
        if (!call.build(sigmaColor, sigmaSpace)) return NORLAK_EBADPARAM;
        filter<R>(src, w, h, srcStride, dst, dstStride, call.weights(), true);
        return NORLAK_SUCCESS;
    }

    template <int R>
    static nrkStatus v3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                        uint32_t dstStride, float sigmaColor, float sigmaSpace, int blurBorder)
    {
        if (dstStride < w) return NORLAK_EBADPARAM;
        if (defaultSigmas<R>(sigmaColor, sigmaSpace)) {
            filter<R>(src, w, h, srcStride, dst, dstStride, fixedWeights<R>(), blurBorder != 0);
            return NORLAK_SUCCESS;
        }
        CallWeights<R> call;
        if (!call.build(sigmaColor, sigmaSpace)) return NORLAK_EBADPARAM;
        filter<R>(src, w, h, srcStride, dst, dstStride, call.weights(), blurBorder != 0);
        return NORLAK_SUCCESS;
    }

    // Scratch: the horizontal result X and the vertical result Y (w x h
    // floats each, rows packed) and two rows for the anti-causal column
    // pass (which also hold the row coefficients of the horizontal pass).
    // Byte counts are formed in 64 bits: an image whose float copy does
    // not fit a 32-bit request is refused like a request the service
    // refuses (NORLAK_ENORES), with everything obtained released.
    static nrkStatus recursive(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                               uint32_t dstStride, float sigmaColor, float sigmaSpace)
    {
        if (w == 0 || h == 0) return NORLAK_SUCCESS;
        if (dstStride < w) return NORLAK_EBADPARAM;
        const Recursive r(w, h, sigmaColor, sigmaSpace);
        const uint64_t planeBytes = uint64_t{w} * h * sizeof(float), rowsBytes = uint64_t{w} * 2 * sizeof(float);
        auto get = [](uint64_t bytes) { return static_cast<float*>(obtainScratchAligned(bytes, 16)); };
        auto release = [](float* p) { loadRelaxed(nrkReleaseScratchBuffer_)(p); };
        float* X = get(planeBytes);
        if (!X) return NORLAK_ENORES;
        float* Y = get(planeBytes);
        if (!Y) {
            release(X);
            return NORLAK_ENORES;
        }
        float* rows = get(rowsBytes);
        if (!rows) {
            release(X);
            release(Y);
            return NORLAK_ENORES;
        }
        auto S = [&](size_t y) { return src + y * srcStride; };
        auto row = [w](float* plane, size_t y) { return plane + y * w; };

        for (size_t y = 0; y < h; ++y) {
            L::rowCoefficients(S(y), w, r.alphaRow, r.range.data(), rows);
            horizontalRow(S(y), w, rows, row(X, y));
        }
        for (size_t x = 0; x < w; ++x) Y[x] = X[x];
        for (size_t y = 1; y < h; ++y)
            L::verticalCausal(S(y), S(y - 1), w, r.alphaColumn, r.range.data(), row(X, y), row(Y, y - 1), row(Y, y));
        float *Q = rows, *P = rows + w;
        for (size_t x = 0; x < w; ++x) P[x] = X[(h - 1) * size_t{w} + x];
        L::average(row(Y, h - 1), P, w);
        for (size_t y = h - 1; y-- > 0;) {
            L::verticalAnti(S(y), S(y + 1), w, r.alphaColumn, r.range.data(), row(X, y), P, Q, row(Y, y));
            std::swap(P, Q);
        }
        for (size_t y = 0; y < h; ++y) L::output(row(Y, y), w, dst + y * dstStride);

        release(X);
        release(Y);
        release(rows);
        return NORLAK_SUCCESS;
    }
};

// Scalar pieces of the recursive rows, shared by the portable rows and the
// NEON tails.
struct RecursiveScalar {
    static void rowCoefficients(const uint8_t* S, size_t n, float alpha, const float* range, float* a, size_t from = 0)
    {
        for (size_t x = from; x + 1 < n; ++x) a[x] = absDiffWeight(alpha, range, S[x + 1], S[x]);
    }
    static void verticalCausal(const uint8_t* S, const uint8_t* Sa, size_t n, float alpha, const float* range,
                               const float* X, const float* Ya, float* Y, size_t from = 0)
    {
        for (size_t x = from; x < n; ++x) Y[x] = step(absDiffWeight(alpha, range, S[x], Sa[x]), X[x], Ya[x]);
    }
    static void verticalAnti(const uint8_t* S, const uint8_t* Sb, size_t n, float alpha, const float* range,
                             const float* X, const float* P, float* Q, float* Y, size_t from = 0)
    {
        for (size_t x = from; x < n; ++x) {
            Q[x] = step(absDiffWeight(alpha, range, S[x], Sb[x]), X[x], P[x]);
            Y[x] = (Q[x] + Y[x]) * 0.5f;
        }
    }
    static void average(float* Y, const float* P, size_t n, size_t from = 0)
    {
        for (size_t x = from; x < n; ++x) Y[x] = (Y[x] + P[x]) * 0.5f;
    }
    static void output(const float* Y, size_t n, uint8_t* D, size_t from = 0)
    {
        for (size_t x = from; x < n; ++x) D[x] = static_cast<uint8_t>(cvtF32ToU32(Y[x] + 0.5f));
    }
};

} // namespace nrk::bilateral
