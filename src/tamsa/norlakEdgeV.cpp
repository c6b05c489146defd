// NEON Sobel u8-to-s16 filters and 3x3 gradient operators (central
// differences, Sobel edge strength and gradients, Scharr), over the walks of
// cpu/norlakGradientRows.h. A row is done 16 centre columns per iteration
// (16-byte loads, each half widened to 16-bit lanes), then one 8-column
// step of 8-byte loads, then the scalar columns of rowFrom; a step of n
// columns from centre x reads columns x-1 .. x+n, so it runs only while
// x + n is inside the row. The 3x3 Sobel into int16 planes or pairs has
// its own step (sobel16): only the planes asked for are computed, and a row
// of at least 16 outputs ends with a step ending exactly at its last one.
// Every value is an exact small integer in 16-bit lanes; the stores shift,
// narrow, convert or interleave it as the scalar sinks do.
#include "tamsa/norlakEdgeV.h"

#include "cpu/norlakConvSep.h"
#include "cpu/norlakGradientRows.h"
#include "tamsa/norlakV.h"

#include <type_traits>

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

// ---- Sobel into int16, 16 centre columns a step ------------------------------
// With P = BR - TL and Q = TR - BL, Gx = P + Q + 2 (R - L) and
// Gy = P - Q + 2 (B - T): both planes from four widening differences. A
// plane asked for alone takes its own three differences. Every value is
// within [-1020, 1020], exact in 16-bit lanes. The rows are a (above), b
// and d (below) at columns x-1 (0), x (1) and x+1 (2).
enum class SobelPlanes { Dx, Dy, Both };

struct SobelHalves {
    int16x8_t lo, hi;
};

inline SobelHalves widenedDiff(uint8x16_t p, uint8x16_t q)
{
    return {vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(p), vget_low_u8(q))),
            vreinterpretq_s16_u16(vsubl_high_u8(p, q))};
}

// s + 2 t + u, and s + t with s - t, on both halves.
inline SobelHalves weighted121(SobelHalves s, SobelHalves t, SobelHalves u)
{
    return {vmlaq_n_s16(vaddq_s16(s.lo, u.lo), t.lo, 2), vmlaq_n_s16(vaddq_s16(s.hi, u.hi), t.hi, 2)};
}
inline SobelHalves plus(SobelHalves s, SobelHalves t) { return {vaddq_s16(s.lo, t.lo), vaddq_s16(s.hi, t.hi)}; }
inline SobelHalves minus(SobelHalves s, SobelHalves t) { return {vsubq_s16(s.lo, t.lo), vsubq_s16(s.hi, t.hi)}; }
inline SobelHalves twiceAdd(SobelHalves s, SobelHalves t)
{
    return {vmlaq_n_s16(s.lo, t.lo, 2), vmlaq_n_s16(s.hi, t.hi, 2)};
}

template <SobelPlanes Planes, class Put>
inline void sobel16(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t x, Put put)
{
    const uint8x16_t a0 = vld1q_u8(a + x - 1), a2 = vld1q_u8(a + x + 1);
    const uint8x16_t d0 = vld1q_u8(d + x - 1), d2 = vld1q_u8(d + x + 1);
    if constexpr (Planes == SobelPlanes::Dx) {
        const SobelHalves mid = widenedDiff(vld1q_u8(b + x + 1), vld1q_u8(b + x - 1));
        put(weighted121(widenedDiff(a2, a0), mid, widenedDiff(d2, d0)), SobelHalves{});
    } else if constexpr (Planes == SobelPlanes::Dy) {
        const SobelHalves mid = widenedDiff(vld1q_u8(d + x), vld1q_u8(a + x));
        put(SobelHalves{}, weighted121(widenedDiff(d0, a0), mid, widenedDiff(d2, a2)));
    } else {
        const SobelHalves p = widenedDiff(d2, a0), q = widenedDiff(a2, d0);
        const SobelHalves rl = widenedDiff(vld1q_u8(b + x + 1), vld1q_u8(b + x - 1));
        const SobelHalves bt = widenedDiff(vld1q_u8(d + x), vld1q_u8(a + x));
        put(twiceAdd(plus(p, q), rl), twiceAdd(minus(p, q), bt));
    }
}

// Centre columns 1 .. width-2 of a row of at least 18 columns: whole steps,
// then one last step ending at column width-2 (it rewrites a few outputs
// with the same values).
template <SobelPlanes Planes, class Put>
inline void sobelRow(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width, Put put)
{
    size_t x = 1;
    for (; x + 16 + 1 <= width; x += 16) sobel16<Planes>(a, b, d, x, [&](SobelHalves gx, SobelHalves gy) { put(x, gx, gy); });
    if (x + 1 < width) {
        x = width - 1 - 16;
        sobel16<Planes>(a, b, d, x, [&](SobelHalves gx, SobelHalves gy) { put(x, gx, gy); });
    }
}

struct NeonRows {
    static constexpr nrk::convsep::EngineFn engine = nrkFilterConvSepMxNs16V;

    // Sobel into int16 planes or pairs: each plane asked for computed alone.
    template <class Op, int Shift>
    static void row(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width, Planar<int16_t, Shift>& sink)
    {
        if constexpr (std::is_same_v<Op, Sobel>) {
            if (width >= 18) {
                int16_t* dx = sink.dx;
                int16_t* dy = sink.dy;
                auto store = [](int16_t* p, SobelHalves g) {
                    vst1q_s16(p, shifted<Shift>(g.lo));
                    vst1q_s16(p + 8, shifted<Shift>(g.hi));
                };
                if (dx && dy)
                    sobelRow<SobelPlanes::Both>(a, b, d, width, [&](size_t x, SobelHalves gx, SobelHalves gy) {
                        store(dx + x, gx);
                        store(dy + x, gy);
                    });
                else if (dx)
                    sobelRow<SobelPlanes::Dx>(a, b, d, width,
                                              [&](size_t x, SobelHalves gx, SobelHalves) { store(dx + x, gx); });
                else
                    sobelRow<SobelPlanes::Dy>(a, b, d, width,
                                              [&](size_t x, SobelHalves, SobelHalves gy) { store(dy + x, gy); });
                return;
            }
        }
        generalRow<Op>(a, b, d, width, sink);
    }
    template <class Op, int Shift>
    static void row(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width,
                    Interleaved<int16_t, Shift>& sink)
    {
        if constexpr (std::is_same_v<Op, Sobel>) {
            if (width >= 18) {
                int16_t* g = sink.g;
                sobelRow<SobelPlanes::Both>(a, b, d, width, [&](size_t x, SobelHalves gx, SobelHalves gy) {
                    vst2q_s16(g + 2 * (x - 1), (int16x8x2_t{{shifted<Shift>(gx.lo), shifted<Shift>(gy.lo)}}));
                    vst2q_s16(g + 2 * (x + 7), (int16x8x2_t{{shifted<Shift>(gx.hi), shifted<Shift>(gy.hi)}}));
                });
                return;
            }
        }
        generalRow<Op>(a, b, d, width, sink);
    }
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

} // namespace

using Neon = Members<NeonRows>;

#define NRK_EDGE(c, v, result, params, ...) \
    result v params { return Neon::__VA_ARGS__; }
#include "cpu/norlakEdgeMembers.def"
#undef NRK_EDGE

void nrkImageGradientScharrInterleaveds16V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, int16_t* gradients, uint32_t gradStride)
{
    scharrGradientInterleaveds16V(src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}
