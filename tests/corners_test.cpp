// Corner detectors. FAST-9 and FAST-10 (plain, masked, with scores, with
// 3x3 suppression) against a brute-force segment test written from the
// definition, the stated cases and cv::FAST; the Harris ring detectors and
// the local maximum against a direct full-image evaluation of their
// formulas; the adaptive detector's taps, kernels and stated values, C
// against NEON; the Harris response image against cv::cornerHarris and its
// thresholds on hand-made responses. Every list is checked under both
// bindings; sources end where their heap block ends, so a read past the
// image is reported by the sanitizer.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakHarris.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/slotPlanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

// ---- Images -------------------------------------------------------------

struct Gray {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> px;
    Gray(uint32_t width, uint32_t height, uint8_t fill = 0) : w(width), h(height), px(size_t{width} * height, fill) {}
    uint8_t& at(int64_t x, int64_t y) { return px[size_t(y) * w + size_t(x)]; }
    uint8_t at(int64_t x, int64_t y) const { return px[size_t(y) * w + size_t(x)]; }
    void fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t v)
    {
        for (int64_t y = std::max<int64_t>(0, y0); y < std::min<int64_t>(h, y1); ++y)
            for (int64_t x = std::max<int64_t>(0, x0); x < std::min<int64_t>(w, x1); ++x) at(x, y) = v;
    }
};

// A source plane holding the image: guarded in front, ending with the heap
// block.
Plane sourceOf(const Gray& g, Layout layout = kPadded)
{
    std::vector<std::vector<uint8_t>> rows(g.h);
    for (uint32_t y = 0; y < g.h; ++y)
        rows[y].assign(g.px.begin() + size_t(y) * g.w, g.px.begin() + size_t(y + 1) * g.w);
    return planeOf(rows, layout, Plane::kSource);
}

// Textured background with rectangles of random grey: corners of every
// kind, and noise corners at low barriers.
Gray blocks(uint32_t w, uint32_t h, uint32_t seed, int noise = 8)
{
    std::mt19937 rng(seed);
    Gray g(w, h);
    for (auto& p : g.px) p = static_cast<uint8_t>(90 + rng() % noise);
    const uint32_t n = 2 + w * h / 60;
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t x = rng() % w, y = rng() % h;
        g.fill(x, y, x + 2 + rng() % 9, y + 2 + rng() % 9, static_cast<uint8_t>(rng() % 256));
    }
    return g;
}

// An image size with the layout of its rows.
struct Size {
    uint32_t w, h;
    Layout layout;
};

using XY = std::vector<std::array<uint32_t, 2>>;

std::string show(const XY& l)
{
    std::string s;
    for (const auto& p : l) s += "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + ")";
    return s;
}

XY listOf(const std::vector<uint32_t>& xy, uint32_t n)
{
    XY l;
    for (uint32_t i = 0; i < n; ++i) l.push_back({xy[2 * i], xy[2 * i + 1]});
    return l;
}

// A corner list buffer with guard words after room for max corners.
struct Output {
    static constexpr uint32_t kGuard = 0xDEADBEEF;
    std::vector<uint32_t> xy, scores;
    uint32_t max, count = 0x5A5A5A5A;
    explicit Output(uint32_t room) : xy(2 * size_t{room} + 8, kGuard), scores(size_t{room} + 4, kGuard), max(room) {}
    XY list() const { return listOf(xy, count); }
    std::vector<uint32_t> scoreList() const { return {scores.begin(), scores.begin() + count}; }
    bool guardsIntact() const
    {
        for (size_t i = 2 * size_t{count}; i < xy.size(); ++i)
            if (xy[i] != kGuard) return false;
        for (size_t i = count; i < scores.size(); ++i)
            if (scores[i] != kGuard) return false;
        return true;
    }
};

// Scratch service that refuses every request while alive.
class NoScratch {
  public:
    NoScratch() : aligned_(nrkGetScratchBufferAligned_), unaligned_(nrkGetScratchBufferUnaligned_)
    {
        nrkGetScratchBufferAligned_ = [](uint32_t, uint32_t) -> void* { return nullptr; };
        nrkGetScratchBufferUnaligned_ = [](uint32_t) -> void* { return nullptr; };
    }
    ~NoScratch()
    {
        nrkGetScratchBufferAligned_ = aligned_;
        nrkGetScratchBufferUnaligned_ = unaligned_;
    }

  private:
    pfnnrkGetScratchBufferAligned aligned_;
    pfnnrkGetScratchBufferUnaligned unaligned_;
};

// Bit (xm, ym) of a mask with rows of ceil(maskWidth / 8) bytes, most
// significant bit first.
bool maskBit(const std::vector<uint8_t>& mask, uint32_t maskWidth, uint64_t xm, uint64_t ym)
{
    return (mask[ym * ((maskWidth + 7) / 8) + xm / 8] >> (7 - xm % 8)) & 1;
}

std::vector<uint8_t> randomMask(uint32_t maskWidth, uint32_t maskHeight, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> m(size_t{(maskWidth + 7) / 8} * maskHeight);
    for (auto& b : m) b = static_cast<uint8_t>(rng());
    return m;
}

// A rung of the mask ladder: the mask size and which pixels it excludes.
using Excluded = std::function<bool(const std::vector<uint8_t>&, uint32_t, uint32_t)>;
struct Rung {
    const char* name;
    uint32_t mw, mh;
    Excluded excluded;
    bool offLadder = false; // no rung: nothing found, and a record says why
};

// The record of a mask on no rung.
std::vector<std::string> offLadderRecord(const char* entry, uint32_t mw, uint32_t mh, uint32_t w, uint32_t h)
{
    return {"Error - mask of " + std::to_string(mw) + " x " + std::to_string(mh) + " fits no size ratio of the " +
            std::to_string(w) + " x " + std::to_string(h) + " image for " + entry + "\n"};
}

// Pixel (x, y) of a w x h image reads bit (x mw / w, y mh / h).
Excluded scaledBit(uint32_t w, uint32_t h, uint32_t mw, uint32_t mh)
{
    return [=](const std::vector<uint8_t>& m, uint32_t x, uint32_t y) {
        return maskBit(m, mw, uint64_t{x} * mw / w, uint64_t{y} * mh / h);
    };
}

// A size on no rung: no corner at all.
const Excluded kEverything = [](const std::vector<uint8_t>&, uint32_t, uint32_t) { return true; };

// ===========================================================================
// FAST
// ===========================================================================

// The radius-3 circle, consecutively, (dx, dy) with dy downwards.
constexpr int kCircle[16][2] = {{0, 3},  {1, 3},   {2, 2},   {3, 1},   {3, 0},  {3, -1}, {2, -2}, {1, -3},
                                {0, -3}, {-1, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-3, 1}, {-2, 2}, {-1, 3}};

// The segment test at any barrier b (not clamped): N consecutive circle
// pixels all > c + b, or all < c - b.
bool segment(const Gray& g, uint32_t x, uint32_t y, int n, int b)
{
    const int c = g.at(x, y);
    for (int sign : {1, -1})
        for (int s = 0; s < 16; ++s) {
            bool all = true;
            for (int k = 0; k < n && all; ++k) {
                const int v = g.at(x + kCircle[(s + k) % 16][0], y + kCircle[(s + k) % 16][1]);
                all = sign > 0 ? v > c + b : v < c - b;
            }
            if (all) return true;
        }
    return false;
}

// The score: the largest barrier at which the pixel passes.
int scoreRef(const Gray& g, uint32_t x, uint32_t y, int n)
{
    for (int b = 254; b >= -256; --b)
        if (segment(g, x, y, n, b)) return b;
    return -257;
}

int clampedBarrier(int b) { return std::clamp(b, 0, 255); }

XY fastRef(const Gray& g, int n, int barrier, uint32_t border,
           const std::function<bool(uint32_t, uint32_t)>& excluded = nullptr)
{
    XY l;
    for (uint32_t y = border; y + border < g.h; ++y)
        for (uint32_t x = border; x + border < g.w; ++x)
            if ((!excluded || !excluded(x, y)) && segment(g, x, y, n, clampedBarrier(barrier))) l.push_back({x, y});
    return l;
}

// Kept by the 3x3 suppression: score strictly above the 8 neighbours',
// non-corners scoring 0.
XY suppressRef(const Gray& g, const XY& corners, int n, std::vector<uint32_t>* scores)
{
    std::vector<int> map(size_t{g.w} * g.h, 0);
    for (const auto& p : corners) map[size_t(p[1]) * g.w + p[0]] = scoreRef(g, p[0], p[1], n);
    XY kept;
    for (const auto& p : corners) {
        const int s = map[size_t(p[1]) * g.w + p[0]];
        bool top = true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && !(s > map[size_t(p[1] + dy) * g.w + p[0] + dx])) top = false;
        if (top) {
            kept.push_back(p);
            if (scores) scores->push_back(uint32_t(s));
        }
    }
    return kept;
}

enum class FastKind { Plain, Masked, Score, MaskedScore, ScoreV2, MaskedScoreV2 };

struct FastRun {
    int n;
    FastKind kind;
    uint32_t nms = 0;
};

std::string nameOf(const FastRun& r)
{
    static const char* kinds[] = {"plain", "masked", "score", "masked score", "score v2", "masked score v2"};
    return "FAST-" + std::to_string(r.n) + " " + kinds[int(r.kind)] + (r.nms ? " nms" : "");
}

bool masked(FastKind k) { return k == FastKind::Masked || k == FastKind::MaskedScore || k == FastKind::MaskedScoreV2; }
bool scored(FastKind k) { return k != FastKind::Plain && k != FastKind::Masked; }

// Every detector form, FAST-9 and FAST-10, through its entry. The mask
// (maskWidth x maskHeight) is ignored by the unmasked forms; forms the
// library has not (FAST-10 score without v2 shape) map to the v2 entries.
void runFast(const FastRun& r, const Plane& src, uint32_t w, uint32_t h, int32_t barrier, uint32_t border, Output& o,
             const uint8_t* mask, uint32_t mw, uint32_t mh)
{
    const uint8_t* s = src.data();
    const uint32_t st = src.stride();
    uint32_t* xy = o.xy.data();
    uint32_t* sc = o.scores.data();
    uint32_t* n = &o.count;
    alignas(16) static uint8_t temp[64];
    if (r.n == 9) {
        switch (r.kind) {
        case FastKind::Plain: return nrkCornerFast9u8(s, w, h, st, barrier, border, xy, o.max, n);
        case FastKind::Masked: return nrkCornerFast9InMasku8(s, w, h, st, barrier, border, xy, o.max, n, mask, mw, mh);
        case FastKind::Score: return nrkCornerFast9Scoreu8(s, w, h, st, barrier, border, xy, sc, o.max, n);
        case FastKind::MaskedScore:
            return nrkCornerFast9InMaskScoreu8(s, w, h, st, barrier, border, xy, sc, o.max, n, mask, mw, mh);
        case FastKind::ScoreV2:
            return nrkCornerFast9Scoreu8_v2(s, w, h, st, barrier, border, xy, sc, o.max, n, r.nms, temp);
        case FastKind::MaskedScoreV2:
            return nrkCornerFast9InMaskScoreu8_v2(s, w, h, st, barrier, border, xy, sc, o.max, n, mask, mw, mh, r.nms,
                                                  temp);
        }
    }
    switch (r.kind) {
    case FastKind::Plain: return nrkCornerFast10u8(s, w, h, st, barrier, border, xy, o.max, n);
    case FastKind::Masked: return nrkCornerFast10InMasku8(s, w, h, st, barrier, border, xy, o.max, n, mask, mw, mh);
    case FastKind::Score:
    case FastKind::ScoreV2:
        return nrkCornerFast10Scoreu8(s, w, h, st, barrier, border, xy, sc, o.max, n, r.nms, temp);
    case FastKind::MaskedScore:
    case FastKind::MaskedScoreV2:
        return nrkCornerFast10InMaskScoreu8(s, w, h, st, barrier, border, xy, sc, o.max, n, mask, mw, mh, r.nms, temp);
    }
}

const std::vector<FastRun>& allFastRuns()
{
    static const std::vector<FastRun> runs = {
        {9, FastKind::Plain},   {9, FastKind::Masked},        {9, FastKind::Score},
        {9, FastKind::MaskedScore}, {9, FastKind::ScoreV2},   {9, FastKind::MaskedScoreV2},
        {10, FastKind::Plain},  {10, FastKind::Masked},       {10, FastKind::ScoreV2},
        {10, FastKind::MaskedScoreV2}};
    return runs;
}

// What a form must report without suppression: the reference list, and
// each corner's score for the score forms.
void expectFastList(const FastRun& r, const Gray& g, const Output& o, const XY& want)
{
    EXPECT_EQ(show(o.list()), show(want)) << nameOf(r);
    EXPECT_TRUE(o.guardsIntact()) << nameOf(r);
    if (!scored(r.kind) || o.list() != want) return;
    for (uint32_t i = 0; i < o.count; ++i)
        EXPECT_EQ(int(o.scores[i]), scoreRef(g, want[i][0], want[i][1], r.n)) << nameOf(r) << " corner " << i;
}

// ---- Segment test cases -------------------------------------------------

struct SegmentCase {
    const char* name;
    int centre, barrier;
    std::vector<std::pair<int, int>> arcs; // (first circle pixel, run length) set to value
    int value;
    bool fast9, fast10;
};

