// NEON averages, intensity statistics and histogram equalisation
// (cpu/norlakStats.h).
//
// Sums: bytes are added pairwise into 16-bit lanes for blocks of at most
// 128 vectors (at most 65280 a lane), their squares into 32-bit lanes, and
// each block is widened into 64-bit totals; 32-bit elements go straight
// into 64-bit lanes. The level map of the equalisation is applied by table
// look-ups over its four 64-byte quarters; its counting pass is the scalar
// kernel's.
//
// Cell histograms: sixteen values a load, clamped so that every value past
// the last kept bin lands in one spare bin, lane k counted into table k % 4;
// a cell clears and adds only the bins it keeps. The tables are added and
// the bins scaled four a vector, with the portable rounding (one
// conversion of an exact count, one product). A cell of 2^32 pixels or more
// would wrap the 32-bit lanes and goes through the portable kernel.
#include "cpu/norlakStats.h"
#include "tamsa/norlakV.h"

#include <utility>

namespace {

using namespace nrk::stats;

constexpr uint32_t kBlock = 128 * 16;

template <size_t L>
inline void countLane(uint32_t (*t)[256], uint8x16_t v)
{
    ++t[L % 4][vgetq_lane_u8(v, L)];
}
// One call a lane: clang 14 loses track of a pack inside the lane read (a
// macro around a statement expression) in a fold.
template <size_t... L>
inline void countLanes(uint32_t (*t)[256], uint8x16_t v, std::index_sequence<L...>)
{
    (countLane<L>(t, v), ...);
}

struct NeonKernels {
    static uint64_t sum(const uint8_t* p, uint32_t n)
    {
        uint64x2_t total = vdupq_n_u64(0);
        const uint32_t whole = n / 16 * 16;
        uint32_t k = 0;
        while (k < whole) {
            const uint32_t end = std::min(whole, k + kBlock);
            uint16x8_t acc = vdupq_n_u16(0);
            for (; k < end; k += 16) acc = vpadalq_u8(acc, vld1q_u8(p + k));
            total = vpadalq_u32(total, vpaddlq_u16(acc));
        }
        return vaddvq_u64(total) + ScalarKernels::sum(p + k, n - k);
    }

    static int64_t sum(const int32_t* p, uint32_t n)
    {
        int64x2_t acc0 = vdupq_n_s64(0), acc1 = vdupq_n_s64(0);
        uint32_t k = 0;
        for (; k + 8 <= n; k += 8) {
            acc0 = vpadalq_s32(acc0, vld1q_s32(p + k));
            acc1 = vpadalq_s32(acc1, vld1q_s32(p + k + 4));
        }
        for (; k + 4 <= n; k += 4) acc0 = vpadalq_s32(acc0, vld1q_s32(p + k));
        return vaddvq_s64(vaddq_s64(acc0, acc1)) + ScalarKernels::sum(p + k, n - k);
    }

    static void sumAndSquares(const uint8_t* p, uint32_t n, uint64_t& s, uint64_t& s2)
    {
        uint64x2_t ts = vdupq_n_u64(0), ts2 = vdupq_n_u64(0);
        const uint32_t whole = n / 16 * 16;
        uint32_t k = 0;
        while (k < whole) {
            const uint32_t end = std::min(whole, k + kBlock);
            uint16x8_t acc = vdupq_n_u16(0);
            uint32x4_t sq = vdupq_n_u32(0);
            for (; k < end; k += 16) {
                const uint8x16_t v = vld1q_u8(p + k);
                acc = vpadalq_u8(acc, v);
                sq = vpadalq_u16(sq, vmull_u8(vget_low_u8(v), vget_low_u8(v)));
                sq = vpadalq_u16(sq, vmull_high_u8(v, v));
            }
            ts = vpadalq_u32(ts, vpaddlq_u16(acc));
            ts2 = vpadalq_u32(ts2, sq);
        }
        s += vaddvq_u64(ts);
        s2 += vaddvq_u64(ts2);
        ScalarKernels::sumAndSquares(p + k, n - k, s, s2);
    }

    // Indices of 64 and more fall outside the first quarter's table; the
    // extending look-ups fill them from the others and keep what is found.
    static void lookUp(const uint8_t* src, uint8_t* dst, uint32_t n, const uint8_t lut[256])
    {
        const uint8x16x4_t q0 = vld1q_u8_x4(lut), q1 = vld1q_u8_x4(lut + 64), q2 = vld1q_u8_x4(lut + 128),
                           q3 = vld1q_u8_x4(lut + 192);
        const uint8x16_t quarter = vdupq_n_u8(64);
        uint32_t k = 0;
        for (; k + 16 <= n; k += 16) {
            uint8x16_t i = vld1q_u8(src + k);
            uint8x16_t r = vqtbl4q_u8(q0, i);
            i = vsubq_u8(i, quarter);
            r = vqtbx4q_u8(r, q1, i);
            i = vsubq_u8(i, quarter);
            r = vqtbx4q_u8(r, q2, i);
            i = vsubq_u8(i, quarter);
            vst1q_u8(dst + k, vqtbx4q_u8(r, q3, i));
        }
        ScalarKernels::lookUp(src + k, dst + k, n - k, lut);
    }

    static void cellHistogram(const uint8_t* src, uint32_t stride, uint32_t cw, uint32_t ch, uint32_t counted,
                              float scale, float* cell)
    {
        if (uint64_t{cw} * ch > UINT32_MAX) {
            ScalarKernels::cellHistogram(src, stride, cw, ch, counted, scale, cell);
            return;
        }
        // counted is 1 .. 256; with 256 every value is a bin of its own.
        const uint8_t top = static_cast<uint8_t>(std::min(counted, 255u));
        const uint32_t cleared = (std::min(counted + 1, 256u) + 3) / 4 * 4;
        alignas(16) uint32_t t[4][256];
        for (uint32_t k = 0; k < cleared; k += 4)
            for (auto& table : t) vst1q_u32(table + k, vdupq_n_u32(0));
        const uint8x16_t topV = vdupq_n_u8(top);
        for (uint32_t r = 0; r < ch; ++r) {
            const uint8_t* p = src + size_t{r} * stride;
            uint32_t k = 0;
            for (; k + 16 <= cw; k += 16) countLanes(t, vminq_u8(vld1q_u8(p + k), topV), std::make_index_sequence<16>{});
            for (; k < cw; ++k) ++t[k % 4][std::min(p[k], top)];
        }
        const float32x4_t scaleV = vdupq_n_f32(scale);
        uint32_t k = 0;
        for (; k + 4 <= counted; k += 4) {
            const uint32x4_t n = vaddq_u32(vaddq_u32(vld1q_u32(t[0] + k), vld1q_u32(t[1] + k)),
                                           vaddq_u32(vld1q_u32(t[2] + k), vld1q_u32(t[3] + k)));
            vst1q_f32(cell + k, vmulq_f32(vcvtq_f32_u32(n), scaleV));
        }
        for (; k < counted; ++k) cell[k] = static_cast<float>(t[0][k] + t[1][k] + t[2][k] + t[3][k]) * scale;
    }
};

} // namespace

NRK_STATS_MEMBERS(V, NeonKernels)
