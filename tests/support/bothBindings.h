// Results of one body under the C binding and under the NEON binding, for
// members whose results are compared value by value (the planes harness
// compares output bytes).
#pragma once

#include "support/planes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace nrktest {

// Runs f under the C binding, then under the NEON binding, and leaves the
// C binding in place: {C result, NEON result}.
template <class F>
auto underBoth(F f)
{
    bind(Binding::C);
    auto c = f();
    bind(Binding::Neon);
    auto v = f();
    bind(Binding::C);
    return std::make_pair(c, v);
}

// The bit pattern of a float, for exact comparisons that print well.
inline uint32_t bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// One unit in the last place of single precision at |v| (2^-149 among the
// subnormals and at 0).
inline double floatUlp(double v)
{
    v = std::fabs(v);
    if (v < 0x1p-126) return 0x1p-149;
    int e = 0;
    std::frexp(v, &e);
    return std::ldexp(1.0, e - 24);
}

} // namespace nrktest
