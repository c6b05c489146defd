// Homography test, fit and robust fit, microseconds per call at the pair
// counts their callers use: the test on 10,000 pairs (against OpenCV's
// perspectiveTransform plus the squared error and the inlier list), the fit
// on 500 pairs (findHomography, method 0) and the robust fit on 2,000 pairs
// with 30 % outliers (findHomography with RANSAC; OpenCV single-threaded).
// Pairs are pixel coordinates, so the fit takes its double-precision path.
// The memcpy peer copies the pairs' coordinates (16 bytes a pair). The
// robust fit has only a C member: its NEON kind runs the same code.
// Arguments: the number of pairs, and 1 (the instruction counter reads the
// first two arguments as width and height, so its counts are per pair).
#include "benchCommon.h"

#include <random>

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

constexpr float kH[9] = {0.9f, 0.1f, 30, -0.05f, 1.05f, 12, 2e-4f, -1e-4f, 1};

struct Pairs {
    std::vector<float> from, to;
    std::vector<uint16_t> idx;
    nrkCorrespondences corrs() const
    {
        const uint32_t n = static_cast<uint32_t>(idx.size());
        return {from.data(), to.data(), 2, 2, n, idx.data(), n};
    }
};

// Pairs on the model with sub-pixel noise, three in every ten moved
// anywhere when outliers is set; the index list in order.
Pairs makePairs(uint32_t n, bool outliers)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> pos(0, 640), noise(-0.3f, 0.3f);
    Pairs p;
    for (uint32_t k = 0; k < n; ++k) {
        const float x = pos(gen), y = pos(gen);
        const float w = kH[6] * x + kH[7] * y + kH[8];
        float u = (kH[0] * x + kH[1] * y + kH[2]) / w + noise(gen);
        float v = (kH[3] * x + kH[4] * y + kH[5]) / w + noise(gen);
        if (outliers && k % 10 < 3) u = pos(gen), v = pos(gen);
        p.from.insert(p.from.end(), {x, y});
        p.to.insert(p.to.end(), {u, v});
        p.idx.push_back(static_cast<uint16_t>(k));
    }
    return p;
}

uint32_t pairCount(const benchmark::State& s) { return static_cast<uint32_t>(s.range(0)); }

void perCall(benchmark::State& s) { s.SetItemsProcessed(static_cast<int64_t>(s.iterations())); }

void pairSizes(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

void BM_HomographyEvaluate(benchmark::State& s, Kind kind)
{
    const Pairs p = makePairs(pairCount(s), true);
    const nrkCorrespondences c = p.corrs();
    std::vector<uint16_t> inliers(p.idx.size());
    std::vector<float> errs(p.idx.size());
    float h[9];
    std::copy(kH, kH + 9, h);
    int32_t count;
    select(kind);
    for (auto _ : s) {
        benchmark::DoNotOptimize(nrkGeomHomographyEvaluatef32_v2(&c, h, 9.0f, inliers.data(), errs.data(), &count));
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

void BM_HomographyFit(benchmark::State& s, Kind kind)
{
    const Pairs p = makePairs(pairCount(s), false);
    const nrkCorrespondences c = p.corrs();
    float h[9];
    select(kind);
    for (auto _ : s) {
        nrkGeomHomographyFitf32(&c, h);
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

void BM_HomographyRobustFit(benchmark::State& s, Kind kind)
{
    const Pairs p = makePairs(pairCount(s), true);
    const nrkCorrespondences c = p.corrs();
    float h[9];
    select(kind);
    for (auto _ : s) {
        benchmark::DoNotOptimize(nrkGeomHomographyRobustFitf32(&c, h, 3.0f));
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

void pairsMemcpy(benchmark::State& s)
{
    const size_t bytes = size_t{pairCount(s)} * 16;
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    for (auto _ : s) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    perCall(s);
}
void BM_HomographyEvaluateMemcpy(benchmark::State& s) { pairsMemcpy(s); }
void BM_HomographyFitMemcpy(benchmark::State& s) { pairsMemcpy(s); }
void BM_HomographyRobustFitMemcpy(benchmark::State& s) { pairsMemcpy(s); }

#if NORLAK_HAVE_OPENCV
std::pair<std::vector<cv::Point2f>, std::vector<cv::Point2f>> cvPoints(const Pairs& p)
{
    std::vector<cv::Point2f> a, b;
    for (size_t k = 0; k < p.idx.size(); ++k) {
        a.push_back({p.from[2 * k], p.from[2 * k + 1]});
        b.push_back({p.to[2 * k], p.to[2 * k + 1]});
    }
    return {a, b};
}

// The projection, then the squared error and the list of the pairs below
// the bound: what the test computes.
void BM_HomographyEvaluateOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const auto [a, b] = cvPoints(makePairs(pairCount(s), true));
    const cv::Matx33d H(kH[0], kH[1], kH[2], kH[3], kH[4], kH[5], kH[6], kH[7], kH[8]);
    std::vector<cv::Point2f> proj;
    std::vector<uint16_t> inliers(a.size());
    std::vector<float> errs(a.size());
    for (auto _ : s) {
        cv::perspectiveTransform(a, proj, H);
        size_t count = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            const cv::Point2f d = proj[k] - b[k];
            const float e = d.x * d.x + d.y * d.y;
            if (e < 9.0f) errs[count] = e, inliers[count++] = static_cast<uint16_t>(k);
        }
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    perCall(s);
}

void findHomographyPeer(benchmark::State& s, bool outliers, int method)
{
    cv::setNumThreads(1);
    const auto [a, b] = cvPoints(makePairs(pairCount(s), outliers));
    for (auto _ : s) {
        cv::Mat H = cv::findHomography(a, b, method, 3.0);
        benchmark::DoNotOptimize(H.data);
    }
    perCall(s);
}
void BM_HomographyFitOpenCV(benchmark::State& s) { findHomographyPeer(s, false, 0); }
void BM_HomographyRobustFitOpenCV(benchmark::State& s) { findHomographyPeer(s, true, cv::RANSAC); }
#endif

} // namespace

#define NRK_BENCH_PAIRS(fn, n) \
    BENCHMARK_CAPTURE(fn, C, nrkbench::kC)->Arg(n)->ArgName("points")->Apply(pairSizes); \
    BENCHMARK_CAPTURE(fn, NEON, nrkbench::kNeon)->Arg(n)->ArgName("points")->Apply(pairSizes); \
    BENCHMARK(fn##Memcpy)->Arg(n)->ArgName("points")->Apply(pairSizes); \
    NRK_BENCH_PAIRS_OPENCV(fn, n)
#if NORLAK_HAVE_OPENCV
#define NRK_BENCH_PAIRS_OPENCV(fn, n) BENCHMARK(fn##OpenCV)->Arg(n)->ArgName("points")->Apply(pairSizes)
#else
#define NRK_BENCH_PAIRS_OPENCV(fn, n) static_assert(true)
#endif

NRK_BENCH_PAIRS(BM_HomographyEvaluate, 10000);
NRK_BENCH_PAIRS(BM_HomographyFit, 500);
NRK_BENCH_PAIRS(BM_HomographyRobustFit, 2000);
