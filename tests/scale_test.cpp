// Resizing: the general resize (nearest neighbour, bilinear with its three
// borders, area), the fixed-ratio down-scalers (halve, quarter, 3 to 2,
// integer box), the nearest-neighbour down-scaler and the fixed-point
// bilinear down-scaler. Hand-computed fixtures for every formula, C against
// NEON on awkward sizes and strides with guard bytes, the members' own
// refusals, every scratch request refused in turn, rows beyond 4 GiB,
// positions that drift past the last column, and OpenCV as a peer.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakScale.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"
#include "support/typedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Rows = std::vector<std::vector<uint8_t>>;

constexpr auto NN = NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR;
constexpr auto BL = NORLAK_INTERPOLATION_TYPE_BILINEAR;
constexpr auto AREA = NORLAK_INTERPOLATION_TYPE_AREA;
constexpr auto UNDEF = NORLAK_BORDER_UNDEFINED;
constexpr auto CONST = NORLAK_BORDER_CONSTANT;
constexpr auto REPL = NORLAK_BORDER_REPLICATE;

Rows payload(const Plane& p)
{
    Rows r;
    for (size_t y = 0; y < p.rows(); ++y) r.push_back(rowOf(p, y));
    return r;
}

Rows randomRows(uint32_t w, uint32_t h, uint32_t seed) { return payload(Plane(w, h, kPacked, seed)); }

// One general resize through the public entry, destination guarded.
struct Resized {
    nrkStatus status;
    Rows rows;
};
Resized resize(const Rows& src, uint32_t dw, uint32_t dh, nrkInterpolationType ip, nrkBorderType border = UNDEF,
               uint8_t value = 0)
{
    const Plane s = planeOf(src);
    Plane d(dw, dh, kPadded, 99);
    const nrkStatus status =
        nrkScaleu8_v2(s.data(), static_cast<uint32_t>(src[0].size()), static_cast<uint32_t>(src.size()), s.stride(),
                      d.data(), dw, dh, d.stride(), ip, border, value);
    EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
    return {status, payload(d)};
}

// ---- General resize: the stated values -------------------------------------------

struct Fixture {
    const char* name;
    Rows src;
    uint32_t dw, dh;
    nrkInterpolationType ip;
    nrkBorderType border;
    uint8_t value;
    Rows expected;
};

TEST(ScaleGeneral, StatedValuesUnderBothBindings)
{
    const Rows noise = randomRows(5, 3, 4);
    const Fixture fixtures[] = {
        // Positions (x + 0.5) * 2 - 0.5 rounded down: columns 1 and 3.
        {"nearest 4 to 2", {{10, 20, 30, 40}}, 2, 1, NN, UNDEF, 0, {{20, 40}}},
        // Weights 2/3, 1/3 then 1/3, 2/3; both rows 0.5.
        {"area 3 to 2", {{30, 60, 90}}, 2, 1, AREA, UNDEF, 0, {{40, 80}}},
        // trunc(50 * (1/9) + 0.5) = trunc(6.06).
        {"area 3x3 to 1x1", {{10, 0, 0}, {0, 0, 0}, {0, 0, 40}}, 1, 1, AREA, UNDEF, 0, {{6}}},
        // Exact halving takes the area path: trunc(10/4 + 0.5) = 3, trunc(2/4 + 0.5) = 1.
        {"bilinear halving", {{1, 2, 0, 0}, {3, 4, 0, 2}}, 2, 1, BL, UNDEF, 0, {{3, 1}}},
        {"bilinear same size", noise, 5, 3, BL, UNDEF, 0, noise},
        // Equal weights on 10 and 11 (the lower row has weight 0): 10.5 truncated.
        {"bilinear truncates", {{10, 11}}, 1, 1, BL, UNDEF, 0, {{10}}},
        // 1x1 to 2x2: weights 0.25 toward the border, 0.75 toward the pixel.
        // 0.25*200 + 0.75*(0.25*200 + 0.75*100) = 143.75.
        {"bilinear constant border", {{100}}, 2, 2, BL, CONST, 200, {{143, 143}, {143, 143}}},
        // 0.75 * 0.75 * 100 = 56.25.
        {"bilinear undefined border", {{100}}, 2, 2, BL, UNDEF, 200, {{56, 56}, {56, 56}}},
        {"bilinear replicated border", {{100}}, 2, 2, BL, REPL, 200, {{100, 100}, {100, 100}}},
        // Enlarging both ways: coverage tables (0,0), (0,1), (1,1) with
        // weights 0.5, then trunc(value + 0.5).
        {"area 2x2 to 3x3", {{10, 21}, {30, 41}}, 3, 3, AREA, UNDEF, 0, {{10, 16, 21}, {20, 26, 31}, {30, 36, 41}}},
        // Integer ratios, one way reduced, the other repeated: column means
        // trunc(41/2 + 0.5), trunc(60/2 + 0.5); row means trunc(31/2 + 0.5),
        // trunc(70/2 + 0.5).
        {"area 2x2 to 4x1", {{10, 20}, {31, 40}}, 4, 1, AREA, UNDEF, 0, {{21, 21, 30, 30}}},
        {"area 4x1 to 2x2", {{10, 21, 30, 40}}, 2, 2, AREA, UNDEF, 0, {{16, 35}, {16, 35}}},
    };
    for (const Fixture& f : fixtures) {
        forEachBinding([&](Binding) {
            SCOPED_TRACE(f.name);
            const Resized r = resize(f.src, f.dw, f.dh, f.ip, f.border, f.value);
            EXPECT_EQ(r.status, NORLAK_SUCCESS);
            EXPECT_EQ(r.rows, f.expected);
        });
    }
}

// The stated single-precision bilinear: 16 -> 24 columns puts column k at
// (4k - 1) / 6. Column 20 is 5/6 of 251 and 1/6 of 227, exactly 247, and
// comes out 246; columns 19 and 22 are halves (125.5, 113.5) truncated;
// column 21 (exactly 231) may come out either way; the rest are 0.
TEST(ScaleGeneral, BilinearWholeNumberCanComeOutOneLower)
{
    Rows src{std::vector<uint8_t>(16, 0)};
    src[0][13] = 251;
    src[0][14] = 227;
    forEachBinding([&](Binding) {
        const Resized r = resize(src, 24, 1, BL, UNDEF, 0);
        ASSERT_EQ(r.status, NORLAK_SUCCESS);
        std::vector<uint8_t> row = r.rows[0];
        EXPECT_TRUE(row[21] == 231 || row[21] == 230) << int{row[21]};
        row[21] = 0;
        std::vector<uint8_t> want(24, 0);
        want[19] = 125;
        want[20] = 246;
        want[22] = 113;
        EXPECT_EQ(row, want);
    });
}

// The first version resizes with an undefined border: 0 around the image.
TEST(ScaleGeneral, FirstVersionBlendsTowardZero)
{
    const uint8_t src = 100;
    forEachBinding([&](Binding) {
        uint8_t dst[4] = {};
        EXPECT_EQ(nrkScaleu8(&src, 1, 1, 1, dst, 2, 2, 2, BL), NORLAK_SUCCESS);
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), std::vector<uint8_t>(4, 56));
    });
}

TEST(ScaleGeneral, UnknownInterpolationWritesNothing)
{
    const Rows src = randomRows(6, 4, 1);
    forEachBinding([&](Binding) {
        const Plane before(3, 2, kPadded, 99);
        const Resized r = resize(src, 3, 2, static_cast<nrkInterpolationType>(3));
        EXPECT_EQ(r.status, NORLAK_EBADPARAM);
        EXPECT_EQ(r.rows, payload(before));
    });
}

// A float above 255 or below 0 is stored saturated in both members
// (weights summing to 3, then to -1).
TEST(ScaleGeneral, WeightedValuesSaturateToBytes)
{
    const uint8_t src[20] = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                             200, 200, 200, 200, 200, 200, 200, 200, 200, 200};
    std::vector<int32_t> xr(40);
    for (size_t j = 0; j < 20; ++j) xr[2 * j] = xr[2 * j + 1] = static_cast<int32_t>(j);
    const int32_t yr[2] = {0, 0};
    const float wy[2] = {0.5f, 0.5f};
    for (const float w : {1.5f, -0.5f}) {
        const std::vector<float> wx(40, w);
        for (auto worker : {scaleBy4ptWeightedC, scaleBy4ptWeightedV}) {
            uint8_t dst[20];
            ASSERT_EQ(worker(src, 20, xr.data(), yr, wx.data(), wy, dst, 20, 1, 20, 0.5f), NORLAK_SUCCESS);
            EXPECT_EQ(std::vector<uint8_t>(dst, dst + 20), std::vector<uint8_t>(20, w > 0 ? 255 : 0));
        }
    }
}

// ---- General resize: C against NEON --------------------------------------------------

struct SizeMap {
    const char* name;
    std::function<std::pair<uint32_t, uint32_t>(uint32_t, uint32_t)> to;
};

