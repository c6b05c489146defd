// The library's one log sink and its formatted front ends.
#pragma once

#include <cstdarg>
#include <cstdint>

#define NRK_INTERNAL_API __attribute__((visibility("default")))

namespace nrk {

enum LogPriority : int { kLogError = 3, kLogWarning = 4, kLogDebug = 7 };

inline constexpr const char* kTagLib = "norlak_lib_log";
inline constexpr const char* kTagRuntime = "norlak_runtime_log";
inline constexpr const char* kTagPlatform = "norlak_PLATFORM";
inline constexpr const char* kTagLoader = "nrk";

// Size of every message buffer: longer messages are truncated.
inline constexpr int kLogBufferSize = 1024;

// Every message of the library ends here: by default one syslog record
// "%s: %s" (tag, message) at the given priority.
NRK_INTERNAL_API void logMessage(int priority, const char* tag, const char* message);

// Formats into a kLogBufferSize buffer, then logMessage.
NRK_INTERNAL_API void logFormat(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logFormatV(int priority, const char* tag, const char* format, va_list args);

// Refused scratch requests and the records that report them, for the entry
// frame of a void entry and the calls an implementation makes inside (both
// through RefusalWatch, common/norlakScratch.h). g_scratchRefusals counts
// every refusal of the process; a thread keeps the count its own last
// refusal made (lastRefusal) and the count when it last left a
// "norlak_lib_log" record (lastRecord, kept by logMessage). A call during
// which the count did not move met no refusal: reading it before and after
// is all the frame costs on the usual path. Otherwise the call met one of
// its own when lastRefusal is above the count before the call, and it was
// reported when lastRecord is not below lastRefusal.
NRK_INTERNAL_API extern uint64_t g_scratchRefusals;
struct ThreadTally {
    uint64_t lastRefusal;
    uint64_t lastRecord;
};
NRK_INTERNAL_API extern constinit thread_local ThreadTally t_tally;
inline uint64_t scratchRefusals() { return __atomic_load_n(&g_scratchRefusals, __ATOMIC_RELAXED); }

// The entry point the caller called, for the records an implementation
// leaves: the entry's frame sets it (per thread) while its implementation
// runs, so that a record names the caller's call whichever entry reached the
// implementation (a first version sharing the member of its successor) and
// whichever function runs (the C or the NEON one). An entry the library
// calls inside an implementation leaves it as it is: its records name the
// caller's call too. Null while no implementation runs on the thread.
NRK_INTERNAL_API extern constinit thread_local const char* t_callerEntry __attribute__((tls_model("initial-exec")));
inline const char* callerEntry()
{
    const char* entry = t_callerEntry;
    return entry ? entry : "an internal call";
}

// Tests replace the sink to capture what would go to syslog; null restores
// syslog. Returns the previous sink (null for syslog).
using LogSink = void (*)(int priority, const char* tag, const char* message);
NRK_INTERNAL_API LogSink setLogSink(LogSink sink);

// A consistency check inside an implementation that no argument accepted by
// the entry can reach: logs "%s@%d: %s Assertion failed\n" and ends the
// process with status 1.
[[noreturn]] NRK_INTERNAL_API void internalAssertFailed(const char* file, int line, const char* condition);

} // namespace nrk

#define NRK_INTERNAL_ASSERT(cond) \
    do { \
        if (!(cond)) ::nrk::internalAssertFailed(__FILE__, __LINE__, #cond); \
    } while (0)
