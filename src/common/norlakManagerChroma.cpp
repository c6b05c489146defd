// Entry points: chroma resampling, interleaving and channels.
#include "common/norlakEntry.h"

namespace {

using nrk::entry::notMultiple;

// Interleaved and up-sampled planes move whole vectors: a DSP or GPU back end
// takes them only from 16-byte-aligned buffers with 8-byte-multiple strides.
template <class... P>
bool ruleU(std::initializer_list<const void*> images, P... strides)
{
    // One misaligned plane is enough to return true, and true means the call does not suit the
    // back end. The list lets callers pass two or three planes of either constness, since each
    // pointer converts to const void*.
    for (const void* p : images)
        if (notMultiple(16, p)) return true;
    // Reached only when every plane is aligned. The whole stride pack goes into a single test, so
    // a stride of 100 fails it (100 = 12 * 8 + 4) while 104 meets it.
    return notMultiple(8, strides...);
}

} // namespace

// Horizontal size is unchanged here, so source and destination share the same minimum stride. The
// output height is not a parameter: nothing here can tell whether dst has room for the added rows,
// and the caller must see to that.
void nrkUpsampleVerticalu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           uint8_t* __restrict dst, uint32_t dstStride)
{
    // The second argument is the packed row length in bytes, the same bound the check applies
    // below. Strides are settled first because the rule, the check and the call all read them.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(UpsampleVerticalu8);
    // This stands ahead of the argument check, so the pointers may still be null here. A rule
    // should look at addresses and sizes, not at pixels.
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    // No width is multiplied in this condition, so the plain check is used. The entries that scale
    // the width use NRK_CHECK_WIDE and hand it that width as well.
    NRK_CHECK(src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && (dstStride >=srcWidth));
    NRK_CALL(UpsampleVerticalu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Each source byte becomes two in the row, so a 320-byte source row needs a destination stride of
// at least 640.
void nrkUpsampleHorizontalu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(UpsampleHorizontalu8);
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && (dstStride >= (2 * srcWidth)));
    NRK_CALL(UpsampleHorizontalu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Has the same stride bounds as the horizontal entry, because the vertical growth adds rows and
// leaves their length alone. Only the destination's total size differs, and that is not checked.
void nrkUpsample2Du8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(Upsample2Du8);
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && (dstStride >=(2 * srcWidth)));
    NRK_CALL(Upsample2Du8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// srcWidth counts two-byte pairs, not bytes. A width of 320 means rows of 640 bytes on both sides,
// as only the number of rows grows.
void nrkUpsampleVerticalInterleavedu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(UpsampleVerticalInterleavedu8);
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && (srcStride >= srcWidth * 2) && (dstStride >=srcWidth * 2));
    NRK_CALL(UpsampleVerticalInterleavedu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkUpsampleHorizontalInterleavedu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    // Two bytes per pair times two pairs per source pair gives the factor 4: width 320 reads 640
    // bytes and writes 1280 per row.
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(UpsampleHorizontalInterleavedu8);
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && (srcStride >= srcWidth * 2) && (dstStride >= srcWidth * 4));
    NRK_CALL(UpsampleHorizontalInterleavedu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The width is again in pairs, so the row bounds match the horizontal interleaved entry. Passing a
// byte count as srcWidth would double every bound and the amount read.
void nrkUpsample2DInterleavedu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(Upsample2DInterleavedu8);
    NRK_RULE_DSPGPU(ruleU({src, dst}, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && dst && (srcStride >= srcWidth * 2) && (dstStride >= srcWidth * 4));
    NRK_CALL(Upsample2DInterleavedu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The strides pass unchanged (0 included); the table function takes 0 as packed.
void nrkDeinterleaveu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       uint8_t* __restrict dst0, uint32_t dst0Stride, uint8_t* __restrict dst1, uint32_t dst1Stride)
{
    NRK_FRAME(Deinterleaveu8);
    NRK_RULE_DSPGPU(ruleU({src, dst0, dst1}, srcStride, dst0Stride, dst1Stride));
    // Because strides are not replaced beforehand, 0 has to be let through explicitly for each
    // one. With srcWidth 100, a srcStride of 0 or 200 is accepted and 150 is refused; each output
    // needs 0 or at least 100.
    NRK_CHECK_WIDE((srcWidth), src && dst0 && dst1 && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*2) && (dst0Stride == 0 || dst0Stride >= srcWidth) && (dst1Stride == 0 || dst1Stride >= srcWidth));
    NRK_CALL(Deinterleaveu8, src, srcWidth, srcHeight, srcStride, dst0, dst0Stride, dst1, dst1Stride);
}

// Both planes come first, then the size, then both strides, unlike the channel-combine entries,
// which keep each plane next to its stride. The sizes and strides are all uint32_t, so the
// compiler will not catch a swapped pair.
void nrkInterleaveu8(const uint8_t* __restrict src0, const uint8_t* __restrict src1, uint32_t imageWidth,
                     uint32_t imageHeight, uint32_t src0Stride, uint32_t src1Stride, uint8_t* __restrict dst,
                     uint32_t dstStride)
{
    NRK_STRIDE(src0Stride, imageWidth);
    NRK_STRIDE(src1Stride, imageWidth);
    NRK_STRIDE(dstStride, imageWidth * 2);
    NRK_FRAME(Interleaveu8);
    NRK_RULE_DSPGPU(ruleU({src0, src1, dst}, src0Stride, src1Stride, dstStride));
    NRK_CHECK_WIDE((imageWidth), src0 && src1 && dst && imageWidth && imageHeight && (src0Stride >= imageWidth) && (src1Stride >= imageWidth) && (dstStride >= imageWidth*2));
    NRK_CALL(Interleaveu8, src0, src1, imageWidth, imageHeight, src0Stride, src1Stride, dst, dstStride);
}

// The __restrict qualifiers promise that src and dst do not overlap, so swapping a plane in place
// is not allowed although both sides have the same layout.
void nrkColorCbCrSwapu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(ColorCbCrSwapu8);
    // Any one term makes the rule true. An image of 328x240 with 8-byte-aligned planes and strides
    // of 656 trips none: 78720 pixels, and bit 2 of 328 is clear. Width 324 trips the last term,
    // since 324 & 4 is 4. The area limit is inclusive, so exactly 25344 pixels still trips it.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) || srcWidth <= 8 || srcHeight <= 39 ||
                  notMultiple(8, srcStride, dstStride) || (srcWidth & 4) != 0);
    // Planes need 16-byte alignment here but only 8 in the rule above, so a plane at an address
    // such as 0x1008 fails this rule alone.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && (srcStride >= srcWidth*2) && (dstStride >= srcWidth*2));
    NRK_CALL(ColorCbCrSwapu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Each source plane gives one byte per pixel, and width counts pixels, so the packed output row is
// twice the width.
nrkStatus nrkChannelCombine2Planesu8(const uint8_t* __restrict src1, uint32_t width, uint32_t height,
                                     uint32_t src1Stride, const uint8_t* __restrict src2, uint32_t src2Stride,
                                     uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    // Unlike the void entries above, this one hands the frame a status for bad parameters. The
    // body has no return statement of its own, so the macros must supply the result on every path.
    NRK_FRAME(ChannelCombine2Planesu8, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
                                dstStride >= width * 2);
    NRK_CALL(ChannelCombine2Planesu8, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

nrkStatus nrkChannelCombine3Planesu8(const uint8_t* __restrict src1, uint32_t width, uint32_t height,
                                     uint32_t src1Stride, const uint8_t* __restrict src2, uint32_t src2Stride,
                                     const uint8_t* __restrict src3, uint32_t src3Stride, uint8_t* __restrict dst,
                                     uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(src3Stride, width);
    // Three bytes per output pixel: a width of 100 needs a destination stride of at least 300,
    // while each source plane needs only 100.
    NRK_STRIDE(dstStride, width * 3);
    NRK_FRAME(ChannelCombine3Planesu8, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && src3 && dst && width && height && src1Stride >= width &&
                                src2Stride >= width && src3Stride >= width && dstStride >= width * 3);
    NRK_CALL(ChannelCombine3Planesu8, src1, width, height, src1Stride, src2, src2Stride, src3, src3Stride, dst,
             dstStride);
}

nrkStatus nrkChannelCombine4Planesu8(const uint8_t* __restrict src1, uint32_t width, uint32_t height,
                                     uint32_t src1Stride, const uint8_t* __restrict src2, uint32_t src2Stride,
                                     const uint8_t* __restrict src3, uint32_t src3Stride,
                                     const uint8_t* __restrict src4, uint32_t src4Stride, uint8_t* __restrict dst,
                                     uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(src3Stride, width);
    NRK_STRIDE(src4Stride, width);
    NRK_STRIDE(dstStride, width * 4);
    NRK_FRAME(ChannelCombine4Planesu8, NORLAK_EBADPARAM);
    // All four planes are required, so there is no default for a missing fourth channel. A caller
    // without one must supply a filled plane or use the three-plane entry.
    NRK_CHECK_WIDE((width), src1 && src2 && src3 && src4 && dst && width && height && src1Stride >= width &&
                                src2Stride >= width && src3Stride >= width && src4Stride >= width &&
                                dstStride >= width * 4);
    NRK_CALL(ChannelCombine4Planesu8, src1, width, height, src1Stride, src2, src2Stride, src3, src3Stride, src4,
             src4Stride, dst, dstStride);
}

// Every nrkImageFormat is served (planar IYUV and YUV4 read the plane of
// the channel: src1, src2 or src3); zero strides are packed rows, the
// destination's included. A call the format cannot serve (a missing plane,
// a short stride, odd sizes of a 4:2:x format, a channel it lacks) returns
// NORLAK_EBADPARAM from the member with nothing written.
nrkStatus nrkChannelExtractu8(const uint8_t* __restrict src1, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t src1Stride, const uint8_t* __restrict src2, uint32_t src2Stride,
                              const uint8_t* __restrict src3, uint32_t src3Stride, nrkChannelType srcChannel,
                              nrkImageFormat srcFormat, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ChannelExtractu8, NORLAK_EBADPARAM);
    // The unsigned casts turn a negative enum value into a huge one, so a single upper bound
    // covers both ends. The bounds rely on NORLAK_CHANNEL_V and NORLAK_YUV4 having the highest
    // values: an enumerator added above either is refused until the bound moves. src2, src3 and
    // the strides are left out because what they need depends on the format.
    NRK_CHECK(src1 && dst && srcWidth && srcHeight && static_cast<uint32_t>(srcChannel) <= NORLAK_CHANNEL_V &&
              static_cast<uint32_t>(srcFormat) <= NORLAK_YUV4);
    NRK_CALL(ChannelExtractu8, src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, src3, src3Stride, srcChannel,
             srcFormat, dst, dstStride);
}
