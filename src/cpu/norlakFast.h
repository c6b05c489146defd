// FAST-9 and FAST-10 corners: what the portable module (cpu/norlakFastC.cpp)
// and the NEON modules (tamsa/norlakFastV.cpp, tamsa/norlakFast10V.cpp)
// share. The portable plain forms walk each row with the pre-test, then
// the segment test on its candidates; the score forms and the NEON plain
// forms walk rows of corner strengths (score + 1, 0 for no corner:
// portable, or 16 centres a vector in NEON), listed as they are or after
// the 3x3 suppression. Both walks give the same corners in the same order.
//
// The barrier is clamped to 0..255 once, for the pre-test and the segment
// test alike: a negative barrier behaves as 0 and one above 255 finds no
// corner (no pixel can differ from the centre by more than 255).
//
// The pre-test and the segment test read the radius-3 circle of every pixel
// they examine; the walks examine only columns border .. xsize-border-1 of
// rows border .. ysize-border-1 (border >= 3), so no read leaves the image:
// NEON takes whole 16-pixel blocks of those columns, the last one ending at
// the last column (a block past it would read up to 19 bytes beyond them,
// past the image on its last row).
#pragma once

#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "cpu/norlakCorners.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrk::fast {

// The radius-3 circle as (dx, dy), dy counted downwards, consecutively
// around it; circle pixels k and k + 8 are opposite.
inline constexpr int kCircle[16][2] = {{0, 3},  {1, 3},   {2, 2},   {3, 1},   {3, 0},  {3, -1}, {2, -2}, {1, -3},
                                       {0, -3}, {-1, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-3, 1}, {-2, 2}, {-1, 3}};

inline int clampBarrier(int32_t barrier) { return barrier < 0 ? 0 : (barrier > 255 ? 255 : barrier); }

// True when the 16-bit circle mask m holds N circularly consecutive set
// bits: doubling m makes runs that wrap from pixel 15 to 0 contiguous, and
// r_k has bit i set when bits i .. i+k-1 are all set.
template <int N>
inline bool hasRun(uint32_t m)
{
    static_assert(N == 9 || N == 10);
    const uint32_t x = m | (m << 16);
    const uint32_t r2 = x & (x >> 1), r4 = r2 & (r2 >> 2), r8 = r4 & (r4 >> 4);
    const uint32_t run = N == 9 ? (r8 & (x >> 8)) : (r8 & (r2 >> 8));
    return (run & 0xFFFFu) != 0;
}

// The segment test: N consecutive circle pixels all brighter than c + b or
// all darker than c - b (strict); b is the clamped barrier.
template <int N, class Off>
inline bool segmentTest(const uint8_t* p, const Off* off, int b)
{
    const int c = p[0], hi = c + b, lo = c - b;
    uint32_t bright = 0, dark = 0;
    for (int k = 0; k < 16; ++k) {
        const int v = p[off[k]];
        bright |= static_cast<uint32_t>(v > hi) << k;
        dark |= static_cast<uint32_t>(v < lo) << k;
    }
    return hasRun<N>(bright) || hasRun<N>(dark);
}

