// Element-wise arithmetic, magnitude and phase: every NEON member against its
// C member on awkward geometries (odd byte strides for 16-bit and float
// planes, guard bytes) and over the whole int8 range of scale factors and
// shifts; the stated values, hand-computed fixtures and rounding edges of
// each formula under both bindings; refusals of a bad policy; in-place use;
// and OpenCV as a peer where it computes the same thing.
#include "common/norlakRemoteApi.h"
#include "support/elementCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

constexpr nrkConvertPolicy kWrap = NORLAK_CONVERT_POLICY_WRAP;
constexpr nrkConvertPolicy kSat = NORLAK_CONVERT_POLICY_SATURATE;

const char* policyName(nrkConvertPolicy p) { return p == kWrap ? "Wrap" : "Sat"; }

MemberCase scalarCase(std::string name, nrkStatus (*entry)(const float*, uint32_t, uint32_t, uint32_t, float, float*, uint32_t),
                      float scalar)
{
    return {std::move(name), {Elem::f32}, Elem::f32, 1, [entry, scalar](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(entry(s[0].as<float>(), w, h, s[0].stride, scalar, d.as<float>(), d.stride), NORLAK_SUCCESS);
            }};
}

MemberCase addScalars16(int16_t scalar)
{
    return {"AddScalars16", {Elem::s16}, Elem::s16, 1, [scalar](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(nrkAddScalars16(s[0].as<int16_t>(), w, h, s[0].stride, scalar, d.as<int16_t>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

MemberCase multiplyScalars16(int8_t scalar, int8_t shift)
{
    return {"MultiplyScalars16_" + std::to_string(scalar) + "_" + std::to_string(shift), {Elem::s16}, Elem::s16, 1,
            [scalar, shift](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(nrkMultiplyScalars16(s[0].as<int16_t>(), w, h, s[0].stride, scalar, shift, d.as<int16_t>(),
                                               d.stride),
                          NORLAK_SUCCESS);
            }};
}

MemberCase addSquared(int8_t k)
{
    return {"AddSquaredu8u16_" + std::to_string(k), {Elem::u8, Elem::u16}, Elem::u16, 1,
            [k](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(nrkAddSquaredu8u16(s[0].as<uint8_t>(), w, h, s[0].stride, s[1].as<uint16_t>(), s[1].stride, k,
                                             d.as<uint16_t>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

struct Weights {
    float alpha, beta, gamma;
};

MemberCase addWeighted(Weights wt)
{
    return {"AddWeightedu8", {Elem::u8, Elem::u8}, Elem::u8, 1, [wt](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(nrkAddWeightedu8(s[0].as<uint8_t>(), w, h, s[0].stride, s[1].as<uint8_t>(), s[1].stride,
                                           wt.alpha, wt.beta, d.as<uint8_t>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

MemberCase addWeightedGamma(Weights wt)
{
    return {"AddWeightedu8_v2", {Elem::u8, Elem::u8}, Elem::u8, 1, [wt](const std::vector<Arg>& s, const Arg& d, uint32_t w, uint32_t h) {
                EXPECT_EQ(nrkAddWeightedu8_v2(s[0].as<uint8_t>(), w, h, s[0].stride, s[1].as<uint8_t>(), s[1].stride,
                                              wt.alpha, wt.beta, wt.gamma, d.as<uint8_t>(), d.stride),
                          NORLAK_SUCCESS);
            }};
}

const MemberCase kMagnitude = two("Magnitudes16", nrkMagnitudes16);
const MemberCase kPhase = two("Phases16", nrkPhases16);

// One case per member (policies both ways, one scale factor, one set of
// weights); the sweeps below vary the parameters.
std::vector<MemberCase> mainCases()
{
    std::vector<MemberCase> cases;
    for (nrkConvertPolicy p : {kWrap, kSat}) {
        const std::string s = policyName(p);
        cases.push_back(withPolicy("Addu8_" + s, nrkAddu8, p));
        cases.push_back(withPolicy("Adds16_v2_" + s, nrkAdds16_v2, p));
        cases.push_back(withPolicy("Addu16u8u16_" + s, nrkAddu16u8u16, p));
        cases.push_back(withPolicy("Subtractu8_" + s, nrkSubtractu8, p));
        cases.push_back(withPolicy("Subtracts16_" + s, nrkSubtracts16, p));
        cases.push_back(scaledProduct("ElementMultiplys16_" + s, nrkElementMultiplys16, 3, p));
        cases.push_back(scaledProduct("ElementMultiplyu8_" + s, nrkElementMultiplyu8, 1, p));
        cases.push_back(scaledProduct("ElementMultiplyu8s16_" + s, nrkElementMultiplyu8s16, -1, p));
    }
    cases.push_back(two("Subtractu8s16", nrkSubtractu8s16));
    cases.push_back(two("Addu8u16", nrkAddu8u16));
    cases.push_back(two("Adds16", nrkAdds16));
    cases.push_back(two("Addf32", nrkAddf32));
    cases.push_back(two("Addf32_v2", nrkAddf32_v2));
    cases.push_back(two("ElementMultiplyu8u16", nrkElementMultiplyu8u16));
    cases.push_back(two("ElementMultiplyu8u16_v2", nrkElementMultiplyu8u16_v2));
    cases.push_back(two("ElementMultiplyf32", nrkElementMultiplyf32));
    cases.push_back(scalarCase("AddScalarf32", nrkAddScalarf32, -2.75f));
    cases.push_back(scalarCase("MultiplyScalarf32", nrkMultiplyScalarf32, 0.3f));
    cases.push_back(addScalars16(-1234));
    cases.push_back(multiplyScalars16(-77, 3));
    cases.push_back(addSquared(2));
    cases.push_back(addWeighted({0.3f, 0.7f, 0.0f}));
    cases.push_back(addWeightedGamma({0.5f, 0.5f, 0.0f}));
    cases.push_back(kMagnitude);
    cases.push_back(kPhase);
    return cases;
}

const std::vector<MemberCase>& allMembers()
{
    static const std::vector<MemberCase> cases = mainCases();
    return cases;
}

// Test names take letters, digits and underscores only.
std::string caseName(const testing::TestParamInfo<MemberCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Scale factors and shifts: both ends of int8, both sides of every lane
// width, and the clamp at 32.
const int8_t kScales[] = {-128, -40, -33, -32, -31, -17, -16, -15, -9, -8, -7, -2, -1, 0,
                          1,    2,   7,   8,   9,   15,  16,  17,  30, 31, 32, 33, 127};

} // namespace

// ---- C against NEON ----------------------------------------------------------

// The comparisons mean something only if the CPU-performance mode really
// selects another member than the ARM unit mode.
TEST(ArithBindings, NeonModeSelectsTheNeonMembers)
{
    bind(Binding::Neon);
    NRK_EXPECT_NEON_MEMBER(Addu8) NRK_EXPECT_NEON_MEMBER(Adds16_v2) NRK_EXPECT_NEON_MEMBER(Addu16u8u16)
    NRK_EXPECT_NEON_MEMBER(Subtractu8) NRK_EXPECT_NEON_MEMBER(Subtracts16) NRK_EXPECT_NEON_MEMBER(Subtractu8s16)
    NRK_EXPECT_NEON_MEMBER(Addu8u16) NRK_EXPECT_NEON_MEMBER(Adds16) NRK_EXPECT_NEON_MEMBER(Addf32)
    NRK_EXPECT_NEON_MEMBER(Addf32_v2) NRK_EXPECT_NEON_MEMBER(ElementMultiplyu8u16)
    NRK_EXPECT_NEON_MEMBER(ElementMultiplyu8u16_v2) NRK_EXPECT_NEON_MEMBER(ElementMultiplyf32)
    NRK_EXPECT_NEON_MEMBER(ElementMultiplys16) NRK_EXPECT_NEON_MEMBER(ElementMultiplyu8)
    NRK_EXPECT_NEON_MEMBER(ElementMultiplyu8s16) NRK_EXPECT_NEON_MEMBER(AddScalarf32)
    NRK_EXPECT_NEON_MEMBER(AddScalars16) NRK_EXPECT_NEON_MEMBER(MultiplyScalarf32)
    NRK_EXPECT_NEON_MEMBER(MultiplyScalars16) NRK_EXPECT_NEON_MEMBER(AddSquaredu8u16)
    NRK_EXPECT_NEON_MEMBER(AddWeightedu8) NRK_EXPECT_NEON_MEMBER(AddWeightedu8_v2)
    NRK_EXPECT_NEON_MEMBER(Magnitudes16) NRK_EXPECT_NEON_MEMBER(Phases16)
    EXPECT_EQ(nrkImplTable[NRK_API_Phases16], NRK_IMPL_Tamsa);
    bind(Binding::C);
}

class ArithMembers : public testing::TestWithParam<MemberCase> {};

TEST_P(ArithMembers, NeonGivesTheCBitsOnAwkwardGeometries) { expectSameCAndNeon(GetParam(), awkwardGeometries()); }

INSTANTIATE_TEST_SUITE_P(All, ArithMembers, testing::ValuesIn(allMembers()), caseName);

TEST(ArithSweeps, ScaleFactorsAndShiftsOverTheWholeInt8Range)
{
    for (int8_t k : kScales) {
        for (nrkConvertPolicy p : {kWrap, kSat}) {
            const std::string s = std::string(policyName(p)) + " k=" + std::to_string(k);
            expectSameCAndNeon(scaledProduct("ElementMultiplys16 " + s, nrkElementMultiplys16, k, p), sweepGeometries());
            expectSameCAndNeon(scaledProduct("ElementMultiplyu8 " + s, nrkElementMultiplyu8, k, p), sweepGeometries());
            expectSameCAndNeon(scaledProduct("ElementMultiplyu8s16 " + s, nrkElementMultiplyu8s16, k, p),
                               sweepGeometries());
        }
        expectSameCAndNeon(addSquared(k), sweepGeometries());
        for (int8_t scalar : {int8_t{-128}, int8_t{-3}, int8_t{127}}) expectSameCAndNeon(multiplyScalars16(scalar, k), sweepGeometries());
    }
}

// Q8 weights beyond 16 bits (|w| >= 128, the 64-bit sums), beyond the int32
// range (|w| >= 2^23), at the 16-bit edge, and gammas that take the sum
// beyond int32: C and NEON agree on every column.
TEST(ArithSweeps, WeightsBeyondSixteenBitsHugeAndAtTheEdge)
{
    const Weights weights[] = {{0.5f, 0.5f, 0.0f},          {-1.0f, 0.0f, 0.0f},         {2.0f, 0.0f, 0.0f},
                               {0.001953125f, -0.001953125f, 0.5f}, {128.0f, 200.0f, -100.0f}, {-127.99f, 127.99f, 3.3f},
                               {-128.0f, 127.99f, -0.5f},   {128.0f, -127.5f, 0.5f},     {-1000.0f, 1000.5f, 0.5f},
                               {1e30f, -1e30f, 1e30f},      {8388608.0f, 0.3f, -2.0f},   {0.25f, 0.75f, 8388607.0f},
                               {100.0f, 100.0f, -8388608.0f}, {-100.0f, -100.0f, -8388608.0f}};
    for (const Weights& w : weights) {
        expectSameCAndNeon(addWeighted(w), sweepGeometries());
        expectSameCAndNeon(addWeightedGamma(w), sweepGeometries());
    }
}

// ---- Stated values and hand-computed fixtures, every column -------------------

TEST(ArithValues, PoliciesWrapOrSaturate)
{
    struct Row {
        MemberCase wrap, sat;
        std::vector<double> in;
        double wrapped, saturated;
    };
    const Row rows[] = {
        {withPolicy("Addu8", nrkAddu8, kWrap), withPolicy("Addu8", nrkAddu8, kSat), {200, 100}, 44, 255},
        {withPolicy("Subtractu8", nrkSubtractu8, kWrap), withPolicy("Subtractu8", nrkSubtractu8, kSat), {100, 200}, 156, 0},
        {withPolicy("Adds16_v2", nrkAdds16_v2, kWrap), withPolicy("Adds16_v2", nrkAdds16_v2, kSat), {30000, 10000}, -25536, 32767},
        {withPolicy("Adds16_v2", nrkAdds16_v2, kWrap), withPolicy("Adds16_v2", nrkAdds16_v2, kSat), {-30000, -10000}, 25536, -32768},
        {withPolicy("Subtracts16", nrkSubtracts16, kWrap), withPolicy("Subtracts16", nrkSubtracts16, kSat), {-30000, 10000}, 25536, -32768},
        {withPolicy("Addu16u8u16", nrkAddu16u8u16, kWrap), withPolicy("Addu16u8u16", nrkAddu16u8u16, kSat), {65535, 1}, 0, 65535},
        {scaledProduct("ElementMultiplyu8s16", nrkElementMultiplyu8s16, 0, kWrap),
         scaledProduct("ElementMultiplyu8s16", nrkElementMultiplyu8s16, 0, kSat), {255, 255}, -511, 32767},
        // k >= 1: the rounded product never passes 32513, so both agree.
        {scaledProduct("ElementMultiplyu8s16", nrkElementMultiplyu8s16, 1, kWrap),
         scaledProduct("ElementMultiplyu8s16", nrkElementMultiplyu8s16, 1, kSat), {255, 255}, 32513, 32513},
        {scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, -1, kWrap),
         scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, -1, kSat), {16, 16}, 0, 255},
        {scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, 4, kWrap),
         scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, 4, kSat), {16, 16}, 16, 16},
        {scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, 1, kWrap),
         scaledProduct("ElementMultiplyu8", nrkElementMultiplyu8, 1, kSat), {3, 1}, 2, 2},
        {scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 1, kWrap),
         scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 1, kSat), {-3, 1}, -1, -1},
        {scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 0, kWrap),
         scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 0, kSat), {-32768, -32768}, 0, 32767},
        // 2^30 rounded at k = 31 is (2^30 + 2^30) >> 31 = 1, a sum past
        // int32; at k = 32 and beyond every product rounds to 0.
        {scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 31, kWrap),
         scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 31, kSat), {-32768, -32768}, 1, 1},
        {scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 32, kWrap),
         scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 32, kSat), {-32768, -32768}, 0, 0},
        {scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 127, kWrap),
         scaledProduct("ElementMultiplys16", nrkElementMultiplys16, 127, kSat), {32767, 32767}, 0, 0},
    };
    for (const Row& r : rows) {
        expectEverywhere(r.wrap, r.in, r.wrapped);
        expectEverywhere(r.sat, r.in, r.saturated);
    }
}

// Under SATURATE a left shift clamps the exact product: 2^30 << 2 is 2^32,
// whose low 32 bits are 0, and still saturates; so does a shift by 40 or
// -128 (clamped alike). WRAP keeps the low 16 bits, 0.
TEST(ArithValues, SaturatedS16ProductsClampTheExactValueAfterLeftShifts)
{
    for (int8_t k : {int8_t{-2}, int8_t{-40}, int8_t{-128}}) {
        expectEverywhere(scaledProduct("ElementMultiplys16", nrkElementMultiplys16, k, kSat), {-32768, -32768}, 32767);
        expectEverywhere(scaledProduct("ElementMultiplys16", nrkElementMultiplys16, k, kWrap), {-32768, -32768}, 0);
        expectEverywhere(scaledProduct("ElementMultiplys16", nrkElementMultiplys16, k, kSat), {32767, -32768}, -32768);
    }
    expectEverywhere(scaledProduct("ElementMultiplys16", nrkElementMultiplys16, -3, kSat), {1000, 4}, 32000);
    expectEverywhere(scaledProduct("ElementMultiplys16", nrkElementMultiplys16, -3, kWrap), {-1000, 5}, -40000 + 65536);
}

TEST(ArithValues, ExactSumsProductsAndScalars)
{
    expectEverywhere(two("Subtractu8s16", nrkSubtractu8s16), {0, 255}, -255);
    expectEverywhere(two("Addu8u16", nrkAddu8u16), {255, 255}, 510);
    expectEverywhere(two("Adds16", nrkAdds16), {30000, 10000}, 32767);
    expectEverywhere(two("Adds16", nrkAdds16), {-30000, -10000}, -32768);
    expectEverywhere(two("Addf32", nrkAddf32), {1.5, 2.25}, 3.75);
    expectEverywhere(two("Addf32_v2", nrkAddf32_v2), {-1.5, 0.25}, -1.25);
    expectEverywhere(two("ElementMultiplyu8u16", nrkElementMultiplyu8u16), {255, 255}, 65025);
    expectEverywhere(two("ElementMultiplyu8u16_v2", nrkElementMultiplyu8u16_v2), {3, 7}, 21);
    expectEverywhere(two("ElementMultiplyf32", nrkElementMultiplyf32), {1.5, -2.5}, -3.75);
    expectEverywhere(scalarCase("AddScalarf32", nrkAddScalarf32, 0.25f), {1.5}, 1.75);
    expectEverywhere(scalarCase("MultiplyScalarf32", nrkMultiplyScalarf32, -0.5f), {3}, -1.5);
    expectEverywhere(addScalars16(1000), {32000}, 32767);
    expectEverywhere(addScalars16(-1000), {-32000}, -32768);
    expectEverywhere(multiplyScalars16(3, 2), {1000}, 750);
    expectEverywhere(multiplyScalars16(3, -2), {1000}, 12000);
    expectEverywhere(multiplyScalars16(2, 0), {20000}, 32767);
    expectEverywhere(multiplyScalars16(-128, -10), {-20000}, 32767);
    // (-5 x 3 + 2) >> 2 = -13 >> 2 = -4: halves and the rest round toward
    // plus infinity on the rounded sum.
    expectEverywhere(multiplyScalars16(3, 2), {-5}, -4);
    expectEverywhere(addSquared(4), {200, 1000}, 3500);
    expectEverywhere(addSquared(1), {3, 10}, 15);
    expectEverywhere(addSquared(0), {255, 65535}, 65535);
    expectEverywhere(addSquared(-1), {255, 0}, 65535);
}

TEST(ArithValues, WeightedSumsRoundHalfUpOrHalfToEven)
{
    expectEverywhere(addWeighted({0.5f, 0.5f, 0}), {1, 2}, 2);
    expectEverywhere(addWeighted({0.5f, 0.5f, 0}), {1, 0}, 1);
    expectEverywhere(addWeighted({-1.0f, 0.0f, 0}), {173, 9}, 0);
    expectEverywhere(addWeighted({2.0f, 0.0f, 0}), {200, 9}, 255);
    // t = 128 (a + b): 0.5, 1.5, 2.5, 3.5 to even.
    expectEverywhere(addWeightedGamma({0.5f, 0.5f, 0.0f}), {1, 0}, 0);
    expectEverywhere(addWeightedGamma({0.5f, 0.5f, 0.0f}), {1, 2}, 2);
    expectEverywhere(addWeightedGamma({0.5f, 0.5f, 0.0f}), {2, 3}, 2);
    expectEverywhere(addWeightedGamma({0.5f, 0.5f, 0.0f}), {3, 4}, 4);
    // gamma 1 is G = 256: t = 256 -> 1. gamma -0.5 is G = -128: with
    // a = 2 and beta 0, t = 256 - 128 (0.5) -> 0; with a = 4, t = 384 (1.5)
    // -> 2.
    expectEverywhere(addWeightedGamma({0.5f, 0.5f, 1.0f}), {0, 0}, 1);
    expectEverywhere(addWeightedGamma({0.5f, 0.0f, -0.5f}), {2, 77}, 0);
    expectEverywhere(addWeightedGamma({0.5f, 0.0f, -0.5f}), {4, 77}, 2);
}

// Q8: w x 256 rounded half away from zero, kept whole (past 32 bits too), so
// that the sums are exact for any weight (A, B, G are the Q8 values; "up" is nrkAddWeightedu8,
// gamma aside, "even" nrkAddWeightedu8_v2). Weights of 128 or more once kept
// their low 16 bits: 128 at a = 100 gave 0, -129 gave 255.
TEST(ArithValues, WeightsRoundHalfAwayFromZeroAndNeverWrap)
{
    struct Row {
        Weights w;
        double a, b, up, even;
    };
    const Row rows[] = {
        // A = 1: (128 + 128) >> 8 = 1 (A = 0 would give 0).
        {{0.001953125f, 0.0f, 0.0f}, 128, 0, 1, 0},
        // A = -1, B = 256: -129 + 256 = 127 -> 0 (A = 0 would give 1).
        {{-0.001953125f, 1.0f, 0.0f}, 129, 1, 0, 0},
        // A = 32768, 256000, -33024 (16 bits kept: -32768, -6144, 32512).
        {{128.0f, 0.0f, 0.0f}, 100, 0, 255, 255},
        {{1000.0f, 0.0f, 0.0f}, 100, 0, 255, 255},
        {{-129.0f, 0.0f, 0.0f}, 100, 0, 0, 0},
        // Wide weights that nearly cancel. A = 32768, B = -32640, G = 128:
        // t = 12800 (50); with G 12928, 50.5 to even 50.
        {{128.0f, -127.5f, 0.5f}, 100, 100, 50, 50},
        // The 16-bit edge: 127.998046875 x 256 = 32767.5 rounds to A = 32768,
        // B = -32767: t = 200 -> 1 (A wrapped to -32768 would give 0).
        {{127.998046875f, -127.99609375f, 0.0f}, 200, 200, 1, 1},
        {{-128.001953125f, 128.0078125f, 0.0f}, 255, 255, 1, 1},
        // A = 65533 (255.99 x 256 = 65533.44), B = -65280: t = 25300 -> 99.
        {{255.99f, -255.0f, 0.0f}, 100, 100, 99, 99},
        // A = -256000, B = 256128: t = 6400 (25); with G = 128 6528 is 25.5,
        // to even 26.
        {{-1000.0f, 1000.5f, 0.5f}, 50, 50, 25, 26},
        // A = 256000, B = -255744, G = -64: t = 25600 (100); 25536 -> 99.75.
        {{1000.0f, -999.0f, -0.25f}, 100, 100, 100, 100},
        // |w| >= 2^23: A = 2^31 - 1 (or -2^31), exact on a zero pixel.
        {{1e30f, 0.5f, 0.0f}, 0, 200, 100, 100},
        {{1e30f, 0.5f, 0.0f}, 1, 200, 255, 255},
        {{-1e30f, 1.0f, 0.0f}, 0, 77, 77, 77},
        {{-1e30f, 1.0f, 0.0f}, 1, 77, 0, 0},
        // A = -B exactly: t = 0 -> 0; G = 512: 2 (A and B once saturated
        // to 2^31 - 1 and -2^31 gave -255 and 1).
        {{1e30f, -1e30f, 2.0f}, 255, 255, 0, 2},
        // Q8 values past 32 bits are exact (they were taken as 2^31 - 1 or
        // -2^31). 1e7 a - 9999999 b is b where a = b: 0 was given.
        {{1e7f, -9999999.0f, 0.0f}, 100, 100, 100, 100},
        {{1e7f, -9999999.0f, 0.0f}, 7, 8, 0, 0},
        {{1e7f, -9999999.0f, 0.0f}, 9, 8, 255, 255},
        // A = 2^31, G = -100 x 2^31 (once -2^31): 2^31 (a - 100) + 25600
        // is 100 at a = 100, below 0 at 99 (255 was given).
        {{8388608.0f, 0.5f, -838860800.0f}, 100, 200, 255, 100},
        {{8388608.0f, 0.5f, -838860800.0f}, 99, 200, 255, 0},
        // Weights of 2^100 (Q8 2^108) cancel exactly: G = 768 gives 3.
        {{std::ldexp(1.0f, 100), -std::ldexp(1.0f, 100), 3.0f}, 200, 200, 0, 3},
        // B = -(2^108 - 2^85): 2^108 a + B b is 2^85 at (1, 1), -2^108 + 2^86
        // at (1, 2).
        {{std::ldexp(1.0f, 100), -std::ldexp(8388607.0f, 77), 0.0f}, 1, 1, 255, 255},
        {{std::ldexp(1.0f, 100), -std::ldexp(8388607.0f, 77), 0.0f}, 1, 2, 0, 0},
        // 2^68 (a - b) - 256: -1 at a = b (0), 2^68 - 256 a step apart.
        {{std::ldexp(1.0f, 60), -std::ldexp(1.0f, 60), -1.0f}, 255, 255, 0, 0},
        {{std::ldexp(1.0f, 60), -std::ldexp(1.0f, 60), -1.0f}, 255, 254, 255, 255},
        // 16-bit weights, unchanged: A = -32768, B = 128: 32640 -> 128
        // (127.5 to even 128); -128 -> 0. A = 32765, B = -32765: 128.
        {{-128.0f, 0.5f, 0.0f}, 0, 255, 128, 128},
        {{-128.0f, 0.5f, 0.0f}, 1, 255, 0, 0},
        {{127.99f, -127.99f, 0.0f}, 200, 199, 128, 128},
        // G beyond int32 with the sum: 2^31 - 256 + 65280 is above the range
        // (255), -2^31 - 13056000 below it (0); wrapped they gave 0 and 255.
        {{0.5f, 0.5f, 8388607.0f}, 255, 255, 255, 255},
        {{-100.0f, -100.0f, -8388608.0f}, 255, 255, 0, 0},
        {{0.0f, 0.0f, 1e30f}, 0, 0, 0, 255},
        {{0.0f, 0.0f, -1e30f}, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "alpha " << r.w.alpha << " beta " << r.w.beta << " gamma " << r.w.gamma
                                        << " at " << r.a << ", " << r.b);
        expectEverywhere(addWeighted(r.w), {r.a, r.b}, r.up);
        expectEverywhere(addWeightedGamma(r.w), {r.a, r.b}, r.even);
    }
}

// A weight that is not a number or infinite has no weighted sum: refused,
// nothing written, under both bindings.
TEST(ArithValues, NonFiniteWeightsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Weights weights[] = {{nan, 0.5f, 0.0f}, {0.5f, nan, 0.0f}, {inf, 0.5f, 0.0f},
                               {0.5f, -inf, 0.0f}, {0.5f, 0.5f, nan}, {0.5f, 0.5f, -inf}};
    const uint8_t a[40] = {1, 2, 3}, b[40] = {4, 5, 6};
    forEachBinding([&](Binding) {
        for (const Weights& w : weights) {
            uint8_t d[40];
            std::memset(d, 0xA5, sizeof d);
            const bool imageWeight = std::isfinite(w.alpha) && std::isfinite(w.beta);
            EXPECT_EQ(nrkAddWeightedu8(a, 37, 1, 0, b, 0, w.alpha, w.beta, d, 0),
                      imageWeight ? NORLAK_SUCCESS : NORLAK_EBADPARAM);
            if (!imageWeight) {
                for (uint8_t v : d) ASSERT_EQ(v, 0xA5);
            }
            std::memset(d, 0xA5, sizeof d);
            EXPECT_EQ(nrkAddWeightedu8_v2(a, 37, 1, 0, b, 0, w.alpha, w.beta, w.gamma, d, 0), NORLAK_EBADPARAM);
            for (uint8_t v : d) ASSERT_EQ(v, 0xA5);
        }
    });
}

// floor(sqrt(a^2 + b^2)) clamped to 32767, by hand. Odd squares above 2^24,
// such as 32767^2, lie between two floats, and the float nearest them has a
// square root just below the length; (32258, 254) and (-20000, 200) sum to
// 32259^2 - 1 and 20001^2 - 1, whose roots lie just below the next integer.
TEST(ArithValues, MagnitudeIsTheFloorOfTheLength)
{
    const std::pair<std::vector<double>, double> stated[] = {
        {{1, 0}, 1},           {{100, 0}, 100},          {{300, 400}, 500},       {{3, 4}, 5},
        {{0, 0}, 0},           {{5, -12}, 13},           {{0, 29}, 29},           {{30000, 0}, 30000},
        {{32767, 0}, 32767},   {{-20001, 0}, 20001},     {{19659, 26212}, 32765}, {{32258, 254}, 32258},
        {{-20000, 200}, 20000}, {{23169, -23169}, 32765}, {{23170, 23170}, 32767},
        // Lengths of 32768 and more clamp: 32768, 32768.04, 46340.95.
        {{-32768, 0}, 32767},  {{23171, 23170}, 32767},  {{-32768, -32768}, 32767},
    };
    for (const auto& [in, out] : stated) expectEverywhere(kMagnitude, in, out);
}

TEST(ArithValues, PhaseTakesEighthTurnsAsThirtyTwoSteps)
{
    const std::pair<std::vector<double>, double> stated[] = {
        {{1, 0}, 0},     {{1, 1}, 32},    {{0, 1}, 64},     {{-1, 1}, 96},  {{-1, 0}, 128},
        {{-1, -1}, 160}, {{0, -1}, 192},  {{1, -1}, 224},   {{1000, -1}, 0}, {{0, 0}, 0},
    };
    for (const auto& [in, out] : stated) expectEverywhere(kPhase, in, out);
}

// The phase's vector columns (the first 8 x floor(width / 8)) and its last
// ones use other arithmetic; C mirrors the split, so both bindings give the
// same documented difference.
TEST(ArithValues, PhaseVectorAndLastColumnsDifferAsDocumented)
{
    forEachBinding([](Binding) {
        for (Layout layout : {kPacked, kPadded}) {
            const auto phase = runUniform(kPhase, {-1549, -1367}, 9, 2, layout);
            for (size_t r = 0; r < 2; ++r)
                EXPECT_EQ(phase[r], (std::vector<double>{157, 157, 157, 157, 157, 157, 157, 157, 158})) << layout.name;
        }
    });
}

// ---- The magnitude against an integer square root ---------------------------------

namespace {

// floor(sqrt(n)) digit by digit, in integers only.
uint32_t isqrtReference(uint64_t n)
{
    uint64_t root = 0;
    for (uint64_t bit = uint64_t{1} << 32; bit != 0; bit >>= 2) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return static_cast<uint32_t>(root);
}

int16_t magnitudeReference(int16_t a, int16_t b)
{
    const uint64_t n = static_cast<uint64_t>(int64_t{a} * a) + static_cast<uint64_t>(int64_t{b} * b);
    return static_cast<int16_t>(std::min<uint32_t>(isqrtReference(n), 32767));
}

// Describes the first element of got that is not the reference of (a, b).
std::string firstWrongMagnitude(const std::vector<int16_t>& a, const std::vector<int16_t>& b, const std::vector<int16_t>& got)
{
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != magnitudeReference(a[i], b[i]))
            return "(" + std::to_string(a[i]) + ", " + std::to_string(b[i]) + ") gives " + std::to_string(got[i]) +
                   ", not " + std::to_string(magnitudeReference(a[i], b[i]));
    return "";
}

} // namespace

