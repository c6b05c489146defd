// Dilation and erosion of 8-bit images: the drivers shared by the portable
// members (cpu/norlakMorphC.cpp) and the NEON members
// (tamsa/norlakMorphV.cpp). A driver is written once over "lanes": a lane
// set loads, stores and compares a run of pixels (ScalarLanes: one pixel;
// Block16Lanes: 16 pixels in portable code; the NEON set: one 16-byte
// vector). Each member runs its wide lane set over whole runs and finishes
// with ScalarLanes, so C and NEON take the same decisions and, maximum and
// minimum being exact, give the same bits.
//
// Dilation is the maximum over a window, erosion the minimum (Op::apply);
// the neutral value (0 for maximum, 255 for minimum) stands for the pixels
// outside the image. Every window is square, 2k + 1 pixels on a side.
//
// Methods:
// - 3x3 (k = 1): one pass, no scratch memory. The rows above and below are
//   the row itself at the image edge (the extremum of a pixel with itself
//   adds nothing); border outputs also fold in a border value.
// - k <= 4 (N <= 8): the vertical extremum of a row band into one row
//   buffer, then the horizontal extremum into the destination row:
//   2 (2k + 1) comparisons per pixel.
// - N > 8: running extrema over blocks of B = 2k + 1 (prefix and suffix
//   extrema; a window covers the suffix of one block and the prefix of the
//   next): three comparisons per pixel and direction whatever k is. The
//   horizontal pass goes from the source into the destination, bands of 16
//   rows at a time turned into columns by the family's transposes (so that
//   one lane holds one row), the vertical pass runs in place on the
//   destination in column stripes.
// A lane set may replace some of these with its own (the NEON set:
// run3x3 for the interior of a 3x3 row, windowNxN for windows of 5 to 31
// on rows of at least 16 pixels); maximum and minimum being exact, every
// method gives the same bits.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::morph {

struct ScalarLanes {
    using V = uint8_t;
    static constexpr size_t lanes = 1;
    static V load(const uint8_t* p) { return *p; }
    static void store(uint8_t* p, V v) { *p = v; }
    static V dup(uint8_t v) { return v; }
    static V max(V a, V b) { return a > b ? a : b; }
    static V min(V a, V b) { return a < b ? a : b; }
};

// Sixteen pixels in portable code (loops the compiler may vectorise).
struct Block16Lanes {
    struct V {
        uint8_t b[16];
    };
    static constexpr size_t lanes = 16;
    static constexpr auto transpose = nrkTransposeu8C;
    static V load(const uint8_t* p)
    {
        V v;
        std::memcpy(v.b, p, 16);
        return v;
    }
    static void store(uint8_t* p, const V& v) { std::memcpy(p, v.b, 16); }
    static V dup(uint8_t x)
    {
        V v;
        std::memset(v.b, x, 16);
        return v;
    }
    static V max(V a, const V& b)
    {
        for (int i = 0; i < 16; ++i) a.b[i] = a.b[i] > b.b[i] ? a.b[i] : b.b[i];
        return a;
    }
    static V min(V a, const V& b)
    {
        for (int i = 0; i < 16; ++i) a.b[i] = a.b[i] < b.b[i] ? a.b[i] : b.b[i];
        return a;
    }
};

struct Max {
    static constexpr uint8_t neutral = 0;
    template <class L>
    static typename L::V apply(const typename L::V& a, const typename L::V& b)
    {
        return L::max(a, b);
    }
};

struct Min {
    static constexpr uint8_t neutral = 255;
    template <class L>
    static typename L::V apply(const typename L::V& a, const typename L::V& b)
    {
        return L::min(a, b);
    }
};

// Runs f(lanes, x, x1) with the wide lane set from x0, then with
// ScalarLanes from where it stopped; f returns the first column it did not
// do (it does whole runs only).
template <class Wide, class F>
inline void sweep(size_t x0, size_t x1, F f)
{
    const size_t x = f(Wide{}, x0, x1);
    f(ScalarLanes{}, x, x1);
}

