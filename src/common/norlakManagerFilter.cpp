// Entry points: smoothing, correlation and morphology, and the frequency
// transforms (wavelets, 8x8 cosine transforms, Fourier transforms).
//
// Every filter below writes a full row of the destination per source row, so
// a destination stride shorter than that row would let consecutive rows
// overwrite each other and the last one run past the caller's buffer: the
// checks ask for at least the packed row length, not just a non-zero stride.
#include "common/norlakEntry.h"

#include <algorithm>

namespace {

using nrk::entry::mul32;
using nrk::entry::notMultiple;
using nrk::entry::odd;
using nrk::entry::whole;

// Border types are compared as unsigned so that a negative value is refused.
inline bool borderUpTo(nrkBorderType type, uint32_t last) { return static_cast<uint32_t>(type) <= last; }

// The separable 16-bit correlations count bytes (two per element) against the
// 25344-byte bound: the element count is compared with half of it.
inline bool corrSepSmall(uint32_t w, uint32_t h) { return w * h <= 12672u; }

// First versions of the fixed-size separable correlations: too small for the
// kernel, not a multiple of 4 wide, or too small an area.
inline bool corrSepDspV1(uint32_t taps, uint32_t w, uint32_t h)
{
    // True means the DSP is ruled out. The area limit is counted in elements: for 9 taps a 160x79
    // image has 12640, which is not above 12672 and keeps the DSP away, while 160x80 has 12800 and
    // passes. The w and h tests against the tap count come on top of that, since a long thin image
    // can have a large area and still be thinner than the kernel.
    return w < taps || h < taps || notMultiple(4, w) || corrSepSmall(w, h);
}
// The first versions have no stride argument, so the width stands in for it: a multiple of 8
// elements makes the packed 16-bit row a multiple of 16 bytes. The kernel and the scratch buffer
// must meet the same 16-byte alignment as the two images, because one misaligned pointer is enough
// to rule the GPU out.
inline bool corrSepGpuV1(uint32_t w, const void* knl, const void* src, const void* tmp, const void* dst)
{
    return notMultiple(8, w) || notMultiple(16, knl, src, tmp, dst);
}
// Here the stride is in bytes and takes the place of the width test. For packed rows the two
// versions agree: w = 12 is a multiple of 4, and its stride of 24 is a multiple of 8. With padded
// rows the width itself may be any value that is at least the tap count.
inline bool corrSepDspV2(uint32_t taps, uint32_t w, uint32_t h, uint32_t srcStride)
{
    return w < taps || h < taps || notMultiple(8, srcStride) || corrSepSmall(w, h);
}
// Looser than the first version for packed rows: w = 12 fails the multiple-of-8 width test there,
// but its stride of 24 bytes passes here. The destination stride is not a parameter, so it has no
// influence on this choice.
inline bool corrSepGpuV2(uint32_t srcStride, const void* knl, const void* src, const void* tmp, const void* dst)
{
    return notMultiple(8, srcStride) || notMultiple(16, knl, src, tmp, dst);
}

// GPU rule of the wavelet and cosine transforms. The strides are those passed
// (zero means packed to the member), so a zero stride never falls back.
inline bool gpuRuleT(const void* src, const void* dst, uint32_t srcWidth, uint32_t srcStride, uint32_t dstStride)
{
    // Zero is a multiple of 8, which is how a packed request gets through, whereas a stride of 100
    // (12 * 8 + 4) falls back. The source stride is looked at only when there is a width; the
    // destination stride is looked at regardless. A new transform that passes other strides than
    // the caller's would change this result.
    return notMultiple(16, src, dst) || (srcWidth != 0 && notMultiple(8, srcStride)) || notMultiple(8, dstStride);
}

// Subtracting one flips the lowest set bit and those below it, so the AND is zero when there was a
// single set bit: 64 & 63 is 0, but 96 & 95 is 64. Zero needs its own test, because 0 & 0xFFFFFFFF
// is also 0 and would pass as a power of two.
inline bool powerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The fixed-point Fourier core has twiddle tables for at most this many
// points per direction; a longer transform would index past them.
constexpr uint32_t kMaxFftPoints = 4096;

// Packed row length of an int-sized image in bytes, in 32-bit wrapping
// arithmetic like every other stride default.
inline int packedStride(int width, uint32_t bytesPerPixel)
{
    // Multiplying as unsigned avoids signed overflow, which is undefined. A width of 640 at 2
    // bytes gives 1280; a width of 1 << 30 at 4 bytes wraps to 0. The wrapped value does no harm
    // as long as callers compare the stride with the row length in 64 bits afterwards, as both
    // signed Gaussian entries do.
    return static_cast<int>(static_cast<uint32_t>(width) * bytesPerPixel);
}

} // namespace

// ---------------------------------------------------------------------------
// Median filters

void nrkFilterMedian3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    // The form without strides has no member of its own: frame and call both name the _v2 member,
    // and the width is passed for both strides. A change to that member therefore reaches callers
    // of both entry points.
    NRK_FRAME(FilterMedian3x3u8_v2);
    // The bound is inclusive: 176x144 is exactly 25344 and stays off the DSP, while 184x144 gives
    // 26496 and qualifies if both pointers are multiples of 8. As rows are packed, the
    // multiple-of-8 width also covers the strides.
    NRK_RULE_DSPX(width * height <= 25344 || height < 4 || notMultiple(8, width) || notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    NRK_CHECK(src && dst && width && height);
    NRK_CALL(FilterMedian3x3u8_v2, src, width, height, width, dst, width);
}

// Same member as the packed form, with the row lengths chosen by the caller. The two rules are
// looser or tighter than above only where padding makes the stride differ from the width.
void nrkFilterMedian3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    // The defaults are settled before anything else because the rules, the check and the call
    // below all read the strides. With one byte per pixel the packed row is simply the width.
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterMedian3x3u8_v2);
    // The area is taken from the stride, so padding counts: 168x144 pixels are 24192, but with a
    // stride of 184 the product is 26496 and the DSP qualifies. Several Gaussian entries below
    // multiply by the width instead, so the two forms are not interchangeable.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 4 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    // The rule is stated ahead of the check, so it cannot rely on the strides having been compared
    // with the width yet and makes that comparison itself.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(FilterMedian3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// This version differs from _v2 in that it reports a status and lets the caller choose the border.