// The corner score: over the 16 arcs of N consecutive circle pixels, the
// larger of the best (min(arc) - c) and the best (c - max(arc)), minus 1:
// the largest barrier at which the pixel still passes the segment test.
// Arc extremes by doubling: r2[i] covers pixels i, i+1, r4 four, r8 eight,
// and the N-arc from s is r8[s] with pixel s+8 (N = 9) or r2[s+8] (N = 10).
template <int N, class Off>
inline int scoreOf(const uint8_t* p, const Off* off)
{
    uint8_t v[32];
    for (int k = 0; k < 16; ++k) v[k] = v[k + 16] = p[off[k]];
    uint8_t mn2[32], mx2[32], mn4[32], mx4[32];
    for (int i = 0; i < 24; ++i) {
        mn2[i] = std::min(v[i], v[i + 1]);
        mx2[i] = std::max(v[i], v[i + 1]);
    }
    for (int i = 0; i < 20; ++i) {
        mn4[i] = std::min(mn2[i], mn2[i + 2]);
        mx4[i] = std::max(mx2[i], mx2[i + 2]);
    }
    uint8_t brightest = 0, darkest = 255;
    for (int s = 0; s < 16; ++s) {
        const uint8_t mn8 = std::min(mn4[s], mn4[s + 4]), mx8 = std::max(mx4[s], mx4[s + 4]);
        const uint8_t mn = std::min(mn8, N == 9 ? v[s + 8] : mn2[s + 8]);
        const uint8_t mx = std::max(mx8, N == 9 ? v[s + 8] : mx2[s + 8]);
        brightest = std::max(brightest, mn);
        darkest = std::min(darkest, mx);
    }
    const int c = p[0];
    return std::max(int{brightest} - c, c - int{darkest}) - 1;
}

// Row pre-test of one pixel: every opposite pair of circle pixels must hold
// one pixel above min(255, c + b) or below max(0, c - b). Any N-run (N >= 9)
// contains one pixel of every pair, so a pixel failing this is no corner.
inline bool preTestPixel(const uint8_t* p, const ptrdiff_t* off, int b)
{
    const int c = p[0], hi = std::min(255, c + b), lo = std::max(0, c - b);
    auto pass = [&](int k) {
        const int u = p[off[k]], v = p[off[k + 8]];
        return std::max(u, v) > hi || std::min(u, v) < lo;
    };
    // The vertical and horizontal pairs first: they reject flat and edge
    // pixels.
    return pass(0) && pass(4) && pass(2) && pass(6) && pass(1) && pass(3) && pass(5) && pass(7);
}

// One opposite pair's verdict for count pixels from p, folded into keep
// (non-zero: still a candidate). The bounds c + b and c - b saturate as
// min(c, 255 - b) + b and max(c, b) - b; "above hi" and "below lo" are the
// saturated differences max(m, hi) - hi and lo - min(m, lo), non-zero
// exactly when they hold, and min() ands the verdicts: byte arithmetic
// without wrapping or branches, which the compiler vectorises.
inline void preTestPair(const uint8_t* p, ptrdiff_t a, ptrdiff_t z, uint8_t b, uint8_t* keep, uint32_t count,
                        bool first)
{
    const uint8_t top = static_cast<uint8_t>(255 - b);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t c = p[i], u = p[i + a], v = p[i + z];
        const uint8_t hi = static_cast<uint8_t>(std::min(c, top) + b), lo = static_cast<uint8_t>(std::max(c, b) - b);
        const uint8_t over = static_cast<uint8_t>(std::max(std::max(u, v), hi) - hi);
        const uint8_t under = static_cast<uint8_t>(lo - std::min(std::min(u, v), lo));
        const uint8_t pass = static_cast<uint8_t>(over | under);
        keep[i] = first ? pass : std::min(keep[i], pass);
    }
}

// row_mask bytes of count pixels from p: 0 for a candidate, 0xFF rejected.
// The vertical and horizontal pairs go over the whole run; the other six
// only over the blocks of 16 pixels where one of them left a candidate.
// Same decision per pixel as preTestPixel.
inline void preTestRun(const uint8_t* p, const ptrdiff_t* off, int b, uint8_t* rowMask, uint32_t count)
{
    const uint8_t bb = static_cast<uint8_t>(b);
    preTestPair(p, off[0], off[8], bb, rowMask, count, true);
    preTestPair(p, off[4], off[12], bb, rowMask, count, false);
    for (uint32_t i = 0; i < count; i += 16) {
        const uint32_t n = std::min<uint32_t>(16, count - i);
        bool any = false;
        if (n == 16) {
            uint64_t w[2];
            std::memcpy(w, rowMask + i, sizeof w);
            any = (w[0] | w[1]) != 0;
        } else {
            for (uint32_t j = 0; j < n; ++j) any = any || rowMask[i + j] != 0;
        }
        if (any)
            for (int k : {2, 6, 1, 3, 5, 7}) preTestPair(p + i, off[k], off[k + 8], bb, rowMask + i, n, false);
    }
    for (uint32_t i = 0; i < count; ++i) rowMask[i] = rowMask[i] == 0 ? 0xFF : 0x00;
}

