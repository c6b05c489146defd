// Entry points of scaling, pyramids, warping and remapping: stride defaults,
// rules, checks and the frame, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace nrktest;

namespace {

// Rows are 64-byte aligned and 256 bytes long, so A, B, C and D each start on a 64-byte boundary
// and alignment rules stay quiet unless a test adds an offset itself. Tests pass sizes such as
// 640x480 over these 256-byte rows. That works only while the member behind the entry is a fake
// that records its arguments and touches no pixels, so never point these calls at a real member.
alignas(64) uint8_t g_u8[4][256];
// A row is 64 floats, or 256 bytes, so F, M, X and Y are 64-byte aligned too. F + 1 is then
// exactly 4 bytes off and M + 2 exactly 8 bytes off, which the alignment cases rely on.
alignas(64) float32_t g_f32[4][64];
alignas(64) int16_t g_s16[3][64];
alignas(64) uint16_t g_u16[64];
alignas(64) uint32_t g_u32[64];
alignas(64) int32_t g_s32[2][16];
alignas(64) float32_t g_out[3][16];
// Three pyramids of four levels, zero-initialised as globals. Most tests use only their addresses;
// the Sobel rule test fills the first level of L0 and must clear it again, because the array is
// shared by the whole file.
alignas(64) nrkPyramidLevel g_lv[3][4];
alignas(64) nrkPyramidLevel_v2 g_lv2[4];

// These short names are namespace-scope constants, so the lambdas built by ON refer to them
// directly and need no capture. Distinct rows for source and destination also let an expected
// address show that two pointers were not swapped on the way to the member.
uint8_t* const A = g_u8[0];
uint8_t* const B = g_u8[1];
uint8_t* const C = g_u8[2];
uint8_t* const D = g_u8[3];
float32_t* const F = g_f32[0];
float32_t* const M = g_f32[1];
float32_t* const X = g_f32[2];
float32_t* const Y = g_f32[3];
int16_t* const S16 = g_s16[0];
int16_t* const DX = g_s16[1];
int16_t* const DY = g_s16[2];
int32_t* const P = g_s32[0];
int32_t* const Q = g_s32[1];
nrkPyramidLevel* const L0 = g_lv[0];
nrkPyramidLevel* const L1 = g_lv[1];
nrkPyramidLevel* const L2 = g_lv[2];
nrkPyramidLevel_v2* const V2 = g_lv2;

// The argument tables compare raw numbers, so the enum values matter: NN is expected to arrive at
// the member as 0 and BL as 1.
constexpr auto NN = NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR;
constexpr auto BL = NORLAK_INTERPOLATION_TYPE_BILINEAR;

// Check texts of entries with more than one refused case.
constexpr const char* by2StridedText =
    "src && dst && srcWidth >= 3 && srcHeight >= 2 && (srcStride >= srcWidth) && (dstStride >= (srcWidth+1)/2)";
// Shared by three cases: a null numPixels, an odd width and an odd height. The whole condition is
// logged as one string, so the same text appears whichever part of it failed.
constexpr const char* jacobianText =
    "warpedImage && warpedBorder && targetImage && targetDX && targetDY && sumJTJ && sumJTE && sumError && "
    "numPixels && stride >= width && width % 2 == 0 && height % 2 == 0";

// What one call did: its result (0 for void entries) and the member calls.
struct Outcome {
    // Stays 0 when the entry returns void. The tables therefore write 0 as the expected result of
    // a void entry, and only the list of calls tells a refused void call from an accepted one.
    int64_t result = 0;
    std::vector<CallRecord> calls;
};

// Runs one entry call with a fake over the function table row of one API. The row has one slot per
// implementation kind, so the recorded slot shows which kind the entry chose. The row is picked
// separately from the entry, because a first version may go through its successor's row:
// nrkScaleDownBy2u8 is tested against ScaleDownBy2u8_v2. The ON macro wraps this in a lambda that
// captures locals by value, so a table can be built first and its calls made later, under the
// selection the checker sets up.
template <class Fn, class Call>
Outcome runOn(Fn (&member)[NRK_IMPL_MAX], Call call)
{
    // Must be in place before the call and must start with an empty record: the tables run many of
    // these one after another and still expect exactly one call from each.
    FakeMember fake(member);
    Outcome run;
    // A void result cannot be cast, so the branch is chosen at compile time. Other results,
    // whether int or status enum, are widened to int64_t so that one table column can hold -1 as
    // well as NORLAK_EBADPARAM.
    if constexpr (std::is_void_v<std::invoke_result_t<Call>>)
        call();
    else
        run.result = static_cast<int64_t>(call());
    // Copied by value while the fake is still in scope, so the Outcome does not depend on the
    // shared record, which the next run uses again.
    run.calls = recordedCalls();
    return run;
}

// A call of an entry with fakes in the member it is expected to reach.
#define ON(member, ...) [=] { return runOn(nrkFuncTable.nrk##member##_, [=] { return __VA_ARGS__; }); }

// Gives -1 unless exactly one call was recorded. A refused call and a call that was run twice
// therefore both fail a comparison with a real slot, instead of reading calls[0] from an empty
// list.
int slotOf(const Outcome& run) { return run.calls.size() == 1 ? run.calls[0].slot : -1; }

// Every entry: a call its check refuses, and a minimal call that reaches the
// member with the defaulted strides and mapped arguments.
struct EntryCase {
    // Also used to build the expected check record, so it must be the exact name of the entry, not
    // the name of the member it reaches.
    const char* entry;
    NRK_API_INDEX index;                               // the selection the entry reads
    // Stored as a closure and run only inside checkEntries, after the kind is selected and the log
    // capture is open. Making the call while the table is built would miss both.
    std::function<Outcome()> refused;
    // Doubles as the switch between the two styles of refusal: non-null means one logged record is
    // expected, null means the failure value is compared and the log must be empty.
    const char* text;                                  // logged check text (void entries)
    // Not looked at when text is set. The tables use -1 for the older int entries and
    // NORLAK_EBADPARAM for the status entries.
    int64_t failure;                                   // failure value (other entries)
    std::function<Outcome()> valid;
    // Pairs of argument position, counted from 0 in the member's own parameter list, and raw bits.
    // The member can take more parameters than the entry: nrkScaleDownBy2u8 takes four arguments,
    // while its member also gets strides at positions 3 and 5. Positions left out are not checked.
    std::vector<std::pair<size_t, uint64_t>> args;     // expected member arguments
};

// Makes the refused call first and the valid one second for each row. The refused call must not
// reach any slot; the valid call must reach the Tamsa slot once, with the listed arguments. Rows
// are meant to differ from a valid call in as little as possible, so that a failure points to one
// condition.
void checkEntries(const std::vector<EntryCase>& cases)
{
    // An entry traces its chosen kind before its check runs, so with tracing on a silent refusal
    // would still leave a record and the empty-log expectation below would fail.
    Tracing tracing(false);
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // Tamsa is the kind the rules in this file fall back to, so starting from it keeps the
        // expected slot the same whether or not a fallback rule matches the small sizes used here.
        SelectKind select(c.index, NRK_IMPL_Tamsa);
        {
            // The capture ends with this block, before the valid call, so the log expectations
            // cover the refusal alone.
            LogCapture log;
            const Outcome refused = c.refused();
            EXPECT_TRUE(refused.calls.empty());
            if (c.text) {
                // Compares the whole list, so a second record or a different wording fails as well
                // as a missing one.
                EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(c.entry, c.text)});
            } else {
                EXPECT_EQ(refused.result, c.failure);
                // Entries that can report failure through their result are expected to log nothing
                // at all when they refuse.
                EXPECT_TRUE(log.records().empty());
            }
        }
        const Outcome valid = c.valid();
        // An ASSERT, because the lines below index calls[0]. It returns from checkEntries, so the
        // rows after a failing one are not run.
        ASSERT_EQ(valid.calls.size(), 1u);
        EXPECT_EQ(valid.calls[0].slot, NRK_IMPL_Tamsa);
        for (const auto& [i, value] : c.args) {
            // Guards the index below when a row names a position beyond the recorded arguments;
            // like the size test, it ends the whole table.
            ASSERT_LT(i, valid.calls[0].args.size());
            EXPECT_EQ(valid.calls[0].args[i].bits, value) << "argument " << i;
        }
    }
}

} // namespace

