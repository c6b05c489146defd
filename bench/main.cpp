// PLACEHOLDER (build-system smoke test) -- replace with real benchmarks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif
#if NORLAK_HAVE_LIBYUV
#include <libyuv.h>
#endif

static void BM_Memcpy8MB(benchmark::State& state)
{
    const size_t n = 8u << 20;
    std::vector<unsigned char> src(n, 1), dst(n);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), n);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_Memcpy8MB);

BENCHMARK_MAIN();
