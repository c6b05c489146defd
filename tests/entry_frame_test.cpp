// The frame shared by every entry point: trace, check message, refusal of an
// empty slot, the retry on 0x8000, the kind read once and the record of a
// void entry whose call was refused scratch memory.
#include "common/norlakEntry.h"
#include "common/norlakScratch.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

// Members that ask for scratch memory as implementations do: one block of
// g_askBytes, given back; the status form reports a refusal as
// NORLAK_ENORES, the "own words" form logs it itself.
uint64_t g_askBytes = 64;

template <class F>
struct AskingScratch;
template <class R, class... A>
struct AskingScratch<R (*)(A...)> {
    static R fn(A...)
    {
        void* block = nrk::obtainScratchAligned(g_askBytes, 16);
        nrk::releaseScratch(block);
        if constexpr (!std::is_void_v<R>) return block ? NORLAK_SUCCESS : NORLAK_ENORES;
    }
    static R ownWords(A...)
    {
        void* block = nrk::obtainScratch(g_askBytes);
        if (!block) nrk::logMessage(nrk::kLogError, nrk::kTagLib, "no line buffer\n");
        nrk::releaseScratch(block);
    }
};

template <class F, class Fn>
void fillSlots(F (&slots)[NRK_IMPL_MAX], Fn fn)
{
    for (F& slot : slots) slot = fn;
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

namespace {

// Members that call entries of the library, as implementations do.
alignas(64) uint8_t g_nestedDst[256];

void callEntriesInside()
{
    nrkUpsampleVerticalu8(g_src, 16, 2, 0, g_nestedDst, 0);  // runs and traces nothing
    nrkUpsampleVerticalu8(nullptr, 16, 2, 0, g_nestedDst, 0); // fails its check: the message stays
}

nrkStatus nestedThenHandOver(const uint8_t*, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t)
{
    callEntriesInside();
    return static_cast<nrkStatus>(0x8000);
}

nrkStatus nestedThenSucceed(const uint8_t*, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t)
{
    callEntriesInside();
    return NORLAK_SUCCESS;
}

void nestedVoid(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t) { callEntriesInside(); }

} // namespace

// The trace records the caller's call once: what its member calls inside is
// the library's own, on every way the call goes (a void entry, the hand-over
// to slot 1 and its second member call, a nested call whose check fails, an
// empty slot). Calls after each are the caller's again.
TEST(EntryFrame, EntriesCalledInsideAMemberAreNotTraced)
{
    const std::string nestedCheck =
        assertion("nrkUpsampleVerticalu8",
                  "src && srcWidth && srcHeight && dst && (srcStride >= srcWidth) && (dstStride >=srcWidth)");
    LogCapture log;
    Tracing tracing(true);
    {
        FakeMember fake(nrkFuncTable.nrkChannelCombine2Planesu8_);
        nrkFuncTable.nrkChannelCombine2Planesu8_[NRK_IMPL_C] = nestedThenHandOver;
        nrkFuncTable.nrkChannelCombine2Planesu8_[NRK_IMPL_Tamsa] = nestedThenSucceed;
        EXPECT_EQ(nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0), NORLAK_SUCCESS);
    }
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkChannelCombine2Planesu8_CPU"});
    EXPECT_EQ(log.messages("norlak_lib_log"), (std::vector<std::string>{nestedCheck, nestedCheck}));

    log.clear();
    {
        FakeMember fake(nrkFuncTable.nrkUpsample2Du8_);
        fillSlots(nrkFuncTable.nrkUpsample2Du8_, nestedVoid);
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
    }
    {
        EmptyMember empty(nrkFuncTable.nrkUpsample2Du8_);
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
    }
    nrkUpsampleVerticalu8(g_src, 16, 2, 0, g_nestedDst, 0);
    EXPECT_EQ(log.messages("norlak_runtime_log"),
              (std::vector<std::string>{"nrkUpsample2Du8_CPU", "nrkUpsample2Du8_CPU", "nrkUpsampleVerticalu8_CPU"}));
}

