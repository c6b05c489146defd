// Portable minimum and maximum location of the six element types: one
// row-major scan (cpu/norlakMinMaxLoc.h) reporting the first occurrence of
// each extreme. The NEON members hand their right strip to these functions.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMinMaxLoc.h"

using namespace nrk::minmax;

namespace {

template <class T>
nrkStatus minMaxLocC(NRK_MINMAX_PARAMS(T))
{
    store(scanFirstOccurrence(src, srcWidth, srcHeight, rowStep<T>(srcStride)), minVal, maxVal, minLocX, minLocY,
          maxLocX, maxLocY);
    return NORLAK_SUCCESS;
}

} // namespace

#define NRK_MINMAX_C(suffix, T) \
    nrkStatus nrkMinMaxLoc##suffix##C(NRK_MINMAX_PARAMS(T)) { return minMaxLocC<T>(NRK_MINMAX_ARGS); }
NRK_MINMAX_TYPES(NRK_MINMAX_C)
#undef NRK_MINMAX_C
