// Gaussian, box and median filters: C against NEON on awkward geometries
// for every member and border rule, the NEON finishers against the scalar
// ones over every reachable sum, hand-computed fixtures of each rounding and
// border rule with known values, invariants on constant images, the
// pixels each rule leaves alone, the float box's ordering and scratch
// failure, the M x N median and the local normalisation, and
// OpenCV as a peer where it computes the same thing.
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakSmooth.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "tamsa/norlakSmoothLanesV.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

// The member the current binding selects (slot 0 under C, 1 under NEON).
template <class M>
M selected(M (&slots)[NRK_IMPL_MAX], uint32_t index)
{
    return slots[nrkImplTable[index]];
}
#define MEMBER(name) selected(nrkFuncTable.nrk##name##_, NRK_API_##name)
#define INTERNAL(name) nrkInternalFuncTable.nrk##name##_[nrkInternalImplTable[NRK_INTERNAL_API_##name]]

constexpr nrkBorderType kUndefined = NORLAK_BORDER_UNDEFINED, kConstant = NORLAK_BORDER_CONSTANT,
                        kReplicate = NORLAK_BORDER_REPLICATE, kReflect = NORLAK_BORDER_REFLECT,
                        kReflect101 = NORLAK_BORDER_REFLECT_V2, kZeroPadding = NORLAK_BORDER_ZERO_PADDING;

// An 8-bit image as rows of values, and the filter output beside it.
struct Image {
    uint32_t w, h;
    Bytes px;
    uint8_t& at(uint32_t x, uint32_t y) { return px[size_t{y} * w + x]; }
    uint8_t at(uint32_t x, uint32_t y) const { return px[size_t{y} * w + x]; }
};

Image filled(uint32_t w, uint32_t h, uint8_t v) { return {w, h, Bytes(size_t{w} * h, v)}; }

Image randomImage(uint32_t w, uint32_t h, uint32_t seed, int levels = 256)
{
    Image img = filled(w, h, 0);
    std::mt19937 random(seed);
    for (uint8_t& p : img.px) p = static_cast<uint8_t>(random() % levels * (256 / levels));
    return img;
}

using U8Filter = std::function<void(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)>;

// Runs a filter on img (padded source rows) into a destination that starts
// as `before` everywhere; checks the guards and returns the w x h result.
Image run(const U8Filter& f, const Image& img, uint8_t before = 0xEE)
{
    std::vector<Bytes> rows;
    for (uint32_t y = 0; y < img.h; ++y) rows.emplace_back(img.px.begin() + size_t{y} * img.w, img.px.begin() + size_t{y + 1} * img.w);
    const Plane src = planeOf(rows, kPadded);
    Plane dst(img.w, img.h, kMisaligned, 3);
    for (uint32_t y = 0; y < img.h; ++y) std::memset(dst.row(y), before, img.w);
    f(src.data(), img.w, img.h, src.stride(), dst.data(), dst.stride());
    EXPECT_EQ(dst.guardReport(), "");
    Image out = filled(img.w, img.h, 0);
    for (uint32_t y = 0; y < img.h; ++y) std::memcpy(&out.px[size_t{y} * img.w], dst.row(y), img.w);
    return out;
}

// ---- The u8 members as one table ------------------------------------------------

struct U8Case {
    std::string name;
    U8Filter f;
};

// A case calling fn(src, w, h, srcStride, dst, dstStride, extra...).
#define U8_CASE(label, fn, ...) \
    add(label, [=](auto s, auto w, auto h, auto ss, auto d, auto ds) { fn(s, w, h, ss, d, ds __VA_OPT__(, ) __VA_ARGS__); })

std::vector<U8Case> u8Members()
{
    std::vector<U8Case> cases;
    auto add = [&](std::string name, U8Filter f) { cases.push_back({std::move(name), std::move(f)}); };
    for (int flag : {0, 1}) {
        const std::string b = " blurBorder " + std::to_string(flag);
        U8_CASE("Gaussian3x3 v2" + b, MEMBER(FilterGaussian3x3u8_v2), flag);
        U8_CASE("Gaussian5x5 v2" + b, MEMBER(FilterGaussian5x5u8_v2), flag);
        U8_CASE("Gaussian11x11 v2" + b, MEMBER(FilterGaussian11x11u8_v2), flag);
    }
    for (int t = 0; t <= 5; ++t) {
        const auto type = static_cast<nrkBorderType>(t);
        const std::string b = " border " + std::to_string(t);
        if (t <= 2) {
            U8_CASE("Gaussian3x3 v3" + b, MEMBER(FilterGaussian3x3u8_v3), type, 77);
            U8_CASE("Box3x3 v2" + b, MEMBER(BoxFilter3x3u8_v2), type, 77);
            U8_CASE("Median3x3 v3" + b, MEMBER(FilterMedian3x3u8_v3), type, 77);
        }
        U8_CASE("Gaussian3x3 v4" + b, MEMBER(FilterGaussian3x3u8_v4), type, 201);
        U8_CASE("Gaussian3x3 v4 eh" + b, INTERNAL(FilterGaussian3x3u8_v4_eh), type, 201);
        U8_CASE("Gaussian5x5 v3" + b, MEMBER(FilterGaussian5x5u8_v3), type, 201);
        U8_CASE("Gaussian5x5 v3 eh" + b, INTERNAL(FilterGaussian5x5u8_v3_eh), type, 201);
        if (t <= 4)
            for (bool normalize : {false, true}) {
                const std::string n = normalize ? " normalized" : " sum";
                U8_CASE("Box3x3 v3" + n + b, MEMBER(BoxFilter3x3u8_v3), normalize, type, 9);
                U8_CASE("Box5x5 v2" + n + b, MEMBER(BoxFilter5x5u8_v2), normalize, type, 9);
            }
    }
    U8_CASE("Box3x3", MEMBER(BoxFilter3x3u8));
    U8_CASE("Box5x5", MEMBER(BoxFilter5x5u8));
    U8_CASE("Box11x11", MEMBER(BoxFilter11x11u8));
    U8_CASE("Median3x3 v2", MEMBER(FilterMedian3x3u8_v2));
    return cases;
}

// Geometries of the comparisons: the awkward set, and rows wider than one
// column chunk of the walk (1024 outputs) so that chunk edges are crossed.
std::vector<Geometry> smoothGeometries()
{
    std::vector<Geometry> list = awkwardGeometries();
    list.push_back({1041, 12, kPadded});
    list.push_back({2070, 6, kMisaligned});
    return list;
}

} // namespace

// ---- C against NEON ------------------------------------------------------------

// The comparisons mean something only if NEON members are installed.
TEST(SmoothBinding, NeonModeSelectsTheNeonMembers)
{
    bind(Binding::Neon);
    EXPECT_EQ(nrkImplTable[NRK_API_FilterGaussian5x5u8_v2], NRK_IMPL_Tamsa);
    EXPECT_EQ(nrkImplTable[NRK_API_BoxFilterNxNf32], NRK_IMPL_Tamsa);
    EXPECT_EQ(nrkInternalImplTable[NRK_INTERNAL_API_FilterGaussian5x5u8_v3_eh], NRK_IMPL_Tamsa);
    EXPECT_NE(nrkFuncTable.nrkFilterMedian3x3u8_v3_[NRK_IMPL_Tamsa], nrkFuncTable.nrkFilterMedian3x3u8_v3_[NRK_IMPL_C]);
    bind(Binding::C);
}

TEST(SmoothCompare, EightBitMembersGiveTheSameBytesUnderBothBindings)
{
    const std::vector<U8Case> cases = u8Members();
    for (const Geometry& g : smoothGeometries()) {
        const Plane src(g.width, g.height, g.layout, g.width * 131 + g.height, Plane::kSource);
        for (const U8Case& c : cases)
            expectSameUnderBothBindings(c.name + " " + g.name(), {{g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            c.f(src.data(), g.width, g.height, src.stride(), out[0].data(),
                                                out[0].stride());
                                        });
    }
}

// Rows at the edges of the NEON whole-row kernels: no whole step of 16
// outputs (16, 17 wide), exactly one (18, 20), one and a last partial one
// (19, 21, 34), two whole ones (33, 35, 36), and a few rows more.
TEST(SmoothCompare, RowsAtTheEdgesOfTheSixteenOutputStepsGiveTheSameBytes)
{
    const std::vector<U8Case> cases = u8Members();
    for (uint32_t w : {16u, 17u, 18u, 19u, 20u, 21u, 33u, 34u, 35u, 36u})
        for (uint32_t h : {2u, 7u}) {
            const Geometry g{w, h, w % 2 ? kMisaligned : kPadded};
            const Plane src(w, h, g.layout, w * 17 + h, Plane::kSource);
            for (const U8Case& c : cases)
                expectSameUnderBothBindings(c.name + " " + g.name(), {{w, h, g.layout}}, [&](std::vector<Plane>& out) {
                    c.f(src.data(), w, h, src.stride(), out[0].data(), out[0].stride());
                });
        }
}

// The NEON whole-row kernels take three or four rows a step (radius 2 or
// 1) and the rows left over one at a time, and form the border columns of
// mapped and constant rules from lookups of the first and last 16 columns.
// Widths: the narrowest such rows (16 + 2R), where the first and last
// steps stop overlapping (32), just past it (33, 34), rows whose last step
// starts on the 16-output grid (48, 64) or just off it; heights whose rows
// between the border rows make no whole group, one, and one with every
// possible number left over.
TEST(SmoothCompare, RowsTakenSeveralAtATimeAndTheirBorderColumnsGiveTheSameBytes)
{
    const std::vector<U8Case> cases = u8Members();
    for (uint32_t w : {18u, 19u, 20u, 21u, 25u, 31u, 32u, 33u, 34u, 35u, 40u, 47u, 48u, 49u, 64u, 65u})
        for (uint32_t h = 3; h <= 10; ++h) {
            const Geometry g{w, h, (w + h) % 2 ? kMisaligned : kPadded};
            const Plane src(w, h, g.layout, w * 31 + h, Plane::kSource);
            for (const U8Case& c : cases)
                expectSameUnderBothBindings(c.name + " " + g.name(), {{w, h, g.layout}}, [&](std::vector<Plane>& out) {
                    c.f(src.data(), w, h, src.stride(), out[0].data(), out[0].stride());
                });
        }
}

namespace {

// Layouts of 16- and 32-bit planes: whole elements of padding, rows at
// element boundaries (the filters take a stride as whole elements).
Layout elementLayout(const Layout& bytes, uint32_t size)
{
    if (bytes.pad == 0) return bytes;
    return {size * (bytes.pad / size + 1), bytes.misalign ? size : 0, bytes.misalign ? "element-misaligned" : "padded"};
}

} // namespace

// Random 16- and 32-bit pixels, full-scale ones included.
TEST(SmoothCompare, SignedGaussiansGiveTheSameBytesUnderBothBindings)
{
    for (const Geometry& g : smoothGeometries()) {
        const Layout l16 = elementLayout(g.layout, 2), l32 = elementLayout(g.layout, 4);
        const Plane s16(2 * g.width, g.height, l16, g.width + 7 * g.height, Plane::kSource);
        const Plane s32(4 * g.width, g.height, l32, g.width + 9 * g.height, Plane::kSource);
        auto i16 = [](const Plane& p) { return reinterpret_cast<const int16_t*>(p.data()); };
        auto i32 = [](const Plane& p) { return reinterpret_cast<const int32_t*>(p.data()); };
        const PlaneShape o16{2 * g.width, g.height, l16}, o32{4 * g.width, g.height, l32};
        for (int flag : {0, 1}) {
            expectSameUnderBothBindings("Gaussian5x5s16 v2 " + g.name(), {o16}, [&](std::vector<Plane>& out) {
                MEMBER(FilterGaussian5x5s16_v2)(i16(s16), g.width, g.height, s16.stride(),
                                                reinterpret_cast<int16_t*>(out[0].data()), out[0].stride(), flag);
            });
            expectSameUnderBothBindings("Gaussian5x5s32 v2 " + g.name(), {o32}, [&](std::vector<Plane>& out) {
                MEMBER(FilterGaussian5x5s32_v2)(i32(s32), g.width, g.height, s32.stride(),
                                                reinterpret_cast<int32_t*>(out[0].data()), out[0].stride(), flag);
            });
        }
        for (int t = 0; t <= 5; ++t) {
            const auto type = static_cast<nrkBorderType>(t);
            const std::string name = " border " + std::to_string(t) + " " + g.name();
            const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
            expectSameUnderBothBindings("Gaussian5x5s16 v3" + name, {o16}, [&](std::vector<Plane>& out) {
                MEMBER(FilterGaussian5x5s16_v3)(i16(s16), w, h, static_cast<int>(s16.stride()),
                                                reinterpret_cast<int16_t*>(out[0].data()),
                                                static_cast<int>(out[0].stride()), type, 200);
            });
            expectSameUnderBothBindings("Gaussian5x5s32 v3" + name, {o32}, [&](std::vector<Plane>& out) {
                MEMBER(FilterGaussian5x5s32_v3)(i32(s32), w, h, static_cast<int>(s32.stride()),
                                                reinterpret_cast<int32_t*>(out[0].data()),
                                                static_cast<int>(out[0].stride()), type, 200);
            });
        }
    }
}

namespace {

// A float plane of w x h values in [-100, 100) on a guarded plane.
Plane floatPlane(uint32_t w, uint32_t h, Layout layout, uint32_t seed, Plane::Kind kind)
{
    Plane p(4 * size_t{w}, h, layout, seed, kind);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float v = value(random);
            std::memcpy(p.row(y) + 4 * size_t{x}, &v, 4);
        }
    return p;
}

// A float plane whose values span 2^-40 .. 2^40 in magnitude: the double
// sums round, so the two forms agree only if they take the same steps.
Plane wideFloatPlane(uint32_t w, uint32_t h, Layout layout, uint32_t seed, Plane::Kind kind)
{
    Plane p(4 * size_t{w}, h, layout, seed, kind);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float v = std::ldexp(value(random), exponent(random));
            std::memcpy(p.row(y) + 4 * size_t{x}, &v, 4);
        }
    return p;
}

} // namespace

