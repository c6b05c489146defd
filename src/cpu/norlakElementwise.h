// The one mechanism behind the element-wise families (arithmetic, magnitude
// and phase, absolute and image differences): an operation is a small value
// type whose call operator computes one output element from the elements at
// the same position of its sources; the image walk hands it whole rows; and
// the row kernels come in two kinds, ScalarRows here (the C members) and
// VectorRows in tamsa/norlakElementwiseV.h (the NEON members, which finish
// every row with the same scalar loop). Every member of these families is a
// row of a family .def that names its shape (argument list) and its
// operation; the C and the NEON module expand the same rows.
//
// Strides are bytes; a plane of 2- or 4-byte elements advances rows by the
// stride divided by the element size, rounded down. Row offsets are size_t.
#pragma once

#include "common/norlakArith.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace nrk::ew {

template <class T>
struct Plane {
    T* p;
    size_t step; // elements from one row to the next
};

template <class T>
inline Plane<T> plane(T* p, uint32_t strideBytes)
{
    return {p, strideBytes / sizeof(T)};
}

// What a member built on the walk returns: nothing for the void members,
// NORLAK_SUCCESS for the nrkStatus ones (a shape casts it to its result).
struct Done {
    constexpr operator nrkStatus() const { return NORLAK_SUCCESS; }
};

// Operations whose NEON kernel computes its vector columns with other
// arithmetic than its last columns (phase) declare the block
// width; their C kernel mirrors the split, so a row cannot be merged with
// the next.
template <class Op>
inline constexpr bool kRowBound = requires { Op::kVectorBlock; };

// The element loop from column i0 to n - 1: the whole row of a C member and
// the last columns of a NEON one.
template <class Op, class D, class... S>
inline void rowFrom(const Op& op, size_t i0, size_t n, D* d, const S*... s)
{
    size_t i = i0;
    if constexpr (kRowBound<Op>) {
        const size_t vectorColumns = n - n % Op::kVectorBlock;
        for (; i < vectorColumns; ++i) d[i] = op.vectorColumn(s[i]...);
    }
    for (; i < n; ++i) d[i] = op(s[i]...);
}

struct ScalarRows {
    template <class Op, class D, class... S>
    static void rows(const Op& op, size_t n, D* d, const S*... s)
    {
        rowFrom(op, 0, n, d, s...);
    }
};

// Runs the operation over height rows of rowElements elements. When every
// plane is packed and the operation does not depend on where a row ends, the
// image is one long row (fewer calls, longer vector runs).
template <class Rows, class Op, class D, class... S>
inline Done image(const Op& op, size_t rowElements, uint32_t height, Plane<D> dst, Plane<const S>... src)
{
    if (rowElements == 0 || height == 0) return {};
    if constexpr (!kRowBound<Op>) {
        if (dst.step == rowElements && ((src.step == rowElements) && ...)) {
            Rows::rows(op, rowElements * height, dst.p, src.p...);
            return {};
        }
    }
    for (size_t y = 0; y < height; ++y) Rows::rows(op, rowElements, dst.p + y * dst.step, (src.p + y * src.step)...);
    return {};
}

// The two conversion policies as a compile-time flag (true: saturate); any
// other value is refused before anything is written.
template <class F>
inline nrkStatus withPolicy(nrkConvertPolicy policy, F run)
{
    if (policy == NORLAK_CONVERT_POLICY_WRAP) return run(std::false_type{});
    if (policy == NORLAK_CONVERT_POLICY_SATURATE) return run(std::true_type{});
    return NORLAK_EBADPARAM;
}

// An exact integer result stored in D: clamped to D's range (saturate) or
// reduced modulo 2^bits (wrap, two's complement for signed D). V is the
// narrowest type that holds the exact value, which keeps the loops of the
// C members vectorisable.
template <class D, bool Sat, class V>
inline D fit(V v)
{
    if constexpr (Sat)
        return static_cast<D>(std::clamp<V>(v, std::numeric_limits<D>::min(), std::numeric_limits<D>::max()));
    else
        return static_cast<D>(static_cast<std::make_unsigned_t<D>>(static_cast<std::make_unsigned_t<V>>(v)));
}

// Scale factors act on products of at most 31 bits. Beyond a shift of 32 in
// either direction nothing changes any more: a right shift rounds every
// product to 0, a left shift has already cleared the low 32 bits and left
// every non-zero product beyond every destination range. Clamping there
// makes the whole int8 range exact and keeps the vector shift count inside
// the signed byte the hardware reads.
inline int clampScale(int k) { return std::clamp(k, -32, 32); }

// t scaled by k: k > 0 divides by 2^k rounding halves up, (t + 2^(k-1)) >> k,
// in 64 bits so that t = 2^30, k = 31 does not overflow; k < 0 multiplies by
// 2^-k exactly (the low 32 bits and the sign are what the destinations use).
inline int64_t scaleProduct(int32_t t, int k)
{
    k = clampScale(k);
    if (k > 0) return (int64_t{t} + (int64_t{1} << (k - 1))) >> k;
    return int64_t{t} * (int64_t{1} << -k);
}

} // namespace nrk::ew
