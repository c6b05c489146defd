// Scratch memory of the implementations. Every request of the library goes
// through obtainScratch / obtainScratchAligned: sizes are counted in 64 bits
// (the service counts in 32, so a larger request is refused here as the
// service would refuse it), and every refusal is counted (g_scratchRefusals,
// and the calling thread's t_tally, common/norlakLog.h). An entry point
// without a status result has no way to report a refusal to its caller; its
// frame (common/norlakEntry.h) leaves the "norlak_lib_log" record when the
// call met one and logged nothing after it.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"

#include <cstdint>

namespace nrk {

// A block of at least `bytes` from the unaligned or the aligned service, or
// null (counted as a refusal).
NRK_INTERNAL_API void* obtainScratch(uint64_t bytes);
NRK_INTERNAL_API void* obtainScratchAligned(uint64_t bytes, uint32_t alignment);
// A block for a faster way to the same result, or null, not counted as a
// refusal: the caller then goes the slower way and its result is whole.
NRK_INTERNAL_API void* obtainScratchForSpeed(uint64_t bytes);
NRK_INTERNAL_API void* obtainScratchAlignedForSpeed(uint64_t bytes, uint32_t alignment);
// Gives a block back; null is accepted.
inline void releaseScratch(void* block)
{
    if (block) loadRelaxed(nrkReleaseScratchBuffer_)(block);
}

// Whether the calling thread met a counted refusal since the watch was
// made. An implementation that calls an entry or another implementation
// whose result does not tell a refusal (a void one, or one that logs it in
// its own words) watches the call and reports what the watch saw as its own
// comment states; the entry frame of a void entry watches its call the
// same way. Reading the process count before and after is all it costs
// when nothing was refused.
class RefusalWatch {
  public:
    RefusalWatch() : before_(scratchRefusals()) {}
    bool refused() const { return scratchRefusals() != before_ && t_tally.lastRefusal > before_; }

  private:
    const uint64_t before_;
};

// a * b, or a count no request can have (refused) when the product does not
// fit 64 bits.
inline uint64_t scratchProduct(uint64_t a, uint64_t b)
{
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// A scratch block held for one call and released on every path.
class ScratchBlock {
  public:
    ScratchBlock() = default;
    explicit ScratchBlock(uint64_t bytes) { obtainUnaligned(bytes); }
    ScratchBlock(uint64_t bytes, uint32_t alignment) { obtainAligned(bytes, alignment); }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;
    ~ScratchBlock() { release(); }

    bool obtainUnaligned(uint64_t bytes)
    {
        release();
        block_ = obtainScratch(bytes);
        return block_ != nullptr;
    }
    bool obtainAligned(uint64_t bytes, uint32_t alignment)
    {
        release();
        block_ = obtainScratchAligned(bytes, alignment);
        return block_ != nullptr;
    }
    // For speed only (see obtainScratchForSpeed).
    bool obtainForSpeed(uint64_t bytes)
    {
        release();
        block_ = obtainScratchForSpeed(bytes);
        return block_ != nullptr;
    }
    bool obtainAlignedForSpeed(uint64_t bytes, uint32_t alignment)
    {
        release();
        block_ = obtainScratchAlignedForSpeed(bytes, alignment);
        return block_ != nullptr;
    }
    void release()
    {
        releaseScratch(block_);
        block_ = nullptr;
    }
    explicit operator bool() const { return block_ != nullptr; }
    template <class T = uint8_t>
    T* as() const
    {
        return static_cast<T*>(block_);
    }
    uint8_t* get() const { return as(); }

  private:
    void* block_ = nullptr;
};

} // namespace nrk
