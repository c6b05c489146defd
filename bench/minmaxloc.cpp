// Minimum and maximum location of 8-bit and float images (C and NEON
// kinds) against cv::minMaxLoc on one thread and memcpy of the same bytes.
// The images are noise, so the running extremes settle early and the scan
// itself is measured.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

// Noise bytes as floats in [0, 255].
Buffer floatNoise(size_t n)
{
    // A separate byte image is drawn first and widened below, so the float scan sees whole values
    // only, and with 256 possible levels an extreme usually occurs many times in a large image.
    const Buffer bytes = noise(n, 3);
    Buffer f = buffer(n * 4, 0);
    for (size_t i = 0; i < n; ++i) as<float>(f)[i] = float(bytes.get()[i]);
    return f;
}

void BM_MinMaxLocU8(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = noise(size_t(w) * h);
    uint8_t lo, hi;
    uint32_t x0, y0, x1, y1;
    select(kind);
    for (auto _ : s) {
        // The results come back through pointers to locals. Passing the return value to
        // DoNotOptimize and clobbering memory afterwards keeps the compiler from dropping or
        // merging iterations.
        benchmark::DoNotOptimize(nrkMinMaxLocu8(src.get(), w, h, w, &lo, &hi, &x0, &y0, &x1, &y1));
        benchmark::ClobberMemory();
    }
    // The selection is not tied to this benchmark's state, so it is put back to kC once timing
    // ends.
    select(kC);
    finish(s, int64_t(w) * h);
}

void BM_MinMaxLocF32(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = floatNoise(size_t(w) * h);
    float lo, hi;
    uint32_t x0, y0, x1, y1;
    select(kind);
    for (auto _ : s) {
        // The stride is in bytes: a packed float row takes 4 * w, where the 8-bit call passes
        // plain w.
        benchmark::DoNotOptimize(nrkMinMaxLocf32(as<float>(src), w, h, 4 * w, &lo, &hi, &x0, &y0, &x1, &y1));
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, 4 * int64_t(w) * h);
}

template <size_t Bytes>
void memcpyPeer(benchmark::State& s)
{
    // Bytes is the pixel size, so 640x480 copies 307200 bytes for the 8-bit image and 1228800 for
    // the float one, matching what the scans read.
    const size_t bytes = Bytes * size_t(width(s) * height(s));
    copyPeer(s, bytes);
}
void BM_MinMaxLocU8Memcpy(benchmark::State& s) { memcpyPeer<1>(s); }
void BM_MinMaxLocF32Memcpy(benchmark::State& s) { memcpyPeer<4>(s); }

#if NORLAK_HAVE_OPENCV
// The type must agree with the element size behind src, and bytes is only the count to report.
// Callers pass a temporary Buffer, which lives until this call returns.
void openCVPeer(benchmark::State& s, int type, const Buffer& src, int64_t bytes)
{
    cv::setNumThreads(1);
    // Rows come before columns here. The Mat wraps the packed pixels without copying them.
    const cv::Mat m(int(height(s)), int(width(s)), type, src.get());
    double lo, hi;
    cv::Point pl, ph;
    for (auto _ : s) {
        cv::minMaxLoc(m, &lo, &hi, &pl, &ph);
        benchmark::DoNotOptimize(lo);
    }
    finish(s, bytes);
}
void BM_MinMaxLocU8OpenCV(benchmark::State& s)
{
    const size_t n = size_t(width(s) * height(s));
    openCVPeer(s, CV_8U, noise(n), int64_t(n));
}
void BM_MinMaxLocF32OpenCV(benchmark::State& s)
{
    const size_t n = size_t(width(s) * height(s));
    openCVPeer(s, CV_32F, floatNoise(n), 4 * int64_t(n));
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_MinMaxLocU8);
BENCHMARK(BM_MinMaxLocU8Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_MinMaxLocF32);
BENCHMARK(BM_MinMaxLocF32Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_MinMaxLocU8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_MinMaxLocF32OpenCV)->Apply(nrkbench::sizes);
#endif