const SegmentCase kSegmentCases[] = {
    {"run of 8 brighter", 100, 10, {{0, 8}}, 120, false, false},
    {"run of 9 brighter", 100, 10, {{0, 9}}, 120, true, false},
    {"run of 10 brighter", 100, 10, {{3, 10}}, 120, true, true},
    {"run of 9 wrapping from 15 to 0", 100, 10, {{12, 9}}, 120, true, false},
    {"run of 10 wrapping from 15 to 0", 100, 10, {{11, 10}}, 120, true, true},
    {"run of 9 equal to c + barrier", 100, 10, {{0, 9}}, 110, false, false},
    {"run of 9 one above c + barrier", 100, 10, {{0, 9}}, 111, true, false},
    {"run of 9 darker", 100, 10, {{5, 9}}, 80, true, false},
    {"two runs of 8", 100, 10, {{0, 8}, {9, 6}}, 120, false, false},
    {"centre 250 cannot be bright", 250, 10, {{0, 16}}, 255, false, false},
    {"centre 250 dark run", 250, 10, {{0, 10}}, 239, true, true},
    {"negative barrier acts as 0", 100, -100, {}, 0, false, false},
    {"negative barrier, run one above", 100, -100, {{2, 9}}, 101, true, false},
    {"barrier above 255", 0, 300, {{0, 16}}, 255, false, false},
    {"largest barrier", 0, INT32_MAX, {{0, 16}}, 255, false, false},
    {"uniform with barrier 0", 100, 0, {}, 0, false, false},
};

Gray segmentImage(const SegmentCase& c)
{
    Gray g(7, 7, static_cast<uint8_t>(c.centre));
    for (const auto& [first, len] : c.arcs)
        for (int k = 0; k < len; ++k)
            g.at(3 + kCircle[(first + k) % 16][0], 3 + kCircle[(first + k) % 16][1]) = static_cast<uint8_t>(c.value);
    return g;
}

// A 7x7 image with border 3 examines only (3, 3).
TEST(CornerFast, StatedSegmentCasesOnA7x7ImageInEveryForm)
{
    const std::vector<uint8_t> clear(7, 0);
    for (const SegmentCase& c : kSegmentCases) {
        SCOPED_TRACE(c.name);
        const Gray g = segmentImage(c);
        const Plane src = sourceOf(g);
        forEachBinding([&](Binding) {
            for (const FastRun& r : allFastRuns()) {
                Output o(4);
                runFast(r, src, 7, 7, c.barrier, 3, o, clear.data(), 7, 7);
                const bool want = r.n == 9 ? c.fast9 : c.fast10;
                expectFastList(r, g, o, want ? XY{{3, 3}} : XY{});
            }
        });
    }
}

// Borders below 3 act as 3; larger borders shrink the examined region.
TEST(CornerFast, MatchesTheSegmentTestOnAwkwardImages)
{
    const uint32_t widths[] = {7, 15, 16, 17, 22, 33, 40}, heights[] = {7, 9, 21};
    const Layout layouts[] = {kPacked, kPadded, kMisaligned};
    int seed = 1;
    for (uint32_t w : widths)
        for (uint32_t h : heights) {
            const Gray g = blocks(w, h, seed++);
            const Plane src = sourceOf(g, layouts[seed % 3]);
            for (int32_t barrier : {0, 12, 40, -7})
                for (uint32_t border : {0u, 3u, 5u}) {
                    if (2 * std::max(border, 3u) >= std::min(w, h)) continue;
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " barrier " + std::to_string(barrier) +
                                 " border " + std::to_string(border));
                    const XY want9 = fastRef(g, 9, barrier, std::max(border, 3u));
                    const XY want10 = fastRef(g, 10, barrier, std::max(border, 3u));
                    std::vector<uint32_t> kept9Scores, kept10Scores;
                    const XY kept9 = suppressRef(g, want9, 9, &kept9Scores);
                    const XY kept10 = suppressRef(g, want10, 10, &kept10Scores);
                    forEachBinding([&](Binding) {
                        for (const FastRun& r : {FastRun{9, FastKind::Plain}, FastRun{10, FastKind::Plain},
                                                 FastRun{9, FastKind::Score}}) {
                            Output o(uint32_t(w * h));
                            runFast(r, src, w, h, barrier, border, o, nullptr, 0, 0);
                            expectFastList(r, g, o, r.n == 9 ? want9 : want10);
                        }
                        // The suppression rows (skipped eight zero scores at a
                        // time) on the same awkward widths.
                        for (const FastRun& r : {FastRun{9, FastKind::ScoreV2, 1}, FastRun{10, FastKind::ScoreV2, 1}}) {
                            Output o(uint32_t(w * h));
                            runFast(r, src, w, h, barrier, border, o, nullptr, 0, 0);
                            EXPECT_EQ(show(o.list()), show(r.n == 9 ? kept9 : kept10)) << nameOf(r);
                            EXPECT_EQ(o.scoreList(), r.n == 9 ? kept9Scores : kept10Scores) << nameOf(r);
                            EXPECT_TRUE(o.guardsIntact()) << nameOf(r);
                        }
                    });
                }
        }
}

// The limit is tested before a corner is written: 0 writes nothing, and a
// limit reached mid-row keeps the corners before it.
TEST(CornerFast, LimitStopsAtOnceAndZeroWritesNothing)
{
    const Gray g = blocks(40, 24, 7);
    const Plane src = sourceOf(g);
    const std::vector<uint8_t> clear(40 * 24 / 8, 0);
    const XY all9 = fastRef(g, 9, 10, 3), all10 = fastRef(g, 10, 10, 3);
    ASSERT_GT(all10.size(), 6u);
    forEachBinding([&](Binding) {
        for (const FastRun& r : allFastRuns()) {
            const XY& all = r.n == 9 ? all9 : all10;
            for (uint32_t limit : {0u, 1u, uint32_t(all.size() / 2), uint32_t(all.size())}) {
                Output o(limit);
                runFast(r, src, 40, 24, 10, 3, o, clear.data(), 40, 24);
                expectFastList(r, g, o, XY(all.begin(), all.begin() + limit));
            }
        }
    });
}

TEST(CornerFast, MaskLadderSelectsTheBitOfEachPixel)
{
    const uint32_t w = 32, h = 24;
    const Gray g = blocks(w, h, 11, 40);
    const Plane src = sourceOf(g);
    const Rung rungs[] = {
        {"same size", w, h, scaledBit(w, h, w, h)},
        {"twice: bit (2x, 2y)", 2 * w, 2 * h, scaledBit(w, h, 2 * w, 2 * h)},
        {"half: bit (x/2, y/2)", w / 2, h / 2, scaledBit(w, h, w / 2, h / 2)},
        {"eighth", w / 8, h / 8, scaledBit(w, h, w / 8, h / 8)},
        {"eight times", 8 * w, 8 * h, scaledBit(w, h, 8 * w, 8 * h)},
        // One byte a pixel: bit 7 of byte y * w + x.
        {"byte a pixel", 8 * w, h, [&](auto& m, uint32_t x, uint32_t y) { return (m[size_t(y) * w + x] & 0x80) != 0; }},
        {"twice as wide only", 2 * w, h, kEverything, true},
    };
    for (const Rung& rung : rungs) {
        SCOPED_TRACE(rung.name);
        const std::vector<uint8_t> mask = randomMask(rung.mw, rung.mh, 5);
        auto excluded = [&](uint32_t x, uint32_t y) { return rung.excluded(mask, x, y); };
        const XY want9 = fastRef(g, 9, 8, 3, excluded), want10 = fastRef(g, 10, 8, 3, excluded);
        ASSERT_TRUE(rung.offLadder || !want9.empty());
        forEachBinding([&](Binding) {
            for (const FastRun& r : allFastRuns()) {
                if (!masked(r.kind)) continue;
                Output o(w * h);
                LogCapture log;
                runFast(r, src, w, h, 8, 3, o, mask.data(), rung.mw, rung.mh);
                expectFastList(r, g, o, r.n == 9 ? want9 : want10);
                EXPECT_EQ(log.messages(nrk::kTagLib).size(), rung.offLadder ? 1u : 0u);
            }
        });
    }
}

// The score kernels behind the helper pointers: the largest barrier at
// which the pixel passes, for corners and for pixels that are none.
TEST(CornerFast, ScoreKernelsGiveTheLargestPassingBarrier)
{
    const Gray g = blocks(24, 20, 3, 60);
    int32_t pixel[16];
    for (int k = 0; k < 16; ++k) pixel[k] = kCircle[k][0] + kCircle[k][1] * int32_t(g.w);
    forEachBinding([&](Binding) {
        for (uint32_t y = 3; y + 3 < g.h; ++y)
            for (uint32_t x = 3; x + 3 < g.w; ++x) {
                const uint8_t* p = g.px.data() + size_t(y) * g.w + x;
                ASSERT_EQ(NRK_HELPER_CALL(fast9_corner_score_)(p, pixel, 0), scoreRef(g, x, y, 9)) << x << "," << y;
                ASSERT_EQ(NRK_HELPER_CALL(fast10_corner_score_)(p, pixel, 0), scoreRef(g, x, y, 10)) << x << "," << y;
            }
    });
    EXPECT_TRUE(bindingsSwitch(fast9_corner_score_));
    EXPECT_TRUE(bindingsSwitch(fast10_corner_score_));
}

// Few grey levels at random: corners side by side with equal scores, and
// (from black and white) scores up to 254; 0 and 128 give scores of 127,
// strengths with only bit 7 set.
Gray levels(uint32_t w, uint32_t h, const std::vector<uint8_t>& values, uint32_t seed)
{
    std::mt19937 rng(seed);
    Gray g(w, h);
    for (auto& p : g.px) p = values[rng() % values.size()];
    return g;
}

const std::vector<uint8_t> kLevelSets[] = {{0, 255}, {0, 128}, {0, 60, 200, 255}, {90, 100, 101, 140}};

// The strength rows behind the helper pointers (1 + the score of a pixel
// passing at the clamped barrier, else 0, and whether the row holds a
// corner) against the definition, on one row of centres of every length
// around one and two vectors; the bytes after the row stay untouched.
TEST(CornerFast, StrengthRowsGiveOnePlusTheScoreOfEachCorner)
{
    uint32_t seed = 40;
    for (const auto& values : kLevelSets) {
        const Gray g = levels(46, 7, values, seed++);
        const Plane src = sourceOf(g, kMisaligned);
        ptrdiff_t off[16];
        for (int k = 0; k < 16; ++k) off[k] = kCircle[k][0] + kCircle[k][1] * ptrdiff_t(src.stride());
        for (int barrier : {0, 1, 57, 254, 255})
            for (int n : {9, 10})
                for (uint32_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 40u}) {
                    SCOPED_TRACE("levels " + std::to_string(values.size()) + " barrier " + std::to_string(barrier) +
                                 " FAST-" + std::to_string(n) + " length " + std::to_string(length));
                    std::vector<uint8_t> want(length + 16, 0xA5);
                    for (uint32_t i = 0; i < length; ++i)
                        want[i] = segment(g, 3 + i, 3, n, barrier) ? uint8_t(scoreRef(g, 3 + i, 3, n) + 1) : 0;
                    forEachBinding([&](Binding binding) {
                        std::vector<uint8_t> str(length + 16, 0xA5), work(length + 16);
                        const auto kernel = n == 9 ? NRK_HELPER_CALL(fast9StrengthRun_)
                                                   : NRK_HELPER_CALL(fast10StrengthRun_);
                        const bool found =
                            kernel(src.row(3) + 3, src.stride(), off, barrier, str.data(), work.data(), length);
                        EXPECT_EQ(str, want) << nameOf(binding);
                        EXPECT_EQ(found, std::any_of(want.begin(), want.begin() + length, [](uint8_t s) { return s; }))
                            << nameOf(binding);
                    });
                }
    }
    EXPECT_TRUE(bindingsSwitch(fast9StrengthRun_));
    EXPECT_TRUE(bindingsSwitch(fast10StrengthRun_));
}

// The suppression rows against the definition (kept: at least 2 and
// strictly above the 8 neighbours; and whether any is) on strengths of a few levels, ties
// everywhere and mostly 0, so that strengths of 1 among zeros (score 0
// corners, never kept) are frequent; each row has one byte either side,
// which the kernel reads.
TEST(CornerFast, SuppressionRowsKeepStrictMaximaOfTwoOrMore)
{
    std::mt19937 rng(5);
    const uint8_t values[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 200};
    for (uint32_t length : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 50u})
        for (int round = 0; round < 4; ++round) {
            std::vector<uint8_t> rows[3];
            for (auto& r : rows) {
                r.resize(length + 2);
                for (auto& v : r) v = values[rng() % sizeof values];
            }
            std::vector<uint8_t> want(length + 16, 0xA5);
            for (uint32_t i = 1; i <= length; ++i) {
                const uint8_t s = rows[1][i];
                bool top = s >= 2;
                for (int r = 0; r < 3; ++r)
                    for (uint32_t j = i - 1; j <= i + 1; ++j)
                        if (r != 1 || j != i) top = top && s > rows[r][j];
                want[i - 1] = top ? s : 0;
            }
            forEachBinding([&](Binding binding) {
                std::vector<uint8_t> keep(length + 16, 0xA5);
                const bool kept = NRK_HELPER_CALL(fastSuppressRun_)(rows[0].data() + 1, rows[1].data() + 1,
                                                                    rows[2].data() + 1, keep.data(), length);
                EXPECT_EQ(keep, want) << nameOf(binding) << " length " << length;
                EXPECT_EQ(kept, std::any_of(want.begin(), want.begin() + length, [](uint8_t s) { return s; }))
                    << nameOf(binding) << " length " << length;
            });
        }
    EXPECT_TRUE(bindingsSwitch(fastSuppressRun_));
}

