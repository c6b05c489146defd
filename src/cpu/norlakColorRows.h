// Pixel rules and scalar row bodies of the RGB packings and of the
// conversions between RGB and YCbCr, YUV, YCrCb and gray, written once and
// shared by the portable row kernels and by the NEON kernels, which finish
// the pixels after their last whole vector with exactly these loops. Every
// body starts at a given pixel so that a vector loop can hand over where it
// stopped. Also the image walks that the C and NEON members share.
//
// Matrices (all integer, every rounding spelled out where it happens):
//   Jfif      YCbCr to RGB, full range, Q8, rounded half up.
//   JfifInv   RGB to YCbCr, its inverse in Q8 (77, 150, 29; -43, -85, 128;
//             128, -107, -21), rounded half up, chroma limited to 255 (pure
//             blue or red reach 256).
//   Bt601Q10  limited-range YCrCb to RGBA words, truncated.
//   Bt601Q8   limited-range YUV to RGB565, truncated.
#pragma once

#include "common/norlakArith.h"

#include <cstddef>
#include <cstdint>

namespace nrk::color {

struct Rgba {
    uint8_t r, g, b, a;
};

inline uint8_t clampU8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// ---- Packed pixel formats ----------------------------------------------------

// A little-endian 16-bit word with 5-6-5 fields. RedLow: R in bits 0-4 and B
// in bits 11-15 (RGB565), else the reverse (BGR565). Expansion shifts
// without replicating the high bits; packing truncates.
template <bool RedLow>
struct Word565 {
    static constexpr size_t kBytes = 2;
    static Rgba load(const uint8_t* p)
    {
        const unsigned w = p[0] | (p[1] << 8);
        const auto low = static_cast<uint8_t>((w & 0x1F) << 3), high = static_cast<uint8_t>((w >> 11) << 3);
        const auto g = static_cast<uint8_t>(((w >> 5) & 0x3F) << 2);
        return RedLow ? Rgba{low, g, high, 255} : Rgba{high, g, low, 255};
    }
    static void store(uint8_t* p, Rgba c)
    {
        const unsigned low = RedLow ? c.r : c.b, high = RedLow ? c.b : c.r;
        const unsigned w = (low >> 3) | ((c.g >> 2) << 5) | ((high >> 3) << 11);
        p[0] = static_cast<uint8_t>(w);
        p[1] = static_cast<uint8_t>(w >> 8);
    }
};

// One byte a channel, R or B first, with or without a fourth alpha byte. A
// format without alpha reads as alpha 255.
template <bool RedFirst, bool Alpha>
struct Bytes {
    static constexpr size_t kBytes = Alpha ? 4 : 3;
    static constexpr int kR = RedFirst ? 0 : 2, kB = RedFirst ? 2 : 0;
    static Rgba load(const uint8_t* p) { return {p[kR], p[1], p[kB], Alpha ? p[3] : uint8_t{255}}; }
    static void store(uint8_t* p, Rgba c)
    {
        p[kR] = c.r;
        p[1] = c.g;
        p[kB] = c.b;
        if constexpr (Alpha) p[3] = c.a;
    }
};

using Rgb565 = Word565<true>;
using Bgr565 = Word565<false>;
using Rgb888 = Bytes<true, false>;
using Bgr888 = Bytes<false, false>;
using Rgba8888 = Bytes<true, true>;
using Bgra8888 = Bytes<false, true>;

template <class From, class To>
inline void repackFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) To::store(dst + To::kBytes * k, From::load(src + From::kBytes * k));
}

// Pixels k0 .. n-1 of a row read from the right: output pixel k is source
// pixel n-1-k.
template <class From, class To>
inline void repackMirroredFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) To::store(dst + To::kBytes * k, From::load(src + From::kBytes * (n - 1 - k)));
}

// ---- RGB to YCbCr, gray and YCrCb -----------------------------------------------

