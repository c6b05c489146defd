// Tracking, C kind and NEON kind, against OpenCV on one thread and memcpy of
// the image bytes: pyramidal Lucas-Kanade (500 features on a grid, 3 levels,
// 15x15 windows; portable in every kind; our pyramids are built before the
// loop, cv::calcOpticalFlowPyrLK builds its own from the frames),
// CamShift on a byte probability image and mean shift on the same image
// as 32-bit integers (portable in every kind; OpenCV's moments take no
// 32-bit integers),
// the motion-history update (no peer among the linked OpenCV modules), and
// the refinement of 1000 corners with 5x5 half windows (cv::cornerSubPix,
// count 10).
#include "benchCommon.h"

#include <cmath>
#include <cstring>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>
#endif

namespace {

using namespace nrkbench;

// Smooth texture moved by (dx, dy): something to track at every pixel.
Buffer textured(uint32_t w, uint32_t h, float dx, float dy)
{
    Buffer b = buffer(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Pixel (x, y) samples the pattern at (x - dx, y - dy), so what sits at (x, y) in an
            // unshifted image appears at (x + dx, y + dy) here. With 1.6 and -0.7 a feature at
            // (100, 100) moves to (101.6, 99.3), a motion that whole-pixel matching can't reach.
            const float u = float(x) - dx, v = float(y) - dy;
            // The two amplitudes add up to 90, so t stays within 38 to 218 and the cast to a byte
            // needs no clamp. Raising them past 127 in total would let values wrap.
            const float t = 128.0f + 50.0f * std::sin(0.31f * u + 0.17f * v) + 40.0f * std::cos(0.23f * v - 0.13f * u);
            b.get()[size_t(y) * w + x] = uint8_t(std::lround(t));
        }
    return b;
}

// Points on a grid inside the image margin.
std::vector<float> grid(uint32_t w, uint32_t h, uint32_t n)
{
    std::vector<float> p;
    // The column count follows the aspect ratio, so that spacing is about equal both ways. For 500
    // points at 1280x720 the root is 29.8, giving 30 columns, and the next line gives 17 rows: 510
    // cells, enough for the 500 points.
    const uint32_t cols = uint32_t(std::sqrt(double(n) * w / h)) + 1;
    const uint32_t rows = (n + cols - 1) / cols;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t i = k % cols, j = k / cols;
        // Coordinates are stored as x, y pairs, so the result holds 2 * n floats. Both w and h
        // must be at least 40, because the subtraction is unsigned. At 1280x720 with 30 columns, x
        // runs from 20.5 to about 1219.2, which keeps the tracking windows away from the border.
        p.push_back(20.0f + float(i) * float(w - 40) / float(cols) + 0.5f);
        p.push_back(20.0f + float(j) * float(h - 40) / float(rows));
    }
    return p;
}

// A 2x2-mean pyramid of a frame.
struct Pyr {
    // Owns the pixels that the entries of levels point to. A copied Pyr would have levels still
    // pointing into the source object, so build it in place and keep it alive while its levels are
    // in use.
    std::vector<std::vector<uint8_t>> data;
    std::vector<nrkPyramidLevel_v2> levels;
    Pyr(const uint8_t* f, uint32_t w, uint32_t h, uint32_t n)
    {
        data.emplace_back(f, f + size_t(w) * h);
        // This pointer stays valid while data grows: reallocating the outer vector moves the inner
        // ones, and a moved vector keeps its heap block.
        levels.push_back({data[0].data(), w, h, w});
        for (uint32_t l = 1; l < n; ++l) {
            // Halving rounds down, so an odd last row or column of the level above is left out and
            // the 2x2 reads stay in range. From 1280x720 the levels are 640x360 and 320x180.
            const uint32_t nw = w / 2, nh = h / 2;
            std::vector<uint8_t> d(size_t(nw) * nh);
            // Refers to the previous level, whose row length is still w. The push_back below may
            // reallocate data and end this reference, so the new level is finished first, and w
            // and h change only afterwards.
            const auto& s = data.back();
            for (uint32_t y = 0; y < nh; ++y)
                for (uint32_t x = 0; x < nw; ++x)
                    d[size_t(y) * nw + x] = uint8_t((s[2 * y * w + 2 * x] + s[2 * y * w + 2 * x + 1] +
                                                     s[(2 * y + 1) * w + 2 * x] + s[(2 * y + 1) * w + 2 * x + 1] + 2) / 4);
            data.push_back(std::move(d));
            w = nw;
            h = nh;
        }
        // w and h now hold the size of the smallest level, so the sizes are derived again from the
        // entry before. They must halve the same way as in the loop above; the width is repeated
        // as the stride because rows are packed.
        for (uint32_t l = 1; l < n; ++l)
            levels.push_back({data[l].data(), levels[l - 1].width / 2, levels[l - 1].height / 2,
                              levels[l - 1].width / 2});
    }
};

