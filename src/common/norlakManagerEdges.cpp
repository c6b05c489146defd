// Entry points: edges, gradients and thresholds; features, matching and
// tracking.
#include "common/norlakEntry.h"

#include <cstdint>

namespace {

using nrk::entry::anyNull;
using nrk::entry::mul32;
using nrk::entry::notMultiple;
using nrk::entry::odd;
using nrk::entry::whole;

// Most back ends only pay off from a QCIF frame (176x144) on.
constexpr uint32_t kSmallArea = 25344;

// The gradient kernels of the DSPs work on pairs of 4-aligned rows.
bool ruleG(const void* src, uint32_t width, uint32_t height, uint32_t stride)
{
    // A true result keeps the DSP out. An area of exactly 176x144 = 25344 still counts as small,
    // so that size is turned away, while 180x144 = 25920 with a packed stride of 180 goes through.
    // The height must be even because rows are taken in pairs, and the minimum of 4 leaves at
    // least two pairs.
    return width * height <= kSmallArea || height < 4 || odd(height) || notMultiple(4, stride) || notMultiple(4, src);
}

// Row length of an interleaved (dx, dy) gradient: (width-2)*2 elements, a
// 32-bit product, of the given size, as the back ends measure it.
uint64_t interleavedBound(uint32_t width, uint64_t elementSize)
{
    // For a width of 640 this gives 638*2*2 = 2552 bytes with int16 elements and 5104 with floats.
    // Only the element size is multiplied in 64 bits: a width of 1 turns width-2 into 4294967295,
    // the doubling gives 4294967294, and the bound becomes 8589934588 for int16, more than a
    // 32-bit stride can hold, so the GPU rule rejects it.
    return static_cast<uint64_t>((width - 2) * 2) * elementSize;
}

// The FAST kernels read three pixels around each examined one: a border
// below 3 behaves as 3.
uint32_t fastBorder(uint32_t border) { return border < 3 ? 3 : border; }

// Twice the border without 32-bit wrap: a border of 2^31 or more must not
// come back as a small product and let the detector run outside the image.
uint64_t twiceBorder(uint32_t border) { return static_cast<uint64_t>(border) * 2; }

// DSP exclusion shared by the FAST entry points, with or without mask and scores. Callers fill in
// a zero stride first, so the stride tested here is the one the kernel would step by. It looks at
// the image only; the output arrays have no part in the decision.
bool ruleF(const void* src, uint32_t width, uint32_t height, uint32_t stride)
{
    // A frame of 176x144 is still small here because the comparison includes equality. A 640x480
    // image with a stride of 640 passes, but a stride of 644 excludes the DSP, since 644 leaves a
    // remainder of 4 when divided by 8.
    return width * height <= kSmallArea || notMultiple(8, src) || notMultiple(8, stride);
}

// The GPU score detectors need every buffer they touch, and the scratch of
// the suppression when it runs, on 16 bytes.
bool ruleFN(const void* src, const void* xy, const void* scores, const void* mask, bool withMask, uint32_t stride,
            uint32_t width, uint32_t nmsEnabled, const void* tempBuf)
{
    // The mask counts only when withMask is set. The unmasked detectors pass nullptr with false,
    // and without that flag they would lose the GPU for a buffer they do not have.
    if (anyNull(src, xy) || (withMask && mask == nullptr)) return true;
    // A stride below the width is rejected here as well as by the argument check of the callers,
    // so the choice of a back end does not depend on that later check.
    if (scores == nullptr || stride < width) return true;
    // The null tests come first because a null address is a multiple of 16 and would pass this
    // alignment test unnoticed.
    if (notMultiple(16, src, xy, scores) || (withMask && notMultiple(16, mask))) return true;
    if (notMultiple(8, stride)) return true;
    // The scratch buffer matters only when suppression is on. With nmsEnabled 0 a null tempBuf
    // leaves the GPU available; with nmsEnabled 1 the same null rules it out.
    return nmsEnabled != 0 && (tempBuf == nullptr || notMultiple(16, tempBuf));
}

// GPU rule of the 8x8 NCC searches; searchLimit is the largest search size
// the GPU kernel covers.
bool ruleN(const uint8_t* patch, const uint8_t* image, uint16_t imageW, const uint16_t* bestX, const uint16_t* bestY,
           const uint32_t* bestNCC, int32_t doSubPixel, const float32_t* subX, const float32_t* subY,
           uint16_t searchSize, uint16_t searchLimit)
{
    // These entry points have no stride parameter, so the width itself is what must be a multiple
    // of 8. The patch needs no alignment here, only to be present. The size limit is inclusive: a
    // caller passing 5 admits a radius of 5 and rejects 6. The sub-pixel outputs are looked at
    // only when doSubPixel is nonzero.
    return notMultiple(16, image) || notMultiple(8, imageW) || anyNull(patch, image, bestX, bestY, bestNCC) ||
           (doSubPixel != 0 && anyNull(subX, subY)) || searchSize > searchLimit;
}

// Argument check common to the four 8x8 NCC entry points, true when the call may go on. It has the
// opposite sense of ruleN, where true means the GPU is out, so the two cannot be swapped.
bool nccArgumentsHold(const uint8_t* patch, const uint8_t* image, uint16_t imageW, uint16_t imageH,
                      uint16_t searchSize, const uint16_t* bestX, const uint16_t* bestY, const uint32_t* bestNCC,
                      int32_t doSubPixel, const float32_t* subX, const float32_t* subY)
{
    // Either sub-pixel output may be null as long as doSubPixel is 0; with any other value,
    // negative ones included, both are needed. Zero image sizes and a zero search size are
    // refused, which leaves at least one position to look at.
    return patch && image && bestX && bestY && bestNCC && (doSubPixel == 0 || (subX && subY)) && imageW && imageH &&
           searchSize;
}

// The DSP trackers are built for 7x7 and 9x9 windows only.
bool lkWindowUnsupported(int32_t windowWidth, int32_t windowHeight)
{
    // Both sides must match one of the two sizes. A mixed 7x9 window fails both pairs and returns
    // true, although 7 and 9 are each supported on their own.
    return !((windowWidth == 7 && windowHeight == 7) || (windowWidth == 9 && windowHeight == 9));
}

// Pixels covered by the blocks of the region, a 32-bit count.
uint32_t blockMeasure(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, uint32_t shift)
{
    // Guards the divisions and remainders below against a zero block size. The result 0 counts as
    // a small region, so the image area decides alone in the caller.
    if (shift == 0) return 0;
    // The start is rounded down to a block edge and the end is rounded up, so partly covered
    // blocks count in full. With a shift of 16, top 20 and bottom 100 this is 6 - 1 + 1 = 6 rows
    // of blocks, covering rows 16 to 111.
    const uint32_t rows = bottom / shift - top / shift + (bottom % shift != 0 ? 1u : 0u);
    const uint32_t cols = right / shift - left / shift + (right % shift != 0 ? 1u : 0u);
    // A region of 320x240 from the origin with a shift of 16 gives 15 rows and 20 columns of
    // blocks, hence 300*16*16 = 76800 pixels. Because of the rounding the figure can exceed the
    // area of the region itself.
    return rows * cols * shift * shift;
}

// numDBLUT*8 as the back end sizes its table: a 32-bit doubling, then x4.
uint64_t lutBytes(uint32_t numDBLUT) { return static_cast<uint64_t>(numDBLUT * 2) * 4; }

// Mean shift and adaptive tracking on the GPU: aligned image, stride of
// whole vectors and no shorter than a row.
bool ruleTrackGpu(const void* src, const nrkRectangleInt* window, uint32_t stride, uint32_t rowBytes)
{
    // The null tests belong here because a null image would pass as aligned. rowBytes is in bytes:
    // callers with byte images pass the width, those with int32 or float images four times the
    // width, so 640 floats need a stride of at least 2560.
    return anyNull(src, window) || notMultiple(16, src) || notMultiple(8, stride) || stride < rowBytes;
}

} // namespace

// ---- Sobel and Canny edge filters ----------------------------------------

void nrkFilterSobel3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    // This version has no strides of its own. It shares the member of its successor, and the frame
    // names that same member.
    NRK_FRAME(FilterSobel3x3u8_v2);
    // With packed rows the width is also the stride, so testing the width for a multiple of 4
    // covers both strides. At least three rows are needed for a 3x3 kernel to have one full
    // neighbourhood.
    NRK_RULE_DSPX(width * height <= kSmallArea || height < 3 || notMultiple(4, width) || notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(8, width));
    NRK_CHECK(src && width && height && dst);
    // The width is passed twice as a stride, once for the source and once for the destination,
    // which describes images without padding at the end of a row.
    NRK_CALL(FilterSobel3x3u8_v2, src, width, height, width, dst, width);
}

// Form with explicit strides in bytes. A stride of zero stands for packed rows, so a caller with
// unpadded images gets the same call as through the first version.
void nrkFilterSobel3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride)
{
    // Zero strides must be filled in before the rules and the check read them. A width of 640 with
    // a stride of 0 becomes 640 here; left at zero it would give an area of 0 to the DSP rule and
    // fail the comparison with the width.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterSobel3x3u8_v2);
    // The area includes the padding, since it is taken from the stride. An image of 170x144 with a
    // stride of 192 counts as 27648 and keeps the DSP, where its own 24480 pixels would have been
    // too few.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 3 || notMultiple(4, srcWidth, srcStride, dstStride) ||
                  notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(8, srcWidth));
    // Strides shorter than a row are refused because neighbouring rows would then overlap, and
    // writing one output row would damage the previous one.
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth));
    NRK_CALL(FilterSobel3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Signed gradients of a byte image in two separate planes. The entry point sets no DSP or GPU
// rule, so alignment and image size play no part here. The border mode and its value are handed on
// as given.
nrkStatus nrkFilterSobel3x3u8s16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy, uint32_t dxyStride,
                                 nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The plane stride is in bytes while the planes hold int16, hence the factor of two: 640
    // columns make 1280 bytes. One stride serves both planes, so dx and dy have to share the same
    // layout.
    NRK_STRIDE(dxyStride, srcWidth * 2);
    // The second argument is the value the caller gets when a check refuses the call. The void
    // entry points have none and leave it out.
    NRK_FRAME(FilterSobel3x3u8s16, NORLAK_EBADPARAM);
    // One plane may be missing: the filter then writes only the other.
    NRK_CHECK_WIDE((srcWidth), src && (dx || dy) && srcWidth && srcHeight && srcStride >= srcWidth &&
                                   dxyStride >= srcWidth * 2);
    // dx or dy may still be null at this point, and the pointer is passed on unchanged.
    NRK_CALL(FilterSobel3x3u8s16, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride, borderType, borderValue);
}

nrkStatus nrkFilterSobel5x5u8s16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy, uint32_t dxyStride,
                                 nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Computed in 32 bits, this default comes out as 0 for a width of 2147483648. The widened
    // check further down is what catches that case.
    NRK_STRIDE(dxyStride, srcWidth * 2);
    NRK_FRAME(FilterSobel5x5u8s16, NORLAK_EBADPARAM);
    // srcWidth is widened, so its double is compared at full size. For a width of 2147483648 the
    // bound is 4294967296, which no 32-bit stride reaches, whereas a 32-bit product would be 0 and
    // accept any stride.
    NRK_CHECK_WIDE((srcWidth), src && (dx || dy) && srcWidth && srcHeight && srcStride >= srcWidth &&
                                   dxyStride >= srcWidth * 2);
    NRK_CALL(FilterSobel5x5u8s16, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride, borderType, borderValue);
}

// The argument rules are those of the 3x3 and 5x5 forms: one missing plane is allowed, two are
// not, and the strides are in bytes. An image narrower than seven pixels is not refused here; the
// check asks only for a nonzero size.
nrkStatus nrkFilterSobel7x7u8s16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy, uint32_t dxyStride,
                                 nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dxyStride, srcWidth * 2);
    NRK_FRAME(FilterSobel7x7u8s16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && (dx || dy) && srcWidth && srcHeight && srcStride >= srcWidth &&
                                   dxyStride >= srcWidth * 2);
    NRK_CALL(FilterSobel7x7u8s16, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride, borderType, borderValue);
}

namespace {
// The 3x3 Canny thresholds are bytes in ascending order; a negative one
// shows up in the unsigned OR.
bool cannyThresholdsInvalid(int32_t low, int32_t high)
{
    // One comparison covers both values. For 50 and 150 the OR is 182 and passes; two values up to
    // 255 have no higher bit to set, so valid ones cannot exceed the limit. With -1 and 100 the OR
    // is -1, which reads as 4294967295 unsigned, and with 100 and 256 it is 356. The order is
    // tested apart, because an OR does not show it.
    return static_cast<uint32_t>(low | high) > 255 || low > high;
}
} // namespace

// Canny with a 3x3 gradient on packed images. It goes through the member of the form with strides,
// so a change to the argument order of that member affects both.
void nrkFilterCanny3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst,
                         int32_t low, int32_t high)
{
    // The byte range of the thresholds is tested only by this step, ahead of the frame. The later
    // check repeats the order of the two but not the limit of 255, so dropping this line would let
    // a threshold of 300 through.
    NRK_PRECHECK_FAILS(cannyThresholdsInvalid(low, high));
    NRK_FRAME(FilterCanny3x3u8_v2);
    // The DSP wants five rows, more than the three the argument check asks for. An image of three
    // or four rows is therefore valid, but not for the DSP.
    NRK_RULE_DSPX(width * height <= kSmallArea || height < 5 || notMultiple(8, width) || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // More than two columns and rows are needed so that at least one pixel has all its neighbours:
    // a 3x3 image has exactly one.
    NRK_CHECK(src && width && height && dst && (low <= high) && width > 2 && height > 2);
    NRK_CALL(FilterCanny3x3u8_v2, src, width, height, width, dst, width, low, high);
}

void nrkFilterCanny3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride, int32_t low, int32_t high)
{
    // Placed before the strides are filled in, since the thresholds depend on neither the image
    // nor its layout.
    NRK_PRECHECK_FAILS(cannyThresholdsInvalid(low, high));
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterCanny3x3u8_v2);
    // The strides are tested instead of the width, so a width of 642 is acceptable to the DSP as
    // long as its rows are padded to a multiple of 8, for instance 648.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 5 || notMultiple(8, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    // Only the source stride has to be a multiple of 8 for the GPU, while both images must begin
    // on 16 bytes. The destination stride is left to the argument check.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride) || srcStride < srcWidth);
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth) && (low <= high) && srcWidth > 2 && srcHeight > 2);
    NRK_CALL(FilterCanny3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, low, high);
}