struct JfifInv {
    static uint8_t luma(Rgba c) { return static_cast<uint8_t>((77 * c.r + 150 * c.g + 29 * c.b + 128) >> 8); }
    // ((s + 128) >> 8) + 128 with s = 128 * own channel minus the others: at
    // least 1, at most 256.
    static uint8_t chroma(int32_t s) { return clampU8(sar32(s + 128, 8) + 128); }
    static uint8_t cb(Rgba c) { return chroma(128 * c.b - 43 * c.r - 85 * c.g); }
    static uint8_t cr(Rgba c) { return chroma(128 * c.r - 107 * c.g - 21 * c.b); }
};

// Where a row's chroma goes: two planes, or one plane of Cb, Cr pairs.
struct PlanesOut {
    static void put(uint8_t* c0, uint8_t* c1, size_t i, uint8_t cb, uint8_t cr)
    {
        c0[i] = cb;
        c1[i] = cr;
    }
};
struct PairsOut {
    static void put(uint8_t* c0, uint8_t*, size_t i, uint8_t cb, uint8_t cr)
    {
        c0[2 * i] = cb;
        c0[2 * i + 1] = cr;
    }
};

// Luma of pixels k0 .. n-1 and their chroma: Step 1 one sample per pixel,
// Step 2 one per pixel pair taken from its even pixel (co-sited), so
// floor(n/2) samples and none for an odd last pixel; Step 0 luma only. k0
// is even when Step is 2.
template <class From, unsigned Step, class Out>
inline void toYcbcrFrom(const uint8_t* src, uint8_t* y, uint8_t* c0, uint8_t* c1, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        const Rgba c = From::load(src + From::kBytes * k);
        y[k] = JfifInv::luma(c);
        if constexpr (Step == 1) Out::put(c0, c1, k, JfifInv::cb(c), JfifInv::cr(c));
        if constexpr (Step == 2)
            if (k % 2 == 0 && k + 1 < n) Out::put(c0, c1, k / 2, JfifInv::cb(c), JfifInv::cr(c));
    }
}

// Gray from RGB888: the coefficients sum to 65535, rounded half up.
inline void grayFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        const uint8_t* p = src + 3 * k;
        dst[k] = static_cast<uint8_t>((19595u * p[0] + 38469u * p[1] + 7471u * p[2] + 0x8000u) >> 16);
    }
}

// RGB888 to interleaved Y, Cr, Cb in Q15, rounded half up; chroma limited
// to 255 (its smallest value is 1).
inline void ycrcbFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        const int32_t r = src[3 * k], g = src[3 * k + 1], b = src[3 * k + 2];
        dst[3 * k] = static_cast<uint8_t>((9798 * r + 19235 * g + 3736 * b + 0x4000) >> 15);
        dst[3 * k + 1] = clampU8(sar32(16384 * r - 13720 * g - 2664 * b + 0x4000, 15) + 128);
        dst[3 * k + 2] = clampU8(sar32(16384 * b - 10855 * g - 5529 * r + 0x4000, 15) + 128);
    }
}

// Byte pairs k0 .. n-1 exchanged.
inline void swapPairsFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        const uint8_t first = src[2 * k];
        dst[2 * k] = src[2 * k + 1];
        dst[2 * k + 1] = first;
    }
}

// ---- YCbCr to RGB -------------------------------------------------------------------
// Each matrix splits into chroma terms, computed once per chroma sample, and
// the pixel from its luma and those terms.

// Chroma terms R: R * Cr', G: GCb * Cb' + GCr * Cr', B: B * Cb' (Cb' = Cb -
// 128, Cr' = Cr - 128), each plus the rounding constant of the matrix.
template <int32_t R, int32_t GCb, int32_t GCr, int32_t B, int32_t Round>
struct ChromaTerms {
    struct Terms {
        int32_t r, g, b;
    };
    static Terms terms(int32_t cb, int32_t cr)
    {
        cb -= 128;
        cr -= 128;
        return {R * cr + Round, GCb * cb + GCr * cr + Round, B * cb + Round};
    }
};

