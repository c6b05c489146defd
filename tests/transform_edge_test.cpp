// Wavelet-domain edge weighting: a hand-computed 4x4 map, LL bands with
// known gradients (a plane 3i + 5j, and rows or columns alternating
// between -32767 and 32767, whose gradients need 19 bits) against the
// weighting formula, the stated cases (edge limit 0, unit weight, zero
// weight, odd sizes whose last LL row or column has one detail coefficient
// of its own), maps whose LL band is
// narrower or shorter than two samples, and C against NEON on awkward
// sizes and strides with random maps and parameters.
#include "common/norlakRemoteApi.h"
#include "support/planes.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

using Map = std::vector<std::vector<int>>;

struct Params {
    uint32_t weight, edgeLimit, hl, hh, factor;
};

void run(Map& m, const Params& p, uint32_t strideBytes = 0)
{
    const size_t w = m[0].size(), h = m.size(), step = strideBytes ? strideBytes / 2 : w;
    std::vector<int16_t> buf(step * h + 4, 0x7777);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) buf[y * step + x] = static_cast<int16_t>(m[y][x]);
    nrkEdgeWeightings16(buf.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(h), strideBytes, p.weight,
                        p.edgeLimit, p.hl, p.hh, p.factor);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) m[y][x] = buf[y * step + x];
    for (size_t y = 0; y + 1 < h; ++y)
        for (size_t x = w; x < step; ++x) EXPECT_EQ(buf[y * step + x], 0x7777) << "padding of row " << y;
}

// The weighting of one coefficient, as stated: unsigned 32-bit products,
// floor m - T, the coefficient's sign, low 16 bits.
int weighed(int c, int64_t G, uint32_t T, const Params& p)
{
    const uint32_t m = static_cast<uint16_t>(std::abs(c));
    const uint32_t a = (m * (p.weight + p.factor * static_cast<uint32_t>(G)) + 0x4000u) >> 15;
    const int32_t v = std::max(static_cast<int32_t>(a), static_cast<int32_t>(m - T));
    return static_cast<int16_t>(static_cast<uint16_t>(c > 0 ? v : -v));
}

Map randomMap(size_t w, size_t h, uint32_t seed)
{
    Lcg r(seed);
    Map m(h, std::vector<int>(w));
    for (auto& row : m)
        for (int& v : row) v = static_cast<int16_t>(r.below(65536));
    return m;
}

TEST(EdgeWeighting, HandComputedFourByFour)
{
    // LL 10 20 / 40 80: s = (60, 70), (240, 280); u = (100, 200), (130, 260);
    // gv = 180, 210 in row 0 and 0 in the last row; gh = 100, 130 in column 0
    // and 0 in the last column. Gains 16384 + 100 min(G, 150), thresholds 5, 7.
    const Map before = {{10, 20, -50, 20}, {40, 80, 300, -1}, {100, -32768, 1000, 0}, {7, 9, -3, 32767}};
    const Map after = {{10, 20, -45, 15}, {40, 80, 295, -1}, {96, -32763, 993, 0}, {4, 5, -2, 32760}};
    forEachBinding([&](Binding) {
        Map m = before;
        run(m, {16384, 150, 5, 7, 100});
        EXPECT_EQ(m, after);
    });
}