// Every window size runs the same double steps in both forms, on values
// whose sums are exact and on values whose sums round; larger than the
// image, a window takes the taps inside. N = 1 is the corner score's.
TEST(SmoothCompare, FloatBoxGivesTheSameBitsUnderBothBindings)
{
    for (const Geometry& g : smoothGeometries()) {
        const Layout l32 = elementLayout(g.layout, 4);
        const Plane plain = floatPlane(g.width, g.height, l32, g.width * 3 + g.height, Plane::kSource);
        const Plane wide = wideFloatPlane(g.width, g.height, l32, g.width * 5 + g.height, Plane::kSource);
        for (const Plane* src : {&plain, &wide})
            for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u, 16u})
                expectSameUnderBothBindings(
                    "BoxNxNf32 N " + std::to_string(n) + (src == &wide ? " wide " : " ") + g.name(),
                    {{4 * g.width, g.height, l32}}, [&](std::vector<Plane>& out) {
                        MEMBER(BoxFilterNxNf32)(reinterpret_cast<const float*>(src->data()), g.width, g.height,
                                                src->stride(), n, reinterpret_cast<float*>(out[0].data()),
                                                out[0].stride());
                    });
    }
}

// ---- NEON finishers against the scalar ones, every reachable sum --------------

namespace {

template <class Fin>
void expectFinish16Exact(uint32_t maxSum)
{
    for (uint32_t s0 = 0; s0 <= maxSum; s0 += 8) {
        uint16_t sums[8];
        for (uint32_t i = 0; i < 8; ++i) sums[i] = static_cast<uint16_t>(std::min(s0 + i, maxSum));
        uint8_t lanes[8];
        vst1_u8(lanes, nrk::smooth::neon::Finish16<Fin>::apply(vld1q_u16(sums)));
        for (uint32_t i = 0; i < 8; ++i) ASSERT_EQ(lanes[i], Fin::apply(sums[i])) << "sum " << sums[i];
    }
}

template <class Fin, class P>
void expectFinish32Exact(const std::vector<int64_t>& sums)
{
    for (int64_t s : sums) {
        const uint32_t bits = static_cast<uint32_t>(s);
        const uint32_t four[4] = {bits, bits, bits, bits};
        P lanes[4];
        vst1_s16(lanes, nrk::smooth::neon::Finish32<Fin>::apply(vld1q_u32(four)));
        ASSERT_EQ(lanes[0], Fin::apply(bits)) << "sum " << s;
    }
}

// The 64-bit sums of the 32-bit filter, each in every lane position.
template <class Fin>
void expectFinish64Exact(const std::vector<int64_t>& sums)
{
    for (int64_t s : sums)
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t four[4] = {0, 0, 0, 0};
            four[lane] = static_cast<uint64_t>(s);
            int32_t out[4];
            vst1q_s32(out, nrk::smooth::neon::Finish64<Fin>::apply(vld1q_u64(four), vld1q_u64(four + 2)));
            ASSERT_EQ(out[lane], Fin::apply(static_cast<uint64_t>(s))) << "sum " << s;
        }
}

} // namespace

TEST(SmoothFinish, VectorFinishersEqualTheScalarFormulasForEverySum)
{
    using namespace nrk::smooth;
    expectFinish16Exact<Shr<4>>(4080);
    expectFinish16Exact<HalfUp<4>>(4080);
    expectFinish16Exact<HalfEven<4>>(4080);
    expectFinish16Exact<Shr<8>>(65280);
    expectFinish16Exact<HalfUp<8>>(65280);
    expectFinish16Exact<HalfEven<8>>(65280);
    expectFinish16Exact<MulShift<7282, 16>>(9 * 255);
    expectFinish16Exact<MulShift<58254, 19>>(9 * 255);
    expectFinish16Exact<Saturate>(25 * 255);
    expectFinish16Exact<MulShift<2621, 16>>(25 * 255);
    expectFinish16Exact<MulShift<41943, 20>>(25 * 255);
    expectFinish16Exact<MulShift<542, 16>>(121 * 255);
    expectFinish16Exact<Nearest121>(121 * 255);

    // Signed sums near zero, at ties, and near the ends of the 32-bit range
    // (where the rounding shift must not wrap).
    std::vector<int64_t> sums{INT32_MIN, INT32_MIN + 128, INT32_MAX, INT32_MAX - 127, INT32_MAX - 128};
    for (int64_t s = -1200; s <= 1200; ++s) sums.push_back(s);
    expectFinish32Exact<FloorShr8<int16_t>, int16_t>({-1, -255, -256, -257, 255 * 256, -32768 * 256});
    expectFinish32Exact<HalfEvenShr8<int16_t>, int16_t>(sums);
    // The 32-bit filter's sums reach 256 x the pixel range.
    std::vector<int64_t> wide = sums;
    for (int64_t edge : {int64_t{INT32_MIN} * 256, int64_t{INT32_MAX} * 256})
        for (int64_t d = -600; d <= 600; ++d)
            if (edge + d >= int64_t{INT32_MIN} * 256 && edge + d <= int64_t{INT32_MAX} * 256) wide.push_back(edge + d);
    for (int64_t s : {int64_t{1} << 31, (int64_t{1} << 31) + 128, (int64_t{1} << 31) + 384, -(int64_t{1} << 33) - 128})
        wide.push_back(s);
    expectFinish64Exact<FloorShr8<int32_t>>(wide);
    expectFinish64Exact<HalfEvenShr8<int32_t>>(wide);
}

// The box means against exact division: 7282, 58254 and 41943 are the
// nearest integer for every sum; 2621 and 542 miss in places, as documented.
TEST(SmoothFinish, BoxMultipliersRoundToNearestExceptTheTwoCoarseOnes)
{
    using namespace nrk::smooth;
    auto nearest = [](uint32_t s, uint32_t d) { return (2 * s + d) / (2 * d); };
    for (uint32_t s = 0; s <= 9 * 255; ++s) {
        ASSERT_EQ((MulShift<7282, 16>::apply(s)), nearest(s, 9)) << s;
        ASSERT_EQ((MulShift<58254, 19>::apply(s)), nearest(s, 9)) << s;
    }
    for (uint32_t s = 0; s <= 25 * 255; ++s) ASSERT_EQ((MulShift<41943, 20>::apply(s)), nearest(s, 25)) << s;
    for (uint32_t s = 0; s <= 121 * 255; ++s) ASSERT_EQ(Nearest121::apply(s), nearest(s, 121)) << s;
    EXPECT_EQ((MulShift<2621, 16>::apply(2988)), 119); // 2988 / 25 = 119.52
    EXPECT_EQ((MulShift<542, 16>::apply(786)), 7);     // 786 / 121 = 6.496
}

// ---- Box filters: known values and rules -- ---------------------------------------

TEST(SmoothBox, ConstantImageOf255GivesDarkerBorderMeans)
{
    forEachBinding([](Binding) {
        const Image white = filled(16, 13, 255);
        const Image b3 = run([](auto... a) { nrkBoxFilter3x3u8(a...); }, white);
        EXPECT_EQ(b3.at(0, 0), 113);   // 1020 / 9
        EXPECT_EQ(b3.at(15, 12), 113);
        EXPECT_EQ(b3.at(7, 0), 170);   // 1530 / 9
        EXPECT_EQ(b3.at(0, 6), 170);
        EXPECT_EQ(b3.at(7, 6), 255);
        EXPECT_EQ(run([](auto... a) { nrkBoxFilter5x5u8(a...); }, white).at(0, 0), 92);   // 2295 / 25
        EXPECT_EQ(run([](auto... a) { nrkBoxFilter11x11u8(a...); }, white).at(15, 0), 76); // 9180 / 121

        // Constant 255 outside an image of zeros; replicate keeps a constant.
        auto v2 = [](nrkBorderType t, uint8_t v) {
            return [t, v](auto s, auto w, auto h, auto ss, auto d, auto ds) {
                EXPECT_EQ(nrkBoxFilter3x3u8_v2(s, w, h, ss, d, ds, t, v), NORLAK_SUCCESS);
            };
        };
        const Image framed = run(v2(kConstant, 255), filled(9, 7, 0));
        EXPECT_EQ(framed.at(0, 0), 142); // 1275 / 9
        EXPECT_EQ(framed.at(4, 6), 85);  // 765 / 9
        EXPECT_EQ(framed.at(4, 3), 0);
        EXPECT_EQ(run(v2(kReplicate, 0), filled(9, 7, 37)).px, filled(9, 7, 37).px);
    });
}

TEST(SmoothBox, UnnormalisedSumsSaturateAndBorderRulesWeighTheCorner)
{
    forEachBinding([](Binding) {
        auto v3 = [](bool normalize, nrkBorderType t) {
            return [=](auto s, auto w, auto h, auto ss, auto d, auto ds) {
                EXPECT_EQ(nrkBoxFilter3x3u8_v3(s, w, h, ss, d, ds, normalize, t, 0), NORLAK_SUCCESS);
            };
        };
        EXPECT_EQ(run(v3(false, kReplicate), filled(6, 5, 30)).px, filled(6, 5, 255).px); // 270 saturates
        EXPECT_EQ(run(v3(true, kReplicate), filled(6, 5, 30)).px, filled(6, 5, 30).px);

        // One non-zero pixel p(0,0) = 90 in the corner.
        Image corner = filled(6, 5, 0);
        corner.at(0, 0) = 90;
        EXPECT_EQ(run(v3(true, kReplicate), corner).at(0, 0), 40);   // 4 * 90 = 360
        EXPECT_EQ(run(v3(false, kReplicate), corner).at(0, 0), 255);
        EXPECT_EQ(run(v3(true, kReflect), corner).at(0, 0), 40);
        EXPECT_EQ(run(v3(true, kReflect101), corner).at(0, 0), 10);  // 90
        EXPECT_EQ(run(v3(false, kReflect101), corner).at(0, 0), 90);

        // The 5x5 mean of a window summing to 2988: 119, not the nearest 120.
        Image window = filled(9, 9, 0);
        for (uint32_t y = 2; y <= 6; ++y)
            for (uint32_t x = 2; x <= 6; ++x) window.at(x, y) = 120;
        window.at(4, 4) = 108; // 24 * 120 + 108 = 2988
        EXPECT_EQ(run([](auto... a) { nrkBoxFilter5x5u8(a...); }, window).at(4, 4), 119);
    });
}