// Variant that takes gradient planes from the caller along with the edge image. The planes share
// gradStride, counted in bytes, and the member is its own rather than that of the two earlier
// versions.
void nrkFilterCanny3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride, int16_t* __restrict gx,
                            int16_t* __restrict gy, uint32_t gradStride, int32_t low, int32_t high)
{
    NRK_PRECHECK_FAILS(cannyThresholdsInvalid(low, high));
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    // Each gradient is an int16, so a packed row of 640 columns takes 1280 bytes. The check below
    // widens the width before doubling it, so a default that wrapped to a small number is refused.
    NRK_STRIDE(gradStride, srcWidth * 2);
    NRK_FRAME(FilterCanny3x3u8_v3);
    // The gradient planes join the alignment test here because the DSP handles them too; dividing
    // by 8 is asked of the pointers, not of gradStride.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 5 || notMultiple(8, srcStride, dstStride) ||
                  notMultiple(8, src, gx, gy));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride) || srcStride < srcWidth);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth) && (gradStride >= 2*srcWidth) && low <= high && srcWidth > 2 && srcHeight > 2);
    NRK_CALL(FilterCanny3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, gx, gy, gradStride, low, high);
}

// General form with a selectable kernel size and norm. Unlike the 3x3 entry points it applies no
// byte range to the thresholds, only their order, and it needs both gradient planes.
nrkStatus nrkFilterCannyu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           uint8_t kernelSize, int32_t lowThresh, int32_t highThresh, nrkNormType normType,
                           uint8_t* __restrict dst, uint32_t dstStride, int16_t* __restrict gx, int16_t* __restrict gy,
                           uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_STRIDE(gradStride, srcWidth * 2);
    NRK_FRAME(FilterCannyu8, NORLAK_EBADPARAM);
    // normType goes through an unsigned cast so that a negative value becomes a large number and
    // fails the upper limit of 1; a signed comparison would have let it pass. The kernel size only
    // has to be nonzero at this level.
    NRK_CHECK_WIDE((srcWidth), src && dst && gx && gy && srcWidth > 2 && srcHeight > 2 && srcStride >= srcWidth &&
                                   dstStride >= srcWidth && kernelSize && lowThresh <= highThresh &&
                                   static_cast<uint32_t>(normType) <= 1 && gradStride >= srcWidth * 2);
    NRK_CALL(FilterCannyu8, src, srcWidth, srcHeight, srcStride, kernelSize, lowThresh, highThresh, normType, dst,
             dstStride, gx, gy, gradStride);
}

// ---- Image gradients --------------------------------------------------------
// The first versions call their successor's member with packed output rows.
// The interleaved bounds are compared without 32-bit wrap: (srcWidth-2)*2
// wraps for widths from 2^31 on and would admit any stride.

void nrkImageGradientInterleaveds16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, int16_t* __restrict gradients)
{
    // Only the source stride can be given; the output is packed.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientInterleaveds16_v2);
    // The rule on the source is shared with most of the gradient entry points, and each adds the
    // alignment of its own outputs. The packed output stride is not tested here, although the form
    // with a stride does test it.
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradients));
    NRK_RULE_GPU(notMultiple(16, src, gradients) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients);
    // Each output row holds srcWidth-2 pairs of int16, four bytes a pair, since the first and last
    // columns have no neighbour on one side. For a width of 640 that is 638*4 = 2552 bytes.
    NRK_CALL(ImageGradientInterleaveds16_v2, src, srcWidth, srcHeight, srcStride, gradients, (srcWidth - 2) * 4);
}

// Same result with a free output stride, in bytes. Rows can be padded, and the caller's buffer
// needs gradStride bytes from one row to the next.
void nrkImageGradientInterleaveds16_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, int16_t* __restrict gradients, uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // For a width of 1 the subtraction wraps and the default becomes 4294967292. The check asks
    // for a width of at least 2 and so stops this value before it is used.
    NRK_STRIDE(gradStride, (srcWidth - 2) * 4);
    NRK_FRAME(ImageGradientInterleaveds16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradStride) || notMultiple(8, gradients));
    // The bound is taken from interleavedBound rather than written out, so that the comparison is
    // made in 64 bits. A 640-pixel row needs 2552 bytes, which is also a multiple of 8, so packed
    // output of that width keeps the GPU.
    NRK_RULE_GPU(notMultiple(16, src, gradients) || srcStride < srcWidth || notMultiple(8, srcStride, gradStride) ||
                 gradStride < interleavedBound(srcWidth, sizeof(int16_t)));
    // srcWidth - 2 wraps for a width of 1, whose bound no stride meets: the condition says so,
    // the record keeps its text.
    NRK_CHECK_WIDE_TEXT("src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t)))",
                        (srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && srcWidth >= 2 && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t))));
    // A width of exactly 2 gets this far: its bound is 0 bytes, because no column has a neighbour
    // on both sides.
    NRK_CALL(ImageGradientInterleaveds16_v2, src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}

// Float counterpart of the int16 form. The pairs are twice as large, so the two cannot share a
// buffer layout even for the same image.
void nrkImageGradientInterleavedf32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, float32_t* __restrict gradients)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientInterleavedf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradients));
    NRK_RULE_GPU(notMultiple(16, src, gradients) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients);
    // A pair of floats takes eight bytes, so the packed row for a width of 640 is 638*8 = 5104
    // bytes.
    NRK_CALL(ImageGradientInterleavedf32_v2, src, srcWidth, srcHeight, srcStride, gradients, (srcWidth - 2) * 8);
}

void nrkImageGradientInterleavedf32_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, float32_t* __restrict gradients, uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The default must match the packed stride that the first version passes, otherwise a stride
    // of 0 here and a call to that version would lay out the same image differently.
    NRK_STRIDE(gradStride, (srcWidth - 2) * 8);
    NRK_FRAME(ImageGradientInterleavedf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradStride) || notMultiple(8, gradients));
    // The source width has no alignment rule of its own here: the two strides carry it. A width of
    // 638 in rows padded to 640 is accepted, provided gradStride is a multiple of 8 too.
    NRK_RULE_GPU(notMultiple(16, src, gradients) || srcStride < srcWidth || notMultiple(8, srcStride, gradStride) ||
                 gradStride < interleavedBound(srcWidth, sizeof(float)));
    // srcWidth - 2 wraps for a width of 1, whose bound no stride meets: the condition says so,
    // the record keeps its text.
    NRK_CHECK_WIDE_TEXT("src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= ((srcWidth-2)*2*sizeof(float)))",
                        (srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && srcWidth >= 2 && (gradStride >= ((srcWidth-2)*2*sizeof(float))));
    NRK_CALL(ImageGradientInterleavedf32_v2, src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}

// Planar form: dx and dy go to separate arrays. Their rows are as long as those of the source,
// unlike the interleaved outputs, which are two columns shorter.
void nrkImageGradientPlanars16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               int16_t* __restrict dx, int16_t* __restrict dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientPlanars16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dx, dy));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy);
    // One int16 for each source column gives a packed stride of twice the width, 1280 bytes for
    // 640 columns.
    NRK_CALL(ImageGradientPlanars16_v2, src, srcWidth, srcHeight, srcStride, dx, dy, srcWidth * 2);
}

// The successor takes the plane stride in bytes and applies it to both planes. Its DSP test is its
// own instead of ruleG, with the differences noted at that line.
void nrkImageGradientPlanars16_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy, uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dxyStride, srcWidth * 2);
    NRK_FRAME(ImageGradientPlanars16_v2);
    // Not gated by the switch, and an area of exactly 176x144 keeps the DSP.
    NRK_RULE_DSP(srcWidth * srcHeight < kSmallArea || srcHeight < 4 || odd(srcHeight) || notMultiple(4, srcStride) ||
                 notMultiple(4, src) || notMultiple(8, dxyStride) || notMultiple(8, dx, dy));
    // The GPU wants the plane stride in whole groups of 16 bytes, twice what the DSP asks. A width
    // of 652 gives a packed stride of 1304, which divides by 8 but not by 16, so the GPU drops out
    // and the DSP may stay.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || srcStride < srcWidth || notMultiple(8, srcStride) ||
                 notMultiple(16, dxyStride) || dxyStride < srcWidth * 2);
    // sizeof yields size_t, which has only 32 bits on a 32-bit target, so the product could wrap
    // there. Widening srcWidth keeps the bound exact on both kinds of platform.
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(int16_t))));
    NRK_CALL(ImageGradientPlanars16_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

void nrkImageGradientPlanarf32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               float32_t* __restrict dx, float32_t* __restrict dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Strides, check and rules follow the int16 planar form; the difference lies in the member and
    // in the size of an element.
    NRK_FRAME(ImageGradientPlanarf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dx, dy));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy);
    // The packed stride is built from the width, 2560 bytes for 640 columns. The successor derives
    // its default from the source stride instead, so the two layouts differ when the source rows
    // are padded.
    NRK_CALL(ImageGradientPlanarf32_v2, src, srcWidth, srcHeight, srcStride, dx, dy, srcWidth * 4);
}

// A zero dxyStride does not mean packed rows here. With a width of 640 and a source stride of 704
// the planes get 2816 bytes a row, not 2560, and the caller has to allocate for that.
void nrkImageGradientPlanarf32_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, float32_t* __restrict dx, float32_t* __restrict dy,
                                  uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Float planes laid out like the (possibly padded) source rows. Where four
    // times the source stride leaves 32 bits there is no such stride: zero
    // stays, and the check refuses it.
    NRK_STRIDE(dxyStride, srcStride <= UINT32_MAX / 4 ? srcStride * 4 : 0);
    NRK_FRAME(ImageGradientPlanarf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dxyStride) || notMultiple(8, dx, dy));
    // A source stride that is a multiple of 8 makes the default plane stride a multiple of 32, so
    // a caller who leaves dxyStride at zero meets this condition without further effort.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || srcStride < srcWidth || notMultiple(8, srcStride) ||
                 notMultiple(32, dxyStride) || dxyStride < srcWidth * 4);
    // The lower bound is four times the width, not four times the source stride. A caller may thus
    // pass packed planes for a padded source by giving the stride explicitly.
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(float))));
    NRK_CALL(ImageGradientPlanarf32_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// Sobel variant of the interleaved gradient with the same output layout, so a caller can switch
// between the two without changing its buffers.
void nrkImageGradientSobelInterleaveds16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, int16_t* __restrict gradients)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelInterleaveds16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradients));
    NRK_RULE_GPU(notMultiple(16, src, gradients) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients);
    // The row again loses two columns: (640-2)*4 = 2552 bytes. The unsigned subtraction is not
    // guarded in this version.
    NRK_CALL(ImageGradientSobelInterleaveds16_v2, src, srcWidth, srcHeight, srcStride, gradients, (srcWidth - 2) * 4);
}

// Keeps the stride rules of the plain interleaved gradient. Of the conditions below, the check
// decides whether the call is valid, and the two rules only decide which back ends are considered.
void nrkImageGradientSobelInterleaveds16_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, int16_t* __restrict gradients, uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(gradStride, (srcWidth - 2) * 4);
    NRK_FRAME(ImageGradientSobelInterleaveds16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradStride) || notMultiple(8, gradients));
    // A stride that is too short is listed here and again in the check. The rule answers for the
    // GPU alone, and the check for the call as a whole.
    NRK_RULE_GPU(notMultiple(16, src, gradients) || srcStride < srcWidth || notMultiple(8, srcStride, gradStride) ||
                 gradStride < interleavedBound(srcWidth, sizeof(int16_t)));
    // srcWidth - 2 wraps for a width of 1, whose bound no stride meets: the condition says so,
    // the record keeps its text.
    NRK_CHECK_WIDE_TEXT("src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t)))",
                        (srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && srcWidth >= 2 && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t))));
    NRK_CALL(ImageGradientSobelInterleaveds16_v2, src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}

// Takes the same parameters under the same conditions as the second version but leads to a
// different member, so the two are separate entries for the back ends.
void nrkImageGradientSobelInterleaveds16_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, int16_t* __restrict gradients, uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(gradStride, (srcWidth - 2) * 4);
    NRK_FRAME(ImageGradientSobelInterleaveds16_v3);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradStride) || notMultiple(8, gradients));
    NRK_RULE_GPU(notMultiple(16, src, gradients) || srcStride < srcWidth || notMultiple(8, srcStride, gradStride) ||
                 gradStride < interleavedBound(srcWidth, sizeof(int16_t)));
    // srcWidth - 2 wraps for a width of 1, whose bound no stride meets: the condition says so,
    // the record keeps its text.
    NRK_CHECK_WIDE_TEXT("src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t)))",
                        (srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && srcWidth >= 2 && (gradStride >= ((srcWidth-2)*2*sizeof(int16_t))));
    // Passes the stride as filled in above, so the member sees 2552 for a width of 640 when the
    // caller gave zero.
    NRK_CALL(ImageGradientSobelInterleaveds16_v3, src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}

// The float version follows the int16 one in all but the element size, which doubles both the
// packed stride and the lower bound.
void nrkImageGradientSobelInterleavedf32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, float32_t* __restrict gradients)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelInterleavedf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradients));
    NRK_RULE_GPU(notMultiple(16, src, gradients) || notMultiple(8, srcWidth));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients);
    NRK_CALL(ImageGradientSobelInterleavedf32_v2, src, srcWidth, srcHeight, srcStride, gradients, (srcWidth - 2) * 8);
}

