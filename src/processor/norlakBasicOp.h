// Fixed-point basic operations shared by the implementations: saturating
// 16- and 32-bit arithmetic, rounding fractional multiplies, shifts that
// saturate to the left and sign-extend to the right, and leading-bit counts.
// A negative shift count shifts the other way.
#pragma once

#include <cstdint>

typedef int16_t Word16;
typedef uint16_t UNS_Word16;
typedef int32_t Word32;
typedef uint32_t UNS_Word32;
typedef int64_t Word64;
typedef uint8_t UNS_Word8;

namespace nrk::basicop {

inline constexpr Word16 kMax16 = 0x7FFF;
inline constexpr Word16 kMin16 = static_cast<Word16>(-0x8000);
inline constexpr Word32 kMax32 = 0x7FFFFFFF;
inline constexpr Word32 kMin32 = static_cast<Word32>(0x80000000u);

inline Word16 saturate16(Word32 x) { return x > kMax16 ? kMax16 : (x < kMin16 ? kMin16 : static_cast<Word16>(x)); }
inline Word32 saturate32(Word64 x) { return x > kMax32 ? kMax32 : (x < kMin32 ? kMin32 : static_cast<Word32>(x)); }

inline Word16 add(Word16 a, Word16 b) { return saturate16(static_cast<Word32>(a) + b); }
inline Word16 sub(Word16 a, Word16 b) { return saturate16(static_cast<Word32>(a) - b); }
inline Word16 abs_s(Word16 a) { return a == kMin16 ? kMax16 : static_cast<Word16>(a < 0 ? -a : a); }
inline Word16 negate(Word16 a) { return a == kMin16 ? kMax16 : static_cast<Word16>(-a); }

inline Word32 L_add(Word32 a, Word32 b) { return saturate32(static_cast<Word64>(a) + b); }
inline Word32 L_sub(Word32 a, Word32 b) { return saturate32(static_cast<Word64>(a) - b); }
inline Word32 L_abs(Word32 a) { return a == kMin32 ? kMax32 : (a < 0 ? -a : a); }
inline Word32 L_negate(Word32 a) { return a == kMin32 ? kMax32 : -a; }

// Arithmetic right shift; any count, negative values sign-extend.
inline Word32 L_shr_pos(Word32 x, int32_t n)
{
    if (n >= 31) return x < 0 ? -1 : 0;
    return x < 0 ? static_cast<Word32>(~(~static_cast<uint32_t>(x) >> n)) : static_cast<Word32>(static_cast<uint32_t>(x) >> n);
}

// Left shift with saturation; a negative count shifts right.
inline Word32 L_shl(Word32 x, int32_t n)
{
    if (n <= 0) return n <= -32 ? (x < 0 ? -1 : 0) : L_shr_pos(x, -n);
    if (x == 0) return 0;
    if (n >= 31) return x > 0 ? kMax32 : kMin32;
    const Word64 r = static_cast<Word64>(x) * (static_cast<Word64>(1) << n);
    return saturate32(r);
}

inline Word32 L_shr(Word32 x, int32_t n)
{
    if (n < 0) return L_shl(x, n <= -32 ? 32 : -n);
    return L_shr_pos(x, n);
}

inline Word16 shl(Word16 x, int16_t n)
{
    if (n <= 0) return static_cast<Word16>(L_shr(x, -n));
    if (x == 0) return 0;
    if (n >= 15) return x > 0 ? kMax16 : kMin16;
    return saturate16(static_cast<Word32>(x) * (1 << n));
}

inline Word16 shr(Word16 x, int16_t n) { return n < 0 ? shl(x, static_cast<int16_t>(-n)) : static_cast<Word16>(L_shr(x, n)); }

// Rounding right shift: (x + 2^(n-1)) >> n, saturating.
inline Word32 L_shr_r(Word32 x, int32_t n)
{
    if (n <= 0) return L_shl(x, -n);
    if (n > 31) return 0;
    return static_cast<Word32>((static_cast<Word64>(x) + (static_cast<Word64>(1) << (n - 1))) >> n);
}

// Number of left shifts that bring x into [2^30, 2^31) or [-2^31, -2^30);
// 0 for 0.
inline Word16 norm_l(Word32 x)
{
    if (x == 0) return 0;
    const uint32_t v = x < 0 ? ~static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
    if (v == 0) return 31;
    return static_cast<Word16>(__builtin_clz(v) - 1);
}

inline Word16 norm_s(Word16 x)
{
    if (x == 0) return 0;
    const uint32_t v = static_cast<uint32_t>(x < 0 ? ~static_cast<int32_t>(x) : x) & 0xFFFFu;
    if (v == 0) return 15;
    return static_cast<Word16>(__builtin_clz(v) - 17);
}

// Q15 fractional multiplies.
inline Word16 mult(Word16 a, Word16 b) { return saturate16((static_cast<Word32>(a) * b) >> 15); }
inline Word16 mult_r(Word16 a, Word16 b) { return saturate16((static_cast<Word32>(a) * b + 0x4000) >> 15); }
inline Word32 L_mult(Word16 a, Word16 b) { return saturate32(static_cast<Word64>(static_cast<Word32>(a) * b) * 2); }
inline Word32 L_mac(Word32 acc, Word16 a, Word16 b) { return L_add(acc, L_mult(a, b)); }
inline Word32 L_msu(Word32 acc, Word16 a, Word16 b) { return L_sub(acc, L_mult(a, b)); }

inline Word16 extract_h(Word32 x) { return static_cast<Word16>(L_shr_pos(x, 16)); }
inline Word16 extract_l(Word32 x) { return static_cast<Word16>(static_cast<uint32_t>(x) & 0xFFFFu); }
inline Word32 L_deposit_h(Word16 x) { return static_cast<Word32>(static_cast<uint32_t>(static_cast<int32_t>(x)) << 16); }
inline Word32 L_deposit_l(Word16 x) { return x; }
// Rounds the high half: extract_h(L_add(x, 0x8000)).
inline Word16 round_fx(Word32 x) { return extract_h(L_add(x, 0x8000)); }

// High 32 bits of the 64-bit product (a * b) >> 32.
inline Word32 multh_32(Word32 a, Word32 b) { return static_cast<Word32>((static_cast<Word64>(a) * b) >> 32); }

// Rounded Q31 product: (a * b + 2^30) >> 31, saturating (only -1 * -1).
inline Word32 mult_r_32(Word32 a, Word32 b) { return saturate32((static_cast<Word64>(a) * b + (1LL << 30)) >> 31); }

// Count of leading zeros of a 32-bit value (32 for 0).
inline int32_t clz32(uint32_t x) { return x ? __builtin_clz(x) : 32; }

// ---- Mantissa and exponent values ---------------------------------------------
// A value (m, Q) means m / 2^Q: Q counts the fractional bits. A normalised
// mantissa lies in [2^30, 2^31) or [-2^31, -2^30); a zero sum is (0, 127).

inline constexpr Word16 kZeroExponent = 127;

// Sum of (v1, Q1) and (v2, Q2), aligned to the smaller exponent (the operand
// with more fractional bits is shifted right, and dropped when that is 32 or
// more). A sum that overflows is the exact sum halved with exponent base - 1,
// not normalised further; otherwise the sum is normalised, 0 giving (0, 127).
inline Word32 L_add_diffQ(Word32 v1, Word16 Q1, Word32 v2, Word16 Q2, Word16* pQout)
{
    const Word16 d = static_cast<Word16>(Q1 - Q2);
    Word64 s;
    Word16 base;
    if (d > 0) {
        s = static_cast<Word64>(v2) + (d >= 32 ? 0 : L_shr_pos(v1, d));
        base = Q2;
    } else {
        s = static_cast<Word64>(v1) + (d <= -32 ? 0 : L_shr_pos(v2, -d));
        base = Q1;
    }
    if (s > kMax32 || s < kMin32) {
        *pQout = static_cast<Word16>(base - 1);
        return static_cast<Word32>(s >> 1);
    }
    if (s == 0) {
        *pQout = kZeroExponent;
        return 0;
    }
    const Word16 k = norm_l(static_cast<Word32>(s));
    *pQout = static_cast<Word16>(base + k);
    return static_cast<Word32>(static_cast<uint32_t>(s) << k);
}

// Reciprocal by n Newton steps y <- y (2 - x y) from the seed 4/3 (Q30), in
// 16-bit partial products with 64-bit sums: about 2^61 / (|L| 2^N), N =
// norm_l(L) returned in Qout, negated for negative L. n = 0 gives the seed
// alone (error up to a third), 4 or 5 steps a relative error near 2e-8. 0
// for L = 0, Qout then unwritten.
inline Word32 invert_newton_64(Word32 Linput, Word16 n, Word16* Qout)
{
    if (Linput == 0) return 0;
    const Word16 N = norm_l(Linput);
    *Qout = N;
    Word32 shifted = static_cast<Word32>(static_cast<uint32_t>(Linput) << N);
    const Word64 x = shifted == kMin32 ? kMax32 : (shifted < 0 ? -static_cast<Word64>(shifted) : shifted);
    const Word64 hi = x >> 16, lo = x & 0xFFFF;
    Word64 y = 0x55555555;
    for (Word16 step = 0; step < n; ++step) {
        const Word64 yh = y >> 16, yl = y & 0xFFFF;
        const Word64 P = yh * hi + ((yl * hi + yh * lo + 0x8000) >> 16);
        const Word64 E = P - 0x40000000;
        const Word64 Eh = static_cast<Word32>(static_cast<uint32_t>(static_cast<uint64_t>(E))) >> 16;
        const Word64 El = E & 0xFFFF;
        const Word64 q = Eh * yl + El * yh;
        const Word64 z = 8 * Eh * yh - ((-8 * q - 0x8000) >> 16);
        y = z < -static_cast<Word64>(kMax32) ? kMax32 : -(z < kMax32 ? z : kMax32);
    }
    const Word32 r = static_cast<Word32>(y);
    return Linput < 0 ? -r : r;
}

// Square root of v in [2^29, 2^31) after a shift by an even count 2h (Qout =
// h): the integer nearest to sqrt(a 2^16), so the root of (v, Q) for even Q
// is (result, Q/2 + 8 + h). -1 for v < 0 and 0 for 0, Qout unwritten.
inline Word32 sqrt_hardware(Word32 input, Word16* Qout)
{
    if (input < 0) return -1;
    if (input == 0) return 0;
    const Word16 h = static_cast<Word16>(norm_l(input) / 2);
    *Qout = h;
    const uint64_t a = static_cast<uint64_t>(static_cast<uint32_t>(input) << (2 * h)) << 16;
    // Bit by bit: the root of a < 2^47 has 24 bits.
    uint64_t root = 0, rem = a;
    for (uint64_t bit = uint64_t{1} << 46; bit; bit >>= 2) {
        if (rem >= root + bit) {
            rem -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return static_cast<Word32>(rem > root ? root + 1 : root);
}

} // namespace nrk::basicop
