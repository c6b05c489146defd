// NEON members of the YCbCr-to-RGB conversions and of the single-buffer YUV
// and YCrCb 4:2:0, gray, interleaved YCrCb and chroma-swap conversions. Each
// walks the image exactly as its C member does (the walks of norlakColorC)
// with the NEON row kernel, so both give the same bytes; the RGB565 outputs
// honour the destination stride as given, odd strides included.
//
// Gray keeps 16-bit lanes by splitting each Q16 coefficient into its high
// and low bytes: 65536 Y = 256 H + L with H = 76 R + 150 G + 29 B and L = 139
// R + 69 G + 47 B, so Y = (H + (L >> 8) + 128) >> 8 (at most 65407). YCrCb
// needs the Q15 sums in 32-bit lanes.
//
// JPEG MCUs: 8 pixels a vector step. The chroma terms of a chroma block row
// come from 16-bit doubled differences (2 c - 255 = c - ~c) through widening
// multiplies (the two G products accumulated) and one rounding narrowing
// shift by 15, exactly the scalar rule; each pixel is then a widening add of
// its luma and a saturating narrow. Terms are computed once per chroma row
// and serve its V luma rows; with H = 2 each term is duplicated for its two
// pixels. A partial MCU (the last one of a band, narrower than the MCU) goes
// to the scalar body.
#include "common/norlakHelper.h"
#include "cpu/norlakColorMcuRows.h"
#include "cpu/norlakColorRows.h"
#include "tamsa/norlakColorLanesV.h"

#include <algorithm>

using namespace nrk::color;
using namespace nrk::color::lanes;

// ---- Rows -------------------------------------------------------------------

