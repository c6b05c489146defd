// NEON Sobel u8-to-s16 filters and 3x3 gradient operators (central
// differences, Sobel edge strength and gradients, Scharr), over the walks of
// cpu/norlakGradientRows.h. A row is done 16 centre columns per iteration
// (16-byte loads, each half widened to 16-bit lanes), then one 8-column
// step of 8-byte loads, then the scalar columns of rowFrom; a step of n
// columns from centre x reads columns x-1 .. x+n, so it runs only while
// x + n is inside the row. The 3x3 Sobel and the central differences into
// int16 planes or pairs walk the whole image themselves, in bands of up to
// four output rows (neighbouring rows share the loads and row sums),
// computing only the planes asked for; the u8s16 filter writes its border
// in the same pass, the columns outside the image entering the first and
// last steps of a row as one shifted-in lane.
// Every value is an exact small integer in 16-bit lanes; the stores shift,
// narrow, convert or interleave it as the scalar sinks do.
#include "tamsa/norlakEdgeV.h"

#include "common/norlakMem.h"
#include "common/norlakScratch.h"
#include "cpu/norlakConvSep.h"
#include "cpu/norlakGradientRows.h"
#include "tamsa/norlakV.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

using namespace nrk::gradient;

// ---- Operators over 8 centre columns ----------------------------------------
// The three rows at columns x-1, x, x+1 of 8 centre columns.
struct Window {
    uint8x8_t a[3], b[3], d[3];
};

inline int16x8_t diff(uint8x8_t a, uint8x8_t b) { return vreinterpretq_s16_u16(vsubl_u8(a, b)); }

template <class Op>
struct Lanes;

template <>
struct Lanes<Central> {
    static void at(const Window& w, int16x8_t* gx, int16x8_t* gy)
    {
        *gx = diff(w.b[2], w.b[0]);
        *gy = diff(w.d[1], w.a[1]);
    }
};

// Column sums a + 2b + d give Gx as their right-minus-left difference;
// column differences d - a give Gy as their 1, 2, 1 sum.
template <>
struct Lanes<Sobel> {
    static void at(const Window& w, int16x8_t* gx, int16x8_t* gy)
    {
        const uint16x8_t left = vaddq_u16(vaddl_u8(w.a[0], w.d[0]), vaddl_u8(w.b[0], w.b[0]));
        const uint16x8_t right = vaddq_u16(vaddl_u8(w.a[2], w.d[2]), vaddl_u8(w.b[2], w.b[2]));
        *gx = vreinterpretq_s16_u16(vsubq_u16(right, left));
        const int16x8_t e1 = diff(w.d[1], w.a[1]);
        *gy = vaddq_s16(vaddq_s16(diff(w.d[0], w.a[0]), diff(w.d[2], w.a[2])), vaddq_s16(e1, e1));
    }
};

template <>
struct Lanes<Scharr> {
    static void at(const Window& w, int16x8_t* gx, int16x8_t* gy)
    {
        const int16x8_t outer = vaddq_s16(diff(w.a[2], w.a[0]), diff(w.d[2], w.d[0]));
        *gx = vmlaq_n_s16(vmulq_n_s16(outer, 3), diff(w.b[2], w.b[0]), 10);
        const int16x8_t sides = vaddq_s16(diff(w.d[0], w.a[0]), diff(w.d[2], w.a[2]));
        *gy = vmlaq_n_s16(vmulq_n_s16(sides, 3), diff(w.d[1], w.a[1]), 10);
    }
};

// ---- Stores of 8 results at centre column x ----------------------------------

template <int Shift>
inline int16x8_t shifted(int16x8_t v)
{
    if constexpr (Shift == 0)
        return v;
    else
        return vshrq_n_s16(v, Shift);
}

template <int Shift>
inline void put8(Planar<int16_t, Shift>& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    if (s.dx) vst1q_s16(s.dx + x, shifted<Shift>(gx));
    if (s.dy) vst1q_s16(s.dy + x, shifted<Shift>(gy));
}

// Gx >> 3 lies in [-128, 127]: the narrowing keeps it.
inline void put8(Planar<int8_t, 3>& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    vst1_s8(s.dx + x, vmovn_s16(vshrq_n_s16(gx, 3)));
    vst1_s8(s.dy + x, vmovn_s16(vshrq_n_s16(gy, 3)));
}

inline float32x4_t lowF32(int16x8_t v) { return vcvtq_f32_s32(vmovl_s16(vget_low_s16(v))); }
inline float32x4_t highF32(int16x8_t v) { return vcvtq_f32_s32(vmovl_s16(vget_high_s16(v))); }