struct Jfif : ChromaTerms<359, -88, -183, 454, 128> {
    static Rgba pixel(int32_t y, Terms t)
    {
        return {clampU8(sar32(256 * y + t.r, 8)), clampU8(sar32(256 * y + t.g, 8)), clampU8(sar32(256 * y + t.b, 8)),
                255};
    }
};

// Luma below 16 counts as 16; each sum is limited to 0 .. 0x3FFFF before
// the truncating shift by 10.
struct Bt601Q10 : ChromaTerms<1634, -400, -833, 2066, 0> {
    static uint8_t channel(int32_t v) { return static_cast<uint8_t>((v < 0 ? 0 : v > 0x3FFFF ? 0x3FFFF : v) >> 10); }
    static Rgba pixel(int32_t y, Terms t)
    {
        const int32_t l = (y > 16 ? y - 16 : 0) * 1192;
        return {channel(l + t.r), channel(l + t.g), channel(l + t.b), 255};
    }
};

struct Bt601Q8 : ChromaTerms<409, -100, -208, 517, 0> {
    static Rgba pixel(int32_t y, Terms t)
    {
        const int32_t l = 298 * y - 4768;
        return {clampU8(sar32(l + t.r, 8)), clampU8(sar32(l + t.g, 8)), clampU8(sar32(l + t.b, 8)), 255};
    }
};

// Chroma sample i of a row: two planes, or pairs in either order.
struct PlanesIn {
    static void get(const uint8_t* c0, const uint8_t* c1, size_t i, int32_t& cb, int32_t& cr)
    {
        cb = c0[i];
        cr = c1[i];
    }
};
struct CbCrIn {
    static void get(const uint8_t* c0, const uint8_t*, size_t i, int32_t& cb, int32_t& cr)
    {
        cb = c0[2 * i];
        cr = c0[2 * i + 1];
    }
};
struct CrCbIn {
    static void get(const uint8_t* c0, const uint8_t*, size_t i, int32_t& cb, int32_t& cr)
    {
        cr = c0[2 * i];
        cb = c0[2 * i + 1];
    }
};

// Pixels k0 .. n-1 of a row; pixel k takes chroma sample k / Sub (Sub 1 or
// 2: pixels 2i and 2i+1 share sample i, an odd last pixel uses its own).
// Mirror writes pixel k at column n-1-k.
template <class M, class Out, unsigned Sub, class In, bool Mirror = false>
inline void toRgbFrom(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, size_t k0, size_t n)
{
    typename M::Terms t{};
    for (size_t k = k0; k < n; ++k) {
        if (k == k0 || k % Sub == 0) {
            int32_t cb, cr;
            In::get(c0, c1, k / Sub, cb, cr);
            t = M::terms(cb, cr);
        }
        Out::store(out + Out::kBytes * (Mirror ? n - 1 - k : k), M::pixel(y[k], t));
    }
}

// ---- Image walks -----------------------------------------------------------------

// A row kernel of one source and one destination row.
using RowKernel = void (*)(const uint8_t* src, uint8_t* dst, uint32_t length);

// Runs the kernel on h rows; a zero stride is the packed row. Two packed
// images are one long row when its length fits the kernel's argument. Rows
// of no pixels are not visited (an empty image may claim billions of them).
inline void walkRows(RowKernel kernel, const uint8_t* src, size_t srcStride, size_t srcPixelBytes, uint8_t* dst,
                     size_t dstStride, size_t dstPixelBytes, uint32_t w, uint32_t h)
{
    if (w == 0) return;
    const size_t srcRow = srcPixelBytes * w, dstRow = dstPixelBytes * w;
    if (srcStride == 0) srcStride = srcRow;
    if (dstStride == 0) dstStride = dstRow;
    if (srcStride == srcRow && dstStride == dstRow && size_t{w} * h <= UINT32_MAX) {
        kernel(src, dst, static_cast<uint32_t>(size_t{w} * h));
        return;
    }
    for (size_t r = 0; r < h; ++r) kernel(src + r * srcStride, dst + r * dstStride, w);
}

