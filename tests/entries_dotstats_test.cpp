// Entry points of dot products, distances and clustering, and of statistics,
// histograms and integral images: stride defaults, rules, checks and the
// frame, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace nrktest;

namespace {

// Distinct 64-byte-aligned buffers; the fakes never touch them.
alignas(64) unsigned char g_pool[16][256];

// Returns the start of pool buffer i, which must be 0 to 15 because nothing checks the index. A
// buffer is 256 bytes long, a multiple of 64, so the 64-byte alignment of the pool holds for each
// buffer's start and not just for the first. Tests of alignment rules use such a pointer as the
// aligned case.
template <class T = uint8_t>
T* P(int i)
{
    return reinterpret_cast<T*>(g_pool[i]);
}
// The offset is added before the cast, so it counts bytes whatever T is. As P(i) lies on a 64-byte
// boundary, the offset alone decides the alignment: Off(0, 4) is a multiple of 4 but not of 8, and
// Off(5, 8) a multiple of 8 but not of 16.
template <class T = uint8_t>
T* Off(int i, int bytes) // P(i) moved by a byte count, to break alignment
{
    return reinterpret_cast<T*>(g_pool[i] + bytes);
}

// These short forms are namespace-scope functions so that the lambdas in the case tables can use
// them. Those lambdas are stored as plain function pointers, which rules out captures, so a local
// pointer in a test could not take their place.
int8_t* s8(int i) { return P<int8_t>(i); }
uint8_t* u8(int i) { return P<uint8_t>(i); }
float* f(int i) { return P<float>(i); }
uint32_t* u32(int i) { return P<uint32_t>(i); }
size_t* sz(int i) { return P<size_t>(i); }
// Uses buffer 3 for every moments call, so an expected value can be written as addr(mom()) and
// match the pointer that the call passed.
nrkMoments* mom() { return P<nrkMoments>(3); }

// Lists of vectors B for the sums of squared differences.
const int8_t* const g_bs8[1] = {P<int8_t>(9)};
// Lists like this one live at namespace scope for the same reason as the pointer helpers: the
// table lambdas capture nothing. A list with one entry goes with the count of 1 passed beside it
// in the calls.
const uint8_t* const g_bu8[1] = {P<uint8_t>(9)};
const float* const g_bf[1] = {P<float>(9)};

// Pastes the member name into nrkFuncTable.nrk<member>_ and yields a lambda, so the fake is made
// when a runner calls it and not while the table is built. With a shared_ptr<void> as result,
// members of different signatures fit one table column, and the pointer still destroys the object
// by its real type.
#define FAKE(member) [] { return fakeOf(nrkFuncTable.nrk##member##_); }

// Sets the hardware-constraint switch while alive.
class HwChecks {
  public:
    // Remembers the value it found, so a scope that ends puts back what the enclosing scope had
    // set. Loops below build one per case, and a case therefore cannot leave its switch value to
    // the next.
    explicit HwChecks(uint32_t on) : saved_(HW_constraint_checks_enable) { HW_constraint_checks_enable = on; }
    ~HwChecks() { HW_constraint_checks_enable = saved_; }

  private:
    uint32_t saved_;
};

using ArgList = std::vector<std::pair<size_t, uint64_t>>;

// What a recorded call must look like. The slot is the implementation kind that was reached, which
// may differ from the kind selected when an entry overrides the selection.
struct Expected {
    int slot;
    // The number of arguments the table member receives, which can exceed what the caller passed.
    // nrkIntegrateImageu8, for instance, takes 4 arguments and reaches its member with 6, because
    // the strides are added.
    size_t argc;
    // Pairs of zero-based argument position and raw bits. Positions left out are not compared, so
    // an empty list checks just the slot and the argument count. A position must be below argc,
    // since it is used as an index without a test.
    ArgList args;
};

// Compares the recorded calls with e. The two ASSERT lines come before the indexing they protect:
// without exactly one call, calls[0] may not exist, and with a wrong argument count args[i] could
// run past the end. A failed ASSERT leaves this helper but not the test that called it, so a
// runner goes on to its next step.
void expectOneCall(const Expected& e)
{
    const auto& calls = recordedCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot, e.slot);
    ASSERT_EQ(calls[0].args.size(), e.argc);
    for (const auto& [i, v] : e.args)
        EXPECT_EQ(calls[0].args[i].bits, v) << "argument " << i;
}

// Gives the slot of the sole recorded call, or -1 when there was none or more than one. A refused
// call or a retry thus shows up as -1 in the comparison instead of passing as the slot of the
// first call. Callers clear the records first when earlier calls are still listed.
int onlySlot()
{
    const auto& calls = recordedCalls();
    return calls.size() == 1 ? calls[0].slot : -1;
}

// A void entry: a call its check refuses (one assertion record, no call) and
// a minimal valid call (one call, in the expected slot, with these values).
struct VoidCase {
    // Serves twice: as the trace label of a failing case and as the entry name inside the expected
    // assertion message, so it must be spelled exactly as the entry reports itself.
    const char* entry;
    NRK_API_INDEX index; // the selection the entry reads
    // Compared character by character as part of the message, including odd spacing such as "(
    // srcStride >= srcWidth )". A change to the wording of a check in an entry needs the same
    // change here.
    const char* text;    // the check text as the entry's row quotes it
    // Makes the fake for the member that is really called. For a first version that forwards, this
    // is the second version's member, as with nrkIntegrateImageu8 and IntegrateImageu8_v2.
    std::shared_ptr<void> (*fake)();
    void (*refused)();
    void (*valid)();
    Expected expected;
};

// Runs the refused call and then the valid call of each case with kind C selected. Tracing is off,
// so the assertion record is the whole log of a refusal and a valid call must leave the log empty.
// The loop does not clear the recorded calls itself: it depends on the list being empty again once
// the next case has its fake.
void runVoidCases(const std::vector<VoidCase>& cases)
{
    Tracing tracing(false);
    for (const VoidCase& c : cases) {
        SCOPED_TRACE(c.entry);
        SelectKind select(c.index, NRK_IMPL_C);
        // Must stay alive for both calls. It is declared inside the loop body so that it is
        // destroyed at the end of the case, before the next member is replaced.
        auto fake = c.fake();
        LogCapture log;
        c.refused();
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(c.entry, c.text)});
        // Drops the assertion of the refused call. Without this the final check for an empty log
        // would fail on a record that belongs to the first half of the case.
        log.clear();
        c.valid();
        expectOneCall(c.expected);
        EXPECT_TRUE(log.records().empty());
    }
}

// A non-void entry: the refused call returns the failure value silently and
// calls nothing; the valid call returns what the member returned.
struct ValueCase {
    // Here the entry name is just the trace label, since a refusal by a value-returning entry
    // writes no message that could quote it.
    const char* entry;
    NRK_API_INDEX index;
    // A double can hold the results of all the entries in these tables, whether they return a
    // signed or unsigned integer, a float or a status, so one column serves them all. The values
    // compared are small and convert exactly.
    double failure;
    std::shared_ptr<void> (*fake)();
    double (*refused)();
    double (*valid)();
    Expected expected;
};

// Works like runVoidCases, but judges a refusal by the returned value instead of by a log record.
// Tracing is off here too, so nothing at all may appear in the log.
void runValueCases(const std::vector<ValueCase>& cases)
{
    Tracing tracing(false);
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.entry);
        SelectKind select(c.index, NRK_IMPL_C);
        auto fake = c.fake();
        // The member is told to return 7, which differs from the failure values 0 and -1. A valid
        // call that yields 7 therefore shows that the entry passed the member's own result on and
        // did not make one up.
        fakeResult() = 7;
        LogCapture log;
        EXPECT_EQ(c.refused(), c.failure);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(c.valid(), 7.0);
        expectOneCall(c.expected);
        // The log is not cleared between the two calls, so this one check covers both: the refusal
        // has to be silent as well as the valid call.
        EXPECT_TRUE(log.records().empty());
    }
}

// Slots as the tables write them. C0 is the kind both runners select, so it marks an entry that
// follows the selection. T1 marks a call that ends at Tamsa, either because the entry has a fixed
// kind or because a rule moved the call there.
const int C0 = NRK_IMPL_C;
const int T1 = NRK_IMPL_Tamsa;

} // namespace

// ---------------------------------------------------------------------------
// Every entry: one refused and one valid call
// ---------------------------------------------------------------------------

