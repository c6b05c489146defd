// Gaussian scaling by two and pyramids of 8-bit W x H images, C and NEON:
// the bordered 5x5 down-scaler (reflect-101) against cv::pyrDown, the 5x5
// up-scaler against cv::pyrUp, a four-level HALF pyramid (reflect-101)
// against cv::buildPyramid, and an eight-level ORB pyramid against
// cv::GaussianBlur + cv::resize (nearest) per level; each against memcpy of
// the source bytes (the up-scaler: of its destination bytes). OpenCV runs
// single-threaded. Bytes per second count the source once (the up-scaler:
// its destination).
#include "benchCommon.h"

#include <cmath>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

struct Dims {
    uint32_t w, h;
};

// Narrows the benchmark's size to the unsigned 32-bit values that the library calls take.
inline Dims dims(const benchmark::State& s) { return {static_cast<uint32_t>(width(s)), static_cast<uint32_t>(height(s))}; }

void BM_ScaleDownBy2Gaussian(benchmark::State& s, Kind kind)
{
    const Dims d = dims(s);
    // Halves round up, so an odd side keeps its last column or row: 641 becomes 321 and 640
    // becomes 320. cv::pyrDown picks the same size by default.
    const uint32_t dw = (d.w + 1) / 2, dh = (d.h + 1) / 2;
    const Buffer src = noise(size_t{d.w} * d.h), dst = buffer(size_t{dw} * dh, 0);
    select(kind);
    for (auto _ : s) {
        nrkScaleDownBy2Gaussian5x5u8_v3(src.get(), d.w, d.h, d.w, dst.get(), dw, NORLAK_BORDER_REFLECT_V2, 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{d.w} * d.h);
}
void BM_ScaleDownBy2GaussianMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * size_t(height(s))); }

void BM_ScaleUpBy2Gaussian(benchmark::State& s, Kind kind)
{
    const Dims d = dims(s);
    // Both sides double, so the destination needs four times the source bytes: 640x480 gives
    // 1280x960, or 1228800 bytes. The memcpy peer and the reported byte count use the same factor
    // of 4.
    const Buffer src = noise(size_t{d.w} * d.h), dst = buffer(size_t{d.w} * d.h * 4, 0);
    select(kind);
    for (auto _ : s) {
        nrkScaleUpBy2Gaussian5x5u8_v2(src.get(), d.w, d.h, d.w, dst.get(), 2 * d.w);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{d.w} * d.h * 4);
}
void BM_ScaleUpBy2GaussianMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * size_t(height(s)) * 4); }

// Levels allocated once; level 0 aliases the source.
class LevelBuffers {
  public:
    // The vector is sized to n before allocation because the library fills in the level records in
    // place. The same n and scale must be used in the create call that later receives them. A
    // failed allocation aborts the program, as there would be nothing valid to measure.
    LevelBuffers(nrkPyramidScale scale, Dims base, uint32_t n) : levels_(n)
    {
        if (nrkPyramidAllocate_v3(levels_.data(), base.w, base.h, 0, 1, 16, n, scale, 0) != NORLAK_SUCCESS) std::abort();
    }
    ~LevelBuffers() { nrkPyramidDelete_v2(levels_.data(), static_cast<uint32_t>(levels_.size()), 1); }
    // Call this before each build, not once before the loop: it clears the level 0 pointer, so a
    // build never starts with the one left by the build before. The pointers of the other levels
    // stay, which is how their memory is reused between iterations.
    nrkPyramidLevel_v2* get()
    {
        levels_[0].ptr = nullptr;
        return levels_.data();
    }

  private:
    std::vector<nrkPyramidLevel_v2> levels_;
};

void BM_PyramidHalf(benchmark::State& s, Kind kind)
{
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    // Declared after src, so it is destroyed first and the source is still alive while the levels
    // are released. The 4 has to match the level count in the create call below.
    LevelBuffers levels(NORLAK_PYRAMID_SCALE_HALF, d, 4);
    select(kind);
    for (auto _ : s) {
        nrkPyramidCreateu8_v4(src.get(), d.w, d.h, d.w, 4, NORLAK_PYRAMID_SCALE_HALF, levels.get(),
                              NORLAK_BORDER_REFLECT_V2, 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{d.w} * d.h);
}
void BM_PyramidHalfMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * size_t(height(s))); }

void BM_PyramidOrb(benchmark::State& s, Kind kind)
{
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    LevelBuffers levels(NORLAK_PYRAMID_SCALE_ORB, d, 8);
    select(kind);
    for (auto _ : s) {
        // Eight levels, the same count given to LevelBuffers. Unlike the HALF call, this version
        // takes no border argument.
        nrkPyramidCreateu8_v3(src.get(), d.w, d.h, d.w, 8, NORLAK_PYRAMID_SCALE_ORB, levels.get());
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{d.w} * d.h);
}
void BM_PyramidOrbMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * size_t(height(s))); }