TEST(SmoothBox, ElevenByElevenMeanMissesTheNearestWhereTheOrphanDoesNot)
{
    // A window summing to 786 around (7, 7): 786 / 121 = 6.496.
    Image img = filled(15, 15, 0);
    for (uint32_t y = 2; y <= 12; ++y)
        for (uint32_t x = 2; x <= 12; ++x) img.at(x, y) = 6;
    img.at(7, 7) = 66; // 120 * 6 + 66
    forEachBinding([&](Binding) {
        EXPECT_EQ(run([](auto... a) { nrkBoxFilter11x11u8(a...); }, img).at(7, 7), 7);
    });
    EXPECT_EQ(run(nrkBoxFilter11x11u8V2, img).at(7, 7), 6);
    // The orphan writes nothing at all for 5 rows or columns.
    const Image untouched = run(nrkBoxFilter11x11u8V2, filled(5, 12, 9), 0xEE);
    EXPECT_EQ(untouched.px, filled(5, 12, 0xEE).px);
}

// Near the left and right edges of rows 11 to 15 wide, every output follows
// the window rule whatever the bytes after each source row hold.
TEST(SmoothBox, ElevenByElevenNarrowRowsFollowTheWindowRule)
{
    forEachBinding([](Binding) {
        for (uint32_t w = 11; w <= 15; ++w) {
            const Image img = randomImage(w, 13, w);
            const Image out = run([](auto... a) { nrkBoxFilter11x11u8(a...); }, img);
            for (uint32_t y = 0; y < img.h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    uint32_t s = 0;
                    for (int j = -5; j <= 5; ++j)
                        for (int i = -5; i <= 5; ++i) {
                            const int u = static_cast<int>(x) + i, v = static_cast<int>(y) + j;
                            if (u >= 0 && u < static_cast<int>(w) && v >= 0 && v < static_cast<int>(img.h))
                                s += img.at(u, v);
                        }
                    ASSERT_EQ(out.at(x, y), (s * 542 + 32768) >> 16) << "w " << w << " at " << x << "," << y;
                }
        }
    });
}

// UNDEFINED of the later versions computes the interior only.
TEST(SmoothBox, UndefinedBorderLeavesTheFrameAsItWas)
{
    forEachBinding([](Binding) {
        for (uint32_t w : {5u, 8u, 9u, 17u}) {
            const Image img = randomImage(w, 7, w);
            const Image b3 = run([](auto s, auto w_, auto h, auto ss, auto d, auto ds) {
                nrkBoxFilter3x3u8_v3(s, w_, h, ss, d, ds, true, kUndefined, 0);
            }, img);
            const Image b5 = run([](auto s, auto w_, auto h, auto ss, auto d, auto ds) {
                nrkBoxFilter5x5u8_v2(s, w_, h, ss, d, ds, true, kUndefined, 0);
            }, img);
            for (uint32_t y = 0; y < img.h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const bool frame3 = x < 1 || y < 1 || x + 1 >= w || y + 1 >= img.h;
                    const bool frame5 = x < 2 || y < 2 || x + 2 >= w || y + 2 >= img.h;
                    EXPECT_EQ(b3.at(x, y) == 0xEE, frame3) << w << ": " << x << "," << y;
                    EXPECT_EQ(b5.at(x, y) == 0xEE, frame5) << w << ": " << x << "," << y;
                }
        }
    });
}

// Images one pixel wide or high (the version-2 entry lets them through):
// the window is clamped into the image, every pixel is written.
TEST(SmoothBox, SingleRowsAndColumnsClampTheWindow)
{
    forEachBinding([](Binding) {
        const Image row{5, 1, {9, 0, 90, 0, 255}};
        auto v2 = [](nrkBorderType t) {
            return [t](auto s, auto w, auto h, auto ss, auto d, auto ds) {
                EXPECT_EQ(nrkBoxFilter3x3u8_v2(s, w, h, ss, d, ds, t, 3), NORLAK_SUCCESS);
            };
        };
        // Replicate: three equal rows, so a 3-tap mean; the ends repeat.
        EXPECT_EQ(run(v2(kReplicate), row).px, (Bytes{6, 33, 30, 115, 170}));
        // Zero outside: the one row of three, over 9.
        EXPECT_EQ(run(v2(kUndefined), row).px, (Bytes{1, 11, 10, 38, 28}));
        // Constant 3: six outside taps of 3 (seven at the ends).
        EXPECT_EQ(run(v2(kConstant), row).px, (Bytes{3, 13, 12, 40, 31}));
        const Image column{1, 3, {10, 20, 30}};
        EXPECT_EQ(run(v2(kReplicate), column).px, (Bytes{13, 20, 27}));
    });
}

// ---- Float box ------------------------------------------------------------------

namespace {

std::vector<float> boxFloat(uint32_t w, uint32_t h, uint32_t n, const std::vector<float>& src, bool inPlace = false)
{
    std::vector<float> out = inPlace ? src : std::vector<float>(size_t{w} * h, -7.0f);
    nrkBoxFilterNxNf32(inPlace ? out.data() : src.data(), w, h, 0, n, out.data(), 0);
    return out;
}

} // namespace

// The corner score calls the NEON member directly with N = 1 (its entry
// refuses it): every output is its own input, on rows of every short width.
TEST(SmoothBoxFloat, OneTapWindowCopiesShortRows)
{
    forEachBinding([](Binding binding) {
        const auto member = nrkFuncTable.nrkBoxFilterNxNf32_[binding == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa];
        for (uint32_t w = 1; w <= 9; ++w) {
            const uint32_t h = 3;
            std::vector<float> src(size_t{w} * h), out(src.size(), -7.0f);
            for (size_t i = 0; i < src.size(); ++i) src[i] = float(i * 3 + 1);
            member(src.data(), w, h, w * 4, 1, out.data(), w * 4);
            EXPECT_EQ(out, src) << nameOf(binding) << " width " << w;
        }
    });
}

TEST(SmoothBoxFloat, EvenWindowsReachFurtherLeftAndUpAndDropOutsideTaps)
{
    forEachBinding([](Binding) {
        const uint32_t w = 7, h = 6;
        const std::vector<float> ones(w * h, 1.0f);
        const std::vector<float> out = boxFloat(w, h, 4, ones);
        EXPECT_EQ(out[0], 0.25f);                 // 2 x 2 taps inside, / 16
        EXPECT_EQ(out[w * h - 1], 0.5625f);       // 3 x 3 taps inside
        EXPECT_EQ(out[3 * w + 3], 1.0f);
        // A window larger than the image: every tap inside counts.
        const std::vector<float> wide = boxFloat(5, 5, 9, std::vector<float>(25, 1.0f));
        EXPECT_EQ(wide[0], static_cast<float>(25.0 / 81.0));
        // In place (src == dst, equal strides) equals out of place.
        std::vector<float> ramp(w * h);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i % 11) - 3.5f;
        EXPECT_EQ(boxFloat(w, h, 5, ramp, true), boxFloat(w, h, 5, ramp));
    });
}

// One value of 2^26 in every row (column 0) or in every column (row 0) of
// ones: a float running sum would lose the ones beside it (2^26 + 1 rounds
// to 2^26) and, once the large value leaves, give 0 or negative means for
// windows of ones. Values hand-computed from the window contents; guard
// bytes around both planes.
TEST(SmoothBoxFloat, LargeValueLeavesTheSmallOnesBesideItIntact)
{
    const uint32_t w = 32, h = 8;
    const double big = 67108864.0; // 2^26
    auto mean = [](double sum, uint32_t n) { return static_cast<float>(sum / (n * n)); };
    struct Case {
        bool bigColumn;       // 2^26 in column 0 of every row, else in row 0 of every column
        uint32_t n;
        uint32_t x, y;        // the first pixel read; along the row (bigColumn) or the column
        std::vector<float> expected;
    };
    const Case cases[] = {
        // Row 4, columns 6 .. 12: windows of ones.
        {true, 2, 6, 4, std::vector<float>(7, 1.0f)},
        {true, 3, 6, 4, std::vector<float>(7, 1.0f)},
        {true, 5, 6, 4, std::vector<float>(7, 1.0f)},
        // Row 4, columns 0 .. 3: three rows of (2^26 + 1), (2^26 + 2), then ones.
        {true, 3, 0, 4, {mean(3 * (big + 1), 3), mean(3 * (big + 2), 3), 1.0f, 1.0f}},
        // Columns 0 .. 3 of N = 5: 5 rows of (2^26 + 2), (2^26 + 3), (2^26 + 4), then 5 ones.
        {true, 5, 0, 4, {mean(5 * (big + 2), 5), mean(5 * (big + 3), 5), mean(5 * (big + 4), 5), 1.0f}},
        // Column 10, rows 3 .. 7: ones, the last rows missing taps below.
        {false, 2, 10, 3, std::vector<float>(5, 1.0f)},
        {false, 3, 10, 3, {1.0f, 1.0f, 1.0f, 1.0f, mean(6, 3)}},
        {false, 5, 10, 3, {1.0f, 1.0f, 1.0f, mean(20, 5), mean(15, 5)}},
        // Column 10, rows 0 .. 2 of N = 3: 3 x (2^26 + 1), 3 x (2^26 + 2), ones.
        {false, 3, 10, 0, {mean(3 * (big + 1), 3), mean(3 * (big + 2), 3), 1.0f}},
    };
    forEachBinding([&](Binding binding) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(binding)) + (c.bigColumn ? " column" : " row") + " N " +
                         std::to_string(c.n));
            Plane src(4 * w, h, kWholePadded, 1, Plane::kSource), dst(4 * w, h, kWholePadded, 2);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const float v = (c.bigColumn ? x : y) == 0 ? static_cast<float>(big) : 1.0f;
                    std::memcpy(src.row(y) + 4 * size_t{x}, &v, 4);
                }
            nrkBoxFilterNxNf32(reinterpret_cast<const float*>(src.data()), w, h, src.stride(), c.n,
                               reinterpret_cast<float*>(dst.data()), dst.stride());
            for (size_t i = 0; i < c.expected.size(); ++i) {
                const size_t x = c.bigColumn ? c.x + i : c.x, y = c.bigColumn ? c.y : c.y + i;
                float v;
                std::memcpy(&v, dst.row(y) + 4 * x, 4);
                EXPECT_EQ(v, c.expected[i]) << "x " << x << " y " << y;
            }
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
        }
    });
}

// Values k / 1024 with |k| < 2^23 keep every double sum exact: each output
// is the plain window sum (taps outside dropped) divided by N^2 in double,
// rounded to float, for windows smaller and larger than the image.
TEST(SmoothBoxFloat, ExactSumsGiveTheMeanRoundedOnce)
{
    const uint32_t w = 37, h = 23;
    std::mt19937 random(5);
    std::uniform_int_distribution<int32_t> k(-(1 << 23) + 1, (1 << 23) - 1);
    std::vector<float> src(size_t{w} * h);
    for (float& v : src) v = static_cast<float>(k(random)) / 1024.0f;
    forEachBinding([&](Binding binding) {
        for (uint32_t n : {2u, 3u, 4u, 5u, 7u, 16u, 40u}) {
            const std::vector<float> out = boxFloat(w, h, n, src);
            const int64_t a = n / 2, b = n - 1 - a;
            for (int64_t y = 0; y < h; ++y)
                for (int64_t x = 0; x < w; ++x) {
                    double sum = 0;
                    for (int64_t v = std::max<int64_t>(0, y - a); v <= std::min<int64_t>(h - 1, y + b); ++v)
                        for (int64_t u = std::max<int64_t>(0, x - a); u <= std::min<int64_t>(w - 1, x + b); ++u)
                            sum += src[size_t(v) * w + size_t(u)];
                    ASSERT_EQ(out[size_t(y) * w + size_t(x)], static_cast<float>(sum / (double(n) * n)))
                        << nameOf(binding) << " N " << n << " at " << x << ", " << y;
                }
        }
    });
}

