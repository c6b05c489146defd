// Channel combination and extraction, portable: the C members of the 2-,
// 3- and 4-plane combinations, the six C extraction kernels behind the
// inrkChannelExtractFrom*_ helper pointers, and nrkChannelExtractu8C, the
// only member of the extraction.
//
// nrkChannelExtractu8C serves every format of nrkImageFormat:
//   RGB, RGBX   channel 0 .. 2 (RGBX also 3) or R, G, B (A), srcWidth bytes a
//               row: the RGB and RGBA kernels;
//   NV12, NV21  Y (srcWidth x srcHeight) or U, V (srcWidth/2 x srcHeight/2)
//               from the chroma plane src2; even sizes: their kernels;
//   UYVY, YUYV  Y (srcWidth) or U, V (srcWidth/2) of every row; even width:
//               their kernels;
//   IYUV        planar 4:2:0: Y from src1 (srcWidth x srcHeight), U from
//               src2, V from src3 (srcWidth/2 x srcHeight/2); even sizes;
//   YUV4        planar 4:4:4: Y, U, V from src1, src2, src3, all srcWidth x
//               srcHeight.
// Selectors are the channel numbers or the names of the layout (Y, U, V for
// the YCbCr formats). A zero stride is the packed row of its plane, the
// output row (srcWidth or srcWidth/2 bytes) for dstStride. Whatever the
// format asks and does not get (its plane, a stride that holds a row, even
// sizes, a channel it has) makes the call return NORLAK_EBADPARAM with
// nothing written, before any kernel runs; otherwise the kernel (the NEON
// one where the mode selected it) copies the bytes and the result is
// NORLAK_SUCCESS.
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "cpu/norlakChannelRows.h"

using namespace nrk::channel;

void nrk::channel::ruleBroken(int line, const char* text)
{
    logFormat(kLogError, kTagLib, "%s@%d: %s Assertion failed\n", "src/tamsa/norlakChannelV", line, text);
}

// ---- Extraction kernels ---------------------------------------------------------

namespace {

template <unsigned Step, unsigned Offset>
void pickRowC(const uint8_t* pixels, uint8_t* dst, uint32_t n)
{
    pickFrom<Step>(pixels + Offset, dst, 0, n);
}

// Step 1 is a plain copy (walk uses memcpy).
constexpr PickRows kRowsC = {{{},
                              {},
                              {pickRowC<2, 0>, pickRowC<2, 1>},
                              {pickRowC<3, 0>, pickRowC<3, 1>, pickRowC<3, 2>},
                              {pickRowC<4, 0>, pickRowC<4, 1>, pickRowC<4, 2>, pickRowC<4, 3>}}};

} // namespace

NRK_CHANNEL_EXTRACT_KERNELS(C, kRowsC)

// ---- Extraction member ------------------------------------------------------------

namespace {

// One plane of a planar image: Sub 2 for the chroma of 4:2:0, 1 otherwise.
Planned planPlanar(unsigned sub, const uint8_t* const (&planes)[3], const uint32_t (&strides)[3], uint32_t srcWidth,
                   uint32_t srcHeight, nrkChannelType srcChannel, uint8_t* dst, uint32_t dstStride, Pick& p)
{
    const int c = yuvChannel(srcChannel);
    if (c < 0 || (sub == 2 && (srcWidth % 2 != 0 || srcHeight % 2 != 0))) return {false, {}};
    const unsigned div = c == 0 ? 1 : sub;
    const uint32_t width = srcWidth / div;
    const size_t s = orPacked(strides[c], width), ds = orPacked(dstStride, width);
    if (!planes[c] || s < width || ds < width) return {false, {}};
    p = {planes[c], s, 1, 0, width, srcHeight / div, dst, ds};
    return planned();
}

} // namespace

nrkStatus nrkChannelExtractu8C(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride,
                               const uint8_t* src2, uint32_t src2Stride, const uint8_t* src3, uint32_t src3Stride,
                               nrkChannelType srcChannel, nrkImageFormat srcFormat, uint8_t* dst, uint32_t dstStride)
{
    // The destination stride the kernels see: the output row for 0 (the RGB
    // kernels would refuse 0).
    const bool luma = yuvChannel(srcChannel) == 0;
    const bool halfWidth = !luma && srcFormat >= NORLAK_NV12 && srcFormat <= NORLAK_IYUV;
    const uint32_t ds = dstStride ? dstStride : (halfWidth ? srcWidth / 2 : srcWidth);
    Pick p{};
    // The format's plan decides; its kernel (through the helper pointer)
    // then re-plans and copies.
    auto semiPlanar = [&](auto plan, Rule rule, auto& helper) {
        if (!plan(rule, src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, srcChannel, dst, ds, p).ok)
            return NORLAK_EBADPARAM;
        NRK_HELPER_CALL(helper)(src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, srcChannel, dst, ds);
        return NORLAK_SUCCESS;
    };
    auto onePlane = [&](auto plan, Rule rule, auto& helper) {
        if (!plan(rule, src1, srcWidth, srcHeight, src1Stride, srcChannel, dst, ds, p).ok) return NORLAK_EBADPARAM;
        NRK_HELPER_CALL(helper)(src1, srcWidth, srcHeight, src1Stride, srcChannel, dst, ds);
        return NORLAK_SUCCESS;
    };
    switch (srcFormat) {
    case NORLAK_RGB: return onePlane(planRgb<3>, kRgbRule, inrkChannelExtractFromRGB_);
    case NORLAK_RGBX: return onePlane(planRgb<4>, kRgbaRule, inrkChannelExtractFromRGBA_);
    case NORLAK_NV12: return semiPlanar(planSemiPlanar<false>, kNv12Rule, inrkChannelExtractFromNV12_);
    case NORLAK_NV21: return semiPlanar(planSemiPlanar<true>, kNv21Rule, inrkChannelExtractFromNV21_);
    case NORLAK_UYVY: return onePlane(planPacked422<false>, kUyvyRule, inrkChannelExtractFromUYVY_);
    case NORLAK_YUYV: return onePlane(planPacked422<true>, kYuyvRule, inrkChannelExtractFromYUYV_);
    case NORLAK_IYUV:
    case NORLAK_YUV4:
        if (!planPlanar(srcFormat == NORLAK_IYUV ? 2 : 1, {src1, src2, src3}, {src1Stride, src2Stride, src3Stride},
                        srcWidth, srcHeight, srcChannel, dst, ds, p)
                 .ok)
            break;
        walk(p, kRowsC);
        return NORLAK_SUCCESS;
    default:
        break;
    }
    return NORLAK_EBADPARAM;
}

// ---- Combination -----------------------------------------------------------------

void combine3RowC(const uint8_t* const* planes, uint8_t* dst, uint32_t n) { combineFrom<3>(planes, dst, 0, n); }
void combine4RowC(const uint8_t* const* planes, uint8_t* dst, uint32_t n) { combineFrom<4>(planes, dst, 0, n); }

NRK_CHANNEL_COMBINE_MEMBERS(C)

// Two planes are a row of pairs: the interleave kernel of the chroma family,
// NEON in the NEON modes.
nrkStatus nrkChannelCombine2Planesu8C(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                                      const uint8_t* src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride)
{
    const pfninrk_yuv_interleave_chroma interleave = NRK_HELPER_CALL(inrk_yuv_interleave_chroma_);
    combineImage<2>({src1, src2}, {src1Stride, src2Stride}, dst, dstStride, width, height,
                    [interleave](const uint8_t* const* planes, uint8_t* row, uint32_t n) {
                        interleave(row, n, planes[0], planes[1]);
                    });
    return NORLAK_SUCCESS;
}