// Every pair with |a|, |b| <= 300 (3,193 of them, (0, 0) included, have an
// integer length), as one long row and as rows of 601 that end in a last
// column.
TEST(ArithMagnitude, EveryPairUpToThreeHundredIsExact)
{
    constexpr uint32_t n = 601;
    std::vector<int16_t> a(n * n), b(n * n);
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            a[y * n + x] = static_cast<int16_t>(int(x) - 300);
            b[y * n + x] = static_cast<int16_t>(int(y) - 300);
        }
    forEachBinding([&](Binding binding) {
        for (uint32_t rows : {1u, n}) {
            const uint32_t width = n * n / rows, stride = 2 * width;
            std::vector<int16_t> out(n * n, -1);
            EXPECT_EQ(nrkMagnitudes16(a.data(), width, rows, stride, b.data(), stride, out.data(), stride), NORLAK_SUCCESS);
            EXPECT_EQ(firstWrongMagnitude(a, b, out), "") << nameOf(binding) << ", " << rows << " rows";
        }
    });
}

// Every row length from 1 to 17 (every number of last columns after 0, 1 and
// 2 vector steps) on odd strides with guard bytes, over pairs at the ends of
// the range and pairs whose sums of squares lie on or next to a square
// above 2^24, each pair in every column position.
TEST(ArithMagnitude, EveryColumnIsExactWithIntactGuards)
{
    const std::pair<int16_t, int16_t> pairs[] = {
        {-32768, -32768}, {-32768, 0},   {32767, 32767},  {32767, -32768}, {0, -32768},     {-32767, 0},
        {32767, 0},       {-20001, 0},   {19659, 26212},  {19659, 26211},  {-19659, 26213}, {32258, 254},
        {32258, -255},    {-20000, 200}, {20000, -201},   {23170, 23170},  {23170, -23171}, {24576, 18432},
        {4097, 0},        {0, 0},        {1, 0},          {0, 29},         {3, -4},         {-5, 12},
        {181, 181},       {-1, -1},      {4095, 4096},
    };
    const size_t count = std::size(pairs);
    for (uint32_t w = 1; w <= 17; ++w)
        for (Layout layout : {kPadded, kMisaligned}) {
            const Layout l = scaled(layout, 2);
            const uint32_t h = 3;
            Plane pa(2 * w, h, l, 1, Plane::kSource), pb(2 * w, h, l, 2, Plane::kSource);
            std::vector<int16_t> a, b;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    const auto [va, vb] = pairs[(y * 11 + x + w * 5) % count];
                    std::memcpy(pa.row(y) + 2 * x, &va, 2);
                    std::memcpy(pb.row(y) + 2 * x, &vb, 2);
                    a.push_back(va);
                    b.push_back(vb);
                }
            forEachBinding([&](Binding binding) {
                Plane out(2 * w, h, l, 3);
                EXPECT_EQ(nrkMagnitudes16(reinterpret_cast<const int16_t*>(pa.data()), w, h, strideArgument(pa, l, 2),
                                          reinterpret_cast<const int16_t*>(pb.data()), strideArgument(pb, l, 2),
                                          reinterpret_cast<int16_t*>(out.data()), strideArgument(out, l, 2)),
                          NORLAK_SUCCESS);
                std::vector<int16_t> got(size_t{w} * h);
                for (uint32_t y = 0; y < h; ++y) std::memcpy(got.data() + size_t{y} * w, out.row(y), 2 * w);
                const std::string where = std::string(nameOf(binding)) + " width " + std::to_string(w) + " " + layout.name;
                EXPECT_EQ(firstWrongMagnitude(a, b, got), "") << where;
                EXPECT_EQ(out.guardReport(), "") << where;
            });
        }
}