// Scalar extremum of row[lo .. hi] and start.
template <class Op>
inline uint8_t foldRow(const uint8_t* row, size_t lo, size_t hi, uint8_t start)
{
    uint8_t v = start;
    for (size_t x = lo; x <= hi; ++x) v = Op::template apply<ScalarLanes>(v, row[x]);
    return v;
}

// ---- 3x3 ------------------------------------------------------------------

// One output row from the rows above (a), at (b) and below (c): every output
// folds in rowBv (the border value on the first and last rows, else the
// neutral value), the first and last outputs also edgeBv.
template <class Wide, class Op>
inline void row3x3(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* d, size_t w, uint8_t rowBv,
                   uint8_t edgeBv)
{
    auto columnAt = [&](size_t x) {
        const uint8_t v = Op::template apply<ScalarLanes>(a[x], b[x]);
        return Op::template apply<ScalarLanes>(Op::template apply<ScalarLanes>(v, c[x]), rowBv);
    };
    auto edge = [&](size_t x) {
        uint8_t v = edgeBv;
        for (size_t i = x ? x - 1 : 0; i <= std::min(x + 1, w - 1); ++i) v = Op::template apply<ScalarLanes>(v, columnAt(i));
        d[x] = v;
    };
    edge(0);
    if (w == 1) return;
    size_t x0 = 1;
    if constexpr (requires { Wide::template run3x3<Op>(a, b, c, d, x0, x0, rowBv); })
        x0 = Wide::template run3x3<Op>(a, b, c, d, x0, w - 1, rowBv);
    sweep<Wide>(x0, w - 1, [&](auto lanes, size_t x, size_t x1) {
        using L = decltype(lanes);
        const typename L::V bv = L::dup(rowBv);
        auto column = [&](size_t i) {
            const typename L::V v = Op::template apply<L>(L::load(a + i), L::load(b + i));
            return Op::template apply<L>(Op::template apply<L>(v, L::load(c + i)), bv);
        };
        for (; x + L::lanes <= x1; x += L::lanes)
            L::store(d + x, Op::template apply<L>(Op::template apply<L>(column(x - 1), column(x)), column(x + 1)));
        return x;
    });
    edge(w - 1);
}

// bv: the value outside taps count as (the neutral value when none).
template <class Wide, class Op>
inline void filter3x3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstStride, uint8_t bv)
{
    if (!src || !dst || !w || !h) return;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* above = src + (y ? y - 1 : 0) * size_t{srcStride};
        const uint8_t* at = src + y * size_t{srcStride};
        const uint8_t* below = src + (y + 1 < h ? y + 1 : y) * size_t{srcStride};
        const uint8_t rowBv = y == 0 || y + 1 == h ? bv : Op::neutral;
        row3x3<Wide, Op>(above, at, below, dst + y * size_t{dstStride}, w, rowBv, bv);
    }
}

// ---- N x N ----------------------------------------------------------------

// Direct method, 2 <= k <= 4: the band of rows y - k .. y + k inside the
// image folded into buf, then the window columns of buf folded into dst.
template <class Wide, class Op>
inline void directRow(const uint8_t* src, size_t w, size_t h, size_t srcStride, size_t k, size_t y, uint8_t* buf,
                      uint8_t* d)
{
    const size_t r0 = y > k ? y - k : 0, r1 = std::min(h - 1, y + k);
    sweep<Wide>(0, w, [&](auto lanes, size_t x, size_t x1) {
        using L = decltype(lanes);
        for (; x + L::lanes <= x1; x += L::lanes) {
            typename L::V v = L::load(src + r0 * srcStride + x);
            for (size_t r = r0 + 1; r <= r1; ++r) v = Op::template apply<L>(v, L::load(src + r * srcStride + x));
            L::store(buf + x, v);
        }
        return x;
    });
    const size_t left = std::min(k, w), right = std::max(left, w > k ? w - k : 0);
    for (size_t x = 0; x < left; ++x) d[x] = foldRow<Op>(buf, 0, std::min(w - 1, x + k), Op::neutral);
    sweep<Wide>(left, right, [&](auto lanes, size_t x, size_t x1) {
        using L = decltype(lanes);
        for (; x + L::lanes <= x1; x += L::lanes) {
            typename L::V v = L::load(buf + x - k);
            for (size_t t = 1; t <= 2 * k; ++t) v = Op::template apply<L>(v, L::load(buf + x - k + t));
            L::store(d + x, v);
        }
        return x;
    });
    for (size_t x = right; x < w; ++x) d[x] = foldRow<Op>(buf, x - k, w - 1, Op::neutral);
}

