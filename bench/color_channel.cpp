// Benchmarks of RGB888 to HSV888, channel combination and extraction, and
// the JPEG H2V2 MCU conversion. Each pair runs the C and NEON kinds against
// memcpy of the bytes the call writes and against the OpenCV call a user
// would make instead (one thread): cvtColor RGB2HSV_FULL, merge,
// extractChannel, cvtColor YCrCb2RGB of the unpacked image. Sizes: 3840x2160,
// 1920x1080, 640x480 (and 320x240 under the instruction counter). Bytes per
// second count the bytes written.
//
// The RGB extraction runs the C kernel under both kinds: its helper pointer
// keeps the C kernel in every mode (the NEON RGB kernel is reached by
// nothing), so its NEON kind measures the same code.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

void channelSizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160})->Args({1920, 1080})->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMicrosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

size_t pixels(const benchmark::State& s) { return static_cast<size_t>(width(s) * height(s)); }

template <class Call>
void timed(benchmark::State& s, int64_t bytesOut, Call call)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    for (auto _ : s) {
        call(w, h);
        benchmark::ClobberMemory();
    }
    finish(s, bytesOut);
}

void memcpyOf(benchmark::State& s, size_t bytesPerPixel)
{
    const size_t bytes = bytesPerPixel * pixels(s);
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    timed(s, static_cast<int64_t>(bytes), [&](int, int) { std::memcpy(dst.get(), src.get(), bytes); });
}

// ---- RGB888 to HSV888 ---------------------------------------------------------------

void BM_Rgb888ToHsv(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer src = noise(3 * n, 1), out = buffer(3 * n, 0);
    select(kind);
    timed(s, 3 * int64_t(n), [&](int w, int h) { nrkColorRGB888ToHSV888u8(src.get(), w, h, 0, out.get(), 0); });
    select(kC);
}
void BM_Rgb888ToHsvMemcpy(benchmark::State& s) { memcpyOf(s, 3); }
#if NORLAK_HAVE_OPENCV
void BM_Rgb888ToHsvOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = pixels(s);
    const int w = int(width(s)), h = int(height(s));
    const Buffer src = noise(3 * n, 1);
    const cv::Mat in(h, w, CV_8UC3, src.get());
    cv::Mat out(h, w, CV_8UC3);
    timed(s, 3 * int64_t(n), [&](int, int) { cv::cvtColor(in, out, cv::COLOR_RGB2HSV_FULL); });
}
#endif

// ---- Three planes into RGB ------------------------------------------------------------

void BM_ChannelCombine3(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer a = noise(n, 2), b = noise(n, 3), c = noise(n, 4), out = buffer(3 * n, 0);
    select(kind);
    timed(s, 3 * int64_t(n), [&](int w, int h) {
        nrkChannelCombine3Planesu8(a.get(), w, h, 0, b.get(), 0, c.get(), 0, out.get(), 0);
    });
    select(kC);
}
void BM_ChannelCombine3Memcpy(benchmark::State& s) { memcpyOf(s, 3); }
#if NORLAK_HAVE_OPENCV
void BM_ChannelCombine3OpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = pixels(s);
    const int w = int(width(s)), h = int(height(s));
    const Buffer a = noise(n, 2), b = noise(n, 3), c = noise(n, 4);
    const std::vector<cv::Mat> planes{cv::Mat(h, w, CV_8UC1, a.get()), cv::Mat(h, w, CV_8UC1, b.get()),
                                      cv::Mat(h, w, CV_8UC1, c.get())};
    cv::Mat out(h, w, CV_8UC3);
    timed(s, 3 * int64_t(n), [&](int, int) { cv::merge(planes, out); });
}
#endif

// ---- One channel out of YUYV (luma) and out of RGB -------------------------------------

void BM_ChannelExtractYuyv(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer src = noise(2 * n, 5), out = buffer(n, 0);
    select(kind);
    timed(s, int64_t(n), [&](int w, int h) {
        nrkChannelExtractu8(src.get(), w, h, 0, nullptr, 0, nullptr, 0, NORLAK_CHANNEL_Y, NORLAK_YUYV, out.get(), 0);
    });
    select(kC);
}
void BM_ChannelExtractYuyvMemcpy(benchmark::State& s) { memcpyOf(s, 1); }

