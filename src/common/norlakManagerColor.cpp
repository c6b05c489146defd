// Entry points: RGB and YCbCr conversions, YCbCr layout conversions and YCbCr
// to RGB.
#include "common/norlakEntry.h"

#include <cstdint>
#include <initializer_list>

namespace {

using nrk::entry::notMultiple;
using nrk::entry::odd;

// The plane-per-stride conversions keep DSP and GPU back ends to whole
// vectors: every plane 16-byte aligned, the width and every stride a multiple
// of 8. Strides are tested as passed, so 0 (packed, resolved by the table
// function) counts as a multiple of 8.
template <class... S>
bool ruleC1(std::initializer_list<const void*> planes, uint32_t srcWidth, S... strides)
{
    // A true result keeps the DSP and GPU back ends out of the call; it does not make the call
    // invalid. The first plane off a 16-byte boundary settles the matter, and the width and
    // strides are then not looked at: a plane at address 0x1008 ends the loop with true, one at
    // 0x1010 lets it go on to the next plane.
    for (const void* p : planes)
        if (notMultiple(16, p)) return true;
    // The width is tested as one more number beside the strides. Width 640 with strides 640 and
    // 320 gives false, so the back ends stay possible as far as this rule goes; a chroma stride of
    // 324 gives true, because 324 / 8 leaves 4. A stride that the caller leaves out of the list is
    // simply not tested, so a new plane needs both its address and its stride added.
    return notMultiple(8, srcWidth, strides...);
}

// A 4:2:x chroma row serves pixels 2i and 2i+1 with its element i, so at an
// odd width the last pixel has an element of its own, floor(w/2), which a row
// must hold whether it is read or written; every entry that reads or writes
// such rows states it with these two, planar or pairs, source or destination.
// A planar row holds it when its stride is given (the checks ask for
// ceil(w/2) then): a zero one packs the rows floor(w/2) samples apart.
bool holdsLastSample(uint64_t width, uint64_t stride) { return width % 2 == 0 || stride != 0; }
// A row of Cb, Cr pairs holds it when its stride passes srcWidth bytes: the
// last pair ends one byte past them, and a zero stride packs the rows
// srcWidth bytes apart.
bool holdsLastPair(uint64_t width, uint64_t stride) { return width % 2 == 0 || stride > width; }

} // namespace

// The single-buffer 4:2:0 source has chroma rows of `width` bytes, which hold
// whole Cr/Cb pairs only for an even width: an odd width would read a byte
// past every chroma row. The output stride handed on must fit in 32 bits.
void nrkColorYUV420toRGB8888u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                               uint32_t* __restrict dst)
{
    // The frame and the call name the pseudo-planar conversion, the one that
    // nrkColorYCrCb420PseudoPlanarToRGB8888u8 uses as well: this entry is the packed case of that
    // one. A change to the table function therefore reaches both entries.
    NRK_FRAME(ColorYCrCb420PseudoPlanarToRGB8888u8);
    // A condition that holds keeps the back end out. The first one drops small images: 160 x 120
    // is 19200 pixels and stays off the DSP, 320 x 240 is 76800 and passes on to the alignment
    // tests. An area of exactly 25344 still counts as small.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, src) || notMultiple(8, dst) || odd(width));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // The output row takes four bytes per pixel. The limit can only fail if the product is formed
    // in more than 32 bits, which is what naming width in the first argument is for: in uint32_t a
    // width of 2^30 would give 0 and pass. The largest even width let through is 1073741822, whose
    // row of 4294967288 bytes still fits.
    NRK_CHECK_WIDE((width), src && dst && width && height && width % 2 == 0 && width * 4 <= UINT32_MAX);
    // Both source strides are the width itself: luma has one byte per pixel, and a chroma row
    // holds width / 2 pairs of two bytes. At width 640 the call gets 640, 640 and 2560.
    NRK_CALL(ColorYCrCb420PseudoPlanarToRGB8888u8, src, width, height, width, width, dst, width * 4);
}

// Non-zero strides are not enough: every plane must hold its row, the chroma
// row whole Cr/Cb pairs (an odd last pixel reads the pair that starts at its
// own column).
void nrkColorYCrCb420PseudoPlanarToRGB8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                             uint32_t srcYStride, uint32_t srcCStride, uint32_t* __restrict dst,
                                             uint32_t dstStride)
{
    // The defaults come before the rules and the check, which then see real row lengths and need
    // no case for 0. At width 640 a call with three zero strides goes on with 640, 640 and 2560.
    // Placed below the rules, they would leave those to judge the zeros.
    NRK_STRIDE(srcYStride, srcWidth);
    // This default holds whole pairs only at an even width. At width 5 a zero stride becomes 5,
    // and the check, which asks for 6, refuses the call; an odd width needs its chroma stride
    // spelled out by the caller.
    NRK_STRIDE(srcCStride, srcWidth);
    // dstStride has 32 bits, so a default that does not fit is cut: width 2^30 leaves 0. The check
    // compares it with the widened product and refuses the call, so a cut default does not reach
    // the conversion.
    NRK_STRIDE(dstStride, srcWidth * 4);
    NRK_FRAME(ColorYCrCb420PseudoPlanarToRGB8888u8);
    // The strides are judged after the defaults, so a zero passed in counts as its packed row. At
    // width 100 the packed output row is 400 bytes, no multiple of 32, and the DSP stays out.
    // Width 104 gives 416 = 13 x 32, and 104 also meets the multiple of 8 that the source strides
    // need.
    NRK_RULE_DSP(notMultiple(16, src, dst) || notMultiple(32, dstStride) || notMultiple(8, srcYStride, srcCStride) ||
                 srcYStride < srcWidth || srcCStride < srcWidth || dstStride < srcWidth * 4);
    // The GPU takes tightly packed images only: a stride that differs from its row length in
    // either direction rules it out. The product is formed in 64 bits so that a wrapped value
    // cannot match; at width 2^30 a 32-bit product would be 0 and equal a dstStride of 0.
    NRK_RULE_GPU(srcYStride != srcWidth || srcCStride != srcWidth || dstStride != uint64_t{srcWidth} * 4);
    // The chroma bound rounds the width up to whole pairs: 5 gives 6, and 6 stays 6. In a row of 5
    // pixels the last one sits at column 4 and reads chroma bytes 4 and 5, so with a stride of 5
    // it would take byte 5 from the next row, and in the last row from beyond the plane.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcYStride >= srcWidth && srcCStride >= (srcWidth+1)/2*2 && dstStride >= srcWidth*4);
    NRK_CALL(ColorYCrCb420PseudoPlanarToRGB8888u8, src, srcWidth, srcHeight, srcYStride, srcCStride, dst, dstStride);
}

// Same single-buffer layout as nrkColorYUV420toRGB8888u8: only even widths
// hold whole chroma pairs.
void nrkColorYUV420toRGB565u8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint32_t* __restrict dst)
{
    NRK_FRAME(ColorYUV420toRGB565u8);
    // The width itself must be a multiple of 4 here, where the RGB8888 entry with the same source
    // layout is content with an even one. The area counts pixels: 192 x 132 is exactly 25344 and
    // stays off the DSP, 192 x 133 is 25536 and passes this test.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, width) || notMultiple(4, src, dst));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(4, width));
    // An even width also makes the output rows whole 32-bit words, the unit dst is declared in: 6
    // pixels of 2 bytes are 12 bytes, or three words. No product or sum of the width is formed in
    // this test, so the plain check is enough.
    NRK_CHECK(src && dst && width && height && width % 2 == 0);
    NRK_CALL(ColorYUV420toRGB565u8, src, width, height, dst);
}

// The MCU conversions have no stride: the caller sizes dst as 3 * width *
// height, and sizes beyond 2^31 - 1 are refused rather than converted to
// nothing.
void nrkColorYCrCbH1V1toRGB888u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                                 uint8_t* __restrict dst)
{
    NRK_FRAME(ColorYCrCbH1V1toRGB888u8);
    // Fewer than 8 rows keep the DSP out however wide the image is: 8000 x 4 has 32000 pixels,
    // more than the area limit, and is still turned away by the height test.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src, dst) || height < 8 || notMultiple(4, width));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // Width and height are tested one by one: 2147483647 passes for either and 2147483648 is
    // refused. The product of the two is not bounded here, so providing all the bytes of dst is up
    // to the caller. Since the test does no arithmetic on the width, it needs no widening.
    NRK_CHECK(src && dst && width && height && width <= INT32_MAX && height <= INT32_MAX);
    NRK_CALL(ColorYCrCbH1V1toRGB888u8, src, width, height, dst);
}

