// The frame of every exported entry point. An entry reads like its
// definition: stride defaults, the rules that keep back ends away from images
// they cannot take, the check, the call. Everything else (the kind read once,
// the trace line, of the caller's calls only, the check message, the
// entry's name for the records of the implementation it calls, the
// empty-slot refusal, the retry on 0x8000, the record of a void entry whose
// call was refused scratch memory) lives here once.
//
//   void nrkFoo(const uint8_t* __restrict src, uint32_t w, uint32_t h, uint32_t s, uint8_t* __restrict dst, uint32_t d)
//   {
//       NRK_STRIDE(s, w);                                   // 0 -> packed row
//       NRK_FRAME(Foo);                                     // kind of NRK_API_Foo; void entry
//       NRK_RULE_DSPX(w * h <= 25344 || nrk::entry::notMultiple(16, src, dst));
//       NRK_RULE_GPU(nrk::entry::odd(w, h));
//       NRK_CHECK(src && dst && w && h && (s >= w));       // message text = the expression
//       NRK_CALL(Foo, src, w, h, s, dst, d);
//   }
//
// Non-void entries pass their failure value: NRK_FRAME(Bar, -1). For
// nrkStatus entries the value is NORLAK_EBADPARAM and NRK_CALL retries slot 1
// when the member returns 0x8000.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <type_traits>
#include <utility>

namespace nrk::entry {

inline constexpr int32_t kHandOver = 0x8000;

// Writes the trace line unless an entry's member is running on the thread:
// the entries the library calls there are its own, not the caller's, and
// the caller's call is traced once.
NRK_INTERNAL_API void traceLine(const char* entry, uint32_t kind);
NRK_INTERNAL_API void checkFailed(const char* entry, const char* text);
NRK_INTERNAL_API void preCheckFailed(const char* entry);
NRK_INTERNAL_API void emptySlot(const char* entry, uint32_t kind);
NRK_INTERNAL_API void scratchRefused(const char* entry);

// A void entry has no result to report a refused scratch request through:
// when the call it watches met one and left no "norlak_lib_log" record
// after it (a refusal some implementations log in their own words), it
// leaves one naming the entry.
class ScratchWatch {
  public:
    explicit ScratchWatch(const char* entry) : entry_(entry) {}
    ~ScratchWatch()
    {
        if (call_.refused()) scratchRefused(entry_);
    }
    ScratchWatch(const ScratchWatch&) = delete;
    ScratchWatch& operator=(const ScratchWatch&) = delete;

  private:
    const char* entry_;
    const RefusalWatch call_;
};

inline bool tracing() { return (static_cast<uint8_t>(loadRelaxed(libLogPrint)) & 1) != 0; }
inline bool hwChecks() { return loadRelaxed(HW_constraint_checks_enable) != 0; }

// While an entry's member runs, t_callerEntry names the entry (the caller's
// call: the first entry on the thread's stack); an entry called inside a
// member (the library's own call) finds it set and leaves it. The trace and
// the records of the member and of the entries it calls thus name the call
// the caller made. Every way out of the member restores what it was, the
// retry on slot 1 included (which sets it again).
class MemberScope {
  public:
    explicit MemberScope(const char* entry) : before_(t_callerEntry) { t_callerEntry = before_ ? before_ : entry; }
    ~MemberScope() { t_callerEntry = before_; }
    MemberScope(const MemberScope&) = delete;
    MemberScope& operator=(const MemberScope&) = delete;

  private:
    const char* const before_;
};

// Rule vocabulary. "not a multiple of n" for pointers (address) and sizes.
template <class T>
inline uintptr_t valueOf(T v)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(v);
    else
        return static_cast<uintptr_t>(static_cast<uint32_t>(v));
}
template <class... T>
inline bool notMultiple(uint32_t n, T... v)
{
    return ((valueOf(v) % n != 0) || ...);
}
template <class... T>
inline bool odd(T... v)
{
    return (((valueOf(v) & 1) != 0) || ...);
}
template <class... T>
inline bool anyNull(T... p)
{
    return ((p == nullptr) || ...);
}
// A byte stride that steps over whole elements of the image it belongs to
// (any stride for images of bytes). The element type comes from the image's
// pointer, so the check cannot name another size than the one the rows hold.
template <class T>
inline bool whole(const T*, uint64_t stride)
{
    if constexpr (std::is_void_v<T>)
        return true;
    else
        return stride % sizeof(T) == 0;
}
// 32-bit unsigned (wrapping) product of the arguments, as the rules compute.
template <class... T>
inline uint32_t mul32(T... v)
{
    return (static_cast<uint32_t>(v) * ...);
}