namespace {

// The window mean by the documented rule: where the window holds a NaN, or
// both +inf and -inf, the default quiet NaN; else where it holds an
// infinity, that infinity; else the sum of its finite values (exact here)
// over N^2 in double, rounded to float.
float windowMean(const std::vector<float>& src, uint32_t w, uint32_t h, uint32_t n, int64_t x, int64_t y)
{
    const int64_t a = n / 2, b = n - 1 - a;
    double sum = 0;
    bool nan = false, plus = false, minus = false;
    for (int64_t v = std::max<int64_t>(0, y - a); v <= std::min<int64_t>(h - 1, y + b); ++v)
        for (int64_t u = std::max<int64_t>(0, x - a); u <= std::min<int64_t>(w - 1, x + b); ++u) {
            const float t = src[size_t(v) * w + size_t(u)];
            if (std::isnan(t))
                nan = true;
            else if (std::isinf(t))
                (t > 0 ? plus : minus) = true;
            else
                sum += t;
        }
    if (nan || (plus && minus)) return std::numeric_limits<float>::quiet_NaN();
    if (plus || minus) return plus ? INFINITY : -INFINITY;
    return static_cast<float>(sum / (double(n) * n));
}

} // namespace

// One infinity or NaN used to stay in the running sums after it left the
// window, turning outputs far from it into NaN. Each output is now its own
// window's mean: non-finite exactly where its window holds such a value.
// Small integers keep every finite sum exact, so the model is the window
// itself; N = 1 goes to the members (the entry refuses it); in place too.
TEST(SmoothBoxFloat, InfinityOrNaNReachesOnlyTheWindowsHoldingIt)
{
    const float inf = INFINITY, nan = std::nanf("");
    struct Point {
        uint32_t x, y;
        float v;
    };
    struct Case {
        const char* name;
        uint32_t w, h;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"inf at the centre", 13, 9, {{6, 4, inf}}},
        {"-inf at a corner", 13, 9, {{0, 0, -inf}}},
        {"NaN at the last corner", 13, 9, {{12, 8, nan}}},
        {"inf on the left edge", 40, 9, {{0, 4, inf}}},
        {"NaN on the top edge", 40, 9, {{17, 0, nan}}},
        {"-inf on the right edge", 7, 11, {{6, 5, -inf}}},
        {"inf and -inf side by side", 15, 7, {{7, 3, inf}, {8, 3, -inf}}},
        {"inf and -inf apart", 31, 9, {{2, 2, inf}, {25, 6, -inf}}},
        {"inf and NaN", 11, 13, {{3, 3, inf}, {6, 8, nan}}},
        {"two inf in a column", 9, 15, {{4, 2, inf}, {4, 9, inf}}},
        {"one row of 1", 21, 1, {{10, 0, -inf}}},
        {"one column", 1, 17, {{0, 3, nan}, {0, 12, inf}}},
    };
    for (const Case& c : cases) {
        std::vector<float> src(size_t{c.w} * c.h);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x) src[size_t{y} * c.w + x] = float(int((x * 7 + y * 3) % 11) - 5);
        for (const Point& p : c.points) src[size_t{p.y} * c.w + p.x] = p.v;
        forEachBinding([&](Binding binding) {
            const auto member = nrkFuncTable.nrkBoxFilterNxNf32_[binding == Binding::C ? NRK_IMPL_C : NRK_IMPL_Tamsa];
            for (uint32_t n : {1u, 2u, 3u, 4u, 7u, 20u})
                for (bool inPlace : {false, true}) {
                    SCOPED_TRACE(std::string(c.name) + " " + nameOf(binding) + " N " + std::to_string(n) +
                                 (inPlace ? " in place" : ""));
                    const uint32_t w = c.w, h = c.h;
                    Plane in(4 * size_t{w}, h, kWholePadded, 1, Plane::kSource), out(4 * size_t{w}, h, kWholePadded, 2);
                    ASSERT_EQ(in.stride(), out.stride());
                    for (uint32_t y = 0; y < h; ++y) {
                        std::memcpy(in.row(y), &src[size_t{y} * w], 4 * size_t{w});
                        if (inPlace) std::memcpy(out.row(y), &src[size_t{y} * w], 4 * size_t{w});
                    }
                    member(reinterpret_cast<const float*>(inPlace ? out.data() : in.data()), w, h, out.stride(), n,
                           reinterpret_cast<float*>(out.data()), out.stride());
                    size_t nonFinite = 0;
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x) {
                            float v;
                            std::memcpy(&v, out.row(y) + 4 * size_t{x}, 4);
                            const float want = windowMean(src, w, h, n, x, y);
                            nonFinite += !std::isfinite(want);
                            ASSERT_EQ(nrk::bitsOf(v), nrk::bitsOf(want)) << "at " << x << ", " << y << ": " << v;
                        }
                    EXPECT_GT(nonFinite, 0u);
                    EXPECT_TRUE(out.guardsIntact()) << out.guardReport();
                }
        });
    }
}

// Finite images keep the running sums exactly as documented: a model of
// them (per row, then per column: the first window left to right, then the
// entering tap plus or the leaving one minus, their difference when both
// exist) on values across 2^-40 .. 2^40, whose sums round, gives every bit.
TEST(SmoothBoxFloat, FiniteImagesFollowTheDocumentedRunningSums)
{
    const uint32_t w = 29, h = 19;
    std::mt19937 random(9);
    std::vector<float> src(size_t{w} * h);
    for (float& v : src)
        v = std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random),
                       std::uniform_int_distribution<int>(-40, 40)(random));
    auto running = [](size_t n, size_t a, size_t b, auto in, auto put) {
        double s = 0;
        for (size_t i = 0; i <= b && i < n; ++i) s = s + in(i);
        put(0, s);
        for (size_t i = 1; i < n; ++i) {
            const bool enters = i + b <= n - 1, leaves = i >= a + 1;
            if (enters && leaves)
                s = s + (in(i + b) - in(i - a - 1));
            else if (enters)
                s = s + in(i + b);
            else if (leaves)
                s = s - in(i - a - 1);
            put(i, s);
        }
    };
    forEachBinding([&](Binding binding) {
        for (uint32_t n : {2u, 3u, 5u, 7u, 12u}) {
            const size_t a = n / 2, b = n - 1 - a;
            std::vector<double> rows(size_t{w} * h);
            for (size_t y = 0; y < h; ++y)
                running(
                    w, a, b, [&](size_t x) { return double(src[y * w + x]); },
                    [&](size_t x, double s) { rows[y * w + x] = s; });
            std::vector<float> want(size_t{w} * h);
            for (size_t x = 0; x < w; ++x)
                running(
                    h, a, b, [&](size_t y) { return rows[y * w + x]; },
                    [&](size_t y, double s) { want[y * w + x] = static_cast<float>(s / (double(n) * n)); });
            const std::vector<float> out = boxFloat(w, h, n, src);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(nrk::bitsOf(out[i]), nrk::bitsOf(want[i])) << nameOf(binding) << " N " << n << " at " << i;
        }
    });
}

namespace {

void* noScratch(uint32_t, uint32_t) { return nullptr; }

// Scratch requests fail while alive.
class ScratchRefused {
  public:
    ScratchRefused() : saved_(nrkGetScratchBufferAligned_) { nrkGetScratchBufferAligned_ = noScratch; }
    ~ScratchRefused() { nrkGetScratchBufferAligned_ = saved_; }

  private:
    pfnnrkGetScratchBufferAligned saved_;
};

} // namespace

TEST(SmoothBoxFloat, FailedScratchIsLoggedAndWritesNothing)
{
    forEachBinding([](Binding binding) {
        ScratchRefused refused;
        LogCapture log;
        const std::vector<float> out = boxFloat(8, 8, 3, std::vector<float>(64, 1.0f));
        EXPECT_EQ(out, std::vector<float>(64, -7.0f));
        const std::vector<std::string> messages = log.messages(nrk::kTagLib);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "nrkBoxFilterNxNf32: no scratch memory for 512 bytes, nothing written\n") << nameOf(binding);
    });
}

// Scratch requests after the first fail while alive.
class SecondScratchRefused {
  public:
    SecondScratchRefused() : saved_(nrkGetScratchBufferAligned_)
    {
        first_ = saved_;
        nrkGetScratchBufferAligned_ = firstOnly;
    }
    ~SecondScratchRefused() { nrkGetScratchBufferAligned_ = saved_; }

  private:
    static void* firstOnly(uint32_t bytes, uint32_t alignment)
    {
        const pfnnrkGetScratchBufferAligned f = first_;
        first_ = nullptr;
        return f ? f(bytes, alignment) : nullptr;
    }
    static inline pfnnrkGetScratchBufferAligned first_ = nullptr;
    pfnnrkGetScratchBufferAligned saved_;
};

// An image holding an infinity needs a second block (the map of its
// kinds): without it, nothing is written either.
TEST(SmoothBoxFloat, FailedKindMapIsLoggedAndWritesNothing)
{
    forEachBinding([](Binding binding) {
        std::vector<float> src(64, 1.0f);
        src[20] = INFINITY;
        SecondScratchRefused refused;
        LogCapture log;
        EXPECT_EQ(boxFloat(8, 8, 3, src), std::vector<float>(64, -7.0f));
        const std::vector<std::string> messages = log.messages(nrk::kTagLib);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "nrkBoxFilterNxNf32: no scratch memory for 64 bytes, nothing written\n") << nameOf(binding);
    });
}

// ---- Gaussian filters: roundings and border rules ----------------------------------

namespace {

// An image of zeros with the given pixels set.
Image sparse(uint32_t w, uint32_t h, std::initializer_list<std::tuple<uint32_t, uint32_t, uint8_t>> pixels)
{
    Image img = filled(w, h, 0);
    for (auto [x, y, v] : pixels) img.at(x, y) = v;
    return img;
}

// Entries with a border type as filters of an image (success expected).
template <class Entry>
U8Filter bordered(Entry entry, nrkBorderType t, uint8_t value)
{
    return [=](auto s, auto w, auto h, auto ss, auto d, auto ds) {
        EXPECT_EQ(entry(s, w, h, ss, d, ds, t, value), NORLAK_SUCCESS);
    };
}
U8Filter v4(nrkBorderType t, uint8_t value = 0) { return bordered(nrkFilterGaussian3x3u8_v4, t, value); }
U8Filter v4eh(nrkBorderType t, uint8_t value = 0) { return bordered(nrkFilterGaussian3x3u8_v4_eh, t, value); }
U8Filter g5v3(nrkBorderType t, uint8_t value = 0) { return bordered(nrkFilterGaussian5x5u8_v3, t, value); }
U8Filter g5v3eh(nrkBorderType t, uint8_t value = 0) { return bordered(nrkFilterGaussian5x5u8_v3_eh, t, value); }
U8Filter g3v3(nrkBorderType t, uint8_t value = 0) { return bordered(nrkFilterGaussian3x3u8_v3, t, value); }

// First versions with a blurBorder flag.
template <class Entry>
U8Filter flagged(Entry entry, int flag)
{
    return [=](auto s, auto w, auto h, auto ss, auto d, auto ds) { entry(s, w, h, ss, d, ds, flag); };
}
U8Filter g3v2(int flag) { return flagged(nrkFilterGaussian3x3u8_v2, flag); }
U8Filter g5v2(int flag) { return flagged(nrkFilterGaussian5x5u8_v2, flag); }
U8Filter g11v2(int flag) { return flagged(nrkFilterGaussian11x11u8_v2, flag); }

} // namespace

// A single pixel v at a tap of weight k makes S = k * v at the centre.
TEST(SmoothGaussian, TiesRoundHalfUpOrToEvenAsTheVersionSays)
{
    forEachBinding([](Binding) {
        // 5x5 at (4, 4): corner tap weight 1, edge-adjacent weight 4.
        const Image s128 = sparse(9, 9, {{2, 2, 128}}), s384 = sparse(9, 9, {{3, 2, 96}});
        EXPECT_EQ(run(g5v3(kReplicate), s128).at(4, 4), 1);
        EXPECT_EQ(run(g5v3eh(kReplicate), s128).at(4, 4), 0);
        EXPECT_EQ(run(g5v3(kReplicate), s384).at(4, 4), 2);
        EXPECT_EQ(run(g5v3eh(kReplicate), s384).at(4, 4), 2);
        EXPECT_EQ(run(g5v2(0), sparse(9, 9, {{2, 2, 255}})).at(4, 4), 0);
        EXPECT_EQ(run(g5v2(0), sparse(9, 9, {{3, 2, 64}})).at(4, 4), 1);
        // 3x3 at (3, 3): centre weight 4.
        const Image s8 = sparse(7, 7, {{3, 3, 2}}), s24 = sparse(7, 7, {{3, 3, 6}});
        EXPECT_EQ(run(v4(kReplicate), s8).at(3, 3), 1);
        EXPECT_EQ(run(v4eh(kReplicate), s8).at(3, 3), 0);
        EXPECT_EQ(run(v4(kReplicate), s24).at(3, 3), 2);
        EXPECT_EQ(run(v4eh(kReplicate), s24).at(3, 3), 2);
        // Truncating versions: 15 / 16 is 0.
        EXPECT_EQ(run(g3v2(0), sparse(7, 7, {{2, 2, 15}})).at(3, 3), 0);
    });
}