void nrkImageGradientSobelInterleavedf32_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, float32_t* __restrict gradients, uint32_t gradStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // With a width of 640 and no stride given, the rows are 5104 bytes apart.
    NRK_STRIDE(gradStride, (srcWidth - 2) * 8);
    NRK_FRAME(ImageGradientSobelInterleavedf32_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, gradStride) || notMultiple(8, gradients));
    // Here the width itself must be a multiple of 8, which the int16 form does not ask. An image
    // of 636 columns in rows of 640 keeps the GPU there and loses it here.
    NRK_RULE_GPU(notMultiple(16, src, gradients) || srcStride < srcWidth ||
                 notMultiple(8, srcWidth, srcStride, gradStride) || gradStride < interleavedBound(srcWidth, sizeof(float)));
    // srcWidth - 2 wraps for a width of 1, whose bound no stride meets: the condition says so,
    // the record keeps its text.
    NRK_CHECK_WIDE_TEXT("src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= ((srcWidth-2)*2*sizeof(float)))",
                        (srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && srcWidth >= 2 && (gradStride >= ((srcWidth-2)*2*sizeof(float))));
    NRK_CALL(ImageGradientSobelInterleavedf32_v2, src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}

// Separate Sobel planes without an output stride. As with the other first versions, the planes
// have full-length rows and lie packed.
void nrkImageGradientSobelPlanars16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelPlanars16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dx, dy));
    // The source stride is tested where the plain planar gradient tests the width, so padding can
    // make up for a width that is not a multiple of 8.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcStride));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy);
    NRK_CALL(ImageGradientSobelPlanars16_v2, src, srcWidth, srcHeight, srcStride, dx, dy, srcWidth * 2);
}

void nrkImageGradientSobelPlanars16_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy,
                                       uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dxyStride, srcWidth * 2);
    NRK_FRAME(ImageGradientSobelPlanars16_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dxyStride) || notMultiple(8, dx, dy));
    // A width that is a multiple of 8 gives packed int16 rows that are a multiple of 16 bytes, so
    // the two alignment demands agree for packed planes. Only an explicit dxyStride can break the
    // second one.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || srcStride < srcWidth || notMultiple(8, srcWidth, srcStride) ||
                 notMultiple(16, dxyStride) || dxyStride < srcWidth * 2);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(int16_t))));
    NRK_CALL(ImageGradientSobelPlanars16_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// Third version with its own member. It does not use ruleG: the DSP is chosen by other conditions,
// while the argument check stays that of the second version.
void nrkImageGradientSobelPlanars16_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, int16_t* __restrict dx, int16_t* __restrict dy,
                                       uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dxyStride, srcWidth * 2);
    NRK_FRAME(ImageGradientSobelPlanars16_v3);
    // The area is taken from the stride and so includes padding, and the height may be odd. In
    // return the source must begin on 8 bytes and the width must be a multiple of 4, both stricter
    // than ruleG.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || notMultiple(8, srcStride, dxyStride) ||
                  notMultiple(4, srcWidth) || notMultiple(8, src, dx, dy));
    // The plane stride needs only a multiple of 8 here, where the second version asks 16.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || srcStride < srcWidth || notMultiple(8, srcWidth, srcStride, dxyStride) ||
                 dxyStride < srcWidth * 2);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(int16_t))));
    NRK_CALL(ImageGradientSobelPlanars16_v3, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// Gradients reduced to int8, one byte for each source column, so a plane takes as much room as the
// packed image.
void nrkImageGradientSobelPlanars8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, int8_t* __restrict dx, int8_t* __restrict dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelPlanars8_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dx, dy));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcStride));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy);
    // The width serves directly as the plane stride, since an element is a single byte.
    NRK_CALL(ImageGradientSobelPlanars8_v2, src, srcWidth, srcHeight, srcStride, dx, dy, srcWidth);
}

void nrkImageGradientSobelPlanars8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, int8_t* __restrict dx, int8_t* __restrict dy,
                                      uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The default is the width and not the source stride, so padded source rows still yield packed
    // planes.
    NRK_STRIDE(dxyStride, srcWidth);
    NRK_FRAME(ImageGradientSobelPlanars8_v2);
    NRK_RULE_DSPX(ruleG(src, srcWidth, srcHeight, srcStride) || notMultiple(8, dxyStride) || notMultiple(8, dx, dy));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcStride, dxyStride) || srcStride < srcWidth ||
                 dxyStride < srcWidth);
    // No widened form is needed: nothing is multiplied, so there is no product that could wrap.
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= srcWidth));
    NRK_CALL(ImageGradientSobelPlanars8_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

void nrkImageGradientSobelPlanarf32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, float32_t* dx, float32_t* dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelPlanarf32_v2);
    // The width has to be a multiple of 4, which makes a packed float row a multiple of 16 bytes.
    // The alignment of the output rows is thereby settled, and only the start of the two planes is
    // left to test.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 3 || notMultiple(4, srcWidth) ||
                  notMultiple(8, srcStride) || notMultiple(8, dx, dy) || notMultiple(4, src));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcStride));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy);
    // The planes are packed at four bytes a column whatever the source stride, for example 2560
    // bytes for 640 columns with a source stride of 704.
    NRK_CALL(ImageGradientSobelPlanarf32_v2, src, srcWidth, srcHeight, srcStride, dx, dy, srcWidth * 4);
}

namespace {
// Shared by the scaled and unscaled float Sobel planes.
bool ruleSobelPlanarf32Dsp(const void* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, const void* dx,
                           const void* dy, uint32_t dxyStride)
{
    // The padding counts toward the area. Three rows are enough and the height may be odd, both
    // unlike ruleG, while the width must be a multiple of 4. Both callers fill in zero strides
    // before asking.
    return srcStride * srcHeight <= kSmallArea || srcHeight < 3 || notMultiple(4, srcWidth, srcStride) ||
           notMultiple(8, dxyStride) || notMultiple(8, dx, dy) || notMultiple(4, src);
}
// Companion for the GPU. It takes no height, because the decision rests on alignment and on the
// strides alone.
bool ruleSobelPlanarf32Gpu(const void* src, uint32_t srcWidth, uint32_t srcStride, const void* dx, const void* dy,
                           uint32_t dxyStride)
{
    // A plane stride of 32 bytes holds eight floats. A width of 644 gives a packed stride of 2576,
    // which divides by 8 but not by 32, so packed planes of that width pass the DSP stride test
    // and fail this one.
    return notMultiple(16, src, dx, dy) || srcStride < srcWidth || notMultiple(8, srcStride) ||
           notMultiple(32, dxyStride) || dxyStride < srcWidth * 4;
}
} // namespace

void nrkImageGradientSobelPlanarf32_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Built from the width, in contrast to the plain float gradient, whose default follows the
    // source stride. Buffers sized for one are therefore not always right for the other when rows
    // are padded.
    NRK_STRIDE(dxyStride, srcWidth * 4);
    NRK_FRAME(ImageGradientSobelPlanarf32_v2);
    NRK_RULE_DSPX(ruleSobelPlanarf32Dsp(src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride));
    NRK_RULE_GPU(ruleSobelPlanarf32Gpu(src, srcWidth, srcStride, dx, dy, dxyStride));
    // Widening the width matters for 1073741824 columns and above, where four times the width
    // leaves 32 bits and a short stride would otherwise look long enough.
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(float))));
    NRK_CALL(ImageGradientSobelPlanarf32_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// Same layout and same back end rules as the second version, but with a status as its result, so a
// caller can tell refused arguments from a finished call.
nrkStatus nrkImageGradientSobelPlanarf32_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dxyStride, srcWidth * 4);
    NRK_FRAME(ImageGradientSobelPlanarf32_v3, NORLAK_EBADPARAM);
    // The rule is shared with the second version; a change to it moves both entry points at once.
    NRK_RULE_DSPX(ruleSobelPlanarf32Dsp(src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride));
    NRK_RULE_GPU(ruleSobelPlanarf32Gpu(src, srcWidth, srcStride, dx, dy, dxyStride));
    NRK_CHECK_WIDE((srcWidth), src && dx && dy && srcWidth && srcHeight && srcStride >= srcWidth &&
                                   dxyStride >= srcWidth * 4);
    NRK_CALL(ImageGradientSobelPlanarf32_v3, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// The stride of this first version counts floats; its successor takes bytes.
void nrkImageGradientSobelPlanarf32f32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, float32_t* dx, float32_t* dy)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ImageGradientSobelPlanarf32f32_v2);
    // The stride is still in floats here, so the product counts elements, and the bytes appear
    // only in the call below.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 3 || notMultiple(4, srcWidth, srcStride) ||
                  notMultiple(8, dx, dy) || notMultiple(4, src));
    // The width is tested, not the stride, and the output rows are packed at four times the width,
    // so a multiple of 8 columns gives output rows that are a multiple of 32 bytes.
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(8, srcWidth));
    // srcStride counts floats and reaches the member as bytes: a stride whose
    // byte count does not fit 32 bits would wrap to a short one, so it is
    // refused (srcWidth <= srcStride then fits as well).
    NRK_CHECK_TEXT("src && srcWidth && srcHeight && srcStride >= srcWidth && dx && dy",
                   src && srcWidth && srcHeight && srcStride >= srcWidth && srcStride <= UINT32_MAX / 4 && dx && dy);
    // The conversion to bytes happens here: a stride of 704 floats becomes 2816. The largest
    // stride the check admits, 1073741823, becomes 4294967292 and still fits.
    NRK_CALL(ImageGradientSobelPlanarf32f32_v2, src, srcWidth, srcHeight, srcStride * 4, dx, dy, srcWidth * 4);
}

// Both strides are in bytes. A caller moving from the first version has to multiply its source
// stride by four, or the check refuses it as shorter than a row.
void nrkImageGradientSobelPlanarf32f32_v2(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                          uint32_t srcStride, float32_t* dx, float32_t* dy, uint32_t dxyStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dxyStride, srcWidth * 4);
    NRK_FRAME(ImageGradientSobelPlanarf32f32_v2);
    // With a byte stride the product is a byte count, so the limit is reached with fewer pixels
    // than in the first version: a packed 100x100 image counts as 40000 here and as 10000 there.
    NRK_RULE_DSPX(srcStride * srcHeight <= kSmallArea || srcHeight < 3 || notMultiple(4, srcWidth, srcStride) ||
                  notMultiple(8, dxyStride) || notMultiple(8, dx, dy) || notMultiple(4, src));
    NRK_RULE_GPU(notMultiple(16, src, dx, dy) || notMultiple(32, srcStride, dxyStride) || srcStride < srcWidth * 4 ||
                 dxyStride < srcWidth * 4);
    // Source and output rows are both measured against the same widened byte length, so a width
    // whose fourfold value does not fit 32 bits is refused for either.
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride >= (srcWidth*sizeof(float))) && dx && dy && (dxyStride >= (srcWidth*sizeof(float))));
    NRK_CALL(ImageGradientSobelPlanarf32f32_v2, src, srcWidth, srcHeight, srcStride, dx, dy, dxyStride);
}

// ---- Fixed, range and Otsu thresholds --------------------------------------
// In place (src == dst) the rows must coincide, so the strides must agree.
// Every destination row receives srcWidth bytes: its stride must cover them.

namespace {
// DSP exclusion shared by the fixed threshold with strides and the Otsu threshold. The width has
// to be a multiple of 8 as well as the strides, so padding alone does not make an odd-sized image
// acceptable.
bool ruleThresholdDsp(const void* src, const void* dst, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint32_t dstStride)
{
    // A source stride of 192 over 144 rows counts as 27648 and passes, even if the image is
    // narrower than 176 columns.
    return srcStride * srcHeight <= kSmallArea || notMultiple(8, srcWidth, srcStride, dstStride) ||
           notMultiple(8, src, dst);
}
// GPU side of the same pair. It leaves out the height and the alignment of the width: 642 columns
// in rows of 648 bytes are acceptable.
bool ruleThresholdGpu(const void* src, const void* dst, uint32_t srcWidth, uint32_t srcStride, uint32_t dstStride)
{
    // Both strides are compared with the width, since a row of srcWidth bytes is read from one
    // image and written to the other.
    return notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
           dstStride < srcWidth;
}
} // namespace

void nrkFilterThresholdu8(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst, uint32_t threshold)
{
    NRK_FRAME(FilterThresholdu8_v2);
    NRK_RULE_DSPX(width * height <= kSmallArea || notMultiple(8, width) || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // The cast refuses thresholds from 2147483648 on, which is how a negative number arrives in an
    // unsigned parameter. Values above 255 are not refused by this check.
    NRK_CHECK(src && dst && (signed)threshold >= 0);
    // Both images get the width as their stride, so a call in place meets the condition on equal
    // strides by construction.
    NRK_CALL(FilterThresholdu8_v2, src, width, height, width, dst, width, threshold);
}

void nrkFilterThresholdu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* dst, uint32_t dstStride, uint32_t threshold)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterThresholdu8_v2);
    NRK_RULE_DSPX(ruleThresholdDsp(src, dst, srcWidth, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(ruleThresholdGpu(src, dst, srcWidth, srcStride, dstStride));
    // The separate tests for nonzero strides matter for an image of zero width: its default stride
    // is also zero, and the comparison 0 >= 0 alone would pass.
    NRK_CHECK(src && dst && dstStride && srcStride && (srcStride >=srcWidth) && (dstStride >= srcWidth) && (signed)threshold >= 0);
    // With strides of 640 and 704 in place, output row 1 would cover bytes 704 to 1343, reaching
    // into source row 2, which begins at 1280. Working from the top down, that row would be
    // changed before it is read.
    if (src == dst) {
        NRK_CHECK(srcStride == dstStride);
    }
    NRK_CALL(FilterThresholdu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, threshold);
}

// Lets the caller choose the two output values. It has a member of its own and sets no DSP or GPU
// rule.
nrkStatus nrkFilterThresholdu8_v3(const uint8_t* src, unsigned int srcWidth, unsigned int srcHeight,
                                  unsigned int srcStride, uint8_t* dst, unsigned int dstStride, unsigned int threshold,
                                  uint8_t trueValue, uint8_t falseValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterThresholdu8_v3, NORLAK_EBADPARAM);
    // Written with a fixed-width cast, but to the same effect as in the earlier versions: the top
    // bit of the threshold must be clear.
    NRK_CHECK(src && dst && srcStride && dstStride && srcStride >= srcWidth && dstStride >= srcWidth &&
              static_cast<int32_t>(threshold) >= 0);
    // Only equal start addresses are recognised as working in place. Buffers that overlap at
    // different addresses are not detected by this comparison.
    if (src == dst) {
        NRK_CHECK(srcStride == dstStride);
    }
    NRK_CALL(FilterThresholdu8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, threshold, trueValue,
             falseValue);
}