// What an entry returns when it refuses a call.
template <class R>
struct Failure {
    R value;
};
template <>
struct Failure<void> {};

template <class R>
class Frame {
  public:
    Frame(const char* name, uint32_t kind, Failure<R> failure) : name_(name), kind_(kind), failure_(failure) {}

    uint32_t& kind() { return kind_; }
    bool isDsp() const { return kind_ == NRK_IMPL_Zdsp || kind_ >= NRK_IMPL_Rdsp; }
    bool isGpu() const { return kind_ == NRK_IMPL_Gpu; }
    bool isDspOrGpu() const { return kind_ >= NRK_IMPL_Zdsp; }
    void toTamsa() { kind_ = NRK_IMPL_Tamsa; }

    void trace()
    {
        if (!traced_) {
            traced_ = true;
            if (tracing()) traceLine(name_, kind_);
        }
    }
    // An entry that never writes a trace line.
    void untraced() { traced_ = true; }

    R checkFailed(const char* text)
    {
        if constexpr (std::is_void_v<R>)
            ::nrk::entry::checkFailed(name_, text);
        else
            return failure_.value;
    }

    template <class M, class... A>
    auto call(M (&slots)[NRK_IMPL_MAX], A&&... args)
    {
        return watchedCall(slots, true, std::forward<A>(args)...);
    }
    template <class M, class... A>
    auto callNoRetry(M (&slots)[NRK_IMPL_MAX], A&&... args)
    {
        return watchedCall(slots, false, std::forward<A>(args)...);
    }

  private:
    template <class MR>
    MR refuse()
    {
        emptySlot(name_, kind_);
        if constexpr (std::is_same_v<MR, nrkStatus>)
            return NORLAK_EUNSUPPORTED;
        else if constexpr (!std::is_void_v<MR>)
            return static_cast<MR>(failure_.value);
    }

    template <class M, class... A>
    auto watchedCall(M (&slots)[NRK_IMPL_MAX], bool retry, A&&... args)
    {
        if constexpr (std::is_void_v<R>) {
            const ScratchWatch watch(name_);
            return callSlot(slots, kind_, retry, std::forward<A>(args)...);
        } else {
            return callSlot(slots, kind_, retry, std::forward<A>(args)...);
        }
    }

    template <class M, class... A>
    auto callSlot(M (&slots)[NRK_IMPL_MAX], uint32_t kind, bool retry, A&&... args)
    {
        using MR = decltype(std::declval<M>()(std::forward<A>(args)...));
        trace();
        const M fn = loadRelaxed(slots[kind]);
        if (!fn) return refuse<MR>();
        if constexpr (std::is_same_v<MR, nrkStatus>) {
            const MR result = invoke(fn, args...);
            if (!retry || static_cast<int32_t>(result) != kHandOver) return result;
            const M tamsa = loadRelaxed(slots[NRK_IMPL_Tamsa]);
            if (!tamsa) return refuse<MR>();
            return invoke(tamsa, args...);
        } else {
            return invoke(fn, std::forward<A>(args)...);
        }
    }

    template <class M, class... A>
    auto invoke(M fn, A&&... args)
    {
        const MemberScope scope(name_);
        return fn(std::forward<A>(args)...);
    }

    const char* name_;
    uint32_t kind_;
    Failure<R> failure_;
    bool traced_ = false;
};

template <class R>
inline Frame<R> makeFrame(const char* name, uint32_t kind, R failure)
{
    return Frame<R>(name, kind, Failure<R>{failure});
}
inline Frame<void> makeFrame(const char* name, uint32_t kind) { return Frame<void>(name, kind, Failure<void>{}); }

} // namespace nrk::entry

