// The member of a table function that the current binding selects, for
// tests that call members directly (slot nrkImplTable[index]).
#pragma once

#include "common/norlakRemoteApi.h"

namespace nrktest {

template <class M>
M selectedMember(M (&slots)[NRK_IMPL_MAX], uint32_t index)
{
    return slots[nrkImplTable[index]];
}

} // namespace nrktest

// MEMBER(FilterThresholdu8_v2) is the selected nrkFilterThresholdu8_v2_ slot.
#define MEMBER(name) ::nrktest::selectedMember(nrkFuncTable.nrk##name##_, NRK_API_##name)