// Threshold with a lower and an upper limit. Both are bytes by type, so no range check on them is
// needed here.
nrkStatus nrkFilterThresholdRangeu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                    uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterThresholdRangeu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcStride && dstStride && srcStride >= srcWidth && dstStride >= srcWidth);
    // A failed inner check ends the call with the same status as the outer one, so the caller
    // cannot tell which of the two conditions was broken.
    if (src == dst) {
        NRK_CHECK(srcStride == dstStride);
    }
    NRK_CALL(FilterThresholdRangeu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, lowThresh, highThresh);
}

// Adds the choice of the two output values to the range form. The strides and the rule for working
// in place are the same, but the member is a different one.
nrkStatus nrkFilterThresholdRangeu8_v2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                       uint8_t* dst, uint32_t dstStride, uint8_t lowThresh, uint8_t highThresh,
                                       uint8_t trueValue, uint8_t falseValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterThresholdRangeu8_v2, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcStride && dstStride && srcStride >= srcWidth && dstStride >= srcWidth);
    if (src == dst) {
        NRK_CHECK(srcStride == dstStride);
    }
    // The limits come before the output values. All four are bytes, so an exchange would compile
    // without complaint.
    NRK_CALL(FilterThresholdRangeu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, lowThresh, highThresh,
             trueValue, falseValue);
}

// Runs in place as well, hence no restrict on src and dst.
void nrkFilterThresholdOtsuu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                              uint8_t* dst, uint32_t dstStride, nrkThreshType thresholdType)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterThresholdOtsuu8);
    NRK_RULE_DSPX(ruleThresholdDsp(src, dst, srcWidth, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(ruleThresholdGpu(src, dst, srcWidth, srcStride, dstStride));
    // The threshold is not a parameter, because the method derives it from the image; what remains
    // to check are the pointers and the row lengths.
    NRK_CHECK(src && dst && srcStride >= srcWidth && dstStride >= srcWidth);
    if (src == dst) {
        NRK_CHECK(srcStride == dstStride);
    }
    // thresholdType is passed on as given and not limited here.
    NRK_CALL(FilterThresholdOtsuu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, thresholdType);
}

// ---- Adaptive thresholds ----------------------------------------------------
// The local mean is written into dst row by row, srcWidth bytes each.

void nrkAdaptiveThresholdGaussian3x3u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value,
                                       uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdGaussian3x3u8);
    // Beyond the area, the DSP asks for at least eight columns and three rows. The limit on
    // columns comes into play only for tall and narrow images, since the area test removes the
    // others first.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kSmallArea || notMultiple(8, src, dst) ||
                  notMultiple(8, srcWidth, srcStride, dstStride) || srcWidth < 8 || srcHeight < 3);
    // Two rows and two columns are enough here, whereas the second version of this filter asks for
    // three of each. A 2x2 image is therefore accepted by one and refused by the other.
    NRK_CHECK(src && dst && (srcWidth > 1) && (srcHeight > 1) && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(AdaptiveThresholdGaussian3x3u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

void nrkAdaptiveThresholdGaussian5x5u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value,
                                       uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdGaussian5x5u8);
    // Alignment is relaxed to 4 compared with the 3x3 filter, but the least width is 16. There is
    // no condition on the height, which the check below holds to at least five.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kSmallArea || notMultiple(4, src, dst) ||
                  notMultiple(4, srcWidth, srcStride, dstStride) || srcWidth < 16);
    // The image must be able to contain the whole 5x5 window, hence more than four columns and
    // rows.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dstStride && srcHeight > 4 && srcWidth > 4);
    NRK_CALL(AdaptiveThresholdGaussian5x5u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

void nrkAdaptiveThresholdGaussian11x11u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType,
                                         int32_t value, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdGaussian11x11u8);
    // No least width appears in the rule; the check asks for eleven columns, enough for one window
    // position.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kSmallArea || notMultiple(4, src, dst) ||
                  notMultiple(4, srcWidth, srcStride, dstStride));
    // An image of 11x11 is the smallest accepted, with a single pixel whose full window lies
    // inside.
    NRK_CHECK(src && dst && srcWidth > 10 && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dstStride && srcHeight > 10);
    NRK_CALL(AdaptiveThresholdGaussian11x11u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value,
             dst, dstStride);
}

void nrkAdaptiveThresholdMean3x3u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value,
                                   uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdMean3x3u8);
    // There is no area test in the mean filters, so small images are not turned away for their
    // size. The least width of 24 takes that place, and the destination needs stricter alignment
    // than the source.
    NRK_RULE_DSPX(notMultiple(8, srcWidth, srcStride, dstStride) || srcHeight < 3 || srcWidth < 24 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    // The GPU needs only an even width; neither alignment nor strides are looked at for it.
    NRK_RULE_GPU(odd(srcWidth));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth ) && (dstStride >= srcWidth) && srcWidth > 2 && srcHeight > 2);
    NRK_CALL(AdaptiveThresholdMean3x3u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

void nrkAdaptiveThresholdMean5x5u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value,
                                   uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdMean5x5u8);
    // Compared with the 3x3 mean filter the strides and the width need only a multiple of 4 and
    // the least width drops to 12, while the least height follows the window.
    NRK_RULE_DSPX(notMultiple(4, srcWidth, srcStride, dstStride) || srcHeight < 5 || srcWidth < 12 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    // At least five columns and rows are asked for. An image of 8x8 is therefore valid but stays
    // off the DSP, whose rule wants 12 columns.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && (srcStride >=srcWidth) && (dstStride >= srcWidth) && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(AdaptiveThresholdMean5x5u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

void nrkAdaptiveThresholdMean11x11u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType, int32_t value,
                                     uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdMean11x11u8);
    // The height must hold the eleven rows of the window, and the width has to reach 16, the next
    // multiple of 4 being the least above 12 that the rule admits.
    NRK_RULE_DSPX(notMultiple(4, srcWidth, srcStride, dstStride) || srcHeight < 11 || srcWidth < 16 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    // Eleven columns satisfy the check, so widths from 11 to 15 are valid calls without the DSP.
    // An odd one such as 11 is kept from the GPU as well.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth) && (dstStride >= srcWidth) && srcWidth > 10 && srcHeight > 10);
    NRK_CALL(AdaptiveThresholdMean11x11u8, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

nrkStatus nrkAdaptiveThresholdGaussian3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                               uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType,
                                               int32_t value, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdGaussian3x3u8_v2, NORLAK_EBADPARAM);
    // Asks for a full 3x3 window, one row and one column more than the first version, and reports
    // a refusal through the status.
    NRK_CHECK(src && dst && srcWidth > 2 && srcHeight > 2 && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(AdaptiveThresholdGaussian3x3u8_v2, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value,
             dst, dstStride);
}

nrkStatus nrkAdaptiveThresholdGaussian5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                               uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType,
                                               int32_t value, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdGaussian5x5u8_v2, NORLAK_EBADPARAM);
    // The limits on the size agree with the first version of this filter. The separate test for a
    // nonzero stride is gone, which changes nothing: a stride of at least five columns cannot be
    // zero.
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(AdaptiveThresholdGaussian5x5u8_v2, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value,
             dst, dstStride);
}

nrkStatus nrkAdaptiveThresholdMean3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType,
                                           int32_t value, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdMean3x3u8_v2, NORLAK_EBADPARAM);
    // The width of at least three also rules out zero strides, because each stride must be no
    // shorter than a row.
    NRK_CHECK(src && dst && srcWidth > 2 && srcHeight > 2 && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(AdaptiveThresholdMean3x3u8_v2, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

nrkStatus nrkAdaptiveThresholdMean5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, uint8_t maxValue, nrkThreshType thresholdType,
                                           int32_t value, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AdaptiveThresholdMean5x5u8_v2, NORLAK_EBADPARAM);
    // The entry point sets no back end rules, so a caller moving from the first version no longer
    // has alignment or a least width deciding here.
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(AdaptiveThresholdMean5x5u8_v2, src, srcWidth, srcHeight, srcStride, maxValue, thresholdType, value, dst,
             dstStride);
}

// ---- Edge pixels --------------------------------------------------------------

// Coordinates are reported as uint32: a region reaching past column or row
// 2^32 - 1 would report wrapped ones, so it is refused.
void nrkImageDetectEdgePixelsu8(const int16_t* __restrict gxgy, const uint32_t* __restrict mag, uint32_t gradStride,
                                uint32_t topLeftX, uint32_t topLeftY, uint32_t width, uint32_t height,
                                uint32_t gridSize, float32_t threshold, uint32_t nEdgePixelsMax,
                                uint32_t* __restrict nEdgePixels, uint32_t* __restrict coordEdgePixels)
{
    NRK_FRAME(ImageDetectEdgePixelsu8);
    // The area is that of the examined region, not of the whole gradient image. A region of
    // 160x120 = 19200 is small even inside a large frame.
    NRK_RULE_DSPX(width * height <= kSmallArea || notMultiple(8, gradStride) || notMultiple(4, gxgy, mag) ||
                  notMultiple(8, coordEdgePixels));
    NRK_RULE_GPU(notMultiple(8, gradStride));
    NRK_CHECK(gxgy && mag && nEdgePixels && coordEdgePixels);
    // The stride is in bytes while the magnitudes are 32-bit values, so it is tested together with
    // mag, separately from the null checks, which must come first.
    NRK_CHECK(whole(mag, gradStride));
    // The sums are made in 64 bits. A left edge of 4294967290 with a width of 6 ends at column
    // 4294967295 and is allowed; a width of 7 would need column 4294967296, which does not fit the
    // output.
    NRK_CHECK(uint64_t{topLeftX} + width <= 4294967296u && uint64_t{topLeftY} + height <= 4294967296u);
    NRK_CALL(ImageDetectEdgePixelsu8, gxgy, mag, gradStride, topLeftX, topLeftY, width, height, gridSize, threshold,
             nEdgePixelsMax, nEdgePixels, coordEdgePixels);
}

// ---- Descriptors and patch utilities ----------------------------------------

int32_t nrkDescriptor17x17u8To36s8(const uint8_t* __restrict patch, int8_t* __restrict descriptorChar,
                                   int32_t* __restrict descriptorNormSq)
{
    // Functions that return a plain int32_t use -1 as the value for a refused call.
    NRK_FRAME(Descriptor17x17u8To36s8, -1);
    // There is no area to weigh up, as the patch has a fixed size; only alignment decides. The
    // descriptor needs 8 bytes, the other two buffers 4.
    NRK_RULE_DSPX(notMultiple(4, patch, descriptorNormSq) || notMultiple(8, descriptorChar));
    NRK_CHECK(patch && descriptorChar && descriptorNormSq);
    NRK_CALL(Descriptor17x17u8To36s8, patch, descriptorChar, descriptorNormSq);
}

int32_t nrkDescriptorSampledMeanAndVar36f32(const float32_t* __restrict src, int32_t first, int32_t last, int32_t* vind,
                                            float32_t* __restrict means, float32_t* __restrict vars,
                                            float32_t* __restrict temp)
{
    NRK_FRAME(DescriptorSampledMeanAndVar36f32, -1);
    NRK_CHECK(src && vind && means && vars);
    NRK_CALL(DescriptorSampledMeanAndVar36f32, src, first, last, vind, means, vars, temp);
}

void nrkSort8Scoresf32(float32_t* __restrict inScores, float32_t* __restrict outScores)
{
    NRK_FRAME(Sort8Scoresf32);
    // The constant keeps the DSP out whatever the arguments are. Eight values are all this call
    // ever handles.
    NRK_RULE_DSPX(true);
    NRK_CHECK(inScores && outScores);
    NRK_CALL(Sort8Scoresf32, inScores, outScores);
}

void nrkCopyRotated17x17u8(const uint8_t* __restrict region, uint8_t* __restrict patch, int32_t nOri)
{
    NRK_FRAME(CopyRotated17x17u8);
    // The DSP is excluded unconditionally here too, so the alignment of the region and the patch
    // has no influence on it.
    NRK_RULE_DSPX(true);
    NRK_CHECK(region && patch);
    // The orientation is handed on as given, without a range check at this level.
    NRK_CALL(CopyRotated17x17u8, region, patch, nOri);
}

// ---- FAST corners -----------------------------------------------------------
// The check texts speak of border; the test uses the raised border, twice
// of it taken without 32-bit wrap.