// ---- Refusals and in-place use ---------------------------------------------------

TEST(ArithPolicy, AnyOtherPolicyIsRefusedBeforeAnythingIsWritten)
{
    const uint8_t a8[40] = {1, 2, 3}, b8[40] = {4, 5, 6};
    const int16_t a16[40] = {1, 2, 3}, b16[40] = {4, 5, 6};
    const uint16_t u16[40] = {7};
    forEachBinding([&](Binding) {
        for (int raw : {2, 7, -1}) {
            const auto p = static_cast<nrkConvertPolicy>(raw);
            uint8_t d8[40];
            int16_t d16[40];
            uint16_t du16[40];
            std::memset(d8, 0xA5, sizeof d8);
            std::memset(d16, 0xA5, sizeof d16);
            std::memset(du16, 0xA5, sizeof du16);
            EXPECT_EQ(nrkAddu8(a8, 37, 1, 0, b8, 0, p, d8, 0), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkSubtractu8(a8, 37, 1, 0, b8, 0, p, d8, 0), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkAdds16_v2(a16, 37, 1, 0, b16, 0, p, d16, 0), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkSubtracts16(a16, 37, 1, 0, b16, 0, p, d16, 0), NORLAK_EBADPARAM);
            EXPECT_EQ(nrkAddu16u8u16(u16, 37, 1, 0, b8, 0, p, du16, 0), NORLAK_EBADPARAM);
            for (int8_t k : {int8_t{-128}, int8_t{0}, int8_t{5}}) {
                EXPECT_EQ(nrkElementMultiplyu8(a8, 37, 1, 0, b8, 0, k, p, d8, 0), NORLAK_EBADPARAM);
                EXPECT_EQ(nrkElementMultiplyu8s16(a8, 37, 1, 0, b8, 0, k, p, d16, 0), NORLAK_EBADPARAM);
                EXPECT_EQ(nrkElementMultiplys16(a16, 37, 1, 0, b16, 0, k, p, d16, 0), NORLAK_EBADPARAM);
            }
            for (size_t i = 0; i < 40; ++i) {
                ASSERT_EQ(d8[i], 0xA5);
                ASSERT_EQ(static_cast<uint16_t>(d16[i]), 0xA5A5);
                ASSERT_EQ(du16[i], 0xA5A5);
            }
        }
    });
}

