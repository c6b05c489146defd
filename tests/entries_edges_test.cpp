// Entry points of edges, gradients and thresholds and of features, matching
// and tracking: stride defaults, rules, checks and the frame, against
// recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

// Checks what the public entries do before and around their implementation, by putting recording
// fakes into the slot arrays of nrkFuncTable and comparing the slot and arguments that each call
// arrives with. Most tests are tables of small lambdas handed to four runners, which install a
// row's fake, select a kind where the table names one, capture the log and make the call; the rest
// do these steps by hand. recordedCalls() and fakeResult() are shared state, so a fake must be in
// place before a call and the record read before the next set-up. The buffers serve as addresses:
// a pool row has 256 bytes while calls describe images of 640x480 and more, so no call may reach a
// real implementation.
alignas(64) uint8_t g_pool[12][256];
// The row size of 256 is a multiple of 64, so every row starts on a 64-byte boundary like the pool
// itself. The alignment rows of the rule tests depend on this: A + 8 is then known to be on 8 but
// not on 16, and B + 4 on 4 but not on 8.
uint8_t* const A = g_pool[0];
uint8_t* const B = g_pool[1];

// Gives pool row i under the element type that a parameter wants. The index is not checked, so it
// has to stay within 0 to 11.
template <class T>
T* at(int i)
{
    // The typed pointer is passed on and compared as an address; no test reads or writes elements
    // through it, so the byte array never has to hold real objects of type T.
    return reinterpret_cast<T*>(g_pool[i]);
}

// DX16, DXF and DX8 are one address, row 2, and the three DY names are row 3. A call should use
// one of these families at a time, otherwise two parameters get the same pointer and a mix-up
// between them would go unseen.
int16_t* const DX16 = at<int16_t>(2);
int16_t* const DY16 = at<int16_t>(3);
float32_t* const DXF = at<float32_t>(2);
float32_t* const DYF = at<float32_t>(3);
int8_t* const DX8 = at<int8_t>(2);
int8_t* const DY8 = at<int8_t>(3);
uint32_t* const XY = at<uint32_t>(4);
uint32_t* const SCORES = at<uint32_t>(5);
uint32_t* const COUNT = at<uint32_t>(6);
// MASK is also at<uint32_t>(7), TEMP is at<uint32_t>(8), and F9 to F11 are rows 9 to 11, which the
// linear search calls use as uint32_t outputs. Check for such a clash before adding a call that
// needs many buffers.
uint8_t* const MASK = g_pool[7];
uint8_t* const TEMP = g_pool[8];
float32_t* const F9 = at<float32_t>(9);
float32_t* const F10 = at<float32_t>(10);
float32_t* const F11 = at<float32_t>(11);

// Typed nulls, so that expected argument lists record them as pointers.
int16_t* const NO16 = nullptr;
// Passed where a test leaves a float pointer out, both in the call and in the expected list, so
// that the two sides have the same pointer type.
float32_t* const NOF = nullptr;
uint8_t* const NO8 = nullptr;
void* const NOVOID = nullptr;

// The same address under another name, so that an in-place call does not pass
// one expression to two parameters.
uint8_t* sameBuffer(uint8_t* p)
{
    // The assembler text is empty, so the value does not change, but the "+r" operand tells the
    // compiler that p may have been rewritten. It can then no longer conclude that the result
    // equals the argument. This is GCC and Clang syntax.
    asm volatile("" : "+r"(p));
    return p;
}

// Builds the whole message, line end included, that an entry logs when its threshold pre-check
// refuses. It differs from the assertion() text of the ordinary check, which is how a test can
// tell which of the two stages refused a call.
std::string preCheck(const char* entry) { return std::string("Error at ") + entry + "\n"; }

using FakeFactory = std::function<std::shared_ptr<void>()>;

// Wraps one slot array of nrkFuncTable in a factory. The array type F (&)[NRK_IMPL_MAX] lets the
// compiler deduce the member's signature, so one helper serves entries with entirely different
// parameter lists.
template <class F>
FakeFactory fakes(F (&slots)[NRK_IMPL_MAX])
{
    // The fake is created when the factory is called, not when the table is built. Many rows can
    // therefore name the same slot array without their fakes being alive together. make_shared
    // remembers the real type, so destroying the shared_ptr<void> still runs the destructor of
    // FakeMember<F>. The captured reference is to the global table and outlives the lambda.
    return [&slots] { return std::make_shared<FakeMember<F>>(slots); };
}

// Compares two argument lists position by position, looking at both the bits and the real part of
// each Arg, so integers, pointers and floats go through the same loop. Floats must match exactly,
// which works because the expected values are the same literals that the call passed.
void expectArgs(const std::vector<Arg>& got, const std::vector<Arg>& want)
{
    // Has to stop here on a mismatch, since the loop indexes got by the size of want. ASSERT_EQ
    // leaves only this function: the caller goes on with its next statement or row.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // The index in the message is the zero-based position in the member's parameter list, not
        // in the entry's, and the two differ where an entry adds defaults.
        EXPECT_EQ(got[i].bits, want[i].bits) << "argument " << i;
        EXPECT_EQ(got[i].real, want[i].real) << "argument " << i;
    }
}

// One void entry: a call its check refuses (logged with the row's text) and a
// minimal valid call with the arguments the member must receive. The valid
// call runs under TAMSA for the index the entry must read: reaching slot 1
// proves it read that one.
struct VoidCase {
    // Used twice: as the scope name in failure messages and inside the expected assertion text. It
    // must therefore be the entry's exact name, also for a first version whose api and fake belong
    // to its successor.
    const char* entry;
    // The index whose kind the entry reads. A first version such as nrkFilterSobel3x3u8 reads the
    // index of the version it forwards to, so this does not always match the entry name.
    NRK_API_INDEX api;
    // Factory for the slot array that the valid call has to end in. Naming a wrong array would
    // leave the record empty and let the call go through to whatever the right array holds.
    FakeFactory fake;
    // The check's condition exactly as the entry logs it, with its spacing and brackets. It is
    // compared as a string, so a reformatted condition in an entry needs the same change here.
    const char* checkText;
    // Must break just the check, with arguments that any earlier stage accepts; otherwise the
    // message would not be the assertion text the runner waits for.
    std::function<void()> refused;
    std::function<void()> valid;
    // What the member receives once the entry has filled in stride defaults, minimum borders and
    // constants, so it often differs from the arguments written in valid.
    std::vector<Arg> expected;
};

// A non-void entry: refused silently with its failure value; a valid call
// returns what the member returns.
struct ValueCase {
    // Goes into the scope name only. Unlike in a void row there is no message to compare it with.
    const char* entry;
    NRK_API_INDEX api;
    FakeFactory fake;
    // What the entry returns on refusal. The tables use NORLAK_EBADPARAM, -1 and 0, depending on
    // the entry, so it is stated per row.
    int64_t failure;
    // Both calls widen their result to int64_t, so that status codes, counts and flags of
    // different types can share one table and one comparison.
    std::function<int64_t()> refused;
    std::function<int64_t()> valid;
    std::vector<Arg> expected;
};

// Put into fakeResult() so that a result passed through from the member is recognisable. It
// differs from the failure values 0 and -1 of the tables, so a refused call that reached the
// member after all would return 7 and fail the row.
constexpr int64_t kMemberResult = 7;

// Runs each row as a refused call followed by a valid one under the same fake and selected kind.
// Every row needs an empty record at its start, and the loop never clears it itself: it relies on
// the set-up of a row for that.
void runVoidCases(const std::vector<VoidCase>& cases)
{
    // With tracing off the entries write no trace line, so the number of log records can be
    // compared exactly: one for a refusal, none for a valid call.
    Tracing tracing(false);
    for (const VoidCase& c : cases) {
        SCOPED_TRACE(c.entry);
        // The fake lives until the end of the loop body and is declared before the kind selection
        // and the log capture, so it is the last of the three to be destroyed.
        const auto fake = c.fake();
        // Selecting TAMSA for this index alone is the point of the row: an entry that read another
        // index would not see the selection and would call a different slot.
        SelectKind select(c.api, NRK_IMPL_Tamsa);
        LogCapture log;
        // The refused call comes first, while the record is still empty. After the valid call an
        // empty record could no longer show that the member was left alone.
        c.refused();
        EXPECT_TRUE(recordedCalls().empty());
        // Counts records under all tags, and the next line looks only under norlak_lib_log.
        // Together they show that the assertion was logged once and that nothing else was.
        EXPECT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(c.entry, c.checkText)});

        // Drops the refusal's record so that the valid call is judged by its own log output.
        log.clear();
        c.valid();
        EXPECT_TRUE(log.records().empty());
        // Must stop on failure because element 0 is read next. It returns from the runner, so the
        // remaining rows of this table are not run in that case.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        // Checked last, when exactly one call is known to have been recorded.
        expectArgs(recordedCalls()[0].args, c.expected);
    }
}

// The counterpart for entries that return something. Refusal is recognised by the return value and
// by silence in the log, so there is no text to compare.
void runValueCases(const std::vector<ValueCase>& cases)
{
    Tracing tracing(false);
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto fake = c.fake();
        SelectKind select(c.api, NRK_IMPL_Tamsa);
        LogCapture log;
        // Set after the fake is installed and before either call, so that both calls of the row
        // see it. The refused call needs it as much as the valid one, because only then would a
        // leak to the member change the result.
        fakeResult() = kMemberResult;
        EXPECT_EQ(c.refused(), c.failure);
        EXPECT_TRUE(recordedCalls().empty());
        // A refusal that logged something would fail here even if it returned the right value:
        // these entries report through their result alone.
        EXPECT_TRUE(log.records().empty());

        // Shows that the entry hands the member's result back unchanged. Argument defaults are
        // checked separately below.
        EXPECT_EQ(c.valid(), kMemberResult);
        EXPECT_TRUE(log.records().empty());
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Tamsa);
        expectArgs(recordedCalls()[0].args, c.expected);
    }
}

// The slot that one call reaches under a selected kind and switch.
struct RuleCase {
    // Free text, used as the scope name. Several rows call the same entry, so the entry name would
    // not identify a failing row.
    const char* what;
    NRK_API_INDEX api;
    FakeFactory fake;
    // The kind asked for. The rule of the entry may turn it down, and then slot names the fallback
    // instead.
    NRK_IMPL kind;
    // Passed to HwSwitch for the duration of the row. Some rules apply only while the switch is 1,
    // which is why a few rows come in pairs that differ in nothing else.
    uint32_t hwSwitch;
    std::function<void()> call;
    // The slot that must record the call. Equal to kind when the rule lets the selection stand,
    // and NRK_IMPL_Tamsa when the call falls back.
    int slot;
};

// Looks only at which slot was reached; arguments and log are left to the other tables. A row's
// call must therefore be a valid one, since a refused call records nothing.
void runRuleCases(const std::vector<RuleCase>& cases)
{
    Tracing tracing(false);
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fake = c.fake();
        SelectKind select(c.api, c.kind);
        // Declared after the kind selection and before the call, because the entry reads both when
        // it decides which slot to use.
        HwSwitch hw(c.hwSwitch);
        c.call();
        // One record also rules out that the entry tried the selected slot first and then moved on
        // to the fallback.
        ASSERT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(recordedCalls()[0].slot, c.slot);
    }
}

// A call that used to pass and must now be refused: nothing reaches the
// member.
struct RefusalCase {
    // Scope name of the row, describing what is wrong with its call.
    const char* what;
    FakeFactory fake;
    // Returns a bool so that void and status entries fit one table. A status row compares the
    // return value; a void row captures the log itself and counts the assertion records.
    std::function<bool()> refused; // true when the entry reported the refusal
};

// Selects no kind, so the rows run under whatever is in force. That is enough here, since the
// calls must stop before any slot is used.
void runRefusals(const std::vector<RefusalCase>& cases)
{
    Tracing tracing(false);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fake = c.fake();
        // This capture is not examined. Void rows open another one inside their lambda, so
        // captures have to nest, with the inner one seeing the entry's message.
        LogCapture log;
        EXPECT_TRUE(c.refused());
        EXPECT_TRUE(recordedCalls().empty());
    }
}

// Named objects of the enumeration types, so that the same expression can stand in a call and in
// its expected argument list.
const nrkThreshType kBinary = NRK_THRESH_BINARY;
const nrkBorderType kReplicate = NORLAK_BORDER_REPLICATE;

// Four levels give each pyramid parameter of the LK entries its own address; two equal addresses
// would hide swapped arguments.
nrkPyramidLevel g_pyr[4];
nrkPyramidLevel_v2 g_pyr2[2];
nrkRectangleInt g_window;
nrkBox2D g_box;
nrkCircle g_circles[2];
nrkLine g_lines[2];
nrkLineSegment g_segments[2];
nrkKDTreeNodef32 g_nodes[2];
// Only the fifth member, the node array, is set. That is what separates this handle from
// g_unbuiltTree below and is enough for the query entry to accept it; the fake never looks inside.
nrkKDTreeDatas8f32 g_tree = {nullptr, nullptr, 0, nullptr, g_nodes, 0, 0, nullptr, 0, 0, nullptr, 0, 0};
// All members are zero or null, so it has no nodes. It is a valid pointer to an unusable tree, a
// different case from a null handle.
nrkKDTreeDatas8f32 g_unbuiltTree = {};
// Stays null throughout. Only its address is used, as the place where a created tree would be
// returned.
nrkKDTreeDatas8f32* g_treeOut;
const nrkTermCriteria kCriteria = {10, 0.5f};

// BY starts 8 elements or 16 bytes into the array, so both halves are on a 16-byte boundary and
// two outputs come from one object.
alignas(64) uint16_t g_u16[16];
uint16_t* const BX = &g_u16[0];
uint16_t* const BY = &g_u16[8];
// S32B starts 8 elements or 32 bytes in. Keep the 64-byte alignment: S32A also stands in for image
// data in the mean shift rule rows, where alignment could decide the slot.
alignas(64) int32_t g_s32[16];
int32_t* const S32A = &g_s32[0];
int32_t* const S32B = &g_s32[8];

} // namespace

// ---- Every entry: one refused call, one valid call ---------------------------

TEST(EntryEdgesSobelCanny, EveryEntryChecksAndCalls)
{
    // A stride of 0 stands for packed rows, so width 8 becomes stride 8 for the member; the first
    // versions have no stride parameter and pass the same 8. Each refusal sits just past a limit:
    // destination stride 7 for width 8, width 2 where more than 2 is needed, and for the third
    // Canny version a gradient stride of 15 where 8 values of 2 bytes need 16.
    runVoidCases({
        {"nrkFilterSobel3x3u8", NRK_API_FilterSobel3x3u8_v2, fakes(nrkFuncTable.nrkFilterSobel3x3u8_v2_),
         "src && width && height && dst", [] { nrkFilterSobel3x3u8(nullptr, 8, 8, B); },
         [] { nrkFilterSobel3x3u8(A, 8, 6, B); }, argsOf(A, 8, 6, 8, B, 8)},
        {"nrkFilterSobel3x3u8_v2", NRK_API_FilterSobel3x3u8_v2, fakes(nrkFuncTable.nrkFilterSobel3x3u8_v2_),
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth)",
         [] { nrkFilterSobel3x3u8_v2(A, 8, 6, 0, B, 7); }, [] { nrkFilterSobel3x3u8_v2(A, 8, 6, 0, B, 0); },
         argsOf(A, 8, 6, 8, B, 8)},
        {"nrkFilterCanny3x3u8", NRK_API_FilterCanny3x3u8_v2, fakes(nrkFuncTable.nrkFilterCanny3x3u8_v2_),
         "src && width && height && dst && (low <= high) && width > 2 && height > 2",
         [] { nrkFilterCanny3x3u8(A, 2, 8, B, 10, 20); }, [] { nrkFilterCanny3x3u8(A, 8, 6, B, 10, 20); },
         argsOf(A, 8, 6, 8, B, 8, 10, 20)},
        {"nrkFilterCanny3x3u8_v2", NRK_API_FilterCanny3x3u8_v2, fakes(nrkFuncTable.nrkFilterCanny3x3u8_v2_),
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth) && (low <= high) "
         "&& srcWidth > 2 && srcHeight > 2",
         [] { nrkFilterCanny3x3u8_v2(A, 2, 8, 0, B, 0, 10, 20); },
         [] { nrkFilterCanny3x3u8_v2(A, 8, 6, 0, B, 0, 10, 20); }, argsOf(A, 8, 6, 8, B, 8, 10, 20)},
        {"nrkFilterCanny3x3u8_v3", NRK_API_FilterCanny3x3u8_v3, fakes(nrkFuncTable.nrkFilterCanny3x3u8_v3_),
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dst && (dstStride >= srcWidth) && (gradStride >= "
         "2*srcWidth) && low <= high && srcWidth > 2 && srcHeight > 2",
         [] { nrkFilterCanny3x3u8_v3(A, 8, 6, 0, B, 0, DX16, DY16, 15, 10, 20); },
         [] { nrkFilterCanny3x3u8_v3(A, 8, 6, 0, B, 0, DX16, DY16, 0, 10, 20); },
         argsOf(A, 8, 6, 8, B, 8, DX16, DY16, 16, 10, 20)},
    });
    // The 3x3 and 5x5 rows show that one of the two derivative outputs may be null, but not both.
    // Their stride counts bytes, so 0 becomes 8 * 2 = 16 and 15 is refused. The 7x7 row breaks the
    // source stride instead, with 7 for width 8. Border type and value must arrive unchanged.
    runValueCases({
        {"nrkFilterSobel3x3u8s16", NRK_API_FilterSobel3x3u8s16, fakes(nrkFuncTable.nrkFilterSobel3x3u8s16_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkFilterSobel3x3u8s16(A, 8, 6, 0, NO16, NO16, 0, kReplicate, 0)}; },
         [] { return int64_t{nrkFilterSobel3x3u8s16(A, 8, 6, 0, NO16, DY16, 0, kReplicate, 9)}; },
         argsOf(A, 8, 6, 8, NO16, DY16, 16, kReplicate, 9)},
        {"nrkFilterSobel5x5u8s16", NRK_API_FilterSobel5x5u8s16, fakes(nrkFuncTable.nrkFilterSobel5x5u8s16_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkFilterSobel5x5u8s16(A, 8, 6, 0, DX16, DY16, 15, kReplicate, 0)}; },
         [] { return int64_t{nrkFilterSobel5x5u8s16(A, 8, 6, 0, DX16, NO16, 0, kReplicate, 0)}; },
         argsOf(A, 8, 6, 8, DX16, NO16, 16, kReplicate, 0)},
        {"nrkFilterSobel7x7u8s16", NRK_API_FilterSobel7x7u8s16, fakes(nrkFuncTable.nrkFilterSobel7x7u8s16_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkFilterSobel7x7u8s16(A, 8, 6, 7, DX16, DY16, 0, kReplicate, 0)}; },
         [] { return int64_t{nrkFilterSobel7x7u8s16(A, 8, 6, 0, DX16, DY16, 0, kReplicate, 0)}; },
         argsOf(A, 8, 6, 8, DX16, DY16, 16, kReplicate, 0)},
        {"nrkFilterCannyu8", NRK_API_FilterCannyu8, fakes(nrkFuncTable.nrkFilterCannyu8_), NORLAK_EBADPARAM,
         [] {
             // The norm type is the one argument that differs from the valid call below, so
             // nothing else can be the cause of the refusal. The cast is needed because 2 is
             // passed as a raw value to an enumeration parameter.
             return int64_t{nrkFilterCannyu8(A, 8, 6, 0, 3, 10, 20, static_cast<nrkNormType>(2), B, 0, DX16, DY16, 0)};
         },
         [] { return int64_t{nrkFilterCannyu8(A, 8, 6, 0, 3, 10, 20, NORLAK_NORM_L2, B, 0, DX16, DY16, 0)}; },
         argsOf(A, 8, 6, 8, uint8_t{3}, 10, 20, NORLAK_NORM_L2, B, 8, DX16, DY16, 16)},
    });
}