TEST(EntryScaleDown, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // Worked strides: nrkScaleDownBy2u8 with 8x4 must hand over a source stride of 8 and a
    // destination stride of 8/2 = 4, so the v2 row with stride 3 is refused. The by-4 entries turn
    // width 16 into 16/4 = 4, and height 6 is refused where 8 passes. A zero stride is not filled
    // in everywhere: the 3-to-2 and the interleaved M/N members are expected to receive the 0
    // itself, while the plain M/N member gets 8 and 4.
    checkEntries({
        {"nrkScaleDownBy2u8", NRK_API_ScaleDownBy2u8_v2, ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8(A, 7, 2, B)), nullptr,
         -1, ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8(A, 8, 4, B)),
         {{0, addr(A)}, {1, 8}, {2, 4}, {3, 8}, {4, addr(B)}, {5, 4}}},
        {"nrkScaleDownBy2u8_v2", NRK_API_ScaleDownBy2u8_v2, ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 8, 4, 0, B, 3)),
         nullptr, -1, ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 8, 4, 0, B, 0)), {{3, 8}, {5, 4}}},
        {"nrkScaleDownBy4u8", NRK_API_ScaleDownBy4u8_v2, ON(ScaleDownBy4u8_v2, nrkScaleDownBy4u8(A, 8, 6, B)), nullptr,
         -1, ON(ScaleDownBy4u8_v2, nrkScaleDownBy4u8(A, 16, 8, B)), {{1, 16}, {2, 8}, {3, 16}, {5, 4}}},
        {"nrkScaleDownBy4u8_v2", NRK_API_ScaleDownBy4u8_v2,
         ON(ScaleDownBy4u8_v2, nrkScaleDownBy4u8_v2(A, 16, 8, 15, B, 0)), nullptr, -1,
         ON(ScaleDownBy4u8_v2, nrkScaleDownBy4u8_v2(A, 16, 8, 0, B, 0)), {{3, 16}, {5, 4}}},
        {"nrkScaleDown3To2u8", NRK_API_ScaleDown3To2u8, ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 9, 3, 8, B, 0)),
         nullptr, -1, ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 9, 3, 0, B, 0)), {{3, 0}, {5, 0}}},
        {"nrkScaleDownNNu8", NRK_API_ScaleDownNNu8, ON(ScaleDownNNu8, nrkScaleDownNNu8(A, 8, 8, 0, B, 0, 4, 0)),
         nullptr, -1, ON(ScaleDownNNu8, nrkScaleDownNNu8(A, 8, 8, 0, B, 4, 4, 0)), {{3, 8}, {7, 4}}},
        {"nrkScaleDownu8", NRK_API_ScaleDownu8_v2, ON(ScaleDownu8_v2, nrkScaleDownu8(nullptr, 8, 8, B, 4, 4)),
         "src && dst && width && height && dstWidth && dstHeight && width >= dstWidth && height >= dstHeight", 0,
         ON(ScaleDownu8_v2, nrkScaleDownu8(A, 8, 8, B, 4, 2)),
         {{0, addr(A)}, {1, 8}, {2, 8}, {3, 8}, {4, addr(B)}, {5, 4}, {6, 2}, {7, 4}}},
        {"nrkScaleDownu8_v2", NRK_API_ScaleDownu8_v2, ON(ScaleDownu8_v2, nrkScaleDownu8_v2(A, 8, 8, 7, B, 4, 4, 0)),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && dstWidth && dstHeight && (dstStride >= "
         "dstWidth) && srcWidth >= dstWidth && srcHeight >= dstHeight",
         0, ON(ScaleDownu8_v2, nrkScaleDownu8_v2(A, 8, 8, 0, B, 4, 4, 0)), {{3, 8}, {7, 4}}},
        {"nrkScaleDownBLu8", NRK_API_ScaleDownBLu8, ON(ScaleDownBLu8, nrkScaleDownBLu8(A, 8, 8, 0, B, 4, 4, 3)),
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && dstWidth && dstHeight && (dstStride >= "
         "dstWidth)",
         0, ON(ScaleDownBLu8, nrkScaleDownBLu8(A, 8, 8, 0, B, 4, 4, 0)), {{3, 8}, {7, 4}}},
        {"nrkScaleDownMNu8", NRK_API_ScaleDownMNu8, ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 8, 8, 0, nullptr, 4, 4, 0)),
         "src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth) && "
         "(dstStride == 0 || dstStride >= dstWidth) && dstWidth * 20 > srcWidth && dstHeight * 20 > srcHeight && "
         "dstWidth <= srcWidth && dstHeight <= srcHeight",
         0, ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 8, 8, 0, B, 4, 4, 0)), {{3, 8}, {7, 4}}},
        {"nrkScaleDownMNInterleaveu8", NRK_API_ScaleDownMNInterleaveu8,
         ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 8, 8, 15, B, 4, 4, 0)),
         "src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth*2) && "
         "(dstStride == 0 || dstStride >= dstWidth*2) && dstWidth <= srcWidth && dstHeight <= srcHeight && srcWidth "
         "<= dstWidth*16 && srcHeight <= dstHeight*16",
         0, ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 8, 8, 0, B, 4, 4, 0)), {{3, 0}, {7, 0}}},
    });
}

TEST(EntryScaleGaussian, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // Doubling 8 columns gives a default destination stride of 16, so 15 is refused. Halving
    // rounds up: 7 columns give (7+1)/2 = 4, so 3 is refused. The first by-2 version has a member
    // without strides, so its destination sits at position 3 instead of 4. The polyphase members
    // get zero strides unchanged, whereas nrkScaleu8 fills in 8 and 16. The last two rows also pin
    // enum values: area interpolation arrives as 2 and the replicate border as 2.
    checkEntries({
        {"nrkScaleUpBy2Gaussian5x5u8", NRK_API_ScaleUpBy2Gaussian5x5u8_v2,
         ON(ScaleUpBy2Gaussian5x5u8_v2, nrkScaleUpBy2Gaussian5x5u8(A, 0, 4, B)), "src && dst && width && height", 0,
         ON(ScaleUpBy2Gaussian5x5u8_v2, nrkScaleUpBy2Gaussian5x5u8(A, 8, 4, B)),
         {{0, addr(A)}, {1, 8}, {2, 4}, {3, 8}, {4, addr(B)}, {5, 16}}},
        {"nrkScaleUpBy2Gaussian5x5u8_v2", NRK_API_ScaleUpBy2Gaussian5x5u8_v2,
         ON(ScaleUpBy2Gaussian5x5u8_v2, nrkScaleUpBy2Gaussian5x5u8_v2(A, 8, 4, 0, B, 15)),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth*2)", 0,
         ON(ScaleUpBy2Gaussian5x5u8_v2, nrkScaleUpBy2Gaussian5x5u8_v2(A, 8, 4, 0, B, 0)), {{3, 8}, {5, 16}}},
        {"nrkScaleDownBy2Gaussian5x5u8", NRK_API_ScaleDownBy2Gaussian5x5u8,
         ON(ScaleDownBy2Gaussian5x5u8, nrkScaleDownBy2Gaussian5x5u8(nullptr, 8, 4, B)),
         "src && dst && width && height && ((width & 1) == 0 ) && ((height & 1) == 0)", 0,
         ON(ScaleDownBy2Gaussian5x5u8, nrkScaleDownBy2Gaussian5x5u8(A, 8, 4, B)),
         {{0, addr(A)}, {1, 8}, {2, 4}, {3, addr(B)}}},
        {"nrkScaleDownBy2Gaussian5x5u8_v2", NRK_API_ScaleDownBy2Gaussian5x5u8_v2,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 7, 5, 0, B, 3)), by2StridedText, 0,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 7, 5, 0, B, 0)), {{3, 7}, {5, 4}}},
        // Under 3 columns or 2 rows the members write nothing: refused with a record.
        {"nrkScaleDownBy2Gaussian5x5u8_v2", NRK_API_ScaleDownBy2Gaussian5x5u8_v2,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 2, 6, 0, B, 0)), by2StridedText, 0,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 3, 2, 0, B, 0)), {{1, 3}, {2, 2}}},
        {"nrkScaleDownBy2Gaussian5x5u8_v2", NRK_API_ScaleDownBy2Gaussian5x5u8_v2,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 9, 1, 0, B, 0)), by2StridedText, 0,
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 9, 2, 0, B, 0)), {{1, 9}, {2, 2}}},
        {"nrkScaleDownBy2Gaussian5x5u8_v3", NRK_API_ScaleDownBy2Gaussian5x5u8_v3,
         ON(ScaleDownBy2Gaussian5x5u8_v3,
            nrkScaleDownBy2Gaussian5x5u8_v3(A, 4, 8, 0, B, 0, NORLAK_BORDER_UNDEFINED, 0)),
         nullptr, NORLAK_EBADPARAM,
         ON(ScaleDownBy2Gaussian5x5u8_v3, nrkScaleDownBy2Gaussian5x5u8_v3(A, 7, 5, 0, B, 0, NORLAK_BORDER_CONSTANT, 9)),
         {{3, 7}, {5, 4}, {6, 1}, {7, 9}}},
        {"nrkScaleDownBy2Gaussian3x3u8", NRK_API_ScaleDownBy2Gaussian3x3u8,
         ON(ScaleDownBy2Gaussian3x3u8, nrkScaleDownBy2Gaussian3x3u8(A, 2, 8, 0, B, 0)), nullptr, NORLAK_EBADPARAM,
         ON(ScaleDownBy2Gaussian3x3u8, nrkScaleDownBy2Gaussian3x3u8(A, 7, 3, 0, B, 0)), {{3, 7}, {5, 4}}},
        {"nrkScaleUpPolyu8", NRK_API_ScaleUpPolyu8, ON(ScaleUpPolyu8, nrkScaleUpPolyu8(A, 8, 8, 0, B, 16, 16, 15)),
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || srcStride >= srcWidth) && dstWidth && dstHeight "
         "&& (dstStride == 0 || dstStride >= dstWidth) && dstWidth >= srcWidth && dstHeight >= srcHeight",
         0, ON(ScaleUpPolyu8, nrkScaleUpPolyu8(A, 8, 8, 0, B, 16, 16, 0)), {{3, 0}, {7, 0}}},
        {"nrkScaleUpPolyInterleaveu8", NRK_API_ScaleUpPolyInterleaveu8,
         ON(ScaleUpPolyInterleaveu8, nrkScaleUpPolyInterleaveu8(A, 8, 8, 15, B, 16, 16, 0)),
         "src && dst && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride==0 || srcStride >=srcWidth*2) && "
         "(dstStride == 0 || dstStride >= dstWidth*2) && dstWidth >= srcWidth && dstHeight >= srcHeight",
         0, ON(ScaleUpPolyInterleaveu8, nrkScaleUpPolyInterleaveu8(A, 8, 8, 0, B, 16, 16, 0)), {{3, 0}, {7, 0}}},
        {"nrkScaleu8", NRK_API_Scaleu8, ON(Scaleu8, nrkScaleu8(A, 8, 8, 0, B, 16, 16, 15, BL)), nullptr,
         NORLAK_EBADPARAM, ON(Scaleu8, nrkScaleu8(A, 8, 8, 0, B, 16, 4, 0, NORLAK_INTERPOLATION_TYPE_AREA)),
         {{3, 8}, {7, 16}, {8, 2}}},
        {"nrkScaleu8_v2", NRK_API_Scaleu8_v2,
         ON(Scaleu8_v2, nrkScaleu8_v2(A, 8, 8, 0, B, 16, 16, 0, BL, NORLAK_BORDER_REFLECT, 0)), nullptr,
         NORLAK_EBADPARAM, ON(Scaleu8_v2, nrkScaleu8_v2(A, 8, 8, 0, B, 16, 4, 0, NN, NORLAK_BORDER_REPLICATE, 7)),
         {{3, 8}, {7, 16}, {8, 0}, {9, 2}, {10, 7}}},
    });
}

