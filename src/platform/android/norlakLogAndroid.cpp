// System-log sink, assertion logger and the loader of the optional platform
// library.
#include "common/norlakRuntime.h"

#include <norlak/norlak.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nrk {
namespace {

LogSink g_sink = nullptr;

void syslogSink(int priority, const char* tag, const char* message)
{
    syslog(priority, "%s: %s", tag, message);
}

} // namespace

uint64_t g_scratchRefusals = 0;
constinit thread_local ThreadTally t_tally = {0, 0};

void logMessage(int priority, const char* tag, const char* message)
{
    if (tag && std::strcmp(tag, kTagLib) == 0) t_tally.lastRecord = scratchRefusals();
    LogSink sink = __atomic_load_n(&g_sink, __ATOMIC_ACQUIRE);
    (sink ? sink : syslogSink)(priority, tag, message);
}

LogSink setLogSink(LogSink sink)
{
    return __atomic_exchange_n(&g_sink, sink, __ATOMIC_ACQ_REL);
}

void logFormatV(int priority, const char* tag, const char* format, va_list args)
{
    char buffer[kLogBufferSize];
    vsnprintf(buffer, sizeof buffer, format, args);
    logMessage(priority, tag, buffer);
}

void logFormat(int priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    logFormatV(priority, tag, format, args);
    va_end(args);
}

void internalAssertFailed(const char* file, int line, const char* condition)
{
    logFormat(kLogError, kTagLib, "%s@%d: %s Assertion failed\n", file, line, condition);
    exit(1);
}

} // namespace nrk

namespace {

// The platform library is optional and only ever loaded from this path.
constexpr const char* kPlatformLibrary = "/data/local/libnrkopt.so";
void* nrkPlatform_OptHandle = nullptr;

const char* dlerrorText()
{
    const char* text = dlerror();
    return text ? text : "NULL";
}

// Loading code runs it in every caller's process, so the file must be as
// trusted as the library itself: a regular file, not a link, owned by root or
// by this process's user and not writable by group or others, in a directory
// with the same ownership and write rules (or sticky). On success the open
// descriptor is returned so that the checked file is the one loaded.
bool trustedOwner(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == geteuid();
}

int openTrustedLibrary(const char* path, const char** why)
{
    char dir[4096];
    const size_t len = strlen(path);
    const char* slash = strrchr(path, '/');
    if (!slash || len >= sizeof dir) {
        *why = "path not absolute";
        return -1;
    }
    const size_t dirLen = slash == path ? 1 : static_cast<size_t>(slash - path);
    memcpy(dir, path, dirLen);
    dir[dirLen] = '\0';
    struct stat dst;
    if (lstat(dir, &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        *why = "directory missing";
        return -1;
    }
    if (!trustedOwner(dst) || ((dst.st_mode & (S_IWGRP | S_IWOTH)) && !(dst.st_mode & S_ISVTX))) {
        *why = "directory writable by others";
        return -1;
    }
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot open file";
        return -1;
    }
    struct stat fst;
    if (fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode) || !trustedOwner(fst) || (fst.st_mode & (S_IWGRP | S_IWOTH))) {
        close(fd);
        *why = "file not owned by root or this user, or writable by others";
        return -1;
    }
    return fd;
}

nrk::FilePath g_platformLibraryPath(kPlatformLibrary);

} // namespace

namespace nrk::test {
// Tests point the loader at a library of their own.
NRK_INTERNAL_API void setPlatformLibraryPath(const char* path)
{
    g_platformLibraryPath.set(path);
}
} // namespace nrk::test

extern "C" {

NRK_API int nrkPlatformOptLoad(void)
{
    const char* path = g_platformLibraryPath.get();
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLoader, "Loading from: %s\n", path);
    if (!nrkPlatform_OptHandle) {
        const char* why = nullptr;
        const int fd = openTrustedLibrary(path, &why);
        if (fd < 0) {
            nrk::logFormat(nrk::kLogError, nrk::kTagPlatform, "dlopen for %s failed!\n Error:%s\n", path, why);
            return -1;
        }
        // Load through the descriptor that was checked, not the path, so the
        // file cannot be swapped between the check and the load.
        char procPath[64];
        snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
        void* handle = dlopen(procPath, RTLD_LAZY);
        close(fd);
        if (!handle) {
            nrk::logFormat(nrk::kLogError, nrk::kTagPlatform, "dlopen for %s failed!\n Error:%s\n", path,
                           dlerrorText());
            return -1;
        }
        nrkPlatform_OptHandle = handle;
    }
    nrk::logFormat(nrk::kLogDebug, nrk::kTagPlatform, "dlopen for %s is successfull.\n", path);
    return 0;
}

NRK_API int nrkPlatformOptClose(void)
{
    if (nrkPlatform_OptHandle) {
        dlclose(nrkPlatform_OptHandle);
        nrkPlatform_OptHandle = nullptr;
    }
    return 0;
}

NRK_API void* nrkPlatformOptGetFunc(char* funcName)
{
    if (nrkPlatform_OptHandle && funcName) {
        dlerror();
        void* address = dlsym(nrkPlatform_OptHandle, funcName);
        if (address) return address;
    }
    nrk::logFormat(nrk::kLogError, nrk::kTagPlatform, "dlsym for %s failed! \n Error:%s\n",
                   funcName ? funcName : "(null)", nrkPlatform_OptHandle ? dlerrorText() : "NULL");
    return nullptr;
}

NRK_API int nrkLogAssert(const char* file, unsigned int line, unsigned int level, const char* fmt, ...)
{
    char tag[128];
    const char* base = file ? strrchr(file, '/') : nullptr;
    snprintf(tag, sizeof tag, "%s", base ? base + 1 : (file ? file : ""));

    char message[512] = {};
    int prefix = 0;
    if (line != 0) {
        prefix = snprintf(message, sizeof message, "%4d| ", static_cast<int>(line));
        if (prefix < 0) prefix = 0;
        if (prefix >= static_cast<int>(sizeof message)) prefix = sizeof message - 1;
    }
    int written = 0;
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        written = vsnprintf(message + prefix, sizeof message - static_cast<size_t>(prefix), fmt, args);
        va_end(args);
    }
    nrk::logMessage(static_cast<int>(level), tag, message);
    return written;
}

} // extern "C"