namespace {

// High and low byte sums of 8 pixels (the low or high halves of 16); the
// coefficient vectors hold H and L of R, G, B in that order.
struct GrayCoefficients {
    uint8x16_t h[3], l[3];
};

template <bool High>
inline uint16x8_t grayOf(const uint8x16x3_t& p, const GrayCoefficients& c)
{
    const auto sum = [&](const uint8x16_t (&k)[3]) {
        if constexpr (High)
            return vmlal_high_u8(vmlal_high_u8(vmull_high_u8(p.val[0], k[0]), p.val[1], k[1]), p.val[2], k[2]);
        else
            return vmlal_u8(vmlal_u8(vmull_u8(vget_low_u8(p.val[0]), vget_low_u8(k[0])), vget_low_u8(p.val[1]),
                                     vget_low_u8(k[1])),
                            vget_low_u8(p.val[2]), vget_low_u8(k[2]));
    };
    // The low-byte sums first: in the other order GCC copies an
    // accumulator in every step.
    const uint16x8_t low = sum(c.l);
    return vsraq_n_u16(sum(c.h), low, 8);
}

// (9798 R + 19235 G + 3736 B + 0x4000) >> 15 of 4 pixels.
uint16x4_t q15Luma(uint16x4_t r, uint16x4_t g, uint16x4_t b)
{
    return vrshrn_n_u32(vmlal_n_u16(vmlal_n_u16(vmull_n_u16(r, 9798), g, 19235), b, 3736), 15);
}

// ((16384 own - Ka a - Kb b + 0x4000) >> 15) + 128 of 8 pixels, limited to
// 255 (the shifted sum lies in -128 .. 128).
template <int16_t Ka, int16_t Kb>
uint8x8_t q15Chroma(int16x8_t own, int16x8_t a, int16x8_t b)
{
    auto half = [](int16x4_t o4, int16x4_t a4, int16x4_t b4) {
        return vrshrn_n_s32(vmlsl_n_s16(vmlsl_n_s16(vmull_n_s16(o4, 16384), a4, Ka), b4, Kb), 15);
    };
    const int16x4_t lo = half(vget_low_s16(own), vget_low_s16(a), vget_low_s16(b));
    const int16x4_t hi = half(vget_high_s16(own), vget_high_s16(a), vget_high_s16(b));
    return vqmovun_s16(vaddq_s16(vcombine_s16(lo, hi), vdupq_n_s16(128)));
}

// Y, Cr, Cb of 8 pixels.
[[gnu::always_inline]] inline void ycrcbOf(uint8x8_t r8, uint8x8_t g8, uint8x8_t b8, uint8x8_t& y, uint8x8_t& cr,
                                           uint8x8_t& cb)
{
    const uint16x8_t r = vmovl_u8(r8), g = vmovl_u8(g8), b = vmovl_u8(b8);
    const int16x8_t rs = vreinterpretq_s16_u16(r), gs = vreinterpretq_s16_u16(g), bs = vreinterpretq_s16_u16(b);
    const uint16x4_t lo = q15Luma(vget_low_u16(r), vget_low_u16(g), vget_low_u16(b));
    const uint16x4_t hi = q15Luma(vget_high_u16(r), vget_high_u16(g), vget_high_u16(b));
    y = vmovn_u16(vcombine_u16(lo, hi));
    cr = q15Chroma<13720, 2664>(rs, gs, bs);
    cb = q15Chroma<10855, 5529>(bs, gs, rs);
}

// Y, Cr, Cb of 16 pixels.
[[gnu::always_inline]] inline uint8x16x3_t ycrcbOf(const uint8x16x3_t& p)
{
    uint8x8_t yl, crl, cbl, yh, crh, cbh;
    ycrcbOf(vget_low_u8(p.val[0]), vget_low_u8(p.val[1]), vget_low_u8(p.val[2]), yl, crl, cbl);
    ycrcbOf(vget_high_u8(p.val[0]), vget_high_u8(p.val[1]), vget_high_u8(p.val[2]), yh, crh, cbh);
    return {{vcombine_u8(yl, yh), vcombine_u8(crl, crh), vcombine_u8(cbl, cbh)}};
}

struct McuTermsV {
    int16x8_t r, g, b;
};

int16x8_t q15(int32x4_t lo, int32x4_t hi) { return vcombine_s16(vrshrn_n_s32(lo, 15), vrshrn_n_s32(hi, 15)); }

McuTermsV mcuTerms(uint8x8_t cb, uint8x8_t cr)
{
    const int16x8_t dr = vreinterpretq_s16_u16(vsubl_u8(cr, vmvn_u8(cr)));
    const int16x8_t db = vreinterpretq_s16_u16(vsubl_u8(cb, vmvn_u8(cb)));
    const int16x4_t drl = vget_low_s16(dr), drh = vget_high_s16(dr), dbl = vget_low_s16(db), dbh = vget_high_s16(db);
    return {q15(vmull_n_s16(drl, 22970), vmull_n_s16(drh, 22970)),
            q15(vmlal_n_s16(vmull_n_s16(drl, -11700), dbl, -5638), vmlal_n_s16(vmull_n_s16(drh, -11700), dbh, -5638)),
            q15(vmull_n_s16(dbl, 29032), vmull_n_s16(dbh, 29032))};
}

uint8x8x3_t mcuPixels(uint8x8_t y, int16x8_t r, int16x8_t g, int16x8_t b)
{
    const int16x8_t l = vreinterpretq_s16_u16(vmovl_u8(y));
    return {{vqmovun_s16(vaddq_s16(l, r)), vqmovun_s16(vaddq_s16(l, g)), vqmovun_s16(vaddq_s16(l, b))}};
}

template <unsigned H, unsigned V>
void mcuV(const uint8_t* unit, uint8_t* out, size_t stride, size_t rows, size_t cols)
{
    using S = mcu::Shape<H, V>;
    if (cols < S::kWidth) {
        mcu::mcuFrom<H, V>(unit, out, stride, rows, cols);
        return;
    }
    for (size_t j = 0; j * V < rows; ++j) {
        const McuTermsV t = mcuTerms(vld1_u8(unit + S::kCb + 8 * j), vld1_u8(unit + S::kCr + 8 * j));
        const size_t last = std::min(rows, (j + 1) * V);
        if constexpr (H == 1) {
            for (size_t r = j * V; r < last; ++r)
                vst3_u8(out + r * stride, mcuPixels(vld1_u8(unit + S::lumaRow(r)), t.r, t.g, t.b));
        } else {
            const McuTermsV left{vzip1q_s16(t.r, t.r), vzip1q_s16(t.g, t.g), vzip1q_s16(t.b, t.b)};
            const McuTermsV right{vzip2q_s16(t.r, t.r), vzip2q_s16(t.g, t.g), vzip2q_s16(t.b, t.b)};
            for (size_t r = j * V; r < last; ++r) {
                const uint8_t* y = unit + S::lumaRow(r);
                vst3_u8(out + r * stride, mcuPixels(vld1_u8(y), left.r, left.g, left.b));
                vst3_u8(out + r * stride + 24, mcuPixels(vld1_u8(y + 64), right.r, right.g, right.b));
            }
        }
    }
}

} // namespace

