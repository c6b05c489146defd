// Resizing of 8-bit images, C and NEON, from W x H sources: the general
// resize (bilinear to 2/3, area to 1/2), halving, and the fixed-point
// bilinear and nearest-neighbour down-scalers to 2/3; against memcpy of the
// source bytes (BM_PlaneMemcpy, bench/transpose.cpp), OpenCV (cv::resize,
// single-threaded) and libyuv (ScalePlane). Bytes per second count the
// source once.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if NORLAK_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using namespace nrkbench;

// Destination size for a ratio num/den.
inline uint32_t scaled(int64_t v, int num, int den) { return static_cast<uint32_t>(v * num / den); }

// One resize from a packed W x H source into a packed destination of
// W*num/den x H*num/den.
template <class Op>
void run(benchmark::State& s, Kind kind, int num, int den, Op op)
{
    // The shared body of the library and libyuv benchmarks. Buffers are made before the loop and
    // op is a template parameter, so only the resize itself is timed, without an indirect call
    // through a wrapper.
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // The product is formed in 64 bits and the division truncates: 640x480 at 2/3 gives 426x320.
    // Destination sizes thus never exceed the exact ratio.
    const uint32_t dw = scaled(w, num, den), dh = scaled(h, num, den);
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{dw} * dh, 0);
    select(kind);
    for (auto _ : s) {
        op(src.get(), w, h, dst.get(), dw, dh);
        benchmark::ClobberMemory();
    }
    select(kC);
    // Only source bytes are counted, so the 2/3 and 1/2 benchmarks report rates on the same basis
    // although their outputs differ in size.
    finish(s, int64_t{w} * h);
}

void BM_ScaleBilinearTwoThirds(benchmark::State& s, Kind kind)
{
    run(s, kind, 2, 3, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t dw, uint32_t dh) {
        // Both images are packed, so each width is passed again as its stride: w for the source
        // and dw for the destination.
        nrkScaleu8_v2(a, w, h, w, d, dw, dh, dw, NORLAK_INTERPOLATION_TYPE_BILINEAR, NORLAK_BORDER_REPLICATE, 0);
    });
}
void BM_ScaleAreaHalf(benchmark::State& s, Kind kind)
{
    run(s, kind, 1, 2, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t dw, uint32_t dh) {
        nrkScaleu8_v2(a, w, h, w, d, dw, dh, dw, NORLAK_INTERPOLATION_TYPE_AREA, NORLAK_BORDER_UNDEFINED, 0);
    });
}
void BM_ScaleDownBy2(benchmark::State& s, Kind kind)
{
    // The halving call takes neither strides nor a destination size. The last two parameters stay
    // unnamed but must be there, because run passes six arguments to every op.
    run(s, kind, 1, 2, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t, uint32_t) {
        nrkScaleDownBy2u8(a, w, h, d);
    });
}
void BM_ScaleDownBLTwoThirds(benchmark::State& s, Kind kind)
{
    run(s, kind, 2, 3, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t dw, uint32_t dh) {
        nrkScaleDownBLu8(a, w, h, w, d, dw, dh, dw);
    });
}
void BM_ScaleDownNNTwoThirds(benchmark::State& s, Kind kind)
{
    run(s, kind, 2, 3, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t dw, uint32_t dh) {
        nrkScaleDownNNu8(a, w, h, w, d, dw, dh, dw);
    });
}

