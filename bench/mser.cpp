// MSER detection, C kind (single-threaded member, C pre-processing) and
// NEON kind (threaded member: the bright pass on a worker thread and the
// output copied by up to seven threads; NEON pre-processing and boxes),
// 4-connected nrkMseru8_v2 and 8-connected nrkMserNN8u8, against
// cv::MSER::detectRegions on one OpenCV thread (same delta and areas; it
// also computes its own boxes) and memcpy of the image. The scene is
// blurred noise at a coarse scale: blobs of both polarities, many nested.
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#endif

namespace {

using namespace nrkbench;

constexpr uint32_t kDelta = 5, kMinArea = 60, kMaxArea = 14400;
constexpr float kMaxVariation = 0.25f, kMinDiversity = 0.2f;
constexpr uint32_t kMaxContours = 100000;

Buffer scene(uint32_t w, uint32_t h)
{
    // Coarse random field, bilinearly spread over 24-pixel cells.
    const uint32_t cw = w / 24 + 2, ch = h / 24 + 2;
    const Buffer coarse = noise(size_t(cw) * ch, 9);
    const Buffer grain = noise(size_t(w) * h, 3);
    Buffer b = buffer(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t gx = x / 24, gy = y / 24, fx = x % 24, fy = y % 24;
            auto c = [&](uint32_t i, uint32_t j) { return uint32_t(coarse.get()[size_t(j) * cw + i]); };
            const uint32_t top = c(gx, gy) * (24 - fx) + c(gx + 1, gy) * fx;
            const uint32_t bottom = c(gx, gy + 1) * (24 - fx) + c(gx + 1, gy + 1) * fx;
            const uint32_t v = (top * (24 - fy) + bottom * fy) / 576;
            b.get()[size_t(y) * w + x] = uint8_t(v + grain.get()[size_t(y) * w + x] % 3);
        }
    return b;
}

template <bool NN8>
void BM_Mser(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = scene(w, h);
    void* handle = nullptr;
    const int32_t ok = NN8 ? nrkMserNN8Init(w, h, kDelta, kMinArea, kMaxArea, kMaxVariation, kMinDiversity, &handle)
                           : nrkMserInit(w, h, kDelta, kMinArea, kMaxArea, kMaxVariation, kMinDiversity, &handle);
    if (!ok) {
        s.SkipWithError("init failed");
        return;
    }
    const uint32_t pointsArraySize = w * h * 2;
    const Buffer points = buffer(size_t(pointsArraySize) * 4, 0);
    const Buffer boxes = buffer(size_t(kMaxContours) * 8, 0);
    const Buffer counts = buffer(size_t(kMaxContours) * 4, 0);
    uint32_t numContours = 0;
    select(kind);
    for (auto _ : s) {
        if (NN8)
            nrkMserNN8u8(handle, src.get(), w, h, w, kMaxContours, &numContours, as<uint16_t>(boxes),
                         as<uint32_t>(counts), pointsArraySize, as<uint16_t>(points));
        else
            nrkMseru8_v2(handle, src.get(), w, h, w, kMaxContours, &numContours, as<uint16_t>(boxes),
                         as<uint32_t>(counts), pointsArraySize, as<uint16_t>(points));
        benchmark::ClobberMemory();
    }
    select(kC);
    s.counters["regions"] = numContours;
    nrkMserRelease(handle);
    finish(s, int64_t(w) * h);
}
void BM_Mseru8_v2(benchmark::State& s, Kind kind) { BM_Mser<false>(s, kind); }
void BM_MserNN8u8(benchmark::State& s, Kind kind) { BM_Mser<true>(s, kind); }

void BM_Mseru8_v2Memcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * height(s)); }
void BM_MserNN8u8Memcpy(benchmark::State& s) { copyPeer(s, size_t(width(s)) * height(s)); }

#if NORLAK_HAVE_OPENCV
void openCVMser(benchmark::State& s)
{
    cv::setNumThreads(1);
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer src = scene(w, h);
    const cv::Mat m(int(h), int(w), CV_8UC1, src.get());
    cv::Ptr<cv::MSER> mser = cv::MSER::create(kDelta, kMinArea, kMaxArea, kMaxVariation, kMinDiversity);
    std::vector<std::vector<cv::Point>> regions;
    std::vector<cv::Rect> rects;
    for (auto _ : s) {
        mser->detectRegions(m, regions, rects);
        benchmark::ClobberMemory();
    }
    s.counters["regions"] = double(regions.size());
    finish(s, int64_t(w) * h);
}
void BM_Mseru8_v2OpenCV(benchmark::State& s) { openCVMser(s); }
void BM_MserNN8u8OpenCV(benchmark::State& s) { openCVMser(s); }
#endif

} // namespace

NRK_BENCH_KINDS(BM_Mseru8_v2);
BENCHMARK(BM_Mseru8_v2Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_MserNN8u8);
BENCHMARK(BM_MserNN8u8Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_Mseru8_v2OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_MserNN8u8OpenCV)->Apply(nrkbench::sizes);
#endif
