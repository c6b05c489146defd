// Sobel u8-to-s16 filters (3x3 and 5x5; dx, dy and both planes) and the
// interleaved int16 gradients (central differences and 3x3 Sobel), C kind
// and NEON kind, against memcpy of the bytes they write and against OpenCV
// on one thread (cv::Sobel, cv::spatialGradient). Bytes per second count
// the int16 output bytes; every peer of a pair writes the same bytes.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

using SobelEntry = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, int16_t*, int16_t*, uint32_t,
                                 nrkBorderType, uint8_t);

enum Planes { kDx = 1, kDy = 2, kBoth = 3 };

int64_t planeCount(Planes p) { return p == kBoth ? 2 : 1; }

void sobel(benchmark::State& s, Kind kind, SobelEntry entry, Planes planes)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const size_t pixels = size_t{w} * h;
    const Buffer src = noise(pixels), dx = buffer(2 * pixels, 0), dy = buffer(2 * pixels, 0);
    int16_t* pdx = planes & kDx ? as<int16_t>(dx) : nullptr;
    int16_t* pdy = planes & kDy ? as<int16_t>(dy) : nullptr;
    select(kind);
    for (auto _ : s) {
        entry(src.get(), w, h, w, pdx, pdy, 2 * w, NORLAK_BORDER_REPLICATE, 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, 2 * static_cast<int64_t>(pixels) * planeCount(planes));
}

void BM_Sobel3x3Dx(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel3x3u8s16, kDx); }
void BM_Sobel3x3Dy(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel3x3u8s16, kDy); }
void BM_Sobel3x3Both(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel3x3u8s16, kBoth); }
void BM_Sobel5x5Dx(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel5x5u8s16, kDx); }
void BM_Sobel5x5Dy(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel5x5u8s16, kDy); }
void BM_Sobel5x5Both(benchmark::State& s, Kind k) { sobel(s, k, nrkFilterSobel5x5u8s16, kBoth); }

// memcpy of the int16 bytes written: one plane, or two.
void memcpyPlanes(benchmark::State& s, Planes planes)
{
    const size_t bytes = 2 * static_cast<size_t>(width(s) * height(s)) * static_cast<size_t>(planeCount(planes));
    copyPeer(s, bytes);
}

void BM_SobelOnePlaneMemcpy(benchmark::State& s) { memcpyPlanes(s, kDx); }
void BM_SobelBothMemcpy(benchmark::State& s) { memcpyPlanes(s, kBoth); }

// Interleaved (dx, dy) int16 pairs of the interior.
void interleaved(benchmark::State& s, Kind kind, bool sobelKernel)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), grad = buffer(4 * size_t{w} * h, 0);
    select(kind);
    for (auto _ : s) {
        if (sobelKernel)
            nrkImageGradientSobelInterleaveds16_v3(src.get(), w, h, w, as<int16_t>(grad), 0);
        else
            nrkImageGradientInterleaveds16_v2(src.get(), w, h, w, as<int16_t>(grad), 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, 4 * int64_t{w - 2} * (h - 2));
}

void BM_GradientInterleaved(benchmark::State& s, Kind k) { interleaved(s, k, false); }
void BM_SobelInterleaved(benchmark::State& s, Kind k) { interleaved(s, k, true); }

#if NORLAK_HAVE_OPENCV
void openCvSobel(benchmark::State& s, int ksize, Planes planes)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer noiseBytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8UC1, noiseBytes.get());
    cv::Mat dx(h, w, CV_16SC1), dy(h, w, CV_16SC1);
    for (auto _ : s) {
        if (planes & kDx) cv::Sobel(src, dx, CV_16S, 1, 0, ksize, 1, 0, cv::BORDER_REPLICATE);
        if (planes & kDy) cv::Sobel(src, dy, CV_16S, 0, 1, ksize, 1, 0, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    finish(s, 2 * int64_t{w} * h * planeCount(planes));
}

void BM_Sobel3x3DxOpenCV(benchmark::State& s) { openCvSobel(s, 3, kDx); }
void BM_Sobel3x3DyOpenCV(benchmark::State& s) { openCvSobel(s, 3, kDy); }
void BM_Sobel3x3BothOpenCV(benchmark::State& s) { openCvSobel(s, 3, kBoth); }
void BM_Sobel5x5DxOpenCV(benchmark::State& s) { openCvSobel(s, 5, kDx); }
void BM_Sobel5x5DyOpenCV(benchmark::State& s) { openCvSobel(s, 5, kDy); }
void BM_Sobel5x5BothOpenCV(benchmark::State& s) { openCvSobel(s, 5, kBoth); }
// Central differences: cv::Sobel with ksize 1, both planes.
void BM_GradientInterleavedOpenCVSobel1(benchmark::State& s) { openCvSobel(s, 1, kBoth); }

// Both 3x3 Sobel planes in one pass.
void BM_Sobel3x3BothOpenCVSpatialGradient(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer noiseBytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8UC1, noiseBytes.get());
    cv::Mat dx(h, w, CV_16SC1), dy(h, w, CV_16SC1);
    for (auto _ : s) {
        cv::spatialGradient(src, dx, dy, 3, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    finish(s, 4 * int64_t{w} * h);
}

// The interleaved 3x3 Sobel pairs as a user gets them: both planes in one
// pass, then merged into (dx, dy) pairs.
void BM_SobelInterleavedOpenCVSpatialGradient(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer noiseBytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8UC1, noiseBytes.get());
    cv::Mat planes[2] = {cv::Mat(h, w, CV_16SC1), cv::Mat(h, w, CV_16SC1)};
    cv::Mat pairs(h, w, CV_16SC2);
    for (auto _ : s) {
        cv::spatialGradient(src, planes[0], planes[1], 3, cv::BORDER_REPLICATE);
        cv::merge(planes, 2, pairs);
        benchmark::ClobberMemory();
    }
    finish(s, 4 * int64_t{w} * h);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_Sobel3x3Dx);
NRK_BENCH_KINDS(BM_Sobel3x3Dy);
NRK_BENCH_KINDS(BM_Sobel3x3Both);
NRK_BENCH_KINDS(BM_Sobel5x5Dx);
NRK_BENCH_KINDS(BM_Sobel5x5Dy);
NRK_BENCH_KINDS(BM_Sobel5x5Both);
NRK_BENCH_KINDS(BM_GradientInterleaved);
NRK_BENCH_KINDS(BM_SobelInterleaved);
NRK_BENCH_SHARED(BM_SobelOnePlaneMemcpy, "Memcpy", nrkbench::sizes, "Sobel3x3Dx", "Sobel3x3Dy", "Sobel5x5Dx", "Sobel5x5Dy");
// The interleaved gradients write two int16 values a pixel, as both planes do.
NRK_BENCH_SHARED(BM_SobelBothMemcpy, "Memcpy", nrkbench::sizes, "Sobel3x3Both", "Sobel5x5Both", "GradientInterleaved",
                 "SobelInterleaved");
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_Sobel3x3DxOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel3x3DyOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel3x3BothOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel3x3BothOpenCVSpatialGradient)->Apply(nrkbench::sizes);
BENCHMARK(BM_SobelInterleavedOpenCVSpatialGradient)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel5x5DxOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel5x5DyOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Sobel5x5BothOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_GradientInterleavedOpenCVSobel1)->Apply(nrkbench::sizes);
#endif
