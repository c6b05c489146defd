// Bounding rectangle of a point set in NEON registers: x and y
// de-interleaved four points a load, eight points a step into two pairs of
// minimum and maximum vectors, reduced across lanes; the rest one by one.
// Minimum and maximum are exact, so the result equals the portable member.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBoundingRect.h"
#include "tamsa/norlakV.h"

void nrkBoundingRectangleV(const uint32_t* xy, uint32_t numPoints, uint32_t* rectTopLeftX, uint32_t* rectTopLeftY,
                           uint32_t* rectWidth, uint32_t* rectHeight)
{
    const size_t n = numPoints, q8 = n & ~size_t{7};
    nrk::bounds::Extent e;
    if (q8) {
        uint32x4_t lo0 = vdupq_n_u32(UINT32_MAX), hi0 = vdupq_n_u32(0);
        uint32x4_t lo1 = lo0, hi1 = hi0;
        for (size_t k = 0; k < q8; k += 8) {
            const uint32x4x2_t a = vld2q_u32(xy + 2 * k), b = vld2q_u32(xy + 2 * k + 8);
            lo0 = vminq_u32(lo0, vminq_u32(a.val[0], b.val[0]));
            hi0 = vmaxq_u32(hi0, vmaxq_u32(a.val[0], b.val[0]));
            lo1 = vminq_u32(lo1, vminq_u32(a.val[1], b.val[1]));
            hi1 = vmaxq_u32(hi1, vmaxq_u32(a.val[1], b.val[1]));
        }
        e.minX = vminvq_u32(lo0);
        e.maxX = vmaxvq_u32(hi0);
        e.minY = vminvq_u32(lo1);
        e.maxY = vmaxvq_u32(hi1);
    }
    nrk::bounds::extendRange(xy, q8, n, e);
    nrk::bounds::storeRect(e, numPoints, rectTopLeftX, rectTopLeftY, rectWidth, rectHeight);
}
