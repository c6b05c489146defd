// NEON Hough votes of one tile: edge images are sparse, so each row is
// scanned 16 pixels at a time and a block without an edge pixel costs one
// load and one horizontal maximum; an edge pixel's distances are computed
// for 4 angles per vector (the same float products and sum as the scalar
// kernel, rounded by FCVTAS) and its votes added from the index vectors.
#include "cpu/norlakHoughLine.h"

#include "common/norlakHelper.h"
#include "tamsa/norlakV.h"

using namespace nrk::hough;

namespace {

struct Votes {
    uint16_t* accum;
    int32_t sizeX, numAngles, numRho;
    const float* tabCos;
    const float* tabSin;

    // Angles [k0, k1): r = y*sin + x*cos (first half) or y*sin - (sizeX -
    // x)*cos (second half, row offset one more for the guard row).
    template <bool kSecond>
    void angles(int32_t k0, int32_t k1, int32_t x, int32_t y) const
    {
        const int32_t len = numRho + 2;
        const float fy = static_cast<float>(y);
        const float fx = static_cast<float>(kSecond ? sizeX - x : x);
        const float32x4_t vy = vdupq_n_f32(fy), vx = vdupq_n_f32(fx);
        const int32_t laneRows[4] = {0, len, 2 * len, 3 * len};
        const int32x4_t lanes = vld1q_s32(laneRows);
        const int32_t row0 = kSecond ? 2 : 1;
        int32_t idx[4];
        int32_t k = k0;
        for (; k + 4 <= k1; k += 4) {
            const float32x4_t a = vmulq_f32(vy, vld1q_f32(tabSin + k));
            const float32x4_t b = vmulq_f32(vx, vld1q_f32(tabCos + k));
            const float32x4_t r = kSecond ? vsubq_f32(a, b) : vaddq_f32(a, b);
            vst1q_s32(idx, vaddq_s32(vaddq_s32(vcvtaq_s32_f32(r), lanes), vdupq_n_s32((k + row0) * len + 1)));
            ++accum[idx[0]];
            ++accum[idx[1]];
            ++accum[idx[2]];
            ++accum[idx[3]];
        }
        for (; k < k1; ++k) {
            const float r = kSecond ? fy * tabSin[k] - fx * tabCos[k] : fy * tabSin[k] + fx * tabCos[k];
            ++accum[(k + row0) * len + nrk::cvtRoundAwayF32ToS32(r) + 1];
        }
    }

    void pixel(int32_t x, int32_t y) const
    {
        angles<false>(0, numAngles / 2, x, y);
        angles<true>(numAngles / 2, numAngles, x, y);
    }
};

} // namespace

void houghCPUAccumInAreaV(const uint8_t* pImage, int32_t imStep, uint16_t* accum, int32_t offsetX, int32_t offsetY,
                          int32_t sizeX, int32_t sizeY, int32_t numAngles, int32_t numRho, float32_t* tabCos,
                          float32_t* tabSin)
{
    if (sizeX <= 0 || sizeY <= 0) return;
    const Votes votes{accum, sizeX, numAngles, numRho, tabCos, tabSin};
    for (int32_t y = 0; y < sizeY; ++y) {
        const uint8_t* row = pImage + static_cast<ptrdiff_t>(offsetY + y) * imStep + offsetX;
        int32_t x = 0;
        for (; x + 16 <= sizeX; x += 16) {
            const uint8x16_t v = vld1q_u8(row + x);
            if (vmaxvq_u8(v) == 0) continue;
            uint8_t lanes[16];
            vst1q_u8(lanes, v);
            for (int i = 0; i < 16; ++i)
                if (lanes[i]) votes.pixel(x + i, y);
        }
        for (; x < sizeX; ++x)
            if (row[x]) votes.pixel(x, y);
    }
}