TEST(SmoothGaussian, ThreeByThreeBorderRulesGiveTheirCornerFormulas)
{
    forEachBinding([](Binding) {
        // Constant 255 around zeros: 7 * 255 >> 4 at corners, 4 * 255 >> 4 on edges.
        const Image c = run(g3v3(kConstant, 255), filled(8, 6, 0));
        EXPECT_EQ(c.at(0, 0), 111);
        EXPECT_EQ(c.at(7, 5), 111);
        EXPECT_EQ(c.at(3, 0), 63);
        EXPECT_EQ(c.at(0, 3), 63);
        EXPECT_EQ(c.at(3, 3), 0);

        const Image img = randomImage(11, 9, 5);
        // Replicate and reflect are one rule for a 3x3 window.
        EXPECT_EQ(run(v4(kReplicate), img).px, run(v4(kReflect), img).px);
        // Renormalised corner / 9 and edge / 12, truncating (v2, v3 UNDEFINED,
        // v4 ZERO_PADDING); reflect-101 corner averages the 2 x 2 block.
        const uint32_t p00 = img.at(0, 0), p10 = img.at(1, 0), p01 = img.at(0, 1), p11 = img.at(1, 1);
        const uint32_t corner9 = (4 * p00 + 2 * p10 + 2 * p01 + p11) / 9;
        const uint32_t edge12 = (2 * img.at(4, 0) + 4 * img.at(5, 0) + 2 * img.at(6, 0) + img.at(4, 1) +
                                 2 * img.at(5, 1) + img.at(6, 1)) / 12;
        for (const U8Filter& f : {g3v2(1), g3v3(kUndefined), v4(kZeroPadding)}) {
            const Image out = run(f, img);
            EXPECT_EQ(out.at(0, 0), corner9);
            EXPECT_EQ(out.at(5, 0), edge12);
        }
        EXPECT_EQ(run(v4(kReflect101), img).at(0, 0), (p00 + p10 + p01 + p11 + 2) >> 2);
        EXPECT_EQ(run(g3v3(kReplicate), img).at(0, 0), (9 * p00 + 3 * p10 + 3 * p01 + p11) >> 4);
    });
}

// One row (the first-version entry lets it through): the renormalised rule
// keeps the in-image taps of that row.
TEST(SmoothGaussian, ThreeByThreeOnOneRowRenormalisesWithinTheRow)
{
    forEachBinding([](Binding) {
        const Image row{7, 1, {12, 0, 30, 90, 255, 6, 7}};
        const Image out = run([](auto s, auto w, auto h, auto, auto d, auto) { nrkFilterGaussian3x3u8(s, w, h, d, 1); },
                              {7, 1, row.px});
        // Ends (2 p0 + p1) / 3, inside (p(x-1) + 2 p(x) + p(x+1)) / 4.
        EXPECT_EQ(out.px, (Bytes{8, 10, 37, 116, 151, 68, 6}));
    });
}

TEST(SmoothGaussian, ZeroPaddingRoundsBorderRowsAndColumnsDifferently)
{
    // T = 11 * 16 = 176 at (5, 0) and, transposed, at (0, 5); S = 36 * 46 + 4 * 7.
    const Image rowCase = sparse(11, 11, {{5, 0, 46}, {7, 1, 7}});
    const Image colCase = sparse(11, 11, {{0, 5, 46}, {1, 7, 7}});
    forEachBinding([&](Binding) {
        EXPECT_EQ(run(g5v3(kZeroPadding), rowCase).at(5, 0), 10); // (1684 + 88) / 176
        EXPECT_EQ(run(g5v3(kZeroPadding), colCase).at(0, 5), 9);  // 1684 / 176
        EXPECT_EQ(run(g5v3eh(kZeroPadding), rowCase).at(5, 0), 10);
    });
}

// The mirror rules on all four sides: each border output equals the
// interior formula over an image extended by hand.
TEST(SmoothGaussian, FiveByFiveMirrorRulesMapRowsAndColumnsOnAllSides)
{
    const Image img = randomImage(9, 7, 21);
    auto extended = [&](int u, int v, bool includeEdge) {
        auto mirror = [&](int i, int n) {
            if (i < 0) return includeEdge ? -i - 1 : -i;
            if (i >= n) return includeEdge ? 2 * n - 1 - i : 2 * n - 2 - i;
            return i;
        };
        return img.at(mirror(u, img.w), mirror(v, img.h));
    };
    const int k[5] = {1, 4, 6, 4, 1};
    forEachBinding([&](Binding) {
        for (bool includeEdge : {true, false}) {
            const Image out = run(g5v3(includeEdge ? kReflect : kReflect101), img);
            for (uint32_t y = 0; y < img.h; ++y)
                for (uint32_t x = 0; x < img.w; ++x) {
                    uint32_t s = 0;
                    for (int j = 0; j < 5; ++j)
                        for (int i = 0; i < 5; ++i)
                            s += k[j] * k[i] * extended(int(x) + i - 2, int(y) + j - 2, includeEdge);
                    ASSERT_EQ(out.at(x, y), (s + 128) >> 8) << includeEdge << " at " << x << "," << y;
                }
        }
    });
}

// The renormalised border of the first versions: in-image taps of the
// binomial products over their weight, truncating; interior S >> 8 / >> 20.
TEST(SmoothGaussian, RenormalisedBordersDivideByTheWeightInside)
{
    const Image img = randomImage(14, 13, 33);
    const int k5[5] = {1, 4, 6, 4, 1}, k11[11] = {1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1};
    auto expected = [&](const int* k, int r, uint32_t x, uint32_t y) {
        uint64_t s = 0, t = 0;
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                const int u = int(x) + i, v = int(y) + j;
                if (u < 0 || v < 0 || u >= int(img.w) || v >= int(img.h)) continue;
                s += uint64_t(k[i + r]) * k[j + r] * img.at(u, v);
                t += uint64_t(k[i + r]) * k[j + r];
            }
        return s / t;
    };
    forEachBinding([&](Binding) {
        const Image g5 = run(g5v2(1), img), g11 = run(g11v2(1), img);
        for (uint32_t y = 0; y < img.h; ++y)
            for (uint32_t x = 0; x < img.w; ++x) {
                ASSERT_EQ(g5.at(x, y), expected(k5, 2, x, y)) << x << "," << y;
                ASSERT_EQ(g11.at(x, y), expected(k11, 5, x, y)) << x << "," << y;
            }
    });
}

// A constant image stays constant under every rule that keeps the scale.
TEST(SmoothGaussian, ConstantImagesStayConstantUnderEveryScaleKeepingRule)
{
    forEachBinding([](Binding) {
        for (uint8_t c : {0, 1, 128, 254, 255}) {
            const Image img = filled(13, 12, c);
            for (const U8Filter& f :
                 {g3v2(1), g3v3(kUndefined), g3v3(kReplicate), g3v3(kConstant, c), v4(kConstant, c), v4(kReplicate),
                  v4(kReflect101), v4(kZeroPadding), v4eh(kReflect), g5v2(1), g5v3(kConstant, c), g5v3(kReplicate),
                  g5v3(kReflect), g5v3(kReflect101), g5v3(kZeroPadding), g5v3eh(kReflect101), g11v2(1)})
                ASSERT_EQ(run(f, img).px, img.px) << int(c);
        }
    });
}

// The old edge of the 32-bit blur's exact range: constants -2^23 and
// 2^23 - 1 come back unchanged (the sum reaches 256 x the value), in every
// version.
TEST(SmoothGaussian, SignedThirtyTwoBitConstantsStayExactAtTheStatedEdge)
{
    const uint32_t w = 11, h = 9;
    forEachBinding([&](Binding) {
        for (const int32_t c : {-8388608, 8388607}) {
            const std::vector<int32_t> src(size_t{w} * h, c);
            std::vector<int32_t> v1(src.size(), 0), v2(src.size(), 0), v3(src.size(), 0);
            nrkFilterGaussian5x5s32(src.data(), w, h, v1.data(), 1);
            nrkFilterGaussian5x5s32_v2(src.data(), w, h, 0, v2.data(), 0, 1);
            EXPECT_EQ(nrkFilterGaussian5x5s32_v3(src.data(), w, h, 0, v3.data(), 0, NORLAK_BORDER_REPLICATE, 0),
                      NORLAK_SUCCESS);
            EXPECT_EQ(v1, src) << c;
            EXPECT_EQ(v2, src) << c;
            EXPECT_EQ(v3, src) << c;
        }
    });
}

namespace {

// The 32-bit blur's formula in exact 64-bit arithmetic: S the sum over the
// 5x5 window of (1 4 6 4 1)^T (1 4 6 4 1) x pixel, outside taps resolved
// by the rule; interior S / 256 floored (first versions) or rounded half to
// even (v3); renormalised border pixels S / T over the inside weight T,
// truncated toward zero (first versions) or half to even (v3).
enum class S32Rule { Skip, Renormalise, Constant, Replicate, Reflect, Reflect101 };

int64_t halfEvenQuotient(int64_t s, int64_t t)
{
    int64_t q = s / t, r = s % t;
    if (r < 0) --q, r += t;
    return q + ((2 * r > t || (2 * r == t && q % 2 != 0)) ? 1 : 0);
}

int64_t floorQuotient(int64_t s, int64_t t)
{
    const int64_t q = s / t;
    return (s % t != 0 && s < 0) ? q - 1 : q;
}

// Expected pixels (w x h) of the model; `unwritten` where the rule leaves
// the pixel.
std::vector<int32_t> gaussianS32Model(const std::vector<int32_t>& src, int w, int h, S32Rule rule, int32_t value,
                                      bool halfEven, int32_t unwritten)
{
    static constexpr int64_t k[5] = {1, 4, 6, 4, 1};
    auto map = [&](int u, int n) -> int {
        if (u >= 0 && u < n) return u;
        switch (rule) {
        case S32Rule::Replicate: return u < 0 ? 0 : n - 1;
        case S32Rule::Reflect: return u < 0 ? -u - 1 : 2 * n - 1 - u;
        case S32Rule::Reflect101: return u < 0 ? -u : 2 * n - 2 - u;
        default: return -1;
        }
    };
    std::vector<int32_t> out(src.size(), unwritten);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool interior = x >= 2 && y >= 2 && x + 2 < w && y + 2 < h;
            if (!interior && rule == S32Rule::Skip) continue;
            int64_t sum = 0, inside = 0;
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 5; ++b) {
                    const int u = map(x + b - 2, w), v = map(y + a - 2, h);
                    const int64_t weight = k[a] * k[b];
                    if (u >= 0 && v >= 0)
                        sum += weight * src[size_t(v) * w + u], inside += weight;
                    else if (rule == S32Rule::Constant)
                        sum += weight * value;
                }
            int64_t q;
            if (!interior && rule == S32Rule::Renormalise)
                q = halfEven ? halfEvenQuotient(sum, inside) : sum / inside;
            else
                q = halfEven ? halfEvenQuotient(sum, 256) : floorQuotient(sum, 256);
            out[size_t(y) * w + x] = static_cast<int32_t>(q);
        }
    return out;
}

// One call on src (w x h) in rows of w + 3 elements whose padding and the
// rows after hold a guard; the guards must survive and the w x h result is
// returned. Packed calls (stride == w) get guards after the image only.
template <class Call>
std::vector<int32_t> guardedS32(const std::vector<int32_t>& src, int w, int h, bool packed, int32_t unwritten,
                                Call call)
{
    constexpr int32_t kGuard = 0x5A5A5A5A;
    const int stride = packed ? w : w + 3;
    std::vector<int32_t> in(size_t(stride) * h + 8, kGuard), out(size_t(stride) * h + 8, kGuard);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) in[size_t(y) * stride + x] = src[size_t(y) * w + x], out[size_t(y) * stride + x] = unwritten;
    call(in.data(), out.data(), stride);
    std::vector<int32_t> result(src.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t y = i / stride, x = i % stride;
        if (y < size_t(h) && x < size_t(w))
            result[y * w + x] = out[i];
        else
            EXPECT_EQ(out[i], kGuard) << "guard at element " << i;
    }
    return result;
}

} // namespace