TEST(EntryScalePyramid, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // With 3 levels the width must halve twice: 16 gives 16, 8, 4 and passes, 10 gives 10, 5 and
    // is refused. Float strides count bytes, so 16 columns need 16*4 = 64 and 63 is refused.
    // nrkPyramidAllocate_v3 turns a zero stride into 8 pixels * 2 bytes = 16 and refuses an
    // alignment of 12 where 16 passes; it also lets a null pyramid through, which arrives as 0,
    // while nrkPyramidAllocate refuses one. For deletion, start level 3 of 3 is still accepted and
    // 4 is not.
    checkEntries({
        {"nrkPyramidAllocate", NRK_API_PyramidAllocate, ON(PyramidAllocate, nrkPyramidAllocate(nullptr, 8, 8, 1, 3, 1)),
         nullptr, -1, ON(PyramidAllocate, nrkPyramidAllocate(L0, 8, 8, 1, 3, 1)),
         {{0, addr(L0)}, {3, 1}, {4, 3}, {5, 1}}},
        {"nrkPyramidAllocate_v2", NRK_API_PyramidAllocate_v2,
         ON(PyramidAllocate_v2, nrkPyramidAllocate_v2(V2, 8, 8, 0, 1, 0, 1)), nullptr, -1,
         ON(PyramidAllocate_v2, nrkPyramidAllocate_v2(V2, 8, 8, 0, 1, 3, 1)), {{3, 0}, {5, 3}}},
        {"nrkPyramidAllocate_v3", NRK_API_PyramidAllocate_v3,
         ON(PyramidAllocate_v3, nrkPyramidAllocate_v3(V2, 8, 8, 0, 2, 12, 3, NORLAK_PYRAMID_SCALE_HALF, 1)), nullptr,
         NORLAK_EBADPARAM,
         ON(PyramidAllocate_v3, nrkPyramidAllocate_v3(nullptr, 8, 8, 0, 2, 16, 3, NORLAK_PYRAMID_SCALE_ORB, 1)),
         {{0, 0}, {3, 16}, {5, 16}, {7, 1}}},
        {"nrkPyramidDelete", NRK_API_PyramidDelete, ON(PyramidDelete, nrkPyramidDelete(L0, 3, 4)),
         "pyr && ((signed)startLevel >= 0) && (startLevel <= numLevels)", 0,
         ON(PyramidDelete, nrkPyramidDelete(L0, 3, 3)), {{0, addr(L0)}, {1, 3}, {2, 3}}},
        {"nrkPyramidDelete_v2", NRK_API_PyramidDelete_v2, ON(PyramidDelete_v2, nrkPyramidDelete_v2(nullptr, 3, 1)),
         "pyr && ((signed)startLevel >= 0) && (startLevel <= numLevels)", 0,
         ON(PyramidDelete_v2, nrkPyramidDelete_v2(V2, 3, 0)), {{0, addr(V2)}, {2, 0}}},
        {"nrkPyramidCreatef32", NRK_API_PyramidCreatef32, ON(PyramidCreatef32, nrkPyramidCreatef32(F, 10, 8, 3, L0)),
         nullptr, -1, ON(PyramidCreatef32, nrkPyramidCreatef32(F, 16, 8, 3, L0)), {{1, 16}, {3, 3}}},
        {"nrkPyramidCreatef32_v2", NRK_API_PyramidCreatef32_v2,
         ON(PyramidCreatef32_v2, nrkPyramidCreatef32_v2(F, 16, 8, 63, 3, V2)), nullptr, -1,
         ON(PyramidCreatef32_v2, nrkPyramidCreatef32_v2(F, 16, 8, 0, 3, V2)), {{3, 64}}},
        {"nrkPyramidCreateu8", NRK_API_PyramidCreateu8, ON(PyramidCreateu8, nrkPyramidCreateu8(A, 640, 480, 8, L0)),
         nullptr, -1, ON(PyramidCreateu8, nrkPyramidCreateu8(A, 640, 480, 4, L0)), {{3, 4}}},
        {"nrkPyramidCreateu8_v2", NRK_API_PyramidCreateu8_v2,
         ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 16, 8, 15, 2, V2)), nullptr, -1,
         ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 16, 8, 0, 2, V2)), {{3, 16}}},
        {"nrkPyramidCreateu8_v3", NRK_API_PyramidCreateu8_v3,
         ON(PyramidCreateu8_v3, nrkPyramidCreateu8_v3(A, 16, 8, 0, 0, NORLAK_PYRAMID_SCALE_HALF, V2)), nullptr,
         NORLAK_EBADPARAM, ON(PyramidCreateu8_v3, nrkPyramidCreateu8_v3(A, 16, 8, 0, 2, NORLAK_PYRAMID_SCALE_ORB, V2)),
         {{3, 16}, {5, 1}, {6, addr(V2)}}},
        {"nrkPyramidCreateu8_v4", NRK_API_PyramidCreateu8_v4,
         ON(PyramidCreateu8_v4,
            nrkPyramidCreateu8_v4(A, 16, 8, 0, 2, NORLAK_PYRAMID_SCALE_HALF, V2, NORLAK_BORDER_ZERO_PADDING, 0)),
         nullptr, NORLAK_EBADPARAM,
         ON(PyramidCreateu8_v4,
            nrkPyramidCreateu8_v4(A, 16, 8, 0, 2, NORLAK_PYRAMID_SCALE_HALF, V2, NORLAK_BORDER_REFLECT_V2, 5)),
         {{3, 16}, {7, 4}, {8, 5}}},
        {"nrkPyramidSobelGradientCreatei16", NRK_API_PyramidSobelGradientCreatei16,
         ON(PyramidSobelGradientCreatei16, nrkPyramidSobelGradientCreatei16(L0, nullptr, L2, 2)), nullptr, -1,
         ON(PyramidSobelGradientCreatei16, nrkPyramidSobelGradientCreatei16(L0, L1, L2, 2)),
         {{0, addr(L0)}, {1, addr(L1)}, {2, addr(L2)}, {3, 2}}},
        {"nrkPyramidSobelGradientCreatei8", NRK_API_PyramidSobelGradientCreatei8,
         ON(PyramidSobelGradientCreatei8, nrkPyramidSobelGradientCreatei8(L0, L1, nullptr, 2)), nullptr, -1,
         ON(PyramidSobelGradientCreatei8, nrkPyramidSobelGradientCreatei8(L0, L1, L2, 2)), {{3, 2}}},
        {"nrkPyramidSobelGradientCreatef32", NRK_API_PyramidSobelGradientCreatef32,
         ON(PyramidSobelGradientCreatef32, nrkPyramidSobelGradientCreatef32(nullptr, L1, L2, 2)), nullptr, -1,
         ON(PyramidSobelGradientCreatef32, nrkPyramidSobelGradientCreatef32(L0, L1, L2, 2)), {{3, 2}}},
    });
}

TEST(EntryScaleAffine, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // A local alias, captured by value in the closures below, so its expected address can be
    // written as addr(border).
    uint32_t* const border = g_u32;
    // The patch entries default their destination stride to the patch width: 8 for the fixed 8x8
    // patch, so 7 is refused, and 5 for a 5x4 patch, so 4 is refused. The three-channel entry
    // counts bytes: 4 source columns need 4*3 = 12, so 11 is refused, and 5 destination columns
    // give 15. Its check text requires a border array, while the single-channel clipped entries
    // accept null there and pass it on as 0.
    checkEntries({
        {"nrkTransformAffine8x8u8", NRK_API_TransformAffine8x8u8_v2,
         ON(TransformAffine8x8u8_v2, nrkTransformAffine8x8u8(A, 16, 0, P, Q, B)), nullptr, -1,
         ON(TransformAffine8x8u8_v2, nrkTransformAffine8x8u8(A, 16, 8, P, Q, B)),
         {{0, addr(A)}, {1, 16}, {2, 8}, {3, 16}, {4, addr(P)}, {5, addr(Q)}, {6, addr(B)}, {7, 8}}},
        {"nrkTransformAffine8x8u8_v2", NRK_API_TransformAffine8x8u8_v2,
         ON(TransformAffine8x8u8_v2, nrkTransformAffine8x8u8_v2(A, 16, 8, 0, P, Q, B, 7)), nullptr, -1,
         ON(TransformAffine8x8u8_v2, nrkTransformAffine8x8u8_v2(A, 16, 8, 0, P, Q, B, 0)), {{3, 16}, {7, 8}}},
        {"nrkTransformAffineu8", NRK_API_TransformAffineu8_v2,
         ON(TransformAffineu8_v2, nrkTransformAffineu8(A, 16, 8, F, M, B, 0, 4)), nullptr, -1,
         ON(TransformAffineu8_v2, nrkTransformAffineu8(A, 16, 8, F, M, B, 5, 4)),
         {{0, addr(A)}, {3, 16}, {4, addr(F)}, {5, addr(M)}, {6, addr(B)}, {7, 5}, {8, 4}, {9, 5}}},
        {"nrkTransformAffineu8_v2", NRK_API_TransformAffineu8_v2,
         ON(TransformAffineu8_v2, nrkTransformAffineu8_v2(A, 16, 8, 0, F, M, B, 5, 4, 4)), nullptr, -1,
         ON(TransformAffineu8_v2, nrkTransformAffineu8_v2(A, 16, 8, 0, F, M, B, 5, 4, 0)), {{3, 16}, {9, 5}}},
        {"nrkTransformAffineClippedu8", NRK_API_TransformAffineClippedu8,
         ON(TransformAffineClippedu8, nrkTransformAffineClippedu8(A, 16, 8, 15, M, B, 8, 8, 0, nullptr)),
         "src && affineMatrix && dst && srcStride >= srcWidth && dstStride >= dstWidth", 0,
         ON(TransformAffineClippedu8, nrkTransformAffineClippedu8(A, 16, 8, 0, M, B, 8, 8, 0, nullptr)),
         {{3, 16}, {8, 8}, {9, 0}}},
        {"nrkTransformAffineClippedu8_v2", NRK_API_TransformAffineClippedu8_v2,
         ON(TransformAffineClippedu8_v2, nrkTransformAffineClippedu8_v2(A, 16, 0, 0, M, B, 8, 8, 0, border, BL)),
         nullptr, NORLAK_EBADPARAM,
         ON(TransformAffineClippedu8_v2, nrkTransformAffineClippedu8_v2(A, 16, 8, 0, M, B, 8, 8, 0, nullptr, NN)),
         {{3, 16}, {8, 8}, {9, 0}, {10, 0}}},
        {"nrkTransformAffineClippedu8_v3", NRK_API_TransformAffineClippedu8_v3,
         ON(TransformAffineClippedu8_v3,
            nrkTransformAffineClippedu8_v3(A, 16, 8, 0, M, B, 8, 8, 0, border, BL, NORLAK_BORDER_REFLECT, 0)),
         nullptr, NORLAK_EBADPARAM,
         ON(TransformAffineClippedu8_v3,
            nrkTransformAffineClippedu8_v3(A, 16, 8, 0, M, B, 8, 8, 0, border, BL, NORLAK_BORDER_CONSTANT, 3)),
         {{3, 16}, {8, 8}, {9, addr(border)}, {10, 1}, {11, 1}, {12, 3}}},
        {"nrk3ChannelTransformAffineClippedBCu8", NRK_API_3ChannelTransformAffineClippedBCu8,
         ON(3ChannelTransformAffineClippedBCu8, nrk3ChannelTransformAffineClippedBCu8(A, 4, 4, 11, M, B, 4, 4, 0, border)),
         "src && affineMatrix && dst && dstBorder && srcWidth && srcHeight && dstWidth && dstHeight && srcStride >= "
         "srcWidth*3 && dstStride >= dstWidth*3",
         0,
         ON(3ChannelTransformAffineClippedBCu8, nrk3ChannelTransformAffineClippedBCu8(A, 4, 4, 0, M, B, 5, 4, 0, border)),
         {{3, 12}, {8, 15}}},
    });
}

