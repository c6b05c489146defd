// Pose refinement and three-point pose, NEON members. The refinement runs
// the shared steps of norlakPose.h; the four-correspondence projection and
// the normal equations run here in vector lanes (27 lane accumulators: the
// 21 upper entries of A and the 6 of b).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakPose.h"
#include "cpu/norlakThreePoint.h"
#include "tamsa/norlakV.h"

#include <limits>

namespace {

using nrk::pose::fromPoint;
using nrk::pose::kEntries;
using nrk::pose::Out;
using nrk::pose::Scale;
using nrk::pose::toPoint;

// A bitwise AND turns a rejected lane into +0.0 even when it holds NaN or infinity; multiplying by
// zero would leave NaN there.
inline float32x4_t keepLanes(float32x4_t a, uint32x4_t keep)
{
    return vreinterpretq_f32_u32(vandq_u32(vreinterpretq_u32_f32(a), keep));
}

// projectFour fills the per-point arrays x, y, iz, ex, ey and v for four points; accumulateFour
// takes arrays of the same quantities and reduces them to the entries of A and b. Rejecting points
// is left entirely to the second step.
struct NeonLanes {
    static void projectFour(const nrkCorrespondences* corrs, const float* pose, uint32_t k, const Out& out)
    {
        // The correspondences are reached through pointers, so their coordinates are gathered into
        // arrays before loading. Exactly four entries from k on are read.
        float px[4], py[4], pz[4], ox[4], oy[4];
        for (uint32_t i = 0; i < 4; ++i) {
            const float* P = fromPoint(corrs, k + i);
            const float* o = toPoint(corrs, k + i);
            px[i] = P[0];
            py[i] = P[1];
            pz[i] = P[2];
            ox[i] = o[0];
            oy[i] = o[1];
        }
        const float32x4_t X = vld1q_f32(px), Y = vld1q_f32(py), Z = vld1q_f32(pz);
        // Row r of the 3x4 row-major pose applied to the points: the translation m[3] plus m[0] X
        // + m[1] Y + m[2] Z.
        auto row = [&](int r) {
            const float* m = pose + 4 * r;
            return vaddq_f32(vaddq_f32(vaddq_f32(vdupq_n_f32(m[3]), vmulq_f32(vdupq_n_f32(m[0]), X)),
                                       vmulq_f32(vdupq_n_f32(m[1]), Y)),
                             vmulq_f32(vdupq_n_f32(m[2]), Z));
        };
        const float32x4_t z = row(2);
        // 1/z by estimate and two Newton-Raphson steps, each multiplying r by 2 - z r: for z = 2
        // and r = 0.49 the first gives 0.4998, the second 0.49999992. A zero z ends as infinity,
        // which makes v infinite or NaN, so accumulateFour drops the point. The sign of z is not
        // tested.
        float32x4_t r = vrecpeq_f32(z);
        r = vmulq_f32(vrecpsq_f32(z, r), r);
        r = vmulq_f32(vrecpsq_f32(z, r), r);
        const float32x4_t x = vmulq_f32(row(0), r);
        const float32x4_t y = vmulq_f32(row(1), r);
        const float32x4_t ex = vsubq_f32(vld1q_f32(ox), x);
        const float32x4_t ey = vsubq_f32(vld1q_f32(oy), y);
        vst1q_f32(out.x, x);
        vst1q_f32(out.y, y);
        vst1q_f32(out.iz, r);
        vst1q_f32(out.ex, ex);
        vst1q_f32(out.ey, ey);
        vst1q_f32(out.v, vaddq_f32(vmulq_f32(ex, ex), vmulq_f32(ey, ey)));
    }