// Covers central-difference and Sobel gradients, interleaved and planar, in their successive
// versions. First versions have no output stride and end in the slots of a later version, so their
// rows also show which stride they work out.
TEST(EntryEdgesGradients, EveryEntryChecksAndCalls)
{
    // Interleaved rows hold an x and y pair for srcWidth - 2 pixels. For width 8 that is 6 * 2 * 2
    // = 24 bytes, so the rows using this text refuse 23 and expect 24 as the default.
    const char* interleaved16 = "src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride "
                                ">= ((srcWidth-2)*2*sizeof(int16_t)))";
    // The same bound with 4-byte elements: width 8 needs 6 * 2 * 4 = 48 bytes, and 47 is refused.
    const char* interleavedF = "src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients && (gradStride >= "
                               "((srcWidth-2)*2*sizeof(float)))";
    // The first versions cannot be given a gradient stride, so their check ends at the output
    // pointer. The same holds for the planar text below.
    const char* firstInterleaved = "src && srcWidth && srcHeight && (srcStride >= srcWidth) && gradients";
    const char* firstPlanar = "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy";
    // One plane has srcWidth elements, with no pixels left out at the sides: 8 * 2 = 16 bytes, so
    // 15 is refused.
    const char* planar16 =
        "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(int16_t)))";
    // For floats the bound is width times 4, taken from the width even when the source rows are
    // padded: width 64 with source stride 80 needs 256 bytes, and 255 is refused.
    const char* planarF =
        "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= (srcWidth*sizeof(float)))";
    // The refusals take turns at null pointers, zero sizes, short source strides and short output
    // strides, so that between them each part of the shared texts is used. A width of 1 is also
    // refused: srcWidth - 2 goes below zero in unsigned arithmetic, which makes the bound huge,
    // and a default stride of 0 must not get round it.
    runVoidCases({
        // First versions: 640 pixels give 638 pairs, 2552 and 5104 bytes.
        {"nrkImageGradientInterleaveds16", NRK_API_ImageGradientInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleaveds16_v2_), firstInterleaved,
         [] { nrkImageGradientInterleaveds16(A, 8, 4, 7, DX16); },
         [] { nrkImageGradientInterleaveds16(A, 640, 4, 0, DX16); }, argsOf(A, 640, 4, 640, DX16, 2552)},
        {"nrkImageGradientInterleaveds16_v2", NRK_API_ImageGradientInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleaveds16_v2_), interleaved16,
         [] { nrkImageGradientInterleaveds16_v2(A, 8, 4, 0, DX16, 23); },
         [] { nrkImageGradientInterleaveds16_v2(A, 8, 4, 0, DX16, 0); }, argsOf(A, 8, 4, 8, DX16, 24)},
        {"nrkImageGradientInterleavedf32", NRK_API_ImageGradientInterleavedf32_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleavedf32_v2_), firstInterleaved,
         [] { nrkImageGradientInterleavedf32(A, 8, 4, 0, NOF); },
         [] { nrkImageGradientInterleavedf32(A, 640, 4, 0, DXF); }, argsOf(A, 640, 4, 640, DXF, 5104)},
        {"nrkImageGradientInterleavedf32_v2", NRK_API_ImageGradientInterleavedf32_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleavedf32_v2_), interleavedF,
         [] { nrkImageGradientInterleavedf32_v2(A, 8, 4, 0, DXF, 47); },
         [] { nrkImageGradientInterleavedf32_v2(A, 8, 4, 0, DXF, 0); }, argsOf(A, 8, 4, 8, DXF, 48)},
        {"nrkImageGradientPlanars16", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), firstPlanar,
         [] { nrkImageGradientPlanars16(A, 8, 4, 0, DX16, NO16); },
         [] { nrkImageGradientPlanars16(A, 8, 4, 0, DX16, DY16); }, argsOf(A, 8, 4, 8, DX16, DY16, 16)},
        {"nrkImageGradientPlanars16_v2", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), planar16,
         [] { nrkImageGradientPlanars16_v2(A, 8, 4, 0, DX16, DY16, 15); },
         [] { nrkImageGradientPlanars16_v2(A, 8, 4, 0, DX16, DY16, 0); }, argsOf(A, 8, 4, 8, DX16, DY16, 16)},
        {"nrkImageGradientPlanarf32", NRK_API_ImageGradientPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanarf32_v2_), firstPlanar,
         [] { nrkImageGradientPlanarf32(A, 0, 4, 0, DXF, DYF); },
         [] { nrkImageGradientPlanarf32(A, 8, 4, 0, DXF, DYF); }, argsOf(A, 8, 4, 8, DXF, DYF, 32)},
        // The float planes default to the source row layout: 80 * 4.
        {"nrkImageGradientPlanarf32_v2", NRK_API_ImageGradientPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanarf32_v2_), planarF,
         [] { nrkImageGradientPlanarf32_v2(A, 64, 4, 80, DXF, DYF, 255); },
         [] { nrkImageGradientPlanarf32_v2(A, 64, 4, 80, DXF, DYF, 0); }, argsOf(A, 64, 4, 80, DXF, DYF, 320)},
        {"nrkImageGradientSobelInterleaveds16", NRK_API_ImageGradientSobelInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelInterleaveds16_v2_), firstInterleaved,
         [] { nrkImageGradientSobelInterleaveds16(A, 8, 0, 0, DX16); },
         [] { nrkImageGradientSobelInterleaveds16(A, 8, 4, 0, DX16); }, argsOf(A, 8, 4, 8, DX16, 24)},
        {"nrkImageGradientSobelInterleaveds16_v2", NRK_API_ImageGradientSobelInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelInterleaveds16_v2_), interleaved16,
         [] { nrkImageGradientSobelInterleaveds16_v2(A, 1, 4, 0, DX16, 0); },
         [] { nrkImageGradientSobelInterleaveds16_v2(A, 8, 4, 0, DX16, 0); }, argsOf(A, 8, 4, 8, DX16, 24)},
        {"nrkImageGradientSobelInterleaveds16_v3", NRK_API_ImageGradientSobelInterleaveds16_v3,
         fakes(nrkFuncTable.nrkImageGradientSobelInterleaveds16_v3_), interleaved16,
         [] { nrkImageGradientSobelInterleaveds16_v3(A, 8, 4, 0, DX16, 23); },
         [] { nrkImageGradientSobelInterleaveds16_v3(A, 8, 4, 0, DX16, 0); }, argsOf(A, 8, 4, 8, DX16, 24)},
        {"nrkImageGradientSobelInterleavedf32", NRK_API_ImageGradientSobelInterleavedf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelInterleavedf32_v2_), firstInterleaved,
         [] { nrkImageGradientSobelInterleavedf32(NO8, 8, 4, 0, DXF); },
         [] { nrkImageGradientSobelInterleavedf32(A, 8, 4, 0, DXF); }, argsOf(A, 8, 4, 8, DXF, 48)},
        {"nrkImageGradientSobelInterleavedf32_v2", NRK_API_ImageGradientSobelInterleavedf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelInterleavedf32_v2_), interleavedF,
         [] { nrkImageGradientSobelInterleavedf32_v2(A, 8, 4, 0, DXF, 47); },
         [] { nrkImageGradientSobelInterleavedf32_v2(A, 8, 4, 0, DXF, 0); }, argsOf(A, 8, 4, 8, DXF, 48)},
        {"nrkImageGradientSobelPlanars16", NRK_API_ImageGradientSobelPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanars16_v2_), firstPlanar,
         [] { nrkImageGradientSobelPlanars16(A, 8, 4, 0, NO16, DY16); },
         [] { nrkImageGradientSobelPlanars16(A, 8, 4, 0, DX16, DY16); }, argsOf(A, 8, 4, 8, DX16, DY16, 16)},
        {"nrkImageGradientSobelPlanars16_v2", NRK_API_ImageGradientSobelPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanars16_v2_), planar16,
         [] { nrkImageGradientSobelPlanars16_v2(A, 8, 4, 0, DX16, DY16, 15); },
         [] { nrkImageGradientSobelPlanars16_v2(A, 8, 4, 0, DX16, DY16, 0); }, argsOf(A, 8, 4, 8, DX16, DY16, 16)},
        {"nrkImageGradientSobelPlanars16_v3", NRK_API_ImageGradientSobelPlanars16_v3,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanars16_v3_), planar16,
         [] { nrkImageGradientSobelPlanars16_v3(A, 8, 4, 0, DX16, DY16, 15); },
         [] { nrkImageGradientSobelPlanars16_v3(A, 8, 4, 0, DX16, DY16, 0); }, argsOf(A, 8, 4, 8, DX16, DY16, 16)},
        {"nrkImageGradientSobelPlanars8", NRK_API_ImageGradientSobelPlanars8_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanars8_v2_), firstPlanar,
         [] { nrkImageGradientSobelPlanars8(A, 8, 4, 7, DX8, DY8); },
         [] { nrkImageGradientSobelPlanars8(A, 8, 4, 0, DX8, DY8); }, argsOf(A, 8, 4, 8, DX8, DY8, 8)},
        {"nrkImageGradientSobelPlanars8_v2", NRK_API_ImageGradientSobelPlanars8_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanars8_v2_),
         "src && srcWidth && srcHeight && (srcStride >= srcWidth) && dx && dy && (dxyStride >= srcWidth)",
         [] { nrkImageGradientSobelPlanars8_v2(A, 8, 4, 0, DX8, DY8, 7); },
         [] { nrkImageGradientSobelPlanars8_v2(A, 8, 4, 0, DX8, DY8, 0); }, argsOf(A, 8, 4, 8, DX8, DY8, 8)},
        {"nrkImageGradientSobelPlanarf32", NRK_API_ImageGradientSobelPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32_v2_), firstPlanar,
         [] { nrkImageGradientSobelPlanarf32(A, 8, 4, 0, DXF, NOF); },
         [] { nrkImageGradientSobelPlanarf32(A, 8, 4, 0, DXF, DYF); }, argsOf(A, 8, 4, 8, DXF, DYF, 32)},
        // Unlike the central-difference planes, the default is srcWidth * 4.
        {"nrkImageGradientSobelPlanarf32_v2", NRK_API_ImageGradientSobelPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32_v2_), planarF,
         [] { nrkImageGradientSobelPlanarf32_v2(A, 64, 4, 80, DXF, DYF, 255); },
         [] { nrkImageGradientSobelPlanarf32_v2(A, 64, 4, 80, DXF, DYF, 0); }, argsOf(A, 64, 4, 80, DXF, DYF, 256)},
        // The element stride of the first version reaches its successor in
        // bytes.
        {"nrkImageGradientSobelPlanarf32f32", NRK_API_ImageGradientSobelPlanarf32f32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_),
         "src && srcWidth && srcHeight && srcStride >= srcWidth && dx && dy",
         [] { nrkImageGradientSobelPlanarf32f32(F9, 8, 4, 7, DXF, DYF); },
         [] { nrkImageGradientSobelPlanarf32f32(F9, 8, 4, 10, DXF, DYF); }, argsOf(F9, 8, 4, 40, DXF, DYF, 32)},
        {"nrkImageGradientSobelPlanarf32f32_v2", NRK_API_ImageGradientSobelPlanarf32f32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_),
         "src && srcWidth && srcHeight && (srcStride >= (srcWidth*sizeof(float))) && dx && dy && (dxyStride >= "
         "(srcWidth*sizeof(float)))",
         [] { nrkImageGradientSobelPlanarf32f32_v2(F9, 8, 4, 31, DXF, DYF, 0); },
         [] { nrkImageGradientSobelPlanarf32f32_v2(F9, 8, 4, 0, DXF, DYF, 0); }, argsOf(F9, 8, 4, 32, DXF, DYF, 32)},
    });
    // The third version returns a status, so its refusal is silent, while the second version of
    // the same filter logs an assertion. The limit itself is the same: 8 * 4 = 32 bytes, with 31
    // refused.
    runValueCases({
        {"nrkImageGradientSobelPlanarf32_v3", NRK_API_ImageGradientSobelPlanarf32_v3,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32_v3_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkImageGradientSobelPlanarf32_v3(A, 8, 4, 0, DXF, DYF, 31)}; },
         [] { return int64_t{nrkImageGradientSobelPlanarf32_v3(A, 8, 4, 0, DXF, DYF, 0)}; },
         argsOf(A, 8, 4, 8, DXF, DYF, 32)},
    });
}