// Full-scale 32-bit images: 8-bit data in Q16, constants at 2^23, 2^24 and
// the ends of the range, alternating extremes and random words. The sums
// reach 256 x the pixel range and must not wrap: every version and border
// rule against the exact formula, C and NEON, on odd sizes (the NEON rows
// end in scalar tails and overlapping vectors), guards around each row.
// The sums take 32 bits where the pixels (and a constant border's value)
// all lie in -2^23 .. 2^23 - 1 or in 0 .. 2^24 - 1, else 64: images at
// both ends of each range and just past them, and images inside one but
// for a single extreme pixel (in the last row, in a vector's columns or the
// scalar tail).
TEST(SmoothGaussian, SignedThirtyTwoBitSumsNeverWrap)
{
    const std::vector<std::pair<int, int>> sizes{{5, 5}, {7, 9}, {13, 6}, {23, 7}, {37, 11}};
    struct Image32 {
        std::string name;
        std::function<int32_t(int x, int y, std::mt19937&)> pixel;
        // A last pixel (w - 1 or column 3, row h - 1) that replaces the
        // image's own.
        std::optional<int32_t> last = {};
        bool lastInColumn3 = false;
    };
    auto q16 = [](int, int, std::mt19937& r) { return static_cast<int32_t>(r() % 256) << 16; };
    auto signed24 = [](int, int, std::mt19937& r) { return static_cast<int32_t>(r() % (1u << 24)) - (1 << 23); };
    const std::vector<Image32> images{
        {"both ends of the signed range", [](int x, int y, std::mt19937&) { return (x + y) % 2 ? 8388607 : -8388608; }},
        {"random in the signed range", signed24},
        {"signed range, INT32_MAX last", signed24, INT32_MAX},
        {"signed range, INT32_MIN in column 3", signed24, INT32_MIN, true},
        {"-2^23 - 1", [](int, int, std::mt19937&) { return -(int32_t{1} << 23) - 1; }},
        {"2^24 - 1", [](int, int, std::mt19937&) { return (int32_t{1} << 24) - 1; }},
        {"0 and 2^24 - 1", [](int x, int, std::mt19937&) { return x % 2 ? (int32_t{1} << 24) - 1 : 0; }},
        {"8-bit in Q16, INT32_MIN last", q16, INT32_MIN},
        {"8-bit in Q16, INT32_MAX in column 3", q16, INT32_MAX, true},
        {"2^23", [](int, int, std::mt19937&) { return int32_t{1} << 23; }},
        {"2^24", [](int, int, std::mt19937&) { return int32_t{1} << 24; }},
        {"-2^24 - 1", [](int, int, std::mt19937&) { return -(int32_t{1} << 24) - 1; }},
        {"255 x 2^16", [](int, int, std::mt19937&) { return 255 << 16; }},
        {"INT32_MAX", [](int, int, std::mt19937&) { return INT32_MAX; }},
        {"INT32_MIN", [](int, int, std::mt19937&) { return INT32_MIN; }},
        {"alternating extremes", [](int x, int y, std::mt19937&) { return (x + y) % 2 ? INT32_MAX : INT32_MIN; }},
        {"extreme columns", [](int x, int, std::mt19937&) { return x % 3 ? INT32_MAX : INT32_MIN + 1; }},
        {"8-bit in Q16", q16},
        {"random words", [](int, int, std::mt19937& r) { return static_cast<int32_t>(r()); }},
    };
    constexpr int32_t kUnwritten = 0x13572468;
    forEachBinding([&](Binding binding) {
        for (const Image32& image : images)
            for (auto [w, h] : sizes) {
                std::mt19937 random(static_cast<uint32_t>(w * 131 + h));
                std::vector<int32_t> src(size_t(w) * h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) src[size_t(y) * w + x] = image.pixel(x, y, random);
                if (image.last) src[size_t(h - 1) * w + (image.lastInColumn3 ? 3 : w - 1)] = *image.last;
                const std::string where = image.name + " " + std::to_string(w) + "x" + std::to_string(h) +
                                          (binding == Binding::C ? " C" : " NEON");
                const uint32_t uw = static_cast<uint32_t>(w), uh = static_cast<uint32_t>(h);
                for (int flag : {0, 1}) {
                    const auto expected = gaussianS32Model(src, w, h, flag == 1 ? S32Rule::Renormalise : S32Rule::Skip,
                                                           0, false, kUnwritten);
                    EXPECT_EQ(guardedS32(src, w, h, true, kUnwritten,
                                         [&](const int32_t* s, int32_t* d, int) { nrkFilterGaussian5x5s32(s, uw, uh, d, flag); }),
                              expected)
                        << where << " v1 flag " << flag;
                    EXPECT_EQ(guardedS32(src, w, h, false, kUnwritten,
                                         [&](const int32_t* s, int32_t* d, int stride) {
                                             nrkFilterGaussian5x5s32_v2(s, uw, uh, 4 * stride, d, 4 * stride, flag);
                                         }),
                              expected)
                        << where << " v2 flag " << flag;
                }
                const std::pair<nrkBorderType, S32Rule> rules[] = {
                    {kUndefined, S32Rule::Skip},       {kConstant, S32Rule::Constant},
                    {kReplicate, S32Rule::Replicate},  {kReflect, S32Rule::Reflect},
                    {kReflect101, S32Rule::Reflect101}, {kZeroPadding, S32Rule::Renormalise}};
                for (auto [type, rule] : rules)
                    for (int32_t value : {0, 255}) {
                        if (value != 0 && type != kConstant) continue;
                        const auto expected = gaussianS32Model(src, w, h, rule, value, true, kUnwritten);
                        EXPECT_EQ(guardedS32(src, w, h, false, kUnwritten,
                                             [&](const int32_t* s, int32_t* d, int stride) {
                                                 EXPECT_EQ(nrkFilterGaussian5x5s32_v3(s, w, h, 4 * stride, d, 4 * stride,
                                                                                      type, value),
                                                           NORLAK_SUCCESS);
                                             }),
                                  expected)
                            << where << " v3 border " << int(type) << " value " << value;
                    }
            }
    });
}

// Border pixels not written: columns 0 and w-1, rows 0 and h-1 (2 for 5x5)
// keep what they held.
TEST(SmoothGaussian, InteriorOnlyCallsWriteExactlyTheInterior)
{
    forEachBinding([](Binding) {
        auto check = [](const U8Filter& f, uint32_t w, uint32_t r) {
            const Image out = run(f, randomImage(w, 2 * r + 3, w));
            for (uint32_t y = 0; y < out.h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const bool border = x < r || y < r || x + r >= w || y + r >= out.h;
                    if (border) {
                    ASSERT_EQ(out.at(x, y), 0xEE) << w << ": " << x << "," << y;
                }
                }
        };
        for (uint32_t w : {8u, 9u, 14u, 20u}) check(g3v2(0), w, 1);
        for (uint32_t w : {8u, 9u, 10u, 11u, 25u, 26u, 27u, 28u}) {
            check(g5v2(0), w, 2);
            check(g5v3(kUndefined), w, 2);
        }
        check(g11v2(0), 23, 5);
    });
}

namespace {

// The signed filters on a w x h image given as values.
template <class P, class Call>
std::vector<P> signedRun(uint32_t w, uint32_t h, const std::vector<P>& src, Call call)
{
    std::vector<P> dst(size_t{w} * h, P{77});
    call(src.data(), dst.data());
    return dst;
}

} // namespace

TEST(SmoothGaussian, SignedSumsRoundHalfToEvenOrFloorAndBordersDivideTowardZero)
{
    forEachBinding([](Binding) {
        const uint32_t w = 9, h = 9;
        // One pixel v, the rest zero: at (2, 2) it is a weight-1 tap of the
        // interior (4, 4) and of the border (0, 0); at (3, 2) a weight-4 tap of
        // (4, 4) and of the border (2, 0). S = -128, -384 (4 * -96), -640.
        for (auto [v, tapWeight4, expected] : {std::tuple{-128, false, 0}, {-96, true, -2}, {-640, false, -2}}) {
            std::vector<int16_t> s16(w * h, 0);
            std::vector<int32_t> s32(w * h, 0);
            const size_t pixel = tapWeight4 ? 2 * w + 3 : 2 * w + 2, border = tapWeight4 ? 2 : 0;
            s16[pixel] = static_cast<int16_t>(v);
            s32[pixel] = v;
            const auto o16 = signedRun<int16_t>(w, h, s16, [&](auto s, auto d) {
                EXPECT_EQ(nrkFilterGaussian5x5s16_v3(s, w, h, 0, d, 0, kConstant, 0), NORLAK_SUCCESS);
            });
            const auto o32 = signedRun<int32_t>(w, h, s32, [&](auto s, auto d) {
                EXPECT_EQ(nrkFilterGaussian5x5s32_v3(s, w, h, 0, d, 0, kConstant, 0), NORLAK_SUCCESS);
            });
            EXPECT_EQ(o16[4 * w + 4], expected) << v;
            EXPECT_EQ(o32[4 * w + 4], expected) << v;
            // The same pixel is tap (2, 2) or (3, 2) of the border pixel (0, 0)
            // under the constant-zero rule.
            EXPECT_EQ(o16[border], expected) << v;
            EXPECT_EQ(o32[border], expected) << v;
        }
        // ZERO_PADDING: S / T rounded half to even, T = 11 * 16 at (4, 0):
        // -264 / 176 = -1.5 -> -2 (weight 24 at (4, 1)), -88 / 176 -> 0
        // (weight 4 at (6, 1)), -100 / 176 -> -1.
        for (auto [x, v, expected] : {std::tuple{4u, -11, -2}, {6u, -22, 0}, {6u, -25, -1}}) {
            std::vector<int16_t> z16(w * h, 0);
            z16[w + x] = static_cast<int16_t>(v);
            std::vector<int32_t> z32(z16.begin(), z16.end());
            EXPECT_EQ(signedRun<int16_t>(w, h, z16, [&](auto s, auto d) {
                          nrkFilterGaussian5x5s16_v3(s, w, h, 0, d, 0, kZeroPadding, 0);
                      })[4], expected) << v;
            EXPECT_EQ(signedRun<int32_t>(w, h, z32, [&](auto s, auto d) {
                          nrkFilterGaussian5x5s32_v3(s, w, h, 0, d, 0, kZeroPadding, 0);
                      })[4], expected) << v;
        }
        // First versions: interior S = -1 floors to -1; a renormalised corner
        // with S = -1000 and T = 11 * 11 gives -8, not -9.
        std::vector<int16_t> s16(w * h, 0);
        s16[2 * w + 2] = -1000;
        s16[2 * w + 8] = -1; // corner tap of (6, 4)
        const auto o = signedRun<int16_t>(w, h, s16, [&](auto s, auto d) { nrkFilterGaussian5x5s16_v2(s, w, h, 0, d, 0, 1); });
        EXPECT_EQ(o[0], -8);
        EXPECT_EQ(o[4 * w + 6], -1);
        std::vector<int32_t> s32(s16.begin(), s16.end());
        const auto o32 = signedRun<int32_t>(w, h, s32, [&](auto s, auto d) { nrkFilterGaussian5x5s32_v2(s, w, h, 0, d, 0, 1); });
        EXPECT_EQ(o32[0], -8);
        EXPECT_EQ(o32[4 * w + 6], -1);
    });
}

// The version-2 16-bit entry admits images without an interior: every
// pixel is renormalised, nothing beyond the row is written.
TEST(SmoothGaussian, SixteenBitImagesWithoutInteriorAreRenormalisedEverywhere)
{
    forEachBinding([](Binding) {
        for (auto [w, h] : {std::pair{5u, 2u}, {5u, 3u}, {2u, 5u}, {3u, 5u}, {1u, 5u}}) {
            const Layout padded{14, 0, "padded+14"};
            Plane src(2 * w, h, padded, 1, Plane::kSource), dst(2 * w, h, padded, 2);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) reinterpret_cast<int16_t*>(src.row(y))[x] = -1234;
            nrkFilterGaussian5x5s16_v2(reinterpret_cast<const int16_t*>(src.data()), w, h, src.stride(),
                                       reinterpret_cast<int16_t*>(dst.data()), dst.stride(), 1);
            EXPECT_EQ(dst.guardReport(), "");
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    EXPECT_EQ(reinterpret_cast<const int16_t*>(dst.row(y))[x], -1234) << w << "x" << h;
        }
    });
}

