// The contour pre-pass in NEON registers: min(pixel, 1) binarises 16
// pixels, then 8, per instruction; the portable kernel finishes the row.
#include "common/norlakHelper.h"
#include "cpu/norlakContour.h"
#include "tamsa/norlakV.h"

namespace {

struct RowV {
    static void binarise(uint8_t* row, uint32_t width)
    {
        // A size_t position lets the loads and stores advance their own
        // address (a 32-bit one is extended at every access).
        const uint8x16_t one = vdupq_n_u8(1);
        size_t x = 0;
        for (; x + 32 <= width; x += 32) {
            const uint8x16_t a = vld1q_u8(row + x), b = vld1q_u8(row + x + 16);
            vst1q_u8(row + x, vminq_u8(a, one));
            vst1q_u8(row + x + 16, vminq_u8(b, one));
        }
        if (x + 16 <= width) {
            vst1q_u8(row + x, vminq_u8(vld1q_u8(row + x), one));
            x += 16;
        }
        if (x + 8 <= width) {
            vst1_u8(row + x, vmin_u8(vld1_u8(row + x), vget_low_u8(one)));
            x += 8;
        }
        nrk::contour::binariseRowC(row, width, static_cast<uint32_t>(x));
    }
};

} // namespace

void nrkPreProcessu8V(uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride)
{
    nrk::contour::prePass<RowV>(src, srcWidth, srcHeight, srcStride);
}
