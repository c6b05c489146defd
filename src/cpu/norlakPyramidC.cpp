// Portable pyramid builders over the portable callees, the float pyramids,
// and the allocation and deletion of pyramid levels.
//
// Allocation (all three generations; buffers from nrkMemAlign, sizes counted
// in 64 bits, a size that does not fit is no memory):
// - Level sizes come from the builders' own rule: halving down (first and
//   second generation: size >> level, 0 from level 32 on), and for the
//   third generation halving up for NORLAK_PYRAMID_SCALE_HALF or the ORB
//   chain for any other scale.
// - Level 0 keeps the base stride (0, which only the second generation
//   passes on, means packed rows); further levels are packed, and the third
//   generation rounds their strides up to a multiple of `alignment` (0:
//   packed) and aligns every buffer to it (at least 16). A buffer holds
//   height rows of max(stride, width x bytesPerPixel) bytes.
// - allocateBase 0 leaves level 0's pointer null (the builders then alias
//   the source).
// - On failure every buffer taken by the call is freed and every pointer
//   left null: -1, or NORLAK_ENORES for the third generation (which returns
//   NORLAK_EBADPARAM for a null level array).
// Deletion frees levels startLevel .. numLevels-1 and nulls their pointers;
// a level 0 that aliases the caller's image needs startLevel 1.
//
// The float builders are the first and second generation over the float
// down-scalers (same messages and lines as the 8-bit ones, their own names).
#include "cpu/norlakPyramid.h"

#include "common/norlakMem.h"

#include <algorithm>

using namespace nrk::pyramid;

namespace {

using CalleesC = Callees<nrkScaleDownBy2Gaussian5x5u8C, nrkScaleDownBy2Gaussian5x5u8_v2C,
                         nrkScaleDownBy2Gaussian5x5u8_v3C, nrkFilterGaussian5x5u8C, nrkScaleu8C,
                         nrkImageGradientSobelPlanarf32C, nrkImageGradientSobelPlanars16C,
                         nrkImageGradientSobelPlanars8C>;

// A level buffer of `rows` rows of rowBytes bytes; null when the size does
// not fit or there is no memory.
void* levelBuffer(uint64_t rowBytes, uint32_t rows, uint32_t alignment)
{
    uint64_t bytes;
    if (__builtin_mul_overflow(rowBytes, uint64_t{rows}, &bytes) || bytes > SIZE_MAX) return nullptr;
    return nrkMemAlign(static_cast<size_t>(bytes), alignment);
}

template <class Level>
void releaseLevels(Level* pyr, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i) {
        nrkMemAlignFree(pyr[i].ptr);
        pyr[i].ptr = nullptr;
    }
}

// Stride of level i: level 0 the base stride (0: packed), further levels
// packed and rounded up to a multiple of alignment (0: no rounding); false
// when it does not fit 32 bits.
bool levelStride(uint32_t i, uint32_t width, uint32_t bytesPerPixel, uint32_t baseStride, uint32_t alignment,
                 uint32_t& stride)
{
    uint64_t s = uint64_t{width} * bytesPerPixel;
    if (i == 0 && baseStride != 0)
        s = baseStride;
    else if (alignment != 0)
        s = (s + alignment - 1) / alignment * alignment;
    if (s > UINT32_MAX) return false;
    stride = static_cast<uint32_t>(s);
    return true;
}

// Fills numLevels levels with sizes by rule, strides, and buffers where
// wanted; false (everything taken released) on failure.
template <class Level>
bool allocateLevels(Level* pyr, Levels::Rule rule, uint32_t w, uint32_t h, uint32_t baseStride,
                    uint32_t bytesPerPixel, uint32_t alignment, uint32_t numLevels, bool allocateBase)
{
    Levels sizes(rule, {w, h});
    Size s{w, h};
    for (uint32_t i = 0; i < numLevels; ++i) {
        if (i > 0) s = sizes.next(i, s);
        uint32_t stride = 0;
        const bool fits = levelStride(i, s.width, bytesPerPixel, baseStride, alignment, stride);
        pyr[i].ptr = nullptr;
        pyr[i].width = s.width;
        pyr[i].height = s.height;
        if constexpr (requires { pyr[i].stride; }) pyr[i].stride = stride;
        if (i == 0 && !allocateBase) continue;
        const uint64_t rowBytes = std::max<uint64_t>(stride, uint64_t{s.width} * bytesPerPixel);
        pyr[i].ptr = fits ? levelBuffer(rowBytes, s.height, std::max<uint32_t>(alignment, 16)) : nullptr;
        if (!pyr[i].ptr) {
            releaseLevels(pyr, 0, i);
            for (uint32_t j = i + 1; j < numLevels; ++j) pyr[j].ptr = nullptr;
            return false;
        }
    }
    return true;
}

} // namespace

