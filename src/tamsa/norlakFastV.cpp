// NEON FAST-9 corners: the two FAST-9 detectors, the FAST-9 strength rows
// and the 3x3 suppression rows (also the row kernels of the portable score
// detectors, through their helper pointers), the FAST-9 corner score kernel,
// the row pre-test and the one-centre segment test. The strength walk and
// the corner lists are the portable ones (cpu/norlakFast.h), so C and NEON
// list the same corners.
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

bool fast9StrengthRunV(const uint8_t* p, uint32_t, const ptrdiff_t* off, int b, uint8_t* str, uint8_t* work,
                       uint32_t count)
{
    return lanes::strengthRun<9>(p, off, b, str, work, count);
}

// Sixteen strengths a vector; most blocks hold no strength of 2 or more
// and end after one test.
bool fastSuppressRunV(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* keep, uint32_t count)
{
    if (count < 16) return suppressRun(up, mid, down, keep, count);
    const uint8x16_t one = vdupq_n_u8(1);
    return lanes::blocksOfRow(keep, count, [&](size_t i) __attribute__((always_inline)) {
        const uint8x16_t s = vld1q_u8(mid + i);
        if (!lanes::anyLane(vcgtq_u8(s, one))) return vdupq_n_u8(0);
        auto above = [&](const uint8_t* r) __attribute__((always_inline)) {
            return vandq_u8(vandq_u8(vcgtq_u8(s, vld1q_u8(r + i - 1)), vcgtq_u8(s, vld1q_u8(r + i))),
                            vcgtq_u8(s, vld1q_u8(r + i + 1)));
        };
        const uint8x16_t sides = vandq_u8(vcgtq_u8(s, vld1q_u8(mid + i - 1)), vcgtq_u8(s, vld1q_u8(mid + i + 1)));
        const uint8x16_t top = vandq_u8(vandq_u8(above(up), above(down)), vandq_u8(sides, vcgtq_u8(s, one)));
        return vandq_u8(s, top);
    });
}

NRK_FAST_PLAIN(nrkCornerFast9u8_v2V, 9, (StrengthRows{fast9StrengthRunV, nullptr}))
NRK_FAST_MASKED(nrkCornerFast9InMasku8_v2V, 9, (StrengthRows{fast9StrengthRunV, nullptr}))
