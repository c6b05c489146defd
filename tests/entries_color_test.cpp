// Entry points of RGB and YCbCr conversions, YCbCr layout conversions and
// YCbCr to RGB: rules, stride handling and checks, against recording fakes.
#include "common/norlakEntry.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace nrktest;

namespace {

// Six planes serve the widest signatures, three source and three destination pointers. Each is 256
// bytes, a multiple of 64, so every plane starts 64-aligned and a test can set an exact
// misalignment by adding an offset. Tests pass sizes far beyond 256 bytes, which works because the
// fakes record pointers and do not read through them.
alignas(64) uint8_t g_planes[6][256];
uint8_t* const A = g_planes[0];
uint8_t* const B = g_planes[1];

// Returns the first n planes as distinct pointers, so that two swapped arguments show up in the
// recorded values. n must not exceed the six planes of g_planes; nothing here checks it.
std::vector<uint8_t*> planes(size_t n)
{
    std::vector<uint8_t*> p;
    for (size_t i = 0; i < n; ++i) p.push_back(g_planes[i]);
    return p;
}

// One call in the entry's own parameter order: the pointer parameters take
// `planes` in order, the uint32_t parameters `values` in order (sizes first,
// then the strides).
struct Call {
    // A test may overwrite one element with nullptr or an offset pointer before running the call.
    std::vector<uint8_t*> planes;
    std::vector<uint32_t> values;
};

// Takes the next argument of type T from the call. The cursors p and v belong to the caller and
// move on by one per pointer or value, so the conversions must run in parameter order. A call with
// too few planes or values throws std::out_of_range from at() instead of passing garbage.
template <class T>
T argOf(const Call& c, size_t& p, size_t& v)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(c.planes.at(p++));
    else
        return static_cast<T>(c.values.at(v++));
}

// The counterpart of argOf that yields the 64-bit form a recorded argument has. It walks the two
// lists by the same type test, so position i here matches parameter i of the entry.
template <class T>
uint64_t bitsOf(const Call& c, size_t& p, size_t& v)
{
    if constexpr (std::is_pointer_v<T>)
        return addr(c.planes.at(p++));
    else
        return c.values.at(v++);
}

// What one run of an entry produced. An empty `calls` means the entry refused the arguments; two
// records mean that it retried on another slot.
struct Outcome {
    int64_t result; // of nrkStatus entries; 0 for void ones
    std::vector<CallRecord> calls;
};

// An entry point with the member it calls and the index whose kind it reads.
struct Entry {
    // Includes the nrk prefix. It is both the lookup key of c1Case and the function name expected
    // in check messages.
    std::string name;
    // Taken from the member and not from the entry, so for an entry that calls another one's
    // member, selecting a kind through this index still steers it.
    NRK_API_INDEX api;
    size_t pointers; // pointer parameters
    size_t values;   // uint32_t parameters
    // True when the entry returns nrkStatus. expectRefused uses it to choose between expecting an
    // error code with silence and expecting a check message.
    bool status;
    // Calls the entry with recording fakes in the member.
    std::function<Outcome(const Call&)> run;
    // The call's own arguments as the member would record them.
    std::function<std::vector<uint64_t>(const Call&)> own;
};

// Builds the type-erased description of an entry. The compiler deduces the parameter list from the
// function pointer, and the counts and both callbacks derive from it, so a table row cannot
// disagree with the signature. After this, entries with different parameter lists can share one
// vector and one set of loops.
template <class R, class... Args, class M>
Entry makeEntry(R (*entry)(Args...), M (&member)[NRK_IMPL_MAX], NRK_API_INDEX api, const char* name)
{
    // The lambda below must refer to the real table row. Capturing the reference parameter
    // `member` by copy would copy the array of slots, and the fakes would be put into that copy,
    // so the pointer is captured instead.
    M(*slots)[NRK_IMPL_MAX] = &member;
    Entry e;
    e.name = name;
    e.api = api;
    // Each pointer parameter contributes 1 to the fold. For a signature of src, width, height,
    // srcStride, dst, dstStride it gives 2, which leaves 4 values. The fold over + needs at least
    // one parameter to compile.
    e.pointers = (size_t{std::is_pointer_v<Args>} + ...);
    // Whatever is not a pointer counts as a value, so this description fits entries whose
    // parameters are pointers and integers alone.
    e.values = sizeof...(Args) - e.pointers;
    e.status = std::is_same_v<R, nrkStatus>;
    e.run = [entry, slots](const Call& c) {
        // The fake lives for this one run, so entries can be run one after another, and under
        // different selections, without sharing a fake.
        FakeMember fake(*slots);
        size_t p = 0, v = 0;
        // In a parenthesised call the order in which the argOf calls run would be unspecified, and
        // the shared cursors could hand a plane or stride to the wrong parameter. A braced list
        // fixes the order.
        std::tuple<Args...> args{argOf<Args>(c, p, v)...}; // braces: left to right
        Outcome out{0, {}};
        // A void result cannot be converted, so the void branch leaves `result` at the 0 set
        // above. The branch is chosen at compile time, which keeps the cast from being compiled
        // for void entries.
        if constexpr (std::is_void_v<R>)
            std::apply(entry, args);
        else
            out.result = static_cast<int64_t>(std::apply(entry, args));
        // The outcome keeps its own records, so callers can examine them after `fake` has gone out
        // of scope.
        out.calls = recordedCalls();
        return out;
    };
    // Captures nothing and calls nothing: it only lays the given arguments out in parameter order.
    // Tests compare this with the recorded arguments to show that an entry passed them on
    // unchanged, zero strides included.
    e.own = [](const Call& c) {
        size_t p = 0, v = 0;
        // The braces matter here for the same reason as in `run`: both cursors must advance from
        // left to right.
        return std::vector<uint64_t>{bitsOf<Args>(c, p, v)...};
    };
    return e;
}

// Entry `nrk<fn>` calling member `nrk<member>_` and reading NRK_API_<member>.
#define ENTRY(fn, member) makeEntry(&nrk##fn, nrkFuncTable.nrk##member##_, NRK_API_##member, "nrk" #fn)

std::vector<uint64_t> bits(std::initializer_list<uint64_t> v) { return v; }

// Asserts that the call reached nothing and reported as its kind of entry
// does: one check message for void entries, NORLAK_EBADPARAM and silence
// otherwise.
void expectRefused(const Entry& e, const Call& call, const char* text, const std::string& what)
{
    // Set up before the run so that the messages compared below are those of this call.
    LogCapture log;
    const Outcome out = e.run(call);
    EXPECT_TRUE(out.calls.empty()) << e.name << " " << what;
    if (e.status) {
        EXPECT_EQ(out.result, NORLAK_EBADPARAM) << e.name << " " << what;
        // A refusing status entry must be silent on all tags, not just on the check tag.
        EXPECT_TRUE(log.records().empty()) << e.name << " " << what;
    } else {
        // The text is compared character for character, so the tables must repeat the entry's
        // check expression with its exact spacing. `text` may be nullptr for status entries, which
        // is why it is read in this branch alone.
        EXPECT_EQ(log.messages("norlak_lib_log"), std::vector<std::string>{assertion(e.name, text)})
            << e.name << " " << what;
    }
}

// Asserts one call of slot `slot` with the given arguments and no message.
void expectPassed(const Entry& e, const Call& call, const std::vector<uint64_t>& passed, const std::string& what,
                  int slot = NRK_IMPL_C)
{
    LogCapture log;
    const Outcome out = e.run(call);
    // Must be an ASSERT, because calls[0] is read next. It leaves this helper but not the calling
    // test, so a loop over a table goes on with its next row.
    ASSERT_EQ(out.calls.size(), 1u) << e.name << " " << what;
    EXPECT_EQ(out.calls[0].slot, slot) << e.name << " " << what;
    // Arguments are reduced to their bits before comparing, so pointers and sizes are checked in
    // one vector comparison. A missing or extra argument fails it as well, since the lengths would
    // differ.
    std::vector<uint64_t> got;
    for (const Arg& a : out.calls[0].args) got.push_back(a.bits);
    EXPECT_EQ(got, passed) << e.name << " " << what;
    // This also rules out trace lines, so callers use this helper without turning tracing on.
    EXPECT_TRUE(log.records().empty()) << e.name << " " << what;
}

// Sets the global constraint switch for one scope and restores the previous value in the
// destructor. Early exits, such as a failed ASSERT, therefore cannot leave the switch changed for
// later tests. Nested uses unwind in reverse order.
class HwChecks {
  public:
    explicit HwChecks(uint32_t on) : saved_(HW_constraint_checks_enable) { HW_constraint_checks_enable = on; }
    ~HwChecks() { HW_constraint_checks_enable = saved_; }

