// Entry points: element-wise arithmetic and differences, bitwise operations,
// element setting, transposes, flips and rotations.
//
// Every stride bound here is in bytes: the implementations step rows by the
// stride in bytes (divided by the element size for wider elements), so a bound
// counted in elements would let a short row through for 2- and 4-byte planes.
// Bounds with products are compared in 64 bits so that a huge width cannot
// wrap into a small bound; stride defaults stay 32-bit, so a default that
// wrapped fails its own bound instead of reaching the implementation.
#include "common/norlakEntry.h"

#include <math.h>

namespace {

using nrk::entry::notMultiple;
using nrk::entry::valueOf;

// A 32-bit product taken on to 64 bits, for the rules that apply their last
// factor without wrapping.
inline uint64_t wide(uint32_t v) { return v; }

// The transposes and flips move whole vectors: a GPU back end takes them only
// from 16-byte-aligned buffers with 8-byte-multiple strides.
inline bool gpuMisaligned(const void* src, const void* dst, uint32_t srcStride, uint32_t dstStride)
{
    // Either failing test makes the result true, and true speaks against the GPU. Packed rows
    // often decide it: a one-byte plane 100 pixels wide has a default stride of 100, which is no
    // multiple of 8, so its transpose stays off the GPU even when both buffers are aligned to 16
    // bytes. At 104 pixels the stride test passes.
    return notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride);
}

// The DSP transposes work on whole 8-byte groups of source bytes.
inline bool transposeDspRule(const void* src, const void* dst, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t dstStride)
{
    // The stride is already in bytes, so stride times height measures the source in bytes for each
    // element type, and one helper serves the 1-, 2- and 4-byte transposes without an element
    // size. A packed 100x100 plane gives 100 * 100 = 10000 with one-byte elements and 200 * 100 =
    // 20000 with two-byte ones, both too small for the DSP. With four-byte elements it gives 40000
    // and passes this part. The strides must be filled in before the call, because a stride of 0
    // would make the product 0.
    return srcStride * srcHeight <= 25344 || notMultiple(8, srcStride, dstStride) || notMultiple(8, src, dst);
}

} // namespace

// ---- Image differences -----------------------------------------------------

void nrkImageDiffu8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                    uint32_t srcHeight, uint8_t* __restrict dst)
{
    // This form takes no strides and runs the same table function as nrkImageDiffu8_v2, with the
    // width standing in for both strides. It therefore works on packed images only; a caller with
    // padded rows needs the other entry point.
    NRK_FRAME(ImageDiffu8_v2);
    // The width doubles as the stride here, so the one multiple-of-8 test on it covers the rows of
    // all three images. An image of 160x120 has 19200 pixels and is kept off the DSP by its size,
    // while 640x480 with 307200 gets as far as the alignment tests.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, srcWidth) || notMultiple(8, src1, src2, dst));
    NRK_RULE_GPU(notMultiple(16, src1, src2));
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight);
    NRK_CALL(ImageDiffu8_v2, src1, src2, srcWidth, srcHeight, srcWidth, dst, srcWidth);
}

// The strided form of the 8-bit difference. Both sources share srcStride, so two images with
// different row padding cannot be passed to it. A caller of this void function gets no status
// back: a refused call can only be noticed by dst not being filled.
void nrkImageDiffu8_v2(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                       uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // The defaults come first because everything below reads the strides. If one were still 0, the
    // product in the DSP rule would be 0 and the lower bounds on the strides would refuse a packed
    // call that is meant to work.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(ImageDiffu8_v2);
    // The size is measured with the stride, padding included. A 100x200 image packed comes to
    // 20000 and is too small, but with rows 128 bytes apart it comes to 25600 and passes the size
    // part. Its width of 100 still rules it out, since the width must be a multiple of 8 as well
    // as the strides.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src1, src2, dst));
    // The rules stand ahead of the check, so they can meet strides shorter than a row, and this
    // one keeps such calls off the GPU by itself. Only the two sources are held to 16-byte
    // alignment; the address of dst plays no part in it.
    NRK_RULE_GPU(notMultiple(16, src1, src2) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    // No bound here has a product, because a pixel is one byte and the width is the row length.
    // Plain 32-bit comparisons are therefore exact, and the widening form of the check is not
    // needed.
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(ImageDiffu8_v2, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Works on 16-bit pixels, so each row takes srcWidth * 2 bytes, while the pointers are typed and
// the strides are not in elements. A caller with rows 100 pixels apart has to pass 200.
void nrkImageDiffs16(const int16_t* __restrict src1, const int16_t* __restrict src2, uint32_t srcWidth,
                     uint32_t srcHeight, uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride)
{
    // The product is 32 bits wide and can wrap: a width of 2147483649 gives a default stride of 2.
    // The check below then compares that 2 with 4294967298 and refuses the call, so the check must
    // keep its widened product for this default to be harmless.
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(ImageDiffs16_v2);
    // The size counts pixels here, not bytes, and srcWidth < 8 sets a lower limit on the row as
    // well. A plane of 8x4000 has 32000 pixels and passes both, whereas 4x8000 has as many pixels
    // but is turned away for its width.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, srcStride, dstStride) || srcWidth < 8);
    NRK_RULE_GPU(notMultiple(16, src1, src2) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    // srcWidth is named in the first argument so that the products with sizeof are formed in 64
    // bits. Relying on sizeof alone would not do, since size_t has only 32 bits on 32-bit targets
    // and the product could wrap there. A factor added to a bound later needs its variable listed
    // in the same way.
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int16_t)) && (dstStride >= srcWidth * sizeof(int16_t)));
    NRK_CALL(ImageDiffs16_v2, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The float form of the difference, with four bytes to a pixel in both sources and in the result.
// Both sources again share one stride.
void nrkImageDifff32(const float32_t* __restrict src1, const float32_t* __restrict src2, uint32_t srcWidth,
                     uint32_t srcHeight, uint32_t srcStride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(ImageDifff32_v2);
    // The last factor is applied in 64 bits because a wrapped product would look like a tiny
    // image. With 32768x16384 pixels, the inner product is 2^30; times 4 it is 2^32, which would
    // be 0 in 32 bits and count as too small. The factors make eight units a pixel: 60x50 gives
    // 24000 and is too small, 64x50 gives 25600 and is large enough.
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 2) * 4 <= 25344 || notMultiple(8, src1, src2, dst, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src1, src2) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float)) && (dstStride >= srcWidth * sizeof(float)));
    NRK_CALL(ImageDifff32_v2, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Takes 8-bit sources and writes floats, so the two strides have different defaults: srcWidth
// bytes for a source row and four times that for a result row. It runs the v3 table function,
// which like this entry point has one stride for both sources.
void nrkImageDiffu8f32(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                       uint32_t srcHeight, uint32_t srcStride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(ImageDiffu8f32_v3);
    // Size is the only condition for the DSP here; alignment and stride multiples are not tested
    // as they are in the neighbouring differences.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(notMultiple(16, src1, src2) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    // The source bound is the bare width, since a source pixel is one byte. Only the result bound
    // has a product and needs the widening. With a width of 100, strides of 100 and 400 are the
    // smallest that pass.
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth * sizeof(float32_t)));
    NRK_CALL(ImageDiffu8f32_v3, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Same layout and conditions as the unsigned 8-bit difference with strides; only the result type
// is signed. A difference of two bytes runs from -255 to 255, which is wider than int8_t, so how
// values outside -128 to 127 end up is decided in the table function and not here.
void nrkImageDiffu8s8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                      uint32_t srcHeight, uint32_t srcStride, int8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(ImageDiffu8s8_v2);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src1, src2, dst));
    NRK_RULE_GPU(notMultiple(16, src1, src2) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(ImageDiffu8s8_v2, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Differs from nrkImageDiffu8f32 in two ways that callers see: each source has its own stride, and
// a status comes back. It runs the v4 table function, whose argument list has the second source
// stride between the first one and dst.
nrkStatus nrkImageDiffu8f32_v2(const uint8_t* __restrict src1, const uint8_t* __restrict src2, unsigned int srcWidth,
                               unsigned int srcHeight, unsigned int src1Stride, unsigned int src2Stride,
                               float* __restrict dst, unsigned int dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth);
    NRK_STRIDE(src2Stride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 4);
    // The second argument appears in the entry points that return nrkStatus and is left out in the
    // void ones. Its value has to be of the function's return type, so turning a void entry point
    // into one with a status means adding it here too.
    NRK_FRAME(ImageDiffu8f32_v4, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // One of the two source strides on an 8-byte multiple is enough for the GPU.
    NRK_RULE_GPU(notMultiple(16, src1, src2) || (notMultiple(8, src1Stride) && notMultiple(8, src2Stride)) ||
                 notMultiple(8, dstStride) || src1Stride < srcWidth || src2Stride < srcWidth || dstStride < srcWidth);
    // Each stride is held against the row of its own image. Testing only one source stride would
    // let a short second source through, because the two are independent in this form.
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && src1Stride >= srcWidth &&
                                   src2Stride >= srcWidth && dstStride >= srcWidth * sizeof(float));
    NRK_CALL(ImageDiffu8f32_v4, src1, src2, srcWidth, srcHeight, src1Stride, src2Stride, dst, dstStride);
}

// ---- Absolute differences of two images ------------------------------------

void nrkAbsDiffu8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                  uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // Both sources use srcStride, so its default describes two images at once. Images with
    // different strides go through nrkAbsDiffu8_v2.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AbsDiffu8);
    // Rows under 32 pixels are not given to the DSP, however many there are. A 24x2000 plane has
    // 48000 pixels and strides of 24, a multiple of 8, and is still turned away for its width. No
    // GPU rule is stated for the absolute differences.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, srcStride, dstStride) || srcWidth < 32);
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(AbsDiffu8, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The arguments are ordered as image and stride pairs here, unlike nrkAbsDiffu8, which puts the
// sizes ahead of its one source stride. Since the sizes and strides are all uint32_t, a call moved
// from one form to the other with its arguments in the old order can still compile in part, so
// check each position.
void nrkAbsDiffu8_v2(const uint8_t* __restrict src1, uint32_t src1Stride, const uint8_t* __restrict src2,
                     uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* __restrict dst,
                     uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth);
    NRK_STRIDE(src2Stride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AbsDiffu8_v2);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || srcWidth < 32);
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth) && (src2Stride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(AbsDiffu8_v2, src1, src1Stride, src2, src2Stride, srcWidth, srcHeight, dst, dstStride);
}