namespace {

void logsItsCaller(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: the member's record\n", nrk::callerEntry());
}

nrkStatus upsamplesInside(const uint8_t*, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t)
{
    nrkUpsample2Du8(g_src, 4, 4, 0, g_nestedDst, 0);
    return NORLAK_SUCCESS;
}

} // namespace

// A record an implementation leaves names the entry the caller called, also
// when an entry the library calls inside leaves it (its member's own words
// or the frame's scratch record); the next call is named after itself.
TEST(EntryFrame, RecordsNameTheCallersCall)
{
    using Upsample = std::remove_reference_t<decltype(nrkFuncTable.nrkUpsample2Du8_[0])>;
    const auto upsample = [] { nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0); };
    const auto combine = [] { nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0); };
    FakeMember inner(nrkFuncTable.nrkUpsample2Du8_);
    FakeMember outer(nrkFuncTable.nrkChannelCombine2Planesu8_);
    fillSlots(nrkFuncTable.nrkUpsample2Du8_, logsItsCaller);
    fillSlots(nrkFuncTable.nrkChannelCombine2Planesu8_, upsamplesInside);
    LogCapture log;
    upsample();
    combine();
    upsample();
    EXPECT_EQ(log.messages("norlak_lib_log"),
              (std::vector<std::string>{"nrkUpsample2Du8: the member's record\n",
                                        "nrkChannelCombine2Planesu8: the member's record\n",
                                        "nrkUpsample2Du8: the member's record\n"}));
    log.clear();
    fillSlots(nrkFuncTable.nrkUpsample2Du8_, &AskingScratch<Upsample>::fn);
    {
        ScratchFault fault(0);
        combine();
    }
    {
        ScratchFault fault(0);
        upsample();
    }
    EXPECT_EQ(log.messages("norlak_lib_log"),
              (std::vector<std::string>{
                  "No scratch memory @nrkChannelCombine2Planesu8: output not written or incomplete\n",
                  "No scratch memory @nrkUpsample2Du8: output not written or incomplete\n"}));
}

// Canny blurs each row through the public 3x3 Gaussian (477 more records on
// 640x480 when nested calls were traced); one record names the caller's call.
TEST(EntryFrame, CannyIsTracedOnce)
{
    const Plane src(64, 48, kWholePadded, 3, Plane::kSource);
    forEachBinding([&](Binding binding) {
        Plane dst(64, 48, kWholePadded, 0);
        LogCapture log;
        Tracing tracing(true);
        nrkFilterCanny3x3u8_v2(src.data(), 64, 48, src.stride(), dst.data(), dst.stride(), 20, 60);
        const std::string kind = binding == Binding::C ? "CPU" : "TAMSA";
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkFilterCanny3x3u8_v2_" + kind})
            << nameOf(binding);
    });
}