// 16 pixels a step; a row of 16 or more ends with the 16 pixels that end it,
// rewriting a few bytes just written with the same values (dst is not read).
void rgb888ToGrayRowV(const uint8_t* src, uint8_t* dst, uint32_t length)
{
    const GrayCoefficients c{{vdupq_n_u8(76), vdupq_n_u8(150), vdupq_n_u8(29)},
                             {vdupq_n_u8(139), vdupq_n_u8(69), vdupq_n_u8(47)}};
    const auto gray = [&](const uint8_t* s) __attribute__((always_inline)) {
        const uint8x16x3_t p = vld3q_u8(s);
        return vcombine_u8(vrshrn_n_u16(grayOf<false>(p, c), 8), vrshrn_n_u16(grayOf<true>(p, c), 8));
    };
    const size_t steps = length / kStep;
    const uint8_t* s = src;
    for (uint8_t *d = dst, *const end = dst + kStep * steps; d != end; d += kStep, s += 3 * kStep) vst1q_u8(d, gray(s));
    if (length % kStep == 0) return;
    if (steps == 0) {
        grayFrom(src, dst, 0, length);
        return;
    }
    vst1q_u8(dst + length - kStep, gray(src + 3 * (size_t{length} - kStep)));
}

void rgb888ToYcrcbRowV(const uint8_t* src, uint8_t* dst, uint32_t length)
{
    const size_t k =
        whole16(length, [&](size_t i) { vst3q_u8(dst + 3 * i, ycrcbOf(vld3q_u8(src + 3 * i))); });
    ycrcbFrom(src, dst, k, length);
}

// 8 pairs a vector, two vectors a step.
void cbcrSwapRowV(const uint8_t* src, uint8_t* dst, uint32_t length)
{
    size_t k = 0;
    for (; k + 16 <= length; k += 16) {
        const uint8x16_t a = vld1q_u8(src + 2 * k), b = vld1q_u8(src + 2 * k + 16);
        vst1q_u8(dst + 2 * k, vrev16q_u8(a));
        vst1q_u8(dst + 2 * k + 16, vrev16q_u8(b));
    }
    swapPairsFrom(src, dst, k, length);
}

// ---- Members ----------------------------------------------------------------

#define NRK_V_DRIVER(name, form, hSub, vSub, bytes, kernel) \
    NRK_YCBCR_TO_RGB_DRIVER_##form(nrkColor##name##u8V, kernel##V, hSub, vSub, bytes)
NRK_YCBCR_TO_RGB_CONVERSIONS(NRK_V_DRIVER)

NRK_SINGLE_IMAGE_MEMBERS(V, rgb888_to_rgb565_srcFromRight_dstFromLeftV, nrkColorRGB888toYCrCbu8_v2V)

void nrkColorCbCrSwapu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                         uint32_t dstStride)
{
    walkRows(cbcrSwapRowV, src, srcStride, 2, dst, dstStride, 2, srcWidth, srcHeight);
}

#define NRK_MCU_V_MEMBER(name, H, V) \
    void nrkColor##name##toRGB888u8V(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst) \
    { \
        mcu::mcuImage<H, V>(src, width, height, dst, mcuV<H, V>); \
    }
NRK_MCU_CONVERSIONS(NRK_MCU_V_MEMBER)