// Block method along one line of n values (read through at(i), i < n):
// the line sits at offset B of a line of L = n + 2B values padded with the
// neutral value; prefix extrema run downward from each block start, suffix
// extrema upward from each block end, blocks starting at multiples of B.
// Output l is then suffix[l + B - k] folded with prefix[l + B + k].
template <class L, class Op, class At, class Put>
inline void blockLine(size_t n, size_t k, uint8_t* prefix, uint8_t* suffix, At at, Put put)
{
    const size_t B = 2 * k + 1, len = n + 2 * B, step = L::lanes;
    const typename L::V neutral = L::dup(Op::neutral);
    auto ext = [&](size_t i) { return i >= B && i < B + n ? at(i - B) : neutral; };
    for (size_t start = 0; start < len; start += B) {
        const size_t end = std::min(start + B, len);
        typename L::V run = ext(start);
        L::store(prefix + start * step, run);
        for (size_t i = start + 1; i < end; ++i) {
            run = Op::template apply<L>(run, ext(i));
            L::store(prefix + i * step, run);
        }
        run = ext(end - 1);
        L::store(suffix + (end - 1) * step, run);
        for (size_t i = end - 1; i-- > start;) {
            run = Op::template apply<L>(run, ext(i));
            L::store(suffix + i * step, run);
        }
    }
    for (size_t l = 0; l < n; ++l)
        put(l, Op::template apply<L>(L::load(suffix + (l + B - k) * step), L::load(prefix + (l + B + k) * step)));
}

