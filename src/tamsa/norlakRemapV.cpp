// Remapping, table look-up and depth conversion in NEON registers.
//
// Remaps work a row at a time in two passes: four map entries a step become
// source offsets (nearest neighbour) or corner pairs and weights (bilinear)
// in the row's scratch tables, then the pixels are gathered through the
// tables and blended four at a time (one RGBA pixel's four channels at a
// time). The map entries after the last whole vector and the RGBA pixels
// whose neighbours leave the image take the scalar forms of norlakRemap.h.
// Look-up and depth conversion run 32 and 16 pixels a step with the C row
// kernels for the rest.
//
// A destination without pixels (no columns or no rows) takes no table: the
// tables are sized by the width, so a very wide call of no rows would
// otherwise take, or be refused, gigabytes for nothing.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakRemap.h"
#include "cpu/norlakResample.h"
#include "tamsa/norlakScaleLanesV.h"
#include "tamsa/norlakV.h"

namespace {

using namespace nrk::remap;
using nrk::resample::PaddedCopy;
using nrk::resample::ScratchBlock;

// ---- Nearest neighbour --------------------------------------------------------------

// 64-bit lanes of all ones where the 32-bit mask lane is set.
inline uint64x2_t widenMask(uint32x2_t m) { return vreinterpretq_u64_s64(vmovl_s32(vreinterpret_s32_u32(m))); }

// Offsets of four map entries: v > -0.5 and floor(v + 0.5) in range. The
// index is floor(v + 0.5) exactly, as nearestIndex computes it: v rounded to
// nearest with ties away from zero, in one conversion (v + 0.5f would round
// 0.49999997 up to 1). The conversion saturates, so a coordinate beyond 2^32
// stays outside, and takes (-0.5, 0) to 0.
inline void nearestOffsets4(const float* mx, const float* my, uint32_t w, uint32_t h, uint32_t stride,
                            uint32_t bytes, uint64_t* out)
{
    const float32x4_t x = vld1q_f32(mx), y = vld1q_f32(my);
    const float32x4_t minusHalf = vdupq_n_f32(-0.5f);
    // Negative and NaN lanes convert to 0, a valid index, so the index test alone would let them
    // through. The comparison with -0.5 rejects both, since a comparison with NaN is false. With w
    // = 4, x = 3.4 gives 3 and is inside, x = 3.5 gives 4 and is outside, and x = -0.5 fails the
    // strict comparison.
    const uint32x4_t ix = vcvtaq_u32_f32(x), iy = vcvtaq_u32_f32(y);
    const uint32x4_t inside = vandq_u32(vandq_u32(vcgtq_f32(x, minusHalf), vcgtq_f32(y, minusHalf)),
                                        vandq_u32(vcltq_u32(ix, vdupq_n_u32(w)), vcltq_u32(iy, vdupq_n_u32(h))));
    const uint32x2_t rowBytes = vdup_n_u32(stride), pixelBytes = vdup_n_u32(bytes);
    const uint64x2_t outside = vdupq_n_u64(kOutside);
    // The products are widened to 64 bits because a row offset can pass 32 bits: row 70000 at a
    // stride of 70000 starts at byte 4900000000. Lanes outside the image get a meaningless offset
    // here, which the select below replaces.
    const uint64x2_t lo = vaddq_u64(vmull_u32(vget_low_u32(iy), rowBytes), vmull_u32(vget_low_u32(ix), pixelBytes));
    const uint64x2_t hi = vaddq_u64(vmull_u32(vget_high_u32(iy), rowBytes), vmull_u32(vget_high_u32(ix), pixelBytes));
    vst1q_u64(out, vbslq_u64(widenMask(vget_low_u32(inside)), lo, outside));
    vst1q_u64(out + 2, vbslq_u64(widenMask(vget_high_u32(inside)), hi, outside));
}

// Fills offsets[0] to offsets[width - 1] with byte offsets into the source, or kOutside. The
// vector loop stops while fewer than four entries remain, so neither the maps nor the table are
// touched beyond width. Callers compare with kOutside before using an offset.
void nearestRow(const float* mx, const float* my, uint32_t width, uint32_t w, uint32_t h, uint32_t stride,
                uint32_t bytes, uint64_t* offsets)
{
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4) nearestOffsets4(mx + x, my + x, w, h, stride, bytes, offsets + x);
    for (; x < width; ++x) offsets[x] = nearestOffset(mx[x], my[x], w, h, stride, bytes);
}

