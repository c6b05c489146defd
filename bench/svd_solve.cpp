// Small dense linear algebra, nanoseconds per call at the matrix sizes the
// library's callers use: the float SVD (8x8, 200x16), the Cholesky solver
// (6x6, 64x64), the LU solver (32x32) and least squares (200x8), C and NEON
// kinds, against OpenCV (SVD::compute, solve with DECOMP_CHOLESKY, _LU,
// _SVD; single-threaded) and memcpy of the matrix. The factorisations work
// in place, so each of their calls starts with a copy of A into the work
// matrix; that copy is the memcpy peer. Least squares has only a C member:
// its NEON kind differs in the SVD it calls. Arguments: rows, columns.
#include "benchCommon.h"

#include <random>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

uint32_t rows(const benchmark::State& s) { return static_cast<uint32_t>(s.range(0)); }
uint32_t cols(const benchmark::State& s) { return static_cast<uint32_t>(s.range(1)); }

std::vector<float> randomMatrix(size_t count, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> a(count);
    for (float& v : a) v = dist(gen);
    return a;
}

// Symmetric positive definite (M^T M + N I) or diagonally dominant.
std::vector<float> squareMatrix(uint32_t n, bool definite)
{
    const std::vector<float> m = randomMatrix(size_t{n} * n, 7);
    std::vector<float> a(size_t{n} * n);
    for (uint32_t r = 0; r < n; ++r)
        for (uint32_t c = 0; c < n; ++c) {
            float v = m[size_t{r} * n + c];
            if (definite) {
                v = 0;
                for (uint32_t k = 0; k < n; ++k) v += m[size_t{k} * n + r] * m[size_t{k} * n + c];
            }
            a[size_t{r} * n + c] = v + (r == c ? float(n) : 0.0f);
        }
    return a;
}

void perCall(benchmark::State& s) { s.SetItemsProcessed(static_cast<int64_t>(s.iterations())); }

void matrixSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"rows", "cols"});
    b->Unit(benchmark::kNanosecond);
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

