// Sub-pixel corner refinement, NEON member: the central differences four
// columns a vector (pair and single tails), the five window sums in four
// lanes over the four-column blocks of every window row with a scalar sum
// over the columns left over; the lane totals are joined pairwise and then
// added to the scalar sum. That order differs from the portable member's
// row-major sums, so positions may differ in their last bits (weights and
// patches are identical); cpu/norlakCornerSubPix.h holds the iteration.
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

inline float joinLanes(float32x4_t v)
{
    return (vgetq_lane_f32(v, 0) + vgetq_lane_f32(v, 1)) + (vgetq_lane_f32(v, 2) + vgetq_lane_f32(v, 3));
}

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
    const uint32_t blocks = g.ww & ~3u;
    const float fw = static_cast<float>(g.w), fh = static_cast<float>(g.h);
    auto sums = [&](const float* dx, const float* dy, const float* m) {
        float32x4_t va = vdupq_n_f32(0), vb = va, vc = va, v1 = va, v2 = va;
        Sums s{0, 0, 0, 0, 0};
        const float32x4_t lane = {0.0f, 1.0f, 2.0f, 3.0f};
        for (uint32_t j = 0; j < g.wh; ++j) {
            const float py = static_cast<float>(j) - fh;
            const float32x4_t vpy = vdupq_n_f32(py);
            const size_t r = size_t{j} * g.ww;
            uint32_t i = 0;
            for (; i < blocks; i += 4) {
                // Column offsets are small integers: i + lane is exact.
                const float32x4_t px = vsubq_f32(vaddq_f32(vdupq_n_f32(static_cast<float>(i)), lane), vdupq_n_f32(fw));
                const float32x4_t tx = vld1q_f32(dx + r + i), ty = vld1q_f32(dy + r + i), wt = vld1q_f32(m + r + i);
                const float32x4_t gxx = vmulq_f32(vmulq_f32(tx, tx), wt);
                const float32x4_t gxy = vmulq_f32(vmulq_f32(tx, ty), wt);
                const float32x4_t gyy = vmulq_f32(vmulq_f32(ty, ty), wt);
                va = vaddq_f32(va, gxx);
                vb = vaddq_f32(vb, gxy);
                vc = vaddq_f32(vc, gyy);
                v1 = vaddq_f32(v1, vaddq_f32(vmulq_f32(gxx, px), vmulq_f32(vpy, gxy)));
                v2 = vaddq_f32(v2, vaddq_f32(vmulq_f32(gxy, px), vmulq_f32(vpy, gyy)));
            }
            for (; i < g.ww; ++i) {
                const float px = static_cast<float>(i) - fw;
                addTerms(s, dx[r + i], dy[r + i], m[r + i], px, py);
            }
        }
        return Sums{joinLanes(va) + s.a, joinLanes(vb) + s.b, joinLanes(vc) + s.c, joinLanes(v1) + s.bb1,
                    joinLanes(v2) + s.bb2};
    };
    refineCorners(src, width, height, srcStride, g, maxIterations, stopCriteria, xyInitial, nCorners, xyOut, mask,
                  gx, gy, patch, grads, sums);
    return NORLAK_SUCCESS;
}
