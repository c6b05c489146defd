// Depth fusion, NEON lanes: four voxels of a row (x = 0..3 or 4..7) at a
// time, computed with the operations of the scalar voxel in the same order
// (norlakDepthFusion.h), so that the lanes leave the scalar path's bits.
#pragma once

#include "cpu/norlakDepthFusion.h"
#include "tamsa/norlakV.h"

namespace nrk::fusion {

// updateFast on the lanes that keep is set for, all four together: the
// four (sdf, weight) pairs lie side by side in the block. Lanes not kept are
// stored back unchanged; their val must lie in -32768..32767 like a kept
// one's.
inline void updateFast4(int16_t* voxels, int32x4_t val, uint32x4_t keep, int32_t maxWeight)
{
    int16x4x2_t sw = vld2_s16(voxels);
    const int32x4_t s = vmovl_s16(sw.val[0]);
    const int32x4_t w = vminq_s32(vmaxq_s32(vmovl_s16(sw.val[1]), vdupq_n_s32(0)), vdupq_n_s32(kWeightLimit));
    const int32_t inv[4] = {invIdxPlusOne[static_cast<size_t>(vgetq_lane_s32(w, 0))],
                            invIdxPlusOne[static_cast<size_t>(vgetq_lane_s32(w, 1))],
                            invIdxPlusOne[static_cast<size_t>(vgetq_lane_s32(w, 2))],
                            invIdxPlusOne[static_cast<size_t>(vgetq_lane_s32(w, 3))]};
    const int32x4_t t = vmulq_s32(vaddq_s32(vmulq_s32(s, w), val), vld1q_s32(inv));
    // SHRN keeps bits 16..31 of t: the arithmetic shift kept to 16 bits.
    const int16x4_t sNew = vshrn_n_s32(t, 16);
    // The comparison mask is -1 where the weight still grows.
    const int32x4_t wNew = vsubq_s32(w, vreinterpretq_s32_u32(vcltq_s32(w, vdupq_n_s32(maxWeight))));
    const uint16x4_t k = vmovn_u32(keep);
    sw.val[0] = vbsl_s16(k, sNew, sw.val[0]);
    sw.val[1] = vbsl_s16(k, vmovn_s32(wNew), sw.val[1]);
    vst2_s16(voxels, sw);
}

// Four voxels at X, Y, Z with 1/Z = invZ: projected, measured, fused.
inline void fuseQuad(const Row& r, float32x4_t X, float32x4_t Y, float32x4_t Z, float32x4_t invZ, int16_t* voxels)
{
    const float32x4_t xn = vmulq_f32(X, invZ), yn = vmulq_f32(Y, invZ);
    const float32x4_t u = vaddq_f32(vdupq_n_f32(r.cx), vmulq_f32(xn, vdupq_n_f32(r.fx)));
    const float32x4_t v = vaddq_f32(vdupq_n_f32(r.cy), vmulq_f32(yn, vdupq_n_f32(r.fy)));
    const int32x4_t iu = vcvtq_s32_f32(u), iv = vcvtq_s32_f32(v);
    // A NaN coordinate converts to 0, inside the image: it is refused here.
    const uint32x4_t inside =
        vandq_u32(vandq_u32(vceqq_f32(u, u), vceqq_f32(v, v)),
                  vandq_u32(vcltq_u32(vreinterpretq_u32_s32(iu), vdupq_n_u32(r.depth.width)),
                            vcltq_u32(vreinterpretq_u32_s32(iv), vdupq_n_u32(r.depth.height))));
    if (vmaxvq_u32(inside) == 0) return;
    // Lanes outside read pixel (0, 0), which exists, and are then cleared.
    const uint32x4_t cu = vandq_u32(vreinterpretq_u32_s32(iu), inside);
    const uint32x4_t cv = vandq_u32(vreinterpretq_u32_s32(iv), inside);
    const auto pixel = [&](uint32_t x, uint32_t y) {
        return reinterpret_cast<const float*>(r.depth.base + size_t{y} * r.depth.rowBytes)[x];
    };
    const float d[4] = {pixel(vgetq_lane_u32(cu, 0), vgetq_lane_u32(cv, 0)),
                        pixel(vgetq_lane_u32(cu, 1), vgetq_lane_u32(cv, 1)),
                        pixel(vgetq_lane_u32(cu, 2), vgetq_lane_u32(cv, 2)),
                        pixel(vgetq_lane_u32(cu, 3), vgetq_lane_u32(cv, 3))};
    const float32x4_t depth = vreinterpretq_f32_u32(vandq_u32(vreinterpretq_u32_f32(vld1q_f32(d)), inside));
    const float32x4_t radial =
        vmulq_f32(vaddq_f32(vmulq_f32(xn, xn), vmulq_f32(yn, yn)), vdupq_n_f32(0.4494898f));
    const float32x4_t fitted = vaddq_f32(vdupq_n_f32(1.002838f), radial);
    const float32x4_t sdf = vmulq_f32(vmulq_f32(vsubq_f32(depth, Z), fitted), vdupq_n_f32(r.invRamp));
    // sdf > -1 is false for NaN as well.
    const uint32x4_t keep =
        vandq_u32(vmvnq_u32(vceqq_f32(depth, vdupq_n_f32(0.0f))), vcgtq_f32(sdf, vdupq_n_f32(-1.0f)));
    if (vmaxvq_u32(keep) == 0) return;
    // Lanes not kept may hold any distance: they update with 0, which the
    // selection then drops, so that the 32-bit products stay in range.
    const int32x4_t val = vandq_s32(vbslq_s32(vcgtq_f32(sdf, vdupq_n_f32(1.0f)), vdupq_n_s32(kFull),
                                              vcvtq_s32_f32(vmulq_f32(sdf, vdupq_n_f32(32766.0f)))),
                                    vreinterpretq_s32_u32(keep));
    updateFast4(voxels, val, keep, r.maxWeight);
}

inline void fuseRowV(const Row& r, int16_t* voxels)
{
    const float s0 = (r.g[1] - r.g[0]) * 0.25f, s1 = (r.g[2] - r.g[1]) * 0.25f;
    static const float kSteps[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    const float32x4_t k = vld1q_f32(kSteps);
    float32x4_t lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = vaddq_f32(vdupq_n_f32(r.B[i]), vmulq_f32(k, vdupq_n_f32(r.dX[i])));
        hi[i] = vaddq_f32(vdupq_n_f32(4.0f * r.dX[i]), lo[i]);
    }
    fuseQuad(r, lo[0], lo[1], lo[2], vaddq_f32(vdupq_n_f32(r.g[0]), vmulq_f32(k, vdupq_n_f32(s0))), voxels);
    fuseQuad(r, hi[0], hi[1], hi[2], vaddq_f32(vdupq_n_f32(r.g[1]), vmulq_f32(k, vdupq_n_f32(s1))), voxels + 8);
}

} // namespace nrk::fusion
