// Bit count of a whole image's bytes and Hamming distances of 32-byte
// descriptors one against four (the image read as a list of descriptors),
// C and NEON kinds, against OpenCV's Hamming norm on one thread and memcpy
// of the same bytes.
#include "benchCommon.h"

#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

size_t imageBytes(const benchmark::State& s) { return size_t(width(s) * height(s)); }

void BM_BitCountU8(benchmark::State& s, Kind kind)
{
    const size_t n = imageBytes(s);
    const Buffer src = noise(n);
    select(kind);
    for (auto _ : s) benchmark::DoNotOptimize(nrkBitCountu8(src.get(), uint32_t(n)));
    select(kC);
    finish(s, int64_t(n));
}

// Query A against the descriptors of the image, four per call.
void BM_HammingDistance32x4(benchmark::State& s, Kind kind)
{
    const size_t n = imageBytes(s) / 128 * 128;
    const Buffer train = noise(n), query = noise(32, 5), out = buffer(n / 8, 0);
    uint32_t* d = as<uint32_t>(out);
    const uint8_t* t = train.get();
    select(kind);
    for (auto _ : s) {
        for (size_t i = 0; i < n; i += 128)
            nrkHammingDistance32x4u8a4(query.get(), t + i, t + i + 32, t + i + 64, t + i + 96, d + i / 32);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(n));
}

void BM_BitCountU8Memcpy(benchmark::State& s) { copyPeer(s, imageBytes(s)); }
void BM_HammingDistance32x4Memcpy(benchmark::State& s) { copyPeer(s, imageBytes(s) / 128 * 128); }

#if NORLAK_HAVE_OPENCV
void BM_BitCountU8OpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = imageBytes(s);
    const Buffer src = noise(n);
    const cv::Mat m(1, int(n), CV_8U, src.get());
    for (auto _ : s) benchmark::DoNotOptimize(cv::norm(m, cv::NORM_HAMMING));
    finish(s, int64_t(n));
}

// One cv::norm per descriptor pair, as a caller without a batch form would.
void BM_HammingDistance32x4OpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = imageBytes(s) / 128 * 128;
    const Buffer train = noise(n), query = noise(32, 5), out = buffer(n / 8, 0);
    const cv::Mat q(1, 32, CV_8U, query.get());
    std::vector<cv::Mat> rows;
    for (size_t i = 0; i < n; i += 32) rows.emplace_back(1, 32, CV_8U, train.get() + i);
    uint32_t* d = as<uint32_t>(out);
    for (auto _ : s) {
        for (size_t k = 0; k < rows.size(); ++k) d[k] = uint32_t(cv::norm(q, rows[k], cv::NORM_HAMMING));
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n));
}

// OpenCV's batch form for the same distances.
void BM_HammingDistance32x4OpenCVBatch(benchmark::State& s)
{
    cv::setNumThreads(1);
    const size_t n = imageBytes(s) / 128 * 128;
    const Buffer train = noise(n), query = noise(32, 5);
    const cv::Mat q(1, 32, CV_8U, query.get()), t(int(n / 32), 32, CV_8U, train.get());
    cv::Mat dist;
    for (auto _ : s) {
        cv::batchDistance(q, t, dist, CV_32S, cv::noArray(), cv::NORM_HAMMING);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t(n));
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_BitCountU8);
BENCHMARK(BM_BitCountU8Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_HammingDistance32x4);
BENCHMARK(BM_HammingDistance32x4Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_BitCountU8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_HammingDistance32x4OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_HammingDistance32x4OpenCVBatch)->Apply(nrkbench::sizes);
#endif
