// The frame shared by every entry point: trace, check message, refusal of an
// empty slot, the retry on 0x8000 and the kind read once.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nrktest;

namespace {

alignas(64) uint8_t g_src[64];
alignas(64) uint8_t g_dst[64];

// Empties all seven slots of a member while alive.
template <class F>
class EmptyMember {
  public:
    explicit EmptyMember(F (&slots)[NRK_IMPL_MAX]) : slots_(slots)
    {
        std::memcpy(saved_, slots, sizeof saved_);
        for (F& slot : slots) slot = nullptr;
    }
    ~EmptyMember() { std::memcpy(slots_, saved_, sizeof saved_); }

  private:
    F (&slots_)[NRK_IMPL_MAX];
    F saved_[NRK_IMPL_MAX];
};

nrkStatus handOverOnce(const uint8_t*, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t)
{
    recordedCalls().push_back({-1, {}});
    return NORLAK_SUCCESS;
}

} // namespace

TEST(EntryFrame, EmptySlotIsRefusedCleanly)
{
    LogCapture log;
    {
        EmptyMember empty(nrkFuncTable.nrkUpsample2Du8_);
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
    }
    EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{"Unsupported @nrkUpsample2Du8: no CPU implementation\n"});
    {
        EmptyMember empty(nrkFuncTable.nrkChannelCombine2Planesu8_);
        EXPECT_EQ(nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0), NORLAK_EUNSUPPORTED);
    }
    {
        // The retry names slot 1: an empty one there is refused too.
        FakeMember fake(nrkFuncTable.nrkChannelCombine2Planesu8_);
        nrkFuncTable.nrkChannelCombine2Planesu8_[NRK_IMPL_Tamsa] = nullptr;
        fakeResult() = 0x8000;
        EXPECT_EQ(nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0), NORLAK_EUNSUPPORTED);
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
    // A selection outside the seven kinds never indexes past the member.
    FakeMember fake(nrkFuncTable.nrkUpsample2Du8_);
    SelectKind select(NRK_API_Upsample2Du8, static_cast<NRK_IMPL>(9));
    nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
}

TEST(EntryFrame, TraceComesBeforeTheCheckAndNamesTheCalledKind)
{
    FakeMember fake(nrkFuncTable.nrkUpsampleVerticalu8_);
    LogCapture log;
    {
        Tracing tracing(false);
        nrkUpsampleVerticalu8(g_src, 16, 2, 0, g_dst, 0);
        EXPECT_TRUE(log.records().empty());
    }
    Tracing tracing(true);
    nrkUpsampleVerticalu8(nullptr, 16, 2, 0, g_dst, 0);
    {
        SelectKind select(NRK_API_UpsampleVerticalu8, NRK_IMPL_Gpu);
        nrkUpsampleVerticalu8(g_src + 1, 16, 2, 0, g_dst, 0); // misaligned: falls back
        SelectKind select2(NRK_API_UpsampleVerticalu8, NRK_IMPL_Wdsp);
        nrkUpsampleVerticalu8(g_src, 16, 2, 0, g_dst, 0);
    }
    const std::vector<LogRecord> expected = {
        {3, "norlak_runtime_log", "nrkUpsampleVerticalu8_CPU"},
        {3, "norlak_lib_log",
         "Assertion failed @nrkUpsampleVerticalu8: src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && "
         "(dstStride >=srcWidth)\n"},
        {3, "norlak_runtime_log", "nrkUpsampleVerticalu8_TAMSA"},
        {3, "norlak_runtime_log", "nrkUpsampleVerticalu8_WDSP"},
    };
    EXPECT_EQ(log.records(), expected);
    ASSERT_EQ(recordedCalls().size(), 3u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    EXPECT_EQ(recordedCalls()[2].slot, NRK_IMPL_Wdsp);
}

TEST(EntryFrame, RetryCallsSlotOneOnceWithTheSameArguments)
{
    FakeMember fake(nrkFuncTable.nrkChannelCombine2Planesu8_);
    nrkFuncTable.nrkChannelCombine2Planesu8_[NRK_IMPL_Tamsa] = handOverOnce;
    fakeResult() = 0x8000;
    LogCapture log;
    Tracing tracing(true);
    EXPECT_EQ(nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0), NORLAK_SUCCESS);
    // Slot 0 handed over; slot 1 ran once (recorded as -1).
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, -1);
    EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);
}
