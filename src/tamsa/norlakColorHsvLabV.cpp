// RGB888 to HSV888 and RGBA8888 to LAB, NEON: the row kernels rgb8882hsvV
// and rgb2labV and the HSV NEON member. Both give the bytes of the scalar
// rules of norlakColorHsvLabRows.h, which also finish each row.
//
// HSV, 16 pixels a step (then 8, then the scalar rule): the two
// reciprocals of a pixel, OneByxLUT[max] and OneByxLUT[delta], are computed
// rather than read. OneByxLUT[i] = floor((131072 + i) / (2 i)), and the
// correctly rounded float quotient of those two exact integers never
// crosses an integer: a quotient that is not whole lies at least 1 / (2 i)
// from the next integer, while half an ulp of it is below 2^-7 / i. So the
// truncated float quotient is the table's value for every i in 1 .. 255. The H rule ((t 85 >> 1) + 0x8000) >> 16 is the rounding
// shift (85 t + 2^16) >> 17: floor((floor(x / 2) + k) / m) = floor((x / 2
// + k) / m) for integers k, m.
//
// LAB, 8 pixels a step: the table reads (linear light, then the cube-root
// pair of each of X, Y, Z) go through the driver's work areas (pT24Out,
// pIdx1, pIni) one element each; everything else is whole-vector integer
// arithmetic with the scalar rule's roundings.
#include "common/norlakHelper.h"
#include "cpu/norlakColorHsvLabRows.h"
#include "cpu/norlakColorRows.h"
#include "tamsa/norlakV.h"

using namespace nrk::color;

