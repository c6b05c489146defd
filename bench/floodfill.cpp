// Flood fill, seeded region growing and the background code book, C kind
// and NEON kind, against memcpy of the image and the OpenCV call a user
// would pick instead (one thread):
// - Simple fill, 4- and 8-connected, of the background of a scene of discs
//   (most of the image) vs cv::floodFill(FLOODFILL_MASK_ONLY, lo = up = 0).
// - Seeded growth (mode 1, one seed in the corner) of a noisy ramp vs
//   cv::floodFill(FIXED_RANGE) on the same values as float.
// - Code-book Update + Diff of a noisy three-channel frame vs
//   BackgroundSubtractorMOG2::apply (indicative: another model).
// Bytes per second count the source image.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video.hpp>
#endif

#include <vector>

namespace {

using namespace nrkbench;

// Discs of value 1 on a background of 0.
Buffer discs(uint32_t w, uint32_t h)
{
    // Lays out 6 x 4 discs with centres at odd twelfths of the width and odd eighths of the
    // height. At 640x480 the radius is 40 and the first centre is (53, 60); centres are about 106
    // pixels apart across and 120 down, so the discs do not touch and the background stays one
    // connected region. The image must be wider than tall, or the outer discs would cross the left
    // or right edge and wrap into neighbouring rows.
    Buffer b = buffer(size_t{w} * h, 0);
    const int64_t r = h / 12;
    for (uint32_t j = 0; j < 4; ++j)
        for (uint32_t i = 0; i < 6; ++i) {
            const int64_t cx = (2 * i + 1) * int64_t{w} / 12, cy = (2 * j + 1) * int64_t{h} / 8;
            for (int64_t y = cy - r; y <= cy + r; ++y)
                for (int64_t x = cx - r; x <= cx + r; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) b.get()[y * w + x] = 1;
        }
    return b;
}

void runSimple(benchmark::State& s, Kind kind, uint8_t connectivity)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    // lines is work memory for the fill, 48 bytes per pixel of the longer side (30,720 bytes at
    // 640x480), allocated once outside the timing.
    const Buffer src = discs(w, h), dst = buffer(size_t{w} * h, 0), lines = buffer(48 * size_t{std::max(w, h)}, 0);
    nrkConnectedComponent cc;
    select(kind);
    for (auto _ : s) {
        // The seed (0, 0) lies outside the discs, so the fill spreads through the background and
        // has to find its way around them.
        nrkFloodfillSimpleu8(src.get(), w, h, w, dst.get(), w, 0, 0, 255, &cc, connectivity, lines.get());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}
void BM_FloodfillSimple4(benchmark::State& s, Kind kind) { runSimple(s, kind, 4); }
void BM_FloodfillSimple8(benchmark::State& s, Kind kind) { runSimple(s, kind, 8); }

// The value rises by 1 for every 64 steps of x + y, with noise of 0 to 3 on top. At 640x480 the
// largest possible value is 1118 / 64 + 3 = 20, so a tolerance of 40 around the corner seed takes
// in the whole image. At 1920x1080 the ramp alone reaches 46, and growth ends before the far
// corner.
std::vector<int16_t> ramp(uint32_t w, uint32_t h)
{
    std::vector<int16_t> v(size_t{w} * h);
    const Buffer n = noise(v.size(), 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            v[size_t{y} * w + x] = static_cast<int16_t>((x + y) / 64 + n.get()[size_t{y} * w + x] % 4);
    return v;
}

void BM_SeedRegionGrow(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const std::vector<int16_t> src = ramp(w, h);
    std::vector<uint32_t> labels(size_t{w} * h);
    const uint32_t seed[2] = {0, 0};
    select(kind);
    for (auto _ : s) {
        // Strides are in bytes: w * 2 for the int16_t source and w * 4 for the uint32_t labels.
        nrkImageSegmentationSeedRegionGrows16(src.data(), w, h, w * 2, 1, 40, seed, 1, 1, labels.data(), w * 4);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h * 2);
}

void BM_CodeBook(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer frame = noise(size_t{w} * h * 3, 5), fg = buffer(size_t{w} * h, 0);
    void* model = nullptr;
    // The model, its map and the counter t live across iterations, so after the first pass the
    // same frame meets a code book that has already learnt it. The timing thus reflects a settled
    // model more than its first build-up.
    nrkBGCodeWord** map = nrkCreateBGCodeBookModel(w, h, &model);
    int32_t t = 0, count = 0;
    select(kind);
    for (auto _ : s) {
        nrkBGCodeBookUpdateu8(model, frame.get(), w, h, w * 3, nullptr, w, map, &t);
        // Runs after the update on the same frame, so the difference is taken against a model that
        // already includes it.
        nrkBGCodeBookDiffu8(model, frame.get(), w, h, w * 3, fg.get(), w, map, &count);
        benchmark::ClobberMemory();
    }
    select(kC);
    nrkReleaseBGCodeBookModel(&model);
    finish(s, int64_t{w} * h * 3);
}

// The sizes follow the finish calls of the kinds: 1 byte per pixel for the fills, 2 for the
// int16_t ramp and 3 for the three-channel frame.
void BM_FloodfillSimple4Memcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_FloodfillSimple8Memcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_SeedRegionGrowMemcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s) * 2)); }
void BM_CodeBookMemcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s) * 3)); }

