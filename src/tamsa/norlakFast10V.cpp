// NEON FAST-10 corners: the FAST-9 detectors with runs of 10 and their
// strength rows (the row pre-test nrkIsPixelACorner and the suppression
// rows live in the FAST-9 module).
#include "common/norlakHelper.h"
#include "cpu/norlakFast.h"
#include "tamsa/norlakFastLanesV.h"

using namespace nrk::fast;

bool check_fast10_corner(const uint8_t* p, const ptrdiff_t* pixel, int barrier)
{
    return lanes::segmentTest<10>(p, pixel, barrier);
}

int fast10_corner_scoreV(const uint8_t* p, const int* pixel, int) { return lanes::cornerScore<10>(p, pixel); }

bool fast10StrengthRunV(const uint8_t* p, uint32_t, const ptrdiff_t* off, int b, uint8_t* str, uint8_t* work,
                        uint32_t count)
{
    return lanes::strengthRun<10>(p, off, b, str, work, count);
}

NRK_FAST_PLAIN(nrkCornerFast10u8V, 10, (StrengthRows{fast10StrengthRunV, nullptr}))
NRK_FAST_MASKED(nrkCornerFast10InMasku8V, 10, (StrengthRows{fast10StrengthRunV, nullptr}))
