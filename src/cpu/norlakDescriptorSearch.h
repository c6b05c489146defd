// Descriptor utilities around the KD-tree: split statistics of float
// descriptors and the ordering of 8 scores, shared by their portable and
// NEON members.
//
// nrkSort8Scoresf32 orders 8 scores descending and stably in the total
// order of their bit patterns (-0 below +0), NaNs last in input order. Each
// score's place is its rank: the scores that come before it (a larger key,
// or an equal key at a lower index), so both members produce the same
// permutation of the input bits.
#pragma once

#include <norlak/norlak.h>

#include <cstdint>
#include <cstring>

namespace nrk::descriptor {

// Total-order key, 0 for a NaN (below every number: -inf maps to 0x007FFFFF).
inline uint32_t scoreKey(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    if ((u & 0x7FFFFFFFu) > 0x7F800000u) return 0;
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

inline void sort8Scalar(const float* in, float* out)
{
    uint32_t key[8];
    for (int i = 0; i < 8; ++i) key[i] = scoreKey(in[i]);
    float tmp[8];
    for (int i = 0; i < 8; ++i) {
        int rank = 0;
        for (int j = 0; j < 8; ++j) rank += key[j] > key[i] || (key[j] == key[i] && j < i);
        tmp[rank] = in[i];
    }
    std::memcpy(out, tmp, sizeof tmp); // in and out may be the same scores
}

} // namespace nrk::descriptor