// Corner strength: 1 + the score of a pixel that passes the segment test
// at the clamped barrier b, 0 for one that does not. A score is at most
// 254, so a strength fits a byte and 0 never names a corner.
//
// The portable strength row of count pixels from p; work takes the
// count + 16 row_mask bytes of the pre-test. True when the row holds a
// corner.
template <int N>
inline bool strengthRun(const uint8_t* p, const ptrdiff_t* off, int b, uint8_t* str, uint8_t* work, uint32_t count)
{
    preTestRun(p, off, b, work, count);
    bool any = false;
    for (uint32_t i = 0; i < count; i += 16) {
        const uint32_t n = std::min<uint32_t>(16, count - i);
        uint64_t w[2];
        if (n == 16 && (std::memcpy(w, work + i, sizeof w), (w[0] & w[1]) == ~uint64_t{0})) {
            std::memset(str + i, 0, 16);
            continue;
        }
        for (uint32_t j = i; j < i + n; ++j) {
            str[j] = work[j] == 0 && segmentTest<N>(p + j, off, b) ? static_cast<uint8_t>(scoreOf<N>(p + j, off) + 1)
                                                                  : 0;
            any = any || str[j] != 0;
        }
    }
    return any;
}

// 3x3 suppression of a row of strengths: keep[i] is mid[i] when that is
// strictly above its 8 neighbours and at least 2, else 0. In scores (a
// pixel that is no corner scoring 0) that is a score strictly above the
// neighbours' and so above 0: a corner of score 0 is never kept. Reads one
// byte before and after the count bytes of each row. True when a corner
// is kept.
inline bool suppressRun(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* keep, uint32_t count)
{
    uint8_t any = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *u = up + i, *m = mid + i, *d = down + i, s = *m;
        const bool top = (s > 1) & (s > m[-1]) & (s > m[1]) & (s > u[-1]) & (s > u[0]) & (s > u[1]) & (s > d[-1]) &
                         (s > d[0]) & (s > d[1]);
        keep[i] = top ? s : 0;
        any |= keep[i];
    }
    return any != 0;
}

// The portable plain detectors list each corner the row walk finds;
// corner() and endRow() answer whether the walk goes on.
struct ListSink {
    corners::CornerList out;
    bool corner(uint32_t x, uint32_t y, const uint8_t*) { return out.add(x, y); }
    bool endRow(uint32_t) { return true; }
    void finish() {}
};

// The walk over the rows. preTest(p, stride, off, b, rowMask, count) fills
// the row_mask bytes of count pixels from p; preTest.corner<N>(p, off, b)
// is the segment test of a candidate.
template <int N, class PreTest, class Sink>
void scan(const uint8_t* im, uint32_t xsize, uint32_t ysize, uint32_t stride, int b, uint32_t border,
          const corners::MaskMap* mask, uint8_t* rowMask, const ptrdiff_t* off, PreTest&& preTest, Sink& sink)
{
    const uint32_t end = xsize - border;
    for (uint32_t y = border; y < ysize - border; ++y) {
        const uint8_t* row = im + size_t{y} * stride;
        preTest(row + border, stride, off, b, rowMask + border, end - border);
        auto visit = [&](uint32_t x) {
            if (rowMask[x] != 0) return true;
            if (mask && mask->excludes(x, y)) return true;
            if (!preTest.template corner<N>(row + x, off, b)) return true;
            return sink.corner(x, y, row + x);
        };
        // Runs of sixteen and groups of four rejected pixels are passed over
        // in one test each.
        auto group = [&](uint32_t g) {
            uint32_t bytes;
            std::memcpy(&bytes, rowMask + g, sizeof bytes);
            if (bytes == 0xFFFFFFFFu) return true;
            for (uint32_t j = g; j < g + 4; ++j)
                if (!visit(j)) return false;
            return true;
        };
        uint32_t x = border;
        for (; x + 16 <= end; x += 16) {
            uint64_t run[2];
            std::memcpy(run, rowMask + x, sizeof run);
            if ((run[0] & run[1]) == ~uint64_t{0}) continue;
            for (uint32_t g = x; g < x + 16; g += 4)
                if (!group(g)) return;
        }
        for (; x + 4 <= end; x += 4)
            if (!group(x)) return;
        for (; x < end; ++x)
            if (!visit(x)) return;
        if (!sink.endRow(y)) return;
    }
    sink.finish();
}

