// Portable integral images and patch integrals: the C members of the
// integral table functions, and the reference of their NEON members. Both
// run the same walks (cpu/norlakIntegral.h); here every row goes through the
// scalar body. Sums are uint32 modulo 2^32 (squared sums of the 64-bit form:
// uint64 over 32-bit column sums), so C and NEON agree bit for bit.
//
// Patches: the members check what only they can check, the patch against the
// image (the entries pass positions and sizes unchecked). An empty patch, a
// negative position or a patch reaching past the image is refused: the
// status form returns NORLAK_EBADPARAM, the others log and return; nothing is
// written either way.
#include "cpu/norlakIntegral.h"

using namespace nrk::integral;

namespace nrk::integral {

void patchRefused(int64_t x, int64_t y, uint64_t w, uint64_t h, uint64_t width, uint64_t height)
{
    logFormat(kLogError, kTagLib, "%s: the %llux%llu patch at (%lld, %lld) does not lie inside the %llux%llu image\n",
              callerEntry(), static_cast<unsigned long long>(w), static_cast<unsigned long long>(h),
              static_cast<long long>(x), static_cast<long long>(y), static_cast<unsigned long long>(width),
              static_cast<unsigned long long>(height));
}

void unborderedRefused(uint64_t width)
{
    logFormat(kLogError, kTagLib,
              "%s: no scratch memory for the column sums of %llu columns, nothing written\n", callerEntry(),
              static_cast<unsigned long long>(width));
}

} // namespace nrk::integral

void nrkIntegrateImageu8_v2C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t* dst, uint32_t dstStride)
{
    borderedC<Pixels>(src, srcStride, srcWidth, srcHeight, Outputs<1>{{dst}, {dstStride / 4u}});
}

nrkStatus nrkIntegratePatchu8_v3C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t patchX, uint32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* dst1,
                                  uint32_t intgrlStride, uint32_t* dst2, uint32_t intgrlSqrdStride)
{
    return patchWithStrides(src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, dst1, intgrlStride,
                            dst2, intgrlSqrdStride, borderedC<PixelsAndSquares>);
}

void nrkIntegratePatchu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                          int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* dst1,
                          uint32_t* dst2)
{
    patchPacked(src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, dst1, dst2,
                borderedC<PixelsAndSquares>);
}

void nrkIntegrateImageu8u64C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t* dst, uint64_t* dst2, uint32_t dstIntgrlStride, uint32_t dstIntgrlSqrdStride)
{
    if (!unbordered(src, srcStride, srcWidth, srcHeight, dst, dstIntgrlStride / 4u, dst2, dstIntgrlSqrdStride / 8u, 0,
                    [](const uint8_t*, uint32_t*, uint64_t*, uint32_t*, uint32_t*) {}))
        unborderedRefused(srcWidth);
}

void nrkIntegratePatch12x12u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               int32_t patchX, int32_t patchY, uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<12>(src, srcWidth, srcHeight, srcStride, patchX, patchY, dst, dst2,
                   fixedPatchC<12>);
}

void nrkIntegratePatch18x18u8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                               int32_t patchX, int32_t patchY, uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<18>(src, srcWidth, srcHeight, srcStride, patchX, patchY, dst, dst2,
                   fixedPatchC<18>);
}

// Exact in 32 bits: at most 65535 pixels of 255 squared.
void nrkIntegrateImageLineu8C(const uint8_t* imageIn, uint16_t numPxls, uint32_t* intgrl, uint32_t* intgrlSqrd)
{
    if (!imageIn || !intgrl || !intgrlSqrd) return;
    uint32_t s = 0, q = 0;
    for (uint32_t i = 0; i < numPxls; ++i) {
        s += imageIn[i];
        q += uint32_t{imageIn[i]} * imageIn[i];
    }
    *intgrl = s;
    *intgrlSqrd = q;
}

// 64 pixels: the sum (at most 16320) fits 16 bits.
void nrkIntegrateImageLine64u8C(const uint8_t* pxls, uint16_t* sum, uint32_t* sum2)
{
    uint32_t s = 0, q = 0;
    for (uint32_t i = 0; i < 64; ++i) {
        s += pxls[i];
        q += uint32_t{pxls[i]} * pxls[i];
    }
    *sum = static_cast<uint16_t>(s);
    *sum2 = q;
}