  private:
    uint32_t saved_;
};

// Runs the call and reduces the outcome to the slot that was reached. It gives -1 when the entry
// refused the call or made more than one. Slots are array indices, so -1 equals no expected slot
// and such a call fails the comparison.
int slotOf(const Entry& e, const Call& call)
{
    const Outcome out = e.run(call);
    return out.calls.size() == 1 ? out.calls[0].slot : -1;
}

// ---- Plane-per-stride conversions (one fallback rule for all) -------------

// Minimum row of a stride for a width w: w, 2w, 3w, 4w, (w+1)/2 samples, or
// whole chroma pairs (w rounded up to even).
enum Min { W1, W2, W3, W4, HALF, PAIRS };

// Computes in 64 bits so that the expectation does not wrap where a 32-bit product would. For w =
// 65 the six rules give 65, 130, 195, 260, 33 and 66.
uint64_t minimum(Min m, uint64_t w)
{
    switch (m) {
    case W1: return w;
    case W2: return 2 * w;
    case W3: return 3 * w;
    case W4: return 4 * w;
    // Rounds up, because the last pixel of an odd row still has a chroma sample: 65 pixels need 33
    // samples, not 32.
    case HALF: return (w + 1) / 2;
    // Two bytes for every started pair of pixels: width 65 needs 33 pairs, or 66 bytes, and width
    // 64 needs exactly 64.
    case PAIRS: return (w + 1) / 2 * 2;
    }
    // No enumerator of Min gets here, since each case above returns.
    return 0;
}

// One row of the shared table: an entry, the shortest row each of its strides may describe, and
// the check message it prints. The generic tests derive their accepted and refused calls from
// these three.
struct C1Case {
    Entry entry;
    // Its length must equal the number of stride parameters. Entries take width and height
    // besides, so it is two less than entry.values, and the first test of the suite checks this.
    std::vector<Min> mins; // per stride, in parameter order
    const char* text;      // check text; nullptr for nrkStatus entries
};

// Builds a call with the case's full set of planes, followed by width, height and the given
// strides. The strides must match c.mins in number: with fewer, argOf throws when it runs out of
// values, and extra ones would go unnoticed.
Call c1Call(const C1Case& c, uint32_t width, uint32_t height, std::vector<uint32_t> strides)
{
    Call call{planes(c.entry.pointers), {width, height}};
    call.values.insert(call.values.end(), strides.begin(), strides.end());
    return call;
}

// The tightest strides the check should accept at this width. The cast to 32 bits would cut off
// rows of 4 GiB or more, so this is for the small widths used in the tests; the test of huge
// widths sets its strides by hand.
std::vector<uint32_t> minimalStrides(const C1Case& c, uint32_t width)
{
    std::vector<uint32_t> s;
    for (Min m : c.mins) s.push_back(static_cast<uint32_t>(minimum(m, width)));
    return s;
}

// Variadic because the preprocessor splits the braced list of minimums at its commas; __VA_ARGS__
// joins the pieces again together with the check text. The entry and its member share a name in
// every row of this table, so one name is enough.
#define C1(member, ...) C1Case{ENTRY(member, member), __VA_ARGS__}

