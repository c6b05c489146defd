// Element operations of the arithmetic family (sums, differences, products,
// scalar, squared and weighted forms, magnitude and phase) and the shapes of
// its members. Each operation computes one output element exactly as the
// C members compute every element and the NEON members their last columns;
// the vector forms are in tamsa/norlakArithmV.cpp.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakRuntime.h"
#include "cpu/norlakElementwise.h"

#include <cmath>

namespace nrk::ew {

// a + b and a - b, exact, then stored as D by the policy; float is plain
// single precision.
template <class D, class A, class B, bool Sat>
struct Add {
    D operator()(A a, B b) const
    {
        if constexpr (std::is_floating_point_v<D>)
            return a + b;
        else
            return fit<D, Sat>(int32_t{a} + int32_t{b});
    }
};

template <class D, class A, class B, bool Sat>
struct Sub {
    D operator()(A a, B b) const
    {
        if constexpr (std::is_floating_point_v<D>)
            return a - b;
        else
            return fit<D, Sat>(int32_t{a} - int32_t{b});
    }
};

// a x b: exact for the widening u8 product, single precision for float.
template <class D, class A, class B>
struct Mul {
    D operator()(A a, B b) const
    {
        if constexpr (std::is_floating_point_v<D>)
            return a * b;
        else
            return static_cast<D>(uint32_t{a} * uint32_t{b});
    }
};

// a x b scaled by the scale factor, then stored by the policy. Under
// saturation the exact scaled value is clamped, also for left shifts that
// leave 32 bits (-32768 x -32768 shifted left by 2 saturates to 32767; it
// does not wrap to 0 first).
template <class D, class A, bool Sat>
struct MulScaled {
    int8_t scaleFactor;
    D operator()(A a, A b) const { return fit<D, Sat>(scaleProduct(int32_t{a} * int32_t{b}, scaleFactor)); }
};

// s + scalar (int16: saturated) and s x scalar.
template <class T>
struct AddScalar {
    T scalar;
    T operator()(T s) const
    {
        if constexpr (std::is_floating_point_v<T>)
            return s + scalar;
        else
            return fit<T, true>(int32_t{s} + scalar);
    }
};

template <class T>
struct MulScalar {
    T scalar;
    T operator()(T s) const { return s * scalar; }
};

// s x scalar scaled by shift, the exact value clamped to int16.
struct MulScalarShifted {
    int8_t scalar;
    int8_t shift;
    int16_t operator()(int16_t s) const { return fit<int16_t, true>(scaleProduct(int32_t{s} * scalar, shift)); }
};

// b + (a x a scaled), the exact sum clamped to 65535.
struct AddSquared {
    int8_t scaleFactor;
    uint16_t operator()(uint8_t a, uint16_t b) const
    {
        return fit<uint16_t, true>(int64_t{b} + scaleProduct(int32_t{a} * a, scaleFactor));
    }
};

// A weight in Q8: w x 256 in single precision, then rounded half away from
// zero in double precision and truncated, converted as the hardware converts
// double to int32 (saturating, NaN to 0), so that |w| >= 2^23 is defined.
inline int32_t q8(float w)
{
    const float r = w * 256.0f;
    const double x = r >= 0.0f ? static_cast<double>(r) + 0.5 : static_cast<double>(r) - 0.5;
    if (std::isnan(x)) return 0;
    if (x >= 2147483648.0) return INT32_MAX;
    if (x <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

// The two image weights keep their whole Q8 value, held in W: int16_t where
// both fit 16 bits (|w| < 128, and -128), so that the products and their
// sum fit 32 bits (|A x a + B x b| <= 2^24) and the vector members take
// 16-bit lanes; int32_t otherwise, every sum formed in 64 bits (at most
// 2^40 in magnitude).
template <class W>
using WeightSum = std::conditional_t<std::is_same_v<W, int16_t>, int32_t, int64_t>;

// Whether q8(w) fits 16 bits, decided on w x 256 (which q8 rounds half away
// from zero) rather than on q8(w) itself: a range the compiler learns for
// the integer would let it drop the 16-bit type, and with it the widening
// products of the C members' vectorised loops.
inline bool fitsQ8x16(float w)
{
    const float r = w * 256.0f;
    return r > -32768.5f && r < 32767.5f;
}

// Weights whose Q8 values do not all fit 32 bits (WeightedWide below).
struct WideWeights {};

// Whether q8(w) is w x 256 rounded as stated, not saturated to 32 bits:
// w x 256 (a float, a whole number from 2^23 on) within -2^31 .. 2^31 - 1.
inline bool fitsQ8x32(float w)
{
    const float r = w * 256.0f;
    return r >= -2147483648.0f && r < 2147483648.0f;
}

// Calls f with the type the image weights are held in (as
// std::type_identity): int16_t or int32_t, or WideWeights where a Q8 value
// of alpha, beta or gamma (0 where there is none) passes 32 bits; beside
// 16-bit weights an offset never needs more (heldGamma). The 16-bit test
// comes first: with the test for the rare wide weights ahead of it, GCC
// compiled the C members' loop over a packed image of 16-bit weights as a
// scalar loop (7 times the instructions).
template <class F>
inline nrkStatus withWeights(float alpha, float beta, float gamma, F&& f)
{
    if (fitsQ8x16(alpha) && fitsQ8x16(beta)) return f(std::type_identity<int16_t>{});
    if (fitsQ8x32(alpha) && fitsQ8x32(beta) && fitsQ8x32(gamma)) return f(std::type_identity<int32_t>{});
    return f(std::type_identity<WideWeights>{});
}

// A x a + B x b, exact, divided by 256 rounding halves up, clamped to
// 0..255.
template <class W>
struct Weighted {
    W alpha, beta;
    uint8_t operator()(uint8_t a, uint8_t b) const
    {
        const WeightSum<W> t = WeightSum<W>{alpha} * a + WeightSum<W>{beta} * b;
        return fit<uint8_t, true>((t + 128) >> 8);
    }
};

// The offset as held beside weights held in W. Beside 16-bit weights it is
// clamped to +-2^30, so that the sum fits 32 bits: |A x a + B x b| <= 2^24,
// and a G beyond 2^30 in magnitude makes every result 0 or 255 either way.
template <class W>
inline int32_t heldGamma(int32_t g)
{
    if constexpr (std::is_same_v<W, int16_t>)
        return std::clamp(g, -(1 << 30), 1 << 30);
    else
        return g;
}

// A x a + B x b + G, exact (G as held), then divided by 256 rounding halves
// to even: half up, less one when the low 9 bits are 0x080 (an exact half
// whose lower neighbour is even), clamped to 0..255.
template <class W>
struct WeightedEven {
    W alpha, beta;
    int32_t gamma;
    uint8_t operator()(uint8_t a, uint8_t b) const
    {
        const WeightSum<W> t = WeightSum<W>{alpha} * a + WeightSum<W>{beta} * b + gamma;
        return fit<uint8_t, true>(((t + 128) >> 8) - ((t & 0x1FF) == 0x080 ? 1 : 0));
    }
};

// A weight whose Q8 value is beyond 32 bits (|w| >= 2^23, a whole number in
// float) as the exact integer m x 2^e (m below 2^24 in magnitude), or a
// smaller one as its Q8 value (e = 0). Finite weights only: the entries
// refuse the others.
struct WideQ8 {
    int64_t m = 0;
    int e = 0;
    explicit WideQ8(float w)
    {
        if (fitsQ8x32(w)) {
            m = q8(w);
            return;
        }
        const FloatParts p = floatParts(w);
        m = p.m;
        e = p.e + 8;
    }
};

// A x a + B x b + G for weights whose Q8 values do not all fit 32 bits,
// exact: the sum (below 2^145 in magnitude) is kept as hi x 2^64 + lo in two
// 128-bit integers, each term m x p x 2^e added to the part its exponent
// falls in. Past 2^62 in magnitude only its sign matters (every result is
// then 0 or 255); within it the result is that of the 32-bit weights' operation:
// (t + 128) >> 8, with Even also less one at an exact half whose lower
// neighbour is even, clamped to 0..255. The same scalar steps serve C and
// NEON.
template <bool Even>
struct WeightedWide {
    WideQ8 alpha, beta, gamma;
    static void add(__int128& hi, __int128& lo, const WideQ8& w, int64_t p)
    {
        const __int128 t = static_cast<__int128>(w.m * p);
        if (w.e >= 64)
            hi += t * (static_cast<__int128>(1) << (w.e - 64));
        else
            lo += t * (static_cast<__int128>(1) << w.e);
    }
    uint8_t operator()(uint8_t a, uint8_t b) const
    {
        __int128 hi = 0, lo = 0;
        add(hi, lo, alpha, a);
        add(hi, lo, beta, b);
        add(hi, lo, gamma, 1);
        // lo = c x 2^64 + r with 0 <= r < 2^64: floor division by 2^64.
        const __int128 two64 = static_cast<__int128>(1) << 64;
        __int128 c = lo / two64;
        if (lo - c * two64 < 0) --c;
        hi += c;
        const uint64_t r = static_cast<uint64_t>(lo - c * two64);
        // Within -2^62 .. 2^62 the sum is r read as int64 (hi 0 or -1);
        // beyond, its sign decides.
        const uint64_t bound = uint64_t{1} << 62;
        if (hi > 0 || (hi == 0 && r >= bound)) return 255;
        if (hi < -1 || (hi == -1 && r <= 0 - bound)) return 0;
        const int64_t t = static_cast<int64_t>(r);
        if constexpr (Even)
            return fit<uint8_t, true>(((t + 128) >> 8) - ((t & 0x1FF) == 0x080 ? 1 : 0));
        else
            return fit<uint8_t, true>((t + 128) >> 8);
    }
};

// The image walk of weights past 32 bits (the sums of both weighted forms),
// out of line: inlined beside the common walks, it took a register from the
// C members' loop over a packed image, which then reloaded a pointer every
// 16 pixels.
template <class Rows, bool Even>
[[gnu::noinline]] nrkStatus wideWeighted(float alpha, float beta, float gamma, size_t width, uint32_t height,
                                         Plane<uint8_t> dst, Plane<const uint8_t> src1, Plane<const uint8_t> src2)
{
    return image<Rows>(WeightedWide<Even>{WideQ8(alpha), WideQ8(beta), WideQ8(gamma)}, width, height, dst, src1,
                       src2);
}

// ---- Magnitude and phase --------------------------------------------------
// The magnitude is exact, the same in every column. The phase is a fast
// approximation whose result the arithmetic defines, truncation included:
// columns 0 to 8 x floor(width / 8) - 1 of a row are the vector columns, the
// others use nrkAtan2, whose different order of operations can change a
// result by 1. The C member mirrors the split so that C and NEON agree
// element for element.

// floor(sqrt(a^2 + b^2)) clamped to 32767. n = a^2 + b^2 is exact as uint32
// (at most 2^31, for (-32768, -32768)) and s = sqrt(n) is below 46341. The
// float nearest n is within n 2^-24 of it, so its square root is within
// s 2^-25 < 0.0014 of s, and e, that root correctly rounded, within 0.004
// (half a float step below 65536 is 2^-9). Rounded to the nearest integer
// (ties away, FCVTAU; at most 46341, so the cast is in range), e gives
// r = floor(s) or floor(s) + 1; d = n - r^2 (|d| < 2^17, r^2 < 2^32) is
// negative exactly in the second case, and its sign takes the one off. The
// steps were checked against an integer square root for every n up to 2^31;
// the vector form runs them lane by lane.
struct Magnitude {
    int16_t operator()(int16_t a, int16_t b) const
    {
        const uint32_t n = static_cast<uint32_t>(a * a) + static_cast<uint32_t>(b * b);
        const uint32_t r = static_cast<uint32_t>(std::round(std::sqrt(static_cast<float>(n))));
        const int32_t d = static_cast<int32_t>(n - r * r);
        return static_cast<int16_t>(std::min(r - (d < 0 ? 1u : 0u), 32767u));
    }
};

// The angle of (a, b), counter-clockwise from the positive a axis, in 256
// steps per turn: the quadrant's quarter turns q plus the octant ratio
// t = (b^2 + c) / (a^2 + b^2 + 2c), c = 0.596227 |ab|, signed by a x b.
struct Phase {
    static constexpr size_t kVectorBlock = 8;
    static float k() { return floatOf(0x3F18A255); } // 0.596227

    static float quadrant(int16_t a, int16_t b) { return a < 0 ? 2.0f : (b < 0 ? 4.0f : 0.0f); }

    // The division is the reciprocal estimate refined by two reciprocal steps
    // (exactly the hardware's FRECPE and fused FRECPS), times N. For (0, 0)
    // it gives NaN, stored as 0.
    uint8_t vectorColumn(int16_t a, int16_t b) const
    {
        const float x = a, y = b;
        const float p = y * x;
        const float pk = p * k();
        const float c = p > 0.0f ? pk : -pk;
        const float n = y * y + c;
        const float d = n + (x * x + c);
        float r = recipEstimate(d);
        r = r * recipStep(d, r);
        r = r * recipStep(d, r);
        float t = r * n;
        if ((a < 0) != (b < 0)) t = floatOf(bitsOf(t) | INT32_MIN);
        const float angle = quadrant(a, b) + t;
        return static_cast<uint8_t>(cvtF32ToU32((angle * 0.25f) * 256.0f + 0.5f));
    }

    // nrkAtan2 divides exactly; the last rounding step is in double.
    uint8_t operator()(int16_t a, int16_t b) const
    {
        const float angle = nrkAtan2(static_cast<float>(b), static_cast<float>(a));
        const double v = static_cast<double>((angle * 0.25f) * 256.0f) + 0.5;
        return static_cast<uint8_t>(v >= 0.0 && v < 4294967296.0 ? static_cast<uint32_t>(v) : 0u);
    }
};

} // namespace nrk::ew

// ---- Member shapes ----------------------------------------------------------
// A module defines NRK_EW_PICK(c, v) (its column of a row) and EwRows (its
// row kernels), then includes cpu/norlakArithForms.def.

#define NRK_EW_IMAGE(OP, width, height, dst, dstStride, ...) \
    ::nrk::ew::image<EwRows>(OP, width, height, ::nrk::ew::plane(dst, dstStride), __VA_ARGS__)
#define NRK_EW_IN(p, stride) ::nrk::ew::plane(p, stride)

// Two images in: (src1, width, height, src1Stride, src2, src2Stride, dst,
// dstStride); R is void or nrkStatus.
#define NRK_EW_TWO(c, v, R, A, B, D, OP) \
    R NRK_EW_PICK(c, v)(const A* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const B* src2, \
                        uint32_t src2Stride, D* dst, uint32_t dstStride) \
    { \
        return static_cast<R>(NRK_EW_IMAGE(OP, width, height, dst, dstStride, NRK_EW_IN(src1, src1Stride), \
                                           NRK_EW_IN(src2, src2Stride))); \
    }

// Two images and a conversion policy; OP is a template <D, A, B, Sat>.
#define NRK_EW_POLICY(c, v, A, B, D, OP) \
    nrkStatus NRK_EW_PICK(c, v)(const A* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const B* src2, \
                                uint32_t src2Stride, nrkConvertPolicy policy, D* dst, uint32_t dstStride) \
    { \
        return ::nrk::ew::withPolicy(policy, [&](auto sat) -> nrkStatus { \
            return NRK_EW_IMAGE((::nrk::ew::OP<D, A, B, decltype(sat)::value>{}), width, height, dst, dstStride, \
                                NRK_EW_IN(src1, src1Stride), NRK_EW_IN(src2, src2Stride)); \
        }); \
    }

// Scaled products: two images, a scale factor and a policy.
#define NRK_EW_SCALED(c, v, A, D) \
    nrkStatus NRK_EW_PICK(c, v)(const A* src1, uint32_t width, uint32_t height, uint32_t src1Stride, const A* src2, \
                                uint32_t src2Stride, int8_t scaleFactor, nrkConvertPolicy policy, D* dst, \
                                uint32_t dstStride) \
    { \
        return ::nrk::ew::withPolicy(policy, [&](auto sat) -> nrkStatus { \
            return NRK_EW_IMAGE((::nrk::ew::MulScaled<D, A, decltype(sat)::value>{scaleFactor}), width, height, dst, \
                                dstStride, NRK_EW_IN(src1, src1Stride), NRK_EW_IN(src2, src2Stride)); \
        }); \
    }

// One image and a scalar of its type.
#define NRK_EW_SCALAR(c, v, T, OP) \
    nrkStatus NRK_EW_PICK(c, v)(const T* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, T scalar, \
                                T* dst, uint32_t dstStride) \
    { \
        return NRK_EW_IMAGE((::nrk::ew::OP<T>{scalar}), srcWidth, srcHeight, dst, dstStride, NRK_EW_IN(src, srcStride)); \
    }

#define NRK_EW_SCALAR_SHIFTED(c, v) \
    nrkStatus NRK_EW_PICK(c, v)(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                int8_t scalar, int8_t shift, int16_t* dst, uint32_t dstStride) \
    { \
        return NRK_EW_IMAGE((::nrk::ew::MulScalarShifted{scalar, shift}), srcWidth, srcHeight, dst, dstStride, \
                            NRK_EW_IN(src, srcStride)); \
    }

#define NRK_EW_SQUARED(c, v) \
    nrkStatus NRK_EW_PICK(c, v)(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, \
                                const uint16_t* src2, uint32_t src2Stride, int8_t scaleFactor, uint16_t* dst, \
                                uint32_t dstStride) \
    { \
        return NRK_EW_IMAGE((::nrk::ew::AddSquared{scaleFactor}), width, height, dst, dstStride, \
                            NRK_EW_IN(src1, src1Stride), NRK_EW_IN(src2, src2Stride)); \
    }

#define NRK_EW_WEIGHTED(c, v) \
    nrkStatus NRK_EW_PICK(c, v)(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, \
                                const uint8_t* src2, uint32_t src2Stride, float32_t alpha, float32_t beta, \
                                uint8_t* dst, uint32_t dstStride) \
    { \
        const int32_t a = ::nrk::ew::q8(alpha), b = ::nrk::ew::q8(beta); \
        return ::nrk::ew::withWeights(alpha, beta, 0.0f, [&](auto held) -> nrkStatus { \
            using W = typename decltype(held)::type; \
            if constexpr (std::is_same_v<W, ::nrk::ew::WideWeights>) \
                return ::nrk::ew::wideWeighted<EwRows, false>(alpha, beta, 0.0f, srcWidth, srcHeight, \
                                                              NRK_EW_IN(dst, dstStride), NRK_EW_IN(src1, src1Stride), \
                                                              NRK_EW_IN(src2, src2Stride)); \
            else \
                return NRK_EW_IMAGE((::nrk::ew::Weighted<W>{static_cast<W>(a), static_cast<W>(b)}), srcWidth, \
                                    srcHeight, dst, dstStride, NRK_EW_IN(src1, src1Stride), \
                                    NRK_EW_IN(src2, src2Stride)); \
        }); \
    }

#define NRK_EW_WEIGHTED_GAMMA(c, v) \
    nrkStatus NRK_EW_PICK(c, v)(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, \
                                const uint8_t* src2, uint32_t src2Stride, float32_t alpha, float32_t beta, \
                                float32_t gamma, uint8_t* dst, uint32_t dstStride) \
    { \
        const int32_t a = ::nrk::ew::q8(alpha), b = ::nrk::ew::q8(beta), g = ::nrk::ew::q8(gamma); \
        return ::nrk::ew::withWeights(alpha, beta, gamma, [&](auto held) -> nrkStatus { \
            using W = typename decltype(held)::type; \
            if constexpr (std::is_same_v<W, ::nrk::ew::WideWeights>) { \
                return ::nrk::ew::wideWeighted<EwRows, true>(alpha, beta, gamma, srcWidth, srcHeight, \
                                                             NRK_EW_IN(dst, dstStride), NRK_EW_IN(src1, src1Stride), \
                                                             NRK_EW_IN(src2, src2Stride)); \
            } else { \
                const ::nrk::ew::WeightedEven<W> op{static_cast<W>(a), static_cast<W>(b), \
                                                    ::nrk::ew::heldGamma<W>(g)}; \
                return NRK_EW_IMAGE(op, srcWidth, srcHeight, dst, dstStride, NRK_EW_IN(src1, src1Stride), \
                                    NRK_EW_IN(src2, src2Stride)); \
            } \
        }); \
    }
