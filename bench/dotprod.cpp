// Dot products of 128-element vectors (u8 and f32, the image's bytes read
// as a list of vector pairs), squared distances of one 36-element s8 vector
// against the image's bytes read as 36-element vectors, and histogram
// equalisation of the image; C and NEON kinds against OpenCV on one thread
// and memcpy of the same bytes.
#include "benchCommon.h"

#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

size_t imageBytes(const benchmark::State& s) { return size_t(width(s) * height(s)); }
size_t vectorBytes128(const benchmark::State& s) { return imageBytes(s) / 128 * 128; }
size_t vectors36(const benchmark::State& s) { return imageBytes(s) / 36; }

// Floats -1 .. 1 of a fixed pattern.
Buffer floats(size_t n, uint32_t seed)
{
    Buffer b = noise(n * sizeof(float), seed);
    float* f = as<float>(b);
    for (size_t i = n; i-- > 0;) f[i] = (static_cast<float>(b.get()[i]) - 127.5f) / 127.5f;
    return b;
}

// Pairs (a_k, b_k) of 128 bytes from two images; bytes processed: both.
void BM_DotProduct128U8(benchmark::State& s, Kind kind)
{
    const size_t n = vectorBytes128(s);
    const Buffer a = noise(n, 1), b = noise(n, 2), out = buffer(n / 128 * 4, 0);
    uint32_t* d = as<uint32_t>(out);
    select(kind);
    for (auto _ : s) {
        for (size_t i = 0; i < n; i += 128) d[i / 128] = nrkDotProduct128x1u8(a.get() + i, b.get() + i);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(2 * n));
}

// The same number of 128-element pairs, of floats.
void BM_DotProduct128F32(benchmark::State& s, Kind kind)
{
    const size_t n = vectorBytes128(s);
    const Buffer a = floats(n, 1), b = floats(n, 2), out = buffer(n / 128 * 4, 0);
    const float* fa = as<float>(a);
    const float* fb = as<float>(b);
    float* d = as<float>(out);
    select(kind);
    for (auto _ : s) {
        for (size_t i = 0; i < n; i += 128) d[i / 128] = nrkDotProductf32(fa + i, fb + i, 128);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(8 * n));
}

// One query against every 36-byte vector of the image, one call.
struct Ssd36 {
    Buffer train, query, dist, inv;
    std::vector<const int8_t*> list;
    explicit Ssd36(size_t n)
        : train(noise(n * 36, 3)), query(noise(36, 7)), dist(buffer(n * 4, 0)), inv(buffer(n * 4, 0))
    {
        for (size_t k = 0; k < n; ++k) {
            list.push_back(reinterpret_cast<const int8_t*>(train.get()) + 36 * k);
            as<float>(inv)[k] = 1.0f / float(40 + k % 50);
        }
    }
};

void BM_SumOfSquaredDiffs36xN(benchmark::State& s, Kind kind)
{
    const size_t n = vectors36(s);
    const Ssd36 d(n);
    select(kind);
    for (auto _ : s) {
        nrkSumOfSquaredDiffs36xNs8(reinterpret_cast<const int8_t*>(d.query.get()), 1.0f / 60.0f, d.list.data(),
                                   as<float>(d.inv), uint32_t(n), as<float>(d.dist));
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(n * 36));
}

void BM_HistogramEqualize(benchmark::State& s, Kind kind)
{
    const size_t n = imageBytes(s);
    const Buffer src = noise(n), dst = buffer(n, 0);
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    select(kind);
    for (auto _ : s) {
        nrkImageHistogramEqualizeu8(src.get(), w, h, w, dst.get(), w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(n));
}

void BM_DotProduct128U8Memcpy(benchmark::State& s) { copyPeer(s, 2 * vectorBytes128(s)); }
void BM_DotProduct128F32Memcpy(benchmark::State& s) { copyPeer(s, 8 * vectorBytes128(s)); }
void BM_SumOfSquaredDiffs36xNMemcpy(benchmark::State& s) { copyPeer(s, vectors36(s) * 36); }
void BM_HistogramEqualizeMemcpy(benchmark::State& s) { copyPeer(s, imageBytes(s)); }

#if NORLAK_HAVE_OPENCV
// One Mat::dot per pair, as a caller without a batch form would.
template <int Type, size_t Elem>
void dotOpenCV(benchmark::State& s, const Buffer& a, const Buffer& b, size_t n)
{
    cv::setNumThreads(1);
    std::vector<cv::Mat> ra, rb;
    for (size_t i = 0; i < n; i += 128) {
        ra.emplace_back(1, 128, Type, a.get() + i * Elem);
        rb.emplace_back(1, 128, Type, b.get() + i * Elem);
    }
    std::vector<double> d(ra.size());
    for (auto _ : s) {
        for (size_t k = 0; k < ra.size(); ++k) d[k] = ra[k].dot(rb[k]);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(2 * n * Elem));
}
void BM_DotProduct128U8OpenCV(benchmark::State& s)
{
    const size_t n = vectorBytes128(s);
    dotOpenCV<CV_8U, 1>(s, noise(n, 1), noise(n, 2), n);
}
void BM_DotProduct128F32OpenCV(benchmark::State& s)
{
    const size_t n = vectorBytes128(s);
    dotOpenCV<CV_32F, 4>(s, floats(n, 1), floats(n, 2), n);
}

// OpenCV's batch distance on the vectors already scaled to float (it has
// no signed 8-bit form), so it does less work than the members.
void BM_SumOfSquaredDiffs36xNOpenCVBatch(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = vectors36(s);
    const Ssd36 d(n);
    cv::Mat train(int(n), 36, CV_8S, d.train.get()), trainF, query;
    train.convertTo(trainF, CV_32F);
    for (size_t k = 0; k < n; ++k) trainF.row(int(k)) *= as<float>(d.inv)[k];
    cv::Mat(1, 36, CV_8S, d.query.get()).convertTo(query, CV_32F, 1.0 / 60.0);
    cv::Mat dist;
    for (auto _ : s) {
        cv::batchDistance(query, trainF, dist, CV_32F, cv::noArray(), cv::NORM_L2SQR);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n * 36));
}

void BM_HistogramEqualizeOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = imageBytes(s);
    const Buffer src = noise(n), dst = buffer(n, 0);
    const cv::Mat in(int(height(s)), int(width(s)), CV_8U, src.get());
    cv::Mat out(int(height(s)), int(width(s)), CV_8U, dst.get());
    for (auto _ : s) {
        cv::equalizeHist(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n));
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_DotProduct128U8);
BENCHMARK(BM_DotProduct128U8Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_DotProduct128F32);
BENCHMARK(BM_DotProduct128F32Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_SumOfSquaredDiffs36xN);
BENCHMARK(BM_SumOfSquaredDiffs36xNMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_HistogramEqualize);
BENCHMARK(BM_HistogramEqualizeMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_DotProduct128U8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_DotProduct128F32OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_SumOfSquaredDiffs36xNOpenCVBatch)->Apply(nrkbench::sizes);
BENCHMARK(BM_HistogramEqualizeOpenCV)->Apply(nrkbench::sizes);
#endif
