// Benchmarks of the colour conversions: NV12 to RGB888, NV21 to RGBA, RGB888
// to YCbCr 4:2:0 planar, RGB565 to RGB888 and RGBA8888, RGB888 to gray. Each
// pair runs the C and NEON kinds against memcpy of the bytes the conversion
// writes, libyuv's conversion of the same shape and OpenCV's cvtColor (one
// thread). Bytes per second count the bytes written. The peers' matrices
// differ in detail (limited or full range, channel order); the work per pixel
// is the same.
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

// Runs conversion(w, h) in the timed loop; the buffers are the caller's,
// made before.
template <class Conversion>
void timed(benchmark::State& s, int64_t bytesOut, Conversion conversion)
{
    // The kind is not chosen here: a library benchmark calls select() before timed() and goes back
    // to kC after it, which keeps the switch outside the measured loop.
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    for (auto _ : s) {
        conversion(w, h);
        benchmark::ClobberMemory();
    }
    finish(s, bytesOut);
}

void memcpyOf(benchmark::State& s, size_t bytesPerPixel)
{
    // Takes whole bytes per pixel, so the 1.5 bytes per pixel of a 4:2:0 output need their own
    // copy, in BM_Rgb888ToI420Memcpy.
    const size_t bytes = bytesPerPixel * static_cast<size_t>(width(s) * height(s));
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    timed(s, static_cast<int64_t>(bytes), [&](int, int) { std::memcpy(dst.get(), src.get(), bytes); });
}

size_t pixels(const benchmark::State& s) { return static_cast<size_t>(width(s) * height(s)); }

#if NORLAK_HAVE_OPENCV
// cv::cvtColor on one thread, from a noise image of h * inHalves / 2 rows of
// w inType elements to one of h * outHalves / 2 rows of outType.
void cvtColorOf(benchmark::State& s, int inHalves, int inType, int outHalves, int outType, int code,
                int64_t bytesOut)
{
    // Heights are given in halves of h because OpenCV stores a 4:2:0 image as one single-channel
    // Mat of h * 3 / 2 rows. With 640x480 and inHalves = 3 the input has 720 rows of 640 bytes:
    // 480 of luma and 240 rows' worth of chroma. h has to be even for this to be exact.
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = noise(size_t(h) * inHalves / 2 * w * CV_ELEM_SIZE(inType), 9);
    // Wraps src without a copy, so src has to live until the loop ends.
    const cv::Mat in(h * inHalves / 2, w, inType, src.get());
    // Made with the final size and type, so cvtColor finds a fitting destination and does not
    // allocate inside the loop. bytesOut comes from the caller and has to agree with this shape.
    cv::Mat out(h * outHalves / 2, w, outType);
    timed(s, bytesOut, [&](int, int) { cv::cvtColor(in, out, code); });
}
#endif

// ---- NV12 to RGB888 --------------------------------------------------------------

void BM_Nv12ToRgb888(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    // One chroma pair serves 2x2 pixels, so the interleaved plane has h / 2 rows of w bytes, n / 2
    // in total, and shares the luma stride w. At 640x480 that is 307200 bytes of luma, 153600 of
    // chroma and 921600 of output.
    const Buffer y = noise(n, 1), c = noise(n / 2, 2), out = buffer(3 * n, 0);
    select(kind);
    timed(s, 3 * static_cast<int64_t>(n), [&](int w, int h) {
        nrkColorYCbCr420PseudoPlanarToRGB888u8(y.get(), c.get(), w, h, w, w, out.get(), 3 * w);
    });
    select(kC);
}
void BM_Nv12ToRgb888Memcpy(benchmark::State& s) { memcpyOf(s, 3); }
#if NORLAK_HAVE_LIBYUV
void BM_Nv12ToRgb888Libyuv(benchmark::State& s)
{
    const size_t n = pixels(s);
    // Same seeds and sizes as in BM_Nv12ToRgb888, so both convert identical planes.
    const Buffer y = noise(n, 1), c = noise(n / 2, 2), out = buffer(3 * n, 0);
    timed(s, 3 * static_cast<int64_t>(n), [&](int w, int h) {
        libyuv::NV12ToRGB24(y.get(), w, c.get(), w, out.get(), 3 * w, w, h);
    });
}
#endif
#if NORLAK_HAVE_OPENCV
void BM_Nv12ToRgb888OpenCV(benchmark::State& s) { cvtColorOf(s, 3, CV_8UC1, 2, CV_8UC3, cv::COLOR_YUV2RGB_NV12, 3 * int64_t(pixels(s))); }
#endif

// ---- NV21 to RGBA (limited range) --------------------------------------------------