void nrkCornerFast9u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride, int32_t barrier,
                      uint32_t border, uint32_t* __restrict xy, uint32_t maxnumcorners,
                      uint32_t* __restrict numcorners)
{
    NRK_STRIDE(stride, width);
    // The raised border is computed once and used for both the check and the call, so the member
    // works with the very value that was tested.
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9u8_v2);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    NRK_RULE_GPU(notMultiple(16, src, xy));
    // With a border of 0 and a width of 6 the raised border is 3 and twice that is 6, which is not
    // below 6, so the call is refused even though the text speaks of 0. A width of 7 leaves one
    // column to examine.
    NRK_CHECK_TEXT("src && xy && numcorners && stride >= width && border*2 < width && border*2 < height",
                   src && xy && numcorners && stride >= width && twiceBorder(raised) < width &&
                       twiceBorder(raised) < height);
    // The limit on the number of corners is passed before the address of the count, and xy has to
    // hold that many entries.
    NRK_CALL(CornerFast9u8_v2, src, width, height, stride, barrier, raised, xy, maxnumcorners, numcorners);
}

// Masked form of the detector. The mask has its own width and height, which need not be those of
// the image and are passed on unchanged.
void nrkCornerFast9InMasku8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride,
                            int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t maxnumcorners,
                            uint32_t* __restrict numcorners, const uint8_t* __restrict bitMask, uint32_t maskWidth,
                            uint32_t maskHeight)
{
    NRK_STRIDE(stride, width);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9InMasku8_v2);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    NRK_RULE_GPU(notMultiple(16, src, xy));
    // The condition differs from the unmasked form only by the mask, which must be present;
    // without one the other entry point is to be used.
    NRK_CHECK_TEXT("src && xy && numcorners && bitMask && stride >= width && border*2 < width && border*2 < height",
                   src && xy && numcorners && bitMask && stride >= width && twiceBorder(raised) < width &&
                       twiceBorder(raised) < height);
    NRK_CALL(CornerFast9InMasku8_v2, src, width, height, stride, barrier, raised, xy, maxnumcorners, numcorners, bitMask,
             maskWidth, maskHeight);
}

// Same parameters and limits as the 9-pixel detector, but it goes to a member without a version
// suffix, because there is only this one.
void nrkCornerFast10u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t nCornersMax,
                       uint32_t* __restrict nCorners)
{
    NRK_STRIDE(srcStride, srcWidth);
    // A border of 1 or 2 becomes 3, a border of 8 stays 8. Callers who rely on a smaller margin
    // will not see corners closer than three pixels to the edge.
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast10u8);
    NRK_RULE_DSPX(ruleF(src, srcWidth, srcHeight, srcStride));
    NRK_RULE_GPU(notMultiple(16, src, xy));
    NRK_CHECK_TEXT("src && xy && nCorners && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
                   src && xy && nCorners && srcStride >= srcWidth && twiceBorder(raised) < srcWidth &&
                       twiceBorder(raised) < srcHeight);
    // The corner arguments follow the order limit, then count, as in the 9-pixel form.
    NRK_CALL(CornerFast10u8, src, srcWidth, srcHeight, srcStride, barrier, raised, xy, nCornersMax, nCorners);
}

// Combines the mask with the 10-pixel test. The back end rules do not look at the mask, only at
// the image and, for the GPU, the corner array.
void nrkCornerFast10InMasku8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t nCornersMax,
                             uint32_t* __restrict nCorners, const uint8_t* __restrict mask, uint32_t maskWidth,
                             uint32_t maskHeight)
{
    NRK_STRIDE(srcStride, srcWidth);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast10InMasku8);
    NRK_RULE_DSPX(ruleF(src, srcWidth, srcHeight, srcStride));
    NRK_RULE_GPU(notMultiple(16, src, xy));
    // Twice the raised border must be below both dimensions, so that at least one row and one
    // column lie inside the margins. With the least border of 3 this means 7x7 pixels.
    NRK_CHECK_TEXT(
        "src && xy && nCorners && mask && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
        src && xy && nCorners && mask && srcStride >= srcWidth && twiceBorder(raised) < srcWidth &&
            twiceBorder(raised) < srcHeight);
    NRK_CALL(CornerFast10InMasku8, src, srcWidth, srcHeight, srcStride, barrier, raised, xy, nCornersMax, nCorners, mask,
             maskWidth, maskHeight);
}

// Also returns a score for each corner. It leads to the third version of the member, which has no
// parameters for suppression; the entry point with the suffix _v2 goes to the fourth.
void nrkCornerFast9Scoreu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride,
                           int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t* __restrict scores,
                           uint32_t maxnumcorners, uint32_t* __restrict numcorners)
{
    NRK_STRIDE(stride, width);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9Scoreu8_v3);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    // The scores join the buffers that need 16 bytes, because the GPU writes them next to the
    // corners.
    NRK_RULE_GPU(notMultiple(16, src, xy, scores));
    NRK_CHECK_TEXT("src && xy && scores && numcorners && stride >= width && border*2 < width && border*2 < height",
                   src && xy && scores && numcorners && stride >= width && twiceBorder(raised) < width &&
                       twiceBorder(raised) < height);
    NRK_CALL(CornerFast9Scoreu8_v3, src, width, height, stride, barrier, raised, xy, scores, maxnumcorners, numcorners);
}

// Scores and mask together. The mask is not part of the GPU rule here, in contrast to the form
// with suppression, which tests it for null and alignment.
void nrkCornerFast9InMaskScoreu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride,
                                 int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t* __restrict scores,
                                 uint32_t maxnumcorners, uint32_t* __restrict numcorners,
                                 const uint8_t* __restrict bitMask, uint32_t maskWidth, uint32_t maskHeight)
{
    NRK_STRIDE(stride, width);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9InMaskScoreu8_v3);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    NRK_RULE_GPU(notMultiple(16, src, xy, scores));
    NRK_CHECK_TEXT(
        "src && xy && scores && numcorners && bitMask && stride >= width && border*2 < width && border*2 < height",
        src && xy && scores && numcorners && bitMask && stride >= width && twiceBorder(raised) < width &&
            twiceBorder(raised) < height);
    NRK_CALL(CornerFast9InMaskScoreu8_v3, src, width, height, stride, barrier, raised, xy, scores, maxnumcorners,
             numcorners, bitMask, maskWidth, maskHeight);
}

// Adds suppression of weaker neighbouring corners, switched by nmsEnabled, with scratch memory
// supplied by the caller. Version numbers of entry point and member differ: _v2 here calls _v4.
void nrkCornerFast9Scoreu8_v2(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride,
                              int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t* __restrict scores,
                              uint32_t maxnumcorners, uint32_t* __restrict numcorners, uint32_t nmsEnabled,
                              void* __restrict tempBuf)
{
    NRK_STRIDE(stride, width);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9Scoreu8_v4);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    // nullptr and false say that there is no mask to test. The scratch buffer is judged only for
    // the GPU; the argument check below does not mention it.
    NRK_RULE_GPU(ruleFN(src, xy, scores, nullptr, false, stride, width, nmsEnabled, tempBuf));
    NRK_CHECK_TEXT("src && xy && scores && numcorners && stride >= width && border*2 < width && border*2 < height",
                   src && xy && scores && numcorners && stride >= width && twiceBorder(raised) < width &&
                       twiceBorder(raised) < height);
    // Both the switch and the scratch buffer are passed even when suppression is off.
    NRK_CALL(CornerFast9Scoreu8_v4, src, width, height, stride, barrier, raised, xy, scores, maxnumcorners, numcorners,
             nmsEnabled, tempBuf);
}

// The most complete 9-pixel form: mask, scores and suppression. Mask arguments precede those of
// the suppression in the call.
void nrkCornerFast9InMaskScoreu8_v2(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride,
                                    int32_t barrier, uint32_t border, uint32_t* __restrict xy,
                                    uint32_t* __restrict scores, uint32_t maxnumcorners,
                                    uint32_t* __restrict numcorners, const uint8_t* __restrict bitMask,
                                    uint32_t maskWidth, uint32_t maskHeight, uint32_t nmsEnabled,
                                    void* __restrict tempBuf)
{
    NRK_STRIDE(stride, width);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast9InMaskScoreu8_v4);
    NRK_RULE_DSPX(ruleF(src, width, height, stride));
    // Setting the flag makes a null or misaligned mask exclude the GPU. The null case is refused
    // by the check anyway, so in practice the flag decides on alignment.
    NRK_RULE_GPU(ruleFN(src, xy, scores, bitMask, true, stride, width, nmsEnabled, tempBuf));
    NRK_CHECK_TEXT(
        "src && xy && scores && numcorners && bitMask && stride >= width && border*2 < width && border*2 < height",
        src && xy && scores && numcorners && bitMask && stride >= width && twiceBorder(raised) < width &&
            twiceBorder(raised) < height);
    NRK_CALL(CornerFast9InMaskScoreu8_v4, src, width, height, stride, barrier, raised, xy, scores, maxnumcorners,
             numcorners, bitMask, maskWidth, maskHeight, nmsEnabled, tempBuf);
}

// The 10-pixel detector has suppression in its first scored version, so there is no separate form
// without those parameters.
void nrkCornerFast10Scoreu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            int32_t barrier, uint32_t border, uint32_t* __restrict xy, uint32_t* __restrict scores,
                            uint32_t nCornersMax, uint32_t* __restrict nCorners, uint32_t nmsEnabled,
                            void* __restrict tempBuf)
{
    NRK_STRIDE(srcStride, srcWidth);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast10Scoreu8);
    NRK_RULE_DSPX(ruleF(src, srcWidth, srcHeight, srcStride));
    // ruleFN takes the stride before the width. Both are uint32_t, so exchanging them would
    // compile and would reject padded images instead of short strides.
    NRK_RULE_GPU(ruleFN(src, xy, scores, nullptr, false, srcStride, srcWidth, nmsEnabled, tempBuf));
    NRK_CHECK_TEXT(
        "src && xy && scores && nCorners && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
        src && xy && scores && nCorners && srcStride >= srcWidth && twiceBorder(raised) < srcWidth &&
            twiceBorder(raised) < srcHeight);
    NRK_CALL(CornerFast10Scoreu8, src, srcWidth, srcHeight, srcStride, barrier, raised, xy, scores, nCornersMax,
             nCorners, nmsEnabled, tempBuf);
}

// Masked counterpart of the scored 10-pixel detector, with the same limits on border and stride.
void nrkCornerFast10InMaskScoreu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, int32_t barrier, uint32_t border, uint32_t* __restrict xy,
                                  uint32_t* __restrict scores, uint32_t nCornersMax, uint32_t* __restrict nCorners,
                                  const uint8_t* __restrict mask, uint32_t maskWidth, uint32_t maskHeight,
                                  uint32_t nmsEnabled, void* __restrict tempBuf)
{
    NRK_STRIDE(srcStride, srcWidth);
    const uint32_t raised = fastBorder(border);
    NRK_FRAME(CornerFast10InMaskScoreu8);
    NRK_RULE_DSPX(ruleF(src, srcWidth, srcHeight, srcStride));
    NRK_RULE_GPU(ruleFN(src, xy, scores, mask, true, srcStride, srcWidth, nmsEnabled, tempBuf));
    // The text consists of two adjacent literals, which the language joins into one string; the
    // space before the closing quote of the first keeps the words apart.
    NRK_CHECK_TEXT("src && xy && scores && nCorners && mask && srcStride >= srcWidth && border*2 < srcWidth && "
                   "border*2 < srcHeight",
                   src && xy && scores && nCorners && mask && srcStride >= srcWidth &&
                       twiceBorder(raised) < srcWidth && twiceBorder(raised) < srcHeight);
    NRK_CALL(CornerFast10InMaskScoreu8, src, srcWidth, srcHeight, srcStride, barrier, raised, xy, scores, nCornersMax,
             nCorners, mask, maskWidth, maskHeight, nmsEnabled, tempBuf);
}

// ---- Harris corners, responses and refinement -------------------------------

void nrkCornerHarrisu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border,
                       uint32_t* __restrict xy, uint32_t maxnumcorners, uint32_t* __restrict numcorners,
                       int32_t threshold)
{
    NRK_STRIDE(stride, width);
    NRK_FRAME(CornerHarrisu8);
    // The width needs a multiple of 8 but the stride only 4, so rows padded by four bytes are
    // still acceptable to the DSP.
    NRK_RULE_DSPX(notMultiple(4, src) || notMultiple(8, width) || notMultiple(4, stride) || width * height <= kSmallArea);
    NRK_RULE_GPU(notMultiple(16, src, xy) || notMultiple(8, stride));
    // More than four columns and rows are needed. The border is passed on without being compared
    // with the image size, unlike in the FAST entry points.
    NRK_CHECK(src && xy && numcorners && width && height && (stride >= width) && width > 4 && height > 4);
    NRK_CALL(CornerHarrisu8, src, width, height, stride, border, xy, maxnumcorners, numcorners, threshold);
}

// The member takes the mask size as signed values.
void nrkCornerHarrisInMasku8(const uint8_t* __restrict srcImg, uint32_t width, uint32_t height, uint32_t stride,
                             uint32_t border, uint32_t* __restrict xy, uint32_t maxnumcorners,
                             uint32_t* __restrict numcorners, int32_t threshold, const uint8_t* __restrict bitMask,
                             uint32_t maskWidth, uint32_t maskHeight)
{
    NRK_STRIDE(stride, width);
    NRK_FRAME(CornerHarrisInMasku8);
    // The same conditions as in the unmasked form; the mask has no influence on the choice of the
    // DSP.
    NRK_RULE_DSPX(notMultiple(4, srcImg) || notMultiple(8, width) || notMultiple(4, stride) ||
                  width * height <= kSmallArea);
    NRK_RULE_GPU(notMultiple(16, srcImg, xy) || notMultiple(8, width));
    // Any nonzero image size is accepted here, without the least size of five that the unmasked
    // form asks. The mask dimensions must be nonzero too.
    NRK_CHECK(srcImg && xy && numcorners && bitMask && width && height && (stride >= width) && maskHeight && maskWidth);
    NRK_CALL(CornerHarrisInMasku8, srcImg, width, height, stride, border, xy, maxnumcorners, numcorners, threshold,
             bitMask, static_cast<int32_t>(maskWidth), static_cast<int32_t>(maskHeight));
}

