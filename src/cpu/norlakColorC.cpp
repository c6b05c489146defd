// YCbCr to RGB565, RGB888 and RGBA8888 from the planar and pseudo-planar
// 4:4:4, 4:2:2 and 4:2:0 layouts (full-range JFIF matrix, Q8, rounded half
// up), and the single-buffer YUV and YCrCb 4:2:0, gray and interleaved YCrCb
// conversions: portable row kernels, the image walks that the C and NEON
// members share, and the C members.
//
// Every 4:2:x row converts all its pixels, width 1 included: pixels 2i and
// 2i+1 take chroma sample i. A row of chroma pairs is read only inside its
// stride: where the last pair would reach past it (an odd width whose
// pseudo-planar chroma row is srcWidth bytes), the odd last pixel takes the
// row's last whole pair.
#include "common/norlakHelper.h"
#include "cpu/norlakColorRows.h"

#include <algorithm>

using namespace nrk::color;

// ---- Walks ------------------------------------------------------------------

void nrk::color::yuvToRgb(const YuvSource& s, const RgbTarget& d, uint32_t w, uint32_t h, YuvRowKernel kernel)
{
    // Pixels whose chroma lies inside the row. The rest (at most the odd
    // last pixel when the entry's checks hold) get a stand-in pair.
    size_t covered = w;
    if (!s.c1) {
        const size_t needed = (size_t{w} + s.hSub - 1) / s.hSub;
        covered = std::min<size_t>(w, s.hSub * std::min(needed, s.c0Stride / 2));
    }
    const size_t whole = covered / s.hSub;
    for (size_t r = 0; r < h; ++r) {
        const uint8_t* y = s.y + r * s.yStride;
        const size_t chromaRow = r / s.vSub;
        const uint8_t* c0 = s.c0 + chromaRow * s.c0Stride;
        const uint8_t* c1 = s.c1 ? s.c1 + chromaRow * s.c1Stride : nullptr;
        uint8_t* out = d.p + (d.rotated ? h - 1 - r : r) * d.stride;
        // Output address of a run of m pixels from pixel k0 (a rotated row
        // is mirrored by its kernel, so the run ends at column w-1-k0).
        auto at = [&](size_t k0, size_t m) { return out + d.pixelBytes * (d.rotated ? w - k0 - m : k0); };
        if (covered) kernel(y, c0, c1, at(0, covered), static_cast<uint32_t>(covered));
        if (covered < w) {
            const uint8_t pair[2] = {whole ? c0[2 * whole - 2] : c0[0], whole ? c0[2 * whole - 1] : uint8_t{128}};
            for (size_t k = covered; k < w; ++k) kernel(y + k, pair, nullptr, at(k, 1), 1);
        }
    }
}

void nrk::color::ycrcb420ToRgbaImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t yStride, uint32_t cStride,
                                     uint32_t* dst, uint32_t dstStride, YuvRowKernel row)
{
    const size_t ys = orPacked(yStride, w);
    const YuvSource s{src, src + ys * h, nullptr, ys, orPacked(cStride, w), 0, 2, 2};
    // Rows of words: the stride is taken in whole words.
    const RgbTarget d{reinterpret_cast<uint8_t*>(dst), orPacked(dstStride, 4 * size_t{w}) & ~size_t{3}, 4, false};
    yuvToRgb(s, d, w, h, row);
}

void nrk::color::yuv420ToRgb565Image(const uint8_t* src, uint32_t w, uint32_t h, uint32_t* dst, bool rotated,
                                     YuvRowKernel row)
{
    const YuvSource s{src, src + size_t{w} * h, nullptr, w, w, 0, 2, 2};
    yuvToRgb(s, RgbTarget{reinterpret_cast<uint8_t*>(dst), 2 * size_t{w}, 2, rotated}, w, h, row);
}

void nrk::color::rgb888ToRgb565RotatedImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride,
                                            uint8_t* dst, uint32_t dstStride, RowKernel mirroredRow)
{
    const size_t ss = orPacked(srcStride, 3 * size_t{w}), ds = orPacked(dstStride, 2 * size_t{w});
    for (size_t r = 0; r < h; ++r) mirroredRow(src + (h - 1 - r) * ss + 3 * size_t{w} - 1, dst + r * ds, w);
}

// ---- Row kernels ------------------------------------------------------------

