// Portable Sobel u8-to-s16 filters and 3x3 gradient operators: the walks of
// cpu/norlakConvSep.h and cpu/norlakGradientRows.h over their scalar row
// kernels. They are the references of the NEON members and give the same
// bits, the float-source Sobel gradient included (same column split and
// evaluation orders).
//
// The Scharr gradient (no entry point reads it) stores the unscaled sums
// with weights 3, 10, 3 as interleaved (dx, dy) int16 pairs, laid out like
// the Sobel interleaved gradients.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakConvSep.h"
#include "cpu/norlakGradientRows.h"
#include "tamsa/norlakEdgeV.h"

using Scalar = nrk::gradient::Members<nrk::gradient::ScalarRows>;
using nrk::gradient::Central;
using nrk::gradient::Scharr;
using nrk::gradient::Sobel;

#define NRK_EDGE(c, v, result, params, ...) \
    result c params { return Scalar::__VA_ARGS__; }
#include "cpu/norlakEdgeMembers.def"
#undef NRK_EDGE

void nrkImageGradientScharrInterleaveds16C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                           uint32_t srcStride, int16_t* gradients, uint32_t gradStride)
{
    scharrGradientInterleaveds16C(src, srcWidth, srcHeight, srcStride, gradients, gradStride);
}
