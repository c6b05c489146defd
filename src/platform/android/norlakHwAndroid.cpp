// CPU probe from the kernel's CPU description, processor count, hardware
// mask and the (absent) DSP and GPU components.
#include "common/norlakRuntime.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" {
// Mirrors bit 3 of the mask built in nrk::availableHardware, as GPU_initflag mirrors bit 5. Both
// keep their previous value when that function returns early for a CPU mode.
NRK_API int ZDSP_initflag = 0;
NRK_API int GPU_initflag = 0;
}

namespace {

constexpr const char* kCpuInfoFile = "/proc/cpuinfo";
nrk::FilePath g_cpuInfoPath(kCpuInfoFile);

// The description grows with the core count (about 10 KB on a large phone
// SoC, with the "Hardware" line last), so it is read to its end, up to a
// bound no real description reaches.
constexpr size_t kCpuInfoMax = 1 << 20;

// Reads the whole file (at most kCpuInfoMax bytes) into a malloc'ed buffer.
// Returns the byte count, or -1 when the file cannot be opened or read.
long readFile(const char* path, char** out)
{
    *out = nullptr;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Doubling from 4096 reaches kCpuInfoMax exactly after eight steps (4096 * 256 = 1048576), so
    // the capacity never passes the bound.
    size_t capacity = 4096, size = 0;
    char* buffer = static_cast<char*>(malloc(capacity));
    if (!buffer) {
        close(fd);
        return -1;
    }
    for (;;) {
        // Growth has to come before the read: with a full buffer the read would ask for 0 bytes,
        // get 0 back and look like end of file.
        if (size == capacity) {
            if (capacity >= kCpuInfoMax) break;
            char* grown = static_cast<char*>(realloc(buffer, capacity * 2));
            // A failed realloc leaves the old block valid, so the bytes read so far are still
            // returned as a success, just as they are at the size bound.
            if (!grown) break;
            buffer = grown;
            capacity *= 2;
        }
        const ssize_t n = read(fd, buffer + size, capacity - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            free(buffer);
            return -1;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    close(fd);
    *out = buffer;
    // The buffer carries no terminating NUL, so callers must work from this count and free the
    // buffer themselves.
    return static_cast<long>(size);
}

const char* findBytes(const char* hay, const char* end, const char* needle, size_t needleLen)
{
    if (needleLen == 0 || static_cast<size_t>(end - hay) < needleLen) return nullptr;
    const void* p = memmem(hay, static_cast<size_t>(end - hay), needle, needleLen);
    return static_cast<const char*>(p);
}

// Value of "field: value" at a line start, as a malloc'ed string, or null.
char* extractField(const char* buffer, long length, const char* field)
{
    if (!buffer || !field || length <= 0) return nullptr;
    const char* end = buffer + length;
    const size_t fieldLen = strlen(field);
    const char* p = buffer;
    const char* hit = nullptr;
    while ((hit = findBytes(p, end, field, fieldLen)) != nullptr) {
        // Only a hit at the start of a line counts; the same text inside another line's value is
        // stepped over. The test is on the prefix, so a longer name beginning with the field also
        // matches.
        if (hit == buffer || hit[-1] == '\n') break;
        p = hit + fieldLen;
    }
    if (!hit) return nullptr;
    const char* colon = static_cast<const char*>(memchr(hit + fieldLen, ':', static_cast<size_t>(end - (hit + fieldLen))));
    // The value starts after ": "; a colon that is the last byte, or that is
    // not followed by a blank, leaves the field absent.
    if (!colon || colon + 1 >= end || colon[1] != ' ') return nullptr;
    const char* value = colon + 2;
    // When ": " are the last two bytes, value equals end and the result is an empty string, not
    // null. For "Hardware\t: FENDRA\n" the tab before the colon is skipped and the result is
    // "FENDRA".
    const char* stop = value < end ? static_cast<const char*>(memchr(value, '\n', static_cast<size_t>(end - value))) : nullptr;
    if (!stop) stop = end;
    const size_t len = value < stop ? static_cast<size_t>(stop - value) : 0;
    char* result = static_cast<char*>(malloc(len + 1));
    if (!result) return nullptr;
    memcpy(result, value, len);
    result[len] = '\0';
    return result;
}

int hasItem(const char* list, const char* item)
{
    if (!list || !item) return 0;
    const size_t itemLen = strlen(item);
    const char* p = list;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* q = p;
        while (*q && *q != ' ' && *q != '\t') ++q;
        // The length check makes this a whole-word match: "vfpv3" does not satisfy "vfp". Trailing
        // blanks give q == p, which ends the scan without matching an empty item.
        if (q > p && static_cast<size_t>(q - p) == itemLen && memcmp(p, item, itemLen) == 0) return 1;
        p = q;
    }
    return 0;
}

nrk::test::CpuProbe probe(const char* path)
{
    nrk::test::CpuProbe r{ANDROID_CPU_FAMILY_UNKNOWN, 0, false};
    char* buffer = nullptr;
    const long length = readFile(path, &buffer);
    // Set before the length check, so an unreadable description still reports the ARM family, with
    // no features and onlyCpu false.
    r.family = ANDROID_CPU_FAMILY_ARM;
    if (length < 0) return r;

    if (char* arch = extractField(buffer, length, "CPU architecture")) {
        char* endp = nullptr;
        const long level = strtol(arch, &endp, 10);
        // strtol takes leading digits only: "8" gives 8 and sets the flag, "6TEJ" gives 6 and does
        // not, and "AArch64" has no digits, so endp stays at arch.
        if (endp != arch && level > 6) r.features |= NRK_CPU_FEATURE_ARMV7;
        free(arch);
    }
    if (char* features = extractField(buffer, length, "Features")) {
        // 64-bit ARM kernels list "fp" and "asimd" where 32-bit ones list "vfp" and "neon", so
        // either spelling sets the flag.
        if (hasItem(features, "vfp") || hasItem(features, "fp")) r.features |= NRK_CPU_FEATURE_VFP;
        if (hasItem(features, "neon") || hasItem(features, "asimd")) r.features |= NRK_CPU_FEATURE_NEON;
        free(features);
    }
    if (char* hardware = extractField(buffer, length, "Hardware")) {
        // Chips that have neither DSP nor GPU for this library.
        for (const char* chip : {"ZK1001", "ZK1002", "ZK1003", "FENDRA"})
            if (strstr(hardware, chip)) r.onlyCpu = true;
        free(hardware);
    }
    free(buffer);
    return r;
}

// Guards the three results below. They are written only inside the once routine, and pthread_once
// makes those writes visible to each caller it returns to, so readers need no lock but must call
// runProbeOnce first.
pthread_once_t _once = PTHREAD_ONCE_INIT;
nrkAndroidCpuFamily _fam = ANDROID_CPU_FAMILY_UNKNOWN;
uint64_t _feat = 0;
bool use_only_cpu = false;

void nrk_android_cpuInit()
{
    const nrk::test::CpuProbe r = probe(g_cpuInfoPath.get());
    _fam = r.family;
    _feat = r.features;
    use_only_cpu = r.onlyCpu;
}

void runProbeOnce()
{
    pthread_once(&_once, nrk_android_cpuInit);
}

} // namespace

namespace nrk::test {
// Affects the cached results only if called before the first runProbeOnce; probeCpuInfo probes
// afresh and leaves the cache alone.
void setCpuInfoPath(const char* path) { g_cpuInfoPath.set(path); }
CpuProbe probeCpuInfo(const char* path) { return probe(path); }
// The caller releases the returned string with free().
char* extractCpuInfoField(const char* buffer, int length, const char* field)
{
    return extractField(buffer, length, field);
}
int hasListItem(const char* list, const char* item) { return hasItem(list, item); }
} // namespace nrk::test

extern "C" NRK_API bool nrk_check_only_cpu(void)
{
    runProbeOnce();
    return use_only_cpu;
}

extern "C" NRK_API nrkAndroidCpuFamily nrk_android_getCpuFamily(void)
{
    runProbeOnce();
    return _fam;
}

extern "C" NRK_API uint64_t nrk_android_getCpuFeatures(void)
{
    runProbeOnce();
    return _feat;
}

NRK_API uint32_t nrkAvailableProcessors()
{
    // Queried on each call, not cached, because the number of online processors can change while
    // the process runs.
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n == -1) {
        nrk::logMessage(nrk::kLogError, nrk::kTagLib, "Error in getting the number of available processor");
        return 1;
    }
    return static_cast<uint32_t>(n);
}

