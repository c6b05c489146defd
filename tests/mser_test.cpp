// MSER detector. Fixtures whose regions follow by hand from the stability
// rule: a strip whose sizes per level are 10, 12, 13, 14, 30 (one dark
// region of 14 pixels, variation 13076); a row-major staircase with two
// nested dark regions of 30 and 120 pixels; "basin" cells (a dark or bright
// staircase inside a ring with a one-pixel gap next to its extremum, so the
// flood enters at the extremum and every level change is a raise) that
// give exactly one region each, for counts, trimming and capacity. A
// brute-force reference (threshold at every level, connected component
// of the seed, the stability rule on the size sequence) checks single-basin
// images in both connectivities; the bright pass is checked on the
// inverted image. Every region must be the whole connected component of
// the pixels at or beyond its extreme grey (a flood fill in the test), on
// small images where components merge at a region's level and on blurred
// noise and shapes. Strips where a smaller run merges in at a level the
// stability, area or diversity test reads check that each reads the whole
// component; strips where the component is the larger side of a merge at
// the level after a tested one check that the level left by the merge is
// tested; on the noise and shapes every region's area, variation, local
// minimum below maxVariation and diversity are recomputed from flood fills. Threaded members, both
// bindings and every variant must give identical outputs; thread starts
// and scratch requests are made to fail. Handle limits, flood tables, the reciprocal, the pre-processing
// kernels and the box kernels have their own tests. OpenCV's MSER is a
// qualitative peer for separated blobs.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMserFxp.h"
#include "support/bothBindings.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#endif

using namespace nrktest;

namespace {

constexpr uint32_t kUnset = 0xDEADBEEF;

// ---- Images -------------------------------------------------------------------------------

struct Img {
    uint32_t w = 0, h = 0, stride = 0;
    std::vector<uint8_t> block;
    size_t offset = 0;
    Img() = default;
    // misalign: offset of the first pixel from a 32-byte boundary.
    Img(uint32_t width, uint32_t height, uint32_t rowStride = 0, uint32_t misalign = 0, uint8_t fill = 0)
        : w(width), h(height), stride(rowStride ? rowStride : width), block(size_t{stride} * height + 64, 0x5A)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(block.data());
        offset = ((32 - base % 32) % 32) + misalign;
        for (uint32_t y = 0; y < h; ++y) std::memset(row(y), fill, w);
    }
    Img(const Img& o) : Img(o.w, o.h, o.stride, o.misalign())
    {
        for (uint32_t y = 0; y < h; ++y) std::memcpy(row(y), o.row(y), w);
    }
    Img& operator=(const Img& o)
    {
        Img c(o);
        std::swap(*this, c);
        return *this;
    }
    Img(Img&&) = default;
    Img& operator=(Img&&) = default;
    uint32_t misalign() const { return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(data())) % 32); }
    uint8_t* data() { return block.data() + offset; }
    const uint8_t* data() const { return block.data() + offset; }
    uint8_t* row(uint32_t y) { return data() + size_t{y} * stride; }
    const uint8_t* row(uint32_t y) const { return data() + size_t{y} * stride; }
    uint8_t& at(uint32_t x, uint32_t y) { return row(y)[x]; }
    uint8_t at(uint32_t x, uint32_t y) const { return row(y)[x]; }
    Img relaid(uint32_t newStride, uint32_t mis) const
    {
        Img c(w, h, newStride, mis);
        for (uint32_t y = 0; y < h; ++y) std::memcpy(c.row(y), row(y), w);
        return c;
    }
    Img inverted() const
    {
        Img c(*this);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) c.at(x, y) = static_cast<uint8_t>(255 - at(x, y));
        return c;
    }
};

// A strip whose dark-pass sizes rise and fall once: levels 10 (10 pixels), 11 (2),
// 12 (1), 13 (1), 14 (16) along row 1 from (1,1) on a background of 200;
// plus-pass sizes 10, 12, 13, 14, 30 at levels 10 to 14.
Img stripImage()
{
    Img m(64, 8, 0, 0, 200);
    const int levels[30] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 11, 12, 13, 14,
                            14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
    for (uint32_t i = 0; i < 30; ++i) m.at(1 + i, 1) = static_cast<uint8_t>(levels[i]);
    return m;
}

// Interior filled row by row from (1,1) with the level of each index; every
// prefix and suffix of the order is connected, so both passes see one basin.
Img staircaseImage()
{
    Img m(64, 12, 0, 0, 0);
    uint32_t i = 0;
    for (uint32_t y = 1; y + 1 < m.h; ++y)
        for (uint32_t x = 1; x + 1 < m.w; ++x, ++i)
            m.at(x, y) = static_cast<uint8_t>(i < 20    ? 10
                                              : i < 24  ? 11
                                              : i < 27  ? 12
                                              : i < 30  ? 13
                                              : i < 90  ? 14
                                              : i < 100 ? 15
                                              : i < 110 ? 16
                                              : i < 120 ? 17
                                              : i < 400 ? 18
                                                        : 200);
    return m;
}

// Cells of 16 x 8 pixels on a background of 200, four per row. A dark cell
// holds a 12 x 5 staircase of levels 10 (10 pixels), 11 (2), 12, 13, 14 (16),
// 15 (30) in row-major order inside a ring of 250 whose only gap is the pixel
// left of the staircase's first pixel; a bright cell the same with levels
// 255 minus those and a ring of 5. Each cell gives one region of 14 pixels:
// the first 14 staircase pixels.
struct Basins {
    Img img;
    std::vector<std::set<std::pair<uint32_t, uint32_t>>> darkSets, brightSets;
};

// Level of staircase pixel i (0 .. 59) and the size of the cell's region.
struct Profile {
    int (*level)(uint32_t i);
    uint32_t regionSize;
};
const Profile kSteps{[](uint32_t i) { return i < 10 ? 10 : i < 12 ? 11 : i < 13 ? 12 : i < 14 ? 13 : i < 30 ? 14 : 15; },
                     14};

Basins basinImage(int dark, int bright, const Profile& profile = kSteps)
{
    const int cells = dark + bright;
    const uint32_t rows = static_cast<uint32_t>((cells + 3) / 4);
    Basins b;
    b.img = Img(66, rows * 8 + 2, 0, 0, 200);
    for (int c = 0; c < cells; ++c) {
        const bool isDark = c < dark;
        const uint32_t x0 = 1 + 16 * static_cast<uint32_t>(c % 4), y0 = 1 + 8 * static_cast<uint32_t>(c / 4);
        for (uint32_t y = y0 + 1; y <= y0 + 7; ++y)
            for (uint32_t x = x0 + 1; x <= x0 + 14; ++x) b.img.at(x, y) = isDark ? 250 : 5;
        b.img.at(x0 + 1, y0 + 2) = 200;
        std::set<std::pair<uint32_t, uint32_t>> set;
        for (uint32_t i = 0; i < 60; ++i) {
            const uint32_t x = x0 + 2 + i % 12, y = y0 + 2 + i / 12;
            const int level = profile.level(i);
            b.img.at(x, y) = static_cast<uint8_t>(isDark ? level : 255 - level);
            if (i < profile.regionSize) set.insert({x, y});
        }
        (isDark ? b.darkSets : b.brightSets).push_back(set);
    }
    return b;
}

// Box-blurred noise: many nested and disjoint regions of both polarities.
Img smoothNoise(uint32_t w, uint32_t h, uint32_t seed, uint32_t stride = 0, uint32_t misalign = 0)
{
    std::mt19937 rng(seed);
    std::vector<int> noise(size_t{w} * h);
    for (int& v : noise) v = static_cast<int>(rng() % 256);
    Img m(w, h, stride, misalign);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            int s = 0, n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int xx = static_cast<int>(x) + dx, yy = static_cast<int>(y) + dy;
                    if (xx < 0 || yy < 0 || xx >= static_cast<int>(w) || yy >= static_cast<int>(h)) continue;
                    s += noise[static_cast<size_t>(yy) * w + static_cast<size_t>(xx)];
                    ++n;
                }
            m.at(x, y) = static_cast<uint8_t>(s / n);
        }
    return m;
}

// ---- Handles and runs ---------------------------------------------------------------------

struct Params {
    uint32_t delta = 2, minArea = 5, maxArea = 300;
    float maxVar = 0.5f, minDiv = 0.2f;
};

class Handle {
  public:
    Handle(uint32_t w, uint32_t h, bool nn8, const Params& p = {})
    {
        const int32_t r = nn8 ? nrkMserNN8Init(w, h, p.delta, p.minArea, p.maxArea, p.maxVar, p.minDiv, &h_)
                              : nrkMserInit(w, h, p.delta, p.minArea, p.maxArea, p.maxVar, p.minDiv, &h_);
        EXPECT_EQ(r, 1);
    }
    ~Handle()
    {
        if (h_) nrkMserRelease(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    void* get() const { return h_; }
    MSER_sHandle* raw() const { return static_cast<MSER_sHandle*>(h_); }

  private:
    void* h_ = nullptr;
};

enum class Variant { U8, Ext, V2, ExtV2, NN8, ExtNN8, V3, Split };
const char* nameOf(Variant v)
{
    static const char* names[] = {"Mseru8", "MserExtu8", "Mseru8_v2", "MserExtu8_v2",
                                  "MserNN8u8", "MserExtNN8u8", "MserExtu8_v3", "MserSplitExtu8"};
    return names[static_cast<int>(v)];
}
bool hasExt(Variant v) { return v == Variant::Ext || v == Variant::ExtV2 || v == Variant::ExtNN8 || v == Variant::V3; }

// Everything a call wrote, cut to the reported counts; guards after every
// array are checked.
struct Outcome {
    int32_t result = -1;
    uint32_t count = kUnset, countPlus = kUnset; // countPlus: split variant only
    std::vector<uint32_t> numPoints, points, variation, nodeId, nodeCounter, start;
    std::vector<int32_t> polarity;
    std::vector<uint16_t> boxes;
    bool guardsIntact = true;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& r)
{
    os << "result " << r.result << " count " << r.count << " plus " << r.countPlus << " points";
    for (uint32_t n : r.numPoints) os << " " << n;
    os << " var";
    for (uint32_t n : r.variation) os << " " << n;
    return os;
}

template <class T>
struct Guarded {
    std::vector<T> v;
    size_t n;
    Guarded(size_t count, T fill) : v(count + 8, fill), n(count)
    {
        for (size_t i = n; i < v.size(); ++i) v[i] = static_cast<T>(0x5A5A5A5A);
    }
    T* data() { return v.data(); }
    bool intact() const
    {
        for (size_t i = n; i < v.size(); ++i)
            if (v[i] != static_cast<T>(0x5A5A5A5A)) return false;
        return true;
    }
    template <class U>
    std::vector<U> first(size_t k) const
    {
        return std::vector<U>(v.begin(), v.begin() + static_cast<ptrdiff_t>(std::min(k, n)));
    }
};

// slot 0: single-threaded member, 1: threaded member.
Outcome run(Variant v, void* handle, const Img& img, uint32_t maxContours, uint32_t pointsArraySize, int slot,
        uint32_t srcWidth = 0, uint32_t srcHeight = 0, uint32_t srcStride = 0)
{
    const uint32_t w = srcWidth ? srcWidth : img.w, h = srcHeight ? srcHeight : img.h;
    const uint32_t s = srcStride ? srcStride : img.stride;
    const size_t cap = maxContours ? maxContours : 1;
    Outcome r;
    uint32_t count = kUnset, countPlus = kUnset;
    // Values of the point arrays: x and y per point; the shared path holds
    // pointsArraySize values; the split variant has two arrays.
    const size_t values = v == Variant::V3 ? pointsArraySize : (v == Variant::Split ? 4 : 2) * size_t{pointsArraySize};
    Guarded<uint32_t> numPoints(2 * cap, kUnset), points32(values, kUnset),
        variation(2 * cap, kUnset), nodeId(2 * cap, kUnset), nodeCounter(2 * cap, kUnset), start(cap, kUnset);
    Guarded<uint16_t> points16(values, 0xBEEF), boxes(8 * cap, 0xBEEF);
    Guarded<int32_t> polarity32(cap, 77);
    Guarded<int8_t> polarity8(cap, 77);
    // The threaded members reach their slots with the first mode selection.
    if (slot == 1 && nrkFuncTable.nrkMseru8_v2_[1] == nrkFuncTable.nrkMseru8_v2_[0]) bind(Binding::C);
    const uint8_t* src = img.data();
    auto& t = nrkFuncTable;
    switch (v) {
    case Variant::U8:
        t.nrkMseru8_[slot](handle, src, w, h, s, maxContours, &count, numPoints.data(), pointsArraySize,
                           points32.data());
        break;
    case Variant::Ext:
        t.nrkMserExtu8_[slot](handle, src, w, h, s, maxContours, &count, numPoints.data(), points32.data(),
                              pointsArraySize, variation.data(), polarity32.data(), nodeId.data(),
                              nodeCounter.data());
        break;
    case Variant::V2:
        r.result = t.nrkMseru8_v2_[slot](handle, src, w, h, s, maxContours, &count, boxes.data(), numPoints.data(),
                                         pointsArraySize, points16.data());
        break;
    case Variant::NN8:
        r.result = t.nrkMserNN8u8_[slot](handle, src, w, h, s, maxContours, &count, boxes.data(), numPoints.data(),
                                         pointsArraySize, points16.data());
        break;
    case Variant::ExtV2:
        r.result = t.nrkMserExtu8_v2_[slot](handle, src, w, h, s, maxContours, &count, boxes.data(),
                                            numPoints.data(), pointsArraySize, points16.data(), variation.data(),
                                            polarity8.data(), nodeId.data(), nodeCounter.data());
        break;
    case Variant::ExtNN8:
        r.result = t.nrkMserExtNN8u8_[slot](handle, src, w, h, s, maxContours, &count, boxes.data(),
                                            numPoints.data(), pointsArraySize, points16.data(), variation.data(),
                                            polarity8.data(), nodeId.data(), nodeCounter.data());
        break;
    case Variant::V3:
        r.result = t.nrkMserExtu8_v3_[slot](handle, src, w, h, s, maxContours, &count, boxes.data(), start.data(),
                                            numPoints.data(), pointsArraySize, points16.data(), variation.data(),
                                            polarity8.data(), nodeId.data(), nodeCounter.data());
        break;
    case Variant::Split: {
        const uint32_t c = static_cast<uint32_t>(cap);
        r.result = nrkInternalFuncTable.nrkMserSplitExtu8_[slot](
            handle, src, w, h, s, pointsArraySize, points16.data(), points16.data() + 2 * size_t{pointsArraySize}, maxContours,
            &count, numPoints.data(), boxes.data(), variation.data(), nodeId.data(), nodeCounter.data(), &countPlus,
            numPoints.data() + c, boxes.data() + 4 * c, variation.data() + c, nodeId.data() + c,
            nodeCounter.data() + c);
        break;
    }
    }
    r.count = count;
    r.countPlus = countPlus;
    r.guardsIntact = numPoints.intact() && points32.intact() && variation.intact() && nodeId.intact() &&
                     nodeCounter.intact() && start.intact() && points16.intact() && boxes.intact() &&
                     polarity32.intact() && polarity8.intact();
    if (count == kUnset) return r;
    const bool split = v == Variant::Split;
    const size_t n = count;
    auto perRegion = [&](const Guarded<uint32_t>& g) {
        if (!split) return g.first<uint32_t>(n);
        std::vector<uint32_t> out = g.first<uint32_t>(n);
        for (size_t i = 0; i < countPlus && cap + i < g.n; ++i) out.push_back(g.v[cap + i]);
        return out;
    };
    r.numPoints = perRegion(numPoints);
    uint64_t total = 0;
    for (uint32_t k : r.numPoints) total += k;
    if (v == Variant::U8 || v == Variant::Ext) {
        r.points = points32.first<uint32_t>(2 * total);
    } else if (v == Variant::V3) {
        r.points = points16.first<uint32_t>(pointsArraySize);
        r.start = start.first<uint32_t>(n);
    } else if (split) {
        const uint64_t minusPoints = [&] {
            uint64_t t2 = 0;
            for (size_t i = 0; i < n; ++i) t2 += r.numPoints[i];
            return t2;
        }();
        r.points = points16.first<uint32_t>(2 * minusPoints);
        for (uint64_t i = 0; i < 2 * (total - minusPoints); ++i)
            r.points.push_back(points16.v[2 * size_t{pointsArraySize} + i]);
    } else {
        r.points = points16.first<uint32_t>(2 * total);
    }
    if (v != Variant::U8 && v != Variant::Ext) {
        r.boxes = boxes.first<uint16_t>(4 * n);
        if (split)
            for (size_t i = 0; i < 4 * size_t{countPlus}; ++i) r.boxes.push_back(boxes.v[4 * cap + i]);
    }
    if (hasExt(v) || split) {
        r.variation = perRegion(variation);
        r.nodeId = perRegion(nodeId);
        r.nodeCounter = perRegion(nodeCounter);
    }
    if (v == Variant::Ext) r.polarity = polarity32.first<int32_t>(n);
    if (v == Variant::ExtV2 || v == Variant::ExtNN8 || v == Variant::V3)
        for (size_t i = 0; i < n; ++i) r.polarity.push_back(polarity8.v[i]);
    return r;
}

// Points of region i of a point-list run, as a set.
std::set<std::pair<uint32_t, uint32_t>> pointSet(const Outcome& r, size_t region)
{
    size_t first = 0;
    for (size_t i = 0; i < region; ++i) first += r.numPoints[i];
    std::set<std::pair<uint32_t, uint32_t>> s;
    for (size_t k = 0; k < r.numPoints[region]; ++k) s.insert({r.points[2 * (first + k)], r.points[2 * (first + k) + 1]});
    return s;
}

std::set<std::pair<uint32_t, uint32_t>> rowRun(uint32_t y, uint32_t x0, uint32_t x1)
{
    std::set<std::pair<uint32_t, uint32_t>> s;
    for (uint32_t x = x0; x <= x1; ++x) s.insert({x, y});
    return s;
}

using PixelSets = std::set<std::set<std::pair<uint32_t, uint32_t>>>;

// The interior pixels at or below `level` (dark) or at or above it (bright)
// that are 4- or 8-connected to `seed` (the outer ring excluded): the
// region at that level which holds the seed, empty when the seed itself
// lies beyond the level.
std::set<std::pair<uint32_t, uint32_t>> component(const Img& m, bool nn8, bool dark, int level,
                                                  std::pair<uint32_t, uint32_t> seed)
{
    auto inside = [&](uint32_t x, uint32_t y) { return dark ? m.at(x, y) <= level : m.at(x, y) >= level; };
    std::set<std::pair<uint32_t, uint32_t>> comp;
    if (!inside(seed.first, seed.second)) return comp;
    std::vector<std::pair<uint32_t, uint32_t>> stack = {seed};
    comp.insert(seed);
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!nn8 && dx != 0 && dy != 0)) continue;
                const uint32_t xx = x + dx, yy = y + dy;
                if (xx < 1 || yy < 1 || xx + 1 >= m.w || yy + 1 >= m.h || !inside(xx, yy)) continue;
                if (comp.insert({xx, yy}).second) stack.push_back({xx, yy});
            }
    }
    return comp;
}

