// Portable row kernels behind the RGB packing and RGB-to-YCbCr helper
// pointers, and the mirrored RGB888-to-RGB565 row of the rotated
// conversion. Each is one expansion of a scalar body of norlakColorRows.h,
// the same body that finishes the NEON kernels' rows.
//
// RGB to YCbCr uses the inverse of the full-range JFIF matrix that the
// YCbCr-to-RGB conversions use, in Q8 rounded half up; 4:2:x rows get
// floor(length/2) chroma samples taken from the even pixels (chroma sample i
// is co-sited with column 2i), so an odd last pixel has luma only and the
// default chroma stride floor(srcWidth/2) is never overrun.
#include "common/norlakHelper.h"
#include "cpu/norlakColorRows.h"

using namespace nrk::color;

#define NRK_REPACK_ROW(from, to, From, To) \
    void from##_to_##to##C(const uint8_t* p_src, uint8_t* p_dst, uint32_t length) \
    { \
        repackFrom<From, To>(p_src, p_dst, 0, length); \
    }

NRK_REPACK_ROW(rgb565, rgb888, Rgb565, Rgb888)
NRK_REPACK_ROW(rgb565, rgba8888, Rgb565, Rgba8888)
NRK_REPACK_ROW(rgb565, bgr565, Rgb565, Bgr565)
NRK_REPACK_ROW(rgb565, bgr888, Rgb565, Bgr888)
NRK_REPACK_ROW(rgb565, bgra8888, Rgb565, Bgra8888)
NRK_REPACK_ROW(rgb888, rgb565, Rgb888, Rgb565)
NRK_REPACK_ROW(rgb888, rgba8888, Rgb888, Rgba8888)
NRK_REPACK_ROW(rgb888, bgr565, Rgb888, Bgr565)
NRK_REPACK_ROW(rgb888, bgr888, Rgb888, Bgr888)
NRK_REPACK_ROW(rgb888, bgra8888, Rgb888, Bgra8888)
NRK_REPACK_ROW(rgba8888, rgb565, Rgba8888, Rgb565)
NRK_REPACK_ROW(rgba8888, rgb888, Rgba8888, Rgb888)
NRK_REPACK_ROW(rgba8888, bgr565, Rgba8888, Bgr565)
NRK_REPACK_ROW(rgba8888, bgr888, Rgba8888, Bgr888)
NRK_REPACK_ROW(rgba8888, bgra8888, Rgba8888, Bgra8888)

// Planar kernels (source, Y, Cb, Cr, length), pseudo-planar ones (source, Y,
// pairs, length) and the luma-only ones (source, Y, length).
#define NRK_TO_YCBCR_ROWS(src, Src) \
    void src##2yuvpC(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_u, uint8_t* p_v, uint32_t length) \
    { \
        toYcbcrFrom<Src, 1, PlanesOut>(p_src, p_y, p_u, p_v, 0, length); \
    } \
    void src##2yyuvpC(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_u, uint8_t* p_v, uint32_t length) \
    { \
        toYcbcrFrom<Src, 2, PlanesOut>(p_src, p_y, p_u, p_v, 0, length); \
    } \
    void src##2yuvC(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_uv, uint32_t length) \
    { \
        toYcbcrFrom<Src, 1, PairsOut>(p_src, p_y, p_uv, nullptr, 0, length); \
    } \
    void src##2yyuvC(const uint8_t* p_src, uint8_t* p_y, uint8_t* p_uv, uint32_t length) \
    { \
        toYcbcrFrom<Src, 2, PairsOut>(p_src, p_y, p_uv, nullptr, 0, length); \
    } \
    void src##2yC(const uint8_t* p_src, uint8_t* p_y, uint32_t length) \
    { \
        toYcbcrFrom<Src, 0, PairsOut>(p_src, p_y, nullptr, nullptr, 0, length); \
    }

NRK_TO_YCBCR_ROWS(rgb565, Rgb565)
NRK_TO_YCBCR_ROWS(rgb888, Rgb888)
NRK_TO_YCBCR_ROWS(rgba8888, Rgba8888)

void rgb888_to_rgb565_srcFromRight_dstFromLeft(const uint8_t* p_rgb888, uint8_t* p_rgb565, uint32_t length)
{
    if (length == 0) return;
    repackMirroredFrom<Rgb888, Rgb565>(p_rgb888 + 1 - 3 * size_t{length}, p_rgb565, 0, length);
}
