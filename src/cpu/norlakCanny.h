// Canny edge detectors of 8-bit images: the 3x3 detectors (smoothing
// through the public 3x3 Gaussian, thresholds relative to the strongest
// gradient, a trace along the edge direction of each strong pixel) and the
// general detector (Sobel 3, 5 or 7, L1 or L2 norm, absolute thresholds,
// 8-connected hysteresis). Written once here over a lane set L: the portable
// module (cpu/norlakCannyC.cpp) runs it on scalar rows, the NEON module
// (tamsa/norlakCannyV.cpp) on NEON rows; both give the same bytes.
//
// L provides
//   static int32_t gradientRow(const GradientRow& r, uint32_t w, int32_t maxmag);
//     columns 2 .. w-3 of one row of the 3x3 detector; returns the new maximum;
//   static void suppress(uint8_t* dir, uint32_t w, uint32_t h, int32_t low, int32_t high, const int32_t* mag);
//     the flags of the suppression (canny_non_max), rows and columns 2 .. size-3;
//   static void magnitudeRow(const G* gx, const G* gy, uint32_t w, nrkNormType norm, Mag* out);
//   static void classifyRow(const ClassifyRowOf<G, Mag>& r, uint32_t w, Stack& stack);
//     for G, Mag = int16_t, uint32_t (kernels 3 and 5), int32_t, uint32_t
//     (7, L1) and int32_t, uint64_t (7, L2);
//   static void sobel7Vertical(const uint8_t* const r[7], int16_t* s, int16_t* d, uint32_t w);
//   static void sobel7Horizontal(const int16_t* s, const int16_t* d, int32_t* gx, int32_t* gy,
//                                int16_t* ox, int16_t* oy, uint32_t w);
//     the 7x7 derivatives of one row in 32 bits (sobel7VerticalScalar, sobel7HorizontalScalar);
//   sobel3, sobel5, sobel7 (the Sobel members of the kind) and threshold (the
//   binary threshold member of the kind) as static member functions.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace nrk::canny {

// ---- 3x3 detector ------------------------------------------------------------------
// dir bytes: a direction code 0 .. 4 in the low bits, then the flags of the
// suppression.
inline constexpr uint8_t kCodeMask = 0x07, kLocalMax = 0x10, kAboveLow = 0x20, kAboveHigh = 0x40;

// 0: no gradient; 1: mainly horizontal gradient (|dx| > 2|dy|); 2: mainly
// vertical; 3: diagonal with dx and dy of one sign; 4: the other diagonal.
inline uint8_t directionCode(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0) return 0;
    const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ax > 2 * ay) return 1;
    if (ay > 2 * ax) return 2;
    return (dx > 0) == (dy > 0) ? 3 : 4;
}

// One row y of the gradient pass: S1 and S2 the smoothed rows y-1 and y, the
// outputs at column 0 of row y (gradient planes null when not asked).
struct GradientRow {
    const uint8_t* S1;
    const uint8_t* S2;
    int32_t* mag;
    uint8_t* dir;
    int16_t* yx;
    int16_t* yy;
};

// Backward differences of the smoothed image, squared magnitude, code.
inline int32_t gradientsScalar(const GradientRow& r, size_t from, size_t end, int32_t maxmag)
{
    for (size_t x = from; x < end; ++x) {
        const int32_t dx = r.S2[x] - r.S2[x - 1], dy = r.S2[x] - r.S1[x];
        const int32_t m = dx * dx + dy * dy;
        r.mag[x] = m;
        r.dir[x] = directionCode(dx, dy);
        maxmag = std::max(maxmag, m);
        if (r.yx) {
            r.yx[x] = static_cast<int16_t>(dx);
            r.yy[x] = static_cast<int16_t>(dy);
        }
    }
    return maxmag;
}

