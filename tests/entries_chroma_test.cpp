// Entry points of chroma resampling, interleaving and channels: stride
// defaults, rules, checks and the frame, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace nrktest;

namespace {

// The 64-byte alignment makes offsets predictable: A + 8 is 8-aligned but not 16-aligned. Sizes
// such as 640x2 exceed these buffers, so the fakes must record the pointers without touching the
// pixels.
alignas(64) uint8_t g_bufA[64];
alignas(64) uint8_t g_bufB[64];
alignas(64) uint8_t g_bufC[64];
uint8_t* const A = g_bufA;
uint8_t* const B = g_bufB;
uint8_t* const C = g_bufC;

} // namespace

TEST(EntryChroma, DeinterleavePassesZeroStridesAndRefusesShortSource)
{
    FakeMember fake(nrkFuncTable.nrkDeinterleaveu8_);
    LogCapture log;
    nrkDeinterleaveu8(A, 8, 2, 0, B, 0, C, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    const CallRecord& call = recordedCalls()[0];
    EXPECT_EQ(call.slot, NRK_IMPL_C);
    // Arguments are recorded in parameter order, so 3, 5 and 7 are the three strides. They reach
    // the implementation as the zeros given, with no default filled in.
    EXPECT_EQ(call.args[3].bits, 0u);
    EXPECT_EQ(call.args[5].bits, 0u);
    EXPECT_EQ(call.args[7].bits, 0u);
    EXPECT_TRUE(log.records().empty());

    recordedCalls().clear();
    // An interleaved row of 100 pairs needs 200 bytes, so a source stride of 150 is refused.
    nrkDeinterleaveu8(A, 100, 1, 150, B, 0, C, 0);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_lib_log"),
              std::vector<std::string>{assertion(
                  "nrkDeinterleaveu8",
                  "src && dst0 && dst1 && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*2) && "
                  "(dst0Stride == 0 || dst0Stride >= srcWidth) && (dst1Stride == 0 || dst1Stride >= srcWidth)")});
}

TEST(EntryChroma, UpsampleHorizontalDefaultsAndCheckText)
{
    FakeMember fake(nrkFuncTable.nrkUpsampleHorizontalu8_);
    LogCapture log;
    nrkUpsampleHorizontalu8(A, 640, 2, 0, B, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // Here zeros are replaced before the call: the source stride becomes the width, 640, and the
    // destination stride 2 * 640 = 1280.
    EXPECT_EQ(recordedCalls()[0].args[3].bits, 640u);
    EXPECT_EQ(recordedCalls()[0].args[5].bits, 1280u);

    recordedCalls().clear();
    // 1279 is one byte below the doubled row, the largest stride that must still be refused.
    nrkUpsampleHorizontalu8(A, 640, 2, 0, B, 1279);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_lib_log"),
              std::vector<std::string>{assertion(
                  "nrkUpsampleHorizontalu8",
                  "src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && (dstStride >= (2 * srcWidth))")});
}

TEST(EntryChroma, WideProductsDoNotWrapIntoShortStrides)
{
    FakeMember fake(nrkFuncTable.nrkUpsampleHorizontalInterleavedu8_);
    LogCapture log;
    // srcWidth * 4 wraps to 4 in 32 bits: the default stride would be 4.
    nrkUpsampleHorizontalInterleavedu8(A, 0x40000001u, 1, 0, B, 0);
    // The true row is 0x100000004 bytes, which no 32-bit stride can express, so the call must stop
    // at the check.
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
}

TEST(EntryChroma, RuleUFallsBackForDspAndGpuWhateverTheSwitch)
{
    FakeMember fake(nrkFuncTable.nrkUpsampleVerticalu8_);
    for (NRK_IMPL kind : {NRK_IMPL_Zdsp, NRK_IMPL_Gpu, NRK_IMPL_Rdsp}) {
        SelectKind select(NRK_API_UpsampleVerticalu8, kind);
        // The switch is a global. It is put back before the ASSERT below, which leaves the test on
        // failure and would otherwise leak the 0 into later tests.
        const uint32_t savedSwitch = HW_constraint_checks_enable;
        HW_constraint_checks_enable = 0;
        recordedCalls().clear();
        nrkUpsampleVerticalu8(A + 8, 16, 2, 0, B, 0); // 8-aligned, not 16-aligned
        HW_constraint_checks_enable = savedSwitch;
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
    }
    // With both pointers 64-aligned the same entry keeps the selected kind, so the misaligned
    // source caused the fallback above.
    SelectKind select(NRK_API_UpsampleVerticalu8, NRK_IMPL_Zdsp);
    recordedCalls().clear();
    nrkUpsampleVerticalu8(A, 16, 2, 0, B, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Zdsp);
}

