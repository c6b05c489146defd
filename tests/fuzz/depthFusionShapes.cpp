// Hand-written shape of the depth fusion: configurations that name the block
// they update, and a volume array that holds exactly the blocks they name.
//
// The entry has no count of blocks, so a volumeIndex past the caller's array
// cannot be refused: keeping it below the number of blocks allocated is the
// caller's contract. Each configuration here takes an index below the
// number of blocks drawn for the array (at most kMaxVolumeBlocks), and the
// array is max(volumeIndex) + 1 blocks of 2552 bytes at the stride the
// member steps by (volumeStride rounded down to even), the bytes between
// blocks guarded. The fields of up to four configurations and the camera
// are drawn as reals (ordinary, tiny, huge, infinite, NaN).
#include "fuzzEngine.h"

#include <cstddef>

namespace nrkfuzz {
namespace {

constexpr uint32_t kBlockSpan = 2552;
// Configurations laid out; calls with more are not run (their refusals are).
constexpr uint32_t kMaxConfigs = 32;
constexpr uint32_t kDrawnConfigs = 4;
constexpr uint32_t kMaxVolumeBlocks = 6;

} // namespace

Outcome depthFusion8x8x8xNs16(Run& run)
{
    // Mostly a few blocks (more than kMaxConfigs are not run), now and then
    // any count.
    const uint32_t numBlocks = run.likely<uint32_t>("numBlocks", {1, 2, 3, 4, 8});
    const uint32_t depthWidth = run.dim<uint32_t>("depthWidth");
    const uint32_t depthHeight = run.dim<uint32_t>("depthHeight");
    const int16_t maxWeight = run.integer<int16_t>("maxWeight");
    const uint32_t volumeBlocks = 1 + run.integer<uint32_t>("volumeBlocks") % kMaxVolumeBlocks;
    const uint32_t volumeStride = run.stride<uint32_t>("volumeStride", kBlockSpan, 2);
    const Z depthRow = Z(depthWidth) * 4;
    const uint32_t depthStride = run.stride<uint32_t>("depthStride", depthRow, 4);
    const Z depthStep = depthStride ? Z(depthStride) : Z(u32(depthRow));

    if (numBlocks > kMaxConfigs) run.notRun("more configurations than laid out");
    const uint32_t n = numBlocks < kMaxConfigs ? numBlocks : kMaxConfigs;
    const Z configBytes = Z(n) * Z(sizeof(nrkDepthFusionBlockConfig));
    auto* configs = static_cast<nrkDepthFusionBlockConfig*>(
        run.area("configs", true, 1, configBytes, configBytes, alignof(nrkDepthFusionBlockConfig), false));
    // Four configurations are drawn; the others repeat them, each with its
    // own block.
    nrkDepthFusionBlockConfig drawn[kDrawnConfigs]{};
    for (uint32_t k = 0; k < kDrawnConfigs && k < n; ++k) {
        nrkDepthFusionBlockConfig& c = drawn[k];
        c.flags = run.integer<uint32_t>("flags");
        c.ramp = run.real<float>("ramp");
        for (float* v : {c.p0, c.dX, c.dY, c.dZ})
            for (int i = 0; i < 3; ++i) v[i] = run.real<float>("geometry");
        c.volumeIndex = run.integer<uint32_t>("volumeIndex");
    }
    uint32_t highest = 0;
    const size_t laidOut = configs ? run.sizeOf(configs) / sizeof(nrkDepthFusionBlockConfig) : 0;
    for (uint32_t i = 0; i < laidOut; ++i) {
        nrkDepthFusionBlockConfig c = drawn[i % kDrawnConfigs];
        c.volumeIndex = (c.volumeIndex + i) % volumeBlocks;
        if (c.volumeIndex > highest) highest = c.volumeIndex;
        run.store(&configs[i], &c, sizeof c);
    }
    const Z spacing = Z((volumeStride ? volumeStride : kBlockSpan) & ~1u);
    auto* volumes = static_cast<int16_t*>(run.area("volumes", false, Z(highest) + 1, kBlockSpan,
                                                   spacing < kBlockSpan ? Z(kBlockSpan) : spacing, 2, false));
    auto* depthData = run.buffer<const float32_t*>("depthData", Z(depthHeight), depthRow, depthStep, true);
    auto* cameraCalibration = static_cast<float*>(run.area("cameraCalibration", true, 1, 16, 16, 4, true));
    for (int k = 0; cameraCalibration && k < 4; ++k) {
        const float v = run.real<float>("camera");
        run.store(cameraCalibration + k, &v, sizeof v);
    }
    run.work(Z(n) * 512 * 64);
    return run.call([&] {
        return nrkDepthFusion8x8x8xNs16(configs, volumes, numBlocks, volumeStride, depthData, depthWidth, depthHeight,
                                        depthStride, cameraCalibration, maxWeight);
    });
}

} // namespace nrkfuzz