    static void accumulateFour(const float* x, const float* y, const float* iz, const float* ex, const float* ey,
                               const float* v, uint32_t n, Scale s, float* sums)
    {
        const float32x4_t zero = vdupq_n_f32(0.0f), one = vdupq_n_f32(1.0f);
        const float32x4_t inf = vdupq_n_f32(std::numeric_limits<float>::infinity());
        const float32x4_t sigma2 = vdupq_n_f32(s.sigma2), inv = vdupq_n_f32(s.inv);
        float32x4_t acc[kEntries];
        for (float32x4_t& a : acc) a = zero;
        // Only whole groups of four enter the sums: with n = 10, entries 8 and 9 contribute
        // nothing.
        for (uint32_t k = 0; k + 4 <= n; k += 4) {
            const float32x4_t V = vld1q_f32(v + k);
            // NaN fails both comparisons. The finite test matters when sigma2 is itself infinite,
            // since an infinite V would then pass the first one.
            const uint32x4_t keep = vandq_u32(vcleq_f32(V, sigma2), vcltq_f32(vabsq_f32(V), inf));
            // Clearing the weight alone would not do: 0 times a NaN coordinate is NaN and would
            // spoil the accumulator for good.
            const float32x4_t X = keepLanes(vld1q_f32(x + k), keep), Y = keepLanes(vld1q_f32(y + k), keep);
            const float32x4_t IZ = keepLanes(vld1q_f32(iz + k), keep);
            const float32x4_t EX = keepLanes(vld1q_f32(ex + k), keep), EY = keepLanes(vld1q_f32(ey + k), keep);
            const float32x4_t t = vsubq_f32(one, vmulq_f32(V, inv));
            // Weight (1 - V inv)^2, so V inv = 0.25 gives 0.5625. A zero V takes 1 directly,
            // because 0 times an infinite inv would be NaN.
            const float32x4_t w = keepLanes(vbslq_f32(vceqq_f32(V, zero), one, vmulq_f32(t, t)), keep);
            const float32x4_t xy = vmulq_f32(X, Y);
            // Derivatives of the projected x, and below of y, by a small rotation about the three
            // axes (entries 0 to 2) and a translation (3 to 5).
            const float32x4_t jx[6] = {vnegq_f32(xy), vaddq_f32(one, vmulq_f32(X, X)), vnegq_f32(Y), IZ, zero,
                                       vnegq_f32(vmulq_f32(X, IZ))};
            const float32x4_t jy[6] = {vnegq_f32(vaddq_f32(one, vmulq_f32(Y, Y))), xy, X, zero, IZ,
                                       vnegq_f32(vmulq_f32(Y, IZ))};
            float32x4_t wx[6], wy[6];
            for (int i = 0; i < 6; ++i) {
                wx[i] = vmulq_f32(w, jx[i]);
                wy[i] = vmulq_f32(w, jy[i]);
            }
            int e = 0;
            for (int i = 0; i < 6; ++i) {
                for (int j = i; j < 6; ++j, ++e) {
                    float32x4_t term;
                    // jy[3] and jx[4] are zero, so products with them are left out. Entry (3,4)
                    // has no term at all, but continue still advances e: its slot 16 stays zero
                    // and (3,5) lands in 17.
                    if (i == 3 && j == 4)
                        continue;
                    else if (i == 4 || j == 4)
                        term = vmulq_f32(wy[i], jy[j]);
                    else if (i == 3 || j == 3)
                        term = vmulq_f32(wx[i], jx[j]);
                    else
                        term = vaddq_f32(vmulq_f32(wx[i], jx[j]), vmulq_f32(wy[i], jy[j]));
                    acc[e] = vaddq_f32(acc[e], term);
                }
            }
            // Right-hand side: weighted derivatives times the residuals, with the same zero halves
            // skipped.
            for (int i = 0; i < 6; ++i) {
                float32x4_t term;
                if (i == 3)
                    term = vmulq_f32(wx[3], EX);
                else if (i == 4)
                    term = vmulq_f32(wy[4], EY);
                else
                    term = vaddq_f32(vmulq_f32(wx[i], EX), vmulq_f32(wy[i], EY));
                acc[nrk::pose::kB + i] = vaddq_f32(acc[nrk::pose::kB + i], term);
            }
        }
        // Lanes are added in a fixed order, since float addition depends on it. The result
        // overwrites sums, so adding up several batches is up to the caller.
        for (int e = 0; e < kEntries; ++e)
            sums[e] = ((vgetq_lane_f32(acc[e], 0) + vgetq_lane_f32(acc[e], 1)) + vgetq_lane_f32(acc[e], 2)) +
                      vgetq_lane_f32(acc[e], 3);
    }
};

// Four poses, one a lane: the per-lane expressions of poseFromDepth.
struct NeonFour {
    static void poseFour(const nrk::p3p::Setup& s, float sqrtB2, const float* us, const float* vs, float (*poses)[12])
    {
        const float32x4_t u = vld1q_f32(us), v = vld1q_f32(vs);
        // den is v^2 - cosBeta2 v + 1; cosBeta2 is used as the whole coefficient of v, with no
        // factor 2 applied here. X = sqrtB2 / sqrt(den) is the first point's distance, and u and v
        // are the other two distances relative to it.
        const float32x4_t den = vaddq_f32(vmulq_f32(vsubq_f32(v, vdupq_n_f32(s.cosBeta2)), v), vdupq_n_f32(1.0f));
        const float32x4_t r0 = vrsqrteq_f32(den);
        const float32x4_t r = vmulq_f32(r0, vrsqrtsq_f32(vmulq_f32(den, r0), r0));
        const float32x4_t X = vmulq_f32(vdupq_n_f32(sqrtB2), r);
        const float32x4_t Y = vmulq_f32(u, X), Z = vmulq_f32(v, X);
        float32x4_t C0[3], D1[3], D2[3], m1[3], m2[3], m3[3];
        // D1 = a1 m1 + b1 m2 and D2 = a2 m1 + b2 m2 are solved for m1 and m2 by Cramer's rule. det
        // depends on the setup alone, so the lanes share it, and it must not be zero.
        const float32x4_t det = vdupq_n_f32(s.a1 * s.b2 - s.a2 * s.b1);
        const float32x4_t a1 = vdupq_n_f32(s.a1), b1 = vdupq_n_f32(s.b1), a2 = vdupq_n_f32(s.a2),
                          b2 = vdupq_n_f32(s.b2);
        for (int i = 0; i < 3; ++i) {
            C0[i] = vmulq_n_f32(X, s.f[0][i]);
            D1[i] = vsubq_f32(vmulq_n_f32(Y, s.f[1][i]), C0[i]);
            D2[i] = vsubq_f32(vmulq_n_f32(Z, s.f[2][i]), C0[i]);
            m1[i] = vdivq_f32(vsubq_f32(vmulq_f32(D1[i], b2), vmulq_f32(D2[i], b1)), det);
            m2[i] = vdivq_f32(vsubq_f32(vmulq_f32(a1, D2[i]), vmulq_f32(a2, D1[i])), det);
        }
        m3[0] = vsubq_f32(vmulq_f32(m1[1], m2[2]), vmulq_f32(m1[2], m2[1]));
        m3[1] = vsubq_f32(vmulq_f32(m1[2], m2[0]), vmulq_f32(m1[0], m2[2]));
        m3[2] = vsubq_f32(vmulq_f32(m1[0], m2[1]), vmulq_f32(m1[1], m2[0]));
        float out[12][4];
        for (int i = 0; i < 3; ++i) {
            float32x4_t R[3];
            for (int j = 0; j < 3; ++j) {
                // R is the sum of the products of m1, m2, m3 with the rows of s.e, which carries
                // those rows onto the m vectors when they are orthonormal.
                R[j] = vaddq_f32(vaddq_f32(vmulq_n_f32(m1[i], s.e[0][j]), vmulq_n_f32(m2[i], s.e[1][j])),
                                 vmulq_n_f32(m3[i], s.e[2][j]));
                vst1q_f32(out[4 * i + j], R[j]);
            }
            // The translation C0 - R P0 makes the pose map P0 exactly onto C0, up to rounding.
            const float32x4_t RP = vaddq_f32(vaddq_f32(vmulq_n_f32(R[0], s.P0[0]), vmulq_n_f32(R[1], s.P0[1])),
                                             vmulq_n_f32(R[2], s.P0[2]));
            vst1q_f32(out[4 * i + 3], vsubq_f32(C0[i], RP));
        }
        // Transposes from one vector per entry to one pose per row. All four rows are written,
        // even where a lane holds NaN.
        for (int l = 0; l < 4; ++l)
            for (int e = 0; e < 12; ++e) poses[l][e] = out[e][l];
    }
};

} // namespace

// The shared solver does the work and calls back into NeonFour for turning depth ratios into
// poses.
void nrkGeom3PointPoseEstimatef32V(const nrkCorrespondences* corrs, float32_t* pose, int32_t* numPoses)
{
    nrk::p3p::estimate<NeonFour>(corrs, pose, numPoses);
}

NRK_POSE_MEMBERS(V, NeonLanes);