TEST(EntryScalePerspective, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // Three-channel strides are bytes: 8 and 4 columns become 24 and 12, and a stride of 8 is
    // refused although it would do for one channel. The v5 entry takes the channel count at
    // position 4, which moves the destination stride from position 7 to 8. The two-plane entry has
    // a separate stride for each plane, at positions 4 and 5 for the source and 10 and 11 for the
    // destination, so each must be defaulted by itself.
    checkEntries({
        {"nrkWarpPerspectiveu8", NRK_API_WarpPerspectiveu8,
         ON(WarpPerspectiveu8, nrkWarpPerspectiveu8(A, 8, 8, B, 8, 8, nullptr)),
         "src && dst && proj && srcwidth && srcheight && dstwidth && dstheight", 0,
         ON(WarpPerspectiveu8, nrkWarpPerspectiveu8(A, 8, 8, B, 4, 4, M)), {{0, addr(A)}, {3, addr(B)}, {6, addr(M)}}},
        {"nrkWarpPerspectiveu8_v2", NRK_API_WarpPerspectiveu8_v2,
         ON(WarpPerspectiveu8_v2, nrkWarpPerspectiveu8_v2(A, 8, 8, 7, B, 4, 4, 0, M)),
         "src && dst && proj && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride >= srcWidth) && "
         "(dstStride >= dstWidth)",
         0, ON(WarpPerspectiveu8_v2, nrkWarpPerspectiveu8_v2(A, 8, 8, 0, B, 4, 4, 0, M)), {{3, 8}, {7, 4}}},
        {"nrk3ChannelWarpPerspectiveu8", NRK_API_3ChannelWarpPerspectiveu8,
         ON(3ChannelWarpPerspectiveu8, nrk3ChannelWarpPerspectiveu8(A, 0, 8, B, 4, 4, M)),
         "src && dst && proj && srcwidth && srcheight && dstwidth && dstheight", 0,
         ON(3ChannelWarpPerspectiveu8, nrk3ChannelWarpPerspectiveu8(A, 8, 8, B, 4, 4, M)), {{1, 8}, {4, 4}}},
        {"nrk3ChannelWarpPerspectiveu8_v2", NRK_API_3ChannelWarpPerspectiveu8_v2,
         ON(3ChannelWarpPerspectiveu8_v2, nrk3ChannelWarpPerspectiveu8_v2(A, 8, 8, 8, B, 4, 4, 0, M)),
         "src && dst && proj && srcWidth && srcHeight && dstWidth && dstHeight && (srcStride >= srcWidth*3) && "
         "(dstStride >= dstWidth*3)",
         0, ON(3ChannelWarpPerspectiveu8_v2, nrk3ChannelWarpPerspectiveu8_v2(A, 8, 8, 0, B, 4, 4, 0, M)),
         {{3, 24}, {7, 12}}},
        {"nrkWarpPerspectiveu8_v3", NRK_API_WarpPerspectiveu8_v3,
         ON(WarpPerspectiveu8_v3, nrkWarpPerspectiveu8_v3(A, 8, 8, 0, B, 4, 4, 0, nullptr, NN)), nullptr,
         NORLAK_EBADPARAM, ON(WarpPerspectiveu8_v3, nrkWarpPerspectiveu8_v3(A, 8, 8, 0, B, 4, 4, 0, M, BL)),
         {{3, 8}, {7, 4}, {8, addr(M)}, {9, 1}}},
        {"nrkWarpPerspectiveu8_v4", NRK_API_WarpPerspectiveu8_v4,
         ON(WarpPerspectiveu8_v4, nrkWarpPerspectiveu8_v4(A, 8, 8, 0, B, 4, 4, 0, M, BL, NORLAK_BORDER_REFLECT, 0)),
         nullptr, NORLAK_EBADPARAM,
         ON(WarpPerspectiveu8_v4, nrkWarpPerspectiveu8_v4(A, 8, 8, 0, B, 4, 4, 0, M, BL, NORLAK_BORDER_CONSTANT, 7)),
         {{3, 8}, {7, 4}, {10, 1}, {11, 7}}},
        {"nrkWarpPerspectiveu8_v5", NRK_API_WarpPerspectiveu8_v5,
         ON(WarpPerspectiveu8_v5,
            nrkWarpPerspectiveu8_v5(A, 8, 8, 8, 3, B, 4, 4, 0, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
         nullptr, NORLAK_EBADPARAM,
         ON(WarpPerspectiveu8_v5,
            nrkWarpPerspectiveu8_v5(A, 8, 8, 0, 3, B, 4, 4, 0, M, BL, NORLAK_BORDER_REPLICATE, 7)),
         {{3, 24}, {4, 3}, {8, 12}, {11, 2}, {12, 7}}},
        {"nrk2PlaneWarpPerspectiveu8", NRK_API_2PlaneWarpPerspectiveu8,
         ON(2PlaneWarpPerspectiveu8, nrk2PlaneWarpPerspectiveu8(A, C, 8, 8, 0, 7, B, D, 4, 4, 0, 0, M)), nullptr,
         NORLAK_EBADPARAM, ON(2PlaneWarpPerspectiveu8, nrk2PlaneWarpPerspectiveu8(A, C, 8, 8, 0, 0, B, D, 4, 4, 0, 0, M)),
         {{4, 8}, {5, 8}, {10, 4}, {11, 4}, {12, addr(M)}}},
    });
}

TEST(EntryScaleRemapAndConversion, RefusesWhatTheCheckNamesAndMapsTheRest)
{
    // Both RGBA entries log this same text. The source and destination strides are bytes of
    // four-byte pixels and the map stride is bytes of float coordinates, so a 2-column destination
    // needs 2*4 = 8 for each of the two.
    const char* rgbaText = "src && (srcStride >= srcWidth*4) && dst && (dstStride >= dstWidth*4) && mapX && mapY && "
                           "(mapStride >= (dstWidth*sizeof(float32_t)))";
    // The three sums use separate rows of g_out. Naming them here keeps the long Jacobian calls
    // readable; the closures copy the pointers, not the arrays.
    float32_t* const sumJTJ = g_out[0];
    float32_t* const sumJTE = g_out[1];
    float32_t* const sumError = g_out[2];
    // Map strides follow the destination width: 4 columns need 4*4 = 16 bytes, so 15 is refused.
    // The depth conversions mix units: 8 pixels are 8 bytes on the 8-bit side and 16 on the 16-bit
    // side, and the defaults swap places with the direction. A shift of 9 is refused where 8
    // passes. In the last Jacobian row a stride of 16 for 8 columns must arrive unchanged, which
    // shows that only a zero is replaced.
    checkEntries({
        {"nrkRemapRGBA8888NNu8", NRK_API_RemapRGBA8888NNu8,
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 4, 4, 15, B, 4, 4, 0, X, Y, 0)), rgbaText, 0,
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 4, 4, 0, B, 2, 2, 0, X, Y, 0)), {{3, 16}, {7, 8}, {10, 8}}},
        {"nrkRemapRGBA8888BLu8", NRK_API_RemapRGBA8888BLu8,
         ON(RemapRGBA8888BLu8, nrkRemapRGBA8888BLu8(A, 4, 4, 0, B, 4, 4, 0, X, Y, 15)), rgbaText, 0,
         ON(RemapRGBA8888BLu8, nrkRemapRGBA8888BLu8(A, 4, 4, 0, B, 2, 2, 0, X, Y, 0)), {{3, 16}, {7, 8}, {10, 8}}},
        {"nrkRemapu8", NRK_API_Remapu8, ON(Remapu8, nrkRemapu8(A, 8, 8, 0, B, 4, 4, 0, X, Y, 15, NN)), nullptr,
         NORLAK_EBADPARAM, ON(Remapu8, nrkRemapu8(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, BL)),
         {{3, 8}, {7, 4}, {8, addr(X)}, {9, addr(Y)}, {10, 16}, {11, 1}}},
        {"nrkRemapu8_v2", NRK_API_Remapu8_v2,
         ON(Remapu8_v2, nrkRemapu8_v2(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, NN, NORLAK_BORDER_REPLICATE, 0)), nullptr,
         NORLAK_EBADPARAM, ON(Remapu8_v2, nrkRemapu8_v2(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, NN, NORLAK_BORDER_CONSTANT, 6)),
         {{3, 8}, {7, 4}, {10, 16}, {12, 1}, {13, 6}}},
        {"nrkJacobianSE2f32", NRK_API_JacobianSE2f32,
         ON(JacobianSE2f32,
            nrkJacobianSE2f32(A, g_u16, B, DX, DY, 8, 8, 0, sumJTJ, sumJTE, sumError, nullptr)),
         jacobianText, 0, ON(JacobianSE2f32, nrkJacobianSE2f32(A, g_u16, B, DX, DY, 8, 8, 0, sumJTJ, sumJTE, sumError, g_u32)),
         {{5, 8}, {6, 8}, {7, 8}, {11, addr(g_u32)}}},
        // An odd side, which the members return from with nothing written: refused with a record.
        {"nrkJacobianSE2f32", NRK_API_JacobianSE2f32,
         ON(JacobianSE2f32, nrkJacobianSE2f32(A, g_u16, B, DX, DY, 7, 8, 0, sumJTJ, sumJTE, sumError, g_u32)),
         jacobianText, 0, ON(JacobianSE2f32, nrkJacobianSE2f32(A, g_u16, B, DX, DY, 6, 4, 0, sumJTJ, sumJTE, sumError, g_u32)),
         {{5, 6}, {6, 4}, {7, 6}}},
        {"nrkJacobianSE2f32", NRK_API_JacobianSE2f32,
         ON(JacobianSE2f32, nrkJacobianSE2f32(A, g_u16, B, DX, DY, 8, 5, 0, sumJTJ, sumJTE, sumError, g_u32)),
         jacobianText, 0, ON(JacobianSE2f32, nrkJacobianSE2f32(A, g_u16, B, DX, DY, 8, 2, 16, sumJTJ, sumJTE, sumError, g_u32)),
         {{5, 8}, {6, 2}, {7, 16}}},
        {"nrkTableLookupu8", NRK_API_TableLookupu8, ON(TableLookupu8, nrkTableLookupu8(A, 8, 2, 0, nullptr, B, 0)),
         nullptr, NORLAK_EBADPARAM, ON(TableLookupu8, nrkTableLookupu8(A, 8, 2, 0, C, B, 0)),
         {{3, 8}, {4, addr(C)}, {6, 8}}},
        {"nrkConvertDepthu8s16", NRK_API_ConvertDepthu8s16,
         ON(ConvertDepthu8s16, nrkConvertDepthu8s16(A, 8, 2, 0, 9, S16, 0)), nullptr, NORLAK_EBADPARAM,
         ON(ConvertDepthu8s16, nrkConvertDepthu8s16(A, 8, 2, 0, 8, S16, 0)), {{3, 8}, {4, 8}, {6, 16}}},
        {"nrkConvertDepths16u8", NRK_API_ConvertDepths16u8,
         ON(ConvertDepths16u8, nrkConvertDepths16u8(S16, 8, 2, 15, 0, NORLAK_CONVERT_POLICY_WRAP, B, 0)), nullptr,
         NORLAK_EBADPARAM,
         ON(ConvertDepths16u8, nrkConvertDepths16u8(S16, 8, 2, 0, 1, NORLAK_CONVERT_POLICY_SATURATE, B, 0)),
         {{3, 16}, {4, 1}, {5, 1}, {7, 8}}},
    });
}

