// Entry points of smoothing, correlation, morphology and the frequency
// transforms: pre-checks, stride defaults, rules, checks and the frame,
// against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Four distinct 64-byte aligned buffers whose addresses serve as image, kernel and scratch
// arguments. The alignment lets a test build a known misalignment by adding an offset: g_bufA + 8
// is a multiple of 8 but not of 16. The tests announce images far larger than 256 bytes on these
// buffers, 4096x4096 for one, so an accepted call has to land in a recording fake and not in a
// member that touches pixels.
alignas(64) uint8_t g_bufA[256];
alignas(64) uint8_t g_bufB[256];
alignas(64) uint8_t g_bufC[256];
alignas(64) uint8_t g_bufD[256];

// Gives a buffer another element type without changing its address, so the typed pointers below
// still match the integer addresses a, b, c and d in the expected argument lists.
template <class T>
T* as(uint8_t* p)
{
    return reinterpret_cast<T*>(p);
}

// Typed views of the four buffers. Views of one buffer alias each other, so a test that needs two
// different images has to take them from different buffers. Passing Af as both source and
// destination is how the in-place box filter calls are made.
uint8_t* const A8 = g_bufA;
uint8_t* const B8 = g_bufB;
int8_t* const K8 = as<int8_t>(g_bufC);
int8_t* const L8 = as<int8_t>(g_bufD);
// Signed view of the destination buffer for nrkNormalizeLocalBoxu8, which reads unsigned bytes and
// takes a signed destination.
int8_t* const Bs8 = as<int8_t>(g_bufB);
int16_t* const A16 = as<int16_t>(g_bufA);
int16_t* const B16 = as<int16_t>(g_bufB);
int16_t* const K16 = as<int16_t>(g_bufC);
int16_t* const T16 = as<int16_t>(g_bufD);
int32_t* const A32 = as<int32_t>(g_bufA);
int32_t* const B32 = as<int32_t>(g_bufB);
// Destination of nrkConvValids16. That entry has two input images, which take up g_bufA and
// g_bufB, so its output goes to the buffer that holds the kernel in the other tests.
int32_t* const C32 = as<int32_t>(g_bufC);
float32_t* const Af = as<float32_t>(g_bufA);
float32_t* const Bf = as<float32_t>(g_bufB);
float32_t* const Kf = as<float32_t>(g_bufC);

// The buffer addresses in the integer form in which the fakes record pointer arguments. Expected
// lists name them directly, as in {a, 16, 8, 16, b, 16}. Several tests have a loop variable called
// c that hides the address of g_bufC inside the loop, so take care when adding expected arguments
// there.
const uint64_t a = addr(g_bufA);
const uint64_t b = addr(g_bufB);
const uint64_t c = addr(g_bufC);
const uint64_t d = addr(g_bufD);

// Sets the hardware-constraint switch while alive.
class HwChecks {
  public:
    // Saves the global switch before overwriting it and puts the old value back on destruction.
    // Objects with nested lifetimes therefore unwind correctly, and a test that leaves early
    // through a failed ASSERT does not leak its setting into the next test.
    explicit HwChecks(uint32_t on) : saved_(HW_constraint_checks_enable) { HW_constraint_checks_enable = on; }
    ~HwChecks() { HW_constraint_checks_enable = saved_; }
    // Copying is ruled out because a copy would restore the saved value a second time, possibly
    // after another object had changed the switch.
    HwChecks(const HwChecks&) = delete;
    HwChecks& operator=(const HwChecks&) = delete;

  private:
    uint32_t saved_;
};

// Runs the body with recording fakes in every slot of one member.
using WithFake = std::function<void(const std::function<void()>&)>;
// Has to be a macro because the table member is picked by name. The lambda it yields captures
// nothing and creates the fake only when it is called, so a table of cases can be built without
// touching nrkFuncTable. The fake lives exactly as long as the body runs, and any expectation on
// recorded calls belongs inside that body.
#define FAKE(member) [](const std::function<void()>& body) { FakeMember fake(nrkFuncTable.member); body(); }

// Reduces a recorded call to the raw bits of its arguments, in order, so that one vector
// comparison checks count, order and values together. Float arguments are expected as 0 in the
// tables below even where 50.0f is passed, so these comparisons cover the position of a float
// argument but not its value.
std::vector<uint64_t> bitsOf(const CallRecord& call)
{
    std::vector<uint64_t> out;
    for (const Arg& arg : call.args) out.push_back(arg.bits);
    return out;
}

// The slot of the one call recorded since the last reset, -1 if none.
int calledSlot()
{
    // Also gives -1 when two or more calls were recorded, so an entry that calls a member twice
    // cannot pass for one that chose the expected slot. Tests that make several calls under one
    // fake must clear the list before each call they examine.
    if (recordedCalls().size() != 1) return -1;
    return recordedCalls()[0].slot;
}

// ---------------------------------------------------------------------------
// One void entry: calls its check must refuse, with the check text the
// message quotes, and a minimal accepted call with the arguments the member
// must receive. The entry's index is selected to TAMSA, so the call landing in
// slot 1 shows that the entry reads the index of the member it calls.
struct VoidCase {
    // Name of the entry as it appears in the assertion message. It differs from the index and
    // member names where an unversioned entry forwards to a later version: nrkFilterMedian3x3u8
    // goes through the index and the member of nrkFilterMedian3x3u8_v2.
    const char* entry;
    NRK_API_INDEX index;
    WithFake withFake;
    // Calls that reach the entry's check and fail it. They all share the one text below, so a call
    // that an earlier pre-check turns away with a different message does not belong here; a
    // Gaussian 3x3 width of 2 to 6 is such a case.
    std::vector<std::function<void()>> refused;
    const char* text;
    std::function<void()> valid;
    // Arguments as the member receives them, after the entry has filled in or converted strides.
    // For a packed 16-bit image 16 wide, a stride of 32 is expected although the caller gave none.
    std::vector<uint64_t> args;
};

// Runs one table row: select the kind, install the fake, make each refused call, then the accepted
// one. The call list and the log are cleared before each call, so a leftover from one call cannot
// satisfy or spoil the expectations of the next.
void runVoidCase(const VoidCase& vc)
{
    SCOPED_TRACE(vc.entry);
    // Holds the selection for the whole row. If the entry consulted a different index than the one
    // named in the row, the accepted call would not be steered to the TAMSA slot by this line, and
    // the slot check further down would notice.
    SelectKind select(vc.index, NRK_IMPL_Tamsa);
    vc.withFake([&] {
        LogCapture log;
        for (const auto& call : vc.refused) {
            log.clear();
            recordedCalls().clear();
            call();
            EXPECT_TRUE(recordedCalls().empty());
            // Comparing with a one-element list checks the exact wording and also that the refusal
            // was reported exactly once under this tag.
            EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(vc.entry, vc.text)});
        }
        log.clear();
        recordedCalls().clear();
        vc.valid();
        // An ASSERT here returns from the lambda only, which is enough to protect the indexing on
        // the following lines from an empty call list.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        EXPECT_EQ(bitsOf(recordedCalls()[0]), vc.args);
        // An accepted call has to be silent under every log tag. Tracing is not switched on here;
        // with it on, the entry would add a runtime log line.
        EXPECT_TRUE(log.records().empty());
    });
}

// The same for status entries: a refused call returns NORLAK_EBADPARAM
// silently; an accepted one returns the member's result.
struct StatusCase {
    const char* entry;
    NRK_API_INDEX index;
    WithFake withFake;
    // These return the status so that the runner can compare it. The position in the list is
    // printed on failure, because the calls themselves carry no name.
    std::vector<std::function<nrkStatus()>> refused;
    std::function<nrkStatus()> valid;
    std::vector<uint64_t> args;
};

// Counterpart of runVoidCase for entries that report through their return value. No message text
// is needed in the table, since a refusal shows as NORLAK_EBADPARAM together with an empty call
// list.
void runStatusCase(const StatusCase& sc)
{
    SCOPED_TRACE(sc.entry);
    SelectKind select(sc.index, NRK_IMPL_Tamsa);
    sc.withFake([&] {
        LogCapture log;
        for (size_t i = 0; i < sc.refused.size(); ++i) {
            recordedCalls().clear();
            EXPECT_EQ(sc.refused[i](), NORLAK_EBADPARAM) << "refused call #" << i;
            EXPECT_TRUE(recordedCalls().empty()) << "refused call #" << i;
        }
        // Checked once after the whole list of refused calls: the log has not been cleared since
        // the capture began, so a message from any one of them would still be there.
        EXPECT_TRUE(log.records().empty());
        recordedCalls().clear();
        // The fake is told to return a status that is neither success nor the refusal code. Seeing
        // it come back from the entry proves that the member's own result was forwarded and not
        // replaced by a constant.
        fakeResult() = NORLAK_ENORES;
        EXPECT_EQ(sc.valid(), NORLAK_ENORES);
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        EXPECT_EQ(bitsOf(recordedCalls()[0]), sc.args);
    });
}

// Widens a signed value to the 64 bits in which it is expected in a recorded call. The sign is
// extended, so -3 becomes 0xFFFFFFFFFFFFFFFD and not 0x00000000FFFFFFFD.
constexpr uint64_t kBits(int64_t v) { return static_cast<uint64_t>(v); }

} // namespace

// ---------------------------------------------------------------------------
// Every void entry of the family: refused calls and one accepted call.

