// Numeric utilities, fixed-point basic operations, hardware-exact
// conversions and the NEON portability layer.
#include "common/norlakArith.h"
#include "common/norlakRuntime.h"
#include "processor/norlakBasicOp.h"
#include "tamsa/norlakV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Comparing bit patterns instead of floats makes -0.0 differ from 0.0 and lets a NaN equal an
// identical NaN, neither of which == on floats would do.
uint32_t bits(float f) { return static_cast<uint32_t>(nrk::bitsOf(f)); }
float fromBits(uint32_t b) { return nrk::floatOfBits(b); }
} // namespace

TEST(Numeric, InverseSquareRootBits)
{
    // The expected values pin an approximation, not the true root: 0x3EFFFFB7 lies 73 steps below
    // 0.5 (0x3F000000), and the result for 1.0 is also 73 steps low. An exact implementation would
    // fail here.
    EXPECT_EQ(bits(nrkIsqrt(4.0f)), 0x3EFFFFB7u);
    EXPECT_EQ(bits(nrkIsqrt(1.0f)), 0x3F7FFFB7u);
    // Zero has no finite inverse root, yet the result must be a large finite number, so that later
    // arithmetic does not meet an infinity.
    EXPECT_TRUE(std::isfinite(nrkIsqrt(0.0f)));
    EXPECT_GT(nrkIsqrt(0.0f), 1e18f);
}

TEST(Numeric, Atan2InQuarterTurns)
{
    // Angles run from 0 to 4 instead of turning negative: (-1, 1) gives 3.5, not -0.5. The sign of
    // a zero y matters, since -0.0 with positive x lands on 4.0 and +0.0 on 0.0. The (2, 1) entry
    // is about 0.7031 where the true angle is about 0.7048, so it pins the approximation's own
    // error.
    struct Case {
        float y, x, expected;
    } cases[] = {
        {1, 1, 0.5f}, {1, 0, 1.0f}, {0, -1, 2.0f}, {-1, 0, 3.0f}, {-1, 1, 3.5f},
        {0, 0, 0.0f}, {-0.0f, 1, 4.0f}, {0.0f, 1, 0.0f}, {2, 1, fromBits(0x3F33FF79u)},
    };
    for (const Case& c : cases) EXPECT_EQ(bits(nrkAtan2(c.y, c.x)), bits(c.expected)) << c.y << "," << c.x;
}

TEST(Numeric, MinimalStandardGenerator)
{
    // A positive argument sets the state and returns 0; zero or a negative one draws the next
    // value, state * 16807 mod 2^31 - 1. From seed 1 that gives 16807, then 16807^2 = 282475249.
    // The state persists between calls, so the order of these lines matters.
    EXPECT_EQ(randValue(1), 0);
    EXPECT_EQ(randValue(0), 16807);
    EXPECT_EQ(randValue(0), 282475249);
    EXPECT_EQ(randValue(-3), 1622650073);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(randValue(100), 0);
    // Repeated seeding restarts the state without advancing it, so the next draw is 100 * 16807.
    EXPECT_EQ(randValue(0), 1680700);
}

// Holds only while nothing has seeded the generator in this process. MinimalStandardGenerator
// leaves its state at 1680700, so this test needs a process in which that one has not run.
TEST(FreshRandom, UnseededStateSticksAtTheModulus)
{
    EXPECT_EQ(randValue(0), 2147483647);
    EXPECT_EQ(randValue(0), 2147483647);
}

TEST(Numeric, FastExponential)
{
    // The exponential is coarse by design of these expectations: 0.375 stands where e^-1 is about
    // 0.3679, and an input of 0 gives about 0.971, not 1.
    EXPECT_EQ(nrkExp(-1.0f), 0.375f);
    EXPECT_NEAR(nrkExp(0.0f), 0.9713478f, 1e-7f);
    // Exponents below -126 are clamped to -126, so both calls give the same value.
    EXPECT_EQ(nrkPow2(-500.0f), nrkPow2(-126.0f));
    // Floats near 126.94 are 2^-17 apart, so after scaling by 2^23 the result is a multiple of 64:
    // 123561 * 64 = 7907904, where exact arithmetic would give about 7907899.
    EXPECT_EQ(bits(nrkPow2(-126.0f)), 7907904u); // (-126 + 126.942695f) * 2^23 in float
    // Far above the float range the bit pattern saturates instead of being undefined.
    EXPECT_EQ(bits(nrkPow2(1e30f)), 0xFFFFFFFFu);
    EXPECT_EQ(bits(nrkPow2(std::numeric_limits<float>::quiet_NaN())), 0u);
}

