// NEON chroma up-sampling and (de)interleaving row kernels. Each body is
// written once for a lane set V (16 or 8 byte lanes, see
// norlakChromaLanesV.h); the elements after the last whole vector are done
// by the scalar loops the C kernels use, so both give the same bytes.
#include "common/norlakHelper.h"
#include "cpu/norlakChromaRows.h"
#include "tamsa/norlakChromaLanesV.h"

#include <cstring>

using namespace nrk::chroma;
using lanes::vectorised;

// Outputs 2k+1 .. 2k+2W come from samples k .. k+W, so a step needs one
// sample past its W (lookahead 1): the last sample is never read ahead of.
void chroma_up_hori_planarV(const uint8_t* p_chroma, uint8_t* p_chroma_upsample, uint32_t length)
{
    if (length == 0) return;
    p_chroma_upsample[0] = p_chroma[0];
    const size_t k = vectorised(length, 1, [&](auto v, size_t i) {
        using V = decltype(v);
        const typename V::T a = V::load(p_chroma + i), b = V::load(p_chroma + i + 1);
        V::store2(p_chroma_upsample + 2 * i + 1, V::near3(a, b), V::near3(b, a));
    });
    upHorizontalFrom<1>(p_chroma, p_chroma_upsample, k, length);
}

void chroma_up_2d_planarV(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                          uint32_t length)
{
    if (length == 0) return;
    up2dHead<1>(p_chroma_near, p_chroma_far, p_chroma_upsample);
    const size_t k = vectorised(length, 1, [&](auto v, size_t i) {
        using V = decltype(v);
        const typename V::T n0 = V::load(p_chroma_near + i), n1 = V::load(p_chroma_near + i + 1);
        const typename V::T f0 = V::load(p_chroma_far + i), f1 = V::load(p_chroma_far + i + 1);
        V::store2(p_chroma_upsample + 2 * i + 1, V::near9(n0, f0, n1, f1), V::near9(n1, f1, n0, f0));
    });
    up2dFrom<1>(p_chroma_near, p_chroma_far, p_chroma_upsample, k, length);
}

void chroma_up_vertV(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                     uint32_t length)
{
    const size_t count = 2 * static_cast<size_t>(length);
    const size_t i0 = vectorised(count, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        V::store(p_chroma_upsample + i, V::near3(V::load(p_chroma_near + i), V::load(p_chroma_far + i)));
    });
    upVerticalFrom(p_chroma_near, p_chroma_far, p_chroma_upsample, i0, count);
}

// Interleaved rows: a 2-way load splits W pairs into Cb and Cr lanes, and a
// 4-way store lays the two phases of both channels back as pairs 2k+1 ..
// 2k+2W. One pair past the W is read (lookahead 1 pair).
void chroma_up_horiV(const uint8_t* p_chroma, uint8_t* p_chroma_upsample, uint32_t length)
{
    const size_t pairs = length / 2;
    if (pairs == 0) return;
    p_chroma_upsample[0] = p_chroma[0];
    p_chroma_upsample[1] = p_chroma[1];
    const size_t k = vectorised(pairs, 1, [&](auto v, size_t i) {
        using V = decltype(v);
        const auto a = V::load2(p_chroma + 2 * i), b = V::load2(p_chroma + 2 * i + 2);
        V::store4(p_chroma_upsample + 4 * i + 2, V::near3(a.val[0], b.val[0]), V::near3(a.val[1], b.val[1]),
                  V::near3(b.val[0], a.val[0]), V::near3(b.val[1], a.val[1]));
    });
    upHorizontalFrom<2>(p_chroma, p_chroma_upsample, k, pairs);
}

void chroma_up_2dV(const uint8_t* p_chroma_near, const uint8_t* p_chroma_far, uint8_t* p_chroma_upsample,
                   uint32_t length)
{
    const size_t pairs = length / 2;
    if (pairs == 0) return;
    up2dHead<2>(p_chroma_near, p_chroma_far, p_chroma_upsample);
    const size_t k = vectorised(pairs, 1, [&](auto v, size_t i) {
        using V = decltype(v);
        const auto n0 = V::load2(p_chroma_near + 2 * i), n1 = V::load2(p_chroma_near + 2 * i + 2);
        const auto f0 = V::load2(p_chroma_far + 2 * i), f1 = V::load2(p_chroma_far + 2 * i + 2);
        V::store4(p_chroma_upsample + 4 * i + 2, V::near9(n0.val[0], f0.val[0], n1.val[0], f1.val[0]),
                  V::near9(n0.val[1], f0.val[1], n1.val[1], f1.val[1]),
                  V::near9(n1.val[0], f1.val[0], n0.val[0], f0.val[0]),
                  V::near9(n1.val[1], f1.val[1], n0.val[1], f0.val[1]));
    });
    up2dFrom<2>(p_chroma_near, p_chroma_far, p_chroma_upsample, k, pairs);
}

void inrk_yuv_deinterleave_cbcrV(const uint8_t* p_chroma_line, uint32_t chroma_width, uint8_t* p_cb_line,
                                 uint8_t* p_cr_line, uint8_t* p_chroma_line_copy)
{
    const size_t k = vectorised(chroma_width, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        const auto pairs = V::load2(p_chroma_line + 2 * i);
        V::store(p_cb_line + i, pairs.val[0]);
        V::store(p_cr_line + i, pairs.val[1]);
    });
    deinterleaveFrom(p_chroma_line, p_cb_line, p_cr_line, k, chroma_width);
    if (p_chroma_line_copy) std::memmove(p_chroma_line_copy, p_chroma_line, 2 * static_cast<size_t>(chroma_width));
}

void inrk_yuv_interleave_chromaV(uint8_t* p_chroma_line, uint32_t chroma_width, const uint8_t* p_c0_line,
                                 const uint8_t* p_c1_line)
{
    const size_t k = vectorised(chroma_width, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        V::store2(p_chroma_line + 2 * i, V::load(p_c0_line + i), V::load(p_c1_line + i));
    });
    interleaveFrom(p_chroma_line, p_c0_line, p_c1_line, k, chroma_width);
}