// ---- Bilinear -------------------------------------------------------------------------

struct CornersV {
    // Floored column and row of the upper left corner, four pixels at a time.
    int32x4_t x0, y0;
    // Weights by row then column: w01 belongs to the right neighbour, w10 to the one below, w11 to
    // the diagonal one.
    float32x4_t w00, w01, w10, w11;
};

// Floors and weights of four map entries, as cornerOf computes them.
inline CornersV corners4(const float* mapX, const float* mapY)
{
    const float32x4_t mx = vld1q_f32(mapX), my = vld1q_f32(mapY), one = vdupq_n_f32(1.0f);
    // Rounds towards minus infinity, not towards zero: -0.25 must give corner -1, with weight 0.75
    // on column 0. Truncation would give corner 0 and a negative weight.
    const int32x4_t x0 = vcvtmq_s32_f32(mx), y0 = vcvtmq_s32_f32(my);
    const float32x4_t fx0 = vcvtq_f32_s32(x0), fy0 = vcvtq_f32_s32(y0);
    // ax and bx are the shares of the left and right columns. For the map entry (2.25, 5.5), ax =
    // 0.75, bx = 0.25 and ay = by = 0.5, so the weights are 0.375, 0.125, 0.375 and 0.125, which
    // add up to 1.
    const float32x4_t ax = vaddq_f32(vsubq_f32(fx0, mx), one), bx = vsubq_f32(mx, fx0);
    const float32x4_t ay = vaddq_f32(vsubq_f32(fy0, my), one), by = vsubq_f32(my, fy0);
    // NaN differs from itself, so this mask is clear where either coordinate is NaN. The
    // conversion turns NaN into 0, which would pass for a real corner; INT32_MIN lies below the
    // lowest accepted corner of -1 and makes the range test fail.
    const uint32x4_t numbers = vandq_u32(vceqq_f32(mx, mx), vceqq_f32(my, my));
    const int32x4_t nowhere = vdupq_n_s32(INT32_MIN);
    return {vbslq_s32(numbers, x0, nowhere), vbslq_s32(numbers, y0, nowhere), vmulq_f32(ax, ay), vmulq_f32(bx, ay),
            vmulq_f32(ax, by), vmulq_f32(bx, by)};
}

