// Flood fill and seeded region growing: the stated cases (one-pixel region,
// diagonal chains, a U shape, Merged barriers, the cleared padding of
// Simple), the refusals (newVal 0, memory), the portable and NEON members
// against each other on awkward geometries, a maze whose pending runs
// exceed the line buffer, and OpenCV's floodFill as the peer of both the
// fill and the seeded growth.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakSeedGrow.h"
#include "norlak/norlak.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Rows = std::vector<std::string>;

// Image from strings: each character's value ('0' -> 0, '1' -> 1, ...).
struct Image {
    uint32_t w, h;
    std::vector<uint8_t> px;
    explicit Image(const Rows& rows) : w(static_cast<uint32_t>(rows[0].size())), h(static_cast<uint32_t>(rows.size()))
    {
        for (const auto& r : rows)
            for (char c : r) px.push_back(static_cast<uint8_t>(c - '0'));
    }
};

struct Filled {
    Rows out; // '#' filled, else the output byte as a digit
    nrkConnectedComponent cc;
    nrkStatus status;
};

Rows render(const std::vector<uint8_t>& dst, uint32_t w, uint32_t h, uint32_t stride)
{
    Rows out;
    for (uint32_t y = 0; y < h; ++y) {
        std::string r;
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t v = dst[size_t{y} * stride + x];
            r.push_back(v == 200 ? '#' : static_cast<char>('0' + v));
        }
        out.push_back(r);
    }
    return out;
}

// Simple fill with a padded output whose padding starts non-zero.
Filled simple(const Image& img, uint32_t x, uint32_t y, uint8_t connectivity)
{
    const uint32_t stride = img.w + 3;
    std::vector<uint8_t> dst(size_t{img.h} * stride, 0x55), lines(48 * std::max(img.w, img.h));
    Filled f{};
    nrkFloodfillSimpleu8(img.px.data(), img.w, img.h, img.w, dst.data(), stride, x, y, 200, &f.cc, connectivity,
                         lines.data());
    for (uint32_t r = 0; r < img.h; ++r)
        for (uint32_t k = img.w; k < stride; ++k) EXPECT_EQ(dst[size_t{r} * stride + k], 0) << "padding of row " << r;
    f.out = render(dst, img.w, img.h, stride);
    f.status = NORLAK_SUCCESS;
    return f;
}

Filled merged(const Image& img, uint32_t x, uint32_t y, uint8_t connectivity, bool withCc = true)
{
    std::vector<uint8_t> dst(size_t{img.h} * img.w, 0x55);
    Filled f{};
    f.status = nrkFloodfillMergedu8(img.px.data(), img.w, img.h, img.w, dst.data(), img.w, x, y, 200,
                                    withCc ? &f.cc : nullptr, connectivity);
    f.out = render(dst, img.w, img.h, img.w);
    return f;
}

void expectComponent(const nrkConnectedComponent& cc, uint32_t area, uint32_t avg, uint32_t x, uint32_t y, uint32_t w,
                     uint32_t h, const std::string& what)
{
    EXPECT_EQ(cc.area, area) << what;
    EXPECT_EQ(cc.avgValue, avg) << what;
    EXPECT_EQ(cc.rectTopLeftX, x) << what;
    EXPECT_EQ(cc.rectTopLeftY, y) << what;
    EXPECT_EQ(cc.rectWidth, w) << what;
    EXPECT_EQ(cc.rectHeight, h) << what;
}

