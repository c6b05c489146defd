// Shared pieces of the benchmark program: aligned buffers, the choice of
// implementation kind, the two image sizes every pair runs at, and the
// byte counts. Each family has its own bench/<family>.cpp that pairs its
// functions (C kind and NEON kind) with memcpy of the same bytes and with
// the peer a user would pick instead (OpenCV, libyuv; NORLAK_HAVE_OPENCV /
// NORLAK_HAVE_LIBYUV are always defined, 0 or 1).
//
// NORLAK_BENCH_ITERATIONS=n in the environment runs every benchmark for
// exactly n iterations (instead of Google Benchmark's timed choice) and
// prints nothing: the instruction counter (tools/insncount.py) runs a
// benchmark with two counts and takes the difference, which is the cost of
// the iterations alone, set-up excluded; it counts from the call of
// nrkbenchCountFromHere() on. The program's main is NRK_BENCH_MAIN().
#pragma once

#include <norlak/norlak.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace nrkbench {

struct Free {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t, Free>;

// bytes at a 128-byte boundary, every byte set to fill.
inline Buffer buffer(size_t bytes, uint8_t fill)
{
    void* p = nullptr;
    if (posix_memalign(&p, 128, bytes ? bytes : 1) != 0) std::abort();
    std::memset(p, fill, bytes);
    return Buffer(static_cast<uint8_t*>(p));
}

// bytes at a 128-byte boundary holding a fixed pseudo-random pattern.
inline Buffer noise(size_t bytes, uint32_t seed = 1)
{
    Buffer b = buffer(bytes, 0);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < bytes; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.get()[i] = static_cast<uint8_t>(x >> 11);
    }
    return b;
}

template <class T>
T* as(const Buffer& b)
{
    return reinterpret_cast<T*>(b.get());
}

enum Kind { kC, kNeon };

// C: the ARM unit mode (every function and helper on C); NEON: the
// CPU-performance mode.
inline void select(Kind kind)
{
    nrkSetOperationMode(kind == kC ? static_cast<nrkOperationMode>(0x80000002) : NORLAK_OP_CPU_PERFORMANCE);
}

inline int64_t width(const benchmark::State& s) { return s.range(0); }
inline int64_t height(const benchmark::State& s) { return s.range(1); }

inline void finish(benchmark::State& s, int64_t bytesPerRun)
{
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * bytesPerRun);
}

// Fixed iteration count from NORLAK_BENCH_ITERATIONS, 0 when unset.
inline int64_t fixedIterations()
{
    const char* v = std::getenv("NORLAK_BENCH_ITERATIONS");
    return v ? std::strtoll(v, nullptr, 10) : 0;
}

// The memcpy peer of a pair: bytes copied between two buffers per
// iteration, counted as bytes processed.
inline void copyPeer(benchmark::State& s, size_t bytes)
{
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    for (auto _ : s) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    finish(s, static_cast<int64_t>(bytes));
}

// 3840x2160, 640x480 and 320x240. The instruction counter's page shows
// 640x480 and 320x240: a quarter of the pixels makes a call's set-up (per
// call, per row) weigh four times as much a pixel, so a count that is not
// linear in the pixels shows there.
inline void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({3840, 2160})->Args({640, 480})->Args({320, 240})->Unit(benchmark::kMicrosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

// memcpy of one byte per pixel of the benchmark's image.
inline void planeCopyPeer(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }

// One image size given by the caller, same iteration rule.
inline void fixedSize(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

// Under a fixed iteration count the console's report (times, date, load
// average, all different from run to run) would leave a few hundred
// instructions of formatting in the difference of two counted runs, so
// nothing is printed; a benchmark that failed makes the exit status 1.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) failed_ = failed_ || r.error_occurred;
    }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

} // namespace nrkbench

// Where the instruction counter starts counting: a function of the program
// itself, so that the emulator's log names it.
extern "C" __attribute__((noinline)) inline void nrkbenchCountFromHere() { asm volatile("" ::: "memory"); }

namespace nrkbench {

inline int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    if (fixedIterations() != 0) {
        // The machine's description (load average, processor frequency) is
        // read once, before the counted part: its figures, and so the
        // instructions that parse them, differ from run to run.
        benchmark::CPUInfo::Get();
        benchmark::SystemInfo::Get();
        nrkbenchCountFromHere();
        SilentReporter silent;
        const size_t ran = benchmark::RunSpecifiedBenchmarks(&silent);
        status = (ran == 0 || silent.failed()) ? 1 : 0;
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return status;
}

} // namespace nrkbench

// The benchmark program's main (once, in bench/main.cpp).
#define NRK_BENCH_MAIN() \
    int main(int argc, char** argv) { return nrkbench::main(argc, argv); } \
    static_assert(true)

// Naming, which the instruction counter (tools/insncount.py) relies on: a
// pair is BM_<Pair>/C/<args> and BM_<Pair>/NEON/<args>, its baseline and
// peers BM_<Pair>Memcpy/<args>, BM_<Pair>OpenCV<...>/<args> and
// BM_<Pair>Libyuv<...>/<args> with the same arguments. Two unnamed
// arguments are an image's width and height (counted per pixel), a named
// "points" argument a number of points (per point), anything else one call
// (per call). A benchmark that fits no pair is an error there.

// One benchmark function registered as BM_<pair><suffix> for each of
// several pairs (a baseline or peer computing what each of them computes).
namespace nrkbench {
inline int shareBenchmark(void (*fn)(benchmark::State&), const char* suffix,
                          void (*apply)(benchmark::internal::Benchmark*), std::initializer_list<const char*> pairs)
{
    for (const char* pair : pairs) benchmark::RegisterBenchmark((std::string("BM_") + pair + suffix).c_str(), fn)->Apply(apply);
    return 0;
}
} // namespace nrkbench

#define NRK_BENCH_CAT2(a, b) a##b
#define NRK_BENCH_CAT(a, b) NRK_BENCH_CAT2(a, b)
#define NRK_BENCH_SHARED(fn, suffix, apply, ...) \
    [[maybe_unused]] static const int NRK_BENCH_CAT(nrkbenchShared, __LINE__) = \
        nrkbench::shareBenchmark(fn, suffix, apply, {__VA_ARGS__})

// A pair's C and NEON members under one name: BM_<name>/C and BM_<name>/NEON.
#define NRK_BENCH_KINDS(fn) \
    BENCHMARK_CAPTURE(fn, C, nrkbench::kC)->Apply(nrkbench::sizes); \
    BENCHMARK_CAPTURE(fn, NEON, nrkbench::kNeon)->Apply(nrkbench::sizes)
