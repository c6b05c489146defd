// Recording fakes for the slots of a dispatch-table member, so that entry
// tests can see whether the member was called, through which slot, and with
// which arguments, without running an implementation.
#pragma once

#include "common/norlakRemoteApi.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace nrktest {

// One argument as the member received it: integers widened, floats as their
// value, pointers as addresses.
struct Arg {
    uint64_t bits;
    double real;
};

template <class T>
Arg toArg(T v)
{
    if constexpr (std::is_pointer_v<T>)
        return {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(v)), 0.0};
    else if constexpr (std::is_floating_point_v<T>)
        return {0, static_cast<double>(v)};
    else if constexpr (std::is_enum_v<T>)
        return {static_cast<uint64_t>(static_cast<int64_t>(v)), 0.0};
    else if constexpr (std::is_class_v<T>) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof v < sizeof b ? sizeof v : sizeof b);
        return {b, 0.0};
    } else
        return {static_cast<uint64_t>(static_cast<int64_t>(v)), 0.0};
}

struct CallRecord {
    int slot;
    std::vector<Arg> args;
};

// Calls recorded by the fakes since the last reset.
std::vector<CallRecord>& recordedCalls();

// The value each fake returns, as int64 (converted to the member's result
// type; pointers get it as an address). Default 0.
int64_t& fakeResult();

template <class F, int Slot>
struct FakeSlot;

template <class R, class... A, int Slot>
struct FakeSlot<R (*)(A...), Slot> {
    static R fn(A... a)
    {
        recordedCalls().push_back({Slot, {toArg(a)...}});
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (std::is_pointer_v<R>)
            return reinterpret_cast<R>(static_cast<uintptr_t>(fakeResult()));
        else
            return static_cast<R>(fakeResult());
    }
};

// Puts recording fakes into all seven slots of a member while alive and
// restores the member afterwards; resets the record and the result.
template <class F>
class FakeMember {
  public:
    explicit FakeMember(F (&slots)[NRK_IMPL_MAX]) : slots_(slots)
    {
        std::memcpy(saved_, slots, sizeof saved_);
        install(std::make_integer_sequence<int, NRK_IMPL_MAX>{});
        recordedCalls().clear();
        fakeResult() = 0;
    }
    ~FakeMember()
    {
        std::memcpy(slots_, saved_, sizeof saved_);
        recordedCalls().clear();
        fakeResult() = 0;
    }
    FakeMember(const FakeMember&) = delete;
    FakeMember& operator=(const FakeMember&) = delete;

  private:
    template <int... S>
    void install(std::integer_sequence<int, S...>)
    {
        ((slots_[S] = &FakeSlot<F, S>::fn), ...);
    }
    F (&slots_)[NRK_IMPL_MAX];
    F saved_[NRK_IMPL_MAX];
};

template <class F>
FakeMember(F (&)[NRK_IMPL_MAX]) -> FakeMember<F>;

// Selection of one table function, restored when the guard goes away.
class SelectKind {
  public:
    SelectKind(NRK_API_INDEX index, NRK_IMPL kind) : index_(index), saved_(nrkImplTable[index])
    {
        nrkImplTable[index] = kind;
    }
    ~SelectKind() { nrkImplTable[index_] = saved_; }

  private:
    NRK_API_INDEX index_;
    NRK_IMPL saved_;
};

// The record a void entry logs when its check fails.
inline std::string assertion(const std::string& entry, const std::string& text)
{
    return "Assertion failed @" + entry + ": " + text + "\n";
}

// Arguments as a fake records them, for comparing with a CallRecord.
template <class... T>
std::vector<Arg> argsOf(T... v)
{
    return {toArg(v)...};
}

// Puts recording fakes into a member for as long as the returned handle lives
// (type-erased, for tables of cases).
template <class F>
std::shared_ptr<void> fakeOf(F (&slots)[NRK_IMPL_MAX])
{
    return std::make_shared<FakeMember<F>>(slots);
}

// Sets the hardware-constraint switch while alive.
class HwSwitch {
  public:
    explicit HwSwitch(uint32_t on) : saved_(HW_constraint_checks_enable) { HW_constraint_checks_enable = on; }
    ~HwSwitch() { HW_constraint_checks_enable = saved_; }

  private:
    uint32_t saved_;
};

// Expected argument helpers for comparing records.
inline uint64_t addr(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Sets the tracing switch while alive.
class Tracing {
  public:
    explicit Tracing(bool on) : saved_(libLogPrint) { libLogPrint = on; }
    ~Tracing() { libLogPrint = saved_; }

  private:
    bool saved_;
};

} // namespace nrktest
