// A scratch block held for one call and released on every path. Sizes are
// counted in 64 bits; the service counts in 32, so a larger request is
// refused here as the service would refuse it.
#pragma once

#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"

#include <cstdint>

namespace nrk {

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
        if (bytes > UINT32_MAX) return false;
        block_ = loadRelaxed(nrkGetScratchBufferUnaligned_)(static_cast<uint32_t>(bytes));
        return block_ != nullptr;
    }
    bool obtainAligned(uint64_t bytes, uint32_t alignment)
    {
        release();
        if (bytes > UINT32_MAX) return false;
        block_ = loadRelaxed(nrkGetScratchBufferAligned_)(static_cast<uint32_t>(bytes), alignment);
        return block_ != nullptr;
    }
    void release()
    {
        if (block_) loadRelaxed(nrkReleaseScratchBuffer_)(block_);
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
