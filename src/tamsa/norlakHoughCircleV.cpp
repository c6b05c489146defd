// NEON ray votes of the Hough circles: 4 radii per step, the Q10 positions,
// cells and in-image test of each ray as 32-bit vectors (the member limits
// images to 2^19 pixels a side, so positions stay below 2^31); the ray
// stops at the first lane outside the image, as the scalar kernel does.
#include "common/norlakHelper.h"
#include "tamsa/norlakV.h"

void calc_accumDataV(int32_t x, int32_t y, int32_t sx, int32_t sy, uint32_t minRadius, uint32_t maxRadius,
                     int32_t width, int32_t* accum, int32_t height, int32_t accStep)
{
    const int32_t lanes[4] = {0, 1, 2, 3};
    const int32x4_t w = vdupq_n_s32(width), h = vdupq_n_s32(height), zero = vdupq_n_s32(0);
    const int32x4_t one = vdupq_n_s32(1), step = vdupq_n_s32(accStep);
    for (int dir = 0; dir < 2; ++dir) {
        const int32_t stepX = dir ? -sx : sx, stepY = dir ? -sy : sy;
        uint32_t r = minRadius;
        bool inside = true;
        for (; inside && r <= maxRadius && maxRadius - r >= 3; r += 4) {
            const int32x4_t rr = vaddq_s32(vdupq_n_s32(static_cast<int32_t>(r)), vld1q_s32(lanes));
            const int32x4_t px = vmlaq_n_s32(vdupq_n_s32(x * 1024), rr, stepX);
            const int32x4_t py = vmlaq_n_s32(vdupq_n_s32(y * 1024), rr, stepY);
            const int32x4_t cx = vshrq_n_s32(px, 10), cy = vshrq_n_s32(py, 10);
            const uint32x4_t in =
                vandq_u32(vandq_u32(vcgeq_s32(cx, zero), vcltq_s32(cx, w)), vandq_u32(vcgeq_s32(cy, zero), vcltq_s32(cy, h)));
            int32_t cells[4];
            uint32_t ok[4];
            vst1q_s32(cells, vmlaq_s32(vaddq_s32(cx, one), vaddq_s32(cy, one), step));
            vst1q_u32(ok, in);
            for (int i = 0; i < 4 && inside; ++i) {
                inside = ok[i] != 0;
                if (inside) ++accum[cells[i]];
            }
        }
        if (!inside) continue;
        for (; r <= maxRadius; ++r) {
            const int32_t cx = (x * 1024 + static_cast<int32_t>(r) * stepX) >> 10;
            const int32_t cy = (y * 1024 + static_cast<int32_t>(r) * stepY) >> 10;
            if (cx < 0 || cy < 0 || cx >= width || cy >= height) break;
            ++accum[(cy + 1) * accStep + cx + 1];
            if (r == UINT32_MAX) break;
        }
    }
}