const std::vector<SizeMap>& sizeMaps()
{
    static const std::vector<SizeMap> maps = {
        {"2/3",
         [](uint32_t w, uint32_t h) { return std::make_pair(std::max(1u, 2 * w / 3), std::max(1u, 2 * h / 3)); }},
        {"3/2", [](uint32_t w, uint32_t h) { return std::make_pair(3 * w / 2 + 1, 3 * h / 2 + 1); }},
        {"1/2", [](uint32_t w, uint32_t h) { return std::make_pair(std::max(1u, w / 2), std::max(1u, h / 2)); }},
        {"x2", [](uint32_t w, uint32_t h) { return std::make_pair(2 * w, 2 * h); }},
        {"same", [](uint32_t w, uint32_t h) { return std::make_pair(w, h); }},
        {"to 37x5", [](uint32_t, uint32_t) { return std::make_pair(37u, 5u); }},
        // From 100 columns the 16 picked columns span more than 64 bytes.
        {"to 16x2", [](uint32_t, uint32_t) { return std::make_pair(16u, 2u); }},
    };
    return maps;
}

struct Mode {
    const char* name;
    nrkInterpolationType ip;
    nrkBorderType border;
};
const Mode kModes[] = {{"nearest", NN, UNDEF},
                       {"bilinear undefined", BL, UNDEF},
                       {"bilinear constant", BL, CONST},
                       {"bilinear replicate", BL, REPL},
                       {"area", AREA, UNDEF}};

// The area path's mixed directions (one enlarged, one reduced, not integer
// ratios) are grouped differently by the NEON member; see the next test.
bool mixedCoverage(uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh)
{
    nrk::scale::Packed p;
    return !nrk::scale::packedRatios(sw, sh, dw, dh, &p) && ((sw > dw) != (sh > dh));
}

TEST(ScaleGeneral, SameBytesUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(g.width, g.height, g.layout, 5, Plane::kSource);
        for (const SizeMap& m : sizeMaps()) {
            const auto [dw, dh] = m.to(g.width, g.height);
            for (const Mode& mode : kModes) {
                if (mode.ip == AREA && mixedCoverage(g.width, g.height, dw, dh)) continue;
                expectSameUnderBothBindings(std::string(mode.name) + " " + m.name + " " + g.name(),
                                            {{dw, dh, g.layout}}, [&](std::vector<Plane>& out) {
                                                EXPECT_EQ(nrkScaleu8_v2(src.data(), g.width, g.height, src.stride(),
                                                                        out[0].data(), dw, dh, out[0].stride(), mode.ip,
                                                                        mode.border, 77),
                                                          NORLAK_SUCCESS);
                                            });
            }
        }
    }
}

// Rows wider than the awkward geometries on the vector kernels of the
// weighted interpolator and of the fixed-point bilinear scaler: 16
// destination columns a step with the last group moved back over the one
// before (widths around 16, 32, 48 and a 640-column source to 2/3), groups
// whose columns span more than one 64-byte window (about 4:1 and more)
// beside groups that do not, enlargements (area enlarging both ways adds
// its 0.5), odd heights, padded and misaligned strides with guard bytes.
TEST(ScaleGeneral, WideRowsSameBytesUnderBothBindings)
{
    const uint32_t cases[][4] = {{24, 5, 16, 3},  {25, 7, 17, 5},   {48, 3, 31, 2},   {49, 9, 32, 7},
                                 {73, 4, 48, 3},  {75, 3, 49, 2},   {640, 7, 426, 5}, {641, 6, 427, 3},
                                 {260, 3, 64, 2}, {263, 5, 65, 3},  {300, 3, 40, 1},  {11, 3, 33, 5},
                                 {20, 3, 47, 9},  {640, 1, 960, 1}};
    const Layout layouts[] = {kPadded, kMisaligned};
    const Mode modes[] = {{"bilinear replicate", BL, REPL}, {"bilinear constant", BL, CONST}, {"area", AREA, UNDEF}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto [sw, sh, dw, dh] = cases[i];
        const Layout layout = layouts[i % std::size(layouts)];
        const Plane src(sw, sh, layout, 11 + static_cast<uint32_t>(i), Plane::kSource);
        for (const Mode& mode : modes) {
            if (mode.ip == AREA && mixedCoverage(sw, sh, dw, dh)) continue;
            expectSameUnderBothBindings(std::string(mode.name) + " " + std::to_string(sw) + "x" + std::to_string(sh) +
                                            " to " + std::to_string(dw) + "x" + std::to_string(dh),
                                        {{dw, dh, layout}}, [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(nrkScaleu8_v2(src.data(), sw, sh, src.stride(), out[0].data(),
                                                                    dw, dh, out[0].stride(), mode.ip, mode.border, 201),
                                                      NORLAK_SUCCESS);
                                        });
        }
        expectSameUnderBothBindings("fixed-point bilinear " + std::to_string(sw) + "x" + std::to_string(sh) + " to " +
                                        std::to_string(dw) + "x" + std::to_string(dh),
                                    {{dw, dh, layout}}, [&](std::vector<Plane>& out) {
                                        nrkScaleDownBLu8(src.data(), sw, sh, src.stride(), out[0].data(), dw, dh,
                                                         out[0].stride());
                                    });
    }
}

// The integer-ratio area path on the block shapes the NEON member treats
// apart: 2x2 in registers (32 and 16 outputs a step, then single ones),
// column sums with 1, 2, 3, 4 and wider blocks,
// means repeated 2, 3, 4 and 5 times, rows repeated.
TEST(ScaleGeneral, AreaIntegerRatiosSameBytesUnderBothBindings)
{
    const uint32_t cases[][4] = {{34, 6, 17, 3}, {33, 21, 11, 7}, {64, 10, 16, 5}, {50, 3, 10, 3}, {17, 9, 17, 3},
                                 {64, 16, 8, 2}, {7, 6, 21, 2},   {5, 4, 25, 2},   {20, 3, 40, 1}, {7, 2, 28, 6},
                                 {17, 1, 34, 3}, {3, 2, 15, 4},   {21, 2, 7, 6},   {40, 1, 10, 3}, {100, 17, 300, 17},
                                 {166, 6, 83, 3}};
    for (const auto& c : cases) {
        const Plane src(c[0], c[1], kMisaligned, c[0] + c[1], Plane::kSource);
        expectSameUnderBothBindings("area " + std::to_string(c[0]) + "x" + std::to_string(c[1]) + " to " +
                                        std::to_string(c[2]) + "x" + std::to_string(c[3]),
                                    {{c[2], c[3], kPadded}}, [&](std::vector<Plane>& out) {
                                        EXPECT_EQ(nrkScaleu8_v2(src.data(), c[0], c[1], src.stride(), out[0].data(),
                                                                c[2], c[3], out[0].stride(), AREA, UNDEF, 0),
                                                  NORLAK_SUCCESS);
                                    });
    }
}

// One direction enlarged and the other reduced: the NEON member sums by
// source column or by source row, which may move a value lying within
// rounding of a half by one; never more.
TEST(ScaleGeneral, AreaWithMixedDirectionsDiffersByAtMostOne)
{
    const std::pair<uint32_t, uint32_t> cases[][2] = {
        {{7, 5}, {3, 8}}, {{100, 17}, {33, 40}}, {{17, 64}, {40, 21}}, {{33, 3}, {13, 7}}, {{64, 100}, {150, 41}}};
    for (const auto& c : cases) {
        const auto [sw, sh] = c[0];
        const auto [dw, dh] = c[1];
        const Rows src = randomRows(sw, sh, sw * 131 + sh);
        bind(Binding::C);
        const Resized a = resize(src, dw, dh, AREA);
        bind(Binding::Neon);
        const Resized b = resize(src, dw, dh, AREA);
        bind(Binding::C);
        ASSERT_EQ(a.status, NORLAK_SUCCESS);
        ASSERT_EQ(b.status, NORLAK_SUCCESS);
        for (size_t y = 0; y < dh; ++y)
            for (size_t x = 0; x < dw; ++x)
                EXPECT_LE(std::abs(a.rows[y][x] - b.rows[y][x]), 1) << sw << "x" << sh << " at " << x << "," << y;
    }
}

// Few destination rows over tens of thousands of source rows, the width
// enlarged 170-fold: every source row repeats the column values 10c + 3, so
// a destination pixel lying inside source column c is that value, and the
// pixels between two columns lie between their values.
TEST(ScaleGeneral, AreaWithMixedDirectionsOverManyRows)
{
    const uint32_t sw = 24, sh = 65537, dw = 4096, dh = 3;
    std::vector<uint8_t> src(size_t{sw} * sh);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(10 * (i % sw) + 3);
    forEachBinding([&](Binding b) {
        std::vector<uint8_t> dst(size_t{dw} * dh, 0);
        ASSERT_EQ(nrkScaleu8(src.data(), sw, sh, sw, dst.data(), dw, dh, dw, AREA), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < dh; ++y)
            for (uint32_t c = 0; c < sw; ++c) {
                const uint8_t* row = dst.data() + size_t{y} * dw;
                const size_t centre = (2 * size_t{c} + 1) * dw / (2 * sw);
                ASSERT_EQ(row[centre], 10 * c + 3) << nameOf(b) << " row " << y << " column " << c;
                if (c + 1 == sw) continue;
                for (size_t x = centre; x < (2 * size_t{c} + 3) * dw / (2 * sw); ++x)
                    ASSERT_TRUE(row[x] >= 10 * c + 3 && row[x] <= 10 * c + 13) << nameOf(b) << " at " << x;
            }
    });
}