TEST(EntryChroma, InterleaveDefaultStrideDecidesTheFallBack)
{
    FakeMember fake(nrkFuncTable.nrkInterleaveu8_);
    SelectKind select(NRK_API_Interleaveu8, NRK_IMPL_Zdsp);
    // Zero destination strides stand for two bytes per pixel: 2 * 100 = 200 leaves 8 modulo 16,
    // while 2 * 104 = 208 is a multiple of 16 and keeps the selected kind.
    nrkInterleaveu8(A, B, 100, 1, 0, 0, C, 0);
    nrkInterleaveu8(A, B, 104, 1, 0, 0, C, 0);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Zdsp);
}

TEST(EntryChroma, CbCrSwapDspRuleIsGatedBySwitch)
{
    FakeMember fake(nrkFuncTable.nrkColorCbCrSwapu8_);
    SelectKind select(NRK_API_ColorCbCrSwapu8, NRK_IMPL_Zdsp);
    struct Case {
        uint32_t width, height;
        uint32_t hwSwitch;
        int slot;
    };
    // With the switch on, width 100 (4 modulo 8) or height 39 is enough to fall back. With it off,
    // both sizes stay on the selected kind.
    for (const Case& c : {Case{100, 480, 1, NRK_IMPL_Tamsa}, Case{104, 480, 1, NRK_IMPL_Zdsp},
                          Case{104, 39, 1, NRK_IMPL_Tamsa}, Case{100, 480, 0, NRK_IMPL_Zdsp},
                          Case{104, 39, 0, NRK_IMPL_Zdsp}}) {
        const uint32_t saved = HW_constraint_checks_enable;
        HW_constraint_checks_enable = c.hwSwitch;
        recordedCalls().clear();
        nrkColorCbCrSwapu8(A, c.width, c.height, 0, B, 0);
        HW_constraint_checks_enable = saved;
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, c.slot) << c.width << "x" << c.height << " switch " << c.hwSwitch;
    }
}

TEST(EntryChroma, ChannelEntriesRefuseSilentlyAndRetryOnHandOver)
{
    FakeMember fake(nrkFuncTable.nrkChannelCombine3Planesu8_);
    LogCapture log;
    nrkChannelCombine3Planesu8(A, 100, 1, 0, B, 0, B, 0, C, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // The zero output stride became three bytes per pixel, 3 * 100 = 300. The next call gives 299,
    // one byte short.
    EXPECT_EQ(recordedCalls()[0].args[9].bits, 300u);
    recordedCalls().clear();
    EXPECT_EQ(nrkChannelCombine3Planesu8(A, 100, 1, 0, B, 0, B, 0, C, 299), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_TRUE(log.records().empty());

    Tracing tracing(true);
    // The fake returns this status from whichever slot is called. The first slot's result triggers
    // the retry, and the retry's identical result goes back to the caller, so there are two calls
    // and no third.
    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkChannelCombine3Planesu8(A, 100, 1, 0, B, 0, B, 0, C, 0)), 0x8000);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // The trace names the first choice alone; the retry adds no line.
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkChannelCombine3Planesu8_CPU"});
}

TEST(EntryChroma, ChannelExtractBoundsEnumsAsUnsigned)
{
    FakeMember fake(nrkFuncTable.nrkChannelExtractu8_);
    EXPECT_EQ(nrkChannelExtractu8(A, 4, 4, 0, nullptr, 0, nullptr, 0, NORLAK_CHANNEL_V, static_cast<nrkImageFormat>(8), B, 0),
              NORLAK_EBADPARAM);
    EXPECT_EQ(nrkChannelExtractu8(A, 4, 4, 0, nullptr, 0, nullptr, 0, static_cast<nrkChannelType>(11), NORLAK_YUV4, B, 0),
              NORLAK_EBADPARAM);
    // Seen as unsigned, -1 is a huge value and fails an upper bound that a signed comparison would
    // let it pass.
    EXPECT_EQ(nrkChannelExtractu8(A, 4, 4, 0, nullptr, 0, nullptr, 0, static_cast<nrkChannelType>(-1), NORLAK_YUV4, B, 0),
              NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    // Same null planes and zero strides as above, now with enumerators in range: success here
    // shows that the enums caused the refusals.
    EXPECT_EQ(nrkChannelExtractu8(A, 4, 4, 0, nullptr, 0, nullptr, 0, NORLAK_CHANNEL_V, NORLAK_YUV4, B, 0),
              NORLAK_SUCCESS);
    EXPECT_EQ(recordedCalls().size(), 1u);
}
