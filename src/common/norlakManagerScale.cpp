// Entry points: scaling, pyramids, warping and remapping.
#include "common/norlakEntry.h"
#include "common/norlakPow2.h"

namespace {

using nrk::multipleOfPow2;
using nrk::entry::anyNull;
using nrk::entry::notMultiple;
using nrk::entry::odd;
using nrk::entry::whole;

// The integer-factor box scalers divide by the destination size; a zero
// divisor leaves the whole dividend as the remainder so that it cannot trap.
inline uint32_t remainderOf(uint32_t size, uint32_t divisor) { return divisor != 0 ? size % divisor : size; }

// A pyramid of numLevels halvings needs sizes divisible by 2^(numLevels-1),
// tested exactly like the builders' own test: more than 32 levels divide no
// size the entries accept.
inline bool halvesCleanly(uint32_t size, uint32_t numLevels) { return multipleOfPow2(size, numLevels - 1u); }

// The float pyramids compare their area in bytes of 4-byte pixels.
inline bool smallFloatArea(uint32_t width, uint32_t height)
{
    // The limit is inclusive and amounts to 6336 pixels: 88 x 72 x 4 gives exactly 25344 bytes and
    // still counts as small, while 96 x 72 x 4 gives 27648 and does not.
    return static_cast<uint64_t>(width * height) * 4u <= 25344u;
}

// The RGBA remaps keep a back end only while one of the two images is big
// enough to pay for it.
inline bool smallRgbaAreas(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight)
{
    // Both halves have to hold. An 80 x 60 source takes 19200 bytes and is small, but with a 640 x
    // 480 destination of 1228800 bytes the result is false, so the size alone does not give the
    // back end up.
    return srcWidth * srcHeight * 4u <= 25344u && dstWidth * dstHeight * 4u <= 25344u;
}

// The positive form of the alignment test, for the pyramid rules in which an aligned base counts
// towards leaving the back end.
inline bool isMultiple(uint32_t n, const void* p) { return !notMultiple(n, p); }

} // namespace

// ---- Down-scaling ----------------------------------------------------------

int32_t nrkScaleDownBy2u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    // The entry has no strides of its own, so it runs on the table function of the strided version
    // and its frame carries that name. The steps keep one order here and in the entries below:
    // frame, back-end rules, argument check, call. The rules come before the check, so they must
    // cope with null pointers and zero sizes; these do nothing but arithmetic on them.
    NRK_FRAME(ScaleDownBy2u8_v2, -1);
    // A true rule gives the back end up for this call and refuses nothing. The area limit is
    // inclusive: 176 x 144 is exactly 25344 and falls back, while 184 x 144 is 26496 and stays if
    // the pointers are multiples of 4.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, width) || notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst));
    // Unlike the rules, a failed check refuses the call. Odd sides are refused because halving
    // would drop a column or row: 641 / 2 is 320 and the last source column would have no partner.
    NRK_CHECK(src && dst && width && height && !odd(width, height));
    // Both images are packed here, so the strides are the row lengths: a 640-pixel source row is
    // followed by a 320-pixel destination row.
    NRK_CALL(ScaleDownBy2u8_v2, src, width, height, width, dst, width / 2);
}

// The strided form of the halving. Callers may pad either image, and a zero stride stands for
// packed rows.
int32_t nrkScaleDownBy2u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    // The packed value has to be in place before the rules and the check read the stride. Left at
    // zero, it would pass every multiple-of-8 test and then fail the test against the width.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth / 2);
    NRK_FRAME(ScaleDownBy2u8_v2, -1);
    // The area comes from the width, not the stride, so row padding does not turn a small image
    // into one worth a back end.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, srcStride) || notMultiple(4, dstStride) ||
                  notMultiple(4, src, dst));
    // The comparisons of strides with row lengths only steer the choice of back end. The check
    // below repeats them, and it is the check that refuses a short stride under whatever back end.
    NRK_RULE_GPU(notMultiple(16, src, dst) || srcStride < srcWidth || notMultiple(8, srcWidth, srcStride, dstStride) ||
                 dstStride < srcWidth / 2);
    // The destination needs srcWidth / 2 bytes per row, which is exact because odd widths are
    // refused in the same condition. For a width of 640 a destination stride of 319 is refused and
    // 320 is accepted.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && !odd(srcWidth, srcHeight) &&
              dstStride >= srcWidth / 2);
    NRK_CALL(ScaleDownBy2u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Reduces both sides by four through the strided table function, with packed rows on both sides.
// The sides must be multiples of 4: 640 x 480 gives 160 x 120, while a width of 642 is refused.
int32_t nrkScaleDownBy4u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    NRK_FRAME(ScaleDownBy4u8_v2, -1);
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src, dst) || notMultiple(8, width));
    NRK_RULE_GPU(notMultiple(16, src, dst));
    NRK_CHECK(src && dst && width && height && !notMultiple(4, width, height));
    NRK_CALL(ScaleDownBy4u8_v2, src, width, height, width, dst, width / 4);
}

