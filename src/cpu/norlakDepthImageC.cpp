// Depth images, portable members: the scalar row steps of norlakDepthImage.h
// over whole rows. The undistortion converts to depth in the same visit of a
// pixel; reading d' back from dst in a second pass would give the same
// value.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDepthImage.h"

#include <algorithm>

namespace {

using namespace nrk::depth;

void disparityRowC(const float* src, const uint8_t* mask, const float* distortion, const Disparity& p, float* dst,
                   size_t n)
{
    disparityRowFrom(0, n, src, mask, distortion, p, dst);
}

void cloudRowC(const float* src, const Rays& k, float* dst, size_t n) { cloudRowFrom(0, n, src, k, dst); }

// A local copy: stores through dst and the visit map cannot reach it, so
// its constants stay in registers.
void registerRowC(const Registration& reg, const float* src, size_t n)
{
    const Registration local = reg;
    local.rowFrom(0, n, src);
}

void fillInvalidC(float* row, size_t n) { std::fill(row, row + n, kInvalid); }

} // namespace

NRK_DEPTH_IMAGE_MEMBERS(C, disparityRowC, registerRowC, fillInvalidC, cloudRowC)
