// Bilateral filters. The window filters against an independent model of
// the weighted mean (tables rebuilt here from exp, or from nrkExp for other
// sigmas): the portable members exactly, the NEON members exactly against
// the model of their interior arithmetic (reciprocal estimate and one
// Newton-Raphson step in blocks of 8, four-lane sums in the row tails),
// and the stated bound between the two (one level in the interior, none in
// the border frame). Stated values on uniform images, the border flag, the
// nested first-version call, refusals, and OpenCV's bilateralFilter as a
// peer. The recursive filter: C against NEON on awkward geometries, its
// stated values, and refused scratch memory.
#include "common/norlakArith.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakRuntime.h"
#include "support/entryFakes.h"
#include "support/planes.h"
#include "support/selectedMember.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

struct Img {
    uint32_t w, h;
    Bytes px;
    uint8_t at(int64_t x, int64_t y) const { return px[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; }
};

Img filled(uint32_t w, uint32_t h, uint8_t v) { return {w, h, Bytes(size_t{w} * h, v)}; }

// Noise over a few levels plus a vertical and a horizontal step, so that
// colour weights from near 1 to near 0 all occur.
Img textured(uint32_t w, uint32_t h, uint32_t seed)
{
    Img img = filled(w, h, 0);
    std::mt19937 random(seed);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int base = (x > w / 2 ? 150 : 40) + (y > h / 3 ? 30 : 0);
            img.px[size_t{y} * w + x] = static_cast<uint8_t>(base + static_cast<int>(random() % 61) - 30);
        }
    return img;
}

using Filter = std::function<nrkStatus(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)>;

// Runs f on img (source rows padded) into a destination preset to `before`;
// checks the guards and returns the w x h result.
Img run(const Filter& f, const Img& img, Layout layout, uint8_t before, nrkStatus* status = nullptr)
{
    std::vector<Bytes> rows;
    for (uint32_t y = 0; y < img.h; ++y)
        rows.emplace_back(img.px.begin() + size_t{y} * img.w, img.px.begin() + size_t{y + 1} * img.w);
    const Plane src = planeOf(rows, layout);
    Plane dst(img.w, img.h, kMisaligned, 3);
    for (uint32_t y = 0; y < img.h; ++y) std::memset(dst.row(y), before, img.w);
    const nrkStatus s = f(src.data(), img.w, img.h, src.stride(), dst.data(), dst.stride());
    if (status) *status = s;
    EXPECT_EQ(dst.guardReport(), "");
    Img out = filled(img.w, img.h, 0);
    for (uint32_t y = 0; y < img.h; ++y) std::memcpy(&out.px[size_t{y} * img.w], dst.row(y), img.w);
    return out;
}

// ---- The model ------------------------------------------------------------------------

// exp rounded to 6 decimals, as the nearest float.
float sixDecimals(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return std::strtof(text, nullptr);
}

template <int R>
struct Model {
    std::vector<std::array<int, 2>> taps; // (dy, dx), row-major
    std::array<float, 256> color{};
    std::vector<float> space;