// The kernels of a strength walk: the score forms take them from the
// helper pointers, the NEON plain forms name the NEON strength rows;
// decide is unused without suppression.
struct StrengthRows {
    pfnFast9StrengthRun strength;
    pfnFastSuppressRun decide;
};

// The strength walk: a row of strengths at a time through the given
// kernels (for the score forms the helper kernels, portable or NEON by the
// mode; their table slots hold the portable members). Masked-out pixels get
// strength 0 before the suppression sees them. With suppression, row y - 1
// is decided once row y is known, in a ring of three strength rows whose
// border columns stay 0; the last row is decided against a row of zeros.
template <int N>
void strengthScan(const uint8_t* im, uint32_t xsize, uint32_t ysize, uint32_t stride, int b, uint32_t border,
                  bool suppress, const corners::MaskMap* mask, uint8_t* work, uint8_t* ring, const ptrdiff_t* off,
                  const StrengthRows& rows, corners::CornerList& out)
{
    const auto strength = rows.strength;
    const auto decide = rows.decide;
    const uint32_t end = xsize - border, count = end - border, last = ysize - border - 1;
    auto row = [&](uint32_t y) { return ring + size_t{y % 3} * xsize; };
    // Lists the corners of a row of strengths (score = strength - 1),
    // eight strengths a word: bit 7 of each byte of t marks a non-zero
    // strength ((v & 0x7F) + 0x7F carries into bit 7 for any non-zero low
    // bits, v itself holds it otherwise; no carry crosses a byte), and the
    // marks are visited lowest first (bytes in memory order: the library
    // runs little-endian). False once the list is full.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    auto list = [&](const uint8_t* s, uint32_t y) {
        constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
        uint32_t x = border;
        for (; x + 8 <= end; x += 8) {
            uint64_t v;
            std::memcpy(&v, s + x, sizeof v);
            for (uint64_t t = (((v & low7) + low7) | v) & ~low7; t != 0; t &= t - 1) {
                const uint32_t j = x + static_cast<uint32_t>(__builtin_ctzll(t) >> 3);
                if (!out.add(j, y, s[j] - 1u)) return false;
            }
        }
        for (; x < end; ++x)
            if (s[x] && !out.add(x, y, s[x] - 1u)) return false;
        return true;
    };
    // Whether each ring row holds a corner: a row without one is neither
    // listed nor decided (the kernels still write every strength).
    bool found[3] = {};
    for (uint32_t y = border; y <= last; ++y) {
        uint8_t* s = row(y);
        found[y % 3] = strength(im + size_t{y} * stride + border, stride, off, b, s + border, work, count);
        if (mask && found[y % 3])
            for (uint32_t x = border; x < end; ++x)
                if (s[x] && mask->excludes(x, y)) s[x] = 0;
        if (!suppress) {
            if (found[y % 3] && !list(s, y)) return;
        } else if (y > border && found[(y - 1) % 3]) {
            if (decide(row(y - 2) + border, row(y - 1) + border, s + border, work + border, count) &&
                !list(work, y - 1))
                return;
        }
    }
    if (!suppress || !found[last % 3]) return;
    std::memset(row(last + 1) + border, 0, count);
    if (decide(row(last - 1) + border, row(last) + border, row(last + 1) + border, work + border, count))
        list(work, last);
}

