// The smoothing family: Gaussian, box and 3x3 median filters. Each table
// function's body is written once here over a lane set; the C member runs it
// on the scalar kernels (cpu/norlakSmoothC.cpp), the NEON member on the NEON
// kernels (tamsa/norlakBlurV.cpp, tamsa/norlakSmoothV.cpp), so the two
// differ only in their row kernels and give the same pixels.
//
// Implementations of other families call some members directly, without
// the entry layer; their declarations come from the function lists
// (common/norlakRemoteApi.h) and are listed here with what the callers rely
// on:
//   nrkFilterGaussian5x5u8_v2V (pyramids): writes w x h pixels of dst, the
//     border renormalised when blurBorder is 1; reads only w x h of src.
//   nrkBoxFilterNxNf32V (corner scores): dst may be src with equal strides;
//     writes nothing (and logs) when its scratch image cannot be had.
// The window helpers of the NEON median and the orphan 11x11 mean are
// declared below.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"
#include "cpu/norlakSmoothRows.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

// Border weights of the 5x5 and 11x11 Gaussians, row-major: the binomial
// products k(a) * k(b), summing to 256 and 2^20. The walk forms every
// border sum from the separable kernel, which gives exactly these weights.
inline constexpr std::array<int32_t, 25> knl5x5 = nrk::smooth::outerWeights<nrk::smooth::Gauss5>();
inline constexpr std::array<int32_t, 121> knl11x11 = nrk::smooth::outerWeights<nrk::smooth::Gauss11>();

// Global functions of the NEON modules, visible outside the library.
extern "C" {
// Sorts columns start .. end of a 3x3 window (rows of 3 bytes) in place,
// each into descending order.
NRK_INTERNAL_API void sortColumeWiseInWindow3x3V(uint8_t (*p)[3], int32_t start, int32_t end);
// The median of the nine values of a column-sorted window.
NRK_INTERNAL_API uint8_t findMedianInSortedWindow3x3V(uint8_t (*p)[3]);
// 11x11 mean with outside pixels as 0, rounded to the nearest integer in
// double precision; no table holds it. Writes nothing for w or h up to 5.
NRK_INTERNAL_API void nrkBoxFilter11x11u8V2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* dst, uint32_t dstStride);
}