// The strided form of the reduction by four. A destination row has srcWidth / 4 bytes, which is
// also its packed stride.
int32_t nrkScaleDownBy4u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth / 4);
    NRK_FRAME(ScaleDownBy4u8_v2, -1);
    // Here the destination stride must be a multiple of 8 too, which a packed destination does not
    // ensure. A source width of 1288 is a multiple of 8, but its packed destination stride is 1288
    // / 4 = 322, so the call falls back unless the caller pads the rows.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src, dst) || srcStride < srcWidth || notMultiple(8, srcWidth, srcStride, dstStride) ||
                 dstStride < srcWidth / 4);
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && !notMultiple(4, srcWidth, srcHeight) &&
              dstStride >= srcWidth / 4);
    NRK_CALL(ScaleDownBy4u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Zero strides pass through: the table function takes them as packed rows,
// and the area rule sees the stride as given.
int32_t nrkScaleDown3To2u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ScaleDown3To2u8, -1);
    // With a zero srcStride the product is 0 for any height, so such a call falls back here
    // however large the image is. A caller who wants the back end for packed rows has to pass the
    // width as the stride.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcStride) || odd(dstStride) ||
                  notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst));
    // Two pixels come out of each whole group of three, so the least stride rounds down by groups:
    // a width of 10 has 10 / 3 = 3 groups and needs 6 bytes per row. The division comes before the
    // multiplication for that reason; 10 * 2 / 3 would also give 6, but 11 * 2 / 3 gives 7 where 3
    // groups still yield 6.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth) &&
              (dstStride == 0 || dstStride >= (srcWidth / 3) * 2));
    NRK_CALL(ScaleDown3To2u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Takes any pair of non-zero sizes: neither divisibility nor a destination smaller than the source
// is asked for here, unlike in the box scalers below.
int32_t nrkScaleDownNNu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(ScaleDownNNu8, -1);
    // The area counts padding, since it uses the stride. The stride has already been filled in, so
    // a packed call given as zero is measured by its width.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344);
    NRK_RULE_GPU(notMultiple(16, src, dst));
    NRK_CHECK(src && dst && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth &&
              dstStride >= dstWidth);
    NRK_CALL(ScaleDownNNu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// Scales down by whole factors, with packed rows on both sides, through the strided table
// function.
void nrkScaleDownu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst,
                    uint32_t dstWidth, uint32_t dstHeight)
{
    // Each source side must be a multiple of the destination side: 640 to 160 leaves 0 and goes
    // on, 640 to 150 leaves 40 and fails. A zero destination width leaves 640 and fails as well.
    // With both at zero the remainder is 0, so that case gets through to the check below, which
    // refuses it.
    NRK_PRECHECK_FAILS(remainderOf(width, dstWidth) != 0 || remainderOf(height, dstHeight) != 0);
    NRK_FRAME(ScaleDownu8_v2);
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // The tests for a destination no larger than the source follow from the divisibility above:
    // 100 to 200 leaves a remainder of 100 and has already failed.
    NRK_CHECK(src && dst && width && height && dstWidth && dstHeight && width >= dstWidth && height >= dstHeight);
    NRK_CALL(ScaleDownu8_v2, src, width, height, width, dst, dstWidth, dstHeight, dstWidth);
}

void nrkScaleDownu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    // Only the sizes matter for the factor, so this test can stand ahead of the filling in of the
    // strides.
    NRK_PRECHECK_FAILS(remainderOf(srcWidth, dstWidth) != 0 || remainderOf(srcHeight, dstHeight) != 0);
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(ScaleDownu8_v2);
    // The area uses the stride, so padding can lift a small image over the limit: 160 x 150 packed
    // is 24000 and falls back, but with a stride of 176 it is 26400 and passes the area test.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcStride, dstStride) || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcWidth, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < dstWidth);
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && dstWidth && dstHeight && (dstStride >= dstWidth) && srcWidth >= dstWidth && srcHeight >= dstHeight);
    NRK_CALL(ScaleDownu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// The sizes need no common factor and no order between them; only non-zero sides and strides that
// cover a row are asked for.
void nrkScaleDownBLu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(ScaleDownBLu8);
    // Either image being small is enough to fall back. This differs from the RGBA remaps, which
    // fall back on size only when both images are small.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || dstWidth * dstHeight <= 25344);
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && dstWidth && dstHeight && (dstStride >= dstWidth));
    NRK_CALL(ScaleDownBLu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// The box walk of the M/N scalers forms one box per destination pixel only
// when the destination is not larger than the source; a larger one would
// read past the source rows.
void nrkScaleDownMNu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(ScaleDownMNu8);
    // Both pointers and both strides must be multiples of 8. The strides have been filled in by
    // now, so for packed rows this becomes a demand on the widths: a destination width of 100
    // given with a zero stride falls back.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // The ratio is bounded on both sides. The lower bound is strict: for a source width of 640 a
    // destination width of 32 gives 32 * 20 = 640 and is refused, 33 gives 660 and is accepted.
    // The destination sides are listed for the wide check because they are multiplied, and in 32
    // bits a large side times 20 could wrap to a small value and be refused.
    NRK_CHECK_WIDE((dstWidth, dstHeight), src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth) && (dstStride == 0 || dstStride >= dstWidth) && dstWidth * 20 > srcWidth && dstHeight * 20 > srcHeight && dstWidth <= srcWidth && dstHeight <= srcHeight);
    NRK_CALL(ScaleDownMNu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// The interleaved M/N scaler divides through a table of boxes of at most 16
// pixels in each direction, and needs a destination no larger than the source.
void nrkScaleDownMNInterleaveu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                uint32_t dstStride)
{
    // The strides are not filled in here, so a zero one reaches the table function as given, and
    // the check lets it through. Widths count pairs of interleaved samples, hence the factor of 2
    // in the stride tests.
    NRK_FRAME(ScaleDownMNInterleaveu8);
    // A zero stride passes the multiple-of-8 test, so packed rows are not held back by it whatever
    // the width. The tests with 20 are looser than the limit of 16 in the check, so they decide
    // nothing for a call that is accepted.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride) ||
                  dstWidth * 20 < srcWidth || dstHeight * 20 < srcHeight);
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // The upper ratio is inclusive: a source width of 640 accepts a destination of 40, since 40 *
    // 16 = 640, and refuses 39, which reaches only 624. A packed source row of 640 pairs is 1280
    // bytes, the least non-zero stride.
    NRK_CHECK_WIDE((srcWidth, dstWidth, dstHeight), src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth*2) && (dstStride == 0 || dstStride >= dstWidth*2) && dstWidth <= srcWidth && dstHeight <= srcHeight && srcWidth <= dstWidth*16 && srcHeight <= dstHeight*16);
    NRK_CALL(ScaleDownMNInterleaveu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// ---- Gaussian scaling by 2 -------------------------------------------------

void nrkScaleUpBy2Gaussian5x5u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                                uint8_t* __restrict dst)
{
    // Doubles both sides through the strided table function, so a packed source row of width bytes
    // is paired with a destination row of width * 2.
    NRK_FRAME(ScaleUpBy2Gaussian5x5u8_v2);
    NRK_RULE_DSPX(notMultiple(4, src) || notMultiple(8, dst) || notMultiple(8, width) || width * height <= 25344);
    NRK_RULE_GPU(odd(width));
    NRK_CHECK(src && dst && width && height);
    NRK_CALL(ScaleUpBy2Gaussian5x5u8_v2, src, width, height, width, dst, width * 2);
}

