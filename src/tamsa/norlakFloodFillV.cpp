// Flood fill, NEON members: the shared scan-line driver with a scanner that
// tests 16 pixels a step when looking for the next fillable pixel and when
// extending a run to the right, 8 when extending it to the left, and
// finishes each with the portable loop, so runs, order and results equal
// the portable members'.
#include "cpu/norlakFloodFillMembers.h"
#include "tamsa/norlakV.h"

namespace {

using nrk::flood::ScanC;

struct ScanV {
    template <bool CheckDst>
    static uint8x16_t fillable16(const uint8_t* s, const uint8_t* d, int64_t x, uint8x16_t v)
    {
        const uint8x16_t same = vceqq_u8(vld1q_u8(s + x), v);
        return CheckDst ? vandq_u8(same, vceqzq_u8(vld1q_u8(d + x))) : same;
    }
    template <bool CheckDst>
    static uint8x8_t fillable8(const uint8_t* s, const uint8_t* d, int64_t x, uint8x8_t v)
    {
        const uint8x8_t same = vceq_u8(vld1_u8(s + x), v);
        return CheckDst ? vand_u8(same, vceqz_u8(vld1_u8(d + x))) : same;
    }

    static int64_t next(const uint8_t* s, const uint8_t* d, int64_t k, int64_t b, uint8_t v)
    {
        const uint8x16_t vv = vdupq_n_u8(v);
        // Skip blocks of 16 with no fillable pixel.
        while (k >= 0 && k + 15 <= b && vmaxvq_u8(fillable16<true>(s, d, k, vv)) == 0) k += 16;
        return ScanC::next(s, d, k, b, v);
    }
    template <bool CheckDst>
    static int64_t left(const uint8_t* s, const uint8_t* d, int64_t k, uint8_t v)
    {
        const uint8x8_t vv = vdup_n_u8(v);
        while (k >= 8 && vminv_u8(fillable8<CheckDst>(s, d, k - 8, vv)) == 0xFF) k -= 8;
        return ScanC::left<CheckDst>(s, d, k, v);
    }
    template <bool CheckDst>
    static int64_t right(const uint8_t* s, const uint8_t* d, int64_t k, int64_t width, uint8_t v)
    {
        const uint8x16_t vv = vdupq_n_u8(v);
        while (k + 16 < width && vminvq_u8(fillable16<CheckDst>(s, d, k + 1, vv)) == 0xFF) k += 16;
        return ScanC::right<CheckDst>(s, d, k, width, v);
    }
};

} // namespace

void nrkFloodfillCommonu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                           nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer);

// The fill itself on a prepared output, queue in lineBuffer; a queue that
// cannot grow is logged.
void nrkFloodfillCommonu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                           nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer)
{
    if (newVal == 0 || xBegin >= srcWidth || yBegin >= srcHeight) {
        nrk::flood::refusedSimple("newVal != 0 && seed inside the image");
        return;
    }
    if (!nrk::flood::floodFill<ScanV>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                                      connectivity, lineBuffer, nrk::flood::lineCapacity(srcWidth, srcHeight)))
        nrk::flood::refusedSimple("run queue");
}

void nrkFloodfillSimpleu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                           nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer)
{
    nrk::flood::simple<ScanV>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                              connectivity, lineBuffer);
}

nrkStatus nrkFloodfillMergedu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                uint8_t* dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                                nrkConnectedComponent* cc, uint8_t connectivity)
{
    return nrk::flood::merged<ScanV>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                                     connectivity);
}