NRK_API unsigned short nrkAvailableHWComponent(nrkOperationMode)
{
    // Called for its side effect; the result does not influence the returned mask.
    nrkInitSharedMem(0);
    return 0; // no DSP or GPU component in this build
}

NRK_API unsigned short nrkAvailableHardware(nrkOperationMode mode)
{
    nrk::readLoggingSwitch();
    return nrk::availableHardware(mode);
}

unsigned short nrk::availableHardware(nrkOperationMode mode)
{
    runProbeOnce();
    uint32_t mask = 0;
    if (_fam == ANDROID_CPU_FAMILY_ARM) mask |= NORLAK_UNIT_ARM;
    if (_feat & NRK_CPU_FEATURE_NEON) mask |= NORLAK_UNIT_TAMSA;
    if (_feat & NRK_CPU_FEATURE_VFP) mask |= NORLAK_UNIT_VFP;
    if (_feat & NRK_CPU_FEATURE_ARMV7) mask |= NORLAK_UNIT_ARMv7;
    // Set whatever the probe found, so the mask is never zero even when the description could not
    // be read.
    mask |= NORLAK_UNIT_WEXLO | 4096u;

    const uint32_t m = static_cast<uint32_t>(mode);
    // The top bit says that the low 31 bits name a unit instead of an operation mode. For
    // 0x80000000 | NORLAK_UNIT_ARM, unit is true and u is NORLAK_UNIT_ARM, so the function returns
    // before the component query and neither initialises shared memory nor touches the flags.
    const bool unit = (m & 0x80000000u) != 0;
    const uint32_t u = m & 0x7FFFFFFFu;
    if (m == NORLAK_OP_CPU_PERFORMANCE || (unit && (u == NORLAK_UNIT_AUTO || u == NORLAK_UNIT_ARM || u == NORLAK_UNIT_TAMSA)))
        return static_cast<unsigned short>(mask);
    mask |= nrkAvailableHWComponent(mode);
    // Reduces one mask bit to 0 or 1: 0x1008 >> 3 is 0x201, and its lowest bit gives 1. Relaxed
    // stores order nothing else, so a reader must not infer from a flag that other data is ready.
    nrk::storeRelaxed(ZDSP_initflag, (mask >> 3) & 1);
    nrk::storeRelaxed(GPU_initflag, (mask >> 5) & 1);
    return static_cast<unsigned short>(mask);
}

// Accepts any mode and changes no state.
NRK_API void nrkSelectZDSP6Mode(NORLAKHW_Z6_MODE) {}

NRK_API uint64_t nrkZ6GetClk() { return 0; }
