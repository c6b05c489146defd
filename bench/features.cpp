// Patch searches, SVM prediction and HOG: NCC searches of an 8x8 patch on a
// circle of radius 5 and of 16x16 patches on 9x9 rectangles (500 searches
// spread over the image) against OpenCV's TM_CCOEFF_NORMED template match of
// the same windows; two-class RBF SVM decision values (36-element vectors,
// one per 3600 pixels, 64 support vectors); HOG of the image's gradient
// planes (cells 8, blocks 16, step 8, 9 bins). Each with memcpy of the bytes
// it reads. OpenCV's ml and objdetect modules are not among the peer's
// modules, so SVM and HOG have no OpenCV peer here.
#include "benchCommon.h"

#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace nrkbench;

// Shared by the centres, the rectangle patches and the byte counts, so one change keeps the kinds,
// the OpenCV peers and the memcpy runs in step.
constexpr int kSearches = 500;

// Search centres on a grid that keeps every searched window inside.
std::vector<std::pair<uint32_t, uint32_t>> centres(const benchmark::State& s, uint32_t margin)
{
    // Strides by two primes, taken modulo the inner area, scatter the centres without a random
    // source, so callers with the same size and margin get the same list. Both image sides must
    // exceed 2 * margin: an equal side would divide by zero and a smaller one would wrap. For
    // 640x480 and margin 16 the inner area is 608x448, and i = 1 gives x = 16 + 7919 % 608 = 31
    // and y = 16 + 104729 % 448 = 361.
    std::vector<std::pair<uint32_t, uint32_t>> c;
    const uint32_t w = uint32_t(width(s)) - 2 * margin, h = uint32_t(height(s)) - 2 * margin;
    for (int i = 0; i < kSearches; ++i)
        c.emplace_back(margin + uint32_t(uint64_t(i) * 7919 % w), margin + uint32_t(uint64_t(i) * 104729 % h));
    return c;
}

// ---- NCC circle, radius 5 ----------------------------------------------------

size_t circleBytes() { return size_t(kSearches) * 18 * 18; }

void BM_NCCCircle(benchmark::State& s, Kind kind)
{
    const Buffer img = noise(size_t(width(s) * height(s)), 1), patch = noise(64, 2);
    const auto c = centres(s, 16);
    uint16_t bx, by;
    uint32_t score;
    float sx, sy;
    select(kind);
    for (auto _ : s) {
        // The sides are passed as 16-bit values, so they are clamped to 65535 first; a plain cast
        // would turn 65536 into 0.
        for (const auto& [x, y] : c)
            nrkNCCPatchOnCircle8x8u8_v2(patch.get(), img.get(), uint16_t(std::min<int64_t>(width(s), 65535)),
                                        uint16_t(std::min<int64_t>(height(s), 65535)), uint16_t(x), uint16_t(y), 5, 0,
                                        &bx, &by, &score, 1, &sx, &sy);
        benchmark::ClobberMemory();
    }
    // Puts the C kind back, so that a benchmark that runs later does not inherit this one's
    // choice.
    select(kC);
    finish(s, int64_t(circleBytes()));
}

void BM_NCCCircleMemcpy(benchmark::State& s) { copyPeer(s, circleBytes()); }

// ---- NCC rectangle, 16x16 patches, 9x9 positions -----------------------------

size_t rectBytes() { return size_t(kSearches) * 25 * 25; }

// One call handles the whole batch, where the circle search makes a call per centre. Patch i is
// the 256 bytes at i * 256 and goes with centre i.
void BM_NCCRect16(benchmark::State& s, Kind kind)
{
    const Buffer img = noise(size_t(width(s) * height(s)), 3), patches = noise(size_t(kSearches) * 256, 4);
    const auto c = centres(s, 16);
    std::vector<uint32_t> cx, cy, bx(kSearches), by(kSearches), score(kSearches);
    std::vector<float> sx(kSearches), sy(kSearches);
    // The batch call takes x and y as separate arrays, so the pairs are split here, outside the
    // timed loop.
    for (const auto& [x, y] : c) cx.push_back(x), cy.push_back(y);
    select(kind);
    for (auto _ : s) {
        nrkNCCPatchesOnRectu8(patches.get(), 16, 16, img.get(), uint32_t(width(s)), uint32_t(height(s)), 0, cx.data(),
                              cy.data(), 9, 9, 0, bx.data(), by.data(), score.data(), 1, sx.data(), sy.data(),
                              kSearches);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t(rectBytes()));
}