// The first pass fills pairs (2 * width integers) and weights (4 * width floats), the second
// blends from them. origin addresses pixel (0, 0) of an image that must be readable one pixel
// beyond its edges, because corners at -1 or in the last column or row are blended like the
// others.
void bilinearRow(const float* mx, const float* my, uint32_t width, const uint8_t* origin, size_t stride, uint32_t w,
                 uint32_t h, uint8_t outVal, int32_t* pairs, float* weights, uint8_t* out)
{
    uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const CornersV c = corners4(mx + x, my + x);
        // The interleaving stores lay the tables out pixel by pixel: x0, y0 in pairs and w00, w01,
        // w10, w11 in weights. The scalar loops index the same layout, so the two must change
        // together.
        vst2q_s32(pairs + 2 * x, (int32x4x2_t{{c.x0, c.y0}}));
        vst4q_f32(weights + 4 * x, (float32x4x4_t{{c.w00, c.w01, c.w10, c.w11}}));
    }
    for (; x < width; ++x) {
        const Corner c = cornerOf(mx[x], my[x]);
        pairs[2 * x] = c.x0;
        pairs[2 * x + 1] = c.y0;
        const float wx[4] = {c.w00, c.w01, c.w10, c.w11};
        std::memcpy(weights + 4 * x, wx, sizeof wx);
    }
    // A corner at -1 is accepted because its right or lower neighbour can still lie in the image:
    // x0 = -1 takes columns -1 and 0.
    const int32x4_t lo = vdupq_n_s32(-1), hiX = vdupq_n_s32(bound32(w)), hiY = vdupq_n_s32(bound32(h));
    x = 0;
    for (; x + 4 <= width; x += 4) {
        const int32x4x2_t p = vld2q_s32(pairs + 2 * x);
        const float32x4x4_t wt = vld4q_f32(weights + 4 * x);
        const uint32x4_t inside = vandq_u32(vandq_u32(vcgeq_s32(p.val[0], lo), vcltq_s32(p.val[0], hiX)),
                                            vandq_u32(vcgeq_s32(p.val[1], lo), vcltq_s32(p.val[1], hiY)));
        int32_t xs[4], ys[4];
        uint32_t in[4];
        vst1q_s32(xs, p.val[0]);
        vst1q_s32(ys, p.val[1]);
        vst1q_u32(in, inside);
        // Lanes outside keep zero taps. Their corner may be as far off as INT32_MIN, so no address
        // may be formed from it; the blend still runs on them and its result is replaced by
        // outVal.
        uint8_t taps[16] = {};
        for (int k = 0; k < 4; ++k) {
            if (!in[k]) continue;
            // The row may be -1, so the product is signed and steps back one stride from origin.
            const uint8_t* q = origin + static_cast<ptrdiff_t>(ys[k]) * static_cast<ptrdiff_t>(stride) + xs[k];
            // Taps are grouped by corner, not by pixel: four upper left values, then four upper
            // right, four lower left and four lower right. This matches the order in which the
            // widened vectors are taken apart below.
            taps[k] = q[0];
            taps[4 + k] = q[1];
            taps[8 + k] = q[stride];
            taps[12 + k] = q[stride + 1];
        }
        const float32x4x4_t px = nrk::scale::widenTaps(taps);
        const float32x4_t p00 = px.val[0], p01 = px.val[1], p10 = px.val[2], p11 = px.val[3];
        // Floating-point addition depends on its order, so regrouping or fusing these terms can
        // change a pixel that lies close to a rounding boundary.
        const float32x4_t sum = vaddq_f32(
            vmulq_f32(p11, wt.val[3]),
            vaddq_f32(vmulq_f32(p10, wt.val[2]), vaddq_f32(vmulq_f32(p01, wt.val[1]), vmulq_f32(p00, wt.val[0]))));
        // Adding 0.5 before the truncating conversion rounds halves up. Taps 10, 20, 30, 40 with
        // weights 0.375, 0.125, 0.375, 0.125 sum to 22.5 and give 23. The clamp to 255 is needed
        // because the narrowing below keeps just the low bits, so 256 would become 0.
        const uint32x4_t rounded = vminq_u32(vcvtq_u32_f32(vaddq_f32(sum, vdupq_n_f32(0.5f))), vdupq_n_u32(255));
        const uint32x4_t v = vbslq_u32(inside, rounded, vdupq_n_u32(outVal));
        uint8_t bytes[8];
        // The narrowed vector holds the four pixels twice. It goes through a buffer so that four
        // bytes reach the row; storing all eight directly could run past its end.
        vst1_u8(bytes, vmovn_u16(vcombine_u16(vmovn_u32(v), vmovn_u32(v))));
        std::memcpy(out + x, bytes, 4);
    }
    for (; x < width; ++x) {
        Corner c{pairs[2 * x], pairs[2 * x + 1], weights[4 * x], weights[4 * x + 1], weights[4 * x + 2],
                 weights[4 * x + 3]};
        out[x] = onPadded(c.x0, c.y0, w, h) ? bilinearV(origin, stride, c) : outVal;
    }
}

// ---- Look-up and depth rows ------------------------------------------------------------

