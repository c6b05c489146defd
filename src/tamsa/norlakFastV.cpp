// NEON FAST-9 corners: the row pre-test shared by the four NEON detectors
// (and, through fastPreTestRun_, the portable score detectors),
// the two FAST-9 detectors and the FAST-9 corner score kernel. The walk,
// the segment test on the pre-test's candidates and the corner lists are
// the portable ones (cpu/norlakFast.h), so C and NEON list the same corners.
#include "common/norlakHelper.h"
#include "cpu/norlakFast.h"
#include "tamsa/norlakFastLanesV.h"

using namespace nrk::fast;

// Sixteen pixels a block: hi = c + B and lo = c - B saturate in 8 bits, and
// a pixel stays a candidate (row_mask 0) only when each of the 8 opposite
// circle pairs has its maximum above hi or its minimum below lo.
void nrkIsPixelACorner(const uint8_t* p, uint32_t stride, int32_t barrier, uint8_t* row_mask, int32_t numLoops)
{
    ptrdiff_t off[16];
    make_offsets(off, stride);
    const uint8x16_t b = vdupq_n_u8(static_cast<uint8_t>(clampBarrier(barrier)));
    for (int32_t i = 0; i < numLoops; ++i, p += 16, row_mask += 16) {
        const uint8x16_t c = vld1q_u8(p), hi = vqaddq_u8(c, b), lo = vqsubq_u8(c, b);
        auto pass = [&](int k) {
            const uint8x16_t u = vld1q_u8(p + off[k]), v = vld1q_u8(p + off[k + 8]);
            return vorrq_u8(vcgtq_u8(vmaxq_u8(u, v), hi), vcltq_u8(vminq_u8(u, v), lo));
        };
        // The vertical and horizontal pairs reject flat and edge pixels;
        // most blocks end there.
        uint8x16_t all = vandq_u8(pass(0), pass(4));
        if (vmaxvq_u8(all) != 0)
            for (int k : {1, 2, 3, 5, 6, 7}) all = vandq_u8(all, pass(k));
        vst1q_u8(row_mask, vmvnq_u8(all));
    }
}

bool check_fast9_corner(const uint8_t* p, const ptrdiff_t* pixel, int barrier)
{
    return lanes::segmentTest<9>(p, pixel, barrier);
}

int fast9_corner_scoreV(const uint8_t* p, const int* pixel, int) { return lanes::cornerScore<9>(p, pixel); }

void fastPreTestRunV(const uint8_t* p, uint32_t stride, const ptrdiff_t* off, int b, uint8_t* rowMask, uint32_t count)
{
    NeonPreTest{}(p, stride, off, b, rowMask, count);
}

NRK_FAST_PLAIN(nrkCornerFast9u8_v2V, 9, "nrkCornerFast9u8_v2", NeonPreTest)
NRK_FAST_MASKED(nrkCornerFast9InMasku8_v2V, 9, "nrkCornerFast9InMasku8_v2", NeonPreTest)
