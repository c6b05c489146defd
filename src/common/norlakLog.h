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

// What the calling thread has met, counted for the entry frame, which
// compares the counts before and after the call it makes (both wrap):
// "norlak_lib_log" records (counted by logMessage) and refused scratch
// requests (counted by common/norlakScratch.h).
struct ThreadTally {
    uint32_t libRecords;
    uint32_t scratchRefused;
};
NRK_INTERNAL_API extern constinit thread_local ThreadTally t_tally;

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