// Works on 32-bit integers with rows of srcWidth * 4 bytes, and both sources share one stride.
void nrkAbsDiffs32(const int32_t* __restrict src1, const int32_t* __restrict src2, uint32_t srcWidth,
                   uint32_t srcHeight, uint32_t srcStride, int32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDiffs32);
    // The size is a count of pixels although each one takes four bytes: 100x200 gives 20000 and is
    // too small for the DSP, even though the plane holds 80000 bytes. The 8-byte test on the
    // strides also turns away packed planes of odd width, such as 101 pixels with 404 bytes a row.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && (dstStride >= srcWidth * sizeof(int32_t)));
    NRK_CALL(AbsDiffs32, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The form with one stride for each source. The three strides default independently, so a packed
// source can be combined with a padded one by passing 0 for the first and the real distance for
// the second.
void nrkAbsDiffs32_v2(const int32_t* __restrict src1, uint32_t src1Stride, const int32_t* __restrict src2,
                      uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, int32_t* __restrict dst,
                      uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth * 4);
    NRK_STRIDE(src2Stride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDiffs32_v2);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride));
    // All three bounds multiply the same width, so naming it once in the first argument widens
    // every product in the condition.
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth * sizeof(int32_t)) && (src2Stride >= srcWidth * sizeof(int32_t)) && (dstStride >= srcWidth * sizeof(int32_t)));
    NRK_CALL(AbsDiffs32_v2, src1, src1Stride, src2, src2Stride, srcWidth, srcHeight, dst, dstStride);
}

// Compared with nrkImageDifff32, the DSP asks for less here: addresses and strides need to be
// multiples of 4 rather than 8. A packed row of 101 floats is 404 bytes long and passes this test
// but not the stricter one.
void nrkAbsDifff32(const float32_t* __restrict src1, const float32_t* __restrict src2, uint32_t srcWidth,
                   uint32_t srcHeight, uint32_t srcStride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDifff32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 2) * 4 <= 25344 || notMultiple(4, src1, src2, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float32_t)) && (dstStride >= srcWidth * sizeof(float32_t)));
    NRK_CALL(AbsDifff32, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Adds a separate stride for the second source to the float form. The size rule and the 4-byte
// alignment are the same as in nrkAbsDifff32, with the extra stride included in the test.
void nrkAbsDifff32_v2(const float32_t* __restrict src1, uint32_t src1Stride, const float32_t* __restrict src2,
                      uint32_t src2Stride, uint32_t srcWidth, uint32_t srcHeight, float32_t* __restrict dst,
                      uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth * 4);
    NRK_STRIDE(src2Stride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDifff32_v2);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 2) * 4 <= 25344 ||
                  notMultiple(4, src1, src2, dst, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth * sizeof(float32_t)) && (src2Stride >= srcWidth * sizeof(float32_t)) && (dstStride >= srcWidth * sizeof(float32_t)));
    NRK_CALL(AbsDifff32_v2, src1, src1Stride, src2, src2Stride, srcWidth, srcHeight, dst, dstStride);
}

// ---- Absolute differences from constant values -------------------------------