// The table behind the EntryColorC1 tests. Minimums follow the order of the stride parameters:
// {W2, W1, HALF, HALF} for RGB565 to planar 4:2:2 stands for srcStride, dstYStride, dstCbStride
// and dstCrStride. At width 65 these are 130, 65, 33 and 33 bytes. To add an entry, add a row here
// and adjust the counts the tests state.
const std::vector<C1Case>& c1Cases()
{
    // Built on the first call and kept until the program ends, so references into it, such as
    // those c1Case returns, stay valid. In PAIRS rows the quoted text asks for a stride of at
    // least srcWidth, and its holdsLastPair clause accounts for the extra byte at odd widths. Rows
    // whose text is nullptr are the _v2 forms, which return a status.
    static const std::vector<C1Case> cases = {
    C1(ColorRGB565ToYCbCr444Planaru8, {W2, W1, W1, W1},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*2) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorRGB565ToYCbCr422Planaru8, {W2, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGB565ToYCbCr420Planaru8, {W2, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*2)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGB888ToYCbCr444Planaru8, {W3, W1, W1, W1},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*3) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorRGB888ToYCbCr422Planaru8, {W3, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGB888ToYCbCr420Planaru8, {W3, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*3)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGBA8888ToYCbCr444Planaru8, {W4, W1, W1, W1},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*4) ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= srcWidth ) && ( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorRGBA8888ToYCbCr422Planaru8, {W4, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGBA8888ToYCbCr420Planaru8, {W4, W1, HALF, HALF},
       "src && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcStride == 0 || srcStride >= (srcWidth*4)) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorRGB565ToYCbCr444PseudoPlanaru8, {W2, W1, W2},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorRGB565ToYCbCr422PseudoPlanaru8, {W2, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGB565ToYCbCr420PseudoPlanaru8, {W2, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGB888ToYCbCr444PseudoPlanaru8, {W3, W1, W2},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorRGB888ToYCbCr422PseudoPlanaru8, {W3, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGB888ToYCbCr420PseudoPlanaru8, {W3, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGBA8888ToYCbCr444PseudoPlanaru8, {W4, W1, W2},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorRGBA8888ToYCbCr422PseudoPlanaru8, {W4, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGBA8888ToYCbCr420PseudoPlanaru8, {W4, W1, PAIRS},
       "src && dstY && dstC && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4)) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorRGB565ToRGB888u8, {W2, W3},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3))"),
    C1(ColorRGB565ToRGB888u8_v2, {W2, W3},
       nullptr),
    C1(ColorRGB565ToRGBA8888u8, {W2, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4))"),
    C1(ColorRGB565ToRGBA8888u8_v2, {W2, W4},
       nullptr),
    C1(ColorRGB565ToBGR565u8, {W2, W2},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2))"),
    C1(ColorRGB565ToBGR888u8, {W2, W3},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3))"),
    C1(ColorRGB565ToBGR888u8_v2, {W2, W3},
       nullptr),
    C1(ColorRGB565ToBGRA8888u8, {W2, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*2) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4))"),
    C1(ColorRGB565ToBGRA8888u8_v2, {W2, W4},
       nullptr),
    C1(ColorRGB888ToRGB565u8, {W3, W2},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2))"),
    C1(ColorRGB888ToRGB565u8_v2, {W3, W2},
       nullptr),
    C1(ColorRGB888ToRGBA8888u8, {W3, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4))"),
    C1(ColorRGB888ToBGR565u8, {W3, W2},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2))"),
    C1(ColorRGB888ToBGR565u8_v2, {W3, W2},
       nullptr),
    C1(ColorRGB888ToBGR888u8, {W3, W3},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3))"),
    C1(ColorRGB888ToBGRA8888u8, {W3, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*3) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4))"),
    C1(ColorRGBA8888ToRGB565u8, {W4, W2},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2))"),
    C1(ColorRGBA8888ToRGB565u8_v2, {W4, W2},
       nullptr),
    C1(ColorRGBA8888ToRGB888u8, {W4, W3},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3))"),
    C1(ColorRGBA8888ToBGR565u8, {W4, W2},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2))"),
    C1(ColorRGBA8888ToBGR565u8_v2, {W4, W2},
       nullptr),
    C1(ColorRGBA8888ToBGR888u8, {W4, W3},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3))"),
    C1(ColorRGBA8888ToBGRA8888u8, {W4, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= (srcWidth*4) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4))"),
    C1(ColorRGBA8888ToLABu8, {W4, W4},
       "src && dst && srcWidth && srcHeight && ( srcStride == 0 || srcStride >= srcWidth*4 ) && "
       "( dstStride == 0 || dstStride >= srcWidth*4 )"),
    C1(ColorYCbCr444PlanarToYCbCr422Planaru8, {W1, W1, W1, W1, HALF, HALF},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && "
       "( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr444PlanarToYCbCr420Planaru8, {W1, W1, W1, W1, HALF, HALF},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && "
       "( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr422PlanarToYCbCr444Planaru8, {W1, HALF, HALF, W1, W1, W1},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && "
       "( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorYCbCr422PlanarToYCbCr420Planaru8, {W1, HALF, HALF, W1, HALF, HALF},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr420PlanarToYCbCr444Planaru8, {W1, HALF, HALF, W1, W1, W1},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && "
       "( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorYCbCr420PlanarToYCbCr422Planaru8, {W1, HALF, HALF, W1, HALF, HALF},
       "srcY && srcCb && srcCr && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr444PlanarToYCbCr444PseudoPlanaru8, {W1, W1, W1, W1, W2},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && "
       "( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorYCbCr444PlanarToYCbCr422PseudoPlanaru8, {W1, W1, W1, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && "
       "( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr444PlanarToYCbCr420PseudoPlanaru8, {W1, W1, W1, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCbStride == 0 || srcCbStride >= srcWidth ) && "
       "( srcCrStride == 0 || srcCrStride >= srcWidth ) && ( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr422PlanarToYCbCr444PseudoPlanaru8, {W1, HALF, HALF, W1, W2},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorYCbCr422PlanarToYCbCr422PseudoPlanaru8, {W1, HALF, HALF, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr422PlanarToYCbCr420PseudoPlanaru8, {W1, HALF, HALF, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr420PlanarToYCbCr444PseudoPlanaru8, {W1, HALF, HALF, W1, W2},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorYCbCr420PlanarToYCbCr422PseudoPlanaru8, {W1, HALF, HALF, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr420PlanarToYCbCr420PseudoPlanaru8, {W1, HALF, HALF, W1, PAIRS},
       "srcY && srcCb && srcCr && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, srcCbStride) && holdsLastSample(srcWidth, srcCrStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr444PseudoPlanarToYCbCr422PseudoPlanaru8, {W1, W2, W1, PAIRS},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr444PseudoPlanarToYCbCr420PseudoPlanaru8, {W1, W2, W1, PAIRS},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr422PseudoPlanarToYCbCr444PseudoPlanaru8, {W1, PAIRS, W1, W2},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8, {W1, PAIRS, W1, PAIRS},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr420PseudoPlanarToYCbCr444PseudoPlanaru8, {W1, PAIRS, W1, W2},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= (srcWidth*2) )"),
    C1(ColorYCbCr420PseudoPlanarToYCbCr422PseudoPlanaru8, {W1, PAIRS, W1, PAIRS},
       "srcY && srcC && dstY && dstC && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCStride == 0 || dstCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, dstCStride)"),
    C1(ColorYCbCr444PseudoPlanarToYCbCr444Planaru8, {W1, W2, W1, W1, W1},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && "
       "( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorYCbCr444PseudoPlanarToYCbCr422Planaru8, {W1, W2, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr444PseudoPlanarToYCbCr420Planaru8, {W1, W2, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2) ) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr422PseudoPlanarToYCbCr444Planaru8, {W1, PAIRS, W1, W1, W1},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && "
       "( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorYCbCr422PseudoPlanarToYCbCr422Planaru8, {W1, PAIRS, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr422PseudoPlanarToYCbCr420Planaru8, {W1, PAIRS, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr420PseudoPlanarToYCbCr444Planaru8, {W1, PAIRS, W1, W1, W1},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && ( dstCbStride == 0 || dstCbStride >= srcWidth ) && "
       "( dstCrStride == 0 || dstCrStride >= srcWidth )"),
    C1(ColorYCbCr420PseudoPlanarToYCbCr422Planaru8, {W1, PAIRS, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr420PseudoPlanarToYCbCr420Planaru8, {W1, PAIRS, W1, HALF, HALF},
       "srcY && srcC && dstY && dstCb && dstCr && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= srcWidth ) && ( srcCStride == 0 || srcCStride >= srcWidth ) && "
       "holdsLastPair(srcWidth, srcCStride) && "
       "( dstYStride == 0 || dstYStride >= srcWidth ) && "
       "( dstCbStride == 0 || dstCbStride >= ((srcWidth+1)/2) ) && "
       "( dstCrStride == 0 || dstCrStride >= ((srcWidth+1)/2) ) && "
       "holdsLastSample(srcWidth, dstCbStride) && holdsLastSample(srcWidth, dstCrStride)"),
    C1(ColorYCbCr444PlanarToRGB565u8, {W1, W1, W1, W2},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t)))"),
    C1(ColorYCbCr444PlanarToRGB888u8, {W1, W1, W1, W3},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t)))"),
    C1(ColorYCbCr444PlanarToRGBA8888u8, {W1, W1, W1, W4},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t)))"),
    C1(ColorYCbCr422PlanarToRGB565u8, {W1, HALF, HALF, W2},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t)))"),
    C1(ColorYCbCr422PlanarToRGB888u8, {W1, HALF, HALF, W3},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t)))"),
    C1(ColorYCbCr422PlanarToRGBA8888u8, {W1, HALF, HALF, W4},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t)))"),
    C1(ColorYCbCr420PlanarToRGB565u8, {W1, HALF, HALF, W2},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t)))"),
    C1(ColorYCbCr420PlanarToRGB888u8, {W1, HALF, HALF, W3},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t)))"),
    C1(ColorYCbCr420PlanarToRGBA8888u8, {W1, HALF, HALF, W4},
       "srcY && srcCb && srcCr && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCbStride == 0 || srcCbStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( srcCrStride == 0 || srcCrStride >= ((srcWidth+1)/2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t)))"),
    C1(ColorYCbCr444PseudoPlanarToRGB565u8, {W1, W2, W2},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t)))"),
    C1(ColorYCbCr444PseudoPlanarToRGB888u8, {W1, W2, W3},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t)))"),
    C1(ColorYCbCr444PseudoPlanarToRGBA8888u8, {W1, W2, W4},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*2*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t)))"),
    C1(ColorYCbCr422PseudoPlanarToRGB565u8, {W1, PAIRS, W2},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    C1(ColorYCbCr422PseudoPlanarToRGB888u8, {W1, PAIRS, W3},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    C1(ColorYCbCr422PseudoPlanarToRGBA8888u8, {W1, PAIRS, W4},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    C1(ColorYCbCr420PseudoPlanarToRGB565u8, {W1, PAIRS, W2},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*2*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    C1(ColorYCbCr420PseudoPlanarToRGB888u8, {W1, PAIRS, W3},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*3*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    C1(ColorYCbCr420PseudoPlanarToRGBA8888u8, {W1, PAIRS, W4},
       "srcY && srcC && dst && srcWidth && srcHeight && "
       "( srcYStride == 0 || srcYStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( srcCStride == 0 || srcCStride >= (srcWidth*sizeof(uint8_t)) ) && "
       "( dstStride == 0 || dstStride >= (srcWidth*4*sizeof(uint8_t))) && "
       "holdsLastPair(srcWidth, srcCStride)"),
    };
    return cases;
}

// What an entry's check asks of the row of one of its strides at an odd
// width, whose last pixel has a 4:2:x chroma element of its own: a planar
// row (HALF) its stride given, save in the conversions to RGB, which take a
// zero one as rows (w + 1)/2 apart; a row of pairs (PAIRS) a stride past
// srcWidth bytes.
enum class LastElement { kNone, kPlanarGiven, kPlanarPacked, kPair };

// Classifies one stride, given by its index in c.mins, by what it must satisfy at an odd width.
// Full-width rows (W1 to W4) have no shared chroma element at the end and give kNone.
LastElement lastElementOf(const C1Case& c, size_t stride)
{
    if (c.mins[stride] == PAIRS) return LastElement::kPair;
    if (c.mins[stride] != HALF) return LastElement::kNone;
    // Reached for HALF rows alone, so "ToRGB" singles out the planar YCbCr to RGB conversions.
    // ColorRGB565ToRGB888u8 contains the same text but has no HALF stride, and
    // ColorRGB565ToYCbCr422Planaru8 does not contain it, because its RGB is not preceded by "To".
    return c.entry.name.find("ToRGB") != std::string::npos ? LastElement::kPlanarPacked : LastElement::kPlanarGiven;
}

// Whether the entry refuses an odd width with every stride zero.
bool refusesPackedOddWidth(const C1Case& c)
{
    // The clauses of a check are joined by &&, so a single stride that does not accept zero is
    // enough to refuse the call. Strides of class kNone and kPlanarPacked accept zero at odd
    // widths and do not count.
    for (size_t k = 0; k < c.mins.size(); ++k)
        if (lastElementOf(c, k) == LastElement::kPair || lastElementOf(c, k) == LastElement::kPlanarGiven) return true;
    return false;
}

// Looks a row up by the full entry name, nrk prefix included. An unknown name throws with that
// name as the message, so a typing error or a removed row fails the test instead of testing a
// different entry.
const C1Case& c1Case(const std::string& name)
{
    for (const C1Case& c : c1Cases())
        if (c.entry.name == name) return c;
    throw std::invalid_argument(name);
}

} // namespace

TEST(EntryColorC1, TableCoversEveryPlanePerStrideEntry)
{
    // A fixed count, so a row that is dropped or added by accident is noticed. Change it together
    // with the table.
    EXPECT_EQ(c1Cases().size(), 90u);
    // The 2 stands for width and height. A row with a missing or surplus minimum would make the
    // other tests build calls of the wrong length, so this check guards them too.
    for (const C1Case& c : c1Cases()) EXPECT_EQ(c.mins.size() + 2, c.entry.values) << c.entry.name;
}

TEST(EntryColorC1, ZeroStridesPassUnchanged)
{
    for (const C1Case& c : c1Cases()) {
        // Width 66 is even, because several of these entries refuse zero chroma strides at odd
        // widths. It is not a multiple of 4 and the height is odd, so plain, unrounded sizes are
        // covered as well.
        const Call call = c1Call(c, 66, 3, std::vector<uint32_t>(c.mins.size(), 0));
        // entry.own lists the zeros as given, so an entry that filled in default strides would
        // fail here.
        expectPassed(c.entry, call, c.entry.own(call), "zero strides");
    }
}

TEST(EntryColorC1, EachStrideIsRefusedBelowItsRowAndAcceptedAtIt)
{
    // An odd width: half rows round up, pair rows to even.
    const uint32_t w = 65;
    for (const C1Case& c : c1Cases()) {
        // At width 65, W2 gives 130, HALF gives 33 and PAIRS gives 66. All strides sit at their
        // limits together, so the accepted call shows that no clause asks for more than its row.
        const std::vector<uint32_t> fit = minimalStrides(c, w);
        const Call accepted = c1Call(c, w, 3, fit);
        expectPassed(c.entry, accepted, c.entry.own(accepted), "minimal strides");
        // One stride at a time is shortened while the others keep their accepted values, so a
        // refusal can be put down to stride i.
        for (size_t i = 0; i < fit.size(); ++i) {
            std::vector<uint32_t> shortRow = fit;
            // For a PAIRS row this turns 66 into 65, which equals srcWidth. The plain comparison
            // with srcWidth still holds there, and the holdsLastPair clause has to refuse it. A
            // HALF row goes from 33 to 32.
            --shortRow[i];
            expectRefused(c.entry, c1Call(c, w, 3, shortRow), c.text, "stride " + std::to_string(i) + " one short");
        }
    }
}

TEST(EntryColorC1, NullPlanesAndEmptySizesAreRefused)
{
    for (const C1Case& c : c1Cases()) {
        // Zero strides satisfy the stride clauses at the even width 16, which leaves the null
        // plane or the empty size as the reason for the refusal.
        const std::vector<uint32_t> zeros(c.mins.size(), 0);
        for (size_t i = 0; i < c.entry.pointers; ++i) {
            // A new call for each plane, so exactly one pointer is null at a time.
            Call call = c1Call(c, 16, 2, zeros);
            call.planes[i] = nullptr;
            expectRefused(c.entry, call, c.text, "plane " + std::to_string(i) + " null");
        }
        // With width 0 each minimum row is 0 bytes as well, so the stride clauses cannot catch it;
        // the separate test for a non-zero width has to.
        expectRefused(c.entry, c1Call(c, 0, 2, zeros), c.text, "width 0");
        expectRefused(c.entry, c1Call(c, 16, 0, zeros), c.text, "height 0");
    }
}

TEST(EntryColorC1, RowLengthsDoNotWrapInto32Bits)
{
    // Widths whose row length wraps to 2 bytes or less in 32 bits, so that a
    // 16-byte stride would pass a wrapping comparison.
    auto wrapping = [](Min m) -> uint32_t {
        // The products just reach or pass 2^32: 2 * 0x80000000 and 4 * 0x40000000 wrap to 0, and 3
        // * 0x55555556 = 0x100000002 wraps to 2. For HALF it is the addition that wraps:
        // 0xFFFFFFFF + 1 becomes 0, and half of it is 0.
        switch (m) {
        case W2: return 0x80000000u;
        case W3: return 0x55555556u;
        case W4: return 0x40000000u;
        case HALF: return 0xFFFFFFFFu;
        // W1 and PAIRS get no width here; the 0 tells the loop below to skip them.
        default: return 0;
        }
    };
    size_t tested = 0;
    for (const C1Case& c : c1Cases()) {
        for (size_t i = 0; i < c.mins.size(); ++i) {
            const uint32_t w = wrapping(c.mins[i]);
            if (!w) continue;
            std::vector<uint32_t> strides(c.mins.size(), 0);
            // First the same width with all strides zero, where no given stride has to hold a row.
            const Call packed = c1Call(c, w, 1, strides);
            // Of the widths above, 0xFFFFFFFF is the one odd value, so this branch concerns
            // entries with HALF strides. Those that need a chroma stride given refuse the packed
            // call, while the planar conversions to RGB accept it.
            if (w % 2 && refusesPackedOddWidth(c))
                expectRefused(c.entry, packed, c.text, "packed huge rows, odd width");
            else
                expectPassed(c.entry, packed, c.entry.own(packed), "packed huge rows");
            // 16 is longer than any of the wrapped rows of 0 or 2 bytes and far shorter than the
            // real ones, the smallest of which is the HALF row of 2^31 bytes. A check done in 32
            // bits would accept it.
            strides[i] = 16;
            expectRefused(c.entry, c1Call(c, w, 1, strides), c.text, "stride " + std::to_string(i) + " of 16");
            ++tested;
        }
    }
    // Without this the test would also succeed if the loop skipped every stride.
    EXPECT_GT(tested, 100u);
}

TEST(EntryColorC1, RuleFallsBackForDspAndGpuWhateverTheSwitch)
{
    const uint32_t w = 64;
    // Repeats the whole matrix with the switch off and on and expects the same slots, which shows
    // that this rule does not depend on it.
    for (uint32_t hw : {0u, 1u}) {
        HwChecks hwChecks(hw);
        for (const C1Case& c : c1Cases()) {
            // Visits each kind by its number, so a kind added before NRK_IMPL_MAX is covered
            // without a change here.
            for (int k = NRK_IMPL_C; k < NRK_IMPL_MAX; ++k) {
                const NRK_IMPL kind = static_cast<NRK_IMPL>(k);
                SelectKind select(c.entry.api, kind);
                // Relies on the order of the enumeration: Zdsp and everything after it falls back
                // to Tamsa, and the kinds before it are expected to stay as selected. A new kind
                // placed on the wrong side of Zdsp would need this line changed.
                const int fallBack = k >= NRK_IMPL_Zdsp ? NRK_IMPL_Tamsa : k;
                const std::vector<uint32_t> zeros(c.mins.size(), 0);
                const std::string where = c.entry.name + " kind " + std::to_string(k) + " switch " + std::to_string(hw);

                // The baseline: at width 64, with aligned planes and zero strides, the selected
                // kind is kept. Each probe below changes one thing from this state.
                EXPECT_EQ(slotOf(c.entry, c1Call(c, w, 2, zeros)), k) << where;
                // 100 leaves 4 modulo 8, and with zero strides nothing else differs from the
                // baseline.
                EXPECT_EQ(slotOf(c.entry, c1Call(c, 100, 2, zeros)), fallBack) << where << " width 100";
                for (size_t i = 0; i < c.entry.pointers; ++i) {
                    Call call = c1Call(c, w, 2, zeros);
                    // The planes are 64-aligned, so adding 8 keeps 8-byte alignment but breaks
                    // 16-byte alignment. Each pointer is tried by itself, sources and destinations
                    // alike.
                    call.planes[i] += 8;
                    EXPECT_EQ(slotOf(c.entry, call), fallBack) << where << " plane " << i << " at 8 mod 16";
                }
                for (size_t i = 0; i < c.mins.size(); ++i) {
                    std::vector<uint32_t> strides = zeros;
                    // At width 64 each minimum is a multiple of 8, so adding 4 makes a stride that
                    // is long enough for the check but not a multiple of 8. A W1 stride becomes 68
                    // and a HALF stride 36.
                    strides[i] = static_cast<uint32_t>(minimum(c.mins[i], w)) + 4;
                    EXPECT_EQ(slotOf(c.entry, c1Call(c, w, 2, strides)), fallBack) << where << " stride " << i;
                    // Four more bytes restore the multiple of 8: 68 becomes 72 and 36 becomes 40.
                    // The selected kind is kept although 72 and 40 are not multiples of 16, so
                    // strides need 8 where pointers need 16.
                    strides[i] += 4;
                    EXPECT_EQ(slotOf(c.entry, c1Call(c, w, 2, strides)), k) << where << " stride " << i;
                }
            }
        }
    }
}

TEST(EntryColorC1, FallBackIsWhatTheTraceNames)
{
    const C1Case& c = c1Case("nrkColorYCbCr420PlanarToRGBA8888u8");
    Call call = c1Call(c, 64, 2, {0, 0, 0, 0});
    // Misaligning one source plane is enough to trigger the fallback; the size and the strides
    // would suit every kind.
    call.planes[2] += 8; // srcCr
    struct Row {
        NRK_IMPL kind;
        int slot;
        const char* trace;
    };
    // Selecting Gpu is traced as TAMSA, so the fallback is settled before the trace line is
    // written. The CPU row shows that the C kind takes the misaligned plane as it is.
    for (const Row& r : {Row{NRK_IMPL_Gpu, NRK_IMPL_Tamsa, "nrkColorYCbCr420PlanarToRGBA8888u8_TAMSA"},
                         Row{NRK_IMPL_Tamsa, NRK_IMPL_Tamsa, "nrkColorYCbCr420PlanarToRGBA8888u8_TAMSA"},
                         Row{NRK_IMPL_C, NRK_IMPL_C, "nrkColorYCbCr420PlanarToRGBA8888u8_CPU"}}) {
        // Selection, tracing and capture are set up anew in each turn, so the log compared below
        // holds the lines of one call.
        SelectKind select(c.entry.api, r.kind);
        Tracing tracing(true);
        LogCapture log;
        EXPECT_EQ(slotOf(c.entry, call), r.slot);
        EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{r.trace});
    }
}

TEST(EntryColorC1, SampleProgramConversionOnUltraHd)
{
    const C1Case& c = c1Case("nrkColorYCbCr422PseudoPlanarToYCbCr420PseudoPlanaru8");
    for (int k = NRK_IMPL_C; k < NRK_IMPL_MAX; ++k) {
        SelectKind select(c.entry.api, static_cast<NRK_IMPL>(k));
        // 3840 is a multiple of 8 and the planes are aligned, so each kind keeps its own slot for
        // the packed frame.
        const Call packed = c1Call(c, 3840, 2160, {0, 0, 0, 0});
        expectPassed(c.entry, packed, c.entry.own(packed), "packed", k);
        // 3841 is long enough for the luma row, so the check accepts it, but it is odd and
        // therefore sends Zdsp and the kinds after it to Tamsa. The stride itself must arrive
        // unchanged.
        const Call wideY = c1Call(c, 3840, 2160, {3841, 0, 0, 0});
        expectPassed(c.entry, wideY, c.entry.own(wideY), "srcYStride 3841", k >= NRK_IMPL_Zdsp ? NRK_IMPL_Tamsa : k);
        // At an even width a row of pairs needs srcWidth bytes, so 3839 is one short. The refusal
        // is expected under every kind, whether or not it would have fallen back.
        expectRefused(c.entry, c1Call(c, 3840, 2160, {0, 3839, 0, 0}), c.text, "srcCStride 3839");
    }
}

// At an odd width the last pixel has a 4:2:x chroma element of its own (pair
// or sample floor(w/2)), which every row that is read or written must hold: a
// row of pairs needs a stride past srcWidth bytes (srcWidth itself, or the
// zero that stands for it, ends half a pair short), a planar row a stride
// given (a zero one packs the rows floor(w/2) apart) except where the
// conversions to RGB read it, which take zero as rows (w + 1)/2 apart. Each
// such stride in turn, the others whole, at widths 1, 3 and 17; even widths
// take zero and srcWidth as before.
TEST(EntryColorC1, OddWidthsNeedChromaRowsThatHoldTheLastElement)
{
    // One stride value to put in place of the stride under test, and whether the entry should
    // accept it.
    struct Try {
        uint32_t stride;
        bool passes;
    };
    // Lists the values around the limit for one class of stride. At width 17 a pair row refuses 0
    // and 17 and accepts 18; a planar row that must be given refuses 0 and 8 and accepts 9; a
    // planar row read for RGB accepts 0, refuses 8 and accepts 9.
    auto tries = [](LastElement rule, uint32_t w) -> std::vector<Try> {
        switch (rule) {
        case LastElement::kPair: return {{0, false}, {w, false}, {w + 1, true}};
        case LastElement::kPlanarGiven: return {{0, false}, {w / 2, false}, {(w + 1) / 2, true}};
        // At width 1 the value w / 2 is 0, the same as the packed stride, which this class
        // accepts. That is why the middle entry's expectation is computed: it is true at width 1
        // and false at 3 and 17.
        case LastElement::kPlanarPacked: return {{0, true}, {w / 2, w / 2 == 0}, {(w + 1) / 2, true}};
        // The loop below skips kNone before asking for its values, so the empty list is not used
        // there.
        case LastElement::kNone: break;
        }
        return {};
    };
    // Tallies by LastElement value, compared with known totals at the end. The size 4 matches the
    // four enumerators and must grow with them.
    size_t strides[4] = {}, entries[4] = {};
    for (const C1Case& c : c1Cases()) {
        // Marks the classes seen in this entry, so that an entry with two strides of a class, such
        // as Cb and Cr, is counted once in `entries` but twice in `strides`.
        bool has[4] = {};
        for (size_t k = 0; k < c.mins.size(); ++k) {
            const LastElement rule = lastElementOf(c, k);
            if (rule == LastElement::kNone) continue;
            has[static_cast<int>(rule)] = true;
            ++strides[static_cast<int>(rule)];
            for (uint32_t w : {1u, 3u, 17u})
                for (const Try& t : tries(rule, w)) {
                    // The other strides hold whole rows at this odd width, so the outcome depends
                    // on stride k alone.
                    std::vector<uint32_t> given = minimalStrides(c, w);
                    given[k] = t.stride;
                    const Call call = c1Call(c, w, 3, given);
                    const std::string what = "width " + std::to_string(w) + ", stride " + std::to_string(k) +
                                             " of " + std::to_string(t.stride);
                    if (t.passes)
                        expectPassed(c.entry, call, c.entry.own(call), what);
                    else
                        expectRefused(c.entry, call, c.text, what);
                }
            // The even-width control: 16 pixels make exactly 8 pairs, so nothing is left over at
            // the end of a row. Both zero and the exact minimum, 16 for a row of pairs and 8 for a
            // planar one, must pass and arrive unchanged.
            for (uint32_t stride : {0u, static_cast<uint32_t>(minimum(c.mins[k], 16))}) {
                std::vector<uint32_t> given = minimalStrides(c, 16);
                given[k] = stride;
                const Call even = c1Call(c, 16, 3, given);
                expectPassed(c.entry, even, c.entry.own(even), "width 16, stride " + std::to_string(k));
            }
        }
        // Adds 0 or 1 per class, whatever the number of strides that set the mark.
        for (int r = 0; r < 4; ++r) entries[r] += has[r];
    }
    // Rows of pairs: the 16 conversions to 4:2:2 and 4:2:0 pseudo-planar (from
    // RGB565, RGB888, RGBA8888 and the YCbCr layouts), the 10 layout
    // conversions from them and the 6 conversions of them to RGB (two entries
    // both read and write such rows). Planar rows given: the 16 conversions to
    // 4:2:2 and 4:2:0 planar and the 10 layout conversions from them (two
    // both); read packed: the 6 conversions of them to RGB.
    EXPECT_EQ(strides[static_cast<int>(LastElement::kPair)], 32u);
    // 16 + 10 + 6 = 32 strides, less the two entries that have such a stride on both sides, makes
    // 30 entries.
    EXPECT_EQ(entries[static_cast<int>(LastElement::kPair)], 30u);
    // 16 + 10 = 26 uses, each with a Cb and a Cr stride, make 52. Two entries both read and write
    // such planes, which leaves 26 - 2 = 24 entries below.
    EXPECT_EQ(strides[static_cast<int>(LastElement::kPlanarGiven)], 52u);
    EXPECT_EQ(entries[static_cast<int>(LastElement::kPlanarGiven)], 24u);
    // Six conversions with a Cb and a Cr stride each.
    EXPECT_EQ(strides[static_cast<int>(LastElement::kPlanarPacked)], 12u);
    EXPECT_EQ(entries[static_cast<int>(LastElement::kPlanarPacked)], 6u);
}

TEST(EntryColorC1, StatusFormsRetryTamsaOnHandOver)
{
    // Calls the entry directly instead of through Entry::run, because the fake's result has to be
    // set before the call.
    FakeMember fake(nrkFuncTable.nrkColorRGB565ToRGB888u8_v2_);
    Tracing tracing(true);
    LogCapture log;
    // The status that makes the entry try again. The fake returns it on the retry too, so this
    // test also shows that the second result is handed to the caller and that there is no third
    // attempt.
    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkColorRGB565ToRGB888u8_v2(A, 16, 2, 0, B, 0)), 0x8000);
    // An ASSERT, since both records are read next.
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // The log holds one trace line, for the first slot; the second call to Tamsa is not traced.
    EXPECT_EQ(log.messages("norlak_runtime_log"), std::vector<std::string>{"nrkColorRGB565ToRGB888u8_v2_CPU"});
}