inline void put8(PlanarF32& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    const float32x4_t k = vdupq_n_f32(s.scale);
    vst1q_f32(s.dx + x, vmulq_f32(lowF32(gx), k));
    vst1q_f32(s.dx + x + 4, vmulq_f32(highF32(gx), k));
    vst1q_f32(s.dy + x, vmulq_f32(lowF32(gy), k));
    vst1q_f32(s.dy + x + 4, vmulq_f32(highF32(gy), k));
}

template <int Shift>
inline void put8(Interleaved<int16_t, Shift>& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    const int16x8x2_t pairs = {{shifted<Shift>(gx), shifted<Shift>(gy)}};
    vst2q_s16(s.g + 2 * (x - 1), pairs);
}

inline void put8(InterleavedF32& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    const float32x4_t k = vdupq_n_f32(s.scale);
    const float32x4x2_t lo = {{vmulq_f32(lowF32(gx), k), vmulq_f32(lowF32(gy), k)}};
    const float32x4x2_t hi = {{vmulq_f32(highF32(gx), k), vmulq_f32(highF32(gy), k)}};
    vst2q_f32(s.g + 2 * (x - 1), lo);
    vst2q_f32(s.g + 2 * (x - 1) + 8, hi);
}

// |Gx| + |Gy| <= 2040 fits 16 bits; the saturating narrowing is the min.
inline void put8(Strength& s, size_t x, int16x8_t gx, int16x8_t gy)
{
    const uint16x8_t sum = vaddq_u16(vreinterpretq_u16_s16(vabsq_s16(gx)), vreinterpretq_u16_s16(vabsq_s16(gy)));
    vst1_u8(s.d + x, vqmovn_u16(sum));
}

// ---- Sobel and central differences into int16, bands of rows ---------------
// A step of a band reads N source rows (N - 2 output rows) at columns x-1
// (l), x (c) and x+1 (r) for 16 columns: neighbouring output rows share the
// loads and what is computed per source row. Only the planes asked for are
// computed. Every value is within [-1020, 1020], exact in 16-bit lanes.
enum class PlaneSet { Dx, Dy, Both };

struct Halves {
    int16x8_t lo, hi;
};

struct Columns {
    uint8x16_t l, c, r;
};

// f(integral_constant<0>) .. f(integral_constant<N-1>), unrolled whatever
// the optimisation level, so that arrays of vectors stay in registers.
template <size_t N, class F>
__attribute__((always_inline)) inline void unrolled(F&& f)
{
    [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
        (f(std::integral_constant<size_t, I>{}), ...);
    }(std::make_index_sequence<N>{});
}

inline Halves widenedDiff(uint8x16_t p, uint8x16_t q)
{
    return {vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(p), vget_low_u8(q))),
            vreinterpretq_s16_u16(vsubl_high_u8(p, q))};
}

// l + 2c + r <= 1020: exact in unsigned lanes, and as signed ones.
inline Halves smoothed(const Columns& s)
{
    const uint8x16_t two = vdupq_n_u8(2);
    return {vreinterpretq_s16_u16(
                vmlal_u8(vaddl_u8(vget_low_u8(s.l), vget_low_u8(s.r)), vget_low_u8(s.c), vget_low_u8(two))),
            vreinterpretq_s16_u16(vmlal_high_u8(vaddl_high_u8(s.l, s.r), s.c, two))};
}

inline Halves plus(Halves s, Halves t) { return {vaddq_s16(s.lo, t.lo), vaddq_s16(s.hi, t.hi)}; }
inline Halves minus(Halves s, Halves t) { return {vsubq_s16(s.lo, t.lo), vsubq_s16(s.hi, t.hi)}; }