// It states no DSP or GPU rule of its own.
nrkStatus nrkFilterMedian3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                  nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    // Entries that return nrkStatus hand NORLAK_EBADPARAM to their frame. The void entries have no
    // such argument and nothing to return, so their callers cannot learn of a refusal from the
    // call itself.
    NRK_FRAME(FilterMedian3x3u8_v3, NORLAK_EBADPARAM);
    // The last accepted border type is part of each filter's contract: REPLICATE here,
    // ZERO_PADDING or REFLECT_V2 for some filters further down. Raising it needs a member that
    // handles the added types. The border value is passed on for every type without a test.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REPLICATE));
    NRK_CALL(FilterMedian3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// No stride default is applied here: a stride of zero is smaller than any non-empty row and is
// refused. Strides are in bytes, so an image 640 elements wide needs at least 1280. The
// destination has the same element type and therefore the same minimum.
nrkStatus nrkFilterMedianMxNs16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint32_t M, uint32_t N, int16_t* __restrict dst,
                                uint32_t dstStride)
{
    NRK_FRAME(FilterMedianMxNs16, NORLAK_EBADPARAM);
    // M and N must be odd and at least 3, so that the window has a centre element. The product
    // srcWidth * 2 is 32-bit: a width of 0x80000000 would wrap it to 0 and any stride would look
    // long enough, which is why the width is also named to the wide form of the check.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 2 &&
                                   dstStride >= srcWidth * 2 && odd(M) && M > 2 && odd(N) && N > 2);
    NRK_CHECK(whole(src, srcStride) && whole(dst, dstStride));
    NRK_CALL(FilterMedianMxNs16, src, srcWidth, srcHeight, srcStride, M, N, dst, dstStride);
}

// ---------------------------------------------------------------------------
// Gaussian filters

void nrkFilterGaussian3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst,
                            int32_t border)
{
    // One unsigned comparison covers the widths 2 to 6: 2 gives 0, 6 gives 4, and 7 gives 5, which
    // is no longer below 5. Widths 0 and 1 wrap to values near 2^32 and are not caught by this
    // test; zero is left to the check below.
    NRK_PRECHECK_FAILS(width - 2u < 5u);
    NRK_FRAME(FilterGaussian3x3u8_v2);
    // No area bound applies to this packed form, unlike its _v2 counterpart, so small images can
    // qualify for the DSP here. The width test doubles as the stride test.
    NRK_RULE_DSP(notMultiple(4, src, dst) || notMultiple(4, width));
    NRK_RULE_GPU(odd(width, height));
    NRK_CHECK(src && dst && width && height);
    NRK_CALL(FilterGaussian3x3u8_v2, src, width, height, width, dst, width, border);
}

// Shares its member with the packed form above but not its limits: the DSP rule gains an area
// bound and the check asks for both sides to be larger than 1.
void nrkFilterGaussian3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, int32_t border)
{
    // Same range test as in the packed form. It reads nothing but the width, so it can stand ahead
    // of the stride defaults.
    NRK_PRECHECK_FAILS(srcWidth - 2u < 5u);
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian3x3u8_v2);
    // The area uses the width and not the stride: 168x150 is 25200 and stays off the DSP however
    // much padding the rows have. The explicit minimum of 4 by 3 is needed because a large product
    // can still come from a very thin image.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(4, src, dst) || notMultiple(4, srcStride, dstStride) ||
                  srcWidth < 4 || srcHeight < 3);
    // Parity of the two sides is the whole GPU condition here; neither alignment nor strides take
    // part, in contrast to the median above.
    NRK_RULE_GPU(odd(srcWidth, srcHeight));
    NRK_CHECK(src && dst && (srcWidth > 1) && (srcHeight > 1) && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(FilterGaussian3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, border);
}

// Takes a border type and value where the earlier forms took a single border number. Any non-empty
// image is accepted, down to one pixel.
nrkStatus nrkFilterGaussian3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                    nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian3x3u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REPLICATE));
    NRK_CALL(FilterGaussian3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// Compared with _v3 this trades one limit for another: sides must be at least 3, the window size,
// and border types are accepted up to ZERO_PADDING instead of REPLICATE. The choice of version
// therefore matters to callers with tiny images.
nrkStatus nrkFilterGaussian3x3u8_v4(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                    nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian3x3u8_v4, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 2 && srcHeight > 2 && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_ZERO_PADDING));
    NRK_CALL(FilterGaussian3x3u8_v4, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

void nrkFilterGaussian5x5u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst,
                            int32_t border)
{
    NRK_FRAME(FilterGaussian5x5u8_v2);
    // The pointers must be multiples of 16 for the DSP, and it is the GPU rule that ignores
    // alignment: the reverse of the 11x11 filter, where the GPU is the stricter one. Copying a
    // rule from one size to another would change where images run.
    NRK_RULE_DSP(notMultiple(16, src, dst) || notMultiple(8, width));
    NRK_RULE_GPU(notMultiple(4, width) || odd(height));
    // The sides must be at least 5 so that one full window fits. The separate non-zero tests add
    // nothing to that and can be read as covered by it.
    NRK_CHECK(src && dst && width && height && height > 4 && width > 4);
    NRK_CALL(FilterGaussian5x5u8_v2, src, width, height, width, dst, width, border);
}

// With strides of its own this form moves the DSP's multiple-of-8 condition from the width to both
// strides: a 100-pixel row in a 104-byte stride qualifies here, while a packed 100-pixel image
// does not.
void nrkFilterGaussian5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, int32_t border)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian5x5u8_v2);
    // Besides alignment, strides shorter than the width rule the DSP out at this point, ahead of
    // the check that refuses them altogether.
    NRK_RULE_DSP(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_RULE_GPU(notMultiple(4, srcWidth) || odd(srcHeight));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && srcHeight > 4 && srcWidth > 4);
    NRK_CALL(FilterGaussian5x5u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, border);
}

// The border type is checked against ZERO_PADDING, and the minimum side of 5 is kept. No DSP or
// GPU rule is stated in this version.
nrkStatus nrkFilterGaussian5x5u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                    nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian5x5u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_ZERO_PADDING));
    NRK_CALL(FilterGaussian5x5u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

void nrkFilterGaussian11x11u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst,
                              int32_t blurBorder)
{
    NRK_FRAME(FilterGaussian11x11u8_v2);
    // A 180x144 image has an area of 25920 and a width that is a multiple of 4, so it meets the
    // DSP's size conditions but not the GPU's, as 180 is not a multiple of 8. At 176x144 the case
    // is turned round: the GPU width condition holds and the DSP area bound does not.
    NRK_RULE_DSPX(width * height <= 25344 || height < 11 || notMultiple(4, width) || notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // One full window needs 11 rows and 11 columns. The DSP rule above tests the height alone; the
    // width minimum is enforced here.
    NRK_CHECK(src && dst && width && height && height > 10 && width > 10);
    NRK_CALL(FilterGaussian11x11u8_v2, src, width, height, width, dst, width, blurBorder);
}

// The minimum of 11 per side is the same as in the packed form. Width and both strides must each
// be a multiple of 4 for the DSP, while the GPU looks at the strides and leaves the width free.
void nrkFilterGaussian11x11u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, int32_t blurBorder)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterGaussian11x11u8_v2);
    // Stride times height, so padding bytes help an image over the bound, as in the median and the
    // 3x3 morphology _v2 forms.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 11 || notMultiple(4, srcWidth, srcStride, dstStride) ||
                  notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && srcHeight > 10 && srcWidth > 10);
    NRK_CALL(FilterGaussian11x11u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, blurBorder);
}

