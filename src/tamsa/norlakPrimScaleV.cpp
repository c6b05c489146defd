// NEON fixed-ratio down-scalers. Block sums stay in unsigned 16-bit lanes
// and are narrowed by truncating shifts (or, for box areas that are no
// power of two, an exact multiply-high division); the scalar bodies of
// cpu/norlakPrimScale.h finish each row, so both members give the same
// bytes. The box mean hands areas above 255 and widths other than 1, 2, 3,
// 4 and 8 to the portable member.
#include "cpu/norlakPrimScale.h"
#include "tamsa/norlakScaleLanesV.h"

using namespace nrk::primscale;
using nrk::scale::load64;

namespace {

// Three source rows, 24 pixels (8 blocks) an iteration, to 16 pixels of
// two destination rows: 3-way loads split the blocks' columns, 2-way stores
// interleave the two destination columns of each block.
void scaleDown3To2Rowsu8V(const uint8_t* in0, const uint8_t* in1, const uint8_t* in2, uint8_t* out0, uint8_t* out1,
                          uint32_t neonIteration)
{
    const uint8x8_t nine = vdup_n_u8(9);
    const uint16x8_t three = vdupq_n_u16(3);
    // (9*corner + 3*(edge1 + edge2) + centre) >> 4, at most 16*255.
    const auto corner = [&](uint8x8_t c, uint8x8_t e1, uint8x8_t e2, uint16x8_t centre) {
        return vshrn_n_u16(vmlal_u8(vmlaq_u16(centre, vaddl_u8(e1, e2), three), c, nine), 4);
    };
    for (size_t i = 0; i < neonIteration; ++i) {
        const uint8x8x3_t a = vld3_u8(in0 + 24 * i), b = vld3_u8(in1 + 24 * i), c = vld3_u8(in2 + 24 * i);
        const uint16x8_t centre = vmovl_u8(b.val[1]);
        uint8x8x2_t top, bottom;
        top.val[0] = corner(a.val[0], a.val[1], b.val[0], centre);
        top.val[1] = corner(a.val[2], a.val[1], b.val[2], centre);
        bottom.val[0] = corner(c.val[0], b.val[0], c.val[1], centre);
        bottom.val[1] = corner(c.val[2], c.val[1], b.val[2], centre);
        vst2_u8(out0 + 16 * i, top);
        vst2_u8(out1 + 16 * i, bottom);
    }
}

struct RowsV {
    static void halveRow(const uint8_t* r0, const uint8_t* r1, uint8_t* out, size_t n)
    {
        halveFrom(r0, r1, out, nrk::scale::halveRows<false>(r0, r1, out, n), n);
    }

    // 64 bytes of four rows give 16 destination pixels: pair sums down the
    // rows, then pairs of pairs across.
    static void quarterRow(const uint8_t* const rows[4], uint8_t* out, size_t n)
    {
        size_t x = 0;
        for (; x + 16 <= n; x += 16) {
            uint16x8_t p[4] = {vdupq_n_u16(0), vdupq_n_u16(0), vdupq_n_u16(0), vdupq_n_u16(0)};
            for (int r = 0; r < 4; ++r) {
                const uint8x16x4_t b = load64(rows[r] + 4 * x);
                for (int k = 0; k < 4; ++k) p[k] = vaddq_u16(p[k], vpaddlq_u8(b.val[k]));
            }
            vst1q_u8(out + x,
                     vcombine_u8(vshrn_n_u16(vpaddq_u16(p[0], p[1]), 4), vshrn_n_u16(vpaddq_u16(p[2], p[3]), 4)));
        }
        quarterFrom(rows, out, x, n);
    }