const Variant kAllVariants[] = {Variant::U8, Variant::Ext, Variant::V2, Variant::ExtV2, Variant::V3, Variant::Split};

uint32_t pathSize(const Img& m) { return m.w * m.h * 4; }

// ---- Handle -------------------------------------------------------------------------------

struct InitCase {
    const char* name;
    uint32_t w, h, delta, minArea, maxArea;
    float maxVar, minDiv;
    bool nn8;
    const char* message; // null: success
};

TEST(MserInit, LimitsAndMessages)
{
    const char* kWidth = "ERROR: image width must be greater than 50 for MSER.\n";
    const char* kHeight = "ERROR: image height must be greater than 5 for MSER.\n";
    const char* kCheck = "src/cpu/norlakMserFxpC@203:";
    // N of 51 x 6 is 49 * 4 = 196.
    const InitCase cases[] = {
        {"width 51", 51, 6, 2, 10, 100, 0.25f, 0.2f, false, nullptr},
        {"width 50", 50, 6, 2, 10, 100, 0.25f, 0.2f, false, kWidth},
        {"height 5", 51, 5, 2, 10, 100, 0.25f, 0.2f, false, kHeight},
        {"NN8 width 50", 50, 6, 2, 10, 100, 0.25f, 0.2f, true, kWidth},
        {"NN8 height 6", 51, 6, 2, 10, 100, 0.25f, 0.2f, true, nullptr},
        {"stride 8160", 8160, 6, 2, 10, 100, 0.25f, 0.2f, false, nullptr},
        {"stride 8192", 8161, 6, 2, 10, 100, 0.25f, 0.2f, false, kCheck},
        {"delta 0", 51, 6, 0, 10, 100, 0.25f, 0.2f, false, kCheck},
        {"delta 256", 51, 6, 256, 10, 100, 0.25f, 0.2f, false, kCheck},
        {"delta 1", 51, 6, 1, 10, 100, 0.25f, 0.2f, false, nullptr},
        {"delta 255", 51, 6, 255, 10, 100, 0.25f, 0.2f, false, nullptr},
        {"minArea N", 51, 6, 2, 196, 1000, 0.25f, 0.2f, false, kCheck},
        {"minArea N-1", 51, 6, 2, 195, 1000, 0.25f, 0.2f, false, nullptr},
        {"maxArea minArea+1", 51, 6, 2, 10, 11, 0.25f, 0.2f, false, kCheck},
        {"maxArea minArea+2", 51, 6, 2, 10, 12, 0.25f, 0.2f, false, nullptr},
        {"maxArea 1", 51, 6, 2, 0, 1, 0.25f, 0.2f, false, kCheck},
        {"maxVariation 0", 51, 6, 2, 10, 100, 0.0f, 0.2f, false, kCheck},
        {"maxVariation NaN", 51, 6, 2, 10, 100, NAN, 0.2f, false, kCheck},
        {"minDiversity 256", 51, 6, 2, 10, 100, 0.25f, 256.0f, false, kCheck},
        {"minDiversity 255.9", 51, 6, 2, 10, 100, 0.25f, 255.9f, false, nullptr},
        {"minDiversity -1", 51, 6, 2, 10, 100, 0.25f, -1.0f, false, nullptr},
        // Sizes of 65,536 and more are refused, not reduced to 16 bits.
        {"width 65596", 65596, 6, 2, 10, 100, 0.25f, 0.2f, false, kWidth},
        {"height 65542", 51, 65542, 2, 10, 100, 0.25f, 0.2f, true, kHeight},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        void* handle = reinterpret_cast<void*>(uintptr_t{0x1234});
        const int32_t r = c.nn8 ? nrkMserNN8Init(c.w, c.h, c.delta, c.minArea, c.maxArea, c.maxVar, c.minDiv, &handle)
                                : nrkMserInit(c.w, c.h, c.delta, c.minArea, c.maxArea, c.maxVar, c.minDiv, &handle);
        const std::vector<std::string> messages = log.messages(nrk::kTagLib);
        if (!c.message) {
            EXPECT_EQ(r, 1);
            ASSERT_NE(handle, reinterpret_cast<void*>(uintptr_t{0x1234}));
            const MSER_sHandle* h = static_cast<const MSER_sHandle*>(handle);
            EXPECT_EQ(h->nStride, (c.w + 31) & ~31u);
            EXPECT_EQ(h->nNumPixels, (c.w - 2) * (c.h - 2));
            EXPECT_TRUE(messages.empty());
            nrkMserRelease(handle);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(handle, reinterpret_cast<void*>(uintptr_t{0x1234}));
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
            EXPECT_EQ(messages[1], "Failed to initialize MSER handle!\n");
        }
    }
}

TEST(MserFlood, TableEntries)
{
    using namespace nrk::mser;
    EXPECT_EQ(kFloodOperation4[0x00], BOUNDARY_E);
    EXPECT_EQ(kFloodOperation4[0x01], DOWNHILL_E);
    EXPECT_EQ(kFloodOperation4[0x10], BOUNDARY_S);
    EXPECT_EQ(kFloodOperation4[0x11], BOUNDARY_S);
    EXPECT_EQ(kFloodOperation4[0x12], DOWNHILL_S);
    EXPECT_EQ(kFloodOperation4[0x78], DOWNHILL_N); // E, S, W reached, N downhill
    EXPECT_EQ(kFloodOperation4[0x38], BOUNDARY_W);
    EXPECT_EQ(kFloodOperation4[0x74], BOUNDARY_N);
    for (uint32_t m = 0xF0; m <= 0xFF; ++m) EXPECT_EQ(kFloodOperation4[m], ALL_EDGES_ACCESSED) << m;
    const std::set<int> allowed = {0, 2, 4, 6, 8, 10, 12, 14, 16};
    for (uint32_t m = 0; m < 256; ++m) EXPECT_TRUE(allowed.count(kFloodOperation4[m])) << m;
    // Eight directions: E, SE, S, SW, W, NW, N, NE.
    EXPECT_EQ(floodOperationNN8(0x0000), BOUNDARY_E);
    EXPECT_EQ(floodOperationNN8(0x0001), DOWNHILL_E);
    EXPECT_EQ(floodOperationNN8(0x0100), BOUNDARY_SE);
    EXPECT_EQ(floodOperationNN8(0x0102), DOWNHILL_SE);
    EXPECT_EQ(floodOperationNN8(0x7F80), DOWNHILL_NE);
    EXPECT_EQ(floodOperationNN8(0x7F7F), BOUNDARY_NE);
    EXPECT_EQ(floodOperationNN8(0xBF40), DOWNHILL_N);
    EXPECT_EQ(floodOperationNN8(0xFF00), ALL_EDGES_ACCESSED);
    EXPECT_EQ(floodOperationNN8(0xFFFF), ALL_EDGES_ACCESSED);
}

// Row y = (p * r) >> q equals p / s for every stride the handle can have and
// every interior column of every 16-bit row, except stride 8000 from row
// 65,075; corrected, the column and row are exact everywhere. The quotient
// is monotonic in p, so the two ends of a row decide the whole row.
TEST(MserReciprocal, RawQuotientExactButOneStrideCorrectedEverywhere)
{
    Word16 q = 0;
    EXPECT_EQ(nrk_approx_inv_newt(32, 3, &q), 0x7FFFFFFF);
    EXPECT_EQ(q, 36);
    for (uint32_t s = 32; s <= 8160; s += 32) {
        const Word32 r = nrk_approx_inv_newt(static_cast<Word32>(s), 3, &q);
        const nrk::mser::IndexToXY toXY = nrk::mser::indexToXY(s);
        bool rawExact = true;
        uint32_t firstBadRow = 0;
        for (uint32_t y = 0; y < 65536; ++y) {
            const uint64_t p1 = uint64_t{y} * s + 1, p2 = uint64_t{y} * s + s - 2;
            const bool exact = static_cast<uint64_t>((static_cast<int64_t>(p1) * r) >> q) == y &&
                               static_cast<uint64_t>((static_cast<int64_t>(p2) * r) >> q) == y;
            if (!exact && rawExact) {
                rawExact = false;
                firstBadRow = y;
            }
            if (uint64_t{y} * s + s - 1 > 0xFFFFFFFFu) continue;
            uint32_t x0, y0, x1, y1;
            toXY(y * s, x0, y0);
            toXY(y * s + s - 1, x1, y1);
            ASSERT_TRUE(x0 == 0 && y0 == y && x1 == s - 1 && y1 == y) << "stride " << s << " row " << y;
        }
        if (s == 8000) {
            EXPECT_FALSE(rawExact);
            EXPECT_EQ(firstBadRow, 65075u);
        } else {
            EXPECT_TRUE(rawExact) << "stride " << s << " row " << firstBadRow;
        }
    }
}

// ---- Pre-processing -----------------------------------------------------------------------

struct MaskSnapshot {
    std::vector<uint8_t> bytes;
    std::vector<ptrdiff_t> buckets;
    bool operator==(const MaskSnapshot&) const = default;
};

MaskSnapshot preProcess(MSER_sHandle* h, const Img& img, bool plus)
{
    // The kernel reads the working image with the handle's stride.
    Img work = img.relaid(h->nStride, 0);
    h->pImgAligned = work.data();
    h->bImgCopied = 0;
    if (h->isNN8)
        NRK_HELPER_CALL(plus ? MSER_NN8_PreProcessPlus_ : MSER_NN8_PreProcessMinus_)(reinterpret_cast<uintptr_t>(h));
    else
        NRK_HELPER_CALL(plus ? MSER_PreProcessPlus_ : MSER_PreProcessMinus_)(reinterpret_cast<uintptr_t>(h));
    h->pImgAligned = nullptr;
    MaskSnapshot s;
    const size_t px = h->isNN8 ? 4 : 2;
    const uint8_t* mask = static_cast<const uint8_t*>(plus ? h->pMaskPlus : h->pMaskMinus);
    for (uint32_t y = 0; y < h->nHeight; ++y)
        s.bytes.insert(s.bytes.end(), mask + size_t{y} * h->nStride * px, mask + (size_t{y} * h->nStride + h->nWidth) * px);
    void** queue = plus ? h->ppBoundaryQueuePlus : h->ppBoundaryQueueMinus;
    void*** buckets = plus ? h->apBoundaryQueuePlus : h->apBoundaryQueueMinus;
    for (int g = 0; g < 256; ++g) {
        s.buckets.push_back(buckets[g] - queue);
        EXPECT_EQ(*buckets[g], nullptr);
    }
    return s;
}

