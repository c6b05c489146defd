// Contours and polygons, C kind and NEON kind, against memcpy of the image
// and the OpenCV call a user would pick instead (one thread):
// - Tree tracing of a scene of rings and discs (fewer than 126 borders) vs
//   cv::findContours(RETR_TREE, CHAIN_APPROX_NONE); both iterations start
//   from a fresh copy of the scene (ours copies it into the label plane,
//   OpenCV copies it internally).
// - Filled drawing of the traced set (holes in the hole colour) vs
//   cv::drawContours(FILLED) of the same contours and hierarchy.
// - Convex fill of an octagon covering most of the image, 1 and 3
//   channels, vs cv::fillConvexPoly (LINE_8).
// - Convex hull of every traced contour of the scene (simple chains, which
//   keep Melkman's deque, checked in one pass) vs cv::convexHull.
// Bytes per second count the image (one channel, or three for the fill).
#include "benchCommon.h"

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <vector>

namespace {

using namespace nrkbench;

// Rings with discs in their holes on a w x h canvas, frame left 0.
Buffer scene(uint32_t w, uint32_t h)
{
    // A grid of 8 by 5 shapes, each giving three borders: the outside of the ring, its hole and
    // the disc inside. That makes 120 borders, which must stay within the 126 entries that
    // traceTree reserves, so a ninth column (135 borders) would not fit.
    Buffer b = buffer(size_t{w} * h, 0);
    const uint32_t cols = 8, rows = 5;
    for (uint32_t j = 0; j < rows; ++j)
        for (uint32_t i = 0; i < cols; ++i) {
            // Centres fall in the middle of each grid cell, computed in 64 bits. At 640x480 the
            // columns lie at x = 40, 120, up to 600 and the first row at y = 48.
            const int64_t cx = (2 * i + 1) * int64_t{w} / (2 * cols), cy = (2 * j + 1) * int64_t{h} / (2 * rows);
            // The radius is 2/5 of the shorter cell side, so neighbouring shapes never touch and
            // their borders stay separate. At 640x480 the cell is 80x96 and r = min(80, 96) * 2 /
            // 5 = 32.
            const int64_t r = std::min(w / cols, h / rows) * 2 / 5;
            for (int64_t y = cy - r; y <= cy + r; ++y)
                for (int64_t x = cx - r; x <= cx + r; ++x) {
                    const int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    // Squared distances avoid a square root. With r = 32 the ring covers d from
                    // 455 to 1024 and the disc d up to 113, so the pixels between them stay 0 and
                    // form the hole that makes the disc a nested contour.
                    const bool ring = d <= r * r && d >= r * r * 4 / 9;
                    const bool disc = d <= r * r / 9;
                    // The test keeps the outermost rows and columns at 0 and also keeps the index
                    // y * w + x inside the buffer, whatever the size.
                    if ((ring || disc) && x > 0 && y > 0 && x + 1 < w && y + 1 < h) b.get()[y * w + x] = 255;
                }
        }
    return b;
}

// Result of one trace. The entries of starts are raw addresses that belong with the storage of
// points: moving a Traced keeps them valid because the vector's heap block moves along, but a copy
// would still refer to the original's points.
struct Traced {
    uint32_t n = 0;
    std::vector<uint32_t> holeFlag, counts, points;
    std::vector<uint32_t*> starts;
    std::vector<int32_t> hierarchy;
};

// Sizes every output for 126 contours and traces img once. The image is passed as writable and
// should not be taken as the original scene afterwards. The handle is the caller's to allocate for
// this width and to delete.
Traced traceTree(uint8_t* img, uint32_t w, uint32_t h, void* handle)
{
    Traced t;
    t.holeFlag.resize(126);
    t.counts.resize(126);
    t.starts.resize(126);
    t.hierarchy.resize(4 * 126);
    // Capacity is counted in uint32_t values, not in points. A point takes two of them, x and y,
    // so this leaves room for w * h / 2 points over all contours together.
    t.points.resize(size_t{w} * h);
    // The hierarchy is kept as a flat vector of 4 * 126 integers and viewed here as rows of four,
    // one row for each contour.
    nrkFindContoursTreeu8(img, w, h, w, 126, &t.n, t.holeFlag.data(), t.counts.data(), t.starts.data(),
                          t.points.data(), static_cast<uint32_t>(t.points.size()),
                          reinterpret_cast<int32_t(*)[4]>(t.hierarchy.data()), handle);
    return t;
}

void BM_ContourTree(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = scene(w, h), work = buffer(size_t{w} * h, 0);
    void* handle = nrkFindContoursAllocate(w);
    // This trace sees the blank work plane and serves to size the vectors; its results are
    // overwritten by the timed calls. Allocation therefore stays outside the measurement.
    Traced t = traceTree(work.get(), w, h, handle);
    select(kind);
    for (auto _ : s) {
        // The copy has to be repeated inside the loop because the trace works in place on work.
        // Without it, the second iteration would start from what the first one left behind.
        std::memcpy(work.get(), src.get(), size_t{w} * h);
        nrkFindContoursTreeu8(work.get(), w, h, w, 126, &t.n, t.holeFlag.data(), t.counts.data(), t.starts.data(),
                              t.points.data(), static_cast<uint32_t>(t.points.size()),
                              reinterpret_cast<int32_t(*)[4]>(t.hierarchy.data()), handle);
        benchmark::ClobberMemory();
    }
    // The selected kind outlives this function. Other benchmarks here call traceTree during set-up
    // before selecting their own kind, so they rely on finding the C kind restored.
    select(kC);
    nrkFindContoursDelete(handle);
    finish(s, int64_t{w} * h);
}

// Traces once, untimed and with the C kind, then times only the drawing, so both kinds draw the
// same contours. The drawing goes into the plane that was traced and is not cleared between
// iterations; each pass repeats the same calls on the same contours.
void BM_ContourDrawFilled(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer src = scene(w, h), dst = buffer(size_t{w} * h, 0);
    std::memcpy(dst.get(), src.get(), size_t{w} * h);
    void* handle = nrkFindContoursAllocate(w);
    const Traced t = traceTree(dst.get(), w, h, handle);
    nrkFindContoursDelete(handle);
    // The draw call gets its start addresses as pointers to const, so they are copied into a
    // vector of that type. They still point into t, which has to outlive the loop.
    std::vector<const uint32_t*> starts(t.starts.begin(), t.starts.end());
    // Since t is const, its hierarchy needs the const removed before it can be viewed as the rows
    // of four that the call takes.
    auto* hier = reinterpret_cast<int32_t(*)[4]>(const_cast<int32_t*>(t.hierarchy.data()));
    select(kind);
    for (auto _ : s) {
        nrkDrawContouru8(dst.get(), w, h, w, t.n, t.holeFlag.data(), t.counts.data(), starts.data(),
                         static_cast<uint32_t>(t.points.size()), t.points.data(), hier, 2, 0, 255, 0);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}

void BM_ConvexHull(benchmark::State& s, Kind kind)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer dst = scene(w, h);
    void* handle = nrkFindContoursAllocate(w);
    const Traced t = traceTree(dst.get(), w, h, handle);
    nrkFindContoursDelete(handle);
    // Both buffers are sized once for the worst case, a single contour that fills all of points,
    // so that one pair serves every contour. The hull gets two extra values, room for one more
    // point.
    std::vector<uint32_t> hull(t.points.size() + 2), work(2 * t.points.size());
    select(kind);
    for (auto _ : s) {
        for (uint32_t i = 0; i < t.n; ++i) {
            // The length passed is the number of coordinates, hence 2 * counts[i]. The hull size n
            // is reset for each contour and then dropped, as only the time matters.
            uint32_t n = 0;
            nrkFindConvexHull(t.starts[i], 2 * t.counts[i], hull.data(), &n, work.data());
        }
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h);
}

// Octagon inscribed in the image, 10 % in from its sides.
std::vector<uint32_t> octagon(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> p;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees and stepping by 45 gives the octagon flat top, bottom, left and
        // right sides. At 640x480 the first vertex is 320 + 256 * 0.924 = 557 and 240 + 192 *
        // 0.383 = 313 after rounding.
        const double a = M_PI / 8 + i * M_PI / 4;
        p.push_back(static_cast<uint32_t>(std::lround(w / 2.0 + 0.4 * w * std::cos(a))));
        p.push_back(static_cast<uint32_t>(std::lround(h / 2.0 + 0.4 * h * std::sin(a))));
    }
    return p;
}