TEST(EntryDotStatsChecks, VoidProductsAndDistances)
{
    // Shared by the five other products of one vector with four. nrkDotProduct36x4s8 quotes a
    // shorter text and so spells its own out in its row.
    const char* fourProducts = "A && B && C && D && E && dotProducts";
    const char* norm = "A && vB0 && vB1 && vB2 && vB3 && invLengthsB && dotProducts";
    const char* ssd = "a && bList && invLenB && distances";
    // Across the rows the null pointer moves through different parameters, so the checks are tried
    // on more than one argument. Stride 0 asks for the packed default. In nrkMatrixMultiplys8s32 a
    // second width of 5 gives a result row of 5 x 4 = 20 bytes: 19 is refused and 0 arrives as 20.
    // In nrkMatrixMultiplyf32 a first width of 4 gives 16, so 15 is refused.
    // nrkSumOfSquaredDiffs36x4s8 expects T1 although C is selected, because its kind is fixed.
    runVoidCases({
        {"nrkDotProduct36x4s8", NRK_API_DotProduct36x4s8, "A && B && C && D && E", FAKE(DotProduct36x4s8),
         [] { nrkDotProduct36x4s8(s8(0), s8(1), s8(2), s8(3), s8(4), nullptr); },
         [] { nrkDotProduct36x4s8(s8(0), s8(1), s8(2), s8(3), s8(4), P<int32_t>(5)); },
         {C0, 6, {{0, addr(s8(0))}, {5, addr(P(5))}}}},
        {"nrkDotProduct36x4u8", NRK_API_DotProduct36x4u8, fourProducts, FAKE(DotProduct36x4u8),
         [] { nrkDotProduct36x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), nullptr); },
         [] { nrkDotProduct36x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {{5, addr(P(5))}}}},
        {"nrkDotProduct64x4s8", NRK_API_DotProduct64x4s8, fourProducts, FAKE(DotProduct64x4s8),
         [] { nrkDotProduct64x4s8(nullptr, s8(1), s8(2), s8(3), s8(4), P<int32_t>(5)); },
         [] { nrkDotProduct64x4s8(s8(0), s8(1), s8(2), s8(3), s8(4), P<int32_t>(5)); }, {C0, 6, {}}},
        {"nrkDotProduct64x4u8", NRK_API_DotProduct64x4u8, fourProducts, FAKE(DotProduct64x4u8),
         [] { nrkDotProduct64x4u8(u8(0), u8(1), u8(2), u8(3), nullptr, P<uint32_t>(5)); },
         [] { nrkDotProduct64x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {}}},
        {"nrkDotProduct128x4s8", NRK_API_DotProduct128x4s8, fourProducts, FAKE(DotProduct128x4s8),
         [] { nrkDotProduct128x4s8(s8(0), nullptr, s8(2), s8(3), s8(4), P<int32_t>(5)); },
         [] { nrkDotProduct128x4s8(s8(0), s8(1), s8(2), s8(3), s8(4), P<int32_t>(5)); }, {C0, 6, {}}},
        {"nrkDotProduct128x4u8", NRK_API_DotProduct128x4u8, fourProducts, FAKE(DotProduct128x4u8),
         [] { nrkDotProduct128x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), nullptr); },
         [] { nrkDotProduct128x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {}}},
        {"nrkDotProductNorm36x4s8", NRK_API_DotProductNorm36x4s8, norm, FAKE(DotProductNorm36x4s8),
         [] { nrkDotProductNorm36x4s8(s8(0), 0.5f, s8(1), s8(2), s8(3), s8(4), nullptr, f(6)); },
         [] { nrkDotProductNorm36x4s8(s8(0), 0.5f, s8(1), s8(2), s8(3), s8(4), f(5), f(6)); },
         {C0, 8, {{6, addr(f(5))}, {7, addr(f(6))}}}},
        {"nrkDotProductNorm36x4u8", NRK_API_DotProductNorm36x4u8, norm, FAKE(DotProductNorm36x4u8),
         [] { nrkDotProductNorm36x4u8(u8(0), 0.5f, u8(1), u8(2), u8(3), u8(4), f(5), nullptr); },
         [] { nrkDotProductNorm36x4u8(u8(0), 0.5f, u8(1), u8(2), u8(3), u8(4), f(5), f(6)); }, {C0, 8, {}}},
        {"nrkDotProductNorm64x4s8", NRK_API_DotProductNorm64x4s8, norm, FAKE(DotProductNorm64x4s8),
         [] { nrkDotProductNorm64x4s8(s8(0), 0.5f, s8(1), s8(2), nullptr, s8(4), f(5), f(6)); },
         [] { nrkDotProductNorm64x4s8(s8(0), 0.5f, s8(1), s8(2), s8(3), s8(4), f(5), f(6)); }, {C0, 8, {}}},
        {"nrkDotProductNorm64x4u8", NRK_API_DotProductNorm64x4u8, norm, FAKE(DotProductNorm64x4u8),
         [] { nrkDotProductNorm64x4u8(nullptr, 0.5f, u8(1), u8(2), u8(3), u8(4), f(5), f(6)); },
         [] { nrkDotProductNorm64x4u8(u8(0), 0.5f, u8(1), u8(2), u8(3), u8(4), f(5), f(6)); }, {C0, 8, {}}},
        {"nrkDotProductNorm128x4s8", NRK_API_DotProductNorm128x4s8, norm, FAKE(DotProductNorm128x4s8),
         [] { nrkDotProductNorm128x4s8(s8(0), 0.5f, s8(1), s8(2), s8(3), nullptr, f(5), f(6)); },
         [] { nrkDotProductNorm128x4s8(s8(0), 0.5f, s8(1), s8(2), s8(3), s8(4), f(5), f(6)); }, {C0, 8, {}}},
        {"nrkDotProductNorm128x4u8", NRK_API_DotProductNorm128x4u8, norm, FAKE(DotProductNorm128x4u8),
         [] { nrkDotProductNorm128x4u8(u8(0), 0.5f, nullptr, u8(2), u8(3), u8(4), f(5), f(6)); },
         [] { nrkDotProductNorm128x4u8(u8(0), 0.5f, u8(1), u8(2), u8(3), u8(4), f(5), f(6)); }, {C0, 8, {}}},
        {"nrkDotProduct8x8u8", NRK_API_DotProduct8x8u8, "ptch && img && dotProducts && imgW", FAKE(DotProduct8x8u8),
         [] { nrkDotProduct8x8u8(u8(0), u8(1), 0, 16, 4, 4, 3, P<int32_t>(2)); },
         [] { nrkDotProduct8x8u8(u8(0), u8(1), 16, 16, 4, 4, 3, P<int32_t>(2)); },
         {C0, 8, {{2, 16}, {3, 16}, {6, 3}, {7, addr(P(2))}}}},
        {"nrkDotProduct11x12u8", NRK_API_DotProduct11x12u8, "ptch && img && dotProducts && imgW",
         FAKE(DotProduct11x12u8), [] { nrkDotProduct11x12u8(u8(0), nullptr, 16, 16, 5, 6, P<int32_t>(2)); },
         [] { nrkDotProduct11x12u8(u8(0), u8(1), 16, 16, 5, 6, P<int32_t>(2)); }, {C0, 7, {{4, 5}, {5, 6}}}},
        {"nrkMatrixMultiplys8s32", NRK_API_MatrixMultiplys8s32,
         "src1 && src2 && dst && src1Width && src1Height && src2Width && (src1Stride >= src1Width) && (src2Stride >= "
         "src2Width) && (dstStride >= src2Width*sizeof(int32_t)) && src1Width <= 131072",
         FAKE(MatrixMultiplys8s32), [] { nrkMatrixMultiplys8s32(s8(0), 4, 3, 0, s8(1), 5, 0, P<int32_t>(2), 19); },
         [] { nrkMatrixMultiplys8s32(s8(0), 4, 3, 0, s8(1), 5, 0, P<int32_t>(2), 0); },
         {C0, 9, {{3, 4}, {6, 5}, {8, 20}}}},
        {"nrkMatrixMultiplyf32", NRK_API_MatrixMultiplyf32,
         "src1 && src2 && dst && src1Width && src1Height && src2Width && (src1Stride >= "
         "src1Width*sizeof(float32_t)) && (src2Stride >= src2Width*sizeof(float32_t)) && (dstStride >= "
         "src2Width*sizeof(float32_t))",
         FAKE(MatrixMultiplyf32), [] { nrkMatrixMultiplyf32(f(0), 4, 3, 15, f(1), 5, 0, f(2), 0); },
         [] { nrkMatrixMultiplyf32(f(0), 4, 3, 0, f(1), 5, 0, f(2), 0); }, {C0, 9, {{3, 16}, {6, 20}, {8, 20}}}},
        {"nrkBitCount32x4u8", NRK_API_BitCount32x4u8, "A && B && C && D && count", FAKE(BitCount32x4u8),
         [] { nrkBitCount32x4u8(u8(0), u8(1), u8(2), u8(3), nullptr); },
         [] { nrkBitCount32x4u8(u8(0), u8(1), u8(2), u8(3), P<uint32_t>(4)); }, {C0, 5, {{4, addr(P(4))}}}},
        {"nrkBitCount64x4u8", NRK_API_BitCount64x4u8, "A && B && C && D && count", FAKE(BitCount64x4u8),
         [] { nrkBitCount64x4u8(nullptr, u8(1), u8(2), u8(3), P<uint32_t>(4)); },
         [] { nrkBitCount64x4u8(u8(0), u8(1), u8(2), u8(3), P<uint32_t>(4)); }, {C0, 5, {}}},
        {"nrkHammingDistance32x4u8a4", NRK_API_HammingDistance32x4u8a4, "A && B && C && D && E && distances",
         FAKE(HammingDistance32x4u8a4), [] { nrkHammingDistance32x4u8a4(u8(0), u8(1), u8(2), u8(3), u8(4), nullptr); },
         [] { nrkHammingDistance32x4u8a4(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {}}},
        {"nrkHammingDistance64x4u8", NRK_API_HammingDistance64x4u8, "A && B && C && D && E && distances",
         FAKE(HammingDistance64x4u8),
         [] { nrkHammingDistance64x4u8(u8(0), u8(1), nullptr, u8(3), u8(4), P<uint32_t>(5)); },
         [] { nrkHammingDistance64x4u8(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {}}},
        {"nrkHammingDistance64x4u8a4", NRK_API_HammingDistance64x4u8a4, "A && B && C && D && E && distances",
         FAKE(HammingDistance64x4u8a4),
         [] { nrkHammingDistance64x4u8a4(u8(0), u8(1), u8(2), u8(3), nullptr, P<uint32_t>(5)); },
         [] { nrkHammingDistance64x4u8a4(u8(0), u8(1), u8(2), u8(3), u8(4), P<uint32_t>(5)); }, {C0, 6, {}}},
        // The first version calls the second's member with a packed patch
        // and a packed row of 16-bit sums.
        {"nrkSumOfAbsoluteDiffs8x8u8", NRK_API_SumOfAbsoluteDiffs8x8u8_v2, "patch && src && dst && width && height",
         FAKE(SumOfAbsoluteDiffs8x8u8_v2),
         [] { nrkSumOfAbsoluteDiffs8x8u8(u8(0), u8(1), 100, 0, 0, P<uint16_t>(2)); },
         [] { nrkSumOfAbsoluteDiffs8x8u8(u8(0), u8(1), 100, 10, 0, P<uint16_t>(2)); },
         {C0, 8, {{0, addr(P(0))}, {1, 8}, {2, addr(P(1))}, {3, 100}, {4, 10}, {5, 100}, {6, addr(P(2))}, {7, 200}}}},
        {"nrkSumOfAbsoluteDiffs8x8u8_v2", NRK_API_SumOfAbsoluteDiffs8x8u8_v2,
         "patch && src && dst && (patchStride >= 8) && srcWidth && srcHeight && (srcStride >= srcWidth) && "
         "(dstStride >= srcWidth*2)",
         FAKE(SumOfAbsoluteDiffs8x8u8_v2),
         [] { nrkSumOfAbsoluteDiffs8x8u8_v2(u8(0), 7, u8(1), 100, 10, 0, P<uint16_t>(2), 0); },
         [] { nrkSumOfAbsoluteDiffs8x8u8_v2(u8(0), 0, u8(1), 100, 10, 0, P<uint16_t>(2), 0); },
         {C0, 8, {{1, 8}, {5, 100}, {7, 200}}}},
        {"nrkSumOfSquaredDiffs36x4s8", NRK_API_SumOfSquaredDiffs36x4s8, "A && B && C && D && E && invLenB && distances",
         FAKE(SumOfSquaredDiffs36x4s8),
         [] { nrkSumOfSquaredDiffs36x4s8(s8(0), 1.0f, s8(1), s8(2), s8(3), s8(4), nullptr, f(6)); },
         [] { nrkSumOfSquaredDiffs36x4s8(s8(0), 1.0f, s8(1), s8(2), s8(3), s8(4), f(5), f(6)); },
         {T1, 8, {{6, addr(f(5))}}}},
        {"nrkSumOfSquaredDiffs36xNs8", NRK_API_SumOfSquaredDiffs36xNs8, "A && B && invLenB && distances",
         FAKE(SumOfSquaredDiffs36xNs8), [] { nrkSumOfSquaredDiffs36xNs8(s8(0), 1.0f, nullptr, f(5), 1, f(6)); },
         [] { nrkSumOfSquaredDiffs36xNs8(s8(0), 1.0f, g_bs8, f(5), 1, f(6)); }, {C0, 6, {{2, addr(g_bs8)}, {4, 1}}}},
        {"nrkSumOfSquaredDiffsu8", NRK_API_SumOfSquaredDiffsu8, ssd, FAKE(SumOfSquaredDiffsu8),
         [] { nrkSumOfSquaredDiffsu8(u8(0), 1.0f, 36, nullptr, f(5), 1, f(6)); },
         [] { nrkSumOfSquaredDiffsu8(u8(0), 1.0f, 36, g_bu8, f(5), 1, f(6)); }, {C0, 7, {{2, 36}, {5, 1}}}},
        {"nrkSumOfSquaredDiffss8", NRK_API_SumOfSquaredDiffss8, ssd, FAKE(SumOfSquaredDiffss8),
         [] { nrkSumOfSquaredDiffss8(s8(0), 1.0f, 36, g_bs8, f(5), 1, nullptr); },
         [] { nrkSumOfSquaredDiffss8(s8(0), 1.0f, 36, g_bs8, f(5), 1, f(6)); }, {C0, 7, {}}},
        {"nrkSumOfSquaredDiffsf32", NRK_API_SumOfSquaredDiffsf32, ssd, FAKE(SumOfSquaredDiffsf32),
         [] { nrkSumOfSquaredDiffsf32(f(0), 1.0f, 36, g_bf, nullptr, 1, f(6)); },
         [] { nrkSumOfSquaredDiffsf32(f(0), 1.0f, 36, g_bf, f(5), 1, f(6)); }, {C0, 7, {}}},
    });
}