// One record a caller's call, also for the entries whose checks go on after
// the first (the rotations' destination stride, the scaled SVM kernels, the
// thresholds run in place, whose equal strides are checked apart).
TEST(EntryFrame, EveryCallIsTracedOnce)
{
    alignas(16) static uint8_t image[16 * 8];
    alignas(16) static uint8_t rotated[16 * 8];
    static float sv[8], vec[8], coef[2], confidence[2];
    for (size_t i = 0; i < sizeof image; ++i) image[i] = static_cast<uint8_t>(i * 37);
    const struct {
        const char* entry;
        std::function<void()> call;
    } cases[] = {
        {"nrkRotateImageu8", [] { nrkRotateImageu8(image, 16, 8, 0, rotated, 0, NORLAK_ROTATE_90); }},
        {"nrkRotateImageu8", [] { nrkRotateImageu8(image, 16, 8, 0, image, 0, NORLAK_ROTATE_180); }},
        {"nrkRotateImageInterleavedu8", [] { nrkRotateImageInterleavedu8(image, 8, 8, 0, rotated, 0, NORLAK_ROTATE_270); }},
        {"nrkSVMPredict2Classf32",
         [] { nrkSVMPredict2Classf32(NORLAK_SVM_RBF, 0, 0.5f, 0, sv, 4, 2, 0, coef, 0, vec, 2, 0, confidence); }},
        {"nrkSVMPredict2Classf32",
         [] { nrkSVMPredict2Classf32(NORLAK_SVM_POLY, 2, 0.5f, 1, sv, 4, 2, 0, coef, 0, vec, 2, 0, confidence); }},
        {"nrkSVMPredict2Classf32",
         [] { nrkSVMPredict2Classf32(NORLAK_SVM_SIGMOID, 0, 0.5f, 0, sv, 4, 2, 0, coef, 0, vec, 2, 0, confidence); }},
        {"nrkFilterThresholdu8_v2", [] { nrkFilterThresholdu8_v2(image, 16, 8, 0, image, 0, 100); }},
        {"nrkFilterThresholdu8_v3", [] { nrkFilterThresholdu8_v3(image, 16, 8, 0, image, 0, 100, 9, 1); }},
        {"nrkFilterThresholdRangeu8", [] { nrkFilterThresholdRangeu8(image, 16, 8, 0, image, 0, 3, 200); }},
        {"nrkFilterThresholdRangeu8_v2", [] { nrkFilterThresholdRangeu8_v2(image, 16, 8, 0, image, 0, 3, 200, 7, 2); }},
        {"nrkFilterThresholdOtsuu8", [] { nrkFilterThresholdOtsuu8(image, 16, 8, 0, image, 0, NRK_THRESH_BINARY); }},
    };
    forEachBinding([&](Binding binding) {
        for (const auto& c : cases) {
            LogCapture log;
            Tracing tracing(true);
            c.call();
            const std::vector<std::string> records = log.messages("norlak_runtime_log");
            ASSERT_EQ(records.size(), 1u) << c.entry << ", " << nameOf(binding);
            EXPECT_EQ(records[0].rfind(std::string(c.entry) + "_", 0), 0u) << records[0];
        }
    });
}

// A void entry has no result to report a refused scratch request through:
// its frame logs one record naming it, for a refusal of the service and for
// a size beyond the service's 32-bit count alike, unless the implementation
// logged the refusal itself. An entry with a status result returns it and
// logs nothing.
TEST(EntryFrame, VoidEntryRecordsRefusedScratch)
{
    using Upsample = std::remove_reference_t<decltype(nrkFuncTable.nrkUpsample2Du8_[0])>;
    const std::vector<std::string> record = {"No scratch memory @nrkUpsample2Du8: output not written or incomplete\n"};
    FakeMember fake(nrkFuncTable.nrkUpsample2Du8_);
    fillSlots(nrkFuncTable.nrkUpsample2Du8_, &AskingScratch<Upsample>::fn);
    LogCapture log;
    {
        ScratchFault probe;
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
        EXPECT_EQ(probe.requests(), 1);
        EXPECT_TRUE(log.records().empty());
    }
    {
        ScratchFault fault(0);
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
        EXPECT_EQ(fault.refused(), 1);
        EXPECT_EQ(log.messages("norlak_lib_log"), record);
    }
    log.clear();
    {
        ScratchFault probe;
        g_askBytes = uint64_t{1} << 32;
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
        g_askBytes = 64;
        EXPECT_EQ(probe.requests(), 0); // refused before the service is asked
        EXPECT_EQ(log.messages("norlak_lib_log"), record);
    }
    log.clear();
    {
        fillSlots(nrkFuncTable.nrkUpsample2Du8_, &AskingScratch<Upsample>::ownWords);
        ScratchFault fault(0);
        nrkUpsample2Du8(g_src, 4, 4, 0, g_dst, 0);
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{"no line buffer\n"});
    }
    log.clear();
    {
        using Combine = std::remove_reference_t<decltype(nrkFuncTable.nrkChannelCombine2Planesu8_[0])>;
        FakeMember combine(nrkFuncTable.nrkChannelCombine2Planesu8_);
        fillSlots(nrkFuncTable.nrkChannelCombine2Planesu8_, &AskingScratch<Combine>::fn);
        ScratchFault fault(0);
        EXPECT_EQ(nrkChannelCombine2Planesu8(g_src, 4, 4, 0, g_src + 16, 0, g_dst, 0), NORLAK_ENORES);
        EXPECT_TRUE(log.records().empty());
    }
}

