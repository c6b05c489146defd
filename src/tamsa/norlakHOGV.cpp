// NEON HOG: the drivers of cpu/norlakHOG.h with vector inner steps.
//
// - Slow path: the block values times the factor 127 / norm (renormalised:
//   5 * (127 / norm), then at most 127), four at a time; a value can differ
//   by one from the C path's (v * 127) / norm.
// - Fast path: the >> 4 of the bins and their 64-bit squares, and the 16.16
//   scaling of a cell, four bins at a time: the C results.
// - FHOG: the block normalisers four at a time (the C sums and division),
//   the features of four cells at a time, one per lane, so that each lane
//   keeps the C order of every sum except the contrast-insensitive planes,
//   added as (N2 + N4) + (N1 + N3): those can differ by one from C.
// - Fast-path votes: the bin lookups and products eight pixels at a time,
//   the additions into the bins as per-bin vector sums (few bins) or pixel
//   by pixel (see CellVotesV).
// The other votes are scattered pixel by pixel as in C.
#include "cpu/norlakHOG.h"
#include "common/norlakHelper.h"
#include "tamsa/norlakV.h"

using namespace nrk::hog;

namespace {

inline int32_t slowValueV(float v, float factor, nrkHOGNormMethod m)
{
    return m == NORLAK_HOG_NORM_REGULAR ? nrk::cvtF32ToS32(v * factor) : nrk::cvtF32ToS32(std::min(v * factor, 127.0f));
}

void slowScaleV(const float* hist, size_t n, float norm, nrkHOGNormMethod m, uint16_t* out)
{
    const float factor = m == NORLAK_HOG_NORM_REGULAR ? 127.0f / norm : 5.0f * (127.0f / norm);
    const float32x4_t cap = vdupq_n_f32(127.0f);
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        float32x4_t v = vmulq_n_f32(vld1q_f32(hist + k), factor);
        if (m != NORLAK_HOG_NORM_REGULAR) v = vminq_f32(v, cap);
        vst1_u16(out + k, vmovn_u32(vreinterpretq_u32_s32(vcvtq_s32_f32(v))));
    }
    for (; k < n; ++k) out[k] = static_cast<uint16_t>(slowValueV(hist[k], factor, m));
}

uint64_t cellEnergyV(uint32_t* h, uint32_t n)
{
    uint64x2_t acc = vdupq_n_u64(0);
    uint32_t b = 0;
    for (; b + 4 <= n; b += 4) {
        const uint32x4_t v = vshrq_n_u32(vld1q_u32(h + b), 4);
        vst1q_u32(h + b, v);
        acc = vaddq_u64(acc, vmull_u32(vget_low_u32(v), vget_low_u32(v)));
        acc = vaddq_u64(acc, vmull_u32(vget_high_u32(v), vget_high_u32(v)));
    }
    return cellEnergyC(h, b, n, vgetq_lane_u64(acc, 0) + vgetq_lane_u64(acc, 1));
}

void fastScaleV(const uint32_t* h, uint32_t n, int32_t f, nrkHOGNormMethod m, uint16_t* out)
{
    const uint32x4_t fv = vdupq_n_u32(static_cast<uint32_t>(f)), cap = vdupq_n_u32(127);
    uint32_t b = 0;
    for (; b + 4 <= n; b += 4) {
        uint32x4_t v = vshrq_n_u32(vmulq_u32(fv, vld1q_u32(h + b)), 16);
        if (m != NORLAK_HOG_NORM_REGULAR) v = vminq_u32(v, cap);
        vst1_u16(out + b, vmovn_u32(v));
    }
    fastScaleC(h, b, n, f, m, out);
}

// Fast-path votes eight pixels a step: the bin tables are looked up in
// registers (three 64-entry table lookups cover the 180 degrees), the two
// products of a pixel formed in vectors (the second share is 32 minus the
// first). With at most kCompared bins, the votes of two rows of eight go
// into per-bin vector sums at once: the share a pixel gives bin j is
// (its first bin is j) * w0 + (its second bin is j) * (32 - w0), at most
// 32 in a byte, times its strength, widening; each bin's lanes are added
// into the cell's bin at the end of the cell. Otherwise the additions into
// the cell's bins stay scalar. Integer sums: the same bins as the portable
// order. Tables whose bins do not fit four bits or whose shares do not add
// up to 32 take the portable votes.
class CellVotesV {
  public:
    static constexpr uint32_t kCompared = 9;