// ---- General resize: positions and means against exact models ----------------------------

// A line of pixels as one row (column false) or as one packed column (its
// last pixel ends the heap block), resized into one row or column with a
// replicated border; destination guarded. With twin, the source holds the
// line twice (two rows or columns, blended 0.5 and 0.5 or picked alike),
// which spares a bilinear reduction the padded copy of the whole source.
std::vector<uint8_t> resizeLine(const std::vector<uint8_t>& pixels, uint32_t n, bool column, nrkInterpolationType ip,
                                bool twin = false)
{
    const uint32_t len = static_cast<uint32_t>(pixels.size()), across = twin ? 2 : 1;
    std::vector<uint8_t> twice;
    if (twin) {
        twice.resize(2 * size_t{len});
        for (size_t i = 0; i < len; ++i) twice[column ? 2 * i : i] = twice[column ? 2 * i + 1 : len + i] = pixels[i];
    }
    const uint8_t* src = twin ? twice.data() : pixels.data();
    Plane d(column ? 1 : n, column ? n : 1, kPadded, 2);
    EXPECT_EQ(nrkScaleu8_v2(src, column ? across : len, column ? len : across, column ? across : len, d.data(),
                            column ? 1 : n, column ? n : 1, d.stride(), ip, REPL, 0),
              NORLAK_SUCCESS);
    EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = column ? d.row(i)[0] : d.row(0)[i];
    return out;
}

std::vector<uint8_t> randomLine(uint32_t n, uint32_t seed)
{
    std::vector<uint8_t> v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return v;
}

struct LineCase {
    uint32_t src, dst;
    bool column, twin = false;
};
std::string nameOf(const LineCase& c)
{
    return std::to_string(c.src) + " -> " + std::to_string(c.dst) + (c.column ? " rows" : " columns");
}

// Nearest neighbour takes floor((2k + 1) src / (2 dst)). The accumulated
// single-precision position fell a hair short of the whole-number ones
// (640 -> 480: every third column read the column before), drifted by whole
// columns from about 10^5 (100000 -> 150000: 84 off) and stopped past 2^24.
TEST(ScaleGeneral, NearestTakesTheExactPositions)
{
    const LineCase cases[] = {{640, 480, false},    {480, 640, false},          {8192, 12000, false},
                              {3, 7, false},        {100000, 150000, false},    {(1u << 24) + 3, 1001, false},
                              {640, 480, true},     {8192, 12000, true},        {100000, 150001, true}};
    for (const LineCase& c : cases) {
        // The index modulo 2^16 in two bytes, one resize each.
        std::vector<uint32_t> got[2] = {std::vector<uint32_t>(c.dst), std::vector<uint32_t>(c.dst)};
        for (int shift : {0, 8}) {
            std::vector<uint8_t> pixels(c.src);
            for (uint32_t x = 0; x < c.src; ++x) pixels[x] = static_cast<uint8_t>(x >> shift);
            forEachBinding([&](Binding b) {
                const std::vector<uint8_t> out = resizeLine(pixels, c.dst, c.column, NN);
                for (uint32_t k = 0; k < c.dst; ++k) got[b == Binding::C ? 0 : 1][k] |= uint32_t{out[k]} << shift;
            });
        }
        for (const auto& g : got)
            for (uint64_t k = 0; k < c.dst; ++k) {
                const uint64_t exact = (2 * k + 1) * c.src / (2 * uint64_t{c.dst});
                if (g[k] != exact % 65536) {
                    ADD_FAILURE() << nameOf(c) << ": destination " << k << " takes " << g[k] << ", not " << exact
                                  << " modulo 2^16";
                    break;
                }
            }
    }
}

// Bilinear samples p = ((2k + 1) src - dst) / (2 dst) with weights
// 1 - frac(p), frac(p) on pixels floor(p) and floor(p) + 1 (replicated
// border). One line against the exact blend: the result truncates it,
// within 0.1 for the weights' rounding (positions below 4096 keep the
// fraction a float position holds, 2^-12 or finer; beyond, 16 bits).
// Accumulated positions drift as the nearest ones do (1 000 000 -> 1 500 000:
// up to 244 levels off).
TEST(ScaleGeneral, BilinearFollowsTheExactPositions)
{
    const LineCase cases[] = {{640, 480, false},       {7, 23, false},  {8192, 12000, false},
                              {100000, 150001, false}, {(1u << 24) + 3, 999, false, true}, {640, 480, true},
                              {30000, 45001, true}};
    for (const LineCase& c : cases) {
        const std::vector<uint8_t> pixels = randomLine(c.src, c.src);
        forEachBinding([&](Binding b) {
            const std::vector<uint8_t> out = resizeLine(pixels, c.dst, c.column, BL, c.twin);
            const int64_t den = 2 * int64_t{c.dst};
            for (int64_t k = 0; k < c.dst; ++k) {
                const int64_t num = (2 * k + 1) * int64_t{c.src} - c.dst;
                const int64_t i0 = num >= 0 ? num / den : -1;
                const double frac = static_cast<double>(num - i0 * den) / static_cast<double>(den);
                const auto at = [&](int64_t i) {
                    return static_cast<double>(pixels[size_t(std::clamp<int64_t>(i, 0, c.src - 1))]);
                };
                const double x = at(i0) * (1 - frac) + at(i0 + 1) * frac;
                if (out[k] < std::floor(x - 0.1) || out[k] > std::floor(x + 0.1)) {
                    ADD_FAILURE() << nameOf(c) << " " << nameOf(b) << ": destination " << k << " is "
                                  << int{out[k]} << " for " << x;
                    break;
                }
            }
        });
    }
}

// Area with ratios that are not whole numbers: destination pixel k covers
// the source from k src / dst to (k + 1) src / dst, and is the mean over
// that span rounded half up, within 1/64 for the weights' single
// precision. Accumulated edges drifted as the positions of the other paths
// (2^24 + 2^22 -> 2^24: 13.3 M pixels off), and the covered parts, formed
// from the float edge, missed the halves of simple ratios (1280 -> 1920
// gave 0.49999997 and 0.50000006).
TEST(ScaleGeneral, AreaCoversTheExactSpans)
{
    const LineCase cases[] = {{640, 480, false},      {3, 8, false},      {200003, 160001, false},
                              {8192, 12001, false},   {(1u << 24) + 3, 1009, false}, {640, 427, true},
                              {100001, 80001, true}};
    for (const LineCase& c : cases) {
        const std::vector<uint8_t> pixels = randomLine(c.src, c.dst);
        forEachBinding([&](Binding b) {
            const std::vector<uint8_t> out = resizeLine(pixels, c.dst, c.column, AREA);
            // In units of 1 / dst: pixel x spans [x dst, (x + 1) dst), the
            // destination pixel [k src, (k + 1) src).
            const uint64_t src = c.src, dst = c.dst;
            for (uint64_t k = 0; k < dst; ++k) {
                const uint64_t from = k * src, to = from + src;
                uint64_t sum = 0;
                for (uint64_t x = from / dst; x * dst < to; ++x)
                    sum += pixels[x] * (std::min(to, (x + 1) * dst) - std::max(from, x * dst));
                const double mean = static_cast<double>(sum) / static_cast<double>(src) + 0.5;
                if (out[k] < std::floor(mean - 1.0 / 64) || out[k] > std::floor(mean + 1.0 / 64)) {
                    ADD_FAILURE() << nameOf(c) << " " << nameOf(b) << ": destination " << k << " is "
                                  << int{out[k]} << " for " << mean - 0.5;
                    break;
                }
            }
        });
    }
}

