// KD-tree queries, Hough lines and line segments, C kind and NEON kind,
// against memcpy of the same bytes and the OpenCV call a user would pick
// instead (one thread):
// - KD-tree: 1000 queries, 5 neighbours, 64 checks, on a tree of 10000
//   random 36-element vectors, against cv::flann::Index (one randomised
//   KD-tree, the same checks) on the scaled float vectors; bytes count the
//   query descriptors.
// - Hough lines on a sparse edge image (a grid of lines and a diagonal)
//   against cv::HoughLinesP (rho 1, theta pi/180, threshold 40, min length
//   30, gap 3); bytes count the image.
// - Line segments on a scene of bars (level 1, no blur) against OpenCV's
//   line segment detector; bytes count the image.
// - Hough circles on a scene of discs (Canny 100, 10 votes, radii 8 to 40,
//   centres 20 apart) against cv::HoughCircles with the same parameters;
//   bytes count the image.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/flann.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <vector>

namespace {

using namespace nrkbench;

constexpr int kVectors = 10000, kQueries = 1000, kNNs = 5, kChecks = 64;

struct Descriptors {
    std::vector<int8_t> v;
    std::vector<float> inv;
    explicit Descriptors(int n, uint32_t seed)
    {
        const Buffer b = noise(size_t(n) * 36, seed);
        v.assign(b.get(), b.get() + size_t(n) * 36);
        for (int i = 0; i < n; ++i) {
            int64_t s = 0;
            for (int k = 0; k < 36; ++k) s += int64_t{v[size_t(i) * 36 + k]} * v[size_t(i) * 36 + k];
            inv.push_back(s ? 1.0f / std::sqrt(static_cast<float>(s)) : 1.0f);
        }
    }
};

void BM_KDTreeQuery(benchmark::State& s, Kind kind)
{
    const Descriptors db(kVectors, 3), q(kQueries, 4);
    select(kind);
    nrkKDTreeDatas8f32* tree = nullptr;
    if (nrkKDTreeCreate36s8f32(db.v.data(), db.inv.data(), kVectors, &tree) != 0) {
        s.SkipWithError("no tree");
        return;
    }
    int32_t found = 0, ind[kNNs];
    float dist[kNNs];
    for (auto _ : s) {
        for (int i = 0; i < kQueries; ++i)
            nrkKDTreeQuery36s8f32(tree, q.v.data() + 36 * i, q.inv[size_t(i)], kNNs, 1e9f, kChecks, nullptr, &found,
                                  ind, dist);
        benchmark::DoNotOptimize(found);
    }
    nrkKDTreeDestroy36s8f32(tree);
    select(kC);
    finish(s, int64_t{kQueries} * 36);
}
BENCHMARK_CAPTURE(BM_KDTreeQuery, C, kC)->Arg(kQueries)->ArgName("points")->Apply(fixedSize);
BENCHMARK_CAPTURE(BM_KDTreeQuery, NEON, kNeon)->Arg(kQueries)->ArgName("points")->Apply(fixedSize);

void BM_KDTreeQueryMemcpy(benchmark::State& s) { copyPeer(s, size_t{kQueries} * 36); }
BENCHMARK(BM_KDTreeQueryMemcpy)->Arg(kQueries)->ArgName("points")->Apply(fixedSize);

#if NORLAK_HAVE_OPENCV
cv::Mat scaled(const Descriptors& d, int n)
{
    cv::Mat m(n, 36, CV_32F);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 36; ++k) m.at<float>(i, k) = d.v[size_t(i) * 36 + k] * d.inv[size_t(i)];
    return m;
}

void BM_KDTreeQueryOpenCVFlann(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Descriptors db(kVectors, 3), q(kQueries, 4);
    const cv::Mat data = scaled(db, kVectors), queries = scaled(q, kQueries);
    cv::flann::Index index(data, cv::flann::KDTreeIndexParams(1));
    cv::Mat ind, dist;
    for (auto _ : s) {
        index.knnSearch(queries, ind, dist, kNNs, cv::flann::SearchParams(kChecks));
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{kQueries} * 36);
}
BENCHMARK(BM_KDTreeQueryOpenCVFlann)->Arg(kQueries)->ArgName("points")->Apply(fixedSize);
#endif