// The members that may write over a source read every element first: the
// result in place equals the result into another buffer.
TEST(ArithInPlace, SumsAndWeightedSumsMayOverwriteTheirSource)
{
    const uint32_t w = 45, h = 3;
    std::vector<uint8_t> a(w * h), b(w * h);
    std::vector<uint16_t> a16(w * h);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint8_t>(i * 37 + 11);
        b[i] = static_cast<uint8_t>(i * 91 + 200);
        a16[i] = static_cast<uint16_t>(i * 4099 + 65000);
    }
    forEachBinding([&](Binding) {
        auto check8 = [&](const char* what, auto run) {
            std::vector<uint8_t> out(w * h), in = a;
            run(a.data(), out.data());
            run(in.data(), in.data());
            EXPECT_EQ(in, out) << what;
        };
        check8("Addu8", [&](const uint8_t* s, uint8_t* d) { nrkAddu8(s, w, h, 0, b.data(), 0, kSat, d, 0); });
        check8("Subtractu8", [&](const uint8_t* s, uint8_t* d) { nrkSubtractu8(s, w, h, 0, b.data(), 0, kWrap, d, 0); });
        check8("AddWeightedu8", [&](const uint8_t* s, uint8_t* d) { nrkAddWeightedu8(s, w, h, 0, b.data(), 0, 0.6f, 0.4f, d, 0); });
        check8("AddWeightedu8_v2",
               [&](const uint8_t* s, uint8_t* d) { nrkAddWeightedu8_v2(s, w, h, 0, b.data(), 0, 0.5f, 0.5f, 3.0f, d, 0); });

        std::vector<uint16_t> sum(w * h), acc = a16;
        nrkAddu16u8u16(a16.data(), w, h, 0, b.data(), 0, kSat, sum.data(), 0);
        nrkAddu16u8u16(acc.data(), w, h, 0, b.data(), 0, kSat, acc.data(), 0);
        EXPECT_EQ(acc, sum) << "Addu16u8u16";

        // The squared accumulation runs in place on its second source.
        std::vector<uint16_t> squared(w * h);
        acc = a16;
        nrkAddSquaredu8u16(a.data(), w, h, 0, a16.data(), 0, -1, squared.data(), 0);
        nrkAddSquaredu8u16(a.data(), w, h, 0, acc.data(), 0, -1, acc.data(), 0);
        EXPECT_EQ(acc, squared) << "AddSquaredu8u16";
    });
}

