// Depth images: point cloud, registration into a colour camera and the
// disparity undistortion with depth conversion over a w x h depth image
// (a slanted plane with an occluding box, a few holes), C and NEON kinds,
// against memcpy of the bytes each writes, and the point cloud against
// OpenCV's reprojectImageTo3D fed the reciprocal depths (the same points,
// single-threaded).
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

size_t pixels(const benchmark::State& s) { return static_cast<size_t>(width(s) * height(s)); }

// Inverse intrinsics of a depth camera whose focal length follows the width.
// The registration also runs on aligned cameras (identity rotation, the
// colour intrinsics the float inverse of the depth camera's: every position
// within a few float roundings of its own pixel), without an offset and with
// one of 2.5 cm along x, and at near range (0.2 to 0.5 m) with the colour
// camera 9 cm ahead of the depth camera, where the float chain's bound is
// widest.
enum class Setup { kOrdinary, kAligned, kBaseline, kNear };

struct Scene {
    uint32_t w, h;
    float Kdinv[9], Kc[9], R[9] = {0.9998f, -0.0175f, 0.0087f, 0.0174f, 0.9998f, 0.0052f, -0.0088f, -0.0050f, 0.9999f};
    float T[3] = {0.025f, -0.002f, 0.004f};
    std::vector<float> depth;

    explicit Scene(const benchmark::State& s, Setup setup = Setup::kOrdinary)
        : w(uint32_t(width(s))), h(uint32_t(height(s))), depth(pixels(s))
    {
        const float f = 0.82f * w, cx = 0.5f * w, cy = 0.5f * h;
        const float inv[9] = {1 / f, 0, -cx / f, 0, 1 / f, -cy / f, 0, 0, 1};
        const float kc[9] = {1.05f * f, 0, cx + 3, 0, 1.05f * f, cy - 2, 0, 0, 1};
        std::memcpy(Kdinv, inv, sizeof inv);
        std::memcpy(Kc, kc, sizeof kc);
        if (setup == Setup::kAligned || setup == Setup::kBaseline) {
            const float same[9] = {f, 0, cx, 0, f, cy, 0, 0, 1}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            std::memcpy(Kc, same, sizeof same);
            std::memcpy(R, identity, sizeof identity);
            T[0] = setup == Setup::kBaseline ? 0.025f : 0.0f;
            T[1] = T[2] = 0;
        }
        if (setup == Setup::kNear) T[2] = -0.09f;
        const float near = setup == Setup::kNear ? 0.2f : 0.0f;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                float z = 1.5f + 0.6f * x / w + 0.3f * y / h;
                if (x > w / 3 && x < w / 2 && y > h / 4 && y < 3 * h / 4) z = 0.8f;
                if (near > 0) z = near + 0.2f * (z - 0.8f);
                if ((x * 7 + y * 13) % 97 == 0) z = 0.0f;
                depth[size_t{y} * w + x] = z;
            }
    }
};

void BM_PointCloud(benchmark::State& s, Kind kind)
{
    select(kind);
    const Scene sc(s);
    std::vector<float> cloud(3 * pixels(s));
    for (auto _ : s) {
        nrkConvertDepthImageToPointCloudf32(sc.depth.data(), sc.w, sc.h, 0, sc.Kdinv, cloud.data(), 0);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(pixels(s) * 12));
}
NRK_BENCH_KINDS(BM_PointCloud);

void BM_PointCloudMemcpy(benchmark::State& s) { copyPeer(s, pixels(s) * 12); }
BENCHMARK(BM_PointCloudMemcpy)->Apply(sizes);

#if NORLAK_HAVE_OPENCV
// (Q (x, y, 1/z, 1)) / W with Q = [Kdinv with a zero third column; 0 0 1 0]
// is z (Kdinv (x, y, 1)).
void BM_PointCloudOpenCVReproject(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Scene sc(s);
    cv::Mat disparity(int(sc.h), int(sc.w), CV_32F), points;
    for (size_t i = 0; i < pixels(s); ++i)
        disparity.ptr<float>()[i] = sc.depth[i] > 0 ? 1.0f / sc.depth[i] : 0.0f;
    const float* k = sc.Kdinv;
    const cv::Matx44d Q(k[0], k[1], 0, k[2], k[3], k[4], 0, k[5], k[6], k[7], 0, k[8], 0, 0, 1, 0);
    for (auto _ : s) {
        cv::reprojectImageTo3D(disparity, points, Q, false, CV_32F);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(pixels(s) * 12));
}
BENCHMARK(BM_PointCloudOpenCVReproject)->Apply(sizes);
#endif

void registerScene(benchmark::State& s, Kind kind, Setup setup)
{
    select(kind);
    const Scene sc(s, setup);
    std::vector<float> out(pixels(s));
    for (auto _ : s) {
        nrkRegisterDepthImagef32(sc.depth.data(), sc.w, sc.h, 0, sc.Kdinv, sc.Kc, sc.R, sc.T, out.data(), 0);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(pixels(s) * 4));
}

void BM_RegisterDepth(benchmark::State& s, Kind kind) { registerScene(s, kind, Setup::kOrdinary); }
NRK_BENCH_KINDS(BM_RegisterDepth);
void BM_RegisterDepthAligned(benchmark::State& s, Kind kind) { registerScene(s, kind, Setup::kAligned); }
NRK_BENCH_KINDS(BM_RegisterDepthAligned);
void BM_RegisterDepthBaseline(benchmark::State& s, Kind kind) { registerScene(s, kind, Setup::kBaseline); }
NRK_BENCH_KINDS(BM_RegisterDepthBaseline);
void BM_RegisterDepthNear(benchmark::State& s, Kind kind) { registerScene(s, kind, Setup::kNear); }
NRK_BENCH_KINDS(BM_RegisterDepthNear);

void BM_RegisterDepthMemcpy(benchmark::State& s) { copyPeer(s, pixels(s) * 4); }
NRK_BENCH_SHARED(BM_RegisterDepthMemcpy, "Memcpy", nrkbench::sizes, "RegisterDepth", "RegisterDepthAligned",
                 "RegisterDepthBaseline", "RegisterDepthNear");

// Disparities of a structured-light camera, a mask with holes, a small
// per-pixel distortion, converted to depth.
void BM_DisparityToDepth(benchmark::State& s, Kind kind)
{
    select(kind);
    const size_t n = pixels(s);
    std::vector<float> disparity(n), distortion(n), out(n);
    std::vector<uint8_t> mask(n);
    for (size_t i = 0; i < n; ++i) {
        disparity[i] = 400.0f + float(i % 251);
        distortion[i] = 0.01f * float(i % 7) - 0.03f;
        mask[i] = (i * 7919) % 61 == 0 ? 0 : 1;
    }
    const float imageDistortion[2] = {0.35f, 0.021f}, depthParam[2] = {-0.0030711f, 3.3309495f};
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    for (auto _ : s) {
        nrkUndistortDisparityConvertDepthf32(disparity.data(), w, h, 0, mask.data(), 0, distortion.data(), 0, 1,
                                             imageDistortion, depthParam, out.data(), 0);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 4));
}
NRK_BENCH_KINDS(BM_DisparityToDepth);

void BM_DisparityToDepthMemcpy(benchmark::State& s) { copyPeer(s, pixels(s) * 4); }
BENCHMARK(BM_DisparityToDepthMemcpy)->Apply(sizes);

} // namespace