// Covers void entries whose checks concern row strides more than pointers. Many refused calls pass
// a stride one byte below the minimum, and the matching valid call passes 0 and looks for the
// computed default among the member's arguments.
TEST(EntryDotStatsChecks, VoidStatisticsAndIntegrals)
{
    // Shared by the second versions of the patch integrals, which take a source stride. Their
    // first versions have none, so they quote other texts and hand on the width as stride.
    const char* patchV2 =
        "src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight && (srcStride >= srcWidth)";
    // Integrals with a border hold width + 1 sums per row: a width of 100 needs 101 x 4 = 404
    // bytes, so 403 fails in nrkIntegrateImageu8_v2 and 400 in nrkTiltedIntegralu8s32.
    // nrkIntegrateImageu8u64 has no border and defaults to 100 x 4 = 400 and 100 x 8 = 800. For
    // YCbCr at 640 pixels the rows need 641 x 4 = 2564 and 321 x 4 = 1284 bytes, while the
    // defaults are 2592 and 1312, the next multiples of 32.
    runVoidCases({
        {"nrkImageIntensityStats", NRK_API_ImageIntensityStats,
         "src && mean && variance && srcWidth && recHeight && recWidth", FAKE(ImageIntensityStats),
         [] { nrkImageIntensityStats(u8(0), 64, 0, 0, 8, 8, nullptr, f(2)); },
         [] { nrkImageIntensityStats(u8(0), 64, 3, 4, 8, 8, f(1), f(2)); }, {C0, 8, {{2, 3}, {3, 4}, {4, 8}}}},
        {"nrkImageIntensityHistogram", NRK_API_ImageIntensityHistogram, "src && histogram && srcWidth",
         FAKE(ImageIntensityHistogram), [] { nrkImageIntensityHistogram(u8(0), 0, 0, 0, 8, 8, P<int32_t>(1)); },
         [] { nrkImageIntensityHistogram(u8(0), 64, 0, 0, 8, 8, P<int32_t>(1)); }, {C0, 7, {{1, 64}}}},
        {"nrkIntegrateImageu8", NRK_API_IntegrateImageu8_v2, "src && dst && width && height",
         FAKE(IntegrateImageu8_v2), [] { nrkIntegrateImageu8(u8(0), 100, 0, u32(1)); },
         [] { nrkIntegrateImageu8(u8(0), 100, 10, u32(1)); },
         {C0, 6, {{1, 100}, {2, 10}, {3, 100}, {4, addr(P(1))}, {5, 404}}}},
        {"nrkIntegrateImageu8_v2", NRK_API_IntegrateImageu8_v2,
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= "
         "(srcWidth+1)*sizeof(uint32_t))",
         FAKE(IntegrateImageu8_v2), [] { nrkIntegrateImageu8_v2(u8(0), 100, 10, 0, u32(1), 403); },
         [] { nrkIntegrateImageu8_v2(u8(0), 100, 10, 0, u32(1), 0); }, {C0, 6, {{3, 100}, {5, 404}}}},
        {"nrkIntegrateImageu8u64", NRK_API_IntegrateImageu8u64,
         "src && dstIntgrl && dstIntgrlSqrd && srcWidth && srcHeight && (srcStride >= srcWidth) && "
         "(dstIntgrlStride>=srcWidth*sizeof(uint32_t)) && (dstIntgrlSqrdStride>=srcWidth*sizeof(uint64_t))",
         FAKE(IntegrateImageu8u64), [] { nrkIntegrateImageu8u64(u8(0), 100, 10, 0, u32(1), P<uint64_t>(2), 0, 799); },
         [] { nrkIntegrateImageu8u64(u8(0), 100, 10, 0, u32(1), P<uint64_t>(2), 0, 0); },
         {C0, 8, {{3, 100}, {6, 400}, {7, 800}}}},
        {"nrkTiltedIntegralu8s32", NRK_API_TiltedIntegralu8s32,
         "src && srcWidth && srcHeight && dst && srcStride >= srcWidth && dstStride >= (srcWidth+1)*sizeof(int32_t)",
         FAKE(TiltedIntegralu8s32), [] { nrkTiltedIntegralu8s32(u8(0), 100, 10, 0, P<int32_t>(1), 400); },
         [] { nrkTiltedIntegralu8s32(u8(0), 100, 10, 0, P<int32_t>(1), 0); }, {C0, 6, {{3, 100}, {5, 404}}}},
        // Bordered integrals: srcWidth + 1 and srcWidth/2 + 1 sums per row.
        // The chroma stride (640/2)*4 = 1280 used to pass.
        {"nrkIntegrateImageYCbCr420PseudoPlanaru8", NRK_API_IntegrateImageYCbCr420PseudoPlanaru8,
         "srcY && srcC && integralY && integralCb && integralCr && srcWidth && srcHeight && (srcYStride >= srcWidth) "
         "&& (srcCStride >= srcWidth) && (integralYStride >= (srcWidth+1)*sizeof(uint32_t)) && (integralCbStride >= "
         "(srcWidth/2+1)*sizeof(uint32_t)) && (integralCrStride >= (srcWidth/2+1)*sizeof(uint32_t))",
         FAKE(IntegrateImageYCbCr420PseudoPlanaru8),
         [] { nrkIntegrateImageYCbCr420PseudoPlanaru8(u8(0), u8(1), 640, 480, 0, 0, u32(2), u32(3), u32(4), 0, 1280, 0); },
         [] { nrkIntegrateImageYCbCr420PseudoPlanaru8(u8(0), u8(1), 640, 480, 0, 0, u32(2), u32(3), u32(4), 0, 0, 0); },
         {C0, 12, {{4, 640}, {5, 640}, {9, 2592}, {10, 1312}, {11, 1312}}}},
        // A mask wider than the frame would give cells of width 0.
        {"nrkFindForegroundIntegrateImageYCbCr420u32", NRK_API_FindForegroundIntegrateImageYCbCr420u32,
         "bgIntegralY && bgIntegralCb && bgIntegralCr && fgIntegralY && fgIntegralCb && fgIntegralCr && outputMask "
         "&& srcWidth && srcHeight && (srcYStride >= (srcWidth+1)*4) && (srcCbStride >= (srcWidth/2+1)*4) && "
         "(srcCrStride >= (srcWidth/2+1)*4) && outputWidth && outputHeight && (outputWidth <= srcWidth) && "
         "(outputHeight <= srcHeight) && (outputMaskStride >= outputWidth)",
         FAKE(FindForegroundIntegrateImageYCbCr420u32),
         [] {
             // Only outputWidth <= srcWidth fails here: the mask has 17 columns for 16 pixels, and
             // 16 / 17 is 0 in integers. The height of 4 fits and the strides of 0 take their
             // defaults, so no other condition can cause the refusal.
             nrkFindForegroundIntegrateImageYCbCr420u32(u32(0), u32(1), u32(2), u32(3), u32(4), u32(5), 16, 16, 0, 0, 0,
                                                        u8(6), 17, 4, 0, 1.0f);
         },
         [] {
             // A 40 x 30 mask divides the 640 x 480 frame evenly into cells of 16 x 16 pixels. The
             // zero strides arrive as 2592 for luma, 1312 for both chroma planes and 40 for the
             // mask, whose default is its packed width.
             nrkFindForegroundIntegrateImageYCbCr420u32(u32(0), u32(1), u32(2), u32(3), u32(4), u32(5), 640, 480, 0, 0,
                                                        0, u8(6), 40, 30, 0, 1.0f);
         },
         {C0, 16, {{8, 2592}, {9, 1312}, {10, 1312}, {12, 40}, {13, 30}, {14, 40}}}},
        {"nrkIntegrateImageLineu8", NRK_API_IntegrateImageLineu8, "imageIn && intgrl && intgrlSqrd",
         FAKE(IntegrateImageLineu8), [] { nrkIntegrateImageLineu8(u8(0), 64, nullptr, u32(2)); },
         [] { nrkIntegrateImageLineu8(u8(0), 64, u32(1), u32(2)); }, {C0, 4, {{1, 64}}}},
        {"nrkIntegrateImageLine64u8", NRK_API_IntegrateImageLine64u8, "imageIn && intgrl && intgrlSqrd",
         FAKE(IntegrateImageLine64u8), [] { nrkIntegrateImageLine64u8(u8(0), P<uint16_t>(1), nullptr); },
         [] { nrkIntegrateImageLine64u8(u8(0), P<uint16_t>(1), u32(2)); }, {C0, 3, {}}},
        {"nrkIntegratePatchu8", NRK_API_IntegratePatchu8_v2, "src && intgrlImgOut && intgrlSqrdImgOut && width && height",
         FAKE(IntegratePatchu8_v2), [] { nrkIntegratePatchu8(u8(0), 0, 10, 1, 2, 8, 8, u32(1), u32(2)); },
         [] { nrkIntegratePatchu8(u8(0), 100, 10, 1, 2, 8, 6, u32(1), u32(2)); },
         {C0, 10, {{1, 100}, {2, 10}, {3, 100}, {4, 1}, {5, 2}, {6, 8}, {7, 6}, {9, addr(P(2))}}}},
        {"nrkIntegratePatchu8_v2", NRK_API_IntegratePatchu8_v2, patchV2, FAKE(IntegratePatchu8_v2),
         [] { nrkIntegratePatchu8_v2(u8(0), 100, 10, 99, 1, 2, 8, 8, u32(1), u32(2)); },
         [] { nrkIntegratePatchu8_v2(u8(0), 100, 10, 0, 1, 2, 8, 8, u32(1), u32(2)); }, {C0, 10, {{3, 100}}}},
        {"nrkIntegratePatch12x12u8", NRK_API_IntegratePatch12x12u8_v2,
         "src && intgrlImgOut && intgrlSqrdImgOut && srcWidth && srcHeight", FAKE(IntegratePatch12x12u8_v2),
         [] { nrkIntegratePatch12x12u8(nullptr, 100, 10, 1, 2, u32(1), u32(2)); },
         [] { nrkIntegratePatch12x12u8(u8(0), 100, 10, 1, 2, u32(1), u32(2)); },
         {C0, 8, {{1, 100}, {2, 10}, {3, 100}, {4, 1}, {5, 2}, {7, addr(P(2))}}}},
        {"nrkIntegratePatch12x12u8_v2", NRK_API_IntegratePatch12x12u8_v2, patchV2, FAKE(IntegratePatch12x12u8_v2),
         [] { nrkIntegratePatch12x12u8_v2(u8(0), 100, 10, 99, 1, 2, u32(1), u32(2)); },
         [] { nrkIntegratePatch12x12u8_v2(u8(0), 100, 10, 0, 1, 2, u32(1), u32(2)); }, {C0, 8, {{3, 100}}}},
        {"nrkIntegratePatch18x18u8", NRK_API_IntegratePatch18x18u8_v2,
         "src && intgrlImgOut && intgrlSqrdImgOut && width && height", FAKE(IntegratePatch18x18u8_v2),
         [] { nrkIntegratePatch18x18u8(u8(0), 100, 10, 1, 2, nullptr, u32(2)); },
         [] { nrkIntegratePatch18x18u8(u8(0), 100, 10, 1, 2, u32(1), u32(2)); }, {C0, 8, {{3, 100}, {6, addr(P(1))}}}},
        {"nrkIntegratePatch18x18u8_v2", NRK_API_IntegratePatch18x18u8_v2, patchV2, FAKE(IntegratePatch18x18u8_v2),
         [] { nrkIntegratePatch18x18u8_v2(u8(0), 100, 0, 0, 1, 2, u32(1), u32(2)); },
         [] { nrkIntegratePatch18x18u8_v2(u8(0), 100, 10, 0, 1, 2, u32(1), u32(2)); }, {C0, 8, {{3, 100}}}},
        {"nrkAverages32", NRK_API_Averages32, "src && avgValue && ( srcStride >= srcWidth * sizeof(uint32_t) )",
         FAKE(Averages32), [] { nrkAverages32(P<int32_t>(0), 100, 10, 399, f(1)); },
         [] { nrkAverages32(P<int32_t>(0), 100, 10, 0, f(1)); }, {C0, 5, {{3, 400}}}},
        {"nrkAverageu8", NRK_API_Averageu8, "src && avgValue && ( srcStride >= srcWidth )", FAKE(Averageu8),
         [] { nrkAverageu8(u8(0), 100, 10, 0, nullptr); }, [] { nrkAverageu8(u8(0), 100, 10, 0, f(1)); },
         {C0, 5, {{3, 100}}}},
        {"nrkImageMomentsu8", NRK_API_ImageMomentsu8, "src && moments && srcStride >= srcWidth", FAKE(ImageMomentsu8),
         [] { nrkImageMomentsu8(u8(0), 100, 10, 99, mom(), 1); },
         [] { nrkImageMomentsu8(u8(0), 100, 10, 0, mom(), 1); }, {C0, 6, {{3, 100}, {4, addr(mom())}, {5, 1}}}},
        {"nrkImageMomentss32", NRK_API_ImageMomentss32, "src && moments && srcStride >= srcWidth * sizeof(int32_t)",
         FAKE(ImageMomentss32), [] { nrkImageMomentss32(P<int32_t>(0), 100, 10, 399, mom(), 0); },
         [] { nrkImageMomentss32(P<int32_t>(0), 100, 10, 0, mom(), 0); }, {C0, 6, {{3, 400}}}},
        {"nrkImageMomentsf32", NRK_API_ImageMomentsf32, "src && moments && srcStride >= srcWidth * sizeof(float32_t)",
         FAKE(ImageMomentsf32), [] { nrkImageMomentsf32(f(0), 100, 10, 0, nullptr, 0); },
         [] { nrkImageMomentsf32(f(0), 100, 10, 0, mom(), 0); }, {C0, 6, {{3, 400}}}},
        {"nrkImageHistogramEqualizeu8", NRK_API_ImageHistogramEqualizeu8,
         "src && dst && srcWidth && srcHeight && (srcStride>=srcWidth) && (dstStride>=srcWidth)",
         FAKE(ImageHistogramEqualizeu8), [] { nrkImageHistogramEqualizeu8(u8(0), 100, 10, 0, u8(1), 99); },
         [] { nrkImageHistogramEqualizeu8(u8(0), 100, 10, 0, u8(1), 0); }, {C0, 6, {{3, 100}, {5, 100}}}},
        {"nrkImageSpatialHistogramu8", NRK_API_ImageSpatialHistogramu8,
         "src && histogram && srcWidth && (srcStride>=srcWidth)", FAKE(ImageSpatialHistogramu8),
         [] { nrkImageSpatialHistogramu8(u8(0), 100, 10, 99, 59, 8, 8, f(1)); },
         [] { nrkImageSpatialHistogramu8(u8(0), 100, 10, 0, 59, 8, 8, f(1)); },
         {C0, 8, {{3, 100}, {4, 59}, {5, 8}, {6, 8}}}},
    });
}