// ---- OpenCV as a peer ----------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

cv::Mat randomMat(int rows, int cols, int type, uint32_t seed, double lo, double hi)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, lo, hi);
    return m;
}

constexpr int kRows = 5, kCols = 67;

template <class T>
T* ptr(cv::Mat& m)
{
    return m.ptr<T>();
}

uint32_t stepOf(const cv::Mat& m) { return static_cast<uint32_t>(m.step); }

} // namespace

TEST(ArithOpenCV, SaturatingSumsAndDifferencesAreExact)
{
    cv::setNumThreads(1);
    cv::Mat a8 = randomMat(kRows, kCols, CV_8U, 1, 0, 256), b8 = randomMat(kRows, kCols, CV_8U, 2, 0, 256);
    cv::Mat a16 = randomMat(kRows, kCols, CV_16S, 3, -32768, 32768),
            b16 = randomMat(kRows, kCols, CV_16S, 4, -32768, 32768);
    cv::Mat af = randomMat(kRows, kCols, CV_32F, 5, -1e4, 1e4), bf = randomMat(kRows, kCols, CV_32F, 6, -1e4, 1e4);
    forEachBinding([&](Binding) {
        cv::Mat ours, peer;
        auto same = [&](const char* what) { EXPECT_EQ(cv::norm(ours, peer, cv::NORM_INF), 0.0) << what; };

        ours.create(kRows, kCols, CV_8U);
        nrkAddu8(a8.data, kCols, kRows, stepOf(a8), b8.data, stepOf(b8), kSat, ours.data, stepOf(ours));
        cv::add(a8, b8, peer);
        same("Addu8");
        nrkSubtractu8(a8.data, kCols, kRows, stepOf(a8), b8.data, stepOf(b8), kSat, ours.data, stepOf(ours));
        cv::subtract(a8, b8, peer);
        same("Subtractu8");

        ours.create(kRows, kCols, CV_16S);
        nrkAdds16_v2(ptr<int16_t>(a16), kCols, kRows, stepOf(a16), ptr<int16_t>(b16), stepOf(b16), kSat,
                     ptr<int16_t>(ours), stepOf(ours));
        cv::add(a16, b16, peer);
        same("Adds16_v2");
        nrkAdds16(ptr<int16_t>(a16), kCols, kRows, stepOf(a16), ptr<int16_t>(b16), stepOf(b16), ptr<int16_t>(ours), stepOf(ours));
        same("Adds16");
        nrkSubtracts16(ptr<int16_t>(a16), kCols, kRows, stepOf(a16), ptr<int16_t>(b16), stepOf(b16), kSat,
                       ptr<int16_t>(ours), stepOf(ours));
        cv::subtract(a16, b16, peer);
        same("Subtracts16");
        nrkSubtractu8s16(a8.data, kCols, kRows, stepOf(a8), b8.data, stepOf(b8), ptr<int16_t>(ours), stepOf(ours));
        cv::subtract(a8, b8, peer, cv::noArray(), CV_16S);
        same("Subtractu8s16");

        ours.create(kRows, kCols, CV_16U);
        nrkAddu8u16(a8.data, kCols, kRows, stepOf(a8), b8.data, stepOf(b8), ptr<uint16_t>(ours), stepOf(ours));
        cv::add(a8, b8, peer, cv::noArray(), CV_16U);
        same("Addu8u16");
        nrkElementMultiplyu8u16(a8.data, kCols, kRows, stepOf(a8), b8.data, stepOf(b8), ptr<uint16_t>(ours), stepOf(ours));
        cv::multiply(a8, b8, peer, 1.0, CV_16U);
        same("ElementMultiplyu8u16");

        ours.create(kRows, kCols, CV_32F);
        nrkAddf32(ptr<float>(af), kCols, kRows, stepOf(af), ptr<float>(bf), stepOf(bf), ptr<float>(ours), stepOf(ours));
        cv::add(af, bf, peer);
        same("Addf32");
        nrkElementMultiplyf32(ptr<float>(af), kCols, kRows, stepOf(af), ptr<float>(bf), stepOf(bf), ptr<float>(ours),
                              stepOf(ours));
        cv::multiply(af, bf, peer);
        same("ElementMultiplyf32");
    });
}

