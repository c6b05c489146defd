// NEON polyphase up-scalers, planar and interleaved, over the walk of
// cpu/norlakScaleUpPoly.h. The vertical kernel filters 16 bytes a step; the
// horizontal kernel produces 16 destination bytes a step (16 pixels, or 8
// two-channel pixels). The columns' positions are the same on every row,
// so a plan made once per image holds, for each step, the element n0 of its
// first pixel, every byte's offset from it (at most 15 elements plus the
// three further taps, as an enlargement moves at most one element a pixel)
// and every byte's four taps; a row step then gathers the taps' pixels from
// a 32-byte window of the extended line and multiplies. Rows too wide for a
// plan of 1 MiB set each step up just before using it. Sums are 32-bit and
// narrowed by a saturating rounding shift of 9, which is ((s >> 8) + 1) >> 1
// clamped; the scalar bodies finish each row, so both members give the
// same bytes.
#include "cpu/norlakScaleUpPoly.h"
#include "tamsa/norlakScaleLanesV.h"

using namespace nrk::poly;
using nrk::scale::load64;
using nrk::scale::lookup64;

namespace {

// The filter table by tap: tap j of rows 0..31 as 64 little-endian bytes,
// the table of a four-register lookup by 2k, 2k + 1.
struct TapsByTap {
    int16_t w[4][32];
};
constexpr TapsByTap tapsByTap()
{
    TapsByTap t{};
    for (int k = 0; k < 32; ++k)
        for (int j = 0; j < 4; ++j) t.w[j][k] = polyphase_filters[k][j];
    return t;
}
alignas(16) constexpr TapsByTap kTapsByTap = tapsByTap();

// Bytes of a 32-byte window at offsets below 32 (TBL with two registers);
// see lookup64 for the emulation off aarch64.
inline uint8x16_t lookup32(const uint8x16x2_t& window, uint8x16_t offsets)
{
#if defined(__aarch64__)
    return vqtbl2q_u8(window, offsets);
#else
    uint8_t bytes[32], at[16], out[16];
    vst1q_u8(bytes, window.val[0]);
    vst1q_u8(bytes + 16, window.val[1]);
    vst1q_u8(at, offsets);
    for (int k = 0; k < 16; ++k) out[k] = bytes[at[k] & 31];
    return vld1q_u8(out);
#endif
}

inline int16x8_t widen(uint8x8_t v) { return vreinterpretq_s16_u16(vmovl_u8(v)); }

// Four sums of 4 lanes to 16 bytes: ((s >> 8) + 1) >> 1 saturated.
inline uint8x16_t narrowSums(int32x4_t s0, int32x4_t s1, int32x4_t s2, int32x4_t s3)
{
    const uint16x8_t lo = vcombine_u16(vqrshrun_n_s32(s0, 9), vqrshrun_n_s32(s1, 9));
    const uint16x8_t hi = vcombine_u16(vqrshrun_n_s32(s2, 9), vqrshrun_n_s32(s3, 9));
    return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi));
}

// One step of the horizontal kernel: 16 destination bytes (16 pixels, or 8
// two-channel pixels). offsets: each byte's offset from element n0 of the
// extended line (in bytes: 2 * element + channel for two channels), at
// most 15 elements plus the three further taps; taps: the four taps of
// each byte's filter row.
struct Group {
    uint8_t offsets[16];
    int16_t taps[4][16];
    uint32_t n0;
    uint32_t unused[3];
    static constexpr size_t pixels(uint32_t channels) { return 16 / channels; }
};

// The Q17 positions of the pixels of successive groups, from the first.
template <uint32_t C>
class Positions {
  public:
    explicit Positions(const polyphase_t& phase) : advance_(vdupq_n_u32(static_cast<uint32_t>(P) * phase.step))
    {
        const uint32_t first[4] = {0, phase.step, 2 * phase.step, 3 * phase.step};
        const uint32x4_t lane = vld1q_u32(first);
        for (size_t q = 0; q < Q; ++q)
            pos_[q] = vaddq_u32(vdupq_n_u32(phase.init + static_cast<uint32_t>(4 * q) * phase.step), lane);
        for (int j = 0; j < 4; ++j) taps_[j] = load64(reinterpret_cast<const uint8_t*>(kTapsByTap.w[j]));
    }

