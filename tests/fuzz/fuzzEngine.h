// The fuzz engine: one input drives one call of one entry point.
//
// Input layout: two bytes pick the entry (its index in the declaration order
// of norlak.h), one byte the operation mode, and every further byte feeds the
// draws of the entry's arguments in parameter order (an exhausted input draws
// zeros, the first and most ordinary choice of every draw).
//
// The generated shape of an entry (genShapes.py) draws its scalars, then its
// strides from the packed rows, then one guarded heap block per pointer,
// exactly as large as a caller must provide, and hands the call to
// Run::call, which runs it under the bindings the mode picked and checks:
//   * the sanitizers see every access (blocks end where the payload ends);
//   * bytes before a block's first row and the padding between its rows keep
//     their guard pattern, and so do the bytes after a block's end where no
//     sanitizer watches it (every block of a build without them); sources
//     keep every byte;
//   * a call the entry refuses (seen by running it once with recording fakes
//     in its table member) returns what the refusal returned and leaves every
//     destination untouched; so does a call the entry accepts while the
//     selected implementation is not built, which must return the entry's
//     refusal value;
//   * a call accepted under C and under NEON leaves the same bytes and the
//     same result in both (status results: compared when both succeed);
//   * a call without a result that is refused scratch memory (a size
//     beyond the service's 32-bit count) leaves a "norlak_lib_log" record;
//   * a "norlak_lib_log" record written while an entry's implementation runs
//     names no other entry than that one, the caller's call (a first version
//     sharing its successor's member, or an entry the library calls inside,
//     must not give its own name);
//   * an entry that accepts a stride its check bounds while that stride is
//     shorter than the row it steps over (a check that wrapped);
//   * rows lie exactly stride bytes apart, as a caller lays them out: an
//     entry that accepts a stride that is not a whole number of an image's
//     elements, unless its row states how the entry rounds it (unit=), and
//     a call whose result or outputs change when the padding between the
//     rows of its buffers changes (it read what is not its rows);
//   * a zero stride means what the entry states: its default (NRK_STRIDE,
//     which the comment renders), else rows 0 bytes apart, laid out as one
//     row's block. An implementation that reads zero as a default of its own
//     below the entry runs past that block: the sanitizers stop it; where
//     none watches (aarch64), the block is followed by a guard tail as long
//     as the rows would take packed, whose bytes must keep their pattern and,
//     inverted, change nothing (as the padding between rows).
#pragma once

#include <norlak/norlak.h>

#include "common/norlakRemoteApi.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace nrkfuzz {

using Z = __int128;

