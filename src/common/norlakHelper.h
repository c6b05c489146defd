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