// Shared by the one and three channel fills. Pixels are interleaved, so a row takes w * nChannel
// bytes, which is both the stride passed and the basis of the byte count.
void runFill(benchmark::State& s, Kind kind, uint32_t nChannel)
{
    const uint32_t w = static_cast<uint32_t>(width(s)), h = static_cast<uint32_t>(height(s));
    const Buffer dst = buffer(size_t{w} * h * nChannel, 0);
    const std::vector<uint32_t> poly = octagon(w, h);
    const uint8_t colour[3] = {200, 100, 50};
    select(kind);
    for (auto _ : s) {
        nrkFillConvexPolyu8(8, poly.data(), nChannel, colour, dst.get(), w, h, w * nChannel);
        benchmark::ClobberMemory();
    }
    select(kC);
    finish(s, int64_t{w} * h * nChannel);
}

void BM_FillConvexPoly1(benchmark::State& s, Kind kind) { runFill(s, kind, 1); }
void BM_FillConvexPoly3(benchmark::State& s, Kind kind) { runFill(s, kind, 3); }

// Each copy size equals the byte count that the matching benchmark reports, so the rates compare
// directly: one byte a pixel, and three for the three channel fill.
void BM_ContourTreeMemcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_ContourDrawFilledMemcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_ConvexHullMemcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_FillConvexPoly1Memcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s))); }
void BM_FillConvexPoly3Memcpy(benchmark::State& s) { copyPeer(s, static_cast<size_t>(width(s) * height(s) * 3)); }