// Dense corners with equal scores reaching the image borders, plain and
// scored, with and without suppression, on widths whose examined columns
// number 1, 16, 17, 32 and 33, at barriers 0, 1 and 255.
TEST(CornerFast, DenseCornersWithEqualScoresInEveryForm)
{
    uint32_t seed = 70;
    for (uint32_t w : {7u, 22u, 23u, 38u, 39u})
        for (uint32_t h : {7u, 8u, 12u})
            for (const auto& values : kLevelSets) {
                const Gray g = levels(w, h, values, seed++);
                const Plane src = sourceOf(g, seed % 2 ? kPadded : kPacked);
                for (int32_t barrier : {0, 1, 255}) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " levels " +
                                 std::to_string(values.size()) + " barrier " + std::to_string(barrier));
                    for (int n : {9, 10}) {
                        const XY all = fastRef(g, n, barrier, 3);
                        std::vector<uint32_t> keptScores;
                        const XY kept = suppressRef(g, all, n, &keptScores);
                        forEachBinding([&](Binding) {
                            for (const FastRun& list : {FastRun{n, FastKind::Plain},
                                                        FastRun{n, n == 9 ? FastKind::Score : FastKind::ScoreV2, 0}}) {
                                Output listed(w * h);
                                runFast(list, src, w, h, barrier, 3, listed, nullptr, 0, 0);
                                expectFastList(list, g, listed, all);
                            }
                            Output o(w * h);
                            const FastRun nms{n, FastKind::ScoreV2, 1};
                            runFast(nms, src, w, h, barrier, 3, o, nullptr, 0, 0);
                            EXPECT_EQ(show(o.list()), show(kept)) << nameOf(nms);
                            EXPECT_EQ(o.scoreList(), keptScores) << nameOf(nms);
                            EXPECT_TRUE(o.guardsIntact()) << nameOf(nms);
                        });
                    }
                }
            }
}

// With nmsEnabled a corner stays when its score is strictly above its 8
// neighbours'; the limit counts kept corners; masked pixels are no
// candidates and suppress nothing.
TEST(CornerFast, SuppressionKeepsStrictScoreMaxima)
{
    const uint32_t w = 36, h = 28;
    const Gray g = blocks(w, h, 21, 30);
    const Plane src = sourceOf(g);
    const std::vector<uint8_t> mask = randomMask(w, h, 9);
    for (int n : {9, 10})
        for (bool withMask : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (withMask ? " masked" : ""));
            auto excluded = [&](uint32_t x, uint32_t y) { return withMask && maskBit(mask, w, x, y); };
            std::vector<uint32_t> wantScores;
            const XY want = suppressRef(g, fastRef(g, n, 6, 3, excluded), n, &wantScores);
            ASSERT_GT(want.size(), 4u);
            const FastRun r{n, withMask ? FastKind::MaskedScoreV2 : FastKind::ScoreV2, 1};
            forEachBinding([&](Binding) {
                for (uint32_t limit : {uint32_t(w * h), uint32_t(want.size() - 2), 0u}) {
                    Output o(limit);
                    runFast(r, src, w, h, 6, 3, o, mask.data(), w, h);
                    const size_t k = std::min<size_t>(limit, want.size());
                    EXPECT_EQ(show(o.list()), show(XY(want.begin(), want.begin() + k)));
                    EXPECT_EQ(o.scoreList(), std::vector<uint32_t>(wantScores.begin(), wantScores.begin() + k));
                    EXPECT_TRUE(o.guardsIntact());
                }
            });
        }
}

TEST(CornerFast, NoScratchLogsTheEntryNameAndFindsNothing)
{
    const Gray g = blocks(20, 20, 2);
    const Plane src = sourceOf(g);
    const std::vector<uint8_t> clear(20 * 20 / 8, 0);
    struct Named {
        FastRun run;
        const char* entry;
    };
    // Each names the entry called, also a first version that runs the
    // member of its successor.
    const Named cases[] = {{{9, FastKind::Plain}, "nrkCornerFast9u8"},
                           {{9, FastKind::Masked}, "nrkCornerFast9InMasku8"},
                           {{9, FastKind::Score}, "nrkCornerFast9Scoreu8"},
                           {{9, FastKind::MaskedScore}, "nrkCornerFast9InMaskScoreu8"},
                           {{9, FastKind::ScoreV2}, "nrkCornerFast9Scoreu8_v2"},
                           {{9, FastKind::MaskedScoreV2}, "nrkCornerFast9InMaskScoreu8_v2"},
                           {{10, FastKind::Plain}, "nrkCornerFast10u8"},
                           {{10, FastKind::Masked}, "nrkCornerFast10InMasku8"},
                           {{10, FastKind::ScoreV2}, "nrkCornerFast10Scoreu8"},
                           {{10, FastKind::MaskedScoreV2}, "nrkCornerFast10InMaskScoreu8"}};
    forEachBinding([&](Binding) {
        for (const Named& c : cases) {
            Output o(100);
            LogCapture log;
            {
                NoScratch refuse;
                runFast(c.run, src, 20, 20, 5, 3, o, clear.data(), 20, 20);
            }
            EXPECT_EQ(o.count, 0u);
            EXPECT_EQ(log.messages(nrk::kTagLib),
                      std::vector<std::string>{std::string("Error - can not allocate scratch buffer for ") + c.entry});
        }
    });
}

#if NORLAK_HAVE_OPENCV
// cv::FAST lists row-major; with suppression its response is the score.
TEST(CornerFast, AgreesWithOpenCVFast)
{
    const Gray g = blocks(96, 64, 31, 40);
    const Plane src = sourceOf(g);
    const cv::Mat m(int(g.h), int(g.w), CV_8UC1, const_cast<uint8_t*>(g.px.data()));
    for (int threshold : {5, 20, 60})
        for (bool nonmax : {false, true}) {
            SCOPED_TRACE(std::to_string(threshold) + (nonmax ? " nonmax" : ""));
            std::vector<cv::KeyPoint> kp;
            cv::FAST(m, kp, threshold, nonmax, cv::FastFeatureDetector::TYPE_9_16);
            XY want;
            std::vector<uint32_t> response;
            for (const auto& k : kp) {
                want.push_back({uint32_t(k.pt.x), uint32_t(k.pt.y)});
                response.push_back(uint32_t(k.response));
            }
            ASSERT_FALSE(want.empty());
            forEachBinding([&](Binding) {
                Output o(g.w * g.h);
                runFast(nonmax ? FastRun{9, FastKind::ScoreV2, 1} : FastRun{9, FastKind::Plain}, src, g.w, g.h,
                        threshold, 3, o, nullptr, 0, 0);
                EXPECT_EQ(show(o.list()), show(want));
                if (nonmax) {
                    EXPECT_EQ(o.scoreList(), response);
                }
            });
        }
}
#endif

// ===========================================================================
// Harris ring detectors and local maximum
// ===========================================================================

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr int64_t kBinomial[5] = {1, 4, 6, 4, 1};

// The blurred gradient products, evaluated over the whole image: half
// differences rounded toward minus infinity, the 5x5 binomial sum divided
// by 256 rounding toward minus infinity. Defined for 3 <= x <= w-4, 3 <= y
// <= h-4.
struct RingRef {
    uint32_t w, h;
    std::vector<int64_t> g[3];
    explicit RingRef(const Gray& img) : w(img.w), h(img.h)
    {
        std::vector<int64_t> d[3];
        for (auto& v : d) v.assign(size_t{w} * h, 0);
        for (auto& v : g) v.assign(size_t{w} * h, 0);
        for (uint32_t y = 1; y + 1 < h; ++y)
            for (uint32_t x = 1; x + 1 < w; ++x) {
                const int64_t ix = floorDiv(int64_t(img.at(x + 1, y)) - img.at(x - 1, y), 2);
                const int64_t iy = floorDiv(int64_t(img.at(x, y + 1)) - img.at(x, y - 1), 2);
                d[0][size_t(y) * w + x] = ix * ix, d[1][size_t(y) * w + x] = iy * iy, d[2][size_t(y) * w + x] = ix * iy;
            }
        for (uint32_t y = 3; y + 3 < h; ++y)
            for (uint32_t x = 3; x + 3 < w; ++x)
                for (int k = 0; k < 3; ++k) {
                    int64_t s = 0;
                    for (int i = 0; i < 5; ++i)
                        for (int j = 0; j < 5; ++j)
                            s += kBinomial[i] * kBinomial[j] * d[k][size_t(y + i - 2) * w + x + j - 2];
                    g[k][size_t(y) * w + x] = floorDiv(s, 256);
                }
    }
    int64_t harris(uint32_t x, uint32_t y) const
    {
        const size_t i = size_t(y) * w + x;
        return g[0][i] * g[1][i] - g[2][i] * g[2][i] - floorDiv((g[0][i] + g[1][i]) * (g[0][i] + g[1][i]), 16);
    }
    float eigen(uint32_t x, uint32_t y) const
    {
        const size_t i = size_t(y) * w + x;
        const float a = float(g[0][i]) * 0.5f, b = float(g[1][i]) * 0.5f, c = float(g[2][i]);
        const float d = a - b;
        return (a + b) - std::sqrt(d * d + c * c);
    }
};

// Strict 5x5 maxima above the threshold, row-major, in the examined region.
template <class T, class Value>
XY strictMaxima(const RingRef& r, uint32_t border, T threshold, Value value)
{
    XY l;
    const uint32_t b = std::max(border, 5u);
    if (r.h <= 6) return l;
    for (uint32_t y = b; y + b < r.h; ++y)
        for (uint32_t x = b; x + b < r.w; ++x) {
            const T v = value(x, y);
            bool top = v > threshold;
            for (int dy = -2; dy <= 2 && top; ++dy)
                for (int dx = -2; dx <= 2 && top; ++dx)
                    if ((dx || dy) && !(v > value(x + dx, y + dy))) top = false;
            if (top) l.push_back({x, y});
        }
    return l;
}

XY harrisRef(const RingRef& r, uint32_t border, int32_t threshold)
{
    return strictMaxima<int64_t>(r, border, threshold, [&](uint32_t x, uint32_t y) { return r.harris(x, y); });
}

// Good features: earlier corners win; distances compared squared in float.
XY goodFeaturesRef(const RingRef& r, uint32_t border, float barrier, float distanceMin)
{
    const XY all = strictMaxima<float>(r, border, barrier, [&](uint32_t x, uint32_t y) { return r.eigen(x, y); });
    if (!(distanceMin > 1.0f)) return all;
    XY kept;
    for (const auto& p : all) {
        bool far = true;
        for (const auto& q : kept) {
            const double dx = double(p[0]) - q[0], dy = double(p[1]) - q[1];
            far = far && dx * dx + dy * dy >= double(distanceMin) * distanceMin;
        }
        if (far) kept.push_back(p);
    }
    return kept;
}

XY harrisList(const Plane& src, uint32_t w, uint32_t h, uint32_t border, int32_t threshold, uint32_t room = 4096)
{
    Output o(room);
    nrkCornerHarrisu8(src.data(), w, h, src.stride(), border, o.xy.data(), o.max, &o.count, threshold);
    EXPECT_TRUE(o.guardsIntact());
    return o.list();
}

XY maskedHarrisList(const Plane& src, uint32_t w, uint32_t h, uint32_t border, int32_t threshold,
                    const std::vector<uint8_t>& mask, uint32_t mw, uint32_t mh)
{
    Output o(4096);
    nrkCornerHarrisInMasku8(src.data(), w, h, src.stride(), border, o.xy.data(), o.max, &o.count, threshold,
                            mask.data(), mw, mh);
    EXPECT_TRUE(o.guardsIntact());
    return o.list();
}

XY goodFeaturesList(const Plane& src, uint32_t w, uint32_t h, uint32_t border, float barrier, float distanceMin,
                    uint32_t room = 4096)
{
    Output o(room);
    EXPECT_EQ(nrkGoodFeatureToTracku8(src.data(), w, h, src.stride(), distanceMin, border, barrier, o.xy.data(), o.max,
                                      &o.count),
              NORLAK_SUCCESS);
    EXPECT_TRUE(o.guardsIntact());
    return o.list();
}

