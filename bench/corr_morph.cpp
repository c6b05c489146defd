// Correlation (3x3 with an int8 kernel, 5x5 with a float kernel), the 9x9
// separable Q15 correlation of int16 images, and 3x3 and 9x9 dilation and
// erosion, C kind and NEON kind, against memcpy of the bytes they write and
// against OpenCV on one thread (cv::filter2D, cv::sepFilter2D, cv::dilate,
// cv::erode). Bytes per second count the output bytes.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

// Runs call() under the kind with set-up done; outBytes per call.
template <class F>
void run(benchmark::State& s, Kind kind, int64_t outBytes, F call)
{
    // The kind is a setting that persists across calls, so it is chosen before the loop and put
    // back to C afterwards; otherwise the next benchmark's set-up would run under this one's kind.
    select(kind);
    for (auto _ : s) {
        call();
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, outBytes);
}

// The weights add up to 16, which is why the OpenCV peer divides them by 16 to get a kernel of
// gain 1.
const int8_t kCorr3x3[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};

void BM_Corr3x3s8(benchmark::State& s, Kind k)
{
    const auto w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h, 0);
    run(s, k, int64_t{w} * h, [&] { nrkFilterCorr3x3s8_v2(kCorr3x3, src.get(), w, h, w, dst.get(), w); });
}

// Not const because the benchmark fills it on entry. Until that has run the array is all zeros, so
// nothing else should read it.
float kCorr5x5f32[25];

void BM_CorrNxNf32N5(benchmark::State& s, Kind k)
{
    const auto w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // Weights run from 0.01 to 0.25 and add up to 3.25. A flat area of 255 would give about 829,
    // beyond a byte, so the output is float with a stride of 4 * w bytes.
    for (int i = 0; i < 25; ++i) kCorr5x5f32[i] = 0.01f * static_cast<float>(i + 1);
    const Buffer src = noise(size_t{w} * h), dst = buffer(4 * size_t{w} * h, 0);
    run(s, k, 4 * int64_t{w} * h,
        [&] { nrkFilterCorrNxNu8f32(kCorr5x5f32, 5, src.get(), w, h, w, as<float>(dst), 4 * w); });
}

// The taps add up to 32768, which is 1.0 in Q15, so a flat area keeps its level. Keep that sum
// when changing a tap, since the OpenCV peer scales by the same number.
const int16_t kSep9[9] = {1000, 2000, 3500, 5000, 9768, 5000, 3500, 2000, 1000};

void BM_CorrSep9x9s16(benchmark::State& s, Kind k)
{
    const auto w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // Random bytes viewed as int16 cover the full signed range. The tmp plane is as large as the
    // image and is allocated here so that the timed call does not pay for it.
    const Buffer src = noise(2 * size_t{w} * h), tmp = buffer(2 * size_t{w} * h, 0), dst = buffer(2 * size_t{w} * h, 0);
    run(s, k, 2 * int64_t{w} * h, [&] {
        nrkFilterCorrSep9x9s16_v2(kSep9, as<int16_t>(src), w, h, 2 * w, as<int16_t>(tmp), as<int16_t>(dst), 2 * w);
    });
}

// Side 3 goes to the dedicated 3x3 functions, and other sides to the general ones, which take N as
// an argument. The choice is made inside the timed call, but it costs one test per image, not per
// pixel.
void morph(benchmark::State& s, Kind k, bool dilate, uint32_t N)
{
    const auto w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h, 0);
    run(s, k, int64_t{w} * h, [&] {
        if (N == 3)
            (dilate ? nrkFilterDilate3x3u8_v2 : nrkFilterErode3x3u8_v2)(src.get(), w, h, w, dst.get(), w);
        else
            (dilate ? nrkFilterDilateNxNu8 : nrkFilterErodeNxNu8)(src.get(), w, h, w, N, dst.get(), w);
    });
}

void BM_Dilate3x3(benchmark::State& s, Kind k) { morph(s, k, true, 3); }
void BM_Erode3x3(benchmark::State& s, Kind k) { morph(s, k, false, 3); }
void BM_Dilate9x9(benchmark::State& s, Kind k) { morph(s, k, true, 9); }
void BM_Erode9x9(benchmark::State& s, Kind k) { morph(s, k, false, 9); }

// The argument perPixel is the size of an output pixel, not of an input pixel. The float
// correlation reads one byte and writes four, so its baseline copies four.
void copyBytes(benchmark::State& s, size_t perPixel)
{
    const size_t bytes = perPixel * static_cast<size_t>(width(s) * height(s));
    copyPeer(s, bytes);
}

void BM_CorrMorphU8Memcpy(benchmark::State& s) { copyBytes(s, 1); }
void BM_CorrMorphS16Memcpy(benchmark::State& s) { copyBytes(s, 2); }
void BM_CorrMorphF32Memcpy(benchmark::State& s) { copyBytes(s, 4); }