TEST(FloodFill, StatedCases)
{
    forEachBinding([](Binding b) {
        const std::string k = nameOf(b);
        // One-pixel region.
        const Image dot({"111", "141", "111"});
        Filled f = simple(dot, 1, 1, 8);
        EXPECT_EQ(f.out, (Rows{"000", "0#0", "000"})) << k;
        expectComponent(f.cc, 1, 4, 1, 1, 1, 1, "one pixel " + k);

        // A diagonal chain: one region with 8-connectivity only.
        const Image chain({"2000", "0200", "0020", "0002"});
        EXPECT_EQ(simple(chain, 0, 0, 8).out, (Rows{"#000", "0#00", "00#0", "000#"})) << k;
        EXPECT_EQ(simple(chain, 0, 0, 4).out, (Rows{"#000", "0000", "0000", "0000"})) << k;
        expectComponent(simple(chain, 0, 0, 8).cc, 4, 2, 0, 0, 4, 4, "chain " + k);

        // A U shape seeded at the bottom of its right arm: the left arm is
        // reached only by turning back over the part of a run its parent did
        // not cover.
        const Image u({"303", "303", "303", "333"});
        EXPECT_EQ(simple(u, 2, 0, 4).out, (Rows{"#0#", "#0#", "#0#", "###"})) << k;

        // Merged: zero pixels are fillable, non-zero ones are barriers.
        const Image walls({"00100", "01010", "00100"});
        Filled m = merged(walls, 0, 0, 4);
        EXPECT_EQ(m.status, NORLAK_SUCCESS) << k;
        EXPECT_EQ(m.out, (Rows{"##100", "#1010", "##100"})) << k;
        expectComponent(m.cc, 5, 0, 0, 0, 2, 3, "merged " + k);
        EXPECT_EQ(merged(walls, 2, 1, 4).out, (Rows{"00100", "01#10", "00100"})) << "inner zero " << k;
        // A non-zero seed changes only its own run.
        EXPECT_EQ(merged(Image({"0110", "0110"}), 1, 0, 8).out, (Rows{"0##0", "0110"})) << k;
        // No component asked for: the fill is done and succeeds.
        Filled nocc = merged(walls, 0, 0, 4, false);
        EXPECT_EQ(nocc.status, NORLAK_SUCCESS) << k;
        EXPECT_EQ(nocc.out, m.out) << k;
    });
}

TEST(FloodFill, NewValueZeroIsRefused)
{
    const Image img({"000", "000"});
    forEachBinding([&](Binding b) {
        std::vector<uint8_t> dst(6, 9), lines(48 * 3);
        LogCapture log;
        nrkFloodfillSimpleu8(img.px.data(), 3, 2, 3, dst.data(), 3, 0, 0, 0, nullptr, 4, lines.data());
        EXPECT_EQ(dst, std::vector<uint8_t>(6, 9)) << nameOf(b);
        EXPECT_FALSE(log.records().empty()) << nameOf(b);
        EXPECT_EQ(nrkFloodfillMergedu8(img.px.data(), 3, 2, 3, dst.data(), 3, 0, 0, 0, nullptr, 4), NORLAK_EBADPARAM);
        EXPECT_EQ(dst, std::vector<uint8_t>(6, 9)) << nameOf(b);
    });
}

// This 8-connected maze, filled from (8, 8), keeps up to 37 runs pending
// besides the one being processed: more than the 32 of its line buffer.
const Rows kMaze = {
    "0101000101100100", "1010110000111000", "1110000101111011", "0101001010110101",
    "0000000010000001", "1010101000010100", "1000000110100011", "0010110110101010",
    "1010011101010001", "0001011001010101", "0110010110110100", "1101100111001010",
    "0101010101100000", "1000100000000010", "0101001010010101", "0110100000110000",
};

// Reference fill: breadth-first over equal 4/8-neighbours.
std::vector<uint8_t> referenceRegion(const Image& img, uint32_t sx, uint32_t sy, bool eight)
{
    std::vector<uint8_t> in(img.px.size(), 0);
    std::vector<std::pair<int, int>> todo = {{static_cast<int>(sx), static_cast<int>(sy)}};
    const uint8_t v = img.px[size_t{sy} * img.w + sx];
    in[size_t{sy} * img.w + sx] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= static_cast<int>(img.w) || ny >= static_cast<int>(img.h)) continue;
                const size_t i = size_t(ny) * img.w + nx;
                if (in[i] || img.px[i] != v) continue;
                in[i] = 1;
                todo.emplace_back(nx, ny);
            }
    }
    return in;
}