// Integer ratios: every block mean of N pixels rounded half up,
// (2 sum + N) / (2 N). A single-precision 1/N falling short took means of
// exactly k + 0.5 down (a 10x11 block of mean 15.5 gave 15; 4564 means in
// 65 shapes up to 40x40). Every block shape up to 40x40 with an even count
// (only those have halves), each with blocks of mean k - 0.5 and of the sum
// below, for 4 values of k and for every k whose float mean
// trunc(sum * (1/N) + 0.5) comes out short; then the paths that reduce one
// direction and repeat the other, with 110-pixel means of 15.5 and up.
TEST(ScaleGeneral, AreaBlockMeansRoundHalfUp)
{
    // A block of n bytes summing to s, as even as bytes allow.
    const auto fill = [](uint8_t* p, size_t stride, uint32_t bw, uint32_t bh, uint64_t s) {
        const uint64_t n = uint64_t{bw} * bh, base = s / n, more = s % n;
        uint64_t i = 0;
        for (uint32_t y = 0; y < bh; ++y)
            for (uint32_t x = 0; x < bw; ++x, ++i) p[y * stride + x] = static_cast<uint8_t>(base + (i < more));
    };
    forEachBinding([&](Binding b) {
        for (uint32_t bw = 1; bw <= 40; ++bw)
            for (uint32_t bh = 1; bh <= 40; ++bh) {
                const uint64_t n = uint64_t{bw} * bh;
                if (n % 2) continue;
                std::vector<uint64_t> sums;
                const float recip = 1.0f / static_cast<float>(n);
                for (uint64_t k = 1; k <= 255; ++k) {
                    const uint64_t half = (2 * k - 1) * n / 2; // mean k - 0.5, rounding to k
                    if (k % 64 != (bw + bh) % 64 && static_cast<float>(half) * recip + 0.5f >= static_cast<float>(k))
                        continue;
                    sums.push_back(half);
                    sums.push_back(half - 1);
                }
                const uint32_t blocks = static_cast<uint32_t>(sums.size());
                Plane src(size_t{bw} * blocks, bh, kPacked, 3, Plane::kSource);
                for (uint32_t i = 0; i < blocks; ++i) fill(src.row(0) + size_t{i} * bw, src.stride(), bw, bh, sums[i]);
                Plane dst(blocks, 1, kPadded, 4);
                ASSERT_EQ(nrkScaleu8_v2(src.data(), bw * blocks, bh, src.stride(), dst.data(), blocks, 1, dst.stride(),
                                        AREA, UNDEF, 0),
                          NORLAK_SUCCESS);
                for (uint32_t i = 0; i < blocks; ++i)
                    if (dst.row(0)[i] != (2 * sums[i] + n) / (2 * n)) {
                        ADD_FAILURE() << nameOf(b) << " " << bw << "x" << bh << " block of sum " << sums[i] << " gives "
                                      << int{dst.row(0)[i]};
                        break;
                    }
            }
        // 110 pixels a mean, the other direction repeated three times.
        const struct {
            uint32_t sw, sh, dw, dh, bw, bh;
        } repeated[] = {{110, 1, 1, 3, 110, 1}, {1, 110, 3, 1, 1, 110}, {220, 5, 2, 15, 110, 1}, {6, 220, 18, 2, 1, 110}};
        for (const auto& r : repeated) {
            const uint64_t n = uint64_t{r.bw} * r.bh;
            Plane src(r.sw, r.sh, kPadded, 5, Plane::kSource);
            // Block i of mean k + 0.5, k = 15 + 7i.
            const uint32_t across = r.sw / r.bw, down = r.sh / r.bh;
            for (uint32_t i = 0; i < across * down; ++i)
                fill(src.row((i / across) * r.bh) + (i % across) * r.bw, src.stride(), r.bw, r.bh,
                     (2 * (16 + 7 * i) - 1) * n / 2);
            Plane dst(r.dw, r.dh, kPadded, 6);
            ASSERT_EQ(nrkScaleu8_v2(src.data(), r.sw, r.sh, src.stride(), dst.data(), r.dw, r.dh, dst.stride(), AREA,
                                    UNDEF, 0),
                      NORLAK_SUCCESS);
            for (uint32_t y = 0; y < r.dh; ++y)
                for (uint32_t x = 0; x < r.dw; ++x) {
                    // The block under destination (x, y).
                    const uint32_t i = (y * r.sh / r.dh) / r.bh * across + (x * r.sw / r.dw) / r.bw;
                    EXPECT_EQ(dst.row(y)[x], 16 + 7 * i) << nameOf(b) << " " << r.sw << "x" << r.sh << " at " << x
                                                         << "," << y;
                }
            EXPECT_TRUE(dst.guardsIntact());
        }
    });
}

// ---- General resize: memory safety ----------------------------------------------------

// Accumulated single-precision positions overshot the last column for these
// destinations (nearest: 2 -> 5921 ended at column 2; area coverage: 2 ->
// 8194 reached column 2 one pixel before the end). Indices stay on the row,
// whose end is the end of its heap block.
TEST(ScaleGeneral, DriftingPositionsStayOnTheRow)
{
    const struct {
        nrkInterpolationType ip;
        uint32_t dw;
    } cases[] = {{NN, 5921}, {AREA, 8194}};
    for (const auto& c : cases) {
        forEachBinding([&](Binding) {
            const Resized r = resize({{10, 200}}, c.dw, 1, c.ip);
            ASSERT_EQ(r.status, NORLAK_SUCCESS);
            EXPECT_EQ(r.rows[0].front(), 10);
            EXPECT_EQ(r.rows[0].back(), 200);
        });
    }
}

// Coverage blocks of more than 2^31 / 255 rows: their sums leave the NEON
// member's 32-bit column sums for 64-bit ones. A uniform image stays
// uniform.
TEST(ScaleGeneral, TallCoverageBlocksSumInSixtyFourBits)
{
    const uint32_t h = 16843013; // rows 1 .. 8421505 lie inside the first block
    const std::vector<uint8_t> src(h, 255);
    forEachBinding([&](Binding) {
        uint8_t dst[2] = {};
        ASSERT_EQ(nrkScaleu8_v2(src.data(), 1, h, 1, dst, 1, 2, 1, AREA, UNDEF, 0), NORLAK_SUCCESS);
        EXPECT_EQ(dst[0], 255);
        EXPECT_EQ(dst[1], 255);
    });
}

// Rows 4 GiB and more past the first: offsets are 64-bit products.
TEST(ScaleGeneral, RowsBeyondFourGiB)
{
    const size_t stride = (size_t{1} << 31) + 64;
    const SparseBlock block(2 * stride + 64);
    if (!block.data()) GTEST_SKIP() << "no sparse mapping";
    const Rows src = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 13}};
    for (size_t y = 0; y < 3; ++y) std::memcpy(block.data() + y * stride, src[y].data(), 4);
    const struct {
        nrkInterpolationType ip;
        uint32_t dw;
        Rows expected;
    } cases[] = {{NN, 2, {{2, 4}, {6, 8}, {10, 13}}},
                 {BL, 4, src},
                 // Pair means rounded: trunc(s/2 + 0.5).
                 {AREA, 2, {{2, 4}, {6, 8}, {10, 12}}}};
    for (const auto& c : cases) {
        forEachBinding([&](Binding) {
            uint8_t dst[12] = {};
            ASSERT_EQ(
                nrkScaleu8_v2(block.data(), 4, 3, static_cast<uint32_t>(stride), dst, c.dw, 3, c.dw, c.ip, REPL, 0),
                NORLAK_SUCCESS);
            Rows got(3);
            for (size_t y = 0; y < 3; ++y) got[y].assign(dst + y * c.dw, dst + (y + 1) * c.dw);
            EXPECT_EQ(got, c.expected);
        });
    }
    // And a destination whose rows lie as far apart.
    forEachBinding([&](Binding) {
        const Plane s = planeOf(src);
        ASSERT_EQ(
            nrkScaleu8_v2(s.data(), 4, 3, s.stride(), block.data(), 4, 3, static_cast<uint32_t>(stride), NN, UNDEF, 0),
            NORLAK_SUCCESS);
        for (size_t y = 0; y < 3; ++y)
            EXPECT_EQ(std::vector<uint8_t>(block.data() + y * stride, block.data() + y * stride + 4), src[y]);
    });
}

