// Memory service over the C library's aligned allocator.
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <cstdlib>

namespace {

// Every block is at least 16-byte aligned (NEON loads) and the alignment is
// made a power of two no smaller than a pointer, as posix_memalign needs.
void* alignedBlock(size_t nBytes, size_t alignment)
{
    size_t a = 16;
    while (a < alignment && a < (size_t{1} << 20)) a <<= 1;
    if (a < alignment) return nullptr;
    void* p = nullptr;
    // A zero size asks for one byte, since posix_memalign may return null for zero and callers
    // here read null as failure.
    if (posix_memalign(&p, a, nBytes ? nBytes : 1) != 0) return nullptr;
    return p;
}

void* scratchAligned(uint32_t nBytes, uint32_t alignment) { return alignedBlock(nBytes, alignment); }
void* scratchUnaligned(uint32_t nBytes) { return alignedBlock(nBytes, 16); }
void scratchRelease(void* ptr) { free(ptr); }

uint64_t g_heapAllocated = 0;
uint64_t g_heapFreed = 0;

} // namespace

namespace nrk {

namespace {

void* counted(void* block)
{
    // The new process count goes into the thread's tally, so a RefusalWatch that read 5 sees at
    // least 6 here, while refusals on other threads leave this tally alone.
    if (!block) t_tally.lastRefusal = __atomic_add_fetch(&g_scratchRefusals, 1, __ATOMIC_RELAXED);
    return block;
}

} // namespace

void* obtainScratchForSpeed(uint64_t bytes)
{
    // The range test precedes the narrowing cast; otherwise 2^32 + 16 bytes would become a request
    // for 16.
    return bytes <= UINT32_MAX ? loadRelaxed(nrkGetScratchBufferUnaligned_)(static_cast<uint32_t>(bytes)) : nullptr;
}

void* obtainScratchAlignedForSpeed(uint64_t bytes, uint32_t alignment)
{
    return bytes <= UINT32_MAX ? loadRelaxed(nrkGetScratchBufferAligned_)(static_cast<uint32_t>(bytes), alignment)
                               : nullptr;
}

void* obtainScratch(uint64_t bytes) { return counted(obtainScratchForSpeed(bytes)); }

void* obtainScratchAligned(uint64_t bytes, uint32_t alignment)
{
    return counted(obtainScratchAlignedForSpeed(bytes, alignment));
}

} // namespace nrk

extern "C" {

// These pointers are loaded again at each request and release, so replace the three together and
// with no block outstanding, or a block may reach a release that does not match its allocator.
NRK_API pfnnrkGetScratchBufferAligned nrkGetScratchBufferAligned_ = scratchAligned;
NRK_API pfnnrkGetScratchBufferUnaligned nrkGetScratchBufferUnaligned_ = scratchUnaligned;
NRK_API pfnnrkReleaseScratchBuffer nrkReleaseScratchBuffer_ = scratchRelease;

NRK_API void nrkMemInit(void) {}
NRK_API void nrkMemDeInit(void) {}
NRK_API void* nrkMemAlloc(uint32_t nBytes, uint32_t alignment) { return alignedBlock(nBytes, alignment); }
NRK_API void nrkMemFree(void* ptr) { free(ptr); }
NRK_API void* nrkMalloc(size_t nBytes) { return alignedBlock(nBytes, 16); }
NRK_API void nrkFree(void* ptr) { free(ptr); }
NRK_API void* nrkMemAlign(size_t nBytes, size_t alignment) { return alignedBlock(nBytes, alignment); }
NRK_API void nrkMemAlignFree(void* ptr) { free(ptr); }

// Heap statistics only count.
NRK_API void nrkHeapStatsMalloc(size_t nBytes) { __atomic_fetch_add(&g_heapAllocated, nBytes, __ATOMIC_RELAXED); }
NRK_API void nrkHeapStatsFree(size_t nBytes) { __atomic_fetch_add(&g_heapFreed, nBytes, __ATOMIC_RELAXED); }
NRK_API void nrkHeapStatsGet(uint64_t* allocated, uint64_t* freed)
{
    // The two totals are loaded separately, so concurrent updates can fall between them; a null
    // pointer skips its total.
    if (allocated) *allocated = __atomic_load_n(&g_heapAllocated, __ATOMIC_RELAXED);
    if (freed) *freed = __atomic_load_n(&g_heapFreed, __ATOMIC_RELAXED);
}

} // extern "C"
