// Depth fusion into 8x8x8 voxel blocks of a truncated signed-distance volume:
// the parts the C and NEON members share.
//
// Exactness: every float step is single precision in the order written here,
// and the NEON lanes repeat the same operations, so both members leave the
// same bits:
//   - the 27 grid values of 1/Z are divisions, not reciprocal estimates;
//   - slice and row origins are reached by repeated addition of dZ and dY;
//   - the grid is interpolated linearly per slice and per row, and along the
//     row in steps of a quarter of a grid cell;
//   - pixel coordinates are truncated towards zero (FCVTZS).
//
// Voxels that cannot be measured are left as they are: a projection outside
// the depth image (tested whatever bit 0 of the flags says: an untested read
// would leave the caller's image), a NaN coordinate (the conversion would make
// it column 0), a depth of 0, and a NaN signed distance (NaN depth or
// position). Stored weights outside 0..127 would index past the reciprocal
// table and overflow the 32-bit update: they are clamped to 0..127 before the
// update. Every finite input is fused as the formulas say.
//
// The caller's contract: each configuration's volumeIndex is below the
// number of blocks the volume array holds (the entry sees no count of
// blocks), and blocks are spaced by at least 2552 bytes (the entry checks).
#pragma once

#include "common/norlakArith.h"
#include "norlak/norlak.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nrk::fusion {

inline constexpr int32_t kWeightLimit = 127;
inline constexpr int32_t kFull = 32766;

// invIdxPlusOne[w] = floor(65536 / (w + 1)): the update multiplies by it and
// shifts by 16 instead of dividing by w + 1.
inline constexpr std::array<int32_t, 128> invIdxPlusOne = [] {
    std::array<int32_t, 128> t{};
    for (int32_t w = 0; w < 128; ++w) t[static_cast<size_t>(w)] = 65536 / (w + 1);
    return t;
}();

// A depth difference along the optical axis to a distance along the ray of
// the normalised image point (u, v).
inline float fitted_distanceFast(float u, float v) { return 1.002838f + (u * u + v * v) * 0.4494898f; }

inline int32_t clampWeight(int32_t w) { return w < 0 ? 0 : (w > kWeightLimit ? kWeightLimit : w); }

// The truncated, scaled distance stored for a measured sdf in (-1, inf].
inline int32_t scaledDistance(float sdf) { return sdf > 1.0f ? kFull : cvtF32ToS32(sdf * 32766.0f); }

// Running weighted mean of one voxel (sdf, weight). With the weight at most
// 127 and |s| <= 32768, |s * w + val| * invIdxPlusOne[w] stays below 2^31:
// the 32-bit arithmetic is exact.
inline void updateFast(int16_t* voxel, int32_t val, int32_t maxWeight)
{
    const int32_t w = clampWeight(voxel[1]);
    const int32_t s = voxel[0];
    voxel[0] = static_cast<int16_t>(sar32((s * w + val) * invIdxPlusOne[static_cast<size_t>(w)], 16));
    voxel[1] = static_cast<int16_t>(w < maxWeight ? w + 1 : w);
}

// The depth image as the voxels read it: rows advance by the stride rounded
// down to whole floats.
struct DepthView {
    const uint8_t* base;
    size_t rowBytes;
    uint32_t width, height;

    // Depth at the truncated pixel (u, v), 0 outside the image or at a NaN
    // coordinate.
    float at(float u, float v) const
    {
        if (u != u || v != v) return 0.0f;
        const uint32_t iu = static_cast<uint32_t>(cvtF32ToS32(u));
        const uint32_t iv = static_cast<uint32_t>(cvtF32ToS32(v));
        if (iu >= width || iv >= height) return 0.0f;
        return reinterpret_cast<const float*>(base + size_t{iv} * rowBytes)[iu];
    }
};

// What one row of eight voxels needs: its origin B, the voxel step dX, the
// 1/Z grid of the row at x = 0, 4, 8, the camera and the band.
struct Row {
    float B[3];
    const float* dX;
    float g[3];
    float fx, fy, cx, cy;
    float invRamp;
    int32_t maxWeight;
    DepthView depth;
};

// One voxel: position X, Y, Z with 1/Z interpolated, projected, measured and
// fused. The NEON lanes compute the same values.
inline void fuseVoxel(const Row& r, float X, float Y, float Z, float invZ, int16_t* voxel)
{
    const float xn = X * invZ, yn = Y * invZ;
    const float u = r.cx + xn * r.fx, v = r.cy + yn * r.fy;
    const float depth = r.depth.at(u, v);
    if (depth == 0.0f) return;
    const float sdf = ((depth - Z) * fitted_distanceFast(xn, yn)) * r.invRamp;
    // Also false for NaN: a voxel that cannot be measured keeps its value.
    if (!(sdf > -1.0f)) return;
    updateFast(voxel, scaledDistance(sdf), r.maxWeight);
}