// Every scratch request of a path refused in turn: NORLAK_ENORES, nothing
// written, everything obtained released. The NEON integer area path is the
// exception: without its column-sum row it takes the coverage method (two
// more requests) and succeeds.
TEST(ScaleGeneral, RefusedScratchEndsInOrder)
{
    const struct {
        const char* name;
        uint32_t sw, sh, dw, dh;
        nrkInterpolationType ip;
        int requestsC, requestsNeon;
    } cases[] = {
        {"bilinear, padded copy", 6, 5, 9, 7, BL, 3, 3},
        {"bilinear, no padding", 9, 7, 6, 5, BL, 2, 2},
        {"area coverage", 9, 7, 4, 3, AREA, 1, 2},
        {"area enlarging", 4, 3, 9, 7, AREA, 2, 2},
        {"nearest", 9, 7, 4, 3, NN, 0, 1},
        {"area integer", 9, 9, 3, 3, AREA, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows src = randomRows(c.sw, c.sh, 3);
        bind(Binding::C);
        const Resized reference = resize(src, c.dw, c.dh, c.ip);
        forEachBinding([&](Binding b) {
            const int count = b == Binding::C ? c.requestsC : c.requestsNeon;
            {
                RefuseScratch scratch(0);
                EXPECT_EQ(resize(src, c.dw, c.dh, c.ip).status, NORLAK_SUCCESS);
                EXPECT_EQ(scratch.requests(), count);
                EXPECT_EQ(scratch.outstanding(), 0);
            }
            for (int n = 1; n <= count; ++n) {
                SCOPED_TRACE("refusing request " + std::to_string(n));
                RefuseScratch scratch(n);
                const Resized r = resize(src, c.dw, c.dh, c.ip);
                EXPECT_EQ(scratch.outstanding(), 0);
                if (c.ip == AREA && c.requestsC == 0) {
                    EXPECT_EQ(r.status, NORLAK_SUCCESS);
                    EXPECT_EQ(scratch.requests(), 3);
                    EXPECT_EQ(r.rows, reference.rows);
                } else {
                    EXPECT_EQ(r.status, NORLAK_ENORES);
                    EXPECT_EQ(r.rows, payload(Plane(c.dw, c.dh, kPadded, 99)));
                }
            }
        });
    }
}

// Tables of (dstWidth + dstHeight) * 16 bytes beyond the scratch service's
// 32-bit count are refused, not cut short.
TEST(ScaleGeneral, ScratchBeyondThirtyTwoBitsIsRefused)
{
    const uint32_t dw = 1u << 28;
    const SparseBlock dst(dw);
    if (!dst.data()) GTEST_SKIP() << "no sparse mapping";
    const uint8_t src[2] = {1, 2};
    forEachBinding(
        [&](Binding) { EXPECT_EQ(nrkScaleu8_v2(src, 2, 1, 2, dst.data(), dw, 1, dw, BL, UNDEF, 0), NORLAK_ENORES); });
}

// ---- Fixed-ratio down-scalers -----------------------------------------------------------

TEST(ScaleFixedRatio, StatedValues)
{
    forEachBinding([&](Binding) {
        // Halving truncates: 10 >> 2.
        const Plane two = planeOf({{1, 2}, {3, 4}});
        uint8_t half = 0;
        EXPECT_EQ(nrkScaleDownBy2u8_v2(two.data(), 2, 2, two.stride(), &half, 1), 0);
        EXPECT_EQ(half, 2);

        // Quartering sums 16 pixels: 0..15 give 120 >> 4, 100..115 give 1720 >> 4.
        Rows q(4, std::vector<uint8_t>(8));
        for (size_t y = 0; y < 4; ++y)
            for (size_t x = 0; x < 4; ++x) {
                q[y][x] = static_cast<uint8_t>(4 * y + x);
                q[y][x + 4] = static_cast<uint8_t>(100 + 4 * y + x);
            }
        const Plane qs = planeOf(q);
        uint8_t quarter[2] = {};
        EXPECT_EQ(nrkScaleDownBy4u8_v2(qs.data(), 8, 4, qs.stride(), quarter, 2), 0);
        EXPECT_EQ(std::vector<uint8_t>(quarter, quarter + 2), (std::vector<uint8_t>{7, 107}));

        // Box means round down: 3x5 with one 0 among 255s: 3570 / 15 = 238;
        // 16x16 with one 0 among 200s: 51000 / 256 = 199.2; 5x1: 15/5, 36/5.
        Rows box(5, std::vector<uint8_t>(6, 255));
        box[2][1] = 0;
        const Plane bs = planeOf(box);
        uint8_t b[2] = {};
        nrkScaleDownu8_v2(bs.data(), 6, 5, bs.stride(), b, 2, 1, 2);
        EXPECT_EQ(std::vector<uint8_t>(b, b + 2), (std::vector<uint8_t>{238, 255}));
        Rows big(16, std::vector<uint8_t>(16, 200));
        big[7][9] = 0;
        const Plane gs = planeOf(big);
        uint8_t g = 0;
        nrkScaleDownu8_v2(gs.data(), 16, 16, gs.stride(), &g, 1, 1, 1);
        EXPECT_EQ(g, 199);
        const Plane five = planeOf({{1, 2, 3, 4, 5, 9, 9, 9, 9, 0}});
        uint8_t f[2] = {};
        nrkScaleDownu8_v2(five.data(), 10, 1, five.stride(), f, 2, 1, 2);
        EXPECT_EQ(std::vector<uint8_t>(f, f + 2), (std::vector<uint8_t>{3, 7}));
    });
}

// 3 to 2: weights 9, 3, 3, 1 toward each corner of a 3x3 block, truncated;
// columns 3 and 4 and row 3 of a 5x4 image are not read.
TEST(ScaleFixedRatio, ThreeToTwoBlocks)
{
    const Rows blocks[] = {{{255, 0, 0, 1, 2}, {0, 0, 0, 3, 4}, {0, 0, 0, 5, 6}, {7, 8, 9, 10, 11}},
                           {{10, 20, 30, 99, 98}, {40, 50, 60, 97, 96}, {70, 80, 90, 95, 94}, {1, 1, 1, 1, 1}}};
    const Rows expected[] = {{{143, 0}, {0, 0}}, {{20, 35}, {65, 80}}};
    forEachBinding([&](Binding) {
        for (size_t i = 0; i < 2; ++i) {
            const Plane s = planeOf(blocks[i], kPacked);
            Plane d(2, 2, kPacked, 9);
            EXPECT_EQ(nrkScaleDown3To2u8(s.data(), 5, 4, 0, d.data(), 0), 0);
            EXPECT_EQ(payload(d), expected[i]);
            EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
        }
    });
}

// Sizes the members cannot take: result 1, nothing written.
TEST(ScaleFixedRatio, MembersRefuseSizesTheyCannotTake)
{
    const Plane src(8, 8, kPacked, 2, Plane::kSource);
    for (int slot : {NRK_IMPL_C, NRK_IMPL_Tamsa}) {
        SCOPED_TRACE(slot);
        Plane d(8, 8, kPacked, 3);
        const Rows before = payload(d);
        EXPECT_EQ(nrkFuncTable.nrkScaleDownBy4u8_v2_[slot](src.data(), 6, 8, 8, d.data(), 8), 1);
        EXPECT_EQ(nrkFuncTable.nrkScaleDown3To2u8_[slot](src.data(), 2, 8, 8, d.data(), 8), 1);
        EXPECT_EQ(nrkFuncTable.nrkScaleDown3To2u8_[slot](src.data(), 8, 2, 8, d.data(), 8), 1);
        EXPECT_EQ(payload(d), before);
    }
}

TEST(ScaleFixedRatio, SameBytesUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        const uint32_t w = g.width, h = g.height;
        const Plane s2(2 * w, 2 * h, g.layout, 1, Plane::kSource);
        expectSameUnderBothBindings("halve " + g.name(), {{w, h, g.layout}}, [&](std::vector<Plane>& out) {
            EXPECT_EQ(nrkScaleDownBy2u8_v2(s2.data(), 2 * w, 2 * h, s2.stride(), out[0].data(), out[0].stride()), 0);
        });
        const Plane s4(4 * w, 4 * h, g.layout, 2, Plane::kSource);
        expectSameUnderBothBindings("quarter " + g.name(), {{w, h, g.layout}}, [&](std::vector<Plane>& out) {
            EXPECT_EQ(nrkScaleDownBy4u8_v2(s4.data(), 4 * w, 4 * h, s4.stride(), out[0].data(), out[0].stride()), 0);
        });
        const uint32_t w3 = w + 2, h3 = h + 2;
        const Plane s3(w3, h3, g.layout, 3, Plane::kSource);
        expectSameUnderBothBindings(
            "3 to 2 " + g.name(), {{w3 / 3 * 2, h3 / 3 * 2, g.layout}}, [&](std::vector<Plane>& out) {
                EXPECT_EQ(nrkScaleDown3To2u8(s3.data(), w3, h3, s3.stride(), out[0].data(), out[0].stride()), 0);
            });
    }
}

// Every block width of the NEON member (1, 2, 3, 4, 8), areas up to 255 and
// the ones it hands to the portable member (5, 16x16), on destination rows
// around its 8-pixel step.
TEST(ScaleFixedRatio, BoxSameBytesUnderBothBindings)
{
    const std::pair<uint32_t, uint32_t> factors[] = {{1, 1}, {2, 2}, {3, 5},   {4, 4},  {8, 3},
                                                     {1, 7}, {5, 1}, {16, 16}, {8, 32}, {2, 127}};
    for (const auto& [fx, fy] : factors)
        for (uint32_t dw : {1u, 7u, 8u, 9u, 17u, 33u})
            for (uint32_t dh : {1u, 3u}) {
                const Layout layout = dw % 2 ? kPadded : kMisaligned;
                const Plane s(dw * fx, dh * fy, layout, dw + fx, Plane::kSource);
                expectSameUnderBothBindings("box " + std::to_string(fx) + "x" + std::to_string(fy) + " to " +
                                                std::to_string(dw) + "x" + std::to_string(dh),
                                            {{dw, dh, layout}}, [&](std::vector<Plane>& out) {
                                                nrkScaleDownu8_v2(s.data(), dw * fx, dh * fy, s.stride(), out[0].data(),
                                                                  dw, dh, out[0].stride());
                                            });
            }
}

TEST(ScaleFixedRatio, RowsBeyondFourGiB)
{
    const size_t stride = (size_t{1} << 32) / 3 + 64;
    const SparseBlock block(3 * stride + 64);
    if (!block.data()) GTEST_SKIP() << "no sparse mapping";
    const Rows src = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    for (size_t y = 0; y < 4; ++y) std::memcpy(block.data() + y * stride, src[y].data(), 4);
    const uint32_t s = static_cast<uint32_t>(stride);
    forEachBinding([&](Binding) {
        uint8_t half[4] = {}, quarter = 0, box[2] = {};
        EXPECT_EQ(nrkScaleDownBy2u8_v2(block.data(), 4, 4, s, half, 2), 0);
        EXPECT_EQ(std::vector<uint8_t>(half, half + 4), (std::vector<uint8_t>{3, 5, 11, 13}));
        EXPECT_EQ(nrkScaleDownBy4u8_v2(block.data(), 4, 4, s, &quarter, 1), 0);
        EXPECT_EQ(quarter, 8);
        nrkScaleDownu8_v2(block.data(), 4, 4, s, box, 2, 1, 2);
        EXPECT_EQ(std::vector<uint8_t>(box, box + 2), (std::vector<uint8_t>{7, 9}));
    });
}

// ---- Fixed-point nearest-neighbour and bilinear down-scalers ----------------------------

