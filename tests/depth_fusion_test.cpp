// Depth fusion into 8x8x8 voxel blocks: hand-computed updates, the voxels
// that must stay as they are, the block layout, and both members against a
// reference of the formulas written out voxel by voxel in float order.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDepthFusion.h"
#include "support/planes.h"
#include "tamsa/norlakDepthFusionLanesV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace nrktest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Bytes from the first voxel of a block to the end of its last one: voxel (7,7,7) is pair 7 + 9 *
// 7 + 81 * 7 = 637, so 638 pairs of four bytes, 2552 in all. The rest of the ninth row and the
// ninth slice lie outside the span.
constexpr uint32_t kSpan = 2552;
constexpr size_t kPairs = kSpan / 4;

// Index in int16 units, not bytes, of a voxel's value; its weight is the next element. Rows are
// nine pairs long and slices 81, though only eight of each hold voxels: slot(7, 7, 7) is 1274, its
// weight 1275, the last of the 1276 elements in a span.
size_t slot(uint32_t x, uint32_t y, uint32_t z) { return 2 * (x + 9 * y + 81 * z); }

// A depth image of width x height floats, rows padded by three floats.
struct Depth {
    // The stride is in bytes, while at() and the reference index px in floats with width + 3. The
    // constructor fills the padding with the same depth as the image, so a fusion that read column
    // 8 of an 8-wide image would find a valid depth and change voxels that must stay.
    uint32_t width, height, stride;
    std::vector<float> px;
    Depth(uint32_t w, uint32_t h, float fill) : width(w), height(h), stride((w + 3) * 4), px(size_t{w + 3} * h, fill) {}
    float& at(uint32_t x, uint32_t y) { return px[size_t{y} * (width + 3) + x]; }
};

nrkDepthFusionBlockConfig config(uint32_t flags, float ramp, std::initializer_list<float> p0,
                                 std::initializer_list<float> dX, std::initializer_list<float> dY,
                                 std::initializer_list<float> dZ, uint32_t volumeIndex)
{
    // Value-initialised, so a list with fewer than three entries leaves the remaining components
    // zero.
    nrkDepthFusionBlockConfig c{};
    c.flags = flags;
    c.ramp = ramp;
    std::copy(p0.begin(), p0.end(), c.p0);
    std::copy(dX.begin(), dX.end(), c.dX);
    std::copy(dY.begin(), dY.end(), c.dY);
    std::copy(dZ.begin(), dZ.end(), c.dZ);
    c.volumeIndex = volumeIndex;
    return c;
}

nrkStatus fuse(const std::vector<nrkDepthFusionBlockConfig>& configs, std::vector<int16_t>& volumes,
               uint32_t volumeStride, Depth& depth, const float* cam, int16_t maxWeight)
{
    // The block count comes from the vector, and volumeStride is in bytes. The tests that pass 0
    // expect blocks packed kSpan bytes apart.
    return nrkDepthFusion8x8x8xNs16(configs.data(), volumes.data(), static_cast<uint32_t>(configs.size()),
                                    volumeStride, depth.px.data(), depth.width, depth.height, depth.stride, cam,
                                    maxWeight);
}

// ---- Stated values ------------------------------------------------------------------

TEST(DepthFusion, ReciprocalTableHoldsTheFloorOf65536OverWPlusOne)
{
    using nrk::fusion::invIdxPlusOne;
    EXPECT_EQ(invIdxPlusOne[0], 65536);
    EXPECT_EQ(invIdxPlusOne[1], 32768);
    EXPECT_EQ(invIdxPlusOne[2], 21845);
    EXPECT_EQ(invIdxPlusOne[3], 16384);
    EXPECT_EQ(invIdxPlusOne[126], 516);
    EXPECT_EQ(invIdxPlusOne[127], 512);
    for (int32_t w = 0; w < 128; ++w) {
        // The two bounds together pin the floor: q * (w + 1) must not pass 65536, and one more
        // must. For w = 2, 21845 * 3 = 65535 and 21846 * 3 = 65538.
        const int64_t q = invIdxPlusOne[static_cast<size_t>(w)];
        EXPECT_LE(q * (w + 1), 65536) << w;
        EXPECT_GT((q + 1) * (w + 1), 65536) << w;
    }
}