// put(j, gx, gy) for the output rows j = 0 .. N-3 (the plane not asked for
// is left zero). Gx is the sum of neighbouring sums of the row differences
// r - l, Gy the difference of the row sums l + 2c + r two rows apart: the
// output rows share both, and each plane ends on an operation with a free
// destination, so that the stores of register pairs take the results
// where they are (a multiply-add there costs register copies).
template <PlaneSet Planes, size_t N, class Put>
__attribute__((always_inline)) inline void sobelStep(const Columns (&s)[N], Put&& put)
{
    Halves gx[N - 2] = {}, gy[N - 2] = {};
    if constexpr (Planes != PlaneSet::Dy) {
        Halves d[N], pairs[N - 1];
        unrolled<N>([&](auto k) __attribute__((always_inline)) { d[k] = widenedDiff(s[k].r, s[k].l); });
        unrolled<N - 1>([&](auto k) __attribute__((always_inline)) { pairs[k] = plus(d[k], d[k + 1]); });
        unrolled<N - 2>([&](auto j) __attribute__((always_inline)) { gx[j] = plus(pairs[j], pairs[j + 1]); });
    }
    if constexpr (Planes != PlaneSet::Dx) {
        Halves sums[N];
        unrolled<N>([&](auto k) __attribute__((always_inline)) { sums[k] = smoothed(s[k]); });
        unrolled<N - 2>([&](auto j) __attribute__((always_inline)) { gy[j] = minus(sums[j + 2], sums[j]); });
    }
    unrolled<N - 2>([&](auto j) __attribute__((always_inline)) { put(j, gx[j], gy[j]); });
}

// The steps of a band: step(s, put) with put(j, gx, gy) for its output
// rows, and the output rows of the widest band (four rows of both Sobel
// planes do not fit the registers: their values went through the stack).
template <PlaneSet Planes>
struct SobelSteps {
    static constexpr size_t kBandRows = Planes == PlaneSet::Both ? 3 : 4;
    template <size_t N, class Put>
    __attribute__((always_inline)) static void step(const Columns (&s)[N], Put&& put)
    {
        sobelStep<Planes>(s, put);
    }
};

// Central differences: r - l of the middle row, c of the row below minus c
// of the row above, both within [-255, 255].
struct CentralSteps {
    static constexpr size_t kBandRows = 4;
    template <size_t N, class Put>
    __attribute__((always_inline)) static void step(const Columns (&s)[N], Put&& put)
    {
        unrolled<N - 2>([&](auto j) __attribute__((always_inline)) {
            put(j, widenedDiff(s[j + 1].r, s[j + 1].l), widenedDiff(s[j + 2].c, s[j].c));
        });
    }
};

inline Columns columnsAt(const uint8_t* row, size_t x)
{
    return {vld1q_u8(row + x - 1), vld1q_u8(row + x), vld1q_u8(row + x + 1)};
}

// Columns 0 .. 15 with the outside value left of column 0.
inline Columns firstColumns(const uint8_t* row, uint8_t outside)
{
    const uint8x16_t c = vld1q_u8(row);
    return {vextq_u8(vdupq_n_u8(outside), c, 15), c, vld1q_u8(row + 1)};
}

// Columns x .. x+15 ending at the last one, with the outside value right of it.
inline Columns lastColumns(const uint8_t* row, size_t x, uint8_t outside)
{
    const uint8x16_t c = vld1q_u8(row + x);
    return {vld1q_u8(row + x - 1), c, vextq_u8(c, vdupq_n_u8(outside), 1)};
}

// Every column of rows of at least 17: whole steps from column 0, then one
// ending at the last column (it rewrites a few outputs with the same
// values). step(x, load) computes columns x .. x+15, load(k) giving the
// columns of source row k.
template <size_t N, class Step>
__attribute__((always_inline)) inline void borderedColumns(const uint8_t* const (&r)[N], const uint8_t (&left)[N],
                                                             const uint8_t (&right)[N], size_t width, Step&& step)
{
    step(size_t{0}, [&](auto k) __attribute__((always_inline)) { return firstColumns(r[k], left[k]); });
    for (size_t x = 16; x + 16 + 1 <= width; x += 16)
        step(x, [&](auto k) __attribute__((always_inline)) { return columnsAt(r[k], x); });
    const size_t x = width - 16;
    step(x, [&](auto k) __attribute__((always_inline)) { return lastColumns(r[k], x, right[k]); });
}

// Centre columns 1 .. width-2 of rows of at least 18: whole steps, then
// one ending at column width-2.
template <size_t N, class Step>
__attribute__((always_inline)) inline void interiorColumns(const uint8_t* const (&r)[N], size_t width, Step&& step)
{
    size_t x = 1;
    auto load = [&](auto k) __attribute__((always_inline)) { return columnsAt(r[k], x); };
    for (; x + 16 + 1 <= width; x += 16) step(x, load);
    if (x + 1 < width) {
        x = width - 1 - 16;
        step(x, load);
    }
}

