// YCbCr layout conversions among 4:4:4, 4:2:2 and 4:2:0, each planar or
// pseudo-planar (30 drivers), and the portable horizontal chroma
// resampling kernels behind the downsample_* and upsample_* helper pointers.
// Also the drivers of the RGB packings (15, with 8 status forms), of the
// conversions from RGB to YCbCr (18) and of the Cb/Cr swap: row walks over
// the kernels behind their helper pointers (norlakColorRgbConversionC).
//
// All 30 drivers are one walk (convertLayout): luma rows are copied, chroma
// rows go through the row operation that the pair of layouts selects from
// kRowOps. Horizontally, 4:4:4 to 4:2:x keeps the even columns, 4:2:x to
// 4:4:4 interpolates 3:1 when the planarity stays and duplicates when it
// changes; vertically, 4:2:0 outputs take the even source rows and 4:2:0
// sources serve two output rows (the second a copy of the first). The
// chroma element under an odd width's last luma column is the walk's, not
// the kernels': it goes where the rows hold it (holdsLast).
#include "common/norlakHelper.h"
#include "cpu/norlakChromaRows.h"
#include "cpu/norlakColorRows.h"

#include <cstring>

using namespace nrk::chroma;

// ---- Row kernels ----------------------------------------------------------
// Down-sampling keeps floor(length/2) outputs and so reads nothing of an odd
// last sample's neighbour; the NEON kernels finish with the same loops.

void downsample_horizontalC(const uint8_t* p_src, uint8_t* p_dst, uint32_t length)
{
    keepEvenFrom<1>(p_src, p_dst, 0, length / 2);
}

void downsample_horizontal_iC(const uint8_t* p_src, uint8_t* p_dst, uint32_t length)
{
    keepEvenFrom<2>(p_src, p_dst, 0, length / 2);
}

void downsample_and_interleave_horizontalC(const uint8_t* p_src1, const uint8_t* p_src2, uint8_t* p_dst,
                                           uint32_t length)
{
    keepEvenInterleaveFrom(p_src1, p_src2, p_dst, 0, length / 2);
}

void upsample_and_interleave_horizontalC(const uint8_t* p_src1, const uint8_t* p_src2, uint8_t* p_dst,
                                         uint32_t length)
{
    doubleInterleaveFrom(p_src1, p_src2, p_dst, 0, length);
}

void downsample_and_deinterleave_horizontalC(const uint8_t* p_src, uint8_t* p_dst1, uint8_t* p_dst2,
                                             uint32_t length)
{
    keepEvenDeinterleaveFrom(p_src, p_dst1, p_dst2, 0, length / 2);
}

void upsample_and_deinterleave_horizontalC(const uint8_t* p_src, uint8_t* p_dst1, uint8_t* p_dst2, uint32_t length)
{
    doubleDeinterleaveFrom(p_src, p_dst1, p_dst2, 0, length);
}

// ---- Layout drivers -------------------------------------------------------
namespace {

enum Sub : uint8_t { k444, k422, k420 };

struct Format {
    Sub sub;
    bool planar;
};

constexpr Format kFmt444Planar{k444, true};
constexpr Format kFmt422Planar{k422, true};
constexpr Format kFmt420Planar{k420, true};
constexpr Format kFmt444PseudoPlanar{k444, false};
constexpr Format kFmt422PseudoPlanar{k422, false};
constexpr Format kFmt420PseudoPlanar{k420, false};

// Bytes of a packed chroma row: what a zero stride stands for and what a
// copied 4:2:0 row carries into the row below it. A 4:2:x pseudo-planar
// row is srcWidth bytes even for an odd width (half a pair at its end).
size_t packedChromaRow(Format f, size_t width)
{
    if (f.planar) return f.sub == k444 ? width : width / 2;
    return f.sub == k444 ? 2 * width : width;
}

// Planes of one image; c1 is null for a pseudo-planar image, whose c0 is
// the interleaved chroma plane. Strides are size_t so that row offsets and
// the doubled strides of even-row reading cannot wrap.
template <class P>
struct Image {
    P* y;
    P* c0;
    P* c1;
    size_t yStride, c0Stride, c1Stride;