    CellVotesV(const Regular& g, const Tables& t) : g_(g), t_(t)
    {
        vector_ = true;
        compared_ = g.binSize <= kCompared;
        for (uint32_t a = 0; a < 192; ++a) {
            const uint32_t d = a < kDegrees ? a : kDegrees - 1;
            share_[a] = t.weight0[d];
            bins_[a] = static_cast<uint8_t>(t.index0[d] | (t.index1[d] << 4));
            vector_ = vector_ && t.index0[d] < 16 && t.index1[d] < 16 && t.weight0[d] + t.weight1[d] == 32;
            // A bin past the cell's own would land in a neighbour cell.
            compared_ = compared_ && t.index0[d] < g.binSize && t.index1[d] < g.binSize;
        }
    }

    void operator()(size_t x0, size_t y0, uint32_t* hist) const
    {
        const size_t n = g_.cellSize, whole = vector_ ? n / 8 * 8 : 0;
        if (whole == 0) return voteCell(g_, t_, x0, y0, hist);
        if (compared_) return compared(x0, y0, whole, hist);
        uint8x16x4_t share[3], bins[3];
        for (size_t q = 0; q < 3; ++q) {
            share[q] = vld1q_u8_x4(share_ + 64 * q);
            bins[q] = vld1q_u8_x4(bins_ + 64 * q);
        }
        const uint16x8_t last = vdupq_n_u16(kDegrees - 1);
        const uint8x8_t k64 = vdup_n_u8(64);
        for (size_t y = y0; y < y0 + n; ++y) {
            const uint16_t* o = g_.orientation + y * g_.orientationStep + x0;
            const uint16_t* st = g_.strength + y * g_.strengthStep + x0;
            for (size_t x = 0; x < whole; x += 8) {
                const uint8x8_t a = vmovn_u16(vminq_u16(vld1q_u16(o + x), last));
                const uint8x8_t a1 = vsub_u8(a, k64), a2 = vsub_u8(a1, k64);
                const uint8x8_t w0 = vqtbx4_u8(vqtbx4_u8(vqtbl4_u8(share[0], a), share[1], a1), share[2], a2);
                const uint8x8_t ij = vqtbx4_u8(vqtbx4_u8(vqtbl4_u8(bins[0], a), bins[1], a1), bins[2], a2);
                const uint16x8_t s = vld1q_u16(st + x), w = vmovl_u8(w0);
                const uint32x4_t p0lo = vmull_u16(vget_low_u16(s), vget_low_u16(w)), p0hi = vmull_high_u16(s, w);
                uint32_t p0[8], p1[8];
                uint8_t b[8];
                vst1q_u32(p0, p0lo);
                vst1q_u32(p0 + 4, p0hi);
                vst1q_u32(p1, vsubq_u32(vshll_n_u16(vget_low_u16(s), 5), p0lo));
                vst1q_u32(p1 + 4, vsubq_u32(vshll_n_u16(vget_high_u16(s), 5), p0hi));
                vst1_u8(b, ij);
                for (size_t k = 0; k < 8; ++k) {
                    hist[b[k] & 15] += p0[k];
                    hist[b[k] >> 4] += p1[k];
                }
            }
            tail(x0, y, whole, hist);
        }
    }

  private:
    // The pixels of row y after its whole steps, one by one.
    void tail(size_t x0, size_t y, size_t whole, uint32_t* hist) const
    {
        for (size_t x = x0 + whole; x < x0 + g_.cellSize; ++x) {
            const uint16_t a = g_.orient(x, y);
            const uint32_t s = g_.strengthAt(x, y);
            hist[t_.index0[a]] += t_.weight0[a] * s;
            hist[t_.index1[a]] += t_.weight1[a] * s;
        }
    }