TEST(BasicOp, SaturatingShiftsAndNormalisation)
{
    using namespace nrk::basicop;
    // Doubling 2^30 passes the largest Word32 and saturates, while doubling -2^30 on the next line
    // gives exactly -2^31, which still fits.
    EXPECT_EQ(L_shl(0x40000000, 1), 0x7FFFFFFF);
    EXPECT_EQ(L_shl(static_cast<Word32>(0xC0000000u), 1), static_cast<Word32>(0x80000000u));
    // A negative count shifts right arithmetically, and a count beyond the word width leaves only
    // the sign: 0 for 5, -1 for -5.
    EXPECT_EQ(L_shl(5, -40), 0);
    EXPECT_EQ(L_shl(-5, -40), -1);
    EXPECT_EQ(L_shl(0, 40), 0);
    EXPECT_EQ(L_shl(7, 0), 7);
    EXPECT_EQ(L_shr(-8, 1), -4);
    EXPECT_EQ(L_shr(-1, 31), -1);
    // The result is the left shift that brings a value to full scale without overflow: 1 needs 30
    // to reach 0x40000000. -0x40000000 can still move by one because -2^31 is representable. Zero
    // has no such shift and yields 0.
    EXPECT_EQ(norm_l(1), 30);
    EXPECT_EQ(norm_l(0x40000000), 0);
    EXPECT_EQ(norm_l(-0x40000000), 1);
    EXPECT_EQ(norm_l(-1), 31);
    EXPECT_EQ(norm_l(0), 0);
    EXPECT_EQ(norm_s(1), 14);
    EXPECT_EQ(norm_s(-1), 15);
    // -2^31 has no positive counterpart in 32 bits, so both abs and negate saturate.
    EXPECT_EQ(L_abs(static_cast<Word32>(0x80000000u)), 0x7FFFFFFF);
    EXPECT_EQ(L_negate(static_cast<Word32>(0x80000000u)), 0x7FFFFFFF);
    EXPECT_EQ(L_add(0x7FFFFFFF, 1), 0x7FFFFFFF);
    EXPECT_EQ(L_sub(static_cast<Word32>(0x80000000u), 1), static_cast<Word32>(0x80000000u));
    EXPECT_EQ(add(0x7FFF, 1), 0x7FFF);
    // In Q15, 0x4000 is 0.5, so the product 0.25 comes back as 0x2000.
    EXPECT_EQ(mult_r(0x4000, 0x4000), 0x2000);
    // L_mult doubles the product: 2^30 becomes 2^31, the one input pair that overflows and has to
    // saturate.
    EXPECT_EQ(L_mult(static_cast<Word16>(-0x8000), static_cast<Word16>(-0x8000)), 0x7FFFFFFF);
    // Adding half of the low word before keeping the high word rounds 1.5 up: 0x18000 + 0x8000 =
    // 0x20000.
    EXPECT_EQ(round_fx(0x00018000), 2);
    // This is the plain high word with no doubling: 2^60 >> 32 = 2^28.
    EXPECT_EQ(multh_32(0x40000000, 0x40000000), 0x10000000);
}

TEST(Arith, ConversionsBehaveLikeTheHardware)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(nrk::cvtF32ToS32(nan), 0);
    EXPECT_EQ(nrk::cvtF32ToS32(3e9f), INT32_MAX);
    EXPECT_EQ(nrk::cvtF32ToS32(-inf), INT32_MIN);
    EXPECT_EQ(nrk::cvtF32ToS32(-2.7f), -2);
    EXPECT_EQ(nrk::cvtF32ToU32(-1.0f), 0u);
    EXPECT_EQ(nrk::cvtF32ToU32(5e9f), UINT32_MAX);
    // Ties go to the even neighbour here, so 2.5 gives 2 and -3.5 gives -4; the RoundAway variant
    // takes 2.5 to 3.
    EXPECT_EQ(nrk::cvtRoundF32ToS32(2.5f), 2);
    EXPECT_EQ(nrk::cvtRoundF32ToS32(-3.5f), -4);
    EXPECT_EQ(nrk::cvtRoundAwayF32ToS32(2.5f), 3);
    EXPECT_EQ(nrk::sar32(-5, 1), -3);
    // C++ leaves shifts by 32 or more undefined, so these helpers fix the answer: sign fill to the
    // right, zero to the left.
    EXPECT_EQ(nrk::sar32(-5, 40), -1);
    EXPECT_EQ(nrk::shl32(-1, 31), INT32_MIN);
    EXPECT_EQ(nrk::shl32(1, 32), 0);
}

// The NEON layer must give the hardware's bits on every build: the estimate
// instructions, the fused steps, the pairwise across-lane sum and the
// saturating conversions. The expected values were measured on the aarch64
// build; the scalar mirrors used by C code must agree lane for lane.
namespace {

// Besides ordinary values this covers subnormals, both zeros, infinities and NaNs. 0x00200000 is
// 2^-128, whose reciprocal 2^128 is just past the largest float, and 0x001FFFFF is the next value
// below it.
const float kInputs[] = {
    1.0f, 3.0f, 0.1f, 1234.5f, -7.25f, 1e-39f, 3e-39f, 1e-45f, 2e38f, 0.0f, -0.0f,
    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(), fromBits(0x7F800001u), fromBits(0x00200000u), fromBits(0x001FFFFFu),
};

template <class F>
void lanewise(const float* in, float* out, F f)
{
    for (int i = 0; i < 4; ++i) out[i] = f(in[i]);
}

} // namespace