template <int Shift>
inline void store16(int16_t* p, Halves g)
{
#if defined(__aarch64__)
    // One ST1 of two registers (SIMDe has no emulation of it).
    vst1q_s16_x2(p, (int16x8x2_t{{shifted<Shift>(g.lo), shifted<Shift>(g.hi)}}));
#else
    vst1q_s16(p, shifted<Shift>(g.lo));
    vst1q_s16(p + 8, shifted<Shift>(g.hi));
#endif
}

// Output rows of int16 planes (column 0 at element 0) and of interleaved
// pairs (column x at element 2 (x - 1)); row(y) gives the row of image row y.
template <PlaneSet Planes, int Shift>
struct PlanesOut {
    int16_t* dx;
    int16_t* dy;
    size_t elems;
    struct Row {
        int16_t* dx;
        int16_t* dy;
        void put(size_t x, Halves gx, Halves gy) const
        {
            if constexpr (Planes != PlaneSet::Dy) store16<Shift>(dx + x, gx);
            if constexpr (Planes != PlaneSet::Dx) store16<Shift>(dy + x, gy);
        }
    };
    Row row(size_t y) const
    {
        return {Planes != PlaneSet::Dy ? dx + y * elems : nullptr,
                Planes != PlaneSet::Dx ? dy + y * elems : nullptr};
    }
};

template <int Shift>
struct PairsOut {
    int16_t* g;
    size_t elems;
    struct Row {
        int16_t* g;
        void put(size_t x, Halves gx, Halves gy) const
        {
            vst2q_s16(g + 2 * (x - 1), (int16x8x2_t{{shifted<Shift>(gx.lo), shifted<Shift>(gy.lo)}}));
            vst2q_s16(g + 2 * (x + 7), (int16x8x2_t{{shifted<Shift>(gx.hi), shifted<Shift>(gy.hi)}}));
        }
    };
    Row row(size_t y) const { return {g + (y - 1) * elems}; }
};

// Rows y .. y+N-3 of the output from N source rows (y-1 .. y+N-2):
// walk(step) calls step(x, load) for each run of 16 columns.
template <class Steps, size_t N, class Out, class Walk>
__attribute__((always_inline)) inline void gradientBand(const Out& out, size_t y, Walk&& walk)
{
    typename Out::Row rows[N - 2];
    unrolled<N - 2>([&](auto j) __attribute__((always_inline)) { rows[j] = out.row(y + j); });
    walk([&](size_t x, auto&& load) __attribute__((always_inline)) {
        Columns s[N];
        unrolled<N>([&](auto k) __attribute__((always_inline)) { s[k] = load(k); });
        Steps::step(s, [&](auto j, Halves gx, Halves gy) __attribute__((always_inline)) { rows[j].put(x, gx, gy); });
    });
}

// band(y, N) for the output rows y .. end-1: the widest bands of the steps,
// then bands of two rows and of one.
template <class Steps, class Band>
__attribute__((always_inline)) inline void inBands(size_t y, size_t end, Band&& band)
{
    constexpr size_t rows = Steps::kBandRows;
    for (; y + rows <= end; y += rows) band(y, std::integral_constant<size_t, rows + 2>{});
    for (; y + 2 <= end; y += 2) band(y, std::integral_constant<size_t, 4>{});
    if (y < end) band(y, std::integral_constant<size_t, 3>{});
}

// The interior (rows 1 .. h-2, columns 1 .. w-2) of an image of at least
// 18 x 3.
template <class Steps, class Out>
void gradientInterior(const uint8_t* src, size_t w, size_t h, size_t stride, const Out& out)
{
    auto band = [&]<size_t N>(size_t y, std::integral_constant<size_t, N>) __attribute__((always_inline)) {
        const uint8_t* r[N];
        unrolled<N>([&](auto k) __attribute__((always_inline)) { r[k] = src + (y - 1 + k) * stride; });
        gradientBand<Steps, N>(out, y, [&](auto&& step) __attribute__((always_inline)) {
            interiorColumns(r, w, step);
        });
    };
    inBands<Steps>(1, h - 1, band);
}