// Which slot a call reaches under a selected kind and hardware switch.
struct RuleCase {
    // Printed when the slot differs, since checkRules sets no SCOPED_TRACE; keep it unique enough
    // to find the row.
    const char* what;
    NRK_API_INDEX index;
    NRK_IMPL kind;
    // 0 or 1. Some rules apply only while the switch is on and others ignore it, so a row for an
    // ungated rule uses 0 to prove that the switch plays no part.
    uint32_t hwSwitch;
    std::function<Outcome()> run;
    // The slot finally reached, which differs from kind when a rule redirects the call. An int, so
    // that it can be compared with the -1 of slotOf.
    int slot;
};

// Sets the selection and the switch anew for each row and keeps both alive until the call has
// returned, because the entry reads them when it is called and not when the table is built. A
// mismatch is only an EXPECT, so the remaining rows still run.
void checkRules(const std::vector<RuleCase>& cases)
{
    for (const RuleCase& c : cases) {
        SelectKind select(c.index, c.kind);
        HwSwitch hw(c.hwSwitch);
        EXPECT_EQ(slotOf(c.run()), c.slot) << c.what;
    }
}

TEST(EntryScaleRules, AreaThresholdsAndAlignmentMasks)
{
    // Z and G keep the enum type because they also fill the kind column; T is used only as an
    // expected slot and is a plain int.
    constexpr auto Z = NRK_IMPL_Zdsp;
    constexpr auto G = NRK_IMPL_Gpu;
    constexpr int T = NRK_IMPL_Tamsa;
    // The sizes sit close around the limits: 176x144 is 25344 pixels and leaves the DSP, 176x146
    // is 25696 and stays. A source stride of 180 is a multiple of 4 but not of 8, so it falls back
    // despite the large image. A + 8 is 8-byte but not 16-byte aligned, enough to leave the GPU.
    // For three channels 200 columns are 600 bytes, so a stride of 608 means padded rows. Small
    // images such as 16x8 stay on the GPU, so the area rule there concerns the DSP only.
    checkRules({
        {"176x144 is small", NRK_API_ScaleDownBy2u8_v2, Z, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 144, 0, B, 0)), T},
        {"176x146 is not", NRK_API_ScaleDownBy2u8_v2, Z, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 146, 0, B, 0)), Z},
        {"DSP* is off with the switch", NRK_API_ScaleDownBy2u8_v2, Z, 0,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 144, 0, B, 0)), Z},
        {"DSP* applies to every DSP kind", NRK_API_ScaleDownBy2u8_v2, NRK_IMPL_Wdsp, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 144, 0, B, 0)), T},
        {"dstStride 4-aligned, srcStride not 8", NRK_API_ScaleDownBy2u8_v2, Z, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 200, 180, B, 0)), T},
        {"GPU needs 16-byte buffers, switch or not", NRK_API_ScaleDownBy2u8_v2, G, 0,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A + 8, 176, 144, 0, B, 0)), T},
        {"GPU keeps aligned packed rows", NRK_API_ScaleDownBy2u8_v2, G, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8_v2(A, 176, 144, 0, B, 0)), G},
        {"first version reads its successor's selection", NRK_API_ScaleDownBy2u8_v2, Z, 1,
         ON(ScaleDownBy2u8_v2, nrkScaleDownBy2u8(A, 176, 146, B)), Z},
        {"3-to-2: a zero srcStride falls back", NRK_API_ScaleDown3To2u8, Z, 1,
         ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 960, 480, 0, B, 0)), T},
        {"3-to-2: the same stride given stays", NRK_API_ScaleDown3To2u8, Z, 1,
         ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 960, 480, 960, B, 0)), Z},
        {"3-to-2: odd dstStride", NRK_API_ScaleDown3To2u8, Z, 1,
         ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 960, 480, 960, B, 641)), T},
        {"BL: a small destination alone falls back", NRK_API_ScaleDownBLu8, Z, 1,
         ON(ScaleDownBLu8, nrkScaleDownBLu8(A, 640, 480, 0, B, 160, 120, 0)), T},
        {"BL: both large stay", NRK_API_ScaleDownBLu8, Z, 1,
         ON(ScaleDownBLu8, nrkScaleDownBLu8(A, 640, 480, 0, B, 320, 240, 0)), Z},
        {"3x3 Gaussian has no rule", NRK_API_ScaleDownBy2Gaussian3x3u8, G, 1,
         ON(ScaleDownBy2Gaussian3x3u8, nrkScaleDownBy2Gaussian3x3u8(A + 1, 7, 3, 0, B, 0)), G},
        {"patch: DSP+GPU clause is not gated", NRK_API_TransformAffineu8_v2, Z, 0,
         ON(TransformAffineu8_v2, nrkTransformAffineu8_v2(A, 16, 8, 0, F + 1, M, B, 5, 4, 0)), T},
        {"patch: GPU with the same clause", NRK_API_TransformAffineu8_v2, G, 0,
         ON(TransformAffineu8_v2, nrkTransformAffineu8_v2(A, 16, 8, 0, F, M + 2, B, 5, 4, 0)), T},
        {"patch: aligned stays", NRK_API_TransformAffineu8_v2, Z, 0,
         ON(TransformAffineu8_v2, nrkTransformAffineu8_v2(A, 16, 8, 0, F, M, B, 5, 4, 0)), Z},
        {"clipped BC: 19 destination rows", NRK_API_3ChannelTransformAffineClippedBCu8, Z, 1,
         ON(3ChannelTransformAffineClippedBCu8,
            nrk3ChannelTransformAffineClippedBCu8(A, 200, 200, 0, M, B, 200, 19, 0, g_u32)),
         T},
        {"clipped BC: 20 destination rows", NRK_API_3ChannelTransformAffineClippedBCu8, Z, 1,
         ON(3ChannelTransformAffineClippedBCu8,
            nrk3ChannelTransformAffineClippedBCu8(A, 200, 200, 0, M, B, 200, 20, 0, g_u32)),
         Z},
        {"clipped BC: padded source rows leave the GPU", NRK_API_3ChannelTransformAffineClippedBCu8, G, 1,
         ON(3ChannelTransformAffineClippedBCu8,
            nrk3ChannelTransformAffineClippedBCu8(A, 200, 200, 608, M, B, 200, 20, 0, g_u32)),
         T},
        {"clipped BC: packed rows keep the GPU", NRK_API_3ChannelTransformAffineClippedBCu8, G, 1,
         ON(3ChannelTransformAffineClippedBCu8,
            nrk3ChannelTransformAffineClippedBCu8(A, 200, 200, 0, M, B, 200, 20, 0, g_u32)),
         G},
        {"RGBA NN: only one small image keeps the DSP", NRK_API_RemapRGBA8888NNu8, Z, 1,
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 8, 8, 0, B, 100, 100, 0, X, Y, 0)), Z},
        {"RGBA NN: both small fall back", NRK_API_RemapRGBA8888NNu8, Z, 1,
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 8, 8, 0, B, 8, 8, 0, X, Y, 0)), T},
        {"RGBA NN: dstWidth below 4", NRK_API_RemapRGBA8888NNu8, Z, 1,
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 200, 200, 0, B, 2, 100, 0, X, Y, 0)), T},
        {"RGBA BL: GPU needs 8-multiple widths", NRK_API_RemapRGBA8888BLu8, G, 1,
         ON(RemapRGBA8888BLu8, nrkRemapRGBA8888BLu8(A, 12, 8, 0, B, 8, 8, 0, X, Y, 0)), T},
        {"RGBA BL: GPU keeps aligned packed rows", NRK_API_RemapRGBA8888BLu8, G, 1,
         ON(RemapRGBA8888BLu8, nrkRemapRGBA8888BLu8(A, 16, 8, 0, B, 8, 8, 0, X, Y, 0)), G},
    });
}

