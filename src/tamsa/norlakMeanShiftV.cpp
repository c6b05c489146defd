// NEON moments-in-tile kernels (cpu/norlakMoments.h gives the arithmetic).
// Row sums are formed four columns a vector: integer tiles in unsigned
// 32-bit lanes (multiply-accumulate wraps exactly like the portable sums, so
// the lane order does not matter), float tiles in four lane sums joined
// pairwise, the portable kernel's order. Columns 0 to 31, a whole tile of the
// usual 32-wide size, take their powers x, x^2, x^3 from the tables; wider
// tiles form them by multiplication. The columns after the last whole
// vector go through the shared scalar loop.
#include "common/norlakHelper.h"
#include "cpu/norlakMoments.h"
#include "tamsa/norlakV.h"

using namespace nrk::moments;

namespace {

#define NRK_POW(e, x) (e == 1 ? (x) : e == 2 ? (x) * (x) : (x) * (x) * (x))
#define NRK_POWERS8(e, b) NRK_POW(e, b), NRK_POW(e, b + 1), NRK_POW(e, b + 2), NRK_POW(e, b + 3), \
    NRK_POW(e, b + 4), NRK_POW(e, b + 5), NRK_POW(e, b + 6), NRK_POW(e, b + 7)
#define NRK_POWERS32(e) NRK_POWERS8(e, 0), NRK_POWERS8(e, 8), NRK_POWERS8(e, 16), NRK_POWERS8(e, 24)
alignas(16) const int32_t idx_LUTs32[32] = {NRK_POWERS32(1)};
alignas(16) const int32_t idxSq_LUTs32[32] = {NRK_POWERS32(2)};
alignas(16) const int32_t idxCu_LUTs32[32] = {NRK_POWERS32(3)};
alignas(16) const float idx_LUTf32[32] = {NRK_POWERS32(1)};
alignas(16) const float idxSq_LUTf32[32] = {NRK_POWERS32(2)};
alignas(16) const float idxCu_LUTf32[32] = {NRK_POWERS32(3)};
#undef NRK_POWERS32
#undef NRK_POWERS8
#undef NRK_POW

constexpr uint32_t kTable = 32;

struct IntPowers {
    uint32x4_t x, x2, x3;
};

// Powers of columns x0 .. x0 + 3, wrapping like the scalar loop.
inline IntPowers intPowers(uint32_t x0)
{
    if (x0 + 4 <= kTable)
        return {vreinterpretq_u32_s32(vld1q_s32(idx_LUTs32 + x0)), vreinterpretq_u32_s32(vld1q_s32(idxSq_LUTs32 + x0)),
                vreinterpretq_u32_s32(vld1q_s32(idxCu_LUTs32 + x0))};
    const uint32_t base[4] = {x0, x0 + 1, x0 + 2, x0 + 3};
    const uint32x4_t x = vld1q_u32(base), x2 = vmulq_u32(x, x);
    return {x, x2, vmulq_u32(x2, x)};
}

struct IntLanes {
    uint32x4_t s0 = vdupq_n_u32(0), s1 = s0, s2 = s0, s3 = s0;

    void add(uint32_t x0, uint32x4_t v)
    {
        const IntPowers p = intPowers(x0);
        s0 = vaddq_u32(s0, v);
        s1 = vmlaq_u32(s1, p.x, v);
        s2 = vmlaq_u32(s2, p.x2, v);
        s3 = vmlaq_u32(s3, p.x3, v);
    }
    IntRowSums sums() const { return {vaddvq_u32(s0), vaddvq_u32(s1), vaddvq_u32(s2), vaddvq_u32(s3)}; }
};

void rowSumsU8(const uint8_t* row, uint32_t width, IntRowSums& s)
{
    IntLanes l;
    uint32_t x = 0;
    for (; width - x >= 16; x += 16) {
        const uint8x16_t b = vld1q_u8(row + x);
        const uint16x8_t lo = vmovl_u8(vget_low_u8(b)), hi = vmovl_u8(vget_high_u8(b));
        l.add(x, vmovl_u16(vget_low_u16(lo)));
        l.add(x + 4, vmovl_u16(vget_high_u16(lo)));
        l.add(x + 8, vmovl_u16(vget_low_u16(hi)));
        l.add(x + 12, vmovl_u16(vget_high_u16(hi)));
    }
    s = l.sums();
    addColumns(row, x, width, s);
}

void rowSumsS32(const int32_t* row, uint32_t width, IntRowSums& s)
{
    IntLanes l;
    uint32_t x = 0;
    for (; width - x >= 4; x += 4) l.add(x, vreinterpretq_u32_s32(vld1q_s32(row + x)));
    s = l.sums();
    addColumns(row, x, width, s);
}

void rowSumsF32(const float* row, uint32_t width, FloatRowSums& s)
{
    float32x4_t s0 = vdupq_n_f32(0), s1 = s0, s2 = s0, s3 = s0;
    uint32_t x = 0;
    for (; width - x >= 4; x += 4) {
        float32x4_t xf, x2, x3;
        if (x + 4 <= kTable) {
            xf = vld1q_f32(idx_LUTf32 + x);
            x2 = vld1q_f32(idxSq_LUTf32 + x);
            x3 = vld1q_f32(idxCu_LUTf32 + x);
        } else {
            const uint32_t base[4] = {x, x + 1, x + 2, x + 3};
            xf = vcvtq_f32_u32(vld1q_u32(base));
            x2 = vmulq_f32(xf, xf);
            x3 = vmulq_f32(x2, xf);
        }
        const float32x4_t v = vld1q_f32(row + x);
        s0 = vaddq_f32(s0, v);
        s1 = vaddq_f32(s1, vmulq_f32(xf, v));
        s2 = vaddq_f32(s2, vmulq_f32(x2, v));
        s3 = vaddq_f32(s3, vmulq_f32(x3, v));
    }
    s = {vaddvq_f32(s0), vaddvq_f32(s1), vaddvq_f32(s2), vaddvq_f32(s3)};
    addColumns(row, x, width, s);
}

} // namespace

void nrkMomentsInTileu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         float32_t* tileMom)
{
    momentsInTile<uint8_t, IntRowSums, false>(src, srcWidth, srcHeight, srcStride, tileMom,
                                              [&](const uint8_t* row, IntRowSums& s) { rowSumsU8(row, srcWidth, s); });
}

void nrkMomentsInTiles32V(const int32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t* tileMom)
{
    momentsInTile<int32_t, IntRowSums, true>(src, srcWidth, srcHeight, srcStride, tileMom,
                                             [&](const int32_t* row, IntRowSums& s) { rowSumsS32(row, srcWidth, s); });
}

void nrkMomentsInTilef32V(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          float32_t* tileMom)
{
    momentsInTile<float, FloatRowSums, true>(src, srcWidth, srcHeight, srcStride, tileMom,
                                             [&](const float* row, FloatRowSums& s) { rowSumsF32(row, srcWidth, s); });
}