void nrkScaleUpBy2Gaussian5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The destination default is twice the source width, as this entry has no destination size of
    // its own: 320 source pixels give rows of 640 bytes.
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(ScaleUpBy2Gaussian5x5u8_v2);
    // The source side needs multiples of 4 only, the destination side multiples of 8. A source
    // stride of 324 is therefore acceptable here, provided the width itself is a multiple of 8.
    NRK_RULE_DSPX(notMultiple(4, src) || notMultiple(8, dst) || notMultiple(8, srcWidth, dstStride) ||
                  notMultiple(4, srcStride) || srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(odd(srcWidth));
    // srcWidth is listed for the wide check because it is doubled. In 32 bits a width of
    // 0x80000000 times 2 wraps to 0, and then any destination stride would look long enough.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth*2));
    NRK_CALL(ScaleUpBy2Gaussian5x5u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkScaleDownBy2Gaussian5x5u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                                  uint8_t* __restrict dst)
{
    // The packed version takes even sides only, while the strided ones below also take odd ones.
    // The check further down repeats the test.
    NRK_PRECHECK_FAILS(odd(width, height));
    NRK_FRAME(ScaleDownBy2Gaussian5x5u8);
    // Fewer than five rows cannot hold one full column of the 5x5 kernel, so such images fall back
    // whatever their width.
    NRK_RULE_DSPX(height < 5 || notMultiple(4, src) || notMultiple(4, width) || width * height <= 25344);
    NRK_RULE_GPU(notMultiple(16, src, dst));
    NRK_CHECK(src && dst && width && height && ((width & 1) == 0 ) && ((height & 1) == 0));
    NRK_CALL(ScaleDownBy2Gaussian5x5u8, src, width, height, dst);
}

// The strided and bordered 5x5 down-scalers also take odd sizes and write
// (srcWidth+1)/2 pixels per row, so that is the packed and the least stride.
// The strided one writes nothing under 3 columns or 2 rows: such a source is
// refused here, so that the call leaves a record.
void nrkScaleDownBy2Gaussian5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Rounding up keeps the last column of an odd width: 641 gives (641 + 1) / 2 = 321 bytes per
    // row, and 640 gives 320.
    NRK_STRIDE(dstStride, (srcWidth + 1) / 2);
    NRK_FRAME(ScaleDownBy2Gaussian5x5u8_v2);
    NRK_RULE_DSPX(srcHeight < 5 || notMultiple(4, src) || notMultiple(4, srcWidth, srcStride) ||
                  srcWidth * srcHeight <= 25344);
    // The stride bound here rounds down and the one in the check rounds up, so the check is the
    // stricter for odd widths: with 641 columns a destination stride of 320 passes this test but
    // is refused below. Odd heights are accepted by the entry, yet the GPU kind gives them up.
    NRK_RULE_GPU(notMultiple(16, src, dst) || srcStride < srcWidth || notMultiple(8, srcStride, dstStride) ||
                 odd(srcHeight) || dstStride < srcWidth / 2);
    // srcWidth is in the list because of the + 1. At the largest 32-bit width the sum would wrap
    // to 0, the bound would become 0 and every stride would pass.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth >= 3 && srcHeight >= 2 && (srcStride >= srcWidth) && (dstStride >= (srcWidth+1)/2));
    NRK_CALL(ScaleDownBy2Gaussian5x5u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkScaleDownBy2Gaussian5x5u8_v3(const uint8_t* __restrict src, unsigned int srcWidth,
                                          unsigned int srcHeight, unsigned int srcStride, uint8_t* __restrict dst,
                                          unsigned int dstStride, nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, (srcWidth + 1) / 2);
    NRK_FRAME(ScaleDownBy2Gaussian5x5u8_v3, NORLAK_EBADPARAM);
    // The condition is constant, so this rule gives the back end up for every call, whatever the
    // size, alignment or border.
    NRK_RULE_DSPGPU(true);
    // Both sides must be at least 5, so that one full 5x5 kernel fits into the image. This is
    // stricter than the second version, which starts at 3 columns and 2 rows.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcStride >= srcWidth && srcWidth > 4 && srcHeight > 4 &&
                                   dstStride >= (srcWidth + 1) / 2);
    NRK_CALL(ScaleDownBy2Gaussian5x5u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType,
             borderValue);
}

// The 3x3 counterpart, with the same rounding up of the destination row. It has no back-end rule
// of its own, so neither area nor alignment is tested here.
nrkStatus nrkScaleDownBy2Gaussian3x3u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                       uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, (srcWidth + 1) / 2);
    NRK_FRAME(ScaleDownBy2Gaussian3x3u8, NORLAK_EBADPARAM);
    // The least side is 3, one full kernel. A 5 x 3 source is accepted and needs a destination
    // stride of (5 + 1) / 2 = 3.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcStride >= srcWidth && srcWidth > 2 && srcHeight > 2 &&
                                   dstStride >= (srcWidth + 1) / 2);
    NRK_CALL(ScaleDownBy2Gaussian3x3u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---- Up-scaling and general scaling ----------------------------------------

// The polyphase filters only enlarge: their edge extension is sized for a
// destination at least as large as the source in both directions.
void nrkScaleUpPolyu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    NRK_FRAME(ScaleUpPolyu8);
    // The factor of 254 bounds the horizontal enlargement: from a width of 8 the widest
    // destination that stays is 8 * 254 = 2032, and 2040 falls back. The comparisons of the two
    // sizes stand here as well as in the check, which is what refuses a reduction.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) ||
                  notMultiple(8, srcWidth, dstWidth, srcStride, dstStride) || srcWidth * 254 < dstWidth ||
                  srcWidth > dstWidth || srcHeight > dstHeight);
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // Equal sizes are accepted, since both comparisons include equality. Zero strides pass as
    // given, because this entry does not replace them by the width.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth) && dstWidth && dstHeight && (dstStride == 0 || dstStride >= dstWidth) && dstWidth >= srcWidth && dstHeight >= srcHeight);
    NRK_CALL(ScaleUpPolyu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

void nrkScaleUpPolyInterleaveu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                uint32_t dstStride)
{
    // As in the interleaved reduction, widths count pairs and a row takes twice that many bytes,
    // while zero strides go through unchanged.
    NRK_FRAME(ScaleUpPolyInterleaveu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // Both widths are doubled in the stride tests and so are listed for the wide check. A 320-pair
    // source needs 640 bytes per row, and its destination must be at least 320 pairs wide.
    NRK_CHECK_WIDE((srcWidth, dstWidth), src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth*2) && (dstStride == 0 || dstStride >= dstWidth*2) && dstWidth >= srcWidth && dstHeight >= srcHeight);
    NRK_CALL(ScaleUpPolyInterleaveu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride);
}

// General scaling in either direction: the check puts no relation between source and destination
// sizes. The interpolation value is handed on untested, so it is for the table function to deal
// with one it does not know.
nrkStatus nrkScaleu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                     nrkInterpolationType interpolation)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(Scaleu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth &&
              dstStride >= dstWidth);
    NRK_CALL(Scaleu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, interpolation);
}

nrkStatus nrkScaleu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                        nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(Scaleu8_v2, NORLAK_EBADPARAM);
    // The cast to unsigned lets one comparison cover both ends: a negative border value becomes a
    // very large number and is refused along with those above NORLAK_BORDER_REPLICATE.
    NRK_CHECK(src && dst && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth &&
              dstStride >= dstWidth && static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REPLICATE);
    NRK_CALL(Scaleu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, interpolation,
             borderType, borderValue);
}

// ---- Pyramids --------------------------------------------------------------

int32_t nrkPyramidAllocate(nrkPyramidLevel* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t bytesPerPixel,
                           uint32_t numLevels, int32_t allocateBase)
{
    // Only the array and the level count are tested. The base sizes and the pixel size go to the
    // table function as given, and its result is the entry's result.
    NRK_FRAME(PyramidAllocate, -1);
    NRK_CHECK(pyr && numLevels > 0);
    NRK_CALL(PyramidAllocate, pyr, baseWidth, baseHeight, bytesPerPixel, numLevels, allocateBase);
}

int32_t nrkPyramidAllocate_v2(nrkPyramidLevel_v2* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride,
                              uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase)
{
    // baseStride is not filled in here, in contrast to the third version, so a zero reaches the
    // table function as zero.
    NRK_FRAME(PyramidAllocate_v2, -1);
    NRK_CHECK(pyr && numLevels > 0);
    NRK_CALL(PyramidAllocate_v2, pyr, baseWidth, baseHeight, baseStride, bytesPerPixel, numLevels, allocateBase);
}