TEST(MserPreProcess, NeonEqualsCInEveryBit)
{
    for (uint32_t w : {63u, 64u, 81u, 130u}) {
        for (uint32_t hgt : {6u, 9u}) {
            for (bool nn8 : {false, true}) {
                for (bool plus : {false, true}) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt) + (nn8 ? " NN8" : " 4") +
                                 (plus ? " plus" : " minus"));
                    Img img = smoothNoise(w, hgt, w * 7 + hgt);
                    // Plateaus: equal greys never set a comparison bit.
                    for (uint32_t x = 10; x < 30; ++x) img.at(x, 2) = img.at(x, 3) = 77;
                    Handle handle(w, hgt, nn8);
                    const auto [c, v] = underBoth([&] { return preProcess(handle.raw(), img, plus); });
                    EXPECT_EQ(c, v);
                    // Wall edges of the corner pixels.
                    const size_t px = nn8 ? 4 : 2;
                    auto maskOf = [&](uint32_t x, uint32_t y) {
                        const size_t o = (size_t{y} * w + x) * px;
                        return nn8 ? uint32_t{c.bytes[o + 2]} | uint32_t{c.bytes[o + 3]} << 8 : uint32_t{c.bytes[o + 1]};
                    };
                    if (nn8) {
                        EXPECT_EQ(maskOf(1, 1) >> 8, 0xF8u); // SW, W, NW, N, NE
                        EXPECT_EQ(maskOf(w - 2, hgt - 2) >> 8, 0x8Fu); // E, SE, S, SW, NE
                        EXPECT_EQ(maskOf(0, 3), 0xFFFFu);
                        EXPECT_EQ(c.bytes[(size_t{3} * w) * px], plus ? 255 : 0);
                    } else {
                        EXPECT_EQ(maskOf(1, 1) >> 4, 0xCu); // W, N
                        EXPECT_EQ(maskOf(w - 2, hgt - 2) >> 4, 0x3u); // E, S
                        EXPECT_EQ(maskOf(5, 2) >> 4, 0x0u);
                        EXPECT_EQ(maskOf(w - 1, 3), 0xFFu);
                    }
                    // Comparison bits of an interior pixel, by hand.
                    const uint8_t g = img.at(5, 3);
                    auto lower = [&](uint32_t x, uint32_t y) { return plus ? img.at(x, y) < g : img.at(x, y) > g; };
                    const uint32_t m = maskOf(5, 3);
                    if (nn8)
                        EXPECT_EQ(m & 0xFF, uint32_t{lower(6, 3)} | lower(6, 4) << 1 | lower(5, 4) << 2 |
                                                lower(4, 4) << 3 | lower(4, 3) << 4 | lower(4, 2) << 5 |
                                                lower(5, 2) << 6 | lower(6, 2) << 7);
                    else
                        EXPECT_EQ(m & 0xF, uint32_t{lower(6, 3)} | lower(5, 4) << 1 | lower(4, 3) << 2 |
                                               lower(5, 2) << 3);
                    EXPECT_EQ(maskOf(12, 2) & (nn8 ? 0x04u : 0x02u), 0u); // equal grey below
                }
            }
        }
    }
}

// One dark 6 x 3 square (grey 20) on grey 180: after plus pre-processing,
// bucket g+1 starts (bin g) + 1 slots after bucket g.
TEST(MserPreProcess, TwoLevelBuckets)
{
    forEachBinding([](Binding) {
        Img img(64, 8, 0, 0, 180);
        for (uint32_t y = 2; y < 5; ++y)
            for (uint32_t x = 10; x < 16; ++x) img.at(x, y) = 20;
        Handle handle(64, 8, false);
        const MaskSnapshot s = preProcess(handle.raw(), img, true);
        const ptrdiff_t N = 62 * 6;
        for (int g = 0; g < 256; ++g) {
            const ptrdiff_t expected = g <= 20 ? g : g <= 180 ? g + 18 : g + N;
            EXPECT_EQ(s.buckets[g], expected) << g;
        }
    });
}

// ---- Boxes --------------------------------------------------------------------------------

TEST(MserBoundBox, HandFixtureUnderBothBindings)
{
    // Regions of 1, 3, 9 and 12 points.
    const std::vector<uint16_t> xy = {
        7, 9,                                                                      // {7,7,9,9}
        5, 5, 2, 8, 9, 1,                                                          // {2,9,8,1}
        10, 10, 11, 12, 9, 30, 40, 11, 12, 13, 3, 10, 10, 2, 20, 20, 65535, 10,    // {3,65535,30,2}
        100, 1, 101, 2, 102, 3, 103, 4, 104, 5, 105, 6, 106, 7, 107, 8, 99, 50, 108, 9, 109, 0, 110, 11};
    std::vector<uint32_t> counts = {1, 3, 9, 12};
    const std::vector<uint16_t> expected = {7, 7, 9, 9, 2, 9, 8, 1, 3, 65535, 30, 2, 99, 110, 50, 0};
    forEachBinding([&](Binding b) {
        std::vector<uint16_t> rec(17, 0xABCD);
        NRK_HELPER_CALL(MSER_boundBox_)(xy.data(), 4, counts.data(), rec.data());
        EXPECT_EQ(std::vector<uint16_t>(rec.begin(), rec.begin() + 16), expected) << nameOf(b);
        EXPECT_EQ(rec[16], 0xABCD);
        // Shared path: the same regions by start index, in another order.
        std::vector<uint32_t> starts = {26, 0, 8, 2};
        std::vector<uint32_t> counts3 = {12, 1, 9, 3};
        std::vector<uint16_t> path(xy);
        std::vector<uint16_t> rec3(17, 0xABCD);
        NRK_HELPER_CALL(MSER_boundBox_v3_)(4, counts3.data(), starts.data(), path.data(), rec3.data());
        const std::vector<uint16_t> expected3 = {99, 110, 50, 0, 7, 7, 9, 9, 3, 65535, 30, 2, 2, 9, 8, 1};
        EXPECT_EQ(std::vector<uint16_t>(rec3.begin(), rec3.begin() + 16), expected3) << nameOf(b);
        EXPECT_EQ(rec3[16], 0xABCD);
    });
}

// ---- Detection: hand fixtures -------------------------------------------------------------

TEST(MserDetect, StabilitySequenceGivesOneRegionOf14Pixels)
{
    const Img img = stripImage();
    for (bool nn8 : {false, true}) {
        const std::vector<Variant> variants =
            nn8 ? std::vector<Variant>{Variant::NN8, Variant::ExtNN8}
                : std::vector<Variant>(std::begin(kAllVariants), std::end(kAllVariants));
        Handle handle(64, 8, nn8);
        for (Variant v : variants) {
            forEachBinding([&](Binding b) {
                for (int slot : {0, 1}) {
                    SCOPED_TRACE(std::string(nameOf(v)) + " " + nameOf(b) + " slot " + std::to_string(slot));
                    const Outcome r = run(v, handle.get(), img, 10, v == Variant::V3 ? pathSize(img) : 100, slot);
                    EXPECT_TRUE(r.guardsIntact);
                    if (v != Variant::U8 && v != Variant::Ext) {
                        EXPECT_EQ(r.result, 1);
                    }
                    const bool split = v == Variant::Split;
                    ASSERT_EQ(r.count, split ? 0u : 1u);
                    if (split) {
                        ASSERT_EQ(r.countPlus, 1u);
                    }
                    ASSERT_EQ(r.numPoints, std::vector<uint32_t>{14});
                    // The region's pixels in flood order: the row from (1,1) east.
                    std::vector<uint32_t> expected;
                    for (uint32_t x = 1; x <= 14; ++x) expected.insert(expected.end(), {x, 1});
                    if (v == Variant::V3) {
                        EXPECT_EQ(r.start, std::vector<uint32_t>{pathSize(img) / 2});
                        EXPECT_EQ(std::vector<uint32_t>(r.points.begin() + pathSize(img) / 2,
                                                        r.points.begin() + pathSize(img) / 2 + 28),
                                  expected);
                    } else {
                        EXPECT_EQ(r.points, expected);
                    }
                    if (v != Variant::U8 && v != Variant::Ext) {
                        EXPECT_EQ(r.boxes, (std::vector<uint16_t>{1, 14, 1, 1}));
                    }
                    if (hasExt(v) || split) {
                        // (30 - 13) / 13 in single precision, times 10000.
                        EXPECT_EQ(r.variation, std::vector<uint32_t>{13076});
                        // Plus pass: component 0 of 1; the minus pass created 2.
                        EXPECT_EQ(r.nodeId, std::vector<uint32_t>{2});
                        EXPECT_EQ(r.nodeCounter, std::vector<uint32_t>{3});
                    }
                    if (hasExt(v)) {
                        EXPECT_EQ(r.polarity, std::vector<int32_t>{1});
                    }
                }
            });
        }
    }
}

TEST(MserDetect, BrightStripIsTheMirrorRegion)
{
    const Img img = stripImage().inverted();
    Handle handle(64, 8, false);
    const Outcome r = run(Variant::ExtV2, handle.get(), img, 10, 100, 1);
    ASSERT_EQ(r.count, 1u);
    EXPECT_EQ(r.numPoints, std::vector<uint32_t>{14});
    EXPECT_EQ(r.polarity, std::vector<int32_t>{-1});
    EXPECT_EQ(r.variation, std::vector<uint32_t>{13076});
    EXPECT_EQ(r.nodeId, std::vector<uint32_t>{0});
    EXPECT_EQ(r.nodeCounter, std::vector<uint32_t>{1});
}

TEST(MserDetect, UniformAndTwoLevelImagesReportNothing)
{
    Img uniform(64, 10, 0, 0, 90);
    Img twoLevel(64, 10, 0, 0, 200);
    for (uint32_t y = 3; y < 7; ++y)
        for (uint32_t x = 20; x < 30; ++x) twoLevel.at(x, y) = 40;
    for (bool nn8 : {false, true}) {
        Handle handle(64, 10, nn8);
        for (const Img* img : {&uniform, &twoLevel}) {
            const Outcome r = run(nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), *img, 10, 1000, 1);
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.count, 0u);
        }
    }
}

// Plus regions of 30 and 120 pixels (the first 30 and 120 of row-major
// order); variations 63/27 and 290/110 in single precision, times 10000.
TEST(MserDetect, NestedStaircaseRegions)
{
    const Img img = staircaseImage();
    Params p;
    p.maxArea = 200;
    Handle handle(64, 12, false, p);
    std::set<std::pair<uint32_t, uint32_t>> first30 = rowRun(1, 1, 30), first120 = rowRun(1, 1, 62);
    for (auto xy : rowRun(2, 1, 58)) first120.insert(xy);
    forEachBinding([&](Binding) {
        const Outcome r = run(Variant::ExtV2, handle.get(), img, 10, 150, 0);
        ASSERT_EQ(r.result, 1);
        ASSERT_EQ(r.count, 2u);
        EXPECT_EQ(r.numPoints, (std::vector<uint32_t>{30, 120}));
        EXPECT_EQ(pointSet(r, 0), first30);
        EXPECT_EQ(pointSet(r, 1), first120);
        EXPECT_EQ(r.boxes, (std::vector<uint16_t>{1, 30, 1, 1, 1, 62, 2, 1}));
        EXPECT_EQ(r.variation, (std::vector<uint32_t>{23333, 26363}));
        EXPECT_EQ(r.polarity, (std::vector<int32_t>{1, 1}));

        // Shared path: the larger region (found later) is written first at
        // the plus half; the smaller starts inside it and adds nothing.
        const uint32_t size = pathSize(img), half = size / 2;
        const Outcome v3 = run(Variant::V3, handle.get(), img, 10, size, 1);
        ASSERT_EQ(v3.result, 1);
        ASSERT_EQ(v3.count, 2u);
        EXPECT_EQ(v3.numPoints, (std::vector<uint32_t>{30, 120}));
        EXPECT_EQ(v3.start, (std::vector<uint32_t>{half, half}));
        std::set<std::pair<uint32_t, uint32_t>> path;
        for (uint32_t k = 0; k < 120; ++k) path.insert({v3.points[half + 2 * k], v3.points[half + 2 * k + 1]});
        EXPECT_EQ(path, first120);
        std::set<std::pair<uint32_t, uint32_t>> head;
        for (uint32_t k = 0; k < 30; ++k) head.insert({v3.points[half + 2 * k], v3.points[half + 2 * k + 1]});
        EXPECT_EQ(head, first30);
        EXPECT_EQ(v3.points[half + 240], 0xBEEFu); // nothing after the 120 points
        EXPECT_EQ(v3.points[0], 0xBEEFu);          // no minus points
        EXPECT_EQ(v3.boxes, r.boxes);
        EXPECT_EQ(v3.variation, r.variation);
    });
}

// Two disjoint bright regions: two runs from index 0, the later-found
// region first.
TEST(MserDetect, SharedPathDisjointRuns)
{
    const Basins b = basinImage(0, 2);
    Params p;
    p.maxArea = 100;
    Handle handle(b.img.w, b.img.h, false, p);
    const Outcome r = run(Variant::V3, handle.get(), b.img, 10, pathSize(b.img), 0);
    ASSERT_EQ(r.result, 1);
    ASSERT_EQ(r.count, 2u);
    EXPECT_EQ(r.numPoints, (std::vector<uint32_t>{14, 14}));
    EXPECT_EQ(r.start, (std::vector<uint32_t>{28, 0}));
    EXPECT_EQ(r.polarity, (std::vector<int32_t>{-1, -1}));
    PixelSets runs;
    for (uint32_t first : {0u, 28u}) {
        std::set<std::pair<uint32_t, uint32_t>> set;
        for (uint32_t k = 0; k < 14; ++k) set.insert({r.points[first + 2 * k], r.points[first + 2 * k + 1]});
        runs.insert(set);
    }
    EXPECT_EQ(runs, PixelSets(b.brightSets.begin(), b.brightSets.end()));
    EXPECT_EQ(r.points[56], 0xBEEFu);
}

// Too small a pointsArraySize keeps whole regions in output order (bright,
// then dark) while their points fit, counts them in numContours and logs
// the total; the int forms return 0 with that partial result. Basin cells
// give 3 bright and 3 dark regions of 14 points (84 in all); the staircase
// two nested dark regions of 30 and 120 points.
struct FitCase {
    bool staircase;
    uint32_t pointsArraySize, kept;
};