void nrkAbsDiffVu8(const uint8_t* __restrict src, uint8_t value, uint32_t srcWidth, uint32_t srcHeight,
                   uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // The constant-value forms have one source, so only two strides need defaults. The value
    // itself is not tested, because each uint8_t is a valid operand.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AbsDiffVu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(AbsDiffVu8, src, value, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Same shape as the 8-bit form with elements of four bytes. The size is counted in bytes here, not
// in pixels as in nrkAbsDiffs32: 100x200 gives 20000 * 4 = 80000 and is large enough for the DSP.
void nrkAbsDiffVs32(const int32_t* __restrict src, int32_t value, uint32_t srcWidth, uint32_t srcHeight,
                    uint32_t srcStride, int32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDiffVs32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && (dstStride >= srcWidth * sizeof(int32_t)));
    NRK_CALL(AbsDiffVs32, src, value, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The float twin of nrkAbsDiffVs32, with the same row length, limits and alignment. The value
// passes as given; a NaN or an infinity is not refused here, in contrast to the weights of the
// weighted sums.
void nrkAbsDiffVf32(const float32_t* __restrict src, float32_t value, uint32_t srcWidth, uint32_t srcHeight,
                    uint32_t srcStride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDiffVf32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float32_t)) && (dstStride >= srcWidth * sizeof(float32_t)));
    NRK_CALL(AbsDiffVf32, src, value, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// srcWidth counts pixels of four interleaved bytes, with one constant for each channel in memory
// order of the arguments' names. The row length is therefore srcWidth * 4 although the pointer is
// to bytes; passing the width in bytes would make the function expect rows four times too long.
void nrkAbsDiffVc4u8(const uint8_t* __restrict src, uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4,
                     uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst,
                     uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AbsDiffVc4u8);
    // The size includes the channels: 80x80 pixels give 25600 and are large enough, 79x80 give
    // 25280 and are not.
    NRK_RULE_DSPX(srcWidth * srcHeight * 4 <= 25344 || notMultiple(8, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4) && (dstStride >= srcWidth * 4));
    NRK_CALL(AbsDiffVc4u8, src, value1, value2, value3, value4, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// A pixel is four channels of four bytes, hence the 16 in the defaults and 4 * sizeof(int32_t) in
// the bounds. The two must stay equal: a smaller default would refuse packed calls, and a smaller
// bound would accept rows that are too short.
void nrkAbsDiffVc4s32(const int32_t* __restrict src, int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                      uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* __restrict dst,
                      uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 16);
    NRK_STRIDE(dstStride, srcWidth * 16);
    NRK_FRAME(AbsDiffVc4s32);
    // The channel count is multiplied in 32 bits and the element size in 64. For 40x40 pixels that
    // is 6400 * 4 = 25600, just above the limit, and for 39x40 it is 6240 * 4 = 24960, just below.
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 4) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4 * sizeof(int32_t)) && (dstStride >= srcWidth * 4 * sizeof(int32_t)));
    NRK_CALL(AbsDiffVc4s32, src, value1, value2, value3, value4, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The float form with four channels, laid out and limited like nrkAbsDiffVc4s32. The default
// strides of 16 bytes a pixel are multiples of 4, so packed rows pass the stride part of the DSP
// rule for each width.
void nrkAbsDiffVc4f32(const float32_t* __restrict src, float32_t value1, float32_t value2, float32_t value3,
                      float32_t value4, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 16);
    NRK_STRIDE(dstStride, srcWidth * 16);
    NRK_FRAME(AbsDiffVc4f32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 4) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4 * sizeof(float32_t)) && (dstStride >= srcWidth * 4 * sizeof(float32_t)));
    NRK_CALL(AbsDiffVc4f32, src, value1, value2, value3, value4, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Three bytes a pixel, with one constant for each of them.
void nrkAbsDiffVc3u8(const uint8_t* __restrict src, uint8_t value1, uint8_t value2, uint8_t value3,
                     uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst,
                     uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, srcWidth * 3);
    NRK_FRAME(AbsDiffVc3u8);
    // With three bytes a pixel, packed rows meet the 8-byte test only if the width is a multiple
    // of 8: 100 pixels make 300 bytes and are turned away, 104 make 312 and pass. A caller who
    // wants the DSP for other widths has to pad the rows and give the stride.
    NRK_RULE_DSPX(srcWidth * srcHeight * 3 <= 25344 || notMultiple(8, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3) && (dstStride >= srcWidth * 3));
    NRK_CALL(AbsDiffVc3u8, src, value1, value2, value3, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// A pixel is three channels of four bytes, so rows are srcWidth * 12 bytes long and 100 pixels
// need a stride of at least 1200.
void nrkAbsDiffVc3s32(const int32_t* __restrict src, int32_t value1, int32_t value2, int32_t value3,
                      uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t* __restrict dst,
                      uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 12);
    NRK_STRIDE(dstStride, srcWidth * 12);
    NRK_FRAME(AbsDiffVc3s32);
    // Twelve bytes a pixel in all: 46x46 pixels give 2116 * 12 = 25392 and are large enough, 45x46
    // give 24840 and are not.
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 3) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3 * sizeof(int32_t)) && (dstStride >= srcWidth * 3 * sizeof(int32_t)));
    NRK_CALL(AbsDiffVc3s32, src, value1, value2, value3, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The float form with three channels. It has the 12-byte pixel of nrkAbsDiffVc3s32, and its
// default strides are likewise multiples of 4, so for packed rows the DSP decision comes down to
// the size and the two addresses.
void nrkAbsDiffVc3f32(const float32_t* __restrict src, float32_t value1, float32_t value2, float32_t value3,
                      uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* __restrict dst,
                      uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 12);
    NRK_STRIDE(dstStride, srcWidth * 12);
    NRK_FRAME(AbsDiffVc3f32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight * 3) * 4 <= 25344 || notMultiple(4, src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3 * sizeof(float32_t)) && (dstStride >= srcWidth * 3 * sizeof(float32_t)));
    NRK_CALL(AbsDiffVc3f32, src, value1, value2, value3, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---- Additions and subtractions ----------------------------------------------

void nrkAddu8u16(const uint8_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                 const uint8_t* __restrict src2, uint32_t src2Stride, uint16_t* __restrict dst, uint32_t dstStride)
{
    // From here on the sizes are called width and height, and each source has its own stride in
    // the argument list right after its image data. Sources are one byte a pixel and the result
    // two, because the sum of two bytes can reach 510.
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Addu8u16);
    // All three strides must be multiples of 8, and for packed images the sources are the stricter
    // side. At a width of 100 the result row of 200 bytes would pass, but the source rows of 100
    // bytes do not.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 8);
    // Unlike the image differences, the additions hold dst to 16-byte alignment too. There is no
    // comparison of strides with the width in this rule; the check below does that for each back
    // end.
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && (src1Stride >= width) && (src2Stride >= width) && (dstStride >= width*2));
    NRK_CALL(Addu8u16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The 16-bit sum without a choice of overflow behaviour. Callers who need to state how overflow is
// handled have nrkAdds16_v2, which takes an nrkConvertPolicy.
void nrkAdds16(const int16_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
               const int16_t* __restrict src2, uint32_t src2Stride, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Adds16);
    // The size is in bytes, two for each element, and rows under 8 elements are turned away. A
    // packed row needs a width that is a multiple of 4, as 8 bytes hold four elements: 100 gives
    // 200 bytes and passes, 102 gives 204 and does not.
    NRK_RULE_DSPX(wide(width * height) * 2 <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 8);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && (src1Stride >= width*2) && (src2Stride >= width*2) && (dstStride >= width*2));
    NRK_CALL(Adds16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The float sum as a void function. nrkAddf32_v2 takes the same arguments in the same order and
// differs in returning a status.
void nrkAddf32(const float32_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
               const float32_t* __restrict src2, uint32_t src2Stride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 4);
    NRK_STRIDE(src2Stride, width * 4);
    NRK_STRIDE(dstStride, width * 4);
    NRK_FRAME(Addf32);
    // The lower limit on the width is 4 here and 8 in nrkAdds16, which is 16 bytes of a row in
    // both cases.
    NRK_RULE_DSPX(wide(width * height) * 4 <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 4);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && (src1Stride >= width*4) && (src2Stride >= width*4) && (dstStride >= width*4));
    NRK_CALL(Addf32, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// Returns a status and states no rule for the DSP or the GPU, so neither size nor alignment is
// looked at here. It runs its own table function, not the one behind nrkAddf32.
nrkStatus nrkAddf32_v2(const float32_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                       const float32_t* __restrict src2, uint32_t src2Stride, float32_t* __restrict dst,
                       uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 4);
    NRK_STRIDE(src2Stride, width * 4);
    NRK_STRIDE(dstStride, width * 4);
    NRK_FRAME(Addf32_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 4 &&
                                src2Stride >= width * 4 && dstStride >= width * 4);
    NRK_CALL(Addf32_v2, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// src1 and dst are declared without __restrict while src2 has it, so only the first source may be
// the buffer that is written. Adding the qualifier to src1 or dst would make such in-place calls
// undefined.
nrkStatus nrkAddu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                   const uint8_t* __restrict src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst,
                   uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(Addu8, NORLAK_EBADPARAM);
    NRK_CHECK(src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
              dstStride >= width);
    // The policy is handed on without a test. It sits between the second source's stride and dst,
    // and that position has to match the table function's argument list.
    NRK_CALL(Addu8, src1, width, height, src1Stride, src2, src2Stride, policy, dst, dstStride);
}

// The 16-bit sum with a policy and a status. As in nrkAddu8, src1 and dst may name the same buffer
// and src2 may not.
nrkStatus nrkAdds16_v2(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                       const int16_t* __restrict src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst,
                       uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Adds16_v2, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width * 2 && dstStride >= width * 2);
    NRK_CALL(Adds16_v2, src1, width, height, src1Stride, src2, src2Stride, policy, dst, dstStride);
}