TEST(ScaleDownFixedPoint, BitLengthAndTrailingZeros)
{
    const std::pair<uint16_t, int> bits[] = {{0, 0}, {1, 1}, {255, 8}, {256, 9}, {32768, 16}, {65535, 16}};
    for (const auto& [w, n] : bits) EXPECT_EQ(nrkGetNumBits(w), n) << w;
    const std::pair<uint16_t, int> zeros[] = {{0, 15}, {1, 0}, {12, 2}, {32768, 15}, {640, 7}};
    for (const auto& [w, n] : zeros) EXPECT_EQ(nrkGetMaxNumTrail0s(w), n) << w;
}

// Source index of each destination column and row, read back from a
// random image through nrkScaleDownNNu8.
struct Picked {
    int32_t result;
    std::vector<uint32_t> cols, rows;
};
Picked pickedIndices(uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh)
{
    // Column x of row y holds x + sw * y modulo 2^16 in two planes.
    Plane lo(sw, sh, kPadded, 1, Plane::kSource), hi(sw, sh, kPadded, 1, Plane::kSource);
    for (uint32_t y = 0; y < sh; ++y)
        for (uint32_t x = 0; x < sw; ++x) {
            lo.row(y)[x] = static_cast<uint8_t>(x);
            hi.row(y)[x] = static_cast<uint8_t>(x >> 8);
        }
    Plane dlo(dw, dh, kPadded, 2), dhi(dw, dh, kPadded, 2);
    Picked p;
    p.result = nrkScaleDownNNu8(lo.data(), sw, sh, lo.stride(), dlo.data(), dw, dh, dlo.stride());
    nrkScaleDownNNu8(hi.data(), sw, sh, hi.stride(), dhi.data(), dw, dh, dhi.stride());
    for (uint32_t x = 0; x < dw; ++x) p.cols.push_back(dlo.row(0)[x] | (dhi.row(0)[x] << 8));
    // Rows: a transposed pass over a one-column image would change the
    // sizes; instead a second image whose rows hold their index.
    for (uint32_t y = 0; y < sh; ++y) {
        std::memset(lo.row(y), static_cast<uint8_t>(y), sw);
        std::memset(hi.row(y), static_cast<uint8_t>(y >> 8), sw);
    }
    nrkScaleDownNNu8(lo.data(), sw, sh, lo.stride(), dlo.data(), dw, dh, dlo.stride());
    nrkScaleDownNNu8(hi.data(), sw, sh, hi.stride(), dhi.data(), dw, dh, dhi.stride());
    for (uint32_t y = 0; y < dh; ++y) p.rows.push_back(dlo.row(y)[0] | (dhi.row(y)[0] << 8));
    EXPECT_TRUE(dlo.guardsIntact() && dhi.guardsIntact());
    return p;
}

// floor(j src / dst) for j < dst, the index the scaler's comment states.
std::vector<uint32_t> floorIndices(uint32_t src, uint32_t dst)
{
    std::vector<uint32_t> v;
    for (uint64_t j = 0; j < dst; ++j) v.push_back(static_cast<uint32_t>(j * src / dst));
    return v;
}

TEST(ScaleDownFixedPoint, NearestNeighbourStatedValues)
{
    const struct {
        const char* name;
        Rows src;
        uint32_t dw, dh;
        Rows expected;
    } fixtures[] = {
        // floor(j 6 / 3) = 0, 2, 4 (a ratio rounded below 2 read 0, 1, 3).
        {"6 to 3", {{0, 10, 20, 30, 40, 50}}, 3, 1, {{0, 20, 40}}},
        // Columns 0, 2, 4 (7/3), rows 0, 1 (3/2).
        {"7x3 to 3x2", {{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}, {21, 22, 23, 24, 25, 26, 27}},
         3, 2, {{1, 3, 5}, {11, 13, 15}}},
        // An enlargement repeats: floor(j 2 / 5) = 0, 0, 0, 1, 1.
        {"2 to 5", {{7, 9}}, 5, 1, {{7, 7, 7, 9, 9}}},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.name);
        forEachBinding([&](Binding) {
            const Plane s = planeOf(f.src);
            Plane d(f.dw, f.dh, kPadded, 3);
            EXPECT_EQ(nrkScaleDownNNu8(s.data(), static_cast<uint32_t>(f.src[0].size()),
                                       static_cast<uint32_t>(f.src.size()), s.stride(), d.data(), f.dw, f.dh,
                                       d.stride()),
                      0);
            EXPECT_EQ(payload(d), f.expected);
            EXPECT_TRUE(d.guardsIntact()) << d.guardReport();
        });
    }
}

// Every column and row index is floor(j src / dst), C and NEON, each pair
// of sizes across a wide image and down a tall one: halvings and thirds (a
// fixed-point ratio rounded below the exact one read columns 0, 1, 3, 5,
// ... at 640 -> 320 and was off in 239 of 240 at 720 -> 240),
// near-identities whose products were split (4000 -> 3999 took column 0
// twice, 3000 -> 2999 ended on the last row), sizes whose ratio ran out of
// bits (65534 -> 777 ended 3371 columns early, 50000 -> 65535 read column 0
// everywhere, 65533 -> 65535 was refused), enlargements, and steps whose
// 16-bit remainders wrap in the vector lanes (65535 -> 65534, 40000).
TEST(ScaleDownFixedPoint, NearestNeighbourIndicesAreTheExactFloor)
{
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {640, 320},   {480, 240},    {720, 240},    {6, 3},        {7, 3},          {1000, 999},  {100, 33},
        {640, 427},   {4000, 3999},  {3000, 2999},  {65534, 777},  {50000, 65535},  {65533, 65535},
        {65535, 65534}, {65535, 40000}, {9, 65535}, {17, 16},      {31, 17},        {3, 7}};
    for (const auto& [src, dst] : sizes) {
        const std::string what = std::to_string(src) + " -> " + std::to_string(dst);
        const std::vector<uint32_t> expected = floorIndices(src, dst);
        // Rows step as the scalar columns do; sizes past 4000 are checked
        // across only (tall images of 65535 rows are slow under emulation).
        const bool tall = std::max(src, dst) <= 4000;
        forEachBinding([&](Binding b) {
            const Picked across = pickedIndices(src, 2, dst, 1);
            ASSERT_EQ(across.result, 0) << what;
            EXPECT_EQ(across.cols, expected) << nameOf(b) << " columns " << what;
            if (!tall) return;
            const Picked down = pickedIndices(2, src, 1, dst);
            ASSERT_EQ(down.result, 0) << what;
            EXPECT_EQ(down.rows, expected) << nameOf(b) << " rows " << what;
        });
    }
}

// Many size pairs through the entry, one-row images: the vector column
// steps (eight lanes from 16 columns on, their tail) against the floor.
// Rows take the scalar steps the tables above check.
TEST(ScaleDownFixedPoint, NearestNeighbourIndicesOverManySizes)
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t src = 1; src <= 70; ++src)
        for (uint32_t dst : {1u, 2u, 3u, 8u, 15u, 16u, 17u, 24u, 33u, src / 2, 2 * src / 3, src - 1, src + 1, 3 * src})
            if (dst >= 1 && dst != src) pairs.emplace_back(src, dst);
    Lcg r(17);
    for (int i = 0; i < 24; ++i) {
        const uint32_t src = 1 + r.below(65535);
        pairs.emplace_back(src, 1 + r.below(i % 3 ? src : 65535));
    }
    for (const auto& [src, dst] : pairs) {
        const std::vector<uint32_t> expected = floorIndices(src, dst);
        forEachBinding([&](Binding b) {
            const Picked wide = pickedIndices(src, 1, dst, 1);
            if (wide.result != 0 || wide.cols != expected) {
                ADD_FAILURE() << nameOf(b) << " " << src << " -> " << dst << " (result " << wide.result << ")";
                return;
            }
        });
    }
}

TEST(ScaleDownFixedPoint, NearestNeighbourCopiesEqualSizesAndRefusesTheRest)
{
    const Plane src(9, 4, kPadded, 1, Plane::kSource);
    forEachBinding([&](Binding) {
        Plane d(9, 4, kMisaligned, 2);
        EXPECT_EQ(nrkScaleDownNNu8(src.data(), 9, 4, src.stride(), d.data(), 9, 4, d.stride()), 0);
        EXPECT_EQ(payload(d), payload(src));
        // Sizes of 65536 and more, beyond the 16-bit column table: 1,
        // nothing written.
        const struct {
            uint32_t sw, dw, dh;
        } refused[] = {{65536, 4, 1}, {4, 65536, 1}, {4, 2, 65536}};
        for (const auto& r : refused) {
            const Plane s(r.sw, 2, kPacked, 3, Plane::kSource);
            std::vector<uint8_t> out(size_t{r.dw} * r.dh, 0x5A);
            EXPECT_EQ(nrkScaleDownNNu8(s.data(), r.sw, 2, 0, out.data(), r.dw, r.dh, 0), 1) << r.sw << "->" << r.dw;
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 0x5A; }));
        }
    });
}

