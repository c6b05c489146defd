// Sub-pixel corner refinement, portable member: central differences by the
// 3-tap separable correlation, the five window sums in the lanes of an array
// (cpu/norlakCornerSubPix.h holds the sums' order and the iteration).
#include "cpu/norlakCornerSubPix.h"

using namespace nrk::subpix;

namespace {

// 3-tap correlation of a float image over its interior: row j, column i of
// dst is taken around source (i+1, j+1), in x with kx, in y with ky, or both
// (x first, through buffer, srcWidth-2 floats a row). The refiner uses one
// direction at a time, so with a single kernel the tap -1*p + 0*q + 1*r it
// evaluates equals r - p.
void sepConvKernel3(const float* src, uint32_t srcStride, float* dst, uint32_t dstStride, uint32_t srcWidth,
                    uint32_t srcHeight, const float* kx, const float* ky, float* buffer)
{
    const uint32_t ow = srcWidth - 2, oh = srcHeight - 2;
    auto row = [&](const float* base, uint32_t r) {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t{r} * srcStride);
    };
    for (uint32_t j = 0; j < oh; ++j) {
        float* out = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(dst) + size_t{j} * dstStride);
        if (kx && !ky) {
            const float* p = row(src, j + 1);
            for (uint32_t i = 0; i < ow; ++i) out[i] = (kx[0] * p[i] + kx[1] * p[i + 1]) + kx[2] * p[i + 2];
        } else if (ky && !kx) {
            const float *p0 = row(src, j), *p1 = row(src, j + 1), *p2 = row(src, j + 2);
            for (uint32_t i = 0; i < ow; ++i)
                out[i] = (ky[0] * p0[i + 1] + ky[1] * p1[i + 1]) + ky[2] * p2[i + 1];
        } else if (kx && ky) {
            float* acc[3] = {buffer, buffer + ow, buffer + 2 * size_t{ow}};
            for (uint32_t t = 0; t < 3; ++t) {
                const float* p = row(src, j + t);
                for (uint32_t i = 0; i < ow; ++i) acc[t][i] = (kx[0] * p[i] + kx[1] * p[i + 1]) + kx[2] * p[i + 2];
            }
            for (uint32_t i = 0; i < ow; ++i) out[i] = (ky[0] * acc[0][i] + ky[1] * acc[1][i]) + ky[2] * acc[2][i];
        }
    }
}

const float kDiff[3] = {-1.0f, 0.0f, 1.0f};

} // namespace

nrkStatus nrkCornerRefineSubPixu8C(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride,
                                   uint32_t blockWidth, uint32_t blockHeight, uint32_t maxIterations,
                                   float32_t stopCriteria, const uint32_t* xyInitial, uint32_t nCorners,
                                   float32_t* xyOut)
{
    const Window g(blockWidth, blockHeight);
    const uint64_t patchN = uint64_t{g.pw} * g.ph;
    nrk::corners::ScratchBlock block((g.ww + uint64_t{g.wh} + 3 * g.n + patchN) * 4,
                                     nrk::corners::ScratchBlock::kAligned16);
    if (!block) return NORLAK_ENORES;
    float* maskX = block.as<float>();
    float* maskY = maskX + g.ww;
    float* mask = maskY + g.wh;
    float* patch = mask + g.n;
    float* gx = patch + patchN;
    float* gy = gx + g.n;
    gaussWeights(maskX, g.w);
    gaussWeights(maskY, g.h);
    formMask(mask, maskX, maskY, g);

    const uint32_t patchStride = g.pw * 4, gStride = g.ww * 4;
    auto grads = [&](const float* p, float* dx, float* dy) {
        sepConvKernel3(p, patchStride, dx, gStride, g.pw, g.ph, kDiff, nullptr, nullptr);
        sepConvKernel3(p, patchStride, dy, gStride, g.pw, g.ph, nullptr, kDiff, nullptr);
    };
    auto sums = [&](const float* dx, const float* dy, const float* m) { return windowSums<LanesC>(dx, dy, m, g); };
    refineCorners(src, width, height, srcStride, g, maxIterations, stopCriteria, xyInitial, nCorners, xyOut, mask,
                  gx, gy, patch, grads, sums);
    return NORLAK_SUCCESS;
}
