// Members called through their table slots on planes of 16-bit, 32-bit and
// float elements: the C and NEON slots, layouts that keep rows on element
// boundaries (the members step rows by stride / element size), and element
// access by position.
#pragma once

#include "common/norlakRemoteApi.h"
#include "support/planes.h"

#include <cstring>
#include <vector>

namespace nrktest {

inline constexpr Layout kPadded16{14, 2, "padded+14"};
inline constexpr Layout kMisaligned16{6, 6, "misaligned+6"};
inline constexpr Layout kPaddedF32{12, 4, "padded+12"};

// The C and NEON slots of a member; the NEON slot is filled by the first
// mode selection, which this makes sure has happened.
inline const std::vector<int>& slots()
{
    static const std::vector<int> both = [] {
        bind(Binding::Neon);
        bind(Binding::C);
        return std::vector<int>{NRK_IMPL_C, NRK_IMPL_Tamsa};
    }();
    return both;
}
inline const char* slotName(int slot) { return slot == NRK_IMPL_C ? "C" : "NEON"; }

template <class T>
T at(const Plane& p, size_t x, size_t y)
{
    T v;
    std::memcpy(&v, p.row(y) + x * sizeof(T), sizeof v);
    return v;
}

template <class T>
void put(Plane& p, size_t x, size_t y, T v)
{
    std::memcpy(p.row(y) + x * sizeof(T), &v, sizeof v);
}

} // namespace nrktest