void nrkFilterGaussian5x5s16(const int16_t* __restrict src, uint32_t width, uint32_t height, int16_t* __restrict dst,
                             int32_t border)
{
    NRK_FRAME(FilterGaussian5x5s16_v2);
    // The area is counted in elements although each takes two bytes: 160x100 is 32000 bytes but
    // 16000 elements, so it stays off the DSP. The correlations further down halve the bound for
    // the same element size. The source needs 8-byte alignment and the destination only 4.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src) || notMultiple(4, dst) || notMultiple(8, width));
    NRK_RULE_GPU(notMultiple(16, src, dst));
    // Two rows are enough here and the width need only be non-zero; the _v3 form is the one that
    // insists on a full 5x5 window.
    NRK_CHECK(src && dst && width && height && height > 1);
    // The member takes strides in bytes, so the packed row of 16-bit elements is twice the width:
    // 640 elements become 1280. Passing the bare width would make rows overlap.
    NRK_CALL(FilterGaussian5x5s16_v2, src, width, height, width * 2, dst, width * 2, border);
}

void nrkFilterGaussian5x5s16_v2(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride, int32_t border)
{
    NRK_STRIDE(srcStride, srcWidth * 2);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(FilterGaussian5x5s16_v2);
    // The requirements are deliberately uneven between the two images: width and source stride
    // must be multiples of 8, the destination stride only of 4, matching the weaker alignment
    // asked of the destination pointer.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src) || notMultiple(4, dst) ||
                  notMultiple(8, srcWidth, srcStride) || notMultiple(4, dstStride));
    // Tighter than the packed form, which tests the pointers alone. Six packed elements make a
    // 12-byte stride, which falls back here but not there.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*sizeof(int16_t)) && (dstStride >= srcWidth*sizeof(int16_t)) && srcHeight > 1);
    NRK_CALL(FilterGaussian5x5s16_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, border);
}

// Sizes and strides are signed in this version. The check widens them to 64 bits before
// multiplying: with a width of 1 << 30 the row is 2147483648 bytes, more than any int stride can
// hold, so the call is refused rather than compared with an overflowed product. The border value
// is an int16_t but must lie in 0 to 255.
nrkStatus nrkFilterGaussian5x5s16_v3(const int16_t* __restrict src, int srcWidth, int srcHeight, int srcStride,
                                     int16_t* __restrict dst, int dstStride, nrkBorderType borderType,
                                     int16_t borderValue)
{
    // The defaults are computed before the width is known to be positive. That is harmless because
    // the check below asks for a width above 4 before it accepts any stride.
    NRK_STRIDE(srcStride, packedStride(srcWidth, 2));
    NRK_STRIDE(dstStride, packedStride(srcWidth, 2));
    NRK_FRAME(FilterGaussian5x5s16_v3, NORLAK_EBADPARAM);
    // Strides are signed here: a negative one is shorter than any row.
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && int64_t{srcStride} >= int64_t{srcWidth} * 2 &&
              int64_t{dstStride} >= int64_t{srcWidth} * 2 && borderValue >= 0 && borderValue <= 255 &&
              borderUpTo(borderType, NORLAK_BORDER_ZERO_PADDING));
    NRK_CALL(FilterGaussian5x5s16_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

void nrkFilterGaussian5x5s32(const int32_t* __restrict src, uint32_t width, uint32_t height, int32_t* __restrict dst,
                             int32_t border)
{
    NRK_FRAME(FilterGaussian5x5s32_v2);
    // Elements are four bytes, yet the bound is again compared with the number of elements:
    // 160x150 is 24000 and stays off the DSP, though it occupies 96000 bytes.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src, dst) || notMultiple(8, width));
    // The packed form asks for a width that is a multiple of 8, while _v2 asks for strides that
    // are multiples of 8 bytes, just two elements. A packed width of 10 falls back here; its
    // 40-byte stride passes there.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    NRK_CHECK(src && dst && width && height && width > 4 && height > 4);
    NRK_CALL(FilterGaussian5x5s32_v2, src, width, height, width * 4, dst, width * 4, border);
}

// Both sides must be at least 5, as in the packed form. The strides are in bytes with four per
// element, so a width of 640 defaults to 2560.
void nrkFilterGaussian5x5s32_v2(const int32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, int32_t* __restrict dst, uint32_t dstStride, int32_t border)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(FilterGaussian5x5s32_v2);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, src, dst) ||
                  notMultiple(8, srcWidth, srcStride, dstStride));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride));
    // Both widths and strides meet here in different units, elements against bytes, hence the
    // factor sizeof(int32_t) on the width alone.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*sizeof(int32_t)) && (dstStride >= srcWidth*sizeof(int32_t)) && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(FilterGaussian5x5s32_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, border);
}