#if NORLAK_HAVE_OPENCV
// Counterpart of run for OpenCV: same loop and same byte count, but no kind to select. Set-up such
// as building kernels belongs before the call, outside the timing.
template <class F>
void runOpenCv(benchmark::State& s, int64_t outBytes, F call)
{
    cv::setNumThreads(1);
    for (auto _ : s) {
        call();
        benchmark::ClobberMemory();
    }
    finish(s, outBytes);
}

void BM_Corr3x3s8OpenCVFilter2D(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer bytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8U, bytes.get());
    cv::Mat kernel(3, 3, CV_32F), dst(h, w, CV_8U);
    // Row i / 3 and column i % 3 unroll the flat array: i = 5 lands in row 1, column 2 with 2 / 16
    // = 0.125. filter2D correlates without flipping the kernel, so the layout carries over as it
    // is.
    for (int i = 0; i < 9; ++i) kernel.at<float>(i / 3, i % 3) = kCorr3x3[i] / 16.0f;
    runOpenCv(s, int64_t{w} * h, [&] { cv::filter2D(src, dst, CV_8U, kernel); });
}

void BM_CorrNxNf32N5OpenCVFilter2D(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer bytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8U, bytes.get());
    cv::Mat kernel(5, 5, CV_32F), dst(h, w, CV_32F);
    // The weights are computed again rather than read from kCorr5x5f32, which is still zero if a
    // benchmark filter skips the function that fills it. Both formulas have to change together.
    for (int i = 0; i < 25; ++i) kernel.at<float>(i / 5, i % 5) = 0.01f * static_cast<float>(i + 1);
    runOpenCv(s, 4 * int64_t{w} * h, [&] { cv::filter2D(src, dst, CV_32F, kernel); });
}

void BM_CorrSep9x9s16OpenCVSepFilter2D(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer bytes = noise(2 * size_t(w) * h);
    const cv::Mat src(h, w, CV_16S, bytes.get());
    cv::Mat kernel(9, 1, CV_32F), dst(h, w, CV_16S);
    // Dividing by 32768 turns the Q15 taps into floats that add up to 1; the centre becomes 9768 /
    // 32768, about 0.298.
    for (int i = 0; i < 9; ++i) kernel.at<float>(i) = kSep9[i] / 32768.0f;
    runOpenCv(s, 2 * int64_t{w} * h,
              [&] { cv::sepFilter2D(src, dst, CV_16S, kernel, kernel, cv::Point(-1, -1), 0, cv::BORDER_CONSTANT); });
}

void openCvMorph(benchmark::State& s, bool dilate, int side)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer bytes = noise(size_t(w) * h);
    const cv::Mat src(h, w, CV_8U, bytes.get());
    cv::Mat dst(h, w, CV_8U);
    // A full square of ones makes this the plain maximum or minimum over side x side pixels. It is
    // built once, before the timed loop.
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(side, side));
    runOpenCv(s, int64_t{w} * h, [&] {
        if (dilate)
            cv::dilate(src, dst, element);
        else
            cv::erode(src, dst, element);
    });
}

void BM_Dilate3x3OpenCV(benchmark::State& s) { openCvMorph(s, true, 3); }
void BM_Erode3x3OpenCV(benchmark::State& s) { openCvMorph(s, false, 3); }
void BM_Dilate9x9OpenCV(benchmark::State& s) { openCvMorph(s, true, 9); }
void BM_Erode9x9OpenCV(benchmark::State& s) { openCvMorph(s, false, 9); }
#endif

} // namespace

NRK_BENCH_KINDS(BM_Corr3x3s8);
NRK_BENCH_KINDS(BM_CorrNxNf32N5);
NRK_BENCH_KINDS(BM_CorrSep9x9s16);
NRK_BENCH_KINDS(BM_Dilate3x3);
NRK_BENCH_KINDS(BM_Erode3x3);
NRK_BENCH_KINDS(BM_Dilate9x9);
NRK_BENCH_KINDS(BM_Erode9x9);
// One copy stands as the baseline for all the names listed. A benchmark belongs in a list only if
// its output has that many bytes a pixel: one here, then two and four below.
NRK_BENCH_SHARED(BM_CorrMorphU8Memcpy, "Memcpy", nrkbench::sizes, "Corr3x3s8", "Dilate3x3", "Erode3x3", "Dilate9x9",
                 "Erode9x9");
NRK_BENCH_SHARED(BM_CorrMorphS16Memcpy, "Memcpy", nrkbench::sizes, "CorrSep9x9s16");
NRK_BENCH_SHARED(BM_CorrMorphF32Memcpy, "Memcpy", nrkbench::sizes, "CorrNxNf32N5");
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_Corr3x3s8OpenCVFilter2D)->Apply(nrkbench::sizes);
BENCHMARK(BM_CorrNxNf32N5OpenCVFilter2D)->Apply(nrkbench::sizes);
BENCHMARK(BM_CorrSep9x9s16OpenCVSepFilter2D)->Apply(nrkbench::sizes);
BENCHMARK(BM_Dilate3x3OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Erode3x3OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Dilate9x9OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Erode9x9OpenCV)->Apply(nrkbench::sizes);
#endif