// ---- Half-to-even dispatchers ------------------------------------------------------

TEST(SmoothDispatch, HalfToEvenDispatchersCheckAndRunTheSelectedKind)
{
    uint8_t src[64] = {}, dst[64] = {};
    EXPECT_EQ(nrkFilterGaussian3x3u8_v4_eh(src, 2, 8, 0, dst, 0, kReplicate, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFilterGaussian3x3u8_v4_eh(src, 8, 8, 0, nullptr, 0, kReplicate, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFilterGaussian3x3u8_v4_eh(src, 8, 8, 7, dst, 0, kReplicate, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFilterGaussian5x5u8_v3_eh(src, 8, 4, 0, dst, 0, kReplicate, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFilterGaussian5x5u8_v3_eh(src, 8, 8, 0, dst, 0, NORLAK_BORDER_MAX, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(std::count(dst, dst + 64, 0), 64);
    EXPECT_EQ(nrkFilterGaussian5x5u8_v3_eh(src, 8, 8, 0, dst, 0, kReplicate, 0), NORLAK_SUCCESS);
}

// ---- 3x3 median ------------------------------------------------------------------

namespace {

U8Filter median3(nrkBorderType t, uint8_t value)
{
    return [=](auto s, auto w, auto h, auto ss, auto d, auto ds) {
        EXPECT_EQ(nrkFilterMedian3x3u8_v3(s, w, h, ss, d, ds, t, value), NORLAK_SUCCESS);
    };
}

// Median of the nine window values, outside positions per rule.
uint8_t medianAt(const Image& img, uint32_t x, uint32_t y, nrkBorderType t, uint8_t value)
{
    uint8_t v[9];
    int k = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int u = int(x) + i, r = int(y) + j;
            const bool outside = u < 0 || r < 0 || u >= int(img.w) || r >= int(img.h);
            if (outside && t == kConstant) {
                v[k++] = value;
                continue;
            }
            u = std::clamp(u, 0, int(img.w) - 1);
            r = std::clamp(r, 0, int(img.h) - 1);
            v[k++] = img.at(u, r);
        }
    std::nth_element(v, v + 4, v + 9);
    return v[4];
}

} // namespace

TEST(SmoothMedian, SmallImagesAndTheWindowHelpers)
{
    forEachBinding([](Binding) {
        const Image img{3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}};
        EXPECT_EQ(run(median3(kConstant, 0), img).px, (Bytes{0, 20, 0, 20, 50, 30, 0, 50, 0}));
        EXPECT_EQ(run(median3(kReplicate, 0), img).px, (Bytes{20, 30, 30, 40, 50, 60, 70, 70, 80}));
        const Image centre = run([](auto... a) { nrkFilterMedian3x3u8_v2(a...); }, img);
        EXPECT_EQ(centre.px, (Bytes{0xEE, 0xEE, 0xEE, 0xEE, 50, 0xEE, 0xEE, 0xEE, 0xEE}));

        const Image two{2, 2, {1, 2, 3, 4}};
        EXPECT_EQ(run(median3(kReplicate, 0), two).px, (Bytes{2, 2, 3, 3}));
        EXPECT_EQ(run(median3(kConstant, 99), two).px, (Bytes{99, 99, 99, 99}));
        EXPECT_EQ(run([](auto... a) { nrkFilterMedian3x3u8_v2(a...); }, two).px, (Bytes{0xEE, 0xEE, 0xEE, 0xEE}));
    });
    uint8_t p[3][3] = {{5, 1, 9}, {7, 3, 2}, {8, 6, 4}};
    sortColumeWiseInWindow3x3V(p, 0, 2);
    const uint8_t sorted[3][3] = {{8, 6, 9}, {7, 3, 4}, {5, 1, 2}};
    EXPECT_EQ(std::memcmp(p, sorted, 9), 0);
    EXPECT_EQ(findMedianInSortedWindow3x3V(p), 5);
}

// Four distinct values make many ties; the widths cover the 16-pixel
// blocks, the 8-pixel block and the pixel-by-pixel rest; heights 1 and 2
// are all border.
TEST(SmoothMedian, EveryPixelIsTheMedianOfItsWindow)
{
    forEachBinding([](Binding) {
        for (auto [w, h] : {std::pair{17u, 6u}, {18u, 5u}, {19u, 4u}, {25u, 3u}, {34u, 5u}, {40u, 4u}, {1u, 1u},
                            {7u, 1u}, {1u, 6u}, {2u, 9u}, {1100u, 4u}}) {
            const Image img = randomImage(w, h, w * h, 4);
            for (auto [t, value] : {std::pair{kReplicate, uint8_t{0}}, {kConstant, uint8_t{128}}}) {
                const Image out = run(median3(t, value), img);
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < w; ++x)
                        ASSERT_EQ(out.at(x, y), medianAt(img, x, y, t, value)) << w << "x" << h << " " << x << "," << y;
            }
        }
    });
}

// ---- M x N median of 16-bit images ---------------------------------------------------

TEST(SmoothMedianMxN, WindowsAreMColumnsByNRowsWithTheEdgeRepeated)
{
    const uint32_t w = 6, h = 5;
    std::vector<int16_t> src(w * h);
    for (uint32_t i = 0; i < w * h; ++i) src[i] = static_cast<int16_t>((i * 7919) % 61 - 30);
    std::vector<int16_t> dst(w * h, 0);
    ASSERT_EQ(nrkFilterMedianMxNs16(src.data(), w, h, 2 * w, 5, 3, dst.data(), 2 * w), NORLAK_SUCCESS);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            std::vector<int16_t> v;
            for (int j = -1; j <= 1; ++j)
                for (int i = -2; i <= 2; ++i)
                    v.push_back(src[std::clamp<int>(int(y) + j, 0, h - 1) * w + std::clamp<int>(int(x) + i, 0, w - 1)]);
            std::nth_element(v.begin(), v.begin() + 7, v.end());
            ASSERT_EQ(dst[y * w + x], v[7]) << x << "," << y;
        }
    // A window far larger than the image: the median of the edge-weighted
    // image; for a 1 x 1 image the pixel itself.
    const int16_t one = -5;
    int16_t out = 0;
    ASSERT_EQ(nrkFilterMedianMxNs16(&one, 1, 1, 2, 101, 7, &out, 2), NORLAK_SUCCESS);
    EXPECT_EQ(out, -5);
    ScratchRefused refused;
    EXPECT_EQ(nrkFilterMedianMxNs16(src.data(), w, h, 2 * w, 3, 3, dst.data(), 2 * w), NORLAK_ENORES);
}

// ---- Local box normalisation -----------------------------------------------------------

TEST(SmoothNormalizeLocalBox, CentresOnTheBoxMeanAndScalesByItsDeviation)
{
    // 3 x 1 image 0 30 90, patch 3 x 1: boxes {0,30}, {0,30,90}, {30,90}.
    const uint8_t u8[3] = {0, 30, 90};
    int8_t s8[3] = {};
    ASSERT_EQ(nrkNormalizeLocalBoxu8(u8, 3, 1, 0, 3, 1, 0, s8, 0), NORLAK_SUCCESS);
    EXPECT_EQ(std::vector<int8_t>(s8, s8 + 3), (std::vector<int8_t>{-15, -10, 30}));
    // Deviation of {0, 30}: 15, so 32 * -15 / 15 = -32; of {0,30,90}: 37.4166,
    // 32 * -10 / 37.4166 = -8.55 -> -9; of {30, 90}: 30, 32 * 30 / 30 = 32.
    ASSERT_EQ(nrkNormalizeLocalBoxu8(u8, 3, 1, 0, 3, 1, 1, s8, 0), NORLAK_SUCCESS);
    EXPECT_EQ(std::vector<int8_t>(s8, s8 + 3), (std::vector<int8_t>{-32, -9, 32}));
    // Large differences saturate.
    const uint8_t step[2] = {0, 255};
    ASSERT_EQ(nrkNormalizeLocalBoxu8(step, 2, 1, 0, 3, 3, 0, s8, 0), NORLAK_SUCCESS);
    EXPECT_EQ(s8[0], -128);
    EXPECT_EQ(s8[1], 127);

    // 2 x 2, patch 3 x 3: every box holds the whole image, mean 2, deviation 1.
    const float f32[4] = {1.0f, 3.0f, 3.0f, 1.0f};
    float out[4] = {};
    ASSERT_EQ(nrkNormalizeLocalBoxf32(f32, 2, 2, 0, 3, 3, 0, out, 0), NORLAK_SUCCESS);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{-1.0f, 1.0f, 1.0f, -1.0f}));
    ASSERT_EQ(nrkNormalizeLocalBoxf32(f32, 2, 2, 0, 3, 3, 1, out, 0), NORLAK_SUCCESS);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{-1.0f, 1.0f, 1.0f, -1.0f}));
    // An even patch reaches one further back: at (0, 0) a 2 x 2 patch holds
    // the pixel alone.
    ASSERT_EQ(nrkNormalizeLocalBoxf32(f32, 2, 2, 0, 2, 2, 0, out, 0), NORLAK_SUCCESS);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], -1.0f);
    const float flat[4] = {2.0f, 2.0f, 2.0f, 2.0f};
    ASSERT_EQ(nrkNormalizeLocalBoxf32(flat, 2, 2, 0, 3, 3, 1, out, 0), NORLAK_SUCCESS);
    EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>(4, 0.0f));
    ScratchRefused refused;
    EXPECT_EQ(nrkNormalizeLocalBoxf32(f32, 2, 2, 0, 3, 3, 1, out, 0), NORLAK_ENORES);
}

// C against NEON, bit for bit, on awkward geometries: patches of one pixel,
// odd, even, wider or taller than the image; centred and scaled. Float
// sources mix signs, magnitudes far apart (the order of summation shows),
// flat runs, an infinity and a NaN.
TEST(SmoothNormalizeLocalBox, NeonMatchesC)
{
    struct Patch {
        uint32_t w, h;
    };
    const Patch patches[] = {{1, 1}, {3, 3}, {2, 5}, {7, 2}, {16, 3}, {40, 9}, {200, 200}};
    // Float rows whose strides are whole floats; every other layout of the
    // harness keeps its padding and alignment.
    const Layout floatLayouts[] = {kPacked, Layout{12, 0, "padded+12"}, Layout{8, 4, "misaligned+4"}};
    uint32_t turn = 0;
    for (const Geometry& g : awkwardGeometries()) {
        const Plane u8(g.width, g.height, g.layout, 5 + g.width, Plane::kSource);
        const Layout fl = floatLayouts[turn++ % 3];
        Plane f32(size_t{g.width} * 4, g.height, fl, 1, Plane::kSource);
        for (uint32_t y = 0; y < g.height; ++y) {
            float* row = reinterpret_cast<float*>(f32.row(y));
            for (uint32_t x = 0; x < g.width; ++x) {
                const uint32_t k = y * g.width + x;
                row[x] = k % 23 == 5 ? 1e30f : k % 7 < 3 ? 2.5f : float(int(k * 37 % 101) - 50) * 0.37f;
            }
        }
        if (g.width * g.height > 40) {
            reinterpret_cast<float*>(f32.row(g.height - 1))[0] = INFINITY;
            reinterpret_cast<float*>(f32.row(0))[g.width - 1] = NAN;
        }
        for (const Patch& p : patches)
            for (uint32_t useStdDev : {0u, 1u}) {
                const std::string name = g.name() + " patch " + std::to_string(p.w) + "x" + std::to_string(p.h) +
                                         (useStdDev ? " scaled" : " centred");
                expectSameUnderBothBindings("u8 " + name, {{g.width, g.height, g.layout}},
                                            [&](std::vector<Plane>& out) {
                                                ASSERT_EQ(nrkNormalizeLocalBoxu8(
                                                              u8.data(), g.width, g.height, u8.stride(), p.w, p.h,
                                                              useStdDev, reinterpret_cast<int8_t*>(out[0].data()),
                                                              out[0].stride()),
                                                          NORLAK_SUCCESS);
                                            });
                expectSameUnderBothBindings("f32 " + name, {{size_t{g.width} * 4, g.height, fl}},
                                            [&](std::vector<Plane>& out) {
                                                ASSERT_EQ(nrkNormalizeLocalBoxf32(
                                                              reinterpret_cast<const float*>(f32.data()), g.width,
                                                              g.height, f32.stride(), p.w, p.h, useStdDev,
                                                              reinterpret_cast<float*>(out[0].data()), out[0].stride()),
                                                          NORLAK_SUCCESS);
                                            });
            }
    }
}

