// Vector row kernels of the element-wise families: Lanes<Op> is the vector
// form of an operation of cpu/norlakElementwise.h (L elements a step, loads
// and stores of exactly those elements); vectorRow runs it over the whole
// steps of a row, four at a time while they last, and finishes the row with
// the operation's own scalar loop, so that a NEON member gives the bits of
// its C member. The lanes of the sums and differences shared by several
// families are here; the others beside their members.
#pragma once

#include "cpu/norlakArithOps.h"
#include "cpu/norlakElementwise.h"
#include "tamsa/norlakV.h"

namespace nrk::ew {

// One 128-bit vector of T.
template <class T>
struct Vt;

template <>
struct Vt<uint8_t> {
    using V = uint8x16_t;
    static constexpr size_t L = 16;
    static V load(const uint8_t* p) { return vld1q_u8(p); }
    static void store(uint8_t* p, V v) { vst1q_u8(p, v); }
    static V dup(uint8_t x) { return vdupq_n_u8(x); }
    static V add(V a, V b) { return vaddq_u8(a, b); }
    static V qadd(V a, V b) { return vqaddq_u8(a, b); }
    static V sub(V a, V b) { return vsubq_u8(a, b); }
    static V qsub(V a, V b) { return vqsubq_u8(a, b); }
    static V abd(V a, V b) { return vabdq_u8(a, b); }
};

template <>
struct Vt<int16_t> {
    using V = int16x8_t;
    static constexpr size_t L = 8;
    static V load(const int16_t* p) { return vld1q_s16(p); }
    static void store(int16_t* p, V v) { vst1q_s16(p, v); }
    static V dup(int16_t x) { return vdupq_n_s16(x); }
    static V add(V a, V b) { return vaddq_s16(a, b); }
    static V qadd(V a, V b) { return vqaddq_s16(a, b); }
    static V sub(V a, V b) { return vsubq_s16(a, b); }
    static V qsub(V a, V b) { return vqsubq_s16(a, b); }
};

template <>
struct Vt<int32_t> {
    using V = int32x4_t;
    static constexpr size_t L = 4;
    static V load(const int32_t* p) { return vld1q_s32(p); }
    static void store(int32_t* p, V v) { vst1q_s32(p, v); }
    static V dup(int32_t x) { return vdupq_n_s32(x); }
    // The low 32 bits of the exact |a - b| (SABD computes it unbounded).
    static V abd(V a, V b) { return vabdq_s32(a, b); }
};

template <>
struct Vt<float32_t> {
    using V = float32x4_t;
    static constexpr size_t L = 4;
    static V load(const float32_t* p) { return vld1q_f32(p); }
    static void store(float32_t* p, V v) { vst1q_f32(p, v); }
    static V dup(float32_t x) { return vdupq_n_f32(x); }
    static V add(V a, V b) { return vaddq_f32(a, b); }
    static V sub(V a, V b) { return vsubq_f32(a, b); }
    static V mul(V a, V b) { return vmulq_f32(a, b); }
    // |a - b| with the difference rounded once, as fabsf(a - b).
    static V abd(V a, V b) { return vabdq_f32(a, b); }
};

// The vector form of an operation: L, a constructor from the operation and
// void operator()(D* d, const S*... s) const for L elements.
template <class Op>
struct Lanes;

template <class Op, class D, class... S>
inline void vectorRow(const Op& op, size_t n, D* d, const S*... s)
{
    const Lanes<Op> v(op);
    constexpr size_t L = Lanes<Op>::L;
    size_t i = 0;
    for (; i + 4 * L <= n; i += 4 * L) {
        v(d + i, (s + i)...);
        v(d + i + L, (s + i + L)...);
        v(d + i + 2 * L, (s + i + 2 * L)...);
        v(d + i + 3 * L, (s + i + 3 * L)...);
    }
    for (; i + L <= n; i += L) v(d + i, (s + i)...);
    rowFrom(op, i, n, d, s...);
}

struct VectorRows {
    template <class Op, class D, class... S>
    static void rows(const Op& op, size_t n, D* d, const S*... s)
    {
        vectorRow(op, n, d, s...);
    }
};

// Same-type sums and differences: the saturating vector instructions clamp
// exactly as fit<T, true> does.
template <class T, bool Sat>
struct Lanes<Add<T, T, T, Sat>> {
    static constexpr size_t L = Vt<T>::L;
    explicit Lanes(const Add<T, T, T, Sat>&) {}
    void operator()(T* d, const T* a, const T* b) const
    {
        using V = Vt<T>;
        if constexpr (Sat)
            V::store(d, V::qadd(V::load(a), V::load(b)));
        else
            V::store(d, V::add(V::load(a), V::load(b)));
    }
};

template <class T, bool Sat>
struct Lanes<Sub<T, T, T, Sat>> {
    static constexpr size_t L = Vt<T>::L;
    explicit Lanes(const Sub<T, T, T, Sat>&) {}
    void operator()(T* d, const T* a, const T* b) const
    {
        using V = Vt<T>;
        if constexpr (Sat)
            V::store(d, V::qsub(V::load(a), V::load(b)));
        else
            V::store(d, V::sub(V::load(a), V::load(b)));
    }
};

} // namespace nrk::ew