// A YCbCr-to-RGB row kernel in one shape for every chroma layout: c1 is the
// Cr row of a planar source and unused when c0 holds pairs.
using YuvRowKernel = void (*)(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);

struct YuvSource {
    const uint8_t* y;
    const uint8_t* c0; // Cb plane, or the plane of pairs
    const uint8_t* c1; // Cr plane; null for pairs
    size_t yStride, c0Stride, c1Stride;
    unsigned hSub, vSub; // pixels and rows per chroma sample and row (1 or 2)
};

struct RgbTarget {
    uint8_t* p;
    size_t stride;
    size_t pixelBytes;
    bool rotated; // row r lands at row h-1-r; the kernel mirrors each row
};

// Converts the image row by row with the kernel. A row of pairs is read only
// inside its stride: a pixel whose pair would reach past it (the odd last
// pixel of a 4:2:x row of srcWidth bytes) takes the row's last whole pair,
// or the row's single byte and a neutral 128 when there is none.
void yuvToRgb(const YuvSource& src, const RgbTarget& dst, uint32_t w, uint32_t h, YuvRowKernel kernel);

inline size_t orPacked(uint32_t stride, size_t packed) { return stride ? stride : packed; }

// Sources of the planar and pseudo-planar conversions with their zero
// strides replaced: luma srcWidth; planar chroma srcWidth or
// ceil(srcWidth/2); pairs 2*srcWidth or srcWidth.
inline YuvSource planarSource(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint32_t w, uint32_t yStride,
                              uint32_t cbStride, uint32_t crStride, unsigned hSub, unsigned vSub)
{
    const size_t chroma = (size_t{w} + hSub - 1) / hSub;
    return {y, cb, cr, orPacked(yStride, w), orPacked(cbStride, chroma), orPacked(crStride, chroma), hSub, vSub};
}
inline YuvSource pairSource(const uint8_t* y, const uint8_t* c, uint32_t w, uint32_t yStride, uint32_t cStride,
                            unsigned hSub, unsigned vSub)
{
    return {y, c, nullptr, orPacked(yStride, w), orPacked(cStride, hSub == 1 ? 2 * size_t{w} : w), 0, hSub, vSub};
}
inline RgbTarget rgbTarget(uint8_t* dst, uint32_t stride, size_t pixelBytes, uint32_t w)
{
    return {dst, orPacked(stride, pixelBytes * w), pixelBytes, false};
}

// A kernel of pairs, (luma, pairs, output, length), in the common shape.
template <void (*K)(const uint8_t*, const uint8_t*, uint8_t*, uint32_t)>
void pairRow(const uint8_t* y, const uint8_t* c0, const uint8_t*, uint8_t* out, uint32_t n)
{
    K(y, c0, out, n);
}

// The single-buffer conversions, each walk shared by its C and NEON member,
// which differ only in the row kernel. A zero stride is the packed row.
void ycrcb420ToRgbaImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t yStride, uint32_t cStride, uint32_t* dst,
                         uint32_t dstStride, YuvRowKernel row);
void yuv420ToRgb565Image(const uint8_t* src, uint32_t w, uint32_t h, uint32_t* dst, bool rotated, YuvRowKernel row);
// Rows from the last to the first, each mirrored by the kernel (which takes
// the address of the row's last byte).
void rgb888ToRgb565RotatedImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                                uint32_t dstStride, RowKernel mirroredRow);

} // namespace nrk::color

