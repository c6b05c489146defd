// NEON NCC patch searches and the NEON kernels of the rectangle search.
//
// The 8x8 searches keep their tables on the stack and run the scan of
// cpu/norlakNCCPatch.h over the NEON integral, line-sum and 8x8 product
// kernels (the circle of radius 2 and 5 through the fixed 12x12 and 18x18
// integrals, whose row 0 and column 0 it clears first; the circle asks for
// an even count of products per row).
//
// dotProductNV: eight positions per step, each patch byte broadcast and
// multiplied against eight consecutive image bytes (16-bit products, added
// into 32-bit lanes: at most 256 * 65025 per lane); the positions after the
// last whole group of eight one at a time, eight patch columns per vector. integrateImageLineV:
// sixteen pixels per step, sums in 16-bit lanes (the sum is kept modulo
// 65536, which the lanes' own wrap preserves), squares in 32-bit lanes.
#include "cpu/norlakNCCPatch.h"
#include "cpu/norlakIntegral.h"
#include "tamsa/norlakV.h"

#include <algorithm>

using namespace nrk::ncc;

namespace {

template <class Integral, class PatchSums, class Dots>
int32_t search8x8V(const Search8x8& s, bool evenCount, Integral integral, PatchSums patchSums, Dots dots)
{
    int32_t n = 0;
    const int32_t started = start(s, n);
    if (started != kFound) return started;
    uint32_t sumT[kArea * kArea], sqT[kArea * kArea];
    int32_t noms[kArea][kArea];
    const int32_t e = n + 4;
    integral(int32_t{s.srchX} - e, int32_t{s.srchY} - e, static_cast<uint32_t>(2 * e), sumT, sqT);
    uint16_t patchSum = 0;
    uint32_t patchSum2 = 0;
    patchSums(&patchSum, &patchSum2);
    return scan(s, n, sumT, sqT, noms, patchSum, patchSum2, evenCount, dots);
}

// Row 0 and column 0 of a (side+1)-square table, which the fixed kernels
// leave to the caller.
void clearBorder(uint32_t* t, uint32_t side)
{
    std::fill(t, t + side + 1, 0u);
    for (uint32_t r = 1; r <= side; ++r) t[r * (side + 1)] = 0;
}

} // namespace

int32_t nrkNCCPatchOnCircle8x8u8_v2V(const uint8_t* ptch8x8, const uint8_t* img, uint16_t imgW, uint16_t imgH,
                                     uint16_t srchX, uint16_t srchY, uint16_t srchR, int32_t filterLowVariance,
                                     uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel,
                                     float* subX, float* subY)
{
    const Search8x8 s{true,  ptch8x8, img,     imgW,       imgH, srchX, srchY, srchR, filterLowVariance,
                      bestX, bestY,   bestNCC, doSubPixel, subX, subY};
    return search8x8V(
        s, true,
        [&](int32_t x, int32_t y, uint32_t side, uint32_t* sum, uint32_t* sq) {
            if (side == 12 || side == 18) {
                clearBorder(sum, side);
                clearBorder(sq, side);
                (side == 12 ? nrkIntegratePatch12x12u8V : nrkIntegratePatch18x18u8V)(img, imgW, imgH, x, y, sum, sq);
            } else {
                nrkIntegratePatchu8(img, imgW, imgH, x, y, side, side, sum, sq);
            }
        },
        [&](uint16_t* sum, uint32_t* sum2) { nrkIntegrateImageLine64u8V(ptch8x8, sum, sum2); },
        [&](int32_t nX, int32_t nY, uint32_t count, int32_t* out) {
            nrkDotProduct8x8u8V(ptch8x8, img, imgW, imgH, nX, nY, count, out);
        });
}