// The border value is a full int32_t but is limited to 0 to 255. One unsigned comparison does
// this: -1 becomes 4294967295 and is refused together with the values that are too large. Strides
// are compared in 64 bits, as in the 16-bit _v3, so a negative one fails.
nrkStatus nrkFilterGaussian5x5s32_v3(const int32_t* __restrict src, int srcWidth, int srcHeight, int srcStride,
                                     int32_t* __restrict dst, int dstStride, nrkBorderType borderType,
                                     int32_t borderValue)
{
    NRK_STRIDE(srcStride, packedStride(srcWidth, 4));
    NRK_STRIDE(dstStride, packedStride(srcWidth, 4));
    NRK_FRAME(FilterGaussian5x5s32_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && int64_t{srcStride} >= int64_t{srcWidth} * 4 &&
              int64_t{dstStride} >= int64_t{srcWidth} * 4 && static_cast<uint32_t>(borderValue) <= 255 &&
              borderUpTo(borderType, NORLAK_BORDER_ZERO_PADDING));
    NRK_CALL(FilterGaussian5x5s32_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// ---------------------------------------------------------------------------
// Box filters

void nrkBoxFilter3x3u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       uint8_t* __restrict dst, uint32_t dstStride)
{
    // The first three box filters apply no stride default. A caller must state the packed stride
    // explicitly: zero fails the check, where the later 3x3 versions accept it as a request for
    // packed rows.
    NRK_FRAME(BoxFilter3x3u8);
    // There is no area bound, so images well under 176x144 can qualify. What counts instead is a
    // minimum width of 24, three steps of 8, and the alignment, which is weaker for the source (4)
    // than for the destination (8).
    NRK_RULE_DSPX(notMultiple(8, srcWidth, srcStride, dstStride) || srcWidth < 24 || srcHeight < 3 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    // The tests for a non-zero stride are implied by the comparison with a non-zero width. The
    // sides must be at least 3, so that one window fits.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth ) && ( dstStride >=srcWidth ) && srcWidth > 2 && srcHeight > 2);
    NRK_CALL(BoxFilter3x3u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkBoxFilter5x5u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                       uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(BoxFilter5x5u8);
    // The granularity is 4 here against 8 for the 3x3 filter, and the minimum width 12 against 24.
    // A 100-pixel-wide image with packed rows therefore qualifies for this size but not for the
    // smaller window.
    NRK_RULE_DSPX(notMultiple(4, srcWidth, srcStride, dstStride) || srcWidth < 12 || srcHeight < 5 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(BoxFilter5x5u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkBoxFilter11x11u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(BoxFilter11x11u8);
    // Same granularity as the 5x5 filter, but the width must reach 16 and the height 11 to go with
    // the larger window. The check below sets its own lower limit of 11 for both sides, so widths
    // 11 to 15 are valid and merely stay off the DSP.
    NRK_RULE_DSPX(notMultiple(4, srcWidth, srcStride, dstStride) || srcWidth < 16 || srcHeight < 11 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth) && ( dstStride >=srcWidth) && srcWidth > 10 && srcHeight > 10);
    NRK_CALL(BoxFilter11x11u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Adds the border choice and the stride defaults, and drops the minimum size: any non-empty image
// is accepted. No DSP or GPU rule is stated any more.
nrkStatus nrkBoxFilter3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                               nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BoxFilter3x3u8_v2, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REPLICATE));
    NRK_CALL(BoxFilter3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// The minimum side of 3 returns in this version, and border types are accepted up to REFLECT_V2.
// The normalize flag is passed through as it is.
nrkStatus nrkBoxFilter3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, bool normalize,
                               nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BoxFilter3x3u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 2 && srcHeight > 2 && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REFLECT_V2));
    NRK_CALL(BoxFilter3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, normalize, borderType,
             borderValue);
}

// Unlike the 3x3 _v2 and _v3 forms, this one leaves the strides as given, so zero is refused. It
// keeps the DSP and GPU rules of the plain 5x5 filter; if those limits change, both places have to
// follow.
nrkStatus nrkBoxFilter5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride, bool normalize,
                               nrkBorderType borderType, uint8_t borderValue)
{
    NRK_FRAME(BoxFilter5x5u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(notMultiple(4, srcWidth, srcStride, dstStride) || srcWidth < 12 || srcHeight < 5 ||
                  notMultiple(4, src) || notMultiple(8, dst));
    NRK_RULE_GPU(odd(srcWidth));
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REFLECT_V2));
    NRK_CALL(BoxFilter5x5u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, normalize, borderType,
             borderValue);
}

// The image pointers carry no __restrict, since filtering in place is allowed. Strides are in
// bytes, four per element.
void nrkBoxFilterNxNf32(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t N,
                        float32_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(BoxFilterNxNf32);
    // The area is counted in bytes (four per element) against 25344.
    NRK_RULE_DSPX(notMultiple(8, src, srcStride) || srcWidth * srcHeight <= 6336);
    // In place, the strides must be equal. With 64 bytes for the source and 128 for the
    // destination, output row 1 would land on input row 2 before that row had been read. N must
    // exceed 1 but is neither required to be odd nor compared with the image sides, which have
    // their own minimum of 5.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (N > 1) && ((src == dst && srcStride == dstStride) || (src != dst)) && (srcStride >=srcWidth*4) && (dstStride >=srcWidth*4) && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(BoxFilterNxNf32, src, srcWidth, srcHeight, srcStride, N, dst, dstStride);
}

// ---------------------------------------------------------------------------
// Bilateral filters

void nrkBilateralFilter5x5u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter5x5u8);
    // Area is the whole DSP condition for the three fixed-size bilateral filters: pointers and
    // strides are not examined. It is taken from the width, so padding does not lift an image over
    // the bound.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // The minimum side follows the window: more than 4 here, more than 6 and more than 8 for the
    // two larger sizes, so that one full window fits in both directions.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 4 && srcHeight > 4);
    NRK_CALL(BilateralFilter5x5u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Differs from the 5x5 filter in the member and in the smallest image, which is 7x7. A 6x100 image
// is valid for the 5x5 filter and refused here.
void nrkBilateralFilter7x7u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter7x7u8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 6 && srcHeight > 6);
    NRK_CALL(BilateralFilter7x7u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The smallest image is 9x9. The area bound for the DSP does not grow with the window.
void nrkBilateralFilter9x9u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter9x9u8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 8 && srcHeight > 8);
    NRK_CALL(BilateralFilter9x9u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Sigmas must be positive; a NaN compares false and is refused with them.
nrkStatus nrkBilateralFilter5x5u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter5x5u8_v2, NORLAK_EBADPARAM);
    // Writing the sigma tests as "greater than zero" matters: turned round into a refusal of "less
    // than or equal to zero", the same test would let a NaN through. Infinity does pass.
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter5x5u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace);
}

// Same contract as the 5x5 _v2 form with a minimum side of 7. Both sigmas go to the member as
// floats without an upper limit.
nrkStatus nrkBilateralFilter7x7u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter7x7u8_v2, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 6 && srcHeight > 6 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter7x7u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace);
}

// Same contract again with a minimum side of 9. The _v2 and _v3 bilateral entries state no area
// rule, unlike the void versions.
nrkStatus nrkBilateralFilter9x9u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter9x9u8_v2, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 8 && srcHeight > 8 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter9x9u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace);
}

// Adds blurBorder to the _v2 arguments. It is passed on unchecked, so any integer reaches the
// member; the other limits are those of _v2.
nrkStatus nrkBilateralFilter5x5u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace, int blurBorder)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter5x5u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 4 && srcHeight > 4 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter5x5u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace,
             blurBorder);
}

// The blurBorder variant of the 7x7 filter. It names its own _v3 member and does not go through
// _v2, so a change to one has to be considered for the other.
nrkStatus nrkBilateralFilter7x7u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace, int blurBorder)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter7x7u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 6 && srcHeight > 6 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter7x7u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace,
             blurBorder);
}

// The blurBorder variant of the 9x9 filter, with the minimum side of 9 and the positive sigmas of
// _v2.
nrkStatus nrkBilateralFilter9x9u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                     float32_t sigmaColor, float32_t sigmaSpace, int blurBorder)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilter9x9u8_v3, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth > 8 && srcHeight > 8 && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilter9x9u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace,
             blurBorder);
}