// The 18 YCbCr-to-RGB conversions: X(name, form, hSub, vSub, pixel bytes,
// row kernel without its suffix). Each C driver (suffix C) and NEON driver
// (suffix V) is one expansion, with the C or the NEON row kernel.
#define NRK_YCBCR_TO_RGB_CONVERSIONS(X) \
    X(YCbCr444PlanarToRGB565, Planar, 1, 1, 2, yuvp2bgr565) \
    X(YCbCr444PlanarToRGB888, Planar, 1, 1, 3, yuvp2bgr888) \
    X(YCbCr444PlanarToRGBA8888, Planar, 1, 1, 4, yuvp2bgra) \
    X(YCbCr422PlanarToRGB565, Planar, 2, 1, 2, yyuvp2bgr565) \
    X(YCbCr422PlanarToRGB888, Planar, 2, 1, 3, yyuvp2bgr888) \
    X(YCbCr422PlanarToRGBA8888, Planar, 2, 1, 4, yyuvp2bgra) \
    X(YCbCr420PlanarToRGB565, Planar, 2, 2, 2, yyuvp2bgr565) \
    X(YCbCr420PlanarToRGB888, Planar, 2, 2, 3, yyuvp2bgr888) \
    X(YCbCr420PlanarToRGBA8888, Planar, 2, 2, 4, yyuvp2bgra) \
    X(YCbCr444PseudoPlanarToRGB565, Pseudo, 1, 1, 2, yuv2bgr565) \
    X(YCbCr444PseudoPlanarToRGB888, Pseudo, 1, 1, 3, yuv2bgr888) \
    X(YCbCr444PseudoPlanarToRGBA8888, Pseudo, 1, 1, 4, yuv2bgra) \
    X(YCbCr422PseudoPlanarToRGB565, Pseudo, 2, 1, 2, yyuv2bgr565) \
    X(YCbCr422PseudoPlanarToRGB888, Pseudo, 2, 1, 3, yyuv2bgr888) \
    X(YCbCr422PseudoPlanarToRGBA8888, Pseudo, 2, 1, 4, yyuv2bgra) \
    X(YCbCr420PseudoPlanarToRGB565, Pseudo, 2, 2, 2, yyuv2bgr565) \
    X(YCbCr420PseudoPlanarToRGB888, Pseudo, 2, 2, 3, yyuv2bgr888) \
    X(YCbCr420PseudoPlanarToRGBA8888, Pseudo, 2, 2, 4, yyuv2bgra)

#define NRK_YCBCR_TO_RGB_DRIVER_Planar(fn, kernel, hSub, vSub, bytes) \
    void fn(const uint8_t* srcY, const uint8_t* srcCb, const uint8_t* srcCr, uint32_t srcWidth, uint32_t srcHeight, \
            uint32_t srcYStride, uint32_t srcCbStride, uint32_t srcCrStride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::color::yuvToRgb(nrk::color::planarSource(srcY, srcCb, srcCr, srcWidth, srcYStride, srcCbStride, \
                                                      srcCrStride, hSub, vSub), \
                             nrk::color::rgbTarget(dst, dstStride, bytes, srcWidth), srcWidth, srcHeight, kernel); \
    }

#define NRK_YCBCR_TO_RGB_DRIVER_Pseudo(fn, kernel, hSub, vSub, bytes) \
    void fn(const uint8_t* srcY, const uint8_t* srcC, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcYStride, \
            uint32_t srcCStride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::color::yuvToRgb(nrk::color::pairSource(srcY, srcC, srcWidth, srcYStride, srcCStride, hSub, vSub), \
                             nrk::color::rgbTarget(dst, dstStride, bytes, srcWidth), srcWidth, srcHeight, \
                             nrk::color::pairRow<kernel>); \
    }

// ---- Definitions of the row kernels, one list for C and NEON ----------------------
// Each C module and NEON module expands the list once with its own row
// template (same shape, the C one a plain call of the scalar body above), so
// that the two sets of kernels cannot drift apart. Names: the helper kernels
// and the rows below carry the suffix C or V; the twelve YCbCr-to-RGB kernels
// have no suffix in C.

