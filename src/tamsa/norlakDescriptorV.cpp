// NEON descriptor utilities: the split statistics of float descriptors with
// 9 vector accumulators per sum (each lane sums its element in k order, as
// the scalar code does), and the 8-score ordering by ranks counted with
// vector compares of the total-order keys.
#include "cpu/norlakDescriptorSearch.h"
#include "cpu/norlakKDTree.h"

#include "common/norlakRemoteApi.h"
#include "tamsa/norlakV.h"

using namespace nrk::descriptor;

// Computes per-element means and squared-deviation sums of 36-float descriptors picked through an
// index list, and sorts eight scores in descending order. The statistics take two passes over the
// same sampled rows, since the deviations need the finished means. The sort turns each float into
// an unsigned key whose integer order is the wanted order, then places each score by counting the
// keys that go before it.
int32_t nrkDescriptorSampledMeanAndVar36f32V(const float32_t* src, int32_t first, int32_t last, int32_t* vind,
                                             float32_t* means, float32_t* vars, float32_t* temp)
{
    // Both ends are inclusive, so first == last is a valid one-row range.
    if (first < 0 || first > last) return -1;
    const int32_t count = nrk::kdtree::sampledLast(first, last) - first + 1;
    auto row = [&](int32_t k) { return src + static_cast<ptrdiff_t>(vind[first + k]) * 36; };
    float32x4_t sum[9];
    for (int v = 0; v < 9; ++v) sum[v] = vdupq_n_f32(0.0f);
    for (int32_t k = 0; k < count; ++k) {
        const float* r = row(k);
        for (int v = 0; v < 9; ++v) {
            const float32x4_t x = vld1q_f32(r + 4 * v);
            sum[v] = vaddq_f32(sum[v], x);
            // When given, temp needs room for count * 36 floats; the second pass then reads rows
            // contiguously instead of through vind.
            if (temp) vst1q_f32(temp + static_cast<size_t>(k) * 36 + 4 * v, x);
        }
    }
    const float inv = 1.0f / static_cast<float>(count);
    float32x4_t mean[9], var[9];
    for (int v = 0; v < 9; ++v) {
        mean[v] = vmulq_n_f32(sum[v], inv);
        var[v] = vdupq_n_f32(0.0f);
        vst1q_f32(means + 4 * v, mean[v]);
    }
    for (int32_t k = 0; k < count; ++k) {
        const float* r = temp ? temp + static_cast<size_t>(k) * 36 : row(k);
        for (int v = 0; v < 9; ++v) {
            const float32x4_t d = vsubq_f32(vld1q_f32(r + 4 * v), mean[v]);
            var[v] = vaddq_f32(var[v], vmulq_f32(d, d));
        }
    }
    // These are plain sums of squared deviations, not divided by count.
    for (int v = 0; v < 9; ++v) vst1q_f32(vars + 4 * v, var[v]);
    return 0;
}

namespace {

// scoreKey of 4 lanes.
inline uint32x4_t keys4(const float* p)
{
    const uint32x4_t u = vreinterpretq_u32_f32(vld1q_f32(p));
    const uint32x4_t nan = vcgtq_u32(vandq_u32(u, vdupq_n_u32(0x7FFFFFFFu)), vdupq_n_u32(0x7F800000u));
    const uint32x4_t neg = vreinterpretq_u32_s32(vshrq_n_s32(vreinterpretq_s32_u32(u), 31));
    // Inverting negatives reverses their magnitude order and setting the top bit puts positives
    // above them: -1.0f (0xBF800000) becomes 0x407FFFFF, 1.0f (0x3F800000) becomes 0xBF800000.
    const uint32x4_t key = vbslq_u32(neg, vmvnq_u32(u), vorrq_u32(u, vdupq_n_u32(0x80000000u)));
    // NaN gets key 0, below even negative infinity (0x007FFFFF), so it sorts last.
    return vbicq_u32(key, nan);
}

} // namespace

void nrkSort8Scoresf32V(float32_t* inScores, float32_t* outScores)
{
    const uint32x4_t k0 = keys4(inScores), k1 = keys4(inScores + 4);
    uint32_t key[8];
    vst1q_u32(key, k0);
    vst1q_u32(key + 4, k1);
    const uint32_t lanes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const uint32x4_t i0 = vld1q_u32(lanes), i1 = vld1q_u32(lanes + 4);
    float tmp[8];
    for (int i = 0; i < 8; ++i) {
        const uint32x4_t ki = vdupq_n_u32(key[i]), ii = vdupq_n_u32(static_cast<uint32_t>(i));
        // Before i: a larger key, or an equal key at a lower index.
        const uint32x4_t b0 = vorrq_u32(vcgtq_u32(k0, ki), vandq_u32(vceqq_u32(k0, ki), vcltq_u32(i0, ii)));
        const uint32x4_t b1 = vorrq_u32(vcgtq_u32(k1, ki), vandq_u32(vceqq_u32(k1, ki), vcltq_u32(i1, ii)));
        // Each all-ones mask shifts down to 1, so the sum counts predecessors. For 2, 5, 5, 1, 0,
        // 0, 0, 0 the ranks are 2, 0, 1, 3, 4, 5, 6, 7.
        const uint32_t rank = vaddvq_u32(vaddq_u32(vshrq_n_u32(b0, 31), vshrq_n_u32(b1, 31)));
        // The index tie-break makes the ranks distinct, so every slot is filled once.
        tmp[rank] = inScores[i];
    }
    // Copying at the end lets outScores be the same array as inScores.
    for (int i = 0; i < 8; ++i) outScores[i] = tmp[i];
}
