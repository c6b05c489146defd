// Portable FAST-9 and FAST-10 corners: the four detectors, the two corner
// score kernels, the six score detectors and the portable strength and
// suppression rows. The detectors run the row pre-test, then the segment
// test on its candidates (see cpu/norlakFast.h); the NEON ones walk rows
// of strengths, the same corners in the same order.
//
// The score detectors are the matching detector with each corner's score
// (scores[i] belongs to corner i). With nmsEnabled they keep a corner only
// when its score is strictly above the scores of its 8 neighbours, a pixel
// that is no corner (or is masked out) scoring 0; the limit then counts the
// kept corners. Their tempBuf is never written (its size is not stated):
// the ring of score rows comes from the scratch service. Every slot of
// their table members holds these portable functions; their rows of corner
// strengths and the suppression go through the helper pointers
// fast9StrengthRun_, fast10StrengthRun_ and fastSuppressRun_, NEON in the
// NEON mode.
#include "common/norlakHelper.h"
#include "cpu/norlakFast.h"

using namespace nrk::fast;

int fast9_corner_scoreC(const uint8_t* p, const int* pixel, int) { return scoreOf<9>(p, pixel); }
int fast10_corner_scoreC(const uint8_t* p, const int* pixel, int) { return scoreOf<10>(p, pixel); }

bool fast9StrengthRunC(const uint8_t* p, uint32_t, const ptrdiff_t* off, int b, uint8_t* str, uint8_t* work,
                       uint32_t count)
{
    return strengthRun<9>(p, off, b, str, work, count);
}
bool fast10StrengthRunC(const uint8_t* p, uint32_t, const ptrdiff_t* off, int b, uint8_t* str, uint8_t* work,
                        uint32_t count)
{
    return strengthRun<10>(p, off, b, str, work, count);
}
bool fastSuppressRunC(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* keep, uint32_t count)
{
    return suppressRun(up, mid, down, keep, count);
}

NRK_FAST_PLAIN(nrkCornerFast9u8C, 9, ScalarPreTest{})
NRK_FAST_MASKED(nrkCornerFast9InMasku8C, 9, ScalarPreTest{})
NRK_FAST_PLAIN(nrkCornerFast10u8C, 10, ScalarPreTest{})
NRK_FAST_MASKED(nrkCornerFast10InMasku8C, 10, ScalarPreTest{})

NRK_FAST_SCORE(nrkCornerFast9Scoreu8C, 9)
NRK_FAST_MASKED_SCORE(nrkCornerFast9InMaskScoreu8C, 9)
NRK_FAST_SCORE_NMS(nrkCornerFast9Scoreu8_v2C, 9)
NRK_FAST_MASKED_SCORE_NMS(nrkCornerFast9InMaskScoreu8_v2C, 9)
NRK_FAST_SCORE_NMS(nrkCornerFast10Scoreu8C, 10)
NRK_FAST_MASKED_SCORE_NMS(nrkCornerFast10InMaskScoreu8C, 10)