TEST(EntryFilterVoid, SmoothingEntriesRefuseAndForward)
{
    // The unversioned entries take no strides and must hand on the packed row length in bytes: 16
    // for 16 bytes, 32 for 16 shorts, 64 for 16 ints. The _v2 entries replace a stride of 0 by the
    // same length and keep a larger one, as with 20 for the 11x11 Gaussian. One byte less than the
    // row, such as 15 or 31, is refused. The 3x3, 5x5 and 11x11 u8 box filters have no default, so
    // their stride of 0 is refused.
    const std::vector<VoidCase> cases = {
        {"nrkFilterMedian3x3u8", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         {[] { nrkFilterMedian3x3u8(nullptr, 16, 8, B8); }, [] { nrkFilterMedian3x3u8(A8, 16, 0, B8); }},
         "src && dst && width && height",
         [] { nrkFilterMedian3x3u8(A8, 16, 8, B8); }, {a, 16, 8, 16, b, 16}},
        {"nrkFilterMedian3x3u8_v2", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         {[] { nrkFilterMedian3x3u8_v2(A8, 16, 8, 15, B8, 0); }, [] { nrkFilterMedian3x3u8_v2(A8, 16, 8, 0, B8, 15); }},
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkFilterMedian3x3u8_v2(A8, 16, 8, 0, B8, 0); }, {a, 16, 8, 16, b, 16}},
        {"nrkFilterGaussian3x3u8", NRK_API_FilterGaussian3x3u8_v2, FAKE(nrkFilterGaussian3x3u8_v2_),
         {[] { nrkFilterGaussian3x3u8(A8, 0, 8, B8, 1); }, [] { nrkFilterGaussian3x3u8(A8, 16, 8, nullptr, 1); }},
         "src && dst && width && height",
         [] { nrkFilterGaussian3x3u8(A8, 16, 8, B8, 1); }, {a, 16, 8, 16, b, 16, 1}},
        {"nrkFilterGaussian3x3u8_v2", NRK_API_FilterGaussian3x3u8_v2, FAKE(nrkFilterGaussian3x3u8_v2_),
         {[] { nrkFilterGaussian3x3u8_v2(A8, 1, 8, 0, B8, 0, 1); },
          [] { nrkFilterGaussian3x3u8_v2(A8, 16, 1, 0, B8, 0, 1); },
          [] { nrkFilterGaussian3x3u8_v2(A8, 16, 8, 0, B8, 15, 1); }},
         "src && dst && (srcWidth > 1) && (srcHeight > 1) && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkFilterGaussian3x3u8_v2(A8, 16, 8, 0, B8, 0, 0); }, {a, 16, 8, 16, b, 16, 0}},
        {"nrkFilterGaussian5x5u8", NRK_API_FilterGaussian5x5u8_v2, FAKE(nrkFilterGaussian5x5u8_v2_),
         {[] { nrkFilterGaussian5x5u8(A8, 4, 8, B8, 1); }, [] { nrkFilterGaussian5x5u8(A8, 16, 4, B8, 1); }},
         "src && dst && width && height && height > 4 && width > 4",
         [] { nrkFilterGaussian5x5u8(A8, 16, 8, B8, 1); }, {a, 16, 8, 16, b, 16, 1}},
        {"nrkFilterGaussian5x5u8_v2", NRK_API_FilterGaussian5x5u8_v2, FAKE(nrkFilterGaussian5x5u8_v2_),
         {[] { nrkFilterGaussian5x5u8_v2(A8, 16, 4, 0, B8, 0, 1); },
          [] { nrkFilterGaussian5x5u8_v2(A8, 16, 8, 15, B8, 0, 1); }},
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && srcHeight > 4 && "
         "srcWidth > 4",
         [] { nrkFilterGaussian5x5u8_v2(A8, 16, 8, 0, B8, 0, 1); }, {a, 16, 8, 16, b, 16, 1}},
        {"nrkFilterGaussian11x11u8", NRK_API_FilterGaussian11x11u8_v2, FAKE(nrkFilterGaussian11x11u8_v2_),
         {[] { nrkFilterGaussian11x11u8(A8, 16, 10, B8, 1); }},
         "src && dst && width && height && height > 10 && width > 10",
         [] { nrkFilterGaussian11x11u8(A8, 16, 11, B8, 1); }, {a, 16, 11, 16, b, 16, 1}},
        {"nrkFilterGaussian11x11u8_v2", NRK_API_FilterGaussian11x11u8_v2, FAKE(nrkFilterGaussian11x11u8_v2_),
         {[] { nrkFilterGaussian11x11u8_v2(A8, 10, 16, 0, B8, 0, 1); },
          [] { nrkFilterGaussian11x11u8_v2(A8, 16, 16, 0, B8, 15, 1); }},
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && srcHeight > 10 "
         "&& srcWidth > 10",
         [] { nrkFilterGaussian11x11u8_v2(A8, 16, 11, 0, B8, 20, 1); }, {a, 16, 11, 16, b, 20, 1}},
        {"nrkFilterGaussian5x5s16", NRK_API_FilterGaussian5x5s16_v2, FAKE(nrkFilterGaussian5x5s16_v2_),
         {[] { nrkFilterGaussian5x5s16(A16, 16, 1, B16, 1); }},
         "src && dst && width && height && height > 1",
         [] { nrkFilterGaussian5x5s16(A16, 1, 2, B16, 1); }, {a, 1, 2, 2, b, 2, 1}},
        {"nrkFilterGaussian5x5s16_v2", NRK_API_FilterGaussian5x5s16_v2, FAKE(nrkFilterGaussian5x5s16_v2_),
         {[] { nrkFilterGaussian5x5s16_v2(A16, 16, 8, 31, B16, 0, 1); },
          [] { nrkFilterGaussian5x5s16_v2(A16, 16, 8, 0, B16, 31, 1); }},
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*sizeof(int16_t)) && (dstStride >= "
         "srcWidth*sizeof(int16_t)) && srcHeight > 1",
         [] { nrkFilterGaussian5x5s16_v2(A16, 16, 8, 0, B16, 0, 1); }, {a, 16, 8, 32, b, 32, 1}},
        {"nrkFilterGaussian5x5s32", NRK_API_FilterGaussian5x5s32_v2, FAKE(nrkFilterGaussian5x5s32_v2_),
         {[] { nrkFilterGaussian5x5s32(A32, 4, 8, B32, 1); }},
         "src && dst && width && height && width > 4 && height > 4",
         [] { nrkFilterGaussian5x5s32(A32, 16, 8, B32, 1); }, {a, 16, 8, 64, b, 64, 1}},
        {"nrkFilterGaussian5x5s32_v2", NRK_API_FilterGaussian5x5s32_v2, FAKE(nrkFilterGaussian5x5s32_v2_),
         {[] { nrkFilterGaussian5x5s32_v2(A32, 16, 8, 63, B32, 0, 1); }},
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth*sizeof(int32_t)) && (dstStride >= "
         "srcWidth*sizeof(int32_t)) && srcWidth > 4 && srcHeight > 4",
         [] { nrkFilterGaussian5x5s32_v2(A32, 16, 8, 0, B32, 0, 1); }, {a, 16, 8, 64, b, 64, 1}},
        {"nrkBoxFilter3x3u8", NRK_API_BoxFilter3x3u8, FAKE(nrkBoxFilter3x3u8_),
         {[] { nrkBoxFilter3x3u8(A8, 16, 8, 0, B8, 16); }, [] { nrkBoxFilter3x3u8(A8, 16, 8, 16, B8, 15); }},
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth ) && ( dstStride "
         ">=srcWidth ) && srcWidth > 2 && srcHeight > 2",
         [] { nrkBoxFilter3x3u8(A8, 3, 3, 3, B8, 3); }, {a, 3, 3, 3, b, 3}},
        {"nrkBoxFilter5x5u8", NRK_API_BoxFilter5x5u8, FAKE(nrkBoxFilter5x5u8_),
         {[] { nrkBoxFilter5x5u8(A8, 4, 8, 16, B8, 16); }, [] { nrkBoxFilter5x5u8(A8, 16, 8, 16, B8, 15); }},
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && (srcStride >=srcWidth) && (dstStride "
         ">=srcWidth) && srcWidth > 4 && srcHeight > 4",
         [] { nrkBoxFilter5x5u8(A8, 16, 8, 16, B8, 16); }, {a, 16, 8, 16, b, 16}},
        {"nrkBoxFilter11x11u8", NRK_API_BoxFilter11x11u8, FAKE(nrkBoxFilter11x11u8_),
         {[] { nrkBoxFilter11x11u8(A8, 16, 10, 16, B8, 16); }, [] { nrkBoxFilter11x11u8(A8, 16, 16, 16, B8, 15); }},
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth) && ( dstStride "
         ">=srcWidth) && srcWidth > 10 && srcHeight > 10",
         [] { nrkBoxFilter11x11u8(A8, 16, 16, 16, B8, 16); }, {a, 16, 16, 16, b, 16}},
        {"nrkBoxFilterNxNf32", NRK_API_BoxFilterNxNf32, FAKE(nrkBoxFilterNxNf32_),
         {[] { nrkBoxFilterNxNf32(Af, 16, 8, 0, 1, Bf, 0); }, [] { nrkBoxFilterNxNf32(Af, 16, 8, 0, 3, Af, 80); }},
         "src && dst && srcWidth && srcHeight && (N > 1) && ((src == dst && srcStride == dstStride) || (src != dst)) "
         "&& (srcStride >=srcWidth*4) && (dstStride >=srcWidth*4) && srcWidth > 4 && srcHeight > 4",
         [] { nrkBoxFilterNxNf32(Af, 16, 8, 0, 3, Bf, 0); }, {a, 16, 8, 64, 3, b, 64}},
        {"nrkBilateralFilter5x5u8", NRK_API_BilateralFilter5x5u8, FAKE(nrkBilateralFilter5x5u8_),
         {[] { nrkBilateralFilter5x5u8(A8, 4, 8, 0, B8, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 4 && "
         "srcHeight > 4",
         [] { nrkBilateralFilter5x5u8(A8, 16, 8, 0, B8, 0); }, {a, 16, 8, 16, b, 16}},
        {"nrkBilateralFilter7x7u8", NRK_API_BilateralFilter7x7u8, FAKE(nrkBilateralFilter7x7u8_),
         {[] { nrkBilateralFilter7x7u8(A8, 16, 6, 0, B8, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 6 && "
         "srcHeight > 6",
         [] { nrkBilateralFilter7x7u8(A8, 16, 8, 0, B8, 0); }, {a, 16, 8, 16, b, 16}},
        {"nrkBilateralFilter9x9u8", NRK_API_BilateralFilter9x9u8, FAKE(nrkBilateralFilter9x9u8_),
         {[] { nrkBilateralFilter9x9u8(A8, 16, 8, 0, B8, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride >=srcWidth) && (dstStride >=srcWidth) && srcWidth > 8 && "
         "srcHeight > 8",
         [] { nrkBilateralFilter9x9u8(A8, 16, 9, 0, B8, 0); }, {a, 16, 9, 16, b, 16}},
    };
    // The 3x3 Gaussian rows use widths 0, 1 and 16 on purpose. Widths 2 to 6 are turned away
    // before the check with another message, so a row using them would fail on the quoted text.
    for (const VoidCase& vc : cases) runVoidCase(vc);
}

TEST(EntryFilterVoid, MorphologyCorrelationAndConvolutionEntriesRefuseAndForward)
{
    // The valid convolution shows the derived output row: a 16-wide image and a 4-wide kernel give
    // 16 - 4 + 1 = 13 ints, so a destination stride of 0 becomes 52 and 51 is refused. A kernel
    // wider than 16 or taller than 8 is refused as well. In the separable rows the source stride
    // comes before the scratch pointer and the destination stride comes last. Their widths are 8
    // or 16 because smaller ones fail an earlier pre-check with another message.
    const std::vector<VoidCase> cases = {
        {"nrkFilterDilate3x3u8", NRK_API_FilterDilate3x3u8_v2, FAKE(nrkFilterDilate3x3u8_v2_),
         {[] { nrkFilterDilate3x3u8(A8, 16, 8, nullptr); }}, "src && width && height && dst",
         [] { nrkFilterDilate3x3u8(A8, 1, 1, B8); }, {a, 1, 1, 1, b, 1}},
        {"nrkFilterDilate3x3u8_v2", NRK_API_FilterDilate3x3u8_v2, FAKE(nrkFilterDilate3x3u8_v2_),
         {[] { nrkFilterDilate3x3u8_v2(A8, 16, 8, 15, B8, 0); }},
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth)",
         [] { nrkFilterDilate3x3u8_v2(A8, 16, 8, 0, B8, 0); }, {a, 16, 8, 16, b, 16}},
        {"nrkFilterErode3x3u8", NRK_API_FilterErode3x3u8_v2, FAKE(nrkFilterErode3x3u8_v2_),
         {[] { nrkFilterErode3x3u8(A8, 0, 8, B8); }}, "src && width && height && dst",
         [] { nrkFilterErode3x3u8(A8, 16, 8, B8); }, {a, 16, 8, 16, b, 16}},
        {"nrkFilterErode3x3u8_v2", NRK_API_FilterErode3x3u8_v2, FAKE(nrkFilterErode3x3u8_v2_),
         {[] { nrkFilterErode3x3u8_v2(A8, 16, 8, 0, B8, 15); }},
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth)",
         [] { nrkFilterErode3x3u8_v2(A8, 16, 8, 0, B8, 0); }, {a, 16, 8, 16, b, 16}},
        {"nrkFilterCorr3x3s8", NRK_API_FilterCorr3x3s8_v2, FAKE(nrkFilterCorr3x3s8_v2_),
         {[] { nrkFilterCorr3x3s8(nullptr, A8, 16, 8, B8); }}, "kernel && src && dst && w && h",
         [] { nrkFilterCorr3x3s8(K8, A8, 16, 8, B8); }, {c, a, 16, 8, 16, b, 16}},
        {"nrkFilterCorr3x3s8_v2", NRK_API_FilterCorr3x3s8_v2, FAKE(nrkFilterCorr3x3s8_v2_),
         {[] { nrkFilterCorr3x3s8_v2(nullptr, A8, 16, 8, 0, B8, 0); }},
         "kernel && src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkFilterCorr3x3s8_v2(K8, A8, 16, 8, 0, B8, 0); }, {c, a, 16, 8, 16, b, 16}},
        {"nrkFilterCorrSep9x9s16", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         {[] { nrkFilterCorrSep9x9s16(K16, A16, 16, 8, nullptr, B16); }}, "knl && src && tmp && dst && w && h",
         [] { nrkFilterCorrSep9x9s16(K16, A16, 16, 8, T16, B16); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep11x11s16", NRK_API_FilterCorrSep11x11s16_v3, FAKE(nrkFilterCorrSep11x11s16_v3_),
         {[] { nrkFilterCorrSep11x11s16(K16, A16, 16, 0, T16, B16); }}, "knl && src && tmp && dst && w && h",
         [] { nrkFilterCorrSep11x11s16(K16, A16, 16, 8, T16, B16); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep13x13s16", NRK_API_FilterCorrSep13x13s16_v3, FAKE(nrkFilterCorrSep13x13s16_v3_),
         {[] { nrkFilterCorrSep13x13s16(nullptr, A16, 16, 8, T16, B16); }}, "knl && src && tmp && dst && w && h",
         [] { nrkFilterCorrSep13x13s16(K16, A16, 8, 1, T16, B16); }, {c, a, 8, 1, 16, d, b, 16}},
        {"nrkFilterCorrSep15x15s16", NRK_API_FilterCorrSep15x15s16_v3, FAKE(nrkFilterCorrSep15x15s16_v3_),
         {[] { nrkFilterCorrSep15x15s16(K16, A16, 16, 8, T16, nullptr); }}, "knl && src && tmp && dst && w && h",
         [] { nrkFilterCorrSep15x15s16(K16, A16, 16, 8, T16, B16); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep17x17s16", NRK_API_FilterCorrSep17x17s16_v3, FAKE(nrkFilterCorrSep17x17s16_v3_),
         {[] { nrkFilterCorrSep17x17s16(K16, nullptr, 16, 8, T16, B16); }}, "knl && src && tmp && dst && w && h",
         [] { nrkFilterCorrSep17x17s16(K16, A16, 16, 8, T16, B16); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep9x9s16_v2", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         {[] { nrkFilterCorrSep9x9s16_v2(K16, A16, 16, 8, 31, T16, B16, 0); },
          [] { nrkFilterCorrSep9x9s16_v2(K16, A16, 16, 8, 0, T16, B16, 31); }},
         "kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= "
         "w*sizeof(int16_t))",
         [] { nrkFilterCorrSep9x9s16_v2(K16, A16, 16, 8, 0, T16, B16, 0); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep11x11s16_v2", NRK_API_FilterCorrSep11x11s16_v3, FAKE(nrkFilterCorrSep11x11s16_v3_),
         {[] { nrkFilterCorrSep11x11s16_v2(K16, A16, 16, 0, 0, T16, B16, 0); }},
         "kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= "
         "w*sizeof(int16_t))",
         [] { nrkFilterCorrSep11x11s16_v2(K16, A16, 16, 8, 40, T16, B16, 0); }, {c, a, 16, 8, 40, d, b, 32}},
        {"nrkFilterCorrSep13x13s16_v2", NRK_API_FilterCorrSep13x13s16_v3, FAKE(nrkFilterCorrSep13x13s16_v3_),
         {[] { nrkFilterCorrSep13x13s16_v2(K16, A16, 16, 8, 0, nullptr, B16, 0); }},
         "kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= "
         "w*sizeof(int16_t))",
         [] { nrkFilterCorrSep13x13s16_v2(K16, A16, 16, 8, 0, T16, B16, 0); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep15x15s16_v2", NRK_API_FilterCorrSep15x15s16_v3, FAKE(nrkFilterCorrSep15x15s16_v3_),
         {[] { nrkFilterCorrSep15x15s16_v2(nullptr, A16, 16, 8, 0, T16, B16, 0); }},
         "kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= "
         "w*sizeof(int16_t))",
         [] { nrkFilterCorrSep15x15s16_v2(K16, A16, 16, 8, 0, T16, B16, 0); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSep17x17s16_v2", NRK_API_FilterCorrSep17x17s16_v3, FAKE(nrkFilterCorrSep17x17s16_v3_),
         {[] { nrkFilterCorrSep17x17s16_v2(K16, A16, 16, 8, 0, T16, nullptr, 0); }},
         "kernel && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && (dstStride >= "
         "w*sizeof(int16_t))",
         [] { nrkFilterCorrSep17x17s16_v2(K16, A16, 16, 8, 0, T16, B16, 0); }, {c, a, 16, 8, 32, d, b, 32}},
        {"nrkFilterCorrSepNxNs16", NRK_API_FilterCorrSepNxNs16, FAKE(nrkFilterCorrSepNxNs16_),
         {[] { nrkFilterCorrSepNxNs16(K16, 0, A16, 16, 8, 0, T16, B16, 0); },
          [] { nrkFilterCorrSepNxNs16(K16, 7, A16, 16, 8, 0, T16, B16, 31); },
          // A negative size, which the members return from with nothing written.
          [] { nrkFilterCorrSepNxNs16(K16, -5, A16, 16, 8, 0, T16, B16, 0); }},
         "kernel && knlSize > 0 && srcImg && tmpImg && dstImg && w && h && (srcStride >= w*sizeof(int16_t)) && "
         "(dstStride >= w*sizeof(int16_t))",
         [] { nrkFilterCorrSepNxNs16(K16, 7, A16, 16, 8, 0, T16, B16, 0); }, {c, 7, a, 16, 8, 32, d, b, 32}},
        {"nrkConvValids16", NRK_API_ConvValids16, FAKE(nrkConvValids16_),
         {[] { nrkConvValids16(A16, 16, 8, 0, B16, 17, 3, 0, C32, 0); },
          [] { nrkConvValids16(A16, 16, 8, 0, B16, 4, 3, 0, C32, 51); },
          [] { nrkConvValids16(A16, 16, 8, 0, B16, 4, 9, 0, C32, 0); }},
         "src1 && src1Width && src1Height && (src1Stride >= src1Width * sizeof (int16_t)) && src2 && src2Width && "
         "src2Height && (src2Stride >= src2Width * sizeof (int16_t)) && (src1Width >= src2Width) && (src1Height >= "
         "src2Height) && dst && (dstStride >= (src1Width -src2Width+1)*sizeof (int32_t))",
         [] { nrkConvValids16(A16, 16, 8, 0, B16, 4, 3, 0, C32, 0); }, {a, 16, 8, 32, b, 4, 3, 8, c, 52}},
    };
    // A row fails here if an unversioned entry and its member disagree on argument order, because
    // the kernel, source, scratch and destination addresses are four different values in the
    // expected list.
    for (const VoidCase& vc : cases) runVoidCase(vc);
}

TEST(EntryFilterVoid, TransformEntriesRefuseAndPassStridesUnchanged)
{
    // Here a stride of 0 is handed to the member as 0 instead of being replaced, while a non-zero
    // one must cover the row. For transposed outputs the row is counted from the source height: a
    // 16x8 image needs 8 shorts, so 16 bytes pass and 15 do not. The forward cosine transform
    // rounds the width up to whole blocks: 12 becomes 16 coefficients or 32 bytes, and 24 is
    // refused. The Harr spellings share index and member with the Haar ones but quote their own
    // name.
    const std::vector<VoidCase> cases = {
        {"nrkEdgeWeightings16", NRK_API_EdgeWeightings16, FAKE(nrkEdgeWeightings16_),
         {[] { nrkEdgeWeightings16(A16, 16, 8, 31, 1, 2, 3, 4, 5); }},
         "edgeMap && edgeMapWidth && edgeMapHeight && (edgeMapStride == 0 || edgeMapStride >= edgeMapWidth*2)",
         [] { nrkEdgeWeightings16(A16, 16, 8, 0, 1, 2, 3, 4, 5); }, {a, 16, 8, 0, 1, 2, 3, 4, 5}},
        {"nrkDWTHaaru8", NRK_API_DWTHaaru8, FAKE(nrkDWTHaaru8_),
         {[] { nrkDWTHaaru8(A8, 16, 8, 0, B16, 31); }, [] { nrkDWTHaaru8(A8, 16, 8, 15, B16, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& "
         "(dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t)))",
         [] { nrkDWTHaaru8(A8, 16, 8, 0, B16, 0); }, {a, 16, 8, 0, b, 0}},
        {"nrkIDWTHaars16", NRK_API_IDWTHaars16, FAKE(nrkIDWTHaars16_),
         {[] { nrkIDWTHaars16(A16, 16, 8, 31, B8, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcWidth * sizeof(uint8_t)))",
         [] { nrkIDWTHaars16(A16, 16, 8, 32, B8, 16); }, {a, 16, 8, 32, b, 16}},
        {"nrkDWTHaarTransposeu8", NRK_API_DWTHaarTransposeu8, FAKE(nrkDWTHaarTransposeu8_),
         {[] { nrkDWTHaarTransposeu8(A8, 16, 8, 0, B16, 15); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& "
         "(dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t)))",
         [] { nrkDWTHaarTransposeu8(A8, 16, 8, 0, B16, 16); }, {a, 16, 8, 0, b, 16}},
        {"nrkDWTHarrTransposeu8", NRK_API_DWTHaarTransposeu8, FAKE(nrkDWTHaarTransposeu8_),
         {[] { nrkDWTHarrTransposeu8(A8, 16, 8, 0, B16, 15); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t)))&& "
         "(dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t)))",
         [] { nrkDWTHarrTransposeu8(A8, 16, 8, 0, B16, 0); }, {a, 16, 8, 0, b, 0}},
        {"nrkIDWTHaarTransposes16", NRK_API_IDWTHaarTransposes16, FAKE(nrkIDWTHaarTransposes16_),
         {[] { nrkIDWTHaarTransposes16(A16, 16, 8, 0, B8, 7); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcHeight * sizeof(uint8_t)))",
         [] { nrkIDWTHaarTransposes16(A16, 16, 8, 0, B8, 8); }, {a, 16, 8, 0, b, 8}},
        {"nrkIDWTHarrTransposes16", NRK_API_IDWTHaarTransposes16, FAKE(nrkIDWTHaarTransposes16_),
         {[] { nrkIDWTHarrTransposes16(A16, 16, 8, 0, B8, 7); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcHeight * sizeof(uint8_t)))",
         [] { nrkIDWTHarrTransposes16(A16, 16, 8, 0, B8, 0); }, {a, 16, 8, 0, b, 0}},
        {"nrkDWT53Tabs16", NRK_API_DWT53Tabs16, FAKE(nrkDWT53Tabs16_),
         {[] { nrkDWT53Tabs16(A16, 16, 8, 0, B16, 31); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t)))",
         [] { nrkDWT53Tabs16(A16, 1, 1, 0, B16, 0); }, {a, 1, 1, 0, b, 0}},
        {"nrkIDWT53Tabs16", NRK_API_IDWT53Tabs16, FAKE(nrkIDWT53Tabs16_),
         {[] { nrkIDWT53Tabs16(nullptr, 16, 8, 0, B16, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcWidth * sizeof(int16_t)))",
         [] { nrkIDWT53Tabs16(A16, 16, 8, 0, B16, 0); }, {a, 16, 8, 0, b, 0}},
        {"nrkDWT53TabTransposes16", NRK_API_DWT53TabTransposes16, FAKE(nrkDWT53TabTransposes16_),
         {[] { nrkDWT53TabTransposes16(A16, 16, 1, 0, B16, 0); }, [] { nrkDWT53TabTransposes16(A16, 16, 8, 0, B16, 15); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))) && srcHeight > 1",
         [] { nrkDWT53TabTransposes16(A16, 16, 2, 0, B16, 4); }, {a, 16, 2, 0, b, 4}},
        {"nrkIDWT53TabTransposes16", NRK_API_IDWT53TabTransposes16, FAKE(nrkIDWT53TabTransposes16_),
         {[] { nrkIDWT53TabTransposes16(A16, 16, 1, 0, B16, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))) && srcHeight > 1",
         [] { nrkIDWT53TabTransposes16(A16, 16, 8, 0, B16, 0); }, {a, 16, 8, 0, b, 0}},
        {"nrkDCTu8", NRK_API_DCTu8, FAKE(nrkDCTu8_),
         {[] { nrkDCTu8(A8, 16, 8, 0, B16, 31); }, [] { nrkDCTu8(A8, 12, 8, 0, B16, 24); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(uint8_t))) && "
         "(dstStride == 0 || (dstStride >= (srcWidth + 7) / 8 * 8 * sizeof(int16_t)))",
         [] { nrkDCTu8(A8, 12, 8, 0, B16, 32); }, {a, 12, 8, 0, b, 32}},
        {"nrkIDCTs16", NRK_API_IDCTs16, FAKE(nrkIDCTs16_),
         {[] { nrkIDCTs16(A16, 16, 8, 31, B8, 0); }, [] { nrkIDCTs16(A16, 8, 12, 0, B8, 0); },
          [] { nrkIDCTs16(A16, 12, 8, 0, B8, 0); }},
         "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * sizeof(int16_t))) && "
         "(dstStride == 0 || (dstStride >= srcWidth * sizeof(uint8_t))) && (srcWidth % 8 == 0) && (srcHeight % 8 == "
         "0)",
         [] { nrkIDCTs16(A16, 16, 8, 0, B8, 0); }, {a, 16, 8, 0, b, 0}},
    };
    // Both spellings of a transposed Haar entry need their own row. They reach the same fake, so
    // only the quoted entry name tells which of the two was called.
    for (const VoidCase& vc : cases) runVoidCase(vc);
}

// ---------------------------------------------------------------------------
// Every status entry of the family.

TEST(EntryFilterStatus, SmoothingEntriesRefuseAndForward)
{
    // A NaN is neither above nor below zero, so a sigma check written as a test for values at or
    // below zero would let it through. The bilateral rows use it to pin down that such a parameter
    // is refused.
    const float nan = std::nanf("");
    // Border types are expected as numbers: UNDEFINED 0, CONSTANT 1, REPLICATE 2, REFLECT 3,
    // REFLECT_V2 4, ZERO_PADDING 5. The accepted range depends on the entry: the v3 median and v3
    // 3x3 Gaussian refuse 3, the v3 3x3 box takes 4 but refuses 5, and the 5x5 Gaussians take 5.
    // The s16 and s32 Gaussians also limit the border value, so 255 passes while -1 and 256 do
    // not. The MxN median and the 5x5 box filter have no default for a stride of 0.
    const std::vector<StatusCase> cases = {
        {"nrkFilterMedian3x3u8_v3", NRK_API_FilterMedian3x3u8_v3, FAKE(nrkFilterMedian3x3u8_v3_),
         {[] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 0, B8, 0, static_cast<nrkBorderType>(3), 0); },
          [] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 0, B8, 0, static_cast<nrkBorderType>(-1), 0); },
          [] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 0, nullptr, 0, NORLAK_BORDER_REPLICATE, 0); },
          [] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 0, B8, 15, NORLAK_BORDER_REPLICATE, 0); }},
         [] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_REPLICATE, 7); },
         {a, 16, 8, 16, b, 16, 2, 7}},
        {"nrkFilterMedianMxNs16", NRK_API_FilterMedianMxNs16, FAKE(nrkFilterMedianMxNs16_),
         {[] { return nrkFilterMedianMxNs16(A16, 16, 8, 32, 4, 5, B16, 32); },
          [] { return nrkFilterMedianMxNs16(A16, 16, 8, 32, 3, 1, B16, 32); },
          [] { return nrkFilterMedianMxNs16(A16, 16, 8, 0, 3, 5, B16, 32); },
          [] { return nrkFilterMedianMxNs16(A16, 16, 8, 32, 3, 5, B16, 31); }},
         [] { return nrkFilterMedianMxNs16(A16, 16, 8, 32, 3, 5, B16, 40); }, {a, 16, 8, 32, 3, 5, b, 40}},
        {"nrkFilterGaussian3x3u8_v3", NRK_API_FilterGaussian3x3u8_v3, FAKE(nrkFilterGaussian3x3u8_v3_),
         {[] { return nrkFilterGaussian3x3u8_v3(A8, 16, 8, 0, B8, 0, static_cast<nrkBorderType>(3), 0); },
          [] { return nrkFilterGaussian3x3u8_v3(A8, 16, 0, 0, B8, 0, NORLAK_BORDER_UNDEFINED, 0); },
          [] { return nrkFilterGaussian3x3u8_v3(A8, 16, 8, 15, B8, 0, NORLAK_BORDER_UNDEFINED, 0); }},
         [] { return nrkFilterGaussian3x3u8_v3(A8, 1, 1, 0, B8, 0, NORLAK_BORDER_UNDEFINED, 0); },
         {a, 1, 1, 1, b, 1, 0, 0}},
        {"nrkFilterGaussian3x3u8_v4", NRK_API_FilterGaussian3x3u8_v4, FAKE(nrkFilterGaussian3x3u8_v4_),
         {[] { return nrkFilterGaussian3x3u8_v4(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_MAX, 0); },
          [] { return nrkFilterGaussian3x3u8_v4(A8, 2, 8, 0, B8, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterGaussian3x3u8_v4(A8, 16, 8, 0, B8, 15, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterGaussian3x3u8_v4(A8, 3, 3, 0, B8, 0, NORLAK_BORDER_ZERO_PADDING, 9); },
         {a, 3, 3, 3, b, 3, 5, 9}},
        {"nrkFilterGaussian5x5u8_v3", NRK_API_FilterGaussian5x5u8_v3, FAKE(nrkFilterGaussian5x5u8_v3_),
         {[] { return nrkFilterGaussian5x5u8_v3(A8, 16, 4, 0, B8, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterGaussian5x5u8_v3(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_MAX, 0); },
          [] { return nrkFilterGaussian5x5u8_v3(A8, 16, 8, 15, B8, 0, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterGaussian5x5u8_v3(A8, 5, 5, 0, B8, 0, NORLAK_BORDER_REFLECT, 1); },
         {a, 5, 5, 5, b, 5, 3, 1}},
        {"nrkFilterGaussian5x5s16_v3", NRK_API_FilterGaussian5x5s16_v3, FAKE(nrkFilterGaussian5x5s16_v3_),
         {[] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, -1); },
          [] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, 256); },
          [] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 0, B16, 0, NORLAK_BORDER_MAX, 0); },
          [] { return nrkFilterGaussian5x5s16_v3(A16, -64, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 127, B16, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 0, B16, -128, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterGaussian5x5s16_v3(A16, 64, 8, 0, B16, 0, NORLAK_BORDER_ZERO_PADDING, 255); },
         {a, 64, 8, 128, b, 128, 5, 255}},
        {"nrkFilterGaussian5x5s32_v3", NRK_API_FilterGaussian5x5s32_v3, FAKE(nrkFilterGaussian5x5s32_v3_),
         {[] { return nrkFilterGaussian5x5s32_v3(A32, 64, 8, 0, B32, 0, NORLAK_BORDER_CONSTANT, -1); },
          [] { return nrkFilterGaussian5x5s32_v3(A32, 64, 8, 0, B32, 0, NORLAK_BORDER_CONSTANT, 256); },
          [] { return nrkFilterGaussian5x5s32_v3(A32, 64, 8, 0, B32, 0, static_cast<nrkBorderType>(6), 0); },
          [] { return nrkFilterGaussian5x5s32_v3(A32, 64, 4, 0, B32, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterGaussian5x5s32_v3(A32, 64, 8, 0, B32, 255, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterGaussian5x5s32_v3(A32, 64, 8, 0, B32, 0, NORLAK_BORDER_CONSTANT, 255); },
         {a, 64, 8, 256, b, 256, 1, 255}},
        {"nrkBoxFilter3x3u8_v2", NRK_API_BoxFilter3x3u8_v2, FAKE(nrkBoxFilter3x3u8_v2_),
         {[] { return nrkBoxFilter3x3u8_v2(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_REFLECT, 0); },
          [] { return nrkBoxFilter3x3u8_v2(A8, 0, 8, 0, B8, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter3x3u8_v2(A8, 16, 8, 0, B8, 15, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkBoxFilter3x3u8_v2(A8, 1, 1, 0, B8, 0, NORLAK_BORDER_CONSTANT, 9); }, {a, 1, 1, 1, b, 1, 1, 9}},
        {"nrkBoxFilter3x3u8_v3", NRK_API_BoxFilter3x3u8_v3, FAKE(nrkBoxFilter3x3u8_v3_),
         {[] { return nrkBoxFilter3x3u8_v3(A8, 2, 8, 0, B8, 0, true, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter3x3u8_v3(A8, 16, 8, 0, B8, 0, true, NORLAK_BORDER_ZERO_PADDING, 0); },
          [] { return nrkBoxFilter3x3u8_v3(A8, 16, 8, 0, B8, 15, true, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkBoxFilter3x3u8_v3(A8, 16, 8, 0, B8, 0, true, NORLAK_BORDER_REFLECT_V2, 3); },
         {a, 16, 8, 16, b, 16, 1, 4, 3}},
        {"nrkBoxFilter5x5u8_v2", NRK_API_BoxFilter5x5u8_v2, FAKE(nrkBoxFilter5x5u8_v2_),
         {[] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 0, B8, 16, true, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 16, B8, 0, true, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 15, B8, 16, true, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 16, B8, 15, true, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 16, B8, 16, true, NORLAK_BORDER_ZERO_PADDING, 0); }},
         [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 16, B8, 16, false, NORLAK_BORDER_REFLECT_V2, 0); },
         {a, 16, 8, 16, b, 16, 0, 4, 0}},
        {"nrkBilateralFilter5x5u8_v2", NRK_API_BilateralFilter5x5u8_v2, FAKE(nrkBilateralFilter5x5u8_v2_),
         {[] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 0, 0.0f, 1.0f); },
          [nan] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 0, nan, 1.0f); },
          [nan] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 0, 50.0f, nan); },
          [] { return nrkBilateralFilter5x5u8_v2(A8, 4, 8, 0, B8, 0, 50.0f, 1.0f); },
          [] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 15, 50.0f, 1.0f); }},
         [] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 0, 50.0f, 1.0f); }, {a, 16, 8, 16, b, 16, 0, 0}},
        {"nrkBilateralFilter7x7u8_v2", NRK_API_BilateralFilter7x7u8_v2, FAKE(nrkBilateralFilter7x7u8_v2_),
         {[] { return nrkBilateralFilter7x7u8_v2(A8, 16, 6, 0, B8, 0, 50.0f, 1.0f); },
          [] { return nrkBilateralFilter7x7u8_v2(A8, 16, 8, 0, B8, 0, 50.0f, -1.0f); },
          [] { return nrkBilateralFilter7x7u8_v2(A8, 16, 8, 0, B8, 15, 50.0f, 1.0f); }},
         [] { return nrkBilateralFilter7x7u8_v2(A8, 7, 7, 0, B8, 0, 50.0f, 1.5f); }, {a, 7, 7, 7, b, 7, 0, 0}},
        {"nrkBilateralFilter9x9u8_v2", NRK_API_BilateralFilter9x9u8_v2, FAKE(nrkBilateralFilter9x9u8_v2_),
         {[] { return nrkBilateralFilter9x9u8_v2(A8, 8, 16, 0, B8, 0, 50.0f, 1.0f); },
          [] { return nrkBilateralFilter9x9u8_v2(A8, 16, 9, 0, B8, 15, 50.0f, 1.0f); }},
         [] { return nrkBilateralFilter9x9u8_v2(A8, 9, 9, 0, B8, 0, 50.0f, 2.0f); }, {a, 9, 9, 9, b, 9, 0, 0}},
        {"nrkBilateralFilter5x5u8_v3", NRK_API_BilateralFilter5x5u8_v3, FAKE(nrkBilateralFilter5x5u8_v3_),
         {[] { return nrkBilateralFilter5x5u8_v3(A8, 16, 4, 0, B8, 0, 50.0f, 1.0f, 1); },
          [] { return nrkBilateralFilter5x5u8_v3(A8, 16, 8, 0, B8, 15, 50.0f, 1.0f, 1); }},
         [] { return nrkBilateralFilter5x5u8_v3(A8, 16, 8, 0, B8, 0, 50.0f, 1.0f, -3); },
         {a, 16, 8, 16, b, 16, 0, 0, kBits(-3)}},
        {"nrkBilateralFilter7x7u8_v3", NRK_API_BilateralFilter7x7u8_v3, FAKE(nrkBilateralFilter7x7u8_v3_),
         {[] { return nrkBilateralFilter7x7u8_v3(A8, 6, 8, 0, B8, 0, 50.0f, 1.0f, 1); },
          [] { return nrkBilateralFilter7x7u8_v3(A8, 16, 8, 0, B8, 15, 50.0f, 1.0f, 1); }},
         [] { return nrkBilateralFilter7x7u8_v3(A8, 16, 8, 0, B8, 0, 50.0f, 1.0f, 1); }, {a, 16, 8, 16, b, 16, 0, 0, 1}},
        {"nrkBilateralFilter9x9u8_v3", NRK_API_BilateralFilter9x9u8_v3, FAKE(nrkBilateralFilter9x9u8_v3_),
         {[] { return nrkBilateralFilter9x9u8_v3(A8, 16, 8, 0, B8, 0, 50.0f, 1.0f, 1); },
          [] { return nrkBilateralFilter9x9u8_v3(A8, 16, 9, 0, B8, 15, 50.0f, 1.0f, 1); }},
         [] { return nrkBilateralFilter9x9u8_v3(A8, 16, 9, 0, B8, 0, 50.0f, 1.0f, 0); }, {a, 16, 9, 16, b, 16, 0, 0, 0}},
        {"nrkBilateralFilterRecursiveu8", NRK_API_BilateralFilterRecursiveu8, FAKE(nrkBilateralFilterRecursiveu8_),
         {[nan] { return nrkBilateralFilterRecursiveu8(A8, 16, 8, 0, B8, 0, nan, 1.0f); },
          [] { return nrkBilateralFilterRecursiveu8(A8, 16, 8, 0, B8, 0, 1.0f, 0.0f); },
          [] { return nrkBilateralFilterRecursiveu8(A8, 16, 8, 15, B8, 0, 1.0f, 1.0f); },
          [] { return nrkBilateralFilterRecursiveu8(A8, 16, 8, 0, B8, 15, 1.0f, 1.0f); }},
         [] { return nrkBilateralFilterRecursiveu8(A8, 1, 1, 0, B8, 0, 1.0f, 1.0f); }, {a, 1, 1, 1, b, 1, 0, 0}},
    };
    // The bilateral rows expect 0 where the sigmas are passed, so what they prove about those
    // parameters is the refusal of zero, negative and NaN values, not the forwarding of 50.0f or
    // 1.5f.
    for (const StatusCase& sc : cases) runStatusCase(sc);
}

TEST(EntryFilterStatus, MorphologyCorrelationAndNormalisationEntriesRefuseAndForward)
{
    // Kernel limits differ between neighbours. The NxN correlations accept 7 and refuse 8 or 16,
    // while the separable one accepts 32 and refuses 33 for its first kernel but takes 100 for the
    // second. The NxN morphology sizes and the convolution border type are handed on as given. The
    // Fourier strides count complex floats of 8 bytes: 64 points give 512. For the inverse, a
    // width of 128 floats means 64 points, so its strides are 512 and 64.
    const std::vector<StatusCase> cases = {
        {"nrkFilterDilate3x3u8_v3", NRK_API_FilterDilate3x3u8_v3, FAKE(nrkFilterDilate3x3u8_v3_),
         {[] { return nrkFilterDilate3x3u8_v3(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_REFLECT, 0); },
          [] { return nrkFilterDilate3x3u8_v3(A8, 16, 8, 15, B8, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterDilate3x3u8_v3(A8, 16, 8, 0, B8, 15, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterDilate3x3u8_v3(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_CONSTANT, 5); },
         {a, 16, 8, 16, b, 16, 1, 5}},
        {"nrkFilterErode3x3u8_v3", NRK_API_FilterErode3x3u8_v3, FAKE(nrkFilterErode3x3u8_v3_),
         {[] { return nrkFilterErode3x3u8_v3(A8, 16, 8, 0, nullptr, 0, NORLAK_BORDER_CONSTANT, 0); },
          [] { return nrkFilterErode3x3u8_v3(A8, 16, 8, 0, B8, 15, NORLAK_BORDER_CONSTANT, 0); }},
         [] { return nrkFilterErode3x3u8_v3(A8, 16, 8, 0, B8, 0, NORLAK_BORDER_UNDEFINED, 5); },
         {a, 16, 8, 16, b, 16, 0, 5}},
        {"nrkFilterDilateNxNu8", NRK_API_FilterDilateNxNu8, FAKE(nrkFilterDilateNxNu8_),
         {[] { return nrkFilterDilateNxNu8(A8, 16, 8, 15, 3, B8, 0); },
          [] { return nrkFilterDilateNxNu8(A8, 16, 0, 0, 3, B8, 0); }},
         [] { return nrkFilterDilateNxNu8(A8, 16, 8, 0, 1000, B8, 0); }, {a, 16, 8, 16, 1000, b, 16}},
        {"nrkFilterErodeNxNu8", NRK_API_FilterErodeNxNu8, FAKE(nrkFilterErodeNxNu8_),
         {[] { return nrkFilterErodeNxNu8(A8, 16, 8, 0, 3, B8, 15); }},
         [] { return nrkFilterErodeNxNu8(A8, 16, 8, 0, 0, B8, 0); }, {a, 16, 8, 16, 0, b, 16}},
        {"nrkFilterCorrNxNu8f32", NRK_API_FilterCorrNxNu8f32, FAKE(nrkFilterCorrNxNu8f32_),
         {[] { return nrkFilterCorrNxNu8f32(nullptr, 3, A8, 16, 8, 0, Bf, 0); },
          [] { return nrkFilterCorrNxNu8f32(Kf, 8, A8, 16, 8, 0, Bf, 0); },
          [] { return nrkFilterCorrNxNu8f32(Kf, 0, A8, 16, 8, 0, Bf, 0); },
          [] { return nrkFilterCorrNxNu8f32(Kf, 3, A8, 16, 8, 0, Bf, 63); }},
         [] { return nrkFilterCorrNxNu8f32(Kf, 7, A8, 16, 8, 0, Bf, 0); }, {c, 7, a, 16, 8, 16, b, 64}},
        {"nrkFilterCorrNxNu8s16", NRK_API_FilterCorrNxNu8s16, FAKE(nrkFilterCorrNxNu8s16_),
         {[] { return nrkFilterCorrNxNu8s16(K8, 16, 2, A8, 16, 8, 0, B16, 0); },
          [] { return nrkFilterCorrNxNu8s16(K8, 3, 2, A8, 16, 8, 0, B16, 31); }},
         [] { return nrkFilterCorrNxNu8s16(K8, 3, -2, A8, 16, 8, 0, B16, 0); }, {c, 3, kBits(-2), a, 16, 8, 16, b, 32}},
        {"nrkFilterCorrNxNu8", NRK_API_FilterCorrNxNu8, FAKE(nrkFilterCorrNxNu8_),
         {[] { return nrkFilterCorrNxNu8(K8, 8, 2, A8, 16, 8, 0, B8, 0); },
          [] { return nrkFilterCorrNxNu8(K8, 3, 2, A8, 16, 8, 15, B8, 0); }},
         [] { return nrkFilterCorrNxNu8(K8, 7, 2, A8, 16, 8, 0, B8, 0); }, {c, 7, 2, a, 16, 8, 16, b, 16}},
        {"nrkFilterCorrSepMxNu8", NRK_API_FilterCorrSepMxNu8, FAKE(nrkFilterCorrSepMxNu8_),
         {[] { return nrkFilterCorrSepMxNu8(K8, 0, L8, 100, 1, A8, 16, 8, 0, B8, 0); },
          [] { return nrkFilterCorrSepMxNu8(K8, 33, L8, 100, 1, A8, 16, 8, 0, B8, 0); },
          [] { return nrkFilterCorrSepMxNu8(K8, 3, L8, 0, 1, A8, 16, 8, 0, B8, 0); },
          [] { return nrkFilterCorrSepMxNu8(K8, 3, nullptr, 3, 1, A8, 16, 8, 0, B8, 0); },
          [] { return nrkFilterCorrSepMxNu8(K8, 3, L8, 3, 1, A8, 16, 8, 0, B8, 15); }},
         [] { return nrkFilterCorrSepMxNu8(K8, 32, L8, 100, 1, A8, 16, 8, 0, B8, 0); },
         {c, 32, d, 100, 1, a, 16, 8, 16, b, 16}},
        {"nrkFilterConvolveMxNu8s16", NRK_API_FilterConvolveMxNu8s16, FAKE(nrkFilterConvolveMxNu8s16_),
         {[] { return nrkFilterConvolveMxNu8s16(K16, 0, 5, 1, A8, 16, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, 7); },
          [] { return nrkFilterConvolveMxNu8s16(K16, 3, 0, 1, A8, 16, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, 7); },
          [] { return nrkFilterConvolveMxNu8s16(nullptr, 3, 5, 1, A8, 16, 8, 0, B16, 0, NORLAK_BORDER_CONSTANT, 7); },
          [] { return nrkFilterConvolveMxNu8s16(K16, 3, 5, 1, A8, 16, 8, 0, B16, 31, NORLAK_BORDER_CONSTANT, 7); }},
         [] { return nrkFilterConvolveMxNu8s16(K16, 3, 5, 1, A8, 16, 8, 0, B16, 0, static_cast<nrkBorderType>(9), 7); },
         {c, 3, 5, 1, a, 16, 8, 16, b, 32, 9, 7}},
        {"nrkFilterConvolveMxNu8", NRK_API_FilterConvolveMxNu8, FAKE(nrkFilterConvolveMxNu8_),
         {[] { return nrkFilterConvolveMxNu8(nullptr, 3, 5, 1, A8, 16, 8, 0, B8, 0, NORLAK_BORDER_CONSTANT, 7); },
          [] { return nrkFilterConvolveMxNu8(K16, 3, 5, 1, A8, 16, 8, 15, B8, 0, NORLAK_BORDER_CONSTANT, 7); }},
         [] { return nrkFilterConvolveMxNu8(K16, 3, 5, 1, A8, 16, 8, 0, B8, 0, NORLAK_BORDER_REPLICATE, 7); },
         {c, 3, 5, 1, a, 16, 8, 16, b, 16, 2, 7}},
        {"nrkNormalizeLocalBoxu8", NRK_API_NormalizeLocalBoxu8, FAKE(nrkNormalizeLocalBoxu8_),
         {[] { return nrkNormalizeLocalBoxu8(A8, 16, 8, 0, 0, 3, 1, Bs8, 0); },
          [] { return nrkNormalizeLocalBoxu8(A8, 16, 8, 0, 3, 0, 1, Bs8, 0); },
          [] { return nrkNormalizeLocalBoxu8(A8, 16, 8, 0, 3, 3, 1, Bs8, 15); }},
         [] { return nrkNormalizeLocalBoxu8(A8, 16, 8, 0, 3, 3, 7, Bs8, 0); }, {a, 16, 8, 16, 3, 3, 7, b, 16}},
        {"nrkNormalizeLocalBoxf32", NRK_API_NormalizeLocalBoxf32, FAKE(nrkNormalizeLocalBoxf32_),
         {[] { return nrkNormalizeLocalBoxf32(Af, 16, 8, 63, 3, 3, 1, Bf, 0); },
          [] { return nrkNormalizeLocalBoxf32(Af, 16, 0, 0, 3, 3, 1, Bf, 0); }},
         [] { return nrkNormalizeLocalBoxf32(Af, 16, 8, 0, 3, 3, 0, Bf, 0); }, {a, 16, 8, 64, 3, 3, 0, b, 64}},
        {"nrkFFTu8", NRK_API_FFTu8, FAKE(nrkFFTu8_),
         {[] { return nrkFFTu8(A8, 96, 32, 0, Bf, 0); }, [] { return nrkFFTu8(A8, 64, 0, 0, Bf, 0); },
          [] { return nrkFFTu8(A8, 64, 3, 0, Bf, 0); }, [] { return nrkFFTu8(A8, 64, 32, 63, Bf, 0); },
          [] { return nrkFFTu8(A8, 64, 32, 0, Bf, 511); }, [] { return nrkFFTu8(nullptr, 64, 32, 0, Bf, 0); }},
         [] { return nrkFFTu8(A8, 64, 32, 0, Bf, 0); }, {a, 64, 32, 64, b, 512}},
        {"nrkIFFTf32", NRK_API_IFFTf32, FAKE(nrkIFFTf32_),
         {[] { return nrkIFFTf32(Af, 128, 0, 0, B8, 0); }, [] { return nrkIFFTf32(Af, 128, 3, 0, B8, 0); },
          [] { return nrkIFFTf32(Af, 96, 4, 0, B8, 0); }, [] { return nrkIFFTf32(Af, 128, 4, 511, B8, 0); },
          [] { return nrkIFFTf32(Af, 128, 4, 0, B8, 63); }},
         [] { return nrkIFFTf32(Af, 128, 4, 0, B8, 0); }, {a, 128, 4, 512, b, 64}},
    };
    // The Fourier rows with 96, 48 points or 3 rows are refused because these are not powers of
    // two; 64x32 forward and 64x4 inverse are the accepted counterparts.
    for (const StatusCase& sc : cases) runStatusCase(sc);
}

// ---------------------------------------------------------------------------
// Pre-checks

TEST(EntryFilterPreCheck, Gaussian3x3RefusesWidthsTwoToSixWithoutTrace)
{
    // One fake and one selection serve the whole test, so the call list grows across calls until
    // it is cleared by hand further down.
    FakeMember fake(nrkFuncTable.nrkFilterGaussian3x3u8_v2_);
    SelectKind select(NRK_API_FilterGaussian3x3u8_v2, NRK_IMPL_C);
    LogCapture log;
    // Tracing is on so that the missing runtime log line becomes meaningful: a width turned away
    // by the pre-check must leave the error message and nothing else.
    Tracing tracing(true);
    for (uint32_t width : {2u, 3u, 4u, 5u, 6u}) {
        log.clear();
        nrkFilterGaussian3x3u8(A8, width, 8, B8, 1);
        nrkFilterGaussian3x3u8_v2(A8, width, 8, 0, B8, 0, 1);
        EXPECT_TRUE(recordedCalls().empty()) << width;
        // The full record is compared, level and tag included. Both versions report under their
        // own name, and the order follows the two calls above.
        EXPECT_EQ(log.records(), (std::vector<LogRecord>{{3, "norlak_lib_log", "Error at nrkFilterGaussian3x3u8\n"},
                                                         {3, "norlak_lib_log", "Error at nrkFilterGaussian3x3u8_v2\n"}}))
            << width;
    }

    // Width 7 and up pass the pre-check; width 1 passes it too and only the
    // second version's check asks for more than a non-zero width.
    log.clear();
    // This call sits on the upper edge of the refused range and the next one below it. Both go
    // through the unversioned entry, whose check asks just for a non-zero width and height.
    nrkFilterGaussian3x3u8(A8, 7, 8, B8, 1);
    nrkFilterGaussian3x3u8(A8, 1, 5, B8, 1);
    // Two calls are expected because the loop above recorded none. Argument 1 is the width and
    // argument 3 the source stride, which for the packed image of width 1 is 1 as well.
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].args[1].bits, 7u);
    EXPECT_EQ(recordedCalls()[1].args[1].bits, 1u);
    EXPECT_EQ(recordedCalls()[1].args[3].bits, 1u);

    recordedCalls().clear();
    log.clear();
    // Width 1 gets past the pre-check but fails srcWidth > 1. The expected log shows the order of
    // the steps: the trace line is written first and the assertion message after it, in contrast
    // to the pre-check, which comes before the trace.
    nrkFilterGaussian3x3u8_v2(A8, 1, 5, 0, B8, 0, 1);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.records(),
              (std::vector<LogRecord>{
                  {3, "norlak_runtime_log", "nrkFilterGaussian3x3u8_v2_CPU"},
                  {3, "norlak_lib_log",
                   assertion("nrkFilterGaussian3x3u8_v2", "src && dst && (srcWidth > 1) && (srcHeight > 1) && (srcStride "
                                                          ">= srcWidth) && (dstStride >= srcWidth)")}}));
}

TEST(EntryFilterPreCheck, SeparableCorrelationsRefuseWidthsBelowEight)
{
    // Pairs an entry name with a call that leaves the width open. The other arguments are valid,
    // so the width alone decides whether the entry goes on.
    struct Case {
        const char* entry;
        std::function<void(uint32_t)> call;
    };
    const std::vector<Case> cases = {
        {"nrkFilterCorrSep9x9s16", [](uint32_t w) { nrkFilterCorrSep9x9s16(K16, A16, w, 8, T16, B16); }},
        {"nrkFilterCorrSep11x11s16", [](uint32_t w) { nrkFilterCorrSep11x11s16(K16, A16, w, 8, T16, B16); }},
        {"nrkFilterCorrSep13x13s16", [](uint32_t w) { nrkFilterCorrSep13x13s16(K16, A16, w, 8, T16, B16); }},
        {"nrkFilterCorrSep15x15s16", [](uint32_t w) { nrkFilterCorrSep15x15s16(K16, A16, w, 8, T16, B16); }},
        {"nrkFilterCorrSep17x17s16", [](uint32_t w) { nrkFilterCorrSep17x17s16(K16, A16, w, 8, T16, B16); }},
        {"nrkFilterCorrSep9x9s16_v2", [](uint32_t w) { nrkFilterCorrSep9x9s16_v2(K16, A16, w, 8, 0, T16, B16, 0); }},
        {"nrkFilterCorrSep11x11s16_v2",
         [](uint32_t w) { nrkFilterCorrSep11x11s16_v2(K16, A16, w, 8, 0, T16, B16, 0); }},
        {"nrkFilterCorrSep13x13s16_v2",
         [](uint32_t w) { nrkFilterCorrSep13x13s16_v2(K16, A16, w, 8, 0, T16, B16, 0); }},
        {"nrkFilterCorrSep15x15s16_v2",
         [](uint32_t w) { nrkFilterCorrSep15x15s16_v2(K16, A16, w, 8, 0, T16, B16, 0); }},
        {"nrkFilterCorrSep17x17s16_v2",
         [](uint32_t w) { nrkFilterCorrSep17x17s16_v2(K16, A16, w, 8, 0, T16, B16, 0); }},
        {"nrkFilterCorrSepNxNs16", [](uint32_t w) { nrkFilterCorrSepNxNs16(K16, 7, A16, w, 8, 0, T16, B16, 0); }},
    };
    // No fake is installed in this test. The pre-check is expected to return before a member is
    // chosen, and with tracing on, an entry that got further would add a runtime log line and
    // break the comparison.
    LogCapture log;
    Tracing tracing(true);
    for (const Case& c : cases) {
        // The two values are the ends of the refused range. Width 0 would also fail the later
        // check, but the message expected here is that of the pre-check, which shows which of the
        // two is tested first. Width 8 is accepted, as the 13x13 row of the void table shows.
        for (uint32_t w : {0u, 7u}) {
            log.clear();
            c.call(w);
            EXPECT_EQ(log.records(),
                      (std::vector<LogRecord>{{3, "norlak_lib_log", std::string("Error at ") + c.entry + "\n"}}))
                << c.entry << " w " << w;
        }
    }
}

// ---------------------------------------------------------------------------
// Rules

TEST(EntryFilterRule, AreaThresholdsKeepOrDropTheDspKind)
{
    // One call made with the ZDSP kind selected, and the slot it must reach: NRK_IMPL_Zdsp if the
    // rule keeps the selection, NRK_IMPL_Tamsa if it falls back.
    struct Case {
        const char* what;
        NRK_API_INDEX index;
        WithFake withFake;
        std::function<void()> call;
        int slot;
    };
    // Set for the whole table because some of these thresholds apply only under the switch. With
    // it off, a tiny image reaches the DSP kind of such a rule, as the test on plain and starred
    // clauses shows.
    const HwChecks on(1);
    // Sizes sit around 25344, which is 176 x 144. What is multiplied differs: the median takes 192
    // x 132 = 25344 against 200 x 128 = 25600, and the 16-bit correlations take bytes, 32 x 792 =
    // 25344 against 32 x 800 = 25600. The float box counts width times 4, so 79 x 4 x 80 = 25280
    // falls back although its stride of 320 would give 25600. Some rows have area enough and fall
    // back for another reason: width 8 under a 9-wide kernel, height 16 under a 17-tall one,
    // stride 324.
    const std::vector<Case> cases = {
        // 25344 itself falls back everywhere but in the forward cosine transform.
        {"DCT 176x144", NRK_API_DCTu8, FAKE(nrkDCTu8_), [] { nrkDCTu8(A8, 176, 144, 0, B16, 0); }, NRK_IMPL_Zdsp},
        {"DCT 176x143", NRK_API_DCTu8, FAKE(nrkDCTu8_), [] { nrkDCTu8(A8, 176, 143, 0, B16, 0); }, NRK_IMPL_Tamsa},
        {"IDCT 176x144", NRK_API_IDCTs16, FAKE(nrkIDCTs16_), [] { nrkIDCTs16(A16, 176, 144, 0, B8, 0); },
         NRK_IMPL_Tamsa},
        {"IDCT 176x152", NRK_API_IDCTs16, FAKE(nrkIDCTs16_), [] { nrkIDCTs16(A16, 176, 152, 0, B8, 0); },
         NRK_IMPL_Zdsp},
        {"Gaussian3x3 176x144", NRK_API_FilterGaussian3x3u8_v2, FAKE(nrkFilterGaussian3x3u8_v2_),
         [] { nrkFilterGaussian3x3u8_v2(A8, 176, 144, 0, B8, 0, 1); }, NRK_IMPL_Tamsa},
        {"Gaussian3x3 176x146", NRK_API_FilterGaussian3x3u8_v2, FAKE(nrkFilterGaussian3x3u8_v2_),
         [] { nrkFilterGaussian3x3u8_v2(A8, 176, 146, 0, B8, 0, 1); }, NRK_IMPL_Zdsp},
        // The median multiplies the stride, not the width, by the height.
        {"Median stride 192 x 132", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8_v2(A8, 8, 132, 192, B8, 0); }, NRK_IMPL_Tamsa},
        {"Median stride 200 x 128", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8_v2(A8, 8, 128, 200, B8, 0); }, NRK_IMPL_Zdsp},
        {"Gaussian11x11 stride 200 x 128", NRK_API_FilterGaussian11x11u8_v2, FAKE(nrkFilterGaussian11x11u8_v2_),
         [] { nrkFilterGaussian11x11u8_v2(A8, 16, 128, 200, B8, 0, 1); }, NRK_IMPL_Zdsp},
        // Separable 16-bit correlations and the valid convolution count bytes.
        {"CorrSep9x9 w 8", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         [] { nrkFilterCorrSep9x9s16(K16, A16, 8, 4000, T16, B16); }, NRK_IMPL_Tamsa},
        {"CorrSep9x9 16x800", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         [] { nrkFilterCorrSep9x9s16(K16, A16, 16, 800, T16, B16); }, NRK_IMPL_Zdsp},
        {"CorrSep9x9 16x792", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         [] { nrkFilterCorrSep9x9s16(K16, A16, 16, 792, T16, B16); }, NRK_IMPL_Tamsa},
        {"CorrSep17x17 h 16", NRK_API_FilterCorrSep17x17s16_v3, FAKE(nrkFilterCorrSep17x17s16_v3_),
         [] { nrkFilterCorrSep17x17s16_v2(K16, A16, 1024, 16, 0, T16, B16, 0); }, NRK_IMPL_Tamsa},
        {"CorrSep17x17 h 17", NRK_API_FilterCorrSep17x17s16_v3, FAKE(nrkFilterCorrSep17x17s16_v3_),
         [] { nrkFilterCorrSep17x17s16_v2(K16, A16, 1024, 17, 0, T16, B16, 0); }, NRK_IMPL_Zdsp},
        {"ConvValid 100x100", NRK_API_ConvValids16, FAKE(nrkConvValids16_),
         [] { nrkConvValids16(A16, 100, 100, 0, B16, 5, 5, 0, C32, 0); }, NRK_IMPL_Tamsa},
        {"ConvValid 120x110", NRK_API_ConvValids16, FAKE(nrkConvValids16_),
         [] { nrkConvValids16(A16, 120, 110, 0, B16, 5, 5, 0, C32, 0); }, NRK_IMPL_Zdsp},
        {"ConvValid big kernel", NRK_API_ConvValids16, FAKE(nrkConvValids16_),
         [] { nrkConvValids16(A16, 100, 200, 0, B16, 100, 200, 0, C32, 0); }, NRK_IMPL_Zdsp},
        // The float box filter counts four bytes per element.
        {"BoxNxN 79x80", NRK_API_BoxFilterNxNf32, FAKE(nrkBoxFilterNxNf32_),
         [] { nrkBoxFilterNxNf32(Af, 79, 80, 320, 3, Bf, 0); }, NRK_IMPL_Tamsa},
        {"BoxNxN 80x80", NRK_API_BoxFilterNxNf32, FAKE(nrkBoxFilterNxNf32_),
         [] { nrkBoxFilterNxNf32(Af, 80, 80, 0, 3, Bf, 0); }, NRK_IMPL_Zdsp},
        {"BoxNxN stride 324", NRK_API_BoxFilterNxNf32, FAKE(nrkBoxFilterNxNf32_),
         [] { nrkBoxFilterNxNf32(Af, 80, 80, 324, 3, Bf, 0); }, NRK_IMPL_Tamsa},
    };
    // The selection has to be remade for each row, since the rows belong to different indexes. The
    // call list is not cleared here; the loop counts on a newly installed fake starting with an
    // empty list.
    for (const Case& c : cases) {
        SelectKind select(c.index, NRK_IMPL_Zdsp);
        c.withFake([&] {
            c.call();
            EXPECT_EQ(calledSlot(), c.slot) << c.what;
        });
    }
}

// Walks through the conditions under which the NxN correlation stays on the ZDSP kind: kernel
// size, image sides and source stride. Image and stride are chosen to be acceptable except for the
// one value a row is about.
TEST(EntryFilterRule, CorrSepNxNComparesKernelSizeAsSigned)
{
    FakeMember fake(nrkFuncTable.nrkFilterCorrSepNxNs16_);
    SelectKind select(NRK_API_FilterCorrSepNxNs16, NRK_IMPL_Zdsp);
    const HwChecks on(1);
    struct Case {
        // Signed, like the entry's parameter, so that a row can hold -7. The sides are unsigned
        // because two rows need heights around 2^31.
        int32_t knlSize;
        uint32_t w, h, srcStride;
        int slot;
    };
    // Sizes 7 and 127 stay while 5 and 8 fall back. Against a width of 128, size 127 fits and 129
    // does not. A stride of 260 falls back where 256 stays. The last two rows differ by 2 in
    // height: 0x7FFFFFFF is the largest positive 32-bit signed value and stays, while 0x80000001
    // reads as negative, so even a kernel of 7 is larger than that side.
    for (const Case& c : {Case{7, 128, 128, 256, NRK_IMPL_Zdsp}, Case{8, 128, 128, 256, NRK_IMPL_Tamsa},
                          Case{5, 128, 128, 256, NRK_IMPL_Tamsa},
                          // A negative size passes the rule's signed comparison to the fallback and
                          // is then refused by the check: no member runs.
                          Case{-7, 128, 128, 256, -1},
                          Case{129, 128, 200, 256, NRK_IMPL_Tamsa}, Case{127, 128, 200, 256, NRK_IMPL_Zdsp},
                          Case{7, 128, 128, 260, NRK_IMPL_Tamsa},
                          // A height of 2^31 or more is negative as a signed side: every kernel
                          // size exceeds it (the area of these two does not fall back).
                          Case{7, 101, 0x80000001u, 208, NRK_IMPL_Tamsa},
                          Case{7, 101, 0x7FFFFFFFu, 208, NRK_IMPL_Zdsp}}) {
        // The fake outlives the loop, so the list must be emptied by hand. Without this the second
        // row would find two calls and calledSlot would give -1.
        recordedCalls().clear();
        nrkFilterCorrSepNxNs16(K16, c.knlSize, A16, c.w, c.h, c.srcStride, T16, B16, 0);
        EXPECT_EQ(calledSlot(), c.slot) << c.knlSize << " " << c.w << "x" << c.h << " stride " << c.srcStride;
    }
}

// Runs the same misaligned source through two Gaussians with the switch off and on. The 5x5 rule
// falls back both times and the 11x11 rule stays both times, so neither result depends on the
// switch for this input.
TEST(EntryFilterRule, PlainDspClausesIgnoreTheSwitchWhileStarredOnesObeyIt)
{
    uint8_t* const src8 = A8 + 8; // a multiple of 8, not of 16
    struct Case {
        const char* what;
        uint32_t hwSwitch;
        // Expected slots for the 5x5 and the 11x11 Gaussian, in that order.
        int g5, g11;
    };
    for (const Case& c : {Case{"switch off", 0, NRK_IMPL_Tamsa, NRK_IMPL_Zdsp},
                          Case{"switch on", 1, NRK_IMPL_Tamsa, NRK_IMPL_Zdsp}}) {
        // Created inside the loop so that the switch is back at its former value before the next
        // row sets it and before the object for the last part of the test is made.
        const HwChecks hw(c.hwSwitch);
        {
            FakeMember fake(nrkFuncTable.nrkFilterGaussian5x5u8_v2_);
            SelectKind select(NRK_API_FilterGaussian5x5u8_v2, NRK_IMPL_Zdsp);
            // 256 x 200 = 51200 lies far above the area threshold of 25344, which leaves the
            // 8-byte aligned source as the reason for the fallback.
            nrkFilterGaussian5x5u8(src8, 256, 200, B8, 1);
            EXPECT_EQ(calledSlot(), c.g5) << c.what;
        }
        {
            FakeMember fake(nrkFuncTable.nrkFilterGaussian11x11u8_v2_);
            SelectKind select(NRK_API_FilterGaussian11x11u8_v2, NRK_IMPL_Zdsp);
            nrkFilterGaussian11x11u8(src8, 256, 200, B8, 1);
            EXPECT_EQ(calledSlot(), c.g11) << c.what;
        }
    }
    // With the switch off even a tiny image reaches the DSP kind of a starred rule.
    const HwChecks off(0);
    // A 5x5 image is the smallest this entry's check accepts, so the call goes as far below the
    // area threshold as it can and still reaches a member.
    FakeMember fake(nrkFuncTable.nrkBilateralFilter5x5u8_);
    SelectKind select(NRK_API_BilateralFilter5x5u8, NRK_IMPL_Rdsp);
    nrkBilateralFilter5x5u8(A8, 5, 5, 0, B8, 0);
    EXPECT_EQ(calledSlot(), NRK_IMPL_Rdsp);
}

// For five kinds in turn, makes one call with a bad stride, one with a bad address and one with
// neither. The first two must land on TAMSA and the third on the selected kind, which shows that
// the fallback comes from the arguments and not from the kind.
TEST(EntryFilterRule, EdgeWeightingFallsBackForEveryBackEndWhateverTheSwitch)
{
    FakeMember fake(nrkFuncTable.nrkEdgeWeightings16_);
    // The switch is off to show that this rule does not wait for it.
    const HwChecks off(0);
    for (NRK_IMPL kind : {NRK_IMPL_Zdsp, NRK_IMPL_Gpu, NRK_IMPL_Rdsp, NRK_IMPL_Kdsp, NRK_IMPL_Wdsp}) {
        SelectKind select(NRK_API_EdgeWeightings16, kind);
        recordedCalls().clear();
        // A stride of 100 is long enough for a row of 16 shorts, 32 bytes, so the check accepts
        // it. The fallback therefore comes from the rule: 100 is not a multiple of 8.
        nrkEdgeWeightings16(A16, 16, 8, 100, 1, 1, 1, 1, 1);
        EXPECT_EQ(calledSlot(), NRK_IMPL_Tamsa) << kind;
        recordedCalls().clear();
        nrkEdgeWeightings16(A16 + 4, 16, 8, 0, 1, 1, 1, 1, 1); // 8-byte aligned only
        EXPECT_EQ(calledSlot(), NRK_IMPL_Tamsa) << kind;
        recordedCalls().clear();
        // A stride of 0 counts as acceptable to the rule and reaches the member unchanged, so with
        // an aligned map the selected kind is kept.
        nrkEdgeWeightings16(A16, 16, 8, 0, 1, 1, 1, 1, 1);
        EXPECT_EQ(calledSlot(), kind) << kind;
    }
}

// The two spellings of each transposed Haar entry share an index and a member. They part over a
// source stride of 100 under the GPU kind: the Haar spelling falls back to TAMSA and the Harr
// spelling stays. With a stride of 0 both stay.
TEST(EntryFilterRule, HaarTransposeTwinsDifferOnlyInTheirGpuRule)
{
    struct Case {
        const char* what;
        std::function<void(uint32_t)> call;
        // Slot expected for a source stride of 100, the one input on which the two spellings are
        // shown to differ.
        int slotStride100;
    };
    const std::vector<Case> forward = {
        {"nrkDWTHaarTransposeu8", [](uint32_t s) { nrkDWTHaarTransposeu8(A8, 64, 8, s, B16, 0); }, NRK_IMPL_Tamsa},
        {"nrkDWTHarrTransposeu8", [](uint32_t s) { nrkDWTHarrTransposeu8(A8, 64, 8, s, B16, 0); }, NRK_IMPL_Gpu},
    };
    // The inverse uses a width of 48 because its source holds shorts: 96 bytes per row fit into
    // the stride of 100. With the 64 of the forward rows, 128 bytes would be needed and the check
    // would refuse the call.
    const std::vector<Case> inverse = {
        {"nrkIDWTHaarTransposes16", [](uint32_t s) { nrkIDWTHaarTransposes16(A16, 48, 8, s, B8, 0); },
         NRK_IMPL_Tamsa},
        {"nrkIDWTHarrTransposes16", [](uint32_t s) { nrkIDWTHarrTransposes16(A16, 48, 8, s, B8, 0); },
         NRK_IMPL_Gpu},
    };
    // Selects the GPU kind once and runs both spellings under it. The caller must already have
    // installed the fake for the member that belongs to the index, and that fake must stay alive
    // until the run ends.
    auto run = [](NRK_API_INDEX index, const std::vector<Case>& cases) {
        SelectKind select(index, NRK_IMPL_Gpu);
        for (const Case& c : cases) {
            recordedCalls().clear();
            c.call(100);
            EXPECT_EQ(calledSlot(), c.slotStride100) << c.what;
            recordedCalls().clear();
            c.call(0);
            EXPECT_EQ(calledSlot(), NRK_IMPL_Gpu) << c.what;
        }
    };
    {
        // The block ends the fake's life before the next one is made, so the forward and inverse
        // members are replaced one after the other.
        FakeMember fake(nrkFuncTable.nrkDWTHaarTransposeu8_);
        run(NRK_API_DWTHaarTransposeu8, forward);
    }
    {
        FakeMember fake(nrkFuncTable.nrkIDWTHaarTransposes16_);
        run(NRK_API_IDWTHaarTransposes16, inverse);
    }
    // Both twins still refuse an unaligned pair of images under the GPU kind.
    FakeMember fake(nrkFuncTable.nrkDWTHaarTransposeu8_);
    SelectKind select(NRK_API_DWTHaarTransposeu8, NRK_IMPL_Gpu);
    // The source is 8 bytes off a 16-byte boundary and the stride is 0. The spelling that
    // tolerated a stride of 100 still falls back here, so its rule looks at addresses even though
    // it lets that stride pass.
    nrkDWTHarrTransposeu8(A8 + 8, 64, 8, 0, B16, 0);
    EXPECT_EQ(calledSlot(), NRK_IMPL_Tamsa);
}

// Collects the conditions under which the GPU kind is kept or dropped, with the image sizes small
// because the area thresholds of the DSP kinds play no part here. Several rows come in pairs that
// differ in the one property in question.
TEST(EntryFilterRule, GpuAlignmentClauses)
{
    struct Case {
        const char* what;
        NRK_API_INDEX index;
        WithFake withFake;
        std::function<void()> call;
        int slot;
    };
    // In an unversioned entry the width doubles as the stride: a median 12 wide falls back and 16
    // stays, while the _v2 median keeps a width of 20 once its strides are 24 and 32. The 3x3 box
    // looks at the parity of the width and accepts odd addresses and strides of 19. Dilate accepts
    // a width of 6 that erode does not. A separable correlation 12 wide has rows of 24 bytes and
    // falls back; with a source stride of 32 it stays, although its destination stride still
    // defaults to 24.
    const std::vector<Case> cases = {
        {"Median v1 width 12", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8(A8, 12, 8, B8); }, NRK_IMPL_Tamsa},
        {"Median v1 width 16", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8(A8, 16, 8, B8); }, NRK_IMPL_Gpu},
        {"Median v2 stride 20", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8_v2(A8, 20, 8, 20, B8, 24); }, NRK_IMPL_Tamsa},
        {"Median v2 aligned", NRK_API_FilterMedian3x3u8_v2, FAKE(nrkFilterMedian3x3u8_v2_),
         [] { nrkFilterMedian3x3u8_v2(A8, 20, 8, 24, B8, 32); }, NRK_IMPL_Gpu},
        {"Gaussian3x3 odd height", NRK_API_FilterGaussian3x3u8_v2, FAKE(nrkFilterGaussian3x3u8_v2_),
         [] { nrkFilterGaussian3x3u8(A8, 16, 9, B8, 0); }, NRK_IMPL_Tamsa},
        {"Gaussian5x5s16 dst 8-aligned", NRK_API_FilterGaussian5x5s16_v2, FAKE(nrkFilterGaussian5x5s16_v2_),
         [] { nrkFilterGaussian5x5s16_v2(A16, 16, 8, 0, B16 + 4, 0, 0); }, NRK_IMPL_Tamsa},
        {"Box3x3 odd width", NRK_API_BoxFilter3x3u8, FAKE(nrkBoxFilter3x3u8_),
         [] { nrkBoxFilter3x3u8(A8 + 1, 17, 8, 17, B8 + 3, 17); }, NRK_IMPL_Tamsa},
        {"Box3x3 even width", NRK_API_BoxFilter3x3u8, FAKE(nrkBoxFilter3x3u8_),
         [] { nrkBoxFilter3x3u8(A8 + 1, 18, 8, 19, B8 + 3, 19); }, NRK_IMPL_Gpu},
        {"Dilate v1 even sizes", NRK_API_FilterDilate3x3u8_v2, FAKE(nrkFilterDilate3x3u8_v2_),
         [] { nrkFilterDilate3x3u8(A8 + 2, 6, 8, B8 + 2); }, NRK_IMPL_Gpu},
        {"Erode v1 width 6", NRK_API_FilterErode3x3u8_v2, FAKE(nrkFilterErode3x3u8_v2_),
         [] { nrkFilterErode3x3u8(A8, 6, 8, B8); }, NRK_IMPL_Tamsa},
        {"Corr3x3 odd height", NRK_API_FilterCorr3x3s8_v2, FAKE(nrkFilterCorr3x3s8_v2_),
         [] { nrkFilterCorr3x3s8(K8, A8, 16, 7, B8); }, NRK_IMPL_Tamsa},
        {"CorrSep v1 width 12", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         [] { nrkFilterCorrSep9x9s16(K16, A16, 12, 8, T16, B16); }, NRK_IMPL_Tamsa},
        {"CorrSep v2 width 12 stride 32", NRK_API_FilterCorrSep9x9s16_v3, FAKE(nrkFilterCorrSep9x9s16_v3_),
         [] { nrkFilterCorrSep9x9s16_v2(K16, A16, 12, 8, 32, T16, B16, 0); }, NRK_IMPL_Gpu},
        {"CorrSep NxN tmp 8-aligned", NRK_API_FilterCorrSepNxNs16, FAKE(nrkFilterCorrSepNxNs16_),
         [] { nrkFilterCorrSepNxNs16(K16, 7, A16, 12, 8, 0, T16 + 4, B16, 0); }, NRK_IMPL_Tamsa},
        {"Rule T dst stride 12", NRK_API_DWT53Tabs16, FAKE(nrkDWT53Tabs16_),
         [] { nrkDWT53Tabs16(A16, 4, 8, 0, B16, 12); }, NRK_IMPL_Tamsa},
        {"Rule T zero strides", NRK_API_DWT53Tabs16, FAKE(nrkDWT53Tabs16_),
         [] { nrkDWT53Tabs16(A16, 3, 8, 0, B16, 0); }, NRK_IMPL_Gpu},
    };
    for (const Case& c : cases) {
        // Selected before the fake is installed, which is fine because the selection is used when
        // the entry is called inside the body.
        SelectKind select(c.index, NRK_IMPL_Gpu);
        c.withFake([&] {
            c.call();
            EXPECT_EQ(calledSlot(), c.slot) << c.what;
        });
    }
}

// ---------------------------------------------------------------------------
// Frame

TEST(EntryFilterFrame, FailedCheckIsTracedFirstAndStatusEntriesRetryOnHandOver)
{
    {
        // Height 1 fails the last clause of the check, srcHeight > 1, while the strides of 0 are
        // allowed. The failure thus comes from the size alone, and the log must show the trace
        // line before the message.
        FakeMember fake(nrkFuncTable.nrkDWT53TabTransposes16_);
        SelectKind select(NRK_API_DWT53TabTransposes16, NRK_IMPL_C);
        LogCapture log;
        Tracing tracing(true);
        nrkDWT53TabTransposes16(A16, 16, 1, 0, B16, 0);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.records(),
                  (std::vector<LogRecord>{
                      {3, "norlak_runtime_log", "nrkDWT53TabTransposes16_CPU"},
                      {3, "norlak_lib_log",
                       assertion("nrkDWT53TabTransposes16",
                                 "src && dst && srcWidth && srcHeight && (srcStride == 0 || (srcStride >= srcWidth * "
                                 "sizeof(int16_t))) && (dstStride == 0 || (dstStride >= srcHeight* sizeof(int16_t))) "
                                 "&& srcHeight > 1")}}));
    }
    {
        FakeMember fake(nrkFuncTable.nrkFFTu8_);
        // The C kind is selected so that there is another slot to hand over to. With TAMSA
        // selected the first and second attempt could not be told apart by slot.
        SelectKind select(NRK_API_FFTu8, NRK_IMPL_C);
        LogCapture log;
        Tracing tracing(true);
        // This result makes the entry try again in the TAMSA slot. The fake returns it there too,
        // and the entry passes it on after the second attempt instead of trying a third time.
        fakeResult() = 0x8000;
        EXPECT_EQ(static_cast<int32_t>(nrkFFTu8(A8, 8, 8, 0, Bf, 0)), 0x8000);
        ASSERT_EQ(recordedCalls().size(), 2u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
        EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
        // The second attempt must get the same arguments as the first, default strides included: 8
        // bytes for the source row and 8 x 8 = 64 for the complex output row.
        EXPECT_EQ(bitsOf(recordedCalls()[0]), bitsOf(recordedCalls()[1]));
        EXPECT_EQ(bitsOf(recordedCalls()[1]), (std::vector<uint64_t>{a, 8, 8, 8, b, 64}));
        // One trace line for two member calls: the trace names the kind first chosen and is not
        // repeated for the hand-over.
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkFFTu8_CPU"});
    }
    {
        // A DSP kind that falls back is traced as TAMSA.
        FakeMember fake(nrkFuncTable.nrkBoxFilter5x5u8_v2_);
        // An 8x8 image has 64 pixels, far below the area threshold, so with the switch on the ZDSP
        // kind is dropped. The trace is written after that decision and therefore names TAMSA.
        SelectKind select(NRK_API_BoxFilter5x5u8_v2, NRK_IMPL_Zdsp);
        const HwChecks on(1);
        LogCapture log;
        Tracing tracing(true);
        // Success is expected although the block before set the fake result to 0x8000. This
        // depends on a newly created fake starting from a success result.
        EXPECT_EQ(nrkBoxFilter5x5u8_v2(A8, 8, 8, 8, B8, 8, true, NORLAK_BORDER_REPLICATE, 0), NORLAK_SUCCESS);
        EXPECT_EQ(calledSlot(), NRK_IMPL_Tamsa);
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkBoxFilter5x5u8_v2_TAMSA"});
    }
}

// Filtering in place is allowed when source and destination strides agree. The first call gives 0
// and 64, which agree because 0 has already become 16 x 4 = 64 when the two are compared. The
// second gives 0 and 80, and is refused with one message.
TEST(EntryFilterFrame, BoxFilterNxNAcceptsInPlaceOnlyWithEqualStrides)
{
    FakeMember fake(nrkFuncTable.nrkBoxFilterNxNf32_);
    LogCapture log;
    nrkBoxFilterNxNf32(Af, 16, 8, 0, 3, Af, 64);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(bitsOf(recordedCalls()[0]), (std::vector<uint64_t>{a, 16, 8, 64, 3, a, 64}));
    recordedCalls().clear();
    nrkBoxFilterNxNf32(Af, 16, 8, 0, 3, Af, 80);
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
}

// ---------------------------------------------------------------------------
// Mended faults: calls that used to reach a member with buffers too short for
// what it writes or reads, or with sizes it silently ignores.

TEST(EntryFilterMended, DestinationRowsShorterThanTheImageAreRefused)
{
    // Each of these checked only that the destination stride was non-zero.
    struct Case {
        // Label printed on failure; the cases share a single loop and have no other way to tell
        // themselves apart.
        const char* what;
        WithFake withFake;
        // Void and status entries report a refusal differently, so each row decides for itself and
        // returns a plain bool.
        std::function<bool()> refused; // true when the short stride was refused
    };
    // Judges a void entry: no member was called and exactly one library message appeared. The log
    // capture is made inside so that it sees this call alone. The call list is not cleared, so the
    // helper must run under a freshly installed fake.
    auto voidRefused = [](const std::function<void()>& call) {
        LogCapture log;
        call();
        return recordedCalls().empty() && log.messages("norlak_lib_log").size() == 1;
    };
    // A stride of 1 against a 16-byte row is non-zero and still far too short. The s16 and s32
    // rows use half a row instead, 16 of 32 bytes and 32 of 64. Some rows shorten the source
    // stride and not the destination, among them the v3 median, the v4 Gaussian and the v3 dilate,
    // so both sides of the check are covered.
    const std::vector<Case> cases = {
        {"Median v2", FAKE(nrkFilterMedian3x3u8_v2_),
         [&] { return voidRefused([] { nrkFilterMedian3x3u8_v2(A8, 16, 8, 0, B8, 1); }); }},
        {"Gaussian5x5 v2", FAKE(nrkFilterGaussian5x5u8_v2_),
         [&] { return voidRefused([] { nrkFilterGaussian5x5u8_v2(A8, 16, 8, 0, B8, 1, 1); }); }},
        {"Gaussian11x11 v2", FAKE(nrkFilterGaussian11x11u8_v2_),
         [&] { return voidRefused([] { nrkFilterGaussian11x11u8_v2(A8, 16, 16, 0, B8, 1, 1); }); }},
        {"Box3x3", FAKE(nrkBoxFilter3x3u8_), [&] { return voidRefused([] { nrkBoxFilter3x3u8(A8, 16, 8, 16, B8, 1); }); }},
        {"Box5x5", FAKE(nrkBoxFilter5x5u8_), [&] { return voidRefused([] { nrkBoxFilter5x5u8(A8, 16, 8, 16, B8, 1); }); }},
        {"Box11x11", FAKE(nrkBoxFilter11x11u8_),
         [&] { return voidRefused([] { nrkBoxFilter11x11u8(A8, 16, 16, 16, B8, 1); }); }},
        {"Median v3", FAKE(nrkFilterMedian3x3u8_v3_),
         [] { return nrkFilterMedian3x3u8_v3(A8, 16, 8, 1, B8, 0, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Gaussian3x3 v3", FAKE(nrkFilterGaussian3x3u8_v3_),
         [] { return nrkFilterGaussian3x3u8_v3(A8, 16, 8, 0, B8, 1, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Gaussian3x3 v4", FAKE(nrkFilterGaussian3x3u8_v4_),
         [] { return nrkFilterGaussian3x3u8_v4(A8, 16, 8, 1, B8, 0, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Gaussian5x5 v3", FAKE(nrkFilterGaussian5x5u8_v3_),
         [] { return nrkFilterGaussian5x5u8_v3(A8, 16, 8, 0, B8, 1, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Gaussian5x5s16 v3", FAKE(nrkFilterGaussian5x5s16_v3_),
         [] { return nrkFilterGaussian5x5s16_v3(A16, 16, 8, 0, B16, 16, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Gaussian5x5s32 v3", FAKE(nrkFilterGaussian5x5s32_v3_),
         [] { return nrkFilterGaussian5x5s32_v3(A32, 16, 8, 32, B32, 0, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Box3x3 v2", FAKE(nrkBoxFilter3x3u8_v2_),
         [] { return nrkBoxFilter3x3u8_v2(A8, 16, 8, 0, B8, 1, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Box3x3 v3", FAKE(nrkBoxFilter3x3u8_v3_),
         [] { return nrkBoxFilter3x3u8_v3(A8, 16, 8, 1, B8, 0, true, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Box5x5 v2", FAKE(nrkBoxFilter5x5u8_v2_),
         [] { return nrkBoxFilter5x5u8_v2(A8, 16, 8, 16, B8, 1, true, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Bilateral5x5 v2", FAKE(nrkBilateralFilter5x5u8_v2_),
         [] { return nrkBilateralFilter5x5u8_v2(A8, 16, 8, 0, B8, 1, 1.0f, 1.0f) == NORLAK_EBADPARAM; }},
        {"Bilateral9x9 v3", FAKE(nrkBilateralFilter9x9u8_v3_),
         [] { return nrkBilateralFilter9x9u8_v3(A8, 16, 9, 0, B8, 1, 1.0f, 1.0f, 1) == NORLAK_EBADPARAM; }},
        {"Bilateral recursive", FAKE(nrkBilateralFilterRecursiveu8_),
         [] { return nrkBilateralFilterRecursiveu8(A8, 16, 8, 0, B8, 1, 1.0f, 1.0f) == NORLAK_EBADPARAM; }},
        {"Dilate v3", FAKE(nrkFilterDilate3x3u8_v3_),
         [] { return nrkFilterDilate3x3u8_v3(A8, 16, 8, 1, B8, 0, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
        {"Erode v3", FAKE(nrkFilterErode3x3u8_v3_),
         [] { return nrkFilterErode3x3u8_v3(A8, 16, 8, 0, B8, 1, NORLAK_BORDER_UNDEFINED, 0) == NORLAK_EBADPARAM; }},
    };
    for (const Case& c : cases) {
        // The expectation runs inside the body, while the fake is still in the table. An entry
        // that wrongly accepts the stride then ends up in the fake and not in a real member.
        c.withFake([&] { EXPECT_TRUE(c.refused()) << c.what; });
    }
}

TEST(EntryFilterMended, RowLengthsAreComparedWithoutWrapAround)
{
    // Each width makes the 32-bit row length wrap to a few bytes, and the
    // default stride with it.
    {
        FakeMember fake(nrkFuncTable.nrkBoxFilterNxNf32_);
        LogCapture log;
        // 0x40000002 floats take 0x100000008 bytes, which is 8 when cut to 32 bits. With a stride
        // of 0 the default itself becomes 8; the next call passes 8 openly. Both are refused only
        // if the row length is compared at its full size.
        nrkBoxFilterNxNf32(Af, 0x40000002u, 8, 0, 3, Bf, 0);
        nrkBoxFilterNxNf32(Af, 0x40000002u, 8, 8, 3, Bf, 8);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkEdgeWeightings16_);
        LogCapture log;
        // 0x80000001 shorts take 0x100000002 bytes, cut to 2 in 32 bits. The stride of 2 equals
        // that shortened length and must not be taken for a full row.
        nrkEdgeWeightings16(A16, 0x80000001u, 8, 2, 1, 1, 1, 1, 1);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkNormalizeLocalBoxf32_);
        // Same width and strides as in the float box filter above, for an entry that reports by
        // status: 0 lets the default wrap, 8 matches the wrapped length.
        EXPECT_EQ(nrkNormalizeLocalBoxf32(Af, 0x40000002u, 8, 0, 3, 3, 0, Bf, 0), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkNormalizeLocalBoxf32(Af, 0x40000002u, 8, 8, 3, 3, 0, Bf, 8), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        FakeMember fake(nrkFuncTable.nrkFilterGaussian5x5s32_v2_);
        LogCapture log;
        // Four-byte integers wrap in the same way as floats, so the default stride for this width
        // comes out as 8 on both sides and must be refused.
        nrkFilterGaussian5x5s32_v2(A32, 0x40000002u, 8, 0, B32, 0, 1);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkFilterCorrNxNu8f32_);
        // Here the source has one byte per pixel, and its row length fits into 32 bits. It is the
        // float destination whose length wraps to 8, so this call tests the destination side of
        // the comparison.
        EXPECT_EQ(nrkFilterCorrNxNu8f32(Kf, 3, A8, 0x40000002u, 8, 0, Bf, 0), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        FakeMember fake(nrkFuncTable.nrkDCTu8_);
        LogCapture log;
        // Rounding up to whole blocks can wrap as well: 0xFFFFFFFC + 7 becomes 3 in 32 bits, which
        // rounds down to 0 blocks. At full size the row is 0x100000000 coefficients of 2 bytes,
        // more than even the largest 32-bit stride can hold, so the call must be refused.
        nrkDCTu8(A8, 0xFFFFFFFCu, 8, 0, B16, 0xFFFFFFFFu);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    }
}

// The two directions treat partial blocks differently. The forward transform accepts a width or
// height that is not a multiple of 8 as long as the output row holds whole blocks; the inverse
// refuses such sizes.
TEST(EntryFilterMended, CosineTransformsRefuseSizesTheyWouldSilentlyIgnore)
{
    {
        FakeMember fake(nrkFuncTable.nrkDCTu8_);
        LogCapture log;
        // A 12-pixel row needs two whole blocks of coefficients: 32 bytes.
        nrkDCTu8(A8, 12, 8, 0, B16, 24);
        // One byte short of the two blocks. The call before it passed 24, the length of 12 shorts
        // without rounding up.
        nrkDCTu8(A8, 12, 8, 0, B16, 31);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
        nrkDCTu8(A8, 12, 8, 0, B16, 32);
        // A height of 12 is accepted too, and the destination stride of 0 skips the row length
        // comparison. Two recorded calls are expected, since the two refused ones left the list
        // empty.
        nrkDCTu8(A8, 12, 12, 12, B16, 0);
        EXPECT_EQ(recordedCalls().size(), 2u);
    }
    {
        FakeMember fake(nrkFuncTable.nrkIDCTs16_);
        LogCapture log;
        // 12 is not a multiple of 8, first as the height and then as the width. Both calls leave
        // the strides at 0, so the refusal can only come from the size.
        nrkIDCTs16(A16, 8, 12, 0, B8, 0);
        nrkIDCTs16(A16, 12, 8, 0, B8, 0);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_lib_log").size(), 2u);
        // Twice the block size in height passes, which shows that the two refusals above are about
        // multiples of 8 and not about images larger than one block.
        nrkIDCTs16(A16, 8, 16, 0, B8, 0);
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
}

TEST(EntryFilterMended, FourierTransformsStayWithinTheirTables)
{
    FakeMember forward(nrkFuncTable.nrkFFTu8_);
    // The sizes refused here are powers of two, so it is the upper limit of 4096 that turns them
    // away, once in the width and once in the height. 0x80000000 also checks that a width whose
    // 8-byte output row wraps to 0 in 32 bits does not slip through.
    EXPECT_EQ(nrkFFTu8(A8, 8192, 2, 0, Bf, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFFTu8(A8, 2, 8192, 0, Bf, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkFFTu8(A8, 0x80000000u, 1, 0, Bf, 0), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    // The largest accepted size in both directions. The output stride, argument 5, is 4096 complex
    // values of 8 bytes, 32768.
    EXPECT_EQ(nrkFFTu8(A8, 4096, 4096, 0, Bf, 0), NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(recordedCalls()[0].args[5].bits, 32768u);

    // The forward fake is still installed, but for a different member. The list holds the accepted
    // forward call at this point, and the empty list expected after the two refusals relies on the
    // new fake having reset it.
    FakeMember inverse(nrkFuncTable.nrkIFFTf32_);
    // 16384 floats are 8192 points, twice the limit. The second call keeps the width small and
    // exceeds the limit in the number of rows.
    EXPECT_EQ(nrkIFFTf32(Af, 16384, 2, 0, B8, 0), NORLAK_EBADPARAM);
    EXPECT_EQ(nrkIFFTf32(Af, 16, 8192, 0, B8, 0), NORLAK_EBADPARAM);
    EXPECT_TRUE(recordedCalls().empty());
    // srcWidth counts floats: 8192 of them are 4096 points.
    EXPECT_EQ(nrkIFFTf32(Af, 8192, 4096, 0, B8, 0), NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // The default strides follow the two element types: 8192 floats of 4 bytes give 32768 for the
    // source, and 4096 points of one byte give 4096 for the output.
    EXPECT_EQ(bitsOf(recordedCalls()[0]), (std::vector<uint64_t>{a, 8192, 4096, 32768, b, 4096}));
}