// Covers fixed, Otsu, range and adaptive thresholds and the edge pixel list. Later versions return
// a status and sit in the second table, where some of their limits differ from the first versions.
TEST(EntryEdgesThresholds, EveryEntryChecksAndCalls)
{
    // A threshold of 0x80000000 is negative once read as signed, which is how the fixed threshold
    // refuses it. The adaptive rows sit on both sides of the smallest image: Gaussian 3x3 takes
    // 2x2, mean 3x3 needs 3x3, the 5x5 filters need 5 each way and the 11x11 filters 11. The
    // constant subtracted may be negative, so -2 has to arrive as -2.
    runVoidCases({
        {"nrkFilterThresholdu8", NRK_API_FilterThresholdu8_v2, fakes(nrkFuncTable.nrkFilterThresholdu8_v2_),
         "src && dst && (signed)threshold >= 0", [] { nrkFilterThresholdu8(A, 8, 4, B, 0x80000000u); },
         [] { nrkFilterThresholdu8(A, 8, 4, B, 100); }, argsOf(A, 8, 4, 8, B, 8, 100)},
        {"nrkFilterThresholdu8_v2", NRK_API_FilterThresholdu8_v2, fakes(nrkFuncTable.nrkFilterThresholdu8_v2_),
         "src && dst && dstStride && srcStride && (srcStride >=srcWidth) && (dstStride >= srcWidth) && "
         "(signed)threshold >= 0",
         [] { nrkFilterThresholdu8_v2(A, 8, 4, 7, B, 0, 100); }, [] { nrkFilterThresholdu8_v2(A, 8, 4, 0, B, 0, 100); },
         argsOf(A, 8, 4, 8, B, 8, 100)},
        {"nrkFilterThresholdOtsuu8", NRK_API_FilterThresholdOtsuu8, fakes(nrkFuncTable.nrkFilterThresholdOtsuu8_),
         "src && dst && srcStride >= srcWidth && dstStride >= srcWidth",
         [] { nrkFilterThresholdOtsuu8(A, 8, 4, 7, B, 0, kBinary); },
         [] { nrkFilterThresholdOtsuu8(A, 8, 4, 0, B, 0, NRK_THRESH_BINARY_INV); },
         argsOf(A, 8, 4, 8, B, 8, NRK_THRESH_BINARY_INV)},
        {"nrkAdaptiveThresholdGaussian3x3u8", NRK_API_AdaptiveThresholdGaussian3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian3x3u8_),
         "src && dst && (srcWidth > 1) && (srcHeight > 1) && (srcStride >= srcWidth) && (dstStride >= srcWidth)",
         [] { nrkAdaptiveThresholdGaussian3x3u8(A, 1, 4, 0, 255, kBinary, 2, B, 0); },
         [] { nrkAdaptiveThresholdGaussian3x3u8(A, 2, 2, 0, 255, kBinary, -2, B, 0); },
         argsOf(A, 2, 2, 2, uint8_t{255}, kBinary, -2, B, 2)},
        {"nrkAdaptiveThresholdGaussian5x5u8", NRK_API_AdaptiveThresholdGaussian5x5u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian5x5u8_),
         "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dstStride && "
         "srcHeight > 4 && srcWidth > 4",
         [] { nrkAdaptiveThresholdGaussian5x5u8(A, 8, 4, 0, 255, kBinary, 2, B, 0); },
         [] { nrkAdaptiveThresholdGaussian5x5u8(A, 8, 5, 0, 200, kBinary, 2, B, 0); },
         argsOf(A, 8, 5, 8, uint8_t{200}, kBinary, 2, B, 8)},
        {"nrkAdaptiveThresholdGaussian11x11u8", NRK_API_AdaptiveThresholdGaussian11x11u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian11x11u8_),
         "src && dst && srcWidth > 10 && srcHeight && (srcStride >= srcWidth) && (dstStride >= srcWidth) && dstStride "
         "&& srcHeight > 10",
         [] { nrkAdaptiveThresholdGaussian11x11u8(A, 11, 10, 0, 255, kBinary, 2, B, 0); },
         [] { nrkAdaptiveThresholdGaussian11x11u8(A, 11, 11, 0, 255, kBinary, 2, B, 0); },
         argsOf(A, 11, 11, 11, uint8_t{255}, kBinary, 2, B, 11)},
        {"nrkAdaptiveThresholdMean3x3u8", NRK_API_AdaptiveThresholdMean3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_),
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth ) && (dstStride >= "
         "srcWidth) && srcWidth > 2 && srcHeight > 2",
         [] { nrkAdaptiveThresholdMean3x3u8(A, 3, 2, 0, 255, kBinary, 2, B, 0); },
         [] { nrkAdaptiveThresholdMean3x3u8(A, 3, 3, 0, 255, kBinary, 2, B, 0); },
         argsOf(A, 3, 3, 3, uint8_t{255}, kBinary, 2, B, 3)},
        {"nrkAdaptiveThresholdMean5x5u8", NRK_API_AdaptiveThresholdMean5x5u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean5x5u8_),
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && (srcStride >=srcWidth) && (dstStride >= "
         "srcWidth) && srcWidth > 4 && srcHeight > 4",
         [] { nrkAdaptiveThresholdMean5x5u8(A, 5, 5, 4, 255, kBinary, 2, B, 0); },
         [] { nrkAdaptiveThresholdMean5x5u8(A, 5, 5, 0, 255, kBinary, 2, B, 0); },
         argsOf(A, 5, 5, 5, uint8_t{255}, kBinary, 2, B, 5)},
        {"nrkAdaptiveThresholdMean11x11u8", NRK_API_AdaptiveThresholdMean11x11u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean11x11u8_),
         "src && dst && srcWidth && srcHeight && srcStride && dstStride && ( srcStride >=srcWidth) && (dstStride >= "
         "srcWidth) && srcWidth > 10 && srcHeight > 10",
         [] { nrkAdaptiveThresholdMean11x11u8(A, 11, 11, 0, 255, kBinary, 2, NO8, 0); },
         [] { nrkAdaptiveThresholdMean11x11u8(A, 11, 11, 0, 255, kBinary, 2, B, 0); },
         argsOf(A, 11, 11, 11, uint8_t{255}, kBinary, 2, B, 11)},
        {"nrkImageDetectEdgePixelsu8", NRK_API_ImageDetectEdgePixelsu8, fakes(nrkFuncTable.nrkImageDetectEdgePixelsu8_),
         "gxgy && mag && nEdgePixels && coordEdgePixels",
         [] { nrkImageDetectEdgePixelsu8(DX16, nullptr, 64, 1, 2, 16, 8, 4, 0.5f, 10, COUNT, XY); },
         [] { nrkImageDetectEdgePixelsu8(DX16, SCORES, 64, 1, 2, 16, 8, 4, 0.5f, 10, COUNT, XY); },
         argsOf(DX16, SCORES, 64, 1, 2, 16, 8, 4, 0.5f, 10, COUNT, XY)},
    });
    // The first range entry does not refuse a width of 0 as such. With strides 0 the defaults are
    // 0 as well and the call fails, while strides of 16 let width 0 through. The second Gaussian
    // 3x3 version needs 3 pixels each way, so the 2x2 image that the first version accepts is too
    // small here.
    runValueCases({
        {"nrkFilterThresholdu8_v3", NRK_API_FilterThresholdu8_v3, fakes(nrkFuncTable.nrkFilterThresholdu8_v3_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkFilterThresholdu8_v3(A, 8, 4, 0, B, 0, 0x80000000u, 255, 0)}; },
         [] { return int64_t{nrkFilterThresholdu8_v3(A, 8, 4, 0, B, 0, 100, 255, 1)}; },
         argsOf(A, 8, 4, 8, B, 8, 100, uint8_t{255}, uint8_t{1})},
        {"nrkFilterThresholdRangeu8", NRK_API_FilterThresholdRangeu8, fakes(nrkFuncTable.nrkFilterThresholdRangeu8_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkFilterThresholdRangeu8(A, 0, 4, 0, B, 0, 10, 20)}; },
         [] { return int64_t{nrkFilterThresholdRangeu8(A, 0, 4, 16, B, 16, 10, 20)}; },
         argsOf(A, 0, 4, 16, B, 16, uint8_t{10}, uint8_t{20})},
        {"nrkFilterThresholdRangeu8_v2", NRK_API_FilterThresholdRangeu8_v2,
         fakes(nrkFuncTable.nrkFilterThresholdRangeu8_v2_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkFilterThresholdRangeu8_v2(A, 8, 4, 0, B, 7, 10, 20, 255, 0)}; },
         [] { return int64_t{nrkFilterThresholdRangeu8_v2(A, 8, 4, 0, B, 0, 10, 20, 255, 3)}; },
         argsOf(A, 8, 4, 8, B, 8, uint8_t{10}, uint8_t{20}, uint8_t{255}, uint8_t{3})},
        {"nrkAdaptiveThresholdGaussian3x3u8_v2", NRK_API_AdaptiveThresholdGaussian3x3u8_v2,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian3x3u8_v2_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkAdaptiveThresholdGaussian3x3u8_v2(A, 2, 3, 0, 255, kBinary, 2, B, 0)}; },
         [] { return int64_t{nrkAdaptiveThresholdGaussian3x3u8_v2(A, 3, 3, 0, 255, kBinary, 2, B, 0)}; },
         argsOf(A, 3, 3, 3, uint8_t{255}, kBinary, 2, B, 3)},
        {"nrkAdaptiveThresholdGaussian5x5u8_v2", NRK_API_AdaptiveThresholdGaussian5x5u8_v2,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian5x5u8_v2_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkAdaptiveThresholdGaussian5x5u8_v2(A, 5, 4, 0, 255, kBinary, 2, B, 0)}; },
         [] { return int64_t{nrkAdaptiveThresholdGaussian5x5u8_v2(A, 5, 5, 0, 255, kBinary, 2, B, 0)}; },
         argsOf(A, 5, 5, 5, uint8_t{255}, kBinary, 2, B, 5)},
        {"nrkAdaptiveThresholdMean3x3u8_v2", NRK_API_AdaptiveThresholdMean3x3u8_v2,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_v2_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkAdaptiveThresholdMean3x3u8_v2(A, 3, 3, 0, 255, kBinary, 2, B, 2)}; },
         [] { return int64_t{nrkAdaptiveThresholdMean3x3u8_v2(A, 3, 3, 0, 255, kBinary, 2, B, 0)}; },
         argsOf(A, 3, 3, 3, uint8_t{255}, kBinary, 2, B, 3)},
        {"nrkAdaptiveThresholdMean5x5u8_v2", NRK_API_AdaptiveThresholdMean5x5u8_v2,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean5x5u8_v2_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkAdaptiveThresholdMean5x5u8_v2(A, 5, 5, 4, 255, kBinary, 2, B, 0)}; },
         [] { return int64_t{nrkAdaptiveThresholdMean5x5u8_v2(A, 5, 5, 0, 255, kBinary, 2, B, 0)}; },
         argsOf(A, 5, 5, 5, uint8_t{255}, kBinary, 2, B, 5)},
    });
}

// The descriptor helpers report refusal with -1. The corner entries are void, and most rows place
// the image size just below and just above twice the border.
TEST(EntryEdgesFeatures, DescriptorsAndFastEntriesCheckAndCall)
{
    // Only pointers and one count are wrong in the refused calls; the descriptor entries have no
    // strides that would need a default.
    runValueCases({
        {"nrkDescriptor17x17u8To36s8", NRK_API_Descriptor17x17u8To36s8,
         fakes(nrkFuncTable.nrkDescriptor17x17u8To36s8_), -1,
         [] { return int64_t{nrkDescriptor17x17u8To36s8(A, DX8, nullptr)}; },
         [] { return int64_t{nrkDescriptor17x17u8To36s8(A, DX8, S32A)}; }, argsOf(A, DX8, S32A)},
        // temp is not tested.
        {"nrkDescriptorSampledMeanAndVar36f32", NRK_API_DescriptorSampledMeanAndVar36f32,
         fakes(nrkFuncTable.nrkDescriptorSampledMeanAndVar36f32_), -1,
         [] { return int64_t{nrkDescriptorSampledMeanAndVar36f32(F9, 0, 5, nullptr, F10, F11, NOF)}; },
         [] { return int64_t{nrkDescriptorSampledMeanAndVar36f32(F9, 1, 5, S32A, F10, F11, NOF)}; },
         argsOf(F9, 1, 5, S32A, F10, F11, NOF)},
    });
    // The text shows the border as the entry sees it after raising it to at least 3. That is why
    // border 2 on width 6 is refused although 2 * 2 is less than 6. A border of 3 or more is kept:
    // the FAST-10 row passes 5, and 5 * 2 = 10 is below its height of 11.
    const char* fast9 = "src && xy && numcorners && stride >= width && border*2 < width && border*2 < height";
    // The mask pointer is part of the check, while the mask's own size and stride do not appear in
    // it.
    const char* fast9Mask =
        "src && xy && numcorners && bitMask && stride >= width && border*2 < width && border*2 < height";
    // Used by two entries that end in different slots: nrkCornerFast9Scoreu8 in the v3 member and
    // nrkCornerFast9Scoreu8_v2 in the v4 member, which also takes the suppression flag and its
    // scratch buffer. The scratch pointer is not in the text, so a null one passes the check.
    const char* fast9Score =
        "src && xy && scores && numcorners && stride >= width && border*2 < width && border*2 < height";
    // The masked pair splits the same way between the v3 and v4 slots. The FAST-10 entries use
    // other parameter names, so their texts are written out in their rows.
    const char* fast9MaskScore =
        "src && xy && scores && numcorners && bitMask && stride >= width && border*2 < width && border*2 < height";
    // Refused: border 2 acts as 3, and 6 < 6 fails. Valid: border 0 becomes 3
    // for the member, and width 7 passes.
    runVoidCases({
        {"nrkSort8Scoresf32", NRK_API_Sort8Scoresf32, fakes(nrkFuncTable.nrkSort8Scoresf32_), "inScores && outScores",
         [] { nrkSort8Scoresf32(F9, nullptr); }, [] { nrkSort8Scoresf32(F9, F10); }, argsOf(F9, F10)},
        {"nrkCopyRotated17x17u8", NRK_API_CopyRotated17x17u8, fakes(nrkFuncTable.nrkCopyRotated17x17u8_),
         "region && patch", [] { nrkCopyRotated17x17u8(nullptr, B, 3); }, [] { nrkCopyRotated17x17u8(A, B, 3); },
         argsOf(A, B, 3)},
        {"nrkCornerFast9u8", NRK_API_CornerFast9u8_v2, fakes(nrkFuncTable.nrkCornerFast9u8_v2_), fast9,
         [] { nrkCornerFast9u8(A, 6, 100, 0, 20, 2, XY, 50, COUNT); },
         [] { nrkCornerFast9u8(A, 7, 100, 0, 20, 0, XY, 50, COUNT); }, argsOf(A, 7, 100, 7, 20, 3, XY, 50, COUNT)},
        {"nrkCornerFast9InMasku8", NRK_API_CornerFast9InMasku8_v2, fakes(nrkFuncTable.nrkCornerFast9InMasku8_v2_),
         fast9Mask, [] { nrkCornerFast9InMasku8(A, 6, 100, 0, 20, 2, XY, 50, COUNT, MASK, 6, 100); },
         [] { nrkCornerFast9InMasku8(A, 7, 100, 0, 20, 1, XY, 50, COUNT, MASK, 7, 100); },
         argsOf(A, 7, 100, 7, 20, 3, XY, 50, COUNT, MASK, 7, 100)},
        {"nrkCornerFast10u8", NRK_API_CornerFast10u8, fakes(nrkFuncTable.nrkCornerFast10u8_),
         "src && xy && nCorners && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
         [] { nrkCornerFast10u8(A, 100, 6, 0, 20, 2, XY, 50, COUNT); },
         [] { nrkCornerFast10u8(A, 100, 11, 0, 20, 5, XY, 50, COUNT); },
         argsOf(A, 100, 11, 100, 20, 5, XY, 50, COUNT)},
        {"nrkCornerFast10InMasku8", NRK_API_CornerFast10InMasku8, fakes(nrkFuncTable.nrkCornerFast10InMasku8_),
         "src && xy && nCorners && mask && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
         [] { nrkCornerFast10InMasku8(A, 7, 7, 0, 20, 0, XY, 50, COUNT, NO8, 7, 7); },
         [] { nrkCornerFast10InMasku8(A, 7, 7, 0, 20, 0, XY, 50, COUNT, MASK, 7, 7); },
         argsOf(A, 7, 7, 7, 20, 3, XY, 50, COUNT, MASK, 7, 7)},
        {"nrkCornerFast9Scoreu8", NRK_API_CornerFast9Scoreu8_v3, fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v3_),
         fast9Score, [] { nrkCornerFast9Scoreu8(A, 6, 100, 0, 20, 2, XY, SCORES, 50, COUNT); },
         [] { nrkCornerFast9Scoreu8(A, 7, 100, 0, 20, 0, XY, SCORES, 50, COUNT); },
         argsOf(A, 7, 100, 7, 20, 3, XY, SCORES, 50, COUNT)},
        {"nrkCornerFast9InMaskScoreu8", NRK_API_CornerFast9InMaskScoreu8_v3,
         fakes(nrkFuncTable.nrkCornerFast9InMaskScoreu8_v3_), fast9MaskScore,
         [] { nrkCornerFast9InMaskScoreu8(A, 6, 100, 0, 20, 2, XY, SCORES, 50, COUNT, MASK, 6, 100); },
         [] { nrkCornerFast9InMaskScoreu8(A, 7, 100, 0, 20, 0, XY, SCORES, 50, COUNT, MASK, 7, 100); },
         argsOf(A, 7, 100, 7, 20, 3, XY, SCORES, 50, COUNT, MASK, 7, 100)},
        {"nrkCornerFast9Scoreu8_v2", NRK_API_CornerFast9Scoreu8_v4, fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v4_),
         fast9Score, [] { nrkCornerFast9Scoreu8_v2(A, 6, 100, 0, 20, 2, XY, SCORES, 50, COUNT, 1, TEMP); },
         [] { nrkCornerFast9Scoreu8_v2(A, 7, 100, 0, 20, 0, XY, SCORES, 50, COUNT, 0, NOVOID); },
         argsOf(A, 7, 100, 7, 20, 3, XY, SCORES, 50, COUNT, 0, NOVOID)},
        {"nrkCornerFast9InMaskScoreu8_v2", NRK_API_CornerFast9InMaskScoreu8_v4,
         fakes(nrkFuncTable.nrkCornerFast9InMaskScoreu8_v4_), fast9MaskScore,
         [] { nrkCornerFast9InMaskScoreu8_v2(A, 6, 100, 0, 20, 2, XY, SCORES, 50, COUNT, MASK, 6, 100, 1, TEMP); },
         [] { nrkCornerFast9InMaskScoreu8_v2(A, 7, 100, 0, 20, 0, XY, SCORES, 50, COUNT, MASK, 7, 100, 1, TEMP); },
         argsOf(A, 7, 100, 7, 20, 3, XY, SCORES, 50, COUNT, MASK, 7, 100, 1, static_cast<void*>(TEMP))},
        {"nrkCornerFast10Scoreu8", NRK_API_CornerFast10Scoreu8, fakes(nrkFuncTable.nrkCornerFast10Scoreu8_),
         "src && xy && scores && nCorners && srcStride >= srcWidth && border*2 < srcWidth && border*2 < srcHeight",
         [] { nrkCornerFast10Scoreu8(A, 7, 7, 6, 20, 0, XY, SCORES, 50, COUNT, 0, NOVOID); },
         [] { nrkCornerFast10Scoreu8(A, 7, 7, 0, 20, 0, XY, SCORES, 50, COUNT, 1, TEMP); },
         argsOf(A, 7, 7, 7, 20, 3, XY, SCORES, 50, COUNT, 1, static_cast<void*>(TEMP))},
        {"nrkCornerFast10InMaskScoreu8", NRK_API_CornerFast10InMaskScoreu8,
         fakes(nrkFuncTable.nrkCornerFast10InMaskScoreu8_),
         "src && xy && scores && nCorners && mask && srcStride >= srcWidth && border*2 < srcWidth && border*2 < "
         "srcHeight",
         [] { nrkCornerFast10InMaskScoreu8(A, 7, 7, 0, 20, 0, XY, nullptr, 50, COUNT, MASK, 7, 7, 0, NOVOID); },
         [] { nrkCornerFast10InMaskScoreu8(A, 7, 7, 0, 20, 0, XY, SCORES, 50, COUNT, MASK, 7, 7, 0, NOVOID); },
         argsOf(A, 7, 7, 7, 20, 3, XY, SCORES, 50, COUNT, MASK, 7, 7, 0, NOVOID)},
    });
}