// ---- Entries with rules and strides of their own ---------------------------

namespace {

// Unlike the texts in the table above, this one has no "stride == 0" alternatives: the entry
// replaces zero strides before it checks them, so the comparisons apply to the filled-in values.
// The chroma row is rounded up to whole pairs, which makes a default of srcWidth too short at odd
// widths.
const char* const kYCrCbText = "src && dst && srcWidth && srcHeight && srcYStride >= srcWidth && "
                               "srcCStride >= (srcWidth+1)/2*2 && dstStride >= srcWidth*4";
// These entries take no strides, so the check covers what the entry derives itself: an even width,
// because the chroma rows are as long as the luma rows, and an output row of width * 4 bytes that
// fits in 32 bits.
const char* const kYuv8888Text = "src && dst && width && height && width % 2 == 0 && width * 4 <= UINT32_MAX";
const char* const kYuv565Text = "src && dst && width && height && width % 2 == 0";
// No stride parameters here either; the entry hands on width * 3 for both rows, and this clause
// keeps that product within 32 bits.
const char* const kYCrCbV1Text = "src && dst && width && height && width * 3 <= UINT32_MAX";
const char* const kYCrCbV2Text =
    "src && dst && srcWidth && srcHeight && (srcStride >= srcWidth * 3) && (dstStride >= srcWidth * 3)";
// The three MCU texts differ in the name of the source parameter alone. A check message quotes the
// expression as written, so each spelling needs its own string.
const char* const kMcuText = "src && dst && width && height && width <= INT32_MAX && height <= INT32_MAX";
const char* const kMcuYsrcText = "ysrc && dst && width && height && width <= INT32_MAX && height <= INT32_MAX";
const char* const kMcuYSrcText = "y_src && dst && width && height && width <= INT32_MAX && height <= INT32_MAX";
// The zero alternatives are part of this check because the gray entries pass zero strides on
// instead of filling them in.
const char* const kGrayText = "src && srcWidth && srcHeight && (srcStride ==0 || srcStride >= srcWidth*3) && dst && "
                              "(dstStride ==0 || dstStride >= srcWidth)";

// One row of the table of checks: a call together with either the arguments the member must
// receive or the sign that the entry must refuse it.
struct Expect {
    Entry entry;
    Call call;
    std::vector<uint64_t> passed; // empty: refused
    const char* text;             // check text of a refused void entry
};

// `passed` must not be empty, since an empty list is what marks a refusal. It may differ from the
// call's own arguments, as it does where an entry fills in strides.
Expect passes(const Entry& e, const Call& call, std::vector<uint64_t> passed) { return {e, call, passed, nullptr}; }
// The text is left out for entries that return a status, which refuse without a message.
Expect refuses(const Entry& e, const Call& call, const char* text = nullptr) { return {e, call, {}, text}; }

} // namespace

