// Portable fixed-ratio down-scalers: halving, quartering, 3 to 2 and the
// integer-factor box mean, whole rows through the scalar bodies of
// cpu/norlakPrimScale.h. The box mean rounds down for every factor; its
// sums are 64-bit, so no area overflows them.
#include "cpu/norlakPrimScale.h"

using namespace nrk::primscale;

namespace {

struct RowsC {
    static void halveRow(const uint8_t* r0, const uint8_t* r1, uint8_t* out, size_t n) { halveFrom(r0, r1, out, 0, n); }
    static void quarterRow(const uint8_t* const rows[4], uint8_t* out, size_t n) { quarterFrom(rows, out, 0, n); }
    static void threeToTwoRows(const uint8_t* in0, const uint8_t* in1, const uint8_t* in2, uint8_t* out0, uint8_t* out1,
                               size_t blocks)
    {
        threeToTwoFrom(in0, in1, in2, out0, out1, 0, blocks);
    }
};

} // namespace

NRK_FIXED_RATIO_MEMBERS(nrkScaleDownBy2u8C, nrkScaleDownBy4u8C, nrkScaleDown3To2u8C, RowsC)

void nrkScaleDownu8C(const uint8_t* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dstImg,
                     uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    const uint32_t fx = srcWidth / dstWidth, fy = srcHeight / dstHeight;
    for (size_t y = 0; y < dstHeight; ++y)
        boxFrom(srcImg, srcStride, y * fy, fx, fy, rowOf(dstImg, y, dstStride), 0, dstWidth);
}
