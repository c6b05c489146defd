// Transposes, flips and quarter turns of 8-bit images, C and NEON, against
// memcpy of the same bytes, OpenCV (transpose, flip, rotate) and libyuv
// (MirrorPlane, CopyPlane with a negative height for the vertical flip,
// RotatePlane90). Bytes per second count the image once.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif
#if NORLAK_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using namespace nrkbench;

// One 8-bit image op over a packed source and a packed destination (the
// destination's row length is given: H for turns, W otherwise).
template <class Op>
void run(benchmark::State& s, Kind kind, bool turned, Op op)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(size_t{w} * h), dst = buffer(size_t{w} * h, 0);
    select(kind);
    for (auto _ : s) {
        op(src.get(), w, h, dst.get(), turned ? h : w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}

void BM_Transpose(benchmark::State& s, Kind kind)
{
    run(s, kind, true, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        nrkTransposeu8(a, w, h, w, d, ds);
    });
}
void BM_FlipHoriz(benchmark::State& s, Kind kind)
{
    run(s, kind, false, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        nrkFlipu8(a, w, h, w, d, ds, NORLAK_FLIP_HORIZ);
    });
}
void BM_FlipVert(benchmark::State& s, Kind kind)
{
    run(s, kind, false, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        nrkFlipu8(a, w, h, w, d, ds, NORLAK_FLIP_VERT);
    });
}
void BM_Rotate90(benchmark::State& s, Kind kind)
{
    run(s, kind, true, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        nrkRotateImageu8(a, w, h, w, d, ds, NORLAK_ROTATE_90);
    });
}

// memcpy of W x H bytes: the peer of every 8-bit image pair of the family
// (also of bench/bitwise.cpp).
void BM_PlaneMemcpy(benchmark::State& s)
{
    const size_t bytes = static_cast<size_t>(width(s) * height(s));
    copyPeer(s, bytes);
}

#if NORLAK_HAVE_OPENCV
template <class Op>
void runOpenCV(benchmark::State& s, Op op)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(w) * h);
    const cv::Mat in(h, w, CV_8UC1, src.get());
    cv::Mat out;
    op(in, out); // allocates once, outside the loop
    for (auto _ : s) {
        op(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
void BM_TransposeOpenCV(benchmark::State& s) { runOpenCV(s, [](const cv::Mat& a, cv::Mat& b) { cv::transpose(a, b); }); }
void BM_FlipHorizOpenCV(benchmark::State& s) { runOpenCV(s, [](const cv::Mat& a, cv::Mat& b) { cv::flip(a, b, 1); }); }
void BM_FlipVertOpenCV(benchmark::State& s) { runOpenCV(s, [](const cv::Mat& a, cv::Mat& b) { cv::flip(a, b, 0); }); }
void BM_Rotate90OpenCV(benchmark::State& s)
{
    runOpenCV(s, [](const cv::Mat& a, cv::Mat& b) { cv::rotate(a, b, cv::ROTATE_90_CLOCKWISE); });
}
#endif

#if NORLAK_HAVE_LIBYUV
void BM_FlipHorizLibyuv(benchmark::State& s)
{
    run(s, kC, false, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        libyuv::MirrorPlane(a, int(w), d, int(ds), int(w), int(h));
    });
}
void BM_FlipVertLibyuv(benchmark::State& s)
{
    run(s, kC, false, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        libyuv::CopyPlane(a, int(w), d, int(ds), int(w), -int(h));
    });
}
void BM_Rotate90Libyuv(benchmark::State& s)
{
    run(s, kC, true, [](const uint8_t* a, uint32_t w, uint32_t h, uint8_t* d, uint32_t ds) {
        libyuv::RotatePlane90(a, int(w), d, int(ds), int(w), int(h));
    });
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_Transpose);
NRK_BENCH_KINDS(BM_FlipHoriz);
NRK_BENCH_KINDS(BM_FlipVert);
NRK_BENCH_KINDS(BM_Rotate90);
NRK_BENCH_SHARED(BM_PlaneMemcpy, "Memcpy", nrkbench::sizes, "Transpose", "FlipHoriz", "FlipVert", "Rotate90");
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_TransposeOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FlipHorizOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FlipVertOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_Rotate90OpenCV)->Apply(nrkbench::sizes);
#endif
#if NORLAK_HAVE_LIBYUV
BENCHMARK(BM_FlipHorizLibyuv)->Apply(nrkbench::sizes);
BENCHMARK(BM_FlipVertLibyuv)->Apply(nrkbench::sizes);
BENCHMARK(BM_Rotate90Libyuv)->Apply(nrkbench::sizes);
#endif