// Every pixel of an image at least 17 wide: rows outside the image are
// `outside` (the constant row) or the nearest edge row, columns outside the
// constant or the edge column of their row.
template <PlaneSet Planes>
void sobelBordered(const uint8_t* src, size_t w, size_t h, size_t stride, int16_t* dx, int16_t* dy, size_t elems,
                   bool replicate, uint8_t value, const uint8_t* outside)
{
    const PlanesOut<Planes, 0> out{dx, dy, elems};
    const uint8_t* top = replicate ? src : outside;
    const uint8_t* bottom = replicate ? src + (h - 1) * stride : outside;
    // Source row i - 1.
    auto sourceRow = [&](size_t i) { return i == 0 ? top : (i - 1 < h ? src + (i - 1) * stride : bottom); };
    auto band = [&]<size_t N>(size_t y, std::integral_constant<size_t, N>) __attribute__((always_inline)) {
        const uint8_t* r[N];
        uint8_t left[N], right[N];
        unrolled<N>([&](auto k) __attribute__((always_inline)) {
            r[k] = sourceRow(y + k);
            left[k] = replicate ? r[k][0] : value;
            right[k] = replicate ? r[k][w - 1] : value;
        });
        gradientBand<SobelSteps<Planes>, N>(out, y, [&](auto&& step) __attribute__((always_inline)) {
            borderedColumns(r, left, right, w, step);
        });
    };
    inBands<SobelSteps<Planes>>(0, h, band);
}

template <class Fn>
void byPlanes(const int16_t* dx, const int16_t* dy, Fn fn)
{
    if (dx && dy)
        fn(std::integral_constant<PlaneSet, PlaneSet::Both>{});
    else if (dx)
        fn(std::integral_constant<PlaneSet, PlaneSet::Dx>{});
    else if (dy)
        fn(std::integral_constant<PlaneSet, PlaneSet::Dy>{});
}

struct NeonRows {
    static constexpr nrk::convsep::EngineFn engine = nrkFilterConvSepMxNs16V;

    template <class Op, class Sink>
    static void row(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width, Sink& sink)
    {
        generalRow<Op>(a, b, d, width, sink);
    }

    // 16 centre columns from x: one 16-byte load per row and offset, the
    // halves as two 8-column windows.
    template <class Op, class Sink>
    static void sixteen(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t x, Sink& sink)
    {
        uint8x16_t ra[3], rb[3], rd[3];
        for (int k = 0; k < 3; ++k) {
            ra[k] = vld1q_u8(a + x - 1 + k);
            rb[k] = vld1q_u8(b + x - 1 + k);
            rd[k] = vld1q_u8(d + x - 1 + k);
        }
        Window lo, hi;
        for (int k = 0; k < 3; ++k) {
            lo.a[k] = vget_low_u8(ra[k]), hi.a[k] = vget_high_u8(ra[k]);
            lo.b[k] = vget_low_u8(rb[k]), hi.b[k] = vget_high_u8(rb[k]);
            lo.d[k] = vget_low_u8(rd[k]), hi.d[k] = vget_high_u8(rd[k]);
        }
        int16x8_t gx, gy;
        Lanes<Op>::at(lo, &gx, &gy);
        put8(sink, x, gx, gy);
        Lanes<Op>::at(hi, &gx, &gy);
        put8(sink, x + 8, gx, gy);
    }

    template <class Op, class Sink>
    static void generalRow(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width, Sink& sink)
    {
        size_t x = 1;
        for (; x + 16 + 1 <= width; x += 16) sixteen<Op>(a, b, d, x, sink);
        if (x + 8 + 1 <= width) {
            Window w;
            for (int k = 0; k < 3; ++k) {
                w.a[k] = vld1_u8(a + x - 1 + k);
                w.b[k] = vld1_u8(b + x - 1 + k);
                w.d[k] = vld1_u8(d + x - 1 + k);
            }
            int16x8_t gx, gy;
            Lanes<Op>::at(w, &gx, &gy);
            put8(sink, x, gx, gy);
            x += 8;
        }
        rowFrom<Op>(a, b, d, sink, x, width - 1);
    }

    // Groups of four columns in the group order, lane for lane the scalar
    // one; the columns after the last group in the tail order.
    static void sobelF32Row(const float* t, const float* m, const float* b, size_t width, float* dx, float* dy)
    {
        const float32x4_t two = vdupq_n_f32(2.0f), eighth = vdupq_n_f32(0.125f);
        const size_t end = sobelF32TailStart(width);
        for (size_t x = 1; x < end; x += 4) {
            const float32x4_t tl = vld1q_f32(t + x - 1), tc = vld1q_f32(t + x), tr = vld1q_f32(t + x + 1);
            const float32x4_t ml = vld1q_f32(m + x - 1), mr = vld1q_f32(m + x + 1);
            const float32x4_t bl = vld1q_f32(b + x - 1), bc = vld1q_f32(b + x), br = vld1q_f32(b + x + 1);
            const float32x4_t sl = vaddq_f32(vaddq_f32(bl, tl), vmulq_f32(ml, two));
            const float32x4_t sr = vaddq_f32(vaddq_f32(br, tr), vmulq_f32(mr, two));
            vst1q_f32(dx + x, vmulq_f32(vsubq_f32(sr, sl), eighth));
            const float32x4_t dl = vsubq_f32(bl, tl), dc = vsubq_f32(bc, tc), dr = vsubq_f32(br, tr);
            vst1q_f32(dy + x, vmulq_f32(vaddq_f32(vaddq_f32(dl, dr), vmulq_f32(dc, two)), eighth));
        }
        sobelF32TailFrom(t, m, b, dx, dy, width);
    }
};