struct Lut {
    // The 256 table bytes in four quarters of 64, the most one NEON table instruction can index.
    uint8x16x4_t part[4];
    explicit Lut(const uint8_t* lut)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) part[i].val[j] = vld1q_u8(lut + 64 * i + 16 * j);
    }
    // Each quarter answers the indices it holds; the others keep the lanes.
    uint8x16_t operator()(uint8x16_t i) const
    {
        const uint8x16_t quarter = vdupq_n_u8(64);
        // The first look-up yields 0 for indices of 64 and above, and the later ones leave r alone
        // when out of range. Index 130 misses as 130 and 66, hits part[2] as 2, then wraps to 194
        // and misses again. An index below 64 wraps to at least 64 in the three later steps, so
        // its first answer stands.
        uint8x16_t r = vqtbl4q_u8(part[0], i);
        i = vsubq_u8(i, quarter);
        r = vqtbx4q_u8(r, part[1], i);
        i = vsubq_u8(i, quarter);
        r = vqtbx4q_u8(r, part[2], i);
        i = vsubq_u8(i, quarter);
        return vqtbx4q_u8(r, part[3], i);
    }
};

void lookupRowV(const uint8_t* src, const uint8_t* lut, uint8_t* dst, uint32_t width)
{
    const Lut table(lut);
    uint32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const uint8x16_t a = vld1q_u8(src + x), b = vld1q_u8(src + x + 16);
        vst1q_u8(dst + x, table(a));
        vst1q_u8(dst + x + 16, table(b));
    }
    // Runs at most once, since fewer than 32 pixels are left.
    for (; x + 16 <= width; x += 16) vst1q_u8(dst + x, table(vld1q_u8(src + x)));
    lookupRowFrom(src, lut, dst, x, width);
}

// min(src << shift, 32767), sixteen pixels a step.
void widenRowV(const uint8_t* src, uint8_t* dst, uint32_t shift, uint32_t width)
{
    const int16x8_t count = vdupq_n_s16(static_cast<int16_t>(shift));
    const uint16x8_t top = vdupq_n_u16(32767);
    uint32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const uint8x16_t v = vld1q_u8(src + x);
        // The lanes are unsigned so that large results reach the clamp: 200 << 8 is 51200, which
        // becomes 32767, whereas a signed lane would hold a negative number and pass under the
        // limit. At shift 7, 255 gives 32640 and is kept.
        const uint16x8_t a = vminq_u16(vshlq_u16(vmovl_u8(vget_low_u8(v)), count), top);
        const uint16x8_t b = vminq_u16(vshlq_u16(vmovl_u8(vget_high_u8(v)), count), top);
        // dst counts bytes and takes two per pixel; size_t keeps the doubled index from wrapping
        // in 32 bits.
        vst1q_u8(dst + 2 * size_t{x}, vreinterpretq_u8_u16(a));
        vst1q_u8(dst + 2 * size_t{x} + 16, vreinterpretq_u8_u16(b));
    }
    widenRowFrom(src, dst, shift, x, width);
}

// src >> shift (arithmetic), then the low byte or the saturated one.
void narrowRowV(const uint8_t* src, uint8_t* dst, uint32_t shift, bool saturate, uint32_t width)
{
    // NEON shifts by a variable count to the left only, so a right shift is a negative count. On
    // signed lanes it copies the sign bit in.
    const int16x8_t count = vdupq_n_s16(static_cast<int16_t>(-static_cast<int32_t>(shift)));
    uint32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const int16x8_t a = vshlq_s16(vreinterpretq_s16_u8(vld1q_u8(src + 2 * size_t{x})), count);
        const int16x8_t b = vshlq_s16(vreinterpretq_s16_u8(vld1q_u8(src + 2 * size_t{x} + 16)), count);
        // With shift 4, 0x1234 becomes 0x123, which gives 255 saturated and 0x23 as a low byte;
        // -16 becomes -1, which gives 0 saturated and 0xFF as a low byte.
        const uint8x16_t v = saturate ? vcombine_u8(vqmovun_s16(a), vqmovun_s16(b))
                                      : vcombine_u8(vreinterpret_u8_s8(vmovn_s16(a)), vreinterpret_u8_s8(vmovn_s16(b)));
        vst1q_u8(dst + x, v);
    }
    narrowRowFrom(src, dst, shift, saturate, x, width);
}

} // namespace