// No window size is involved in the arguments, and accordingly no minimum side is asked: a single
// row or column is accepted, where the fixed windows above refuse it. The sigma conditions are the
// same.
nrkStatus nrkBilateralFilterRecursiveu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                        float32_t sigmaColor, float32_t sigmaSpace)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(BilateralFilterRecursiveu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              sigmaColor > 0 && sigmaSpace > 0);
    NRK_CALL(BilateralFilterRecursiveu8, src, srcWidth, srcHeight, srcStride, dst, dstStride, sigmaColor, sigmaSpace);
}

// ---------------------------------------------------------------------------
// Dilation and erosion

void nrkFilterDilate3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    NRK_FRAME(FilterDilate3x3u8_v2);
    NRK_RULE_DSPX(width * height <= 25344 || height < 3 || notMultiple(8, width) || notMultiple(8, src, dst));
    // Dilation asks the GPU path for even sides, erosion for 16-byte pointers and a multiple of 8.
    // The two filters are otherwise twins, so this difference is easy to lose when editing both.
    NRK_RULE_GPU(odd(width, height));
    NRK_CHECK(src && width && height && dst);
    NRK_CALL(FilterDilate3x3u8_v2, src, width, height, width, dst, width);
}

// The packed and the strided form lead to the same member. Where strides are given, the DSP rule
// wants them to be multiples of 8 in addition to the width.
void nrkFilterDilate3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterDilate3x3u8_v2);
    // The area includes padding: 160 pixels in a 192-byte stride over 140 rows count as 26880 and
    // qualify, although the pixels alone are 22400.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 3 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    NRK_RULE_GPU(odd(srcWidth, srcHeight));
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth));
    NRK_CALL(FilterDilate3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Keeps the DSP rule of _v2 while adding the border arguments, but states no GPU rule. Most other
// entries with a border type have neither.
nrkStatus nrkFilterDilate3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                  nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterDilate3x3u8_v3, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 3 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REPLICATE));
    NRK_CALL(FilterDilate3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// N passes unchecked: every N gives a window of side 2 * (N >> 1) + 1.
nrkStatus nrkFilterDilateNxNu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                               uint32_t srcStride, uint32_t N, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterDilateNxNu8, NORLAK_EBADPARAM);
    // For the window formula above, N = 4 and N = 5 both give a side of 5, and N = 0 or 1 gives a
    // single pixel. That is why neither zero nor an even N has to be refused here.
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(FilterDilateNxNu8, src, srcWidth, srcHeight, srcStride, N, dst, dstStride);
}

void nrkFilterErode3x3u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    NRK_FRAME(FilterErode3x3u8_v2);
    NRK_RULE_DSPX(width * height <= 25344 || height < 3 || notMultiple(8, width) || notMultiple(8, src, dst));
    // For packed rows the width serves as the stride, so its multiple-of-8 condition is the same
    // one the strided form puts on both strides.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    NRK_CHECK(src && width && height && dst);
    NRK_CALL(FilterErode3x3u8_v2, src, width, height, width, dst, width);
}

// Shares the DSP conditions of the strided dilation. The GPU conditions are those of the strided
// median: aligned pointers, strides in multiples of 8, and no stride shorter than the width.
void nrkFilterErode3x3u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterErode3x3u8_v2);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 3 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK(src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth));
    NRK_CALL(FilterErode3x3u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Mirror of the dilation _v3: same DSP rule, no GPU rule, border types up to REPLICATE.
nrkStatus nrkFilterErode3x3u8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                 nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterErode3x3u8_v3, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || srcHeight < 3 || notMultiple(8, srcWidth, srcStride, dstStride) ||
                  notMultiple(8, src, dst));
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth &&
              borderUpTo(borderType, NORLAK_BORDER_REPLICATE));
    NRK_CALL(FilterErode3x3u8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

// As with dilation, N reaches the member without a test, and the image may be smaller than the
// window.
nrkStatus nrkFilterErodeNxNu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint32_t N, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterErodeNxNu8, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth && srcHeight && srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(FilterErodeNxNu8, src, srcWidth, srcHeight, srcStride, N, dst, dstStride);
}

// ---------------------------------------------------------------------------
// Correlation

void nrkFilterCorr3x3s8(const int8_t* __restrict kernel, const uint8_t* __restrict src, uint32_t w, uint32_t h,
                        uint8_t* __restrict dst)
{
    NRK_FRAME(FilterCorr3x3s8_v2);
    // The packed width must be a multiple of 4 and the area above 25344. Destination and kernel
    // alignment do not enter the DSP decision.
    NRK_RULE_DSPX(notMultiple(4, src) || notMultiple(4, w) || w < 4 || w * h <= 25344);
    NRK_RULE_GPU(notMultiple(16, src, dst) || odd(w, h));
    NRK_CHECK(kernel && src && dst && w && h);
    NRK_CALL(FilterCorr3x3s8_v2, kernel, src, w, h, w, dst, w);
}

