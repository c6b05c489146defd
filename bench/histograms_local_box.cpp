// Cell histograms of local-binary-pattern codes (256 bins, 8 x 8 cells, as
// face features use them) and the local box normalisation (7 x 7 boxes,
// scaled by the deviation), C and NEON kinds, against what a user writes
// with OpenCV on one thread (cv::calcHist per cell scaled by the cell size;
// cv::boxFilter of the image and of its squares, then centre and scale)
// and memcpy of the source bytes.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

// Each benchmark builds its inputs and output storage before the timed loop, so the loop holds
// just the work being compared. The kernel benchmarks call select(kind) ahead of the loop and
// select(kC) after it, so a run does not leave its kind selected. Kernel, memcpy and OpenCV
// variants of one operation report the same byte count, w * h for bytes and 4 * w * h for floats,
// which keeps their rates comparable.
constexpr uint32_t kBins = 256, kGrid = 8, kPatch = 7;

void BM_SpatialHistogram(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = noise(size_t(w) * h);
    // One 256-bin histogram per cell: 8 * 8 * 256 = 16384 floats.
    std::vector<float> hist(size_t{kGrid} * kGrid * kBins);
    select(kind);
    for (auto _ : s) {
        nrkImageSpatialHistogramu8(src.get(), w, h, w, kBins, kGrid, kGrid, hist.data());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(w) * h);
}

void BM_NormalizeLocalBoxU8(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = noise(size_t(w) * h), dst = buffer(size_t(w) * h, 0);
    select(kind);
    for (auto _ : s) {
        benchmark::DoNotOptimize(nrkNormalizeLocalBoxu8(src.get(), w, h, w, kPatch, kPatch, 1, as<int8_t>(dst), w));
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(w) * h);
}

// Here n counts floats, not bytes. Each noise byte becomes a quarter step, so 255 gives 63.75 and
// the values span 0 to 63.75, all exact in float.
Buffer floatNoise(size_t n)
{
    const Buffer bytes = noise(n, 5);
    Buffer f = buffer(n * 4, 0);
    for (size_t i = 0; i < n; ++i) as<float>(f)[i] = float(bytes.get()[i]) * 0.25f;
    return f;
}

void BM_NormalizeLocalBoxF32(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = floatNoise(size_t(w) * h), dst = buffer(size_t(w) * h * 4, 0);
    select(kind);
    for (auto _ : s) {
        // Strides are in bytes, so a row of w floats is 4 * w; the byte version passes plain w.
        benchmark::DoNotOptimize(
            nrkNormalizeLocalBoxf32(as<float>(src), w, h, 4 * w, kPatch, kPatch, 1, as<float>(dst), 4 * w));
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, 4 * int64_t(w) * h);
}

void BM_SpatialHistogramMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s))); }
void BM_NormalizeLocalBoxU8Memcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s))); }
void BM_NormalizeLocalBoxF32Memcpy(benchmark::State& s) { copyPeer(s, 4 * size_t(width(s) * height(s))); }

#if NORLAK_HAVE_OPENCV
void BM_SpatialHistogramOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    // Integer division drops any remainder, so columns or rows past 8 * cw or 8 * ch are not
    // counted. At 640x480 a cell is 80 x 60.
    const int w = int(width(s)), h = int(height(s)), cw = w / int(kGrid), ch = h / int(kGrid);
    const Buffer src = noise(size_t(w) * h);
    // The Mat wraps the buffer without copying, so src must outlive img.
    const cv::Mat img(h, w, CV_8U, src.get());
    const int size = int(kBins), channels = 0;
    // calcHist excludes the upper bound, so 0 to 256 gives each byte value its own bin.
    const float range[] = {0.0f, float(kBins)};
    const float* ranges = range;
    cv::Mat features(1, int(kGrid * kGrid * kBins), CV_32F), cell;
    for (auto _ : s) {
        for (int i = 0; i < int(kGrid); ++i)
            for (int j = 0; j < int(kGrid); ++j) {
                const cv::Mat roi = img(cv::Rect(j * cw, i * ch, cw, ch));
                cv::calcHist(&roi, 1, &channels, cv::Mat(), cell, 1, &size, &ranges);
                // calcHist returns a 256 x 1 column; reshape turns it into a row that fits the
                // slice, so convertTo writes straight into features. Cell (1, 2) is number 10 and
                // fills columns 2560 to 2815. Dividing by the cell area makes its bins sum to 1.
                cell.reshape(1, 1).convertTo(features.colRange((i * int(kGrid) + j) * size, (i * int(kGrid) + j + 1) * size),
                                             CV_32F, 1.0 / double(cw * ch));
            }
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(w) * h);
}

// Mean and mean square over the box, then (x - mean) / deviation.
void localBoxOpenCV(const cv::Mat& f, cv::Mat& mean, cv::Mat& square, cv::Mat& out)
{
    const cv::Size box{int(kPatch), int(kPatch)};
    cv::boxFilter(f, mean, CV_32F, box);
    cv::boxFilter(f.mul(f), square, CV_32F, box);
    // From here square holds the deviation: with mean 10 and mean square 104 the variance is 4 and
    // the deviation 2, so a pixel of 14 becomes 2.
    cv::sqrt(square - mean.mul(mean), square);
    cv::divide(f - mean, square, out);
}

void BM_NormalizeLocalBoxU8OpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = int(width(s)), h = int(height(s));
    const Buffer src = noise(size_t(w) * h);
    const cv::Mat img(h, w, CV_8U, src.get());
    // Declared outside the loop so later iterations reuse the storage the first one allocated.
    cv::Mat f, mean, square, scaled, out;
    for (auto _ : s) {
        img.convertTo(f, CV_32F);
        localBoxOpenCV(f, mean, square, scaled);
        // Scales by 32, rounds and saturates to int8: 2 deviations give 64, while 4 would give 128
        // and clamp to 127.
        scaled.convertTo(out, CV_8S, 32.0);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(w) * h);
}

void BM_NormalizeLocalBoxF32OpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = int(width(s)), h = int(height(s));
    const Buffer src = floatNoise(size_t(w) * h);
    // Already float, so the timed loop needs no conversion, unlike the byte variant.
    const cv::Mat f(h, w, CV_32F, src.get());
    cv::Mat mean, square, out;
    for (auto _ : s) {
        localBoxOpenCV(f, mean, square, out);
        benchmark::ClobberMemory();
    }
    finish(s, 4 * int64_t(w) * h);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_SpatialHistogram);
BENCHMARK(BM_SpatialHistogramMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_NormalizeLocalBoxU8);
BENCHMARK(BM_NormalizeLocalBoxU8Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_NormalizeLocalBoxF32);
BENCHMARK(BM_NormalizeLocalBoxF32Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
// Needs the same guard as the definitions, which do not exist without OpenCV.
BENCHMARK(BM_SpatialHistogramOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_NormalizeLocalBoxU8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_NormalizeLocalBoxF32OpenCV)->Apply(nrkbench::sizes);
#endif