// Neighbour steps by direction code, in dir (and mag) and in the output.
// Along the gradient (suppression): code 1 left/right, 2 up/down, 3 and 4
// the diagonals. Along the edge (trace): perpendicular to that.
struct Steps {
    ptrdiff_t along[5];    // delta1
    ptrdiff_t across[5];   // delta2
    ptrdiff_t acrossD[5];  // delta2_d
    Steps(uint32_t w, uint32_t dstStride)
    {
        const ptrdiff_t W = w, D = dstStride;
        const ptrdiff_t a[5] = {0, 1, W, W + 1, W - 1}, c[5] = {0, W, 1, W - 1, W + 1},
                        d[5] = {0, D, 1, D - 1, D + 1};
        for (int i = 0; i < 5; ++i) along[i] = a[i], across[i] = c[i], acrossD[i] = d[i];
    }
};

// Flags of one pixel with code c != 0: a local maximum along the gradient
// (ties with the forward neighbour kept, with the backward one dropped),
// and the two thresholds.
inline uint8_t suppressionFlags(const int32_t* mag, size_t i, ptrdiff_t d, int32_t low, int32_t high)
{
    const int32_t m = mag[i];
    uint8_t f = 0;
    if (m >= mag[i + d] && m > mag[i - d]) f |= kLocalMax;
    if (m >= low) f |= kAboveLow;
    if (m >= high) f |= kAboveHigh;
    return f;
}

inline void suppressScalar(uint8_t* dir, uint32_t w, size_t y, size_t from, size_t end, int32_t low, int32_t high,
                           const int32_t* mag, const Steps& steps)
{
    for (size_t x = from; x < end; ++x) {
        const size_t i = y * w + x;
        const uint8_t c = dir[i] & kCodeMask;
        if (c) dir[i] |= suppressionFlags(mag, i, steps.along[c], low, high);
    }
}

// The trace from a strong local maximum s: mark it, then walk both ways
// along its edge direction (the start's step throughout) while the pixels
// are local maxima above the low threshold and not yet marked. Pixels of
// the two-pixel frame of dir are 0, so a walk ends inside the image.
inline void doHighBit(uint8_t* dst, ptrdiff_t s, ptrdiff_t sd, const uint8_t* dir, const Steps& steps)
{
    const uint8_t c = dir[s] & kCodeMask;
    const ptrdiff_t e = steps.across[c], ed = steps.acrossD[c];
    dst[sd] = 255;
    auto qualifies = [&](ptrdiff_t p, ptrdiff_t pd) {
        return p != s && (dir[p] & (kLocalMax | kAboveLow)) == (kLocalMax | kAboveLow) && dst[pd] != 255;
    };
    for (ptrdiff_t p = s + e, pd = sd + ed; qualifies(p, pd); p += e, pd += ed) dst[pd] = 255;
    for (ptrdiff_t p = s - e, pd = sd - ed; qualifies(p, pd); p -= e, pd -= ed) dst[pd] = 255;
}

// The 3x3 [1 2 1] x [1 2 1] / 16 blur (truncated) of source row y + 1 of a
// three-row strip, columns 1 .. w-2, as the 3x3 Gaussian entry computes it.
inline void blurStrip(const uint8_t* strip, uint32_t srcStride, uint32_t w, uint8_t* out)
{
    const uint8_t *a = strip, *b = strip + srcStride, *c = strip + 2 * size_t{srcStride};
    auto col = [&](size_t x) { return a[x] + 2 * b[x] + c[x]; };
    for (size_t x = 1; x + 1 < w; ++x) out[x] = static_cast<uint8_t>((col(x - 1) + 2 * col(x) + col(x + 1)) >> 4);
}

// ---- General detector --------------------------------------------------------------
inline constexpr uint8_t kNonEdge = 0, kPotentialEdge = 128, kEstablishedEdge = 255;
inline constexpr uint32_t kTan22p5 = 13573, kTan67p5 = 79109; // Q15

// Map indices of established pixels still to spread from; each map pixel
// is pushed at most once.
struct Stack {
    size_t* items;
    size_t top;
    void push(size_t i) { items[top++] = i; }
};