// The first `kept` regions of an uncut outcome, as a cut call reports them.
Outcome firstRegions(Outcome full, uint32_t kept)
{
    uint64_t points = 0;
    for (uint32_t i = 0; i < kept; ++i) points += full.numPoints[i];
    const auto cut = [](auto& v, size_t n) { v.resize(std::min(v.size(), n)); };
    full.count = kept;
    cut(full.numPoints, kept);
    cut(full.points, 2 * points);
    cut(full.boxes, 4 * size_t{kept});
    cut(full.variation, kept);
    cut(full.nodeId, kept);
    cut(full.nodeCounter, kept);
    cut(full.polarity, kept);
    return full;
}

TEST(MserDetect, PointsArraySizeKeepsWholeRegionsInOrder)
{
    const FitCase cases[] = {
        {false, 84, 6}, {false, 83, 5}, {false, 70, 5}, {false, 69, 4}, {false, 42, 3}, {false, 41, 2},
        {false, 14, 1}, {false, 13, 0}, {false, 0, 0},  {true, 150, 2},  {true, 149, 1}, {true, 30, 1},
        {true, 29, 0},
    };
    const Basins b = basinImage(3, 3);
    const Img stair = staircaseImage();
    Params basinParams, stairParams;
    basinParams.maxArea = 100;
    stairParams.maxArea = 200;
    std::set<std::pair<uint32_t, uint32_t>> first30 = rowRun(1, 1, 30), first120 = rowRun(1, 1, 62);
    for (auto xy : rowRun(2, 1, 58)) first120.insert(xy);
    for (bool nn8 : {false, true}) {
        Handle basins(b.img.w, b.img.h, nn8, basinParams), staircase(stair.w, stair.h, nn8, stairParams);
        const std::vector<Variant> variants = nn8 ? std::vector<Variant>{Variant::NN8, Variant::ExtNN8}
                                                  : std::vector<Variant>{Variant::U8, Variant::Ext, Variant::V2,
                                                                         Variant::ExtV2};
        for (const FitCase& c : cases) {
            const Img& img = c.staircase ? stair : b.img;
            void* handle = c.staircase ? staircase.get() : basins.get();
            const uint32_t total = c.staircase ? 150 : 84;
            for (Variant v : variants) {
                const bool voidForm = v == Variant::U8 || v == Variant::Ext;
                // Slot 1 first: the mode selection that binds it logs.
                const Outcome full = run(v, handle, img, 10, 1000, 1);
                ASSERT_EQ(full.count, c.staircase ? 2u : 6u) << nameOf(v);
                for (int slot : {0, 1}) {
                    SCOPED_TRACE(std::string(nameOf(v)) + (c.staircase ? " staircase" : " basins") + " size " +
                                 std::to_string(c.pointsArraySize) + " slot " + std::to_string(slot));
                    LogCapture log;
                    const Outcome r = run(v, handle, img, 10, c.pointsArraySize, slot);
                    EXPECT_TRUE(r.guardsIntact);
                    ASSERT_EQ(r.count, c.kept);
                    Outcome expected = firstRegions(full, c.kept);
                    expected.result = voidForm ? -1 : c.kept == full.count ? 1 : 0;
                    EXPECT_EQ(r, expected);
                    // Bright regions come first: each kept one is a bright cell
                    // while there are bright cells, a dark one after.
                    for (uint32_t i = 0; i < r.count; ++i) {
                        const auto set = pointSet(r, i);
                        if (c.staircase)
                            EXPECT_EQ(set, i == 0 ? first30 : first120);
                        else if (i < 3)
                            EXPECT_EQ(std::count(b.brightSets.begin(), b.brightSets.end(), set), 1) << i;
                        else
                            EXPECT_EQ(std::count(b.darkSets.begin(), b.darkSets.end(), set), 1) << i;
                    }
                    const std::vector<std::string> record = {
                        "ERROR: " + std::to_string(total) +
                        " contour points extracted. Exceeds the maximum number of " +
                        std::to_string(c.pointsArraySize) +
                        " points allowed in the contour output buffers. Please increase pointsArraySize.\n"};
                    EXPECT_EQ(log.messages(nrk::kTagLib),
                              c.pointsArraySize < total ? record : std::vector<std::string>{});
                }
            }
        }
    }
    // The split variant checks each pass on its own and keeps none.
    Handle handle(64, 12, false, stairParams);
    const Outcome split = run(Variant::Split, handle.get(), stair, 10, 149, 0);
    EXPECT_EQ(split.result, 0);
    EXPECT_EQ(split.count, 0u);
    EXPECT_EQ(split.countPlus, 0u);
}

// ---- Counts, trimming, capacity -----------------------------------------------------------

TEST(MserDetect, BasinCellsGiveOneRegionEach)
{
    const Basins b = basinImage(5, 3);
    Params p;
    p.maxArea = 100;
    for (bool nn8 : {false, true}) {
        Handle handle(b.img.w, b.img.h, nn8, p);
        const Outcome r = run(nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), b.img, 20, 1000, 1);
        ASSERT_EQ(r.result, 1);
        ASSERT_EQ(r.count, 8u);
        PixelSets bright, dark;
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(r.numPoints[i], 14u);
            EXPECT_EQ(r.variation[i], 13076u);
            EXPECT_EQ(r.polarity[i], i < 3 ? -1 : 1);
            (i < 3 ? bright : dark).insert(pointSet(r, i));
        }
        EXPECT_EQ(bright, PixelSets(b.brightSets.begin(), b.brightSets.end()));
        EXPECT_EQ(dark, PixelSets(b.darkSets.begin(), b.darkSets.end()));
    }
}

struct TrimCase {
    int dark, bright;
    uint32_t maxContours;
    uint32_t keptMinus, keptPlus;
};

TEST(MserDetect, TrimmingToMaxContours)
{
    const TrimCase cases[] = {
        {7, 8, 10, 3, 7},   // the larger pass is cut
        {8, 7, 10, 7, 3},
        {12, 12, 10, 5, 5}, // both passes stopped at 10
        {12, 12, 9, 5, 4},  // the bright set keeps the odd one
        {3, 3, 6, 3, 3},    // exactly full
    };
    Params p;
    p.maxArea = 100;
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dark) + " dark, " + std::to_string(c.bright) + " bright, max " +
                     std::to_string(c.maxContours));
        const Basins b = basinImage(c.dark, c.bright);
        Handle handle(b.img.w, b.img.h, false, p);
        const Outcome full = run(Variant::ExtV2, handle.get(), b.img, 30, 2000, 1);
        ASSERT_EQ(full.count, static_cast<uint32_t>(c.dark + c.bright));
        for (int slot : {0, 1}) {
            const Outcome r = run(Variant::ExtV2, handle.get(), b.img, c.maxContours, 2000, slot);
            const uint32_t kept = c.keptMinus + c.keptPlus;
            ASSERT_EQ(r.count, kept);
            EXPECT_EQ(r.result, kept == full.count ? 1 : 0);
            EXPECT_TRUE(r.guardsIntact);
            // Each pass keeps its first regions.
            for (uint32_t i = 0; i < kept; ++i) {
                const bool minus = i < c.keptMinus;
                const size_t from = minus ? i : c.bright + (i - c.keptMinus);
                EXPECT_EQ(r.polarity[i], minus ? -1 : 1);
                EXPECT_EQ(pointSet(r, i), pointSet(full, from)) << i;
            }
        }
    }
}

// The points of region i as (x, y) values, wherever the variant keeps them
// (one after another, or at the region's start in the shared path).
std::vector<uint32_t> regionValues(const Outcome& r, Variant v, size_t i)
{
    size_t first = 0;
    if (v == Variant::V3) {
        first = r.start[i];
    } else {
        for (size_t k = 0; k < i; ++k) first += 2 * size_t{r.numPoints[k]};
    }
    const size_t n = 2 * size_t{r.numPoints[i]};
    if (first + n > r.points.size()) return {};
    return std::vector<uint32_t>(r.points.begin() + static_cast<ptrdiff_t>(first),
                                 r.points.begin() + static_cast<ptrdiff_t>(first + n));
}

// Every detector, every maxContours from 0 past the counts: exactly
// min(maxContours, found) regions, a selection of the uncut list by the
// stated rule. Basin cells give one region per cell, so the uncut counts
// are known by construction (bright B, dark D). When both sets reach
// maxContours m the bright set (listed first) keeps ceil(m / 2) and the
// dark set floor(m / 2); else the larger set gives up the excess. A cut is
// result 0 even when what is kept would fit (m 0, or a set alone too
// large). After a cut of the bright pass the dark node numbers follow the
// nodes that pass made before it stopped: shifted alike, unchanged when
// the bright set was not cut.
struct CutCase {
    int dark, bright;
    std::vector<uint32_t> maxContours;
};

TEST(MserDetect, CutKeepsExactlyMaxContoursForEveryDetector)
{
    const CutCase cases[] = {
        {4, 4, {0, 1, 2, 3, 4, 5, 7, 8, 9}},      // both sets cut below 4, one from 5 on
        {6, 5, {0, 1, 4, 5, 6, 9, 10, 11, 12}},   // odd and even near each count and the total
        {1, 6, {0, 1, 2, 3, 6, 7}},               // the bright set alone cut
        {6, 0, {0, 1, 2, 5, 6, 7}},               // the dark set alone, no bright region
    };
    Params p;
    p.maxArea = 100;
    const Variant variants[] = {Variant::U8, Variant::Ext, Variant::V2, Variant::ExtV2,
                                Variant::V3, Variant::NN8, Variant::ExtNN8};
    for (const CutCase& c : cases) {
        const Basins b = basinImage(c.dark, c.bright);
        const uint32_t B = static_cast<uint32_t>(c.bright), D = static_cast<uint32_t>(c.dark);
        Handle four(b.img.w, b.img.h, false, p), eight(b.img.w, b.img.h, true, p);
        for (Variant v : variants) {
            const bool nn8 = v == Variant::NN8 || v == Variant::ExtNN8;
            void* handle = nn8 ? eight.get() : four.get();
            const uint32_t size = v == Variant::V3 ? pathSize(b.img) : 2000;
            const Outcome full = run(v, handle, b.img, 64, size, 0);
            ASSERT_EQ(full.count, B + D) << nameOf(v);
            for (uint32_t m : c.maxContours) {
                uint32_t keepB = B, keepD = D;
                if (B + D > m) {
                    if (B >= m && D >= m) {
                        keepB = (m + 1) / 2;
                        keepD = m / 2;
                    } else if (B < D) {
                        keepD = m - B;
                    } else {
                        keepB = m - D;
                    }
                }
                const bool cut = B + D > m;
                const auto [cRun, neonRun] = underBoth([&] { return run(v, handle, b.img, m, size, 0); });
                const auto [cThreaded, neonThreaded] = underBoth([&] { return run(v, handle, b.img, m, size, 1); });
                SCOPED_TRACE(std::string(nameOf(v)) + " dark " + std::to_string(D) + " bright " + std::to_string(B) +
                             " maxContours " + std::to_string(m));
                EXPECT_EQ(cRun, neonRun);
                EXPECT_EQ(cRun, cThreaded);
                EXPECT_EQ(cRun, neonThreaded);
                const Outcome& r = cRun;
                EXPECT_TRUE(r.guardsIntact);
                ASSERT_EQ(r.count, std::min(m, B + D));
                ASSERT_EQ(r.count, keepB + keepD);
                if (v != Variant::U8 && v != Variant::Ext) {
                    EXPECT_EQ(r.result, cut ? 0 : 1);
                }
                int64_t shift = 0;
                for (uint32_t i = 0; i < r.count; ++i) {
                    const size_t from = i < keepB ? i : B + (i - keepB);
                    EXPECT_EQ(r.numPoints[i], full.numPoints[from]) << i;
                    EXPECT_EQ(regionValues(r, v, i), regionValues(full, v, from)) << i;
                    if (!r.boxes.empty()) {
                        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(r.boxes[4 * i + k], full.boxes[4 * from + k]) << i;
                    }
                    if (!hasExt(v)) continue;
                    EXPECT_EQ(r.polarity[i], i < keepB ? -1 : 1) << i;
                    EXPECT_EQ(r.variation[i], full.variation[from]) << i;
                    if (i < keepB) {
                        EXPECT_EQ(r.nodeId[i], full.nodeId[from]) << i;
                        EXPECT_EQ(r.nodeCounter[i], full.nodeCounter[from]) << i;
                        continue;
                    }
                    const int64_t s = int64_t{full.nodeId[from]} - r.nodeId[i];
                    if (i == keepB) shift = s;
                    EXPECT_EQ(s, shift) << i;
                    EXPECT_EQ(int64_t{full.nodeCounter[from]} - r.nodeCounter[i], shift) << i;
                    if (B <= m) {
                        EXPECT_EQ(shift, 0) << i;
                    }
                }
            }
        }
    }
}

// Two dark regions, maxContours 1: the dark pass stops at the second, one
// region is kept and the call reports the cut, though what is kept fits.
TEST(MserDetect, CapacityOneKeepsOneRegionAndReportsTheCut)
{
    const Basins b = basinImage(2, 0);
    Params p;
    p.maxArea = 100;
    Handle handle(b.img.w, b.img.h, false, p);
    LogCapture log;
    const Outcome r = run(Variant::V2, handle.get(), b.img, 1, 100, 0);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.count, 1u);
    EXPECT_EQ(r.numPoints, std::vector<uint32_t>{14});
    EXPECT_EQ(log.messages(nrk::kTagLib),
              (std::vector<std::string>{"ERROR: maxContours = 1,  detected more MSER regions beyond this capacity. "
                                        "Please consider increasing maxContours.\n",
                                        "ERROR: failed to extract MSER+.\n"}));
    // The largest maxContours allocates no more than the image can hold.
    {
        uint32_t count = kUnset, numPoints[8] = {};
        uint16_t points[64] = {}, rec[32] = {};
        EXPECT_EQ(nrkMseru8_v2(handle.get(), b.img.data(), b.img.w, b.img.h, b.img.stride, 0xFFFFFFFFu, &count, rec,
                               numPoints, 32, points),
                  1);
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(numPoints[0] + numPoints[1], 28u);
    }
    // maxContours 0: nothing kept (a cut), no allocation of zero bytes
    // relied on.
    const Outcome none = run(Variant::ExtV2, handle.get(), b.img, 0, 100, 1);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.count, 0u);
    EXPECT_TRUE(none.guardsIntact);
}

// ---- Refusals, smaller sources, in place ---------------------------------------------------