void BM_NCCRect16Memcpy(benchmark::State& s) { copyPeer(s, rectBytes()); }

// ---- SVM, RBF ------------------------------------------------------------------

constexpr uint32_t kSvLen = 36, kSvNum = 64;

// The division rounds down: 640x480 gives 307200 / 3600 = 85 vectors. The lower bound of 1 keeps a
// tiny image from producing an empty batch.
uint32_t vectorCount(const benchmark::State& s) { return uint32_t(std::max<int64_t>(1, width(s) * height(s) / 3600)); }

// Draws one noise byte per float and maps it linearly: 0 becomes -1 and 255 becomes 1. No byte
// gives exactly 0, since 127 and 128 land at about -0.004 and 0.004.
std::vector<float> floats(size_t n, uint32_t seed)
{
    const Buffer b = noise(n, seed);
    std::vector<float> f(n);
    for (size_t i = 0; i < n; ++i) f[i] = (float(b.get()[i]) - 127.5f) / 127.5f;
    return f;
}

void BM_SVMPredictRBF(benchmark::State& s, Kind kind)
{
    const uint32_t n = vectorCount(s);
    const auto sv = floats(kSvLen * kSvNum, 5), coef = floats(kSvNum, 6), vec = floats(size_t(n) * kSvLen, 7);
    std::vector<float> conf(n);
    select(kind);
    for (auto _ : s) {
        nrkSVMPredict2Classf32(NORLAK_SVM_RBF, 0, 0.1f, 0.0f, sv.data(), kSvLen, kSvNum, 0, coef.data(), 0.5f,
                               vec.data(), n, 0, conf.data());
        benchmark::ClobberMemory();
    }
    select(kC);
    // Counts the input vectors alone, 85 * 36 * 4 = 12,240 bytes at 640x480, and leaves out the
    // support vectors.
    finish(s, int64_t(n) * kSvLen * 4);
}

void BM_SVMPredictRBFMemcpy(benchmark::State& s) { copyPeer(s, size_t(vectorCount(s)) * kSvLen * 4); }

// ---- HOG --------------------------------------------------------------------------

void BM_HOG(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    Buffer strength = noise(size_t(w) * h * 2, 8), orient = noise(size_t(w) * h * 2, 9);
    uint16_t* o = as<uint16_t>(orient);
    // Raw 16-bit noise is reduced in place to orientations of 0 to 179 and, below, strengths of 0
    // to 1023.
    for (size_t i = 0; i < size_t(w) * h; ++i) o[i] = uint16_t(o[i] % 180);
    uint16_t* st = as<uint16_t>(strength);
    for (size_t i = 0; i < size_t(w) * h; ++i) st[i] = uint16_t(st[i] & 1023);
    void* handle = nullptr;
    uint32_t len = 0;
    // The init call reports the descriptor length and creates the handle, so it has to come before
    // both the output allocation and the extraction. It uses table entry 0 for either kind and
    // stays outside the timing.
    nrkInternalFuncTable.nrkHOGInit_[0](w, h, 8, 16, 8, 9, NORLAK_HOG_NORM_REGULAR, &len, &handle);
    std::vector<uint16_t> out(len);
    select(kind);
    // Taken straight from the function table, entry 0 for kC and entry 1 otherwise, and looked up
    // once so that the loop times the extractor alone.
    const auto extract = nrkInternalFuncTable.nrkExtractHOGu16_[kind == kC ? 0 : 1];
    for (auto _ : s) {
        // Both planes hold 16-bit values, hence row strides of 2 * w bytes.
        extract(st, w, h, 2 * w, o, 2 * w, 8, 16, 8, 9, NORLAK_HOG_NORM_REGULAR, out.data(), len, handle);
        benchmark::ClobberMemory();
    }
    select(kC);
    // The handle has to outlive the last extract call, so it is released after the loop.
    nrkInternalFuncTable.nrkHOGDeInit_[0](handle);
    finish(s, int64_t(w) * h * 4);
}

