// Benchmarks of the sample program's two operations, the two-channel split
// (nrkDeinterleaveu8) and the YCbCr 4:2:2 to 4:2:0 pseudo-planar conversion,
// on 3840x2160 and 640x480, with the C kernels and with the NEON kernels,
// against memcpy of the same bytes and, where installed, OpenCV and libyuv.
// Bytes per second count the source bytes of the split (2 per pixel) and
// the bytes the conversion writes (1.5 per pixel); every peer of a pair
// moves the same bytes.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif
#if NORLAK_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using namespace nrkbench;

// ---- Split of byte pairs into two planes ------------------------------------

void BM_Deinterleave(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = buffer(2 * size_t{w} * h, 0x88), d0 = buffer(size_t{w} * h, 0), d1 = buffer(size_t{w} * h, 0);
    select(kind);
    for (auto _ : s) {
        nrkDeinterleaveu8(src.get(), w, h, 2 * w, d0.get(), w, d1.get(), w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, 2 * int64_t{w} * h);
}

void BM_DeinterleaveMemcpy(benchmark::State& s)
{
    const size_t bytes = 2 * static_cast<size_t>(width(s) * height(s));
    copyPeer(s, bytes);
}

#if NORLAK_HAVE_OPENCV
// On one thread, like the library (cv::split spreads large images over all
// cores otherwise).
void BM_DeinterleaveOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const cv::Mat src(h, w, CV_8UC2, cv::Scalar(0xFF, 0x88));
    cv::Mat planes[2] = {cv::Mat(h, w, CV_8UC1), cv::Mat(h, w, CV_8UC1)};
    for (auto _ : s) {
        cv::split(src, planes);
        benchmark::ClobberMemory();
    }
    finish(s, 2 * int64_t{w} * h);
}
#endif

#if NORLAK_HAVE_LIBYUV
void BM_DeinterleaveLibyuv(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = buffer(2 * size_t(w) * h, 0x88), d0 = buffer(size_t(w) * h, 0), d1 = buffer(size_t(w) * h, 0);
    for (auto _ : s) {
        libyuv::SplitUVPlane(src.get(), 2 * w, d0.get(), w, d1.get(), w, w, h);
        benchmark::ClobberMemory();
    }
    finish(s, 2 * int64_t{w} * h);
}
#endif

// ---- YCbCr 4:2:2 to 4:2:0 pseudo-planar ---------------------------------------

void BM_422To420(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const size_t plane = size_t{w} * h;
    const Buffer y = buffer(plane, 1), c = buffer(plane, 2), oy = buffer(plane, 0), oc = buffer(plane / 2, 0);
    select(kind);
    for (auto _ : s) {
        nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8(y.get(), c.get(), w, h, w, w, oy.get(), oc.get(), w, w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, static_cast<int64_t>(plane + plane / 2));
}

void BM_422To420Memcpy(benchmark::State& s)
{
    const size_t bytes = static_cast<size_t>(width(s) * height(s)) * 3 / 2;
    copyPeer(s, bytes);
}

#if NORLAK_HAVE_LIBYUV
// libyuv has no NV16-to-NV12 function; the same work with its primitives is
// one luma plane copy and a copy of the even chroma rows (doubled stride).
void BM_422To420LibyuvCopyPlanes(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const size_t plane = size_t(w) * h;
    const Buffer y = buffer(plane, 1), c = buffer(plane, 2), oy = buffer(plane, 0), oc = buffer(plane / 2, 0);
    for (auto _ : s) {
        libyuv::CopyPlane(y.get(), w, oy.get(), w, w, h);
        libyuv::CopyPlane(c.get(), 2 * w, oc.get(), w, w, h / 2);
        benchmark::ClobberMemory();
    }
    finish(s, static_cast<int64_t>(plane + plane / 2));
}

// Its planar 4:2:2 to 4:2:0 conversion, for scale: it also filters the
// chroma vertically, so it does more work than a row selection.
void BM_422To420LibyuvI422ToI420(benchmark::State& s)
{
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const size_t plane = size_t(w) * h;
    const Buffer y = buffer(plane, 1), u = buffer(plane / 2, 2), v = buffer(plane / 2, 3);
    const Buffer oy = buffer(plane, 0), ou = buffer(plane / 4, 0), ov = buffer(plane / 4, 0);
    for (auto _ : s) {
        libyuv::I422ToI420(y.get(), w, u.get(), w / 2, v.get(), w / 2, oy.get(), w, ou.get(), w / 2, ov.get(), w / 2,
                           w, h);
        benchmark::ClobberMemory();
    }
    finish(s, static_cast<int64_t>(plane + plane / 2));
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_Deinterleave);
BENCHMARK(BM_DeinterleaveMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_DeinterleaveOpenCV)->Apply(nrkbench::sizes);
#endif
#if NORLAK_HAVE_LIBYUV
BENCHMARK(BM_DeinterleaveLibyuv)->Apply(nrkbench::sizes);
#endif

NRK_BENCH_KINDS(BM_422To420);
BENCHMARK(BM_422To420Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_LIBYUV
BENCHMARK(BM_422To420LibyuvCopyPlanes)->Apply(nrkbench::sizes);
BENCHMARK(BM_422To420LibyuvI422ToI420)->Apply(nrkbench::sizes);
#endif

NRK_BENCH_MAIN();