void BM_ChannelExtractRgb(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer src = noise(3 * n, 6), out = buffer(n, 0);
    select(kind);
    timed(s, int64_t(n), [&](int w, int h) {
        nrkChannelExtractu8(src.get(), w, h, 0, nullptr, 0, nullptr, 0, NORLAK_CHANNEL_G, NORLAK_RGB, out.get(), 0);
    });
    select(kC);
}
void BM_ChannelExtractRgbMemcpy(benchmark::State& s) { memcpyOf(s, 1); }

#if NORLAK_HAVE_OPENCV
void extractChannelOf(benchmark::State& s, int channels, int channel)
{
    cv::setNumThreads(1);
    const size_t n = pixels(s);
    const int w = int(width(s)), h = int(height(s));
    const Buffer src = noise(size_t(channels) * n, 7);
    const cv::Mat in(h, w, CV_8UC(channels), src.get());
    cv::Mat out(h, w, CV_8UC1);
    timed(s, int64_t(n), [&](int, int) { cv::extractChannel(in, out, channel); });
}
void BM_ChannelExtractYuyvOpenCV(benchmark::State& s) { extractChannelOf(s, 2, 0); }
void BM_ChannelExtractRgbOpenCV(benchmark::State& s) { extractChannelOf(s, 3, 1); }
#endif

// ---- JPEG H2V2 MCUs to RGB888 ----------------------------------------------------------

void BM_McuH2V2ToRgb(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer src = noise(n * 3 / 2, 8), out = buffer(3 * n, 0);
    select(kind);
    timed(s, 3 * int64_t(n), [&](int w, int h) { nrkColorYCrCbH2V2toRGB888u8(src.get(), w, h, out.get()); });
    select(kC);
}
void BM_McuH2V2ToRgbMemcpy(benchmark::State& s) { memcpyOf(s, 3); }
#if NORLAK_HAVE_OPENCV
void BM_McuH2V2ToRgbOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = pixels(s);
    const int w = int(width(s)), h = int(height(s));
    const Buffer src = noise(3 * n, 8);
    const cv::Mat in(h, w, CV_8UC3, src.get());
    cv::Mat out(h, w, CV_8UC3);
    timed(s, 3 * int64_t(n), [&](int, int) { cv::cvtColor(in, out, cv::COLOR_YCrCb2RGB); });
}
#endif

} // namespace

#define NRK_CHANNEL_BENCH_KINDS(fn) \
    BENCHMARK_CAPTURE(fn, C, nrkbench::kC)->Apply(channelSizes); \
    BENCHMARK_CAPTURE(fn, NEON, nrkbench::kNeon)->Apply(channelSizes); \
    BENCHMARK(fn##Memcpy)->Apply(channelSizes)
#if NORLAK_HAVE_OPENCV
#define NRK_CHANNEL_BENCH_OPENCV(fn) BENCHMARK(fn)->Apply(channelSizes)
#else
#define NRK_CHANNEL_BENCH_OPENCV(fn)
#endif

NRK_CHANNEL_BENCH_KINDS(BM_Rgb888ToHsv);
NRK_CHANNEL_BENCH_OPENCV(BM_Rgb888ToHsvOpenCV);
NRK_CHANNEL_BENCH_KINDS(BM_ChannelCombine3);
NRK_CHANNEL_BENCH_OPENCV(BM_ChannelCombine3OpenCV);
NRK_CHANNEL_BENCH_KINDS(BM_ChannelExtractYuyv);
NRK_CHANNEL_BENCH_OPENCV(BM_ChannelExtractYuyvOpenCV);
NRK_CHANNEL_BENCH_KINDS(BM_ChannelExtractRgb);
NRK_CHANNEL_BENCH_OPENCV(BM_ChannelExtractRgbOpenCV);
NRK_CHANNEL_BENCH_KINDS(BM_McuH2V2ToRgb);
NRK_CHANNEL_BENCH_OPENCV(BM_McuH2V2ToRgbOpenCV);