// Keeps the size limits and the dst contract of the H1V1 entry but has looser DSP conditions:
// addresses and width on multiples of 4, and no least height. A 200 x 150 image has 30000 pixels
// and may use the DSP from addresses on 4 bytes; the GPU would further need both addresses on 16.
void nrkColorYCrCbH2V1toRGB888u8(const uint8_t* __restrict src, uint32_t width, uint32_t height,
                                 uint8_t* __restrict dst)
{
    NRK_FRAME(ColorYCrCbH2V1toRGB888u8);
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, src, dst, width));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // The size is not required to fill whole blocks, so a width such as 20 is accepted here. How
    // src is laid out at a partly filled right or bottom edge is then a matter between the caller
    // and the table function.
    NRK_CHECK(src && dst && width && height && width <= INT32_MAX && height <= INT32_MAX);
    NRK_CALL(ColorYCrCbH2V1toRGB888u8, src, width, height, dst);
}

// Despite its name, ysrc is the one source pointer this conversion gets, so chroma has to come
// from the same buffer as luma. Callers with separate planes need one of the planar entries
// further down.
void nrkColorYCrCbH1V2toRGB888u8(const uint8_t* __restrict ysrc, uint32_t width, uint32_t height,
                                 uint8_t* __restrict dst)
{
    NRK_FRAME(ColorYCrCbH1V2toRGB888u8);
    // The two rules ask for different widths. With 204 x 200, or 40800 pixels, the width passes
    // the DSP's multiple of 4 but not the GPU's multiple of 8, so the GPU is out while the DSP
    // stays possible.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, ysrc, dst, width));
    NRK_RULE_GPU(notMultiple(16, ysrc, dst) || notMultiple(8, width));
    NRK_CHECK(ysrc && dst && width && height && width <= INT32_MAX && height <= INT32_MAX);
    NRK_CALL(ColorYCrCbH1V2toRGB888u8, ysrc, width, height, dst);
}

// Repeats the conditions of the H2V1 and H1V2 entries one for one; just the table function
// differs. The three state their limits separately, so a limit changed in one of them has to be
// changed in the others too if they are to go on accepting the same images.
void nrkColorYCrCbH2V2toRGB888u8(const uint8_t* __restrict y_src, uint32_t width, uint32_t height,
                                 uint8_t* __restrict dst)
{
    NRK_FRAME(ColorYCrCbH2V2toRGB888u8);
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(4, y_src, dst, width));
    NRK_RULE_GPU(notMultiple(16, y_src, dst) || notMultiple(8, width));
    // A zero width or height is refused along with null pointers, so an empty image does not reach
    // the table function. The entry returns void, which means that the caller learns nothing of a
    // refusal from a return value.
    NRK_CHECK(y_src && dst && width && height && width <= INT32_MAX && height <= INT32_MAX);
    NRK_CALL(ColorYCrCbH2V2toRGB888u8, y_src, width, height, dst);
}

// The strides handed on are the packed rows, which must fit in 32 bits.
void nrkColorRGB888toYCrCbu8(const uint8_t* __restrict src, uint32_t width, uint32_t height, uint8_t* __restrict dst)
{
    NRK_FRAME(ColorRGB888toYCrCbu8_v2);
    // The area counts pixels here, whereas nrkColorRGB888toYCrCbu8_v2, which calls the same table
    // function, counts bytes of source rows. A 128 x 100 image is too small by this rule (12800)
    // and large enough by that one (384 x 100 = 38400), so the same image can be treated
    // differently by the two entries.
    NRK_RULE_DSPX(width * height <= 25344 || notMultiple(8, src, dst, width));
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, width));
    // Rows have three bytes per pixel on both sides. The widest that fits is 1431655765 pixels,
    // exactly 4294967295 bytes; one pixel more would wrap to 2 in 32 bits. The call below forms
    // the product again in 32 bits, which is sound only because this test came first.
    NRK_CHECK_WIDE((width), src && dst && width && height && width * 3 <= UINT32_MAX);
    NRK_CALL(ColorRGB888toYCrCbu8_v2, src, width, height, width * 3, dst, width * 3);
}