// Mixes element sizes: src1 and dst are 16-bit and src2 is 8-bit. Only the strides of the first
// two carry the factor 2, and for a width of 100 the smallest valid strides are 200, 100 and 200.
nrkStatus nrkAddu16u8u16(const uint16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                         const uint8_t* __restrict src2, uint32_t src2Stride, nrkConvertPolicy policy, uint16_t* dst,
                         uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Addu16u8u16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width && dstStride >= width * 2);
    NRK_CALL(Addu16u8u16, src1, width, height, src1Stride, src2, src2Stride, policy, dst, dstStride);
}

// src1 is the left operand and src2 the one subtracted, going by the order in which they are
// passed on, so unlike in the additions the two cannot be swapped to get an in-place call on the
// other buffer. A byte difference can be negative, which is why the unsigned result needs a
// policy.
nrkStatus nrkSubtractu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                        const uint8_t* __restrict src2, uint32_t src2Stride, nrkConvertPolicy policy, uint8_t* dst,
                        uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(Subtractu8, NORLAK_EBADPARAM);
    NRK_CHECK(src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
              dstStride >= width);
    NRK_CALL(Subtractu8, src1, width, height, src1Stride, src2, src2Stride, policy, dst, dstStride);
}

// The 16-bit difference. Two int16_t values can differ by up to 65535, more than the result type
// holds, so this form also takes a policy.
nrkStatus nrkSubtracts16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                         const int16_t* __restrict src2, uint32_t src2Stride, nrkConvertPolicy policy, int16_t* dst,
                         uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Subtracts16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width * 2 && dstStride >= width * 2);
    NRK_CALL(Subtracts16, src1, width, height, src1Stride, src2, src2Stride, policy, dst, dstStride);
}

// Has no policy because none is needed: two bytes differ by at most 255 in either direction, and
// int16_t holds each such value. All three pointers have __restrict, so this form is not for
// in-place use; the result rows are twice as long as the source rows anyway.
nrkStatus nrkSubtractu8s16(const uint8_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                           const uint8_t* __restrict src2, uint32_t src2Stride, int16_t* __restrict dst,
                           uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Subtractu8s16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
                                dstStride >= width * 2);
    NRK_CALL(Subtractu8s16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// ---- Scalar operations ---------------------------------------------------------

nrkStatus nrkAddScalarf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t scalar, float32_t* __restrict dst, uint32_t dstStride)
{
    // One source and one result of the same type, so both strides have the same default and the
    // same bound. The scalar is passed on untested, in place between the source stride and dst.
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(AddScalarf32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 4 &&
                                   dstStride >= srcWidth * 4);
    NRK_CALL(AddScalarf32, src, srcWidth, srcHeight, srcStride, scalar, dst, dstStride);
}

// The 16-bit form takes a scalar of the element type, so a caller's larger constant is narrowed at
// the call, before anything here can see it.
nrkStatus nrkAddScalars16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          int16_t scalar, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(AddScalars16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 &&
                                   dstStride >= srcWidth * 2);
    NRK_CALL(AddScalars16, src, srcWidth, srcHeight, srcStride, scalar, dst, dstStride);
}

// Arguments, row lengths and checks equal those of nrkAddScalarf32; only the table function
// differs.
nrkStatus nrkMultiplyScalarf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, float32_t scalar, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(MultiplyScalarf32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 4 &&
                                   dstStride >= srcWidth * 4);
    NRK_CALL(MultiplyScalarf32, src, srcWidth, srcHeight, srcStride, scalar, dst, dstStride);
}

// The scalar and the shift are both int8_t and adjacent, so the compiler will not catch them being
// swapped. They go to the table function in the order scalar, shift.
nrkStatus nrkMultiplyScalars16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, int8_t scalar, int8_t shift, int16_t* __restrict dst,
                               uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(MultiplyScalars16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 &&
                                   dstStride >= srcWidth * 2);
    NRK_CALL(MultiplyScalars16, src, srcWidth, srcHeight, srcStride, scalar, shift, dst, dstStride);
}

