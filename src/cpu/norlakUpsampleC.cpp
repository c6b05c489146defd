// Portable chroma up-sampling and (de)interleaving row kernels, reached
// through the helper pointers chroma_up_*_ and inrk_yuv_*_. The loops
// themselves live in norlakChromaRows.h, where the NEON kernels find them
// for their tails.
#include "common/norlakHelper.h"
#include "cpu/norlakChromaRows.h"

#include <cstring>

using namespace nrk::chroma;

void chroma_up_hori_planarC(const uint8_t* p_chroma, uint8_t* p_chroma_upsample, uint32_t length)
{
    if (length == 0) return;
    p_chroma_upsample[0] = p_chroma[0];
    upHorizontalFrom<1>(p_chroma, p_chroma_upsample, 0, length);
}

void chroma_up_2d_planarC(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                          uint32_t length)
{
    if (length == 0) return;
    up2dHead<1>(p_chroma_near, p_chroma_far, p_chroma_upsample);
    up2dFrom<1>(p_chroma_near, p_chroma_far, p_chroma_upsample, 0, length);
}

// length counts pairs: the row has 2*length bytes.
void chroma_up_vertC(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                     uint32_t length)
{
    upVerticalFrom(p_chroma_near, p_chroma_far, p_chroma_upsample, 0, 2 * static_cast<size_t>(length));
}

// length counts bytes of interleaved pairs; an odd last byte is no pair and
// is neither read nor answered.
void chroma_up_horiC(const uint8_t* p_chroma, uint8_t* p_chroma_upsample, uint32_t length)
{
    const size_t pairs = length / 2;
    if (pairs == 0) return;
    p_chroma_upsample[0] = p_chroma[0];
    p_chroma_upsample[1] = p_chroma[1];
    upHorizontalFrom<2>(p_chroma, p_chroma_upsample, 0, pairs);
}

void chroma_up_2dC(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                   uint32_t length)
{
    const size_t pairs = length / 2;
    if (pairs == 0) return;
    up2dHead<2>(p_chroma_near, p_chroma_far, p_chroma_upsample);
    up2dFrom<2>(p_chroma_near, p_chroma_far, p_chroma_upsample, 0, pairs);
}

// A non-null p_chroma_line_copy also receives the 2*chroma_width source
// bytes unchanged (a caller keeping the interleaved row gets it in the same
// pass).
void inrk_yuv_deinterleave_cbcrC(const uint8_t* p_chroma_line, uint32_t chroma_width, uint8_t* p_cb_line,
                                 uint8_t* p_cr_line, uint8_t* p_chroma_line_copy)
{
    deinterleaveFrom(p_chroma_line, p_cb_line, p_cr_line, 0, chroma_width);
    if (p_chroma_line_copy) std::memmove(p_chroma_line_copy, p_chroma_line, 2 * static_cast<size_t>(chroma_width));
}

void inrk_yuv_interleave_chromaC(uint8_t* p_chroma_line, uint32_t chroma_width, const uint8_t* p_c0_line,
                                 const uint8_t* p_c1_line)
{
    interleaveFrom(p_chroma_line, p_c0_line, p_c1_line, 0, chroma_width);
}
