// List-managed shared memory for a remote DSP, over the platform's remote
// allocator. This build has no DSP: kobuf_alloc/kobuf_free are a stand-in
// that hands out page-aligned process memory with the same contract.
#include "common/norlakRuntime.h"
#include "platform/android/norlakThread.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kPage = 4096;
constexpr int kListSize = 128;

struct mmap_info_ion {
    int ion_fd;
    uint8_t* pVirtualAddr;
    uint8_t* pPhyAddr;
    size_t bufsize;
    int map_fd;
};

struct IONAllocItem {
    void* dataPtr;
    mmap_info_ion ionMapInfo;
};

enum status_t { OFF = 0, ON = 1 };

IONAllocItem ptrList[kListSize];
// Statically initialised and never destroyed: de-initialisation must not
// leave later allocations and releases locking a destroyed mutex.
NRK_MUTEX_TYPE PtrListLock = PTHREAD_MUTEX_INITIALIZER;
status_t _sharedMemStatus = OFF;

void* builtinKobufAlloc(int, uint32_t, int size)
{
    if (size <= 0) return nullptr;
    return aligned_alloc(kPage, static_cast<size_t>(size));
}

void builtinKobufFree(void* ptr) { free(ptr); }

nrk::test::KobufAlloc g_kobufAlloc = builtinKobufAlloc;
nrk::test::KobufFree g_kobufFree = builtinKobufFree;

void mem_alloc_ion(mmap_info_ion* info, uint32_t roundedBytes)
{
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "mem_alloc_ion kobuf_alloc : %s E", "mem_alloc_ion");
    info->pVirtualAddr = static_cast<uint8_t*>(kobuf_alloc(25, 1, static_cast<int>(roundedBytes)));
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "mem_alloc_ion kobuf_alloc : %s X", "mem_alloc_ion");
}

void mem_free_ion(mmap_info_ion info)
{
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "mem_free_ion kobuf_free : %s E", "mem_free_ion");
    kobuf_free(info.pVirtualAddr);
    nrk::logFormat(nrk::kLogDebug, nrk::kTagLib, "mem_free_ion kobuf_free : %s X", "mem_free_ion");
}

} // namespace

namespace nrk::test {
void setKobuf(KobufAlloc alloc, KobufFree release)
{
    g_kobufAlloc = alloc ? alloc : builtinKobufAlloc;
    g_kobufFree = release ? release : builtinKobufFree;
}
} // namespace nrk::test

extern "C" {

NRK_API void* kobuf_alloc(int heapid, uint32_t flags, int size) { return g_kobufAlloc(heapid, flags, size); }

NRK_API void kobuf_free(void* ptr) { g_kobufFree(ptr); }

NRK_API int32_t nrkInitSharedMem_Zdsp(void)
{
    // The list is zero from load and stays authoritative across
    // de-initialisation, so a later init keeps blocks that are still handed
    // out releasable instead of forgetting them.
    _sharedMemStatus = ON;
    return 0;
}

NRK_API void nrkDeInitSharedMem_Zdsp(void) { _sharedMemStatus = OFF; }

NRK_API void* nrkSharedMemAllocQ(uint32_t nBytes, uint32_t byteAlignment)
{
    if (byteAlignment > kPage || nBytes == 0) return nullptr;
    // The remote allocator takes an int size: refuse what cannot be rounded
    // up to a whole page within that range.
    if (nBytes > static_cast<uint32_t>(INT_MAX) - (kPage - 1)) return nullptr;
    const uint32_t rounded = (nBytes + (kPage - 1)) & ~(kPage - 1);

    mmap_info_ion info{};
    info.bufsize = nBytes;
    mem_alloc_ion(&info, rounded);
    if (!info.pVirtualAddr) return nullptr;
    if (reinterpret_cast<uintptr_t>(info.pVirtualAddr) % kPage != 0) {
        mem_free_ion(info);
        return nullptr;
    }
    if (nrkMutexLock(&PtrListLock) != 0) {
        mem_free_ion(info);
        return nullptr;
    }
    for (IONAllocItem& item : ptrList) {
        if (item.dataPtr == nullptr) {
            item.dataPtr = info.pVirtualAddr;
            item.ionMapInfo = info;
            nrkMutexUnlock(&PtrListLock);
            return info.pVirtualAddr;
        }
    }
    nrkMutexUnlock(&PtrListLock);
    mem_free_ion(info);
    return nullptr;
}

NRK_API int32_t nrkSharedMemFreeQ(void* ptr)
{
    if (!ptr || nrkMutexLock(&PtrListLock) != 0) return -1;
    for (IONAllocItem& item : ptrList) {
        if (item.dataPtr == ptr) {
            const mmap_info_ion info = item.ionMapInfo;
            item.dataPtr = nullptr;
            nrkMutexUnlock(&PtrListLock);
            mem_free_ion(info);
            return 0;
        }
    }
    nrkMutexUnlock(&PtrListLock);
    return -1;
}

} // extern "C"