// One row y: gradients G (int16, or int32 for the 7x7 kernel), the
// magnitudes Mag of rows y-1, y, y+1 (each with a zero element before column
// 0 and after column w-1), the map row (column 0) and its index in the map.
template <class G, class Mag>
struct ClassifyRowOf {
    const G* gx;
    const G* gy;
    const Mag* above;
    const Mag* cur;
    const Mag* below;
    Mag lo, hi;
    uint8_t* map;
    size_t mapIndex;
};
using ClassifyRow = ClassifyRowOf<int16_t, uint32_t>;

// |gx| + |gy| or gx^2 + gy^2. From int16 gradients both fit 32 bits (L2 up
// to 2^31: unsigned); from the 7x7 kernel's int32 ones (|g| <= 640 * 255)
// L1 fits 32 bits and L2 takes 64.
template <class Mag, class G>
inline Mag magnitudeOf(G gx, G gy, nrkNormType norm)
{
    if constexpr (sizeof(G) == 2) {
        static_assert(sizeof(Mag) == 4);
        const int32_t a = gx, b = gy;
        if (norm == NORLAK_NORM_L2) return static_cast<uint32_t>(a * a) + static_cast<uint32_t>(b * b);
        return static_cast<uint32_t>((a < 0 ? -a : a) + (b < 0 ? -b : b));
    } else {
        const int64_t a = gx, b = gy;
        if (norm == NORLAK_NORM_L2) return static_cast<Mag>(a * a + b * b);
        return static_cast<Mag>((a < 0 ? -a : a) + (b < 0 ? -b : b));
    }
}

template <class G, class Mag>
inline uint8_t classify(const ClassifyRowOf<G, Mag>& r, size_t column)
{
    // Signed: column 0 compares with the border element before the row.
    const ptrdiff_t x = static_cast<ptrdiff_t>(column);
    const Mag m = r.cur[x];
    if (m <= r.lo) return kNonEdge;
    const int32_t gx = r.gx[x], gy = r.gy[x];
    // The tangent products: below 2^32 for int16 gradients, 64 bits for
    // the 7x7 kernel's (|g| * 79109 reaches 2^33.6).
    using P = std::conditional_t<sizeof(G) == 2, uint32_t, uint64_t>;
    const P ax = static_cast<P>(gx < 0 ? -int64_t{gx} : gx), ay = static_cast<P>(gy < 0 ? -int64_t{gy} : gy);
    const P y15 = ay << 15;
    bool keep;
    if (y15 < ax * kTan22p5)
        keep = m > r.cur[x - 1] && m >= r.cur[x + 1];
    else if (y15 > ax * kTan67p5)
        keep = m > r.above[x] && m >= r.below[x];
    else if ((gx ^ gy) < 0) // both non-zero here: the product is negative
        keep = m > r.above[x + 1] && m > r.below[x - 1];
    else
        keep = m > r.above[x - 1] && m > r.below[x + 1];
    if (!keep) return kNonEdge;
    return m > r.hi ? kEstablishedEdge : kPotentialEdge;
}

template <class G, class Mag>
inline void classifyScalar(const ClassifyRowOf<G, Mag>& r, size_t from, size_t end, Stack& stack)
{
    for (size_t x = from; x < end; ++x) {
        const uint8_t v = classify(r, x);
        r.map[x] = v;
        if (v == kEstablishedEdge) stack.push(r.mapIndex + x);
    }
}

template <class G, class Mag>
inline void magnitudeScalar(const G* gx, const G* gy, size_t from, size_t end, nrkNormType norm, Mag* out)
{
    for (size_t x = from; x < end; ++x) out[x] = magnitudeOf<Mag>(gx[x], gy[x], norm);
}

