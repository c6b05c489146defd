// NEON members of the absolute differences: the rows of
// cpu/norlakAbsDiffForms.def expanded with the vector row kernels. The
// vector absolute-difference instructions compute |a - b| unbounded and keep
// the lane's low bits (int32) or round the difference once (float), exactly
// the scalar operation that finishes every row.
//
// Values per channel: a 16-byte vector holds 16 / sizeof(T) elements, which
// is a whole number of 4-channel pixels but advances the channel of a
// 3-channel row by one, so the 3-channel forms cycle through three patterns
// (starting at channel 0, 1 and 2) and the others use one.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDiffOps.h"
#include "tamsa/norlakElementwiseV.h"

namespace nrk::ew {

template <class T>
struct Lanes<AbsDiff<T>> {
    static constexpr size_t L = Vt<T>::L;
    explicit Lanes(const AbsDiff<T>&) {}
    void operator()(T* d, const T* a, const T* b) const
    {
        using V = Vt<T>;
        V::store(d, V::abd(V::load(a), V::load(b)));
    }
};

template <class T, unsigned P>
inline void vectorRow(const AbsDiffPattern<T, P>& op, size_t n, T* d, const T* s)
{
    using V = Vt<T>;
    constexpr size_t L = V::L;
    constexpr unsigned kPatterns = L % P == 0 ? 1 : P;
    // Whole cycles of patterns, at least four vectors a step.
    constexpr size_t kStep = kPatterns == 1 ? 4 : kPatterns;
    typename V::V pattern[kPatterns];
    for (unsigned j = 0; j < kPatterns; ++j) {
        T lanes[L];
        for (size_t i = 0; i < L; ++i) lanes[i] = op.value[(j * L + i) % P];
        pattern[j] = V::load(lanes);
    }
    size_t i = 0;
    for (; i + kStep * L <= n; i += kStep * L)
        for (size_t j = 0; j < kStep; ++j)
            V::store(d + i + j * L, V::abd(V::load(s + i + j * L), pattern[j % kPatterns]));
    // Fewer than kStep vectors are left: their patterns follow on from 0.
    for (unsigned j = 0; i + L <= n; i += L, ++j) V::store(d + i, V::abd(V::load(s + i), pattern[j % kPatterns]));
    rowFrom(op, i, n, d, s);
}

} // namespace nrk::ew

using EwRows = nrk::ew::VectorRows;
#define NRK_EW_PICK(c, v) v
#include "cpu/norlakAbsDiffForms.def"
#undef NRK_EW_PICK