    // The votes of a cell as per-bin vector sums, two rows of eight a step
    // (a last single row with zero strengths in its second half).
    void compared(size_t x0, size_t y0, size_t whole, uint32_t* hist) const
    {
        uint8x16x4_t share[3], bins[3];
        for (size_t q = 0; q < 3; ++q) {
            share[q] = vld1q_u8_x4(share_ + 64 * q);
            bins[q] = vld1q_u8_x4(bins_ + 64 * q);
        }
        const uint16x8_t last = vdupq_n_u16(kDegrees - 1);
        const uint8x16_t k64 = vdupq_n_u8(64), k15 = vdupq_n_u8(15), k32 = vdupq_n_u8(32);
        const uint32_t binCount = g_.binSize;
        uint32x4_t sums[kCompared];
        for (uint32_t j = 0; j < kCompared; ++j) sums[j] = vdupq_n_u32(0);
        const size_t n = g_.cellSize;
        for (size_t y = y0; y < y0 + n; y += 2) {
            const bool pair = y + 1 < y0 + n;
            const size_t y1 = pair ? y + 1 : y;
            const uint16_t* o0 = g_.orientation + y * g_.orientationStep + x0;
            const uint16_t* o1 = g_.orientation + y1 * g_.orientationStep + x0;
            const uint16_t* s0 = g_.strength + y * g_.strengthStep + x0;
            const uint16_t* s1 = g_.strength + y1 * g_.strengthStep + x0;
            for (size_t x = 0; x < whole; x += 8) {
                const uint8x16_t a = vcombine_u8(vmovn_u16(vminq_u16(vld1q_u16(o0 + x), last)),
                                                 vmovn_u16(vminq_u16(vld1q_u16(o1 + x), last)));
                const uint8x16_t a1 = vsubq_u8(a, k64), a2 = vsubq_u8(a1, k64);
                const uint8x16_t w0 = vqtbx4q_u8(vqtbx4q_u8(vqtbl4q_u8(share[0], a), share[1], a1), share[2], a2);
                const uint8x16_t ij = vqtbx4q_u8(vqtbx4q_u8(vqtbl4q_u8(bins[0], a), bins[1], a1), bins[2], a2);
                const uint8x16_t b0 = vandq_u8(ij, k15), b1 = vshrq_n_u8(ij, 4), w1 = vsubq_u8(k32, w0);
                const uint16x8_t sLo = vld1q_u16(s0 + x), sHi = pair ? vld1q_u16(s1 + x) : vdupq_n_u16(0);
                // Every one of the kCompared sums, so that they stay in
                // registers; bins past binCount take no share.
                for (uint32_t j = 0; j < kCompared; ++j) {
                    const uint8x16_t bin = vdupq_n_u8(static_cast<uint8_t>(j));
                    const uint8x16_t c =
                        vaddq_u8(vandq_u8(vceqq_u8(b0, bin), w0), vandq_u8(vceqq_u8(b1, bin), w1));
                    const uint16x8_t cLo = vmovl_u8(vget_low_u8(c)), cHi = vmovl_high_u8(c);
                    uint32x4_t v = vmlal_u16(sums[j], vget_low_u16(sLo), vget_low_u16(cLo));
                    v = vmlal_high_u16(v, sLo, cLo);
                    v = vmlal_u16(v, vget_low_u16(sHi), vget_low_u16(cHi));
                    sums[j] = vmlal_high_u16(v, sHi, cHi);
                }
            }
            tail(x0, y, whole, hist);
            if (pair) tail(x0, y1, whole, hist);
        }
        for (uint32_t j = 0; j < binCount; ++j) hist[j] += vaddvq_u32(sums[j]);
    }

    const Regular& g_;
    Tables t_;
    bool vector_, compared_;
    // Share of the first bin and the two bins (low and high four bits) per
    // degree, padded to three whole 64-entry tables.
    uint8_t share_[192], bins_[192];
};

inline uint16x4_t featureValues(float32x4_t v)
{
    const float32x4_t s = vaddq_f32(vmulq_f32(vmulq_f32(v, vdupq_n_f32(0.5f)), vdupq_n_f32(1024.0f)), vdupq_n_f32(0.5f));
    return vmovn_u32(vcvtq_u32_f32(s));
}