// The corner positions are floats in this form, so the xy array cannot be exchanged with that of
// the other Harris detectors without converting its contents.
void nrkCornerHarrisAdaptiveu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               uint32_t border, float32_t* __restrict xy, uint32_t nCornersMax,
                               uint32_t* __restrict nCorners, int32_t threshold)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(CornerHarrisAdaptiveu8);
    // Only the area counts for the DSP: no alignment is asked for the image, its stride or the
    // corner array.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kSmallArea);
    NRK_RULE_GPU(notMultiple(16, src, xy) || notMultiple(8, srcStride));
    NRK_CHECK(src && xy && nCorners && srcWidth && srcHeight && srcStride >= srcWidth && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(CornerHarrisAdaptiveu8, src, srcWidth, srcHeight, srcStride, border, xy, nCornersMax, nCorners, threshold);
}

uint32_t nrkLocalHarrisMaxu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t posX, uint32_t posY, uint32_t* maxX, uint32_t* maxY, int32_t* maxScore)
{
    NRK_STRIDE(srcStride, srcWidth);
    // A refused call returns 0, which is a value of the ordinary result type and not a separate
    // error code.
    NRK_FRAME(LocalHarrisMaxu8, 0u);
    NRK_RULE_DSPX(true);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcWidth));
    // The position is not compared with the image size here; posX and posY are passed on as given.
    NRK_CHECK(src && maxX && maxY && maxScore && srcWidth && srcHeight && srcStride >= srcWidth);
    NRK_CALL(LocalHarrisMaxu8, src, srcWidth, srcHeight, srcStride, posX, posY, maxX, maxY, maxScore);
}

// The member writes the corner count through nCorners: a null one is refused.
nrkStatus nrkCornerHarrisScoreu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, float32_t* __restrict harrisResp, uint32_t respStride,
                                 uint32_t* __restrict xy, uint32_t nCornersMax, uint32_t* __restrict nCorners,
                                 float32_t threshold, float32_t sensitivity, uint32_t kernelSize, uint32_t blockSize,
                                 uint32_t nmsEnabled, float32_t minDistance, uint32_t normalizeResponse)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Responses are floats, so a packed row of 640 takes 2560 bytes. The stride is in bytes like
    // that of the source.
    NRK_STRIDE(respStride, srcWidth * 4);
    NRK_FRAME(CornerHarrisScoreu8, NORLAK_EBADPARAM);
    // The range from 0 to 255 applies to the threshold only when the response is normalised;
    // otherwise any value passes. A threshold that is not a number fails both comparisons and is
    // refused in the normalised case. Kernel sizes other than 3, 5 and 7 are refused, as is room
    // for zero corners.
    NRK_CHECK_WIDE((srcWidth), src && harrisResp && xy && nCorners && nCornersMax && srcWidth && srcHeight &&
                                   blockSize && (!normalizeResponse || (threshold >= 0.0f && threshold <= 255.0f)) &&
                                   srcStride >= srcWidth && respStride >= srcWidth * 4 &&
                                   (kernelSize == 3 || kernelSize == 5 || kernelSize == 7));
    NRK_CALL(CornerHarrisScoreu8, src, srcWidth, srcHeight, srcStride, harrisResp, respStride, xy, nCornersMax,
             nCorners, threshold, sensitivity, kernelSize, blockSize, nmsEnabled, minDistance, normalizeResponse);
}

// Picks corners that keep a least distance from one another. distanceMin, border and barrier go to
// the member unchecked, so the check covers only the pointers, the sizes and the stride.
nrkStatus nrkGoodFeatureToTracku8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, float32_t distanceMin, uint32_t border, float32_t barrier,
                                  uint32_t* __restrict xy, uint32_t maxnumcorners, uint32_t* __restrict numcorners)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(GoodFeatureToTracku8, NORLAK_EBADPARAM);
    // A limit of zero corners is refused here, whereas the void Harris entry points let it
    // through.
    NRK_CHECK(src && xy && numcorners && srcWidth > 4 && srcHeight > 4 && maxnumcorners && srcStride >= srcWidth);
    NRK_CALL(GoodFeatureToTracku8, src, srcWidth, srcHeight, srcStride, distanceMin, border, barrier, xy, maxnumcorners,
             numcorners);
}

// The block plus its margin must fit the image; summed without 32-bit wrap
// so that a huge block size cannot pass as a small one.
nrkStatus nrkCornerRefineSubPixu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint32_t blockWidth, uint32_t blockHeight, uint32_t maxIterations,
                                  float32_t stopCriteria, const uint32_t* __restrict xyInitial, uint32_t nCorners,
                                  float32_t* __restrict xyOut)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(CornerRefineSubPixu8, NORLAK_EBADPARAM);
    // For a width of 640 the block may be up to 636 wide. In 32 bits a block of 4294967294 plus 4
    // would come out as 2 and pass, which the widening prevents. The stop criterion must be above
    // zero, and a value that is not a number fails that comparison as well.
    NRK_CHECK_WIDE((blockWidth, blockHeight),
                   src && xyInitial && xyOut && srcWidth && srcHeight && blockWidth && blockHeight && maxIterations &&
                       nCorners && stopCriteria > 0.0f && srcStride >= srcWidth && blockWidth + 4 <= srcWidth &&
                       blockHeight + 4 <= srcHeight);
    // The initial positions are whole pixels and the results floats, in separate arrays of
    // nCorners entries each.
    NRK_CALL(CornerRefineSubPixu8, src, srcWidth, srcHeight, srcStride, blockWidth, blockHeight, maxIterations,
             stopCriteria, xyInitial, nCorners, xyOut);
}

// ---- NCC patch searches ------------------------------------------------------
// The image area is a 32-bit product of the 16-bit sizes.

int32_t nrkNCCPatchOnCircle8x8u8(const uint8_t* __restrict patch_pixels, const uint8_t* __restrict image_pixels,
                                 uint16_t image_w, uint16_t image_h, uint16_t search_center_x,
                                 uint16_t search_center_y, uint16_t search_radius, uint16_t* bestX, uint16_t* bestY,
                                 uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY)
{
    NRK_FRAME(NCCPatchOnCircle8x8u8_v2, -1);
    // The 16-bit sizes would be promoted to signed int in a plain product, and 65535*65535 =
    // 4294836225 does not fit there. As an unsigned 32-bit product it does.
    NRK_RULE_DSPX(mul32(image_w, image_h) <= kSmallArea || notMultiple(8, patch_pixels));
    // The limit of 5 is a radius: it spans 2*5+1 = 11 columns, the same extent as the limit of 11
    // in the square search.
    NRK_RULE_GPU(ruleN(patch_pixels, image_pixels, image_w, bestX, bestY, bestNCC, doSubPixel, subX, subY,
                       search_radius, 5));
    NRK_CHECK(nccArgumentsHold(patch_pixels, image_pixels, image_w, image_h, search_radius, bestX, bestY, bestNCC,
                               doSubPixel, subX, subY));
    // The 0 stands for filterLowVariance, which this version does not offer. It is passed between
    // the search size and the outputs.
    NRK_CALL(NCCPatchOnCircle8x8u8_v2, patch_pixels, image_pixels, image_w, image_h, search_center_x, search_center_y,
             search_radius, 0, bestX, bestY, bestNCC, doSubPixel, subX, subY);
}

int32_t nrkNCCPatchOnSquare8x8u8(const uint8_t* __restrict patch_pixels, const uint8_t* __restrict image_pixels,
                                 uint16_t image_w, uint16_t image_h, uint16_t search_center_x,
                                 uint16_t search_center_y, uint16_t search_w, uint16_t* bestX, uint16_t* bestY,
                                 uint32_t* bestNCC, int32_t doSubPixel, float32_t* subX, float32_t* subY)
{
    NRK_FRAME(NCCPatchOnSquare8x8u8_v2, -1);
    NRK_RULE_DSPX(mul32(image_w, image_h) <= kSmallArea || notMultiple(8, patch_pixels));
    // search_w is a full width and not a radius, hence the larger limit. A search of 11 may run on
    // the GPU and one of 12 may not, but both are valid calls.
    NRK_RULE_GPU(ruleN(patch_pixels, image_pixels, image_w, bestX, bestY, bestNCC, doSubPixel, subX, subY, search_w,
                       11));
    NRK_CHECK(nccArgumentsHold(patch_pixels, image_pixels, image_w, image_h, search_w, bestX, bestY, bestNCC,
                               doSubPixel, subX, subY));
    // The last argument before the outputs is again the fixed 0 for the variance filter; apart
    // from it the call matches that of the second version.
    NRK_CALL(NCCPatchOnSquare8x8u8_v2, patch_pixels, image_pixels, image_w, image_h, search_center_x, search_center_y,
             search_w, 0, bestX, bestY, bestNCC, doSubPixel, subX, subY);
}

// Shares its member with the first version and differs only in letting the caller set the variance
// filter. Calling it with filterLowVariance 0 is equal to calling the first version.
int32_t nrkNCCPatchOnCircle8x8u8_v2(const uint8_t* __restrict patch_pixels, const uint8_t* __restrict image_pixels,
                                    uint16_t image_w, uint16_t image_h, uint16_t search_center_x,
                                    uint16_t search_center_y, uint16_t search_radius, int32_t filterLowVariance,
                                    uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel,
                                    float32_t* subX, float32_t* subY)
{
    NRK_FRAME(NCCPatchOnCircle8x8u8_v2, -1);
    NRK_RULE_DSPX(mul32(image_w, image_h) <= kSmallArea || notMultiple(8, patch_pixels));
    NRK_RULE_GPU(ruleN(patch_pixels, image_pixels, image_w, bestX, bestY, bestNCC, doSubPixel, subX, subY,
                       search_radius, 5));
    // The variance filter is no part of the check, so any value of it is accepted.
    NRK_CHECK(nccArgumentsHold(patch_pixels, image_pixels, image_w, image_h, search_radius, bestX, bestY, bestNCC,
                               doSubPixel, subX, subY));
    NRK_CALL(NCCPatchOnCircle8x8u8_v2, patch_pixels, image_pixels, image_w, image_h, search_center_x, search_center_y,
             search_radius, filterLowVariance, bestX, bestY, bestNCC, doSubPixel, subX, subY);
}

// Square search with the variance filter left to the caller. Rules and check are those of the
// first square version, so both must be kept in step when a limit changes.
int32_t nrkNCCPatchOnSquare8x8u8_v2(const uint8_t* __restrict patch_pixels, const uint8_t* __restrict image_pixels,
                                    uint16_t image_w, uint16_t image_h, uint16_t search_center_x,
                                    uint16_t search_center_y, uint16_t search_w, int32_t filterLowVariance,
                                    uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel,
                                    float32_t* subX, float32_t* subY)
{
    NRK_FRAME(NCCPatchOnSquare8x8u8_v2, -1);
    NRK_RULE_DSPX(mul32(image_w, image_h) <= kSmallArea || notMultiple(8, patch_pixels));
    NRK_RULE_GPU(ruleN(patch_pixels, image_pixels, image_w, bestX, bestY, bestNCC, doSubPixel, subX, subY, search_w,
                       11));
    NRK_CHECK(nccArgumentsHold(patch_pixels, image_pixels, image_w, image_h, search_w, bestX, bestY, bestNCC,
                               doSubPixel, subX, subY));
    // search_w takes the place that the radius has in the circle search; the members are
    // different, so the two must not be mixed up.
    NRK_CALL(NCCPatchOnSquare8x8u8_v2, patch_pixels, image_pixels, image_w, image_h, search_center_x, search_center_y,
             search_w, filterLowVariance, bestX, bestY, bestNCC, doSubPixel, subX, subY);
}

// The member writes bestX, bestY and bestNCC for every search (and subX,
// subY with findSubPixel): null ones are refused rather than dereferenced.
// The patch area is bounded without 32-bit wrap.
nrkStatus nrkNCCPatchesOnRectu8(const uint8_t* __restrict patches, uint32_t patchWidth, uint32_t patchHeight,
                                const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, const uint32_t* __restrict searchCenterX,
                                const uint32_t* __restrict searchCenterY, uint32_t searchWidth, uint32_t searchHeight,
                                int32_t filterLowVariance, uint32_t* __restrict bestX, uint32_t* __restrict bestY,
                                uint32_t* __restrict bestNCC, int32_t findSubPixel, float32_t* __restrict subX,
                                float32_t* __restrict subY, uint32_t numSearches)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(NCCPatchesOnRectu8, NORLAK_EBADPARAM);
    // The limit is on the area, not on the sides: 16x16 = 256 is allowed, and so is 64x4, but
    // 17x16 = 272 is not. A patch of 65536x65536 would give 0 in 32 bits and pass, which is why
    // patchWidth is widened. The sub-pixel outputs may be null only while findSubPixel is 0.
    NRK_CHECK_WIDE((patchWidth), patches && src && searchCenterX && searchCenterY && patchWidth && patchHeight &&
                                     srcWidth && srcHeight && searchWidth && searchHeight && numSearches &&
                                     patchWidth * patchHeight <= 256 && srcStride >= srcWidth && bestX && bestY &&
                                     bestNCC && (findSubPixel == 0 || (subX && subY)));
    // numSearches comes last and gives the number of search centres, so the centre arrays and the
    // outputs need that many entries.
    NRK_CALL(NCCPatchesOnRectu8, patches, patchWidth, patchHeight, src, srcWidth, srcHeight, srcStride, searchCenterX,
             searchCenterY, searchWidth, searchHeight, filterLowVariance, bestX, bestY, bestNCC, findSubPixel, subX,
             subY, numSearches);
}

// ---- Optical flow and motion history ----------------------------------------