// Every voxel of the block sits at (0, 0, 2) (zero steps), so all 512 see the
// same pixel (5, 3) of a uniform depth image and take the same update. With
// depth 2.5 and ramp 1: sdf = 0.5 * 1.002838 = 0.501419, val = 16429
// (-16429 at depth 1.5); each expected value is the update by hand with the
// table's entries.
struct UpdateCase {
    const char* name;
    float depth, ramp;
    // Scales first, then offsets: u = cam[2] + xn * cam[0] and v = cam[3] + yn * cam[1]. With the
    // voxels at x = y = 0 the pixel is just the truncated (cam[2], cam[3]), so a case moves it by
    // changing the last two entries.
    float cam[4];
    uint32_t flags;
    // The value and weight stored in each voxel before the call, and the weight limit passed to
    // it.
    int16_t s, w, maxWeight;
    // When false the voxels must keep s and w, and expS and expW are not read.
    bool updated;
    int16_t expS, expW;
};

const float kCam[4] = {100.0f, 100.0f, 5.5f, 3.25f};

// The expected values use the shift of the 16-bit fixed-point reciprocal, which floors negative
// sums too: (5000 - 16429) * 10922 is -124827538, and the shift gives -1905 where a division would
// give -1904. The largest sum, 2147417600, lies only 66047 below the top of a signed 32-bit
// integer. A maxWeight at or below the stored weight stops the count but not the averaging of the
// value.
const UpdateCase kUpdates[] = {
    {"first sight takes val", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 0, 127, true, 16429, 1},
    {"first sight ignores s", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, -32768, 0, 127, true, 16429, 1},
    {"weight 1", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 1, 127, true, (1000 + 16429) * 32768 >> 16, 2},
    {"weight 126", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 126, 127, true, (1000 * 126 + 16429) * 516 >> 16,
     127},
    {"weight 127 stays", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 127, 127, true,
     (1000 * 127 + 16429) * 512 >> 16, 127},
    // (-32768 * 127 + 16429) * 512 = -2122294784, floored by the shift.
    {"most negative s at weight 127", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, -32768, 127, 127, true, -32384, 127},
    // sdf = 2.507 > 1: val 32766; (32767 * 127 + 32766) * 512 = 2147417600.
    {"largest sum at weight 127", 4.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 32767, 127, 127, true, 32766, 127},
    {"sdf above 1 by the ramp", 2.5f, 0.25f, {100, 100, 5.5f, 3.25f}, 1, 1000, 0, 127, true, 32766, 1},
    {"negative sdf", 1.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 5, 127, true, (5000 - 16429) * 10922 >> 16, 6},
    {"maxWeight 0 keeps the weight", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 5, 0, true,
     (5000 + 16429) * 10922 >> 16, 5},
    {"maxWeight 0 at first sight", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 0, 0, true, 16429, 0},
    {"negative maxWeight keeps the weight", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 5, -3, true,
     (5000 + 16429) * 10922 >> 16, 5},
    {"stored weight -5 taken as 0", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, -5, 127, true, 16429, 1},
    {"stored weight -32768 taken as 0", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, -32768, 127, true, 16429, 1},
    {"stored weight 300 taken as 127", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 300, 127, true,
     (1000 * 127 + 16429) * 512 >> 16, 127},
    {"stored weight 32767 taken as 127", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 32767, 127, true,
     (1000 * 127 + 16429) * 512 >> 16, 127},
    // u = -0.5 truncates to column 0, inside the image.
    {"u in (-1, 0) reads column 0", 2.5f, 1.0f, {100, 100, -0.5f, 3.25f}, 1, 1000, 0, 127, true, 16429, 1},
    {"flags clear still fuses inside", 2.5f, 1.0f, {100, 100, 5.5f, 3.25f}, 0, 1000, 0, 127, true, 16429, 1},

    {"depth 0", 0.0f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    // sdf = -1.0028: farther than the band behind the surface.
    {"beyond the band", 1.0f, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"NaN depth", kNaN, 1.0f, {100, 100, 5.5f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"NaN ramp", 2.5f, kNaN, {100, 100, 5.5f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"NaN u", 2.5f, 1.0f, {kNaN, 100, kNaN, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"NaN v", 2.5f, 1.0f, {100, 100, 5.5f, kNaN}, 1, 1000, 3, 127, false, 0, 0},
    {"right of the image", 2.5f, 1.0f, {100, 100, 8.0f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"right of the image, flags clear", 2.5f, 1.0f, {100, 100, 8.0f, 3.25f}, 0, 1000, 3, 127, false, 0, 0},
    {"below the image, flags clear", 2.5f, 1.0f, {100, 100, 5.5f, 6.0f}, 0, 1000, 3, 127, false, 0, 0},
    {"left of the image", 2.5f, 1.0f, {100, 100, -1.0f, 3.25f}, 1, 1000, 3, 127, false, 0, 0},
    {"far left, flags clear", 2.5f, 1.0f, {100, 100, -3e9f, 3.25f}, 0, 1000, 3, 127, false, 0, 0},
    {"far below", 2.5f, 1.0f, {100, 100, 5.5f, 1e30f}, 1, 1000, 3, 127, false, 0, 0},
};

TEST(DepthFusion, UpdatesEveryVoxelAsComputedByHand)
{
    forEachBinding([](Binding b) {
        for (const UpdateCase& c : kUpdates) {
            SCOPED_TRACE(std::string(nameOf(b)) + ": " + c.name);
            Depth depth(8, 6, c.depth);
            // The filler marks the unused ninth columns and rows and the 64 elements after the
            // span, so a stray write into them shows in the comparison below.
            std::vector<int16_t> volume(kSpan / 2 + 64, 0x5A5A);
            for (uint32_t z = 0; z < 8; ++z)
                for (uint32_t y = 0; y < 8; ++y)
                    for (uint32_t x = 0; x < 8; ++x) {
                        volume[slot(x, y, z)] = c.s;
                        volume[slot(x, y, z) + 1] = c.w;
                    }
            // Taken after the voxels are seeded, so it serves both the skipped cases and the gaps
            // between voxels.
            const std::vector<int16_t> before = volume;
            const std::vector<nrkDepthFusionBlockConfig> configs = {
                config(c.flags, c.ramp, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0)};
            ASSERT_EQ(fuse(configs, volume, 0, depth, c.cam, c.maxWeight), NORLAK_SUCCESS);
            for (size_t i = 0; i < volume.size(); i += 2) {
                // Inverse of slot(): pair 637 gives 637 % 9 = 7, 70 % 9 = 7 and 637 / 81 = 7. The
                // 32 pairs after the span come out with x, y or z equal to 8, so the test below
                // treats them as gaps without a separate bound.
                const uint32_t x = i / 2 % 9, y = i / 2 / 9 % 9, z = static_cast<uint32_t>(i / 2 / 81);
                if (c.updated && x < 8 && y < 8 && z < 8) {
                    ASSERT_EQ(volume[i], c.expS) << x << "," << y << "," << z;
                    ASSERT_EQ(volume[i + 1], c.expW) << x << "," << y << "," << z;
                } else {
                    ASSERT_EQ(volume[i], before[i]) << "pair " << i / 2;
                    ASSERT_EQ(volume[i + 1], before[i + 1]) << "pair " << i / 2;
                }
            }
        }
    });
}

// Blocks at volumeIndex times the stride rounded down to even; the slots with
// x = 8 or y = 8 and the bytes past 2552 of each block are not voxels; no
// block means no write.
TEST(DepthFusion, WritesOnlyTheVoxelsOfTheListedBlocks)
{
    forEachBinding([](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Depth depth(8, 6, 2.5f);
        // Odd on purpose for the rounding: blocks start 2600 bytes, or 650 pairs, apart. That
        // leaves 12 pairs after each block's 638, and block 3 starts at byte 7800, not 7803.
        constexpr uint32_t kStride = 2601;
        constexpr size_t kBlockPairs = (kStride - 1) / 4;
        std::vector<int16_t> volume(4 * kBlockPairs * 2);
        for (size_t i = 0; i < volume.size(); i += 2) {
            // With weight 0 an update replaces the value outright, so a fused voxel reads (16429,
            // 1) and everything else stays (1000, 0).
            volume[i] = 1000;
            volume[i + 1] = 0;
        }
        const std::vector<int16_t> before = volume;
        // A usable configuration passed with a count of 0: if it were processed, block 0 would
        // change.
        const nrkDepthFusionBlockConfig unused = config(1, 1.0f, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0);
        EXPECT_EQ(nrkDepthFusion8x8x8xNs16(&unused, volume.data(), 0, kStride, depth.px.data(), 8, 6, depth.stride,
                                           kCam, 127),
                  NORLAK_SUCCESS);
        EXPECT_EQ(volume, before);

        // Listed in descending order with gaps, so the target has to come from volumeIndex and not
        // from the position in the list; blocks 0 and 2 must stay untouched.
        const std::vector<nrkDepthFusionBlockConfig> configs = {
            config(1, 1.0f, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 3),
            config(1, 1.0f, {0, 0, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1)};
        ASSERT_EQ(fuse(configs, volume, kStride, depth, kCam, 127), NORLAK_SUCCESS);
        for (size_t p = 0; p < volume.size() / 2; ++p) {
            const size_t block = p / kBlockPairs, e = p % kBlockPairs;
            // The bound on e is needed here: pairs 648 and 649 of a block have x of 0 and 1 and y
            // of 0, and would pass for voxels of a ninth slice.
            const bool voxel = e % 9 < 8 && e / 9 % 9 < 8 && e < kPairs;
            const bool updated = voxel && (block == 1 || block == 3);
            ASSERT_EQ(volume[2 * p], updated ? 16429 : 1000) << "block " << block << " pair " << e;
            ASSERT_EQ(volume[2 * p + 1], updated ? 1 : 0) << "block " << block << " pair " << e;
        }
    });
}

// ---- Four lanes against one voxel -------------------------------------------------

TEST(DepthFusion, FourLaneUpdateEqualsTheVoxelUpdate)
{
    // Stored weights outside 0..127 come first, then each one inside. The 133 entries are padded
    // to 136 so that the groups of four below never read past the end.
    std::vector<int32_t> weights = {-32768, -1, 128, 300, 32767};
    for (int32_t w = 0; w < 128; ++w) weights.push_back(w);
    while (weights.size() % 4) weights.push_back(127);
    const int16_t sValues[] = {-32768, -1, 0, 1, 12345, 32767};
    // The ends are the limits of a truncated sdf * 32766: sdf above 1 is capped at 32766, and the
    // float just above -1 gives -32765.
    const int32_t vals[] = {-32765, -16429, -1, 0, 1, 16429, 32766};
    const int32_t maxWeights[] = {-1, 0, 1, 64, 127};
    uint32_t pattern = 0;
    for (size_t q = 0; q < weights.size(); q += 4)
        for (int16_t s : sValues)
            for (int32_t val : vals)
                for (int32_t maxWeight : maxWeights) {
                    // Mind the names: voxels goes through the four-lane update, while lanes is
                    // updated one voxel at a time and holds the expected result.
                    int16_t lanes[8], voxels[8];
                    for (int k = 0; k < 4; ++k) {
                        // The lanes get different values so that a swapped lane shows; at s =
                        // -32768 the subtraction leaves the int16 range and the cast wraps it.
                        lanes[2 * k] = static_cast<int16_t>(s - 7 * k);
                        lanes[2 * k + 1] = static_cast<int16_t>(weights[q + static_cast<size_t>(k)]);
                    }
                    std::memcpy(voxels, lanes, sizeof lanes);
                    // Seven is odd, so the steps modulo 16 go through all sixteen masks, the empty
                    // one included.
                    pattern = (pattern + 7) & 15;
                    // All four lanes every other time, else a mix.
                    const uint32_t mask = (q / 4) % 2 ? 15 : pattern;
                    // The second lane steps down only from positive values, so -32765 is not
                    // pushed below the lower limit.
                    const int32_t valLanes[4] = {val, val - (val > 0), val, -val};
                    const uint32_t keep[4] = {mask & 1 ? ~0u : 0, mask & 2 ? ~0u : 0, mask & 4 ? ~0u : 0,
                                              mask & 8 ? ~0u : 0};
                    nrk::fusion::updateFast4(voxels, vld1q_s32(valLanes), vld1q_u32(keep), maxWeight);
                    // Lanes with a clear mask are left alone here, and the comparison of all eight
                    // elements then requires the four-lane update to have kept them too.
                    for (int k = 0; k < 4; ++k)
                        if (keep[k]) nrk::fusion::updateFast(lanes + 2 * k, valLanes[k], maxWeight);
                    for (int k = 0; k < 8; ++k)
                        ASSERT_EQ(voxels[k], lanes[k]) << "weights from " << weights[q] << " s " << s << " val "
                                                       << val << " maxWeight " << maxWeight << " mask " << mask;
                }
}

// ---- Against the formulas ---------------------------------------------------------

float invZGrid(const nrkDepthFusionBlockConfig& c, int xi, int yi, int zi)
{
    // The reciprocal depth at a grid corner, four voxels apart. Index 2 stands for step 8, one
    // beyond the last voxel, which the interpolation over 4..7 needs as its far end. The sums keep
    // this order because the result is compared bit for bit.
    return 1.0f / (((c.p0[2] + static_cast<float>(4 * xi) * c.dX[2]) + static_cast<float>(4 * yi) * c.dY[2]) +
                   static_cast<float>(4 * zi) * c.dZ[2]);
}

// Linear step i of 8 between grid values at 0, 4 and 8; the grid value itself
// at 0 and 4.
float lerp8(int i, const float g[3])
{
    // For i = 6, lo is 1 and f is 0.5, halfway between g[1] and g[2]. The return at 0 and 4 is
    // more than a shortcut: with an infinite neighbour the general form would compute infinity
    // times zero and give NaN.
    const int lo = i >> 2;
    if ((i & 3) == 0) return g[lo];
    const float f = static_cast<float>(i & 3) / 4.0f;
    return g[lo] * (1.0f - f) + g[lo + 1] * f;
}

// One voxel, everything recomputed from the configuration.
void referenceVoxel(const nrkDepthFusionBlockConfig& c, int x, int y, int z, const Depth& depth, const float* cam,
                    int16_t maxWeight, int16_t* voxel)
{
    // Interpolates 1/Z along z, then y, leaving three values along x for the row. Another order of
    // the axes would round differently and break the exact comparison.
    float gx[3];
    for (int xi = 0; xi < 3; ++xi) {
        float gy[3];
        for (int yi = 0; yi < 3; ++yi) {
            const float gz[3] = {invZGrid(c, xi, yi, 0), invZGrid(c, xi, yi, 1), invZGrid(c, xi, yi, 2)};
            gy[yi] = lerp8(z, gz);
        }
        gx[xi] = lerp8(y, gy);
    }
    float B[3];
    for (int i = 0; i < 3; ++i) {
        B[i] = c.p0[i];
        // The steps are added one by one, z before y, because repeated float addition does not
        // round like a single product z * dZ.
        for (int k = 0; k < z; ++k) B[i] += c.dZ[i];
        for (int k = 0; k < y; ++k) B[i] += c.dY[i];
    }
    float P[3], invZ;
    // A row is computed as two halves of four voxels, each with its own start and slope. The
    // second half adds 4 * dX last, which can differ in the final bit from B + x * dX, so the
    // halves must not be merged.
    if (x < 4) {
        for (int i = 0; i < 3; ++i) P[i] = B[i] + static_cast<float>(x) * c.dX[i];
        invZ = gx[0] + static_cast<float>(x) * ((gx[1] - gx[0]) * 0.25f);
    } else {
        for (int i = 0; i < 3; ++i) P[i] = 4.0f * c.dX[i] + (B[i] + static_cast<float>(x - 4) * c.dX[i]);
        invZ = gx[1] + static_cast<float>(x - 4) * ((gx[2] - gx[1]) * 0.25f);
    }
    const float xn = P[0] * invZ, yn = P[1] * invZ;
    const float u = cam[2] + xn * cam[0], v = cam[3] + yn * cam[1];
    if (std::isnan(u) || std::isnan(v)) return;
    // Truncating in double keeps values such as 1e30 representable, where a conversion to an
    // integer would be undefined. -0.5 becomes -0.0, which passes the >= 0 test and selects column
    // 0.
    const double tu = std::trunc(double{u}), tv = std::trunc(double{v});
    if (!(tu >= 0 && tu < depth.width && tv >= 0 && tv < depth.height)) return;
    const float d = depth.px[static_cast<size_t>(tv) * (depth.width + 3) + static_cast<size_t>(tu)];
    if (d == 0.0f || std::isnan(d)) return;
    // Uses the stepped depth P[2], not the inverse of the interpolated invZ, and multiplies by 1 /
    // ramp instead of dividing, since the two can round differently.
    const float sdf = ((d - P[2]) * (1.002838f + (xn * xn + yn * yn) * 0.4494898f)) * (1.0f / c.ramp);
    if (std::isnan(sdf) || sdf <= -1.0f) return;
    const int64_t val = sdf > 1.0f ? 32766 : static_cast<int64_t>(std::trunc(sdf * 32766.0f));
    const int64_t w = std::min<int64_t>(std::max<int64_t>(voxel[1], 0), 127);
    // The integer quotient equals the table entry for w, computed here independently of the table.
    const int64_t q = 65536 / (w + 1);
    // The sum stays within 32 bits, so the double holds it exactly and dividing by 65536 loses
    // nothing; floor then matches an arithmetic right shift for negative sums as well.
    voxel[0] = static_cast<int16_t>(static_cast<int64_t>(std::floor(double((voxel[0] * w + val) * q) / 65536.0)));
    voxel[1] = static_cast<int16_t>(w < maxWeight ? w + 1 : w);
}

// Both members against referenceVoxel over every voxel of the blocks, for
// several maxWeight values, from stored weights that include 0, 126..133 and
// -3..-1.
void expectReference(const Depth& depth, const float* cam, const std::vector<nrkDepthFusionBlockConfig>& configs,
                     size_t minChanged)
{
    for (int16_t maxWeight : {int16_t{127}, int16_t{1}, int16_t{0}, int16_t{-1}}) {
        // One span per configuration, so the volumeIndex values must be distinct and below
        // configs.size(), or the reference would write outside the vector or fuse a block twice.
        std::vector<int16_t> start(configs.size() * kSpan / 2);
        uint32_t seed = 12345u + static_cast<uint16_t>(maxWeight);
        for (size_t i = 0; i < start.size(); i += 2) {
            seed = seed * 1664525u + 1013904223u;
            start[i] = static_cast<int16_t>(seed >> 16);
            const int32_t r = static_cast<int32_t>((seed >> 8) & 255);
            // r is 0..255: the first eight give 126..133, the next three -3..-1, those from 11 to
            // 139 give 0, and the rest 12..127. About half of the voxels therefore start unseen.
            start[i + 1] = static_cast<int16_t>(r < 8 ? 126 + r : (r < 11 ? r - 11 : (r < 140 ? 0 : r % 128)));
        }
        std::vector<int16_t> expected = start;
        for (size_t b = 0; b < configs.size(); ++b)
            for (int z = 0; z < 8; ++z)
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        referenceVoxel(configs[b], x, y, z, depth, cam, maxWeight,
                                       &expected[configs[b].volumeIndex * kSpan / 2 + slot(x, y, z)]);
        forEachBinding([&](Binding b) {
            SCOPED_TRACE(std::string(nameOf(b)) + " maxWeight " + std::to_string(maxWeight));
            // Each binding starts from the same data, as the call updates the volume in place.
            std::vector<int16_t> volume = start;
            Depth image = depth;
            ASSERT_EQ(fuse(configs, volume, 0, image, cam, maxWeight), NORLAK_SUCCESS);
            size_t changed = 0;
            for (size_t i = 0; i < volume.size(); ++i) {
                changed += volume[i] != start[i];
                // Compares values, weights and the gaps between voxels, since expected keeps the
                // start data wherever the reference did not write.
                ASSERT_EQ(volume[i], expected[i]) << "block " << i / (kSpan / 2) << " pair " << i % (kSpan / 2) / 2;
            }
            // The fixture exercises the update, not only the skips.
            EXPECT_GT(changed, minChanged);
        });
    }
}

TEST(DepthFusion, BothMembersFollowTheFormulasOnAwkwardBlocks)
{
    // A tilted plane with holes (0) and two NaN pixels; blocks that straddle
    // the border, cross Z = 0 (behind the camera, 1/Z infinite), run
    // backwards, and a thin and a thick band.
    Depth depth(40, 30, 0.0f);
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 40; ++x)
            depth.at(x, y) = (x * 7 + y * 3) % 11 == 0 ? 0.0f : 1.0f + 0.01f * static_cast<float>(x) - 0.005f * y;
    // Set after the loop, which would otherwise overwrite them.
    depth.at(20, 14) = kNaN;
    depth.at(3, 25) = kNaN;
    const float cam[4] = {60.0f, 55.0f, 20.3f, 14.7f};
    // The second block runs in Z from -0.05 in steps of 0.015, so its grid depths are about -0.05,
    // 0.01 and 0.07 and the interpolated 1/Z goes from -20 to 100 across the camera plane. At z =
    // 2 it is about 40 although Z is -0.02; the formulas never test the sign of Z, and both
    // members must agree there too.
    const std::vector<nrkDepthFusionBlockConfig> configs = {
        config(1, 0.05f, {-0.35f, -0.3f, 0.9f}, {0.012f, 0.0007f, 0.002f}, {-0.0005f, 0.011f, 0.001f},
               {0.001f, -0.0008f, 0.013f}, 0),
        config(0, 0.2f, {0.01f, 0.02f, -0.05f}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.015f}, 1),
        config(1, 0.004f, {0.3f, 0.25f, 1.2f}, {-0.02f, 0.001f, -0.004f}, {0.0f, -0.018f, 0.002f},
               {0.002f, 0.003f, -0.02f}, 2),
        config(1, 1.5f, {-0.1f, -0.1f, 0.5f}, {0.03f, 0, 0.01f}, {0, 0.03f, 0.01f}, {0, 0, 0.06f}, 3),
    };
    expectReference(depth, cam, configs, 1000);
}

// A lens of focal length 1e7 with the principal point far off: a one-ulp slip
// of 1/Z, of an origin or of an interpolated grid value moves the pixel by a
// sixteenth of a column, and every column holds another depth. Blocks are
// listed out of order.
TEST(DepthFusion, FollowsTheFormulasToTheLastBitUnderALongLens)
{
    Depth depth(64, 24, 0.0f);
    for (uint32_t y = 0; y < 24; ++y)
        for (uint32_t x = 0; x < 64; ++x) depth.at(x, y) = 0.8f + 0.4f * static_cast<float>((x * 37 + y * 11) % 29) / 29.0f;
    // With x / Z near 0.1 the product is about 1e6, where neighbouring floats are 0.0625 apart;
    // the offset cancels nearly all of it and leaves a column near 12.
    const float cam[4] = {1e7f, 50.0f, -1e6f + 12.0f, 2.3f};
    std::vector<nrkDepthFusionBlockConfig> configs;
    // volumeIndex runs from 5 down to 0, so the list order is the reverse of the storage order.
    for (uint32_t i = 0; i < 6; ++i)
        configs.push_back(config(1, 0.5f, {0.1f + 1e-6f * static_cast<float>(i), 0.0f, 1.0f + 1e-4f * static_cast<float>(i)},
                                 {4e-7f, 1e-5f, 1e-7f}, {3e-8f, 0.004f, 3e-7f}, {1e-7f, 2e-5f, 2e-6f}, 5 - i));
    expectReference(depth, cam, configs, 400);
}

} // namespace