void BM_SVD(benchmark::State& s, Kind kind)
{
    const uint32_t m = rows(s), n = cols(s), k = m < n ? m : n;
    const std::vector<float> a = randomMatrix(size_t{m} * n, 1);
    std::vector<float> w(k), u(size_t{m} * k), vt(size_t{k} * n), tmpU(size_t{m} * n), tmpV(size_t{k} * k);
    select(kind);
    for (auto _ : s) {
        nrkSVDf32(a.data(), m, n, w.data(), u.data(), vt.data(), tmpU.data(), tmpV.data());
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

// Copy of A, then the solver.
template <class Solve>
void runSolver(benchmark::State& s, Kind kind, bool definite, Solve solve)
{
    const uint32_t n = rows(s);
    const std::vector<float> a = squareMatrix(n, definite), b = randomMatrix(n, 2);
    std::vector<float> work(a.size()), diag(n), x(n);
    std::vector<uint8_t> pivot(n);
    select(kind);
    for (auto _ : s) {
        std::memcpy(work.data(), a.data(), a.size() * sizeof(float));
        benchmark::DoNotOptimize(solve(work.data(), b.data(), diag.data(), n, x.data(), pivot.data()));
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

void BM_SolveCholesky(benchmark::State& s, Kind kind)
{
    runSolver(s, kind, true, [](float* A, const float* b, float* diag, uint32_t n, float* x, uint8_t*) {
        return nrkSolveCholeskyf32(A, b, diag, n, x);
    });
}

void BM_SolveLU(benchmark::State& s, Kind kind)
{
    runSolver(s, kind, false, [&](float* A, const float* b, float*, uint32_t n, float* x, uint8_t* pivot) {
        // b is permuted during the solve and restored; the cast only names
        // the entry's parameter type.
        return nrkSolveLUf32(A, const_cast<float*>(b), n, pivot, x);
    });
}

void BM_Solve(benchmark::State& s, Kind kind)
{
    const uint32_t m = rows(s), n = cols(s);
    const std::vector<float> a = randomMatrix(size_t{m} * n, 3), b = randomMatrix(m, 4);
    std::vector<float> x(n);
    select(kind);
    for (auto _ : s) {
        nrkSolvef32(a.data(), int32_t(n), int32_t(m), b.data(), x.data());
        benchmark::ClobberMemory();
    }
    select(kC);
    perCall(s);
}

// memcpy of the m x n matrix (the copy every factorisation call starts with).
void matrixMemcpy(benchmark::State& s)
{
    const std::vector<float> a = randomMatrix(size_t{rows(s)} * cols(s), 5);
    std::vector<float> d(a.size());
    for (auto _ : s) {
        std::memcpy(d.data(), a.data(), a.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    perCall(s);
}
void BM_SVDMemcpy(benchmark::State& s) { matrixMemcpy(s); }
void BM_SolveCholeskyMemcpy(benchmark::State& s) { matrixMemcpy(s); }
void BM_SolveLUMemcpy(benchmark::State& s) { matrixMemcpy(s); }
void BM_SolveMemcpy(benchmark::State& s) { matrixMemcpy(s); }

#if NORLAK_HAVE_OPENCV
void BM_SVDOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    std::vector<float> a = randomMatrix(size_t{rows(s)} * cols(s), 1);
    const cv::Mat A(int(rows(s)), int(cols(s)), CV_32F, a.data());
    cv::Mat w, u, vt;
    for (auto _ : s) {
        cv::SVD::compute(A, w, u, vt);
        benchmark::ClobberMemory();
    }
    perCall(s);
}

void solveOpenCV(benchmark::State& s, std::vector<float> a, uint32_t m, uint32_t n, int method)
{
    cv::setNumThreads(1);
    std::vector<float> b = randomMatrix(m, 2);
    const cv::Mat A(int(m), int(n), CV_32F, a.data()), B(int(m), 1, CV_32F, b.data());
    cv::Mat x;
    for (auto _ : s) {
        cv::solve(A, B, x, method);
        benchmark::ClobberMemory();
    }
    perCall(s);
}
void BM_SolveCholeskyOpenCV(benchmark::State& s) { solveOpenCV(s, squareMatrix(rows(s), true), rows(s), rows(s), cv::DECOMP_CHOLESKY); }
void BM_SolveLUOpenCV(benchmark::State& s) { solveOpenCV(s, squareMatrix(rows(s), false), rows(s), rows(s), cv::DECOMP_LU); }
void BM_SolveOpenCV(benchmark::State& s)
{
    solveOpenCV(s, randomMatrix(size_t{rows(s)} * cols(s), 3), rows(s), cols(s), cv::DECOMP_SVD);
}
#endif

} // namespace

#define NRK_BENCH_MATRIX(fn, ...) \
    BENCHMARK_CAPTURE(fn, C, nrkbench::kC)__VA_ARGS__->Apply(matrixSizes); \
    BENCHMARK_CAPTURE(fn, NEON, nrkbench::kNeon)__VA_ARGS__->Apply(matrixSizes); \
    BENCHMARK(fn##Memcpy) __VA_ARGS__->Apply(matrixSizes); \
    NRK_BENCH_MATRIX_OPENCV(fn, __VA_ARGS__)
#if NORLAK_HAVE_OPENCV
#define NRK_BENCH_MATRIX_OPENCV(fn, ...) BENCHMARK(fn##OpenCV) __VA_ARGS__->Apply(matrixSizes)
#else
#define NRK_BENCH_MATRIX_OPENCV(fn, ...) static_assert(true)
#endif

NRK_BENCH_MATRIX(BM_SVD, ->Args({8, 8})->Args({200, 16}));
NRK_BENCH_MATRIX(BM_SolveCholesky, ->Args({6, 6})->Args({64, 64}));
NRK_BENCH_MATRIX(BM_SolveLU, ->Args({32, 32}));
NRK_BENCH_MATRIX(BM_Solve, ->Args({200, 8}));