// The kernel is required along with both images. The image may be any non-empty size; the minimum
// width of 4 belongs to the DSP rule alone.
void nrkFilterCorr3x3s8_v2(const int8_t* __restrict kernel, const uint8_t* __restrict src, uint32_t srcWidth,
                           uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterCorr3x3s8_v2);
    // With a separate stride the width only has to be even: 170 pixels in a 172-byte stride over
    // 150 rows give 25500 and qualify, while the packed form would refuse 170 to the DSP because
    // it is not a multiple of 4.
    NRK_RULE_DSPX(notMultiple(4, src, srcStride) || odd(srcWidth) || srcWidth < 4 || srcWidth * srcHeight <= 25344);
    // The parity test of the packed form is gone; strides in multiples of 8 that cover the width
    // take its place.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcStride, dstStride) || srcStride < srcWidth ||
                 dstStride < srcWidth);
    NRK_CHECK(kernel && src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth));
    NRK_CALL(FilterCorr3x3s8_v2, kernel, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The five fixed sizes differ only in the kernel size: one definition each
// for the first versions (packed strides) and the _v2 forms.
#define NRK_CORR_SEP_ENTRIES(n) \
    void nrkFilterCorrSep##n##x##n##s16(const int16_t* __restrict knl, const int16_t* src, uint32_t w, uint32_t h, \
                                        int16_t* __restrict tmp, int16_t* dst) \
    { \
        NRK_PRECHECK_FAILS(w < 8); \
        NRK_FRAME(FilterCorrSep##n##x##n##s16_v3); \
        NRK_RULE_DSPX(corrSepDspV1(n, w, h)); \
        NRK_RULE_GPU(corrSepGpuV1(w, knl, src, tmp, dst)); \
        NRK_CHECK(knl && src && tmp && dst && w && h); \
        NRK_CALL(FilterCorrSep##n##x##n##s16_v3, knl, src, w, h, w * 2, tmp, dst, w * 2); \
    } \
\
    void nrkFilterCorrSep##n##x##n##s16_v2(const int16_t* __restrict kernel, const int16_t* srcImg, uint32_t w, \
                                           uint32_t h, uint32_t srcStride, int16_t* __restrict tmpImg, \
                                           int16_t* dstImg, uint32_t dstStride) \
    { \
        NRK_PRECHECK_FAILS(w < 8); \
        NRK_STRIDE(srcStride, w * 2); \
        NRK_STRIDE(dstStride, w * 2); \
        NRK_FRAME(FilterCorrSep##n##x##n##s16_v3); \
        NRK_RULE_DSPX(corrSepDspV2(n, w, h, srcStride)); \
        NRK_RULE_GPU(corrSepGpuV2(srcStride, kernel, srcImg, tmpImg, dstImg)); \
        NRK_CHECK_WIDE((w), kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= w*sizeof(int16_t))); \
        NRK_CALL(FilterCorrSep##n##x##n##s16_v3, kernel, srcImg, w, h, srcStride, tmpImg, dstImg, dstStride); \
    }

// Each use defines two functions. For 9 these are nrkFilterCorrSep9x9s16 and its _v2, both calling
// the member FilterCorrSep9x9s16_v3, the first with w * 2 as both byte strides. Kernel and scratch
// buffer are __restrict while the images are not, so the scratch must not overlap either image.
// Widths below 8 are stopped ahead of the frame; an image smaller than the kernel is not refused,
// it only rules the DSP out.
NRK_CORR_SEP_ENTRIES(9)
NRK_CORR_SEP_ENTRIES(11)
NRK_CORR_SEP_ENTRIES(13)
NRK_CORR_SEP_ENTRIES(15)
NRK_CORR_SEP_ENTRIES(17)
#undef NRK_CORR_SEP_ENTRIES

void nrkFilterCorrSepNxNs16(const int16_t* __restrict kernel, int32_t knlSize, const int16_t* srcImg, uint32_t w,
                            uint32_t h, uint32_t srcStride, int16_t* __restrict tmpImg, int16_t* dstImg,
                            uint32_t dstStride)
{
    // Being unsigned, this covers zero as well. It comes ahead of the stride defaults and the
    // frame, so it applies before a kernel size or pointer is looked at.
    NRK_PRECHECK_FAILS(w < 8);
    NRK_STRIDE(srcStride, w * 2);
    NRK_STRIDE(dstStride, w * 2);
    NRK_FRAME(FilterCorrSepNxNs16);
    // The kernel size is compared with the image sides as signed values.
    const int32_t side = std::min(static_cast<int32_t>(w), static_cast<int32_t>(h));
    // The DSP takes odd kernel sizes from 7 up to the shorter image side: on a 100x200 image 99 is
    // still possible and 101 is not. A width or height above the int range turns negative in side,
    // so that any positive size exceeds it and the DSP is ruled out. The area bound is the one of
    // the fixed sizes.
    NRK_RULE_DSPX(knlSize > side || notMultiple(8, srcStride) || knlSize < 7 || (knlSize & 1) == 0 ||
                  corrSepSmall(w, h));
    // Unlike the fixed sizes, the stride is not part of the GPU condition; the alignment of the
    // four buffers is enough.
    NRK_RULE_GPU(notMultiple(16, kernel, srcImg, tmpImg, dstImg));
    // A negative size, which the members return from with nothing written,
    // is refused here so that the call leaves a record.
    NRK_CHECK_WIDE((w), kernel && knlSize > 0 && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= w*sizeof(int16_t)));
    NRK_CALL(FilterCorrSepNxNs16, kernel, knlSize, srcImg, w, h, srcStride, tmpImg, dstImg, dstStride);
}

// The kernel must be strictly smaller than both sides: N = 5 on an image 5 pixels wide is refused,
// on 6 it is accepted. Output elements are floats, so the destination row is four times the source
// row.
nrkStatus nrkFilterCorrNxNu8f32(const float32_t* __restrict kernel, uint32_t N, const uint8_t* __restrict src,
                                uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* __restrict dst,
                                uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The two defaults differ because the element sizes do: a 640-pixel row takes 640 bytes in the
    // source and 2560 in the destination.
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(FilterCorrNxNu8f32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && kernel && srcWidth && srcHeight && N && N < srcWidth && N < srcHeight &&
                                   srcStride >= srcWidth && dstStride >= srcWidth * 4);
    NRK_CALL(FilterCorrNxNu8f32, kernel, N, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Integer counterpart with 16-bit output, hence two bytes per pixel in the destination stride. The
// shift is handed on without a range test; the member has to cope with any int8_t.
nrkStatus nrkFilterCorrNxNu8s16(const int8_t* __restrict kernel, uint32_t N, int8_t shift,
                                const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(FilterCorrNxNu8s16, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && kernel && srcWidth && srcHeight && N && N < srcWidth && N < srcHeight &&
                                   srcStride >= srcWidth && dstStride >= srcWidth * 2);
    NRK_CALL(FilterCorrNxNu8s16, kernel, N, shift, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkFilterCorrNxNu8(const int8_t* __restrict kernel, uint32_t N, int8_t shift, const uint8_t* __restrict src,
                             uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* __restrict dst,
                             uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterCorrNxNu8, NORLAK_EBADPARAM);
    // All strides here are one byte per pixel, so the widths are compared without a multiplication
    // and the plain check is enough. The limits on N are the same as for the wider outputs.
    NRK_CHECK(src && dst && kernel && srcWidth && srcHeight && N && N < srcWidth && N < srcHeight &&
              srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(FilterCorrNxNu8, kernel, N, shift, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// N is the horizontal kernel size (a shift table covers 1 to 32 taps), M the
// vertical one.
nrkStatus nrkFilterCorrSepMxNu8(const int8_t* kernelX, uint32_t N, const int8_t* kernelY, uint32_t M, int8_t shift,
                                const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                uint8_t* dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterCorrSepMxNu8, NORLAK_EBADPARAM);
    // Only the horizontal size has an upper limit, 32, from the table mentioned above; M just has
    // to be non-zero. Neither is compared with the image, unlike N in the square correlations, so
    // a kernel may be larger than the picture as far as this entry is concerned.
    NRK_CHECK(src && dst && kernelX && kernelY && srcWidth && srcHeight && M && N >= 1 && N <= 32 &&
              srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(FilterCorrSepMxNu8, kernelX, N, kernelY, M, shift, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---------------------------------------------------------------------------
// Convolution

void nrkConvValids16(const int16_t* __restrict src1, uint32_t src1Width, uint32_t src1Height, uint32_t src1Stride,
                     const int16_t* __restrict src2, uint32_t src2Width, uint32_t src2Height, uint32_t src2Stride,
                     int32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(src1Stride, src1Width * 2);
    NRK_STRIDE(src2Stride, src2Width * 2);
    // The output holds just the positions where the second image lies fully inside the first.
    // Widths 640 and 9 give 632 columns, or 2528 bytes of int32_t; equal widths give one column
    // and 4 bytes. If the second image is wider, the subtraction wraps, and the check below
    // refuses the call.
    NRK_STRIDE(dstStride, (src1Width - src2Width + 1) * 4);
    NRK_FRAME(ConvValids16);
    // Only a pair of small images keeps the DSP away.
    NRK_RULE_DSPX(corrSepSmall(src1Width, src1Height) && corrSepSmall(src2Width, src2Height));
    // The comparison of the two widths is what makes the row length in the last term meaningful,
    // so it must stay in front of it. Both widths are named to the wide check because both are
    // multiplied. The heights are compared too, since the number of output rows is their
    // difference plus one.
    NRK_CHECK_WIDE((src1Width, src2Width), src1 && src1Width && src1Height && (src1Stride >= src1Width * sizeof (int16_t)) && src2 && src2Width && src2Height && (src2Stride >= src2Width * sizeof (int16_t)) && (src1Width >= src2Width) && (src1Height >= src2Height) && dst && (dstStride >= (src1Width -src2Width+1)*sizeof (int32_t)));
    NRK_CALL(ConvValids16, src1, src1Width, src1Height, src1Stride, src2, src2Width, src2Height, src2Stride, dst,
             dstStride);
}

// The kernel is read tap by tap: it must be there. Border types and the shift
// pass unchecked here: the implementation refuses ZERO_PADDING and unknown
// border types itself.
nrkStatus nrkFilterConvolveMxNu8s16(const int16_t* __restrict kernel, uint32_t M, uint32_t N, int8_t shift,
                                    const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride,
                                    nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    // The source is 8-bit and the destination 16-bit, so a 640-pixel image defaults to strides of
    // 640 and 1280 bytes.
    NRK_STRIDE(dstStride, srcWidth * 2);
    NRK_FRAME(FilterConvolveMxNu8s16, NORLAK_EBADPARAM);
    // M and N must be non-zero but have no upper limit and need not be odd or smaller than the
    // image, in contrast to the square correlations above.
    NRK_CHECK_WIDE((srcWidth), kernel && src && dst && srcWidth && srcHeight && M && N && srcStride >= srcWidth &&
                                   dstStride >= srcWidth * 2);
    NRK_CALL(FilterConvolveMxNu8s16, kernel, M, N, shift, src, srcWidth, srcHeight, srcStride, dst, dstStride,
             borderType, borderValue);
}

// Same arguments as the 16-bit output version, with the kernel still int16_t. The destination has
// one byte per pixel, so both packed rows are equal and no width has to be multiplied.
nrkStatus nrkFilterConvolveMxNu8(const int16_t* __restrict kernel, uint32_t M, uint32_t N, int8_t shift,
                                 const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride,
                                 nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(FilterConvolveMxNu8, NORLAK_EBADPARAM);
    NRK_CHECK(kernel && src && dst && srcWidth && srcHeight && M && N && srcStride >= srcWidth &&
              dstStride >= srcWidth);
    NRK_CALL(FilterConvolveMxNu8, kernel, M, N, shift, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType,
             borderValue);
}

// ---------------------------------------------------------------------------
// Local box normalisation

nrkStatus nrkNormalizeLocalBoxu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                 uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev,
                                 int8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    NRK_FRAME(NormalizeLocalBoxu8, NORLAK_EBADPARAM);
    // The patch sides need only be non-zero: they are not compared with the image and may be even.
    // The destination is int8_t, which takes one byte like the source, so both strides have the
    // same minimum. useStdDev is passed on as given.
    NRK_CHECK(src && dst && srcWidth && srcHeight && patchWidth && patchHeight && srcStride && dstStride &&
              srcStride >= srcWidth && dstStride >= srcWidth);
    NRK_CALL(NormalizeLocalBoxu8, src, srcWidth, srcHeight, srcStride, patchWidth, patchHeight, useStdDev, dst,
             dstStride);
}

// Float version of the entry above. Both images take four bytes per element, so a width of 640
// needs strides of at least 2560.
nrkStatus nrkNormalizeLocalBoxf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev,
                                  float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(NormalizeLocalBoxf32, NORLAK_EBADPARAM);
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && patchWidth && patchHeight && srcStride &&
                                   dstStride && srcStride >= srcWidth * 4 && dstStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride) && whole(dst, dstStride));
    NRK_CALL(NormalizeLocalBoxf32, src, srcWidth, srcHeight, srcStride, patchWidth, patchHeight, useStdDev, dst,
             dstStride);
}

// ---------------------------------------------------------------------------
// Wavelet-domain edge weighting, wavelet and cosine transforms. Their strides
// pass unchanged, zero included: the members take 0 as the packed row.

void nrkEdgeWeightings16(int16_t* __restrict edgeMap, const uint32_t edgeMapWidth, const uint32_t edgeMapHeight,
                         const uint32_t edgeMapStride, const uint32_t weight, const uint32_t edge_limit,
                         const uint32_t hl_threshold, const uint32_t hh_threshold,
                         const uint32_t edge_denoise_factor)
{
    NRK_FRAME(EdgeWeightings16);
    // One rule speaks for both the DSP and the GPU here. A stride of zero counts as a multiple of
    // 8 and leaves the decision to the pointer.
    NRK_RULE_DSPGPU(notMultiple(16, edgeMap) || notMultiple(8, edgeMapStride));
    // The map is both input and output, so one stride covers it. Zero is accepted next to any
    // stride of at least two bytes per element; the weight and the thresholds are passed on
    // without a test.
    NRK_CHECK_WIDE((edgeMapWidth), edgeMap && edgeMapWidth && edgeMapHeight && (edgeMapStride == 0 || edgeMapStride >= edgeMapWidth*2));
    NRK_CALL(EdgeWeightings16, edgeMap, edgeMapWidth, edgeMapHeight, edgeMapStride, weight, edge_limit, hl_threshold,
             hh_threshold, edge_denoise_factor);
}

void nrkDWTHaaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                  int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DWTHaaru8);
    // The height has to be a multiple of 4, while the width is free apart from its share in the
    // area.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(4, srcHeight) || notMultiple(4, src));
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    // Bytes go in and 16-bit coefficients come out, so the destination minimum is twice the width:
    // 1280 bytes for 640 pixels. A zero stride has to be allowed explicitly, as it would fail the
    // comparison.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& (dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t))));
    NRK_CALL(DWTHaaru8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The element sizes are reversed against the forward transform: 16-bit input, 8-bit output. The
// width describes the input in elements.
void nrkIDWTHaars16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                    uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDWTHaars16);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, srcWidth, srcStride) || notMultiple(8, src));
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcWidth * sizeof(uint8_t))));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IDWTHaars16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The output is transposed, so an output row is as long as the source is high. For 640x480 pixels
// the destination stride must be at least 960 bytes, not 1280; comparing it with the width would
// refuse valid calls for wide images and let rows overlap for tall ones.
void nrkDWTHaarTransposeu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DWTHaarTransposeu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& (dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))));
    NRK_CALL(DWTHaarTransposeu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Older name of the transposed Haar transform; only its GPU rule differs.
void nrkDWTHarrTransposeu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                           int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DWTHaarTransposeu8);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // Here the strides play no part: a source stride of 100 with aligned pointers falls back under
    // the newer name but not under this one. Merging the two functions would change where such
    // calls run.
    NRK_RULE_GPU(notMultiple(16, src, dst));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& (dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))));
    NRK_CALL(DWTHaarTransposeu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkIDWTHaarTransposes16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDWTHaarTransposes16);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    // The destination minimum is the source height in bytes, without a factor, because the output
    // is 8-bit: 480 for a 640x480 input.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcHeight * sizeof(uint8_t))));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IDWTHaarTransposes16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Older name of the transposed inverse Haar transform; only its GPU rule differs.