// Sharp rectangles (with noise) and a soft texture: positive and negative
// responses, many local maxima.
Gray texture(uint32_t w, uint32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    Gray g(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            g.at(x, y) =
                static_cast<uint8_t>(128 + 60 * std::sin(0.7 * x + 0.3 * seed) * std::cos(0.5 * y) + rng() % 9);
    return g;
}

TEST(CornerHarris, RingDetectorsMatchTheirFormulas)
{
    const Size sizes[] = {{11, 11, kPacked}, {12, 14, kMisaligned}, {23, 17, kPadded}, {40, 30, kMisaligned},
                          {64, 21, kPacked}};
    uint32_t seed = 1;
    for (const Size& s : sizes)
        for (bool soft : {false, true}) {
            const Gray g = soft ? texture(s.w, s.h, seed++) : blocks(s.w, s.h, seed++, 20);
            const Plane src = sourceOf(g, s.layout);
            const RingRef ref(g);
            const std::vector<uint8_t> mask = randomMask(s.w, s.h, seed);
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (soft ? " soft" : " blocks"));
            forEachBinding([&](Binding) {
                for (uint32_t border : {0u, 5u, 7u}) {
                    for (int32_t threshold : {-100, 0, 20000}) {
                        const XY want = harrisRef(ref, border, threshold);
                        EXPECT_EQ(show(harrisList(src, s.w, s.h, border, threshold)), show(want));
                        XY unmasked;
                        for (const auto& p : want)
                            if (!maskBit(mask, s.w, p[0], p[1])) unmasked.push_back(p);
                        EXPECT_EQ(show(maskedHarrisList(src, s.w, s.h, border, threshold, mask, s.w, s.h)),
                                  show(unmasked));
                    }
                    for (float barrier : {0.0f, 50.5f, 900.0f})
                        for (float distanceMin : {0.0f, 1.0f, 4.5f})
                            EXPECT_EQ(show(goodFeaturesList(src, s.w, s.h, border, barrier, distanceMin)),
                                      show(goodFeaturesRef(ref, border, barrier, distanceMin)))
                                << "barrier " << barrier << " distance " << distanceMin;
                }
            });
        }
}

TEST(CornerHarris, FindsCornersOfASquare)
{
    Gray g(32, 32, 10);
    g.fill(10, 10, 22, 22, 210);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding) {
        EXPECT_EQ(show(harrisList(src, 32, 32, 0, 1000)), show(harrisRef(RingRef(g), 0, 1000)));
        EXPECT_EQ(harrisList(src, 32, 32, 0, 1000).size(), 4u);
    });
}

// Heights 5 to 7 leave no row to select (and read only the image); the
// masked detector admits any size and finds nothing below 11 pixels.
TEST(CornerHarris, SmallImagesYieldNothing)
{
    for (uint32_t h : {5u, 6u, 7u}) {
        const Gray g = blocks(24, h, h);
        const Plane src = sourceOf(g);
        forEachBinding([&](Binding) {
            EXPECT_TRUE(harrisList(src, 24, h, 0, -1000000).empty());
            EXPECT_TRUE(goodFeaturesList(src, 24, h, 0, -1.0f, 0.0f).empty());
        });
    }
    for (uint32_t w = 1; w <= 11; ++w)
        for (uint32_t h = 1; h <= 11; ++h) {
            if (w == 11 && h == 11) continue;
            const Gray g = blocks(w, h, w * 16 + h);
            const Plane src = sourceOf(g, kPacked);
            const std::vector<uint8_t> mask(size_t{(w + 7) / 8} * h, 0);
            forEachBinding([&](Binding) { EXPECT_TRUE(maskedHarrisList(src, w, h, 0, -1000000, mask, w, h).empty()); });
        }
}

// A checkerboard junction at (11.5, 11.5): turning the image half round
// about it leaves the image as it is and negates both gradients, so every
// product and response is repeated there, and the diagonal neighbours
// (11, 11) and (12, 12) tie for the strongest response.
TEST(CornerHarris, PlateauOfEqualMaximaYieldsNoCorner)
{
    Gray g(24, 24, 0);
    g.fill(0, 0, 12, 12, 200);
    g.fill(12, 12, 24, 24, 200);
    const RingRef ref(g);
    int64_t best = INT64_MIN;
    for (uint32_t y = 5; y < 19; ++y)
        for (uint32_t x = 5; x < 19; ++x) best = std::max(best, ref.harris(x, y));
    ASSERT_GT(best, 0);
    ASSERT_EQ(ref.harris(11, 11), best);
    ASSERT_EQ(ref.harris(12, 12), best);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding) {
        for (const auto& p : harrisList(src, 24, 24, 0, 0)) EXPECT_NE(ref.harris(p[0], p[1]), best);
    });
}

TEST(CornerHarris, MaskLadder)
{
    const uint32_t w = 40, h = 32;
    const Gray g = blocks(w, h, 77, 20);
    const Plane src = sourceOf(g);
    const XY all = harrisRef(RingRef(g), 0, 0);
    ASSERT_GT(all.size(), 3u);
    const Rung rungs[] = {
        {"twice: bit (2x, 2y)", 2 * w, 2 * h, scaledBit(w, h, 2 * w, 2 * h)},
        {"quarter", w / 4, h / 4, scaledBit(w, h, w / 4, h / 4)},
        {"eight times", 8 * w, 8 * h, scaledBit(w, h, 8 * w, 8 * h)},
        {"twice as wide, same height", 2 * w, h, kEverything, true},
        {"one byte a pixel (FAST only)", 8 * w, h, kEverything, true},
    };
    for (const Rung& rung : rungs) {
        SCOPED_TRACE(rung.name);
        const std::vector<uint8_t> mask = randomMask(rung.mw, rung.mh, 3);
        XY want;
        for (const auto& p : all)
            if (!rung.excluded(mask, p[0], p[1])) want.push_back(p);
        forEachBinding([&](Binding) {
            LogCapture log;
            EXPECT_EQ(show(maskedHarrisList(src, w, h, 0, 0, mask, rung.mw, rung.mh)), show(want));
            EXPECT_EQ(log.messages(nrk::kTagLib),
                      rung.offLadder ? offLadderRecord("nrkCornerHarrisInMasku8", rung.mw, rung.mh, w, h)
                                     : std::vector<std::string>{});
        });
    }
}

TEST(CornerHarris, LimitIsTestedBeforeWriting)
{
    const Gray g = blocks(48, 40, 5, 20);
    const Plane src = sourceOf(g);
    const RingRef ref(g);
    const XY all = harrisRef(ref, 0, 0), allGf = goodFeaturesRef(ref, 0, 0.0f, 0.0f);
    ASSERT_GT(all.size(), 4u);
    ASSERT_GT(allGf.size(), 4u);
    const std::vector<uint8_t> clear(size_t{6} * 40, 0);
    forEachBinding([&](Binding) {
        for (uint32_t limit : {0u, 1u, uint32_t(all.size() / 2)}) {
            EXPECT_EQ(show(harrisList(src, 48, 40, 0, 0, limit)), show(XY(all.begin(), all.begin() + limit)));
            Output o(limit);
            nrkCornerHarrisInMasku8(src.data(), 48, 40, src.stride(), 0, o.xy.data(), o.max, &o.count, 0,
                                    clear.data(), 48, 40);
            EXPECT_EQ(show(o.list()), show(XY(all.begin(), all.begin() + limit)));
            EXPECT_TRUE(o.guardsIntact());
        }
        // The good-features entry refuses a limit of 0; its member writes
        // nothing either.
        for (int slot : slots()) {
            Output o(0);
            EXPECT_EQ(nrkFuncTable.nrkGoodFeatureToTracku8_[slot](src.data(), 48, 40, src.stride(), 0.0f, 0, 0.0f,
                                                                   o.xy.data(), 0, &o.count),
                      NORLAK_SUCCESS);
            EXPECT_EQ(o.count, 0u);
            EXPECT_TRUE(o.guardsIntact());
        }
        EXPECT_EQ(show(goodFeaturesList(src, 48, 40, 0, 0.0f, 0.0f, 2)), show(XY(allGf.begin(), allGf.begin() + 2)));
    });
}

// Two identical blobs 9 pixels apart on the same rows: every corner of the
// right one lies 9 pixels right of a corner of the left one.
TEST(CornerHarris, GoodFeaturesDistanceDropsLaterCorners)
{
    Gray g(40, 24, 20);
    g.fill(8, 9, 11, 12, 220);
    g.fill(17, 9, 20, 12, 220);
    const Plane src = sourceOf(g);
    const RingRef ref(g);
    const XY all = goodFeaturesRef(ref, 0, 10.0f, 1.0f);
    XY left, right;
    for (const auto& p : all) (p[0] < 14 ? left : right).push_back(p);
    ASSERT_FALSE(left.empty());
    ASSERT_EQ(left.size(), right.size());
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(right[i][0], left[i][0] + 9);
    forEachBinding([&](Binding) {
        EXPECT_EQ(show(goodFeaturesList(src, 40, 24, 0, 10.0f, 1.0f)), show(all));
        const XY spaced = goodFeaturesList(src, 40, 24, 0, 10.0f, 10.0f);
        EXPECT_EQ(show(spaced), show(goodFeaturesRef(ref, 0, 10.0f, 10.0f)));
        for (const auto& p : spaced) EXPECT_LT(p[0], 14u) << show(spaced);
    });
}

TEST(CornerHarris, NoScratch)
{
    const Gray g = blocks(32, 32, 8);
    const Plane src = sourceOf(g);
    const std::vector<uint8_t> clear(size_t{4} * 32, 0);
    forEachBinding([&](Binding b) {
        LogCapture log;
        Output o(16);
        {
            NoScratch refuse;
            nrkCornerHarrisu8(src.data(), 32, 32, src.stride(), 0, o.xy.data(), o.max, &o.count, 0);
            EXPECT_EQ(o.count, 0u);
            o.count = 7;
            nrkCornerHarrisInMasku8(src.data(), 32, 32, src.stride(), 0, o.xy.data(), o.max, &o.count, 0,
                                    clear.data(), 32, 32);
            EXPECT_EQ(o.count, 0u);
            o.count = 7;
            EXPECT_EQ(nrkGoodFeatureToTracku8(src.data(), 32, 32, src.stride(), 0.0f, 0, 0.0f, o.xy.data(), o.max,
                                              &o.count),
                      NORLAK_ENORES);
            EXPECT_EQ(o.count, 0u);
        }
        // The portable detectors log in their module's words; the NEON
        // detectors' calls get their entries' record (the status entry
        // reports NORLAK_ENORES instead).
        const std::vector<std::string> c = {
            "src/cpu/norlakHarrisC@193: corner && grads && blurgrads Assertion failed\n",
            "src/cpu/norlakHarrisC@1173: corner && grads && blurgrads Assertion failed\n"};
        const std::vector<std::string> v = {
            "No scratch memory @nrkCornerHarrisu8: output not written or incomplete\n",
            "No scratch memory @nrkCornerHarrisInMasku8: output not written or incomplete\n"};
        EXPECT_EQ(log.messages(nrk::kTagLib), b == Binding::C ? c : v);
        EXPECT_TRUE(o.guardsIntact());
    });
}

// The local maximum's 25 scores, straight from the formulas (left minus
// right, top minus bottom, halves rounded toward minus infinity).
std::array<int64_t, 25> localScoresRef(const Gray& g, uint32_t posX, uint32_t posY)
{
    std::array<int64_t, 25> out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            int64_t s[3] = {0, 0, 0};
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 5; ++b) {
                    const int64_t x = int64_t(posX) - 2 + j + b - 2, y = int64_t(posY) - 2 + i + a - 2;
                    const int64_t dx = floorDiv(int64_t(g.at(x - 1, y)) - g.at(x + 1, y), 2);
                    const int64_t dy = floorDiv(int64_t(g.at(x, y - 1)) - g.at(x, y + 1), 2);
                    const int64_t wgt = kBinomial[a] * kBinomial[b];
                    s[0] += wgt * dx * dx, s[1] += wgt * dy * dy, s[2] += wgt * dx * dy;
                }
            const int64_t xx = floorDiv(s[0], 256), yy = floorDiv(s[1], 256), xy = floorDiv(s[2], 256);
            out[i * 5 + j] = xx * yy - xy * xy - floorDiv((xx + yy) * (xx + yy), 16);
        }
    return out;
}

TEST(CornerHarris, LocalMaximumSearchesTheFiveByFiveAroundThePosition)
{
    const uint32_t w = 30, h = 26;
    const Gray g = blocks(w, h, 13, 30);
    const Plane src = sourceOf(g, kMisaligned);
    forEachBinding([&](Binding) {
        for (uint32_t posY = 0; posY <= h; ++posY)
            for (uint32_t posX = 0; posX <= w; ++posX) {
                uint32_t mx = 999, my = 999;
                int32_t score = 12345;
                const uint32_t found =
                    nrkLocalHarrisMaxu8(src.data(), w, h, src.stride(), posX, posY, &mx, &my, &score);
                if (posX <= 4 || posY <= 4 || posX + 6 > w || posY + 6 > h) {
                    ASSERT_EQ(found, 0u) << posX << "," << posY;
                    ASSERT_EQ(mx, 999u);
                    continue;
                }
                const auto ref = localScoresRef(g, posX, posY);
                int64_t best = -1;
                int idx = -1;
                for (int i = 0; i < 25; ++i)
                    if (ref[i] > best) best = ref[i], idx = i;
                ASSERT_EQ(found, idx >= 0 ? 1u : 0u) << posX << "," << posY;
                if (idx < 0) continue;
                // posX 5 searches columns 3 .. 7.
                ASSERT_EQ(mx, posX - 2 + uint32_t(idx % 5));
                ASSERT_EQ(my, posY - 2 + uint32_t(idx / 5));
                ASSERT_EQ(score, best);
            }
    });
}

