// Portable minimum and maximum location of the six element types: one
// row-major scan (cpu/norlakMinMaxLoc.h) reporting the first occurrence of
// each extreme. The NEON members hand their right strip to these functions.
//
// The second form (C members only) takes the extremes of the first and
// lists where they occur: a second row-major scan writes the column and
// row of each occurrence while the caller's arrays have room (nMinLocSize,
// nMaxLocSize entries) and counts all of them; minCount and maxCount are
// the total numbers of occurrences (saturated at 2^32 - 1), which may
// exceed the entries written. The first entry is the first form's location.
// Equal means ==: -0 and +0 are one value, and a NaN extreme (an image
// that is all NaN) occurs nowhere, with counts 0.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMinMaxLoc.h"

#include <algorithm>

using namespace nrk::minmax;

namespace {

template <class T>
nrkStatus minMaxLocC(NRK_MINMAX_PARAMS(T))
{
    store(scanFirstOccurrence(src, srcWidth, srcHeight, rowStep<T>(srcStride)), minVal, maxVal, minLocX, minLocY,
          maxLocX, maxLocY);
    return NORLAK_SUCCESS;
}

template <class T>
nrkStatus minMaxLocListsC(NRK_MINMAX_PARAMS(T), uint32_t* minCount, uint32_t* maxCount, uint32_t nMinLocSize,
                          uint32_t nMaxLocSize)
{
    T mn, mx;
    uint32_t x0, y0, x1, y1;
    minMaxLocC(src, srcWidth, srcHeight, srcStride, &mn, &mx, &x0, &y0, &x1, &y1);
    *minVal = mn;
    *maxVal = mx;
    const size_t step = rowStep<T>(srcStride);
    uint64_t nMin = 0, nMax = 0;
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const T* row = src + y * step;
        for (uint32_t x = 0; x < srcWidth; ++x) {
            if (row[x] == mn) {
                if (nMin < nMinLocSize) minLocX[nMin] = x, minLocY[nMin] = y;
                ++nMin;
            }
            if (row[x] == mx) {
                if (nMax < nMaxLocSize) maxLocX[nMax] = x, maxLocY[nMax] = y;
                ++nMax;
            }
        }
    }
    *minCount = static_cast<uint32_t>(std::min<uint64_t>(nMin, UINT32_MAX));
    *maxCount = static_cast<uint32_t>(std::min<uint64_t>(nMax, UINT32_MAX));
    return NORLAK_SUCCESS;
}

} // namespace

#define NRK_MINMAX_C(suffix, T) \
    nrkStatus nrkMinMaxLoc##suffix##C(NRK_MINMAX_PARAMS(T)) { return minMaxLocC<T>(NRK_MINMAX_ARGS); } \
    nrkStatus nrkMinMaxLoc##suffix##_v2C(NRK_MINMAX_PARAMS(T), uint32_t* minCount, uint32_t* maxCount, \
                                         uint32_t nMinLocSize, uint32_t nMaxLocSize) \
    { \
        return minMaxLocListsC<T>(NRK_MINMAX_ARGS, minCount, maxCount, nMinLocSize, nMaxLocSize); \
    }
NRK_MINMAX_TYPES(NRK_MINMAX_C)
#undef NRK_MINMAX_C
