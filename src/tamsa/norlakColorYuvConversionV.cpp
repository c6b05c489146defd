// NEON horizontal chroma resampling kernels of the YCbCr layout
// conversions: even-column selection by unzipping, duplication and
// interleaving by multi-register stores. Each body is written once for a
// lane set (16 byte lanes, then one 8-lane step); the rest is finished by
// the scalar loops the C kernels use.
#include "common/norlakHelper.h"
#include "cpu/norlakChromaRows.h"
#include "tamsa/norlakChromaLanesV.h"

using namespace nrk::chroma;
using lanes::vectorised;

// Output k = source 2k for k < floor(length/2): a step of W outputs reads
// 2W source bytes, all below 2 * floor(length/2).
void downsample_horizontalV(const uint8_t* p_src, uint8_t* p_dst, uint32_t length)
{
    const size_t n = length / 2;
    const size_t k = vectorised(n, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        V::store(p_dst + i, V::evenBytes(p_src + 2 * i));
    });
    keepEvenFrom<1>(p_src, p_dst, k, n);
}

// Counted in output bytes (two per pair), so that a step keeps W/2 pairs.
void downsample_horizontal_iV(const uint8_t* p_src, uint8_t* p_dst, uint32_t length)
{
    const size_t n = length / 2;
    const size_t bytes = vectorised(2 * n, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        V::store(p_dst + i, V::evenPairs(p_src + 2 * i));
    });
    keepEvenFrom<2>(p_src, p_dst, bytes / 2, n);
}

void downsample_and_interleave_horizontalV(const uint8_t* p_src1, const uint8_t* p_src2, uint8_t* p_dst,
                                           uint32_t length)
{
    const size_t n = length / 2;
    const size_t k = vectorised(n, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        V::store2(p_dst + 2 * i, V::evenBytes(p_src1 + 2 * i), V::evenBytes(p_src2 + 2 * i));
    });
    keepEvenInterleaveFrom(p_src1, p_src2, p_dst, k, n);
}

void upsample_and_interleave_horizontalV(const uint8_t* p_src1, const uint8_t* p_src2, uint8_t* p_dst,
                                         uint32_t length)
{
    const size_t k = vectorised(length, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        const typename V::T cb = V::load(p_src1 + i), cr = V::load(p_src2 + i);
        V::store4(p_dst + 4 * i, cb, cr, cb, cr);
    });
    doubleInterleaveFrom(p_src1, p_src2, p_dst, k, length);
}

// A 4-way load of W even/odd pair groups: lanes 0 and 1 are the Cb and Cr
// of the even pairs. Reads 4W bytes, all below 4 * floor(length/2).
void downsample_and_deinterleave_horizontalV(const uint8_t* p_src, uint8_t* p_dst1, uint8_t* p_dst2,
                                             uint32_t length)
{
    const size_t n = length / 2;
    const size_t k = vectorised(n, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        const auto groups = V::load4(p_src + 4 * i);
        V::store(p_dst1 + i, groups.val[0]);
        V::store(p_dst2 + i, groups.val[1]);
    });
    keepEvenDeinterleaveFrom(p_src, p_dst1, p_dst2, k, n);
}

void upsample_and_deinterleave_horizontalV(const uint8_t* p_src, uint8_t* p_dst1, uint8_t* p_dst2, uint32_t length)
{
    const size_t k = vectorised(length, 0, [&](auto v, size_t i) {
        using V = decltype(v);
        const auto pairs = V::load2(p_src + 2 * i);
        V::store2(p_dst1 + 2 * i, pairs.val[0], pairs.val[0]);
        V::store2(p_dst2 + 2 * i, pairs.val[1], pairs.val[1]);
    });
    doubleDeinterleaveFrom(p_src, p_dst1, p_dst2, k, length);
}
