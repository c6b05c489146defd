// Fixed-point complex values of the FFT: CWord2x32 holds a complex value in
// one 64-bit word (real part in the low 32 bits, imaginary part in the high
// 32 bits), CWord2x16 a Q15 twiddle factor in one 32-bit word (real part in
// the low 16 bits, imaginary part in the high 16 bits).
#pragma once

#include "processor/norlakBasicOp.h"

#include <cstdint>

namespace nrk::fft {

struct CWord2x32 {
    Word32 re, im;
};
static_assert(sizeof(CWord2x32) == 8);

typedef uint32_t CWord2x16;

constexpr CWord2x16 cw16(int re, int im)
{
    return static_cast<uint32_t>(static_cast<uint16_t>(re)) | static_cast<uint32_t>(static_cast<uint16_t>(im)) << 16;
}
inline Word16 twiddleRe(CWord2x16 w) { return static_cast<Word16>(static_cast<uint16_t>(w & 0xFFFFu)); }
inline Word16 twiddleIm(CWord2x16 w) { return static_cast<Word16>(static_cast<uint16_t>(w >> 16)); }

} // namespace nrk::fft
