// Frequency transforms, C and NEON: the 8x8 cosine transform and its
// inverse against OpenCV's dct/idct on every 8x8 float block of the image;
// the Fourier transform and its inverse at power-of-two sizes against
// cv::dft (float input, complex output, single thread); the two natural
// one-level wavelets against memcpy. Every pair also runs against memcpy of
// the image's bytes (BM_PlaneMemcpy of bench/transpose.cpp for 8-bit
// images), which is what bytes per second count.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

using namespace nrkbench;

// The Fourier transforms' sizes: powers of two up to the 4096-point reach.
void fftSizes(benchmark::internal::Benchmark* b)
{
    // Both dimensions must stay powers of two for these transforms. The sizes apply to the OpenCV
    // and memcpy peers too, so that rows can be compared.
    b->Args({4096, 2048})->Args({512, 512})->Unit(benchmark::kMicrosecond);
    // A result of zero leaves the iteration count to the benchmark library.
    if (const int64_t n = fixedIterations()) b->Iterations(n);
}

// Selects the kind for the loop only and returns to kC, so that inputs prepared by a later
// benchmark don't depend on the kind measured before. The caller states the bytes to report, which
// must agree with what its memcpy peer counts.
template <class Op>
void timed(benchmark::State& s, Kind kind, int64_t bytes, Op op)
{
    select(kind);
    for (auto _ : s) {
        op();
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, bytes);
}

void BM_Dct(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // Each coefficient takes two bytes, hence the doubled buffer and the output stride of 2 * w
    // bytes.
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h * 2, 0);
    timed(s, kind, int64_t{w} * h, [&] { nrkDCTu8(src.get(), w, h, w, as<int16_t>(dst), 2 * w); });
}

void BM_Idct(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer pixels = noise(size_t{w} * h), coefficients = buffer(size_t{w} * h * 2, 0), dst = buffer(size_t{w} * h, 0);
    // Real coefficients are prepared before timed selects a kind, so the forward transform is
    // neither measured nor tied to the kind under test.
    nrkDCTu8(pixels.get(), w, h, w, as<int16_t>(coefficients), 2 * w);
    timed(s, kind, int64_t{w} * h, [&] { nrkIDCTs16(as<int16_t>(coefficients), w, h, 2 * w, dst.get(), w); });
}

void BM_Fft(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // Each pixel yields a complex value of two floats, 8 bytes: 2,097,152 bytes for 512x512. Rows
    // are packed, with zeros passed where nrkDCTu8 takes its strides.
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h * 8, 0);
    timed(s, kind, int64_t{w} * h, [&] { nrkFFTu8(src.get(), w, h, 0, as<float>(dst), 0); });
}

void BM_Ifft(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer image = noise(size_t{w} * h), spectrum = buffer(size_t{w} * h * 8, 0), dst = buffer(size_t{w} * h, 0);
    nrkFFTu8(image.get(), w, h, 0, as<float>(spectrum), 0);
    // The width is given in floats, two per complex value, so a 512-pixel row is passed as 1024.
    // The bytes reported are those of the 8-bit image, which keeps the rate comparable with
    // BM_Fft.
    timed(s, kind, int64_t{w} * h, [&] { nrkIFFTf32(as<float>(spectrum), 2 * w, h, 0, dst.get(), 0); });
}

void BM_DwtHaar(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h * 2, 0);
    // Only the 8-bit source is counted, not the 16-bit output, so this can share a memcpy peer
    // with the cosine transforms.
    timed(s, kind, int64_t{w} * h, [&] { nrkDWTHaaru8(src.get(), w, h, 0, as<int16_t>(dst), 0); });
}

void BM_Dwt53(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h * 2), dst = buffer(size_t{w} * h * 2, 0);
    // The source itself is 16-bit here, so two bytes per pixel are counted, matching
    // BM_Dwt53Memcpy.
    timed(s, kind, int64_t{w} * h * 2, [&] { nrkDWT53Tabs16(as<int16_t>(src), w, h, 0, as<int16_t>(dst), 0); });
}