int32_t nrkNCCPatchOnSquare8x8u8_v2V(const uint8_t* ptch8x8, const uint8_t* img, uint16_t imgW, uint16_t imgH,
                                     uint16_t srchX, uint16_t srchY, uint16_t srchW, int32_t filterLowVariance,
                                     uint16_t* bestX, uint16_t* bestY, uint32_t* bestNCC, int32_t doSubPixel,
                                     float* subX, float* subY)
{
    const Search8x8 s{false, ptch8x8, img,     imgW,       imgH, srchX, srchY, srchW, filterLowVariance,
                      bestX, bestY,   bestNCC, doSubPixel, subX, subY};
    return search8x8V(
        s, false,
        [&](int32_t x, int32_t y, uint32_t side, uint32_t* sum, uint32_t* sq) {
            nrkIntegratePatchu8(img, imgW, imgH, x, y, side, side, sum, sq);
        },
        [&](uint16_t* sum, uint32_t* sum2) { nrkIntegrateImageLine64u8(ptch8x8, sum, sum2); },
        [&](int32_t nX, int32_t nY, uint32_t count, int32_t* out) {
            nrkDotProduct8x8u8V(ptch8x8, img, imgW, imgH, nX, nY, count, out);
        });
}

void integrateImageLineV(const uint8_t* pxls, uint32_t length, uint16_t* sum, uint32_t* sum2)
{
    uint16x8_t s = vdupq_n_u16(0);
    uint32x4_t q = vdupq_n_u32(0);
    uint32_t i = 0;
    for (; i + 16 <= length; i += 16) {
        const uint8x16_t p = vld1q_u8(pxls + i);
        s = vpadalq_u8(s, p);
        q = vpadalq_u16(q, vmull_u8(vget_low_u8(p), vget_low_u8(p)));
        q = vpadalq_u16(q, vmull_u8(vget_high_u8(p), vget_high_u8(p)));
    }
    uint32_t ts = vaddvq_u16(s), tq = vaddvq_u32(q);
    for (; i < length; ++i) {
        ts += pxls[i];
        tq += uint32_t{pxls[i]} * pxls[i];
    }
    *sum = static_cast<uint16_t>(ts);
    *sum2 = tq;
}

void dotProductNV(const uint8_t* ptch, uint32_t patch_w, uint32_t patch_h, const uint8_t* img, uint32_t imgS,
                  uint32_t nX, uint32_t nY, uint32_t nNum, uint32_t* dotProducts)
{
    const uint8_t* first = img + (size_t{nY} - patch_h / 2) * imgS + (size_t{nX} - patch_w / 2);
    uint32_t k = 0;
    for (; k + 8 <= nNum; k += 8) {
        uint32x4_t lo = vdupq_n_u32(0), hi = vdupq_n_u32(0);
        for (uint32_t y = 0; y < patch_h; ++y) {
            const uint8_t* p = ptch + y * patch_w;
            const uint8_t* row = first + y * size_t{imgS} + k;
            for (uint32_t x = 0; x < patch_w; ++x) {
                const uint16x8_t prod = vmull_u8(vdup_n_u8(p[x]), vld1_u8(row + x));
                lo = vaddw_u16(lo, vget_low_u16(prod));
                hi = vaddw_u16(hi, vget_high_u16(prod));
            }
        }
        vst1q_u32(dotProducts + k, lo);
        vst1q_u32(dotProducts + k + 4, hi);
    }
    // The remaining positions one at a time, eight patch columns per step
    // (products into 32-bit lanes), the columns after them as in C.
    const uint32_t wide = patch_w / 8 * 8;
    for (; wide && k < nNum; ++k) {
        uint32x4_t acc = vdupq_n_u32(0);
        uint32_t tail = 0;
        for (uint32_t y = 0; y < patch_h; ++y) {
            const uint8_t* p = ptch + y * patch_w;
            const uint8_t* row = first + y * size_t{imgS} + k;
            for (uint32_t x = 0; x < wide; x += 8) acc = vpadalq_u16(acc, vmull_u8(vld1_u8(p + x), vld1_u8(row + x)));
            for (uint32_t x = wide; x < patch_w; ++x) tail += uint32_t{p[x]} * row[x];
        }
        dotProducts[k] = vaddvq_u32(acc) + tail;
    }
    dotRowsC(ptch, patch_w, patch_h, first, imgS, k, nNum, dotProducts);
}