// LL x[i][j] = 3i + 5j: gv = 4 * 3 = 12 and gh = 4 * 5 = 20 away from the
// last LL row and column, 0 there (the edge rules repeat them).
TEST(EdgeWeighting, PlanarLLGivesKnownGradientsAtEveryPosition)
{
    const Params params[] = {{16384, 1000, 3, 9, 700}, {20000, 15, 0, 2, 4000}, {0, 1u << 31, 40, 40, 3}};
    for (size_t w : {8, 9, 22, 37})
        for (size_t h : {4, 5, 12}) {
            const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
            Map m = randomMap(w, h, static_cast<uint32_t>(w * h));
            for (size_t i = 0; i < ch; ++i)
                for (size_t j = 0; j < cw; ++j) m[i][j] = static_cast<int>(3 * i + 5 * j);
            for (const Params& p : params) {
                Map expected = m;
                const int64_t limit = static_cast<int32_t>(p.edgeLimit);
                const auto G = [&](int64_t g) { return std::min(g, limit); };
                // Every detail coefficient the map has: an odd width leaves
                // the last LL column its bottom-left one alone, an odd height
                // the last LL row its top-right one.
                for (size_t i = 0; i < ch; ++i)
                    for (size_t j = 0; j < cw; ++j) {
                        const int64_t gv = i + 1 < ch ? 12 : 0, gh = j + 1 < cw ? 20 : 0;
                        const bool below = ch + i < h, right = cw + j < w;
                        if (below) expected[ch + i][j] = weighed(m[ch + i][j], G(gv), p.hl, p);
                        if (right) expected[i][cw + j] = weighed(m[i][cw + j], G(gh), p.hl, p);
                        if (below && right)
                            expected[ch + i][cw + j] = weighed(m[ch + i][cw + j], G((gv + gh) >> 1), p.hh, p);
                    }
                forEachBinding([&](Binding) {
                    Map got = m;
                    run(got, p, static_cast<uint32_t>(2 * w + 6));
                    EXPECT_EQ(got, expected) << w << "x" << h << " weight " << p.weight;
                });
            }
        }
}

// Rows (or columns) of LL alternating between -32767 and 32767 make the
// smoothed values +-4 * 32767 and the gradients 8 * 32767 = 262136; a
// 16-bit lane would wrap them.
TEST(EdgeWeighting, ExtremeLLGradientsNeedThirtyTwoBits)
{
    const size_t w = 40, h = 20, cw = 20, ch = 10;
    const Params p{1000, 1u << 20, 0, 0, 1};
    for (int columns = 0; columns < 2; ++columns) {
        Map m = randomMap(w, h, 11 + columns);
        for (size_t i = 0; i < ch; ++i)
            for (size_t j = 0; j < cw; ++j) m[i][j] = ((columns ? j : i) % 2) ? 32767 : -32767;
        Map expected = m;
        for (size_t i = 0; i < ch; ++i)
            for (size_t j = 0; j < cw; ++j) {
                const int64_t gv = !columns && i + 1 < ch ? 262136 : 0, gh = columns && j + 1 < cw ? 262136 : 0;
                expected[ch + i][j] = weighed(m[ch + i][j], gv, 0, p);
                expected[i][cw + j] = weighed(m[i][cw + j], gh, 0, p);
                expected[ch + i][cw + j] = weighed(m[ch + i][cw + j], (gv + gh) >> 1, 0, p);
            }
        forEachBinding([&](Binding) {
            Map got = m;
            run(got, p);
            EXPECT_EQ(got, expected) << (columns ? "columns" : "rows");
        });
    }
}

// Detail coefficients of -32768: their magnitude 32768 is the lane minimum
// taken as unsigned (the vector absolute value wraps it to itself).
TEST(EdgeWeighting, MostNegativeDetailsWeighLikeTheirMagnitude)
{
    const size_t w = 24, h = 8, cw = 12, ch = 4;
    const Params p{1000, 1u << 20, 0, 0, 1};
    Map m(h, std::vector<int>(w, -32768));
    for (size_t i = 0; i < ch; ++i)
        for (size_t j = 0; j < cw; ++j) m[i][j] = 100; // flat LL: no gradient
    Map expected = m;
    for (size_t i = 0; i < h; ++i)
        for (size_t j = 0; j < w; ++j)
            if (i >= ch || j >= cw) expected[i][j] = weighed(-32768, 0, 0, p);
    forEachBinding([&](Binding) {
        Map got = m;
        run(got, p);
        EXPECT_EQ(got, expected);
    });
}