// Covers entries that report a refusal through their return value. In this table that value is -1
// for the one-to-one products of signed and float vectors and for clustering, 0 for unsigned
// products, block products, bit counts and Hamming distances, and NORLAK_EBADPARAM for the
// status-returning matrix product.
TEST(EntryDotStatsChecks, ValueProductsAndDistances)
{
    // A length of 0 is valid for nrkDotProducts8 and nrkDotProductf32: their valid calls pass it,
    // and it reaches the member unchanged. Block products need strides of at least one row, so 255
    // is refused for 256 bytes and 39 for 10 floats, which take 40. nrkVecNormalize36s8f32 accepts
    // a null last argument and hands it on as 0.
    runValueCases({
        {"nrkDotProducts8", NRK_API_DotProducts8, -1, FAKE(DotProducts8),
         [] { return double(nrkDotProducts8(s8(0), nullptr, 36)); },
         [] { return double(nrkDotProducts8(s8(0), s8(1), 0)); }, {C0, 3, {{2, 0}}}},
        {"nrkDotProductu8", NRK_API_DotProductu8, 0, FAKE(DotProductu8),
         [] { return double(nrkDotProductu8(nullptr, u8(1), 36)); },
         [] { return double(nrkDotProductu8(u8(0), u8(1), 36)); }, {C0, 3, {{2, 36}}}},
        {"nrkDotProduct36x1s8", NRK_API_DotProduct36x1s8, -1, FAKE(DotProduct36x1s8),
         [] { return double(nrkDotProduct36x1s8(nullptr, s8(1))); },
         [] { return double(nrkDotProduct36x1s8(s8(0), s8(1))); }, {T1, 2, {}}},
        {"nrkDotProduct36x1u8", NRK_API_DotProduct36x1u8, 0, FAKE(DotProduct36x1u8),
         [] { return double(nrkDotProduct36x1u8(u8(0), nullptr)); },
         [] { return double(nrkDotProduct36x1u8(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkDotProduct64x1s8", NRK_API_DotProduct64x1s8, -1, FAKE(DotProduct64x1s8),
         [] { return double(nrkDotProduct64x1s8(s8(0), nullptr)); },
         [] { return double(nrkDotProduct64x1s8(s8(0), s8(1))); }, {C0, 2, {}}},
        {"nrkDotProduct64x1u8", NRK_API_DotProduct64x1u8, 0, FAKE(DotProduct64x1u8),
         [] { return double(nrkDotProduct64x1u8(nullptr, u8(1))); },
         [] { return double(nrkDotProduct64x1u8(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkDotProduct128x1s8", NRK_API_DotProduct128x1s8, -1, FAKE(DotProduct128x1s8),
         [] { return double(nrkDotProduct128x1s8(nullptr, s8(1))); },
         [] { return double(nrkDotProduct128x1s8(s8(0), s8(1))); }, {C0, 2, {}}},
        {"nrkDotProduct128x1u8", NRK_API_DotProduct128x1u8, 0, FAKE(DotProduct128x1u8),
         [] { return double(nrkDotProduct128x1u8(u8(0), nullptr)); },
         [] { return double(nrkDotProduct128x1u8(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkDotProductf32", NRK_API_DotProductf32, -1.0, FAKE(DotProductf32),
         [] { return double(nrkDotProductf32(nullptr, f(1), 8)); },
         [] { return double(nrkDotProductf32(f(0), f(1), 0)); }, {C0, 3, {{2, 0}}}},
        {"nrkBlockDotProductu8", NRK_API_BlockDotProductu8, 0, FAKE(BlockDotProductu8),
         [] { return double(nrkBlockDotProductu8(u8(0), 256, 257, 0, u8(1), 255)); },
         [] { return double(nrkBlockDotProductu8(u8(0), 256, 257, 0, u8(1), 0)); }, {C0, 6, {{3, 256}, {5, 256}}}},
        {"nrkBlockDotProductf32", NRK_API_BlockDotProductf32, 0.0, FAKE(BlockDotProductf32),
         [] { return double(nrkBlockDotProductf32(f(0), 10, 10, 0, f(1), 39)); },
         [] { return double(nrkBlockDotProductf32(f(0), 10, 10, 0, f(1), 0)); }, {C0, 6, {{3, 40}, {5, 40}}}},
        {"nrkMatrixMultiplyf32_v2", NRK_API_MatrixMultiplyf32_v2, NORLAK_EBADPARAM, FAKE(MatrixMultiplyf32_v2),
         [] { return double(nrkMatrixMultiplyf32_v2(f(0), 10, 3, 39, f(1), 5, 0, f(2), 0)); },
         [] { return double(nrkMatrixMultiplyf32_v2(f(0), 10, 3, 0, f(1), 5, 0, f(2), 0)); },
         {C0, 9, {{3, 40}, {6, 20}, {8, 20}}}},
        {"nrkBitCountu8", NRK_API_BitCountu8, 0, FAKE(BitCountu8), [] { return double(nrkBitCountu8(nullptr, 8)); },
         [] { return double(nrkBitCountu8(u8(0), 8)); }, {C0, 2, {{1, 8}}}},
        {"nrkBitCount32x1u8", NRK_API_BitCount32x1u8, 0, FAKE(BitCount32x1u8),
         [] { return double(nrkBitCount32x1u8(nullptr)); }, [] { return double(nrkBitCount32x1u8(u8(0))); },
         {C0, 1, {{0, addr(P(0))}}}},
        {"nrkBitCount64x1u8", NRK_API_BitCount64x1u8, 0, FAKE(BitCount64x1u8),
         [] { return double(nrkBitCount64x1u8(nullptr)); }, [] { return double(nrkBitCount64x1u8(u8(0))); },
         {C0, 1, {}}},
        {"nrkBitCountu32", NRK_API_BitCountu32, 0, FAKE(BitCountu32),
         [] { return double(nrkBitCountu32(nullptr, 8)); }, [] { return double(nrkBitCountu32(P<uint32_t>(0), 8)); },
         {C0, 2, {{1, 8}}}},
        {"nrkHammingDistanceu8", NRK_API_HammingDistanceu8, 0, FAKE(HammingDistanceu8),
         [] { return double(nrkHammingDistanceu8(u8(0), nullptr, 8)); },
         [] { return double(nrkHammingDistanceu8(u8(0), u8(1), 8)); }, {C0, 3, {{2, 8}}}},
        {"nrkHammingDistance32x1u8", NRK_API_HammingDistance32x1u8, 0, FAKE(HammingDistance32x1u8),
         [] { return double(nrkHammingDistance32x1u8(nullptr, u8(1))); },
         [] { return double(nrkHammingDistance32x1u8(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkHammingDistance32x1u8a4", NRK_API_HammingDistance32x1u8a4, 0, FAKE(HammingDistance32x1u8a4),
         [] { return double(nrkHammingDistance32x1u8a4(u8(0), nullptr)); },
         [] { return double(nrkHammingDistance32x1u8a4(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkHammingDistance64x1u8", NRK_API_HammingDistance64x1u8, 0, FAKE(HammingDistance64x1u8),
         [] { return double(nrkHammingDistance64x1u8(nullptr, u8(1))); },
         [] { return double(nrkHammingDistance64x1u8(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkHammingDistance64x1u8a4", NRK_API_HammingDistance64x1u8a4, 0, FAKE(HammingDistance64x1u8a4),
         [] { return double(nrkHammingDistance64x1u8a4(u8(0), nullptr)); },
         [] { return double(nrkHammingDistance64x1u8a4(u8(0), u8(1))); }, {C0, 2, {}}},
        {"nrkVecNormalize36s8f32", NRK_API_VecNormalize36s8f32, -1, FAKE(VecNormalize36s8f32),
         [] { return double(nrkVecNormalize36s8f32(s8(0), 36, nullptr, 4, 1.0f, f(2), nullptr)); },
         [] { return double(nrkVecNormalize36s8f32(s8(0), 36, f(1), 4, 1.0f, f(2), nullptr)); },
         {C0, 7, {{1, 36}, {3, 4}, {6, 0}}}},
        {"nrkClusterEuclideanNormed36f32", NRK_API_ClusterEuclideanNormed36f32, -1, FAKE(ClusterEuclideanNormed36f32),
         [] {
             // Refused for a cluster count of 0. The other arguments equal those of the valid
             // call, so the count alone decides.
             return double(nrkClusterEuclideanNormed36f32(f(0), 10, 144, sz(1), 10, 0, f(2), 144, f(3), sz(4), sz(5),
                                                          f(6)));
         },
         [] {
             // With 36 floats to a vector a centre row takes 36 x 4 = 144 bytes. Two clusters with
             // a stride of exactly 144 are therefore the closest packing the entry accepts.
             return double(nrkClusterEuclideanNormed36f32(f(0), 10, 144, sz(1), 10, 2, f(2), 144, f(3), sz(4), sz(5),
                                                          f(6)));
         },
         {C0, 12, {{1, 10}, {2, 144}, {5, 2}}}},
        {"nrkClusterEuclideanf32", NRK_API_ClusterEuclideanf32, -1, FAKE(ClusterEuclideanf32),
         [] {
             // Refused for a dimension of 0. The valid call differs from it by passing 4 there and
             // nothing else.
             return double(
                 nrkClusterEuclideanf32(f(0), 10, 0, 16, sz(1), 10, 2, f(2), 16, f(3), sz(4), sz(5), f(6)));
         },
         [] {
             // Four floats take 16 bytes, so the centre stride of 16 is the smallest allowed for
             // the two clusters.
             return double(
                 nrkClusterEuclideanf32(f(0), 10, 4, 16, sz(1), 10, 2, f(2), 16, f(3), sz(4), sz(5), f(6)));
         },
         {C0, 13, {{2, 4}, {3, 16}}}},
        {"nrkClusterEuclideanNormedf32", NRK_API_ClusterEuclideanNormedf32, -1, FAKE(ClusterEuclideanNormedf32),
         [] {
             // Here the number of indices is 0, which is refused even though the index pointer
             // itself is valid.
             return double(
                 nrkClusterEuclideanNormedf32(f(0), 10, 4, 16, sz(1), 0, 2, f(2), 16, f(3), sz(4), sz(5), f(6)));
         },
         [] {
             return double(
                 nrkClusterEuclideanNormedf32(f(0), 10, 4, 16, sz(1), 10, 2, f(2), 16, f(3), sz(4), sz(5), f(6)));
         },
         {C0, 13, {{5, 10}}}},
        {"nrkClusterEuclideanu8", NRK_API_ClusterEuclideanu8, -1, FAKE(ClusterEuclideanu8),
         [] {
             // The 0 in argument position 4 causes the refusal, where the valid call has 10.
             return double(nrkClusterEuclideanu8(u8(0), 10, 3, 3, 0, 2, f(2), 12, f(3), P<uint32_t>(4),
                                                 P<uint32_t>(5), f(6)));
         },
         [] {
             // Points are bytes but centres are floats. Dimension 3 thus gives a point stride of 3
             // and a centre stride of 3 x 4 = 12, the minimum for two clusters.
             return double(nrkClusterEuclideanu8(u8(0), 10, 3, 3, 10, 2, f(2), 12, f(3), P<uint32_t>(4),
                                                 P<uint32_t>(5), f(6)));
         },
         {C0, 12, {{4, 10}, {5, 2}}}},
    });
}

// Covers statistics, patch integrals, histograms and minimum/maximum searches that return a
// status. The refused calls spread over the conditions: sizes of 0, strides that are too short,
// null outputs, an unknown estimator and zero values in the last two arguments of the second
// search forms.
TEST(EntryDotStatsChecks, ValueStatisticsAndMinMax)
{
    // Converted once to double, the type in which the runner compares results.
    const double bad = NORLAK_EBADPARAM;
    // nrkMinMaxLocu8 takes widths up to 4096, so 4097 is refused although its default stride would
    // fit. nrkIntegratePatchu8_v3 writes bordered rows, so a patch width of 11 needs 12 x 4 = 48
    // bytes: 44 is refused, and 0 becomes 48 for both outputs. The smoothing argument of
    // nrkImageSpatialHistogramu8_v2 may be 0 but not negative.
    runValueCases({
        {"nrkImageIntensityStats_v2", NRK_API_ImageIntensityStats_v2, bad, FAKE(ImageIntensityStats_v2),
         [] {
             // Casts 2 to the estimator type to get a value the entry does not accept. All other
             // arguments are valid, so the refusal comes from the estimator.
             return double(nrkImageIntensityStats_v2(u8(0), 64, 0, 0, 8, 8, f(1), f(2),
                                                     static_cast<nrkVarianceEstimator>(2)));
         },
         [] {
             // Two pixels in one row form the smallest area that passes, as a single pixel is
             // refused. The biased estimator reaches the member as 1, which the expected list
             // checks at position 8.
             return double(nrkImageIntensityStats_v2(u8(0), 64, 0, 0, 2, 1, f(1), f(2),
                                                     NORLAK_BIASED_VARIANCE_ESTIMATOR));
         },
         {C0, 9, {{4, 2}, {5, 1}, {8, 1}}}},
        {"nrkIntegratePatchu8_v3", NRK_API_IntegratePatchu8_v3, bad, FAKE(IntegratePatchu8_v3),
         [] { return double(nrkIntegratePatchu8_v3(u8(0), 100, 10, 0, 1, 2, 11, 4, u32(1), 44, u32(2), 0)); },
         [] { return double(nrkIntegratePatchu8_v3(u8(0), 100, 10, 0, 1, 2, 11, 4, u32(1), 0, u32(2), 0)); },
         {C0, 12, {{3, 100}, {6, 11}, {9, 48}, {11, 48}}}},
        {"nrkImageSpatialHistogramu8_v2", NRK_API_ImageSpatialHistogramu8_v2, bad, FAKE(ImageSpatialHistogramu8_v2),
         [] { return double(nrkImageSpatialHistogramu8_v2(u8(0), 100, 10, 0, 59, 8, 8, f(1), -0.5f)); },
         [] { return double(nrkImageSpatialHistogramu8_v2(u8(0), 100, 10, 0, 59, 8, 8, f(1), 0.0f)); },
         {C0, 9, {{3, 100}}}},
        {"nrkMinMaxLocu8", NRK_API_MinMaxLocu8, bad, FAKE(MinMaxLocu8),
         [] { return double(nrkMinMaxLocu8(u8(0), 4097, 1, 0, u8(1), u8(2), u32(3), u32(4), u32(5), u32(6))); },
         [] { return double(nrkMinMaxLocu8(u8(0), 4096, 1, 0, u8(1), u8(2), u32(3), u32(4), u32(5), u32(6))); },
         {C0, 10, {{3, 4096}, {9, addr(P(6))}}}},
        {"nrkMinMaxLocu16", NRK_API_MinMaxLocu16, bad, FAKE(MinMaxLocu16),
         [] {
             // A row of 100 16-bit values takes 200 bytes. The stride of 150 is more than the
             // element count but less than the row, so a comparison that forgot the element size
             // would let it through.
             return double(nrkMinMaxLocu16(P<uint16_t>(0), 100, 2, 150, P<uint16_t>(1), P<uint16_t>(2), u32(3), u32(4),
                                           u32(5), u32(6)));
         },
         [] {
             return double(nrkMinMaxLocu16(P<uint16_t>(0), 100, 2, 0, P<uint16_t>(1), P<uint16_t>(2), u32(3), u32(4),
                                           u32(5), u32(6)));
         },
         {C0, 10, {{3, 200}}}},
        {"nrkMinMaxLocs16", NRK_API_MinMaxLocs16, bad, FAKE(MinMaxLocs16),
         [] {
             // A height of 0 is refused here. With a stride of 0 and valid pointers, nothing else
             // in the call could fail.
             return double(nrkMinMaxLocs16(P<int16_t>(0), 100, 0, 0, P<int16_t>(1), P<int16_t>(2), u32(3), u32(4),
                                           u32(5), u32(6)));
         },
         [] {
             return double(nrkMinMaxLocs16(P<int16_t>(0), 100, 2, 0, P<int16_t>(1), P<int16_t>(2), u32(3), u32(4),
                                           u32(5), u32(6)));
         },
         {C0, 10, {{3, 200}}}},
        {"nrkMinMaxLocu32", NRK_API_MinMaxLocu32, bad, FAKE(MinMaxLocu32),
         [] { return double(nrkMinMaxLocu32(u32(0), 100, 2, 399, u32(1), u32(2), u32(3), u32(4), u32(5), u32(6))); },
         [] { return double(nrkMinMaxLocu32(u32(0), 100, 2, 0, u32(1), u32(2), u32(3), u32(4), u32(5), u32(6))); },
         {C0, 10, {{3, 400}}}},
        {"nrkMinMaxLocs32", NRK_API_MinMaxLocs32, bad, FAKE(MinMaxLocs32),
         [] {
             // One of the location outputs is null while both value outputs are given, which shows
             // that the locations are not optional.
             return double(nrkMinMaxLocs32(P<int32_t>(0), 100, 2, 0, P<int32_t>(1), P<int32_t>(2), nullptr, u32(4),
                                           u32(5), u32(6)));
         },
         [] {
             return double(nrkMinMaxLocs32(P<int32_t>(0), 100, 2, 0, P<int32_t>(1), P<int32_t>(2), u32(3), u32(4),
                                           u32(5), u32(6)));
         },
         {C0, 10, {{3, 400}}}},
        {"nrkMinMaxLocf32", NRK_API_MinMaxLocf32, bad, FAKE(MinMaxLocf32),
         [] { return double(nrkMinMaxLocf32(f(0), 0, 2, 0, f(1), f(2), u32(3), u32(4), u32(5), u32(6))); },
         [] { return double(nrkMinMaxLocf32(f(0), 100, 2, 0, f(1), f(2), u32(3), u32(4), u32(5), u32(6))); },
         {C0, 10, {{3, 400}}}},
        // The second form has no upper bound on the width.
        {"nrkMinMaxLocu8_v2", NRK_API_MinMaxLocu8_v2, bad, FAKE(MinMaxLocu8_v2),
         [] {
             // This width passes the check, so the refusal is due to the 0 in argument position
             // 12. The valid call changes that argument to 4 and nothing else.
             return double(nrkMinMaxLocu8_v2(u8(0), 4097, 1, 0, u8(1), u8(2), u32(3), u32(4), u32(5), u32(6), u32(7),
                                             u32(8), 0, 4));
         },
         [] {
             return double(nrkMinMaxLocu8_v2(u8(0), 4097, 1, 0, u8(1), u8(2), u32(3), u32(4), u32(5), u32(6), u32(7),
                                             u32(8), 4, 4));
         },
         {C0, 14, {{3, 4097}, {12, 4}, {13, 4}}}},
        {"nrkMinMaxLocu16_v2", NRK_API_MinMaxLocu16_v2, bad, FAKE(MinMaxLocu16_v2),
         [] {
             // One byte short of the 200 that 100 16-bit values need.
             return double(nrkMinMaxLocu16_v2(P<uint16_t>(0), 100, 2, 199, P<uint16_t>(1), P<uint16_t>(2), u32(3),
                                              u32(4), u32(5), u32(6), u32(7), u32(8), 4, 4));
         },
         [] {
             return double(nrkMinMaxLocu16_v2(P<uint16_t>(0), 100, 2, 0, P<uint16_t>(1), P<uint16_t>(2), u32(3),
                                              u32(4), u32(5), u32(6), u32(7), u32(8), 4, 4));
         },
         {C0, 14, {{3, 200}}}},
        {"nrkMinMaxLocs16_v2", NRK_API_MinMaxLocs16_v2, bad, FAKE(MinMaxLocs16_v2),
         [] {
             // Null is passed for the first of the two outputs that the second form adds, at
             // argument position 10.
             return double(nrkMinMaxLocs16_v2(P<int16_t>(0), 100, 2, 0, P<int16_t>(1), P<int16_t>(2), u32(3), u32(4),
                                              u32(5), u32(6), nullptr, u32(8), 4, 4));
         },
         [] {
             return double(nrkMinMaxLocs16_v2(P<int16_t>(0), 100, 2, 0, P<int16_t>(1), P<int16_t>(2), u32(3), u32(4),
                                              u32(5), u32(6), u32(7), u32(8), 4, 4));
         },
         {C0, 14, {{3, 200}}}},
        {"nrkMinMaxLocu32_v2", NRK_API_MinMaxLocu32_v2, bad, FAKE(MinMaxLocu32_v2),
         [] {
             // The last argument is 0 this time, so together with the nrkMinMaxLocu8_v2 row both
             // trailing counts are shown to be tested.
             return double(nrkMinMaxLocu32_v2(u32(0), 100, 2, 0, u32(1), u32(2), u32(3), u32(4), u32(5), u32(6),
                                              u32(7), u32(8), 4, 0));
         },
         [] {
             return double(nrkMinMaxLocu32_v2(u32(0), 100, 2, 0, u32(1), u32(2), u32(3), u32(4), u32(5), u32(6),
                                              u32(7), u32(8), 4, 4));
         },
         {C0, 14, {{3, 400}}}},
        {"nrkMinMaxLocs32_v2", NRK_API_MinMaxLocs32_v2, bad, FAKE(MinMaxLocs32_v2),
         [] {
             // One byte below 100 x 4 = 400, the row size of 32-bit values.
             return double(nrkMinMaxLocs32_v2(P<int32_t>(0), 100, 2, 399, P<int32_t>(1), P<int32_t>(2), u32(3),
                                              u32(4), u32(5), u32(6), u32(7), u32(8), 4, 4));
         },
         [] {
             return double(nrkMinMaxLocs32_v2(P<int32_t>(0), 100, 2, 0, P<int32_t>(1), P<int32_t>(2), u32(3), u32(4),
                                              u32(5), u32(6), u32(7), u32(8), 4, 4));
         },
         {C0, 14, {{3, 400}}}},
        {"nrkMinMaxLocf32_v2", NRK_API_MinMaxLocf32_v2, bad, FAKE(MinMaxLocf32_v2),
         [] {
             // Null for the second added output, at position 11. It completes the pair begun by
             // the nrkMinMaxLocs16_v2 row.
             return double(nrkMinMaxLocf32_v2(f(0), 100, 2, 0, f(1), f(2), u32(3), u32(4), u32(5), u32(6), u32(7),
                                              nullptr, 4, 4));
         },
         [] {
             return double(nrkMinMaxLocf32_v2(f(0), 100, 2, 0, f(1), f(2), u32(3), u32(4), u32(5), u32(6), u32(7),
                                              u32(8), 4, 4));
         },
         {C0, 14, {{3, 400}}}},
    });
}

// ---------------------------------------------------------------------------
// Frame departures
// ---------------------------------------------------------------------------

TEST(EntryDotStatsFrame, FixedKindEntriesCallTamsaUnderEveryMode)
{
    // Both entries go to Tamsa whatever is selected for them. The fakes stay installed for the
    // whole loop while the selection, the tracing and the log are renewed for each kind.
    FakeMember dot(nrkFuncTable.nrkDotProduct36x1s8_);
    FakeMember ssd(nrkFuncTable.nrkSumOfSquaredDiffs36x4s8_);
    for (NRK_IMPL kind : {NRK_IMPL_C, NRK_IMPL_Zdsp, NRK_IMPL_Gpu}) {
        SCOPED_TRACE(kind);
        SelectKind s1(NRK_API_DotProduct36x1s8, kind);
        SelectKind s2(NRK_API_SumOfSquaredDiffs36x4s8, kind);
        Tracing tracing(true);
        LogCapture log;
        // The two fakes outlive the iterations, so calls of the previous kind would still be
        // listed and the count of 2 below would not hold.
        recordedCalls().clear();
        nrkDotProduct36x1s8(P<int8_t>(0), P<int8_t>(1));
        nrkSumOfSquaredDiffs36x4s8(P<int8_t>(0), 1.0f, P<int8_t>(1), P<int8_t>(2), P<int8_t>(3), P<int8_t>(4),
                                   P<float>(5), P<float>(6));
        ASSERT_EQ(recordedCalls().size(), 2u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
        // The trace names the kind that is called, not the selected one: with Zdsp or Gpu selected
        // the suffix is still _TAMSA. The vector also fixes the order, one line per entry in the
        // order of the calls.
        EXPECT_EQ(log.messages("norlak_runtime_log"),
                  (std::vector<std::string>{"nrkDotProduct36x1s8_TAMSA", "nrkSumOfSquaredDiffs36x4s8_TAMSA"}));
    }
}

// This entry departs from the usual frame in three ways: it checks no arguments, it writes no
// trace even with tracing on, and a result of 0x8000 makes it call Tamsa after the selected kind.
TEST(EntryDotStatsFrame, CrossProductNeverTracesAndRetriesOnHandOver)
{
    FakeMember fake(nrkFuncTable.nrkCrossProduct3x1f32_);
    SelectKind select(NRK_API_CrossProduct3x1f32, NRK_IMPL_Gpu);
    Tracing tracing(true);
    LogCapture log;
    // An ordinary error must not start a retry. The single recorded call below shows that
    // NORLAK_EFAIL is returned as it is.
    fakeResult() = NORLAK_EFAIL;
    // Nothing is checked: null vectors reach the member.
    EXPECT_EQ(nrkCrossProduct3x1f32(nullptr, nullptr, nullptr, 0), NORLAK_EFAIL);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Gpu);

    recordedCalls().clear();
    // With 0x8000 as the fake's fixed result the second call gives it too. The entry then returns
    // it and stops at two calls, so a hand-over is followed once and cannot loop.
    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkCrossProduct3x1f32(P<float>(0), P<float>(1), P<float>(2), 5)), 0x8000);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Gpu);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // The retry has to receive the caller's arguments unchanged, so both records are compared with
    // the same pointers and the same count of 5.
    for (const CallRecord& call : recordedCalls()) {
        ASSERT_EQ(call.args.size(), 4u);
        EXPECT_EQ(call.args[0].bits, addr(P(0)));
        EXPECT_EQ(call.args[2].bits, addr(P(2)));
        EXPECT_EQ(call.args[3].bits, 5u);
    }
    // This covers both calls of the test. Tracing is on throughout, so an empty log means that the
    // entry itself writes no trace.
    EXPECT_TRUE(log.records().empty());
}

// Shows the order inside the entry: the trace is written first, then the rule may replace the
// kind, then the call is made. The traced kind and the called kind can therefore differ.
TEST(EntryDotStatsFrame, SumOfSquaredDiffsf32TracesTheKindBeforeItsRule)
{
    FakeMember fake(nrkFuncTable.nrkSumOfSquaredDiffsf32_);
    SelectKind select(NRK_API_SumOfSquaredDiffsf32, NRK_IMPL_Zdsp);
    HwChecks hw(1);
    Tracing tracing(true);
    LogCapture log;
    const float* list[1] = {P<float>(9)};
    // A vector moved by 4 bytes does not satisfy the DSP rule while the constraint switch is on.
    // The call goes to Tamsa, yet the trace keeps the selected ZDSP.
    nrkSumOfSquaredDiffsf32(Off<float>(0, 4), 1.0f, 36, list, P<float>(5), 1, P<float>(6));
    EXPECT_EQ(onlySlot(), NRK_IMPL_Tamsa);
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkSumOfSquaredDiffsf32_ZDSP"});

    // A failed check still shows the kind as selected.
    log.clear();
    recordedCalls().clear();
    nrkSumOfSquaredDiffsf32(Off<float>(0, 4), 1.0f, 36, nullptr, P<float>(5), 1, P<float>(6));
    EXPECT_TRUE(recordedCalls().empty());
    // Comparing whole records instead of one tag's messages also proves the order across the two
    // tags: the trace comes before the assertion.
    EXPECT_EQ(log.records(),
              (std::vector<LogRecord>{
                  {3, "norlak_runtime_log", "nrkSumOfSquaredDiffsf32_ZDSP"},
                  {3, "norlak_lib_log", assertion("nrkSumOfSquaredDiffsf32", "a && bList && invLenB && distances")}}));
}

// A rectangle of fewer than two pixels is answered before tracing, selection and the pointer
// check. This is seen from the log, which holds a single error line and neither a trace nor an
// assertion although tracing is on.
TEST(EntryDotStatsFrame, IntensityStatsPreCheckComesBeforeEverything)
{
    FakeMember fake(nrkFuncTable.nrkImageIntensityStats_);
    SelectKind select(NRK_API_ImageIntensityStats, NRK_IMPL_C);
    Tracing tracing(true);
    struct Case {
        uint32_t recWidth, recHeight;
    };
    // The areas are 1, 0 and 0. Both zero cases are there so that neither side alone can carry the
    // test.
    for (const Case& c : {Case{1, 1}, Case{0, 5}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.recWidth << "x" << c.recHeight);
        LogCapture log;
        // Null outputs too: the pre-check answers first.
        nrkImageIntensityStats(nullptr, 64, 0, 0, c.recWidth, c.recHeight, nullptr, nullptr);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.records(),
                  (std::vector<LogRecord>{{3, "norlak_lib_log", "Error at nrkImageIntensityStats\n"}}));
    }
    LogCapture log;
    // Two pixels are enough to pass the pre-check. The trace now appears, and for kind C its
    // suffix is _CPU.
    nrkImageIntensityStats(P(0), 64, 0, 0, 2, 1, P<float>(1), P<float>(2));
    EXPECT_EQ(onlySlot(), NRK_IMPL_C);
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkImageIntensityStats_CPU"});
    // Areas whose 32-bit product wraps to 0 or 1 (2^32 and 2^32 + 1 =
    // 641 x 6700417 pixels) are counted whole and reach the member.
    for (const Case& c : {Case{0x10000, 0x10000}, Case{641, 6700417}}) {
        recordedCalls().clear();
        // 65536 x 65536 is 2^32, which is 0 in 32 bits, and the other area becomes 1. Both would
        // look like too few pixels if the product were not formed in a wider type.
        nrkImageIntensityStats(P(0), 0x10000, 0, 0, c.recWidth, c.recHeight, P<float>(1), P<float>(2));
        ASSERT_EQ(recordedCalls().size(), 1u) << c.recWidth << "x" << c.recHeight;
        // Position 5 holds the rectangle height. It is compared to show that the member gets the
        // full size and not a reduced one.
        EXPECT_EQ(recordedCalls()[0].args[5].bits, c.recHeight);
    }
}

// The status-returning version refuses with NORLAK_EBADPARAM where the void one logs, and it does
// not follow a 0x8000 result with a second call.
TEST(EntryDotStatsFrame, IntensityStatsV2RefusesEstimatorsAndNeverRetries)
{
    FakeMember fake(nrkFuncTable.nrkImageIntensityStats_v2_);
    SelectKind select(NRK_API_ImageIntensityStats_v2, NRK_IMPL_C);
    // The values lie just above the accepted estimators, below them and at the top of the 32-bit
    // range. A test of the upper bound alone would miss -1 if made on a signed value.
    for (int32_t estimator : {2, -1, 0x7FFFFFFF})
        EXPECT_EQ(nrkImageIntensityStats_v2(P(0), 64, 0, 0, 8, 8, P<float>(1), P<float>(2),
                                            static_cast<nrkVarianceEstimator>(estimator)),
                  NORLAK_EBADPARAM)
            << estimator;
    // One pixel has no variance.
    EXPECT_EQ(nrkImageIntensityStats_v2(P(0), 64, 0, 0, 1, 1, P<float>(1), P<float>(2),
                                        NORLAK_UNBIASED_VARIANCE_ESTIMATOR),
              NORLAK_EBADPARAM);
    // Counts for all the refusals above, the three estimators and the single pixel alike.
    EXPECT_TRUE(recordedCalls().empty());
    // A rectangle whose 32-bit area wraps to 0 is counted whole: the member's result.
    fakeResult() = NORLAK_SUCCESS;
    EXPECT_EQ(nrkImageIntensityStats_v2(P(0), 0x10000, 0, 0, 0x10000, 0x10000, P<float>(1), P<float>(2),
                                        NORLAK_UNBIASED_VARIANCE_ESTIMATOR),
              NORLAK_SUCCESS);
    EXPECT_EQ(recordedCalls().size(), 1u);
    // Needed so that the count of 1 at the end belongs to the 0x8000 call alone.
    recordedCalls().clear();

    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkImageIntensityStats_v2(P(0), 64, 0, 0, 8, 8, P<float>(1), P<float>(2),
                                                             NORLAK_UNBIASED_VARIANCE_ESTIMATOR)),
              0x8000);
    // One call, where nrkMinMaxLocf32 makes two for the same result. 0x8000 goes back to the
    // caller as the entry's own result.
    EXPECT_EQ(recordedCalls().size(), 1u);
}

// For a status entry of the usual form, 0x8000 from the selected kind leads to one more call on
// Tamsa. The second result is returned whatever it is, here 0x8000 again.
TEST(EntryDotStatsFrame, StatusEntriesRetryOnSlotOneOnce)
{
    FakeMember fake(nrkFuncTable.nrkMinMaxLocf32_);
    SelectKind select(NRK_API_MinMaxLocf32, NRK_IMPL_C);
    Tracing tracing(true);
    LogCapture log;
    fakeResult() = 0x8000;
    const auto result = nrkMinMaxLocf32(P<float>(0), 10, 2, 0, P<float>(1), P<float>(2), P<uint32_t>(3),
                                        P<uint32_t>(4), P<uint32_t>(5), P<uint32_t>(6));
    EXPECT_EQ(static_cast<int32_t>(result), 0x8000);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    EXPECT_EQ(recordedCalls()[1].args[3].bits, 40u); // the defaulted stride again
    // There is one trace line for two calls: the retry is not traced, and the line names the kind
    // that was tried first.
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkMinMaxLocf32_CPU"});
}

// In a void entry the trace precedes the argument check, so a refused call still leaves its trace.
// The full record list is compared in order to prove that sequence.
TEST(EntryDotStatsFrame, VoidEntryTracesBeforeItsAssertion)
{
    FakeMember fake(nrkFuncTable.nrkBitCount64x4u8_);
    SelectKind select(NRK_API_BitCount64x4u8, NRK_IMPL_Gpu);
    Tracing tracing(true);
    LogCapture log;
    nrkBitCount64x4u8(P(0), P(1), P(2), P(3), nullptr);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.records(), (std::vector<LogRecord>{
                                 {3, "norlak_runtime_log", "nrkBitCount64x4u8_GPU"},
                                 {3, "norlak_lib_log", assertion("nrkBitCount64x4u8", "A && B && C && D && count")}}));
}

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

TEST(EntryDotStatsRules, DotProducts8AreaAndAlignment)
{
    // The rule counts both vectors together: 2 x 12672 = 25344 leaves the DSP, while 2 x 12673 =
    // 25346 stays. A start address moved by 1 byte also leaves the DSP and one moved by 4 does
    // not. With the switch off neither the size nor the address matters.
    FakeMember fake(nrkFuncTable.nrkDotProducts8_);
    SelectKind select(NRK_API_DotProducts8, NRK_IMPL_Zdsp);
    struct Case {
        uint32_t abSize;
        int offset;
        uint32_t hw;
        int slot;
    };
    for (const Case& c : {Case{12672, 0, 1, T1}, Case{12673, 0, 1, NRK_IMPL_Zdsp}, Case{12673, 1, 1, T1},
                          Case{12673, 4, 1, NRK_IMPL_Zdsp}, Case{12672, 0, 0, NRK_IMPL_Zdsp},
                          Case{12673, 1, 0, NRK_IMPL_Zdsp},
                          // 2 x abSize is a 32-bit product: 2^31 elements count as 0.
                          Case{0x80000000u, 0, 1, T1}}) {
        SCOPED_TRACE(testing::Message() << c.abSize << " +" << c.offset << " switch " << c.hw);
        HwChecks hw(c.hw);
        // The fake is shared by all cases, so the records must be emptied or onlySlot would return
        // -1 from the second case on.
        recordedCalls().clear();
        nrkDotProducts8(Off<int8_t>(0, c.offset), P<int8_t>(1), c.abSize);
        EXPECT_EQ(onlySlot(), c.slot);
    }
}

// With a length fixed at 64 there is no size to vary, so the switch alone decides: on sends all
// four DSP kinds to Tamsa, off leaves them as selected. The vectors are aligned, which keeps
// alignment from being the cause.
TEST(EntryDotStatsRules, FixedLengthVectorsLeaveTheDspWhileConstraintsAreOn)
{
    FakeMember dot(nrkFuncTable.nrkDotProduct64x1s8_);
    for (NRK_IMPL kind : {NRK_IMPL_Zdsp, NRK_IMPL_Rdsp, NRK_IMPL_Kdsp, NRK_IMPL_Wdsp}) {
        SelectKind select(NRK_API_DotProduct64x1s8, kind);
        for (uint32_t hw : {1u, 0u}) {
            HwChecks checks(hw);
            recordedCalls().clear();
            nrkDotProduct64x1s8(P<int8_t>(0), P<int8_t>(1));
            EXPECT_EQ(onlySlot(), hw ? T1 : static_cast<int>(kind)) << kind << " switch " << hw;
        }
    }
    // The GPU kind is not subject to the DSP clause.
    SelectKind select(NRK_API_DotProduct64x1s8, NRK_IMPL_Gpu);
    recordedCalls().clear();
    // The address is odd on purpose. The GPU kind still gets the call, so this entry applies no
    // alignment rule to it.
    nrkDotProduct64x1s8(Off<int8_t>(0, 1), P<int8_t>(1));
    EXPECT_EQ(onlySlot(), NRK_IMPL_Gpu);
}

// The needed alignment depends on the entry. 32-byte Hamming vectors pass at an offset of 4 and
// fail at 2, 64-byte ones pass at 8 and fail at 4, and the result arrays of the entries with four
// vectors fail at 8.
TEST(EntryDotStatsRules, GpuAlignmentOfVectorsAndResultArrays)
{
    FakeMember h32(nrkFuncTable.nrkHammingDistance32x1u8_);
    FakeMember h64(nrkFuncTable.nrkHammingDistance64x1u8_);
    FakeMember h64x4(nrkFuncTable.nrkHammingDistance64x4u8a4_);
    FakeMember d36(nrkFuncTable.nrkDotProduct36x4u8_);
    FakeMember norm(nrkFuncTable.nrkDotProductNorm64x4u8_);
    // The selections can all be active together because each belongs to a different entry. Every
    // call in the table then starts from the GPU kind, so a T1 result means that a rule moved it.
    SelectKind s1(NRK_API_HammingDistance32x1u8, NRK_IMPL_Gpu);
    SelectKind s2(NRK_API_HammingDistance64x1u8, NRK_IMPL_Gpu);
    SelectKind s3(NRK_API_HammingDistance64x4u8a4, NRK_IMPL_Gpu);
    SelectKind s4(NRK_API_DotProduct36x4u8, NRK_IMPL_Gpu);
    SelectKind s5(NRK_API_DotProductNorm64x4u8, NRK_IMPL_Gpu);
    const int G = NRK_IMPL_Gpu;
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below may use namespace-scope helpers but no
        // local variables.
        void (*call)();
        int slot;
    };
    const std::vector<Case> cases = {
        {"32-byte vectors at 4", [] { nrkHammingDistance32x1u8(Off(0, 4), P(1)); }, G},
        {"32-byte vectors at 2", [] { nrkHammingDistance32x1u8(Off(0, 2), P(1)); }, T1},
        {"64-byte vectors at 4", [] { nrkHammingDistance64x1u8(P(0), Off(1, 4)); }, T1},
        {"64-byte vectors at 8", [] { nrkHammingDistance64x1u8(P(0), Off(1, 8)); }, G},
        {"four 64-byte distances at 8",
         [] { nrkHammingDistance64x4u8a4(P(0), P(1), P(2), P(3), P(4), Off<uint32_t>(5, 8)); }, T1},
        {"fifth vector at 4", [] { nrkHammingDistance64x4u8a4(P(0), P(1), P(2), P(3), Off(4, 4), P<uint32_t>(5)); },
         T1},
        // The dot products of four test only their result arrays.
        {"36-element inputs unaligned",
         [] { nrkDotProduct36x4u8(Off(0, 1), Off(1, 3), P(2), P(3), P(4), P<uint32_t>(5)); }, G},
        {"36-element results at 8", [] { nrkDotProduct36x4u8(P(0), P(1), P(2), P(3), P(4), Off<uint32_t>(5, 8)); }, T1},
        {"inverse lengths at 8",
         [] { nrkDotProductNorm64x4u8(Off(0, 1), 1.0f, P(1), P(2), P(3), P(4), Off<float>(5, 8), P<float>(6)); }, T1},
    };
    for (const Case& c : cases) {
        recordedCalls().clear();
        c.call();
        EXPECT_EQ(onlySlot(), c.slot) << c.what;
    }
}

// Rules of the 8 x 8 patch product. On the DSP, with the switch on, a large image and a width
// divisible by 8 are needed. On the GPU the result array's alignment matters whatever the switch
// says.
TEST(EntryDotStatsRules, PatchDotProductsSwitchAndGpu)
{
    FakeMember fake(nrkFuncTable.nrkDotProduct8x8u8_);
    struct Case {
        NRK_IMPL kind;
        uint32_t hw;
        // The 16-bit sizes match the sharpest case below. Two uint16_t values are multiplied as
        // int after promotion, and 65528 x 65535 = 4294377480 exceeds the int maximum of
        // 2147483647 but still fits in 32 unsigned bits.
        uint16_t w, h;
        int resultOffset;
        int slot;
    };
    // The first height beyond the limit is 3169, since 8 x 3169 = 25352 is above 25344. In the
    // width-12 case the area of 48000 is well above it, so the width is what sends the call to
    // Tamsa.
    for (const Case& c : {
             Case{NRK_IMPL_Zdsp, 0, 8, 8, 4, NRK_IMPL_Zdsp}, // switch off: misaligned results are fine
             Case{NRK_IMPL_Gpu, 0, 64, 512, 4, T1},          // the GPU wants them at 16
             Case{NRK_IMPL_Gpu, 1, 8, 8, 0, NRK_IMPL_Gpu},   // and has no size rule
             Case{NRK_IMPL_Zdsp, 1, 8, 3168, 0, T1},          // 25344 falls back
             Case{NRK_IMPL_Zdsp, 1, 8, 3169, 0, NRK_IMPL_Zdsp},
             Case{NRK_IMPL_Zdsp, 1, 12, 4000, 0, T1}, // width not a multiple of 8
             // 65528 x 65535 does not fit an int: taken as a 32-bit unsigned area.
             Case{NRK_IMPL_Zdsp, 1, 65528, 65535, 0, NRK_IMPL_Zdsp},
         }) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.w << "x" << c.h << " switch " << c.hw);
        SelectKind select(NRK_API_DotProduct8x8u8, c.kind);
        HwChecks hw(c.hw);
        recordedCalls().clear();
        nrkDotProduct8x8u8(P(0), P(1), c.w, c.h, 4, 4, 2, Off<int32_t>(2, c.resultOffset));
        EXPECT_EQ(onlySlot(), c.slot);
    }
}

// With the GPU selected, a null pointer makes the rule pick Tamsa, and this happens before the
// trace is written. The trace thus shows TAMSA, unlike in nrkSumOfSquaredDiffsf32, which traces
// the kind as selected. The argument check then refuses the call.
TEST(EntryDotStatsRules, GpuNullPointersTraceTamsaThenFail)
{
    Tracing tracing(true);
    {
        FakeMember fake(nrkFuncTable.nrkDotProductf32_);
        SelectKind select(NRK_API_DotProductf32, NRK_IMPL_Gpu);
        LogCapture log;
        EXPECT_EQ(nrkDotProductf32(nullptr, P<float>(1), 4), -1.0f);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.records(), (std::vector<LogRecord>{{3, "norlak_runtime_log", "nrkDotProductf32_TAMSA"}}));
    }
    {
        FakeMember fake(nrkFuncTable.nrkSumOfAbsoluteDiffs8x8u8_v2_);
        SelectKind select(NRK_API_SumOfAbsoluteDiffs8x8u8_v2, NRK_IMPL_Gpu);
        LogCapture log;
        nrkSumOfAbsoluteDiffs8x8u8(nullptr, P(1), 64, 8, 0, P<uint16_t>(2));
        EXPECT_TRUE(recordedCalls().empty());
        // Trace and assertion both name the first version, although the selection and the member
        // it uses belong to the second.
        EXPECT_EQ(log.records(),
                  (std::vector<LogRecord>{
                      {3, "norlak_runtime_log", "nrkSumOfAbsoluteDiffs8x8u8_TAMSA"},
                      {3, "norlak_lib_log",
                       assertion("nrkSumOfAbsoluteDiffs8x8u8", "patch && src && dst && width && height")}}));
        // The first version follows the second's selection.
        Tracing quiet(false);
        nrkSumOfAbsoluteDiffs8x8u8(P(0), P(1), 64, 8, 0, P<uint16_t>(2));
        EXPECT_EQ(onlySlot(), NRK_IMPL_Gpu);
    }
}

// With zero strides the defaults are 8, 64 and 128 bytes, and the GPU accepts them. The second
// call moves the result array by 8 bytes, which is enough to send it to Tamsa. The records are not
// cleared in between, so they are read by index.
TEST(EntryDotStatsRules, SumOfAbsoluteDiffsV2GpuStrideConditions)
{
    FakeMember fake(nrkFuncTable.nrkSumOfAbsoluteDiffs8x8u8_v2_);
    SelectKind select(NRK_API_SumOfAbsoluteDiffs8x8u8_v2, NRK_IMPL_Gpu);
    nrkSumOfAbsoluteDiffs8x8u8_v2(P(0), 0, P(1), 64, 8, 0, P<uint16_t>(2), 0);
    nrkSumOfAbsoluteDiffs8x8u8_v2(P(0), 0, P(1), 64, 8, 0, Off<uint16_t>(2, 8), 0);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Gpu);
    EXPECT_EQ(recordedCalls()[1].slot, T1);
}

// A call leaves the DSP when both of its inputs are small. One input above the limit is enough to
// keep it there. The blocks repeat this for entries that compute their sizes differently.
TEST(EntryDotStatsRules, BothSizesMustBeSmallToLeaveTheDsp)
{
    HwChecks hw(1);
    {
        FakeMember fake(nrkFuncTable.nrkMatrixMultiplys8s32_);
        SelectKind select(NRK_API_MatrixMultiplys8s32, NRK_IMPL_Zdsp);
        struct Case {
            uint32_t w1, h1, w2;
            int slot;
        };
        // The second matrix has as many rows as the first has columns. The areas are 30000 and
        // 10000 in the first case, 20000 and 10000 in the second, 20000 and 30000 in the third.
        // Only the second case has both at or below 25344, and it goes to Tamsa.
        for (const Case& c : {Case{100, 300, 100, NRK_IMPL_Zdsp}, Case{100, 200, 100, T1},
                              Case{100, 200, 300, NRK_IMPL_Zdsp}}) {
            recordedCalls().clear();
            nrkMatrixMultiplys8s32(P<int8_t>(0), c.w1, c.h1, 0, P<int8_t>(1), c.w2, 0, P<int32_t>(2), 0);
            EXPECT_EQ(onlySlot(), c.slot) << c.w1 << "x" << c.h1 << " by " << c.w2;
        }
    }
    {
        // Each area is a 32-bit product; only the factor 4 is applied in 64
        // bits, so 2^30 elements of 4 bytes are not mistaken for 0 bytes.
        FakeMember fake(nrkFuncTable.nrkMatrixMultiplyf32_);
        SelectKind select(NRK_API_MatrixMultiplyf32, NRK_IMPL_Zdsp);
        // Each matrix has 4 x 0x10000000 = 2^30 elements. Times 4 this is 2^32 bytes, which would
        // become 0 in 32 bits and look like the smallest possible input.
        nrkMatrixMultiplyf32(P<float>(0), 4, 0x10000000, 0, P<float>(1), 0x10000000, 0, P<float>(2), 0);
        EXPECT_EQ(onlySlot(), NRK_IMPL_Zdsp);
        recordedCalls().clear();
        nrkMatrixMultiplyf32(P<float>(0), 4, 1584, 0, P<float>(1), 1584, 0, P<float>(2), 0); // 25344 bytes each
        EXPECT_EQ(onlySlot(), T1);
    }
    {
        FakeMember fake(nrkFuncTable.nrkVecNormalize36s8f32_);
        SelectKind select(NRK_API_VecNormalize36s8f32, NRK_IMPL_Zdsp);
        // numVecs x 36 is 2^30 in 32 bits; x 4 in 64 bits stays large.
        nrkVecNormalize36s8f32(P<int8_t>(0), 0, P<float>(1), 0x10000000, 1.0f, P<float>(2), nullptr);
        EXPECT_EQ(onlySlot(), NRK_IMPL_Zdsp);
        recordedCalls().clear();
        // The 176 vectors of 36 elements make 6336 source bytes and 6336 x 4 = 25344 bytes of
        // floats. Both are within the limit, with the larger exactly on it.
        nrkVecNormalize36s8f32(P<int8_t>(0), 36, P<float>(1), 176, 1.0f, P<float>(2), nullptr); // 6336, 25344
        EXPECT_EQ(onlySlot(), T1);
    }
    {
        FakeMember fake(nrkFuncTable.nrkClusterEuclideanf32_);
        SelectKind select(NRK_API_ClusterEuclideanf32, NRK_IMPL_Zdsp);
        struct Case {
            int32_t numPoints, pointStride;
            int slot;
        };
        // A negative product counts as a large one.
        for (const Case& c : {Case{10, 16, T1}, Case{-1, 16, NRK_IMPL_Zdsp}, Case{2000, 16, NRK_IMPL_Zdsp}}) {
            recordedCalls().clear();
            nrkClusterEuclideanf32(P<float>(0), c.numPoints, 4, c.pointStride, P<size_t>(1), 4, 2, P<float>(2), 16,
                                   P<float>(3), P<size_t>(4), P<size_t>(5), P<float>(6));
            EXPECT_EQ(onlySlot(), c.slot) << c.numPoints;
        }
    }
    {
        FakeMember fake(nrkFuncTable.nrkFindForegroundIntegrateImageYCbCr420u32_);
        SelectKind select(NRK_API_FindForegroundIntegrateImageYCbCr420u32, NRK_IMPL_Zdsp);
        const uint32_t* y = P<uint32_t>(0);
        nrkFindForegroundIntegrateImageYCbCr420u32(y, P<uint32_t>(1), P<uint32_t>(2), P<uint32_t>(3), P<uint32_t>(4),
                                                   P<uint32_t>(5), 100, 100, 0, 0, 0, P(6), 25, 25, 0, 1.0f);
        // The first call has a 100 x 100 frame and goes to Tamsa, this one has 640 x 480 and
        // stays. The strides are 0 in both, so they differ in nothing but frame and mask size.
        nrkFindForegroundIntegrateImageYCbCr420u32(y, P<uint32_t>(1), P<uint32_t>(2), P<uint32_t>(3), P<uint32_t>(4),
                                                   P<uint32_t>(5), 640, 480, 0, 0, 0, P(6), 40, 30, 0, 1.0f);
        ASSERT_EQ(recordedCalls().size(), 2u);
        EXPECT_EQ(recordedCalls()[0].slot, T1);
        EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Zdsp);
    }
}

// Leaving the DSP depends on the source width and the rectangle width. An even width of 640 goes
// to Tamsa, while 641 stays with a rectangle 100 or 24 pixels wide and leaves with 23. The height
// is 480 throughout.
TEST(EntryDotStatsRules, IntensityHistogramKeepsTheDspOnlyForOddRowLengths)
{
    FakeMember fake(nrkFuncTable.nrkImageIntensityHistogram_);
    SelectKind select(NRK_API_ImageIntensityHistogram, NRK_IMPL_Zdsp);
    HwChecks hw(1);
    struct Case {
        uint32_t srcWidth, recWidth;
        int slot;
    };
    for (const Case& c : {Case{640, 100, T1}, Case{641, 100, NRK_IMPL_Zdsp}, Case{641, 23, T1}, Case{641, 24, NRK_IMPL_Zdsp}}) {
        recordedCalls().clear();
        nrkImageIntensityHistogram(P(0), c.srcWidth, 0, 0, c.recWidth, 480, P<int32_t>(1));
        EXPECT_EQ(onlySlot(), c.slot) << c.srcWidth << " " << c.recWidth;
    }
}

// Both versions share one member and one selection, so both are held to the same limit: 4104 x
// 4104 = 16842816 pixels stay on the GPU, and one more row, 16846920 pixels, goes to Tamsa.
TEST(EntryDotStatsRules, IntegralImageGpuPixelLimit)
{
    FakeMember fake(nrkFuncTable.nrkIntegrateImageu8_v2_);
    SelectKind select(NRK_API_IntegrateImageu8_v2, NRK_IMPL_Gpu);
    struct Case {
        uint32_t w, h;
        int slot;
    };
    for (const Case& c : {Case{4104, 4104, NRK_IMPL_Gpu}, Case{4104, 4105, T1}}) {
        recordedCalls().clear();
        nrkIntegrateImageu8(P(0), c.w, c.h, P<uint32_t>(1));
        EXPECT_EQ(onlySlot(), c.slot) << "first version " << c.w << "x" << c.h;
        recordedCalls().clear();
        // The packed row would be 4105 x 4 = 16420 bytes, which is not a multiple of 8. Passing
        // 16424 keeps the stride from being a reason to leave the GPU, so the pixel count decides.
        nrkIntegrateImageu8_v2(P(0), c.w, c.h, 0, P<uint32_t>(1), 16424); // (4104 + 1) x 4, rounded up to 8
        EXPECT_EQ(onlySlot(), c.slot) << "second version " << c.w << "x" << c.h;
    }
}

TEST(EntryDotStatsRules, AreaThresholdsAndTheSwitch)
{
    // Moments and the 18x18 second version keep a QCIF image on the DSP; the
    // 18x18 rule applies even with the switch off, the 12x12 one does not.
    FakeMember moments(nrkFuncTable.nrkImageMomentsu8_);
    FakeMember p12(nrkFuncTable.nrkIntegratePatch12x12u8_v2_);
    FakeMember p18(nrkFuncTable.nrkIntegratePatch18x18u8_v2_);
    FakeMember avg(nrkFuncTable.nrkAverageu8_);
    SelectKind s1(NRK_API_ImageMomentsu8, NRK_IMPL_Zdsp);
    SelectKind s2(NRK_API_IntegratePatch12x12u8_v2, NRK_IMPL_Zdsp);
    SelectKind s3(NRK_API_IntegratePatch18x18u8_v2, NRK_IMPL_Zdsp);
    SelectKind s4(NRK_API_Averageu8, NRK_IMPL_Zdsp);
    const int Z = NRK_IMPL_Zdsp;
    struct Case {
        const char* what;
        uint32_t hw;
        void (*call)();
        int slot;
    };
    // The limit of 25344 falls on different sides: moments and the 18x18 patch stay on the DSP at
    // exactly that area, the 12x12 patch leaves it. The 175-pixel case passes a stride of 176 so
    // that its area of 25200 is the cause and not a stride off the multiples of 4. The averages
    // have 800000 pixels or more, so their width decides, not their area.
    const std::vector<Case> cases = {
        {"moments 176x144", 1, [] { nrkImageMomentsu8(P(0), 176, 144, 0, mom(), 0); }, Z},
        {"moments 175x144", 1, [] { nrkImageMomentsu8(P(0), 175, 144, 176, mom(), 0); }, T1},
        {"moments stride not at 4", 1, [] { nrkImageMomentsu8(P(0), 176, 200, 178, mom(), 0); }, T1},
        {"12x12 25344 on", 1, [] { nrkIntegratePatch12x12u8_v2(P(0), 176, 144, 0, 0, 0, P<uint32_t>(1), P<uint32_t>(2)); }, T1},
        {"12x12 25344 off", 0, [] { nrkIntegratePatch12x12u8_v2(P(0), 176, 144, 0, 0, 0, P<uint32_t>(1), P<uint32_t>(2)); }, Z},
        {"18x18 25343 off", 0, [] { nrkIntegratePatch18x18u8_v2(P(0), 25343, 1, 0, 0, 0, P<uint32_t>(1), P<uint32_t>(2)); }, T1},
        {"18x18 25344 off", 0, [] { nrkIntegratePatch18x18u8_v2(P(0), 176, 144, 0, 0, 0, P<uint32_t>(1), P<uint32_t>(2)); }, Z},
        {"average width 8", 1, [] { nrkAverageu8(P(0), 8, 100000, 0, P<float>(1)); }, T1},
        {"average width 16", 1, [] { nrkAverageu8(P(0), 16, 100000, 0, P<float>(1)); }, Z},
        {"average width 8, switch off", 0, [] { nrkAverageu8(P(0), 8, 100000, 0, P<float>(1)); }, Z},
    };
    for (const Case& c : cases) {
        // Set afresh for every case because the 12x12, 18x18 and average rows need different
        // switch values.
        HwChecks hw(c.hw);
        recordedCalls().clear();
        c.call();
        EXPECT_EQ(onlySlot(), c.slot) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Checks that used to admit buffers that are too short
// ---------------------------------------------------------------------------

TEST(EntryDotStatsMended, SizesAreComparedWithoutWrapping)
{
    // Placed outside the blocks so that it gathers the messages of the whole test, which are
    // counted at the end.
    LogCapture log;
    {
        // Any area is summed (modulo 2^32): 65536 x 65536, whose area wraps
        // to 0 in 32 bits, reaches the member with its sizes intact.
        FakeMember fake(nrkFuncTable.nrkBlockDotProductu8_);
        fakeResult() = 7;
        EXPECT_EQ(nrkBlockDotProductu8(P(0), 65536, 65536, 0, P(1), 0), 7u);
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].args.at(1).bits, 65536u);
        EXPECT_EQ(recordedCalls()[0].args.at(2).bits, 65536u);
        // Leaves no record of the accepted call, as the next block ends by requiring an empty
        // list.
        recordedCalls().clear();
    }
    {
        // 0x40000000 x 4 wraps to 0: the default stride 0 must not pass.
        FakeMember fake(nrkFuncTable.nrkBlockDotProductf32_);
        EXPECT_EQ(nrkBlockDotProductf32(P<float>(0), 0x40000000, 1, 0, P<float>(1), 0), 0.0f);
        FakeMember minmax(nrkFuncTable.nrkMinMaxLocu32_);
        // 0x40000001 x 4 is 2^32 + 4, which becomes 4 in 32 bits. The stride of 4 would then seem
        // just long enough, so this refusal shows that the comparison is made on the full value.
        EXPECT_EQ(nrkMinMaxLocu32(P<uint32_t>(0), 0x40000001, 1, 4, P<uint32_t>(1), P<uint32_t>(2), P<uint32_t>(3),
                                  P<uint32_t>(4), P<uint32_t>(5), P<uint32_t>(6)),
                  NORLAK_EBADPARAM);
        FakeMember patch(nrkFuncTable.nrkIntegratePatchu8_v3_);
        // The patch width is the largest 32-bit value, so width + 1 already wraps to 0 before the
        // factor 4. Default strides computed that way would be 0 and would satisfy an equally
        // wrapped minimum.
        EXPECT_EQ(nrkIntegratePatchu8_v3(P(0), 16, 16, 0, 0, 0, 0xFFFFFFFF, 1, P<uint32_t>(1), 0, P<uint32_t>(2), 0),
                  NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        // (srcWidth + 1) x 4 wraps to 0 for the widest rows.
        FakeMember fake(nrkFuncTable.nrkIntegrateImageu8_v2_);
        // The true minimum for the destination is 2^32 x 4 bytes. Any stride would meet a minimum
        // that had wrapped to 0, and the 16 given here would have passed.
        nrkIntegrateImageu8_v2(P(0), 0xFFFFFFFF, 1, 0, P<uint32_t>(1), 16);
        EXPECT_TRUE(recordedCalls().empty());
        FakeMember sad(nrkFuncTable.nrkSumOfAbsoluteDiffs8x8u8_v2_);
        // 0x80000001 x 2 is 2^32 + 2, or 2 in 32 bits, which is exactly the destination stride
        // passed. The patch stride of 8 and the defaulted source stride are valid, so the
        // destination is what fails.
        nrkSumOfAbsoluteDiffs8x8u8_v2(P(0), 8, P(1), 0x80000001, 1, 0, P<uint16_t>(2), 2);
        EXPECT_TRUE(recordedCalls().empty());
    }
    // Two records for the two void entries refused in the last block. The value-returning entries
    // refused before them add none.
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
}

TEST(EntryDotStatsMended, BorderedYCbCrIntegralsNeedOneMoreSumPerRow)
{
    FakeMember fake(nrkFuncTable.nrkIntegrateImageYCbCr420PseudoPlanaru8_);
    LogCapture log;
    struct Case {
        uint32_t yStride, cbStride, crStride;
        bool called;
    };
    // A frame 640 pixels wide needs 641 x 4 = 2564 bytes for luma and 321 x 4 = 1284 for each
    // chroma plane. Every refused case is one sum short in a single plane, so the three conditions
    // are tested one at a time.
    for (const Case& c : {Case{2560, 1284, 1284, false}, Case{2564, 1280, 1284, false}, Case{2564, 1284, 1280, false},
                          Case{2564, 1284, 1284, true}}) {
        recordedCalls().clear();
        nrkIntegrateImageYCbCr420PseudoPlanaru8(P(0), P(1), 640, 480, 0, 0, P<uint32_t>(2), P<uint32_t>(3),
                                                P<uint32_t>(4), c.yStride, c.cbStride, c.crStride);
        EXPECT_EQ(recordedCalls().size(), c.called ? 1u : 0u) << c.yStride << " " << c.cbStride << " " << c.crStride;
    }
    // Odd width: 7/2 + 1 = 4 chroma sums.
    recordedCalls().clear();
    nrkIntegrateImageYCbCr420PseudoPlanaru8(P(0), P(1), 7, 2, 0, 0, P<uint32_t>(2), P<uint32_t>(3), P<uint32_t>(4), 32,
                                            15, 16);
    nrkIntegrateImageYCbCr420PseudoPlanaru8(P(0), P(1), 7, 2, 0, 0, P<uint32_t>(2), P<uint32_t>(3), P<uint32_t>(4), 32,
                                            16, 16);
    // Just the second call counts. Luma needs (7 + 1) x 4 = 32 bytes and chroma 4 x 4 = 16, so the
    // call with 15 was refused.
    EXPECT_EQ(recordedCalls().size(), 1u);
}

TEST(EntryDotStatsMended, ForegroundMaskNoLargerThanTheFrame)
{
    FakeMember fake(nrkFuncTable.nrkFindForegroundIntegrateImageYCbCr420u32_);
    LogCapture log;
    struct Case {
        uint32_t yStride, cStride, outW, outH;
        bool called;
    };
    // For a 16 x 16 frame the bordered rows are 17 x 4 = 68 bytes for luma and 9 x 4 = 36 for
    // chroma. A mask as large as the frame is the upper limit and still accepted.
    for (const Case& c : {
             Case{0, 0, 17, 4, false},   // cells of width 0
             Case{0, 0, 4, 17, false},   // cells of height 0
             Case{0, 0, 16, 16, true},   // cells of one pixel
             Case{64, 36, 4, 4, false},  // 16 sums, the bordered row has 17
             Case{68, 32, 4, 4, false},  // 8 chroma sums, the bordered row has 9
             Case{68, 36, 4, 4, true},
         }) {
        recordedCalls().clear();
        // One chroma stride is passed for both planes, so a case with a short value fails in Cb
        // and Cr together.
        nrkFindForegroundIntegrateImageYCbCr420u32(P<uint32_t>(0), P<uint32_t>(1), P<uint32_t>(2), P<uint32_t>(3),
                                                   P<uint32_t>(4), P<uint32_t>(5), 16, 16, c.yStride, c.cStride,
                                                   c.cStride, P(6), c.outW, c.outH, 0, 1.0f);
        EXPECT_EQ(recordedCalls().size(), c.called ? 1u : 0u)
            << c.yStride << " " << c.cStride << " " << c.outW << "x" << c.outH;
    }
}

TEST(EntryDotStatsEdges, RowEdgeCases)
{
    {
        FakeMember fake(nrkFuncTable.nrkMatrixMultiplys8s32_);
        LogCapture log;
        nrkMatrixMultiplys8s32(P<int8_t>(0), 131072, 1, 0, P<int8_t>(1), 1, 0, P<int32_t>(2), 0);
        EXPECT_EQ(recordedCalls().size(), 1u);
        // 131072 is the largest first width accepted. One more is refused, so the call count stays
        // at 1 and the log has one message. The strides default to the row size, which leaves the
        // width as the cause.
        nrkMatrixMultiplys8s32(P<int8_t>(0), 131073, 1, 0, P<int8_t>(1), 1, 0, P<int32_t>(2), 0);
        EXPECT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkImageSpatialHistogramu8_v2_);
        // Any ordered comparison with NaN is false, so a test that merely looked for values below
        // 0 would let it through.
        EXPECT_EQ(nrkImageSpatialHistogramu8_v2(P(0), 8, 8, 0, 59, 1, 1, P<float>(1), std::nanf("")),
                  NORLAK_EBADPARAM);
        // Negative zero compares equal to 0 and is accepted despite its sign bit. No result is set
        // in this block, so the expected NORLAK_SUCCESS relies on the fake's default.
        EXPECT_EQ(nrkImageSpatialHistogramu8_v2(P(0), 8, 8, 0, 59, 1, 1, P<float>(1), -0.0f), NORLAK_SUCCESS);
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkClusterEuclideanf32_);
        // Each tuple spoils one value and keeps the other two valid: dimension 0, index count 0,
        // and a negative cluster count.
        for (auto [dim, numIndices, numClusters] : {std::tuple{0, 4, 2}, std::tuple{4, 0, 2}, std::tuple{4, 4, -1}})
            EXPECT_EQ(nrkClusterEuclideanf32(P<float>(0), 10, dim, 16, P<size_t>(1), numIndices, numClusters,
                                             P<float>(2), 16, P<float>(3), P<size_t>(4), P<size_t>(5), P<float>(6)),
                      -1);
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        // Centre rows closer than a centre (or before one another) are
        // refused beyond one cluster, in 64 bits (dim x 4 past 2^31 too);
        // one cluster takes any stride.
        FakeMember f32(nrkFuncTable.nrkClusterEuclideanf32_);
        FakeMember normed(nrkFuncTable.nrkClusterEuclideanNormedf32_);
        FakeMember normed36(nrkFuncTable.nrkClusterEuclideanNormed36f32_);
        FakeMember u8(nrkFuncTable.nrkClusterEuclideanu8_);
        struct Case {
            int32_t dim, numClusters, stride;
            bool accepted;
        };
        // Dimension 4 makes a centre 16 bytes long, so 15 fails and 16 passes. Stride 0 is not
        // replaced by a default here and is refused for three clusters. 0x20000000 x 4 is 2^31,
        // one more than INT32_MAX, so even the largest stride is too short. With one cluster there
        // is no second row, and strides of 0 and -4 are accepted.
        const Case cases[] = {{4, 2, 15, false}, {4, 2, 16, true},        {4, 3, 0, false},
                              {4, 2, -16, false}, {0x20000000, 2, INT32_MAX, false}, {4, 1, 0, true},
                              {4, 1, -4, true}};
        for (const Case& c : cases) {
            recordedCalls().clear();
            // An accepted call returns the fake's 0 and a refused one -1, so the return value
            // alone tells them apart. The call count below confirms it.
            const int32_t want = c.accepted ? 0 : -1;
            fakeResult() = 0;
            EXPECT_EQ(nrkClusterEuclideanf32(P<float>(0), 10, c.dim, 16, P<size_t>(1), 4, c.numClusters, P<float>(2),
                                             c.stride, P<float>(3), P<size_t>(4), P<size_t>(5), P<float>(6)),
                      want)
                << c.dim << " " << c.numClusters << " " << c.stride;
            EXPECT_EQ(nrkClusterEuclideanNormedf32(P<float>(0), 10, c.dim, 16, P<size_t>(1), 4, c.numClusters,
                                                   P<float>(2), c.stride, P<float>(3), P<size_t>(4), P<size_t>(5),
                                                   P<float>(6)),
                      want)
                << c.dim << " " << c.numClusters << " " << c.stride;
            // The points are bytes, yet the minimum centre stride is the same as for the float
            // entries, because the centres are floats here too.
            EXPECT_EQ(nrkClusterEuclideanu8(P<uint8_t>(0), 10, c.dim, 16, 10, c.numClusters, P<float>(2), c.stride,
                                            P<float>(3), P<uint32_t>(4), P<uint32_t>(5), P<float>(6)),
                      want)
                << c.dim << " " << c.numClusters << " " << c.stride;
            // One call from each of the three entries, or none when the case is refused.
            EXPECT_EQ(recordedCalls().size(), c.accepted ? 3u : 0u);
        }
        // This entry has no dimension argument: its centre is always 36 x 4 = 144 bytes, so 143 is
        // refused for two clusters and a stride of 4 passes for one. The accepted result of 0 is
        // still the one set in the loop above.
        for (const auto& [numClusters, stride, accepted] :
             {std::tuple{2, 143, false}, std::tuple{2, 144, true}, std::tuple{1, 4, true}}) {
            recordedCalls().clear();
            EXPECT_EQ(nrkClusterEuclideanNormed36f32(P<float>(0), 10, 144, P<size_t>(1), 4, numClusters, P<float>(2),
                                                     stride, P<float>(3), P<size_t>(4), P<size_t>(5), P<float>(6)),
                      accepted ? 0 : -1)
                << stride;
            EXPECT_EQ(recordedCalls().size(), accepted ? 1u : 0u);
        }
    }
}
