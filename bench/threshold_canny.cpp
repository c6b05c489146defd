// Thresholds, the 3x3 Canny detector and the 5x5 bilateral filter on 8-bit
// images, C kind and NEON kind, against memcpy of the image and against the
// OpenCV call a user would pick instead (one thread): threshold (binary at
// t - 1, the same pixels), adaptiveThreshold with a 5x5 mean (the same
// pixels), Canny with a 3x3 aperture (absolute thresholds, so other edges)
// and bilateralFilter with d 5, sigmas 50 and 1 (within one level). Bytes
// per second count the source image. Canny runs at 1280x720.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <functional>

namespace {

using namespace nrkbench;

using Filter = std::function<void(const uint8_t*, uint32_t, uint32_t, uint8_t*)>;

// A smooth scene with edges (a bright disc on a ramp, with some noise), so
// that Canny and the bilateral filter meet the kind of image they are for.
Buffer scene(uint32_t w, uint32_t h)
{
    Buffer b = noise(size_t{w} * h, 7);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int64_t dx = int64_t{x} - w / 2, dy = int64_t{y} - h / 2;
            const int disc = dx * dx + dy * dy < int64_t{h} * h / 9 ? 90 : 0;
            uint8_t& p = b.get()[size_t{y} * w + x];
            p = static_cast<uint8_t>(40 + (x + y) % 64 + disc + p % 16);
        }
    return b;
}

void runFilter(benchmark::State& s, Kind kind, const Filter& filter)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = scene(w, h), dst = buffer(size_t{w} * h, 0);
    select(kind);
    for (auto _ : s) {
        filter(src.get(), w, h, dst.get());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}

void runMemcpy(benchmark::State& s)
{
    const size_t bytes = static_cast<size_t>(width(s) * height(s));
    copyPeer(s, bytes);
}

#if NORLAK_HAVE_OPENCV
using CvFilter = std::function<void(const cv::Mat&, cv::Mat&)>;

void runOpenCV(benchmark::State& s, const CvFilter& filter)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = scene(static_cast<uint32_t>(w), static_cast<uint32_t>(h)), dst = buffer(size_t(w) * h, 0);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    cv::Mat out(h, w, CV_8UC1, dst.get());
    for (auto _ : s) {
        filter(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
#endif

void hd(benchmark::internal::Benchmark* b)
{
    b->Args({1280, 720})->Args({640, 480});
    fixedSize(b);
}

// ---- Pairs ------------------------------------------------------------------------

void BM_ThresholdU8(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkFilterThresholdu8_v2(src, w, h, w, dst, w, 128);
    });
}
void BM_AdaptiveMean5x5(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkAdaptiveThresholdMean5x5u8_v2(src, w, h, w, 255, NRK_THRESH_BINARY, 3, dst, w);
    });
}
void BM_Canny3x3(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkFilterCanny3x3u8_v2(src, w, h, w, dst, w, 40, 100);
    });
}
void BM_Bilateral5x5(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkBilateralFilter5x5u8(src, w, h, w, dst, w);
    });
}

void BM_ThresholdU8Memcpy(benchmark::State& s) { runMemcpy(s); }
void BM_AdaptiveMean5x5Memcpy(benchmark::State& s) { runMemcpy(s); }
void BM_Canny3x3Memcpy(benchmark::State& s) { runMemcpy(s); }
void BM_Bilateral5x5Memcpy(benchmark::State& s) { runMemcpy(s); }

#if NORLAK_HAVE_OPENCV
void BM_ThresholdU8OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) { cv::threshold(in, out, 127, 255, cv::THRESH_BINARY); });
}
void BM_AdaptiveMean5x5OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) {
        cv::adaptiveThreshold(in, out, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, 5, 3);
    });
}
void BM_Canny3x3OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) { cv::Canny(in, out, 40, 100, 3); });
}
void BM_Bilateral5x5OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) { cv::bilateralFilter(in, out, 5, 50, 1); });
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_ThresholdU8);
NRK_BENCH_KINDS(BM_AdaptiveMean5x5);
NRK_BENCH_KINDS(BM_Bilateral5x5);
BENCHMARK_CAPTURE(BM_Canny3x3, C, nrkbench::kC)->Apply(hd);
BENCHMARK_CAPTURE(BM_Canny3x3, NEON, nrkbench::kNeon)->Apply(hd);
BENCHMARK(BM_ThresholdU8Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_AdaptiveMean5x5Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_Bilateral5x5Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_Canny3x3Memcpy)->Apply(hd);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_ThresholdU8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_AdaptiveMean5x5OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Bilateral5x5OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Canny3x3OpenCV)->Apply(hd);
#endif