    // The next group's element offsets and taps.
    void next(Group* g)
    {
        // Positions stay below 2^31: unsigned shifts are the arithmetic ones.
        const uint32x4_t one = vdupq_n_u32(1), rowMask = vdupq_n_u32(31);
        const uint32_t n0 = ((vgetq_lane_u32(pos_[0], 0) >> 11) + 1) >> 6;
        const uint32x4_t base = vdupq_n_u32(n0);
        uint32x4_t off[Q], row[Q];
        for (size_t q = 0; q < Q; ++q) {
            const uint32x4_t h = vshrq_n_u32(pos_[q], 11);
            off[q] = vsubq_u32(vshrq_n_u32(vaddq_u32(h, one), 6), base);
            row[q] = vandq_u32(vaddq_u32(vshrq_n_u32(pos_[q], 12), vandq_u32(h, one)), rowMask);
            pos_[q] = vaddq_u32(pos_[q], advance_);
        }
        uint8x16_t offsets, rows;
        if constexpr (C == 1) {
            offsets = vcombine_u8(vmovn_u16(vcombine_u16(vmovn_u32(off[0]), vmovn_u32(off[1]))),
                                  vmovn_u16(vcombine_u16(vmovn_u32(off[2]), vmovn_u32(off[3]))));
            rows = vcombine_u8(vmovn_u16(vcombine_u16(vmovn_u32(row[0]), vmovn_u32(row[1]))),
                               vmovn_u16(vcombine_u16(vmovn_u32(row[2]), vmovn_u32(row[3]))));
        } else {
            // Byte 2i + c of the step is channel c of pixel i.
            const uint8x8_t o = vshl_n_u8(vmovn_u16(vcombine_u16(vmovn_u32(off[0]), vmovn_u32(off[1]))), 1);
            const uint8x8_t r = vmovn_u16(vcombine_u16(vmovn_u32(row[0]), vmovn_u32(row[1])));
            const uint8x8x2_t oz = vzip_u8(o, vadd_u8(o, vdup_n_u8(1)));
            const uint8x8x2_t rz = vzip_u8(r, r);
            offsets = vcombine_u8(oz.val[0], oz.val[1]);
            rows = vcombine_u8(rz.val[0], rz.val[1]);
        }
        // Tap lookups by 16-bit lane: bytes 2k, 2k + 1 of each tap table.
        const uint8x16_t r2 = vshlq_n_u8(rows, 1);
        const uint8x16_t r2hi = vaddq_u8(r2, vdupq_n_u8(1));
        const uint8x16_t tapAtLo = vzip1q_u8(r2, r2hi), tapAtHi = vzip2q_u8(r2, r2hi);
        vst1q_u8(g->offsets, offsets);
        for (int j = 0; j < 4; ++j) {
            vst1q_u8(reinterpret_cast<uint8_t*>(g->taps[j]), lookup64(taps_[j], tapAtLo));
            vst1q_u8(reinterpret_cast<uint8_t*>(g->taps[j] + 8), lookup64(taps_[j], tapAtHi));
        }
        g->n0 = n0;
    }

  private:
    static constexpr size_t P = Group::pixels(C), Q = P / 4;
    uint32x4_t pos_[Q];
    const uint32x4_t advance_;
    uint8x16x4_t taps_[4];
};

// 16 destination bytes of one group from the extended line: the taps'
// bytes gathered from the 32-byte window at element n0.
template <uint32_t C>
inline void filterGroup(const Group& g, const uint8_t* line, uint8_t* out)
{
    uint8x16x2_t window;
    window.val[0] = vld1q_u8(line + size_t{g.n0} * C);
    window.val[1] = vld1q_u8(line + size_t{g.n0} * C + 16);
    const uint8x16_t offsets = vld1q_u8(g.offsets);
    // Tap j's pixels (widened) and taps, low and high eight bytes.
    const auto tap = [&](int j, int16x8_t* p, int16x8_t* w) {
        const uint8x16_t bytes = lookup32(window, vaddq_u8(offsets, vdupq_n_u8(static_cast<uint8_t>(j * C))));
        p[0] = widen(vget_low_u8(bytes));
        p[1] = widen(vget_high_u8(bytes));
        w[0] = vld1q_s16(g.taps[j]);
        w[1] = vld1q_s16(g.taps[j] + 8);
    };
    int16x8_t p[2], w[2];
    tap(0, p, w);
    int32x4_t s[4] = {vmull_s16(vget_low_s16(p[0]), vget_low_s16(w[0])),
                      vmull_s16(vget_high_s16(p[0]), vget_high_s16(w[0])),
                      vmull_s16(vget_low_s16(p[1]), vget_low_s16(w[1])),
                      vmull_s16(vget_high_s16(p[1]), vget_high_s16(w[1]))};
    for (int j = 1; j < 4; ++j) {
        tap(j, p, w);
        s[0] = vmlal_s16(s[0], vget_low_s16(p[0]), vget_low_s16(w[0]));
        s[1] = vmlal_s16(s[1], vget_high_s16(p[0]), vget_high_s16(w[0]));
        s[2] = vmlal_s16(s[2], vget_low_s16(p[1]), vget_low_s16(w[1]));
        s[3] = vmlal_s16(s[3], vget_high_s16(p[1]), vget_high_s16(w[1]));
    }
    vst1q_u8(out, narrowSums(s[0], s[1], s[2], s[3]));
}