nrkStatus nrkRemapu8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                         uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                         const float32_t* mapY, uint32_t mapStride, nrkInterpolationType interpolation,
                         nrkBorderType borderType, uint8_t borderValue)
{
    if (interpolation == NORLAK_INTERPOLATION_TYPE_AREA) return NORLAK_EUNSUPPORTED;
    if (dstWidth == 0 || dstHeight == 0) return NORLAK_SUCCESS;
    // Border types other than constant also write a defined value, 0, and ignore borderValue.
    const uint8_t outVal = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    if (interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR) {
        ScratchBlock table;
        // One row of offsets, eight bytes a pixel, reused for each destination row. The size is
        // computed in 64 bits because dstWidth * 8 can pass 32 bits.
        if (!table.obtainUnaligned(uint64_t{dstWidth} * 8)) return NORLAK_ENORES;
        uint64_t* offsets = table.as<uint64_t>();
        for (uint32_t y = 0; y < dstHeight; ++y) {
            nearestRow(mapRow(mapX, y, mapStride), mapRow(mapY, y, mapStride), dstWidth, srcWidth, srcHeight,
                       srcStride, 1, offsets);
            uint8_t* out = dst + size_t{y} * dstStride;
            for (uint32_t x = 0; x < dstWidth; ++x) out[x] = offsets[x] == kOutside ? outVal : src[offsets[x]];
        }
        return NORLAK_SUCCESS;
    }
    // Without source pixels there is nothing to pad or blend, so the whole destination takes the
    // border value.
    if (srcWidth == 0 || srcHeight == 0) {
        for (uint32_t y = 0; y < dstHeight; ++y) std::memset(dst + size_t{y} * dstStride, outVal, dstWidth);
        return NORLAK_SUCCESS;
    }
    PaddedCopy padded;
    ScratchBlock pairs, weights;
    // The source is copied once per call with a border of outVal, so edge pixels fade into it: at
    // mapX = -0.25 on a whole row, outVal 100 and pixel 20 give 25 + 15 = 40. All memory is
    // obtained before the first row is written, so a failure leaves dst untouched.
    if (!padded.build(src, srcWidth, srcHeight, srcStride, 1, PaddedCopy::kConstant, outVal) ||
        !pairs.obtainUnaligned(uint64_t{dstWidth} * 8) || !weights.obtainUnaligned(uint64_t{dstWidth} * 16))
        return NORLAK_ENORES;
    for (uint32_t y = 0; y < dstHeight; ++y)
        bilinearRow(mapRow(mapX, y, mapStride), mapRow(mapY, y, mapStride), dstWidth, padded.origin(), padded.stride(),
                    srcWidth, srcHeight, outVal, pairs.as<int32_t>(), weights.as<float>(),
                    dst + size_t{y} * dstStride);
    return NORLAK_SUCCESS;
}

nrkStatus nrkRemapu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                      const float32_t* mapY, uint32_t mapStride, nrkInterpolationType interpolation)
{
    // An undefined border makes the callee write 0 for entries outside the source.
    return nrkRemapu8_v2V(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY,
                          mapStride, interpolation, NORLAK_BORDER_UNDEFINED, 0);
}

void nrkRemapRGBA8888NNu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                           const float32_t* mapY, uint32_t mapStride)
{
    ScratchBlock table;
    // There is no status to return, so when the table can't be obtained the call ends with dst
    // unchanged.
    if (dstWidth == 0 || dstHeight == 0 || !table.obtainUnaligned(uint64_t{dstWidth} * 8)) return;
    uint64_t* offsets = table.as<uint64_t>();
    for (uint32_t y = 0; y < dstHeight; ++y) {
        nearestRow(mapRow(mapX, y, mapStride), mapRow(mapY, y, mapStride), dstWidth, srcWidth, srcHeight, srcStride,
                   4, offsets);
        uint8_t* out = dst + size_t{y} * dstStride;
        for (uint32_t x = 0; x < dstWidth; ++x) {
            // Outside pixels become 0 in all four channels, alpha included.
            if (offsets[x] == kOutside)
                std::memset(out + 4 * size_t{x}, 0, 4);
            else
                std::memcpy(out + 4 * size_t{x}, src + offsets[x], 4);
        }
    }
}