nrkStatus nrkPyramidAllocate_v3(nrkPyramidLevel_v2* __restrict pyr, uint32_t baseWidth, uint32_t baseHeight,
                                uint32_t baseStride, uint32_t bytesPerPixel, uint32_t alignment, uint32_t numLevels,
                                nrkPyramidScale scale, int32_t allocateBase)
{
    // The stride is in bytes, so the packed value includes the pixel size: a base of 640 pixels of
    // 4 bytes gets 2560.
    NRK_STRIDE(baseStride, baseWidth * bytesPerPixel);
    NRK_FRAME(PyramidAllocate_v3, NORLAK_EBADPARAM);
    // The alignment must be a multiple of 8: 128 passes and 12 is refused. Zero passes too, since
    // 0 % 8 is 0. Width and pixel size are listed for the wide check because the least stride is
    // their product, which could wrap in 32 bits.
    NRK_CHECK_WIDE((baseWidth, bytesPerPixel), baseWidth && baseHeight && baseStride >= baseWidth * bytesPerPixel &&
                                                   numLevels > 0 && alignment % 8 == 0);
    NRK_CALL(PyramidAllocate_v3, pyr, baseWidth, baseHeight, baseStride, bytesPerPixel, alignment, numLevels, scale,
             allocateBase);
}

void nrkPyramidDelete(nrkPyramidLevel* pyr, uint32_t numLevels, uint32_t startLevel)
{
    NRK_FRAME(PyramidDelete);
    // The cast turns start levels of 2^31 and above into negative numbers, which are refused. A
    // startLevel equal to numLevels is accepted: with 4 levels, 0 to 4 pass and 5 does not.
    NRK_CHECK(pyr && ((signed)startLevel >= 0) && (startLevel <= numLevels));
    NRK_CALL(PyramidDelete, pyr, numLevels, startLevel);
}

void nrkPyramidDelete_v2(nrkPyramidLevel_v2* pyr, uint32_t numLevels, uint32_t startLevel)
{
    NRK_FRAME(PyramidDelete_v2);
    // The same bounds as for the first pyramid type; the two entries differ in the level structure
    // they take.
    NRK_CHECK(pyr && ((signed)startLevel >= 0) && (startLevel <= numLevels));
    NRK_CALL(PyramidDelete_v2, pyr, numLevels, startLevel);
}

// The GPU kind keeps only bases it cannot take as a whole: an aligned base
// whose sizes halve cleanly goes to TAMSA, a misaligned one stays.
int32_t nrkPyramidCreatef32(const float32_t* __restrict base, uint32_t baseWidth, uint32_t baseHeight,
                            uint32_t numLevels, nrkPyramidLevel* pyramid)
{
    NRK_FRAME(PyramidCreatef32, -1);
    NRK_RULE_DSPX(smallFloatArea(baseWidth, baseHeight));
    NRK_RULE_GPU(isMultiple(16, base) && halvesCleanly(baseWidth, numLevels) && halvesCleanly(baseHeight, numLevels));
    // With 6 levels the sides must be multiples of 2^5 = 32: 640 x 480 gives 20 and 15 and is
    // accepted. With 7 levels the divisor is 64, which 480 does not meet, so the call is refused.
    // The test of numLevels stands ahead of these because numLevels - 1 wraps for 0.
    NRK_CHECK(base && pyramid && numLevels > 0 && baseWidth && baseHeight && halvesCleanly(baseWidth, numLevels) &&
              halvesCleanly(baseHeight, numLevels));
    NRK_CALL(PyramidCreatef32, base, baseWidth, baseHeight, numLevels, pyramid);
}

int32_t nrkPyramidCreatef32_v2(const float32_t* __restrict base, uint32_t baseWidth, uint32_t baseHeight,
                               uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid)
{
    // The stride is in bytes while the width is in pixels, so packed rows of 640 floats are 2560
    // bytes apart.
    NRK_STRIDE(baseStride, baseWidth * 4);
    NRK_FRAME(PyramidCreatef32_v2, -1);
    NRK_RULE_DSPX(smallFloatArea(baseWidth, baseHeight));
    // The stride in bytes takes the place of the width in this rule, whereas the check tests the
    // width in pixels. A packed width of 6 with 3 levels shows the gap: the stride 24 is a
    // multiple of 4 and passes here, but 6 is not and the check refuses the call.
    NRK_RULE_GPU(isMultiple(16, base) && halvesCleanly(baseStride, numLevels) && halvesCleanly(baseHeight, numLevels));
    // The width is listed for the wide check because of the factor of 4: in 32 bits a width of
    // 0x40000000 would give a least stride of 0.
    NRK_CHECK_WIDE((baseWidth), base && pyramid && numLevels > 0 && baseWidth && baseHeight &&
                                    baseStride >= baseWidth * 4 && halvesCleanly(baseWidth, numLevels) &&
                                    halvesCleanly(baseHeight, numLevels));
    NRK_CHECK(whole(base, baseStride));
    NRK_CALL(PyramidCreatef32_v2, base, baseWidth, baseHeight, baseStride, numLevels, pyramid);
}

int32_t nrkPyramidCreateu8(const uint8_t* __restrict base, uint32_t baseWidth, uint32_t baseHeight,
                           uint32_t numLevels, nrkPyramidLevel* pyramid)
{
    NRK_FRAME(PyramidCreateu8, -1);
    NRK_RULE_DSPX(isMultiple(4, base) || notMultiple(4, baseWidth) || baseHeight < 5 || baseWidth * baseHeight <= 25344);
    // There is no alignment condition here, unlike in the float pyramids. The check demands the
    // same divisibility, so a call it accepts also meets this rule and does not stay with the GPU
    // kind.
    NRK_RULE_GPU(halvesCleanly(baseWidth, numLevels) && halvesCleanly(baseHeight, numLevels));
    NRK_CHECK(base && pyramid && numLevels > 0 && baseWidth && baseHeight && halvesCleanly(baseWidth, numLevels) &&
              halvesCleanly(baseHeight, numLevels));
    NRK_CALL(PyramidCreateu8, base, baseWidth, baseHeight, numLevels, pyramid);
}

int32_t nrkPyramidCreateu8_v2(const uint8_t* __restrict base, uint32_t baseWidth, uint32_t baseHeight,
                              uint32_t baseStride, uint32_t numLevels, nrkPyramidLevel_v2* pyramid)
{
    NRK_STRIDE(baseStride, baseWidth);
    NRK_FRAME(PyramidCreateu8_v2, -1);
    NRK_RULE_DSPX(isMultiple(4, base) || notMultiple(4, baseWidth, baseStride) || baseHeight < 5 ||
                  baseWidth * baseHeight <= 25344);
    // Testing the stride instead of the width makes padding count: a width of 640 in rows of 642
    // bytes with 3 levels does not meet the rule, since 642 is not a multiple of 4, yet the check
    // below accepts its width.
    NRK_RULE_GPU(halvesCleanly(baseStride, numLevels) && halvesCleanly(baseHeight, numLevels));
    // Divisibility is asked of the width and the height, not of the stride, so rows may be padded
    // by any number of bytes.
    NRK_CHECK(base && pyramid && numLevels > 0 && baseWidth && baseHeight && baseStride >= baseWidth &&
              halvesCleanly(baseWidth, numLevels) && halvesCleanly(baseHeight, numLevels));
    NRK_CALL(PyramidCreateu8_v2, base, baseWidth, baseHeight, baseStride, numLevels, pyramid);
}

// Takes the scale as an argument, and so does not ask for sides divisible by a power of two. Sizes
// that the earlier versions refuse, such as 641 x 479 with 3 levels, go on to the table function.
nrkStatus nrkPyramidCreateu8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale,
                                nrkPyramidLevel_v2* __restrict pyramidGaussian)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(PyramidCreateu8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && pyramidGaussian && srcWidth && srcHeight && srcStride >= srcWidth && numLevels > 0);
    NRK_CALL(PyramidCreateu8_v3, src, srcWidth, srcHeight, srcStride, numLevels, scale, pyramidGaussian);
}

