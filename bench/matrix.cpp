// Float matrix product of two 64x64 matrices, C and NEON (with the
// transposition of the second operand each call), against OpenCV's gemm on
// one thread. Items per second count the output elements.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

constexpr uint32_t kN = 64;

// Values 0 .. 1 of a fixed pattern (no NaNs, no denormals).
Buffer floats(uint32_t seed)
{
    Buffer b = noise(size_t{kN} * kN * sizeof(float), seed);
    float* f = as<float>(b);
    const uint8_t* bytes = b.get();
    for (size_t i = kN * kN; i-- > 0;) f[i] = static_cast<float>(bytes[i]) / 255.0f;
    return b;
}

void BM_MatrixMultiply(benchmark::State& s, Kind kind)
{
    const Buffer a = floats(1), b = floats(2), d = buffer(size_t{kN} * kN * sizeof(float), 0);
    select(kind);
    for (auto _ : s) {
        nrkMatrixMultiplyf32(as<float>(a), kN, kN, 0, as<float>(b), kN, 0, as<float>(d), 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    s.SetItemsProcessed(static_cast<int64_t>(s.iterations()) * kN * kN);
}

#if NORLAK_HAVE_OPENCV
void BM_MatrixMultiplyOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Buffer a = floats(1), b = floats(2);
    const cv::Mat ca(kN, kN, CV_32F, a.get()), cb(kN, kN, CV_32F, b.get());
    cv::Mat out(kN, kN, CV_32F);
    for (auto _ : s) {
        cv::gemm(ca, cb, 1.0, cv::noArray(), 0.0, out);
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(static_cast<int64_t>(s.iterations()) * kN * kN);
}
#endif

} // namespace

BENCHMARK_CAPTURE(BM_MatrixMultiply, C, nrkbench::kC)->Apply(nrkbench::fixedSize);
BENCHMARK_CAPTURE(BM_MatrixMultiply, NEON, nrkbench::kNeon)->Apply(nrkbench::fixedSize);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_MatrixMultiplyOpenCV)->Apply(nrkbench::fixedSize);
#endif