// Covers the Harris family, corner refinement and patch matching. Failure values differ within the
// second table: 0 for the local maximum, -1 for the patch searches and NORLAK_EBADPARAM for the
// rest.
TEST(EntryEdgesFeatures, HarrisAndNccEntriesCheckAndCall)
{
    // The plain and adaptive entries need more than 4 pixels each way, so 4 is refused and 5
    // accepted. The masked entry's text has no such limit but refuses a mask width of 0. A
    // negative threshold passes, as -100 shows.
    runVoidCases({
        {"nrkCornerHarrisu8", NRK_API_CornerHarrisu8, fakes(nrkFuncTable.nrkCornerHarrisu8_),
         "src && xy && numcorners && width && height && (stride >= width) && width > 4 && height > 4",
         [] { nrkCornerHarrisu8(A, 4, 8, 0, 2, XY, 50, COUNT, 100); },
         [] { nrkCornerHarrisu8(A, 5, 5, 0, 2, XY, 50, COUNT, -100); }, argsOf(A, 5, 5, 5, 2, XY, 50, COUNT, -100)},
        // The member takes the mask size as int32.
        {"nrkCornerHarrisInMasku8", NRK_API_CornerHarrisInMasku8, fakes(nrkFuncTable.nrkCornerHarrisInMasku8_),
         "srcImg && xy && numcorners && bitMask && width && height && (stride >= width) && maskHeight && maskWidth",
         [] { nrkCornerHarrisInMasku8(A, 8, 8, 0, 2, XY, 50, COUNT, 100, MASK, 0, 8); },
         [] { nrkCornerHarrisInMasku8(A, 8, 8, 0, 2, XY, 50, COUNT, 100, MASK, 16, 8); },
         argsOf(A, 8, 8, 8, 2, XY, 50, COUNT, 100, MASK, int32_t{16}, int32_t{8})},
        {"nrkCornerHarrisAdaptiveu8", NRK_API_CornerHarrisAdaptiveu8, fakes(nrkFuncTable.nrkCornerHarrisAdaptiveu8_),
         "src && xy && nCorners && srcWidth && srcHeight && srcStride >= srcWidth && srcWidth > 4 && srcHeight > 4",
         [] { nrkCornerHarrisAdaptiveu8(A, 8, 4, 0, 2, F9, 50, COUNT, 100); },
         [] { nrkCornerHarrisAdaptiveu8(A, 8, 5, 0, 2, F9, 50, COUNT, 100); },
         argsOf(A, 8, 5, 8, 2, F9, 50, COUNT, 100)},
    });
    // The Harris score stride counts bytes of floats, so 0 becomes 8 * 4 = 32, and kernel size 4
    // is refused where 5 passes. Corner refinement needs the block plus 4 to fit the image: 60 + 4
    // = 64 fits, 61 + 4 = 65 does not. The square search asks for both sub-pixel outputs once its
    // flag is 1 and accepts null for both when it is 0.
    runValueCases({
        {"nrkLocalHarrisMaxu8", NRK_API_LocalHarrisMaxu8, fakes(nrkFuncTable.nrkLocalHarrisMaxu8_), 0,
         [] { return int64_t{nrkLocalHarrisMaxu8(A, 16, 16, 15, 5, 5, XY, SCORES, S32A)}; },
         [] { return int64_t{nrkLocalHarrisMaxu8(A, 16, 16, 0, 5, 6, XY, SCORES, S32A)}; },
         argsOf(A, 16, 16, 16, 5, 6, XY, SCORES, S32A)},
        {"nrkCornerHarrisScoreu8", NRK_API_CornerHarrisScoreu8, fakes(nrkFuncTable.nrkCornerHarrisScoreu8_),
         NORLAK_EBADPARAM,
         [] { return int64_t{nrkCornerHarrisScoreu8(A, 8, 8, 0, F9, 0, XY, 50, COUNT, 10.0f, 0.04f, 4, 3, 1, 2.0f, 0)}; },
         [] { return int64_t{nrkCornerHarrisScoreu8(A, 8, 8, 0, F9, 0, XY, 50, COUNT, 10.0f, 0.04f, 5, 3, 1, 2.0f, 0)}; },
         argsOf(A, 8, 8, 8, F9, 32, XY, 50, COUNT, 10.0f, 0.04f, 5, 3, 1, 2.0f, 0)},
        {"nrkGoodFeatureToTracku8", NRK_API_GoodFeatureToTracku8, fakes(nrkFuncTable.nrkGoodFeatureToTracku8_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkGoodFeatureToTracku8(A, 8, 8, 0, 2.0f, 3, 0.1f, XY, 0, COUNT)}; },
         [] { return int64_t{nrkGoodFeatureToTracku8(A, 5, 5, 0, 2.0f, 3, 0.1f, XY, 1, COUNT)}; },
         argsOf(A, 5, 5, 5, 2.0f, 3, 0.1f, XY, 1, COUNT)},
        {"nrkCornerRefineSubPixu8", NRK_API_CornerRefineSubPixu8, fakes(nrkFuncTable.nrkCornerRefineSubPixu8_),
         NORLAK_EBADPARAM, [] { return int64_t{nrkCornerRefineSubPixu8(A, 64, 64, 0, 61, 3, 10, 0.01f, XY, 4, F9)}; },
         [] { return int64_t{nrkCornerRefineSubPixu8(A, 64, 64, 0, 60, 60, 10, 0.01f, XY, 4, F9)}; },
         argsOf(A, 64, 64, 64, 60, 60, 10, 0.01f, XY, 4, F9)},
        // The first versions fill in filterLowVariance 0.
        {"nrkNCCPatchOnCircle8x8u8", NRK_API_NCCPatchOnCircle8x8u8_v2,
         fakes(nrkFuncTable.nrkNCCPatchOnCircle8x8u8_v2_), -1,
         [] { return int64_t{nrkNCCPatchOnCircle8x8u8(A, B, 64, 64, 30, 30, 0, BX, BY, SCORES, 0, NOF, NOF)}; },
         [] { return int64_t{nrkNCCPatchOnCircle8x8u8(A, B, 64, 48, 30, 31, 5, BX, BY, SCORES, 1, F9, F10)}; },
         argsOf(A, B, uint16_t{64}, uint16_t{48}, uint16_t{30}, uint16_t{31}, uint16_t{5}, 0, BX, BY, SCORES, 1, F9,
                F10)},
        {"nrkNCCPatchOnSquare8x8u8", NRK_API_NCCPatchOnSquare8x8u8_v2,
         fakes(nrkFuncTable.nrkNCCPatchOnSquare8x8u8_v2_), -1,
         [] { return int64_t{nrkNCCPatchOnSquare8x8u8(A, B, 64, 64, 30, 30, 11, BX, BY, SCORES, 1, F9, NOF)}; },
         [] { return int64_t{nrkNCCPatchOnSquare8x8u8(A, B, 64, 48, 30, 31, 11, BX, BY, SCORES, 0, NOF, NOF)}; },
         argsOf(A, B, uint16_t{64}, uint16_t{48}, uint16_t{30}, uint16_t{31}, uint16_t{11}, 0, BX, BY, SCORES, 0, NOF,
                NOF)},
        {"nrkNCCPatchOnCircle8x8u8_v2", NRK_API_NCCPatchOnCircle8x8u8_v2,
         fakes(nrkFuncTable.nrkNCCPatchOnCircle8x8u8_v2_), -1,
         [] { return int64_t{nrkNCCPatchOnCircle8x8u8_v2(A, B, 0, 64, 30, 30, 5, 9, BX, BY, SCORES, 0, NOF, NOF)}; },
         [] { return int64_t{nrkNCCPatchOnCircle8x8u8_v2(A, B, 64, 64, 30, 30, 5, 9, BX, BY, SCORES, 0, NOF, NOF)}; },
         argsOf(A, B, uint16_t{64}, uint16_t{64}, uint16_t{30}, uint16_t{30}, uint16_t{5}, 9, BX, BY, SCORES, 0, NOF,
                NOF)},
        {"nrkNCCPatchOnSquare8x8u8_v2", NRK_API_NCCPatchOnSquare8x8u8_v2,
         fakes(nrkFuncTable.nrkNCCPatchOnSquare8x8u8_v2_), -1,
         [] { return int64_t{nrkNCCPatchOnSquare8x8u8_v2(A, B, 64, 64, 30, 30, 11, 9, BX, nullptr, SCORES, 0, NOF, NOF)}; },
         [] { return int64_t{nrkNCCPatchOnSquare8x8u8_v2(A, B, 64, 64, 30, 30, 40, 9, BX, BY, SCORES, 0, NOF, NOF)}; },
         argsOf(A, B, uint16_t{64}, uint16_t{64}, uint16_t{30}, uint16_t{30}, uint16_t{40}, 9, BX, BY, SCORES, 0, NOF,
                NOF)},
        {"nrkNCCPatchesOnRectu8", NRK_API_NCCPatchesOnRectu8, fakes(nrkFuncTable.nrkNCCPatchesOnRectu8_),
         NORLAK_EBADPARAM,
         [] {
             // The patch of 16 by 17 has 272 pixels and is refused; its size is the only
             // difference from the valid call.
             return int64_t{nrkNCCPatchesOnRectu8(A, 16, 17, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7),
                                                  at<uint32_t>(8), 0, NOF, NOF, 1)};
         },
         [] {
             // The patch of 16 by 16 has 256 pixels, which is still accepted. The image stride of
             // 0 reaches the member as 64, and the two sub-pixel outputs may be null because the
             // flag before them is 0.
             return int64_t{nrkNCCPatchesOnRectu8(A, 16, 16, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7),
                                                  at<uint32_t>(8), 0, NOF, NOF, 1)};
         },
         argsOf(A, 16, 16, B, 64, 64, 64, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7), at<uint32_t>(8), 0, NOF, NOF,
                1)},
    });
}