// ---- 7x7 derivatives in 32 bits ------------------------------------------------------
// The 7x7 Sobel of 8-bit input reaches 640 * 255 = 163200, beyond int16, so
// the detector forms it in 32 bits for its own use and saturates only the
// gx and gy outputs (which then equal the 7x7 Sobel filter's). Vertical
// pass of one row: from the 7 source rows around it (replicated at the
// borders), the smoothing s = (1 6 15 20 15 6 1) (at most 64 * 255) and
// the derivative d = (-1 -4 -5 0 5 4 1) top to bottom (|d| <= 10 * 255),
// both exact in int16.
inline void sobel7VerticalScalar(const uint8_t* const r[7], int16_t* s, int16_t* d, size_t from, size_t end)
{
    for (size_t x = from; x < end; ++x) {
        const int32_t c0 = r[0][x], c1 = r[1][x], c2 = r[2][x], c3 = r[3][x], c4 = r[4][x], c5 = r[5][x],
                      c6 = r[6][x];
        s[x] = static_cast<int16_t>(c0 + c6 + 6 * (c1 + c5) + 15 * (c2 + c4) + 20 * c3);
        d[x] = static_cast<int16_t>(c6 - c0 + 4 * (c5 - c1) + 5 * (c4 - c2));
    }
}

inline int16_t saturateToInt16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Horizontal pass: gx = the derivative of s left to right, gy = the
// smoothing of d; s and d hold 3 replicated elements on either side of
// columns 0 .. w-1. ox and oy take them saturated to int16.
inline void sobel7HorizontalScalar(const int16_t* s, const int16_t* d, int32_t* gx, int32_t* gy, int16_t* ox,
                                   int16_t* oy, size_t from, size_t end)
{
    // Signed: the columns near 0 read the border elements before the row.
    for (ptrdiff_t x = static_cast<ptrdiff_t>(from); x < static_cast<ptrdiff_t>(end); ++x) {
        const int32_t a = s[x + 3] - s[x - 3] + 4 * (s[x + 2] - s[x - 2]) + 5 * (s[x + 1] - s[x - 1]);
        const int32_t b = d[x - 3] + d[x + 3] + 6 * (d[x - 2] + d[x + 2]) + 15 * (d[x - 1] + d[x + 1]) + 20 * d[x];
        gx[x] = a;
        gy[x] = b;
        ox[x] = saturateToInt16(a);
        oy[x] = saturateToInt16(b);
    }
}

// ---- Scratch -------------------------------------------------------------------------
// Up to three blocks, released together; a byte count beyond 32 bits is a
// refusal like the service's own.
class Scratch {
  public:
    ~Scratch()
    {
        for (void* p : blocks_)
            if (p) loadRelaxed(nrkReleaseScratchBuffer_)(p);
    }
    template <class T>
    T* aligned(uint64_t bytes)
    {
        return keep<T>(obtainScratchAligned(bytes, 16));
    }
    template <class T>
    T* unaligned(uint64_t bytes)
    {
        return keep<T>(obtainScratch(bytes));
    }

  private:
    template <class T>
    T* keep(void* p)
    {
        blocks_[count_++] = p;
        return static_cast<T*>(p);
    }
    void* blocks_[3] = {};
    int count_ = 0;
};

