// Remapping, table look-up and depth conversion, portable.
//
// A remap whose source has no pixel has nothing inside: every destination
// pixel takes the outside value. A destination without pixels is not
// touched.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakRemap.h"
#include "cpu/norlakResample.h"

namespace {

using namespace nrk::remap;

// Each remap visits the destination row by row, reads one source coordinate per pixel from the two
// float maps, and either copies the nearest source pixel or blends neighbouring ones. The
// single-channel form does its work in the v2 entry point, which the older one calls with a fixed
// border. Bilinear sampling there reads a padded scratch copy, so that entry point can fail, while
// the RGBA pair sample the source directly and return nothing. The row helpers hand the shared
// loops a start of 0 and the full width.
void lookupRowC(const uint8_t* src, const uint8_t* lut, uint8_t* dst, uint32_t width)
{
    lookupRowFrom(src, lut, dst, 0, width);
}
void widenRowC(const uint8_t* src, uint8_t* dst, uint32_t shift, uint32_t width)
{
    widenRowFrom(src, dst, shift, 0, width);
}
void narrowRowC(const uint8_t* src, uint8_t* dst, uint32_t shift, bool saturate, uint32_t width)
{
    narrowRowFrom(src, dst, shift, saturate, 0, width);
}

} // namespace

nrkStatus nrkRemapu8_v2C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                         uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                         const float32_t* mapY, uint32_t mapStride, nrkInterpolationType interpolation,
                         nrkBorderType borderType, uint8_t borderValue)
{
    // Tested before the size check, so area interpolation is refused even for an empty
    // destination.
    if (interpolation == NORLAK_INTERPOLATION_TYPE_AREA) return NORLAK_EUNSUPPORTED;
    if (dstWidth == 0 || dstHeight == 0) return NORLAK_SUCCESS;
    // borderValue counts only for the constant border; with every other type outside pixels become
    // 0.
    const uint8_t outVal = borderType == NORLAK_BORDER_CONSTANT ? borderValue : 0;
    const bool nearest = interpolation == NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR;
    nrk::resample::PaddedCopy padded;
    const bool empty = srcWidth == 0 || srcHeight == 0;
    // Only bilinear sampling of a non-empty source needs the copy. Its padding holds outVal, so
    // samples at the edge blend towards the outside value. A 4x4 source gives a stride of 6 and 36
    // bytes, with pixel (0, 0) at offset 7. A refused block returns before dst is written.
    if (!nearest && !empty &&
        !padded.build(src, srcWidth, srcHeight, srcStride, 1, nrk::resample::PaddedCopy::kConstant, outVal))
        return NORLAK_ENORES;
    for (uint32_t y = 0; y < dstHeight; ++y) {
        const float* mx = mapRow(mapX, y, mapStride);
        const float* my = mapRow(mapY, y, mapStride);
        // Widened before multiplying: row 65536 at a stride of 65536 would wrap to 0 in 32 bits.
        uint8_t* out = dst + size_t{y} * dstStride;
        for (uint32_t x = 0; x < dstWidth; ++x) {
            if (nearest) {
                const uint64_t at = nearestOffset(mx[x], my[x], srcWidth, srcHeight, srcStride, 1);
                out[x] = at == kOutside ? outVal : src[at];
                continue;
            }
            const Corner c = cornerOf(mx[x], my[x]);
            // The empty test must come first, since the copy was not built then and origin() has
            // no block to point into.
            out[x] = !empty && onPadded(c.x0, c.y0, srcWidth, srcHeight)
                         ? bilinearC(padded.origin(), padded.stride(), mx[x], my[x], c.x0, c.y0)
                         : outVal;
        }
    }
    return NORLAK_SUCCESS;
}

nrkStatus nrkRemapu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                      const float32_t* mapY, uint32_t mapStride, nrkInterpolationType interpolation)
{
    // The undefined border makes outside pixels 0, and the status, including a scratch failure,
    // goes back unchanged.
    return nrkRemapu8_v2C(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, mapX, mapY,
                          mapStride, interpolation, NORLAK_BORDER_UNDEFINED, 0);
}

void nrkRemapRGBA8888NNu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                           const float32_t* mapY, uint32_t mapStride)
{
    if (dstWidth == 0) return; // no pixel in any of the (up to 2^32) rows
    for (uint32_t y = 0; y < dstHeight; ++y) {
        const float* mx = mapRow(mapX, y, mapStride);
        const float* my = mapRow(mapY, y, mapStride);
        uint8_t* out = dst + size_t{y} * dstStride;
        for (uint32_t x = 0; x < dstWidth; ++x) {
            // The offset is already in bytes, so src + at is not scaled by 4 again, unlike x
            // below. Outside pixels get zero in all four channels, alpha included.
            const uint64_t at = nearestOffset(mx[x], my[x], srcWidth, srcHeight, srcStride, 4);
            if (at == kOutside)
                std::memset(out + 4 * size_t{x}, 0, 4);
            else
                std::memcpy(out + 4 * size_t{x}, src + at, 4);
        }
    }
}

void nrkRemapRGBA8888BLu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const float32_t* mapX,
                           const float32_t* mapY, uint32_t mapStride)
{
    if (dstWidth == 0) return; // no pixel in any of the (up to 2^32) rows
    for (uint32_t y = 0; y < dstHeight; ++y) {
        const float* mx = mapRow(mapX, y, mapStride);
        const float* my = mapRow(mapY, y, mapStride);
        uint8_t* out = dst + size_t{y} * dstStride;
        for (uint32_t x = 0; x < dstWidth; ++x)
            rgbaBlendC(src, srcStride, srcWidth, srcHeight, cornerOf(mx[x], my[x]), out + 4 * size_t{x});
    }
}

NRK_LOOKUP_DEPTH_MEMBERS(C);