TEST(ScaleDownFixedPoint, BilinearStatedValues)
{
    // 4x4 -> 2x2: weights 1024 and 1024 both ways, floor((sum + 2) / 4).
    const Rows four = {{1, 2, 0, 0}, {3, 4, 0, 9}, {0, 0, 255, 255}, {0, 11, 255, 255}};
    // Same width: only the rows blend, floor((a + b + 1) / 2).
    const Rows tall = {{10, 0, 255}, {11, 1, 255}, {0, 7, 100}, {1, 8, 101}};
    forEachBinding([&](Binding) {
        const Plane s = planeOf(four), t = planeOf(tall);
        Plane d(2, 2, kPadded, 1), e(3, 2, kPadded, 1);
        nrkScaleDownBLu8(s.data(), 4, 4, s.stride(), d.data(), 2, 2, d.stride());
        EXPECT_EQ(payload(d), (Rows{{3, 2}, {3, 255}}));
        nrkScaleDownBLu8(t.data(), 3, 4, t.stride(), e.data(), 3, 2, e.stride());
        EXPECT_EQ(payload(e), (Rows{{11, 1, 255}, {1, 8, 101}}));
        EXPECT_TRUE(d.guardsIntact() && e.guardsIntact());
    });
}

// The stated formula in exact arithmetic: position ((2j + 1) src - dst) /
// (2 dst) clamped to [0, src - 1], its floor, and the weights 2048 (1 -
// frac) and 2048 frac rounded half up; rows alike; then (upper r0 + lower
// r1 + 2^21) >> 22. Single-precision positions strayed by weight units from
// about 10^5 columns and by whole columns past 2^24 (2^26 + 1 -> 2^25 + 3:
// 13.8 M of 33.6 M pixels 2 or more off); one-row and one-column images
// reach those sizes.
struct DownAxis {
    std::vector<int64_t> index, left, right;
};
DownAxis downAxis(uint64_t src, uint64_t dst)
{
    DownAxis a;
    for (uint64_t j = 0; j < dst; ++j) {
        const int64_t num = static_cast<int64_t>((2 * j + 1) * src) - static_cast<int64_t>(dst);
        const int64_t den = 2 * static_cast<int64_t>(dst);
        const int64_t q = num < 0 ? -1 : num / den, r = num - q * den;
        const bool clamped = q < 0 || q >= static_cast<int64_t>(src) - 1;
        a.index.push_back(clamped ? (q < 0 ? 0 : static_cast<int64_t>(src) - 1) : q);
        // round(2048 x) half up = floor((4096 x + 1) / 2).
        a.left.push_back(clamped ? 2048 : (4096 * (den - r) + den) / (2 * den));
        a.right.push_back(clamped ? 0 : (4096 * r + den) / (2 * den));
    }
    return a;
}

TEST(ScaleDownFixedPoint, BilinearTakesTheExactPositionsAndWeights)
{
    const struct {
        uint32_t sw, sh, dw, dh;
    } cases[] = {{640, 5, 427, 3},   {1920, 2, 1080, 1},         {33, 7, 10, 3},
                 {4097, 3, 2048, 2}, {200003, 1, 130001, 1}, {(1u << 24) + 5, 1, 1001, 1},
                 {2, (1u << 20) + 3, 1, 999}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> pixels = randomLine(c.sw * c.sh, c.sw + c.sh);
        const DownAxis ax = downAxis(c.sw, c.dw), ay = downAxis(c.sh, c.dh);
        const auto px = [&](int64_t x, int64_t y) { return int64_t{pixels[size_t(y) * c.sw + size_t(x)]}; };
        const auto h = [&](int64_t y, uint32_t j) {
            return ax.left[j] * px(ax.index[j], y) + (ax.right[j] ? ax.right[j] * px(ax.index[j] + 1, y) : 0);
        };
        forEachBinding([&](Binding b) {
            std::vector<uint8_t> out(size_t{c.dw} * c.dh);
            nrkScaleDownBLu8(pixels.data(), c.sw, c.sh, c.sw, out.data(), c.dw, c.dh, c.dw);
            for (uint32_t i = 0; i < c.dh; ++i) {
                const int64_t y0 = ay.index[i], y1 = std::min<int64_t>(y0 + 1, c.sh - 1);
                for (uint32_t j = 0; j < c.dw; ++j) {
                    const int64_t v = (ay.left[i] * h(y0, j) + ay.right[i] * h(y1, j) + (1 << 21)) >> 22;
                    if (out[size_t{i} * c.dw + j] != v) {
                        ADD_FAILURE() << nameOf(b) << " " << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh
                                      << " at " << j << "," << i << ": " << int{out[size_t{i} * c.dw + j]}
                                      << ", not " << v;
                        return;
                    }
                }
            }
        });
    }
}

TEST(ScaleDownFixedPoint, SameBytesUnderBothBindings)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(g.width, g.height, g.layout, 8, Plane::kSource);
        for (const SizeMap& m : sizeMaps()) {
            const auto [dw, dh] = m.to(g.width, g.height);
            expectSameUnderBothBindings("nearest " + std::string(m.name) + " " + g.name(), {{dw, dh, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(nrkScaleDownNNu8(src.data(), g.width, g.height, src.stride(),
                                                                       out[0].data(), dw, dh, out[0].stride()),
                                                      0);
                                        });
            expectSameUnderBothBindings("bilinear " + std::string(m.name) + " " + g.name(), {{dw, dh, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            nrkScaleDownBLu8(src.data(), g.width, g.height, src.stride(), out[0].data(),
                                                             dw, dh, out[0].stride());
                                        });
        }
    }
    // Index tables of 161 columns and more come from the scratch service.
    const Plane wide(700, 3, kPadded, 9, Plane::kSource);
    for (uint32_t dw : {161u, 463u, 699u})
        expectSameUnderBothBindings(
            "nearest 700 to " + std::to_string(dw), {{dw, 2, kPadded}}, [&](std::vector<Plane>& out) {
                EXPECT_EQ(nrkScaleDownNNu8(wide.data(), 700, 3, wide.stride(), out[0].data(), dw, 2, out[0].stride()),
                          0);
            });
}

// A refused scratch block: the bilinear scaler logs its module, line and
// "buffer" whatever the logging switch, the nearest-neighbour scaler (161
// columns and more) prints its line and returns 1; nothing is written. A
// bilinear block beyond 32 bits counts as refused.
TEST(ScaleDownFixedPoint, RefusedScratchWritesNothing)
{
    const Plane src(400, 6, kPadded, 4, Plane::kSource);
    forEachBinding([&](Binding b) {
        const std::string module = b == Binding::C ? "src/cpu/norlakScaleC@1562" : "src/tamsa/norlakScaleV@3618";
        Plane d(200, 3, kPadded, 5);
        const Rows before = payload(d);
        {
            LogCapture log;
            RefuseScratch scratch(1);
            nrkScaleDownBLu8(src.data(), 400, 6, src.stride(), d.data(), 200, 3, d.stride());
            EXPECT_EQ(log.records(),
                      (std::vector<LogRecord>{{3, "norlak_lib_log", module + ": buffer Assertion failed\n"}}));
            EXPECT_EQ(scratch.outstanding(), 0);
        }
        {
            RefuseScratch scratch(1);
            testing::internal::CaptureStdout();
            EXPECT_EQ(nrkScaleDownNNu8(src.data(), 400, 6, src.stride(), d.data(), 200, 3, d.stride()), 1);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error - no enough memory\n");
        }
        EXPECT_EQ(payload(d), before);
        const uint32_t dw = 220000000;
        const SparseBlock huge(dw);
        if (huge.data()) {
            LogCapture log;
            nrkScaleDownBLu8(src.data(), 400, 6, src.stride(), huge.data(), dw, 1, dw);
            EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{module + ": buffer Assertion failed\n"});
        }
    });
}

TEST(ScaleDownFixedPoint, RowsBeyondFourGiB)
{
    const size_t stride = (size_t{1} << 31) + 64;
    const SparseBlock block(2 * stride + 64);
    if (!block.data()) GTEST_SKIP() << "no sparse mapping";
    const Rows src = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    for (size_t y = 0; y < 3; ++y) std::memcpy(block.data() + y * stride, src[y].data(), 4);
    const uint32_t s = static_cast<uint32_t>(stride);
    forEachBinding([&](Binding) {
        uint8_t nn[4] = {}, bl[3] = {};
        // 4x3 -> 2x2: columns 0, 2, rows 0, 1 (floor(3 / 2)).
        EXPECT_EQ(nrkScaleDownNNu8(block.data(), 4, 3, s, nn, 2, 2, 2), 0);
        EXPECT_EQ(std::vector<uint8_t>(nn, nn + 4), (std::vector<uint8_t>{1, 3, 5, 7}));
        // 4x3 -> 3x1: row position 1 (weight 2048); column 0 at 1/6: weights
        // 1707 and 341 on 5 and 6, (2048 * 10581 + 2^21) >> 22.
        nrkScaleDownBLu8(block.data(), 4, 3, s, bl, 3, 1, 3);
        EXPECT_EQ(bl[0], 5);
    });
}

// ---- Peers ----------------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

cv::Mat matOf(const Rows& r)
{
    cv::Mat m(static_cast<int>(r.size()), static_cast<int>(r[0].size()), CV_8UC1);
    for (size_t y = 0; y < r.size(); ++y) std::memcpy(m.ptr(static_cast<int>(y)), r[y].data(), r[y].size());
    return m;
}

Rows rowsOf(const cv::Mat& m)
{
    Rows r(m.rows);
    for (int y = 0; y < m.rows; ++y) r[y].assign(m.ptr(y), m.ptr(y) + m.cols);
    return r;
}