    P* lumaRow(size_t r) const { return y + r * yStride; }
    P* chroma0(size_t r) const { return c0 + r * c0Stride; }
    P* chroma1(size_t r) const { return c1 ? c1 + r * c1Stride : nullptr; }
};

size_t orPacked(uint32_t stride, size_t packed) { return stride ? stride : packed; }

template <class P>
Image<P> planarImage(Format f, uint32_t width, P* y, P* cb, P* cr, uint32_t yStride, uint32_t cbStride,
                     uint32_t crStride)
{
    const size_t c = packedChromaRow(f, width);
    return {y, cb, cr, orPacked(yStride, width), orPacked(cbStride, c), orPacked(crStride, c)};
}

template <class P>
Image<P> pseudoPlanarImage(Format f, uint32_t width, P* y, P* c, uint32_t yStride, uint32_t cStride)
{
    return {y, c, nullptr, orPacked(yStride, width), orPacked(cStride, packedChromaRow(f, width)), 0};
}

// The helper pointers, read once per conversion.
struct Kernels {
    pfndownsample_horizontal down = NRK_HELPER_CALL(downsample_horizontal_);
    pfndownsample_horizontal_i downPairs = NRK_HELPER_CALL(downsample_horizontal_i_);
    pfndownsample_and_interleave_horizontal downInterleave = NRK_HELPER_CALL(downsample_and_interleave_horizontal_);
    pfnupsample_and_interleave_horizontal upInterleave = NRK_HELPER_CALL(upsample_and_interleave_horizontal_);
    pfndownsample_and_deinterleave_horizontal downDeinterleave =
        NRK_HELPER_CALL(downsample_and_deinterleave_horizontal_);
    pfnupsample_and_deinterleave_horizontal upDeinterleave = NRK_HELPER_CALL(upsample_and_deinterleave_horizontal_);
    pfnchroma_up_hori_planar upPlanes = NRK_HELPER_CALL(chroma_up_hori_planar_);
    pfnchroma_up_hori upPairs = NRK_HELPER_CALL(chroma_up_hori_);
    pfninrk_yuv_interleave_chroma interleave = NRK_HELPER_CALL(inrk_yuv_interleave_chroma_);
    pfninrk_yuv_deinterleave_cbcr deinterleave = NRK_HELPER_CALL(inrk_yuv_deinterleave_cbcr_);
};

// One source chroma row (s1 null when pseudo-planar) and one destination
// chroma row (d1 likewise).
struct ChromaRow {
    const uint8_t* s0;
    const uint8_t* s1;
    uint8_t* d0;
    uint8_t* d1;
};

struct Widths {
    uint32_t luma;    // srcWidth: source samples of a 4:4:4 row
    uint32_t half;    // floor(srcWidth/2): samples or pairs of a 4:2:x row
    uint32_t same;    // samples or pairs per row when the subsampling stays
    size_t sameBytes; // bytes of a pseudo-planar row when the subsampling stays
};

using RowOp = void (*)(const Kernels&, const ChromaRow&, const Widths&);

// Same subsampling: copy or re-arrange.
void copyPlanes(const Kernels&, const ChromaRow& r, const Widths& w)
{
    std::memcpy(r.d0, r.s0, w.same);
    std::memcpy(r.d1, r.s1, w.same);
}
void copyPairs(const Kernels&, const ChromaRow& r, const Widths& w) { std::memcpy(r.d0, r.s0, w.sameBytes); }
void interleave(const Kernels& k, const ChromaRow& r, const Widths& w) { k.interleave(r.d0, w.same, r.s0, r.s1); }
void deinterleave(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.deinterleave(r.s0, w.same, r.d0, r.d1, nullptr);
}

// 4:4:4 to 4:2:x: even columns.
void downPlanes(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.down(r.s0, r.d0, w.luma);
    k.down(r.s1, r.d1, w.luma);
}
void downPairs(const Kernels& k, const ChromaRow& r, const Widths& w) { k.downPairs(r.s0, r.d0, w.luma); }
void downInterleave(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.downInterleave(r.s0, r.s1, r.d0, w.luma);
}
void downDeinterleave(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.downDeinterleave(r.s0, r.d0, r.d1, w.luma);
}

// 4:2:x to 4:4:4: interpolated where the planarity stays, duplicated where
// it changes.
void upPlanes(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.upPlanes(r.s0, r.d0, w.half);
    k.upPlanes(r.s1, r.d1, w.half);
}
void upPairs(const Kernels& k, const ChromaRow& r, const Widths& w) { k.upPairs(r.s0, r.d0, 2 * w.half); }
void upInterleave(const Kernels& k, const ChromaRow& r, const Widths& w) { k.upInterleave(r.s0, r.s1, r.d0, w.half); }
void upDeinterleave(const Kernels& k, const ChromaRow& r, const Widths& w)
{
    k.upDeinterleave(r.s0, r.d0, r.d1, w.half);
}

// Does a chroma row of an odd width hold element n = floor(w/2), the one
// under the last luma column, which the kernels (floor(w/2) elements of a
// 4:2:x row) leave alone? A 4:4:4 row always does. A 4:2:x planar row does
// when its stride leaves room: a given stride does (the entries ask for
// ceil(w/2)), the zero default of floor(w/2) does not; a source of width 1
// does under any stride, as a zero one lays every row on that one byte. A
// 4:2:x row of pairs is w bytes, half a pair short of it, so only a stride
// past w bytes holds the whole pair. (The entries refuse an odd width with
// any 4:2:x row that does not hold it; the members, which callers of the
// table may reach with such rows, keep to what the rows hold.)
bool holdsLast(Format f, size_t stride, uint32_t width, bool source)
{
    const size_t n = width / 2;
    if (f.sub == k444) return true;
    if (!f.planar) return stride > width;
    return stride > n || (source && n == 0);
}

// The last column of a 4:4:4 row up-sampled from an odd width takes chroma
// element floor(w/2) where the source row holds it, else the row's last
// one; at width 1 a row of pairs that holds only the half pair gives its Cb,
// and Cr is taken as 128, as the conversions to RGB read that row.
struct LastSample {
    uint8_t cb, cr;
};

LastSample lastSampleOf(Format from, const Image<const uint8_t>& src, size_t row, uint32_t width)
{
    const size_t n = width / 2;
    if (from.planar) {
        auto pick = [&](const uint8_t* samples, size_t stride) {
            return samples[holdsLast(from, stride, width, true) ? n : n - 1];
        };
        return {pick(src.chroma0(row), src.c0Stride), pick(src.chroma1(row), src.c1Stride)};
    }
    const uint8_t* pairs = src.chroma0(row);
    if (holdsLast(from, src.c0Stride, width, true)) return {pairs[2 * n], pairs[2 * n + 1]};
    if (n == 0) return {pairs[0], 128};
    return {pairs[2 * n - 2], pairs[2 * n - 1]};
}

void putLastSample(const ChromaRow& r, uint32_t width, LastSample s)
{
    const size_t x = width - 1;
    if (r.d1) {
        r.d0[x] = s.cb;
        r.d1[x] = s.cr;
    } else {
        r.d0[2 * x] = s.cb;
        r.d0[2 * x + 1] = s.cr;
    }
}

// Down to 4:2:x or across 4:2:x layouts, an odd width's last chroma
// element (column w-1 of a 4:4:4 row, element floor(w/2) of a 4:2:x one)
// becomes element floor(w/2) of the destination rows that hold it, where
// the source rows it comes from hold it too: a plane by itself, a row of
// pairs only whole (both of its sources). c0 and c1 are the destination's
// planes (c0 alone for pairs); a zero stride keeps the packed rows as they
// were, floor(w/2) elements.
struct Carry {
    bool c0 = false, c1 = false;
};

Carry carryOf(Format from, const Image<const uint8_t>& src, Format to, const Image<uint8_t>& dst, uint32_t width)
{
    if (width % 2 == 0 || to.sub == k444) return {};
    const bool cb = holdsLast(from, src.c0Stride, width, true);
    const bool cr = from.planar ? holdsLast(from, src.c1Stride, width, true) : cb;
    if (!to.planar) return {cb && cr && holdsLast(to, dst.c0Stride, width, false), false};
    return {cb && holdsLast(to, dst.c0Stride, width, false), cr && holdsLast(to, dst.c1Stride, width, false)};
}

// Reads only the source rows of what it writes: one of two source planes
// may end before the element.
void putCarried(const ChromaRow& r, Format from, uint32_t width, Carry carry)
{
    const size_t n = width / 2, k = from.sub == k444 ? width - 1 : n;
    auto cb = [&] { return r.s1 ? r.s0[k] : r.s0[2 * k]; };
    auto cr = [&] { return r.s1 ? r.s1[k] : r.s0[2 * k + 1]; };
    if (r.d1) {
        if (carry.c0) r.d0[n] = cb();
        if (carry.c1) r.d1[n] = cr();
    } else if (carry.c0) {
        r.d0[2 * n] = cb();
        r.d0[2 * n + 1] = cr();
    }
}

enum Horizontal { kSame, kDown, kUp };

// [horizontal][source planar][destination planar]
constexpr RowOp kRowOps[3][2][2] = {
    {{copyPairs, deinterleave}, {interleave, copyPlanes}},
    {{downPairs, downDeinterleave}, {downInterleave, downPlanes}},
    {{upPairs, upDeinterleave}, {upInterleave, upPlanes}},
};

Horizontal horizontal(Format from, Format to)
{
    if (from.sub == k444 && to.sub != k444) return kDown;
    if (from.sub != k444 && to.sub == k444) return kUp;
    return kSame;
}

void convertLayout(Format from, const Image<const uint8_t>& src, Format to, const Image<uint8_t>& dst,
                   uint32_t width, uint32_t height)
{
    const Kernels kernels;
    const Horizontal way = horizontal(from, to);
    const RowOp op = kRowOps[way][from.planar][to.planar];
    const bool lastOnItsOwn = way == kUp && width % 2;
    const Carry carry = carryOf(from, src, to, dst, width);
    const bool carried = carry.c0 || carry.c1;
    const uint32_t same = from.sub == k444 ? width : width / 2;
    const Widths widths{width, width / 2, same, packedChromaRow(from, width)};

    // The same luma plane in and out is converted in place: luma stays. Rows
    // of distinct planes may still overlap when the caller lays them so;
    // memmove keeps that defined. Two packed luma planes are one long row.
    bool copyLuma = src.y != dst.y;
    if (copyLuma && src.yStride == width && dst.yStride == width) {
        std::memmove(dst.y, src.y, static_cast<size_t>(width) * height);
        copyLuma = false;
    }
    auto luma = [&](size_t r) {
        if (copyLuma) std::memmove(dst.lumaRow(r), src.lumaRow(r), width);
    };
    auto chroma = [&](size_t srcRow, size_t dstRow) {
        const ChromaRow row{src.chroma0(srcRow), src.chroma1(srcRow), dst.chroma0(dstRow), dst.chroma1(dstRow)};
        op(kernels, row, widths);
        if (lastOnItsOwn) putLastSample(row, width, lastSampleOf(from, src, srcRow, width));
        if (carried) putCarried(row, from, width, carry);
    };

    if (from.sub != k420 && to.sub != k420) {
        for (size_t r = 0; r < height; ++r) {
            luma(r);
            chroma(r, r);
        }
        return;
    }

    // Two luma rows per step; an odd last step has one luma row and, for
    // outputs of full chroma height, one chroma row. The second of two rows
    // from one 4:2:0 source row copies what the first was given: its packed
    // row (whole pairs only, where they were interleaved from planes) and
    // the last element where its plane took it.
    size_t copied = packedChromaRow(to, width);
    if (way == kSame && from.planar && !to.planar) copied = 2 * size_t{width / 2};
    const size_t withLast = to.planar ? width / 2 + 1 : size_t{width} + 1;
    const size_t copied0 = carry.c0 ? withLast : copied, copied1 = carry.c1 ? withLast : copied;
    for (size_t r = 0; r < height; r += 2) {
        const bool second = r + 1 < height;
        luma(r);
        if (second) luma(r + 1);
        if (from.sub == k420 && to.sub == k420) {
            chroma(r / 2, r / 2);
        } else if (to.sub == k420) {
            chroma(r, r / 2);
        } else {
            chroma(r / 2, r);
            if (second) {
                std::memcpy(dst.chroma0(r + 1), dst.chroma0(r), copied0);
                if (dst.c1) std::memcpy(dst.chroma1(r + 1), dst.chroma1(r), copied1);
            }
        }
    }
}

} // namespace