    Model()
    {
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx)
                if (dy * dy + dx * dx <= R * R) taps.push_back({dy, dx});
    }
    static double defaultSigmaSpace() { return R == 2 ? 1.0 : R == 3 ? 1.5 : 2.0; }
    // The fixed tables: sigma 50 and the size's space sigma.
    static Model fixed()
    {
        Model m;
        for (int d = 0; d < 256; ++d) m.color[d] = sixDecimals(std::exp(-d * d / 5000.0));
        const double s = defaultSigmaSpace();
        for (auto [dy, dx] : m.taps) m.space.push_back(sixDecimals(std::exp(-(dy * dy + dx * dx) / (2 * s * s))));
        return m;
    }
    // Tables of the call for other sigmas.
    static Model call(float sigmaColor, float sigmaSpace)
    {
        Model m;
        const float c = -0.5f / (sigmaColor * sigmaColor), s = -0.5f / (sigmaSpace * sigmaSpace);
        for (int d = 0; d < 256; ++d) m.color[d] = nrkExp(static_cast<float>(d * d) * c);
        for (auto [dy, dx] : m.taps) m.space.push_back(nrkExp(static_cast<float>(dy * dy + dx * dx) * s));
        return m;
    }

    float weight(const Img& img, int x, int y, size_t k, int* v) const
    {
        const int yy = y + taps[k][0], xx = x + taps[k][1];
        const int v0 = img.at(x, y);
        if (yy < 0 || xx < 0 || yy >= static_cast<int>(img.h) || xx >= static_cast<int>(img.w)) {
            *v = -1;
            return space[k] * color[v0];
        }
        *v = img.at(xx, yy);
        return color[std::abs(*v - v0)] * space[k];
    }
    // Sums in tap order, exact division.
    uint8_t exact(const Img& img, int x, int y) const
    {
        float sum = 0, wsum = 0;
        for (size_t k = 0; k < taps.size(); ++k) {
            int v;
            const float wk = weight(img, x, y, k, &v);
            if (v >= 0) sum = sum + static_cast<float>(v) * wk;
            wsum = wsum + wk;
        }
        return static_cast<uint8_t>(nrk::cvtF32ToU32(sum / wsum + 0.5f));
    }
    // Blocks of 8: the same sums, the refined reciprocal estimate.
    uint8_t estimated(const Img& img, int x, int y) const
    {
        float sum = 0, wsum = 0;
        for (size_t k = 0; k < taps.size(); ++k) {
            int v;
            const float wk = weight(img, x, y, k, &v);
            sum = sum + static_cast<float>(v) * wk;
            wsum = wsum + wk;
        }
        const float e = nrk::recipEstimate(wsum);
        const float q = e * nrk::recipStep(wsum, e);
        return static_cast<uint8_t>(nrk::cvtF32ToU32(sum * q + 0.5f));
    }
    // Row tails: lane j sums taps j, j + 4, ... before the last tap M.
    uint8_t fourLanes(const Img& img, int x, int y) const
    {
        const size_t M = taps.size() - 1;
        float L[4] = {}, S[4] = {};
        for (size_t k = 0; k < M; ++k) {
            int v;
            const float wk = weight(img, x, y, k, &v);
            S[k % 4] = S[k % 4] + static_cast<float>(v) * wk;
            L[k % 4] = L[k % 4] + wk;
        }
        int vM;
        const float wM = weight(img, x, y, M, &vM);
        const float wsum = (wM + (L[0] + L[2])) + (L[1] + L[3]);
        const float sum = (static_cast<float>(vM) * wM + (S[0] + S[2])) + (S[1] + S[3]);
        return static_cast<uint8_t>(nrk::cvtF32ToU32(sum / wsum + 0.5f));
    }
    static bool interior(const Img& img, int x, int y)
    {
        return x >= R && y >= R && x < static_cast<int>(img.w) - R && y < static_cast<int>(img.h) - R;
    }
    uint8_t neon(const Img& img, int x, int y) const
    {
        if (!interior(img, x, y)) return exact(img, x, y);
        const int blocks = (static_cast<int>(img.w) - 2 * R) / 8;
        return x - R < 8 * blocks ? estimated(img, x, y) : fourLanes(img, x, y);
    }
};


// The members of one window size as filters with their sigmas and flag.
template <int R>
struct Size;