namespace nrk::smooth {

using G3u8 = Form<Gauss3, uint8_t, uint16_t>;
using G5u8 = Form<Gauss5, uint8_t, uint16_t>;
using G11u8 = Form<Gauss11, uint8_t, uint32_t>;
using G5s16 = Form<Gauss5, int16_t, uint32_t>;
using G5s32 = Form<Gauss5, int32_t, uint64_t>;
using G5s32Narrow = Form<Gauss5, int32_t, uint32_t>;
using B3u8 = Form<Box3, uint8_t, uint16_t>;
using B5u8 = Form<Box5, uint8_t, uint16_t>;
using B11u8 = Form<Box11, uint8_t, uint16_t>;

// blurBorder of the first Gaussian versions: 1 renormalises the border,
// anything else leaves it unwritten.
inline Border blurBorder(int flag, Ratio ratio) { return {flag == 1 ? Outside::Drop : Outside::Skip, ratio, 0}; }

// A border type of the later versions: 0 leaves the border unwritten, 1 to
// 4 are the constant and mapped rules, ZERO_PADDING renormalises where the
// filter has that rule (zeroPadding), and any other value writes no border.
inline Border borderOf(nrkBorderType type, int32_t value, bool zeroPadding, Ratio ratio)
{
    switch (type) {
    case NORLAK_BORDER_CONSTANT:
        return {Outside::Constant, ratio, value};
    case NORLAK_BORDER_REPLICATE:
        return {Outside::Replicate, ratio, value};
    case NORLAK_BORDER_REFLECT:
        return {Outside::Reflect, ratio, value};
    case NORLAK_BORDER_REFLECT_V2:
        return {Outside::Reflect101, ratio, value};
    case NORLAK_BORDER_ZERO_PADDING:
        return {zeroPadding ? Outside::Drop : Outside::Skip, ratio, value};
    default:
        return {Outside::Skip, ratio, value};
    }
}

// Element strides of the 16- and 32-bit images: the byte stride rounded down.
template <class P>
inline size_t elements(uint32_t strideBytes)
{
    return strideBytes / sizeof(P);
}

template <class Lanes>
struct Members {
    // ---- Gaussian filters ----
    // First versions: blurBorder 1 renormalises the border (ratio), others
    // leave it. Strides are bytes, whole elements for 16- and 32-bit images.
    template <class F, class Fin>
    static void firstVersion(const typename F::P* src, uint32_t w, uint32_t h, uint32_t srcStride,
                             typename F::P* dst, uint32_t dstStride, int flag, Ratio ratio)
    {
        using P = typename F::P;
        filterPlane<F, Fin, Lanes>(src, w, h, elements<P>(srcStride), dst, elements<P>(dstStride),
                                   blurBorder(flag, ratio));
    }
    // Later versions: a border type, ZERO_PADDING renormalising with ratio.
    // The 3x3 form truncates the in-image taps over their weight; the 5x5
    // form rounds its border rows half up and the border columns of the
    // rows between them down, as it always has; the half-to-even twins take
    // the rule of their half-up twins; the 16- and 32-bit forms round S / T
    // half to even like every other output of theirs.
    template <class F, class Fin>
    static nrkStatus laterVersion(const typename F::P* src, uint32_t w, uint32_t h, uint32_t srcStride,
                                  typename F::P* dst, uint32_t dstStride, nrkBorderType type, typename F::P value,
                                  Ratio ratio)
    {
        using P = typename F::P;
        filterPlane<F, Fin, Lanes>(src, w, h, elements<P>(srcStride), dst, elements<P>(dstStride),
                                   borderOf(type, value, true, ratio));
        return NORLAK_SUCCESS;
    }
    // The 16- and 32-bit later versions take int sizes and strides.
    template <class P>
    static nrkStatus signedLaterVersion(const P* src, int w, int h, int srcStride, P* dst, int dstStride,
                                        nrkBorderType type, P value)
    {
        if (w <= 0 || h <= 0) return NORLAK_SUCCESS;
        const uint32_t uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h);
        if constexpr (sizeof(P) == 4) {
            gaussian5x5s32<true>(src, uw, uh, elements<P>(static_cast<uint32_t>(srcStride)), dst,
                                 elements<P>(static_cast<uint32_t>(dstStride)),
                                 borderOf(type, value, true, Ratio::HalfEvenSigned));
            return NORLAK_SUCCESS;
        } else {
            return laterVersion<G5s16, HalfEvenShr8<P>>(src, uw, uh, static_cast<uint32_t>(srcStride), dst,
                                                        static_cast<uint32_t>(dstStride), type, value,
                                                        Ratio::HalfEvenSigned);
        }
    }
    // The 32-bit first version: the floor shift, borders truncated.
    static void gaussian5x5s32v2(const int32_t* src, uint32_t w, uint32_t h, uint32_t srcStride, int32_t* dst,
                                 uint32_t dstStride, int flag)
    {
        gaussian5x5s32<false>(src, w, h, elements<int32_t>(srcStride), dst, elements<int32_t>(dstStride),
                              blurBorder(flag, Ratio::TruncSigned));
    }
    // 32-bit images: a window sum (weight 256) leaves 32 bits only for
    // pixels far from 0, so one pass over the image (and the constant)
    // decides the width of the sums. Within -2^23 .. 2^23 - 1 every sum fits
    // int32; within 0 .. 2^24 - 1 (8-bit data in Q16, say) it fits uint32
    // and is read unsigned, by the unsigned finisher and ratio; otherwise
    // the sums take 64 bits. Each width is exact, so all give the same
    // pixels. HalfEven: the later versions' rounding (else the floor); the
    // border's ratio is the signed one of that rounding.
    template <bool HalfEven>
    static void gaussian5x5s32(const int32_t* src, uint32_t w, uint32_t h, size_t srcStep, int32_t* dst,
                               size_t dstStep, Border border)
    {
        using Signed = std::conditional_t<HalfEven, HalfEvenShr8<int32_t>, FloorShr8<int32_t>>;
        using Unsigned = std::conditional_t<HalfEven, HalfEvenShr8Unsigned<int32_t>, FloorShr8Unsigned<int32_t>>;
        int32_t lo = border.outside == Outside::Constant ? border.value : 0;
        int32_t hi = lo;
        if (border.outside != Outside::Constant && w > 0 && h > 0) lo = hi = src[0];
        // Neither 32-bit reading holds once the pixels span both ends.
        auto wide = [&] { return (lo < -(1 << 23) || hi >= (1 << 23)) && (lo < 0 || hi >= (1 << 24)); };
        for (size_t y = 0; y < h && !wide(); ++y) Lanes::extremes(src + y * srcStep, w, lo, hi);
        if (lo >= -(1 << 23) && hi < (1 << 23)) {
            filterPlane<G5s32Narrow, Signed, Lanes>(src, w, h, srcStep, dst, dstStep, border);
        } else if (!wide()) {
            border.ratio = HalfEven ? Ratio::HalfEven : Ratio::Trunc;
            filterPlane<G5s32Narrow, Unsigned, Lanes>(src, w, h, srcStep, dst, dstStep, border);
        } else {
            filterPlane<G5s32, Signed, Lanes>(src, w, h, srcStep, dst, dstStep, border);
        }
    }
    // Replicate and constant borders truncate like the interior; every other
    // type, UNDEFINED included, renormalises.
    static nrkStatus gaussian3x3v3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                                   uint32_t dstStride, nrkBorderType type, uint8_t value)
    {
        Border b{Outside::Drop, Ratio::Trunc, value};
        if (type == NORLAK_BORDER_REPLICATE) b.outside = Outside::Replicate;
        if (type == NORLAK_BORDER_CONSTANT) b.outside = Outside::Constant;
        filterPlane<G3u8, Shr<4>, Lanes>(src, w, h, srcStride, dst, dstStride, b);
        return NORLAK_SUCCESS;
    }

    // ---- Box filters ----
    // Without a border argument, outside pixels count as 0 and the divisor
    // stays the full window.
    template <class F, class Fin>
    static void boxZeroOutside(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                               uint32_t dstStride)
    {
        filterPlane<F, Fin, Lanes>(src, w, h, srcStride, dst, dstStride, {Outside::Constant, Ratio::Trunc, 0});
    }
    // UNDEFINED here means outside pixels count as 0; types beyond
    // REPLICATE write no border.
    static nrkStatus box3x3v2(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                              uint32_t dstStride, nrkBorderType type, uint8_t value)
    {
        Border b = borderOf(type, value, false, Ratio::Trunc);
        if (type == NORLAK_BORDER_UNDEFINED) b = {Outside::Constant, Ratio::Trunc, 0};
        if (static_cast<uint32_t>(type) > NORLAK_BORDER_REPLICATE) b.outside = Outside::Skip;
        filterPlane<B3u8, MulShift<7282, 16>, Lanes>(src, w, h, srcStride, dst, dstStride, b);
        return NORLAK_SUCCESS;
    }
    template <class F, class Normalised>
    static nrkStatus boxNormalisable(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                                     uint32_t dstStride, bool normalize, nrkBorderType type, uint8_t value)
    {
        const Border b = borderOf(type, value, false, Ratio::Trunc);
        if (normalize)
            filterPlane<F, Normalised, Lanes>(src, w, h, srcStride, dst, dstStride, b);
        else
            filterPlane<F, Saturate, Lanes>(src, w, h, srcStride, dst, dstStride, b);
        return NORLAK_SUCCESS;
    }

    // ---- 3x3 median ----
    // Interior rows through the row kernel; with a border rule (Replicate or
    // Constant; any other leaves the border) rows 0 and h-1 too, their
    // outside row being the edge row or a row of the value, and the
    // remaining border pixels (columns 0 and w-1, every pixel of images
    // under 3 wide or high) one by one.
    static void median3x3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                          uint32_t dstStride, Outside rule, uint8_t value)
    {
        const bool border = rule == Outside::Replicate || rule == Outside::Constant;
        auto line = [&](size_t y) { return src + y * srcStride; };
        auto pixel = [&](size_t x, size_t y) {
            dst[y * dstStride + x] = medianWithOutside(src, w, h, srcStride, x, y, rule, value);
        };
        if (w < 3 || h < 3) {
            if (border)
                for (size_t y = 0; y < h; ++y)
                    for (size_t x = 0; x < w; ++x) pixel(x, y);
            return;
        }
        // Columns 0 and w-1 of a row between the first and the last: two
        // in-image columns and the outside one (the edge column again, or
        // the value); done with the row, while its source rows are cached.
        auto edges = [&](size_t y) {
            for (auto [x, inner] : {std::pair<size_t, size_t>{0, 1}, {size_t{w} - 1, size_t{w} - 2}}) {
                Window3 p;
                for (int r = 0; r < 3; ++r) {
                    const uint8_t* l = line(y + r - 1);
                    p[r][0] = l[x];
                    p[r][1] = l[inner];
                    p[r][2] = rule == Outside::Replicate ? l[x] : value;
                }
                for (int c = 0; c < 3; ++c) sortColumn(p, c);
                dst[y * dstStride + x] = medianOfSorted(p);
            }
        };
        for (size_t y = 1; y + 1 < h; ++y) {
            medianRow<Lanes>(line(y - 1), line(y), line(y + 1), 1, w - 1, dst + y * dstStride);
            if (border) edges(y);
        }
        if (!border) return;
        // Rows 0 and h-1 between their corners, in spans beside a span of
        // the value when the outside row is constant.
        constexpr size_t kSpan = 512;
        uint8_t fill[kSpan + 2];
        std::fill(std::begin(fill), std::end(fill), value);
        for (size_t y : {size_t{0}, size_t{h} - 1}) {
            const size_t inner = y == 0 ? 1 : h - 2;
            for (size_t x0 = 1, x1; x0 < w - 1; x0 = x1) {
                x1 = std::min<size_t>(w - 1, x0 + kSpan);
                const size_t o = x0 - 1;
                const uint8_t* outside = rule == Outside::Replicate ? line(y) + o : fill;
                const uint8_t* near = y == 0 ? outside : line(inner) + o;
                const uint8_t* far = y == 0 ? line(inner) + o : outside;
                medianRow<Lanes>(near, line(y) + o, far, 1, x1 - x0 + 1, dst + y * dstStride + o);
            }
            pixel(0, y);
            pixel(w - 1, y);
        }
    }
    static nrkStatus median3x3v3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                                 uint32_t dstStride, nrkBorderType type, uint8_t value)
    {
        const Outside rule = type == NORLAK_BORDER_REPLICATE  ? Outside::Replicate
                             : type == NORLAK_BORDER_CONSTANT ? Outside::Constant
                                                              : Outside::Skip;
        median3x3(src, w, h, srcStride, dst, dstStride, rule, value);
        return NORLAK_SUCCESS;
    }

    // ---- Float box of any size ----
    // The horizontal sums of every row go to a scratch image of doubles
    // first, so dst may be src. Windows larger than the image take the taps
    // that lie inside, like any border window. Each output is its double
    // sum divided by N^2 in double, then rounded to float. A row holding an
    // infinity or NaN ends with a non-finite sum (no finite row's sums leave
    // the double range, and a non-finite sum stays non-finite): it is summed
    // again with those values as 0, their kinds going to a byte map, and
    // the outputs whose windows hold one take the mean its kinds give
    // (nonFiniteMean); every other output is that of the image with 0 in
    // their place. Without a scratch image nothing is written and the
    // failure is logged (the function has no result).
    static void boxNxN(const float* src, uint32_t w, uint32_t h, uint32_t srcStride, uint32_t N,
                       float* dst, uint32_t dstStride)
    {
        if (w == 0 || h == 0 || N == 0) return;
        const size_t a = N / 2, b = N - 1 - a, ss = elements<float>(srcStride), ds = elements<float>(dstStride);
        const double nn = static_cast<double>(N) * static_cast<double>(N);
        const uint64_t pixels = uint64_t{w} * h;
        auto obtain = [&](uint64_t bytes) {
            void* block = obtainScratchAligned(bytes, 16);
            if (!block)
                logFormat(kLogError, kTagLib, "%s: no scratch memory for %llu bytes, nothing written\n", callerEntry(),
                          static_cast<unsigned long long>(bytes));
            return block;
        };
        auto* tmp = static_cast<double*>(obtain(scratchProduct(pixels, sizeof(double))));
        if (!tmp) return;
        Lanes::boxFloatRows(src, ss, w, h, a, b, tmp);
        uint8_t* kinds = nullptr;
        for (size_t y = 0; y < h; ++y) {
            if (std::isfinite(tmp[y * w + w - 1])) continue;
            if (!kinds) {
                kinds = static_cast<uint8_t*>(obtain(pixels));
                if (!kinds) {
                    releaseScratch(tmp);
                    return;
                }
                std::memset(kinds, 0, pixels);
            }
            boxFloatRowFinitePart(src + y * ss, w, a, b, tmp + y * w, kinds + y * w);
        }
        Lanes::boxFloatColumns(tmp, w, h, a, b, nn, dst, ds);
        releaseScratch(tmp);
        if (!kinds) return;
        for (size_t y = 0; y < h; ++y) {
            uint8_t* row = kinds + y * w;
            windowKinds(w, a, b, [&](size_t x) { return row[x]; }, [&](size_t x, uint8_t m) { row[x] = m; });
        }
        for (size_t x = 0; x < w; ++x)
            windowKinds(
                h, a, b, [&](size_t y) { return kinds[y * w + x]; },
                [&](size_t y, uint8_t m) {
                    kinds[y * w + x] = m;
                    if (m) dst[y * ds + x] = nonFiniteMean(m);
                });
        releaseScratch(kinds);
    }
};

} // namespace nrk::smooth