TEST(CornerHarris, LocalMaximumRefusals)
{
    // A ramp: every score is -625 (a pure x gradient of 10), none above -1.
    Gray ramp(20, 20);
    for (uint32_t y = 0; y < 20; ++y)
        for (uint32_t x = 0; x < 20; ++x) ramp.at(x, y) = static_cast<uint8_t>(10 * x);
    const Plane src = sourceOf(ramp);
    const auto ref = localScoresRef(ramp, 9, 9);
    for (int64_t v : ref) ASSERT_EQ(v, -625);
    forEachBinding([&](Binding) {
        uint32_t mx = 7, my = 7;
        int32_t score = 7;
        EXPECT_EQ(nrkLocalHarrisMaxu8(src.data(), 20, 20, src.stride(), 9, 9, &mx, &my, &score), 0u);
        // posX + 6 would wrap in 32 bits.
        EXPECT_EQ(nrkLocalHarrisMaxu8(src.data(), UINT32_MAX, 20, UINT32_MAX, UINT32_MAX - 5, 9, &mx, &my, &score), 0u);
        EXPECT_EQ(nrkLocalHarrisMaxu8(src.data(), 20, UINT32_MAX, src.stride(), 9, UINT32_MAX - 2, &mx, &my, &score),
                  0u);
        EXPECT_EQ(mx + my + uint32_t(score), 21u);
    });
}

// ===========================================================================
// Adaptive Harris
// ===========================================================================

// From (w + 24) (h + 24) = 2^30 elements a 4-byte plane is 4 GiB, a
// request the service's 32-bit count cannot make: refused and recorded
// before anything else is asked for or read (the source is reserved
// address space).
TEST(CornerHarrisAdaptive, PlanesBeyondTheScratchServiceAreRecorded)
{
    const uint32_t w = (1u << 25) - 24, h = 32 - 24;
    const SparseBlock src(size_t{w} * h);
    ASSERT_TRUE(src.data());
    forEachBinding([&](Binding) {
        LogCapture log;
        std::vector<float> xy(8, -1.0f);
        uint32_t n = 7;
        {
            ScratchFault probe;
            nrkCornerHarrisAdaptiveu8(src.data(), w, h, w, 0, xy.data(), 4, &n, 0);
            EXPECT_EQ(probe.requests(), 0) << "the 4-byte plane is asked for first; nothing reaches the service";
        }
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(xy, std::vector<float>(8, -1.0f));
        EXPECT_EQ(log.messages(nrk::kTagLib),
                  std::vector<std::string>{"No scratch memory @nrkCornerHarrisAdaptiveu8: output not written or incomplete\n"});
    });
}

// Q15 taps of the 13- and 25-tap Gaussian windows (variance 4 and 16) from
// expf weights: computed by hand from the stated steps in single precision;
// every product lies at least 0.005 from a rounding boundary.
TEST(CornerHarrisAdaptive, GaussianTapsArePinned)
{
    const int16_t want13[13] = {73, 287, 885, 2124, 3969, 5774, 6543, 5774, 3969, 2124, 885, 287, 73};
    const int16_t want25[25] = {36,   75,   144,  260,  443,  708,  1063, 1499, 1986, 2471, 2889, 3173, 3274,
                                3173, 2889, 2471, 1986, 1499, 1063, 708,  443,  260,  144,  75,   36};
    int16_t g1[13], g2[25];
    ASSERT_TRUE(nrk::harris::gaussianTaps(g1, g2));
    EXPECT_EQ(std::vector<int16_t>(g1, g1 + 13), std::vector<int16_t>(want13, want13 + 13));
    EXPECT_EQ(std::vector<int16_t>(g2, g2 + 25), std::vector<int16_t>(want25, want25 + 25));
}

// Sub-pixel step: c = 100, up = 60, down = 80 gives s = 70, dv = 10,
// den = -60 and an offset of 21/128, so y + 0.1640625.
TEST(CornerHarrisAdaptive, SubPixelOffsets)
{
    using nrk::harris::subPixelOffset;
    EXPECT_EQ(subPixelOffset(60, 80, 100), 21);
    EXPECT_EQ(static_cast<float>(21 + 30 * 128) * (1.0f / 128) - 12, 18.1640625f);
    EXPECT_EQ(subPixelOffset(70, 70, 100), 0);
    EXPECT_EQ(subPixelOffset(100, 100, 100), 0);      // s = c: denominator 2
    // a + b odd: the floor shifts leave the parabola's vertex. 272, 275, 275
    // gives s = 273, d = 1, 0.25 where the vertex is at 0.5; the mirror image
    // gives d = -2, den = -4 and the vertex, -0.5; 274, 275, 275 gives 0.
    EXPECT_EQ(subPixelOffset(272, 275, 275), 32);
    EXPECT_EQ(subPixelOffset(275, 272, 275), -64);
    EXPECT_EQ(subPixelOffset(274, 275, 275), 0);
    EXPECT_EQ(subPixelOffset(0, 1 << 30, 1 << 29), -268435456); // dv clamped to 2^22
    // den = 2 (s - c) beyond int32: -8589932590, not a wrapped small value.
    // s - c = -(2^31 - 100): den is -2^32 + 200 (200 if wrapped to 32 bits).
    EXPECT_EQ(subPixelOffset(INT32_MIN, int64_t(INT32_MIN) + 2000, 900), 0);
}

// The element steps against their definitions in 64 bits.
TEST(CornerHarrisAdaptive, ElementStepsAreExact)
{
    namespace s = nrk::harris::scalar;
    const int16_t values[] = {0, 1, 2, 99, 100, 4095, 16384, 25206, 32767, -1, -25206, -32768};
    for (int16_t a : values)
        for (int16_t b : values) {
            const int64_t q = (int64_t(a) * b + 8192);
            EXPECT_EQ(s::productQ14(a, b), std::clamp<int64_t>(floorDiv(q, 16384), -32768, 32767)) << a << " " << b;
        }
    const int16_t positive[] = {0, 1, 7, 24, 25, 99, 100, 4095, 16384, 32766, 32767};
    for (int16_t a : positive)
        for (int16_t b : positive)
            for (int16_t c : {int16_t(0), int16_t(-5), int16_t(1000), int16_t(-32768), int16_t(32767)}) {
                const int64_t t = 4 * (int64_t(a) + b) * (int64_t(a) + b);
                const int64_t r = int64_t(a) * b - int64_t(c) * c - t / 100;
                EXPECT_EQ(s::adaptiveResponse(a, b, c), r) << a << " " << b << " " << c;
                const int64_t e = std::max<int64_t>(1, (int64_t(a) + b) * (int64_t(a) + b) / 40000);
                for (int32_t v : {INT32_MIN, -1000001, -7, 0, 7, 1000001, INT32_MAX})
                    EXPECT_EQ(s::energyNormalised(v, a, b), int64_t(v) / e) << v << " " << a << " " << b;
            }
}

// convL: rows with h1 (columns 2 .. cols-3), then columns with h2 (rows 2 ..
// rows-3, every column, the frame columns of the row pass taken as the 0
// the caller leaves there), (sum + 4096) >> 13.
TEST(CornerHarrisAdaptive, SeparableDerivativeFilter)
{
    const int16_t p[5] = {39, 255, 437, 255, 39}, d[5] = {112, 283, 0, -283, -112};
    for (auto [rows, cols] : {std::pair{7, 13}, std::pair{9, 20}, std::pair{12, 29}}) {
        std::mt19937 rng(uint32_t(rows * cols));
        std::vector<int16_t> in(size_t(rows) * cols);
        for (auto& v : in) v = static_cast<int16_t>(rng() % 2 ? 255 * (rng() % 2) : rng() % 256);
        for (const auto& [h1, h2] : {std::pair{d, p}, std::pair{p, d}}) {
            auto rowPass = [&](int r, int x) -> int64_t {
                if (x < 2 || x >= cols - 2) return 0;
                int64_t t = 0;
                for (int j = 0; j < 5; ++j) t += int64_t(h1[j]) * in[size_t(r) * cols + x - 2 + j];
                return t;
            };
            for (auto conv : {convL, convLV}) {
                std::vector<int32_t> tmp(size_t(rows) * cols, 0);
                std::vector<int16_t> out(size_t(rows) * cols, 0x7777);
                conv(in.data(), h1, tmp.data(), h2, out.data(), rows, cols);
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < cols; ++x) {
                        int64_t sum = 0;
                        if (y >= 2 && y + 2 < rows)
                            for (int k = 0; k < 5; ++k) sum += int64_t(h2[k]) * rowPass(y - 2 + k, x);
                        const int16_t expect =
                            y >= 2 && y + 2 < rows ? static_cast<int16_t>(floorDiv(sum + 4096, 8192)) : int16_t(0x7777);
                        ASSERT_EQ(out[size_t(y) * cols + x], expect) << rows << "x" << cols << " at " << x << "," << y;
                    }
            }
        }
    }
}

TEST(CornerHarrisAdaptive, FrameReset)
{
    for (auto reset : {resetBorder, resetBorderV})
        for (int32_t element : {1, 2, 4})
            for (auto [w, h, border] : {std::array{5, 3, 12}, std::array{1, 1, 14}, std::array{40, 2, 2}}) {
                const size_t cols = size_t(w) + 2 * border, rows = size_t(h) + 2 * border;
                std::vector<uint8_t> buf(cols * rows * element + 16, 0xAB);
                reset(buf.data(), w, h, border, element);
                for (size_t y = 0; y < rows; ++y)
                    for (size_t x = 0; x < cols; ++x) {
                        const bool inside = y >= size_t(border) && y < size_t(border) + h && x >= size_t(border) &&
                                            x < size_t(border) + w;
                        for (int32_t b = 0; b < element; ++b)
                            ASSERT_EQ(buf[(y * cols + x) * element + b], inside ? 0xAB : 0) << x << "," << y;
                    }
                for (size_t i = cols * rows * element; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xAB);
            }
}

struct AdaptiveCorners {
    std::vector<float> xy;
    uint32_t count;
};

AdaptiveCorners adaptiveCorners(const Plane& src, uint32_t w, uint32_t h, int32_t threshold, uint32_t room = 4096)
{
    AdaptiveCorners c{std::vector<float>(2 * size_t{room} + 4, -7.0f), 0x5A5A5A5A};
    nrkCornerHarrisAdaptiveu8(src.data(), w, h, src.stride(), 0, c.xy.data(), room, &c.count, threshold);
    for (size_t i = 2 * size_t{std::min(c.count, room)}; i < c.xy.size(); ++i) EXPECT_EQ(c.xy[i], -7.0f);
    return c;
}

Gray checkerboard(uint32_t w, uint32_t h, uint32_t cell)
{
    Gray g(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) g.at(x, y) = ((x / cell + y / cell) % 2) ? 255 : 0;
    return g;
}

// The eight work planes of (w + 24) x (h + 24) elements are requests of
// their own, the largest a 4-byte plane. One block of 20 bytes an element
// was refused from 4 GiB on: 7,500,000 x 5 (7,500,024 x 29 elements) found
// nothing where 7500 x 5000 (the same pixels) ran. Every refusal ends the
// call in order: no corner, nothing held, the record.
TEST(CornerHarrisAdaptive, EachPlaneIsARequestOfItsOwn)
{
    const uint32_t w = 40, h = 9;
    const Gray g = blocks(w, h, 5, 60);
    const Plane src = sourceOf(g);
    const uint64_t elements = uint64_t{w + 24} * (h + 24);
    const std::vector<std::string> record{"No scratch memory @nrkCornerHarrisAdaptiveu8: output not written or incomplete\n"};
    forEachBinding([&](Binding) {
        int requests = 0;
        {
            ScratchFault probe;
            ASSERT_GT(adaptiveCorners(src, w, h, -1000).count, 0u);
            requests = probe.requests();
            const std::vector<uint32_t>& sizes = probe.sizes();
            EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 4 * elements);
            EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 4 * elements), 2);
            EXPECT_EQ(std::count(sizes.begin(), sizes.end(), 2 * elements), 6);
        }
        for (int i = 0; i < requests; ++i) {
            LogCapture log;
            ScratchFault fault(i);
            EXPECT_EQ(adaptiveCorners(src, w, h, -1000).count, 0u) << "request " << i;
            EXPECT_EQ(fault.outstanding(), 0) << "request " << i;
            EXPECT_EQ(log.messages(nrk::kTagLib), record) << "request " << i;
        }
    });
}


// C and NEON agree bit for bit, including images that drive the products
// into saturation. A marked response is the largest of its 5x5 window, so
// its sub-pixel offset is at most half a pixel each way, and every corner
// lies 2 or more pixels inside the image.
TEST(CornerHarrisAdaptive, BothBindingsAgreeAndCornersLieInside)
{
    struct Case {
        Gray g;
        Layout layout;
    };
    std::vector<Case> cases;
    cases.push_back({blocks(5, 5, 1, 40), kPacked});
    cases.push_back({blocks(7, 9, 2, 40), kMisaligned});
    cases.push_back({texture(33, 20, 3), kPadded});
    cases.push_back({blocks(48, 40, 4, 60), kMisaligned});
    cases.push_back({checkerboard(37, 29, 3), kPadded});
    cases.push_back({checkerboard(20, 16, 1), kPacked});
    for (const Case& c : cases) {
        const uint32_t w = c.g.w, h = c.g.h;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Plane src = sourceOf(c.g, c.layout);
        for (int32_t threshold : {-1000, 0, 100000}) {
            bind(Binding::C);
            const AdaptiveCorners ref = adaptiveCorners(src, w, h, threshold);
            bind(Binding::Neon);
            const AdaptiveCorners neon = adaptiveCorners(src, w, h, threshold);
            bind(Binding::C);
            ASSERT_EQ(ref.count, neon.count);
            ASSERT_EQ(0, std::memcmp(ref.xy.data(), neon.xy.data(), 2 * sizeof(float) * ref.count));
            for (uint32_t k = 0; k < ref.count; ++k) {
                const float x = ref.xy[2 * k], y = ref.xy[2 * k + 1];
                EXPECT_TRUE(x >= 1.5f && x <= float(w) - 2.5f && y >= 1.5f && y <= float(h) - 2.5f)
                    << x << "," << y;
            }
        }
    }
}