// Features of cells k .. k+3 of a row, one per lane.
void fourCellFeatures(const uint32_t* h, uint32_t binSize, const float* n0, const float* n1, uint16_t* out, size_t T)
{
    const float32x4_t n1v = vld1q_f32(n0), n2v = vld1q_f32(n0 + 1), n3v = vld1q_f32(n1), n4v = vld1q_f32(n1 + 1);
    const float32x4_t top = vdupq_n_f32(0.2f), q16 = vdupq_n_f32(1.0f / 65536.0f);
    auto clipV = [&](float32x4_t v) { return vminq_f32(v, top); };
    const size_t cell = 2 * size_t{binSize};
    float32x4_t s1 = vdupq_n_f32(0.0f), s2 = s1, s3 = s1, s4 = s1;
    for (uint32_t b = 0; b < binSize; ++b) {
        uint32x4_t hm = vdupq_n_u32(0), hl = vdupq_n_u32(0);
        hm = vld1q_lane_u32(h + b, hm, 0);
        hm = vld1q_lane_u32(h + cell + b, hm, 1);
        hm = vld1q_lane_u32(h + 2 * cell + b, hm, 2);
        hm = vld1q_lane_u32(h + 3 * cell + b, hm, 3);
        hl = vld1q_lane_u32(h + binSize + b, hl, 0);
        hl = vld1q_lane_u32(h + cell + binSize + b, hl, 1);
        hl = vld1q_lane_u32(h + 2 * cell + binSize + b, hl, 2);
        hl = vld1q_lane_u32(h + 3 * cell + binSize + b, hl, 3);
        const float32x4_t m = vmulq_f32(vcvtq_f32_u32(hm), q16), l = vmulq_f32(vcvtq_f32_u32(hl), q16);
        auto plane = [&](float32x4_t x) {
            return vaddq_f32(clipV(vmulq_f32(n1v, x)),
                             vaddq_f32(vaddq_f32(clipV(vmulq_f32(n4v, x)), clipV(vmulq_f32(n3v, x))),
                                       clipV(vmulq_f32(n2v, x))));
        };
        vst1_u16(out + b * T, featureValues(plane(m)));
        vst1_u16(out + (binSize + b) * T, featureValues(plane(l)));
        auto both = [&](float32x4_t n) { return clipV(vaddq_f32(vmulq_f32(n, m), vmulq_f32(n, l))); };
        const float32x4_t t1 = both(n1v), t2 = both(n2v), t3 = both(n3v), t4 = both(n4v);
        vst1_u16(out + (2 * binSize + b) * T, featureValues(vaddq_f32(vaddq_f32(t2, t4), vaddq_f32(t1, t3))));
        s4 = vaddq_f32(s4, vaddq_f32(clipV(vmulq_f32(n4v, l)), clipV(vmulq_f32(n4v, m))));
        s3 = vaddq_f32(s3, vaddq_f32(clipV(vmulq_f32(n3v, m)), clipV(vmulq_f32(n3v, l))));
        s2 = vaddq_f32(s2, vaddq_f32(clipV(vmulq_f32(n2v, l)), clipV(vmulq_f32(n2v, m))));
        s1 = vaddq_f32(s1, vaddq_f32(clipV(vmulq_f32(n1v, m)), clipV(vmulq_f32(n1v, l))));
    }
    auto texture = [](float32x4_t s) {
        const float32x4_t v =
            vaddq_f32(vmulq_f32(vmulq_f32(s, vdupq_n_f32(0.2357f)), vdupq_n_f32(1024.0f)), vdupq_n_f32(0.5f));
        return vmovn_u32(vcvtq_u32_f32(v));
    };
    vst1_u16(out + (3 * size_t{binSize} + 0) * T, texture(s4));
    vst1_u16(out + (3 * size_t{binSize} + 1) * T, texture(s3));
    vst1_u16(out + (3 * size_t{binSize} + 2) * T, texture(s2));
    vst1_u16(out + (3 * size_t{binSize} + 3) * T, texture(s1));
    vst1_u16(out + (3 * size_t{binSize} + 4) * T, vdup_n_u16(0));
}