// Row<From, To>(src, dst, length) behind the 15 packing helper pointers.
#define NRK_REPACK_ROW_KERNEL(from, to, From, To, suffix, Row) \
    void from##_to_##to##suffix(const uint8_t* p_src, uint8_t* p_dst, uint32_t length) \
    { \
        Row<nrk::color::From, nrk::color::To>(p_src, p_dst, length); \
    }
#define NRK_REPACK_ROW_KERNELS(suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb565, rgb888, Rgb565, Rgb888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb565, rgba8888, Rgb565, Rgba8888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb565, bgr565, Rgb565, Bgr565, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb565, bgr888, Rgb565, Bgr888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb565, bgra8888, Rgb565, Bgra8888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb888, rgb565, Rgb888, Rgb565, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb888, rgba8888, Rgb888, Rgba8888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb888, bgr565, Rgb888, Bgr565, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb888, bgr888, Rgb888, Bgr888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgb888, bgra8888, Rgb888, Bgra8888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgba8888, rgb565, Rgba8888, Rgb565, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgba8888, rgb888, Rgba8888, Rgb888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgba8888, bgr565, Rgba8888, Bgr565, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgba8888, bgr888, Rgba8888, Bgr888, suffix, Row) \
    NRK_REPACK_ROW_KERNEL(rgba8888, bgra8888, Rgba8888, Bgra8888, suffix, Row)

// Row<From, Step, Out>(src, y, c0, c1, length) behind the 15 RGB-to-YCbCr
// helper pointers: planar (source, Y, Cb, Cr), pairs (source, Y, pairs) and
// luma only (source, Y).
#define NRK_TO_YCBCR_ROW_KERNEL_SET(src, Src, suffix, Row) \
    void src##2yuvp##suffix(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_u, uint8_t* p_v, uint32_t length) \
    { \
        Row<nrk::color::Src, 1, nrk::color::PlanesOut>(p_src, p_y, p_u, p_v, length); \
    } \
    void src##2yyuvp##suffix(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_u, uint8_t* p_v, uint32_t length) \
    { \
        Row<nrk::color::Src, 2, nrk::color::PlanesOut>(p_src, p_y, p_u, p_v, length); \
    } \
    void src##2yuv##suffix(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_uv, uint32_t length) \
    { \
        Row<nrk::color::Src, 1, nrk::color::PairsOut>(p_src, p_y, p_uv, nullptr, length); \
    } \
    void src##2yyuv##suffix(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_uv, uint32_t length) \
    { \
        Row<nrk::color::Src, 2, nrk::color::PairsOut>(p_src, p_y, p_uv, nullptr, length); \
    } \
    void src##2y##suffix(const uint8_t* p_src, uint8_t* p_y, uint32_t length) \
    { \
        Row<nrk::color::Src, 0, nrk::color::PairsOut>(p_src, p_y, nullptr, nullptr, length); \
    }
#define NRK_TO_YCBCR_ROW_KERNELS(suffix, Row) \
    NRK_TO_YCBCR_ROW_KERNEL_SET(rgb565, Rgb565, suffix, Row) \
    NRK_TO_YCBCR_ROW_KERNEL_SET(rgb888, Rgb888, suffix, Row) \
    NRK_TO_YCBCR_ROW_KERNEL_SET(rgba8888, Rgba8888, suffix, Row)