#define NRK_YCBCR_ROWS(out, Out) \
    void yuvp2##out(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, uint32_t length) \
    { \
        toRgbFrom<Jfif, Out, 1, PlanesIn>(p_y, p_u, p_v, p_out, 0, length); \
    } \
    void yyuvp2##out(const uint8_t* p_y, const uint8_t* p_u, const uint8_t* p_v, uint8_t* p_out, uint32_t length) \
    { \
        toRgbFrom<Jfif, Out, 2, PlanesIn>(p_y, p_u, p_v, p_out, 0, length); \
    } \
    void yuv2##out(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length) \
    { \
        toRgbFrom<Jfif, Out, 1, CbCrIn>(p_luma, p_chroma, nullptr, p_out, 0, length); \
    } \
    void yyuv2##out(const uint8_t* p_luma, const uint8_t* p_chroma, uint8_t* p_out, uint32_t length) \
    { \
        toRgbFrom<Jfif, Out, 2, CbCrIn>(p_luma, p_chroma, nullptr, p_out, 0, length); \
    }

NRK_YCBCR_ROWS(bgr565, Rgb565)
NRK_YCBCR_ROWS(bgr888, Rgb888)
NRK_YCBCR_ROWS(bgra, Rgba8888)

void ycrcb420ToRgbaRowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n)
{
    toRgbFrom<Bt601Q10, Rgba8888, 2, CrCbIn>(y, c0, c1, out, 0, n);
}

void yuv420ToRgb565RowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n)
{
    toRgbFrom<Bt601Q8, Rgb565, 2, CbCrIn>(y, c0, c1, out, 0, n);
}

void yuv420ToRgb565MirroredRowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t n)
{
    toRgbFrom<Bt601Q8, Rgb565, 2, CbCrIn, true>(y, c0, c1, out, 0, n);
}

void rgb888ToGrayRowC(const uint8_t* src, uint8_t* dst, uint32_t length) { grayFrom(src, dst, 0, length); }

void rgb888ToYcrcbRowC(const uint8_t* src, uint8_t* dst, uint32_t length) { ycrcbFrom(src, dst, 0, length); }

// ---- Members ----------------------------------------------------------------

#define NRK_C_DRIVER(name, form, hSub, vSub, bytes, kernel) \
    NRK_YCBCR_TO_RGB_DRIVER_##form(nrkColor##name##u8C, kernel, hSub, vSub, bytes)
NRK_YCBCR_TO_RGB_CONVERSIONS(NRK_C_DRIVER)

void nrkColorYCrCb420PseudoPlanarToRGB8888u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                              uint32_t srcYStride, uint32_t srcCStride, uint32_t* dst,
                                              uint32_t dstStride)
{
    ycrcb420ToRgbaImage(src, srcWidth, srcHeight, srcYStride, srcCStride, dst, dstStride, ycrcb420ToRgbaRowC);
}

void nrkColorYUV420toRGB565u8C(const uint8_t* src, uint32_t width, uint32_t height, uint32_t* dst)
{
    yuv420ToRgb565Image(src, width, height, dst, false, yuv420ToRgb565RowC);
}

void nrkColorYUV420toRGB565u8Rotate180C(const uint8_t* src, uint32_t width, uint32_t height, uint32_t* dst)
{
    yuv420ToRgb565Image(src, width, height, dst, true, yuv420ToRgb565MirroredRowC);
}

void nrkColorRGB888ToRGB565Rotate180u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                        uint8_t* dst, uint32_t dstStride)
{
    rgb888ToRgb565RotatedImage(src, srcWidth, srcHeight, srcStride, dst, dstStride,
                               rgb888_to_rgb565_srcFromRight_dstFromLeft);
}

void nrkColorRGB888toYCrCbu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                              uint8_t* dst, uint32_t dstStride)
{
    walkRows(rgb888ToYcrcbRowC, src, srcStride, 3, dst, dstStride, 3, srcWidth, srcHeight);
}

nrkStatus nrkColorRGB888toYCrCbu8_v3C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                      uint8_t* dst, uint32_t dstStride)
{
    nrkColorRGB888toYCrCbu8C(src, srcWidth, srcHeight, srcStride, dst, dstStride);
    return NORLAK_SUCCESS;
}

void nrkColorRGB888ToGrayu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint8_t* dst, uint32_t dstStride)
{
    walkRows(rgb888ToGrayRowC, src, srcStride, 3, dst, dstStride, 1, srcWidth, srcHeight);
}

nrkStatus nrkColorRGB888ToGrayu8_v2C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                     uint8_t* dst, uint32_t dstStride)
{
    nrkColorRGB888ToGrayu8C(src, srcWidth, srcHeight, srcStride, dst, dstStride);
    return NORLAK_SUCCESS;
}