void BM_Nv21ToRgba(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    // Luma and chroma lie in one buffer, the chroma directly after the n luma bytes. The library
    // call takes no strides, so the rows have to be packed.
    const Buffer src = noise(n * 3 / 2, 4), out = buffer(4 * n, 0);
    select(kind);
    timed(s, 4 * static_cast<int64_t>(n),
          [&](int w, int h) { nrkColorYUV420toRGB8888u8(src.get(), w, h, as<uint32_t>(out)); });
    select(kC);
}
void BM_Nv21ToRgbaMemcpy(benchmark::State& s) { memcpyOf(s, 4); }
#if NORLAK_HAVE_LIBYUV
void BM_Nv21ToRgbaLibyuv(benchmark::State& s)
{
    const size_t n = pixels(s);
    const Buffer src = noise(n * 3 / 2, 4), out = buffer(4 * n, 0);
    timed(s, 4 * static_cast<int64_t>(n), [&](int w, int h) {
        // libyuv takes the two planes separately: src + n is where the chroma begins, with rows of
        // w bytes.
        libyuv::NV21ToARGB(src.get(), w, src.get() + n, w, out.get(), 4 * w, w, h);
    });
}
#endif
#if NORLAK_HAVE_OPENCV
// Three halves of one-byte rows in, two halves of four-byte pixels out, which is the 4 * n bytes
// passed as the count.
void BM_Nv21ToRgbaOpenCV(benchmark::State& s) { cvtColorOf(s, 3, CV_8UC1, 2, CV_8UC4, cv::COLOR_YUV2RGBA_NV21, 4 * int64_t(pixels(s))); }
#endif

// ---- RGB888 to YCbCr 4:2:0 planar ----------------------------------------------------

void BM_Rgb888ToI420(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    // Each chroma plane is w / 2 by h / 2, a quarter of the pixels. At 640x480 the output is
    // 307200 + 76800 + 76800 = 460800 bytes, the n * 3 / 2 reported below.
    const Buffer src = noise(3 * n, 5), y = buffer(n, 0), u = buffer(n / 4, 0), v = buffer(n / 4, 0);
    select(kind);
    timed(s, static_cast<int64_t>(n * 3 / 2), [&](int w, int h) {
        nrkColorRGB888ToYCbCr420Planaru8(src.get(), w, h, 3 * w, y.get(), u.get(), v.get(), w, w / 2, w / 2);
    });
    select(kC);
}
void BM_Rgb888ToI420Memcpy(benchmark::State& s)
{
    // The three planes are copied as one block of the same total size.
    const size_t bytes = pixels(s) * 3 / 2;
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    timed(s, static_cast<int64_t>(bytes), [&](int, int) { std::memcpy(dst.get(), src.get(), bytes); });
}
#if NORLAK_HAVE_LIBYUV
void BM_Rgb888ToI420Libyuv(benchmark::State& s)
{
    const size_t n = pixels(s);
    const Buffer src = noise(3 * n, 5), y = buffer(n, 0), u = buffer(n / 4, 0), v = buffer(n / 4, 0);
    timed(s, static_cast<int64_t>(n * 3 / 2), [&](int w, int h) {
        libyuv::RGB24ToI420(src.get(), 3 * w, y.get(), w, u.get(), w / 2, v.get(), w / 2, w, h);
    });
}
#endif
#if NORLAK_HAVE_OPENCV
// The reverse shape of the NV12 peer: h rows of three-byte pixels in, h * 3 / 2 single-byte rows
// out, holding Y, U and V one after the other.
void BM_Rgb888ToI420OpenCV(benchmark::State& s) { cvtColorOf(s, 2, CV_8UC3, 3, CV_8UC1, cv::COLOR_RGB2YUV_I420, int64_t(pixels(s) * 3 / 2)); }
#endif

// ---- RGB565 to RGB888 and to RGBA8888 --------------------------------------------------

void BM_Rgb565ToRgb888(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    // Two bytes per pixel, hence the source stride 2 * w. Every 16-bit pattern is a valid 565
    // pixel, so noise serves as input.
    const Buffer src = noise(2 * n, 6), out = buffer(3 * n, 0);
    select(kind);
    timed(s, 3 * static_cast<int64_t>(n),
          [&](int w, int h) { nrkColorRGB565ToRGB888u8(src.get(), w, h, 2 * w, out.get(), 3 * w); });
    select(kC);
}
void BM_Rgb565ToRgb888Memcpy(benchmark::State& s) { memcpyOf(s, 3); }
#if NORLAK_HAVE_OPENCV
// OpenCV represents a 565 pixel as two 8-bit channels, so CV_8UC2 describes the packed input.
void BM_Rgb565ToRgb888OpenCV(benchmark::State& s) { cvtColorOf(s, 2, CV_8UC2, 2, CV_8UC3, cv::COLOR_BGR5652BGR, 3 * int64_t(pixels(s))); }
#endif