TEST(EntryColorOwnRules, ChecksAndArgumentsHandedOn)
{
    // This entry takes a buffer and a size but calls the member of the entry below, so its
    // recorded calls have seven arguments, with the three strides filled in.
    const Entry yuv8888 = ENTRY(ColorYUV420toRGB8888u8, ColorYCrCb420PseudoPlanarToRGB8888u8);
    const Entry ycrcb = ENTRY(ColorYCrCb420PseudoPlanarToRGB8888u8, ColorYCrCb420PseudoPlanarToRGB8888u8);
    const Entry yuv565 = ENTRY(ColorYUV420toRGB565u8, ColorYUV420toRGB565u8);
    const Entry h1v1 = ENTRY(ColorYCrCbH1V1toRGB888u8, ColorYCrCbH1V1toRGB888u8);
    const Entry h2v1 = ENTRY(ColorYCrCbH2V1toRGB888u8, ColorYCrCbH2V1toRGB888u8);
    const Entry h1v2 = ENTRY(ColorYCrCbH1V2toRGB888u8, ColorYCrCbH1V2toRGB888u8);
    const Entry h2v2 = ENTRY(ColorYCrCbH2V2toRGB888u8, ColorYCrCbH2V2toRGB888u8);
    // Likewise served by the _v2 member: a call with no strides is recorded with both of them.
    const Entry ycc1 = ENTRY(ColorRGB888toYCrCbu8, ColorRGB888toYCrCbu8_v2);
    const Entry ycc2 = ENTRY(ColorRGB888toYCrCbu8_v2, ColorRGB888toYCrCbu8_v2);
    const Entry ycc3 = ENTRY(ColorRGB888toYCrCbu8_v3, ColorRGB888toYCrCbu8_v3);
    const Entry gray = ENTRY(ColorRGB888ToGrayu8, ColorRGB888ToGrayu8);
    const Entry gray2 = ENTRY(ColorRGB888ToGrayu8_v2, ColorRGB888ToGrayu8_v2);
    const Entry hsv = ENTRY(ColorRGB888ToHSV888u8, ColorRGB888ToHSV888u8);
    const uint64_t a = addr(A), b = addr(B);

    // The expected lists show the defaults. A 16-pixel row gives strides 16, 16 and 16 * 4 = 64
    // for RGB8888, or 16 * 3 = 48 for three-byte pixels. The widths at the limit come from the
    // same products: 0x3FFFFFFE * 4 = 0xFFFFFFF8 still fits in 32 bits, 0x40000000 * 4 does not,
    // and 0x55555556 * 3 = 0x100000002 would wrap to 2.
    const std::vector<Expect> table = {
        // Single-buffer 4:2:0 to RGB8888: strides filled in as packed rows.
        passes(yuv8888, {{A, B}, {16, 2}}, bits({a, 16, 2, 16, 16, b, 64})),
        passes(yuv8888, {{A, B}, {0x3FFFFFFE, 1}}, bits({a, 0x3FFFFFFE, 1, 0x3FFFFFFE, 0x3FFFFFFE, b, 0xFFFFFFF8})),
        refuses(yuv8888, {{nullptr, B}, {16, 2}}, kYuv8888Text),
        refuses(yuv8888, {{A, B}, {16, 0}}, kYuv8888Text),
        refuses(yuv8888, {{A, B}, {15, 2}}, kYuv8888Text),         // odd width: half a chroma pair per row
        refuses(yuv8888, {{A, B}, {0x40000000, 1}}, kYuv8888Text), // output row past 32 bits
        // YCrCb 4:2:0 to RGB8888: defaults, then every row must fit.
        passes(ycrcb, {{A, B}, {16, 2, 0, 0, 0}}, bits({a, 16, 2, 16, 16, b, 64})),
        passes(ycrcb, {{A, B}, {15, 2, 0, 16, 0}}, bits({a, 15, 2, 15, 16, b, 60})),
        refuses(ycrcb, {{A, B}, {15, 2, 0, 0, 0}}, kYCrCbText),
        refuses(ycrcb, {{A, B}, {15, 2, 0, 15, 0}}, kYCrCbText),
        refuses(ycrcb, {{A, B}, {16, 2, 15, 0, 0}}, kYCrCbText),
        refuses(ycrcb, {{A, B}, {16, 2, 0, 15, 0}}, kYCrCbText),
        refuses(ycrcb, {{A, B}, {16, 2, 0, 0, 63}}, kYCrCbText),
        refuses(ycrcb, {{A, B}, {0x40000000, 1, 0, 0, 0}}, kYCrCbText),
        refuses(ycrcb, {{A, nullptr}, {16, 2, 0, 0, 0}}, kYCrCbText),
        // Single-buffer 4:2:0 to RGB565.
        passes(yuv565, {{A, B}, {16, 2}}, bits({a, 16, 2, b})),
        refuses(yuv565, {{A, nullptr}, {16, 2}}, kYuv565Text),
        refuses(yuv565, {{A, B}, {17, 2}}, kYuv565Text),
        // JPEG MCUs: any width up to 2^31 - 1 (no stride; larger sizes
        // are refused rather than converted to nothing).
        passes(h1v1, {{A, B}, {17, 3}}, bits({a, 17, 3, b})),
        passes(h1v1, {{A, B}, {0x7FFFFFFF, 1}}, bits({a, 0x7FFFFFFF, 1, b})),
        refuses(h1v1, {{A, B}, {0, 3}}, kMcuText),
        refuses(h1v1, {{A, B}, {0x80000000, 1}}, kMcuText),
        passes(h2v1, {{A, B}, {17, 3}}, bits({a, 17, 3, b})),
        refuses(h2v1, {{nullptr, B}, {16, 16}}, kMcuText),
        refuses(h2v1, {{A, B}, {16, 0x80000000}}, kMcuText),
        passes(h1v2, {{A, B}, {17, 3}}, bits({a, 17, 3, b})),
        refuses(h1v2, {{A, nullptr}, {16, 16}}, kMcuYsrcText),
        refuses(h1v2, {{A, B}, {0xFFFFFFFF, 16}}, kMcuYsrcText),
        passes(h2v2, {{A, B}, {17, 3}}, bits({a, 17, 3, b})),
        refuses(h2v2, {{A, B}, {16, 0}}, kMcuYSrcText),
        refuses(h2v2, {{A, B}, {16, 0x80000000}}, kMcuYSrcText),
        // RGB888 to interleaved YCrCb.
        passes(ycc1, {{A, B}, {16, 2}}, bits({a, 16, 2, 48, b, 48})),
        refuses(ycc1, {{nullptr, B}, {16, 2}}, kYCrCbV1Text),
        refuses(ycc1, {{A, B}, {0x55555556, 1}}, kYCrCbV1Text),
        passes(ycc2, {{A, B}, {16, 2, 0, 0}}, bits({a, 16, 2, 48, b, 48})),
        refuses(ycc2, {{A, B}, {16, 2, 47, 0}}, kYCrCbV2Text),
        refuses(ycc2, {{A, B}, {16, 2, 0, 47}}, kYCrCbV2Text),
        refuses(ycc2, {{A, B}, {0x55555556, 1, 0, 0}}, kYCrCbV2Text), // default wraps to 2
        passes(ycc3, {{A, B}, {16, 2, 48, 48}}, bits({a, 16, 2, 48, b, 48})),
        refuses(ycc3, {{A, B}, {16, 2, 0, 48}}),
        refuses(ycc3, {{A, B}, {16, 2, 48, 0}}),
        refuses(ycc3, {{A, B}, {16, 2, 48, 47}}),
        refuses(ycc3, {{A, B}, {0x55555556, 1, 16, 16}}),
        // Gray: strides passed unchanged, 0 included.
        passes(gray, {{A, B}, {16, 2, 0, 0}}, bits({a, 16, 2, 0, b, 0})),
        passes(gray, {{A, B}, {16, 2, 48, 16}}, bits({a, 16, 2, 48, b, 16})),
        refuses(gray, {{A, B}, {16, 2, 47, 0}}, kGrayText),
        refuses(gray, {{A, B}, {16, 2, 0, 15}}, kGrayText),
        refuses(gray, {{A, B}, {0x55555556, 1, 16, 0}}, kGrayText),
        passes(gray2, {{A, B}, {16, 2, 0, 0}}, bits({a, 16, 2, 0, b, 0})),
        refuses(gray2, {{A, B}, {16, 2, 47, 0}}),
        refuses(gray2, {{A, B}, {16, 2, 0, 15}}),
        refuses(gray2, {{A, nullptr}, {16, 2, 0, 0}}),
        // HSV: strides defaulted.
        passes(hsv, {{A, B}, {16, 2, 0, 0}}, bits({a, 16, 2, 48, b, 48})),
        refuses(hsv, {{A, B}, {16, 2, 47, 0}}),
        refuses(hsv, {{A, B}, {16, 2, 0, 47}}),
        refuses(hsv, {{A, B}, {16, 0, 0, 0}}),
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const Expect& x = table[i];
        // An empty argument list selects the refusal check. The row number in a failure counts
        // from 0 over the whole table, not from the start of each group.
        if (x.passed.empty())
            expectRefused(x.entry, x.call, x.text, "row " + std::to_string(i));
        else
            expectPassed(x.entry, x.call, x.passed, "row " + std::to_string(i));
    }
}