// ---- Members -------------------------------------------------------------------------
template <class L>
struct Members {
    // The 3x3 detectors; yx and yy are written only when both are given,
    // and then only the w elements of each row (the rest of a padded row,
    // possibly beyond the caller's last row, is not the detector's).
    // Nothing is written when the scratch memory cannot be had (logged).
    static void canny3x3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride,
                         uint8_t* dst, uint32_t dstStride, int16_t* yx, int16_t* yy, uint32_t gradStride, int32_t low,
                         int32_t high)
    {
        Scratch scratch;
        // Three rows: row 0 only lets the strip's destination pointer (one row
        // above a line) lie inside the block; the Gaussian writes only row 1.
        uint8_t* lines = scratch.aligned<uint8_t>(3 * (uint64_t{w} + 1));
        uint8_t* dir = lines ? scratch.unaligned<uint8_t>(uint64_t{w} * h) : nullptr;
        int32_t* mag = dir ? scratch.unaligned<int32_t>(uint64_t{w} * h * 4) : nullptr;
        if (!mag) {
            logFormat(kLogError, kTagLib, "%s: no scratch memory for a %ux%u image, nothing written\n", callerEntry(),
                      w, h);
            return;
        }
        for (size_t y = 0; y < h; ++y) std::memset(dst + y * dstStride, 0, w);
        std::memset(dir, 0, size_t{w} * h);
        std::memset(mag, 0, size_t{w} * h * 4);
        const bool gradients = yx && yy;
        const size_t gradStep = gradStride / 2;
        if (gradients)
            for (size_t y = 0; y < h; ++y) {
                std::memset(yx + y * gradStep, 0, size_t{w} * 2);
                std::memset(yy + y * gradStep, 0, size_t{w} * 2);
            }
        // Nothing to examine below 5 x 5: the map stays 0.
        if (w <= 4 || h <= 4) return;

        // The blur of source row y into line[1 .. w-2]: through the public
        // entry (its trace and kind); widths 5 and 6, which its pre-check
        // refuses, directly with the same kernel.
        auto smooth = [&](size_t y, uint8_t* line) {
            const uint8_t* strip = src + (y - 1) * srcStride;
            if (w >= 7)
                nrkFilterGaussian3x3u8_v2(strip, w, 3, srcStride, line - w, w, 0);
            else
                blurStrip(strip, srcStride, w, line);
        };
        uint8_t *S1 = lines + (w + 1), *S2 = lines + 2 * (size_t{w} + 1);
        smooth(1, S1);
        int32_t maxmag = 0;
        for (size_t y = 2; y + 3 <= h; ++y) {
            smooth(y, S2);
            const GradientRow row{S1, S2, mag + y * w, dir + y * w, gradients ? yx + y * gradStep : nullptr,
                                  gradients ? yy + y * gradStep : nullptr};
            maxmag = L::gradientRow(row, w, maxmag);
            std::swap(S1, S2);
        }
        // (t^2 * maxmag) >> 16: the threshold is (t / 256)^2 of the largest
        // squared magnitude. The entries pass 0 <= t <= 255; the product is
        // formed in 64 bits for any other caller.
        auto relative = [maxmag](int32_t t) {
            const int64_t c = std::max<int64_t>(t, 0);
            return static_cast<int32_t>(std::min<int64_t>((c * c * maxmag) >> 16, INT32_MAX));
        };
        const int32_t lowT = relative(low), highT = relative(high);
        L::suppress(dir, w, h, lowT, highT, mag);
        // Starts in raster order. Strong pixels are rare: 8 codes without
        // the high flag are passed over at once (a trace marks dst only, so
        // the flags ahead do not change).
        const Steps steps(w, dstStride);
        constexpr uint64_t kHighInEveryByte = 0x0101010101010101ull * kAboveHigh;
        for (size_t y = 2; y + 3 <= h; ++y)
            for (size_t x = 2; x + 3 <= w;) {
                const size_t i = y * w + x;
                uint64_t eight;
                if (x + 10 <= w) {
                    std::memcpy(&eight, dir + i, 8);
                    if ((eight & kHighInEveryByte) == 0) {
                        x += 8;
                        continue;
                    }
                }
                if ((dir[i] & (kLocalMax | kAboveHigh)) == (kLocalMax | kAboveHigh))
                    doHighBit(dst, static_cast<ptrdiff_t>(i), static_cast<ptrdiff_t>(y * dstStride + x), dir, steps);
                ++x;
            }
    }

    // The general detector. Gradient planes are written by the Sobel member
    // (also when scratch memory is then refused); dst only on success.
    // Kernels 3 and 5 keep within int16 and classify those planes; the 7x7
    // kernel's derivatives are formed in 32 bits row by row (the planes
    // take them saturated), its magnitudes in 32 bits (L1) or 64 (L2).
    static nrkStatus general(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t kernelSize,
                             int32_t lowThresh, int32_t highThresh, nrkNormType norm, uint8_t* dst,
                             uint32_t dstStride, int16_t* gx, int16_t* gy, uint32_t gradStride)
    {
        if (kernelSize == 7) {
            if (norm == NORLAK_NORM_L2)
                return detect<int32_t, uint64_t>(src, w, h, srcStride, 7, lowThresh, highThresh, norm, dst,
                                                 dstStride, gx, gy, gradStride);
            return detect<int32_t, uint32_t>(src, w, h, srcStride, 7, lowThresh, highThresh, norm, dst, dstStride,
                                             gx, gy, gradStride);
        }
        if (kernelSize != 3 && kernelSize != 5) return NORLAK_EBADPARAM;
        return detect<int16_t, uint32_t>(src, w, h, srcStride, kernelSize, lowThresh, highThresh, norm, dst,
                                         dstStride, gx, gy, gradStride);
    }

  private:
    template <class G, class Mag>
    static nrkStatus detect(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t kernelSize,
                            int32_t lowThresh, int32_t highThresh, nrkNormType norm, uint8_t* dst,
                            uint32_t dstStride, int16_t* gx, int16_t* gy, uint32_t gradStride)
    {
        constexpr bool wide = sizeof(G) == 4;
        if constexpr (!wide) {
            const nrkStatus status =
                kernelSize == 3 ? L::sobel3(src, w, h, srcStride, gx, gy, gradStride, NORLAK_BORDER_REPLICATE, 0)
                                : L::sobel5(src, w, h, srcStride, gx, gy, gradStride, NORLAK_BORDER_REPLICATE, 0);
            if (status != NORLAK_SUCCESS) return status;
        }

        const size_t mw = size_t{w} + 2;
        // The wide path's rows after the magnitudes: two rows of gx and gy
        // (row y and row y + 1) in 32 bits, then s and d of the vertical pass
        // with 3 elements either side.
        const uint64_t wideBytes = wide ? uint64_t{w} * 16 + (uint64_t{w} + 6) * 4 : 0;
        Scratch scratch;
        uint8_t* map = scratch.unaligned<uint8_t>(uint64_t{mw} * (uint64_t{h} + 2));
        size_t* items = map ? scratch.unaligned<size_t>(uint64_t{w} * h * 8) : nullptr;
        Mag* rows = items ? scratch.unaligned<Mag>(uint64_t{mw} * 3 * sizeof(Mag) + wideBytes) : nullptr;
        if (!rows) {
            // The planes are written whatever the scratch memory.
            if constexpr (wide) {
                const nrkStatus status =
                    L::sobel7(src, w, h, srcStride, gx, gy, gradStride, NORLAK_BORDER_REPLICATE, 0);
                if (status != NORLAK_SUCCESS) return status;
            }
            return NORLAK_ENORES;
        }
        static_assert(sizeof(size_t) == 8, "one stack entry per 8 bytes");

        std::memset(map, 0, mw);
        std::memset(map + (size_t{h} + 1) * mw, 0, mw);
        for (size_t y = 1; y <= h; ++y) map[y * mw] = map[y * mw + w + 1] = 0;

        // The thresholds as magnitudes, compared exactly: L2 squares them in
        // 64 bits; a square clamped to the magnitude's type compares the
        // same, since no magnitude reaches its largest value (2^31 from
        // int16 gradients). A negative threshold lies below every magnitude,
        // and so does 0 for the pixels that matter: a zero magnitude is
        // never above its neighbours, so it never survives.
        auto level = [norm](int32_t t) {
            const uint64_t a = t < 0 ? 0 : static_cast<uint64_t>(t);
            const uint64_t v = norm == NORLAK_NORM_L2 ? a * a : a;
            return static_cast<Mag>(std::min<uint64_t>(v, std::numeric_limits<Mag>::max()));
        };
        const Mag lo = level(lowThresh), hi = level(highThresh);

        const size_t gradStep = gradStride / 2;
        Mag *above = rows, *cur = rows + mw, *below = rows + 2 * mw;
        std::memset(rows, 0, mw * 3 * sizeof(Mag));
        // The gradients of row y: the planes, or (wide) 32-bit rows formed
        // here in two alternating buffers, so that those of row y stay while
        // row y + 1 is formed.
        auto* wideRows = reinterpret_cast<int32_t*>(rows + 3 * mw);
        auto* sd = reinterpret_cast<int16_t*>(wideRows + 4 * size_t{w});
        auto gradientsOf = [&](size_t y) -> std::pair<const G*, const G*> {
            int16_t* ox = gx + y * gradStep;
            int16_t* oy = gy + y * gradStep;
            if constexpr (wide) {
                int32_t* a = wideRows + (y & 1) * 2 * size_t{w};
                const uint8_t* r[7];
                for (ptrdiff_t j = 0; j < 7; ++j) {
                    const ptrdiff_t row = std::clamp<ptrdiff_t>(static_cast<ptrdiff_t>(y) + j - 3, 0, ptrdiff_t{h} - 1);
                    r[j] = src + static_cast<size_t>(row) * srcStride;
                }
                int16_t *s = sd + 3, *d = sd + size_t{w} + 9;
                L::sobel7Vertical(r, s, d, w);
                for (ptrdiff_t i = 1; i <= 3; ++i) {
                    s[-i] = s[0], d[-i] = d[0];
                    s[w - 1 + i] = s[w - 1], d[w - 1 + i] = d[w - 1];
                }
                L::sobel7Horizontal(s, d, a, a + w, ox, oy, w);
                return {a, a + w};
            } else {
                return {ox, oy};
            }
        };
        auto first = gradientsOf(0);
        L::magnitudeRow(first.first, first.second, w, norm, cur + 1);
        Stack stack{items, 0};
        for (size_t y = 0; y < h; ++y) {
            // Row y's gradients again: a plane row, or the buffer formed one
            // step before (not overwritten until row y + 2).
            const G* rx;
            const G* ry;
            if constexpr (wide) {
                rx = wideRows + (y & 1) * 2 * size_t{w};
                ry = rx + w;
            } else {
                rx = gx + y * gradStep;
                ry = gy + y * gradStep;
            }
            if (y + 1 < h) {
                const auto next = gradientsOf(y + 1);
                L::magnitudeRow(next.first, next.second, w, norm, below + 1);
            } else {
                std::memset(below + 1, 0, size_t{w} * sizeof(Mag));
            }
            const ClassifyRowOf<G, Mag> row{rx, ry, above + 1, cur + 1, below + 1, lo, hi,
                                            map + (y + 1) * mw + 1, (y + 1) * mw + 1};
            L::classifyRow(row, w, stack);
            Mag* spare = above;
            above = cur;
            cur = below;
            below = spare;
        }

        // Right, left, above-left, above, above-right, below-left, below,
        // below-right; the frame is 0 and stops every search.
        const ptrdiff_t M = static_cast<ptrdiff_t>(mw);
        const ptrdiff_t around[8] = {1, -1, -M - 1, -M, -M + 1, M - 1, M, M + 1};
        while (stack.top) {
            const size_t p = stack.items[--stack.top];
            for (ptrdiff_t o : around) {
                const size_t q = static_cast<size_t>(static_cast<ptrdiff_t>(p) + o);
                if (map[q] == kPotentialEdge) {
                    map[q] = kEstablishedEdge;
                    stack.push(q);
                }
            }
        }
        L::threshold(map + mw + 1, w, h, static_cast<uint32_t>(mw), dst, dstStride, 129);
        return NORLAK_SUCCESS;
    }
};

} // namespace nrk::canny