// Row<Matrix, Out, Sub, In, Mirror>(y, c0, c1, out, length) behind the
// YCbCr-to-RGB kernels of each output, and the three limited-range 4:2:0
// rows. Jfif, Q10, Q8: the matrices as the Row template takes them.
#define NRK_TO_RGB_ROW_KERNEL_SET(out, Out, suffix, Row, Jfif) \
    void yuvp2##out##suffix(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, \
                            uint32_t length) \
    { \
        Row<Jfif, nrk::color::Out, 1, nrk::color::PlanesIn, false>(p_y, p_u, p_v, p_out, length); \
    } \
    void yyuvp2##out##suffix(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, \
                             uint32_t length) \
    { \
        Row<Jfif, nrk::color::Out, 2, nrk::color::PlanesIn, false>(p_y, p_u, p_v, p_out, length); \
    } \
    void yuv2##out##suffix(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length) \
    { \
        Row<Jfif, nrk::color::Out, 1, nrk::color::CbCrIn, false>(p_luma, p_chroma, nullptr, p_out, length); \
    } \
    void yyuv2##out##suffix(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length) \
    { \
        Row<Jfif, nrk::color::Out, 2, nrk::color::CbCrIn, false>(p_luma, p_chroma, nullptr, p_out, length); \
    }
#define NRK_TO_RGB_ROW_KERNELS(suffix, rowSuffix, Row, Jfif, Q10, Q8) \
    NRK_TO_RGB_ROW_KERNEL_SET(bgr565, Rgb565, suffix, Row, Jfif) \
    NRK_TO_RGB_ROW_KERNEL_SET(bgr888, Rgb888, suffix, Row, Jfif) \
    NRK_TO_RGB_ROW_KERNEL_SET(bgra, Rgba8888, suffix, Row, Jfif) \
    void ycrcb420ToRgbaRow##rowSuffix(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, \
                                      uint32_t n) \
    { \
        Row<Q10, nrk::color::Rgba8888, 2, nrk::color::CrCbIn, false>(y, c0, c1, out, n); \
    } \
    void yuv420ToRgb565Row##rowSuffix(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, \
                                      uint32_t n) \
    { \
        Row<Q8, nrk::color::Rgb565, 2, nrk::color::CbCrIn, false>(y, c0, c1, out, n); \
    } \
    void yuv420ToRgb565MirroredRow##rowSuffix(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, \
                                              uint32_t n) \
    { \
        Row<Q8, nrk::color::Rgb565, 2, nrk::color::CbCrIn, true>(y, c0, c1, out, n); \
    }

