// Code book background model: the first-word tests its update and
// difference make for a run of pixels through helper pointers, written once
// for the portable kernels and the NEON kernels' tails.
//
// codeBookStill(cell, rgb, n, cbBound, fits): fits[x] = 1 when cell[x] has
// a first word that holds the pixel and would learn nothing from it: in
// every channel min <= v <= max, learnLow <= sat(v - cbBound) and learnHigh
// >= sat(v + cbBound) (sat: clamped to 0..255; such a word's update only
// moves its time). codeBookInBox(cell, rgb, n, mods, fits): fits[x] = 1
// when cell[x] has a first word whose box holds the pixel: min - minMod <= v
// <= max + maxMod in every channel (mods: minMod[3], maxMod[3]). Else 0.
#pragma once

#include "common/norlakRemoteApi.h"

#include <cstdint>

namespace nrk::codebook {

// learnLow <= sat(v - b) is learnLow <= v - b or learnLow == 0; learnHigh
// likewise against 255.
inline bool still(const nrkBGCodeWord* e, const uint8_t* v, const uint8_t* bound)
{
    if (!e) return false;
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
        const int low = e->learnLow[c], high = e->learnHigh[c];
        ok = ok && e->min[c] <= v[c] && v[c] <= e->max[c] && (low <= v[c] - bound[c] || low == 0) &&
             (high >= v[c] + bound[c] || high == 255);
    }
    return ok;
}

inline bool inBox(const nrkBGCodeWord* e, const uint8_t* v, const uint8_t* mods)
{
    if (!e) return false;
    bool ok = true;
    for (int c = 0; c < 3; ++c) ok = ok && e->min[c] <= v[c] + mods[c] && e->max[c] >= v[c] - mods[3 + c];
    return ok;
}

} // namespace nrk::codebook