nrkStatus nrkPyramidCreateu8_v4(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint32_t numLevels, nrkPyramidScale scale,
                                nrkPyramidLevel_v2* __restrict pyramidGaussian, nrkBorderType borderType,
                                uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(PyramidCreateu8_v4, NORLAK_EBADPARAM);
    // The border limit here is NORLAK_BORDER_REFLECT_V2, not the NORLAK_BORDER_REPLICATE used by
    // the scaling and warping entries. The unsigned cast refuses negative values through the same
    // comparison.
    NRK_CHECK(src && pyramidGaussian && srcWidth && srcHeight &&
              static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REFLECT_V2 && numLevels > 0 &&
              srcStride >= srcWidth);
    NRK_CALL(PyramidCreateu8_v4, src, srcWidth, srcHeight, srcStride, numLevels, scale, pyramidGaussian, borderType,
             borderValue);
}

// The area rule reads the first level only when there is one to read.
int32_t nrkPyramidSobelGradientCreatei16(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr,
                                         nrkPyramidLevel* dyPyr, uint32_t numLevels)
{
    NRK_FRAME(PyramidSobelGradientCreatei16, -1);
    // The tests for null and for the level count must stay ahead of the product, since && stops at
    // the first false one. With a null pyramid the rule is simply false, and the check that
    // follows refuses the call.
    NRK_RULE_DSPX(imgPyr && numLevels > 0 && imgPyr[0].width * imgPyr[0].height <= 25344);
    NRK_CHECK(imgPyr && dxPyr && dyPyr);
    NRK_CALL(PyramidSobelGradientCreatei16, imgPyr, dxPyr, dyPyr, numLevels);
}

int32_t nrkPyramidSobelGradientCreatei8(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr,
                                        nrkPyramidLevel* dyPyr, uint32_t numLevels)
{
    NRK_FRAME(PyramidSobelGradientCreatei8, -1);
    // The area is that of the first level alone, so the size of one image decides for the whole
    // pyramid, however small its later levels are.
    NRK_RULE_DSPX(imgPyr && numLevels > 0 && imgPyr[0].width * imgPyr[0].height <= 25344);
    NRK_CHECK(imgPyr && dxPyr && dyPyr);
    NRK_CALL(PyramidSobelGradientCreatei8, imgPyr, dxPyr, dyPyr, numLevels);
}

int32_t nrkPyramidSobelGradientCreatef32(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr,
                                         nrkPyramidLevel* dyPyr, uint32_t numLevels)
{
    NRK_FRAME(PyramidSobelGradientCreatef32, -1);
    NRK_RULE_DSPX(imgPyr && numLevels > 0 && imgPyr[0].width * imgPyr[0].height <= 25344);
    // A level count of 0 is not refused here and goes on to the table function, as in the other
    // two gradient entries. Only the three level arrays have to be present.
    NRK_CHECK(imgPyr && dxPyr && dyPyr);
    NRK_CALL(PyramidSobelGradientCreatef32, imgPyr, dxPyr, dyPyr, numLevels);
}

// ---- Affine patches and clipped affine transforms --------------------------

int32_t nrkTransformAffine8x8u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                                const int32_t* __restrict nPos, const int32_t* __restrict nAffine,
                                uint8_t* __restrict nPatch)
{
    // Runs on the strided table function, with the image width as source stride and 8 as patch
    // stride, so the 64 bytes of the patch lie without gaps.
    NRK_FRAME(TransformAffine8x8u8_v2, -1);
    // The patch pointer is missing from the alignment test on purpose of the rule: only src, nPos
    // and nAffine decide, so a patch at any address does not cause a fall-back.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, width) || notMultiple(8, src, nPos, nAffine));
    NRK_RULE_GPU(notMultiple(8, nPos) || notMultiple(16, nAffine));
    NRK_CHECK(src && nPos && nAffine && nPatch && width && height);
    NRK_CALL(TransformAffine8x8u8_v2, src, width, height, width, nPos, nAffine, nPatch, 8u);
}

// A patch row is 8 pixels: a zero patchStride means packed, a shorter
// non-zero one is refused rather than raised.
int32_t nrkTransformAffine8x8u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, const int32_t* __restrict nPos,
                                   const int32_t* __restrict nAffine, uint8_t* __restrict patch, uint32_t patchStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(patchStride, 8u);
    NRK_FRAME(TransformAffine8x8u8_v2, -1);
    // The area uses the stride, so padded rows count towards it, but the width still has to be a
    // multiple of 4 on its own account.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(4, srcWidth) || notMultiple(8, srcStride) ||
                  notMultiple(8, src, nPos, nAffine));
    // The two input arrays have different demands: nPos needs a multiple of 8, nAffine a multiple
    // of 16. An array of four 32-bit values at an address such as 0x1008 is good enough as nPos
    // and not as nAffine.
    NRK_RULE_GPU(notMultiple(8, nPos) || notMultiple(16, nAffine) || srcStride < srcWidth || patchStride < 8);
    NRK_CHECK(src && nPos && nAffine && patch && srcWidth && srcHeight && srcStride >= srcWidth && patchStride >= 8);
    NRK_CALL(TransformAffine8x8u8_v2, src, srcWidth, srcHeight, srcStride, nPos, nAffine, patch, patchStride);
}

int32_t nrkTransformAffineu8(const uint8_t* __restrict nImage, uint32_t imageWidth, uint32_t imageHeight,
                             const float32_t* __restrict nPos, const float32_t* __restrict nAffine,
                             uint8_t* __restrict nPatch, uint32_t patchWidth, uint32_t patchHeight)
{
    // The float version for patches of any non-zero size. Image and patch are both packed, so each
    // width is passed a second time as the stride.
    NRK_FRAME(TransformAffineu8_v2, -1);
    NRK_RULE_DSPX(imageWidth * imageHeight <= 25344 || notMultiple(4, imageWidth) ||
                  notMultiple(8, nImage, nPos, nAffine));
    NRK_RULE_GPU(notMultiple(8, nPos) || notMultiple(16, nAffine));
    NRK_CHECK(nImage && nPos && nAffine && nPatch && imageWidth && imageHeight && patchWidth && patchHeight);
    NRK_CALL(TransformAffineu8_v2, nImage, imageWidth, imageHeight, imageWidth, nPos, nAffine, nPatch, patchWidth,
             patchHeight, patchWidth);
}

int32_t nrkTransformAffineu8_v2(const uint8_t* __restrict nImage, uint32_t imageWidth, uint32_t imageHeight,
                                uint32_t imageStride, const float32_t* __restrict nPos,
                                const float32_t* __restrict nAffine, uint8_t* __restrict nPatch, uint32_t patchWidth,
                                uint32_t patchHeight, uint32_t patchStride)
{
    NRK_STRIDE(imageStride, imageWidth);
    NRK_STRIDE(patchStride, patchWidth);
    NRK_FRAME(TransformAffineu8_v2, -1);
    // No area limit applies in this version, unlike in the first, so a small image alone does not
    // cause a fall-back. The stride comparisons matter for non-zero strides only, as zero ones
    // have been replaced above.
    NRK_RULE_DSPGPU(notMultiple(8, nPos) || notMultiple(16, nAffine) || imageStride < imageWidth ||
                    patchStride < patchWidth);
    NRK_CHECK(nImage && nPos && nAffine && nPatch && imageWidth && imageHeight && patchWidth && patchHeight &&
              imageStride >= imageWidth && patchStride >= patchWidth);
    NRK_CALL(TransformAffineu8_v2, nImage, imageWidth, imageHeight, imageStride, nPos, nAffine, nPatch, patchWidth,
             patchHeight, patchStride);
}

