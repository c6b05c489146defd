// Drivers of the chroma up-samplers and of the two-channel split and merge.
// They walk the rows and hand each one to the kernel that the helper
// pointer holds at the start of the call (C or NEON, see the mode).
// Row offsets are 64-bit: a row r of a large image sits at r * stride even
// where that passes 4 GiB.
#include "common/norlakHelper.h"
#include "cpu/norlakChromaRows.h"
#include "cpu/norlakEdgeWeighting.h"

#include <cstring>

namespace {

inline const uint8_t* rowOf(const uint8_t* plane, size_t r, size_t stride) { return plane + r * stride; }
inline uint8_t* rowOf(uint8_t* plane, size_t r, size_t stride) { return plane + r * stride; }

// Vertical 2x of rows of B bytes: the first and last output rows copy the
// first and last source rows; output rows 2i-1 and 2i lie between source
// rows i-1 and i, nearer to i-1 and to i respectively. The kernel works on
// pairs, so an odd last byte (planes of odd width) is interpolated here with
// the kernel's formula.
void upsampleVertical(const uint8_t* src, uint32_t srcHeight, size_t srcStride, uint8_t* dst, size_t dstStride,
                      size_t rowBytes)
{
    const pfnchroma_up_vert vert = NRK_HELPER_CALL(chroma_up_vert_);
    const auto interpolate = [&](const uint8_t* nearRow, const uint8_t* farRow, uint8_t* out) {
        vert(nearRow, farRow, out, static_cast<uint32_t>(rowBytes / 2));
        if (rowBytes & 1) nrk::chroma::upVerticalFrom(nearRow, farRow, out, rowBytes - 1, rowBytes);
    };
    std::memcpy(dst, src, rowBytes);
    for (size_t i = 1; i < srcHeight; ++i) {
        const uint8_t* above = rowOf(src, i - 1, srcStride);
        const uint8_t* below = rowOf(src, i, srcStride);
        interpolate(above, below, rowOf(dst, 2 * i - 1, dstStride));
        interpolate(below, above, rowOf(dst, 2 * i, dstStride));
    }
    std::memcpy(rowOf(dst, 2 * static_cast<size_t>(srcHeight) - 1, dstStride),
                rowOf(src, srcHeight - 1, srcStride), rowBytes);
}

// 2-D 2x: the first and last output rows are the horizontally up-sampled
// first and last source rows, the others mix two source rows 3:1.
// length is what the kernels count (samples, or bytes of pairs).
template <class Hori, class TwoD>
void upsample2D(Hori hori, TwoD twoD, const uint8_t* src, uint32_t srcHeight, size_t srcStride, uint8_t* dst,
                size_t dstStride, uint32_t length)
{
    hori(src, dst, length);
    for (size_t i = 1; i < srcHeight; ++i) {
        const uint8_t* above = rowOf(src, i - 1, srcStride);
        const uint8_t* below = rowOf(src, i, srcStride);
        twoD(above, below, rowOf(dst, 2 * i - 1, dstStride), length);
        twoD(below, above, rowOf(dst, 2 * i, dstStride), length);
    }
    hori(rowOf(src, srcHeight - 1, srcStride), rowOf(dst, 2 * static_cast<size_t>(srcHeight) - 1, dstStride), length);
}

template <class Hori>
void upsampleHorizontal(Hori hori, const uint8_t* src, uint32_t srcHeight, size_t srcStride, uint8_t* dst,
                        size_t dstStride, uint32_t length)
{
    for (size_t r = 0; r < srcHeight; ++r) hori(rowOf(src, r, srcStride), rowOf(dst, r, dstStride), length);
}

} // namespace

void nrkUpsampleVerticalu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* dst, uint32_t dstStride)
{
    upsampleVertical(src, srcHeight, srcStride, dst, dstStride, srcWidth);
}

void nrkUpsampleVerticalInterleavedu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                       uint8_t* dst, uint32_t dstStride)
{
    upsampleVertical(src, srcHeight, srcStride, dst, dstStride, 2 * static_cast<size_t>(srcWidth));
}

// The entry bounds both strides by 2*srcWidth and 4*srcWidth in 32 bits, so
// the byte length 2*srcWidth below fits.
void nrkUpsampleHorizontalInterleavedu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                         uint32_t srcStride, uint8_t* dst, uint32_t dstStride)
{
    upsampleHorizontal(NRK_HELPER_CALL(chroma_up_hori_), src, srcHeight, srcStride, dst, dstStride, 2 * srcWidth);
}