// OpenCV rounds halves to even where these products and sums round them up;
// elsewhere the results agree exactly.
TEST(ArithOpenCV, ScaledProductsAndWeightedSumsDifferOnlyAtHalves)
{
    cv::setNumThreads(1);
    cv::Mat a = randomMat(kRows, kCols, CV_8U, 7, 0, 256), b = randomMat(kRows, kCols, CV_8U, 8, 0, 256);
    forEachBinding([&](Binding) {
        for (int k : {-1, 0, 1, 4, 8}) {
            cv::Mat ours(kRows, kCols, CV_8U), peer;
            nrkElementMultiplyu8(a.data, kCols, kRows, stepOf(a), b.data, stepOf(b), static_cast<int8_t>(k), kSat,
                                 ours.data, stepOf(ours));
            cv::multiply(a, b, peer, std::ldexp(1.0, -k));
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    const int t = a.at<uint8_t>(r, c) * b.at<uint8_t>(r, c);
                    const bool half = k > 0 && (t & ((1 << k) - 1)) == (1 << (k - 1));
                    const int diff = ours.at<uint8_t>(r, c) - peer.at<uint8_t>(r, c);
                    EXPECT_TRUE(half ? std::abs(diff) <= 1 : diff == 0) << "k " << k << " at " << r << "," << c;
                }
        }
        // Weights that are whole Q8 steps, so that only the rounding differs.
        const Weights weights[] = {{0.25f, 0.75f, 0.0f}, {0.5f, 0.5f, 3.0f}, {1.5f, -0.375f, 10.5f}};
        for (const Weights& w : weights) {
            cv::Mat ours(kRows, kCols, CV_8U), even(kRows, kCols, CV_8U), peer;
            nrkAddWeightedu8(a.data, kCols, kRows, stepOf(a), b.data, stepOf(b), w.alpha, w.beta, ours.data, stepOf(ours));
            nrkAddWeightedu8_v2(a.data, kCols, kRows, stepOf(a), b.data, stepOf(b), w.alpha, w.beta, w.gamma, even.data,
                                stepOf(even));
            cv::addWeighted(a, w.alpha, b, w.beta, w.gamma, peer);
            EXPECT_LE(cv::norm(even, peer, cv::NORM_INF), 1.0);
            if (w.gamma == 0.0f) {
                EXPECT_LE(cv::norm(ours, peer, cv::NORM_INF), 1.0);
            }
        }
    });
}

