// NEON first-word tests of the code book model (codeBookStill_,
// codeBookInBox_): one pixel a step, its first word's 12 box bytes (min,
// max, learnLow, learnHigh) in one vector against 12 bounds formed from the
// pixel by a saturating add and subtract, min and learnLow lanes by "<=",
// max and learnHigh lanes by ">=". Saturation is what the portable tests
// (cpu/norlakBGCodeBook.h) spell out: learnLow <= sat(v - b) is learnLow <=
// v - b or learnLow == 0, and min <= sat(v + minMod) is min <= v + minMod.
// The pixel comes from an 8-byte load starting at it or, for the last two
// pixels of a run, ending at it; runs of one or two pixels go through the
// portable test.
#include "common/norlakHelper.h"
#include "cpu/norlakBGCodeBook.h"
#include "tamsa/norlakV.h"

#include <cstddef>
#include <cstring>

static_assert(offsetof(nrkBGCodeWord, max) == offsetof(nrkBGCodeWord, min) + 3 &&
                  offsetof(nrkBGCodeWord, learnLow) == offsetof(nrkBGCodeWord, min) + 6 &&
                  offsetof(nrkBGCodeWord, learnHigh) == offsetof(nrkBGCodeWord, min) + 9 &&
                  offsetof(nrkBGCodeWord, min) + 16 <= sizeof(nrkBGCodeWord),
              "a word's box is 12 consecutive bytes with 16 readable from its start");

namespace {

// up and down: per box lane the amount added to and taken from the pixel's
// channel (one of them 0); lanes 12..15 (padding) are held to 255 by "<=".
template <class Tail>
inline __attribute__((always_inline)) void firstWordTest(nrkBGCodeWord* const* cell, const uint8_t* rgb, uint32_t n,
                                                         const uint8_t* up, const uint8_t* down, uint8_t* fits,
                                                         Tail tail)
{
    // The pixel's channels spread over the box lanes from an 8-byte load at
    // the pixel, or (the last two pixels of the run) ending at the pixel.
    static const uint8_t kSpread[2][16] = {{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF},
                                           {5, 6, 7, 5, 6, 7, 5, 6, 7, 5, 6, 7, 0xFF, 0xFF, 0xFF, 0xFF}};
    static const uint8_t kByLe[16] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint8x16_t add = vld1q_u8(up), sub = vld1q_u8(down), byLe = vld1q_u8(kByLe);
    auto test = [&](uint32_t x, size_t at, uint8x16_t spread) __attribute__((always_inline)) {
        const nrkBGCodeWord* e = cell[x];
        if (!e) {
            fits[x] = 0;
            return;
        }
        uint64_t px;
        std::memcpy(&px, rgb + at, 8);
        const uint8x16_t v = vqtbl1q_u8(vreinterpretq_u8_u64(vdupq_n_u64(px)), spread);
        const uint8x16_t bound = vqsubq_u8(vqaddq_u8(v, add), sub);
        const uint8x16_t box = vld1q_u8(e->min);
        const uint8x16_t ok = vbslq_u8(byLe, vcleq_u8(box, bound), vcgeq_u8(box, bound));
        fits[x] = static_cast<uint8_t>(vminvq_u8(ok) & 1);
    };
    const uint8x16_t ahead = vld1q_u8(kSpread[0]), behind = vld1q_u8(kSpread[1]);
    uint32_t x = 0;
    for (; x + 2 < n; ++x) test(x, size_t{x} * 3, ahead);
    // 3x + 3 >= 8 from the third pixel on.
    for (; x < n && x >= 2; ++x) test(x, size_t{x} * 3 - 5, behind);
    for (; x < n; ++x) fits[x] = tail(cell[x], rgb + size_t{x} * 3) ? 1 : 0;
}

} // namespace

void codeBookStillV(nrkBGCodeWord* const* cell, const uint8_t* rgb, uint32_t n, const uint8_t* cbBound, uint8_t* fits)
{
    const uint8_t b[3] = {cbBound[0], cbBound[1], cbBound[2]};
    const uint8_t up[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, b[0], b[1], b[2], 255, 255, 255, 255};
    const uint8_t down[16] = {0, 0, 0, 0, 0, 0, b[0], b[1], b[2], 0, 0, 0, 0, 0, 0, 0};
    firstWordTest(cell, rgb, n, up, down, fits,
                  [&](const nrkBGCodeWord* e, const uint8_t* v) { return nrk::codebook::still(e, v, b); });
}

void codeBookInBoxV(nrkBGCodeWord* const* cell, const uint8_t* rgb, uint32_t n, const uint8_t* mods, uint8_t* fits)
{
    const uint8_t m[6] = {mods[0], mods[1], mods[2], mods[3], mods[4], mods[5]};
    // The learning lanes always pass: bound 255 by "<=", 0 by ">=".
    const uint8_t up[16] = {m[0], m[1], m[2], 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255};
    const uint8_t down[16] = {0, 0, 0, m[3], m[4], m[5], 0, 0, 0, 255, 255, 255, 0, 0, 0, 0};
    firstWordTest(cell, rgb, n, up, down, fits,
                  [&](const nrkBGCodeWord* e, const uint8_t* v) { return nrk::codebook::inBox(e, v, m); });
}