// A 32-bit product as an entry forms it (shape expressions).
inline Z u32(Z v) { return Z(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Shape expressions: the larger and the smaller of two sizes.
inline Z max2(Z a, Z b) { return a > b ? a : b; }
inline Z min2(Z a, Z b) { return a < b ? a : b; }
// Shape expressions (work=): the passes of a sort of n elements, the
// rounded-up log2 n and one, so that n * sortSteps(n) bounds its steps.
inline Z sortSteps(Z n)
{
    Z steps = 1;
    for (; n > 1; n = (n + 1) / 2) ++steps;
    return steps;
}

// Shape expressions (work=): the rows that lie less than a spacing d above a
// row, ceil(d), for d above 1 (at most 2^32, more than an image has); 0 for
// d of 1 or less or NaN, which space nothing. d is the float argument as
// drawn, not widened.
inline Z rowsWithin(double d)
{
    if (!(d > 1.0)) return 0;
    return d < 4294967296.0 ? Z(static_cast<uint64_t>(std::ceil(d))) : Z(1) << 32;
}

// Bytes of one element a pointer of type T* steps over (void: bytes).
template <class T>
constexpr size_t elementSize()
{
    if constexpr (std::is_void_v<T>)
        return 1;
    else
        return sizeof(T);
}

// The spelling of a parameter's type in a declaration (pointers to arrays).
template <class T>
using Type = T;

// A result as bits, with how to compare and print it.
struct Result {
    enum Kind { kNone, kStatus, kInteger, kReal, kPointer } kind = kNone;
    uint64_t bits = 0;

    static Result none() { return {}; }
    template <class R>
    static Result of(R value)
    {
        Result r;
        if constexpr (std::is_same_v<R, nrkStatus>) {
            r.kind = kStatus;
            r.bits = static_cast<uint32_t>(value);
        } else if constexpr (std::is_pointer_v<R>) {
            r.kind = kPointer;
            r.bits = reinterpret_cast<uintptr_t>(value);
        } else if constexpr (std::is_floating_point_v<R>) {
            r.kind = kReal;
            const float f = static_cast<float>(value);
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            r.bits = b;
        } else {
            r.kind = kInteger;
            r.bits = static_cast<uint64_t>(static_cast<int64_t>(value));
        }
        return r;
    }
    bool same(const Result& o) const;
    std::string text() const;
};

// A table member whose slots the probe replaces by recording fakes.
struct Member {
    void** slots;
    void (*installFakes)(void** slots);
};

extern int g_fakeSlot;

template <class F, int S>
struct Fake;
template <class R, class... A, int S>
struct Fake<R (*)(A...), S> {
    static R fn(A...)
    {
        g_fakeSlot = S;
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

template <class F, int... S>
void installFakesOf(void** slots, std::integer_sequence<int, S...>)
{
    ((reinterpret_cast<F*>(slots)[S] = &Fake<F, S>::fn), ...);
}

template <class F>
Member member(F (&slots)[NRK_IMPL_MAX])
{
    return {reinterpret_cast<void**>(slots),
            [](void** s) { installFakesOf<F>(s, std::make_integer_sequence<int, NRK_IMPL_MAX>{}); }};
}

class Run;
struct Outcome {};

// The system an output solves, for a comparison by residuals: the matrix
// block (rows x columns floats, row-major, as the call received it) and the
// right-hand side block. Square systems compare |A x - b|; taller ones the
// residual of the normal equations, |A^T (A x - b)| (least squares). A
// symmetric matrix may be read from one triangle only. NEON's residual must
// lie within `bound` times the scale of the system (|A| |x| + |b|, max
// norms; times |A^T| for least squares) or within kResidualSlack times C's:
// a solution NEON finds on an ill-conditioned system is judged by the
// problem, not by C's digits.
struct Residual {
    enum Form { kNone, kFull, kUpper, kLower } form = kNone;
    const char* matrix = nullptr;
    const char* rhs = nullptr;
    double bound = 0;
};

// A system as the judgement of solutions reads it: rows x cols floats of A
// (row-major; one triangle of a symmetric matrix), rows of b.
struct LinearSystem {
    const float* A;
    const float* b;
    size_t rows, cols;
    Residual::Form form;
};
struct SolutionFit {
    double residual, scale;
};
SolutionFit fitOf(const LinearSystem& s, const float* x);
// NEON's solution v is within the bound, or within kResidualSlack times the
// residual of C's solution c (the growth of an unpivoted factorisation
// strikes both alike); why says how far it is when not.
constexpr double kResidualSlack = 16;
bool solvesAlike(const LinearSystem& s, const float* c, const float* v, double bound, std::string* why);

// How far one output may lie from C under NEON where a difference is stated
// (all zero: not compared). Elements are compared one by one, in rows.
struct Tolerance {
    const char* output;
    double within = 0;    // |c - v| at most this (integer and float elements)
    double relative = 0;  // floats: |c - v| at most this times max(|c|, |v|)
    uint32_t ulps = 0;    // floats: at most this many floats apart
    bool sorted = false;  // floats: compared as sorted lists (an order that may differ)
    // A float solution of a linear system (residual=): not compared element
    // by element but by how well each solves the system as it was passed
    // (matrix and right-hand side: the blocks' contents before the call).
    Residual residual = {};
};

// What the shape table states of a buffer that a hand-written shape lays out:
// the rows, row bytes and stride the block must have, from the arguments the
// shape drew under their parameters' names. A shape that lays out anything
// else is a fault (the reference renders the table's rows).
struct Extent {
    const char* buffer;
    // False, naming the argument in `missing`, when the shape drew none of that name.
    bool (*expected)(const Run& run, Z& rows, Z& rowBytes, Z& stride, std::string& missing);
};

struct Entry {
    const char* name;
    Outcome (*run)(Run&);
    std::vector<Member> members;
    Result refusal;       // the entry's failure value (void: none)
    const char* missing;  // why the shape is not written ("" when it is)
    const char* differs;    // why C and NEON may differ ("" when they may not)
    const char* differsIn;  // the outputs that may differ (space-separated; "": all)
    std::vector<Tolerance> tolerances = {};  // bounds of stated differences, per output
    std::vector<Extent> extents = {};        // hand-written shapes: the buffers the table states
};

const std::vector<Entry>& entries();

// Bytes of the input, zeros once it is exhausted. Wider values are read
// big-endian: the first byte drawn is the most significant. The reads are
// sequenced one statement each, so that an input means the same call under
// every compiler (in `byte() << 8 | byte()` the order of the two reads is
// unspecified; GCC 12, native and aarch64, at -O0 to -O3, and clang 14 read
// the left operand first, the order kept here, so that the corpus files keep
// selecting the entries they were saved for).
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t u16()
    {
        const uint16_t high = byte();
        const uint16_t low = byte();
        return static_cast<uint16_t>(high << 8 | low);
    }
    uint32_t u32()
    {
        const uint32_t high = u16();
        const uint32_t low = u16();
        return high << 16 | low;
    }
    uint64_t u64()
    {
        const uint64_t high = u32();
        const uint64_t low = u32();
        return high << 32 | low;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

enum class Binding { C, Neon };

struct Buffer {
    std::string name;
    bool source = false;     // const: every byte must stay
    bool checked = false;    // the entry's check bounds its stride
    bool real = false;       // sized from its shape (not a placeholder)
    bool laidOut = false;    // the shape stored contents of its own (pointers, headers)
    Z rows = 0, rowBytes = 0, stride = 0;
    size_t elem = 1;
    // Rows advance by the stride rounded down to a multiple of unit (a rounding
    // the entry states); 0: exactly by the stride, a whole number of elements.
    size_t unit = 0;
    bool floating = false;
    bool isSigned = false;   // integer elements of a signed type
    uint8_t* block = nullptr;
    size_t front = 0, size = 0;  // payload starts at block + front, spans size bytes
    // Guard bytes after the payload where no sanitizer watches a block's end:
    // part of initial, never of the payload. The first strideTail of them
    // (a block laid out for a zero stride) are as long as its rows would
    // take packed and, like the padding between rows, are inverted by the
    // padding probe.
    size_t tail = 0, strideTail = 0;
    std::vector<uint8_t> initial;
    std::vector<uint8_t> after[2];
    // Layout of a sized block: rowCount rows of row bytes, step bytes apart.
    size_t row = 0, step = 0, rowCount = 0;
    // Calls f(begin, end) for each run of bytes outside every row's payload
    // (offsets from the first row), in order: the padding after each row's
    // payload up to the next row, and after the last row to the end.
    template <class F>
    void forEachGap(F f) const
    {
        if (!real || size == 0) return;
        if (rowCount == 0) return f(size_t{0}, size);
        const size_t last = rowCount - 1;
        for (size_t r = step ? 0 : last; r <= last; ++r) {
            const size_t begin = r * step + row;
            if (begin >= size) break;
            const size_t end = r < last ? std::min((r + 1) * step, size) : size;
            if (begin < end) f(begin, end);
        }
    }
};

class Run {
  public:
    Run(const Entry& entry, Input& input, uint8_t mode);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    template <class T>
    T dim(const char* name)
    {
        return static_cast<T>(note(name, drawDim(sizeof(T), std::is_signed_v<T>), std::is_signed_v<T>, sizeof(T)));
    }
    template <class T>
    T integer(const char* name)
    {
        return static_cast<T>(note(name, drawInteger(sizeof(T), std::is_signed_v<T>), std::is_signed_v<T>, sizeof(T)));
    }
    template <class T>
    T stride(const char* name, Z packed, size_t elem)
    {
        return static_cast<T>(note(name, drawStride(packed, elem, sizeof(T)), std::is_signed_v<T>, sizeof(T)));
    }
    template <class T>
    T enumeration(const char* name)
    {
        return static_cast<T>(static_cast<int32_t>(note(name, drawEnum(), true, 4)));
    }
    template <class T>
    T real(const char* name)
    {
        return static_cast<T>(drawReal(name));
    }
    template <class T>
    T raw(const char* name)
    {
        T v;
        uint8_t bytes[sizeof(T)];
        for (auto& b : bytes) b = input_.byte();
        std::memcpy(&v, bytes, sizeof v);
        noteText(name, "{raw}");
        return v;
    }

    // An estimate of one call's operations. The engine runs a call more than
    // once (under each binding, and again for its read and padding probes):
    // where the operations of all those runs pass kMaxWork the
    // implementation is not run (as for blocks too large).
    void work(Z operations) { work_ = operations; }
    static constexpr Z kMaxWork = Z(1) << 26;
    // The entry's stated C/NEON difference applies to this call only when
    // the condition holds (differsWhen=E); otherwise the outputs compare.
    void differsWhen(bool applies) { differenceApplies_ = applies; }
    bool differenceApplies() const { return differenceApplies_; }

    // A value passed as it is, not drawn: no extent the table states may
    // rest on it (arg() does not know it).
    template <class T>
    T fixed(const char* name, T value)
    {
        noteText(name, "(fixed)");
        return value;
    }
    // A scalar drawn mostly among the given values, now and then as a
    // dimension (likely=).
    template <class T>
    T likely(const char* name, std::initializer_list<int64_t> values)
    {
        const uint8_t c = input_.byte();
        if (c >= 192 || values.size() == 0) return dim<T>(name);
        const int64_t v = values.begin()[input_.byte() % values.size()];
        return static_cast<T>(note(name, static_cast<uint64_t>(v), std::is_signed_v<T>, sizeof(T)));
    }

    // The integer argument drawn under this name (the shape table's
    // expressions over a hand-written shape's arguments).
    bool arg(const char* name, Z& value) const
    {
        const auto at = values_.find(name);
        if (at == values_.end()) return false;
        value = at->second;
        return true;
    }

    // A guarded block of rows x rowBytes payload at the given stride; align
    // (0: the element's) is a multiple the address keeps; integer elements
    // lie in 0..bound, floats in -bound..bound, when bound >= 0.
    template <class P>
    P buffer(const char* name, Z rows, Z rowBytes, Z stride, bool checked, size_t align = 0, Z bound = -1,
             size_t unit = 0)
    {
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        constexpr size_t elem = elementSize<T>();
        void* p = addBuffer(name, std::is_const_v<std::remove_pointer_t<P>>, rows, rowBytes, stride, elem,
                            std::is_floating_point_v<T>, checked, true, align, unit);
        if constexpr (std::is_integral_v<T>) buffers_.back().isSigned = std::is_signed_v<T>;
        if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>)
            if (p && bound >= 0) bounded(static_cast<T*>(const_cast<T*>(static_cast<const T*>(p))), bound);
        return static_cast<P>(p);
    }
    // An array of count pointers (a source), each to its own guarded block
    // of elems elements of the pointee, null now and then. Lists longer than
    // kMaxPointers are not run.
    template <class Q>
    Q* pointers(const char* name, Z count, Z elems)
    {
        using T = std::remove_cv_t<std::remove_pointer_t<Q>>;
        constexpr size_t elem = elementSize<T>();
        if (count > Z(kMaxPointers)) fits_ = false;
        const Z n = count > Z(kMaxPointers) || count < 0 ? Z(0) : count;
        const Z bytes = n * Z(sizeof(Q));
        Q* array = static_cast<Q*>(addBuffer(name, true, 1, bytes, bytes, sizeof(Q), false, false, true, alignof(Q)));
        if (!array) return nullptr;
        const size_t at = buffers_.size() - 1;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            const std::string item = std::string(name) + "[" + std::to_string(i) + "]";
            const Q v = static_cast<Q>(addBuffer(item.c_str(), std::is_const_v<std::remove_pointer_t<Q>>, 1,
                                                 elems * Z(elem), elems * Z(elem), elem, std::is_floating_point_v<T>,
                                                 false, true));
            if (buffers_[at].size) std::memcpy(&buffers_[at].initial[buffers_[at].front + i * sizeof(Q)], &v, sizeof v);
        }
        Buffer& b = buffers_[at];
        std::memcpy(b.block, b.initial.data(), b.initial.size());
        return array;
    }
    static constexpr size_t kMaxPointers = 4096;

    template <class P>
    P unknown(const char* name)
    {
        // One element of the pointed-to type (a structure the entry's check
        // may read), none for void.
        using T = std::remove_pointer_t<P>;
        if constexpr (std::is_void_v<T>)
            return reinterpret_cast<P>(addBuffer(name, std::is_const_v<T>, 0, 0, 0, 1, false, false, false));
        else
            return reinterpret_cast<P>(addBuffer(name, std::is_const_v<T>, 1, sizeof(T), sizeof(T), alignof(T),
                                                 false, false, false));
    }
    template <class P>
    P handle(const char* name, const char*)
    {
        return unknown<P>(name);
    }

    // A block a hand-written shape lays out itself (the levels of a
    // pyramid): rows of rowBytes at stride, in elements of elem bytes.
    void* area(const std::string& name, bool source, Z rows, Z rowBytes, Z stride, size_t elem, bool floating)
    {
        return addBuffer(name.c_str(), source, rows, rowBytes, stride, elem, floating, false, true);
    }
    // Payload bytes of the block at p (0 for null).
    size_t sizeOf(const void* p) const;
    // Writes n bytes at p, inside a block, as part of its initial contents.
    void store(void* p, const void* bytes, size_t n);
    // The call is not run (its refusals still are).
    void notRun(const char* why)
    {
        fits_ = false;
        noteText("work", why);
    }

    template <class F>
    Outcome call(F f)
    {
        using R = decltype(f());
        execute([&]() -> Result {
            if constexpr (std::is_void_v<R>) {
                f();
                return Result::none();
            } else {
                return Result::of<R>(f());
            }
        });
        return {};
    }

  private:
    bool differenceApplies_ = true;
    void execute(const std::function<Result()>& invoke);
    uint64_t drawDim(size_t bytes, bool isSigned);
    uint64_t drawInteger(size_t bytes, bool isSigned);
    uint64_t drawStride(Z packed, size_t elem, size_t bytes);
    int64_t drawEnum();
    double drawReal(const char* name);
    uint64_t note(const char* name, uint64_t value, bool isSigned, size_t bytes);
    void noteText(const char* name, const std::string& text);
    void* addBuffer(const char* name, bool source, Z rows, Z rowBytes, Z stride, size_t elem, bool floating,
                    bool checked, bool real, size_t align = 0, size_t unit = 0);
    // Elements of the last buffer mostly within 0..bound (its initial bytes too).
    template <class T>
    void bounded(T* p, Z bound)
    {
        Buffer& b = buffers_.back();
        const size_t n = b.size / sizeof(T);
        for (size_t i = 0; i < n; ++i) {
            if (b.initial[b.front + i * sizeof(T)] % 16 == 15) continue;  // now and then out of range
            T v;
            std::memcpy(&v, &b.initial[b.front + i * sizeof(T)], sizeof v);
            if constexpr (std::is_floating_point_v<T>) {
                // Floats: -bound .. bound in steps of bound / 1024, from the element's bits.
                uint32_t bits = 0;
                std::memcpy(&bits, &v, sizeof bits < sizeof v ? sizeof bits : sizeof v);
                v = static_cast<T>(static_cast<double>(static_cast<int32_t>(bits % 2049) - 1024) / 1024.0 *
                                   static_cast<double>(bound));
            } else {
                v = static_cast<T>(static_cast<uint64_t>(v) % static_cast<uint64_t>(bound + 1));
            }
            std::memcpy(&b.initial[b.front + i * sizeof(T)], &v, sizeof v);
        }
        std::memcpy(reinterpret_cast<uint8_t*>(p) - b.front, b.initial.data(), b.initial.size());
    }
    void resetBuffers();
    void fault(Binding binding, const std::string& what);
    void checkBuffers(Binding binding, bool untouched);
    void compareWithin(const Buffer& b, const Tolerance& t);
    void compareResiduals(const Buffer& b, const Tolerance& t);
    void checkExtents();
    Z runsPerCall(size_t bindings) const;
    bool readCandidate(const Buffer& b) const;
    void probeReads(const std::function<Result()>& invoke, const Result& r, int bi);
    void probePadding(Binding binding, const std::function<Result()>& invoke, const Result& r, int bi);
    const Buffer* find(const char* name) const;

    static bool padding(const Buffer& b);

  public:
    std::string describe() const;
    std::string zeroStrided() const;

  private:
    const Entry& entry_;
    Input& input_;
    uint8_t mode_;
    std::vector<std::pair<std::string, std::string>> args_;
    std::map<std::string, Z> values_;  // integer arguments by name
    std::vector<Buffer> buffers_;
    Z total_ = 0;
    Z work_ = 0;
    bool fits_ = true;
    bool shaped_ = true;
};

// Runs one input (selector, mode, draws). Returns false when the input picks
// an entry outside the filter.
bool runInput(const uint8_t* data, size_t size);

// NORLAK_FUZZ_ENTRIES: an extended regular expression; entries whose names do
// not match are skipped. Empty: all.
void setFilter(const char* regex);
bool selected(size_t index);

// Under libFuzzer: a sanitizer's finding ends the process through the
// engine's death callback, which takes the place of libFuzzer's (the one
// that saves the input). With this the engine saves the input in progress
// itself, as libFuzzer names it: artifactPrefix + "crash-" + its SHA-1 in
// hex, or exactPath when that is not empty (-exact_artifact_path).
void saveOnDeath(const char* artifactPrefix, const char* exactPath);
// Prints the call in progress (entry, arguments, C or NEON) to stderr, as
// the death callback does: for a driver that ends on a signal of its own.
void describeCallInProgress();

// Faults end the process (libFuzzer keeps the input) unless counting is on.
void countFaults(bool on);
// Faults are counted without a message (the self-test).
void quiet(bool on);
// Every executed call is printed with its arguments and outcome.
void verbose(bool on);
// Blocks get their guard after the payload (and those laid out for a zero
// stride their tail) under the sanitizers too (the self-test: a planted
// overrun is then reported, not fatal). Without sanitizers they always have
// them.
void guardTails(bool on);
size_t faultCount();

// The results calls returned, kept per entry when on (norlak_fuzz_replay
// --statuses): every distinct value, by how the call went (run under C or
// NEON, refused by the entry's check, refused as unbuilt). writeResults
// lists them, one line per entry and value, for tools/apiref.py, which
// checks each entry's documented results against them.
void recordResults(bool on);
bool writeResults(const char* path);

// Per-process statistics for the summary of a sweep.
struct Stats {
    size_t runs = 0, refused = 0, unbuilt = 0, executed = 0, compared = 0, tooLarge = 0, unshaped = 0;
};
Stats& stats();
std::vector<size_t>& executedPerEntry();

} // namespace nrkfuzz
