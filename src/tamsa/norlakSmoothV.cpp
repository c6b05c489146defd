// NEON box filters: the members of cpu/norlakSmoothMembers.def over the
// NEON row kernels, and the 11x11 mean that no table holds.
#include "cpu/norlakSmooth.h"
#include "tamsa/norlakSmoothLanesV.h"

using namespace nrk::smooth;

namespace {
using M = Members<neon::NeonLanes>;
} // namespace

#define NRK_SMOOTH_MEMBER(...) NRK_SMOOTH_NEON_ROW(Box, __VA_ARGS__)
#include "cpu/norlakSmoothMembers.def"
#undef NRK_SMOOTH_MEMBER

extern "C" void nrkBoxFilter11x11u8V2(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                      uint8_t* dst, uint32_t dstStride)
{
    if (srcWidth <= 5 || srcHeight <= 5) return;
    M::boxZeroOutside<B11u8, Nearest121>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}