void nrkIDWTHarrTransposes16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDWTHaarTransposes16);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    // Pointer alignment alone, as for the older name of the forward transform.
    NRK_RULE_GPU(notMultiple(16, src, dst));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcHeight * sizeof(uint8_t))));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IDWTHaarTransposes16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkDWT53Tabs16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                    int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DWT53Tabs16);
    // The source stride is tested for a multiple of 8 and zero passes that test, so a packed
    // request is judged by its area alone, even if the packed row itself is not a multiple of 8.
    NRK_RULE_DSPX(notMultiple(8, srcStride) || srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t))));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(DWT53Tabs16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkIDWT53Tabs16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDWT53Tabs16);
    // The inverse is more demanding than the forward transform: the width must be a multiple of 8
    // and the height of 4, on top of stride, alignment and area.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(8, srcWidth, srcStride) || notMultiple(4, srcHeight) ||
                  notMultiple(8, src));
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t))));
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IDWT53Tabs16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Input and output are both 16-bit, and the output row runs along the source height. A 640x480
// input therefore needs at least 1280 bytes per source row and 960 per destination row.
void nrkDWT53TabTransposes16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                             uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DWT53TabTransposes16);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    // The transposed 5/3 forms also insist on more than one row. The versions without
    // transposition accept a height of 1.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))) && srcHeight > 1);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(DWT53TabTransposes16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Same size limits as the forward direction: the destination stride is measured by the source
