// Messages of the entry frame.
#include "common/norlakEntry.h"

namespace {
constexpr const char* nrkImplChar[NRK_IMPL_MAX] = {"CPU", "TAMSA", "ZDSP", "GPU", "RDSP", "KDSP", "WDSP"};

const char* kindName(uint32_t kind) { return kind < NRK_IMPL_MAX ? nrkImplChar[kind] : "?"; }

constinit thread_local uint32_t t_insideMember = 0;
constinit thread_local nrk::entry::AnyFunction t_target = nullptr;
} // namespace

namespace nrk::entry {

void setTarget(AnyFunction target) { t_target = target; }

AnyFunction enterMember()
{
    ++t_insideMember;
    return t_target;
}

void leaveMember() { --t_insideMember; }

void traceLine(const char* entry, uint32_t kind)
{
    if (t_insideMember == 0) logFormat(kLogError, kTagRuntime, "%s_%s", entry, kindName(kind));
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

// Some scratch request of the process was refused during the call: the
// record when this thread's was, and was not reported after it.
void scratchRefusalsMoved(const char* entry, uint64_t before)
{
    const ThreadTally t = t_tally;
    if (t.lastRefusal > before && t.lastRecord < t.lastRefusal)
        logFormat(kLogError, kTagLib, "No scratch memory @%s: output not written or incomplete\n", entry);
}

} // namespace nrk::entry