// The member takes the image size unsigned.
void nrkTrackLKOpticalFlowu8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, int32_t width,
                             int32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr,
                             const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY,
                             float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen,
                             int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels,
                             float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue,
                             int32_t lightingNormalized)
{
    NRK_FRAME(TrackLKOpticalFlowu8);
    // Width and height are signed parameters here, so the area goes through mul32 instead of a
    // plain signed product. The window test keeps the DSP to its two sizes.
    NRK_RULE_DSPX(mul32(width, height) <= kSmallArea || notMultiple(8, src1, src2) ||
                  lkWindowUnsupported(windowWidth, windowHeight));
    // The GPU pyramid halves the image nPyramidLevels-1 times.
    const uint32_t levelScale = 1u << ((static_cast<uint32_t>(nPyramidLevels) - 1u) & 31u);
    // Four levels mean three halvings and a scale of 1<<3 = 8, so 640x480 divides evenly and
    // 640x484 does not. One level gives a scale of 1, which any size meets. The mask of 31 keeps
    // the shift within the width of the type even for zero levels, where the subtraction wraps and
    // the shift becomes 31.
    NRK_RULE_GPU(notMultiple(16, src1, src2, featureXY, featureXY_out, featureStatus) ||
                 notMultiple(levelScale, width, height));
    // Odd window sides give the window a centre pixel. Sizes other than 7x7 and 9x9 are valid as
    // long as both sides are odd; they only exclude the DSP.
    NRK_CHECK(src1 && src2 && src1Pyr && src2Pyr && featureXY && featureXY_out && featureStatus && (windowWidth & 0x1) && (windowHeight & 0x1));
    NRK_CALL(TrackLKOpticalFlowu8, src1, src2, static_cast<uint32_t>(width), static_cast<uint32_t>(height), src1Pyr,
             src2Pyr, dx1Pyr, dy1Pyr, featureXY, featureXY_out, featureStatus, featureLen, windowWidth, windowHeight,
             maxIterations, nPyramidLevels, maxResidue, minDisplacement, minEigenvalue, lightingNormalized);
}

// Takes an explicit stride and the second kind of pyramid level, and no gradient pyramids. The
// limits on residue, displacement and eigenvalue are gone from the parameters as well.
void nrkTrackLKOpticalFlowu8_v2(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t width,
                                uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* src1Pyr,
                                const nrkPyramidLevel_v2* src2Pyr, const float32_t* featureXY,
                                float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen,
                                int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels)
{
    NRK_STRIDE(stride, width);
    NRK_FRAME(TrackLKOpticalFlowu8_v2);
    // The stride must be a multiple of 8 in addition to the conditions of the first version, where
    // no stride exists.
    NRK_RULE_DSPX(width * height <= kSmallArea || notMultiple(8, src1, src2) || notMultiple(8, stride) ||
                  lkWindowUnsupported(windowWidth, windowHeight));
    // No divisibility by the pyramid scale is asked here, unlike in the first version, so the
    // number of levels does not influence the choice of the GPU.
    NRK_RULE_GPU(notMultiple(16, src1, src2, featureXY, featureXY_out, featureStatus));
    NRK_CHECK(src1 && src2 && src1Pyr && src2Pyr && featureXY && featureXY_out && featureStatus && (windowWidth & 0x1) && (windowHeight & 0x1));
    NRK_CALL(TrackLKOpticalFlowu8_v2, src1, src2, width, height, stride, src1Pyr, src2Pyr, featureXY, featureXY_out,
             featureStatus, featureLen, windowWidth, windowHeight, maxIterations, nPyramidLevels);
}

// Float counterpart of the first tracker with the same parameters, except that the image size is
// unsigned already and needs no conversion.
void nrkTrackLKOpticalFlowf32(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t width,
                              uint32_t height, const nrkPyramidLevel* src1Pyr, const nrkPyramidLevel* src2Pyr,
                              const nrkPyramidLevel* dx1Pyr, const nrkPyramidLevel* dy1Pyr, const float32_t* featureXY,
                              float32_t* featureXY_out, int32_t* featureStatus, int32_t featureLen,
                              int32_t windowWidth, int32_t windowHeight, int32_t maxIterations, int32_t nPyramidLevels,
                              float32_t maxResidue, float32_t minDisplacement, float32_t minEigenvalue,
                              int32_t lightingNormalized)
{
    NRK_FRAME(TrackLKOpticalFlowf32);
    // The plain product is sufficient here because both factors are unsigned; mul32 is used only
    // where they are signed or narrower.
    NRK_RULE_DSPX(width * height <= kSmallArea || notMultiple(8, src1, src2) ||
                  lkWindowUnsupported(windowWidth, windowHeight));
    NRK_RULE_GPU(notMultiple(16, src1, src2, featureXY, featureXY_out, featureStatus));
    NRK_CHECK(src1 && src2 && src1Pyr && src2Pyr && featureXY && featureXY_out && featureStatus && (windowWidth & 0x1) && (windowHeight & 0x1));
    NRK_CALL(TrackLKOpticalFlowf32, src1, src2, width, height, src1Pyr, src2Pyr, dx1Pyr, dy1Pyr, featureXY,
             featureXY_out, featureStatus, featureLen, windowWidth, windowHeight, maxIterations, nPyramidLevels,
             maxResidue, minDisplacement, minEigenvalue, lightingNormalized);
}

// Adds an initial estimate and a choice of termination criteria, and returns a status. It sets no
// back end rules.
nrkStatus nrkTrackLKOpticalFlowu8_v3(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t width,
                                     uint32_t height, uint32_t stride, const nrkPyramidLevel_v2* __restrict src1Pyr,
                                     const nrkPyramidLevel_v2* __restrict src2Pyr,
                                     const float32_t* __restrict featureXY,
                                     const float32_t* __restrict featureXY_estimate,
                                     float32_t* __restrict featureXY_out, int32_t* __restrict featureStatus,
                                     int32_t featureLen, int32_t windowWidth, int32_t windowHeight,
                                     int32_t nPyramidLevels, nrkTerminationCriteria termCriteria,
                                     int32_t maxIterations, float32_t maxEpsilon, int32_t use_initial_estimate)
{
    NRK_STRIDE(stride, width);
    NRK_FRAME(TrackLKOpticalFlowu8_v3, NORLAK_EBADPARAM);
    // featureXY_estimate must be present even when use_initial_estimate is 0, so a caller without
    // an estimate still has to pass a valid array.
    NRK_CHECK(src1 && src2 && src1Pyr && src2Pyr && featureXY && featureXY_estimate && featureXY_out &&
              featureStatus && (windowWidth & 1) && (windowHeight & 1));
    NRK_CALL(TrackLKOpticalFlowu8_v3, src1, src2, width, height, stride, src1Pyr, src2Pyr, featureXY,
             featureXY_estimate, featureXY_out, featureStatus, featureLen, windowWidth, windowHeight, nPyramidLevels,
             termCriteria, maxIterations, maxEpsilon, use_initial_estimate);
}

int32_t nrkTrackBMOpticalFlow16x16u8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                                     uint32_t srcHeight, uint32_t srcStride, uint32_t roiLeft, uint32_t roiTop,
                                     uint32_t roiRight, uint32_t roiBottom, uint32_t shiftSize, uint32_t searchWidth,
                                     uint32_t searchHeight, uint32_t searchStep, uint32_t usePrevious, uint32_t* numMv,
                                     uint32_t* locX, uint32_t* locY, uint32_t* mvX, uint32_t* mvY)
{
    NRK_FRAME(TrackBMOpticalFlow16x16u8, -1);
    // Only a small region of a small image is not worth the DSP.
    NRK_RULE_DSPX(blockMeasure(roiLeft, roiTop, roiRight, roiBottom, shiftSize) <= kSmallArea &&
                  srcWidth * srcHeight <= kSmallArea);
    // The outputs are tested for null here and again in the check, while the stride is not looked
    // at in either place.
    NRK_RULE_GPU(notMultiple(16, src1, src2) || anyNull(numMv, locX, locY, mvX, mvY));
    NRK_CHECK(src1 && src2 && numMv && locX && locY && mvX && mvY);
    // srcStride is passed as given. There is no default for zero in this entry point, so a caller
    // with packed images must state the width itself.
    NRK_CALL(TrackBMOpticalFlow16x16u8, src1, src2, srcWidth, srcHeight, srcStride, roiLeft, roiTop, roiRight,
             roiBottom, shiftSize, searchWidth, searchHeight, searchStep, usePrevious, numMv, locX, locY, mvX, mvY);
}

void nrkUpdateMotionHistoryu8s32(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, int32_t* __restrict dst, uint32_t dstStride, int32_t timeStamp,
                                 int32_t maxHistory)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The history holds one int32 for each pixel, so a packed row of 640 takes 2560 bytes.
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(UpdateMotionHistoryu8s32);
    NRK_RULE_DSPX(static_cast<uint64_t>(srcStride * srcHeight) * 4 <= kSmallArea || notMultiple(8, srcStride, srcWidth) ||
                  (dstStride & 0x31) != 0 || notMultiple(8, src, dst));
    // The width is multiplied in 64 bits, so the required row length is exact for every width. The
    // source width and both strides need a multiple of 8, the image starts 16.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, srcWidth, dstStride) || srcStride < srcWidth ||
                 dstStride < static_cast<uint64_t>(srcWidth) * 4);
    // The row length is compared with srcWidth widened, for the same reason as in the GPU rule.
    // Width and height themselves are not tested for zero.
    NRK_CHECK_WIDE((srcWidth), src && dst && (srcStride >= srcWidth) && (dstStride >= srcWidth * sizeof(int32_t)));
    // The length test alone would accept a stride of 2562 for 640 columns, after which the second
    // row would no longer begin on an int32. This separate test relates the stride to the element
    // type of dst.
    NRK_CHECK(whole(dst, dstStride));
    NRK_CALL(UpdateMotionHistoryu8s32, src, srcWidth, srcHeight, srcStride, dst, dstStride, timeStamp, maxHistory);
}

// ---- Descriptor searches -----------------------------------------------------

uint32_t nrkKMeansTreeSearch36x10s8(const int8_t* __restrict nodeChildrenCenter,
                                    const uint32_t* __restrict nodeChildrenInvLenQ32,
                                    const uint32_t* __restrict nodeChildrenIndex,
                                    const uint8_t* __restrict nodeNumChildren, uint32_t numNodes,
                                    const int8_t* __restrict key)
{
    NRK_FRAME(KMeansTreeSearch36x10s8, 0u);
    // A node has ten children with a centre of 36 bytes each, hence 360 bytes. Seventy nodes make
    // 25200 bytes and count as small, 71 make 25560 and keep the DSP.
    NRK_RULE_DSPX(numNodes * 360 <= kSmallArea);
    NRK_CHECK(nodeChildrenCenter && nodeChildrenInvLenQ32 && nodeChildrenIndex && nodeNumChildren && key);
    NRK_CALL(KMeansTreeSearch36x10s8, nodeChildrenCenter, nodeChildrenInvLenQ32, nodeChildrenIndex, nodeNumChildren,
             numNodes, key);
}

void nrkLinearSearch8x36s8(const uint32_t* __restrict dbLUT, uint32_t numDBLUT, const int8_t* __restrict descDB,
                           const uint32_t* __restrict descDBInvLenQ38, const uint16_t* __restrict descDBTargetId,
                           uint32_t numDescDB, const int8_t* __restrict srcDesc,
                           const uint32_t* __restrict srcDescInvLenQ38, const uint32_t* __restrict srcDescIdx,
                           uint32_t numSrcDesc, const uint16_t* __restrict targetsToIgnore, uint32_t numTargetsToIgnore,
                           uint32_t maxDistanceQ31, uint32_t* __restrict correspondenceDBIdx,
                           uint32_t* __restrict correspondencSrcDescIdx, uint32_t* __restrict correspondenceDistanceQ31,
                           uint32_t maxNumCorrespondences, uint32_t* __restrict numCorrespondences)
{
    NRK_FRAME(LinearSearch8x36s8);
    // Everything small and both descriptor arrays misaligned: only then does
    // the DSP search lose.
    NRK_RULE_DSPX(lutBytes(numDBLUT) <= kSmallArea && numDescDB * 36 <= kSmallArea && numSrcDesc * 36 <= kSmallArea &&
                  static_cast<uint64_t>(numTargetsToIgnore) * 2 <= kSmallArea &&
                  static_cast<uint64_t>(maxNumCorrespondences) * 4 <= kSmallArea && notMultiple(4, descDB) &&
                  notMultiple(4, srcDesc));
    // The list of ignored targets may be null only when its count is 0. All other arrays are
    // needed whatever their counts, even if no descriptor is given.
    NRK_CHECK(dbLUT && descDB && descDBInvLenQ38 && descDBTargetId && srcDesc && srcDescInvLenQ38 && srcDescIdx && (numTargetsToIgnore==0 || targetsToIgnore) && correspondenceDBIdx && correspondencSrcDescIdx && correspondenceDistanceQ31 && numCorrespondences);
    NRK_CALL(LinearSearch8x36s8, dbLUT, numDBLUT, descDB, descDBInvLenQ38, descDBTargetId, numDescDB, srcDesc,
             srcDescInvLenQ38, srcDescIdx, numSrcDesc, targetsToIgnore, numTargetsToIgnore, maxDistanceQ31,
             correspondenceDBIdx, correspondencSrcDescIdx, correspondenceDistanceQ31, maxNumCorrespondences,
             numCorrespondences);
}

// Prepares the database arrays for the search above, and writes to them: the descriptors, inverse
// lengths and target ids are not const here. It shares the table size numDBLUT with the search, so
// both calls need the same value.
int32_t nrkLinearSearchPrepare8x36s8(uint32_t* __restrict dbLUT, uint32_t numDBLUT, int8_t* __restrict descDB,
                                     uint32_t* __restrict descDBInvLenQ38, uint16_t* __restrict descDBTargetId,
                                     uint32_t* __restrict idxLUT, uint32_t numDescDB)
{
    NRK_FRAME(LinearSearchPrepare8x36s8_v2, -1);
    // Both parts must be small for the DSP to be left out. The limit falls at 3168 table entries
    // (8 bytes each) and at 704 descriptors (36 bytes each), both exactly 25344 bytes.
    NRK_RULE_DSPX(lutBytes(numDBLUT) <= kSmallArea && numDescDB * 36 <= kSmallArea);
    NRK_CHECK(dbLUT && descDB && descDBInvLenQ38 && descDBTargetId && idxLUT);
    NRK_CALL(LinearSearchPrepare8x36s8_v2, dbLUT, numDBLUT, descDB, descDBInvLenQ38, descDBTargetId, idxLUT, numDescDB);
}