// ---- Weighted and squared sums -------------------------------------------------

// A weight that is not a number or infinite has no weighted sum (infinity
// times a zero pixel is not a number): such calls are refused.

nrkStatus nrkAddWeightedu8(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride,
                           const uint8_t* __restrict src2, uint32_t src2Stride, float32_t alpha, float32_t beta,
                           uint8_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth);
    NRK_STRIDE(src2Stride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AddWeightedu8, NORLAK_EBADPARAM);
    // isfinite is false for NaN and for both infinities, so one test for each weight covers all
    // three cases. Zero and negative weights pass. The test stands in the same condition as the
    // pointers and strides, so a bad weight is reported with the same status as a null image.
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && src1Stride >= srcWidth && src2Stride >= srcWidth &&
              dstStride >= srcWidth && isfinite(alpha) && isfinite(beta));
    NRK_CALL(AddWeightedu8, src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, alpha, beta, dst, dstStride);
}

// Adds a third float, gamma, to the arguments of nrkAddWeightedu8. It is held to the same
// finiteness test as the weights, because a NaN or an infinity in it would spoil the result of
// each pixel.
nrkStatus nrkAddWeightedu8_v2(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride,
                              const uint8_t* __restrict src2, uint32_t src2Stride, float32_t alpha, float32_t beta,
                              float32_t gamma, uint8_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, srcWidth);
    NRK_STRIDE(src2Stride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(AddWeightedu8_v2, NORLAK_EBADPARAM);
    NRK_CHECK(src1 && src2 && dst && srcWidth && srcHeight && src1Stride >= srcWidth && src2Stride >= srcWidth &&
              dstStride >= srcWidth && isfinite(alpha) && isfinite(beta) && isfinite(gamma));
    NRK_CALL(AddWeightedu8_v2, src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, alpha, beta, gamma, dst,
             dstStride);
}

// The accumulator and the result are 16-bit planes: their rows are width*2
// bytes long.
nrkStatus nrkAddSquaredu8u16(const uint8_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                             const uint16_t* src2, uint32_t src2Stride, int8_t scaleFactor, uint16_t* dst,
                             uint32_t dstStride)
{
    // Only the first image has one byte a pixel. For a width of 100 the smallest strides are 100
    // for src1 and 200 for src2 and dst. src2 and dst are declared without __restrict, so the
    // accumulator can be given as the result too; src1 has the qualifier and must be a separate
    // buffer.
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(AddSquaredu8u16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width &&
                                src2Stride >= width * 2 && dstStride >= width * 2);
    NRK_CALL(AddSquaredu8u16, src1, width, height, src1Stride, src2, src2Stride, scaleFactor, dst, dstStride);
}

// ---- Element-wise multiplication -------------------------------------------------

void nrkElementMultiplyu8u16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                             const uint8_t* src2, uint32_t src2Stride, uint16_t* __restrict dst, uint32_t dstStride)
{
    // The product of two bytes is at most 255 * 255 = 65025, which fits uint16_t, so this form
    // needs neither a scale nor a policy. The two sources have no __restrict, so an image can be
    // multiplied by itself; dst has it and must be separate.
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(ElementMultiplyu8u16);
    // The DSP limit on the width is 16 pixels here, twice that of nrkAddu8u16, with the same size
    // and alignment tests. Lowering one does not change the other, as each entry point states its
    // own numbers.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 16);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && (src1Stride >= width) && (src2Stride >= width) && (dstStride >= width*2));
    NRK_CALL(ElementMultiplyu8u16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The same operation with a status. Its rules and bounds repeat those of nrkElementMultiplyu8u16,
// so a change to the limits of one normally has to be made in both.
nrkStatus nrkElementMultiplyu8u16_v2(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                                     const uint8_t* src2, uint32_t src2Stride, uint16_t* __restrict dst,
                                     uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(ElementMultiplyu8u16_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 16);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
                                dstStride >= width * 2);
    NRK_CALL(ElementMultiplyu8u16_v2, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The float product, with the same limits for both back ends as nrkAddf32. For 80x80 elements the
// size is 6400 * 4 = 25600, just enough for the DSP.
void nrkElementMultiplyf32(const float32_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                           const float32_t* src2, uint32_t src2Stride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 4);
    NRK_STRIDE(src2Stride, width * 4);
    NRK_STRIDE(dstStride, width * 4);
    NRK_FRAME(ElementMultiplyf32);
    NRK_RULE_DSPX(wide(width * height) * 4 <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, src1Stride, src2Stride, dstStride) || width < 4);
    NRK_RULE_GPU(notMultiple(16, src1, src2, dst) || notMultiple(8, src1Stride, src2Stride, dstStride));
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && (src1Stride >= width*4) && (src2Stride >= width*4) && (dstStride >= width*4));
    NRK_CALL(ElementMultiplyf32, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The product of two 16-bit values can need 31 bits and more, far beyond the int16_t result, so
// the caller supplies a scale factor and a policy. Both are passed on untested, scale factor
// first.
nrkStatus nrkElementMultiplys16(const int16_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                                const int16_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy,
                                int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(ElementMultiplys16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width * 2 && dstStride >= width * 2);
    NRK_CALL(ElementMultiplys16, src1, width, height, src1Stride, src2, src2Stride, scaleFactor, policy, dst,
             dstStride);
}

// Keeps 8-bit sources but writes signed 16-bit results. Products above 32767 do not fit, for
// example 200 * 200 = 40000, so unlike the unsigned 16-bit form this one takes a scale factor and
// a policy.
nrkStatus nrkElementMultiplyu8s16(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                                  const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor,
                                  nrkConvertPolicy policy, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(ElementMultiplyu8s16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
                                dstStride >= width * 2);
    NRK_CALL(ElementMultiplyu8s16, src1, width, height, src1Stride, src2, src2Stride, scaleFactor, policy, dst,
             dstStride);
}

// All three images have one byte a pixel, so the bounds are free of products and the plain check
// is enough. Products above 255, such as 16 * 16 = 256, are what the scale factor and the policy
// are for.
nrkStatus nrkElementMultiplyu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                               const uint8_t* src2, uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy,
                               uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(ElementMultiplyu8, NORLAK_EBADPARAM);
    NRK_CHECK(src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
              dstStride >= width);
    NRK_CALL(ElementMultiplyu8, src1, width, height, src1Stride, src2, src2Stride, scaleFactor, policy, dst,
             dstStride);
}

// ---- Magnitude and phase ----------------------------------------------------------

nrkStatus nrkMagnitudes16(const int16_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                          const int16_t* __restrict src2, uint32_t src2Stride, int16_t* __restrict dst,
                          uint32_t dstStride)
{
    // The two sources are the two components of one vector field and must have equal width and
    // height, but each may have its own stride. The result has the element type of the sources, so
    // all three rows are width * 2 bytes.
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width * 2);
    NRK_FRAME(Magnitudes16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width * 2 && dstStride >= width * 2);
    NRK_CALL(Magnitudes16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// The result is one byte a pixel, so its default and bound are the bare width, half those of the
// sources. Taking the strides over from nrkMagnitudes16 unchanged is accepted but leaves each
// result row padded to twice its length.
nrkStatus nrkPhases16(const int16_t* __restrict src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                      const int16_t* __restrict src2, uint32_t src2Stride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width * 2);
    NRK_STRIDE(src2Stride, width * 2);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(Phases16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((width), src1 && src2 && dst && width && height && src1Stride >= width * 2 &&
                                src2Stride >= width * 2 && dstStride >= width);
    NRK_CALL(Phases16, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// ---- Element setting ----------------------------------------------------------------
// The strides pass unchanged (0 included): the table functions take 0 as the
// packed row.

void nrkSetElementsu8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint8_t value, const uint8_t* __restrict mask, uint32_t maskStride)
{
    // src is the plane that gets written, despite its name: it is not const and there is no dst.
    // The mask takes no part in the check, so a null mask is not refused here and goes to the
    // table function with its stride.
    NRK_FRAME(SetElementsu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // The test for 0 has to stand beside the bound because nothing fills the stride in first.
    // Without it, a packed call with a stride of 0 would fail against any nonzero width.
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth));
    NRK_CALL(SetElementsu8, src, srcWidth, srcHeight, srcStride, value, mask, maskStride);
}

// Sets 32-bit elements, so a nonzero stride must be at least srcWidth * 4, while the mask stays a
// plane of bytes with a stride of its own.
void nrkSetElementss32(int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       int32_t value, const uint8_t* __restrict mask, uint32_t maskStride)
{
    NRK_FRAME(SetElementss32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * sizeof(int32_t)));
    NRK_CALL(SetElementss32, src, srcWidth, srcHeight, srcStride, value, mask, maskStride);
}

// The float form, with the layout, the size rule and the check of nrkSetElementss32. The value is
// not tested, so a plane can be filled with NaN or infinity.
void nrkSetElementsf32(float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       float32_t value, const uint8_t* __restrict mask, uint32_t maskStride)
{
    NRK_FRAME(SetElementsf32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * sizeof(float32_t)));
    NRK_CALL(SetElementsf32, src, srcWidth, srcHeight, srcStride, value, mask, maskStride);
}