void nrkRemapRGBA8888BLu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                           const float32_t* mapY, uint32_t mapStride)
{
    ScratchBlock pairTable, weightPlanes;
    if (dstWidth == 0 || dstHeight == 0 || !pairTable.obtainUnaligned(uint64_t{dstWidth} * 8) ||
        !weightPlanes.obtainUnaligned(uint64_t{dstWidth} * 16))
        return;
    int32_t* pairs = pairTable.as<int32_t>();
    float* w[4];
    // Four planes of dstWidth floats in one block, unlike the interleaved weights of bilinearRow.
    // The index is size_t, so i * dstWidth doesn't wrap at 32 bits.
    for (size_t i = 0; i < 4; ++i) w[i] = weightPlanes.as<float>() + i * dstWidth;
    for (uint32_t y = 0; y < dstHeight; ++y) {
        const float* mx = mapRow(mapX, y, mapStride);
        const float* my = mapRow(mapY, y, mapStride);
        uint32_t x = 0;
        for (; x + 4 <= dstWidth; x += 4) {
            const CornersV c = corners4(mx + x, my + x);
            vst2q_s32(pairs + 2 * x, (int32x4x2_t{{c.x0, c.y0}}));
            vst1q_f32(w[0] + x, c.w00);
            vst1q_f32(w[1] + x, c.w01);
            vst1q_f32(w[2] + x, c.w10);
            vst1q_f32(w[3] + x, c.w11);
        }
        for (; x < dstWidth; ++x) {
            const Corner c = cornerOf(mx[x], my[x]);
            pairs[2 * x] = c.x0;
            pairs[2 * x + 1] = c.y0;
            w[0][x] = c.w00;
            w[1][x] = c.w01;
            w[2][x] = c.w10;
            w[3][x] = c.w11;
        }
        uint8_t* out = dst + size_t{y} * dstStride;
        for (x = 0; x < dstWidth; ++x) {
            const Corner c{pairs[2 * x], pairs[2 * x + 1], w[0][x], w[1][x], w[2][x], w[3][x]};
            // The vector path reads the source itself, not a padded copy, and needs both columns
            // and both rows of the corner to exist. Other pixels, including those with a NaN
            // coordinate, must leave here before an address is formed from the corner.
            if (!rgbaAllInside(c, srcWidth, srcHeight)) {
                rgbaBlendC(src, srcStride, srcWidth, srcHeight, c, out + 4 * size_t{x});
                continue;
            }
            // The four channels in the lanes; rounding in single precision.
            const uint8_t* p = src + static_cast<size_t>(c.y0) * srcStride + 4 * static_cast<size_t>(c.x0);
            uint8_t taps[16];
            // Eight bytes are two neighbouring RGBA pixels, so taps holds the upper pair followed
            // by the lower pair.
            std::memcpy(taps, p, 8);
            std::memcpy(taps + 8, p + srcStride, 8);
            const uint8x16_t t = vld1q_u8(taps);
            const uint16x8_t upper = vmovl_u8(vget_low_u8(t)), lower = vmovl_u8(vget_high_u8(t));
            float32x4_t acc = vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_low_u16(upper))), c.w00);
            acc = vaddq_f32(acc, vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_high_u16(upper))), c.w01));
            acc = vaddq_f32(acc, vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_low_u16(lower))), c.w10));
            acc = vaddq_f32(acc, vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_high_u16(lower))), c.w11));
            // Adding 0.5 and truncating rounds halves up. Both narrowing steps saturate, so a sum
            // slightly too large ends at 255 instead of wrapping.
            const uint16x4_t v = vqmovn_u32(vcvtq_u32_f32(vaddq_f32(acc, vdupq_n_f32(0.5f))));
            uint8_t bytes[8];
            vst1_u8(bytes, vqmovn_u16(vcombine_u16(v, v)));
            std::memcpy(out + 4 * size_t{x}, bytes, 4);
        }
    }
}

// lookupRowV, widenRowV and narrowRowV have no direct caller above; keep their names and
// parameters in step with this macro, which receives the suffix V.
NRK_LOOKUP_DEPTH_MEMBERS(V);
