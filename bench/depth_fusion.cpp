// Depth fusion and ICP residuals, C and NEON kinds: 4,096 blocks of 8x8x8
// voxels (a 16x16x16 grid of blocks, 1 cm voxels, 0.8 m to 2.1 m in front
// of the camera) fused from a 640x480 slanted depth plane, against memcpy of
// the volume bytes; residuals of 100,000 points against a 640x480 depth
// image, against memcpy of the point bytes. The installed OpenCV modules
// have no volume fusion and no point-to-plane residual kernel, so there is
// no OpenCV peer.
#include "benchCommon.h"

#include <cmath>
#include <vector>

namespace {

using namespace nrkbench;

constexpr uint32_t kW = 640, kH = 480;
constexpr uint32_t kGrid = 16, kBlocks = kGrid * kGrid * kGrid;
constexpr uint32_t kBlockBytes = 2552;

// One problem size, named by its depth image (640x480) so that the
// instruction counter pairs the kinds with the peers.
void vga(benchmark::internal::Benchmark* b)
{
    b->Args({kW, kH});
    fixedSize(b);
}
const float kCamera[4] = {525.0f, 525.0f, 319.5f, 239.5f};

struct FusionScene {
    std::vector<float> depth;
    std::vector<nrkDepthFusionBlockConfig> configs;
    FusionScene() : depth(size_t{kW} * kH), configs(kBlocks)
    {
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                depth[size_t{y} * kW + x] = 1.2f + 0.0008f * static_cast<float>(x) + 0.0004f * static_cast<float>(y);
        for (uint32_t b = 0; b < kBlocks; ++b) {
            nrkDepthFusionBlockConfig& c = configs[b];
            c = nrkDepthFusionBlockConfig{};
            c.flags = 1;
            c.ramp = 0.05f;
            const float bx = static_cast<float>(b % kGrid), by = static_cast<float>(b / kGrid % kGrid),
                        bz = static_cast<float>(b / (kGrid * kGrid));
            c.p0[0] = -0.64f + 0.08f * bx;
            c.p0[1] = -0.64f + 0.08f * by;
            c.p0[2] = 0.8f + 0.08f * bz;
            c.dX[0] = c.dY[1] = c.dZ[2] = 0.01f;
            c.volumeIndex = b;
        }
    }
};

void BM_DepthFusion(benchmark::State& s, Kind kind)
{
    select(kind);
    const FusionScene scene;
    Buffer volume = buffer(size_t{kBlocks} * kBlockBytes, 0);
    for (auto _ : s) {
        nrkDepthFusion8x8x8xNs16(scene.configs.data(), as<int16_t>(volume), kBlocks, kBlockBytes, scene.depth.data(),
                                 kW, kH, 0, kCamera, 64);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{kBlocks} * kBlockBytes);
}
BENCHMARK_CAPTURE(BM_DepthFusion, C, kC)->Apply(vga);
BENCHMARK_CAPTURE(BM_DepthFusion, NEON, kNeon)->Apply(vga);

void BM_DepthFusionMemcpy(benchmark::State& s) { copyPeer(s, size_t{kBlocks} * kBlockBytes); }
BENCHMARK(BM_DepthFusionMemcpy)->Apply(vga);

constexpr uint32_t kPoints = 100000;

void BM_IcpResiduals(benchmark::State& s, Kind kind)
{
    select(kind);
    std::vector<uint16_t> depth(size_t{kW} * kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) depth[size_t{y} * kW + x] = static_cast<uint16_t>(1200 + x + y / 2);
    // Points on a grid in front of the surface, normals towards the camera.
    std::vector<float> pn(size_t{6} * kPoints);
    for (uint32_t i = 0; i < kPoints; ++i) {
        const float u = static_cast<float>(i % 400) * 1.5f + 20.0f, v = static_cast<float>(i / 400) * 1.8f + 15.0f;
        const float z = 1.25f + 0.0005f * u;
        float* p = &pn[size_t{6} * i];
        p[0] = (u - kCamera[2]) / kCamera[0] * z;
        p[1] = (v - kCamera[3]) / kCamera[1] * z;
        p[2] = z;
        p[3] = 0.1f;
        p[4] = 0.05f;
        p[5] = -0.99f;
    }
    const float pose[12] = {0.9998f, -0.0175f, 0, 0.01f, 0.0175f, 0.9998f, 0, -0.005f, 0, 0, 1, 0.02f};
    const float camera[6] = {kCamera[0], kCamera[1], kCamera[2], kCamera[3], 1.0f / kCamera[0], 1.0f / kCamera[1]};
    std::vector<float> sq(kPoints), err(kPoints), jac(size_t{6} * kPoints);
    for (auto _ : s) {
        nrkICPJacobianErrorSE3f32(depth.data(), kW, kH, 0, pn.data(), kPoints, pose, camera, 0.01f, sq.data(),
                                  err.data(), jac.data());
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{kPoints} * 24);
}
BENCHMARK_CAPTURE(BM_IcpResiduals, C, kC)->Apply(vga);
BENCHMARK_CAPTURE(BM_IcpResiduals, NEON, kNeon)->Apply(vga);

void BM_IcpResidualsMemcpy(benchmark::State& s) { copyPeer(s, size_t{kPoints} * 24); }
BENCHMARK(BM_IcpResidualsMemcpy)->Apply(vga);

} // namespace