// Runs the call under the given kind and then goes back to kC, so the setup of a later benchmark
// doesn't inherit NEON. Setup belongs before this helper, outside the measured loop. The amount
// reported is one byte per pixel, whatever the call really reads or writes.
template <class Call>
void timed(benchmark::State& s, Kind kind, Call call)
{
    select(kind);
    for (auto _ : s) {
        call();
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, width(s) * height(s));
}

constexpr uint32_t kFeatures = 500, kCorners = 1000;

void BM_LucasKanade(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer a = textured(w, h, 0, 0), b = textured(w, h, 1.6f, -0.7f);
    // The three levels built here must match the level count of 3 passed in the call below.
    const Pyr pa(a.get(), w, h, 3), pb(b.get(), w, h, 3);
    const std::vector<float> pts = grid(w, h, kFeatures);
    std::vector<float> out(pts.size());
    std::vector<int32_t> st(kFeatures);
    // The points are const and the results go to separate arrays, so every iteration starts from
    // the same positions.
    timed(s, kind, [&] {
        nrkTrackLKOpticalFlowu8_v3(a.get(), b.get(), w, h, w, pa.levels.data(), pb.levels.data(), pts.data(),
                                   pts.data(), out.data(), st.data(), kFeatures, 15, 15, 3, NORLAK_TERM_CRITERIA_BOTH,
                                   30, 0.01f, 0);
    });
}

// A probability image with a bright tilted blob.
Buffer blob(uint32_t w, uint32_t h)
{
    Buffer b = buffer(size_t(w) * h, 0);
    // At 1280x720 the ellipse is centred on (704, 324) with half axes of 153.6 and 43.2 pixels.
    const float cx = w * 0.55f, cy = h * 0.45f, ax = w * 0.12f, ay = h * 0.06f;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // The factors 0.8 and 0.6 form a pure rotation, since 0.64 + 0.36 = 1, so the half
            // axes keep their length. The long axis points right and down, about 37 degrees from
            // the horizontal.
            const float u = (float(x) - cx) * 0.8f + (float(y) - cy) * 0.6f;
            const float v = -(float(x) - cx) * 0.6f + (float(y) - cy) * 0.8f;
            const float r = (u * u) / (ax * ax) + (v * v) / (ay * ay);
            // Brightness falls from 220 at the centre to about 120 at the rim. Outside, a weak
            // pattern of 0 to 12 keeps the background from being entirely zero.
            b.get()[size_t(y) * w + x] = uint8_t(r < 1.0f ? 220 - int(r * 100) : (x * 7 + y * 3) % 13);
        }
    return b;
}

// Overlaps the blob but is off its centre, so the trackers have some way to go. At 1280x720 the
// window is 213x120 at (512, 252), with its middle near (618, 312) against the blob's (704, 324).
nrkRectangleInt startWindow(uint32_t w, uint32_t h) { return {int32_t(w * 0.4f), int32_t(h * 0.35f), w / 6, h / 6}; }

void BM_CamShift(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer p = blob(w, h);
    nrkBox2D box{};
    timed(s, kind, [&] {
        // The window is passed by address, so it is rebuilt for each call; otherwise a later
        // iteration could start where the last one ended and have less to do.
        nrkRectangleInt win = startWindow(w, h);
        nrkConAdaTracku8(p.get(), w, h, w, &win, {10, 1.0f}, &box);
    });
}

void BM_MeanShifts32(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer p = blob(w, h), wide = buffer(size_t(w) * h * 4, 0);
    // Widens without scaling, so the weights equal those BM_CamShift sees. Rows now take w * 4
    // bytes, which is the stride passed below.
    for (size_t i = 0; i < size_t(w) * h; ++i) as<int32_t>(wide)[i] = p.get()[i];
    timed(s, kind, [&] {
        nrkRectangleInt win = startWindow(w, h);
        nrkMeanShifts32(as<int32_t>(wide), w, h, w * 4, &win, {10, 1.0f});
    });
}

void BM_MotionHistory(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer sil = noise(size_t(w) * h, 3), mhi = noise(size_t(w) * h * 4, 4);
    // Turns the noise into a mask: bytes under 64 become 255 and the others 0.
    for (size_t i = 0; i < size_t(w) * h; ++i) sil.get()[i] = sil.get()[i] < 64 ? 255 : 0;
    // The history isn't reset between iterations: the first call meets random values, later ones
    // what the previous call left.
    timed(s, kind, [&] { nrkUpdateMotionHistoryu8s32(sil.get(), w, h, w, as<int32_t>(mhi), w * 4, 1000, 500); });
}

void BM_RefineSubPix(benchmark::State& s, Kind kind)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer a = textured(w, h, 0, 0);
    const std::vector<float> pts = grid(w, h, kCorners);
    std::vector<uint32_t> xy;
    // Drops the fraction, so refinement starts from whole pixels. The OpenCV peer floors the same
    // grid, which gives equal starts because the coordinates are positive.
    for (float v : pts) xy.push_back(uint32_t(v));
    std::vector<float> out(pts.size());
    timed(s, kind, [&] {
        nrkCornerRefineSubPixu8(a.get(), w, h, w, 5, 5, 10, 0.01f, xy.data(), kCorners, out.data());
    });
}