TEST(EdgeWeighting, StatedCases)
{
    for (size_t w : {9, 10})
        for (size_t h : {7, 8}) {
            const Map m = randomMap(w, h, static_cast<uint32_t>(w + 17 * h));
            const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
            // Every coefficient outside LL is weighted, at odd sizes too.
            Map shrunk = m;
            for (size_t y = 0; y < h; ++y)
                for (size_t x = 0; x < w; ++x)
                    if (y >= ch || x >= cw) {
                        const uint32_t T = (y >= ch && x >= cw) ? 300 : 100;
                        const int mag = std::max(0, std::abs(m[y][x]) - static_cast<int>(T));
                        shrunk[y][x] = static_cast<int16_t>(m[y][x] > 0 ? mag : -mag);
                    }
            forEachBinding([&](Binding) {
                const std::string size = std::to_string(w) + "x" + std::to_string(h);
                Map got = m;
                run(got, {0, 0, 100, 300, 0});
                EXPECT_EQ(got, m) << size << ": edge limit 0 changes nothing";
                got = m;
                run(got, {32768, 500, 100, 300, 0});
                EXPECT_EQ(got, m) << size << ": unit weight keeps every coefficient";
                got = m;
                run(got, {0, 500, 100, 300, 0});
                EXPECT_EQ(got, shrunk) << size << ": zero weight shrinks by the threshold";
            });
        }
}

// Details of 50 under weight 0 and thresholds of 50 or more all become 0,
// at odd sizes too: at 9 x 8 the bottom-left coefficients below LL column 4
// (which has no top-right ones), at 8 x 9 the top-right ones right of LL
// row 4 (which has no bottom-left ones). LL, a ramp, stays.
TEST(EdgeWeighting, ZeroWeightClearsEveryDetailAtOddSizes)
{
    for (size_t w : {8, 9})
        for (size_t h : {8, 9}) {
            const size_t cw = (w + 1) / 2, ch = (h + 1) / 2;
            Map m(h, std::vector<int>(w, 50)), expected(h, std::vector<int>(w, 0));
            for (size_t i = 0; i < ch; ++i)
                for (size_t j = 0; j < cw; ++j) m[i][j] = expected[i][j] = static_cast<int>(10 * i + 7 * j * j);
            forEachBinding([&](Binding) {
                Map got = m;
                run(got, {0, 1000, 50, 80, 0});
                EXPECT_EQ(got, expected) << w << "x" << h;
            });
        }
}

// cw or ch below 2: the gradients would need LL samples that do not exist.
TEST(EdgeWeighting, MapsWithoutTwoLLSamplesEachWayAreLeftAlone)
{
    for (size_t w : {1, 2, 3, 8})
        for (size_t h : {1, 2, 3, 8}) {
            if (w > 2 && h > 2) continue;
            const Map m = randomMap(w, h, static_cast<uint32_t>(w * 5 + h));
            forEachBinding([&](Binding) {
                Map got = m;
                run(got, {0, 500, 100, 300, 0});
                EXPECT_EQ(got, m) << w << "x" << h;
            });
        }
}

TEST(EdgeWeighting, NeonMatchesPortableOnAwkwardSizes)
{
    constexpr Layout kEven{6, 2, "padded+6"};
    Lcg r(21);
    for (uint32_t w : {3u, 4u, 5u, 17u, 18u, 19u, 33u, 34u, 35u, 50u, 70u})
        for (uint32_t h : {3u, 4u, 5u, 9u, 16u})
            for (const Layout& layout : {kPacked, kEven}) {
                const Params p{r.below(70000), r.below(4) ? r.below(300000) : r.next() | 0x80000000u, r.below(3000),
                               r.below(3000), r.below(8) ? r.below(2000) : r.next()};
                const bool packed = layout.pad == 0;
                expectSameUnderBothBindings(std::to_string(w) + "x" + std::to_string(h) + " " + layout.name,
                                            {{2 * size_t{w}, h, layout}}, [&](std::vector<Plane>& out) {
                                                nrkEdgeWeightings16(reinterpret_cast<int16_t*>(out[0].data()), w, h,
                                                                    packed ? 0 : out[0].stride(), p.weight,
                                                                    p.edgeLimit, p.hl, p.hh, p.factor);
                                            });
            }
}

} // namespace
