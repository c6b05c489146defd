// Entry points of element-wise arithmetic and differences, bitwise operations,
// element setting, transposes, flips and rotations: stride defaults, rules,
// checks and the frame, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Only the addresses matter here, not the contents: later calls name images such as 32768x32768
// floats over these 64 bytes. A call that got through to a real implementation would run past the
// array, so an accepted call needs a fake in the table slot it reaches. The 64-byte alignment
// gives the offset cases an exact meaning: A + 8 is 8- but not 16-aligned, B + 4 is 4- but not
// 8-aligned.
alignas(64) uint8_t g_bufA[64];
alignas(64) uint8_t g_bufB[64];
alignas(64) uint8_t g_bufC[64];
// Serves just as a mask, in the bitwise OR case that passes a mask and a mask stride.
alignas(64) uint8_t g_bufD[64];
// Namespace-scope pointers, so the lambdas in the case tables can use them without a capture. A
// name that is local to a test, such as out further down, has to be captured.
uint8_t* const A = g_bufA;
uint8_t* const B = g_bufB;
uint8_t* const C = g_bufC;
uint8_t* const D = g_bufD;
// The flips and rotations refuse overlapping images: their calls take
// buffers at least as long as the images they name.
alignas(64) uint8_t g_far[2][1 << 14];
// Each half holds 1 << 14 = 16384 bytes. The largest image that a flip or rotation must accept
// below is 96x133 = 12768 bytes, so source and destination ranges stay apart. A larger accepted
// image needs a larger array, or the two ranges could meet and the call be refused for overlap
// instead of the reason under test.
uint8_t* const FA = g_far[0];
uint8_t* const FC = g_far[1];

// These casts change the type and keep the address. That is why the expected argument lists can
// name plain A, B and C even where the call passed s16(A) or f32(C): the pointers are compared as
// recorded bits.
int8_t* s8(uint8_t* p) { return reinterpret_cast<int8_t*>(p); }
int16_t* s16(uint8_t* p) { return reinterpret_cast<int16_t*>(p); }
uint16_t* u16(uint8_t* p) { return reinterpret_cast<uint16_t*>(p); }
int32_t* s32(uint8_t* p) { return reinterpret_cast<int32_t*>(p); }
float32_t* f32(uint8_t* p) { return reinterpret_cast<float32_t*>(p); }

// The same address under another name, so that an in-place call does not
// pass one expression to two parameters (one of them restrict).
uint8_t* sameBuffer(uint8_t* p)
{
    // An empty instruction that claims to read and write p. The value stays the same, but the
    // compiler must assume it may have changed and so can't conclude that the result equals the
    // argument.
    asm volatile("" : "+r"(p));
    return p;
}

using FakeFactory = std::function<std::shared_ptr<void>()>;

// Turns one member's slot array into a factory. The array reference fixes the length at
// NRK_IMPL_MAX and lets F, the member's function type, be deduced. Returning shared_ptr<void>
// hides F, so members with different signatures fit in one case vector, while the shared_ptr still
// destroys the object as the FakeMember<F> it was made as.
template <class F>
FakeFactory fakes(F (&slots)[NRK_IMPL_MAX])
{
    // Refers to the table's own array and builds nothing yet. The fake comes into being when a
    // runner calls the factory, and lives as long as the runner holds the returned pointer, which
    // is one loop pass.
    return [&slots] { return std::make_shared<FakeMember<F>>(slots); };
}

// Compares recorded arguments with an argsOf list by position, on both the bits and the real part
// of an Arg, so integers, pointers and floats go through the same loop. The index in the message
// tells which parameter differs, for example argument 6 for the destination stride of
// nrkImageDiffu8_v2.
void expectArgs(const std::vector<Arg>& got, const std::vector<Arg>& want)
{
    // Leaves this function when the counts differ, since the loop indexes got by the length of
    // want. The caller carries on, because the ASSERT returns from here alone.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].bits, want[i].bits) << "argument " << i;
        EXPECT_EQ(got[i].real, want[i].real) << "argument " << i;
    }
}

// One void entry: a call its check refuses (logged with its check text) and a
// minimal valid call with the arguments the member must receive.
struct VoidCase {
    // Has two uses: the trace label of the case, and the function name inside the assertion text
    // expected in the log. It must therefore be the name the entry logs.
    const char* entry;
    // Can differ from the entry's own name: nrkImageDiffu8 goes with NRK_API_ImageDiffu8_v2, and
    // nrkImageDiffu8f32_v2 with NRK_API_ImageDiffu8f32_v4. The fake has to sit on the member that
    // belongs to this index.
    NRK_API_INDEX api; // the index the entry reads
    FakeFactory fake;
    // Compared with the log as a whole string, so the spacing counts too, as in "dstStride
    // >=srcWidth" of nrkBitwiseOru8.
    const char* checkText;
    // Should break one condition and leave the rest valid. Then the refusal can be pinned on that
    // condition, although the logged text is the same whichever part of the check fails.
    std::function<void()> refused;
    std::function<void()> valid;
    // What the member receives, not what the caller passed: strides given as 0 appear here with
    // their default wherever the entry fills one in.
    std::vector<Arg> expected;
};

// The same for an nrkStatus entry: refused silently with NORLAK_EBADPARAM.
struct StatusCase {
    // Just a trace label here. There is no checkText beside it, because the refusal of a status
    // entry is expected to leave no log record.
    const char* entry;
    NRK_API_INDEX api;
    FakeFactory fake;
    std::function<nrkStatus()> refused;
    std::function<nrkStatus()> valid;
    std::vector<Arg> expected;
};

// The valid call runs under TAMSA for the index: a call reaching slot 1
// proves the entry read that index (everything else stays on C).
void runVoidCases(const std::vector<VoidCase>& cases)
{
    // With tracing on, an entry also writes a norlak_runtime_log record. Turning it off is what
    // makes the exact counts below hold: one record for a refusal, none for a valid call.
    Tracing tracing(false);
    for (const VoidCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Held in a local until the end of the loop pass, so the fake outlives both calls. If the
        // returned pointer were dropped, the fake would be destroyed at once. The loop never
        // clears recordedCalls() itself and relies on the list being empty when a case starts.
        const auto fake = c.fake();
        SelectKind select(c.api, NRK_IMPL_Tamsa);
        LogCapture log;
        // The refused call runs first, while the list of recorded calls is still empty. An empty
        // list afterwards shows that the check stopped the call before any member was reached.
        c.refused();
        EXPECT_TRUE(recordedCalls().empty());
        // Counts records under all tags, while the next line looks at norlak_lib_log alone.
        // Together they show that the assertion is the one and only thing logged.
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(c.entry, c.checkText)});

        // Drops the assertion of the refused call, so that the next expectation covers the valid
        // call alone.
        log.clear();
        c.valid();
        EXPECT_TRUE(log.records().empty());
        // Has to be an ASSERT, because the lines below index element 0. On failure it returns from
        // the runner, so the cases after this one don't run.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        expectArgs(recordedCalls()[0].args, c.expected);
    }
}

// Follows the same sequence as runVoidCases, with the returned status taking the place of the
// logged assertion: refused first, then valid, with one recorded call at the end.
void runStatusCases(const std::vector<StatusCase>& cases)
{
    Tracing tracing(false);
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        SelectKind select(c.api, NRK_IMPL_Tamsa);
        LogCapture log;
        // The status is the caller's only sign of a refusal, so the two lines after it check that
        // no member was called and that nothing at all was logged.
        EXPECT_EQ(c.refused(), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_TRUE(log.records().empty());

        EXPECT_EQ(c.valid(), NORLAK_SUCCESS);
        EXPECT_TRUE(log.records().empty());
        // Proves that the valid call reached the member exactly once. A second call on the member,
        // as happens for the result 0x8000 in the frame test, would fail here.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        expectArgs(recordedCalls()[0].args, c.expected);
    }
}

// One rule case: the kind selected, the switch, a call that passes its
// checks, and the slot it must reach.
struct RuleCase {
    // States the condition under test, since several cases share an entry and differ in a single
    // number. It becomes the trace label.
    const char* what;
    NRK_API_INDEX api;
    FakeFactory fake;
    // The kind selected for api before the call. The rule under test decides whether the entry
    // keeps it.
    NRK_IMPL kind;
    // Handed to HwSwitch. With 1 the size, width and alignment rules for the DSP kinds apply; with
    // 0 the cases expect a DSP kind to stay even for a small or misaligned image. The GPU rules
    // are expected to act under either value.
    uint32_t hwSwitch;
    std::function<void()> call;
    // Equal to kind when the rule lets the selection stand, and NRK_IMPL_Tamsa when the rule falls
    // back.
    int slot;
};

// Gives each case a new fake, selection and switch, makes the call and looks only at the slot it
// landed in. Arguments, status and log are not compared, so a rule case that needs one of these
// has to check it separately, as the image difference test does after its table.
void runRuleCases(const std::vector<RuleCase>& cases)
{
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fake = c.fake();
        SelectKind select(c.api, c.kind);
        HwSwitch hw(c.hwSwitch);
        c.call();
        // A call that its check refuses records nothing and ends the whole run here. Rule cases
        // must therefore use arguments that pass the entry's checks, or they say nothing about the
        // rule.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, c.slot);
    }
}

// A null pointer with a real pointer type for use in argsOf. A bare nullptr would have the type
// std::nullptr_t.
const uint8_t* const kNoMask = nullptr;
// Lies outside the two policies used below, which arrive at the member as 0 for wrap and 1 for
// saturate. If an entry checked or normalised the policy, the 7 would not come through.
const nrkConvertPolicy kOddPolicy = static_cast<nrkConvertPolicy>(7);

} // namespace

// ---- Every entry: one refused call, one valid call ---------------------------

