// Edge and gradient members that other families call directly, without the
// entry layer (the Harris score, the Canny detector and the Sobel gradient
// pyramids), with what those callers may rely on. The portable members of
// the same name with the suffix C give the same bits and take the same
// arguments; they are declared here too for the portable callers.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakRemoteApi.h"

#include <cstdint>

// Separable convolution of an 8-bit image with a horizontal and a vertical
// int16 kernel (applied mirrored) into an int16 image, exact, saturated to
// int16 where the kernels can exceed it. Border types UNDEFINED (interior
// only), CONSTANT and REPLICATE; regions ALL, BORDER, INTERIOR.
// NORLAK_EBADPARAM for another border type, region or symmetry, null
// pointers or zero kernel sizes; NORLAK_ENORES when scratch memory is not
// available. dst is left untouched on every failure.
nrkStatus nrkFilterConvSepMxNs16C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  const int16_t* xKnl, uint32_t xKnlSize, nrkKernelSymmetry xKnlSymm,
                                  const int16_t* yKnl, uint32_t yKnlSize, nrkKernelSymmetry yKnlSymm, int16_t* dst,
                                  uint32_t dstStride, nrkBorderType borderType, uint8_t borderConst,
                                  nrkFilterRegion filterRegion);
nrkStatus nrkFilterConvSepMxNs16V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  const int16_t* xKnl, uint32_t xKnlSize, nrkKernelSymmetry xKnlSymm,
                                  const int16_t* yKnl, uint32_t yKnlSize, nrkKernelSymmetry yKnlSymm, int16_t* dst,
                                  uint32_t dstStride, nrkBorderType borderType, uint8_t borderConst,
                                  nrkFilterRegion filterRegion);

// The members of cpu/norlakEdgeMembers.def, portable and NEON. What the
// direct callers rely on:
// - nrkFilterSobel{3x3,5x5,7x7}u8s16{C,V}: Sobel derivatives of an 8-bit
//   image into int16 planes, dx right minus left, dy bottom minus top, for
//   every pixel (border types CONSTANT and REPLICATE; UNDEFINED writes only
//   the pixels whose window lies in the image). Exact: within [-1020, 1020]
//   (3x3) and [-12240, 12240] (5x5); the 7x7 saturates to int16. Either
//   plane may be null (not both); strides in bytes, dxyStride >= 2 *
//   srcWidth. NORLAK_EBADPARAM for border types 3 and up (nothing written),
//   NORLAK_ENORES without scratch memory (dx stays written when only dy
//   failed).
// - nrkImageGradientSobelPlanar{s8,s16,f32}{C,_v2V}: 3x3 Sobel gradients
//   into planes laid out like the image (strides in bytes); only pixels with
//   a full window (rows and columns 1 .. size-2) are written, nothing for
//   images under 3x3. int8 and int16 hold Gx >> 3 and Gy >> 3 (floor),
//   float Gx * 0.125 and Gy * 0.125. The int8 form takes a source stride of
//   0 as srcWidth.
// - scharrGradientInterleaveds16{C,V}: Scharr gradient (weights 3, 10, 3),
//   unscaled, as interleaved (dx, dy) int16 pairs packed from the start of
//   each output row (pixel (x, y) at element 2 (x - 1) of row y - 1).
#define NRK_EDGE(c, v, result, params, ...) \
    result c params;                       \
    result v params;
#include "cpu/norlakEdgeMembers.def"
#undef NRK_EDGE