// srcWidth counts pixels of four bytes, and the four values go to the table function in the order
// given. A nonzero stride must cover srcWidth * 4 bytes, so 100 pixels need 400.
void nrkSetElementsc4u8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t value1, uint8_t value2, uint8_t value3, uint8_t value4, const uint8_t* __restrict mask,
                        uint32_t maskStride)
{
    NRK_FRAME(SetElementsc4u8);
    // The size is counted in pixels and the channels are left out. 80x80 gives 6400 and is too
    // small for the DSP, though the plane holds 25600 bytes.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4));
    NRK_CALL(SetElementsc4u8, src, srcWidth, srcHeight, srcStride, value1, value2, value3, value4, mask, maskStride);
}

// Four channels of four bytes make 16 bytes a pixel, so a nonzero stride for 100 pixels is at
// least 1600.
void nrkSetElementsc4s32(int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         int32_t value1, int32_t value2, int32_t value3, int32_t value4,
                         const uint8_t* __restrict mask, uint32_t maskStride)
{
    NRK_FRAME(SetElementsc4s32);
    // The factor 4 is the element size only, without the channels: 80x80 pixels give 25600 and are
    // just large enough. The channels do count in the stride bound below, so the two expressions
    // are not interchangeable.
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4*sizeof(int32_t)));
    NRK_CALL(SetElementsc4s32, src, srcWidth, srcHeight, srcStride, value1, value2, value3, value4, mask, maskStride);
}

// The float form with four channels; stride bound, size rule and argument order follow
// nrkSetElementsc4s32.
void nrkSetElementsc4f32(float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         float32_t value1, float32_t value2, float32_t value3, float32_t value4,
                         const uint8_t* __restrict mask, uint32_t maskStride)
{
    NRK_FRAME(SetElementsc4f32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4*sizeof(float32_t)));
    NRK_CALL(SetElementsc4f32, src, srcWidth, srcHeight, srcStride, value1, value2, value3, value4, mask, maskStride);
}

// Pixels of three bytes with one value for each. A nonzero stride for 100 pixels is at least 300,
// and the product is widened although the elements are single bytes, because the factor 3 can wrap
// as well.
void nrkSetElementsc3u8(uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t value1, uint8_t value2, uint8_t value3, const uint8_t* __restrict mask,
                        uint32_t maskStride)
{
    NRK_FRAME(SetElementsc3u8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3));
    NRK_CALL(SetElementsc3u8, src, srcWidth, srcHeight, srcStride, value1, value2, value3, mask, maskStride);
}

// Three channels of four bytes, so a nonzero stride must cover 12 bytes a pixel, 1200 for a width
// of 100.
void nrkSetElementsc3s32(int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         int32_t value1, int32_t value2, int32_t value3, const uint8_t* __restrict mask,
                         uint32_t maskStride)
{
    NRK_FRAME(SetElementsc3s32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3*sizeof(int32_t)));
    NRK_CALL(SetElementsc3s32, src, srcWidth, srcHeight, srcStride, value1, value2, value3, mask, maskStride);
}

// The float form with three channels, bounded like nrkSetElementsc3s32.
void nrkSetElementsc3f32(float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         float32_t value1, float32_t value2, float32_t value3, const uint8_t* __restrict mask,
                         uint32_t maskStride)
{
    NRK_FRAME(SetElementsc3f32);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 4 <= 25344);
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3*sizeof(float32_t)));
    NRK_CALL(SetElementsc3f32, src, srcWidth, srcHeight, srcStride, value1, value2, value3, mask, maskStride);
}

// ---- Bitwise operations -------------------------------------------------------------

void nrkBitwiseOru8(const uint8_t* __restrict src1, const uint8_t* __restrict src2, uint32_t srcWidth,
                    uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                    uint8_t* __restrict mask, uint32_t maskStride)
{
    // The strides are not filled in here, and the check has no exception for 0, so a stride of 0
    // is refused: srcWidth is at least 1 at that point. Callers have to give real strides even for
    // packed images, unlike with the other bitwise operations below and the element setters above.
    NRK_FRAME(BitwiseOru8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, srcStride, dstStride));
    NRK_CHECK(src1 && src2 && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >=srcWidth));
    NRK_CALL(BitwiseOru8, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride, mask, maskStride);
}

