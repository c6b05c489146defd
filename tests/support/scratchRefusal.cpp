/*
 * Serves scratch requests from the heap in place of the library's own service. Both request kinds
 * go through serve and share one counter, so the refused number runs across them. Counters are
 * file-level and reset by the constructor; the earlier pointers are kept in the object for the
 * destructor.
 */
#include "support/scratchRefusal.h"

#include <cstdlib>

namespace nrktest {
namespace {

int g_refuse = 0;
int g_requests = 0;
int g_outstanding = 0;
std::vector<uint32_t> g_sizes;

void* serve(uint32_t bytes, uint32_t alignment)
{
    ++g_requests;
    g_sizes.push_back(bytes);
    // The counter is already incremented, so numbering starts at 1 and a g_refuse of 0 matches
    // nothing.
    if (g_requests == g_refuse) return nullptr;
    // posix_memalign accepts only powers of two that are multiples of the pointer size: with
    // 8-byte pointers, 1 becomes 8 and 20 becomes 32.
    size_t a = sizeof(void*);
    while (a < alignment) a <<= 1;
    void* p = nullptr;
    if (posix_memalign(&p, a, bytes ? bytes : 1) != 0) return nullptr;
    ++g_outstanding;
    return p;
}

void* serveAligned(uint32_t bytes, uint32_t alignment) { return serve(bytes, alignment); }
void* serveUnaligned(uint32_t bytes) { return serve(bytes, 1); }

void release(void* p)
{
    if (p) --g_outstanding;
    std::free(p);
}

} // namespace

RefuseScratch::RefuseScratch(int refuse)
    : savedAligned_(nrkGetScratchBufferAligned_), savedUnaligned_(nrkGetScratchBufferUnaligned_),
      savedRelease_(nrkReleaseScratchBuffer_)
{
    g_refuse = refuse;
    g_requests = g_outstanding = 0;
    g_sizes.clear();
    nrkGetScratchBufferAligned_ = serveAligned;
    nrkGetScratchBufferUnaligned_ = serveUnaligned;
    nrkReleaseScratchBuffer_ = release;
}

RefuseScratch::~RefuseScratch()
{
    nrkGetScratchBufferAligned_ = savedAligned_;
    nrkGetScratchBufferUnaligned_ = savedUnaligned_;
    nrkReleaseScratchBuffer_ = savedRelease_;
}

int RefuseScratch::requests() const { return g_requests; }
const std::vector<uint32_t>& RefuseScratch::sizes() const { return g_sizes; }
int RefuseScratch::outstanding() const { return g_outstanding; }

} // namespace nrktest