TEST(NeonExact, EstimatesMatchTheScalarMirrors)
{
    constexpr size_t n = sizeof kInputs / sizeof kInputs[0];
    for (size_t i = 0; i < n; ++i) {
        // The window wraps round the table, so each input passes through all four lanes.
        const float in[4] = {kInputs[i], kInputs[(i + 1) % n], kInputs[(i + 2) % n], kInputs[(i + 3) % n]};
        float hw[4], mirror[4];
        vst1q_f32(hw, vrecpeq_f32(vld1q_f32(in)));
        lanewise(in, mirror, nrk::recipEstimate);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(bits(hw[k]), bits(mirror[k])) << "recpe " << in[k];
        vst1q_f32(hw, vrsqrteq_f32(vld1q_f32(in)));
        lanewise(in, mirror, nrk::rsqrtEstimate);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(bits(hw[k]), bits(mirror[k])) << "rsqrte " << in[k];
        // Reversing the lanes pairs different inputs. The window starting at 0.0 multiplies zeros
        // by infinities, a special case of the step instructions.
        const float other[4] = {in[3], in[2], in[1], in[0]};
        vst1q_f32(hw, vrecpsq_f32(vld1q_f32(in), vld1q_f32(other)));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(bits(hw[k]), bits(nrk::recipStep(in[k], other[k]))) << "recps " << in[k];
        vst1q_f32(hw, vrsqrtsq_f32(vld1q_f32(in), vld1q_f32(other)));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(bits(hw[k]), bits(nrk::rsqrtStep(in[k], other[k]))) << "rsqrts " << in[k];
    }
}

// The previous test only shows that the two implementations agree; these constants also catch both
// drifting together. The estimates are coarse: for 1.0 the result is 0x3F7F8000, or 0.998046875.
TEST(NeonExact, PinnedHardwareValues)
{
    const float in[4] = {1.0f, 3.0f, 0.1f, 1234.5f};
    float out[4];
    vst1q_f32(out, vrecpeq_f32(vld1q_f32(in)));
    EXPECT_EQ(bits(out[0]), 0x3F7F8000u);
    EXPECT_EQ(bits(out[1]), 0x3EAA8000u);
    EXPECT_EQ(bits(out[2]), 0x41200000u);
    EXPECT_EQ(bits(out[3]), 0x3A548000u);
    vst1q_f32(out, vrsqrteq_f32(vld1q_f32(in)));
    EXPECT_EQ(bits(out[0]), 0x3F7F8000u);
    EXPECT_EQ(bits(out[1]), 0x3F138000u);
    EXPECT_EQ(bits(out[2]), 0x404A8000u);
    EXPECT_EQ(bits(out[3]), 0x3CE90000u);
    const float inf = std::numeric_limits<float>::infinity();
    const float a[4] = {inf, 0.0f, 7.0f, 1.0f / 3.0f};
    const float b[4] = {0.0f, -inf, 1.0f / 7.0f, 3.0f};
    vst1q_f32(out, vrecpsq_f32(vld1q_f32(a), vld1q_f32(b)));
    // Zero times infinity counts as a zero product in the step instructions, giving 2 here and 3 /
    // 2 = 1.5 for the square root step, not NaN.
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 2.0f);
    // Fused: 2 - 7 * fl(1/7) keeps the product's low bits (unfused gives 1).
    EXPECT_EQ(bits(out[2]), 0x3F7FFFFFu);
    vst1q_f32(out, vrsqrtsq_f32(vld1q_f32(a), vld1q_f32(b)));
    EXPECT_EQ(out[0], 1.5f);
}

TEST(NeonExact, AcrossLaneSumIsPairwise)
{
    // Opaque to the compiler: a constant vector would be folded at compile
    // time, in an order of the compiler's choosing.
    static volatile float source[4] = {1.0f, 1e8f, -1e8f, 1.0f};
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = source[i];
    // Pairwise: (1 + 1e8) + (-1e8 + 1) = 0; left to right would give 1.
    EXPECT_EQ(vaddvq_f32(vld1q_f32(v)), 0.0f);
    // Floats near 1e8 are 8 apart, so each 1 vanishes inside its pair and the halves cancel. The
    // scalar mirror has to keep the same grouping.
    EXPECT_EQ(nrk::addAcross4(v[0], v[1], v[2], v[3]), 0.0f);
}

TEST(NeonExact, ConversionsSaturateAndZeroNaN)
{
    // 3e9 separates the two conversions: it saturates to INT32_MAX when signed but fits in
    // unsigned. The negative inputs become 0 when unsigned, and -2.5 truncates to -2 when signed.
    const float in[4] = {std::numeric_limits<float>::quiet_NaN(), 3e9f, -3e9f, -2.5f};
    int32_t s[4];
    uint32_t u[4];
    vst1q_s32(s, vcvtq_s32_f32(vld1q_f32(in)));
    vst1q_u32(u, vcvtq_u32_f32(vld1q_f32(in)));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s[k], nrk::cvtF32ToS32(in[k])) << k;
        EXPECT_EQ(u[k], nrk::cvtF32ToU32(in[k])) << k;
    }
}