// Covers optical flow, descriptor search, trees, Hough transforms, mean shift and classification.
// These entries have the longest argument lists, so distinct buffers and values matter most here
// for finding swapped arguments.
TEST(EntryEdgesFeatures, FlowSearchTrackingEntriesCheckAndCall)
{
    // Shared by three LK entries. The window sides are tested on their lowest bit, so an even side
    // fails, and so does a side of 0.
    const char* lkText = "src1 && src2 && src1Pyr && src2Pyr && featureXY && featureXY_out && featureStatus && "
                         "(windowWidth & 0x1) && (windowHeight & 0x1)";
    // Compared character for character, so the spelling of the parameter names has to follow the
    // entry's own text.
    static const char* const linearText =
        "dbLUT && descDB && descDBInvLenQ38 && descDBTargetId && srcDesc && srcDescInvLenQ38 && srcDescIdx && "
        "(numTargetsToIgnore==0 || targetsToIgnore) && correspondenceDBIdx && correspondencSrcDescIdx && "
        "correspondenceDistanceQ31 && numCorrespondences";
    // Varies only the list of ignored targets and its length. All other arguments are valid and
    // have addresses of their own.
    const auto linear = [](uint32_t numIgnore, const uint16_t* ignore) {
        // The list may be null exactly when its length is 0. So linear(1, nullptr) is refused and
        // linear(0, nullptr) is valid, with the rest of the call unchanged.
        nrkLinearSearch8x36s8(XY, 4, DX8, SCORES, BX, 10, DY8, COUNT, at<uint32_t>(7), 12, ignore, numIgnore, 99,
                              at<uint32_t>(8), at<uint32_t>(9), at<uint32_t>(10), 20, at<uint32_t>(11));
    };
    // The motion history stride counts bytes of int32_t: width 16 needs 64, so 63 is refused and 0
    // becomes 64. The Hough rows refuse a null work buffer and a source stride of 63 for width 64.
    runVoidCases({
        // The member takes the image size unsigned.
        {"nrkTrackLKOpticalFlowu8", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_), lkText,
         [] {
             // Window width 8 is even and fails the test; the height of 7 and all pointers are
             // fine.
             nrkTrackLKOpticalFlowu8(A, B, 64, 48, &g_pyr[0], &g_pyr[1], &g_pyr[2], &g_pyr[3], F9, F10, S32A, 4, 8, 7,
                                     10, 3, 0.5f, 0.25f, 0.125f, 1);
         },
         [] {
             // The third and fourth pyramids are null here and the call is still valid, in line
             // with the check text, which names only two pyramids.
             nrkTrackLKOpticalFlowu8(A, B, 64, 48, &g_pyr[0], &g_pyr[1], nullptr, nullptr, F9, F10, S32A, 4, 7, 7, 10, 3,
                                     0.5f, 0.25f, 0.125f, 1);
         },
         argsOf(A, B, 64u, 48u, &g_pyr[0], &g_pyr[1], static_cast<nrkPyramidLevel*>(nullptr),
                static_cast<nrkPyramidLevel*>(nullptr), F9, F10, S32A, 4, 7, 7, 10, 3, 0.5f, 0.25f, 0.125f, 1)},
        {"nrkTrackLKOpticalFlowu8_v2", NRK_API_TrackLKOpticalFlowu8_v2,
         fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_v2_), lkText,
         [] { nrkTrackLKOpticalFlowu8_v2(A, B, 64, 48, 0, &g_pyr2[0], nullptr, F9, F10, S32A, 4, 7, 7, 10, 3); },
         [] { nrkTrackLKOpticalFlowu8_v2(A, B, 64, 48, 0, &g_pyr2[0], &g_pyr2[1], F9, F10, S32A, 4, 9, 7, 10, 3); },
         argsOf(A, B, 64, 48, 64, &g_pyr2[0], &g_pyr2[1], F9, F10, S32A, 4, 9, 7, 10, 3)},
        {"nrkTrackLKOpticalFlowf32", NRK_API_TrackLKOpticalFlowf32, fakes(nrkFuncTable.nrkTrackLKOpticalFlowf32_),
         lkText,
         [] {
             // Window height 0 has its lowest bit clear, so the test for odd sides also rejects an
             // empty window without a separate check.
             nrkTrackLKOpticalFlowf32(A, B, 64, 48, &g_pyr[0], &g_pyr[1], &g_pyr[2], &g_pyr[3], F9, F10, S32A, 4, 7, 0,
                                      10, 3, 0.5f, 0.25f, 0.125f, 1);
         },
         [] {
             // Here all four pyramids are given, so their order in the member's arguments is
             // checked as well, which the nulls of the first row cannot do.
             nrkTrackLKOpticalFlowf32(A, B, 64, 48, &g_pyr[0], &g_pyr[1], &g_pyr[2], &g_pyr[3], F9, F10, S32A, 4, 7, 7,
                                      10, 3, 0.5f, 0.25f, 0.125f, 1);
         },
         argsOf(A, B, 64, 48, &g_pyr[0], &g_pyr[1], &g_pyr[2], &g_pyr[3], F9, F10, S32A, 4, 7, 7, 10, 3, 0.5f, 0.25f,
                0.125f, 1)},
        {"nrkUpdateMotionHistoryu8s32", NRK_API_UpdateMotionHistoryu8s32,
         fakes(nrkFuncTable.nrkUpdateMotionHistoryu8s32_),
         "src && dst && (srcStride >= srcWidth) && (dstStride >= srcWidth * sizeof(int32_t))",
         [] { nrkUpdateMotionHistoryu8s32(A, 16, 400, 0, S32A, 63, 5, 3); },
         [] { nrkUpdateMotionHistoryu8s32(A, 16, 400, 0, S32A, 0, 5, 3); }, argsOf(A, 16, 400, 16, S32A, 64, 5, 3)},
        {"nrkLinearSearch8x36s8", NRK_API_LinearSearch8x36s8, fakes(nrkFuncTable.nrkLinearSearch8x36s8_), linearText,
         [linear] { linear(1, nullptr); }, [linear] { linear(0, nullptr); },
         argsOf(XY, 4, DX8, SCORES, BX, 10, DY8, COUNT, at<uint32_t>(7), 12, static_cast<const uint16_t*>(nullptr), 0,
                99, at<uint32_t>(8), at<uint32_t>(9), at<uint32_t>(10), 20, at<uint32_t>(11))},
        {"nrkHoughCircleu8", NRK_API_HoughCircleu8, fakes(nrkFuncTable.nrkHoughCircleu8_),
         "src && circles && numCircle && data && srcStride >= srcWidth",
         [] { nrkHoughCircleu8(A, 64, 48, 0, g_circles, COUNT, 2, 5, 100, 20, 3, 30, nullptr); },
         [] { nrkHoughCircleu8(A, 64, 48, 0, g_circles, COUNT, 2, 5, 100, 20, 3, 30, TEMP); },
         argsOf(A, 64, 48, 64, g_circles, COUNT, 2, 5, 100, 20, 3, 30, static_cast<void*>(TEMP))},
        {"nrkHoughLineu8", NRK_API_HoughLineu8, fakes(nrkFuncTable.nrkHoughLineu8_),
         "src && pNumLines && pLines && srcStride >= srcWidth",
         [] { nrkHoughLineu8(A, 64, 48, 63, 0.5f, 2, COUNT, g_lines); },
         [] { nrkHoughLineu8(A, 64, 48, 0, 0.5f, 2, COUNT, g_lines); }, argsOf(A, 64, 48, 64, 0.5f, 2, COUNT, g_lines)},
    });
    // Strides of 4-byte images default to width times 4: 100 gives 400, and 399 is refused. Limits
    // on counts differ by entry: tree creation accepts 0 but not -1, and the maxima search refuses
    // a border of 0 while 5 passes. GLBP rows are shorter by twice the radius, so width 100 with
    // radius 1 gives a default destination stride of 98.
    runValueCases({
        {"nrkTrackLKOpticalFlowu8_v3", NRK_API_TrackLKOpticalFlowu8_v3,
         fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_v3_), NORLAK_EBADPARAM,
         [] {
             // The null pointer after F9 is what makes this call invalid. Its 7x7 window is odd on
             // both sides.
             return int64_t{nrkTrackLKOpticalFlowu8_v3(A, B, 64, 48, 0, &g_pyr2[0], &g_pyr2[1], F9, nullptr, F10, S32A,
                                                       4, 7, 7, 3, NORLAK_TERM_CRITERIA_BOTH, 10, 0.5f, 1)};
         },
         [] {
             // Uses a window of 5 by 3, so width and height can be told apart in the member's
             // arguments.
             return int64_t{nrkTrackLKOpticalFlowu8_v3(A, B, 64, 48, 0, &g_pyr2[0], &g_pyr2[1], F9, F11, F10, S32A, 4,
                                                       5, 3, 3, NORLAK_TERM_CRITERIA_BOTH, 10, 0.5f, 1)};
         },
         argsOf(A, B, 64, 48, 64, &g_pyr2[0], &g_pyr2[1], F9, F11, F10, S32A, 4, 5, 3, 3, NORLAK_TERM_CRITERIA_BOTH, 10,
                0.5f, 1)},
        {"nrkTrackBMOpticalFlow16x16u8", NRK_API_TrackBMOpticalFlow16x16u8,
         fakes(nrkFuncTable.nrkTrackBMOpticalFlow16x16u8_), -1,
         [] {
             // Only the last output pointer is null. The entry returns -1 for it rather than a
             // status code.
             return int64_t{nrkTrackBMOpticalFlow16x16u8(A, B, 160, 120, 0, 0, 0, 100, 100, 16, 8, 8, 1, 0, XY, SCORES,
                                                         COUNT, at<uint32_t>(7), nullptr)};
         },
         [] {
             // There is no default to fill in here: every argument, the zeros included, has to
             // reach the member as given.
             return int64_t{nrkTrackBMOpticalFlow16x16u8(A, B, 160, 120, 0, 0, 0, 100, 100, 16, 8, 8, 1, 0, XY, SCORES,
                                                         COUNT, at<uint32_t>(7), at<uint32_t>(8))};
         },
         argsOf(A, B, 160, 120, 0, 0, 0, 100, 100, 16, 8, 8, 1, 0, XY, SCORES, COUNT, at<uint32_t>(7),
                at<uint32_t>(8))},
        {"nrkKMeansTreeSearch36x10s8", NRK_API_KMeansTreeSearch36x10s8, fakes(nrkFuncTable.nrkKMeansTreeSearch36x10s8_),
         0, [] { return int64_t{nrkKMeansTreeSearch36x10s8(DX8, XY, SCORES, nullptr, 5, DY8)}; },
         [] { return int64_t{nrkKMeansTreeSearch36x10s8(DX8, XY, SCORES, MASK, 5, DY8)}; },
         argsOf(DX8, XY, SCORES, MASK, 5, DY8)},
        {"nrkLinearSearchPrepare8x36s8", NRK_API_LinearSearchPrepare8x36s8_v2,
         fakes(nrkFuncTable.nrkLinearSearchPrepare8x36s8_v2_), -1,
         [] { return int64_t{nrkLinearSearchPrepare8x36s8(XY, 4, DX8, SCORES, BX, nullptr, 10)}; },
         [] { return int64_t{nrkLinearSearchPrepare8x36s8(XY, 4, DX8, SCORES, BX, COUNT, 10)}; },
         argsOf(XY, 4, DX8, SCORES, BX, COUNT, 10)},
        {"nrkKDTreeCreate36s8f32", NRK_API_KDTreeCreate36s8f32, fakes(nrkFuncTable.nrkKDTreeCreate36s8f32_), -1,
         [] { return int64_t{nrkKDTreeCreate36s8f32(DX8, F9, -1, &g_treeOut)}; },
         [] { return int64_t{nrkKDTreeCreate36s8f32(DX8, F9, 0, &g_treeOut)}; }, argsOf(DX8, F9, 0, &g_treeOut)},
        {"nrkKDTreeDestroy36s8f32", NRK_API_KDTreeDestroy36s8f32, fakes(nrkFuncTable.nrkKDTreeDestroy36s8f32_), -1,
         [] { return int64_t{nrkKDTreeDestroy36s8f32(nullptr)}; },
         [] { return int64_t{nrkKDTreeDestroy36s8f32(&g_tree)}; }, argsOf(&g_tree)},
        // The mask may be null; maxNNs and maxChecks 0 pass.
        {"nrkKDTreeQuery36s8f32", NRK_API_KDTreeQuery36s8f32, fakes(nrkFuncTable.nrkKDTreeQuery36s8f32_), -1,
         [] { return int64_t{nrkKDTreeQuery36s8f32(&g_unbuiltTree, DX8, 0.5f, 2, 1.0f, 8, NO8, S32A, S32B, F9)}; },
         [] { return int64_t{nrkKDTreeQuery36s8f32(&g_tree, DX8, 0.5f, 0, 1.0f, 0, NO8, S32A, S32B, F9)}; },
         argsOf(&g_tree, DX8, 0.5f, 0, 1.0f, 0, NO8, S32A, S32B, F9)},
        {"nrkMeanShiftu8", NRK_API_MeanShiftu8, fakes(nrkFuncTable.nrkMeanShiftu8_), 0,
         [] { return int64_t{nrkMeanShiftu8(A, 64, 48, 63, &g_window, kCriteria)}; },
         [] { return int64_t{nrkMeanShiftu8(A, 64, 48, 0, &g_window, kCriteria)}; },
         argsOf(A, 64, 48, 64, &g_window, kCriteria)},
        {"nrkMeanShifts32", NRK_API_MeanShifts32, fakes(nrkFuncTable.nrkMeanShifts32_), 0,
         [] { return int64_t{nrkMeanShifts32(S32A, 100, 48, 399, &g_window, kCriteria)}; },
         [] { return int64_t{nrkMeanShifts32(S32A, 100, 48, 0, &g_window, kCriteria)}; },
         argsOf(S32A, 100, 48, 400, &g_window, kCriteria)},
        {"nrkMeanShiftf32", NRK_API_MeanShiftf32, fakes(nrkFuncTable.nrkMeanShiftf32_), 0,
         [] { return int64_t{nrkMeanShiftf32(F9, 100, 48, 0, nullptr, kCriteria)}; },
         [] { return int64_t{nrkMeanShiftf32(F9, 100, 48, 0, &g_window, kCriteria)}; },
         argsOf(F9, 100, 48, 400, &g_window, kCriteria)},
        {"nrkConAdaTracku8", NRK_API_ConAdaTracku8, fakes(nrkFuncTable.nrkConAdaTracku8_), 0,
         [] { return int64_t{nrkConAdaTracku8(A, 64, 48, 0, &g_window, kCriteria, nullptr)}; },
         [] { return int64_t{nrkConAdaTracku8(A, 64, 48, 0, &g_window, kCriteria, &g_box)}; },
         argsOf(A, 64, 48, 64, &g_window, kCriteria, &g_box)},
        {"nrkConAdaTracks32", NRK_API_ConAdaTracks32, fakes(nrkFuncTable.nrkConAdaTracks32_), 0,
         [] { return int64_t{nrkConAdaTracks32(S32A, 64, 48, 255, &g_window, kCriteria, &g_box)}; },
         [] { return int64_t{nrkConAdaTracks32(S32A, 64, 48, 0, &g_window, kCriteria, &g_box)}; },
         argsOf(S32A, 64, 48, 256, &g_window, kCriteria, &g_box)},
        {"nrkConAdaTrackf32", NRK_API_ConAdaTrackf32, fakes(nrkFuncTable.nrkConAdaTrackf32_), 0,
         [] { return int64_t{nrkConAdaTrackf32(nullptr, 64, 48, 0, &g_window, kCriteria, &g_box)}; },
         [] { return int64_t{nrkConAdaTrackf32(F9, 64, 48, 0, &g_window, kCriteria, &g_box)}; },
         argsOf(F9, 64, 48, 256, &g_window, kCriteria, &g_box)},
        // The stride is not compared with the width.
        {"nrkFindMultipleMaximau8", NRK_API_FindMultipleMaximau8, fakes(nrkFuncTable.nrkFindMultipleMaximau8_),
         NORLAK_EBADPARAM,
         [] { return int64_t{nrkFindMultipleMaximau8(A, 64, 48, 0, F9, F10, 0, 4, 10, 0.5f, F11, COUNT)}; },
         [] { return int64_t{nrkFindMultipleMaximau8(A, 64, 48, 0, F9, F10, 5, 4, 10, 0.5f, F11, COUNT)}; },
         argsOf(A, 64, 48, 64, F9, F10, 5, 4, 10, 0.5f, F11, COUNT)},
        // indexBuffer is optional.
        {"nrkImageDetectLineSegmentsu8", NRK_API_ImageDetectLineSegmentsu8,
         fakes(nrkFuncTable.nrkImageDetectLineSegmentsu8_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkImageDetectLineSegmentsu8(g_pyr2, 1, 0, 1.0f, 10, 20, 2, XY, g_segments, COUNT)}; },
         [] {
             // The angle 0.5 and the value 2 for length and magnitude are the smallest accepted
             // ones. FloatAndBoundChecksFollowTheRows tries 0.4999 and 1, which are refused.
             return int64_t{nrkImageDetectLineSegmentsu8(g_pyr2, 1, 1, 0.5f, 2, 2, 2, nullptr, g_segments, COUNT)};
         },
         argsOf(g_pyr2, 1, 1, 0.5f, 2, 2, 2, static_cast<uint32_t*>(nullptr), g_segments, COUNT)},
        {"nrkGLBPu8", NRK_API_GLBPu8, fakes(nrkFuncTable.nrkGLBPu8_), NORLAK_EBADPARAM,
         [] { return int64_t{nrkGLBPu8(A, 100, 10, 0, 1, 9, B, 0)}; },
         [] { return int64_t{nrkGLBPu8(A, 100, 10, 0, 1, 8, B, 0)}; }, argsOf(A, 100, 10, 100, 1, 8, B, 98)},
        {"nrkSVMPredict2Classf32", NRK_API_SVMPredict2Classf32, fakes(nrkFuncTable.nrkSVMPredict2Classf32_),
         NORLAK_EBADPARAM,
         [] {
             // The polynomial kernel needs a degree above 0. Gamma 0.5 would be acceptable, so the
             // degree is the cause of the refusal.
             return int64_t{nrkSVMPredict2Classf32(NORLAK_SVM_POLY, 0, 0.5f, 1.0f, F9, 36, 2, 0, F10, 0.25f, F11, 3, 0,
                                                   DXF)};
         },
         [] {
             // The linear kernel uses neither degree nor gamma, so zeros pass for both. The two
             // strides of 0 become 36 * 4 = 144 bytes, one row of floats.
             return int64_t{nrkSVMPredict2Classf32(NORLAK_SVM_LINEAR, 0, 0.0f, 1.0f, F9, 36, 2, 0, F10, 0.25f, F11, 3,
                                                   0, DXF)};
         },
         argsOf(NORLAK_SVM_LINEAR, 0, 0.0f, 1.0f, F9, 36, 2, 144, F10, 0.25f, F11, 3, 144, DXF)},
    });
}

// ---- Pre-checks, in-place tests and departures -------------------------------

TEST(EntryEdgesCanny, PreCheckRefusesBadThresholdsWithoutTrace)
{
    // The factory is called at once, because this fake has to serve every case of the loop. Both
    // entries used in the loop end in the v2 slots, so one fake catches both.
    const auto fake = fakes(nrkFuncTable.nrkFilterCanny3x3u8_v2_)();
    // Tracing must be on here. The test shows that a bad threshold stops the call before the trace
    // line, and with tracing off that line would be missing anyway.
    Tracing tracing(true);
    // One pair of thresholds and whether both entries must turn it down.
    struct Case {
        int32_t low, high;
        bool refused;
    };
    // Low must not be negative, high must not exceed 255 and low must not exceed high. The first
    // three cases break one of these each; 0/255 uses the full range and 40/40 shows that equal
    // thresholds are allowed.
    for (const Case& c : {Case{50, 40, true}, Case{-1, 40, true}, Case{10, 256, true}, Case{0, 255, false},
                          Case{40, 40, false}}) {
        SCOPED_TRACE(std::to_string(c.low) + "/" + std::to_string(c.high));
        LogCapture log;
        // Needed because the fake is not reinstalled between cases, so the calls of an accepted
        // case would still be in the record when the next one is judged.
        recordedCalls().clear();
        // The first version and the second are called with the same thresholds, since each makes
        // the pre-check under its own name. An 8x8 image satisfies the size check, so only the
        // thresholds decide.
        nrkFilterCanny3x3u8(A, 8, 8, B, c.low, c.high);
        nrkFilterCanny3x3u8_v2(A, 8, 8, 0, B, 0, c.low, c.high);
        if (c.refused) {
            EXPECT_TRUE(recordedCalls().empty());
            // Empty although tracing is on: the pre-check comes before the trace line. A later
            // check failure does leave one, as the end of this test shows.
            EXPECT_TRUE(log.messages("norlak_runtime_log").empty());
            EXPECT_EQ(log.messages("norlak_lib_log"),
                      (std::vector<std::string>{preCheck("nrkFilterCanny3x3u8"), preCheck("nrkFilterCanny3x3u8_v2")}));
        } else {
            // Two calls in the same array, one from each entry.
            EXPECT_EQ(recordedCalls().size(), 2u);
            EXPECT_TRUE(log.messages("norlak_lib_log").empty());
        }
    }
    // The v3 entry has slots of its own and so needs its own fake. The first one stays installed
    // beside it, and the last call of this test still depends on it.
    const auto fake3 = fakes(nrkFuncTable.nrkFilterCanny3x3u8_v3_)();
    LogCapture log;
    // Low 30 is above high 20, so the third version must refuse with its own name in the message.
    nrkFilterCanny3x3u8_v3(A, 8, 8, 0, B, 0, DX16, DY16, 0, 30, 20);
    EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{preCheck("nrkFilterCanny3x3u8_v3")});
    EXPECT_TRUE(log.messages("norlak_runtime_log").empty());

    // Good thresholds, too narrow an image: traced, then the check fails.
    log.clear();
    // Thresholds 10 and 20 pass the first stage, and width 2 then fails the size check. The order
    // is thus pre-check, trace line, check.
    nrkFilterCanny3x3u8_v2(A, 2, 8, 0, B, 0, 10, 20);
    // No kind is selected in this test, and the trace names the CPU, which is the kind in force
    // without a selection.
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkFilterCanny3x3u8_v2_CPU"});
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
}

