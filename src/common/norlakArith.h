// Conversions and shifts that C++ leaves undefined, done the way the Arm
// hardware does them, so that C and NEON code agree bit for bit on every
// build. Every implementation uses these instead of plain casts and shifts
// wherever the value may be out of range, NaN or negative.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk {

inline int32_t bitsOf(float f)
{
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

inline float floatOf(int32_t i)
{
    float f;
    std::memcpy(&f, &i, sizeof f);
    return f;
}

inline float floatOfBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Float to integer, truncating toward zero, saturating, NaN to 0 (FCVTZS /
// FCVTZU).
inline int32_t cvtF32ToS32(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

inline uint32_t cvtF32ToU32(float f)
{
    if (std::isnan(f) || f <= 0.0f) return 0;
    if (f >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(f);
}

// Float to integer, rounding toward minus infinity, saturating, NaN to 0
// (FCVTMS).
inline int32_t cvtFloorF32ToS32(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(std::floor(f));
}

// Float to integer, rounding to nearest with ties to even, saturating, NaN
// to 0 (FCVTNS).
inline int32_t cvtRoundF32ToS32(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(std::nearbyint(f));
}

// Float to integer, rounding to nearest with ties away from zero, saturating,
// NaN to 0 (FCVTAS).
inline int32_t cvtRoundAwayF32ToS32(float f)
{
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(std::round(f));
}

// Float to unsigned integer, rounding to nearest with ties away from zero,
// saturating (negative values to 0), NaN to 0 (FCVTAU).
inline uint32_t cvtRoundAwayF32ToU32(float f)
{
    if (std::isnan(f) || f <= 0.0f) return 0;
    if (f >= 4294967296.0f) return UINT32_MAX;
    return static_cast<uint32_t>(std::round(f));
}

// A finite float as the exact product m 2^e, |m| below 2^24 (0 for 0).
struct FloatParts {
    int64_t m;
    int e;
};
inline FloatParts floatParts(float f)
{
    int e = 0;
    const float fraction = std::frexp(f, &e); // f = fraction 2^e, 0.5 <= |fraction| < 1
    return {static_cast<int64_t>(std::ldexp(fraction, 24)), e - 24};
}

// a + b = s + e exactly (s the rounded sum, e its error), for finite a, b.
struct Sum2 {
    double s, e;
};
inline Sum2 twoSum(double a, double b)
{
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// x y = p + e exactly, p the rounded product, for finite x, y whose product's
// error does not underflow.
inline Sum2 twoProduct(double x, double y)
{
    const double p = x * y;
    return {p, std::fma(x, y, -p)};
}

// The sign of the exact sum of n <= 8 finite doubles: they grow a
// non-overlapping expansion one by one (every step exact), whose largest
// non-zero part carries the sign.
inline int signOfSum(const double* t, size_t n)
{
    double e[8];
    size_t m = 0;
    for (size_t k = 0; k < n; ++k) {
        double q = t[k];
        for (size_t i = 0; i < m; ++i) {
            const Sum2 r = twoSum(q, e[i]);
            e[i] = r.e;
            q = r.s;
        }
        e[m++] = q;
    }
    for (size_t i = m; i-- > 0;)
        if (e[i] != 0.0) return e[i] > 0.0 ? 1 : -1;
    return 0;
}
template <size_t N>
inline int signOfSum(const double (&t)[N])
{
    static_assert(N <= 8);
    return signOfSum(t, N);
}

// Arithmetic right shift of a signed value (sign-extending), any count.
// C++20 defines >> of a negative value as this floor division, which the
// compilers emit as one ASR; the count is what has to be brought in range.
inline int32_t sar32(int32_t x, uint32_t n)
{
    if (n > 31) n = 31;
    return x >> n;
}

inline int64_t sar64(int64_t x, uint32_t n)
{
    if (n > 63) n = 63;
    return x >> n;
}

// Left shift of a signed value in two's complement (wrapping); counts of 32
// and more give 0.
inline int32_t shl32(int32_t x, uint32_t n)
{
    return n > 31 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(x) << n);
}

inline uint32_t shlU32(uint32_t x, uint32_t n) { return n > 31 ? 0 : x << n; }
inline uint32_t shrU32(uint32_t x, uint32_t n) { return n > 31 ? 0 : x >> n; }

// ---- Reciprocal and reciprocal-square-root estimates and steps, exactly as
// the Arm floating-point unit computes them (default FPCR: round to nearest,
// no flush to zero, NaNs propagated and quieted). The C implementations that
// mirror a NEON kernel use these, and the NEON portability header uses them
// where the emulation on other hosts would differ.

inline bool isSignallingNaN(float f)
{
    return std::isnan(f) && (bitsOf(f) & 0x00400000) == 0;
}

inline float quietNaN(float f) { return floatOf(bitsOf(f) | 0x00400000); }

inline float negateBits(float f) { return floatOf(bitsOf(f) ^ static_cast<int32_t>(0x80000000u)); }

// NaN operand processing of a two-operand instruction: the first signalling
// NaN, else the first quiet NaN, quieted. Returns false when neither is NaN.
inline bool processNaNs(float a, float b, float* out)
{
    if (isSignallingNaN(a)) return *out = quietNaN(a), true;
    if (isSignallingNaN(b)) return *out = quietNaN(b), true;
    if (std::isnan(a)) return *out = a, true;
    if (std::isnan(b)) return *out = b, true;
    return false;
}

// FRECPE (single precision).
inline float recipEstimate(float x)
{
    const uint32_t bits = static_cast<uint32_t>(bitsOf(x));
    const uint32_t sign = bits & 0x80000000u;
    if (std::isnan(x)) return quietNaN(x);
    if (std::isinf(x)) return floatOfBits(sign);
    if ((bits & 0x7FFFFFFFu) == 0) return floatOfBits(sign | 0x7F800000u);
    // |x| < 2^-128: the reciprocal overflows.
    if ((bits & 0x7FFFFFFFu) < 0x00200000u) return floatOfBits(sign | 0x7F800000u);
    int32_t exp = static_cast<int32_t>((bits >> 23) & 0xFF);
    uint32_t fraction = bits & 0x007FFFFFu;
    if (exp == 0) {
        if ((fraction & 0x00400000u) == 0) {
            exp = -1;
            fraction = (fraction & 0x001FFFFFu) << 2;
        } else {
            fraction = (fraction & 0x003FFFFFu) << 1;
        }
    }
    uint32_t scaled = 0x100u | (fraction >> 15); // 256..511
    // 8-bit reciprocal estimate of scaled / 512.
    scaled = scaled * 2 + 1;
    const uint32_t b = (1u << 19) / scaled;
    const uint32_t estimate = (b + 1) / 2; // 256..511
    int32_t resultExp = 253 - exp;
    uint32_t resultFraction = (estimate & 0xFFu) << 15;
    if (resultExp == 0) {
        resultFraction = 0x00400000u | (resultFraction >> 1);
    } else if (resultExp == -1) {
        resultFraction = 0x00200000u | (resultFraction >> 2);
        resultExp = 0;
    }
    return floatOfBits(sign | (static_cast<uint32_t>(resultExp & 0xFF) << 23) | resultFraction);
}

// FRECPS: 2 - a*b, fused; 0 times infinity gives 2.
inline float recipStep(float a, float b)
{
    const float na = negateBits(a);
    float nan;
    if (processNaNs(na, b, &nan)) return nan;
    if ((std::isinf(na) && b == 0.0f) || (na == 0.0f && std::isinf(b))) return 2.0f;
    return std::fma(na, b, 2.0f);
}

// FRSQRTE (single precision).
inline float rsqrtEstimate(float x)
{
    const uint32_t bits = static_cast<uint32_t>(bitsOf(x));
    if (std::isnan(x)) return quietNaN(x);
    if ((bits & 0x7FFFFFFFu) == 0) return floatOfBits((bits & 0x80000000u) | 0x7F800000u);
    if (bits & 0x80000000u) return floatOfBits(0x7FC00000u);
    if (std::isinf(x)) return 0.0f;
    int32_t exp = static_cast<int32_t>((bits >> 23) & 0xFF);
    uint32_t fraction = bits & 0x007FFFFFu;
    if (exp == 0) {
        while ((fraction & 0x00400000u) == 0) {
            fraction = (fraction << 1) & 0x007FFFFFu;
            exp -= 1;
        }
        fraction = (fraction << 1) & 0x007FFFFFu;
    }
    // 9-bit scaled input: 0.5 <= x < 1 for an even exponent, 0.25 <= x < 0.5
    // for an odd one.
    const uint32_t scaled = (exp & 1) == 0 ? (0x100u | (fraction >> 15)) : (0x80u | (fraction >> 16));
    // 8-bit reciprocal square root estimate.
    uint32_t a = scaled;
    if (a < 256) {
        a = a * 2 + 1;
    } else {
        a = (a >> 1) << 1;
        a = (a + 1) * 2;
    }
    uint32_t b = 512;
    while (static_cast<uint64_t>(a) * (b + 1) * (b + 1) < (uint64_t{1} << 28)) ++b;
    const uint32_t estimate = (b + 1) / 2;
    const int32_t resultExp = (380 - exp) / 2;
    return floatOfBits((static_cast<uint32_t>(resultExp & 0xFF) << 23) | ((estimate & 0xFFu) << 15));
}

// FRSQRTS: (3 - a*b) / 2, fused; 0 times infinity gives 1.5.
inline float rsqrtStep(float a, float b)
{
    const float na = negateBits(a);
    float nan;
    if (processNaNs(na, b, &nan)) return nan;
    if ((std::isinf(na) && b == 0.0f) || (na == 0.0f && std::isinf(b))) return 1.5f;
    return std::fma(na, b, 3.0f) * 0.5f;
}

// Across-lane float sum of four lanes as FADDP computes it: pairwise.
inline float addAcross4(float a0, float a1, float a2, float a3) { return (a0 + a1) + (a2 + a3); }

} // namespace nrk

