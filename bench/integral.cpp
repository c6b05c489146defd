// Benchmarks of the integral images: the bordered 32-bit integral
// (nrkIntegrateImageu8) and the unbordered integral with 64-bit squared sums
// (nrkIntegrateImageu8u64), C and NEON, against cv::integral (one thread)
// and against memcpy of the bytes each one writes (4 per pixel, 12 per
// pixel), at 3840x2160, 1920x1080 and 640x480. Bytes per second count the
// source pixels, so every member of a pair is timed on the same unit.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

void integralSizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160})->Args({1920, 1080})->Args({640, 480})->Unit(benchmark::kMicrosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

int64_t pixels(const benchmark::State& s) { return width(s) * height(s); }

// A copy of n bytes per run, the floor of a function that writes them.
void copyLoop(benchmark::State& s, size_t bytes)
{
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    for (auto _ : s) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    finish(s, pixels(s));
}

// ---- Bordered 32-bit integral ------------------------------------------------

void BM_IntegrateImage(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w + 1} * (h + 1) * 4, 0);
    select(kind);
    for (auto _ : s) {
        nrkIntegrateImageu8(src.get(), w, h, as<uint32_t>(dst));
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, pixels(s));
}

void BM_IntegrateImageMemcpy(benchmark::State& s) { copyLoop(s, static_cast<size_t>(pixels(s)) * 4); }

#if NORLAK_HAVE_OPENCV
void BM_IntegrateImageOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    cv::Mat sum(h + 1, w + 1, CV_32S);
    for (auto _ : s) {
        cv::integral(in, sum, CV_32S);
        benchmark::ClobberMemory();
    }
    finish(s, pixels(s));
}
#endif

// ---- Unbordered integral with 64-bit squared sums ------------------------------

void BM_IntegrateImageSquares(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const size_t n = size_t{w} * h;
    const Buffer src = noise(n), sum = buffer(4 * n, 0), sq = buffer(8 * n, 0);
    select(kind);
    for (auto _ : s) {
        nrkIntegrateImageu8u64(src.get(), w, h, w, as<uint32_t>(sum), as<uint64_t>(sq), 4 * w, 8 * w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, pixels(s));
}

void BM_IntegrateImageSquaresMemcpy(benchmark::State& s) { copyLoop(s, static_cast<size_t>(pixels(s)) * 12); }

#if NORLAK_HAVE_OPENCV
// Its squared sums are doubles (the closest of its depths to uint64).
void BM_IntegrateImageSquaresOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    cv::Mat sum(h + 1, w + 1, CV_32S), sq(h + 1, w + 1, CV_64F);
    for (auto _ : s) {
        cv::integral(in, sum, sq, CV_32S, CV_64F);
        benchmark::ClobberMemory();
    }
    finish(s, pixels(s));
}
#endif

} // namespace

BENCHMARK_CAPTURE(BM_IntegrateImage, C, kC)->Apply(integralSizes);
BENCHMARK_CAPTURE(BM_IntegrateImage, NEON, kNeon)->Apply(integralSizes);
BENCHMARK(BM_IntegrateImageMemcpy)->Apply(integralSizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_IntegrateImageOpenCV)->Apply(integralSizes);
#endif

BENCHMARK_CAPTURE(BM_IntegrateImageSquares, C, kC)->Apply(integralSizes);
BENCHMARK_CAPTURE(BM_IntegrateImageSquares, NEON, kNeon)->Apply(integralSizes);
BENCHMARK(BM_IntegrateImageSquaresMemcpy)->Apply(integralSizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_IntegrateImageSquaresOpenCV)->Apply(integralSizes);
#endif
