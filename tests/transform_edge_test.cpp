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

// The weighting of one coefficient, as stated, in exact arithmetic: the
// magnitude m, a = (m (weight + factor G) + 2^14) >> 15, at least m - T (no
// floor from a threshold of 2^31 or more), the coefficient's sign, saturated
// to int16.
int weighed(int c, int64_t G, uint32_t T, const Params& p)
{
    const int64_t m = std::abs(c);
    const unsigned __int128 prod = static_cast<unsigned __int128>(m) * (p.weight + uint64_t{p.factor} * G);
    const int64_t a = static_cast<int64_t>(std::min<unsigned __int128>((prod + 0x4000) >> 15, 1u << 20));
    const int64_t v = std::max(a, m - int64_t{T});
    return static_cast<int>(std::clamp<int64_t>(c > 0 ? v : -v, -32768, 32767));
}

// G capped by the edge limit; a limit of 2^31 or more caps nothing.
int64_t capped(int64_t g, uint32_t limit) { return limit >= 0x80000000u ? g : std::min<int64_t>(g, limit); }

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
                const auto G = [&](int64_t g) { return capped(g, p.edgeLimit); };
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

// The whole map by the stated rule: gradients of LL with its edge rules,
// every detail coefficient weighed by weighed().
Map weighedMap(const Map& m, const Params& p)
{
    const size_t w = m[0].size(), h = m.size(), cw = (w + 1) / 2, ch = (h + 1) / 2;
    const auto x = [&](ptrdiff_t i, ptrdiff_t j) -> int64_t {
        const auto fold = [](ptrdiff_t k, size_t n) { return k < 0 ? 1 : (k >= ptrdiff_t(n) ? ptrdiff_t(n) - 1 : k); };
        return m[fold(i, ch)][fold(j, cw)];
    };
    Map out = m;
    if (p.edgeLimit == 0 || cw < 2 || ch < 2) return out; // the stated off switch
    for (ptrdiff_t i = 0; i < ptrdiff_t(ch); ++i)
        for (ptrdiff_t j = 0; j < ptrdiff_t(cw); ++j) {
            const auto s = [&](ptrdiff_t r) { return x(r, j - 1) + 2 * x(r, j) + x(r, j + 1); };
            const auto u = [&](ptrdiff_t c) { return x(i - 1, c) + 2 * x(i, c) + x(i + 1, c); };
            const int64_t gv = std::llabs(s(i) - s(i + 1)), gh = std::llabs(u(j) - u(j + 1));
            const size_t below = ch + i, right = cw + j;
            if (below < h) out[below][j] = weighed(m[below][j], capped(gv, p.edgeLimit), p.hl, p);
            if (right < w) out[i][right] = weighed(m[i][right], capped(gh, p.edgeLimit), p.hl, p);
            if (below < h && right < w)
                out[below][right] = weighed(m[below][right], capped((gv + gh) >> 1, p.edgeLimit), p.hh, p);
        }
    return out;
}

// Thresholds and limits across the whole uint32 range (2^31 and more mean
// no bound and no cap), gains up to 2^32 - 1 whose products need 64 bits,
// on full-scale maps with a few flat stretches of LL, odd and even sizes.
TEST(EdgeWeighting, ExtremeArgumentsFollowTheExactRule)
{
    constexpr uint32_t kEdges[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    constexpr uint32_t kGains[] = {0u, 1u, 32768u, 65536u, 0xFFFFFFFFu};
    Lcg r(67);
    for (size_t w : {37, 38})
        for (size_t h : {9, 10}) {
            Map m = randomMap(w, h, static_cast<uint32_t>(w * 31 + h));
            for (size_t j = 0; j < 6; ++j) m[1][j] = m[2][j] = 500; // some gradients of 0
            m[h - 1][w - 1] = -32768;
            for (uint32_t T : kEdges)
                for (uint32_t limit : kEdges) {
                    const Params p{kGains[r.below(5)], limit, T, kEdges[r.below(5)], kGains[r.below(5)]};
                    const Map expected = weighedMap(m, p);
                    forEachBinding([&](Binding) {
                        Map got = m;
                        run(got, p, static_cast<uint32_t>(2 * w + 2));
                        EXPECT_EQ(got, expected) << w << "x" << h << " weight " << p.weight << " limit " << limit
                                                 << " thresholds " << T << ", " << p.hh << " factor " << p.factor;
                    });
                }
        }
}

// Weight 0 with thresholds of "no bound" clears every detail; a gain of 2
// saturates coefficients of magnitude 16384 and more instead of turning
// their sign; an uncapped gradient gives the gain it would under a cap
// above it.
TEST(EdgeWeighting, NoBoundNoCapAndSaturation)
{
    const size_t w = 24, h = 8, cw = 12, ch = 4;
    Map m(h, std::vector<int>(w));
    for (size_t i = 0; i < h; ++i)
        for (size_t j = 0; j < w; ++j)
            m[i][j] = i < ch && j < cw ? static_cast<int>(100 * j) : (j % 2 ? 20000 : -20000) + static_cast<int>(i);
    forEachBinding([&](Binding) {
        Map got = m;
        run(got, {0, 1000, 0xFFFFFFFFu, 0xFFFFFFFFu, 0});
        for (size_t i = 0; i < h; ++i)
            for (size_t j = 0; j < w; ++j) EXPECT_EQ(got[i][j], i < ch && j < cw ? m[i][j] : 0) << i << ", " << j;
        got = m;
        run(got, {65536, 1000, 0, 0, 0});
        for (size_t i = 0; i < h; ++i)
            for (size_t j = 0; j < w; ++j)
                EXPECT_EQ(got[i][j], i < ch && j < cw ? m[i][j] : (j % 2 ? 32767 : -32768)) << i << ", " << j;
        for (uint32_t limit : {0x80000000u, 0xFFFFFFFFu}) {
            Map capped = m, uncapped = m;
            run(capped, {16384, 1u << 20, 5, 5, 1});
            run(uncapped, {16384, limit, 5, 5, 1});
            EXPECT_EQ(uncapped, capped) << limit;
        }
    });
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
