// Per-tile Hough votes shared by the portable and NEON vote kernels.
//
// A pixel votes once per angle: angles of the first half measure the
// distance from the area's upper-left corner, those of the second half from
// its upper-right corner (which keeps every distance non-negative). The bin
// is the distance rounded half away from zero: trunc((double)r + 0.5) for
// r >= 0 and trunc((double)r - 0.5) below, which for a float r is exactly
// FCVTAS (r + 0.5f in float would round 0.49999997f up to 1).
#pragma once

#include "common/norlakArith.h"

#include <norlak/norlak.h>

#include <cstdint>

namespace nrk::hough {

inline constexpr int kTile = 32;
inline constexpr int kNumAngles = 64;
inline constexpr int kNumRho = 46;
inline constexpr int kAccumRowLen = kNumRho + 2;
inline constexpr int kAccumRows = kNumAngles + 3;
inline constexpr int kMaxLinesPerTile = 3;

// Votes of pixel columns [x0, x1) of one row at local y.
inline void votePixelsScalar(const uint8_t* row, int32_t x0, int32_t x1, int32_t y, uint16_t* accum, int32_t sizeX,
                             int32_t numAngles, int32_t numRho, const float* tabCos, const float* tabSin)
{
    const int32_t half = numAngles / 2;
    const int32_t len = numRho + 2;
    for (int32_t x = x0; x < x1; ++x) {
        if (!row[x]) continue;
        const float fy = static_cast<float>(y);
        const float fx = static_cast<float>(x);
        const float fr = static_cast<float>(sizeX - x);
        for (int32_t k = 0; k < half; ++k) {
            const float r = fy * tabSin[k] + fx * tabCos[k];
            ++accum[(k + 1) * len + cvtRoundAwayF32ToS32(r) + 1];
        }
        for (int32_t k = half; k < numAngles; ++k) {
            const float r = fy * tabSin[k] - fr * tabCos[k];
            ++accum[(k + 2) * len + cvtRoundAwayF32ToS32(r) + 1];
        }
    }
}

} // namespace nrk::hough
