// Messages of the entry frame.
#include "common/norlakEntry.h"

namespace {
constexpr const char* nrkImplChar[NRK_IMPL_MAX] = {"CPU", "TAMSA", "ZDSP", "GPU", "RDSP", "KDSP", "WDSP"};

const char* kindName(uint32_t kind) { return kind < NRK_IMPL_MAX ? nrkImplChar[kind] : "?"; }

} // namespace

namespace nrk {
constinit thread_local const char* t_callerEntry = nullptr;
} // namespace nrk

namespace nrk::entry {

void traceLine(const char* entry, uint32_t kind)
{
    if (t_callerEntry == nullptr) logFormat(kLogError, kTagRuntime, "%s_%s", entry, kindName(kind));
}

void checkFailed(const char* entry, const char* text)
{
    logFormat(kLogError, kTagLib, "Assertion failed @%s: %s\n", entry, text);
}

void preCheckFailed(const char* entry) { logFormat(kLogError, kTagLib, "Error at %s\n", entry); }

// The selected kind has no function for this entry (not built in this
// version of the library): refuse the call instead of jumping to null.
void emptySlot(const char* entry, uint32_t kind)
{
    logFormat(kLogError, kTagLib, "Unsupported @%s: no %s implementation\n", entry, kindName(kind));
}

// The thread met a refused scratch request during the call: the record
// when it was not reported after it. It names the caller's call, also when
// the entry was called inside a member.
void scratchRefused(const char* entry)
{
    const ThreadTally t = t_tally;
    if (t.lastRecord < t.lastRefusal)
        logFormat(kLogError, kTagLib, "No scratch memory @%s: output not written or incomplete\n",
                  t_callerEntry ? t_callerEntry : entry);
}

} // namespace nrk::entry
