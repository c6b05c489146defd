// Helper pointers: the process-wide pointers through which implementations
// reach their inner kernels. Read them with NRK_HELPER_CALL so that a mode
// change on another thread is not a data race.
#pragma once

#include "common/norlakRemoteApi.h"

#define NRK_HELPER(kernel, pfn, tamsa, ret, params, ...) \
    typedef ret fnHelper_##kernel params; \
    typedef fnHelper_##kernel* pfn;
#include "common/norlakHelpers.def"
#undef NRK_HELPER

#define NRK_HELPER(kernel, pfn, tamsa, ret, params, c, v) \
    NRK_DECLARE_IMPL(fnHelper_##kernel, c) NRK_DECLARE_IMPL(fnHelper_##kernel, v)
#include "common/norlakHelpers.def"
#undef NRK_HELPER

extern "C" {
#define NRK_HELPER(kernel, pfn, ...) NRK_API extern pfn kernel##_;
#include "common/norlakHelpers.def"
#undef NRK_HELPER
}

// Calls the kernel the helper pointer holds now: NRK_HELPER_CALL(chroma_up_hori_)(src, dst, n).
#define NRK_HELPER_CALL(pointer) (::nrk::loadRelaxed(pointer))

namespace nrk {

// A value for every helper pointer, built off to the side by a mode call and
// then published: only the pointers whose value changes are written, each
// once, so a binding made again leaves every pointer untouched.
struct HelperBinding {
#define NRK_HELPER(kernel, pfn, ...) pfn kernel##_;
#include "common/norlakHelpers.def"
#undef NRK_HELPER
};

// The pointers' values now.
void currentHelpers(HelperBinding& b);
// Every pointer on its C kernel (the values at load).
void cHelpers(HelperBinding& b);
// The NEON set-up over b: the NEON kernels where built, C where the list
// says so, the rest as b has them.
void neonHelpers(HelperBinding& b);
void publishHelpers(const HelperBinding& b);

} // namespace nrk
