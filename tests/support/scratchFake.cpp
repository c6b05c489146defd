/*
 * Replaces the library's three scratch-buffer hooks with counting versions backed by the heap, and
 * can make one chosen request fail. The counters and the saved hooks sit in a single shared g, so
 * two RefuseScratch objects must not overlap: the second would save the fakes as the originals.
 */
#include "support/scratchFake.h"

#include "common/norlakMem.h"

#include <cstdlib>

namespace nrktest {
namespace {

struct State {
    int refuseAt = 0, requests = 0, obtained = 0, released = 0;
    uint64_t sizes[64] = {};
    pfnnrkGetScratchBufferAligned aligned = nullptr;
    pfnnrkGetScratchBufferUnaligned unaligned = nullptr;
    pfnnrkReleaseScratchBuffer release = nullptr;
} g;

void* request(uint32_t bytes, uint32_t alignment)
{
    // Requests count from 1, so refuseAt 0 refuses nothing; a refused request is still counted.
    const int n = ++g.requests;
    if (n <= 64) g.sizes[n - 1] = bytes;
    if (n == g.refuseAt) return nullptr;
    void* p = nullptr;
    // posix_memalign rejects alignments below a pointer's size, so 4 becomes 8 on a 64-bit system,
    // and a zero-byte request asks for 1 byte.
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment, bytes ? bytes : 1) != 0)
        return nullptr;
    ++g.obtained;
    return p;
}

void* alignedRequest(uint32_t bytes, uint32_t alignment) { return request(bytes, alignment); }
void* unalignedRequest(uint32_t bytes) { return request(bytes, sizeof(void*)); }

void countedRelease(void* p)
{
    if (p) ++g.released;
    std::free(p);
}

} // namespace

RefuseScratch::RefuseScratch(int refuseAt)
{
    g = State{};
    g.refuseAt = refuseAt;
    g.aligned = nrkGetScratchBufferAligned_;
    g.unaligned = nrkGetScratchBufferUnaligned_;
    g.release = nrkReleaseScratchBuffer_;
    nrkGetScratchBufferAligned_ = alignedRequest;
    nrkGetScratchBufferUnaligned_ = unalignedRequest;
    nrkReleaseScratchBuffer_ = countedRelease;
}

RefuseScratch::~RefuseScratch()
{
    nrkGetScratchBufferAligned_ = g.aligned;
    nrkGetScratchBufferUnaligned_ = g.unaligned;
    nrkReleaseScratchBuffer_ = g.release;
}

int RefuseScratch::requests() const { return g.requests; }
int RefuseScratch::obtained() const { return g.obtained; }
int RefuseScratch::released() const { return g.released; }
const uint64_t* RefuseScratch::sizes() const { return g.sizes; }

} // namespace nrktest