// The 3x3 Sobel into int16 planes and pairs from the two-row bands above;
// narrower images, other operators and types through the shared walks.
struct Neon : Members<NeonRows> {
    using Base = Members<NeonRows>;

    // The steps of the operators with their own band walk (int16 results).
    template <class Op, PlaneSet Planes>
    using StepsOf = std::conditional_t<std::is_same_v<Op, Sobel>, SobelSteps<Planes>, CentralSteps>;
    template <class Op, class T>
    static constexpr bool kBands =
        std::is_same_v<T, int16_t> && (std::is_same_v<Op, Sobel> || std::is_same_v<Op, Central>);

    template <class Op, class T, int Shift>
    static void planar(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, T* dx, T* dy, uint32_t dxyStride)
    {
        if constexpr (kBands<Op, T>) {
            if (w >= 18 && h >= 3) {
                byPlanes(dx, dy, [&](auto planes) {
                    gradientInterior<StepsOf<Op, planes()>>(src, w, h, srcStride,
                                                            PlanesOut<planes(), Shift>{dx, dy, dxyStride / sizeof(T)});
                });
                return;
            }
        }
        Base::planar<Op, T, Shift>(src, w, h, srcStride, dx, dy, dxyStride);
    }

    template <class Op, class T, int Shift>
    static void interleaved(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, T* g, uint32_t gradStride)
    {
        if constexpr (kBands<Op, T>) {
            if (w >= 18 && h >= 3) {
                gradientInterior<StepsOf<Op, PlaneSet::Both>>(src, w, h, srcStride,
                                                              PairsOut<Shift>{g, gradStride / sizeof(T)});
                return;
            }
        }
        Base::interleaved<Op, T, Shift>(src, w, h, srcStride, g, gradStride);
    }

    // The checks and results of the shared walk (its border pass refuses
    // before anything is written; the undefined border writes the interior
    // alone, unchecked); the scratch row holds the constant border row, and
    // is taken for both border types so that the two kinds fail alike
    // without memory.
    static nrkStatus sobel3x3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* dx, int16_t* dy,
                              uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue)
    {
        if (!src || (!dx && !dy)) return NORLAK_EBADPARAM;
        if (w < 17) return Base::sobel3x3(src, w, h, srcStride, dx, dy, dxyStride, borderType, borderValue);
        if (borderType == NORLAK_BORDER_UNDEFINED) {
            planar<Sobel, int16_t, 0>(src, w, h, srcStride, dx, dy, dxyStride);
            return NORLAK_SUCCESS;
        }
        if (borderType != NORLAK_BORDER_CONSTANT && borderType != NORLAK_BORDER_REPLICATE) return NORLAK_EBADPARAM;
        if (h == 0) return NORLAK_SUCCESS;
        if (srcStride < w || dxyStride / 2 < w) return NORLAK_EBADPARAM;
        auto* outside = static_cast<uint8_t*>(nrk::obtainScratchAligned(w, 16));
        if (!outside) return NORLAK_ENORES;
        const bool replicate = borderType == NORLAK_BORDER_REPLICATE;
        if (!replicate) std::memset(outside, borderValue, w);
        byPlanes(dx, dy, [&](auto planes) {
            sobelBordered<planes()>(src, w, h, srcStride, dx, dy, dxyStride / 2, replicate, borderValue, outside);
        });
        nrk::releaseScratch(outside);
        return NORLAK_SUCCESS;
    }
};

} // namespace

#define NRK_EDGE(c, v, result, params, ...) \
    result v params { return Neon::__VA_ARGS__; }
#include "cpu/norlakEdgeMembers.def"
#undef NRK_EDGE

void nrkImageGradientScharrInterleaveds16V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, int16_t* gradients, uint32_t gradStride)
{
    scharrGradientInterleaveds16V(src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}
