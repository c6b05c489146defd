// Element setting and the internal byte copy, portable.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakSetRows.h"

NRK_SET_MEMBERS(C, nrk::set::RowsC)

// Copies count bytes; overlapping ranges are copied as if through a
// temporary. A null pointer with bytes to copy is refused.
int nrkCopyC(void* dst, const void* src, size_t count)
{
    if (count == 0) return NORLAK_SUCCESS;
    if (!dst || !src) return NORLAK_EBADPARAM;
    std::memmove(dst, src, count);
    return NORLAK_SUCCESS;
}