void BM_HOGMemcpy(benchmark::State& s) { copyPeer(s, size_t(width(s) * height(s)) * 4); }

#if NORLAK_HAVE_OPENCV

void BM_NCCCircleOpenCVMatchTemplate(benchmark::State& s)
{
    cv::setNumThreads(1);
    // The seeds and the margin repeat those of BM_NCCCircle, so both search the same pixels for
    // the same patch.
    const Buffer img = noise(size_t(width(s) * height(s)), 1), patch = noise(64, 2);
    const cv::Mat image(int(height(s)), int(width(s)), CV_8U, img.get()), templ(8, 8, CV_8U, patch.get());
    const auto c = centres(s, 16);
    cv::Mat scores;
    for (auto _ : s) {
        for (const auto& [x, y] : c) {
            // An 8x8 template in an 18x18 window has 18 - 8 + 1 = 11 positions per axis, offsets
            // -5 to 5 from the centre. OpenCV therefore scores the full square of 121 positions
            // around the circle. The Rect view shares the image's pixels instead of copying them.
            cv::matchTemplate(image(cv::Rect(int(x) - 9, int(y) - 9, 18, 18)), templ, scores, cv::TM_CCOEFF_NORMED);
            double mx;
            cv::Point at;
            cv::minMaxLoc(scores, nullptr, &mx, nullptr, &at);
            // Keeps the best position alive, so the search for it cannot be dropped as unused.
            benchmark::DoNotOptimize(at);
        }
    }
    finish(s, int64_t(circleBytes()));
}

void BM_NCCRect16OpenCVMatchTemplate(benchmark::State& s)
{
    cv::setNumThreads(1);
    const Buffer img = noise(size_t(width(s) * height(s)), 3), patches = noise(size_t(kSearches) * 256, 4);
    const cv::Mat image(int(height(s)), int(width(s)), CV_8U, img.get());
    const auto c = centres(s, 16);
    cv::Mat scores;
    for (auto _ : s) {
        // Restarts with each pass so that patch i keeps meeting centre i; a running count would
        // read past the patches in the second pass.
        int i = 0;
        for (const auto& [x, y] : c) {
            const cv::Mat templ(16, 16, CV_8U, patches.get() + size_t(i++) * 256);
            // 24 - 16 + 1 = 9 positions per axis match the 9x9 rectangle. The window spans x - 12
            // to x + 11, which the margin of 16 keeps inside the image.
            cv::matchTemplate(image(cv::Rect(int(x) - 12, int(y) - 12, 24, 24)), templ, scores, cv::TM_CCOEFF_NORMED);
            double mx;
            cv::Point at;
            cv::minMaxLoc(scores, nullptr, &mx, nullptr, &at);
            benchmark::DoNotOptimize(at);
        }
    }
    finish(s, int64_t(rectBytes()));
}

#endif

} // namespace

NRK_BENCH_KINDS(BM_NCCCircle);
BENCHMARK(BM_NCCCircleMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_NCCRect16);
BENCHMARK(BM_NCCRect16Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_SVMPredictRBF);
BENCHMARK(BM_SVMPredictRBFMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_HOG);
BENCHMARK(BM_HOGMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_NCCCircleOpenCVMatchTemplate)->Apply(nrkbench::sizes);
BENCHMARK(BM_NCCRect16OpenCVMatchTemplate)->Apply(nrkbench::sizes);
#endif