void nrkTransformAffineClippedu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, const float32_t* __restrict affineMatrix, uint8_t* __restrict dst,
                                 uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                                 uint32_t* __restrict dstBorder)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(TransformAffineClippedu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // Zero sizes and a null dstBorder are not refused here and go on to the table function; the
    // later two versions add the tests of the sizes.
    NRK_CHECK(src && affineMatrix && dst && srcStride >= srcWidth && dstStride >= dstWidth);
    NRK_CALL(TransformAffineClippedu8, src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight,
             dstStride, dstBorder);
}

// A zero dstStride means packed destination rows, as in the first version:
// the source width would refuse wider destinations and spread narrower ones.
nrkStatus nrkTransformAffineClippedu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, const float32_t* __restrict affineMatrix,
                                         uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                         uint32_t dstStride, uint32_t* __restrict dstBorder,
                                         nrkInterpolationType interpolation)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(TransformAffineClippedu8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // dstBorder is left out of the check, so a call without a border array is not refused here.
    // Source and destination sizes are independent of each other.
    NRK_CHECK(src && affineMatrix && dst && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth &&
              dstStride >= dstWidth);
    NRK_CALL(TransformAffineClippedu8_v2, src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight,
             dstStride, dstBorder, interpolation);
}

nrkStatus nrkTransformAffineClippedu8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, const float32_t* __restrict affineMatrix,
                                         uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                         uint32_t dstStride, uint32_t* __restrict dstBorder,
                                         nrkInterpolationType interpolation, nrkBorderType borderType,
                                         uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(TransformAffineClippedu8_v3, NORLAK_EBADPARAM);
    // The border type has the same upper limit as in the scaling entry. borderValue needs no test,
    // as every value of a byte is accepted here.
    NRK_CHECK(src && affineMatrix && dst && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth &&
              dstStride >= dstWidth && static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REPLICATE);
    NRK_CALL(TransformAffineClippedu8_v3, src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight,
             dstStride, dstBorder, interpolation, borderType, borderValue);
}

// Bicubic (a = -0.75, positions at 1/32 pixel, edge taps replicated) on the
// rows' spans of the clipped bilinear warp, 0 elsewhere; the pairs as there.
// Under the GPU kind packed rows stay and padded rows fall back.
void nrk3ChannelTransformAffineClippedBCu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, const float32_t* __restrict affineMatrix,
                                           uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                           uint32_t dstStride, uint32_t* __restrict dstBorder)
{
    // Pixels have three bytes, so a packed row of 640 pixels is 1920 bytes. The widths stay in
    // pixels throughout.
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, dstWidth * 3);
    NRK_FRAME(3ChannelTransformAffineClippedBCu8);
    // The height limit stands beside the area limit, so a wide destination of fewer than 20 rows
    // falls back even when its source is large.
    NRK_RULE_DSPX(dstHeight < 20 || srcWidth * srcHeight <= 25344);
    // The last two comparisons let only the exact packed length through, given that the check
    // refuses shorter strides. The multiple-of-8 test still applies to it: 642 pixels give 1926
    // bytes, which is not a multiple of 8, so that packed image falls back too.
    NRK_RULE_GPU(notMultiple(16, src, affineMatrix, dst, dstBorder) || notMultiple(8, srcStride, dstStride) ||
                 srcStride > srcWidth * 3 || dstStride > dstWidth * 3);
    // This entry does require dstBorder, unlike the clipped entries above. The widths are listed
    // for the wide check because the least strides are three times as large.
    NRK_CHECK_WIDE((srcWidth, dstWidth), src && affineMatrix && dst && dstBorder && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= srcWidth*3 && dstStride >= dstWidth*3);
    NRK_CALL(3ChannelTransformAffineClippedBCu8, src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth,
             dstHeight, dstStride, dstBorder);
}

// ---- Perspective warps -----------------------------------------------------

void nrkWarpPerspectiveu8(const uint8_t* __restrict src, uint32_t srcwidth, uint32_t srcheight,
                          uint8_t* __restrict dst, uint32_t dstwidth, uint32_t dstheight, float32_t* __restrict proj)
{
    NRK_FRAME(WarpPerspectiveu8);
    NRK_RULE_DSPX(srcwidth * srcheight <= 25344 || notMultiple(8, srcwidth, dstwidth) || notMultiple(8, src, dst));
    // Heights are tested along with widths here, so a 1920 x 1084 source falls back under the GPU
    // kind: 1084 is not a multiple of 8. Under the other kind the heights do not matter beyond the
    // area.
    NRK_RULE_GPU(notMultiple(8, srcwidth, srcheight, dstwidth, dstheight) || notMultiple(16, proj, src, dst));
    NRK_CHECK(src && dst && proj && srcwidth && srcheight && dstwidth && dstheight);
    NRK_CALL(WarpPerspectiveu8, src, srcwidth, srcheight, dst, dstwidth, dstheight, proj);
}

void nrkWarpPerspectiveu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                             float32_t* __restrict proj)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(WarpPerspectiveu8_v2);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcWidth, dstWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    // This version tests strides in place of widths and heights. An image 644 pixels wide stays if
    // its rows are 648 bytes apart, whereas packed rows of 644 bytes fall back.
    NRK_RULE_GPU(notMultiple(8, srcStride, dstStride) || notMultiple(16, proj, src, dst) || srcStride < srcWidth ||
                 dstStride < dstWidth);
    NRK_CHECK(src && dst && proj && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride >= srcWidth) && (dstStride >= dstWidth));
    NRK_CALL(WarpPerspectiveu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, proj);
}

void nrk3ChannelWarpPerspectiveu8(const uint8_t* __restrict src, uint32_t srcwidth, uint32_t srcheight,
                                  uint8_t* __restrict dst, uint32_t dstwidth, uint32_t dstheight,
                                  float32_t* __restrict proj)
{
    // Takes packed rows of three-byte pixels and has no stride arguments, so the table function
    // gets the two sizes in pixels only.
    NRK_FRAME(3ChannelWarpPerspectiveu8);
    // The area is counted in pixels, not bytes: 176 x 144 falls back although it holds 76032
    // bytes.
    NRK_RULE_DSPX(srcwidth * srcheight <= 25344 || notMultiple(8, srcwidth, dstwidth) || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(8, srcwidth, srcheight, dstwidth, dstheight) || notMultiple(16, proj, src, dst));
    NRK_CHECK(src && dst && proj && srcwidth && srcheight && dstwidth && dstheight);
    NRK_CALL(3ChannelWarpPerspectiveu8, src, srcwidth, srcheight, dst, dstwidth, dstheight, proj);
}