#define NRK_YUV_PLANAR_TO_PLANAR(from, to) \
    void nrkColorYCbCr##from##ToYCbCr##to##u8C( \
        const uint8_t* srcY, const uint8_t* srcCb, const uint8_t* srcCr, uint32_t srcWidth, uint32_t srcHeight, \
        uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, uint8_t* dstCb, \
        uint8_t* dstCr, uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride) \
    { \
        convertLayout(kFmt##from, \
                      planarImage(kFmt##from, srcWidth, srcY, srcCb, srcCr, srcYStride, srcCbStride, srcCrStride), \
                      kFmt##to, \
                      planarImage(kFmt##to, srcWidth, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride), \
                      srcWidth, srcHeight); \
    }

#define NRK_YUV_PLANAR_TO_PSEUDO(from, to) \
    void nrkColorYCbCr##from##ToYCbCr##to##u8C(const uint8_t* srcY, const uint8_t* srcCb, const uint8_t* srcCr, \
                                               uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, \
                                               uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dstY, \
                                               uint8_t* dstC, uint32_t dstYStride, uint32_t dstCStride) \
    { \
        convertLayout(kFmt##from, \
                      planarImage(kFmt##from, srcWidth, srcY, srcCb, srcCr, srcYStride, srcCbStride, srcCrStride), \
                      kFmt##to, pseudoPlanarImage(kFmt##to, srcWidth, dstY, dstC, dstYStride, dstCStride), srcWidth, \
                      srcHeight); \
    }

#define NRK_YUV_PSEUDO_TO_PSEUDO(from, to) \
    void nrkColorYCbCr##from##ToYCbCr##to##u8C(const uint8_t* srcY, const uint8_t* srcC, uint32_t srcWidth, \
                                               uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, \
                                               uint8_t* dstY, uint8_t* dstC, uint32_t dstYStride, \
                                               uint32_t dstCStride) \
    { \
        convertLayout(kFmt##from, pseudoPlanarImage(kFmt##from, srcWidth, srcY, srcC, srcYStride, srcCStride), \
                      kFmt##to, pseudoPlanarImage(kFmt##to, srcWidth, dstY, dstC, dstYStride, dstCStride), srcWidth, \
                      srcHeight); \
    }

#define NRK_YUV_PSEUDO_TO_PLANAR(from, to) \
    void nrkColorYCbCr##from##ToYCbCr##to##u8C(const uint8_t* srcY, const uint8_t* srcC, uint32_t srcWidth, \
                                               uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride, \
                                               uint8_t* dstY, uint8_t* dstCb, uint8_t* dstCr, uint32_t dstYStride, \
                                               uint32_t dstCbStride, uint32_t dstCrStride) \
    { \
        convertLayout(kFmt##from, pseudoPlanarImage(kFmt##from, srcWidth, srcY, srcC, srcYStride, srcCStride), \
                      kFmt##to, \
                      planarImage(kFmt##to, srcWidth, dstY, dstCb, dstCr, dstYStride, dstCbStride, dstCrStride), \
                      srcWidth, srcHeight); \
    }

NRK_YUV_PLANAR_TO_PLANAR(444Planar, 422Planar)
NRK_YUV_PLANAR_TO_PLANAR(444Planar, 420Planar)
NRK_YUV_PLANAR_TO_PLANAR(422Planar, 444Planar)
NRK_YUV_PLANAR_TO_PLANAR(422Planar, 420Planar)
NRK_YUV_PLANAR_TO_PLANAR(420Planar, 444Planar)
NRK_YUV_PLANAR_TO_PLANAR(420Planar, 422Planar)

NRK_YUV_PLANAR_TO_PSEUDO(444Planar, 444PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(444Planar, 422PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(444Planar, 420PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(422Planar, 444PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(422Planar, 422PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(422Planar, 420PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(420Planar, 444PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(420Planar, 422PseudoPlanar)
NRK_YUV_PLANAR_TO_PSEUDO(420Planar, 420PseudoPlanar)

NRK_YUV_PSEUDO_TO_PSEUDO(444PseudoPlanar, 422PseudoPlanar)
NRK_YUV_PSEUDO_TO_PSEUDO(444PseudoPlanar, 420PseudoPlanar)
NRK_YUV_PSEUDO_TO_PSEUDO(422PseudoPlanar, 444PseudoPlanar)
NRK_YUV_PSEUDO_TO_PSEUDO(422PseudoPlanar, 420PseudoPlanar)
NRK_YUV_PSEUDO_TO_PSEUDO(420PseudoPlanar, 444PseudoPlanar)
NRK_YUV_PSEUDO_TO_PSEUDO(420PseudoPlanar, 422PseudoPlanar)

NRK_YUV_PSEUDO_TO_PLANAR(444PseudoPlanar, 444Planar)
NRK_YUV_PSEUDO_TO_PLANAR(444PseudoPlanar, 422Planar)
NRK_YUV_PSEUDO_TO_PLANAR(444PseudoPlanar, 420Planar)
NRK_YUV_PSEUDO_TO_PLANAR(422PseudoPlanar, 444Planar)
NRK_YUV_PSEUDO_TO_PLANAR(422PseudoPlanar, 422Planar)
NRK_YUV_PSEUDO_TO_PLANAR(422PseudoPlanar, 420Planar)
NRK_YUV_PSEUDO_TO_PLANAR(420PseudoPlanar, 444Planar)
NRK_YUV_PSEUDO_TO_PLANAR(420PseudoPlanar, 422Planar)
NRK_YUV_PSEUDO_TO_PLANAR(420PseudoPlanar, 420Planar)

// ---- RGB packings -----------------------------------------------------------
// A zero stride is the packed row of its format; packed images convert as
// one long row.

#define NRK_REPACK_DRIVER(F, T, kernel, fromBytes, toBytes) \
    void nrkColor##F##To##T##u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                     uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::color::walkRows(NRK_HELPER_CALL(kernel##_), src, srcStride, fromBytes, dst, dstStride, toBytes, srcWidth, \
                             srcHeight); \
    }

NRK_REPACK_DRIVER(RGB565, RGB888, rgb565_to_rgb888, 2, 3)
NRK_REPACK_DRIVER(RGB565, RGBA8888, rgb565_to_rgba8888, 2, 4)
NRK_REPACK_DRIVER(RGB565, BGR565, rgb565_to_bgr565, 2, 2)
NRK_REPACK_DRIVER(RGB565, BGR888, rgb565_to_bgr888, 2, 3)
NRK_REPACK_DRIVER(RGB565, BGRA8888, rgb565_to_bgra8888, 2, 4)
NRK_REPACK_DRIVER(RGB888, RGB565, rgb888_to_rgb565, 3, 2)
NRK_REPACK_DRIVER(RGB888, RGBA8888, rgb888_to_rgba8888, 3, 4)
NRK_REPACK_DRIVER(RGB888, BGR565, rgb888_to_bgr565, 3, 2)
NRK_REPACK_DRIVER(RGB888, BGR888, rgb888_to_bgr888, 3, 3)
NRK_REPACK_DRIVER(RGB888, BGRA8888, rgb888_to_bgra8888, 3, 4)
NRK_REPACK_DRIVER(RGBA8888, RGB565, rgba8888_to_rgb565, 4, 2)
NRK_REPACK_DRIVER(RGBA8888, RGB888, rgba8888_to_rgb888, 4, 3)
NRK_REPACK_DRIVER(RGBA8888, BGR565, rgba8888_to_bgr565, 4, 2)
NRK_REPACK_DRIVER(RGBA8888, BGR888, rgba8888_to_bgr888, 4, 3)
NRK_REPACK_DRIVER(RGBA8888, BGRA8888, rgba8888_to_bgra8888, 4, 4)

#define NRK_REPACK_STATUS(F, T) \
    nrkStatus nrkColor##F##To##T##u8_v2C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                             uint32_t srcStride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrkColor##F##To##T##u8C(src, srcWidth, srcHeight, srcStride, dst, dstStride); \
        return NORLAK_SUCCESS; \
    }

NRK_REPACK_STATUS(RGB888, RGB565)
NRK_REPACK_STATUS(RGB888, BGR565)
NRK_REPACK_STATUS(RGBA8888, RGB565)
NRK_REPACK_STATUS(RGBA8888, BGR565)
NRK_REPACK_STATUS(RGB565, RGB888)
NRK_REPACK_STATUS(RGB565, BGR888)
NRK_REPACK_STATUS(RGB565, RGBA8888)
NRK_REPACK_STATUS(RGB565, BGRA8888)

// ---- RGB to YCbCr -----------------------------------------------------------------
// Each row goes to the chroma kernel of the layout (the even rows only for
// 4:2:0, whose odd rows give luma alone). Zero strides: the packed source
// row, srcWidth for luma, packedChromaRow for chroma.
namespace {

struct YcbcrTarget {
    uint8_t* y;
    uint8_t* c0; // Cb plane, or the plane of pairs
    uint8_t* c1; // Cr plane; null for pairs
    size_t yStride, c0Stride, c1Stride;
};

// The row kernels of one conversion, read from their helper pointers once
// per call. Exactly one of planar and pairs is set; one is the 4:4:4 planar
// kernel, which gives an odd width's last pixel its chroma.
struct ToYcbcrKernels {
    pfnrgb8882yuvp planar;
    pfnrgb8882yuv pairs;
    pfnrgb8882y luma;
    pfnrgb8882yuvp one;
};

// At an odd width w the subsampling kernels give floor(w/2) chroma
// elements, from pixels 0, 2, .., w-3; pixel w-1 gives element floor(w/2)
// to the destination rows that hold it (holdsLast), as in the layout walk.
void rgbToYcbcr(const uint8_t* src, uint32_t srcStride, size_t pixelBytes, Format to, const YcbcrTarget& d,
                uint32_t w, uint32_t h, const ToYcbcrKernels& k)
{
    const size_t ss = nrk::color::orPacked(srcStride, pixelBytes * w);
    const bool halfHeight = to.sub == k420, odd = w % 2 && to.sub != k444;
    const bool lastCb = odd && holdsLast(to, d.c0Stride, w, false);
    const bool lastCr = to.planar ? odd && holdsLast(to, d.c1Stride, w, false) : lastCb;
    const size_t n = w / 2;
    for (size_t r = 0; r < h; ++r) {
        const uint8_t* s = src + r * ss;
        uint8_t* y = d.y + r * d.yStride;
        if (halfHeight && r % 2 == 1) {
            k.luma(s, y, w);
            continue;
        }
        const size_t cr = halfHeight ? r / 2 : r;
        uint8_t* c0 = d.c0 + cr * d.c0Stride;
        if (k.planar)
            k.planar(s, y, c0, d.c1 + cr * d.c1Stride, w);
        else
            k.pairs(s, y, c0, w);
        if (!lastCb && !lastCr) continue;
        // Luma of the last pixel is the kernel's already; this one is thrown away.
        uint8_t lumaAgain, cb, crSample;
        k.one(s + (w - 1) * pixelBytes, &lumaAgain, &cb, &crSample, 1);
        if (k.planar) {
            if (lastCb) c0[n] = cb;
            if (lastCr) d.c1[cr * d.c1Stride + n] = crSample;
        } else {
            c0[2 * n] = cb;
            c0[2 * n + 1] = crSample;
        }
    }
}

YcbcrTarget planarTarget(Format to, uint8_t* y, uint8_t* cb, uint8_t* cr, uint32_t w, uint32_t yStride,
                         uint32_t cbStride, uint32_t crStride)
{
    using nrk::color::orPacked;
    const size_t chroma = packedChromaRow(to, w);
    return {y, cb, cr, orPacked(yStride, w), orPacked(cbStride, chroma), orPacked(crStride, chroma)};
}

YcbcrTarget pairTarget(Format to, uint8_t* y, uint8_t* c, uint32_t w, uint32_t yStride, uint32_t cStride)
{
    using nrk::color::orPacked;
    return {y, c, nullptr, orPacked(yStride, w), orPacked(cStride, packedChromaRow(to, w)), 0};
}

} // namespace

// oneKernel: the 4:4:4 planar kernel, for the last pixel of an odd width.
#define NRK_RGB_TO_YCBCR_PLANAR(Src, bytes, sub, planarKernel, lumaKernel, oneKernel) \
    void nrkColor##Src##ToYCbCr##sub##Planaru8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                                uint32_t srcStride, uint8_t* dstY, uint8_t* dstCb, uint8_t* dstCr, \
                                                uint32_t dstYStride, uint32_t dstCbStride, uint32_t dstCrStride) \
    { \
        constexpr Format to = kFmt##sub##Planar; \
        rgbToYcbcr(src, srcStride, bytes, to, \
                   planarTarget(to, dstY, dstCb, dstCr, srcWidth, dstYStride, dstCbStride, dstCrStride), srcWidth, \
                   srcHeight, \
                   {NRK_HELPER_CALL(planarKernel##_), nullptr, NRK_HELPER_CALL(lumaKernel##_), \
                    NRK_HELPER_CALL(oneKernel##_)}); \
    }

#define NRK_RGB_TO_YCBCR_PSEUDO(Src, bytes, sub, pairKernel, lumaKernel, oneKernel) \
    void nrkColor##Src##ToYCbCr##sub##PseudoPlanaru8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                                      uint32_t srcStride, uint8_t* dstY, uint8_t* dstC, \
                                                      uint32_t dstYStride, uint32_t dstCStride) \
    { \
        constexpr Format to = kFmt##sub##PseudoPlanar; \
        rgbToYcbcr(src, srcStride, bytes, to, pairTarget(to, dstY, dstC, srcWidth, dstYStride, dstCStride), \
                   srcWidth, srcHeight, \
                   {nullptr, NRK_HELPER_CALL(pairKernel##_), NRK_HELPER_CALL(lumaKernel##_), \
                    NRK_HELPER_CALL(oneKernel##_)}); \
    }

#define NRK_RGB_TO_YCBCR_DRIVERS(Src, src, bytes) \
    NRK_RGB_TO_YCBCR_PLANAR(Src, bytes, 444, src##2yuvp, src##2y, src##2yuvp) \
    NRK_RGB_TO_YCBCR_PLANAR(Src, bytes, 422, src##2yyuvp, src##2y, src##2yuvp) \
    NRK_RGB_TO_YCBCR_PLANAR(Src, bytes, 420, src##2yyuvp, src##2y, src##2yuvp) \
    NRK_RGB_TO_YCBCR_PSEUDO(Src, bytes, 444, src##2yuv, src##2y, src##2yuvp) \
    NRK_RGB_TO_YCBCR_PSEUDO(Src, bytes, 422, src##2yyuv, src##2y, src##2yuvp) \
    NRK_RGB_TO_YCBCR_PSEUDO(Src, bytes, 420, src##2yyuv, src##2y, src##2yuvp)

NRK_RGB_TO_YCBCR_DRIVERS(RGB565, rgb565, 2)
NRK_RGB_TO_YCBCR_DRIVERS(RGB888, rgb888, 3)
NRK_RGB_TO_YCBCR_DRIVERS(RGBA8888, rgba8888, 4)

// ---- Cb/Cr swap -------------------------------------------------------------------

void cbcrSwapRowC(const uint8_t* src, uint8_t* dst, uint32_t length) { nrk::color::swapPairsFrom(src, dst, 0, length); }

// srcWidth counts pairs; the entry has replaced zero strides.
void nrkColorCbCrSwapu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                         uint32_t dstStride)
{
    nrk::color::walkRows(cbcrSwapRowC, src, srcStride, 2, dst, dstStride, 2, srcWidth, srcHeight);
}
