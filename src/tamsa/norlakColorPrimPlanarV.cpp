// NEON row kernels from YCbCr to RGB: the planar and pseudo-planar 4:4:4 and
// 4:2:x kernels of the full-range conversions (RGB565, RGB888, RGBA8888),
// and the limited-range 4:2:0 rows of the YCrCb-to-RGBA and YUV-to-RGB565
// conversions (the latter also mirrored). One template: chroma terms once
// per chroma sample, 16 pixels a step (4:2:x: 32, see toRgbRowV), then the
// scalar body of the C kernels for the rest.
//
// All three matrices run in 16-bit lanes, split so that no lane overflows and
// the result equals the 32-bit definition exactly (checked over every Y, Cb,
// Cr). JFIF and Q8: channel = sat(base + outer + ((luma part + inner) >> 8)).
//   JFIF Q8:   R = Y + Cr' + ((103 Cr' + 128) >> 8)
//              G = Y - Cr' + ((73 Cr' - 88 Cb' + 128) >> 8)
//              B = Y + 2 Cb' + ((-58 Cb' + 128) >> 8)
//   Q8 (298 Y - 4768): Y + outer + ((42 Y - 4768 + inner) >> 8):
//              R: Cr', 153 Cr';  G: -Cr', -100 Cb' + 48 Cr';  B: 2 Cb', 5 Cb'.
//   Q10 (Y'' = max(Y - 16, 0)): an unsigned luma part and a signed chroma
//              part added with saturation, see Bt601Q10V.
// The saturating narrow to 0 .. 255 is the clamp of each definition (for
// Q10 the limit 0x3FFFF before the shift by 10 is the same bound).
#include "common/norlakHelper.h"
#include "cpu/norlakColorRows.h"
#include "tamsa/norlakColorLanesV.h"

#include <iterator>
#include <utility>

using namespace nrk::color;
using namespace nrk::color::lanes;

// The pixel helpers must melt into the row loop for the chroma terms to
// stay in registers.
#define NRK_LANES_INLINE inline __attribute__((always_inline))