NRK_PYRAMID_BUILDERS(CalleesC, nrkPyramidCreateu8C, nrkPyramidCreateu8_v2C, nrkPyramidCreateu8_v3C,
                     nrkPyramidCreateu8_v4C, nrkPyramidSobelGradientCreatef32C, nrkPyramidSobelGradientCreatei16C,
                     nrkPyramidSobelGradientCreatei8C)

int32_t nrkPyramidAllocateC(nrkPyramidLevel* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t bytesPerPixel,
                            uint32_t numLevels, int32_t allocateBase)
{
    return allocateLevels(pyr, Levels::kHalfDown, baseWidth, baseHeight, 0, bytesPerPixel, 0, numLevels,
                          allocateBase != 0)
               ? 0
               : -1;
}

int32_t nrkPyramidAllocate_v2C(nrkPyramidLevel_v2* pyr, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride,
                               uint32_t bytesPerPixel, uint32_t numLevels, int32_t allocateBase)
{
    return allocateLevels(pyr, Levels::kHalfDown, baseWidth, baseHeight, baseStride, bytesPerPixel, 0, numLevels,
                          allocateBase != 0)
               ? 0
               : -1;
}

nrkStatus nrkPyramidAllocate_v3C(nrkPyramidLevel_v2* pyr, uint32_t baseWidth, uint32_t baseHeight,
                                 uint32_t baseStride, uint32_t bytesPerPixel, uint32_t alignment, uint32_t numLevels,
                                 nrkPyramidScale scale, int32_t allocateBase)
{
    if (!pyr) return NORLAK_EBADPARAM;
    const Levels::Rule rule = scale == NORLAK_PYRAMID_SCALE_HALF ? Levels::kHalfUp : Levels::kOrb;
    return allocateLevels(pyr, rule, baseWidth, baseHeight, baseStride, bytesPerPixel, alignment, numLevels,
                          allocateBase != 0)
               ? NORLAK_SUCCESS
               : NORLAK_ENORES;
}

void nrkPyramidDeleteC(nrkPyramidLevel* pyr, uint32_t numLevels, uint32_t startLevel)
{
    releaseLevels(pyr, startLevel, numLevels);
}

void nrkPyramidDelete_v2C(nrkPyramidLevel_v2* pyr, uint32_t numLevels, uint32_t startLevel)
{
    releaseLevels(pyr, startLevel, numLevels);
}

int32_t nrkPyramidCreatef32C(const float32_t* base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels,
                             nrkPyramidLevel* pyramid)
{
    return halvingPyramid(kFirstLines, base, baseWidth, baseHeight, baseWidth * 4, numLevels, pyramid, 4,
                          [](const nrkPyramidLevel& from, nrkPyramidLevel& to) {
                              nrkScaleDownBy2Gaussian5x5f32C(static_cast<const float*>(from.ptr), from.width,
                                                             from.height, static_cast<float*>(to.ptr));
                              return true;
                          });
}

int32_t nrkPyramidCreatef32_v2C(const float32_t* base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride,
                                uint32_t numLevels, nrkPyramidLevel_v2* pyramid)
{
    return halvingPyramid(kSecondLines, base, baseWidth, baseHeight, baseStride, numLevels, pyramid, 4,
                          [](const nrkPyramidLevel_v2& from, nrkPyramidLevel_v2& to) {
                              nrkScaleDownBy2Gaussian5x5f32_v2C(static_cast<const float*>(from.ptr), from.width,
                                                                from.height, from.stride,
                                                                static_cast<float*>(to.ptr), to.stride);
                              return true;
                          });
}
