// Benchmarks of the element-wise family: the Q8 weighted sum and the scaled
// product of two 8-bit images, the absolute difference of two 8-bit images
// and the magnitude of two 16-bit gradient images, with the C and the NEON
// members, against memcpy of the bytes they read and against OpenCV
// (addWeighted, multiply, absdiff, magnitude; single-threaded). Bytes per
// second count the source bytes of every peer alike. cv::magnitude takes
// float images only: its peer converts nothing in the loop and reads float
// gradients (twice the bytes), which is what a user of OpenCV would hold.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

uint32_t w32(const benchmark::State& s) { return static_cast<uint32_t>(width(s)); }
uint32_t h32(const benchmark::State& s) { return static_cast<uint32_t>(height(s)); }

// Runs body(a, b, dst) with two source planes of elementBytes per pixel and
// a destination of outBytes per pixel under the given kind.
template <class Body>
void runTwo(benchmark::State& s, Kind kind, size_t elementBytes, size_t outBytes, Body body)
{
    const size_t pixels = size_t{w32(s)} * h32(s);
    const Buffer a = noise(pixels * elementBytes, 1), b = noise(pixels * elementBytes, 2), d = buffer(pixels * outBytes, 0);
    select(kind);
    for (auto _ : s) {
        body(a.get(), b.get(), d.get());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, static_cast<int64_t>(2 * pixels * elementBytes));
}

void memcpyOf(benchmark::State& s, size_t bytesPerPixel)
{
    const size_t bytes = static_cast<size_t>(width(s) * height(s)) * bytesPerPixel;
    copyPeer(s, bytes);
}

// ---- Weighted sum of two 8-bit images ------------------------------------------

void BM_AddWeighted(benchmark::State& s, Kind kind)
{
    const uint32_t w = w32(s), h = h32(s);
    runTwo(s, kind, 1, 1, [&](const uint8_t* a, const uint8_t* b, uint8_t* d) {
        nrkAddWeightedu8(a, w, h, w, b, w, 0.3f, 0.7f, d, w);
    });
}

void BM_AddWeightedMemcpy(benchmark::State& s) { memcpyOf(s, 2); }

// ---- Scaled product of two 8-bit images --------------------------------------------

void BM_ElementMultiply(benchmark::State& s, Kind kind)
{
    const uint32_t w = w32(s), h = h32(s);
    runTwo(s, kind, 1, 1, [&](const uint8_t* a, const uint8_t* b, uint8_t* d) {
        nrkElementMultiplyu8(a, w, h, w, b, w, 8, NORLAK_CONVERT_POLICY_SATURATE, d, w);
    });
}

void BM_ElementMultiplyMemcpy(benchmark::State& s) { memcpyOf(s, 2); }

// ---- Absolute difference of two 8-bit images -----------------------------------------

void BM_AbsDiff(benchmark::State& s, Kind kind)
{
    const uint32_t w = w32(s), h = h32(s);
    runTwo(s, kind, 1, 1, [&](const uint8_t* a, const uint8_t* b, uint8_t* d) { nrkAbsDiffu8(a, b, w, h, w, d, w); });
}

void BM_AbsDiffMemcpy(benchmark::State& s) { memcpyOf(s, 2); }

// ---- Magnitude of two 16-bit images ---------------------------------------------------

void BM_Magnitude(benchmark::State& s, Kind kind)
{
    const uint32_t w = w32(s), h = h32(s);
    runTwo(s, kind, 2, 2, [&](const uint8_t* a, const uint8_t* b, uint8_t* d) {
        nrkMagnitudes16(reinterpret_cast<const int16_t*>(a), w, h, 2 * w, reinterpret_cast<const int16_t*>(b), 2 * w,
                        reinterpret_cast<int16_t*>(d), 2 * w);
    });
}

void BM_MagnitudeMemcpy(benchmark::State& s) { memcpyOf(s, 4); }

#if NORLAK_HAVE_OPENCV

struct Mats {
    cv::Mat a, b, d;
    Mats(const benchmark::State& s, int type)
    {
        const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
        a.create(h, w, type);
        b.create(h, w, type);
        d.create(h, w, type);
        cv::randu(a, 0, 255);
        cv::randu(b, 0, 255);
    }
    int64_t bytes() const { return static_cast<int64_t>(a.total() * a.elemSize() * 2); }
};

template <class Body>
void runOpenCV(benchmark::State& s, int type, Body body)
{
    cv::setNumThreads(1);
    Mats m(s, type);
    for (auto _ : s) {
        body(m);
        benchmark::ClobberMemory();
    }
    finish(s, m.bytes());
}

void BM_AddWeightedOpenCV(benchmark::State& s)
{
    runOpenCV(s, CV_8U, [](Mats& m) { cv::addWeighted(m.a, 0.3, m.b, 0.7, 0.0, m.d); });
}

void BM_ElementMultiplyOpenCV(benchmark::State& s)
{
    runOpenCV(s, CV_8U, [](Mats& m) { cv::multiply(m.a, m.b, m.d, 1.0 / 256); });
}

void BM_AbsDiffOpenCV(benchmark::State& s)
{
    runOpenCV(s, CV_8U, [](Mats& m) { cv::absdiff(m.a, m.b, m.d); });
}

void BM_MagnitudeOpenCVFloat(benchmark::State& s)
{
    runOpenCV(s, CV_32F, [](Mats& m) { cv::magnitude(m.a, m.b, m.d); });
}

// The same input and output as the library's entry: cv::magnitude reads
// floats, so a user converts the int16 planes there and the result back.
void BM_MagnitudeOpenCV(benchmark::State& s)
{
    cv::Mat fa, fb, fm;
    runOpenCV(s, CV_16S, [&](Mats& m) {
        m.a.convertTo(fa, CV_32F);
        m.b.convertTo(fb, CV_32F);
        cv::magnitude(fa, fb, fm);
        fm.convertTo(m.d, CV_16S);
    });
}

#endif

} // namespace

NRK_BENCH_KINDS(BM_AddWeighted);
BENCHMARK(BM_AddWeightedMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_ElementMultiply);
BENCHMARK(BM_ElementMultiplyMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_AbsDiff);
BENCHMARK(BM_AbsDiffMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_Magnitude);
BENCHMARK(BM_MagnitudeMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_AddWeightedOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_ElementMultiplyOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_AbsDiffOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_MagnitudeOpenCVFloat)->Apply(nrkbench::sizes);
BENCHMARK(BM_MagnitudeOpenCV)->Apply(nrkbench::sizes);
#endif
