// Matrix products and block dot products in NEON registers. Every output
// of a product is the dot product of a row of src1 and a row of the
// transposed src2; four output columns share each load of the src1 row. The
// float lanes are the four lane sums of the fixed order (norlakMatrixSums.h),
// added across pairwise; int8 products are exact in 16 bits and widened
// pairwise into 32-bit lanes.
#include "cpu/norlakMatrixSums.h"
#include "tamsa/norlakV.h"

namespace {

using namespace nrk::matrix;

// Pairwise sums of the exact 16-bit products, added modulo 2^32.
inline uint32x4_t addProducts(uint32x4_t acc, int16x8_t products)
{
    return vaddq_u32(acc, vreinterpretq_u32_s32(vpaddlq_s16(products)));
}

// Sum of a[k] x t[k] over k < n, modulo 2^32: 16 values a step, then 8,
// then one by one.
inline uint32x4_t byteLanes(uint32x4_t acc, int8x16_t a, int8x16_t t)
{
    acc = addProducts(acc, vmull_s8(vget_low_s8(a), vget_low_s8(t)));
    return addProducts(acc, vmull_high_s8(a, t));
}

struct RowsV {
    static void floatRow(const float* a, const float* t, size_t tPitch, uint32_t n, uint32_t w2, float* out)
    {
        const uint32_t q4 = n / 4 * 4;
        uint32_t j = 0;
        for (; j + 4 <= w2; j += 4) {
            const float* t0 = t + j * tPitch;
            const float* t1 = t0 + tPitch;
            const float* t2 = t1 + tPitch;
            const float* t3 = t2 + tPitch;
            float32x4_t l0 = vdupq_n_f32(0.0f), l1 = l0, l2 = l0, l3 = l0;
            for (uint32_t k = 0; k < q4; k += 4) {
                const float32x4_t va = vld1q_f32(a + k);
                l0 = vaddq_f32(l0, vmulq_f32(va, vld1q_f32(t0 + k)));
                l1 = vaddq_f32(l1, vmulq_f32(va, vld1q_f32(t1 + k)));
                l2 = vaddq_f32(l2, vmulq_f32(va, vld1q_f32(t2 + k)));
                l3 = vaddq_f32(l3, vmulq_f32(va, vld1q_f32(t3 + k)));
            }
            // Pairwise across: (L0 + L1) + (L2 + L3).
            out[j] = groupTail(vaddvq_f32(l0), a, t0, n);
            out[j + 1] = groupTail(vaddvq_f32(l1), a, t1, n);
            out[j + 2] = groupTail(vaddvq_f32(l2), a, t2, n);
            out[j + 3] = groupTail(vaddvq_f32(l3), a, t3, n);
        }
        for (; j < w2; ++j) out[j] = sequentialSum(a, t + j * tPitch, n);
    }

    static void byteRow(const int8_t* a, const int8_t* t, size_t tPitch, uint32_t n, uint32_t w2, int32_t* out)
    {
        const uint32_t q16 = n / 16 * 16, q8 = n / 8 * 8;
        uint32_t j = 0;
        for (; j + 4 <= w2; j += 4) {
            const int8_t* tj[4] = {t + j * tPitch, t + (j + 1) * tPitch, t + (j + 2) * tPitch, t + (j + 3) * tPitch};
            uint32x4_t acc[4] = {vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0)};
            for (uint32_t k = 0; k < q16; k += 16) {
                const int8x16_t va = vld1q_s8(a + k);
                for (int c = 0; c < 4; ++c) acc[c] = byteLanes(acc[c], va, vld1q_s8(tj[c] + k));
            }
            if (q8 > q16) {
                const int8x8_t va = vld1_s8(a + q16);
                for (int c = 0; c < 4; ++c) acc[c] = addProducts(acc[c], vmull_s8(va, vld1_s8(tj[c] + q16)));
            }
            for (int c = 0; c < 4; ++c)
                out[j + c] = static_cast<int32_t>(vaddvq_u32(acc[c]) + dotBytesFrom(a, tj[c], q8, n));
        }
        for (; j < w2; ++j) {
            const int8_t* tj = t + j * tPitch;
            uint32x4_t acc = vdupq_n_u32(0);
            for (uint32_t k = 0; k < q16; k += 16) acc = byteLanes(acc, vld1q_s8(a + k), vld1q_s8(tj + k));
            if (q8 > q16) acc = addProducts(acc, vmull_s8(vld1_s8(a + q16), vld1_s8(tj + q16)));
            out[j] = static_cast<int32_t>(vaddvq_u32(acc) + dotBytesFrom(a, tj, q8, n));
        }
    }

    // 32 columns a step, then 16, then 8, into four 32-bit lanes (a 16-bit
    // product is at most 65025); the rest one by one.
    static uint32_t byteBlockRow(const uint8_t* a, const uint8_t* b, uint32_t n)
    {
        uint32x4_t acc = vdupq_n_u32(0);
        uint32_t k = 0;
        auto add16 = [&](uint32_t at) {
            const uint8x16_t va = vld1q_u8(a + at), vb = vld1q_u8(b + at);
            acc = vpadalq_u16(acc, vmull_u8(vget_low_u8(va), vget_low_u8(vb)));
            acc = vpadalq_u16(acc, vmull_high_u8(va, vb));
        };
        for (; k + 32 <= n; k += 32) {
            add16(k);
            add16(k + 16);
        }
        for (; k + 16 <= n; k += 16) add16(k);
        for (; k + 8 <= n; k += 8) acc = vpadalq_u16(acc, vmull_u8(vld1_u8(a + k), vld1_u8(b + k)));
        return vaddvq_u32(acc) + dotBytesFrom(a, b, k, n);
    }

    struct FloatBlock {
        float32x4_t lanes = vdupq_n_f32(0.0f);
        BlockLanesC rest;

        void addRow(const float* a, const float* b, uint32_t n)
        {
            const uint32_t q4 = n / 4 * 4;
            for (uint32_t k = 0; k < q4; k += 4) lanes = vaddq_f32(lanes, vmulq_f32(vld1q_f32(a + k), vld1q_f32(b + k)));
            rest.addTail(a, b, q4, n);
        }
        float result() const
        {
            return BlockLanesC::finish(vgetq_lane_f32(lanes, 0), vgetq_lane_f32(lanes, 1), vgetq_lane_f32(lanes, 2),
                                       vgetq_lane_f32(lanes, 3), rest.tail);
        }
    };
};

} // namespace

NRK_MATRIX_MEMBERS(V, RowsV)