// The frame of the entry, reading the kind of the named table function.
// Optional: the failure value of a non-void entry.
#define NRK_FRAME(api, ...) \
    auto nrk_frame = ::nrk::entry::makeFrame(__func__, ::nrk::selectedKind(NRK_API_##api) __VA_OPT__(, ) __VA_ARGS__)
// The frame of an entry that reads no kind and always calls the given slot.
#define NRK_FRAME_FIXED(kind, ...) \
    auto nrk_frame = ::nrk::entry::makeFrame(__func__, static_cast<uint32_t>(kind) __VA_OPT__(, ) __VA_ARGS__)

// Checked before anything else, without a trace line; logs "Error at %s".
#define NRK_PRECHECK_FAILS(...) \
    do { \
        if (__VA_ARGS__) { \
            ::nrk::entry::preCheckFailed(__func__); \
            return; \
        } \
    } while (0)

#define NRK_STRIDE(stride, packed) \
    do { \
        if ((stride) == 0) (stride) = (packed); \
    } while (0)

// Rules: the kind falls back to TAMSA when the condition holds.
// DSPX: DSP kinds while the hardware-constraint switch is on; DSP: DSP kinds
// always; GPU: the GPU kind; DSPGPU: DSP and GPU kinds together.
#define NRK_RULE_DSPX(...) \
    do { \
        if (nrk_frame.isDsp() && ::nrk::entry::hwChecks() && (__VA_ARGS__)) nrk_frame.toTamsa(); \
    } while (0)
#define NRK_RULE_DSP(...) \
    do { \
        if (nrk_frame.isDsp() && (__VA_ARGS__)) nrk_frame.toTamsa(); \
    } while (0)
#define NRK_RULE_GPU(...) \
    do { \
        if (nrk_frame.isGpu() && (__VA_ARGS__)) nrk_frame.toTamsa(); \
    } while (0)
#define NRK_RULE_DSPGPU(...) \
    do { \
        if (nrk_frame.isDspOrGpu() && (__VA_ARGS__)) nrk_frame.toTamsa(); \
    } while (0)

// Trace, then the check. A void entry logs "Assertion failed @%s: %s" with
// the check text, which is the expression itself; others return the failure
// value silently.
#define NRK_CHECK(...) \
    do { \
        nrk_frame.trace(); \
        if (!(__VA_ARGS__)) return nrk_frame.checkFailed(#__VA_ARGS__); \
    } while (0)
// The same, with the named size arguments taken as 64-bit values inside the
// check, so that products such as srcWidth * 4 cannot wrap and admit a
// stride that is too short: NRK_CHECK_WIDE((srcWidth, srcHeight), expr).
#define NRK_CHECK_WIDE(names, ...) \
    do { \
        nrk_frame.trace(); \
        if (!([&, NRK_WIDEN_ALL names]() -> bool { return (__VA_ARGS__); }())) \
            return nrk_frame.checkFailed(#__VA_ARGS__); \
    } while (0)
#define NRK_CHECK_WIDE_TEXT(text, names, ...) \
    do { \
        nrk_frame.trace(); \
        if (!([&, NRK_WIDEN_ALL names]() -> bool { return (__VA_ARGS__); }())) return nrk_frame.checkFailed(text); \
    } while (0)
#define NRK_WIDEN_(x) x = static_cast<uint64_t>(x)
#define NRK_WIDEN_ALL(...) NRK_WIDEN_SELECT_(__VA_ARGS__, NRK_WIDEN_6_, NRK_WIDEN_5_, NRK_WIDEN_4_, NRK_WIDEN_3_, NRK_WIDEN_2_, NRK_WIDEN_1_, )(__VA_ARGS__)
#define NRK_WIDEN_SELECT_(a, b, c, d, e, f, macro, ...) macro
#define NRK_WIDEN_1_(a) NRK_WIDEN_(a)
#define NRK_WIDEN_2_(a, b) NRK_WIDEN_(a), NRK_WIDEN_(b)
#define NRK_WIDEN_3_(a, b, c) NRK_WIDEN_(a), NRK_WIDEN_2_(b, c)
#define NRK_WIDEN_4_(a, b, c, d) NRK_WIDEN_(a), NRK_WIDEN_3_(b, c, d)
#define NRK_WIDEN_5_(a, b, c, d, e) NRK_WIDEN_(a), NRK_WIDEN_4_(b, c, d, e)
#define NRK_WIDEN_6_(a, b, c, d, e, f) NRK_WIDEN_(a), NRK_WIDEN_5_(b, c, d, e, f)

// The same where the logged text is not the tested expression.
#define NRK_CHECK_TEXT(text, ...) \
    do { \
        nrk_frame.trace(); \
        if (!(__VA_ARGS__)) return nrk_frame.checkFailed(text); \
    } while (0)

// Calls the selected slot of the member nrk<member>_ (tracing first if no
// check did).
#define NRK_CALL(member, ...) return nrk_frame.call(nrkFuncTable.nrk##member##_ __VA_OPT__(, ) __VA_ARGS__)
// The same for the entry that writes no trace line at all.
#define NRK_CALL_UNTRACED(member, ...) \
    nrk_frame.untraced(); \
    NRK_CALL(member __VA_OPT__(, ) __VA_ARGS__)
#define NRK_CALL_NO_RETRY(member, ...) \
    return nrk_frame.callNoRetry(nrkFuncTable.nrk##member##_ __VA_OPT__(, ) __VA_ARGS__)