#define NRK_BILATERAL_SIZE(r, size)                                                                          \
    template <>                                                                                            \
    struct Size<r> {                                                                                       \
        static Filter v1()                                                                                 \
        {                                                                                                  \
            return [](auto... a) {                                                                         \
                MEMBER(BilateralFilter##size##u8)(a...);                                                   \
                return NORLAK_SUCCESS;                                                                     \
            };                                                                                             \
        }                                                                                                  \
        static Filter v2(float sc, float ss)                                                               \
        {                                                                                                  \
            return [=](auto... a) { return MEMBER(BilateralFilter##size##u8_v2)(a..., sc, ss); };          \
        }                                                                                                  \
        static Filter v3(float sc, float ss, int blur)                                                     \
        {                                                                                                  \
            return [=](auto... a) { return MEMBER(BilateralFilter##size##u8_v3)(a..., sc, ss, blur); };    \
        }                                                                                                  \
        static auto& v1Slots() { return nrkFuncTable.nrkBilateralFilter##size##u8_; }                     \
    };
NRK_BILATERAL_SIZE(2, 5x5)
NRK_BILATERAL_SIZE(3, 7x7)
NRK_BILATERAL_SIZE(4, 9x9)
#undef NRK_BILATERAL_SIZE

// Geometries around the block width: a lone interior pixel, no block,
// exactly one block, one block and a tail, several blocks.
template <int R>
std::vector<std::array<uint32_t, 2>> windowSizes()
{
    const uint32_t d = 2 * R + 1;
    return {{d, d}, {d + 6, d + 1}, {d + 7, d}, {d + 8, d + 2}, {d + 26, d + 3}};
}

// Every version of one size against the model; the frame of a version 3
// call without border keeps what dst held.
template <int R>
void expectModel()
{
    struct Version {
        std::string name;
        Filter f;
        Model<R> model;
        bool border;
    };
    const Model<R> fixed = Model<R>::fixed(), other = Model<R>::call(31.5f, 1.3f);
    const float ds = static_cast<float>(Model<R>::defaultSigmaSpace());
    const std::vector<Version> versions = {
        {"v1", Size<R>::v1(), fixed, true},
        {"v2 defaults", Size<R>::v2(50.0f, ds), fixed, true},
        {"v2 (31.5, 1.3)", Size<R>::v2(31.5f, 1.3f), other, true},
        {"v3 defaults, border", Size<R>::v3(50.0f, ds, 1), fixed, true},
        {"v3 defaults, no border", Size<R>::v3(50.0f, ds, 0), fixed, false},
        {"v3 (31.5, 1.3), border", Size<R>::v3(31.5f, 1.3f, -7), other, true},
        {"v3 (31.5, 1.3), no border", Size<R>::v3(31.5f, 1.3f, 0), other, false},
    };
    uint32_t seed = 1;
    for (auto [w, h] : windowSizes<R>())
        for (const Version& v : versions) {
            const Img img = textured(w, h, seed++);
            const Layout layout = seed % 2 ? kPadded : kMisaligned;
            Img out[2];
            forEachBinding([&](Binding b) {
                SCOPED_TRACE(v.name + " " + std::to_string(w) + "x" + std::to_string(h));
                nrkStatus status;
                out[b == Binding::Neon] = run(v.f, img, layout, 0xA5, &status);
                EXPECT_EQ(status, NORLAK_SUCCESS);
                const Img& o = out[b == Binding::Neon];
                for (int y = 0; y < static_cast<int>(h); ++y)
                    for (int x = 0; x < static_cast<int>(w); ++x) {
                        const bool written = v.border || Model<R>::interior(img, x, y);
                        const int expected =
                            !written ? 0xA5 : b == Binding::C ? v.model.exact(img, x, y) : v.model.neon(img, x, y);
                        ASSERT_EQ(o.at(x, y), expected) << "at (" << x << ", " << y << ")";
                    }
            });
            // The stated allowance between the kinds.
            for (int y = 0; y < static_cast<int>(h); ++y)
                for (int x = 0; x < static_cast<int>(w); ++x) {
                    const int diff = std::abs(out[0].at(x, y) - out[1].at(x, y));
                    EXPECT_LE(diff, Model<R>::interior(img, x, y) ? 1 : 0) << x << ", " << y;
                }
        }
}

} // namespace

TEST(BilateralWindow, FiveByFiveMembersFollowTheModel) { expectModel<2>(); }
TEST(BilateralWindow, SevenBySevenMembersFollowTheModel) { expectModel<3>(); }
TEST(BilateralWindow, NineByNineMembersFollowTheModel) { expectModel<4>(); }

// The model's fixed tables are the stated exponentials; the telling rows
// pin them to the stated decimals.
TEST(BilateralWindow, FixedTablesHoldTheStatedValues)
{
    const Model<4> m = Model<4>::fixed();
    const std::vector<std::pair<int, float>> rows = {{0, 1.0f},        {1, 0.9998f},     {2, 0.9992f},
                                                     {3, 0.998202f},   {10, 0.980199f},  {25, 0.882497f},
                                                     {50, 0.606531f},  {75, 0.324652f},  {100, 0.135335f},
                                                     {150, 0.011109f}, {200, 0.000335f}, {240, 0.00001f},
                                                     {253, 0.000003f}, {254, 0.000002f}, {255, 0.000002f}};
    for (auto [d, v] : rows) EXPECT_EQ(m.color[d], v) << d;
    EXPECT_EQ(Model<4>::fixed().space[0], 0.135335f); // (-4, 0) at sigma 2
    EXPECT_EQ(Model<3>::fixed().space[0], 0.135335f); // (-3, 0) at sigma 1.5
    EXPECT_EQ(Model<2>::fixed().space[1], 0.367879f); // (-1, -1) at sigma 1
}

// The stated difference itself: windows (found by search over random
// patches) whose quotient lands on different sides of a rounding boundary
// under the block arithmetic or the four-lane tail than under exact
// division. Placed at a block pixel and at a tail pixel, each shows C at the
// exact value and NEON one level apart.
TEST(BilateralWindow, NeonInteriorDiffersWhereTheStatedArithmeticRoundsOtherwise)
{
    const Model<2> m = Model<2>::fixed();
    std::mt19937 random(2024);
    // 13 x 5 image: interior columns 2 .. 10, one block at 2 .. 9, column 10
    // in the tail.
    auto search = [&](int x, bool block) {
        for (int trial = 0; trial < 400000; ++trial) {
            Img img = filled(13, 5, 0);
            const int base = static_cast<int>(random() % 200);
            for (uint8_t& p : img.px) p = static_cast<uint8_t>(base + random() % 56);
            const int exact = m.exact(img, x, 2);
            const int other = block ? m.estimated(img, x, 2) : m.fourLanes(img, x, 2);
            if (exact != other) return img;
        }
        return Img{0, 0, {}};
    };
    for (auto [x, block] : {std::pair{5, true}, std::pair{10, false}}) {
        const Img img = search(x, block);
        ASSERT_EQ(img.w, 13u) << "no window found for column " << x;
        Img out[2];
        forEachBinding([&](Binding b) { out[b == Binding::Neon] = run(Size<2>::v1(), img, kPadded, 0); });
        EXPECT_EQ(out[0].at(x, 2), m.exact(img, x, 2));
        EXPECT_EQ(out[1].at(x, 2), block ? m.estimated(img, x, 2) : m.fourLanes(img, x, 2));
        EXPECT_EQ(std::abs(out[0].at(x, 2) - out[1].at(x, 2)), 1);
    }
}

TEST(BilateralWindow, UniformImagesGiveTheStatedValues)
{
    forEachBinding([](Binding) {
        // Outside taps count as 0: the 5x5 filter of 50s.
        const Img fifty = run(Size<2>::v1(), filled(12, 9, 50), kPadded, 0);
        for (uint32_t y = 0; y < 9; ++y)
            for (uint32_t x = 0; x < 12; ++x) {
                const uint32_t ex = std::min(x, 11 - x), ey = std::min(y, 8 - y);
                const uint32_t near = std::min(ex, ey), far = std::max(ex, ey);
                int expected = 50;
                if (near == 0) expected = far == 0 ? 32 : far == 1 ? 40 : 41;
                if (near == 1) expected = far == 1 ? 48 : 49;
                EXPECT_EQ(fifty.at(x, y), expected) << x << ", " << y;
            }
        EXPECT_EQ(run(Size<2>::v1(), filled(12, 9, 100), kPadded, 0).at(0, 0), 89);
        EXPECT_EQ(run(Size<3>::v1(), filled(12, 9, 100), kPadded, 0).at(11, 8), 84);
        EXPECT_EQ(run(Size<4>::v1(), filled(12, 9, 100), kPadded, 0).at(0, 8), 82);
        // Colour weights at 200 and 255 are negligible.
        for (uint8_t v : {200, 255}) {
            const Img img = filled(19, 10, v);
            EXPECT_EQ(run(Size<2>::v1(), img, kPadded, 0).px, img.px);
            EXPECT_EQ(run(Size<3>::v1(), img, kPadded, 0).px, img.px);
            EXPECT_EQ(run(Size<4>::v1(), img, kPadded, 0).px, img.px);
        }
    });
}

// Default sigmas of version 2 run the first version: the public entry
// (kind, trace and checks of its own), except that the portable 7x7 and
// 9x9 call their portable first version directly.
TEST(BilateralWindow, DefaultSigmasOfVersionTwoRunTheFirstVersion)
{
    const std::vector<Bytes> rows(11, Bytes(20, 9));
    const Plane src = planeOf(rows, kPadded);
    Plane dst(20, 11, kPadded, 1);
    forEachBinding([&](Binding b) {
        auto check = [&](auto& v1Slots, auto v2, float ss, bool throughTable) {
            FakeMember fake(v1Slots);
            EXPECT_EQ(v2(src.data(), 20, 11, src.stride(), dst.data(), dst.stride(), 50.0f, ss), NORLAK_SUCCESS);
            if (!throughTable) {
                EXPECT_TRUE(recordedCalls().empty());
                return;
            }
            ASSERT_EQ(recordedCalls().size(), 1u);
            EXPECT_EQ(recordedCalls()[0].slot, b == Binding::C ? 0 : 1);
            EXPECT_EQ(recordedCalls()[0].args[5].bits, dst.stride());
        };
        check(Size<2>::v1Slots(), MEMBER(BilateralFilter5x5u8_v2), 1.0f, true);
        check(Size<3>::v1Slots(), MEMBER(BilateralFilter7x7u8_v2), 1.5f, b == Binding::Neon);
        check(Size<4>::v1Slots(), MEMBER(BilateralFilter9x9u8_v2), 2.0f, b == Binding::Neon);
        // Sigmas are defaults per size only.
        FakeMember fake(Size<3>::v1Slots());
        EXPECT_EQ(MEMBER(BilateralFilter7x7u8_v2)(src.data(), 20, 11, src.stride(), dst.data(), dst.stride(), 50.0f,
                                                   1.0f),
                  NORLAK_SUCCESS);
        EXPECT_TRUE(recordedCalls().empty());
    });
}

// Overlapping destination rows and sigmas whose square underflows are
// refused by versions 2 and 3 with nothing written, whichever path the
// sigmas would take.
TEST(BilateralWindow, VersionsTwoAndThreeRefuseShortRowsAndVanishingSigmas)
{
    const Img img = textured(20, 11, 9);
    struct Case {
        const char* name;
        float sc, ss;
        uint32_t dstStride;
        nrkStatus expected;
    };
    const std::vector<Case> cases = {
        {"defaults, dstStride w - 1", 50.0f, 1.0f, 19, NORLAK_EBADPARAM},
        {"other sigmas, dstStride w - 1", 20.0f, 3.0f, 19, NORLAK_EBADPARAM},
        {"sigmaColor 1e-23", 1e-23f, 1.0f, 20, NORLAK_EBADPARAM},
        {"sigmaSpace 1e-20", 50.0f, 1e-20f, 20, NORLAK_EBADPARAM},
        {"sigmaColor 1e-3", 1e-3f, 1.0f, 20, NORLAK_SUCCESS},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            auto narrowed = [&](const Filter& f) {
                return [&, f](const uint8_t* s, uint32_t w, uint32_t h, uint32_t ss, uint8_t* d, uint32_t ds) {
                    return f(s, w, h, ss, d, c.expected == NORLAK_SUCCESS ? ds : c.dstStride);
                };
            };
            for (const Filter& f : {Size<2>::v2(c.sc, c.ss), Size<2>::v3(c.sc, c.ss, 1), Size<4>::v2(c.sc, c.ss),
                                    Size<3>::v3(c.sc, c.ss, 0)}) {
                nrkStatus status;
                const Img out = run(narrowed(f), img, kPadded, 0x3C, &status);
                EXPECT_EQ(status, c.expected);
                if (c.expected != NORLAK_SUCCESS) {
                    EXPECT_EQ(out.px, filled(20, 11, 0x3C).px);
                }
            }
        }
    });
}

#if NORLAK_HAVE_OPENCV
// OpenCV's filter uses the same disk and exact exponentials in place of the
// 6-decimal tables: the interiors agree within one level.
TEST(BilateralWindow, InteriorAgreesWithOpenCVWithinOne)
{
    const Img img = textured(64, 40, 77);
    const cv::Mat in(40, 64, CV_8UC1, const_cast<uint8_t*>(img.px.data()));
    auto compare = [&](int d, double sigmaSpace, const Filter& f) {
        cv::Mat peer;
        cv::bilateralFilter(in, peer, d, 50.0, sigmaSpace);
        const int r = d / 2;
        forEachBinding([&](Binding) {
            const Img out = run(f, img, kPadded, 0);
            for (int y = r; y < 40 - r; ++y)
                for (int x = r; x < 64 - r; ++x)
                    ASSERT_LE(std::abs(out.at(x, y) - peer.at<uint8_t>(y, x)), 1) << d << " at " << x << ", " << y;
        });
    };
    compare(5, 1.0, Size<2>::v1());
    compare(7, 1.5, Size<3>::v1());
    compare(9, 2.0, Size<4>::v1());
}
#endif

// ---- Recursive filter ----------------------------------------------------------------------

namespace {

Filter recursive(float sc, float ss)
{
    return [=](auto... a) { return MEMBER(BilateralFilterRecursiveu8)(a..., sc, ss); };
}

} // namespace

TEST(BilateralRecursive, CAndNeonGiveTheSameBytes)
{
    for (const auto& [sc, ss] : std::vector<std::pair<float, float>>{{0.1f, 1.0f}, {0.4f, 0.05f}, {3.0f, 20.0f}})
        for (const Geometry& g : awkwardGeometries()) {
            const Plane src(g.width, g.height, g.layout, g.width * 7 + g.height, Plane::kSource);
            expectSameUnderBothBindings("recursive " + g.name(), {{g.width, g.height, g.layout}},
                                        [&](std::vector<Plane>& out) {
                                            EXPECT_EQ(MEMBER(BilateralFilterRecursiveu8)(
                                                          src.data(), g.width, g.height, src.stride(),
                                                          out[0].data(), out[0].stride(), sc, ss),
                                                      NORLAK_SUCCESS);
                                        });
        }
}

TEST(BilateralRecursive, StatedValues)
{
    forEachBinding([](Binding) {
        EXPECT_EQ(run(recursive(10, 10), {2, 1, {0, 255}}, kPadded, 0).px, (Bytes{106, 149}));
        EXPECT_EQ(run(recursive(10, 10), {1, 2, {0, 255}}, kPadded, 0).px, (Bytes{106, 149}));
        EXPECT_EQ(run(recursive(0.1f, 1), {4, 1, {10, 10, 200, 200}}, kPadded, 0).px, (Bytes{10, 10, 200, 200}));
        EXPECT_EQ(run(recursive(0.3f, 2), {1, 1, {77}}, kPadded, 0).px, Bytes{77});
        const Img flat = filled(23, 6, 131);
        EXPECT_EQ(run(recursive(0.2f, 0.5f), flat, kMisaligned, 0).px, flat.px);
    });
}

// Each of the three requests refused: NORLAK_ENORES, what was obtained is
// released, dst untouched.
TEST(BilateralRecursive, RefusedScratchEndsInOrder)
{
    const Img img = textured(17, 5, 3);
    forEachBinding([&](Binding) {
        for (int refuse : {1, 2, 3}) {
            SCOPED_TRACE("refusing request " + std::to_string(refuse));
            RefuseScratch scratch(refuse);
            nrkStatus status;
            const Img out = run(recursive(0.2f, 1.0f), img, kPadded, 0x77, &status);
            EXPECT_EQ(status, NORLAK_ENORES);
            EXPECT_EQ(out.px, filled(17, 5, 0x77).px);
            EXPECT_EQ(scratch.requests(), refuse);
            EXPECT_EQ(scratch.released(), refuse - 1);
        }
        RefuseScratch none(0);
        EXPECT_EQ(run(recursive(0.2f, 1.0f), img, kPadded, 0).px.size(), 85u);
        EXPECT_EQ(none.requests(), 3);
        EXPECT_EQ(none.sizes()[0], 17u * 5 * 4);
        EXPECT_EQ(none.sizes()[2], 17u * 8);
        EXPECT_EQ(none.released(), 3);
    });
}

// An image whose float copy exceeds a 32-bit byte count is refused before
// any request; the rows lie far apart in a sparse mapping.
TEST(BilateralRecursive, ImageBeyondThirtyTwoBitScratchIsRefused)
{
    const uint32_t w = 1u << 15, h = 1u << 15; // 4 w h = 2^32
    forEachBinding([&](Binding) {
        RefuseScratch scratch(0);
        uint8_t one = 0;
        // Never read: the byte count is refused first.
        EXPECT_EQ(MEMBER(BilateralFilterRecursiveu8)(&one, w, h, w, &one, w, 1.0f, 1.0f), NORLAK_ENORES);
        EXPECT_EQ(scratch.requests(), 0);
    });
}