// Strided form of nrkColorRGB888toYCrCbu8. A zero stride becomes the packed row before anything
// reads it, so 0 and srcWidth * 3 behave alike in the rules, the check and the call. Either side
// may be padded on its own: at width 640 a srcStride of 1920 goes with a dstStride of 2048.
void nrkColorRGB888toYCrCbu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, srcWidth * 3);
    NRK_FRAME(ColorRGB888toYCrCbu8_v2);
    // The area is the bytes of the source rows, padding included. A packed image 88 pixels wide
    // has a stride of 264: 96 rows make 25344 bytes and still count as small, 97 make 25608 and
    // pass. Padding can thus lift an image over the limit without adding a pixel.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(8, src, dst, srcWidth, srcStride, dstStride));
    // Padded rows do not keep the GPU out here, unlike in nrkColorYCrCb420PseudoPlanarToRGB8888u8,
    // which wants strides equal to the rows. The strides need no alignment for the GPU either;
    // just the addresses and the width do.
    NRK_RULE_GPU(notMultiple(16, src, dst) || notMultiple(8, srcWidth) || srcStride < srcWidth * 3 ||
                 dstStride < srcWidth * 3);
    // Zero strides have been replaced by now, so one lower bound covers given and default strides
    // alike. Where srcWidth * 3 does not fit in 32 bits the default was cut short, and the widened
    // bound refuses it: width 1431655766 leaves a default of 2.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3) && (dstStride >= srcWidth * 3));
    NRK_CALL(ColorRGB888toYCrCbu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// No stride defaults: a zero stride is refused like any short one.
nrkStatus nrkColorRGB888toYCrCbu8_v3(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                     uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // Entries that return nrkStatus hand the frame NORLAK_EBADPARAM; the void ones leave it out,
    // having no value to give back. A new entry must use the form that fits its return type.
    NRK_FRAME(ColorRGB888toYCrCbu8_v3, NORLAK_EBADPARAM);
    // Multiples of 4 are enough for the DSP here, where v2 asks for 8. At width 100 with packed
    // strides of 300, 84 rows make 25200 bytes and stay off the DSP, while 85 make 25500 and pass
    // the area test.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(4, src, dst, srcStride, dstStride, srcWidth));
    // The GPU depends on the width alone: this rule asks for no address alignment, no stride
    // alignment and no least size, so an image 4 pixels wide passes it.
    NRK_RULE_GPU(notMultiple(4, srcWidth));
    // At width 100 both strides must be at least 300, and 0 fails just as 299 does. A caller that
    // moves here from v2 and used to pass 0 has to fill in the packed rows itself.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 3 && dstStride >= srcWidth * 3);
    NRK_CALL(ColorRGB888toYCrCbu8_v3, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// From here on (HSV aside) every stride is passed on unchanged, 0 included:
// the table function takes 0 as the packed row of that plane.
//
// A 4:2:x chroma plane with a zero stride has rows of floor(w/2) samples (a
// pseudo-planar row w bytes, half a pair short), so at an odd width the last
// column's chroma has no place in it; a pseudo-planar row of w bytes given as
// the stride has none either. The conversions that write such rows, and the
// layout conversions that read them, refuse those strides at an odd width
// (holdsLastSample, holdsLastPair): widening the defaults instead would write
// past planes sized as packed. The conversions to RGB read zero-stride planar
// rows (w + 1)/2 apart, as their own default.
void nrkColorRGB565ToYCbCr444Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr444Planaru8);
    // The interleaved source counts as a plane like the three outputs, so four addresses and four
    // strides are tested. The width can fail by itself: 644 leaves 4 when divided by 8 and keeps
    // both back ends out even where the addresses and strides would do.
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // A stride passes as 0 or when it covers its own row, which is 2 bytes per pixel in src and 1
    // in an output plane: 1282 and 641 at width 641. In 4:4:4 a pixel has a Cb and a Cr sample of
    // its own, so an odd width needs no further test.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    // The output pointers go first and their strides after them, both in the order Y, Cb, Cr. The
    // strides are plain uint32_t values, so two of them swapped would compile and put rows in the
    // wrong places.
    NRK_CALL(ColorRGB565ToYCbCr444Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

// Halves chroma across the row but not down the image, as 4:2:2 does, so dstCb and dstCr need
// srcHeight rows like dstY. Plane sizes are not passed in; providing that many rows is up to the
// caller.
void nrkColorRGB565ToYCbCr422Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // The bound and holdsLastSample work together on the chroma strides. At width 641 a given
    // stride must reach (641 + 1) / 2 = 321; a stride of 0 gets past the bound and is then refused
    // by holdsLastSample, because packed rows would lie 320 apart and have no room for sample 320.
    // At width 640 both 0 and 320 are accepted.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGB565ToYCbCr422Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

// Differs from the 4:2:2 entry in the table function alone. 4:2:0 halves chroma down the image
// too, but neither the rule nor the check looks at that: srcHeight is tested just for zero, so an
// odd height is accepted, and dstCb and dstCr must have the rows that the table function writes
// for it.
void nrkColorRGB565ToYCbCr420Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // The sum in the chroma bounds is one reason for widening the width. At 4294967295 a 32-bit
    // srcWidth + 1 would wrap to 0 and a chroma stride of 1 would pass; widened, the bound is
    // 2147483648.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGB565ToYCbCr420Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

// The source and the three output planes are separate __restrict pointers, so no output may
// overlap the source or another output. Writing through one of them to bytes that are used through
// another is undefined behaviour, because the compiler may reorder or join the accesses on the
// strength of that promise.
void nrkColorRGB888ToYCbCr444Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // Three bytes per pixel in src: width 641 needs 1923. When the width is a multiple of 8 the
    // packed rows are multiples of 8 as well (648 gives 1944 = 243 x 8), so packed strides written
    // out fare the same under the back-end rule as zeros do.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorRGB888ToYCbCr444Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

void nrkColorRGB888ToYCbCr422Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr422Planaru8);
    // Chroma strides are held to multiples of 8 though their rows are half as long. At width 648 a
    // packed chroma row has 324 bytes: passed as 324 it keeps both back ends out, as 324 leaves 4,
    // but passed as 0 it does not. At an even width the two describe the same memory, so 0 is the
    // better choice there.
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // Width 1 is the smallest odd case. A src row takes 3 bytes and a chroma row one sample, (1 +
    // 1) / 2. Zero chroma strides are refused, since floor(1 / 2) would pack the rows 0 samples
    // apart.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGB888ToYCbCr422Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

void nrkColorRGB888ToYCbCr420Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                      uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                      uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // The bounds are lower limits, and nothing ties one stride to another. Width 1920 accepts a
    // packed srcStride of 5760 with a padded dstYStride of 2048, and dstCb packed at 960 beside
    // dstCr at 1024.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGB888ToYCbCr420Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

// The outputs are Y, Cb and Cr, with no plane for the alpha byte of the source. A caller that
// needs alpha later has to keep src or copy the channel out itself.
void nrkColorRGBA8888ToYCbCr444Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                        uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                        uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // The fourth byte still counts in the source row: width 641 needs 2564 bytes there and 641 in
    // each output plane. A caller who passes the stride of an RGB888 image of the same width,
    // 1923, is refused.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorRGBA8888ToYCbCr444Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

void nrkColorRGBA8888ToYCbCr422Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                        uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                        uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // Width 7 needs 28 bytes in src, 7 in dstY and 4 in each chroma plane. A chroma stride of 3
    // fails the bound, 0 passes the bound but fails holdsLastSample, and 4 satisfies both.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGBA8888ToYCbCr422Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

void nrkColorRGBA8888ToYCbCr420Planaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstCb,
                                        uint8_t* __restrict dstCr, uint32_t dstYStride, uint32_t dstCbStride,
                                        uint32_t dstCrStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstCb, dstCr}, srcWidth, srcStride, dstYStride, dstCbStride, dstCrStride));
    // The two chroma planes are tested on their own and both have to pass. At an odd width a good
    // dstCbStride does not make up for a dstCrStride of 0; the call is refused before the
    // conversion, so the caller does not get one chroma plane without the other.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorRGBA8888ToYCbCr420Planaru8, src, srcWidth, srcHeight, srcStride, dstY, dstCb, dstCr, dstYStride,
             dstCbStride, dstCrStride);
}

// Cb and Cr share dstC as two-byte pairs, so there is one chroma pointer and one chroma stride.
// The stride counts bytes, not pairs: a row of 640 pairs is 1280.
void nrkColorRGB565ToYCbCr444PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // With a pair for each pixel, a chroma row is srcWidth * 2 bytes, as long as the RGB565 row:
    // both need 1282 at width 641. No pair is shared between pixels, so an odd width leaves no
    // half pair and holdsLastPair is not needed.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorRGB565ToYCbCr444PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB565ToYCbCr422PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // For odd widths the bound on dstCStride is not enough. At 641 it lets 641 through, a row that
    // ends in the middle of pair 320, which takes bytes 640 and 641. holdsLastPair asks for more
    // than 641, so 642 is the least accepted. At width 640 it passes at once, and 0 or anything
    // from 640 up will do.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGB565ToYCbCr422PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB565ToYCbCr420PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB565ToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // Neither chroma test can stand for the other. holdsLastPair returns true at an even width
    // without looking at the stride, so at width 640 it is the bound that refuses 639; at width
    // 641 a stride of 0 satisfies the bound, and holdsLastPair is what refuses it.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGB565ToYCbCr420PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB888ToYCbCr444PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // Width 100 needs 300 bytes per row in src, 100 in dstY and 200 in dstC. Such a call is valid
    // but stays off the DSP and GPU, since 100 is no multiple of 8: the rule decides where a call
    // may run, this check whether it runs at all.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorRGB888ToYCbCr444PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB888ToYCbCr422PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr422PseudoPlanaru8);
    // A 4:2:2 row of pairs is srcWidth bytes long, so at a width in multiples of 8 the packed
    // chroma stride passes this rule even when written out. The planar form differs: at width 648
    // its chroma rows are 324 bytes and fail, while the row of pairs here is 648 = 81 x 8.
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGB888ToYCbCr422PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB888ToYCbCr420PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                            uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                            uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGB888ToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // At width 3 a src row takes 9 bytes, a luma row 3 and a chroma row two pairs, or 4 bytes. For
    // dstCStride both 0 and 3 are refused and 4 is the least accepted.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGB888ToYCbCr420PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGBA8888ToYCbCr444PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                              uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // From width 2^30 on, a given srcStride cannot be long enough, because srcWidth * 4 no longer
    // fits in the 32 bits of the argument. Formed in 32 bits the product would be 0 at exactly
    // that width and let a stride of 1 pass; the widened one refuses it.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorRGBA8888ToYCbCr444PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGBA8888ToYCbCr422PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                              uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // Width 5 needs 20 bytes in src, 5 in dstY and 6 in dstC, where pixels 0 and 1 share the first
    // pair, 2 and 3 the second, and pixel 4 has the third to itself.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGBA8888ToYCbCr422PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGBA8888ToYCbCr420PseudoPlanaru8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcStride, uint8_t* __restrict dstY, uint8_t* __restrict dstC,
                                              uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorRGBA8888ToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({src, dstY, dstC}, srcWidth, srcStride, dstYStride, dstCStride));
    // No factor appears beside srcWidth in the chroma tests, because two pixels share a pair of
    // two bytes: the pixel count is also the packed byte count of a chroma row. That holds for
    // 4:2:0 as for 4:2:2, which differ in the number of chroma rows and not in their length.
    NRK_CHECK_WIDE((srcWidth), src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorRGBA8888ToYCbCr420PseudoPlanaru8, src, srcWidth, srcHeight, srcStride, dstY, dstC, dstYStride,
             dstCStride);
}