// Rows of three-byte pixels: the strides are compared with the row length in
// bytes, not in pixels.
void nrk3ChannelWarpPerspectiveu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstWidth,
                                     uint32_t dstHeight, uint32_t dstStride, float32_t* __restrict proj)
{
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, dstWidth * 3);
    NRK_FRAME(3ChannelWarpPerspectiveu8_v2);
    // Here the area counts bytes, since the stride does: a packed 176 x 144 image gives 528 * 144
    // = 76032 and passes the limit that the version without strides applies to its pixels.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcWidth, dstWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(8, srcWidth, srcHeight, dstWidth, dstHeight, srcStride, dstStride) ||
                 notMultiple(16, proj, src, dst) || srcStride < srcWidth * 3 || dstStride < dstWidth * 3);
    // In 32 bits three times a large width could wrap to a short row length and let a stride
    // through that does not cover the row, hence the two widths in the list.
    NRK_CHECK_WIDE((srcWidth, dstWidth), src && dst && proj && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride >= srcWidth*3) && (dstStride >= dstWidth*3));
    NRK_CALL(3ChannelWarpPerspectiveu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride,
             proj);
}

// A zero dstStride means packed destination rows; the source width would
// refuse wider destinations and spread narrower ones.
nrkStatus nrkWarpPerspectiveu8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                  uint32_t dstStride, float* __restrict projectionMatrix,
                                  nrkInterpolationType interpolation)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(WarpPerspectiveu8_v3, NORLAK_EBADPARAM);
    // There is no rule in this version, so size and alignment have no say here. The interpolation
    // value is passed on without a test.
    NRK_CHECK(src && dst && projectionMatrix && srcWidth && srcHeight && dstWidth && dstHeight &&
              srcStride >= srcWidth && dstStride >= dstWidth);
    NRK_CALL(WarpPerspectiveu8_v3, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride,
             projectionMatrix, interpolation);
}

nrkStatus nrkWarpPerspectiveu8_v4(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight,
                                  uint32_t dstStride, float* __restrict projectionMatrix,
                                  nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_FRAME(WarpPerspectiveu8_v4, NORLAK_EBADPARAM);
    // Adds the border type to the conditions of the third version. The cast makes a negative value
    // large, so the single upper bound refuses it.
    NRK_CHECK(src && dst && projectionMatrix && srcWidth && srcHeight && dstWidth && dstHeight &&
              srcStride >= srcWidth && dstStride >= dstWidth &&
              static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REPLICATE);
    NRK_CALL(WarpPerspectiveu8_v4, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride,
             projectionMatrix, interpolation, borderType, borderValue);
}

// cn interleaved channels per pixel: rows are cn bytes per pixel long, so the
// packed stride and the least stride are widths times cn.
nrkStatus nrkWarpPerspectiveu8_v5(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint32_t cn, uint8_t* __restrict dst, uint32_t dstWidth,
                                  uint32_t dstHeight, uint32_t dstStride, float* __restrict projectionMatrix,
                                  nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    // With cn = 3 a source width of 640 gives a packed stride of 1920. With cn = 0 a zero stride
    // stays zero, and it is the test of cn in the check that refuses the call.
    NRK_STRIDE(srcStride, srcWidth * cn);
    NRK_STRIDE(dstStride, dstWidth * cn);
    NRK_FRAME(WarpPerspectiveu8_v5, NORLAK_EBADPARAM);
    // All three factors are listed, as either product can exceed 32 bits: a width of 0x40000000
    // with 4 channels would wrap to 0 and accept any stride.
    NRK_CHECK_WIDE((srcWidth, dstWidth, cn), src && dst && projectionMatrix && srcWidth && srcHeight && dstWidth &&
                                                 dstHeight && cn > 0 && srcStride >= srcWidth * cn &&
                                                 dstStride >= dstWidth * cn &&
                                                 static_cast<uint32_t>(borderType) <= NORLAK_BORDER_REPLICATE);
    NRK_CALL(WarpPerspectiveu8_v5, src, srcWidth, srcHeight, srcStride, cn, dst, dstWidth, dstHeight, dstStride,
             projectionMatrix, interpolation, borderType, borderValue);
}

// Warps two separate planes with one matrix in a single call. The planes share their sizes but
// each has its own stride, on the source and on the destination side.
nrkStatus nrk2PlaneWarpPerspectiveu8(const uint8_t* __restrict src1, const uint8_t* __restrict src2,
                                     uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, uint32_t src2Stride,
                                     uint8_t* __restrict dst1, uint8_t* __restrict dst2, uint32_t dstWidth,
                                     uint32_t dstHeight, uint32_t dst1Stride, uint32_t dst2Stride,
                                     float32_t* __restrict warpmatrix)
{
    // Each stride is filled in on its own, so a packed plane can be combined with a padded one in
    // the same call.
    NRK_STRIDE(src1Stride, srcWidth);
    NRK_STRIDE(src2Stride, srcWidth);
    NRK_STRIDE(dst1Stride, dstWidth);
    NRK_STRIDE(dst2Stride, dstWidth);
    NRK_FRAME(2PlaneWarpPerspectiveu8, NORLAK_EBADPARAM);
    // Both planes must be present on both sides; the call cannot be used for one plane by leaving
    // the other null.
    NRK_CHECK(src1 && src2 && dst1 && dst2 && warpmatrix && srcWidth && srcHeight && dstWidth && dstHeight &&
              src1Stride >= srcWidth && src2Stride >= srcWidth && dst1Stride >= dstWidth && dst2Stride >= dstWidth);
    NRK_CALL(2PlaneWarpPerspectiveu8, src1, src2, srcWidth, srcHeight, src1Stride, src2Stride, dst1, dst2, dstWidth,
             dstHeight, dst1Stride, dst2Stride, warpmatrix);
}

// ---- Remapping -------------------------------------------------------------

void nrkRemapRGBA8888NNu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                          const float32_t* __restrict mapX, const float32_t* __restrict mapY, uint32_t mapStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, dstWidth * 4);
    // The map has one entry per destination pixel, so its stride follows the destination width, in
    // bytes of 4-byte floats: 640 destination pixels need 2560 bytes per map row.
    NRK_STRIDE(mapStride, dstWidth * 4);
    NRK_FRAME(RemapRGBA8888NNu8);
    // The conditions differ from pointer to pointer: destination and maps need multiples of 8, the
    // source only 4. The width must be even and at least 4, so 2 falls back and 6 stays.
    NRK_RULE_DSPX(smallRgbaAreas(srcWidth, srcHeight, dstWidth, dstHeight) || notMultiple(8, dst, mapX, mapY) ||
                  notMultiple(4, src) || notMultiple(4, srcStride) || odd(dstWidth) ||
                  notMultiple(8, dstStride, mapStride) || dstWidth < 4);
    // Stricter than the rule above on the width, which must be a multiple of 4 here, but silent on
    // area and alignment.
    NRK_RULE_GPU(notMultiple(4, dstWidth));
    // Only pointers and strides are tested; zero sizes are not refused here. Strides are compared
    // in bytes, and the widths are listed because of the factor of 4.
    NRK_CHECK_WIDE((srcWidth, dstWidth), src && (srcStride >= srcWidth*4) && dst && (dstStride >= dstWidth*4) && mapX && mapY && (mapStride >= (dstWidth*sizeof(float32_t))));
    NRK_CALL(RemapRGBA8888NNu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY,
             mapStride);
}