TEST(FloodFill, MoreRunsPendingThanTheLineBufferHolds)
{
    const Image maze(kMaze);
    const std::vector<uint8_t> want = referenceRegion(maze, 8, 8, true);
    forEachBinding([&](Binding b) {
        const Filled f = simple(maze, 8, 8, 8);
        for (uint32_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(f.out[i / 16][i % 16] == '#', want[i] == 1) << nameOf(b) << " pixel " << i;
        // Without memory for a larger queue: refused and said so.
        {
            ScratchFault fault(1); // Merged: the line buffer is request 0
            EXPECT_EQ(merged(maze, 8, 8, 8).status, NORLAK_ENORES) << nameOf(b);
            EXPECT_EQ(fault.outstanding(), 0);
        }
        {
            ScratchFault fault(0);
            EXPECT_EQ(merged(maze, 8, 8, 8).status, NORLAK_ENORES) << "no line buffer " << nameOf(b);
            EXPECT_EQ(fault.outstanding(), 0);
        }
        {
            ScratchFault fault(0); // Simple: the larger queue is request 0
            LogCapture log;
            simple(maze, 8, 8, 8);
            EXPECT_FALSE(log.records().empty()) << nameOf(b);
            EXPECT_EQ(fault.outstanding(), 0);
        }
    });
}

TEST(FloodFill, SameUnderBothKinds)
{
    for (const Geometry& g : awkwardGeometries()) {
        Plane src(g.width, g.height, g.layout, g.width + 3 * g.height, Plane::kSource);
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x) src.row(y)[x] = src.row(y)[x] % 5 == 0 ? 1 : 0;
        const uint32_t seeds[3][2] = {{0, 0}, {g.width / 2, g.height / 2}, {g.width - 1, g.height - 1}};
        for (const auto& seed : seeds)
            for (uint8_t conn : {4, 8}) {
                const std::string what = g.name() + " seed " + std::to_string(seed[0]) + "," + std::to_string(seed[1]) +
                                         " conn " + std::to_string(conn);
                // Component records go into a plane of their own.
                const size_t ccBytes = sizeof(nrkConnectedComponent);
                std::vector<uint8_t> lines(48 * std::max(g.width, g.height));
                expectSameUnderBothBindings("simple " + what, {{g.width, g.height, kPacked}, {ccBytes, 1, kPacked}},
                                            [&](std::vector<Plane>& out) {
                                                nrkFloodfillSimpleu8(src.data(), g.width, g.height, src.stride(),
                                                                     out[0].data(), out[0].stride(), seed[0], seed[1],
                                                                     7, reinterpret_cast<nrkConnectedComponent*>(out[1].data()),
                                                                     conn, lines.data());
                                            });
                expectSameUnderBothBindings("merged " + what, {{g.width, g.height, g.layout}, {ccBytes, 1, kPacked}},
                                            [&](std::vector<Plane>& out) {
                                                EXPECT_EQ(nrkFloodfillMergedu8(src.data(), g.width, g.height, src.stride(),
                                                                               out[0].data(), out[0].stride(), seed[0],
                                                                               seed[1], 7,
                                                                               reinterpret_cast<nrkConnectedComponent*>(out[1].data()),
                                                                               conn),
                                                          NORLAK_SUCCESS);
                                            });
            }
    }
}

// ---- Seeded growth ------------------------------------------------------------------

struct Grown {
    nrkStatus status;
    std::vector<uint32_t> labels;
};

Grown grow(const std::vector<int16_t>& px, uint32_t w, uint32_t h, uint32_t cn, uint32_t thresh,
           const std::vector<uint32_t>& seeds, uint8_t mode)
{
    Grown g{};
    g.labels.assign(size_t{w} * h, 0xEEEEEEEE);
    g.status = nrkImageSegmentationSeedRegionGrows16(px.data(), w, h, w * cn * 2, cn, thresh, seeds.data(),
                                                     static_cast<uint32_t>(seeds.size() / 2), mode, g.labels.data(), w * 4);
    return g;
}

