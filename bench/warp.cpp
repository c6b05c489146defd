// Benchmarks of the warps and remaps: the bilinear perspective warp with a
// constant border, the bilinear clipped affine warp, the bilinear remap with
// a constant border and the table look-up. Each pair runs the C and NEON
// kinds against memcpy of the bytes the call writes and against OpenCV's
// warpPerspective, warpAffine, remap and LUT (one thread). The transforms
// turn the image by a few degrees about its centre (with a slight
// perspective), so that almost every sample is inside; bytes per second
// count the destination bytes.
#include "benchCommon.h"

#include <cmath>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

size_t pixels(const benchmark::State& s) { return static_cast<size_t>(width(s) * height(s)); }

template <class Call>
void timed(benchmark::State& s, Call call)
{
    for (auto _ : s) {
        call();
        benchmark::ClobberMemory();
    }
    finish(s, static_cast<int64_t>(pixels(s)));
}

void memcpyOf(benchmark::State& s)
{
    const size_t n = pixels(s);
    const Buffer src = noise(n), dst = buffer(n, 0);
    timed(s, [&] { std::memcpy(dst.get(), src.get(), n); });
}

// Destination to source: a turn of 4 degrees about the centre, with a
// perspective term that changes the scale by about 2% across the image.
struct Turn {
    float m[9];
    explicit Turn(const benchmark::State& s)
    {
        const float w = static_cast<float>(width(s)), h = static_cast<float>(height(s));
        const float c = std::cos(0.07f), sn = std::sin(0.07f), cx = w / 2, cy = h / 2;
        const float p = 0.02f / w;
        const float a[9] = {c, -sn, cx - c * cx + sn * cy, sn, c, cy - sn * cx - c * cy, p, 0, 1 - p * cx};
        std::memcpy(m, a, sizeof a);
    }
};

// ---- Perspective warp ---------------------------------------------------------

void BM_WarpPerspective(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(pixels(s)), dst = buffer(pixels(s), 0);
    Turn t(s);
    select(kind);
    timed(s, [&] {
        nrkWarpPerspectiveu8_v4(src.get(), w, h, w, dst.get(), w, h, w, t.m, NORLAK_INTERPOLATION_TYPE_BILINEAR,
                                NORLAK_BORDER_CONSTANT, 0);
    });
    select(kC);
}
void BM_WarpPerspectiveMemcpy(benchmark::State& s) { memcpyOf(s); }

// ---- Clipped affine warp ---------------------------------------------------------

void BM_AffineClipped(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(pixels(s)), dst = buffer(pixels(s), 0), border = buffer(8 * size_t{h}, 0);
    Turn t(s);
    select(kind);
    timed(s, [&] {
        nrkTransformAffineClippedu8_v3(src.get(), w, h, w, t.m, dst.get(), w, h, w, as<uint32_t>(border),
                                       NORLAK_INTERPOLATION_TYPE_BILINEAR, NORLAK_BORDER_UNDEFINED, 0);
    });
    select(kC);
}
void BM_AffineClippedMemcpy(benchmark::State& s) { memcpyOf(s); }

// ---- Remap -------------------------------------------------------------------------

// The turn as float maps.
struct TurnMaps {
    std::vector<float> x, y;
    explicit TurnMaps(const benchmark::State& s) : x(pixels(s)), y(pixels(s))
    {
        const Turn t(s);
        const int64_t w = width(s), h = height(s);
        for (int64_t r = 0; r < h; ++r)
            for (int64_t c = 0; c < w; ++c) {
                const float W = t.m[6] * c + t.m[7] * r + t.m[8];
                x[r * w + c] = (t.m[0] * c + t.m[1] * r + t.m[2]) / W;
                y[r * w + c] = (t.m[3] * c + t.m[4] * r + t.m[5]) / W;
            }
    }
};

void BM_Remap(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(pixels(s)), dst = buffer(pixels(s), 0);
    const TurnMaps maps(s);
    select(kind);
    timed(s, [&] {
        nrkRemapu8_v2(src.get(), w, h, w, dst.get(), w, h, w, maps.x.data(), maps.y.data(), 4 * w,
                      NORLAK_INTERPOLATION_TYPE_BILINEAR, NORLAK_BORDER_CONSTANT, 0);
    });
    select(kC);
}
void BM_RemapMemcpy(benchmark::State& s) { memcpyOf(s); }

// ---- Table look-up -------------------------------------------------------------------

void BM_TableLookup(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = noise(pixels(s)), dst = buffer(pixels(s), 0), lut = noise(256, 3);
    select(kind);
    timed(s, [&] { nrkTableLookupu8(src.get(), w, h, w, lut.get(), dst.get(), w); });
    select(kC);
}
void BM_TableLookupMemcpy(benchmark::State& s) { memcpyOf(s); }

#if NORLAK_HAVE_OPENCV

struct CvImages {
    Buffer srcBytes, dstBytes;
    cv::Mat src, dst;
    explicit CvImages(const benchmark::State& s)
        : srcBytes(noise(pixels(s))), dstBytes(buffer(pixels(s), 0)),
          src(static_cast<int>(height(s)), static_cast<int>(width(s)), CV_8U, srcBytes.get()),
          dst(static_cast<int>(height(s)), static_cast<int>(width(s)), CV_8U, dstBytes.get())
    {
        cv::setNumThreads(1);
    }
};

// One warp of the turn, M its 3x3 (perspective) or 2x3 (affine) part.
template <class Warp>
void cvWarpOf(benchmark::State& s, int rows, Warp warp)
{
    CvImages im(s);
    Turn t(s);
    const cv::Mat M(rows, 3, CV_32F, t.m);
    timed(s, [&] { warp(im, M); });
}

void BM_WarpPerspectiveOpenCV(benchmark::State& s)
{
    cvWarpOf(s, 3, [](CvImages& im, const cv::Mat& M) {
        cv::warpPerspective(im.src, im.dst, M, im.dst.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_CONSTANT, cv::Scalar(0));
    });
}

void BM_AffineClippedOpenCV(benchmark::State& s)
{
    cvWarpOf(s, 2, [](CvImages& im, const cv::Mat& M) {
        cv::warpAffine(im.src, im.dst, M, im.dst.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                       cv::Scalar(0));
    });
}

void BM_RemapOpenCV(benchmark::State& s)
{
    CvImages im(s);
    TurnMaps maps(s);
    const cv::Mat mx(im.dst.size(), CV_32F, maps.x.data()), my(im.dst.size(), CV_32F, maps.y.data());
    timed(s, [&] { cv::remap(im.src, im.dst, mx, my, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0)); });
}

void BM_TableLookupOpenCV(benchmark::State& s)
{
    CvImages im(s);
    const Buffer lut = noise(256, 3);
    const cv::Mat table(1, 256, CV_8U, lut.get());
    timed(s, [&] { cv::LUT(im.src, table, im.dst); });
}

#endif

} // namespace

NRK_BENCH_KINDS(BM_WarpPerspective);
BENCHMARK(BM_WarpPerspectiveMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_AffineClipped);
BENCHMARK(BM_AffineClippedMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_Remap);
BENCHMARK(BM_RemapMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_TableLookup);
BENCHMARK(BM_TableLookupMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_WarpPerspectiveOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_AffineClippedOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_RemapOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_TableLookupOpenCV)->Apply(nrkbench::sizes);
#endif