// Each row selects a kind, sets the switch, runs one call and names the slot expected. Rows come
// mostly in pairs that differ in one condition, so a failing row points to the alignment, width,
// stride or area clause involved.
TEST(EntryColorOwnRules, FallBacks)
{
    const Entry yuv8888 = ENTRY(ColorYUV420toRGB8888u8, ColorYCrCb420PseudoPlanarToRGB8888u8);
    const Entry ycrcb = ENTRY(ColorYCrCb420PseudoPlanarToRGB8888u8, ColorYCrCb420PseudoPlanarToRGB8888u8);
    const Entry yuv565 = ENTRY(ColorYUV420toRGB565u8, ColorYUV420toRGB565u8);
    const Entry h1v1 = ENTRY(ColorYCrCbH1V1toRGB888u8, ColorYCrCbH1V1toRGB888u8);
    const Entry h2v1 = ENTRY(ColorYCrCbH2V1toRGB888u8, ColorYCrCbH2V1toRGB888u8);
    const Entry h1v2 = ENTRY(ColorYCrCbH1V2toRGB888u8, ColorYCrCbH1V2toRGB888u8);
    const Entry h2v2 = ENTRY(ColorYCrCbH2V2toRGB888u8, ColorYCrCbH2V2toRGB888u8);
    const Entry ycc1 = ENTRY(ColorRGB888toYCrCbu8, ColorRGB888toYCrCbu8_v2);
    const Entry ycc2 = ENTRY(ColorRGB888toYCrCbu8_v2, ColorRGB888toYCrCbu8_v2);
    const Entry ycc3 = ENTRY(ColorRGB888toYCrCbu8_v3, ColorRGB888toYCrCbu8_v3);
    const Entry gray = ENTRY(ColorRGB888ToGrayu8, ColorRGB888ToGrayu8);
    const Entry gray2 = ENTRY(ColorRGB888ToGrayu8_v2, ColorRGB888ToGrayu8_v2);
    const Entry hsv = ENTRY(ColorRGB888ToHSV888u8, ColorRGB888ToHSV888u8);

    // Short names keep the table in columns: the kinds to select, and T for the slot that the
    // fallbacks lead to.
    constexpr NRK_IMPL Z = NRK_IMPL_Zdsp, G = NRK_IMPL_Gpu, K = NRK_IMPL_Kdsp;
    constexpr int T = NRK_IMPL_Tamsa;
    // `entry` refers to one of the locals above, which live longer than the table. `slot` is
    // either the selected kind, when the rule lets it through, or T.
    struct Row {
        const Entry& entry;
        NRK_IMPL kind;
        uint32_t hwSwitch;
        Call call;
        int slot;
    };
    // The area limit is inclusive: 176 * 144 = 25344 falls back and 178 * 144 = 25632 does not.
    // For the _v2 form the area uses the stride, 8 * 3 = 24, so 24 * 1056 = 25344 falls back and
    // 24 * 1057 = 25368 stays. Gray does not replace a zero stride, so its area is 0 at any
    // height, while a stride of 600 gives 600 * 144 = 86400.
    const std::vector<Row> table = {
        // Area at most 176x144 falls back; DSP alignment 4 (src) and 8 (dst).
        {yuv8888, Z, 1, {{A, B}, {176, 144}}, T},
        {yuv8888, Z, 1, {{A + 4, B + 8}, {178, 144}}, Z},
        {yuv8888, Z, 1, {{A + 2, B + 8}, {178, 144}}, T},
        {yuv8888, Z, 1, {{A + 4, B + 4}, {178, 144}}, T},
        {yuv8888, Z, 0, {{A + 4, B + 4}, {176, 144}}, Z},
        {yuv8888, G, 1, {{A, B}, {176, 2}}, G},
        {yuv8888, G, 0, {{A, B}, {178, 144}}, T},
        {yuv8888, G, 0, {{A + 8, B}, {176, 144}}, T},
        // Not gated: its DSP clause holds with the switch off.
        {ycrcb, Z, 0, {{A, B}, {16, 2, 0, 0, 0}}, Z},
        {ycrcb, Z, 0, {{A, B}, {16, 2, 24, 0, 0}}, Z},
        {ycrcb, K, 0, {{A, B}, {16, 2, 20, 0, 0}}, T},
        {ycrcb, Z, 0, {{A, B}, {16, 2, 0, 0, 96}}, Z},
        {ycrcb, Z, 0, {{A, B}, {16, 2, 0, 0, 80}}, T},
        {ycrcb, Z, 0, {{A, B + 16}, {16, 2, 0, 0, 0}}, Z},
        {ycrcb, Z, 0, {{A + 8, B}, {16, 2, 0, 0, 0}}, T},
        {ycrcb, G, 1, {{A + 8, B}, {16, 2, 0, 0, 0}}, G},
        {ycrcb, G, 1, {{A, B}, {16, 2, 24, 0, 0}}, T},
        {ycrcb, G, 1, {{A, B}, {16, 2, 0, 24, 0}}, T},
        {ycrcb, G, 1, {{A, B}, {16, 2, 0, 0, 96}}, T},
        {yuv565, Z, 1, {{A + 4, B + 4}, {200, 144}}, Z},
        {yuv565, Z, 1, {{A, B}, {202, 144}}, T},
        {yuv565, Z, 1, {{A + 2, B}, {200, 144}}, T},
        {yuv565, Z, 1, {{A, B}, {176, 144}}, T},
        {yuv565, Z, 0, {{A + 2, B}, {2, 2}}, Z},
        {yuv565, G, 1, {{A, B}, {204, 2}}, G},
        {yuv565, G, 1, {{A, B}, {202, 2}}, T},
        {yuv565, G, 1, {{A, B + 4}, {204, 2}}, T},
        {h1v1, Z, 1, {{A + 8, B + 8}, {200, 144}}, Z},
        {h1v1, Z, 1, {{A + 4, B}, {200, 144}}, T},
        {h1v1, Z, 1, {{A, B}, {4000, 7}}, T},
        {h1v1, Z, 1, {{A, B}, {202, 144}}, T},
        {h1v1, Z, 0, {{A + 1, B}, {3, 3}}, Z},
        {h1v1, G, 1, {{A, B}, {200, 144}}, G},
        {h1v1, G, 1, {{A, B}, {204, 144}}, T},
        {h1v1, G, 1, {{A + 8, B}, {200, 144}}, T},
        {h2v1, Z, 1, {{A + 4, B + 4}, {204, 144}}, Z},
        {h2v1, Z, 1, {{A, B}, {202, 144}}, T},
        {h2v1, Z, 1, {{A, B}, {176, 144}}, T},
        {h2v1, G, 1, {{A, B}, {204, 144}}, T},
        {h2v1, G, 1, {{A, B + 8}, {200, 144}}, T},
        {h1v2, Z, 1, {{A + 4, B + 4}, {204, 144}}, Z},
        {h1v2, Z, 1, {{A, B + 2}, {204, 144}}, T},
        {h1v2, G, 1, {{A, B}, {200, 144}}, G},
        {h1v2, G, 1, {{A + 4, B}, {200, 144}}, T},
        {h2v2, Z, 1, {{A + 4, B + 4}, {204, 144}}, Z},
        {h2v2, Z, 1, {{A, B}, {206, 144}}, T},
        {h2v2, G, 1, {{A, B}, {200, 144}}, G},
        {h2v2, G, 1, {{A, B}, {196, 144}}, T},
        // The first version follows the selection of the member it calls.
        {ycc1, Z, 1, {{A + 8, B + 8}, {200, 144}}, Z},
        {ycc1, Z, 1, {{A + 4, B}, {200, 144}}, T},
        {ycc1, Z, 1, {{A, B}, {204, 144}}, T},
        {ycc1, G, 1, {{A + 8, B}, {200, 144}}, T},
        // The area of the _v2 form is its defaulted source stride times height.
        {ycc2, Z, 1, {{A, B}, {8, 1056, 0, 0}}, T},
        {ycc2, Z, 1, {{A, B}, {8, 1057, 0, 0}}, Z},
        {ycc2, Z, 1, {{A, B}, {8, 1057, 28, 0}}, T},
        {ycc2, Z, 0, {{A, B}, {4, 1, 0, 0}}, Z},
        {ycc2, G, 1, {{A, B}, {200, 2, 608, 0}}, G},
        {ycc2, G, 1, {{A, B}, {204, 2, 0, 0}}, T},
        {ycc2, G, 1, {{A + 8, B}, {200, 2, 0, 0}}, T},
        {ycc3, Z, 1, {{A + 4, B + 4}, {200, 144, 604, 600}}, Z},
        {ycc3, Z, 1, {{A, B}, {200, 144, 602, 600}}, T},
        {ycc3, Z, 1, {{A, B}, {8, 1056, 24, 24}}, T},
        {ycc3, G, 1, {{A + 1, B}, {200, 2, 600, 600}}, G},
        {ycc3, G, 1, {{A, B}, {202, 2, 606, 606}}, T},
        // Gray multiplies the stride as passed: 0 gives area 0.
        {gray, Z, 1, {{A, B}, {200, 144, 0, 0}}, T},
        {gray, Z, 1, {{A, B}, {200, 144, 600, 200}}, Z},
        {gray, Z, 1, {{A, B}, {200, 144, 600, 202}}, T},
        {gray, Z, 0, {{A, B}, {200, 144, 0, 0}}, Z},
        {gray, G, 1, {{A + 1, B}, {200, 2, 0, 0}}, G},
        {gray, G, 1, {{A, B}, {202, 2, 0, 0}}, T},
        {gray2, Z, 1, {{A, B}, {200, 144, 0, 0}}, T},
        {gray2, Z, 1, {{A, B}, {200, 144, 600, 200}}, Z},
        {gray2, G, 1, {{A, B}, {202, 2, 0, 0}}, T},
        // HSV has no rule.
        {hsv, Z, 1, {{A + 1, B}, {3, 1, 0, 0}}, Z},
        {hsv, G, 1, {{A + 1, B}, {3, 1, 0, 0}}, G},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const Row& r = table[i];
        // Both guards last for one turn of the loop, so no row inherits the switch or the
        // selection of the row before it.
        HwChecks hwChecks(r.hwSwitch);
        // The index is that of the member, so the ycc1 rows select a kind for the _v2 member and
        // the entry must follow it.
        SelectKind select(r.entry.api, r.kind);
        // A refused call would show up as slot -1, so these rows also show that the calls get past
        // the entry's check.
        EXPECT_EQ(slotOf(r.entry, r.call), r.slot) << "row " << i << " " << r.entry.name;
    }
}