TEST(SeedRegionGrow, StatedCases)
{
    // Constant image: everything is region 1.
    EXPECT_EQ(grow(std::vector<int16_t>(12, -5), 4, 3, 1, 1, {2, 1}, 1).labels, std::vector<uint32_t>(12, 1));
    // Distinct values on a border seed: each in-image position of the 3 x 3
    // neighbourhood starts its own region, rows first.
    const std::vector<int16_t> distinct = {0, 10, 20, 30, 40, 50, 60, 70, 80};
    EXPECT_EQ(grow(distinct, 3, 3, 1, 1, {0, 0}, 1).labels, (std::vector<uint32_t>{1, 2, 0, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(grow(distinct, 3, 3, 1, 1, {1, 1}, 0).labels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A ramp: mode 0 follows it, mode 1 stops where it leaves the seed's range.
    std::vector<int16_t> ramp;
    for (int16_t v = 0; v < 10; ++v) ramp.push_back(v);
    EXPECT_EQ(grow(ramp, 10, 1, 1, 2, {0, 0}, 0).labels, std::vector<uint32_t>(10, 1));
    EXPECT_EQ(grow(ramp, 10, 1, 1, 2, {0, 0}, 1).labels, (std::vector<uint32_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Three channels: squared differences summed, in 64 bits.
    const std::vector<int16_t> rgb = {0, 0, 0, 1, 1, 1, 32767, 32767, 32767, -32768, -32768, -32768};
    EXPECT_EQ(grow(rgb, 2, 2, 3, 4, {0, 0}, 1).labels, (std::vector<uint32_t>{1, 1, 2, 3}));
    EXPECT_EQ(grow(rgb, 2, 2, 3, 3, {0, 0}, 1).labels, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(grow({0, 0, 0, 32767, 32767, 32767}, 2, 1, 3, 0xFFFFFFFFu, {0, 0}, 0).labels,
              (std::vector<uint32_t>{1, 1})) << "3 x 32767^2 is below the threshold";
    EXPECT_EQ(grow({32767, 32767, 32767, -32768, -32768, -32768}, 2, 1, 3, 0xFFFFFFFFu, {0, 0}, 0).labels,
              (std::vector<uint32_t>{1, 2})) << "3 x 65535^2 is not, though it wraps below it in 32 bits";
    // One column: the queue reaches index n.
    EXPECT_EQ(grow(std::vector<int16_t>(9, 3), 1, 9, 1, 1, {0, 0}, 0).labels, std::vector<uint32_t>(9, 1));
}

// Padded rows: the distinct-values fixture of the stated cases, source rows
// 2w + 2 bytes apart and label rows 4w + 8 (their padding cleared). A stride
// of part of a sample or label is refused, nothing written.
TEST(SeedRegionGrow, PaddedStridesAndPartElementsRefused)
{
    const uint32_t w = 3, h = 3;
    std::vector<int16_t> px((w + 1) * h, 999);
    for (uint32_t i = 0; i < w * h; ++i) px[i / w * (w + 1) + i % w] = static_cast<int16_t>(10 * i);
    const uint32_t labelStride = 4 * w + 8, pitch = w + 2;
    std::vector<uint32_t> labels(size_t{h} * pitch, 0xEEEEEEEE);
    const uint32_t seed[2] = {1, 1};
    ASSERT_EQ(nrkImageSegmentationSeedRegionGrows16(px.data(), w, h, 2 * w + 2, 1, 1, seed, 1, 0, labels.data(),
                                                    labelStride),
              NORLAK_SUCCESS);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) EXPECT_EQ(labels[y * pitch + x], y * w + x + 1) << x << "," << y;
        EXPECT_EQ(labels[y * pitch + w], 0u) << "row padding cleared";
    }
    std::vector<uint32_t> untouched(labels.size(), 0xEEEEEEEE);
    for (const auto& [srcStride, lStride] : {std::pair{2 * w + 3, labelStride}, std::pair{2 * w + 2, labelStride + 2}}) {
        labels = untouched;
        EXPECT_EQ(nrkImageSegmentationSeedRegionGrows16(px.data(), w, h, srcStride, 1, 1, seed, 1, 0, labels.data(),
                                                        lStride),
                  NORLAK_EBADPARAM);
        EXPECT_EQ(labels, untouched);
    }
}

TEST(SeedRegionGrow, Refusals)
{
    const std::vector<int16_t> px(6, 1);
    // A seed outside the image is the reference pixel of mode 1: refused
    // before anything is written; mode 0 just skips its outside positions.
    Grown g = grow(px, 3, 2, 1, 1, {3, 0}, 1);
    EXPECT_EQ(g.status, NORLAK_EBADPARAM);
    EXPECT_EQ(g.labels, std::vector<uint32_t>(6, 0xEEEEEEEE));
    g = grow(px, 3, 2, 1, 1, {3, 0}, 0);
    EXPECT_EQ(g.status, NORLAK_SUCCESS);
    EXPECT_EQ(g.labels, std::vector<uint32_t>(6, 1));
    ScratchFault fault(0);
    g = grow(px, 3, 2, 1, 1, {0, 0}, 1);
    EXPECT_EQ(g.status, NORLAK_ENORES);
    EXPECT_EQ(g.labels, std::vector<uint32_t>(6, 0)) << "labels cleared";
}

// The definition, pixel by pixel: each in-image, unlabelled position of a
// seed's 3 x 3 neighbourhood (rows first) starts the next label; the region
// takes every pixel reached through 4-neighbour steps onto unlabelled pixels
// that are similar to the seed (mode 1) or to the pixel left (mode 0).
std::vector<uint32_t> grownByDefinition(const std::vector<int16_t>& px, uint32_t w, uint32_t h, uint32_t cn,
                                        uint32_t thresh, const std::vector<uint32_t>& seeds, uint8_t mode)
{
    std::vector<uint32_t> labels(size_t{w} * h, 0);
    const auto similar = [&](size_t a, size_t b) {
        int64_t sum = 0;
        for (uint32_t c = 0; c < cn; ++c) {
            const int64_t d = int64_t{px[a * cn + c]} - px[b * cn + c];
            sum += cn == 1 ? (d < 0 ? -d : d) : d * d;
        }
        return sum < int64_t{thresh};
    };
    uint32_t next = 0;
    for (size_t i = 0; i + 1 < seeds.size(); i += 2)
        for (int64_t y = int64_t{seeds[i + 1]} - 1; y <= int64_t{seeds[i + 1]} + 1; ++y)
            for (int64_t x = int64_t{seeds[i]} - 1; x <= int64_t{seeds[i]} + 1; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h || labels[size_t(y) * w + size_t(x)] != 0) continue;
                const size_t seed = size_t{seeds[i + 1]} * w + seeds[i];
                std::vector<size_t> todo{size_t(y) * w + size_t(x)};
                labels[todo[0]] = ++next;
                while (!todo.empty()) {
                    const size_t c = todo.back();
                    todo.pop_back();
                    const size_t cx = c % w, cy = c / w;
                    const bool inside[4] = {cx > 0, cx + 1 < w, cy > 0, cy + 1 < h};
                    const size_t nb[4] = {c - 1, c + 1, c - w, c + w};
                    for (int k = 0; k < 4; ++k)
                        if (inside[k] && labels[nb[k]] == 0 && similar(nb[k], mode ? seed : c)) {
                            labels[nb[k]] = next;
                            todo.push_back(nb[k]);
                        }
                }
            }
    return labels;
}

// Random images of few values (irregular regions full of holes, bays and
// overhangs), a spiral corridor and a comb, several seeds, both modes and
// both channel counts, against the definition; the pending-run stack of the
// growth is also starved (room for 0 to 3 runs), which must not change a
// label.
TEST(SeedRegionGrow, MatchesTheDefinition)
{
    std::mt19937 rng(43);
    struct Case {
        uint32_t w, h;
        std::vector<int16_t> gray;
    };
    std::vector<Case> cases;
    for (int k = 0; k < 24; ++k) {
        const uint32_t w = 1 + rng() % 40, h = 1 + rng() % 30, levels = 2 + rng() % 4;
        Case c{w, h, {}};
        for (uint32_t i = 0; i < w * h; ++i) c.gray.push_back(static_cast<int16_t>(rng() % levels * 3 - 4));
        cases.push_back(c);
    }
    {
        // A spiral wall of value 9 on a floor of 0.
        const uint32_t n = 23;
        Case c{n, n, std::vector<int16_t>(n * n, 0)};
        int32_t x0 = 1, y0 = 1, x1 = n - 2, y1 = n - 2;
        for (; x0 <= x1 && y0 <= y1; x0 += 2, y0 += 2, x1 -= 2, y1 -= 2) {
            for (int32_t x = x0; x <= x1; ++x) c.gray[y0 * n + x] = c.gray[y1 * n + x] = 9;
            for (int32_t y = y0; y <= y1; ++y) c.gray[y * n + x1] = 9;
            for (int32_t y = y0 + 2; y <= y1; ++y) c.gray[y * n + x0] = 9;
        }
        cases.push_back(c);
        // A comb: teeth hanging from the top row, alternating with walls.
        Case comb{31, 12, std::vector<int16_t>(31 * 12, 0)};
        for (uint32_t x = 1; x < 31; x += 2)
            for (uint32_t y = 1 + x % 4 / 2; y < 12; ++y) comb.gray[y * 31 + x] = 9;
        cases.push_back(comb);
        // The ends of the int16 range, for the large thresholds.
        Case ends{9, 7, {}};
        for (uint32_t i = 0; i < 63; ++i) ends.gray.push_back(static_cast<int16_t>(i % 5 < 2 ? -32768 : (i % 5 < 4 ? 32767 : 0)));
        cases.push_back(ends);
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        std::vector<uint32_t> seeds;
        for (int s = 0; s < 3; ++s) seeds.insert(seeds.end(), {static_cast<uint32_t>(rng() % c.w), static_cast<uint32_t>(rng() % c.h)});
        for (uint32_t cn : {1u, 3u}) {
            std::vector<int16_t> px;
            for (int16_t v : c.gray)
                for (uint32_t ch = 0; ch < cn; ++ch) px.push_back(static_cast<int16_t>(v + (ch == 1 ? rng() % 2 : 0)));
            for (uint8_t mode : {0, 1})
                for (uint32_t thresh : {0u, 1u, 3u, 4u, 10u, 32768u, 65535u, 65536u, 0xFFFFFFFFu}) {
                    const std::vector<uint32_t> want = grownByDefinition(px, c.w, c.h, cn, thresh, seeds, mode);
                    const std::string what = "case " + std::to_string(k) + " cn " + std::to_string(cn) + " mode " +
                                             std::to_string(mode) + " thresh " + std::to_string(thresh);
                    forEachBinding([&](Binding b) {
                        const Grown g = grow(px, c.w, c.h, cn, thresh, seeds, mode);
                        ASSERT_EQ(g.status, NORLAK_SUCCESS);
                        ASSERT_EQ(g.labels, want) << what << " " << nameOf(b);
                    });
                    for (size_t room = 0; room < 4; ++room) {
                        std::vector<uint32_t> labels(want.size(), 0);
                        std::vector<nrk::seedgrow::Request> stack(room + 1);
                        const nrk::seedgrow::Plane plane{reinterpret_cast<const uint8_t*>(px.data()), size_t{c.w} * cn * 2,
                                                         cn, reinterpret_cast<uint8_t*>(labels.data()), size_t{c.w} * 4,
                                                         c.w, c.h, stack.data(), room, nrk::seedgrow::runRightGray};
                        nrk::seedgrow::growSeeds(plane, thresh, seeds.data(), 3, mode);
                        ASSERT_EQ(labels, want) << what << " room " << room;
                    }
                }
        }
    }
}

#if NORLAK_HAVE_OPENCV

TEST(FloodFillOpenCV, RegionAreaAndBox)
{
    std::mt19937 rng(11);
    for (int k = 0; k < 12; ++k) {
        const uint32_t w = 20 + rng() % 40, h = 10 + rng() % 30;
        Rows rows(h, std::string(w, '0'));
        for (auto& r : rows)
            for (char& c : r) c = static_cast<char>('0' + (rng() % 7 < 4 ? 0 : rng() % 3));
        const Image img(rows);
        for (int conn : {4, 8}) {
            const uint32_t sx = rng() % w, sy = rng() % h;
            cv::Mat src(static_cast<int>(h), static_cast<int>(w), CV_8U, const_cast<uint8_t*>(img.px.data()));
            cv::Mat mask = cv::Mat::zeros(static_cast<int>(h) + 2, static_cast<int>(w) + 2, CV_8U);
            cv::Rect rect;
            const int area = cv::floodFill(src, mask, cv::Point(static_cast<int>(sx), static_cast<int>(sy)), cv::Scalar(),
                                           &rect, cv::Scalar(0), cv::Scalar(0), conn | cv::FLOODFILL_MASK_ONLY | (1 << 8));
            forEachBinding([&](Binding b) {
                const Filled f = simple(img, sx, sy, static_cast<uint8_t>(conn));
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x)
                        ASSERT_EQ(f.out[y][x] == '#', mask.at<uint8_t>(static_cast<int>(y) + 1, static_cast<int>(x) + 1) == 1)
                            << k << " conn " << conn << " at " << x << "," << y << " " << nameOf(b);
                expectComponent(f.cc, static_cast<uint32_t>(area), img.px[size_t{sy} * w + sx], static_cast<uint32_t>(rect.x),
                                static_cast<uint32_t>(rect.y), static_cast<uint32_t>(rect.width),
                                static_cast<uint32_t>(rect.height), "component");
            });
        }
    }
}

TEST(SeedRegionGrowOpenCV, FirstRegionFromTheCorner)
{
    std::mt19937 rng(4);
    for (int k = 0; k < 8; ++k) {
        const uint32_t w = 15 + rng() % 30, h = 10 + rng() % 20, thresh = 2 + rng() % 6;
        std::vector<int16_t> px(size_t{w} * h);
        // A noisy ramp, so that the two modes differ.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) px[size_t{y} * w + x] = static_cast<int16_t>(x + y + rng() % 3 - 200);
        cv::Mat f(static_cast<int>(h), static_cast<int>(w), CV_32F);
        for (uint32_t i = 0; i < px.size(); ++i) f.at<float>(static_cast<int>(i / w), static_cast<int>(i % w)) = px[i];
        for (uint8_t mode : {0, 1}) {
            cv::Mat mask = cv::Mat::zeros(static_cast<int>(h) + 2, static_cast<int>(w) + 2, CV_8U);
            const float t = static_cast<float>(thresh - 1);
            cv::floodFill(f, mask, cv::Point(0, 0), cv::Scalar(), nullptr, cv::Scalar(t), cv::Scalar(t),
                          4 | cv::FLOODFILL_MASK_ONLY | (1 << 8) | (mode ? cv::FLOODFILL_FIXED_RANGE : 0));
            const Grown g = grow(px, w, h, 1, thresh, {0, 0}, mode);
            for (uint32_t i = 0; i < px.size(); ++i)
                ASSERT_EQ(g.labels[i] == 1, mask.at<uint8_t>(static_cast<int>(i / w) + 1, static_cast<int>(i % w) + 1) == 1)
                    << k << " mode " << int(mode) << " pixel " << i;
        }
    }
}

#endif

} // namespace