namespace {

// ---- HSV ---------------------------------------------------------------------

// OneByxLUT[i] of 4 lanes. Lane i = 0 gives 131072 instead of 0 (no
// division by zero); every use multiplies it by 0 (a zero maximum has a
// zero difference, a zero difference zero sector differences).
uint32x4_t reciprocal4(uint16x4_t i16)
{
    const float32x4_t i = vcvtq_f32_u32(vmovl_u16(i16));
    const float32x4_t num = vaddq_f32(i, vdupq_n_f32(131072.0f));
    const float32x4_t den = vmaxq_f32(vaddq_f32(i, i), vdupq_n_f32(1.0f));
    return vcvtq_u32_f32(vdivq_f32(num, den));
}

uint16x8_t mask16(uint8x8_t m) { return vreinterpretq_u16_s16(vmovl_s8(vreinterpret_s8_u8(m))); }
int16x8_t signedDiff(uint8x8_t a, uint8x8_t b) { return vreinterpretq_s16_u16(vsubl_u8(a, b)); }

// (recip(max) delta 255 + 0x8000) >> 16 of 4 pixels.
uint16x4_t saturation4(uint32x4_t recipMax, uint16x4_t delta)
{
    return vrshrn_n_u32(vmulq_u32(recipMax, vmull_n_u16(delta, 255)), 16);
}

// (85 t + 2^16) >> 17 with t = diff recip(delta) + (sector << 16), 4 pixels.
int16x4_t hue4(int16x4_t diff, uint32x4_t recipDelta, uint16x4_t sector)
{
    const int32x4_t t = vmlaq_s32(vreinterpretq_s32_u32(vshlq_n_u32(vmovl_u16(sector), 16)), vmovl_s16(diff),
                                  vreinterpretq_s32_u32(recipDelta));
    return vmovn_s32(vrshrq_n_s32(vmulq_n_s32(t, 85), 17));
}

struct Hsv8 {
    uint8x8_t h, s, v;
};

Hsv8 hsv8(uint8x8_t r, uint8x8_t g, uint8x8_t b)
{
    const uint8x8_t max = vmax_u8(vmax_u8(r, g), b);
    const uint8x8_t delta = vsub_u8(max, vmin_u8(vmin_u8(r, g), b));
    const uint16x8_t max16 = vmovl_u8(max), delta16 = vmovl_u8(delta);
    const uint32x4_t rmLo = reciprocal4(vget_low_u16(max16)), rmHi = reciprocal4(vget_high_u16(max16));
    const uint32x4_t rdLo = reciprocal4(vget_low_u16(delta16)), rdHi = reciprocal4(vget_high_u16(delta16));

    const uint16x8_t s = vcombine_u16(saturation4(rmLo, vget_low_u16(delta16)), saturation4(rmHi, vget_high_u16(delta16)));

    // Sector tests in the scalar order: R first, then G.
    const uint8x8_t isR = vceq_u8(r, max);
    const uint8x8_t isG = vbic_u8(vceq_u8(g, max), isR);
    const int16x8_t diff = vbslq_s16(mask16(isR), signedDiff(g, b), vbslq_s16(mask16(isG), signedDiff(b, r), signedDiff(r, g)));
    const uint8x8_t sector =
        vbsl_u8(isR, vand_u8(vclt_u8(g, b), vdup_n_u8(6)), vbsl_u8(isG, vdup_n_u8(2), vdup_n_u8(4)));
    const uint16x8_t sector16 = vmovl_u8(sector);
    const int16x8_t h = vcombine_s16(hue4(vget_low_s16(diff), rdLo, vget_low_u16(sector16)),
                                     hue4(vget_high_s16(diff), rdHi, vget_high_u16(sector16)));
    return {vmovn_u16(vreinterpretq_u16_s16(h)), vmovn_u16(s), max};
}

// ---- LAB ---------------------------------------------------------------------

uint16x4_t matrixRow4(const int32_t (&m)[3], uint16x4_t r, uint16x4_t g, uint16x4_t b)
{
    const uint32x4_t sum = vmlal_n_u16(vmlal_n_u16(vmull_n_u16(r, static_cast<uint16_t>(m[0])), g,
                                                   static_cast<uint16_t>(m[1])),
                                       b, static_cast<uint16_t>(m[2]));
    return vrshrn_n_u32(sum, 15);
}

// The lab::f rule of 8 values: cube root interpolated between the table
// pair of each lane (read into pIni, lanes interleaved low, high), or the
// linear part at or below 145.
int16x8_t f8(uint16x8_t t, int16x8x2_t pair)
{
    const int16x8_t frac = vreinterpretq_s16_u16(vandq_u16(t, vdupq_n_u16(63)));
    const int16x8_t step = vsubq_s16(pair.val[1], pair.val[0]);
    const int16x8_t cube = vaddq_s16(pair.val[0], vcombine_s16(vrshrn_n_s32(vmull_s16(vget_low_s16(step), vget_low_s16(frac)), 6),
                                                                vrshrn_n_s32(vmull_s16(vget_high_s16(step), vget_high_s16(frac)), 6)));
    const uint32x4_t offset = vdupq_n_u32(lab::kLinearOffset);
    const uint16x8_t linear =
        vcombine_u16(vrshrn_n_u32(vmlal_n_u16(offset, vget_low_u16(t), lab::kLinearSlope), 10),
                     vrshrn_n_u32(vmlal_n_u16(offset, vget_high_u16(t), lab::kLinearSlope), 10));
    return vbslq_s16(vcltq_u16(t, vdupq_n_u16(lab::kCubeFirst)), vreinterpretq_s16_u16(linear), cube);
}

// L from fy: (18931 fy - 42781901 + 2^19) >> 20 of 8 values.
uint8x8_t light8(int16x8_t fy)
{
    const int32x4_t offset = vdupq_n_s32(-lab::kLightOffset);
    const int32x4_t lo = vmlal_n_s16(offset, vget_low_s16(fy), lab::kLightSlope);
    const int32x4_t hi = vmlal_n_s16(offset, vget_high_s16(fy), lab::kLightSlope);
    return vqmovun_s16(vcombine_s16(vmovn_s32(vrshrq_n_s32(lo, 20)), vmovn_s32(vrshrq_n_s32(hi, 20))));
}

// ((d k + 2^(n-1)) >> n) + 128 limited to 0 .. 255, of 8 values.
template <int16_t K, int N>
uint8x8_t opponent8(int16x8_t d)
{
    const int16x8_t v = vcombine_s16(vrshrn_n_s32(vmull_n_s16(vget_low_s16(d), K), N),
                                     vrshrn_n_s32(vmull_n_s16(vget_high_s16(d), K), N));
    return vqmovun_s16(vaddq_s16(v, vdupq_n_s16(128)));
}

} // namespace

