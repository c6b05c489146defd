// Local box normalisation, shared by the C members (cpu/norlakSmoothC.cpp)
// and the NEON members (tamsa/norlakLocalBoxV.cpp).
//
// Each pixel minus the mean of the patchWidth x patchHeight box around it
// (the box spans floor(p/2) pixels before the centre and the rest after it;
// only the pixels inside the image count), divided by the box's standard
// deviation when useStdDev is non-zero (population deviation; a flat box
// gives 0).
//   f32: (x - mean), or (x - mean) / deviation, in double, stored as float.
//     The sums are doubles formed in one fixed order, each column of the
//     box top to bottom, then the column sums left to right, so both kinds
//     add the same terms in the same order (sliding sums would not round
//     alike, and a huge value leaving the box would take the small ones'
//     bits with it).
//   u8 to s8: x - mean rounded to nearest (halves away from zero), or
//     32 * (x - mean) / deviation likewise (the 32 keeps four deviations
//     inside the range), saturated to -128 .. 127. Box sums are exact
//     integers, so they may slide and the results do not depend on the
//     order of summation.
// Memory: scratch rows of column sums; without them NORLAK_ENORES.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nrk::localbox {

// Rows (or columns) lo .. hi of the box around c in an image of n.
inline void boxRange(size_t c, uint64_t before, uint64_t after, size_t n, size_t& lo, size_t& hi)
{
    lo = c >= before ? static_cast<size_t>(c - before) : 0;
    hi = static_cast<size_t>(std::min<uint64_t>(c + after, n - 1));
}

// The box's reach around its centre, across (ax before, bx after) and down
// (ay, by), and the columns first .. end-1 of a row of w whose box lies
// inside the row.
struct BoxReach {
    uint64_t ax, bx, ay, by;
    size_t first, end;
};

inline BoxReach boxReach(uint32_t patchWidth, uint32_t patchHeight, size_t w)
{
    const uint64_t ax = patchWidth / 2, bx = patchWidth - 1 - ax;
    const uint64_t ay = patchHeight / 2, by = patchHeight - 1 - ay;
    return {ax, bx, ay, by, static_cast<size_t>(std::min<uint64_t>(ax, w)), bx < w ? w - static_cast<size_t>(bx) : 0};
}

// Sum and sum of squares of column x over rows y0 .. y1, top to bottom.
// The sums stay in locals until the end: the results may alias the source
// (bytes alias anything), which would store them every row.
template <class Acc, class T>
inline void columnSums(const T* src, size_t step, size_t x, size_t y0, size_t y1, Acc& s, Acc& q)
{
    Acc sum = 0, squares = 0;
    for (size_t v = y0; v <= y1; ++v) {
        const Acc p = static_cast<Acc>(src[v * step + x]);
        sum += p;
        squares += p * p;
    }
    s = sum;
    q = squares;
}

// Box sums from the column sums of columns x0 .. x1, left to right.
template <class Acc>
inline void boxSums(const Acc* sums, const Acc* squares, size_t x0, size_t x1, Acc& s, Acc& q)
{
    Acc sum = 0, square = 0;
    for (size_t u = x0; u <= x1; ++u) {
        sum += sums[u];
        square += squares[u];
    }
    s = sum;
    q = square;
}

inline int8_t saturateS8(double v)
{
    const double r = std::round(v);
    return static_cast<int8_t>(r > 127.0 ? 127.0 : r < -128.0 ? -128.0 : r);
}

// s, q: sum and sum of squares of the n box pixels.
inline int8_t finishU8(uint8_t x, uint64_t s, uint64_t q, uint64_t n, bool useStdDev)
{
    // n * (x - mean) and n^2 * variance, exactly.
    const __int128 centred = static_cast<__int128>(x) * n - s;
    if (!useStdDev) return saturateS8(static_cast<double>(centred) / static_cast<double>(n));
    const __int128 spread = static_cast<__int128>(q) * n - static_cast<__int128>(s) * s;
    if (spread <= 0) return 0;
    return saturateS8(32.0 * static_cast<double>(centred) / std::sqrt(static_cast<double>(spread)));
}

inline float finishF32(float x, double s, double q, uint64_t n, bool useStdDev)
{
    const double mean = s / static_cast<double>(n);
    const double centred = static_cast<double>(x) - mean;
    if (!useStdDev) return static_cast<float>(centred);
    const double variance = q / static_cast<double>(n) - mean * mean;
    if (!(variance > 0.0)) return 0.0f;
    return static_cast<float>(centred / std::sqrt(variance));
}

// Scratch of `count` elements of T, 16-byte aligned; empty when refused.
template <class T>
class Scratch {
  public:
    explicit Scratch(uint64_t count) : p_(static_cast<T*>(obtainScratchAligned(scratchProduct(count, sizeof(T)), 16))) {}
    ~Scratch()
    {
        if (p_) nrk::loadRelaxed(nrkReleaseScratchBuffer_)(p_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

} // namespace nrk::localbox