// The GPU clause compares dstStride with srcWidth x 4 without wrap-around: a
// width whose packed output row wraps to 0 falls back, and then fails its
// check.
TEST(EntryColorOwnRules, YCrCbGpuClauseDoesNotWrap)
{
    // Gpu is selected so that the clause on the output stride is evaluated at all. The width used
    // below times 4 is 2^32, which is 0 in 32 bits and would equal the zero stride given.
    SelectKind select(NRK_API_ColorYCrCb420PseudoPlanarToRGB8888u8, NRK_IMPL_Gpu);
    FakeMember fake(nrkFuncTable.nrkColorYCrCb420PseudoPlanarToRGB8888u8_);
    Tracing tracing(true);
    LogCapture log;
    // The destination parameter is a pointer to 32-bit pixels, hence the cast.
    nrkColorYCrCb420PseudoPlanarToRGB8888u8(A, 0x40000000, 1, 0, 0, reinterpret_cast<uint32_t*>(B), 0);
    EXPECT_TRUE(recordedCalls().empty());
    // The comparison covers order as well as content: the trace line comes first and already names
    // TAMSA, then the check message follows. So the fallback and the trace happen before the
    // arguments are checked, and a refused call still leaves a trace when tracing is on.
    EXPECT_EQ(log.records(),
              (std::vector<LogRecord>{{3, "norlak_runtime_log", "nrkColorYCrCb420PseudoPlanarToRGB8888u8_TAMSA"},
                                      {3, "norlak_lib_log",
                                       assertion("nrkColorYCrCb420PseudoPlanarToRGB8888u8", kYCrCbText)}}));
}

TEST(EntryColorOwnRules, StatusEntriesRetryTamsaOnHandOver)
{
    FakeMember fake(nrkFuncTable.nrkColorRGB888ToHSV888u8_);
    // The same hand-over status as in the C1 suite, here on an entry that fills in its strides
    // before calling the member.
    fakeResult() = 0x8000;
    EXPECT_EQ(static_cast<int32_t>(nrkColorRGB888ToHSV888u8(A, 16, 2, 0, B, 0)), 0x8000);
    ASSERT_EQ(recordedCalls().size(), 2u);
    EXPECT_EQ(recordedCalls()[0].slot, NRK_IMPL_C);
    EXPECT_EQ(recordedCalls()[1].slot, NRK_IMPL_Tamsa);
    // The retry must receive the filled-in strides, 16 * 3 = 48, and not the zeros the caller
    // gave. A retry that started again from the original arguments would fail here.
    EXPECT_EQ(recordedCalls()[1].args[3].bits, 48u);
    EXPECT_EQ(recordedCalls()[1].args[5].bits, 48u);
}