Rows cvResize(const Rows& src, uint32_t dw, uint32_t dh, int interpolation)
{
    cv::Mat out;
    cv::resize(matOf(src), out, cv::Size(static_cast<int>(dw), static_cast<int>(dh)), 0, 0, interpolation);
    return rowsOf(out);
}

// Peer minus ours must lie in [lo, hi] everywhere; where `allowed` is given
// a non-zero difference must also satisfy it.
void expectWithin(const Rows& peer, const Rows& ours, int lo, int hi, const std::string& what,
                  const std::function<bool(size_t, size_t)>& allowed = nullptr)
{
    ASSERT_EQ(peer.size(), ours.size()) << what;
    for (size_t y = 0; y < ours.size(); ++y)
        for (size_t x = 0; x < ours[y].size(); ++x) {
            const int d = peer[y][x] - ours[y][x];
            EXPECT_TRUE(d >= lo && d <= hi && (d == 0 || !allowed || allowed(x, y)))
                << what << " at " << x << "," << y << ": peer " << int(peer[y][x]) << " ours " << int(ours[y][x]);
        }
}

TEST(ScalePeer, GeneralResizeAgainstOpenCV)
{
    const Rows src = randomRows(64, 48, 11);
    // Integer area: exact for 2x2 and odd blocks; 4x4 blocks only at exact
    // halves, which OpenCV rounds to even.
    expectWithin(cvResize(src, 32, 24, cv::INTER_AREA), resize(src, 32, 24, AREA).rows, 0, 0, "area 2x2");
    const Rows odd = randomRows(63, 45, 12);
    expectWithin(cvResize(odd, 21, 15, cv::INTER_AREA), resize(odd, 21, 15, AREA).rows, 0, 0, "area 3x3");
    expectWithin(cvResize(odd, 63, 9, cv::INTER_AREA), resize(odd, 63, 9, AREA).rows, 0, 0, "area 1x5");
    expectWithin(cvResize(odd, 9, 45, cv::INTER_AREA), resize(odd, 9, 45, AREA).rows, 0, 0, "area 7x1");
    expectWithin(cvResize(src, 16, 12, cv::INTER_AREA), resize(src, 16, 12, AREA).rows, -1, 0, "area 4x4",
                 [&](size_t x, size_t y) {
                     uint32_t s = 0;
                     for (size_t r = 0; r < 4; ++r)
                         for (size_t c = 0; c < 4; ++c) s += src[4 * y + r][4 * x + c];
                     return s % 16 == 8;
                 });
    // Bilinear: exact halving equals OpenCV; otherwise ours truncates.
    expectWithin(cvResize(src, 32, 24, cv::INTER_LINEAR), resize(src, 32, 24, BL).rows, 0, 0, "bilinear halving");
    expectWithin(cvResize(src, 43, 31, cv::INTER_LINEAR), resize(src, 43, 31, BL, REPL).rows, -1, 2, "bilinear 2/3");
    expectWithin(cvResize(src, 97, 71, cv::INTER_LINEAR), resize(src, 97, 71, BL, REPL).rows, -1, 2, "bilinear 3/2");
}

// Nearest neighbour is not INTER_NEAREST: against INTER_NEAREST_EXACT the
// picked columns differ by at most one (where (x + 0.5) * ratio is an
// integer, or where single precision drifts).
TEST(ScalePeer, NearestColumnsWithinOneOfOpenCV)
{
    const std::pair<uint32_t, uint32_t> widths[] = {{4, 2}, {100, 33}, {1280, 1920}, {640, 427}};
    for (const auto& [sw, dw] : widths) {
        Rows lo(1, std::vector<uint8_t>(sw)), hi = lo;
        for (uint32_t x = 0; x < sw; ++x) {
            lo[0][x] = static_cast<uint8_t>(x);
            hi[0][x] = static_cast<uint8_t>(x >> 8);
        }
        const Rows ol = resize(lo, dw, 1, NN).rows, oh = resize(hi, dw, 1, NN).rows;
        const Rows pl = cvResize(lo, dw, 1, cv::INTER_NEAREST_EXACT), ph = cvResize(hi, dw, 1, cv::INTER_NEAREST_EXACT);
        for (uint32_t j = 0; j < dw; ++j) {
            const int ours = ol[0][j] | (oh[0][j] << 8), peer = pl[0][j] | (ph[0][j] << 8);
            EXPECT_LE(std::abs(ours - peer), 1) << sw << "->" << dw << " column " << j;
        }
    }
}

// The nearest-neighbour down-scaler's floor(j src / dst) is INTER_NEAREST's
// rule. OpenCV forms the ratio as 1 / (dst / src) in double, which can put
// an index one below where j src / dst is a whole number (1210 -> 315 at
// column 63); elsewhere, and at every index of the sizes listed first, the
// two agree.
TEST(ScalePeer, NearestDownScalerAgainstOpenCVNearest)
{
    const struct {
        uint32_t sw, sh, dw, dh;
    } sizes[] = {{640, 480, 320, 240}, {720, 480, 240, 160}, {6, 6, 3, 3},         {7, 7, 3, 3},
                 {1000, 9, 999, 8},    {100, 100, 33, 33},  {640, 480, 427, 320}, {3, 5, 7, 11},
                 {1210, 630, 315, 164}, {2532, 3, 2492, 2}};
    for (size_t k = 0; k < std::size(sizes); ++k) {
        const auto& z = sizes[k];
        const std::string what = std::to_string(z.sw) + "x" + std::to_string(z.sh) + " -> " + std::to_string(z.dw) +
                                 "x" + std::to_string(z.dh);
        const Rows src = randomRows(z.sw, z.sh, 20 + static_cast<uint32_t>(k));
        const Rows peer = cvResize(src, z.dw, z.dh, cv::INTER_NEAREST);
        const bool listed = k < 8;
        const Plane s = planeOf(src);
        forEachBinding([&](Binding b) {
            Plane d(z.dw, z.dh, kPadded, 4);
            ASSERT_EQ(nrkScaleDownNNu8(s.data(), z.sw, z.sh, s.stride(), d.data(), z.dw, z.dh, d.stride()), 0);
            const Rows ours = payload(d);
            if (listed) {
                EXPECT_EQ(ours, peer) << nameOf(b) << " " << what;
                return;
            }
            // Where they differ OpenCV took the column or row before a whole
            // position.
            for (uint32_t i = 0; i < z.dh; ++i)
                for (uint32_t j = 0; j < z.dw; ++j) {
                    if (ours[i][j] == peer[i][j]) continue;
                    const uint64_t x = uint64_t{j} * z.sw, y = uint64_t{i} * z.sh;
                    const size_t sx = x / z.dw, sy = y / z.dh;
                    const size_t backX = x > 0 && x % z.dw == 0, backY = y > 0 && y % z.dh == 0;
                    bool explained = false;
                    for (size_t dy = 0; dy <= backY; ++dy)
                        for (size_t dx = 0; dx <= backX; ++dx)
                            explained = explained || src[sy - dy][sx - dx] == peer[i][j];
                    EXPECT_TRUE(explained) << nameOf(b) << " " << what << " at " << j << "," << i;
                }
        });
    }
}

TEST(ScalePeer, FixedRatioAgainstOpenCV)
{
    const Rows src = randomRows(96, 48, 13);
    const Plane s = planeOf(src);
    Plane d(48, 24, kPacked, 1);
    nrkScaleDownBy2u8_v2(s.data(), 96, 48, s.stride(), d.data(), 48);
    expectWithin(cvResize(src, 48, 24, cv::INTER_AREA), payload(d), 0, 1, "halve");
    Plane q(24, 12, kPacked, 1);
    nrkScaleDownBy4u8_v2(s.data(), 96, 48, s.stride(), q.data(), 24);
    expectWithin(cvResize(src, 24, 12, cv::INTER_AREA), payload(q), 0, 1, "quarter");
    Plane b(32, 16, kPacked, 1);
    nrkScaleDownu8_v2(s.data(), 96, 48, s.stride(), b.data(), 32, 16, 32);
    expectWithin(cvResize(src, 32, 16, cv::INTER_AREA), payload(b), 0, 1, "box 3x3");
    // 3 to 2 on whole blocks: OpenCV's bilinear weights there are 9, 3, 3, 1.
    Plane t(64, 32, kPacked, 1);
    nrkScaleDown3To2u8(s.data(), 96, 48, s.stride(), t.data(), 64);
    expectWithin(cvResize(src, 64, 32, cv::INTER_LINEAR), payload(t), 0, 1, "3 to 2");
}

TEST(ScalePeer, FixedPointBilinearAgainstOpenCV)
{
    const Rows src = randomRows(100, 76, 14);
    const Plane s = planeOf(src);
    Plane half(50, 38, kPacked, 1), other(67, 50, kPacked, 1);
    nrkScaleDownBLu8(s.data(), 100, 76, s.stride(), half.data(), 50, 38, 50);
    expectWithin(cvResize(src, 50, 38, cv::INTER_LINEAR), payload(half), 0, 0, "halving");
    nrkScaleDownBLu8(s.data(), 100, 76, s.stride(), other.data(), 67, 50, 67);
    expectWithin(cvResize(src, 67, 50, cv::INTER_LINEAR), payload(other), -1, 1, "2/3");
}

#endif

} // namespace