TEST(EntryEdgesThresholds, InPlaceNeedsEqualStridesAndTracesOnce)
{
    // The trace count tells whether the stride test comes after the trace line and whether a call
    // is traced twice.
    Tracing tracing(true);
    // Equal to A at run time, so the entries recognise these calls as working in place.
    uint8_t* const same = sameBuffer(A);
    {
        // Each block keeps its fake to itself, so the counts of one entry do not run into those of
        // the next.
        const auto fake = fakes(nrkFuncTable.nrkFilterThresholdu8_v2_)();
        LogCapture log;
        // The source stride is given as 0 and the destination stride as 100. The call passes, so
        // the comparison is made after 0 has been replaced by the width.
        nrkFilterThresholdu8_v2(A, 100, 2, 0, same, 100, 50);
        EXPECT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkFilterThresholdu8_v2_CPU"});
        EXPECT_TRUE(log.messages("norlak_lib_log").empty());

        log.clear();
        // Clearing both log and record lets the refused call be checked for an empty record
        // instead of an unchanged count.
        recordedCalls().clear();
        // Source stride 100 against 128 in the same buffer. Rows would no longer lie on top of
        // each other, so a member could overwrite source pixels it has yet to read.
        nrkFilterThresholdu8_v2(A, 100, 2, 0, same, 128, 50);
        EXPECT_TRUE(recordedCalls().empty());
        EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);
        // The stride comparison has an assertion text of its own, separate from the entry's main
        // check, which this call would pass.
        EXPECT_EQ(log.messages("norlak_lib_log"),
                  std::vector<std::string>{assertion("nrkFilterThresholdu8_v2", "srcStride == dstStride")});

        log.clear();
        // The same two strides with different buffers are accepted, so the rule depends on the
        // shared address. The record is still empty from the refused call, so one entry means that
        // this call arrived.
        nrkFilterThresholdu8_v2(A, 100, 2, 0, B, 128, 50);
        EXPECT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkFilterThresholdOtsuu8_)();
        LogCapture log;
        // Here the destination stride is the one left at 0. It becomes 100 and equals the source
        // stride, so the default is applied on this side too.
        nrkFilterThresholdOtsuu8(A, 100, 2, 100, same, 0, kBinary);
        EXPECT_EQ(recordedCalls().size(), 1u);
        // Source stride 112 differs from the destination's default of 100. The record is not
        // cleared, so the count must stay at 1.
        nrkFilterThresholdOtsuu8(A, 100, 2, 112, same, 0, kBinary);
        EXPECT_EQ(recordedCalls().size(), 1u);
        // Two trace lines for two calls: the refused one is traced as well.
        EXPECT_EQ(log.messages("norlak_runtime_log").size(), 2u);
        EXPECT_EQ(log.messages("norlak_lib_log"),
                  std::vector<std::string>{assertion("nrkFilterThresholdOtsuu8", "srcStride == dstStride")});
    }
    // Status entries refuse silently after the trace line.
    const std::vector<std::pair<FakeFactory, std::function<nrkStatus(uint32_t)>>> statusEntries = {
        {fakes(nrkFuncTable.nrkFilterThresholdu8_v3_),
         [same](uint32_t d) { return nrkFilterThresholdu8_v3(A, 100, 2, 0, same, d, 50, 255, 0); }},
        {fakes(nrkFuncTable.nrkFilterThresholdRangeu8_),
         [same](uint32_t d) { return nrkFilterThresholdRangeu8(A, 100, 2, 0, same, d, 50, 60); }},
        {fakes(nrkFuncTable.nrkFilterThresholdRangeu8_v2_),
         [same](uint32_t d) { return nrkFilterThresholdRangeu8_v2(A, 100, 2, 0, same, d, 50, 60, 255, 0); }},
    };
    // Each entry is reduced to a call that takes only the destination stride, so the three can
    // share the same checks. The factory is invoked inside the loop, and one fake is alive at a
    // time.
    for (const auto& [fake, call] : statusEntries) {
        const auto installed = fake();
        LogCapture log;
        // Stride 0 becomes 100 on both sides and the call goes through. No result is set here, so
        // this relies on a fresh fake returning success.
        EXPECT_EQ(call(0), NORLAK_SUCCESS);
        EXPECT_EQ(call(128), NORLAK_EBADPARAM);
        // Counts both calls together: the accepted one is recorded and the refused one adds
        // nothing.
        EXPECT_EQ(recordedCalls().size(), 1u);
        EXPECT_EQ(log.messages("norlak_runtime_log").size(), 2u);
        EXPECT_TRUE(log.messages("norlak_lib_log").empty());
    }
}

// The kernel parameters and the common arguments are checked in separate steps. Whichever of them
// refuses, and whichever kernel is given, a call must leave one trace line.
TEST(EntryEdgesFeatures, SvmTracesOnceWhateverTheKernel)
{
    const auto fake = fakes(nrkFuncTable.nrkSVMPredict2Classf32_)();
    Tracing tracing(true);
    // Holds what the kernel test looks at and the status that must follow; all other arguments are
    // the same valid ones for each case.
    struct Case {
        nrkSVMKernelType kernel;
        uint32_t degree;
        float gamma;
        nrkStatus status;
    };
    // Every ordered comparison with NaN is false. A check written as "refuse if gamma <= 0" would
    // let it pass, so NaN tells that form from "accept if gamma > 0".
    const float nan = std::nanf("");
    // The linear kernel ignores both parameters. The polynomial one needs a degree, and RBF and
    // sigmoid are refused for a gamma of 0 and NaN. Kernel value 9 is none of the named ones and
    // passes even with gamma -1: the kernel test does not reject unknown values.
    for (const Case& c : {Case{NORLAK_SVM_LINEAR, 0, 0.0f, NORLAK_SUCCESS}, Case{NORLAK_SVM_POLY, 2, 0.5f, NORLAK_SUCCESS},
                          Case{NORLAK_SVM_POLY, 0, 0.5f, NORLAK_EBADPARAM}, Case{NORLAK_SVM_RBF, 0, 0.0f, NORLAK_EBADPARAM},
                          Case{NORLAK_SVM_SIGMOID, 0, nan, NORLAK_EBADPARAM},
                          Case{NORLAK_SVM_SIGMOID, 0, 0.1f, NORLAK_SUCCESS},
                          Case{static_cast<nrkSVMKernelType>(9), 0, -1.0f, NORLAK_SUCCESS}}) {
        // Only the kernel is named, so the cases that share one show the same scope; the status
        // values in the failure message tell them apart.
        SCOPED_TRACE(static_cast<int>(c.kernel));
        LogCapture log;
        EXPECT_EQ(nrkSVMPredict2Classf32(c.kernel, c.degree, c.gamma, 0.0f, F9, 4, 2, 0, F10, 0.0f, F11, 1, 0, DXF),
                  c.status);
        // Checked for refused and accepted cases alike.
        EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);
    }
    // The kernel test passes, the common checks then fail: still one record.
    LogCapture log;
    // Four floats per vector need 16 bytes, and the last stride is 15. Gamma 1 suits the RBF
    // kernel, so it is the common check that refuses this call.
    EXPECT_EQ(nrkSVMPredict2Classf32(NORLAK_SVM_RBF, 0, 1.0f, 0.0f, F9, 4, 2, 0, F10, 0.0f, F11, 1, 15, DXF),
              NORLAK_EBADPARAM);
    EXPECT_EQ(log.messages("norlak_runtime_log").size(), 1u);
}

// Looks at single limits more closely than the tables do. Each block starts from a valid call and
// moves one argument, and counts the record at the end so that an unexpected pass is noticed.
TEST(EntryEdgesFeatures, FloatAndBoundChecksFollowTheRows)
{
    const float nan = std::nanf("");
    {
        const auto fake = fakes(nrkFuncTable.nrkCornerHarrisScoreu8_)();
        // Leaves open the three arguments whose checks depend on each other or have unusual
        // limits.
        const auto score = [](float threshold, uint32_t normalize, uint32_t kernelSize) {
            return nrkCornerHarrisScoreu8(A, 8, 8, 0, F9, 0, XY, 50, COUNT, threshold, 0.04f, kernelSize, 3, 0, 1.0f,
                                          normalize);
        };
        // Without normalising, the threshold has no range, so -1 passes. With normalize set to 1
        // it must lie within 0 to 255, as the next four lines show.
        EXPECT_EQ(score(-1.0f, 0, 3), NORLAK_SUCCESS);
        // Top of the threshold range together with kernel size 7.
        EXPECT_EQ(score(255.0f, 1, 7), NORLAK_SUCCESS);
        // One above the range. It is refused only because normalize is 1.
        EXPECT_EQ(score(256.0f, 1, 3), NORLAK_EBADPARAM);
        EXPECT_EQ(score(-1.0f, 1, 3), NORLAK_EBADPARAM);
        // NaN fails every comparison, so the range has to be written as a condition for
        // acceptance.
        EXPECT_EQ(score(nan, 1, 3), NORLAK_EBADPARAM);
        // An even kernel size is refused even though the threshold is not restricted here.
        EXPECT_EQ(score(10.0f, 0, 6), NORLAK_EBADPARAM);
        // The two accepted calls above, and none of the four refused ones.
        EXPECT_EQ(recordedCalls().size(), 2u);
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkImageDetectLineSegmentsu8_)();
        // Opens the five limited arguments. The index buffer is left null throughout, which the
        // entry allows.
        const auto detect = [](uint32_t pyrLevel, uint32_t blur, float angle, uint32_t length, uint32_t magnitude) {
            return nrkImageDetectLineSegmentsu8(g_pyr2, pyrLevel, blur, angle, length, magnitude, 2, nullptr,
                                                g_segments, COUNT);
        };
        // Each of the lower limits is met exactly; every later call moves a single argument away
        // from this one.
        EXPECT_EQ(detect(1, 0, 0.5f, 2, 2), NORLAK_SUCCESS);
        // Just below the smallest angle of 0.5.
        EXPECT_EQ(detect(1, 0, 0.4999f, 2, 2), NORLAK_EBADPARAM);
        EXPECT_EQ(detect(1, 0, nan, 2, 2), NORLAK_EBADPARAM);
        // The blur argument takes 0 or 1, as the main table shows, and 2 is refused.
        EXPECT_EQ(detect(1, 2, 0.5f, 2, 2), NORLAK_EBADPARAM);
        // Level 0 is refused although the array it would index has two elements.
        EXPECT_EQ(detect(0, 0, 0.5f, 2, 2), NORLAK_EBADPARAM);
        EXPECT_EQ(detect(1, 0, 0.5f, 1, 2), NORLAK_EBADPARAM);
        EXPECT_EQ(detect(1, 0, 0.5f, 2, 1), NORLAK_EBADPARAM);
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkCornerRefineSubPixu8_)();
        // The accuracy must be above 0; a value of exactly 0 is refused. The 3x3 block fits the
        // image, so this is the only reason.
        EXPECT_EQ(nrkCornerRefineSubPixu8(A, 64, 64, 0, 3, 3, 10, 0.0f, XY, 4, F9), NORLAK_EBADPARAM);
        EXPECT_EQ(nrkCornerRefineSubPixu8(A, 64, 64, 0, 3, 3, 10, nan, XY, 4, F9), NORLAK_EBADPARAM);
        // The block height has the same limit as the width: 61 + 4 = 65 exceeds 64.
        EXPECT_EQ(nrkCornerRefineSubPixu8(A, 64, 64, 0, 3, 61, 10, 0.5f, XY, 4, F9), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkKDTreeQuery36s8f32_)();
        // The tree has nodes, so the handle is accepted and only the four numbers can cause a
        // refusal.
        const auto query = [](float invLen, int32_t maxNNs, float maxDist, int32_t maxChecks) {
            return nrkKDTreeQuery36s8f32(&g_tree, DX8, invLen, maxNNs, maxDist, maxChecks, nullptr, S32A, S32B, F9);
        };
        // Counts of 0 pass, as the main table shows, and the negative ones here do not.
        EXPECT_EQ(query(0.5f, -1, 1.0f, 0), -1);
        EXPECT_EQ(query(0.5f, 0, 1.0f, -1), -1);
        // The inverse length may not be negative, and the next line shows that NaN is not accepted
        // either.
        EXPECT_EQ(query(-0.5f, 0, 1.0f, 0), -1);
        EXPECT_EQ(query(nan, 0, 1.0f, 0), -1);
        // The distance limit has its own NaN check; the inverse length of 0.5 is fine.
        EXPECT_EQ(query(0.5f, 0, nan, 0), -1);
        EXPECT_TRUE(recordedCalls().empty());
        // A handle without nodes is refused under every kind.
        for (NRK_IMPL kind : {NRK_IMPL_C, NRK_IMPL_Tamsa, NRK_IMPL_Zdsp, NRK_IMPL_Gpu}) {
            // The kind is selected afresh in each round. The check must not depend on which
            // implementation would have been used.
            SelectKind select(NRK_API_KDTreeQuery36s8f32, kind);
            EXPECT_EQ(nrkKDTreeQuery36s8f32(&g_unbuiltTree, DX8, 0.5f, 1, 1.0f, 1, nullptr, S32A, S32B, F9), -1);
        }
        EXPECT_TRUE(recordedCalls().empty());
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkGLBPu8_)();
        // No sampling points at all. The main table has the other side: 8 are accepted and 9
        // refused.
        EXPECT_EQ(nrkGLBPu8(A, 100, 10, 0, 1, 0, B, 0), NORLAK_EBADPARAM);
        // Width 100 with radius 1 leaves 98 codes per row, so 97 is one short.
        EXPECT_EQ(nrkGLBPu8(A, 100, 10, 0, 1, 1, B, 97), NORLAK_EBADPARAM);
        EXPECT_TRUE(recordedCalls().empty());
    }
}

// The value 0x8000 returned by a member has a special meaning for status entries: the call is
// handed over to another implementation. For an entry with a plain result it is a value like any
// other.
TEST(EntryEdgesFeatures, StatusEntriesRetryOnHandOverOthersReturnIt)
{
    Tracing tracing(true);
    {
        const auto fake = fakes(nrkFuncTable.nrkGLBPu8_)();
        LogCapture log;
        // Both slots return this, the first and the one that takes over, so the test also shows
        // what happens when the second attempt does not settle the call.
        fakeResult() = 0x8000;
        // The cast is needed to compare a status with a raw number. The entry gives up after the
        // second attempt and returns its result, so there is no endless retry.
        EXPECT_EQ(static_cast<int32_t>(nrkGLBPu8(A, 100, 10, 0, 1, 8, B, 0)), 0x8000);
        ASSERT_EQ(recordedCalls().size(), 2u);
        // No kind is selected, so the call starts in the C slot and TAMSA takes over.
        EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
        EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
        // The second attempt must get the arguments as completed for the first, filled-in strides
        // included, and not those the caller passed.
        expectArgs(recordedCalls()[1].args, recordedCalls()[0].args);
        // The line is written once, with the kind of the first attempt; the hand-over leaves no
        // trace of its own.
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkGLBPu8_CPU"});
    }
    {
        const auto fake = fakes(nrkFuncTable.nrkTrackBMOpticalFlow16x16u8_)();
        // Set anew after this block's own fake has been installed.
        fakeResult() = 0x8000;
        EXPECT_EQ(nrkTrackBMOpticalFlow16x16u8(A, B, 160, 120, 0, 0, 0, 100, 100, 16, 8, 8, 1, 0, XY, SCORES, COUNT,
                                               at<uint32_t>(7), at<uint32_t>(8)),
                  0x8000);
        // One call only: the value went straight back to the caller without a second attempt.
        EXPECT_EQ(recordedCalls().size(), 1u);
    }
}

TEST(EntryEdgesFirstVersions, TraceTheirOwnNameWithTheSuccessorsKind)
{
    const auto fake = fakes(nrkFuncTable.nrkFilterSobel3x3u8_v2_)();
    // Selected under the successor's index, since that is where the first version looks up its
    // kind.
    SelectKind select(NRK_API_FilterSobel3x3u8_v2, NRK_IMPL_Gpu);
    Tracing tracing(true);
    LogCapture log;
    // Width 16 is a multiple of 8, so the GPU selection stands.
    nrkFilterSobel3x3u8(A, 16, 4, B);
    nrkFilterSobel3x3u8(A, 12, 4, B); // width not a multiple of 8: TAMSA
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_Gpu);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // Both lines carry the name the caller used, without the version suffix of the slot. The kind
    // shown is the one left after the rule, so the second line says TAMSA although GPU was
    // selected.
    EXPECT_EQ(log.messages("norlak_runtime_log"),
              (std::vector<std::string>{"nrkFilterSobel3x3u8_GPU", "nrkFilterSobel3x3u8_TAMSA"}));
}

// ---- Rules ---------------------------------------------------------------------