#if NORLAK_HAVE_OPENCV
void BM_ContourTreeOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const Buffer src = scene(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, src.get());
    // Declared outside the loop so the containers persist from one iteration to the next instead
    // of being constructed and destroyed in the timed part.
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    for (auto _ : s) {
        cv::findContours(in, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_NONE);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}

// The scene's contours as OpenCV traces them (tree).
struct TracedOpenCV {
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
};

// The Mat only borrows the pixels of src, which are freed on return. That is fine here because
// contours and hierarchy own their data.
TracedOpenCV traceOpenCV(int w, int h)
{
    const Buffer src = scene(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    const cv::Mat in(h, w, CV_8UC1, src.get());
    TracedOpenCV t;
    cv::findContours(in, t.contours, t.hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_NONE);
    return t;
}

void BM_ContourDrawFilledOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const TracedOpenCV t = traceOpenCV(w, h);
    cv::Mat out = cv::Mat::zeros(h, w, CV_8UC1);
    for (auto _ : s) {
        // Index -1 asks for all contours in one call.
        cv::drawContours(out, t.contours, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8, t.hierarchy);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}

void BM_ConvexHullOpenCV(benchmark::State& s)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const TracedOpenCV t = traceOpenCV(w, h);
    std::vector<cv::Point> hull;
    for (auto _ : s) {
        for (const auto& c : t.contours) cv::convexHull(c, hull);
        benchmark::ClobberMemory();
    }
    finish(s, int64_t{w} * h);
}

void runFillOpenCV(benchmark::State& s, int type)
{
    cv::setNumThreads(1);
    const int w = static_cast<int>(width(s)), h = static_cast<int>(height(s));
    const std::vector<uint32_t> poly = octagon(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    std::vector<cv::Point> pts;
    // Turns the flat x, y list into eight points, so OpenCV fills the same octagon as runFill.
    for (size_t i = 0; i < poly.size(); i += 2) pts.emplace_back(static_cast<int>(poly[i]), static_cast<int>(poly[i + 1]));
    cv::Mat out = cv::Mat::zeros(h, w, type);
    for (auto _ : s) {
        cv::fillConvexPoly(out, pts, cv::Scalar(200, 100, 50), cv::LINE_8, 0);
        benchmark::ClobberMemory();
    }
    // Total pixels times element size gives w * h bytes for CV_8UC1 and three times that for
    // CV_8UC3, the same figures runFill reports.
    finish(s, static_cast<int64_t>(out.total() * out.elemSize()));
}
void BM_FillConvexPoly1OpenCV(benchmark::State& s) { runFillOpenCV(s, CV_8UC1); }
void BM_FillConvexPoly3OpenCV(benchmark::State& s) { runFillOpenCV(s, CV_8UC3); }
#endif

} // namespace

NRK_BENCH_KINDS(BM_ContourTree);
NRK_BENCH_KINDS(BM_ContourDrawFilled);
NRK_BENCH_KINDS(BM_ConvexHull);
NRK_BENCH_KINDS(BM_FillConvexPoly1);
NRK_BENCH_KINDS(BM_FillConvexPoly3);
BENCHMARK(BM_ContourTreeMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_ContourDrawFilledMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_ConvexHullMemcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_FillConvexPoly1Memcpy)->Apply(nrkbench::sizes);
BENCHMARK(BM_FillConvexPoly3Memcpy)->Apply(nrkbench::sizes);
#if NORLAK_HAVE_OPENCV
BENCHMARK(BM_ContourTreeOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_ContourDrawFilledOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_ConvexHullOpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FillConvexPoly1OpenCV)->Apply(nrkbench::sizes);
BENCHMARK(BM_FillConvexPoly3OpenCV)->Apply(nrkbench::sizes);
#endif