// Sparse edges: every 64th row and column, and a diagonal.
Buffer edges(uint32_t w, uint32_t h)
{
    Buffer b = buffer(size_t{w} * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            if (x % 64 == 17 || y % 64 == 29 || x == y) b.get()[size_t{y} * w + x] = 255;
    return b;
}

// Bars of two grey levels with a diagonal boundary.
Buffer bars(uint32_t w, uint32_t h)
{
    Buffer b = noise(size_t{w} * h, 5);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t& p = b.get()[size_t{y} * w + x];
            p = static_cast<uint8_t>(((x / 40 + y / 90) % 2 ? 170 : 50) + (x > y ? 20 : 0) + p % 8);
        }
    return b;
}

void BM_HoughLines(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer img = edges(w, h);
    std::vector<nrkLine> lines(4096);
    uint32_t n = 0;
    select(kind);
    for (auto _ : s) {
        nrkHoughLineu8(img.get(), w, h, w, 1.0f, 4096, &n, lines.data());
        benchmark::DoNotOptimize(n);
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
NRK_BENCH_KINDS(BM_HoughLines);

void BM_HoughLinesMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s))); }
BENCHMARK(BM_HoughLinesMemcpy)->Apply(sizes);

void BM_LineSegments(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer img = bars(w, h);
    const nrkPyramidLevel_v2 pyr[1] = {{img.get(), w, h, w}};
    const uint32_t maxNum = 512;
    std::vector<nrkLineSegment> segs(maxNum);
    uint32_t n = 0;
    select(kind);
    for (auto _ : s) {
        nrkImageDetectLineSegmentsu8(pyr, 1, 0, 0.95f, 20, 8, maxNum, nullptr, segs.data(), &n);
        benchmark::DoNotOptimize(n);
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
NRK_BENCH_KINDS(BM_LineSegments);

void BM_LineSegmentsMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s))); }
BENCHMARK(BM_LineSegmentsMemcpy)->Apply(sizes);

// Discs of radius 12 to 36 on a grid, on a darker ground.
Buffer discs(uint32_t w, uint32_t h)
{
    Buffer b = buffer(size_t{w} * h, 30);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int64_t cx = x / 96 * 96 + 48, cy = y / 96 * 96 + 48, r = 12 + (x / 96 + y / 96) % 4 * 8;
            const int64_t dx = int64_t{x} - cx, dy = int64_t{y} - cy;
            if (dx * dx + dy * dy <= r * r) b.get()[size_t{y} * w + x] = 200;
        }
    return b;
}

void BM_HoughCircles(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer img = discs(w, h);
    std::vector<nrkCircle> circles(4096);
    uint32_t n = 0;
    uint8_t data[16];
    select(kind);
    for (auto _ : s) {
        nrkHoughCircleu8(img.get(), w, h, w, circles.data(), &n, 4096, 20, 100, 10, 8, 40, data);
        benchmark::DoNotOptimize(n);
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
NRK_BENCH_KINDS(BM_HoughCircles);

void BM_HoughCirclesMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s))); }
BENCHMARK(BM_HoughCirclesMemcpy)->Apply(sizes);

#if NORLAK_HAVE_OPENCV
void BM_HoughCirclesOpenCVHoughCircles(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer img = discs(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, img.get());
    std::vector<cv::Vec3f> circles;
    for (auto _ : s) {
        cv::HoughCircles(in, circles, cv::HOUGH_GRADIENT, 1, 20, 100, 10, 8, 40);
        benchmark::DoNotOptimize(circles.data());
    }
    finish(s, int64_t{w} * h);
}
BENCHMARK(BM_HoughCirclesOpenCVHoughCircles)->Apply(sizes);

void BM_HoughLinesOpenCVHoughLinesP(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer img = edges(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, img.get());
    std::vector<cv::Vec4i> lines;
    for (auto _ : s) {
        cv::HoughLinesP(in, lines, 1, CV_PI / 180, 40, 30, 3);
        benchmark::DoNotOptimize(lines.data());
    }
    finish(s, int64_t{w} * h);
}
BENCHMARK(BM_HoughLinesOpenCVHoughLinesP)->Apply(sizes);

void BM_LineSegmentsOpenCVLsd(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer img = bars(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, img.get());
    const cv::Ptr<cv::LineSegmentDetector> lsd = cv::createLineSegmentDetector();
    std::vector<cv::Vec4f> lines;
    for (auto _ : s) {
        lsd->detect(in, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    finish(s, int64_t{w} * h);
}
BENCHMARK(BM_LineSegmentsOpenCVLsd)->Apply(sizes);
#endif

} // namespace
