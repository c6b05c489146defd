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

namespace {

template <class From, class To>
void repackRowC(const uint8_t* src, uint8_t* dst, uint32_t length)
{
    repackFrom<From, To>(src, dst, 0, length);
}

template <class From, unsigned Step, class Out>
void toYcbcrRowC(const uint8_t* src, uint8_t* y, uint8_t* c0, uint8_t* c1, uint32_t length)
{
    toYcbcrFrom<From, Step, Out>(src, y, c0, c1, 0, length);
}

} // namespace

NRK_REPACK_ROW_KERNELS(C, repackRowC)
NRK_TO_YCBCR_ROW_KERNELS(C, toYcbcrRowC)

void rgb888_to_rgb565_srcFromRight_dstFromLeft(const uint8_t* p_rgb888, uint8_t* p_rgb565, uint32_t length)
{
    if (length == 0) return;
    repackMirroredFrom<Rgb888, Rgb565>(p_rgb888 + 1 - 3 * size_t{length}, p_rgb565, 0, length);
}