TEST(EntryArithDiff, ImageAndAbsoluteDifferencesCheckAndDefault)
{
    // All images are 10x3, so the smallest row is 10 bytes for u8, 20 for s16 and 40 for s32 and
    // f32. Apart from the first entry, each refused call has one stride a single byte short (9, 19
    // or 39) and leaves the others at 0. The first entry takes no strides and is refused for a
    // null src2; its member still receives 10 for both strides. The mixed entry nrkImageDiffu8f32
    // needs 10 bytes a row in the source but 40 in the destination.
    runVoidCases({
        {"nrkImageDiffu8", NRK_API_ImageDiffu8_v2, fakes(nrkFuncTable.nrkImageDiffu8_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight", [] { nrkImageDiffu8(A, nullptr, 10, 3, C); },
         [] { nrkImageDiffu8(A, B, 10, 3, C); }, argsOf(A, B, 10, 3, 10, C, 10)},
        {"nrkImageDiffu8_v2", NRK_API_ImageDiffu8_v2, fakes(nrkFuncTable.nrkImageDiffu8_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkImageDiffu8_v2(A, B, 10, 3, 0, C, 9); }, [] { nrkImageDiffu8_v2(A, B, 10, 3, 0, C, 0); },
         argsOf(A, B, 10, 3, 10, C, 10)},
        {"nrkImageDiffs16", NRK_API_ImageDiffs16_v2, fakes(nrkFuncTable.nrkImageDiffs16_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int16_t)) && "
         "(dstStride >= srcWidth * sizeof(int16_t))",
         [] { nrkImageDiffs16(s16(A), s16(B), 10, 3, 19, s16(C), 0); },
         [] { nrkImageDiffs16(s16(A), s16(B), 10, 3, 0, s16(C), 0); }, argsOf(A, B, 10, 3, 20, C, 20)},
        {"nrkImageDifff32", NRK_API_ImageDifff32_v2, fakes(nrkFuncTable.nrkImageDifff32_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float)) && "
         "(dstStride >= srcWidth * sizeof(float))",
         [] { nrkImageDifff32(f32(A), f32(B), 10, 3, 0, f32(C), 39); },
         [] { nrkImageDifff32(f32(A), f32(B), 10, 3, 0, f32(C), 0); }, argsOf(A, B, 10, 3, 40, C, 40)},
        {"nrkImageDiffu8f32", NRK_API_ImageDiffu8f32_v3, fakes(nrkFuncTable.nrkImageDiffu8f32_v3_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && "
         "(dstStride >= srcWidth * sizeof(float32_t))",
         [] { nrkImageDiffu8f32(A, B, 10, 3, 0, f32(C), 39); }, [] { nrkImageDiffu8f32(A, B, 10, 3, 0, f32(C), 0); },
         argsOf(A, B, 10, 3, 10, C, 40)},
        {"nrkImageDiffu8s8", NRK_API_ImageDiffu8s8_v2, fakes(nrkFuncTable.nrkImageDiffu8s8_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkImageDiffu8s8(A, B, 10, 3, 9, s8(C), 0); }, [] { nrkImageDiffu8s8(A, B, 10, 3, 0, s8(C), 0); },
         argsOf(A, B, 10, 3, 10, C, 10)},
        {"nrkAbsDiffu8", NRK_API_AbsDiffu8, fakes(nrkFuncTable.nrkAbsDiffu8_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkAbsDiffu8(A, B, 10, 3, 0, C, 9); }, [] { nrkAbsDiffu8(A, B, 10, 3, 0, C, 0); },
         argsOf(A, B, 10, 3, 10, C, 10)},
        {"nrkAbsDiffu8_v2", NRK_API_AbsDiffu8_v2, fakes(nrkFuncTable.nrkAbsDiffu8_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth) && (src2Stride >= srcWidth) && "
         "(dstStride >= srcWidth)",
         [] { nrkAbsDiffu8_v2(A, 0, B, 0, 10, 3, C, 9); }, [] { nrkAbsDiffu8_v2(A, 0, B, 0, 10, 3, C, 0); },
         argsOf(A, 10, B, 10, 10, 3, C, 10)},
        {"nrkAbsDiffs32", NRK_API_AbsDiffs32, fakes(nrkFuncTable.nrkAbsDiffs32_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && "
         "(dstStride >= srcWidth * sizeof(int32_t))",
         [] { nrkAbsDiffs32(s32(A), s32(B), 10, 3, 39, s32(C), 0); },
         [] { nrkAbsDiffs32(s32(A), s32(B), 10, 3, 0, s32(C), 0); }, argsOf(A, B, 10, 3, 40, C, 40)},
        {"nrkAbsDiffs32_v2", NRK_API_AbsDiffs32_v2, fakes(nrkFuncTable.nrkAbsDiffs32_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth * sizeof(int32_t)) && "
         "(src2Stride >= srcWidth * sizeof(int32_t)) && (dstStride >= srcWidth * sizeof(int32_t))",
         [] { nrkAbsDiffs32_v2(s32(A), 0, s32(B), 39, 10, 3, s32(C), 0); },
         [] { nrkAbsDiffs32_v2(s32(A), 0, s32(B), 0, 10, 3, s32(C), 0); }, argsOf(A, 40, B, 40, 10, 3, C, 40)},
        {"nrkAbsDifff32", NRK_API_AbsDifff32, fakes(nrkFuncTable.nrkAbsDifff32_),
         "src1 && src2 && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float32_t)) && "
         "(dstStride >= srcWidth * sizeof(float32_t))",
         [] { nrkAbsDifff32(f32(A), f32(B), 10, 3, 0, f32(C), 39); },
         [] { nrkAbsDifff32(f32(A), f32(B), 10, 3, 0, f32(C), 0); }, argsOf(A, B, 10, 3, 40, C, 40)},
        {"nrkAbsDifff32_v2", NRK_API_AbsDifff32_v2, fakes(nrkFuncTable.nrkAbsDifff32_v2_),
         "src1 && src2 && dst && srcWidth && srcHeight && (src1Stride >= srcWidth * sizeof(float32_t)) && "
         "(src2Stride >= srcWidth * sizeof(float32_t)) && (dstStride >= srcWidth * sizeof(float32_t))",
         [] { nrkAbsDifff32_v2(f32(A), 39, f32(B), 0, 10, 3, f32(C), 0); },
         [] { nrkAbsDifff32_v2(f32(A), 0, f32(B), 0, 10, 3, f32(C), 0); }, argsOf(A, 40, B, 40, 10, 3, C, 40)},
    });
}

TEST(EntryArithDiff, AbsoluteDifferencesFromValuesCheckAndDefault)
{
    // The constant sits between the source pointer and the sizes and must arrive unchanged, sign
    // and fraction included (-5, 2.5f). Channel values differ from each other, so a swapped pair
    // would show up. Row sizes grow with the channels: ten pixels take 30 bytes as c3u8, 40 as
    // c4u8, 120 as c3s32 and 160 as c4s32, and each refused call has one stride a byte below that.
    runVoidCases({
        {"nrkAbsDiffVu8", NRK_API_AbsDiffVu8, fakes(nrkFuncTable.nrkAbsDiffVu8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkAbsDiffVu8(A, 7, 10, 3, 9, C, 0); }, [] { nrkAbsDiffVu8(A, 7, 10, 3, 0, C, 0); },
         argsOf(A, 7, 10, 3, 10, C, 10)},
        {"nrkAbsDiffVs32", NRK_API_AbsDiffVs32, fakes(nrkFuncTable.nrkAbsDiffVs32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && "
         "(dstStride >= srcWidth * sizeof(int32_t))",
         [] { nrkAbsDiffVs32(s32(A), -5, 10, 3, 0, s32(C), 39); }, [] { nrkAbsDiffVs32(s32(A), -5, 10, 3, 0, s32(C), 0); },
         argsOf(A, -5, 10, 3, 40, C, 40)},
        {"nrkAbsDiffVf32", NRK_API_AbsDiffVf32, fakes(nrkFuncTable.nrkAbsDiffVf32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(float32_t)) && "
         "(dstStride >= srcWidth * sizeof(float32_t))",
         [] { nrkAbsDiffVf32(f32(A), 2.5f, 10, 3, 39, f32(C), 0); },
         [] { nrkAbsDiffVf32(f32(A), 2.5f, 10, 3, 0, f32(C), 0); }, argsOf(A, 2.5f, 10, 3, 40, C, 40)},
        {"nrkAbsDiffVc4u8", NRK_API_AbsDiffVc4u8, fakes(nrkFuncTable.nrkAbsDiffVc4u8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4) && (dstStride >= srcWidth * 4)",
         [] { nrkAbsDiffVc4u8(A, 1, 2, 3, 4, 10, 3, 39, C, 0); }, [] { nrkAbsDiffVc4u8(A, 1, 2, 3, 4, 10, 3, 0, C, 0); },
         argsOf(A, 1, 2, 3, 4, 10, 3, 40, C, 40)},
        {"nrkAbsDiffVc4s32", NRK_API_AbsDiffVc4s32, fakes(nrkFuncTable.nrkAbsDiffVc4s32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4 * sizeof(int32_t)) && "
         "(dstStride >= srcWidth * 4 * sizeof(int32_t))",
         [] { nrkAbsDiffVc4s32(s32(A), 1, -2, 3, -4, 10, 3, 0, s32(C), 159); },
         [] { nrkAbsDiffVc4s32(s32(A), 1, -2, 3, -4, 10, 3, 0, s32(C), 0); },
         argsOf(A, 1, -2, 3, -4, 10, 3, 160, C, 160)},
        {"nrkAbsDiffVc4f32", NRK_API_AbsDiffVc4f32, fakes(nrkFuncTable.nrkAbsDiffVc4f32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 4 * sizeof(float32_t)) && "
         "(dstStride >= srcWidth * 4 * sizeof(float32_t))",
         [] { nrkAbsDiffVc4f32(f32(A), 1.5f, 2.5f, 3.5f, 4.5f, 10, 3, 159, f32(C), 0); },
         [] { nrkAbsDiffVc4f32(f32(A), 1.5f, 2.5f, 3.5f, 4.5f, 10, 3, 0, f32(C), 0); },
         argsOf(A, 1.5f, 2.5f, 3.5f, 4.5f, 10, 3, 160, C, 160)},
        {"nrkAbsDiffVc3u8", NRK_API_AbsDiffVc3u8, fakes(nrkFuncTable.nrkAbsDiffVc3u8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3) && (dstStride >= srcWidth * 3)",
         [] { nrkAbsDiffVc3u8(A, 10, 20, 30, 10, 3, 0, C, 29); }, [] { nrkAbsDiffVc3u8(A, 10, 20, 30, 10, 3, 0, C, 0); },
         argsOf(A, 10, 20, 30, 10, 3, 30, C, 30)},
        {"nrkAbsDiffVc3s32", NRK_API_AbsDiffVc3s32, fakes(nrkFuncTable.nrkAbsDiffVc3s32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3 * sizeof(int32_t)) && "
         "(dstStride >= srcWidth * 3 * sizeof(int32_t))",
         [] { nrkAbsDiffVc3s32(s32(A), 1, 2, 3, 10, 3, 119, s32(C), 0); },
         [] { nrkAbsDiffVc3s32(s32(A), 1, 2, 3, 10, 3, 0, s32(C), 0); }, argsOf(A, 1, 2, 3, 10, 3, 120, C, 120)},
        {"nrkAbsDiffVc3f32", NRK_API_AbsDiffVc3f32, fakes(nrkFuncTable.nrkAbsDiffVc3f32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3 * sizeof(float32_t)) && "
         "(dstStride >= srcWidth * 3 * sizeof(float32_t))",
         [] { nrkAbsDiffVc3f32(f32(A), 0.5f, 1.5f, 2.5f, 10, 3, 0, f32(C), 119); },
         [] { nrkAbsDiffVc3f32(f32(A), 0.5f, 1.5f, 2.5f, 10, 3, 0, f32(C), 0); },
         argsOf(A, 0.5f, 1.5f, 2.5f, 10, 3, 120, C, 120)},
    });
}

TEST(EntryArithDiff, StatusImageDifferenceCheckAndDefault)
{
    // Both source strides are given as 0 and each becomes 10, the width in bytes. The destination
    // holds floats, so its default is 40 and 39 is refused.
    runStatusCases({
        {"nrkImageDiffu8f32_v2", NRK_API_ImageDiffu8f32_v4, fakes(nrkFuncTable.nrkImageDiffu8f32_v4_),
         [] { return nrkImageDiffu8f32_v2(A, B, 10, 3, 0, 0, f32(C), 39); },
         [] { return nrkImageDiffu8f32_v2(A, B, 10, 3, 0, 0, f32(C), 0); }, argsOf(A, B, 10, 3, 10, 10, C, 40)},
    });
}

TEST(EntryArithAdd, VoidSumsAndProductsCheckAndDefault)
{
    // Here the sizes come before the first stride, and every image has a stride of its own. In the
    // u8 to u16 entries the sources default to 10 and the destination to 20. Each refused call
    // shortens one stride by a byte, and which image it belongs to changes from entry to entry.
    runVoidCases({
        {"nrkAddu8u16", NRK_API_Addu8u16, fakes(nrkFuncTable.nrkAddu8u16_),
         "src1 && src2 && dst && width && height && (src1Stride >= width) && (src2Stride >= width) && "
         "(dstStride >= width*2)",
         [] { nrkAddu8u16(A, 10, 3, 0, B, 0, u16(C), 19); }, [] { nrkAddu8u16(A, 10, 3, 0, B, 0, u16(C), 0); },
         argsOf(A, 10, 3, 10, B, 10, C, 20)},
        {"nrkAdds16", NRK_API_Adds16, fakes(nrkFuncTable.nrkAdds16_),
         "src1 && src2 && dst && width && height && (src1Stride >= width*2) && (src2Stride >= width*2) && "
         "(dstStride >= width*2)",
         [] { nrkAdds16(s16(A), 10, 3, 0, s16(B), 19, s16(C), 0); },
         [] { nrkAdds16(s16(A), 10, 3, 0, s16(B), 0, s16(C), 0); }, argsOf(A, 10, 3, 20, B, 20, C, 20)},
        {"nrkAddf32", NRK_API_Addf32, fakes(nrkFuncTable.nrkAddf32_),
         "src1 && src2 && dst && width && height && (src1Stride >= width*4) && (src2Stride >= width*4) && "
         "(dstStride >= width*4)",
         [] { nrkAddf32(f32(A), 10, 3, 39, f32(B), 0, f32(C), 0); },
         [] { nrkAddf32(f32(A), 10, 3, 0, f32(B), 0, f32(C), 0); }, argsOf(A, 10, 3, 40, B, 40, C, 40)},
        {"nrkElementMultiplyu8u16", NRK_API_ElementMultiplyu8u16, fakes(nrkFuncTable.nrkElementMultiplyu8u16_),
         "src1 && src2 && dst && width && height && (src1Stride >= width) && (src2Stride >= width) && "
         "(dstStride >= width*2)",
         [] { nrkElementMultiplyu8u16(A, 10, 3, 9, B, 0, u16(C), 0); },
         [] { nrkElementMultiplyu8u16(A, 10, 3, 0, B, 0, u16(C), 0); }, argsOf(A, 10, 3, 10, B, 10, C, 20)},
        {"nrkElementMultiplyf32", NRK_API_ElementMultiplyf32, fakes(nrkFuncTable.nrkElementMultiplyf32_),
         "src1 && src2 && dst && width && height && (src1Stride >= width*4) && (src2Stride >= width*4) && "
         "(dstStride >= width*4)",
         [] { nrkElementMultiplyf32(f32(A), 10, 3, 0, f32(B), 0, f32(C), 39); },
         [] { nrkElementMultiplyf32(f32(A), 10, 3, 0, f32(B), 0, f32(C), 0); }, argsOf(A, 10, 3, 40, B, 40, C, 40)},
    });
}

TEST(EntryArithAdd, StatusArithmeticCheckAndDefault)
{
    // Entries that mix types get a default per image: nrkAddu16u8u16 passes 20, 10 and 20,
    // nrkPhases16 passes 20, 20 and 10. Most refusals use a stride one byte short, but some break
    // another condition: a null second source, a null destination or a height of 0. Scales,
    // offsets and weights such as -4, -2 and 0.25f must reach the member as given, with the policy
    // as 0 or 1.
    runStatusCases({
        {"nrkAddf32_v2", NRK_API_Addf32_v2, fakes(nrkFuncTable.nrkAddf32_v2_),
         [] { return nrkAddf32_v2(f32(A), 10, 3, 0, f32(B), 39, f32(C), 0); },
         [] { return nrkAddf32_v2(f32(A), 10, 3, 0, f32(B), 0, f32(C), 0); }, argsOf(A, 10, 3, 40, B, 40, C, 40)},
        // Policy is not the entry's business: 7 reaches the member.
        {"nrkAddu8", NRK_API_Addu8, fakes(nrkFuncTable.nrkAddu8_),
         [] { return nrkAddu8(A, 10, 3, 0, B, 0, kOddPolicy, C, 9); },
         [] { return nrkAddu8(A, 10, 3, 0, B, 0, kOddPolicy, C, 0); }, argsOf(A, 10, 3, 10, B, 10, 7, C, 10)},
        {"nrkAdds16_v2", NRK_API_Adds16_v2, fakes(nrkFuncTable.nrkAdds16_v2_),
         [] { return nrkAdds16_v2(s16(A), 10, 3, 19, s16(B), 0, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 0); },
         [] { return nrkAdds16_v2(s16(A), 10, 3, 0, s16(B), 0, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 0); },
         argsOf(A, 10, 3, 20, B, 20, 1, C, 20)},
        {"nrkAddu16u8u16", NRK_API_Addu16u8u16, fakes(nrkFuncTable.nrkAddu16u8u16_),
         [] { return nrkAddu16u8u16(u16(A), 10, 3, 0, B, 9, NORLAK_CONVERT_POLICY_WRAP, u16(C), 0); },
         [] { return nrkAddu16u8u16(u16(A), 10, 3, 0, B, 0, NORLAK_CONVERT_POLICY_WRAP, u16(C), 0); },
         argsOf(A, 10, 3, 20, B, 10, 0, C, 20)},
        {"nrkSubtractu8", NRK_API_Subtractu8, fakes(nrkFuncTable.nrkSubtractu8_),
         [] { return nrkSubtractu8(A, 10, 3, 0, nullptr, 0, NORLAK_CONVERT_POLICY_WRAP, C, 0); },
         [] { return nrkSubtractu8(A, 10, 3, 0, B, 0, NORLAK_CONVERT_POLICY_WRAP, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, 0, C, 10)},
        {"nrkSubtracts16", NRK_API_Subtracts16, fakes(nrkFuncTable.nrkSubtracts16_),
         [] { return nrkSubtracts16(s16(A), 10, 3, 0, s16(B), 0, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 19); },
         [] { return nrkSubtracts16(s16(A), 10, 3, 0, s16(B), 0, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 0); },
         argsOf(A, 10, 3, 20, B, 20, 1, C, 20)},
        {"nrkSubtractu8s16", NRK_API_Subtractu8s16, fakes(nrkFuncTable.nrkSubtractu8s16_),
         [] { return nrkSubtractu8s16(A, 10, 3, 0, B, 0, s16(C), 19); },
         [] { return nrkSubtractu8s16(A, 10, 3, 0, B, 0, s16(C), 0); }, argsOf(A, 10, 3, 10, B, 10, C, 20)},
        // 8 bytes cannot hold three floats.
        {"nrkAddScalarf32", NRK_API_AddScalarf32, fakes(nrkFuncTable.nrkAddScalarf32_),
         [] { return nrkAddScalarf32(f32(A), 3, 3, 8, 1.5f, f32(C), 0); },
         [] { return nrkAddScalarf32(f32(A), 10, 3, 0, 1.5f, f32(C), 0); }, argsOf(A, 10, 3, 40, 1.5f, C, 40)},
        {"nrkAddScalars16", NRK_API_AddScalars16, fakes(nrkFuncTable.nrkAddScalars16_),
         [] { return nrkAddScalars16(s16(A), 10, 3, 0, -7, s16(C), 19); },
         [] { return nrkAddScalars16(s16(A), 10, 3, 0, -7, s16(C), 0); }, argsOf(A, 10, 3, 20, -7, C, 20)},
        {"nrkMultiplyScalarf32", NRK_API_MultiplyScalarf32, fakes(nrkFuncTable.nrkMultiplyScalarf32_),
         [] { return nrkMultiplyScalarf32(f32(A), 10, 3, 39, 0.5f, f32(C), 0); },
         [] { return nrkMultiplyScalarf32(f32(A), 10, 3, 0, 0.5f, f32(C), 0); }, argsOf(A, 10, 3, 40, 0.5f, C, 40)},
        {"nrkMultiplyScalars16", NRK_API_MultiplyScalars16, fakes(nrkFuncTable.nrkMultiplyScalars16_),
         [] { return nrkMultiplyScalars16(s16(A), 10, 3, 0, 3, -2, nullptr, 0); },
         [] { return nrkMultiplyScalars16(s16(A), 10, 3, 0, 3, -2, s16(C), 0); }, argsOf(A, 10, 3, 20, 3, -2, C, 20)},
        {"nrkAddWeightedu8", NRK_API_AddWeightedu8, fakes(nrkFuncTable.nrkAddWeightedu8_),
         [] { return nrkAddWeightedu8(A, 10, 0, 0, B, 0, 0.25f, 0.75f, C, 0); },
         [] { return nrkAddWeightedu8(A, 10, 3, 0, B, 0, 0.25f, 0.75f, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, 0.25f, 0.75f, C, 10)},
        {"nrkAddWeightedu8_v2", NRK_API_AddWeightedu8_v2, fakes(nrkFuncTable.nrkAddWeightedu8_v2_),
         [] { return nrkAddWeightedu8_v2(A, 10, 3, 0, B, 9, 0.25f, 0.75f, 2.0f, C, 0); },
         [] { return nrkAddWeightedu8_v2(A, 10, 3, 0, B, 0, 0.25f, 0.75f, 2.0f, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, 0.25f, 0.75f, 2.0f, C, 10)},
        {"nrkAddSquaredu8u16", NRK_API_AddSquaredu8u16, fakes(nrkFuncTable.nrkAddSquaredu8u16_),
         [] { return nrkAddSquaredu8u16(A, 10, 3, 0, u16(B), 19, -1, u16(C), 0); },
         [] { return nrkAddSquaredu8u16(A, 10, 3, 0, u16(B), 0, -1, u16(C), 0); },
         argsOf(A, 10, 3, 10, B, 20, -1, C, 20)},
        {"nrkElementMultiplyu8u16_v2", NRK_API_ElementMultiplyu8u16_v2,
         fakes(nrkFuncTable.nrkElementMultiplyu8u16_v2_),
         [] { return nrkElementMultiplyu8u16_v2(A, 10, 3, 0, B, 0, u16(C), 19); },
         [] { return nrkElementMultiplyu8u16_v2(A, 10, 3, 0, B, 0, u16(C), 0); }, argsOf(A, 10, 3, 10, B, 10, C, 20)},
        {"nrkElementMultiplys16", NRK_API_ElementMultiplys16, fakes(nrkFuncTable.nrkElementMultiplys16_),
         [] { return nrkElementMultiplys16(s16(A), 10, 3, 0, s16(B), 19, 2, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 0); },
         [] { return nrkElementMultiplys16(s16(A), 10, 3, 0, s16(B), 0, 2, NORLAK_CONVERT_POLICY_SATURATE, s16(C), 0); },
         argsOf(A, 10, 3, 20, B, 20, 2, 1, C, 20)},
        {"nrkElementMultiplyu8s16", NRK_API_ElementMultiplyu8s16, fakes(nrkFuncTable.nrkElementMultiplyu8s16_),
         [] { return nrkElementMultiplyu8s16(A, 10, 3, 0, B, 0, 2, NORLAK_CONVERT_POLICY_WRAP, s16(C), 19); },
         [] { return nrkElementMultiplyu8s16(A, 10, 3, 0, B, 0, 2, NORLAK_CONVERT_POLICY_WRAP, s16(C), 0); },
         argsOf(A, 10, 3, 10, B, 10, 2, 0, C, 20)},
        {"nrkElementMultiplyu8", NRK_API_ElementMultiplyu8, fakes(nrkFuncTable.nrkElementMultiplyu8_),
         [] { return nrkElementMultiplyu8(A, 10, 3, 9, B, 0, -4, NORLAK_CONVERT_POLICY_WRAP, C, 0); },
         [] { return nrkElementMultiplyu8(A, 10, 3, 0, B, 0, -4, NORLAK_CONVERT_POLICY_WRAP, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, -4, 0, C, 10)},
        {"nrkMagnitudes16", NRK_API_Magnitudes16, fakes(nrkFuncTable.nrkMagnitudes16_),
         [] { return nrkMagnitudes16(s16(A), 10, 3, 19, s16(B), 0, s16(C), 0); },
         [] { return nrkMagnitudes16(s16(A), 10, 3, 0, s16(B), 0, s16(C), 0); }, argsOf(A, 10, 3, 20, B, 20, C, 20)},
        {"nrkPhases16", NRK_API_Phases16, fakes(nrkFuncTable.nrkPhases16_),
         [] { return nrkPhases16(s16(A), 10, 3, 0, s16(B), 0, C, 9); },
         [] { return nrkPhases16(s16(A), 10, 3, 0, s16(B), 0, C, 0); }, argsOf(A, 10, 3, 20, B, 20, C, 10)},
    });
}

TEST(EntryArithSet, ElementSettingPassesZeroStrideAndRefusesShortRows)
{
    // Unlike the arithmetic entries, these hand a source stride of 0 on to the member as 0, so the
    // expected lists show 0 and not 10 or 40. A stride other than 0 must cover the row: 10 is too
    // short for 20 u8 pixels, 39 for ten s32. The f32 case passes exactly 40 to show that a given
    // stride goes through too. The mask may be null and takes no part in the check text.
    runVoidCases({
        {"nrkSetElementsu8", NRK_API_SetElementsu8, fakes(nrkFuncTable.nrkSetElementsu8_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth)",
         [] { nrkSetElementsu8(A, 20, 3, 10, 9, B, 16); }, [] { nrkSetElementsu8(A, 10, 3, 0, 9, B, 16); },
         argsOf(A, 10, 3, 0, 9, B, 16)},
        {"nrkSetElementss32", NRK_API_SetElementss32, fakes(nrkFuncTable.nrkSetElementss32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * sizeof(int32_t))",
         [] { nrkSetElementss32(s32(A), 10, 3, 39, -9, nullptr, 0); },
         [] { nrkSetElementss32(s32(A), 10, 3, 0, -9, nullptr, 0); }, argsOf(A, 10, 3, 0, -9, kNoMask, 0)},
        {"nrkSetElementsf32", NRK_API_SetElementsf32, fakes(nrkFuncTable.nrkSetElementsf32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth * sizeof(float32_t))",
         [] { nrkSetElementsf32(f32(A), 10, 3, 39, 1.25f, B, 10); },
         [] { nrkSetElementsf32(f32(A), 10, 3, 40, 1.25f, B, 10); }, argsOf(A, 10, 3, 40, 1.25f, B, 10)},
        {"nrkSetElementsc4u8", NRK_API_SetElementsc4u8, fakes(nrkFuncTable.nrkSetElementsc4u8_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4)",
         [] { nrkSetElementsc4u8(A, 10, 3, 39, 1, 2, 3, 4, nullptr, 0); },
         [] { nrkSetElementsc4u8(A, 10, 3, 0, 1, 2, 3, 4, nullptr, 0); }, argsOf(A, 10, 3, 0, 1, 2, 3, 4, kNoMask, 0)},
        {"nrkSetElementsc4s32", NRK_API_SetElementsc4s32, fakes(nrkFuncTable.nrkSetElementsc4s32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4*sizeof(int32_t))",
         [] { nrkSetElementsc4s32(s32(A), 10, 3, 159, 1, 2, 3, 4, nullptr, 0); },
         [] { nrkSetElementsc4s32(s32(A), 10, 3, 0, 1, 2, 3, 4, nullptr, 0); },
         argsOf(A, 10, 3, 0, 1, 2, 3, 4, kNoMask, 0)},
        {"nrkSetElementsc4f32", NRK_API_SetElementsc4f32, fakes(nrkFuncTable.nrkSetElementsc4f32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*4*sizeof(float32_t))",
         [] { nrkSetElementsc4f32(f32(A), 10, 3, 159, 1.f, 2.f, 3.f, 4.f, nullptr, 0); },
         [] { nrkSetElementsc4f32(f32(A), 10, 3, 0, 1.f, 2.f, 3.f, 4.f, nullptr, 0); },
         argsOf(A, 10, 3, 0, 1.f, 2.f, 3.f, 4.f, kNoMask, 0)},
        {"nrkSetElementsc3u8", NRK_API_SetElementsc3u8, fakes(nrkFuncTable.nrkSetElementsc3u8_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3)",
         [] { nrkSetElementsc3u8(A, 10, 3, 29, 1, 2, 3, nullptr, 0); },
         [] { nrkSetElementsc3u8(A, 10, 3, 0, 1, 2, 3, nullptr, 0); }, argsOf(A, 10, 3, 0, 1, 2, 3, kNoMask, 0)},
        {"nrkSetElementsc3s32", NRK_API_SetElementsc3s32, fakes(nrkFuncTable.nrkSetElementsc3s32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3*sizeof(int32_t))",
         [] { nrkSetElementsc3s32(s32(A), 10, 3, 119, 1, 2, 3, nullptr, 0); },
         [] { nrkSetElementsc3s32(s32(A), 10, 3, 0, 1, 2, 3, nullptr, 0); }, argsOf(A, 10, 3, 0, 1, 2, 3, kNoMask, 0)},
        {"nrkSetElementsc3f32", NRK_API_SetElementsc3f32, fakes(nrkFuncTable.nrkSetElementsc3f32_),
         "src && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth*3*sizeof(float32_t))",
         [] { nrkSetElementsc3f32(f32(A), 10, 3, 119, 1.f, 2.f, 3.f, nullptr, 0); },
         [] { nrkSetElementsc3f32(f32(A), 10, 3, 0, 1.f, 2.f, 3.f, nullptr, 0); },
         argsOf(A, 10, 3, 0, 1.f, 2.f, 3.f, kNoMask, 0)},
    });
}

TEST(EntryArithBitwise, BitwiseOrHasNoStrideDefaults)
{
    // A stride of 0 is refused here, where most arithmetic entries would fill in the width. The
    // valid calls use a destination stride above the minimum (12 for 10 bytes, 48 for 40) that
    // must arrive unchanged. The mask and its stride are outside the check: one call passes D with
    // stride 0, the other a null mask, and both reach the member as they are.
    runVoidCases({
        {"nrkBitwiseOru8", NRK_API_BitwiseOru8, fakes(nrkFuncTable.nrkBitwiseOru8_),
         "src1 && src2 && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >=srcWidth)",
         [] { nrkBitwiseOru8(A, B, 10, 3, 0, C, 10, D, 10); }, [] { nrkBitwiseOru8(A, B, 10, 3, 10, C, 12, D, 0); },
         argsOf(A, B, 10, 3, 10, C, 12, D, 0)},
        {"nrkBitwiseOrs32", NRK_API_BitwiseOrs32, fakes(nrkFuncTable.nrkBitwiseOrs32_),
         "src1 && src2 && srcWidth && srcHeight && (srcStride >= srcWidth * sizeof(int32_t)) && dst && "
         "(dstStride >= srcWidth * sizeof(int32_t))",
         [] { nrkBitwiseOrs32(s32(A), s32(B), 10, 3, 40, s32(C), 10, nullptr, 0); },
         [] { nrkBitwiseOrs32(s32(A), s32(B), 10, 3, 40, s32(C), 48, nullptr, 0); },
         argsOf(A, B, 10, 3, 40, C, 48, kNoMask, 0)},
    });
}

TEST(EntryArithBitwise, StatusBitwiseCheckAndDefault)
{
    // These do fill in strides, unlike the OR entries: 0 becomes the width of 10 for the sources
    // and the destination. The refusals cover a short second source, a width of 0 and a short
    // destination.
    runStatusCases({
        {"nrkBitwiseAndu8", NRK_API_BitwiseAndu8, fakes(nrkFuncTable.nrkBitwiseAndu8_),
         [] { return nrkBitwiseAndu8(A, 10, 3, 0, B, 9, C, 0); }, [] { return nrkBitwiseAndu8(A, 10, 3, 0, B, 0, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, C, 10)},
        {"nrkBitwiseXoru8", NRK_API_BitwiseXoru8, fakes(nrkFuncTable.nrkBitwiseXoru8_),
         [] { return nrkBitwiseXoru8(A, 0, 3, 0, B, 0, C, 0); }, [] { return nrkBitwiseXoru8(A, 10, 3, 0, B, 0, C, 0); },
         argsOf(A, 10, 3, 10, B, 10, C, 10)},
        {"nrkBitwiseNotu8", NRK_API_BitwiseNotu8, fakes(nrkFuncTable.nrkBitwiseNotu8_),
         [] { return nrkBitwiseNotu8(A, 10, 3, 0, C, 9); }, [] { return nrkBitwiseNotu8(A, 10, 3, 0, C, 0); },
         argsOf(A, 10, 3, 10, C, 10)},
    });
}

TEST(EntryArithLayout, TransposesAndFlipsCheckAndDefault)
{
    // A transposed row is as long as the source is high, so for 10x3 the destination stride
    // defaults to 3, 6 and 12 bytes for u8, u16 and f32, and 2 or 11 is too short. A flip keeps
    // the shape, so its destination defaults to the source width. The refused directions 4 and 0
    // lie just outside the accepted range of 1 to 3, and the valid calls use its two ends.
    runVoidCases({
        {"nrkTransposeu8", NRK_API_Transposeu8, fakes(nrkFuncTable.nrkTransposeu8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcHeight)",
         [] { nrkTransposeu8(A, 10, 3, 0, C, 2); }, [] { nrkTransposeu8(A, 10, 3, 0, C, 0); },
         argsOf(A, 10, 3, 10, C, 3)},
        {"nrkTransposeu16", NRK_API_Transposeu16, fakes(nrkFuncTable.nrkTransposeu16_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*2) && (dstStride >= srcHeight*2)",
         [] { nrkTransposeu16(u16(A), 10, 3, 19, u16(C), 0); }, [] { nrkTransposeu16(u16(A), 10, 3, 0, u16(C), 0); },
         argsOf(A, 10, 3, 20, C, 6)},
        {"nrkTransposef32", NRK_API_Transposef32, fakes(nrkFuncTable.nrkTransposef32_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*4) && (dstStride >= srcHeight*4)",
         [] { nrkTransposef32(f32(A), 10, 3, 0, f32(C), 11); }, [] { nrkTransposef32(f32(A), 10, 3, 0, f32(C), 0); },
         argsOf(A, 10, 3, 40, C, 12)},
        {"nrkFlipu8", NRK_API_Flipu8, fakes(nrkFuncTable.nrkFlipu8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dir >= 1 && "
         "dir <= 3",
         [] { nrkFlipu8(FA, 10, 3, 0, FC, 0, static_cast<nrkFlipDir>(4)); },
         [] { nrkFlipu8(FA, 10, 3, 0, FC, 0, NORLAK_FLIP_HORIZ); }, argsOf(FA, 10, 3, 10, FC, 10, 1)},
        {"nrkFlipu16", NRK_API_Flipu16, fakes(nrkFuncTable.nrkFlipu16_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*2) && (dstStride >= srcWidth*2) && dir >= 1 "
         "&& dir <= 3",
         [] { nrkFlipu16(u16(FA), 10, 3, 0, u16(FC), 0, static_cast<nrkFlipDir>(0)); },
         [] { nrkFlipu16(u16(FA), 10, 3, 0, u16(FC), 0, NORLAK_FLIP_BOTH); }, argsOf(FA, 10, 3, 20, FC, 20, 3)},
    });
}

TEST(EntryArithLayout, StatusTransposesFlipAndRotationsCheckAndDefault)
{
    // RGB888 counts three bytes a pixel: 100x10 gives a source stride of 300 and a transposed
    // destination stride of 30, so 29 is refused. A rotation picks its destination default by
    // angle: 100x50 turned by 180 degrees keeps 100, while the interleaved 64x40 turned by 270
    // gets 40 * 2 = 80. Rotations refuse the degrees 4 and 0, whereas nrkFlipRGB888u8 hands
    // direction 0 on to its member.
    runStatusCases({
        {"nrkTransposeu8_v2", NRK_API_Transposeu8_v2, fakes(nrkFuncTable.nrkTransposeu8_v2_),
         [] { return nrkTransposeu8_v2(A, 10, 3, 0, C, 2); }, [] { return nrkTransposeu8_v2(A, 10, 3, 0, C, 0); },
         argsOf(A, 10, 3, 10, C, 3)},
        {"nrkTransposeu16_v2", NRK_API_Transposeu16_v2, fakes(nrkFuncTable.nrkTransposeu16_v2_),
         [] { return nrkTransposeu16_v2(u16(A), 10, 3, 19, u16(C), 0); },
         [] { return nrkTransposeu16_v2(u16(A), 10, 3, 0, u16(C), 0); }, argsOf(A, 10, 3, 20, C, 6)},
        {"nrkTransposef32_v2", NRK_API_Transposef32_v2, fakes(nrkFuncTable.nrkTransposef32_v2_),
         [] { return nrkTransposef32_v2(f32(A), 10, 3, 0, f32(C), 11); },
         [] { return nrkTransposef32_v2(f32(A), 10, 3, 0, f32(C), 0); }, argsOf(A, 10, 3, 40, C, 12)},
        {"nrkTransposeRGB888u8", NRK_API_TransposeRGB888u8, fakes(nrkFuncTable.nrkTransposeRGB888u8_),
         [] { return nrkTransposeRGB888u8(A, 100, 10, 0, C, 29); },
         [] { return nrkTransposeRGB888u8(A, 100, 10, 0, C, 0); }, argsOf(A, 100, 10, 300, C, 30)},
        // The direction is the table function's business, 0 included.
        {"nrkFlipRGB888u8", NRK_API_FlipRGB888u8, fakes(nrkFuncTable.nrkFlipRGB888u8_),
         [] { return nrkFlipRGB888u8(FA, 10, 3, 0, FC, 29, NORLAK_FLIP_VERT); },
         [] { return nrkFlipRGB888u8(FA, 10, 3, 0, FC, 0, static_cast<nrkFlipDir>(0)); }, argsOf(FA, 10, 3, 30, FC, 30, 0)},
        {"nrkRotateImageu8", NRK_API_RotateImageu8, fakes(nrkFuncTable.nrkRotateImageu8_),
         [] { return nrkRotateImageu8(FA, 100, 50, 0, FC, 0, static_cast<nrkRotateDegree>(4)); },
         [] { return nrkRotateImageu8(FA, 100, 50, 0, FC, 0, NORLAK_ROTATE_180); }, argsOf(FA, 100, 50, 100, FC, 100, 2)},
        {"nrkRotateImageInterleavedu8", NRK_API_RotateImageInterleavedu8,
         fakes(nrkFuncTable.nrkRotateImageInterleavedu8_),
         [] { return nrkRotateImageInterleavedu8(FA, 64, 40, 0, FC, 0, static_cast<nrkRotateDegree>(0)); },
         [] { return nrkRotateImageInterleavedu8(FA, 64, 40, 0, FC, 0, NORLAK_ROTATE_270); },
         argsOf(FA, 64, 40, 128, FC, 80, 3)},
    });
}

// ---- Rules -------------------------------------------------------------------

TEST(EntryArithRules, ImageDifferenceRules)
{
    // These are factories, not installed fakes. Cases share one, and every loop pass of the runner
    // builds its own fake from it.
    const auto diff = fakes(nrkFuncTable.nrkImageDiffu8_v2_);
    const auto diffF32 = fakes(nrkFuncTable.nrkImageDifff32_v2_);
    const auto diffV2 = fakes(nrkFuncTable.nrkImageDiffu8f32_v4_);
    // The DSP limit lies at 176 * 144 = 25344 bytes: that size falls back and 184 * 144 = 26496
    // stays. The v2 cases have the same 96x100 pixels but 25600 or 24800 bytes of stride, one on
    // each side of the limit. For f32 the measure is eight bytes a pixel, so 3168 pixels give
    // exactly 25344 and 3169 give 25352. The 180x200 case is big enough and falls back on its
    // width alone.
    runRuleCases({
        {"176x144 is small", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDiffu8(A, B, 176, 144, C); }, NRK_IMPL_Tamsa},
        {"184x144 aligned", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 1, [] { nrkImageDiffu8(A, B, 184, 144, C); },
         NRK_IMPL_Zdsp},
        {"src2 off by 4", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDiffu8(A, B + 4, 184, 144, C); }, NRK_IMPL_Tamsa},
        {"width not a multiple of 8", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Rdsp, 1,
         [] { nrkImageDiffu8(A, B, 180, 200, C); }, NRK_IMPL_Tamsa},
        {"switch off: small image stays", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 0,
         [] { nrkImageDiffu8(A, B, 176, 144, C); }, NRK_IMPL_Zdsp},
        {"GPU: src1 8- but not 16-aligned", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Gpu, 1,
         [] { nrkImageDiffu8(A + 8, B, 176, 144, C); }, NRK_IMPL_Tamsa},
        {"GPU rule ignores the switch", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Gpu, 0,
         [] { nrkImageDiffu8(A + 8, B, 176, 144, C); }, NRK_IMPL_Tamsa},
        {"GPU: dst alignment not tested", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Gpu, 1,
         [] { nrkImageDiffu8(A, B, 8, 1, C + 1); }, NRK_IMPL_Gpu},
        // Stride times height, not width times height.
        {"v2: 256x100 bytes of stride", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDiffu8_v2(A, B, 96, 100, 256, C, 0); }, NRK_IMPL_Zdsp},
        {"v2: 248x100 bytes of stride", NRK_API_ImageDiffu8_v2, diff, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDiffu8_v2(A, B, 96, 100, 248, C, 0); }, NRK_IMPL_Tamsa},
        // The factor 4 in 64 bits after a 32-bit w*h*2: 2^30 pixels keep the
        // DSP (2^33 bytes), 2^31 pixels wrap to 0 and fall back.
        {"f32: 2^30 pixels", NRK_API_ImageDifff32_v2, diffF32, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDifff32(f32(A), f32(B), 32768, 32768, 0, f32(C), 0); }, NRK_IMPL_Zdsp},
        {"f32: 2^31 pixels wrap", NRK_API_ImageDifff32_v2, diffF32, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDifff32(f32(A), f32(B), 65536, 32768, 0, f32(C), 0); }, NRK_IMPL_Tamsa},
        {"f32: 3168 pixels are 25344 bytes", NRK_API_ImageDifff32_v2, diffF32, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDifff32(f32(A), f32(B), 1, 3168, 8, f32(C), 8); }, NRK_IMPL_Tamsa},
        {"f32: 3169 pixels", NRK_API_ImageDifff32_v2, diffF32, NRK_IMPL_Zdsp, 1,
         [] { nrkImageDifff32(f32(A), f32(B), 1, 3169, 8, f32(C), 8); }, NRK_IMPL_Zdsp},
        // One of the two source strides on a multiple of 8 keeps the GPU.
        {"u8f32_v2: strides 20 and 24", NRK_API_ImageDiffu8f32_v4, diffV2, NRK_IMPL_Gpu, 1,
         [] { nrkImageDiffu8f32_v2(A, B, 16, 4, 20, 24, f32(C), 64); }, NRK_IMPL_Gpu},
        {"u8f32_v2: strides 20 and 28", NRK_API_ImageDiffu8f32_v4, diffV2, NRK_IMPL_Gpu, 1,
         [] { nrkImageDiffu8f32_v2(A, B, 16, 4, 20, 28, f32(C), 64); }, NRK_IMPL_Tamsa},
    });

    // Repeats the 256x100 case outside the table, because the runner looks at the slot and not at
    // the arguments.
    const auto fake = diff();
    SelectKind select(NRK_API_ImageDiffu8_v2, NRK_IMPL_Zdsp);
    nrkImageDiffu8_v2(A, B, 96, 100, 256, C, 0);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // Element 6 is the destination stride. It was passed as 0 and must default to the width of 96,
    // not to the source stride of 256.
    EXPECT_EQ(recordedCalls()[0].args[6].bits, 96u);
}

TEST(EntryArithRules, AbsoluteDifferenceRules)
{
    // Three entries with different rules: a least width for u8, stride alignment for the
    // three-channel values, and a looser pointer alignment for s32.
    const auto absU8 = fakes(nrkFuncTable.nrkAbsDiffu8_);
    const auto absVc3 = fakes(nrkFuncTable.nrkAbsDiffVc3u8_);
    const auto absVs32 = fakes(nrkFuncTable.nrkAbsDiffVs32_);
    // The 2000 rows make the u8 images large enough, so widths 24 and 31 fall back on width alone,
    // and 32 is the first to stay. For Vc3 the strides of 304 are multiples of 8, so size decides:
    // 100 * 3 * 84 = 25200 falls back and 100 * 3 * 85 = 25500 stays. With the default stride of
    // 300, not a multiple of 8, even 1000 rows fall back. For Vs32, 2^30 pixels make 2^32 bytes,
    // which would be 0 in 32 bits and lose the DSP.
    runRuleCases({
        {"width 24", NRK_API_AbsDiffu8, absU8, NRK_IMPL_Zdsp, 1, [] { nrkAbsDiffu8(A, B, 24, 2000, 0, C, 0); },
         NRK_IMPL_Tamsa},
        {"width 31", NRK_API_AbsDiffu8, absU8, NRK_IMPL_Zdsp, 1, [] { nrkAbsDiffu8(A, B, 31, 2000, 32, C, 32); },
         NRK_IMPL_Tamsa},
        {"width 32", NRK_API_AbsDiffu8, absU8, NRK_IMPL_Zdsp, 1, [] { nrkAbsDiffu8(A, B, 32, 2000, 0, C, 0); },
         NRK_IMPL_Zdsp},
        {"no GPU rule", NRK_API_AbsDiffu8, absU8, NRK_IMPL_Gpu, 1, [] { nrkAbsDiffu8(A + 1, B, 3, 1, 0, C, 0); },
         NRK_IMPL_Gpu},
        {"Vc3: 25200 bytes", NRK_API_AbsDiffVc3u8, absVc3, NRK_IMPL_Zdsp, 1,
         [] { nrkAbsDiffVc3u8(A, 1, 2, 3, 100, 84, 304, C, 304); }, NRK_IMPL_Tamsa},
        {"Vc3: 25500 bytes", NRK_API_AbsDiffVc3u8, absVc3, NRK_IMPL_Zdsp, 1,
         [] { nrkAbsDiffVc3u8(A, 1, 2, 3, 100, 85, 304, C, 304); }, NRK_IMPL_Zdsp},
        {"Vc3: default stride 300", NRK_API_AbsDiffVc3u8, absVc3, NRK_IMPL_Zdsp, 1,
         [] { nrkAbsDiffVc3u8(A, 1, 2, 3, 100, 1000, 0, C, 0); }, NRK_IMPL_Tamsa},
        {"Vs32: 4-byte alignment is enough", NRK_API_AbsDiffVs32, absVs32, NRK_IMPL_Zdsp, 1,
         [] { nrkAbsDiffVs32(s32(A + 4), 0, 100, 100, 0, s32(C), 0); }, NRK_IMPL_Zdsp},
        {"Vs32: 2^30 pixels do not wrap", NRK_API_AbsDiffVs32, absVs32, NRK_IMPL_Zdsp, 1,
         [] { nrkAbsDiffVs32(s32(A), 0, 32768, 32768, 0, s32(C), 0); }, NRK_IMPL_Zdsp},
    });
}

TEST(EntryArithRules, SumsProductsAndLayoutRules)
{
    // One factory per member whose rule differs from the others. The cases come in pairs on either
    // side of a limit, so a shifted comparison fails one of the two.
    const auto adds = fakes(nrkFuncTable.nrkAdds16_);
    const auto mulV2 = fakes(nrkFuncTable.nrkElementMultiplyu8u16_v2_);
    const auto set = fakes(nrkFuncTable.nrkSetElementsc4u8_);
    const auto orS32 = fakes(nrkFuncTable.nrkBitwiseOrs32_);
    const auto tr = fakes(nrkFuncTable.nrkTransposeu8_);
    const auto flip = fakes(nrkFuncTable.nrkFlipu8_);
    // The unit of the size limit changes with the entry. The c4 setter and the s32 OR count
    // pixels: 176 * 144 = 25344 falls back, while 200 * 127 = 25400 and 177 * 144 = 25488 stay.
    // The flip has half that limit: 96 * 132 = 12672 falls back and 96 * 133 = 12768 stays.
    // Strides are chosen not to interfere: 177 s32 pixels need 708 bytes, and 712 is the next
    // multiple of 8. The transpose with a default destination stride falls back because its height
    // of 300 is not a multiple of 8.
    runRuleCases({
        {"adds16 width 7", NRK_API_Adds16, adds, NRK_IMPL_Zdsp, 1,
         [] { nrkAdds16(s16(A), 7, 4000, 16, s16(B), 16, s16(C), 16); }, NRK_IMPL_Tamsa},
        {"adds16 width 8", NRK_API_Adds16, adds, NRK_IMPL_Zdsp, 1,
         [] { nrkAdds16(s16(A), 8, 4000, 16, s16(B), 16, s16(C), 16); }, NRK_IMPL_Zdsp},
        {"adds16 GPU: dst not 16-aligned", NRK_API_Adds16, adds, NRK_IMPL_Gpu, 1,
         [] { nrkAdds16(s16(A), 8, 4, 16, s16(B), 16, s16(C + 8), 16); }, NRK_IMPL_Tamsa},
        {"multiply_v2 width 15", NRK_API_ElementMultiplyu8u16_v2, mulV2, NRK_IMPL_Zdsp, 1,
         [] { nrkElementMultiplyu8u16_v2(A, 15, 2000, 16, B, 16, u16(C), 32); }, NRK_IMPL_Tamsa},
        {"multiply_v2 width 16", NRK_API_ElementMultiplyu8u16_v2, mulV2, NRK_IMPL_Zdsp, 1,
         [] { nrkElementMultiplyu8u16_v2(A, 16, 2000, 16, B, 16, u16(C), 32); }, NRK_IMPL_Zdsp},
        {"multiply_v2 GPU stride 36", NRK_API_ElementMultiplyu8u16_v2, mulV2, NRK_IMPL_Gpu, 1,
         [] { nrkElementMultiplyu8u16_v2(A, 16, 2, 16, B, 16, u16(C), 36); }, NRK_IMPL_Tamsa},
        {"set c4: 176x144 pixels", NRK_API_SetElementsc4u8, set, NRK_IMPL_Zdsp, 1,
         [] { nrkSetElementsc4u8(A, 176, 144, 0, 1, 2, 3, 4, nullptr, 0); }, NRK_IMPL_Tamsa},
        {"set c4: 200x127 pixels, misaligned", NRK_API_SetElementsc4u8, set, NRK_IMPL_Zdsp, 1,
         [] { nrkSetElementsc4u8(A + 1, 200, 127, 0, 1, 2, 3, 4, nullptr, 0); }, NRK_IMPL_Zdsp},
        {"or s32: 176x144 pixels", NRK_API_BitwiseOrs32, orS32, NRK_IMPL_Zdsp, 1,
         [] { nrkBitwiseOrs32(s32(A), s32(B), 176, 144, 704, s32(C), 704, nullptr, 0); }, NRK_IMPL_Tamsa},
        {"or s32: 177x144 pixels", NRK_API_BitwiseOrs32, orS32, NRK_IMPL_Zdsp, 1,
         [] { nrkBitwiseOrs32(s32(A), s32(B), 177, 144, 712, s32(C), 712, nullptr, 0); }, NRK_IMPL_Zdsp},
        {"transpose: default dstStride 300", NRK_API_Transposeu8, tr, NRK_IMPL_Zdsp, 1,
         [] { nrkTransposeu8(A, 100, 300, 104, C, 0); }, NRK_IMPL_Tamsa},
        {"transpose: dstStride 304", NRK_API_Transposeu8, tr, NRK_IMPL_Zdsp, 1,
         [] { nrkTransposeu8(A, 100, 300, 104, C, 304); }, NRK_IMPL_Zdsp},
        {"transpose: GPU 16-aligned", NRK_API_Transposeu8, tr, NRK_IMPL_Gpu, 0,
         [] { nrkTransposeu8(A, 3, 3, 8, C, 8); }, NRK_IMPL_Gpu},
        {"transpose: GPU dst off by 8", NRK_API_Transposeu8, tr, NRK_IMPL_Gpu, 0,
         [] { nrkTransposeu8(A, 3, 3, 8, C + 8, 8); }, NRK_IMPL_Tamsa},
        {"flip: 12672 pixels", NRK_API_Flipu8, flip, NRK_IMPL_Kdsp, 1,
         [] { nrkFlipu8(FA, 96, 132, 0, FC, 0, NORLAK_FLIP_VERT); }, NRK_IMPL_Tamsa},
        {"flip: 12768 pixels", NRK_API_Flipu8, flip, NRK_IMPL_Kdsp, 1,
         [] { nrkFlipu8(FA, 96, 133, 0, FC, 0, NORLAK_FLIP_VERT); }, NRK_IMPL_Kdsp},
        {"flip: switch off", NRK_API_Flipu8, flip, NRK_IMPL_Wdsp, 0,
         [] { nrkFlipu8(FA + 1, 3, 3, 0, FC, 0, NORLAK_FLIP_VERT); }, NRK_IMPL_Wdsp},
    });
}

// ---- Departures and in-place tests ----------------------------------------------

TEST(EntryArithRotate, SecondStageDefaultsByAngleAndTracesOnce)
{
    // One fake serves the whole test, unlike in the table runners, so the loop below has to clear
    // the recorded calls itself.
    FakeMember fake(nrkFuncTable.nrkRotateImageu8_);
    SelectKind select(NRK_API_RotateImageu8, NRK_IMPL_C);
    // Tracing is on because the trace line is part of what is checked: exactly one for each call,
    // whether the call is accepted or refused.
    Tracing tracing(true);
    LogCapture log;
    // passedStride is the destination stride the member must receive. It is compared only when
    // result is NORLAK_SUCCESS, so the refused cases leave it at 0.
    struct Case {
        uint32_t degree, dstStride;
        nrkStatus result;
        uint64_t passedStride;
    };
    // The source is 100x50, so a half turn (2) needs 100 bytes in a destination row and a quarter
    // turn (1 or 3) needs 50. The same stride of 60 is therefore refused for degree 2 and accepted
    // for degree 1, and 49 is one byte short for degree 3. Degrees 0, 4 and 0xFFFFFFFF have no
    // default to fall back on and are refused.
    for (const Case& c : {Case{2, 0, NORLAK_SUCCESS, 100}, Case{1, 0, NORLAK_SUCCESS, 50},
                          Case{3, 0, NORLAK_SUCCESS, 50}, Case{2, 60, NORLAK_EBADPARAM, 0},
                          Case{1, 60, NORLAK_SUCCESS, 60}, Case{3, 49, NORLAK_EBADPARAM, 0},
                          Case{0, 0, NORLAK_EBADPARAM, 0}, Case{4, 0, NORLAK_EBADPARAM, 0},
                          Case{0xFFFFFFFFu, 0, NORLAK_EBADPARAM, 0}}) {
        SCOPED_TRACE(testing::Message() << "degree " << c.degree << " dstStride " << c.dstStride);
        // Both lists are emptied before each call, so the trace and the recorded call that follow
        // belong to this case alone.
        log.clear();
        recordedCalls().clear();
        EXPECT_EQ(nrkRotateImageu8(FA, 100, 50, 0, FC, c.dstStride, static_cast<nrkRotateDegree>(c.degree)), c.result);
        // Compares the full list, so a second trace line would fail as well as a missing one. The
        // _CPU ending matches the selected NRK_IMPL_C.
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkRotateImageu8_CPU"});
        EXPECT_TRUE(log.messages("norlak_lib_log").empty());
        if (c.result == NORLAK_SUCCESS) {
            ASSERT_EQ(recordedCalls().size(), 1u);
            // Elements 3 and 5 are the source and destination strides. The source default stays at
            // the width of 100 whatever the angle.
            EXPECT_EQ(recordedCalls()[0].args[3].bits, 100u);
            EXPECT_EQ(recordedCalls()[0].args[5].bits, c.passedStride);
        } else {
            EXPECT_TRUE(recordedCalls().empty());
        }
    }
}

TEST(EntryArithRotate, InterleavedBoundsCountTwoBytesAPixel)
{
    // Pixels are two bytes wide here, so a 64x40 image has source rows of 128 bytes, and
    // destination rows of 128 after a half turn or 80 after a quarter turn.
    FakeMember fake(nrkFuncTable.nrkRotateImageInterleavedu8_);
    SelectKind select(NRK_API_RotateImageInterleavedu8, NRK_IMPL_Tamsa);
    Tracing tracing(true);
    LogCapture log;
    // The three refusals are each one byte short: 127 of 128 for the half turn, 79 of 80 for the
    // quarter turn, and 127 of 128 in the source. The other stride is left at 0 in each call, so
    // it can't be the cause.
    EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 64, 40, 0, FC, 127, NORLAK_ROTATE_180), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 64, 40, 0, FC, 79, NORLAK_ROTATE_90), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 64, 40, 127, FC, 0, NORLAK_ROTATE_90), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_runtime_log").size(), 3u); // one a call
    // The same half turn as in the first refusal, now with default strides. The recorded calls
    // were empty until here, so the one entry counted next belongs to this call.
    EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 64, 40, 0, FC, 0, NORLAK_ROTATE_180), NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
    // The destination default for a half turn is 64 * 2 = 128 bytes, not the 64 pixels of the
    // width.
    EXPECT_EQ(recordedCalls()[0].args[5].bits, 128u);
    // Takes the last trace, since the log was not cleared and still holds those of the three
    // refused calls.
    EXPECT_EQ(log.messages("norlak_runtime_log").back(), "nrkRotateImageInterleavedu8_TAMSA");
}