void BM_Rgb565ToRgba(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    // Same input layout as for RGB888, but four bytes are written per pixel, so the byte rates of
    // the two benchmarks are not directly comparable per pixel.
    const Buffer src = noise(2 * n, 7), out = buffer(4 * n, 0);
    select(kind);
    timed(s, 4 * static_cast<int64_t>(n),
          [&](int w, int h) { nrkColorRGB565ToRGBA8888u8(src.get(), w, h, 2 * w, out.get(), 4 * w); });
    select(kC);
}
void BM_Rgb565ToRgbaMemcpy(benchmark::State& s) { memcpyOf(s, 4); }
#if NORLAK_HAVE_LIBYUV
void BM_Rgb565ToRgbaLibyuv(benchmark::State& s)
{
    const size_t n = pixels(s);
    const Buffer src = noise(2 * n, 7), out = buffer(4 * n, 0);
    timed(s, 4 * static_cast<int64_t>(n),
          [&](int w, int h) { libyuv::RGB565ToARGB(src.get(), 2 * w, out.get(), 4 * w, w, h); });
}
#endif

// ---- RGB888 to gray ------------------------------------------------------------------

void BM_Rgb888ToGray(benchmark::State& s, Kind kind)
{
    const size_t n = pixels(s);
    const Buffer src = noise(3 * n, 8), out = buffer(n, 0);
    select(kind);
    timed(s, static_cast<int64_t>(n),
          [&](int w, int h) { nrkColorRGB888ToGrayu8(src.get(), w, h, 3 * w, out.get(), w); });
    select(kC);
}
// Copies the n gray bytes written, not the 3 * n bytes read: 307200 against 921600 at 640x480.
void BM_Rgb888ToGrayMemcpy(benchmark::State& s) { memcpyOf(s, 1); }
#if NORLAK_HAVE_LIBYUV
void BM_Rgb888ToGrayLibyuv(benchmark::State& s)
{
    const size_t n = pixels(s);
    const Buffer src = noise(3 * n, 8), out = buffer(n, 0);
    // In libyuv's naming RAW has red first in memory, while RGB24 has blue first; RAW is thus the
    // order that matches COLOR_RGB2GRAY in the OpenCV peer.
    timed(s, static_cast<int64_t>(n), [&](int w, int h) { libyuv::RAWToJ400(src.get(), 3 * w, out.get(), w, w, h); });
}
#endif
#if NORLAK_HAVE_OPENCV
void BM_Rgb888ToGrayOpenCV(benchmark::State& s) { cvtColorOf(s, 2, CV_8UC3, 2, CV_8UC1, cv::COLOR_RGB2GRAY, int64_t(pixels(s))); }
#endif

} // namespace

#if NORLAK_HAVE_LIBYUV
#define NRK_BENCH_LIBYUV(fn) BENCHMARK(fn)->Apply(nrkbench::sizes)
#else
// Without the library the peer function is not defined either. The empty macro drops its name
// unread, so the registrations below need no #if of their own and leave a lone semicolon.
#define NRK_BENCH_LIBYUV(fn)
#endif
#if NORLAK_HAVE_OPENCV
#define NRK_BENCH_OPENCV(fn) BENCHMARK(fn)->Apply(nrkbench::sizes)
#else
#define NRK_BENCH_OPENCV(fn)
#endif

// Registration happens during static initialization, before main, so nrkbench::sizes reads the
// iteration count from the environment at that point. The functions' names become the benchmark
// names and have to keep the pair name plus suffix.
NRK_BENCH_KINDS(BM_Nv12ToRgb888);
BENCHMARK(BM_Nv12ToRgb888Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_LIBYUV(BM_Nv12ToRgb888Libyuv);
NRK_BENCH_OPENCV(BM_Nv12ToRgb888OpenCV);

NRK_BENCH_KINDS(BM_Nv21ToRgba);
BENCHMARK(BM_Nv21ToRgbaMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_LIBYUV(BM_Nv21ToRgbaLibyuv);
NRK_BENCH_OPENCV(BM_Nv21ToRgbaOpenCV);

NRK_BENCH_KINDS(BM_Rgb888ToI420);
BENCHMARK(BM_Rgb888ToI420Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_LIBYUV(BM_Rgb888ToI420Libyuv);
NRK_BENCH_OPENCV(BM_Rgb888ToI420OpenCV);

NRK_BENCH_KINDS(BM_Rgb565ToRgb888);
BENCHMARK(BM_Rgb565ToRgb888Memcpy)->Apply(nrkbench::sizes);
// This pair has an OpenCV peer and no libyuv one; the RGBA pair below is the other way round.
NRK_BENCH_OPENCV(BM_Rgb565ToRgb888OpenCV);

NRK_BENCH_KINDS(BM_Rgb565ToRgba);
BENCHMARK(BM_Rgb565ToRgbaMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_LIBYUV(BM_Rgb565ToRgbaLibyuv);

NRK_BENCH_KINDS(BM_Rgb888ToGray);
BENCHMARK(BM_Rgb888ToGrayMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_LIBYUV(BM_Rgb888ToGrayLibyuv);
NRK_BENCH_OPENCV(BM_Rgb888ToGrayOpenCV);