TEST(EntryEdgesRules, GradientAreaThresholdsAndSwitch)
{
    // The rows offset this pointer where they need a less aligned source; without an offset it is
    // on a 64-byte boundary.
    uint8_t* const src = A;
    // The area limit is 176 * 144 = 25344 pixels. 176x142 has 24992 and falls back, 176x146 has
    // 25696 and stays. The Sobel rows count stride instead of width: 192 * 144 = 27648 is large
    // enough, while the packed 160 * 144 = 23040 is not. For the interleaved rows, width 18 packs
    // into 16 * 4 = 64 bytes, a multiple of 8, while 68 is not.
    runRuleCases({
        // DSP (not gated) and strict: exactly 176x144 keeps the DSP kind.
        {"planar s16 v2, 176x144, switch on", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientPlanars16_v2(src, 176, 144, 0, DX16, DY16, 0); }, NRK_IMPL_Zdsp},
        {"planar s16 v2, 176x144, switch off", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 0,
         [src] { nrkImageGradientPlanars16_v2(src, 176, 144, 0, DX16, DY16, 0); }, NRK_IMPL_Zdsp},
        {"planar s16 v2, 176x142, switch off", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Rdsp, 0,
         [src] { nrkImageGradientPlanars16_v2(src, 176, 142, 0, DX16, DY16, 0); }, NRK_IMPL_Tamsa},
        // Rule G (DSP*, at most): the first version falls back at 176x144.
        {"planar s16, 176x144, switch on", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientPlanars16(src, 176, 144, 0, DX16, DY16); }, NRK_IMPL_Tamsa},
        {"planar s16, 176x144, switch off", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 0,
         [src] { nrkImageGradientPlanars16(src, 176, 144, 0, DX16, DY16); }, NRK_IMPL_Zdsp},
        {"planar s16, 176x146, switch on", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Kdsp, 1,
         [src] { nrkImageGradientPlanars16(src, 176, 146, 0, DX16, DY16); }, NRK_IMPL_Kdsp},
        {"planar s16, odd height", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientPlanars16(src, 176, 147, 0, DX16, DY16); }, NRK_IMPL_Tamsa},
        {"planar s16, source on 4 only", NRK_API_ImageGradientPlanars16_v2,
         fakes(nrkFuncTable.nrkImageGradientPlanars16_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientPlanars16(src + 2, 176, 146, 0, DX16, DY16); }, NRK_IMPL_Tamsa},
        // GPU: the interleaved bound is tested on the stride.
        {"interleaved s16 v2, padded stride not on 8", NRK_API_ImageGradientInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleaveds16_v2_), NRK_IMPL_Gpu, 1,
         [src] { nrkImageGradientInterleaveds16_v2(src, 18, 4, 24, DX16, 68); }, NRK_IMPL_Tamsa},
        {"interleaved s16 v2, packed stride", NRK_API_ImageGradientInterleaveds16_v2,
         fakes(nrkFuncTable.nrkImageGradientInterleaveds16_v2_), NRK_IMPL_Gpu, 1,
         [src] { nrkImageGradientInterleaveds16_v2(src, 18, 4, 24, DX16, 0); }, NRK_IMPL_Gpu},
        // Sobel planes use the defaulted srcStride for their area.
        {"sobel planar f32 v2, padded stride", NRK_API_ImageGradientSobelPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientSobelPlanarf32_v2(src, 160, 144, 192, DXF, DYF, 0); }, NRK_IMPL_Zdsp},
        {"sobel planar f32 v2, packed stride", NRK_API_ImageGradientSobelPlanarf32_v2,
         fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkImageGradientSobelPlanarf32_v2(src, 160, 144, 0, DXF, DYF, 0); }, NRK_IMPL_Tamsa},
    });
}

TEST(EntryEdgesRules, ThresholdAndFilterRules)
{
    // Offsets of 8 and 4 from a 64-byte boundary are used below to miss the next higher alignment
    // and nothing more.
    uint8_t* const src = A;
    // The GPU rows pair the mean filter with the Gaussian one, because only the former minds an
    // odd width. The mean 3x3 DSP rows use a tiny 24x3 image, so no area limit applies there. For
    // the fixed threshold the padded stride counts: 184 * 144 = 26496 exceeds 25344, where the
    // width of 160 would give 23040. Canny passes with 176 * 145 = 25520.
    runRuleCases({
        {"adaptive mean 3x3, GPU, odd width", NRK_API_AdaptiveThresholdMean3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_), NRK_IMPL_Gpu, 1,
         [src] { nrkAdaptiveThresholdMean3x3u8(src, 101, 8, 0, 255, kBinary, 2, B, 0); }, NRK_IMPL_Tamsa},
        {"adaptive mean 3x3, GPU, even width", NRK_API_AdaptiveThresholdMean3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_), NRK_IMPL_Gpu, 1,
         [src] { nrkAdaptiveThresholdMean3x3u8(src, 102, 8, 0, 255, kBinary, 2, B, 0); }, NRK_IMPL_Gpu},
        {"adaptive Gaussian 3x3, GPU, odd width", NRK_API_AdaptiveThresholdGaussian3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian3x3u8_), NRK_IMPL_Gpu, 1,
         [src] { nrkAdaptiveThresholdGaussian3x3u8(src, 101, 3, 0, 255, kBinary, 2, B, 0); }, NRK_IMPL_Gpu},
        {"adaptive mean 3x3, DSP, width 24", NRK_API_AdaptiveThresholdMean3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_), NRK_IMPL_Zdsp, 1,
         [src] { nrkAdaptiveThresholdMean3x3u8(src, 24, 3, 0, 255, kBinary, 2, B, 0); }, NRK_IMPL_Zdsp},
        {"adaptive mean 3x3, DSP, dst on 4 only", NRK_API_AdaptiveThresholdMean3x3u8,
         fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_), NRK_IMPL_Zdsp, 1,
         [src] { nrkAdaptiveThresholdMean3x3u8(src, 24, 3, 0, 255, kBinary, 2, B + 4, 0); }, NRK_IMPL_Tamsa},
        {"threshold v2, area from the stride", NRK_API_FilterThresholdu8_v2,
         fakes(nrkFuncTable.nrkFilterThresholdu8_v2_), NRK_IMPL_Zdsp, 1,
         [src] { nrkFilterThresholdu8_v2(src, 160, 144, 184, B, 0, 9); }, NRK_IMPL_Zdsp},
        {"threshold v2, GPU, src on 8 only", NRK_API_FilterThresholdu8_v2,
         fakes(nrkFuncTable.nrkFilterThresholdu8_v2_), NRK_IMPL_Gpu, 1,
         [src] { nrkFilterThresholdu8_v2(src + 8, 16, 4, 0, B, 0, 9); }, NRK_IMPL_Tamsa},
        {"threshold v2, GPU, aligned", NRK_API_FilterThresholdu8_v2, fakes(nrkFuncTable.nrkFilterThresholdu8_v2_),
         NRK_IMPL_Gpu, 1, [src] { nrkFilterThresholdu8_v2(src, 16, 4, 0, B, 0, 9); }, NRK_IMPL_Gpu},
        {"Canny v2, GPU, src on 8 only", NRK_API_FilterCanny3x3u8_v2, fakes(nrkFuncTable.nrkFilterCanny3x3u8_v2_),
         NRK_IMPL_Gpu, 1, [src] { nrkFilterCanny3x3u8_v2(src + 8, 16, 8, 0, B, 0, 1, 2); }, NRK_IMPL_Tamsa},
        {"Canny v2, DSP, large and aligned", NRK_API_FilterCanny3x3u8_v2, fakes(nrkFuncTable.nrkFilterCanny3x3u8_v2_),
         NRK_IMPL_Wdsp, 1, [src] { nrkFilterCanny3x3u8_v2(src, 176, 145, 0, B, 0, 1, 2); }, NRK_IMPL_Wdsp},
        {"edge pixels, GPU, odd grad stride", NRK_API_ImageDetectEdgePixelsu8,
         fakes(nrkFuncTable.nrkImageDetectEdgePixelsu8_), NRK_IMPL_Gpu, 1,
         [] { nrkImageDetectEdgePixelsu8(DX16, SCORES, 60, 0, 0, 8, 8, 2, 1.0f, 4, COUNT, XY); }, NRK_IMPL_Tamsa},
    });
}

TEST(EntryEdgesRules, FastRules)
{
    // Used at full alignment in all rows below; the misaligned pointers are the mask and the
    // scratch buffer.
    uint8_t* const src = A;
    // The first three rows differ only in the suppression flag and the scratch pointer: a null
    // scratch matters with the flag at 1 and is ignored at 0. In the DSP rows a stride of 644 is
    // no multiple of 8, and 176x144 falls back, so this rule treats exactly 25344 pixels as too
    // small. The strict gradient and mean shift rules keep the DSP kind at that size.
    runRuleCases({
        // FN: the suppression's scratch must be there and aligned when it runs.
        {"fast9 score v2, nms without scratch", NRK_API_CornerFast9Scoreu8_v4,
         fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v4_), NRK_IMPL_Gpu, 1,
         [src] { nrkCornerFast9Scoreu8_v2(src, 640, 480, 640, 20, 3, XY, SCORES, 50, COUNT, 1, nullptr); },
         NRK_IMPL_Tamsa},
        {"fast9 score v2, no nms, no scratch", NRK_API_CornerFast9Scoreu8_v4,
         fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v4_), NRK_IMPL_Gpu, 1,
         [src] { nrkCornerFast9Scoreu8_v2(src, 640, 480, 640, 20, 3, XY, SCORES, 50, COUNT, 0, nullptr); },
         NRK_IMPL_Gpu},
        {"fast9 score v2, nms with scratch on 8 only", NRK_API_CornerFast9Scoreu8_v4,
         fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v4_), NRK_IMPL_Gpu, 1,
         [src] { nrkCornerFast9Scoreu8_v2(src, 640, 480, 640, 20, 3, XY, SCORES, 50, COUNT, 1, TEMP + 8); },
         NRK_IMPL_Tamsa},
        {"fast10 in-mask score, mask on 8 only", NRK_API_CornerFast10InMaskScoreu8,
         fakes(nrkFuncTable.nrkCornerFast10InMaskScoreu8_), NRK_IMPL_Gpu, 1,
         [src] {
             // The mask is the one misaligned buffer. The flag is 0, so the null scratch pointer
             // cannot be what causes the fallback.
             nrkCornerFast10InMaskScoreu8(src, 640, 480, 0, 20, 3, XY, SCORES, 50, COUNT, MASK + 8, 640, 480, 0,
                                          nullptr);
         },
         NRK_IMPL_Tamsa},
        {"fast10 in-mask score, all aligned", NRK_API_CornerFast10InMaskScoreu8,
         fakes(nrkFuncTable.nrkCornerFast10InMaskScoreu8_), NRK_IMPL_Gpu, 1,
         [src] {
             // The flag is 1 and the scratch starts on a 64-byte boundary, so all conditions of
             // the rule hold together and the GPU kind is kept.
             nrkCornerFast10InMaskScoreu8(src, 640, 480, 0, 20, 3, XY, SCORES, 50, COUNT, MASK, 640, 480, 1, TEMP);
         },
         NRK_IMPL_Gpu},
        // F: area, src and stride on 8.
        {"fast9, DSP, large and aligned", NRK_API_CornerFast9u8_v2, fakes(nrkFuncTable.nrkCornerFast9u8_v2_),
         NRK_IMPL_Zdsp, 1, [src] { nrkCornerFast9u8(src, 640, 480, 0, 20, 3, XY, 50, COUNT); }, NRK_IMPL_Zdsp},
        {"fast9, DSP, stride 644", NRK_API_CornerFast9u8_v2, fakes(nrkFuncTable.nrkCornerFast9u8_v2_), NRK_IMPL_Zdsp,
         1, [src] { nrkCornerFast9u8(src, 640, 480, 644, 20, 3, XY, 50, COUNT); }, NRK_IMPL_Tamsa},
        {"fast10, DSP, 176x144", NRK_API_CornerFast10u8, fakes(nrkFuncTable.nrkCornerFast10u8_), NRK_IMPL_Zdsp, 1,
         [src] { nrkCornerFast10u8(src, 176, 144, 0, 20, 3, XY, 50, COUNT); }, NRK_IMPL_Tamsa},
    });
    // A null pointer of rule FN shows in the trace line before the check fails.
    const auto fake = fakes(nrkFuncTable.nrkCornerFast9Scoreu8_v4_)();
    // Set by hand, because the runner above expects exactly one recorded call per row and this
    // call is refused.
    SelectKind select(NRK_API_CornerFast9Scoreu8_v4, NRK_IMPL_Gpu);
    Tracing tracing(true);
    LogCapture log;
    // The scores pointer is null. The scratch is null too, but with the flag at 0 the rule does
    // not look at it, so the fallback to TAMSA comes from the scores.
    nrkCornerFast9Scoreu8_v2(src, 640, 480, 640, 20, 3, XY, nullptr, 50, COUNT, 0, nullptr);
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkCornerFast9Scoreu8_v2_TAMSA"});
    // One assertion and an empty record: the rule chose a slot, and the check then stopped the
    // call before using it.
    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u);
    EXPECT_TRUE(recordedCalls().empty());
}

TEST(EntryEdgesRules, FeatureRules)
{
    uint8_t* const src = A;
    // Goes through the first version, so the rows that use it also show that the successor's rule
    // applies there. The 640x480 image leaves the radius as the only thing that varies.
    const auto circle = [](uint16_t radius) {
        nrkNCCPatchOnCircle8x8u8(A, B, 640, 480, 100, 100, radius, BX, BY, SCORES, 0, nullptr, nullptr);
    };
    // Calls the second version directly, with a filter value of 0.
    const auto square = [](uint16_t size) {
        nrkNCCPatchOnSquare8x8u8_v2(A, B, 640, 480, 100, 100, size, 0, BX, BY, SCORES, 0, nullptr, nullptr);
    };
    // Both descriptor arrays and the number of stored descriptors are open, since the rule weighs
    // alignment against count.
    const auto linear = [](const int8_t* descDB, const int8_t* srcDesc, uint32_t numDescDB) {
        nrkLinearSearch8x36s8(XY, 4, descDB, SCORES, BX, numDescDB, srcDesc, COUNT, at<uint32_t>(7), 12, nullptr, 0, 99,
                              at<uint32_t>(8), at<uint32_t>(9), at<uint32_t>(10), 20, at<uint32_t>(11));
    };
    // The region starts at 0/0, so right and bottom are its width and height. Image and region can
    // then be made large separately.
    const auto bm = [](uint32_t width, uint32_t height, uint32_t right, uint32_t bottom) {
        nrkTrackBMOpticalFlow16x16u8(A, B, width, height, 0, 0, 0, right, bottom, 16, 8, 8, 1, 0, XY, SCORES, COUNT,
                                     at<uint32_t>(7), at<uint32_t>(8));
    };
    // Height stays at 480, and the window sides are given singly so that unequal ones can be
    // tried.
    const auto lk = [](int32_t width, int32_t ww, int32_t wh) {
        nrkTrackLKOpticalFlowu8(A, B, width, 480, &g_pyr[0], &g_pyr[1], &g_pyr[2], &g_pyr[3], F9, F10, S32A, 4, ww, wh,
                                10, 3, 0.5f, 0.25f, 0.125f, 1);
    };
    // Rows of 16 pixels take 64 bytes in the int32_t destination, so a stride of 64 is packed and
    // 80 is padded.
    const auto motion = [](uint32_t dstStride) { nrkUpdateMotionHistoryu8s32(A, 16, 400, 16, S32A, dstStride, 5, 3); };
    // Only the node count varies. The buffers are not that large, which does not matter to the
    // fake.
    const auto kmeans = [](uint32_t numNodes) { nrkKMeansTreeSearch36x10s8(DX8, XY, SCORES, MASK, numNodes, DY8); };
    // Many rows come in pairs on both sides of a limit: radius 5 and 6, size 11 and 12, 70 and 71
    // nodes. For linear search one aligned array is enough, and 705 descriptors make up for two
    // misaligned ones. Block matching takes the DSP if either region or image is large. An LK
    // window of 9x9 is accepted while 5x5 and 7x9 are not. Mean shift drops 176 * 143 = 25168
    // pixels, just below 25344.
    runRuleCases({
        {"NCC circle, GPU, radius 5", NRK_API_NCCPatchOnCircle8x8u8_v2, fakes(nrkFuncTable.nrkNCCPatchOnCircle8x8u8_v2_),
         NRK_IMPL_Gpu, 1, [circle] { circle(5); }, NRK_IMPL_Gpu},
        {"NCC circle, GPU, radius 6", NRK_API_NCCPatchOnCircle8x8u8_v2, fakes(nrkFuncTable.nrkNCCPatchOnCircle8x8u8_v2_),
         NRK_IMPL_Gpu, 1, [circle] { circle(6); }, NRK_IMPL_Tamsa},
        {"NCC square, GPU, size 11", NRK_API_NCCPatchOnSquare8x8u8_v2, fakes(nrkFuncTable.nrkNCCPatchOnSquare8x8u8_v2_),
         NRK_IMPL_Gpu, 1, [square] { square(11); }, NRK_IMPL_Gpu},
        {"NCC square, GPU, size 12", NRK_API_NCCPatchOnSquare8x8u8_v2, fakes(nrkFuncTable.nrkNCCPatchOnSquare8x8u8_v2_),
         NRK_IMPL_Gpu, 1, [square] { square(12); }, NRK_IMPL_Tamsa},
        {"NCC square, DSP, large image", NRK_API_NCCPatchOnSquare8x8u8_v2,
         fakes(nrkFuncTable.nrkNCCPatchOnSquare8x8u8_v2_), NRK_IMPL_Zdsp, 1, [square] { square(40); }, NRK_IMPL_Zdsp},
        {"local Harris max, DSP, switch on", NRK_API_LocalHarrisMaxu8, fakes(nrkFuncTable.nrkLocalHarrisMaxu8_),
         NRK_IMPL_Zdsp, 1, [src] { nrkLocalHarrisMaxu8(src, 640, 480, 0, 10, 10, XY, SCORES, S32A); }, NRK_IMPL_Tamsa},
        {"local Harris max, DSP, switch off", NRK_API_LocalHarrisMaxu8, fakes(nrkFuncTable.nrkLocalHarrisMaxu8_),
         NRK_IMPL_Wdsp, 0, [src] { nrkLocalHarrisMaxu8(src, 640, 480, 0, 10, 10, XY, SCORES, S32A); }, NRK_IMPL_Wdsp},
        {"k-means, 70 nodes", NRK_API_KMeansTreeSearch36x10s8, fakes(nrkFuncTable.nrkKMeansTreeSearch36x10s8_),
         NRK_IMPL_Zdsp, 1, [kmeans] { kmeans(70); }, NRK_IMPL_Tamsa},
        {"k-means, 71 nodes", NRK_API_KMeansTreeSearch36x10s8, fakes(nrkFuncTable.nrkKMeansTreeSearch36x10s8_),
         NRK_IMPL_Zdsp, 1, [kmeans] { kmeans(71); }, NRK_IMPL_Zdsp},
        {"linear search, descDB aligned", NRK_API_LinearSearch8x36s8, fakes(nrkFuncTable.nrkLinearSearch8x36s8_),
         NRK_IMPL_Zdsp, 1, [linear] { linear(DX8, DY8 + 1, 10); }, NRK_IMPL_Zdsp},
        {"linear search, both misaligned", NRK_API_LinearSearch8x36s8, fakes(nrkFuncTable.nrkLinearSearch8x36s8_),
         NRK_IMPL_Zdsp, 1, [linear] { linear(DX8 + 1, DY8 + 1, 10); }, NRK_IMPL_Tamsa},
        {"linear search, misaligned but many", NRK_API_LinearSearch8x36s8, fakes(nrkFuncTable.nrkLinearSearch8x36s8_),
         NRK_IMPL_Zdsp, 1, [linear] { linear(DX8 + 1, DY8 + 1, 705); }, NRK_IMPL_Zdsp},
        {"block matching, small region, small image", NRK_API_TrackBMOpticalFlow16x16u8,
         fakes(nrkFuncTable.nrkTrackBMOpticalFlow16x16u8_), NRK_IMPL_Zdsp, 1, [bm] { bm(160, 120, 100, 100); },
         NRK_IMPL_Tamsa},
        {"block matching, large region", NRK_API_TrackBMOpticalFlow16x16u8,
         fakes(nrkFuncTable.nrkTrackBMOpticalFlow16x16u8_), NRK_IMPL_Zdsp, 1, [bm] { bm(160, 120, 200, 200); },
         NRK_IMPL_Zdsp},
        {"block matching, large image", NRK_API_TrackBMOpticalFlow16x16u8,
         fakes(nrkFuncTable.nrkTrackBMOpticalFlow16x16u8_), NRK_IMPL_Zdsp, 1, [bm] { bm(640, 480, 100, 100); },
         NRK_IMPL_Zdsp},
        {"LK, GPU, width 642", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_), NRK_IMPL_Gpu,
         1, [lk] { lk(642, 7, 7); }, NRK_IMPL_Tamsa},
        {"LK, GPU, width 640", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_), NRK_IMPL_Gpu,
         1, [lk] { lk(640, 7, 7); }, NRK_IMPL_Gpu},
        {"LK, DSP, 5x5 window", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_),
         NRK_IMPL_Zdsp, 1, [lk] { lk(640, 5, 5); }, NRK_IMPL_Tamsa},
        {"LK, DSP, 9x9 window", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_),
         NRK_IMPL_Zdsp, 1, [lk] { lk(640, 9, 9); }, NRK_IMPL_Zdsp},
        {"LK, DSP, 7x9 window", NRK_API_TrackLKOpticalFlowu8, fakes(nrkFuncTable.nrkTrackLKOpticalFlowu8_),
         NRK_IMPL_Zdsp, 1, [lk] { lk(640, 7, 9); }, NRK_IMPL_Tamsa},
        {"motion history, dst stride 64", NRK_API_UpdateMotionHistoryu8s32,
         fakes(nrkFuncTable.nrkUpdateMotionHistoryu8s32_), NRK_IMPL_Zdsp, 1, [motion] { motion(64); }, NRK_IMPL_Zdsp},
        {"motion history, dst stride 80", NRK_API_UpdateMotionHistoryu8s32,
         fakes(nrkFuncTable.nrkUpdateMotionHistoryu8s32_), NRK_IMPL_Zdsp, 1, [motion] { motion(80); }, NRK_IMPL_Tamsa},
        // Mean shift: strict area, so exactly 176x144 keeps the DSP kind.
        {"mean shift, 176x144", NRK_API_MeanShiftu8, fakes(nrkFuncTable.nrkMeanShiftu8_), NRK_IMPL_Zdsp, 1,
         [src] { nrkMeanShiftu8(src, 176, 144, 0, &g_window, kCriteria); }, NRK_IMPL_Zdsp},
        {"mean shift, 176x143", NRK_API_MeanShiftu8, fakes(nrkFuncTable.nrkMeanShiftu8_), NRK_IMPL_Zdsp, 1,
         [src] { nrkMeanShiftu8(src, 176, 143, 0, &g_window, kCriteria); }, NRK_IMPL_Tamsa},
        {"mean shift s32, GPU, stride not on 8", NRK_API_MeanShifts32, fakes(nrkFuncTable.nrkMeanShifts32_),
         NRK_IMPL_Gpu, 1, [] { nrkMeanShifts32(S32A, 10, 10, 44, &g_window, kCriteria); }, NRK_IMPL_Tamsa},
        {"adaptive tracking f32, GPU, packed", NRK_API_ConAdaTrackf32, fakes(nrkFuncTable.nrkConAdaTrackf32_),
         NRK_IMPL_Gpu, 1, [] { nrkConAdaTrackf32(F9, 10, 10, 0, &g_window, kCriteria, &g_box); }, NRK_IMPL_Gpu},
    });
}