TEST(EntryArithBitwise, InPlaceNeedsEqualStridesOnlyForTheFirstSource)
{
    // All three fakes stay in place for the whole test, because the case list mixes the three
    // entries.
    FakeMember fakeAnd(nrkFuncTable.nrkBitwiseAndu8_);
    FakeMember fakeXor(nrkFuncTable.nrkBitwiseXoru8_);
    FakeMember fakeNot(nrkFuncTable.nrkBitwiseNotu8_);
    // Equal to A at run time, but not known to the compiler to be so. It is a local, hence the
    // [out] capture in the cases.
    uint8_t* const out = sameBuffer(A);
    struct Case {
        const char* what;
        std::function<nrkStatus()> call;
        nrkStatus result;
    };
    // When dst equals the first source, the two strides must match once defaults are filled in. At
    // width 64, strides 64 and 0 agree, as do 0 and 64, while 80 against 0 compares 80 with 64 and
    // is refused. Equality with the second source sets no such condition, so 80 and 64 pass there.
    // The test is on equal addresses, not on overlap: a destination at A + 1 is accepted with
    // strides of 80 and 64.
    const std::vector<Case> cases{
        {"and: dst = src1, strides 64 and default",
         [out] { return nrkBitwiseAndu8(A, 64, 2, 64, B, 0, out, 0); }, NORLAK_SUCCESS},
        {"and: dst = src1, strides 80 and default",
         [out] { return nrkBitwiseAndu8(A, 64, 2, 80, B, 0, out, 0); }, NORLAK_EBADPARAM},
        {"and: dst = src2, strides 80 and default",
         [out] { return nrkBitwiseAndu8(C, 64, 2, 0, A, 80, out, 0); }, NORLAK_SUCCESS},
        {"xor: dst = src1, strides 80 and 80",
         [out] { return nrkBitwiseXoru8(A, 64, 2, 80, B, 0, out, 80); }, NORLAK_SUCCESS},
        {"xor: dst = src1, strides 80 and 64",
         [out] { return nrkBitwiseXoru8(A, 64, 2, 80, B, 0, out, 64); }, NORLAK_EBADPARAM},
        {"xor: dst one byte past src1", [] { return nrkBitwiseXoru8(A, 64, 2, 80, B, 0, A + 1, 64); },
         NORLAK_SUCCESS},
        {"not: dst = src, strides 0 and 64", [out] { return nrkBitwiseNotu8(A, 64, 2, 0, out, 64); }, NORLAK_SUCCESS},
        {"not: dst = src, strides 65 and default", [out] { return nrkBitwiseNotu8(A, 64, 2, 65, out, 0); },
         NORLAK_EBADPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recordedCalls().clear();
        EXPECT_EQ(c.call(), c.result);
        // An accepted call must reach its member once, and a refused one must not reach it at all.
        // The list is cleared before each case because the fakes are shared.
        EXPECT_EQ(recordedCalls().size(), c.result == NORLAK_SUCCESS ? 1u : 0u);
    }
}

TEST(EntryArithLayout, FlipsTakeInPlaceCallsAndTraceBeforeTheCheck)
{
    // Both calls have equal source and destination addresses and equal default strides. The first
    // shows that full overlap of that kind is accepted, even though flips refuse other overlaps.
    FakeMember fake(nrkFuncTable.nrkFlipu8_);
    SelectKind select(NRK_API_Flipu8, NRK_IMPL_C);
    Tracing tracing(true);
    LogCapture log;
    uint8_t* const out = sameBuffer(FA);
    nrkFlipu8(FA, 10, 3, 0, out, 0, NORLAK_FLIP_BOTH);
    EXPECT_EQ(recordedCalls().size(), 1u);

    // Empties the log and the call list, since the comparison at the end covers every record and
    // must see the second call only.
    log.clear();
    recordedCalls().clear();
    // Identical to the call above but for the direction, so the refusal comes from the range check
    // on dir and not from the shared buffer.
    nrkFlipu8(FA, 10, 3, 0, out, 0, static_cast<nrkFlipDir>(0));
    EXPECT_TRUE(recordedCalls().empty());
    // The order of the two records is the point: the trace comes first, so a refused call still
    // leaves its trace line. Comparing complete records also fixes the number and the tag of each.
    const std::vector<LogRecord> expected{
        {3, "norlak_runtime_log", "nrkFlipu8_CPU"},
        {3, "norlak_lib_log",
         assertion("nrkFlipu8", "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && "
                                "(dstStride >= srcWidth) && dir >= 1 && dir <= 3")},
    };
    EXPECT_EQ(log.records(), expected);
}

TEST(EntryArithFrame, TraceNamesTheEntryAndStatusRetriesOnTheCalledMember)
{
    FakeMember fake(nrkFuncTable.nrkImageDiffu8f32_v4_);
    Tracing tracing(true);
    LogCapture log;
    // Makes the member's result 0x8000, which leads the entry to call the member a second time.
    // Since the fake answers the same again, that value is also what the caller gets back.
    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkImageDiffu8f32_v2(A, B, 10, 3, 0, 0, f32(C), 0)), 0x8000);
    // Two calls for one entry call. Unlike the table runners, the test must not expect a single
    // record here.
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // The repeated call must carry the same arguments as the first, with the strides already
    // defaulted, so the first call's list serves as the expectation.
    expectArgs(recordedCalls()[1].args, recordedCalls()[0].args);
    // Despite two member calls there is one trace line: tracing belongs to the entry, not to each
    // attempt.
    EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);

    // A first version traces under its own name the kind its rule left.
    FakeMember fakeDiff(nrkFuncTable.nrkImageDiffu8_v2_);
    // Zdsp is selected, but 176x144 is at the size limit, so the rule falls back to Tamsa. The
    // trace must name the kind after that decision. No HwSwitch is set here, so the expectation
    // depends on the switch being on by default; with it off a small image would stay on Zdsp.
    SelectKind select(NRK_API_ImageDiffu8_v2, NRK_IMPL_Zdsp);
    log.clear();
    nrkImageDiffu8(A, B, 176, 144, C);
    // The name in the trace is that of the entry called, nrkImageDiffu8, although the selection
    // and the fake belong to its _v2 index.
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkImageDiffu8_TAMSA"});
}