// height, and a single row is refused.
void nrkIDWT53TabTransposes16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDWT53TabTransposes16);
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344);
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))) && srcHeight > 1);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IDWT53TabTransposes16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The forward transform works on whole 8x8 blocks and writes nothing at all
// when a coefficient row cannot hold the last, padded block: such a stride is
// refused here instead of returning with the output untouched.
void nrkDCTu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
              int16_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(DCTu8);
    // The only area rule of this family that keeps exactly 176x144.
    NRK_RULE_DSPX(srcWidth * srcHeight < 25344 || notMultiple(8, src) || notMultiple(8, srcWidth, srcHeight, srcStride));
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    // The division rounds the width up to whole blocks: for 100 it is 107 / 8 * 8 = 104
    // coefficients, or 208 bytes, and 104 stays 104. Adding 7 to a width close to 2^32 wraps to a
    // small number, which is why the width is named to the wide check. Source rows need only the
    // real width, and neither side has to be a multiple of 8.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t))) && (dstStride == 0 || (dstStride >= (srcWidth + 7) / 8 * 8 * sizeof(int16_t))));
    NRK_CALL(DCTu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The inverse transform writes nothing unless both sides are whole blocks:
// refuse other sizes instead of returning with the output untouched.
void nrkIDCTs16(const int16_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(IDCTs16);
    // Weaker than the forward rule: 4-byte alignment is enough for pointer and stride, and exactly
    // 176x144 is excluded again.
    NRK_RULE_DSPX(srcWidth * srcHeight <= 25344 || notMultiple(4, src, srcStride));
    NRK_RULE_GPU(gpuRuleT(src, dst, srcWidth, srcStride, dstStride));
    // Because the width is a multiple of 8, no rounding is needed for the strides: 104 columns
    // take 208 bytes of coefficients and 104 bytes of pixels.
    NRK_CHECK(src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcWidth * sizeof(uint8_t))) && (srcWidth % 8 == 0) && (srcHeight % 8 == 0));
    NRK_CALL(IDCTs16, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---------------------------------------------------------------------------
// Fourier transforms: power-of-two sizes, at most kMaxFftPoints points per
// direction. The forward output row holds srcWidth complex values (two
// floats each); the inverse reads srcWidth floats per row and writes
// srcWidth / 2 pixels.

nrkStatus nrkFFTu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                   float32_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth);
    // Eight bytes per point are the two floats of a complex value: 256 pixels give 2048 bytes per
    // output row.
    NRK_STRIDE(dstStride, srcWidth * 8);
    NRK_FRAME(FFTu8, NORLAK_EBADPARAM);
    // Zero is refused by the power-of-two test, so no separate test is needed for the sides. 4096
    // itself is allowed in both directions and 8192 is not; sizes such as 640, which are not
    // powers of two, are refused and not padded.
    NRK_CHECK_WIDE((srcWidth), src && dst && powerOfTwo(static_cast<uint32_t>(srcWidth)) && powerOfTwo(srcHeight) &&
                                   srcWidth <= kMaxFftPoints && srcHeight <= kMaxFftPoints &&
                                   srcStride >= srcWidth && dstStride >= srcWidth * 8);
    NRK_CALL(FFTu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// To invert the output of the forward transform, the caller passes twice its width: 256 points
// were stored as 512 floats, whose default stride of 512 * 4 = 2048 bytes matches the forward row.
nrkStatus nrkIFFTf32(const float32_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                     uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 4);
    // There are two floats per output pixel, so the packed destination row is half of srcWidth:
    // 512 floats give 256 bytes. The point limit is halved the same way, so that srcWidth may go
    // up to 8192 while the height stops at 4096.
    NRK_STRIDE(dstStride, srcWidth >> 1);
    NRK_FRAME(IFFTf32, NORLAK_EBADPARAM);
    // srcWidth counts floats: the transform runs over srcWidth / 2 points.
    NRK_CHECK_WIDE((srcWidth), src && dst && powerOfTwo(static_cast<uint32_t>(srcWidth)) && powerOfTwo(srcHeight) &&
                                   srcWidth / 2 <= kMaxFftPoints && srcHeight <= kMaxFftPoints &&
                                   dstStride >= srcWidth / 2 && srcStride >= srcWidth * 4);
    NRK_CHECK(whole(src, srcStride));
    NRK_CALL(IFFTf32, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}