#if NORLAK_HAVE_OPENCV
void BM_ScaleDownBy2GaussianOpenCVPyrDown(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    const cv::Mat in(int(d.h), int(d.w), CV_8UC1, src.get());
    cv::Mat out;
    // An untimed first call gives out its size and memory. Later calls find a matching Mat and
    // reuse it, so the loop does not time the allocation.
    cv::pyrDown(in, out);
    for (auto _ : s) {
        cv::pyrDown(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{d.w} * d.h);
}

void BM_ScaleUpBy2GaussianOpenCVPyrUp(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    const cv::Mat in(int(d.h), int(d.w), CV_8UC1, src.get());
    cv::Mat out;
    // With no size given, the output is twice the input on each side, the same shape as the
    // library's up-scaler produces. This call also allocates out before timing.
    cv::pyrUp(in, out);
    for (auto _ : s) {
        cv::pyrUp(in, out);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{d.w} * d.h * 4);
}

void BM_PyramidHalfOpenCVBuildPyramid(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    const cv::Mat in(int(d.h), int(d.w), CV_8UC1, src.get());
    std::vector<cv::Mat> out;
    // The last argument is the highest level index, not a count: 3 yields levels 0 to 3, the same
    // four as the library benchmark.
    cv::buildPyramid(in, out, 3);
    for (auto _ : s) {
        cv::buildPyramid(in, out, 3);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{d.w} * d.h);
}

// The ORB chain's sizes, each level the level before blurred (5x5) and
// resampled by nearest neighbour.
void BM_PyramidOrbOpenCVBlurResize(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Dims d = dims(s);
    const Buffer src = noise(size_t{d.w} * d.h);
    // Indexed by i % 4, so the entry for 0 is the step to the next octave (one half), and entries
    // 1 to 3 are 2^(-1/4), 2^(-1/2) and 2^(-3/4).
    const float scale[4] = {0.5f, 0.8408964f, 0.7071068f, 0.5946036f};
    std::vector<cv::Size> sizes{cv::Size(int(d.w), int(d.h))};
    cv::Size octave = sizes[0];
    for (int i = 1; i < 8; ++i) {
        const float f = scale[i % 4];
        // Sizes derive from the octave's first level, not from the level before, so rounding up
        // does not build up within an octave. From 640x480, levels 1 to 4 are 539x404, 453x340,
        // 381x286 and 320x240.
        sizes.emplace_back(int(std::ceil(float(octave.width) * f)), int(std::ceil(float(octave.height) * f)));
        // Runs after the new size is stored: level 4 is still half of level 0, then becomes the
        // base for levels 5 to 7. With 320x240 as the base, level 5 is 270x202.
        if (i % 4 == 0) octave = sizes.back();
    }
    std::vector<cv::Mat> levels(8);
    // Level 0 wraps src without a copy, so src must outlive the levels. The other entries start
    // empty and get their memory from the first build.
    levels[0] = cv::Mat(int(d.h), int(d.w), CV_8UC1, src.get());
    cv::Mat blurred;
    const auto build = [&] {
        for (int i = 1; i < 8; ++i) {
            // Each level reads the one before it, so the loop must run upwards. Sigma 0 makes
            // OpenCV derive it from the kernel size.
            cv::GaussianBlur(levels[i - 1], blurred, cv::Size(5, 5), 0, 0, cv::BORDER_REFLECT_101);
            cv::resize(blurred, levels[i], sizes[i], 0, 0, cv::INTER_NEAREST);
        }
    };
    // Run once untimed, so that levels 1 to 7 already have their final sizes when the loop starts.
    build();
    for (auto _ : s) {
        build();
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{d.w} * d.h);
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_ScaleDownBy2Gaussian);
NRK_BENCH_KINDS(BM_ScaleUpBy2Gaussian);
NRK_BENCH_KINDS(BM_PyramidHalf);
NRK_BENCH_KINDS(BM_PyramidOrb);
BENCHMARK(BM_ScaleDownBy2GaussianMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleUpBy2GaussianMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_PyramidHalfMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_PyramidOrbMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_ScaleDownBy2GaussianOpenCVPyrDown)->Apply(nrkbench::sizes);
BENCHMARK(BM_ScaleUpBy2GaussianOpenCVPyrUp)->Apply(nrkbench::sizes);
BENCHMARK(BM_PyramidHalfOpenCVBuildPyramid)->Apply(nrkbench::sizes);
BENCHMARK(BM_PyramidOrbOpenCVBlurResize)->Apply(nrkbench::sizes);
#endif
