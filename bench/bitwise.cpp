// Bitwise AND of two 8-bit images, C and NEON, against OpenCV's bitwise_and
// and memcpy of the same (destination) bytes, nrkbench::planeCopyPeer. Bytes per second count the destination.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

void BM_BitwiseAnd(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const size_t bytes = size_t{w} * h;
    const Buffer a = noise(bytes, 1), b = noise(bytes, 2), d = buffer(bytes, 0);
    select(kind);
    for (auto _ : s) {
        nrkBitwiseAndu8(a.get(), w, h, w, b.get(), w, d.get(), w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, static_cast<int64_t>(bytes));
}

#if NORLAK_HAVE_OPENCV
void BM_BitwiseAndOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer a = noise(size_t(w) * h, 1), b = noise(size_t(w) * h, 2);
    const cv::Mat ca(h, w, CV_8UC1, a.get()), cb(h, w, CV_8UC1, b.get());
    cv::Mat out(h, w, CV_8UC1);
    for (auto _ : s) {
        cv::bitwise_and(ca, cb, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_BitwiseAnd);
NRK_BENCH_SHARED(nrkbench::planeCopyPeer, "Memcpy", nrkbench::sizes, "BitwiseAnd");
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_BitwiseAndOpenCV)->Apply(nrkbench::sizes);
#endif