TEST(EntryScaleRules, PyramidKindChoicesAreWrittenOut)
{
    constexpr auto Z = NRK_IMPL_Zdsp;
    constexpr auto G = NRK_IMPL_Gpu;
    constexpr int T = NRK_IMPL_Tamsa;
    // One float past a 64-byte boundary, so the address is a multiple of 4 and of no higher power
    // of two. It differs from F only in alignment, which isolates the base address test.
    const float32_t* const misalignedF = F + 1;
    // The float area limit counts bytes: 80*79*4 = 25280 falls back and 80*80*4 = 25600 stays. The
    // stride rows depend on the level count as well: 328 halves to 164 and 82 for 3 levels, while
    // 324 halves to 162 and 81 and cannot halve a third time for 4 levels. Likewise 20 gives 10
    // and 5 for 3 levels, but 18 stops at 9. Changing a level count in these rows can therefore
    // change the expected slot even with the same stride.
    checkRules({
        {"f32: 80x79 pixels are 25280 bytes", NRK_API_PyramidCreatef32, Z, 1,
         ON(PyramidCreatef32, nrkPyramidCreatef32(F, 80, 79, 1, L0)), T},
        {"f32: 80x80 pixels are 25600 bytes", NRK_API_PyramidCreatef32, Z, 1,
         ON(PyramidCreatef32, nrkPyramidCreatef32(F, 80, 80, 1, L0)), Z},
        {"f32: an aligned base leaves the GPU", NRK_API_PyramidCreatef32, G, 1,
         ON(PyramidCreatef32, nrkPyramidCreatef32(F, 80, 80, 2, L0)), T},
        {"f32: a misaligned base keeps the GPU", NRK_API_PyramidCreatef32, G, 1,
         ON(PyramidCreatef32, nrkPyramidCreatef32(misalignedF, 80, 80, 2, L0)), G},
        {"f32_v2: the GPU tests the stride", NRK_API_PyramidCreatef32_v2, G, 1,
         ON(PyramidCreatef32_v2, nrkPyramidCreatef32_v2(F, 80, 80, 328, 3, V2)), T},
        {"f32_v2: a stride that does not halve keeps the GPU", NRK_API_PyramidCreatef32_v2, G, 1,
         ON(PyramidCreatef32_v2, nrkPyramidCreatef32_v2(F, 80, 80, 324, 4, V2)), G},
        {"u8: a base that is a multiple of 4 falls back", NRK_API_PyramidCreateu8, Z, 1,
         ON(PyramidCreateu8, nrkPyramidCreateu8(A, 640, 480, 2, L0)), T},
        {"u8: an odd base keeps the DSP", NRK_API_PyramidCreateu8, Z, 1,
         ON(PyramidCreateu8, nrkPyramidCreateu8(A + 1, 640, 480, 2, L0)), Z},
        {"u8: every checked call leaves the GPU", NRK_API_PyramidCreateu8, G, 1,
         ON(PyramidCreateu8, nrkPyramidCreateu8(A + 1, 640, 480, 4, L0)), T},
        {"u8_v2: the GPU tests the stride", NRK_API_PyramidCreateu8_v2, G, 1,
         ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 16, 8, 20, 3, V2)), T},
        {"u8_v2: a stride that does not halve keeps the GPU", NRK_API_PyramidCreateu8_v2, G, 1,
         ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 16, 8, 18, 3, V2)), G},
    });
}

TEST(EntryScaleRules, SobelPyramidAreaIsReadOnlyFromALevel)
{
    // Unlike the table tests, this one holds a single fake, selection and switch over several
    // calls, so the records pile up and are compared by position at the end.
    SelectKind select(NRK_API_PyramidSobelGradientCreatei16, NRK_IMPL_Zdsp);
    HwSwitch hw(1);
    FakeMember fake(nrkFuncTable.nrkPyramidSobelGradientCreatei16_);
    // The rule needs the size stored in level 0, so a null pyramid has to be handled before that
    // read. The call must return -1 without reaching a member, and so adds no record.
    EXPECT_EQ(nrkPyramidSobelGradientCreatei16(nullptr, L1, L2, 2), -1);
    EXPECT_TRUE(recordedCalls().empty());

    // 176*144 = 25344 pixels, small enough to leave the DSP; this becomes record 0.
    L0[0] = {A, 176, 144};
    EXPECT_EQ(nrkPyramidSobelGradientCreatei16(L0, L1, L2, 2), 0);
    // One more row gives 25520 pixels, which is enough to stay on the DSP: record 1.
    L0[0] = {A, 176, 145};
    EXPECT_EQ(nrkPyramidSobelGradientCreatei16(L0, L1, L2, 2), 0);
    {
        // The small size again, but with the switch off, so the same 25344 pixels now stay on the
        // DSP: record 2.
        HwSwitch off(0);
        L0[0] = {A, 176, 144};
        EXPECT_EQ(nrkPyramidSobelGradientCreatei16(L0, L1, L2, 2), 0);
    }
    // L0 is shared with the other tests, so the level is cleared before leaving it.
    L0[0] = {};
    // No level: a caller's empty array is not read (the sanitizer sees the
    // block end where it begins), and the DSP keeps the call.
    const std::unique_ptr<nrkPyramidLevel[]> none(new nrkPyramidLevel[0]);
    // An array of zero elements still has a non-null address, so the null test does not stop this
    // call; only the level count tells the entry not to look at level 0. Zero levels count as
    // success here, with result 0 and one member call, unlike nrkPyramidCreateu8, which refuses
    // them with -1.
    EXPECT_EQ(nrkPyramidSobelGradientCreatei16(none.get(), L1, L2, 0), 0);
    // Four, not five: the null call left no record. This is an ASSERT because the next lines index
    // the list.
    ASSERT_EQ(recordedCalls().size(), 4u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Zdsp);
    EXPECT_EQ(recordedCalls()[2].slot, NRK_IMPL_Zdsp);
    EXPECT_EQ(recordedCalls()[3].slot, NRK_IMPL_Zdsp);
}

TEST(EntryScaleRules, BorderedGaussianNeverRunsOnDspOrGpu)
{
    // One fake covers the whole loop, so the five calls are collected in one record and can be
    // checked together afterwards.
    FakeMember fake(nrkFuncTable.nrkScaleDownBy2Gaussian5x5u8_v3_);
    LogCapture log;
    Tracing tracing(true);
    // With the switch off, a large 640x480 image and aligned buffers, the area and alignment rules
    // seen above give no reason to fall back. What remains is a redirect that depends on the kind
    // alone.
    HwSwitch hw(0);
    for (NRK_IMPL kind : {NRK_IMPL_Zdsp, NRK_IMPL_Gpu, NRK_IMPL_Rdsp, NRK_IMPL_Kdsp, NRK_IMPL_Wdsp}) {
        // Lives for one turn of the loop, so each call sees exactly one of the five kinds as its
        // selection.
        SelectKind select(NRK_API_ScaleDownBy2Gaussian5x5u8_v3, kind);
        nrkScaleDownBy2Gaussian5x5u8_v3(A, 640, 480, 0, B, 0, NORLAK_BORDER_REPLICATE, 0);
    }
    ASSERT_EQ(recordedCalls().size(), 5u);
    for (const CallRecord& call : recordedCalls()) EXPECT_EQ(call.slot, NRK_IMPL_Tamsa);
    // The trace names Tamsa five times and never the selected kind, so the redirect has to happen
    // before the trace is written. Moving the trace ahead of the rule would leave the slots right
    // and break this.
    EXPECT_EQ(log.messages("norlak_runtime_log"),
              std::vector<std::string>(5, "nrkScaleDownBy2Gaussian5x5u8_v3_TAMSA"));
}

TEST(EntryScaleRules, GpuNullPointerIsTracedAsTamsaThenRefused)
{
    FakeMember fake(nrkFuncTable.nrkRemapRGBA8888BLu8_);
    // The remaining arguments equal the 16x8 case that stays on the GPU in the rule table, so the
    // null source is the only reason for the change of kind.
    SelectKind select(NRK_API_RemapRGBA8888BLu8, NRK_IMPL_Gpu);
    LogCapture log;
    Tracing tracing(true);
    // Runs through three steps in order: the rule turns the GPU into Tamsa, the trace records that
    // choice, and then the check refuses the call. The expectations below cover one step each, so
    // swapping the trace and the check would show up as a missing trace.
    nrkRemapRGBA8888BLu8(nullptr, 16, 8, 0, B, 8, 8, 0, X, Y, 0);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkRemapRGBA8888BLu8_TAMSA"});
    EXPECT_EQ(log.messages("norlak_lib_log"),
              std::vector<std::string>{assertion(
                  "nrkRemapRGBA8888BLu8", "src && (srcStride >= srcWidth*4) && dst && (dstStride >= dstWidth*4) && "
                                          "mapX && mapY && (mapStride >= (dstWidth*sizeof(float32_t)))")});
}

TEST(EntryScalePreCheck, RemainderAndParityAreTestedBeforeTheTrace)
{
    // The text of the regular check, wanted by just one row: the one where both widths are 0,
    // which gets past the pre-check and is refused afterwards.
    const char* scaleDownText =
        "src && dst && width && height && dstWidth && dstHeight && width >= dstWidth && height >= dstHeight";
    struct Case {
        const char* entry;
        std::function<Outcome()> run;
        // The complete expected list of library messages. Empty means the call passes; otherwise
        // the start of the first message also decides whether a trace is expected.
        std::vector<std::string> libLog;
        bool called;
    };
    // 100 % 30 leaves 10 and 61 % 20 leaves 1, so both fail the pre-check, while 90x60 to 30x20 is
    // an exact 3:1 and passes. A destination side of 0 with a nonzero source side is reported in
    // the same way, so the remainder must not be computed with that 0 as divisor. For the Gaussian
    // entry an odd width of 101 or an odd height of 7 is enough.
    const std::vector<Case> cases = {
        {"nrkScaleDownu8", ON(ScaleDownu8_v2, nrkScaleDownu8(A, 100, 60, B, 30, 20)), {"Error at nrkScaleDownu8\n"},
         false},
        {"nrkScaleDownu8", ON(ScaleDownu8_v2, nrkScaleDownu8(A, 90, 61, B, 30, 20)), {"Error at nrkScaleDownu8\n"},
         false},
        {"nrkScaleDownu8", ON(ScaleDownu8_v2, nrkScaleDownu8(A, 90, 60, B, 0, 20)), {"Error at nrkScaleDownu8\n"},
         false},
        {"nrkScaleDownu8", ON(ScaleDownu8_v2, nrkScaleDownu8(A, 0, 60, B, 0, 20)),
         {assertion("nrkScaleDownu8", scaleDownText)}, false},
        {"nrkScaleDownu8", ON(ScaleDownu8_v2, nrkScaleDownu8(A, 90, 60, B, 30, 20)), {}, true},
        {"nrkScaleDownu8_v2", ON(ScaleDownu8_v2, nrkScaleDownu8_v2(A, 100, 60, 0, B, 30, 20, 0)),
         {"Error at nrkScaleDownu8_v2\n"}, false},
        {"nrkScaleDownu8_v2", ON(ScaleDownu8_v2, nrkScaleDownu8_v2(A, 90, 60, 0, B, 30, 0, 0)),
         {"Error at nrkScaleDownu8_v2\n"}, false},
        {"nrkScaleDownBy2Gaussian5x5u8", ON(ScaleDownBy2Gaussian5x5u8, nrkScaleDownBy2Gaussian5x5u8(A, 101, 100, B)),
         {"Error at nrkScaleDownBy2Gaussian5x5u8\n"}, false},
        {"nrkScaleDownBy2Gaussian5x5u8", ON(ScaleDownBy2Gaussian5x5u8, nrkScaleDownBy2Gaussian5x5u8(A, 100, 7, B)),
         {"Error at nrkScaleDownBy2Gaussian5x5u8\n"}, false},
    };
    // Two selections are held at once because the table mixes two APIs; the first serves both
    // versions of nrkScaleDownu8. The C kind shows up in the trace with the suffix _CPU.
    SelectKind selectBox(NRK_API_ScaleDownu8_v2, NRK_IMPL_C);
    SelectKind selectGauss(NRK_API_ScaleDownBy2Gaussian5x5u8, NRK_IMPL_C);
    Tracing tracing(true);
    for (const Case& c : cases) {
        // A new capture for each case, so the exact list comparisons below see the messages of one
        // call only.
        LogCapture log;
        const Outcome run = c.run();
        EXPECT_EQ(run.calls.size(), c.called ? 1u : 0u) << c.entry;
        EXPECT_EQ(log.messages("norlak_lib_log"), c.libLog) << c.entry;
        // A failed pre-check writes no trace; everything else is traced once.
        const bool preCheckFailed = !c.libLog.empty() && c.libLog[0].rfind("Error at", 0) == 0;
        // The expected trace follows from the library log: a message that begins with "Error at"
        // means the call ended before tracing, while the assertion record comes after it. The
        // trace carries the name of the entry that was called, so nrkScaleDownu8 is expected as
        // nrkScaleDownu8_CPU even though it reaches the v2 member.
        const std::vector<std::string> trace =
            preCheckFailed ? std::vector<std::string>{} : std::vector<std::string>{std::string(c.entry) + "_CPU"};
        EXPECT_EQ(log.messages("norlak_runtime_log"), trace) << c.entry;
    }
}