// Horizontal 2x of planes, interpolated 3:1 and co-sited like the other
// up-samplers of this family.
void nrkUpsampleHorizontalu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                              uint8_t* dst, uint32_t dstStride)
{
    upsampleHorizontal(NRK_HELPER_CALL(chroma_up_hori_planar_), src, srcHeight, srcStride, dst, dstStride, srcWidth);
}

void nrkUpsample2Du8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstStride)
{
    upsample2D(NRK_HELPER_CALL(chroma_up_hori_planar_), NRK_HELPER_CALL(chroma_up_2d_planar_), src, srcHeight,
               srcStride, dst, dstStride, srcWidth);
}

void nrkUpsample2DInterleavedu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 uint8_t* dst, uint32_t dstStride)
{
    upsample2D(NRK_HELPER_CALL(chroma_up_hori_), NRK_HELPER_CALL(chroma_up_2d_), src, srcHeight, srcStride, dst,
               dstStride, 2 * srcWidth);
}

// Zero strides are the packed rows (the entry passes them through).
void nrkDeinterleaveu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst0,
                        uint32_t dst0Stride, uint8_t* dst1, uint32_t dst1Stride)
{
    const size_t s = srcStride ? srcStride : 2 * static_cast<size_t>(srcWidth);
    const size_t d0 = dst0Stride ? dst0Stride : srcWidth;
    const size_t d1 = dst1Stride ? dst1Stride : srcWidth;
    const pfninrk_yuv_deinterleave_cbcr split = NRK_HELPER_CALL(inrk_yuv_deinterleave_cbcr_);
    if (s == 2 * d0 && d0 == srcWidth && d1 == srcWidth) {
        // Packed planes split as one long row (in pieces whose pair count
        // fits the kernel's 32-bit length): the result does not depend on
        // where rows end.
        const size_t pairs = d0 * srcHeight, piece = size_t{1} << 30;
        for (size_t k = 0; k < pairs; k += piece)
            split(src + 2 * k, static_cast<uint32_t>(pairs - k < piece ? pairs - k : piece), dst0 + k, dst1 + k,
                  nullptr);
        return;
    }
    for (size_t r = 0; r < srcHeight; ++r)
        split(rowOf(src, r, s), srcWidth, rowOf(dst0, r, d0), rowOf(dst1, r, d1), nullptr);
}

void nrkInterleaveu8C(const uint8_t* src0, const uint8_t* src1, uint32_t imageWidth, uint32_t imageHeight,
                      uint32_t src0Stride, uint32_t src1Stride, uint8_t* dst, uint32_t dstStride)
{
    const pfninrk_yuv_interleave_chroma merge = NRK_HELPER_CALL(inrk_yuv_interleave_chroma_);
    for (size_t r = 0; r < imageHeight; ++r)
        merge(rowOf(dst, r, dstStride), imageWidth, rowOf(src0, r, src0Stride), rowOf(src1, r, src1Stride));
}

// ---------------------------------------------------------------------------
// Wavelet-domain edge weighting (see norlakEdgeWeighting.h). An edge limit
// of 0 leaves the map as it is, and so does a map whose LL band is narrower
// or shorter than two samples: its gradients would need LL samples that do
// not exist.

void dwt_edge_weighting(int16_t* p_input, uint32_t width, uint32_t height, size_t stride, uint32_t weight,
                        uint32_t edge_limit, uint32_t hl_threshold, uint32_t hh_threshold,
                        uint32_t edge_denoise_factor)
{
    nrk::edge::Map map(p_input, width, height, stride);
    if (edge_limit == 0 || !map.usable()) return;
    const nrk::edge::Weights w(weight, edge_denoise_factor, hl_threshold, hh_threshold, edge_limit);
    for (size_t i = 0; i < map.ch; ++i) nrk::edge::weighRow(map, i, 0, map.cols, w);
    nrk::edge::weighLastColumn(map, w);
}

void nrkEdgeWeightings16C(int16_t* edgeMap, uint32_t edgeMapWidth, uint32_t edgeMapHeight, uint32_t edgeMapStride,
                          uint32_t weight, uint32_t edge_limit, uint32_t hl_threshold, uint32_t hh_threshold,
                          uint32_t edge_denoise_factor)
{
    nrk::edge::weighMap<dwt_edge_weighting>(edgeMap, edgeMapWidth, edgeMapHeight, edgeMapStride, weight, edge_limit,
                                            hl_threshold, hh_threshold, edge_denoise_factor);
}