// ---- Mended faults: calls that used to pass and would have run the member
// outside the caller's buffers --------------------------------------------------

TEST(EntryEdgesMended, ShortDestinationStridesAreRefused)
{
    // Every row has 100 pixels per line and a destination stride that is not 0 but below 100, so
    // the default does not apply and a test for a non-zero stride alone would not catch it.
    runRefusals({
        {"threshold v2, dst stride below the width", fakes(nrkFuncTable.nrkFilterThresholdu8_v2_),
         [] {
             // Opened inside the lambda so that it holds the message of this call alone. The void
             // entry has no other way to report its refusal.
             LogCapture log;
             // With a stride of 1, rows of 100 bytes would overlap, and the last one would run
             // past a buffer sized by stride times height.
             nrkFilterThresholdu8_v2(A, 100, 2, 0, B, 1, 50);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"threshold v3, dst stride below the width", fakes(nrkFuncTable.nrkFilterThresholdu8_v3_),
         [] { return nrkFilterThresholdu8_v3(A, 100, 2, 0, B, 1, 50, 255, 0) == NORLAK_EBADPARAM; }},
        {"adaptive Gaussian 5x5", fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian5x5u8_),
         [] {
             // Each void row repeats this pattern: capture, call, and exactly one library message
             // counted as the refusal.
             LogCapture log;
             nrkAdaptiveThresholdGaussian5x5u8(A, 100, 8, 0, 255, kBinary, 2, B, 1);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"adaptive Gaussian 11x11", fakes(nrkFuncTable.nrkAdaptiveThresholdGaussian11x11u8_),
         [] {
             LogCapture log;
             // One byte short of the width, so the comparison has to be exact. Height 16 is above
             // the minimum of 11 and cannot be the cause.
             nrkAdaptiveThresholdGaussian11x11u8(A, 100, 16, 0, 255, kBinary, 2, B, 99);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"adaptive mean 3x3", fakes(nrkFuncTable.nrkAdaptiveThresholdMean3x3u8_),
         [] {
             LogCapture log;
             // Half the width, on an image that is large enough for the filter.
             nrkAdaptiveThresholdMean3x3u8(A, 100, 8, 0, 255, kBinary, 2, B, 50);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"adaptive mean 5x5", fakes(nrkFuncTable.nrkAdaptiveThresholdMean5x5u8_),
         [] {
             LogCapture log;
             nrkAdaptiveThresholdMean5x5u8(A, 100, 8, 0, 255, kBinary, 2, B, 50);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"adaptive mean 11x11", fakes(nrkFuncTable.nrkAdaptiveThresholdMean11x11u8_),
         [] {
             LogCapture log;
             nrkAdaptiveThresholdMean11x11u8(A, 100, 16, 0, 255, kBinary, 2, B, 50);
             return log.messages("norlak_lib_log").size() == 1;
         }},
    });
}

// Sizes are 32-bit, so a product or sum formed in that width can come out small and make a bound
// meaningless. The rows use the smallest or neatest values for which this happens, and each must
// be refused by arithmetic in a wider type or by an equivalent test.
TEST(EntryEdgesMended, WrappingSizesAreRefused)
{
    runRefusals({
        // (srcWidth-2)*2 is 2^32 in 32 bits: the bound was 0.
        {"interleaved gradient, width 2^31+2", fakes(nrkFuncTable.nrkImageGradientInterleaveds16_v2_),
         [] {
             LogCapture log;
             // In 64 bits the bound is 2^31 * 2 * 2 = 2^33 bytes, far above the given stride of 8.
             // The source stride equals the width, so that part of the check is satisfied and the
             // gradient stride has to cause the refusal.
             nrkImageGradientInterleaveds16_v2(A, 0x80000002u, 4, 0x80000002u, DX16, 8);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"Sobel interleaved f32, width 2^31+2", fakes(nrkFuncTable.nrkImageGradientSobelInterleavedf32_v2_),
         [] {
             LogCapture log;
             // With 4-byte elements the bound is 2^34 bytes against a stride of 16.
             nrkImageGradientSobelInterleavedf32_v2(A, 0x80000002u, 4, 0x80000002u, DXF, 16);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        // srcWidth*2 wraps to 0: the default stride was 0 and passed.
        {"Sobel s16, width 2^31", fakes(nrkFuncTable.nrkFilterSobel3x3u8s16_),
         [] {
             // All strides are left at 0, so the entry has to work out 2^31 * 2 itself. The true
             // result 2^32 does not fit the stride's type, and the call must fail instead of going
             // on with 0.
             return nrkFilterSobel3x3u8s16(A, 0x80000000u, 1, 0, DX16, DY16, 0, kReplicate, 0) == NORLAK_EBADPARAM;
         }},
        {"Canny v3, width 2^31", fakes(nrkFuncTable.nrkFilterCanny3x3u8_v3_),
         [] {
             LogCapture log;
             // The same product for the gradient stride, in a void entry. The thresholds 1 and 2
             // pass the pre-check, so the one message counted is that of the size check.
             nrkFilterCanny3x3u8_v3(A, 0x80000000u, 8, 0, B, 0, DX16, DY16, 0, 1, 2);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        // srcStride counts floats: 2^30+1 of them are 4 bytes once made bytes.
        {"float Sobel first version, stride 2^30+1 floats", fakes(nrkFuncTable.nrkImageGradientSobelPlanarf32f32_v2_),
         [] {
             LogCapture log;
             // 0x40000001 * 4 is 2^32 + 4, which leaves 4 in 32 bits. As a count of floats the
             // stride is well above the width of 8, so comparing counts is not enough and the
             // conversion to bytes must be checked too.
             nrkImageGradientSobelPlanarf32f32(F9, 8, 4, 0x40000001u, DXF, DYF);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"mean shift s32, width 2^30", fakes(nrkFuncTable.nrkMeanShifts32_),
         [] { return nrkMeanShifts32(S32A, 0x40000000u, 1, 0, &g_window, kCriteria) == 0; }},
        {"Harris score, width 2^30", fakes(nrkFuncTable.nrkCornerHarrisScoreu8_),
         [] {
             // The score rows need 2^30 * 4 = 2^32 bytes, one more than a 32-bit stride can
             // express.
             return nrkCornerHarrisScoreu8(A, 0x40000000u, 8, 0, F9, 0, XY, 50, COUNT, 1.0f, 0.04f, 3, 3, 0, 1.0f, 0) ==
                    NORLAK_EBADPARAM;
         }},
        {"SVM, svLen 2^30", fakes(nrkFuncTable.nrkSVMPredict2Classf32_),
         [] {
             // Both vector strides are defaults here, and each would be 2^30 * 4 = 2^32.
             return nrkSVMPredict2Classf32(NORLAK_SVM_LINEAR, 0, 0.0f, 0.0f, F9, 0x40000000u, 1, 0, F10, 0.0f, F11, 1,
                                           0, DXF) == NORLAK_EBADPARAM;
         }},
        // border*2 wrapped to 0 and every image passed.
        {"FAST-9, border 2^31", fakes(nrkFuncTable.nrkCornerFast9u8_v2_),
         [] {
             LogCapture log;
             // Twice the border is 2^32. The border is above the minimum of 3, so it is not raised
             // and reaches the comparison with the image size as given.
             nrkCornerFast9u8(A, 640, 480, 0, 20, 0x80000000u, XY, 50, COUNT);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        {"FAST-10 in-mask score, border 2^31", fakes(nrkFuncTable.nrkCornerFast10InMaskScoreu8_),
         [] {
             LogCapture log;
             // The same border in the FAST-10 family. The suppression flag is 0, so the null
             // scratch pointer is acceptable and does not explain the refusal.
             nrkCornerFast10InMaskScoreu8(A, 640, 480, 0, 20, 0x80000000u, XY, SCORES, 50, COUNT, MASK, 640, 480, 0,
                                          nullptr);
             return log.messages("norlak_lib_log").size() == 1;
         }},
        // blockWidth + 4 wrapped to 1.
        {"sub-pixel refinement, huge block", fakes(nrkFuncTable.nrkCornerRefineSubPixu8_),
         [] {
             // 0xFFFFFFFD + 4 is 2^32 + 1, so a 32-bit sum would be 1 and fit any image. The
             // height of 3 and the accuracy of 0.5 are valid.
             return nrkCornerRefineSubPixu8(A, 64, 64, 0, 0xFFFFFFFDu, 3, 10, 0.5f, XY, 4, F9) == NORLAK_EBADPARAM;
         }},
        // 65536 * 65536 wrapped to 0.
        {"rectangle NCC, 65536x65536 patch", fakes(nrkFuncTable.nrkNCCPatchesOnRectu8_),
         [] {
             // The true patch area is 2^32 pixels. The table of valid calls accepts 256 and
             // refuses 272, so this must fail too, once the product is formed without losing its
             // upper part.
             return nrkNCCPatchesOnRectu8(A, 65536, 65536, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7),
                                          at<uint32_t>(8), 0, nullptr, nullptr, 1) == NORLAK_EBADPARAM;
         }},
        // 2*radius above the width: the default stride wrapped and passed.
        {"GLBP, radius 6 on width 10", fakes(nrkFuncTable.nrkGLBPu8_),
         [] { return nrkGLBPu8(A, 10, 20, 0, 6, 8, B, 0) == NORLAK_EBADPARAM; }},
        {"GLBP, radius 2^31", fakes(nrkFuncTable.nrkGLBPu8_),
         [] { return nrkGLBPu8(A, 10, 20, 0, 0x80000000u, 8, B, 0) == NORLAK_EBADPARAM; }},
    });
    // Half the width is still a radius: the codes have no column.
    const auto fake = fakes(nrkFuncTable.nrkGLBPu8_)();
    // Width 10 less 2 * 5 leaves 0 codes per row, and the default destination stride is 0 as well.
    // The boundary belongs to the accepted side: radius 6 above needs 12 columns and is refused.
    EXPECT_EQ(nrkGLBPu8(A, 10, 20, 0, 5, 8, B, 0), NORLAK_SUCCESS);
    ASSERT_EQ(recordedCalls().size(), 1u);
    // Argument 7 is the destination stride, here 10 - 10 = 0 and passed on as it is.
    EXPECT_EQ(recordedCalls()[0].args[7].bits, 0u);
}

// Some outputs have no "leave it out" meaning for the member. The entry has to refuse null for
// them, and for the sub-pixel outputs this depends on the flag.
TEST(EntryEdgesMended, OutputsTheMemberAlwaysWritesMustBeGiven)
{
    runRefusals({
        {"Harris score without a corner count", fakes(nrkFuncTable.nrkCornerHarrisScoreu8_),
         [] {
             // Everything but the count pointer is valid, down to the kernel size of 3.
             return nrkCornerHarrisScoreu8(A, 8, 8, 0, F9, 0, XY, 50, nullptr, 1.0f, 0.04f, 3, 3, 0, 1.0f, 0) ==
                    NORLAK_EBADPARAM;
         }},
        {"rectangle NCC without bestNCC", fakes(nrkFuncTable.nrkNCCPatchesOnRectu8_),
         [] {
             // The third of the three result pointers is null, while the position outputs before
             // it are given. The sub-pixel flag is 0, so the two nulls after it are allowed.
             return nrkNCCPatchesOnRectu8(A, 16, 16, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7), nullptr,
                                          0, nullptr, nullptr, 1) == NORLAK_EBADPARAM;
         }},
        {"rectangle NCC, sub-pixel without subY", fakes(nrkFuncTable.nrkNCCPatchesOnRectu8_),
         [] {
             // The flag is 1 and only the first sub-pixel output is given. One of the pair is not
             // enough, so the entry must test both.
             return nrkNCCPatchesOnRectu8(A, 16, 16, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7),
                                          at<uint32_t>(8), 1, F9, nullptr, 1) == NORLAK_EBADPARAM;
         }},
    });
    // The counter-example to the last row: the same call with both outputs. It shows that the
    // missing pointer caused the refusal and not the flag itself.
    const auto fake = fakes(nrkFuncTable.nrkNCCPatchesOnRectu8_)();
    EXPECT_EQ(nrkNCCPatchesOnRectu8(A, 16, 16, B, 64, 64, 0, XY, SCORES, 8, 8, 0, COUNT, at<uint32_t>(7),
                                    at<uint32_t>(8), 1, F9, F10, 1),
              NORLAK_SUCCESS);
    // The accepted call reached the member once, so success was not returned without doing the
    // work.
    EXPECT_EQ(recordedCalls().size(), 1u);
}