void featureRowV(const uint32_t* h, uint32_t binSize, const float* n0, const float* n1, uint32_t count, uint16_t* out,
                 size_t T)
{
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4)
        fourCellFeatures(h + size_t{k} * 2 * binSize, binSize, n0 + k, n1 + k, out + k, T);
    for (; k < count; ++k)
        cellFeaturesC(h + size_t{k} * 2 * binSize, binSize, {n0[k], n0[k + 1], n1[k], n1[k + 1]}, out + k, T, true);
}


} // namespace

void HogFeature32dimCalculateNormf32V(float32_t* blockNorm, uint32_t srcWidth, uint32_t srcHeight,
                                      uint32_t srcStride, float32_t* norm, uint32_t dstStride, float32_t eps)
{
    const float32x4_t e = vdupq_n_f32(eps), one = vdupq_n_f32(1.0f);
    for (uint32_t y = 0; y + 1 < srcHeight; ++y) {
        const float* e0 = blockNorm + size_t{y} * srcStride;
        const float* e1 = e0 + srcStride;
        float* n = norm + size_t{y} * dstStride;
        const uint32_t count = srcWidth - 1;
        uint32_t x = 0;
        for (; x + 4 <= count; x += 4) {
            const float32x4_t s = vaddq_f32(
                vaddq_f32(vaddq_f32(vaddq_f32(vld1q_f32(e0 + x), vld1q_f32(e0 + x + 1)), vld1q_f32(e1 + x)),
                          vld1q_f32(e1 + x + 1)),
                e);
            vst1q_f32(n + x, vdivq_f32(one, vsqrtq_f32(s)));
        }
        blockNormsRowC(e0, e1, n, x, count, eps);
    }
}

nrkStatus nrkExtractHOGu16_reg_slowV(const uint16_t* strength, uint32_t width, uint32_t height,
                                     uint32_t strengthStride, const uint16_t* orientation, uint32_t orientationStride,
                                     uint32_t cellSize, uint32_t blockSize, uint32_t blockStep, uint32_t binSize,
                                     nrkHOGNormMethod normMethod, uint16_t* hogVector, uint32_t flen, void* handle)
{
    return slowPath(regularOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize,
                               blockSize, blockStep, binSize, normMethod, hogVector, flen),
                    handle, slowScaleV);
}

nrkStatus nrkExtractHOGu16_reg_fpV(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                                   const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize,
                                   uint32_t blockSize, uint32_t blockStep, uint32_t binSize,
                                   nrkHOGNormMethod normMethod, uint16_t* hogVector, uint32_t flen, void* handle)
{
    return fastPath<CellVotesV>(regularOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize,
                               blockSize, blockStep, binSize, normMethod, hogVector, flen),
                    handle, cellEnergyV, fastScaleV);
}

nrkStatus nrkExtractHOGu16_fhog_fpV(const uint16_t* strength, uint32_t width, uint32_t height,
                                    uint32_t strengthStride, const uint16_t* orientation, uint32_t orientationStride,
                                    uint32_t cellSize, uint32_t binSize, uint16_t* hogVector, bool)
{
    return fhog(
        fhogOf(strength, width, height, strengthStride, orientation, orientationStride, cellSize, binSize, hogVector),
        [](float* e, uint32_t w, uint32_t h, float* n, float eps) {
            HogFeature32dimCalculateNormf32V(e, w, h, w, n, w, eps);
        },
        featureRowV);
}

nrkStatus nrkExtractHOGu16V(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                            const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize,
                            uint32_t blockSize, uint32_t blockStep, uint32_t binSize, nrkHOGNormMethod normMethod,
                            uint16_t* hogVector, uint32_t flen, void* handle)
{
    return extract(strength, width, height, strengthStride, orientation, orientationStride, cellSize, blockSize,
                   blockStep, binSize, normMethod, hogVector, flen, handle, nrkExtractHOGu16_reg_slowV,
                   nrkExtractHOGu16_reg_fpV, nrkExtractHOGu16_fhog_fpV);
}
