// Four listed pairs in NEON lanes, and the inlier lists of the NEON tests.
#pragma once

#include "cpu/norlakAffine.h"
#include "tamsa/norlakV.h"

namespace nrk::fitv {

struct Lanes {
    float32x4_t x, y, u, v;
};

// Pairs k .. k+3 of the list, lane q holding pair k+q; the points are read
// through the index list (index times stride in size_t), each (x, y) as one
// two-lane load, and split into x and y lanes by de-interleaving.
inline Lanes gather(const nrkCorrespondences* c, uint32_t k)
{
    const uint16_t* idx = c->indices + k;
    const size_t fs = c->fromStride, ts = c->toStride;
    auto two = [](const float* base, size_t i0, size_t i1) {
        return vcombine_f32(vld1_f32(base + i0), vld1_f32(base + i1));
    };
    const float32x4_t f01 = two(c->from, idx[0] * fs, idx[1] * fs), f23 = two(c->from, idx[2] * fs, idx[3] * fs);
    const float32x4_t t01 = two(c->to, idx[0] * ts, idx[1] * ts), t23 = two(c->to, idx[2] * ts, idx[3] * ts);
    return {vuzp1q_f32(f01, f23), vuzp2q_f32(f01, f23), vuzp1q_f32(t01, t23), vuzp2q_f32(t01, t23)};
}

// (l0 + l1) + (l2 + l3)
inline float pairwiseSum(float32x4_t a)
{
    const float32x2_t p = vpadd_f32(vget_low_f32(a), vget_high_f32(a));
    return vget_lane_f32(p, 0) + vget_lane_f32(p, 1);
}

// Appends the pair indices (and errors) of the lanes a mask selects, in lane
// order. Four inliers are stored as one group: the list grows by four, so
// the store stays inside what the caller's list receives anyway.
struct Inliers {
    uint16_t* list;
    float* errs;
    uint32_t count = 0;
    bool allIn = true;

    void add(uint32x4_t in, const uint16_t* idx, float32x4_t err = vdupq_n_f32(0.0f))
    {
        if (vminvq_u32(in) != 0) {
            vst1_u16(list + count, vld1_u16(idx));
            if (errs) vst1q_f32(errs + count, err);
            count += 4;
            return;
        }
        allIn = false;
        uint32_t m[4];
        float e[4];
        vst1q_u32(m, in);
        vst1q_f32(e, err);
        for (int q = 0; q < 4; ++q) {
            if (!m[q]) continue;
            list[count] = idx[q];
            if (errs) errs[count] = e[q];
            ++count;
        }
    }
};

} // namespace nrk::fitv
