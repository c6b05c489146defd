// 17x17 patch descriptor: the shared parts of its C and NEON members.
//
// The members differ only in how they form the band sums (per column, the
// saturating 16-bit sums of the weighted gradients over each band of five
// rows); from the band sums on both run the code below, so they agree bit
// for bit.
//
// Band sums live in 16 lanes per band: lane j is patch column j + 1, and
// lane 15 (column 16) always carries weight 0.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"

#include <cstdint>

namespace nrk::descriptor {

inline constexpr uint32_t kSide = 17;
inline constexpr uint32_t kLength = 36;

// Weight of the gradient at patch pixel (r + 1, c + 1), r, c < 15; row 15
// and column 15 are 0 so that 16-lane rows need no masking.
NRK_INTERNAL_API extern const uint8_t kGradWeight[16][16];

struct BandSums {
    int16_t wx[3][16]; // signed, saturating
    int16_t wy[3][16];
    uint16_t ax[3][16]; // magnitudes, unsigned saturating
    uint16_t ay[3][16];
};

// Saturating 16-bit additions, in the order the vector lanes add.
inline int16_t addSat(int16_t a, int16_t b)
{
    const int32_t s = int32_t{a} + b;
    return static_cast<int16_t>(s > INT16_MAX ? INT16_MAX : (s < INT16_MIN ? INT16_MIN : s));
}
inline uint16_t addSat(uint16_t a, uint16_t b)
{
    const uint32_t s = uint32_t{a} + b;
    return static_cast<uint16_t>(s > UINT16_MAX ? UINT16_MAX : s);
}

// The 36 raw values: cells in row-major order, each (sum wx, sum wy,
// sum |wx|, sum |wy|) of its five columns in 32 bits, shifted right by 3.
void rawVector(const BandSums& b, int32_t* raw);

// Bit-by-bit restoring square root, rounded down, of a 64-bit value.
uint32_t isqrt64(uint64_t n);

// Clip level V of the raw vector, or 0 for a flat patch (all values 0).
// The sum of squares is taken in 64 bits: a high-contrast patch reaches
// about 4e10.
uint32_t clipLevel(const int32_t* raw);

// Clipped values (in place) and the scale 127 / max |clipped|.
float clipAndScale(int32_t* raw, uint32_t v);

// descriptorChar[k] = trunc(clipped[k] * scale) for k >= from, and the sum
// of squares of all 36 outputs.
int32_t scaleTail(const int32_t* clipped, float scale, int8_t* out, uint32_t from);

// Whole member after the band sums: -1 for a flat patch (outputs untouched),
// else 0. scaleBody(clipped, scale, out) writes a prefix of the outputs and
// returns how many it wrote.
template <class ScaleBody>
inline int32_t finish(const BandSums& b, int8_t* descriptorChar, int32_t* descriptorNormSq, ScaleBody scaleBody)
{
    int32_t raw[kLength];
    rawVector(b, raw);
    const uint32_t v = clipLevel(raw);
    if (v == 0) return -1;
    const float scale = clipAndScale(raw, v);
    const uint32_t done = scaleBody(raw, scale, descriptorChar);
    int32_t norm = 0;
    for (uint32_t k = 0; k < done; ++k) norm += int32_t{descriptorChar[k]} * descriptorChar[k];
    *descriptorNormSq = norm + scaleTail(raw, scale, descriptorChar, done);
    return 0;
}

} // namespace nrk::descriptor

// ---- Rotated patch copy --------------------------------------------------------

namespace nrk::rotated {

inline constexpr uint32_t kRegionSide = 25;
inline constexpr uint32_t kOrientations = 36;
inline constexpr uint32_t kPatchPixels = 17 * 17;

// For each orientation (10-degree steps) and patch pixel (row-major), the
// index of its nearest region pixel.
NRK_INTERNAL_API extern const uint16_t kOffsets[kOrientations][kPatchPixels];

// nOri taken modulo 36, negative counts included.
inline uint32_t orientation(int32_t nOri)
{
    const int32_t m = nOri % static_cast<int32_t>(kOrientations);
    return static_cast<uint32_t>(m < 0 ? m + static_cast<int32_t>(kOrientations) : m);
}

} // namespace nrk::rotated
