// NEON 17x17 patch descriptor and rotated patch copy.
//
// Descriptor: one patch row per step, its 15 inner columns (and a sixteenth
// lane of weight 0) in two 8-lane halves: the central differences widen to
// 16 bits, the weights multiply in 16 bits (at most 44 * 255), and the band
// accumulators add with the saturating 16-bit additions the C twin mirrors.
// Every load lies inside the 289 patch bytes: the widest, row r from column
// 2, ends at byte 17 r + 17 <= 272. The 36 outputs are scaled four lanes at
// a time (FCVTZS truncation, as the C twin's cvtF32ToS32).
//
// Rotated copy: sixteen patch pixels at a time through 64-byte table
// look-ups. Region pixels read lie within 11.32 pixels of the centre, so
// rows and columns 0 and 24 are never read: the chunks cover bytes 26 ..
// 601 and stay inside the 625-byte region. A group visits only the chunks
// between its smallest and largest offset.
#include "cpu/norlakDescriptor.h"
#include "common/norlakRemoteApi.h"
#include "tamsa/norlakV.h"

using namespace nrk::descriptor;

namespace {

struct BandAcc {
    int16x8_t wx[2], wy[2];
    uint16x8_t ax[2], ay[2];
};

inline void addRowHalf(BandAcc& a, int h, uint8x8_t left, uint8x8_t right, uint8x8_t up, uint8x8_t down,
                       uint8x8_t weight)
{
    const int16x8_t w = vreinterpretq_s16_u16(vmovl_u8(weight));
    const int16x8_t wx = vmulq_s16(w, vreinterpretq_s16_u16(vsubl_u8(right, left)));
    const int16x8_t wy = vmulq_s16(w, vreinterpretq_s16_u16(vsubl_u8(down, up)));
    a.wx[h] = vqaddq_s16(a.wx[h], wx);
    a.wy[h] = vqaddq_s16(a.wy[h], wy);
    a.ax[h] = vqaddq_u16(a.ax[h], vreinterpretq_u16_s16(vabsq_s16(wx)));
    a.ay[h] = vqaddq_u16(a.ay[h], vreinterpretq_u16_s16(vabsq_s16(wy)));
}

// Outputs 0 .. 31, eight at a time; the C tail does the last four.
uint32_t scaleV(const int32_t* clipped, float scale, int8_t* out)
{
    const float32x4_t s = vdupq_n_f32(scale);
    for (uint32_t k = 0; k < 32; k += 8) {
        const int32x4_t lo = vcvtq_s32_f32(vmulq_f32(vcvtq_f32_s32(vld1q_s32(clipped + k)), s));
        const int32x4_t hi = vcvtq_s32_f32(vmulq_f32(vcvtq_f32_s32(vld1q_s32(clipped + k + 4)), s));
        vst1_s8(out + k, vmovn_s16(vcombine_s16(vmovn_s32(lo), vmovn_s32(hi))));
    }
    return 32;
}

} // namespace

int32_t nrkDescriptor17x17u8To36s8V(const uint8_t* patch, int8_t* descriptorChar, int32_t* descriptorNormSq)
{
    BandSums b;
    for (uint32_t band = 0; band < 3; ++band) {
        BandAcc a;
        for (int h = 0; h < 2; ++h) {
            a.wx[h] = a.wy[h] = vdupq_n_s16(0);
            a.ax[h] = a.ay[h] = vdupq_n_u16(0);
        }
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t r = 1 + 5 * band + i;
            const uint8_t* row = patch + r * kSide;
            const uint8x16_t left = vld1q_u8(row);
            const uint8x16_t right = vld1q_u8(row + 2);
            const uint8x16_t up = vld1q_u8(row - kSide + 1);
            const uint8x16_t down = vld1q_u8(row + kSide + 1);
            const uint8x16_t weight = vld1q_u8(kGradWeight[r - 1]);
            addRowHalf(a, 0, vget_low_u8(left), vget_low_u8(right), vget_low_u8(up), vget_low_u8(down),
                       vget_low_u8(weight));
            addRowHalf(a, 1, vget_high_u8(left), vget_high_u8(right), vget_high_u8(up), vget_high_u8(down),
                       vget_high_u8(weight));
        }
        for (int h = 0; h < 2; ++h) {
            vst1q_s16(b.wx[band] + 8 * h, a.wx[h]);
            vst1q_s16(b.wy[band] + 8 * h, a.wy[h]);
            vst1q_u16(b.ax[band] + 8 * h, a.ax[h]);
            vst1q_u16(b.ay[band] + 8 * h, a.ay[h]);
        }
    }
    return finish(b, descriptorChar, descriptorNormSq, scaleV);
}

void nrkCopyRotated17x17u8V(const uint8_t* region, uint8_t* patch, int32_t nOri)
{
    using namespace nrk::rotated;
    constexpr uint32_t kFirst = 26; // first byte any orientation reads
    const uint16_t* offsets = kOffsets[orientation(nOri)];
    const uint16x8_t first = vdupq_n_u16(kFirst);
    uint32_t i = 0;
    for (; i + 16 <= kPatchPixels; i += 16) {
        const uint16x8_t o0 = vsubq_u16(vld1q_u16(offsets + i), first);
        const uint16x8_t o1 = vsubq_u16(vld1q_u16(offsets + i + 8), first);
        const uint32_t lo = vminvq_u16(vminq_u16(o0, o1)) >> 6;
        const uint32_t hi = vmaxvq_u16(vmaxq_u16(o0, o1)) >> 6;
        uint8x16_t px = vdupq_n_u8(0);
        for (uint32_t k = lo; k <= hi; ++k) {
            // Lanes of other chunks wrap below or saturate above 63: the
            // look-up gives them 0.
            const uint16x8_t base = vdupq_n_u16(static_cast<uint16_t>(64 * k));
            const uint8x16_t idx = vcombine_u8(vqmovn_u16(vsubq_u16(o0, base)), vqmovn_u16(vsubq_u16(o1, base)));
            uint8x16x4_t t;
            const uint8_t* c = region + kFirst + 64 * k;
            t.val[0] = vld1q_u8(c);
            t.val[1] = vld1q_u8(c + 16);
            t.val[2] = vld1q_u8(c + 32);
            t.val[3] = vld1q_u8(c + 48);
            px = vorrq_u8(px, vqtbl4q_u8(t, idx));
        }
        vst1q_u8(patch + i, px);
    }
    for (; i < kPatchPixels; ++i) patch[i] = region[offsets[i]];
}