void nrkRemapRGBA8888BLu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                          const float32_t* __restrict mapX, const float32_t* __restrict mapY, uint32_t mapStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, dstWidth * 4);
    NRK_STRIDE(mapStride, dstWidth * 4);
    NRK_FRAME(RemapRGBA8888BLu8);
    NRK_RULE_DSPX(smallRgbaAreas(srcWidth, srcHeight, dstWidth, dstHeight) || notMultiple(4, dst, dstStride));
    // The null test stands apart from the alignment test because a null pointer is no misaligned
    // one: address 0 counts as a multiple of 16. A call with a null pointer thus leaves the back
    // end first and is then refused by the check.
    NRK_RULE_GPU(anyNull(src, dst, mapX, mapY) || notMultiple(16, src, dst, mapX, mapY) ||
                 notMultiple(8, srcWidth, srcStride, dstStride, mapStride) || srcStride < srcWidth * 4 ||
                 dstStride < dstWidth * 4 || mapStride < dstWidth * 4);
    NRK_CHECK_WIDE((srcWidth, dstWidth), src && (srcStride >= srcWidth*4) && dst && (dstStride >= dstWidth*4) && mapX && mapY && (mapStride >= (dstWidth*sizeof(float32_t))));
    NRK_CALL(RemapRGBA8888BLu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY,
             mapStride);
}

nrkStatus nrkRemapu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                     const float32_t* __restrict mapX, const float32_t* __restrict mapY, uint32_t mapStride,
                     nrkInterpolationType interpolation)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    // Image strides count one byte per pixel and the map stride four, so a packed 640-pixel
    // destination has image rows of 640 bytes and map rows of 2560.
    NRK_STRIDE(mapStride, dstWidth * 4);
    NRK_FRAME(Remapu8, NORLAK_EBADPARAM);
    // Only dstWidth is multiplied, so it alone is in the list. Zero sizes are not refused in this
    // check.
    NRK_CHECK_WIDE((dstWidth), src && dst && mapX && mapY && srcStride >= srcWidth && dstStride >= dstWidth &&
                                   mapStride >= dstWidth * 4);
    NRK_CALL(Remapu8, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY, mapStride,
             interpolation);
}

nrkStatus nrkRemapu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t* __restrict dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride,
                        const float32_t* __restrict mapX, const float32_t* __restrict mapY, uint32_t mapStride,
                        nrkInterpolationType interpolation, nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, dstWidth);
    NRK_STRIDE(mapStride, dstWidth * 4);
    NRK_FRAME(Remapu8_v2, NORLAK_EBADPARAM);
    // The upper limit is NORLAK_BORDER_CONSTANT here, while the scaling and warping entries
    // compare with NORLAK_BORDER_REPLICATE. The two limits must not be exchanged when conditions
    // are copied between entries.
    NRK_CHECK_WIDE((dstWidth), src && dst && mapX && mapY && srcStride >= srcWidth && dstStride >= dstWidth &&
                                   mapStride >= dstWidth * 4 &&
                                   static_cast<uint32_t>(borderType) <= NORLAK_BORDER_CONSTANT);
    NRK_CALL(Remapu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY,
             mapStride, interpolation, borderType, borderValue);
}

// ---- Image alignment -------------------------------------------------------

void nrkJacobianSE2f32(const uint8_t* __restrict warpedImage, const uint16_t* __restrict warpedBorder,
                       const uint8_t* __restrict targetImage, const int16_t* __restrict targetDX,
                       const int16_t* __restrict targetDY, uint32_t width, uint32_t height, uint32_t stride,
                       float32_t* __restrict sumJTJ, float32_t* __restrict sumJTE, float32_t* __restrict sumError,
                       uint32_t* __restrict numPixels)
{
    // One stride serves all five images and counts elements, not bytes. A stride of 640 is 640
    // bytes in the two byte images but 1280 bytes in the border and gradient images, whose
    // elements have 16 bits.
    NRK_STRIDE(stride, width);
    NRK_FRAME(JacobianSE2f32);
    // Byte images need multiples of 4 and the 16-bit gradients multiples of 8. warpedBorder is not
    // part of this test, but the rule below includes it.
    NRK_RULE_DSPX(width * height <= 25344 || odd(width, height) || notMultiple(4, warpedImage, targetImage) ||
                  notMultiple(8, targetDX, targetDY));
    // Of the outputs only sumJTJ has an alignment demand; sumJTE, sumError and numPixels may lie
    // anywhere without causing a fall-back.
    NRK_RULE_GPU(notMultiple(16, warpedImage, warpedBorder, targetImage, targetDX, targetDY, sumJTJ) ||
                 notMultiple(8, stride) || stride < width);
    // Rows are stride elements apart: a stride below the width would read
    // the next row's pixels as this row's. The sums are taken about the
    // centre (width / 2, height / 2) of an image of even sides; an odd side,
    // which the members return from with nothing written, is refused here so
    // that the call leaves a record.
    NRK_CHECK(warpedImage && warpedBorder && targetImage && targetDX && targetDY && sumJTJ && sumJTE && sumError && numPixels && stride >= width && width % 2 == 0 && height % 2 == 0);
    NRK_CALL(JacobianSE2f32, warpedImage, warpedBorder, targetImage, targetDX, targetDY, width, height, stride, sumJTJ,
             sumJTE, sumError, numPixels);
}

// ---- Table look-up and depth conversion ------------------------------------

nrkStatus nrkTableLookupu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           const uint8_t* __restrict lut, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The result has the size of the source, one byte per pixel, so the source width also gives
    // the packed and the least destination stride.
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(TableLookupu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && lut && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(TableLookupu8, src, srcWidth, srcHeight, srcStride, lut, dst, dstStride);
}

nrkStatus nrkConvertDepthu8s16(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t shift, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The destination stride is in bytes although dst points to 16-bit values: 640 pixels need
    // 1280.
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(ConvertDepthu8s16, NORLAK_EBADPARAM);
    // A shift of 0 to 8 is accepted; the type is unsigned, so no lower bound is needed. srcWidth
    // is listed for the wide check because the least destination stride is twice the width.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth && shift <= 8 &&
                                   dstStride >= srcWidth * 2);
    NRK_CALL(ConvertDepthu8s16, src, srcWidth, srcHeight, srcStride, shift, dst, dstStride);
}

nrkStatus nrkConvertDepths16u8(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t shift, nrkConvertPolicy policy, uint8_t* __restrict dst,
                               uint32_t dstStride)
{
    // The mirror image of the conversion above: now the source rows hold 16-bit values, so the
    // factor of 2 moves to the source stride, again in bytes.
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(ConvertDepths16u8, NORLAK_EBADPARAM);
    // The shift has the same upper limit of 8 as in the other direction. The policy is handed on
    // untested, so the table function receives whatever value the caller gave.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 && shift <= 8 &&
                                   dstStride >= srcWidth);
    NRK_CALL(ConvertDepths16u8, src, srcWidth, srcHeight, srcStride, shift, policy, dst, dstStride);
}