// OpenCV computes the angle in float, and ours is an approximation within
// one step of it rounded (circularly, 256 steps a turn). The length is exact:
// in double the squares, their sum and its correctly rounded square root
// have the exact floor (a sum below 2^52 is never within a rounding of the
// next square), so cv::magnitude on double images floored and clamped is
// the expected value itself.
TEST(ArithOpenCV, MagnitudeExactAndPhaseWithinOneStep)
{
    cv::setNumThreads(1);
    cv::Mat a = randomMat(kRows, kCols, CV_16S, 9, -32768, 32768),
            b = randomMat(kRows, kCols, CV_16S, 10, -32768, 32768);
    // Lengths below the clamp in the first row, near squares at its start.
    a.row(0) *= 0.7;
    b.row(0) *= 0.7;
    const int16_t nearSquares[][2] = {{-32768, -32768}, {32767, 0}, {-20001, 0}, {19659, 26212}, {32258, 254}, {-20000, 200}};
    for (int c = 0; c < static_cast<int>(std::size(nearSquares)); ++c) {
        a.at<int16_t>(0, c) = nearSquares[c][0];
        b.at<int16_t>(0, c) = nearSquares[c][1];
    }
    cv::Mat fa, fb, da, db, length, angle;
    a.convertTo(fa, CV_32F);
    b.convertTo(fb, CV_32F);
    a.convertTo(da, CV_64F);
    b.convertTo(db, CV_64F);
    cv::magnitude(da, db, length);
    cv::phase(fa, fb, angle, true);
    forEachBinding([&](Binding) {
        cv::Mat mag(kRows, kCols, CV_16S), ph(kRows, kCols, CV_8U);
        nrkMagnitudes16(ptr<int16_t>(a), kCols, kRows, stepOf(a), ptr<int16_t>(b), stepOf(b), ptr<int16_t>(mag), stepOf(mag));
        nrkPhases16(ptr<int16_t>(a), kCols, kRows, stepOf(a), ptr<int16_t>(b), stepOf(b), ph.data, stepOf(ph));
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const double m = std::min(std::floor(length.at<double>(r, c)), 32767.0);
                EXPECT_EQ(mag.at<int16_t>(r, c), m) << r << "," << c;
                const double steps = angle.at<float>(r, c) / 360.0 * 256.0;
                const double d = std::fmod(std::abs(ph.at<uint8_t>(r, c) - steps), 256.0);
                EXPECT_LE(std::min(d, 256.0 - d), 1.0) << r << "," << c;
            }
    });
}

#endif
