// Smoothing filters on 8-bit images: the 3x3 and 5x5 Gaussians (half-up
// versions, mirror-101 border), the 3x3 and 11x11 box means (outside pixels
// 0) and the 3x3 median (replicated border), C kind and NEON kind, against
// memcpy of the image and against the OpenCV call computing the same
// pixels (one thread). Bytes per second count the source image. The float
// N x N box means of 3 and 7 (taps outside dropped, divisor kept) compare
// with memcpy of their float image, and so does the signed 32-bit 5x5
// Gaussian.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <functional>

namespace {

using namespace nrkbench;

using Filter = std::function<void(const uint8_t*, uint32_t, uint32_t, uint8_t*)>;

// A filter of the library on a noise image of the benchmark's size.
void runFilter(benchmark::State& s, Kind kind, const Filter& filter)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h, 0);
    select(kind);
    for (auto _ : s) {
        filter(src.get(), w, h, dst.get());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}

void BM_SmoothMemcpy(benchmark::State& s)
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
    const Buffer src = noise(size_t(w) * h), dst = buffer(size_t(w) * h, 0);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    cv::Mat out(h, w, CV_8UC1, dst.get());
    for (auto _ : s) {
        filter(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
#endif

// ---- Pairs ------------------------------------------------------------------------

void BM_Gaussian3x3(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkFilterGaussian3x3u8_v4(src, w, h, w, dst, w, NORLAK_BORDER_REFLECT_V2, 0);
    });
}
void BM_Gaussian5x5(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkFilterGaussian5x5u8_v3(src, w, h, w, dst, w, NORLAK_BORDER_REFLECT_V2, 0);
    });
}
void BM_Box3x3(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkBoxFilter3x3u8(src, w, h, w, dst, w);
    });
}
void BM_Box11x11(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkBoxFilter11x11u8(src, w, h, w, dst, w);
    });
}
// The float box of one window size on a float image of the noise bytes.
void runBoxNxN(benchmark::State& s, Kind kind, uint32_t n)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer bytes = noise(size_t{w} * h), src = buffer(4 * size_t{w} * h, 0), dst = buffer(4 * size_t{w} * h, 0);
    for (size_t i = 0; i < size_t{w} * h; ++i) as<float>(src)[i] = static_cast<float>(bytes.get()[i]) * 0.25f;
    select(kind);
    for (auto _ : s) {
        nrkBoxFilterNxNf32(as<float>(src), w, h, 4 * w, n, as<float>(dst), 4 * w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
void BM_BoxNxN3f32(benchmark::State& s, Kind kind) { runBoxNxN(s, kind, 3); }
void BM_BoxNxN7f32(benchmark::State& s, Kind kind) { runBoxNxN(s, kind, 7); }
void BM_BoxNxNf32Memcpy(benchmark::State& s) { copyPeer(s, 4 * static_cast<size_t>(width(s) * height(s))); }
// The signed 32-bit 5x5 Gaussian (half to even, mirror-101 border) on 8-bit
// noise in Q16, the full-scale input of that filter.
void BM_Gaussian5x5s32(benchmark::State& s, Kind kind)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const size_t n = size_t(w) * h;
    const Buffer bytes = noise(n), src = buffer(4 * n, 0), dst = buffer(4 * n, 0);
    for (size_t i = 0; i < n; ++i) as<int32_t>(src)[i] = int32_t{bytes.get()[i]} << 16;
    select(kind);
    for (auto _ : s) {
        nrkFilterGaussian5x5s32_v3(as<int32_t>(src), w, h, 4 * w, as<int32_t>(dst), 4 * w, NORLAK_BORDER_REFLECT_V2, 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
void BM_Median3x3(benchmark::State& s, Kind kind)
{
    runFilter(s, kind, [](const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst) {
        nrkFilterMedian3x3u8_v3(src, w, h, w, dst, w, NORLAK_BORDER_REPLICATE, 0);
    });
}

#if NORLAK_HAVE_OPENCV
void BM_Gaussian3x3OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) {
        cv::GaussianBlur(in, out, cv::Size(3, 3), 0, 0, cv::BORDER_REFLECT_101);
    });
}
void BM_Gaussian5x5OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) {
        cv::GaussianBlur(in, out, cv::Size(5, 5), 0, 0, cv::BORDER_REFLECT_101);
    });
}
void BM_Box3x3OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) {
        cv::blur(in, out, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_CONSTANT);
    });
}
void BM_Box11x11OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) {
        cv::blur(in, out, cv::Size(11, 11), cv::Point(-1, -1), cv::BORDER_CONSTANT);
    });
}
void BM_Median3x3OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 3); });
}
#endif

} // namespace

NRK_BENCH_SHARED(BM_SmoothMemcpy, "Memcpy", nrkbench::sizes, "Gaussian3x3", "Gaussian5x5", "Box3x3", "Box11x11", "Median3x3");
NRK_BENCH_KINDS(BM_Gaussian3x3);
NRK_BENCH_KINDS(BM_Gaussian5x5);
NRK_BENCH_KINDS(BM_Box3x3);
NRK_BENCH_KINDS(BM_Box11x11);
NRK_BENCH_KINDS(BM_Median3x3);
NRK_BENCH_SHARED(BM_BoxNxNf32Memcpy, "Memcpy", nrkbench::sizes, "BoxNxN3f32", "BoxNxN7f32");
NRK_BENCH_KINDS(BM_BoxNxN3f32);
NRK_BENCH_KINDS(BM_BoxNxN7f32);
NRK_BENCH_SHARED(BM_BoxNxNf32Memcpy, "Memcpy", nrkbench::sizes, "Gaussian5x5s32");
NRK_BENCH_KINDS(BM_Gaussian5x5s32);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_Gaussian3x3OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Gaussian5x5OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Box3x3OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Box11x11OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Median3x3OpenCV)->Apply(nrkbench::sizes);
#endif
