// Corner detectors, C kind and NEON kind, against OpenCV on one thread and
// memcpy of the bytes they read: FAST-9 without suppression (cv::FAST,
// nonmax false) and with scores and 3x3 suppression (nonmax true; the score
// detectors are portable in every kind), the Harris response image with a
// 3x3 Sobel and a 3x3 block (cv::cornerHarris), the same rescaled to 0..255
// with the local-maximum test over an 11x11 window (no peer) and good
// features to track
// (cv::goodFeaturesToTrack; not the same selection, the peer a user would
// pick). The image is a scene of flat 16x16 cells of random grey with a
// little noise: corners where cells meet, and a texture that the FAST
// pre-test has to reject.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

Buffer scene(uint32_t w, uint32_t h)
{
    const Buffer grain = noise(size_t(w) * h, 5);
    Buffer b = buffer(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t cell = (x / 16) * 2654435761u ^ (y / 16) * 40503u;
            const uint32_t level = 40 + (cell >> 7) % 176;
            b.get()[size_t(y) * w + x] = uint8_t(level + grain.get()[size_t(y) * w + x] % 5);
        }
    return b;
}

constexpr int32_t kFastBarrier = 20;

// The call under the kind, timed; set-up is the caller's.
template <class Call>
void timed(benchmark::State& s, Kind kind, Call call)
{
    select(kind);
    for (auto _ : s) {
        call();
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, width(s) * height(s));
}

// The scene of the benchmark's size, room for a corner at every pixel and a
// second output of auxBytes a pixel (scores or the response image).
struct Frame {
    uint32_t w, h;
    Buffer src, xy, aux;
    uint32_t n = 0;
    Frame(const benchmark::State& s, size_t auxBytes)
        : w(uint32_t(width(s))), h(uint32_t(height(s))), src(scene(w, h)), xy(buffer(size_t(w) * h * 8, 0)),
          aux(buffer(size_t(w) * h * auxBytes, 0))
    {
    }
};

void BM_Fast9(benchmark::State& s, Kind kind)
{
    Frame f(s, 0);
    timed(s, kind, [&] {
        nrkCornerFast9u8(f.src.get(), f.w, f.h, f.w, kFastBarrier, 3, as<uint32_t>(f.xy), f.w * f.h, &f.n);
    });
    s.counters["corners"] = f.n;
}

void BM_Fast9Nms(benchmark::State& s, Kind kind)
{
    Frame f(s, 4);
    timed(s, kind, [&] {
        nrkCornerFast9Scoreu8_v2(f.src.get(), f.w, f.h, f.w, kFastBarrier, 3, as<uint32_t>(f.xy), as<uint32_t>(f.aux),
                                 f.w * f.h, &f.n, 1, nullptr);
    });
    s.counters["corners"] = f.n;
}

void BM_HarrisScore(benchmark::State& s, Kind kind)
{
    Frame f(s, 4);
    timed(s, kind, [&] {
        nrkCornerHarrisScoreu8(f.src.get(), f.w, f.h, f.w, as<float>(f.aux), 4 * f.w, as<uint32_t>(f.xy), f.w * f.h,
                               &f.n, 1e30f, 0.04f, 3, 3, 0, 0.0f, 0);
    });
}

// Rescaled, above 10 and the maximum of its 11x11 window.
void BM_HarrisScoreNms(benchmark::State& s, Kind kind)
{
    Frame f(s, 4);
    timed(s, kind, [&] {
        nrkCornerHarrisScoreu8(f.src.get(), f.w, f.h, f.w, as<float>(f.aux), 4 * f.w, as<uint32_t>(f.xy), f.w * f.h,
                               &f.n, 10.0f, 0.04f, 3, 3, 1, 11.0f, 1);
    });
    s.counters["corners"] = f.n;
}

void BM_GoodFeatures(benchmark::State& s, Kind kind)
{
    Frame f(s, 0);
    timed(s, kind, [&] {
        nrkGoodFeatureToTracku8(f.src.get(), f.w, f.h, f.w, 10.0f, 0, 50.0f, as<uint32_t>(f.xy), 4000, &f.n);
    });
    s.counters["corners"] = f.n;
}

// memcpy of the source bytes each detector reads.
void sourceCopy(benchmark::State& s)
{
    const size_t bytes = size_t(width(s) * height(s));
    copyPeer(s, bytes);
}
void BM_Fast9Memcpy(benchmark::State& s) { sourceCopy(s); }
void BM_Fast9NmsMemcpy(benchmark::State& s) { sourceCopy(s); }
void BM_HarrisScoreMemcpy(benchmark::State& s) { sourceCopy(s); }
void BM_HarrisScoreNmsMemcpy(benchmark::State& s) { sourceCopy(s); }
void BM_GoodFeaturesMemcpy(benchmark::State& s) { sourceCopy(s); }

#if NORLAK_HAVE_OPENCV
template <class Body>
void openCVPeer(benchmark::State& s, Body body)
{
    cv::setNumThreads(1);
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = scene(w, h);
    const cv::Mat m(int(h), int(w), CV_8UC1, src.get());
    for (auto _ : s) {
        body(m);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(w) * h);
}
void BM_Fast9OpenCV(benchmark::State& s)
{
    std::vector<cv::KeyPoint> kp;
    openCVPeer(s, [&](const cv::Mat& m) { cv::FAST(m, kp, kFastBarrier, false, cv::FastFeatureDetector::TYPE_9_16); });
}
void BM_Fast9NmsOpenCV(benchmark::State& s)
{
    std::vector<cv::KeyPoint> kp;
    openCVPeer(s, [&](const cv::Mat& m) { cv::FAST(m, kp, kFastBarrier, true, cv::FastFeatureDetector::TYPE_9_16); });
}
void BM_HarrisScoreOpenCV(benchmark::State& s)
{
    cv::Mat dst(int(height(s)), int(width(s)), CV_32F);
    openCVPeer(s, [&](const cv::Mat& m) { cv::cornerHarris(m, dst, 3, 3, 0.04, cv::BORDER_REPLICATE); });
}
void BM_GoodFeaturesOpenCV(benchmark::State& s)
{
    std::vector<cv::Point2f> corners;
    openCVPeer(s, [&](const cv::Mat& m) { cv::goodFeaturesToTrack(m, corners, 4000, 0.01, 10.0); });
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_Fast9);
BENCHMARK(BM_Fast9Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_Fast9Nms);
BENCHMARK(BM_Fast9NmsMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_HarrisScore);
BENCHMARK(BM_HarrisScoreMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_HarrisScoreNms);
BENCHMARK(BM_HarrisScoreNmsMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_GoodFeatures);
BENCHMARK(BM_GoodFeaturesMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_Fast9OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Fast9NmsOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_HarrisScoreOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_GoodFeaturesOpenCV)->Apply(nrkbench::sizes);
#endif