#if NORLAK_HAVE_OPENCV
void runFloodOpenCV(benchmark::State& s, int connectivity)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = discs(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, src.get());
    // cv::floodFill needs a mask one pixel larger than the image on each side.
    cv::Mat mask(h + 2, w + 2, CV_8UC1);
    for (auto _ : s) {
        // Nonzero mask pixels block the fill, so without this reset later passes would find the
        // region already marked and do almost nothing. The cost of clearing is part of the
        // measured time.
        mask.setTo(0);
        // The low bits of the flags hold the connectivity and bits 8 to 15 the value written to
        // the mask, here 255. With FLOODFILL_MASK_ONLY the image stays unchanged, so the same
        // source serves all passes.
        cv::floodFill(in, mask, cv::Point(0, 0), cv::Scalar(), nullptr, cv::Scalar(0), cv::Scalar(0),
                      connectivity | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}
void BM_FloodfillSimple4OpenCV(benchmark::State& s) { runFloodOpenCV(s, 4); }
void BM_FloodfillSimple8OpenCV(benchmark::State& s) { runFloodOpenCV(s, 8); }

void BM_SeedRegionGrowOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const std::vector<int16_t> src = ramp(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    cv::Mat f;
    // cv::floodFill accepts 8-bit and float images but not int16_t, so the ramp is converted once,
    // before the timing; float holds these values exactly. The const_cast is needed because the
    // Mat constructor takes a non-const pointer, and convertTo just reads from it.
    cv::Mat(h, w, CV_16SC1, const_cast<int16_t*>(src.data())).convertTo(f, CV_32F);
    cv::Mat mask(h + 2, w + 2, CV_8UC1);
    for (auto _ : s) {
        mask.setTo(0);
        // The bounds are inclusive, so on whole numbers 39 means a difference below 40, the
        // tolerance given to BM_SeedRegionGrow. FLOODFILL_FIXED_RANGE compares with the seed;
        // comparing neighbours instead would let the fill run up the whole ramp, as they differ by
        // at most 4.
        cv::floodFill(f, mask, cv::Point(0, 0), cv::Scalar(), nullptr, cv::Scalar(39), cv::Scalar(39),
                      4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (1 << 8));
        benchmark::ClobberMemory();
    }
    // Counts the 2-byte source pixels, not the 4-byte floats, so that the rate compares directly
    // with BM_SeedRegionGrow.
    finish(s, int64_t{w} * h * 2);
}

void BM_CodeBookOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer frame = noise(size_t(w) * h * 3, 5);
    const cv::Mat in(h, w, CV_8UC3, frame.get());
    cv::Ptr<cv::BackgroundSubtractorMOG2> mog = cv::createBackgroundSubtractorMOG2();
    cv::Mat fg;
    for (auto _ : s) {
        // One apply call both updates the model and writes the foreground mask, the counterpart of
        // the Update and Diff pair. The subtractor is kept across passes, as the code book is.
        mog->apply(in, fg);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h * 3);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_FloodfillSimple4);
NRK_BENCH_KINDS(BM_FloodfillSimple8);
NRK_BENCH_KINDS(BM_SeedRegionGrow);
NRK_BENCH_KINDS(BM_CodeBook);
BENCHMARK(BM_FloodfillSimple4Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_FloodfillSimple8Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_SeedRegionGrowMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_CodeBookMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_FloodfillSimple4OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FloodfillSimple8OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_SeedRegionGrowOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_CodeBookOpenCV)->Apply(nrkbench::sizes);
#endif