// ---- Mended bounds --------------------------------------------------------------

// Bounds that once admitted rows shorter than the implementation reads or
// writes: element counts taken for byte counts, and products that wrap in 32
// bits (a default stride that wrapped to 0 or a few bytes).
TEST(EntryArithMended, ShortOrWrappedStridesAreRefused)
{
    // Keeps trace lines out of the log, so that the total record count can equal the logs field of
    // a case.
    Tracing tracing(false);
    struct Case {
        const char* what;
        FakeFactory fake;
        std::function<void()> call; // a status entry checks its own result inside
        size_t logs;                // 1 for a void entry, 0 for a status entry
    };
    // Pointers are non-null, sizes non-zero and directions valid, so only the row length can cause
    // the refusal. In the wrapping cases the product taken in 32 bits looks harmless: 0x40000000 *
    // 4 is 2^32 and leaves 0, 0x55555556 * 3 is 2^32 + 2 and leaves 2. In the c4s32 setter the
    // stride of 16 would pass against such a 0, so the bound must be taken in a wider type before
    // the multiplication by sizeof.
    const std::vector<Case> cases{
        {"image diff s16: stride in elements", fakes(nrkFuncTable.nrkImageDiffs16_v2_),
         [] { nrkImageDiffs16(s16(A), s16(B), 10, 3, 10, s16(C), 20); }, 1},
        {"image diff u8f32: float destination", fakes(nrkFuncTable.nrkImageDiffu8f32_v3_),
         [] { nrkImageDiffu8f32(A, B, 10, 3, 10, f32(C), 10); }, 1},
        {"image diff u8f32_v2: float destination", fakes(nrkFuncTable.nrkImageDiffu8f32_v4_),
         [] { EXPECT_EQ(nrkImageDiffu8f32_v2(A, B, 10, 3, 10, 10, f32(C), 10), NORLAK_EBADPARAM); }, 0},
        {"abs diff u8: dstStride only non-zero", fakes(nrkFuncTable.nrkAbsDiffu8_),
         [] { nrkAbsDiffu8(A, B, 10, 3, 10, C, 1); }, 1},
        {"abs diff u8_v2: dstStride only non-zero", fakes(nrkFuncTable.nrkAbsDiffu8_v2_),
         [] { nrkAbsDiffu8_v2(A, 10, B, 10, 10, 3, C, 1); }, 1},
        {"abs diff s32: strides in elements", fakes(nrkFuncTable.nrkAbsDiffs32_),
         [] { nrkAbsDiffs32(s32(A), s32(B), 10, 3, 10, s32(C), 40); }, 1},
        {"abs diff s32_v2: dstStride only non-zero", fakes(nrkFuncTable.nrkAbsDiffs32_v2_),
         [] { nrkAbsDiffs32_v2(s32(A), 40, s32(B), 40, 10, 3, s32(C), 4); }, 1},
        {"add squared: 16-bit planes in elements", fakes(nrkFuncTable.nrkAddSquaredu8u16_),
         [] { EXPECT_EQ(nrkAddSquaredu8u16(A, 10, 3, 10, u16(B), 20, 0, u16(C), 10), NORLAK_EBADPARAM); }, 0},
        {"or s32: strides in elements", fakes(nrkFuncTable.nrkBitwiseOrs32_),
         [] { nrkBitwiseOrs32(s32(A), s32(B), 10, 3, 10, s32(C), 10, nullptr, 0); }, 1},
        {"transpose RGB888: strides in pixels", fakes(nrkFuncTable.nrkTransposeRGB888u8_),
         [] { EXPECT_EQ(nrkTransposeRGB888u8(A, 100, 10, 100, C, 10), NORLAK_EBADPARAM); }, 0},
        {"add f32_v2: width*4 wraps to 0", fakes(nrkFuncTable.nrkAddf32_v2_),
         [] { EXPECT_EQ(nrkAddf32_v2(f32(A), 0x40000000u, 1, 0, f32(B), 0, f32(C), 0), NORLAK_EBADPARAM); }, 0},
        {"abs diff Vc4s32: width*16 wraps to 0", fakes(nrkFuncTable.nrkAbsDiffVc4s32_),
         [] { nrkAbsDiffVc4s32(s32(A), 0, 0, 0, 0, 0x10000000u, 1, 0, s32(C), 0); }, 1},
        {"abs diff Vc3u8: width*3 wraps to 2", fakes(nrkFuncTable.nrkAbsDiffVc3u8_),
         [] { nrkAbsDiffVc3u8(A, 0, 0, 0, 0x55555556u, 1, 0, C, 0); }, 1},
        {"set c4s32: width*4 wraps before sizeof", fakes(nrkFuncTable.nrkSetElementsc4s32_),
         [] { nrkSetElementsc4s32(s32(A), 0x40000000u, 1, 16, 0, 0, 0, 0, nullptr, 0); }, 1},
        {"transpose u16: height*2 wraps to 0", fakes(nrkFuncTable.nrkTransposeu16_),
         [] { nrkTransposeu16(u16(A), 4, 0x80000000u, 0, u16(C), 0); }, 1},
        {"transpose RGB888: height*3 wraps to 2", fakes(nrkFuncTable.nrkTransposeRGB888u8_),
         [] { EXPECT_EQ(nrkTransposeRGB888u8(A, 4, 0x55555556u, 0, C, 0), NORLAK_EBADPARAM); }, 0},
        {"flip u16: width*2 wraps to 0", fakes(nrkFuncTable.nrkFlipu16_),
         [] { nrkFlipu16(u16(FA), 0x80000000u, 1, 0, u16(FC), 0, NORLAK_FLIP_HORIZ); }, 1},
        {"flip RGB888: width*3 wraps to 2", fakes(nrkFuncTable.nrkFlipRGB888u8_),
         [] { EXPECT_EQ(nrkFlipRGB888u8(FA, 0x55555556u, 1, 0, FC, 0, NORLAK_FLIP_HORIZ), NORLAK_EBADPARAM); }, 0},
        {"rotate interleaved: width*2 wraps to 0", fakes(nrkFuncTable.nrkRotateImageInterleavedu8_),
         [] {
             // For a half turn both default strides come from the width, and 0x80000000 * 2 leaves
             // 0 in 32 bits. The next case uses a quarter turn with a width of 4, so that the
             // height alone produces the wrapped destination stride.
             EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 0x80000000u, 1, 0, FC, 0, NORLAK_ROTATE_180), NORLAK_EBADPARAM);
         }, 0},
        {"rotate interleaved: height*2 wraps to 0", fakes(nrkFuncTable.nrkRotateImageInterleavedu8_),
         [] { EXPECT_EQ(nrkRotateImageInterleavedu8(FA, 4, 0x80000000u, 0, FC, 0, NORLAK_ROTATE_90), NORLAK_EBADPARAM); }, 0},
        {"multiply scalar s16: width*2 wraps to 0", fakes(nrkFuncTable.nrkMultiplyScalars16_),
         [] { EXPECT_EQ(nrkMultiplyScalars16(s16(A), 0x80000000u, 1, 0, 1, 0, s16(C), 0), NORLAK_EBADPARAM); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fake = c.fake();
        LogCapture log;
        c.call();
        // The fake is there to notice a call that gets through: these sizes go far beyond the
        // buffers, so a real member must not be reached if a bound fails to hold.
        EXPECT_TRUE(recordedCalls().empty());
        // The count under the assertion tag and the total must both equal logs. A void entry thus
        // leaves its assertion and nothing else, and a status entry leaves no record at all.
        EXPECT_EQ(log.messages("norlak_lib_log").size(), c.logs);
        EXPECT_EQ(log.records().size(), c.logs);
    }
}