// memcpy of bytesPerPixel x W x H bytes.
void memcpyOf(benchmark::State& s, size_t bytesPerPixel)
{
    const size_t bytes = static_cast<size_t>(width(s) * height(s)) * bytesPerPixel;
    copyPeer(s, bytes);
}
void BM_FftMemcpy(benchmark::State& s) { memcpyOf(s, 1); }

void BM_Dwt53Memcpy(benchmark::State& s) { memcpyOf(s, 2); }

#if NORLAK_HAVE_OPENCV
// cv::dct or cv::idct of every 8x8 block of a float image.
void blocksOpenCV(benchmark::State& s, int flags)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    cv::Mat in, out(h, w, CV_32F);
    // Shifts pixels from 0..255 to -128..127 as floats. The inverse run takes these same values as
    // its coefficients. The conversion gives in its own storage, so the loop no longer reads src.
    cv::Mat(h, w, CV_8UC1, src.get()).convertTo(in, CV_32F, 1.0, -128.0);
    for (auto _ : s) {
        // Only whole blocks are visited, so a remainder of fewer than 8 rows or columns is
        // skipped: a height of 100 gives 12 block rows.
        for (int y = 0; y + 8 <= h; y += 8)
            for (int x = 0; x + 8 <= w; x += 8) {
                // A view into out, not a copy. It already has the size and type dct produces, so
                // the result is written straight into the image instead of a new allocation.
                cv::Mat block = out(cv::Rect(x, y, 8, 8));
                cv::dct(in(cv::Rect(x, y, 8, 8)), block, flags);
            }
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
void BM_DctOpenCV(benchmark::State& s) { blocksOpenCV(s, 0); }
void BM_IdctOpenCV(benchmark::State& s) { blocksOpenCV(s, cv::DCT_INVERSE); }

void BM_FftOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    cv::Mat in, out;
    cv::Mat(h, w, CV_8UC1, src.get()).convertTo(in, CV_32F);
    // An unmeasured first call allocates out; the calls in the loop find it with the right size
    // and type and reuse it. The complex flag asks for the full spectrum, two floats per pixel as
    // in BM_Fft, not OpenCV's packed half.
    cv::dft(in, out, cv::DFT_COMPLEX_OUTPUT);
    for (auto _ : s) {
        cv::dft(in, out, cv::DFT_COMPLEX_OUTPUT);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}

void BM_IfftOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    cv::Mat in, spectrum, out;
    cv::Mat(h, w, CV_8UC1, src.get()).convertTo(in, CV_32F);
    cv::dft(in, spectrum, cv::DFT_COMPLEX_OUTPUT);
    // DFT_SCALE divides by the number of pixels, 262,144 at 512x512, so the result returns to the
    // original pixel range. As in BM_FftOpenCV, this first call keeps the allocation of out
    // outside the loop.
    cv::dft(spectrum, out, cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
    for (auto _ : s) {
        cv::dft(spectrum, out, cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_Dct);
NRK_BENCH_KINDS(BM_Idct);
NRK_BENCH_KINDS(BM_DwtHaar);
NRK_BENCH_KINDS(BM_Dwt53);
// Registered by hand, one line per kind, so that fftSizes applies.
BENCHMARK_CAPTURE(BM_Fft, C, nrkbench::kC)->Apply(fftSizes);
BENCHMARK_CAPTURE(BM_Fft, NEON, nrkbench::kNeon)->Apply(fftSizes);
BENCHMARK_CAPTURE(BM_Ifft, C, nrkbench::kC)->Apply(fftSizes);
BENCHMARK_CAPTURE(BM_Ifft, NEON, nrkbench::kNeon)->Apply(fftSizes);
BENCHMARK(BM_Dwt53Memcpy)->Apply(nrkbench::sizes);
// One copy serves both directions, since each reports one byte per pixel at the same sizes.
NRK_BENCH_SHARED(BM_FftMemcpy, "Memcpy", fftSizes, "Fft", "Ifft");
// Dwt53 is absent here because it counts two bytes per pixel and has its own copy above.
NRK_BENCH_SHARED(nrkbench::planeCopyPeer, "Memcpy", nrkbench::sizes, "Dct", "Idct", "DwtHaar");
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_DctOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_IdctOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FftOpenCV)->Apply(fftSizes);
BENCHMARK(BM_IfftOpenCV)->Apply(fftSizes);
#endif