#if NORLAK_HAVE_OPENCV
void runOpenCV(benchmark::State& s, int num, int den, int interpolation)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    // Multiplies before dividing and truncates, as scaled does, so OpenCV produces the same
    // destination size as the library: 426x320 from 640x480 at 2/3.
    const cv::Size size(w * num / den, h * num / den);
    cv::Mat out;
    cv::resize(in, out, size, 0, 0, interpolation); // allocates once, outside the loop
    for (auto _ : s) {
        cv::resize(in, out, size, 0, 0, interpolation);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
void BM_ScaleTwoThirdsOpenCVLinear(benchmark::State& s) { runOpenCV(s, 2, 3, cv::INTER_LINEAR); }
void BM_ScaleTwoThirdsOpenCVNearest(benchmark::State& s) { runOpenCV(s, 2, 3, cv::INTER_NEAREST); }
void BM_ScaleHalfOpenCVArea(benchmark::State& s) { runOpenCV(s, 1, 2, cv::INTER_AREA); }
#endif

#if NORLAK_HAVE_LIBYUV
// Reuses run, so libyuv gets the same source, destination size and byte count as the library
// calls. The kind is fixed at kC since it has no bearing on libyuv, which chooses its own row
// functions from the CPU's features.
void runLibyuv(benchmark::State& s, int num, int den, libyuv::FilterMode filter)
{
    run(s, kC, num, den, [filter](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t dw, uint32_t dh) {
        // Each plane is given as pointer, stride, width and height. The repeated int(w) and
        // int(dw) are therefore a stride followed by a width, equal because the planes are packed.
        libyuv::ScalePlane(a, int(w), int(w), int(h), d, int(dw), int(dw), int(dh), filter);
    });
}
void BM_ScaleTwoThirdsLibyuvBilinear(benchmark::State& s) { runLibyuv(s, 2, 3, libyuv::kFilterBilinear); }
void BM_ScaleTwoThirdsLibyuvNone(benchmark::State& s) { runLibyuv(s, 2, 3, libyuv::kFilterNone); }
void BM_ScaleHalfLibyuvBox(benchmark::State& s) { runLibyuv(s, 1, 2, libyuv::kFilterBox); }
#endif

} // namespace

NRK_BENCH_KINDS(BM_ScaleBilinearTwoThirds);
NRK_BENCH_KINDS(BM_ScaleAreaHalf);
NRK_BENCH_KINDS(BM_ScaleDownBy2);
NRK_BENCH_KINDS(BM_ScaleDownBLTwoThirds);
NRK_BENCH_KINDS(BM_ScaleDownNNTwoThirds);
// One plain copy serves as the baseline for all five scalers, because each of them starts from the
// same W x H source bytes whatever its ratio or filter.
NRK_BENCH_SHARED(nrkbench::planeCopyPeer, "Memcpy", nrkbench::sizes, "ScaleBilinearTwoThirds", "ScaleAreaHalf",
                 "ScaleDownBy2", "ScaleDownBLTwoThirds", "ScaleDownNNTwoThirds");
// Each peer computes what the general resize and the fixed-point scaler of
// the same filter compute.
#if NORLAK_HAVE_OPENCV
NRK_BENCH_SHARED(BM_ScaleTwoThirdsOpenCVLinear, "OpenCVLinear", nrkbench::sizes, "ScaleBilinearTwoThirds",
                 "ScaleDownBLTwoThirds");
// Paired with the fixed-point scaler alone, since the general resize is not benchmarked with
// nearest neighbour here.
NRK_BENCH_SHARED(BM_ScaleTwoThirdsOpenCVNearest, "OpenCVNearest", nrkbench::sizes, "ScaleDownNNTwoThirds");
NRK_BENCH_SHARED(BM_ScaleHalfOpenCVArea, "OpenCVArea", nrkbench::sizes, "ScaleAreaHalf", "ScaleDownBy2");
#endif
#if NORLAK_HAVE_LIBYUV
NRK_BENCH_SHARED(BM_ScaleTwoThirdsLibyuvBilinear, "LibyuvBilinear", nrkbench::sizes, "ScaleBilinearTwoThirds",
                 "ScaleDownBLTwoThirds");
NRK_BENCH_SHARED(BM_ScaleTwoThirdsLibyuvNone, "LibyuvNone", nrkbench::sizes, "ScaleDownNNTwoThirds");
// The box filter at 1/2 stands beside both halving benchmarks, the general area resize and the
// dedicated one, just as the OpenCV area peer does.
NRK_BENCH_SHARED(BM_ScaleHalfLibyuvBox, "LibyuvBox", nrkbench::sizes, "ScaleAreaHalf", "ScaleDownBy2");
#endif