TEST(CornerHarrisAdaptive, StatedCases)
{
    const Gray zero(24, 20, 0);
    const Plane flat = sourceOf(zero);
    const Gray g = blocks(40, 32, 9, 50);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding) {
        // Every response of a blank image is 0, not above the threshold.
        EXPECT_EQ(adaptiveCorners(flat, 24, 20, 0).count, 0u);
        const AdaptiveCorners all = adaptiveCorners(src, 40, 32, 0);
        ASSERT_GT(all.count, 3u);
        // A limit of 1 gives the maximum of smallest x, then smallest y.
        const AdaptiveCorners one = adaptiveCorners(src, 40, 32, 0, 1);
        ASSERT_EQ(one.count, 1u);
        EXPECT_EQ(one.xy[0], all.xy[0]);
        EXPECT_EQ(one.xy[1], all.xy[1]);
        for (uint32_t k = 1; k < all.count; ++k) EXPECT_GE(std::round(all.xy[2 * k]), std::round(all.xy[0]));
        EXPECT_EQ(adaptiveCorners(src, 40, 32, 0, 0).count, 0u);
        AdaptiveCorners none{};
        {
            NoScratch refuse;
            none = adaptiveCorners(src, 40, 32, 0);
        }
        EXPECT_EQ(none.count, 0u);
    });
}

// The score as the comment states it, in 64-bit integers over the image
// with 0 outside it: the 5-tap derivatives, the Q14 products, the two
// Gaussian windows (taps round(32768 w_j / sum w) of exp(-(j - c)^2 / 2v),
// computed here in double), each pass rounded and saturated to 16 bits, R
// normalised by the energy. The detector must select exactly the positions
// this model's R selects, at thresholds taken from the model's own scores.
struct AdaptiveModel {
    int64_t w, h;
    std::vector<int64_t> score; // R, w x h

    explicit AdaptiveModel(const Gray& g) : w(g.w), h(g.h), score(size_t(w * h))
    {
        constexpr int64_t pad = 16; // beyond every reach: 2 + 12 + 2
        const int64_t W = w + 2 * pad, H = h + 2 * pad;
        using Field = std::vector<int64_t>;
        auto at = [&](const Field& f, int64_t x, int64_t y) {
            return x < 0 || y < 0 || x >= W || y >= H ? int64_t{0} : f[size_t(y * W + x)];
        };
        auto sat16 = [](int64_t v) { return std::clamp<int64_t>(v, -32768, 32767); };
        Field img(size_t(W * H), 0);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) img[size_t((y + pad) * W + x + pad)] = g.at(x, y);
        const int64_t d[5] = {112, 283, 0, -283, -112}, p[5] = {39, 255, 437, 255, 39};
        Field xx(img.size()), yy(img.size()), xy(img.size());
        for (int64_t y = 0; y < H; ++y)
            for (int64_t x = 0; x < W; ++x) {
                int64_t sx = 0, sy = 0;
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 5; ++i) {
                        const int64_t v = at(img, x + i - 2, y + j - 2);
                        sx += p[j] * d[i] * v;
                        sy += d[j] * p[i] * v;
                    }
                const int64_t ix = floorDiv(sx + 4096, 8192), iy = floorDiv(sy + 4096, 8192);
                const size_t k = size_t(y * W + x);
                xx[k] = sat16(floorDiv(ix * ix + 8192, 16384));
                yy[k] = sat16(floorDiv(iy * iy + 8192, 16384));
                xy[k] = sat16(floorDiv(ix * iy + 8192, 16384));
            }
        auto taps = [](int n, double variance) {
            std::vector<double> wt(static_cast<size_t>(n));
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += wt[size_t(j)] = std::exp(-double((j - n / 2) * (j - n / 2)) / (2 * variance));
            std::vector<int64_t> t(static_cast<size_t>(n));
            for (int j = 0; j < n; ++j) t[size_t(j)] = std::lround(32768 * wt[size_t(j)] / sum);
            return t;
        };
        auto window = [&](const Field& f, const std::vector<int64_t>& t) {
            const int64_t half = int64_t(t.size()) / 2;
            Field down(f.size()), out(f.size());
            for (int64_t y = 0; y < H; ++y)
                for (int64_t x = 0; x < W; ++x) {
                    int64_t s = 0;
                    for (int64_t k = 0; k < int64_t(t.size()); ++k) s += t[size_t(k)] * at(f, x, y + k - half);
                    down[size_t(y * W + x)] = sat16(floorDiv(s + 16384, 32768));
                }
            for (int64_t y = 0; y < H; ++y)
                for (int64_t x = 0; x < W; ++x) {
                    int64_t s = 0;
                    for (int64_t k = 0; k < int64_t(t.size()); ++k) s += t[size_t(k)] * at(down, x + k - half, y);
                    out[size_t(y * W + x)] = sat16(floorDiv(s + 16384, 32768));
                }
            return out;
        };
        const auto g13 = taps(13, 4), g25 = taps(25, 16);
        const Field a = window(xx, g13), b = window(yy, g13), c = window(xy, g13);
        const Field sxx = window(xx, g25), syy = window(yy, g25);
        for (int64_t y = 0; y < h; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const size_t k = size_t((y + pad) * W + x + pad);
                const int64_t r = a[k] * b[k] - c[k] * c[k] - (a[k] + b[k]) * (a[k] + b[k]) / 25;
                const int64_t e = std::max<int64_t>(1, (sxx[k] + syy[k]) * (sxx[k] + syy[k]) / 40000);
                score[size_t(y * w + x)] = r / e; // truncating, as the comment says
            }
    }

    int64_t at(int64_t x, int64_t y) const { return score[size_t(y * w + x)]; }

    // Positions at least 2 inside, equal to their 5x5 maximum and above
    // the threshold (both as floats), column by column.
    std::vector<std::array<int64_t, 2>> corners(int32_t threshold) const
    {
        std::vector<std::array<int64_t, 2>> list;
        for (int64_t x = 2; x + 2 < w; ++x)
            for (int64_t y = 2; y + 2 < h; ++y) {
                int64_t m = INT64_MIN;
                for (int64_t j = -2; j <= 2; ++j)
                    for (int64_t i = -2; i <= 2; ++i) m = std::max(m, at(x + i, y + j));
                if (at(x, y) == m && static_cast<float>(threshold) < static_cast<float>(m)) list.push_back({x, y});
            }
        return list;
    }
};

// The sub-pixel offset as the comment states it, in 1/128 pixel, from R
// before (a), after (b) and at (c) the corner.
int64_t statedOffset(int64_t a, int64_t b, int64_t c)
{
    const int64_t s = floorDiv(a + b, 2), d = std::clamp<int64_t>(floorDiv(b - a, 2), -4194304, 4194304);
    if (s == c) return 0;
    const int64_t num = -128 * d, den = 2 * (s - c);
    return (num < 0) == (den < 0) ? std::abs(num) / std::abs(den) : -(std::abs(num) / std::abs(den));
}

// The detector's corners are the model's, each coordinate offset by the
// stated quotient of the model's R: the vertex of the parabola through the
// three where a + b is even, up to 1 / (2c - a - b + 1) below it where odd
// (both truncated to 1/128).
TEST(CornerHarrisAdaptive, ScoreFollowsItsStatedSteps)
{
    const Gray images[] = {blocks(48, 40, 3, 40), texture(41, 37, 5), checkerboard(36, 30, 5)};
    int odd = 0; // offsets a floor shift moved off the vertex
    for (const Gray& g : images) {
        SCOPED_TRACE(std::to_string(g.w) + "x" + std::to_string(g.h));
        const AdaptiveModel model(g);
        // Thresholds at the model's local maxima: each one excludes itself.
        std::vector<int64_t> maxima;
        for (const auto& p : model.corners(INT32_MIN)) maxima.push_back(model.at(p[0], p[1]));
        std::sort(maxima.begin(), maxima.end());
        ASSERT_GT(maxima.size(), 4u);
        std::vector<int32_t> thresholds = {0};
        for (size_t k : {size_t{0}, maxima.size() / 3, maxima.size() / 2, maxima.size() - 2})
            thresholds.push_back(static_cast<int32_t>(std::clamp<int64_t>(maxima[k], INT32_MIN, INT32_MAX)));
        const Plane src = sourceOf(g);
        forEachBinding([&](Binding) {
            for (int32_t threshold : thresholds) {
                const auto want = model.corners(threshold);
                const AdaptiveCorners got = adaptiveCorners(src, g.w, g.h, threshold);
                ASSERT_EQ(got.count, want.size()) << "threshold " << threshold;
                for (size_t k = 0; k < want.size(); ++k) {
                    const int64_t x = want[k][0], y = want[k][1], c = model.at(x, y);
                    for (int axis = 0; axis < 2; ++axis) {
                        const int64_t a = axis == 0 ? model.at(x - 1, y) : model.at(x, y - 1);
                        const int64_t b = axis == 0 ? model.at(x + 1, y) : model.at(x, y + 1);
                        const int64_t off = statedOffset(a, b, c);
                        EXPECT_EQ(got.xy[2 * k + size_t(axis)], float(want[k][size_t(axis)]) + float(off) / 128)
                            << "threshold " << threshold << " corner " << x << ", " << y << " axis " << axis;
                        const int64_t v = 2 * c - a - b;
                        const double vertex = v == 0 ? 0.0 : double(b - a) / double(2 * v);
                        const double below = vertex - double(off) / 128;
                        EXPECT_LE(std::fabs(double(off)), 64.0);
                        if ((a + b) % 2 == 0)
                            EXPECT_LT(std::fabs(below), 1.0 / 128);
                        else
                            EXPECT_TRUE(below > -1.0 / 128 && below < 1.0 / double(v + 1) + 1.0 / 128)
                                << a << " " << c << " " << b;
                        odd += (a + b) % 2 != 0 && below >= 1.0 / 128;
                    }
                }
            }
        });
    }
    EXPECT_GT(odd, 0);
}

// ===========================================================================
// Harris response image
// ===========================================================================

struct Response {
    nrkStatus status;
    std::vector<float> resp; // w x h, row step w + 3
    XY corners;
};

constexpr uint32_t kRespPad = 3;

Response harrisScore(const Plane& src, uint32_t w, uint32_t h, uint32_t kernel, uint32_t block, uint32_t nms,
                     float minDistance, uint32_t normalize, float threshold = 0.0f, float sensitivity = 0.04f,
                     int slot = -1)
{
    const uint32_t step = w + kRespPad;
    Response r{NORLAK_SUCCESS, std::vector<float>(size_t{step} * h, -99.0f), {}};
    Output o(w * h);
    if (slot < 0)
        r.status = nrkCornerHarrisScoreu8(src.data(), w, h, src.stride(), r.resp.data(), 4 * step, o.xy.data(), o.max,
                                          &o.count, threshold, sensitivity, kernel, block, nms, minDistance, normalize);
    else
        r.status = nrkFuncTable.nrkCornerHarrisScoreu8_[slot](src.data(), w, h, src.stride(), r.resp.data(), 4 * step,
                                                              o.xy.data(), o.max, &o.count, threshold, sensitivity,
                                                              kernel, block, nms, minDistance, normalize);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = w; x < step; ++x) EXPECT_EQ(r.resp[size_t(y) * step + x], -99.0f);
    if (o.count != 0x5A5A5A5A) r.corners = o.list();
    EXPECT_TRUE(o.guardsIntact());
    return r;
}

float respAt(const Response& r, uint32_t w, uint32_t x, uint32_t y) { return r.resp[size_t(y) * (w + kRespPad) + x]; }

TEST(CornerHarrisScore, RefusalsAndFailures)
{
    const Gray g = blocks(16, 12, 1);
    const Plane src = sourceOf(g);
    for (int slot : slots()) {
        SCOPED_TRACE(slotName(slot));
        const Response bad = harrisScore(src, 16, 12, 4, 3, 0, 0.0f, 0, 0.0f, 0.04f, slot);
        EXPECT_EQ(bad.status, NORLAK_EBADPARAM);
        for (uint32_t y = 0; y < 12; ++y)
            for (uint32_t x = 0; x < 16; ++x) ASSERT_EQ(respAt(bad, 16, x, y), -99.0f);
        NoScratch refuse;
        EXPECT_EQ(harrisScore(src, 16, 12, 3, 3, 0, 0.0f, 0, 0.0f, 0.04f, slot).status, NORLAK_ENORES);
    }
}

// A constant image has no gradient: the response is 0 and its rescaling
// (range 0) gives 0 everywhere, above no threshold.
TEST(CornerHarrisScore, ConstantImageNormalisesToZero)
{
    const Gray g(20, 14, 77);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding) {
        const Response r = harrisScore(src, 20, 14, 5, 3, 1, 3.0f, 1);
        EXPECT_EQ(r.status, NORLAK_SUCCESS);
        for (uint32_t y = 0; y < 14; ++y)
            for (uint32_t x = 0; x < 20; ++x) ASSERT_EQ(respAt(r, 20, x, y), 0.0f);
        EXPECT_TRUE(r.corners.empty());
    });
}

