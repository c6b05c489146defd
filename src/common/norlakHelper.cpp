// Helper pointers and their C and NEON set-ups.
#include "common/norlakHelper.h"
#include "common/norlakRuntime.h"

extern "C" {
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) NRK_API pfn kernel##_ = NRK_OR_NULL(c);
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

// NEON kernel of a helper: V stores the NEON kernel (the C kernel while the
// NEON one is not built), C stores the C kernel again, K leaves the pointer.
#define NRK_HELPER_NEON_V(pointer, c, ...) \
    nrk::storeRelaxed(pointer, NRK_FIRST_(__VA_ARGS__ __VA_OPT__(, ) NRK_OR_NULL(c)));
#define NRK_HELPER_NEON_C(pointer, c, ...) nrk::storeRelaxed(pointer, NRK_OR_NULL(c));
#define NRK_HELPER_NEON_K(pointer, c, ...)

NRK_API void uCHelper()
{
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) nrk::storeRelaxed(kernel##_, NRK_OR_NULL(c));
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

NRK_API void uVHelper()
{
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) NRK_HELPER_NEON_##tamsa(kernel##_, c, v)
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}