void rgb8882hsvV(const uint8_t* p_rgb888, uint8_t* p_hsv888, uint32_t length)
{
    size_t k = 0;
    for (; k + 16 <= length; k += 16) {
        const uint8x16x3_t p = vld3q_u8(p_rgb888 + 3 * k);
        const Hsv8 lo = hsv8(vget_low_u8(p.val[0]), vget_low_u8(p.val[1]), vget_low_u8(p.val[2]));
        const Hsv8 hi = hsv8(vget_high_u8(p.val[0]), vget_high_u8(p.val[1]), vget_high_u8(p.val[2]));
        const uint8x16x3_t out = {{vcombine_u8(lo.h, hi.h), vcombine_u8(lo.s, hi.s), vcombine_u8(lo.v, hi.v)}};
        vst3q_u8(p_hsv888 + 3 * k, out);
    }
    if (k + 8 <= length) {
        const uint8x8x3_t p = vld3_u8(p_rgb888 + 3 * k);
        const Hsv8 c = hsv8(p.val[0], p.val[1], p.val[2]);
        const uint8x8x3_t out = {{c.h, c.s, c.v}};
        vst3_u8(p_hsv888 + 3 * k, out);
        k += 8;
    }
    hsv::hsvFrom(p_rgb888, p_hsv888, k, length);
}

nrkStatus nrkColorRGB888ToHSV888u8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                    uint8_t* dst, uint32_t dstStride)
{
    walkRows(rgb8882hsvV, src, srcStride, 3, dst, dstStride, 3, srcWidth, srcHeight);
    return NORLAK_SUCCESS;
}

void rgb2labV(const uint8_t* pImgTrav, uint8_t* pOutImgTrav, uint32_t length, uint16_t* pT24, uint16_t* pT24Out,
              uint16_t* pIdx1, int16_t* pIni, int16_t* pT13)
{
    size_t k = 0;
    for (; k + 8 <= length; k += 8) {
        const uint8_t* p = pImgTrav + 4 * k;
        const uint8x8x4_t px = vld4_u8(p);
        // Channel c of pixel j at 8c + j.
        for (size_t j = 0; j < 8; ++j)
            for (size_t c = 0; c < 3; ++c) pT24Out[8 * c + j] = pT24[p[4 * j + c]];
        uint16x8_t lin[3];
        for (size_t c = 0; c < 3; ++c) {
            const uint16x8_t c16 = vmovl_u8(px.val[c]);
            // Lanes above the segment wrap here and are not selected.
            const uint16x8_t segment = vrshrq_n_u16(vmulq_n_u16(c16, lab::kSegmentSlope), 10);
            lin[c] = vbslq_u16(vcleq_u16(c16, vdupq_n_u16(lab::kSegmentLast)), segment, vld1q_u16(pT24Out + 8 * c));
        }
        uint16x8_t t[3];
        for (size_t c = 0; c < 3; ++c) {
            t[c] = vcombine_u16(
                matrixRow4(lab::kMatrix[c], vget_low_u16(lin[0]), vget_low_u16(lin[1]), vget_low_u16(lin[2])),
                matrixRow4(lab::kMatrix[c], vget_high_u16(lin[0]), vget_high_u16(lin[1]), vget_high_u16(lin[2])));
            vst1q_u16(pIdx1 + 8 * c, vshrq_n_u16(t[c], 6));
        }
        for (size_t j = 0; j < 24; ++j) {
            pIni[2 * j] = pT13[pIdx1[j]];
            pIni[2 * j + 1] = pT13[pIdx1[j] + 1];
        }
        const int16x8_t fx = f8(t[0], vld2q_s16(pIni)), fy = f8(t[1], vld2q_s16(pIni + 16)),
                        fz = f8(t[2], vld2q_s16(pIni + 32));
        const uint8x8x4_t out = {
            {light8(fy), opponent8<125, 12>(vsubq_s16(fx, fy)), opponent8<25, 11>(vsubq_s16(fy, fz)), px.val[3]}};
        vst4_u8(pOutImgTrav + 4 * k, out);
    }
    lab::labFrom(pImgTrav, pOutImgTrav, k, length, pT24, pT13);
}