// Builds the trees and returns their handle through kdtrees. The handle serves the query below and
// is released with nrkKDTreeDestroy36s8f32.
int32_t nrkKDTreeCreate36s8f32(const int8_t* __restrict vectors, const float32_t* __restrict invLengths,
                               int32_t numVectors, nrkKDTreeDatas8f32** kdtrees)
{
    NRK_FRAME(KDTreeCreate36s8f32, -1);
    // Zero vectors are accepted and only negative counts are refused. The two input arrays must
    // still be present in that case.
    NRK_CHECK(vectors && invLengths && kdtrees && numVectors >= 0);
    NRK_CALL(KDTreeCreate36s8f32, vectors, invLengths, numVectors, kdtrees);
}

int32_t nrkKDTreeDestroy36s8f32(nrkKDTreeDatas8f32* kdtrees)
{
    NRK_FRAME(KDTreeDestroy36s8f32, -1);
    // Only the handle itself is tested here; whether it still has nodes is tested by the query.
    NRK_CHECK(kdtrees);
    NRK_CALL(KDTreeDestroy36s8f32, kdtrees);
}

int32_t nrkKDTreeQuery36s8f32(nrkKDTreeDatas8f32* kdtrees, const int8_t* __restrict query, float32_t queryInvLen,
                              int32_t maxNNs, float32_t maxDist, int32_t maxChecks, const uint8_t* __restrict mask,
                              int32_t* numNNsFound, int32_t* __restrict NNInds, float32_t* __restrict NNDists)
{
    // The condition below reads kdtrees->nodes, so it has to test kdtrees first: && stops at the
    // first false operand. The order of these tests is therefore not free.
    NRK_FRAME(KDTreeQuery36s8f32, -1);
    // A handle without nodes was never built (or already destroyed).
    NRK_CHECK(kdtrees && query && kdtrees->nodes && queryInvLen >= 0.0f && maxDist >= 0.0f && maxNNs >= 0 &&
              maxChecks >= 0 && numNNsFound && NNInds && NNDists);
    NRK_CALL(KDTreeQuery36s8f32, kdtrees, query, queryInvLen, maxNNs, maxDist, maxChecks, mask, numNNsFound, NNInds,
             NNDists);
}

// ---- Mean shift and adaptive tracking --------------------------------------
// Area tests are strict here: exactly 176x144 keeps the DSP kind.

uint32_t nrkMeanShiftu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        nrkRectangleInt* window, nrkTermCriteria criteria)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(MeanShiftu8, 0u);
    // An area of 25344 is not below the limit and keeps the DSP, while the stride still has to be
    // a multiple of 4.
    NRK_RULE_DSPX(notMultiple(4, srcStride) || srcWidth * srcHeight < kSmallArea);
    // For a byte image the row length in bytes is the width, which is why the width is passed for
    // both purposes.
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth));
    NRK_CHECK(src && window && srcStride >= srcWidth);
    NRK_CALL(MeanShiftu8, src, srcWidth, srcHeight, srcStride, window, criteria);
}

uint32_t nrkMeanShifts32(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         nrkRectangleInt* window, nrkTermCriteria criteria)
{
    // The stride is in bytes for int32 images too: 640 columns need 2560.
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MeanShifts32, 0u);
    // No alignment of the stride is asked for the DSP, in contrast to the byte version; the check
    // below ties the stride to the element size.
    NRK_RULE_DSPX(srcWidth * srcHeight < kSmallArea);
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth * 4));
    // srcWidth is widened before the multiplication. For 1073741824 columns the default above
    // wraps to 0, and the exact bound of 4294967296 refuses it.
    NRK_CHECK_WIDE((srcWidth), src && window && srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MeanShifts32, src, srcWidth, srcHeight, srcStride, window, criteria);
}

uint32_t nrkMeanShiftf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         nrkRectangleInt* window, nrkTermCriteria criteria)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(MeanShiftf32, 0u);
    NRK_RULE_DSPX(srcWidth * srcHeight < kSmallArea);
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth * 4));
    NRK_CHECK_WIDE((srcWidth), src && window && srcStride >= srcWidth * 4);
    // Comes after the null check on purpose, so that src is known to be present when it is used
    // together with the stride.
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(MeanShiftf32, src, srcWidth, srcHeight, srcStride, window, criteria);
}

// Works like the mean shift and additionally fills a rotated box. The window is passed by pointer
// without const, so it can serve as both start and result.
uint32_t nrkConAdaTracku8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(ConAdaTracku8, 0u);
    NRK_RULE_DSPX(notMultiple(4, srcStride) || srcWidth * srcHeight < kSmallArea);
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth));
    // circuBox is tested only here. The GPU rule is shared with the mean shift, which has no such
    // output, and does not know about it.
    NRK_CHECK(src && window && circuBox && srcStride >= srcWidth);
    NRK_CALL(ConAdaTracku8, src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
}

uint32_t nrkConAdaTracks32(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(ConAdaTracks32, 0u);
    NRK_RULE_DSPX(srcWidth * srcHeight < kSmallArea);
    // The GPU rule receives four times the width as the row length, computed in 32 bits; the exact
    // comparison follows in the widened check.
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth * 4));
    NRK_CHECK_WIDE((srcWidth), src && window && circuBox && srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(ConAdaTracks32, src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
}

// Float version with the same order of steps as the int32 one: stride, rules, length of a row,
// then the test of the stride against the element type.
uint32_t nrkConAdaTrackf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           nrkRectangleInt* window, nrkTermCriteria criteria, nrkBox2D* circuBox)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_FRAME(ConAdaTrackf32, 0u);
    NRK_RULE_DSPX(srcWidth * srcHeight < kSmallArea);
    NRK_RULE_GPU(ruleTrackGpu(src, window, srcStride, srcWidth * 4));
    NRK_CHECK_WIDE((srcWidth), src && window && circuBox && srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(ConAdaTrackf32, src, srcWidth, srcHeight, srcStride, window, criteria, circuBox);
}

// ---- Circles, lines, maxima and segments ------------------------------------

void nrkHoughCircleu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      nrkCircle* circles, uint32_t* numCircle, uint32_t maxCircle, uint32_t minDist,
                      uint32_t cannyThreshold, uint32_t accThreshold, uint32_t minRadius, uint32_t maxRadius,
                      void* data)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(HoughCircleu8);
    // The area test is strict, so 176x144 keeps the DSP. The alignment of the scratch memory is
    // not asked for here.
    NRK_RULE_DSPX(srcWidth * srcHeight < kSmallArea || notMultiple(8, src) || notMultiple(4, srcWidth) ||
                  notMultiple(8, srcStride));
    // The caller's scratch memory needs 16 bytes as well as the image, and both the stride and the
    // width must be multiples of 8.
    NRK_RULE_GPU(notMultiple(16, src, data) || notMultiple(8, srcStride, srcWidth) || srcStride < srcWidth);
    // The scratch memory is required for every call, whichever back end is chosen.
    NRK_CHECK(src && circles && numCircle && data && srcStride >= srcWidth);
    NRK_CALL(HoughCircleu8, src, srcWidth, srcHeight, srcStride, circles, numCircle, maxCircle, minDist, cannyThreshold,
             accThreshold, minRadius, maxRadius, data);
}

void nrkHoughLineu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                    float32_t threshold, uint32_t maxLines, uint32_t* pNumLines, nrkLine* pLines)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(HoughLineu8);
    // The area test includes equality here, so a frame of exactly 176x144 leaves the DSP out,
    // unlike in the circle search above.
    NRK_RULE_DSPX(srcWidth * srcHeight <= kSmallArea);
    NRK_RULE_GPU(notMultiple(16, src) || notMultiple(8, srcStride));
    NRK_CHECK(src && pNumLines && pLines && srcStride >= srcWidth);
    // maxLines precedes the two outputs; the count is written through pNumLines, so it is needed
    // even if the caller wants the lines alone.
    NRK_CALL(HoughLineu8, src, srcWidth, srcHeight, srcStride, threshold, maxLines, pNumLines, pLines);
}

nrkStatus nrkFindMultipleMaximau8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, const float32_t* __restrict pos,
                                  const float32_t* __restrict normal, uint32_t maxDistance, uint32_t maxNumMaxima,
                                  int32_t minGradient, float32_t maxAngleDiff, float32_t* __restrict maxima,
                                  uint32_t* __restrict numMaxima)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(FindMultipleMaximau8, NORLAK_EBADPARAM);
    // A search distance of zero and room for zero maxima are refused, since neither could produce
    // a result. The gradient and angle limits are passed on without a range check.
    NRK_CHECK(src && pos && normal && maxima && numMaxima && srcWidth && srcHeight && maxDistance && maxNumMaxima);
    NRK_CALL(FindMultipleMaximau8, src, srcWidth, srcHeight, srcStride, pos, normal, maxDistance, maxNumMaxima,
             minGradient, maxAngleDiff, maxima, numMaxima);
}

nrkStatus nrkImageDetectLineSegmentsu8(const nrkPyramidLevel_v2* __restrict srcPyr, uint32_t pyrLevel,
                                       uint32_t doBlurImage, float32_t maxLineAngle, uint32_t minLineLength,
                                       uint32_t minMagnitude, uint32_t maxLineNum, uint32_t* __restrict indexBuffer,
                                       nrkLineSegment* __restrict lineSegments, uint32_t* __restrict numLineSegments)
{
    NRK_FRAME(ImageDetectLineSegmentsu8, NORLAK_EBADPARAM);
    // The angle limit lies in a half-open range: 0.5 is accepted and 1.0 is not. doBlurImage is a
    // plain switch and values above 1 are refused. Lengths and magnitudes must be at least 2, and
    // a pyramid needs at least one level.
    NRK_CHECK(srcPyr && lineSegments && numLineSegments && pyrLevel > 0 && doBlurImage <= 1 && maxLineAngle >= 0.5f &&
              maxLineAngle < 1.0f && minLineLength > 1 && minMagnitude > 1);
    NRK_CALL(ImageDetectLineSegmentsu8, srcPyr, pyrLevel, doBlurImage, maxLineAngle, minLineLength, minMagnitude,
             maxLineNum, indexBuffer, lineSegments, numLineSegments);
}

// ---- Local binary patterns and SVM prediction -------------------------------

// The codes cover srcWidth-2*radius columns: a radius of more than half the
// width would wrap that count (and the default stride) to a huge value and
// send the pattern outside the image, so it is refused.
nrkStatus nrkGLBPu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                    uint32_t radius, uint32_t neighbors, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // With a width of 640 and a radius of 2 a row holds 636 codes. With a width of 4 and a radius
    // of 3 the subtraction gives 4294967294, which the check then refuses through the radius.
    NRK_STRIDE(dstStride, srcWidth - 2 * radius);
    NRK_FRAME(GLBPu8, NORLAK_EBADPARAM);
    // The radius is widened so that its double stays exact: 2147483648 would double to 0 in 32
    // bits and look harmless. The test of the radius stands before the comparison with dstStride,
    // so the subtraction there is evaluated only when it cannot wrap. At most eight neighbours are
    // allowed, as many as a byte has bits.
    NRK_CHECK_WIDE((radius), src && dst && srcWidth && srcHeight && srcStride >= srcWidth && 2 * radius <= srcWidth &&
                                 dstStride >= srcWidth - 2 * radius && neighbors >= 1 && neighbors <= 8);
    NRK_CALL(GLBPu8, src, srcWidth, srcHeight, srcStride, radius, neighbors, dst, dstStride);
}

nrkStatus nrkSVMPredict2Classf32(nrkSVMKernelType kernelType, uint32_t degree, float32_t gamma, float32_t coef0,
                                 const float32_t* __restrict sv, uint32_t svLen, uint32_t svNum, uint32_t svStride,
                                 const float32_t* __restrict svCoef, float32_t rho, const float32_t* __restrict vec,
                                 uint32_t vecNum, uint32_t vecStride, float32_t* __restrict confidence)
{
    NRK_STRIDE(svStride, svLen * 4);
    // The vectors to classify have the same number of components as the support vectors, so svLen
    // sets both defaults. There is no separate length parameter for them.
    NRK_STRIDE(vecStride, svLen * 4);
    NRK_FRAME(SVMPredict2Classf32, NORLAK_EBADPARAM);
    const bool poly = kernelType == NORLAK_SVM_POLY;
    // Groups the kernels that use gamma. Other kernel types skip the parameter check below, so
    // their callers may leave gamma and degree at zero.
    const bool scaled = poly || kernelType == NORLAK_SVM_RBF || kernelType == NORLAK_SVM_SIGMOID;
    // A polynomial kernel with gamma 0.5 and degree 0 is refused, while the same values pass for
    // RBF, which has no degree. A gamma that is not a number fails the comparison and is refused
    // too.
    NRK_CHECK(!scaled || (gamma > 0.0f && (!poly || degree > 0)));
    // Both strides are in bytes and are compared with the widened length of four bytes a
    // component: 128 components need at least 512. Support vectors and vectors to classify must
    // each number at least one.
    NRK_CHECK_WIDE((svLen), sv && svCoef && vec && confidence && svLen && svNum && vecNum && svStride >= svLen * 4 &&
                                vecStride >= svLen * 4);
    NRK_CALL(SVMPredict2Classf32, kernelType, degree, gamma, coef0, sv, svLen, svNum, svStride, svCoef, rho, vec, vecNum,
             vecStride, confidence);
}