TEST(CornerHarrisScore, NormalisedResponseSpans0To255)
{
    const Gray g = blocks(30, 22, 5, 40);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding) {
        const Response raw = harrisScore(src, 30, 22, 3, 3, 0, 0.0f, 0, 1e30f);
        const Response r = harrisScore(src, 30, 22, 3, 3, 0, 0.0f, 1, 200.0f);
        float mn = INFINITY, mx = -INFINITY, rawMin = INFINITY, rawMax = -INFINITY;
        for (uint32_t y = 0; y < 22; ++y)
            for (uint32_t x = 0; x < 30; ++x) {
                mn = std::min(mn, respAt(r, 30, x, y)), mx = std::max(mx, respAt(r, 30, x, y));
                rawMin = std::min(rawMin, respAt(raw, 30, x, y)), rawMax = std::max(rawMax, respAt(raw, 30, x, y));
            }
        EXPECT_EQ(mn, 0.0f);
        EXPECT_NEAR(mx, 255.0f, 1e-3f);
        const float scale = (1.0f / (rawMax - rawMin)) * 255.0f;
        XY above;
        for (uint32_t y = 0; y < 22; ++y)
            for (uint32_t x = 0; x < 30; ++x) {
                ASSERT_EQ(respAt(r, 30, x, y), scale * respAt(raw, 30, x, y) + -(rawMin * scale));
                if (respAt(r, 30, x, y) > 200.0f) above.push_back({x, y});
            }
        EXPECT_EQ(show(r.corners), show(above));
    });
}

// C and NEON: the same bits for every block size. Sizes of 4 and fewer are
// filtered by both (the portable box entry refuses them).
TEST(CornerHarrisScore, BothBindingsAgree)
{
    const Size sizes[] = {{3, 3, kPacked}, {4, 6, kMisaligned}, {6, 4, kPadded}, {17, 9, kMisaligned},
                          {33, 20, kPadded}};
    uint32_t seed = 3;
    for (const Size& s : sizes) {
        const Gray g = blocks(s.w, s.h, seed++, 40);
        const Plane src = sourceOf(g, s.layout);
        for (uint32_t kernel : {3u, 5u, 7u})
            for (uint32_t block : {1u, 2u, 3u, 4u, 5u})
                for (uint32_t normalize : {0u, 1u}) {
                    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " K " + std::to_string(kernel) +
                                 " B " + std::to_string(block) + (normalize ? " normalised" : ""));
                    bind(Binding::C);
                    const Response c = harrisScore(src, s.w, s.h, kernel, block, 1, 2.0f, normalize, 1.0f);
                    bind(Binding::Neon);
                    const Response v = harrisScore(src, s.w, s.h, kernel, block, 1, 2.0f, normalize, 1.0f);
                    bind(Binding::C);
                    ASSERT_EQ(c.status, NORLAK_SUCCESS);
                    ASSERT_EQ(v.status, NORLAK_SUCCESS);
                    ASSERT_EQ(0, std::memcmp(c.resp.data(), v.resp.data(), c.resp.size() * sizeof(float)));
                    EXPECT_EQ(show(c.corners), show(v.corners));
                }
    }
}

// The documented response from exact integer 7x7 Sobel derivatives
// (replicated border): full-contrast images put derivatives far past int16
// (163200 at a 0/255 corner), which must enter unsaturated. With block 1 the
// formula is evaluated in float exactly as documented and compared bit for
// bit; with larger blocks the box means are taken in double and the float
// result must lie within a few float roundings of the terms' magnitude.
TEST(CornerHarrisScore, FullContrastSobel7IsExact)
{
    static const int32_t deriv[7] = {-1, -4, -5, 0, 5, 4, 1}, smooth[7] = {1, 6, 15, 20, 15, 6, 1};
    auto derivatives = [](const Gray& g, std::vector<int64_t>& dx, std::vector<int64_t>& dy) {
        dx.assign(g.px.size(), 0), dy.assign(g.px.size(), 0);
        for (int64_t y = 0; y < g.h; ++y)
            for (int64_t x = 0; x < g.w; ++x)
                for (int64_t i = 0; i < 7; ++i)
                    for (int64_t j = 0; j < 7; ++j) {
                        const int64_t v = g.at(std::clamp<int64_t>(x + j - 3, 0, g.w - 1),
                                               std::clamp<int64_t>(y + i - 3, 0, g.h - 1));
                        dx[size_t(y) * g.w + size_t(x)] += smooth[i] * deriv[j] * v;
                        dy[size_t(y) * g.w + size_t(x)] += deriv[i] * smooth[j] * v;
                    }
    };
    struct Case {
        const char* name;
        uint32_t w, h;
        std::function<uint8_t(uint32_t, uint32_t)> px;
        int64_t largest; // the largest |dx| or |dy| of the image
    };
    const Case cases[] = {
        {"corner", 23, 19, [](uint32_t x, uint32_t y) { return uint8_t(x >= 11 && y >= 9 ? 255 : 0); }, 163200},
        {"step", 21, 9, [](uint32_t x, uint32_t) { return uint8_t(x >= 10 ? 255 : 0); }, 163200},
        {"checkerboard", 30, 17, [](uint32_t x, uint32_t y) { return uint8_t(((x / 4) ^ (y / 4)) & 1 ? 255 : 0); },
         0},
    };
    const float k = 0.04f;
    for (const Case& c : cases)
        for (Layout layout : {kPacked, kMisaligned}) {
            Gray g(c.w, c.h);
            for (uint32_t y = 0; y < c.h; ++y)
                for (uint32_t x = 0; x < c.w; ++x) g.at(x, y) = c.px(x, y);
            std::vector<int64_t> dx, dy;
            derivatives(g, dx, dy);
            int64_t largest = 0;
            for (size_t i = 0; i < dx.size(); ++i) largest = std::max({largest, std::abs(dx[i]), std::abs(dy[i])});
            if (c.largest) {
                EXPECT_EQ(largest, c.largest) << c.name;
            }
            EXPECT_GT(largest, 32767) << c.name;
            const Plane src = sourceOf(g, layout);
            for (uint32_t block : {1u, 3u, 4u}) {
                const float m = 1.0f / ((64.0f * static_cast<float>(block)) * 255.0f);
                const double md = 1.0 / (64.0 * block * 255.0);
                forEachBinding([&](Binding) {
                    SCOPED_TRACE(std::string(c.name) + " " + layout.name + " B " + std::to_string(block));
                    const Response r = harrisScore(src, c.w, c.h, 7, block, 0, 0.0f, 0, 1e30f, k);
                    ASSERT_EQ(r.status, NORLAK_SUCCESS);
                    for (uint32_t y = 0; y < c.h; ++y)
                        for (uint32_t x = 0; x < c.w; ++x) {
                            const float got = respAt(r, c.w, x, y);
                            if (block == 1) {
                                const size_t i = size_t(y) * c.w + x;
                                const float fx = static_cast<float>(dx[i]), fy = static_cast<float>(dy[i]);
                                const float a = (fx * fx) * m, b = (fy * fy) * m, e = (fx * fy) * m;
                                const float want = (a * b - e * e) - ((a + b) * (a + b)) * k;
                                ASSERT_EQ(got, want) << x << "," << y;
                                continue;
                            }
                            double a = 0, b = 0, e = 0;
                            for (int64_t v = int64_t(y) - block / 2; v < int64_t(y) - block / 2 + block; ++v)
                                for (int64_t u = int64_t(x) - block / 2; u < int64_t(x) - block / 2 + block; ++u) {
                                    if (u < 0 || v < 0 || u >= c.w || v >= c.h) continue;
                                    const size_t i = size_t(v) * c.w + size_t(u);
                                    a += md * double(dx[i]) * double(dx[i]);
                                    b += md * double(dy[i]) * double(dy[i]);
                                    e += md * double(dx[i]) * double(dy[i]);
                                }
                            const double n = double(block) * block;
                            a /= n, b /= n, e /= n;
                            const double want = (a * b - e * e) - k * (a + b) * (a + b);
                            const double terms = std::fabs(a * b) + e * e + (a + b) * (a + b);
                            ASSERT_NEAR(got, want, 1e-5 * terms + 1e-30) << x << "," << y;
                        }
                });
            }
        }
}

// Hand responses for the thresholds: a 9x7 image of 0 with peaks of 5 at
// (2, 3) and 6 at (4, 3), 2 apart, 1.5 at (0, 0) and a negative column at
// the right.
TEST(CornerHarrisScore, ThresholdsAndWindows)
{
    const uint32_t w = 9, h = 7, step = 11;
    std::vector<float> r(size_t{step} * h, 0.0f);
    auto at = [&](uint32_t x, uint32_t y) -> float& { return r[size_t(y) * step + x]; };
    at(2, 3) = 5.0f;
    at(4, 3) = 6.0f;
    for (uint32_t y = 0; y < h; ++y) at(8, y) = -3.0f;
    at(0, 0) = 1.5f;
    auto run = [&](bool nms, float minDistance, uint32_t max, float threshold = 0.5f) {
        std::vector<uint32_t> xy(2 * size_t{w} * h + 4, 0xABCD), scratch(2 * (size_t{w} * h + w));
        uint32_t n = 77;
        if (nms)
            threshCornersWithNMS(xy.data(), r.data(), 4 * step, &n, max, w, h, threshold, minDistance,
                                 scratch.data());
        else
            threshCorners(xy.data(), r.data(), 4 * step, &n, max, w, h, threshold);
        for (size_t i = 2 * size_t{n}; i < xy.size(); ++i) EXPECT_EQ(xy[i], 0xABCDu);
        return listOf(xy, n);
    };
    // threshCorners: everything above 0.5, row-major; a limit of 0 reports
    // nothing, a limit of 2 the first two.
    EXPECT_EQ(show(run(false, 0, 100)), show(XY{{0, 0}, {2, 3}, {4, 3}}));
    EXPECT_TRUE(run(false, 0, 0).empty());
    EXPECT_EQ(show(run(false, 0, 2)), show(XY{{0, 0}, {2, 3}}));
    // minDistance 5: 5x5 windows, (2, 3) lies within 2 of the 6.
    EXPECT_EQ(show(run(true, 5.0f, 100)), show(XY{{0, 0}, {4, 3}}));
    // minDistance 3 (window 3x3, half 1): both peaks.
    EXPECT_EQ(show(run(true, 3.0f, 100)), show(XY{{0, 0}, {2, 3}, {4, 3}}));
    EXPECT_EQ(show(run(true, 3.0f, 2)), show(XY{{0, 0}, {2, 3}}));
    // minDistance 0.5: 1x1 windows, every pixel above the threshold that is
    // not negative (the maximum starts from 0), here every pixel but the
    // negative column.
    const XY single = run(true, 0.5f, 100, -10.0f);
    EXPECT_EQ(single.size(), size_t{8 * 7});
    for (const auto& p : single) EXPECT_NE(p[0], 8u);
    EXPECT_EQ(run(true, std::nanf(""), 100, -10.0f).size(), size_t{8 * 7});
    EXPECT_TRUE(run(true, 0.5f, 0).empty());
    // Equal values in a window are all corners.
    at(3, 3) = 6.0f;
    EXPECT_EQ(show(run(true, 5.0f, 100)), show(XY{{0, 0}, {3, 3}, {4, 3}}));
}

// The suppression's definition, scanned directly: a pixel above the
// threshold whose response equals the largest of 0 and the responses above
// 0 in its (2h+1) x (2h+1) window (clipped), h = floor(max(1,
// trunc(minDistance)) / 2), NaN and negative distances as 0; row-major, up
// to max.
XY nmsRef(const std::vector<float>& r, size_t step, uint32_t w, uint32_t h, float threshold, float minDistance,
          uint32_t max)
{
    const double d = std::isnan(minDistance) || minDistance <= 0 ? 0.0 : std::min<double>(minDistance, 4294967295.0);
    const int64_t half = std::max<int64_t>(1, int64_t(std::trunc(d))) / 2;
    XY out;
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const float v = r[size_t(y) * step + size_t(x)];
            if (!(v > threshold)) continue;
            float e = 0.0f;
            for (int64_t v2 = std::max<int64_t>(0, y - half); v2 <= std::min<int64_t>(h - 1, y + half); ++v2)
                for (int64_t u = std::max<int64_t>(0, x - half); u <= std::min<int64_t>(w - 1, x + half); ++u) {
                    const float q = r[size_t(v2) * step + size_t(u)];
                    if (q > e) e = q;
                }
            if (v == e) {
                out.push_back({uint32_t(x), uint32_t(y)});
                if (out.size() == max) return out;
            }
        }
    return out;
}