// The 32-bit form. Strides are in bytes and must be given, as in nrkBitwiseOru8, and the mask has
// one stride of its own and is passed on unchecked.
void nrkBitwiseOrs32(const int32_t* __restrict src1, const int32_t* __restrict src2, uint32_t srcWidth,
                     uint32_t srcHeight, uint32_t srcStride, int32_t* __restrict dst, uint32_t dstStride,
                     uint8_t* __restrict mask, uint32_t maskStride)
{
    NRK_FRAME(BitwiseOrs32);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src1, src2, dst) ||
                  notMultiple(8, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src1 && src2 && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && dst && (dstStride >= srcWidth * sizeof(int32_t)));
    NRK_CALL(BitwiseOrs32, src1, src2, srcWidth, srcHeight, srcStride, dst, dstStride, mask, maskStride);
}

// In place (dst equal to the first source) works only row for row, so the
// two strides must agree.
nrkStatus nrkBitwiseAndu8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                          const uint8_t* __restrict src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(BitwiseAndu8, NORLAK_EBADPARAM);
    // With src1 equal to dst, a width of 100, a source stride of 100 and a result stride of 128,
    // result row 1 would cover bytes 128 to 227 and overwrite the start of source row 2 at byte
    // 200 before it is read. Equal strides keep each row on top of itself. The comparison sees the
    // filled-in strides, so 0 for one and 100 for the other count as equal.
    NRK_CHECK(src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
              dstStride >= width && (src1 != dst || dstStride == src1Stride));
    NRK_CALL(BitwiseAndu8, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// Has the same in-place rule as nrkBitwiseAndu8: src1 may be dst if their strides agree, and src2,
// which has __restrict, must be a separate buffer.
nrkStatus nrkBitwiseXoru8(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride,
                          const uint8_t* __restrict src2, uint32_t src2Stride, uint8_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, width);
    NRK_STRIDE(src2Stride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(BitwiseXoru8, NORLAK_EBADPARAM);
    NRK_CHECK(src1 && src2 && dst && width && height && src1Stride >= width && src2Stride >= width &&
              dstStride >= width && (src1 != dst || dstStride == src1Stride));
    NRK_CALL(BitwiseXoru8, src1, width, height, src1Stride, src2, src2Stride, dst, dstStride);
}

// With a single source, the in-place rule compares that source with dst. Packed calls can leave
// both strides at 0, since both then become the width.
nrkStatus nrkBitwiseNotu8(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst,
                          uint32_t dstStride)
{
    NRK_STRIDE(srcStride, width);
    NRK_STRIDE(dstStride, width);
    NRK_FRAME(BitwiseNotu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && width && height && srcStride >= width && dstStride >= width &&
              (src != dst || dstStride == srcStride));
    NRK_CALL(BitwiseNotu8, src, width, height, srcStride, dst, dstStride);
}

// ---- Transposes -------------------------------------------------------------------------
// A transposed row holds srcHeight elements, hence the destination default.

void nrkTransposeu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                    uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The default uses the height, so a packed 640x480 source gets a result stride of 480, and the
    // caller's buffer needs 640 such rows. A default taken from the width would place the rows
    // wrongly for each image that is not square.
    NRK_STRIDE(dstStride, srcHeight);
    NRK_FRAME(Transposeu8);
    // The DSP and GPU rules look at both strides, so for packed images the height matters as much
    // as the width: 640x100 has a good source stride of 640 but a result stride of 100, which is
    // no multiple of 8 and fails both rules.
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcHeight));
    NRK_CALL(Transposeu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Elements are two bytes, which doubles both row lengths. A packed 640x480 source has a stride of
// 1280 and a result stride of 960.
void nrkTransposeu16(const uint16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcHeight * 2);
    NRK_FRAME(Transposeu16);
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    // Both dimensions are multiplied by the element size, the width in the source bound and the
    // height in the result bound, so both are listed for widening. With only srcWidth listed, a
    // huge height could wrap to a small result bound.
    NRK_CHECK_WIDE((srcWidth, srcHeight), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*2) && (dstStride >= srcHeight*2));
    NRK_CALL(Transposeu16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Elements are moved whole, four bytes each. The rules are shared with the smaller element types,
// so packed planes with an odd width or height fail the 8-byte stride tests here: 101 elements
// make 404 bytes.
void nrkTransposef32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcHeight * 4);
    NRK_FRAME(Transposef32);
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth, srcHeight), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*4) && (dstStride >= srcHeight*4));
    NRK_CALL(Transposef32, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Transposeu8 with a status; the rules and bounds are the same and only the table function and the
// return type differ.
nrkStatus nrkTransposeu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcHeight);
    NRK_FRAME(Transposeu8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcHeight);
    NRK_CALL(Transposeu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The form of nrkTransposeu16 that returns a status, with the same byte bounds and the same pair
// of widened dimensions.
nrkStatus nrkTransposeu16_v2(const uint16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcHeight * 2);
    NRK_FRAME(Transposeu16_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth, srcHeight), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 &&
                                              dstStride >= srcHeight * 2);
    NRK_CALL(Transposeu16_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The form of nrkTransposef32 that returns a status. A 640x480 plane needs a source stride of at
// least 2560 and a result stride of at least 1920.
nrkStatus nrkTransposef32_v2(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcHeight * 4);
    NRK_FRAME(Transposef32_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(transposeDspRule(src, dst, srcHeight, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth, srcHeight), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 4 &&
                                              dstStride >= srcHeight * 4);
    NRK_CALL(Transposef32_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Three bytes a pixel on both sides: the bounds are the byte lengths.
nrkStatus nrkTransposeRGB888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // The strides default to three bytes for each pixel of the row, so a 640x480 source has 1920
    // bytes a row and its transpose 1440. No rule for the DSP or the GPU is stated, so
    // gpuMisaligned and transposeDspRule are not consulted.
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, srcHeight * 3);
    NRK_FRAME(TransposeRGB888u8, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth, srcHeight), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 3 &&
                                              dstStride >= srcHeight * 3);
    NRK_CALL(TransposeRGB888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---- Flips ---------------------------------------------------------------------------------
// src may equal dst: the flips work in place. Any other overlap would read
// rows already written, so the two images' byte spans (first byte of the
// first row to last byte of the last) must then share no byte.

// The bytes from the first of `rows` rows `stride` apart to the end of the last.
inline uint64_t byteSpan(uint64_t rows, uint64_t stride, uint64_t rowBytes) { return (rows - 1) * stride + rowBytes; }

// True when the two addresses are equal or when one image ends at or before the point where the
// other starts. The ends are exclusive, so images that touch are accepted: a span of 6372 from
// address 1000 allows a dst at 7372. The addresses are compared as numbers because ordering
// pointers into different buffers is not defined by the language.
inline bool inPlaceOrApart(const void* src, uint64_t srcSpan, const void* dst, uint64_t dstSpan)
{
    return src == dst || valueOf(src) + srcSpan <= valueOf(dst) || valueOf(dst) + dstSpan <= valueOf(src);
}

// Writes an image of the same size, so both strides default to the width and both spans use the
// same number of rows. src and dst have no __restrict, which in-place calls depend on.
void nrkFlipu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
               uint32_t dstStride, nrkFlipDir dir)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(Flipu8);
    // The size is doubled although a pixel is one byte, the same formula as in nrkFlipu16: 112x113
    // pixels give 25312 and are too small, 113x113 give 25538 and are large enough.
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 2 <= 25344 || notMultiple(8, src, dst, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    // Only the direction values 1, 2 and 3 get through. This check must come before the next one:
    // byteSpan subtracts 1 from the row count in unsigned 64-bit arithmetic, and a height of 0
    // would wrap to a huge number.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dir >= 1 && dir <= 3);
    // For 100x50 pixels with a stride of 128 the span is 49 * 128 + 100 = 6372, so padding after
    // the last row does not count. Spans are compared whole: two halves side by side in one wider
    // image are refused, although they share no pixel, because their rows interleave. The 64-bit
    // product cannot wrap, since row count and stride each have 32 bits.
    NRK_CHECK(inPlaceOrApart(src, byteSpan(srcHeight, srcStride, srcWidth), dst, byteSpan(srcHeight, dstStride, srcWidth)));
    NRK_CALL(Flipu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, dir);
}

// The two-byte form, with the direction range and the overlap rule of nrkFlipu8.
void nrkFlipu16(const uint16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint16_t* dst,
                uint32_t dstStride, nrkFlipDir dir)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(Flipu16);
    NRK_RULE_DSPX(wide(srcWidth * srcHeight) * 2 <= 25344 || notMultiple(8, src, dst, srcStride, dstStride));
    NRK_RULE_GPU(gpuMisaligned(src, dst, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*2) && (dstStride >= srcWidth*2) && dir >= 1 && dir <= 3);
    // The row length in the span is in bytes and widened by hand, because the list in
    // NRK_CHECK_WIDE applies only to its own condition. Using the bare width would end the span in
    // the middle of the last row and let an overlap with its second half pass.
    NRK_CHECK(inPlaceOrApart(src, byteSpan(srcHeight, srcStride, wide(srcWidth) * 2), dst,
                             byteSpan(srcHeight, dstStride, wide(srcWidth) * 2)));
    NRK_CALL(Flipu16, src, srcWidth, srcHeight, srcStride, dst, dstStride, dir);
}

