// Memory service: aligned blocks for callers and implementations, and the
// scratch-buffer pointers the implementations take temporary buffers from.
#pragma once

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>

typedef void* (*pfnnrkGetScratchBufferAligned)(uint32_t nBytes, uint32_t alignment);
typedef void* (*pfnnrkGetScratchBufferUnaligned)(uint32_t nBytes);
typedef void (*pfnnrkReleaseScratchBuffer)(void* ptr);

extern "C" {
// Scratch buffers: a block of at least the size asked, aligned as asked, or
// null when there is no memory; the release accepts every block obtained and
// null. Implementations ask through nrk::obtainScratch and
// nrk::obtainScratchAligned (common/norlakScratch.h), which count the
// refusals that the entry frame reports.
NRK_API extern pfnnrkGetScratchBufferAligned nrkGetScratchBufferAligned_;
NRK_API extern pfnnrkGetScratchBufferUnaligned nrkGetScratchBufferUnaligned_;
NRK_API extern pfnnrkReleaseScratchBuffer nrkReleaseScratchBuffer_;

NRK_API void* nrkMalloc(size_t nBytes);
NRK_API void nrkFree(void* ptr);
NRK_API void* nrkMemAlign(size_t nBytes, size_t alignment);
NRK_API void nrkMemAlignFree(void* ptr);
NRK_API void nrkHeapStatsMalloc(size_t nBytes);
NRK_API void nrkHeapStatsFree(size_t nBytes);
}