namespace {

// Chroma terms of 8 samples: N per matrix (3 outer, and 3 inner where the
// luma enters the rounded part).
template <int N>
struct TermsV {
    int16x8_t v[N];
};

// Each term twice, for both pixels of a pair: samples 0-3 to lanes of lo,
// 4-7 to hi (written out so that the terms stay in registers).
template <int N, size_t... I>
void duplicate(const TermsV<N>& t, TermsV<N>& lo, TermsV<N>& hi, std::index_sequence<I...>)
{
    ((lo.v[I] = vzip1q_s16(t.v[I], t.v[I]), hi.v[I] = vzip2q_s16(t.v[I], t.v[I])), ...);
}

int16x8_t s16(uint8x8_t v) { return vreinterpretq_s16_u16(vmovl_u8(v)); }
int16x8_t centred(uint8x8_t v) { return vreinterpretq_s16_u16(vsubl_u8(v, vdup_n_u8(128))); }
int16x8_t centredHigh(uint8x16_t v) { return vreinterpretq_s16_u16(vsubl_high_u8(v, vdupq_n_u8(128))); }

struct JfifV {
    using Scalar = Jfif;
    using T = TermsV<3>;
    static T terms(int16x8_t cb, int16x8_t cr)
    {
        const int16x8_t round = vdupq_n_s16(128);
        const int16x8_t r = vaddq_s16(cr, vshrq_n_s16(vmlaq_n_s16(round, cr, 103), 8));
        const int16x8_t g =
            vsubq_s16(vshrq_n_s16(vmlaq_n_s16(vmlaq_n_s16(round, cr, 73), cb, -88), 8), cr);
        const int16x8_t b = vaddq_s16(vaddq_s16(cb, cb), vshrq_n_s16(vmlaq_n_s16(round, cb, -58), 8));
        return {{r, g, b}};
    }
    static void pixels(uint8x8_t y, const T& t, uint8x8_t out[3])
    {
        const int16x8_t l = s16(y);
        out[0] = vqmovun_s16(vaddq_s16(l, t.v[0]));
        out[1] = vqmovun_s16(vaddq_s16(l, t.v[1]));
        out[2] = vqmovun_s16(vaddq_s16(l, t.v[2]));
    }
};

// Luma base and inner luma part of the two limited-range matrices.
template <class S, class Derived>
struct LimitedV {
    using Scalar = S;
    using T = TermsV<6>;
    static uint8x8_t channel(int16x8_t base, int16x8_t inner, int16x8_t outerTerm, int16x8_t innerTerm)
    {
        return vqmovun_s16(vsraq_n_s16(vaddq_s16(base, outerTerm), vaddq_s16(inner, innerTerm), 8));
    }
    static void pixels(uint8x8_t y, const T& t, uint8x8_t out[3])
    {
        int16x8_t base, inner;
        Derived::luma(y, base, inner);
        out[0] = channel(base, inner, t.v[0], t.v[3]);
        out[1] = channel(base, inner, t.v[1], t.v[4]);
        out[2] = channel(base, inner, t.v[2], t.v[5]);
    }
};

// Q10 through the unsigned luma part: floor((1192 Y'' + c) / 1024) =
// floor((149 Y'' + floor(c / 8)) / 128), with 149 Y'' at most 35611 in an
// unsigned lane and floor(c / 8) in a signed one, added with unsigned
// saturation (USQADD) and narrowed by a saturating shift by 7 (below 0 or
// from 32640 on, the sum gives 0 or 255 as the definition). floor(c / 8) of
// B reaches -33056, so B adds it in two halves of one sign, floor and
// ceiling of Q / 2: a sum saturated after the first half stays saturated.
//   R: 204 Cr' + (Cr' >> 2)
//   G: -50 Cb' - 104 Cr' + ((-Cr') >> 3)
//   B: 129 Cb' + (Cb' >> 3), then that plus (Cb' >> 2) - (Cb' >> 3)
struct Bt601Q10V {
    using Scalar = Bt601Q10;
    using T = TermsV<4>;
    static T terms(int16x8_t cb, int16x8_t cr)
    {
        const int16x8_t r = vmlaq_n_s16(vshrq_n_s16(cr, 2), cr, 204);
        const int16x8_t g = vmlaq_n_s16(vmlaq_n_s16(vshrq_n_s16(vnegq_s16(cr), 3), cr, -104), cb, -50);
        const int16x8_t eighth = vshrq_n_s16(cb, 3);
        const int16x8_t b1 = vmlaq_n_s16(eighth, cb, 129);
        const int16x8_t b2 = vmlaq_n_s16(vsubq_s16(vshrq_n_s16(cb, 2), eighth), cb, 129);
        return {{r, g, b1, b2}};
    }
    NRK_LANES_INLINE static uint16x8_t sum(uint16x8_t luma, int16x8_t chroma) { return vsqaddq_u16(luma, chroma); }
    // 16 pixels: lanes 0-7 with the terms lo, 8-15 with hi.
    NRK_LANES_INLINE static void pixels16(uint8x16_t y, const T& lo, const T& hi, uint8x16_t out[3])
    {
        const uint8x16_t l = vqsubq_u8(y, vdupq_n_u8(16));
        const uint8x16_t k = vdupq_n_u8(149);
        const uint16x8_t pl = vmull_u8(vget_low_u8(l), vget_low_u8(k)), ph = vmull_high_u8(l, k);
        const auto narrow = [](uint16x8_t a, uint16x8_t b) {
            return vcombine_u8(vqshrn_n_u16(a, 7), vqshrn_n_u16(b, 7));
        };
        out[0] = narrow(sum(pl, lo.v[0]), sum(ph, hi.v[0]));
        out[1] = narrow(sum(pl, lo.v[1]), sum(ph, hi.v[1]));
        out[2] = narrow(sum(sum(pl, lo.v[2]), lo.v[3]), sum(sum(ph, hi.v[2]), hi.v[3]));
    }
};

struct Bt601Q8V : LimitedV<Bt601Q8, Bt601Q8V> {
    static T terms(int16x8_t cb, int16x8_t cr)
    {
        return {{cr, vnegq_s16(cr), vaddq_s16(cb, cb), vmulq_n_s16(cr, 153),
                 vmlaq_n_s16(vmulq_n_s16(cb, -100), cr, 48), vmulq_n_s16(cb, 5)}};
    }
    static void luma(uint8x8_t y, int16x8_t& base, int16x8_t& inner)
    {
        base = s16(y);
        inner = vmlaq_n_s16(vdupq_n_s16(-4768), base, 42);
    }
};

// Centred Cb and Cr of 8 samples from i, and of 16 (two halves) from i.
template <class In>
struct ChromaLoad;

template <>
struct ChromaLoad<PlanesIn> {
    static void get8(const uint8_t* c0, const uint8_t* c1, size_t i, int16x8_t& cb, int16x8_t& cr)
    {
        cb = centred(vld1_u8(c0 + i));
        cr = centred(vld1_u8(c1 + i));
    }
    static void get16(const uint8_t* c0, const uint8_t* c1, size_t i, int16x8_t cb[2], int16x8_t cr[2])
    {
        const uint8x16_t u = vld1q_u8(c0 + i), v = vld1q_u8(c1 + i);
        cb[0] = centred(vget_low_u8(u));
        cb[1] = centredHigh(u);
        cr[0] = centred(vget_low_u8(v));
        cr[1] = centredHigh(v);
    }
};

template <bool CbFirst>
struct PairLoad {
    static void get8(const uint8_t* c0, const uint8_t*, size_t i, int16x8_t& cb, int16x8_t& cr)
    {
        const uint8x8x2_t p = vld2_u8(c0 + 2 * i);
        cb = centred(p.val[CbFirst ? 0 : 1]);
        cr = centred(p.val[CbFirst ? 1 : 0]);
    }
    static void get16(const uint8_t* c0, const uint8_t*, size_t i, int16x8_t cb[2], int16x8_t cr[2])
    {
        const uint8x16x2_t p = vld2q_u8(c0 + 2 * i);
        const uint8x16_t u = p.val[CbFirst ? 0 : 1], v = p.val[CbFirst ? 1 : 0];
        cb[0] = centred(vget_low_u8(u));
        cb[1] = centredHigh(u);
        cr[0] = centred(vget_low_u8(v));
        cr[1] = centredHigh(v);
    }
};

template <>
struct ChromaLoad<CbCrIn> : PairLoad<true> {};
template <>
struct ChromaLoad<CrCbIn> : PairLoad<false> {};

// 16 pixels converted from their luma and the chroma terms of their lanes.
template <class M>
NRK_LANES_INLINE Px16 convert16(uint8x16_t l, const typename M::T& lo, const typename M::T& hi)
{
    if constexpr (requires(uint8x16_t o[3]) { M::pixels16(l, lo, hi, o); }) {
        uint8x16_t c[3];
        M::pixels16(l, lo, hi, c);
        return {c[0], c[1], c[2], vdupq_n_u8(255)};
    } else {
        uint8x8_t a[3], b[3];
        M::pixels(vget_low_u8(l), lo, a);
        M::pixels(vget_high_u8(l), hi, b);
        return {vcombine_u8(a[0], b[0]), vcombine_u8(a[1], b[1]), vcombine_u8(a[2], b[2]), vdupq_n_u8(255)};
    }
}

// 4:2:x rows go 32 pixels a step: the luma split into even and odd pixels
// meets the terms of 16 chroma samples without duplicating them, and the
// results are zipped back into pixel order. One 16-pixel step with
// duplicated terms may follow. A step at k reads chroma samples k/2 onwards,
// all below ceil(n/2). Mirror stores each reversed group at columns n-16-k ..
// n-1-k.
template <class M, class Out, unsigned Sub, class In, bool Mirror>
void toRgbRowV(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t length)
{
    const size_t n = length;
    auto put = [&](size_t i, const Px16& px) {
        if constexpr (Mirror)
            Lanes<Out>::store(out + Out::kBytes * (n - kStep - i), reversed(px));
        else
            Lanes<Out>::store(out + Out::kBytes * i, px);
    };
    size_t k = 0;
    if constexpr (Sub == 2) {
        for (; k + 2 * kStep <= n; k += 2 * kStep) {
            int16x8_t cb[2], cr[2];
            ChromaLoad<In>::get16(c0, c1, k / 2, cb, cr);
            const typename M::T lo = M::terms(cb[0], cr[0]), hi = M::terms(cb[1], cr[1]);
            const uint8x16x2_t l = vld2q_u8(y + k);
            const Px16 even = convert16<M>(l.val[0], lo, hi), odd = convert16<M>(l.val[1], lo, hi);
            const uint8x16_t opaque = vdupq_n_u8(255);
            put(k, {vzip1q_u8(even.r, odd.r), vzip1q_u8(even.g, odd.g), vzip1q_u8(even.b, odd.b), opaque});
            put(k + kStep, {vzip2q_u8(even.r, odd.r), vzip2q_u8(even.g, odd.g), vzip2q_u8(even.b, odd.b), opaque});
        }
    }
    for (; k + kStep <= n; k += kStep) {
        typename M::T lo, hi;
        if constexpr (Sub == 2) {
            int16x8_t cb, cr;
            ChromaLoad<In>::get8(c0, c1, k / 2, cb, cr);
            duplicate(M::terms(cb, cr), lo, hi, std::make_index_sequence<std::size(decltype(lo.v){})>{});
        } else {
            int16x8_t cb[2], cr[2];
            ChromaLoad<In>::get16(c0, c1, k, cb, cr);
            lo = M::terms(cb[0], cr[0]);
            hi = M::terms(cb[1], cr[1]);
        }
        put(k, convert16<M>(vld1q_u8(y + k), lo, hi));
    }
    toRgbFrom<typename M::Scalar, Out, Sub, In, Mirror>(y, c0, c1, out, k, n);
}

} // namespace

NRK_TO_RGB_ROW_KERNELS(V, V, toRgbRowV, JfifV, Bt601Q10V, Bt601Q8V)
