// NEON Gaussian and 3x3 median filters: the members of
// cpu/norlakSmoothMembers.def over the NEON row kernels, and the two median
// window helpers.
#include "cpu/norlakSmooth.h"
#include "tamsa/norlakSmoothLanesV.h"

using namespace nrk::smooth;

namespace {
using M = Members<neon::NeonLanes>;
} // namespace

#define NRK_SMOOTH_MEMBER(...) NRK_SMOOTH_NEON_ROW(Blur, __VA_ARGS__)
#include "cpu/norlakSmoothMembers.def"
#undef NRK_SMOOTH_MEMBER

extern "C" void sortColumeWiseInWindow3x3V(uint8_t (*p)[3], int32_t start, int32_t end)
{
    for (int32_t n = start; n <= end; ++n) sortColumn(p, n);
}

extern "C" uint8_t findMedianInSortedWindow3x3V(uint8_t (*p)[3]) { return medianOfSorted(p); }