template <class Wide, class Op>
inline nrkStatus filterNxN(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint32_t N,
                           uint8_t* dst, uint32_t dstStride)
{
    if (!src || !dst || !width || !height) return NORLAK_EBADPARAM;
    const size_t w = width, h = height, ss = srcStride, ds = dstStride;
    // A window wider than twice the larger side covers the image from every
    // pixel: clamping k there gives the same result and bounds the buffers.
    const size_t k = std::min<size_t>(N >> 1, std::max(w, h));
    if (k == 0) {
        for (size_t y = 0; y < h; ++y) std::memcpy(dst + y * ds, src + y * ss, w);
        return NORLAK_SUCCESS;
    }
    if (k == 1) {
        filter3x3<Wide, Op>(src, width, height, srcStride, dst, dstStride, Op::neutral);
        return NORLAK_SUCCESS;
    }
    if constexpr (requires(nrkStatus r) { Wide::template windowNxN<Op>(src, w, h, ss, k, dst, ds, r); }) {
        nrkStatus result;
        if (Wide::template windowNxN<Op>(src, w, h, ss, k, dst, ds, result)) return result;
    }
    auto scratch = [](uint64_t bytes) { return static_cast<uint8_t*>(obtainScratchAligned(bytes, 16)); };
    auto release = [](uint8_t* p) { loadRelaxed(nrkReleaseScratchBuffer_)(p); };
    if (N <= 8) {
        uint8_t* buf = scratch(w);
        if (!buf) return NORLAK_ENORES;
        for (size_t y = 0; y < h; ++y) directRow<Wide, Op>(src, w, h, ss, k, y, buf, dst + y * ds);
        release(buf);
        return NORLAK_SUCCESS;
    }
    // Prefix and suffix lines of a row (scalar) and of 16 lanes (a column
    // stripe, or a band of rows turned into columns), and the turned band.
    const uint64_t B = 2 * k + 1, rowLen = w + 2 * B, laneLen = std::max(w, h) + 2 * B;
    const uint64_t rowBytes = (rowLen + 15) / 16 * 16, bandBytes = (16 * uint64_t{w} + 15) / 16 * 16;
    uint8_t* buf = scratch(2 * rowBytes + 2 * 16 * laneLen + bandBytes);
    if (!buf) return NORLAK_ENORES;
    uint8_t* rowPrefix = buf;
    uint8_t* rowSuffix = buf + rowBytes;
    uint8_t* lanePrefix = buf + 2 * rowBytes;
    uint8_t* laneSuffix = lanePrefix + 16 * laneLen;
    uint8_t* band = laneSuffix + 16 * laneLen;
    // Horizontal pass: a band of Wide::lanes rows is turned into a line of
    // w columns (one lane per row), filtered as a column stripe and turned
    // back; the rows after the last band go one at a time.
    using W = Wide;
    size_t y = 0;
    for (; y + W::lanes <= h; y += W::lanes) {
        const uint32_t n = static_cast<uint32_t>(W::lanes);
        W::transpose(src + y * ss, width, n, srcStride, band, n);
        blockLine<W, Op>(
            w, k, lanePrefix, laneSuffix, [&](size_t x) { return W::load(band + x * W::lanes); },
            [&](size_t x, const typename W::V& v) { W::store(band + x * W::lanes, v); });
        W::transpose(band, n, width, n, dst + y * ds, dstStride);
    }
    for (; y < h; ++y) {
        const uint8_t* s = src + y * ss;
        uint8_t* d = dst + y * ds;
        blockLine<ScalarLanes, Op>(
            w, k, rowPrefix, rowSuffix, [&](size_t x) { return s[x]; }, [&](size_t x, uint8_t v) { d[x] = v; });
    }
    // In place: a stripe is read whole into its lines before it is written.
    sweep<Wide>(0, w, [&](auto lanes, size_t x, size_t x1) {
        using L = decltype(lanes);
        for (; x + L::lanes <= x1; x += L::lanes) {
            uint8_t* col = dst + x;
            blockLine<L, Op>(
                h, k, lanePrefix, laneSuffix, [&](size_t r) { return L::load(col + r * ds); },
                [&](size_t r, const typename L::V& v) { L::store(col + r * ds, v); });
        }
        return x;
    });
    release(buf);
    return NORLAK_SUCCESS;
}

inline uint8_t borderValueOf(nrkBorderType type, uint8_t value, uint8_t neutral)
{
    return type == NORLAK_BORDER_CONSTANT ? value : neutral;
}

} // namespace nrk::morph

// Members for one lane set: S3 is the suffix of the 3x3 members without a
// border rule (C for the portable ones, _v2V for the NEON ones), S the
// suffix of the others.
#define NRK_MORPH_MEMBERS(S3, S, Wide) \
    NRK_MORPH_OP(Dilate, nrk::morph::Max, S3, S, Wide) \
    NRK_MORPH_OP(Erode, nrk::morph::Min, S3, S, Wide)

#define NRK_MORPH_OP(Name, Op, S3, S, Wide) \
    void nrkFilter##Name##3x3u8##S3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, \
                                    uint32_t dstStride) \
    { \
        nrk::morph::filter3x3<Wide, Op>(src, w, h, srcStride, dst, dstStride, Op::neutral); \
    } \
    nrkStatus nrkFilter##Name##3x3u8_v3##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, \
                                           uint8_t* dst, uint32_t dstStride, nrkBorderType borderType, \
                                           uint8_t borderValue) \
    { \
        nrk::morph::filter3x3<Wide, Op>(src, w, h, srcStride, dst, dstStride, \
                                        nrk::morph::borderValueOf(borderType, borderValue, Op::neutral)); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkFilter##Name##NxNu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint32_t N, \
                                        uint8_t* dst, uint32_t dstStride) \
    { \
        return nrk::morph::filterNxN<Wide, Op>(src, w, h, srcStride, N, dst, dstStride); \
    }