void imageCopy(benchmark::State& s, size_t bytesPerPixel)
{
    const size_t bytes = size_t(width(s) * height(s)) * bytesPerPixel;
    const Buffer src = noise(bytes), dst = buffer(bytes, 0);
    for (auto _ : s) {
        std::memcpy(dst.get(), src.get(), bytes);
        benchmark::ClobberMemory();
    }
    // Reports one byte per pixel although bytesPerPixel may be larger, as timed does. Rates can
    // then be compared as times: at 640x480 a factor of 5 copies 1,536,000 bytes but reports
    // 307,200.
    finish(s, width(s) * height(s));
}
// The factor covers both frames.
void BM_LucasKanadeMemcpy(benchmark::State& s) { imageCopy(s, 2); }
void BM_CamShiftMemcpy(benchmark::State& s) { imageCopy(s, 1); }
void BM_MeanShifts32Memcpy(benchmark::State& s) { imageCopy(s, 4); }
// One byte of silhouette plus four bytes of history per pixel.
void BM_MotionHistoryMemcpy(benchmark::State& s) { imageCopy(s, 5); }
void BM_RefineSubPixMemcpy(benchmark::State& s) { imageCopy(s, 1); }

#if NORLAK_HAVE_OPENCV
template <class Body>
void openCVPeer(benchmark::State& s, Body body)
{
    cv::setNumThreads(1);
    for (auto _ : s) {
        body();
        benchmark::ClobberMemory();
    }
    finish(s, width(s) * height(s));
}
void BM_LucasKanadeOpenCV(benchmark::State& s)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer a = textured(w, h, 0, 0), b = textured(w, h, 1.6f, -0.7f);
    // These headers wrap the buffers without copying, so a and b must outlive the loop.
    const cv::Mat ma(int(h), int(w), CV_8UC1, a.get()), mb(int(h), int(w), CV_8UC1, b.get());
    const std::vector<float> pts = grid(w, h, kFeatures);
    std::vector<cv::Point2f> p0, p1;
    for (size_t k = 0; k < kFeatures; ++k) p0.emplace_back(pts[2 * k], pts[2 * k + 1]);
    std::vector<uint8_t> st;
    std::vector<float> err;
    openCVPeer(s, [&] {
        // maxLevel counts from zero, so 2 means three levels, as in our call. Without the
        // initial-flow flag, the p1 left by the previous iteration isn't used as a starting guess.
        cv::calcOpticalFlowPyrLK(ma, mb, p0, p1, st, err, cv::Size(15, 15), 2,
                                 cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 30, 0.01));
    });
}
void BM_CamShiftOpenCV(benchmark::State& s)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer p = blob(w, h);
    const cv::Mat m(int(h), int(w), CV_8UC1, p.get());
    openCVPeer(s, [&] {
        const nrkRectangleInt r = startWindow(w, h);
        // CamShift updates the window in place, hence a new one for each call.
        cv::Rect win(r.x, r.y, int(r.width), int(r.height));
        benchmark::DoNotOptimize(
            cv::CamShift(m, win, cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 10, 1.0)));
    });
}
void BM_RefineSubPixOpenCV(benchmark::State& s)
{
    const uint32_t w = uint32_t(width(s)), h = uint32_t(height(s));
    const Buffer a = textured(w, h, 0, 0);
    const cv::Mat m(int(h), int(w), CV_8UC1, a.get());
    const std::vector<float> pts = grid(w, h, kCorners);
    std::vector<cv::Point2f> p0, p;
    for (size_t k = 0; k < kCorners; ++k) p0.emplace_back(std::floor(pts[2 * k]), std::floor(pts[2 * k + 1]));
    openCVPeer(s, [&] {
        // cornerSubPix overwrites its points, so they are restored first; this small copy is part
        // of the measured time.
        p = p0;
        cv::cornerSubPix(m, p, cv::Size(5, 5), cv::Size(-1, -1), cv::TermCriteria(cv::TermCriteria::COUNT, 10, 0));
    });
}
#endif

} // namespace

NRK_BENCH_KINDS(BM_LucasKanade);
BENCHMARK(BM_LucasKanadeMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_CamShift);
BENCHMARK(BM_CamShiftMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_MeanShifts32);
BENCHMARK(BM_MeanShifts32Memcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_MotionHistory);
BENCHMARK(BM_MotionHistoryMemcpy)->Apply(nrkbench::sizes);
NRK_BENCH_KINDS(BM_RefineSubPix);
BENCHMARK(BM_RefineSubPixMemcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_LucasKanadeOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_CamShiftOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_RefineSubPixOpenCV)->Apply(nrkbench::sizes);
#endif