// Void entries of several families whose scratch is refused, every request
// in turn and all of them, under both bindings: each call that met a
// refusal leaves at least one "norlak_lib_log" record (the frame's, or the
// implementation's own words), writes nothing outside its outputs, leaves
// the outputs as they were where the function promises it, and gives back
// every block it obtained.
TEST(EntryFrame, VoidEntriesOfTheFamiliesRecordRefusedScratch)
{
    struct Case {
        const char* name;
        bool untouched; // nothing written when a request is refused
        std::function<void(const Plane& src, Plane& dst)> call;
        size_t srcRowBytes, srcRows, dstRowBytes, dstRows;
    };
    const Case cases[] = {
        {"nrkScaleDownMNu8", true,
         [](const Plane& s, Plane& d) { nrkScaleDownMNu8(s.data(), 40, 9, s.stride(), d.data(), 24, 5, d.stride()); },
         40, 9, 24, 5},
        {"nrkScaleDownMNInterleaveu8", true,
         [](const Plane& s, Plane& d) {
             nrkScaleDownMNInterleaveu8(s.data(), 20, 9, s.stride(), d.data(), 12, 5, d.stride());
         },
         40, 9, 24, 5},
        {"nrkBoxFilterNxNf32", true,
         [](const Plane& s, Plane& d) {
             nrkBoxFilterNxNf32(reinterpret_cast<const float*>(s.data()), 12, 7, s.stride(), 5,
                                reinterpret_cast<float*>(d.data()), d.stride());
         },
         48, 7, 48, 7},
        {"nrkMatrixMultiplyf32", true,
         [](const Plane& s, Plane& d) {
             // 7x5 times the 6x7 matrix in the same plane's first rows.
             const float* a = reinterpret_cast<const float*>(s.data());
             nrkMatrixMultiplyf32(a, 7, 5, s.stride(), a, 6, s.stride(), reinterpret_cast<float*>(d.data()),
                                  d.stride());
         },
         28, 7, 24, 5},
        {"nrkTiltedIntegralu8s32", true,
         [](const Plane& s, Plane& d) {
             nrkTiltedIntegralu8s32(s.data(), 9, 6, s.stride(), reinterpret_cast<int32_t*>(d.data()), d.stride());
         },
         9, 6, 40, 7},
        {"nrkIDWTHaars16", false,
         [](const Plane& s, Plane& d) {
             nrkIDWTHaars16(reinterpret_cast<const int16_t*>(s.data()), 8, 6, s.stride(), d.data(), d.stride());
         },
         16, 6, 8, 6},
    };
    for (const Case& c : cases) {
        forEachBinding([&](Binding binding) {
            const std::string context = std::string(c.name) + " under " + nameOf(binding);
            int requests = 0;
            {
                const Plane src(c.srcRowBytes, c.srcRows, kWholePadded, 5, Plane::kSource);
                Plane dst(c.dstRowBytes, c.dstRows, kWholePadded, 6);
                ScratchFault probe;
                c.call(src, dst);
                requests = probe.requests();
            }
            ASSERT_GT(requests, 0) << context;
            for (int first = 0; first <= requests; ++first) {
                const Plane src(c.srcRowBytes, c.srcRows, kWholePadded, 5, Plane::kSource);
                Plane dst(c.dstRowBytes, c.dstRows, kWholePadded, 6);
                const Plane before(c.dstRowBytes, c.dstRows, kWholePadded, 6);
                // Request `first` refused, or all of them at the end.
                ScratchFault fault(first < requests ? first : 0, first < requests ? 1 : ScratchFault::kAll);
                LogCapture log;
                c.call(src, dst);
                const std::string at = context + ", refused from request " + std::to_string(first);
                EXPECT_GT(fault.refused(), 0) << at;
                EXPECT_FALSE(log.messages("norlak_lib_log").empty()) << at;
                EXPECT_TRUE(dst.guardsIntact()) << at << ": " << dst.guardReport();
                if (c.untouched) {
                    EXPECT_EQ(firstDifference(dst, before), "") << at;
                }
                EXPECT_EQ(fault.outstanding(), 0) << at;
            }
        });
    }
}