TEST(EntryScaleFrame, StatusEntriesRetryOnHandOverOthersDoNot)
{
    {
        // The block ends this fake and selection before the second half installs its own, so the
        // two call counts do not mix.
        FakeMember fake(nrkFuncTable.nrkScaleu8_);
        SelectKind select(NRK_API_Scaleu8, NRK_IMPL_Gpu);
        // Makes the fake return the hand-over value. It goes on returning it on the second call
        // too, so the test also shows that the entry retries once and does not loop.
        fakeResult() = 0x8000;
        // The value of the second call is returned as it is, even though it is the hand-over value
        // again. The cast allows a status enum to be compared with the plain number.
        EXPECT_EQ(static_cast<int32_t>(nrkScaleu8(A, 8, 8, 0, B, 4, 4, 0, BL)), 0x8000);
        ASSERT_EQ(recordedCalls().size(), 2u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Gpu);
        EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
        // The retry must get the arguments already mapped: the caller passed a source stride of 0
        // and the Tamsa member has to see 8, just as the first member did.
        EXPECT_EQ(recordedCalls()[1].args[3].bits, 8u);
    }
    FakeMember fake(nrkFuncTable.nrkScaleDownBy2u8_v2_);
    SelectKind select(NRK_API_ScaleDownBy2u8_v2, NRK_IMPL_C);
    // Set again after the second fake is installed, so this half does not depend on what the first
    // one left behind.
    fakeResult() = 0x8000;
    // For an int entry the same number is an ordinary result: it goes back to the caller unchanged
    // and no second member is called.
    EXPECT_EQ(nrkScaleDownBy2u8(A, 8, 4, B), 0x8000);
    EXPECT_EQ(recordedCalls().size(), 1u);
}

// Calls that the checks as first written let through although the member
// would then read or write outside the caller's buffers.
TEST(EntryScaleMended, ShortStridesAndWrappedProductsAreRefused)
{
    // The rows fall into two groups. Some break a limit by the smallest step, such as a stride of
    // 23 where 8*3 = 24 bytes are needed, 15 where 4*4 = 16 are needed, or a source height of 170
    // where 10*16 = 160 is the most. The others use a width whose product no longer fits in 32
    // bits, so that a plain uint32_t comparison would accept a tiny stride.
    struct Case {
        const char* what;
        std::function<Outcome()> run;
        int64_t expected;   // result of the refused call (0 for void entries)
    };
    // Wrapped values traced in 32 bits: 2*0x80000000 and 0x40000000*4 become 0, 0x40000001*4
    // becomes 4, 0x80000004*2 becomes 8, and 0x55555556*3 becomes 2. The last two rows of that
    // kind pass exactly 8 and 2 as the stride, so the wrapped product would look satisfied.
    // 0x10000*0x10000 also becomes 0 and would fit below a stride of 0x1000. The checks therefore
    // need a wider type or a test made before the multiplication.
    const std::vector<Case> cases = {
        {"3-channel warp: stride of pixels, not bytes",
         ON(3ChannelWarpPerspectiveu8_v2, nrk3ChannelWarpPerspectiveu8_v2(A, 8, 8, 8, B, 4, 4, 0, M)), 0},
        {"3-channel warp: destination stride of pixels",
         ON(3ChannelWarpPerspectiveu8_v2, nrk3ChannelWarpPerspectiveu8_v2(A, 8, 8, 0, B, 4, 4, 4, M)), 0},
        {"cn-channel warp: source stride one byte short",
         ON(WarpPerspectiveu8_v5, nrkWarpPerspectiveu8_v5(A, 8, 8, 23, 3, B, 4, 4, 0, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
         NORLAK_EBADPARAM},
        {"cn-channel warp: destination stride one byte short",
         ON(WarpPerspectiveu8_v5, nrkWarpPerspectiveu8_v5(A, 8, 8, 0, 4, B, 4, 4, 15, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
         NORLAK_EBADPARAM},
        {"cn-channel warp: no channels",
         ON(WarpPerspectiveu8_v5, nrkWarpPerspectiveu8_v5(A, 8, 8, 0, 0, B, 4, 4, 0, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
         NORLAK_EBADPARAM},
        {"cn-channel warp: srcWidth*cn wraps to 0",
         ON(WarpPerspectiveu8_v5,
            nrkWarpPerspectiveu8_v5(A, 2, 8, 0, 0x80000000u, B, 4, 4, 64, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
         NORLAK_EBADPARAM},
        {"5x5 down v2: (7+1)/2 pixels per row",
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 7, 5, 0, B, 3)), 0},
        {"5x5 down v2: srcWidth+1 wraps to 0",
         ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 0xFFFFFFFFu, 5, 0, B, 0)), 0},
        {"5x5 down v3: (7+1)/2 pixels per row",
         ON(ScaleDownBy2Gaussian5x5u8_v3, nrkScaleDownBy2Gaussian5x5u8_v3(A, 7, 5, 0, B, 3, NORLAK_BORDER_REPLICATE, 0)),
         NORLAK_EBADPARAM},
        {"3x3 down: srcWidth+1 wraps to 0",
         ON(ScaleDownBy2Gaussian3x3u8, nrkScaleDownBy2Gaussian3x3u8(A, 0xFFFFFFFFu, 5, 0, B, 0)), NORLAK_EBADPARAM},
        {"M/N: wider destination",
         ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 8, 8, 0, B, 9, 8, 0)), 0},
        {"M/N: taller destination",
         ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 8, 8, 0, B, 8, 9, 0)), 0},
        {"M/N interleaved: wider destination",
         ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 8, 8, 0, B, 9, 8, 0)), 0},
        {"M/N interleaved: 17:1 boxes",
         ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 8, 170, 0, B, 8, 10, 0)), 0},
        {"M/N interleaved: srcWidth*2 wraps",
         ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 0x80000004u, 8, 8, B, 0x10000000u, 8, 0)), 0},
        {"polyphase: narrower destination",
         ON(ScaleUpPolyu8, nrkScaleUpPolyu8(A, 16, 8, 0, B, 15, 16, 0)), 0},
        {"polyphase interleaved: shorter destination",
         ON(ScaleUpPolyInterleaveu8, nrkScaleUpPolyInterleaveu8(A, 16, 8, 0, B, 32, 7, 0)), 0},
        {"up by 2: srcWidth*2 wraps to 0",
         ON(ScaleUpBy2Gaussian5x5u8_v2, nrkScaleUpBy2Gaussian5x5u8_v2(A, 0x80000000u, 4, 0, B, 0)), 0},
        {"RGBA remap: srcWidth*4 wraps to 4",
         ON(RemapRGBA8888NNu8, nrkRemapRGBA8888NNu8(A, 0x40000001u, 4, 0, B, 4, 4, 0, X, Y, 0)), 0},
        {"clipped BC: dstWidth*3 wraps",
         ON(3ChannelTransformAffineClippedBCu8,
            nrk3ChannelTransformAffineClippedBCu8(A, 4, 4, 0, M, B, 0x55555556u, 4, 2, g_u32)),
         0},
        {"remap: dstWidth*4 wraps to 4",
         ON(Remapu8, nrkRemapu8(A, 8, 8, 0, B, 0x40000001u, 4, 0xFFFFFFFFu, X, Y, 0, NN)), NORLAK_EBADPARAM},
        {"depth 8 to 16: srcWidth*2 wraps to 2",
         ON(ConvertDepthu8s16, nrkConvertDepthu8s16(A, 0x80000001u, 2, 0xFFFFFFFFu, 1, S16, 0)), NORLAK_EBADPARAM},
        {"depth 16 to 8: srcWidth*2 wraps to 2",
         ON(ConvertDepths16u8,
            nrkConvertDepths16u8(S16, 0x80000001u, 2, 0, 1, NORLAK_CONVERT_POLICY_WRAP, B, 0xFFFFFFFFu)),
         NORLAK_EBADPARAM},
        {"float pyramid: baseWidth*4 wraps to 0",
         ON(PyramidCreatef32_v2, nrkPyramidCreatef32_v2(F, 0x40000000u, 8, 0, 1, V2)), -1},
        {"pyramid allocation: baseWidth*bytesPerPixel wraps",
         ON(PyramidAllocate_v3,
            nrkPyramidAllocate_v3(V2, 0x10000u, 8, 0x1000, 0x10000u, 16, 1, NORLAK_PYRAMID_SCALE_HALF, 0)),
         NORLAK_EBADPARAM},
    };
    // No kind is selected for these rows: a refusal has to happen before a member is called, so
    // the chosen slot does not matter.
    Tracing tracing(false);
    for (const Case& c : cases) {
        LogCapture log;
        const Outcome run = c.run();
        // The deciding expectation. Void entries give 0 whether they refuse or not, so for them
        // the result below proves nothing by itself.
        EXPECT_TRUE(run.calls.empty()) << c.what;
        EXPECT_EQ(run.result, c.expected) << c.what;
    }
}