// The direction passes untested: the table function ignores unknown ones.
nrkStatus nrkFlipRGB888u8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                          uint32_t dstStride, nrkFlipDir dir)
{
    // Both images keep the source width, so both defaults are three bytes a pixel. For 100 pixels
    // that is 300.
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, srcWidth * 3);
    NRK_FRAME(FlipRGB888u8, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 3 &&
                                   dstStride >= srcWidth * 3);
    // Three bytes a pixel go into the row length of both spans. The strides were bounded just
    // above, so the span of an image is at least its row count times the row length.
    NRK_CHECK(inPlaceOrApart(src, byteSpan(srcHeight, srcStride, wide(srcWidth) * 3), dst,
                             byteSpan(srcHeight, dstStride, wide(srcWidth) * 3)));
    NRK_CALL(FlipRGB888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride, dir);
}

// ---- Rotations -------------------------------------------------------------------------------
// The destination row length depends on the angle, so dstStride is defaulted
// and checked only once the angle is known to be valid.

nrkStatus nrkRotateImageu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, nrkRotateDegree degree)
{
    // Only the source stride is filled in here, because the source row is known without the angle.
    // The result stride keeps the caller's value, possibly 0, until dstRow has been worked out.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_FRAME(RotateImageu8, NORLAK_EBADPARAM);
    // Subtracting 1 as an unsigned number folds both ends of the range into one comparison: 1, 2
    // and 3 become 0, 1 and 2 and pass, while 0 wraps to 4294967295 and is refused like anything
    // above 3. After this line the choice below can treat each value other than NORLAK_ROTATE_180
    // as a quarter turn.
    NRK_CHECK(src && dst && srcWidth && srcHeight && static_cast<uint32_t>(degree) - 1u <= 2u &&
              srcStride >= srcWidth);
    // A half turn keeps the shape and a quarter turn swaps it. For 640x480 the result has 480 rows
    // of 640 bytes at 180 degrees and 640 rows of 480 bytes otherwise.
    const uint32_t dstRow = degree == NORLAK_ROTATE_180 ? srcWidth : srcHeight;
    const uint32_t dstRows = degree == NORLAK_ROTATE_180 ? srcHeight : srcWidth;
    NRK_STRIDE(dstStride, dstRow);
    // This bound stands apart from the first check because it needs dstRow. It also has to precede
    // the overlap test, whose span is meaningful only if a row fits in its stride.
    NRK_CHECK(dstStride >= dstRow);
    // The two spans have different shapes after a quarter turn, so each gets its own rows, stride
    // and row length. For a packed 640x480 source both come to 307200 bytes: 479 * 640 + 640 and
    // 639 * 480 + 480. With padded strides they differ, and taking one span for both would
    // misjudge the overlap.
    NRK_CHECK(inPlaceOrApart(src, byteSpan(srcHeight, srcStride, srcWidth), dst, byteSpan(dstRows, dstStride, dstRow)));
    NRK_CALL(RotateImageu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, degree);
}

// Handles pixels of two interleaved bytes. It follows the steps of nrkRotateImageu8, with sizes in
// pixels and row lengths of twice as many bytes.
nrkStatus nrkRotateImageInterleavedu8(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                      uint8_t* dst, uint32_t dstStride, nrkRotateDegree degree)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_FRAME(RotateImageInterleavedu8, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 &&
                                   static_cast<uint32_t>(degree) - 1u <= 2u);
    // Counts pixels and not bytes, unlike dstRow in nrkRotateImageu8, so each use below has to
    // apply the factor 2 itself.
    const uint32_t dstPixels = degree == NORLAK_ROTATE_180 ? srcWidth : srcHeight;
    const uint32_t dstRows = degree == NORLAK_ROTATE_180 ? srcHeight : srcWidth;
    // The default is a 32-bit product and can wrap: 2147483649 pixels would give a stride of 2.
    // The next line compares against the 64-bit product and refuses it.
    NRK_STRIDE(dstStride, dstPixels * 2);
    NRK_CHECK(dstStride >= wide(dstPixels) * 2);
    // Both row lengths are in bytes and formed in 64 bits. For a packed 640x480 source and a
    // quarter turn, the source span is 479 * 1280 + 1280 and the result span 639 * 960 + 960, both
    // 614400 bytes.
    NRK_CHECK(inPlaceOrApart(src, byteSpan(srcHeight, srcStride, wide(srcWidth) * 2), dst,
                             byteSpan(dstRows, dstStride, wide(dstPixels) * 2)));
    NRK_CALL(RotateImageInterleavedu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, degree);
}
