// Element operations of the absolute and image differences and the shapes
// of their members; the C members, the NEON members (tamsa/norlakAbsDiffV.cpp,
// tamsa/norlakImageDiffV.cpp) and their last columns all compute these.
#pragma once

#include "cpu/norlakArithOps.h"
#include "cpu/norlakElementwise.h"

#include <cmath>

namespace nrk::ew {

// |a - b|. For int32 the low 32 bits of the exact difference's magnitude,
// taken in unsigned arithmetic (no abs(INT_MIN)): what the vector lanes
// store, in every column alike; beyond the int32 range that is the only
// meaningful choice that keeps C, NEON and the columns of a row in
// agreement. For float the difference is rounded once (NaN stays NaN).
template <class T>
struct AbsDiff {
    T operator()(T a, T b) const
    {
        if constexpr (std::is_floating_point_v<T>) {
            return std::fabs(a - b);
        } else {
            using U = std::make_unsigned_t<T>;
            return static_cast<T>(a > b ? static_cast<U>(static_cast<U>(a) - static_cast<U>(b))
                                        : static_cast<U>(static_cast<U>(b) - static_cast<U>(a)));
        }
    }
};

// The absolute difference from one value per channel of interleaved pixels
// (P = 1 for the single-value forms): element k of a row belongs to channel
// k mod P, and every row starts with channel 0.
template <class T, unsigned P>
struct AbsDiffPattern {
    T value[P];
};

template <class T, unsigned P>
inline void rowFrom(const AbsDiffPattern<T, P>& op, size_t i0, size_t n, T* d, const T* s)
{
    const AbsDiff<T> diff;
    unsigned c = static_cast<unsigned>(i0 % P);
    for (size_t i = i0; i < n; ++i) {
        d[i] = diff(s[i], op.value[c]);
        if (++c == P) c = 0;
    }
}

// (float) a - (float) b, exact for bytes.
struct SubToFloat {
    float32_t operator()(uint8_t a, uint8_t b) const { return static_cast<float32_t>(a) - static_cast<float32_t>(b); }
};

// (a >> 1) - (b >> 1): -127 .. 127.
struct HalfDiff {
    int8_t operator()(uint8_t a, uint8_t b) const { return static_cast<int8_t>((a >> 1) - (b >> 1)); }
};

} // namespace nrk::ew

// ---- Member shapes ----------------------------------------------------------
// A module defines NRK_EW_PICK(c, v) and EwRows, then includes its family's
// .def (cpu/norlakAbsDiffForms.def, cpu/norlakImageDiffForms.def).

// (src1, src2, srcWidth, srcHeight, srcStride shared by both sources, dst,
// dstStride).
#define NRK_EW_DIFF(c, v, R, S, D, OP) \
    R NRK_EW_PICK(c, v)(const S* src1, const S* src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                        D* dst, uint32_t dstStride) \
    { \
        return static_cast<R>(NRK_EW_IMAGE(OP, srcWidth, srcHeight, dst, dstStride, NRK_EW_IN(src1, srcStride), \
                                           NRK_EW_IN(src2, srcStride))); \
    }

// (src1, src2, srcWidth, srcHeight, src1Stride, src2Stride, dst, dstStride).
#define NRK_EW_DIFF_STRIDES(c, v, R, S, D, OP) \
    R NRK_EW_PICK(c, v)(const S* src1, const S* src2, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride, \
                        uint32_t src2Stride, D* dst, uint32_t dstStride) \
    { \
        return static_cast<R>(NRK_EW_IMAGE(OP, srcWidth, srcHeight, dst, dstStride, NRK_EW_IN(src1, src1Stride), \
                                           NRK_EW_IN(src2, src2Stride))); \
    }

// (src1, src1Stride, src2, src2Stride, srcWidth, srcHeight, dst, dstStride).
#define NRK_EW_ABSDIFF_V2(c, v, T) \
    void NRK_EW_PICK(c, v)(const T* src1, uint32_t src1Stride, const T* src2, uint32_t src2Stride, uint32_t srcWidth, \
                           uint32_t srcHeight, T* dst, uint32_t dstStride) \
    { \
        NRK_EW_IMAGE(::nrk::ew::AbsDiff<T>{}, srcWidth, srcHeight, dst, dstStride, NRK_EW_IN(src1, src1Stride), \
                     NRK_EW_IN(src2, src2Stride)); \
    }

// Interleaved pixels of P channels against one value per channel; the
// values are the parameters between src and srcWidth.
#define NRK_EW_ABSDIFF_VALUES(c, v, T, P) \
    void NRK_EW_PICK(c, v)(const T* src, NRK_EW_VALUE_PARAMS_##P(T), uint32_t srcWidth, uint32_t srcHeight, \
                           uint32_t srcStride, T* dst, uint32_t dstStride) \
    { \
        NRK_EW_IMAGE((::nrk::ew::AbsDiffPattern<T, P>{{NRK_EW_VALUE_ARGS_##P}}), size_t{P} * srcWidth, srcHeight, dst, \
                     dstStride, NRK_EW_IN(src, srcStride)); \
    }
#define NRK_EW_VALUE_PARAMS_1(T) T value
#define NRK_EW_VALUE_PARAMS_3(T) T value1, T value2, T value3
#define NRK_EW_VALUE_PARAMS_4(T) T value1, T value2, T value3, T value4
#define NRK_EW_VALUE_ARGS_1 value
#define NRK_EW_VALUE_ARGS_3 value1, value2, value3
#define NRK_EW_VALUE_ARGS_4 value1, value2, value3, value4