TEST(MserDetect, RefusalsWriteNothing)
{
    const Img img = stripImage();
    Handle four(64, 8, false), eight(64, 8, true);
    struct Case {
        const char* name;
        Variant v;
        void* handle;
        uint32_t w, h, stride;
    };
    const Case cases[] = {
        {"height + 1", Variant::V2, four.get(), 64, 9, 64},
        {"width > stride", Variant::V2, four.get(), 64, 8, 63},
        {"width > handle", Variant::V2, four.get(), 65, 8, 65},
        {"4-connected member, 8-connected handle", Variant::V2, eight.get(), 64, 8, 64},
        {"8-connected member, 4-connected handle", Variant::NN8, four.get(), 64, 8, 64},
        {"width 3", Variant::ExtV2, four.get(), 3, 8, 64},
        {"height 3", Variant::U8, four.get(), 64, 3, 64},
        {"v3 height + 1", Variant::V3, four.get(), 64, 9, 64},
        {"split 8-connected handle", Variant::Split, eight.get(), 64, 8, 64},
    };
    Img tall(64, 9, 0, 0, 7);
    for (const Case& c : cases) {
        for (int slot : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " slot " + std::to_string(slot));
            LogCapture log;
            const Outcome r = run(c.v, c.handle, tall, 10, c.v == Variant::V3 ? c.w * c.h * 4 : 100, slot, c.w, c.h,
                              c.stride);
            EXPECT_EQ(r.count, kUnset);
            if (c.v != Variant::U8) {
                EXPECT_EQ(r.result, 0);
            }
            EXPECT_TRUE(r.guardsIntact);
            // Even the void forms, which have no result, say why.
            const std::vector<std::string> messages = log.messages(nrk::kTagLib);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Error: MSER handle for 64 x 8 (", 0), 0u) << messages[0];
        }
    }
    {
        LogCapture log;
        run(Variant::U8, four.get(), tall, 10, 100, 0, 65, 8, 65);
        EXPECT_EQ(log.messages(nrk::kTagLib),
                  std::vector<std::string>{"Error: MSER handle for 64 x 8 (4-connected) cannot serve a 65 x 8 image of "
                                           "stride 65 (4-connected detector); nothing written.\n"});
    }
    // v3: a path size other than width * height * 4 is refused with its message.
    LogCapture log;
    const Outcome r = run(Variant::V3, four.get(), img, 10, pathSize(img) - 2, 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.count, kUnset);
    EXPECT_EQ(log.messages(nrk::kTagLib),
              std::vector<std::string>{"Error: pathArraySize 2046 is not equal to srcWidth*srcHeight*4 (=64*8*4) .\n"});
}

TEST(MserDetect, InPlaceCopiedAndSmallerSources)
{
    Params p;
    p.maxArea = 200;
    const Img stair = staircaseImage();
    Handle handle(64, 12, false, p);
    const Outcome reference = run(Variant::ExtV2, handle.get(), stair, 10, 1000, 0);
    ASSERT_EQ(reference.count, 2u);
    // Stride = width = handle stride on a 32-byte boundary: used in place.
    const Img inPlace = stair.relaid(64, 0);
    EXPECT_EQ(run(Variant::ExtV2, handle.get(), inPlace, 10, 1000, 1), reference);
    EXPECT_EQ(handle.raw()->bImgCopied, 0u);
    EXPECT_EQ(handle.raw()->pImgAligned, nullptr); // the caller's buffer is not kept
    for (auto [stride, mis] : {std::pair{96u, 0u}, std::pair{64u, 1u}, std::pair{70u, 3u}}) {
        EXPECT_EQ(run(Variant::ExtV2, handle.get(), stair.relaid(stride, mis), 10, 1000, 1), reference);
        EXPECT_EQ(handle.raw()->bImgCopied, 1u);
    }

    // A 64 x 12 source on a handle made for 128 x 24 with maxArea 800 gives
    // the regions of a 64 x 12 handle with maxArea (800 / 3072) * 64 * 12 = 200.
    Params big = p;
    big.maxArea = 800;
    Handle large(128, 24, false, big);
    Img wide(128, 24, 0, 0, 33);
    for (uint32_t y = 0; y < 12; ++y) std::memcpy(wide.row(y), stair.row(y), 64);
    const Outcome narrowed = run(Variant::ExtV2, large.get(), wide, 10, 1000, 1, 64, 12, wide.stride);
    EXPECT_EQ(narrowed, reference);
    EXPECT_EQ(large.raw()->nWidth, 128u);
    EXPECT_EQ(large.raw()->nMaxSize, 800u);
    EXPECT_EQ(large.raw()->nStride, 128u);
    EXPECT_EQ(large.raw()->nNumPixels, 126u * 22u);
    // Afterwards the handle works for full-size images as a fresh one does.
    Handle fresh(128, 24, false, big);
    EXPECT_EQ(run(Variant::ExtV2, large.get(), wide, 10, 40000, 1), run(Variant::ExtV2, fresh.get(), wide, 10, 40000, 1));
}

// The scaled maxArea is maxArea x (w x h) / (width x height) truncated, in
// integers: 85 x 264 / 408 = 55.0 (float arithmetic gave 54.99..., so 54).
// A 44 x 6 source holds one dark region of 54 pixels (row-major levels 10
// x 40, 11 x 8, 12 x 4, 13 x 2, then 14 x 66: with delta 2 the variation
// falls to 6 / 48 at level 13 and rises to 68 / 52): on a 51 x 8 handle it
// is reported under maxArea 85 (scaled 55), not under 84 (scaled 54).
// The variation and the diversity are quotients of region sizes, which
// reach 2^29 pixels: each is the exact quotient rounded once to float. As
// floats, 2^24 + 1 pixels were 2^24 (a growth of one pixel read as none)
// and 2^24 + 7 were 2^24 + 8. Below 2^24 the quotient is the one the float
// sizes give. (On a 8160 x 2059 image whose dark region grows 2^24, +1, +1,
// +5 pixels over four levels, the float sizes reported the region of level
// 11 instead of level 12: a minute to run, so not here.)
TEST(MserVariation, SizeQuotientsAreRoundedOnce)
{
    const uint32_t s = 1u << 24;
    EXPECT_EQ(nrk::mser::sizeRatio(1, s), 0x1p-24f);
    EXPECT_EQ(nrk::mser::sizeRatio(2, s + 1), 0x1p-23f - 0x1p-47f);
    EXPECT_EQ(nrk::mser::sizeRatio(5, s + 2), 0x5p-24f - 0x1p-45f);
    EXPECT_EQ(nrk::mser::sizeRatio((1u << 29) - 1, 1u << 29), 1.0f);
    std::mt19937 r(9);
    for (int i = 0; i < 100000; ++i) {
        const uint32_t den = 1 + r() % (s - 1), num = r() % s;
        const float floats = static_cast<float>(num) / static_cast<float>(den);
        ASSERT_EQ(nrk::mser::sizeRatio(num, den), floats) << num << " / " << den;
    }
}

TEST(MserDetect, SmallerSourceScalesMaxAreaExactly)
{
    Img img(44, 6, 0, 0, 200);
    uint32_t i = 0;
    for (uint32_t y = 1; y < 5; ++y)
        for (uint32_t x = 1; x < 43; ++x, ++i)
            img.at(x, y) = static_cast<uint8_t>(i < 40 ? 10 : i < 48 ? 11 : i < 52 ? 12 : i < 54 ? 13 : i < 120 ? 14 : 200);
    for (const auto& [maxArea, reported] : {std::pair{85u, true}, std::pair{84u, false}}) {
        Params p;
        p.maxArea = maxArea;
        Handle handle(51, 8, false, p);
        const Outcome r = run(Variant::ExtV2, handle.get(), img, 10, 1000, 0);
        ASSERT_EQ(r.result, 1) << maxArea;
        uint32_t dark54 = 0;
        for (uint32_t k = 0; k < r.count; ++k) dark54 += r.polarity[k] == 1 && r.numPoints[k] == 54;
        EXPECT_EQ(dark54, reported ? 1u : 0u) << maxArea;
        EXPECT_EQ(handle.raw()->nMaxSize, maxArea);
    }
}

// Sources of any size up to the handle's (and beyond it: refused), padded
// strides, capacities from 0: every call stays inside the caller's arrays,
// and a refused call writes nothing.
TEST(MserDetect, ArbitraryGeometriesStayInsideTheArrays)
{
    std::mt19937 rng(11);
    auto rnd = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    for (int trial = 0; trial < 12; ++trial) {
        const uint32_t W = 51 + rnd(40), H = 6 + rnd(20);
        const bool nn8 = trial % 2;
        Params p{1 + rnd(4), rnd(4), 20 + rnd(2000), 0.2f + static_cast<float>(rnd(8)) * 0.1f,
                 static_cast<float>(rnd(5)) * 0.1f};
        Handle handle(W, H, nn8, p);
        for (int c = 0; c < 4; ++c) {
            const uint32_t w = 1 + rnd(W + 2), h = 1 + rnd(H + 2);
            const Img img = smoothNoise(w, h, rnd(1000), w + rnd(9), rnd(4));
            const uint32_t maxContours = rnd(3) ? rnd(200) : rnd(3);
            const uint32_t points = rnd(3) ? rnd(5000) : rnd(30);
            const bool refused = w > W || h > H || w < 4 || h < 4;
            const std::vector<Variant> variants =
                nn8 ? std::vector<Variant>{Variant::NN8, Variant::ExtNN8}
                    : std::vector<Variant>(std::begin(kAllVariants), std::end(kAllVariants));
            for (Variant v : variants) {
                SCOPED_TRACE(std::string(nameOf(v)) + " " + std::to_string(w) + "x" + std::to_string(h) + " on " +
                             std::to_string(W) + "x" + std::to_string(H));
                const Outcome r = run(v, handle.get(), img, maxContours, v == Variant::V3 ? w * h * 4 : points,
                                      trial % 3 == 0 ? 0 : 1);
                EXPECT_TRUE(r.guardsIntact);
                if (refused) {
                    EXPECT_EQ(r.count, kUnset);
                } else if (r.count != kUnset && v != Variant::Split) {
                    EXPECT_LE(r.count, maxContours);
                }
            }
        }
    }
}

// ---- Threads, bindings and variants agree ---------------------------------------------------

struct Scene {
    std::string name;
    Img img;
    Params params;
    uint32_t maxContours;
};

std::vector<Scene> scenes()
{
    std::vector<Scene> s;
    Params basin;
    basin.maxArea = 100;
    s.push_back({"basins 9 dark 3 bright", basinImage(3, 9).img, basin, 40});
    Params loose{1, 3, 2000, 1.0f, 0.1f};
    s.push_back({"noise 67x41", smoothNoise(67, 41, 3), loose, 400});
    s.push_back({"noise 96x30 padded", smoothNoise(96, 30, 4, 101, 3), loose, 400});
    s.push_back({"noise 64x64 capacity 5", smoothNoise(64, 64, 5), loose, 5});
    return s;
}

TEST(MserDetect, ThreadedBindingsAndVariantsAgree)
{
    for (const Scene& sc : scenes()) {
        for (bool nn8 : {false, true}) {
            Handle handle(sc.img.w, sc.img.h, nn8, sc.params);
            const std::vector<Variant> variants =
                nn8 ? std::vector<Variant>{Variant::NN8, Variant::ExtNN8}
                    : std::vector<Variant>(std::begin(kAllVariants), std::end(kAllVariants));
            std::map<Variant, Outcome> seen;
            for (Variant v : variants) {
                const uint32_t size = v == Variant::V3 ? pathSize(sc.img) : 200000;
                const auto [c, neon] = underBoth([&] { return run(v, handle.get(), sc.img, sc.maxContours, size, 0); });
                const auto [ct, neonT] = underBoth([&] { return run(v, handle.get(), sc.img, sc.maxContours, size, 1); });
                SCOPED_TRACE(sc.name + (nn8 ? " NN8 " : " ") + nameOf(v));
                EXPECT_TRUE(c.guardsIntact);
                EXPECT_EQ(c, neon);
                EXPECT_EQ(c, ct);
                EXPECT_EQ(c, neonT);
                seen[v] = c;
            }
            if (nn8) {
                // Ext and plain agree on what both write.
                Outcome a = seen[Variant::ExtNN8];
                a.variation.clear();
                a.nodeId.clear();
                a.nodeCounter.clear();
                a.polarity.clear();
                EXPECT_EQ(a, seen[Variant::NN8]);
                continue;
            }
            const Outcome& v2 = seen[Variant::V2];
            const Outcome& u8 = seen[Variant::U8];
            const Outcome& ext = seen[Variant::ExtV2];
            EXPECT_EQ(u8.numPoints, v2.numPoints);
            EXPECT_EQ(u8.points, v2.points);
            EXPECT_EQ(ext.points, v2.points);
            EXPECT_EQ(ext.boxes, v2.boxes);
            const Outcome& e32 = seen[Variant::Ext];
            EXPECT_EQ(e32.variation, ext.variation);
            EXPECT_EQ(e32.nodeId, ext.nodeId);
            EXPECT_EQ(e32.polarity, ext.polarity);
            // The split variant holds the same regions per pass when nothing
            // was trimmed.
            const Outcome& split = seen[Variant::Split];
            if (ext.result == 1) {
                EXPECT_EQ(split.count + split.countPlus, ext.count);
                EXPECT_EQ(split.numPoints, ext.numPoints);
                EXPECT_EQ(split.points, ext.points);
                EXPECT_EQ(split.boxes, ext.boxes);
                EXPECT_EQ(split.variation, ext.variation);
                EXPECT_EQ(split.nodeId, ext.nodeId);
                EXPECT_EQ(split.nodeCounter, ext.nodeCounter);
                // The shared path holds the same regions and boxes.
                const Outcome& v3 = seen[Variant::V3];
                ASSERT_EQ(v3.numPoints, ext.numPoints);
                EXPECT_EQ(v3.boxes, ext.boxes);
                size_t first = 0;
                for (size_t i = 0; i < ext.count; ++i) {
                    for (size_t k = 0; k < 2 * size_t{ext.numPoints[i]}; ++k)
                        ASSERT_EQ(v3.points[v3.start[i] + k], ext.points[2 * first + k]) << i;
                    first += ext.numPoints[i];
                }
            }
        }
    }
}

// Thread starts fail from the k-th on: the jobs run on the caller's thread
// and the outputs stay the same; every started thread is joined.
std::atomic<int> g_starts{0}, g_failFrom{-1}, g_started{0};
int failingStart(pthread_t* thread, void* (*routine)(void*), void* argument)
{
    const int n = g_starts.fetch_add(1);
    if (g_failFrom >= 0 && n >= g_failFrom) return 11;
    g_started.fetch_add(1);
    return pthread_create(thread, nullptr, routine, argument);
}

