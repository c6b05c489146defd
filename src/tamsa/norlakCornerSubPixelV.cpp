// Sub-pixel corner refinement, NEON member: the central differences four
// columns a vector (pair and single tails), the five window sums in NEON
// registers in the order cpu/norlakCornerSubPix.h fixes for both members,
// which holds the iteration as well.
#include "cpu/norlakCornerSubPix.h"
#include "tamsa/norlakV.h"

using namespace nrk::subpix;

namespace {

inline const float* rowOf(const float* base, uint32_t r, uint32_t stride)
{
    return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(base) + size_t{r} * stride);
}
inline float* rowOf(float* base, uint32_t r, uint32_t stride)
{
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(base) + size_t{r} * stride);
}

// dst = p[x+1] - p[x-1] over the interior.
void gxFilterV(const float* src, uint32_t srcStride, float* dst, uint32_t dstStride, uint32_t srcWidth,
               uint32_t srcHeight)
{
    const uint32_t ow = srcWidth - 2;
    for (uint32_t j = 0; j + 2 < srcHeight; ++j) {
        const float* p = rowOf(src, j + 1, srcStride);
        float* out = rowOf(dst, j, dstStride);
        uint32_t i = 0;
        for (; i + 4 <= ow; i += 4) vst1q_f32(out + i, vsubq_f32(vld1q_f32(p + i + 2), vld1q_f32(p + i)));
        for (; i + 2 <= ow; i += 2) vst1_f32(out + i, vsub_f32(vld1_f32(p + i + 2), vld1_f32(p + i)));
        for (; i < ow; ++i) out[i] = p[i + 2] - p[i];
    }
}

// dst = p[y+1] - p[y-1] over the interior.
void gyFilterV(const float* src, uint32_t srcStride, float* dst, uint32_t dstStride, uint32_t srcWidth,
               uint32_t srcHeight)
{
    const uint32_t ow = srcWidth - 2;
    for (uint32_t j = 0; j + 2 < srcHeight; ++j) {
        const float* p0 = rowOf(src, j, srcStride) + 1;
        const float* p2 = rowOf(src, j + 2, srcStride) + 1;
        float* out = rowOf(dst, j, dstStride);
        uint32_t i = 0;
        for (; i + 4 <= ow; i += 4) vst1q_f32(out + i, vsubq_f32(vld1q_f32(p2 + i), vld1q_f32(p0 + i)));
        for (; i + 2 <= ow; i += 2) vst1_f32(out + i, vsub_f32(vld1_f32(p2 + i), vld1_f32(p0 + i)));
        for (; i < ow; ++i) out[i] = p2[i] - p0[i];
    }
}

// The lanes of the window sums in registers.
struct LanesV {
    using V = float32x4_t;
    static V dup(float f) { return vdupq_n_f32(f); }
    static V iota()
    {
        const V v = {0.0f, 1.0f, 2.0f, 3.0f};
        return v;
    }
    static V load(const float* p) { return vld1q_f32(p); }
    static V add(V a, V b) { return vaddq_f32(a, b); }
    static V sub(V a, V b) { return vsubq_f32(a, b); }
    static V mul(V a, V b) { return vmulq_f32(a, b); }
    static float join(V v)
    {
        return (vgetq_lane_f32(v, 0) + vgetq_lane_f32(v, 1)) + (vgetq_lane_f32(v, 2) + vgetq_lane_f32(v, 3));
    }
};

} // namespace

nrkStatus nrkCornerRefineSubPixu8V(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride,
                                   uint32_t blockWidth, uint32_t blockHeight, uint32_t maxIterations,
                                   float32_t stopCriteria, const uint32_t* xyInitial, uint32_t nCorners,
                                   float32_t* xyOut)
{
    const Window g(blockWidth, blockHeight);
    const uint64_t patchN = uint64_t{g.pw} * g.ph;
    nrk::corners::ScratchBlock block((patchN + 3 * g.n) * 4, nrk::corners::ScratchBlock::kAligned16);
    if (!block) return NORLAK_ENORES;
    float* mask = block.as<float>();
    float* gx = mask + g.n;
    float* gy = gx + g.n;
    float* patch = gy + g.n;
    // The one-direction weights live in the gradient areas until the mask
    // is formed (ww <= n, wh <= n).
    gaussWeights(gx, g.w);
    gaussWeights(gy, g.h);
    formMask(mask, gx, gy, g);

    const uint32_t patchStride = g.pw * 4, gStride = g.ww * 4;
    auto grads = [&](const float* p, float* dx, float* dy) {
        gxFilterV(p, patchStride, dx, gStride, g.pw, g.ph);
        gyFilterV(p, patchStride, dy, gStride, g.pw, g.ph);
    };
    auto sums = [&](const float* dx, const float* dy, const float* m) { return windowSums<LanesV>(dx, dy, m, g); };
    refineCorners(src, width, height, srcStride, g, maxIterations, stopCriteria, xyInitial, nCorners, xyOut, mask,
                  gx, gy, patch, grads, sums);
    return NORLAK_SUCCESS;
}
