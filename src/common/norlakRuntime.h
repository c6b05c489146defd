// Runtime services exported by the library besides the entry points: probing,
// configuration, chip identification, platform loader, shared memory, memory
// service, numeric utilities.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"

#include <cstddef>
#include <cstdint>

typedef enum {
    ANDROID_CPU_FAMILY_UNKNOWN = 0,
    ANDROID_CPU_FAMILY_ARM = 1,
    ANDROID_CPU_FAMILY_X86 = 2,
    ANDROID_CPU_FAMILY_MAX = 3
} nrkAndroidCpuFamily;

// Feature bits of the CPU probe.
enum : uint64_t {
    NRK_CPU_FEATURE_ARMV7 = 1, // architecture level above 6
    NRK_CPU_FEATURE_VFP = 2,   // "vfp" or "fp"
    NRK_CPU_FEATURE_NEON = 4,  // "neon" or "asimd"
};

extern "C" {
// CPU probe and hardware.
NRK_API bool nrk_check_only_cpu(void);
NRK_API nrkAndroidCpuFamily nrk_android_getCpuFamily(void);
NRK_API uint64_t nrk_android_getCpuFeatures(void);
NRK_API int cv_property_get(const char* key, char* value, const char* default_value);
NRK_API void set_dsp_libpath(void);

// Platform library loader and assertion logger.
NRK_API int nrkPlatformOptLoad(void);
NRK_API int nrkPlatformOptClose(void);
NRK_API void* nrkPlatformOptGetFunc(char* funcName);
NRK_API int nrkLogAssert(const char* file, unsigned int line, unsigned int level, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

// Shared memory for a remote DSP.
NRK_API int32_t nrkInitSharedMem_Zdsp(void);
NRK_API void nrkDeInitSharedMem_Zdsp(void);
NRK_API void* nrkSharedMemAllocQ(uint32_t nBytes, uint32_t byteAlignment);
NRK_API int32_t nrkSharedMemFreeQ(void* ptr);

// The remote shared-memory allocator of the platform (a stand-in in this
// build, see ionAlloc.cpp).
NRK_API void* kobuf_alloc(int heapid, uint32_t flags, int size);
NRK_API void kobuf_free(void* ptr);

// Pseudo-random generator.
NRK_API int32_t randValue(int32_t seed);

// Fast exponential from the float bit pattern.
NRK_API float32_t nrkExp(float32_t p);
NRK_API float32_t nrkPow2(float32_t p);
}

extern "C" {
NRK_API uint32_t nrkAvailableProcessors(void);
NRK_API unsigned short nrkAvailableHardware(nrkOperationMode mode);
NRK_API unsigned short nrkAvailableHWComponent(nrkOperationMode mode);
NRK_API void nrkSelectZDSP6Mode(NORLAKHW_Z6_MODE mode);
NRK_API uint64_t nrkZ6GetClk(void);
}

// Exported with C++ linkage: their symbols encode the parameter types.
NRK_API void nrkReadSocID(nrkOperationMode* mode);
NRK_API uint32_t get_soc_id();
NRK_API void populate_target_socs();
NRK_API float32_t nrkIsqrt(float32_t num);
NRK_API float32_t nrkAtan2(float32_t y, float32_t x);
NRK_API void uCHelper();
NRK_API void uVHelper();

namespace nrk {

// A file the runtime reads, at its system path unless a test points it at a
// fixture (the path is copied; null restores the system path).
class FilePath {
  public:
    explicit constexpr FilePath(const char* systemPath) : system_(systemPath) {}
    const char* get() const { return overridden_ ? buffer_ : system_; }
    void set(const char* path)
    {
        overridden_ = false;
        if (!path) return;
        size_t n = 0;
        while (path[n] && n + 1 < sizeof buffer_) {
            buffer_[n] = path[n];
            ++n;
        }
        buffer_[n] = '\0';
        overridden_ = true;
    }

  private:
    const char* system_;
    char buffer_[4096] = {};
    bool overridden_ = false;
};

// The descriptor registered by the first mode change (null before it).
NRK_FUNC_MANAGER* masterFuncManager();

// The configuration: keys of group "default" of a key file, read only when
// it is a regular file of at most kConfigMaxBytes.
inline constexpr size_t kConfigMaxBytes = 65536;
inline constexpr const char* kLogKey = "vendor.runtime.norlak.log";
inline constexpr const char* kSocIdKey = "ro.vendor.bwt.soc_id";

// The decimal values of count keys from one read of the configuration; a key
// that is missing or not a 32-bit decimal integer, or every key when the file
// cannot be read, is 0, with a record naming the file and the key.
void readConfigInts(const char* const* keys, int32_t* values, size_t count);
int32_t readConfigInt(const char* key);

// The logging switch (libLogPrint) from its configuration value, and the
// same read from the configuration.
void setLoggingSwitch(int32_t value);
void readLoggingSwitch();

// The chip-identifier override of nrkReadSocID for an identifier already read.
void applySocId(int32_t socId, nrkOperationMode* mode);

// The hardware mask of nrkAvailableHardware without its read of the logging
// switch (a mode call has read the configuration already).
unsigned short availableHardware(nrkOperationMode mode);

// The four chip identifiers on which the library always runs on the CPU.
bool isCpuOnlyChip(int32_t socId);

namespace test {
// Files the runtime reads; tests point them at fixtures. Null restores the
// system path.
NRK_INTERNAL_API void setCpuInfoPath(const char* path);
NRK_INTERNAL_API void setConfigPath(const char* path);
NRK_INTERNAL_API void setSocIdPath(const char* path);
NRK_INTERNAL_API void setPlatformLibraryPath(const char* path);

struct CpuProbe {
    nrkAndroidCpuFamily family;
    uint64_t features;
    bool onlyCpu;
};
// The probe body on a file, without the once-guard.
NRK_INTERNAL_API CpuProbe probeCpuInfo(const char* path);
// Field extraction and token test of the probe.
NRK_INTERNAL_API char* extractCpuInfoField(const char* buffer, int length, const char* field);
NRK_INTERNAL_API int hasListItem(const char* list, const char* item);

// Replaces the remote allocator (null restores the built-in one).
using KobufAlloc = void* (*)(int heapid, uint32_t flags, int size);
using KobufFree = void (*)(void* ptr);
NRK_INTERNAL_API void setKobuf(KobufAlloc alloc, KobufFree release);
} // namespace test

} // namespace nrk
