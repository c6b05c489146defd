// YCbCr to RGB565, RGB888 and RGBA8888 from the planar and pseudo-planar
// 4:4:4, 4:2:2 and 4:2:0 layouts (full-range JFIF matrix, Q8, rounded half
// up), and the single-buffer YUV and YCrCb 4:2:0, gray and interleaved YCrCb
// conversions: portable row kernels, the image walks that the C and NEON
// members share, and the C members.
//
// Every 4:2:x row converts all its pixels, width 1 included: pixels 2i and
// 2i+1 take chroma sample i. A row of chroma pairs is read only inside its
// stride: where the pair of an odd last pixel would reach past it (a 4:2:x
// row of srcWidth bytes, which the entries refuse but the single-buffer
// conversions and direct callers may pass), that pixel takes the row's last
// whole pair; at width 1 it takes the row's one byte and a neutral 128.
//
// Also the C members of the JPEG MCU conversions (norlakColorMcuRows.h).
#include "common/norlakHelper.h"
#include "cpu/norlakColorMcuRows.h"
#include "cpu/norlakColorRows.h"

#include <algorithm>

using namespace nrk::color;

// ---- Walks ------------------------------------------------------------------

void nrk::color::yuvToRgb(const YuvSource& s, const RgbTarget& d, uint32_t w, uint32_t h, YuvRowKernel kernel)
{
    // Pixels whose pair lies inside the chroma stride; the rest (the odd
    // last pixel of a 4:2:x row of srcWidth bytes) get a stand-in pair.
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
    if (w == 0) return; // no last byte to point at
    const size_t ss = orPacked(srcStride, 3 * size_t{w}), ds = orPacked(dstStride, 2 * size_t{w});
    for (size_t r = 0; r < h; ++r) mirroredRow(src + (h - 1 - r) * ss + 3 * size_t{w} - 1, dst + r * ds, w);
}

// ---- Row kernels ------------------------------------------------------------

namespace {

template <class M, class Out, unsigned Sub, class In, bool Mirror>
void toRgbRowC(const uint8_t* y, const uint8_t* c0, const uint8_t* c1, uint8_t* out, uint32_t length)
{
    toRgbFrom<M, Out, Sub, In, Mirror>(y, c0, c1, out, 0, length);
}

} // namespace

NRK_TO_RGB_ROW_KERNELS(, C, toRgbRowC, Jfif, Bt601Q10, Bt601Q8)

void rgb888ToGrayRowC(const uint8_t* src, uint8_t* dst, uint32_t length) { grayFrom(src, dst, 0, length); }

void rgb888ToYcrcbRowC(const uint8_t* src, uint8_t* dst, uint32_t length) { ycrcbFrom(src, dst, 0, length); }

// ---- Members ----------------------------------------------------------------

#define NRK_C_DRIVER(name, form, hSub, vSub, bytes, kernel) \
    NRK_YCBCR_TO_RGB_DRIVER_##form(nrkColor##name##u8C, kernel, hSub, vSub, bytes)
NRK_YCBCR_TO_RGB_CONVERSIONS(NRK_C_DRIVER)

NRK_SINGLE_IMAGE_MEMBERS(C, rgb888_to_rgb565_srcFromRight_dstFromLeft, nrkColorRGB888toYCrCbu8C)

#define NRK_MCU_C_MEMBER(name, H, V) \
    void nrkColor##name##toRGB888u8C(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst) \
    { \
        nrk::color::mcu::mcuImage<H, V>(src, width, height, dst, nrk::color::mcu::mcuFrom<H, V>); \
    }
NRK_MCU_CONVERSIONS(NRK_MCU_C_MEMBER)