// The members of the single-buffer 4:2:0, rotated, YCrCb and gray
// conversions, in C (S = C) and NEON (S = V), each the shared walk over its
// row kernel. mirroredRow is the rotated RGB565 packing row; ycrcb the name
// of the YCrCb member (nrkColorRGB888toYCrCbu8C, nrkColorRGB888toYCrCbu8_v2V).
#define NRK_SINGLE_IMAGE_MEMBERS(S, mirroredRow, ycrcb) \
    void nrkColorYCrCb420PseudoPlanarToRGB8888u8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                                    uint32_t srcYStride, uint32_t srcCStride, uint32_t* dst, \
                                                    uint32_t dstStride) \
    { \
        nrk::color::ycrcb420ToRgbaImage(src, srcWidth, srcHeight, srcYStride, srcCStride, dst, dstStride, \
                                        ycrcb420ToRgbaRow##S); \
    } \
    void nrkColorYUV420toRGB565u8##S(const uint8_t* src, uint32_t width, uint32_t height, uint32_t* dst) \
    { \
        nrk::color::yuv420ToRgb565Image(src, width, height, dst, false, yuv420ToRgb565Row##S); \
    } \
    void nrkColorYUV420toRGB565u8Rotate180##S(const uint8_t* src, uint32_t width, uint32_t height, uint32_t* dst) \
    { \
        nrk::color::yuv420ToRgb565Image(src, width, height, dst, true, yuv420ToRgb565MirroredRow##S); \
    } \
    void nrkColorRGB888ToRGB565Rotate180u8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                              uint32_t srcStride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::color::rgb888ToRgb565RotatedImage(src, srcWidth, srcHeight, srcStride, dst, dstStride, mirroredRow); \
    } \
    void ycrcb(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, \
               uint32_t dstStride) \
    { \
        nrk::color::walkRows(rgb888ToYcrcbRow##S, src, srcStride, 3, dst, dstStride, 3, srcWidth, srcHeight); \
    } \
    nrkStatus nrkColorRGB888toYCrCbu8_v3##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                            uint32_t srcStride, uint8_t* dst, uint32_t dstStride) \
    { \
        ycrcb(src, srcWidth, srcHeight, srcStride, dst, dstStride); \
        return NORLAK_SUCCESS; \
    } \
    void nrkColorRGB888ToGrayu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                   uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::color::walkRows(rgb888ToGrayRow##S, src, srcStride, 3, dst, dstStride, 1, srcWidth, srcHeight); \
    } \
    nrkStatus nrkColorRGB888ToGrayu8_v2##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                           uint32_t srcStride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrkColorRGB888ToGrayu8##S(src, srcWidth, srcHeight, srcStride, dst, dstStride); \
        return NORLAK_SUCCESS; \
    }

// ---- Row kernels named by the conversions (C in norlakColorC, NEON in
// norlakColorPrimPlanarV), and the rows of the single-buffer 4:2:0, YCrCb
// and rotated conversions.

// The kernels of each output (bgr565: RGB565 words, bgr888: RGB888 bytes,
// bgra: RGBA8888 bytes), portable (no suffix) and NEON (suffix V):
// yuvp2* planar 4:4:4, yyuvp2* planar 4:2:x, yuv2* pairs 4:4:4, yyuv2* pairs
// 4:2:x.
#define NRK_DECLARE_YCBCR_ROWS(out, suffix) \
    void yuvp2##out##suffix(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, \
                            uint32_t length); \
    void yyuvp2##out##suffix(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, \
                             uint32_t length); \
    void yuv2##out##suffix(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length); \
    void yyuv2##out##suffix(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length);

NRK_DECLARE_YCBCR_ROWS(bgr565, )
NRK_DECLARE_YCBCR_ROWS(bgr888, )
NRK_DECLARE_YCBCR_ROWS(bgra, )
NRK_DECLARE_YCBCR_ROWS(bgr565, V)
NRK_DECLARE_YCBCR_ROWS(bgr888, V)
NRK_DECLARE_YCBCR_ROWS(bgra, V)

// 4:2:0 rows of Cr, Cb pairs to RGBA words (limited range, Q10).
void ycrcb420ToRgbaRowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);
void ycrcb420ToRgbaRowV(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);
// 4:2:0 rows of Cb, Cr pairs to RGB565 (limited range, Q8), as they are or
// mirrored.
void yuv420ToRgb565RowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);
void yuv420ToRgb565RowV(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);
void yuv420ToRgb565MirroredRowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);
void yuv420ToRgb565MirroredRowV(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n);

// RGB888 row read from its last pixel to its first, packed to RGB565 left to
// right. p_rgb888 is the address of the row's last byte in both forms.
void rgb888_to_rgb565_srcFromRight_dstFromLeft(const uint8_t* p_rgb888, uint8_t* p_rgb565, uint32_t length);
void rgb888_to_rgb565_srcFromRight_dstFromLeftV(const uint8_t* p_rgb888, uint8_t* p_rgb565, uint32_t length);

// Rows of the gray, YCrCb and chroma-swap conversions.
void rgb888ToGrayRowC(const uint8_t* src, uint8_t* dst, uint32_t length);
void rgb888ToGrayRowV(const uint8_t* src, uint8_t* dst, uint32_t length);
void rgb888ToYcrcbRowC(const uint8_t* src, uint8_t* dst, uint32_t length);
void rgb888ToYcrcbRowV(const uint8_t* src, uint8_t* dst, uint32_t length);
void cbcrSwapRowC(const uint8_t* src, uint8_t* dst, uint32_t length);
void cbcrSwapRowV(const uint8_t* src, uint8_t* dst, uint32_t length);