TEST(EntryScaleMended, LimitsThatStillPass)
{
    struct Case {
        const char* what;
        std::function<Outcome()> run;
    };
    // The accepted neighbours of the refused rows above. The two ratio limits differ in kind:
    // plain M/N wants dstWidth*20 > srcWidth, so 190 against 200 passes, while the interleaved
    // form allows equality, so 160 against 10*16 = 160 passes. Equal sizes pass for scaling down
    // and for scaling up, and exact byte strides of 24 and 12 are enough for three channels.
    const std::vector<Case> cases = {
        {"M/N: same size", ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 8, 8, 0, B, 8, 8, 0))},
        {"M/N: 19:1", ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 190, 8, 0, B, 10, 8, 0))},
        {"M/N interleaved: 16:1", ON(ScaleDownMNInterleaveu8, nrkScaleDownMNInterleaveu8(A, 160, 160, 0, B, 10, 10, 0))},
        {"polyphase: same size", ON(ScaleUpPolyu8, nrkScaleUpPolyu8(A, 16, 8, 0, B, 16, 8, 0))},
        {"polyphase interleaved: same size",
         ON(ScaleUpPolyInterleaveu8, nrkScaleUpPolyInterleaveu8(A, 16, 8, 0, B, 16, 8, 0))},
        {"cn-channel warp: exact byte strides",
         ON(WarpPerspectiveu8_v5, nrkWarpPerspectiveu8_v5(A, 8, 8, 24, 3, B, 4, 4, 12, M, BL, NORLAK_BORDER_UNDEFINED, 0))},
        {"3-channel warp: exact byte strides",
         ON(3ChannelWarpPerspectiveu8_v2, nrk3ChannelWarpPerspectiveu8_v2(A, 8, 8, 24, B, 4, 4, 12, M))},
        {"5x5 down v2: (7+1)/2", ON(ScaleDownBy2Gaussian5x5u8_v2, nrkScaleDownBy2Gaussian5x5u8_v2(A, 7, 5, 0, B, 4))},
    };
    // Only the number of calls is compared, so these rows hold for any selected kind that ends in
    // a single call.
    for (const Case& c : cases) EXPECT_EQ(c.run().calls.size(), 1u) << c.what;
}

// A zero destination stride of the newer clipped affine and perspective
// entries is the packed destination row.
TEST(EntryScaleMended, ZeroDestinationStrideIsTheDestinationRow)
{
    struct Case {
        const char* what;
        std::function<Outcome()> run;
        // The position of the destination stride in the member's list: 8 for the clipped entries,
        // 7 for perspective v3 and v4, and 8 again for v5 because of its extra channel count.
        size_t strideArg;
    };
    // The source is 640 wide, so one destination is wider and one narrower. A default taken from
    // the source by mistake would give 640 in both rounds and match neither 800 nor 320.
    for (uint32_t dstWidth : {800u, 320u}) {
        // Built inside the loop because the closures copy dstWidth when they are created; a table
        // made outside could not follow the changing width.
        const std::vector<Case> cases = {
            {"clipped v2",
             ON(TransformAffineClippedu8_v2,
                nrkTransformAffineClippedu8_v2(A, 640, 4, 0, M, B, dstWidth, 4, 0, nullptr, BL)),
             8},
            {"clipped v3",
             ON(TransformAffineClippedu8_v3, nrkTransformAffineClippedu8_v3(A, 640, 4, 0, M, B, dstWidth, 4, 0, nullptr,
                                                                            BL, NORLAK_BORDER_UNDEFINED, 0)),
             8},
            {"perspective v3",
             ON(WarpPerspectiveu8_v3, nrkWarpPerspectiveu8_v3(A, 640, 4, 0, B, dstWidth, 4, 0, M, BL)), 7},
            {"perspective v4",
             ON(WarpPerspectiveu8_v4,
                nrkWarpPerspectiveu8_v4(A, 640, 4, 0, B, dstWidth, 4, 0, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
             7},
            {"perspective v5",
             ON(WarpPerspectiveu8_v5,
                nrkWarpPerspectiveu8_v5(A, 640, 4, 0, 1, B, dstWidth, 4, 0, M, BL, NORLAK_BORDER_UNDEFINED, 0)),
             8},
        };
        for (const Case& c : cases) {
            const Outcome run = c.run();
            // Protects the index on the next line. A failure here leaves the test, so the width is
            // printed along with the name to show which round it was.
            ASSERT_EQ(run.calls.size(), 1u) << c.what << " " << dstWidth;
            EXPECT_EQ(run.calls[0].args[c.strideArg].bits, dstWidth) << c.what;
        }
    }
}

TEST(EntryScaleChecks, EnumBoundsAreUnsignedAndEdgeValuesFromTheRows)
{
    struct Case {
        const char* what;
        std::function<Outcome()> run;
        // Compared in accepted rows as well, where the fake's default result of 0 is expected to
        // come back.
        int64_t result;
        // Kept apart from result because a void entry reports 0 in both cases: the 20:1 row
        // expects 0 and no call, while the row for the remap without sizes expects 0 and one call.
        bool called;
    };
    // As an unsigned number this is 0xFFFFFFFF and lies above any upper bound. With a signed
    // comparison, a test for the upper bound alone would let -1 through to the member.
    const auto neg = static_cast<nrkBorderType>(-1);
    // Some limits worked out: 640*2/3 is 426.67 and is rounded down, so 426 passes and 425 does
    // not. Six levels halve five times and 480/32 = 15 is whole; seven would need 480/64 = 7.5.
    // With 33 levels the divisor is 2^32, which divides neither side and does not fit in 32 bits.
    // Start level 0x80000000 is below the level count 0xFFFFFFFF but negative once cast to signed,
    // so it is refused. A ratio of 20:1 fails because 10*20 is not greater than 200.
    const std::vector<Case> cases = {
        {"remap v2: constant", ON(Remapu8_v2, nrkRemapu8_v2(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, NN, NORLAK_BORDER_CONSTANT, 0)),
         0, true},
        {"remap v2: replicate", ON(Remapu8_v2, nrkRemapu8_v2(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, NN, NORLAK_BORDER_REPLICATE, 0)),
         NORLAK_EBADPARAM, false},
        {"remap v2: -1", ON(Remapu8_v2, nrkRemapu8_v2(A, 8, 8, 0, B, 4, 4, 0, X, Y, 0, NN, neg, 0)), NORLAK_EBADPARAM,
         false},
        {"remap: sizes are not tested", ON(Remapu8, nrkRemapu8(A, 0, 0, 0, B, 0, 0, 0, X, Y, 0, NN)), 0, true},
        {"scale v2: replicate",
         ON(Scaleu8_v2, nrkScaleu8_v2(A, 8, 8, 0, B, 4, 4, 0, BL, NORLAK_BORDER_REPLICATE, 0)), 0, true},
        {"scale v2: -1", ON(Scaleu8_v2, nrkScaleu8_v2(A, 8, 8, 0, B, 4, 4, 0, BL, neg, 0)), NORLAK_EBADPARAM, false},
        {"pyramid v4: -1",
         ON(PyramidCreateu8_v4, nrkPyramidCreateu8_v4(A, 16, 8, 0, 2, NORLAK_PYRAMID_SCALE_HALF, V2, neg, 0)),
         NORLAK_EBADPARAM, false},
        {"perspective v4: replicate",
         ON(WarpPerspectiveu8_v4, nrkWarpPerspectiveu8_v4(A, 8, 8, 0, B, 4, 4, 0, M, NN, NORLAK_BORDER_REPLICATE, 0)), 0,
         true},
        {"perspective v5: reflect",
         ON(WarpPerspectiveu8_v5,
            nrkWarpPerspectiveu8_v5(A, 8, 8, 0, 1, B, 4, 4, 0, M, NN, NORLAK_BORDER_REFLECT, 0)),
         NORLAK_EBADPARAM, false},
        {"depth 8 to 16: shift 8", ON(ConvertDepthu8s16, nrkConvertDepthu8s16(A, 8, 2, 0, 8, S16, 0)), 0, true},
        {"depth 16 to 8: shift 9",
         ON(ConvertDepths16u8, nrkConvertDepths16u8(S16, 8, 2, 0, 9, NORLAK_CONVERT_POLICY_WRAP, B, 0)),
         NORLAK_EBADPARAM, false},
        {"3-to-2: dstStride 426", ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 640, 3, 0, B, 426)), 0, true},
        {"3-to-2: dstStride 425", ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 640, 3, 0, B, 425)), -1, false},
        {"3-to-2: srcStride 639", ON(ScaleDown3To2u8, nrkScaleDown3To2u8(A, 640, 3, 639, B, 0)), -1, false},
        {"M/N: 20:1", ON(ScaleDownMNu8, nrkScaleDownMNu8(A, 200, 8, 0, B, 10, 8, 0)), 0, false},
        {"pyramid: no levels", ON(PyramidCreateu8, nrkPyramidCreateu8(A, 640, 480, 0, L0)), -1, false},
        {"pyramid: 6 levels of 640x480", ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 640, 480, 0, 6, V2)), 0, true},
        {"pyramid: 7 levels of 640x480", ON(PyramidCreateu8_v2, nrkPyramidCreateu8_v2(A, 640, 480, 0, 7, V2)), -1,
         false},
        {"pyramid: 33 levels divide no size",
         ON(PyramidCreatef32, nrkPyramidCreatef32(F, 640, 480, 33, L0)), -1, false},
        {"pyramid delete: a start level above 2^31",
         ON(PyramidDelete, nrkPyramidDelete(L0, 0xFFFFFFFFu, 0x80000000u)), 0, false},
        {"pyramid allocation: pyr is not tested",
         ON(PyramidAllocate_v3, nrkPyramidAllocate_v3(nullptr, 8, 8, 8, 1, 0, 1, NORLAK_PYRAMID_SCALE_HALF, 0)), 0,
         true},
        {"8x8 patch: stride 8", ON(TransformAffine8x8u8_v2, nrkTransformAffine8x8u8_v2(A, 16, 8, 0, P, Q, B, 8)), 0,
         true},
    };
    Tracing tracing(false);
    for (const Case& c : cases) {
        // Takes in the records that refused void entries write; their wording is covered by the
        // entry tables and is not compared here.
        LogCapture log;
        const Outcome run = c.run();
        // Call count and result are both EXPECTs, so one failing row reports everything about
        // itself and the rest of the table still runs.
        EXPECT_EQ(run.calls.size(), c.called ? 1u : 0u) << c.what;
        EXPECT_EQ(run.result, c.result) << c.what;
    }
}