TEST(MserThreads, FailedThreadStartsFallBackInOrder)
{
    const Scene sc = scenes()[1];
    Handle handle(sc.img.w, sc.img.h, false, sc.params);
    const Outcome reference = run(Variant::ExtV2, handle.get(), sc.img, sc.maxContours, 200000, 0);
    const auto previous = nrk::mser::setThreadStart(failingStart);
    for (int k = 0; k <= 8; ++k) {
        g_starts = 0;
        g_started = 0;
        g_failFrom = k;
        EXPECT_EQ(run(Variant::ExtV2, handle.get(), sc.img, sc.maxContours, 200000, 1), reference) << k;
        EXPECT_EQ(g_started.load(), k) << "one pass worker and seven copy jobs at most";
    }
    g_failFrom = -1;
    nrk::mser::setThreadStart(previous);
}

TEST(MserThreads, TwoHandlesOnTwoThreadsAndBothPassesAtCapacity)
{
    const Scene sc = scenes()[1];
    const Basins basins = basinImage(2, 2);
    Params p;
    p.maxArea = 100;
    Outcome expectA, expectB;
    {
        Handle a(sc.img.w, sc.img.h, false, sc.params), b(basins.img.w, basins.img.h, false, p);
        expectA = run(Variant::ExtV2, a.get(), sc.img, sc.maxContours, 200000, 0);
        EXPECT_EQ(expectA.result, 1);
        expectB = run(Variant::ExtV2, b.get(), basins.img, 1, 1000, 0);
    }
    LogCapture log;
    std::vector<Outcome> gotA(3), gotB(3);
    std::thread ta([&] {
        Handle a(sc.img.w, sc.img.h, false, sc.params);
        for (Outcome& r : gotA) r = run(Variant::ExtV2, a.get(), sc.img, sc.maxContours, 200000, 1);
    });
    std::thread tb([&] {
        Handle b(basins.img.w, basins.img.h, false, p);
        for (Outcome& r : gotB) r = run(Variant::ExtV2, b.get(), basins.img, 1, 1000, 1);
    });
    ta.join();
    tb.join();
    for (const Outcome& r : gotA) EXPECT_EQ(r, expectA);
    for (const Outcome& r : gotB) EXPECT_EQ(r, expectB);
    // Both passes stopped at one region each; the bright set keeps the one.
    EXPECT_EQ(expectB.count, 1u);
    EXPECT_EQ(expectB.result, 0);
    // Each of the three calls on b logged from both passes, at once.
    const std::vector<std::string> messages = log.messages(nrk::kTagLib);
    const auto count = [&](const std::string& m) { return std::count(messages.begin(), messages.end(), m); };
    EXPECT_EQ(count("ERROR: maxContours = 1,  detected more MSER regions beyond this capacity. Please consider "
                    "increasing maxContours.\n"),
              6);
    EXPECT_EQ(count("ERROR: failed to extract MSER+.\n"), 3);
    EXPECT_EQ(count("ERROR: failed to extract MSER-.\n"), 3);
}

// ---- Scratch refusals -----------------------------------------------------------------------

TEST(MserScratch, RefusedRequestsFailInOrderAndTheHandleRecovers)
{
    const Img img = staircaseImage();
    Params p;
    p.maxArea = 200;
    for (Variant v : {Variant::ExtV2, Variant::V3, Variant::Split}) {
        SCOPED_TRACE(nameOf(v));
        const uint32_t size = v == Variant::V3 ? pathSize(img) : 1000;
        int requests = 0;
        Outcome reference;
        {
            Handle handle(64, 12, false, p);
            ScratchFault probe;
            reference = run(v, handle.get(), img, 10, size, 1);
            requests = probe.requests();
        }
        EXPECT_EQ(requests, v == Variant::V3 ? 5 : 4);
        for (int i = 0; i < requests; ++i) {
            Handle handle(64, 12, false, p);
            {
                LogCapture log;
                ScratchFault fault(i);
                const Outcome r = run(v, handle.get(), img, 10, size, 1);
                EXPECT_EQ(r.result, 0) << i;
                EXPECT_TRUE(r.guardsIntact);
                const std::vector<std::string> m = log.messages(nrk::kTagLib);
                ASSERT_EQ(m.size(), 1u);
                EXPECT_EQ(m[0], i < 4 ? "ERROR: Failed to allocate memory for ext information.\n" : "Out of memory.\n");
            }
            EXPECT_EQ(run(v, handle.get(), img, 10, size, 1), reference) << i;
        }
    }
}

// ---- Whole components -----------------------------------------------------------------------

// Indices of the regions that are not the connected component (4 or 8,
// outer ring excluded) of the pixels at or beyond their extreme grey that
// holds their pixels: the maximum grey for a dark region, the minimum for a
// bright one. Takes the regions of an extended run (polarity per region).
std::vector<size_t> partialRegions(const Img& m, const Outcome& r, bool nn8)
{
    std::vector<size_t> bad;
    size_t first = 0;
    for (size_t i = 0; i < r.count; first += r.numPoints[i], ++i) {
        const bool dark = r.polarity[i] == 1;
        int extreme = dark ? 0 : 255;
        for (size_t k = 0; k < r.numPoints[i]; ++k) {
            const uint8_t v = m.at(r.points[2 * (first + k)], r.points[2 * (first + k) + 1]);
            extreme = dark ? std::max<int>(extreme, v) : std::min<int>(extreme, v);
        }
        // The same set, each pixel listed once.
        const auto listed = pointSet(r, i);
        if (listed.size() != r.numPoints[i] ||
            component(m, nn8, dark, extreme, {r.points[2 * first], r.points[2 * first + 1]}) != listed)
            bad.push_back(i);
    }
    return bad;
}

// The component tree of one polarity, by union-find over the levels (apart
// from the detector's flood): a node wherever a component of the interior
// gains pixels, with its size and parent. Levels are keys, the grey for the
// dark polarity and 255 - grey for the bright one, so a parent's key is
// always larger; nodes come children first.
struct ComponentTree {
    struct Node {
        int key;
        uint32_t size;
        int parent;
    };
    using Pixel = std::pair<uint32_t, uint32_t>;
    std::vector<Node> nodes;
    std::vector<int> nodeAt; // node of each interior pixel at its own key
    std::vector<Pixel> any;  // a pixel of each node's own key
    uint32_t w;
    int root = -1;

    ComponentTree(const Img& m, bool nn8, bool dark) : nodeAt(size_t{m.w} * m.h, -1), w(m.w)
    {
        std::vector<std::vector<uint32_t>> byKey(256);
        for (uint32_t y = 1; y + 1 < m.h; ++y)
            for (uint32_t x = 1; x + 1 < m.w; ++x) byKey[dark ? m.at(x, y) : 255 - m.at(x, y)].push_back(y * m.w + x);
        std::vector<uint32_t> up(nodeAt.size()), count(nodeAt.size(), 0);
        std::vector<int> last(nodeAt.size(), -1); // per set: its node of an earlier key
        auto find = [&](uint32_t i) {
            while (up[i] != i) i = up[i] = up[up[i]];
            return i;
        };
        for (int key = 0; key < 256; ++key) {
            std::vector<int> joined; // nodes of earlier keys that meet at this key
            for (uint32_t i : byKey[key]) {
                up[i] = i;
                count[i] = 1;
                const int x = static_cast<int>(i % m.w), y = static_cast<int>(i / m.w);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!nn8 && dx != 0 && dy != 0)) continue;
                        const uint32_t q = static_cast<uint32_t>((y + dy) * static_cast<int>(m.w) + x + dx);
                        if (x + dx < 1 || y + dy < 1 || x + dx + 1 >= static_cast<int>(m.w) ||
                            y + dy + 1 >= static_cast<int>(m.h) || count[q] == 0)
                            continue;
                        uint32_t a = find(i), b = find(q);
                        if (a == b) continue;
                        if (count[a] < count[b]) std::swap(a, b);
                        up[b] = a;
                        count[a] += count[b];
                        for (const uint32_t s : {a, b})
                            if (last[s] >= 0) joined.push_back(std::exchange(last[s], -1));
                    }
            }
            std::map<uint32_t, int> made; // set -> its node at this key
            for (uint32_t i : byKey[key]) {
                const uint32_t s = find(i);
                if (!made.count(s)) {
                    if (last[s] >= 0) joined.push_back(last[s]); // grew without meeting another set
                    made[s] = static_cast<int>(nodes.size());
                    nodes.push_back({key, count[s], -1});
                    any.push_back({i % m.w, i / m.w});
                }
                nodeAt[i] = last[s] = made[s];
            }
            for (const int n : joined) nodes[n].parent = made[find(any[n].second * m.w + any[n].first)];
        }
        for (size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].parent < 0) root = static_cast<int>(n);
    }
    // The node holding p at key k, -1 when p lies beyond k.
    int nodeOf(Pixel p, int k) const
    {
        int n = nodeAt[p.second * w + p.first];
        if (n < 0 || nodes[n].key > k) return -1;
        while (nodes[n].parent >= 0 && nodes[nodes[n].parent].key <= k) n = nodes[n].parent;
        return n;
    }
};

// What the definition says of the regions of an extended run and of every
// other node of each polarity's component tree, from the tree alone. The
// component of a region's first listed point (the pixel its component grew
// from) at level l is C(l); the level it came to l from is the level of
// C(l - 1) (bright: l + 1), none at the level of that first point. v(l) is
// taken against C(l - delta), or against C one level back from the
// previous one when that is already at or beyond l - delta, never before
// the first point's level; v is 0 at that level. A region is C(l) at its
// own level l, and g is the level of its parent node, where C grows: along
// the region's own levels, also where it merges into a larger component
// there. The region lies within the area limits; v fell into l (did not
// rise, l reached from the level next to it), counted only where C lies
// within the area limits at the level it came to l from and at the one
// before that (a level is tested, its v compared and kept, only where C
// one level back lies within them), v(l) is below maxVariation, and v
// rises at g or g is not next to l; the variation reported is v(g).
// It adds more than minDiversity to the largest region of its polarity
// reported inside it. At the last level, where the component is the whole
// interior, the flood ends and tests nothing, so a node whose parent that is
// is never a region. A node's first listed point is a region's own, which
// all nodes of its component below it share, or else that of a child
// holding more than half its pixels (a merged component's list starts with
// the side that was larger when they met, and a child of more than half is
// larger than all the rest of the node); nodes with neither (a node whose
// first point does not follow) are left out. Every region is checked, and
// every other node whose first point is known to be no region. One line per
// fault.
std::vector<std::string> definitionFaults(const Img& m, const Outcome& r, bool nn8, const Params& p)
{
    std::vector<std::string> faults;
    using Pixel = ComponentTree::Pixel;
    for (const bool dark : {true, false}) {
        const ComponentTree t(m, nn8, dark);
        auto key = [&](Pixel q) { return dark ? m.at(q.first, q.second) : 255 - m.at(q.first, q.second); };
        auto grey = [&](int k) { return std::to_string(dark ? k : 255 - k); };
        std::vector<int> region(t.nodes.size(), -1);
        std::vector<Pixel> seed(t.nodes.size());
        std::vector<bool> seeded(t.nodes.size(), false);
        size_t first = 0;
        for (size_t i = 0; i < r.count; first += r.numPoints[i], ++i) {
            if (r.polarity[i] != (dark ? 1 : -1)) continue;
            const Pixel f{r.points[2 * first], r.points[2 * first + 1]};
            int k = 0;
            for (size_t j = 0; j < r.numPoints[i]; ++j)
                k = std::max(k, key({r.points[2 * (first + j)], r.points[2 * (first + j) + 1]}));
            const int n = t.nodeOf(f, k);
            if (n < 0 || t.nodes[n].size != r.numPoints[i]) {
                faults.push_back("region " + std::to_string(i) + ": not a whole component");
                continue;
            }
            region[n] = static_cast<int>(i);
            // The nodes of its component below it share its first point.
            for (int c = t.nodeAt[f.second * m.w + f.first]; c >= 0 && c != t.nodes[n].parent; c = t.nodes[c].parent) {
                if (seeded[c] && seed[c] != f) faults.push_back("region " + std::to_string(i) + ": first point differs");
                seed[c] = f;
                seeded[c] = true;
            }
        }
        std::vector<uint32_t> inside(t.nodes.size(), 0);
        std::vector<int> major(t.nodes.size(), -1);
        std::vector<bool> leaf(t.nodes.size(), true);
        for (size_t n = 0; n < t.nodes.size(); ++n) {
            const int up = t.nodes[n].parent;
            if (up < 0) continue;
            inside[up] = std::max({inside[up], inside[n], region[n] >= 0 ? t.nodes[n].size : 0u});
            if (2 * t.nodes[n].size > t.nodes[up].size) major[up] = static_cast<int>(n);
            leaf[up] = false;
        }
        for (size_t n = 0; n < t.nodes.size(); ++n) {
            if (seeded[n]) continue;
            if (leaf[n] || (major[n] >= 0 && seeded[major[n]])) {
                seed[n] = leaf[n] ? t.any[n] : seed[major[n]];
                seeded[n] = true;
            }
        }
        for (size_t n = 0; n < t.nodes.size(); ++n) {
            const int up = t.nodes[n].parent;
            const int i = region[n];
            if (up < 0 && i >= 0) faults.push_back("region " + std::to_string(i) + ": its component never grows");
            if (up < 0 || (i < 0 && !seeded[n])) continue;
            const Pixel s = seed[n];
            const int seedKey = key(s);
            auto sizeAt = [&](int k) { return t.nodes[t.nodeOf(s, k)].size; };
            // The level C came to k from, k itself at the first point's level.
            auto previous = [&](int k) { return k == seedKey ? k : t.nodes[t.nodeOf(s, k - 1)].key; };
            auto variation = [&](int k) {
                const int prev = previous(k), back = k - static_cast<int>(p.delta);
                if (prev == k) return 0.0f;
                const int ref = std::max(prev > back ? back : prev - 1, seedKey);
                const double base = static_cast<double>(sizeAt(ref));
                return static_cast<float>((static_cast<double>(sizeAt(k)) - base) / base);
            };
            const int level = t.nodes[n].key, g = t.nodes[up].key;
            const int before = previous(level), twoBefore = previous(before);
            const uint32_t size = t.nodes[n].size;
            const float v = variation(level), vBefore = variation(before), vAfter = variation(g);
            auto within = [&](uint32_t a) { return p.minArea < a && a < p.maxArea; };
            std::vector<std::string> why;
            const std::string at = "v(" + grey(level) + ") = " + std::to_string(v);
            if (up == t.root) why.push_back("the component is the whole interior at the next level");
            if (!within(size)) why.push_back("outside the area limits");
            if (!(v < p.maxVar)) why.push_back(at + " not below maxVariation");
            if (before != level - 1 || vBefore < v) {
                why.push_back(at + " after v(" + grey(before) + ") = " + std::to_string(vBefore) +
                              ": no fall into its level");
            } else if (twoBefore == before || !within(sizeAt(before)) || !within(sizeAt(twoBefore))) {
                const std::string back = twoBefore == before
                                             ? "its first level"
                                             : std::to_string(sizeAt(twoBefore)) + " at " + grey(twoBefore);
                why.push_back(std::to_string(sizeAt(before)) + " pixels at " + grey(before) + ", " + back +
                              ": the fall into its level does not count");
            }
            if (g == level + 1 && !(v < vAfter))
                why.push_back(at + " and v(" + grey(g) + ") = " + std::to_string(vAfter) + ": no rise after its level");
            if (!(static_cast<float>(static_cast<double>(size - inside[n]) / size) > p.minDiv))
                why.push_back("too little more than the " + std::to_string(inside[n]) + " inside it");
            const std::string name = (i >= 0 ? "region " + std::to_string(i) : std::string(dark ? "dark" : "bright") +
                                                                                    " node at " + grey(level)) +
                                     " of " + std::to_string(size) + " pixels from (" + std::to_string(s.first) +
                                     ", " + std::to_string(s.second) + "): ";
            if (i < 0) {
                if (why.empty()) faults.push_back(name + "a region by the definition, not reported");
                continue;
            }
            for (const std::string& w : why) faults.push_back(name + w);
            const uint32_t reported = static_cast<uint32_t>(static_cast<double>(vAfter) * 10000.0);
            if (r.variation[i] != reported)
                faults.push_back(name + "variation " + std::to_string(r.variation[i]) + " where v(" + grey(g) +
                                 ") gives " + std::to_string(reported));
        }
    }
    return faults;
}