struct PolyV {
    static void vscale(uint32_t a, uint8_t* out, size_t bytes, const uint8_t* l0, const uint8_t* l1,
                       const uint8_t* l2, const uint8_t* l3)
    {
        const int16_t* w = polyphase_filters[filterRowOf(static_cast<int32_t>(a))];
        const uint8_t* const lines[4] = {l0, l1, l2, l3};
        size_t i = 0;
        for (; i + 16 <= bytes; i += 16) {
            // Tap 0 starts the four sums, taps 1 to 3 add to them.
            const uint8x16_t p0 = vld1q_u8(l0 + i);
            const int16x8_t lo0 = widen(vget_low_u8(p0)), hi0 = widen(vget_high_u8(p0));
            const int16x4_t t0 = vdup_n_s16(w[0]);
            int32x4_t s[4] = {vmull_s16(vget_low_s16(lo0), t0), vmull_s16(vget_high_s16(lo0), t0),
                              vmull_s16(vget_low_s16(hi0), t0), vmull_s16(vget_high_s16(hi0), t0)};
            for (int j = 1; j < 4; ++j) {
                const uint8x16_t p = vld1q_u8(lines[j] + i);
                const int16x8_t lo = widen(vget_low_u8(p)), hi = widen(vget_high_u8(p));
                const int16x4_t t = vdup_n_s16(w[j]);
                s[0] = vmlal_s16(s[0], vget_low_s16(lo), t);
                s[1] = vmlal_s16(s[1], vget_high_s16(lo), t);
                s[2] = vmlal_s16(s[2], vget_low_s16(hi), t);
                s[3] = vmlal_s16(s[3], vget_high_s16(hi), t);
            }
            vst1q_u8(out + i, narrowSums(s[0], s[1], s[2], s[3]));
        }
        vscaleFrom(w, l0, l1, l2, l3, out, i, bytes);
    }

    template <uint32_t C>
    class Plan;

    template <uint32_t C>
    static void hscale(const Plan<C>& plan, const polyphase_t& phase, uint8_t* out, size_t width,
                       const uint8_t* line)
    {
        constexpr size_t P = Group::pixels(C);
        size_t x = 0;
        if (plan.groups()) {
            for (const Group* g = plan.groups(); x + P <= width; x += P, ++g) filterGroup<C>(*g, line, out + x * C);
        } else {
            // Too wide to plan: each group is set up just before it is used.
            Positions<C> positions(phase);
            Group g;
            for (; x + P <= width; x += P) {
                positions.next(&g);
                filterGroup<C>(g, line, out + x * C);
            }
        }
        hscaleFrom<C>(phase, out, x, width, line);
    }
};

// The plan of the horizontal kernel: one group for each whole step of the
// row, or none (set up on the fly) beyond kMaxPlanBytes.
template <uint32_t C>
class PolyV::Plan {
  public:
    static constexpr uint64_t kMaxPlanBytes = uint64_t{1} << 20;
    static uint64_t planBytes(const polyphase_t&, size_t width)
    {
        const uint64_t bytes = uint64_t{width / Group::pixels(C)} * sizeof(Group);
        return bytes <= kMaxPlanBytes ? bytes : 0;
    }
    Plan(uint8_t* memory, const polyphase_t& phase, size_t width) : groups_(nullptr)
    {
        const size_t count = width / Group::pixels(C);
        if (planBytes(phase, width) == 0 || count == 0) return;
        groups_ = reinterpret_cast<Group*>(memory);
        Positions<C> positions(phase);
        for (size_t i = 0; i < count; ++i) positions.next(&groups_[i]);
    }
    const Group* groups() const { return groups_; }

  private:
    Group* groups_;
};

} // namespace

NRK_SCALE_UP_POLY_MEMBERS(V, PolyV, "src/tamsa/norlakScaleUpPolyV")