template <class Off>
inline void make_offsets(Off pixel[16], uint32_t stride)
{
    for (int k = 0; k < 16; ++k)
        pixel[k] = static_cast<Off>(kCircle[k][0] + kCircle[k][1] * static_cast<ptrdiff_t>(stride));
}

// One detector call of any form. scores null: plain list; suppress: 3x3
// suppression of the scores (the score detectors with nmsEnabled, which
// walk strengths).
struct Call {
    const uint8_t* im;
    uint32_t xsize, ysize, stride;
    int32_t barrier;
    uint32_t border;
    uint32_t* xy;
    uint32_t* scores;
    uint32_t max;
    uint32_t* count;
    const uint8_t* bitMask; // null: no mask
    uint32_t maskWidth, maskHeight;
    bool suppress;
};

// PreTest: the portable pre-test object of the row walk (scan), or the
// StrengthRows of a strength walk (strengthScan).
template <int N, class PreTest>
void detect(const Call& c, PreTest&& preTest)
{
    *c.count = 0;
    // The entries guarantee these; a direct call that breaks them finds
    // nothing rather than reading outside the image.
    if (c.border < 3 || uint64_t{2} * c.border >= std::min(c.xsize, c.ysize)) return;
    corners::MaskMap map{};
    if (c.bitMask && !corners::maskMapFor(c.xsize, c.ysize, c.maskWidth, c.maskHeight, true, c.bitMask, map)) {
        corners::logMaskOffLadder(c.maskWidth, c.maskHeight, c.xsize, c.ysize);
        return;
    }
    ptrdiff_t off[16];
    make_offsets(off, c.stride);
    constexpr bool strengthWalk = std::is_same_v<std::decay_t<PreTest>, StrengthRows>;
    const uint64_t maskBytes = uint64_t{c.xsize} + 16, ringBytes = strengthWalk ? 3 * uint64_t{c.xsize} : 0;
    const corners::ScratchBlock scratch(maskBytes + ringBytes, corners::ScratchBlock::kAligned16);
    if (!scratch) {
        logFormat(kLogError, kTagLib, "Error - can not allocate scratch buffer for %s", callerEntry());
        return;
    }
    uint8_t* rowMask = scratch.as<uint8_t>();
    const corners::MaskMap* mask = c.bitMask ? &map : nullptr;
    const int b = clampBarrier(c.barrier);
    corners::CornerList out{c.xy, c.scores, c.max, c.count};
    if constexpr (strengthWalk) {
        uint8_t* ring = rowMask + maskBytes;
        std::memset(ring, 0, ringBytes);
        strengthScan<N>(c.im, c.xsize, c.ysize, c.stride, b, c.border, c.suppress, mask, rowMask, ring, off, preTest,
                        out);
    } else {
        ListSink sink{out};
        scan<N>(c.im, c.xsize, c.ysize, c.stride, b, c.border, mask, rowMask, off, preTest, sink);
    }
}

// The portable pre-test and segment test of the row walk.
struct ScalarPreTest {
    void operator()(const uint8_t* p, uint32_t, const ptrdiff_t* off, int b, uint8_t* rowMask, uint32_t count) const
    {
        preTestRun(p, off, b, rowMask, count);
    }
    template <int N>
    bool corner(const uint8_t* p, const ptrdiff_t* off, int b) const
    {
        return segmentTest<N>(p, off, b);
    }
};

} // namespace nrk::fast

// The NEON row pre-test (tamsa/norlakFastV.cpp): numLoops whole blocks of
// 16 pixels from p, one row_mask byte per pixel. Reads the circle of every
// pixel of the blocks, so the caller passes only blocks that lie inside the
// examined columns. The NEON detectors no longer call it nor the one-centre
// segment tests below: their strength rows fuse the same pair tests with
// the segment test of 16 centres at once.
void nrkIsPixelACorner(const uint8_t* p, uint32_t stride, int32_t barrier, uint8_t* row_mask, int32_t numLoops);

