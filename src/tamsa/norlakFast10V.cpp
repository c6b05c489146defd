// NEON FAST-10 corners: the FAST-9 detectors with runs of 10 (the row
// pre-test nrkIsPixelACorner lives in the FAST-9 module).
#include "common/norlakHelper.h"
#include "cpu/norlakFast.h"
#include "tamsa/norlakFastLanesV.h"

using namespace nrk::fast;

bool check_fast10_corner(const uint8_t* p, const ptrdiff_t* pixel, int barrier)
{
    return lanes::segmentTest<10>(p, pixel, barrier);
}

int fast10_corner_scoreV(const uint8_t* p, const int* pixel, int) { return lanes::cornerScore<10>(p, pixel); }

NRK_FAST_PLAIN(nrkCornerFast10u8V, 10, "nrkCornerFast10u8", NeonPreTest)
NRK_FAST_MASKED(nrkCornerFast10InMasku8V, 10, "nrkCornerFast10InMasku8", NeonPreTest)