    static void threeToTwoRows(const uint8_t* in0, const uint8_t* in1, const uint8_t* in2, uint8_t* out0, uint8_t* out1,
                               size_t blocks)
    {
        const size_t iterations = blocks / 8;
        scaleDown3To2Rowsu8V(in0, in1, in2, out0, out1, static_cast<uint32_t>(iterations));
        threeToTwoFrom(in0, in1, in2, out0, out1, 8 * iterations, blocks);
    }
};

// Row sums of fx-pixel blocks for eight destination pixels.
inline uint16x8_t blockRowSums(const uint8_t* p, uint32_t fx)
{
    switch (fx) {
    case 1: return vmovl_u8(vld1_u8(p));
    case 2: return vpaddlq_u8(vld1q_u8(p));
    case 3: {
        const uint8x8x3_t v = vld3_u8(p);
        return vaddw_u8(vaddl_u8(v.val[0], v.val[1]), v.val[2]);
    }
    case 4: {
        const uint8x8x4_t v = vld4_u8(p);
        return vaddq_u16(vaddl_u8(v.val[0], v.val[1]), vaddl_u8(v.val[2], v.val[3]));
    }
    default: {
        const uint8x16x4_t v = load64(p);
        const uint16x8_t q0 = vpaddq_u16(vpaddlq_u8(v.val[0]), vpaddlq_u8(v.val[1]));
        const uint16x8_t q1 = vpaddq_u16(vpaddlq_u8(v.val[2]), vpaddlq_u8(v.val[3]));
        return vpaddq_u16(q0, q1);
    }
    }
}

// floor(s / area) for sums below 2^16: a shift for powers of two, else the
// high half of s * ceil(2^32 / area), exact since s * (m*area - 2^32) / 2^32
// stays below 1/area.
class Divider {
  public:
    explicit Divider(uint32_t area) : pow2_((area & (area - 1)) == 0), shift_(0), m_(0)
    {
        if (pow2_)
            while ((1u << shift_) < area) ++shift_;
        else
            m_ = static_cast<uint32_t>(((uint64_t{1} << 32) + area - 1) / area);
    }
    uint8x8_t operator()(uint16x8_t s) const
    {
        if (pow2_) return vmovn_u16(vshlq_u16(s, vdupq_n_s16(static_cast<int16_t>(-shift_))));
        const uint32x4_t lo = vmovl_u16(vget_low_u16(s)), hi = vmovl_high_u16(s);
        const uint32x4_t m = vdupq_n_u32(m_);
        const uint32x4_t qlo = vcombine_u32(vshrn_n_u64(vmull_u32(vget_low_u32(lo), vget_low_u32(m)), 32),
                                            vshrn_n_u64(vmull_high_u32(lo, m), 32));
        const uint32x4_t qhi = vcombine_u32(vshrn_n_u64(vmull_u32(vget_low_u32(hi), vget_low_u32(m)), 32),
                                            vshrn_n_u64(vmull_high_u32(hi, m), 32));
        return vmovn_u16(vcombine_u16(vmovn_u32(qlo), vmovn_u32(qhi)));
    }

  private:
    bool pow2_;
    int shift_;
    uint32_t m_;
};

} // namespace

NRK_FIXED_RATIO_MEMBERS(nrkScaleDownBy2u8_v2V, nrkScaleDownBy4u8_v2V, nrkScaleDown3To2u8V, RowsV)

void nrkScaleDownu8_v2V(const uint8_t* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                        uint8_t* dstImg, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    const uint32_t fx = srcWidth / dstWidth, fy = srcHeight / dstHeight;
    const uint64_t area = uint64_t{fx} * fy;
    if (area > 255 || (fx > 4 && fx != 8)) {
        nrkScaleDownu8C(srcImg, srcWidth, srcHeight, srcStride, dstImg, dstWidth, dstHeight, dstStride);
        return;
    }
    const Divider divide(static_cast<uint32_t>(area));
    for (size_t y = 0; y < dstHeight; ++y) {
        uint8_t* out = rowOf(dstImg, y, dstStride);
        size_t x = 0;
        for (; x + 8 <= dstWidth; x += 8) {
            uint16x8_t s = vdupq_n_u16(0);
            for (size_t r = 0; r < fy; ++r)
                s = vaddq_u16(s, blockRowSums(rowOf(srcImg, y * fy + r, srcStride) + x * fx, fx));
            vst1_u8(out + x, divide(s));
        }
        boxFrom(srcImg, srcStride, y * fy, fx, fy, out, x, dstWidth);
    }
}