// The NEON segment tests of one centre, each in its module.
bool check_fast9_corner(const uint8_t* p, const ptrdiff_t* pixel, int barrier);
bool check_fast10_corner(const uint8_t* p, const ptrdiff_t* pixel, int barrier);

// The members, one macro per parameter shape: fn is the member, N the run
// length, Pre the walk's pre-test object or strength kernels.
#define NRK_FAST_PARAMS_                                                                                               \
    const uint8_t *im, uint32_t xsize, uint32_t ysize, uint32_t stride, int32_t barrier, uint32_t border,              \
        uint32_t *xy
#define NRK_FAST_MASK_PARAMS_ const uint8_t *bitMask, uint32_t maskWidth, uint32_t maskHeight
// Pre is the walk's pre-test object or strength kernels; the arguments
// after count: bitMask, maskWidth, maskHeight, suppress.
#define NRK_FAST_DETECT_(N, Pre, scores, max, count, ...)                                                              \
    nrk::fast::detect<N>(nrk::fast::Call{im, xsize, ysize, stride, barrier, border, xy, scores, max, count,            \
                                         __VA_ARGS__},                                                                 \
                         Pre)

#define NRK_FAST_STRENGTH_ROWS_(N)                                                                                     \
    (nrk::fast::StrengthRows{NRK_HELPER_CALL(N == 9 ? fast9StrengthRun_ : fast10StrengthRun_),                         \
                             NRK_HELPER_CALL(fastSuppressRun_)})

#define NRK_FAST_PLAIN(fn, N, Pre)                                                                                     \
    void fn(NRK_FAST_PARAMS_, uint32_t max, uint32_t* count)                                                           \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, Pre, nullptr, max, count, nullptr, 0, 0, false);                                           \
    }
#define NRK_FAST_MASKED(fn, N, Pre)                                                                                    \
    void fn(NRK_FAST_PARAMS_, uint32_t max, uint32_t* count, NRK_FAST_MASK_PARAMS_)                                    \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, Pre, nullptr, max, count, bitMask, maskWidth, maskHeight, false);                          \
    }
#define NRK_FAST_SCORE(fn, N)                                                                                          \
    void fn(NRK_FAST_PARAMS_, uint32_t* scores, uint32_t max, uint32_t* count)                                         \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, NRK_FAST_STRENGTH_ROWS_(N), scores, max, count, nullptr, 0, 0, false);                     \
    }
#define NRK_FAST_MASKED_SCORE(fn, N)                                                                                   \
    void fn(NRK_FAST_PARAMS_, uint32_t* scores, uint32_t max, uint32_t* count, NRK_FAST_MASK_PARAMS_)                  \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, NRK_FAST_STRENGTH_ROWS_(N), scores, max, count, bitMask, maskWidth, maskHeight,            \
                         false);                                                                                       \
    }
#define NRK_FAST_SCORE_NMS(fn, N)                                                                                      \
    void fn(NRK_FAST_PARAMS_, uint32_t* scores, uint32_t max, uint32_t* count, uint32_t nmsEnabled, void*)             \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, NRK_FAST_STRENGTH_ROWS_(N), scores, max, count, nullptr, 0, 0, nmsEnabled != 0);           \
    }
#define NRK_FAST_MASKED_SCORE_NMS(fn, N)                                                                               \
    void fn(NRK_FAST_PARAMS_, uint32_t* scores, uint32_t max, uint32_t* count, NRK_FAST_MASK_PARAMS_,                  \
            uint32_t nmsEnabled, void*)                                                                                \
    {                                                                                                                  \
        NRK_FAST_DETECT_(N, NRK_FAST_STRENGTH_ROWS_(N), scores, max, count, bitMask, maskWidth, maskHeight,            \
                         nmsEnabled != 0);                                                                             \
    }