// Small images inside a ring of 9 on a 51 x 6 handle (delta 1, minArea 0).
// In "pair" the dark component grows 1, 3, 4, 5 pixels at levels 0, 1, 4,
// 5; at 6 the pair of 5s at the right joins it through a 6, 9 pixels. A
// smaller component merging in at the region's level left a record of the
// size before the merge, and the first 6 pixels of level 6 (without the
// pair) were reported; the region is the 5 pixels of level 5, variation
// taken leaving level 6: level 5 is g - delta itself, so the reference is
// one level further back, (9 - 4) / 4 (the merge record at 6 once stood for
// the level before 6, (9 - 5) / 5). "hanging" has the same sizes for an
// 8-connected flood, which reaches the 6 under the start (the pair of 5s
// hangs below it) after the other 6. In "two merges" a region taken from
// such a record was not even connected.
TEST(MserDetect, RegionsAreWholeComponentsAfterMerges)
{
    using Pixels = std::set<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> rows; // the interior
        bool nn8;
        Pixels dark; // the dark regions' pixels, all of them; empty: not checked
    };
    const Pixels left5 = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {1, 2}}, top5 = rowRun(1, 1, 5);
    const std::vector<std::vector<uint8_t>> pair = {{1, 1, 0, 6, 5}, {5, 6, 4, 7, 5}},
                                            twoMerges = {{1, 0, 4, 7, 5}, {5, 0, 6, 5, 6}},
                                            hanging = {{0, 1, 1, 4, 5}, {6, 9, 6, 9, 9}, {5, 9, 9, 9, 9}, {5, 9, 9, 9, 9}};
    const Case cases[] = {
        {"pair merged at 6", pair, false, left5},
        {"pair merged at 6, 8-connected", pair, true, left5},
        {"two merges at 6", twoMerges, false, {}},
        {"two merges at 6, 8-connected", twoMerges, true, {}},
        {"pair hanging below, 8-connected", hanging, true, top5},
    };
    const Params p{1, 0, 100000, 1.0f, 0.2f};
    for (const Case& c : cases) {
        const uint32_t h = static_cast<uint32_t>(c.rows.size()) + 2;
        Img dark(7, h, 0, 0, 9);
        for (uint32_t y = 0; y + 2 < h; ++y)
            for (uint32_t x = 0; x < 5; ++x) dark.at(x + 1, y + 1) = c.rows[y][x];
        Handle handle(51, 6, c.nn8, p);
        for (bool bright : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bright ? " inverted" : ""));
            const Img img = bright ? dark.inverted() : dark;
            const auto [r, neon] = underBoth(
                [&] { return run(c.nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), img, 50, 1000, 1); });
            ASSERT_EQ(r.result, 1);
            EXPECT_EQ(r, neon);
            EXPECT_EQ(partialRegions(img, r, c.nn8), std::vector<size_t>{});
            if (c.dark.empty()) continue;
            // The inverted image's bright pass mirrors the dark pass.
            std::vector<uint32_t> variation;
            for (size_t i = 0; i < r.count; ++i) {
                if (r.polarity[i] != (bright ? -1 : 1)) continue;
                EXPECT_EQ(pointSet(r, i), c.dark) << i;
                variation.push_back(r.variation[i]);
            }
            EXPECT_EQ(variation, std::vector<uint32_t>{12500}); // 1.25f x 10000
        }
    }
}

// A strip image through the extended detectors, 4- and 8-connected, as it
// is and inverted, C and NEON alike; check reads each result.
template <class Check>
void onStrip(const char* name, const Img& dark, const Params& p, uint32_t maxContours, int slot, Check check)
{
    for (bool nn8 : {false, true}) {
        Handle handle(dark.w, dark.h, nn8, p);
        for (bool bright : {false, true}) {
            SCOPED_TRACE(std::string(name) + (nn8 ? ", 8-connected" : "") + (bright ? ", inverted" : ""));
            const Img img = bright ? dark.inverted() : dark;
            const auto [r, neon] = underBoth(
                [&] { return run(nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), img, maxContours, 1000, slot); });
            ASSERT_EQ(r.result, 1);
            EXPECT_EQ(r, neon);
            check(img, r, nn8, bright);
        }
    }
}

// Strips along row 1 of a 51 x 6 image (the rest 200, so a strip is one row
// in either connectivity) where a smaller run merges into the growing
// component at a level a test reads. Every test reads the size of the whole
// component of the strip's first pixel at the level in question; a merge at
// level g once left a record of the size before it, which the tests took
// for the previous level's size.
// - "diversity": levels 10 x 10, 11 x 2, 12, 13, 14 x 2, 15, 16 x 2, 15, 100,
//   sizes 10, 12, 13, 14, 16, 17, 20 at 10 to 16 (the last 15 joins at 16).
//   v(13) = 2/12 falls, v(14) = 3/13 rises: the 14 pixels of level 13, 2307.
//   v(15) = 3/14 falls, v(16) = 4/16 rises, but the 17 pixels of level 15
//   add 3/17 < 0.2 to the 14 (the 18 held at 16 before the merge, 4/18,
//   let them out).
// - "maxArea 15": 10 x 10, 11 x 2, 12, 13, 14 x 2, 13, 100, sizes 10, 12, 13,
//   14, 17: v(13) = 2/12 falls, v(14) = 4/13 rises: the 14 pixels of level
//   13, 3076 (the 15 held at 14 before the merge kept them out).
// - "region merged in": 10 x 10, 11 x 2, 12, 13, 14 x 3, a branch 5 x 8, 6 x 2,
//   7, 8 x 2, 10, 12, then 100. The branch (8, 10, 11, 13, 14, 15 pixels at
//   5, 6, 7, 8, 10, 12) gives its 13 pixels of level 8: v(8) = 3/10 falls
//   after 3/8, level 9 is skipped, v(10) = 3/11, 2727. It joins at 14 (sizes
//   10, 12, 13, 14, 32 at 10 to 14): v(13) = 2/12 falls, v(14) = 19/13 rises:
//   the 14 pixels of level 13, 14615, with nothing reported inside them (the
//   13 that joined at 14 against the 16 held before the merge, 3/16, kept
//   them out).
// - "merge at the first level": 10 x 4, 5, 10 x 5, 11 x 2, 12, 13 x 3, 100; the 5
//   joins at 10: sizes 10, 12, 13, 16 at 10 to 13, v(11) = 2/10 (against the
//   first level), v(12) = 3/10, v(13) = 4/12 rise throughout, delta 2 or 1:
//   no region (the 3 pixels held at 10 before the merge gave v(11) = 9/3, and
//   the 13 pixels of level 12 came out).
// - "larger side at the next level": 15 x 2, then 10 x 10, 11 x 2, 12, 13,
//   14 x 16, 15 x 2, 100. The flood starts on the first 15, which the
//   component of 15 holds when the run of 10s opens a component below it;
//   that one grows 10, 12, 13, 14, 30 at 10 to 14 and merges at 15 as the
//   larger side. It leaves 14 there and is tested as a raise would test it:
//   v(13) = 2/12 fell, v(14) = 17/13 rises: the 14 pixels of level 13,
//   13076. Untested at the merge, the test leaving 15 read v(13) and its
//   fall and gave the 30 pixels of level 14, whose own v(14) is over
//   maxVariation 0.25.
// - "larger side, fall at its level": 14 x 2, then 10 x 10, 11 x 2, 12, 13,
//   14 x 4, 100: sizes 10, 12, 13, 14 at 10 to 13, the merge at 14. Leaving
//   13 at the merge, v(13) = 2/12 falls after v(12) = 3/10, and v(14) =
//   (20 - 13) / 13 rises: the 14 pixels of level 13, 5384 (untested at the
//   merge, the test leaving 14 read v(12) and its rise: none).
// Strips where the history of one side of a merge ends there (the flood
// starts on the left; minArea 0):
// - "smaller side at its level": 14 x 20, then 13, 12, 11 x 2, 10 x 10.
//   From the 20th 14 the flood descends into the branch, which grows 10,
//   12, 13, 14 at 10 to 13 and meets the 19 pixels of 14 as the smaller
//   side. Along its own levels v(12) = 3/10, v(13) = 2/12 falls, and at 14
//   the 34 pixels give (34 - 13) / 13: the 14 pixels of level 13, 16153
//   (the merged component leaves 14 before the rise is known). With maxArea
//   14 they are outside the limits: none.
// - "smaller side below its level": 15 x 17, then 13, 12, 11, 10 x 4, 14 x 8:
//   the branch grows 4, 5, 6, 7, 15 at 10 to 14 (v(11) = 1/4, v(12) = 2/4,
//   v(13) = 2/5 falls, v(14) = 9/6 rises) and meets the 16 pixels of 15 as
//   the smaller side: leaving 14 it gives the 7 pixels of level 13, 15000.
// - "merged into a larger top": 10 x 4, 11, 12, 13, 14, then 12 x 12: the
//   component grows 4, 5, 6, 7 at 10 to 13 (v(13) = 2/5 falls after 2/4)
//   and is raised to 14, where the 12 pixels of 12 merge in as the larger
//   side and go on with their own history. Along the first one's levels
//   v(14) = (20 - 6) / 6 rises: the 7 pixels of level 13, 23333.
// - "diversity, larger side's parent": 9, 10, 11 x 3, 12, 13, 12, 11 x 2,
//   10, 9, 14 x 3, delta 2, maxVariation 4. The left basin grows 1, 2, 5,
//   6 at 9 to 12 (v 1, 4, then 4/2 falls), the right one 1, 2, 4, 5 (v 1, 3,
//   then 3/2 falls) and meets it at 13 as the smaller side: 12 pixels there,
//   v(13) = 8/4 along the right basin rises: its 5 pixels of level 12,
//   20000. Along the left basin v(13) = 7/5 falls again and v(14) =
//   (15 - 6) / 6 rises: the 12 pixels of level 13, 15000, which add 7/12 to
//   the 5 inside them: a region under minDiversity 0.5 (found after the 5),
//   none under 0.6 (and the only one before the smaller side was tested).
// Bright: the inverted strip gives the same regions.
TEST(MserDetect, TestsReadTheWholeComponentAtEachLevel)
{
    using Runs = std::vector<std::pair<int, int>>; // (level, pixels) along the strip
    struct Case {
        const char* name;
        Runs strip;
        Params p;
        std::vector<std::pair<uint32_t, uint32_t>> regions; // first and last x on row 1, in the order found
        std::vector<uint32_t> variation;
    };
    const Runs mainStairs = {{10, 10}, {11, 2}, {12, 1}, {13, 1}, {14, 2}};
    auto join = [](Runs a, const Runs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Runs firstLevelMerge = {{10, 4}, {5, 1}, {10, 5}, {11, 2}, {12, 1}, {13, 3}, {100, 1}};
    const Runs smallerAtItsLevel = {{14, 20}, {13, 1}, {12, 1}, {11, 2}, {10, 10}};
    const Runs twoBasins = {{9, 1}, {10, 1}, {11, 3}, {12, 1}, {13, 1}, {12, 1}, {11, 2}, {10, 1}, {9, 1}, {14, 3}};
    const Case cases[] = {
        {"diversity", join(mainStairs, {{15, 1}, {16, 2}, {15, 1}, {100, 1}}), {2, 5, 1000, 0.5f, 0.2f}, {{1, 14}},
         {2307}},
        {"maxArea 15", join(mainStairs, {{13, 1}, {100, 1}}), {2, 5, 15, 0.5f, 0.2f}, {{1, 14}}, {3076}},
        {"region merged in",
         join(mainStairs, {{14, 1}, {5, 8}, {6, 2}, {7, 1}, {8, 2}, {10, 1}, {12, 1}, {100, 1}}),
         {2, 5, 1000, 0.5f, 0.2f},
         {{18, 30}, {1, 14}},
         {2727, 14615}},
        {"merge at the first level, delta 2", firstLevelMerge, {2, 5, 1000, 0.5f, 0.2f}, {}, {}},
        {"merge at the first level, delta 1", firstLevelMerge, {1, 5, 1000, 0.5f, 0.2f}, {}, {}},
        {"larger side at the next level",
         join({{15, 2}}, join(mainStairs, {{14, 14}, {15, 2}, {100, 1}})),
         {2, 5, 1000, 0.25f, 0.2f},
         {{3, 16}},
         {13076}},
        {"larger side, fall at its level",
         join({{14, 2}}, join(mainStairs, {{14, 2}, {100, 1}})),
         {2, 5, 1000, 0.25f, 0.2f},
         {{3, 16}},
         {5384}},
        {"smaller side at its level", smallerAtItsLevel, {2, 0, 1000, 0.5f, 0.2f}, {{21, 34}}, {16153}},
        {"smaller side at its level, maxArea 14", smallerAtItsLevel, {2, 0, 14, 0.5f, 0.2f}, {}, {}},
        {"smaller side below its level",
         {{15, 17}, {13, 1}, {12, 1}, {11, 1}, {10, 4}, {14, 8}},
         {2, 0, 1000, 0.5f, 0.2f},
         {{18, 24}},
         {15000}},
        {"merged into a larger top",
         {{10, 4}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {12, 12}},
         {2, 0, 1000, 0.5f, 0.2f},
         {{1, 7}},
         {23333}},
        {"diversity, larger side's parent, 0.5", twoBasins, {2, 0, 1000, 4.0f, 0.5f}, {{8, 12}, {1, 12}}, {20000, 15000}},
        {"diversity, larger side's parent, 0.6", twoBasins, {2, 0, 1000, 4.0f, 0.6f}, {{8, 12}}, {20000}},
    };
    for (const Case& c : cases) {
        Img dark(51, 6, 0, 0, 200);
        uint32_t x = 1;
        for (const auto& [level, n] : c.strip)
            for (int k = 0; k < n; ++k) dark.at(x++, 1) = static_cast<uint8_t>(level);
        std::vector<std::set<std::pair<uint32_t, uint32_t>>> expected;
        for (const auto& [x0, x1] : c.regions) expected.push_back(rowRun(1, x0, x1));
        onStrip(c.name, dark, c.p, 50, 1, [&](const Img& img, const Outcome& r, bool nn8, bool bright) {
            std::vector<std::set<std::pair<uint32_t, uint32_t>>> regions;
            std::vector<uint32_t> variation;
            for (size_t i = 0; i < r.count; ++i) {
                if (r.polarity[i] != (bright ? -1 : 1)) continue;
                regions.push_back(pointSet(r, i));
                variation.push_back(r.variation[i]);
            }
            EXPECT_EQ(regions, expected);
            EXPECT_EQ(variation, c.variation);
            EXPECT_EQ(definitionFaults(img, r, nn8, c.p), std::vector<std::string>{});
        });
    }
}

// The strip of stripImage (dark sizes 10, 12, 13, 14, 30 at levels 10 to
// 14) and the two facts of the rule that area limits and the end of the
// flood add (delta 2, maxArea 300, so the bright pass, 342 pixels and more,
// reports nothing):
// - "minArea 11" / "minArea 12": v(13) = 2/12 falls after v(12) = 3/10 and
//   v(14) = 17/13 rises: the 14 pixels of level 13, 13076, under minArea 11.
//   Under 12 the 12 pixels of level 11 lie at the limit: level 12 is not
//   tested and keeps no v, so the fall into 13 does not count: none.
// - "last level 15" / "last level 14": the background at 15, then at 14
//   instead of 200. At 15 the strip's 30 pixels of level 14 rise the same
//   way: 13076. At 14 the component is the whole interior (372 pixels) at
//   the level after 13, where the flood ends: none.
// Bright: the inverted strip gives the same regions.
TEST(MserDetect, AreaLimitsAndTheLastLevel)
{
    struct Case {
        const char* name;
        uint8_t background;
        uint32_t minArea;
        bool region;
    };
    const Case cases[] = {
        {"minArea 11", 200, 11, true},
        {"minArea 12", 200, 12, false},
        {"last level 15", 15, 5, true},
        {"last level 14", 14, 5, false},
    };
    for (const Case& c : cases) {
        Img dark = stripImage();
        for (uint32_t y = 1; y + 1 < dark.h; ++y)
            for (uint32_t x = 1; x + 1 < dark.w; ++x)
                if (y != 1 || x > 30) dark.at(x, y) = c.background;
        const Params p{2, c.minArea, 300, 0.5f, 0.2f};
        onStrip(c.name, dark, p, 10, 0, [&](const Img& img, const Outcome& r, bool nn8, bool bright) {
            ASSERT_EQ(r.count, c.region ? 1u : 0u);
            if (c.region) {
                EXPECT_EQ(pointSet(r, 0), rowRun(1, 1, 14));
                EXPECT_EQ(r.polarity, std::vector<int32_t>{bright ? -1 : 1});
                EXPECT_EQ(r.variation, std::vector<uint32_t>{13076});
            }
            EXPECT_EQ(definitionFaults(img, r, nn8, p), std::vector<std::string>{});
        });
    }
}

// Blurred noise and overlapping shapes (many merges of either polarity at a
// region's level): every region of both passes is a whole component and
// holds to the definition (area limits, a local minimum of v below
// maxVariation at its own level, the variation reported, diversity, all
// recomputed from flood fills), C and NEON alike, under loose parameters
// and a typical set.
TEST(MserDetect, RegionsFollowTheDefinitionOnSyntheticScenes)
{
    Img shapes(80, 48, 0, 0, 0);
    for (uint32_t y = 0; y < shapes.h; ++y)
        for (uint32_t x = 0; x < shapes.w; ++x) {
            // A ramp, with discs and bars of their own levels on top.
            int v = 100 + static_cast<int>(x + y) % 40;
            const auto disc = [&](int cx, int cy, int rad) {
                const int dx = static_cast<int>(x) - cx, dy = static_cast<int>(y) - cy;
                return dx * dx + dy * dy <= rad * rad;
            };
            if (disc(20, 20, 9)) v = 30 + (static_cast<int>(x) % 3);
            if (disc(34, 24, 7)) v = 45;
            if (y >= 30 && y < 34 && x >= 10 && x < 70) v = 60 + static_cast<int>(x) / 8;
            if (disc(60, 16, 8)) v = 220 - static_cast<int>(y) / 4;
            if (disc(66, 36, 6)) v = 200;
            shapes.at(x, y) = static_cast<uint8_t>(v);
        }
    struct Case {
        const char* name;
        Img img;
    };
    const Case images[] = {
        {"noise 67x41", smoothNoise(67, 41, 3)},
        {"noise 60x60 padded", smoothNoise(60, 60, 21, 67, 5)},
        {"shapes 80x48", shapes},
    };
    const Params params[] = {{1, 0, 100000, 1.0f, 0.2f}, {2, 0, 100000, 0.25f, 0.2f}, {2, 0, 100000, 4.0f, 0.6f},
                             {2, 10, 1500, 0.25f, 0.2f}, {1, 40, 100000, 1.0f, 0.2f}, {3, 25, 600, 0.5f, 0.1f}};
    size_t regions = 0;
    for (const Case& c : images) {
        for (const Params& p : params) {
            for (bool nn8 : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (nn8 ? " 8-connected" : " 4-connected") + " delta " +
                             std::to_string(p.delta));
                Handle handle(c.img.w, c.img.h, nn8, p);
                const auto [r, neon] = underBoth(
                    [&] { return run(nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), c.img, 2000, 200000, 0); });
                ASSERT_EQ(r.result, 1);
                EXPECT_EQ(r, neon);
                EXPECT_EQ(partialRegions(c.img, r, nn8), std::vector<size_t>{});
                EXPECT_EQ(definitionFaults(c.img, r, nn8, p), std::vector<std::string>{});
                regions += r.count;
            }
        }
    }
    EXPECT_GT(regions, 200u);
}