void nrkColorRGB565ToRGB888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToRGB888u8);
    // The destination address is held to 16 bytes like the source. Writing into part of a larger
    // image can therefore cost the fast back ends: from an aligned row start, RGB888 pixel 3 lies
    // at byte 9, and a dst pointing there keeps both out.
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Strides count bytes on both sides: 2 per pixel in and 3 out, or 1280 and 1920 at width 640.
    // The output rows are the longer ones, and src and dst are __restrict, so a buffer cannot be
    // expanded in place.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstStride == 0 || dstStride >= (srcWidth*3)));
    NRK_CALL(ColorRGB565ToRGB888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Applies the same rule and the same bounds as the void entry above. The differences are the
// status it returns and a table function of its own, so the two can be bound to different
// implementations while accepting the same arguments.
nrkStatus nrkColorRGB565ToRGB888u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToRGB888u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // The v2 entries of this group keep 0 as a valid stride: at width 640 they take 0 or at least
    // 1280 for src, and 0 or at least 1920 for dst. nrkColorRGB888toYCrCbu8_v3 also returns a
    // status but refuses 0, so the rule cannot be told from the return type.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 2) && (dstStride == 0 || dstStride >= srcWidth * 3));
    NRK_CALL(ColorRGB565ToRGB888u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// RGB565 has no alpha to copy, so the fourth output byte has to be supplied by the table function;
// this entry takes no argument for it.
void nrkColorRGB565ToRGBA8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // The output row is twice as long as the input row: 1282 bytes become 2564 at width 641. With
    // a dstStride larger than that, the bytes between rows are padding that belongs to the caller.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstStride == 0 || dstStride >= (srcWidth*4)));
    NRK_CALL(ColorRGB565ToRGBA8888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkColorRGB565ToRGBA8888u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToRGBA8888u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // A stride one byte short is refused and not rounded up: at width 640 dstStride 2559 fails,
    // while 2560 and 0 both stand for packed rows.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 2) && (dstStride == 0 || dstStride >= srcWidth * 4));
    NRK_CALL(ColorRGB565ToRGBA8888u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Input and output pixels have the same size, which may suggest converting a buffer onto itself.
// Both pointers are __restrict, so that is not allowed; dst has to be a separate buffer.
void nrkColorRGB565ToBGR565u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToBGR565u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Both rows need two bytes per pixel, so one stride value can serve both sides: at width 320
    // it is 640 or more, or 0. The sides are still tested separately, and 0 on one may go with a
    // padded stride on the other.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstStride == 0 || dstStride >= (srcWidth*2)));
    NRK_CALL(ColorRGB565ToBGR565u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Widens the pixels from two bytes to three and stores them with blue and red in the other order
// than nrkColorRGB565ToRGB888u8. The bounds cannot tell the two orders apart, so calling the wrong
// one of them passes the check and shows up as swapped colours.
void nrkColorRGB565ToBGR888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToBGR888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Packed strides passed in the wrong order are caught here: at width 640 a dstStride of 1280
    // falls short of 1920. If both sides are padded to 1920 or more, a mix-up passes this test and
    // shows only in the picture.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstStride == 0 || dstStride >= (srcWidth*3)));
    NRK_CALL(ColorRGB565ToBGR888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Returns a status where nrkColorRGB565ToBGR888u8 returns nothing, so a caller can notice that dst
// was not written. Its argument list is the same, which lets callers change over without touching
// their strides.
nrkStatus nrkColorRGB565ToBGR888u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToBGR888u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Null pointers, zero sizes and short strides are joined in one condition, so a failure does
    // not tell the caller which of them was at fault. At width 33 the least strides are 66 and 99,
    // or 0 on either side.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 2) && (dstStride == 0 || dstStride >= srcWidth * 3));
    NRK_CALL(ColorRGB565ToBGR888u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Makes four-byte pixels out of two-byte ones, as nrkColorRGB565ToRGBA8888u8 does, but in BGRA
// order. The alpha byte again comes from the table function, as neither the source nor the
// arguments have one.
void nrkColorRGB565ToBGRA8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToBGRA8888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Width 33 needs 66 bytes in and 132 out. Neither packed row is a multiple of 8, yet the call
    // is valid, because the alignment conditions bear on the back ends alone.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstStride == 0 || dstStride >= (srcWidth*4)));
    NRK_CALL(ColorRGB565ToBGRA8888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Must accept the same images as nrkColorRGB565ToBGRA8888u8 if callers are to switch freely
// between the two. Rule and bounds are written out in both entries, so a change to one does not
// carry over to the other.
nrkStatus nrkColorRGB565ToBGRA8888u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB565ToBGRA8888u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // The factors follow the pixel sizes, 2 for the source and 4 for the output. At width 1000 the
    // least strides are 2000 and 4000, and 3999 for dst is refused even though its last byte would
    // matter only at the end of each row.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 2) && (dstStride == 0 || dstStride >= srcWidth * 4));
    NRK_CALL(ColorRGB565ToBGRA8888u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Reduces 8 bits per channel to 5, 6 and 5. The lost bits cannot be brought back by
// nrkColorRGB565ToRGB888u8, so a round trip gives similar colours and not the same bytes.
void nrkColorRGB888ToRGB565u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Here the source has the longer rows: 1923 bytes in and 1282 out at width 641. dst is a byte
    // pointer although a pixel fills two bytes, so dstStride counts bytes and not pixels; a caller
    // passing 641 is refused.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstStride == 0 || dstStride >= (srcWidth*2)));
    NRK_CALL(ColorRGB888ToRGB565u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Status form of nrkColorRGB888ToRGB565u8 with a table function of its own. The frame gets
// NORLAK_EBADPARAM, and the rest of the entry follows the void form.
nrkStatus nrkColorRGB888ToRGB565u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToRGB565u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Zero is tested first for each stride because it would fail the bound: 0 is below srcWidth *
    // 3 at a width of 1 or more. Dropping the first half of either test would turn packed calls
    // away.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 3) && (dstStride == 0 || dstStride >= srcWidth * 2));
    NRK_CALL(ColorRGB888ToRGB565u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Adds a fourth byte to each pixel without taking a value for it, so alpha is settled in the table
// function. Unlike the RGB565 conversions beside it, this one has no form that returns a status
// here.
void nrkColorRGB888ToRGBA8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // At width 640 rows grow from 1920 to 2560 bytes. Both are multiples of 8, so with planes on
    // 16 bytes the back-end rule has nothing against the call, whether the strides are written out
    // or passed as 0.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstStride == 0 || dstStride >= (srcWidth*4)));
    NRK_CALL(ColorRGB888ToRGBA8888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Reduces the channel bits like nrkColorRGB888ToRGB565u8, with blue and red changing places in the
// 16-bit pixel. Both outputs have rows of the same length, so the entry cannot notice when the
// caller wanted the other order.
void nrkColorRGB888ToBGR565u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToBGR565u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Three bytes per pixel in and two out: width 50 needs 150 and 100. The widened products keep
    // the bounds right for very large widths too, where 32-bit ones would wrap to small numbers
    // and accept short strides.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstStride == 0 || dstStride >= (srcWidth*2)));
    NRK_CALL(ColorRGB888ToBGR565u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Reports failures through its return value, unlike nrkColorRGB888ToBGR565u8, while taking the
// same arguments. The v2 in the table name matters: it is a separate entry in the function table.
nrkStatus nrkColorRGB888ToBGR565u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToBGR565u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // At width 50 a srcStride of 149 is refused, 150 is packed and 160 is padded by 10 bytes a
    // row. The same holds for dst around 100.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 3) && (dstStride == 0 || dstStride >= srcWidth * 2));
    NRK_CALL(ColorRGB888ToBGR565u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Exchanges the first and third byte of the pixels. Doing that twice restores the image, so this
// entry also turns BGR888 into RGB888.
void nrkColorRGB888ToBGR888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                              uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToBGR888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Rows are equally long on both sides, three bytes per pixel. Even so src and dst must not be
    // the same buffer, since both carry __restrict.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstStride == 0 || dstStride >= (srcWidth*3)));
    NRK_CALL(ColorRGB888ToBGR888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Changes the channel order and adds an alpha byte in one pass, which saves a caller from going
// through nrkColorRGB888ToBGR888u8 and a second buffer. The alpha value is not an argument.
void nrkColorRGB888ToBGRA8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToBGRA8888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Width 100 needs 300 bytes in and 400 out. A dst that is too narrow by one pixel, with a
    // stride of 396, is refused, so the last pixel of a row cannot run into the next one.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstStride == 0 || dstStride >= (srcWidth*4)));
    NRK_CALL(ColorRGB888ToBGRA8888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// RGB565 has no room for alpha, so transparency is lost in this step, along with the low bits of
// the colour channels. The entry has no option to blend the pixels with a background first.
void nrkColorRGBA8888ToRGB565u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Rows shrink to half their length: 2560 bytes in and 1280 out at width 640. Passing one
    // stride for both sides works if it covers the longer row, as 2560 then merely pads the
    // output.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstStride == 0 || dstStride >= (srcWidth*2)));
    NRK_CALL(ColorRGBA8888ToRGB565u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The caller gets a status here, which nrkColorRGBA8888ToRGB565u8 cannot give. Rule, bounds and
// the meaning of 0 as a packed row are the same in the two.
nrkStatus nrkColorRGBA8888ToRGB565u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToRGB565u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // With width 641 the least strides are 2564 and 1282. Such a width is fine for the check
    // though not for ruleC1, because an odd number is no multiple of 8.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 4) && (dstStride == 0 || dstStride >= srcWidth * 2));
    NRK_CALL(ColorRGBA8888ToRGB565u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Drops the alpha byte and keeps the three colour bytes of the pixel. Packed output rows are three
// quarters of the source rows, 1920 against 2560 at width 640.
void nrkColorRGBA8888ToRGB888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // The bounds differ by side, 4 bytes per pixel for src and 3 for dst. A caller that takes the
    // stride of an RGB888 image for src is refused, as 3 bytes per pixel fall short of 4.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstStride == 0 || dstStride >= (srcWidth*3)));
    NRK_CALL(ColorRGBA8888ToRGB888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Leaves alpha out and stores blue and red in swapped places compared with
// nrkColorRGBA8888ToRGB565u8. The two accept the same arguments, so the choice of entry is what
// fixes the channel order.
void nrkColorRGBA8888ToBGR565u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToBGR565u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Width 30 needs 120 bytes in and 60 out. Width and strides are counted in different units,
    // pixels for the one and bytes for the others, and the factors 4 and 2 are what converts
    // between them.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstStride == 0 || dstStride >= (srcWidth*2)));
    NRK_CALL(ColorRGBA8888ToBGR565u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Status form of nrkColorRGBA8888ToBGR565u8; it differs in the frame's second argument and the
// table function, not in what it accepts.
nrkStatus nrkColorRGBA8888ToBGR565u8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToBGR565u8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // For width 30, dstStride may be 0, 60 or more; 59 makes the whole call fail, since the tests
    // are joined and the conversion comes after them.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 4) && (dstStride == 0 || dstStride >= srcWidth * 2));
    NRK_CALL(ColorRGBA8888ToBGR565u8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Removes alpha and reverses the colour bytes in one step. The result has the pixel size of
// nrkColorRGBA8888ToRGB888u8, so a dst sized for one fits the other.
void nrkColorRGBA8888ToBGR888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToBGR888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // At width 1 the least strides are 4 and 3, the bytes of one pixel. A single row still has to
    // meet them: the check does not relax the strides when srcHeight is 1.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstStride == 0 || dstStride >= (srcWidth*3)));
    NRK_CALL(ColorRGBA8888ToBGR888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Exchanges red and blue and keeps the pixel at four bytes, so a second pass over the result gives
// the first order back. BGRA8888 input can go through this entry for the same reason.
void nrkColorRGBA8888ToBGRA8888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                  uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToBGRA8888u8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // Both sides need srcWidth * 4. Equal rows do not make an in-place call legal; the __restrict
    // pointers still promise that the buffers are separate.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstStride == 0 || dstStride >= (srcWidth*4)));
    NRK_CALL(ColorRGBA8888ToBGRA8888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Output: OpenCV's 8-bit CIE L*a*b* of the sRGB colour (D65): bytes
// L* x 255/100, a* + 128, b* + 128, then the source alpha.
void nrkColorRGBA8888ToLABu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGBA8888ToLABu8);
    NRK_RULE_DSPGPU(ruleC1({src, dst}, srcWidth, srcStride, dstStride));
    // The output has four bytes per pixel because alpha travels along, so both rows need srcWidth
    // * 4. White has L* 100 and no colour, which gives the bytes 255, 128 and 128 before alpha; a
    // neutral grey differs from it in the first byte alone.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= srcWidth*4 ) && ( dstStride == 0 || dstStride >= srcWidth*4 ));
    NRK_CALL(ColorRGBA8888ToLABu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// The area rule multiplies the stride as passed: a zero stride gives area 0
// and keeps the DSP away.
void nrkColorRGB888ToGrayu8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToGrayu8);
    // A 640 x 480 image passed with srcStride 0 stays off the DSP, while the same image with 1920
    // counts 921600 bytes and may go there. Callers that want the DSP must write the packed source
    // stride out. A dstStride of 0 does no such harm, as it passes for a multiple of 4.
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(4, src, dst, srcStride, dstStride, srcWidth));
    // Neither the addresses nor the strides matter to the GPU rule, so a zero srcStride does not
    // keep the GPU out as it does the DSP.
    NRK_RULE_GPU(notMultiple(4, srcWidth));
    // The output has one byte per pixel: width 641 needs 1923 bytes in and 641 out. A zero on
    // either side passes as the packed row and goes to the table function as it is.
    NRK_CHECK_WIDE((srcWidth), src && srcWidth && srcHeight && (srcStride ==0 || srcStride >= srcWidth*3) && dst && (dstStride ==0 || dstStride >= srcWidth));
    NRK_CALL(ColorRGB888ToGrayu8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Takes the same arguments as nrkColorRGB888ToGrayu8 and adds the status. It multiplies the stride
// as passed as well, so a srcStride of 0 again gives an area of 0 and leaves the DSP out.
nrkStatus nrkColorRGB888ToGrayu8_v2(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                    uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorRGB888ToGrayu8_v2, NORLAK_EBADPARAM);
    NRK_RULE_DSPX(srcStride * srcHeight <= 25344 || notMultiple(4, src, dst, srcStride, dstStride, srcWidth));
    NRK_RULE_GPU(notMultiple(4, srcWidth));
    // At width 100 the least strides are 300 and 100. With srcStride written as 300, 85 rows give
    // 25500 bytes and clear the area rule; with 0 the same image is accepted here but does not
    // clear it.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * 3) && (dstStride == 0 || dstStride >= srcWidth));
    NRK_CALL(ColorRGB888ToGrayu8_v2, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Stands apart from its neighbours in two ways: zero strides are replaced by the packed row before
// the check, as in nrkColorRGB888toYCrCbu8_v2, and no DSP or GPU rule is stated. HSV888 keeps
// three bytes per pixel, so both sides use the same default.
nrkStatus nrkColorRGB888ToHSV888u8(const uint8_t* __restrict src, uint32_t srcWidth, uint32_t srcHeight,
                                   uint32_t srcStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    // Has to stay above the check, which has no case for 0 and would refuse the zero strides that
    // this entry means to accept. At width 640 both defaults come to 1920.
    NRK_STRIDE(srcStride, srcWidth * 3);
    NRK_STRIDE(dstStride, srcWidth * 3);
    NRK_FRAME(ColorRGB888ToHSV888u8, NORLAK_EBADPARAM);
    // The bounds use the widened width, while the defaults had to fit in 32 bits. At width
    // 1431655766 the packed row is 4294967298 bytes, a default stride is cut to 2, and the call is
    // refused here.
    NRK_CHECK_WIDE((srcWidth), src && dst && srcWidth && srcHeight && srcStride >= srcWidth * 3 && dstStride >= srcWidth * 3);
    NRK_CALL(ColorRGB888ToHSV888u8, src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// Layout conversions: srcY and dstY may be one plane (luma left in place), so
// they carry no restrict promise.
void nrkColorYCbCr444PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToYCbCr422Planaru8);
    // Six planes and six strides all have to qualify, so one chroma plane off a 16-byte boundary
    // keeps the whole conversion off the DSP and GPU. When luma is shared, its address and stride
    // are merely tested twice.
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // Source planes are full size in 4:4:4, so just the destination chroma rows are halved. At
    // width 641 the three source strides and dstYStride need 641, and the two destination chroma
    // strides need 321 and may not be 0. The two luma strides are not compared with each other, so
    // a caller sharing the plane must pass the same stride twice.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && ( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr444PlanarToYCbCr422Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Thins chroma out in both directions, while luma keeps its size and may stay where it is. The
// chroma outputs are __restrict, so they must not overlap the larger source planes, even though
// the result would fit inside them.
void nrkColorYCbCr444PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // The row bounds are the same as for 4:2:2 output. What differs is the number of chroma rows,
    // about half of srcHeight, and nothing in this test speaks of it; dstCb and dstCr must have
    // the rows that the table function writes, an odd height included.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && ( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr444PlanarToYCbCr420Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Goes from one chroma sample per two pixels to one per pixel. The source chroma planes are the
// short ones here, so the odd-width tests guard what is read and not what is written.
void nrkColorYCbCr422PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // At width 641 pixel 640 takes its chroma from sample 320. Source rows packed 320 apart have
    // no such sample, and reading it would fetch the first one of the next row, so zero source
    // chroma strides are refused. The destination rows are full width and may be packed with 0 at
    // the same width.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorYCbCr422PlanarToYCbCr444Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Both sides have half-width chroma rows, so the conversion changes the number of chroma rows and
// not their length. srcHeight counts luma rows: srcCb and srcCr have that many rows in 4:2:2, the
// destination planes fewer.
void nrkColorYCbCr422PlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // At an odd width four chroma strides must be given. Width 7 needs at least 4 for srcCb,
    // srcCr, dstCb and dstCr, and a single 0 among them refuses the call. At width 8 any of them
    // may be 0, which stands for 4.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr422PlanarToYCbCr420Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Chroma grows in both directions, so dstCb and dstCr need srcHeight rows of srcWidth samples,
// four times the samples of the source planes at even sizes. They cannot be the source planes
// enlarged in place, as the chroma pointers are __restrict.
void nrkColorYCbCr420PlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // holdsLastSample is asked about the two source strides and not about the destination, whose
    // rows have a sample per pixel. For width 5 the source chroma strides need 3, and dstCbStride
    // and dstCrStride need 5 or may be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorYCbCr420PlanarToYCbCr444Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// The reverse of the 4:2:2 to 4:2:0 conversion in shape: chroma rows keep their length and their
// number grows to srcHeight. The check is built like the one of that entry, as the row lengths on
// both sides are the same.
void nrkColorYCbCr420PlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                              const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                              uint8_t* dstY, uint8_t* __restrict dstCb, uint8_t* __restrict dstCr,
                                              uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCbStride, dstCrStride));
    // Width 1919 makes the chroma bound (1919 + 1) / 2 = 960. Given that, source and destination
    // pass with 960 or more, while 959, the packed distance at this width, is refused and so is
    // the 0 that stands for it.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr420PlanarToYCbCr422Planaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Interleaves the Cb and Cr planes into pairs without changing their resolution. With dstY equal
// to srcY, just the chroma has to move.
void nrkColorYCbCr444PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // The chroma output row is as long as the two input rows together: 641 and 641 bytes give
    // 1282. An odd width splits no pair, since a pixel has one of its own, and 0 is accepted for
    // all five strides.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && ( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorYCbCr444PlanarToYCbCr444PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Halves chroma across and interleaves it in one step, so no buffer for planar 4:2:2 is needed in
// between. Odd widths touch the output alone, because the source has a full-width chroma row.
void nrkColorYCbCr444PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // The plain check is enough here: srcWidth is compared as it stands, with no product or sum
    // that could wrap, and holdsLastPair takes its arguments as 64-bit values. A bound with
    // srcWidth * 2 or srcWidth + 1 added later would need the wide form.
    NRK_CHECK(srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && ( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr444PlanarToYCbCr422PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Output has the chroma layout with one row of pairs per two luma rows. dstC rows are as long as
// luma rows, so one stride value can serve dstY and dstC at an even width.
void nrkColorYCbCr444PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // At width 641 a dstCStride equal to dstYStride works only if both are padded: 641 would cut
    // the last pair in half, while 642 or 704 holds it. The three source strides may still be 0 or
    // 641.
    NRK_CHECK(srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && ( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr444PlanarToYCbCr420PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Spreads half-width chroma planes to a pair per pixel. A source chroma row of 320 samples at
// width 640 turns into 1280 bytes in dstC, half of them Cb and half Cr.
void nrkColorYCbCr422PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // Source and destination follow different odd-width rules. At width 641 srcCbStride and
    // srcCrStride must be given as 321 or more, whereas dstCStride may be 0, since a 4:4:4 row has
    // whole pairs at any width.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorYCbCr422PlanarToYCbCr444PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Changes the arrangement of chroma and not its resolution: sample i of srcCb and sample i of
// srcCr belong together as pair i of dstC.
void nrkColorYCbCr422PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // The same odd width is tested in two units. At 641 a planar row needs 321 samples, so the
    // source strides must be given and reach 321; the pairs need 2 x 321 = 642 bytes, so
    // dstCStride must pass 641. All three refuse 0 there and accept it at 640.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr422PlanarToYCbCr422PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Interleaves chroma and halves the number of its rows. The pair rows keep the chroma resolution
// across, so their length follows from the source rows: twice 320 samples give 640 bytes at width
// 640.
void nrkColorYCbCr422PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // Width 9 needs 5 samples in each source chroma row and 10 bytes in a dstC row. With
    // dstCStride 9 the bound is met but holdsLastPair fails, as pair 4 takes bytes 8 and 9.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr422PlanarToYCbCr420PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Starts from quarter-size chroma planes and ends with a pair per pixel, so dstC needs srcHeight
// rows of srcWidth * 2 bytes. At 640 x 480 these are 1280 x 480 = 614400 bytes.
void nrkColorYCbCr420PlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // holdsLastSample guards the reads from srcCb and srcCr; a packed source row at width 9 has 4
    // samples, and pixel 8 needs the one numbered 4. The destination bound takes the widened
    // srcWidth * 2, which from width 2^31 on exceeds what a 32-bit stride can say.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorYCbCr420PlanarToYCbCr444PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// Chroma gets more rows and becomes interleaved, while the count across stays at one sample of
// each kind per two pixels. dstC therefore needs srcHeight rows, not the smaller number that srcCb
// and srcCr have.
void nrkColorYCbCr420PlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // The tests on both sides come out alike at an odd width: no chroma stride may be 0. Width 101
    // needs 51 for each source plane and 102 for dstC, with 101 for the luma strides, which may
    // also be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr420PlanarToYCbCr422PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// A pure change of layout, so the number of chroma samples is the same on both sides. Calling it
// with one luma plane for srcY and dstY leaves the chroma as the part that needs a second buffer.
void nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcCb,
                                                    const uint8_t* __restrict srcCr, uint32_t srcWidth,
                                                    uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCbStride,
                                                    uint32_t srcCrStride, uint8_t* dstY, uint8_t* __restrict dstC,
                                                    uint32_t dstYStride, uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dstY, dstC}, srcWidth, srcYStride, srcCbStride, srcCrStride,
                    dstYStride, dstCStride));
    // At an even width 0 is accepted throughout: width 640 then means 640 for luma and dstC and
    // 320 for srcCb and srcCr. At 641 the two source chroma strides need 321 and dstCStride 642,
    // written out, because packed rows would lose the chroma of column 640.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr420PlanarToYCbCr420PseudoPlanaru8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride,
             srcCbStride, srcCrStride, dstY, dstC, dstYStride, dstCStride);
}

// From here on the source chroma may be pairs too, with one srcC pointer in place of two. The
// conversion halves the number of pairs in a row and keeps the number of rows.
void nrkColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // A source row of pairs takes twice the width and an output row the width rounded up to even:
    // 1282 and 642 at width 641. The source may be packed with 0 at that width, the output may
    // not.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Keeps the pairs interleaved and reduces them in both directions. srcC and dstC are __restrict
// and must be apart, although srcY and dstY may be the same plane.
void nrkColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // An image with width 3 needs 6 bytes in a srcC row and 4 in a dstC row. A srcCStride of 3 is
    // refused by the factor of 2, and a dstCStride of 3 by holdsLastPair.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Doubles the pairs in a row, so the destination rows are the longer ones. Here the odd width is a
// matter of reading: the last pixel uses a pair of its own in srcC.
void nrkColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // holdsLastPair is given srcCStride and not dstCStride. At width 641 a source stride of 641
    // would make pixel 640 take the second byte of its pair from the next row, hence 642 at least;
    // dstCStride needs 1282 or may be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Changes just the number of chroma rows, as the rows of pairs are equally long in 4:2:2 and
// 4:2:0. A single chroma stride can thus serve both sides, though the planes must not overlap.
void nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // Both chroma strides have to pass holdsLastPair, one for the rows read and one for those
    // written. No bound has a factor or a sum, because a 4:2:x row of pairs is compared with
    // srcWidth directly, and so the plain check is enough.
    NRK_CHECK(srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Chroma grows in both directions while staying in pairs: at even sizes dstC takes four times the
// bytes of srcC. srcHeight is the number of luma rows and also of the rows in dstC.
void nrkColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // Width 1279 needs 1280 bytes in a srcC row and 2558 in a dstC row. A srcCStride of 0 would
    // step by 1279 and is refused; a dstCStride of 0 stands for 2558 and is accepted.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) ));
    NRK_CALL(ColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Turns the chroma rows of 4:2:0 into one row per luma row, without changing how many pairs a row
// has. dstC must therefore have srcHeight rows even though srcC has about half as many.
void nrkColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                          uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                          uint32_t srcCStride, uint8_t* dstY,
                                                          uint8_t* __restrict dstC, uint32_t dstYStride,
                                                          uint32_t dstCStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstC}, srcWidth, srcYStride, srcCStride, dstYStride, dstCStride));
    // At width 1 the chroma strides still need 2 bytes, one whole pair: 0 and 1 are both refused
    // on either side. Luma rows are complete with 1 byte, so their strides may be 0 or 1 and up.
    NRK_CHECK(srcY && srcC && dstY && dstC && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && holdsLastPair(srcWidth, dstCStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8, srcY, srcC, srcWidth, srcHeight, srcYStride,
             srcCStride, dstY, dstC, dstYStride, dstCStride);
}

// Splits pairs into two planes without resampling. dstCb and dstCr have one stride each, so the
// two planes may be padded differently or lie in separate buffers.
void nrkColorYCbCr444PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // A srcC row holds srcWidth pairs, two bytes each, and each output row srcWidth samples: 1282
    // and 641 at width 641. With a sample per pixel on both sides no odd-width test is needed, and
    // 0 is accepted for each of the five strides.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorYCbCr444PseudoPlanarToYCbCr444Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Splits the pairs and halves chroma across in one pass. The source has a pair for every pixel, so
// an odd width matters just for dstCb and dstCr.
void nrkColorYCbCr444PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // For width 11 srcCStride must be 22 or more, or 0, and the output chroma strides 6 or more.
    // The packed distance for the output would be 5, one sample short of what 11 pixels need,
    // which is why 0 is not taken there.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr444PseudoPlanarToYCbCr422Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Leads from pairs at full resolution to separate planes reduced in both directions. Luma is
// passed through the same call, so dstY must be valid even when it is the same plane as srcY.
void nrkColorYCbCr444PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // A null dstY is refused along with the other pointers, so a caller that wants chroma alone
    // still has to name a luma plane, for instance srcY again. The chroma bounds are those of the
    // 4:2:2 entry, as rows are equally long in both layouts.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr444PseudoPlanarToYCbCr420Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Takes half-width pairs apart and widens them to a sample per pixel. The odd last pixel reads a
// pair of its own from srcC, so the source stride is the one with the stricter rule.
void nrkColorYCbCr422PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // srcCStride is compared with srcWidth and has to exceed it at an odd width: 642 at 641. The
    // destination strides may be 0 or 641 there. As no bound multiplies or adds to the width, the
    // plain check does.
    NRK_CHECK(srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorYCbCr422PseudoPlanarToYCbCr444Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Separates the pairs and leaves the chroma resolution alone: pair i of srcC supplies sample i of
// dstCb and of dstCr.
void nrkColorYCbCr422PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // At an odd width no chroma stride may be left at 0. Width 15 needs 16 bytes in a srcC row,
    // that is 8 pairs, and 8 samples in each output row. At width 16 the needs are the same, but 0
    // is allowed, since packed rows then hold all 8.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToYCbCr422Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Splits the pairs and drops to one chroma row per two luma rows. Row lengths on both sides follow
// from srcWidth as in the 4:2:2 output, so the check cannot show which of the two layouts is
// written.
void nrkColorYCbCr422PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // Reading and writing are guarded by different helpers because their strides count different
    // things: holdsLastPair compares bytes of pairs with the width, holdsLastSample just asks that
    // a planar stride was given, its size being covered by the bound of (srcWidth + 1) / 2 beside
    // it.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToYCbCr420Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Enlarges chroma in both directions and separates it. dstCb and dstCr each become as large as
// dstY, srcWidth samples in srcHeight rows.
void nrkColorYCbCr420PseudoPlanarToYCbCr444Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToYCbCr444Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // Width 641 with all strides 0 fails on srcCStride alone: packed source rows would be 641
    // bytes, half a pair short. Passing 642 for it and leaving the other four at 0 makes the call
    // valid, provided srcC is laid out that way.
    NRK_CHECK(srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth ));
    NRK_CALL(ColorYCbCr420PseudoPlanarToYCbCr444Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Chroma rows keep their sample count and grow in number, so dstCb and dstCr need srcHeight rows.
// The source has fewer, and how an odd height is spread over them is decided in the table
// function.
void nrkColorYCbCr420PseudoPlanarToYCbCr422Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToYCbCr422Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // Width 21 needs a srcCStride of 22 or more and output chroma strides of 11 or more. For srcC,
    // 21 passes the bound and is stopped by holdsLastPair; for the planes, 10 is already stopped
    // by the bound.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToYCbCr422Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// Changes pairs into planes at the same resolution and is the counterpart of
// nrkColorYCbCr420PlanarToYCbCr420PseudoPlanaru8. Running one after the other needs separate
// chroma buffers, while luma can stay in place in both calls.
void nrkColorYCbCr420PseudoPlanarToYCbCr420Planaru8(const uint8_t* srcY, const uint8_t* __restrict srcC,
                                                    uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                                    uint32_t srcCStride, uint8_t* dstY, uint8_t* __restrict dstCb,
                                                    uint8_t* __restrict dstCr, uint32_t dstYStride,
                                                    uint32_t dstCbStride, uint32_t dstCrStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToYCbCr420Planaru8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dstY, dstCb, dstCr}, srcWidth, srcYStride, srcCStride, dstYStride,
                    dstCbStride, dstCrStride));
    // At 1920 wide, 0 for all strides means 1920 for luma and srcC and 960 for dstCb and dstCr.
    // One pixel less, at 1919, the chroma strides have to be written out as 1920 and 960 at least,
    // since the packed distances would be 1919 and 959.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && holdsLastPair(srcWidth, srcCStride) && ( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && ( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToYCbCr420Planaru8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride,
             dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride);
}

// The conversions to RGB declare srcY as __restrict again, unlike the layout conversions above:
// dst holds RGB, so no input plane can stay in place and dst has to lie apart from the planes it
// is made from.
void nrkColorYCbCr444PlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // sizeof(uint8_t) is 1 and leaves the numbers as they are, so the bounds are plain byte
    // counts: 641 for each source plane and 1282 for dst at width 641. With a Cb and a Cr sample
    // for each pixel, odd widths need no extra test.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PlanarToRGB565u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Shares its source side with the RGB565 and RGBA8888 conversions around it; they differ in the
// bytes per output pixel and in the table function.
void nrkColorYCbCr444PlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // The output needs 3 bytes per pixel: width 641 asks for 1923. A source stride covers one
    // sample per pixel, so a caller passing chroma strides of 321, as for 4:2:2 planes, is
    // refused.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PlanarToRGB888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// YCbCr brings no alpha, so the fourth byte of the output pixels is up to the table function, as
// in the RGB conversions that add one.
void nrkColorYCbCr444PlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                        const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                        uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // At width 2^30 the output row would be 4294967296 bytes, which a 32-bit dstStride cannot
    // state, so a given stride is refused there. The widened product is what makes the bound see
    // this, where a 32-bit one would be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PlanarToRGBA8888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Two neighbouring pixels share a Cb and a Cr sample, so the source chroma rows are half as long
// as luma rows while their number equals srcHeight.
void nrkColorYCbCr422PlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // No holdsLastSample here, unlike in the layout conversions: the packed default of these
    // entries is (srcWidth + 1) / 2, which keeps a sample for an odd last pixel. At width 641 zero
    // chroma strides are accepted and mean 321. A plane packed at 320 must not be passed with 0 at
    // this width, as its rows would be read one sample too far apart.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr422PlanarToRGB565u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Takes the same source planes as the RGB565 form and writes three bytes per pixel. Its zero
// chroma strides have the rounded-up meaning as well.
void nrkColorYCbCr422PlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // Width 641 needs 641 for luma, 321 for each chroma plane and 1923 for dst, or 0 for any of
    // them. The odd last pixel uses sample 320, the one that the rounding up makes room for.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr422PlanarToRGB888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Writes four-byte pixels from planes that hold no alpha, so the caller should not expect to find
// a value of its own choosing in the fourth byte.
void nrkColorYCbCr422PlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                        const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                        uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // In the chroma bound the sum comes first and then the halving: 7 gives (7 + 1) / 2 = 4,
    // whereas 7 / 2 + 1 would also give 4 but turn 8 into 5 and refuse packed even rows.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr422PlanarToRGBA8888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Differs from the 4:2:2 form in that a chroma row also serves two luma rows. This entry passes
// srcHeight on in luma rows; the caller must not halve it for the sake of the chroma planes.
void nrkColorYCbCr420PlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // The check covers row lengths alone. For an even width such as 640 chroma strides of 0 or 320
    // and up pass, and for 641 it is 0 or 321 and up. Whether srcCb and srcCr have enough rows for
    // srcHeight cannot be seen from the arguments.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr420PlanarToRGB565u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Uses the bounds of the 4:2:2 form for the same output, because subsampling down the image leaves
// the row lengths unchanged. Passing 4:2:2 planes here is thus not noticed and gives wrong colours
// further down the picture.
void nrkColorYCbCr420PlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                      const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                      uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // Width 1921 needs 1921 bytes of luma, 961 in each chroma row and 5763 in dst. The Cb and Cr
    // strides are tested apart, so the planes may be padded differently.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr420PlanarToRGB888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// The last of the planar sources, with four output bytes per pixel. From 640 x 480 luma it fills
// 2560 x 480 = 1228800 bytes when dst is packed.
void nrkColorYCbCr420PlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcCb,
                                        const uint8_t* __restrict srcCr, uint32_t srcWidth, uint32_t srcHeight,
                                        uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride,
                                        uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcCb, srcCr, dst}, srcWidth, srcYStride, srcCbStride, srcCrStride, dstStride));
    // For width 3 the chroma rows need 2 samples and dst 12 bytes. Chroma strides of 1 are
    // refused, although 1 is the packed distance floor(3 / 2) that the layout conversions go by.
    NRK_CHECK_WIDE((srcWidth), srcY && srcCb && srcCr && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr420PlanarToRGBA8888u8, srcY, srcCb, srcCr, srcWidth, srcHeight, srcYStride, srcCbStride,
             srcCrStride, dst, dstStride);
}

// Reads chroma as pairs from one plane, so srcCStride stands where the planar forms have two
// strides. Both srcC and dst are counted in bytes with two per pixel.
void nrkColorYCbCr444PseudoPlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // srcC and dst need the same row length, 1282 at width 641, so here a mix-up of these two
    // strides is not caught when both are packed. A pair per pixel means that no stride rule for
    // odd widths is needed, and 0 is accepted.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PseudoPlanarToRGB565u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// The source side matches the RGB565 form: luma of one byte per pixel and pairs of two. Just the
// output pixel is larger.
void nrkColorYCbCr444PseudoPlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // At width 641 the least strides are 641, 1282 and 1923. A srcCStride of 641, which would do
    // for 4:2:2 pairs at an even width, is too short for 4:4:4 and is refused.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PseudoPlanarToRGB888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// Gives four-byte pixels, the fourth of whose bytes has no source among Y, Cb and Cr and is filled
// by the table function.
void nrkColorYCbCr444PseudoPlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                              uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                              uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr444PseudoPlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // Packed rows are 640, 1280 and 2560 bytes at width 640. Each is a multiple of 8, so given
    // strides and zeros pass the vector rule alike.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))));
    NRK_CALL(ColorYCbCr444PseudoPlanarToRGBA8888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// A 4:2:x pair serves pixels 2i and 2i+1, so an odd width converts one more
// chroma byte than srcWidth: its rows need a stride that holds whole pairs (0
// would step by srcWidth), width 1 too (a row of 0 or 1 bytes is half a pair).
void nrkColorYCbCr422PseudoPlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // Zero is a valid srcCStride at even widths alone: 640 accepts 0, 641 needs 642 or more. That
    // is stricter than in the planar 4:2:2 conversions to RGB, which accept zero chroma strides at
    // an odd width, so code that switches between the two layouts must take care of it.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToRGB565u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// Has the chroma rules of the RGB565 form above, with an output of three bytes per pixel. The
// source rows do not depend on the output format, so a srcCStride accepted by one is accepted by
// the other.
void nrkColorYCbCr422PseudoPlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // At width 5 srcCStride must be 6 or more and dstStride 15 or more, or 0 for dst. The strides
    // 0 and 5 for srcC fail in holdsLastPair, because pixel 4 needs bytes 4 and 5.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToRGB888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// Reads the same planes once more for four-byte output; the alpha byte does not come from srcC,
// whose bytes are Cb and Cr in turn.
void nrkColorYCbCr422PseudoPlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                              uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                              uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr422PseudoPlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // Width 1 is refused with a srcCStride of 0 or 1 and accepted with 2, the one pair that the
    // pixel reads. dstStride then needs 4, or may be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr422PseudoPlanarToRGBA8888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// Unlike nrkColorYCrCb420PseudoPlanarToRGB8888u8, which gets luma and chroma through one src
// pointer, this entry takes srcY and srcC apart, so the two planes need not follow each other in
// memory.
void nrkColorYCbCr420PseudoPlanarToRGB565u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToRGB565u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // At width 641 a row of srcC serves two luma rows with 321 pairs, or 642 bytes. holdsLastPair
    // enforces that length; the bound before it would be content with 641.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToRGB565u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// The chroma plane has about half as many rows as srcHeight says, but rows as long as those of
// luma. An image whose planes share one stride can pass it for both, as long as it exceeds an odd
// width.
void nrkColorYCbCr420PseudoPlanarToRGB888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                            uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                            uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToRGB888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // With 1919 pixels a shared stride of 1920 serves srcY and srcC; 1919 would do for luma and is
    // refused for the pairs. dstStride needs 5757 then, or may be 0.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToRGB888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}

// Output pixels have four bytes, so dst must hold srcHeight rows of at least srcWidth * 4 bytes,
// and padding between rows is allowed through dstStride.
void nrkColorYCbCr420PseudoPlanarToRGBA8888u8(const uint8_t* __restrict srcY, const uint8_t* __restrict srcC,
                                              uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride,
                                              uint32_t srcCStride, uint8_t* __restrict dst, uint32_t dstStride)
{
    NRK_FRAME(ColorYCbCr420PseudoPlanarToRGBA8888u8);
    NRK_RULE_DSPGPU(ruleC1({srcY, srcC, dst}, srcWidth, srcYStride, srcCStride, dstStride));
    // The strides for width 7 are 7 for luma, 8 for the pairs and 28 for dst. Of these 0 may
    // replace the first and the last but not the middle one, whose packed row of 7 bytes ends
    // inside a pair.
    NRK_CHECK_WIDE((srcWidth), srcY && srcC && dst && srcWidth && srcHeight && ( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && ( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && ( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))) && holdsLastPair(srcWidth, srcCStride));
    NRK_CALL(ColorYCbCr420PseudoPlanarToRGBA8888u8, srcY, srcC, srcWidth, srcHeight, srcYStride, srcCStride, dst,
             dstStride);
}
