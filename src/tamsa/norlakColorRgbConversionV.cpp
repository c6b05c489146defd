// NEON row kernels behind the RGB packing and RGB-to-YCbCr helper pointers,
// and the mirrored RGB888-to-RGB565 row of the rotated conversion: 16 pixels
// a step through the format lanes, the rest by the scalar bodies of the C
// kernels, so both give the same bytes.
//
// The YCbCr arithmetic stays in 16-bit lanes: luma sums reach 256 * 255 +
// 128 (unsigned), and each chroma sum 128 * own - k1 * a - k2 * b lies in
// -32640 .. 32640, formed modulo 2^16 and read as signed; its rounding shift
// (s + 128) >> 8 cannot overflow, and the saturating narrow limits 256 to
// 255 as the scalar clamp does.
#include "common/norlakHelper.h"
#include "cpu/norlakColorRows.h"
#include "tamsa/norlakColorLanesV.h"

using namespace nrk::color;
using namespace nrk::color::lanes;

namespace {

template <class From, class To>
void repackRowV(const uint8_t* src, uint8_t* dst, uint32_t length)
{
    const size_t k = whole16(length, [&](size_t i) {
        Lanes<To>::store(dst + To::kBytes * i, Lanes<From>::load(src + From::kBytes * i));
    });
    repackFrom<From, To>(src, dst, k, length);
}

uint8x8_t lumaOf(uint8x8_t r, uint8x8_t g, uint8x8_t b)
{
    uint16x8_t s = vmull_u8(r, vdup_n_u8(77));
    s = vmlal_u8(s, g, vdup_n_u8(150));
    s = vmlal_u8(s, b, vdup_n_u8(29));
    return vrshrn_n_u16(s, 8);
}

// ((128 * own - ka * a - kb * b + 128) >> 8) + 128, limited to 255.
template <uint8_t Ka, uint8_t Kb>
uint8x8_t chromaOf(uint8x8_t own, uint8x8_t a, uint8x8_t b)
{
    uint16x8_t s = vshll_n_u8(own, 7);
    s = vmlsl_u8(s, a, vdup_n_u8(Ka));
    s = vmlsl_u8(s, b, vdup_n_u8(Kb));
    return vqmovun_s16(vaddq_s16(vrshrq_n_s16(vreinterpretq_s16_u16(s), 8), vdupq_n_s16(128)));
}

uint8x8_t cbOf(uint8x8_t r, uint8x8_t g, uint8x8_t b) { return chromaOf<43, 85>(b, r, g); }
uint8x8_t crOf(uint8x8_t r, uint8x8_t g, uint8x8_t b) { return chromaOf<107, 21>(r, g, b); }

template <class Out>
struct ChromaStore;

template <>
struct ChromaStore<PlanesOut> {
    static void put8(uint8_t* c0, uint8_t* c1, size_t i, uint8x8_t cb, uint8x8_t cr)
    {
        vst1_u8(c0 + i, cb);
        vst1_u8(c1 + i, cr);
    }
    static void put16(uint8_t* c0, uint8_t* c1, size_t i, uint8x16_t cb, uint8x16_t cr)
    {
        vst1q_u8(c0 + i, cb);
        vst1q_u8(c1 + i, cr);
    }
};

template <>
struct ChromaStore<PairsOut> {
    static void put8(uint8_t* c0, uint8_t*, size_t i, uint8x8_t cb, uint8x8_t cr)
    {
        const uint8x8x2_t v = {{cb, cr}};
        vst2_u8(c0 + 2 * i, v);
    }
    static void put16(uint8_t* c0, uint8_t*, size_t i, uint8x16_t cb, uint8x16_t cr)
    {
        const uint8x16x2_t v = {{cb, cr}};
        vst2q_u8(c0 + 2 * i, v);
    }
};

// Step 2 takes the even pixels (the low byte of each 16-bit lane pair):
// chroma samples k/2 .. k/2+7 of a step at k, all below floor(n/2).
template <class From, unsigned Step, class Out>
void toYcbcrRowV(const uint8_t* src, uint8_t* y, uint8_t* c0, uint8_t* c1, uint32_t length)
{
    const size_t k = whole16(length, [&](size_t i) {
        const Px16 p = Lanes<From>::load(src + From::kBytes * i);
        const uint8x8_t rl = vget_low_u8(p.r), gl = vget_low_u8(p.g), bl = vget_low_u8(p.b);
        const uint8x8_t rh = vget_high_u8(p.r), gh = vget_high_u8(p.g), bh = vget_high_u8(p.b);
        vst1q_u8(y + i, vcombine_u8(lumaOf(rl, gl, bl), lumaOf(rh, gh, bh)));
        if constexpr (Step == 1) {
            ChromaStore<Out>::put16(c0, c1, i, vcombine_u8(cbOf(rl, gl, bl), cbOf(rh, gh, bh)),
                                    vcombine_u8(crOf(rl, gl, bl), crOf(rh, gh, bh)));
        } else if constexpr (Step == 2) {
            const uint8x8_t re = vmovn_u16(vreinterpretq_u16_u8(p.r)), ge = vmovn_u16(vreinterpretq_u16_u8(p.g));
            const uint8x8_t be = vmovn_u16(vreinterpretq_u16_u8(p.b));
            ChromaStore<Out>::put8(c0, c1, i / 2, cbOf(re, ge, be), crOf(re, ge, be));
        }
    });
    toYcbcrFrom<From, Step, Out>(src, y, c0, c1, k, length);
}

} // namespace

NRK_REPACK_ROW_KERNELS(V, repackRowV)
NRK_TO_YCBCR_ROW_KERNELS(V, toYcbcrRowV)

// Output pixels k .. k+15 are source pixels n-16-k .. n-1-k, reversed; the
// loads stay inside the row whatever its length (nothing below 16 pixels
// goes through them).
void rgb888_to_rgb565_srcFromRight_dstFromLeftV(const uint8_t* p_rgb888, uint8_t* p_rgb565, uint32_t length)
{
    if (length == 0) return;
    const size_t n = length;
    const uint8_t* row = p_rgb888 + 1 - 3 * n;
    const size_t k = whole16(n, [&](size_t i) {
        Lanes<Rgb565>::store(p_rgb565 + 2 * i, reversed(Lanes<Rgb888>::load(row + 3 * (n - kStep - i))));
    });
    repackMirroredFrom<Rgb888, Rgb565>(row, p_rgb565, k, n);
}