// Hand-made response planes (step w + 2) against the direct scan: plateaus
// of ties (some of them at 0 and below), random responses, NaN and
// infinities. A threshold below every response makes every pixel a
// candidate, so windows of 3x3 and more take the running maxima; a high
// one leaves a few candidates, which take the direct scan.
TEST(CornerHarrisScore, SuppressionMatchesTheWindowScan)
{
    struct Picture {
        const char* name;
        uint32_t w, h;
        std::function<float(uint32_t, uint32_t)> value;
    };
    std::mt19937 random(11);
    std::vector<float> noise(64 * 64);
    for (float& v : noise) v = std::uniform_real_distribution<float>(-50.0f, 100.0f)(random);
    const float inf = INFINITY, nan = std::nanf("");
    const Picture pictures[] = {
        {"plateaus 13x9", 13, 9, [](uint32_t x, uint32_t y) { return float(int((x / 3 + y / 2) % 4) - 1) * 2.0f; }},
        {"steps 17x11", 17, 11, [](uint32_t x, uint32_t y) { return float(std::min(x, 6u) + (y / 4)); }},
        {"random 31x23", 31, 23, [&](uint32_t x, uint32_t y) { return noise[y * 64 + x]; }},
        {"random 1x37", 1, 37, [&](uint32_t, uint32_t y) { return noise[y]; }},
        {"random 41x1", 41, 1, [&](uint32_t x, uint32_t) { return noise[x + 64]; }},
        {"ties 2x2", 2, 2, [](uint32_t, uint32_t) { return 5.0f; }},
        {"negative 9x6", 9, 6, [](uint32_t x, uint32_t y) { return -float(x + y) - 0.5f; }},
        {"nan and inf 15x12", 15, 12,
         [&](uint32_t x, uint32_t y) {
             return (x == 3 && y == 2) ? nan : (x == 11 && y == 9) ? inf : (x == 7 && y == 5) ? -inf
                                                                                           : noise[y * 64 + x];
         }},
    };
    const float distances[] = {0.0f, 1.0f, 2.5f, 3.0f, 4.0f, 7.9f, 12.0f, 40.0f, 1e6f, 1e20f, -3.0f, nan};
    for (const Picture& p : pictures) {
        const size_t step = p.w + 2;
        std::vector<float> r(step * p.h, -1e9f);
        for (uint32_t y = 0; y < p.h; ++y)
            for (uint32_t x = 0; x < p.w; ++x) r[y * step + x] = p.value(x, y);
        for (float minDistance : distances)
            for (float threshold : {-inf, -1.0f, 0.0f, 60.0f, 99.0f})
                for (uint32_t max : {1000u, 3u}) {
                    SCOPED_TRACE(std::string(p.name) + " minDistance " + std::to_string(minDistance) + " threshold " +
                                 std::to_string(threshold) + " max " + std::to_string(max));
                    std::vector<uint32_t> xy(2 * size_t{max} + 4, 0xABCD), scratch(2 * (size_t{p.w} * p.h + p.w));
                    uint32_t n = 77;
                    threshCornersWithNMS(xy.data(), r.data(), 4 * uint32_t(step), &n, max, p.w, p.h, threshold,
                                         minDistance, scratch.data());
                    for (size_t i = 2 * size_t{n}; i < xy.size(); ++i) ASSERT_EQ(xy[i], 0xABCDu);
                    ASSERT_EQ(show(listOf(xy, n)), show(nmsRef(r, step, p.w, p.h, threshold, minDistance, max)));
                }
    }
}

// Squared distances near the limit, exactly: corners 19999.9997 apart
// (19818^2 + 2692^2 = 399999988) lie within 20000 (in float the square
// rounded to 4e8 and passed); exactly 20000 apart passes; a vertical
// distance of 2^32 - 1 squares beyond int64 without wrapping to near.
TEST(GoodFeatures, DistancesNearTheLimitCompareExactly)
{
    const uint32_t origin[2] = {0, 0};
    const double limit = 20000.0 * 20000.0;
    EXPECT_FALSE(nrk::harris::farFromListed(origin, 1, 19818, 2692, limit));
    EXPECT_TRUE(nrk::harris::farFromListed(origin, 1, 20000, 0, limit));
    EXPECT_TRUE(nrk::harris::farFromListed(origin, 1, 12000, 16000, limit));
    EXPECT_FALSE(nrk::harris::farFromListed(origin, 1, 11999, 16000, limit));
    const uint32_t far[2] = {0, 0xFFFFFFFFu};
    EXPECT_TRUE(nrk::harris::farFromListed(far, 1, 0, 0, 1e6));
}

// The search by row gives the answer of a scan of every listed corner, on
// row-major lists with many corners a row, one a row, rows far apart and
// coordinates near 2^32, for candidates on the last row and below it, and
// limits from just above 1 to beyond the list, ties included (a limit equal
// to a listed corner's squared distance).
TEST(GoodFeatures, SpacingSearchIsTheScanOfEveryListedCorner)
{
    const auto scan = [](const std::vector<uint32_t>& xy, uint32_t x, uint32_t y, double minSquared) {
        for (size_t k = 0; k < xy.size() / 2; ++k) {
            const double dx = double(x) - xy[2 * k], dy = double(y) - xy[2 * k + 1];
            if (!(dx * dx + dy * dy >= minSquared)) return false;
        }
        return true;
    };
    struct ListShape {
        const char* name;
        uint32_t rows, perRow, rowGap, colSpan;
        uint64_t origin;
    };
    const ListShape layouts[] = {
        {"dense rows", 6, 200, 1, 1000, 0},  {"one a row", 300, 1, 1, 60, 0}, {"sparse rows", 40, 5, 7, 200, 3},
        {"mixed", 80, 0, 1, 400, 0},         {"near 2^32", 20, 30, 1, 4000, 0xFFFFFFFFull - 5000},
    };
    std::mt19937 rng(71);
    for (const ListShape& l : layouts) {
        SCOPED_TRACE(l.name);
        std::vector<uint32_t> xy;
        for (uint32_t r = 0; r < l.rows; ++r) {
            const uint32_t y = static_cast<uint32_t>(l.origin + uint64_t{r} * l.rowGap);
            std::vector<uint32_t> cols;
            const uint32_t count = l.perRow ? l.perRow : rng() % 12;
            for (uint32_t i = 0; i < count; ++i) cols.push_back(static_cast<uint32_t>(l.origin + rng() % l.colSpan));
            std::sort(cols.begin(), cols.end());
            cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
            for (uint32_t x : cols) xy.insert(xy.end(), {x, y});
        }
        const uint32_t n = static_cast<uint32_t>(xy.size() / 2);
        const uint32_t lastY = xy[2 * size_t{n} - 1], lastX = xy[2 * size_t{n} - 2];
        for (int q = 0; q < 400; ++q) {
            const uint32_t below = q % 3 ? static_cast<uint32_t>(rng() % 9) : 0;
            const uint32_t y = lastY + below;
            const uint32_t x = below ? static_cast<uint32_t>(l.origin + rng() % (l.colSpan + 20))
                                     : lastX + 1 + static_cast<uint32_t>(rng() % 30);
            const size_t k = rng() % n;
            const double dx = double(x) - xy[2 * k], dy = double(y) - xy[2 * k + 1];
            for (double minSquared : {1.0000001, 4.0, 9.0, 16.0, 49.0, 2500.0, 1e12, dx * dx + dy * dy})
                ASSERT_EQ(nrk::harris::farFromListed(xy.data(), n, x, y, minSquared), scan(xy, x, y, minSquared))
                    << "(" << x << "," << y << ") limit " << minSquared;
        }
    }
}

// Through the entry, C and NEON: the spaced list is the brute-force rule's
// (earlier corners win) on random pixels, dots 4 apart and dense texture,
// for distances from 1 (no spacing) to beyond the image.
TEST(GoodFeatures, SpacedListsFollowTheRuleOnEveryImage)
{
    struct Picture {
        const char* name;
        Gray g;
    };
    std::vector<Picture> pictures;
    std::mt19937 rng(73);
    Gray noise(160, 24);
    for (auto& p : noise.px) p = static_cast<uint8_t>(rng());
    pictures.push_back({"random", noise});
    Gray dots(150, 30, 10);
    for (uint32_t y = 2; y < dots.h; y += 4)
        for (uint32_t x = 2 + (y / 4) % 2; x < dots.w; x += 4) dots.at(x, y) = 240;
    pictures.push_back({"dots", dots});
    pictures.push_back({"dense", texture(120, 40, 74)});
    pictures.push_back({"blocks", blocks(90, 50, 75, 40)});
    for (const Picture& p : pictures) {
        const Plane src = sourceOf(p.g, kMisaligned);
        const RingRef ref(p.g);
        for (float distanceMin : {1.0f, 2.0f, 3.0f, 4.0f, 7.0f, 4.5f, 1e6f}) {
            const XY want = goodFeaturesRef(ref, 0, 10.0f, distanceMin);
            forEachBinding([&](Binding) {
                EXPECT_EQ(show(goodFeaturesList(src, p.g.w, p.g.h, 0, 10.0f, distanceMin)), show(want))
                    << p.name << " distance " << distanceMin;
            });
        }
    }
}

// Through the entry, C and NEON: the list is the direct scan's of the
// response the call wrote, on block images (many equal responses) for
// windows from 1x1 to larger than the image.
TEST(CornerHarrisScore, SuppressedListIsTheWindowScanOfTheResponse)
{
    const Size sizes[] = {{23, 17, kMisaligned}, {40, 9, kPadded}, {7, 30, kPacked}};
    uint32_t seed = 21;
    for (const Size& sz : sizes) {
        const Gray g = blocks(sz.w, sz.h, seed++, 40);
        const Plane src = sourceOf(g, sz.layout);
        for (float minDistance : {0.0f, 1.0f, 2.5f, 5.0f, 9.0f, 100.0f})
            for (uint32_t normalize : {0u, 1u})
                forEachBinding([&](Binding binding) {
                    SCOPED_TRACE(std::string(nameOf(binding)) + " " + std::to_string(sz.w) + "x" +
                                 std::to_string(sz.h) + " minDistance " + std::to_string(minDistance) +
                                 (normalize ? " normalised" : ""));
                    const float threshold = normalize ? 0.0f : -1e30f;
                    const Response r = harrisScore(src, sz.w, sz.h, 3, 3, 1, minDistance, normalize, threshold);
                    ASSERT_EQ(r.status, NORLAK_SUCCESS);
                    EXPECT_EQ(show(r.corners),
                              show(nmsRef(r.resp, sz.w + kRespPad, sz.w, sz.h, threshold, minDistance, sz.w * sz.h)));
                });
    }
}

// A window as large as the image made the direct scan quadratic (10 x 4000
// took seconds); now the list is the pixels equal to the largest response
// (255 once rescaled).
TEST(CornerHarrisScore, ImageWideWindowStaysLinear)
{
    const uint32_t w = 10, h = 4000;
    const Gray g = blocks(w, h, 7, 40);
    const Plane src = sourceOf(g);
    forEachBinding([&](Binding binding) {
        SCOPED_TRACE(nameOf(binding));
        const Response r = harrisScore(src, w, h, 3, 3, 1, 1e9f, 1, 0.0f);
        ASSERT_EQ(r.status, NORLAK_SUCCESS);
        float top = 0.0f;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) top = std::max(top, respAt(r, w, x, y));
        XY want;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                if (respAt(r, w, x, y) > 0.0f && respAt(r, w, x, y) == top) want.push_back({x, y});
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(show(r.corners), show(want));
    });
}

#if NORLAK_HAVE_OPENCV
// cv::cornerHarris sums the products of Sobel derivatives scaled by
// 1 / (2^(K-1) B 255) over the block; here they are scaled once and
// averaged, so the response is cv's times 4^(K-1) 255^2 / B^2. Compared
// where the block lies inside the image (borders differ: replicated there,
// dropped here), at a contrast of 50 (7x7 derivatives inside int16) and at
// full contrast (7x7 derivatives past it, which enter unsaturated).
TEST(CornerHarrisScore, AgreesWithOpenCVCornerHarris)
{
    for (int contrast : {50, 255}) {
        Gray g = blocks(48, 36, 17, 40);
        for (auto& v : g.px) v = static_cast<uint8_t>(contrast == 255 ? v : 100 + v * contrast / 255);
        const Plane src = sourceOf(g);
        const cv::Mat m(int(g.h), int(g.w), CV_8UC1, const_cast<uint8_t*>(g.px.data()));
        for (uint32_t kernel : {3u, 5u, 7u})
            for (uint32_t block : {2u, 3u, 5u}) {
                SCOPED_TRACE("contrast " + std::to_string(contrast) + " K " + std::to_string(kernel) + " B " +
                             std::to_string(block));
                cv::Mat ref;
                cv::cornerHarris(m, ref, int(block), int(kernel), 0.04, cv::BORDER_REPLICATE);
                const double factor = std::pow(4.0, kernel - 1) * 255.0 * 255.0 / (double(block) * block);
                const uint32_t a = block / 2, b = block - 1 - a;
                double peak = 0;
                for (uint32_t y = a; y + b < g.h; ++y)
                    for (uint32_t x = a; x + b < g.w; ++x)
                        peak = std::max(peak, std::fabs(ref.at<float>(int(y), int(x)) * factor));
                forEachBinding([&](Binding) {
                    const Response r = harrisScore(src, g.w, g.h, kernel, block, 0, 0.0f, 0, 1e30f);
                    for (uint32_t y = a; y + b < g.h; ++y)
                        for (uint32_t x = a; x + b < g.w; ++x) {
                            const double want = ref.at<float>(int(y), int(x)) * factor;
                            ASSERT_NEAR(respAt(r, g.w, x, y), want, 1e-4 * std::max(std::fabs(want), 1e-2 * peak))
                                << x << "," << y;
                        }
                });
            }
    }
}
#endif

} // namespace
