/*
 * Holds the call list and the return value that the fake slots share.
 */
#include "support/entryFakes.h"

namespace nrktest {

std::vector<CallRecord>& recordedCalls()
{
    static std::vector<CallRecord> calls;
    return calls;
}

int64_t& fakeResult()
{
    static int64_t result = 0;
    return result;
}

} // namespace nrktest