inline void fuseRowScalar(const Row& r, int16_t* voxels)
{
    const float s0 = (r.g[1] - r.g[0]) * 0.25f, s1 = (r.g[2] - r.g[1]) * 0.25f;
    for (uint32_t x = 0; x < 4; ++x) {
        const float k = static_cast<float>(x);
        fuseVoxel(r, r.B[0] + k * r.dX[0], r.B[1] + k * r.dX[1], r.B[2] + k * r.dX[2], r.g[0] + k * s0,
                  voxels + 2 * x);
    }
    for (uint32_t x = 4; x < 8; ++x) {
        const float k = static_cast<float>(x - 4);
        fuseVoxel(r, 4.0f * r.dX[0] + (r.B[0] + k * r.dX[0]), 4.0f * r.dX[1] + (r.B[1] + k * r.dX[1]),
                  4.0f * r.dX[2] + (r.B[2] + k * r.dX[2]), r.g[1] + k * s1, voxels + 2 * x);
    }
}

// Value at step i (0..7) between grid points a (i = 0), b (i = 4) and c
// (i = 8): the grid point itself at 0 and 4, else linear between the two
// neighbours with f = (i & 3) / 4.
inline float gridAt(uint32_t i, float a, float b, float c)
{
    const float lo = i < 4 ? a : b, hi = i < 4 ? b : c;
    if ((i & 3) == 0) return lo;
    const float f = static_cast<float>(i & 3) * 0.25f;
    return lo * (1.0f - f) + hi * f;
}

// One configuration: the grid of 1/Z at voxel offsets 0, 4, 8, then slices
// and rows, each row handed to RowFn (fuseRowScalar or its NEON form).
template <void (*RowFn)(const Row&, int16_t*)>
inline void fuseOne8x8x8Block(const nrkDepthFusionBlockConfig& c, int16_t* block, const float* cam, int32_t maxWeight,
                              const DepthView& depth)
{
    float grid[3][3][3];
    for (uint32_t zi = 0; zi < 3; ++zi)
        for (uint32_t yi = 0; yi < 3; ++yi)
            for (uint32_t xi = 0; xi < 3; ++xi)
                grid[zi][yi][xi] = 1.0f / (((c.p0[2] + static_cast<float>(4 * xi) * c.dX[2]) +
                                            static_cast<float>(4 * yi) * c.dY[2]) +
                                           static_cast<float>(4 * zi) * c.dZ[2]);
    Row r{};
    r.dX = c.dX;
    r.fx = cam[0];
    r.fy = cam[1];
    r.cx = cam[2];
    r.cy = cam[3];
    r.invRamp = 1.0f / c.ramp;
    r.maxWeight = maxWeight;
    r.depth = depth;
    float slice[3] = {c.p0[0], c.p0[1], c.p0[2]};
    for (uint32_t z = 0; z < 8; ++z) {
        float gXY[3][3];
        for (uint32_t yi = 0; yi < 3; ++yi)
            for (uint32_t xi = 0; xi < 3; ++xi) gXY[yi][xi] = gridAt(z, grid[0][yi][xi], grid[1][yi][xi], grid[2][yi][xi]);
        float B[3] = {slice[0], slice[1], slice[2]};
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t i = 0; i < 3; ++i) {
                r.B[i] = B[i];
                r.g[i] = gridAt(y, gXY[0][i], gXY[1][i], gXY[2][i]);
            }
            RowFn(r, block + 2 * (9 * y + 81 * z));
            for (uint32_t i = 0; i < 3; ++i) B[i] += c.dY[i];
        }
        for (uint32_t i = 0; i < 3; ++i) slice[i] += c.dZ[i];
    }
}

template <void (*RowFn)(const Row&, int16_t*)>
inline void fuseBlocks(const nrkDepthFusionBlockConfig* configs, int16_t* volumes, uint32_t numBlocks,
                       uint32_t volumeStride, const float* depthData, uint32_t depthWidth, uint32_t depthHeight,
                       uint32_t depthStride, const float* cam, int16_t maxWeight)
{
    const DepthView depth{reinterpret_cast<const uint8_t*>(depthData), size_t{depthStride & ~3u}, depthWidth,
                          depthHeight};
    // Block offsets in 64 bits: volumeIndex times the stride can pass 4 GiB.
    const uint64_t spacing = volumeStride & ~1u;
    for (uint32_t i = 0; i < numBlocks; ++i) {
        int16_t* block =
            reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(volumes) + uint64_t{configs[i].volumeIndex} * spacing);
        fuseOne8x8x8Block<RowFn>(configs[i], block, cam, maxWeight, depth);
    }
}

} // namespace nrk::fusion
