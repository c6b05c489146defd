// Polyphase up-scaling and M/N box down-scaling, C and NEON.
//   BM_ScaleUpPoly:           W/2 x H/2 -> W x H (1920x1080 -> 3840x2160,
//                             320x240 -> 640x480); peers cv::resize
//                             (INTER_CUBIC, single-threaded) and
//                             libyuv::ScalePlane (kFilterBilinear).
//   BM_ScaleUpPolyInterleave: the CbCr plane of the same sizes, W/4 x H/4
//                             -> W/2 x H/2 two-byte pixels; peer
//                             libyuv::UVScale (kFilterBilinear).
//   BM_ScaleDownMN:           W x H -> 3W/5 x 3H/5 (3840x2160 -> 2304x1296,
//                             640x480 -> 384x288); peers cv::resize
//                             (INTER_AREA) and libyuv::ScalePlane (kFilterBox).
// The memcpy peers copy the destination bytes (up-scaling) or the source
// bytes (down-scaling); bytes per second count those same bytes.
#include "benchCommon.h"

#include <algorithm>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#if NORLAK_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using namespace nrkbench;

// Sizes of one pair at the benchmark's W x H: source and destination in
// pixels of `channels` bytes, and the bytes counted.
struct Shape {
    uint32_t sw, sh, dw, dh, channels;
    size_t srcBytes() const { return size_t{sw} * sh * channels; }
    size_t dstBytes() const { return size_t{dw} * dh * channels; }
};
Shape upPlanar(const benchmark::State& s)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    return {w / 2, h / 2, w, h, 1};
}
Shape upChroma(const benchmark::State& s)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    return {w / 4, h / 4, w / 2, h / 2, 2};
}
Shape downFiveToThree(const benchmark::State& s)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    return {w, h, w * 3 / 5, h * 3 / 5, 1};
}

// op(src, dst, shape) on packed buffers; counts the larger side's bytes.
template <class Op>
void run(benchmark::State& s, Kind kind, const Shape& sh, Op op)
{
    const Buffer src = noise(sh.srcBytes()), dst = buffer(sh.dstBytes(), 0);
    select(kind);
    for (auto _ : s) {
        op(src.get(), dst.get(), sh);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, static_cast<int64_t>(std::max(sh.srcBytes(), sh.dstBytes())));
}

void BM_ScaleUpPoly(benchmark::State& s, Kind kind)
{
    run(s, kind, upPlanar(s), [](const uint8_t* a, uint8_t* d, const Shape& z) {
        nrkScaleUpPolyu8(a, z.sw, z.sh, 0, d, z.dw, z.dh, 0);
    });
}
void BM_ScaleUpPolyInterleave(benchmark::State& s, Kind kind)
{
    run(s, kind, upChroma(s), [](const uint8_t* a, uint8_t* d, const Shape& z) {
        nrkScaleUpPolyInterleaveu8(a, z.sw, z.sh, 0, d, z.dw, z.dh, 0);
    });
}
void BM_ScaleDownMN(benchmark::State& s, Kind kind)
{
    run(s, kind, downFiveToThree(s), [](const uint8_t* a, uint8_t* d, const Shape& z) {
        nrkScaleDownMNu8(a, z.sw, z.sh, 0, d, z.dw, z.dh, 0);
    });
}

void BM_ScaleUpPolyMemcpy(benchmark::State& s) { copyPeer(s, upPlanar(s).dstBytes()); }
void BM_ScaleUpPolyInterleaveMemcpy(benchmark::State& s) { copyPeer(s, upChroma(s).dstBytes()); }
void BM_ScaleDownMNMemcpy(benchmark::State& s) { copyPeer(s, downFiveToThree(s).srcBytes()); }

#if NORLAK_HAVE_OPENCV
void runOpenCV(benchmark::State& s, const Shape& z, int interpolation)
{
    cv::setNumThreads(1);
    const Buffer src = noise(z.srcBytes());
    const cv::Mat in(int(z.sh), int(z.sw), CV_8UC1, src.get());
    cv::Mat out;
    cv::resize(in, out, cv::Size(int(z.dw), int(z.dh)), 0, 0, interpolation); // allocates once
    for (auto _ : s) {
        cv::resize(in, out, cv::Size(int(z.dw), int(z.dh)), 0, 0, interpolation);
        benchmark::ClobberMemory();
    }
    finish(s, static_cast<int64_t>(std::max(z.srcBytes(), z.dstBytes())));
}
void BM_ScaleUpPolyOpenCVCubic(benchmark::State& s) { runOpenCV(s, upPlanar(s), cv::INTER_CUBIC); }
void BM_ScaleDownMNOpenCVArea(benchmark::State& s) { runOpenCV(s, downFiveToThree(s), cv::INTER_AREA); }
#endif

#if NORLAK_HAVE_LIBYUV
void runPlaneLibyuv(benchmark::State& s, const Shape& shape, libyuv::FilterMode filter)
{
    run(s, kC, shape, [filter](const uint8_t* a, uint8_t* d, const Shape& z) {
        libyuv::ScalePlane(a, int(z.sw), int(z.sw), int(z.sh), d, int(z.dw), int(z.dw), int(z.dh), filter);
    });
}
void BM_ScaleUpPolyLibyuvBilinear(benchmark::State& s) { runPlaneLibyuv(s, upPlanar(s), libyuv::kFilterBilinear); }
void BM_ScaleDownMNLibyuvBox(benchmark::State& s) { runPlaneLibyuv(s, downFiveToThree(s), libyuv::kFilterBox); }
void BM_ScaleUpPolyInterleaveLibyuvUVScale(benchmark::State& s)
{
    run(s, kC, upChroma(s), [](const uint8_t* a, uint8_t* d, const Shape& z) {
        libyuv::UVScale(a, int(2 * z.sw), int(z.sw), int(z.sh), d, int(2 * z.dw), int(z.dw), int(z.dh),
                        libyuv::kFilterBilinear);
    });
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_ScaleUpPoly);
NRK_BENCH_KINDS(BM_ScaleUpPolyInterleave);
NRK_BENCH_KINDS(BM_ScaleDownMN);
BENCHMARK(BM_ScaleUpPolyMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleUpPolyInterleaveMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleDownMNMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_ScaleUpPolyOpenCVCubic)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleDownMNOpenCVArea)->Apply(nrkbench::sizes);
#endif
#if NORLAK_HAVE_LIBYUV
BENCHMARK(BM_ScaleUpPolyLibyuvBilinear)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleUpPolyInterleaveLibyuvUVScale)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleDownMNLibyuvBox)->Apply(nrkbench::sizes);
#endif