// ---- Brute-force reference ------------------------------------------------------------------

// A single-basin image: the interior is grown from (1,1) one neighbour at a
// time (4- or 8-adjacent) with non-decreasing levels, so every lower level
// set is one connected component that holds (1,1).
Img basinGrowth(uint32_t w, uint32_t h, bool nn8, uint32_t seed)
{
    std::mt19937 rng(seed);
    Img m(w, h, 0, 0, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) m.at(x, y) = static_cast<uint8_t>(rng() % 256); // walls: anything
    std::vector<char> done(size_t{w} * h, 0), queued(size_t{w} * h, 0);
    std::vector<std::pair<uint32_t, uint32_t>> frontier = {{1, 1}};
    queued[w + 1] = 1;
    int level = 5;
    while (!frontier.empty()) {
        const size_t pick = rng() % frontier.size();
        const auto [x, y] = frontier[pick];
        frontier[pick] = frontier.back();
        frontier.pop_back();
        const uint32_t step = rng() % 16;
        level = std::min(250, level + (step < 11 ? 0 : step < 14 ? 1 : 3));
        m.at(x, y) = static_cast<uint8_t>(level);
        done[size_t{y} * w + x] = 1;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!nn8 && dx != 0 && dy != 0)) continue;
                const uint32_t xx = x + dx, yy = y + dy;
                if (xx < 1 || yy < 1 || xx + 1 >= w || yy + 1 >= h || queued[size_t{yy} * w + xx]) continue;
                queued[size_t{yy} * w + xx] = 1;
                frontier.push_back({xx, yy});
            }
    }
    return m;
}

struct RefRegion {
    uint32_t size, variation;
    std::set<std::pair<uint32_t, uint32_t>> pixels;
};

// The dark regions of the component of (1,1), level by level: threshold the
// interior at every level present, take the connected component of the
// seed, and apply the stability rule to the size sequence.
std::vector<RefRegion> referenceDark(const Img& m, bool nn8, const Params& p)
{
    std::vector<std::pair<int, std::set<std::pair<uint32_t, uint32_t>>>> levels; // level, component
    std::set<int> present;
    for (uint32_t y = 1; y + 1 < m.h; ++y)
        for (uint32_t x = 1; x + 1 < m.w; ++x) present.insert(m.at(x, y));
    for (int g : present) {
        if (g < m.at(1, 1)) continue;
        levels.push_back({g, component(m, nn8, true, g, {1, 1})});
    }
    std::vector<RefRegion> out;
    float increment = 0.0f;
    int flag = 1;
    uint32_t prevMser = 0;
    // Leaving level j (the last level is never left).
    for (size_t j = 1; j + 1 < levels.size(); ++j) {
        const int g = levels[j].first;
        const uint32_t size = static_cast<uint32_t>(levels[j].second.size());
        const uint32_t a = static_cast<uint32_t>(levels[j - 1].second.size());
        if (a <= p.minArea || a >= p.maxArea) continue;
        const int threshold = g - static_cast<int>(p.delta);
        size_t r = j - 1;
        if (levels[r].first > threshold) {
            while (levels[r].first > threshold && r > 0) --r;
        } else if (r > 0) {
            --r;
        }
        const float sizeR = static_cast<float>(levels[r].second.size());
        const float var = (static_cast<float>(size) - sizeR) / sizeR;
        const bool jump = g > levels[j - 1].first + 1;
        if (increment < var || jump) {
            if (flag == 0 && increment < p.maxVar &&
                p.minDiv < static_cast<float>(a - prevMser) / static_cast<float>(a)) {
                prevMser = a;
                out.push_back({a, static_cast<uint32_t>(static_cast<double>(var) * 10000.0), levels[j - 1].second});
            }
            flag = 1;
        } else {
            flag = 0;
        }
        increment = var;
    }
    return out;
}

TEST(MserReference, SingleBasinImagesBothPolarities)
{
    const Params p{2, 3, 1500, 0.8f, 0.1f};
    int regions = 0;
    for (bool nn8 : {false, true}) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            const Img dark = basinGrowth(60, 34, nn8, seed);
            const std::vector<RefRegion> expected = referenceDark(dark, nn8, p);
            regions += static_cast<int>(expected.size());
            Handle handle(60, 34, nn8, p);
            for (bool bright : {false, true}) {
                SCOPED_TRACE(std::string(nn8 ? "NN8" : "4") + " seed " + std::to_string(seed) +
                             (bright ? " bright" : " dark"));
                const Img img = bright ? dark.inverted() : dark;
                const Outcome r = run(nn8 ? Variant::ExtNN8 : Variant::ExtV2, handle.get(), img, 500, 200000, 1);
                ASSERT_EQ(r.result, 1);
                std::vector<RefRegion> got;
                size_t first = 0;
                for (size_t i = 0; i < r.count; ++i) {
                    if (r.polarity[i] == (bright ? -1 : 1)) {
                        RefRegion g{r.numPoints[i], r.variation[i], pointSet(r, i)};
                        got.push_back(g);
                    }
                    first += r.numPoints[i];
                }
                ASSERT_EQ(got.size(), expected.size());
                for (size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(got[i].size, expected[i].size) << i;
                    EXPECT_EQ(got[i].variation, expected[i].variation) << i;
                    EXPECT_EQ(got[i].pixels, expected[i].pixels) << i;
                }
            }
        }
    }
    EXPECT_GT(regions, 8);
}


#if NORLAK_HAVE_OPENCV
double iou(const std::set<std::pair<uint32_t, uint32_t>>& a, const std::set<std::pair<uint32_t, uint32_t>>& b)
{
    size_t common = 0;
    for (const auto& q : a) common += b.count(q);
    return static_cast<double>(common) / static_cast<double>(a.size() + b.size() - common);
}

// Separated blobs of both polarities are found by both detectors (OpenCV
// keeps the border ring and differs in stability details, so only the
// blobs are compared, by pixel-set IoU).
TEST(MserOpenCV, SeparatedBlobsFoundByBoth)
{
    cv::setNumThreads(1);
    // Sizes 40, 41, 42, 43, 52, 60 at levels 10 to 15: the 43 pixels of
    // level 13 are stable here; OpenCV picks one of the levels 10 to 13.
    const Profile flat{[](uint32_t i) { return i < 40 ? 10 : i < 41 ? 11 : i < 42 ? 12 : i < 43 ? 13 : i < 52 ? 14 : 15; },
                       43};
    const Basins b = basinImage(3, 3, flat);
    const Params p{2, 5, 100, 0.5f, 0.2f};
    Handle handle(b.img.w, b.img.h, false, p);
    const Outcome r = run(Variant::ExtV2, handle.get(), b.img, 50, 10000, 1);
    ASSERT_EQ(r.result, 1);

    cv::Mat mat(static_cast<int>(b.img.h), static_cast<int>(b.img.w), CV_8UC1);
    for (uint32_t y = 0; y < b.img.h; ++y) std::memcpy(mat.ptr(static_cast<int>(y)), b.img.row(y), b.img.w);
    cv::Ptr<cv::MSER> mser = cv::MSER::create(2, 5, 100, 0.5, 0.2);
    std::vector<std::vector<cv::Point>> cvRegions;
    std::vector<cv::Rect> boxes;
    mser->detectRegions(mat, cvRegions, boxes);
    std::vector<std::set<std::pair<uint32_t, uint32_t>>> theirs, ours;
    for (const auto& c : cvRegions) {
        std::set<std::pair<uint32_t, uint32_t>> cs;
        for (const cv::Point& q : c) cs.insert({static_cast<uint32_t>(q.x), static_cast<uint32_t>(q.y)});
        theirs.push_back(cs);
    }
    for (size_t i = 0; i < r.count; ++i) ours.push_back(pointSet(r, i));
    std::vector<std::set<std::pair<uint32_t, uint32_t>>> blobs(b.darkSets);
    blobs.insert(blobs.end(), b.brightSets.begin(), b.brightSets.end());
    for (size_t k = 0; k < blobs.size(); ++k) {
        double bestOurs = 0, bestTheirs = 0;
        for (const auto& s : ours) bestOurs = std::max(bestOurs, iou(s, blobs[k]));
        for (const auto& s : theirs) bestTheirs = std::max(bestTheirs, iou(s, blobs[k]));
        EXPECT_GE(bestOurs, 0.9) << "blob " << k;
        EXPECT_GE(bestTheirs, 0.9) << "blob " << k;
    }
}
#endif

} // namespace