// 8-bit boxes up to 66051 pixels keep their sums of squares in 32 bits
// (65025 x 66051 < 2^32): the largest such boxes of 0 and 255 pixels, and
// the next size up, agree with C. The scratch refusal is the C member's.
TEST(SmoothNormalizeLocalBox, NeonLargestBoxes)
{
    for (uint32_t side : {257u, 258u}) {
        Plane src(side, side, kPacked, 9, Plane::kSource);
        for (uint32_t y = 0; y < side; ++y)
            for (uint32_t x = 0; x < side; ++x) src.row(y)[x] = (x * 7 + y * 3) % 11 == 0 ? 0 : 255;
        expectSameUnderBothBindings(std::to_string(side), {{side, side, kPacked}}, [&](std::vector<Plane>& out) {
            ASSERT_EQ(nrkNormalizeLocalBoxu8(src.data(), side, side, src.stride(), 2 * side + 1, 2 * side + 1, 1,
                                             reinterpret_cast<int8_t*>(out[0].data()), out[0].stride()),
                      NORLAK_SUCCESS);
        });
    }
    const uint8_t px[4] = {1, 2, 3, 4};
    int8_t out[4] = {};
    const float fx = 1.0f;
    float fout = 0.0f;
    forEachBinding([&](Binding) {
        ScratchRefused refused;
        EXPECT_EQ(nrkNormalizeLocalBoxu8(px, 2, 2, 2, 3, 3, 1, out, 2), NORLAK_ENORES);
        EXPECT_EQ(nrkNormalizeLocalBoxf32(&fx, 1, 1, 4, 3, 3, 1, &fout, 4), NORLAK_ENORES);
    });
}

// ---- OpenCV as a peer --------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV
namespace {

cv::Mat matOf(const Image& img) { return cv::Mat(int(img.h), int(img.w), CV_8UC1, const_cast<uint8_t*>(img.px.data())).clone(); }

Image imageOf(const cv::Mat& m)
{
    Image img = filled(m.cols, m.rows, 0);
    for (int y = 0; y < m.rows; ++y) std::memcpy(&img.px[size_t(y) * m.cols], m.ptr(y), m.cols);
    return img;
}

struct BorderPair {
    nrkBorderType ours;
    int theirs;
};
const BorderPair kBorders[] = {{kReplicate, cv::BORDER_REPLICATE},
                               {kReflect, cv::BORDER_REFLECT},
                               {kReflect101, cv::BORDER_REFLECT_101},
                               {kConstant, cv::BORDER_CONSTANT}};

// The exact weighted sums of an image, in double (exact for these sizes).
cv::Mat exactSums(const Image& img, const std::vector<double>& k, int border)
{
    cv::Mat src, sums;
    matOf(img).convertTo(src, CV_64F);
    cv::sepFilter2D(src, sums, CV_64F, k, k, cv::Point(-1, -1), 0, border);
    return sums;
}

} // namespace

TEST(SmoothOpenCV, GaussianBlurEqualsTheRoundingHalfUpVersions)
{
    const Image img = randomImage(37, 23, 4);
    forEachBinding([&](Binding) {
        for (const BorderPair& b : kBorders) {
            cv::Mat g3, g5;
            cv::GaussianBlur(matOf(img), g3, cv::Size(3, 3), 0, 0, b.theirs);
            cv::GaussianBlur(matOf(img), g5, cv::Size(5, 5), 0, 0, b.theirs);
            EXPECT_EQ(run(v4(b.ours), img).px, imageOf(g3).px) << b.theirs;
            EXPECT_EQ(run(g5v3(b.ours), img).px, imageOf(g5).px) << b.theirs;
        }
    });
}

// The other roundings against exact sums from the peer's separable filter.
TEST(SmoothOpenCV, OtherRoundingsMatchExactSums)
{
    const Image img = randomImage(41, 29, 8);
    const cv::Mat s3 = exactSums(img, {1, 2, 1}, cv::BORDER_REFLECT_101);
    const cv::Mat s5 = exactSums(img, {1, 4, 6, 4, 1}, cv::BORDER_REFLECT_101);
    const cv::Mat s11 = exactSums(img, {1, 10, 45, 120, 210, 252, 210, 120, 45, 10, 1}, cv::BORDER_REFLECT_101);
    auto halfEven = [](double s, double d) { return std::nearbyint(s / d); };
    forEachBinding([&](Binding) {
        const Image a = run(g3v2(0), img), b = run(v4eh(kReflect101), img), c = run(g5v2(0), img),
                    d = run(g5v3eh(kReflect101), img), e = run(g11v2(0), img);
        for (uint32_t y = 0; y < img.h; ++y)
            for (uint32_t x = 0; x < img.w; ++x) {
                const bool in3 = x >= 1 && y >= 1 && x + 1 < img.w && y + 1 < img.h;
                const bool in5 = x >= 2 && y >= 2 && x + 2 < img.w && y + 2 < img.h;
                const bool in11 = x >= 5 && y >= 5 && x + 5 < img.w && y + 5 < img.h;
                if (in3) {
                    ASSERT_EQ(a.at(x, y), std::floor(s3.at<double>(y, x) / 16));
                }
                ASSERT_EQ(b.at(x, y), halfEven(s3.at<double>(y, x), 16));
                if (in5) {
                    ASSERT_EQ(c.at(x, y), std::floor(s5.at<double>(y, x) / 256));
                }
                ASSERT_EQ(d.at(x, y), halfEven(s5.at<double>(y, x), 256));
                if (in11) {
                    ASSERT_EQ(e.at(x, y), std::floor(s11.at<double>(y, x) / 1048576));
                }
            }
        // 16- and 32-bit half to even with reflect-101, all pixels.
        std::vector<int16_t> s16(img.px.begin(), img.px.end());
        for (int16_t& v : s16) v = static_cast<int16_t>(v * 97 - 12000);
        cv::Mat m16(int(img.h), int(img.w), CV_16SC1, s16.data()), m64, sums;
        m16.convertTo(m64, CV_64F);
        const std::vector<double> k5{1, 4, 6, 4, 1};
        cv::sepFilter2D(m64, sums, CV_64F, k5, k5, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
        std::vector<int16_t> o16(s16.size());
        std::vector<int32_t> s32(s16.begin(), s16.end()), o32(s16.size());
        nrkFilterGaussian5x5s16_v3(s16.data(), img.w, img.h, 0, o16.data(), 0, kReflect101, 0);
        nrkFilterGaussian5x5s32_v3(s32.data(), img.w, img.h, 0, o32.data(), 0, kReflect101, 0);
        for (uint32_t y = 0; y < img.h; ++y)
            for (uint32_t x = 0; x < img.w; ++x) {
                ASSERT_EQ(o16[y * img.w + x], halfEven(sums.at<double>(y, x), 256)) << x << "," << y;
                ASSERT_EQ(o32[y * img.w + x], halfEven(sums.at<double>(y, x), 256)) << x << "," << y;
            }
    });
}

TEST(SmoothOpenCV, BoxFiltersMatchBlurExactlyOrWithinOneForCoarseMultipliers)
{
    const Image img = randomImage(43, 31, 12);
    auto blur = [&](int k, int border) {
        cv::Mat out;
        cv::blur(matOf(img), out, cv::Size(k, k), cv::Point(-1, -1), border);
        return imageOf(out);
    };
    forEachBinding([&](Binding) {
        EXPECT_EQ(run([](auto... a) { nrkBoxFilter3x3u8(a...); }, img).px, blur(3, cv::BORDER_CONSTANT).px);
        for (const BorderPair& b : kBorders) {
            if (b.ours == kConstant) continue; // the peer's constant is 0 only
            EXPECT_EQ(run([&](auto s, auto w, auto h, auto ss, auto d, auto ds) {
                          nrkBoxFilter3x3u8_v3(s, w, h, ss, d, ds, true, b.ours, 0);
                      }, img).px, blur(3, b.theirs).px);
            EXPECT_EQ(run([&](auto s, auto w, auto h, auto ss, auto d, auto ds) {
                          nrkBoxFilter5x5u8_v2(s, w, h, ss, d, ds, true, b.ours, 0);
                      }, img).px, blur(5, b.theirs).px);
        }
        const Image b5 = run([](auto... a) { nrkBoxFilter5x5u8(a...); }, img), p5 = blur(5, cv::BORDER_CONSTANT);
        const Image b11 = run([](auto... a) { nrkBoxFilter11x11u8(a...); }, img), p11 = blur(11, cv::BORDER_CONSTANT);
        for (size_t i = 0; i < img.px.size(); ++i) {
            ASSERT_LE(std::abs(b5.px[i] - p5.px[i]), 1) << i;
            ASSERT_LE(std::abs(b11.px[i] - p11.px[i]), 1) << i;
        }
        // Floats, even and odd windows, one larger than the image.
        std::vector<float> f(img.px.begin(), img.px.end());
        for (int n : {2, 3, 4, 7, 45}) {
            cv::Mat expected;
            cv::boxFilter(cv::Mat(int(img.h), int(img.w), CV_32F, f.data()), expected, CV_32F, cv::Size(n, n),
                          cv::Point(-1, -1), true, cv::BORDER_CONSTANT);
            const std::vector<float> out = boxFloat(img.w, img.h, n, f);
            for (uint32_t y = 0; y < img.h; ++y)
                for (uint32_t x = 0; x < img.w; ++x)
                    ASSERT_NEAR(out[y * img.w + x], expected.at<float>(y, x), 1e-5f * 255) << n << " " << x << "," << y;
        }
    });
}

TEST(SmoothOpenCV, MedianBlurEqualsTheReplicatingMedians)
{
    const Image img = randomImage(39, 21, 16);
    cv::Mat m3;
    cv::medianBlur(matOf(img), m3, 3);
    std::vector<int16_t> s16(img.px.size());
    for (size_t i = 0; i < s16.size(); ++i) s16[i] = static_cast<int16_t>(img.px[i] * 131 - 16000);
    forEachBinding([&](Binding) {
        EXPECT_EQ(run(median3(kReplicate, 0), img).px, imageOf(m3).px);
        for (int k : {3, 5}) {
            cv::Mat expected;
            cv::medianBlur(cv::Mat(int(img.h), int(img.w), CV_16SC1, s16.data()), expected, k);
            std::vector<int16_t> out(s16.size());
            ASSERT_EQ(nrkFilterMedianMxNs16(s16.data(), img.w, img.h, 2 * img.w, k, k, out.data(), 2 * img.w),
                      NORLAK_SUCCESS);
            EXPECT_EQ(std::memcmp(out.data(), expected.ptr(), 2 * out.size()), 0) << k;
        }
    });
}
#endif

#if NORLAK_HAVE_OPENCV
// cv::boxFilter normalised with a zero constant border sums the same
// windows (anchor N / 2 from the left and top) over N^2. Its float path
// rounds otherwise, so the means agree within one float unit in the last
// place of the value.
TEST(SmoothOpenCV, FloatBoxAgreesWithBoxFilterWithinOneUlp)
{
    const uint32_t w = 45, h = 29;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    std::vector<float> src(size_t{w} * h);
    for (float& v : src) v = value(random);
    forEachBinding([&](Binding binding) {
        for (uint32_t n : {2u, 3u, 4u, 5u, 7u, 16u}) {
            cv::Mat expected;
            cv::boxFilter(cv::Mat(int(h), int(w), CV_32F, src.data()), expected, CV_32F, cv::Size(int(n), int(n)),
                          cv::Point(-1, -1), true, cv::BORDER_CONSTANT);
            const std::vector<float> out = boxFloat(w, h, n, src);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const float theirs = expected.at<float>(int(y), int(x)), ours = out[size_t(y) * w + x];
                    ASSERT_LE(std::fabs(ours - theirs), std::nextafter(std::fabs(theirs), INFINITY) - std::fabs(theirs))
                        << nameOf(binding) << " N " << n << " at " << x << ", " << y;
                }
        }
    });
}
#endif
