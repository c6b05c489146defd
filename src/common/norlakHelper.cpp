// Helper pointers and their C and NEON set-ups.
#include "common/norlakHelper.h"
#include "common/norlakRuntime.h"

extern "C" {
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) NRK_API pfn kernel##_ = NRK_OR_NULL(c);
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

// NEON kernel of a helper: V takes the NEON kernel (the C kernel while the
// NEON one is not built), C the C kernel again, K leaves the pointer.
#define NRK_HELPER_NEON_V(field, c, ...) field = NRK_FIRST_(__VA_ARGS__ __VA_OPT__(, ) NRK_OR_NULL(c));
#define NRK_HELPER_NEON_C(field, c, ...) field = NRK_OR_NULL(c);
#define NRK_HELPER_NEON_K(field, c, ...)

namespace nrk {

void currentHelpers(HelperBinding& b)
{
#define NRK_HELPER(kernel, ...) b.kernel##_ = loadRelaxed(kernel##_);
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

void cHelpers(HelperBinding& b)
{
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) b.kernel##_ = NRK_OR_NULL(c);
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

void neonHelpers(HelperBinding& b)
{
#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) NRK_HELPER_NEON_##tamsa(b.kernel##_, c, v)
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

void publishHelpers(const HelperBinding& b)
{
#define NRK_HELPER(kernel, ...) storeChanged(kernel##_, b.kernel##_);
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

} // namespace nrk

NRK_API void uCHelper()
{
    nrk::HelperBinding b;
    nrk::cHelpers(b);
    nrk::publishHelpers(b);
}

NRK_API void uVHelper()
{
    nrk::HelperBinding b;
    nrk::currentHelpers(b);
    nrk::neonHelpers(b);
    nrk::publishHelpers(b);
}
