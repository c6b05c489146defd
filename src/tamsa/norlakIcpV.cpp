// ICP residuals, NEON member: four points per iteration with the operations
// of norlakIcp.h in the same order, the remaining points through the shared
// scalar point. Six-float records (point and normal, or the six Jacobian
// values) are read and written as two de-interleaved triplets per point.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakIcp.h"
#include "tamsa/norlakV.h"

namespace {

using nrk::icp::Setup;

// Lane i of each of the six vectors belongs to record i, so arithmetic on whole vectors handles
// four points at once.
struct Six {
    float32x4_t v[6];
};

// Four six-float records: v[k] holds element k of each record.
inline Six loadSix(const float* p)
{
    // Each load takes two records, and a.val[0] holds elements 0 and 3 of record 0, then 0 and 3
    // of record 1. Even lanes therefore carry the first triplet and odd lanes the second, which
    // the unzips separate.
    const float32x4x3_t a = vld3q_f32(p), b = vld3q_f32(p + 12);
    Six s;
    for (int k = 0; k < 3; ++k) {
        s.v[k] = vuzp1q_f32(a.val[k], b.val[k]);
        s.v[k + 3] = vuzp2q_f32(a.val[k], b.val[k]);
    }
    return s;
}

// Inverse of loadSix: the zips put elements k and k + 3 of a record side by side again before the
// interleaved stores, 24 floats in all.
inline void storeSix(float* p, const Six& s)
{
    float32x4x3_t a, b;
    for (int k = 0; k < 3; ++k) {
        a.val[k] = vzip1q_f32(s.v[k], s.v[k + 3]);
        b.val[k] = vzip2q_f32(s.v[k], s.v[k + 3]);
    }
    vst3q_f32(p, a);
    vst3q_f32(p + 12, b);
}

inline float32x4_t select(uint32x4_t m, float32x4_t a, float32x4_t b) { return vbslq_f32(m, a, b); }

// Writes all four sqDists, but merges errors and jac with what they already hold, so both must be
// readable for four full records.
void residualsFour(const Setup& s, const float* pn, float* sqDists, float* errors, float* jac)
{
    const Six in = loadSix(pn);
    float32x4_t P[3];
    for (int r = 0; r < 3; ++r)
        P[r] = vaddq_f32(vaddq_f32(vaddq_f32(vdupq_n_f32(s.t[r]), vmulq_f32(vdupq_n_f32(s.R[r][0]), in.v[0])),
                                   vmulq_f32(vdupq_n_f32(s.R[r][1]), in.v[1])),
                         vmulq_f32(vdupq_n_f32(s.R[r][2]), in.v[2]));
    const float32x4_t zero = vdupq_n_f32(0.0f);
    // A zero depth gives infinity or NaN here without trapping; the P[2] > 0 test below discards
    // that lane.
    const float32x4_t iota = vdivq_f32(vdupq_n_f32(1.0f), P[2]);
    // Adding 0.5 before the truncating conversion rounds to the nearest pixel: 10.7 becomes 11.2
    // and then 11.
    const float32x4_t uf = vaddq_f32(vaddq_f32(vdupq_n_f32(s.cx), vmulq_f32(vmulq_f32(P[0], iota), vdupq_n_f32(s.fx))),
                                     vdupq_n_f32(0.5f));
    const float32x4_t vf = vaddq_f32(vaddq_f32(vdupq_n_f32(s.cy), vmulq_f32(vmulq_f32(P[1], iota), vdupq_n_f32(s.fy))),
                                     vdupq_n_f32(0.5f));
    // The conversion saturates, turning negatives and NaN into 0, a valid index. The sign must
    // therefore be tested on uf and vf, not on u and v.
    const uint32x4_t u = vcvtq_u32_f32(uf), v = vcvtq_u32_f32(vf);
    // The ordered comparisons are false for NaN.
    uint32x4_t inside = vandq_u32(vcgtq_f32(P[2], zero), vandq_u32(vcgeq_f32(uf, zero), vcgeq_f32(vf, zero)));
    inside = vandq_u32(inside, vandq_u32(vcltq_u32(u, vdupq_n_u32(s.width)), vcltq_u32(v, vdupq_n_u32(s.height))));
    // Lanes outside read pixel (0, 0), which exists, and are then cleared.
    const uint32x4_t cu = vandq_u32(u, inside), cv = vandq_u32(v, inside);
    const uint32_t raw[4] = {nrk::icp::depthAt(s, vgetq_lane_u32(cu, 0), vgetq_lane_u32(cv, 0)),
                             nrk::icp::depthAt(s, vgetq_lane_u32(cu, 1), vgetq_lane_u32(cv, 1)),
                             nrk::icp::depthAt(s, vgetq_lane_u32(cu, 2), vgetq_lane_u32(cv, 2)),
                             nrk::icp::depthAt(s, vgetq_lane_u32(cu, 3), vgetq_lane_u32(cv, 3))};
    const float32x4_t d = vmulq_f32(vcvtq_f32_u32(vandq_u32(vld1q_u32(raw), inside)), vdupq_n_f32(0.001f));
    // A raw depth of 0 puts the point in the same class as one projected off the image.
    inside = vandq_u32(inside, vcgtq_f32(d, zero));
    // Offset from the transformed point to the depth pixel's back-projection, which uses the
    // rounded pixel coordinates rather than uf and vf.
    const float32x4_t A[3] = {
        vsubq_f32(vmulq_f32(vmulq_f32(vsubq_f32(vcvtq_f32_u32(u), vdupq_n_f32(s.cx)), vdupq_n_f32(s.ifx)), d), P[0]),
        vsubq_f32(vmulq_f32(vmulq_f32(vsubq_f32(vcvtq_f32_u32(v), vdupq_n_f32(s.cy)), vdupq_n_f32(s.ify)), d), P[1]),
        vsubq_f32(d, P[2])};
    const float32x4_t sq =
        vaddq_f32(vaddq_f32(vmulq_f32(A[0], A[0]), vmulq_f32(A[1], A[1])), vmulq_f32(A[2], A[2]));
    vst1q_f32(sqDists, select(inside, sq, vdupq_n_f32(s.outside)));
    // With no lane inside, the merges below would store errors and jac back unchanged.
    if (vmaxvq_u32(inside) == 0) return;
    // The comparison is strict, so a squared distance equal to the threshold yields zeros.
    const uint32x4_t near = vcltq_f32(sq, vdupq_n_f32(s.threshold));
    float32x4_t N[3];
    // Normals are directions, so they are rotated but not translated.
    for (int r = 0; r < 3; ++r)
        N[r] = vaddq_f32(vaddq_f32(vmulq_f32(vdupq_n_f32(s.R[r][0]), in.v[3]), vmulq_f32(vdupq_n_f32(s.R[r][1]), in.v[4])),
                         vmulq_f32(vdupq_n_f32(s.R[r][2]), in.v[5]));
    // The last three entries are the cross product P x N: P = (0, 0, 2) and N = (0, 1, 0) give
    // (-2, 0, 0).
    const float32x4_t J[6] = {N[0],
                              N[1],
                              N[2],
                              vsubq_f32(vmulq_f32(P[1], N[2]), vmulq_f32(P[2], N[1])),
                              vsubq_f32(vmulq_f32(P[2], N[0]), vmulq_f32(N[2], P[0])),
                              vsubq_f32(vmulq_f32(N[1], P[0]), vmulq_f32(P[1], N[0]))};
    const float32x4_t err =
        vaddq_f32(vaddq_f32(vmulq_f32(A[0], N[0]), vmulq_f32(A[1], N[1])), vmulq_f32(A[2], N[2]));
    // Beyond the threshold: zeros; outside: the caller's values stay.
    vst1q_f32(errors, select(inside, select(near, err, zero), vld1q_f32(errors)));
    Six out = loadSix(jac);
    for (int k = 0; k < 6; ++k) out.v[k] = select(inside, select(near, J[k], zero), out.v[k]);
    storeSix(jac, out);
}

} // namespace

nrkStatus nrkICPJacobianErrorSE3f32V(const uint16_t* depthData, uint32_t depthWidth, uint32_t depthHeight,
                                     uint32_t depthStride, const float32_t* refPointsNormals, uint32_t numPoints,
                                     const float32_t* refPose, const float32_t* camera, float32_t sqDistThreshold,
                                     float32_t* sqDists, float32_t* errors, float32_t* jacobian)
{
    const Setup s = nrk::icp::makeSetup(depthData, depthWidth, depthHeight, depthStride, refPose, camera, sqDistThreshold);
    uint32_t i = 0;
    // The size_t factor keeps the offset from wrapping at 32 bits, which 6 * i would do from i =
    // 715827883.
    for (; i + 4 <= numPoints; i += 4)
        residualsFour(s, refPointsNormals + size_t{6} * i, sqDists + i, errors + i, jacobian + size_t{6} * i);
    // Takes the unshifted arrays and the index range: with 10 points, the loop covers 0 to 7 and
    // this call 8 and 9.
    nrk::icp::residualsScalar(s, refPointsNormals, i, numPoints, sqDists, errors, jacobian);
    return NORLAK_SUCCESS;
}
